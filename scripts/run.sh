#!/usr/bin/env bash
# Builds the program alone and starts it under Wine in a virtual desktop; saves a screenshot and
# prints how long each step took.
#   bash scripts/run.sh          build, end the copy started last time, start the new one
#   bash scripts/run.sh stop     end the copy started last time, and the Xvfb started for it
#   TVX_RUN_BUILD  build folder (default: build/run); its Wine prefix and the screenshot live there.
# The build has no tests and no benchmarks and the release bulletin address (CMake's default),
# whatever its cache holds. Where DISPLAY does not answer, the program runs on an Xvfb of its own,
# which the next run uses again.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath -m "${TVX_RUN_BUILD:-$root/build/run}")
xvfb_file="$build/xvfb"   # "<pid> <display>" of the Xvfb this script started

now() { date +%s.%N; }
seconds() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.1f", b - a }'; }
began=$(now)

export TVX_PREFIX="$build/wine-prefix"
. "$root/scripts/wine-env.sh"

# The Xvfb of the last run, while it still runs: "<pid> <display>", else nothing.
last_xvfb() {
  local pid display
  [ -f "$xvfb_file" ] || return 0
  read -r pid display <"$xvfb_file" || return 0
  if [ -n "$pid" ] && [ "$(cat "/proc/$pid/comm" 2>/dev/null)" = Xvfb ]; then echo "$pid $display"; fi
}

# Ends every Wine process of this script's own prefix: the program it started and its desktop.
end_last_copy() {
  [ -d "$WINEPREFIX" ] || return 0
  wineserver -k >/dev/null 2>&1 </dev/null || true
  wineserver -w >/dev/null 2>&1 </dev/null || true
}

if [ "${1:-}" = stop ]; then
  last=$(last_xvfb)
  [ -z "$last" ] || export DISPLAY="${last#* }"
  end_last_copy
  if [ -n "$last" ]; then kill "${last%% *}"; echo "ended the Xvfb on display ${last#* }"; fi
  rm -f "$xvfb_file"
  echo "ended the copy of $build"
  exit 0
fi

"$root/scripts/setup.sh"
"$root/scripts/build.sh" x86_64 "$build" -DTVX_BUILD_TESTS=OFF -DTVX_BUILD_BENCH=OFF -UTVX_NEWS_URL
built=$(now)

if ! tvx_display_alive; then
  last=$(last_xvfb)
  if [ -n "$last" ]; then export DISPLAY="${last#* }"; fi
fi
end_last_copy
tvx_ensure_prefix
if [ -n "$TVX_XVFB_PID" ]; then echo "$TVX_XVFB_PID $DISPLAY" >"$xvfb_file"; fi
ready=$(now)

exe="$build/bin/Tolvenix.exe"
echo "starting $exe on display $DISPLAY"
winexe=$(winepath -w "$exe" 2>/dev/null </dev/null)
# Its own session and no inherited output: the program and Wine's helper processes outlive this
# script and must not hold a pipe that the script's output goes into.
setsid wine explorer /desktop=Tolvenix,1024x768 "$winexe" >/dev/null 2>&1 </dev/null &

# The main window shows as a viewable X window of the program wider than 100 pixels (its hidden
# helper windows are 1 x 1).
main_window_shown() {
  local id
  for id in $(xwininfo -root -tree 2>/dev/null | awk '/\("tolvenix\.exe"/ {
                 for (i = 2; i <= NF; i++) if ($i ~ /^[0-9]+x[0-9]+[-+]/ && $i + 0 > 100) print $1 }'); do
    xwininfo -id "$id" 2>/dev/null | grep -q "IsViewable" && return 0
  done
  return 1
}
shown=""
for _ in $(seq 1 300); do
  if main_window_shown; then shown=$(now); break; fi
  sleep 0.1
done
[ -n "$shown" ] || echo "run: no window of the program showed within 30 s" >&2
sleep 1   # its first paint
shot="$build/tolvenix-screenshot.png"
import -window "Tolvenix - Wine desktop" "$shot" 2>/dev/null || import -window root "$shot"
done_at=$(now)

echo "screenshot: $shot"
window="never"
[ -z "$shown" ] || window="$(seconds "$ready" "$shown") s"
echo "took $(seconds "$began" "$done_at") s: build $(seconds "$began" "$built") s, Wine ready $(seconds "$built" "$ready") s," \
     "window shown $window"
echo "Tolvenix is running (Wine prefix $WINEPREFIX, display $DISPLAY). End it from its tray menu, or with: bash scripts/run.sh stop"
