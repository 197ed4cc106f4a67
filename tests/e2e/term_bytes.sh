# What the screen sends: each screen's first frame and a Down on it, on four
# kinds of terminal (two that erase in colour, two that do not), at most the
# bytes it sends today (a regression fails);
# a Down on the main menu of xterm within 90 bytes, with no reset of the
# attributes after the update and one sequence for each change of colour.
source "$(dirname "$0")/lib.bash"

make_board
cd "$BOARD" || fail "no board"
# terminal | screen | keys that open it | most bytes of its first frame | of a Down
limits=(
  "xterm-256color|main menu||418|83"
  "xterm-256color|file paths|a|509|40"
  "xterm-256color|global switches|b|974|41"
  "xterm-256color|public/private|c|1016|55"
  "xterm-256color|room colours|cm|554|48"
  "xterm-256color|club rooms|d|1090|55"
  "xterm-256color|security|e|673|55"
  "linux|main menu||375|87"
  "linux|file paths|a|538|41"
  "linux|global switches|b|1055|41"
  "linux|public/private|c|1101|56"
  "linux|security|e|723|56"
  "screen|main menu||2418|87"
  "screen|global switches|b|2124|116"
  "screen|security|e|1942|122"
  "tmux-256color|main menu||2412|83"
  "tmux-256color|global switches|b|2043|116"
  "tmux-256color|security|e|1892|118"
)
for entry in "${limits[@]}"; do
  IFS='|' read -r term name open most_frame most_move <<<"$entry"
  steps=(quiet=300)
  for ((i = 0; i < ${#open}; i++)); do steps+=("send=${open:$i:1}" quiet=300); done
  steps+=("send=\\e[B" quiet=300 "send=\\e" quiet=200 "send=\\e" quiet=200 "send=\\e" end)
  TERM=$term LC_ALL=C.UTF-8 "$BUILD/tools/ptyrec" -o "$WORK/sent" "${steps[@]}" -- "$BUILD/yakocfg" -D. \
    >"$WORK/report" || fail "$term $name: ptyrec failed"
  grep -qx "end: exit 1" "$WORK/report" || fail "$term $name: the run did not end with exit code 1"
  n=$(( ${#open} + 1 ))
  frame=$(grep '^quiet:' "$WORK/report" | sed -n "${n}p" | awk '{ print $2 }')
  move=$(grep '^quiet:' "$WORK/report" | sed -n "$((n + 1))p" | awk '{ print $2 }')
  [ -n "$frame" ] && [ "$frame" -gt 100 ] && [ "$frame" -le "$most_frame" ] ||
    fail "$term $name: the first frame sent ${frame:-?} bytes, at most $most_frame before"
  [ -n "$move" ] && [ "$move" -gt 20 ] && [ "$move" -le "$most_move" ] ||
    fail "$term $name: a Down sent ${move:-?} bytes, at most $most_move before"
  echo "$term $name: first frame $frame bytes, Down $move bytes"
  if [ "$term $name" = "xterm-256color main menu" ]; then
    [ "$move" -le 90 ] || fail "a Down on the main menu sent $move bytes, more than 90"
    before=$(grep '^quiet:' "$WORK/report" | sed -n '1p' | awk '{ print $2 }')
    dd if="$WORK/sent" bs=1 skip="$before" count="$move" status=none >"$WORK/move"
    # One item back to plain, the next one highlighted: two changes of colour,
    # each one sequence, and no reset after them.
    sgr=$(grep -ao $'\e\\[[0-9;]*m' "$WORK/move" | wc -l)
    [ "$sgr" -eq 2 ] || fail "the Down on the main menu set the colours $sgr times: $(cat -v "$WORK/move")"
    grep -aq $'\e\\[m\\|\e(B' "$WORK/move" && fail "the Down on the main menu reset the attributes: $(cat -v "$WORK/move")"
    grep -aq 'A.  File Pathnames Setup' "$WORK/move" && grep -aq 'B.  Global Pref. Switches' "$WORK/move" ||
      fail "the Down on the main menu did not draw both items: $(cat -v "$WORK/move")"
  fi
done
echo "ok: bytes the screen sends"
