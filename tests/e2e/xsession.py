"""What the end-to-end scripts share: a display of their own (Xvfb with a window manager, or a
headless Wayland compositor with its Xwayland), the processes started on it, screenshots read
from X window dumps, the game's windows as the X server sees them, and the game process itself.
Standard library only."""

import glob
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import time
import zlib
from dataclasses import dataclass, field

# What the scripts that drive the game share with those of the screen reader tests.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, 'support', 'python'))
from testrun import (BUDGET, START, Failure, Processes, elapsed, log,  # noqa: E402,F401
                     missing_tools, on_signals_fail, start_xvfb, wait_until)


def clean_output(outdir):
    os.makedirs(outdir, exist_ok=True)
    for name in os.listdir(outdir):
        if name.endswith(('.png', '.log')):
            os.remove(os.path.join(outdir, name))


# --- screenshots: X window dumps read by hand, PNGs written by hand --------------------------

class Shot:
    """One xwd dump (ZPixmap, 24 or 32 bits a pixel, true colour) of the screen or a window."""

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

    def save_png(self, path, rect=None):
        x, y, w, h = rect or (0, 0, self.width, self.height)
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

def run_session(outdir, prefix, body):
    """Runs body(processes, workdir) with a working folder of its own and returns its exit
    status; a Failure is printed with where the screenshots and logs are, and gives 1. Whatever
    happens, every process it started is stopped and the folder removed."""
    processes = Processes()
    workdir = tempfile.mkdtemp(prefix=prefix)
    try:
        return body(processes, workdir)
    except Failure as failure:
        print(f'FAIL after {elapsed():.1f}s: {failure}', file=sys.stderr)
        print(f'screenshots and logs in {outdir}', file=sys.stderr)
        return 1
    finally:
        processes.stop_all()
        shutil.rmtree(workdir, ignore_errors=True)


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


# --- window managers ---------------------------------------------------------------------------

@dataclass
class WindowManager:
    """How to start one window manager on a bare X server, how it names itself once it
    manages the screen, and its own stock keys and mouse bindings for what a player may try."""
    command: list
    package: str
    name: str
    # Modifier held while dragging a window with the first button to move it.
    move_modifier: str = 'alt'
    close_key: str = 'alt+F4'
    # Its own stock keys: action -> key, for those it has.
    keys: dict = field(default_factory=dict)
    needs_session_bus: bool = False
    # Its configuration, written into the private configuration folder: (path there, text).
    config: tuple = None
    # Where its keys are grabbed for it by KDE's global-shortcut service (org.kde.kglobalaccel on
    # the session bus): (its component there, its close key's action, Qt's code for that key).
    global_shortcuts: tuple = None


def i3_config():
    """i3's stock configuration less its first-start wizard, which would take the keyboard."""
    try:
        with open('/etc/i3/config') as f:
            stock = f.read()
    except OSError:
        return ''
    return ''.join(line for line in stock.splitlines(keepends=True) if 'i3-config-wizard' not in line)


# Qt's codes for a key and its modifiers, as KDE's global-shortcut service hands them out.
QT_ALT = 0x08000000
QT_KEY_F4 = 0x01000033


def kglobalacceld():
    """KDE's global-shortcut service of KWin 6, where installed. Plasma starts it beside KWin
    (a user service and an autostart entry); nothing on the bus starts it on demand, and without
    it KWin 6 grabs none of its keys: Alt+F4 does nothing."""
    for pattern in ('/usr/lib/*/libexec/kglobalacceld', '/usr/libexec/kglobalacceld', '/usr/lib/libexec/kglobalacceld'):
        found = sorted(p for p in glob.glob(pattern) if os.access(p, os.X_OK))
        if found:
            return found[0]
    return None


def kglobalaccel_on_demand():
    """Whether the session bus starts a global-shortcut service itself when KWin asks for one,
    as it starts KWin 5's kglobalaccel5."""
    dirs = (os.environ.get('XDG_DATA_DIRS') or '/usr/local/share:/usr/share').split(':')
    return any(os.path.exists(os.path.join(d, 'dbus-1', 'services', 'org.kde.kglobalaccel.service'))
               for d in dirs if d)


