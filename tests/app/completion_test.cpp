// The bash completion the build makes, driven through bash's own complete
// machinery with bash-completion loaded, as an interactive shell would.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "tests/store/storefix.h"

namespace yako::test {
namespace {

namespace fs = std::filesystem;

// How bash splits the line into COMP_WORDS: at blanks only, or, as bash
// does with "=" among COMP_WORDBREAKS, with each "=" a word of its own.
enum class Split { kBlanks, kEquals };

// What completing the last word of `line` offers, one word a line, sorted.
std::vector<std::string> Completed(const std::string& line, const fs::path& cwd, Split split = Split::kBlanks) {
  const fs::path out = cwd / "completed";
  const std::string split_line = split == Split::kEquals ? "${COMP_LINE//=/ = }" : "$COMP_LINE";
  const std::string script =
      "PATH=" YAKO_BUILD_DIR ":$PATH; "
      "source /usr/share/bash-completion/bash_completion; source " YAKO_BUILD_DIR "/yakocfg.bash-completion; "
      "COMP_LINE='" + line + "'; COMP_POINT=${#COMP_LINE}; read -ra COMP_WORDS <<< \"" + split_line + "\"; "
      "[[ $COMP_LINE == *' ' ]] && COMP_WORDS+=(''); COMP_CWORD=$((${#COMP_WORDS[@]} - 1)); "
      "spec=$(complete -p yakocfg) && fn=${spec#*-F } && fn=${fn%% *} && "
      "\"$fn\" yakocfg \"${COMP_WORDS[COMP_CWORD]}\" \"${COMP_WORDS[COMP_CWORD-1]}\" && "
      "printf '%s\\n' \"${COMPREPLY[@]}\" | sort";
  std::string escaped;
  for (char c : script) escaped += c == '\'' ? std::string("'\\''") : std::string(1, c);
  const int status = std::system(("cd '" + cwd.string() + "' && bash -c '" + escaped + "' >'" + out.string() + "' 2>&1").c_str());
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << ReadText(out);
  std::vector<std::string> words;
  std::istringstream in(ReadText(out));
  for (std::string w; std::getline(in, w);)
    if (!w.empty()) words.push_back(w);
  return words;
}

TEST(Completion, OffersTheOptionsKeysAndFilesOfTheTables) {
  if (!fs::exists("/usr/share/bash-completion/bash_completion")) GTEST_SKIP() << "no bash-completion";
  TempDir dir;
  WriteBytes(dir / "board.txt", Bytes{'x'});
  using Words = std::vector<std::string>;
  EXPECT_EQ(Completed("yakocfg --ex", dir.path), (Words{"--export"}));
  EXPECT_EQ(Completed("yakocfg --d", dir.path), (Words{"--diff", "--dry-run"}));
  EXPECT_EQ(Completed("yakocfg --get switches.de", dir.path), (Words{"switches.debug"}));
  EXPECT_EQ(Completed("yakocfg --get switches.debug board.", dir.path), (Words{"board.total_nodes"}));
  EXPECT_EQ(Completed("yakocfg --keys public.room_c.allow_w", dir.path), (Words{"public.room_c.allow_whisper"}));
  EXPECT_EQ(Completed("yakocfg --set colors.room_c.wh", dir.path), (Words{"colors.room_c.whisper="}));
  EXPECT_EQ(Completed("yakocfg --import boa", dir.path), (Words{"board.txt"}));
  EXPECT_EQ(Completed("yakocfg --restore ", dir.path), (Words{"1", "2", "3", "4", "5", "6", "7", "8", "9"}));
  EXPECT_EQ(Completed("yakocfg --backups ", dir.path).size(), 10u);
  // The options beside a mode may stand between it and its values.
  EXPECT_EQ(Completed("yakocfg --diff --json boa", dir.path), (Words{"board.txt"}));
  EXPECT_EQ(Completed("yakocfg --get --cfg X.CFG --json switches.de", dir.path), (Words{"switches.debug"}));
  EXPECT_EQ(Completed("yakocfg --set --dry-run switches.de", dir.path), (Words{"switches.debug="}));
  EXPECT_EQ(Completed("yakocfg --get a.b --cfg boa", dir.path), (Words{"board.txt"}));
  EXPECT_EQ(Completed("yakocfg --cfg boa", dir.path), (Words{"board.txt"}));
  EXPECT_EQ(Completed("yakocfg --reset colors.room_a.bo", dir.path), (Words{"colors.room_a.border"}));
}

// After KEY= a setting's values, after --backups= the numbers kept, after
// --restore the numbers of the backups there are; as bash splits the line
// at "=" and as it would without.
TEST(Completion, OffersValuesAfterTheirKeyAndTheBackupsThereAre) {
  if (!fs::exists("/usr/share/bash-completion/bash_completion")) GTEST_SKIP() << "no bash-completion";
  TempDir dir;
  using Words = std::vector<std::string>;
  for (Split split : {Split::kBlanks, Split::kEquals}) {
    SCOPED_TRACE(split == Split::kEquals ? "split at =" : "split at blanks");
    EXPECT_EQ(Completed("yakocfg --set switches.debug=", dir.path, split), (Words{"No", "Yes"}));
    EXPECT_EQ(Completed("yakocfg --set --dry-run switches.debug=Y", dir.path, split), (Words{"Yes"}));
    EXPECT_EQ(Completed("yakocfg --set colors.room_a.border=Lt", dir.path, split),
              (Words{"Lt\\ Blue", "Lt\\ Cyan", "Lt\\ Gray", "Lt\\ Green", "Lt\\ Magenta", "Lt\\ Red"}));
    EXPECT_EQ(Completed("yakocfg --set switches.sysop_available=SL", dir.path, split), (Words{"SL\\'s\\ ALT-A\\ flag\\ set"}));
    EXPECT_EQ(Completed("yakocfg --set paths.chat=", dir.path, split), (Words{}));  // a path takes no word
    EXPECT_EQ(Completed("yakocfg --set switches.debug=Yes --backups=", dir.path, split).size(), 10u);
  }
  WriteBytes(dir / "X.CFG", Bytes(4096, 0));
  WriteBytes(dir / "X.BK1", Bytes(4096, 0));
  WriteBytes(dir / "X.BK3", Bytes(4096, 1));
  WriteBytes(dir / "YAKO.BK2", Bytes(4096, 1));  // another file's
  EXPECT_EQ(Completed("yakocfg --cfg X.CFG --restore ", dir.path), (Words{"1", "3"}));
}

}  // namespace
}  // namespace yako::test
