#!/usr/bin/env bash
# Runs one Windows program under Wine in the test prefix (ctest's emulator).
#   wine-run.sh --prefix=FOLDER program.exe [arguments]
# The build names its own prefix (FOLDER) in the emulator setting; the display is $DISPLAY, or an
# Xvfb started for this program and ended after it when $DISPLAY does not answer.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
if [[ "${1:-}" == --prefix=* ]]; then
  TVX_PREFIX=$(realpath -m "${1#--prefix=}")
  shift
fi
: "${TVX_PREFIX:=$root/build/test/x86_64/wine-prefix}"
export TVX_PREFIX
. "$root/scripts/wine-env.sh"
tvx_ensure_prefix || exit 1
# The output goes through a file: Wine's helper processes (the desktop, services) inherit the
# program's standard handles and outlive it, and would keep ctest's pipe open.
out=$(mktemp)
wine "$@" >"$out" 2>&1 </dev/null
rc=$?
if [ -n "$TVX_XVFB_PID" ]; then
  # The display was started for this program alone: it goes once the prefix's processes have ended.
  wineserver -w >/dev/null 2>&1 </dev/null
  kill "$TVX_XVFB_PID" 2>/dev/null
fi
cat "$out"
rm -f "$out"
exit $rc
