#!/usr/bin/env bash
# The longest wall-clock stall of the user-interface event loop (the longest gap between two
# turns of the loop, as a 1 ms timer on it sees it) while the program does each of the things
# below, median of HALVORA_BENCH_RUNS (default 5) runs, with the machine's load average beside
# each run: a stall on a loaded machine may be another process holding the core, and the
# `*_cpu_ms` figure (the loop's own CPU time within its longest gap) tells the two apart.
#
#   adding 10,000 files          halvora_bench AddTenThousandFiles           worst_stall_ms
#   scrolling the file cards     halvora_file_cards_bench ScrollThroughAll    slowest_step_ms
#   moving between wizard steps  halvora_ui_bench BM_WizardStepMoves          max_stall_ms
#   paging 50,000 events         halvora_ui_bench BM_ReportPagingStall        paging_worst_stall_ms
#                                                                             map_build_worst_stall_ms
#   a 1 GiB sealing job          halvora_bench BM_SealingJobEventLoopStall    max_stall_ms
#   a 1 GiB extraction job       halvora_bench BM_ExtractionJobEventLoopStall max_stall_ms
#
#   bench/run_ui_stalls.sh
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="${HALVORA_BUILD_DIR:-$root/build}"
runs="${HALVORA_BENCH_RUNS:-5}"
export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"
cmake --build "$build" --parallel 2 --target halvora_bench halvora_ui_bench halvora_file_cards_bench

# counter NAME LINE -> the value of NAME=... in a benchmark's console line
counter() { sed -n "s/.*[[:space:]]$1=\([0-9.]*\)\([kM]\?\).*/\1 \2/p" <<<"$2" |
  awk '{ v = $1; if ($2 == "k") v *= 1000; if ($2 == "M") v *= 1000000; print v }'; }
load() { cut -d' ' -f1 /proc/loadavg; }

measure() { # title binary filter counter...
  local title=$1 binary=$2 filter=$3
  shift 3
  local -A values=()
  local name line i
  echo "== $title"
  for ((i = 0; i < runs; i++)); do
    local before
    before=$(load)
    line=$("$build/bench/$binary" --benchmark_filter="$filter" 2>/dev/null | grep -E "^$filter|^[A-Za-z_]*$filter" | tail -1)
    local shown="run $((i + 1)) (load $before):"
    for name in "$@"; do
      local v
      v=$(counter "$name" "$line")
      values[$name]+="$v "
      shown+=" $name=$v"
    done
    echo "$shown"
  done
  for name in "$@"; do
    echo "median $name: $(tr ' ' '\n' <<<"${values[$name]}" | sed '/^$/d' | sort -n |
      awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }') ms"
  done
}

measure "adding 10,000 files" halvora_bench AddTenThousandFiles worst_stall_ms worst_stall_cpu_ms
measure "scrolling the file cards" halvora_file_cards_bench ScrollThroughAll slowest_step_ms \
  slowest_step_cpu_ms
measure "moving between wizard steps" halvora_ui_bench BM_WizardStepMoves max_stall_ms \
  max_stall_cpu_ms
measure "paging 50,000 events on the map" halvora_ui_bench BM_ReportPagingStall \
  paging_worst_stall_ms map_build_worst_stall_ms paging_worst_stall_cpu_ms map_build_worst_stall_cpu_ms
measure "a 1 GiB sealing job" halvora_bench BM_SealingJobEventLoopStall max_stall_ms \
  max_stall_not_machine_wide_ms
measure "a 1 GiB extraction job" halvora_bench BM_ExtractionJobEventLoopStall max_stall_ms \
  max_stall_cpu_ms
echo "load average at the end: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) cores"
