#!/usr/bin/env bash
# Builds Release and runs every benchmark of the picture pipeline, the scan and start-up under a
# virtual X screen of 1920x1080, then prints one table (see docs/benchmarks.md).
#   scripts/bench.sh [rounds]
# The corpus (about 70 MB of generated photos, a 20,000-file tree and photo libraries of 10,000
# and 100,000 empty picture files) is made once in ${LUMORA_BENCH_CORPUS:-$HOME/.cache/lumora-bench};
# LUMORA_BENCH_IDLE_SECONDS (default 60) sets how long the idle show runs, and
# LUMORA_BENCH_ROWS=libraries runs the photo-library rows alone (about 7 minutes, most of it the
# 100,000 pictures on a slow share); LUMORA_BENCH_ROWS=jpeg the phone photos' rows alone (12, 24
# and 48 MP decoded at M/8 against djpeg, their quality, a 12 MP slide not decoded ahead);
# LUMORA_BENCH_ROWS=startup the start-up row alone.
set -euo pipefail
cd "$(dirname "$0")/.."

rounds=${1:-9}
build_dir=build-bench
corpus=${LUMORA_BENCH_CORPUS:-$HOME/.cache/lumora-bench}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

bash scripts/install-deps.sh bench
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DLUMORA_BENCH=ON -DBUILD_TESTING=OFF >/dev/null
cmake --build "$build_dir" --parallel "$(nproc)" --target lumora_corpus lumora_bench \
  lumora_startup_probe lumora_startup_bare_window lumora_startup_text_window lumora

"$build_dir/bin/lumora_corpus" "$corpus"

echo "machine: $(nproc) cores; $(lscpu | sed -n 's/^Model name: *//p');" \
  "$(free -m | awk '/^Mem:/ {print $2 " MB memory"}')"
export XDG_CACHE_HOME="$work/cache"
export QT_QPA_PLATFORM=xcb
xvfb-run -a -s "-screen 0 1920x1080x24" "$build_dir/bin/lumora_bench" "$corpus" "$work" "$rounds"
