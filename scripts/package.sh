#!/usr/bin/env bash
# Builds the release program for both targets and packs one zip each for Windows users:
#   dist/Tolvenix-<version>-x86_64.zip and dist/Tolvenix-<version>-x86.zip
# each holding the stripped Tolvenix.exe and its ReadMe.txt. The version is the program's own, read
# from the version resource of the built exe.
#   TVX_RELEASE_BUILD  build folder (default: build/release), with x86_64 and i686 in it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath -m "${TVX_RELEASE_BUILD:-$root/build/release}")
dist="$root/dist"

"$root/scripts/setup.sh"
mkdir -p "$dist"
for target in x86_64:x86_64 i686:x86; do
  arch=${target%%:*} name=${target##*:}
  dir="$build/$arch"
  echo "== building $arch (release)"
  # The release bulletin address (CMake's default), whatever the cache holds.
  "$root/scripts/build.sh" "$arch" "$dir" -DTVX_BUILD_TESTS=OFF -DTVX_BUILD_BENCH=OFF -UTVX_NEWS_URL >/dev/null
  python3 - "$dir/bin" "$dist" "$name" <<'PY'
import struct, sys, zipfile
from pathlib import Path

bin_dir, dist, name = Path(sys.argv[1]), Path(sys.argv[2]), sys.argv[3]
exe = bin_dir / "Tolvenix.exe"
data = exe.read_bytes()
# VS_FIXEDFILEINFO: signature, structure version, file version (MS, LS), then the product version.
at = data.find(struct.pack("<I", 0xFEEF04BD))
if at < 0:
    sys.exit(f"package: {exe} has no version resource")
ms, ls = struct.unpack_from("<II", data, at + 16)
parts = [ms >> 16, ms & 0xFFFF, ls >> 16, ls & 0xFFFF]
if parts[3] == 0:
    parts.pop()
version = ".".join(map(str, parts))
if len(data) > 1_500_000:
    sys.exit(f"package: {exe} is {len(data)} bytes, more than 1.5 MB")
if b".debug_" in data:
    sys.exit(f"package: {exe} is not stripped")
out = dist / f"Tolvenix-{version}-{name}.zip"
with zipfile.ZipFile(out, "w", zipfile.ZIP_DEFLATED) as z:
    for f in ("Tolvenix.exe", "ReadMe.txt"):
        z.write(bin_dir / f, f)
print(f"{out} ({len(data)} bytes exe)")
PY
done
