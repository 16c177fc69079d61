#!/usr/bin/env python3
"""depq reads DOT as Graphviz does: on random DOT text that uses every
construct of the language (comments of each kind, '#' lines, keywords in any
case, quoted IDs with \\" and line continuations, '+' joining them, HTML
strings with nested brackets, numerals, ports and compass points, attribute
statements and lists, ID = ID, subgraphs named, anonymous and nested, edge
chains whose operands are subgraphs, optional separators), the node names and
edges `depq --json dot` reads must be those Graphviz's gvpr lists. Exits 77
(skipped) where gvpr is missing.

Usage: dot_read_oracle.py DEPQ
"""
import json
import random
import shutil
import subprocess
import sys
import tempfile

depq = sys.argv[1]
gvpr = shutil.which("gvpr")
if gvpr is None:
    print("skip: Graphviz's gvpr is not installed")
    sys.exit(77)

rng = random.Random(20261216)
NAMES = ["a", "b", "c", "Node_1", "x9", "é", "12", "-3", ".5", "-0.25"]


def ident(name):
    """One of the ways of writing `name` as a DOT ID, and the name Graphviz reads."""
    k = rng.randrange(6)
    if k == 0 and name not in ("12", "-3", ".5", "-0.25"):
        return name, name
    if k == 1:
        return '"' + name + '"', name
    if k == 2:  # joined and continued
        return '"' + name[:1] + '" + "' + name[1:] + '\\\n"', name
    if k == 3:
        return "<" + name + "<b>x</b>>", name + "<b>x</b>"
    if k == 4:
        return '"q\\"' + name + '"', 'q"' + name
    return '"' + name + '"' + rng.choice([":p", ":p:ne", ":s"]), name


def space():
    return rng.choice([" ", "\n", " /* c */ ", " // c\n", "\n# 1 \"x.h\"\n", "\t"])


def operand(depth, names):
    if depth < 3 and rng.random() < 0.25:
        head = rng.choice(["", "subgraph ", "SubGraph s%d " % rng.randrange(9)])
        return head + "{" + statements(depth + 1, rng.randint(0, 3), names) + "}"
    text, name = ident(rng.choice(NAMES))
    names.add(name)
    return text


def statements(depth, count, names):
    out = []
    for _ in range(count):
        k = rng.randrange(6)
        if k == 0:
            out.append(rng.choice(["node", "EDGE", "graph"]) + " [color=red, shape=box; w=1]")
        elif k == 1:
            out.append("rankdir = LR")
        else:
            chain = [operand(depth, names) for _ in range(rng.randint(1, 3))]
            stmt = " -> ".join(chain)
            if rng.random() < 0.3:
                stmt += ' [label="l"][weight=2]'
            out.append(stmt)
        out.append(rng.choice([";", "", " ;"]))
    return space().join(out)


failures = 0
with tempfile.TemporaryDirectory() as scratch:
    for trial in range(60):
        names = set()
        text = (rng.choice(["", "strict "]) + rng.choice(["digraph", "DiGraph"]) +
                rng.choice([" G ", " \"g\" ", " "]) + "{" + space() +
                statements(0, rng.randint(0, 8), names) + space() + "}\n")
        path = f"{scratch}/g.dot"
        with open(path, "w") as f:
            f.write(text)
        theirs = subprocess.run(
            [gvpr, 'BEGIN{} N{printf("N %s\\n", name)} E{printf("E %s\\t%s\\n", tail.name, head.name)}',
             path], capture_output=True, text=True)
        ours = subprocess.run([depq, "--json", "dot", path], capture_output=True, text=True)
        if theirs.returncode != 0 or ours.returncode != 0 or theirs.stderr:
            failures += 1
            print(f"FAIL trial {trial}: gvpr exit {theirs.returncode} {theirs.stderr.strip()}; "
                  f"depq exit {ours.returncode} {ours.stderr.strip()}\n{text}")
            continue
        their_nodes = {l[2:] for l in theirs.stdout.splitlines() if l.startswith("N ")}
        their_edges = {tuple(l[2:].split("\t")) for l in theirs.stdout.splitlines() if l.startswith("E ")}
        got = json.loads(ours.stdout)
        if set(got["values"]) != their_nodes or {tuple(e) for e in got["edges"]} != their_edges:
            failures += 1
            print(f"FAIL trial {trial}:\n{text}\n  depq: {sorted(got['values'])} {sorted(map(tuple, got['edges']))}\n"
                  f"  gvpr: {sorted(their_nodes)} {sorted(their_edges)}")
print(f"{'FAIL' if failures else 'ok'}: DOT read as gvpr reads it, {failures} differences")
sys.exit(1 if failures else 0)
