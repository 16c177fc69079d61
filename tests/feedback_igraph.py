#!/usr/bin/env python3
"""Checks feedbackEdges of <graph_container/feedback.h> against igraph.

Usage: feedback_igraph.py ORACLE [GRAPHS]

Makes GRAPHS random graphs (1,000 by default) whose strongly connected
components have at most 20 values (self-loops, two-way edges, lone nodes
among them); asks peer_oracle (ORACLE) for the size of feedbackEdges and
igraph for feedback_arc_set(method="ip"), the exact minimum by integer
programming: equal sizes, and the library's marked exact. Then, on larger
graphs, the library's heuristic against igraph's Eades ordering
(method="eades"): never larger. Runs under the python3 that has igraph
(Debian's python3-igraph is for /usr/bin/python3); exits 77 (skipped) when
none does.
"""

import random
import subprocess
import sys

try:
    import igraph
except ImportError:
    print("igraph is not importable: skipped")
    sys.exit(77)


def random_graph(rng, n, p):
    return [(a, b) for a in range(n) for b in range(n) if rng.random() < p]


def main():
    oracle = sys.argv[1]
    count = int(sys.argv[2]) if len(sys.argv) > 2 else 1000
    rng = random.Random(2026)
    cases = []
    for _ in range(count):  # exact: components of at most 20 values
        n = rng.choice([2, 4, 8, 12, 20])
        cases.append((n, random_graph(rng, n, rng.choice([0.05, 0.15, 0.3])), "ip"))
    for _ in range(count // 10):  # heuristic: one large component
        n = rng.choice([30, 60, 100])
        cases.append((n, random_graph(rng, n, rng.choice([0.05, 0.1])), "eades"))
    lines = []
    for n, edges, _ in cases:
        lines += ["graph"] + [f"n {v}" for v in range(n)] + [f"e {a} {b}" for a, b in edges]
        lines.append("f")
    got = subprocess.run([oracle], input="\n".join(lines) + "\n", capture_output=True, text=True,
                         check=True).stdout.splitlines()
    wrong = []
    for (n, edges, method), answer in zip(cases, got):
        _, size, kind = answer.split()
        g = igraph.Graph(n=n, edges=edges, directed=True)
        peer = len(g.feedback_arc_set(method=method))
        if method == "ip" and (int(size) != peer or kind != "exact"):
            wrong.append(f"{n} values, {len(edges)} edges: library {size} ({kind}), igraph ip {peer}")
        if method == "eades" and int(size) > peer:
            wrong.append(f"{n} values, {len(edges)} edges: library {size} ({kind}), igraph eades {peer}")
    if len(got) != len(cases) or wrong:
        print("\n".join(wrong[:10]))
        print(f"{len(wrong)} answers worse; {len(got)} answers for {len(cases)} graphs")
        sys.exit(1)
    print(f"{len(cases)} graphs: exact sizes equal to igraph {igraph.__version__}'s integer "
          "program, the heuristic never larger than its Eades ordering")


if __name__ == "__main__":
    main()
