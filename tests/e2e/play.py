#!/usr/bin/env python3
"""Plays the real game binary as a new player would, on its own Xvfb with openbox managing the
windows, and checks what only a real X server and window manager show: where the windows land,
that they carry no decoration and stay out of the task bar, that the keyboard focus follows the
window shown, that a close request from the window manager ends the game, and that a whole
session writes no file.

    play.py GAME [OUTPUT_DIR]

Screenshots of every window and the game's own output go to OUTPUT_DIR (default: ./e2e-play).
Standard library only; the X tools are Xvfb, openbox, xdotool, xprop, xwininfo and xwd.
"""

import os
import re
import select
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import time
import zlib
from dataclasses import dataclass

SCREEN_WIDTH, SCREEN_HEIGHT = 1024, 768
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

# Sizes of the windows, and the controls the player uses, from each window's top-left corner.
WINDOWS = {
    'Wilkommen': (323, 283),
    'Spielfeld': (385, 532),
    'Eigenschaften': (407, 377),
    'Bierometer': (463, 360),
    'Regeln': (429, 658),
}
ENTRY = (232, 184, 25, 25)
WELCOME_OK = (104, 232, 129, 41)
# The error label's box, left of the die picture that reaches into it from x = 264.
FEHLER = (184, 216, 80, 17)
CMDWURF = (16, 16, 353, 81)
DICE = [(32, 120, 99, 96), (144, 120, 99, 96), (256, 120, 99, 96)]
AUSGEFUEHRT = (16, 368, 353, 65)
MESSEN = (16, 448, 353, 65)
STANDINGS_LABEL = (368, 517, 17, 15)  # ">>": the part inside the window
RULES_LABEL = (0, 0, 17, 17)  # " ?"
END_LABEL = (368, 0, 17, 17)  # " x": the part inside the window
TIMER_START = (56, 160, 169, 49)
TIMER_STOPP = (232, 160, 169, 49)
TIMER_OK = (160, 216, 129, 41)
STATISTICS_OK = (144, 304, 121, 41)
RULES_OK = (160, 608, 121, 41)

# An enabled picture button shows black lettering; a disabled one greys it.
ENABLED_DARK_PIXELS = 300


class Failure(Exception):
    pass


START = time.monotonic()


def elapsed():
    return time.monotonic() - START


def log(message):
    print(f'[{elapsed():6.1f}s] {message}', flush=True)


def wait_until(what, probe, timeout=10.0, interval=0.05):
    """Polls probe until it returns something true and returns that; fails after timeout."""
    end = min(time.monotonic() + timeout, START + RUN_BUDGET_S)
    while True:
        value = probe()
        if value:
            return value
        if time.monotonic() >= end:
            raise Failure(f'timed out waiting for {what}')
        time.sleep(interval)


# --- screenshots: X window dumps read by hand, PNGs written by hand --------------------------

