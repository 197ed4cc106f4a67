# Keys as a real terminal (tmux, xterm forms) sends them, through the terminal
# backend, the keyboard decoder and the input reader, shown by keyecho.
source "$(dirname "$0")/lib.bash"

start 80 25 "$BUILD/tools/keyecho" 100
wait_for "codes: 0  "

# Cursor and editing keys, then the function keys: F11 and F12 give nothing,
# so the "z" after them is the next code.
keys Up Down Left Right Home End IC DC PPage NPage
expect_codes 10 "172 180 175 177 171 179 182 183 173 181"
keys F1 F2 F3 F4 F5 F6 F7 F8 F9 F10 F11 F12 z
expect_codes 21 "172 180 175 177 171 179 182 183 173 181 159 160 161 162 163 164 165 166 167 168 90"

# Shift, Ctrl and Alt forms of function and cursor keys are dropped whole:
# not one byte of them comes through, the next real key does.
keys S-F1 C-F5 M-F10 C-Right C-Left C-Home C-End M-Down C-PPage M-IC S-F12 a
expect_codes 22 "172 180 175 177 171 179 182 183 173 181 159 160 161 162 163 164 165 166 167 168 90 65"

# Letters in either case, Ctrl-U as F2, Ctrl-E as a click on the last cell,
# Alt with a letter, Shift-Tab, Enter, Backspace, Tab.
# Other control characters come as typed (Ctrl-L 12).
keys A C-u C-e M-x M-q BTab Enter BSpace Tab C-l
want="172 180 175 177 171 179 182 183 173 181 159 160 161 162 163 164 165 166 167 168 90 65 65 160 5@0,0 145 116 115 13 8 9 12"
expect_codes 32 "$want"

# Esc alone arrives by itself, with no key after it to end it; Esc with a
# letter in one burst is Alt with that letter; Esc and a letter typed apart
# (the letter once the Esc has come) are Esc and the letter. How long the
# lone Esc took through tmux is shown, a figure of this machine, not checked.
t0=$(date +%s%N)
keys Escape
wait_for "codes: 33  last: 27"
t1=$(date +%s%N)
ms=$(((t1 - t0) / 1000000))
bytes '\033k'
wait_for "codes: 34  last: 137"
keys k
expect_codes 35 "$want 27 137 75"

# The keys a terminal's line modes take for themselves (interrupt, stop,
# quit, flow control, literal next, discard) and a carriage return come
# through as typed: the full screen leaves every key to the program.
keys C-c C-z 'C-\' C-s C-q C-v C-o C-m
expect_codes 43 "$want 27 137 75 3 26 28 19 17 22 15 13"

# ESCDELAY sets the wait after an Esc. A cursor key whose bytes arrive in two
# writes within it is still one key: the second write follows once the
# program has read the first and waits, well within the longest wait (10 s).
start 80 25 env ESCDELAY=10000 "$BUILD/tools/keyecho" 3
wait_for "codes: 0  "
wait_for_key
tm send-keys -t =t: -H 1b 5b
waits_after_esc() { [ "$(unread_input)" = 0 ] && [ "$(poll_wait)" = timed ]; }
wait_until "$HANG" "keyecho did not take the first bytes" waits_after_esc
tm send-keys -t =t: -H 41
expect_codes 1 "172"
# A lone Esc comes only after the wait: never sooner, however fast the machine.
start 80 25 env ESCDELAY=400 "$BUILD/tools/keyecho" 3
wait_for "codes: 0  "
wait_for_key
t0=$(date +%s%N)
keys Escape
wait_for "codes: 1  last: 27"
t1=$(date +%s%N)
slow=$(((t1 - t0) / 1000000))
[ "$slow" -ge 390 ] || fail "with ESCDELAY=400 Esc came after $slow ms"

echo "ok: keys (Esc in $ms ms, with ESCDELAY=400 in $slow ms)"
