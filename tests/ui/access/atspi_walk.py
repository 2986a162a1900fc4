"""The program's windows as a screen reader meets them on the desktop's accessibility bus.

Starts the real program on the demo library with Qt's accessibility switched on, and checks
through AT-SPI what a screen reader reads: in the main window the text view gives the shown
track's text as text, the track list tells the selected track, and Tab visits the controls
in reading order and comes back, stopping at the page's links, each read as a link. Then, over every window (opened by the access keys of the
menus, typed in the Latin layout, or by pressing its button as a screen reader does): every
control the keyboard can reach has a role and a Russian name, everything pressable offers a
press action, and labels whose text changes read as shown.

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
    ("Сохранить текст", True), ("Подробнее", True), ("Обложка альбома", True), ("Вверх", False), ("Избранное", True),
    ("Текст", False),
]

KEY_TAB = 0xFF09
KEY_DOWN = 0xFF54
KEY_ESCAPE = 0xFF1B
KEY_SPACE = 0x20
ALT_MASK = 1 << 3  # Mod1, the Alt key on an X display
CONTROL_MASK = 1 << 2
WINDOW_SECONDS = 15

# The windows, each opened by the keys the user presses in the Latin layout: Alt and the key
# of the menu title's Russian access key, then the key of the item's ("a" is "ф" of "Файл",
# "y" is "н" of "Настройки"), or by a screen reader's press of the button that opens it.
WINDOWS = [
    ("Настройки", ("a", "y")),
    ("Обновление программы", ("a", "j")),
    (r"Поиск.*", ("g", "g")),
    ("Клавиши", ("c", "r")),
    ("Лицензионное соглашение", ("c", "k")),
    (r"О программе.*", ("c", "j")),
    ("Печать", ("a", "g")),
    ("Подборки", ("l", "g")),
    ("Список исполнителей", "Список исполнителей"),
    (r"Подробно .*", "Подробнее"),
    (r"Обложка.*", "Обложка альбома"),
]


def skip(reason):
    print("SKIP: " + reason)
    sys.exit(SKIP)


try:
    import pyatspi
except ImportError as error:  # the package python3-pyatspi is missing
    skip("pyatspi cannot be imported: %s" % error)


# What a press acts on.
PRESSABLE_ROLES = {pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_LINK}


def cyrillic(text):
    return re.search("[А-Яа-яЁё]", text or "") is not None


def states(node):
    return node.getState()


def children(node):
    try:
        return [node.getChildAtIndex(i) for i in range(node.childCount)]
    except Exception:  # an object that went away while it was read
        return []


# What the screen reader says a control is: its own name, or the name of what labels it. An
# editable combo box on this desktop is named by the text it holds; its field, which a
# screen reader reads at the caret, carries the box's name.
def spoken_name(node):
    if node.getRole() == pyatspi.ROLE_COMBO_BOX:
        for child in children(node):
            if child is not None and child.getRole() == pyatspi.ROLE_TEXT and child.name:
                return child.name
    if node.name:
        return node.name
    for relation in node.getRelationSet():
        if relation.getRelationType() == pyatspi.RELATION_LABELLED_BY:
            return relation.getTarget(0).name
    return ""


# The parts a container speaks for itself: the items of lists, tables and combo boxes.
ITEM_HOLDERS = {pyatspi.ROLE_LIST, pyatspi.ROLE_TABLE, pyatspi.ROLE_TREE_TABLE, pyatspi.ROLE_TREE, pyatspi.ROLE_LIST_BOX}


def walk(node, found):
    found.append(node)
    if node.getRole() in ITEM_HOLDERS:
        return
    for child in children(node):
        if child is not None:
            walk(child, found)


def find_app(program):
    desktop = pyatspi.Registry.getDesktop(0)
    for app in children(desktop):
        if app is not None and app.name == "zelvo":
            return app
    return None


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


def press(key, modifiers=0):
    if modifiers:
        pyatspi.Registry.generateKeyboardEvent(modifiers, None, pyatspi.KEY_LOCKMODIFIERS)
    pyatspi.Registry.generateKeyboardEvent(key, None, pyatspi.KEY_SYM)
    if modifiers:
        pyatspi.Registry.generateKeyboardEvent(modifiers, None, pyatspi.KEY_UNLOCKMODIFIERS)
    time.sleep(0.25)


def action_names(node):
    try:
        actions = node.queryAction()
    except NotImplementedError:
        return []
    return [actions.getName(i) for i in range(actions.nActions)]


def do_action(node, name):
    actions = node.queryAction()
    for i in range(actions.nActions):
        if actions.getName(i) == name:
            actions.doAction(i)
            return True
    return False


def wait_for(condition, seconds=WINDOW_SECONDS):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        found = condition()
        if found:
            return found
        time.sleep(0.2)
    return None


# Every focusable, showing object has a role and a Russian name; every enabled button and
# link offers the press action.
def check_names(window):
    problems = []
    where = window.name
    for node in walk_list(window):
        state = states(node)
        if not state.contains(pyatspi.STATE_SHOWING):
            continue
        role = node.getRoleName()
        if (node.getRole() in PRESSABLE_ROLES and state.contains(pyatspi.STATE_ENABLED)
                and "Press" not in action_names(node)):
            problems.append("%s: %s %r offers no press" % (where, role, spoken_name(node)))
        if not state.contains(pyatspi.STATE_FOCUSABLE):
            continue
        if not role or role == "unknown":
            problems.append("%s: no role: %s" % (where, spoken_name(node)))
        if not cyrillic(spoken_name(node)):
            problems.append("%s: %s without a Russian name: %r" % (where, role, spoken_name(node)))
    return problems


def top_window(app, pattern):
    for window in children(app):
        if window is not None and re.fullmatch(pattern, window.name or "") and states(window).contains(pyatspi.STATE_SHOWING):
            return window
    return None


def open_window(main, opener):
    if isinstance(opener, tuple):
        title_key, item_key = opener
        press(ord(title_key), ALT_MASK)
        press(ord(item_key))
        return
    # Space on the focused button, as a user presses it: a screen reader's press would wait
    # for its answer until the window it opens is closed again.
    named(main, None, opener).queryComponent().grabFocus()
    time.sleep(0.3)
    press(KEY_SPACE)


# What a window shows that changes while it is open, read as shown.
def check_values(title, window):
    if title != "Обновление программы":
        return []
    link = named(window, pyatspi.ROLE_LINK, "Показать статистику")
    do_action(link, "Press")
    if not wait_for(lambda: link.name == "Убрать статистику", 5):
        return ["the statistics link reads %r after its press" % link.name]
    return []


def check_windows(app, main):
    problems = []
    for title, opener in WINDOWS:
        open_window(main, opener)
        window = wait_for(lambda: top_window(app, title))
        if window is None:
            problems.append("the window %s did not open" % title)
            print("FAIL: " + problems[-1])
            continue
        time.sleep(0.5)  # its controls are laid out and shown
        found = check_names(window) + check_values(title, window)
        for problem in found:
            print("FAIL: " + problem)
        problems += found
        press(KEY_ESCAPE)
        if not wait_for(lambda: top_window(app, title) is None, 5):
            problems.append("Esc did not close the window %s" % title)
            return problems
        print("checked the window %s" % title)
        activate(main)  # without a window manager the keyboard does not come back by itself
    return problems


# The status bar and the find bar read their values as shown.
def check_changing_labels(window):
    problems = []
    labels = [n.name for n in walk_list(window)
              if n.getRole() == pyatspi.ROLE_LABEL and states(n).contains(pyatspi.STATE_SHOWING)]
    if not any(re.fullmatch(r"\d+", name or "") for name in labels):
        problems.append("the status bar's count is not read as shown: %r" % labels)
    press(ord("f"), CONTROL_MASK)
    pyatspi.Registry.generateKeyboardEvent(0, "а", pyatspi.KEY_STRING)
    found = wait_for(lambda: [n.name for n in walk_list(window)
                              if n.getRole() == pyatspi.ROLE_LABEL and re.fullmatch(r"\d+ из \d+|Не найдено", n.name or "")], 5)
    if not found:
        problems.append("the find bar's count is not read as shown")
    press(KEY_ESCAPE)
    return problems


def walk_list(node):
    nodes = []
    walk(node, nodes)
    return nodes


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


# The welcome page's links: Tab in the text view stops at each, and a screen reader hears it
# as a link named by its text, which it can press.
def check_page_links(window):
    named(window, None, "Текст").queryComponent().grabFocus()
    time.sleep(0.3)
    problems = []
    links = []
    for _ in range(MOST_TAB_PRESSES):
        press(KEY_TAB)
        now = focused(window)
        if now is None or now.getRole() != pyatspi.ROLE_LINK:
            break
        links.append(spoken_name(now))
        if not spoken_name(now).strip() or "Press" not in action_names(now):
            problems.append("a link of the page reads %r and offers %r" % (spoken_name(now), action_names(now)))
    print("the welcome page's links as Tab reads them: %s" % " | ".join(links))
    return problems + ([] if links else ["Tab in the text view reaches no link of the welcome page"])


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
    problems = []
    links = 0
    for _ in range(MOST_TAB_PRESSES):
        press(KEY_TAB)
        now = focused(window)
        name = spoken_name(now) if now is not None else "(нет фокуса)"
        # The page's links are stops inside the text view, each read as a link by its text.
        if now is not None and now.getRole() == pyatspi.ROLE_LINK:
            links += 1
            if not name.strip() or "Press" not in action_names(now):
                problems.append("a link of the page reads %r and offers %r" % (name, action_names(now)))
            name = "Текст"
        if name == visited[0]:
            print("Tab reached %d links of the page" % links)
            return problems + ([] if in_expected_order(visited) else ["Tab order: " + " | ".join(visited)])
        if name != visited[-1]:
            visited.append(name)
    return problems + ["Tab did not come back to the artist box: " + " | ".join(visited)]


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
            problems = check_names(window) + check_page_links(window)
            problems += check_text(window, demo) + check_tab_order(window)
            problems += check_changing_labels(window)
            problems += check_windows(find_app(program), window)
        finally:
            program.terminate()
            try:
                program.wait(timeout=10)
            except subprocess.TimeoutExpired:
                program.kill()
    for problem in problems:
        print("FAIL: " + problem)
    print("checked the windows on the accessibility bus" if not problems else "")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
