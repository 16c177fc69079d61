#!/usr/bin/env bash
# The manual cannot drift from the tool: the reference part of docs/tool.md
# must be what `depq --generate markdown` prints, and the man page must be
# one that man(1) formats without a warning.
# Usage: depq_manual.sh PATH_TO_DEPQ DOCS_TOOL_MD
set -u
depq=${1:?usage: depq_manual.sh PATH_TO_DEPQ DOCS_TOOL_MD}
page=${2:?usage: depq_manual.sh PATH_TO_DEPQ DOCS_TOOL_MD}
status=0
if ! diff -u <(sed -n '/^<!-- Made by `depq --generate markdown`/,/^<!-- End of the part made by/p' "$page" |
  sed '1,/-->$/d' | sed '$d' | sed '1{/^$/d}' | sed '${/^$/d}') <("$depq" --generate markdown); then
  echo "FAIL: $page differs from 'depq --generate markdown' (above); paste its output there"
  status=1
fi
if command -v groff >/dev/null; then
  warnings=$("$depq" --generate man | groff -man -ww -z 2>&1)
  if [ -n "$warnings" ]; then
    echo "FAIL: groff warns on the man page: $warnings"
    status=1
  fi
else
  echo "skip the man page check: no groff here"
fi
[ $status -eq 0 ] && echo "ok: docs and man page agree with the command table"
exit $status
