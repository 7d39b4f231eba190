#!/usr/bin/env python3
"""The game on a small screen, under openbox: a netbook's 1024 x 600, a small projector's
800 x 480, and a 2x screen of each kind (QT_SCALE_FACTOR=2). Every window the tour reaches (the
welcome window, the rules from it and from the board, the board, the drink timer, the statistics)
lies whole on the screen, at the size it is drawn at there, centred; the rules' Ok, the board's
">>", " ?" and buttons, the timer's and the statistics' buttons take real clicks at their places
drawn smaller. The board, moved away by hand, is put back where it belongs. On a screen the
windows fit (a 2x one of 2048 x 1536) they keep their own sizes.

    small_screens.py GAME OUTPUT_DIR WIDTHxHEIGHT[@2x] [WINDOW_MANAGER]

The window manager is openbox unless named: one of xsession's, or mutter-wayland or kwin-wayland
for a headless Wayland desktop, the game on its Xwayland (none of them keeps a panel).

A window too large for the screen is drawn at the largest scale in 32nds at which it fits with
8 pixels of Qt's to each edge; the script works each window's scale out for itself.
Standard library only; the X tools are Xvfb, openbox, xdotool and xwininfo, and xwd for pictures.
"""

import math
import os
import re
import subprocess
import sys

# The shared module is imported from the source tree, which the tests leave as they found it.
sys.dont_write_bytecode = True
import xsession  # noqa: E402
from xsession import Display, Failure, Game, log, wait_until  # noqa: E402
from places import (WINDOWS, ENTRY, WELCOME_OK, CMDWURF, AUSGEFUEHRT, MESSEN, STANDINGS_LABEL, RULES_LABEL,
                    END_LABEL, TIMER_START, TIMER_STOPP, TIMER_OK, STATISTICS_OK, RULES_OK,
                    ENABLED_DARK_PIXELS)  # noqa: E402

TOOLS = {'Xvfb': 'xvfb', 'openbox': 'openbox', 'xdotool': 'xdotool', 'xwininfo': 'x11-utils', 'xwd': 'x11-apps'}

MARGIN = 8


def edge(value, scale):
    """An edge at the window's scale, rounded as Qt's qRound rounds it."""
    return value if scale == 1 else math.floor(value * scale + 0.5)


def scale_to_fit(size, area):
    """The scale the game draws a window of `size` at in a free area of `area` (Qt's pixels)."""
    if size[0] <= area[0] and size[1] <= area[1]:
        return 1.0
    room = min((area[0] - 2 * MARGIN) / size[0], (area[1] - 2 * MARGIN) / size[1])
    return min(1.0, max(0.25, math.floor(room * 32) / 32))


