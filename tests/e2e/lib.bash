# Shared by the terminal runs (sourced, not run): a tmux server of the run's
# own, starting programs in a pane of a given size, waiting for screen text.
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

tm() { tmux -L "$SOCK" -f "$WORK/tmux.conf" "$@"; }
cleanup() {
  tmux -L "$SOCK" kill-server >/dev/null 2>&1
  rm -rf "$WORK"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*"
  echo "--- screen:"
  tm capture-pane -p -t t 2>/dev/null
  exit 1
}

# start COLS ROWS COMMAND ARGS...: a pane of that size running the command
# directly (no shell), in $WORK. One at a time: a pane still there from an
# earlier start is closed first.
start() {
  local cols=$1 rows=$2
  shift 2
  tm kill-session -t t >/dev/null 2>&1
  tm new-session -d -s t -x "$cols" -y "$rows" -c "$WORK" "$@" || fail "tmux did not start"
}

screen() { tm capture-pane -p -t t; }
# The screen with its colours as escape sequences.
screen_colours() { tm capture-pane -p -e -t t; }
pane() { tm display -p -t t "$1"; }

# wait_for TEXT [SECONDS]: until the pane shows TEXT.
wait_for() {
  local text=$1 limit=${2:-10} i
  for ((i = 0; i < limit * 50; i++)); do
    screen | grep -qF -- "$text" && return 0
    sleep 0.02
  done
  fail "timed out waiting for: $text"
}

# wait_exit [SECONDS]: until the program in the pane has ended; prints its
# exit status.
wait_exit() {
  local limit=${1:-10} i
  for ((i = 0; i < limit * 50; i++)); do
    # The pane can show as dead a moment before its exit status is known.
    if [ "$(pane '#{pane_dead}')" = 1 ] && [ -n "$(pane '#{pane_dead_status}')" ]; then
      pane '#{pane_dead_status}'
      return 0
    fi
    sleep 0.02
  done
  fail "the program did not end"
}

# keys KEY...: tmux key names, one write each, a little apart.
keys() {
  local k
  for k in "$@"; do
    tm send-keys -t t "$k"
    sleep 0.03
  done
}

# bytes STRING: the string (printf escapes) written to the program's input
# as one burst.
bytes() {
  local hex
  hex=$(printf "$1" | od -An -tx1 | tr -s ' \n' '  ')
  # shellcheck disable=SC2086
  tm send-keys -t t -H $hex
  sleep 0.03
}

# Mouse reports, by 0-based cell; button 0 left, 1 middle, 2 right.
sgr_press() { bytes "\\033[<$3;$(($1 + 1));$(($2 + 1))M"; }
sgr_release() { bytes "\\033[<$3;$(($1 + 1));$(($2 + 1))m"; }
x10_byte() { printf '\\%03o' $(($1 + 32)); }
x10_press() { bytes "\\033[M$(x10_byte "$3")$(x10_byte $(($1 + 1)))$(x10_byte $(($2 + 1)))"; }
x10_release() { bytes "\\033[M$(x10_byte 3)$(x10_byte $(($1 + 1)))$(x10_byte $(($2 + 1)))"; }

# line N: screen line N (1-based) as text.
line() { screen | sed -n "$1p"; }
# wait_line LINE TEXT: until screen line LINE (1-based) holds TEXT.
wait_line() {
  local i
  for ((i = 0; i < 250; i++)); do
    line "$1" | grep -qF -- "$2" && return 0
    sleep 0.02
  done
  fail "line $1 never showed: $2"
}
# click COL LINE [BUTTON]: press and release on a 1-based cell, SGR form.
click() {
  sgr_press $(($1 - 1)) $(($2 - 1)) "${3:-0}"
  sgr_release $(($1 - 1)) $(($2 - 1)) "${3:-0}"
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
