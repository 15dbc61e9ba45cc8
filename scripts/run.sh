#!/usr/bin/env bash
# Builds the default preset and runs the launcher Corvix, which starts the sample Corvix.exe under
# the embedded Mono runtime, with the display and session bus of scripts/with-services.sh.
# Usage: scripts/run.sh [arguments for Corvix.exe...]
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset default >/dev/null
cmake --build --preset default >/dev/null
exec scripts/with-services.sh build/default/Corvix.app/Contents/MacOS/Corvix "$@"
