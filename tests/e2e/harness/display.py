"""A private X display: Xvfb, a window manager, and the X tools a user's actions map to."""

import os
import re
import subprocess

from . import processes, xlib
from .wait import wait_until


class Display:
    """Xvfb on a free display number with openbox managing its windows."""

    def __init__(self, workdir, size="1280x1024x24"):
        self.workdir = workdir
        self.size = size
        self.name = None
        self._xvfb = None
        self._wm = None
        self._extra = []

    def start(self, env):
        read_fd, write_fd = os.pipe()
        log = os.path.join(self.workdir, "xvfb.log")
        self._xvfb = processes.spawn(
            ["Xvfb", "-displayfd", str(write_fd), "-screen", "0", self.size, "-nolisten", "tcp", "-noreset"],
            env=env,
            log=log,
            pass_fds=(write_fd,),
        )
        os.close(write_fd)
        with os.fdopen(read_fd) as pipe:
            number = pipe.readline().strip()
        if not number:
            raise RuntimeError("Xvfb did not report a display number (see xvfb.log)")
        self.name = ":" + number
        env["DISPLAY"] = self.name
        self.env = env

    def start_window_manager(self):
        log = os.path.join(self.workdir, "openbox.log")
        # Now and then a client's first connection to a just-started Xvfb is refused; the
        # window manager then exits at once and is simply started again.
        for attempt in range(3):
            self._wm = processes.spawn(["openbox", "--sm-disable"], env=self.env, log=log)
            state = wait_until(
                lambda: "managing" if "_NET_SUPPORTING_WM_CHECK(WINDOW)" in self.xprop_root()
                else "exited" if self._wm.poll() is not None else None,
                "openbox to manage the screen",
            )
            if state == "managing":
                return
        with open(log, errors="replace") as f:
            raise RuntimeError(f"openbox did not start: {f.read()[-500:]}")

    def start_tray(self):
        """A freedesktop system tray (the panel's notification area) at the bottom right."""
        log = os.path.join(self.workdir, "trayer.log")
        tray = processes.spawn(
            ["trayer", "--edge", "bottom", "--align", "right", "--widthtype", "request",
             "--height", "32", "--SetDockType", "true", "--expand", "true", "--transparent", "false"],
            env=self.env, log=log,
        )
        self._extra.append(tray)
        wait_until(self._tray_selection_owned, "the system tray to take its selection")
        return tray

    def _tray_selection_owned(self):
        return xlib.selection_owner(self.name, "_NET_SYSTEM_TRAY_S0") != 0

    @property
    def server_pid(self):
        """The X server's process id (its CPU time counts in the benchmarks)."""
        return self._xvfb.pid

    def stop(self):
        for proc in reversed(self._extra):
            processes.stop(proc)
        processes.stop(self._wm)
        processes.stop(self._xvfb)

    # --- reading windows -------------------------------------------------------------

    def xprop_root(self):
        return processes.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], env=self.env, check=False)

    def search(self, name=None, pid=None, visible=True, classname=None):
        """Window ids (ints) matching an exact title, a process and/or a WM_CLASS name."""
        argv = ["xdotool", "search", "--all"]
        if visible:
            argv.append("--onlyvisible")
        if pid is not None:
            argv += ["--pid", str(pid)]
        if classname is not None:
            argv += ["--classname", "^" + re.escape(classname) + "$"]
        if name is not None:
            argv += ["--name", "^" + re.escape(name) + "$"]
        elif classname is None:
            argv += ["--name", ""]
        out = processes.run(argv, env=self.env, check=False)
        return [int(line) for line in out.split()]

    def wait_window(self, name, pid=None, timeout=None):
        """The id of the first visible window titled name (of process pid, if given)."""
        ids = wait_until(lambda: self.search(name=name, pid=pid), f"a window titled {name!r}", timeout)
        return ids[0]

    def title(self, window):
        return processes.run(["xdotool", "getwindowname", str(window)], env=self.env).rstrip("\n")

    def property_atoms(self, window, prop):
        """The atom names held by an ATOM[] property such as _NET_WM_STATE (empty when unset)."""
        out = processes.run(["xprop", "-id", str(window), prop], env=self.env, check=False)
        if "=" not in out:
            return set()
        return {a.strip() for a in out.split("=", 1)[1].split(",") if a.strip()}

    def wm_state(self, window):
        return self.property_atoms(window, "_NET_WM_STATE")

    def is_viewable(self, window):
        out = processes.run(["xwininfo", "-id", str(window)], env=self.env, check=False)
        return "Map State: IsViewable" in out

    def geometry(self, window):
        """(x, y, width, height) of a window in root coordinates."""
        out = processes.run(["xwininfo", "-id", str(window)], env=self.env)
        fields = dict(re.findall(r"^\s*(Absolute upper-left [XY]|Width|Height):\s*(-?\d+)", out, re.M))
        return (int(fields["Absolute upper-left X"]), int(fields["Absolute upper-left Y"]),
                int(fields["Width"]), int(fields["Height"]))

    def parent(self, window):
        out = processes.run(["xwininfo", "-children", "-id", str(window)], env=self.env)
        match = re.search(r"Parent window id: (0x[0-9a-f]+)", out)
        return int(match.group(1), 16) if match else None

    def pid_of(self, window):
        out = processes.run(["xprop", "-id", str(window), "_NET_WM_PID"], env=self.env, check=False)
        match = re.search(r"= (\d+)", out)
        return int(match.group(1)) if match else None

    def tray_icons(self, pid):
        """Visible windows of process pid embedded in the system tray (the tray icon)."""
        tree = processes.run(["xwininfo", "-root", "-tree"], env=self.env)
        icons, tray_depth = [], None
        for line in tree.splitlines():
            match = re.match(r"^(\s*)(0x[0-9a-f]+) (.*)$", line)
            if not match:
                continue
            depth, window, rest = len(match.group(1)), int(match.group(2), 16), match.group(3)
            if tray_depth is not None and depth <= tray_depth:
                tray_depth = None
            if tray_depth is None:
                if '"trayer")' in rest and re.search(r"\+\d+\+\d+\s*$", rest):
                    tray_depth = depth
                continue
            if self.pid_of(window) == pid and self.is_viewable(window):
                icons.append(window)
        return icons

    def active_window(self):
        out = processes.run(["xdotool", "getactivewindow"], env=self.env, check=False).strip()
        return int(out) if out else None

    # --- acting as the user --------------------------------------------------------

    def activate(self, window):
        processes.run(["xdotool", "windowactivate", "--sync", str(window)], env=self.env, check=False)

    def key(self, *keys):
        """Presses key combinations (xdotool names, e.g. "Return", "alt+F4") on the focused window."""
        processes.run(["xdotool", "key", "--clearmodifiers", *keys], env=self.env)

    def type(self, text, delay_ms=40):
        processes.run(["xdotool", "type", "--delay", str(delay_ms), "--", text], env=self.env)

    def click(self, x, y, button=1):
        # No --sync: it waits for a motion event, which never comes when the pointer is
        # already there. The server handles the move before the click anyway.
        processes.run(["xdotool", "mousemove", str(x), str(y), "click", str(button)], env=self.env)

    def click_window(self, window, button=1):
        x, y, w, h = self.geometry(window)
        self.click(x + w // 2, y + h // 2, button)

    # --- the CLIPBOARD selection, as another X client ------------------------------

    def own_clipboard(self, text):
        """Puts text on the clipboard with xclip, which keeps serving it; returns that process."""
        proc = processes.spawn(
            ["xclip", "-quiet", "-selection", "clipboard", "-i"],
            env=self.env,
            stdin=subprocess.PIPE,
        )
        proc.stdin.write(text.encode())
        proc.stdin.close()
        self._extra.append(proc)
        wait_until(lambda: self.clipboard() == text, "xclip to own the clipboard")
        return proc

    def clipboard(self):
        """The clipboard's UTF-8 text, or None when nobody offers text."""
        try:
            result = subprocess.run(
                ["xclip", "-selection", "clipboard", "-o", "-t", "UTF8_STRING"],
                env=self.env, capture_output=True, timeout=10,
            )
        except subprocess.TimeoutExpired:
            return None
        return result.stdout.decode() if result.returncode == 0 else None
