"""A loopback HTTP server standing in for the maker's web site and the translation services.

It serves the version list at /tq.plist and records every other request, answering from
per-path reply functions that a test sets.
"""

import dataclasses
import json
import plistlib
import threading
import time
import urllib.parse
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

from .wait import wait_until

GOOGLE_PATH = "/translate_a/single"
YANDEX_TRANSLATE_PATH = "/api/v1.5/tr/translate"
YANDEX_DICTIONARY_PATH = "/api/v1/dicservice/lookup"
MICROSOFT_PATH = "/V2/Http.svc/Translate"
PROMT_PATH = "/services/TranslationService.asmx/GetTranslateNew"


@dataclasses.dataclass
class Request:
    method: str
    path: str
    raw_query: str
    query: dict  # name -> list of decoded values
    headers: dict
    body: bytes
    at: float  # time.monotonic() on arrival

    def arg(self, name):
        values = self.query.get(name)
        return values[0] if values else None


@dataclasses.dataclass
class Reply:
    body: bytes
    status: int = 200
    content_type: str = "text/plain; charset=utf-8"
    headers: dict = dataclasses.field(default_factory=dict)


def google_reply(translate, detected="en"):
    """A Google "single" reply function: translate(text, sl, tl) gives the translated text.
    The reply names the source language: the one asked for, or `detected` for sl=auto."""

    def reply(request):
        text = request.arg("q") or ""
        source = request.arg("sl")
        segment = translate(text, source, request.arg("tl"))
        named = detected if source == "auto" else source
        body = json.dumps([[[segment, text, None, None, 1]], None, named], ensure_ascii=False,
                          separators=(",", ":"))
        return Reply(body.encode(), content_type="application/json; charset=utf-8")

    return reply


def version_list(current_version="1.2", is_review=False, binary=False):
    """The bytes of a version property list; None for a key leaves it out."""
    entries = {}
    if current_version is not None:
        entries["current version"] = current_version
    if is_review is not None:
        entries["isReview"] = is_review
    fmt = plistlib.FMT_BINARY if binary else plistlib.FMT_XML
    return plistlib.dumps(entries, fmt=fmt)


class LoopbackServer:
    def __init__(self, port=0):
        self.port = port
        self.requests = []
        self.routes = {GOOGLE_PATH: google_reply(lambda text, sl, tl: f"[{tl}] {text}")}
        self.plist = version_list()
        self.plist_requests = 0  # reads of the version list, which are not in `requests`
        self._lock = threading.Lock()
        self._httpd = None
        self._thread = None

    @property
    def base_url(self):
        host, port = self._httpd.server_address[:2]
        return f"http://{host}:{port}"

    @property
    def plist_url(self):
        return self.base_url + "/tq.plist"

    def start(self):
        server = self

        class Handler(BaseHTTPRequestHandler):
            protocol_version = "HTTP/1.1"

            def do_GET(self):
                self._serve()

            def do_POST(self):
                self._serve()

            def log_message(self, *args):
                pass

            def _serve(self):
                url = urllib.parse.urlsplit(self.path)
                length = int(self.headers.get("Content-Length") or 0)
                body = self.rfile.read(length) if length else b""
                if url.path == "/tq.plist":
                    with server._lock:
                        server.plist_requests += 1
                    reply = Reply(server.plist, content_type="application/xml") if server.plist is not None \
                        else Reply(b"not found", status=404)
                else:
                    request = Request(
                        method=self.command,
                        path=url.path,
                        raw_query=url.query,
                        query=urllib.parse.parse_qs(url.query, keep_blank_values=True),
                        headers=dict(self.headers.items()),
                        body=body,
                        at=time.monotonic(),
                    )
                    with server._lock:
                        server.requests.append(request)
                        route = server.routes.get(url.path)
                    reply = route(request) if route else Reply(b"", status=404)
                try:
                    self.send_response(reply.status)
                    self.send_header("Content-Type", reply.content_type)
                    self.send_header("Content-Length", str(len(reply.body)))
                    for name, value in reply.headers.items():
                        self.send_header(name, value)
                    self.end_headers()
                    self.wfile.write(reply.body)
                except (BrokenPipeError, ConnectionResetError):
                    pass  # the program was stopped while it waited for the reply

        self._httpd = ThreadingHTTPServer(("127.0.0.1", self.port), Handler)
        self._httpd.daemon_threads = True
        self._thread = threading.Thread(target=self._httpd.serve_forever, daemon=True)
        self._thread.start()

    def stop(self):
        if self._httpd:
            self._httpd.shutdown()
            self._httpd.server_close()

    def received(self, path=None):
        """A copy of the recorded requests, optionally only those to one path."""
        with self._lock:
            return [r for r in self.requests if path is None or r.path == path]

    def wait_request(self, path, predicate=lambda r: True, timeout=None, what=None):
        """The first recorded request to path that satisfies predicate."""
        return wait_until(
            lambda: next((r for r in self.received(path) if predicate(r)), None),
            what or f"a request to {path}",
            timeout,
        )


def closed_port_url():
    """An address on loopback where nothing listens, for "no server" cases."""
    import socket

    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        port = probe.getsockname()[1]
    return f"http://127.0.0.1:{port}"
