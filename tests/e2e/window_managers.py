#!/usr/bin/env python3
"""The game's windows in a window manager's hands: whatever a player or a program asks of the
window manager (minimise, maximise, fullscreen, a resize, a move, an Alt+drag), the game's one
visible window ends up where it belongs, in its normal state, at its own size, centred on the
screen; each window appears at the centre at once rather than being moved there after it was
mapped; the hints allow the window manager nothing but closing; and the window manager's close
key still ends the game.

    window_managers.py GAME OUTPUT_DIR MANAGER [--explore]

MANAGER is one of the window managers this script knows (openbox, fluxbox, icewm, mutter,
xfwm4, kwin_x11, metacity, marco, i3, jwm), "none" for a bare X server (a window manager that
crashed leaves the windows so), "mutter-wayland" for mutter as a headless Wayland compositor
with its Xwayland, "kwin-wayland" for KWin's Wayland session the same way, or one of them
followed by "-two-monitors" (openbox-two-monitors): a screen
twice as wide split by xrandr into two monitors, on which every window must appear on the
first monitor, whatever moves one of them onto the other. With --explore nothing fails: the script reports what the window
manager and the game did with each request, for trying window managers by hand.
Standard library only; the X tools are Xvfb, xdotool, xprop, xwininfo, xwd, xev and wmctrl.
"""

import os
import re
import subprocess
import sys
import time

# The shared module is imported from the source tree, which the tests leave as they found it.
sys.dont_write_bytecode = True
import xsession  # noqa: E402
from xsession import Display, Failure, Game, log, wait_until  # noqa: E402
from places import WINDOWS, ENTRY, WELCOME_OK, CMDWURF, STANDINGS_LABEL, STATISTICS_OK, ENABLED_DARK_PIXELS  # noqa: E402

TOOLS = {
    'xdotool': 'xdotool',
    'xprop': 'x11-utils',
    'xwininfo': 'x11-utils',
    'xev': 'x11-utils',
    'xwd': 'x11-apps',
    'wmctrl': 'wmctrl',
}

WELCOME = ('Wilkommen', WINDOWS['Wilkommen'])
BOARD = ('Spielfeld', WINDOWS['Spielfeld'])
STATISTICS = ('Eigenschaften', WINDOWS['Eigenschaften'])
WELCOME_ENTRY = ENTRY
# Where an Alt+drag takes hold of each window: a bare stretch of grey, no control under it.
GRIP = {'Wilkommen': (270, 150), 'Spielfeld': (200, 350)}
# The enabled button the player uses next on each window: its lettering is black.
CONTROL = {'Wilkommen': WELCOME_OK, 'Spielfeld': CMDWURF}

# The motif hints the game asks for: functions and decorations given (0x3); of the functions
# only close (0x20); no decorations.
MOTIF_HINTS = [0x3, 0x20, 0x0, 0x0, 0x0]

# Once the game has put a window back, nothing more happens to it for this long.
QUIET_S = 0.8


# --- the root's structure events: where each top-level window was when it was mapped ----------

