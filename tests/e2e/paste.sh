# Bracketed paste: the editor asks the terminal to mark pastes, types a
# paste only into a text field (a line end in it moves to the next field, as
# Enter does), drops it anywhere else, and turns the marking off on leaving
# and while it is stopped. A terminal that does not mark pastes types them
# key by key, as it always did.
source "$(dirname "$0")/lib.bash"

# paste TEXT: TEXT (printf escapes) pasted into the pane, marked when the
# program asked for it.
paste() {
  tm set-buffer -b p -- "$(printf "$1")"
  tm paste-buffer -p -d -b p -t t
  sleep 0.03
}
# editor_recorded ENV...: the editor on the board, its output kept in
# $WORK/output from its first byte on (it starts once the recording has).
editor_recorded() {
  : >"$WORK/output"
  EDITOR_LIMITS='read go' run_editor "$@"
  tm pipe-pane -t t -o "cat >>'$WORK/output'"
  keys Enter
  wait_for "Security Attributes"
}
# mode_last: the last bracketed paste switch in the output, h (on) or l (off).
mode_last() { grep -ao $'\e\[?2004[hl]' "$WORK/output" | tail -1 | tail -c 2; }

upgraded_board
editor_recorded TERM=xterm-256color

# On the menu: a path pasted (its "d" would open screen D, its "c" screen C)
# changes nothing on the screen or in the file.
screen_colours >"$WORK/menu"
paste 'd:\\bbs\\chat'
input_read
screen_colours | cmp -s - "$WORK/menu" || fail "a paste on the menu changed the screen"

# On the global switches: letters pasted change no switch.
keys B
wait_for "YAKO Lite"
screen_colours >"$WORK/switches"
paste 'abcdefghijkl \r'
input_read
screen_colours | cmp -s - "$WORK/switches" || fail "a paste on screen B changed the screen"
keys Escape
wait_for "Security Attributes"

# Into the path fields: two lines fill A and B one after the other.
keys A
wait_for "File Path"
paste 'c:\\one\nc:\\two'
wait_line 4 'C:\TWO'
line_shows 3 'C:\ONE\' || fail "line A: '$(line 3)'"
keys Escape
wait_for "Security Attributes"

# Stopped, the terminal gets the marking off; continued, on again. (Here,
# in a process group no shell controls, the stop itself is discarded: the
# editor gives the terminal back and takes it over again at once.)
[ "$(mode_last)" = h ] || fail "bracketed paste not asked for"
offs() { grep -ao $'\e\[?2004l' "$WORK/output" | wc -l; }
offs_before=$(offs)
off_and_on() { [ "$(offs)" -gt "$offs_before" ] && [ "$(mode_last)" = h ]; }
kill -TSTP "$(pane_child)"
wait_until "$HANG" "bracketed paste not off and on again over a stop" off_and_on

keys Escape
wait_for "exit=1"
[ "$(mode_last)" = l ] || fail "bracketed paste not off on leaving"
paths() { (cd "$BOARD" && "$BUILD/yakocfg" -D. --get paths.program paths.language); }
[ "$(paths)" = "$(printf 'C:\\ONE\\\nC:\\TWO\\')" ] || fail "paths after the paste: $(paths)"

# A hang-up: the marking off too.
editor_recorded TERM=xterm-256color
kill -HUP "$(pane_child)"
wait_for "exit=1"
[ "$(mode_last)" = l ] || fail "bracketed paste not off after a hang-up"

# A terminal without the marking (a VT220): a paste is typed key by key, as
# before; its "b" opens screen B.
editor_recorded TERM=vt220
paste 'b'
wait_for "YAKO Lite"
grep -qa $'\e\[?2004' "$WORK/output" && fail "bracketed paste asked of a VT220"
keys Escape
wait_for "Security Attributes"
keys Escape
wait_for "exit=1"
echo "ok: paste"