class Small:
    def __init__(self, display, game, ratio):
        self.display, self.game, self.ratio = display, game, ratio
        # openbox without panels leaves the whole screen free; Qt counts it in its own pixels.
        self.area = (display.width // ratio, display.height // ratio)
        self.shown = {}

    def scale(self, name):
        return scale_to_fit(WINDOWS[name], self.area)

    def size(self, name):
        """The window's size in the X server's pixels."""
        s = self.scale(name)
        return tuple(edge(v, s) * self.ratio for v in WINDOWS[name])

    def at(self, name, rect):
        """A control's box, drawn at the window's scale, in the X server's pixels."""
        s, r = self.scale(name), self.ratio
        x0, y0 = edge(rect[0], s), edge(rect[1], s)
        return (x0 * r, y0 * r, (edge(rect[0] + rect[2], s) - x0) * r, (edge(rect[1] + rect[3], s) - y0) * r)

    def place(self, name):
        """Where the window belongs: centred in the free area, rounded down as the game does."""
        s, r = self.scale(name), self.ratio
        w, h = (edge(v, s) for v in WINDOWS[name])
        return ((self.area[0] - w) // 2 * r, (self.area[1] - h) // 2 * r)

    def wait_window(self, name):
        """The one game window shown: of its size at its scale, at its place, whole on the screen."""
        d = self.display
        size, want = self.size(name), self.place(name)
        seen = []

        def shown():
            self.game.alive()
            windows = d.game_windows()
            seen[:] = windows
            if len(windows) != 1:
                return None
            w = windows[0]
            return w if (w.width, w.height) == size and (w.x, w.y) == want else None
        try:
            window = wait_until(f'{name} ({size[0]} x {size[1]}) alone at {want}', shown, timeout=15)
        except Failure as failure:
            d.save(f'failed-{name}')
            raise Failure(f'{d.width} x {d.height}: {failure}; visible game windows: {seen}') from None
        if window.x < 0 or window.y < 0 or window.x + window.width > d.width or window.y + window.height > d.height:
            raise Failure(f'{name} at {window.rect} is not whole on the {d.width} x {d.height} screen')
        if name not in self.shown:
            self.shown[name] = window.rect
            log(f'{name} drawn at {self.scale(name)}: {window.rect}, whole on the {d.width} x {d.height} screen')
        return window

    def dark(self, name, window, rect):
        return self.display.window_shot(window).dark(self.at(name, rect))

    def least(self, name):
        s = self.scale(name) * self.ratio
        return int(ENABLED_DARK_PIXELS * s * s * 0.8)

    def wait_enabled(self, name, window, *rects, disabled=()):
        def drawn():
            self.game.alive()
            shot = self.display.window_shot(window)
            return (all(shot.dark(self.at(name, r)) >= self.least(name) for r in rects)
                    and all(shot.dark(self.at(name, r)) == 0 for r in disabled))
        try:
            wait_until(f'{name}: {rects} enabled, {disabled} disabled', drawn, timeout=20, interval=0.1)
        except Failure:
            self.display.save_window(f'failed-{name}', window)
            raise

    def click(self, name, window, rect):
        self.display.click(window, self.at(name, rect))

    def save(self, label, window):
        self.display.save_window(label, window)


def tour(small, label):
    d, game = small.display, small.game
    welcome = small.wait_window('Wilkommen')
    small.wait_enabled('Wilkommen', welcome, WELCOME_OK)
    small.click('Wilkommen', welcome, RULES_LABEL)
    rules = small.wait_window('Regeln')
    small.wait_enabled('Regeln', rules, RULES_OK)
    small.click('Regeln', rules, RULES_OK)
    welcome = small.wait_window('Wilkommen')
    log('the rules from the welcome window: whole on the screen, and their Ok took a click')

    small.click('Wilkommen', welcome, ENTRY)
    d.key('ctrl+a')
    d.type('3')
    small.click('Wilkommen', welcome, WELCOME_OK)
    board = small.wait_window('Spielfeld')
    small.wait_enabled('Spielfeld', board, CMDWURF, disabled=(AUSGEFUEHRT, MESSEN))
    small.save(f'spielfeld-{label}', board)

    # Moved away by hand, the board is put back where it belongs and stays there: asked of the X
    # server in Qt's pixels instead of its own, a 2x window would land at half its place.
    d.tool('xdotool', 'windowmove', str(board.id), '3', '5')
    try:
        wait_until('the board to be seen moved', lambda: game.alive() and any(
            w.rect != board.rect for w in d.game_windows()), timeout=3, interval=0.02)
    except Failure:
        log('the board was put back before it was seen moved')
    settled = []

    def back_for_good():
        game.alive()
        windows = d.game_windows()
        settled.append(len(windows) == 1 and windows[0].rect == board.rect)
        return len(settled) >= 8 and all(settled[-8:])
    try:
        wait_until(f'the board back at {board.rect} for good', back_for_good, timeout=20, interval=0.2)
    except Failure as failure:
        raise Failure(f'{failure}; it is at {[w.rect for w in d.game_windows()]}') from None
    log(f'the board, moved to 3,5, is back at {board.rect} for good')

    def from_board(board, opener, name, ok, picture):
        """A window opened from the board by a click, pictured, and left by a click on its Ok."""
        small.click('Spielfeld', board, opener)
        window = small.wait_window(name)
        small.wait_enabled(name, window, ok)
        small.save(f'{picture}-{label}', window)
        small.click(name, window, ok)
        return small.wait_window('Spielfeld')

    board = from_board(board, RULES_LABEL, 'Regeln', RULES_OK, 'regeln')
    log('the rules from the board: whole on the screen, and their Ok took a click')
    board = from_board(board, STANDINGS_LABEL, 'Eigenschaften', STATISTICS_OK, 'eigenschaften')
    log('">>" and the statistics\' Ok took their clicks')

    # Turns until a drink is due, clicked at the buttons' places drawn smaller.
    for turn in range(1, 61):
        for _ in range(3):
            small.click('Spielfeld', board, CMDWURF)
        shot = wait_until('the throw to end', lambda: (
            game.alive() and (lambda s: s if s.dark(small.at('Spielfeld', AUSGEFUEHRT)) >= small.least('Spielfeld')
                              or s.dark(small.at('Spielfeld', MESSEN)) >= small.least('Spielfeld') else None)(
                d.window_shot(board))), timeout=20, interval=0.1)
        if shot.dark(small.at('Spielfeld', MESSEN)) >= small.least('Spielfeld'):
            small.click('Spielfeld', board, MESSEN)
            timer = small.wait_window('Bierometer')
            small.wait_enabled('Bierometer', timer, TIMER_START, disabled=(TIMER_STOPP, TIMER_OK))
            small.click('Bierometer', timer, TIMER_START)
            small.wait_enabled('Bierometer', timer, TIMER_STOPP, disabled=(TIMER_START,))
            small.click('Bierometer', timer, TIMER_STOPP)
            small.wait_enabled('Bierometer', timer, TIMER_OK, disabled=(TIMER_STOPP,))
            small.save(f'bierometer-{label}', timer)
            small.click('Bierometer', timer, TIMER_OK)
            board = small.wait_window('Spielfeld')
            small.wait_enabled('Spielfeld', board, AUSGEFUEHRT, disabled=(MESSEN,))
            log(f'turn {turn}: a drink timed, every button of the drink timer clicked')
            break
        small.click('Spielfeld', board, AUSGEFUEHRT)
        small.wait_enabled('Spielfeld', board, CMDWURF, disabled=(AUSGEFUEHRT, MESSEN))
    else:
        raise Failure('no drink was due in 60 turns')

    small.click('Spielfeld', board, END_LABEL)
    game.wait_exit('" x"')


def main():
    found = re.fullmatch(r'(\d+)x(\d+)(@2x)?', sys.argv[3]) if len(sys.argv) in (4, 5) else None
    manager = sys.argv[4] if len(sys.argv) == 5 else 'openbox'
    wayland = manager in ('mutter-wayland', 'kwin-wayland')
    if manager not in xsession.WINDOW_MANAGERS and not wayland:
        found = None
    if not found:
        print(__doc__, file=sys.stderr)
        return 2
    binary, outdir = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    width, height, ratio = int(found.group(1)), int(found.group(2)), 2 if found.group(3) else 1
    missing = xsession.missing_tools(TOOLS)
    if missing:
        print('e2e/small needs ' + ', '.join(missing) + '. `scripts/install-deps build test` installs them.',
              file=sys.stderr)
        return 1
    xsession.BUDGET['seconds'] = 170.0
    xsession.clean_output(outdir)
    xsession.on_signals_fail()
    label = sys.argv[3] + ('' if manager == 'openbox' else f'-{manager}')

    def check(processes, workdir):
        display = Display(processes, workdir, outdir, width, height)
        if wayland:
            # A Wayland desktop of that size, the game on its Xwayland.
            display.start_wayland(manager[:-len('-wayland')])
        else:
            display.start_server()
            display.start_window_manager(manager)
        extra = {'QT_SCALE_FACTOR': '2'} if ratio == 2 else {}
        game = Game(display, binary, 'de_DE.UTF-8', label, extra_env=extra)
        small = Small(display, game, ratio)
        log(f'{width} x {height}' + (' at 2x' if ratio == 2 else '') + ': the windows are to be drawn at '
            + ', '.join(f'{name} {small.scale(name)}' for name in WINDOWS))
        tour(small, label)
        log('passed')
        return 0

    return xsession.run_session(outdir, f'kelvarn-small-{label}-', check)


if __name__ == '__main__':
    sys.exit(main())
