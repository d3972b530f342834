#!/usr/bin/env bash
# Seals and decrypts 1 GiB in separate processes and compares the speed with `openssl speed`
# and single-threaded zlib measured in the same run on the same machine.
#
#   bench/run_crypto_bench.sh [work-folder]
#
# Needs about 3.5 GiB free in the work folder (default: a temporary folder, removed at the end
# unless HALVORA_BENCH_KEEP=1). HALVORA_BENCH_SIZE_MIB changes the file size (default 1024).
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="${HALVORA_BUILD_DIR:-$root/build}"
size_mib="${HALVORA_BENCH_SIZE_MIB:-1024}"
work="${1:-}"
if [[ -z "$work" ]]; then
  work=$(mktemp -d "${TMPDIR:-/tmp}/halvora-bench.XXXXXX")
  [[ "${HALVORA_BENCH_KEEP:-0}" == 1 ]] || trap 'rm -rf "$work"' EXIT
fi
mkdir -p "$work"

if [[ ! -f "$build/build.ninja" ]]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
cmake --build "$build" --parallel 2 --target halvora_crypto_tool
tool="$build/bench/halvora_crypto_tool"

field() { # field NAME LINE -> value of NAME=... in LINE
  sed -n "s/.*\b$1=\([^ ]*\).*/\1/p" <<<"$2"
}
openssl_mbps() { # openssl speed at 16 KiB blocks, MB/s (10^6 bytes); -elapsed: wall clock like ours
  openssl speed "$@" -evp aes-256-cbc -bytes 16384 -seconds 3 2>/dev/null |
    awk '/^AES-256-CBC/ { v=$2; sub(/k$/, "", v); printf "%.1f\n", v / 1000 }'
}

size=$((size_mib * 1048576))
echo "== inputs: ${size_mib} MiB random and ${size_mib} MiB text in $work"
[[ -f "$work/random.bin" && $(stat -c %s "$work/random.bin") == "$size" ]] ||
  head -c "$size" /dev/urandom >"$work/random.bin"
[[ -f "$work/text.txt" && $(stat -c %s "$work/text.txt") == "$size" ]] ||
  "$tool" make-text "$work/text.txt" "$size"
# Write the new inputs out first, so that the kernel writing them back does not compete with the
# runs, and warm the page cache so that every run reads the same way.
sync
cat "$work/random.bin" "$work/text.txt" >/dev/null

echo "== openssl speed -evp aes-256-cbc (16 KiB blocks, one core)"
enc=$(openssl_mbps -elapsed)
dec=$(openssl_mbps -elapsed -decrypt)
enc_cpu=$(openssl_mbps)
echo "wall clock: encrypt ${enc} MB/s, decrypt ${dec} MB/s; per CPU second: encrypt ${enc_cpu} MB/s"

record() { # record ARRAY COMMAND... -> runs the command, shows its output, keeps its first line
  local -n into=$1
  shift
  local out
  out=$("$@")
  echo "$out"
  into+=("$(sed -n 1p <<<"$out")")
}
median() { # median LINE... -> the line with the median mbps= (the upper one of an even count)
  printf '%s\n' "$@" | sort -t= -k4 -n | sed -n "$((($# + 2) / 2))p"
}

# A virtual machine's disk and CPUs vary from one second to the next (the same work takes 15 %
# more CPU time in one minute than in the next), so every figure is the median of several runs,
# each line shown, and runs that are compared with each other take turns.
echo "== sealing, not compressed"
seal_runs="${HALVORA_BENCH_SEAL_RUNS:-5}"
seals=()
for ((i = 0; i < seal_runs; i++)); do
  [[ $i == 0 ]] || rm -f "$work/random.nolt"
  record seals "$tool" seal "$work/random.bin" "$work/random.nolt" plain "$work/random.record"
done
seal=$(median "${seals[@]}")
echo "median: $seal"

echo "== decrypting the ${size_mib} MiB object range, without and with the digest, in turns"
decrypt_runs="${HALVORA_BENCH_DECRYPT_RUNS:-3}"
plains=()
checks=()
for ((i = 0; i < decrypt_runs; i++)); do
  record plains "$tool" decrypt "$work/random.nolt" "$work/random.record" nodigest
  record checks "$tool" decrypt "$work/random.nolt" "$work/random.record" digest
done
dec_plain=$(median "${plains[@]}")
dec_checked=$(median "${checks[@]}")
echo "medians: $dec_plain"
echo "         $dec_checked"
rm -f "$work/random.nolt"

echo "== single-threaded zlib level 6 and sealing the text compressed, in turns"
gzip_runs="${HALVORA_BENCH_GZIP_RUNS:-3}"
gzips=()
seal_gzs=()
for ((i = 0; i < gzip_runs; i++)); do
  record gzips "$tool" gzip "$work/text.txt"
  rm -f "$work/text.nolt"
  record seal_gzs "$tool" seal "$work/text.txt" "$work/text.nolt" compress "$work/text.record"
done
gz=$(median "${gzips[@]}")
seal_gz=$(median "${seal_gzs[@]}")
echo "medians: $gz"
echo "         $seal_gz"
rm -f "$work/text.nolt"

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
peak() { awk 'BEGIN { m = 0 } { for (i = 1; i <= NF; i++) if ($i ~ /^peak_rss_mib=/) { split($i, p, "="); if (p[2] > m) m = p[2] } } END { printf "%.1f", m }'; }

echo
echo "== summary (bars in brackets)"
echo "sealing, not compressed: $(field mbps "$seal") MB/s = $(ratio "$(field mbps "$seal")" "$enc") x openssl AES-256-CBC encrypt on one core, wall clock [>= 0.45] ($(ratio "$(field mbps "$seal")" "$enc_cpu") x its per-CPU-second figure)"
echo "sealing text, compressed: $(field mbps "$seal_gz") MB/s = $(ratio "$(field mbps "$seal_gz")" "$(field mbps "$gz")") x single-threaded zlib level 6 [>= 1.7]"
echo "decrypting the object range: $(field mbps "$dec_plain") MB/s without digest, $(field mbps "$dec_checked") MB/s with the digest check [>= 1500]"
echo "peak resident memory, highest of all runs: sealing $(printf '%s\n' "${seals[@]}" "${seal_gzs[@]}" | peak) MiB, decrypting $(printf '%s\n' "${plains[@]}" "${checks[@]}" | peak) MiB [<= 64]"
echo "load average at the end: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) cores"
