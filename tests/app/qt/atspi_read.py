#!/usr/bin/python3
"""Reads tamril's window through AT-SPI as a screen reader does, and operates it.

Run inside its own session bus (dbus-run-session): starts the accessibility bus and an X server
on a free display, then the program with accessibility on; prints the main screen's elements,
presses the info button and the reminders tab through their actions, and prints the settings
screen's check boxes, one line an element: depth|role|name|checked. Then toggles a switch and
presses Tab, and prints the events a reader heard: type|detail|name.

With "month FOLDER" after the data folder: presses the month button instead, prints the month
screen's rows (MONTH), presses the CSV button with a portal of the tests (tests/ui/qt) saving
into FOLDER, and prints the file it saved: SAVED|path.
"""
import os
import shutil
import subprocess
import sys
import tempfile
import time

import dbus

program, data_dir = sys.argv[1], sys.argv[2]
month_folder = sys.argv[4] if len(sys.argv) > 4 and sys.argv[3] == "month" else None
children = []


def start(command, output=subprocess.DEVNULL, **kwargs):
    process = subprocess.Popen(command, stdout=output, stderr=output, **kwargs)
    children.append(process)
    return process


def wait_for(condition, seconds=90):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        try:
            found = condition()
        except Exception:
            found = None
        if found:
            return found
        time.sleep(0.2)
    return None


def walk(element, depth, out):
    if element is None:
        return
    checked = element.getState().contains(pyatspi.STATE_CHECKED)
    out.append((depth, element.getRoleName(), element.name or "", checked, element))
    for i in range(element.childCount):
        walk(element.getChildAtIndex(i), depth + 1, out)


def tree():
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        application = desktop.getChildAtIndex(i)
        if application is not None and application.name == "tamril":
            out = []
            walk(application, 0, out)
            return out
    return None


def show(label, nodes):
    print(label)
    for depth, role, name, checked, _ in nodes:
        print(f"{depth}|{role}|{name}|{int(checked)}")
    sys.stdout.flush()


def press(nodes, role, name):
    for _, r, n, _, element in nodes:
        if r == role and n == name:
            element.queryAction().doAction(0)
            return True
    return False


def accessibility_bus():
    """The accessibility bus's address once its launcher owns the name and the bus answers."""
    session = dbus.SessionBus()
    if not session.name_has_owner("org.a11y.Bus"):
        return None
    address = session.get_object("org.a11y.Bus", "/org/a11y/bus").GetAddress(dbus_interface="org.a11y.Bus")
    dbus.bus.BusConnection(str(address)).close()
    return address


def read_month(main):
    portal = start(["/usr/bin/python3", os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "ui", "qt",
                    "portal_server.py"), os.environ["DBUS_SESSION_BUS_ADDRESS"], month_folder], subprocess.PIPE)
    if portal.stdout.readline().strip() != b"ready":
        sys.exit("the portal did not start")
    if not press(main, "push button", "جدول ماه"):
        sys.exit("no month button")
    month = wait_for(lambda: (lambda t: t if t and any(r == "list item" for _, r, _, _, _ in t) else None)(tree()))
    if not month:
        show("TREE", tree() or [])
        sys.exit("the month screen never showed its rows")
    show("MONTH", [node for node in month if node[1] == "list item"])
    if not press(month, "push button", "ذخیره به CSV"):
        sys.exit("no CSV button")
    saved = wait_for(lambda: [name for name in os.listdir(month_folder) if name.endswith(".csv")])
    if not saved:
        sys.exit("nothing was saved")
    # The file is written once the dialog has answered; its last line ends it.
    path = os.path.join(month_folder, saved[0])
    wait_for(lambda: open(path, encoding="utf-8").read().count("\n") >= 30)
    print("SAVED|" + path)
    sys.stdout.flush()


# The launcher puts its bus's socket in the runtime folder (the cache folder without one): a
# folder of this run's own, or another run at the same time takes the socket away.
runtime = tempfile.mkdtemp(prefix="tamril-atspi-runtime-")
os.environ["XDG_RUNTIME_DIR"] = runtime
try:
    start(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"])
    read_end, write_end = os.pipe()
    # -noreset: a server resetting as its last client (a probe, the bus launcher) leaves can
    # turn away the program connecting at that moment.
    start(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "800x1000x24", "-nolisten", "tcp", "-noreset"], pass_fds=(write_end,))
    os.close(write_end)
    display = b""
    while not display.endswith(b"\n"):
        chunk = os.read(read_end, 16)
        if not chunk:
            sys.exit("Xvfb did not start")
        display += chunk
    env = dict(os.environ, DISPLAY=":" + display.decode().strip(), QT_QPA_PLATFORM="xcb",
               QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_ACCESSIBILITY="1")
    # pyatspi connects at import, and gives up for good if the bus is not there yet.
    if not wait_for(accessibility_bus):
        sys.exit("the accessibility bus never came up")
    import pyatspi

    program_log = os.path.join(runtime, "program.log")
    with open(program_log, "w") as output:
        window = start([program, "--data-dir", data_dir, "--now", "2026-03-21T07:00+03:30"], output, env=env)
    main = wait_for(lambda: (lambda t: t if t and any(r == "label" for _, r, _, _, _ in t) else None)(tree()))
    if not main:
        with open(program_log) as said:
            sys.exit("the program's window never showed on the accessibility bus (exit status %s): %s"
                     % (window.poll(), said.read()))
    show("MAIN", main)
    if month_folder:
        read_month(main)
        sys.exit(0)
    if not press(main, "push button", "اطلاعات بیشتر"):
        sys.exit("no info button")
    tabs = wait_for(lambda: (lambda t: t if t and any(n == "یادآوری" for _, _, n, _, _ in t) else None)(tree()))
    if not tabs or not press(tabs, "page tab", "یادآوری"):
        sys.exit("no reminders tab")
    settings = wait_for(lambda: (lambda t: t if t and sum(r == "check box" for _, r, _, _, _ in t) >= 5 else None)(tree()))
    if not settings:
        sys.exit("the settings screen never showed its switches")
    show("SETTINGS", [node for node in settings if node[1] == "check box"])

    # What a reader is told: a switch toggled through its action, then the focus moved by Tab.
    from gi.repository import GLib
    events = []
    pyatspi.Registry.registerEventListener(
        lambda event: events.append((event.type, event.detail1, event.source.name or "")),
        "object:state-changed:checked", "focus:")

    # Until the event looked for has come, however long a loaded machine takes to send it.
    def pump_until(kind, name, seconds=90):
        deadline = time.monotonic() + seconds
        context = GLib.MainContext.default()
        while time.monotonic() < deadline:
            while context.iteration(False):
                pass
            if any(k == kind and n == name for k, _, n in events):
                return
            time.sleep(0.05)

    press(settings, "check box", "اذان صبح")
    pump_until("object:state-changed:checked", "اذان صبح")
    subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "تمریل", "windowfocus", "--sync", "key", "Tab"],
                   env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    pump_until("focus:", "ذخیره")
    print("EVENTS")
    for kind, detail, name in events:
        print(f"{kind}|{detail}|{name}")
    sys.stdout.flush()
finally:
    for process in reversed(children):
        process.terminate()
    for process in children:
        try:
            process.wait(timeout=5)
        except subprocess.TimeoutExpired:
            process.kill()
    shutil.rmtree(runtime, ignore_errors=True)
