"""A clerk's day's start, done through the accessibility bus as a screen reader or a test robot
would: the real Main, its controls found only by their role and name, pressed by their
accessibility actions and typed into by keys. A customer is added (新增, 公司簡稱, 保存, 確定)
and a quotation entered (新增, 客戶編號, 報價單號, one line, 保存), and the database file is
read afterwards.

    clerk_through_bus.py <Main> <folder of schema.sql and sample.sql> <empty office folder>

Run inside a D-Bus session with an X display (run-on-bus.sh).
"""

import os
import sqlite3
import subprocess
import sys
import time

import pyatspi

WAIT = 20  # seconds any one thing may take to appear


class Failed(Exception):
    pass


def wait_for(what, probe):
    """What probe returns once it is something, or Failed after WAIT seconds."""
    deadline = time.monotonic() + WAIT
    while time.monotonic() < deadline:
        found = probe()
        if found:
            return found
        time.sleep(0.1)
    raise Failed(f"no {what} within {WAIT} s")


def children(node):
    try:
        return [node.getChildAtIndex(i) for i in range(node.childCount)]
    except Exception:  # a node that went away while it was read
        return []


def find_all(root, role, name):
    """Every node under root of that role and name, breadth first; a table's cells are passed
    over (they are not what a clerk looks for, and there may be many)."""
    found, queue = [], [root]
    while queue:
        node = queue.pop(0)
        if node is None:
            continue
        try:
            if node.getRoleName() == role and node.name == name:
                found.append(node)
            if node.getRoleName() != "table":
                queue.extend(children(node))
        except Exception:
            continue
    return found


def find(root, role, name):
    """The one node of that role and name under root; of several, the one on the screen (a
    menu's items are found while their menu is closed)."""
    def one():
        nodes = find_all(root, role, name)
        shown = [n for n in nodes if n.getState().contains(pyatspi.STATE_SHOWING)]
        return (shown or nodes or [None])[0]
    return wait_for(f"{role} '{name}'", one)


def enabled(node):
    return node.getState().contains(pyatspi.STATE_ENABLED)


def act(node, action):
    """Runs one of the node's accessibility actions; it must come back at once."""
    print(f"{action} '{node.name}'", file=sys.stderr)
    actions = node.queryAction()
    names = [actions.getName(i) for i in range(actions.nActions)]
    if action not in names:
        raise Failed(f"'{node.name}' offers {names}, not {action}")
    started = time.monotonic()
    actions.doAction(names.index(action))
    took = time.monotonic() - started
    if took > 2:
        raise Failed(f"{action} on '{node.name}' was held {took:.1f} s")


def press(root, role, name):
    node = find(root, role, name)
    wait_for(f"'{name}' enabled", lambda: enabled(node))
    act(node, "Press")


def type_keys(text):
    pyatspi.Registry.generateKeyboardEvent(0, text, pyatspi.KEY_STRING)


KEYSYMS = {"Tab": 0xFF09, "Right": 0xFF53}  # X key symbols


def key(name):
    pyatspi.Registry.generateKeyboardEvent(KEYSYMS[name], None, pyatspi.KEY_SYM)


def bring_to_front(title):
    """The display has no window manager, which would give the clicked window the keyboard: the
    X server is told directly, as a window manager tells it. Windows are picked by their
    program's class and compared by their title as text (a title pattern would be read in the
    locale's bytes)."""
    def window():
        listed = subprocess.run(["xdotool", "search", "--class", "Main"], capture_output=True,
                                text=True, timeout=WAIT).stdout.split()
        for window_id in listed:
            name = subprocess.run(["xdotool", "getwindowname", window_id], capture_output=True,
                                  text=True, encoding="utf-8", timeout=WAIT).stdout.strip()
            if name == title:
                return window_id
        return None
    subprocess.run(["xdotool", "windowfocus", "--sync", wait_for(f"window {title}", window)],
                   check=True, timeout=WAIT)


def find_cell(table, text):
    """A cell of the table that shows text."""
    return any(cell is not None and cell.name == text for cell in children(table))


def focus(root, role, name):
    """Gives the control the keyboard's focus, as a click on it does."""
    control = find(root, role, name)
    wait_for(f"'{name}' enabled", lambda: enabled(control))
    bring_to_front("樣品報價系統")
    control.queryComponent().grabFocus()
    wait_for(f"the focus in '{name}'",
             lambda: control.getState().contains(pyatspi.STATE_FOCUSED))
    return control


def type_into(root, role, name, text):
    """Gives the box the focus and types, as a clerk's keyboard does."""
    box = focus(root, role, name)
    print(f"type '{text}' into '{name}'", file=sys.stderr)
    type_keys(text)
    wait_for(f"'{text}' in '{name}'", lambda: text in box.queryText().getText(0, -1))


