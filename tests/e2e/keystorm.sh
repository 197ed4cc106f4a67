# A storm of a few thousand random keys and clicks (in both mouse report
# forms) through the real program in a real terminal that is now and then
# resized: it never dies or hangs, every run ends with exit code 1, and
# YAKO.CFG changes only in bytes some screen edits.
#   KEYSTORM_SEED and KEYSTORM_KEYS choose the storm.
source "$(dirname "$0")/lib.bash" "$1" "$2"

SEED=${KEYSTORM_SEED:-1995}
COUNT=${KEYSTORM_KEYS:-3000}
RANDOM=$SEED
echo "storm seed $SEED, $COUNT keys (set KEYSTORM_SEED to replay)"

upgraded_board

# The editor again and again while the storm lasts: Esc and the bottom line
# leave the main menu, and the storm goes on in the next run.
touch "$WORK/go"
cat >"$WORK/loop.sh" <<EOS
cd "$BOARD"
while [ -f "$WORK/go" ]; do
  "$BUILD/yakocfg" -D.
  echo \$? >>"$WORK/exits"
done
echo storm-over
sleep 60
EOS
start 80 25 sh "$WORK/loop.sh"
wait_for "Parlorama Configuration Menu"

names=(Up Down Left Right Home End IC DC PPage NPage F1 F2 F3 F4 F5 F7 F10 F11 F12 S-F1 C-Right
       Enter Enter BSpace BSpace Tab BTab Space Space Space C-u C-e M-x M-1 Escape)
letters=(a b c d e f g h i j k l m n A B C D E F G H M N x y z 0 1 5 9 . - \\ :)
batch=()
# The storm goes out in batches a little apart, as typing comes: a pace of
# the input, not a wait for anything (what is checked holds at any pace).
flush() {
  [ ${#batch[@]} -gt 0 ] && tm send-keys -t =t: "${batch[@]}"
  batch=()
  sleep 0.01
}
for ((i = 0; i < COUNT; i++)); do
  r=$((RANDOM % 100))
  if [ $r -eq 99 ] && [ $((RANDOM % 3)) = 0 ]; then
    # Now and then the terminal changes size (smaller than the screen too).
    flush
    tm resize-window -t =t: -x $((60 + RANDOM % 41)) -y $((18 + RANDOM % 13))
  elif [ $r -lt 40 ]; then
    batch+=("${letters[RANDOM % ${#letters[@]}]}")
  elif [ $r -lt 85 ]; then
    batch+=("${names[RANDOM % ${#names[@]}]}")
  else
    flush
    col=$((RANDOM % 80)) row=$((RANDOM % 25)) btn=$((RANDOM % 10 == 0 ? 2 : 0))
    # Press and release as two writes, without the pauses of sgr_press, in
    # the SGR form or the classic one.
    if [ $((RANDOM % 2)) = 0 ]; then
      for final in M m; do
        # shellcheck disable=SC2046
        tm send-keys -t =t: -H $(printf '\033[<%d;%d;%d%s' $btn $((col + 1)) $((row + 1)) $final | od -An -tx1)
      done
    else
      for b in $btn 3; do
        tm send-keys -t =t: -H 1b 5b 4d $(printf '%x %x %x' $((b + 32)) $((col + 33)) $((row + 33)))
      done
    fi
  fi
  [ ${#batch[@]} -ge 8 ] && flush
done
flush

# The storm over, leave every screen and stop the loop: Esc after Esc until
# the loop says it has ended.
tm resize-window -t =t: -x 80 -y 25
rm -f "$WORK/go"
end=$((SECONDS + HANG))
until shows storm-over; do
  [ "$SECONDS" -lt "$end" ] || fail "the editor did not leave after the storm"
  tm send-keys -t =t: Escape
  sleep 0.1
done

runs=$(wc -l <"$WORK/exits")
bad=$(grep -cv '^1$' "$WORK/exits")
[ "$bad" = 0 ] || fail "$bad of $runs runs did not end with exit code 1: $(sort "$WORK/exits" | uniq -c | tr '\n' ' ')"
[ "$(stat -c %s "$CFG")" = 4096 ] || fail "YAKO.CFG is $(stat -c %s "$CFG") bytes"

# Offsets (0-based) some screen may change; any other byte must stay.
cmp -l "$WORK/before.cfg" "$CFG" | awk '
  function editable(o,   r, k) {
    if (o < 230) return 1
    if (o >= 523 && o < 543) { k = o - 523; return (k != 3 && k != 10 && k != 12 && k < 15) }
    if (o >= 1024 && o < 1024 + 23 * 32) return ((o - 1024) % 32) < 21
    if (o >= 2048 && o < 2048 + 12 * 64) { r = (o - 2048) % 64; return r < 6 || r == 15 || (r >= 16 && r < 24) || (r >= 28 && r < 44) }
    if (o >= 3072 && o < 3072 + 9 * 64) { r = (o - 3072) % 64; return r < 5 || (r >= 16 && r < 23) || r == 26 }
    return 0
  }
  { o = $1 - 1; n++; if (!editable(o)) { printf "byte %d changed from %s to %s\n", o, $2, $3; bad++ } }
  END { printf "%d bytes edited by the storm\n", n; exit bad > 0 }' >"$WORK/diff" ||
  { cat "$WORK/diff"; fail "the storm changed bytes no screen edits"; }
cat "$WORK/diff"
echo "ok: key storm of $COUNT keys over $runs runs"
