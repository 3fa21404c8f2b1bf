#!/usr/bin/python3
# A desktop portal for the tests: owns org.freedesktop.portal.Desktop on the bus at ADDRESS and
# answers FileChooser.SaveFile as a user would: a current_name beginning with "cancel" is
# cancelled, any other is saved as that name in FOLDER. OpenFile chooses the file that
# FOLDER/open names, and is cancelled while there is no FOLDER/open. Every call is written to
# FOLDER/calls as one line of tab-separated fields (title, current_name, filters, the request's
# path); every OpenURI.OpenURI's address to FOLDER/opened, one a line. Prints "ready" once it
# owns the name.
import os
import urllib.parse
import sys

import dbus
import dbus.service
from dbus.mainloop.glib import DBusGMainLoop
from gi.repository import GLib

NAME = "org.freedesktop.portal.Desktop"
PATH = "/org/freedesktop/portal/desktop"


class Request(dbus.service.Object):
    @dbus.service.signal("org.freedesktop.portal.Request", signature="ua{sv}")
    def Response(self, response, results):
        pass


class Portal(dbus.service.Object):
    def __init__(self, bus, folder):
        super().__init__(bus, PATH)
        self.bus = bus
        self.folder = folder

    @dbus.service.method("org.freedesktop.portal.FileChooser", in_signature="ssa{sv}", out_signature="o",
                         sender_keyword="sender")
    def SaveFile(self, parent, title, options, sender=None):
        name = str(options.get("current_name", ""))
        chosen = None if name.startswith("cancel") else os.path.join(self.folder, name)
        return self.answer(title, options, sender, chosen)

    @dbus.service.method("org.freedesktop.portal.FileChooser", in_signature="ssa{sv}", out_signature="o",
                         sender_keyword="sender")
    def OpenFile(self, parent, title, options, sender=None):
        try:
            with open(os.path.join(self.folder, "open"), encoding="utf-8") as choice:
                chosen = choice.read().strip()
        except FileNotFoundError:
            chosen = None
        return self.answer(title, options, sender, chosen)

    def answer(self, title, options, sender, chosen):
        token = str(options.get("handle_token", "t"))
        path = "%s/request/%s/%s" % (PATH, sender[1:].replace(".", "_"), token)
        name = str(options.get("current_name", ""))
        filters = ";".join("%s=%s" % (f[0], ",".join("%d:%s" % (int(k), p) for k, p in f[1]))
                           for f in options.get("filters", []))
        with open(os.path.join(self.folder, "calls"), "a", encoding="utf-8") as out:
            out.write("\t".join([str(title), name, filters, path]) + "\n")
        request = Request(self.bus, path)
        if chosen is None:
            answer = (dbus.UInt32(1), dbus.Dictionary({}, signature="sv"))
        else:
            uri = "file://" + urllib.parse.quote(chosen)
            answer = (dbus.UInt32(0), dbus.Dictionary({"uris": dbus.Array([uri], signature="s")}, signature="sv"))
        # After the method's reply, as a real dialog answers later; then the request goes, as
        # the portal's own do.
        def respond():
            request.Response(*answer)
            request.remove_from_connection()
            return False
        GLib.idle_add(respond)
        return dbus.ObjectPath(path)

    @dbus.service.method("org.freedesktop.portal.OpenURI", in_signature="ssa{sv}", out_signature="o",
                         sender_keyword="sender")
    def OpenURI(self, parent, uri, options, sender=None):
        with open(os.path.join(self.folder, "opened"), "a", encoding="utf-8") as out:
            out.write(str(uri) + "\n")
        return dbus.ObjectPath("%s/request/%s/open" % (PATH, sender[1:].replace(".", "_")))


def main():
    address, folder = sys.argv[1], sys.argv[2]
    DBusGMainLoop(set_as_default=True)
    bus = dbus.bus.BusConnection(address)
    portal = Portal(bus, folder)
    name = dbus.service.BusName(NAME, bus, do_not_queue=True)
    print("ready", flush=True)
    GLib.MainLoop().run()
    del portal, name


main()
