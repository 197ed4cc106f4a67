# The terminal's cursor follows the focus, so that screen readers and braille
# displays follow it: it stands on the highlighted item of the main menu, on
# the highlighted value of every editing screen and the room colours, at the
# editing position of a text field, and after the help pop-up's closing
# prompt; it is checked after every move. The same walk again with --mono:
# no colours, and the cursor's line is the one line in reverse video.
source "$(dirname "$0")/lib.bash"

BOARD="$WORK/board"

# A fresh demo board brought to the full file layout, the editor on it.
open_editor() {
  rm -rf "$BOARD"
  "$BUILD/tools/mkdemo" "$BOARD" >/dev/null || fail "mkdemo failed"
  (cd "$BOARD" && "$BUILD/yakocfg" -D. -U >/dev/null)
  run_editor -- "$@"
  wait_for "Y.A.K.O. Parlorama Configuration Menu"
  [ "$(pane '#{cursor_flag}')" = 1 ] || fail "the cursor is hidden"
}

# The cursor's line (1-based) and that line with a bar where the cursor stands.
cursor_line() { echo $(($(pane '#{cursor_y}') + 1)); }
marked_line() {
  local x y text
  x=$(pane '#{cursor_x}')
  y=$(pane '#{cursor_y}')
  text=$(tm capture-pane -p -N -t =t: | sed -n "$((y + 1))p")
  printf '%s|%s' "${text:0:x}" "${text:x}"
}

# The screen lines 1 to 23 that show anything in reverse video.
reversed_lines() {
  screen_colours | sed -n 1,23p | grep -nE $'\033\\[([0-9;]*;)?7(;[0-9;]*)?m' | cut -d: -f1 | tr '\n' ' '
}

# press KEY: a tmux key name, "text:CHARS" typed, or "click:COL,LINE" with
# the left button (1-based cell).
press() {
  case $1 in
    text:*) tm send-keys -t =t: -l "${1#text:}" ;;
    click:*) local at=${1#click:}; click "${at%,*}" "${at#*,}" ;;
    *) tm send-keys -t =t: "$1" ;;
  esac
}

MONO=0
# step KEY LINE MARKED: after KEY the cursor stands on LINE, and the line with
# a bar at the cursor holds MARKED. With --mono, reverse video marks the
# cursor's line alone (none at all under the help pop-up, whose prompt ends
# in "continue..."). LINE "prompt" stands for the line of the help's prompt,
# wherever the entry's length puts it.
prompt_line() { screen | grep -nF "Press any key to continue..." | head -1 | cut -d: -f1; }
# cursor_at LINE MARKED: as step wants it now ($at: the line, $got: what is).
cursor_at() {
  at=$1
  [ "$at" = prompt ] && at=$(prompt_line)
  got="$(cursor_line) $(marked_line)"
  [[ "$got" == "$at "*"$2"* ]]
}
step() {
  press "$1"
  local end=$((SECONDS + HANG))
  until cursor_at "$2" "$3"; do
    [ "$SECONDS" -lt "$end" ] || fail "after $1: cursor on line $at at '$3' expected; got line $got"
    sleep 0.02
  done
  [ "$MONO" = 1 ] || return 0
  drawn
  local want="$at "
  [[ "$3" == *"continue...|"* ]] && want=""
  [ "$(reversed_lines)" = "$want" ] || fail "after $1 (--mono): reverse video on lines '$(reversed_lines)', expected '$want'"
}

walk() {
  # The main menu, and its help.
  step Down 7 "| B.  Global Pref. Switches"
  step Down 8 "| C.  Public/Private Prefs"
  step Up 7 "| B.  Global Pref. Switches"
  step F1 prompt "Press any key to continue...|"
  step Escape 7 "| B.  Global Pref. Switches"

  # A: the file paths, each edited in place: the cursor at the editing position.
  step a 3 "File Path ...... |.\\"
  step Right 3 "...... .|\\"
  step End 3 "...... .\\|"
  step Home 3 "...... |.\\"
  step text:x 3 "...... X|.\\"
  step Down 4 "File Path .... |.\\"
  step F1 prompt "Press any key to continue...|"
  step Escape 4 "File Path .... |.\\"
  step Up 3 "...... |X.\\"
  step click:50,7 7 "Chat File Path ........ |.\\"
  step Escape 7 "| B.  Global Pref. Switches"

  # B: the global switches, by keys and a click.
  step Enter 3 "Use YAKO Lite? ...................| No"
  step Down 4 "room letter .....| n/a"
  step Up 3 "Use YAKO Lite? ...................| No"
  step Right 3 "Use YAKO Lite? ...................| Yes"
  step Down 4 "room letter .....| B"
  step d 6 "room icons? ..........|"
  step click:20,12 12 "Sysop Available Method ...........| Scroll Lock Key set"
  step Up 11 "non-availability? ..| No"
  step F1 prompt "continue...|"
  step Escape 11 "non-availability? ..| No"
  step Escape 7 "| B.  Global Pref. Switches"

  # C: public/private rooms, its file-name field, and the room colours.
  step Down 8 "| C.  Public/Private Prefs"
  step Enter 3 "Preferences for ................| Default Settings"
  step Down 4 "Use default settings? ..........| n/a"
  step Down 5 "Enable Action Words? ...........| Yes"
  step Down 6 "Action Word filename ........... |YAKOACT.SYS"
  step End 6 "Action Word filename ........... YAKOACT.SYS|"
  step Down 7 "Show Action Word comments? .....| Yes"
  step m 3 "text color ...........| Lt Green"
  step Down 4 "Action Word color ..............| Lt Cyan"
  step Right 4 "Action Word color ..............| Lt Red"
  step Up 3 "text color ...........| Lt Green"
  step click:10,6 6 "Message color 2 ................|"
  step F1 prompt "continue...|"
  step Escape 6 "Message color 2 ................|"
  step Escape 15 "M. | Room Colors [...]"
  step Up 14 "Allow invitations to others? ...| Yes"
  step Escape 8 "| C.  Public/Private Prefs"

  # D: club rooms.
  step Down 9 "| D.  Club YAKO Preferences"
  step Enter 3 "Preferences for ...............| Default Settings"
  step Down 4 "Room Type .....................| n/a"
  step Down 5 "Use default settings? .........| n/a"
  step Down 6 "Allow express exit? ...........| Yes"
  step Up 5 "Use default settings? .........| n/a"
  step Escape 9 "| D.  Club YAKO Preferences"

  # E: security, its level and letter fields.
  step Down 10 "| E.  Security Attributes"
  step Enter 3 "Attributes for: .................| Default Settings"
  step Down 4 "Use Default Settings? ...........| n/a"
  step Down 5 "Access Level ............ |  0"
  step Right 5 "Access Level ............  | 0"
  step Down 6 "Access Level ............ |255"
  step Down 7 "Security Attrib ......... |"
  step text:ab 7 "Security Attrib ......... AB|"
  step Up 6 "Access Level ............ |255"
  step F1 prompt "continue...|"
  step Escape 6 "Access Level ............ |255"
  step Escape 10 "| E.  Security Attributes"
}

open_editor
step Up 10 "| E.  Security Attributes"
step Down 6 "| A.  File Pathnames Setup"
walk
keys Escape
wait_for "exit=1"

MONO=1
open_editor --mono
step Down 7 "| B.  Global Pref. Switches"
step Up 6 "| A.  File Pathnames Setup"
walk
keys Escape
wait_for "exit=1"
echo "ok: the cursor follows the focus"
