# make run   installs what is missing, builds a release tree and starts Corvane
# make test  installs what is missing, builds a sanitizer tree (warnings are errors)
#            and runs every test
# make bench builds the release tree and runs the benchmarks
# make fuzz  installs clang, builds the fuzz targets with libFuzzer and runs each
#            for FUZZ_SECONDS (60 by default); FUZZ_TARGETS picks some of them

JOBS      ?= $(shell nproc)
RELEASE   := build/release
TESTTREE  := build/test
FUZZTREE  := build/fuzz
FUZZ_SECONDS ?= 60
FUZZ_TARGETS ?=
export CCACHE_BASEDIR := $(CURDIR)
export CCACHE_NOHASHDIR := true

.PHONY: deps run build test bench fuzz clean

deps:
	@bash scripts/install-deps.sh

build: deps
	cmake -S . -B $(RELEASE) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCORVANE_TESTS=OFF -DCORVANE_BENCH=OFF
	cmake --build $(RELEASE) -j $(JOBS)

run: build
	@if [ -z "$$DISPLAY" ] && [ -z "$$WAYLAND_DISPLAY" ] && [ -z "$$QT_QPA_PLATFORM" ]; then \
	  echo "No display: starting under Xvfb"; xvfb-run -a $(RELEASE)/corvane $(ARGS); \
	else $(RELEASE)/corvane $(ARGS); fi

test: deps
	cmake -S . -B $(TESTTREE) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g" -DCORVANE_SANITIZE=ON -DCORVANE_WERROR=ON -DCORVANE_BENCH=OFF
	cmake --build $(TESTTREE) -j $(JOBS)
	cd $(TESTTREE) && ctest --output-on-failure -j $(JOBS)

bench: build
	cmake -S . -B $(RELEASE) -DCORVANE_TESTS=ON -DCORVANE_BENCH=ON
	cmake --build $(RELEASE) -j $(JOBS)
	@# Only the programs: their _autogen folders share the name.
	@for b in $(RELEASE)/bench/bench_*; do \
	  if [ -f "$$b" ] && [ -x "$$b" ]; then QT_QPA_PLATFORM=offscreen "$$b" || exit 1; fi; \
	done

fuzz:
	@bash scripts/install-deps.sh --fuzz
	cmake -S . -B $(FUZZTREE) -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCORVANE_FUZZ=ON -DCORVANE_TESTS=OFF -DCORVANE_BENCH=OFF
	cmake --build $(FUZZTREE) -j $(JOBS)
	bash fuzz/run-fuzz.sh $(FUZZTREE) $(FUZZ_SECONDS) $(FUZZ_TARGETS)

clean:
	rm -rf build
