# File paths and global switches in a real terminal: open A, change path B,
# open B, step two switches (one by its letter, one by a click on its line),
# leave. YAKO.CFG then differs from the file before in exactly those bytes:
# the new path with its terminating zero in slot 1 (offset 46), switch 4 and
# switch 9 (offsets 523 + 4 and 523 + 9).
source "$(dirname "$0")/lib.bash"

upgraded_board

sw4=$(before_byte $((523 + 4)))
sw9=$(before_byte $((523 + 9)))
[ "$sw9" -ge 0 ] && [ "$sw9" -le 3 ] || fail "switch 9 of the demo board out of range: $sw9"
methods=("SL's ALT-A flag set" "Scroll Lock Key set" "ALT-A or Scroll Lock" "ALT-A and Scroll Lock")
if [ "$sw4" = 0 ]; then icons="Yes"; else icons="No"; fi

run_editor
wait_for "Y.A.K.O. Parlorama Configuration Menu"
keys a
wait_for "Y.A.K.O. File Pathnames Setup"
keys Down               # from path A to path B
keys d : '\' l a n g    # typing at once replaces the old value
wait_for 'D:\LANG'
keys Escape             # leaves, keeping the text as edited
wait_for "Y.A.K.O. Parlorama Configuration Menu"
keys b
wait_for "Y.A.K.O. Global Preferences Setup"
keys d                  # row D selected and flipped
wait_for "Draw public room icons? .......... $icons"
sgr_press 10 11 0; sgr_release 10 11 0  # a click on line 12: the method one step on
wait_for "Sysop Available Method ........... ${methods[$(((sw9 + 1) % 4))]}"
keys Escape
wait_for "Y.A.K.O. Parlorama Configuration Menu"
keys Escape
ended_with 1

# The expected file: the file before with path B and the two switches patched.
expect_text 46 'D:\LANG\'
expect_byte $((523 + 4)) $(((sw4 + 1) % 2))
expect_byte $((523 + 9)) $(((sw9 + 1) % 4))
as_expected
changed=$(cmp -l "$WORK/before.cfg" "$CFG" | wc -l)
echo "ok: path B and switches 4 and 9 written, $changed bytes changed"
