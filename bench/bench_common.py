"""What the benchmark scripts share: where the project and its Release build
are, building the targets a script runs, its command line, and reading the
"name median_ms reps" lines that the C++ benchmark programs print."""

import argparse
import os
import shutil
import statistics
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
BUILD = os.path.join(ROOT, "build", "gcc-release")
# The python3 on PATH, whose networkx is the peer (3.6.1 here; never Debian's 2.8).
PYTHON = shutil.which("python3")

# The options the scripts take, with their meaning; each script names the
# ones it takes and their defaults.
OPTIONS = {
    "reps": "repetitions within one process (medians are taken over them)",
    "rounds": "rounds of fresh processes, in rotated order (medians over rounds)",
    "runs": "fresh processes per case (medians over them)",
    "edges": "edges of the generated graphs",
    "max_edges": "largest size measured",
    "values": "values of the generated graphs",
}


def arguments(doc, **defaults):
    """Parses the command line of a script whose docstring is `doc`, taking the
    options named in `defaults` (integers) with those defaults."""
    parser = argparse.ArgumentParser(description=doc.splitlines()[0])
    for name, default in defaults.items():
        parser.add_argument("--" + name.replace("_", "-"), type=int, default=default,
                            help=OPTIONS[name])
    return parser.parse_args()


def build(*targets, tree=ROOT):
    """Configures the gcc-release preset of the source tree `tree` (this
    project's by default) and builds `targets` in it."""
    subprocess.run(["cmake", "--preset", "gcc-release"], cwd=tree, check=True,
                   stdout=subprocess.DEVNULL)
    subprocess.run(["cmake", "--build", "--preset", "gcc-release", "--target", *targets],
                   cwd=tree, check=True, stdout=subprocess.DEVNULL)


def parse(text):
    """{case: median ms} from lines "case median_ms reps"."""
    return {name: float(ms) for name, ms, _ in (line.split() for line in text.splitlines())}


def run(cmd):
    """Runs a benchmark program and parses what it prints."""
    return parse(subprocess.run(cmd, check=True, capture_output=True, text=True).stdout)


def measure(cmd):
    """(CPU seconds, peak RSS in bytes, user CPU seconds) of one fresh process
    and those it waited for, its output dropped; exits when it fails (status
    1, "found something", is not a failure)."""
    null = os.open(os.devnull, os.O_WRONLY)
    pid = os.posix_spawn(cmd[0], cmd, os.environ,
                         file_actions=[(os.POSIX_SPAWN_DUP2, null, 1), (os.POSIX_SPAWN_DUP2, null, 2)])
    os.close(null)
    _, status, usage = os.wait4(pid, 0)
    if os.waitstatus_to_exitcode(status) not in (0, 1):
        sys.exit(f"failed: {' '.join(cmd)}")
    return usage.ru_utime + usage.ru_stime, usage.ru_maxrss * 1024, usage.ru_utime


def medians(commands, runs):
    """{label: (CPU s, peak bytes, user CPU s)} of (label, command) pairs,
    the commands alternating in rotated order, `runs` rounds."""
    got = {label: [] for label, _ in commands}
    for r in range(runs):
        for k in range(len(commands)):
            label, cmd = commands[(k + r) % len(commands)]
            got[label].append(measure(cmd))
    return {label: tuple(statistics.median(s[i] for s in v) for i in range(3))
            for label, v in got.items()}
