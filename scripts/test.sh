#!/usr/bin/env bash
# Runs every test: installs what is missing, builds the x86-64 program with its tests and the i686
# program (built only: these machines cannot run 32-bit code), then runs all test programs under Wine.
#   TVX_BUILD      build folder (default: build/test), with x86_64 and i686 in it
#   TVX_NEWS_PORT  port of the local bulletin server (default: 8765)
#   extra arguments go to ctest (for example -R app); GTEST_FILTER picks test cases.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath -m "${TVX_BUILD:-$root/build/test}")

"$root/scripts/setup.sh"

echo "== building x86-64"
# The bulletin comes from a local server on this port (TVX_NEWS_PORT: two runs side by side need two).
"$root/scripts/build.sh" x86_64 "$build/x86_64" -DTVX_BUILD_TESTS=ON -DTVX_BUILD_BENCH=OFF \
  -DTVX_NEWS_URL="http://127.0.0.1:${TVX_NEWS_PORT:-8765}/MsgboxText.txt"
echo "== building i686 (compile only)"
"$root/scripts/build.sh" i686 "$build/i686" -DTVX_BUILD_TESTS=OFF -DTVX_BUILD_BENCH=OFF -UTVX_NEWS_URL

export TVX_PREFIX="$build/x86_64/wine-prefix"
. "$root/scripts/wine-env.sh"
tvx_ensure_prefix
# One Wine server for the whole run: test programs start faster and share one virtual desktop. At the
# end it goes, with the Xvfb started for this run.
wineserver -p 600 >/dev/null 2>&1 </dev/null
trap 'wineserver -k >/dev/null 2>&1 || true; [ -z "$TVX_XVFB_PID" ] || kill "$TVX_XVFB_PID" 2>/dev/null || true' EXIT

echo "== running the tests (display $DISPLAY, prefix $WINEPREFIX)"
cd "$build/x86_64"
ctest --output-on-failure "$@"
