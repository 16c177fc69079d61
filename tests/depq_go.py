#!/usr/bin/env python3
"""depq against Go's digraph (Debian's golang-golang-x-tools) on random graphs:
each of Go's commands and its counterpart give the same answer, up to the
documented differences: Go's forward and reverse include the start nodes; its
somepath is some path, depq's path one with the fewest edges; Go prints
degree as "in out node"; its scc prints nothing for a value on no cycle, where
depq prints the value; its allpaths leaves out some edges of cycles on the way
(on a b, b c, c d, d b, "allpaths a c" omits c d and keeps d b), so depq's why
holds all of its edges and may hold more. Go prints an empty line for an empty
answer. The same graph written as adjacency lines (a node, then the nodes it
points to; words plain, or Go-quoted with escapes) is read alike by both.
Exits 77 (skipped) where Go's digraph is missing.

Usage: depq_go.py DEPQ [GO_DIGRAPH]
"""
import os
import random
import shutil
import subprocess
import sys
import tempfile

depq = sys.argv[1]
go = sys.argv[2] if len(sys.argv) > 2 else shutil.which("digraph")
if not go or subprocess.run([go, "nodes"], input="a b\n", capture_output=True, text=True).stdout != "a\nb\n":
    print("skip: Go's digraph is not installed")
    sys.exit(77)


def run(argv, stdin=None):
    r = subprocess.run(argv, input=stdin, capture_output=True, text=True)
    return r.returncode, [l for l in r.stdout.split("\n") if l]


def edges(lines):
    return {tuple(l.split()) for l in lines if len(l.split()) == 2}


def dot_edges(lines):
    return edges(l.replace('"', "").replace(" -> ", " ").strip(" ;") for l in lines if "->" in l)


failures = 0


def same(what, ours, theirs):
    global failures
    if ours != theirs:
        failures += 1
        print(f"FAIL {what}:\n  depq: {sorted(ours) if isinstance(ours, set) else ours}\n"
              f"  Go:   {sorted(theirs) if isinstance(theirs, set) else theirs}")


# "to dot" came after the version Debian 12 ships.
has_to_dot = "no such command" not in subprocess.run([go, "to", "dot"], input="a b\n",
                                                      capture_output=True, text=True).stderr
rng = random.Random(20261216)
with tempfile.TemporaryDirectory() as scratch:
    for trial in range(12):
        n = rng.randint(3, 30)
        names = [f"v{i}" for i in range(n)]
        graph = {(rng.choice(names), rng.choice(names)) for _ in range(rng.randint(0, 3 * n))}
        alone = set(names) - {v for e in graph for v in e}
        text = "".join(f"{a} {b}\n" for a, b in sorted(graph)) + "".join(f"{v}\n" for v in sorted(alone))
        path = os.path.join(scratch, "g.txt")
        with open(path, "w") as f:
            f.write(text)
        values = sorted({v for e in graph for v in e} | alone)
        a, b, c = (rng.choice(values) for _ in range(3))
        tag = f"graph {trial} ({len(values)} values, {len(graph)} edges)"

        def ours(*args):
            return run([depq, *args, path])

        def theirs(*args):
            return run([go, *args], text)

        same(f"{tag}: nodes", ours("nodes")[1], sorted(theirs("nodes")[1]))
        same(f"{tag}: degree", {tuple(l.split()) for l in ours("degree")[1]},
             {(l.split()[2], l.split()[0], l.split()[1]) for l in theirs("degree")[1]})
        same(f"{tag}: transpose", edges(ours("transpose")[1]), edges(theirs("transpose")[1]))
        for mine, go_name in (("successors", "succs"), ("predecessors", "preds")):
            same(f"{tag}: {mine} {a} {b}", set(ours(mine, a, b)[1]), set(theirs(go_name, a, b)[1]))
        for mine, go_name in (("descendants", "forward"), ("ancestors", "reverse")):
            same(f"{tag}: {mine} {a} {b}", set(ours(mine, a, b)[1]), set(theirs(go_name, a, b)[1]) - {a, b})
        same(f"{tag}: cycles / sccs", {frozenset(l.split()) for l in ours("cycles")[1]},
             {frozenset(l.split()) for l in theirs("sccs")[1]})
        same(f"{tag}: scc {c}", set(ours("scc", c)[1]), set(theirs("scc", c)[1]) or {c})
        same(f"{tag}: focus {c}", edges(ours("focus", c)[1]), edges(theirs("focus", c)[1]))
        if a != b:
            status, mine = ours("why", a, b)
            go_edges = edges(theirs("allpaths", a, b)[1])
            same(f"{tag}: why / allpaths {a} {b}", status == 0, bool(go_edges))
            same(f"{tag}: why {a} {b} holds allpaths", go_edges <= edges(mine), True)
            status, mine = ours("path", a, b)
            go_status, go_path = theirs("somepath", a, b)
            found = list(zip(mine, mine[1:]))
            same(f"{tag}: path / somepath {a} {b} found", status == 0, go_status == 0)
            if status == 0 and go_status == 0:
                same(f"{tag}: path {a} {b} is a path, no longer than Go's",
                     all(e in graph for e in found) and len(found) <= len(go_path), True)
        # The graph as adjacency lines, each word in one of Go's forms.
        def word(v):
            return rng.choice([v, f'"{v}"', '"' + "".join(f"\\x{ord(ch):02x}" for ch in v) + '"'])
        successors = {}
        for x, y in sorted(graph):
            successors.setdefault(x, []).append(y)
        adjacency = "".join(" ".join(word(v) for v in [x] + ys) + "\n" for x, ys in successors.items())
        adjacency += "".join(f"{word(v)}\n" for v in sorted(alone))
        adjacency_path = os.path.join(scratch, "g.adj")
        with open(adjacency_path, "w") as f:
            f.write(adjacency)
        same(f"{tag}: adjacency nodes", run([depq, "--from", "adjacency", "nodes", adjacency_path])[1],
             sorted(run([go, "nodes"], adjacency)[1]))
        same(f"{tag}: adjacency transpose",
             edges(run([depq, "--from", "adjacency", "transpose", adjacency_path])[1]),
             edges(run([go, "transpose"], adjacency)[1]))
        if has_to_dot:
            same(f"{tag}: to dot edges", dot_edges(ours("dot")[1]), dot_edges(theirs("to", "dot")[1]))
print(f"{'FAIL' if failures else 'ok'}: depq and Go's digraph, {failures} differences")
sys.exit(1 if failures else 0)
