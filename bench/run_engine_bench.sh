#!/usr/bin/env bash
# The whole `halvora` process against the plain tools a user would run for the same work, in one
# run on the same files, each figure the median of HALVORA_BENCH_RUNS (default 3) runs taken in
# turns with its peer:
#
#   extract   `halvora extract` of a 1 GiB contained file (durable, verified)
#             vs  openssl enc -d  +  sha256sum  +  sync
#   seal      `halvora seal` of 1 GiB of random bytes (stored as they are)
#             vs  openssl enc  +  sha256sum (input)  +  sha256sum and sha1sum (output)
#   seal text `halvora seal` of 256 MiB of text (compressed)
#             vs  single-threaded zlib level 6 (in memory), gzip -6, and pigz -6 on 2 threads
#
# and the limits under them, measured in the same run: a durable write of 1 GiB (dd with
# fdatasync) and openssl's AES-256-CBC and SHA-256 speeds on one core.
#
#   bench/run_engine_bench.sh [work-folder]
#
# Needs about 4.5 GiB free. HALVORA_BENCH_SIZE_MIB (1024) and HALVORA_BENCH_TEXT_MIB (256) change
# the sizes; HALVORA_BENCH_KEEP=1 keeps the work folder. The reference server runs on 127.0.0.1
# (plain HTTP: no file byte passes through it).
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="${HALVORA_BUILD_DIR:-$root/build}"
size_mib="${HALVORA_BENCH_SIZE_MIB:-1024}"
text_mib="${HALVORA_BENCH_TEXT_MIB:-256}"
runs="${HALVORA_BENCH_RUNS:-3}"
work="${1:-}"
server_pid=""
cleanup() {
  [[ -n "$server_pid" ]] && kill "$server_pid" 2>/dev/null && wait "$server_pid" 2>/dev/null
  [[ -n "${own_work:-}" && "${HALVORA_BENCH_KEEP:-0}" != 1 ]] && rm -rf "$work"
  return 0
}
trap cleanup EXIT
if [[ -z "$work" ]]; then
  work=$(mktemp -d "${TMPDIR:-/tmp}/halvora-engine-bench.XXXXXX")
  own_work=1
fi
mkdir -p "$work"

# HALVORA_BENCH_CLI_BUILD names another build whose halvora and halvora-server are measured
# instead (an earlier version, for figures before and after from the same run of the machine).
# HALVORA_BENCH_NO_BUILD=1 measures the binaries as they are.
if [[ "${HALVORA_BENCH_NO_BUILD:-0}" != 1 ]]; then
  if [[ ! -f "$build/build.ninja" ]]; then
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
  fi
  cmake --build "$build" --parallel 2 --target halvora halvora-server halvora_crypto_tool
fi
cli_build="${HALVORA_BENCH_CLI_BUILD:-$build}"
cli="$cli_build/src/cli/halvora"
tool="$build/bench/halvora_crypto_tool"
for tool_name in openssl sha256sum sha1sum gzip dd; do
  command -v "$tool_name" >/dev/null || { echo "needs $tool_name" >&2; exit 1; }
done
[[ -x /usr/bin/time ]] || { echo "needs GNU time (/usr/bin/time)" >&2; exit 1; }
have_pigz=0
command -v pigz >/dev/null && have_pigz=1

# ---- the server and a signed-in user -------------------------------------------------------
source "$root/bench/engine_bench_server.sh"

# ---- inputs --------------------------------------------------------------------------------
size=$((size_mib * 1048576))
text_size=$((text_mib * 1048576))
random="$work/random.zip" # a stored (not compressed) kind of file
text="$work/text.txt"
[[ -f "$random" && $(stat -c %s "$random") == "$size" ]] || head -c "$size" /dev/urandom >"$random"
[[ -f "$text" && $(stat -c %s "$text") == "$text_size" ]] || "$tool" make-text "$text" "$text_size"
key=$(openssl rand -hex 32)
iv=$(openssl rand -hex 16)
sync