class Events:
    """xev on the root window: the creation, mapping, moves and resizes of every top-level
    window (a window manager's frames, or the game's own windows where nothing reparents
    them), in the order the X server sent them."""

    BLOCK = re.compile(r'^(\w+) event, serial \d+, synthetic (?:YES|NO), window 0x[0-9a-f]+,\n(.*?)(?=^\w+ event,|\Z)',
                       re.M | re.S)

    def __init__(self, display):
        self.display = display
        self.path = os.path.join(display.outdir, 'root-events.log')
        self.process = display.processes.start(['stdbuf', '-oL', 'xev', '-root', '-event', 'substructure', '-event', 'property'],
                                               env=display.env(), stdout=open(self.path, 'w'),
                                               stderr=subprocess.STDOUT)
        self.parsed = []
        self.offset = 0

        # xev writes each event as it comes (line-buffered through stdbuf); it listens once a change
        # of a root property of our own shows in its log.
        def listening():
            if self.process.poll() is not None:
                raise Failure(f'xev ended at start, see {self.path}')
            display.tool('xprop', '-root', '-f', '_KELVARN_E2E', '8s', '-set', '_KELVARN_E2E', 'listening')
            with open(self.path, errors='replace') as f:
                return '_KELVARN_E2E' in f.read()
        wait_until('xev to listen on the root window', listening, timeout=10, interval=0.1)

    def read(self):
        with open(self.path, errors='replace') as f:
            f.seek(self.offset)
            text = f.read()
        # Only whole events: xev ends every line of an event but its last with a comma.
        lines = text.splitlines(keepends=True)
        while lines and (not lines[-1].endswith('\n') or lines[-1].rstrip().endswith(',')):
            lines.pop()
        chunk = ''.join(lines)
        self.offset += len(chunk.encode())
        now = time.monotonic()
        for kind, body in self.BLOCK.findall(chunk):
            subject = re.findall(r'window (0x[0-9a-f]+)', body)
            event = {'kind': kind, 'window': int(subject[0], 16) if subject else None, 'time': now}
            geometry = re.search(r'\((-?\d+),(-?\d+)\), width (\d+), height (\d+)', body)
            if geometry:
                event['rect'] = tuple(int(v) for v in geometry.groups())
            self.parsed.append(event)
        return self.parsed

    def mark(self):
        return len(self.read())

    def since(self, mark, window):
        return [e for e in self.read()[mark:] if e['window'] == window]

    def placement(self, window):
        """Where the window first showed a picture after it was last mapped, and every place it
        has had since. A window manager's frame mapped at one pixel's size (KWin's, before it
        takes the client in) shows nothing there: its first real size counts."""
        events = [e for e in self.read() if e['window'] == window]
        maps = [i for i, e in enumerate(events) if e['kind'] == 'MapNotify']
        if not maps:
            return None, []
        shown = lambda r: r[2] > 1 or r[3] > 1
        before = [e['rect'] for e in events[:maps[-1]] if 'rect' in e]
        after = [e['rect'] for e in events[maps[-1]:] if 'rect' in e and shown(e['rect'])]
        if before and shown(before[-1]):
            return before[-1], after
        return (after[0] if after else None), after[1:]

    def quiet_for(self, window, seconds):
        events = [e for e in self.read() if e['window'] == window]
        return not events or time.monotonic() - events[-1]['time'] >= seconds


# --- what the window carries, and what state it is in -------------------------------------------

def properties(display, window):
    return display.tool('xprop', '-id', str(window.id), '_MOTIF_WM_HINTS', 'WM_NORMAL_HINTS',
                        '_NET_WM_STATE', 'WM_STATE', '_NET_FRAME_EXTENTS', check=False)


def motif_hints(props):
    found = re.search(r'_MOTIF_WM_HINTS\(_MOTIF_WM_HINTS\) = ([0-9a-fx, ]+)', props)
    return [int(v, 16) for v in found.group(1).split(',')] if found else None


def normal_hints(props):
    hints = {}
    for key, pattern in (('position', r'(?:program|user) specified location: (-?\d+), (-?\d+)'),
                         ('minimum', r'program specified minimum size: (\d+) by (\d+)'),
                         ('maximum', r'program specified maximum size: (\d+) by (\d+)')):
        found = re.search(pattern, props)
        if found:
            hints[key] = tuple(int(v) for v in found.groups())
    return hints


