#!/usr/bin/env bash
# Regenerates the sample map sets under maps/ (pictures and hotspot files)
# and the label points the map test reads (tests/maps/data/). Fetches the
# boundary data (world-atlas, us-atlas) from the npm registry into
# tools/mapgen/node_modules and builds the drawing tool in tools/.work;
# neither is committed.
#
#   tools/make-maps.sh [SET...]      e.g. tools/make-maps.sh Europe USA
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
work="$top/tools/.work"

(cd "$top/tools/mapgen" && npm install --no-audit --no-fund --loglevel=error)
rm -rf "$work/sets"
node "$top/tools/mapgen/mapgen.mjs" "$work/sets" "$@"

cmake -S "$top/tools/mapdraw" -B "$work/build-mapdraw" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$work/build-mapdraw" >/dev/null

mkdir -p "$top/tests/maps/data"
for json in "$work"/sets/*.json; do
  set=$(basename "$json" .json)
  rm -rf "${top:?}/maps/$set"
  QT_QPA_PLATFORM=offscreen "$work/build-mapdraw/mapdraw" "$json" "$top/maps/$set" "$top/tests/maps/data/$set.labels"
done
