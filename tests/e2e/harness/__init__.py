"""End-to-end harness: the real program in a private X session, bus and config folder.

Typical use (see the test files beside this package):

    from harness import Session, server

    with Session(program=path_to_verbaloom, tray=True) as s:
        s.server.plist = server.version_list("1.2")
        s.write_defaults({"copy trans": True})
        app = s.launch()
        window = s.display.wait_window("Google", pid=app.pid)
        view = s.a11y.wait_find(app.pid, name="txtVw")
"""

from . import server
from .server import GOOGLE_PATH, MICROSOFT_PATH, LoopbackServer, Reply, Request, closed_port_url, google_reply, version_list
from .session import Session
from .wait import ConditionTimeout, TIMEOUT, holds_for, wait_until

__all__ = [
    "GOOGLE_PATH",
    "MICROSOFT_PATH",
    "TIMEOUT",
    "ConditionTimeout",
    "LoopbackServer",
    "Reply",
    "Request",
    "Session",
    "closed_port_url",
    "google_reply",
    "holds_for",
    "server",
    "version_list",
    "wait_until",
]
