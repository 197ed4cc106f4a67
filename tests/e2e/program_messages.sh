# Messages on the normal terminal, before and after the full screen, each
# waiting for one key in raw mode: an escape sequence is taken whole, so
# nothing of it is left for the shell after the editor.
source "$(dirname "$0")/lib.bash"

# No CONFIG.SL2: the message, a wait for a key (F1 here), exit code 0; what
# the shell reads afterwards is only what was typed after the editor ended.
mkdir "$WORK/empty"
start 80 25 env -u SLBBS sh -c 'cd "$0" && "$1" -D.; echo "exit=$?"
  stty -icanon -echo min 0 time 10; echo "left:$(od -An -c | tr -d " \n"):"; sleep 60' \
  "$WORK/empty" "$BUILD/yakocfg"
wait_for "[Press ENTER]"
screen | grep -qF "Error: cannot find CONFIG.SL2 file!" || fail "message missing"
sleep 0.3
screen | grep -qF "exit=" && fail "did not wait for a key"
keys F1
wait_for "exit=0"
sleep 0.2
keys z
wait_for "left:"
screen | grep -qF "left:z:" || fail "bytes of the key left behind: $(screen | grep left:)"

# YAKO.CFG that cannot be opened (a directory in its place): reported before
# the menu, which then runs on the full screen; reported again when the menu
# is left, on the normal terminal, where it stays after the end.
make_board
mkdir "$CFG"
run_editor
wait_for "Filespec = "
[ "$(pane '#{alternate_on}')" = 0 ] || fail "first message not on the normal terminal"
keys Enter
wait_for "Y.A.K.O. Parlorama Configuration Menu"
[ "$(pane '#{alternate_on} #{mouse_any_flag}')" = "1 1" ] || fail "menu not on the full screen"
keys Escape
wait_for "Filespec = "
[ "$(pane '#{alternate_on} #{mouse_any_flag}')" = "0 0" ] || fail "second message not on the normal terminal"
screen | grep -qF "Parlorama Configuration Menu" && fail "menu still shown with the message"
sleep 0.3
screen | grep -qF "exit=" && fail "did not wait for a key after the second message"
keys Escape
wait_for "exit=1"
[ "$(screen | grep -c "Filespec = ")" = 2 ] || fail "both messages should stay readable"

# -U on a terminal waits for a key after each report, its keys raw. Termination
# or a hang-up during that wait ends it like a key (the rest of the run goes
# on without waiting); another signal ends the program. Either way the line
# modes are given back.
for sig in TERM:2 HUP:2 USR1:138; do
  run_in "$BOARD" 80 25 "$BUILD/yakocfg" -D. -U
  wait_for "Filespec = "
  keys_raw || fail "-U: keys not raw in the wait"
  kill -"${sig%:*}" "$(pane_child)"
  wait_for "exit=${sig#*:}" 5
  modes_back "-U, SIG${sig%:*} in the wait" icanon echo isig icrnl
  screen | grep -qF "Y.A.K.O. configuration updated" && fail "-U, SIG${sig%:*}: update reported"
done
echo "ok: messages"
