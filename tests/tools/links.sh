#!/usr/bin/env bash
# What the program and the store load: the store's layer check (the store
# linked whole over the files library) holds nothing of ncurses and needs no
# terminal library, and the program built with YAKO_STATIC_RUNTIME=ON needs
# no shared library but the C library's.
#   links.sh BUILD_DIR STATIC(ON|OFF)
set -u
build=$1 static=$2
fail=0
needed() { readelf -d "$1" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p'; }
command -v readelf >/dev/null || { echo "readelf is missing (binutils)"; exit 1; }

store=$build/layer_check/layer_check_store
libs=$(needed "$store")
echo "layer_check_store needs: $(echo $libs)"
echo "$libs" | grep -q '^libc\.so' || { echo "FAIL: the NEEDED entries of $store were not read"; fail=1; }
if echo "$libs" | grep -Eq 'ncurses|tinfo'; then echo "FAIL: the store links a terminal library"; fail=1; fi
if nm "$store" | grep -Eqw 'newterm|setupterm|wrefresh'; then echo "FAIL: the store holds ncurses code"; fail=1; fi
nm "$build/yakocfg" | grep -qw setupterm || { echo "FAIL: the program's symbols were not read"; fail=1; }

libs=$(needed "$build/yakocfg")
echo "yakocfg needs: $(echo $libs)"
echo "$libs" | grep -q '^libc\.so' || { echo "FAIL: the NEEDED entries of yakocfg were not read"; fail=1; }
if [ "$static" = ON ]; then
  extra=$(echo "$libs" | grep -Ev '^(libc|libm|ld-linux.*)\.so')
  [ -z "$extra" ] || { echo "FAIL: yakocfg loads $(echo $extra) at every start"; fail=1; }
fi
exit $fail
