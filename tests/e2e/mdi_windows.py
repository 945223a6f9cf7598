#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
# Prints, through the accessibility bus, where the running program's
# document windows are: "area X Y W H" for the main window's client area,
# then "window X Y W H TITLE" for each document window, in screen pixels.
# With --menu, the items of the open pop-up menus instead, one a line.
import sys

import pyatspi


def program():
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is not None and app.name == "lumbrel":
            return app
    sys.exit("the program is not on the accessibility bus")


def extents(acc):
    e = acc.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return f"{e.x} {e.y} {e.width} {e.height}"


def children(acc):
    return [acc.getChildAtIndex(i) for i in range(acc.childCount)]


def main_window(app):
    for w in children(app):
        if w is not None and w.getRoleName() == "frame" and w.name.startswith("Lumbrel"):
            return w
    sys.exit("no main window")


def menus(acc, depth=0):
    for c in children(acc):
        if c is None:
            continue
        if c.getRoleName() == "menu item" and c.getState().contains(pyatspi.STATE_SHOWING):
            print(c.name)
        if depth < 8:
            menus(c, depth + 1)


app = program()
if "--menu" in sys.argv:
    menus(app)
    sys.exit(0)
for pane in children(main_window(app)):
    if pane is not None and pane.getRoleName() == "layered pane":
        print("area", extents(pane))
        for w in children(pane):
            if w is not None and w.getRoleName() == "frame":
                print("window", extents(w), w.name)
