#!/usr/bin/env bash
# The folders' order, lowest first: a file may include headers of its own folder and of the
# folders before it, never of one after it. Prints every include that points up (file:line)
# and exits non-zero when there is one.
set -euo pipefail
cd "$(dirname "$0")/.."
layers=(engine core services online track run progression flow race ui autopilot app)

rank() {
    local i
    for i in "${!layers[@]}"; do
        if [ "${layers[$i]}" = "$1" ]; then echo "$i"; return; fi
    done
    echo -1
}

status=0
for folder in "${layers[@]}"; do
    [ -d "$folder" ] || continue
    own=$(rank "$folder")
    while IFS=: read -r file line target; do
        to=$(rank "${target%%/*}")
        if [ "$to" -gt "$own" ]; then
            echo "$file:$line: $folder/ includes \"$target\" from a folder above it"
            status=1
        fi
    done < <(grep -rnoE --include='*.h' --include='*.cpp' '^#include "[a-z_]+/[^"]+"' "$folder" |
             sed -E 's/#include "([^"]+)"/\1/')
done
[ "$status" -eq 0 ] && echo "layering: every include points down"
exit "$status"
