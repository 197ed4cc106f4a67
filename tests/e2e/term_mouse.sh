# Mouse reports as a terminal writes them (SGR 1006 and the classic X10
# form), through the terminal backend, the mouse driver and the input reader.
source "$(dirname "$0")/lib.bash"

# A terminal larger than the screen: the screen sits at the top left.
run_in "$WORK" 100 30 "$BUILD/tools/keyecho" 13
wait_for "codes: 0  "
[ "$(pane '#{mouse_standard_flag} #{mouse_sgr_flag}')" = "1 1" ] ||
  fail "mouse reporting is not on: $(pane '#{mouse_standard_flag} #{mouse_sgr_flag}')"

# SGR: left click, right alone (Esc), left and right together, middle.
sgr_press 10 5 0
sgr_release 10 5 0
sgr_press 3 4 2
sgr_release 3 4 2
sgr_press 20 7 0
sgr_press 20 7 2
sgr_release 20 7 2
sgr_release 20 7 0
sgr_press 79 24 1
sgr_release 79 24 1
expect_codes 4 "5@10,5 27 5@20,7 5@79,24"

# Pressed on one cell, released on another: the cell pressed counts.
sgr_press 12 9 0
sgr_release 40 15 0
expect_codes 5 "5@10,5 27 5@20,7 5@79,24 5@12,9"

# A key typed with the button held, both there when the reader looks: the key
# comes first, the click after it.
bytes '\033[<0;31;4Mb'
wait_for "codes: 6  "
sgr_release 30 3 0
expect_codes 7 "5@10,5 27 5@20,7 5@79,24 5@12,9 66 5@30,3"

# X10: left click, right click alone, left click at the screen's last cell.
x10_press 33 11 0
x10_release 33 11
x10_press 5 6 2
x10_release 5 6
x10_press 79 24 0
x10_release 79 24
expect_codes 10 "5@10,5 27 5@20,7 5@79,24 5@12,9 66 5@30,3 5@33,11 27 5@79,24"

# Outside the 80 x 25 screen a click is not reported, in either form; the
# key after it is the next code.
sgr_press 90 5 0
sgr_release 90 5 0
sgr_press 10 27 0
sgr_release 10 27 0
x10_press 95 28 0
x10_release 95 28
keys c
expect_codes 11 "5@10,5 27 5@20,7 5@79,24 5@12,9 66 5@30,3 5@33,11 27 5@79,24 67"

# Leaving turns mouse reporting off again.
keys Tab q  # the last two codes; keyecho then leaves
wait_for "exit=0"
[ "$(pane '#{mouse_any_flag}')" = 0 ] || fail "mouse reporting left on"
screen | grep -qF "keyecho: 5@10,5 27" || fail "keyecho's summary missing"
echo "ok: mouse"
