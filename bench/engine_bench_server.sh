# Sourced by run_engine_bench.sh and profile_engine.sh: starts the reference server of
# "$cli_build" on 127.0.0.1 (plain HTTP: no file byte passes through it) with its data in
# "$work", sets server_pid, and exports what `halvora` needs to sign in as a demo user who may
# seal, with a home of its own in "$work".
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
