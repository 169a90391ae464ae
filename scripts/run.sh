#!/usr/bin/env bash
# Builds Tolvenix and starts it under Wine in a virtual desktop; saves a screenshot and prints its path.
#   TVX_BUILD  build folder (default: build)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${TVX_BUILD:-$root/build}

"$root/scripts/setup.sh"
"$root/scripts/build.sh" x86_64 "$build/x86_64"

export TVX_PREFIX="$build/run-prefix"
. "$root/scripts/wine-env.sh"
tvx_ensure_prefix

exe="$build/x86_64/bin/Tolvenix.exe"
echo "starting $exe on display $DISPLAY"
winexe=$(winepath -w "$exe" 2>/dev/null </dev/null)
# Its own session and no inherited output: the program and Wine's helper processes outlive this
# script and must not hold a pipe that the script's output goes into.
setsid wine explorer /desktop=Tolvenix,1024x768 "$winexe" >/dev/null 2>&1 </dev/null &
sleep 6
shot="$build/tolvenix-screenshot.png"
import -window root "$shot"
echo "screenshot: $shot"
echo "Tolvenix is running (Wine prefix $WINEPREFIX). End it from its tray menu, or with: WINEPREFIX=$WINEPREFIX wineserver -k"
