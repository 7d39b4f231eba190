#!/usr/bin/env bash
# Every benchmark in one run, the game side by side with the floor (bench/floor), on an X server
# of its own (Xvfb with openbox on a free display, both ended at the end), printing one markdown
# table. Takes about 15 minutes; `make bench` builds everything and runs it.
#
#   bench/run-all.sh [build folder = build-bench]
#
# The start and memory are measured twice: with a small font set (35 faces) and with a desktop's
# full one (the machine's fonts and Debian's Noto set, some 2,500 faces), both made by
# scripts/bench-fonts in <build folder>/bench-fonts without touching the machine's fonts.
#
# Knobs for a quick look (the table's figures are meant with the defaults):
#   BENCH_RUNS=15 start runs   BENCH_IDLE=10 idle seconds   BENCH_STOPWATCH_SECONDS=60
#   BENCH_THROWS=16 throws on the window   BENCH_FAIR_THROWS=1000000   BENCH_MONKEY_EVENTS=1000000
#   BENCH_PASTE_KEYS=20 keys after each paste into the game's box, BENCH_PASTE_LINEEDIT_KEYS=5 into
#     the toolkit's line edit measured beside it (each takes seconds there)
#   BENCH_OUT=folder keeps the raw outputs there
#   BENCH_BASELINE=build folder of an earlier version (configured with -DKELVARN_BENCH=ON, its
#     kelvarn and start_phases built; BENCH_BASELINE_COMMIT names its commit where its source
#     is no git checkout): measured beside this one, start, memory, idle and phases
#   BENCH_ONLY_START=1 measures the start, memory, idle, first frames, switches and phases only
#   BENCH_DISPLAY=N runs the X server on display :N rather than the first free one
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
build=$(cd "${1:-$root/build-bench}" && pwd)
runs=${BENCH_RUNS:-15}
idle=${BENCH_IDLE:-10}
stopwatch_seconds=${BENCH_STOPWATCH_SECONDS:-60}
throws=${BENCH_THROWS:-16}
fair_throws=${BENCH_FAIR_THROWS:-1000000}
monkey_events=${BENCH_MONKEY_EVENTS:-1000000}
paste_keys=${BENCH_PASTE_KEYS:-20}
paste_lineedit_keys=${BENCH_PASTE_LINEEDIT_KEYS:-5}
baseline=${BENCH_BASELINE:+$(cd "$BENCH_BASELINE" && pwd)}

bin() {
    local path="$build/$1"
    [[ -x "$path" ]] || { echo "run-all.sh: $path is missing: configure with -DKELVARN_BENCH=ON and build" >&2; exit 2; }
    echo "$path"
}
game=$(bin src/kelvarn)
floor=$(bin bench/floor/floor)
mapwait=$(bin bench/desktop/mapwait)
damagewatch=$(bin bench/desktop/damagewatch)
board_bench=$(bin bench/board/board_bench)
dice_cadence=$(bin bench/dice/dice_cadence)
dice_fairness=$(bin bench/dice/dice_fairness)
start_phases=$(bin bench/start/start_phases)
picture_timing=$(bin bench/art/picture_timing)
stopwatch_accuracy=$(bin bench/stopwatch_accuracy)
textbox_paste=$(bin bench/textbox/textbox_paste)

work=$(mktemp -d "${TMPDIR:-/tmp}/kelvarn-bench.XXXXXX")
out=${BENCH_OUT:-$work/out}
mkdir -p "$out"
xvfb_pid=""
openbox_pid=""
cleanup() {
    [[ -n "$openbox_pid" ]] && kill "$openbox_pid" 2>/dev/null && wait "$openbox_pid" 2>/dev/null
    [[ -n "$xvfb_pid" ]] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
    rm -rf "$work"
    return 0
}
trap cleanup EXIT
trap 'exit 130' INT TERM

step() { echo "-- $*" >&2; }
load_before=$(cut -d' ' -f1-3 /proc/loadavg)

# An X server on the first free display, and a real window manager on it.
step "Xvfb and openbox"
if [[ -n "${BENCH_DISPLAY:-}" ]]; then
    Xvfb ":$BENCH_DISPLAY" -screen 0 1280x1024x24 -nolisten tcp -noreset >"$work/xvfb.log" 2>&1 &
    xvfb_pid=$!
    for _ in $(seq 100); do [[ -e "/tmp/.X11-unix/X$BENCH_DISPLAY" ]] && break; sleep 0.1; done
    echo "$BENCH_DISPLAY" >"$work/display"
else
    Xvfb -displayfd 5 -screen 0 1280x1024x24 -nolisten tcp -noreset 5>"$work/display" >"$work/xvfb.log" 2>&1 &
    xvfb_pid=$!
