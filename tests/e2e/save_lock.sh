# The editor leaving while another process holds the board's save lock
# (tools/holdlock, a record lock of the lock file's save line that writes no
# line): a line names the holder as the system does and says it waits, and
# the file is not written meanwhile; when the holder lets go the save is
# made; Esc stops the wait instead, and so does a hang-up, and the settings
# are kept in a file of the editor's own, as its report says; a holder that
# has a line in the lock file is named on a line of its own, readable on the
# normal terminal. A text mode gives up after its wait and says who holds
# it. A reader's flock(1) of the data directory holds up nothing.
source "$(dirname "$0")/lib.bash"
command -v flock >/dev/null || fail "flock (util-linux) is missing"
upgraded_board
DATA="$BOARD/DATA"
sw4=$(byte "$WORK/before.cfg" $((523 + 4)))
# hold: a process holding the save lock without a line; its pid in $holder.
holds() { grep -q held "$WORK/held"; }
hold() {
  : >"$WORK/held"
  "$BUILD/tools/holdlock" -n "$DATA" >"$WORK/held" & holder=$!
  wait_until "$HANG" "the lock is not held" holds
}
let_go() {
  kill "$1" 2>/dev/null
  wait "$1" 2>/dev/null
}

# Switch 4 flipped, back on the menu.
edit_switch() {
  run_editor
  wait_for "Y.A.K.O. Parlorama Configuration Menu"
  keys b
  wait_for "Y.A.K.O. Global Preferences Setup"
  keys d Escape
  wait_for "Press ESC or Right Button to Exit"
}
# Then Esc on the menu while the lock is held.
edit_and_leave() {
  edit_switch
  keys Escape
  wait_for "YAKO.CFG is being saved by process $holder of $(id -un); waiting for it"
}

# 0. A reader's flock of the directory holds up no save: --set goes at once.
flock -s "$DATA" sleep 60 & reader=$!
locked_dir() { grep -q "FLOCK .*:$(stat -c %i "$DATA") " /proc/locks; }
wait_until "$HANG" "the reader's flock is not taken" locked_dir
(cd "$BOARD" && "$BUILD/yakocfg" -D. --set switches.debug=Yes >"$WORK/out" 2>"$WORK/err") ||
  fail "--set beside a reader's flock: $(cat "$WORK/err")"
pkill -P "$reader"; kill "$reader" 2>/dev/null; wait "$reader" 2>/dev/null
cp "$WORK/before.cfg" "$CFG"

# 1. The holder lets go: the wait ends in the save.
touch "$DATA/YAKOCFG.LCK" 2>/dev/null
[ -f "$DATA/YAKOCFG.LCK" ] || fail "no lock file"
hold
edit_and_leave
cmp -s "$CFG" "$WORK/before.cfg" || fail "written while another held the lock"
let_go "$holder"
wait_for "exit=1"
screen | grep -qF "YAKO.CFG saved: 1 setting changed, previous version kept as YAKO.BK1" ||
  fail "no save after the wait: $(screen | grep YAKO)"
[ "$(byte "$CFG" $((523 + 4)))" = $(((sw4 + 1) % 2)) ] || fail "the change is not in the file"

# 2. Esc stops the wait: nothing written, the settings kept aside.
cp "$WORK/before.cfg" "$CFG"
hold
edit_and_leave
keys Escape
wait_for "exit=1"
let_go "$holder"
cmp -s "$CFG" "$WORK/before.cfg" || fail "written after Esc stopped the wait"
report=$(screen | tr -d '\n')
aside=$(echo "$report" | grep -oE 'kept in ?YK[0-9A-F]*\.CFG' | sed 's/kept in *//')
echo "$report" | grep -qE "YAKO.CFG not saved: another process holds its save lock: process $holder of $(id -un); ?it is left as it is, and your settings are kept in ?YK" ||
  fail "the report does not say so: $(screen | grep -A2 YAKO)"
[ -n "$aside" ] && [ -f "$DATA/$aside" ] || fail "the settings kept aside are not there: $aside"
[ "$(byte "$DATA/$aside" $((523 + 4)))" = $(((sw4 + 1) % 2)) ] || fail "the kept settings lack the change"

# 3. The holder is named from its line: a save holding the lock as yakocfg
# takes it. The wait's line stands alone on the normal terminal, readable,
# the full screen given up meanwhile; Esc stops the wait.
cp "$WORK/before.cfg" "$CFG"
: >"$WORK/held"
"$BUILD/tools/holdlock" "$DATA" >"$WORK/held" & setter=$!
wait_until "$HANG" "the lock is not held" holds
edit_switch
keys Escape
wait_for "YAKO.CFG is being saved by process $setter of $(id -un) on -, since "
waiting=$(screen)
first=$(printf '%s\n' "$waiting" | head -1)
case "$first" in
  "yakocfg: YAKO.CFG is being saved by process $setter of "*) ;;
  *) fail "the wait's line is not the first on the terminal: $first" ;;
