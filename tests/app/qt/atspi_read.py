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

With "screens": follows the focus as a reader does, from the opening through the options screen,
the search and back, one line an event (HEARD|role|name|its panel); then prints a list row's
actions (ACTIONS|name=description…), moves and deletes a row through them (ROWS|…), and steps the
Ramadan day's slider through its actions (SLIDER|value…|step).

With "orca": runs Debian's Orca (and a Speech Dispatcher speaking into ALSA's null device) before
the program, on a day of Ramadan; focuses the window as a window manager does and prints what
Orca said (ORCA-OPEN|utterance), then opens the options screen (ORCA-OPTIONS|utterance).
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
follow_screens = len(sys.argv) > 3 and sys.argv[3] == "screens"
with_orca = len(sys.argv) > 3 and sys.argv[3] == "orca"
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


def find(nodes, role, name):
    for _, r, n, _, element in nodes:
        if r == role and n == name:
            return element
    return None


def panel_of(element):
    """The name of the nearest panel around an element: its screen, or its city's page."""
    at = element.parent
    while at is not None and at.getRoleName() not in ("panel", "frame"):
        at = at.parent
    return at.name if at is not None and at.getRoleName() == "panel" else ""


def follow(heard, pump, env):
    """Through the screens as a reader's user: each change is heard as a focus event."""
    def wait_heard(role, name, what):
        if not pump(lambda: any(r == role and n == name for r, n, _ in heard)):
            print("HEARD-SO-FAR|" + "|".join(f"{r}:{n}" for r, n, _ in heard))
            sys.exit("never heard the focus on " + what)

    # As a window manager does for a window that opens: it gets the keyboard's focus.
    subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "تمریل", "windowfocus", "--sync"],
                   env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    wait_heard("panel", "تهران", "the city's page on opening")
    # Pressed once it shows: a screen coming in slides for a moment.
    def press_shown(role, name):
        return wait_for(lambda: press(tree() or [], role, name), 30)

    if not press_shown("push button", "اطلاعات بیشتر"):
        sys.exit("no info button")
    wait_heard("list item", "تهران (تهران)", "the options screen's first control")
    if not press_shown("push button", "افزودن"):
        sys.exit("no add button")
    wait_heard("text", "نام شهر یا استان", "the search field")
    if not press_shown("push button", "انصراف"):
        sys.exit("no cancel button")
    heard_before = len(heard)
    if not pump(lambda: any(n == "تهران (تهران)" for _, n, _ in heard[heard_before:])):
        sys.exit("going back was not heard")
    for role, name, panel in heard:
        print(f"HEARD|{role}|{name}|{panel}")
    sys.stdout.flush()

    # A row's actions: the names tools use and the words its user hears. The list is asked
    # afresh each time: it reloads its rows as it comes back.
    def rows():
        return [element for _, r, _, _, element in tree() if r == "list item" and "(" in (element.name or "")]

    def act(name, action_name):
        for row in rows():
            if row.name == name:
                action = row.queryAction()
                action.doAction([action.getName(i) for i in range(action.nActions)].index(action_name))
                return True
        return False

    def order():
        return [row.name for row in rows()]

    listed = wait_for(lambda: (lambda r: r if len(r) >= 2 else None)(rows()))
    if not listed:
        sys.exit("the city list has fewer than two rows")
    def action_names():
        action = rows()[0].queryAction()
        # Qt answers no localized name; its description is the word the user hears.
        return "|".join(f"{action.getName(i)}={action.getDescription(i)}" for i in range(action.nActions))
    names = wait_for(action_names)
    print("ACTIONS|" + (names or ""))
    first, second = order()[:2]
    wait_for(lambda: act(first, "move down"))
    moved = wait_for(lambda: (lambda o: o if o[:2] == [second, first] else None)(order()))
    print("ROWS|moved|" + "|".join(moved or order()))
    wait_for(lambda: act(first, "delete"))
    gone = wait_for(lambda: (lambda o: o if o and first not in o else None)(order()))
    print("ROWS|deleted|" + "|".join(gone or order()))
    sys.stdout.flush()

    # The Ramadan day's slider, in the settings' last row, below what the screen shows.
    if not press_shown("page tab", "یادآوری"):
        sys.exit("no reminders tab")
    slider = wait_for(lambda: find(tree(), "slider", "روز رمضان"), 30)
    if slider is None:
        show("TREE", tree() or [])
        sys.exit("the Ramadan day's slider is not reachable")
    value = slider.queryValue()
    offscreen = not slider.getState().contains(pyatspi.STATE_SHOWING)
    values = [value.currentValue]
    action = slider.queryAction()
    names = [action.getName(i).lower() for i in range(action.nActions)]
    for name in ["decrease", "decrease", "decrease", "increase"]:
        before = value.currentValue
        action.doAction(names.index(name))
        wait_for(lambda: value.currentValue != before, 30)
        values.append(value.currentValue)
    print("SLIDER|" + "|".join(f"{v:g}" for v in values) + f"|step {value.minimumIncrement:g}|offscreen {int(offscreen)}")
    sys.stdout.flush()


