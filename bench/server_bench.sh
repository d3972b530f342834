#!/usr/bin/env bash
# Whole-process benchmark of halvora-server on loopback, optionally side by side with another
# build of it (for example one made from an earlier commit):
#   1. upload and download of a 1 GiB file through the object-store endpoints (MB/s each) and the
#      server's peak resident memory;
#   2. 500 catalogue requests from 50 concurrent clients with one token (errors, median latency);
#   3. a header flood: one connection sending header lines without end, and what it costs in
#      resident memory;
#   4. 560 slow peers (kept-alive connections asking something cheap every 4.5 s, then bodies
#      trickling at 1.5 KiB/s) while a signed-in user asks for the catalogue every second;
#   5. 600 catalogue requests during 20 concurrent uploads of 64 MiB.
# Prints figures; passes or fails nothing. Every part starts a server of its own.
#
# With --setups, parts 1 and 2 instead run side by side on three setups of one build, over plain
# HTTP: SQLite, PostgreSQL (a private cluster, scripts/test-postgres), and two instances on that
# PostgreSQL and one data folder behind nginx (round robin, on loopback).
#
# Usage: bench/server_bench.sh [BUILD_DIR] [--before OTHER_BUILD_DIR] [--plain-http] [--setups]
# HALVORA_BENCH_MIB sets the transferred file's size (default 1024), HALVORA_BENCH_FLOOD_SECONDS
# the flood (30), HALVORA_BENCH_LOAD_SECONDS each slow-peer load (60), HALVORA_BENCH_PARTS the
# parts to run (default "1 2 3 4 5").
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="$root/build"
before=""
mode=""
setups=""
while (($#)); do
  case "$1" in
    --before) before="$2"; shift 2 ;;
    --plain-http) mode="--plain-http"; shift ;;
    --setups) setups=1; mode="--plain-http"; shift ;;
    *) build="$1"; shift ;;
  esac
done
mib="${HALVORA_BENCH_MIB:-1024}"
flood_seconds="${HALVORA_BENCH_FLOOD_SECONDS:-30}"
load_seconds="${HALVORA_BENCH_LOAD_SECONDS:-60}"
parts="${HALVORA_BENCH_PARTS:-1 2 3 4 5}"
probe="$build/bench/halvora_server_probe"
[[ -x "$build/server/halvora-server" ]] || { echo "build halvora-server first ($build)" >&2; exit 1; }
[[ -x "$probe" ]] || { echo "build halvora_server_probe first ($probe)" >&2; exit 1; }

work=$(mktemp -d)
chmod 755 "$work"
pid=""
extra_pids=()
database_args=()
stop_server() {
  local p
  for p in "${extra_pids[@]}" $pid; do
    kill "$p" 2>/dev/null || true
    wait "$p" 2>/dev/null || true
  done
  pid=""
  extra_pids=()
}
cleanup() {
  stop_server
  [[ -d "$work/pg" ]] && "$root/scripts/test-postgres" stop "$work/pg"
  rm -rf "$work"
}
trap cleanup EXIT

declare -A figures
labels=()
note() { # label, column, value
  [[ " ${labels[*]} " == *" $1 "* ]] || labels+=("$1")
  figures["$1|$2"]="$3"
}

start_server() { # binary, data folder [, more arguments]
  rm -f "$work/start.txt"
  "$1" --data "$2" --listen 127.0.0.1:0 --seed-demo --quiet --challenge-iterations 1 \
    ${mode:+"$mode"} "${database_args[@]}" "${@:3}" >"$work/start.txt" 2>"$work/server.log" &
  pid=$!
  for _ in $(seq 300); do
    grep -q '^demo user' "$work/start.txt" 2>/dev/null && break
    sleep 0.1
  done
  url=$(sed -n 's/^listening: //p' "$work/start.txt")
  cert=$(sed -n 's/^certificate: //p' "$work/start.txt")
  read -r user password < <(sed -n 's/^demo user: \([^ ]*\) password: \([^ ]*\) permissions: create_nolt.*/\1 \2/p' "$work/start.txt")
  curl_opts=(-sS --fail-with-body)
  [[ -n "$cert" ]] && curl_opts+=(--cacert "$cert")
  sign_in
}

