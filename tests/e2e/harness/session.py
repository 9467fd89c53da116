"""One isolated desktop session: X display, window manager, session bus, config folder and
loopback servers, all started together and all stopped together, also when a test fails."""

import json
import os
import shutil
import sys
import tempfile

from .a11y import Accessibility
from .bus import SessionBus
from .display import Display
from .program import Program
from .server import LoopbackServer
from .wait import wait_until

# Settings keys that point the program's network traffic at the loopback server.
ENDPOINT_KEYS = (
    "endpoint google",
    "endpoint yandex translate",
    "endpoint yandex dictionary",
    "endpoint microsoft",
    "endpoint promt",
)

_PASSED_THROUGH = ("PATH", "LD_LIBRARY_PATH", "ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS")


class Session:
    """Use as a context manager:

        with Session(program="build/src/app/verbaloom") as s:
            s.write_defaults({"copy trans": False})
            app = s.launch()
            s.display.wait_window("Google", pid=app.pid)
    """

    def __init__(self, program=None, accessibility=True, tray=False):
        self.program = program
        self.accessibility = accessibility
        self.tray = tray
        self.dir = None
        self.env = None
        self.server = LoopbackServer()
        self.display = None
        self.bus = None
        self.a11y = None
        self.programs = []
        self._launches = 0

    # --- life cycle ----------------------------------------------------------------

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

    def start(self):
        self.dir = tempfile.mkdtemp(prefix="verbaloom-e2e-")
        self.env = self._base_env()
        self.server.start()
        self.display = Display(self.dir)
        self.display.start(self.env)
        self.display.start_window_manager()
        self.bus = SessionBus(self.dir)
        self.bus.start(self.env)
        if self.accessibility:
            self.bus.enable_accessibility()
            self.a11y = Accessibility(self.env)
        if self.tray:
            self.display.start_tray()

    def stop(self):
        for program in self.programs:
            program.stop()
        for part in (self.display, self.bus):
            if part is not None:
                try:
                    part.stop()
                except Exception as error:  # noqa: BLE001 - keep stopping the rest
                    print(f"harness: stopping {part!r}: {error}", file=sys.stderr)
        self.server.stop()
        if self.dir and not os.environ.get("VERBALOOM_E2E_KEEP"):
            shutil.rmtree(self.dir, ignore_errors=True)

    def _base_env(self):
        env = {k: os.environ[k] for k in _PASSED_THROUGH if k in os.environ}
        home = os.path.join(self.dir, "home")
        runtime = os.path.join(self.dir, "runtime")
        for path in (home, runtime):
            os.makedirs(path, mode=0o700)
        env.update(
            HOME=home,
            XDG_RUNTIME_DIR=runtime,
            XDG_CONFIG_HOME=os.path.join(home, ".config"),
            XDG_CACHE_HOME=os.path.join(home, ".cache"),
            XDG_DATA_HOME=os.path.join(home, ".local", "share"),
            LANG="C.UTF-8",
            LC_ALL="C.UTF-8",
            QT_QPA_PLATFORM="xcb",
            # The program honours proxy variables; loopback traffic must never reach one.
            no_proxy="127.0.0.1,localhost",
            NO_PROXY="127.0.0.1,localhost",
        )
        return env

    def dump_logs(self):
        for program in self.programs:
            print(f"--- {program.argv[0]} (pid {program.pid}) stdout ---\n{program.output()[-4000:]}", file=sys.stderr)
            print(f"--- stderr ---\n{program.errors()[-4000:]}", file=sys.stderr)

    # --- the config folder ------------------------------------------------------------

    @property
    def config_dir(self):
        return os.path.join(self.env["XDG_CONFIG_HOME"], "Verbaloom")

    @property
    def defaults_path(self):
        return os.path.join(self.config_dir, "defaults.json")

    def endpoint_settings(self):
        settings = {key: self.server.base_url for key in ENDPOINT_KEYS}
        settings["version list"] = self.server.plist_url
        return settings

    def write_defaults(self, settings=None, endpoints=True):
        """Starts a fresh config folder whose defaults.json holds the endpoints and settings."""
        shutil.rmtree(self.config_dir, ignore_errors=True)
        os.makedirs(self.config_dir)
        values = self.endpoint_settings() if endpoints else {}
        values.update(settings or {})
        with open(self.defaults_path, "w", encoding="utf-8") as f:
            json.dump(values, f, ensure_ascii=False, indent=1)

    def defaults(self):
        """The settings file as the program last wrote it (None while it does not exist)."""
        try:
            with open(self.defaults_path, encoding="utf-8") as f:
                return json.load(f)
        except FileNotFoundError:
            return None

    def wait_defaults(self, predicate, what, timeout=None):
        """Waits until the settings file satisfies predicate(dict) and returns it."""

        def check():
            values = self.defaults()
            return values if values is not None and predicate(values) else None

        return wait_until(check, what, timeout)

    # --- programs -------------------------------------------------------------------

    def launch(self, argv=None, env=None):
        """Starts the program (or argv) on this session's display and bus."""
        argv = list(argv) if argv is not None else [self.program]
        if not argv or argv[0] is None:
            raise ValueError("no program to launch")
        full_env = dict(self.env)
        full_env.update(env or {})
        self._launches += 1
        label = f"{os.path.basename(argv[0])}-{self._launches}"
        program = Program(argv, full_env, self.dir, label)
        self.programs.append(program)
        return program

    def wait_until(self, condition, what, timeout=None):
        return wait_until(condition, what, timeout)
