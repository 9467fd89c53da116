"""A build that names its version list checks it at start-up without any settings key.

Builds the program a second time, with VERBALOOM_VERSION_LIST_URL pointing at a loopback
server, in a build folder of its own (kept between runs, so a rerun recompiles one file)."""

import json
import os
import socket
import subprocess
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from harness import LoopbackServer, Session, version_list  # noqa: E402
from program_case import RETURNING_USER  # noqa: E402

SOURCE_DIR = None
BUILD_DIR = None


def free_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


def build_program(list_url):
    """Configures and builds the program and its fetch helper; returns the program's path."""
    configure = ["cmake", "-S", SOURCE_DIR, "-B", BUILD_DIR, "-G", "Ninja",
                 # Unoptimised: this build only has to start and read one list.
                 "-DCMAKE_BUILD_TYPE=", "-DBUILD_TESTING=OFF",
                 f"-DVERBALOOM_VERSION_LIST_URL={list_url}"]
    subprocess.run(configure, check=True, stdout=subprocess.DEVNULL)
    subprocess.run(["cmake", "--build", BUILD_DIR, "--target", "verbaloom", "verbaloom-fetch"],
                   check=True, stdout=subprocess.DEVNULL)
    return os.path.join(BUILD_DIR, "src", "app", "verbaloom")


class BuiltInVersionListTest(unittest.TestCase):
    def test_the_gate_reads_the_built_in_address(self):
        port = free_port()
        program = build_program(f"http://127.0.0.1:{port}/tq.plist")
        session = Session(program=program)
        session.server = LoopbackServer(port=port)
        with session:
            session.write_defaults(RETURNING_USER)
            stored = session.defaults()
            del stored["version list"]  # only the build names the list
            with open(session.defaults_path, "w", encoding="utf-8") as f:
                json.dump(stored, f)
            session.server.plist = version_list("1.3", is_review=True)
            app = session.launch()
            ok = session.a11y.wait_find(app.pid, name="Ok", role="push button")
            self.assertIsNotNone(session.a11y.find(app.pid, contains="Version you're using is no longer supported!"))
            self.assertGreaterEqual(session.server.plist_requests, 1)
            self.assertIs(session.defaults().get("isReview"), True)
            ok.act()
            self.assertEqual(app.wait_exit(), 1)


if __name__ == "__main__":
    SOURCE_DIR, BUILD_DIR = (os.path.abspath(a) for a in sys.argv[1:3])
    del sys.argv[1:3]
    unittest.main()
