#!/usr/bin/python3
"""A whole game played blind: Debian's own screen reader, Orca, reads the game while this script
plays it with keys only, as a player who cannot see the screen does, and checks at every step
that Orca said what that player needs to hear there.

    orca_game.py GAME [--log FILE] [--display :N]

The session is the script's own, as a desktop that has accessibility switched on sets it up:
an Xvfb with openbox, a session bus (dbus-daemon), the accessibility bus (at-spi-bus-launcher)
with the toolkit-accessibility setting on, speech-dispatcher with its dummy output module, and
Orca, started without --replace (which would end every other Orca it finds by name). Orca's debug
log is written into a pseudo-terminal, which Python line-buffers, so that each line is read as
Orca speaks it. The speech, step by step, is printed and, with --log, written to FILE together
with Orca's whole debug log.

To know when a throw has settled and where the focus went, the script asks the accessibility
tree; what it checks is only what Orca spoke.

Needs Debian's orca, speech-dispatcher, at-spi2-core, dbus-daemon, xvfb, openbox, xdotool and
python3-pyatspi; says which is missing.
"""

import os
import pty
import re
import shutil
import subprocess
import sys
import tempfile
import threading
import time
import tty

# The shared modules are imported from the source tree, which the tests leave as they found it.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, 'support', 'python'))
import atspitree  # noqa: E402
import testrun  # noqa: E402
from testrun import Failure, Processes, log, remaining  # noqa: E402

# Below the CTest timeout, so that the script always cleans up after itself.
testrun.BUDGET['seconds'] = float(os.environ.get('KELVARN_ORCA_BUDGET_S', '540'))
TURNS_TO_PENALTY = 80


TOOLS = {
    'Xvfb': 'xvfb', 'openbox': 'openbox', 'xdotool': 'xdotool', 'xprop': 'x11-utils',
    'dbus-daemon': 'dbus-daemon', 'orca': 'orca', 'speech-dispatcher': 'speech-dispatcher',
    'gsettings': 'libglib2.0-bin',
}
FILES = {
    '/usr/libexec/at-spi-bus-launcher': 'at-spi2-core',
    '/usr/lib/speech-dispatcher-modules/sd_dummy': 'speech-dispatcher',
}


def require_tools():
    missing = sorted({package for tool, package in TOOLS.items() if shutil.which(tool) is None}
                     | {package for path, package in FILES.items() if not os.path.exists(path)})
    try:
        import pyatspi  # noqa: F401
    except ImportError:
        missing.append('python3-pyatspi')
    if missing:
        raise Failure('missing Debian packages (scripts/install-deps build test): ' + ', '.join(missing))
    # Orca will not start beside another Orca of the same user, and --replace would end that one.
    others = subprocess.run(['pgrep', '-u', str(os.getuid()), '-x', 'orca'], capture_output=True, text=True)
    if others.stdout.strip():
        raise Failure(f'another Orca runs for this user (pid {others.stdout.split()}): Orca refuses to start '
                      'beside it, and this test ends no process it did not start')


