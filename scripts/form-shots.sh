#!/usr/bin/env bash
# Screenshots of every form, to show that a change left the pixels alone.
#   scripts/form-shots.sh take FOLDER       builds tvx_form_shots (bench/FormShots.cpp) in build/shots and
#                                           saves the main window, the three settings pages, the options
#                                           dialog and the tray menu at 96 and 144 DPI into FOLDER/96 and
#                                           FOLDER/144
#   scripts/form-shots.sh compare OLD NEW   the number of pixels that differ per shot (ImageMagick's
#                                           compare -metric AE); exits 1 when any differs or is missing
# The shots run in a Wine prefix of their own (build/shots/wine-prefix), so the stored settings they
# show are the same for two runs.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath -m "${TVX_BUILD:-$root/build/shots}")
case "${1:-}" in
  take)
    out=$(realpath -m "${2:?folder}")
    set -e
    "$root/scripts/build.sh" x86_64 "$build" -DTVX_BUILD_TESTS=OFF -DTVX_BUILD_BENCH=ON >/dev/null 2>&1 || true
    cmake --build "$build" --target tvx_form_shots -j 2 >/dev/null
    set +e
    rc=0
    for dpi in 96 144; do
      mkdir -p "$out/$dpi"
      "$root/scripts/wine-run.sh" --prefix="$build/wine-prefix" --dpi=$dpi \
        "$build/bin/tvx_form_shots.exe" "Z:$(echo "$out/$dpi" | tr / '\\')" || rc=1
    done
    exit $rc ;;
  compare)
    old=${2:?old folder} new=${3:?new folder}
    rc=0
    for shot in $(cd "$old" && find . -name '*.bmp' | sort); do
      if [ ! -f "$new/$shot" ]; then echo "$shot: missing"; rc=1; continue; fi
      diff=$(compare -metric AE "$old/$shot" "$new/$shot" null: 2>&1)
      echo "$shot: $diff pixels differ"
      [ "$diff" = "0" ] || rc=1
    done
    exit $rc ;;
  *) sed -n 2,10p "$0"; exit 2 ;;
esac
