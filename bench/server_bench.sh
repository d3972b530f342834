#!/usr/bin/env bash
# Whole-process benchmark of halvora-server on loopback:
#   1. upload and download of a 1 GiB file through the object-store endpoints (MB/s each) and the
#      server's peak resident memory;
#   2. 500 catalogue requests from 50 concurrent clients with one token (errors, median latency).
# Prints figures; passes or fails nothing. HALVORA_BENCH_MIB sets the file size (default 1024). Usage: bench/server_bench.sh [BUILD_DIR] [--plain-http]
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="${1:-$root/build}"
mode="${2:-}"
mib="${HALVORA_BENCH_MIB:-1024}" # size of the transferred file
server="$build/server/halvora-server"
[[ -x "$server" ]] || { echo "build halvora-server first ($server)" >&2; exit 1; }

work=$(mktemp -d)
pid=""
cleanup() {
  [[ -n "$pid" ]] && kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

extra=()
[[ "$mode" == "--plain-http" ]] && extra+=(--plain-http)
"$server" --data "$work/data" --listen 127.0.0.1:0 --seed-demo --quiet \
  --challenge-iterations 1 "${extra[@]}" >"$work/start.txt" 2>"$work/server.log" &
pid=$!
for _ in $(seq 100); do
  grep -q '^demo user' "$work/start.txt" 2>/dev/null && break
  sleep 0.1
done
url=$(sed -n 's/^listening: //p' "$work/start.txt")
cert=$(sed -n 's/^certificate: //p' "$work/start.txt")
read -r user password < <(sed -n 's/^demo user: \([^ ]*\) password: \([^ ]*\) permissions: create_nolt.*/\1 \2/p' "$work/start.txt")
curl_opts=(-sS --fail-with-body)
[[ -n "$cert" ]] && curl_opts+=(--cacert "$cert")

json_field() { sed -n "s/.*\"$1\":\"\([^\"]*\)\".*/\1/p"; }
hwm() { awk '/VmHWM/ {print $2}' "/proc/$pid/status"; }

# Sign in: one SHA-256 step over the challenge text.
challenge=$(curl "${curl_opts[@]}" "$url/api/v1/auth/work-challenge" | json_field challenge)
solved=$(printf '%s' "$challenge" | sha256sum | cut -d' ' -f1)
token=$(curl "${curl_opts[@]}" -H 'Content-Type: application/json' \
  -d "{\"user_id\":\"$user\",\"password\":\"$password\",\"challenge\":\"$solved\"}" \
  "$url/api/v1/auth/login" | json_field jwt)
auth=(-H "Authorization: Bearer $token" -H 'Content-Type: application/json; charset=utf-8')

register() { # nolt id, sha1
  curl "${curl_opts[@]}" "${auth[@]}" -o /dev/null "$url/api/v1/nolts/register" -d @- <<JSON
{"org_id":"demo","nolt_id":"$1","name":"Bench","description":"","hash":"$(printf '%064d' 0)",
 "created_by":"$user","owners":["$user"],"storage_id":null,
 "creation_timestamp":"2026-01-01T00:00:00.000Z","shared_with":[],"objects":[],"downloads":null,
 "header_downloads":null,"is_name_public":true,"is_description_public":true,"counters":null,
 "metadata":null,"hashsha1":"$2","send_invites":false}
JSON
}

echo "server: $url  (baseline peak RSS $(hwm) KiB)"
echo "making a file of $mib MiB of random bytes..."
head -c $((mib * 1048576)) /dev/urandom >"$work/big.nolt"
sync # written out now, not by the kernel during the upload
sha1=$(sha1sum "$work/big.nolt" | cut -d' ' -f1)
nolt="demo.$(printf '%032x' 1)"
register "$nolt" "$sha1"

link=$(curl "${curl_opts[@]}" "${auth[@]}" "$url/api/v1/nolts/upload_link")
upload_url=$(json_field uploadUrl <<<"$link")
upload_token=$(json_field authorizationToken <<<"$link")
read -r up_status up_time up_speed < <(curl "${curl_opts[@]}" -o "$work/upload.json" \
  -w '%{http_code} %{time_total} %{speed_upload}\n' -X POST -T "$work/big.nolt" \
  -H "Authorization: $upload_token" -H "X-Bz-File-Name: /incoming/big.nolt" \
  -H "X-Bz-Content-Sha1: $sha1" -H 'Content-Type: application/octet-stream' "$upload_url")
rss_up=$(hwm)
file_id=$(json_field fileId <"$work/upload.json")
curl "${curl_opts[@]}" "${auth[@]}" -o /dev/null "$url/api/v1/nolts/$nolt/register_upload" \
  -d "{\"file_id\":\"$file_id\",\"sha1\":\"$sha1\"}"
download_url=$(curl "${curl_opts[@]}" "${auth[@]}" \
  "$url/api/v1/nolts/$nolt/downloads/download_link" | json_field download_url)
read -r down_status down_time down_speed down_size < <(curl "${curl_opts[@]}" -o /dev/null \
  -w '%{http_code} %{time_total} %{speed_download} %{size_download}\n' "$download_url")
rss_down=$(hwm)
awk -v m="$mib" -v s="$up_status" -v t="$up_time" -v b="$up_speed" \
  'BEGIN { printf "upload %d MiB:   status %s, %.2f s, %.0f MB/s\n", m, s, t, b / 1e6 }'
awk -v m="$mib" -v s="$down_status" -v t="$down_time" -v b="$down_speed" -v n="$down_size" \
  'BEGIN { printf "download %d MiB: status %s, %.2f s, %.0f MB/s (%d bytes)\n", m, s, t, b / 1e6, n }'
echo "server peak RSS: after upload $((rss_up / 1024)) MiB, after download $((rss_down / 1024)) MiB"
rm -f "$work/big.nolt"

# Catalogue: a few Nolts, then 500 requests from 50 concurrent clients.
for i in $(seq 2 6); do register "demo.$(printf '%032x' "$i")" "$(printf '%040d' 0)"; done
export url token
seq 500 | xargs -P 50 -I{} curl -s ${cert:+--cacert "$cert"} -o /dev/null \
  -w '%{http_code} %{time_total}\n' -H "Authorization: Bearer $token" \
  "$url/api/v1/nolts/owned?skip=0&limit=5" >"$work/catalogue.txt"
report() { # label, file
  local errors median p95
  errors=$(awk '$1 != 200' "$2" | wc -l)
  median=$(awk '{print $2}' "$2" | sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}')
  p95=$(awk '{print $2}' "$2" | sort -n | awk '{a[NR]=$1} END {print a[int(NR*0.95)]}')
  echo "catalogue ($1): $(wc -l <"$2") requests, 50 concurrent clients, $errors errors," \
    "median $(awk -v m="$median" 'BEGIN{printf "%.1f", m*1000}') ms," \
    "p95 $(awk -v m="$p95" 'BEGIN{printf "%.1f", m*1000}') ms"
}
report "a new connection per request" "$work/catalogue.txt"
# The same with 50 clients that each keep their connection for 10 requests.
catalogue_url="$url/api/v1/nolts/owned?skip=0&limit=5"
urls=()
for _ in $(seq 10); do urls+=("$catalogue_url"); done
seq 50 | xargs -P 50 -I{} curl -s ${cert:+--cacert "$cert"} -w '%{http_code} %{time_total}\n' \
  -H "Authorization: Bearer $token" -o /dev/null -o /dev/null -o /dev/null -o /dev/null \
  -o /dev/null -o /dev/null -o /dev/null -o /dev/null -o /dev/null -o /dev/null \
  "${urls[@]}" >"$work/catalogue-kept.txt"
report "connections kept, 10 requests each" "$work/catalogue-kept.txt"
echo "server peak RSS at the end: $(( $(hwm) / 1024 )) MiB"
