"""Waiting on conditions, never on the clock alone."""

import os
import time

# A loaded 2-core machine can be slow; a scale lets a developer stretch every limit at once.
TIMEOUT = 20.0 * float(os.environ.get("VERBALOOM_E2E_TIMEOUT_SCALE", "1"))


class ConditionTimeout(AssertionError):
    pass


def wait_until(condition, what, timeout=None, interval=0.05):
    """Returns the first truthy value of condition(), or fails naming what was awaited.

    Exceptions raised by condition count as "not yet": a window or a file may not exist yet.
    """
    limit = TIMEOUT if timeout is None else timeout
    deadline = time.monotonic() + limit
    last = None
    while True:
        try:
            value = condition()
            if value:
                return value
            last = value
        except Exception as error:  # noqa: BLE001 - the condition decides what it raises
            last = error
        if time.monotonic() >= deadline:
            raise ConditionTimeout(f"timed out after {limit:.0f} s waiting for {what} (last: {last!r})")
        time.sleep(interval)


def holds_for(condition, seconds, interval=0.05):
    """True if condition() stays truthy for the whole period (for checking that nothing happens)."""
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        if not condition():
            return False
        time.sleep(interval)
    return True
