# F1 on a record screen names the key of the record in hand: on club room
# 3's use-default line, club.room_3.use_default; the help's other records
# and screens as before.
source "$(dirname "$0")/lib.bash"

make_board
run_editor
wait_for "Security Attributes"
keys D
wait_for "Club YAKO"
keys Space Space Space
wait_line 3 'Club YAKO Room "3"'
keys Down Down
keys F1
wait_for "Press any key to continue..."
shows "Key in yakocfg's text form: club.room_3.use_default" || fail "the help does not name room 3's key"
shows "<record>" && fail "the help still says <record>"
keys x
wait_until "$HANG" "the help stayed" sh -c "! tmux -L '$SOCK' capture-pane -p -t t | grep -qF 'Press any key'"
keys Escape
wait_for "Press ESC or Right Button to Exit"
keys Escape
wait_for "exit=1"
echo "ok: record help"
