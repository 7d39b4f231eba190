#!/usr/bin/env python3
"""Prints the markdown table of bench/run-all.sh from the outputs it collected in one folder.

  report.py FOLDER

Reads the "@ key value" lines of every *.txt in the folder, board.json (Google Benchmark),
stopwatch.txt (bench/stopwatch_accuracy.sh) and monkey.txt, if there.
"""

import glob
import json
import os
import re
import statistics
import sys


def read_results(folder):
    values = {}
    lists = {}
    for path in sorted(glob.glob(os.path.join(folder, "*.txt"))):
        with open(path, errors="replace") as f:
            for line in f:
                if line.startswith("@ "):
                    parts = line.split(None, 2)
                    if len(parts) == 3:
                        values[parts[1]] = parts[2].strip()
                        lists.setdefault(parts[1], []).append(parts[2].strip())
    return values, lists


def number(values, key):
    try:
        return float(values[key])
    except (KeyError, ValueError):
        return None


def fmt(value, digits=1, unit=""):
    if value is None:
        return "n/a"
    text = f"{value:.{digits}f}"
    return f"{text} {unit}".strip()


def verdict(ok):
    if ok is None:
        return "n/a"
    return "met" if ok else "**not met**"


def board_benchmarks(folder):
    path = os.path.join(folder, "board.json")
    if not os.path.exists(path):
        return {}
    with open(path) as f:
        data = json.load(f)
    found = {}
    for bench in data.get("benchmarks", []):
        name = bench.get("run_name", bench["name"])
        if bench.get("run_type") == "aggregate" and bench.get("aggregate_name") != "median":
            continue
        scale = {"ns": 1e-3, "us": 1.0, "ms": 1e3}[bench.get("time_unit", "ns")]
        found[name] = {"us": bench["real_time"] * scale, "items": bench.get("items_per_second")}
    return found


def stopwatch(folder):
    path = os.path.join(folder, "stopwatch.txt")
    if not os.path.exists(path):
        return {}
    result = {}
    block = None
    with open(path) as f:
        for line in f:
            if line.startswith("== idle"):
                block = "idle"
            elif line.startswith("== every core busy"):
                block = "load"
            elif block and line.startswith("shown - real before each event:"):
                m = re.search(r"(-?\d+) to (-?\d+) hundredths, worst (\d+)", line)
                if m:
                    result[f"{block}.before"] = (int(m.group(1)), int(m.group(2)))
            elif block and line.startswith("shown - real after each event:"):
                m = re.search(r"(-?\d+) to (-?\d+) hundredths", line)
                if m:
                    result[f"{block}.after"] = (int(m.group(1)), int(m.group(2)))
            elif block and line.startswith("shown - real at stop"):
                m = re.search(r"\):\s+(-?\d+) hundredths \(shown (\S+), real (-?\d+)\)", line)
                if m:
                    result[f"{block}.final"] = int(m.group(1))
                    result[f"{block}.shown"] = m.group(2)
            elif block and line.startswith("timer events:"):
                m = re.search(r"\(([\d.]+) per second\), longest gap ([\d.]+) ms", line)
                if m:
                    result[f"{block}.rate"] = float(m.group(1))
                    result[f"{block}.gap"] = float(m.group(2))
            elif block and line.startswith("cpu time:"):
                m = re.search(r"\(([\d.]+) ms per second\)", line)
                if m:
                    result[f"{block}.cpu"] = float(m.group(1))
    return result


