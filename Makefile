# Convenience entry points; the real build is CMake + Ninja in build/.
BUILD_DIR ?= build
CMAKE_FLAGS ?=

FUZZ_DIR ?= build-fuzz
SANITIZE_DIR ?= build-sanitize
WINDOWS_DIR ?= build-windows
WEB_DIR ?= build-web
WEB_PORT ?= 8000
FUZZ_SECONDS ?= 60
FUZZ_TARGETS := picture aseprite sheet_data deflist def build extract

# Leaks are errors; a sanitizer report stops the test that hit it.
SANITIZER_ENV := ASAN_OPTIONS=detect_leaks=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1 \
	UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
SANITIZE_FLAGS := -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined

.PHONY: all deps configure build run test bench package clean fuzz fuzz-build test-sanitize \
	windows windows-test test-fresh web web-serve web-test

all: build

deps:
	./scripts/install-deps

configure: deps
	cmake -S . -B $(BUILD_DIR) -G Ninja $(CMAKE_FLAGS)

build: configure
	cmake --build $(BUILD_DIR)

# Builds everything, compiles the bundled example project and prints its summary.
run: build
	./scripts/run-example $(BUILD_DIR)

test: build
	cd $(BUILD_DIR) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j2

# The README's `make run` and `make test` in a minimal Debian chroot made with debootstrap, on
# a clone of the current commit: nothing installed by hand can hide a missing set-up step. Root only.
test-fresh:
	./scripts/test-fresh $(BUILD_DIR)

# A Debian package (.deb) of both programs in build/, with computed dependencies.
package: build
	cd $(BUILD_DIR) && cpack

# Everything but the benchmarks built with AddressSanitizer and UndefinedBehaviorSanitizer (gcc),
# then the whole test suite.
test-sanitize: deps
	cmake -S . -B $(SANITIZE_DIR) -G Ninja -DSPRITEL_BUILD_BENCH=OFF \
	  -DCMAKE_CXX_FLAGS="$(SANITIZE_FLAGS)" -DCMAKE_EXE_LINKER_FLAGS="$(SANITIZE_FLAGS)" \
	  -DCMAKE_SHARED_LINKER_FLAGS="$(SANITIZE_FLAGS)"
	$(SANITIZER_ENV) cmake --build $(SANITIZE_DIR)
	cd $(SANITIZE_DIR) && $(SANITIZER_ENV) QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j2

# The libFuzzer targets of tests/fuzz (clang), each run for FUZZ_SECONDS seconds.
fuzz-build: deps
	cmake -S . -B $(FUZZ_DIR) -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DSPRITEL_FUZZ=ON \
	  -DSPRITEL_BUILD_GUI=OFF -DSPRITEL_BUILD_TESTS=OFF -DSPRITEL_BUILD_BENCH=OFF
	cmake --build $(FUZZ_DIR) --target $(addprefix fuzz_,$(FUZZ_TARGETS))

fuzz: fuzz-build
	tests/fuzz/run-fuzz $(FUZZ_DIR) $(FUZZ_SECONDS) $(FUZZ_TARGETS)

# spritel.exe and its tests, cross-built with mingw-w64 against static libraries that
# scripts/windows-deps builds from Debian's sources; the tests run under Wine in a private prefix.
# setarch -R where the system lets us (see cmake/mingw-w64.cmake).
FIXED_LAYOUT := $(shell setarch -R true >/dev/null 2>&1 && echo setarch -R)
WINE_ENV := WINEPREFIX=$(abspath $(WINDOWS_DIR))/wine WINEDEBUG=-all WINEDLLOVERRIDES=mscoree,mshtml=

windows:
	WINDOWS_DEPS_CACHE=$(WINDOWS_DIR)/cache ./scripts/windows-deps $(WINDOWS_DIR)/deps
	cmake -S . -B $(WINDOWS_DIR)/build -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake \
	  -DSPRITEL_WINDOWS_DEPS=$(abspath $(WINDOWS_DIR))/deps -DSPRITEL_BUILD_GUI=OFF -DSPRITEL_BUILD_BENCH=OFF
	cmake --build $(WINDOWS_DIR)/build -j2

# The first Windows program of a Wine session starts Wine's own services, which keep its standard
# error open until the session ends: started by a test, they held ctest's pipe of that test, so
# it "ran" until Wine next went idle: minutes, at random, or for ever with one session.
# One session serves the whole run, with its services started before any test.
# Every Windows program starts with a fixed address-space layout, as the tests do
# (cmake/mingw-w64.cmake says why): with a random one, about one start in 8,000 fails silently.
windows-test: windows
	test -f $(WINDOWS_DIR)/wine/system.reg || $(WINE_ENV) $(FIXED_LAYOUT) wineboot -i >/dev/null 2>&1
	-$(WINE_ENV) wineserver -k 2>/dev/null
	$(WINE_ENV) wineserver -w
	$(WINE_ENV) wineserver -p
	$(WINE_ENV) $(FIXED_LAYOUT) wine cmd /c exit >/dev/null 2>&1
	cd $(WINDOWS_DIR)/build && $(WINE_ENV) ctest --output-on-failure -j2; \
	  status=$$?; $(WINE_ENV) wineserver -k; exit $$status

# Spritel's core as WebAssembly for the browser: Debian's Emscripten, with static wasm builds of
# the C libraries that scripts/web-deps makes from Debian's sources, written with the page into
# $(WEB_DIR)/site (index.html, spritel.js, spritel.wasm, style.css) for any static host.
WEB_PATHS := -DSPRITEL_WEB_DEPS=$(abspath $(WEB_DIR))/deps -DSPRITEL_EM_CACHE=$(abspath $(WEB_DIR))/emscripten-cache \
	-DSPRITEL_WEB_SITE=$(abspath $(WEB_DIR))/site

web:
	WEB_DEPS_CACHE=$(WEB_DIR)/cache EM_CACHE=$(abspath $(WEB_DIR))/emscripten-cache ./scripts/web-deps $(WEB_DIR)/deps
	cmake -S . -B $(WEB_DIR)/build -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/emscripten.cmake -DSPRITEL_WEB=ON \
	  -DCMAKE_BUILD_TYPE=Release $(WEB_PATHS)
	cmake --build $(WEB_DIR)/build -j2

# The site on http://127.0.0.1:$(WEB_PORT)/ (python3 serves .wasm as application/wasm).
web-serve: web
	python3 -m http.server $(WEB_PORT) --bind 127.0.0.1 --directory $(WEB_DIR)/site

# The module in node (the golden cases built through it, inspect and extract), then the page in
# Debian's chromium driven by puppeteer-core (scripts/web-test-deps installs both).
web-test: web
	./scripts/web-test-deps
	SPRITEL_WEB_SITE=$(abspath $(WEB_DIR))/site node --test tests/web/*.test.js tests/web/browser/

bench: build
	$(BUILD_DIR)/bench/spritel_bench

clean:
	rm -rf $(BUILD_DIR) $(FUZZ_DIR) $(SANITIZE_DIR) $(WINDOWS_DIR) $(WEB_DIR)
