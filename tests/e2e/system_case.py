"""What the hotkey and hand-off tests share: the helper programs built beside the translator,
the fixture program holding a selection, and modifier keys pressed as a keyboard does."""

import ctypes
import ctypes.util
import os

from program_case import RETURNING_USER, ProgramCase  # noqa: F401 - re-exported
from harness import processes


def _built(env_name, *relative):
    """A helper program: named in the environment, else found in the build tree that holds
    the translator (build/src/app/verbaloom)."""
    if os.environ.get(env_name):
        return os.environ[env_name]
    import program_case

    if not program_case.PROGRAM:
        return None
    root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(program_case.PROGRAM))))
    return os.path.join(root, *relative)


def fixture_program():
    return _built("VERBALOOM_FIXTURE", "tests", "fixtures", "selection-fixture")


def send_program():
    return _built("VERBALOOM_SEND", "src", "app", "send", "verbaloom-send")


# X key codes of the evdev keymap that Xvfb loads. Sent by code, because xdotool given a
# modifier's name also presses that modifier's first key (right Shift would bring left
# Shift with it).
KEYCODES = {
    "Shift_L": 50,
    "Shift_R": 62,
    "Control_L": 37,
    "Control_R": 105,
    "Super_L": 133,
    "Super_R": 134,
}


class SystemCase(ProgramCase):
    def start_translator(self, settings=RETURNING_USER):
        """As ProgramCase's, and also waits for the end of the start-up version check: the
        program applies the stored hotkey only then (its write of "isReview" is the first
        settings change it reacts to)."""
        app, window = super().start_translator(settings)
        self.session.wait_defaults(lambda values: "isReview" in values, "the version check to finish")
        self.translator = app
        return app, window

    def start_fixture(self, text):
        """Starts the fixture with text selected and gives it the focus; returns its window."""
        fixture = self.session.launch([fixture_program(), text])
        display = self.session.display
        window = display.wait_window("Fixture", pid=fixture.pid)
        self.focus(window)
        # The program ignores the keys while its own window is active, and learns that it is
        # not from the X server a moment after the window manager has moved the focus.
        translator = getattr(self, "translator", None)
        if translator is not None and translator.running():
            self.session.wait_until(lambda: not self.translator_active(translator), "the translator to lose the focus")
        return window

    def translator_active(self, app):
        """Whether the program itself holds one of its windows active (as it tells a screen
        reader)."""
        return any("active" in window.states() for window in self.session.a11y.application(app.pid).children())

    def focus(self, window):
        display = self.session.display
        display.activate(window)
        self.session.wait_until(lambda: display.active_window() == window, "the fixture to take the focus")

    def double_press(self, key, gap=None):
        """Two presses with their releases of one key; with gap, that many seconds between
        each transition and the next."""
        code = str(KEYCODES[key])
        steps = [["keydown", code], ["keyup", code], ["keydown", code], ["keyup", code]]
        argv = ["xdotool"]
        for i, step in enumerate(steps):
            if gap is not None and i > 0:
                argv += ["sleep", str(gap)]
            argv += step
        processes.run(argv, env=self.session.env)


XF86XK_FN = 0x10081000 + 0x1D0


def _xlib():
    x = ctypes.CDLL(ctypes.util.find_library("X11"))
    x.XOpenDisplay.restype = ctypes.c_void_p
    x.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x.XDisplayKeycodes.argtypes = [ctypes.c_void_p, ctypes.POINTER(ctypes.c_int), ctypes.POINTER(ctypes.c_int)]
    x.XGetKeyboardMapping.restype = ctypes.POINTER(ctypes.c_ulong)
    x.XGetKeyboardMapping.argtypes = [ctypes.c_void_p, ctypes.c_ubyte, ctypes.c_int, ctypes.POINTER(ctypes.c_int)]
    x.XChangeKeyboardMapping.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int,
                                         ctypes.POINTER(ctypes.c_ulong), ctypes.c_int]
    x.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
    x.XFree.argtypes = [ctypes.c_void_p]
    x.XCloseDisplay.argtypes = [ctypes.c_void_p]
    return x


def set_key_symbol(display_name, code, keysym):
    """Gives one key code one keysym (0: none), as a keymap change does."""
    x = _xlib()
    display = x.XOpenDisplay(display_name.encode())
    if not display:
        raise RuntimeError(f"cannot open {display_name}")
    try:
        sym = ctypes.c_ulong(keysym)
        x.XChangeKeyboardMapping(display, code, 1, ctypes.byref(sym), 1)
        x.XSync(display, 0)
    finally:
        x.XCloseDisplay(display)


def spare_key(display_name):
    """The highest key code that has no symbols in the current keymap."""
    x = _xlib()
    display = x.XOpenDisplay(display_name.encode())
    if not display:
        raise RuntimeError(f"cannot open {display_name}")
    try:
        low, high, per_key = ctypes.c_int(), ctypes.c_int(), ctypes.c_int()
        x.XDisplayKeycodes(display, ctypes.byref(low), ctypes.byref(high))
        table = x.XGetKeyboardMapping(display, low.value, high.value - low.value + 1, ctypes.byref(per_key))
        n = per_key.value
        try:
            return next(code for code in range(high.value, low.value - 1, -1)
                        if all(table[(code - low.value) * n + i] == 0 for i in range(n)))
        finally:
            x.XFree(table)
    finally:
        x.XCloseDisplay(display)