warm() { cat "$@" >/dev/null; }
# timed NAME COMMAND... -> runs it under GNU time and prints "NAME seconds=S peak_rss_mib=M cpu=C"
timed() {
  local name=$1
  shift
  local out
  out=$(/usr/bin/time -f '%e %M %U %S' "$@" 2>&1 >/dev/null | tail -1)
  read -r secs kib user sys <<<"$out"
  printf '%s seconds=%s peak_rss_mib=%.1f cpu_seconds=%.2f\n' "$name" "$secs" \
    "$(awk -v k="$kib" 'BEGIN { print k / 1024 }')" "$(awk -v u="$user" -v s="$sys" 'BEGIN { print u + s }')"
}
# the same for a shell pipeline of plain tools (the sum of its steps, one after another)
timed_sh() {
  local name=$1
  shift
  local start end
  start=$(date +%s.%N)
  bash -c "$1" >/dev/null
  end=$(date +%s.%N)
  printf '%s seconds=%.3f\n' "$name" "$(awk -v a="$start" -v b="$end" 'BEGIN { print b - a }')"
}
field() { sed -n "s/.*\b$1=\([^ ]*\).*/\1/p" <<<"$2"; }
median() { printf '%s\n' "$@" | sort -t= -k2 -n | sed -n "$((($# + 1) / 2))p"; }
secs_of() { field seconds "$1"; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
mbps() { awk -v n="$1" -v s="$2" 'BEGIN { printf "%.0f", n / s / 1e6 }'; }
max_rss() { printf '%s\n' "$@" | sed -n 's/.*peak_rss_mib=\([^ ]*\).*/\1/p' | sort -n | tail -1; }
load() { cut -d' ' -f1 /proc/loadavg; }

echo "== limits of this machine (load average $(load) on $(nproc) cores)"
aes_enc=$(openssl speed -elapsed -evp aes-256-cbc -bytes 1048576 -seconds 2 2>/dev/null |
  awk '/^AES-256-CBC/ { v=$2; sub(/k$/, "", v); printf "%.0f", v / 1000 }')
aes_dec=$(openssl speed -elapsed -decrypt -evp aes-256-cbc -bytes 1048576 -seconds 2 2>/dev/null |
  awk '/^AES-256-CBC/ { v=$2; sub(/k$/, "", v); printf "%.0f", v / 1000 }')
sha256=$(openssl speed -elapsed -evp sha256 -bytes 1048576 -seconds 2 2>/dev/null |
  awk '/^sha256/ { v=$2; sub(/k$/, "", v); printf "%.0f", v / 1000 }')
sha1=$(openssl speed -elapsed -evp sha1 -bytes 1048576 -seconds 2 2>/dev/null |
  awk '/^sha1/ { v=$2; sub(/k$/, "", v); printf "%.0f", v / 1000 }')
echo "AES-256-CBC encrypt ${aes_enc} MB/s, decrypt ${aes_dec} MB/s; SHA-256 ${sha256} MB/s; SHA-1 ${sha1} MB/s (one core)"

disks=()
for ((i = 0; i < runs; i++)); do
  warm "$random"
  line=$(timed_sh disk_write "dd if='$random' of='$work/disk.out' bs=4M conv=fdatasync status=none")
  rm -f "$work/disk.out"
  echo "$line"
  disks+=("$line")
done
disk=$(median "${disks[@]}")
echo "durable write of ${size_mib} MiB: $(mbps "$size" "$(secs_of "$disk")") MB/s (median)"

# ---- sealing 1 GiB of random bytes --------------------------------------------------------
echo "== seal ${size_mib} MiB random, in turns with its peer"
seals=()
seal_peers=()
for ((i = 0; i < runs; i++)); do
  rm -f "$work/random.nolt"
  warm "$random"
  line=$(timed seal "$cli" seal "$work/random.nolt" "$random" --quiet)
  echo "$line"
  seals+=("$line")
  warm "$random"
  line=$(timed_sh seal_peer "openssl enc -aes-256-cbc -K $key -iv $iv -in '$random' -out '$work/peer.enc' &&
    sha256sum '$random' && sha256sum '$work/peer.enc' && sha1sum '$work/peer.enc'")
  echo "$line"
  seal_peers+=("$line")
done
seal=$(median "${seals[@]}")
seal_peer=$(median "${seal_peers[@]}")

# ---- extracting it -------------------------------------------------------------------------
echo "== extract the ${size_mib} MiB file, in turns with its peer"
extracts=()
extract_peers=()
for ((i = 0; i < runs; i++)); do
  rm -rf "$work/out" "$work/peer.out"
  warm "$work/random.nolt"
  line=$(timed extract "$cli" extract "$work/random.nolt" -o "$work/out" --quiet)
  echo "$line"
  extracts+=("$line")
  cmp -s "$random" "$work/out/$(basename "$random")" || { echo "extracted file differs" >&2; exit 1; }
  warm "$work/peer.enc"
  line=$(timed_sh extract_peer "openssl enc -d -aes-256-cbc -K $key -iv $iv -in '$work/peer.enc' \
    -out '$work/peer.out' && sha256sum '$work/peer.out' && sync")
  echo "$line"
  extract_peers+=("$line")
done
rm -rf "$work/out" "$work/peer.out" "$work/peer.enc"
extract=$(median "${extracts[@]}")
extract_peer=$(median "${extract_peers[@]}")

# ---- sealing text, compressed --------------------------------------------------------------
echo "== seal ${text_mib} MiB text compressed, in turns with zlib-6, gzip -6 and pigz"
seal_texts=()
zlibs=()
gzips=()
pigzs=()
for ((i = 0; i < runs; i++)); do
  rm -f "$work/text.nolt"
  warm "$text"
  line=$(timed seal_text "$cli" seal "$work/text.nolt" "$text" --quiet)
  echo "$line"
  seal_texts+=("$line")
  line=$("$tool" gzip "$text" | sed -n 1p)
  line="zlib6 seconds=$(field seconds "$line")"
  echo "$line"
  zlibs+=("$line")
  line=$(timed_sh gzip6 "gzip -6 -c '$text' >/dev/null")
  echo "$line"
  gzips+=("$line")
  if ((have_pigz)); then
    line=$(timed_sh pigz6 "pigz -6 -p 2 -c '$text' >/dev/null")
    echo "$line"
    pigzs+=("$line")
  fi
done
seal_text=$(median "${seal_texts[@]}")
zlib=$(median "${zlibs[@]}")
gz=$(median "${gzips[@]}")

echo
echo "== summary (medians of $runs; goals in brackets; load average now $(load))"
echo "extract ${size_mib} MiB: $(secs_of "$extract") s = $(mbps "$size" "$(secs_of "$extract")") MB/s [>= 500];" \
  "$(ratio "$(secs_of "$extract")" "$(secs_of "$extract_peer")") x openssl enc -d + sha256sum + sync ($(secs_of "$extract_peer") s) [<= 0.40]"
echo "seal ${size_mib} MiB random: $(secs_of "$seal") s = $(mbps "$size" "$(secs_of "$seal")") MB/s;" \
  "$(ratio "$(secs_of "$seal")" "$(secs_of "$seal_peer")") x openssl enc + sha256sum x2 + sha1sum ($(secs_of "$seal_peer") s) [<= 0.18]"
pigz_note=""
if ((have_pigz)); then
  pz=$(median "${pigzs[@]}")
  pigz_note="; pigz -6 -p 2: $(ratio "$(secs_of "$zlib")" "$(secs_of "$pz")") x"
fi
echo "seal ${text_mib} MiB text compressed: $(secs_of "$seal_text") s = $(ratio "$(secs_of "$zlib")" "$(secs_of "$seal_text")") x faster than single-threaded zlib-6 ($(secs_of "$zlib") s) [>= 1.75];" \
  "gzip -6: $(ratio "$(secs_of "$zlib")" "$(secs_of "$gz")") x${pigz_note}"
echo "peak resident memory of halvora: extract $(max_rss "${extracts[@]}") MiB, seal $(max_rss "${seals[@]}") MiB, seal text $(max_rss "${seal_texts[@]}") MiB [<= 48]"
echo "limits in this run: durable write $(mbps "$size" "$(secs_of "$disk")") MB/s ($(secs_of "$disk") s for ${size_mib} MiB);" \
  "AES-256-CBC encrypt ${aes_enc} / decrypt ${aes_dec} MB/s; SHA-256 ${sha256} MB/s; SHA-1 ${sha1} MB/s"