def main():
    folder = sys.argv[1]
    v, lists = read_results(folder)
    rows = []

    def row(figure, game, floor, relation, goal, met):
        rows.append(f"| {figure} | {game} | {floor} | {relation} | {goal} | {met} |")

    # Start and memory, for each font set; the reference is the floor with one text label.
    runs = v.get("start.runs", "?")
    idle_s = v.get("idle.seconds", "?")
    before_commit = v.get("before.commit")
    for fonts in v.get("fonts.sets", "system").split():
        faces = v.get(f"fonts.{fonts}.faces", "?")
        game, label = number(v, f"start.{fonts}.game.median"), number(v, f"start.{fonts}.floor_label.median")
        floor, before = number(v, f"start.{fonts}.floor.median"), number(v, f"start.{fonts}.before.median")
        ratio = game / label if game and label else None
        spread = lambda who: (f"{fmt(number(v, f'start.{fonts}.{who}.median'))} (min {fmt(number(v, f'start.{fonts}.{who}.min'))}, "
                              f"max {fmt(number(v, f'start.{fonts}.{who}.max'))})")
        row(f"Start to first mapped window, {fonts} font set ({faces} faces; median of {runs}, ms)", spread("game"),
            spread("floor_label") + " with one label", f"{fmt(ratio, 2)} ×", "≤ 1.10 × floor with a label",
            verdict(ratio <= 1.10 if ratio else None))
        if before:
            row(f"Start before these changes ({before_commit}), {fonts} font set, same run (ms)", spread("before"),
                fmt(label), f"{fmt(before / label, 2)} ×", "—", "—")
        if floor:
            row(f"Start against the bare floor, {fonts} font set (ms)", fmt(game), fmt(floor),
                f"{fmt(game / floor, 2)} ×", "—", "—")
        # The first complete frame (damage watch): the last drawing up to a second after the map.
        spread_of = lambda what, who: (f"{fmt(number(v, f'{what}.{fonts}.{who}.median'))} (min "
                                       f"{fmt(number(v, f'{what}.{fonts}.{who}.min'))}, max "
                                       f"{fmt(number(v, f'{what}.{fonts}.{who}.max'))})")
        frame, frame_label = number(v, f"frame.{fonts}.game.median"), number(v, f"frame.{fonts}.floor_label.median")
        if frame and frame_label:
            mapped = number(v, f"frame.{fonts}.game.map_median")
            mapped_label = number(v, f"frame.{fonts}.floor_label.map_median")
            ratio = frame / frame_label
            row(f"First complete frame, {fonts} font set (last drawing up to 1 s after the map; median of {runs}, ms; "
                f"the map beside it)", spread_of("frame", "game") + f"; mapped {fmt(mapped)}",
                spread_of("frame", "floor_label") + f" with one label; mapped {fmt(mapped_label)}",
                f"{fmt(ratio, 2)} ×", "≤ 1.10 × floor with a label", verdict(ratio <= 1.10))
            frame_before = number(v, f"frame.{fonts}.before.median")
            if frame_before:
                row(f"First complete frame before these changes ({before_commit}), {fonts} font set (ms)",
                    spread_of("frame", "before") + f"; mapped {fmt(number(v, f'frame.{fonts}.before.map_median'))}",
                    fmt(frame_label), f"{fmt(frame_before / frame_label, 2)} ×", "—", "—")
        switch, switch_floor = number(v, f"switch.{fonts}.game.median"), number(v, f"switch.{fonts}.floor_switch.median")
        if switch and switch_floor:
            ratio = switch / switch_floor
            row(f"Welcome Ok → board, painted, {fonts} font set (click to the board's first complete frame; "
                f"median of {runs}, ms)", spread_of("switch", "game"),
                spread_of("switch", "floor_switch") + " building its next window on the click",
                f"{fmt(ratio, 2)} ×", "≤ 1.05 × that floor", verdict(ratio <= 1.05))
            switch_before = number(v, f"switch.{fonts}.before.median")
            if switch_before:
                row(f"Welcome Ok → board before these changes ({before_commit}), {fonts} font set (ms)",
                    spread_of("switch", "before"), fmt(switch_floor), f"{fmt(switch_before / switch_floor, 2)} ×",
                    "—", "—")
        game_kib, label_kib = number(v, f"rss.{fonts}.game.kib"), number(v, f"rss.{fonts}.floor_label.kib")
        diff = (game_kib - label_kib) / 1024 if game_kib and label_kib else None
        row(f"Resident memory 2 s after start, {fonts} font set (VmRSS, MiB, median of 3)",
            fmt(game_kib / 1024 if game_kib else None, 1), f"{fmt(label_kib / 1024 if label_kib else None, 1)} with one label",
            f"+{fmt(diff, 2)} MiB", "≤ floor with a label + 2 MiB", verdict(diff <= 2 if diff is not None else None))
        before_kib = number(v, f"rss.{fonts}.before.kib")
        if before_kib and label_kib:
            row(f"Resident memory before these changes, {fonts} font set (MiB)", fmt(before_kib / 1024, 1),
                fmt(label_kib / 1024, 1), f"+{fmt((before_kib - label_kib) / 1024, 2)} MiB", "—", "—")
    idle_fonts = v.get("idle.fonts", "")
    board = number(v, "rss.board.kib")
    label_kib = number(v, f"rss.{idle_fonts}.floor_label.kib")
    if board and label_kib:
        before_board = number(v, "rss.before.board.kib")
        row(f"Resident memory on the board between turns ({idle_fonts} font set, MiB, for comparison)", fmt(board / 1024, 1)
            + (f" (before: {fmt(before_board / 1024, 1)})" if before_board else ""),
            f"{fmt(label_kib / 1024, 1)} with one label", f"+{fmt((board - label_kib) / 1024, 1)} MiB", "—", "—")
    welcome_threads, board_threads = number(v, "idle.welcome.threads"), number(v, "idle.board.threads")
    if welcome_threads is not None and board_threads is not None:
        before = number(v, "idle.before.board.threads")
        row("Threads on the welcome window / on the board between turns", f"{fmt(welcome_threads, 0)} / {fmt(board_threads, 0)}"
            + (f" (before: {fmt(number(v, 'idle.before.welcome.threads'), 0)} / {fmt(before, 0)})" if before is not None else ""),
            f"{fmt(number(v, 'idle.floor.threads'), 0)}", "—", "board ≤ welcome", verdict(board_threads <= welcome_threads))

    # Idle.
    for place, label in (("welcome", "welcome window"), ("board", "board between turns")):
        cpu, fcpu = number(v, f"idle.{place}.cpu_ms"), number(v, "idle.floor.cpu_ms")
        stat, fstat = number(v, f"idle.{place}.stat_ms"), number(v, "idle.floor.stat_ms")
        wake, fwake = number(v, f"idle.{place}.wakeups"), number(v, "idle.floor.wakeups")
        if cpu is not None and fcpu is not None:
            row(f"Idle CPU over {idle_s} s, {label} (ms; utime+stime in brackets)",
                f"{fmt(cpu, 2)} ({fmt(stat, 0)})", f"{fmt(fcpu, 2)} ({fmt(fstat, 0)})",
                f"{fmt(cpu - fcpu, 2, 'ms')} more" if cpu > fcpu else "not more",
                "≤ floor", verdict(stat <= fstat and cpu <= fcpu + 0.1))
        if wake is not None and fwake is not None:
            row(f"Idle wake-ups over {idle_s} s, {label} (context switches, all threads)", fmt(wake, 0), fmt(fwake, 0),
                f"{fmt(wake - fwake, 0)} more" if wake > fwake else "not more", "≤ floor", verdict(wake <= fwake))

    # Dice.
    bench = board_benchmarks(folder)
    tick = bench.get("dieTick/systemClock")
    still = bench.get("dieTick/stillClock")
    if tick:
        row("Die tick, board model (Google Benchmark, median of 5, µs)",
            f"{fmt(tick['us'], 2)} ({fmt(still['us'] * 1000 if still else None, 0)} ns with the clock standing still)",
            "—", "—", "< 1000 µs (ours)", verdict(tick["us"] < 1000))
    turn1, turn20 = bench.get("wholeTurn/1"), bench.get("wholeTurn/20")
    judging = bench.get("judging/20")
    if turn1:
        row("Judged throw, board model: 3 clicks, all ticks, judging, completion (µs; 1 / 20 players)",
            f"{fmt(turn1['us'], 1)} / {fmt(turn20['us'] if turn20 else None, 1)}"
            + (f" (judging alone, 20 players: {fmt(judging['us'], 2)})" if judging else ""),
            "—", "—", "< 1000 µs (ours)", verdict(turn1["us"] < 1000 and (not turn20 or turn20["us"] < 1000)))
    mean, worst = number(v, "cadence.wurf1.mean"), number(v, "cadence.wurf1.worst")
    if mean is not None:
        n = number(v, "cadence.wurf1.n")
        row(f"Rolling die cadence, Wurf1 on the real board under Xvfb ({fmt(n, 0)} intervals, ms)",
            f"mean {fmt(mean, 2)}, worst {fmt(worst, 2)}, least {fmt(number(v, 'cadence.wurf1.min'), 2)}",
            "—", f"all three dice: mean {fmt(number(v, 'cadence.all.mean'), 2)}, worst {fmt(number(v, 'cadence.all.worst'), 2)}",
            "100 ms; worst ≤ 110 (ours)", verdict(abs(mean - 100) <= 1 and worst <= 110))
        row("Tick handler in the window (board + controls, µs) / board repaint (ms)",
            f"mean {fmt(number(v, 'cadence.handler.mean'), 0)}, worst {fmt(number(v, 'cadence.handler.worst'), 0)} / "
            f"mean {fmt(number(v, 'cadence.repaint.mean'), 2)}, worst {fmt(number(v, 'cadence.repaint.worst'), 2)}",
            "—", "—", "—", "—")

    # Drink timer.
    sw = stopwatch(folder)
    for block, label in (("idle", "idle machine"), ("load", "every core loaded")):
        if f"{block}.final" in sw:
            lo, hi = sw.get(f"{block}.before", (None, None))
            alo, ahi = sw.get(f"{block}.after", (None, None))
            row(f"Drink timer after {v.get('stopwatch.seconds', '?')} s, {label}: displayed − real (hundredths)",
                f"{sw[f'{block}.final']} at Stopp (shown {sw[f'{block}.shown']}); just before an event {lo} to {hi}, "
                f"just after {alo} to {ahi}; "
                f"{fmt(sw.get(f'{block}.rate'), 1)} events/s, longest gap {fmt(sw.get(f'{block}.gap'), 1)} ms",
                "—", "—", "0 ± 1 at Stopp (ours)", verdict(abs(sw[f"{block}.final"]) <= 1))

    # Pictures.
    for key, ratio_label in (("r100", "1"), ("r200", "2")):
        cold = lists.get(f"pictures.{key}.cold")
        warm = lists.get(f"pictures.{key}.warm")
        if cold:
            cold_ms = statistics.median(float(x) for x in cold)
            warm_ms = statistics.median(float(x) for x in warm) if warm else None
            row(f"Picture set, art::prepareAll() at ratio {ratio_label} (ms, median of {len(cold)} fresh processes)",
                f"{fmt(cold_ms, 2)} first time; {fmt(warm_ms, 2)} painted again warm; "
                f"{fmt(number(v, f'pictures.{key}.kib'), 0)} KiB of pixels", "—", "—", "—", "—")
    fontdb = lists.get("pictures.r100.fontdb")
    fonts = lists.get("pictures.r100.fonts")
    if fontdb and fonts:
        row("Fonts at start: system font database / registerFonts() (ms)",
            f"{fmt(statistics.median(float(x) for x in fontdb), 2)} / {fmt(statistics.median(float(x) for x in fonts), 2)}",
            "0 (the floor draws no text)", "—", "—", "—")

    # Fairness.
    chi, df, p = number(v, "fairness.rules.chi2"), number(v, "fairness.rules.df"), number(v, "fairness.rules.p")
    if chi is not None:
        row(f"Fairness by rule, {fmt(number(v, 'fairness.throws'), 0)} throws, clock standing still "
            f"(seed {v.get('fairness.seed')})", f"χ² {fmt(chi, 2)}, df {fmt(df, 0)}, p {fmt(p, 3)}", "—", "—",
            "p ≥ 0.01 (ours)", verdict(p >= 0.01))
        parts = []
        for key, label in (("die1", "die 1"), ("die2", "die 2"), ("die3", "die 3"), ("all216", "216 faces")):
            c, d, q = (number(v, f"fairness.{key}.{x}") for x in ("chi2", "df", "p"))
            parts.append(f"{label}: χ² {fmt(c, 1)}, df {fmt(d, 0)}, p {fmt(q, 3)}")
        ps = [number(v, f"fairness.{k}.p") for k in ("die1", "die2", "die3", "all216")]
        row("Fairness by face (same throws)", "; ".join(parts), "—", "—", "p ≥ 0.01 (ours)",
            verdict(all(q is not None and q >= 0.01 for q in ps)))

    # Monkey.
    rate = number(v, "monkey.events_per_s")
    if rate is not None:
        row(f"Monkey test at scale (KELVARN_MONKEY_EVENTS={v.get('monkey.events', '?')}, offscreen)",
            f"{fmt(rate, 0)} events/s ({fmt(number(v, 'monkey.seconds'), 1)} s, {v.get('monkey.outcome', '?')}"
            + (f"; {v['monkey.summary']}" if v.get("monkey.summary") else "") + ")",
            "—", "—", "—", "—")
    elif v.get("monkey.outcome"):
        row("Monkey test at scale", v["monkey.outcome"], "—", "—", "—", "—")

    # A big paste into the welcome window's box, the game's beside the toolkit's line edit.
    names = {"digits": "10 MiB of digits", "letters": "10 MiB of letters", "marks": "\"3\" and 500,000 combining marks"}
    for payload, name in names.items():
        key = f"textbox.game.{payload}"
        before = f"textbox.lineedit.{payload}"
        if number(v, f"{key}.paste_ms") is None:
            continue
        def said(k):
            if number(v, f"{k}.paste_ms") is None:
                return "n/a"
            return (f"paste {fmt(number(v, f'{k}.paste_ms'), 1)} ms; keys (of {v.get(f'{k}.keys', '?')}) median "
                    f"{fmt(number(v, f'{k}.key_median_ms'), 2)} ms, worst {fmt(number(v, f'{k}.key_worst_ms'), 2)} ms; "
                    f"memory above rest: peak {fmt(number(v, f'{k}.peak_above_rest_mib'), 1)} MiB, lasting "
                    f"{fmt(number(v, f'{k}.lasting_above_rest_mib'), 1)} MiB")
        paste = number(v, f"{key}.paste_ms")
        worst = number(v, f"{key}.key_worst_ms")
        peak = number(v, f"{key}.peak_above_rest_mib")
        held = v.get(f"{key}.held") == v.get(f"{key}.expected")
        ok = None if None in (paste, worst, peak) else paste <= 1000 and worst <= 50 and peak <= 100 and held
        row(f"Paste of {name} into the welcome window's box, then keys ({v.get(f'{key}.platform', '?')})",
            said(key), f"the toolkit's line edit: {said(before)}", "—",
            "paste ≤ 1 s, every key ≤ 50 ms, ≤ 100 MB above rest, all of it held", verdict(ok))

    print("| Figure | Game | Floor | Game against floor | Goal | |")
    print("|---|---|---|---|---|---|")
    for line in rows:
        print(line)

    # Where the start goes, for each font set.
    columns = [("game", "Game"), ("split", "Game, Navigator::start() taken apart"), ("before", "Before")
               , ("floor_label", "Floor with a label"), ("floor", "Floor")]
    for fonts in v.get("fonts.sets", "system").split():
        present = [(key, title) for key, title in columns if any(k.startswith(f"phase.{fonts}.{key}.") for k in lists)]
        if not present:
            continue
        count = max(len(x) for k, x in lists.items() if k.startswith(f"phase.{fonts}."))
        print()
        print(f"Start, step by step from main(), {fonts} font set ({v.get(f'fonts.{fonts}.faces', '?')} faces; "
              f"bench/start/start_phases, median of {count} runs, ms):")
        print()
        print("| Step | " + " | ".join(title for _, title in present) + " |")
        print("|---|" + "---|" * len(present))
        order = ["QApplication", "registerFonts", "prepareAll", "window icon", "settings", "Navigator",
                 "start (welcome shown)", "welcome shown", "its controls built", "Eigenschaften built",
                 "window shown", "to first expose", "first paint", "total", "after: faces loaded"]
        for step in order:
            key = re.sub(r"[ ():]", "_", step)
            cells = []
            for column, _ in present:
                found = lists.get(f"phase.{fonts}.{column}.{key}")
                cells.append(fmt(statistics.median(float(x) for x in found), 2) if found else "—")
            if all(cell == "—" for cell in cells):
                continue
            name = "**main() to painted**" if step == "total" else step
            print(f"| {name} | " + " | ".join(cells) + " |")

if __name__ == "__main__":
    main()
