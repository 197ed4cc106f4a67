# F10 on the main menu in a real terminal: without changes it leaves at
# once; with changes it asks in a box, N goes back to the menu, Y leaves;
# either way YAKO.CFG keeps its bytes and its time and no backup is made, and
# the report says so. Esc after a change still saves, keeps the old file as
# YAKO.BK1 and reports the change.
source "$(dirname "$0")/lib.bash"

make_board
DATA="$BOARD/DATA"
(cd "$BOARD" && "$BUILD/yakocfg" -D. -U >/dev/null)
rm -f "$DATA"/YAKO.BK*
cp "$CFG" "$WORK/before.cfg"
OLD=946684800  # 1 January 2000
touch -d "@$OLD" "$CFG"

QUESTION="Leave without saving your changes? (Y/N)"
# The editor on the board, on its main menu.
open_menu() {
  run_editor
  wait_for "Press ESC or Right Button to Exit"
}
untouched() {
  cmp -s "$WORK/before.cfg" "$CFG" || fail "$1: YAKO.CFG changed"
  [ "$(stat -c %Y "$CFG")" = "$OLD" ] || fail "$1: YAKO.CFG written"
  ls "$DATA" | grep -q '^YAKO\.BK' && fail "$1: a backup was made"
  return 0
}
flip_switch() {
  keys b
  wait_for "Y.A.K.O. Global Preferences Setup"
  keys d Escape
  wait_for "Press ESC or Right Button to Exit"
}

# Nothing changed: F10 leaves at once.
open_menu
keys F10
wait_for "exit=1"
screen | grep -qF "$QUESTION" && fail "asked without changes"
screen | grep -qxF "YAKO.CFG not saved: left without saving" || fail "no report without changes"
untouched "F10 without changes"

# A change: F10 asks in a box, the change listed under the question; N goes
# back to the menu.
open_menu
flip_switch
keys F10
wait_line 13 "$QUESTION"
line_shows 14 "switches.room_icons: Yes -> No" || fail "the change is not listed under the question"
# The terminal's cursor waits on the blank after the question.
l=$(line 13)
pre=${l%%"(Y/N)"*}
col=${#pre}
[ "$(pane '#{cursor_y},#{cursor_x}')" = "12,$((col + 5))" ] ||
  fail "cursor at $(pane '#{cursor_y},#{cursor_x}') while asking, expected 12,$((col + 5))"
keys n
box_closed() { ! line_shows 13 "$QUESTION"; }
wait_until "$HANG" "N did not close the box" box_closed
[ "$(line 24)" = "                        Press ESC or Right Button to Exit" ] || fail "N left the menu"
# Y leaves without saving.
keys F10
wait_line 13 "$QUESTION"
keys y
wait_for "exit=1"
screen | grep -qxF "YAKO.CFG not saved: left without saving" || fail "no report after Y"
untouched "F10 and Y"

# Thirty changes: the box shows nine at a time, PgDn scrolls to the end
# (and no further), the bottom of the frame says which are shown; Y leaves.
open_menu
keys c
wait_for "Default Settings"
keys f g i j k l F5 a F6 a F6 a F6 Escape  # six flags, then the Default Settings into rooms A to C
wait_for "Press ESC or Right Button to Exit"
keys b
wait_for "Y.A.K.O. Global Preferences Setup"
keys d e g Escape
wait_for "Press ESC or Right Button to Exit"
keys F10
wait_line 13 "$QUESTION"
line_shows 23 " 1-9 of 30 " || fail "the box's bottom: '$(line 23)'"
keys PageDown PageDown PageDown PageDown
wait_line 23 " 22-30 of 30 "
line_shows 14 "public.room_b.allow_whisper: Yes -> No" || fail "first line at the end: '$(line 14)'"
line_shows 22 "public.room_c.allow_invite: Yes -> No" || fail "last line at the end: '$(line 22)'"
keys y
wait_for "exit=1"
untouched "thirty changes, scrolled, and Y"

# Esc after the change saves it.
open_menu
flip_switch
keys Escape
wait_for "exit=1"
screen | grep -qxF "YAKO.CFG saved: 1 setting changed, previous version kept as YAKO.BK1" ||
  fail "no report of the save: $(screen | grep YAKO)"
cmp -s "$WORK/before.cfg" "$DATA/YAKO.BK1" || fail "YAKO.BK1 is not the file before"
[ "$(cmp -l "$WORK/before.cfg" "$CFG" | wc -l)" = 1 ] || fail "Esc did not save the one change"
echo "ok: F10 without and with changes, N and Y; Esc saving"
