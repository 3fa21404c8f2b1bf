#!/usr/bin/python3
# A notification server for the tests: owns org.freedesktop.Notifications on the bus at ADDRESS
# and writes every Notify call to LOG as one line of tab-separated fields (summary, body, icon,
# actions, desktop-entry, category, urgency, sound-file); prints "ready" once it owns the name.
# With a third argument "click" it clicks every notification (its default action) a moment later;
# with "hold:FILE" it prints "holding" at each Notify and answers only once FILE exists.
import os
import sys

import dbus
import dbus.service
from dbus.mainloop.glib import DBusGMainLoop
from gi.repository import GLib

NAME = "org.freedesktop.Notifications"


class Server(dbus.service.Object):
    def __init__(self, bus, log, click, hold):
        super().__init__(bus, "/org/freedesktop/Notifications")
        self.log = log
        self.click = click
        self.hold = hold
        self.next_id = 0

    @dbus.service.method(NAME, in_signature="", out_signature="as")
    def GetCapabilities(self):
        return ["body", "actions", "sound"]

    @dbus.service.method(NAME, in_signature="", out_signature="ssss")
    def GetServerInformation(self):
        return ("test-server", "tamril", "1", "1.2")

    @dbus.service.method(NAME, in_signature="susssasa{sv}i", out_signature="u", async_callbacks=("reply", "error"))
    def Notify(self, app, replaces, icon, summary, body, actions, hints, timeout, reply, error):
        self.next_id += 1
        def hint(key):
            value = hints.get(key)
            return "" if value is None else str(int(value)) if isinstance(value, dbus.Byte) else str(value)
        fields = [summary, body, icon, ",".join(actions), hint("desktop-entry"), hint("category"),
                  hint("urgency"), hint("sound-file")]
        with open(self.log, "a", encoding="utf-8") as out:
            out.write("\t".join(str(f) for f in fields) + "\n")
        id = self.next_id
        if self.click and "default" in actions:
            GLib.timeout_add(200, lambda: self.ActionInvoked(id, "default") and False)
        if not self.hold:
            reply(id)
            return
        print("holding", flush=True)

        def answer_once_released():
            if not os.path.exists(self.hold):
                return True
            reply(id)
            return False
        GLib.timeout_add(20, answer_once_released)

    @dbus.service.signal(NAME, signature="us")
    def ActionInvoked(self, id, action):
        pass

    @dbus.service.method(NAME, in_signature="u", out_signature="")
    def CloseNotification(self, id):
        pass


def main():
    address, log = sys.argv[1], sys.argv[2]
    mode = sys.argv[3] if len(sys.argv) > 3 else ""
    click = mode == "click"
    hold = mode[len("hold:"):] if mode.startswith("hold:") else None
    DBusGMainLoop(set_as_default=True)
    bus = dbus.bus.BusConnection(address)
    server = Server(bus, log, click, hold)
    name = dbus.service.BusName(NAME, bus, do_not_queue=True)
    print("ready", flush=True)
    GLib.MainLoop().run()
    del server, name


main()
