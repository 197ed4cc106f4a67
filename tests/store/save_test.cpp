// Saving "YAKO.CFG" on leaving the editor, as one table: what the board
// held, what happened while the editor was open, how it was left, and what
// the file, its backups, its time and owner and the report are afterwards.
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <functional>

#include "tests/store/savefix.h"

namespace yako::test {
namespace {

// The file at each moment of one run of the editor.
struct Moments {
  Bytes old;     // before the editor started
  Bytes start;   // as the read left it: what the image came from
  Bytes editor;  // the editor's image laid over that
  Bytes other;   // as another writer left it meanwhile (empty: none did)
  // `other` with the editor's own changes laid on.
  Bytes Merged() const {
    // The copy starts from the other writer's bytes, so anything past the editor's image, and
    // every byte the editor left alone, stays as that writer had it. The result has the length of
    // `other`.
    Bytes m = other;
    // A byte counts as the editor's change only where `editor` differs from `start`. If start is
    // 1, editor 7 and other 5, the result is 7; if editor is still 1, the 5 stays. Both lengths
    // bound the loop, since the other writer may have left a shorter file.
    for (size_t i = 0; i < editor.size() && i < m.size(); ++i)
      if (editor[i] != start[i]) m[i] = editor[i];
    return m;
  }
};

// With kWithoutSaving the row never calls WriteCfgOut: LeftUnsaved makes the result, and the run
// counts as a success.
enum class Leave { kSave, kWithoutSaving };

using Backups = std::vector<std::optional<Bytes>>;

// One row of the table. Cases() fills the members by position, so their order here is part of
// every row: a new member belongs at the end with a default, or the values after it shift.
struct Case {
  const char* name;
  std::function<void(const fs::path& dir)> before;  // the board as the editor finds it
  bool edit;                                        // the editor changes switch 3
  // Runs after the read and before the save; null when nobody else writes. A writer that leaves a
  // file must also put its bytes in Moments::other, because the expected file, backups and report
  // are worked out from them.
  std::function<void(const fs::path& cfg, Moments&)> meanwhile;
  Leave leave = Leave::kSave;
  int backups = 5;             // --backups
  rlim_t limit = 0;            // largest file the save may write (0: no limit)
  bool as_other_user = false;  // run as user 65534 (when the tests run as root)
  // The row is skipped unless the tests run as root, because its set-up or expectation depends on
  // a file owned by someone else.
  bool root_only = false;
  // Expected afterwards.
  std::function<std::optional<Bytes>(const Moments&)> file;
  // Element 0 is YAKO.BK1. The list may be short: the test pads it to six with empty entries, and
  // an empty entry means that backup must not exist.
  std::function<Backups(const Moments&)> backups_after;
  // Checked both ways: true demands the same modification time after the leave, false demands a
  // different one.
  bool mtime_kept;
  std::function<std::vector<std::string>(const Moments&)> report;
  bool written = true;  // TransferData('W') succeeded (-U would end with 1, else 2)
  // Runs after the file, backups and report are compared, but before the search for leftovers.
  // That makes it the place to undo what `before` set up, such as a held lock, a closed directory
  // or a directory under a temporary name.
  std::function<void(const fs::path& dir, const Moments&)> check = nullptr;
  bool aside_in_own_file = false;  // the editor's bytes are left in YKxxxxxx.CFG, YAKO.CFG's mode
};

constexpr uid_t kOtherUser = 65534;
constexpr char kMergeNote[] =
    "Changed elsewhere since it was read: those changes to other settings are kept";
constexpr char kKept1[] = "previous version kept as YAKO.BK1";

// The mode is set outright rather than left to the umask, so the later comparison of owner and
// mode has a known value to find.
void PlainBoard(const fs::path& dir) {
  WriteBytes(dir / "YAKO.CFG", SavedFile());
  fs::permissions(dir / "YAKO.CFG", fs::perms(0640));
}

// The board's files given to the other user, so that a run as that user may
// write them (as root only; otherwise they are the test's own already).
void GiveToOtherUser(const fs::path& p) {
  // Does nothing when the tests do not run as root. The number serves as both user and group.
  if (geteuid() == 0 && chown(p.c_str(), kOtherUser, kOtherUser) != 0) ADD_FAILURE() << p;
}

// Call it only once run.start is filled: the other writer is modelled as starting from the same
// bytes as the editor and changing one of them. With `at` = kSwitch7 and `value` = 9, the file
// differs from `start` at byte 530 at most.
void OtherWrites(const fs::path& cfg, Moments& run, size_t at, uint8_t value) {
  run.other = run.start;
  run.other[at] = value;
  WriteBytes(cfg, run.other);
}

// Offsets in the file, 526 and 530. The first is the setting the editor changes in these rows, so
// a write there collides with it, while one at the second can be merged.
constexpr size_t kSwitch3 = 523 + 3, kSwitch7 = 523 + 7;

// These fit Case::file and Case::backups_after. They take the Moments as an argument because the
// table is built before any row has run, when there are no bytes to name yet.
const auto kOld = [](const Moments& r) { return std::optional<Bytes>(r.old); };
const auto kEditor = [](const Moments& r) { return std::optional<Bytes>(r.editor); };
const auto kMerged = [](const Moments& r) { return std::optional<Bytes>(r.Merged()); };
const auto kNoBackups = [](const Moments&) { return Backups{}; };
const auto kOldBackedUp = [](const Moments& r) { return Backups{r.old}; };
const auto kOtherBackedUp = [](const Moments& r) { return Backups{r.other}; };

std::vector<std::string> Only(const std::string& line) { return {line}; }

// Every difference between the other writer's file and the merged one is listed as a conflict.
// That holds only where the editor's sole change hit the setting the other writer changed. In the
// row with switch 7 the same list would wrongly name switch 3, so that row expects the merge note
// alone.
std::vector<std::string> ConflictLines(const Moments& r) {
  std::vector<std::string> lines = {kMergeNote};
  for (const std::string& c : DiffLines(r.other, r.Merged()))
    lines.push_back("changed elsewhere too, yours written (theirs in YAKO.BK1): " + c);
  return lines;
}

// A process holding the save lock of the board while a row runs, let go in
// the row's check.
pid_t lock_holder = -1;
// The lock is taken by a forked child, so the save meets a holder that is truly another process.
// The child reports over the pipe whether it got the lock, and the parent waits for that byte, so
// the row cannot start too early.
void HoldTheLock(const fs::path& dir) {
  int ready[2];
  if (pipe(ready) != 0) return;
  lock_holder = fork();
  if (lock_holder == 0) {
    platform::Folder folder;
    platform::SaveLock lock;
    // One char, so that it crosses the pipe as a single byte. The lock is tried only if the folder
    // could be opened.
    char held = platform::open_folder((dir / "YAKO.CFG").string(), folder) &&
                platform::take_save_lock(folder, nullptr, lock, platform::Waiting{}) == platform::Locking::kLocked;
    if (write(ready[1], &held, 1) != 1) _exit(1);
    // The child stays here until it is killed. `folder` and `lock` thus stay alive, and the child
    // never returns into the test program as a second copy of it.
    for (;;) pause();
  }
  // Starts at 0, so a failed or empty read is reported the same way as a lock that was not
  // obtained.
  char held = 0;
  if (read(ready[0], &held, 1) != 1 || !held) ADD_FAILURE() << "the lock is not held";
  close(ready[0]);
  close(ready[1]);
}
// SIGKILL ends the endless pause. Waiting for the child ensures that it is gone, and its open
// files closed, before the next row uses the directory.
void LetTheLockGo() {
  kill(lock_holder, SIGKILL);
  int status = 0;
  waitpid(lock_holder, &status, 0);
  lock_holder = -1;
}

// The name this process's own file would have after `step` names taken.
std::string OwnNameAfter(unsigned step, const std::string& extension) {
  // Room enough: "YK", six hex digits, the dot and the ending zero take 10 bytes.
  char name[16];
  // The sum is cut to 24 bits so that it always fits six digits and wraps round to 000000. For
  // process 0x1234 and step 1 the name begins "YK001235.".
  std::snprintf(name, sizeof name, "YK%06X.", (static_cast<unsigned>(getpid()) + step) & 0xFFFFFFu);
  return name + extension;
}

// A version an earlier save of a process of this number left: not the file.
const Bytes kLeftVersion(4096, 0x4C);

// How to read a row: name, set-up, whether the editor changes something, the other writer, how it
// is left, backups, size limit, as other user, root only; then the expected file, backups, kept
// time and report, and after these the optional members. The first row thus has no edit, no other
// writer, five backups and no limit. The saves run in this process, so names built from its
// process number can be foretold here.
std::vector<Case> Cases() {
  return {
      {"unchanged leave", PlainBoard, false, nullptr, Leave::kSave, 5, 0, false, false, kOld,
       kNoBackups, true, [](const Moments&) { return Only("YAKO.CFG unchanged"); }},
      {"changed leave", PlainBoard, true, nullptr, Leave::kSave, 5, 0, false, false, kEditor,
       kOldBackedUp, false, [](const Moments& r) { return SavedLines(r.old, r.editor, kKept1); }},
      {"changed, left without saving", PlainBoard, true, nullptr, Leave::kWithoutSaving, 5, 0,
       false, false, kOld, kNoBackups, true,
       [](const Moments&) { return Only("YAKO.CFG not saved: left without saving"); }},
      {"backups off", PlainBoard, true, nullptr, Leave::kSave, 0, 0, false, false, kEditor,
       kNoBackups, false,
       [](const Moments& r) {
         return SavedLines(r.old, r.editor, "no previous version kept (backups are off)");
       }},
      {"symlinked file",
       [](const fs::path& dir) {
         fs::create_directory(dir / "REAL");
         WriteBytes(dir / "REAL" / "YAKO.REAL", SavedFile());
         // A relative link, resolved from the board's own directory. The target lies in another
         // directory under another name, so writing to the link's name and writing to its target
         // cannot be confused.
         fs::create_symlink("REAL/YAKO.REAL", dir / "YAKO.CFG");
       },
       true, nullptr, Leave::kSave, 5, 0, false, false, kEditor, kOldBackedUp, false,
       [](const Moments& r) {
         return SavedLines(r.old, r.editor, kKept1, {"written in place: YAKO.CFG is a symbolic link"});
       },
       true,
       [](const fs::path& dir, const Moments& r) {
         // Putting a new file in place by renaming it would replace the link itself and leave the
         // target old. A link that is still there, with the editor's bytes in the target, shows
         // that neither happened.
         EXPECT_TRUE(fs::is_symlink(dir / "YAKO.CFG"));
         EXPECT_EQ(FirstDifference(ReadBytes(dir / "REAL" / "YAKO.REAL"), r.editor), "");
       }},
      {"hard-linked file",
       [](const fs::path& dir) {
         PlainBoard(dir);
         fs::create_hard_link(dir / "YAKO.CFG", dir / "OTHER.LNK");
       },
       true, nullptr, Leave::kSave, 5, 0, false, false, kEditor, kOldBackedUp, false,
       [](const Moments& r) {
         return SavedLines(r.old, r.editor, kKept1,
                           {"written in place: YAKO.CFG has more than one hard link"});
       },
       true,
       [](const fs::path& dir, const Moments& r) {
         // A rename would split the pair: the count would drop to 1 and OTHER.LNK would keep the
         // old bytes.
         EXPECT_EQ(fs::hard_link_count(dir / "YAKO.CFG"), 2u);
         EXPECT_EQ(FirstDifference(ReadBytes(dir / "OTHER.LNK"), r.editor), "");
       }},
      {"read-only directory, writable file",
       [](const fs::path& dir) {
         PlainBoard(dir);
         fs::permissions(dir / "YAKO.CFG", fs::perms(0644));
         GiveToOtherUser(dir / "YAKO.CFG");
         GiveToOtherUser(dir);
         // Closed last, after the file is in place. Root is not held back by mode bits, which is
         // why the row runs as the other user. Its check opens the directory again, or a later row
         // could not empty it when the tests do not run as root.
         fs::permissions(dir, fs::perms(0555));
       },
       true, nullptr, Leave::kSave, 5, 0, true, false, kEditor, kNoBackups, false,
       [](const Moments& r) {
         return SavedLines(r.old, r.editor,
                           "no previous version kept (no backup can be made in its directory)",
                           {"written in place: its directory cannot be written"});
       },
       true, [](const fs::path& dir, const Moments&) { fs::permissions(dir, fs::perms(0755)); }},
      {"another user's file saved as root",
       [](const fs::path& dir) {
         PlainBoard(dir);
         // Root makes new files as its own, so a save that puts a new file in place has to hand it
         // back to this owner. The test compares the owner before and after, and the row's check
         // asks the same of the backup.
         GiveToOtherUser(dir / "YAKO.CFG");
       },
       true, nullptr, Leave::kSave, 5, 0, false, true, kEditor, kOldBackedUp, false,
       [](const Moments& r) { return SavedLines(r.old, r.editor, kKept1); }, true,
       [](const fs::path& dir, const Moments&) {
         EXPECT_EQ(OwnerOf(dir / "YAKO.BK1"), (Owner{kOtherUser, kOtherUser, 0640}));
       }},
      {"a file whose owner a new file cannot have",
       [](const fs::path& dir) {
         PlainBoard(dir);
         fs::permissions(dir / "YAKO.CFG", fs::perms(0666));
         // Under root the other user may write both the file and the directory, yet the file stays
         // root's. An ordinary user cannot give a new file to root, so the save has to write in
         // place, while the open directory still allows a backup.
         fs::permissions(dir, fs::perms(0777));
       },
       true, nullptr, Leave::kSave, 5, 0, true, true, kEditor, kOldBackedUp, false,
       [](const Moments& r) {
         return SavedLines(r.old, r.editor, kKept1,
                           {"written in place: a new file could not be given its owner and group"});
       }},
      {"file-size limit at the new file: no backup moved, the settings not kept either", [](const fs::path& dir) {
         PlainBoard(dir);
         // Ten bytes of 1 match no version of the file, so the backup can be recognised. It must
         // still be YAKO.BK1 afterwards: a failed save may not have shifted the backups.
         WriteBytes(dir / "YAKO.BK1", Bytes(10, 1));
       }, true, nullptr, Leave::kSave, 5, 1000, false, false,
       kOld, [](const Moments&) { return Backups{Bytes(10, 1)}; }, true,
       [](const Moments&) {
         // The limit of 1000 bytes is below the file's 4100, so the temporary file fails and so
         // does the copy of the settings meant to be kept aside. The report has to name both.
         return Only("YAKO.CFG not saved: the temporary file " + OwnName("TMP") +
                     " could not be written (File too large), and your settings could not be kept either: " +
                     OwnName("CFG") + " could not be written (File too large); the file is left as it was");
       },
       false},
      {"the temporary name held by a directory: no backup moved, the settings kept aside",
       [](const fs::path& dir) {
         PlainBoard(dir);
         WriteBytes(dir / "YAKO.BK1", Bytes(10, 1));
         // A directory cannot be opened for writing, so this blocks the temporary name alone. The
         // name for the settings kept aside is still free, unlike in the row with the size limit.
         // The row's check removes the directory.
         fs::create_directory(dir / OwnName("TMP"));
       },
       true, nullptr, Leave::kSave, 5, 0, false, false, kOld,
       [](const Moments&) { return Backups{Bytes(10, 1)}; }, true,
       [](const Moments&) {
         return Only("YAKO.CFG not saved: the temporary file " + OwnName("TMP") +
                     " could not be written (Is a directory); it is left as it is, and your settings are kept in " +
                     OwnName("CFG"));
       },
       false,
       [](const fs::path& dir, const Moments&) { fs::remove(dir / OwnName("TMP")); }, true},
      {"read-only file of one's own: not written, the settings kept aside",
       [](const fs::path& dir) {
         PlainBoard(dir);
         // The row also runs as root, whom mode 0444 would not stop from writing. The refusal
         // expected here must therefore come from looking at the mode and not from a failed open.
         fs::permissions(dir / "YAKO.CFG", fs::perms(0444));
       },
       true, nullptr, Leave::kSave, 5, 0, false, false, kOld, kNoBackups, true,
       [](const Moments&) {
         return Only("YAKO.CFG not saved: it is read-only; it is left as it is, and your settings are kept in " +
                     OwnName("CFG"));
       },
       false, nullptr, true},
      {"a backup name held by a directory",
       [](const fs::path& dir) {
         PlainBoard(dir);
         WriteBytes(dir / "YAKO.BK1", Bytes(10, 1));
         // Moving YAKO.BK1 up one place would need this name. The save has to give up with
         // YAKO.BK1 still where it was.
         fs::create_directory(dir / "YAKO.BK2");
       },
       true, nullptr, Leave::kSave, 5, 0, false, false, kOld,
       [](const Moments&) { return Backups{Bytes(10, 1)}; }, true,
       [](const Moments&) {
         return Only("YAKO.CFG not saved: YAKO.BK2 cannot hold a backup (Is a directory); it is left as it "
                     "is, and your settings are kept in " + OwnName("CFG"));
       },
       false, nullptr, true},
      {"unchanged leave while another process holds the lock: no wait, nothing written",
       [](const fs::path& dir) {
         PlainBoard(dir);
         // The lock is held through the whole leave and released only in the row's check, so this
         // leave must finish without it.
         HoldTheLock(dir);
       },
       false, nullptr, Leave::kSave, 5, 0, false, false, kOld, kNoBackups, true,
       [](const Moments&) { return Only("YAKO.CFG unchanged"); }, true,
       [](const fs::path&, const Moments&) { LetTheLockGo(); }},
      {"a version a killed save of this process number left: taken into the backups",
       [](const fs::path& dir) {
         PlainBoard(dir);
         // The left version is older than the file being replaced, so it is expected behind it:
         // the old file becomes YAKO.BK1 and this one YAKO.BK2.
         WriteBytes(dir / OwnName("TBK"), kLeftVersion);
       },
       true, nullptr, Leave::kSave, 5, 0, false, false, kEditor,
       [](const Moments& r) { return Backups{r.old, kLeftVersion}; }, false,
       [](const Moments& r) { return SavedLines(r.old, r.editor, kKept1); }},
      {"settings kept aside beside an earlier run's of this process number: a name of their own",
       [](const fs::path& dir) {
         PlainBoard(dir);
         fs::permissions(dir / "YAKO.CFG", fs::perms(0444));
         // Takes the first name the save would use for the settings kept aside, so the next number
         // is expected. The row leaves aside_in_own_file false because that test looks only at the
         // first name; its own check compares both files and removes them.
         WriteBytes(dir / OwnName("CFG"), kLeftVersion);
       },
       true, nullptr, Leave::kSave, 5, 0, false, false, kOld, kNoBackups, true,
       [](const Moments&) {
         return Only("YAKO.CFG not saved: it is read-only; it is left as it is, and your settings are kept in " +
                     OwnNameAfter(1, "CFG"));
       },
       false,
       [](const fs::path& dir, const Moments& r) {
         EXPECT_EQ(ReadBytes(dir / OwnName("CFG")), kLeftVersion) << "the earlier settings are overwritten";
         EXPECT_EQ(FirstDifference(ReadBytes(dir / OwnNameAfter(1, "CFG")), r.editor), "");
         fs::remove(dir / OwnName("CFG"));
         fs::remove(dir / OwnNameAfter(1, "CFG"));
       }},
      {"changed meanwhile in another setting: merged", PlainBoard, true,
       [](const fs::path& cfg, Moments& r) { OtherWrites(cfg, r, kSwitch7, 9); }, Leave::kSave, 5, 0,
       false, false, kMerged, kOtherBackedUp, false,
       [](const Moments& r) { return SavedLines(r.other, r.Merged(), kKept1, {kMergeNote}); }},
      {"changed meanwhile in the same setting: the editor's value, the other kept", PlainBoard,
       true, [](const fs::path& cfg, Moments& r) { OtherWrites(cfg, r, kSwitch3, 5); }, Leave::kSave,
       5, 0, false, false, kMerged, kOtherBackedUp, false,
       [](const Moments& r) { return SavedLines(r.other, r.Merged(), kKept1, ConflictLines(r)); }},
      {"changed meanwhile in the same setting, backups off: the other still kept", PlainBoard,
       true, [](const fs::path& cfg, Moments& r) { OtherWrites(cfg, r, kSwitch3, 5); }, Leave::kSave,
       0, 0, false, false, kMerged, kOtherBackedUp, false,
       [](const Moments& r) { return SavedLines(r.other, r.Merged(), kKept1, ConflictLines(r)); }},
      {"truncated meanwhile", PlainBoard, true,
       [](const fs::path& cfg, Moments& r) {
         fs::resize_file(cfg, 700);
         // Read back from the disk, since the expected file is the shortened one exactly as the
         // other writer left it, with nothing of the editor's merged in.
         r.other = ReadBytes(cfg);
       },
       Leave::kSave, 5, 0, false, false, [](const Moments& r) { return std::optional<Bytes>(r.other); },
       kNoBackups, true,
       [](const Moments&) {
         return Only("YAKO.CFG not saved: it became shorter since it was read (4100 bytes, now "
                     "700); it is left as it is, and your settings are kept in " + OwnName("CFG"));
       },
       false, nullptr, true},
      {"removed meanwhile", PlainBoard, true,
       [](const fs::path& cfg, Moments&) { fs::remove(cfg); }, Leave::kSave, 0, 0, false, false,
       [](const Moments&) { return std::optional<Bytes>(); }, kNoBackups, true,
       [](const Moments&) {
         return Only("YAKO.CFG not saved: it can no longer be read (No such file or directory); "
                     "it is left as it is, and your settings are kept in " + OwnName("CFG"));
       },
       false, nullptr, true},
  };
}

// Runs as the other user while it lives (when the tests run as root).
struct AsOtherUser {
  // Remembers whether the switch took place, so that the destructor goes back to root only if it
  // did.
  bool switched;
  // Only the effective user changes. The real one stays root, which is what allows the way back.
  explicit AsOtherUser(bool wanted) : switched(wanted && geteuid() == 0 && seteuid(kOtherUser) == 0) {}
  ~AsOtherUser() {
    if (switched && seteuid(0) != 0) ADD_FAILURE() << "cannot become root again";
  }
};

struct FileSizeLimit {
  rlimit saved{};
  explicit FileSizeLimit(rlim_t limit) {
    getrlimit(RLIMIT_FSIZE, &saved);
    // The old limit is read before this return because the destructor puts it back in either case.
    if (limit == 0) return;
    rlimit limited = saved;
    // Only the soft limit is lowered. The hard one stays, so a process without privileges can
    // raise the soft limit again.
    limited.rlim_cur = limit;
    setrlimit(RLIMIT_FSIZE, &limited);
  }
  ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &saved); }
};

