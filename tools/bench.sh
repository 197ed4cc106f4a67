#!/usr/bin/env bash
# Figures of the editor on this machine, each the median of RUNS runs:
# processor time while idling IDLE_MS on each screen, bytes sent to the
# terminal for each screen's first frame and for one highlight move (Down),
# time from start to the first frame, the time of a -U run, and a --set
# that changes YAKO.CFG: its flushes and renames (strace) and its time beside
# that of cat reading the file, run for run. Then the program side by side
# with the tools it is compared with, SIDE_ROUNDS interleaved rounds (200 by
# default), medians, each goal a ratio to its anchor: the text modes beside
# git config on an ini of as many keys, the editor's first frame and memory
# beside whiptail's and dialog's menus, a 1 MiB YAKO.CFG beside a 4 KiB one.
# Exit status 1 when a goal is missed or a run went wrong.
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
# BENCH_SIDE_ONLY=1: only the side-by-side comparisons.
if [ -z "${BENCH_SIDE_ONLY:-}" ]; then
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
fi  # BENCH_SIDE_ONLY

# --- Side by side ----------------------------------------------------------
SIDE_ROUNDS=${SIDE_ROUNDS:-200}
missed=""
"$BUILD/yakocfg" -U -D. </dev/null >/dev/null 2>&1
# The settings as an ini git config reads: a section per screen and record,
# a key per setting (git's names take no "_" and begin with a letter).
"$BUILD/yakocfg" -D. --export >"$WORK/export.txt"
awk '/^;/ || NF == 0 { next }
     /^\[/ { name = substr($0, 2, length($0) - 2); dot = index(name, ".")
             if (dot) print "[" substr(name, 1, dot - 1) " \"" substr(name, dot + 1) "\"]"; else print "[" name "]"; next }
     { key = $1; gsub(/_/, "-", key); if (key ~ /^[0-9]/) key = "u" key
       value = substr($0, index($0, "=") + 2); gsub(/\\/, "&&", value)
       print "\t" key " = \"" value "\"" }' "$WORK/export.txt" >"$WORK/config.ini"
ini_keys=$(git config -f "$WORK/config.ini" --list | wc -l)
# An unchanged --set names a setting nothing else here changes.
program=$("$BUILD/yakocfg" -D. --get paths.program)
# The file as it is now beside its text form: the same settings.
cp DATA/YAKO.CFG "$WORK/frozen.cfg"
# A YAKO.CFG of 1 MiB (the bytes past 4095 are carried as they are), named
# by --cfg, and its text form.
mkdir -p "$WORK/big" && cp DATA/YAKO.CFG "$WORK/big/YAKO.CFG"
head -c $((1024 * 1024 - 4096)) /dev/zero >>"$WORK/big/YAKO.CFG"
"$BUILD/yakocfg" --cfg "$WORK/big/YAKO.CFG" --export >"$WORK/big-export.txt"
Y=$BUILD/yakocfg
T=$'\t'
{
  echo "cat${T}run${T}cat${T}DATA/YAKO.CFG"
  echo "git-get${T}run${T}git${T}config${T}-f${T}$WORK/config.ini${T}--get${T}paths.chat"
  echo "get${T}run${T}$Y${T}-D.${T}--get${T}paths.chat"
  echo "check${T}run${T}$Y${T}-D.${T}--check"
  echo "diff${T}run${T}$Y${T}--diff${T}$WORK/frozen.cfg${T}$WORK/export.txt"
  echo "set-same${T}run${T}$Y${T}-D.${T}--set${T}paths.program=$program"
  echo "export${T}run${T}$Y${T}-D.${T}--export"
  echo "git-set-a${T}run${T}git${T}config${T}-f${T}$WORK/config.ini${T}paths.chat${T}C:\\A"
  echo "set-a${T}run${T}$Y${T}-D.${T}--set${T}paths.chat=C:\\A"
  echo "git-set-b${T}run${T}git${T}config${T}-f${T}$WORK/config.ini${T}paths.chat${T}C:\\B"
  echo "set-b${T}run${T}$Y${T}-D.${T}--set${T}paths.chat=C:\\B"
  echo "get-1mib${T}run${T}$Y${T}--cfg${T}$WORK/big/YAKO.CFG${T}--get${T}paths.chat"
  echo "export-1mib${T}run${T}$Y${T}--cfg${T}$WORK/big/YAKO.CFG${T}--export"
  echo "import-1mib${T}run${T}$Y${T}--cfg${T}$WORK/big/YAKO.CFG${T}--import${T}$WORK/big-export.txt"
} >"$WORK/text.spec"
"$BUILD/tools/timeruns" "$SIDE_ROUNDS" "$WORK/text.spec" >"$WORK/text.out"
us() { awk -v n="$1" '$1 == n { print $2 }' "$WORK/text.out"; }
kib() { awk -v n="$1" '$1 == n { print $3 }' "$WORK/text.out"; }
# goal NAME FIGURE ANCHOR_NAME ANCHOR LIMIT UNIT: one line, the ratio and whether it is met.
goal() {
  awk -v what="$1" -v f="$2" -v an="$3" -v a="$4" -v lim="$5" -v unit="$6" 'BEGIN {
    r = a > 0 ? f / a : 0; ok = (a > 0 && r <= lim) ? "met" : "MISSED"
    printf "%-34s %8s %-4s %-26s %8s %-4s %5.2fx (goal <= %.1fx) %s\n", what, f, unit, an, a, unit, r, lim, ok }'
  awk -v f="$2" -v a="$4" -v lim="$5" 'BEGIN { exit !(a > 0 && f / a <= lim) }' || missed="$missed $1;"
}
echo "side by side, $SIDE_ROUNDS interleaved rounds, medians (the ini: $ini_keys keys):"
echo "cat of YAKO.CFG: $(us cat) us"
goal "--get KEY" "$(us get)" "git config --get" "$(us git-get)" 0.8 us
goal "--check" "$(us check)" "git config --get" "$(us git-get)" 0.9 us
goal "--diff YAKO.CFG ITS-TEXT" "$(us diff)" "git config --get" "$(us git-get)" 0.9 us
goal "unchanged --set" "$(us set-same)" "git config --get" "$(us git-get)" 0.9 us
goal "changing --set (two fsyncs)" "$(us set-a)" "git config KEY VALUE" "$(us git-set-a)" 1.2 us
goal "--get on a 1 MiB YAKO.CFG" "$(us get-1mib)" "--get on 4 KiB" "$(us get)" 1.2 us
goal "--get's memory on 1 MiB" "$(kib get-1mib)" "5 MiB" 5120 1.0 KiB
goal "--import of a 1 MiB file's export" "$(us import-1mib)" "--export of it" "$(us export-1mib)" 3.0 us
echo "--export: $(us export) us; --import on 1 MiB: $(kib import-1mib) KiB"

