#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ and runs each for the given seconds (default 60), all at
# once. g++ instruments the code with -fsanitize-coverage=trace-pc plus AddressSanitizer and
# UndefinedBehaviorSanitizer; fuzz/CoverageCounters.cpp feeds the coverage to libFuzzer, whose
# driver comes from libfuzzer-14-dev. Findings land in build/fuzz/findings/<target>/; the last
# line of each log says how many inputs ran.
set -euo pipefail

seconds=${1:-60}
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build/fuzz"
flags="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
# At -O2 under the sanitizers g++ 12 reports std::optional<std::string> copies in the standard
# headers as maybe uninitialized; the default build keeps that warning an error, here it stays a warning.
flags+=" -Wno-error=maybe-uninitialized"

"$root/scripts/install-deps.sh"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCORVIX_FUZZ=ON \
  -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" -DCMAKE_SHARED_LINKER_FLAGS="-fsanitize=address,undefined" >/dev/null
cmake --build "$build" --target corvix-fuzzers -j "$(nproc)"

targets=()
for seeds in "$root"/fuzz/corpus/*/; do targets+=("$(basename "$seeds")"); done

# Memory limits: any input may make a parser allocate at most what its budget allows.
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:allocator_may_return_null=1}"
export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$root/fuzz/lsan.supp}"
for target in "${targets[@]}"; do
  work="$build/fuzz-work/$target"
  mkdir -p "$work" "$build/findings/$target"
  "$build/fuzz/fuzz-$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -malloc_limit_mb=512 \
    -print_final_stats=1 -artifact_prefix="$build/findings/$target/" \
    "$work" "$root/fuzz/corpus/$target" >"$build/fuzz-$target.log" 2>&1 &
done

failed=0
for job in $(jobs -p); do wait "$job" || failed=1; done
for target in "${targets[@]}"; do
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$build/fuzz-$target.log" | grep -o '[0-9]*$' || echo "?")
  status=ok
  grep -q -E 'ERROR: (AddressSanitizer|libFuzzer|UndefinedBehaviorSanitizer)|SUMMARY: .*Sanitizer|check failed' \
    "$build/fuzz-$target.log" && status="FINDING (see $build/fuzz-$target.log)" && failed=1
  printf '%-16s %12s executions  %s\n' "$target" "$runs" "$status"
done
exit "$failed"