// Dates the file back, so that a write shows in its modification time.
void MakeOld(const fs::path& p) {
  // The error is ignored because in the row "removed meanwhile" there is no file left to date.
  std::error_code ignored;
  fs::last_write_time(p, fs::file_time_type::clock::now() - std::chrono::hours(24 * 365), ignored);
}

TEST_F(SaveTest, OneSaveOnLeavingTheEditor) {
  // By default this signal ends the process when a write passes the size limit. Ignored, the write
  // fails with "File too large" instead, which is what the row with the limit expects in the
  // report.
  signal(SIGXFSZ, SIG_IGN);
  // Others must be able to enter the directory, as some rows run as user 65534.
  fs::permissions(dir.path, fs::perms(0755));
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.name);
    if (c.root_only && geteuid() != 0) continue;
    // The framework has called this once for the whole test; each row calls it again to start from
    // the fixture's first state. The row's backup count is set after it so that it is the one that
    // counts.
    SetUp();
    for (const auto& e : fs::directory_iterator(dir.path)) fs::remove_all(e.path());
    c.before(dir.path);
    settings.backups = c.backups;
    Moments run;
    // Taken before the read, which may itself rewrite the file.
    run.old = ReadBytes(Cfg());
    const Owner owner = OwnerOf(Cfg());
    bool written = false;
    StartUp start;
    SaveResult leave;
    {
      // Covers the read, the other writer and the save. It ends with this block, so the
      // comparisons below run as the tests' own user again.
      AsOtherUser user(c.as_other_user);
      start = ReadCfgIn(settings);
      // Stands before the capture of the output begins: a failed assertion returns at once and
      // would otherwise leave the capture open.
      ASSERT_TRUE(start.read);
      run.start = session.bytes;
      if (c.edit) switches[3] = 7;
      // The image is laid over a copy of what was read, so bytes the image does not cover keep
      // their values.
      run.editor = run.start;
      PutImage(run.editor);
      // Needs run.start, so it comes after the read. It comes before the file is dated back, so
      // that the other writer's own write is not taken for the save's.
      if (c.meanwhile) c.meanwhile(Cfg(), run);
      MakeOld(Cfg());
      const long long mtime = MtimeOf(Cfg());
      testing::internal::CaptureStdout();
      testing::internal::CaptureStderr();
      if (c.leave == Leave::kSave) {
        // Lives for this one save. The limit is lifted again before the test writes or captures
        // anything more.
        FileSizeLimit limit(c.limit);
        leave = WriteCfgOut(settings, start);
        written = SaveSucceeded(leave);
      } else {
        leave = LeftUnsaved();
        written = true;
      }
      testing::internal::GetCapturedStdout();
      testing::internal::GetCapturedStderr();
      EXPECT_EQ(MtimeOf(Cfg()) == mtime, c.mtime_kept);
    }
    EXPECT_EQ(written, c.written);
    const std::optional<Bytes> want = c.file(run);
    EXPECT_EQ(fs::exists(Cfg()), want.has_value());
    if (want) {
      EXPECT_EQ(FirstDifference(ReadBytes(Cfg()), *want), "");
      EXPECT_EQ(OwnerOf(Cfg()), owner);
    }
    Backups backups = c.backups_after(run);
    // Six entries although at most five backups are kept: the last one catches a YAKO.BK6 that
    // should not be there.
    backups.resize(6);
    const Backups got = BackupFiles();
    for (size_t k = 0; k < 6; ++k) {
      EXPECT_EQ(got[k].has_value(), backups[k].has_value()) << "YAKO.BK" << k + 1;
      if (got[k] && backups[k]) {
        EXPECT_EQ(FirstDifference(*got[k], *backups[k]), "") << "YAKO.BK" << k + 1;
      }
    }
    EXPECT_EQ(RunReport(start, leave, false), c.report(run));
    if (c.check) c.check(dir.path, run);
    if (c.aside_in_own_file) {
      EXPECT_EQ(FirstDifference(ReadBytes(dir / OwnName("CFG")), run.editor), "");
      // The comparison takes in the mode too, so settings kept aside from a file with mode 0444
      // must have 0444 as well.
      EXPECT_EQ(OwnerOf(dir / OwnName("CFG")), owner) << "no more readable than the file";
      fs::remove(dir / OwnName("CFG"));
    }
    // Whatever a row expects to be left behind must be removed by now, by its check or just above.
    EXPECT_EQ(Leftovers(), std::vector<std::string>());
  }
  signal(SIGXFSZ, SIG_DFL);
}


