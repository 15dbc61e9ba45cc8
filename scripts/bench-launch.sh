#!/usr/bin/env bash
# Times the launcher against the stock runtime on the same sample program, alternating the two.
# Usage: scripts/bench-launch.sh [runs] [preset]
set -euo pipefail
runs=${1:-20}
preset=${2:-default}
cd "$(dirname "$0")/.."
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" >/dev/null

build="build/$preset"
contents="$build/Corvix.app/Contents"
corvix=("$contents/MacOS/Corvix")
stock=(mono "$build/Embed/SampleApp/Corvix.exe")
# The stock runtime has no search path of its own for the bundle's libraries.
export LD_LIBRARY_PATH="$contents/Frameworks:$contents/Frameworks/CorvixNativeUI.framework${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}"

elapsed() {  # nanoseconds taken by one run of the command, output discarded
  local start end
  start=$(date +%s%N)
  "$@" >/dev/null
  end=$(date +%s%N)
  echo $((end - start))
}

"${corvix[@]}" >/dev/null && "${stock[@]}" >/dev/null  # warm the caches for both
corvix_total=0
stock_total=0
for ((i = 0; i < runs; i++)); do
  corvix_total=$((corvix_total + $(elapsed "${corvix[@]}")))
  stock_total=$((stock_total + $(elapsed "${stock[@]}")))
done

awk -v c="$corvix_total" -v s="$stock_total" -v n="$runs" 'BEGIN {
  printf "Corvix:          %.1f ms per launch (%d runs)\n", c / n / 1e6, n
  printf "mono Corvix.exe: %.1f ms per launch (%d runs)\n", s / n / 1e6, n
  printf "ratio Corvix / mono Corvix.exe: %.3f\n", c / s
}'
