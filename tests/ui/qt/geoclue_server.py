#!/usr/bin/python3
# A location service for the tests: owns org.freedesktop.GeoClue2 on the bus at ADDRESS and
# answers as GeoClue2 does, in one of three ways (MODE): "fix LAT LON" sends that location once
# the client starts, "refuse" refuses Start as an agent denying access does, "silent" starts and
# never finds a fix. Every call is written to stdout after "ready", which it prints once it owns
# the name.
import sys

import dbus
import dbus.service
from dbus.mainloop.glib import DBusGMainLoop
from gi.repository import GLib

NAME = "org.freedesktop.GeoClue2"
PROPERTIES = "org.freedesktop.DBus.Properties"
CLIENT = "org.freedesktop.GeoClue2.Client"
LOCATION = "org.freedesktop.GeoClue2.Location"


def log(*words):
    print(" ".join(str(w) for w in words), flush=True)


class Location(dbus.service.Object):
    def __init__(self, bus, path, latitude, longitude):
        super().__init__(bus, path)
        self.values = {"Latitude": dbus.Double(latitude), "Longitude": dbus.Double(longitude),
                       "Accuracy": dbus.Double(5000.0), "Description": dbus.String("test")}

    @dbus.service.method(PROPERTIES, in_signature="s", out_signature="a{sv}")
    def GetAll(self, interface):
        return dbus.Dictionary(self.values if interface == LOCATION else {}, signature="sv")

    @dbus.service.method(PROPERTIES, in_signature="ss", out_signature="v")
    def Get(self, interface, name):
        return self.values[name]


class Client(dbus.service.Object):
    def __init__(self, bus, path, mode, fix):
        super().__init__(bus, path)
        self.bus = bus
        self.path = path
        self.mode = mode
        self.fix = fix
        self.values = {"DesktopId": dbus.String(""), "RequestedAccuracyLevel": dbus.UInt32(0)}

    @dbus.service.method(PROPERTIES, in_signature="ssv")
    def Set(self, interface, name, value):
        log("Set", name, value)
        self.values[name] = value

    @dbus.service.method(PROPERTIES, in_signature="ss", out_signature="v")
    def Get(self, interface, name):
        return self.values[name]

    @dbus.service.method(CLIENT)
    def Start(self):
        log("Start", self.values["DesktopId"])
        if self.mode == "refuse":
            raise dbus.exceptions.DBusException("'%s' disallowed, no agent" % self.values["DesktopId"],
                                                name="org.freedesktop.DBus.Error.AccessDenied")
        if self.mode == "fix":
            path = "/org/freedesktop/GeoClue2/Location/1"
            self.location = Location(self.bus, path, *self.fix)
            GLib.idle_add(lambda: self.LocationUpdated(dbus.ObjectPath("/"), dbus.ObjectPath(path)) and False)

    @dbus.service.method(CLIENT)
    def Stop(self):
        log("Stop")

    @dbus.service.signal(CLIENT, signature="oo")
    def LocationUpdated(self, old, new):
        pass


class Manager(dbus.service.Object):
    def __init__(self, bus, mode, fix):
        super().__init__(bus, "/org/freedesktop/GeoClue2/Manager")
        self.client = Client(bus, "/org/freedesktop/GeoClue2/Client/1", mode, fix)

    @dbus.service.method("org.freedesktop.GeoClue2.Manager", out_signature="o")
    def GetClient(self):
        log("GetClient")
        return dbus.ObjectPath(self.client.path)


def main():
    address, mode = sys.argv[1], sys.argv[2]
    fix = (float(sys.argv[3]), float(sys.argv[4])) if mode == "fix" else None
    DBusGMainLoop(set_as_default=True)
    bus = dbus.bus.BusConnection(address)
    manager = Manager(bus, mode, fix)
    name = dbus.service.BusName(NAME, bus, do_not_queue=True)
    log("ready")
    GLib.MainLoop().run()
    del manager, name


if __name__ == "__main__":
    main()
