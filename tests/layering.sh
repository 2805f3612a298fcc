#!/usr/bin/env bash
# The folders' order, lowest first: a file may include headers of its own folder and of the
# folders before it, never of one after it. Prints every include that points up (file:line)
# and exits non-zero when there is one.
set -euo pipefail
cd "$(dirname "$0")/.."
layers="engine core services online track run progression flow race ui autopilot app"

folders=()
for folder in $layers; do [ -d "$folder" ] && folders+=("$folder"); done
grep -rnoE --include='*.h' --include='*.cpp' '^#include "[a-z_]+/[^"]+"' "${folders[@]}" |
    awk -v layers="$layers" '
        BEGIN { n = split(layers, names, " "); for (i = 1; i <= n; i++) rank[names[i]] = i }
        {
            split($0, at, ":"); file = at[1]; line = at[2]
            target = $0; sub(/^[^"]*"/, "", target); sub(/".*$/, "", target)
            from = file; sub(/\/.*/, "", from)
            to = target; sub(/\/.*/, "", to)
            if ((to in rank) && rank[to] > rank[from]) {
                printf "%s:%s: %s/ includes \"%s\" from a folder above it\n", file, line, from, target
                bad = 1
            }
        }
        END {
            if (bad) exit 1
            print "layering: every include points down"
        }'
