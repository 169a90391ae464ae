#!/usr/bin/env bash
# Runs clang-tidy (Debian's clang-tidy-14) over every source of src/ as the x86-64 mingw build
# compiles it, with the checks of .clang-tidy; any finding fails the run. About five minutes of
# processor time: three on two idle cores, ten beside a test run (docs/testing.md).
#   TVX_LINT_BUILD  the folder of its compile database (default: build/lint; configured only, nothing
#                   is built)
#   TVX_LINT_JOBS   clang-tidy processes at once (default: the number of cores)
#   extra arguments: a regular expression for the files to check (default: all of src/)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath -m "${TVX_LINT_BUILD:-$root/build/lint}")
tidy=$(command -v run-clang-tidy-14 || command -v run-clang-tidy || true)
if [ -z "$tidy" ]; then
  echo "lint: run-clang-tidy is missing (apt-get install clang-tidy)" >&2
  exit 2
fi
# The compile database of the program alone, with the include folders written out (clang-tidy reads no
# response files).
cmake -S "$root" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-x86_64.cmake" -DCMAKE_BUILD_TYPE=Release \
      -DTVX_BUILD_TESTS=OFF -DTVX_BUILD_BENCH=OFF -DCMAKE_EXPORT_COMPILE_COMMANDS=ON \
      -DCMAKE_CXX_USE_RESPONSE_FILE_FOR_INCLUDES=OFF >/dev/null
# clang's own mingw driver does not find the -posix compiler's C++ library: its folders are given.
gcc_dir=$(dirname "$(x86_64-w64-mingw32-g++-posix -print-libgcc-file-name)")
args=(-extra-arg-before=--target=x86_64-w64-mingw32 -extra-arg=-nostdinc++)
for dir in "$gcc_dir/include/c++" "$gcc_dir/include/c++/x86_64-w64-mingw32" "$gcc_dir/include/c++/backward"; do
  args+=("-extra-arg=-isystem$dir")
done
files=${1:-"^$root/src/.*\\.cpp$"}
start=$(date +%s)
out=$(mktemp)
trap 'rm -f "$out"' EXIT
rc=0
"$tidy" -p "$build" -j "${TVX_LINT_JOBS:-$(nproc)}" -quiet -header-filter="^$root/src/" "${args[@]}" "$files" \
  >"$out" 2>/dev/null || rc=$?
# The findings, without the colours (run-clang-tidy asks for them), the command lines and the counts
# it prints around them.
sed 's/\x1b\[[0-9;]*m//g' "$out" | grep -v -e '^clang-tidy-[0-9]* ' -e 'warnings\? generated\.$' \
  -e '^Suppressed [0-9]* warnings' -e '^Use -header-filter' || true
echo "lint: $(( $(date +%s) - start )) s, $([ "$rc" = 0 ] && echo clean || echo 'findings above')"
exit "$rc"
