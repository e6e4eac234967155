#!/usr/bin/env bash
# Instruction counts (callgrind) of one tijorix_bench operation against its
# floor, for ratios that hold on a busy machine where wall times do not.
# Both sides run the same fixed number of iterations in one process; the
# ratio is their inclusive instruction counts.
#
#   bench/callgrind_ratio.sh BENCH SERVICE_FN DIRECT_FN FILTER [ITERATIONS]
#   bench/callgrind_ratio.sh build/tijorix_bench dbInvoices directInvoices 'getInvoices\(100\)\|.*\|100000' 50
#
# SERVICE_FN and DIRECT_FN are the benchmark functions of bench/db_bench.cpp
# (dbInvoices, directInvoices, dbRecent, directRecent, dbStats, ...); FILTER
# is a --benchmark_filter that selects both variants at one size. The shops
# must have been generated already (run the benchmark once).
set -euo pipefail
bench=${1:?usage: callgrind_ratio.sh BENCH SERVICE_FN DIRECT_FN FILTER [ITERATIONS]}
service=${2:?}
direct=${3:?}
filter=${4:?}
iterations=${5:-50}
command -v valgrind >/dev/null || { echo "callgrind_ratio: valgrind is needed" >&2; exit 2; }
out=$(mktemp /tmp/tijorix_callgrind.XXXXXX)
trap 'rm -f "$out"' EXIT
TIJORIX_BENCH_ITERATIONS=$iterations TIJORIX_BENCH_FULL=${TIJORIX_BENCH_FULL:-0} \
    valgrind --tool=callgrind --callgrind-out-file="$out" \
    --toggle-collect="*$service(*" --toggle-collect="*$direct(*" \
    "$bench" --reps=1 --benchmark_filter="$filter" >/dev/null 2>&1
# The two entry functions are the only ones collected from; their inclusive
# counts are the totals of each side.
callgrind_annotate --inclusive=yes "$out" 2>/dev/null |
    awk -v a="$service" -v b="$direct" -v n="$iterations" '
        { gsub(",", "", $1) }
        $0 ~ a "\\(" && !sa { sa = $1 }
        $0 ~ b "\\(" && !sb { sb = $1 }
        END {
            if (!sa || !sb) { print "callgrind_ratio: a function was not found" > "/dev/stderr"; exit 1 }
            printf "%-16s %14.0f instructions per call\n%-16s %14.0f instructions per call\nratio %.2fx\n",
                   a, sa / n, b, sb / n, sa / sb
        }'
