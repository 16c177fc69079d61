#!/usr/bin/env python3
"""Times the dependency analyses of <graph_container/dependencies.h> beside NetworkX and
prints the table of its docs/benchmarks/ page.

On the graphs of bench/algorithms_bench.cpp at 10^6 edges over 10^5 values
(random order): descendants from one vertex, condensation and
weaklyConnectedComponents on the random graph, topologicalGenerations on the
random DAG; transitiveReduction on a random DAG of 5x10^4 edges over 10^4
values. Ours is called on the graph (building its index inside); NetworkX's
on its prebuilt DiGraph. Each round runs both sides, each in a fresh process,
in an order that rotates from round to round; each process warms up and
reports medians of process CPU time; the table shows the median over rounds.

Usage: bench/dependencies_run.py [--rounds N] [--reps N] [--edges N]
"""

import os
import statistics
import subprocess
import tempfile

from bench_common import arguments, build, BUILD, PYTHON, ROOT, run


CASES = ["descendants", "topologicalGenerations", "condensation", "weaklyConnectedComponents",
         "transitiveReduction"]


def main():
    args = arguments(__doc__, rounds=3, reps=3, edges=1000000)

    build("algorithms_bench")
    python = PYTHON
    version = subprocess.run([python, "-c", "import networkx; print(networkx.__version__)"],
                             check=True, capture_output=True, text=True).stdout.strip()
    bench = os.path.join(BUILD, "bench", "algorithms_bench")
    n, reps = str(args.edges), str(args.reps)
    table = {}
    with tempfile.TemporaryDirectory() as work:
        for kind in ("int", "string", "long_string"):
            subprocess.run([bench, "--type", kind, "--edges", n, "--reps", "1", "--only", "^none",
                            "--write-edges", work], check=True, stdout=subprocess.DEVNULL)
            sides = [[bench, "--type", kind, "--edges", n, "--reps", reps, "--only",
                      ",".join(f"^{c}/" for c in CASES)],
                     [python, os.path.join(ROOT, "bench", "algorithms_networkx.py"), "--type", kind,
                      "--edges", n, "--reps", reps, "--dir", work, "--only", ",".join(CASES)]]
            samples = {}
            for r in range(args.rounds):
                for k in range(len(sides)):
                    for name, ms in run(sides[(k + r) % len(sides)]).items():
                        samples.setdefault(name, []).append(ms)
            table[kind] = {name: statistics.median(v) for name, v in samples.items()}

    print(f"{args.edges:,} edges over {args.edges // 10:,} values (transitiveReduction: "
          f"{args.edges // 20:,} edges over {args.edges // 100:,}), median ms of process CPU "
          f"time over {args.rounds} rounds (NetworkX {version}).\n")
    print("| function | node type | ours, on the graph | NetworkX, prebuilt DiGraph | NetworkX / ours |")
    print("|---|---|---:|---:|---:|")
    for kind, t in table.items():
        for c in CASES:
            ours, nx = t.get(f"{c}/graph"), t.get(f"{c}/networkx")
            print(f"| {c} | {kind} | {ours:.1f} | {nx:.1f} | {nx / ours:.2f} |")


if __name__ == "__main__":
    main()
