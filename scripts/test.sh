#!/usr/bin/env bash
# Installs what the project needs, builds it with warnings as errors and runs every test headless.
#   scripts/test.sh              Release build in build/, with clang-tidy over src/
#   scripts/test.sh --sanitize   AddressSanitizer + UndefinedBehaviorSanitizer build in build-asan/
set -euo pipefail
cd "$(dirname "$0")/.."

sanitize=OFF
tidy=ON
build_dir=build
if [ "${1:-}" = "--sanitize" ]; then
  sanitize=ON
  tidy=OFF  # the same sources, checked once is enough
  build_dir=build-asan
fi

bash scripts/install-deps.sh test
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DLUMORA_WERROR=ON \
  -DLUMORA_SANITIZE="$sanitize" -DLUMORA_TIDY="$tidy" -DBUILD_TESTING=ON
cmake --build "$build_dir" --parallel "$(nproc)"

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ctest --test-dir "$build_dir" --output-on-failure --parallel "$(nproc)"

# The unit suite once more in a decimal-comma locale: numbers in captions and files must not
# follow the locale.
LC_ALL=de_DE.UTF-8 LANG=de_DE.UTF-8 \
  ctest --test-dir "$build_dir" --label-regex '^unit$' --output-on-failure --parallel "$(nproc)"
