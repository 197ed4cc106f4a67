# Public/private room preferences in a real terminal: open C, step to public
# room "C", turn its use-default off, change three switches, the file name and
# two colours, by keys and mouse reports, leave. YAKO.CFG then differs from
# the file before in exactly those bytes of record 3 (at 2048 + 64 * 3) and
# nowhere else.
source "$(dirname "$0")/lib.bash"

upgraded_board
# The review method of room C after its toggle, as the screen shows it.
if [ "$(before_byte $((2048 + 64 * 3 + 15)))" = 0 ]; then
  review=creation
else
  review=entrance
fi

run_editor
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
colour0=$(line 3) colour1=$(line 4)
keys a                  # colour 0 one step on
wait_until "$HANG" "A did not step colour 0" eval '[ "$(line 3)" != "$colour0" ]'
x10_press 50 3 0; x10_release 50 3 0  # a click on line 4: colour 1 one step on
wait_until "$HANG" "the click did not step colour 1" eval '[ "$(line 4)" != "$colour1" ]'
keys Escape
wait_for "Y.A.K.O. Public/Private Room Configuration"
keys Escape
wait_for "Y.A.K.O. Parlorama Configuration Menu"
keys Escape
ended_with 1

# The expected file: the file before with record 3 patched.
REC=$((2048 + 64 * 3))
[ "$(before_byte $REC)" != 0 ] || fail "public room C should start on the default settings"
expect_byte $REC 0                 # usedefault
expect_toggled $((REC + 3))        # allow_whisper
expect_toggled $((REC + 5))        # delete_empty
expect_toggled $((REC + 15))       # review_method
expect_stepped $((REC + 16)) 1 16  # colors[0]
expect_stepped $((REC + 17)) 1 16  # colors[1]
expect_text $((REC + 31)) CHAT.ACT
as_expected
changed=$(cmp -l "$WORK/before.cfg" "$CFG")
echo "$changed" | while read -r off _ _; do
  [ "$off" -gt "$REC" ] && [ "$off" -le $((REC + 64)) ] || { echo "FAIL: byte $off changed"; exit 1; }
done || exit 1
[ "$(echo "$changed" | wc -l)" = 15 ] || fail "not 15 bytes changed"
echo "ok: public room C, 15 bytes of record 3 changed"
