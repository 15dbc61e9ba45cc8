#!/usr/bin/env bash
# Configures, builds and runs the whole test suite. Usage: scripts/test.sh [preset]
set -euo pipefail
preset=${1:-default}
cd "$(dirname "$0")/.."
cmake --preset "$preset"
cmake --build --preset "$preset"
# The web tests need a display and a session bus; with-services.sh starts them when missing.
scripts/with-services.sh ctest --preset "$preset" -j "$(nproc)"