def speech(log):
    """What Orca said, in order, from its debug log: one line an utterance."""
    said = []
    try:
        with open(log, encoding="utf-8", errors="replace") as lines:
            for line in lines:
                # "12:00:00.000 - SPEECH OUTPUT: 'what' {voice}"
                mark = "SPEECH OUTPUT: '"
                if mark in line:
                    text = line[line.index(mark) + len(mark):].rstrip("\n")
                    said.append(text[:text.rindex("'{")] if "'{" in text else text.rstrip("'"))
    except FileNotFoundError:
        pass
    return said


def start_orca(env):
    """Debian's Orca in this run's session, with a home of its own and its debug log there."""
    home = os.path.join(runtime, "orca-home")
    os.makedirs(home)
    log = os.path.join(runtime, "orca.log")
    orca_env = dict(env, HOME=home, XDG_CONFIG_HOME=os.path.join(home, ".config"),
                    XDG_DATA_HOME=os.path.join(home, ".local", "share"), GTK_A11Y="none", NO_AT_BRIDGE="1")
    # Speech Dispatcher of the run's own, speaking into ALSA's null device: what Orca says is read
    # from its log, not heard.
    config = os.path.join(home, ".config", "speech-dispatcher")
    os.makedirs(config)
    with open(os.path.join(config, "speechd.conf"), "w") as conf:
        conf.write('AudioOutputMethod "alsa"\nAudioALSADevice "null"\nLogDir "default"\n')
    start(["speech-dispatcher", "--run-single", "--timeout", "0"], env=orca_env)
    # Orca's debug log, written a line at a time, so that the test reads each utterance as it
    # comes rather than when a buffer fills. Orca looks for other Orcas of the same user on the
    # whole machine and kills them (--replace) or refuses to start: another run of this test
    # beside this one has its own session, so neither is done to it.
    line_buffered = ("import builtins, runpy, sys\n"
                     "log = sys.argv[1]\n"
                     "opened = builtins.open\n"
                     "builtins.open = lambda file, mode='r', *a, **k: opened(file, mode, 1) if file == log else opened(file, mode, *a, **k)\n"
                     "sys.argv = ['orca', '--debug-file=' + log]\n"
                     "launcher = runpy.run_path('/usr/bin/orca', run_name='orca_launcher')\n"
                     "launcher['main'].__globals__['otherOrcas'] = lambda: []\n"
                     "sys.exit(launcher['main']())\n")
    start(["/usr/bin/python3", "-c", line_buffered, log], env=orca_env)
    # Orca is ready once it has said that it is running.
    if not wait_for(lambda: speech(log), 20):
        sys.exit("Orca never started: " + (open(log, errors="replace").read()[-2000:] if os.path.exists(log) else "no log"))
    return log


