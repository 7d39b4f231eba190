#!/usr/bin/env python3
"""Start, memory and idle figures of the game beside the floor, on the X display in $DISPLAY.

  measure.py --mapwait PATH --floor PATH --game PATH [--baseline PATH] [--runs 15] [--idle 10]
             [--fonts NAME=FONTCONFIG_FILE ...]

Start: milliseconds from exec to the first window mapped (mapwait spawn), floor and game in
turn (and the floor with one text label, the reference, and the game as it was before, if
--baseline names it), one unmeasured warm-up run each, median of --runs; once for each font
set (--fonts, in the order given; without it the machine's own fonts, named "system").
Memory: VmRSS 2 s after the exec, median of three runs each, for each font set. Idle (with the
first font set): CPU time and context switches (wake-ups) of all threads over --idle seconds at
rest, on the floor's window, on the game's welcome window and on the board between turns
(reached by typing 4, Tab and space as a player does), and the threads there. Prints lines
"@ key value" for bench/run-all.sh and a few words on stderr.
"""

import argparse
import glob
import os
import statistics
import subprocess
import sys
import time

CLK_TCK = os.sysconf("SC_CLK_TCK")


def log(*words):
    print(*words, file=sys.stderr, flush=True)


def result(key, value):
    print(f"@ {key} {value}", flush=True)


def spawn_ms(mapwait, program, env=None):
    out = subprocess.run([mapwait, "--timeout", "30", "spawn", *program], check=True,
                         capture_output=True, text=True, env=env).stdout
    return float(out.strip())


def wait_mapped(mapwait, pid, size=None, timeout=30):
    command = [mapwait, "--timeout", str(timeout)]
    if size:
        command += ["--size", size]
    subprocess.run(command + ["pid", str(pid)], check=True, capture_output=True)


def status_field(path, name):
    try:
        with open(path) as f:
            for line in f:
                if line.startswith(name + ":"):
                    return int(line.split()[1])
    except (FileNotFoundError, ProcessLookupError):
        pass
    return 0


def sample(pid):
    """CPU time (exact, and as /proc/PID/stat counts it) and wake-ups of all threads."""
    cpu_ns = time.clock_gettime_ns(((~pid) << 3) | 2)  # the process's CPU-time clock
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    ticks = int(fields[11]) + int(fields[12])  # utime + stime
    switches = 0
    tasks = glob.glob(f"/proc/{pid}/task/*/status")
    for status in tasks:
        switches += status_field(status, "voluntary_ctxt_switches")
        switches += status_field(status, "nonvoluntary_ctxt_switches")
    return {"cpu_ns": cpu_ns, "ticks": ticks, "switches": switches, "threads": len(tasks)}


def idle(pid, seconds):
    before = sample(pid)
    time.sleep(seconds)
    after = sample(pid)
    return {
        "cpu_ms": (after["cpu_ns"] - before["cpu_ns"]) / 1e6,
        "stat_ms": (after["ticks"] - before["ticks"]) * 1000 / CLK_TCK,
        "wakeups": after["switches"] - before["switches"],
        "threads": after["threads"],
    }


def report_idle(key, figures, seconds):
    log(f"{key}: {figures['cpu_ms']:.2f} ms CPU ({figures['stat_ms']:.0f} ms by /proc/PID/stat), "
        f"{figures['wakeups']} wake-ups in {seconds} s, {figures['threads']} threads")
    result(f"{key}.cpu_ms", f"{figures['cpu_ms']:.3f}")
    result(f"{key}.stat_ms", f"{figures['stat_ms']:.0f}")
    result(f"{key}.wakeups", figures["wakeups"])
    result(f"{key}.threads", figures["threads"])


def start_program(program, env=None):
    return subprocess.Popen(program, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=env), time.monotonic()


def stop_program(process):
    process.terminate()
    try:
        process.wait(5)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()


