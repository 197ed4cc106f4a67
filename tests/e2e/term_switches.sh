# The terminal switches, by what the terminal receives (tools/ptyrec records
# every byte the editor sends on a pseudo-terminal of its own): --no-mouse
# sends no mouse request, --mono and NO_COLOR no colour sequence (the
# highlight in reverse video, bright text bold), --ascii only ASCII bytes
# even in a UTF-8 locale. -U never starts the terminal, whatever the switches.
source "$(dirname "$0")/lib.bash"

make_board
(cd "$BOARD" && "$BUILD/yakocfg" -D. -U >/dev/null)
# The first path holds code page 437 bytes beyond ASCII (a hand-edited file):
# C:\, light shade, e acute, a double corner, backslash.
printf 'C:\\\260\202\311\\\0' | dd of="$CFG" bs=1 conv=notrunc status=none || fail "no YAKO.CFG"
cd "$BOARD" || fail "no board"

# What the terminal received, by kind.
mouse_requests() { LC_ALL=C grep -aoE $'\033\\[\\?[0-9;]*h' "$1" | grep -E '[?;](9|100[0-6]|101[56])[;h]'; }
colour_sequences() {
  LC_ALL=C grep -aoE $'\033\\[[0-9;:]*m|\033\\]1?0?4;' "$1" |
    LC_ALL=C grep -aE $'\033\\]|[[;](3[0-9]|4[0-9]|9[0-7]|10[0-7])[;:m]'
}
sgr_with() { LC_ALL=C grep -aoE $'\033\\[[0-9;]*m' "$1" | grep -qE "[[;]$2[;m]"; }
beyond_ascii() { LC_ALL=C grep -caP '[\x80-\xff]' "$1"; }

# run ARGS TERM LOCALE NO_COLOR: the editor on the menu, screen A (the path
# above), screen B (yes/no values), the menu left; every byte it sent in
# $WORK/sent. "-" is no argument and NO_COLOR unset; "empty" is NO_COLOR set
# to nothing.
run() {
  local args=() env=(env -u NO_COLOR "TERM=$2" "LC_ALL=$3")
  [ "$1" = - ] || IFS=, read -ra args <<<"$1"
  case $4 in
    -) ;;
    empty) env+=("NO_COLOR=") ;;
    *) env+=("NO_COLOR=$4") ;;
  esac
  "${env[@]}" "$BUILD/tools/ptyrec" -o "$WORK/sent" quiet=500 send=a quiet=300 send='\e' quiet=300 \
    send=b quiet=300 send='\e' quiet=300 send='\e' end -- "$BUILD/yakocfg" -D. "${args[@]}" \
    >"$WORK/report" || fail "ptyrec failed"
  grep -qx "end: exit 1" "$WORK/report" || fail "$1 $2 $3: the editor did not end with exit code 1"
  for title in "File Pathnames Setup" "Global Preferences Setup"; do
    LC_ALL=C grep -qaF "$title" "$WORK/sent" || fail "$1 $2 $3: screen '$title' never shown"
  done
}

# ARGS (comma-separated)   TERM            LOCALE   NO_COLOR  MOUSE COLOUR UNICODE
cases='
-                          xterm-256color  C.UTF-8  -         yes   yes    yes
--no-mouse                 xterm-256color  C.UTF-8  -         no    yes    yes
--mono                     xterm-256color  C.UTF-8  -         yes   no     yes
-                          xterm-256color  C.UTF-8  1         yes   no     yes
-                          xterm-256color  C.UTF-8  empty     yes   yes    yes
--ascii                    xterm-256color  C.UTF-8  -         yes   yes    no
-                          xterm-256color  C        -         yes   yes    no
--mono                     xterm           C.UTF-8  -         yes   no     yes
--mono                     rxvt-unicode    C.UTF-8  -         yes   no     yes
--mono                     linux           C.UTF-8  -         no    no     yes
--ascii                    screen          C.UTF-8  -         yes   yes    no
--no-mouse,--mono,--ascii  tmux-256color   C.UTF-8  -         no    no     no
'
while read -r args term locale nocolor mouse colour unicode; do
  [ -n "$args" ] || continue
  what="$args TERM=$term LC_ALL=$locale NO_COLOR=$nocolor"
  run "$args" "$term" "$locale" "$nocolor"
  sent="$WORK/sent"
  if [ "$mouse" = yes ]; then
    mouse_requests "$sent" >/dev/null || fail "$what: no mouse request"
  else
    ! mouse_requests "$sent" >/dev/null || fail "$what: mouse requested: $(mouse_requests "$sent" | cat -v)"
  fi
  if [ "$colour" = yes ]; then
    colour_sequences "$sent" >/dev/null || fail "$what: no colour sequence"
  else
    ! colour_sequences "$sent" >/dev/null ||
      fail "$what: colour sequences sent: $(colour_sequences "$sent" | sort -u | cat -v | tr '\n' ' ')"
    # The highlight and the hint line in reverse video, bright text bold.
    sgr_with "$sent" 7 || fail "$what: nothing in reverse video"
    sgr_with "$sent" 1 || fail "$what: nothing bold"
  fi
  if [ "$unicode" = yes ]; then
    [ "$(beyond_ascii "$sent")" -gt 0 ] || fail "$what: the path's glyphs not sent as Unicode"
  else
    [ "$(beyond_ascii "$sent")" = 0 ] || fail "$what: bytes beyond ASCII sent"
  fi
  echo "ok: $what: mouse $mouse, colour $colour, unicode $unicode"
done <<<"$cases"

# -U with every switch and NO_COLOR: the update message alone, nothing for
# a full screen, the file updated.
rm -f "$CFG"
env NO_COLOR=1 TERM=xterm-256color LC_ALL=C.UTF-8 "$BUILD/tools/ptyrec" -o "$WORK/sent" quiet=1000 end -- \
  "$BUILD/yakocfg" -D. -U --no-mouse --mono --ascii >"$WORK/report" || fail "ptyrec failed"
grep -qx "end: exit 1" "$WORK/report" || fail "-U with the switches did not end with exit code 1"
LC_ALL=C grep -qaF "Y.A.K.O. configuration updated" "$WORK/sent" || fail "-U: no update message"
! LC_ALL=C grep -qa $'\033' "$WORK/sent" || fail "-U with the switches sent escape sequences: $(cat -v "$WORK/sent")"
[ "$(stat -c %s "$CFG")" = 4096 ] || fail "-U with the switches made no YAKO.CFG"
echo "ok: terminal switches"
