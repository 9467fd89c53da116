"""A private D-Bus session bus, with accessibility switched on as a screen reader does."""

import os

from . import processes
from .wait import wait_until


class SessionBus:
    def __init__(self, workdir):
        self.workdir = workdir
        self.address = None
        self._daemon = None

    def start(self, env, as_user=list):
        """as_user: wraps the daemon's argv to run it as the user whose programs connect."""
        log = os.path.join(self.workdir, "dbus.log")
        read_fd, write_fd = os.pipe()
        self._daemon = processes.spawn(
            as_user(["dbus-daemon", "--session", "--nofork", f"--print-address={write_fd}"]),
            env=env,
            log=log,
            pass_fds=(write_fd,),
        )
        os.close(write_fd)
        with os.fdopen(read_fd) as pipe:
            self.address = pipe.readline().strip()
        if not self.address:
            raise RuntimeError("dbus-daemon did not report its address (see dbus.log)")
        env["DBUS_SESSION_BUS_ADDRESS"] = self.address
        self.env = env

    def enable_accessibility(self):
        """Announces a screen reader, so toolkits export their widgets over AT-SPI."""
        wait_until(
            lambda: processes.run(
                ["dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus", "/org/a11y/bus",
                 "org.freedesktop.DBus.Properties.Set", "string:org.a11y.Status",
                 "string:ScreenReaderEnabled", "variant:boolean:true"],
                env=self.env,
            ) is not None,
            "the accessibility bus to start",
        )

    def stop(self):
        processes.stop(self._daemon)
