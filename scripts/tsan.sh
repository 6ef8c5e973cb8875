#!/usr/bin/env bash
# Builds everything with gcc under ThreadSanitizer into build-tsan/ and runs the test suite there:
# the wizard copies on worker threads and the show decodes on threads of its own. Any report fails
# the run. The interrupted-run tables kill setup processes at every step; they test processes, not
# threads, and are left to the other builds.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build="$top/build-tsan"
jobs=${SANITIZE_JOBS:-$(nproc)}
flags="-O1 -g1 -fno-omit-frame-pointer -fsanitize=thread"

cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=None -DCMAKE_C_COMPILER=gcc -DCMAKE_CXX_COMPILER=g++ \
  -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=thread" -DGLOWMAR_BENCH=OFF -DGLOWMAR_TIMEOUT_SCALE=5 -DGLOWMAR_TEST_COMPILE_OPTIONS=-O0 ${GLOWMAR_CMAKE_ARGS:-}
cmake --build "$build" -j "$jobs"

export TSAN_OPTIONS="suppressions=$top/scripts/tsan.supp:halt_on_error=1:abort_on_error=1:second_deadlock_stack=1"
ctest --test-dir "$build" --output-on-failure -j "$jobs" --timeout 600 -E '^Setup/InterruptedRun\.'
