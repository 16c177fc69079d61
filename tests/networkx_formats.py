#!/usr/bin/env python3
"""depq and NetworkX 3 (the `networkx` of the python3 on PATH) agree on
node-link JSON and on GraphML, both ways: what NetworkX writes, depq reads as
the same graph, and what depq writes (--to json, --to graphml), NetworkX
reads as the same graph; for string and integer IDs, with quotes, '<', '&',
non-ASCII, astral characters, white space and the empty string. Exits 77
(skipped) where NetworkX is missing.

Usage: networkx_formats.py DEPQ
"""
import io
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
NAMES = ["a", 'q"uote', "<tag>", "a&b", "é", "\U0001F600", "", "two words", " lead", "x\ty",
         7, -3, 12]
NUMBERS = [0, 1, -3, 12, 99999999999]
failures = 0


def as_sets(g):
    return ({str(v) for v in g.nodes}, {(str(u), str(v)) for u, v in g.edges})


def write_json(g):
    return json.dumps(nx.node_link_data(g, edges="edges"))


def read_json(text, _):
    return nx.node_link_graph(json.loads(text), edges="edges")


def write_graphml(g):
    out = io.BytesIO()
    # GraphML's IDs are text: NetworkX writes a node's str().
    nx.write_graphml(g, out)
    return out.getvalue().decode("utf-8")


def read_graphml(text, node_type):
    return nx.read_graphml(io.BytesIO(text.encode("utf-8")), node_type=node_type)


FORMATS = [("json", write_json, read_json), ("graphml", write_graphml, read_graphml)]


def depq_run(args, text):
    return subprocess.run([depq] + args, input=text.encode("utf-8"), capture_output=True)


for name, write, read in FORMATS:
    for trial in range(30):
        numeric = trial % 3 == 2
        pool = NUMBERS if numeric else NAMES
        g = nx.DiGraph()
        g.add_nodes_from(rng.sample(pool, rng.randint(0, 4)))
        for _ in range(rng.randint(0, 12)):
            g.add_edge(rng.choice(pool), rng.choice(pool), weight=rng.random())
        text = write(g)
        got = depq_run(["--json", "dot", "-"], text)
        if got.returncode != 0:
            failures += 1
            print(f"FAIL {name} {trial}: depq exit {got.returncode}: {got.stderr.decode()}")
            continue
        ours = json.loads(got.stdout)
        ours = (set(ours["values"]), {tuple(e) for e in ours["edges"]})
        if ours != as_sets(g):
            failures += 1
            print(f"FAIL {name} {trial}: depq read {ours}, NetworkX wrote {as_sets(g)}")
        back = depq_run(["--to", name, "dot", "-"], text)
        h = read(back.stdout.decode("utf-8"), int if numeric else str)
        # depq's values are text: JSON gives them back as strings, GraphML as
        # the node_type asked for.
        if name == "json":
            same = as_sets(h) == as_sets(g)
        else:
            want = g if numeric else nx.relabel_nodes(g, str)
            same = set(h.nodes) == set(want.nodes) and set(h.edges) == set(want.edges)
        if not h.is_directed() or not same:
            failures += 1
            print(f"FAIL {name} {trial}: NetworkX read back {as_sets(h)}, not {as_sets(g)}")
print(f"{'FAIL' if failures else 'ok'}: node-link JSON and GraphML between depq and NetworkX "
      f"{nx.__version__}, {failures} differences")
sys.exit(1 if failures else 0)