def rss_after(program, mapwait, seconds=2.0, env=None):
    process, started = start_program(program, env)
    try:
        wait_mapped(mapwait, process.pid)
        time.sleep(max(0.0, started + seconds - time.monotonic()))
        return status_field(f"/proc/{process.pid}/status", "VmRSS")
    finally:
        stop_program(process)


def xdotool(*arguments):
    subprocess.run(["xdotool", *arguments], check=True)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--mapwait", required=True)
    parser.add_argument("--floor", required=True)
    parser.add_argument("--game", required=True)
    parser.add_argument("--runs", type=int, default=15)
    parser.add_argument("--idle", type=int, default=10)
    parser.add_argument("--baseline", help="the game as it was before, measured beside it")
    parser.add_argument("--fonts", action="append", default=[], metavar="NAME=FONTCONFIG_FILE")
    options = parser.parse_args()
    programs = {"floor": [options.floor], "game": [options.game]}
    # The reference beside the floor: the floor with one text label.
    references = dict(programs, floor_label=[options.floor, "--label"])
    if options.baseline:
        references["before"] = [options.baseline]
    font_sets = [entry.split("=", 1) for entry in options.fonts] or [("system", None)]

    result("start.runs", options.runs)
    result("idle.seconds", options.idle)
    result("fonts.sets", " ".join(name for name, _ in font_sets))

    for fonts, config in font_sets:
        env = dict(os.environ)
        if config:
            env["FONTCONFIG_FILE"] = config
        # Start: floor and game in turn, so that a change in the machine's load hits both alike.
        times = {name: [] for name in references}
        for run in range(options.runs + 1):
            for name, program in references.items():
                ms = spawn_ms(options.mapwait, program, env)
                if run > 0:
                    times[name].append(ms)
                time.sleep(0.2)
        for name, values in times.items():
            log(f"start {fonts} {name}: median {statistics.median(values):.1f} ms of {values}")
            result(f"start.{fonts}.{name}.median", f"{statistics.median(values):.2f}")
            result(f"start.{fonts}.{name}.min", f"{min(values):.2f}")
            result(f"start.{fonts}.{name}.max", f"{max(values):.2f}")

        # Resident memory 2 s after the start.
        rss = {name: [] for name in references}
        for run in range(3):
            for name, program in references.items():
                rss[name].append(rss_after(program, options.mapwait, env=env))
        for name, values in rss.items():
            log(f"rss {fonts} {name}: {values} kB")
            result(f"rss.{fonts}.{name}.kib", statistics.median(values))

    env = dict(os.environ)
    if font_sets[0][1]:
        env["FONTCONFIG_FILE"] = font_sets[0][1]
    result("idle.fonts", font_sets[0][0])
    # Idle: the floor's window, the welcome window, the board between turns.
    process, _ = start_program([options.floor], env)
    try:
        wait_mapped(options.mapwait, process.pid)
        time.sleep(2)
        report_idle("idle.floor", idle(process.pid, options.idle), options.idle)
    finally:
        stop_program(process)

    for name in ("game", "before") if options.baseline else ("game",):
        key = "idle" if name == "game" else "idle.before"
        process, _ = start_program(references[name], env)
        try:
            wait_mapped(options.mapwait, process.pid, "323x283")
            time.sleep(2)
            report_idle(f"{key}.welcome", idle(process.pid, options.idle), options.idle)
            # The focus is in the entry: the player types the count and confirms with the Ok button.
            xdotool("type", "--delay", "50", "4")
            xdotool("key", "--delay", "50", "Tab", "space")
            wait_mapped(options.mapwait, process.pid, "385x532")
            time.sleep(2)
            result(f"rss.{'board' if name == 'game' else 'before.board'}.kib",
                   status_field(f"/proc/{process.pid}/status", "VmRSS"))
            report_idle(f"{key}.board", idle(process.pid, options.idle), options.idle)
            if process.poll() is not None:
                raise RuntimeError("the game ended while it was measured")
        finally:
            stop_program(process)


if __name__ == "__main__":
    main()
