#!/usr/bin/env bash
# Soaks the real program: installs it from a Release build, starts it in a virtual X screen on a
# generated library (the sample collection three times over, in year folders, with a few
# unreadable pictures), types a one-second delay, starts the show and samples the program and its
# decoder workers every 10 s: resident memory, open descriptors, threads, workers, zombies. At the
# end Esc must end it with status 0 and every figure must be flat against the first sample after
# one pass of the library (memory within 5 %, the rest equal); the table is printed either way.
#   scripts/soak-program.sh [minutes] [build dir]     (defaults: 60 minutes, build-soak)
# A run shorter than two passes uses a library of one copy, so that it still passes through
# the library (and its rescan) several times.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

minutes=${1:-60}
build_dir=${2:-build-soak}
bash scripts/install-deps.sh test
if [ ! -x "$build_dir/bin/lumora" ]; then
  cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DLUMORA_WERROR=ON \
    -DBUILD_TESTING=OFF >/dev/null
fi
cmake --build "$build_dir" --target lumora --parallel "$(nproc)"

work=$(mktemp -d)
xvfb_pid=""
lumora_pid=""
cleanup() {
  # Ended by their ids: nothing else on the machine is touched.
  [ -n "$lumora_pid" ] && kill -KILL "$lumora_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

cmake --install "$build_dir" --prefix "$work/prefix" >/dev/null
samples="$work/prefix/share/lumora/pictora"

# The library: year folders of the sample collection, and pictures that cannot be read (bytes
# that are no picture, a JPEG cut short, an empty file) in the first year.
copies=3
[ "$minutes" -lt 20 ] && copies=1
library="$work/library"
for year in $(seq 2001 $((2000 + copies))); do
  mkdir -p "$library/$year"
  cp -r "$samples/." "$library/$year/"
done
first_year="$library/2001"
head -c 4096 /dev/urandom >"$first_year/noise.jpg"
first_jpeg=$(find "$samples" -maxdepth 1 -name '*.jpg' | head -n1)
head -c 2000 "$first_jpeg" >"$first_year/cut short.jpg"
: >"$first_year/empty.png"
pictures=$(find "$library" -type f | wc -l)

source scripts/virtual-screen.sh
start_virtual_screen "$work"

"$work/prefix/bin/lumora" "$library" >"$work/lumora.log" 2>&1 &
lumora_pid=$!
wait_for 20 xdotool search --onlyvisible --name "Lumora 100 Photo Collection"
sleep 1
# Start has the keyboard; Tab Tab reaches the seconds box, Tab goes round to Start.
xdotool key Tab Tab ctrl+a type 1
xdotool key Tab space
wait_for 20 xdotool search --onlyvisible --name "^Slideshow Program\$"

# One line of figures: seconds, program memory (kB), workers' memory (kB), descriptors,
# threads, workers, zombies.
sample() {
  local workers=0 worker_kb=0 zombies=0 pid stat rss
  while read -r pid stat rss; do
    if [[ $stat == Z* ]]; then
      zombies=$((zombies + 1))
    else
      workers=$((workers + 1))
      worker_kb=$((worker_kb + rss))
    fi
  done < <(ps -o pid=,stat=,rss= --ppid "$lumora_pid" || true)
  printf '%d %d %d %d %d %d %d\n' "$1" \
    "$(awk '/^VmRSS:/ {print $2}' "/proc/$lumora_pid/status")" "$worker_kb" \
    "$(find "/proc/$lumora_pid/fd" -mindepth 1 -maxdepth 1 | wc -l)" \
    "$(awk '/^Threads:/ {print $2}' "/proc/$lumora_pid/status")" "$workers" "$zombies"
}

pass_seconds=$((pictures + 10))  # a slide a second, and the rescan
end=$((SECONDS + minutes * 60))
started=$SECONDS
: >"$work/samples"
while [ "$SECONDS" -lt "$end" ]; do
  sleep 10
  kill -0 "$lumora_pid" 2>/dev/null || {
    echo "soak: the program ended by itself" >&2
    cat "$work/lumora.log" >&2
    exit 1
  }
  sample $((SECONDS - started)) >>"$work/samples"
done

xdotool key Escape
status=0
wait "$lumora_pid" || status=$?
lumora_pid=""

echo "soak: $pictures pictures, 1 s a slide, $minutes minutes; one pass about ${pass_seconds} s"
awk -v pass="$pass_seconds" -v status="$status" '
  { t[NR] = $1; rss[NR] = $2; wrss[NR] = $3; fds[NR] = $4; thr[NR] = $5; wk[NR] = $6; zo[NR] = $7
    if (!ref && $1 >= pass) ref = NR }
  END {
    if (!ref) ref = int((NR + 1) / 2)
    printf "| s | program MB | workers MB | descriptors | threads | workers | zombies |\n"
    printf "|--:|--:|--:|--:|--:|--:|--:|\n"
    for (i = 1; i <= NR; i++)
      if (i == 1 || i == ref || i == NR || t[i] % 600 < 10)
        printf "| %d%s | %.1f | %.1f | %d | %d | %d | %d |\n", t[i], i == ref ? " (after one pass)" : "",
          rss[i] / 1024, wrss[i] / 1024, fds[i], thr[i], wk[i], zo[i]
    mem = rss[NR] / rss[ref]
    wmem = wrss[ref] ? wrss[NR] / wrss[ref] : 1
    printf "end against after one pass: program memory %.3fx, workers memory %.3fx; Esc: status %d\n",
      mem, wmem, status
    flat = mem <= 1.05 && wmem <= 1.05 && fds[NR] == fds[ref] && thr[NR] == thr[ref] &&
      wk[NR] == wk[ref] && zo[NR] == 0 && status == 0
    print flat ? "soak: flat" : "soak: NOT flat"
    exit flat ? 0 : 1
  }' "$work/samples"
