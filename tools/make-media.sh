#!/usr/bin/env bash
# Regenerates the program's own media under resources/: the four sound
# effects, the music Macaren2.mid, the tree icons and zoom glyphs of
# Components/, pointer.cur and the editor's bitmaps and cursors. Builds the
# generator in tools/.work (not committed).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
work="$top/tools/.work"

cmake -S "$top/tools/mediagen" -B "$work/build-mediagen" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$work/build-mediagen" >/dev/null
QT_QPA_PLATFORM=offscreen "$work/build-mediagen/mediagen" "$top/resources"
