"""Child processes that never outlive the test that started them."""

import ctypes
import os
import signal
import subprocess

_PR_SET_PDEATHSIG = 1
_libc = ctypes.CDLL(None, use_errno=True)


def _die_with_parent():
    # A test killed by ctest's time-out must not leave an X server or a bus behind.
    _libc.prctl(_PR_SET_PDEATHSIG, signal.SIGKILL)


def spawn(argv, env=None, stdout=None, stderr=None, stdin=subprocess.DEVNULL, pass_fds=(), log=None):
    """Starts argv in its own process group, killed when this process dies.

    log: a file path that receives both output streams.
    """
    if log is not None:
        with open(log, "wb") as sink:
            return spawn(argv, env, sink, sink, stdin, pass_fds)
    return subprocess.Popen(
        argv,
        env=env,
        stdin=stdin,
        stdout=stdout if stdout is not None else subprocess.DEVNULL,
        stderr=stderr if stderr is not None else subprocess.DEVNULL,
        pass_fds=pass_fds,
        start_new_session=True,
        preexec_fn=_die_with_parent,
    )


def stop(proc, grace=5.0):
    """Ends proc and everything in its process group: SIGTERM, then SIGKILL."""
    if proc is None:
        return
    for sig, wait in ((signal.SIGTERM, grace), (signal.SIGKILL, grace)):
        try:
            os.killpg(proc.pid, sig)
        except ProcessLookupError:
            pass
        try:
            proc.wait(timeout=wait)
            break
        except subprocess.TimeoutExpired:
            continue
    # Daemons that the child started in its group (bus-activated services) go too.
    try:
        os.killpg(proc.pid, signal.SIGKILL)
    except ProcessLookupError:
        pass


def run(argv, env=None, timeout=20.0, check=True, input=None):
    """Runs a short-lived tool and returns its standard output as text."""
    result = subprocess.run(
        argv,
        env=env,
        input=input,
        capture_output=True,
        timeout=timeout,
        check=False,
    )
    if check and result.returncode != 0:
        raise RuntimeError(
            f"{' '.join(argv)} failed ({result.returncode}): "
            f"{result.stderr.decode(errors='replace').strip()}"
        )
    return result.stdout.decode(errors="replace")
