#!/usr/bin/env bash
# Builds Tolvenix for one target.   scripts/build.sh [x86_64|i686] [build folder]
# Extra CMake settings may follow the folder (for example -DTVX_NEWS_URL=...).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
arch=${1:-x86_64}
dir=$(realpath -m "${2:-$root/build/$arch}")
shift $(( $# > 2 ? 2 : $# ))
# Where ccache is installed, compiles go through it; paths below the source folder count relative to
# it, so clones and work trees of the project share one cache.
launcher=()
if command -v ccache >/dev/null 2>&1; then
  export CCACHE_BASEDIR="$root"
  launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
cmake -S "$root" -B "$dir" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-$arch.cmake" -DCMAKE_BUILD_TYPE=Release \
      -DCMAKE_CROSSCOMPILING_EMULATOR="$root/scripts/wine-run.sh;--prefix=$dir/wine-prefix" "${launcher[@]}" "$@" >/dev/null
cmake --build "$dir" -j "$(nproc)"
