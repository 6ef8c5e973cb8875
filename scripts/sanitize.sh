#!/usr/bin/env bash
# Builds everything with gcc under AddressSanitizer and UndefinedBehaviorSanitizer into build-asan/
# and runs the whole test suite there. Any report fails the run.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build="$top/build-asan"
jobs=${SANITIZE_JOBS:-$(nproc)}
# -O1 keeps the run short; the frame pointers keep the reports' stacks whole, and -g1 their lines
# (all they read of the debug information) at three quarters of the build time of -g.
flags="-O1 -g1 -fno-omit-frame-pointer -fsanitize=address,undefined -fno-sanitize-recover=undefined"

cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=None -DCMAKE_C_COMPILER=gcc -DCMAKE_CXX_COMPILER=g++ \
  -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" -DGLOWMAR_BENCH=OFF -DGLOWMAR_TIMEOUT_SCALE=5 -DGLOWMAR_TEST_COMPILE_OPTIONS=-O0 ${GLOWMAR_CMAKE_ARGS:-}
cmake --build "$build" -j "$jobs"

# The toolkit and the media framework keep allocations until the process ends: leaks are not
# looked for. Every other report ends the test that meets it, but for the system libraries'
# own faults that scripts/asan.supp names.
export ASAN_OPTIONS="suppressions=$top/scripts/asan.supp:detect_leaks=0:abort_on_error=1:strict_string_checks=1:detect_stack_use_after_return=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
# The idle host's locked-desktop tables race a grabbing client against shows that start at a
# person's pace; slowed past it, a show's first turn of its event loop comes after the host let go.
ctest --test-dir "$build" --output-on-failure -j "$jobs" --timeout 600 -E "^(LockedShowSession|Changes/HostCoverChanged|Endings/HostEndingUnderALockedShow)\."
