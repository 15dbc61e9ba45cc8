#!/usr/bin/env bash
# Builds and runs the send benchmarks, then prints each as a ratio to the virtual call of the same run.
# Usage: scripts/bench.sh [preset] [extra benchmark options]
set -euo pipefail
preset=${1:-default}
shift || true
cd "$(dirname "$0")/.."
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" --target CorvixBenchmarks >/dev/null

out=$(mktemp)
log=$(mktemp)
trap 'rm -f "$out" "$log"' EXIT
"build/$preset/bench/CorvixBenchmarks" --benchmark_out="$out" --benchmark_out_format=json \
  --benchmark_min_time=0.2 --benchmark_repetitions=5 --benchmark_report_aggregates_only=true "$@" >"$log" 2>&1 || { cat "$log"; exit 1; }

python3 - "$out" <<'PY'
import json, sys

report = json.load(open(sys.argv[1]))
# The median of the repetitions where there are several, else the one run.
runs = {}
for b in report["benchmarks"]:
    if b.get("run_type") == "aggregate" and b.get("aggregate_name") != "median":
        continue
    runs[b.get("run_name", b["name"])] = b
base = runs["VirtualCall"]["cpu_time"]
ctx = report["context"]
print(f'{ctx.get("num_cpus")} CPUs at {ctx.get("mhz_per_cpu")} MHz, load {ctx.get("load_avg", [0])[0]:.1f}, '
      f'{ctx.get("host_name")}, {ctx.get("date")}')
print()
print(f'| {"Call":<44} | {"ns/call":>8} | {"× virtual":>9} | {"allocs/call":>11} |')
print(f'|{"-" * 46}|{"-" * 10}:|{"-" * 10}:|{"-" * 12}:|')
threads = {}
for name, b in runs.items():
    if "Threads/" in name:
        count = int(name.rsplit(":", 1)[1])
        threads.setdefault(count, {})[name.split("/")[0]] = b["items_per_second"]
        continue
    t = b["cpu_time"]
    print(f'| {name:<44} | {t:8.2f} | {t / base:9.1f} | {b.get("allocs/call", 0):11.2f} |')
if threads:
    first = threads[min(threads)]
    print()
    print("Throughput from several threads, as a share of linear scaling from one thread:")
    print()
    print(f'| {"threads":<7} | {"objc::send Mcalls/s":>19} | {"of linear":>9} | {"virtual call, of linear":>23} |')
    print(f'|{"-" * 9}|{"-" * 20}:|{"-" * 10}:|{"-" * 24}:|')
    for n in sorted(threads):
        send = threads[n]["ObjcSendThreads"]
        virtual = threads[n]["VirtualCallThreads"]
        print(f'| {n:<7} | {send / 1e6:19.1f} | {send / (n * first["ObjcSendThreads"]):9.2f} | '
              f'{virtual / (n * first["VirtualCallThreads"]):23.2f} |')
PY
