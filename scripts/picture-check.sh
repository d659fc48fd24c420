#!/usr/bin/env bash
# Decodes every picture under DIR as the slideshow does and with ImageMagick, and prints a
# Markdown table of how the two compare (see docs/pictures.md).
#   scripts/picture-check.sh DIR [--write-diffs OUT]
# --write-diffs saves ours and ImageMagick's side by side as PNG for every picture that differs.
set -euo pipefail

usage() {
  sed -n '2,5s/^# \{0,1\}//p' "$0" >&2
  exit 2
}
[ $# -ge 1 ] && [ -d "$1" ] || usage
dir=$(realpath -- "$1")
shift
extra=()
if [ $# -gt 0 ]; then
  [ $# -eq 2 ] && [ "$1" = --write-diffs ] || usage
  extra=(--write-diffs "$(realpath -m -- "$2")")
fi
cd "$(dirname "$0")/.."

build_dir=build-check
bash scripts/install-deps.sh check
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DLUMORA_BENCH=OFF -DBUILD_TESTING=OFF >/dev/null
cmake --build "$build_dir" --parallel "$(nproc)" --target lumora-picture-check >/dev/null

start=$SECONDS
"$build_dir/bin/lumora-picture-check" "${extra[@]}" "$dir"
echo
echo "checked in $((SECONDS - start)) s"
