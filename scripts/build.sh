#!/usr/bin/env bash
# Configures (once) and builds the project in ./build, or with ZF_SANITIZE=1 in ./build-sanitize with
# AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=build
extra=()
if [ "${ZF_SANITIZE:-0}" = 1 ]; then
  dir=build-sanitize
  flags="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
  extra=(-DCMAKE_CXX_FLAGS="$flags" -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined"
         -DCMAKE_SHARED_LINKER_FLAGS="-fsanitize=address,undefined"
         -DCMAKE_MODULE_LINKER_FLAGS="-fsanitize=address,undefined")
fi
if [ ! -f "$dir/CMakeCache.txt" ] || [ ! -f "$dir/build.ninja" ]; then
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${extra[@]}"
fi
cmake --build "$dir" -j"${JOBS:-$(nproc)}"
