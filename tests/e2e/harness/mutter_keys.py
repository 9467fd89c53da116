"""Types keys into a GNOME Shell through Mutter's own remote-desktop interface, as a remote
desktop client does (no portal, no dialog). The session belongs to this process's bus
connection, so it lives as long as this process: it reads lines of steps ("+42" presses,
"-42" releases, by evdev code) on standard input and answers each line with "ok". It says
"ready" once the Shell has a keyboard."""

import sys

from gi.repository import Gio, GLib

SERVICE = "org.gnome.Mutter.RemoteDesktop"


def main():
    bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)

    def call(path, interface, method, arguments=None, reply=None):
        return bus.call_sync(SERVICE, path, interface, method, arguments,
                             GLib.VariantType(reply) if reply else None, Gio.DBusCallFlags.NONE, 10000, None)

    session = call("/org/gnome/Mutter/RemoteDesktop", SERVICE, "CreateSession", reply="(o)").unpack()[0]
    call(session, f"{SERVICE}.Session", "Start")
    print("ready", flush=True)
    for line in sys.stdin:
        for step in line.split():
            call(session, f"{SERVICE}.Session", "NotifyKeyboardKeycode",
                 GLib.Variant("(ub)", (int(step[1:]), step[0] == "+")))
        print("ok", flush=True)


if __name__ == "__main__":
    main()
