# Shared by the terminal runs (sourced, not run): a tmux server of the run's
# own, starting programs in a pane of a given size, waiting for screen text,
# the demo board and the bytes of its YAKO.CFG.
#   source lib.bash BUILD_DIR SOURCE_DIR
set -u
BUILD=$(cd "$1" && pwd)
SRC=$(cd "$2" && pwd)
export LC_ALL=C.UTF-8
SOCK="yako-$(basename "$0" .sh)-$$"
WORK=$(mktemp -d)
cat >"$WORK/tmux.conf" <<'EOF'
set -g status off
set -g remain-on-exit on
set -g default-terminal tmux-256color
set -g history-limit 0
set -g exit-empty off
EOF

# The pane of a run is session t's (two_editors.sh adds u), always named as
# "=t:": the session of exactly that name. A bare "t" is looked up as a
# window of the current session first, and so may find another session's.
tm() { tmux -L "$SOCK" -f "$WORK/tmux.conf" "$@"; }
# The server leaves its socket file behind when killed.
cleanup() {
  tmux -L "$SOCK" kill-server >/dev/null 2>&1
  rm -f "${TMUX_TMPDIR:-/tmp}/tmux-$(id -u)/$SOCK"
  rm -rf "$WORK"
}
trap cleanup EXIT

# fail MESSAGE: the run fails, with what there is to show: the pane's screen
# while a pane is open, the report of a run without one ($WORK/report).
fail() {
  echo "FAIL: $*"
  if tm has-session -t =t: 2>/dev/null; then
    echo "--- screen:"
    tm capture-pane -p -t =t: 2>/dev/null
  fi
  if [ -s "$WORK/report" ]; then
    echo "--- report:"
    cat "$WORK/report"
  fi
  exit 1
}

# start COLS ROWS COMMAND ARGS...: a pane of that size running the command
# directly (no shell), in $WORK. One at a time: a pane still there from an
# earlier start is closed first.
start() {
  local cols=$1 rows=$2
  shift 2
  tm kill-session -t =t: >/dev/null 2>&1
  tm new-session -d -s t -x "$cols" -y "$rows" -c "$WORK" "$@" || fail "tmux did not start"
}

# run_in DIR COLS ROWS COMMAND ARGS...: the command started in DIR under a
# shell that shows "exit=N" when it has ended and keeps the pane a minute.
run_in() {
  local dir=$1 cols=$2 rows=$3
  shift 3
  start "$cols" "$rows" sh -c 'cd "$0" && "$@"; echo "exit=$?"; sleep 60' "$dir" "$@"
}

screen() { tm capture-pane -p -t =t:; }
# The screen with its colours as escape sequences.
screen_colours() { tm capture-pane -p -e -t =t:; }
pane() { tm display -p -t =t: "$1"; }
# The process the pane's shell runs.
pane_child() { pgrep -P "$(pane '#{pane_pid}')"; }
# The pane's program: the shell's child, or the pane's own process when it
# runs the program straight.
program_pid() { pane_child || pane '#{pane_pid}'; }

# Every wait is for an event (a text on the screen, a process's end, a wait
# for input); its time limit, HANG seconds, is one that only a hang reaches
# however loaded the machine is, never a measure of how fast it goes.
HANG=60

# wait_until SECONDS MESSAGE COMMAND ARGS...: until the command succeeds,
# tried every 20 ms; fails with MESSAGE once that many seconds have passed.
wait_until() {
  local end=$((SECONDS + $1)) message=$2
  shift 2
  until "$@"; do
    [ "$SECONDS" -lt "$end" ] || fail "$message"
    sleep 0.02
  done
}

shows() { screen | grep -qF -- "$1"; }
# wait_for TEXT: until the pane shows TEXT, and all the program wrote with
# it (settled).
wait_for() {
  wait_until "$HANG" "timed out waiting for: $1" shows "$1"
  settled
}

# ended_with CODE: the program under run_in has ended with that exit code.
ended_with() {
  wait_for "exit="
  local rc
  rc=$(screen | sed -n 's/^exit=//p')
  [ "$rc" = "$1" ] || fail "exit code $rc"
}

