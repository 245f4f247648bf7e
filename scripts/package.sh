#!/usr/bin/env bash
# Builds the Debian package segreteria_VERSION_amd64.deb with CPack (packaging/CMakeLists.txt).
#   scripts/package.sh [BUILD_DIR [OUTPUT_DIR]]
# BUILD_DIR (default ./build) is configured and built when needed; the package goes to OUTPUT_DIR (default
# BUILD_DIR) and its path is printed.
set -euo pipefail
source=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath -m "${1:-$source/build}")
out=$(realpath -m "${2:-$build}")
cd "$source"
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
cmake --build "$build" -j"${JOBS:-$(nproc)}" > /dev/null
mkdir -p "$out"
staging=$(mktemp -d "$out/cpack.XXXXXX")
trap 'rm -rf "$staging"' EXIT
if ! (cd "$build" && cpack -G DEB -B "$staging" > "$staging/cpack.log" 2>&1); then
  cat "$staging/cpack.log" >&2
  exit 1
fi
deb=$(find "$staging" -maxdepth 1 -name 'segreteria_*_amd64.deb')
mv "$deb" "$out/"
echo "$out/$(basename "$deb")"
