#!/usr/bin/env bash
# Installs what the project needs, builds the program (Release) and starts it on its bundled
# sample collection.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build build --parallel "$(nproc)"
exec build/bin/lumora
