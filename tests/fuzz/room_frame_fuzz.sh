#!/usr/bin/env bash
# Builds the room-frame fuzz target with clang (libFuzzer, AddressSanitizer, UndefinedBehavior-
# Sanitizer) into BUILD_DIR and runs it for SECONDS (default 20) from its corpus.
#   room_frame_fuzz.sh BUILD_DIR [SECONDS]
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
out="$1/fuzz-room"
seconds="${2:-20}"
mkdir -p "$out/found"
clang++-14 -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined -I "$root" \
  "$root/tests/fuzz/room_frame_fuzz.cpp" "$root/server/room/wire/RoomWire.cpp" "$root/server/room/RoomServer.cpp" \
  "$root/server/room/CallRules.cpp" -lspdlog -lfmt -o "$out/fuzz_room_frame"
# New inputs go to a scratch folder: the corpus in the repository stays as committed.
"$out/fuzz_room_frame" -max_total_time="$seconds" -max_len=4096 -print_final_stats=1 "$out/found" \
  "$root/tests/fuzz/corpus/room_frame" 2>"$out/fuzz.log" || { tail -40 "$out/fuzz.log"; exit 1; }
echo "fuzz_room_frame: $(grep -o 'Done [0-9]* runs' "$out/fuzz.log")"
