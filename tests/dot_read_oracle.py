#!/usr/bin/env python3
"""depq reads DOT as Graphviz does: on random DOT text that uses every
construct of the language (comments of each kind, '#' lines, keywords in any
case, quoted IDs with \\" and line continuations, '+' joining them, HTML
strings with nested brackets, numerals, ports and compass points, attribute
statements and lists, ID = ID, subgraphs named, anonymous and nested, edge
chains whose operands are subgraphs, optional separators), the node names and
edges `depq --json dot` reads must be those Graphviz's gvpr lists. So must
they for what real programs write: every directed graph among the examples of
Debian's graphviz-doc, and `cmake --graphviz` and `ninja -t graph` run on this
project (each where it is installed). Exits 77 (skipped) where gvpr is
missing.

Usage: dot_read_oracle.py DEPQ [SOURCE_DIR]
"""
import glob
import gzip
import json
import os
import random
import shutil
import subprocess
import sys
import tempfile

depq = sys.argv[1]
source = sys.argv[2] if len(sys.argv) > 2 else None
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


def differs(path, what):
    """A message if depq and gvpr read the file at path differently, else None."""
    theirs = subprocess.run(
        [gvpr, 'BEGIN{} N{printf("N %s\\n", name)} E{printf("E %s\\t%s\\n", tail.name, head.name)}',
         path], capture_output=True, text=True)
    ours = subprocess.run([depq, "--json", "dot", path], capture_output=True, text=True)
    if theirs.returncode != 0 or ours.returncode != 0 or theirs.stderr:
        return (f"{what}: gvpr exit {theirs.returncode} {theirs.stderr.strip()}; "
                f"depq exit {ours.returncode} {ours.stderr.strip()}")
    their_nodes = {l[2:] for l in theirs.stdout.splitlines() if l.startswith("N ")}
    their_edges = {tuple(l[2:].split("\t")) for l in theirs.stdout.splitlines() if l.startswith("E ")}
    got = json.loads(ours.stdout)
    if set(got["values"]) != their_nodes or {tuple(e) for e in got["edges"]} != their_edges:
        return (f"{what}:\n  depq: {sorted(got['values'])} {sorted(map(tuple, got['edges']))}\n"
                f"  gvpr: {sorted(their_nodes)} {sorted(their_edges)}")
    return None


failures = 0
checked = []
with tempfile.TemporaryDirectory() as scratch:
    for trial in range(60):
        names = set()
        text = (rng.choice(["", "strict "]) + rng.choice(["digraph", "DiGraph"]) +
                rng.choice([" G ", " \"g\" ", " "]) + "{" + space() +
                statements(0, rng.randint(0, 8), names) + space() + "}\n")
        path = f"{scratch}/g.dot"
        with open(path, "w") as f:
            f.write(text)
        message = differs(path, f"random trial {trial}")
        if message:
            failures += 1
            print(f"FAIL {message}\n{text}")
    checked.append("60 random texts")

    # Graphviz's own examples: the directed ones (a file of several graphs,
    # which depq refuses, is left out).
    examples = sorted(glob.glob("/usr/share/doc/graphviz/examples/graphs/directed/*.gv*"))
    for example in examples:
        path = os.path.join(scratch, "example.gv")
        opener = gzip.open if example.endswith(".gz") else open
        with opener(example, "rb") as f, open(path, "wb") as out:
            out.write(f.read())
        message = differs(path, example)
        if message:
            failures += 1
            print(f"FAIL {message}")
    if examples:
        checked.append(f"{len(examples)} graphviz-doc examples")

    # What cmake --graphviz and ninja -t graph write for this project.
    if source and shutil.which("cmake") and shutil.which("ninja"):
        build = os.path.join(scratch, "build")
        cmake_dot = os.path.join(scratch, "targets.dot")
        subprocess.run(["cmake", "-S", source, "-B", build, "-G", "Ninja", f"--graphviz={cmake_dot}",
                        "-DGRAPH_CONTAINER_BUILD_TESTS=OFF"], check=True, capture_output=True)
        ninja_dot = os.path.join(scratch, "ninja.dot")
        with open(ninja_dot, "wb") as out:
            subprocess.run(["ninja", "-C", build, "-t", "graph"], check=True, stdout=out)
        for path in (cmake_dot, ninja_dot):
            message = differs(path, os.path.basename(path))
            if message:
                failures += 1
                print(f"FAIL {message}")
        checked.append("cmake --graphviz and ninja -t graph on this project")
print(f"{'FAIL' if failures else 'ok'}: DOT read as gvpr reads it ({', '.join(checked)}), "
      f"{failures} differences")
sys.exit(1 if failures else 0)
