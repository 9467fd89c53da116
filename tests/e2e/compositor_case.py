"""What the tests on a headless Wayland compositor share: one session for the whole class,
made by the subclass, logs shown when a test fails, and the program started and waited for
until it names its desktop session."""

import unittest

import program_case
from harness import wait_until


class CompositorCase(program_case.SessionCase):
    session = None
    backend_line = None  # what the program prints once its desktop session is attached

    @classmethod
    def missing_tools(cls):
        raise NotImplementedError

    @classmethod
    def make_session(cls):
        raise NotImplementedError

    @classmethod
    def setUpClass(cls):
        if not program_case.PROGRAM:
            raise unittest.SkipTest("no program given")
        missing = cls.missing_tools()
        if missing:
            raise unittest.SkipTest(f"not installed: {', '.join(missing)}")
        cls.session = cls.make_session().__enter__()

    @classmethod
    def tearDownClass(cls):
        if cls.session is not None:
            cls.session.__exit__(None, None, None)

    def setUp(self):
        self.session.server.requests.clear()


    def launch_translator(self, settings):
        self.session.write_defaults(settings)
        app = self.session.launch([program_case.PROGRAM])
        wait_until(lambda: self.backend_line in app.errors().splitlines(), "the backend line on standard error")
        return app
