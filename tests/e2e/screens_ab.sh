# File paths and global switches in a real terminal: open A, change path B,
# open B, step two switches (one by its letter, one by a click on its line),
# leave. YAKO.CFG then differs from the file before in exactly those bytes:
# the new path with its terminating zero in slot 1 (offset 46), switch 4 and
# switch 9 (offsets 523 + 4 and 523 + 9).
source "$(dirname "$0")/lib.bash"

"$BUILD/tools/mkdemo" "$WORK/board" >/dev/null || fail "mkdemo"
CFG="$WORK/board/DATA/YAKO.CFG"
(cd "$WORK/board" && "$BUILD/yakocfg" -D. -U >/dev/null)
[ -f "$CFG" ] || fail "no YAKO.CFG after -U"
cp "$CFG" "$WORK/before.cfg"

byte() { od -An -tu1 -j "$1" -N1 "$WORK/before.cfg" | tr -d ' '; }
put() { printf "$(printf '\\%03o' "$2")" | dd of="$WORK/expected.cfg" bs=1 seek="$1" conv=notrunc status=none; }
sw4=$(byte $((523 + 4)))
sw9=$(byte $((523 + 9)))
[ "$sw9" -ge 0 ] && [ "$sw9" -le 3 ] || fail "switch 9 of the demo board out of range: $sw9"
methods=("SL's ALT-A flag set" "Scroll Lock Key set" "ALT-A or Scroll Lock" "ALT-A and Scroll Lock")
if [ "$sw4" = 0 ]; then icons="Yes"; else icons="No"; fi

start 80 25 sh -c 'cd "$0" && "$1" -D.; echo "exit=$?"; sleep 60' "$WORK/board" "$BUILD/yakocfg"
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
wait_for "exit="
rc=$(screen | sed -n 's/^exit=//p')
[ "$rc" = 1 ] || fail "exit code $rc"

# The expected file: the file before with path B and the two switches patched.
cp "$WORK/before.cfg" "$WORK/expected.cfg"
i=0
for c in 68 58 92 76 65 78 71 92 0; do  # "D:\LANG\" and its terminator
  put $((46 + i)) $c
  i=$((i + 1))
done
put $((523 + 4)) $(((sw4 + 1) % 2))
put $((523 + 9)) $(((sw9 + 1) % 4))

if ! cmp -s "$WORK/expected.cfg" "$CFG"; then
  echo "bytes that differ (offset from 1, expected, found):"
  cmp -l "$WORK/expected.cfg" "$CFG"
  fail "YAKO.CFG is not the file before with those changes"
fi
changed=$(cmp -l "$WORK/before.cfg" "$CFG" | wc -l)
echo "ok: path B and switches 4 and 9 written, $changed bytes changed"
