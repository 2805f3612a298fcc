#!/usr/bin/env bash
# The local score server ./play starts for the game: on the game's default service address
# (127.0.0.1:8080), its SQLite file in the player's data folder, only when the build keeps
# that address and nothing answers there yet; stopped when the game ends. Without it the
# game plays offline.

# The data folder the game will use: the value of --data-dir among the game's arguments, or
# the game's default.
skyline_data_dir() {
  local dir="${XDG_DATA_HOME:-$HOME/.local/share}/skyline-sprint"
  while [ $# -gt 0 ]; do
    case "$1" in
      --data-dir) dir="${2:-$dir}"; shift ;;
      --data-dir=*) dir="${1#--data-dir=}" ;;
    esac
    shift
  done
  echo "$dir"
}

# skyline_score_server_start BUILD_DIR DATA_DIR: sets SKYLINE_SCORE_SERVER_PID when it
# started a server.
skyline_score_server_start() {
  local build="$1" data="$2"
  SKYLINE_SCORE_SERVER_PID=""
  # A build made for another service address talks to that one.
  if grep -q "SKYLINE_SCORE_SERVICE" "$build/CMakeCache.txt" 2>/dev/null; then return 0; fi
  # Something answers on the address already: the game uses it.
  if (exec 3<>/dev/tcp/127.0.0.1/8080) 2>/dev/null; then return 0; fi
  mkdir -p "$data"
  "$build/bin/score-server" --listen 127.0.0.1:8080 --db "$data/scores.db" --videos "$data/uploaded-videos" >/dev/null 2>>"$data/score-server.log" &
  SKYLINE_SCORE_SERVER_PID=$!
}

skyline_score_server_stop() {
  if [ -n "${SKYLINE_SCORE_SERVER_PID:-}" ]; then
    kill "$SKYLINE_SCORE_SERVER_PID" 2>/dev/null || true
    wait "$SKYLINE_SCORE_SERVER_PID" 2>/dev/null || true
    SKYLINE_SCORE_SERVER_PID=""
  fi
}
