# Messages on the normal terminal, before and after the full screen, each
# waiting for one key in raw mode: an escape sequence is taken whole, so
# nothing of it is left for the shell after the editor.
source "$(dirname "$0")/lib.bash"

# No CONFIG.SL2: the message, a wait for a key (F1 here), exit code 0; what
# the shell reads afterwards is only what was typed after the editor ended.
mkdir "$WORK/empty"
# The shell reads byte by byte up to the z typed after the end, however
# long it takes to come.
start 80 25 env -u SLBBS sh -c 'cd "$0" && "$1" -D.; echo "exit=$?"
  stty -icanon -echo min 1 time 0; left=
  while c=$(dd bs=1 count=1 2>/dev/null | od -An -c | tr -d " \n"); [ "$c" != z ]; do left="$left$c"; done
  echo "left:${left}z:"; sleep 60' \
  "$WORK/empty" "$BUILD/yakocfg"
wait_for "[Press ENTER]"
screen | grep -qF "Error: cannot find CONFIG.SL2 file!" || fail "message missing"
wait_for_key
screen | grep -qF "exit=" && fail "did not wait for a key"
keys F1
wait_for "exit=0"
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
two_messages() { [ "$(screen | grep -c "Filespec = ")" = 2 ]; }
wait_until "$HANG" "no second message" two_messages
wait_for_key
[ "$(pane '#{alternate_on} #{mouse_any_flag}')" = "0 0" ] || fail "second message not on the normal terminal"
screen | grep -qF "Parlorama Configuration Menu" && fail "menu still shown with the message"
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
  wait_for_key
  keys_raw || fail "-U: keys not raw in the wait"
  kill -"${sig%:*}" "$(pane_child)"
  wait_for "exit=${sig#*:}"
  modes_back "-U, SIG${sig%:*} in the wait" icanon echo isig icrnl
  screen | grep -qF "Y.A.K.O. configuration updated" && fail "-U, SIG${sig%:*}: update reported"
done
echo "ok: messages"
