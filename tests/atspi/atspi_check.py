#!/usr/bin/python3
"""Plays the real game through AT-SPI, as a screen reader or another assistive technology sees
it: on its own Xvfb, on a session bus of its own (run it under dbus-run-session), with nothing
but the accessibility tree, its names, its actions and its events.

    dbus-run-session -- atspi_check.py GAME
        enters 4 players and presses Ok by name, reads the board's message, presses "Würfeln"
        three times by name, waits for the judged throw (the message, the dice, the buttons and
        the message shown anew as a notification), then ends the game by pressing "Beenden".

    dbus-run-session -- atspi_check.py --run COMMAND [ARGS...]
        runs COMMAND on the same kind of display and bus, with the toolkit's bridge switched
        on (for the accessibility QtTest that needs real accessibility events).

Needs Debian's xvfb, dbus, at-spi2-core and python3-pyatspi; says which is missing.
"""

import os
import shutil
import subprocess
import sys
import tempfile
import time

# The shared modules are imported from the source tree, which the tests leave as they found it.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, 'support', 'python'))
import testrun  # noqa: E402
from atspitree import enabled, find, focused, game_application, has_role, press, showing  # noqa: E402
from testrun import Failure, log, remaining  # noqa: E402

testrun.BUDGET['seconds'] = 50.0


def require_tools():
    missing = [package for tool, package in (('Xvfb', 'xvfb'), ('dbus-daemon', 'dbus'))
               if shutil.which(tool) is None]
    if not os.environ.get('DBUS_SESSION_BUS_ADDRESS'):
        raise Failure('no session bus: run this under dbus-run-session')
    try:
        import pyatspi  # noqa: F401
    except ImportError:
        missing.append('python3-pyatspi (and at-spi2-core)')
    if missing:
        raise Failure('missing Debian packages: ' + ', '.join(missing))


class Display:
    """An Xvfb of this run's own."""

    def __enter__(self):
        self.processes = testrun.Processes()
        try:
            self.name = testrun.start_xvfb(self.processes)
        except Failure:
            self.processes.stop_all()
            raise
        log(f'Xvfb on {self.name}')
        return self

    def __exit__(self, *exc):
        self.processes.stop_all()


class Session:
    """The display and a runtime folder of this run's own, for everything the session bus starts.

    The accessibility bus launcher names its socket after the display, in the runtime folder;
    runs side by side must not share either."""

    def __init__(self, display):
        self.display = display

    def __enter__(self):
        self.runtime = tempfile.mkdtemp(prefix='kelvarn-atspi-')
        os.chmod(self.runtime, 0o700)
        from gi.repository import Gio, GLib
        bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
        bus.call_sync('org.freedesktop.DBus', '/org/freedesktop/DBus', 'org.freedesktop.DBus',
                      'UpdateActivationEnvironment',
                      GLib.Variant('(a{ss})', ({'DISPLAY': self.display.name, 'XDG_RUNTIME_DIR': self.runtime},)),
                      None, Gio.DBusCallFlags.NONE, 10000, None)
        # The toolkit joins the accessibility bus only if it is running when the program
        # starts: asking for the desktop starts it (and its registry) on this session bus.
        import pyatspi
        pyatspi.Registry.getDesktop(0)
        return self

    def __exit__(self, *exc):
        shutil.rmtree(self.runtime, ignore_errors=True)

    def environment(self):
        env = dict(os.environ)
        env.update(DISPLAY=self.display.name, XDG_RUNTIME_DIR=self.runtime, QT_QPA_PLATFORM='xcb',
                   QT_ACCESSIBILITY='1', QT_LINUX_ACCESSIBILITY_ALWAYS_ON='1', LC_ALL='C.UTF-8')
        return env


def pump(seconds=0.0):
    """Lets AT-SPI deliver the events queued for this client."""
    from gi.repository import GLib
    context = GLib.MainContext.default()
    end = time.monotonic() + seconds
    while True:
        while context.pending():
            context.iteration(False)
        if time.monotonic() >= end:
            return
        time.sleep(0.02)


def wait_for(what, condition, timeout):
    """Waits with the events AT-SPI delivered in between handled; the tree changes under our
    feet while windows come and go."""
    def delivered():
        pump()
        return condition()
    return testrun.wait_until(what, delivered, timeout, tolerate=Exception)


def shown_window(name):
    app = game_application()
    return find(app, lambda n: has_role(n, 'frame', 'window') and n.name == name and showing(n))


def read_out(window):
    """What a screen reader reads on the window: its shown nodes with a name."""
    lines = []

    def walk(node):
        if not showing(node):
            return
        if node.name:
            line = f'{node.getRoleName()} "{node.name}"'
            if not enabled(node):
                line += ' (unavailable)'
            lines.append(line)
        for child in node:
            walk(child)

    walk(window)
    return lines


