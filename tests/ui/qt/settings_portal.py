#!/usr/bin/python3
# The Settings portal for the tests: owns org.freedesktop.portal.Desktop on the bus at ADDRESS
# and answers org.freedesktop.appearance color-scheme with VALUE (ReadOne and Read, or only the
# older Read with "--read-only"). Each line on stdin "N" sets the value to N and sends
# SettingChanged; "other N" sends it for another key, which changes nothing. Prints "ready" once
# it owns the name and "sent" after each signal.
import sys

import dbus
import dbus.service
from dbus.mainloop.glib import DBusGMainLoop
from gi.repository import GLib

NAME, PATH = "org.freedesktop.portal.Desktop", "/org/freedesktop/portal/desktop"
SETTINGS, APPEARANCE = "org.freedesktop.portal.Settings", "org.freedesktop.appearance"


class Settings(dbus.service.Object):
    def __init__(self, bus, value):
        super().__init__(bus, PATH)
        self.value = value

    def lookup(self, group, key):
        if group != APPEARANCE or key != "color-scheme":
            raise dbus.exceptions.DBusException("no such setting", name="org.freedesktop.portal.Error.NotFound")
        return dbus.UInt32(self.value)

    @dbus.service.method(SETTINGS, in_signature="ss", out_signature="v")
    def Read(self, group, key):
        # The older method wraps the value in one more variant.
        return dbus.UInt32(self.lookup(group, key), variant_level=2)

    @dbus.service.signal(SETTINGS, signature="ssv")
    def SettingChanged(self, group, key, value):
        pass


class SettingsV2(Settings):
    @dbus.service.method(SETTINGS, in_signature="ss", out_signature="v")
    def ReadOne(self, group, key):
        return self.lookup(group, key)


def main():
    address, value = sys.argv[1], int(sys.argv[2])
    read_only = "--read-only" in sys.argv[3:]
    DBusGMainLoop(set_as_default=True)
    bus = dbus.bus.BusConnection(address)
    portal = (Settings if read_only else SettingsV2)(bus, value)
    name = dbus.service.BusName(NAME, bus, do_not_queue=True)

    def line(source, condition):
        text = sys.stdin.readline()
        if not text:
            loop.quit()
            return False
        words = text.split()
        if words[0] == "other":
            portal.SettingChanged(APPEARANCE, "accent-color", dbus.UInt32(int(words[1])))
        else:
            portal.value = int(words[0])
            portal.SettingChanged(APPEARANCE, "color-scheme", dbus.UInt32(portal.value))
        print("sent", flush=True)
        return True

    loop = GLib.MainLoop()
    GLib.io_add_watch(sys.stdin, GLib.IO_IN | GLib.IO_HUP, line)
    print("ready", flush=True)
    loop.run()
    del portal, name


main()
