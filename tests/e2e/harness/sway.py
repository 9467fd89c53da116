"""A headless sway session for the Wayland end-to-end tests: the compositor and every client
run as an unprivileged user (sway refuses to run as root), with a private runtime folder,
home and config folder, and a loopback server for the translator's services."""

import glob
import json
import os
import pwd
import shutil
import socket
import struct
import subprocess
import sys
import tempfile
import threading
import time

from . import processes
from .bus import SessionBus
from .program import Program
from .server import LoopbackServer, version_list
from .wait import wait_until

TOOLS = ("sway", "swaymsg", "wtype", "wl-copy", "wl-paste", "setpriv")
USER = "verbaloom-e2e"


def missing_tools():
    return [tool for tool in TOOLS if shutil.which(tool) is None]


def test_user():
    """(uid, gid) to run the session as: ourselves unless we are root; then a system user
    made for these tests (or nobody when users cannot be added here)."""
    if os.geteuid() != 0:
        return os.geteuid(), os.getegid()
    for attempt in range(2):
        try:
            entry = pwd.getpwnam(USER)
            return entry.pw_uid, entry.pw_gid
        except KeyError:
            if attempt == 0 and shutil.which("useradd"):
                subprocess.run(["useradd", "--system", "--user-group", "--no-create-home",
                                "--shell", "/usr/sbin/nologin", USER], capture_output=True, check=False)
    entry = pwd.getpwnam("nobody")
    return entry.pw_uid, entry.pw_gid


def user_env(home, runtime):
    """The environment of the session's unprivileged user: its own home and runtime folder,
    a plain locale, and loopback never sent through a proxy."""
    return {
        "PATH": os.environ.get("PATH", "/usr/bin:/bin"),
        "HOME": home,
        "XDG_RUNTIME_DIR": runtime,
        "XDG_CONFIG_HOME": os.path.join(home, ".config"),
        "LANG": "C.UTF-8",
        "LC_ALL": "C.UTF-8",
        "no_proxy": "127.0.0.1,localhost",
        "NO_PROXY": "127.0.0.1,localhost",
    }


