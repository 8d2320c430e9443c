#!/usr/bin/env bash
# Start-up to the first painted main window: zarnpick on the sample maps
# with fresh settings, against a bare Qt Widgets window, both on one Xvfb
# server, interleaved (the order alternating), several runs each. Prints
# both medians and their ratio.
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
exec {display_fd}<> <(:)
Xvfb -displayfd "$display_fd" -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
read -r -t 20 -u "$display_fd" display || { echo "Xvfb did not start" >&2; cat "$work/xvfb.log" >&2; exit 1; }
exec {display_fd}>&-

# Milliseconds from the start of the program to its first paint.
measure() {
    local program=$1 run=$2 start out painted
    start=$EPOCHREALTIME
    out=$(env -u WAYLAND_DISPLAY DISPLAY=":$display" QT_QPA_PLATFORM=xcb ZARN_REPORT_FIRST_PAINT=1 \
              ZARNPICK_REGISTRY="$work/registry-$run.reg" timeout 60 "$program" 2>>"$work/stderr.log") \
        || { echo "$program failed:" >&2; cat "$work/stderr.log" >&2; exit 1; }
    painted=$(sed -n 's/^first-paint-us //p' <<<"$out")
    [ -n "$painted" ] || { echo "$program reported no first paint" >&2; exit 1; }
    awk -v s="$start" -v p="$painted" 'BEGIN { printf "%.1f\n", (p - s * 1e6) / 1000 }'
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

z=$(median <"$work/zarnpick.ms")
b=$(median <"$work/bare.ms")
echo "zarnpick runs (ms):    $(tr '\n' ' ' <"$work/zarnpick.ms")"
echo "bare window runs (ms): $(tr '\n' ' ' <"$work/bare.ms")"
echo "zarnpick to first paint:    $z ms (median of $runs)"
echo "bare Qt window, same:       $b ms (median of $runs)"
awk -v z="$z" -v b="$b" 'BEGIN { printf "ratio zarnpick / bare:       %.2f\n", z / b }'
