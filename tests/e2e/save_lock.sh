# The editor leaving while another process holds the board's save lock (here
# flock(1) on the data directory): a line says it waits and the file is not
# written meanwhile; when the holder lets go the save is made; Esc stops the
# wait instead, and the settings are kept in a file of the editor's own, as
# its report says; a holder that has a line in the lock file is named on
# a line of its own, readable on the normal terminal. A text mode gives up after its wait and says who holds it.
source "$(dirname "$0")/lib.bash"
command -v flock >/dev/null || fail "flock (util-linux) is missing"
upgraded_board
DATA="$BOARD/DATA"
sw4=$(byte "$WORK/before.cfg" $((523 + 4)))
# The lock's holder: flock and the sleep it runs, which holds the lock too
# (for longer than any run takes: it is let go, not timed out); hold_lock
# sets $holder and returns once the lock is held.
hold_lock() {
  flock "$DATA" sleep 600 &
  holder=$!
  wait_until "$HANG" "flock never took the lock" lock_held
}
lock_held() { ! flock -n "$DATA" true; }
# holds_save_line PID: the process holds a line of the lock file (a text mode
# holds only the save line, while it waits for the directory).
holds_save_line() { grep -qs "^lock:.*OFDLCK.*WRITE" /proc/"$1"/fdinfo/*; }
let_go() {
  pkill -P "$1"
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
  wait_for "YAKO.CFG is being saved by another process; waiting for it"
}

# 1. The holder lets go: the wait ends in the save.
hold_lock
edit_and_leave
cmp -s "$CFG" "$WORK/before.cfg" || fail "written while another held the lock"
let_go "$holder"
wait_for "exit=1"
screen | grep -qF "YAKO.CFG saved: 1 setting changed, previous version kept as YAKO.BK1" ||
  fail "no save after the wait: $(screen | grep YAKO)"
[ "$(byte "$CFG" $((523 + 4)))" = $(((sw4 + 1) % 2)) ] || fail "the change is not in the file"

# 2. Esc stops the wait: nothing written, the settings kept aside.
cp "$WORK/before.cfg" "$CFG"
hold_lock
edit_and_leave
keys Escape
wait_for "exit=1"
let_go "$holder"
cmp -s "$CFG" "$WORK/before.cfg" || fail "written after Esc stopped the wait"
report=$(screen | tr -d '\n')
aside=$(echo "$report" | grep -o 'kept in YK[0-9A-F]*\.CFG' | sed 's/kept in //')
echo "$report" | grep -qF "YAKO.CFG not saved: another process holds its save lock: a process that cannot be named; it is left as it is, and your settings are kept in YK" ||
  fail "the report does not say so: $(screen | grep -A2 YAKO)"
[ -n "$aside" ] && [ -f "$DATA/$aside" ] || fail "the settings kept aside are not there: $aside"
[ "$(byte "$DATA/$aside" $((523 + 4)))" = $(((sw4 + 1) % 2)) ] || fail "the kept settings lack the change"

# 3. The holder is named: a --set that holds the lock's line while it waits
# for the directory. The wait's line stands alone on the normal terminal,
# readable, the full screen given up meanwhile; Esc stops the wait.
cp "$WORK/before.cfg" "$CFG"
hold_lock
edit_switch
(cd "$BOARD" && exec "$BUILD/yakocfg" -D. --set switches.debug=Yes >/dev/null 2>&1) & setter=$!
wait_until "$HANG" "the --set never took the save line" holds_save_line "$setter"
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
wait "$setter"; set_rc=$?
let_go "$holder"
[ "$set_rc" = 2 ] || fail "the waiting --set ended with $set_rc"
cmp -s "$CFG" "$WORK/before.cfg" || fail "written after Esc stopped the wait"
screen | tr -d '\n' | grep -qF "YAKO.CFG not saved: another process holds its save lock: " || fail "the report does not name the holder: $(screen)"
screen | tr -d '\n' | grep -qE "your settings are kept in ?YK[0-9A-F]{6}\.CFG" || fail "the report does not say where the settings are"

# 4. A text mode waits 10 seconds, then writes nothing and ends with 2: it
# has waited at least those seconds (a loaded machine may take longer).
hold_lock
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
echo "ok: save lock: the editor waits, Esc keeps the settings aside, --set gives up after 10 s"