# wait_exit: until the program in the pane has ended; prints its exit status.
pane_dead() {
  # The pane can show as dead a moment before its exit status is known.
  [ "$(pane '#{pane_dead}')" = 1 ] && [ -n "$(pane '#{pane_dead_status}')" ]
}
wait_exit() {
  wait_until "$HANG" "the program did not end" pane_dead
  pane '#{pane_dead_status}'
}

# close_pane MESSAGE: the terminal goes away (the pane is closed); the program
# that ran in it ends.
gone() { ! kill -0 "$1" 2>/dev/null; }
close_pane() {
  local pid
  pid=$(pane '#{pane_pid}')
  tm kill-pane -t =t:
  wait_until "$HANG" "$1" gone "$pid"
}

# poll_wait [PID]: how the program (program_pid unless given) sleeps in a
# poll, if it does: "forever" (no time limit: it goes on only at input or a
# signal) or "timed"; fails when it is in no poll.
poll_wait() {
  local pid=${1:-$(program_pid)} call
  [ -n "$pid" ] && read -ra call <"/proc/$pid/syscall" 2>/dev/null || return 1
  # x86-64 and arm64 numbers of poll and ppoll; poll's timeout -1, ppoll's none.
  case "$(uname -m):${call[0]}" in
    x86_64:7) [ "${call[3]}" = 0xffffffff ] && echo forever || echo timed ;;
    x86_64:271 | aarch64:73) [ "${call[3]}" = 0x0 ] && echo forever || echo timed ;;
    *) return 1 ;;
  esac
}
# waits_for_input [PID]: the program sleeps in a wait for input without a
# time limit, as the editor and keyecho wait for a key, so what the screen
# shows now stays until a key is sent.
waits_for_input() { [ "$(poll_wait "$@")" = forever ]; }
# unread_input: the bytes sent to the pane's terminal that its program has
# not read yet (FIONREAD on the terminal).
unread_input() {
  perl -e 'use Fcntl; sysopen(my $t, $ARGV[0], O_RDONLY | O_NOCTTY | O_NONBLOCK) or exit 1;
    my $n = pack("i", 0); ioctl($t, 0x541B, $n) or exit 1; print unpack("i", $n)' "$(pane '#{pane_tty}')"
}
# idle [PID]: the program has read every key that reached its terminal and
# waits for the next.
idle() { waits_for_input "$@" && [ "$(unread_input)" = 0 ]; }
# wait_for_key [PID]: until the program is idle.
wait_for_key() { wait_until "$HANG" "the program does not wait for a key" idle "$@"; }
# drawn [PID]: once the screen shows a key's effect, until the program is idle
# and the terminal has taken all it wrote: a mark written to the pane's
# terminal after it (the pane's title, which no cell shows) has come through,
# so a capture now holds the whole frame.
drawn() {
  wait_for_key "$@"
  marked
}
# marked: a mark written to the pane's terminal (its title, which no cell
# shows) has come through it, so all written to the terminal before it is on
# the screen. Nothing to wait for once the pane has closed.
MARK=0
title_is() { [ "$(pane '#{pane_title}')" = "$1" ]; }
marked() {
  [ "$(pane '#{pane_dead}')" = 1 ] && return 0
  MARK=$((MARK + 1))
  printf '\033]2;mark %s\007' "$MARK" >"$(pane '#{pane_tty}')" 2>/dev/null || return 0
  wait_until "$HANG" "the terminal never took the mark" title_is "mark $MARK"
}
# resting PID: the process is not writing now: it sleeps in a call other than
# a write (a wait for input, for a lock, for a time), is stopped, or is gone.
resting() {
  local stat call
  stat=$(sed 's/.*) //' "/proc/$1/stat" 2>/dev/null) || return 0
  case "${stat%% *}" in
    R | D) return 1 ;;
    S) read -ra call <"/proc/$1/syscall" 2>/dev/null || return 0
       # write and writev on x86-64 and arm64
       case "$(uname -m):${call[0]}" in x86_64:1 | x86_64:20 | aarch64:64 | aarch64:66) return 1 ;; esac ;;
  esac
  return 0
}
# settled: once a text has shown, the program has stopped writing for now
# and the terminal has taken all it wrote, so the rest of its frame is on the
# screen too (a frame may come in several writes).
settled() {
  local pid
  pid=$(program_pid)
  [ -n "$pid" ] && wait_until "$HANG" "the program never stopped writing" resting "$pid"
  marked
}

