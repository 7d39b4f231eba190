#!/bin/sh
# The drink timer's display against real time, first on an idle machine, then with every core
# kept busy by other processes, which is when timer events come late.
#
#   bench/stopwatch_accuracy.sh [program] [seconds=60] [more options for the program]
set -eu

program=${1:-build/bench/stopwatch_accuracy}
seconds=${2:-60}
[ $# -gt 2 ] && shift 2 || set --
cores=$(nproc)

echo "== idle"
"$program" "$seconds" "$@"

echo
echo "== every core busy: $cores x yes > /dev/null"
hogs=""
stop_hogs() {
    if [ -n "$hogs" ]; then
        kill $hogs 2>/dev/null || true
        wait $hogs 2>/dev/null || true
    fi
    hogs=""
}
trap stop_hogs EXIT
trap 'stop_hogs; exit 130' INT TERM
i=0
while [ "$i" -lt "$cores" ]; do
    yes > /dev/null &
    hogs="$hogs $!"
    i=$((i + 1))
done
"$program" "$seconds" "$@"
stop_hogs
