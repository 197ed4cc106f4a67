# Two editors on one board, each in a terminal of its own: both start, the
# second says before its screen which process has the file open since when,
# each changes a different switch and leaves; the file then holds both
# changes, and the second editor's report says it kept the other's.
source "$(dirname "$0")/lib.bash"

"$BUILD/tools/mkdemo" "$WORK/board" >/dev/null || fail "mkdemo"
CFG="$WORK/board/DATA/YAKO.CFG"
(cd "$WORK/board" && "$BUILD/yakocfg" -D. -U >/dev/null)
cp "$CFG" "$WORK/before.cfg"
rm -f "$WORK"/board/DATA/YAKO.BK*

EDITOR='cd "$0" && "$1" -D.; echo "exit=$?"; sleep 60'
# The second editor's pane, beside the first one's ("t").
second() { tm capture-pane -p -t =u:; }
second_shows() { second | grep -qF -- "$1"; }
wait_second() {
  local end=$((SECONDS + HANG))
  until second_shows "$1"; do
    [ "$SECONDS" -lt "$end" ] || { echo "--- second editor:"; second; fail "the second editor never showed: $1"; }
    sleep 0.02
  done
}

start 80 25 sh -c "$EDITOR" "$WORK/board" "$BUILD/yakocfg"
wait_for "Y.A.K.O. Parlorama Configuration Menu"
first_pid=$(pgrep -P "$(pane '#{pane_pid}')")
[ -n "$first_pid" ] || fail "the first editor's process not found"

tm new-session -d -s u -x 80 -y 25 -c "$WORK" sh -c "$EDITOR" "$WORK/board" "$BUILD/yakocfg" ||
  fail "no second terminal"
# The notice, then the editor at a key (x, which the menu ignores, should
# the 5 seconds have passed first on a loaded machine). The notice stays on
# the normal terminal: its words are read there after the end.
notice_or_menu() { second_shows "(The editor starts in 5 seconds, or at a key.)" || second_shows "Parlorama Configuration Menu"; }
wait_until "$HANG" "the second editor showed neither the notice nor the menu" notice_or_menu
tm send-keys -t =u: x
wait_second "Y.A.K.O. Parlorama Configuration Menu"

# The first editor flips switch 4 (row D), the second steps switch 9 (row J).
keys b
wait_for "Y.A.K.O. Global Preferences Setup"
keys d Escape
wait_for "Press ESC or Right Button to Exit"
tm send-keys -t =u: b
wait_second "Y.A.K.O. Global Preferences Setup"
row_j=$(second | grep "^ *J\.")
[ -n "$row_j" ] || fail "no row J on the second editor's screen"
tm send-keys -t =u: j
wait_until "$HANG" "J did not step the second editor's switch" eval '[ "$(second | grep "^ *J\.")" != "$row_j" ]'
tm send-keys -t =u: Escape
wait_second "Press ESC or Right Button to Exit"

keys Escape
wait_for "exit=1"
screen | grep -qF "YAKO.CFG saved: 1 setting changed, previous version kept as YAKO.BK1" ||
  fail "the first editor's report: $(screen | grep YAKO)"
tm send-keys -t =u: Escape
wait_second "exit=1"
second | grep -qF "YAKO.CFG saved: 1 setting changed, previous version kept as YAKO.BK1" ||
  fail "the second editor's report: $(second | grep YAKO)"
second | grep -qF "Changed elsewhere since it was read: those changes to other settings are kept" ||
  fail "the second editor does not say it kept the other's changes"
second | grep -qF "yakocfg: YAKO.CFG is open in another editor too:" ||
  fail "the notice is not there again after the screen"
second | grep -q "^  process $first_pid of [^ ]* on [^ ]*, since [0-9-]* [0-9:]*$" ||
  fail "the notice does not say whose process since when: $(second | head -3)"
second | grep -qF "(The editor starts in 5 seconds, or at a key.)" || fail "no word of going on"

sw4=$(byte "$WORK/before.cfg" $((523 + 4)))
sw9=$(byte "$WORK/before.cfg" $((523 + 9)))
[ "$(byte "$CFG" $((523 + 4)))" = $(((sw4 + 1) % 2)) ] || fail "the first editor's switch is lost"
[ "$(byte "$CFG" $((523 + 9)))" = $(((sw9 + 1) % 4)) ] || fail "the second editor's switch is lost"
changed=$(cmp -l "$WORK/before.cfg" "$CFG" | wc -l)
[ "$changed" = 2 ] || fail "$changed bytes changed, not 2"
cmp -s "$WORK/before.cfg" "$WORK/board/DATA/YAKO.BK2" || fail "YAKO.BK2 is not the file before both"
[ "$(cmp -l "$WORK/before.cfg" "$WORK/board/DATA/YAKO.BK1" | wc -l)" = 1 ] ||
  fail "YAKO.BK1 is not the file after the first editor's save"
echo "ok: two editors, both changes in YAKO.CFG, backups after each"