fi
for _ in $(seq 100); do [[ -s "$work/display" ]] && break; sleep 0.1; done
[[ -s "$work/display" ]] || { echo "run-all.sh: Xvfb did not start" >&2; cat "$work/xvfb.log" >&2; exit 1; }
export DISPLAY=":$(head -n1 "$work/display")"
openbox --sm-disable >"$work/openbox.log" 2>&1 &
openbox_pid=$!
for _ in $(seq 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
    sleep 0.1
done
xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" \
    || { echo "run-all.sh: openbox did not start" >&2; exit 1; }
export QT_QPA_PLATFORM=xcb
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
unset WAYLAND_DISPLAY

step "font sets"
"$root/scripts/bench-fonts" "$build/bench-fonts"
font_sets=(small full)
echo "@ game.commit $(git -C "$root" rev-parse --short HEAD 2>/dev/null || echo unknown)" >>"$out/fonts.txt"
for set in "${font_sets[@]}"; do
    echo "@ fonts.$set.faces $(FONTCONFIG_FILE="$build/bench-fonts/$set.conf" fc-list | wc -l)" >>"$out/fonts.txt"
done
before=()
if [[ -n "$baseline" ]]; then
    [[ -x "$baseline/src/kelvarn" && -x "$baseline/bench/start/start_phases" ]] \
        || { echo "run-all.sh: $baseline has no src/kelvarn and bench/start/start_phases" >&2; exit 2; }
    before=(--baseline "$baseline/src/kelvarn")
    source=$(sed -n 's/^CMAKE_HOME_DIRECTORY:INTERNAL=//p' "$baseline/CMakeCache.txt")
    # Only the baseline's own checkout names its commit: a source tree without one (an export)
    # would otherwise be taken for the checkout around it. BENCH_BASELINE_COMMIT names it then.
    if [[ -e "$source/.git" ]]; then
        before_commit=$(git -C "$source" rev-parse --short HEAD 2>/dev/null || echo unknown)
    else
        before_commit=${BENCH_BASELINE_COMMIT:-unknown}
    fi
    echo "@ before.commit $before_commit" >>"$out/fonts.txt"
fi

# The figures that suffer most from a busy machine come first, before anything of ours loads it.
step "start, memory and idle: game and floor, $runs start runs each per font set, $idle s idle"
python3 "$here/desktop/measure.py" --mapwait "$mapwait" --damagewatch "$damagewatch" --floor "$floor" --game "$game" "${before[@]}" \
    --fonts "small=$build/bench-fonts/small.conf" --fonts "full=$build/bench-fonts/full.conf" \
    --runs "$runs" --idle "$idle" >"$out/desktop.txt"

step "start step by step, both font sets"
for set in "${font_sets[@]}"; do
    export FONTCONFIG_FILE="$build/bench-fonts/$set.conf"
    for i in $(seq 7); do
        for args in "" "--split" "--floor" "--floor --label"; do
            # shellcheck disable=SC2086 # the arguments are words
            "$start_phases" $args | sed "s/^@ phase\./@ phase.$set./" >>"$out/phases.txt"
        done
        if [[ -n "$baseline" ]]; then
            "$baseline/bench/start/start_phases" | sed "s/^@ phase\.game\./@ phase.$set.before./" >>"$out/phases.txt"
        fi
    done
    unset FONTCONFIG_FILE
done

if [[ -n "${BENCH_ONLY_START:-}" ]]; then
    python3 "$here/report.py" "$out"
    exit 0
fi

step "picture set at ratio 1 and 2"
for i in $(seq 5); do
    "$picture_timing" --ratio 1 >>"$out/pictures.txt"
    "$picture_timing" --ratio 2 >>"$out/pictures.txt"
done

step "dice cadence on the board window, $throws throws"
"$dice_cadence" --throws "$throws" >"$out/cadence.txt"

step "a paste of megabytes into the welcome window's box, $paste_keys keys after it (the line edit: $paste_lineedit_keys)"
for payload in digits letters marks; do
    "$textbox_paste" --box game --payload "$payload" --keys "$paste_keys" >>"$out/paste.txt"
    "$textbox_paste" --box lineedit --payload "$payload" --keys "$paste_lineedit_keys" >>"$out/paste.txt"
done

step "board model (Google Benchmark)"
"$board_bench" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true --benchmark_min_time=0.2 \
    --benchmark_out="$out/board.json" --benchmark_out_format=json >"$out/board-console.log" 2>&1

step "fairness, $fair_throws throws"
"$dice_fairness" --throws "$fair_throws" >"$out/fairness.txt"

step "drink timer, $stopwatch_seconds s idle and $stopwatch_seconds s with every core loaded"
"$here/stopwatch_accuracy.sh" "$stopwatch_accuracy" "$stopwatch_seconds" >"$out/stopwatch.txt" 2>&1
echo "@ stopwatch.seconds $stopwatch_seconds" >>"$out/stopwatch.txt"

# The monkey test (tests/monkey) at fifty times its usual length, if the build has it.
monkey="$build/tests/monkey_tst_monkey"
if [[ -x "$monkey" ]]; then
    step "monkey test with $monkey_events events"
    started=$EPOCHREALTIME
    if KELVARN_MONKEY_EVENTS=$monkey_events QT_QPA_PLATFORM=offscreen LC_ALL=C.UTF-8 timeout 900 "$monkey" randomEvents \
        >"$out/monkey.log" 2>&1; then
        outcome=passed
    else
        outcome="failed (exit $?, see monkey.log)"
    fi
    seconds=$(python3 -c "print(round($EPOCHREALTIME - $started, 2))")
    {
        echo "@ monkey.seconds $seconds"
        echo "@ monkey.events $monkey_events"
        echo "@ monkey.events_per_s $(python3 -c "print(round($monkey_events / $seconds))")"
        echo "@ monkey.outcome $outcome"
        grep -o 'randomEvents() [0-9]* events in .*' "$out/monkey.log" | sed 's/^randomEvents() /@ monkey.summary /' || true
    } >"$out/monkey.txt"
else
    echo "@ monkey.outcome not there (no tests/monkey_tst_monkey in $build)" >"$out/monkey.txt"
fi

echo "Machine: $(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ *//'), \
load average $load_before at the start and $(cut -d' ' -f1-3 /proc/loadavg) at the end; $(date -u '+%Y-%m-%d %H:%M UTC'); \
Qt $(pkg-config --modversion Qt6Core 2>/dev/null || echo 6), X server Xvfb with openbox"
echo
python3 "$here/report.py" "$out"
