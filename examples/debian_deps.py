#!/usr/bin/env python3
"""Writes the package relations of this Debian system as an edge list.

For every package apt knows (`apt-cache dumpavail`), or with --installed for
the installed ones (`dpkg-query`): a line "pkg" naming it, and a line "dep pkg"
for the first alternative of each group of its Depends and Pre-Depends, so
that an edge leads from what must come first. Version constraints and
architecture qualifiers are dropped; a package names itself at most once.
Prints nothing and exits 3 where apt has no package lists.

Usage: examples/debian_deps.py [--installed] > debian.txt
"""

import re
import subprocess
import sys


def stanzas(installed):
    if installed:
        out = subprocess.run(
            ["dpkg-query", "-W", "-f",
             "Package: ${Package}\nPre-Depends: ${Pre-Depends}\nDepends: ${Depends}\n\n"],
            capture_output=True, text=True, errors="replace").stdout
    else:
        out = subprocess.run(["apt-cache", "dumpavail"], capture_output=True, text=True,
                             errors="replace").stdout
    for block in out.split("\n\n"):
        fields = {}
        for line in block.splitlines():
            key, sep, value = line.partition(":")
            if sep and not line.startswith(" "):
                fields[key] = value.strip()
        if "Package" in fields:
            yield fields


def first_alternatives(relation):
    for group in relation.split(","):
        name = re.split(r"[\s(:]", group.split("|")[0].strip(), maxsplit=1)[0]
        if name:
            yield name


def main():
    installed = "--installed" in sys.argv[1:]
    packages, edges = set(), set()
    for fields in stanzas(installed):
        pkg = fields["Package"]
        packages.add(pkg)
        for key in ("Pre-Depends", "Depends"):
            for dep in first_alternatives(fields.get(key, "")):
                if dep != pkg:
                    edges.add((dep, pkg))
    if not packages:
        print("no package lists: run apt-get update", file=sys.stderr)
        sys.exit(3)
    out = sys.stdout
    for pkg in sorted(packages):
        out.write(pkg + "\n")
    for dep, pkg in sorted(edges):
        out.write(f"{dep} {pkg}\n")


if __name__ == "__main__":
    main()
