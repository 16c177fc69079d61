"""What the benchmark scripts share: where the project and its Release build
are, building the targets a script runs, its command line, and reading the
"name median_ms reps" lines that the C++ benchmark programs print."""

import argparse
import os
import shutil
import subprocess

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
