#!/usr/bin/env bash
# Start-up to the first painted main window: zarnpick on the sample maps
# with fresh settings, against two bare Qt Widgets windows, all on one Xvfb
# server, interleaved (the order turning run by run), several runs each.
# The yardstick is the bare window that draws the kind of content ours
# draws (a menu bar, a tree of 10 items, a list of 200 names, a 1600 x 800
# picture read from a JPEG file, as ours reads its map); the empty bare
# window, which draws no text, is the second column. Prints the medians and the ratios, twice: to the frame painted and
# flushed to the display server, and to the frame handled by the server (a
# round trip after the flush: what the server still does for the frame,
# making its pixmap and putting the picture, counts in the second).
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
target=1.2 # zarnpick / the bare window with content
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

# The bare window's picture, written once: each run reads and decodes it.
QT_QPA_PLATFORM=offscreen "$bare" --write-picture "$work/picture.jpg" || { echo "bare_window could not write its picture" >&2; exit 1; }

# Milliseconds from the start of a program (with its arguments) to its
# first frame, flushed and shown, on one line.
measure() {
    local run=$1 start out painted shown
    shift
    start=$EPOCHREALTIME
    out=$(env -u WAYLAND_DISPLAY DISPLAY=":$display" QT_QPA_PLATFORM=xcb ZARN_REPORT_FIRST_PAINT=1 \
              ZARNPICK_REGISTRY="$work/registry-$run.reg" timeout 60 "$@" 2>>"$work/stderr.log") \
        || { echo "$* failed:" >&2; cat "$work/stderr.log" >&2; exit 1; }
    painted=$(sed -n 's/^first-paint-us //p' <<<"$out")
    shown=$(sed -n 's/^first-frame-shown-us //p' <<<"$out")
    [ -n "$painted" ] && [ -n "$shown" ] || { echo "$* reported no first paint" >&2; exit 1; }
    awk -v s="$start" -v p="$painted" -v w="$shown" 'BEGIN { printf "%.1f %.1f\n", (p - s * 1e6) / 1000, (w - s * 1e6) / 1000 }'
}

median() {
    sort -g | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else printf "%.1f\n", (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

# The three programs, by the name of their figures file.
names=(zarnpick content empty)
run_one() {
    case $1 in
    zarnpick) measure "$2" "$zarnpick" ;;
    content) measure "$2" "$bare" --picture "$work/picture.jpg" ;;
    empty) measure "$2" "$bare" --empty ;;
    esac
}

# One unmeasured start of each, so all meet the same warm page cache.
for name in "${names[@]}"; do
    run_one "$name" warmup >/dev/null
    : >"$work/$name.ms"
done
for ((i = 1; i <= runs; i++)); do
    for ((k = 0; k < ${#names[@]}; k++)); do
        name=${names[$(((i + k) % ${#names[@]}))]}
        run_one "$name" "$i-$name" >>"$work/$name.ms"
    done
done

report() {
    local column=$1 what=$2 z c e
    z=$(cut -d' ' -f"$column" "$work/zarnpick.ms" | median)
    c=$(cut -d' ' -f"$column" "$work/content.ms" | median)
    e=$(cut -d' ' -f"$column" "$work/empty.ms" | median)
    echo "$what"
    echo "  zarnpick runs (ms):                    $(cut -d' ' -f"$column" "$work/zarnpick.ms" | tr '\n' ' ')"
    echo "  bare window with content runs (ms):    $(cut -d' ' -f"$column" "$work/content.ms" | tr '\n' ' ')"
    echo "  empty bare window runs (ms):           $(cut -d' ' -f"$column" "$work/empty.ms" | tr '\n' ' ')"
    echo "  zarnpick:                 $z ms (median of $runs)"
    echo "  bare window with content: $c ms (median of $runs)"
    echo "  empty bare window:        $e ms (median of $runs)"
    awk -v z="$z" -v c="$c" -v e="$e" -v t="$target" 'BEGIN {
        printf "  ratio zarnpick / bare window with content: %.2f (target <= %s)\n", z / c, t
        printf "  ratio zarnpick / empty bare window:        %.2f\n", z / e }'
}
report 1 "First frame painted and flushed to the display server:"
report 2 "First frame handled by the display server (on the screen):"
echo "($(nproc) cores, load average $(cut -d' ' -f1-3 /proc/loadavg))"
