# The security screen in a real terminal on a demo board: open E, step to
# public room B, turn its use of the Default Settings off, set its levels and
# letters by keyboard and by mouse, leave. YAKO.CFG then differs from the
# file before in exactly those bytes of record 2 (at 1024 + 32 * 2).
source "$(dirname "$0")/lib.bash"

upgraded_board

run_editor
wait_for "Y.A.K.O. Parlorama Configuration Menu"
keys E
wait_for "Y.A.K.O. Security Attributes"
wait_line 3 "A.  Attributes for: ................. Default Settings"
wait_line 4 "B.  Use Default Settings? ........... n/a"
wait_line 10 "H.  Exclude Preference Attrib ......."

# Row A: Space twice to public room B, whose rows C to H hide while it uses
# the Default Settings; B turns that off and brings them back.
keys Space
wait_line 3 'Public Room "A"'
keys Space
wait_line 3 'Public Room "B"'
wait_line 4 " Yes"
[ -z "$(line 5)$(line 10)" ] || fail "rows C to H shown while the room uses the defaults"
keys B
wait_line 4 "B.  Use Default Settings? ........... No"
wait_line 5 "C.  Minimum Access Level ............   0"
wait_line 6 "D.  Maximum Access Level ............ 255"

# By keyboard: Down opens the editor of row C, and Enter carries on into
# those of rows D, E and F.
keys Down
typed 20
keys Enter
wait_line 5 "  20"
typed 180
keys Enter
wait_line 6 " 180"
typed abc
keys Enter
wait_line 7 "E.  Require Security Attrib ......... ABC"

# By mouse: from row F's editor to row H, then G, then C.
click 45 10
typed xyz
click_x10 45 9
wait_line 10 "H.  Exclude Preference Attrib ....... X"
typed all
click 45 5
wait_line 9 "G.  Require Preference Attrib ....... ALL"
typed 250
# A right click leaves the screen from the editor; the minimum 250 is above
# the maximum 180, so the two are exchanged.
click 60 15 2
wait_for "Press ESC or Right Button to Exit"
keys Escape
wait_for "exit=1"

# cmp -l: 1-based byte number, old and new byte in octal. Record 2 starts at
# byte 1089 (offset 1088): use-default 1 -> 0; minimum 0 -> 180 and maximum
# 255 -> 250 (16 bits each, low byte first); the four letter sets (32 bits
# each): required security A, B and C (14), excluded security left empty,
# required preference ALL (0x01FFFFFE), excluded preference X (0x01000000).
expected="1089 1 0
1090 0 264
1092 377 372
1094 0 16
1102 0 376
1103 0 377
1104 0 377
1105 0 1
1109 0 1"
actual=$(cmp -l "$WORK/before.cfg" "$CFG" | awk '{print $1, $2, $3}')
if [ "$actual" != "$expected" ]; then
  echo "--- expected differences:"
  echo "$expected"
  echo "--- differences found:"
  echo "$actual"
  fail "YAKO.CFG does not hold exactly the changes made"
fi
[ "$(stat -c %s "$CFG")" = 4096 ] || fail "YAKO.CFG is not 4096 bytes"
echo "PASS"
