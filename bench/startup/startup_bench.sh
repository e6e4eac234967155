#!/bin/sh
# Times starts of the window program on sample shops, offscreen: from launch
# to the first paint of the window, and to the first paint of the loaded
# dashboard (the app reports both on standard error when
# TIJORIX_STARTUP_TIMING is set), plus the wall time of the whole run with
# `--screenshot`, which waits for the dashboard and writes it out.
#
#   bench/startup/startup_bench.sh                      10,000 and 1,000,000 entries
#   bench/startup/startup_bench.sh build 100000         other sizes (build folder first)
#   RUNS=5 bench/startup/startup_bench.sh               starts per size (default 3)
#
# The shops are made once with `tijorix-cli seed-demo` in
# /tmp/tijorix_startup_bench/n<entries> and reused; each run starts on a fresh
# copy of the shop's folder.
set -eu
build=${1:-build}
[ $# -gt 0 ] && shift
sizes=${*:-10000 1000000}
runs=${RUNS:-3}
now=2026-03-15T18:00:00
root=/tmp/tijorix_startup_bench

for n in $sizes; do
    shop=$root/n$n
    if [ ! -f "$shop/complete" ]; then
        rm -rf "$shop"
        mkdir -p "$shop"
        echo "seeding $n entries ..." >&2
        start=$(date +%s%N)
        "$build/tijorix-cli" --data-dir "$shop" --now "$now" seed-demo --entries "$n" >/dev/null
        echo "  seeded in $(( ($(date +%s%N) - start) / 1000000 )) ms" >&2
        touch "$shop/complete"
    fi
    i=1
    while [ "$i" -le "$runs" ]; do
        work=$root/work
        rm -rf "$work"
        cp -r "$shop" "$work"
        start=$(date +%s%N)
        out=$(QT_QPA_PLATFORM=offscreen TIJORIX_STARTUP_TIMING=1 \
              "$build/tijorix" --data-dir "$work" --now "$now" --screenshot "$root/n$n.png" 2>&1 >/dev/null || true)
        wall=$(( ($(date +%s%N) - start) / 1000000 ))
        first=$(echo "$out" | sed -n 's/^startup: first paint \([0-9]*\) ms$/\1/p')
        ready=$(echo "$out" | sed -n 's/^startup: dashboard ready \([0-9]*\) ms$/\1/p')
        echo "entries=$n run=$i first_paint_ms=${first:-?} dashboard_ready_ms=${ready:-?} screenshot_wall_ms=$wall"
        i=$((i + 1))
    done
done
