# Build, test and try Tollivan. `make`, `make test`, `make demo`.
BUILD   ?= build
ASAN    ?= build-asan
PREFIX  ?= /usr/local
JOBS    ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: all build asan test demo install clean

all: build

build:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD) -j $(JOBS)

# The same tests, built with AddressSanitizer and UndefinedBehaviorSanitizer.
asan:
	cmake -S . -B $(ASAN) -DCMAKE_BUILD_TYPE=Debug -DTOLLIVAN_SANITIZE=ON
	cmake --build $(ASAN) -j $(JOBS)

test: build asan
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)
	ctest --test-dir $(ASAN) --output-on-failure -j $(JOBS)

# A scratch folder with the sample configuration and an empty netmail folder.
demo: build
	rm -rf demo
	mkdir -p demo/netmail demo/msgs
	cp sample/tollivan.cfg demo/
	cd demo && ../$(BUILD)/tollivan DEMO.CTL SQUISH.CFG; true

install: build
	cmake --install $(BUILD) --prefix $(PREFIX)

clean:
	rm -rf $(BUILD) $(ASAN) demo