// A small file system of its own, mounted while it lives (as root).
struct SmallFileSystem {
  // The directory must exist already. Whatever it held is hidden while the mount lasts.
  fs::path at;
  std::string error;  // why it could not be mounted; empty: mounted
  SmallFileSystem(const fs::path& where, const char* size) : at(where) {
    const std::string options = std::string("size=") + size;
    if (mount("tmpfs", at.c_str(), "tmpfs", 0, options.c_str()) != 0) error = std::strerror(errno);
  }
  ~SmallFileSystem() {
    // The detaching form also succeeds while something still has a file open there. In the test
    // this object is destroyed before the fixture's directory, so the mount is gone before that
    // directory is removed.
    if (error.empty()) umount2(at.c_str(), MNT_DETACH);
  }
};

// Writes until the file system is full.
void FillUp(const fs::path& p) {
  FILE* f = std::fopen(p.c_str(), "wb");
  ASSERT_TRUE(f);
  const Bytes block(4096, 0x5A);
  // Flushing after each block makes a full disk show at once instead of staying hidden in the
  // buffer. Either call failing ends the loop.
  while (std::fwrite(block.data(), 1, block.size(), f) == block.size() && std::fflush(f) == 0) {
  }
  std::fclose(f);
}

// On a full file system a save fails whole: the file and every backup stay
// as they were, nothing of the save is left behind, and the report says the
// file was not saved and that the editor's settings could not be kept either.
TEST_F(SaveTest, OnAFullFileSystemNothingMovesAndTheReportSaysWhatWasLost) {
  if (geteuid() != 0) GTEST_SKIP() << "mounting a small file system for the board needs root";
  const fs::path board = dir / "board";
  // The board is made before the mount, which then covers DATA. YAKO.CFG is therefore made
  // afterwards, by the -U run below, inside the small file system.
  MakeBoard(board);
  SmallFileSystem small(board / "DATA", "64k");
  if (!small.error.empty()) GTEST_SKIP() << "a tmpfs cannot be mounted here (" << small.error << ")";
  // Outside the small file system, so the program's output can still be written once that is full.
  TempDir scratch;
  ASSERT_EQ(RunYako(board, {"-U", "-D."}, scratch.path).code, 1);
  const fs::path data = board / "DATA";
  WriteBytes(data / "YAKO.BK1", Bytes(10, 1));
  // Comes after the file and its backup are in place, as there is no room for them later.
  FillUp(data / "FILLER");
  const Bytes old = ReadBytes(data / "YAKO.CFG");
  // Used after both saves, the program's and the one in this process. Names made from a process
  // number start with "YK", which YAKO.CFG, its backups and FILLER do not.
  const auto expect_nothing_moved = [&] {
    EXPECT_EQ(ReadBytes(data / "YAKO.CFG"), old);
    EXPECT_EQ(ReadBytes(data / "YAKO.BK1"), Bytes(10, 1));
    EXPECT_FALSE(fs::exists(data / "YAKO.BK2"));
    for (const auto& e : fs::directory_iterator(data))
      EXPECT_NE(e.path().filename().string().rfind("YK", 0), 0u) << e.path();
  };

  const ProgramRun set = RunYako(board, {"-D.", "--set", "paths.chat=C:\\FULL"}, scratch.path);
  EXPECT_EQ(set.code, 2);
  EXPECT_NE((set.out + set.err).find("YAKO.CFG not saved: the temporary file"), std::string::npos) << set.out << set.err;
  EXPECT_NE((set.out + set.err).find("(No space left on device)"), std::string::npos) << set.out << set.err;
  expect_nothing_moved();

  // Drive D now leads to the full directory, so the functions called in this process work on the
  // same file as the program did.
  EnvSetting drive("DOSDRIVE_D", data.string());
  const StartUp start = ReadCfgIn(settings);
  ASSERT_TRUE(start.read);
  // Always a real change, as a zero becomes 1 and anything else becomes 0. An unchanged leave
  // would write nothing and could not fail.
  switches[3] = static_cast<int8_t>(!switches[3]);
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  const SaveResult leave = WriteCfgOut(settings, start);
  testing::internal::GetCapturedStdout();
  const std::string screen = testing::internal::GetCapturedStderr();
  EXPECT_FALSE(SaveSucceeded(leave));
  EXPECT_EQ(screen, "Error:: No space left on device\n");
  EXPECT_EQ(RunReport(start, leave, false),
            Only("YAKO.CFG not saved: the temporary file " + OwnName("TMP") +
                 " could not be written (No space left on device), and your settings could not be kept either: " +
                 OwnName("CFG") + " could not be written (No space left on device); the file is left as it was"));
  expect_nothing_moved();
}

