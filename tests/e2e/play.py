#!/usr/bin/env python3
"""Plays the real game binary as a new player would, on its own Xvfb with openbox managing the
windows, and checks what only a real X server and window manager show: where the windows land,
that they carry no decoration and stay out of the task bar, that the keyboard focus follows the
window shown, that a close request from the window manager ends the game, and that a whole
session writes no file and starts no process.

    play.py GAME [OUTPUT_DIR]

Screenshots of every window and the game's own output go to OUTPUT_DIR (default: ./e2e-play).
Standard library only; the X tools are Xvfb, openbox, xdotool, xprop, xwininfo and xwd.
"""

import os
import re
import sys

# The shared module is imported from the source tree, which the tests leave as they found it.
sys.dont_write_bytecode = True
import xsession  # noqa: E402
from xsession import Display, Failure, Game, log, wait_until  # noqa: E402
from places import (WINDOWS, ENTRY, WELCOME_OK, FEHLER, CMDWURF, DICE, AUSGEFUEHRT, MESSEN, STANDINGS_LABEL,
                    RULES_LABEL, END_LABEL, TIMER_START, TIMER_STOPP, TIMER_OK, STATISTICS_OK,
                    RULES_OK, ENABLED_DARK_PIXELS)  # noqa: E402

# The whole run stays well inside the CTest timeout even on a slow, loaded machine.
RUN_BUDGET_S = 130.0
# A throw lasts about two seconds; a drink is due on 37 of the 216 throws, so the sessions
# throw again (up to this many times in all) until one drink has been timed.
THROWS_FOR_A_DRINK = 14

TOOLS = {
    'Xvfb': 'xvfb',
    'openbox': 'openbox',
    'xdotool': 'xdotool',
    'xprop': 'x11-utils',
    'xwininfo': 'x11-utils',
    'xwd': 'x11-apps',
    'strace': 'strace',
}



class PlayedGame(Game):
    """The game as the sessions play it: every window checked as openbox takes it on."""

    def wait_window(self, name):
        """Waits until exactly the named window is visible, centred on the screen to the pixel,
        and checks how the window manager took it on."""
        window = self.wait_alone_centred(name, WINDOWS[name])
        self.check_window_manager(name, window)
        return window

    def check_window_manager(self, name, window):
        props = self.display.tool('xprop', '-id', str(window.id), '_NET_FRAME_EXTENTS', '_NET_WM_STATE',
                                  '_NET_WM_WINDOW_TYPE')
        frame = re.search(r'_NET_FRAME_EXTENTS\(CARDINAL\) = ([\d, ]+)', props)
        if not frame or [int(v) for v in frame.group(1).split(',')] != [0, 0, 0, 0]:
            raise Failure(f'{self.label}: {name} has window-manager decorations: {props!r}')
        state = re.search(r'_NET_WM_STATE\(ATOM\) = (.*)', props)
        states = state.group(1) if state else ''
        for wanted in ('_NET_WM_STATE_SKIP_TASKBAR', '_NET_WM_STATE_SKIP_PAGER'):
            if wanted not in states:
                raise Failure(f'{self.label}: {name} would be listed: _NET_WM_STATE is {states!r}')
        if '_NET_WM_WINDOW_TYPE_UTILITY' not in props:
            raise Failure(f'{self.label}: {name} is not a utility window: {props!r}')
        # openbox puts the client into a frame window: with no decoration the frame is the
        # client, to the pixel.
        tree = self.display.tool('xwininfo', '-id', str(window.id), '-tree')
        parent = re.search(r'Parent window id: (0x[0-9a-f]+)', tree).group(1)
        info = self.display.tool('xwininfo', '-id', parent)
        geometry = [int(v) for v in re.findall(
            r'(?:Absolute upper-left X|Absolute upper-left Y|Width|Height):\s*(-?\d+)', info)]
        if geometry != [window.x, window.y, window.width, window.height]:
            raise Failure(f'{self.label}: the frame around {name} is {geometry}, the window '
                          f'{window.rect}: the window manager drew something around it')
        wait_until(f'{name} to have the keyboard focus',
                   lambda: self.alive() and self.display.focus() == window.id, timeout=10)

    def wait_pixels(self, what, window, predicate, timeout=10.0):
        """Takes screenshots until predicate(shot, window) holds."""
        def check():
            self.alive()
            shot = self.display.shot()
            return shot if predicate(shot, window) else None
        try:
            return wait_until(f'{self.label}: {what}', check, timeout=timeout, interval=0.1)
        except Failure:
            self.display.save(f'{self.label}-failed', window.rect)
            raise

def enabled(rect):
    return lambda shot, w: shot.dark(w.at(rect)) >= ENABLED_DARK_PIXELS