sign_in() { # at $url; sets token and auth
  # One SHA-256 step over the challenge text.
  challenge=$(curl "${curl_opts[@]}" "$url/api/v1/auth/work-challenge" | json_field challenge)
  solved=$(printf '%s' "$challenge" | sha256sum | cut -d' ' -f1)
  token=$(curl "${curl_opts[@]}" -H 'Content-Type: application/json' \
    -d "{\"user_id\":\"$user\",\"password\":\"$password\",\"challenge\":\"$solved\"}" \
    "$url/api/v1/auth/login" | json_field jwt)
  auth=(-H "Authorization: Bearer $token" -H 'Content-Type: application/json; charset=utf-8')
}

json_field() { sed -n "s/.*\"$1\":\"\([^\"]*\)\".*/\1/p"; }
hwm() { awk '/VmHWM/ {print $2}' "/proc/$pid/status"; }
# CPU seconds the server has used (user and system): the figure a busy machine does not bend.
cpu() { awk -v hz="$(getconf CLK_TCK)" '{ printf "%.2f", ($14 + $15) / hz }' "/proc/$pid/stat"; }
rss() { awk '/VmRSS/ {print $2}' "/proc/$pid/status"; }

register() { # nolt id, sha1
  curl "${curl_opts[@]}" "${auth[@]}" -o /dev/null "$url/api/v1/nolts/register" -d @- <<JSON
{"org_id":"demo","nolt_id":"$1","name":"Bench","description":"","hash":"$(printf '%064d' 0)",
 "created_by":"$user","owners":["$user"],"storage_id":null,
 "creation_timestamp":"2026-01-01T00:00:00.000Z","shared_with":[],"objects":[],"downloads":null,
 "header_downloads":null,"is_name_public":true,"is_description_public":true,"counters":null,
 "metadata":null,"hashsha1":"$2","send_invites":false}
JSON
}

catalogue_report() { # file
  local errors median p95
  errors=$(awk '$1 != 200' "$1" | wc -l)
  median=$(awk '{print $2}' "$1" | sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}')
  p95=$(awk '{print $2}' "$1" | sort -n | awk '{a[NR]=$1} END {print a[int(NR*0.95)]}')
  awk -v e="$errors" -v m="$median" -v p="$p95" \
    'BEGIN { printf "%d errors, median %.1f ms, p95 %.1f ms", e, m * 1000, p * 1000 }'
}

transfer() { # column
  local sha1 nolt link upload_url upload_token file_id download_url up_status up_time up_speed
  local down_status down_time down_speed down_size rss_up rss_down cpu_start cpu_up cpu_down
  sha1=$(cat "$work/big.sha1")
  nolt="demo.$(printf '%032x' 1)"
  register "$nolt" "$sha1"
  link=$(curl "${curl_opts[@]}" "${auth[@]}" "$url/api/v1/nolts/upload_link")
  upload_url=$(json_field uploadUrl <<<"$link")
  upload_token=$(json_field authorizationToken <<<"$link")
  cpu_start=$(cpu)
  read -r up_status up_time up_speed < <(curl "${curl_opts[@]}" -o "$work/upload.json" \
    -w '%{http_code} %{time_total} %{speed_upload}\n' -X POST -T "$work/big.nolt" \
    -H "Authorization: $upload_token" -H "X-Bz-File-Name: /incoming/big.nolt" \
    -H "X-Bz-Content-Sha1: $sha1" -H 'Content-Type: application/octet-stream' "$upload_url")
  rss_up=$(hwm)
  cpu_up=$(awk -v a="$cpu_start" -v b="$(cpu)" 'BEGIN { printf "%.2f", b - a }')
  file_id=$(json_field fileId <"$work/upload.json")
  curl "${curl_opts[@]}" "${auth[@]}" -o /dev/null "$url/api/v1/nolts/$nolt/register_upload" \
    -d "{\"file_id\":\"$file_id\",\"sha1\":\"$sha1\"}"
  download_url=$(curl "${curl_opts[@]}" "${auth[@]}" \
    "$url/api/v1/nolts/$nolt/downloads/download_link" | json_field download_url)
  cpu_start=$(cpu)
  read -r down_status down_time down_speed down_size < <(curl "${curl_opts[@]}" -o /dev/null \
    -w '%{http_code} %{time_total} %{speed_download} %{size_download}\n' "$download_url")
  rss_down=$(hwm)
  cpu_down=$(awk -v a="$cpu_start" -v b="$(cpu)" 'BEGIN { printf "%.2f", b - a }')
  note "upload $mib MiB (MB/s)" "$1" "$(awk -v s="$up_status" -v b="$up_speed" -v c="$cpu_up" \
    'BEGIN { printf "%.0f (status %s); server CPU %.2f s", b / 1e6, s, c }')"
  note "download $mib MiB (MB/s)" "$1" "$(awk -v s="$down_status" -v b="$down_speed" -v c="$cpu_down" \
    'BEGIN { printf "%.0f (status %s); server CPU %.2f s", b / 1e6, s, c }')"
  note "peak RSS after upload / download (MiB)" "$1" "$((rss_up / 1024)) / $((rss_down / 1024))"
}

