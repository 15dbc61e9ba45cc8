#!/usr/bin/env bash
# Measures the CPU share of this process while a synchronous script waits out its time-out, against
# an idle main loop, with the display of with-services.sh.
# Usage: scripts/bench-script-wait.sh [seconds] [preset]
set -euo pipefail
seconds=${1:-3}
preset=${2:-default}
cd "$(dirname "$0")/.."
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" --target SynchronousScriptWaitBenchmark >/dev/null
exec scripts/with-services.sh "build/$preset/bench/SynchronousScriptWaitBenchmark" "$seconds"
