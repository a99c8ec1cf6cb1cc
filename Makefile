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

bench: build
	@for b in tools/bench/*.ts; do echo "== $$b"; npx tsx $$b || exit 1; done

clean:
	rm -rf $(BUILD)
