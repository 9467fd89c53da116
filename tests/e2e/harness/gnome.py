"""A headless GNOME Shell for the GNOME end-to-end tests, run as the sway and KWin sessions
are: every process as the unprivileged test user, with a private runtime folder, home,
session bus and loopback server. What the Shell needs besides, and how it is given:

- a system bus, or it aborts: a second bus daemon, which is enough (no logind);
- no /run/systemd/seats without logind, or it aborts: where there is one, it runs in a
  mount namespace of its own with an empty /run;
- keys: Mutter's own remote-desktop interface (mutter_keys.py), whose session is made before
  any window appears, or the Shell has no keyboard and passes no primary selection on;
- the Verbaloom extension from the build folder, in the user's own extension folder and
  switched on in the settings before the Shell starts (it reads the folders only then)."""

import json
import os
import re
import shutil
import subprocess
import sys
import tempfile

from . import processes
from .server import version_list
from .sway import SwaySession, user_env
from .wait import wait_until

TOOLS = ("gnome-shell", "gjs", "dbus-daemon", "gdbus", "gsettings", "setpriv", "unshare")
UUID = "verbaloom@verbaloom.app"
EXTENSION_BUS_NAME = "app.verbaloom.GnomeShell"
SYSTEM_BUS_CONFIG = ('<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"\n'
                     ' "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">\n'
                     "<busconfig><include>/usr/share/dbus-1/session.conf</include>{extra}</busconfig>\n")
HARMLESS_KEY = 54  # right Shift: no hotkey of Mutter's or ours by default
FIXTURE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "gtk_entry.js")


def missing_tools():
    missing = [tool for tool in TOOLS if shutil.which(tool) is None]
    if os.geteuid() != 0:
        missing.append("root (the Shell runs in a mount namespace of its own)")
    return missing


def shell_major_version():
    found = re.search(rb"(\d+)\.", subprocess.run(["gnome-shell", "--version"], capture_output=True,
                                                  check=False).stdout)
    return int(found.group(1)) if found else 0


