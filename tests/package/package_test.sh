#!/usr/bin/env bash
# Builds lumora's Debian package from a built tree, unpacks it, checks its files and control
# fields, runs lintian and the desktop-entry and metainfo validators on it, and starts the
# packaged program offscreen to its start screen.
#   package_test.sh BUILD_DIR VERSION
set -euo pipefail
build_dir=$1
version=$2

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

for tool in cpack dpkg-deb dpkg-shlibdeps file lintian desktop-file-validate appstreamcli; do
  command -v "$tool" >/dev/null || { echo "FAIL: $tool is missing; scripts/install-deps.sh installs it" >&2; exit 1; }
done

# cpack installs the already-built tree into its own staging folder under -B.
if ! cpack -G DEB -B "$work/out" --config "$build_dir/CPackConfig.cmake" >"$work/cpack.log" 2>&1; then
  cat "$work/cpack.log" >&2
  echo "FAIL: cpack" >&2
  exit 1
fi
deb="$work/out/lumora_${version}_amd64.deb"
[ -f "$deb" ] || { ls "$work/out" >&2; echo "FAIL: no $(basename "$deb")" >&2; exit 1; }

# Control fields.
field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = lumora ] || fail "Package is '$(field Package)'"
[ "$(field Version)" = "$version" ] || fail "Version is '$(field Version)'"
[ "$(field Section)" = graphics ] || fail "Section is '$(field Section)'"
[ "$(field Architecture)" = amd64 ] || fail "Architecture is '$(field Architecture)'"
depends=$(field Depends)
echo "Depends: $depends"
for pkg in libqt6core6 libqt6gui6 libqt6widgets6 qt6-qpa-plugins qt6-image-formats-plugins \
  fonts-liberation; do
  grep -Eq "(^|, )$pkg( |,|$)" <<<"$depends" || fail "Depends lacks $pkg"
done
grep -Eq "(^|, )qt6-wayland( |,|$)" <<<"$(field Recommends)" || fail "Recommends lacks qt6-wayland"
# Every name in Depends must be a real package: a typo would make the package uninstallable.
for pkg in $(sed -E 's/\([^)]*\)//g; s/[,|]/ /g' <<<"$depends"); do
  dpkg-query -W "$pkg" >/dev/null 2>&1 || fail "Depends names $pkg, which is not an installed package"
done

# The packaged files.
root="$work/root"
dpkg-deb -x "$deb" "$root"
usr="$root/usr"
expect_file() { [ -f "$usr/$1" ] || fail "missing /usr/$1"; }
[ -x "$usr/bin/lumora" ] || fail "missing /usr/bin/lumora"
[ "$(ls "$usr/bin")" = lumora ] || fail "/usr/bin holds more than lumora: $(ls "$usr/bin" | tr '\n' ' ')"
[ -x "$usr/libexec/lumora/lumora-decoder" ] || fail "missing /usr/libexec/lumora/lumora-decoder"
for size in 16x16 48x48 256x256; do
  expect_file "share/icons/hicolor/$size/apps/lumora.png"
done
expect_file share/icons/hicolor/scalable/apps/lumora.svg
expect_file share/applications/lumora.desktop
expect_file share/metainfo/io.github.lumora.Lumora.metainfo.xml
expect_file share/man/man1/lumora.1.gz
expect_file share/doc/lumora/copyright
expect_file share/doc/lumora/changelog.gz
pictures=$(find "$usr/share/lumora/pictora" -type f \
  \( -iname '*.jpg' -o -iname '*.jpeg' -o -iname '*.png' -o -iname '*.gif' -o -iname '*.bmp' \) 2>/dev/null | wc -l)
[ "$pictures" -gt 0 ] || fail "no pictures in /usr/share/lumora/pictora"
echo "pictures in the collection: $pictures"
# Nothing meant for developers belongs in the package.
strays=$(cd "$root" && find . \( -path ./usr/include -o -name '*.a' -o -name '*.so' -o -name '*.cmake' \) -print)
[ -z "$strays" ] || fail "development files in the package: $strays"

