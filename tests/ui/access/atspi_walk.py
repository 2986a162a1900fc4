"""The main window as a screen reader meets it on the desktop's accessibility bus.

Starts the real program on the demo library with Qt's accessibility switched on, and checks
through AT-SPI what a screen reader reads: every control the keyboard can reach has a role
and a Russian name, the text view gives the shown track's text as text, the track list
tells the selected track, and Tab visits the controls in reading order and comes back.

Usage: atspi_walk.py PROGRAM DEMO_SOURCE_FOLDER. Run inside an X display and a D-Bus session.
Exit code 77 means the accessibility bus could not be reached (the test is skipped).
"""
import os
import pathlib
import re
import subprocess
import sys
import tempfile
import time

SKIP = 77
STARTUP_SECONDS = 60
MOST_TAB_PRESSES = 40

# Tab from the artist box, as a screen reader names each stop (combo boxes by their field);
# stops marked optional are passed over while they are disabled (no track shown, no album
# details or large cover).
EXPECTED_TAB_ORDER = [
    (r"Исполнитель \(\d+\)", False), ("Об исполнителе", False), ("Список исполнителей", False),
    (r"Альбом \(\d+\)", False), ("Поиск текстов", False), ("Поиск", False), (r"Список текстов \(\d+\)", False),
    ("Сохранить текст", True), ("Подробнее", True), ("Обложка альбома", True), ("Вверх", False), ("Текст", False),
]

KEY_TAB = 0xFF09
KEY_DOWN = 0xFF54


def skip(reason):
    print("SKIP: " + reason)
    sys.exit(SKIP)


try:
    import pyatspi
except ImportError as error:  # the package python3-pyatspi is missing
    skip("pyatspi cannot be imported: %s" % error)


def cyrillic(text):
    return re.search("[А-Яа-яЁё]", text or "") is not None


def states(node):
    return node.getState()


def children(node):
    try:
        return [node.getChildAtIndex(i) for i in range(node.childCount)]
    except Exception:  # an object that went away while it was read
        return []


# What the screen reader says a control is: its own name, or the name of what labels it.
def spoken_name(node):
    if node.name:
        return node.name
    for relation in node.getRelationSet():
        if relation.getRelationType() == pyatspi.RELATION_LABELLED_BY:
            return relation.getTarget(0).name
    return ""


# The parts a container speaks for itself: the items of lists, tables and combo boxes.
ITEM_HOLDERS = {pyatspi.ROLE_LIST, pyatspi.ROLE_TABLE, pyatspi.ROLE_TREE_TABLE, pyatspi.ROLE_LIST_BOX}


def walk(node, found):
    found.append(node)
    if node.getRole() in ITEM_HOLDERS:
        return
    for child in children(node):
        if child is not None:
            walk(child, found)


def find_window(program):
    desktop = pyatspi.Registry.getDesktop(0)
    deadline = time.monotonic() + STARTUP_SECONDS
    while time.monotonic() < deadline:
        if program.poll() is not None:
            raise SystemExit("the program ended at start with code %d" % program.returncode)
        for app in children(desktop):
            if app is None or app.name != "zelvo":
                continue
            for window in children(app):
                if window is not None and window.getRole() == pyatspi.ROLE_FRAME and cyrillic(window.name):
                    return window
        time.sleep(0.3)
    skip("the program did not appear on the accessibility bus within %d s" % STARTUP_SECONDS)


def focused(window):
    nodes = []
    walk(window, nodes)
    hits = [n for n in nodes if states(n).contains(pyatspi.STATE_FOCUSED)]
    # The innermost focused object that has something to say: the field of a combo box, not
    # the box; the text view, not its viewport.
    spoken = [n for n in hits if spoken_name(n)]
    return spoken[-1] if spoken else (hits[0] if hits else None)


def named(window, role, pattern):
    nodes = []
    walk(window, nodes)
    for node in nodes:
        if (role is None or node.getRole() == role) and re.fullmatch(pattern, spoken_name(node)):
            return node
    raise AssertionError("no object of role %s named %s" % (role, pattern))


def press(key):
    pyatspi.Registry.generateKeyboardEvent(key, None, pyatspi.KEY_SYM)
    time.sleep(0.25)


def check_names(window):
    problems = []
    nodes = []
    walk(window, nodes)
    for node in nodes:
        state = states(node)
        if not (state.contains(pyatspi.STATE_FOCUSABLE) and state.contains(pyatspi.STATE_SHOWING)):
            continue
        role = node.getRoleName()
        if not role or role == "unknown":
            problems.append("no role: %s" % spoken_name(node))
        if not cyrillic(spoken_name(node)):
            problems.append("%s without a Russian name: %r" % (role, spoken_name(node)))
    return problems


