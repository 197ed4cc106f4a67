# A terminal with 16 colours but only 256 colour pairs (xterm-16color): the
# bright backgrounds are drawn bright all the same, the pairs being given out
# as the screen first needs them. Its description is compiled here from the
# xterm-256color one, so the run does not depend on what terminfo has.
source "$(dirname "$0")/lib.bash"

export TERMINFO="$WORK/terminfo"
cat >"$WORK/xterm-16color.src" <<'EOF'
xterm-16color|xterm with 16 colours and 256 pairs,
	colors#16, pairs#256, ccc@, initc@,
	setab=\E[%?%p1%{8}%<%t4%p1%d%e10%p1%{8}%-%d%;m,
	setaf=\E[%?%p1%{8}%<%t3%p1%d%e9%p1%{8}%-%d%;m,
	use=xterm-256color,
EOF
tic -x -o "$TERMINFO" "$WORK/xterm-16color.src" || fail "tic could not compile xterm-16color"
[ "$(TERM=xterm-16color tput colors) $(TERM=xterm-16color tput pairs)" = "16 256" ] || fail "description not in use"

# keyecho's strip on line 23: background i under foreground 15 - i, every
# one of the 16 in its own colours.
start 80 25 env TERM=xterm-16color "$BUILD/tools/keyecho" 100
wait_for "mouse: yes"
strip=$(screen_colours | sed -n 23p)
for code in 93m 44m 33m 104m 30m 107m 90m 47m 37m 100m 101m 103m 105m 106m; do
  printf '%s' "$strip" | grep -qF $'\033['"$code" || fail "colour code $code missing from the strip"
done

# The editor with a chart whose highlight is yellow (14) on light blue (9):
# the highlighted menu item and the hint line of a screen on light blue.
BOARD="$WORK/board"
"$BUILD/tools/mkdemo" "$BOARD" >/dev/null || fail "mkdemo failed"
printf '\016\011' | dd of="$BOARD/CONFIG.SL2" bs=1 seek=2148 conv=notrunc 2>/dev/null
light_blue_on() { screen_colours | sed -n "$1p" | grep -qF $'\033[104m'; }
run_editor TERM=xterm-16color
wait_for "Parlorama Configuration Menu"
light_blue_on 6 || fail "highlighted menu item not on light blue: $(screen_colours | sed -n 6p | od -c | head -3)"
screen_colours | sed -n 6p | grep -qF $'\033[44m' && fail "highlighted menu item on dark blue"
screen_colours | sed -n 6p | grep -qF $'\033[93m' || fail "highlighted menu item not yellow"
keys Enter
wait_for "Press ESC or Right Button when Done"
light_blue_on 24 || fail "hint line not on light blue"
keys Escape
wait_for "Parlorama Configuration Menu"
keys Escape
wait_for "exit=1"
echo "ok: 16 colours"
