# Shared by the end-to-end scripts: a scratch directory to run in, the tally
# of passed and failed cases, and check(), which runs one command and compares
# its exit status, standard output and standard error with what is expected.
# Source it after setting nothing; it makes $tmp and cds into it.
#
#   check NAME EXPECTED_STATUS EXPECTED_STDOUT EXPECTED_STDERR -- COMMAND...
#   pass NAME / fail NAME REASON    record a case checked some other way
#   lines A B ...                   "A\nB\n..." (for expected output)
#   finish                          prints the tally; exits 1 if a case failed

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
cd "$tmp" || exit 1

passed=0
failed=0

pass() {
  echo "ok   $1"
  passed=$((passed + 1))
}

fail() {
  echo "FAIL $1: $2"
  failed=$((failed + 1))
}

# Runs COMMAND with standard input from /dev/null unless it redirects itself.
check() {
  local name=$1 status=$2 out=$3 err=$4
  shift 5
  "$@" >out.txt 2>err.txt </dev/null
  local got=$?
  if [ "$got" -ne "$status" ]; then
    fail "$name" "exit status $got, expected $status ($(cat err.txt))"
  elif [ "$(cat out.txt)" != "$out" ]; then
    fail "$name" "stdout was '$(cat out.txt)', expected '$out'"
  elif [ "$(cat err.txt)" != "$err" ]; then
    fail "$name" "stderr was '$(cat err.txt)', expected '$err'"
  else
    pass "$name"
  fi
}

lines() { printf '%s\n' "$@"; }

# An absolute path to a program given on the command line, since the cases
# run in $tmp.
absolute() { echo "$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"; }

finish() {
  echo "$passed passed, $failed failed"
  [ "$failed" -eq 0 ]
}
