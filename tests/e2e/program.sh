# The editor itself in a real terminal on a demo board: the first frame, the
# main menu by keys and mouse reports, the ways out (Esc, a click on line 24,
# a hang-up, the terminal closed) each writing YAKO.CFG and ending with exit
# code 1, a terminal too small, and no terminal at all.
source "$(dirname "$0")/lib.bash"

make_board
OLD=946684800  # 1 January 2000

# The highlight bar stands on this line (a coloured background under the item).
bar_on() { screen_colours | sed -n "$1p" | grep -q $'\033\\[\\(4[1-7]\\|10[0-7]\\)m'; }
wait_bar() { wait_until "$HANG" "$2" bar_on "$1"; }
# The editor on the board with a YAKO.CFG of zeros each time, so the image
# holds the read's fix-ups the file lacks and every way out must save. (A
# file the start-up makes holds them already.)
fresh_editor() {
  head -c 4096 /dev/zero >"$CFG"
  run_editor "$@"
}
# The file as left by the read at start, marked old, so the final write shows.
mark_old() { touch -d "@$OLD" "$CFG" || fail "YAKO.CFG not made at start"; }
written() {
  [ "$(stat -c %Y "$CFG")" -gt "$OLD" ] || fail "$1: YAKO.CFG not written"
  [ "$(stat -c %s "$CFG")" = 4096 ] || fail "$1: YAKO.CFG is not 4096 bytes"
}
menu_shown() {
  wait_for "Y.A.K.O. Parlorama Configuration Menu"
  [ "$(line 1)" = "                     Y.A.K.O. Parlorama Configuration Menu" ] || fail "title: '$(line 1)'"
  [ "$(line 2)" = "                            Version 2.1a, May 1995" ] || fail "version: '$(line 2)'"
  [ "$(line 6)" = "                          A.  File Pathnames Setup" ] || fail "item A: '$(line 6)'"
  [ "$(line 10)" = "                          E.  Security Attributes" ] || fail "item E: '$(line 10)'"
  [ "$(line 24)" = "                        Press ESC or Right Button to Exit" ] || fail "line 24: '$(line 24)'"
  [ -z "$(line 25)" ] || fail "line 25 written: '$(line 25)'"
}

# First frame, then the highlight by Down and Up, a letter and a click
# opening screens, Esc leaving.
t0=$(date +%s%N)
fresh_editor
menu_shown
first_ms=$((($(date +%s%N) - t0) / 1000000))
bar_on 6 || fail "no bar on item A"
bar_on 7 && fail "bar on item B at start"
keys Down
wait_bar 7 "Down did not move the bar to B"
bar_on 6 && fail "Down left the bar on A"
keys Up
wait_bar 6 "Up did not bring the bar back to A"
# A letter opens its item; back in the menu the bar has stayed.
keys b
wait_for "Y.A.K.O. Global Preferences Setup"
keys Escape
wait_for "Press ESC or Right Button to Exit"
bar_on 6 || fail "the bar moved after a letter"
# A click on item C selects and opens it; a right click (Esc) leaves a
# screen; back in the menu the bar is on C.
sgr_press 30 7 0
sgr_release 30 7 0
wait_for "Y.A.K.O. Public/Private Room Configuration"
x10_press 30 12 2
x10_release 30 12
wait_for "Press ESC or Right Button to Exit"
bar_on 8 || fail "the clicked item C is not highlighted after its screen"
bar_on 6 && fail "the bar stayed on A after the click on C"
mark_old
keys Escape
wait_for "exit=1"
written "Esc"
[ "$(pane '#{alternate_on} #{mouse_any_flag}')" = "0 0" ] || fail "terminal not given back"

# A left click on line 24 leaves (in both report forms).
for form in sgr x10; do
  fresh_editor
  menu_shown
  mark_old
  if [ $form = sgr ]; then
    sgr_press 40 23 0
    sgr_release 40 23 0
  else
    x10_press 40 23 0
    x10_release 40 23
  fi
  wait_for "exit=1"
  written "click on line 24 ($form)"
done

# Hang-up and termination signals: the operator has gone; the menu leaves by
# its Esc and the image is saved.
for sig in HUP TERM; do
  fresh_editor
  menu_shown
  mark_old
  kill -"$sig" "$(pane_child)"
  wait_for "exit=1"
  written "SIG$sig"
done

# The terminal closed: the editor runs straight in the pane, which is killed.
head -c 4096 /dev/zero >"$CFG"
start 80 25 sh -c 'cd "$0" && exec "$1" -D.' "$BOARD" "$BUILD/yakocfg"
menu_shown
mark_old
close_pane "the editor still runs after its terminal closed"
written "terminal closed"

# A terminal of 70 x 20: the notice; made larger, the menu; Esc typed while
# the notice is up is not for the menu it hides: nothing; a hang-up under
# the notice still leaves and saves.
fresh_editor 70 20
wait_for "This terminal has 70 x 20."
tm resize-window -t =t: -x 80 -y 25
menu_shown
tm resize-window -t =t: -x 70 -y 20
wait_for "This terminal has 70 x 20."
mark_old
keys Escape
input_read
tm resize-window -t t -x 80 -y 25
menu_shown
shows "exit=" && fail "Esc under the notice left the editor"
tm resize-window -t t -x 70 -y 20
wait_for "This terminal has 70 x 20."
kill -HUP "$(pane_child)"
wait_for "exit=1"
written "a hang-up under the notice"

# The Linux console: its F1 (ESC [ [ A) opens the help, any key closes it.
fresh_editor TERM=linux
menu_shown
bytes '\033[[A'
wait_for "Press any key to continue"
bytes '\033[B'
wait_for "Press ESC or Right Button to Exit"
screen | grep -qF "Press any key to continue" && fail "TERM=linux: help still shown"
bytes '\033[B'
wait_bar 7 "TERM=linux: Down did not move the bar"
keys Escape
wait_for "exit=1"
# The console has no screen of its own for full-screen programs: the lines
# the editor cleared when it left stay cleared there, no menu left behind;
# the report of the save follows on the cleared lines.
screen | sed -n '1,23p' | grep -qF -e "Parlorama" -e "Pathnames" -e "Press ESC" &&
  fail "TERM=linux: the menu stayed on the terminal after the end"
screen | grep -q "^YAKO.CFG saved: " || fail "TERM=linux: no report after the end"

# No terminal, no -U: a clear message, exit code not 0 or 1, no file touched.
rm -f "$CFG"
(cd "$BOARD" && "$BUILD/yakocfg" -D. </dev/null >"$WORK/out" 2>"$WORK/err")
rc=$?
[ "$rc" -ne 0 ] && [ "$rc" -ne 1 ] || fail "no terminal: exit code $rc"
grep -q "terminal" "$WORK/err" || fail "no terminal: no message: $(cat "$WORK/err")"
[ -e "$CFG" ] && fail "no terminal: YAKO.CFG made"
# A terminal nothing can draw a screen on (TERM=dumb) is no terminal either.
rm -f "$CFG"
run_editor TERM=dumb
wait_for "exit=2"
[ -e "$CFG" ] && fail "TERM=dumb: YAKO.CFG made"
# With -U no terminal is needed.
(cd "$BOARD" && "$BUILD/yakocfg" -D. -U </dev/null >"$WORK/out" 2>&1)
rc=$?
[ "$rc" = 1 ] || fail "-U without terminal: exit code $rc"
[ -e "$CFG" ] || fail "-U without terminal: YAKO.CFG not made"

echo "ok: program (first frame after $first_ms ms, as seen through tmux)"
