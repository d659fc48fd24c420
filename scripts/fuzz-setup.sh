# Sourced by scripts/fuzz.sh and scripts/fuzz-campaign.sh: installs what the fuzz build needs,
# builds the libFuzzer targets and the seed writer in build-fuzz/ (clang, AddressSanitizer and
# UBSan), writes fresh seeds and sets the sanitizer options and the limits every run shares.
# LUMORA_FUZZ_FAMILIES="gif bmp" narrows a run to some targets.
# An input that crashes, takes over 3 s or asks for more than 256 MB at once (the largest decode
# the program allows, 48 MP, takes 192 MB) is a finding.
families=(${LUMORA_FUZZ_FAMILIES:-jpeg gif bmp tiff tga_pic})

bash scripts/install-deps.sh fuzz
cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=Release -DLUMORA_FUZZ=ON \
  -DLUMORA_BENCH=OFF -DBUILD_TESTING=OFF \
  -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 >/dev/null
fuzz_targets=(lumora-fuzz-seeds)
for f in "${families[@]}"; do fuzz_targets+=("lumora_fuzz_$f"); done
cmake --build build-fuzz --parallel "$(nproc)" --target "${fuzz_targets[@]}"

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=0:allocator_may_return_null=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
limits=(-timeout=3 -malloc_limit_mb=256 -rss_limit_mb=1024 -max_len=65536)
seeds=build-fuzz/seeds
rm -rf "$seeds"
build-fuzz/bin/lumora-fuzz-seeds "$seeds"
