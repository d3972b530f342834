#!/usr/bin/env bash
# Installs the build into a temporary prefix, as a user's own install would, and checks the
# desktop entry and the file association there: Nolts are typed application/x-nolt by their
# extension and, without one, by their header; other JSON stays JSON. Then a running program
# receives a Nolt opened with `gio open` through the installed desktop entry.
set -euo pipefail
build="$1"
for tool in gio desktop-file-validate; do
  if ! command -v "$tool" >/dev/null; then
    echo "skipped: $tool is missing (scripts/install-deps installs it)"
    exit 77
  fi
done
work=$(mktemp -d)
first=""
cleanup() {
  if [[ -n "$first" ]]; then
    kill "$first" 2>/dev/null || true
    wait "$first" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT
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
# (Read whole: grep -q leaving early would break gio's pipe.)
default=$(gio mime application/x-nolt)
grep -q 'Default application for “application/x-nolt”: halvora-vantrel.desktop' <<<"$default"

# A running program (offscreen, with a private home and runtime folder) and `gio open` on a Nolt
# in a folder with spaces: the launch the desktop entry makes hands the absolute path over and
# exits with success. The entry runs `halvora-vantrel` from the PATH; a stand-in found first
# runs the installed program and notes its exit status, which gio does not report.
export HOME="$work/home" XDG_RUNTIME_DIR="$work/run" QT_QPA_PLATFORM=offscreen
mkdir -p "$HOME" "$XDG_RUNTIME_DIR" "$work/observed"
chmod 700 "$XDG_RUNTIME_DIR"
cat > "$work/observed/halvora-vantrel" <<EOF_STANDIN
#!/usr/bin/env bash
"$prefix/bin/halvora-vantrel" "\$@"
echo \$? > "$work/second-exit"
EOF_STANDIN
chmod +x "$work/observed/halvora-vantrel"
log="$XDG_DATA_HOME/Halvora/HalvoraVantrelPlus/halvoralogs.txt"

"$prefix/bin/halvora-vantrel" >"$work/first.out" 2>&1 &
first=$!
for _ in $(seq 200); do
  [[ -e "$XDG_RUNTIME_DIR/instance_comm.json" ]] && break
  sleep 0.1
done
[[ -e "$XDG_RUNTIME_DIR/instance_comm.json" ]] || { echo "the first instance never listened"; exit 1; }

nolt="$work/folder with spaces/report.nolt"
PATH="$work/observed:$PATH" gio open "$nolt"
for _ in $(seq 200); do
  [[ -s "$work/second-exit" ]] && grep -qF "Received arguments from file: [$nolt]" "$log" && break
  sleep 0.1
done
[[ -s "$work/second-exit" ]] || { echo "the launch from the desktop entry never ended"; exit 1; }
[[ "$(cat "$work/second-exit")" == 0 ]] || { echo "the second instance exited $(cat "$work/second-exit")"; exit 1; }
grep -qF "Received arguments from file: [$nolt]" "$log" || {
  echo "the running instance did not log the path; its log:"
  cat "$log"
  exit 1
}
kill -0 "$first" || { echo "the first instance is gone"; exit 1; }
echo "gio open: the second instance exited 0; the running one received $nolt"
echo "install checks passed"
