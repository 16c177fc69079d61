#!/usr/bin/env python3
"""Builds the Release preset and prints the algorithm tables of docs/benchmarks/algorithms.md.

For each node type (int, string) and size (10^3 .. 10^6 edges), runs
algorithms_bench (<graph_container/algorithms.h>, Boost.Graph and the floor, in one
process) and algorithms_networkx.py (NetworkX, in another) on the same edge
lists, each a fresh process, and prints median process CPU milliseconds and
the ratios that matter: against the floor (one in-order walk of the edge map),
against Boost.Graph on its own adjacency arrays, and against NetworkX.

Usage: bench/algorithms_run.py [--reps R] [--max-edges N]
"""

import os
import subprocess
import sys
import tempfile

from bench_common import arguments, build, BUILD, parse, PYTHON, ROOT


WHOLE = ["vertices", "successors_x1000", "predecessors", "breadthFirst", "depthFirst", "hasPath",
         "shortestPath", "topologicalSort", "stronglyConnectedComponents"]
E2E = ["breadthFirst", "depthFirst", "topologicalSort", "stronglyConnectedComponents"]
LOCAL = ["breadthFirst", "depthFirst", "hasPath", "shortestPath"]


def measure(node_type, edges, reps, edge_dir):
    cpp = subprocess.run([os.path.join(BUILD, "bench", "algorithms_bench"), "--type", node_type,
                          "--edges", str(edges), "--reps", str(reps), "--write-edges", edge_dir],
                         check=True, capture_output=True, text=True).stdout
    nx = subprocess.run([PYTHON, os.path.join(ROOT, "bench", "algorithms_networkx.py"), "--type",
                         node_type, "--edges", str(edges), "--reps", str(reps), "--dir",
                         edge_dir], check=True, capture_output=True, text=True).stdout
    result = parse(cpp)
    result.update(parse(nx))
    return result


def fmt(x):
    return "" if x is None else (f"{x:.3f}" if x < 10 else f"{x:.1f}")


def ratio(a, b):
    return "" if a is None or b is None else f"{a / b:.2f}"


def main():
    args = arguments(__doc__, reps=5, max_edges=1000000)

    build("algorithms_bench")
    sizes = [n for n in (1000, 10000, 100000, 1000000) if n <= args.max_edges]
    runs = {}
    with tempfile.TemporaryDirectory() as edge_dir:
        for node_type in ("int", "string"):
            for n in sizes:
                print(f"measuring {node_type} at {n} edges", file=sys.stderr)
                runs[(node_type, n)] = measure(node_type, n, args.reps, edge_dir)

    print("Prebuilt graphs, median ms of process CPU time. floor = one in-order walk of "
          "`g.edges` (of the DAG's, for topologicalSort).\n")
    print("| function | node type | edges | graph | floor | graph / floor | Boost.Graph | "
          "graph / Boost | NetworkX | NetworkX / graph |")
    print("|---|---|---:|---:|---:|---:|---:|---:|---:|---:|")
    for fn in WHOLE:
        for (node_type, n), r in runs.items():
            if n < 10000:
                continue
            ours = r.get(f"{fn}/graph")
            floor = r.get("floor_dag/walk" if fn == "topologicalSort" else "floor/walk")
            boost, nx = r.get(f"{fn}/boost"), r.get(f"{fn}/networkx")
            print(f"| {fn} | {node_type} | {n:,} | {fmt(ours)} | {fmt(floor)} | "
                  f"{ratio(ours, floor)} | {fmt(boost)} | {ratio(ours, boost)} | {fmt(nx)} | "
                  f"{ratio(nx, ours)} |")

    print("\nEnd to end, from the same edge list in memory to the answer (building the graph "
          "included), median ms:\n")
    print("| function | node type | edges | graph | Boost.Graph | graph / Boost | NetworkX | "
          "NetworkX / graph |")
    print("|---|---|---:|---:|---:|---:|---:|---:|")
    for fn in E2E:
        for (node_type, n), r in runs.items():
            if n < 10000:
                continue
            ours, boost, nx = (r.get(f"e2e_{fn}/{side}") for side in ("graph", "boost", "networkx"))
            print(f"| {fn} | {node_type} | {n:,} | {fmt(ours)} | {fmt(boost)} | "
                  f"{ratio(ours, boost)} | {fmt(nx)} | {ratio(nx, ours)} |")

    small, large = sizes[0], sizes[-1]
    print(f"\nA search that reaches 10 vertices, microseconds per call (1000 calls in a row), "
          f"at {small:,} and {large:,} edges:\n")
    print(f"| function | node type | {small:,} edges | {large:,} edges | ratio |")
    print("|---|---|---:|---:|---:|")
    for fn in LOCAL:
        for node_type in ("int", "string"):
            a = runs[(node_type, small)][f"local_{fn}_x1000/graph"]
            b = runs[(node_type, large)][f"local_{fn}_x1000/graph"]
            print(f"| {fn} | {node_type} | {a:.2f} | {b:.2f} | {b / a:.2f} |")


if __name__ == "__main__":
    main()
