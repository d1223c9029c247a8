# Convenience entry points; the real build is CMake + Ninja in build/.
BUILD_DIR ?= build
CMAKE_FLAGS ?=

.PHONY: all deps configure build run test bench package clean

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

# A Debian package (.deb) of both programs in build/, with computed dependencies.
package: build
	cd $(BUILD_DIR) && cpack

bench: build
	$(BUILD_DIR)/bench/spritel_bench

clean:
	rm -rf $(BUILD_DIR)
