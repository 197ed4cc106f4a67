# yakocfg: the configuration editor of the YAKO chat door.
BUILD ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
DEMO := $(BUILD)/demo

.PHONY: all deps configure run test check-sanitize clean install uninstall

all: configure
	@cmake --build $(BUILD) -j $(JOBS) -- --no-print-directory

deps:
	@bash tools/check-deps.sh

configure: deps
	@[ -f $(BUILD)/CMakeCache.txt ] || cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null

# Opens the editor on the demo board; the board is made once and then kept,
# so what you change in it stays from run to run.
run: all
	@[ -f $(DEMO)/CONFIG.SL2 ] || $(BUILD)/tools/mkdemo $(DEMO)
	cd $(DEMO) && ../yakocfg -D.

test: all
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)
	@$(MAKE) --no-print-directory check-sanitize

# The unit and screen tests again, built with AddressSanitizer and
# UndefinedBehaviorSanitizer (the terminal runs are left to the plain build).
SAN_BUILD ?= build-asan
check-sanitize: deps
	@[ -f $(SAN_BUILD)/CMakeCache.txt ] || cmake -S . -B $(SAN_BUILD) -DYAKO_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug >/dev/null
	@cmake --build $(SAN_BUILD) -j $(JOBS) -- --no-print-directory
	cd $(SAN_BUILD) && ctest --output-on-failure -j $(JOBS) -E '^e2e[.]'

clean:
	rm -rf $(BUILD) $(SAN_BUILD)

# Installs the editor and its help file together, so the help is found beside
# the real executable, with a link on the PATH and the manual page.
PREFIX ?= /usr/local
DESTDIR ?=
LIBDIR := $(DESTDIR)$(PREFIX)/lib/yakocfg
BINDIR := $(DESTDIR)$(PREFIX)/bin
MANDIR := $(DESTDIR)$(PREFIX)/share/man/man1

install: all
	install -d $(LIBDIR) $(BINDIR) $(MANDIR)
	install -m 755 $(BUILD)/yakocfg $(LIBDIR)/yakocfg
	install -m 644 $(BUILD)/VOVEVID.ORE $(LIBDIR)/VOVEVID.ORE
	ln -sf ../lib/yakocfg/yakocfg $(BINDIR)/yakocfg
	install -m 644 man/yakocfg.1 $(MANDIR)/yakocfg.1

uninstall:
	rm -f $(BINDIR)/yakocfg $(MANDIR)/yakocfg.1 $(LIBDIR)/yakocfg $(LIBDIR)/VOVEVID.ORE
	-rmdir $(LIBDIR) 2>/dev/null
