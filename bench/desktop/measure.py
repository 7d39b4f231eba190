#!/usr/bin/env python3
"""Start, memory and idle figures of the game beside the floor, on the X display in $DISPLAY.

  measure.py --mapwait PATH --damagewatch PATH --floor PATH --game PATH [--baseline PATH]
             [--runs 15] [--idle 10] [--fonts NAME=FONTCONFIG_FILE ...]

Start: milliseconds from exec to the first window mapped (mapwait spawn), floor and game in
turn (and the floor with one text label, the reference, and the game as it was before, if
--baseline names it), one unmeasured warm-up run each, median of --runs; once for each font
set (--fonts, in the order given; without it the machine's own fonts, named "system").
First complete frame: with damagewatch, the map and the last drawing into the window up to a
second after it (the pixels the window still shows a second later: the welcome window with
its focus ring and text cursor), game, floor with a label and the game as it was, in turn,
median of --runs, for each font set. The switch from the welcome window to the board: the
game's welcome window left a moment to get ready, "4" typed, the pointer on the Ok; then from
the click to the board's first complete frame, against `floor --switch`, whose Ok builds its
next window on the click; median of --runs, for each font set.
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


def report_times(key, words, values):
    """Milliseconds of several runs: the median, the least and the most."""
    log(f"{words}: median {statistics.median(values):.1f} ms of {values}")
    result(f"{key}.median", f"{statistics.median(values):.2f}")
    result(f"{key}.min", f"{min(values):.2f}")
    result(f"{key}.max", f"{max(values):.2f}")


def spawn_ms(mapwait, program, env=None):
    out = subprocess.run([mapwait, "--timeout", "30", "spawn", *program], check=True,
                         capture_output=True, text=True, env=env).stdout
    return float(out.strip())


def damage_ms(damagewatch, arguments, env=None):
    out = subprocess.run([damagewatch, "--timeout", "30", *arguments], check=True, capture_output=True, text=True,
                         env=env).stdout
    fields = dict(line.split(None, 1) for line in out.splitlines() if " " in line)
    return float(fields["map"]), float(fields["frame"])


WELCOME_SIZE = "323x283"
BOARD_SIZE = "385x532"
WELCOME_OK = (104 + 64, 232 + 20)  # the middle of the Ok button, from the window's corner
# Time for the welcome window to get ready after its map, before the player's first key.
READY_S = 1.5


def window_corner(pid, size, env):
    """The top-left corner of the process's visible window of that size, on the root."""
    ids = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(pid)], capture_output=True,
                         text=True, env=env).stdout.split()
    for window in ids:
        shell = subprocess.run(["xdotool", "getwindowgeometry", "--shell", window], capture_output=True,
                               text=True, env=env).stdout
        values = dict(line.split("=", 1) for line in shell.splitlines() if "=" in line)
        if f"{values.get('WIDTH')}x{values.get('HEIGHT')}" == size:
            return int(values["X"]), int(values["Y"])
    raise RuntimeError(f"no visible {size} window of process {pid}")


def switch_ms(mapwait, damagewatch, program, env):
    """From the click on the welcome window's Ok to the board's first complete frame."""
    process, _ = start_program(program, env)
    try:
        wait_mapped(mapwait, process.pid, WELCOME_SIZE)
        time.sleep(READY_S)
        x, y = window_corner(process.pid, WELCOME_SIZE, env)
        subprocess.run(["xdotool", "type", "--delay", "30", "4"], check=True, env=env)
        subprocess.run(["xdotool", "mousemove", str(x + WELCOME_OK[0]), str(y + WELCOME_OK[1])], check=True, env=env)
        time.sleep(0.2)
        return damage_ms(damagewatch, ["--size", BOARD_SIZE, "pid", str(process.pid), "--", "xdotool", "click", "1"],
                         env)
    finally:
        stop_program(process)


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
    parser.add_argument("--damagewatch", required=True)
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
            report_times(f"start.{fonts}.{name}", f"start {fonts} {name}", values)

        # The first complete frame, watched through the X Damage extension, by turns as above.
        frames = {name: [] for name in references if name != "floor"}
        maps = {name: [] for name in frames}
        for run in range(options.runs + 1):
            for name in frames:
                mapped, frame = damage_ms(options.damagewatch, ["spawn", *references[name]], env)
                if run > 0:
                    frames[name].append(frame)
                    maps[name].append(mapped)
                time.sleep(0.2)
        for name, values in frames.items():
            report_times(f"frame.{fonts}.{name}", f"first complete frame {fonts} {name}", values)
            result(f"frame.{fonts}.{name}.map_median", f"{statistics.median(maps[name]):.2f}")

        # The welcome window's Ok to the board, painted, against a floor that builds its next
        # window on the click.
        switchers = {name: program for name, program in references.items() if name in ("game", "before")}
        switchers["floor_switch"] = [options.floor, "--switch"]
        switches = {name: [] for name in switchers}
        for run in range(options.runs + 1):
            for name, program in switchers.items():
                _, frame = switch_ms(options.mapwait, options.damagewatch, program, env)
                if run > 0:
                    switches[name].append(frame)
        for name, values in switches.items():
            report_times(f"switch.{fonts}.{name}", f"switch {fonts} {name}", values)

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
