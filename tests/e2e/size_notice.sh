# While the terminal is too small the notice stands in place of the screen
# and nothing typed or clicked acts on what it hides; made large enough
# again, the terminal shows the screen exactly as it was, every cell and
# colour: on the menu, every screen, the help, the search and the F10 box,
# and on a terminal larger than the screen.
source "$(dirname "$0")/lib.bash"

upgraded_board

as_before() { screen_colours | cmp -s - "$WORK/before"; }
# hidden_and_back WHAT: shrinks the terminal, sends keys and a click that
# would act on WHAT (Y and Esc among them), and grows it again (to
# $COLS_BACK x $ROWS_BACK): the screen as it was.
COLS_BACK=80 ROWS_BACK=25
hidden_and_back() {
  screen_colours >"$WORK/before"
  tm resize-window -t t -x 80 -y 20
  wait_for "The screen needs 80 x 24 characters"
  keys D Space Y Escape Enter
  click 5 6
  click 40 24
  input_read
  wait_for "This terminal has 80 x 20."
  tm resize-window -t t -x "$COLS_BACK" -y "$ROWS_BACK"
  wait_until "$HANG" "$1 not back as it was" as_before
}

# The whole round on a terminal that claims to erase in colour (xterm's
# description, in tmux) and on one that does not (tmux's own).
round_on() {
  run_editor TERM="$1"
  wait_for "Security Attributes"
  hidden_and_back "the menu"

  # Every screen, a text field being edited on the file paths.
  for item in A:"File Pathnames" C:"Public/Private Room" D:"Club YAKO" E:"Security"; do
    keys "${item%%:*}"
    wait_line 1 "${item#*:}"
    hidden_and_back "screen ${item%%:*}"
    keys Escape
    wait_for "Press ESC or Right Button to Exit"
  done
  # The room colours, from the last line of screen C.
  keys C
  wait_line 1 "Public/Private Room"
  keys M
  wait_line 1 "Room Colors"
  hidden_and_back "the room colours"
  keys Escape
  wait_line 1 "Public/Private Room"
  keys Escape
  wait_for "Press ESC or Right Button to Exit"

  keys B
  wait_for "YAKO Lite"
  hidden_and_back "the global switches"
  keys D  # one change, for the F10 box
  keys Escape
  wait_for "Security Attributes"

  keys F10
  wait_for "Leave without saving your changes? (Y/N)"
  hidden_and_back "the F10 box"
  keys N
  wait_until "$HANG" "the F10 box stayed" sh -c "! tmux -L '$SOCK' capture-pane -p -t t | grep -qF 'Leave without'"

  keys F1
  wait_for "Press any key to continue..."
  hidden_and_back "the help"
  keys x
  wait_until "$HANG" "the help stayed" sh -c "! tmux -L '$SOCK' capture-pane -p -t t | grep -qF 'Press any key'"

  keys /
  typed whisp
  wait_for "found"
  hidden_and_back "the search"
  keys Escape

  # The change taken back: the file as it was.
  keys B
  wait_for "YAKO Lite"
  keys D Escape
  wait_for "Security Attributes"
  keys Escape
  wait_for "exit=1"
  cmp -s "$WORK/before.cfg" "$CFG" || fail "YAKO.CFG changed: $(cmp -l "$WORK/before.cfg" "$CFG" | head -3)"
}

for term in xterm-256color tmux-256color; do
  round_on "$term"
done

# A terminal wider and taller than the screen: the cells beyond it too, after
# highlights that moved on the menu and on screen A.
COLS_BACK=100 ROWS_BACK=30
run_editor 100 30 TERM=xterm-256color
wait_for "Security Attributes"
keys Down Down
hidden_and_back "the menu on 100 x 30"
keys A
wait_line 1 "File Pathnames"
keys Down Down Up
hidden_and_back "screen A on 100 x 30"
keys Escape
wait_for "Press ESC or Right Button to Exit"
keys Escape
wait_for "exit=1"
echo "ok: size notice"
