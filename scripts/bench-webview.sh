#!/usr/bin/env bash
# Times loading a small HTML string and evaluating one script through WKWebView against WebKitGTK
# alone, alternating the two in one process, with the display of with-services.sh.
# Usage: scripts/bench-webview.sh [rounds] [preset]
set -euo pipefail
rounds=${1:-20}
preset=${2:-default}
cd "$(dirname "$0")/.."
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" --target WebViewBenchmark >/dev/null
exec scripts/with-services.sh "build/$preset/bench/WebViewBenchmark" "$rounds"
