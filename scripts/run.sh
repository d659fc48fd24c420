#!/usr/bin/env bash
# Installs what building and running the program needs, builds it (Release) and starts it on its
# bundled sample collection. Only the program is built, not the tests or benchmarks. Where no
# display is found (no DISPLAY, no WAYLAND_DISPLAY: a bare console, a build machine) it stops
# after building and says so.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh run
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF
cmake --build build --target lumora --parallel "$(nproc)"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "scripts/run.sh: built build/bin/lumora, but no display found (neither DISPLAY nor" \
    "WAYLAND_DISPLAY is set): start it from a desktop session" >&2
  exit 1
fi
exec build/bin/lumora
