#!/usr/bin/env bash
# Builds Tolvenix for one target.   scripts/build.sh [x86_64|i686] [build folder]
# Extra CMake settings may follow the folder (for example -DTVX_NEWS_URL=...).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
arch=${1:-x86_64}
dir=$(realpath -m "${2:-$root/build/$arch}")
shift $(( $# > 2 ? 2 : $# ))
cmake -S "$root" -B "$dir" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-$arch.cmake" -DCMAKE_BUILD_TYPE=Release \
      -DCMAKE_CROSSCOMPILING_EMULATOR="$root/scripts/wine-run.sh;--prefix=$dir/wine-prefix" "$@" >/dev/null
cmake --build "$dir" -j "$(nproc)"
