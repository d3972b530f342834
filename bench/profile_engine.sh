#!/usr/bin/env bash
# Where the CPU time of `halvora` goes, stage by stage, for the three runs of run_engine_bench.sh:
# extraction of 1 GiB, sealing of 1 GiB of random bytes and compressed sealing of 256 MiB of
# text. Each run is sampled with `perf record` (the kernel's software clock, so it also works
# on a virtual machine without hardware counters) and its samples are summed by stage:
#
#   read       copying the input out of the page cache (the kernel's read path)
#   aes-256-cbc  encryption or decryption
#   sha256     SHA-256 (content and whole file)   sha1   SHA-1 of the sealed file
#   inflate / deflate / crc32   zlib
#   write      the kernel's write path into the page cache, and page allocation
#   flush      writeback and sync (the disk's own time is not CPU time: see the wall clock)
#   copy       memcpy in this program        other     the rest (threads, Qt, allocation)
#
#   bench/profile_engine.sh [work-folder]
#
# Uses the inputs and the server of run_engine_bench.sh's settings (HALVORA_BENCH_SIZE_MIB,
# HALVORA_BENCH_TEXT_MIB, HALVORA_BENCH_CLI_BUILD). Needs perf (Debian: linux-perf).
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="${HALVORA_BUILD_DIR:-$root/build}"
cli_build="${HALVORA_BENCH_CLI_BUILD:-$build}"
size_mib="${HALVORA_BENCH_SIZE_MIB:-1024}"
text_mib="${HALVORA_BENCH_TEXT_MIB:-256}"
command -v perf >/dev/null || { echo "needs perf (linux-perf)" >&2; exit 1; }
work="${1:-}"
server_pid=""
cleanup() {
  [[ -n "$server_pid" ]] && kill "$server_pid" 2>/dev/null && wait "$server_pid" 2>/dev/null
  [[ -n "${own_work:-}" ]] && rm -rf "$work"
  return 0
}
trap cleanup EXIT
if [[ -z "$work" ]]; then
  work=$(mktemp -d "${TMPDIR:-/tmp}/halvora-engine-profile.XXXXXX")
  own_work=1
fi
mkdir -p "$work"
[[ "${HALVORA_BENCH_NO_BUILD:-0}" == 1 ]] ||
  cmake --build "$build" --parallel 2 --target halvora halvora-server halvora_crypto_tool >/dev/null
cli="$cli_build/src/cli/halvora"

"$cli_build/server/halvora-server" --data "$work/server" --listen 127.0.0.1:0 --seed-demo --quiet \
  --plain-http --challenge-iterations 3 --password-iterations 1000 >"$work/start.txt" \
  2>"$work/server.log" &
server_pid=$!
for _ in $(seq 100); do
  grep -q '^demo user' "$work/start.txt" 2>/dev/null && break
  sleep 0.1
done
export HALVORA_SERVER
HALVORA_SERVER=$(sed -n 's/^listening: //p' "$work/start.txt")
read -r HALVORA_USER HALVORA_PASSWORD < <(sed -n \
  's/^demo user: \([^ ]*\) password: \([^ ]*\) permissions: create_nolt.*/\1 \2/p' \
  "$work/start.txt" | head -1)
export HALVORA_USER HALVORA_PASSWORD
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/config" XDG_DATA_HOME="$work/home/data"
mkdir -p "$HOME"

random="$work/random.zip"
text="$work/text.txt"
[[ -f "$random" ]] || head -c $((size_mib * 1048576)) /dev/urandom >"$random"
[[ -f "$text" ]] || "$build/bench/halvora_crypto_tool" make-text "$text" $((text_mib * 1048576))
sync

