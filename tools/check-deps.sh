#!/usr/bin/env bash
# Checks that the Debian packages the build and the tests need are present.
# As root with apt-get at hand (a fresh CI machine) it installs what is missing;
# otherwise it names the packages and the command that installs them.
set -u
need=()
have_pkg() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed'; }
command -v cmake >/dev/null 2>&1 || need+=(cmake)
command -v g++ >/dev/null 2>&1 || need+=(g++)
command -v make >/dev/null 2>&1 || need+=(make)
command -v tmux >/dev/null 2>&1 || need+=(tmux)
command -v man >/dev/null 2>&1 || need+=(man-db)
command -v col >/dev/null 2>&1 || need+=(bsdextrautils)
command -v dpkg-shlibdeps >/dev/null 2>&1 || need+=(dpkg-dev)
command -v lintian >/dev/null 2>&1 || need+=(lintian)
command -v strace >/dev/null 2>&1 || need+=(strace)
command -v useradd >/dev/null 2>&1 || need+=(passwd)
[ -e /usr/include/ncursesw/curses.h ] || [ -e /usr/include/ncurses.h ] || need+=(libncurses-dev)
[ -e /usr/include/gtest/gtest.h ] || need+=(libgtest-dev)
[ -e /usr/include/nlohmann/json.hpp ] || need+=(nlohmann-json3-dev)
[ -e /usr/share/bash-completion/bash_completion ] || need+=(bash-completion)
if [ ${#need[@]} -eq 0 ]; then exit 0; fi
if [ "$(id -u)" = 0 ] && command -v apt-get >/dev/null 2>&1; then
  echo "Installing missing Debian packages: ${need[*]}"
  apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${need[@]}" && exit 0
fi
echo "Missing Debian packages: ${need[*]}" >&2
echo "Install them with:  sudo apt-get install ${need[*]}" >&2
exit 1
