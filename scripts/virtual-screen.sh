# Sourced by the scripts that drive the real program: a private X server and a polling wait.
#   start_virtual_screen WORK   starts Xvfb (1280 x 1024, no window manager), sets xvfb_pid and
#                               exports DISPLAY and a clean session in WORK for the program
#   wait_for SECONDS COMMAND    polls COMMAND until it succeeds, failing after SECONDS

wait_for() {
  local deadline=$((SECONDS + $1))
  shift
  until "$@" >/dev/null 2>&1; do
    if [ "$SECONDS" -ge "$deadline" ]; then
      echo "$(basename "$0"): timed out waiting for: $*" >&2
      return 1
    fi
    sleep 0.1
  done
}

start_virtual_screen() {
  local work=$1
  # Xvfb picks a free display and writes its number once it accepts clients.
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -dpi 96 -br -nolisten tcp -noreset \
    3>"$work/display" 2>"$work/xvfb.log" &
  xvfb_pid=$!
  wait_for 10 grep -q . "$work/display"
  export DISPLAY=":$(head -n1 "$work/display")"
  export QT_QPA_PLATFORM=xcb HOME="$work" XDG_CACHE_HOME="$work/cache" XDG_RUNTIME_DIR="$work"
  unset QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS QT_FONT_DPI
}
