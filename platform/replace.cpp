// Files beside "YAKO.CFG", reached through one handle of their directory.
#include "platform/replace.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>

#include "platform/files.h"

namespace platform {

namespace {

// Keeps errno for report_error; always false, for `return failed();`.
bool failed() {
  // Must run straight after the call that failed, since a later call such as close may change
  // errno.
  set_file_error(errno);
  return false;
}

// For an error the code picks itself, or one saved in a local before cleanup calls could change
// errno.
bool failed_with(int error) {
  set_file_error(error);
  return false;
}

std::string user_name(uid_t uid) {
  if (const passwd* pw = getpwuid(uid)) return pw->pw_name;
  return "uid " + std::to_string(uid);
}

std::string link_target(const Folder& folder, const std::string& name) {
  char target[PATH_MAX];
  // readlinkat writes no closing zero, so the string is built from the returned length; one byte
  // of the buffer stays unused.
  const ssize_t n = readlinkat(folder.fd, name.c_str(), target, sizeof target - 1);
  return n < 0 ? std::string("?") : std::string(target, static_cast<size_t>(n));
}

// Each pwrite names its offset, so the handle's own position does not matter. A short write goes
// on where it stopped: of 10 bytes, if 6 are taken, the next call writes 4 at offset 6.
bool write_whole(int fd, const std::vector<uint8_t>& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::pwrite(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    // A write of 0 bytes sets no errno; EIO stands in, so that the caller does not keep a stale
    // error, and the loop ends.
    if (n == 0) errno = EIO;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

// An inode number is unique only within its device, so both must match.
bool same_file(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// The handle's own path, to reach the very file it holds again.
std::string handle_path(int fd) { return "/proc/self/fd/" + std::to_string(fd); }

// A symbolic link is followed only to a file of the link's own owner.
void open_through_link(const Folder& folder, const std::string& name, Opened& o) {
  // The link's own status is taken before and after the open. Only when both show the same link
  // can its owner be compared with the owner of the file that was opened. A refusal leaves the
  // handle open here; open_in_folder closes it.
  struct stat link_before, link_after;
  if (fstatat(folder.fd, name.c_str(), &link_before, AT_SYMLINK_NOFOLLOW) != 0) {
    failed();
    return;
  }
  // O_NONBLOCK keeps the open from hanging on a FIFO without a writer; open_in_folder clears it
  // once the file is accepted.
  o.fd = openat(folder.fd, name.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (o.fd < 0) {
    failed();
    return;
  }
  // The fstat comes first because it fills o.st, which the owner comparison below and acceptable()
  // both use.
  const bool same_link = fstat(o.fd, &o.st) == 0 &&
                         fstatat(folder.fd, name.c_str(), &link_after, AT_SYMLINK_NOFOLLOW) == 0 &&
                         same_file(link_before, link_after);
  if (!same_link) {
    o.refusal = name + " was replaced while it was opened";
  } else if (link_before.st_uid != o.st.st_uid) {
    o.refusal = name + " is a symbolic link of " + user_name(link_before.st_uid) + " to " +
                link_target(folder, name) + ", a file of " + user_name(o.st.st_uid) +
                ": such a link is not followed";
  }
  o.via_link = true;
}

// What keeps an open file from being taken; sets the error or the refusal.
bool acceptable(const Folder& folder, const std::string& name, Opened& o) {
  // O_RDONLY also opens directories, devices and FIFOs, so the type is judged here, from the
  // handle's status and not from the name.
  if (!S_ISREG(o.st.st_mode)) return failed_with(S_ISDIR(o.st.st_mode) ? EISDIR : EINVAL);
  struct stat dir;
  if (o.st.st_nlink > 1 && fstat(folder.fd, &dir) == 0 && dir.st_uid != o.st.st_uid) {
    o.refusal = name + " has " + std::to_string(o.st.st_nlink) + " hard links and is a file of " +
                user_name(o.st.st_uid) + " in a directory of " + user_name(dir.st_uid) +
                ": it is not taken through them";
    return false;
  }
  return true;
}

// The umask can only be read by setting it, so it is set to 0 and put back at once. A mask of 022
// gives 0666 & ~022 = 0644.
mode_t created_mode() {
  const mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

}  // namespace

bool open_folder(const std::string& hostpath, Folder& folder) {
  // Frees the handle of an earlier use, so a Folder can be opened again; its fd must be -1 or a
  // handle it owns.
  close_folder(folder);
  const std::string path = native_path(hostpath);
  if (path.empty()) return failed_with(ENOENT);
  const size_t slash = path.rfind('/');
  // A native path "a.cfg" gives ".", "/a.cfg" gives "/", and "/x/a.cfg" gives "/x".
  const std::string dir = slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
  folder.leaf = slash == std::string::npos ? path : path.substr(slash + 1);
  folder.fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // A directory that may be searched but not listed is still reached by its names.
  if (folder.fd < 0 && errno == EACCES) folder.fd = ::open(dir.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  return folder.fd >= 0 || failed();
}

void close_folder(Folder& folder) {
  if (folder.fd >= 0) ::close(folder.fd);
  folder.fd = -1;
}

// O_NOFOLLOW makes the open of a symbolic link fail with ELOOP, and that error alone leads to
// open_through_link. When fd comes back as -1, either `refusal` holds the reason or the error has
// been kept.
Opened open_in_folder(const Folder& folder, const std::string& name) {
  Opened o;
  o.fd = openat(folder.fd, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (o.fd < 0 && errno == ELOOP) {
    open_through_link(folder, name, o);
  } else if (o.fd < 0) {
    // With another error, such as EACCES, something does have the name although it could not be
    // opened.
    o.exists = errno != ENOENT && errno != ENOTDIR;
    failed();
    return o;
  } else if (fstat(o.fd, &o.st) != 0) {
    failed();
    close_opened(o);
  }
  o.exists = true;
  // acceptable() runs only without an earlier refusal, so the first reason stands. Closing leaves
  // `refusal` and `exists` for the caller.
  if (o.fd >= 0 && (!o.refusal.empty() || !acceptable(folder, name, o))) close_opened(o);
  if (o.fd >= 0) fcntl(o.fd, F_SETFL, fcntl(o.fd, F_GETFL) & ~O_NONBLOCK);
  return o;
}

void close_opened(Opened& opened) {
  if (opened.fd >= 0) ::close(opened.fd);
  opened.fd = -1;
}

namespace {

// Reads the file at `done` on into the rest of `bytes`, until they are full
// or the file ends; `done` says how far it came. False on an error.
bool read_into(int fd, std::vector<uint8_t>& bytes, size_t& done) {
  while (done < bytes.size()) {
    const ssize_t n = ::pread(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    // The end of the file is no error: `done` stays below the size of `bytes`, which is how the
    // callers notice it.
    if (n == 0) break;
    done += static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

// The size from fstat is only a first guess. For a file of 100 bytes the first pass fills 100,
// then the buffer grows to 101 and the next read finds the end, leaving `done` at 100. Had the
// file grown, that byte would be filled and the loop would go on, one byte a pass.
bool read_whole(int fd, long limit, std::vector<uint8_t>& bytes) {
  struct stat st;
  if (fstat(fd, &st) != 0) return failed();
  if (st.st_size > limit) return failed_with(EFBIG);
  bytes.assign(static_cast<size_t>(st.st_size), 0);
  size_t done = 0;
  for (;;) {
    if (done == bytes.size()) {
      // With a limit of 100, the 101st byte may still be read; once it has been, the file is too
      // long.
      if (bytes.size() > static_cast<size_t>(limit)) return failed_with(EFBIG);
      bytes.resize(done + 1);  // a file that grew meanwhile: read on, within the limit
    }
    const size_t was = done;
    if (!read_into(fd, bytes, done)) return failed();
    if (done < bytes.size() || done == was) break;
  }
  bytes.resize(done);
  return true;
}

bool read_head(int fd, size_t most, std::vector<uint8_t>& bytes) {
  bytes.resize(most);
  size_t done = 0;
  if (!read_into(fd, bytes, done)) return failed();
  bytes.resize(done);
  return true;
}

// Exactly one class of bits decides, as in the system's own check: an owner without the owner's
// write bit is refused even if group or others may write. For root a mode of 0444 gives false,
// although the system would let root write.
bool mode_lets_me_write(const struct stat& st) {
  if (geteuid() == 0) return (st.st_mode & 0222) != 0;
  if (geteuid() == st.st_uid) return (st.st_mode & S_IWUSR) != 0;
  bool member = getegid() == st.st_gid;
  gid_t groups[NGROUPS_MAX];
  // On failure n is -1, the loop does not run, and only the effective group counts. That group is
  // tested separately because the list need not contain it.
  const int n = getgroups(NGROUPS_MAX, groups);
  for (int i = 0; i < n && !member; ++i) member = groups[i] == st.st_gid;
  return (st.st_mode & (member ? S_IWGRP : S_IWOTH)) != 0;
}

bool folder_writable(const Folder& folder) {
  // AT_EACCESS checks with the effective ids, the ones later calls act under. Making a name in a
  // directory takes both write and search permission.
  return faccessat(folder.fd, ".", W_OK | X_OK, AT_EACCESS) == 0;
}

Ownership ownership_of(const struct stat& st) {
  // 07777 keeps the set-id and sticky bits along with the permissions and drops the file type.
  return {st.st_uid, st.st_gid, static_cast<mode_t>(st.st_mode & 07777)};
}

Made make_in_folder(const Folder& folder, const std::string& name, const std::vector<uint8_t>& bytes,
                    const Ownership* owner, bool owner_required) {
  // If something takes the name again after the removal, the exclusive create fails instead of
  // using it.
  if (!remove_in_folder(folder, name)) return Made::kFailed;
  return make_new_in_folder(folder, name, bytes, owner, owner_required);
}

Made make_new_in_folder(const Folder& folder, const std::string& name, const std::vector<uint8_t>& bytes,
                        const Ownership* owner, bool owner_required) {
  const int fd = openat(folder.fd, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) {
    // Returns before the cleanup below: whatever has the name was not made here and must not be
    // removed.
    failed();
    return Made::kFailed;
  }
  // The first step to fail ends the chain and leaves its errno. The owner is set before the mode
  // because a change of owner can clear set-id bits, and both come before the bytes, so the
  // content never sits under the wrong owner or mode.
  Made made = Made::kMade;
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_nlink != 1 || st.st_uid != geteuid()) {
    errno = EEXIST;
    made = Made::kFailed;
  } else if (const bool owned = !owner || fchown(fd, owner->uid, owner->gid) == 0; !owned && owner_required) {
    made = Made::kOwnerNotKept;
  } else if (
      // A file that cannot have the owner and group stays readable by this user only.
      fchmod(fd, !owner ? created_mode() : owned ? owner->mode : owner->mode & 0700) != 0 ||
      !write_whole(fd, bytes) || fsync(fd) != 0) {
    made = Made::kFailed;
  }
  // Saved now because close and unlinkat may change errno.
  int error = errno;
  // close can be the first to report a failed write, so it counts too, but does not hide an
  // earlier failure.
  if (::close(fd) != 0 && made == Made::kMade) {
    made = Made::kFailed;
    error = errno;
  }
  if (made != Made::kMade) {
    unlinkat(folder.fd, name.c_str(), 0);
    set_file_error(error);
  }
  return made;
}

bool rename_to_free_name(const Folder& folder, const std::string& from, const std::string& to) {
  if (renameat2(folder.fd, from.c_str(), folder.fd, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  // Only these two errors mean the exclusive rename is not supported; others, such as EEXIST, are
  // final.
  if (errno != EINVAL && errno != ENOSYS) return failed();
  // A file system without an exclusive rename: a link, which never replaces.
  if (linkat(folder.fd, from.c_str(), folder.fd, to.c_str(), 0) != 0) return failed();
  // Between link and unlink the file has both names; if the unlink fails it keeps both, and false
  // is returned.
  return unlinkat(folder.fd, from.c_str(), 0) == 0 || failed();
}

bool rename_in_folder(const Folder& folder, const std::string& from, const std::string& to) {
  if (!name_takes_file(folder, to)) return false;
  return renameat(folder.fd, from.c_str(), folder.fd, to.c_str()) == 0 || failed();
}

bool remove_in_folder(const Folder& folder, const std::string& name) {
  return unlinkat(folder.fd, name.c_str(), 0) == 0 || errno == ENOENT || failed();
}

bool link_over(const Folder& folder, const std::string& from, const std::string& to, const std::string& via) {
  // A leftover `via` would make the linkat below fail with EEXIST.
  if (!remove_in_folder(folder, via)) return false;
  if (linkat(folder.fd, from.c_str(), folder.fd, via.c_str(), 0) != 0) {
    // EMLINK, too many links on the file, is handled like a file system without links. After this
    // plain rename `from` is gone.
    const bool no_links = errno == EPERM || errno == EOPNOTSUPP || errno == EMLINK;
    return no_links ? rename_in_folder(folder, from, to) : failed();
  }
  // A rename between two names of one file changes nothing: `via` goes after.
  const bool moved = rename_in_folder(folder, via, to);
  const int error = errno;
  // After a rename that moved it, `via` no longer exists and this call fails without effect, so
  // its result is ignored.
  unlinkat(folder.fd, via.c_str(), 0);
  return moved || failed_with(error);
}

bool name_takes_file(const Folder& folder, const std::string& name) {
  struct stat st;
  if (fstatat(folder.fd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return errno == ENOENT || failed();
  // A rename over a symbolic link replaces the link itself and leaves its target alone.
  if (S_ISREG(st.st_mode) || S_ISLNK(st.st_mode)) return true;
  return failed_with(S_ISDIR(st.st_mode) ? EISDIR : EEXIST);
}

bool name_exists(const Folder& folder, const std::string& name) {
  struct stat st;
  return fstatat(folder.fd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
}

bool regular_status(const Folder& folder, const std::string& name, struct stat& st) {
  return fstatat(folder.fd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode);
}

bool folder_status(const Folder& folder, struct stat& st) { return fstat(folder.fd, &st) == 0; }

bool new_file_ownership(const Folder& folder, Ownership& owner) {
  struct stat dir;
  // Outside root, or in a directory root owns, the system's ordinary ownership already fits. A
  // directory of uid 1000 and gid 100 with a umask of 022 gives 1000, 100 and 0644.
  if (geteuid() != 0 || fstat(folder.fd, &dir) != 0 || dir.st_uid == 0) return false;
  owner = {dir.st_uid, dir.st_gid, created_mode()};
  return true;
}

bool link_opened(const Folder& folder, const Opened& opened, const std::string& to) {
  // Following the /proc entry leads to the open file itself, even if its name has since passed to
  // another. The second way needs no /proc but may need a privilege; if both fail, its error is
  // the one kept.
  if (linkat(AT_FDCWD, handle_path(opened.fd).c_str(), folder.fd, to.c_str(), AT_SYMLINK_FOLLOW) == 0)
    return true;
  return linkat(opened.fd, "", folder.fd, to.c_str(), AT_EMPTY_PATH) == 0 || failed();
}

bool name_holds(const Folder& folder, const std::string& name, int fd) {
  struct stat a, b;
  // A symbolic link has an inode of its own, so a link to the open file does not count as holding
  // it.
  return fstatat(folder.fd, name.c_str(), &a, AT_SYMLINK_NOFOLLOW) == 0 && fstat(fd, &b) == 0 &&
         same_file(a, b);
}

bool overwrite_opened(const Opened& opened, const std::vector<uint8_t>& bytes) {
  // The opened handle is read-only, so a second one is needed. O_TRUNC is left out on purpose:
  // nothing may be lost before the check below has passed.
  const int fd = ::open(handle_path(opened.fd).c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return failed();
  struct stat st;
  bool ok = fstat(fd, &st) == 0 && same_file(st, opened.st);
  if (!ok) errno = ESTALE;
  // The cut comes after the write: with 60 new bytes over 100 old ones, bytes 60 to 99 are still
  // the old ones until ftruncate removes them.
  ok = ok && write_whole(fd, bytes) && ftruncate(fd, static_cast<off_t>(bytes.size())) == 0 && fsync(fd) == 0;
  const int error = errno;
  if (::close(fd) != 0 && ok) return failed();
  return ok || failed_with(error);
}

bool flush_folder(const Folder& folder) {
  // A directory opened only for its names, or a file system that cannot
  // flush directories, is left as it is.
  return fsync(folder.fd) == 0 || errno == EBADF || errno == EINVAL || failed();
}

std::vector<std::string> names_matching(const Folder& folder, const std::function<bool(const std::string& name)>& match) {
  std::vector<std::string> names;
  // A fresh handle is opened because the folder's own may be O_PATH, which cannot be read, and so
  // that its position stays untouched.
  const int fd = openat(folder.fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return names;
  DIR* d = fdopendir(fd);
  if (!d) {
    ::close(fd);
    return names;
  }
  while (const dirent* e = readdir(d))
    if (match(e->d_name)) names.emplace_back(e->d_name);
  // Also closes fd, which fdopendir took over; a separate close would be a second one.
  closedir(d);
  return names;
}

bool same_file(const std::string& a, const std::string& b) {
  const std::string pa = native_path(a), pb = native_path(b);
  struct stat sa, sb;
  return !pa.empty() && !pb.empty() && stat(pa.c_str(), &sa) == 0 && stat(pb.c_str(), &sb) == 0 &&
         same_file(sa, sb);
}

bool replace_whole(const std::string& hostpath, const std::vector<uint8_t>& bytes) {
  Folder folder;
  if (!open_folder(hostpath, folder)) return false;
  char temp[16];
  // Process 4660 gets "YK001234.TXT". The same process gets the same name each time, and
  // make_in_folder clears a leftover of it.
  std::snprintf(temp, sizeof temp, "YK%06X.TXT", static_cast<unsigned>(getpid()) & 0xFFFFFFu);
  struct stat old;
  const bool had = fstatat(folder.fd, folder.leaf.c_str(), &old, 0) == 0 && S_ISREG(old.st_mode);
  // An existing file keeps its mode; a new one gets the mode files are made with.
  const Ownership mode{geteuid(), getegid(), static_cast<mode_t>(had ? old.st_mode & 0777 : created_mode())};
  bool ok = make_in_folder(folder, temp, bytes, &mode, false) == Made::kMade;
  // The new file is complete and flushed by now, so the name passes from the old content to the
  // new in one step.
  if (ok && renameat(folder.fd, temp, folder.fd, folder.leaf.c_str()) != 0) {
    ok = failed();
    unlinkat(folder.fd, temp, 0);
  }
  // The result is not used: the new file already has the name, so a failed flush does not turn the
  // save into a failure.
  if (ok) flush_folder(folder);
  close_folder(folder);
  return ok;
}

}  // namespace platform
