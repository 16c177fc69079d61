#!/usr/bin/env python3
"""Times reading the formats of <graph_container/formats.h> through the depq
tool (a whole process: reading, then building the index; `depq stats`)
beside the peers, on one random graph written in each format: E edges over
E/10 values, quoted IDs of 12 to 20 characters, each edge and node with
attributes in DOT and node-link. Each program runs in a fresh process, the
programs of a comparison alternating, --runs times; medians of CPU time (user
+ system, from wait4) and of peak RSS.

- DOT: depq beside Graphviz's own parser (`gc -e`, which reads the graph and
  counts its edges) and NetworkX's read_dot (pydot), this last on a graph a
  tenth the size (it takes minutes on the whole). NetworkX 3.6.1 has no pydot
  of its own here: Debian's python3-pydot (pydot.py, dot_parser.py and
  pyparsing, linked into a directory) on PYTHONPATH.
- node-link JSON: depq beside NetworkX's json.load + node_link_graph.
- GraphML (a data key on each node and edge, as NetworkX writes it): depq
  beside NetworkX's read_graphml.
- the floor: depq on the same graph as an edge list.

Usage: bench/formats_run.py [--edges E] [--runs N]
Prints the table of docs/benchmarks/formats.md.
"""

import json
import os
import random
import resource
import statistics
import subprocess
import sys
import tempfile

from xml.sax.saxutils import quoteattr

from bench_common import arguments, build, BUILD, PYTHON

DEPQ = os.path.join(BUILD, "depq")


def measure(cmd):
    """(CPU seconds, peak RSS MiB) of one run of cmd. The peak comes from GNU
    time, a small process of its own: a child forked from this script
    carries the script's own peak across exec."""
    child = subprocess.Popen(["/usr/bin/time", "-f", "%M"] + cmd, stdout=subprocess.DEVNULL,
                             stderr=subprocess.PIPE, text=True)
    _, err = child.communicate()
    if child.returncode != 0:
        sys.exit(f"{' '.join(cmd)}: exit status {child.returncode}")
    # The CPU time of time's child, which time waits for.
    usage = resource.getrusage(resource.RUSAGE_CHILDREN)
    cpu = usage.ru_utime + usage.ru_stime - measure.spent
    measure.spent = usage.ru_utime + usage.ru_stime
    return cpu, int(err.strip().splitlines()[-1]) / 1024


measure.spent = 0.0


def compare(title, commands, runs):
    samples = {label: [] for label, _ in commands}
    for r in range(runs):
        for k in range(len(commands)):
            label, cmd = commands[(k + r) % len(commands)]
            samples[label].append(measure(cmd))
    base = statistics.median(s[0] for s in samples[commands[0][0]])
    for label, got in samples.items():
        cpu = statistics.median(s[0] for s in got)
        rss = statistics.median(s[1] for s in got)
        print(f"| {title} | {label} | {cpu * 1000:.0f} | {rss:.0f} | {cpu / base:.1f} |", flush=True)


def write_graph(directory, edges, seed):
    rng = random.Random(seed)
    n = max(2, edges // 10)
    names = [f"pkg-{i:06d}-{'x' * rng.randint(0, 8)}" for i in range(n)]
    pairs = sorted({(rng.randrange(n), rng.randrange(n)) for _ in range(edges)})
    paths = {k: os.path.join(directory, f"g{edges}.{k}") for k in ("dot", "json", "graphml", "txt")}
    with open(paths["dot"], "w") as f:
        f.write("digraph deps {\n  node [shape=box];\n")
        for i, name in enumerate(names):
            f.write(f'  "{name}" [label="{name}", version="1.{i % 10}"];\n')
        for a, b in pairs:
            f.write(f'  "{names[a]}" -> "{names[b]}" [weight={1 + (a + b) % 5}];\n')
        f.write("}\n")
    with open(paths["json"], "w") as f:
        json.dump({"directed": True, "multigraph": False, "graph": {},
                   "nodes": [{"id": name, "version": "1.0"} for name in names],
                   "edges": [{"source": names[a], "target": names[b], "weight": 1} for a, b in pairs]}, f)
    with open(paths["graphml"], "w") as f:
        f.write('<?xml version="1.0" encoding="utf-8"?>\n'
                '<graphml xmlns="http://graphml.graphdrawing.org/xmlns">\n'
                '  <key id="d0" for="node" attr.name="version" attr.type="string"/>\n'
                '  <key id="d1" for="edge" attr.name="weight" attr.type="long"/>\n'
                '  <graph edgedefault="directed">\n')
        for i, name in enumerate(names):
            f.write(f'    <node id={quoteattr(name)}><data key="d0">1.{i % 10}</data></node>\n')
        for a, b in pairs:
            f.write(f'    <edge source={quoteattr(names[a])} target={quoteattr(names[b])}>'
                    f'<data key="d1">{1 + (a + b) % 5}</data></edge>\n')
        f.write("  </graph>\n</graphml>\n")
    with open(paths["txt"], "w") as f:
        for a, b in pairs:
            f.write(f"{names[a]} {names[b]}\n")
    return paths


def main():
    args = arguments(__doc__, edges=1000000, runs=3)
    build("depq")
    start = resource.getrusage(resource.RUSAGE_CHILDREN)
    measure.spent = start.ru_utime + start.ru_stime  # the build's
    resource.setrlimit(resource.RLIMIT_STACK, (resource.RLIM_INFINITY, resource.RLIM_INFINITY))
    with tempfile.TemporaryDirectory() as scratch:
        big = write_graph(scratch, args.edges, 1)
        small = write_graph(scratch, args.edges // 100, 2)
        print(f"{args.edges} edges, {args.edges // 10} values; medians of {args.runs} runs\n")
        print("| format | program | CPU ms | peak RSS MiB | / depq |")
        print("|---|---|---:|---:|---:|")
        compare("DOT", [("depq", [DEPQ, "--from", "dot", "stats", big["dot"]]),
                        ("Graphviz gc -e", ["gc", "-e", big["dot"]]),
                        ("depq, edge list (the floor)", [DEPQ, "stats", big["txt"]])], args.runs)
        nx_dot = ("import networkx as nx, sys; g = nx.nx_pydot.read_dot(sys.argv[1]); "
                  "print(g.number_of_edges())")
        compare(f"DOT, {args.edges // 100} edges",
                [("depq", [DEPQ, "--from", "dot", "stats", small["dot"]]),
                 ("NetworkX read_dot (pydot)", [PYTHON, "-c", nx_dot, small["dot"]])], 1)
        nx_json = ("import json, networkx as nx, sys; "
                   "g = nx.node_link_graph(json.load(open(sys.argv[1])), edges='edges'); "
                   "print(g.number_of_edges())")
        compare("node-link JSON", [("depq", [DEPQ, "--from", "json", "stats", big["json"]]),
                                   ("NetworkX node_link_graph", [PYTHON, "-c", nx_json, big["json"]])],
                args.runs)
        nx_graphml = ("import networkx as nx, sys; g = nx.read_graphml(sys.argv[1]); "
                      "print(g.number_of_edges())")
        compare("GraphML", [("depq", [DEPQ, "--from", "graphml", "stats", big["graphml"]]),
                            ("NetworkX read_graphml", [PYTHON, "-c", nx_graphml, big["graphml"]])],
                args.runs)


main()
