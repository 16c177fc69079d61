#!/usr/bin/env python3
"""Times graph_index and the whole-graph functions beside Boost.Graph, NetworkX
and petgraph, and prints the table of its docs/benchmarks/ page.

At 10^6 edges over 10^5 values, added in random order, for int, short strings
("v123") and strings of 16+ characters ("graph/node/v123"): each round runs,
each in a fresh process and in an order that rotates from round to round,
bench/algorithms_bench.cpp (this library, Boost.Graph, the floor),
bench/algorithms_networkx.py (the networkx of the python3 on PATH) and
bench/petgraph (DiGraphMap; skipped with a message where cargo or Debian's
librust-petgraph-dev is missing). Each process warms up and reports medians of
process CPU time over its own rotating repetitions; the table shows the median
over rounds.

Usage: bench/index_run.py [--rounds N] [--reps N] [--edges N]
"""

import os
import shutil
import statistics
import subprocess
import sys
import tempfile

from bench_common import arguments, build, BUILD, parse, PYTHON, ROOT, run

PETGRAPH = os.path.join(ROOT, "bench", "petgraph")
CASES = ["breadthFirst", "topologicalSort", "stronglyConnectedComponents"]
OURS = ",".join(["floor/walk", "index_build/graph"] + [f"^{c}/" for c in CASES])


def main():
    args = arguments(__doc__, rounds=3, reps=3, edges=1000000)

    build("algorithms_bench")
    petgraph = None
    if shutil.which("cargo") and os.path.isdir("/usr/share/cargo/registry/petgraph-0.6.2"):
        subprocess.run(["cargo", "build", "--release", "--offline", "--quiet"], cwd=PETGRAPH,
                       check=True)
        petgraph = os.path.join(PETGRAPH, "target", "release", "petgraph_bench")
    else:
        print("petgraph skipped: needs cargo and Debian's librust-petgraph-dev", file=sys.stderr)
    python = PYTHON
    version = subprocess.run([python, "-c", "import networkx; print(networkx.__version__)"],
                             check=True, capture_output=True, text=True).stdout.strip()

    n, reps = str(args.edges), str(args.reps)
    table, first = {}, {}
    with tempfile.TemporaryDirectory() as work:
        for kind in ("int", "string", "long_string"):
            bench = os.path.join(BUILD, "bench", "algorithms_bench")
            subprocess.run([bench, "--type", kind, "--edges", n, "--reps", "1", "--only", "^none",
                            "--write-edges", work], check=True, stdout=subprocess.DEVNULL)
            sides = [[bench, "--type", kind, "--edges", n, "--reps", reps, "--only", OURS],
                     [python, os.path.join(ROOT, "bench", "algorithms_networkx.py"), "--type", kind,
                      "--edges", n, "--reps", reps, "--dir", work, "--only", ",".join(CASES)]]
            if petgraph:
                sides.append([petgraph, kind, n, work, reps])
            samples = {}
            for r in range(args.rounds):
                for k in range(len(sides)):
                    for name, ms in run(sides[(k + r) % len(sides)]).items():
                        samples.setdefault(name, []).append(ms)
            table[kind] = {name: statistics.median(v) for name, v in samples.items()}
            # The harder case: one build (or one search, which builds what it
            # needs) right after one walk, in a fresh process: memory fresh
            # from the system, as a program that asks once and exits pays.
            once = {"build": [], "bfs": []}
            for r in range(3 * args.rounds):
                for what, case in (("build", "index_build/graph"), ("bfs", "breadthFirst/graph")):
                    got = run([bench, "--type", kind, "--edges", n, "--reps", "1", "--only",
                               f"floor/walk,{case}"])
                    once[what].append(got[f"first/{case}"] / got["first/floor/walk"])
            first[kind] = {what: statistics.median(v) for what, v in once.items()}

    print(f"{args.edges:,} edges over {args.edges // 10:,} values, median ms of process CPU time "
          f"over {args.rounds} rounds (NetworkX {version}).\n")
    print("| case | node type | ours on graph_index | ours on the graph | Boost.Graph | petgraph "
          "| NetworkX | Boost / index | petgraph / index | NetworkX / index | NetworkX / graph |")
    print("|---|---|---:|---:|---:|---:|---:|---:|---:|---:|---:|")
    for kind, t in table.items():
        for c in CASES:
            ix, g = t.get(f"{c}/index"), t.get(f"{c}/graph")
            b, p, x = t.get(f"{c}/boost"), t.get(f"{c}/petgraph"), t.get(f"{c}/networkx")
            f = lambda v: "" if v is None else f"{v:.1f}"
            q = lambda a, d: "" if a is None or d is None else f"{a / d:.2f}"
            print(f"| {c} | {kind} | {f(ix)} | {f(g)} | {f(b)} | {f(p)} | {f(x)} | {q(b, ix)} "
                  f"| {q(p, ix)} | {q(x, ix)} | {q(x, g)} |")
    print("\n| node type | one walk of g.edges | graph_index(g) | / walk | the first build in "
          "a fresh process / walk | breadthFirst(g) / walk | first breadthFirst(g) / walk |")
    print("|---|---:|---:|---:|---:|---:|---:|")
    for kind, t in table.items():
        w, i, b = t["floor/walk"], t["index_build/graph"], t["breadthFirst/graph"]
        print(f"| {kind} | {w:.1f} | {i:.1f} | {i / w:.2f} | {first[kind]['build']:.2f} | "
              f"{b / w:.2f} | {first[kind]['bfs']:.2f} |")


if __name__ == "__main__":
    main()