# The editor's first frame and its memory on the main menu beside a menu of
# whiptail and of dialog with the same five items, on a terminal of 80x25.
FRAME_ROUNDS=${FRAME_ROUNDS:-80}
# The anchors' own packages, installed as the build's are (tools/check-deps.sh).
if ! command -v whiptail >/dev/null || ! command -v dialog >/dev/null; then
  if [ "$(id -u)" = 0 ] && command -v apt-get >/dev/null; then
    echo "Installing the menus compared with: whiptail dialog"
    apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq whiptail dialog >/dev/null
  else
    echo "The menus compared with are missing; install them with:  sudo apt-get install whiptail dialog"
  fi
fi
items=(A "File Pathnames Setup" B "Global Pref. Switches" C "Public/Private Prefs" D "Club YAKO Preferences"
  E "Security Attributes")
menu_args() { local a="" i; for i in "${items[@]}"; do a="$a$T$i"; done; printf '%s' "$a"; }
{
  echo "editor${T}pty:\e[B${T}$Y${T}-D."
  command -v whiptail >/dev/null && echo "whiptail${T}pty:\e[B${T}whiptail${T}--menu${T}Main Menu${T}15${T}40${T}5$(menu_args)"
  command -v dialog >/dev/null && echo "dialog${T}pty:\e[B${T}dialog${T}--menu${T}Main Menu${T}15${T}40${T}5$(menu_args)"
} >"$WORK/screen.spec"
"$BUILD/tools/timeruns" "$FRAME_ROUNDS" "$WORK/screen.spec" >"$WORK/screen.out"
field() { awk -v n="$1" -v k="$2" '$1 == n { print $k }' "$WORK/screen.out"; }
echo "menus, $FRAME_ROUNDS rounds: name, first frame (us), memory on the menu (KiB), frame bytes, Down bytes"
cat "$WORK/screen.out"
if [ -n "$(field whiptail 2)" ] && [ -n "$(field dialog 3)" ]; then
  goal "editor's first frame" "$(field editor 2)" "whiptail's" "$(field whiptail 2)" 1.0 us
  goal "editor's memory on the menu" "$(field editor 3)" "dialog's" "$(field dialog 3)" 1.0 KiB
else
  echo "whiptail or dialog is not installed (apt-get install whiptail dialog): the menus are not compared"
  missed="$missed menus not compared;"
fi
goal "a Down on the main menu" "$(field editor 5)" "90 bytes" 90 1.0 B
[ -z "$missed" ] || echo "goals missed:$missed" >&2
[ -z "$bad_runs" ] || echo "warning: these runs did not end with exit code 1, their figures are doubtful:$bad_runs" >&2
[ -z "$missed" ] && [ -z "$bad_runs" ]
