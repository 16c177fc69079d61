#!/usr/bin/env python3
"""Runs Graphviz on the DOT test graphs: each must render with `dot -Tsvg`
without a message on stderr, and the names and edges that `dot -Tjson` reads
back must be the graph's own.

Usage: dot_check.py DOT_CASES_PROGRAM
"""

import json
import os
import subprocess
import sys
import tempfile


def run_dot(fmt, path):
    result = subprocess.run(["dot", "-T" + fmt, path], capture_output=True)
    if result.returncode != 0 or result.stderr:
        sys.exit(f"dot -T{fmt} {os.path.basename(path)} failed ({result.returncode}): "
                 f"{result.stderr.decode(errors='replace')}")
    return result.stdout


def main():
    failures = 0
    with tempfile.TemporaryDirectory() as work:
        subprocess.run([sys.argv[1], work], check=True)
        cases = sorted(f[:-4] for f in os.listdir(work) if f.endswith(".dot"))
        for case in cases:
            dot = os.path.join(work, case + ".dot")
            # Values that are not UTF-8 keep their bytes, as surrogate escapes.
            with open(os.path.join(work, case + ".json"), encoding="utf-8",
                      errors="surrogateescape") as f:
                want = json.load(f)
            run_dot("svg", dot)
            got = json.loads(run_dot("json", dot).decode("utf-8", errors="surrogateescape"))
            objects = got.get("objects", [])
            names = sorted(o["name"] for o in objects)
            edges = sorted([objects[e["tail"]]["name"], objects[e["head"]]["name"]]
                           for e in got.get("edges", []))
            if names != sorted(want["nodes"]) or edges != sorted(want["edges"]):
                failures += 1
                print(f"{case}: Graphviz read back\n  {names}\n  {edges}\n"
                      f"expected\n  {sorted(want['nodes'])}\n  {sorted(want['edges'])}")
            else:
                print(f"{case}: {len(names)} nodes, {len(edges)} edges read back as expected")
    if not cases:
        sys.exit("no cases")
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
