# make install into a scratch prefix: the editor and its help file land
# together, the link on the PATH finds the help beside the real executable,
# the manual page reads, and make uninstall takes it all away again. The
# layout is the Debian package's: the same install rules make both.
source "$(dirname "$0")/lib.bash" "$1" "$2"

ROOT="$WORK/root"
make -s -C "$SRC" BUILD="$BUILD" PREFIX=/opt/yako DESTDIR="$ROOT" install >"$WORK/install.log" 2>&1 ||
  { cat "$WORK/install.log"; fail "make install failed"; }
P="$ROOT/opt/yako"
for f in lib/yakocfg/yakocfg lib/yakocfg/VOVEVID.ORE share/man/man1/yakocfg.1.gz share/doc/yakocfg/copyright; do
  [ -f "$P/$f" ] || fail "$f was not installed"
done
[ -L "$P/bin/yakocfg" ] || fail "no link in bin"
cmp -s "$P/lib/yakocfg/VOVEVID.ORE" "$BUILD/VOVEVID.ORE" || fail "help file differs from the built one"

# The manual page renders and names the options and exit codes.
man -l "$P/share/man/man1/yakocfg.1.gz" 2>/dev/null | col -b >"$WORK/man.txt"
for word in "SYNOPSIS" "-U" "EXIT STATUS" "SLBBS" "DOSDRIVE_" "ESCDELAY" "VOVEVID.ORE"; do
  grep -q -- "$word" "$WORK/man.txt" || fail "manual page lacks $word"
done

# Run through the link: F1 on the main menu shows the installed help.
make_board
run_in "$BOARD" 80 25 "$P/bin/yakocfg" -D.
wait_for "Parlorama Configuration Menu"
keys F1
wait_for "Press any key to continue"
keys Escape
wait_for "Press ESC or Right Button to Exit"
keys Escape
wait_for "exit=1"

make -s -C "$SRC" BUILD="$BUILD" PREFIX=/opt/yako DESTDIR="$ROOT" uninstall >/dev/null 2>&1 || fail "make uninstall failed"
left=$(find "$ROOT" -type f -o -type l)
[ -z "$left" ] || fail "uninstall left: $left"
echo "ok: install"
