#!/usr/bin/env bash
# Runs one Windows program under Wine in the test prefix (ctest's emulator).
# TVX_PREFIX names the prefix; the test script sets it and prepares the prefix and the display.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
: "${TVX_PREFIX:=$root/build/wine-test}"
export TVX_PREFIX
. "$root/scripts/wine-env.sh"
tvx_ensure_prefix || exit 1
# The output goes through a file: Wine's helper processes (the desktop, services) inherit the
# program's standard handles and outlive it, and would keep ctest's pipe open.
out=$(mktemp)
wine "$@" >"$out" 2>&1 </dev/null
rc=$?
cat "$out"
rm -f "$out"
exit $rc
