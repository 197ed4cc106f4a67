# The editor in a real terminal against what the system puts in the way of
# its files: a FIFO where the help file should be (F1 shows no help and the
# menu goes on), and a file size limit below the size of YAKO.CFG (the write
# on leaving is reported on the normal terminal like any failed write, and
# the editor ends as after any report).
source "$(dirname "$0")/lib.bash"

BOARD="$WORK/board"
"$BUILD/tools/mkdemo" "$BOARD" >/dev/null || fail "mkdemo failed"
(cd "$BOARD" && "$BUILD/yakocfg" -U -D. >/dev/null)
[ "$(stat -c %s "$BOARD/DATA/YAKO.CFG")" = 4096 ] || fail "-U did not bring YAKO.CFG to 4096 bytes"

# The help file is looked for beside the executable: a copy of the editor
# with a FIFO there.
mkdir "$WORK/bin"
cp "$BUILD/yakocfg" "$WORK/bin/yakocfg"
mkfifo "$WORK/bin/VOVEVID.ORE"
EDITOR_PROGRAM="$WORK/bin/yakocfg" run_editor
wait_for "Parlorama Configuration Menu"
# F1 then B: keys are taken in order, so once B's screen is open F1 has been
# taken, and showed no help (a help box would have taken the B).
keys F1 b
wait_for "Y.A.K.O. Global Preferences Setup"
screen | grep -qF "Press any key to continue" && fail "help shown from a FIFO"
keys Escape
wait_for "Press ESC or Right Button to Exit"
keys Escape
wait_for "exit=1"
[ -p "$WORK/bin/VOVEVID.ORE" ] || fail "the FIFO is gone"

# ulimit -f 2: 1 KiB in blocks of 512 bytes (dash), 2 KiB in blocks of 1024
# (bash), either way below YAKO.CFG's 4096 bytes, which are still read. An
# empty first path slot is written back as ".\", so leaving has to write.
dd if=/dev/zero of="$BOARD/DATA/YAKO.CFG" bs=46 count=1 conv=notrunc status=none
cp "$BOARD/DATA/YAKO.CFG" "$WORK/before.cfg"
EDITOR_LIMITS="ulimit -f 2" run_editor
wait_for "Parlorama Configuration Menu"
keys Escape
wait_for "Filespec = DATA\\YAKO.CFG"
screen | grep -qF "Error:: File too large" || fail "no report of the failed write"
[ "$(pane '#{alternate_on}')" = 0 ] || fail "report not on the normal terminal"
wait_for_key
screen | grep -qF "exit=" && fail "did not wait for a key after the report"
keys Enter
wait_for "exit=1"
cmp -s "$BOARD/DATA/YAKO.CFG" "$WORK/before.cfg" || fail "YAKO.CFG changed by the failed write"
echo "ok: file limits"
