#!/usr/bin/env python3
"""examples/debian_deps.py --status on a small status file: first alternatives,
version constraints and architecture qualifiers dropped, Pre-Depends too, a
package's dependency on itself left out; a missing file and a full disk are
errors with the system's reason.

Usage: debian_deps_test.py EXAMPLES_DEBIAN_DEPS_PY
"""
import os
import subprocess
import sys
import tempfile

STATUS = """Package: git
Version: 1:2.39
Depends: libc6 (>= 2.34), libcurl3-gnutls | libcurl4, perl:any, git-man (>> 1:2.39), git-man
Pre-Depends: dpkg (>= 1.15)

Package: libc6
Depends: libgcc-s1, libc6

Package: git-man
Description: a continuation line
 Depends: not-a-field
"""

EXPECTED = """git
git-man
libc6
dpkg git
git-man git
libc6 git
libcurl3-gnutls git
libgcc-s1 libc6
perl git
"""

script = sys.argv[1]
with tempfile.TemporaryDirectory() as scratch:
    status = os.path.join(scratch, "status")
    with open(status, "w") as f:
        f.write(STATUS)
    got = subprocess.run([sys.executable, script, "--status", status], capture_output=True, text=True)
    missing = subprocess.run([sys.executable, script, "--status", os.path.join(scratch, "none")],
                             capture_output=True, text=True)
    with open("/dev/full", "w") as full:
        full_disk = subprocess.run([sys.executable, script, "--status", status], stdout=full,
                                   stderr=subprocess.PIPE, text=True)
failures = []
if got.returncode != 0 or got.stdout != EXPECTED:
    failures.append(f"--status: exit {got.returncode}, printed:\n{got.stdout}{got.stderr}")
if missing.returncode == 0 or "No such file or directory" not in missing.stderr:
    failures.append(f"a missing status file: exit {missing.returncode}, {missing.stderr!r}")
if full_disk.returncode == 0 or full_disk.stderr != "debian_deps.py: write error: No space left on device\n":
    failures.append(f"a full disk: exit {full_disk.returncode}, {full_disk.stderr!r}")
print("\n".join(failures) if failures else "ok: debian_deps.py --status")
sys.exit(1 if failures else 0)
