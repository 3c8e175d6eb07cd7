#!/usr/bin/python3
"""A stand-in NetworkManager for start-up measurements: on the bus whose
address is the first argument, it owns NetworkManager's name and reports one
wired link, fully connected, with the properties Qt's NetworkManager backend
reads (the manager's state, connectivity and primary connection, that
connection's devices, the device's type)."""
import sys

import dbus
import dbus.mainloop.glib
import dbus.service
from gi.repository import GLib

PROPERTIES = "org.freedesktop.DBus.Properties"
MANAGER = "/org/freedesktop/NetworkManager"
CONNECTION = MANAGER + "/ActiveConnection/1"
DEVICE = MANAGER + "/Devices/1"
WIRED = "802-3-ethernet"


class Properties(dbus.service.Object):
    """An object that only answers for its properties, which never change."""

    def __init__(self, bus, path, interface, values):
        super().__init__(bus, path)
        self.interface = interface
        self.values = values

    @dbus.service.method(PROPERTIES, in_signature="ss", out_signature="v")
    def Get(self, interface, name):
        return self.values[name]

    @dbus.service.method(PROPERTIES, in_signature="s", out_signature="a{sv}")
    def GetAll(self, interface):
        return dbus.Dictionary(self.values if interface == self.interface else {}, signature="sv")

    @dbus.service.signal(PROPERTIES, signature="sa{sv}as")
    def PropertiesChanged(self, interface, changed, invalidated):
        pass


def main():
    dbus.mainloop.glib.DBusGMainLoop(set_as_default=True)
    bus = dbus.bus.BusConnection(sys.argv[1])
    # Referenced for as long as the loop runs.
    objects = [
        Properties(bus, MANAGER, "org.freedesktop.NetworkManager", {
            "State": dbus.UInt32(70),  # connected, with global connectivity
            "Connectivity": dbus.UInt32(4),  # full
            "Metered": dbus.UInt32(4),  # guessed not
            "PrimaryConnection": dbus.ObjectPath(CONNECTION),
            "PrimaryConnectionType": dbus.String(WIRED)}),
        Properties(bus, CONNECTION, "org.freedesktop.NetworkManager.Connection.Active", {
            "Type": dbus.String(WIRED),
            "Devices": dbus.Array([dbus.ObjectPath(DEVICE)], signature="o")}),
        Properties(bus, DEVICE, "org.freedesktop.NetworkManager.Device", {
            "DeviceType": dbus.UInt32(1)}),  # Ethernet
    ]
    # Owned last, so whoever sees the name finds the objects.
    name = dbus.service.BusName("org.freedesktop.NetworkManager", bus)
    print("network manager: ready", flush=True)
    GLib.MainLoop().run()


if __name__ == "__main__":
    main()