def answer_prompt(app, text):
    """The prompt titled 信息提示 that says text is answered with 確定."""
    def prompt():
        for dialog in find_all(app, "dialog", "信息提示") + find_all(app, "alert", "信息提示"):
            if find_all(dialog, "label", text):
                return dialog
        return None
    dialog = wait_for(f"prompt '{text}'", prompt)
    act(find(dialog, "push button", "確定"), "Press")
    wait_for(f"prompt '{text}' closed", lambda: not prompt())


def make_office(db, office):
    data = sqlite3.connect(os.path.join(office, "data.mdb"))
    for script in ("schema.sql", "sample.sql"):
        with open(os.path.join(db, script), encoding="utf-8") as sql:
            data.executescript(sql.read())
    data.close()


def main_on_the_bus():
    desktop = pyatspi.Registry.getDesktop(0)

    def app():
        for node in children(desktop):
            if node is not None and node.name == "Main":
                return node
        return None
    return wait_for("Main on the accessibility bus", app)


def add_customer(app):
    act(find(app, "menu item", "客戶資料維護"), "Press")
    window = find(app, "frame", "客戶基本資料維護")
    press(window, "push button", "新增")
    type_into(find(window, "frame", "編輯"), "text", "公司簡稱", "Bus Co")
    press(window, "push button", "保存")
    answer_prompt(app, "您確定要保存這筆記錄嗎？")
    answer_prompt(app, "保存成功")
    press(window, "push button", "離開")


def enter_quotation(app):
    act(find(app, "menu item", "報價單維護"), "Press")
    window = find(app, "frame", "報價基本資料維護")
    # The find page lists the quotations and opens the lines, which the input page then takes.
    act(find(window, "page tab", "報價單查詢"), "Press")
    press(window, "push button", "查詢")
    act(find(window, "page tab", "報價單輸入"), "Press")
    page = window  # of the boxes both pages hold by one name, the one on the screen is taken
    press(page, "push button", "新增")
    type_into(page, "text", "客戶編號", "S003")
    type_into(page, "text", "報價單號", "QBUS001")
    # The line grid comes after the name box in the tab order.
    focus(page, "text", "公司簡稱")
    key("Tab")
    lines = find(page, "table", "報價明細輸入")
    wait_for("the focus in the lines", lambda: lines.getState().contains(pyatspi.STATE_FOCUSED))
    key("Right")
    key("Right")  # under 序號
    type_keys("1")
    key("Tab")
    type_keys("BUS-1")
    key("Tab")
    # Keys and presses travel apart (the keys through the X server): the line must be in its
    # cell before Save is pressed.
    wait_for("the line's text in its cell", lambda: find_cell(lines, "BUS-1"))
    press(page, "push button", "保存")
    answer_prompt(app, "您確定要保存這筆記錄嗎？")
    answer_prompt(app, "保存成功")


def stored(office, sql):
    data = sqlite3.connect(os.path.join(office, "data.mdb"))
    try:
        return data.execute(sql).fetchall()
    finally:
        data.close()


def main():
    program, db, office = sys.argv[1:4]
    make_office(db, office)
    log_path = os.path.join(office, "main.log")
    with open(log_path, "w", encoding="utf-8") as log:
        main_window = subprocess.Popen([program], cwd=office, stdout=log, stderr=log)
    try:
        app = main_on_the_bus()
        add_customer(app)
        enter_quotation(app)
    except Failed:
        with open(log_path, encoding="utf-8", errors="replace") as log:
            print(f"Main exited with {main_window.poll()}; it said:\n{log.read()}")
        raise
    finally:
        main_window.terminate()
        main_window.wait(10)
    checks = [
        ("the new customer", stored(office, "select cust_no from customer where cust_name = 'Bus Co'"),
         [("S006",)]),
        ("the quotation's header",
         stored(office, "select Cust_no from Quomaster where quotation_number = 'QBUS001'"),
         [("S003",)]),
        ("its line",
         stored(office, "select Cust_no, serial_number, name_number from QuoDilate "
                        "where quotation_number = 'QBUS001'"),
         [("S003", 1, "BUS-1")]),
    ]
    failed = [f"{what}: {got} where {want} was wanted" for what, got, want in checks if got != want]
    for line in failed:
        print("FAILED", line)
    if not failed:
        print("a customer and a quotation entered through the accessibility bus, and stored")
    return 1 if failed else 0


if __name__ == "__main__":
    try:
        sys.exit(main())
    except Failed as failure:
        print("FAILED", failure)
        sys.exit(1)
