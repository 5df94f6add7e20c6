# Build, test, try, install and package Tollivan. `make`, `make test`,
# `make demo`, `make install`, `make uninstall`, `make package`.
BUILD   ?= build
ASAN    ?= build-asan
PREFIX  ?= /usr/local
FUZZ    ?= build-fuzz
PACKAGE ?= build-package
FUZZ_SECONDS ?= 60
JOBS    ?= $(shell nproc 2>/dev/null || echo 2)
# Warnings fail our own builds (make test, asan and fuzz, CI), never a user's.
WERROR  ?= OFF

.PHONY: all build asan test demo install uninstall package clean fuzz bench

all: build

build:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTOLLIVAN_WERROR=$(WERROR)
	cmake --build $(BUILD) -j $(JOBS)

# The same tests, built with AddressSanitizer and UndefinedBehaviorSanitizer.
asan:
	cmake -S . -B $(ASAN) -DCMAKE_BUILD_TYPE=Debug -DTOLLIVAN_SANITIZE=ON -DTOLLIVAN_WERROR=$(WERROR)
	cmake --build $(ASAN) -j $(JOBS)

test asan fuzz: WERROR = ON
test: build asan
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)
	ctest --test-dir $(ASAN) --output-on-failure -j $(JOBS)

# A scratch folder with the sample configuration and an empty netmail folder.
demo: build
	rm -rf demo
	mkdir -p demo/netmail demo/msgs
	cp sample/tollivan.cfg demo/
	cd demo && ../$(BUILD)/tollivan DEMO.CTL SQUISH.CFG; true

# Every libFuzzer target of fuzz/ for FUZZ_SECONDS each, all at once (clang).
fuzz:
	cmake -S . -B $(FUZZ) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ -DTOLLIVAN_FUZZ=ON -DTOLLIVAN_TESTS=OFF -DTOLLIVAN_WERROR=$(WERROR)
	cmake --build $(FUZZ) -j $(JOBS)
	fuzz/run $(FUZZ) $(FUZZ_SECONDS)

# What the program costs on a terminal and on a large area file: a table.
bench: build
	python3 bench/bench.py $(BUILD)/tollivan

# The stripped binary, the manual page, README.md and LICENSE under
# $(DESTDIR)$(PREFIX); `make uninstall` removes exactly those again.
install: build
	DESTDIR='$(DESTDIR)' cmake -DBUILD=$(BUILD) -DPREFIX=$(PREFIX) -P cmake/install.cmake

uninstall:
	cmake -DBUILD=$(BUILD) -P cmake/uninstall.cmake

# tollivan_VERSION_ARCH.deb and tollivan-VERSION.tar.gz in $(PACKAGE): a
# Release build with Debian's hardening flags, installed under /usr.
HARDEN = DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get
package:
	CXXFLAGS="$$($(HARDEN) CPPFLAGS) $$($(HARDEN) CXXFLAGS)" LDFLAGS="$$($(HARDEN) LDFLAGS)" \
	  cmake -S . -B $(PACKAGE) -DCMAKE_BUILD_TYPE=Release -DTOLLIVAN_TESTS=OFF -DTOLLIVAN_WERROR=$(WERROR)
	cmake --build $(PACKAGE) -j $(JOBS)
	cd $(PACKAGE) && cpack && cpack --config CPackSourceConfig.cmake

clean:
	rm -rf $(BUILD) $(ASAN) $(FUZZ) $(PACKAGE) demo
