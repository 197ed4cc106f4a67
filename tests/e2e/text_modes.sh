# The text modes on a real terminal: none of them opens a screen or waits for
# a key, not even after a failed write, whose report waits on a terminal in
# the editor and -U.
source "$(dirname "$0")/lib.bash"

make_board
# run ARGS...: yakocfg on the board in a pane (a terminal on standard input
# and output); prints its exit status once it has ended by itself.
run() {
  run_editor -- "$@"
  wait_for "exit="
  [ "$(pane '#{alternate_on}')" = 0 ] || fail "a full screen was opened by $*"
  screen | grep -o 'exit=[0-9]*'
}

[ "$(run --set switches.debug=Yes)" = "exit=0" ] || fail "--set did not end with 0"
screen | grep -qF "YAKO.CFG created with the default settings" || fail "--set did not say what it did"
[ "$(run --get switches.debug)" = "exit=0" ] && screen | grep -qx "Yes" || fail "--get did not print Yes"
[ "$(run --check --quiet)" = "exit=1" ] || fail "--check did not end with 1"
[ "$(run --export)" = "exit=0" ] || fail "--export did not end with 0"

# The terminal's characters both ways (a UTF-8 terminal): typed as themselves,
# stored as the door's bytes, shown as the screens show them.
[ "$(run --set 'paths.chat=c:\é═')" = "exit=0" ] || fail "--set of code page 437 characters did not end with 0"
[ "$(run --get paths.chat)" = "exit=0" ] && screen | grep -qxF 'C:\é═\' || fail "--get did not show the characters typed"
[ "$(od -An -tx1 -j184 -N7 "$WORK/board/DATA/YAKO.CFG" | tr -d ' \n')" = "433a5c82cd5c00" ] ||
  fail "the path's bytes are not the code page's"

# A write that fails: reported, and no key awaited.
mkdir "$WORK/board/RO" && chmod 500 "$WORK/board/RO"
if [ "$(id -u)" != 0 ]; then
  [ "$(run --set switches.debug=No --cfg RO/YAKO.CFG)" = "exit=2" ] || fail "a failed write did not end with 2"
fi
[ "$(run --set switches.debug=No --cfg NODIR/YAKO.CFG)" = "exit=2" ] || fail "a write into no directory did not end with 2"
screen | grep -qF "YAKO.CFG not saved: its directory could not be opened" || fail "the failed write was not reported"
[ "$(run --bogus)" = "exit=2" ] || fail "an unknown option did not end with 2"
screen | grep -qF "Try yakocfg --help." || fail "no usage hint"
echo "ok"