class Shot:
    """One xwd dump of the whole screen (ZPixmap, 24 or 32 bits a pixel, true colour)."""

    def __init__(self, data):
        if len(data) < 100:
            raise Failure('xwd gave no picture')
        (header_size, version, pixmap_format, _depth, width, height, _xoffset, byte_order,
         _unit, _bit_order, _pad, bits_per_pixel, bytes_per_line, _visual_class, red_mask,
         green_mask, blue_mask, _bits_per_rgb, _colormap_entries, ncolors) = struct.unpack(
            '>20I', data[:80])
        if version != 7 or pixmap_format != 2 or bits_per_pixel not in (24, 32):
            raise Failure(f'unexpected xwd picture: version {version}, format {pixmap_format}, '
                          f'{bits_per_pixel} bits a pixel')
        if (red_mask, green_mask, blue_mask) != (0xff0000, 0xff00, 0xff):
            raise Failure('unexpected xwd colour masks')
        self.width, self.height, self.stride = width, height, bytes_per_line
        self.step = bits_per_pixel // 8
        start = header_size + ncolors * 12
        self.data = data[start:start + bytes_per_line * height]
        # Least significant byte first: blue, green, red (, unused).
        if byte_order == 0:
            self.offsets = (2, 1, 0)
        else:
            self.offsets = (self.step - 3, self.step - 2, self.step - 1)

    def row(self, x, y, w):
        """The pixels x .. x+w-1 of row y as three byte strings: red, green, blue."""
        begin = y * self.stride + x * self.step
        chunk = self.data[begin:begin + w * self.step]
        return tuple(chunk[o::self.step] for o in self.offsets)

    def count(self, rect, predicate):
        x, y, w, h = rect
        n = 0
        for yy in range(y, y + h):
            reds, greens, blues = self.row(x, yy, w)
            n += sum(1 for p in zip(reds, greens, blues) if predicate(p))
        return n

    def dark(self, rect):
        return self.count(rect, lambda p: p[0] < 80 and p[1] < 80 and p[2] < 80)

    def crop(self, rect):
        return b''.join(b''.join(self.row(rect[0], yy, rect[2])) for yy in range(rect[1], rect[1] + rect[3]))

    def save_png(self, path, rect):
        x, y, w, h = rect
        x0, y0 = max(x, 0), max(y, 0)
        w, h = min(x + w, self.width) - x0, min(y + h, self.height) - y0
        raw = bytearray()
        for yy in range(y0, y0 + h):
            reds, greens, blues = self.row(x0, yy, w)
            line = bytearray(w * 3)
            line[0::3], line[1::3], line[2::3] = reds, greens, blues
            raw += b'\0' + line

        def chunk(kind, body):
            return (struct.pack('>I', len(body)) + kind + body
                    + struct.pack('>I', zlib.crc32(kind + body) & 0xffffffff))
        png = (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', w, h, 8, 2, 0, 0, 0))
               + chunk(b'IDAT', zlib.compress(bytes(raw), 6)) + chunk(b'IEND', b''))
        with open(path, 'wb') as f:
            f.write(png)


# --- processes ---------------------------------------------------------------------------------

class Processes:
    """Everything this script starts, each in its own process group, so that cleaning up ends
    exactly these and their children, whatever happened."""

    def __init__(self):
        self.started = []

    def start(self, args, **kwargs):
        process = subprocess.Popen(args, start_new_session=True, **kwargs)
        self.started.append(process)
        return process

    def stop(self, process, grace=3.0):
        if process.poll() is None:
            try:
                os.killpg(process.pid, signal.SIGTERM)
            except ProcessLookupError:
                pass
            try:
                process.wait(grace)
            except subprocess.TimeoutExpired:
                pass
        try:
            os.killpg(process.pid, signal.SIGKILL)  # children left in the group
        except (ProcessLookupError, PermissionError):
            pass
        try:
            process.wait(grace)
        except subprocess.TimeoutExpired:
            pass

    def stop_all(self):
        for process in reversed(self.started):
            self.stop(process)
        self.started.clear()


@dataclass
class Window:
    id: int
    x: int
    y: int
    width: int
    height: int

    def at(self, rect):
        """A rectangle of the window on the screen."""
        return (self.x + rect[0], self.y + rect[1], rect[2], rect[3])

    @property
    def rect(self):
        return (self.x, self.y, self.width, self.height)