def displaced_states(props):
    """The states a window manager gives a window it has taken out of its normal place, and
    any decoration it put around it."""
    state = re.search(r'_NET_WM_STATE\(ATOM\) = (.*)', props)
    states = [s.strip() for s in state.group(1).split(',')] if state else []
    wrong = [s for s in states if s in ('_NET_WM_STATE_HIDDEN', '_NET_WM_STATE_MAXIMIZED_VERT',
                                        '_NET_WM_STATE_MAXIMIZED_HORZ', '_NET_WM_STATE_FULLSCREEN')]
    wm_state = re.search(r'window state: (\w+)', props)
    if wm_state and wm_state.group(1) != 'Normal':
        wrong.append(f'WM_STATE {wm_state.group(1)}')
    # Where the window manager says what it draws around the window, it draws nothing.
    frame = re.search(r'_NET_FRAME_EXTENTS\(CARDINAL\) = ([\d, ]+)', props)
    if frame and any(int(v) for v in frame.group(1).split(',')):
        wrong.append(f'decorated: _NET_FRAME_EXTENTS {frame.group(1)}')
    return wrong


# Asks the X server for the keyboard and gives it back at once: what it answers says whether
# another client holds it. Pressing a key to see it arrive would not do: the first key xdotool
# sends is itself what unsettles a window manager (see Display.start_window_manager).
KEYBOARD_PROBE = r"""
import ctypes, sys
x = ctypes.cdll.LoadLibrary('libX11.so.6')
x.XOpenDisplay.restype = ctypes.c_void_p
x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
x.XDefaultRootWindow.restype = ctypes.c_ulong
x.XGrabKeyboard.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_int, ctypes.c_ulong]
x.XUngrabKeyboard.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
x.XCloseDisplay.argtypes = [ctypes.c_void_p]
display = x.XOpenDisplay(None)
if not display:
    sys.exit(2)
answer = x.XGrabKeyboard(display, x.XDefaultRootWindow(display), 0, 1, 1, 0)
if answer == 0:
    x.XUngrabKeyboard(display, 0)
x.XCloseDisplay(display)
print(answer)
"""
# XGrabKeyboard's answers.
KEYBOARD_FREE, KEYBOARD_HELD = 0, (1, 4)


def keyboard_free(display, after):
    """Waits until no other client holds the keyboard, as a window manager does for an instant
    while it works one of its keys; one that still holds it after a request leaves the whole
    display deaf to keys, the game's focused window with it."""
    last = {}

    def free():
        result = subprocess.run([sys.executable, '-c', KEYBOARD_PROBE], env=display.env(), capture_output=True,
                                text=True, timeout=15)
        if result.returncode != 0 or not result.stdout.strip().isdigit():
            raise Failure(f'the keyboard probe failed ({result.returncode}): {result.stderr.strip()}')
        last['answer'] = int(result.stdout)
        if last['answer'] not in (KEYBOARD_FREE, *KEYBOARD_HELD):
            raise Failure(f'the keyboard probe got the answer {last["answer"]} from XGrabKeyboard')
        return last['answer'] == KEYBOARD_FREE
    try:
        wait_until(f'the keyboard to be free after {after}', free, timeout=10, interval=0.2)
    except Failure:
        raise Failure(f'{display.wm_name}: after {after} another client (the window manager) still holds the '
                      f'keyboard (XGrabKeyboard answers {last.get("answer")}): no key reaches the game') from None