def disabled(rect):
    return lambda shot, w: shot.dark(w.at(rect)) == 0


def all_of(*predicates):
    return lambda shot, w: all(p(shot, w) for p in predicates)


def enter_player_count(game, probe_text, valid_text):
    """The welcome window: typing goes into the entry without a click, a rejected entry shows
    the error label, an accepted one opens the board."""
    display = game.display
    welcome = game.wait_window('Wilkommen')
    shot = game.wait_pixels('the welcome window drawn with its Ok button', welcome, enabled(WELCOME_OK))
    display.save(f'{game.label}-wilkommen')
    if shot.dark(welcome.at(FEHLER)) != 0:
        raise Failure(f'{game.label}: "Eingabe ungültig" is shown before any entry')
    entry_before = shot.crop(welcome.at(ENTRY))

    display.type(probe_text)
    game.wait_pixels(f'"{probe_text}" typed without a click to appear in the entry', welcome,
                     lambda s, w: s.crop(w.at(ENTRY)) != entry_before)
    display.click(welcome, WELCOME_OK)
    game.wait_pixels('"Eingabe ungültig" after a rejected entry', welcome,
                     lambda s, w: s.dark(w.at(FEHLER)) > 40)
    display.save(f'{game.label}-wilkommen-fehler', welcome.rect)
    log(f'{game.label}: "0{probe_text}" rejected, "Eingabe ungültig" shown')

    display.click(welcome, ENTRY)
    display.key('ctrl+a')
    display.type(valid_text)
    display.click(welcome, WELCOME_OK)
    board = game.wait_window('Spielfeld')
    game.wait_pixels('the new board: blank dice, only cmdWURF enabled', board, all_of(
        enabled(CMDWURF), disabled(AUSGEFUEHRT), disabled(MESSEN),
        *[(lambda rect: lambda s, w: s.dark(w.at(rect)) == 0)(d) for d in DICE]))
    display.save(f'{game.label}-spielfeld')
    log(f'{game.label}: "{valid_text}" accepted, board shown centred with the focus')
    return board


def play_turn(game, board, by_keyboard):
    """One turn: three dice, the drink timed when one is due, the turn completed. Returns
    whether a drink was timed."""
    display = game.display
    if by_keyboard:
        # The board got the focus on cmdWURF when it was shown: the space bar throws.
        display.key('space', 'space', 'space')
    else:
        for _ in range(3):
            display.click(board, CMDWURF)
    shot = game.wait_pixels('the throw to end (Ausgeführt or Messen enabled)', board,
                            lambda s, w: enabled(AUSGEFUEHRT)(s, w) or enabled(MESSEN)(s, w), timeout=20)
    for n, die in enumerate(DICE, 1):
        if shot.dark(board.at(die)) < 20:
            display.save(f'{game.label}-failed-dice', board.rect)
            raise Failure(f'{game.label}: die {n} shows no pips after the throw')
    drink_due = enabled(MESSEN)(shot, board)
    if drink_due and not disabled(AUSGEFUEHRT)(shot, board):
        raise Failure(f'{game.label}: Ausgeführt and Messen are enabled together')
    display.save(f'{game.label}-spielfeld-wurf', board.rect)
    log(f'{game.label}: thrown ' + ('by keyboard' if by_keyboard else 'by three clicks')
        + ('; a drink is due' if drink_due else '; no drink due'))

    if drink_due:
        display.click(board, MESSEN)
        timer = game.wait_window('Bierometer')
        game.wait_pixels('the drink timer ready: only Start enabled', timer, all_of(
            enabled(TIMER_START), disabled(TIMER_STOPP), disabled(TIMER_OK)))
        display.save(f'{game.label}-bierometer', timer.rect)
        display.click(timer, TIMER_START)
        game.wait_pixels('the drink timer running: Stopp enabled', timer, all_of(
            disabled(TIMER_START), enabled(TIMER_STOPP)))
        display.click(timer, TIMER_STOPP)
        game.wait_pixels('the drink timer stopped: Ok enabled', timer, all_of(
            disabled(TIMER_STOPP), enabled(TIMER_OK)))
        display.save(f'{game.label}-bierometer-gestoppt', timer.rect)
        display.click(timer, TIMER_OK)
        board = game.wait_window('Spielfeld')
        game.wait_pixels('the board back with Ausgeführt enabled', board, all_of(
            enabled(AUSGEFUEHRT), disabled(MESSEN)))
        log(f'{game.label}: drink timed, board back with Ausgeführt enabled')

    display.click(board, AUSGEFUEHRT)
    game.wait_pixels('the turn completed: blank dice, only cmdWURF enabled', board, all_of(
        enabled(CMDWURF), disabled(AUSGEFUEHRT), disabled(MESSEN),
        *[(lambda rect: lambda s, w: s.dark(w.at(rect)) == 0)(d) for d in DICE]))
    return board, drink_due


