#!/usr/bin/env bash
# Runs the README's two commands as a newcomer would, on a Debian 12 machine nobody prepared: a
# minimal root (debootstrap, minbase) from this machine's own apt sources, entered with chroot as
# root with a clean environment (no display, no bus, none of this machine's variables). There it
# clones the checkout's HEAD, runs scripts/run.sh (which must install and build, then finds no
# display), then scripts/test.sh, which must pass. Prints the time and the package count of each
# stage, and fails when anything is left running in the root after a stage.
#   scripts/fresh-root.sh
# The minimal root is made once and kept as a pristine tarball in
# ${LUMORA_FRESH_ROOT_CACHE:-/var/cache/lumora-fresh-root}; every run unpacks it anew into a
# folder of its own, which is unmounted and removed at the end whatever happens.
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$(pwd)

if [ "$(id -u)" -ne 0 ]; then
  exec sudo -- "$0" "$@"
fi

suite=bookworm
cache=${LUMORA_FRESH_ROOT_CACHE:-/var/cache/lumora-fresh-root}
pristine="$cache/$suite-minbase.tar"
work=$(mktemp -d /var/tmp/lumora-fresh-root.XXXXXX)
root="$work/root"
mounted=()

say() { printf 'fresh-root: %s\n' "$*" >&2; }

# The processes whose root is the fresh root, one "pid command" a line.
processes_in_root() {
  local p
  for p in /proc/[0-9]*; do
    [ "$(readlink "$p/root" 2>/dev/null)" = "$root" ] || continue
    printf '%s %s\n' "${p#/proc/}" "$(tr '\0' ' ' <"$p/cmdline" 2>/dev/null)"
  done
}

end_processes_in_root() {
  local pids
  pids=$(processes_in_root | cut -d' ' -f1)
  [ -z "$pids" ] && return 0
  # shellcheck disable=SC2086
  kill -KILL $pids 2>/dev/null || true
  sleep 1
}

# Nothing under the work folder is removed while anything is still mounted inside it.
cleanup() {
  set +e
  end_processes_in_root
  local i
  for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do
    umount "${mounted[i]}" 2>/dev/null || umount -l "${mounted[i]}"
  done
  if grep -q " $work/" /proc/mounts; then
    say "mounts are left under $work; not removing it"
    return
  fi
  rm -rf "$work"
}
trap cleanup EXIT

# The Debian archive this machine installs from: the first source of the suite itself.
debian_mirror() {
  local f
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$f" ] || continue
    awk -v s="$suite" '$1 == "deb" { for (i = 2; i <= NF; i++) if ($i !~ /^\[/ && $i !~ /=/) { if ($(i+1) == s) { print $i; exit } break } }' "$f"
  done
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    awk -v s="$suite" '
      /^[ \t]*$/ { if (uri != "" && suites ~ ("(^| )" s "( |$)")) { print uri; exit } uri = ""; suites = "" }
      /^URIs:/ { uri = $2 }
      /^Suites:/ { suites = $0; sub(/^Suites:[ \t]*/, "", suites) }
      END { if (uri != "" && suites ~ ("(^| )" s "( |$)")) print uri }' "$f"
  done
}

