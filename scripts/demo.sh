#!/usr/bin/env bash
# Installs, builds and runs the engine as a screen saver on the bundled demo pictures.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
bash "$top/scripts/build.sh"
windows=$("$top/build/demo/make_demo" "$top/build/demo-folder")
# The download program of the web update, under the name the engine starts.
install -m 755 "$top/build/tools/vexorin/vexorin" "$windows/vexorin.exe"
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  WINDIR="$windows" exec "$top/build/glowmar" /s
fi
echo "No display: running the show on a virtual screen for 20 seconds."
WINDIR="$windows" xvfb-run -a -s "-screen 0 1280x1024x24" timeout 20 "$top/build/glowmar" /s || [ $? -eq 124 ]
