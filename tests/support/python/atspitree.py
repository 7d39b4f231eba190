"""The game as an assistive technology finds it in the AT-SPI tree: its application, a node by
what it is (its role), a node's states, and pressing a button by its action. pyatspi is imported where it
is first needed, so that a script can say first that python3-pyatspi is missing and set up the
buses it talks to."""

from testrun import Failure


# The roles the tests ask for, by the name at-spi 2.46 gives them. Names are not kept from one
# version to the next (2.56 calls the push button "button"); the role's number is, so a node's
# role is compared as that number, never as its name.
_ROLES = {
    'push button': 'ROLE_PUSH_BUTTON',
    'frame': 'ROLE_FRAME',
    'window': 'ROLE_WINDOW',
    'text': 'ROLE_TEXT',
    'label': 'ROLE_LABEL',
    'image': 'ROLE_IMAGE',
    'notification': 'ROLE_NOTIFICATION',
}


def role(name):
    """The role named so; a name the tests do not know is a mistake in the test."""
    import pyatspi
    return getattr(pyatspi, _ROLES[name])


def has_role(node, *names):
    """Whether node is of one of the roles named."""
    return node.getRole() in {role(name) for name in names}


def has_state(node, state):
    return node.getState().contains(state)


def showing(node):
    import pyatspi
    return has_state(node, pyatspi.STATE_SHOWING)


def focused(node):
    import pyatspi
    return has_state(node, pyatspi.STATE_FOCUSED)


def enabled(node):
    import pyatspi
    return has_state(node, pyatspi.STATE_ENABLED)


def find(root, predicate):
    """The first node under root, root included, that passes predicate; a part of the tree
    that goes away while it is read (windows come and go) has none."""
    if root is None:
        return None
    try:
        if predicate(root):
            return root
    except Exception:
        return None
    return find_inside(root, predicate)


def find_inside(root, predicate):
    """As find, root itself left out: a window reports itself focused beside the control that
    has the focus in it."""
    try:
        children = list(root) if root is not None else []
    except Exception:
        return None
    for child in children:
        found = find(child, predicate)
        if found is not None:
            return found
    return None


def game_application():
    """The game on the accessibility bus. Each question asked is one the game answers beside
    the screen reader's, whose keys it must answer in time: no more than needed."""
    import pyatspi
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.name.lower() == 'kelvarn':
            return app
    return None


def press(node):
    """Presses a button as a screen reader does, through its Press action."""
    action = node.queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    if 'Press' not in names:
        raise Failure(f'"{node.name}" offers no Press action (it has {names})')
    action.doAction(names.index('Press'))
