# Sourced by the sanitizer runs: builds everything with gcc under the sanitizers named into a build
# folder of its own.
# -O1 keeps the run short; the frame pointers keep the reports' stacks whole, and -g1 their lines
# (all they read of the debug information) at three quarters of the build time of -g.
# build_sanitized <folder> <-fsanitize=...> [more compile flags]
build_sanitized() {
  local build=$1 sanitizer=$2 extra=${3:-}
  local flags="-O1 -g1 -fno-omit-frame-pointer $sanitizer $extra"
  cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=None -DCMAKE_C_COMPILER=gcc -DCMAKE_CXX_COMPILER=g++ \
    -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" \
    -DCMAKE_EXE_LINKER_FLAGS="$sanitizer" -DGLOWMAR_BENCH=OFF -DGLOWMAR_TIMEOUT_SCALE=5 -DGLOWMAR_TEST_COMPILE_OPTIONS=-O0 ${GLOWMAR_CMAKE_ARGS:-}
  cmake --build "$build" -j "$jobs"
}