def round_trips(game, board, keyboard_ok):
    display = game.display
    display.click(board, STANDINGS_LABEL)
    statistics = game.wait_window('Eigenschaften')
    game.wait_pixels('the statistics window drawn', statistics, enabled(STATISTICS_OK))
    display.save(f'{game.label}-eigenschaften', statistics.rect)
    if keyboard_ok:
        display.key('space')  # Ok has the focus
    else:
        display.click(statistics, STATISTICS_OK)
    board = game.wait_window('Spielfeld')
    log(f'{game.label}: ">>" to the statistics and Ok ' + ('by keyboard ' if keyboard_ok else '') + 'back')

    display.click(board, RULES_LABEL)
    rules = game.wait_window('Regeln')
    game.wait_pixels('the rules window drawn', rules, enabled(RULES_OK))
    display.save(f'{game.label}-regeln', rules.rect)
    display.click(rules, RULES_OK)
    board = game.wait_window('Spielfeld')
    game.wait_pixels('the board as it was left', board, all_of(
        enabled(CMDWURF), disabled(AUSGEFUEHRT), disabled(MESSEN)))
    log(f'{game.label}: " ?" to the rules and Command1 back')
    return board


def session(display, binary, locale, label, probe_text, valid_text, state, trace_log=None,
            end_by_close=False, keyboard=False):
    game = PlayedGame(display, binary, locale, label, (trace_log, TRACED) if trace_log else None)
    board = enter_player_count(game, probe_text, valid_text)
    turns = 0
    while True:
        board, timed = play_turn(game, board, by_keyboard=keyboard and turns == 0)
        turns += 1
        state['throws'] += 1
        state['drinks'] += timed
        if state['drinks'] or state['throws'] >= state['throw_limit']:
            break
    board = round_trips(game, board, keyboard_ok=keyboard)
    if end_by_close:
        # openbox's stock key for closing the active window: a close request from outside.
        display.key('alt+F4')
        game.wait_exit('Alt+F4 (the window manager\'s close request)')
    else:
        display.click(board, END_LABEL)
        game.wait_exit('" x"')
    return game


def close_welcome(display, binary, trace_log):
    # A session that names no runtime folder, on a machine with no login manager's folder and a
    # home folder others may enter: the toolkit would make one under TMPDIR.
    game = PlayedGame(display, binary, 'de_DE.UTF-8', 'de-close', (trace_log, TRACED), runtime_dir=False)
    game.wait_window('Wilkommen')
    display.key('alt+F4')
    game.wait_exit('Alt+F4 on the welcome window')
    return game


WRITE_FLAGS = ('O_WRONLY', 'O_RDWR', 'O_CREAT', 'O_TRUNC', 'O_APPEND')
CHANGING_CALLS = ('creat', 'truncate', 'rename', 'renameat', 'renameat2', 'link', 'linkat', 'symlink',
                  'symlinkat', 'unlink', 'unlinkat', 'mkdir', 'mkdirat')
# A new process starts with fork, vfork, or clone without CLONE_THREAD (what posix_spawn and
# system use); a program runs with execve. Threads are clones with CLONE_THREAD.
SPAWNING_CALLS = ('fork', 'vfork', 'clone', 'clone3', 'execve', 'execveat')
# Looking at a file's attributes: counted for the time zone file only.
STAT_CALLS = ('stat', 'lstat', 'newfstatat', 'statx')
TRACED = 'trace=' + ','.join(('open', 'openat', 'openat2') + CHANGING_CALLS + SPAWNING_CALLS + STAT_CALLS)
# The time zone is read once per run, not per die tick: a few looks at the file at start (the
# toolkit's own included), however many throws a session makes (a throw is about 45 ticks).
TIME_ZONE_READS_MAX = 8


