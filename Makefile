# yakocfg: the configuration editor of the YAKO chat door.
BUILD ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
DEMO := $(BUILD)/demo

.PHONY: all deps configure run test check-sanitize check-release fuzz bench clean install uninstall deb

all: configure
	@cmake --build "$(BUILD)" -j $(JOBS) -- --no-print-directory

deps:
	@bash tools/check-deps.sh

configure: deps
	@[ -f "$(BUILD)/CMakeCache.txt" ] || cmake -S . -B "$(BUILD)" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null

# Opens the editor on the demo board; the board is made once and then kept,
# so what you change in it stays from run to run.
run: all
	@[ -f "$(DEMO)/CONFIG.SL2" ] || "$(BUILD)/tools/mkdemo" "$(DEMO)"
	@# The editor ends with 1 after a normal run (0: no CONFIG.SL2); only 2 is a failure.
	cd "$(DEMO)" && { ../yakocfg -D.; [ $$? -le 1 ]; }

test: all
	cd "$(BUILD)" && ctest --output-on-failure -j $(JOBS)
	@$(MAKE) --no-print-directory check-sanitize
	@$(MAKE) --no-print-directory check-release

# The unit and screen tests again, built with AddressSanitizer and
# UndefinedBehaviorSanitizer (the terminal runs are left to the plain build).
SAN_BUILD ?= build-asan
check-sanitize: deps
	@[ -f "$(SAN_BUILD)/CMakeCache.txt" ] || cmake -S . -B "$(SAN_BUILD)" -DYAKO_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug >/dev/null
	@cmake --build "$(SAN_BUILD)" -j $(JOBS) -- --no-print-directory
	cd "$(SAN_BUILD)" && ctest --output-on-failure -j $(JOBS) -E '^e2e[.]'

# The whole tree compiled once more in the Release build type (its tests are
# not run again): a warning that only that optimisation shows fails too.
RELEASE_BUILD ?= build-release
check-release: deps
	@[ -f "$(RELEASE_BUILD)/CMakeCache.txt" ] || cmake -S . -B "$(RELEASE_BUILD)" -DCMAKE_BUILD_TYPE=Release >/dev/null
	@cmake --build "$(RELEASE_BUILD)" -j $(JOBS) -- --no-print-directory

# Coverage-guided fuzzing of the three file readers and the text form's reader,
# FUZZ_SECONDS each, with the sanitizers; their scratch files are kept in
# /dev/shm and removed. What a run finds is kept in tests/fuzz/regressions/,
# which make test replays.
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
FUZZERS := hostcfg cfgfile helpfile textform
fuzz: deps
	@t=$$(mktemp -d) && \
	  echo 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long){return 0;}' > $$t/check.cpp && \
	  clang++ -fsanitize=fuzzer,address,undefined $$t/check.cpp -o $$t/check 2>/dev/null; ok=$$?; rm -rf $$t; [ $$ok = 0 ] || \
	  { echo "make fuzz needs clang with its fuzzer runtime: sudo apt-get install clang libclang-rt-dev"; exit 1; }
	@[ -f "$(FUZZ_BUILD)/CMakeCache.txt" ] || CC=clang CXX=clang++ cmake -S . -B "$(FUZZ_BUILD)" -DYAKO_FUZZ=ON -DYAKO_SANITIZE=ON >/dev/null
	@cmake --build "$(FUZZ_BUILD)" -j $(JOBS) --target $(FUZZERS:%=%_fuzzer) -- --no-print-directory
	@for t in $(FUZZERS); do \
	  mkdir -p "$(FUZZ_BUILD)/corpus/$$t"; \
	  echo "== $$t for $(FUZZ_SECONDS) s"; \
	  "$(FUZZ_BUILD)/fuzz/$${t}_fuzzer" -max_total_time=$(FUZZ_SECONDS) -print_final_stats=1 \
	    -artifact_prefix=tests/fuzz/regressions/$$t/ "$(FUZZ_BUILD)/corpus/$$t" tests/fuzz/corpus/$$t || exit 1; \
	done

# Figures of the editor on this machine (RUNS=3, IDLE_MS=10000 by default).
bench: all
	@bash tools/bench.sh "$(BUILD)"

clean:
	rm -rf "$(BUILD)" "$(SAN_BUILD)" "$(RELEASE_BUILD)" "$(FUZZ_BUILD)" "$(DEB_BUILD)"

# Installs what the Debian package holds, by the same install rules
# (cmake/package.cmake): the editor and its help file together, so the help
# is found beside the real executable, a link on the PATH, the manual page,
# the bash completion and the package's documents. Uninstalling removes those
# files (under DESTDIR) by the layout package.cmake states, and the package's
# own directories once empty; it needs no build tree.
PREFIX ?= /usr/local
DESTDIR ?=

install: all
	DESTDIR="$(DESTDIR)" cmake --install "$(BUILD)" --prefix "$(PREFIX)"

uninstall:
	DESTDIR="$(DESTDIR)" cmake -DCMAKE_INSTALL_PREFIX="$(PREFIX)" -P cmake/uninstall.cmake

# The Debian package, from a tree of its own built with Debian's hardening
# flags and, as Debian's policy asks, every library linked shared (no copy of
# libstdc++ or ncurses inside the program); it lands in $(DEB_BUILD)/deb/.
# Only the program, its help file and the package's documents are built
# there, not the tests.
DEB_BUILD ?= build-deb
deb: deps
	@[ -f "$(DEB_BUILD)/CMakeCache.txt" ] || { \
	  eval "$$(DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --export=sh)" && \
	  CXXFLAGS="$$CPPFLAGS $$CXXFLAGS" cmake -S . -B "$(DEB_BUILD)" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DYAKO_STATIC_RUNTIME=OFF \
	    -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON >/dev/null; }
	@cmake --build "$(DEB_BUILD)" -j $(JOBS) --target package_contents -- --no-print-directory
	@cd "$(DEB_BUILD)" && cpack
