# make install into a scratch prefix (a blank in its name) that other
# packages' files already share: the editor and its help file land together,
# the link on the PATH finds the help beside the real executable, the manual
# page reads, and make uninstall from a tree with no build (another copy of
# the sources) takes away exactly what install put there. The layout is the
# Debian package's: the same install rules make both.
source "$(dirname "$0")/lib.bash" "$1" "$2"

ROOT="$WORK/root"
PREFIX="/opt/yako cfg"
P="$ROOT$PREFIX"
# Other packages' files in the directories this one shares, and a file of the
# sysop's in the package's own directory.
for f in bin/other share/man/man1/other.1.gz share/bash-completion/completions/other \
  share/doc/other/copyright lib/other/other; do
  mkdir -p "$(dirname "$P/$f")" && echo other >"$P/$f"
done
(cd "$ROOT" && find . | sort) >"$WORK/before.list"

make -s -C "$SRC" BUILD="$BUILD" PREFIX="$PREFIX" DESTDIR="$ROOT" install >"$WORK/install.log" 2>&1 ||
  { cat "$WORK/install.log"; fail "make install failed"; }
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

# Uninstalling needs no build tree: from a copy of the sources that was never
# built (as after make clean, or another clone).
CLONE="$WORK/clone"
mkdir -p "$CLONE" && cp -r "$SRC/Makefile" "$SRC/cmake" "$CLONE/" || fail "no copy of the sources"
make -s -C "$CLONE" PREFIX="$PREFIX" DESTDIR="$ROOT" uninstall >"$WORK/uninstall.log" 2>&1 ||
  { cat "$WORK/uninstall.log"; fail "make uninstall failed"; }
[ ! -e "$CLONE/build" ] || fail "make uninstall made a build tree"
(cd "$ROOT" && find . | sort) >"$WORK/after.list"
diff "$WORK/before.list" "$WORK/after.list" >"$WORK/left.diff" || { cat "$WORK/left.diff"; fail "uninstall did not leave the tree as it was"; }

# A file install did not put in the package's own directory stays, and so
# does the directory.
make -s -C "$SRC" BUILD="$BUILD" PREFIX="$PREFIX" DESTDIR="$ROOT" install >/dev/null 2>&1 || fail "make install failed"
echo mine >"$P/lib/yakocfg/NOTES"
make -s -C "$CLONE" PREFIX="$PREFIX" DESTDIR="$ROOT" uninstall >/dev/null 2>&1 || fail "make uninstall failed"
[ "$(cat "$P/lib/yakocfg/NOTES" 2>/dev/null)" = mine ] || fail "uninstall removed a file install did not put there"
[ ! -e "$P/lib/yakocfg/yakocfg" ] && [ ! -e "$P/bin/yakocfg" ] || fail "uninstall left the program"
echo "ok: install"
