# Public/private room preferences in a real terminal: open C, step to public
# room "C", turn its use-default off, change three switches, the file name and
# two colours, by keys and mouse reports, leave. YAKO.CFG then differs from
# the file before in exactly those bytes of record 3 (at 2048 + 64 * 3) and
# nowhere else.
source "$(dirname "$0")/lib.bash"

"$BUILD/tools/mkdemo" "$WORK/board" >/dev/null || fail "mkdemo"
CFG="$WORK/board/DATA/YAKO.CFG"
(cd "$WORK/board" && "$BUILD/yakocfg" -D. -U >/dev/null)
[ -f "$CFG" ] || fail "no YAKO.CFG after -U"
cp "$CFG" "$WORK/before.cfg"
# The review method of room C after its toggle, as the screen shows it.
if [ "$(od -An -tu1 -j $((2048 + 64 * 3 + 15)) -N1 "$CFG" | tr -d ' ')" = 0 ]; then
  review=creation
else
  review=entrance
fi

start 80 25 sh -c 'cd "$0" && "$1" -D.; echo "exit=$?"; sleep 60' "$WORK/board" "$BUILD/yakocfg"
wait_for "Y.A.K.O. Parlorama Configuration Menu"
keys c
wait_for "Y.A.K.O. Public/Private Room Configuration"
keys Space Space Space
wait_for 'Public Room "C"'
keys b                  # use-default off: the rows below come into view
wait_for "Allow whispering?"
keys k f                # whispering, delete empty rooms
sgr_press 40 9 0; sgr_release 40 9 0  # a click on line 10: the review method
wait_for "Review Method .................. Room $review"
keys d                  # the file-name editor opens on row D
wait_for "YAKOACT.SYS"
keys c h a t . a c t Enter
wait_for "filename ........... CHAT.ACT"
keys m                  # the room colours screen of this record
wait_for "Y.A.K.O. Public/Private Room Colors"
keys a                  # colour 0 one step on
x10_press 50 3 0; x10_release 50 3 0  # a click on line 4: colour 1 one step on
sleep 0.2
keys Escape
wait_for "Y.A.K.O. Public/Private Room Configuration"
keys Escape
wait_for "Y.A.K.O. Parlorama Configuration Menu"
keys Escape
wait_for "exit="
rc=$(screen | sed -n 's/^exit=//p')
[ "$rc" = 1 ] || fail "exit code $rc"

# The expected file: the file before with record 3 patched.
REC=$((2048 + 64 * 3))
byte() { od -An -tu1 -j "$1" -N1 "$WORK/before.cfg" | tr -d ' '; }
put() { printf "$(printf '\\%03o' "$2")" | dd of="$WORK/expected.cfg" bs=1 seek="$1" conv=notrunc status=none; }
toggled() { if [ "$(byte "$1")" = 0 ]; then echo 1; else echo 0; fi; }
cp "$WORK/before.cfg" "$WORK/expected.cfg"
[ "$(byte $REC)" != 0 ] || fail "public room C should start on the default settings"
put $REC 0                                    # usedefault
put $((REC + 3)) "$(toggled $((REC + 3)))"    # allow_whisper
put $((REC + 5)) "$(toggled $((REC + 5)))"    # delete_empty
put $((REC + 15)) "$(toggled $((REC + 15)))"  # review_method
put $((REC + 16)) $((($(byte $((REC + 16))) + 1) % 16))  # colors[0]
put $((REC + 17)) $((($(byte $((REC + 17))) + 1) % 16))  # colors[1]
i=0
for c in 67 72 65 84 46 65 67 84 0; do        # "CHAT.ACT" and its terminator
  put $((REC + 31 + i)) $c
  i=$((i + 1))
done

if ! cmp -s "$WORK/expected.cfg" "$CFG"; then
  echo "bytes that differ (offset from 1, expected, found):"
  cmp -l "$WORK/expected.cfg" "$CFG"
  fail "YAKO.CFG is not the file before with those changes"
fi
changed=$(cmp -l "$WORK/before.cfg" "$CFG")
echo "$changed" | while read -r off _ _; do
  [ "$off" -gt "$REC" ] && [ "$off" -le $((REC + 64)) ] || { echo "FAIL: byte $off changed"; exit 1; }
done || exit 1
[ "$(echo "$changed" | wc -l)" = 15 ] || fail "not 15 bytes changed"
echo "ok: public room C, 15 bytes of record 3 changed"
