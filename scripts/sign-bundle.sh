#!/usr/bin/env bash
# Signs a bundle with the built signing tool. Usage: scripts/sign-bundle.sh IDENTITY BUNDLE [preset]
# IDENTITY is a PEM file with the signing certificate, its chain and its key.
set -euo pipefail
[ $# -ge 2 ] || { echo "usage: $0 IDENTITY BUNDLE [preset]" >&2; exit 2; }
tool="$(dirname "$0")/../build/${3:-default}/Corvix.app/Contents/MacOS/corvix-codesign"
[ -x "$tool" ] || { echo "$0: build the tool first (cmake --build --preset ${3:-default})" >&2; exit 1; }
exec "$tool" --force --sign "$1" "$2"
