#!/usr/bin/python3
"""Walks one of Telvor's windows over the accessibility bus (AT-SPI) as a screen reader sees it.

usage: atspi-walk.py TITLE-REGEX LABEL [--tabs] [--header] [--menus NAME,NAME] [--dump]

Prints one line per problem, each starting with LABEL:
  - a focusable, enabled control on the screen that has no accessible name (the items of a list,
    a tree or a table are the view's content, and fillers pass the focus on: neither is counted);
  - with --header: a missing item of the editor's header (the change count, "Show changed only",
    "Search settings");
  - with --menus: a menu of the menu bar that is not shown inside the window.
With --tabs every page of the window's tab widgets is shown and walked in turn. The last line
says how many controls were checked. Exit status 2 when the window is not found.
With --dump every showing node is listed first.
"""
import re
import subprocess
import sys
import time

import pyatspi

# The items of a view are its content; fillers and layered panes are containers that pass the focus
# on to a named control inside (a tab widget to its tab bar, a scroll area to its fields).
SKIPPED_ROLES = {"table cell", "list item", "tree item", "tree table cell", "column header", "row header",
                 "table column header", "table row header", "filler", "layered pane"}


def telvor_windows():
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.name.lower() == "telvor":
            for i in range(app.childCount):
                yield app.getChildAtIndex(i)


def find_window(pattern, timeout=15):
    deadline = time.time() + timeout
    while time.time() < deadline:
        for window in telvor_windows():
            try:
                if re.search(pattern, window.name or "") and window.getState().contains(pyatspi.STATE_SHOWING):
                    return window
            except Exception:
                pass
        time.sleep(0.3)
    return None


def nodes(node, depth=0):
    """The showing nodes under node, depth first."""
    if node is None or depth > 80:
        return
    try:
        if depth > 0 and not node.getState().contains(pyatspi.STATE_SHOWING):
            return
        yield node
        children = [node.getChildAtIndex(i) for i in range(node.childCount)]
    except Exception:
        return
    for child in children:
        yield from nodes(child, depth + 1)


def describe(node):
    try:
        parent = node.parent
        box = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        return "%s (%dx%d at %d,%d) under %s \"%s\"" % (node.getRoleName(), box.width, box.height, box.x,
                                                       box.y, parent.getRoleName(), parent.name)
    except Exception:
        return node.getRoleName()


def check_names(window, label, seen):
    problems = []
    for node in nodes(window):
        try:
            role = node.getRoleName()
            state = node.getState()
            # A switched-off control takes no focus until it is switched on.
            if role in SKIPPED_ROLES or not state.contains(pyatspi.STATE_FOCUSABLE) or \
                    not state.contains(pyatspi.STATE_ENABLED):
                continue
            name = node.name or ""
            box = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
            if box.width <= 0 or box.height <= 0:
                continue  # nothing on the screen (a tab bar without tabs)
            key = (role, name, (box.x, box.y, box.width, box.height))
        except Exception:
            continue  # gone while the walk went on (a page switched)
        if key in seen:
            continue
        seen.add(key)
        if not name.strip():
            problems.append("%s: %s has no accessible name" % (label, describe(node)))
    return problems


def show_tabs(window):
    """Shows each page of each tab list in turn; yields the page's name."""
    lists = [n for n in nodes(window) if role_of(n) == "page tab list"]
    for tabs in lists:
        for i in range(tabs.childCount):
            # A page tab is made anew for each question: take its place and click it, as a user does.
            page = tabs.getChildAtIndex(i)
            name = page.name
            box = page.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
            subprocess.run(["xdotool", "mousemove", "--sync", str(box.x + box.width // 2),
                            str(box.y + box.height // 2), "click", "1"], check=True)
            time.sleep(0.8)
            yield name


def role_of(node):
    try:
        return node.getRoleName()
    except Exception:
        return ""


def check_header(window, label):
    found = {"count": False, "switch": False, "search": False}
    for node in nodes(window):
        try:
            name, role = node.name or "", node.getRoleName()
        except Exception:
            continue
        if name.startswith(("Changes: ", "Změny: ")):
            found["count"] = True
        elif role == "check box" and name in ("Show changed only", "Jen změněné"):
            found["switch"] = True
        elif role == "text" and name in ("Search settings", "Hledat v nastavení"):
            found["search"] = True
    return ["%s: the header's %s is not on the accessibility bus" % (label, what)
            for what, ok in found.items() if not ok]


def check_menus(window, label, names):
    frame = window.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    shown = {}
    for node in nodes(window):
        if node.getRoleName() in ("menu", "menu item") and node.name.replace("&", "") in names:
            box = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
            shown[node.name.replace("&", "")] = (box.width > 0 and box.x >= frame.x and
                                box.x + box.width <= frame.x + frame.width)
    return ["%s: the menu \"%s\" is not shown in the window" % (label, name)
            for name in names if not shown.get(name)]


def main():
    args = sys.argv[1:]
    if len(args) < 2:
        print(__doc__, file=sys.stderr)
        return 1
    pattern, label = args[0], args[1]
    window = find_window(pattern)
    if window is None:
        print("%s: no window whose title matches %s" % (label, pattern))
        return 2
    problems, seen = [], set()
    if "--dump" in args:  # every showing node, to see what a screen reader gets
        for node in nodes(window):
            print("%s: %s \"%s\" %s" % (label, describe(node), node.name,
                                        "focusable" if node.getState().contains(pyatspi.STATE_FOCUSABLE) else ""))
    if "--tabs" in args:
        for page in show_tabs(window):
            problems += check_names(window, "%s, tab \"%s\"" % (label, page), seen)
    problems += check_names(window, label, seen)
    if "--header" in args:
        problems += check_header(window, label)
    if "--menus" in args:
        problems += check_menus(window, label, args[args.index("--menus") + 1].split(","))
    for line in problems:
        print(line)
    print("%s: %d focusable controls checked" % (label, len(seen)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