class GnomeSession(SwaySession):
    def __init__(self, extension_root):
        """extension_root: the build folder's gnome-shell/ (one folder per variant)."""
        super().__init__()
        self.major = shell_major_version()
        self.extension_root = extension_root
        self.shell = None
        self.bus = None
        self.system_bus = None
        self.keyboard = None
        self._shells = 0

    def extension_source(self):
        variant = "legacy" if self.major < 45 else "module"
        return os.path.join(self.extension_root, variant, UUID)

    def start(self):
        self.dir = tempfile.mkdtemp(prefix="verbaloom-gnome-")
        os.chmod(self.dir, 0o755)
        runtime, home = os.path.join(self.dir, "runtime"), os.path.join(self.dir, "home")
        config = os.path.join(home, ".config")
        extensions = os.path.join(home, ".local", "share", "gnome-shell", "extensions")
        for path in (runtime, home, config, os.path.join(home, ".local"), os.path.join(home, ".local", "share"),
                     os.path.dirname(extensions), extensions):
            os.makedirs(path, mode=0o700, exist_ok=True)
            os.chown(path, self.uid, self.gid)
        installed = os.path.join(extensions, UUID)
        shutil.copytree(self.extension_source(), installed)
        for root, dirs, files in os.walk(installed):
            for name in [root, *(os.path.join(root, n) for n in dirs + files)]:
                os.chown(name, self.uid, self.gid)
        self.env = user_env(home, runtime)
        self.server.plist = version_list("1.2")
        self.server.start()
        self.bus = self.start_bus("bus", os.path.join(runtime, "bus"))
        self.env["DBUS_SESSION_BUS_ADDRESS"] = f"unix:path={os.path.join(runtime, 'bus')}"
        self.system_bus = self.start_bus("system-bus", os.path.join(runtime, "system-bus"))
        for key, value in (("enabled-extensions", f"['{UUID}']"), ("disable-user-extensions", "false")):
            self.gsettings("set", "org.gnome.shell", key, value)
        # No welcome tour over the windows (a Shell without the key has none).
        self.run(["gsettings", "set", "org.gnome.shell", "welcome-dialog-last-shown-version", "'999'"])
        self.start_shell()

    def start_shell(self):
        """Starts the Shell on the session's bus and home, with a keyboard and no overview;
        returns once the extension is on the bus."""
        runtime = self.env["XDG_RUNTIME_DIR"]
        shell_env = dict(self.env, DBUS_SYSTEM_BUS_ADDRESS=f"unix:path={os.path.join(runtime, 'system-bus')}",
                         GSK_RENDERER="cairo")
        shell_env.pop("WAYLAND_DISPLAY", None)
        shell = self.as_user(["gnome-shell", "--headless", "--wayland", "--no-x11", "--virtual-monitor",
                              "1280x800", "--unsafe-mode"])
        if os.path.exists("/run/systemd/seats"):
            # Only where needed: inside a chroot (the Debian 13 run) a mount namespace of its own
            # would show the Shell other programs' executables by their paths outside it.
            shell = ["unshare", "--mount", "--propagation", "private", "sh", "-c",
                     f"mount -t tmpfs -o mode=755 tmpfs /run && exec {' '.join(shell)}"]
        self._shells += 1
        self.shell = processes.spawn(shell, env=shell_env,
                                     log=os.path.join(self.dir, f"gnome-shell-{self._shells}.log"))
        wait_until(lambda: self.shell.poll() is None and os.path.exists(os.path.join(runtime, "wayland-0"))
                   and self.on_bus("org.gnome.Shell") and self.on_bus("org.gnome.Mutter.RemoteDesktop"),
                   "GNOME Shell to start")
        self.env.update(WAYLAND_DISPLAY="wayland-0", QT_QPA_PLATFORM="wayland", GSK_RENDERER="cairo")
        # The keyboard first: without it the Shell passes no primary selection on.
        self.keyboard = subprocess.Popen(self.as_user([sys.executable, os.path.join(os.path.dirname(__file__),
                                                                                    "mutter_keys.py")]),
                                         env=self.env, stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
        assert self.keyboard.stdout.readline().strip() == "ready", "Mutter's remote-desktop session"
        # Asked again until it has: a Shell still starting up may show the overview after the
        # first request.
        wait_until(lambda: self.eval("Main.overview.hide(); Main.overview.visible") == "false",
                   "the Shell to leave the overview")
        self.keys(f"+{HARMLESS_KEY}", f"-{HARMLESS_KEY}")
        wait_until(lambda: self.on_bus(EXTENSION_BUS_NAME), "the Verbaloom extension to be on the bus")
        # Counted for the logs of a failure: did the taps reach the Shell's tap detector?
        self.eval("global.verbaloomTaps = 0; global.connect('locate-pointer', () => global.verbaloomTaps++)")

    def kill_shell(self):
        """Ends the Shell as a crash does: the extension is never disabled. Its Wayland
        clients end with it."""
        self.stop_keyboard()
        self.shell.kill()
        self.shell.wait()
        wait_until(lambda: not self.on_bus("org.gnome.Shell"), "the Shell to leave the bus")
        # The socket stays behind a killed compositor; the next one takes the same name.
        for name in ("wayland-0", "wayland-0.lock"):
            path = os.path.join(self.env["XDG_RUNTIME_DIR"], name)
            if os.path.exists(path):
                os.unlink(path)

    def start_bus(self, name, socket_path):
        config = os.path.join(self.dir, f"{name}.conf")
        with open(config, "w", encoding="utf-8") as f:
            f.write(SYSTEM_BUS_CONFIG.format(extra=""))
        os.chmod(config, 0o644)
        bus = processes.spawn(self.as_user(["dbus-daemon", f"--config-file={config}", "--nofork", "--nopidfile",
                                            f"--address=unix:path={socket_path}"]),
                              env=self.env, log=os.path.join(self.dir, f"{name}.log"))
        wait_until(lambda: os.path.exists(socket_path), f"the {name}")
        return bus

    def stop_keyboard(self):
        if self.keyboard is not None:
            self.keyboard.kill()
            self.keyboard.wait()
            self.keyboard.stdin.close()
            self.keyboard.stdout.close()
            self.keyboard = None

    def stop_compositor(self):
        self.stop_keyboard()
        processes.stop(self.shell)
        processes.stop(self.system_bus)
        processes.stop(self.bus)

    def dump_logs(self):
        for program in self.programs:
            print(f"--- {program.argv[-1]} (pid {program.pid}) stderr ---\n{program.errors()[-3000:]}",
                  file=sys.stderr)
        print(f"--- gnome-shell ---\n{self.shell_log()[-4000:]}", file=sys.stderr)
        try:
            print(f"--- taps seen by the Shell: {self.eval('global.verbaloomTaps')}; focus: pid {self.active_pid()}; "
                  f"primary selection: {self.selection_text('primary')!r}", file=sys.stderr)
        except Exception as error:  # noqa: BLE001 - the logs above are worth having all the same
            print(f"--- the Shell did not answer: {error}", file=sys.stderr)

    def shell_log(self):
        return self.read_log(f"gnome-shell-{self._shells}.log")

    def gsettings(self, *arguments):
        result = self.run(["gsettings", *arguments])
        assert result.returncode == 0, result
        return result.stdout.decode().strip()

    def eval(self, code):
        """Runs JavaScript inside the Shell (tests only: --unsafe-mode); its value as JSON text."""
        result = self.run(["gdbus", "call", "--session", "--dest", "org.gnome.Shell", "--object-path",
                           "/org/gnome/Shell", "--method", "org.gnome.Shell.Eval", code])
        found = re.match(r"\((true|false), '(.*)'\)$", result.stdout.decode().strip(), re.S)
        assert found and found.group(1) == "true", result
        return found.group(2)

    def keys(self, *steps):
        """Presses ("+42") and releases ("-42") keys by evdev code."""
        self.keyboard.stdin.write(" ".join(steps) + "\n")
        self.keyboard.stdin.flush()
        assert self.keyboard.stdout.readline().strip() == "ok"

    def active_pid(self):
        """The process id of the window that has the focus (0 for none)."""
        return int(json.loads(self.eval("global.display.focus_window ? global.display.focus_window.get_pid() : 0")))

    def activate_pid(self, pid):
        """Gives the keyboard to the window of process `pid`, as a click on it would (GNOME 48
        keeps a new window behind the focused one without an activation token)."""
        self.eval(f"global.get_window_actors().map(a => a.get_meta_window()).filter(w => w.get_pid() === {pid})"
                  ".forEach(w => Main.activateWindow(w))")

    def show_fixture(self, text):
        """Starts the GTK 4 entry with `text` selected and gives it the keyboard; returns the
        program once the Shell reads its selection."""
        fixture = self.launch(["gjs", FIXTURE, text])
        wait_until(lambda: "shown" in fixture.output(), "the fixture's window")

        def focused():
            self.activate_pid(fixture.pid)
            return self.active_pid() == fixture.pid

        wait_until(focused, "the fixture to take the focus")

        # GTK offers the selection once the window has had the keyboard, which a key shows it
        # (GNOME 48 may give the keyboard some time after the focus).
        def offered():
            self.keys(f"+{HARMLESS_KEY}", f"-{HARMLESS_KEY}")
            return self.selection_text("primary") == text

        wait_until(offered, "the fixture's selection")
        return fixture

    def extension_call(self, method, *arguments):
        """Calls the extension as an ordinary bus client (not the translator)."""
        return self.run(["gdbus", "call", "--session", "--dest", EXTENSION_BUS_NAME, "--object-path",
                         "/app/verbaloom/GnomeShell", "--method", f"app.verbaloom.GnomeShell.{method}", *arguments])

    def set_clipboard(self, text):
        self.eval(f"imports.gi.St.Clipboard.get_default().set_text(imports.gi.St.ClipboardType.CLIPBOARD, {json.dumps(text)})")

    def selection_text(self, which):
        """The text of the primary selection or the clipboard, as the Shell reads it (None
        for none)."""
        kind = "PRIMARY" if which == "primary" else "CLIPBOARD"
        marker = f"verbaloomRead{which}"
        self.eval(f"global.{marker} = undefined; imports.gi.St.Clipboard.get_default().get_text("
                  f"imports.gi.St.ClipboardType.{kind}, (c, text) => {{ global.{marker} = text; }})")

        def read():
            value = self.eval(f"global.{marker} === undefined ? 'pending' : global.{marker}")
            return None if value == '"pending"' else [value]

        value = wait_until(read, "the Shell to read the selection")[0]
        return json.loads(value) if value else None

    def switch_extension(self, on):
        method = "EnableExtension" if on else "DisableExtension"
        self.run(["gdbus", "call", "--session", "--dest", "org.gnome.Shell", "--object-path", "/org/gnome/Shell",
                  "--method", f"org.gnome.Shell.Extensions.{method}", UUID])
        if on:
            wait_until(lambda: self.on_bus(EXTENSION_BUS_NAME), "the extension on the bus")
