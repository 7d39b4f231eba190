"""The game's windows and the controls a player uses, as the scripts that drive the game find
them: each window's size, and each control's box (left, top, width, height) from its window's
top-left corner, at the window's own size (a window drawn smaller on a small screen has them at
its scale)."""

WINDOWS = {
    'Wilkommen': (323, 283),
    'Spielfeld': (385, 532),
    'Eigenschaften': (407, 377),
    'Bierometer': (463, 360),
    'Strafe': (371, 501),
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
RULES_LABEL = (0, 0, 17, 17)  # " ?", on the welcome window and on the board
END_LABEL = (368, 0, 17, 17)  # the board's " x": the part inside the window
TIMER_START = (56, 160, 169, 49)
TIMER_STOPP = (232, 160, 169, 49)
TIMER_OK = (160, 216, 129, 41)
STATISTICS_OK = (144, 304, 121, 41)
RULES_OK = (160, 608, 121, 41)

# An enabled picture button shows black lettering, at least this many dark pixels at the window's
# own size; a disabled one greys it.
ENABLED_DARK_PIXELS = 300
