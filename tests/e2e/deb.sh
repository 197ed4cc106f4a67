# make deb round trip: the package is built, lintian finds nothing to warn
# about, its control fields and dependencies are right, dpkg installs it into
# a scratch root (no root rights needed), the program runs there through its
# link (F1 shows the packaged help, --export writes the board as text), and
# removing the package leaves nothing behind.
source "$(dirname "$0")/lib.bash" "$1" "$2"

# A make of our own, not a part of the one that runs the tests.
unset MAKEFLAGS MFLAGS MAKELEVEL
make -s -C "$SRC" deb DEB_BUILD="$WORK/tree" JOBS=4 >"$WORK/deb.log" 2>&1 ||
  { cat "$WORK/deb.log"; fail "make deb failed"; }
VERSION=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$BUILD/CMakeCache.txt")
DEB="$WORK/tree/deb/yakocfg_${VERSION}_$(dpkg --print-architecture).deb"
[ -n "$VERSION" ] && [ -f "$DEB" ] || fail "no package $DEB; built: $(ls "$WORK/tree/deb")"

# No error and no warning from lintian.
lintian --fail-on error,warning "$DEB" >"$WORK/lintian.txt" 2>&1 ||
  { cat "$WORK/lintian.txt"; fail "lintian"; }

field() { dpkg-deb -f "$DEB" "$1"; }
[ "$(field Package)" = yakocfg ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$VERSION" ] || fail "Version: $(field Version), not $VERSION"
for f in Maintainer Section Priority Description; do
  [ -n "$(field $f)" ] || fail "no $f field"
done

# Installed with dpkg into a root of its own, with a database of its own.
ROOT="$WORK/root"
mkdir -p "$ROOT/var/lib/dpkg/info" "$ROOT/var/lib/dpkg/updates"
touch "$ROOT/var/lib/dpkg/status"
# The scratch database knows none of the libraries, hence --force-depends;
# --path-include keeps a machine's path-exclude settings from thinning it out.
scratch_dpkg() {
  dpkg --root="$ROOT" --force-not-root --force-depends --path-include='*' --log=/dev/null "$@" \
    >>"$WORK/dpkg.log" 2>&1 || { cat "$WORK/dpkg.log"; fail "dpkg $*"; }
}
scratch_dpkg -i "$DEB"

# Exactly these files, the link pointing at the program beside its help.
expected="/usr/bin/yakocfg
/usr/lib/yakocfg/VOVEVID.ORE
/usr/lib/yakocfg/yakocfg
/usr/share/bash-completion/completions/yakocfg
/usr/share/doc/yakocfg/changelog.gz
/usr/share/doc/yakocfg/copyright
/usr/share/man/man1/yakocfg.1.gz"
got=$(cd "$ROOT" && find usr ! -type d | sed 's|^|/|' | LC_ALL=C sort)
[ "$got" = "$expected" ] || fail "installed files:
$got"
[ "$(readlink "$ROOT/usr/bin/yakocfg")" = ../lib/yakocfg/yakocfg ] || fail "link: $(readlink "$ROOT/usr/bin/yakocfg")"
[ -x "$ROOT/usr/lib/yakocfg/yakocfg" ] || fail "the program is not executable"
cmp -s "$ROOT/usr/lib/yakocfg/VOVEVID.ORE" "$BUILD/VOVEVID.ORE" || fail "help file differs from the built one"
cmp -s "$ROOT/usr/share/bash-completion/completions/yakocfg" "$BUILD/yakocfg.bash-completion" ||
  fail "the bash completion differs from the built one"

# Every library the program links comes from a package it depends on.
depends=" $(field Depends | sed 's/([^)]*)//g; s/[,|]/ /g') "
for lib in $(readelf -d "$ROOT/usr/lib/yakocfg/yakocfg" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p'); do
  owners=$(dpkg -S "*/$lib" 2>/dev/null | sed 's/: .*//; s/, / /g; s/:[a-z0-9]*//g')
  found=no
  for p in $owners; do
    case "$depends" in *" $p "*) found=yes ;; esac
  done
  [ "$found" = yes ] || fail "$lib (from: $owners) is not among the dependencies: $depends"
done

# The manual page reads and carries the package's version; so does the
# changelog.
man -l "$ROOT/usr/share/man/man1/yakocfg.1.gz" 2>"$WORK/man.err" | col -b >"$WORK/man.txt"
[ ! -s "$WORK/man.err" ] || fail "man: $(cat "$WORK/man.err")"
for word in SYNOPSIS "EXIT STATUS" "yakocfg $VERSION"; do
  grep -q -- "$word" "$WORK/man.txt" || fail "manual page lacks $word"
done
zcat "$ROOT/usr/share/doc/yakocfg/changelog.gz" | head -1 | grep -q "^yakocfg ($VERSION) " ||
  fail "changelog: $(zcat "$ROOT/usr/share/doc/yakocfg/changelog.gz" | head -1)"

# Run through the link: F1 on the main menu shows the packaged help.
"$BUILD/tools/mkdemo" "$WORK/board" >/dev/null || fail "mkdemo failed"
EDITOR_PROGRAM="$ROOT/usr/bin/yakocfg" run_editor
wait_for "Parlorama Configuration Menu"
keys F1
wait_for "Opens the screen of the five directories"
wait_for "Press any key to continue"
keys Escape
wait_for "Press ESC or Right Button to Exit"
keys Escape
wait_for "exit=1"

# The board as text, without a terminal.
(cd "$WORK/board" && timeout 60 "$ROOT/usr/bin/yakocfg" -D. --export) </dev/null >"$WORK/export.txt" 2>"$WORK/export.err"
rc=$?
[ $rc = 0 ] || fail "--export ended with $rc: $(cat "$WORK/export.err")"
head -1 "$WORK/export.txt" | grep -q '^; YAKO.CFG text form [0-9]' || fail "--export first line: $(head -1 "$WORK/export.txt")"

# Purged, the package leaves only the scratch database.
scratch_dpkg --purge yakocfg
left=$(cd "$ROOT" && find . -mindepth 1 -path ./var -prune -o -print)
[ -z "$left" ] || fail "removal left: $left"
grep -q '^Package: yakocfg$' "$ROOT/var/lib/dpkg/status" && fail "still in the database after --purge"
echo "ok: deb"