class OrcaLog:
    """Orca's debug log, read line by line from a pseudo-terminal as Orca writes it."""

    # An utterance, then the voice it is spoken with: a dictionary, or a list of them.
    SPEECH = re.compile(r"SPEECH OUTPUT: '(.*)'(\s*\[?\{.*\}\]?)?\s*$")
    # Orca 48 hands a say-all to the speech server an utterance at a time, each once the one before
    # has been spoken, and logs each as a say-all context, not as speech output: the object, what
    # is said of its text, and where in the text that is.
    SAY_ALL = re.compile(r"SAY ALL: .*? '(.*)' \(-?\d+--?\d+, current: -?\d+\)\s*$")

    def __init__(self):
        self.master, slave = pty.openpty()
        tty.setraw(slave)
        self.slave_path = os.ttyname(slave)
        self._slave = slave
        self.lines = []
        self.last_line_at = time.monotonic()
        self._lock = threading.Lock()
        self._thread = threading.Thread(target=self._read, daemon=True)
        self._thread.start()

    def _read(self):
        pending = b''
        while True:
            try:
                chunk = os.read(self.master, 65536)
            except OSError:
                break
            if not chunk:
                break
            pending += chunk
            *complete, pending = pending.split(b'\n')
            with self._lock:
                self.lines.extend(line.decode('utf-8', 'replace').rstrip('\r') for line in complete)
                if complete:
                    self.last_line_at = time.monotonic()

    def mark(self):
        with self._lock:
            return len(self.lines)

    def wait_quiet(self, quiet=0.25, limit=3.0):
        """Waits until Orca has written nothing for `quiet` seconds, `limit` at the most: Orca is
        done with what it was told, as a player who listens waits to be before the next key."""
        end = time.monotonic() + limit
        while time.monotonic() < end:
            with self._lock:
                since = time.monotonic() - self.last_line_at
            if since >= quiet:
                return
            time.sleep(min(quiet - since, end - time.monotonic()) + 0.01)

    def spoken(self, since=0, until=None):
        with self._lock:
            lines = self.lines[since:until]
        said = []
        for line in lines:
            match = self.SPEECH.search(line) or self.SAY_ALL.search(line)
            if match and match.group(1).strip():
                said.append(match.group(1))
        return said

    def text(self, since=0):
        with self._lock:
            return '\n'.join(self.lines[since:])


