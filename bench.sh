#!/usr/bin/env bash
# ./bench.sh NAME [ARGS] builds and runs benchmark NAME of bench/ with ARGS (ratios last); ./bench.sh alone lists them.
set -euo pipefail
cd "$(dirname "$0")"
if [ $# -eq 0 ]; then
  echo "Benchmarks:"
  {
    for f in bench/bench_*.cpp; do n=$(basename "$f" .cpp); echo "${n#bench_}"; done
    grep -ho 'add_executable(bench_[a-z]*' registry/CMakeLists.txt classes/CMakeLists.txt 2>/dev/null | sed 's/.*bench_//'
  } | sort -u | sed 's/^/  /'
  exit 0
fi
./scripts/install-deps.sh
./scripts/build.sh >/dev/null
cmake --build build --target "bench_$1" >/dev/null
name=$1
shift
exec ./build/bin/"bench_$name" "$@"