esac
printf '%s\n' "$waiting" | tr -d '\n' | grep -qF "(Esc: stop waiting and keep your settings aside)" ||
  fail "the wait's line is not whole"
printf '%s\n' "$waiting" | grep -q "Y.A.K.O.\|Press ESC" && fail "the full screen is still shown behind the wait's line"
[ "$(printf '%s\n' "$waiting" | grep -c .)" = 2 ] || fail "more than the wait's line on the terminal"
keys Escape
wait_for "exit=1"
let_go "$setter"
cmp -s "$CFG" "$WORK/before.cfg" || fail "written after Esc stopped the wait"
screen | tr -d '\n' | grep -qF "YAKO.CFG not saved: another process holds its save lock: " || fail "the report does not name the holder: $(screen)"
screen | tr -d '\n' | grep -qE "your settings are kept in ?YK[0-9A-F]{6}\.CFG" || fail "the report does not say where the settings are"

# 4. A hang-up while the editor waits stops the wait: the settings are kept
# aside, the file is not written, and no process is left.
cp "$WORK/before.cfg" "$CFG"
hold
edit_and_leave
editor=$(pane_child)
[ -n "$editor" ] || fail "the editor's process is not found"
aside_before=$(ls "$DATA" | grep -c '^YK.*\.CFG$')
tm kill-session -t t
wait_until "$HANG" "the editor goes on after the hang-up" sh -c "! kill -0 $editor 2>/dev/null"
let_go "$holder"
cmp -s "$CFG" "$WORK/before.cfg" || fail "written after the hang-up"
[ "$(ls "$DATA" | grep -c '^YK.*\.CFG$')" -gt "$aside_before" ] || fail "the settings were not kept aside at the hang-up"

# 5. A text mode waits 10 seconds, then writes nothing and ends with 2.
hold
start=$(date +%s)
(cd "$BOARD" && "$BUILD/yakocfg" -D. --set switches.debug=Yes >"$WORK/out" 2>"$WORK/err")
rc=$?
took=$(( $(date +%s) - start ))
let_go "$holder"
[ "$rc" = 2 ] || fail "--set with the lock held ended with $rc"
[ "$took" -ge 9 ] && [ "$took" -le $((10 + HANG)) ] || fail "--set waited $took s"
grep -qF "YAKO.CFG not saved: another process holds its save lock" "$WORK/err" ||
  fail "--set does not say why: $(cat "$WORK/err")"
cmp -s "$CFG" "$WORK/before.cfg" || fail "--set wrote without the lock"
# 6. A text mode that waited for the lock applies what it was given onto the
# file as the holder left it: what the holder wrote meanwhile stays, and the
# report names only what the text mode changed.
cp "$WORK/before.cfg" "$WORK/other.cfg"
"$BUILD/yakocfg" --cfg "$WORK/other.cfg" --set 'paths.chat=C:\OTHER\' switches.debug=No >/dev/null ||
  fail "the holder's file was not made"
cp "$WORK/before.cfg" "$CFG"
(cd "$BOARD" && "$BUILD/yakocfg" -D. --set switches.debug=No >/dev/null) || fail "--set before the wait failed"
lockfile=$(stat -c %i "$DATA/YAKOCFG.LCK")
waits_for_lock() { grep -qE -- "-> OFDLCK .*:$lockfile " /proc/locks; }
hold
(cd "$BOARD" && exec "$BUILD/yakocfg" -D. --set switches.debug=Yes >"$WORK/out" 2>"$WORK/err") & setter=$!
wait_until "$HANG" "--set does not wait for the lock: $(cat "$WORK/err")" waits_for_lock
cp "$WORK/other.cfg" "$CFG"
let_go "$holder"
wait "$setter" || fail "--set after the wait ended with $?: $(cat "$WORK/err")"
[ "$(cd "$BOARD" && "$BUILD/yakocfg" -D. --get paths.chat switches.debug)" = 'C:\OTHER\
Yes' ] || fail "--set did not apply onto the holder's file: $(cd "$BOARD" && "$BUILD/yakocfg" -D. --get paths.chat switches.debug)"
grep -qx "switches.debug: No -> Yes" "$WORK/out" && ! grep -q "paths.chat" "$WORK/out" ||
  fail "the report is not of the file as the holder left it: $(cat "$WORK/out")"
echo "ok: save lock: the editor waits, Esc keeps the settings aside, --set gives up after 10 s and applies onto what the holder wrote"