# This machine's apt sources, their keyrings and its settings for reaching them (proxy,
# validity), so that the root installs from where this machine does.
copy_apt_sources() {
  local f key
  rm -f "$root/etc/apt/sources.list"
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources; do
    [ -s "$f" ] || continue
    mkdir -p "$root$(dirname "$f")"
    cp "$f" "$root$f"
    for key in $(sed -n 's/.*[Ss]igned-[Bb]y[:=] *\([^] ]*\).*/\1/p' "$f"); do
      [ -f "$key" ] && [ ! -e "$root$key" ] && install -D -m 644 "$key" "$root$key"
    done
  done
  for f in /etc/apt/apt.conf.d/*; do
    [ -f "$f" ] && grep -q '^[[:space:]]*Acquire' "$f" && cp "$f" "$root/etc/apt/apt.conf.d/"
  done
  return 0
}

make_pristine() {
  local mirror
  mirror=$(debian_mirror | head -n 1)
  [ -n "$mirror" ] || { say "no Debian $suite source in this machine's apt sources"; exit 1; }
  command -v debootstrap >/dev/null || {
    DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 update -q
    DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 install -y -q \
      --no-install-recommends debootstrap
  }
  say "making a minimal $suite root from $mirror"
  local fresh="$work/pristine"
  debootstrap --variant=minbase "$suite" "$fresh" "$mirror" >"$work/debootstrap.log" 2>&1 ||
    { tail -n 20 "$work/debootstrap.log" >&2; exit 1; }
  root="$fresh" copy_apt_sources
  # As in any container: packages do not start their services inside the root (there is no init
  # to stop them again).
  printf '#!/bin/sh\nexit 101\n' >"$fresh/usr/sbin/policy-rc.d"
  chmod 755 "$fresh/usr/sbin/policy-rc.d"
  rm -rf "$fresh/var/cache/apt/archives/"*.deb
  mkdir -p "$cache"
  tar -C "$fresh" --numeric-owner -cpf "$pristine.part" .
  mv "$pristine.part" "$pristine"
  rm -rf "$fresh"
}

bind() {
  mkdir -p "$root$1"
  mount --bind "$1" "$root$1"
  mounted+=("$root$1")
}

packages_in_root() {
  chroot "$root" dpkg-query -W -f='${db:Status-Abbrev}\n' | grep -c '^ii'
}

# Runs one of the README's commands in the root, as root with nothing of this machine.
run_in_root() {
  chroot "$root" /usr/bin/env -i HOME=/root USER=root LOGNAME=root SHELL=/bin/bash \
    PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
    /bin/bash -c "cd /root/lumora && $1" </dev/null
}

# After every stage nothing may be left running in the root.
check_nothing_left() {
  local left
  left=$(processes_in_root)
  [ -z "$left" ] && return 0
  say "left running in the root after $1:"
  printf '  %s\n' "$left" >&2
  return 1
}

started=$SECONDS
if [ ! -f "$pristine" ]; then
  make_pristine
fi
say "pristine root made in $((SECONDS - started)) s; unpacking it"
mkdir -p "$root"
tar -C "$root" --numeric-owner -xpf "$pristine"
cp /etc/resolv.conf "$root/etc/resolv.conf"
bind /proc
bind /sys
bind /dev
bind /dev/pts
mount -t tmpfs -o mode=1777 tmpfs "$root/dev/shm"
mounted+=("$root/dev/shm")
git clone -q --no-hardlinks "$repo" "$root/root/lumora"
say "clone of $(git -C "$repo" rev-parse --short HEAD) ready; $(packages_in_root) packages in the root"

status=0
run_log="$work/run.log"
stage=$SECONDS
set +e
run_in_root "bash scripts/run.sh" 2>&1 | tee "$run_log"
run_status=${PIPESTATUS[0]}
set -e
run_minutes=$(awk -v s=$((SECONDS - stage)) 'BEGIN { printf "%.1f", s / 60 }')
run_packages=$(packages_in_root)
if [ -x "$root/root/lumora/build/bin/lumora" ] &&
  { [ "$run_status" -eq 0 ] || grep -q "no display found" "$run_log"; }; then
  say "scripts/run.sh: installed and built in $run_minutes min; $run_packages packages in the root"
else
  say "scripts/run.sh FAILED (status $run_status) after $run_minutes min"
  status=1
fi
check_nothing_left "scripts/run.sh" || status=1
end_processes_in_root

stage=$SECONDS
set +e
run_in_root "bash scripts/test.sh"
test_status=$?
set -e
test_minutes=$(awk -v s=$((SECONDS - stage)) 'BEGIN { printf "%.1f", s / 60 }')
test_packages=$(packages_in_root)
if [ "$test_status" -eq 0 ]; then
  say "scripts/test.sh: passed in $test_minutes min; $test_packages packages in the root"
else
  say "scripts/test.sh FAILED (status $test_status) after $test_minutes min"
  status=1
fi
check_nothing_left "scripts/test.sh" || status=1

say "stages: run.sh $run_minutes min ($run_packages packages)," \
  "test.sh $test_minutes min ($test_packages packages); all $((SECONDS - started)) s"
exit "$status"