TEST_F(SaveTest, SixSavesInARowKeepFiveBackupsNewestFirst) {
  PlainBoard(dir.path);
  // versions[0] is the original and versions[k] the file after save k.
  std::vector<Bytes> versions = {ReadBytes(Cfg())};
  for (int k = 1; k <= 6; ++k) {
    ASSERT_EQ(TransferData('R'), 'R');
    // A different value for each save, so that the versions can be told apart.
    switches[0] = static_cast<int8_t>(k);
    ASSERT_EQ(TransferData('W'), 'W');
    versions.push_back(ReadBytes(Cfg()));
  }
  const Backups got = BackupFiles();
  for (int k = 1; k <= 5; ++k) {
    ASSERT_TRUE(got[k - 1].has_value()) << "YAKO.BK" << k;
    // After six saves versions[6] is the file itself. YAKO.BK1 is versions[5] and YAKO.BK5 is
    // versions[1]; the original, versions[0], has dropped out.
    EXPECT_EQ(FirstDifference(*got[k - 1], versions[6 - k]), "") << "YAKO.BK" << k;
  }
  EXPECT_FALSE(got[5].has_value()) << "YAKO.BK6";

  // A seventh leave without a change makes no backup.
  ASSERT_EQ(TransferData('R'), 'R');
  ASSERT_EQ(TransferData('W'), 'W');
  // Still versions[5]. A backup made by the unchanged leave would have put versions[6] here.
  EXPECT_EQ(FirstDifference(*BackupFiles()[0], versions[5]), "");
}

