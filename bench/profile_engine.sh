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

source "$root/bench/engine_bench_server.sh"

random="$work/random.zip"
text="$work/text.txt"
[[ -f "$random" ]] || head -c $((size_mib * 1048576)) /dev/urandom >"$random"
[[ -f "$text" ]] || "$build/bench/halvora_crypto_tool" make-text "$text" $((text_mib * 1048576))
sync

# libcrypto's assembly has no symbols in the shipped library: its samples are told apart by
# the nearest telling instruction (aesenc, aesdec, sha256rnds2, sha1rnds4) within 256 bytes.
markers() { # library -> "address class" lines, sorted, cached in the work folder
  local cache="$work/markers.$(basename "$1")"
  [[ -s "$cache" ]] || objdump -d --no-show-raw-insn "$1" 2>/dev/null | perl -ne '
    next unless /^\s+([0-9a-f]+):\s+(aesenc|aesdec|sha256|sha1)/;
    my %c = (aesenc => "aes-256-cbc", aesdec => "aes-256-cbc",
             sha256 => "sha256", sha1 => "sha1");
    print hex($1), "\t$c{$2}\n";' >"$cache"
  echo "$cache"
}

# Sums a perf report (overhead, object, symbol) into the stages above.
stages() {
  local crypto
  crypto=$(ls /usr/lib/x86_64-linux-gnu/libcrypto.so.3 /lib/x86_64-linux-gnu/libcrypto.so.3 \
    2>/dev/null | head -1)
  perf report -i "$1" --stdio --no-children --sort dso,sym 2>/dev/null |
    perl -e '
      my ($markers) = @ARGV; my (@a, @c);
      if ($markers && open(my $m, "<", $markers)) {
        while (<$m>) { chomp; my ($x, $k) = split /\t/; push @a, $x; push @c, $k; }
      }
      sub near { my ($x) = @_; my ($lo, $hi) = (0, $#a); my $best = -1;
        while ($lo <= $hi) { my $mid = int(($lo + $hi) / 2);
          if ($a[$mid] <= $x) { $best = $mid; $lo = $mid + 1 } else { $hi = $mid - 1 } }
        for my $i ($best, $best + 1) {
          return $c[$i] if $i >= 0 && $i <= $#a && abs($a[$i] - $x) <= 256 }
        return "libcrypto other" }
      my %sum;
      while (<STDIN>) {
        next if /^#/ || !/^\s*([\d.]+)%\s+(\S+)\s+\[(.)\]\s+(.*)$/;
        my ($pct, $dso, $kind, $sym) = ($1, $2, $3, lc $4); my $s = "other";
        if ($dso =~ /^libcrypto/ && $sym =~ /^0x([0-9a-f]+)/) { $s = near(hex($1)) }
        elsif ($sym =~ /sha256/) { $s = "sha256" } elsif ($sym =~ /sha1/) { $s = "sha1" }
        elsif ($dso =~ /^libz/ || $sym =~ /deflate|inflate|longest_match|crc32/) { $s = "zlib (deflate/inflate/crc32)" }
        elsif ($kind eq "k") {
          if ($sym =~ /copy_to_iter|copy_user|filemap_read|filemap_get|copyout/) { $s = "read (kernel copy out of the page cache)" }
          elsif ($sym =~ /copy_folio_from_iter|copy_page_from_iter|perform_write|write_begin|write_end|ext4_da|iomap|filemap_add|alloc_pages|clear_page|get_page_from_freelist|rmqueue|folio_alloc|lru|allocate_slab/) { $s = "write (kernel copy into the page cache)" }
          elsif ($sym =~ /writeback|submit_bio|blk_|virtio|writepage|fsync|sync_file|jbd2|mpage|drop_buffers|invalidate|fadvise|release_folio/) { $s = "flush and drop (kernel)" }
          elsif ($sym =~ /irq|schedule|futex|switch_to|pick_next|enqueue|dequeue|wake/) { $s = "threads and scheduling (kernel)" }
          else { $s = "other kernel" } }
        elsif ($sym =~ /memcpy|memmove/) { $s = "copy (memcpy)" }
        $sum{$s} += $pct;
      }
      printf "  %5.1f %%  %s\n", $sum{$_}, $_ for sort { $sum{$b} <=> $sum{$a} } keys %sum;
    ' "$(markers "$crypto")"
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
  local samples
  samples=$(perf script -i "$work/$name.data" -F ip 2>/dev/null | wc -l |
    awk '{ printf "%.1f", $1 / 499 }')
  echo "== $name: $(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.2f", b - a }') s wall, about" \
    "$samples CPU seconds (load average $(cut -d' ' -f1 /proc/loadavg)); CPU samples by stage:"
  stages "$work/$name.data"
}

cat "$random" "$text" >/dev/null
profile seal "$cli" seal "$work/random.nolt" "$random" --quiet
cat "$work/random.nolt" >/dev/null
profile extract "$cli" extract "$work/random.nolt" -o "$work/out" --quiet
rm -rf "$work/out"
profile seal_text "$cli" seal "$work/text.nolt" "$text" --quiet
echo "load average at the end: $(cut -d' ' -f1-3 /proc/loadavg)"