class Session:
    def __init__(self, processes, workdir, display_name=None):
        self.processes = processes
        self.workdir = workdir
        self.display_name = display_name
        self.env = {}

    def start(self):
        home = os.path.join(self.workdir, 'home')
        runtime = os.path.join(self.workdir, 'run')
        for folder in (home, runtime):
            os.makedirs(folder, mode=0o700)
        env = {key: value for key, value in os.environ.items()
               if not key.startswith(('DBUS_', 'XDG_', 'QT_', 'AT_SPI', 'WAYLAND', 'GTK_', 'SPEECHD'))}
        env.update(HOME=home, XDG_RUNTIME_DIR=runtime, XDG_CONFIG_HOME=os.path.join(home, '.config'),
                   XDG_DATA_HOME=os.path.join(home, '.local', 'share'), XDG_CACHE_HOME=os.path.join(home, '.cache'),
                   LANG='C.UTF-8', LC_ALL='C.UTF-8', NO_AT_BRIDGE='0')
        env.pop('DISPLAY', None)
        self.env = env
        self._start_x()
        self._start_bus()
        self._start_speech()

    def _start_x(self):
        name = testrun.start_xvfb(self.processes, env=self.env, display=self.display_name)
        self.env['DISPLAY'] = name
        testrun.start_openbox(self.processes, self.env)
        log(f'Xvfb on {name} with openbox')

    def _start_bus(self):
        bus = self.processes.start(['dbus-daemon', '--session', '--nofork', '--print-address=1'],
                                   env=self.env, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        address = bus.stdout.readline().strip()
        if not address:
            raise Failure('dbus-daemon gave no address')
        self.env['DBUS_SESSION_BUS_ADDRESS'] = address
        # What the bus starts on demand (dconf, the accessibility registry) runs in this session.
        subprocess.run(['dbus-update-activation-environment', 'DISPLAY', 'HOME', 'XDG_RUNTIME_DIR',
                        'XDG_CONFIG_HOME', 'XDG_DATA_HOME', 'XDG_CACHE_HOME', 'LANG', 'LC_ALL'],
                       env=self.env, check=True, capture_output=True)
        # As a desktop switches accessibility on: the setting the accessibility bus launcher reads.
        subprocess.run(['gsettings', 'set', 'org.gnome.desktop.interface', 'toolkit-accessibility', 'true'],
                       env=self.env, check=True, capture_output=True)
        self.processes.start(['/usr/libexec/at-spi-bus-launcher', '--launch-immediately'], env=self.env,
                             stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        wait_until('the accessibility bus', lambda: subprocess.run(
            ['dbus-send', '--session', '--print-reply', '--dest=org.a11y.Bus', '/org/a11y/bus', 'org.a11y.Bus.GetAddress'],
            env=self.env, capture_output=True).returncode == 0, 20)
        enabled = subprocess.run(['dbus-send', '--session', '--print-reply', '--dest=org.a11y.Bus', '/org/a11y/bus',
                                  'org.freedesktop.DBus.Properties.Get', 'string:org.a11y.Status', 'string:IsEnabled'],
                                 env=self.env, capture_output=True, text=True).stdout
        if 'boolean true' not in enabled:
            raise Failure('the accessibility bus does not report accessibility as enabled: ' + enabled)
        log('session bus and accessibility bus up, accessibility enabled')

    def _start_speech(self):
        # speech-dispatcher with nothing but its dummy module: no sound card needed, and Orca
        # still goes through the whole of its speech path.
        config = os.path.join(self.env['XDG_CONFIG_HOME'], 'speech-dispatcher')
        os.makedirs(os.path.join(config, 'modules'))
        with open(os.path.join(config, 'speechd.conf'), 'w') as conf:
            conf.write('AddModule "dummy" "sd_dummy" ""\nDefaultModule dummy\nLanguageDefaultModule "de" "dummy"\n'
                       'AudioOutputMethod "libao"\nDisableAutoSpawn\n')
        self.processes.start(['speech-dispatcher', '--run-single', '--timeout', '0', '--config-dir', config],
                             env=self.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        socket = os.path.join(self.env['XDG_RUNTIME_DIR'], 'speech-dispatcher', 'speechd.sock')
        wait_until('speech-dispatcher', lambda: os.path.exists(socket), 20)
        log('speech-dispatcher with its dummy module')

    def start_orca(self, orca_log):
        # Orca's own settings: the defaults it writes on a first start, nothing more.
        orca = self.processes.start(['orca', '--debug', '--debug-file', orca_log.slave_path], env=self.env,
                                    stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        wait_until('Orca to start', lambda: orca.poll() is not None or 'Orca ready' in orca_log.text()
                   or 'ORCA: Loading' in orca_log.text(), 60)
        if orca.poll() is not None:
            raise Failure(f'Orca ended at once (exit status {orca.returncode})')
        wait_until('Orca to be ready', lambda: 'listening for keyboard' in orca_log.text().lower()
                   or 'INFO: Orca is ready' in orca_log.text() or "SPEECH OUTPUT: 'Screen reader on.'" in orca_log.text(),
                   60)
        log('Orca up')
        return orca


def wait_until(what, probe, timeout):
    """As the shared wait, through a tree and a log read while the game and Orca change them."""
    return testrun.wait_until(what, probe, timeout, tolerate=Exception)


class Player:
    """The game and the keys a player presses, and what Orca said in between."""

    def __init__(self, session, processes, orca_log, game_path):
        self.session = session
        self.orca_log = orca_log
        self.stderr_path = os.path.join(session.workdir, 'game.stderr')
        self.stderr = open(self.stderr_path, 'w')
        self.key_event_errors = 0
        env = dict(session.env)
        env.update(QT_QPA_PLATFORM='xcb', QT_LINUX_ACCESSIBILITY_ALWAYS_ON='1')
        self.game = processes.start([game_path], env=env, stdout=subprocess.DEVNULL, stderr=self.stderr)
        # This script's own view of the tree, on the same buses.
        os.environ.update({k: v for k, v in session.env.items() if k in (
            'DISPLAY', 'DBUS_SESSION_BUS_ADDRESS', 'XDG_RUNTIME_DIR', 'HOME')})
        self.steps = []

    def key(self, *keys):
        if self.game.poll() is not None:
            raise Failure(f'the game ended (exit status {self.game.returncode})')
        self.orca_log.wait_quiet()
        subprocess.run(['xdotool', 'key', '--delay', '60', *keys], env=self.session.env, check=True)

    def type(self, text):
        """Types as a player who listens: each character once Orca has echoed the one before."""
        for character in text:
            self.orca_log.wait_quiet()
            mark = self.orca_log.mark()
            subprocess.run(['xdotool', 'type', character], env=self.session.env, check=True)
            self.wait_spoken(f'Orca to echo "{character}"', mark, lambda said: character in said, 10)

    def window(self):
        """The game's window that is shown now."""
        app = atspitree.game_application()
        if app is None:
            return None
        return next((window for window in app if window is not None and atspitree.showing(window)), None)

    def focused(self):
        return atspitree.find_inside(self.window(), atspitree.focused)

    def find(self, role, name_start):
        return atspitree.find(self.window(), lambda n: atspitree.has_role(n, role) and n.name.startswith(name_start))

    def wait_window(self, name, timeout=20):
        return wait_until(f'the window "{name}"', lambda: (w := self.window()) is not None and w.name == name and w, timeout)

    def wait_focus(self, name, timeout=20):
        return wait_until(f'the focus on "{name}"', lambda: (f := self.focused()) is not None and f.name == name and f,
                          timeout)

    def wait_spoken(self, what, since, check, timeout=20):
        """Waits until Orca has said something that passes check; gives all it said since."""
        return wait_until(what, lambda: check(' | '.join(self.orca_log.spoken(since))) and self.orca_log.spoken(since),
                          timeout)

    def step(self, name, since, expected, timeout=20, settle=0.3):
        """Waits for every phrase of expected in what Orca spoke since the mark; records it."""
        def heard(text):
            return all(said_in(phrase, text) for phrase in expected)
        try:
            said = self.wait_spoken(f'Orca to say {expected}', since, heard, timeout)
        except Failure as failure:
            if str(failure).startswith('interrupted'):
                raise
            said = self.orca_log.spoken(since)
            log(f'{name}: Orca said {said!r}')
            self.steps.append((name, said, False))
            raise Failure(f'{name}: Orca did not say all of {expected}; it said {said!r}')
        # What follows at once belongs to the same step.
        time.sleep(settle)
        said = self.orca_log.spoken(since)
        log(f'{name}: Orca said {said!r}')
        self.steps.append((name, said, True))
        self.note_key_event_errors(name)
        return said

    def note_key_event_errors(self, name):
        """Names the step in which the game reported a key that its screen reader did not answer
        in time, so that a failure says where it happened."""
        self.stderr.flush()
        with open(self.stderr_path) as err:
            count = err.read().count('keyEventError')
        if count > self.key_event_errors:
            log(f'{name}: the game reported {count - self.key_event_errors} keyEventError on stderr')
            self.key_event_errors = count


# Set to 1, the script goes on past a step whose phrases Orca did not say, and lists them all.
SURVEY = os.environ.get('KELVARN_ORCA_SURVEY') == '1'


class OneOf:
    """A phrase that Orca words one way or the other, by its version: heard if one wording is. A
    wording is a string, or a pattern where the words come between others the script cannot know."""

    def __init__(self, *wordings):
        self.wordings = wordings

    def __repr__(self):
        return ' or '.join(repr(wording) for wording in self.wordings)


def said_in(phrase, text):
    if isinstance(phrase, OneOf):
        return any(said_in(wording, text) for wording in phrase.wordings)
    if isinstance(phrase, re.Pattern):
        return phrase.search(text) is not None
    return phrase in text


# Orca 43 (with at-spi 2.46) says a push button's role "push button", Orca 48 (with at-spi 2.56)
# "button", as that at-spi names the role; on either, the wording names that role and no other.
BUTTON_ROLE = r'(?:push )?button'


def button(name):
    """The push button `name` as Orca says it when it gets the focus."""
    return OneOf(f'{name} push button', f'{name} button')


def says_button(said, name):
    """Whether the utterance `said` begins with the push button `name`."""
    return re.match(re.escape(name) + ' ' + BUTTON_ROLE + r'\b', said) is not None


FOCUS = re.compile(r'^(Würfeln|Ausgeführt|Bierometer|Start|Stop|Ok|Abbrechen) ' + BUTTON_ROLE + r'\.?$')


# A value the script does not know: what a label of the statistics shows, one utterance of its own.
VALUE = r'[^|\s][^|]*'


def read_by_label(rows, turns):
    """The statistics' rows as a say-all reads them: Orca 43 reads Ok's description, the rows in
    sentences; Orca 48 reads the table's labels one after the other, an utterance each, in their
    reading order: each caption, then its value, unit and player."""
    by_label = [r'Teilnehmende Spieler: \| 3(?: \||$)',
                rf'Schnellstes Bierchen: \| {VALUE} \| Sek\. \| von Spieler \| {VALUE}',
                r' \| Sek\. \| von Spieler \| ',
                rf'Langsamstes Bierchen: \| {VALUE} \| Sek\. \| von Spieler \| {VALUE}',
                rf'Am meisten getrunken: \| {VALUE} \| Bier \| von Spieler \| {VALUE}',
                r' \| Bier \| von Spieler \| ',
                rf'Am wenigsten getrunken: \| {VALUE} \| Bier \| von Spieler \| {VALUE}',
                rf'Insgesamt getrunken: \| {VALUE} \| Bier(?: \||$)',
                rf'Gespielte Runden: \| {turns}(?: \||$)']
    if len(by_label) != len(rows):
        raise Failure('the statistics\' rows and their reading by label do not match')
    return [OneOf(row, re.compile(labels)) for row, labels in zip(rows, by_label)]


# The rules as a screen reader reads them: each rule's throw, as the table means its dice, then its
# text, as its label has it (the fifth begins with a blank).
RULE_ROWS = [('Zwei Einsen und ein beliebiger dritter Würfel', '0.1l Bier selber trinken'),
             ('Drei Einsen', 'Eine runde Kurzen'),
             ('Zwei Sechsen und ein beliebiger dritter Würfel', 'Nächster muss 0.1l Bier trinken'),
             ('Drei Sechsen', 'Nachster muss 0.2l Bier trinken'),
             ('Eine Eins, eine Zwei und eine Vier, in beliebiger Reihenfolge',
              ' Derjenige der am wenigsten bisher getrunken hat, muss 0.1l Bier trinken'),
             ('Drei Dreien', 'Richtungswechsel'),
             ('Drei Zweien, drei Vieren oder drei Fünfen',
              'Bei Pasch mit 2,4 oder 5 ist der Aktuelle Spieler nochmal an der Reihe')]
# Ok's description, a sentence for each rule.
RULES = [f'{dice}: {text.strip()}.' for dice, text in RULE_ROWS]
TIP = 'Tipp: Vor Spielbeginn sollten erst einmal die Spielernummern festgelegt werden'


def read_rules():
    """The rules as a say-all reads them: Orca 43 reads Ok's description, a sentence for each rule;
    Orca 48 reads the page from its heading, an utterance for each object: each rule's throw, then
    its text."""
    by_object = [re.compile(re.escape(dice) + r' \| ' + re.escape(text)) for dice, text in RULE_ROWS]
    return ([OneOf(rule, pattern) for rule, pattern in zip(RULES, by_object)]
            + [OneOf(TIP + '.', re.compile(re.escape(TIP)))])


def read_penalty():
    """The penalty as a say-all reads it: Orca 43 reads Ok's description, the three sentences;
    Orca 48 the page from its title, an utterance for each label (its log of a say-all writes the
    two blanks before "Opfer" as one)."""
    sentences = [(r'Folgender Spieler wird mit einem Kurzen bestraft: Spieler \d+, wegen seiner ausgesprochen '
                  r'schlechten Trinkleistung\.'),
                 r'Spieler \d+, wegen der Gerechtigkeits halber, da er bisher weitgehendst verschont wurde\.',
                 r'Spieler \d+ darf wegen besonderer Tinkleistung ein weitern Kurzen an ein beliebiges  Opfer ausschenken\.']
    by_label = [(r'Bestrafung \| Folgender Spieler wird mit einem Kurzen bestraft: \| Spieler \| \d+ \| , wegen '
                 r'seiner ausgesprochen schlechten Trinkleistung'),
                r'Spieler \| \d+ \| , wegen der Gerechtigkeits halber, da er bisher weitgehendst verschont wurde',
                r'Spieler \| \d+ \| darf wegen besonderer Tinkleistung ein weitern Kurzen an ein beliebiges +Opfer']
    return [OneOf(re.compile(sentence), re.compile(labels)) for sentence, labels in zip(sentences, by_label)]


def play(session, processes, orca_log, game_path):
    p = Player(session, processes, orca_log, game_path)
    missed = []

    def step(name, since, expected, timeout=15, settle=0.3):
        try:
            return p.step(name, since, expected, timeout, settle)
        except Failure as failure:
            if not SURVEY or str(failure).startswith('interrupted'):
                raise
            missed.append(str(failure))
            return orca_log.spoken(since)

    def notices(since):
        """The notifications Orca read since the mark: Orca 43 says the role and the text in one
        utterance, Orca 48 the role alone, then the text."""
        said = orca_log.spoken(since)
        read = []
        for i, utterance in enumerate(said):
            if utterance.startswith('notification '):
                read.append(utterance[len('notification '):].rstrip('.'))
            elif utterance.rstrip('.') == 'notification' and i + 1 < len(said):
                read.append(said[i + 1].rstrip('.'))
        return read

    def hear(since, phrase):
        """As a blind player does: the next key only once Orca has said where the focus is."""
        p.wait_spoken(f'Orca to say {phrase!r}', since, lambda text: said_in(phrase, text))

    def message():
        node = p.find('notification', '')
        if node is None and SURVEY:
            # A game whose message is a plain label, for the record of what Orca said before.
            window = p.window()
            node = next((n for n in window if atspitree.has_role(n, 'label') and 'Spieler' in n.name), None)
        return node.name if node is not None else None

    def open_by_key(key, label, window):
        """The key a corner label has; in a survey of a game without it, the label pressed
        through AT-SPI instead, as a player could only find it by flat review."""
        p.key(key)
        try:
            return p.wait_window(window, 5 if SURVEY else 20)
        except Failure:
            if not SURVEY:
                raise
        missed.append(f'{key} did not open {window}')
        atspitree.press(p.find('push button', label))
        return p.wait_window(window)

    # The welcome window: its name, its question and the entry with the text already in it.
    mark = orca_log.mark()
    p.wait_window('Wilkommen')
    p.wait_focus('Anzahl Spieler:')
    step('welcome', mark, ['Wilkommen frame', 'Anzahl Spieler: eine Zahl von 1 bis 20', 'Anzahl Spieler: text', '0'])

    # An invalid count: "Eingabe ungültig" as it appears, while the focus is on Ok.
    mark = orca_log.mark()
    p.key('BackSpace')
    hear(mark, '0')
    p.type('21')
    p.key('Tab')
    p.wait_focus('Ok')
    hear(mark, button('Ok'))
    p.key('space')
    step('invalid count', mark, [button('Ok'), 'Eingabe ungültig'])
    mark = orca_log.mark()
    p.key('shift+Tab')
    p.wait_focus('Anzahl Spieler:')
    step('back to the entry', mark, ['Anzahl Spieler: text', '21', 'Eingabe ungültig'])

    # A valid count: the board and its first message.
    mark = orca_log.mark()
    # The box came back with its text selected: one BackSpace takes it all. Orca 43 says so; Orca
    # 48 says the text that went, then that nothing is selected any more.
    mark = orca_log.mark()
    p.key('BackSpace')
    hear(mark, OneOf('Selection deleted', '21 | Text unselected'))
    p.type('3')
    mark = orca_log.mark()
    p.key('Tab')
    p.wait_focus('Ok')
    hear(mark, button('Ok'))
    p.key('space')
    p.wait_window('Spielfeld')
    first = wait_until('the first message', message, 10)
    step('valid count', mark, ['Spielfeld frame', 'F1: Regeln. F2: Statistik. Strg+Q: Beenden.', first,
                               button('Würfeln')])

    turns = 0
    drinks = 0
    extras_done = False
    while turns < TURNS_TO_PENALTY:
        if remaining() < 30:
            raise Failure(f'out of time after {turns} turns')
        # Three throws; the player hears the judged throw and where the focus went, as Orca says
        # them, and nothing else tells the script that the dice have settled.
        mark = orca_log.mark()
        p.key('space', 'space', 'space')
        wait_until(f'Orca to say the judged throw {turns + 1}', lambda: (notices(mark) or SURVEY) and any(
            FOCUS.match(said) and not said.startswith('Würfeln') for said in orca_log.spoken(mark)), 20)
        judged = message()
        focus = next(said for said in orca_log.spoken(mark) if FOCUS.match(said) and not said.startswith('Würfeln'))
        dice = [p.find('image', f'Würfel {i}: ') for i in (1, 2, 3)]
        faces = [d.name if d is not None else None for d in dice]
        if any(f is None or not re.fullmatch(r'Würfel [123]: [1-6]', f) for f in faces):
            raise Failure(f'after throw {turns + 1} the dice do not read their faces as numbers: {faces}')
        # The three faces before the message, once: not again for the ticks of the roll.
        thrown = 'Würfel: ' + ', '.join(f[-1] for f in faces) + '. '
        if not judged.startswith(thrown):
            raise Failure(f'after throw {turns + 1} the message does not begin with its faces: {judged!r}')
        said = step(f'throw {turns + 1} ({", ".join(faces)})', mark, [judged, focus.rstrip('.')], settle=0)
        heard = ' | '.join(said)
        if heard.count('Würfel:') != 1 or heard.count(judged[len(thrown):]) != 1:
            raise Failure(f'throw {turns + 1}: Orca did not say the faces and the message once each: {said!r}')
        if focus.startswith('Bierometer'):
            mark = orca_log.mark()
            p.key('space')
            p.wait_window('Bierometer')
            # The drinker, as the window shows the number.
            drinker = next((n.name for n in p.window() if atspitree.has_role(n, 'label') and n.name.isdigit()), '?')
            step('drink timer', mark, ['Bierometer frame', f'Spieler {drinker} trinkt.', button('Start')])
            mark = orca_log.mark()
            p.key('space')
            hear(mark, button('Stop'))
            mark = orca_log.mark()
            p.key('space')
            step('drink stopped', mark, [button('Ok'), 'Sek. von Spieler'])
            mark = orca_log.mark()
            p.key('space')
            p.wait_window('Spielfeld')
            step('back from the drink timer', mark, ['Spielfeld frame', judged, button('Ausgeführt')])
            drinks += 1
        mark = orca_log.mark()
        p.key('space')
        turns += 1
        if turns == TURNS_TO_PENALTY:
            break
        wait_until(f'Orca to say the turn {turns} completed', lambda: (notices(mark) or SURVEY) and any(
            says_button(said, 'Würfeln') for said in orca_log.spoken(mark)), 20)
        step(f'turn {turns} completed', mark, [message(), button('Würfeln')], settle=0)
        if drinks and not extras_done:
            extras_done = True
            # The rules and the statistics by their keys, and back.
            mark = orca_log.mark()
            open_by_key('F1', 'Regeln', 'Regeln')
            step('rules by F1', mark, ['Regeln frame', 'Regeln. Ein Würfelspiel von Kelvarn.', button('Ok')]
                 + RULES[:1])
            mark = orca_log.mark()
            p.key('KP_Add')
            step('rules read by say-all', mark, read_rules(), timeout=40)
            mark = orca_log.mark()
            p.key('space')
            p.wait_window('Spielfeld')
            step('back from the rules', mark, ['Spielfeld frame', message(), button('Würfeln')])
            mark = orca_log.mark()
            open_by_key('F2', 'Statistik', 'Statistik')
            rows = ['Teilnehmende Spieler: 3.', 'Schnellstes Bierchen: ', ' Sek. von Spieler ', 'Langsamstes Bierchen: ',
                    'Am meisten getrunken: ', ' Bier von Spieler ', 'Am wenigsten getrunken: ', 'Insgesamt getrunken: ',
                    f'Gespielte Runden: {turns}.']
            step('statistics by F2', mark, ['Statistik frame', button('Ok')] + rows)
            mark = orca_log.mark()
            p.key('KP_Add')
            step('statistics read by say-all', mark, read_by_label(rows, turns))
            mark = orca_log.mark()
            p.key('space')
            p.wait_window('Spielfeld')
            step('back from the statistics', mark, ['Spielfeld frame', message(), button('Würfeln')])

    # The penalty after the 80th turn: its three sentences as the window appears.
    p.wait_window('Bestrafung')
    step('penalty', mark, ['Bestrafung frame', 'Folgender Spieler wird mit einem Kurzen bestraft: Spieler ',
                           ', wegen seiner ausgesprochen schlechten Trinkleistung. Spieler ',
                           ', wegen der Gerechtigkeits halber, da er bisher weitgehendst verschont wurde. Spieler ',
                           ' darf wegen besonderer Tinkleistung ein weitern Kurzen an ein beliebiges  Opfer ausschenken.',
                           button('Ok')])
    mark = orca_log.mark()
    p.key('KP_Add')
    step('penalty read by say-all', mark, read_penalty(), timeout=40)
    mark = orca_log.mark()
    p.key('space')
    p.wait_window('Spielfeld')
    step('back from the penalty', mark, ['Spielfeld frame', message(), button('Würfeln')])

    # The end, by its key.
    p.key('ctrl+q')
    try:
        wait_until('the game to end on Ctrl+Q', lambda: p.game.poll() is not None, 5 if SURVEY else 10)
    except Failure:
        if not SURVEY:
            raise
        missed.append('Ctrl+Q did not end the game')
        atspitree.press(p.find('push button', 'Beenden'))
        wait_until('the game to end on "Beenden"', lambda: p.game.poll() is not None, 10)
    if p.game.returncode != 0:
        raise Failure(f'the game ended with exit status {p.game.returncode}')
    log('Ctrl+Q ended the game')
    p.stderr.close()
    with open(p.stderr_path) as err:
        errors = err.read()
    if errors.strip():
        log('game stderr:\n' + errors)
    if 'keyEventError' in errors:
        unanswered = f'the game reported {errors.count("keyEventError")} keyEventError on stderr'
        if os.environ.get('KELVARN_ORCA_KEY_ERRORS') == 'report':
            log(unanswered + ' (counted, not failed: a sanitizers\' build answers the screen reader slower than the game)')
        else:
            missed.append(unanswered)
    stumbles = [line for line in orca_log.text().split('\n')
                if 'Could not process' in line or 'bad content sent to speak' in line]
    if stumbles:
        missed.append(f'Orca stumbled over the game\'s events: {stumbles[:5]}')
    log(f'{turns} turns, {drinks} drinks timed')
    if missed:
        raise Failure('; '.join(missed))


def main(argv):
    args = argv[1:]
    log_path = None
    display_name = None
    if '--log' in args:
        i = args.index('--log')
        log_path = args[i + 1]
        del args[i:i + 2]
    if '--display' in args:
        i = args.index('--display')
        display_name = args[i + 1]
        del args[i:i + 2]
    if len(args) != 1:
        print(__doc__, file=sys.stderr)
        return 2
    game_path = os.path.abspath(args[0])
    # The session is cleaned up on CTest's signal too, since every process of it runs in a
    # process group of its own that the signal does not reach.
    testrun.on_signals_fail()
    processes = Processes()
    workdir = tempfile.mkdtemp(prefix='kelvarn-orca-')
    orca_log = None
    try:
        require_tools()
        session = Session(processes, workdir, display_name)
        session.start()
        orca_log = OrcaLog()
        session.start_orca(orca_log)
        play(session, processes, orca_log, game_path)
        log('passed')
        return 0
    except Failure as failure:
        log(f'FAILED: {failure}')
        return 1
    finally:
        processes.stop_all()
        if orca_log is not None and log_path:
            os.makedirs(os.path.dirname(os.path.abspath(log_path)), exist_ok=True)
            with open(log_path, 'w') as out:
                out.write(orca_log.text())
            log(f"Orca's debug log: {log_path}")
        shutil.rmtree(workdir, ignore_errors=True)


if __name__ == '__main__':
    sys.exit(main(sys.argv))
