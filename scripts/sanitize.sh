#!/usr/bin/env bash
# Builds everything with gcc under AddressSanitizer and UndefinedBehaviorSanitizer into build-asan/
# and runs the whole test suite there. Any report fails the run.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build="$top/build-asan"
jobs=${SANITIZE_JOBS:-$(nproc)}
source "$top/scripts/sanitized_build.sh"
build_sanitized "$build" "-fsanitize=address,undefined" "-fno-sanitize-recover=undefined"

# The toolkit and the media framework keep allocations until the process ends: leaks are not
# looked for. Every other report ends the test that meets it, but for the system libraries'
# own faults that scripts/asan.supp names.
export ASAN_OPTIONS="suppressions=$top/scripts/asan.supp:detect_leaks=0:abort_on_error=1:strict_string_checks=1:detect_stack_use_after_return=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
ctest --test-dir "$build" --output-on-failure -j "$jobs" --timeout 600
