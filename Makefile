# Varanex SPED: `make run` consolidates the files in examples/, `make test` runs every test.
BUILD ?= build
BUILD_ASAN ?= build-asan
BUILD_TSAN ?= build-tsan
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_FLAGS ?=

.PHONY: all deps build run test asan-test tsan-test fuzz gui bench bench-clean clean

all: build

deps:
	@bash scripts/install-deps.sh

build: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	@mkdir -p out
	@$(BUILD)/varanex-sped examples/matriz.txt examples/filial-campinas.txt examples/filial-recife.txt -o out/consolidado.txt
	@echo "Arquivo consolidado: $(CURDIR)/out/consolidado.txt"

test: build
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# The tests again, built with AddressSanitizer and UndefinedBehaviorSanitizer.
asan-test: deps
	@cmake -S . -B $(BUILD_ASAN) -DCMAKE_BUILD_TYPE=Debug -DVARANEX_SANITIZE=ON -DVARANEX_GUI=OFF >/dev/null
	@cmake --build $(BUILD_ASAN) -j $(JOBS)
	@cd $(BUILD_ASAN) && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure -j $(JOBS)

# The tests again under ThreadSanitizer: files are read, and block C built, on more than one thread.
tsan-test: deps
	@cmake -S . -B $(BUILD_TSAN) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVARANEX_TSAN=ON -DVARANEX_GUI=OFF >/dev/null
	@cmake --build $(BUILD_TSAN) -j $(JOBS)
	@cd $(BUILD_TSAN) && TSAN_OPTIONS=halt_on_error=1 ctest --output-on-failure -j $(JOBS)

# The libFuzzer targets, each run for FUZZ_SECONDS (default 60). Built with clang, whose warnings are
# shown but not made errors: the warnings that stop a build are GCC's.
fuzz: deps
	@CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVARANEX_FUZZ=ON \
		-DVARANEX_TESTS=OFF -DVARANEX_GUI=OFF -DVARANEX_WERROR=OFF >/dev/null
	@cmake --build build-fuzz -j $(JOBS) --target fuzz_linha fuzz_construtor fuzz_consolidacao
	@bash scripts/fuzz.sh

# Speed and memory at real scale: generated inputs of about 100 MB, 500 MB and 1 GB in 10 files (TAMANHOS,
# ARQUIVOS and SEMENTE change them; TAMANHOS="10G" is 10 GB in 100 files), the consolidation timed against a
# plain copy, the median of REPETICOES runs (default 3). Inputs are kept in $(BUILD)/bench-dados for the next
# run; bench-clean removes them.
bench: build
	@BUILD=$(BUILD) bash bench/bench.sh

bench-clean:
	rm -rf $(BUILD)/bench-dados

gui: build
	@$(BUILD)/varanex-sped-gui

clean:
	rm -rf $(BUILD) $(BUILD_ASAN) $(BUILD_TSAN) build-fuzz out
