# A terminal of 80 x 24 is enough: every screen, the help pop-up, the search
# and the F10 box show there cell for cell (characters and colours) and with
# the cursor where lines 1 to 24 of an 80 x 25 terminal have them, after the
# same keys; line 25, which nothing draws on, is simply not there.
source "$(dirname "$0")/lib.bash"

upgraded_board

# shot NAME: lines 1 to 24 with their colours, and the cursor, as
# $WORK/ROWS.NAME, once the whole frame is drawn.
shot() {
  drawn
  { screen_colours | head -24; pane 'cursor #{cursor_x},#{cursor_y}'; } >"$WORK/$rows.$1"
}
menu() { wait_line 24 "Press ESC or Right Button to Exit"; }
# help NAME: F1, the pop-up's shot, a key to close it.
help() {
  keys F1
  wait_for "Press any key to continue..."
  shot "$1"
  keys Space
}

# walk ROWS: the same keys in a terminal of 80 x ROWS, a shot at each stop.
walk() {
  rows=$1
  cp "$WORK/before.cfg" "$CFG"
  run_editor 80 "$rows"
  menu
  shot menu
  help menu-help
  menu
  local item title
  for item in a b c d e; do
    case $item in
      a) title="File Pathnames Setup" ;;
      b) title="Global Preferences Setup" ;;
      c) title="Public/Private Room Configuration" ;;
      d) title="Club YAKO Room Configuration" ;;
      e) title="Security Attributes" ;;
    esac
    keys "$item"
    wait_line 1 "Y.A.K.O. $title"
    shot "$item"
    keys Down
    help "$item-help"
    wait_line 1 "Y.A.K.O. $title"
    [ "$item" = b ] && keys d  # a change for the F10 box
    keys Escape
    menu
  done
  keys /
  wait_line 3 "Find a setting:"
  typed "color"
  wait_for "found."
  shot search
  help search-help
  wait_line 3 "Find a setting:"
  keys Escape
  menu
  keys F10
  wait_for "Leave without saving your changes? (Y/N)"
  shot leave
  keys n
  menu
  keys Escape
  wait_for "exit=1"
}

walk 25
walk 24
shots=0
for tall in "$WORK"/25.*; do
  name=${tall#"$WORK"/25.}
  [ -f "$WORK/24.$name" ] || fail "no shot $name at 80 x 24"
  cmp -s "$tall" "$WORK/24.$name" || fail "$name differs at 80 x 24: $(diff "$tall" "$WORK/24.$name" | head -5)"
  shots=$((shots + 1))
done
[ "$shots" = 15 ] || fail "$shots shots, expected 15"
echo "ok: $shots screens, help pop-ups, the search and the F10 box alike at 80 x 24 and 80 x 25"
