#!/usr/bin/env bash
# End-to-end checks of the build_order example as a process: output, standard
# error and exit status for small inputs of each kind.
# Usage: build_order_e2e.sh PATH_TO_BUILD_ORDER
set -u

tool=${1:?usage: build_order_e2e.sh PATH_TO_BUILD_ORDER}
. "$(dirname "$0")/e2e_lib.sh"
tool=$(cd "$OLDPWD" && absolute "$tool")

printf 'compile link\nconfigure compile\n# tests come last\nlink test\ncompile test\ndocs\n' >plain.txt
printf 'b c\r\na b\r\n\r\n# comment\r\n' >crlf.txt
: >empty.txt
printf 'a b\nb c\nc a\nc d\n' >cycle.txt
printf 'x x\n' >self_loop.txt
printf 'a b\n"unterminated\n' >malformed.txt
printf 'a b c\n' >three_fields.txt
printf '"two words" z\n' >quoted.txt

nl=$'\n'
check plain 0 "configure${nl}compile${nl}docs${nl}link${nl}test" "" -- "$tool" plain.txt
check crlf 0 "a${nl}b${nl}c" "" -- "$tool" crlf.txt
check empty_file 0 "" "" -- "$tool" empty.txt
check quoted_values 0 "two words${nl}z" "" -- "$tool" quoted.txt
check stdin 0 "a${nl}b${nl}c" "" -- sh -c "\"$tool\" <crlf.txt"
check stdin_dash 0 "a${nl}b${nl}c" "" -- sh -c "\"$tool\" - <crlf.txt"
check cycle 1 "" "cycle: a -> b -> c -> a" -- "$tool" cycle.txt
check self_loop 1 "" "cycle: x -> x" -- "$tool" self_loop.txt
check malformed 2 "" "build_order: malformed.txt: line 2: unterminated quoted value" -- "$tool" malformed.txt
check three_fields 2 "" "build_order: three_fields.txt: line 1: expected one or two values, found more" \
  -- "$tool" three_fields.txt
check missing_file 2 "" "build_order: missing.txt: No such file or directory" -- "$tool" missing.txt
mkdir adir
check directory 2 "" "build_order: adir: Is a directory" -- "$tool" adir
check closed_stdin 2 "" "build_order: -: Bad file descriptor" -- sh -c "\"$tool\" <&-"
printf 'a b\n"\\\x1b[31m"\n' >control.txt
check control_bytes_escaped 2 "" \
  'build_order: control.txt: line 2: unknown escape \\x1b in a quoted value' -- "$tool" control.txt
printf '\xef\xbb\xbf# starts with a byte-order mark\nb c\n' >bom.txt
check byte_order_mark 0 "b${nl}c" "" -- "$tool" bom.txt

# Write errors: a full disk, a closed standard output, a closed pipe with
# SIGPIPE ignored. Each is a message with the system's reason and status 2.
check full_disk 2 "" "build_order: write error: No space left on device" \
  -- sh -c "\"$tool\" plain.txt >/dev/full"
check closed_stdout 2 "" "build_order: write error: Bad file descriptor" \
  -- sh -c "\"$tool\" plain.txt >&-"
check dot_full_disk 2 "" "build_order: write error: No space left on device" \
  -- sh -c "\"$tool\" --dot plain.txt >/dev/full"
# 200,000 values, more than a pipe holds, into a reader that has gone.
awk 'BEGIN { for (i = 0; i < 200000; i++) print "v" i }' >many.txt
check closed_pipe 2 "" "build_order: write error: Broken pipe" \
  -- bash -c "trap '' PIPE; \"$tool\" many.txt 2>err2.txt | true; s=\${PIPESTATUS[0]}; cat err2.txt >&2; exit \$s"
check two_files 2 "" "usage: build_order [--dot] [FILE]" -- "$tool" plain.txt crlf.txt
check unknown_option 2 "" "usage: build_order [--dot] [FILE]" -- "$tool" --fast plain.txt
check dot 0 "digraph {${nl}  \"a\" [style=dashed];${nl}  \"b\" [style=dashed];${nl}  \"c\" [style=dashed];${nl}  \"a\" -> \"b\";${nl}  \"b\" -> \"c\";${nl}}" \
  "" -- "$tool" --dot crlf.txt
cycle_dot=("digraph {" '  "a" [style=dashed];' '  "b" [style=dashed];' '  "c" [style=dashed];'
  '  "d" [style=dashed];' '  "a" -> "b";' '  "b" -> "c";' '  "c" -> "a";' '  "c" -> "d";' "}")
check dot_of_a_cycle 0 "$(printf '%s\n' "${cycle_dot[@]}")" "" -- "$tool" cycle.txt --dot

finish