catalogue() { # column
  local i catalogue_url urls=()
  for i in $(seq 2 6); do register "demo.$(printf '%032x' "$i")" "$(printf '%040d' 0)"; done
  seq 500 | xargs -P 50 -I{} curl -s ${cert:+--cacert "$cert"} -o /dev/null \
    -w '%{http_code} %{time_total}\n' -H "Authorization: Bearer $token" \
    "$url/api/v1/nolts/owned?skip=0&limit=5" >"$work/catalogue.txt"
  note "catalogue, 500 requests by 50 clients, new connections" "$1" \
    "$(catalogue_report "$work/catalogue.txt")"
  catalogue_url="$url/api/v1/nolts/owned?skip=0&limit=5"
  for _ in $(seq 10); do urls+=("$catalogue_url"); done
  seq 50 | xargs -P 50 -I{} curl -s ${cert:+--cacert "$cert"} -w '%{http_code} %{time_total}\n' \
    -H "Authorization: Bearer $token" -o /dev/null -o /dev/null -o /dev/null -o /dev/null \
    -o /dev/null -o /dev/null -o /dev/null -o /dev/null -o /dev/null -o /dev/null \
    "${urls[@]}" >"$work/catalogue-kept.txt"
  note "catalogue, 50 clients keeping connections for 10 requests" "$1" \
    "$(catalogue_report "$work/catalogue-kept.txt")"
}

flood() { # column
  local before_rss after_rss line
  before_rss=$(rss)
  line=$("$probe" flood "$url" "$flood_seconds" || true)
  after_rss=$(rss)
  note "header flood, ${flood_seconds} s" "$1" "${line#flood: }"
  note "RSS growth from the flood, still held after it (MB)" "$1" \
    "$(( (after_rss - before_rss) * 1024 / 1000000 )) (of $((after_rss * 1024 / 1000000)))"
}

exhaust() { # column
  local kind line
  for kind in keepalive trickle; do
    line=$("$probe" exhaust "$url" "$token" "$kind" 560 "$load_seconds" || true)
    note "560 slow peers ($kind), ${load_seconds} s" "$1" "${line#*: }"
  done
}

uploads() { # column
  local line
  line=$("$probe" uploads "$url" "$token" 20 64 600 || true)
  note "600 catalogue requests during 20 uploads of 64 MiB" "$1" "${line#uploads: }"
}

run_all() { # column, build folder
  local binary="$2/server/halvora-server" part
  echo "== $1: $binary" >&2
  for part in $parts; do
    start_server "$binary" "$work/data-$1-$part"
    case "$part" in
      1) transfer "$1" ;;
      2) catalogue "$1" ;;
      3) flood "$1" ;;
      4) exhaust "$1" ;;
      5) uploads "$1" ;;
    esac
    stop_server
    rm -rf "$work/data-$1-$part"
  done
}

