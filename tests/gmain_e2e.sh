#!/usr/bin/env bash
# End-to-end checks of the gmain program as a process.
# Usage: gmain_e2e.sh PATH_TO_GMAIN
set -u

gmain=${1:?usage: gmain_e2e.sh PATH_TO_GMAIN}
. "$(dirname "$0")/e2e_lib.sh"
gmain=$(cd "$OLDPWD" && absolute "$gmain")
printf '3\n' >"$tmp/expected"

# Checks the outcome of the last run: stdout exactly "3\n", status 0, stderr empty.
verify() {
  local name=$1 status=$2
  if [ "$status" -ne 0 ]; then
    fail "$name" "exit status $status"
  elif ! cmp -s "$tmp/out" "$tmp/expected"; then
    fail "$name" "stdout was '$(od -c "$tmp/out" | head -3)'"
  elif [ -s "$tmp/err" ]; then
    fail "$name" "stderr was '$(head -c 400 "$tmp/err")'"
  else
    pass "$name"
  fi
}

# Each case runs gmain with a different standard input or arguments, bounded by a timeout.
run_case() {
  local name=$1 input=$2
  shift 2
  case "$input" in
    closed) timeout 20 "$gmain" "$@" <&- >"$tmp/out" 2>"$tmp/err" ;;
    empty) timeout 20 "$gmain" "$@" </dev/null >"$tmp/out" 2>"$tmp/err" ;;
    *) printf "$input" | timeout 20 "$gmain" "$@" >"$tmp/out" 2>"$tmp/err" ;;
  esac
  verify "$name" $?
}

run_case "empty input" empty
run_case "closed input" closed
run_case "one character" 'x'
run_case "white space before a character" ' \n\t \r\n  y and more'
run_case "white space only" '  \n\n\t '
run_case "arguments are ignored" empty --help -x 'an argument'

# The program must wait for its character: with input open but empty it stays
# running after printing the score, and ends once one character arrives while
# the input is still open.
waits_for_input() {
  local name="waits for one character"
  mkfifo "$tmp/fifo"
  "$gmain" <"$tmp/fifo" >"$tmp/out" 2>"$tmp/err" &
  local pid=$!
  exec 3>"$tmp/fifo"

  local i
  for i in $(seq 100); do
    [ -s "$tmp/out" ] && break
    sleep 0.1
  done
  sleep 0.5
  if ! kill -0 "$pid" 2>/dev/null; then
    exec 3>&-
    wait "$pid"
    fail "$name" "ended before any input arrived"
    return
  fi
  if ! cmp -s "$tmp/out" "$tmp/expected"; then
    kill "$pid"
    exec 3>&-
    wait "$pid"
    fail "$name" "score not printed and flushed before the read"
    return
  fi

  printf '  z' >&3
  for i in $(seq 100); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$pid" 2>/dev/null; then
    kill "$pid"
    exec 3>&-
    wait "$pid"
    fail "$name" "still running 10 s after a character arrived"
    return
  fi
  wait "$pid"
  local status=$?
  exec 3>&-
  verify "$name" "$status"
}
waits_for_input

finish
