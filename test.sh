#!/usr/bin/env bash
# Installs what is missing, builds, and runs the whole test suite.
# --sanitize: builds in ./build-sanitize with AddressSanitizer and UndefinedBehaviorSanitizer and runs the
# suite there; any report fails the test that caused it.
set -euo pipefail
cd "$(dirname "$0")"
dir=build
if [ "${1:-}" = --sanitize ]; then
  shift
  export ZF_SANITIZE=1
  dir=build-sanitize
  # The engine and Qt are not built with the sanitizers: their own allocations are not ours to report.
  export ASAN_OPTIONS="detect_leaks=0:abort_on_error=1:${ASAN_OPTIONS:-}"
  export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:${UBSAN_OPTIONS:-}"
fi
./scripts/install-deps.sh
./scripts/build.sh
cd "$dir"
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j"${JOBS:-$(nproc)}" "$@"
