# "/" on the main menu in a real terminal: the search opens over the menu,
# typed words list the settings they find, Enter opens the first on its
# record (a room using the defaults: on its use-default line), Down chooses
# the next one and Enter opens the room colours screen on that record and
# colour, Space steps it, Esc goes back through the screens to the menu, and
# leaving saves only that colour. Esc in the search puts the menu back.
source "$(dirname "$0")/lib.bash"

upgraded_board
get() { (cd "$BOARD" && "$BUILD/yakocfg" -D. --get "$1"); }
before=$(get colors.default.whisper)
[ -n "$before" ] || fail "no value of colors.default.whisper"
[ "$(get public.room_c.use_default)" = Yes ] || fail "the demo's room C no longer uses the defaults"

cursor_on() { [ "$(pane '#{cursor_y}')" = "$1" ]; }
screen_is() { [ "$(screen)" = "$1" ]; }

run_editor
wait_for "Press ESC or Right Button to Exit"

# Room C uses the Default Settings: its whisper line is hidden, so the jump
# lands on its use-default line.
keys /
wait_line 3 "Find a setting:"
typed "whisper room_c"
# Both lines cut alike, to make room for the longer one and the values.
wait_line 5 'C. Publi... > Public Room "C" > K. Allow whispering?'
line_shows 6 'C. Publi... > Public Room "C" > M. Room Colors > E. Whisper text color' ||
  fail "the second result"
line_shows 23 "2 found." || fail "the count"
keys Enter
wait_line 1 "Y.A.K.O. Public/Private Room Configuration"
line_shows 3 'Public Room "C"' || fail "the record in hand is not room C"
line_shows 4 "B.  Use default settings?" || fail "no use-default line"
[ -z "$(line 13)" ] || fail "the hidden lines show"
keys Escape
wait_line 24 "Press ESC or Right Button to Exit"

# The Default Settings' whisper colour: Down to the second result, Enter
# opens the room colours screen on it, Space steps it.
keys /
wait_line 3 "Find a setting:"
typed "whisper default"
wait_line 23 "3 found."
line_shows 6 '... > Default Settings > M. Room Colors > E. Whisper text color' ||
  fail "the second result"
keys Down
# The cursor follows the chosen result.
wait_until "$HANG" "the cursor did not follow Down" cursor_on 5
keys Enter
wait_line 1 "Y.A.K.O. Public/Private Room Colors"
line_shows 7 "E.  Whisper text color" || fail "no colour row E"
colour=$(line 7)
keys Space
wait_until "$HANG" "Space did not step the colour" eval '[ "$(line 7)" != "$colour" ]'
keys Escape
wait_line 1 "Y.A.K.O. Public/Private Room Configuration"
line_shows 3 "Default Settings" || fail "the record in hand is not the Default Settings"
keys Escape
wait_line 24 "Press ESC or Right Button to Exit"

# "/" and Tab: the one setting changed since start-up, marked, with its
# value now; Enter opens it; Tab again lists every setting.
keys /
wait_line 3 "Find a setting:"
keys Tab
wait_line 3 "[changed only]"
wait_line 23 "1 changed."
line_shows 5 '*C. Publ... > Default Settings > M. Room Colors > E. Whisper text color' || fail "the changed colour"
# The value, after the line: what the save on leaving writes (checked below).
shown=$(line 5 | sed 's/.*Whisper text color //; s/ *$//')
[ -z "$(line 6)" ] || fail "more than the one change listed"
keys Tab
wait_line 23 "found."
keys Tab Enter
wait_line 1 "Y.A.K.O. Public/Private Room Colors"
line_shows 7 "E.  Whisper text color" || fail "Enter did not open the changed colour"
keys Escape
wait_line 1 "Y.A.K.O. Public/Private Room Configuration"
keys Escape
wait_line 24 "Press ESC or Right Button to Exit"

# Esc in the search leaves the menu as it was.
menu=$(screen)
keys /
wait_line 3 "Find a setting:"
keys Escape
wait_until "$HANG" "Esc did not put the menu back" screen_is "$menu"
# ... and the cursor back on the highlighted item A (line 6).
wait_until "$HANG" "the cursor did not go back to the menu's item" cursor_on 5
keys Escape
wait_for "exit=1"

after=$(get colors.default.whisper)
[ "$after" != "$before" ] || fail "the colour did not change ($before)"
[ "$after" = "$shown" ] || fail "the search showed $shown, the file has $after"
[ "$(cmp -l "$WORK/before.cfg" "$CFG" | wc -l)" = 1 ] || fail "more than the one colour changed"
echo "ok: / and Enter landed on room C's use-default line; Down and Enter opened the default whisper colour ($before -> $after)"
