#!/usr/bin/env bash
# Runs one Windows program under Wine in the test prefix (ctest's emulator).
#   wine-run.sh --prefix=FOLDER [--dpi=N] [--lang=LOCALE] program.exe [arguments]
# The build names its own prefix (FOLDER) in the emulator setting; the display is $DISPLAY, or an
# Xvfb started for this program and ended after it when $DISPLAY does not answer.
# --dpi=N runs the program with the display at N DPI (96 is 100 percent, 144 is 150): the prefix's
# LogPixels is set to N and, where it held another value, the prefix's Wine server is ended first,
# since Wine reads the DPI when its server starts. The program finds N in TVX_TEST_DPI. Use a prefix
# of its own for such runs (the tests' DPI runs use wine-prefix-dpi beside wine-prefix): the other
# programs of a prefix would change scale under their feet.
# --lang=LOCALE runs the program in another locale than the Chinese one (LANG and LC_ALL), so with
# another ANSI code page: en_US.UTF-8 gives code page 1252. The program finds it in TVX_TEST_LANG.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dpi=""
lang=""
while [[ "${1:-}" == --* ]]; do
  case "$1" in
    --prefix=*) TVX_PREFIX=$(realpath -m "${1#--prefix=}") ;;
    --dpi=*) dpi=${1#--dpi=} ;;
    --lang=*) lang=${1#--lang=} ;;
    *) break ;;
  esac
  shift
done
: "${TVX_PREFIX:=$root/build/test/x86_64/wine-prefix}"
export TVX_PREFIX
. "$root/scripts/wine-env.sh"
tvx_ensure_prefix || exit 1
if [ -n "$dpi" ]; then
  tvx_set_dpi "$dpi" || exit 1
  export TVX_TEST_DPI=$dpi
fi
if [ -n "$lang" ]; then
  export LANG=$lang LC_ALL=$lang TVX_TEST_LANG=$lang
fi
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
