#!/usr/bin/env bash
# A long fuzzing campaign: every target at once, at the lowest CPU priority, each until it has had
# the given CPU time, however long that takes on a machine that is doing other work.
#   scripts/fuzz-campaign.sh [cpu-seconds]   default 3600 per target
# The budget is CPU time, not wall time, so the campaign can share the machine (and be paused
# with SIGSTOP while something is being measured). For the same reason a wall-clock timeout means
# little here: the run uses 30 s, and a timeout it finds counts only if the input, replayed
# alone, also passes the 3 s limit of scripts/fuzz.sh. A target that stops at a finding starts
# again on the corpus it has grown. Per target, the CPU time, executions and findings of all its
# runs are summed in build-fuzz/campaign-state/<family> as they go (a campaign started again
# goes on where it stopped; delete that folder to start afresh) and in build-fuzz/campaign.log
# at the end; findings stay in build-fuzz/findings/<family>/.
#   scripts/fuzz-campaign.sh --table         prints the totals so far as a Markdown table
set -euo pipefail
cd "$(dirname "$0")/.."

if [ "${1:-}" = --table ]; then
  echo "| target | CPU time | executions | findings | timeouts not repeated alone | runs | corpus |"
  echo "|---|---|---|---|---|---|---|"
  for state in build-fuzz/campaign-state/*; do
    [ "${state%.times}" = "$state" ] || continue
    read -r cpu executions kept dropped runs <"$state"
    f=$(basename "$state")
    printf '| `%s` | %d min %02d s | %s | %s | %s | %s | %s |\n' "$f" $((cpu / 60)) $((cpu % 60)) \
      "$(sed ':a;s/\B[0-9]\{3\}\>/,&/;ta' <<<"$executions")" "$kept" "$dropped" "$runs" \
      "$(ls "build-fuzz/corpus/$f" | wc -l)"
  done
  exit 0
fi

budget=${1:-3600}
source scripts/fuzz-setup.sh
ticks=$(getconf CLK_TCK)

# CPU seconds the running process has used so far (all its threads).
cpu_of() {
  local stat
  stat=$(cat "/proc/$1/stat" 2>/dev/null) || { echo 0; return; }
  stat=${stat##*) }
  read -r -a fields <<<"$stat"
  echo $(((fields[11] + fields[12]) / ticks))
}

# CPU seconds of every child this shell has reaped (the finished runs), from `times`, run in
# this shell itself: a subshell starts counting from zero.
reaped_cpu() {
  local user system
  times >"$times_file"
  { read -r _; read -r user system; } <"$times_file"
  reaped=$(($(seconds_of "$user") + $(seconds_of "$system")))
}
seconds_of() { # 1m2.345s -> 62
  local t=${1%s}
  local s=${t#*m}
  echo $((${t%%m*} * 60 + ${s%%.*}))
}

# Executions so far of the run writing `log`: libFuzzer's last "#N" line.
executions_in() {
  local last
  last=$(tail -c 65536 "$1" | grep -ao '^#[0-9]*' | tail -1 || true)
  last=${last#\#}
  echo "${last:-0}"
}

campaign_target() {
  local f=$1 fuzzer=build-fuzz/bin/lumora_fuzz_$1
  local corpus=build-fuzz/corpus/$f findings=build-fuzz/findings/$f
  local state=build-fuzz/campaign-state/$f times_file=build-fuzz/campaign-state/$f.times
  local cpu0=0 executions=0 kept=0 dropped=0 run=0 used=0 reaped=0 pid status log units artifact
  mkdir -p "$corpus" "$findings/not-reproduced" build-fuzz/campaign-state
  # A campaign stopped part-way (the machine was needed, the session ended) goes on from here.
  [ -f "$state" ] && read -r cpu0 executions kept dropped run <"$state"
  used=$cpu0
  while [ "$used" -lt "$budget" ]; do
    run=$((run + 1))
    log=build-fuzz/campaign-$f-$run.log
    # The decoders' own warnings (libtiff, libjpeg through Qt) go nowhere: on stderr they cost
    # each input more than its decode and grow an hour's log by gigabytes. libFuzzer's own lines
    # and the sanitizers' reports keep a descriptor of their own.
    nice -n 19 "$fuzzer" "${limits[@]}" -close_fd_mask=2 -timeout=30 -print_final_stats=1 \
      -artifact_prefix="$findings/" "$corpus" "$seeds/$f" >"$log" 2>&1 &
    pid=$!
    while kill -0 "$pid" 2>/dev/null; do
      reaped_cpu
      used=$((cpu0 + reaped + $(cpu_of "$pid")))
      echo "$used $((executions + $(executions_in "$log"))) $kept $dropped $run" >"$state"
      if [ "$used" -ge "$budget" ]; then kill -INT "$pid" || true; fi
      sleep 5
    done
    set +e
    wait "$pid"
    status=$?
    set -e
    reaped_cpu
    used=$((cpu0 + reaped))
    units=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
    executions=$((executions + ${units:-$(executions_in "$log")}))
    artifact=$(sed -n 's/^artifact_prefix=.*; Test unit written to //p' "$log" | tail -1)
    if [ "$status" -ne 72 ] && [ -n "$artifact" ]; then
      if grep -q 'ALARM: working on the last Unit' "$log" &&
        "$fuzzer" "${limits[@]}" "$artifact" >"$log.replay" 2>&1; then
        mv "$artifact" "$findings/not-reproduced/"
        dropped=$((dropped + 1))
      else
        kept=$((kept + 1))
        echo "finding in $f: $artifact (see $log)"
      fi
    fi
    echo "$used $executions $kept $dropped $run" >"$state"
  done
  echo "$(date -u +%FT%TZ) $f campaign cpu_seconds=$used executions=$executions" \
    "findings=$kept timeouts_not_reproduced_alone=$dropped runs=$run" \
    "corpus=$(ls "$corpus" | wc -l)" | tee -a build-fuzz/campaign.log
}

for f in "${families[@]}"; do campaign_target "$f" & done
wait
