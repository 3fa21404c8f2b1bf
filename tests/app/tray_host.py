#!/usr/bin/python3
# A status-notifier host for the tests: owns org.kde.StatusNotifierWatcher on the bus at ADDRESS
# and, as a panel would, reads each item that registers. Writes to LOG one tab-separated line a
# registration ("registered", service, sender, tooltip title, tooltip text, menu text direction,
# the menu's entries as id=label joined by "|", icon sizes) and one a new tooltip ("tooltip",
# sender, title). Clicks a menu entry when a line "click SERVICE ID" appears in COMMANDS.
# Prints "ready" once it owns the name.
import os
import sys

import dbus
import dbus.service
from dbus.mainloop.glib import DBusGMainLoop
from gi.repository import GLib

NAME = "org.kde.StatusNotifierWatcher"
ITEM = "org.kde.StatusNotifierItem"
MENU = "com.canonical.dbusmenu"
PROPERTIES = "org.freedesktop.DBus.Properties"


class Watcher(dbus.service.Object):
    def __init__(self, bus, log):
        super().__init__(bus, "/StatusNotifierWatcher")
        self.bus = bus
        self.log = log
        self.items = []
        bus.add_signal_receiver(self.new_tooltip, signal_name="NewToolTip", dbus_interface=ITEM,
                                sender_keyword="sender")

    def write(self, fields):
        with open(self.log, "a", encoding="utf-8") as out:
            out.write("\t".join(str(f) for f in fields) + "\n")

    @dbus.service.method(NAME, in_signature="s", out_signature="", sender_keyword="sender")
    def RegisterStatusNotifierItem(self, service, sender=None):
        self.items.append(service)
        GLib.idle_add(self.read, service, sender)

    @dbus.service.method(NAME, in_signature="s", out_signature="")
    def RegisterStatusNotifierHost(self, service):
        pass

    @dbus.service.method(PROPERTIES, in_signature="ss", out_signature="v")
    def Get(self, interface, name):
        return self.GetAll(interface)[name]

    @dbus.service.method(PROPERTIES, in_signature="s", out_signature="a{sv}")
    def GetAll(self, interface):
        return {"IsStatusNotifierHostRegistered": True, "ProtocolVersion": dbus.Int32(0),
                "RegisteredStatusNotifierItems": dbus.Array(self.items, signature="s")}

    def read(self, service, sender):
        try:
            item = self.bus.get_object(service, "/StatusNotifierItem")
            props = item.GetAll(ITEM, dbus_interface=PROPERTIES)
            tip = props["ToolTip"]
            menu = self.bus.get_object(service, props["Menu"])
            direction = menu.Get(MENU, "TextDirection", dbus_interface=PROPERTIES)
            revision, layout = menu.GetLayout(0, -1, dbus.Array([], signature="s"), dbus_interface=MENU)
            entries = []
            for child in layout[2]:
                label = child[1].get("label", "")
                if child[1].get("type") == "separator":
                    label = "-"
                elif not child[1].get("enabled", True):
                    label = "(" + label + ")"
                entries.append("%d=%s" % (child[0], label))
            sizes = ",".join("%dx%d:%d" % (p[0], p[1], len(p[2])) for p in props["IconPixmap"])
            self.write(["registered", service, sender, tip[2], tip[3], direction, "|".join(entries), sizes])
        except dbus.DBusException as error:
            self.write(["failed", service, sender, error.get_dbus_message()])
        return False

    def new_tooltip(self, sender=None):
        try:
            item = self.bus.get_object(sender, "/StatusNotifierItem")
            tip = item.Get(ITEM, "ToolTip", dbus_interface=PROPERTIES)
            self.write(["tooltip", sender, tip[2]])
        except dbus.DBusException as error:
            self.write(["failed", sender, sender, error.get_dbus_message()])


def main():
    address, log, commands = sys.argv[1], sys.argv[2], sys.argv[3]
    DBusGMainLoop(set_as_default=True)
    bus = dbus.bus.BusConnection(address)
    watcher = Watcher(bus, log)
    name = dbus.service.BusName(NAME, bus, do_not_queue=True)
    done = [0]

    def poll():
        if os.path.exists(commands):
            with open(commands, encoding="utf-8") as lines:
                todo = lines.read().splitlines()
            for line in todo[done[0]:]:
                word, service, entry = line.split()
                menu = bus.get_object(service, "/MenuBar")
                menu.Event(int(entry), "clicked", dbus.String("", variant_level=1), dbus.UInt32(0),
                           dbus_interface=MENU, reply_handler=lambda: None, error_handler=lambda e: None)
            done[0] = len(todo)
        return True

    GLib.timeout_add(50, poll)
    print("ready", flush=True)
    GLib.MainLoop().run()
    del watcher, name


main()
