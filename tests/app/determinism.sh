#!/usr/bin/env bash
# Runs the same headless game twice in each of two builds (say -O2 and -O0) from the same seed,
# input script and starting data folder; the reports (all but wall_ms) and traces must match.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

run() {  # run <binary> <name>
  local data="$work/data-$2"
  cp -r "$here/../fixtures/determinism-data" "$data"
  "$1" --headless --accept-privacy --seed 7 --seconds 20 --input "$here/../fixtures/determinism.input" \
       --data-dir "$data" --report "$work/$2.json" --trace "$work/$2.trace" >/dev/null
  grep -v '"wall_ms"' "$work/$2.json" > "$work/$2.report"
}

i=0
for binary in "$@"; do
  run "$binary" "a$i"
  run "$binary" "b$i"
  i=$((i + 1))
done
for name in "$work"/*.report; do
  cmp -s "$name" "$work/a0.report" || { echo "determinism: $(basename "$name") differs from a0"; diff "$work/a0.report" "$name" | head; exit 1; }
  cmp -s "${name%.report}.trace" "$work/a0.trace" || { echo "determinism: trace of $(basename "$name" .report) differs"; exit 1; }
done
echo "determinism: $# builds x 2 runs gave the same report and trace ($(wc -l < "$work/a0.trace") steps)"
