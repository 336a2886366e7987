#!/usr/bin/env bash
# Builds the game (Release), makes the placeholder data set in ./data and starts the game there.
set -euo pipefail
cd "$(dirname "$0")"
bash tools/install-deps.sh
cmake -S . -B build-release -DCMAKE_BUILD_TYPE=Release -DQAV2_TESTS=OFF -DQAV2_BENCH=OFF >/dev/null
cmake --build build-release -j"$(nproc)"
mkdir -p data
if [ -x build-release/qav2-mkdata ]; then
  build-release/qav2-mkdata data
fi
cd data
exec ../build-release/qav2 "$@"
