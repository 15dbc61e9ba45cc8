#!/usr/bin/env bash
# Configures, builds and runs the whole test suite. Usage: scripts/test.sh [preset]
set -euo pipefail
preset=${1:-default}
cd "$(dirname "$0")/.."
cmake --preset "$preset"
cmake --build --preset "$preset"
ctest --preset "$preset" -j "$(nproc)"
