#!/usr/bin/env bash
# Start-up to the first painted main window: zarnpick on the sample maps
# with fresh settings, against a bare Qt Widgets window, both on one Xvfb
# server, interleaved (the order alternating), several runs each. Prints
# both medians and their ratio, twice: to the frame painted and flushed to
# the display server, and to the frame handled by the server (a round trip
# after the flush: what the server still does for the frame, making its
# pixmap and putting the picture, counts in the second).
#
#   bench/startup-vs-bare.sh [BUILD_DIR [RUNS]]     (default build-rel, 15)
#
# Build first, in Release:
#   cmake -S . -B build-rel -G Ninja -DCMAKE_BUILD_TYPE=Release -DZARN_TESTS=OFF -DZARN_BENCH=ON
#   cmake --build build-rel
# Files come from the page cache after the first run: the figures are those
# of a warm cache, each run a new process with new settings.
set -euo pipefail

top=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$top/build-rel}
runs=${2:-15}
zarnpick=$build/bin/zarnpick
bare=$build/bin/bare_window
for program in "$zarnpick" "$bare"; do
    [ -x "$program" ] || { echo "missing $program: build with -DZARN_BENCH=ON" >&2; exit 1; }
done
command -v Xvfb >/dev/null || { echo "Xvfb is missing (bash scripts/setup)" >&2; exit 1; }

work=$(mktemp -d)
xvfb_pid=
cleanup() {
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

# Xvfb picks a free display and writes its number once it accepts clients.
# -noreset: by default the server starts itself anew (and compiles its
# keymap again, tens of milliseconds) each time its last client leaves,
# that is after every run here, and the next run would wait for that. A
# desktop's server always has clients and never does this.
exec {display_fd}<> <(:)
Xvfb -displayfd "$display_fd" -screen 0 1280x1024x24 -nolisten tcp -noreset >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
read -r -t 20 -u "$display_fd" display || { echo "Xvfb did not start" >&2; cat "$work/xvfb.log" >&2; exit 1; }
exec {display_fd}>&-

# Milliseconds from the start of the program to its first frame, flushed
# and shown, on one line.
measure() {
    local program=$1 run=$2 start out painted shown
    start=$EPOCHREALTIME
    out=$(env -u WAYLAND_DISPLAY DISPLAY=":$display" QT_QPA_PLATFORM=xcb ZARN_REPORT_FIRST_PAINT=1 \
              ZARNPICK_REGISTRY="$work/registry-$run.reg" timeout 60 "$program" 2>>"$work/stderr.log") \
        || { echo "$program failed:" >&2; cat "$work/stderr.log" >&2; exit 1; }
    painted=$(sed -n 's/^first-paint-us //p' <<<"$out")
    shown=$(sed -n 's/^first-frame-shown-us //p' <<<"$out")
    [ -n "$painted" ] && [ -n "$shown" ] || { echo "$program reported no first paint" >&2; exit 1; }
    awk -v s="$start" -v p="$painted" -v w="$shown" 'BEGIN { printf "%.1f %.1f\n", (p - s * 1e6) / 1000, (w - s * 1e6) / 1000 }'
}

median() {
    sort -g | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else printf "%.1f\n", (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

# One unmeasured start of each, so both meet the same warm page cache.
measure "$zarnpick" warmup >/dev/null
measure "$bare" warmup >/dev/null
: >"$work/zarnpick.ms"
: >"$work/bare.ms"
for ((i = 1; i <= runs; i++)); do
    if ((i % 2)); then
        measure "$zarnpick" "$i" >>"$work/zarnpick.ms"
        measure "$bare" "$i" >>"$work/bare.ms"
    else
        measure "$bare" "$i" >>"$work/bare.ms"
        measure "$zarnpick" "$i" >>"$work/zarnpick.ms"
    fi
done

report() {
    local column=$1 what=$2 z b
    z=$(cut -d' ' -f"$column" "$work/zarnpick.ms" | median)
    b=$(cut -d' ' -f"$column" "$work/bare.ms" | median)
    echo "$what"
    echo "  zarnpick runs (ms):    $(cut -d' ' -f"$column" "$work/zarnpick.ms" | tr '\n' ' ')"
    echo "  bare window runs (ms): $(cut -d' ' -f"$column" "$work/bare.ms" | tr '\n' ' ')"
    echo "  zarnpick:       $z ms (median of $runs)"
    echo "  bare Qt window: $b ms (median of $runs)"
    awk -v z="$z" -v b="$b" 'BEGIN { printf "  ratio zarnpick / bare: %.2f\n", z / b }'
}
report 1 "First frame painted and flushed to the display server:"
report 2 "First frame handled by the display server (on the screen):"