class SwaySession:
    def __init__(self):
        self.uid, self.gid = test_user()
        self.dir = None
        self.env = None
        self.server = LoopbackServer()
        self.sway = None
        self.session_bus = None
        self.programs = []
        self._sockets = []
        self._launches = 0

    def __enter__(self):
        try:
            self.start()
        except BaseException:
            self.stop()
            raise
        return self

    def __exit__(self, kind, error, trace):
        if kind is not None:
            self.dump_logs()
        self.stop()
        return False

    def as_user(self, argv):
        """argv run as the session's user, ended with this test process."""
        if os.geteuid() != 0:
            return list(argv)
        return ["setpriv", f"--reuid={self.uid}", f"--regid={self.gid}", "--clear-groups",
                "--pdeathsig", "SIGKILL", *argv]

    def start(self):
        self.dir = tempfile.mkdtemp(prefix="verbaloom-sway-")
        os.chmod(self.dir, 0o755)
        runtime, home = os.path.join(self.dir, "runtime"), os.path.join(self.dir, "home")
        for path in (runtime, home):
            os.makedirs(path, mode=0o700)
            os.chown(path, self.uid, self.gid)
        config = os.path.join(self.dir, "sway.config")
        with open(config, "w", encoding="utf-8") as f:
            f.write("xwayland disable\n")
        os.chmod(config, 0o644)
        self.env = user_env(home, runtime)
        self.server.plist = version_list("1.2")
        self.server.start()
        # A session bus of the user's own, for the hand-off (verbaloom-send).
        self.session_bus = SessionBus(self.dir)
        self.session_bus.start(self.env, self.as_user)
        sway_env = dict(self.env, WLR_BACKENDS="headless", WLR_LIBINPUT_NO_DEVICES="1",
                        WLR_RENDERER="pixman")
        self.sway = processes.spawn(self.as_user(["sway", "-c", config]), env=sway_env,
                                    log=os.path.join(self.dir, "sway.log"))

        def sockets():
            display = glob.glob(os.path.join(runtime, "wayland-*[0-9]"))
            ipc = glob.glob(os.path.join(runtime, "sway-ipc.*.sock"))
            return (display[0], ipc[0]) if display and ipc and self.sway.poll() is None else None

        found = wait_until(sockets, "sway to open its sockets")
        self.env.update(WAYLAND_DISPLAY=os.path.basename(found[0]), SWAYSOCK=found[1],
                        QT_QPA_PLATFORM="wayland")

    def stop(self):
        for sock in self._sockets:
            sock.close()
        for program in self.programs:
            program.stop()
        self.stop_compositor()
        if self.session_bus is not None:
            self.session_bus.stop()
        self.server.stop()
        if self.dir and not os.environ.get("VERBALOOM_E2E_KEEP"):
            shutil.rmtree(self.dir, ignore_errors=True)

    def stop_compositor(self):
        processes.stop(self.sway)

    def dump_logs(self):
        for program in self.programs:
            print(f"--- {program.argv[-1]} (pid {program.pid}) stderr ---\n{program.errors()[-3000:]}",
                  file=sys.stderr)
        if self.dir and os.path.exists(os.path.join(self.dir, "sway.log")):
            with open(os.path.join(self.dir, "sway.log"), encoding="utf-8", errors="replace") as f:
                print(f"--- sway ---\n{f.read()[-3000:]}", file=sys.stderr)

    def write_defaults(self, settings):
        folder = os.path.join(self.env["XDG_CONFIG_HOME"], "Verbaloom")
        shutil.rmtree(folder, ignore_errors=True)
        os.makedirs(folder)
        values = {key: self.server.base_url for key in (
            "endpoint google", "endpoint yandex translate", "endpoint yandex dictionary",
            "endpoint microsoft", "endpoint promt")}
        values["version list"] = self.server.plist_url
        values.update(settings)
        with open(os.path.join(folder, "defaults.json"), "w", encoding="utf-8") as f:
            json.dump(values, f, ensure_ascii=False)
        for root, dirs, files in os.walk(self.env["XDG_CONFIG_HOME"]):
            for name in [root, *(os.path.join(root, n) for n in dirs + files)]:
                os.chown(name, self.uid, self.gid)

    def launch(self, argv, env=None):
        self._launches += 1
        label = f"{os.path.basename(argv[0])}-{self._launches}"
        program = Program(self.as_user(argv), dict(self.env, **(env or {})), self.dir, label)
        self.programs.append(program)
        return program

    def read_log(self, name):
        """The text of a log the session keeps in its folder ("" before there is one)."""
        path = os.path.join(self.dir, name) if self.dir else None
        if not path or not os.path.exists(path):
            return ""
        with open(path, encoding="utf-8", errors="replace") as f:
            return f.read()

    def on_bus(self, name):
        """Whether `name` has an owner on the session's bus."""
        result = self.run(["gdbus", "call", "--session", "--dest", "org.freedesktop.DBus",
                           "--object-path", "/org/freedesktop/DBus", "--method",
                           "org.freedesktop.DBus.NameHasOwner", name], timeout=10)
        return result.returncode == 0 and b"true" in result.stdout

    def run(self, argv, input=None, timeout=20.0, capture=True):
        """Runs a short-lived tool as the user. capture=False for one that leaves a child
        serving in the background (wl-copy), which would hold the output pipes open."""
        output = subprocess.PIPE if capture else subprocess.DEVNULL
        return subprocess.run(self.as_user(argv), env=self.env, input=input, stdout=output,
                              stderr=output, timeout=timeout, check=False)

    def binding_times(self):
        """A list that receives the arrival time of each binding event of sway that runs
        one of the translator's bindings, collected on a thread from now on."""
        times = []
        sock = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        sock.connect(self.env["SWAYSOCK"])
        self._sockets.append(sock)
        payload = json.dumps(["binding"]).encode()
        sock.sendall(b"i3-ipc" + struct.pack("=II", len(payload), 2) + payload)

        def read_exactly(n):
            data = b""
            while len(data) < n:
                chunk = sock.recv(n - len(data))
                if not chunk:
                    raise EOFError
                data += chunk
            return data

        def listen():
            try:
                while True:
                    size, kind = struct.unpack("=II", read_exactly(14)[6:])
                    body = read_exactly(size)
                    if kind == 0x80000005 and b"verbaloom-tap" in body:
                        times.append(time.monotonic())
            except (EOFError, OSError):
                pass

        threading.Thread(target=listen, daemon=True).start()
        return times

    def tree(self):
        return json.loads(self.run(["swaymsg", "-t", "get_tree", "-r"]).stdout or "{}")

    def focused_app(self):
        """The app_id of the focused window, None when none is focused."""
        stack = [self.tree()]
        while stack:
            node = stack.pop()
            if node.get("focused") and node.get("app_id"):
                return node["app_id"]
            stack.extend(node.get("nodes", []) + node.get("floating_nodes", []))
        return None

    def app_ids(self):
        found, stack = [], [self.tree()]
        while stack:
            node = stack.pop()
            if node.get("app_id"):
                found.append(node["app_id"])
            stack.extend(node.get("nodes", []) + node.get("floating_nodes", []))
        return found
