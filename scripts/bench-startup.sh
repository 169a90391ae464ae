#!/usr/bin/env bash
# Start-up and dispatch benchmark under Wine, Tolvenix side by side with a minimal window program.
#   scripts/bench-startup.sh [rounds] [presses]        (defaults 9 and 2000)
#   TVX_BENCH_BUILD  build folder (default: build/bench); the x86-64 build in it is made or brought
#                    up to date, with the benchmarks, without the tests, and a local bulletin address
#                    on which nothing listens (the fetch fails at once, as with no network).
# Runs on demand only; the figures vary between machines and runs, the ratios much less.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath -m "${TVX_BENCH_BUILD:-$root/build/bench}")
"$root/scripts/build.sh" x86_64 "$build" -DTVX_BUILD_TESTS=OFF -DTVX_BUILD_BENCH=ON \
  -DTVX_NEWS_URL=http://127.0.0.1:9/MsgboxText.txt >/dev/null
# A freshly linked exe sits in dirty page-cache pages, which count as private memory until written.
sync
export TVX_PREFIX="$build/wine-prefix"
. "$root/scripts/wine-env.sh"
tvx_ensure_prefix
# At the end the prefix's processes go, with the Xvfb started for this run.
trap 'wineserver -k >/dev/null 2>&1 || true; [ -z "$TVX_XVFB_PID" ] || kill "$TVX_XVFB_PID" 2>/dev/null || true' EXIT
wine "$build/bin/tvx_bench.exe" "${1:-9}" "${2:-2000}"
