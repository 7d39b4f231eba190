#!/usr/bin/env python3
"""Resident memory of the game over many round trips from the board, on a real X server.

  roundtrips.py --game PATH --mapwait PATH [--trips 1000] [--every 100] [--settle 2]
                [--windows rules,statistics]

Starts Xvfb with openbox on a free display of its own, as the tests do (tests/support/python),
both ended at the end, starts the game, types a count of players as a player does, and then
clicks from the board: " ?" to the rules and their Ok back, ">>" to the statistics and their Ok
back (or only one of them, with --windows); that is one round trip. Every click waits until the window it opens is mapped, and a moment more
for it to be painted. Prints VmRSS on the board before the first round trip and after every
--every of them (each after --settle seconds at rest), as lines "@ key value" for
bench/run-all.sh, and a few words on stderr.
"""

import argparse
import math
import os
import shutil
import subprocess
import sys
import tempfile
import time

# The tests' own X session start, imported from the source tree, which this leaves as it found it.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, os.pardir, "tests", "support",
                                "python"))
import testrun  # noqa: E402

# A run lasts as long as its round trips take; only each wait has its limit.
testrun.BUDGET["seconds"] = math.inf

SCREEN = (1280, 1024)
# Window sizes, and the places the player clicks, from each window's top-left corner.
WELCOME = (323, 283)
BOARD = (385, 532)
RULES = (429, 658)
STATISTICS = (407, 377)
RULES_LABEL = (8, 8)  # " ?"
STANDINGS_LABEL = (376, 524)  # ">>"
RULES_OK = (220, 628)
STATISTICS_OK = (204, 324)
# After a window is mapped, time for it to paint before the next click.
PAINT_S = 0.03


def log(*words):
    print(*words, file=sys.stderr, flush=True)


def result(key, value):
    print(f"@ {key} {value}", flush=True)


def vm_rss_kib(pid):
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    raise RuntimeError("no VmRSS")


class Session:
    """Xvfb, openbox and the game, each in a process group of its own that is ended at the end."""

    def __init__(self, mapwait):
        self.mapwait = mapwait
        self.processes = testrun.Processes()
        self.work = tempfile.mkdtemp(prefix="kelvarn-roundtrips-")
        self.env = {k: v for k, v in os.environ.items() if not k.startswith(("QT_", "WAYLAND"))}
        self.env.pop("XDG_SESSION_TYPE", None)

    def close(self):
        self.processes.stop_all()
        shutil.rmtree(self.work, ignore_errors=True)

    def start_x(self):
        self.env["DISPLAY"] = testrun.start_xvfb(self.processes, SCREEN, env=self.env)
        # openbox with its stock configuration, not the caller's.
        home = os.path.join(self.work, "home")
        os.makedirs(os.path.join(home, "config"))
        self.env.update(HOME=home, XDG_CONFIG_HOME=os.path.join(home, "config"))
        testrun.start_openbox(self.processes, self.env)
        log(f"Xvfb with openbox on {self.env['DISPLAY']}")

    def start_game(self, game):
        runtime = os.path.join(self.work, "runtime")
        os.makedirs(runtime, mode=0o700)
        # No session bus: libdbus would launch one and leave it behind.
        self.env.update(XDG_RUNTIME_DIR=runtime,
                        DBUS_SESSION_BUS_ADDRESS="unix:path=" + os.path.join(self.work, "no-bus"))
        self.game = self.processes.start([game], env=self.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def wait_mapped(self, size):
        """Until a window of the game with that size is mapped, then a moment for its paint."""
        done = subprocess.run([self.mapwait, "--timeout", "20", "--size", f"{size[0]}x{size[1]}",
                               "pid", str(self.game.pid)], env=self.env, capture_output=True)
        if done.returncode != 0:
            raise RuntimeError(f"no {size[0]} x {size[1]} window of the game was mapped")
        time.sleep(PAINT_S)

    def click(self, size, at):
        # Every window is centred on the screen.
        x = (SCREEN[0] - size[0]) // 2 + at[0]
        y = (SCREEN[1] - size[1]) // 2 + at[1]
        subprocess.run(["xdotool", "mousemove", str(x), str(y), "click", "1"], env=self.env, check=True)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--game", required=True)
    parser.add_argument("--mapwait", required=True)
    parser.add_argument("--trips", type=int, default=1000)
    parser.add_argument("--every", type=int, default=100)
    parser.add_argument("--settle", type=float, default=2.0)
    parser.add_argument("--windows", default="rules,statistics",
                        help="which windows a round trip visits, in order: rules, statistics")
    options = parser.parse_args()
    visits = {
        "rules": [(BOARD, RULES_LABEL, RULES), (RULES, RULES_OK, BOARD)],
        "statistics": [(BOARD, STANDINGS_LABEL, STATISTICS), (STATISTICS, STATISTICS_OK, BOARD)],
    }
    steps = [step for window in options.windows.split(",") for step in visits[window]]

    session = Session(options.mapwait)
    try:
        session.start_x()
        session.start_game(options.game)
        session.wait_mapped(WELCOME)
        time.sleep(0.5)
        subprocess.run(["xdotool", "type", "--delay", "50", "4"], env=session.env, check=True)
        subprocess.run(["xdotool", "key", "--delay", "50", "Tab", "space"], env=session.env, check=True)
        session.wait_mapped(BOARD)
        time.sleep(options.settle)
        before = vm_rss_kib(session.game.pid)
        log(f"board, before the first round trip: VmRSS {before} KiB")
        result("roundtrips.rss.before.kib", before)
        started = time.monotonic()
        for trip in range(1, options.trips + 1):
            for on, at, opens in steps:
                session.click(on, at)
                session.wait_mapped(opens)
            if trip % options.every == 0 or trip == options.trips:
                time.sleep(options.settle)
                rss = vm_rss_kib(session.game.pid)
                log(f"after {trip} round trips ({time.monotonic() - started:.0f} s): VmRSS {rss} KiB, "
                    f"{rss - before:+d} KiB")
                result(f"roundtrips.rss.{trip}.kib", rss)
            if session.game.poll() is not None:
                raise RuntimeError(f"the game ended with code {session.game.returncode}")
        after = vm_rss_kib(session.game.pid)
        result("roundtrips.trips", options.trips)
        result("roundtrips.rss.after.kib", after)
        result("roundtrips.rss.growth.kib", after - before)
    finally:
        session.close()


if __name__ == "__main__":
    main()
