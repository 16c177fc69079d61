#!/usr/bin/env python3
"""depq and NetworkX 3 (the `networkx` of the python3 on PATH) agree on
node-link JSON both ways: what NetworkX's node_link_data writes, depq reads as
the same graph, and what depq writes (--to json), NetworkX's node_link_graph
reads as the same graph; for string and integer IDs, with quotes, '<', '&',
non-ASCII, astral characters and the empty string. Exits 77 (skipped) where
NetworkX is missing.

Usage: node_link_networkx.py DEPQ
"""
import json
import random
import subprocess
import sys

try:
    import networkx as nx
except ImportError:
    print("skip: NetworkX is not installed")
    sys.exit(77)

depq = sys.argv[1]
rng = random.Random(20261216)
NAMES = ["a", 'q"uote', "<tag>", "a&b", "é", "\U0001F600", "", "two words", 7, -3, 12]
failures = 0


def as_sets(g):
    return ({str(v) for v in g.nodes}, {(str(u), str(v)) for u, v in g.edges})


for trial in range(20):
    g = nx.DiGraph()
    g.add_nodes_from(rng.sample(NAMES, rng.randint(0, 4)))
    for _ in range(rng.randint(0, 12)):
        g.add_edge(rng.choice(NAMES), rng.choice(NAMES), weight=rng.random())
    text = json.dumps(nx.node_link_data(g, edges="edges"))
    read = subprocess.run([depq, "--json", "dot", "-"], input=text, capture_output=True, text=True)
    if read.returncode != 0:
        failures += 1
        print(f"FAIL {trial}: depq exit {read.returncode}: {read.stderr}")
        continue
    got = json.loads(read.stdout)
    ours = (set(got["values"]), {tuple(e) for e in got["edges"]})
    if ours != as_sets(g):
        failures += 1
        print(f"FAIL {trial}: depq read {ours}, NetworkX wrote {as_sets(g)}")
    back = subprocess.run([depq, "--to", "json", "dot", "-"], input=text, capture_output=True,
                          text=True)
    h = nx.node_link_graph(json.loads(back.stdout), edges="edges")
    if not h.is_directed() or as_sets(h) != as_sets(g):
        failures += 1
        print(f"FAIL {trial}: NetworkX read back {as_sets(h)}, not {as_sets(g)}")
print(f"{'FAIL' if failures else 'ok'}: node-link JSON between depq and NetworkX "
      f"{nx.__version__}, {failures} differences")
sys.exit(1 if failures else 0)
