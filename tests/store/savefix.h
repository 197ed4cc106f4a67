// Fixtures for the tests of saving "YAKO.CFG": a board directory mapped as
// drive D:, a file as an earlier save left it, the backups beside it, and the
// report lines a save is expected to print.
#pragma once
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

#include <optional>
#include <string>
#include <vector>

#include "store/hostcfg.h"
#include "store/diff.h"
#include "store/image.h"
#include "store/session.h"
#include "store/save.h"
#include "store/settings.h"
#include "app/report.h"
#include "tests/store/storefix.h"
#include "tests/support/freshstore.h"

namespace yako::test {

namespace fs = std::filesystem;

// A file as the editor saved it before (lengthened, fix-ups written), with
// unused bytes and bytes past 4095 that are not zero, so that a save that
// lost them shows.
inline Bytes SavedFile() {
  ResetSession();
  Bytes f = LengthenedFile({});
  GetImage(f);
  PutImage(f);
  ResetSession();
  const Bytes noise = Pattern(5000);
  for (size_t i = 230; i < 512; ++i) f[i] = noise[i];
  for (size_t i = 589; i < 1024; ++i) f[i] = noise[i];
  f.insert(f.end(), noise.begin() + 4096, noise.begin() + 4100);
  return f;
}

// The board: its data directory is drive D:, "YAKO.CFG" in it.
class SaveTest : public StoreTest {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    std::strcpy(config.datapath, "D:\\");
    config.maxnode = 4;
    settings = SaveSettings();
  }

  fs::path Cfg() const { return dir / "YAKO.CFG"; }
  fs::path Backup(int k) const { return dir / ("YAKO.BK" + std::to_string(k)); }
  // YAKO.BK1 to YAKO.BK6 as they are (nullopt: no file of the name).
  std::vector<std::optional<Bytes>> BackupFiles() const {
    std::vector<std::optional<Bytes>> b;
    for (int k = 1; k <= 6; ++k)
      b.push_back(fs::is_regular_file(Backup(k)) ? std::optional<Bytes>(ReadBytes(Backup(k)))
                                                 : std::nullopt);
    return b;
  }

  // The names of this process's own that a save uses beside the file
  // (YK0012AB.TMP ...) left in the board: none after any save.
  std::vector<std::string> Leftovers() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir.path))
      if (e.path().filename().string().rfind("YK", 0) == 0) names.push_back(e.path().filename().string());
    return names;
  }

  SaveSettings settings;
  TempDir dir;
  EnvSetting drive{"DOSDRIVE_D", dir.path.string()};
};

// The name this process gives a file of its own beside YAKO.CFG.
inline std::string OwnName(const std::string& extension) {
  char name[16];
  std::snprintf(name, sizeof name, "YK%06X.", static_cast<unsigned>(getpid()) & 0xFFFFFFu);
  return name + extension;
}

// The lines of a save that changed the file from `before` to `after`.
inline std::vector<std::string> SavedLines(const Bytes& before, const Bytes& after,
                                           const std::string& kept,
                                           const std::vector<std::string>& notes = {}) {
  const std::vector<std::string> changes = DiffLines(before, after);
  std::vector<std::string> lines = {"YAKO.CFG saved: " + std::to_string(changes.size()) +
                                    (changes.size() == 1 ? " setting changed, " : " settings changed, ") + kept};
  for (size_t i = 0; i < changes.size() && i < 20; ++i) lines.push_back(changes[i]);
  if (changes.size() > 20) lines.push_back("and " + std::to_string(changes.size() - 20) + " more");
  lines.insert(lines.end(), notes.begin(), notes.end());
  return lines;
}

// Owner, group and mode of a file (through a link).
struct Owner {
  uid_t uid;
  gid_t gid;
  mode_t mode;
  bool operator==(const Owner&) const = default;
};
inline Owner OwnerOf(const fs::path& p) {
  struct stat st{};
  stat(p.c_str(), &st);
  return {st.st_uid, st.st_gid, static_cast<mode_t>(st.st_mode & 07777)};
}

inline long long MtimeOf(const fs::path& p) {
  struct stat st{};
  stat(p.c_str(), &st);
  return static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
}

}  // namespace yako::test