def check_board(game_path):
    import pyatspi

    require_tools()
    with Display() as display, Session(display) as session:
        # The names of the notifications shown.
        notices = []

        def on_showing(event):
            try:
                if event.detail1 and has_role(event.source, 'notification'):
                    notices.append(event.source.name)
            except Exception:
                pass

        pyatspi.Registry.registerEventListener(on_showing, 'object:state-changed:showing')
        game = subprocess.Popen([game_path], env=session.environment(),
                                stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
        try:
            welcome = wait_for('the welcome window in the accessibility tree', lambda: shown_window('Wilkommen'), 20)
            log('welcome window: ' + '; '.join(read_out(welcome)))
            entry = find(welcome, lambda n: has_role(n, 'text') and n.name == 'Anzahl Spieler:')
            if entry is None:
                raise Failure('no text box named "Anzahl Spieler:"')
            editable = entry.queryEditableText()
            editable.setTextContents('4')
            wait_for('"4" in the text box', lambda: entry.queryText().getText(0, -1) == '4', 5)
            ok = find(welcome, lambda n: has_role(n, 'push button') and n.name == 'Ok')
            if ok is None:
                raise Failure('no button named "Ok" on the welcome window')
            press(ok)

            board = wait_for('the board', lambda: shown_window('Spielfeld'), 10)
            message = wait_for('the welcome message', lambda: find(
                board, lambda n: has_role(n, 'notification') and n.name.startswith('Wilkommen! Spieler ')), 5)
            welcome_text = message.name
            log('board: ' + '; '.join(read_out(board)))
            throw = find(board, lambda n: has_role(n, 'push button') and n.name == 'Würfeln')
            if throw is None or not enabled(throw):
                raise Failure('no enabled button named "Würfeln"')
            wait_for('the focus on "Würfeln"', lambda: focused(throw), 5)

            notices.clear()
            for _ in range(3):
                press(throw)
                # A press shows the button down for a tenth of a second before it clicks.
                pump(0.3)
            judged = wait_for('the judged throw', lambda: message.name != welcome_text and message.name, 15)
            log(f'message after the throw: "{judged}"')
            dice = [find(board, lambda n, i=i: has_role(n, 'image') and n.name.startswith(f'Würfel {i}: '))
                    for i in (1, 2, 3)]
            faces = [d.name if d is not None else None for d in dice]
            if any(f is None or f.endswith('leer') for f in faces):
                raise Failure(f'the dice do not read their faces: {faces}')
            log(f'dice: {faces}')
            buttons = {name: find(board, lambda n, name=name: has_role(n, 'push button') and n.name == name)
                       for name in ('Würfeln', 'Ausgeführt', 'Bierometer')}
            usable = [name for name, button in buttons.items() if button is not None and enabled(button)]
            if len(usable) != 1 or usable[0] == 'Würfeln':
                raise Failure(f'after the throw the enabled buttons are {usable}')
            log(f'enabled: {usable[0]}')
            wait_for(f'the focus on "{usable[0]}"', lambda: focused(buttons[usable[0]]), 5)
            # The message itself is news, wherever the focus is: a notification shown anew.
            wait_for('the message shown as a notification',
                     lambda: judged in notices, 5)
            log('the message was announced (object:state-changed:showing of the notification)')

            end = find(board, lambda n: has_role(n, 'push button') and n.name == 'Beenden')
            if end is None:
                raise Failure('no "Beenden" to press')
            press(end)
            try:
                code = game.wait(timeout=max(1.0, min(10.0, remaining())))
            except subprocess.TimeoutExpired:
                raise Failure('the game did not end on "Beenden"')
            if code != 0:
                raise Failure(f'the game ended with exit code {code}')
            log('"Beenden" ended the game')
        finally:
            if game.poll() is None:
                game.terminate()
                try:
                    game.wait(timeout=5)
                except subprocess.TimeoutExpired:
                    game.kill()
                    game.wait()
            output = game.stdout.read() if game.stdout else ''
            if output.strip():
                print('game output:\n' + output, flush=True)


def run_command(command):
    require_tools()
    with Display() as display, Session(display) as session:
        process = subprocess.Popen(command, env=session.environment())
        try:
            return process.wait(timeout=max(1.0, remaining()))
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()
            raise Failure(f'{command[0]} ran out of time')


def main(argv):
    try:
        if len(argv) >= 3 and argv[1] == '--run':
            return run_command(argv[2:])
        if len(argv) != 2:
            print(__doc__, file=sys.stderr)
            return 2
        check_board(argv[1])
        log('passed')
        return 0
    except Failure as failure:
        log(f'FAILED: {failure}')
        return 1


if __name__ == '__main__':
    sys.exit(main(sys.argv))
