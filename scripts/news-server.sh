#!/usr/bin/env bash
# A local web server for the news bulletin tests: serves FOLDER on 127.0.0.1:PORT.
#   news-server.sh start PORT FOLDER     (returns once the server answers)
#   news-server.sh stop PORT FOLDER
# The tests write MsgboxText.txt into FOLDER; while it is missing every request gets 404.
set -uo pipefail
action=$1 port=$2 folder=$3
pidfile="$folder.pid"
case "$action" in
  start)
    mkdir -p "$folder"
    rm -f "$folder/MsgboxText.txt"
    if [ -f "$pidfile" ]; then kill "$(cat "$pidfile")" 2>/dev/null; rm -f "$pidfile"; fi
    setsid python3 -m http.server "$port" --bind 127.0.0.1 --directory "$folder" >"$folder.log" 2>&1 </dev/null &
    echo $! >"$pidfile"
    for _ in $(seq 1 50); do
      if python3 - "$port" <<'PY' 2>/dev/null; then exit 0; fi
import socket, sys
socket.create_connection(("127.0.0.1", int(sys.argv[1])), timeout=0.2).close()
PY
      kill -0 "$(cat "$pidfile")" 2>/dev/null || break
      sleep 0.1
    done
    echo "news-server: nothing answers on 127.0.0.1:$port" >&2
    cat "$folder.log" >&2
    exit 1
    ;;
  stop)
    if [ -f "$pidfile" ]; then kill "$(cat "$pidfile")" 2>/dev/null; rm -f "$pidfile"; fi
    rm -f "$folder/MsgboxText.txt"
    exit 0
    ;;
esac
echo "usage: news-server.sh start|stop PORT FOLDER" >&2
exit 2
