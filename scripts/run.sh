#!/usr/bin/env bash
# Installs what the project needs, builds the program (Release) and starts it on its bundled
# sample collection. Only the program and what it needs are built, not the tests or benchmarks.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build build --target lumora --parallel "$(nproc)"
exec build/bin/lumora
