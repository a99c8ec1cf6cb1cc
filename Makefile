# Ondeo — the two commands of README.md: `make run` and `make test`.
SHELL := /bin/bash
BUILD ?= build
JOBS ?= $(shell nproc)

.PHONY: all deps build run test test-cpp test-app test-e2e check-format lint portal bench clean

all: build

deps:
	@bash scripts/install-deps.sh

$(BUILD)/build.ninja: CMakeLists.txt
	cmake -G Ninja -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo

# CMake runs the interface build (Vite) first and embeds its output.
build: deps $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS)

run: build
	./$(BUILD)/ondeo

test: build
	@$(MAKE) --no-print-directory check-format lint test-cpp test-app test-e2e

check-format:
	npx prettier --check --log-level warn "app/**/*.{ts,tsx}" "tools/**/*.ts" "tests/**/*.ts"
	@files=$$(git ls-files 'src/*.cpp' 'src/*.h' 'tests/cpp/*.cpp' 'tests/cpp/*.h' 'tests/fuzz/*.cpp'); \
	  [ -z "$$files" ] || clang-format --dry-run --Werror $$files

lint:
	npx tsc -p tsconfig.json --noEmit
	npx eslint --max-warnings 0 app tools tests

test-cpp:
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

test-app:
	npx vitest run

test-e2e:
	@if [ -x scripts/e2e.sh ]; then scripts/e2e.sh $(BUILD)/ondeo; else echo "test-e2e: no end-to-end suite yet"; fi

portal:
	npx tsx tools/portal/main.ts

# Figures only, no pass or fail. Benchmarks that drive the real window get a virtual display.
BENCH_DISPLAY = xvfb-run --auto-servernum --server-args="-screen 0 1920x1080x24" \
  dbus-run-session --config-file=tests/e2e/session-bus.conf --
bench: build
	npx tsx tools/bench/titles.ts
	npx tsx tools/bench/m3u_parse.ts
	npx tsx tools/bench/list_repair.ts
	npx tsx tools/bench/state_actions.ts
	npx tsx tools/bench/grouping.ts
	node --import tsx tools/bench/search.ts
	npx tsx tools/bench/catalog_load.ts
	$(BUILD)/src/store/store_save_bench
	$(BENCH_DISPLAY) npx tsx tools/bench/bridge.ts $(BUILD)/ondeo
	$(BENCH_DISPLAY) npx tsx tools/bench/http_throughput.ts $(BUILD)/ondeo 100
	ONDEO_BINARY=$(BUILD)/ondeo npx tsx tools/bench/grid_keys.ts
	ONDEO_BINARY=$(BUILD)/ondeo $(BENCH_DISPLAY) npx tsx tools/bench/catalog_window.ts
	npx tsx tools/bench/catalog_worker_steps.ts

clean:
	rm -rf $(BUILD)