WINDOW_MANAGERS = {
    'openbox': WindowManager(['openbox', '--sm-disable'], 'openbox', 'Openbox'),
    'fluxbox': WindowManager(['fluxbox'], 'fluxbox', 'Fluxbox',
                             keys={'minimise': 'alt+F9', 'maximise': 'alt+F10', 'fullscreen': 'alt+F11'}),
    'icewm': WindowManager(['icewm'], 'icewm', 'IceWM',
                           keys={'minimise': 'alt+F9', 'maximise': 'alt+F10', 'fullscreen': 'alt+F11'}),
    'xfwm4': WindowManager(['xfwm4', '--compositor=off'], 'xfwm4', 'Xfwm4', needs_session_bus=True),
    'kwin_x11': WindowManager(['kwin_x11', '--replace'], 'kwin-x11', 'KWin', move_modifier='super',
                              needs_session_bus=True,
                              keys={'minimise': 'super+Next'},
                              global_shortcuts=('kwin', 'Window Close', QT_ALT | QT_KEY_F4)),
    'mutter': WindowManager(['mutter', '--x11', '--replace'], 'mutter', 'Mutter', move_modifier='super',
                            needs_session_bus=True, keys={'maximise': 'alt+F10', 'minimise': 'super+h'}),
    'metacity': WindowManager(['metacity', '--replace'], 'metacity', 'Metacity', move_modifier='super',
                              needs_session_bus=True,
                              keys={'maximise': 'alt+F10', 'minimise': 'super+h'}),
    'marco': WindowManager(['marco', '--replace'], 'marco', 'Marco', needs_session_bus=True,
                           keys={'maximise': 'alt+F10', 'minimise': 'alt+F9'}),
    'i3': WindowManager(['i3'], 'i3-wm', 'i3', close_key='alt+shift+q',
                        keys={'fullscreen': 'alt+f', 'tile': 'alt+shift+space'}, config=('i3/config', i3_config)),
    'jwm': WindowManager(['jwm'], 'jwm', 'JWM', keys={'maximise': 'alt+F10'}),
}


