#!/usr/bin/env bash
# Launch benchmark under Wine: the time from a hotkey press until the launched program's main runs,
# Tolvenix side by side with the least hotkey launcher (one hotkey, CreateProcessW on WM_HOTKEY),
# and what each step of a press costs.
#   scripts/bench-launch.sh [presses] [Tolvenix.exe]   (defaults: 9, the program of this benchmark's build)
#   TVX_BUILD  build folder (default: build); the benchmark builds what it needs in its folder bench-launch
# With a Tolvenix.exe given (another build's), that program is measured against the same yardstick.
# Runs on demand only; the figures vary between machines and runs, the ratios much less.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${TVX_BUILD:-$root/build}
dir="$build/bench-launch"
# Nothing listens on the bulletin's address: the fetch at start fails at once.
"$root/scripts/build.sh" x86_64 "$dir" --no-warn-unused-cli -DTVX_BUILD_TESTS=OFF -DTVX_BUILD_BENCH=ON \
  -DTVX_NEWS_URL=http://127.0.0.1:9/MsgboxText.txt >/dev/null
export TVX_PREFIX="$dir/wine-prefix"
. "$root/scripts/wine-env.sh"
tvx_ensure_prefix
trap 'wineserver -k >/dev/null 2>&1 || true; [ -z "${TVX_XVFB_PID:-}" ] || kill "$TVX_XVFB_PID" 2>/dev/null || true' EXIT
program=()
[ -z "${2:-}" ] || program=("$(winepath -w "$(realpath "$2")" 2>/dev/null)")
wine "$dir/bin/tvx_bench_launch.exe" "${1:-9}" "${program[@]}"
