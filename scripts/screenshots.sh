#!/usr/bin/env bash
# Takes the README's screenshots on a private X server (Xvfb, 1280 x 1024, no window manager):
# the start screen, the help window, a slide with all three captions and the folder chooser, into
# docs/. Runs build/bin/lumora on its bundled sample collection, building it when missing.
#   scripts/screenshots.sh
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

bash scripts/install-deps.sh test
if [ ! -x build/bin/lumora ]; then
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release
  cmake --build build --target lumora --parallel "$(nproc)"
fi

work=$(mktemp -d)
xvfb_pid=""
lumora_pid=""
cleanup() {
  # Ended by their ids: nothing else on the machine is touched.
  [ -n "$lumora_pid" ] && kill "$lumora_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# Xvfb picks a free display and writes its number once it accepts clients.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -dpi 96 -br -nolisten tcp -noreset \
  3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!

# Polls a command until it succeeds, for at most $1 seconds.
wait_for() {
  local limit=$1
  shift
  local deadline=$((SECONDS + limit))
  until "$@" >/dev/null 2>&1; do
    if [ "$SECONDS" -ge "$deadline" ]; then
      echo "screenshots: timed out waiting for: $*" >&2
      return 1
    fi
    sleep 0.1
  done
}

wait_for 10 grep -q . "$work/display"
export DISPLAY=":$(head -n1 "$work/display")"
export QT_QPA_PLATFORM=xcb HOME="$work" XDG_CACHE_HOME="$work/cache" XDG_RUNTIME_DIR="$work"
unset QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS QT_FONT_DPI

window_of() {  # the id of the mapped window titled exactly $1
  xdotool search --onlyvisible --name "^$1\$" | head -n1
}
place_of() {  # sets X, Y, WIDTH and HEIGHT to a window's place on the screen
  eval "$(xdotool getwindowgeometry --shell "$1")"
}
shoot_window() {  # $1 window id, $2 file: the window's part of the screen
  place_of "$1"
  import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$2"
}
settle() { sleep 0.5; }  # lets the last paint reach the screen

build/bin/lumora >"$work/lumora.log" 2>&1 &
lumora_pid=$!

# Start screen: 100 twips smaller than the screen, so about 3 pixels in from each edge.
wait_for 10 window_of "    Lumora 100 Photo Collection"
settle
import -window root "$root/docs/start-screen.png"

# Open Help (7320, 6720 twips; 1455 x 375) on the start screen, 50 twips in.
xdotool mousemove $(((50 + 7320 + 727) / 15)) $(((50 + 6720 + 187) / 15)) click 1
wait_for 10 window_of "Help"
help=$(window_of "Help")
settle
shoot_window "$help" "$root/docs/help.png"
# Its Close button (9360, 9240 twips; 1335 x 375).
place_of "$help"
xdotool mousemove $((X + (9360 + 667) / 15)) $((Y + (9240 + 187) / 15)) click 1

# Two seconds a slide from the seconds box (5880, 8520 twips; 495 x 285), then Start.
xdotool mousemove $(((50 + 5880 + 247) / 15)) $(((50 + 8520 + 142) / 15)) click 1
xdotool key ctrl+a type 2
xdotool mousemove $(((50 + 7320 + 727) / 15)) $(((50 + 5280 + 187) / 15)) click 1
wait_for 10 window_of "Slideshow Program"
# The picture number shows from the start; F7 and F8 add the estimate and the file name, which
# are written at the next slide.
sleep 3
xdotool key F7 F8
sleep 2.5
import -window root "$root/docs/slide.png"

# Enter: the folder chooser.
xdotool key Return
wait_for 10 window_of "Select location of files"
settle
shoot_window "$(window_of "Select location of files")" "$root/docs/chooser.png"

echo "screenshots: docs/start-screen.png docs/help.png docs/slide.png docs/chooser.png"
