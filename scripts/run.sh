#!/usr/bin/env bash
# Builds the default preset and runs the launcher Corvix, which starts the sample Corvix.exe under the
# embedded Mono runtime. Usage: scripts/run.sh [arguments for Corvix.exe...]
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset default >/dev/null
cmake --build --preset default >/dev/null
exec build/default/Corvix.app/Contents/MacOS/Corvix "$@"
