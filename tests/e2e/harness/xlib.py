"""The few Xlib queries that no command-line tool answers, through ctypes."""

import ctypes

_x11 = ctypes.CDLL("libX11.so.6")
_x11.XOpenDisplay.restype = ctypes.c_void_p
_x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
_x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
_x11.XInternAtom.restype = ctypes.c_ulong
_x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
_x11.XGetSelectionOwner.restype = ctypes.c_ulong
_x11.XGetSelectionOwner.argtypes = [ctypes.c_void_p, ctypes.c_ulong]


def selection_owner(display_name, selection):
    """The window owning a selection (e.g. "CLIPBOARD", "_NET_SYSTEM_TRAY_S0"), 0 when none."""
    display = _x11.XOpenDisplay(display_name.encode())
    if not display:
        raise RuntimeError(f"cannot open display {display_name}")
    try:
        atom = _x11.XInternAtom(display, selection.encode(), 0)
        return _x11.XGetSelectionOwner(display, atom)
    finally:
        _x11.XCloseDisplay(display)
