# What the editor costs on a terminal, measured on a pseudo-terminal of its
# own (tools/ptyrec): the first frame and a highlight move send little, an
# idle menu sends nothing and takes no processor time.
source "$(dirname "$0")/lib.bash"

make_board
cd "$BOARD" || fail "no board"
for term in xterm-256color linux; do
  TERM=$term LC_ALL=C.UTF-8 "$BUILD/tools/ptyrec" quiet=300 send='\e[B' quiet=300 idle=2000 \
    send='\e' end -- "$BUILD/yakocfg" -D. >"$WORK/report" || fail "ptyrec failed"
  first=$(sed -n '1s/^quiet: \([0-9]*\) bytes.*/\1/p' "$WORK/report")
  move=$(sed -n '3s/^quiet: \([0-9]*\) bytes.*/\1/p' "$WORK/report")
  cpu=$(sed -n 's/^idle: 2000 ms, processor \([0-9.]*\) ms, \([0-9]*\) bytes/\1 \2/p' "$WORK/report")
  # The first frame writes each of its 2,000 cells once, blank ones too.
  [ -n "$first" ] && [ "$first" -gt 300 ] && [ "$first" -lt 3000 ] || fail "$term: first frame of $first bytes"
  # One item back to plain, the next one highlighted: two lines' worth.
  [ -n "$move" ] && [ "$move" -gt 20 ] && [ "$move" -lt 300 ] || fail "$term: a highlight move sent $move bytes"
  set -- $cpu
  [ "${2:-x}" = 0 ] || fail "$term: idle menu sent ${2:-?} bytes"
  awk -v c="${1:-999}" 'BEGIN { exit !(c < 20) }' || fail "$term: idle menu used ${1:-?} ms of processor in 2 s"
  grep -qx "end: exit 1" "$WORK/report" || fail "$term: Esc did not end the run with exit code 1"
  echo "$term: first frame $first bytes, highlight move $move bytes, idle 2 s: $1 ms processor"
done
echo "ok: program cost"
