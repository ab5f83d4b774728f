"""The store's window as a person and a screen reader meet it, under a real window manager.

Every control is found where the accessibility tree says it is and clicked at its centre with
a real pointer; each check then waits for what the control should have done. On every screen,
every control and heading a screen reader lands on has a name, and nothing of a page hidden
behind the shown one claims to be showing. Run by tests/desktop/check, which starts the store.
"""

import os
import subprocess
import sys
import time

import pyatspi

NAMED_ROLES = {"push button", "page tab", "check box", "toggle button", "radio button", "heading", "link",
               "menu item", "entry", "text", "combo box", "slider", "tool tip"}


class Failure(Exception):
    pass


def xdotool(*arguments):
    return subprocess.run(["xdotool", *map(str, arguments)], check=True, capture_output=True, text=True).stdout


def wait_for(what, condition, timeout=15):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        try:
            value = condition()
        except Exception:  # the tree changes under the reader: ask again
            value = None
        if value:
            return value
        time.sleep(0.1)
    raise Failure(f"waited in vain for {what}")


class Window:
    """The store's one main window: its accessibility tree, its pointer and its frame."""

    def __init__(self, pid):
        self.pid = pid
        self.app = wait_for("the store on the accessibility bus", self._application, 60)
        self.frame = wait_for("the store's window", lambda: next(
            (node for node in self.app if node is not None and node.getRoleName() == "frame"), None))
        wait_for("the catalog's apps", lambda: self.find("push button", "Quire"), 60)
        self.x11 = wait_for("the window on the X server", self._x11_window)

    def _application(self):
        return next((app for app in pyatspi.Registry.getDesktop(0)
                     if app is not None and app.name == "Tessel Store"), None)

    def _x11_window(self):
        for window in xdotool("search", "--pid", self.pid, "--name", "^Tessel Store$").split():
            if self._geometry(window)[2] > 1:
                return window
        return None

    @staticmethod
    def _geometry(window):
        values = dict(line.split("=", 1) for line in xdotool("getwindowgeometry", "--shell", window).split())
        return int(values["X"]), int(values["Y"]), int(values["WIDTH"]), int(values["HEIGHT"])

    def geometry(self):
        return self._geometry(self.x11)

    def nodes(self, root=None):
        stack = [root or self.frame]
        while stack:
            node = stack.pop()
            for child in node:
                if child is not None:
                    yield child
                    stack.append(child)

    @staticmethod
    def showing(node):
        try:
            return node.getState().contains(pyatspi.STATE_SHOWING)
        except Exception:
            return False

    @staticmethod
    def extents(node):
        box = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        return box.x, box.y, box.width, box.height

    def find(self, role, name, where=lambda box: True):
        """The showing nodes of this role and name whose extents pass where."""
        return [node for node in self.nodes() if node.getRoleName() == role and node.name == name
                and self.showing(node) and where(self.extents(node))]

    def one(self, role, name, where=lambda box: True):
        return wait_for(f"{role} '{name}'", lambda: (self.find(role, name, where) or [None])[0])

    def sidebar_edge(self):
        x, _, width, _ = self.extents(self.one("push button", "Account"))
        return x + width

    def in_page(self, box):
        return box[0] >= self.sidebar_edge()

    def point(self, x, y):
        xdotool("mousemove", x, y)
        time.sleep(0.15)

    def click(self, node):
        x, y, width, height = self.extents(node)
        self.point(x + width // 2, y + height // 2)
        xdotool("click", 1)

    def heading_shows(self, name):
        return bool(self.find("heading", name))


def check_names(window, screen):
    nameless = [f"{node.getRoleName()} at {window.extents(node)}" for node in window.nodes()
                if window.showing(node) and node.getRoleName() in NAMED_ROLES and not node.name.strip()]
    if nameless:
        raise Failure(f"{screen}: a screen reader finds no name for " + ", ".join(nameless))


def sections(window):
    for name in ("My Apps", "Updates, one update", "Account", "Explore"):
        tab = window.one("push button", name, lambda box: box[0] < window.sidebar_edge())
        window.click(tab)
        wait_for(f"the section {name} to be selected", lambda: tab.getState().contains(pyatspi.STATE_SELECTED))
        check_names(window, name)


def app_page_and_back(window):
    # The grid's card, not the carousel's hero of the same app.
    cards = wait_for("Quire's card", lambda: window.find("push button", "Quire", window.in_page))
    window.click(cards[-1])
    wait_for("Quire's page", lambda: window.heading_shows("Quire"))
    check_names(window, "Quire's page")
    if window.heading_shows("Every Orvel app."):
        raise Failure("Explore's heading shows behind Quire's page")
    # The back control sits partly under the title strip: a click at its centre goes back.
    window.click(window.one("push button", "Explore", window.in_page))
    wait_for("Explore after the back control", lambda: window.heading_shows("Every Orvel app."))
    window.click(cards[-1])
    wait_for("Quire's page again", lambda: window.heading_shows("Quire"))


def tooltip_beside_its_control(window):
    shot = window.one("push button", "Screenshot 1 of 1")
    sx, sy, swidth, sheight = window.extents(shot)
    window.point(sx + swidth // 2, sy + sheight // 2)
    tip = window.one("tool tip", "Enlarge")
    tx, ty, twidth, theight = window.extents(tip)
    if twidth > 200 or theight > 60:
        raise Failure(f"the tooltip is {twidth} × {theight}, not a tag")
    if not (sx <= tx + twidth // 2 <= sx + swidth) or abs(ty + theight - sy) > 24:
        raise Failure(f"the tooltip at {(tx, ty)} is not beside its screenshot at {(sx, sy)}")


def viewer(window):
    window.click(window.one("push button", "Screenshot 1 of 1"))
    close = window.one("push button", "Close", lambda box: box[2] >= 30)
    check_names(window, "the screenshot viewer")
    x, y, width, height = window.extents(window.frame)
    page_left = window.sidebar_edge()
    middle = (page_left + (x + width - page_left) // 2, y + height // 2)
    window.point(*middle)
    xdotool("click", 1)
    time.sleep(0.5)
    if not window.showing(close):
        raise Failure("a click on the picture closed the viewer")
    # Below the title strip, above the picture: the scrim.
    window.point(middle[0], y + 48)
    xdotool("click", 1)
    wait_for("the viewer to close", lambda: not window.showing(close))


def account_switches(window):
    window.click(window.one("push button", "Account", lambda box: box[0] < window.sidebar_edge()))
    toggle = window.one("check box", "Open at login")
    before = toggle.getState().contains(pyatspi.STATE_CHECKED)
    window.click(toggle)
    wait_for("Open at login to flip", lambda: toggle.getState().contains(pyatspi.STATE_CHECKED) != before)
    window.click(toggle)
    wait_for("Open at login to flip back", lambda: toggle.getState().contains(pyatspi.STATE_CHECKED) == before)


def title_band(window):
    x, y, width, height = window.geometry()
    grab = (x + width // 2, y + 20)
    window.point(*grab)
    xdotool("mousedown", 1)
    for step in range(1, 9):
        window.point(grab[0] + 10 * step, grab[1] + 6 * step)
    xdotool("mouseup", 1)
    moved = wait_for("the window to move", lambda: window.geometry()[:2] != (x, y) and window.geometry())
    if abs(moved[0] - x - 80) > 12 or abs(moved[1] - y - 48) > 12:
        raise Failure(f"the window moved from {(x, y)} to {moved[:2]}, not with the pointer")
    # A double-click zooms, another restores: every time, not in one of two tries.
    for _ in range(2):
        x, y, width, height = window.geometry()
        window.point(x + width // 2, y + 20)
        xdotool("click", "--repeat", 2, "--delay", 90, 1)
        wait_for("the double-click to zoom", lambda: window.geometry()[2] > width)
        x, y, width, _ = window.geometry()
        window.point(x + width // 2, y + 20)
        xdotool("click", "--repeat", 2, "--delay", 90, 1)
        wait_for("the double-click to restore", lambda: window.geometry()[2] < width)


def whats_new_and_skip(window):
    window.click(window.one("push button", "Updates, one update"))
    opener = wait_for("Lumen's What’s New", lambda: next(
        (node for node in window.nodes() if node.name == "What’s New" and window.showing(node)
         and node.getRoleName() in ("push button", "toggle button")), None))
    window.click(opener)
    wait_for("the notes of 3.2", lambda: any(node.getRoleName() == "heading" and node.name.startswith("3.2 · ")
                                             and window.showing(node) for node in window.nodes()))
    check_names(window, "an update opened to what changed")
    window.click(window.one("push button", "More", window.in_page))
    window.click(window.one("menu item", "Skip This Version"))
    wait_for("the skipped update to leave", lambda: window.find("label", "All installed apps are up to date."))
    window.click(window.one("push button", "Show Skipped Updates"))
    window.click(window.one("push button", "More", window.in_page))
    window.click(window.one("menu item", "Unskip"))
    window.one("push button", "Updates, one update")


def update(window):
    window.click(window.one("push button", "Updates, one update"))
    window.click(window.one("push button", "Update", window.in_page))
    wait_for("Lumen to be updated", lambda: window.find("label", "All installed apps are up to date."), 120)


def history_and_revert(window):
    window.click(window.one("push button", "Account", lambda box: box[0] < window.sidebar_edge()))
    changed = window.find("push button", "What Changed", window.in_page)
    if not changed:
        raise Failure("Recent activity offers no update's notes")
    window.click(changed[0])
    wait_for("the update's notes to open", lambda: changed[0].getState().contains(pyatspi.STATE_CHECKED))
    check_names(window, "Recent activity")
    window.click(window.one("push button", "My Apps", lambda box: box[0] < window.sidebar_edge()))
    window.click(wait_for("Lumen's row", lambda: window.find("push button", "Lumen", window.in_page))[0])
    window.click(wait_for("the way back", lambda: window.find("push button", "Revert to 3.1", window.in_page))[0])
    wait_for("Lumen to be back at 3.1", lambda: window.find("push button", "Update", window.in_page), 60)


def main():
    window = Window(os.environ["STORE_PID"])
    steps = [sections, app_page_and_back, tooltip_beside_its_control, viewer, account_switches, title_band,
             whats_new_and_skip, update, history_and_revert]
    # By hand, a few of them: person.py STEP...
    steps = [step for step in steps if step.__name__ in sys.argv[1:]] or steps
    failed = 0
    for step in steps:
        try:
            step(window)
            print(f"PASS   {step.__name__}")
        except Failure as failure:
            failed += 1
            print(f"FAIL!  {step.__name__}: {failure}")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
