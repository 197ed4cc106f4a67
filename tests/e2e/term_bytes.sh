# What the screen sends: each screen's first frame and a Down on it, on three
# kinds of terminal, at most the bytes it sends today (a regression fails);
# a Down on the main menu of xterm within 90 bytes, with no reset of the
# attributes after the update and one sequence for each change of colour.
source "$(dirname "$0")/lib.bash"

make_board
cd "$BOARD" || fail "no board"
# terminal | screen | keys that open it | most bytes of its first frame | of a Down
limits=(
  "xterm-256color|main menu||2609|83"
  "xterm-256color|file paths|a|2093|110"
  "xterm-256color|global switches|b|2171|116"
  "xterm-256color|public/private|c|2159|120"
  "xterm-256color|room colours|cm|1868|120"
  "xterm-256color|club rooms|d|2247|122"
  "xterm-256color|security|e|2001|118"
  "linux|main menu||2566|87"
  "linux|file paths|a|2138|114"
  "linux|global switches|b|2252|116"
  "linux|public/private|c|2244|124"
  "linux|security|e|2051|122"
  "screen|main menu||4773|87"
  "screen|global switches|b|2252|116"
  "screen|security|e|2051|122"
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