# The stage of one sampled instruction of a library without symbols (libcrypto's assembly has
# none in the shipped library): told by the instructions around it.
classify_address() { # library address
  local window
  window=$(objdump -d --no-show-raw-insn --start-address=$(($2 - 48)) --stop-address=$(($2 + 16)) \
    "$1" 2>/dev/null | awk '/^ +[0-9a-f]+:/ { print $2 }')
  case "$window" in
  *sha256*) echo sha256 ;;
  *sha1*) echo sha1 ;;
  *aesdec*) echo "aes-256-cbc decrypt" ;;
  *aesenc*) echo "aes-256-cbc encrypt" ;;
  *) case "$1" in *libz*) echo "zlib (deflate/inflate/crc32)" ;; *) echo "libcrypto other" ;; esac ;;
  esac
}

# Sums a perf report (overhead, object, symbol) into the stages above.
stages() {
  local -A seen=()
  perf report -i "$1" --stdio --no-children --sort dso,sym 2>/dev/null | awk '!/^#/ && NF >= 4' |
    while read -r pct dso kind sym rest; do
      pct=${pct%\%}
      line=$(tr '[:upper:]' '[:lower:]' <<<"$dso $kind $sym $rest")
      stage=other
      if [[ "$sym" == 0x* && ( "$dso" == libcrypto* || "$dso" == libz* ) ]]; then
        region="$dso:$((sym >> 8))"
        if [[ -z "${seen[$region]:-}" ]]; then
          lib=$(ls /lib/x86_64-linux-gnu/"$dso" /usr/lib/x86_64-linux-gnu/"$dso" /lib64/"$dso" /usr/lib64/"$dso" 2>/dev/null | head -1)
          seen[$region]=$(classify_address "$lib" "$sym")
        fi
        stage=${seen[$region]}
      elif [[ "$line" =~ sha256 ]]; then stage=sha256
      elif [[ "$line" =~ sha1 ]]; then stage=sha1
      elif [[ "$line" =~ inflate ]]; then stage="zlib (deflate/inflate/crc32)"
      elif [[ "$line" =~ deflate|longest_match|compress_block|fill_window|crc32|send_bits ]]; then stage="zlib (deflate/inflate/crc32)"
      elif [[ "$line" =~ \[k\] ]]; then
        if [[ "$line" =~ copy_to_iter|copy_user|filemap_read|filemap_get|copyout ]]; then stage="read (kernel copy out of the page cache)"
        elif [[ "$line" =~ copy_folio_from_iter|copy_page_from_iter|generic_perform_write|write_begin|write_end|ext4_da|iomap|filemap_add|alloc_pages|clear_page|get_page_from_freelist|rmqueue|add_to_page_cache|folio_alloc|lru ]]; then stage="write (kernel copy into the page cache)"
        elif [[ "$line" =~ writeback|submit_bio|blk_|virtio|writepage|fsync|sync_file|jbd2|mpage|drop_buffers|invalidate|fadvise|release_folio|try_to_free ]]; then stage="flush and drop (kernel)"
        elif [[ "$line" =~ irq|schedule|futex|switch_to|pick_next|enqueue|dequeue|wake ]]; then stage="threads and scheduling (kernel)"
        else stage="other kernel"
        fi
      elif [[ "$line" =~ memcpy|memmove ]]; then stage="copy (memcpy)"
      fi
      echo "$pct	$stage"
    done | awk -F'\t' '{ sum[$2] += $1 } END { for (s in sum) printf "  %5.1f %%  %s\n", sum[s], s }' |
    sort -rn
}

profile() { # name command...
  local name=$1
  shift
  local start end
  start=$(date +%s.%N)
  perf record -q -F 499 -o "$work/$name.data" -- "$@" >/dev/null 2>"$work/$name.err" || {
    cat "$work/$name.err" >&2
    return 1
  }
  end=$(date +%s.%N)
  echo "== $name: $(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.2f", b - a }') s wall; CPU samples by stage:"
  stages "$work/$name.data"
}

cat "$random" "$text" >/dev/null
profile seal "$cli" seal "$work/random.nolt" "$random" --quiet
cat "$work/random.nolt" >/dev/null
profile extract "$cli" extract "$work/random.nolt" -o "$work/out" --quiet
rm -rf "$work/out"
profile seal_text "$cli" seal "$work/text.nolt" "$text" --quiet
echo "load average at the end: $(cut -d' ' -f1-3 /proc/loadavg)"