class Display:
    def __init__(self, processes, workdir, outdir):
        self.processes = processes
        self.workdir = workdir
        self.outdir = outdir
        self.name = None
        self.shots = 0

    def env(self):
        env = {k: v for k, v in os.environ.items() if not k.startswith(('QT_', 'LC_', 'WAYLAND'))}
        env.pop('LANGUAGE', None)
        env.pop('XDG_SESSION_TYPE', None)
        env['DISPLAY'] = self.name
        return env

    def tool(self, *args, check=True):
        try:
            result = subprocess.run(args, env=self.env(), capture_output=True, text=True, timeout=15)
        except subprocess.TimeoutExpired:
            raise Failure(f'{" ".join(args)} did not finish in 15 s') from None
        if check and result.returncode != 0:
            raise Failure(f'{" ".join(args)} failed ({result.returncode}): {result.stderr.strip()}')
        return result.stdout

    def start_server(self):
        read_end, write_end = os.pipe()
        self.server = self.processes.start(
            ['Xvfb', '-displayfd', str(write_end), '-screen', '0', f'{SCREEN_WIDTH}x{SCREEN_HEIGHT}x24',
             '-nolisten', 'tcp', '-noreset'],
            pass_fds=(write_end,), stdout=subprocess.DEVNULL,
            stderr=open(os.path.join(self.outdir, 'xvfb.log'), 'w'))
        os.close(write_end)
        number = b''
        end = time.monotonic() + 15
        while not number.endswith(b'\n'):
            ready, _, _ = select.select([read_end], [], [], max(0.0, end - time.monotonic()))
            if not ready:
                raise Failure('Xvfb did not report its display number')
            piece = os.read(read_end, 16)
            if not piece:
                raise Failure(f'Xvfb ended at start (code {self.server.poll()}), see xvfb.log')
            number += piece
        os.close(read_end)
        self.name = ':' + number.decode().strip()
        log(f'Xvfb runs on display {self.name}, {SCREEN_WIDTH} x {SCREEN_HEIGHT}')

    def start_window_manager(self):
        env = self.env()
        # openbox reads its stock configuration, not the person's running the tests.
        env['HOME'] = os.path.join(self.workdir, 'openbox-home')
        env['XDG_CONFIG_HOME'] = os.path.join(env['HOME'], 'config')
        os.makedirs(env['XDG_CONFIG_HOME'])
        self.wm = self.processes.start(['openbox', '--sm-disable'], env=env, stdout=subprocess.DEVNULL,
                                       stderr=open(os.path.join(self.outdir, 'openbox.log'), 'w'))

        def managing():
            if self.wm.poll() is not None:
                raise Failure(f'openbox ended at start (code {self.wm.returncode}), see openbox.log')
            check = self.tool('xprop', '-root', '_NET_SUPPORTING_WM_CHECK', check=False)
            found = re.search(r'window id # (0x[0-9a-f]+)', check)
            if not found:
                return None
            return 'Openbox' in self.tool('xprop', '-id', found.group(1), '_NET_WM_NAME', check=False)
        wait_until('openbox to manage the screen', managing, timeout=15)
        log('openbox manages the screen')

    def shot(self):
        try:
            result = subprocess.run(['xwd', '-root', '-silent'], env=self.env(), capture_output=True, timeout=20)
        except subprocess.TimeoutExpired:
            raise Failure('xwd did not finish in 20 s') from None
        if result.returncode != 0:
            raise Failure(f'xwd failed: {result.stderr.decode(errors="replace").strip()}')
        return Shot(result.stdout)

    def save(self, label, rect=None):
        self.shots += 1
        path = os.path.join(self.outdir, f'{self.shots:02d}-{label}.png')
        shot = self.shot()
        shot.save_png(path, rect or (0, 0, shot.width, shot.height))
        return shot

    def game_windows(self):
        found = self.tool('xdotool', 'search', '--onlyvisible', '--classname', '^kelvarn$', check=False)
        windows = []
        for line in found.split():
            info = self.tool('xwininfo', '-id', line, check=False)
            values = dict(re.findall(r'^\s*(Absolute upper-left X|Absolute upper-left Y|Width|Height|Map State):\s*(\S+)',
                                     info, re.M))
            if values.get('Map State') == 'IsViewable':
                windows.append(Window(int(line), int(values['Absolute upper-left X']),
                                      int(values['Absolute upper-left Y']), int(values['Width']),
                                      int(values['Height'])))
        return windows

    def focus(self):
        out = self.tool('xdotool', 'getwindowfocus', check=False).strip()
        return int(out) if out.isdigit() else None

    def click(self, window, rect):
        x, y, w, h = window.at(rect)
        # The X server handles the test extension's events in order: the button goes down where
        # the pointer went. (--sync hangs when the pointer is already there.)
        self.tool('xdotool', 'mousemove', str(x + w // 2), str(y + h // 2), 'click', '1')

    def type(self, text):
        self.tool('xdotool', 'type', '--delay', '40', text)

    def key(self, *keys):
        self.tool('xdotool', 'key', '--delay', '60', *keys)


# --- the game ----------------------------------------------------------------------------------

class Game:
    def __init__(self, display, binary, locale, label, trace_log=None):
        self.display = display
        self.label = label
        self.home = tempfile.mkdtemp(prefix='home-', dir=display.workdir)
        # Qt makes a runtime directory in /tmp when none is given; a fresh one keeps the toolkit
        # from writing and lets the trace speak about the game alone.
        self.runtime = tempfile.mkdtemp(prefix='runtime-', dir=display.workdir)
        os.chmod(self.runtime, 0o700)
        env = display.env()
        # Without a session bus libdbus would launch one (dbus-launch), which writes its address
        # into HOME and outlives the game; a bus address that leads nowhere stops it.
        env.update(LANG=locale, HOME=self.home, XDG_RUNTIME_DIR=self.runtime,
                   DBUS_SESSION_BUS_ADDRESS='unix:path=' + os.path.join(display.workdir, 'no-session-bus'))
        for name in ('XDG_CACHE_HOME', 'XDG_CONFIG_HOME', 'XDG_DATA_HOME'):
            env.pop(name, None)
        args = [binary]
        if trace_log:
            args = ['strace', '-f', '-qq', '--seccomp-bpf', '-o', trace_log, '-e',
                    'trace=open,openat,openat2,creat,truncate,rename,renameat,renameat2,link,linkat,'
                    'symlink,symlinkat,unlink,unlinkat,mkdir,mkdirat'] + args
        self.output = open(os.path.join(display.outdir, f'game-{label}.log'), 'w')
        self.process = display.processes.start(args, env=env, stdout=self.output, stderr=subprocess.STDOUT)
        log(f'{label}: game started with LANG={locale}' + (' under strace' if trace_log else ''))

    def alive(self):
        if self.process.poll() is not None:
            raise Failure(f'{self.label}: the game ended unexpectedly with code {self.process.returncode}'
                          f' (see game-{self.label}.log)')
        return True

    def wait_window(self, name):
        """Waits until exactly the named window is visible, at the centre of the screen, and
        checks how the window manager took it on."""
        width, height = WINDOWS[name]
        want_x = (SCREEN_WIDTH - width) // 2
        want_y = (SCREEN_HEIGHT - height) // 2
        seen = []

        def shown():
            self.alive()
            windows = self.display.game_windows()
            seen[:] = windows
            if len(windows) != 1:
                return None
            w = windows[0]
            if (w.width, w.height) != (width, height):
                return None
            # Centred to the pixel; an odd difference rounds either way.
            if abs(w.x - want_x) > 1 or abs(w.y - want_y) > 1:
                return None
            return w
        try:
            window = wait_until(f'{name} ({width} x {height}) alone and centred', shown, timeout=15)
        except Failure as failure:
            self.display.save(f'{self.label}-failed-{name}')
            raise Failure(f'{self.label}: {failure}; visible game windows: {seen}') from None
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

    def wait_exit(self, what):
        try:
            code = self.process.wait(min(15.0, max(1.0, START + RUN_BUDGET_S - time.monotonic())))
        except subprocess.TimeoutExpired:
            raise Failure(f'{self.label}: the game still runs 15 s after {what}') from None
        self.output.close()
        if code != 0:
            raise Failure(f'{self.label}: the game ended with code {code} after {what}')
        log(f'{self.label}: {what} ended the game with code 0')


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
    game = Game(display, binary, locale, label, trace_log)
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


def close_welcome(display, binary):
    game = Game(display, binary, 'de_DE.UTF-8', 'de-close')
    game.wait_window('Wilkommen')
    display.key('alt+F4')
    game.wait_exit('Alt+F4 on the welcome window')


WRITE_FLAGS = ('O_WRONLY', 'O_RDWR', 'O_CREAT', 'O_TRUNC', 'O_APPEND')
CHANGING_CALLS = ('creat', 'truncate', 'rename', 'renameat', 'renameat2', 'link', 'linkat', 'symlink',
                  'symlinkat', 'unlink', 'unlinkat', 'mkdir', 'mkdirat')


def check_trace(trace_log, game):
    """The game opens no file for writing and creates, renames or removes none."""
    with open(trace_log, errors='replace') as f:
        lines = f.read().splitlines()
    violations = []
    opens = 0
    for line in lines:
        call = re.match(r'^\d+\s+(\w+)\((.*)', line)
        if not call:
            continue  # "<... resumed>" halves carry no path
        name, rest = call.groups()
        path_match = re.search(r'"((?:[^"\\]|\\.)*)"', rest)
        path = path_match.group(1) if path_match else ''
        if path.startswith('/dev/'):
            continue
        if name in ('open', 'openat', 'openat2'):
            opens += 1
            if any(flag in rest for flag in WRITE_FLAGS):
                violations.append(line)
        elif name in CHANGING_CALLS:
            # Qt makes sure its runtime directory exists by creating it; it is there already.
            if name.startswith('mkdir') and line.endswith('EEXIST (File exists)'):
                continue
            violations.append(line)
    if opens == 0:
        raise Failure(f'the trace {trace_log} holds no open call: strace did not trace the game')
    leftovers = []
    for directory in (game.home, game.runtime):
        for root, dirs, files in os.walk(directory):
            leftovers += [os.path.join(root, name) for name in dirs + files]
    if violations or leftovers:
        raise Failure('the game wrote to the file system:\n  ' + '\n  '.join(violations + leftovers))
    log(f'strace: {opens} opens, none for writing, nothing created, renamed or removed; '
        f'HOME and XDG_RUNTIME_DIR stayed empty')


def main():
    if len(sys.argv) not in (2, 3):
        print(__doc__, file=sys.stderr)
        return 2
    binary = os.path.abspath(sys.argv[1])
    outdir = os.path.abspath(sys.argv[2] if len(sys.argv) == 3 else 'e2e-play')
    missing = sorted({f'{tool} (Debian package {package})' for tool, package in TOOLS.items()
                      if not shutil.which(tool)})
    if missing:
        print('e2e/play needs a real X server, window manager and X tools; missing: ' + ', '.join(missing)
              + '. `scripts/install-deps build test` installs them.', file=sys.stderr)
        return 1
    if not os.access(binary, os.X_OK):
        print(f'e2e/play: no game binary at {binary}', file=sys.stderr)
        return 1
    os.makedirs(outdir, exist_ok=True)
    for name in os.listdir(outdir):
        if name.endswith(('.png', '.log')):
            os.remove(os.path.join(outdir, name))

    # CTest ends a test that overruns with a signal: clean up then too.
    def interrupted(number, _frame):
        raise Failure(f'interrupted by signal {number}')
    signal.signal(signal.SIGTERM, interrupted)
    signal.signal(signal.SIGINT, interrupted)
    signal.signal(signal.SIGHUP, interrupted)

    processes = Processes()
    workdir = tempfile.mkdtemp(prefix='kelvarn-e2e-')
    try:
        display = Display(processes, workdir, outdir)
        display.start_server()
        display.start_window_manager()
        state = {'throws': 0, 'drinks': 0, 'throw_limit': THROWS_FOR_A_DRINK // 2}
        trace_log = os.path.join(outdir, 'strace-de.log')
        # German: "abc" is no number; "2,5" is two and a half, two players.
        game = session(display, binary, 'de_DE.UTF-8', 'de', 'abc', '2,5', state, trace_log=trace_log)
        check_trace(trace_log, game)
        # English: the comma groups digits, so "02,5" is 25 players and rejected; keyboard
        # throws and Ok; the window manager's close request ends the game.
        state['throw_limit'] = THROWS_FOR_A_DRINK
        session(display, binary, 'en_US.UTF-8', 'en', '2,5', '4', state, end_by_close=True, keyboard=True)
        close_welcome(display, binary)
        if state['drinks']:
            log(f'drink timer covered ({state["drinks"]} drink(s) timed in {state["throws"]} throws)')
        else:
            log(f'NOTE: no drink was due in {state["throws"]} throws; the drink timer was not played this run')
        log(f'passed; screenshots in {outdir}')
        return 0
    except Failure as failure:
        print(f'FAIL after {elapsed():.1f}s: {failure}', file=sys.stderr)
        print(f'screenshots and logs in {outdir}', file=sys.stderr)
        return 1
    finally:
        processes.stop_all()
        shutil.rmtree(workdir, ignore_errors=True)


if __name__ == '__main__':
    sys.exit(main())
