#!/usr/bin/env bash
# Builds the Debian package from the build folder and checks what it holds and declares.
set -euo pipefail
build="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

(cd "$build" && cpack -G DEB -B "$work" >/dev/null)
shopt -s nullglob
packages=("$work"/halvora-vantrel_*.deb)
[[ ${#packages[@]} -eq 1 ]] || { echo "expected one package, found: ${packages[*]:-none}"; exit 1; }
deb="${packages[0]}"
echo "package: $(basename "$deb") ($(du -h "$deb" | cut -f1))"

contents=$(dpkg-deb -c "$deb" | awk '{print $6}')
for file in ./usr/bin/halvora-vantrel ./usr/bin/halvora \
            ./usr/share/applications/halvora-vantrel.desktop \
            ./usr/share/mime/packages/halvora-nolt.xml \
            ./usr/share/icons/hicolor/scalable/apps/halvora-vantrel.svg \
            ./usr/share/icons/hicolor/scalable/mimetypes/application-x-nolt.svg; do
  grep -qxF "$file" <<<"$contents" || { echo "missing from the package: $file"; exit 1; }
done
# Generated caches belong to the system's packages, never to ours.
if grep -E 'mime\.cache|mimeinfo\.cache|icon-theme\.cache|halvora-server' <<<"$contents"; then
  echo "the package holds files it must not"
  exit 1
fi

info=$(dpkg-deb --info "$deb")
grep -q '^ Package: halvora-vantrel$' <<<"$info"
grep -q '^ Architecture: amd64$' <<<"$info"
depends=$(sed -n 's/^ Depends: //p' <<<"$info")
echo "depends: $depends"
for needed in libqt6widgets6 libqt6network6 libqt6pdf6 libssl3 zlib1g qt6-qpa-plugins \
              shared-mime-info; do
  grep -q "$needed" <<<"$depends" || { echo "not declared: $needed"; exit 1; }
done
echo "package checks passed"
