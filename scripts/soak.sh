#!/usr/bin/env bash
# Builds the soak in Release and runs it: 100,000 slide ticks on the manual clock over generated
# pictures, printing the time taken and the resident memory after the first pass and at the end.
#   scripts/soak.sh [ticks] [delay ms]
set -euo pipefail
cd "$(dirname "$0")/.."

build_dir=build-soak
bash scripts/install-deps.sh run
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DLUMORA_WERROR=ON -DBUILD_TESTING=OFF >/dev/null
cmake --build "$build_dir" --target lumora-soak --parallel "$(nproc)"
QT_QPA_PLATFORM=offscreen "$build_dir/bin/lumora-soak" "$@"
