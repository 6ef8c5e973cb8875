#!/usr/bin/env bash
# Installs what is missing and builds everything into build/.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
bash "$top/scripts/install-deps.sh"
cmake -S "$top" -B "$top/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo ${GLOWMAR_CMAKE_ARGS:-}
cmake --build "$top/build"