// The lengthening at start-up is a save: the short original is kept first,
// and the report after the run says what was added.
TEST_F(SaveTest, LengtheningAtStartUpKeepsTheShortOriginal) {
  struct Case {
    const char* name;
    // No file and an empty file are different cases: an empty one is lengthened and kept as a
    // backup, a missing one is created and leaves nothing to keep.
    std::optional<size_t> size;  // of the file before (nullopt: none)
    int backups;
    std::function<std::vector<std::string>(const Bytes& old)> report;
  };
  const auto lengthened = [](const std::string& kept) {
    // `kept` is captured by value because the inner function is called long after this one has
    // returned.
    return [kept](const Bytes& old) {
      std::vector<std::string> lines = SavedLines(old, Lengthened(old), kept);
      // The lines for the single settings are the same as for any save; only the first line
      // differs. For 700 bytes it reads "YAKO.CFG lengthened from 700 to 4096 bytes, " and then
      // what was kept.
      lines[0] = "YAKO.CFG lengthened from " + std::to_string(old.size()) + " to 4096 bytes, " + kept;
      return lines;
    };
  };
  const Case cases[] = {
      {"no file: created, nothing to keep", std::nullopt, 5,
       [](const Bytes&) { return std::vector<std::string>(); }},
      {"700 bytes", 700, 5, lengthened(kKept1)},
      {"700 bytes, backups off", 700, 0, lengthened("no previous version kept (backups are off)")},
      {"an empty file", 0, 5, lengthened(kKept1)},
      {"5000 bytes: not lengthened", 5000, 5, [](const Bytes&) { return std::vector<std::string>(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    for (const auto& e : fs::directory_iterator(dir.path)) fs::remove_all(e.path());
    settings.backups = c.backups;
    const Bytes old = c.size ? Pattern(*c.size) : Bytes();
    if (c.size) WriteBytes(Cfg(), old);
    const StartUp start = ReadCfgIn(settings);
    ASSERT_TRUE(start.read);
    // A file made new holds the read's fix-ups already.
    const Bytes want = c.size ? Lengthened(old) : FixedUp(Lengthened(std::nullopt));
    EXPECT_EQ(FirstDifference(ReadBytes(Cfg()), want), "");
    // True for 700 bytes and for 0, false for a missing file, for 5000 bytes and with backups off.
    const bool kept = c.size && *c.size < 4096 && c.backups > 0;
    EXPECT_EQ(fs::exists(Backup(1)), kept);
    if (kept) {
      EXPECT_EQ(FirstDifference(ReadBytes(Backup(1)), old), "");
    }
    EXPECT_EQ(Leftovers(), std::vector<std::string>());
    EXPECT_EQ(RunReport(start, SaveResult(), true), c.report(old));
    if (!c.size) {
      // Leaving at once says only that; one switch changed is one setting.
      const SaveResult leave = WriteCfgOut(settings, start);
      EXPECT_EQ(RunReport(start, leave, false), Only("YAKO.CFG created with the default settings"));
      // Flips the lowest bit, so the value differs whatever it was.
      switches[3] ^= 1;
      const SaveResult changed = WriteCfgOut(settings, start);
      ASSERT_FALSE(RunReport(start, changed, false).size() < 2);
      EXPECT_EQ(RunReport(start, changed, false)[1],
                "YAKO.CFG saved: 1 setting changed, no previous version kept (this run made the file)");
      EXPECT_FALSE(fs::exists(Backup(1))) << "a file this run made gets no backup";
    }
  }
}

// The text form's import and settings save through the same path: the
// change is applied to the bytes read under the lock.
TEST_F(SaveTest, ApplyingToTheFileWritesOnlyWhatDiffersAndNamesWhatFailed) {
  PlainBoard(dir.path);
  const Bytes old = ReadBytes(Cfg());
  MakeOld(Cfg());
  const long long mtime = MtimeOf(Cfg());
  // An edit answers with an empty text when the change may be saved. This one changes nothing, so
  // the file must keep its time and gain no backup.
  const auto keep = [](Bytes&) { return std::string(); };
  EXPECT_EQ(ApplyToCfgFile("D:\\YAKO.CFG", 5, keep).outcome, SaveOutcome::kUnchanged);
  EXPECT_EQ(MtimeOf(Cfg()), mtime);
  EXPECT_FALSE(fs::exists(Backup(1)));

  const auto flip = [](Bytes& b) {
    // Flipping all bits changes the byte whatever its value, so this edit always gives something
    // to save.
    b[600] ^= 0xFF;
    return std::string();
  };
  EXPECT_EQ(ApplyToCfgFile("D:\\YAKO.CFG", 5, flip).outcome, SaveOutcome::kSaved);
  Bytes changed = old;
  changed[600] ^= 0xFF;
  EXPECT_EQ(FirstDifference(ReadBytes(Cfg()), changed), "");
  EXPECT_EQ(FirstDifference(ReadBytes(Backup(1)), old), "");

  const SaveResult refused = ApplyToCfgFile("D:\\YAKO.CFG", 5, [](Bytes& b) {
    // The byte is changed although the edit then refuses. The comparison below shows that the
    // returned text decides and the changed bytes are dropped.
    b[600] = 1;
    return std::string("what was given has errors");
  });
  EXPECT_EQ(SaveReport(refused), Only("YAKO.CFG not saved: what was given has errors; the file is left as it was"));
  EXPECT_EQ(FirstDifference(ReadBytes(Cfg()), changed), "");

  struct Failure {
    const char* name;
    const char* why;
  };
  fs::create_directory(dir / "ADIR");
  // The directory opens but its YAKO.CFG is itself a directory, so the failure comes one step
  // later than with NODIR, which does not exist at all. The two steps have different texts.
  fs::create_directory(dir / "ADIR" / "YAKO.CFG");
  for (const Failure& f : {Failure{"D:\\NODIR\\YAKO.CFG", "its directory could not be opened (No such file or directory)"},
                           Failure{"D:\\ADIR\\YAKO.CFG", "it could not be opened (Is a directory)"}}) {
    SCOPED_TRACE(f.name);
    EXPECT_EQ(SaveReport(ApplyToCfgFile(f.name, 5, flip)),
              Only(std::string("YAKO.CFG not saved: ") + f.why + "; the file is left as it was"));
  }
  // A failed save must not create the missing directory on its way.
  EXPECT_FALSE(fs::exists(dir / "NODIR"));
  EXPECT_TRUE(fs::is_empty(dir / "ADIR" / "YAKO.CFG"));
}

// A failed save names the file that failed, with the system's text.
TEST_F(SaveTest, AFailedSaveNamesTheFileThatFailed) {
  PlainBoard(dir.path);
  const Bytes old = ReadBytes(Cfg());
  fs::create_directory(dir / OwnName("TMP"));
  const SaveResult r = ApplyToCfgFile("D:\\YAKO.CFG", 5, [](Bytes& b) {
    b[600] ^= 1;
    return std::string();
  });
  // Unlike a save on leaving the editor, this one keeps no settings aside, so the report ends with
  // the file being left as it was.
  EXPECT_EQ(SaveReport(r), Only("YAKO.CFG not saved: the temporary file " + OwnName("TMP") +
                                " could not be written (Is a directory); the file is left as it was"));
  EXPECT_EQ(ReadBytes(Cfg()), old);
  EXPECT_FALSE(fs::exists(Backup(1)));
}

// A save that cannot get the lock within its wait writes nothing and names
// the process holding it, from its line in the lock file.
TEST_F(SaveTest, ASaveThatCannotGetTheLockWritesNothingAndNamesTheHolder) {
  PlainBoard(dir.path);
  const Bytes old = ReadBytes(Cfg());
  // Two pipes, one for each direction: over `ready` the child says whether it has the lock, over
  // `finish` the parent tells it to stop.
  int ready[2], finish[2];
  ASSERT_EQ(pipe(ready), 0);
  ASSERT_EQ(pipe(finish), 0);
  const pid_t holder = fork();
  if (holder == 0) {
    platform::Folder folder;
    platform::SaveLock lock;
    const bool held = platform::open_folder("D:\\YAKO.CFG", folder) &&
                      platform::take_save_lock(folder, nullptr, lock, WaitAtMost(1000)) == platform::Locking::kLocked;
    char c = held;
    // The read blocks until the parent writes, which holds the lock for the whole of the save
    // below.
    if (write(ready[1], &c, 1) != 1 || read(finish[0], &c, 1) < 0) _exit(1);
    _exit(0);
  }
  char c = 0;
  ASSERT_EQ(read(ready[0], &c, 1), 1);
  ASSERT_EQ(c, 1) << "the other process took no lock";
  SaveJob job;
  job.name = "D:\\YAKO.CFG";
  // The edit makes a real change. The table shows that an unchanged leave does not wait for the
  // lock, so without one this test would not reach the wait.
  job.edit = [](const CfgFound& found) {
    CfgEdit e;
    e.bytes = found.bytes;
    e.bytes[600] ^= 1;
    return e;
  };
  job.wait = WaitAtMost(200);
  const SaveResult r = SaveCfg(job);
  c = 1;
  // The child is released and waited for before the assertions on the result, so a failure there
  // leaves no process behind.
  EXPECT_EQ(write(finish[1], &c, 1), 1);
  int status = 0;
  waitpid(holder, &status, 0);
  EXPECT_EQ(r.outcome, SaveOutcome::kFailed);
  EXPECT_EQ(r.holder.pid, holder);
  const std::vector<std::string> report = SaveReport(r);
  ASSERT_EQ(report.size(), 1u);
  // Finding the text at position 0 means the line begins with it. Only the beginning is compared,
  // since what follows " of " is not fixed by this test.
  EXPECT_EQ(report[0].rfind("YAKO.CFG not saved: another process holds its save lock: process " +
                                std::to_string(holder) + " of ",
                            0),
            0u)
      << report[0];
  EXPECT_EQ(ReadBytes(Cfg()), old);
  EXPECT_FALSE(fs::exists(Backup(1)));
}

}  // namespace
}  // namespace yako::test
