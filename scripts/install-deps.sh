#!/usr/bin/env bash
# Installs the Debian packages one purpose of the project needs, and nothing more:
#   scripts/install-deps.sh run     building and running the program
#   scripts/install-deps.sh test    run's, and every test's tools: virtual screens, desktops, package checks
#   scripts/install-deps.sh bench   run's, and the reference programs and virtual screen of the benchmarks
#   scripts/install-deps.sh fuzz    run's, and clang with its fuzzing runtime
#   scripts/install-deps.sh check   run's, and ImageMagick, the reference of the picture check
# Several purposes may be named at once. Quick when everything is already there.
set -euo pipefail

# Every list is kept here and only here; the scripts name a purpose, never a package.
run_packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins qt6-wayland qt6-image-formats-plugins libqt6svg6
  libstb-dev libgif-dev libtiff-dev libjpeg62-turbo-dev libseccomp-dev libx11-dev libxfixes-dev
  libxcb1-dev
  # Keeping the screen on: the X server's screen saver extension, and the Wayland idle
  # inhibitor's protocol with the Qt platform interface that hands out the window's surface.
  libxcb-screensaver0-dev libwayland-dev wayland-protocols qt6-base-private-dev
  # The fonts the windows name, and fontconfig's headers: its configuration is read ahead at
  # start-up, beside Qt connecting to the display.
  fonts-liberation fonts-dejavu-core libfontconfig-dev
)
test_packages=(
  clang-tidy libgtest-dev libgmock-dev
  xvfb xdotool x11-apps x11-utils imagemagick
  # Holds the program's folder listings, as a slow network share would.
  strace
  # Each desktop of the matrix with what a session gives it: a session bus, and xfwm4's
  # settings service, which it cannot start without. The screen keeper's tests run their
  # stand-in services on a private bus of the same dbus-daemon.
  dbus-daemon openbox xfwm4 xfconf mutter weston
  dpkg-dev file lintian desktop-file-utils appstream
  locales
  # The colour profiles the colour-management tests store their pictures in.
  colord-data
  # The Wayland idle test: sway without a screen, swayidle as the observer of idle time, and a
  # virtual keyboard for its key presses (sway runs with no input devices).
  sway swayidle wtype
)
bench_packages=(xvfb libjpeg-turbo-progs feh procps xdotool strace)
fuzz_packages=(clang-14 libclang-rt-14-dev)
check_packages=(imagemagick)

usage() {
  sed -n '2,8s/^# \{0,1\}//p' "$0" >&2
  exit 2
}
[ $# -gt 0 ] || usage

packages=("${run_packages[@]}")
comma_locale_wanted=false
for purpose in "$@"; do
  case "$purpose" in
    run) ;;
    test)
      packages+=("${test_packages[@]}")
      comma_locale_wanted=true
      ;;
    bench) packages+=("${bench_packages[@]}") ;;
    fuzz) packages+=("${fuzz_packages[@]}") ;;
    check) packages+=("${check_packages[@]}") ;;
    *) usage ;;
  esac
done

SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"

# A decimal-comma locale, for the unit tests' second run: text must not follow the locale.
comma_locale() {
  $comma_locale_wanted || return 0
  locale -a 2>/dev/null | grep -qix 'de_DE.utf-\?8' && return 0
  $SUDO localedef -i de_DE -c -f UTF-8 de_DE.UTF-8
}

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  comma_locale
  exit 0
fi

export DEBIAN_FRONTEND=noninteractive
# Waits for another apt run (an unattended upgrade, a second build) instead of failing at once.
apt=(apt-get -o DPkg::Lock::Timeout=600)
$SUDO "${apt[@]}" update -q
$SUDO "${apt[@]}" install -y -q --no-install-recommends "${missing[@]}"
comma_locale
