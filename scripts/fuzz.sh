#!/usr/bin/env bash
# Fuzzes the picture decoder worker's entry point: one libFuzzer target per format family (JPEG;
# GIF; BMP; TIFF; TGA and PIC), built with clang, AddressSanitizer and UBSan in build-fuzz/.
#   scripts/fuzz.sh [seconds]   runs each target that long (default 60) from its seeds and the
#                               corpus it has grown so far, then replays tests/data/fuzz/
#   scripts/fuzz.sh 0           only replays tests/data/fuzz/
# A finding (see scripts/fuzz-setup.sh for the limits) lands in build-fuzz/findings/<family>/
# and the run fails.
# Each target's executions and findings are appended to build-fuzz/campaign.log.
# With LUMORA_FUZZ_NEW_FINDINGS=report (as CI runs it) a finding of the timed run is printed and
# kept but does not fail the run: a few seconds of random search are no verdict on the change
# under test. A regression file that fails again always fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
source scripts/fuzz-setup.sh

failed=0
for f in "${families[@]}"; do
  fuzzer=build-fuzz/bin/lumora_fuzz_$f
  regressions=tests/data/fuzz/$f
  if [ -d "$regressions" ] && [ -n "$(ls -A "$regressions")" ]; then
    echo "== $f: replaying $(ls "$regressions" | wc -l) regression files"
    "$fuzzer" "${limits[@]}" "$regressions"/* >"build-fuzz/replay-$f.log" 2>&1 ||
      { echo "replay of $regressions failed: build-fuzz/replay-$f.log"; failed=1; }
  fi
  [ "$seconds" -gt 0 ] || continue
  corpus=build-fuzz/corpus/$f
  findings=build-fuzz/findings/$f
  mkdir -p "$corpus" "$findings"
  echo "== $f: fuzzing for $seconds s"
  before=$(ls "$findings" | wc -l)
  set +e
  "$fuzzer" "${limits[@]}" -max_total_time="$seconds" -print_final_stats=1 \
    -artifact_prefix="$findings/" "$corpus" "$seeds/$f" >"build-fuzz/fuzz-$f.log" 2>&1
  status=$?
  set -e
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "build-fuzz/fuzz-$f.log" | tail -1)
  found=$(($(ls "$findings" | wc -l) - before))
  echo "$(date -u +%FT%TZ) $f seconds=$seconds executions=${runs:-?} findings=$found status=$status" |
    tee -a build-fuzz/campaign.log
  if [ "$status" -ne 0 ]; then
    echo "finding in $f: see build-fuzz/fuzz-$f.log and $findings/"
    sed -n '/ERROR\|SUMMARY/p' "build-fuzz/fuzz-$f.log" | head -n 4
    [ "${LUMORA_FUZZ_NEW_FINDINGS:-fail}" = report ] || failed=1
  fi
done
exit "$failed"