class Suite:
    def __init__(self, display, game, events, explore):
        self.display = display
        self.game = game
        self.events = events
        self.explore = explore
        self.report = []
        self.acted = []

    def check(self, condition, message):
        if condition:
            return
        if self.explore:
            log(f'  EXPLORE: {message}')
            self.report.append(message)
        else:
            raise Failure(f'{self.display.wm_name}: {message}')

    def settled(self, name, size, frame):
        """Exactly one game window, this one, centred at its size, normal, and left alone for a
        moment; returns the window."""
        want = self.game.centred(size)
        last = {}

        def probe():
            self.game.alive()
            windows = self.display.game_windows()
            last['windows'] = windows
            if len(windows) != 1:
                return None
            window = windows[0]
            if (window.width, window.height) != size or (window.x, window.y) != want:
                return None
            props = properties(self.display, window)
            last['states'] = displaced_states(props)
            if last['states']:
                return None
            if frame and not self.events.quiet_for(frame, QUIET_S):
                return None
            # Drawn as it was made: the control the player uses next shows its black lettering.
            picture = self.display.window_shot(window)
            last['dark pixels on the control'] = picture.dark(CONTROL[name])
            if last['dark pixels on the control'] < ENABLED_DARK_PIXELS:
                return None
            return window
        try:
            return wait_until(f'{name} alone, normal, {size[0]} x {size[1]} at {want}', probe,
                              timeout=4 if self.explore else 12)
        except Failure as failure:
            self.display.save(f'{self.display.wm_name}-failed-{name}')
            if not self.explore:
                raise Failure(f'{self.display.wm_name}: {failure}; seen {last}') from None
            self.check(False, f'{failure}; seen {last}')
            self.put_back_by_hand(size)
            return None

    def put_back_by_hand(self, size):
        """Exploring only: undo what the window manager did, so that the next request starts
        from a window in its place."""
        d = self.display
        for found in d.tool('xdotool', 'search', '--classname', '^kelvarn$', check=False).split():
            props = properties(d, xsession.Window(int(found), 0, 0, 0, 0))
            if 'window state: Iconic' in props or '_NET_WM_STATE_HIDDEN' in props:
                d.tool('xdotool', 'windowmap', found, check=False)
                d.tool('wmctrl', '-i', '-a', found, check=False)
            d.tool('wmctrl', '-i', '-r', found, '-b', 'remove,maximized_vert,maximized_horz', check=False)
            d.tool('wmctrl', '-i', '-r', found, '-b', 'remove,fullscreen', check=False)
        time.sleep(0.5)
        for w in d.game_windows():
            d.tool('xdotool', 'windowsize', str(w.id), str(size[0]), str(size[1]), check=False)
            x, y = self.game.centred(size)
            d.tool('xdotool', 'windowmove', str(w.id), str(x), str(y), check=False)
        time.sleep(0.5)

    def check_window(self, name, size):
        """The window as it appears: at the centre at once, with hints that allow only closing
        and ask for the centre and the window's own size, drawn."""
        window = self.game.wait_alone_centred(name, size, tolerance=1 if self.explore else 0)
        want = (*self.game.centred(size), *size)
        frame = self.display.top_level(window.id)
        wait_until(f'{name} mapped, in the root window\'s events',
                   lambda: self.events.placement(frame)[0] is not None, timeout=10)
        mapped_at, since = self.events.placement(frame)
        # A frame may be a pixel or two larger on a side where a window manager draws nothing;
        # where it is, what counts is the top-left corner of the window inside it.
        info = self.display.tool('xwininfo', '-id', str(frame))
        frame_at = [int(v) for v in re.findall(r'Absolute upper-left [XY]:\s*(-?\d+)', info)]
        offset = (window.x - frame_at[0], window.y - frame_at[1])
        inner = lambda r: (r[0] + offset[0], r[1] + offset[1])
        self.check(mapped_at is not None and inner(mapped_at) == want[:2] and all(inner(r) == want[:2] for r in since),
                   f'{name} was not mapped at the centre {want[:2]} at once: mapped at {mapped_at}, '
                   f'then {since} (top-level window {frame:#x})')
        props = properties(self.display, window)
        self.check(motif_hints(props) == MOTIF_HINTS,
                   f'{name}: _MOTIF_WM_HINTS is {motif_hints(props)}, wanted {MOTIF_HINTS}')
        hints = normal_hints(props)
        asked = hints.get('position')
        if self.display.wm_name == 'i3':
            # i3 frames a new window with its decoration first and takes it off only then, keeping
            # the window where it was: the game asks for the centre less that decoration (a
            # border's width left, a title's height above), and so was mapped at the centre.
            fits = asked is not None and 0 < want[0] - asked[0] <= 8 and 0 < want[1] - asked[1] <= 40
        else:
            fits = asked == want[:2]
        self.check(fits and hints.get('minimum') == size and hints.get('maximum') == size,
                   f'{name}: WM_NORMAL_HINTS ask for {hints}, wanted position {want[:2]}, min = max = {size}')
        shot = self.display.save_window(f'{self.display.wm_name}-{name}', window)
        self.check(shot.width == size[0] and shot.height == size[1],
                   f'{name}: its picture is {shot.width} x {shot.height}')
        log(f'{name}: mapped at the centre once; hints {motif_hints(props)}, {hints}')
        return window, frame

    def requests(self, window):
        """Everything a player or a program may ask of the window manager, as (label, how)."""
        manager = getattr(self.display, 'manager', None)
        keys = manager.keys if manager else {}
        d = self.display
        wid = str(window.id)
        grip = GRIP[self.name]
        modifier = manager.move_modifier if manager else 'alt'

        def drag():
            x, y = window.x + grip[0], window.y + grip[1]
            d.tool('xdotool', 'mousemove', str(x), str(y), 'keydown', modifier, 'mousedown', '1')
            for step in range(1, 9):
                d.tool('xdotool', 'mousemove', str(x + 15 * step), str(y + 12 * step))
            d.tool('xdotool', 'mouseup', '1', 'keyup', modifier)

        def slow_drag():
            """A drag as a hand makes it, with pauses: longer than a burst of put-backs, and held
            still a while before the button goes up."""
            x, y = window.x + grip[0], window.y + grip[1]
            d.tool('xdotool', 'mousemove', str(x), str(y), 'keydown', modifier, 'mousedown', '1')
            for step, pause in ((1, 0.2), (2, 0.2), (3, 0.3), (4, 0.05), (5, 0.05), (6, 1.0)):
                time.sleep(pause)
                d.tool('xdotool', 'mousemove', str(x + 50 * step), str(y + 30 * step))
            time.sleep(0.3)
            d.tool('xdotool', 'mouseup', '1', 'keyup', modifier)

        found = [
            ('a program\'s minimise request', lambda: d.tool('xdotool', 'windowminimize', wid)),
            ('maximise request', lambda: d.tool('wmctrl', '-i', '-r', wid, '-b', 'add,maximized_vert,maximized_horz')),
            ('fullscreen request', lambda: d.tool('wmctrl', '-i', '-r', wid, '-b', 'add,fullscreen')),
            ('resize to 700 x 700', lambda: d.tool('xdotool', 'windowsize', wid, '700', '700')),
            ('move to 10, 10', lambda: d.tool('xdotool', 'windowmove', wid, '10', '10')),
        ]
        # Keys and buttons faked through Xwayland reach X clients only, never the compositor's
        # own bindings: there a player's drag and keys cannot be played.
        if not d.wayland_socket:
            found.append((f'{modifier}+drag', drag))
            found.append((f'{modifier}+drag with pauses', slow_drag))
            for action in ('minimise', 'maximise', 'fullscreen', 'tile'):
                if action in keys:
                    found.append((f'{action} key {keys[action]}', lambda k=keys[action]: d.key(k)))
        if d.wm is None:
            # A window manager that iconified the window and then crashed leaves it unmapped.
            found.append(('unmapped by another client', lambda: d.tool('xdotool', 'windowunmap', wid)))
        return found

    def hold(self, name, size):
        self.name = name
        window, frame = self.check_window(name, size)
        for label, request in self.requests(window):
            mark = self.events.mark()
            request()
            # What the window manager made of it shows in the frame's events, if anything.
            settled = self.settled(name, size, frame)
            effect = self.events.since(mark, frame)
            moved = sorted({e['kind'] for e in effect})
            if effect:
                self.acted.append(label)
            log(f'  {name}, {label}: ' + (f'the window manager acted ({", ".join(moved)})' if effect
                                          else 'the window manager did nothing to the window')
                + ('; back in place' if settled else '; NOT back in place'))
            self.report.append((name, label, moved, settled is not None))
            if settled is None:
                windows = self.display.game_windows()
                if len(windows) != 1:
                    return None
                settled = windows[0]
            window = settled
            frame = self.display.top_level(window.id) or frame
            if not self.explore and self.display.focus() != window.id:
                wait_until(f'{name} to have the keyboard focus back after {label}',
                           lambda: self.display.focus() == window.id, timeout=10)
            # The window manager's close key closes the window it calls active: that is this one.
            if not self.explore and self.display.wm and self.display.active_window() is not None:
                wait_until(f'{name} to be the active window again after {label}',
                           lambda: self.display.active_window() == window.id, timeout=10)
            # On Xwayland the compositor takes no keyboard through X: only an X window manager can
            # keep it.
            if not self.explore and not self.display.wayland_socket:
                keyboard_free(self.display, label)
        return window