def source_lines(demo, track):
    for path in pathlib.Path(demo, "artists").rglob("*.txt"):
        if path.stem == track:
            lines = path.read_text(encoding="utf-8-sig").splitlines()
            return [line.strip() for line in lines if line.strip() and not line.startswith("[")]
    raise AssertionError("no demo text named %s" % track)


# A desktop without a window manager gives the keyboard to no window by itself: a click into
# the artist box, as a user's, makes the window the active one.
def activate(window):
    field = named(window, pyatspi.ROLE_TEXT, r"Исполнитель \(\d+\)").queryComponent()
    x, y, width, height = field.getExtents(pyatspi.DESKTOP_COORDS)
    pyatspi.Registry.generateMouseEvent(x + width // 2, y + height // 2, "b1c")
    deadline = time.monotonic() + 10
    while time.monotonic() < deadline and not states(window).contains(pyatspi.STATE_ACTIVE):
        time.sleep(0.2)
    if not states(window).contains(pyatspi.STATE_ACTIVE):
        skip("the window could not be made active on this display")


def check_text(window, demo):
    # From the search button Tab goes to the track list, as it does for a user.
    named(window, pyatspi.ROLE_PUSH_BUTTON, "Поиск").queryComponent().grabFocus()
    time.sleep(0.3)
    press(KEY_TAB)
    tracks = named(window, pyatspi.ROLE_LIST, r"Список текстов \(\d+\)")
    if not states(tracks).contains(pyatspi.STATE_FOCUSED):
        return ["Tab from the search button does not reach the track list"]
    track = ""
    for _ in range(3):  # past a separator line
        press(KEY_DOWN)
        selected = [item for item in children(tracks) if states(item).contains(pyatspi.STATE_SELECTED)]
        if len(selected) != 1:
            return ["the track list tells %d selected tracks" % len(selected)]
        track = selected[0].name
        if not track.startswith("--"):
            break
    text_of = named(window, None, "Текст").queryText()
    shown = " ".join(text_of.getText(0, text_of.characterCount).split())
    lines = source_lines(demo, track)
    print("the text view reads %d lines of %s" % (len(lines), track))
    missing = [line for line in lines if " ".join(line.split()) not in shown]
    return ["the text view lacks %r of %s" % (line, track) for line in missing]


def in_expected_order(visited):
    at = 0
    for pattern, optional in EXPECTED_TAB_ORDER:
        if at < len(visited) and re.fullmatch(pattern, visited[at]):
            at += 1
        elif not optional:
            return False
    return at == len(visited)


def check_tab_order(window):
    first = named(window, pyatspi.ROLE_TEXT, r"Исполнитель \(\d+\)")
    first.queryComponent().grabFocus()
    time.sleep(0.3)
    visited = [spoken_name(focused(window) or first)]
    for _ in range(MOST_TAB_PRESSES):
        press(KEY_TAB)
        now = focused(window)
        name = spoken_name(now) if now is not None else "(нет фокуса)"
        if name == visited[0]:
            return [] if in_expected_order(visited) else ["Tab order: " + " | ".join(visited)]
        if name != visited[-1]:  # the page's links are stops inside the text view
            visited.append(name)
    return ["Tab did not come back to the artist box: " + " | ".join(visited)]


def main():
    program_path, demo = sys.argv[1], sys.argv[2]
    with tempfile.TemporaryDirectory() as home:
        env = dict(os.environ)
        for name, sub in (("HOME", ""), ("XDG_CONFIG_HOME", "config"), ("XDG_CACHE_HOME", "cache"),
                          ("XDG_RUNTIME_DIR", "runtime")):
            os.makedirs(os.path.join(home, sub), mode=0o700, exist_ok=True)
            env[name] = os.path.join(home, sub)
        env.update(QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_ACCESSIBILITY="1", QT_QPA_PLATFORM="xcb")
        program = subprocess.Popen([program_path, "-nologo"], env=env)
        try:
            window = find_window(program)
            activate(window)
            problems = check_names(window) + check_text(window, demo) + check_tab_order(window)
        finally:
            program.terminate()
            try:
                program.wait(timeout=10)
            except subprocess.TimeoutExpired:
                program.kill()
    for problem in problems:
        print("FAIL: " + problem)
    print("checked the main window on the accessibility bus" if not problems else "")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
