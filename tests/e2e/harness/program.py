"""The program under test: a running process with its standard output kept in a file."""

import os
import signal
import subprocess

from . import processes
from .wait import wait_until


class Program:
    def __init__(self, argv, env, logdir, label):
        self.argv = list(argv)
        self._out_path = os.path.join(logdir, f"{label}.stdout")
        self._err_path = os.path.join(logdir, f"{label}.stderr")
        out = open(self._out_path, "wb")
        err = open(self._err_path, "wb")
        self.proc = processes.spawn(self.argv, env=env, stdout=out, stderr=err)
        out.close()
        err.close()

    @property
    def pid(self):
        return self.proc.pid

    def running(self):
        return self.proc.poll() is None

    def output(self):
        with open(self._out_path, "rb") as f:
            return f.read().decode(errors="replace")

    def errors(self):
        with open(self._err_path, "rb") as f:
            return f.read().decode(errors="replace")

    def lines(self):
        return self.output().splitlines()

    def wait_output(self, line, timeout=None):
        """Waits until standard output holds this exact line."""
        return wait_until(lambda: line in self.lines(), f"the output line {line!r}", timeout)

    def wait_exit(self, timeout=None):
        """Waits for the process to end and returns its exit status."""
        wait_until(lambda: not self.running(), f"{os.path.basename(self.argv[0])} to exit", timeout)
        return self.proc.returncode

    def stop(self):
        if self.running():
            try:
                os.killpg(self.proc.pid, signal.SIGTERM)
                self.proc.wait(timeout=10)
            except (ProcessLookupError, subprocess.TimeoutExpired):
                pass
        processes.stop(self.proc)
