# The terminal is given back as it was on every way out: a normal end, a
# termination or hang-up signal (taken as the operator leaving: the program
# gets Esc and leaves by its own way), a fatal signal, a stop from outside,
# and the terminal going away altogether.
source "$(dirname "$0")/lib.bash"

# start_echo [ARGS]: keyecho under a shell that reports how it ended.
start_echo() {
  run_in "$WORK" 80 25 "$BUILD/tools/keyecho" "$@"
  wait_for "codes: 0  "
  ECHO_PID=$(pane_child)
  [ -n "$ECHO_PID" ] || fail "keyecho's process not found"
  [ "$(pane '#{alternate_on} #{mouse_any_flag}')" = "1 1" ] || fail "full screen not on"
  keys_raw || fail "keys not raw"
}

# given_back HOW: full screen, mouse reporting and raw keys all off again.
given_back() {
  [ "$(pane '#{alternate_on} #{mouse_any_flag} #{cursor_flag}')" = "0 0 1" ] ||
    fail "$1: terminal not given back: $(pane '#{alternate_on} #{mouse_any_flag} #{cursor_flag}')"
  modes_back "$1" icanon echo isig icrnl opost
}

start_echo 3
keys a
wait_for "codes: 1  "
keys b c
wait_for "exit=0"
screen | grep -qF "keyecho: 65 66 67" || fail "normal end: summary missing"
given_back "normal end"

for sig in TERM HUP INT; do
  start_echo
  keys x
  wait_for "codes: 1  "
  kill -"$sig" "$ECHO_PID"
  wait_for "exit=0"
  screen | grep -qF "keyecho: 88 27" || fail "SIG$sig: did not leave by Esc"
  given_back "SIG$sig"
done

# Signals that end the program by their default: a fault, and ones only sent
# from outside (exit code 128 + the signal's number).
for sig in SEGV:139 USR1:138 ALRM:142 PIPE:141; do
  start_echo
  kill -"${sig%:*}" "$ECHO_PID"
  wait_for "exit=${sig#*:}"
  given_back "SIG${sig%:*}"
done

# Stopped from outside, under a shell with job control: the terminal is the
# shell's while stopped; on "fg" the screen comes back whole and keys still
# come through. The same after a stop the program cannot see (SIGSTOP).
start 80 25 env PS1='$ ' bash --norc --noprofile -i
wait_for '$'
tm send-keys -t =t: "$BUILD/tools/keyecho" Enter
wait_for "codes: 0  "
ECHO_PID=$(pane_child)
keys y
wait_for "codes: 1  "
kill -TSTP "$ECHO_PID"
wait_for "Stopped"
given_back "stopped"
tm send-keys -t =t: fg Enter
wait_for "codes: 1  last: 89"
[ "$(pane '#{alternate_on} #{mouse_any_flag}')" = "1 1" ] || fail "full screen not back after fg"
keys z
expect_codes 2 "89 90"
kill -STOP "$ECHO_PID"
wait_for "Stopped"
tm send-keys -t =t: fg Enter
wait_for "codes: 2  last: 90"
screen | grep -q "Stopped\|fg" && fail "screen not drawn again whole after SIGSTOP and fg"
keys_raw || fail "keys not raw again after SIGSTOP and fg"
keys a
expect_codes 3 "89 90 65"

# The terminal goes away (the pane is closed) with hang-up signals ignored:
# the end of input is a hang-up all the same; the program leaves at once.
start 80 25 sh -c 'trap "" HUP; exec "$0"' "$BUILD/tools/keyecho"
wait_for "codes: 0  "
close_pane "keyecho still running after its terminal went away"
echo "ok: restore"