def two_monitors(display, game, suite):
    """One screen split into two monitors: every window of the game appears on the monitor the
    welcome window appeared on, whatever a drag does with one of them."""
    suite.name = WELCOME[0]
    welcome, _ = suite.check_window(*WELCOME)
    display.click(welcome, WELCOME_ENTRY)
    display.key('ctrl+a')
    display.type('3')
    display.click(welcome, WELCOME_OK)
    suite.name = BOARD[0]
    board, frame = suite.check_window(*BOARD)
    # A program moves the board onto the other monitor (openbox lets no drag move a window that
    # allows only closing); the board goes back to the first.
    mark = suite.events.mark()
    display.tool('xdotool', 'windowmove', str(board.id), str(display.width // 2 + 300), '100')
    board = suite.settled(*BOARD, frame)
    moved = [e['rect'] for e in suite.events.since(mark, frame) if 'rect' in e and e['rect'][0] >= display.width // 2]
    if not moved:
        raise Failure(f'{display.wm_name}: the board was never on the other monitor, so nothing was tested')
    log(f'the board moved onto the other monitor (at {moved[0][:2]}) came back to the first')
    display.click(board, STANDINGS_LABEL)
    statistics, _ = suite.check_window(*STATISTICS)
    display.click(statistics, STATISTICS_OK)
    board, _ = suite.check_window(*BOARD)
    log('the statistics window and the board appeared on the first monitor again')
    return board


def main():
    args = [a for a in sys.argv[1:] if not a.startswith('--')]
    explore = '--explore' in sys.argv
    if len(args) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    binary, outdir, manager = os.path.abspath(args[0]), os.path.abspath(args[1]), args[2]
    wayland = manager in ('mutter-wayland', 'kwin-wayland')
    split = manager.endswith('-two-monitors')
    tools = dict(TOOLS)
    if split:
        manager = manager[:-len('-two-monitors')]
        tools['xrandr'] = 'x11-xserver-utils'
    if manager == 'mutter-wayland':
        tools.update({'mutter': 'mutter', 'Xwayland': 'xwayland', 'dbus-run-session': 'dbus-daemon'})
    elif manager == 'kwin-wayland':
        tools.update({'kwin_wayland': 'kwin-wayland', 'Xwayland': 'xwayland', 'dbus-daemon': 'dbus-daemon',
                      'dbus-send': 'dbus-bin'})
    else:
        tools['Xvfb'] = 'xvfb'
        if manager != 'none':
            known = xsession.WINDOW_MANAGERS.get(manager)
            if not known:
                print(f'unknown window manager {manager}', file=sys.stderr)
                return 2
            tools[known.command[0]] = known.package
            if known.global_shortcuts:
                tools.update({'dbus-daemon': 'dbus-daemon', 'dbus-send': 'dbus-bin'})
                # KWin 6 needs its global-shortcut service started beside it; KWin 5's
                # (kglobalaccel5) the session bus starts on demand.
                if not xsession.kglobalacceld() and not xsession.kglobalaccel_on_demand():
                    print(f'e2e/{manager} needs kglobalacceld (Debian package kglobalacceld), which grabs '
                          f'KWin 6\'s keys. `scripts/install-deps build test` installs it.', file=sys.stderr)
                    return 1
            elif known.needs_session_bus:
                tools['dbus-run-session'] = 'dbus-daemon'
    missing = xsession.missing_tools(tools)
    if missing:
        print(f'e2e/{manager} needs ' + ', '.join(missing) + '. `scripts/install-deps build test` installs them.',
              file=sys.stderr)
        return 1
    xsession.BUDGET['seconds'] = 280.0 if explore else 150.0
    xsession.clean_output(outdir)
    xsession.on_signals_fail()
    def check(processes, workdir):
        if wayland:
            display = Display(processes, workdir, outdir, 1280, 1024)
            display.start_wayland(manager[:-len('-wayland')])
        else:
            display = Display(processes, workdir, outdir, 2048 if split else 1024, 768)
            display.start_server()
            if split:
                display.split_monitors()
            if manager != 'none':
                display.start_window_manager(manager)
        events = Events(display)
        game = Game(display, binary, 'de_DE.UTF-8', manager)
        suite = Suite(display, game, events, explore)
        if split:
            two_monitors(display, game, suite)
            closing = display.manager.close_key or 'alt+F4'
            display.key(closing)
            game.wait_exit(f'{closing} (the window manager\'s close request)')
            log('passed')
            return 0
        try:
            welcome = suite.hold(*WELCOME)
        except Failure as failure:
            if display.wayland_socket and not display.game_windows():
                raise Failure(f'{failure}; no game window on Xwayland: did the game choose Wayland '
                              f'although an X display was there?') from None
            raise
        board = None
        if welcome:
            display.click(welcome, WELCOME_ENTRY)
            display.key('ctrl+a')
            display.type('3')
            display.click(welcome, WELCOME_OK)
            board = suite.hold(*BOARD)
        if board:
            # A window shown again, and one shown for the first time after the board was hidden:
            # each appears at the centre at once too.
            display.click(board, STANDINGS_LABEL)
            statistics, _ = suite.check_window(*STATISTICS)
            display.click(statistics, STATISTICS_OK)
            board, _ = suite.check_window(*BOARD)
        if not explore and not suite.acted:
            raise Failure(f'{manager}: the window manager carried out none of the requests, so nothing '
                          f'tested that the game puts its windows back')
        if display.wayland_socket:
            # The compositor's close request, as its close key or a task switcher sends it.
            display.tool('wmctrl', '-i', '-c', str(board.id))
            game.wait_exit('the window manager\'s close request (_NET_CLOSE_WINDOW)')
        elif display.wm:
            # Right after a put-back, the close key closes the game: the window put back is the
            # one the window manager has active.
            frame = display.top_level(board.id)
            display.tool('xdotool', 'windowmove', str(board.id), '10', '10')
            board = suite.settled(*BOARD, frame) or board
            if not explore and display.active_window() is not None:
                wait_until('the board to be the active window after its put-back',
                           lambda: display.active_window() == board.id, timeout=10)
            closing = display.manager.close_key or 'alt+F4'
            display.key(closing)
            game.wait_exit(f'{closing} (the window manager\'s close request) after a put-back')
        elif board:
            display.click(board, (368, 0, 17, 17))
            game.wait_exit('" x"')
        log(f'{manager}: the window manager carried out: {", ".join(suite.acted) or "nothing"}')
        if explore:
            for row in suite.report:
                print('REPORT', row)
        log('passed')
        return 0

    return xsession.run_session(outdir, f'kelvarn-{manager}-', check)


if __name__ == '__main__':
    sys.exit(main())