# Two instances on the PostgreSQL database and one data folder behind nginx; sets url and pid.
start_balanced() { # binary, data folder
  local port second_url
  port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])')
  mkdir -p "$2"
  # The first instance seeds the demo and makes the keys; the second shares both.
  start_server "$1" "$2" --public-url "http://127.0.0.1:$port"
  local first_pid=$pid first_url=$url
  "$1" --data "$2" --listen 127.0.0.1:0 --quiet --plain-http "${database_args[@]}" \
    --secrets "$2/server-secrets.key" --public-url "http://127.0.0.1:$port" \
    >"$work/second.txt" 2>>"$work/server.log" &
  extra_pids+=($!)
  for _ in $(seq 300); do
    grep -q '^listening' "$work/second.txt" 2>/dev/null && break
    sleep 0.1
  done
  second_url=$(sed -n 's/^listening: //p' "$work/second.txt")
  mkdir -p "$work/nginx"
  cat >"$work/nginx/nginx.conf" <<CONF
$( [[ $(id -u) -eq 0 ]] && echo "user root;" )
worker_processes 2;
pid $work/nginx/nginx.pid;
error_log $work/nginx/error.log;
events { worker_connections 1024; }
http {
  access_log off;
  client_body_temp_path $work/nginx/body; proxy_temp_path $work/nginx/proxy;
  fastcgi_temp_path $work/nginx/f; uwsgi_temp_path $work/nginx/u; scgi_temp_path $work/nginx/s;
  upstream halvora { server ${first_url#http://}; server ${second_url#http://}; keepalive 64; }
  server {
    listen 127.0.0.1:$port;
    client_max_body_size 0; proxy_request_buffering off; proxy_buffering off;
    proxy_http_version 1.1;
    location / { proxy_pass http://halvora; proxy_set_header Connection ""; }
  }
}
CONF
  /usr/sbin/nginx -p "$work/nginx" -c "$work/nginx/nginx.conf" -g 'daemon off;' &
  extra_pids+=($!)
  for _ in $(seq 100); do
    curl -s -o /dev/null "http://127.0.0.1:$port/api/v1/auth/work-challenge" && break
    sleep 0.1
  done
  pid=$first_pid
  url="http://127.0.0.1:$port"
  # Signed in through the balancer.
  sign_in
}

run_setups() { # build folder
  local binary="$1/server/halvora-server" setup part n=0
  "$root/scripts/test-postgres" start "$work/pg"
  local cluster
  cluster=$(cat "$work/pg/uri")
  for setup in sqlite postgres nginx; do
    echo "== $setup: $binary" >&2
    for part in 1 2; do
      n=$((n + 1))
      database_args=()
      if [[ $setup != sqlite ]]; then
        psql "$cluster" -qc "CREATE DATABASE bench$n"
        database_args=(--database "${cluster/\/postgres?/\/bench$n?}")
      fi
      if [[ $setup == nginx ]]; then
        start_balanced "$binary" "$work/data-$setup-$part"
      else
        start_server "$binary" "$work/data-$setup-$part"
      fi
      case "$part" in
        1) transfer "$setup" ;;
        2) catalogue "$setup" ;;
      esac
      stop_server
      rm -rf "$work/data-$setup-$part"
    done
  done
}

if [[ -n "$setups" ]]; then
  parts="1 2"
fi
if [[ " $parts " == *" 1 "* ]]; then
  echo "making a file of $mib MiB of random bytes..." >&2
  head -c $((mib * 1048576)) /dev/urandom >"$work/big.nolt"
  sync # written out now, not by the kernel during the upload
  sha1sum "$work/big.nolt" | cut -d' ' -f1 >"$work/big.sha1"
fi
columns=()
if [[ -n "$setups" ]]; then
  run_setups "$build"
  columns=(sqlite postgres nginx)
elif [[ -n "$before" ]]; then
  run_all before "$before"
  columns+=(before)
fi
if [[ -z "$setups" ]]; then
  run_all after "$build"
  columns+=(after)
fi

echo "halvora-server on 127.0.0.1 (${mode:-HTTPS})"
for label in "${labels[@]}"; do
  echo "$label"
  for column in "${columns[@]}"; do
    printf '  %-7s %s\n' "$column:" "${figures["$label|$column"]:-}"
  done
done
