"""A headless KWin (Plasma's compositor) for the KDE end-to-end tests, as the sway session
does it: every process runs as the unprivileged test user, with a private runtime folder,
home, session bus and loopback server. KWin reads its kwinrc from the home's config folder,
which the tests can seed and read back."""

import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

from . import processes
from .server import version_list
from .sway import SwaySession, user_env
from .wait import wait_until

TOOLS = ("kwin_wayland", "dbus-daemon", "gdbus", "wl-copy", "wl-paste", "setpriv")


def missing_tools():
    return [tool for tool in TOOLS if shutil.which(tool) is None]


def kwin_major_version():
    """5 for Plasma 5's KWin, 6 for Plasma 6's, from the installed package (the binary itself
    may not start outside the session: see the copy below)."""
    version = subprocess.run(["dpkg-query", "-W", "-f=${Version}", "kwin-wayland"], capture_output=True,
                             check=False).stdout.decode()
    found = re.match(r"(?:\d+:)?(\d+)\.", version)
    return int(found.group(1)) if found else 0


class KwinSession(SwaySession):
    def __init__(self, kwinrc=None):
        super().__init__()
        self.major = kwin_major_version()
        self.kwin = None
        self.bus = None
        self.initial_kwinrc = kwinrc

    def start(self):
        self.dir = tempfile.mkdtemp(prefix="verbaloom-kwin-")
        os.chmod(self.dir, 0o755)
        runtime, home = os.path.join(self.dir, "runtime"), os.path.join(self.dir, "home")
        config = os.path.join(home, ".config")
        for path in (runtime, home, config):
            os.makedirs(path, mode=0o700)
            os.chown(path, self.uid, self.gid)
        self.env = user_env(home, runtime)
        # The user's kwinrc is there before KWin starts, as on a real desktop: KWin keeps its
        # own view of the file and writes it back.
        if self.initial_kwinrc is not None:
            self.write_kwinrc(self.initial_kwinrc)
        self.server.plist = version_list("1.2")
        self.server.start()
        bus = os.path.join(runtime, "bus")
        # A folder of bus services of its own, where a test can install the program's.
        self.services = os.path.join(self.dir, "services")
        os.makedirs(self.services)
        bus_config = os.path.join(self.dir, "bus.conf")
        with open(bus_config, "w", encoding="utf-8") as f:
            f.write('<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"\n'
                    ' "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">\n'
                    f"<busconfig><include>/usr/share/dbus-1/session.conf</include>"
                    f"<servicedir>{self.services}</servicedir></busconfig>\n")
        os.chmod(bus_config, 0o644)
        self.bus = processes.spawn(self.as_user(["dbus-daemon", f"--config-file={bus_config}", "--nofork",
                                                 "--nopidfile", f"--address=unix:path={bus}"]),
                                   env=self.env, log=os.path.join(self.dir, "bus.log"))
        wait_until(lambda: os.path.exists(bus), "the session bus")
        self.env["DBUS_SESSION_BUS_ADDRESS"] = f"unix:path={bus}"
        # Debian's binary carries a file capability that a container's bounding set may lack,
        # and then cannot be started at all: a copy has none.
        kwin = os.path.join(self.dir, "kwin_wayland")
        shutil.copy(shutil.which("kwin_wayland"), kwin)
        os.chmod(kwin, 0o755)
        kwin_env = dict(self.env, KWIN_WAYLAND_NO_PERMISSION_CHECKS="1", QT_QPA_PLATFORM="offscreen",
                        QT_LOGGING_RULES="kwin_scripting.debug=true;js.debug=true")
        self.kwin = processes.spawn(self.as_user([kwin, "--virtual", "--socket", "wayland-kde",
                                                  "--no-lockscreen", "--width", "1024", "--height", "768"]),
                                    env=kwin_env, log=os.path.join(self.dir, "kwin.log"))
        wait_until(lambda: self.kwin.poll() is None and os.path.exists(os.path.join(runtime, "wayland-kde"))
                   and self.on_bus("org.kde.KWin"), "KWin to start")
        self.env.update(WAYLAND_DISPLAY="wayland-kde", QT_QPA_PLATFORM="wayland")
        self.watch_config_reads()
        # What the bus starts runs on this display too.
        self.run(["gdbus", "call", "--session", "--dest", "org.freedesktop.DBus", "--object-path",
                  "/org/freedesktop/DBus", "--method", "org.freedesktop.DBus.UpdateActivationEnvironment",
                  "{'WAYLAND_DISPLAY': 'wayland-kde', 'QT_QPA_PLATFORM': 'wayland'}"])

    def install_service(self, name, program):
        """Lets the bus start `program` when `name` is called."""
        path = os.path.join(self.services, f"{name}.service")
        with open(path, "w", encoding="utf-8") as f:
            f.write(f"[D-BUS Service]\nName={name}\nExec={program}\n")
        os.chmod(path, 0o644)
        self.run(["gdbus", "call", "--session", "--dest", "org.freedesktop.DBus", "--object-path",
                  "/org/freedesktop/DBus", "--method", "org.freedesktop.DBus.ReloadConfig"])

    def stop_compositor(self):
        processes.stop(self.kwin)
        processes.stop(self.bus)

    def dump_logs(self):
        for program in self.programs:
            print(f"--- {program.argv[-1]} (pid {program.pid}) stderr ---\n{program.errors()[-3000:]}",
                  file=sys.stderr)
        print(f"--- kwin ---\n{self.kwin_log()[-3000:]}", file=sys.stderr)

    def remove_service(self, name):
        os.remove(os.path.join(self.services, f"{name}.service"))
        self.run(["gdbus", "call", "--session", "--dest", "org.freedesktop.DBus", "--object-path",
                  "/org/freedesktop/DBus", "--method", "org.freedesktop.DBus.ReloadConfig"])

    def kwin_log(self):
        return self.read_log("kwin.log")

    def kwinrc_path(self):
        return os.path.join(self.env["XDG_CONFIG_HOME"], "kwinrc")

    def write_kwinrc(self, text):
        with open(self.kwinrc_path(), "w", encoding="utf-8") as f:
            f.write(text)
        os.chown(self.kwinrc_path(), self.uid, self.gid)

    def kwinrc(self):
        try:
            with open(self.kwinrc_path(), encoding="utf-8") as f:
                return f.read()
        except FileNotFoundError:
            return None

    def keys(self, *steps, program=None):
        """Presses ("+42") and releases ("-42") keys by evdev code through fake-input."""
        result = self.run([program, *steps])
        assert result.returncode == 0, result

    def script(self, body):
        """Runs a KWin script; what it prints with `say(...)` comes back as a string."""
        marker = f"verbaloom-script-{time.monotonic_ns()}"
        path = os.path.join(self.dir, f"{marker}.js")
        with open(path, "w", encoding="utf-8") as f:
            f.write(f"function say(text) {{ print('{marker} ' + text); }}\n"
                    "const windows = workspace.windowList ? workspace.windowList() : workspace.clientList();\n"
                    + body)
        os.chmod(path, 0o644)
        gdbus = ["gdbus", "call", "--session", "--dest", "org.kde.KWin"]
        loaded = self.run([*gdbus, "--object-path", "/Scripting", "--method",
                           "org.kde.kwin.Scripting.loadScript", path, marker])
        number = re.search(rb"\((-?\d+),\)", loaded.stdout or b"")
        if not number or int(number.group(1)) < 0:
            return None
        # As the program does: KWin 5 numbers scripts by their place in a list, so a script's
        # object path may belong to another after an unload; start() runs what is loaded.
        self.run([*gdbus, "--object-path", "/Scripting", "--method", "org.kde.kwin.Scripting.start"])
        found = wait_until(lambda: re.search(rf"{marker} (.*)", self.kwin_log()), "the script's answer")
        self.run([*gdbus, "--object-path", "/Scripting", "--method", "org.kde.kwin.Scripting.unloadScript", marker])
        return found.group(1)

    def watch_config_reads(self):
        """KWin takes a changed kwinrc only when its reconfigure timer fires, some 200 ms after
        it was asked to (longer on a busy machine): a script of its own says when it has."""
        path = os.path.join(self.dir, "config-reads.js")
        with open(path, "w", encoding="utf-8") as f:
            f.write("options.configChanged.connect(function () { print('verbaloom-config-read ' + Date.now()); });\n"
                    "print('verbaloom-config-watch ready');\n")
        os.chmod(path, 0o644)
        gdbus = ["gdbus", "call", "--session", "--dest", "org.kde.KWin", "--object-path", "/Scripting"]

        def started():
            # KWin is on the bus a moment before its scripting is: loading is tried again
            # until the script runs (a second load of the same name is refused, harmlessly).
            if "verbaloom-config-watch ready" in self.kwin_log():
                return True
            self.run([*gdbus, "--method", "org.kde.kwin.Scripting.loadScript", path, "verbaloom-config-watch"])
            self.run([*gdbus, "--method", "org.kde.kwin.Scripting.start"])
            # A timeout here is one more "not yet" for the outer wait.
            return wait_until(lambda: "verbaloom-config-watch ready" in self.kwin_log(), "the script to run",
                              timeout=2)

        wait_until(started, "KWin's config watch")

    def wait_config_read(self):
        """Waits until KWin has read kwinrc as it is now on disk."""
        written_ms = os.stat(self.kwinrc_path()).st_mtime_ns / 1e6
        wait_until(lambda: any(float(t) > written_ms for t in re.findall(r"verbaloom-config-read (\d+)", self.kwin_log())),
                   "KWin to read kwinrc again")

    def active_pid(self):
        """The process id of the window KWin has active (0 for none)."""
        answer = self.script("const w = workspace.activeWindow !== undefined ? workspace.activeWindow"
                             " : workspace.activeClient;\nsay(w ? w.pid : 0);\n")
        return int(answer) if answer is not None else None

    def activate_pid(self, pid):
        """Gives the keyboard to the window of process `pid`, as a click on it would."""
        self.script(f"for (let i = 0; i < windows.length; ++i) if (windows[i].pid === {pid}) {{\n"
                    "  if (workspace.activeWindow !== undefined) workspace.activeWindow = windows[i];\n"
                    "  else workspace.activeClient = windows[i];\n}\nsay('done');\n")
