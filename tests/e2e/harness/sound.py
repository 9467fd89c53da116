"""A private PulseAudio server whose only output is a null sink, and a recorder of what is
played into it. Runs as any user, root included (as CI does): a per-user daemon with its own
runtime folder, no autospawn, no D-Bus, no system configuration (-n)."""

import os
import struct
import subprocess
import tempfile

from .processes import run, spawn, stop
from .wait import wait_until

RATE = 22050  # the recording's rate: the synthesiser's own, so no resampling blurs the onset


class SoundServer:
    def __init__(self, directory):
        self.dir = tempfile.mkdtemp(prefix="sound-", dir=directory)
        self.runtime = os.path.join(self.dir, "runtime")
        self.proc = None

    @property
    def socket(self):
        return os.path.join(self.runtime, "pulse", "native")

    @property
    def client_env(self):
        """What a client needs to reach this server and nothing else."""
        return {"PULSE_SERVER": f"unix:{self.socket}"}

    def _env(self, base):
        env = dict(base)
        env.update(self.client_env, XDG_RUNTIME_DIR=self.runtime, HOME=self.dir)
        return env

    def start(self, base_env):
        os.makedirs(self.runtime, mode=0o700)
        self.proc = spawn(
            [
                "pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1", "--disallow-exit",
                "--use-pid-file=no", "--log-target=stderr",
                "--load=module-native-protocol-unix auth-anonymous=1",
                "--load=module-null-sink sink_name=nullsink",
                "--load=module-always-sink",
            ],
            env=self._env(base_env),
            log=os.path.join(self.dir, "pulseaudio.log"),
        )
        self.base_env = base_env
        wait_until(lambda: self.proc.poll() is None and self._answers(), "the sound server to answer")

    def _answers(self):
        try:
            return "nullsink" in run(["pactl", "list", "short", "sinks"], env=self._env(self.base_env), timeout=5)
        except Exception:  # noqa: BLE001 - not up yet
            return False

    def log(self):
        try:
            with open(os.path.join(self.dir, "pulseaudio.log"), encoding="utf-8", errors="replace") as f:
                return f.read()
        except FileNotFoundError:
            return ""

    def record(self, path):
        """Starts recording the null sink's monitor as raw signed 16-bit mono at RATE."""
        return Recording(
            spawn(
                ["parec", "-d", "nullsink.monitor", "--format=s16le", f"--rate={RATE}", "--channels=1",
                 "--latency-msec=10", "--raw", path],
                env=self._env(self.base_env),
            ),
            path,
        )

    def stop(self):
        stop(self.proc)
        self.proc = None


class Recording:
    def __init__(self, proc, path):
        self.proc = proc
        self.path = path

    def samples(self):
        with open(self.path, "rb") as f:
            data = f.read()
        return struct.unpack(f"<{len(data) // 2}h", data[: len(data) // 2 * 2])

    def stop(self):
        stop(self.proc)

    def sox_stats(self):
        """sox's own measure of the recording: {"Length (seconds)": ..., "RMS amplitude": ...}."""
        out = subprocess.run(
            ["sox", "-t", "raw", "-e", "signed-integer", "-b", "16", "-c", "1", "-r", str(RATE), self.path, "-n", "stat"],
            capture_output=True, text=True, check=True, timeout=30,
        ).stderr
        stats = {}
        for line in out.splitlines():
            name, _, value = line.partition(":")
            try:
                stats[" ".join(name.split())] = float(value)
            except ValueError:
                pass
        return stats


def voiced_seconds(samples, threshold=300, window=RATE // 100):
    """How long the recording holds sound above a quiet room's level, in 10 ms windows."""
    voiced = 0
    for start in range(0, len(samples) - window, window):
        chunk = samples[start : start + window]
        if max(abs(s) for s in chunk) > threshold:
            voiced += 1
    return voiced * window / RATE


def first_audible(samples, threshold=300):
    """The index of the first sample louder than threshold, or None."""
    for index, sample in enumerate(samples):
        if abs(sample) > threshold:
            return index
    return None
