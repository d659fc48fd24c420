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

source scripts/virtual-screen.sh
start_virtual_screen "$work"

window_of() {  # the id of the mapped window titled exactly $1
  xdotool search --onlyvisible --name "^$1\$" | head -n1
}
shoot_window() {  # $1 window id, $2 file: the window's part of the screen
  eval "$(xdotool getwindowgeometry --shell "$1")"
  import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$2"
}
settle() { sleep 0.5; }  # lets the last paint reach the screen

build/bin/lumora >"$work/lumora.log" 2>&1 &
lumora_pid=$!

# Everything below goes by the keyboard, never by places on the screen: the start screen opens
# with Start focused, and Tab goes Start, Open Help, the seconds box and round again.
wait_for 10 window_of "    Lumora 100 Photo Collection"
start=$(window_of "    Lumora 100 Photo Collection")
settle
import -window root "$root/docs/start-screen.png"

# Open Help: Tab to it, Space. The help window takes the keyboard.
xdotool key Tab space
wait_for 10 window_of "Help"
help=$(window_of "Help")
settle
shoot_window "$help" "$root/docs/help.png"
# The help window stays: its Close button cannot be reached from the keyboard (Tab goes into the
# text), and with no window manager there is no Alt+F4; the show and the chooser come up over it.
# Nor does anyone hand the keyboard back, so the start screen is given it by its id, with Open
# Help still focused there.
xdotool windowfocus --sync "$start"

# Two seconds a slide: Tab to the seconds box, 2, and Tab round to Start.
xdotool key Tab ctrl+a type 2
xdotool key Tab space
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
