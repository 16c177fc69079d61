#!/usr/bin/env python3
"""Checks criticalPath of <graph_container/schedule.h> against NetworkX.

Usage: schedule_networkx.py ORACLE [GRAPHS]

Makes GRAPHS random DAGs (2,000 by default) with durations on their values,
integers on some and floating-point numbers on others, lone nodes among them;
asks peer_oracle (ORACLE) for the length of the critical path and NetworkX for
dag_longest_path_length of the same plan with each value's duration moved onto
an edge (the value split in two, the edge between its halves weighted with its
duration). The lengths must be equal. Exits 77 (skipped) when NetworkX cannot
be imported.
"""

import random
import subprocess
import sys

try:
    import networkx as nx
except ImportError:
    print("networkx is not importable: skipped")
    sys.exit(77)


def main():
    oracle = sys.argv[1]
    count = int(sys.argv[2]) if len(sys.argv) > 2 else 2000
    rng = random.Random(1216)
    lines, want = [], []
    for k in range(count):
        n = rng.choice([1, 2, 4, 8, 16, 40])
        p = rng.choice([0.05, 0.1, 0.3, 0.6])
        floating = k % 2 == 1
        duration = {v: (rng.random() * 100 if floating else rng.randrange(0, 50))
                    for v in range(n) if rng.random() < 0.9}
        edges = [(a, b) for a in range(n) for b in range(a + 1, n) if rng.random() < p]
        plan = nx.DiGraph()
        for v in range(n):
            plan.add_edge(("in", v), ("out", v), weight=duration.get(v, 0))
        plan.add_edges_from(((("out", a), ("in", b)) for a, b in edges), weight=0)
        lines.append("graph")
        lines += [f"n {v}" for v in range(n)] + [f"e {a} {b}" for a, b in edges]
        lines += [f"w {v} {d!r}" for v, d in duration.items()] + ["c"]
        want.append(nx.dag_longest_path_length(plan))
    got = subprocess.run([oracle], input="\n".join(lines) + "\n", capture_output=True, text=True,
                         check=True).stdout.split()
    got = [float(x) for x in got[1::2]]
    wrong = [(i, w, g) for i, (w, g) in enumerate(zip(want, got)) if w != g]
    if len(got) != len(want) or wrong:
        for i, w, g in wrong[:10]:
            print(f"plan {i}: NetworkX {w!r}, library {g!r}")
        print(f"{len(wrong)} lengths differ; {len(got)} answers for {len(want)} plans")
        sys.exit(1)
    print(f"{count} plans, every length equal to NetworkX {nx.__version__}'s")


if __name__ == "__main__":
    main()