# The pane's terminal modes, as stty shows them.
tty_modes() { stty -F "$(pane '#{pane_tty}')" -a; }
keys_raw() { tty_modes | grep -qw -- -icanon; }
# modes_back WHAT FLAG...: each of these line modes is on again.
modes_back() {
  local what=$1 modes flag
  shift
  modes=$(tty_modes)
  for flag in "$@"; do
    printf '%s' "$modes" | grep -qw -- "$flag" || fail "$what: line mode $flag not back"
  done
}

# keys KEY...: tmux key names, one write each, a little apart.
keys() {
  local k
  for k in "$@"; do
    tm send-keys -t =t: "$k"
    sleep 0.03
  done
}
# typed TEXT: its characters, one write each.
typed() {
  local i
  for ((i = 0; i < ${#1}; i++)); do
    tm send-keys -t =t: -l "${1:i:1}"
    sleep 0.03
  done
}

# bytes STRING: the string (printf escapes) written to the program's input
# as one burst.
bytes() {
  local hex
  hex=$(printf "$1" | od -An -tx1 | tr -s ' \n' '  ')
  # shellcheck disable=SC2086
  tm send-keys -t =t: -H $hex
  sleep 0.03
}

# The bytes sent to the pane that the program in it has not read yet (the
# terminal's input queue); queue_empty once it has read all of them.
input_queue() {
  perl -e 'use Fcntl; sysopen(my $t, $ARGV[0], O_RDONLY | O_NOCTTY | O_NONBLOCK) or exit 2;
    my $n = pack("L", 0); ioctl($t, 0x541B, $n) or exit 2; print unpack("L", $n);' "$(pane '#{pane_tty}')"
}
queue_empty() { [ "$(input_queue)" = 0 ]; }
# input_read: until the program has read everything sent to it.
input_read() { wait_until 10 "the program did not read what was sent" queue_empty; }

# Mouse reports, by 0-based cell; button 0 left, 1 middle, 2 right.
sgr_press() { bytes "\\033[<$3;$(($1 + 1));$(($2 + 1))M"; }
sgr_release() { bytes "\\033[<$3;$(($1 + 1));$(($2 + 1))m"; }
x10_byte() { printf '\\%03o' $(($1 + 32)); }
x10_press() { bytes "\\033[M$(x10_byte "$3")$(x10_byte $(($1 + 1)))$(x10_byte $(($2 + 1)))"; }
x10_release() { bytes "\\033[M$(x10_byte 3)$(x10_byte $(($1 + 1)))$(x10_byte $(($2 + 1)))"; }

# line N: screen line N (1-based) as text.
line() { screen | sed -n "$1p"; }
line_shows() { line "$1" | grep -qF -- "$2"; }
# wait_line LINE TEXT: until screen line LINE (1-based) holds TEXT.
wait_line() {
  wait_until "$HANG" "line $1 never showed: $2" line_shows "$1" "$2"
  settled
}
# click COL LINE [BUTTON]: press and release on a 1-based cell, SGR form;
# click_x10 the same in the classic form.
click() {
  sgr_press $(($1 - 1)) $(($2 - 1)) "${3:-0}"
  sgr_release $(($1 - 1)) $(($2 - 1)) "${3:-0}"
}
click_x10() {
  x10_press $(($1 - 1)) $(($2 - 1)) "${3:-0}"
  x10_release $(($1 - 1)) $(($2 - 1))
}

# keyecho's log: every code it has shown, separated by single blanks.
echo_log() {
  screen | sed -n '3,21p' | sed 's/[│|]//g' | tr '\n' ' ' | tr -s ' ' | sed 's/^ //; s/ $//'
}

# expect_codes COUNT "CODE ...": keyecho has taken COUNT codes, these ones.
expect_codes() {
  wait_for "codes: $1  "
  local got
  got=$(echo_log)
  [ "$got" = "$2" ] || fail "codes: got '$got', expected '$2'"
}

# The demo board of a run and its YAKO.CFG.
BOARD="$WORK/board"
CFG="$BOARD/DATA/YAKO.CFG"
make_board() { "$BUILD/tools/mkdemo" "$BOARD" >/dev/null || fail "mkdemo failed"; }

# upgraded_board: the demo board brought to its full layout by -U first (exit
# code 1, a YAKO.CFG of 4096 bytes), so that a run after it changes only what
# it edits; the file is kept as $WORK/before.cfg and, to be patched with the
# edits, $WORK/expected.cfg.
upgraded_board() {
  make_board
  (cd "$BOARD" && "$BUILD/yakocfg" -D. -U >/dev/null)
  [ $? = 1 ] || fail "yakocfg -U did not end with exit code 1"
  [ "$(stat -c %s "$CFG" 2>/dev/null)" = 4096 ] || fail "-U made no YAKO.CFG of 4096 bytes"
  cp "$CFG" "$WORK/before.cfg"
  cp "$CFG" "$WORK/expected.cfg"
}

# run_editor [COLS ROWS] [ENV...] [-- ARG...]: the editor on the board with
# -D. and these arguments, 80 x 25 unless given, with these settings for env
# (NAME=VALUE, -u NAME), under a shell that shows "exit=N" when it has ended
# and keeps the pane a minute. EDITOR_PROGRAM is the program (the build's
# yakocfg unless set), EDITOR_LIMITS shell commands run first (ulimit -f 2).
run_editor() {
  local cols=80 rows=25 env=()
  if [ $# -ge 2 ] && [ "$1" -gt 0 ] 2>/dev/null; then cols=$1 rows=$2; shift 2; fi
  while [ $# -gt 0 ] && [ "$1" != -- ]; do env+=("$1"); shift; done
  [ $# -gt 0 ] && shift
  start "$cols" "$rows" sh -c "${EDITOR_LIMITS:-:}"'; cd "$0" && "$@"; echo "exit=$?"; sleep 60' "$BOARD" \
    env "${env[@]}" "${EDITOR_PROGRAM:-$BUILD/yakocfg}" -D. "$@"
}

# byte FILE OFFSET: the byte there in the file, in decimal.
byte() { od -An -tu1 -j "$2" -N1 "$1" | tr -d ' '; }
# before_byte OFFSET: the byte there in the file before the run, in decimal.
before_byte() { byte "$WORK/before.cfg" "$1"; }
# toggled OFFSET: that switch of the file before, flipped.
toggled() { if [ "$(before_byte "$1")" = 0 ]; then echo 1; else echo 0; fi; }
# expect_byte OFFSET VALUE: the expected file holds VALUE there.
expect_byte() {
  printf "\\$(printf '%03o' "$2")" | dd of="$WORK/expected.cfg" bs=1 seek="$1" conv=notrunc status=none
}
expect_toggled() { expect_byte "$1" "$(toggled "$1")"; }
# expect_stepped OFFSET STEP COUNT: the value there moved STEP on, modulo COUNT.
expect_stepped() { expect_byte "$1" $((($(before_byte "$1") + $2 + $3) % $3)); }
# expect_text OFFSET TEXT: the text's bytes there, then its terminating zero.
expect_text() {
  local i
  for ((i = 0; i < ${#2}; i++)); do expect_byte $(($1 + i)) "$(printf '%d' "'${2:i:1}")"; done
  expect_byte $(($1 + ${#2})) 0
}
# as_expected: YAKO.CFG is the expected file to the byte; else both sets of
# changes from the file before are shown.
as_expected() {
  cmp -s "$WORK/expected.cfg" "$CFG" && return 0
  echo "expected changes (offset from 1, old, new in octal):"
  cmp -l "$WORK/before.cfg" "$WORK/expected.cfg"
  echo "actual:"
  cmp -l "$WORK/before.cfg" "$CFG"
  fail "YAKO.CFG differs from the edits"
}
