// Files beside "YAKO.CFG" in a directory that other users may write: every
// name is reached through one opened handle of the directory, never through
// a symbolic link another user planted; files are made exclusively and
// checked by their own handle before anything is written into them, re-owned
// or re-moded; the file a save read is the file it backs up and writes. A
// failure keeps its error for report_error and file_error_text.
#pragma once
#include <sys/stat.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace platform {

// The directory of a file, opened once, and the file's name in it.
struct Folder {
  int fd = -1;
  std::string leaf;  // the file's own name in the directory (as matched)
};
// Opens the directory of a host path; false with the error kept.
bool open_folder(const std::string& hostpath, Folder& folder);
void close_folder(Folder& folder);

// A name of the folder opened read-only and checked. A symbolic link is
// followed only when the link and its target have the same owner; a file
// with several hard links only when it belongs to the owner of the folder:
// others could have planted them to make this program write another file.
struct Opened {
  int fd = -1;
  struct stat st{};        // of the open file
  bool exists = false;     // something has the name (a dangling link too)
  bool via_link = false;   // the name is a symbolic link, followed
  std::string refusal;     // why something that has the name is not taken (fd -1)
};
Opened open_in_folder(const Folder& folder, const std::string& name);
void close_opened(Opened& opened);

// Reads the whole of an open file of at most `limit` bytes; false with the
// error kept (EFBIG when it is longer).
bool read_whole(int fd, long limit, std::vector<uint8_t>& bytes);
// Reads the first `most` bytes of an open file (all of a shorter one),
// nothing past them; false with the error kept.
bool read_head(int fd, size_t most, std::vector<uint8_t>& bytes);

// Whether the file's mode lets this process write it (root: any write bit).
bool mode_lets_me_write(const struct stat& st);
// Whether names can be made and renamed in the folder.
bool folder_writable(const Folder& folder);

// The owner, group and mode a new file is to have.
struct Ownership {
  uid_t uid;
  gid_t gid;
  mode_t mode;
};
Ownership ownership_of(const struct stat& st);

// The owner, group and mode a file made new in the folder is to have, when
// that is not simply this process's: run as root in a directory of another
// user (the board's account), a file root makes there is that user's and
// that directory's group, so the board can still write what the sysop made.
// False: this process's own, as the system gives it.
bool new_file_ownership(const Folder& folder, Ownership& owner);

enum class Made { kMade, kOwnerNotKept, kFailed };
// Makes `name` in the folder anew, exclusively and never through a link (a
// leftover of the name is removed first), holding `bytes`: created readable
// by this process only, checked by its handle, given `owner` when one is
// wanted, written and flushed. kOwnerNotKept: `owner_required` and the owner
// and group cannot be given. Unless kMade, nothing is left under the name.
Made make_in_folder(const Folder& folder, const std::string& name, const std::vector<uint8_t>& bytes,
                    const Ownership* owner, bool owner_required);
// The same for a name that must be free: kFailed (EEXIST) when anything
// has it; nothing is removed.
Made make_new_in_folder(const Folder& folder, const std::string& name, const std::vector<uint8_t>& bytes,
                        const Ownership* owner, bool owner_required);

// Renames within the folder; a name that cannot take a file (a directory)
// is refused. The folder is not flushed: flush_folder does that once.
bool rename_in_folder(const Folder& folder, const std::string& from, const std::string& to);
// Renames within the folder to a name nothing has; false (EEXIST) when
// something has it, which is never replaced.
bool rename_to_free_name(const Folder& folder, const std::string& from, const std::string& to);
// True when the name is free afterwards (also when it always was).
bool remove_in_folder(const Folder& folder, const std::string& name);
// `to` becomes the file `from` names, and `from` keeps it too, so that no
// moment leaves `to` or `from` without a file: `from` is linked as `via`,
// then `via` renamed over `to`. Where the file system has no hard links,
// `from` is renamed over `to` instead.
bool link_over(const Folder& folder, const std::string& from, const std::string& to, const std::string& via);
// Whether a name is free, or holds a file or a link that a rename may replace.
bool name_takes_file(const Folder& folder, const std::string& name);
bool name_exists(const Folder& folder, const std::string& name);
// The status of a regular file under the name, the name itself (no link
// followed); false for anything else.
bool regular_status(const Folder& folder, const std::string& name, struct stat& st);
// The status of the folder itself.
bool folder_status(const Folder& folder, struct stat& st);
// A hard link of the opened file under a new name: the backup is the very
// file the save read, its bytes, owner and mode together.
bool link_opened(const Folder& folder, const Opened& opened, const std::string& to);
// Whether `name` holds the file open as `fd` (the same device and inode).
bool name_holds(const Folder& folder, const std::string& name, int fd);
// Writes bytes as the whole of the opened file, in place (reopened for
// writing from its handle, never by its name again), and flushes it.
bool overwrite_opened(const Opened& opened, const std::vector<uint8_t>& bytes);
// Flushes the folder, so that the renames in it last.
bool flush_folder(const Folder& folder);
// The folder's names that `match` accepts (the leftovers of killed saves).
std::vector<std::string> names_matching(const Folder& folder, const std::function<bool(const std::string& name)>& match);

// Whether two host paths name one existing file (the same device and
// inode, links followed).
bool same_file(const std::string& a, const std::string& b);
// Writes bytes as the whole of a file through a new one of this process's
// own beside it, flushed and renamed over it (an existing file's mode kept),
// so that a failure leaves the old file or none, never half of the new.
bool replace_whole(const std::string& hostpath, const std::vector<uint8_t>& bytes);

}  // namespace platform
