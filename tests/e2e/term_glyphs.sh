# Code page 437 on the terminal: the Unicode characters in a UTF-8 locale
# (control bytes as their glyphs), the nearest ASCII in any other; and the
# colours: 16 on 16 where the terminal has them.
source "$(dirname "$0")/lib.bash"


start 80 25 "$BUILD/tools/keyecho" 100
wait_for "utf8: yes"
[ "$(line 1)" = " keyecho ☺⌂ß the input code of every key and click" ] || fail "title: '$(line 1)'"
[ "$(line 22)" = "└$(printf '─%.0s' $(seq 78))┘" ] || fail "box bottom: '$(line 22)'"
# The last cell of an 80 x 25 terminal is drawn without scrolling it.
[ "$(line 25)" = "$(printf '%79s■' '')" ] || fail "last cell: '$(line 25)'"
# keyecho's strip on line 23: background i under foreground 15 - i, so the
# bright backgrounds (100-107) and the dark foregrounds must all be there.
strip=$(screen_colours | sed -n 23p)
for code in 93m 44m 33m 104m 30m 107m 90m 47m 37m 100m; do
  printf '%s' "$strip" | grep -qF $'\033['"$code" || fail "colour code $code missing from the strip"
done

# A locale that is not UTF-8: ASCII only, nothing beyond it sent.
start 80 25 env LC_ALL=C "$BUILD/tools/keyecho" 100
wait_for "utf8: no"
[ "$(line 1)" = " keyecho *^B the input code of every key and click" ] || fail "ASCII title: '$(line 1)'"
[ "$(line 2)" = "+$(printf -- '-%.0s' $(seq 78))+" ] || fail "ASCII box: '$(line 2)'"
screen | LC_ALL=C grep -q '[^ -~]' && fail "bytes beyond ASCII on the screen"

# A UTF-8 locale that is not installed here still means a UTF-8 terminal.
start 80 25 env -u LC_ALL LC_CTYPE= LANG=xx_YY.UTF-8 "$BUILD/tools/keyecho" 100
wait_for "utf8: yes"
[ "$(line 2)" = "┌$(printf '─%.0s' $(seq 78))┐" ] || fail "box top: '$(line 2)'"

# An 8-colour xterm: mouse yes, no bright colour codes, bold for bright text.
start 80 25 env TERM=xterm "$BUILD/tools/keyecho" 100
wait_for "mouse: yes"
strip=$(screen_colours | sed -n 23p)
printf '%s' "$strip" | grep -q $'\033\\[\\(9[0-7]\\|10[0-7]\\)m' && fail "bright colour codes on 8 colours"
printf '%s' "$strip" | grep -qF $'\033[1m' || fail "no bold on 8 colours"
# No colours at all (vt100): bright text bold, coloured backgrounds reversed.
start 80 25 env TERM=vt100 "$BUILD/tools/keyecho" 100
wait_for "utf8: yes"
[ "$(line 1)" = " keyecho ☺⌂ß the input code of every key and click" ] || fail "vt100 title: '$(line 1)'"
screen_colours | sed -n 1p | grep -qF $'\033[1;7m' || fail "vt100: title not bold and reversed"
echo "ok: glyphs and colours"