def listen_with_orca(log, env, main, before):
    """The window focused as a window manager does on opening, then the options screen opened:
    what Orca said for each, verbatim, from before the window opened (`before` utterances in):
    the window may come up focused by itself, and Orca then names it before it is focused here."""
    def said_after(count, wanted, seconds=90):
        return wait_for(lambda: (lambda s: s if any(wanted in u for u in s[count:]) else None)(speech(log)), seconds)

    subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "تمریل", "windowfocus", "--sync"],
                   env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    said = said_after(before, "طلوع آفتاب فردا") or speech(log)
    # From the window's name on: what Orca still said of its own start comes before it.
    named = [i for i in range(before, len(said)) if "تمریل" in said[i]]
    for utterance in said[named[0] if named else before:]:
        print("ORCA-OPEN|" + utterance)
    before = len(said)
    if not press(main, "push button", "اطلاعات بیشتر"):
        sys.exit("no info button")
    # Up to the list's first row, which Orca says last: on a loaded machine the screen's name
    # comes well before it.
    said = said_after(before, "تهران (تهران)") or speech(log)
    for utterance in said[before:]:
        print("ORCA-OPTIONS|" + utterance)
    sys.stdout.flush()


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

    from gi.repository import GLib
    heard = []
    if follow_screens:
        # From before the window opens: what a reader hears on opening.
        def hear(event):
            try:
                heard.append((event.source.getRoleName(), event.source.name or "", panel_of(event.source)))
            except Exception:
                pass  # gone again before it could be asked (a screen passing by)
        pyatspi.Registry.registerEventListener(hear, "focus:")

    def pump(condition, seconds=90):
        deadline = time.monotonic() + seconds
        context = GLib.MainContext.default()
        while time.monotonic() < deadline:
            while context.iteration(False):
                pass
            if condition():
                return True
            time.sleep(0.05)
        return False

    orca_log = start_orca(env) if with_orca else None
    said_before_window = len(speech(orca_log)) if orca_log else 0

    program_log = os.path.join(runtime, "program.log")
    with open(program_log, "w") as output:
        # With Orca: a day of Ramadan, so that the page has all it can say.
        now = "2026-03-01T07:00+03:30" if with_orca else "2026-03-21T07:00+03:30"
        window = start([program, "--data-dir", data_dir, "--now", now], output, env=env)
    main = wait_for(lambda: (lambda t: t if t and any(r == "label" for _, r, _, _, _ in t) else None)(tree()))
    if not main:
        with open(program_log) as said:
            sys.exit("the program's window never showed on the accessibility bus (exit status %s): %s"
                     % (window.poll(), said.read()))
    show("MAIN", main)
    def focused_now():
        return [f"{r}|{n}" for _, r, n, _, element in tree() or [] if element.getState().contains(pyatspi.STATE_FOCUSED)]
    focused = wait_for(focused_now, 30) or []
    print("FOCUSED|" + (focused[-1] if focused else ""))
    sys.stdout.flush()
    if follow_screens:
        follow(heard, pump, env)
        sys.exit(0)
    if orca_log:
        listen_with_orca(orca_log, env, main, said_before_window)
        sys.exit(0)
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

    # What a reader is told: a switch toggled through its action, then the focus moved back by
    # Shift+Tab from the first switch, where the screen opened, to the Save button it enabled.
    events = []
    pyatspi.Registry.registerEventListener(
        lambda event: events.append((event.type, event.detail1, event.source.name or "")),
        "object:state-changed:checked", "focus:")

    # Until the event looked for has come, however long a loaded machine takes to send it.
    def pump_until(kind, name):
        pump(lambda: any(k == kind and n == name for k, _, n in events))

    press(settings, "check box", "اذان صبح")
    pump_until("object:state-changed:checked", "اذان صبح")
    subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "تمریل", "windowfocus", "--sync", "key", "shift+Tab"],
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
