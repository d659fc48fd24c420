#!/usr/bin/env bash
# Installs every Debian package that building, running and testing lumora needs.
# Quick when everything is already there.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config clang-format clang-tidy
  qt6-base-dev qt6-base-dev-tools qt6-image-formats-plugins libqt6svg6
  libgtest-dev libgmock-dev libbenchmark-dev libstb-dev libgif-dev
  fonts-liberation fonts-dejavu-core
  xvfb xdotool x11-apps x11-utils imagemagick
  libx11-dev libxfixes-dev libxcb1-dev libseccomp-dev
  qt6-wayland
  openbox xfwm4 mutter weston dbus-daemon
  libjpeg-turbo-progs feh
  dpkg-dev file lintian desktop-file-utils appstream qt6-qpa-plugins
  locales
  clang-14 libclang-rt-14-dev
)

SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"

# A decimal-comma locale, for the unit tests' second run: text must not follow the locale.
comma_locale() {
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
