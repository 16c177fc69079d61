#!/usr/bin/env python3
"""Times depq beside Go's digraph (Debian's golang-golang-x-tools) on this
system's Debian package relations (examples/debian_deps.py): each of Go's
commands and its counterpart, both reading the same text file of "dep pkg"
lines, each in a fresh process, the two alternating, --runs times. Prints a
Markdown table of medians of CPU time (user + system, from wait4) and the
ratio, Go's over depq's, and the floor: `depq stats` on the same file (reading
it, numbering the values and building the index, which every answer needs).

Usage: bench/depq_go.py [--runs N]
"""

import os
import shutil
import statistics
import subprocess
import sys
import tempfile

from bench_common import arguments, build, BUILD, ROOT

DEPQ = os.path.join(BUILD, "depq")

# Go's command and depq's, on the package that most depend on (libc6) and a
# program's (git).
PAIRS = [
    (["nodes"], ["nodes"]),
    (["degree"], ["degree"]),
    (["transpose"], ["transpose"]),
    (["succs", "libc6"], ["successors", "libc6"]),
    (["preds", "git"], ["predecessors", "git"]),
    (["forward", "libc6"], ["descendants", "libc6"]),
    (["reverse", "git"], ["ancestors", "git"]),
    (["somepath", "libc6", "git"], ["path", "libc6", "git"]),
    (["allpaths", "libc6", "git"], ["why", "libc6", "git"]),
    (["sccs"], ["cycles"]),
    (["scc", "libc6"], ["scc", "libc6"]),
    (["focus", "git"], ["focus", "git"]),
]


def cpu(cmd, stdin_path):
    """CPU seconds of one run of cmd, reading stdin_path; None if it failed."""
    with open(stdin_path) as stdin:
        child = subprocess.Popen(cmd, stdin=stdin, stdout=subprocess.DEVNULL,
                                 stderr=subprocess.DEVNULL)
        _, status, usage = os.wait4(child.pid, 0)
        child.returncode = 0
    return usage.ru_utime + usage.ru_stime if status == 0 else None


def main():
    args = arguments(__doc__, runs=5)
    go = shutil.which("digraph")
    if go is None:
        sys.exit("Go's digraph is not installed (apt-get install golang-golang-x-tools)")
    build("depq")
    with tempfile.TemporaryDirectory() as scratch:
        graph = os.path.join(scratch, "debian.txt")
        with open(graph, "w") as out:
            if subprocess.run([sys.executable, os.path.join(ROOT, "examples", "debian_deps.py")],
                              stdout=out).returncode != 0:
                sys.exit("no Debian package lists here")
        floor = statistics.median(cpu([DEPQ, "stats", "-"], graph) for _ in range(args.runs))
        print(f"Debian graph: `depq stats` (reading and indexing, the floor) {floor * 1000:.0f} ms\n")
        print("| Go's digraph | ms | depq | ms | Go / depq |")
        print("|---|---:|---|---:|---:|")
        for go_args, our_args in PAIRS:
            times = {"go": [], "ours": []}
            for r in range(args.runs):
                order = [("go", [go, *go_args]), ("ours", [DEPQ, *our_args, "-"])]
                for label, cmd in order[r % 2:] + order[:r % 2]:
                    times[label].append(cpu(cmd, graph))
            med = {k: statistics.median(v) if None not in v else None for k, v in times.items()}
            go_ms = f"{med['go'] * 1000:.0f}" if med["go"] is not None else "failed"
            ratio = f"{med['go'] / med['ours']:.1f}" if med["go"] is not None else "-"
            print(f"| `{' '.join(go_args)}` | {go_ms} | `{' '.join(our_args)}` | "
                  f"{med['ours'] * 1000:.0f} | {ratio} |", flush=True)


main()