class Display:
    """A display of the script's own. Xvfb and a window manager by default (or none); with
    wayland=True, mutter as a headless Wayland compositor and the Xwayland it starts."""

    def __init__(self, processes, workdir, outdir, width=1024, height=768):
        self.processes = processes
        self.workdir = workdir
        self.outdir = outdir
        self.width, self.height = width, height
        # The monitor the game's windows belong on: the whole screen unless it is split.
        self.monitor = (0, 0, width, height)
        self.name = None
        self.xauthority = None
        self.wayland_socket = None
        self.wm = None
        self.wm_name = 'none'
        self.shots = 0

    def env(self):
        env = {k: v for k, v in os.environ.items()
               if not k.startswith(('QT_', 'LC_', 'WAYLAND', 'XAUTHORITY', 'DBUS_SESSION'))}
        env.pop('LANGUAGE', None)
        env.pop('XDG_SESSION_TYPE', None)
        env['DISPLAY'] = self.name
        if self.xauthority:
            env['XAUTHORITY'] = self.xauthority
        return env

    def tool(self, *args, check=True):
        try:
            result = subprocess.run(args, env=self.env(), capture_output=True, text=True, timeout=15)
        except subprocess.TimeoutExpired:
            raise Failure(f'{" ".join(args)} did not finish in 15 s') from None
        if check and result.returncode != 0:
            raise Failure(f'{" ".join(args)} failed ({result.returncode}): {result.stderr.strip()}')
        return result.stdout

    def private_home(self, label):
        """A HOME with nothing in it, so that a window manager reads its stock configuration,
        not that of the person running the tests."""
        home = os.path.join(self.workdir, f'{label}-home')
        runtime = os.path.join(self.workdir, f'{label}-runtime')
        os.makedirs(os.path.join(home, 'config'))
        os.makedirs(runtime, mode=0o700)
        return {'HOME': home, 'XDG_CONFIG_HOME': os.path.join(home, 'config'), 'XDG_RUNTIME_DIR': runtime}

    def start_server(self):
        self.name = start_xvfb(self.processes, (self.width, self.height),
                               stderr=open(os.path.join(self.outdir, 'xvfb.log'), 'w'))
        log(f'Xvfb runs on display {self.name}, {self.width} x {self.height}')

    def split_monitors(self):
        """Two monitors side by side on the one screen, as RandR tells them to clients: the left
        one, which Qt takes for the primary, and the right one."""
        half = self.width // 2
        self.tool('xrandr', '--setmonitor', 'L', f'{half}/270x{self.height}/203+0+0', 'screen')
        self.tool('xrandr', '--setmonitor', 'R', f'{half}/270x{self.height}/203+{half}+0', 'none')
        listed = self.tool('xrandr', '--listmonitors')
        if 'L' not in listed or 'R' not in listed:
            raise Failure(f'xrandr did not split the screen: {listed.strip()}')
        self.monitor = (0, 0, half, self.height)
        log(f'the screen is split into two monitors of {half} x {self.height}')

    def start_window_manager(self, key='openbox'):
        manager = WINDOW_MANAGERS[key]
        env = self.env()
        env.update(self.private_home(key))
        if manager.config:
            path = os.path.join(env['XDG_CONFIG_HOME'], manager.config[0])
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, 'w') as f:
                f.write(manager.config[1]())
        command = manager.command
        if manager.global_shortcuts:
            # As a desktop session runs it: on a session bus that it shares with its
            # global-shortcut service, started first.
            self.start_session_bus(env)
            service = kglobalacceld()
            if service:
                self.start_kglobalacceld(service, env)
        elif manager.needs_session_bus:
            command = ['dbus-run-session', '--'] + command
        logfile = os.path.join(self.outdir, f'{key}.log')
        self.wm = self.processes.start(command, env=env, stdout=open(logfile, 'w'), stderr=subprocess.STDOUT)
        self.wm_name = key
        self.manager = manager

        def managing():
            if self.wm.poll() is not None:
                raise Failure(f'{key} ended at start (code {self.wm.returncode}), see {key}.log')
            return manager.name.lower() in self.supporting_wm_name().lower()
        wait_until(f'{key} to manage the screen', managing, timeout=30)
        log(f'{key} manages the screen')
        if manager.global_shortcuts:
            self.wait_close_key_grabbed(key, env, *manager.global_shortcuts)

    def start_session_bus(self, env):
        bus = self.processes.start(['dbus-daemon', '--session', '--nofork', '--print-address=1'], env=env,
                                   stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        address = bus.stdout.readline().strip()
        if not address:
            raise Failure('dbus-daemon gave no session bus address')
        env['DBUS_SESSION_BUS_ADDRESS'] = address

    def bus_call(self, env, destination, path, method, *args):
        """dbus-send's reply to a method call on the session bus, or None where it failed."""
        try:
            result = subprocess.run(['dbus-send', '--session', '--print-reply', f'--dest={destination}',
                                     path, method, *args], env=env, capture_output=True, text=True, timeout=15)
        except subprocess.TimeoutExpired:
            return None
        return result.stdout if result.returncode == 0 else None

    def start_kglobalacceld(self, path, env):
        service = self.processes.start([path], env=env, stdout=open(os.path.join(self.outdir, 'kglobalacceld.log'), 'w'),
                                       stderr=subprocess.STDOUT)

        def serving():
            if service.poll() is not None:
                raise Failure(f'kglobalacceld ended at start (code {service.returncode}), see kglobalacceld.log')
            return self.bus_call(env, 'org.freedesktop.DBus', '/org/freedesktop/DBus',
                                 'org.freedesktop.DBus.GetNameOwner', 'string:org.kde.kglobalaccel')
        wait_until('kglobalacceld to take its name on the session bus', serving, timeout=30)
        log(f'{path} serves the global shortcuts on the session bus')

    def wait_close_key_grabbed(self, key, env, component, action, code):
        """Waits until the window manager's close action has its key with the global-shortcut
        service, which grabs it then: before that, the key does nothing."""
        def grabbed():
            if self.wm.poll() is not None:
                raise Failure(f'{key} ended (code {self.wm.returncode}), see {key}.log')
            reply = self.bus_call(env, 'org.kde.kglobalaccel', '/kglobalaccel', 'org.kde.KGlobalAccel.shortcut',
                                  f'array:string:{component},{action},{component},{action}')
            return reply is not None and code in [int(v) for v in re.findall(r'\bint32 (-?\d+)', reply)]
        try:
            wait_until(f'{key}\'s "{action}" to have its key ({code:#x}) with the global-shortcut service',
                       grabbed, timeout=30)
        except Failure as failure:
            raise Failure(f'{failure}: its close key would do nothing (see {key}.log)') from None
        log(f'{key}: its close key is grabbed by the global-shortcut service')

    def start_wayland(self):
        """mutter as a headless Wayland compositor on a virtual monitor; it starts an Xwayland
        and manages its windows. The game reaches the compositor both ways and must choose X11."""
        env = {k: v for k, v in os.environ.items() if not k.startswith(('QT_', 'WAYLAND', 'DISPLAY'))}
        env.update(self.private_home('mutter-wayland'))
        env.pop('DISPLAY', None)
        self.runtime = env['XDG_RUNTIME_DIR']
        logfile = os.path.join(self.outdir, 'mutter-wayland.log')
        self.wm = self.processes.start(
            ['dbus-run-session', '--', 'mutter', '--headless', '--wayland',
             '--virtual-monitor', f'{self.width}x{self.height}'],
            env=env, stdout=open(logfile, 'w'), stderr=subprocess.STDOUT)
        self.wm_name = 'mutter-wayland'
        self.manager = WindowManager([], 'mutter', 'GNOME Shell', move_modifier='super')

        def ready():
            if self.wm.poll() is not None:
                raise Failure(f'mutter ended at start (code {self.wm.returncode}), see mutter-wayland.log')
            with open(logfile, errors='replace') as f:
                text = f.read()
            display = re.search(r'Using public X11 display (:\d+)', text)
            wayland = re.search(r"Using Wayland display name '([^']+)'", text)
            auth = [n for n in os.listdir(self.runtime) if n.startswith('.mutter-Xwaylandauth')]
            if not (display and wayland and auth):
                return False
            self.name = display.group(1)
            self.wayland_socket = os.path.join(self.runtime, wayland.group(1))
            self.xauthority = os.path.join(self.runtime, auth[0])
            return bool(self.supporting_wm_name())
        wait_until('mutter to run Xwayland and manage it', ready, timeout=60, interval=0.2)
        log(f'mutter runs headless on Wayland ({self.wayland_socket}) with Xwayland on {self.name}, '
            f'manager "{self.supporting_wm_name()}"')

    def supporting_wm_name(self):
        check = self.tool('xprop', '-root', '_NET_SUPPORTING_WM_CHECK', check=False)
        found = re.search(r'window id # (0x[0-9a-f]+)', check)
        if not found:
            return ''
        name = re.search(r'= "(.*)"', self.tool('xprop', '-id', found.group(1), '_NET_WM_NAME', check=False))
        return name.group(1) if name else ''

    def shot(self):
        return self.dump(['xwd', '-root', '-silent'])

    def window_shot(self, window):
        """The window's own picture, read from the window (a compositor's root is not readable)."""
        return self.dump(['xwd', '-id', str(window.id), '-silent'])

    def dump(self, args):
        try:
            result = subprocess.run(args, env=self.env(), capture_output=True, timeout=20)
        except subprocess.TimeoutExpired:
            raise Failure(f'{args[0]} did not finish in 20 s') from None
        if result.returncode != 0:
            raise Failure(f'{" ".join(args)} failed: {result.stderr.decode(errors="replace").strip()}')
        return Shot(result.stdout)

    def save(self, label, rect=None):
        if self.wayland_socket:
            # A compositor's root window cannot be read: each game window's own picture instead.
            for window in self.game_windows():
                self.save_window(label, window)
            return None
        self.shots += 1
        path = os.path.join(self.outdir, f'{self.shots:02d}-{label}.png')
        shot = self.shot()
        shot.save_png(path, rect)
        return shot

    def save_window(self, label, window):
        self.shots += 1
        shot = self.window_shot(window)
        shot.save_png(os.path.join(self.outdir, f'{self.shots:02d}-{label}.png'))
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

    def top_level(self, window_id):
        """The child of the root that holds the window: the window manager's frame, or the
        window itself where nothing reparents it."""
        current = window_id
        for _ in range(8):
            tree = self.tool('xwininfo', '-id', str(current), '-tree', check=False)
            root = re.search(r'Root window id: (0x[0-9a-f]+)', tree)
            parent = re.search(r'Parent window id: (0x[0-9a-f]+)', tree)
            if not root or not parent:
                return None
            if parent.group(1) == root.group(1):
                return current
            current = int(parent.group(1), 16)
        return None

    def active_window(self):
        """The window the window manager calls active (_NET_ACTIVE_WINDOW), which is the one its
        close key closes; None where it names none."""
        found = re.search(r'window id # (0x[0-9a-f]+)', self.tool('xprop', '-root', '_NET_ACTIVE_WINDOW', check=False))
        return int(found.group(1), 16) if found and int(found.group(1), 16) else None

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
    def __init__(self, display, binary, locale, label, trace=None, runtime_dir=True):
        """trace: (log path, strace's -e argument) to run the game under strace. runtime_dir:
        False starts it as a session without XDG_RUNTIME_DIR does, with a temporary folder
        (TMPDIR) of its own, which stays empty as the home folder does; the home folder is then
        one that others may enter (0755, as homes were made before Debian 12), so that the game
        has no private folder of the player's to name either."""
        self.display = display
        self.label = label
        self.home = tempfile.mkdtemp(prefix='home-', dir=display.workdir)
        # A fresh runtime directory lets the trace speak about the game alone.
        self.runtime = tempfile.mkdtemp(prefix='runtime-', dir=display.workdir) if runtime_dir else None
        self.tmp = None if runtime_dir else tempfile.mkdtemp(prefix='tmp-', dir=display.workdir)
        if not runtime_dir:
            os.chmod(self.home, 0o755)
        env = display.env()
        # Without a session bus libdbus would launch one (dbus-launch), which writes its address
        # into HOME and outlives the game; a bus address that leads nowhere stops it.
        env.update(LANG=locale, HOME=self.home,
                   DBUS_SESSION_BUS_ADDRESS='unix:path=' + os.path.join(display.workdir, 'no-session-bus'))
        if self.runtime:
            os.chmod(self.runtime, 0o700)
            env['XDG_RUNTIME_DIR'] = self.runtime
        else:
            env.pop('XDG_RUNTIME_DIR', None)
            env['TMPDIR'] = self.tmp
        if display.wayland_socket:
            # A Wayland session as a desktop gives it: the compositor's socket beside DISPLAY.
            env.update(WAYLAND_DISPLAY=display.wayland_socket, XDG_SESSION_TYPE='wayland')
        for name in ('XDG_CACHE_HOME', 'XDG_CONFIG_HOME', 'XDG_DATA_HOME'):
            env.pop(name, None)
        args = [binary]
        if trace:
            args = ['strace', '-f', '-qq', '--seccomp-bpf', '-o', trace[0], '-e', trace[1]] + args
        self.output_path = os.path.join(display.outdir, f'game-{label}.log')
        self.output = open(self.output_path, 'w')
        self.process = display.processes.start(args, env=env, stdout=self.output, stderr=subprocess.STDOUT)
        log(f'{label}: game started with LANG={locale}' + (' under strace' if trace else ''))

    def alive(self):
        if self.process.poll() is not None:
            raise Failure(f'{self.label}: the game ended unexpectedly with code {self.process.returncode}'
                          f' (see game-{self.label}.log)')
        return True

    def centred(self, size):
        x, y, width, height = self.display.monitor
        return (x + (width - size[0]) // 2, y + (height - size[1]) // 2)

    def wait_alone_centred(self, name, size, timeout=15, tolerance=0):
        """Waits until exactly one game window is visible, of the given size, centred on the
        screen to the pixel, and returns it."""
        want = self.centred(size)
        seen = []

        def shown():
            self.alive()
            windows = self.display.game_windows()
            seen[:] = windows
            if len(windows) != 1:
                return None
            w = windows[0]
            if (w.width, w.height) != tuple(size):
                return None
            if abs(w.x - want[0]) > tolerance or abs(w.y - want[1]) > tolerance:
                return None
            return w
        try:
            return wait_until(f'{name} ({size[0]} x {size[1]}) alone at {want}', shown, timeout=timeout)
        except Failure as failure:
            self.display.save(f'{self.label}-failed-{name}')
            raise Failure(f'{self.label}: {failure}; visible game windows: {seen}') from None

    def wait_exit(self, what):
        try:
            code = self.process.wait(min(15.0, max(1.0, START + BUDGET['seconds'] - time.monotonic())))
        except subprocess.TimeoutExpired:
            raise Failure(f'{self.label}: the game still runs 15 s after {what}') from None
        self.output.close()
        if code != 0:
            raise Failure(f'{self.label}: the game ended with code {code} after {what}')
        log(f'{self.label}: {what} ended the game with code 0')
