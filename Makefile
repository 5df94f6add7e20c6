# Build, test, try, install and package Tollivan. `make`, `make test`,
# `make demo`, `make install`, `make uninstall`, `make package`.
BUILD   ?= build
TEST    ?= build-test
ASAN    ?= build-asan
PREFIX  ?= /usr/local
FUZZ    ?= build-fuzz
PACKAGE ?= build-package
FUZZ_SECONDS ?= 60
JOBS    ?= $(shell nproc 2>/dev/null || echo 2)
# Warnings fail our own builds (make test, asan and fuzz, CI), never a user's.
WERROR  ?= OFF
# Configures the user's build in $(BUILD), without touching what is built.
CONFIGURE = cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTOLLIVAN_WERROR=$(WERROR)

.PHONY: all build test-build asan test demo install uninstall package clean fuzz bench windows windows-test

all: build

build:
	$(CONFIGURE)
	cmake --build $(BUILD) -j $(JOBS)

# The same program and tests with warnings as errors, in a folder of its
# own: switching between `make` and `make test` rebuilds nothing.
test-build:
	cmake -S . -B $(TEST) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTOLLIVAN_WERROR=ON
	cmake --build $(TEST) -j $(JOBS)

# The same tests, built with AddressSanitizer and UndefinedBehaviorSanitizer.
asan:
	cmake -S . -B $(ASAN) -DCMAKE_BUILD_TYPE=Debug -DTOLLIVAN_SANITIZE=ON -DTOLLIVAN_WERROR=$(WERROR)
	cmake --build $(ASAN) -j $(JOBS)

test asan fuzz: WERROR = ON
test: test-build asan
	ctest --test-dir $(TEST) --output-on-failure -j $(JOBS)
	ctest --test-dir $(ASAN) --output-on-failure -j $(JOBS)

# A scratch folder with the sample configuration and an empty netmail
# folder; only the program is built for it, in the user's build.
demo:
	$(CONFIGURE)
	cmake --build $(BUILD) -j $(JOBS) --target tollivan
	rm -rf demo
	mkdir -p demo/netmail demo/msgs
	cp sample/tollivan.cfg demo/
	cd demo && ../$(BUILD)/tollivan DEMO.CTL SQUISH.CFG; true

# Every libFuzzer target of fuzz/ for FUZZ_SECONDS each, all at once (clang).
fuzz:
	cmake -S . -B $(FUZZ) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ -DTOLLIVAN_FUZZ=ON -DTOLLIVAN_TESTS=OFF -DTOLLIVAN_WERROR=$(WERROR)
	cmake --build $(FUZZ) -j $(JOBS)
	fuzz/run $(FUZZ) $(FUZZ_SECONDS)

# What the program costs on a terminal and on large files: tables. The
# start figure's yardstick is built with the program's own flags.
bench: build
	cmake --build $(BUILD) --target bench_trivial
	python3 bench/bench.py $(BUILD)/tollivan

# The stripped binary, the manual page, README.md, LICENSE and the sample
# configuration under $(DESTDIR)$(PREFIX); `make uninstall` removes exactly
# those again.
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
	rm -rf $(BUILD) $(TEST) $(ASAN) $(FUZZ) $(PACKAGE) $(WINDOWS) demo

# The native Windows program, cross-built with mingw-w64 into
# $(WINDOWS)/tollivan.exe, with its tests; `make windows-test` runs them under
# wine.
WINDOWS ?= build-windows
windows:
	cmake -S . -B $(WINDOWS) -DCMAKE_BUILD_TYPE=Release -DTOLLIVAN_WERROR=$(WERROR) --toolchain cmake/mingw-w64-x86_64.cmake
	cmake --build $(WINDOWS) -j $(JOBS)

windows-test: WERROR = ON
windows-test: windows
	ctest --test-dir $(WINDOWS) --output-on-failure -j $(JOBS)
