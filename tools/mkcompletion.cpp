// mkcompletion FILE: writes the bash completion of yakocfg from the program's
// own tables: the long options (what each takes) and the settings (their
// keys and sections), so that the completion never falls behind either.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "app/cmdline.h"
#include "store/settings.h"

namespace {

// Every key, and every dotted beginning of one (a section --get and --keys take).
std::string KeysAndSections() {
  std::set<std::string> all;
  for (const yako::Setting& s : yako::Settings()) {
    const std::string key(s.key);
    all.insert(key);
    for (size_t dot = key.find('.'); dot != std::string::npos; dot = key.find('.', dot + 1))
      all.insert(key.substr(0, dot));
  }
  std::string words;
  for (const std::string& w : all) words.append(words.empty() ? "" : " ").append(w);
  return words;
}

// The values of each setting that takes words, as a case branch per list of
// words: "KEY|KEY) values=$'No\nYes' ;;" (a colour's sixteen names, yes/no).
std::string ValueBranches() {
  std::map<const yako::WordList*, std::string> keys;
  for (const yako::Setting& s : yako::Settings())
    if (s.words) keys[s.words].append(keys[s.words].empty() ? "" : "|").append(s.key);
  std::string branches;
  for (const auto& [words, pattern] : keys) {
    std::string list;
    for (int k = 0; k < words->count; ++k) {
      list += k ? "\\n" : "";
      // In $'...' and then through compgen's own quote removal: \\\' is a quote.
      for (const char* c = words->word[k]; *c; ++c)
        list += *c == '\'' ? std::string("\\\\\\'") : *c == '\\' ? std::string("\\\\\\\\") : std::string(1, *c);
    }
    branches.append("      ").append(pattern).append(") values=$'").append(list).append("' ;;\n");
  }
  return branches;
}

std::string SettingKeys() {
  std::string words;
  for (const yako::Setting& s : yako::Settings())
    if (s.kind != yako::Kind::kUnused) words.append(words.empty() ? "" : " ").append(s.key);
  return words;
}

// The options `chosen` picks, as a case pattern ("--get|--keys"). Each
// branch of the script stands for options the table has: a choice that
// picks none is a fault of this program, and no script is made.
template <typename Choice>
std::string OptionsWhere(Choice chosen) {
  std::string pattern;
  for (const yako::OptionInfo& o : yako::LongOptions())
    if (chosen(o)) pattern.append(pattern.empty() ? "--" : "|--").append(o.name);
  if (pattern.empty()) {
    std::fprintf(stderr, "mkcompletion: a branch of the completion matches no long option\n");
    std::exit(1);
  }
  return pattern;
}

std::string OptionsCompleting(yako::Completes what) {
  return OptionsWhere([what](const yako::OptionInfo& o) { return o.completes == what; });
}

std::string Script() {
  std::string options;
  for (const yako::OptionInfo& o : yako::LongOptions()) options.append(options.empty() ? "--" : " --").append(o.name);
  std::ostringstream s;
  s <<
      "# bash completion of yakocfg: the long options, keys after --get, --set, --reset and --keys,\n"
      "# a setting's values after KEY=, files, backups kept and the numbers of the backups there are.\n"
      "# Made by the build from yakocfg's tables of options and settings.\n"
      "_yakocfg_files() {\n"
      "  if declare -F _filedir >/dev/null; then _filedir; else COMPREPLY=($(compgen -f -- \"$1\")); fi\n"
      "}\n"
      "# The values of a setting that takes words, after KEY=: those the word so far begins.\n"
      "_yakocfg_values() {\n"
      "  local key=${1%%=*} given=${1#*=} values= IFS=$'\\n'\n"
      "  case ${key,,} in\n" << ValueBranches() <<
      "  esac\n"
      "  COMPREPLY=($(compgen -W \"$values\" -- \"$given\"))\n"
      "  # Without \"=\" among the word breaks the whole word is replaced, key and all.\n"
      "  [[ $COMP_WORDBREAKS == *=* ]] || COMPREPLY=(\"${COMPREPLY[@]/#/$key=}\")\n"
      "  local n q\n"
      "  for n in \"${!COMPREPLY[@]}\"; do printf -v q %q \"${COMPREPLY[n]}\"; COMPREPLY[n]=$q; done\n"
      "}\n"
      "# The numbers of the backups there are, as --list-backups lists them (--cfg and -D as given).\n"
      "_yakocfg_backups() {\n"
      "  local args=() i\n"
      "  for ((i = 1; i < COMP_CWORD; i++)); do\n"
      "    case ${COMP_WORDS[i]} in\n"
      "      --cfg) args+=(--cfg \"${COMP_WORDS[i+1]}\") ;;\n"
      "      -D*|-d*) args+=(\"${COMP_WORDS[i]}\") ;;\n"
      "    esac\n"
      "  done\n"
      "  # A backup by its number, another kept version by its name.\n"
      "  local numbers=$(yakocfg --list-backups \"${args[@]}\" 2>/dev/null |\n"
      "    sed -n -e 's/^[^ ]*[.]BK\\([1-9]\\) .*/\\1/p' -e 's/^\\([^ ]*\\) .*  (.*)$/\\1/p')\n"
      "  COMPREPLY=($(compgen -W \"${numbers:-1 2 3 4 5 6 7 8 9}\" -- \"$1\"))\n"
      "}\n"
      "_yakocfg() {\n"
      "  local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD-1]} mode= i\n"
      "  # The word as typed, whether or not \"=\" splits it into words of its own.\n"
      "  local word=$cur\n"
      "  if [[ $cur == = ]]; then word=$prev=\n"
      "  elif [[ $prev == = ]] && ((COMP_CWORD > 1)); then word=${COMP_WORDS[COMP_CWORD-2]}=$cur\n"
      "  fi\n"
      "  local options='" << options << "'\n"
      "  local keys='" << KeysAndSections() << "'\n"
      "  local settings='" << SettingKeys() << "'\n"
      "  COMPREPLY=()\n"
      "  case $word in\n"
      "    --backups=*)\n"
      "      COMPREPLY=($(compgen -W '0 1 2 3 4 5 6 7 8 9' -- \"${word#*=}\"))\n"
      "      [[ $COMP_WORDBREAKS == *=* ]] || COMPREPLY=(\"${COMPREPLY[@]/#/--backups=}\")\n"
      "      return ;;\n"
      "    --*=*) return ;;\n"
      "  esac\n"
      "  if [[ $cur == -* ]]; then COMPREPLY=($(compgen -W \"$options\" -- \"$cur\")); return; fi\n"
      // The word completes as the values of the option it follows: the mode,
      // past the options beside it (those taking nothing, and those whose one
      // value is already given), which may stand between a mode and its values.
      "  for ((i = COMP_CWORD - 1; i > 0; i--)); do\n"
      "    case ${COMP_WORDS[i]} in\n"
      "      " << OptionsWhere([](const yako::OptionInfo& o) { return o.value.empty(); }) << ") continue ;;\n"
      "      " << OptionsWhere([](const yako::OptionInfo& o) { return o.beside_mode; }) << ")\n"
      "        ((i == COMP_CWORD - 1)) && { mode=${COMP_WORDS[i]}; break; } ;;\n"
      "      --*) mode=${COMP_WORDS[i]}; break ;;\n"
      "    esac\n"
      "  done\n"
      "  case $mode in\n"
      "    " << OptionsCompleting(yako::Completes::kFiles) << ") _yakocfg_files \"$cur\" ;;\n"
      "    " << OptionsCompleting(yako::Completes::kKeys) << ") COMPREPLY=($(compgen -W \"$keys\" -- \"$cur\")) ;;\n"
      "    " << OptionsCompleting(yako::Completes::kAssignments) << ")\n"
      "      if [[ $word == *=* ]]; then _yakocfg_values \"$word\"; return 0; fi\n"
      "      COMPREPLY=($(compgen -S = -W \"$settings\" -- \"$cur\"))\n"
      "      compopt -o nospace 2>/dev/null ;;\n"
      "    " << OptionsCompleting(yako::Completes::kBackupsKept) << ")\n"
      "      [[ $prev == \"$mode\" ]] && COMPREPLY=($(compgen -W '0 1 2 3 4 5 6 7 8 9' -- \"$cur\")) ;;\n"
      "    " << OptionsCompleting(yako::Completes::kBackupNumber) << ")\n"
      "      [[ $prev == \"$mode\" ]] && _yakocfg_backups \"$cur\" ;;\n"
      "  esac\n"
      "  return 0\n"
      "}\n"
      "complete -F _yakocfg yakocfg\n";
  return s.str();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: mkcompletion FILE\n");
    return 2;
  }
  std::ofstream out(argv[1], std::ios::binary);
  out << Script();
  return out.good() ? 0 : 1;
}
