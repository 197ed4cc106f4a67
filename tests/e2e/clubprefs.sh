#!/bin/bash
# The club room screen in a real terminal on a demo board: two club rooms
# edited by keys and mouse clicks, the screen left by a click on the restore
# hint of line 24 and the editor by the right button. YAKO.CFG afterwards
# differs from before in exactly the edited bytes.
source "$(dirname "$0")/lib.bash"

upgraded_board

run_editor
wait_for "Y.A.K.O. Parlorama Configuration Menu"

keys d
wait_line 1 "Y.A.K.O. Club YAKO Room Configuration"
wait_line 3 "A.  Preferences for ............... Default Settings"
[ "$(line 4)" = "B.  Room Type ..................... n/a" ] || fail "record 0 room type: '$(line 4)'"
keys Space
wait_line 3 'Club YAKO Room "1"'
# The demo board's rooms take the default settings: rows D to N are hidden.
for l in 6 10 16; do [ -z "$(line $l)" ] || fail "line $l shown while room 1 uses the defaults"; done
keys b                           # room type 1 -> 2
wait_line 4 "B.  Room Type .....................  2: 2 users (2Hx1W)"
click 10 5                       # row C: use default settings off
wait_line 6 "D.  Allow express exit? ........... Yes"
keys d                           # express exit off
wait_line 6 "D.  Allow express exit? ........... No"
keys n Right                     # time remaining colour stepped twice
wait_line 16 "N.  Time remaining color .......... Blue"
click 40 14                      # row L: window 5 colour stepped forwards
wait_line 14 "L.  Window 5 color ................ Lt Cyan"
keys Left Left                   # and twice back
wait_line 14 "L.  Window 5 color ................ Lt Blue"
click 5 3                        # row A: on to room 2
wait_line 3 'Club YAKO Room "2"'
[ -z "$(line 9)" ] || fail "line 9 shown while room 2 uses the defaults"
keys Up Space                    # Up on row A goes to row C there; Space turns it off
wait_line 9 "G.  Allow Invitations? ............ Yes"
click 2 9                        # row G: invitations off
wait_line 9 "G.  Allow Invitations? ............ No"
click 70 24                      # the restore hint half of line 24 leaves too
wait_for "Press ESC or Right Button to Exit"
click 40 12 2                    # the right button leaves the main menu
wait_for "exit=1"

# Club record r starts at 3072 + 64 r: usedefault +0, express_exit +1,
# allow_invite +4, colors +16, roomtype +26.
room1=$((3072 + 64)) room2=$((3072 + 128))
declare -A want=(
  [$((room1 + 0))]=$(toggled $((room1 + 0)))
  [$((room1 + 1))]=$(toggled $((room1 + 1)))
  [$((room1 + 20))]=$((($(before_byte $((room1 + 20))) + 15) % 16))
  [$((room1 + 22))]=$((($(before_byte $((room1 + 22))) + 2) % 16))
  [$((room1 + 26))]=$((($(before_byte $((room1 + 26))) + 1) % 7))
  [$((room2 + 0))]=$(toggled $((room2 + 0)))
  [$((room2 + 4))]=$(toggled $((room2 + 4)))
)
expected=$(for off in "${!want[@]}"; do
  printf '%d %o %o\n' $((off + 1)) "$(before_byte "$off")" "${want[$off]}"
done | sort -n)
actual=$(cmp -l "$WORK/before.cfg" "$CFG" | awk '{print $1, $2 + 0, $3 + 0}' | sort -n)
if [ "$expected" != "$actual" ]; then
  printf 'expected (offset from 1, old, new in octal):\n%s\nactual:\n%s\n' "$expected" "$actual"
  fail "YAKO.CFG differs from the edits"
fi
[ "$(stat -c %s "$CFG")" = 4096 ] || fail "YAKO.CFG changed its length"
echo "ok: the $(echo "$expected" | wc -l) edited bytes changed, no other"
