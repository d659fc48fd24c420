#!/usr/bin/env bash
# Soaks the real program: installs it from a Release build, starts it in a virtual X screen on a
# generated library (the sample collection three times over, in year folders, with a few
# unreadable pictures), types a one-second delay, starts the show and samples the program and its
# decoder workers every 10 s: resident memory, open descriptors, threads, workers, zombies. At the
# end Esc must end it with status 0 and every figure must be flat: the last pass against the pass
# after the first (median memory within 5 %, no count larger, never a zombie); the table is
# printed either way.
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
# Memory rises and falls with the picture on screen, so a pass is judged by its floor (the least
# resident memory, a small picture shown) and its peak (the largest shown); a leak raises both.
# The last pass is held against the pass after the first; counts by their largest.
awk -v pass="$pass_seconds" -v status="$status" '
  function most(a, from, to,    i, m) { m = a[from]; for (i = from; i <= to; i++) if (a[i] > m) m = a[i]; return m }
  function least(a, from, to,    i, m) { m = a[from]; for (i = from; i <= to; i++) if (a[i] < m) m = a[i]; return m }
  { t[NR] = $1; rss[NR] = $2; wrss[NR] = $3; fds[NR] = $4; thr[NR] = $5; wk[NR] = $6; zo[NR] = $7
    if (!ref && $1 >= pass) ref = NR }
  END {
    span = int((pass + 9) / 10)
    if (!ref || ref + span - 1 > NR) ref = 1
    refEnd = ref + span - 1; if (refEnd > NR) refEnd = NR
    endFrom = NR - span + 1; if (endFrom < 1) endFrom = 1
    printf "| s | program MB | workers MB | descriptors | threads | workers | zombies |\n"
    printf "|--:|--:|--:|--:|--:|--:|--:|\n"
    for (i = 1; i <= NR; i++)
      if (i == 1 || i == ref || i == NR || t[i] % 600 < 10)
        printf "| %d%s | %.1f | %.1f | %d | %d | %d | %d |\n", t[i], i == ref ? " (after one pass)" : "",
          rss[i] / 1024, wrss[i] / 1024, fds[i], thr[i], wk[i], zo[i]
    floor = least(rss, endFrom, NR) / least(rss, ref, refEnd)
    peak = most(rss, endFrom, NR) / most(rss, ref, refEnd)
    wref = most(wrss, ref, refEnd)
    wpeak = wref ? most(wrss, endFrom, NR) / wref : 1
    printf "last pass (from %d s) against the pass after the first (from %d s): program memory floor %.3fx (%.1f MB), peak %.3fx (%.1f MB); workers peak %.3fx (%.1f MB)\n",
      t[endFrom], t[ref], floor, least(rss, endFrom, NR) / 1024, peak, most(rss, endFrom, NR) / 1024,
      wpeak, most(wrss, endFrom, NR) / 1024
    printf "largest counts, pass after the first / last pass: descriptors %d / %d, threads %d / %d, workers %d / %d, zombies %d / %d; Esc: status %d\n",
      most(fds, ref, refEnd), most(fds, endFrom, NR), most(thr, ref, refEnd), most(thr, endFrom, NR),
      most(wk, ref, refEnd), most(wk, endFrom, NR), most(zo, ref, refEnd), most(zo, endFrom, NR), status
    flat = floor <= 1.05 && peak <= 1.05 && wpeak <= 1.05 && most(fds, endFrom, NR) <= most(fds, ref, refEnd) &&
      most(thr, endFrom, NR) <= most(thr, ref, refEnd) && most(wk, endFrom, NR) <= most(wk, ref, refEnd) &&
      most(zo, 1, NR) == 0 && status == 0
    print flat ? "soak: flat" : "soak: NOT flat"
    exit flat ? 0 : 1
  }' "$work/samples"
