#!/usr/bin/env python3
"""Writes the package relations of this Debian system as an edge list.

For every package apt knows (`apt-cache dumpavail`), or with --installed for
the installed ones (`dpkg-query`), or with --status PATH for those of a dpkg
status file (another system's /var/lib/dpkg/status, or a Packages file): a
line "pkg" naming it, and a line "dep pkg"
for the first alternative of each group of its Depends and Pre-Depends, so
that an edge leads from what must come first. Version constraints and
architecture qualifiers are dropped; a package names itself at most once.
Prints nothing and exits 3 where apt has no package lists.

Usage: examples/debian_deps.py [--installed | --status PATH] > debian.txt
"""

import argparse
import re
import subprocess
import sys


def stanzas(installed, status):
    if status is not None:
        try:
            with open(status, encoding="utf-8", errors="replace") as f:
                out = f.read()
        except OSError as e:
            sys.exit(f"debian_deps.py: {status}: {e.strerror}")
    elif installed:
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
    parser = argparse.ArgumentParser(description="Writes Debian package relations as an edge list.")
    which = parser.add_mutually_exclusive_group()
    which.add_argument("--installed", action="store_true", help="the installed packages only")
    which.add_argument("--status", metavar="PATH",
                       help="the packages of a dpkg status file (or a Packages file)")
    args = parser.parse_args()
    packages, edges = set(), set()
    for fields in stanzas(args.installed, args.status):
        pkg = fields["Package"]
        packages.add(pkg)
        for key in ("Pre-Depends", "Depends"):
            for dep in first_alternatives(fields.get(key, "")):
                if dep != pkg:
                    edges.add((dep, pkg))
    if not packages:
        print("no packages: run apt-get update, or give a status file that holds some",
              file=sys.stderr)
        sys.exit(3)
    out = sys.stdout
    for pkg in sorted(packages):
        out.write(pkg + "\n")
    for dep, pkg in sorted(edges):
        out.write(f"{dep} {pkg}\n")


if __name__ == "__main__":
    try:
        main()
        sys.stdout.flush()
    except OSError as e:  # a closed pipe, a full disk
        sys.stderr.write(f"debian_deps.py: write error: {e.strerror}\n")
        sys.stdout = None  # nothing more to flush at exit
        sys.exit(1)
