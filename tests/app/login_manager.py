#!/usr/bin/python3
# The login manager's part in a machine's sleep, for the tests: owns org.freedesktop.login1 on
# the bus at ADDRESS and sends PrepareForSleep(true) on SIGUSR1 (going to sleep) and
# PrepareForSleep(false) on SIGUSR2 (awake again); prints "ready" once it owns the name.
import signal
import sys

import dbus
import dbus.service
from dbus.mainloop.glib import DBusGMainLoop
from gi.repository import GLib

NAME = "org.freedesktop.login1"


class Manager(dbus.service.Object):
    def __init__(self, bus):
        super().__init__(bus, "/org/freedesktop/login1")

    @dbus.service.signal(NAME + ".Manager", signature="b")
    def PrepareForSleep(self, sleeping):
        pass


def main():
    DBusGMainLoop(set_as_default=True)
    bus = dbus.bus.BusConnection(sys.argv[1])
    manager = Manager(bus)
    name = dbus.service.BusName(NAME, bus, do_not_queue=True)
    for number, sleeping in ((signal.SIGUSR1, True), (signal.SIGUSR2, False)):
        GLib.unix_signal_add(GLib.PRIORITY_HIGH, number, lambda s=sleeping: manager.PrepareForSleep(s) or True)
    print("ready", flush=True)
    GLib.MainLoop().run()
    del manager, name


main()
