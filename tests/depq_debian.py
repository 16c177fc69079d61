#!/usr/bin/env python3
"""depq on this machine's Debian package relations (examples/debian_deps.py):
the answers must be consistent with the file and with each other. Exits 77
(skipped) where apt has no package lists.

Usage: depq_debian.py DEPQ DEBIAN_DEPS_PY
"""

import os
import subprocess
import sys
import tempfile


def depq(*args):
    result = subprocess.run([sys.argv[1], *args], capture_output=True, text=True)
    if result.returncode != 0 or result.stderr:
        sys.exit(f"depq {' '.join(args)}: exit {result.returncode}: {result.stderr}")
    return result.stdout.splitlines()


def main():
    with tempfile.TemporaryDirectory() as work:
        path = os.path.join(work, "debian.txt")
        with open(path, "w") as f:
            made = subprocess.run([sys.executable, sys.argv[2]], stdout=f, stderr=subprocess.PIPE,
                                  text=True)
        if made.returncode == 3:
            print("skipped: apt has no package lists here (" + made.stderr.strip() + ")")
            sys.exit(77)
        if made.returncode != 0:
            sys.exit("debian_deps.py failed: " + made.stderr)
        with open(path) as f:
            rows = [line.split() for line in f]
        edges = [r for r in rows if len(r) == 2]
        values = {v for r in rows for v in r}

        stats = dict(line.split(": ") for line in depq("stats", path))
        assert int(stats["values"]) == len(values), stats
        assert int(stats["edges"]) == len(set(map(tuple, edges))), stats

        # --condense puts every value in exactly one line, and every edge
        # leads to the same line or a later one.
        lines = depq("order", "--condense", path)
        where = {}
        for number, line in enumerate(lines):
            for v in line.split(" "):
                assert v not in where, v
                where[v] = number
        assert set(where) == values
        assert all(where[a] <= where[b] for a, b in edges)
        assert len(lines) == int(stats["strongly connected components"])

        # The cycles are the lines of more than one value (or with a self-loop).
        cycles = depq("cycles", path)
        assert sorted(c for c in lines if " " in c) == sorted(c for c in cycles if " " in c)
        assert (stats["acyclic"] == "yes") == (not cycles)

        # descendants and ancestors mirror each other.
        some = sorted(values)[len(values) // 2]
        for w in depq("descendants", some, path)[:20]:
            assert some in depq("ancestors", w, path), (some, w)
        print(f"{len(values)} values, {len(edges)} edges, {len(cycles)} cycles: consistent")


if __name__ == "__main__":
    main()