desktop-file-validate "$usr/share/applications/lumora.desktop" || fail "desktop-file-validate"
# File managers offer "Open With" for what the entry declares; installing makes no default.
entry="$usr/share/applications/lumora.desktop"
[ "$(sed -n 's/^Exec=//p' "$entry")" = "lumora %f" ] || fail "Exec is '$(sed -n 's/^Exec=//p' "$entry")'"
[ "$(sed -n 's/^MimeType=//p' "$entry")" = \
  "inode/directory;image/jpeg;image/gif;image/bmp;image/tiff;image/x-tga;" ] ||
  fail "MimeType is '$(sed -n 's/^MimeType=//p' "$entry")'"
defaults=$(cd "$root" && find . -name 'mimeapps.list' -o -name 'defaults.list' -o -name '*.xml' -path '*/mime/*')
[ -z "$defaults" ] || fail "the package sets default handlers: $defaults"
for type in $(sed -n 's/^MimeType=//p' "$entry" | tr ';' ' '); do
  grep -q "<mediatype>$type</mediatype>" "$usr/share/metainfo/io.github.lumora.Lumora.metainfo.xml" ||
    fail "metainfo does not provide $type"
done
# validate-tree also checks that the metainfo's launchable desktop entry is in the package.
appstreamcli validate-tree --no-net "$root" || fail "appstreamcli validate-tree"
grep -q '<launchable type="desktop-id">lumora.desktop</launchable>' \
  "$usr/share/metainfo/io.github.lumora.Lumora.metainfo.xml" || fail "metainfo does not launch lumora.desktop"
grep -q "<release version=\"$version\"" "$usr/share/metainfo/io.github.lumora.Lumora.metainfo.xml" ||
  fail "metainfo has no release entry for $version"
manual=$(MANWIDTH=80 man --warnings -l "$usr/share/man/man1/lumora.1.gz" 2>&1 >/dev/null) || true
[ -z "$manual" ] || fail "man page warnings: $manual"

# lintian: errors fail the test, warnings are shown. Nothing is suppressed.
# --fail-on none: lintian's own exit status then only says whether it could run at all.
lintian --fail-on none "$deb" >"$work/lintian.log" 2>&1 || fail "lintian did not run"
grep -v 'running with root privileges' "$work/lintian.log" >"$work/lintian.tags" || true
if [ -s "$work/lintian.tags" ]; then
  echo "lintian:"
  cat "$work/lintian.tags"
else
  echo "lintian: no tags"
fi
if grep -q '^E:' "$work/lintian.tags"; then
  fail "lintian reports errors"
fi

# The packaged program on the offscreen platform: still running when timeout ends it (status
# 124) means it came up to its start screen and waited there.
mkdir -m 700 "$work/home" "$work/runtime"
set +e
env HOME="$work/home" XDG_CACHE_HOME="$work/home/.cache" XDG_RUNTIME_DIR="$work/runtime" \
  QT_QPA_PLATFORM=offscreen timeout 3 "$usr/bin/lumora" >"$work/run.out" 2>"$work/run.err"
status=$?
set -e
[ "$status" -eq 124 ] || fail "the packaged lumora ended with status $status instead of running"
if [ -s "$work/run.err" ]; then
  echo "the packaged lumora wrote to stderr:"
  cat "$work/run.err"
  grep -Eiq 'error|fatal|cannot|could not|failed|abort|sanitizer|qt\.qpa' "$work/run.err" &&
    fail "the packaged lumora reported an error"
fi

# The packaged program answers --version with the package's version, without a display.
answer=$(env -i "$usr/bin/lumora" --version 2>&1) || fail "lumora --version ended with status $?"
[ "$answer" = "lumora $version" ] || fail "lumora --version said '$answer'"

if [ "$failures" -ne 0 ]; then
  echo "$failures failed check(s)" >&2
  exit 1
fi
echo "package $(basename "$deb") checked"
