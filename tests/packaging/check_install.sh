#!/usr/bin/env bash
# Installs the build into a temporary prefix, as a user's own install would, and checks the
# desktop entry and the file association there: Nolts are typed application/x-nolt by their
# extension and, without one, by their header; other JSON stays JSON.
set -euo pipefail
build="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix="$work/usr"

cmake --install "$build" --prefix "$prefix" >/dev/null
for file in bin/halvora-vantrel bin/halvora share/applications/halvora-vantrel.desktop \
            share/mime/packages/halvora-nolt.xml share/mime/mime.cache \
            share/icons/hicolor/scalable/apps/halvora-vantrel.svg \
            share/icons/hicolor/scalable/mimetypes/application-x-nolt.svg; do
  [[ -e "$prefix/$file" ]] || { echo "not installed: $file"; exit 1; }
done

desktop-file-validate "$prefix/share/applications/halvora-vantrel.desktop"
grep -q '^MimeType=application/x-nolt;$' "$prefix/share/applications/halvora-vantrel.desktop"
grep -q 'application/x-nolt=halvora-vantrel.desktop' "$prefix/share/applications/mimeinfo.cache"

export XDG_DATA_HOME="$work/home-data" XDG_CONFIG_HOME="$work/home-config"
export XDG_DATA_DIRS="$prefix/share:/usr/share"
# The desktop entry names the program by name, found on the PATH as after a real install.
export PATH="$prefix/bin:$PATH"
mkdir -p "$work/folder with spaces"
header='{"magic_number":"VOLTIX","version":"1.0","metadata":"","nolt_id":"demo.0123","server_url":"https://127.0.0.1:1"}'
printf '%s' "$header" > "$work/folder with spaces/report.nolt"
printf '%s' "$header" > "$work/folder with spaces/copy-without-extension"
printf '%s' "$header" > "$work/folder with spaces/settings.json"
printf 'not a header at all' > "$work/folder with spaces/renamed.nolt"

type_of() { gio info -a standard::content-type "$1" | sed -n 's/^ *standard::content-type: //p'; }
check() {
  local got
  got=$(type_of "$work/folder with spaces/$1")
  if [[ "$got" != "$2" ]]; then
    echo "$1: typed '$got', expected '$2'"
    exit 1
  fi
  echo "$1: $got"
}
check report.nolt application/x-nolt
check copy-without-extension application/x-nolt
check settings.json application/json
check renamed.nolt application/x-nolt

# Chosen as the default handler, the program is what opens a Nolt.
gio mime application/x-nolt halvora-vantrel.desktop >/dev/null
gio mime application/x-nolt | grep -q 'Default application for “application/x-nolt”: halvora-vantrel.desktop'
echo "install checks passed"
