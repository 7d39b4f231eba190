"""What the end-to-end scripts share: a display of their own (Xvfb with a window manager, or a
headless Wayland compositor with its Xwayland), the processes started on it, screenshots read
from X window dumps, the game's windows as the X server sees them, and the game process itself.
Standard library only."""

import glob
import os
import re
import shutil
import socket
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
        # What lives outside the folder (an X display's socket and lock file), once nothing
        # serves it any more.
        while AFTER_STOP:
            AFTER_STOP.pop()()
        shutil.rmtree(workdir, ignore_errors=True)


AFTER_STOP = []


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
    """i3's stock configuration less the programs it starts: its first-start wizard, which would
    take the keyboard, and the desktop's autostart programs (dex runs every XDG autostart entry:
    on Debian 13 kwin-wayland's recommended xwaylandvideobridge comes up with a tray icon and
    takes the active window). The test's session is the window manager and the game alone."""
    try:
        with open('/etc/i3/config') as f:
            stock = f.read()
    except OSError:
        return ''
    return ''.join(line for line in stock.splitlines(keepends=True)
                   if not line.lstrip().startswith(('exec ', 'exec_always ')))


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


def reserve_x_display():
    """An X display number that nothing uses, with the sockets an X server listens on there (the
    abstract one and the one in /tmp/.X11-unix), bound and listening, and its lock file, which
    keeps other X servers off it; returns (number, sockets). The lock file and the socket's name
    are removed once the session is over."""
    os.makedirs('/tmp/.X11-unix', mode=0o1777, exist_ok=True)
    for number in range(20, 400):
        lock = f'/tmp/.X{number}-lock'
        path = f'/tmp/.X11-unix/X{number}'
        if os.path.exists(path):
            continue
        try:
            fd = os.open(lock, os.O_WRONLY | os.O_CREAT | os.O_EXCL, 0o444)
        except FileExistsError:
            continue
        # As X servers write it: the holder's process id, ten characters wide.
        os.write(fd, f'{os.getpid():10d}\n'.encode())
        os.close(fd)
        sockets = []
        try:
            # An X server in another root that shares the network namespace (a chroot's) may
            # hold the abstract name with no file here: that number is taken too.
            for address in ('\0' + path, path):
                s = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
                sockets.append(s)
                s.bind(address)
                s.listen(16)
                s.set_inheritable(True)
        except OSError:
            for s in sockets:
                s.close()
            for name in (path, lock) if len(sockets) == 2 else (lock,):
                try:
                    os.unlink(name)
                except FileNotFoundError:
                    pass
            continue

        def release(lock=lock, path=path):
            for name in (path, lock):
                try:
                    os.unlink(name)
                except FileNotFoundError:
                    pass
        AFTER_STOP.append(release)
        return number, sockets
    raise Failure('no free X display number between :20 and :399')


def file_capabilities(path):
    """Whether the program carries file capabilities (the security.capability attribute)."""
    try:
        return bool(os.getxattr(path, 'security.capability'))
    except OSError:
        return False


def write_xauthority(path, number):
    """An Xauthority file with one fresh MIT-MAGIC-COOKIE-1 for the display on this machine, for
    an X server started with -auth: every client must bring the cookie."""
    def counted(data):
        return struct.pack('>H', len(data)) + data
    family_local = 256
    entry = (struct.pack('>H', family_local) + counted(socket.gethostname().encode())
             + counted(str(number).encode()) + counted(b'MIT-MAGIC-COOKIE-1') + counted(os.urandom(16)))
    fd = os.open(path, os.O_WRONLY | os.O_CREAT | os.O_EXCL, 0o600)
    with os.fdopen(fd, 'wb') as f:
        f.write(entry)


