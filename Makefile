# yakocfg: the configuration editor of the YAKO chat door.
BUILD ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
DEMO := $(BUILD)/demo

.PHONY: all deps configure run test clean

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
	@# The editor ends with 1 after a normal run (0: no CONFIG.SL2); only 2 is a failure.
	cd $(DEMO) && { ../yakocfg -D.; [ $$? -le 1 ]; }

test: all
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

clean:
	rm -rf $(BUILD)
