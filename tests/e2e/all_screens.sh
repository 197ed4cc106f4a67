#!/bin/bash
# One whole run of the editor in a real terminal on a demo board: every item
# of the main menu opened in turn, a few values changed on each screen by
# keys and mouse clicks, each screen left another way, and the main menu left
# with Esc. YAKO.CFG afterwards differs from before in exactly the edited
# bytes.
source "$(dirname "$0")/lib.bash"

upgraded_board

menu() { wait_line 24 "Press ESC or Right Button to Exit"; }

run_editor
menu

# A: file paths. The first path's editor is open at once; typing replaces the
# value, which is stored in capitals with a closing backslash. A click on the
# left half of line 24 leaves.
keys a
wait_line 1 "Y.A.K.O. File Pathnames Setup"
tm send-keys -t =t: -l 'c:\yako'
wait_line 3 'C:\YAKO'
keys Enter
wait_line 3 'C:\YAKO\'
click 5 24
menu
expect_text 0 'C:\YAKO\'

# B: global switches, at offset 523. Letter D flips switch 4; a click on row J
# steps the sysop method (switch 9) and Right steps it again. Esc leaves.
keys b
wait_line 1 "Y.A.K.O. Global Preferences Setup"
keys d
click 50 12
keys Right
wait_line 12 "ALT-A or Scroll Lock"
keys Escape
menu
expect_toggled $((523 + 4))
expect_stepped $((523 + 9)) 2 4

# C: public/private rooms, record r at 2048 + 64 r. Room A stops using the
# default settings by its letter, a click on row K flips its whispering, the
# right button leaves.
keys c
wait_line 1 "Y.A.K.O. Public/Private Room Configuration"
keys Space
wait_line 3 'Public Room "A"'
keys b
wait_line 13 "Allow whispering?"
click 10 13
click 40 12 2
menu
expect_toggled $((2048 + 64 + 0))
expect_toggled $((2048 + 64 + 3))

# D: club rooms, record r at 3072 + 64 r. Room 1: the room type by its
# letter, use-default off by a click on row C, whispering by letter F; a
# click on the restore half of line 24 leaves this screen.
keys d
wait_line 1 "Y.A.K.O. Club YAKO Room Configuration"
keys Space
wait_line 3 'Club YAKO Room "1"'
keys b
wait_line 4 " 2: 2 users (2Hx1W)"
click 10 5
wait_line 8 "Allow whispering?"
keys f
click 70 24
menu
expect_stepped $((3072 + 64 + 26)) 1 7
expect_toggled $((3072 + 64 + 0))
expect_toggled $((3072 + 64 + 3))

# E: security, record r at 1024 + 32 r. Public room A stops using the default
# settings; a click on row C opens the minimum level, 20 typed and Enter
# store it and open the maximum, Esc there leaves the screen unchanged.
keys e
wait_line 1 "Y.A.K.O. Security Attributes"
keys Space
wait_line 3 'Public Room "A"'
keys b
wait_line 5 "Minimum Access Level"
click 10 5
keys 2 0 Enter
wait_line 5 " 20"
keys Escape
menu
expect_toggled $((1024 + 32 + 0))
expect_byte $((1024 + 32 + 1)) 20
expect_byte $((1024 + 32 + 2)) 0

keys Escape
wait_for "exit=1"

as_expected
echo "ok: $(cmp -l "$WORK/before.cfg" "$CFG" | wc -l) edited bytes changed, no other"