class Display:
    """A display of the script's own. Xvfb and a window manager by default (or none); or a
    headless Wayland compositor, mutter or KWin, and the Xwayland it starts (start_wayland)."""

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
        # The X server gives the core keyboard the keymap of the device that sent the last key, and
        # tells every client to read it anew: xdotool's first key makes the window manager reload
        # its key grabs. mutter doing so under a Super+click on a window it may not move keeps the
        # keyboard grabbed for good, the whole display deaf to keys (mutter 43 and 48 on X11). A
        # player's keyboard has been that device since the session began; so is xdotool's, before
        # the window manager reads the keymap at all. Shift alone asks nothing of anybody.
        self.tool('xdotool', 'key', 'shift')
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

    def start_wayland(self, compositor='mutter'):
        """A headless Wayland compositor on a virtual monitor, mutter or KWin, with the Xwayland
        it starts and whose windows it manages. The game reaches the compositor both ways and
        must choose X11."""
        if compositor == 'kwin':
            self.start_kwin_wayland()
        else:
            self.start_mutter_wayland()

    def start_mutter_wayland(self):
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

    def start_kwin_wayland(self):
        """kwin_wayland as a Plasma Wayland session runs it, on a virtual output: on a session
        bus of its own (on Wayland KWin serves the global shortcuts there itself, 5.27 and 6
        alike, so no kglobalacceld is started beside it), with an Xwayland on an X display
        reserved here beforehand, as Plasma's wrapper does it (sockets and cookie handed to
        KWin), so that the display is known before any client comes; KWin starts the Xwayland
        when the first one does."""
        env = {k: v for k, v in os.environ.items()
               if not k.startswith(('QT_', 'WAYLAND', 'DISPLAY', 'XAUTHORITY', 'DBUS_SESSION'))}
        env.update(self.private_home('kwin-wayland'))
        self.runtime = env['XDG_RUNTIME_DIR']
        self.start_session_bus(env)
        number, sockets = reserve_x_display()
        self.name = f':{number}'
        self.xauthority = os.path.join(self.runtime, 'xauthority')
        write_xauthority(self.xauthority, number)
        socket_name = 'wayland-kelvarn'
        self.wayland_socket = os.path.join(self.runtime, socket_name)
        command = ['kwin_wayland', '--virtual', '--xwayland', '--no-lockscreen', '--socket', socket_name,
                   '--width', str(self.width), '--height', str(self.height),
                   '--xwayland-display', self.name, '--xwayland-xauthority', self.xauthority]
        for s in sockets:
            command += ['--xwayland-fd', str(s.fileno())]
        logfile = os.path.join(self.outdir, 'kwin-wayland.log')
        try:
            try:
                self.wm = self.processes.start(command, env=env, pass_fds=[s.fileno() for s in sockets],
                                               stdout=open(logfile, 'w'), stderr=subprocess.STDOUT)
            except PermissionError:
                # Debian gives kwin_wayland file capabilities (CAP_SYS_NICE for KWin 6's real-time
                # thread, CAP_SYS_RESOURCE for KWin 5's file limit); in a container whose bounding
                # set lacks them the kernel refuses to start the program at all. KWin manages
                # windows the same without them: a copy, which has none, runs instead.
                installed = shutil.which('kwin_wayland')
                if not installed or not file_capabilities(installed):
                    raise
                copy = os.path.join(self.workdir, 'kwin_wayland')
                shutil.copy(installed, copy)
                log(f'{installed} may not start here (its file capabilities are outside this machine\'s '
                    f'bounding set): a copy without them runs instead')
                try:
                    self.wm = self.processes.start([copy] + command[1:], env=env,
                                                   pass_fds=[s.fileno() for s in sockets],
                                                   stdout=open(logfile, 'w'), stderr=subprocess.STDOUT)
                except PermissionError as error:
                    raise Failure(f'neither {installed} nor a copy of it without its file capabilities '
                                  f'may start here: {error}') from None
        finally:
            # KWin and its Xwayland hold them now; the lock file and the socket's name stay ours.
            for s in sockets:
                s.close()
        self.wm_name = 'kwin-wayland'
        self.manager = WindowManager([], 'kwin-wayland', 'KWin', move_modifier='super')

        def ready():
            if self.wm.poll() is not None:
                raise Failure(f'kwin_wayland ended at start (code {self.wm.returncode}), see kwin-wayland.log')
            # The first X client, this one, has KWin start the Xwayland; it waits for it.
            return os.path.exists(self.wayland_socket) and 'kwin' in self.supporting_wm_name(patient=True).lower()
        wait_until('kwin_wayland to run Xwayland and manage it', ready, timeout=60, interval=0.2)

        def owner(name):
            reply = self.bus_call(env, 'org.freedesktop.DBus', '/org/freedesktop/DBus',
                                  'org.freedesktop.DBus.GetNameOwner', f'string:{name}')
            found = re.search(r'string "([^"]+)"', reply or '')
            return found.group(1) if found else None
        kwin = owner('org.kde.KWin')
        if kwin is None:
            raise Failure('kwin_wayland manages Xwayland but holds no org.kde.KWin on its session bus')
        shortcuts = owner('org.kde.kglobalaccel')
        log(f'kwin_wayland runs on a virtual output on Wayland ({self.wayland_socket}) with Xwayland on '
            f'{self.name}, manager "{self.supporting_wm_name()}"; global shortcuts served '
            + ('by KWin itself' if shortcuts == kwin else f'by {shortcuts}' if shortcuts else 'by nobody yet'))
        self.check_decorates_ordinary_windows()

    def check_decorates_ordinary_windows(self):
        """An ordinary X window (xev's) gets the compositor's decoration, its title bar among it:
        so the game's windows, which must have none, are left bare by their own asking, not
        because the compositor has no decoration to give (KWin without its Breeze decoration)."""
        probe = self.processes.start(['xev', '-name', 'kelvarn-e2e-ordinary', '-event', 'structure'],
                                     env=self.env(), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        extents = {}

        def decorated():
            if probe.poll() is not None:
                raise Failure(f'xev ended at start (code {probe.returncode})')
            for found in self.tool('xdotool', 'search', '--name', '^kelvarn-e2e-ordinary$', check=False).split():
                frame = re.search(r'_NET_FRAME_EXTENTS\(CARDINAL\) = ([\d, ]+)',
                                  self.tool('xprop', '-id', found, '_NET_FRAME_EXTENTS', check=False))
                if frame:
                    extents['left, right, top, bottom'] = frame.group(1)
                    if int(frame.group(1).split(',')[2]) > 0:
                        return True
            return False
        try:
            wait_until('the compositor to give an ordinary window a title bar', decorated, timeout=20)
        except Failure as failure:
            raise Failure(f'{failure} (seen {extents or "no _NET_FRAME_EXTENTS"}): without a decoration, '
                          f'that the game\'s windows have none proves nothing; is kwin-style-breeze '
                          f'installed?') from None
        self.processes.stop(probe)
        log(f'an ordinary window gets a decoration: _NET_FRAME_EXTENTS {extents["left, right, top, bottom"]}')

    def supporting_wm_name(self, patient=False):
        """The name the window manager gives itself on the root window ('' where none does yet).
        patient: an X server that does not answer yet (one started on the first client's call)
        is no failure."""
        def xprop(*args):
            if not patient:
                return self.tool('xprop', *args, check=False)
            try:
                return subprocess.run(['xprop', *args], env=self.env(), capture_output=True, text=True,
                                      timeout=15).stdout
            except subprocess.TimeoutExpired:
                return ''
        found = re.search(r'window id # (0x[0-9a-f]+)', xprop('-root', '_NET_SUPPORTING_WM_CHECK'))
        if not found:
            return ''
        name = re.search(r'= "(.*)"', xprop('-id', found.group(1), '_NET_WM_NAME'))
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
    def __init__(self, display, binary, locale, label, trace=None, runtime_dir=True, extra_env=None):
        """trace: (log path, strace's -e argument) to run the game under strace. extra_env: what
        the player's session sets besides (QT_SCALE_FACTOR). runtime_dir:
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
        env.update(extra_env or {})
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
