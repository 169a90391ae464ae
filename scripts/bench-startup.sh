#!/usr/bin/env bash
# Start-up and dispatch benchmark under Wine, Tolvenix side by side with a minimal window program.
#   scripts/bench-startup.sh [rounds] [presses]        (defaults 9 and 2000)
#   TVX_BUILD  build folder (default: build); the x86-64 build in it is made or brought up to date.
# Runs on demand only; the figures vary between machines and runs, the ratios much less.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${TVX_BUILD:-$root/build}
"$root/scripts/build.sh" x86_64 "$build/x86_64" >/dev/null
# A freshly linked exe sits in dirty page-cache pages, which count as private memory until written.
sync
export TVX_PREFIX="$build/x86_64/wine-prefix"
. "$root/scripts/wine-env.sh"
tvx_ensure_prefix
wine "$build/x86_64/bin/tvx_bench.exe" "${1:-9}" "${2:-2000}"
