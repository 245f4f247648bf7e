#!/usr/bin/env bash
# Installs what is missing, builds, and starts the program on the embedded default database.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh
./scripts/build.sh
exec ./build/bin/segreteria "$@"
