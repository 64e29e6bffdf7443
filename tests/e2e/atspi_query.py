# What the running mamekazoe shows a screen reader, read through AT-SPI
# for tests/e2e/screen_reader.sh. Objects are found by role and name in
# the program's accessible tree, windows that are showing first.
# Usage: python3 atspi_query.py COMMAND ROLE NAME [ARGUMENT]
#   name ROLE NAME          prints the object's name (NAME * matches any)
#   text ROLE NAME          prints the object's text (its Text interface)
#   state ROLE NAME STATE   exits 0 when the object has that state (focused, ...)
#   actions ROLE NAME       prints the object's action names, one a line
#   do ROLE NAME ACTION     performs the action
#   extents ROLE NAME       prints x y width height on the screen
#   count ROLE NAME         prints how many showing objects match
#   tree                    prints the program's tree, for a failure report
# Any command may follow "in FRAME-NAME", which looks in that window alone.
import sys

import pyatspi

APP = "mamekazoe"


def program():
    desktop = pyatspi.Registry.getDesktop(0)
    for app in desktop:
        if app is not None and app.name == APP:
            return app
    sys.exit("no accessible application named %s" % APP)


# Debian 13's at-spi2-core (2.56) names the push button role "button".
SAME_ROLES = {"push button": "button"}


def has_role(obj, role):
    own = obj.getRoleName()
    return SAME_ROLES.get(own, own) == SAME_ROLES.get(role, role)


def find(root, role, name):
    matches = []
    queue = [root]
    while queue:
        obj = queue.pop(0)
        if has_role(obj, role) and name in ("*", obj.name):
            matches.append(obj)
        queue.extend(child for child in obj if child is not None)
    if not matches:
        sys.exit("no %s named %r" % (role, name))
    showing = [m for m in matches if m.getState().contains(pyatspi.STATE_SHOWING)]
    return (showing or matches)[0]


def tree(obj, depth=0):
    text = ""
    try:
        text = " " + repr(obj.queryText().getText(0, -1))
    except NotImplementedError:
        pass
    states = obj.getState()
    shown = "" if states.contains(pyatspi.STATE_SHOWING) else " (not showing)"
    print("%s[%s] %r%s%s" % ("  " * depth, obj.getRoleName(), obj.name, shown, text))
    for child in obj:
        if child is not None:
            tree(child, depth + 1)


def matches(root, role, name):
    count = 0
    queue = [root]
    while queue:
        obj = queue.pop(0)
        if (has_role(obj, role) and name in ("*", obj.name)
                and obj.getState().contains(pyatspi.STATE_SHOWING)):
            count += 1
        queue.extend(child for child in obj if child is not None)
    return count


def main(argv):
    app = program()
    if argv[1] == "in":
        windows = [w for w in app if w is not None and w.name == argv[2]]
        if not windows:
            sys.exit("no window named %r" % argv[2])
        app = windows[0]
        argv = argv[:1] + argv[3:]
    command = argv[1]
    if command == "tree":
        tree(app)
        return 0
    if command == "count":
        print(matches(app, argv[2], argv[3]))
        return 0
    obj = find(app, argv[2], argv[3])
    if command == "name":
        sys.stdout.write(obj.name)
    elif command == "text":
        sys.stdout.write(obj.queryText().getText(0, -1))
    elif command == "state":
        names = {pyatspi.stateToString(s) for s in obj.getState().getStates()}
        return 0 if argv[4] in names else 1
    elif command == "actions":
        action = obj.queryAction()
        for i in range(action.nActions):
            print(action.getName(i))
    elif command == "do":
        action = obj.queryAction()
        names = [action.getName(i) for i in range(action.nActions)]
        if argv[4] not in names:
            sys.exit("no action %r among %r" % (argv[4], names))
        return 0 if action.doAction(names.index(argv[4])) else 1
    elif command == "extents":
        e = obj.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        print(e.x, e.y, e.width, e.height)
    else:
        sys.exit("unknown command %s" % command)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
