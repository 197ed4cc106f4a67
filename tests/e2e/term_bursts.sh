# Input that arrives in one read: a press and its release written to the
# terminal in one write are one click, in both report forms, and so is
# everything else in the write, in its order; in the editor such a click on
# the main menu opens its item.
source "$(dirname "$0")/lib.bash"

run_in "$WORK" 80 25 "$BUILD/tools/keyecho" 10
wait_for "codes: 0  "

# SGR: a left click, a right click, two left clicks, each in one write.
bytes '\033[<0;30;7M\033[<0;30;7m'
expect_codes 1 "5@29,6"
bytes '\033[<2;5;5M\033[<2;5;5m'
expect_codes 2 "5@29,6 27"
bytes '\033[<0;11;3M\033[<0;11;3m\033[<0;12;4M\033[<0;12;4m'
expect_codes 4 "5@29,6 27 5@10,2 5@11,3"
# X10: a left click in one write.
bytes '\033[M !!\033[M#!!'
expect_codes 5 "5@29,6 27 5@10,2 5@11,3 5@0,0"
# Keys, a click and a key sequence in one write, in their order.
bytes 'ab\033[<0;41;9M\033[<0;41;9m\033[A'
expect_codes 9 "5@29,6 27 5@10,2 5@11,3 5@0,0 65 66 5@40,8 172"
keys q  # the last code; keyecho then leaves
wait_for "exit=0"

# The editor: a click on menu item B, press and release in one write.
upgraded_board
run_editor
wait_for "Press ESC or Right Button to Exit"
item=$(screen | grep -n "B\.  Global Pref" | cut -d: -f1)
[ -n "$item" ] || fail "menu item B not found"
col=$(line "$item" | grep -bo "B\.  Global" | cut -d: -f1)
bytes "\\033[<0;$((col + 3));${item}M\\033[<0;$((col + 3));${item}m"
wait_for "Y.A.K.O. Global Preferences Setup"
keys Escape
wait_for "Press ESC or Right Button to Exit"
keys Escape
wait_for "exit=1"
cmp -s "$WORK/before.cfg" "$CFG" || fail "YAKO.CFG changed"
echo "ok: a press and its release in one write are one click (SGR, X10, with keys around them, on the menu)"
