#!/usr/bin/env python3
"""Checks <graph_container/explain.h> against NetworkX on random graphs.

Usage: explain_networkx.py ORACLE [GRAPHS]

Makes GRAPHS random graphs (3,000 by default) of every shape: self-loops,
cycles, nodes without edges, edges naming values that are not nodes, DAGs;
asks peer_oracle (ORACLE) and NetworkX the same questions, and compares:
reach_index with has_path, pathsSubgraph with the subgraph of what a reaches
and what reaches b, immediateDominators with immediate_dominators, and
dominatedBy with the dominator tree NetworkX gives. Exits 77 (skipped) when
NetworkX cannot be imported.
"""

import random
import subprocess
import sys

try:
    import networkx as nx
except ImportError:
    print("networkx is not importable: skipped")
    sys.exit(77)


def random_graph(rng):
    n = rng.choice([1, 2, 3, 5, 8, 12, 20, 40])
    p = rng.choice([0.02, 0.05, 0.1, 0.2, 0.4])
    acyclic = rng.random() < 0.4
    nodes = [v for v in range(n) if rng.random() < 0.3]
    edges = [(a, b) for a in range(n) for b in range(n)
             if (not acyclic or a < b) and rng.random() < p]
    return n, nodes, edges


def expected(n, nodes, edges, queries, roots):
    g = nx.DiGraph()
    g.add_nodes_from(nodes)
    g.add_edges_from(edges)
    out = []
    for a, b in queries:
        inside = a in g and b in g
        reach = (a == b) if not inside else nx.has_path(g, a, b)
        out.append(f"reach {a} {b} {int(reach)}")
        if not inside or not reach:
            kept = set()
        else:  # a == b too: the values a reaches that reach a, its component
            kept = (nx.descendants(g, a) | {a}) & (nx.ancestors(g, b) | {b})
        why = sorted(g.subgraph(kept).edges)
        out.append(f"why {a} {b} :" + "".join(f" {v}" for v in sorted(kept)) + " :" +
                   "".join(f" {u}>{w}" for u, w in why))
        impact = []
        if inside and nx.has_path(g, a, b):
            idom = nx.immediate_dominators(g, a)
            for v in idom:
                d = v
                while d != a and d != b:
                    d = idom[d]
                if d == b and v != b:
                    impact.append(v)
            if a == b:
                impact = sorted(nx.descendants(g, a) - {a})
        out.append(f"impact {a} {b} :" + "".join(f" {v}" for v in sorted(impact)))
    for r in roots:
        pairs = sorted(nx.immediate_dominators(g, r).items()) if r in g else []
        out.append(f"idom {r} :" + "".join(f" {v}>{d}" for v, d in pairs if v != r))
    return out


def main():
    oracle = sys.argv[1]
    count = int(sys.argv[2]) if len(sys.argv) > 2 else 3000
    rng = random.Random(20261216)
    lines, want = [], []
    for _ in range(count):
        n, nodes, edges = random_graph(rng)
        values = list(range(-1, n + 1))  # -1 and n are outside V(g)
        queries = [(rng.choice(values), rng.choice(values)) for _ in range(8)]
        roots = [rng.choice(values) for _ in range(3)]
        lines.append("graph")
        lines += [f"n {v}" for v in nodes] + [f"e {a} {b}" for a, b in edges]
        lines += [f"q {a} {b}" for a, b in queries] + [f"d {r}" for r in roots]
        want += expected(n, nodes, edges, queries, roots)
    got = subprocess.run([oracle], input="\n".join(lines) + "\n", capture_output=True,
                         text=True, check=True).stdout.splitlines()
    wrong = [(w, g) for w, g in zip(want, got) if w != g]
    if len(got) != len(want) or wrong:
        for w, g in wrong[:10]:
            print(f"NetworkX: {w}\nlibrary:  {g}")
        print(f"{len(wrong)} answers differ; {len(got)} answers for {len(want)} questions")
        sys.exit(1)
    print(f"{count} graphs, {len(want)} answers equal to NetworkX {nx.__version__}'s")


if __name__ == "__main__":
    main()
