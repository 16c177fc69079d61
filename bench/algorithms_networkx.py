#!/usr/bin/env python3
"""Times NetworkX on the work that bench/algorithms_bench.cpp times.

Usage: algorithms_networkx.py --type int|string|long_string --edges N --dir DIR [--reps R]
                              [--only CASE,CASE]

Reads DIR/random_N.txt and DIR/dag_N.txt (one "a b" edge a line, as
algorithms_bench --write-edges writes them), names vertex i as the int i or the
string "v" + i, as the C++ side does, and prints one line per case: name,
median process CPU milliseconds, and the size of the answer. Rounds rotate the
order of the cases, as the C++ side does.
"""

import argparse
import os
import statistics
import time

import networkx as nx


def read_edges(path, name):
    with open(path) as f:
        return [(name(int(a)), name(int(b))) for a, b in (line.split() for line in f)]


def digraph(edges):
    g = nx.DiGraph()
    g.add_edges_from(edges)
    return g


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--type", choices=["int", "string", "long_string"], default="int")
    parser.add_argument("--edges", type=int, required=True)
    parser.add_argument("--dir", required=True)
    parser.add_argument("--reps", type=int, default=5)
    parser.add_argument("--only", default="", help="comma-separated case names to run")
    args = parser.parse_args()

    prefix = "graph/node/" if args.type == "long_string" else ""
    name = int if args.type == "int" else (lambda i: prefix + "v" + str(i))
    n = args.edges
    random_edges = read_edges(f"{args.dir}/random_{n}.txt", name)
    dag_edges = read_edges(f"{args.dir}/dag_{n}.txt", name)
    small_dag_path = f"{args.dir}/small_dag_{n}.txt"
    small_dag = digraph(read_edges(small_dag_path, name)) if os.path.exists(small_dag_path) else None
    g, dag = digraph(random_edges), digraph(dag_edges)

    count = max(n // 10, 4)
    start, local = name(0), name(count)
    local_last = name(count + 9)

    def bfs(graph, s):
        return [s] + [v for _, v in nx.bfs_edges(graph, s, sort_neighbors=sorted)]

    far = bfs(g, start)[-1]
    probes = [name(i * 2654435761 % count) for i in range(1000)]

    cases = {
        "vertices": lambda: sorted(g.nodes),
        "successors_x1000": lambda: [sorted(g.successors(v)) for v in probes],
        "predecessors": lambda: sorted(g.predecessors(far)),
        "breadthFirst": lambda: bfs(g, start),
        "depthFirst": lambda: list(nx.dfs_preorder_nodes(g, start)),
        "hasPath": lambda: [nx.has_path(g, start, far)],
        "shortestPath": lambda: nx.shortest_path(g, start, far),
        "topologicalSort": lambda: list(nx.lexicographical_topological_sort(dag)),
        "stronglyConnectedComponents": lambda: list(nx.strongly_connected_components(g)),
        "descendants": lambda: nx.descendants(g, start),
        "topologicalGenerations": lambda: list(nx.topological_generations(dag)),
        "condensation": lambda: nx.condensation(g).graph["mapping"],
        "weaklyConnectedComponents": lambda: list(nx.weakly_connected_components(g)),
        "transitiveReduction": lambda: nx.transitive_reduction(small_dag).edges,
        "local_breadthFirst_x1000": lambda: [bfs(g, local) for _ in range(1000)],
        "local_depthFirst_x1000":
            lambda: [list(nx.dfs_preorder_nodes(g, local)) for _ in range(1000)],
        "local_hasPath_x1000": lambda: [[nx.has_path(g, local, start)] for _ in range(1000)],
        "local_shortestPath_x1000":
            lambda: [nx.shortest_path(g, local, local_last) for _ in range(1000)],
        "e2e_breadthFirst": lambda: bfs(digraph(random_edges), start),
        "e2e_depthFirst": lambda: list(nx.dfs_preorder_nodes(digraph(random_edges), start)),
        "e2e_topologicalSort": lambda: list(nx.lexicographical_topological_sort(digraph(dag_edges))),
        "e2e_stronglyConnectedComponents":
            lambda: list(nx.strongly_connected_components(digraph(random_edges))),
    }
    names = [k for k in cases if not args.only or k in args.only.split(",")]
    sizes = {k: len(cases[k]()) for k in names}  # warm-up
    times = {k: [] for k in names}
    for r in range(args.reps):
        for i in range(len(names)):
            k = names[(i + r) % len(names)]
            begin = time.process_time()
            cases[k]()
            times[k].append((time.process_time() - begin) * 1e3)
    for k in names:
        print(f"{k}/networkx {statistics.median(times[k]):.4f} {sizes[k]}")


if __name__ == "__main__":
    main()
