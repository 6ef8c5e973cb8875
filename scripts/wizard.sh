#!/usr/bin/env bash
# Installs what is missing, builds, installs the wizard's home folder and starts pelmora.
# Arguments go to --install-home (a base folder other than ~/.local/share/pelmora/).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
bash "$top/scripts/build.sh"
"$top/build/pelmora" --install-home "$@"
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec "$top/build/pelmora"
fi
echo "No display: pelmora needs one (run it under xvfb-run to try it headless)."
exit 1