def check_trace(trace_log, game, binary):
    """The game opens no file for writing, creates, renames or removes none, and starts no
    process: the one program run is the game itself, and every clone is a thread."""
    with open(trace_log, errors='replace') as f:
        lines = f.read().splitlines()
    violations = []
    opens = clones = zone_reads = 0
    programs = []
    for line in lines:
        call = re.match(r'^\d+\s+(\w+)\((.*)', line)
        if not call:
            continue  # "<... resumed>" halves carry no path
        name, rest = call.groups()
        path_match = re.search(r'"((?:[^"\\]|\\.)*)"', rest)
        path = path_match.group(1) if path_match else ''
        if name in ('execve', 'execveat'):
            programs.append(line)
            continue
        if name in ('fork', 'vfork'):
            violations.append(line)
            continue
        if name in ('clone', 'clone3'):
            clones += 1
            if 'CLONE_THREAD' not in rest:
                violations.append(line)
            continue
        if name in STAT_CALLS:
            zone_reads += path == '/etc/localtime' or path.startswith('/usr/share/zoneinfo')
            continue
        if path.startswith('/dev/'):
            continue
        if name in ('open', 'openat', 'openat2'):
            opens += 1
            if any(flag in rest for flag in WRITE_FLAGS):
                violations.append(line)
        elif name in CHANGING_CALLS:
            # Qt makes sure its runtime directory exists by creating it; it is there already.
            # (Where the session names none, it would make one under TMPDIR: that is caught here
            # and by the folders left over below.) The error is told by its name: strace writes
            # its description in the game's language.
            if name.startswith('mkdir') and re.search(r'= -1 EEXIST\b', line):
                continue
            violations.append(line)
    if opens == 0:
        raise Failure(f'the trace {trace_log} holds no open call: strace did not trace the game')
    # strace itself starts the game: that one execve is the game's own, and it is the only one.
    if not programs or f'"{binary}"' not in programs[0]:
        raise Failure(f'the trace {trace_log} does not begin with the game\'s own execve: {programs[:1]}')
    violations += programs[1:]
    leftovers = []
    for directory in filter(None, (game.home, game.runtime, game.tmp)):
        for root, dirs, files in os.walk(directory):
            leftovers += [os.path.join(root, name) for name in dirs + files]
    if violations or leftovers:
        raise Failure('the game wrote to the file system or started a process:\n  '
                      + '\n  '.join(violations + leftovers))
    if zone_reads > TIME_ZONE_READS_MAX:
        raise Failure(f'the game looked at the time zone file {zone_reads} times (at most '
                      f'{TIME_ZONE_READS_MAX}): it reads the local time afresh, as on every die tick')
    if not game.runtime:
        with open(game.output_path, errors='replace') as f:
            said = [line for line in f.read().splitlines() if 'QStandardPaths' in line]
        if said:
            raise Failure('the toolkit spoke of its runtime folder:\n  ' + '\n  '.join(said))
    folders = 'HOME and XDG_RUNTIME_DIR' if game.runtime else 'HOME (0755) and TMPDIR, with no XDG_RUNTIME_DIR,'
    log(f'strace: {opens} opens, none for writing, nothing created, renamed or removed; '
        f'{clones} clones, all threads, no other program run; {folders} stayed empty; '
        f'{zone_reads} looks at the time zone file')


def main():
    if len(sys.argv) not in (2, 3):
        print(__doc__, file=sys.stderr)
        return 2
    binary = os.path.abspath(sys.argv[1])
    outdir = os.path.abspath(sys.argv[2] if len(sys.argv) == 3 else 'e2e-play')
    missing = xsession.missing_tools(TOOLS)
    if missing:
        print('e2e/play needs a real X server, window manager and X tools; missing: ' + ', '.join(missing)
              + '. `scripts/install-deps build test` installs them.', file=sys.stderr)
        return 1
    if not os.access(binary, os.X_OK):
        print(f'e2e/play: no game binary at {binary}', file=sys.stderr)
        return 1
    xsession.BUDGET['seconds'] = RUN_BUDGET_S
    xsession.clean_output(outdir)
    xsession.on_signals_fail()

    def play(processes, workdir):
        display = Display(processes, workdir, outdir)
        display.start_server()
        display.start_window_manager('openbox')
        state = {'throws': 0, 'drinks': 0, 'throw_limit': THROWS_FOR_A_DRINK // 2}
        trace_log = os.path.join(outdir, 'strace-de.log')
        # German: "abc" is no number; "2,5" is two and a half, two players.
        game = session(display, binary, 'de_DE.UTF-8', 'de', 'abc', '2,5', state, trace_log=trace_log)
        check_trace(trace_log, game, binary)
        # English: the comma groups digits, so "02,5" is 25 players and rejected; keyboard
        # throws and Ok; the window manager's close request ends the game.
        state['throw_limit'] = THROWS_FOR_A_DRINK
        session(display, binary, 'en_US.UTF-8', 'en', '2,5', '4', state, end_by_close=True, keyboard=True)
        close_trace_log = os.path.join(outdir, 'strace-de-close.log')
        check_trace(close_trace_log, close_welcome(display, binary, close_trace_log), binary)
        if state['drinks']:
            log(f'drink timer covered ({state["drinks"]} drink(s) timed in {state["throws"]} throws)')
        else:
            log(f'NOTE: no drink was due in {state["throws"]} throws; the drink timer was not played this run')
        log(f'passed; screenshots in {outdir}')
        return 0

    return xsession.run_session(outdir, 'kelvarn-e2e-', play)


if __name__ == '__main__':
    sys.exit(main())
