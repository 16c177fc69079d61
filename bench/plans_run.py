#!/usr/bin/env python3
"""Measures criticalPath and feedbackEdges beside NetworkX and igraph.

criticalPath on a random DAG of 10^6 edges over 10^5 values (each pair
oriented by a random ranking), durations 1 + v % 7, beside NetworkX's
dag_longest_path and dag_longest_path_length on its prebuilt graph with each
duration moved onto an edge (the value split in two); feedbackEdges on this
system's Debian package relations (examples/debian_deps.py) beside igraph's
feedback_arc_set(method="ip"), the exact minimum (asked of each strongly
connected component: GLPK fails on the whole graph), and method="eades"; and
feedbackEdges on sparse random graphs (3 edges a value, 4,000 to 16,000
values) beside igraph's method="eades". Medians
of process CPU time; the library in plans_bench, the peers in fresh python
processes (NetworkX: the python3 on PATH; igraph: /usr/bin/python3).

Usage: bench/plans_run.py [--reps R]
"""

import os
import subprocess
import sys
import tempfile

from bench_common import arguments, build, BUILD, PYTHON, parse
from explain_run import debian_edges, random_edges

NETWORKX = r'''
import sys, time
import networkx as nx
g = nx.DiGraph()
for line in open(sys.argv[1]):
    a, b = map(int, line.split())
    g.add_edge(("out", a), ("in", b), weight=0)
for v in {v for e in g.edges for v in (e[0][1], e[1][1])}:
    g.add_edge(("in", v), ("out", v), weight=1 + v % 7)
times = []
for _ in range(int(sys.argv[2])):
    t = time.process_time()
    path = nx.dag_longest_path(g)
    times.append(time.process_time() - t)
print("nx_dag_longest_path", sorted(times)[len(times) // 2] * 1e3, len(path))
print("length", nx.dag_longest_path_length(g))
'''

IGRAPH = r'''
import sys, time
import igraph
edges = [tuple(map(int, l.split())) for l in open(sys.argv[1])]
g = igraph.Graph(n=max(max(e) for e in edges) + 1, edges=edges, directed=True)
# GLPK fails on the integer program of the whole graph; the minimum is the sum
# of the minima of the strongly connected components, each asked on its own.
t = time.process_time()
size = 0
for part in g.connected_components(mode="strong"):
    sub = g.induced_subgraph(part)
    if sub.ecount() > 0:
        size += len(sub.feedback_arc_set(method="ip"))
print("igraph_ip_by_component", (time.process_time() - t) * 1e3, size)
t = time.process_time()
cut = g.feedback_arc_set(method="eades")
print("igraph_eades", (time.process_time() - t) * 1e3, len(cut))
'''

IGRAPH_EADES = r'''
import sys, time
import igraph
edges = [tuple(map(int, l.split())) for l in open(sys.argv[1])]
g = igraph.Graph(n=max(max(e) for e in edges) + 1, edges=edges, directed=True)
times = []
for _ in range(int(sys.argv[2])):
    t = time.process_time()
    cut = g.feedback_arc_set(method="eades")
    times.append(time.process_time() - t)
print("igraph_eades", sorted(times)[len(times) // 2] * 1e3, len(cut))
'''


def main():
    args = arguments(__doc__, reps=5)
    build("plans_bench")
    bench = os.path.join(BUILD, "bench", "plans_bench")
    with tempfile.TemporaryDirectory() as work:
        dag = os.path.join(work, "dag.txt")
        random_edges(dag, 100000, 1000000, True, 7)
        ours = subprocess.run([bench, "--edges", dag, "--reps", str(args.reps)], check=True,
                              capture_output=True, text=True).stdout
        peer = subprocess.run([PYTHON, "-c", NETWORKX, dag, str(args.reps)], check=True,
                              capture_output=True, text=True).stdout
        mine = dict(l.split(maxsplit=1) for l in ours.splitlines())
        theirs = dict(l.split(maxsplit=1) for l in peer.splitlines())
        ms = float(mine["criticalPath"].split()[0])
        nx_ms = float(theirs["nx_dag_longest_path"].split()[0])
        print(f"random DAG, 10^6 edges: criticalPath {ms:.1f} ms (length {mine['length']}), "
              f"NetworkX dag_longest_path {nx_ms:.1f} ms (length {theirs['length']}): "
              f"{nx_ms / ms:.1f}x")
        # Sparse random graphs, 3 edges a value: one large strongly connected
        # component, where the cut is Eades' order cut down to what is needed.
        for values in (4000, 8000, 16000):
            sparse = os.path.join(work, f"sparse{values}.txt")
            random_edges(sparse, values, 3 * values, False, values)
            ours = subprocess.run([bench, "--edges", sparse, "--reps", str(args.reps)], check=True,
                                  capture_output=True, text=True).stdout
            mine = dict(l.split(maxsplit=1) for l in ours.splitlines())
            peer = subprocess.run(["/usr/bin/python3", "-c", IGRAPH_EADES, sparse,
                                   str(args.reps)], capture_output=True, text=True)
            ms = float(mine["feedbackEdges"].split()[0])
            line = (f"random graph, {values} values, {3 * values} edges: feedbackEdges {ms:.1f} ms, "
                    f"{mine['cut'].split()[0]} edges")
            if peer.returncode == 0:
                peer_ms, size = peer.stdout.split()[1:3]
                line += (f"; igraph eades {float(peer_ms):.1f} ms, {size} edges "
                         f"({ms / float(peer_ms):.1f}x its time)")
            print(line)
        debian = os.path.join(work, "debian.txt")
        if debian_edges(debian) is False:
            print("no Debian package lists here: the cycle cut is not measured")
            return
        ours = subprocess.run([bench, "--edges", debian, "--reps", str(args.reps)], check=True,
                              capture_output=True, text=True).stdout
        mine = dict(l.split(maxsplit=1) for l in ours.splitlines())
        peer = subprocess.run(["/usr/bin/python3", "-c", IGRAPH, debian], capture_output=True,
                              text=True)
        print(f"Debian packages: feedbackEdges {mine['feedbackEdges'].split()[0]} ms, "
              f"{mine['cut']}")
        for line in peer.stdout.splitlines():
            name, ms, size = line.split()
            print(f"  {name}: {float(ms):.1f} ms, {size} edges")
        if peer.returncode != 0:
            print("  igraph: " + peer.stderr.strip().splitlines()[-1])


if __name__ == "__main__":
    main()
