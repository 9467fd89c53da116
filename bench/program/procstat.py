"""What /proc tells about a process: CPU time, voluntary context switches, memory."""

import os


def _tasks(pid):
    try:
        return os.listdir(f"/proc/{pid}/task")
    except FileNotFoundError:
        return []


def cpu_ns(pid):
    """CPU time of all live threads of pid in nanoseconds (scheduler accounting, not ticks)."""
    total = 0
    for tid in _tasks(pid):
        try:
            with open(f"/proc/{pid}/task/{tid}/schedstat") as f:
                total += int(f.read().split()[0])
        except (FileNotFoundError, ProcessLookupError, ValueError):
            continue
    return total


def voluntary_switches(pid):
    """Voluntary context switches (wake-ups after sleeping) summed over the threads of pid."""
    total = 0
    for tid in _tasks(pid):
        try:
            with open(f"/proc/{pid}/task/{tid}/status") as f:
                for line in f:
                    if line.startswith("voluntary_ctxt_switches:"):
                        total += int(line.split()[1])
        except (FileNotFoundError, ProcessLookupError):
            continue
    return total


def memory_kib(pid):
    """(Rss, Pss) in KiB from smaps_rollup."""
    values = {}
    with open(f"/proc/{pid}/smaps_rollup") as f:
        for line in f:
            parts = line.split()
            if len(parts) >= 2 and parts[0] in ("Rss:", "Pss:"):
                values[parts[0][:-1]] = int(parts[1])
    return values["Rss"], values["Pss"]


class Usage:
    """CPU and wake-ups of a set of processes between two snapshots."""

    def __init__(self, pids):
        self.pids = dict(pids)
        self._start = {name: (cpu_ns(pid), voluntary_switches(pid)) for name, pid in self.pids.items()}

    def finish(self):
        result = {}
        for name, pid in self.pids.items():
            cpu0, sw0 = self._start[name]
            result[name] = (cpu_ns(pid) - cpu0, voluntary_switches(pid) - sw0)
        return result
