#!/usr/bin/env bash
# Figures of the editor on this machine, each the median of RUNS runs:
# processor time while idling IDLE_MS on each screen, bytes sent to the
# terminal for each screen's first frame and for one highlight move (Down),
# time from start to the first frame, the time of a -U run, and a --set
# that changes YAKO.CFG: its flushes and renames (strace) and its time beside
# that of cat reading the file, run for run.
#   tools/bench.sh BUILD_DIR
set -u
BUILD=$(cd "${1:-build}" && pwd)
RUNS=${RUNS:-3}
IDLE_MS=${IDLE_MS:-10000}
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
"$BUILD/tools/mkdemo" "$WORK/board" >/dev/null || { echo "mkdemo failed" >&2; exit 1; }
cd "$WORK/board" || exit 1
export TERM=${TERM_FOR_BENCH:-xterm-256color} LC_ALL=C.UTF-8

median() { sort -n | awk '{ v[NR] = $1 } END { if (NR == 0) print "?"; else print v[int((NR + 1) / 2)] }'; }

# name | keys that open the screen from the menu | keys that leave it again
screens=(
  "main menu||"
  "A. file paths|a|\\e"
  "B. global switches|b|\\e"
  "C. public/private|c|\\e"
  "   room colours|cm|\\e\\e"
  "D. club rooms|d|\\e"
  "E. security|e|\\e"
)

bad_runs=""
printf '%-22s %12s %12s %16s\n' "screen" "first frame" "Down" "idle processor"
for entry in "${screens[@]}"; do
  IFS='|' read -r name open leave <<<"$entry"
  : >"$WORK/frame"; : >"$WORK/move"; : >"$WORK/idle"; : >"$WORK/start"
  for ((run = 0; run < RUNS; run++)); do
    steps=(quiet=300)
    [ -n "$open" ] && for ((i = 0; i < ${#open}; i++)); do steps+=("send=${open:$i:1}" quiet=300); done
    steps+=("send=\\e[B" quiet=300 "idle=$IDLE_MS")
    [ -n "$leave" ] && steps+=("send=$leave" quiet=200)
    steps+=("send=\\e" end)
    "$BUILD/tools/ptyrec" "${steps[@]}" -- "$BUILD/yakocfg" -D. >"$WORK/report" 2>&1
    quiets=$(grep '^quiet:' "$WORK/report")
    n=$(( ${#open} + 1 ))  # the quiet step of the screen's first frame
    echo "$quiets" | sed -n "${n}p" | awk '{ print $2 }' >>"$WORK/frame"
    echo "$quiets" | sed -n "$((n + 1))p" | awk '{ print $2 }' >>"$WORK/move"
    echo "$quiets" | sed -n '1p' | sed 's/.*last at \([0-9]*\) ms/\1/' >>"$WORK/start"
    sed -n 's/^idle: [0-9]* ms, processor \([0-9.]*\) ms.*/\1/p' "$WORK/report" >>"$WORK/idle"
    # A run that did not leave by its keys measured something else.
    grep -qx "end: exit 1" "$WORK/report" || bad_runs="$bad_runs ${name#"${name%%[! ]*}"} (run $((run + 1)));"
  done
  printf '%-22s %8s bytes %6s bytes %13s ms\n' "$name" "$(median <"$WORK/frame")" \
    "$(median <"$WORK/move")" "$(median <"$WORK/idle")"
  [ "$name" = "main menu" ] && start_ms=$(median <"$WORK/start")
done
echo "idle time per screen: $IDLE_MS ms; runs per figure: $RUNS"
echo "start to first frame: ${start_ms} ms"

: >"$WORK/update"
for ((run = 0; run < RUNS * 3; run++)); do
  t0=$(date +%s%N)
  "$BUILD/yakocfg" -U -D. </dev/null >/dev/null 2>&1
  t1=$(date +%s%N)
  echo $(( (t1 - t0) / 1000 )) >>"$WORK/update"
done
echo "-U run: $(median <"$WORK/update") microseconds"

# A changing --set, each run another value, and cat of the file right after.
: >"$WORK/set"; : >"$WORK/cat"
for ((run = 0; run < RUNS * 10; run++)); do
  t0=$(date +%s%N)
  "$BUILD/yakocfg" -D. --set "paths.chat=C:\\BENCH$run" </dev/null >/dev/null 2>&1
  t1=$(date +%s%N)
  cat DATA/YAKO.CFG >/dev/null
  t2=$(date +%s%N)
  echo $(( (t1 - t0) / 1000 )) >>"$WORK/set"
  echo $(( (t2 - t1) / 1000 )) >>"$WORK/cat"
done
set_us=$(median <"$WORK/set")
cat_us=$(median <"$WORK/cat")
echo "changing --set: $set_us microseconds, cat of YAKO.CFG: $cat_us microseconds ($(awk -v s="$set_us" -v c="$cat_us" 'BEGIN { printf "%.1f", s / c }')x)"
if command -v strace >/dev/null 2>&1; then
  strace -f -c -o "$WORK/strace" -e trace=fsync,fdatasync,rename,renameat,renameat2,link,linkat \
    "$BUILD/yakocfg" -D. --set "paths.chat=C:\\STRACE" </dev/null >/dev/null 2>&1
  count() { awk -v re="$1" '$NF ~ re { n += $4 } END { print n + 0 }' "$WORK/strace"; }
  echo "changing --set: flushes $(count '^(fsync|fdatasync)$'), renames $(count '^rename'), hard links $(count '^link')"
else
  echo "changing --set: strace is not installed, so its flushes are not counted"
fi
if [ -n "$bad_runs" ]; then
  echo "warning: these runs did not end with exit code 1, their figures are doubtful:$bad_runs" >&2
  exit 1
fi
