#!/usr/bin/env bash
# End-to-end checks of the depq tool as a process: every command on small
# files of each kind, the tsort format, usage errors, unreadable input and
# unwritable output; standard output, standard error and exit status.
# Usage: depq_e2e.sh PATH_TO_DEPQ
set -u

tool=${1:?usage: depq_e2e.sh PATH_TO_DEPQ}
. "$(dirname "$0")/e2e_lib.sh"
tool=$(cd "$OLDPWD" && absolute "$tool")

# libc before zlib and ssl, both before curl, curl before git; docs alone.
printf '# packages\nlibc zlib\nzlib curl\nlibc curl\nlibc ssl\nssl curl\ncurl git\ndocs\n' >deps.txt
printf 'b c\r\na b\r\n\r\n# comment\r\n' >crlf.txt
: >empty.txt
printf 'a b\nb c\nc a\nc d\nx x\n' >cycle.txt
printf '"two words" z\n"tab\\there" z\n' >quoted.txt
printf 'a b\n"unterminated\n' >malformed.txt
printf 'x y\ny z\nz z\n# is a token\n' >tsort.txt
printf 'a b c\n' >odd.txt

d=$tool

check order 0 "$(lines docs libc ssl zlib curl git)" "" -- "$d" order deps.txt
check order_crlf_stdin 0 "$(lines a b c)" "" -- sh -c "\"$d\" order <crlf.txt"
check order_dash 0 "$(lines a b c)" "" -- sh -c "\"$d\" order - <crlf.txt"
check order_empty 0 "" "" -- "$d" order empty.txt
check order_quoted 0 "$(lines '"tab\there"' '"two words"' z)" "" -- "$d" order quoted.txt
cyc="$(lines 'cycle: a -> b -> c -> a' 'depq: the graph has a cycle; --condense answers all the same')"
check order_cycle 1 "" "$cyc" -- "$d" order cycle.txt
check order_condense 0 "$(lines 'a b c' d x)" "" -- "$d" order --condense cycle.txt
check layers 0 "$(lines 'docs libc' 'ssl zlib' curl git)" "" -- "$d" layers deps.txt
check layers_cycle 1 "" "$cyc" -- "$d" layers cycle.txt
check layers_condense 0 "$(lines '{a b c} x' d)" "" -- "$d" layers cycle.txt --condense
check layers_condense_json 0 '[[["a","b","c"],["x"]],[["d"]]]' "" -- "$d" layers --condense --json cycle.txt
check cycles 0 "$(lines 'a b c' x)" "" -- "$d" cycles cycle.txt
check cycles_acyclic 0 "" "" -- "$d" cycles deps.txt
check cycles_simple 0 "$(lines 'a b c' x)" "" -- "$d" cycles --simple 5 cycle.txt
check cycles_simple_one 0 "a b c" "" -- "$d" cycles --simple 1 cycle.txt
check reduce 0 "$(lines docs 'curl git' 'libc ssl' 'libc zlib' 'ssl curl' 'zlib curl')" "" \
  -- "$d" reduce deps.txt
check reduce_cycle 1 "" "$cyc" -- "$d" reduce cycle.txt
# Only the values with no kept edge stand alone, whether or not they had a
# line of their own; --tsort shapes the output for tsort.
printf 'a\nb\nlone\na b\nb c\na c\n' >nodes.txt
check reduce_lone_values 0 "$(lines lone 'a b' 'b c')" "" -- "$d" reduce nodes.txt
printf 'a a b b lone lone\na b b c\na c\n' >nodes_tsort.txt
check reduce_tsort 0 "$(lines 'lone lone' 'a b' 'b c')" "" -- "$d" reduce --tsort nodes_tsort.txt
check reduce_into_tsort 0 "$(lines a b c lone)" "" -- sh -c "\"$d\" reduce --tsort nodes_tsort.txt | tsort | sort"
# The reduction of the condensation: each component one cycle, ascending.
check reduce_condense 0 "$(lines 'a b' 'a d' 'b c' 'c a' 'x x')" "" -- "$d" reduce --condense cycle.txt
check reduce_condense_acyclic 0 "$("$d" reduce deps.txt)" "" -- "$d" reduce --condense deps.txt
check descendants 0 "$(lines curl git)" "" -- "$d" descendants zlib deps.txt
# An answer of many values, more text than one write holds, some quoted.
awk 'BEGIN { for (i = 0; i < 30000; i++) printf "root value-%05d\n", i; print "root \"last one\"" }' >wide.txt
check descendants_wide 0 "$(lines '"last one"'; awk 'NR <= 30000 { print $2 }' wide.txt)" "" \
  -- "$d" descendants root wide.txt
check ancestors 0 "$(lines libc ssl zlib)" "" -- "$d" ancestors curl deps.txt
check ancestors_quoted_value 0 "" "" -- "$d" ancestors "two words" quoted.txt
check descendants_unknown 1 "" 'depq: nope is not a value of the graph' -- "$d" descendants nope deps.txt
check path 0 "$(lines libc curl git)" "" -- "$d" path libc git deps.txt
check path_same 0 "docs" "" -- "$d" path docs docs deps.txt
check path_none 1 "" "depq: no path from git to libc" -- "$d" path git libc deps.txt
check path_unknown_same 1 "" 'depq: zzz is not a value of the graph' -- "$d" path zzz zzz deps.txt
check path_unknown_end 1 "" 'depq: zzz is not a value of the graph' -- "$d" path libc zzz deps.txt
check successors 0 "$(lines curl ssl zlib)" "" -- "$d" successors libc deps.txt
check predecessors 0 "$(lines libc ssl zlib)" "" -- "$d" predecessors curl deps.txt
check successors_unknown 1 "" 'depq: zzz is not a value of the graph' -- "$d" successors zzz deps.txt
# Successors and predecessors read an edge list in one pass, without an index:
# the same answers for a value with no edge that way, a value on a line of its
# own, quoted values, self-loops, --reverse, and an error further on.
check successors_of_a_sink 0 "" "" -- "$d" successors git deps.txt
check successors_of_a_lone_value 0 "" "" -- "$d" successors docs deps.txt
check predecessors_quoted 0 "$(lines '"tab\there"' '"two words"')" "" -- "$d" predecessors z quoted.txt
check successors_quoted 0 "z" "" -- "$d" successors "two words" quoted.txt
check successors_self_loop 0 "x" "" -- "$d" successors x cycle.txt
check successors_reverse 0 "$(lines libc ssl zlib)" "" -- "$d" successors curl --reverse deps.txt
check successors_error_after 2 "" "depq: malformed.txt: line 2: unterminated quoted value" \
  -- "$d" successors a malformed.txt
check descendants_depth 0 "$(lines curl ssl zlib)" "" -- "$d" descendants libc --depth 1 deps.txt
check descendants_depth_2 0 "$(lines curl git ssl zlib)" "" -- "$d" descendants --depth 2 libc deps.txt
check descendants_depth_0 0 "" "" -- "$d" descendants libc --depth 0 deps.txt
check ancestors_depth 0 "$(lines curl)" "" -- "$d" ancestors git --depth 1 deps.txt
check count_order 0 "6" "" -- "$d" order --count deps.txt
check count_layers 0 "4" "" -- "$d" --count layers deps.txt
check count_cycle 1 "" "$cyc" -- "$d" order --count cycle.txt
check count_stats 2 "" "depq: unknown option '--count' for stats (depq --help for usage)" \
  -- "$d" stats --count deps.txt
# "package dependency" files: every edge read turned around.
check reverse 0 "$(lines docs git curl ssl zlib libc)" "" -- "$d" --reverse order deps.txt
check reverse_tsort 0 "$(lines is '"#"' token a z y x)" "" -- "$d" --reverse --tsort order tsort.txt
check reverse_dot 0 "$(lines 'digraph {' '  "a" [style=dashed];' '  "b" [style=dashed];' \
  '  "c" [style=dashed];' '  "b" -> "a";' '  "c" -> "b";' '}')" "" -- "$d" dot --reverse crlf.txt
check components 0 "$(lines 'curl git libc ssl zlib' docs)" "" -- "$d" components deps.txt
check dot 0 "$(lines 'digraph {' '  "a" [style=dashed];' '  "b" [style=dashed];' \
  '  "c" [style=dashed];' '  "a" -> "b";' '  "b" -> "c";' '}')" "" -- "$d" dot crlf.txt
check stats 0 "$(lines 'values: 5' 'nodes: 0' 'edges: 5' 'sources: 0' 'sinks: 1' \
  'strongly connected components: 3' 'largest strongly connected component: 3' 'acyclic: no')" "" \
  -- "$d" stats cycle.txt
check stats_acyclic 0 "$(lines 'values: 6' 'nodes: 1' 'edges: 6' 'sources: 2' 'sinks: 2' \
  'strongly connected components: 6' 'largest strongly connected component: 1' 'acyclic: yes')" "" \
  -- "$d" stats deps.txt
# Why, what hangs on a value, many reachability questions, the part around a value.
check why 0 "$(lines 'curl git' 'zlib curl')" "" -- "$d" why zlib git deps.txt
check sources 0 "$(lines docs libc)" "" -- "$d" sources deps.txt
check sinks_json 0 '["docs","git"]' "" -- "$d" sinks --json deps.txt
check sinks_count 0 "2" "" -- "$d" sinks --count deps.txt
check acyclic_yes 0 "" "" -- "$d" acyclic deps.txt
check acyclic_no 1 "" "cycle: a -> b -> c -> a" -- "$d" acyclic cycle.txt
check why_same 0 "docs" "" -- "$d" why docs docs deps.txt
# Why a needs a: the cycles through it, its self-loop too.
check why_same_on_cycle 0 "$(lines 'a b' 'b c' 'c a')" "" -- "$d" why b b cycle.txt
check why_self_loop 0 "x x" "" -- "$d" why x x cycle.txt
check why_none 1 "" "depq: no path from git to zlib" -- "$d" why git zlib deps.txt
check why_unknown 1 "" "depq: zzz is not a value of the graph" -- "$d" why zzz git deps.txt
check why_dot 0 "$(lines 'digraph {' '  "curl";' '  "git";' '  "zlib";' '  "curl" -> "git";' \
  '  "zlib" -> "curl";' '}')" "" -- "$d" why --dot zlib git deps.txt
check why_cycle 0 "$(lines 'a b' 'b c' 'c a' 'c d')" "" -- "$d" why b d cycle.txt
check dominators 0 "$(lines 'curl libc' 'git curl' 'ssl libc' 'zlib libc')" "" -- "$d" dominators libc deps.txt
check dominators_leaf 0 "" "" -- "$d" dominators git deps.txt
check impact 0 "git" "" -- "$d" impact libc curl deps.txt
check impact_root 0 "$(lines curl git ssl zlib)" "" -- "$d" impact libc libc deps.txt
check impact_unreached 0 "" "" -- "$d" impact zlib ssl deps.txt
check impact_unknown 1 "" "depq: zzz is not a value of the graph" -- "$d" impact libc zzz deps.txt
printf 'libc git\ngit libc\n# a comment\n"no such" "no such"\nnope git\ndocs docs\n' >queries.txt
check reach 0 "$(lines true false true false true)" "" -- "$d" reach queries.txt deps.txt
check reach_stdin 0 "$(lines true false true false true)" "" -- sh -c "\"$d\" reach - deps.txt <queries.txt"
check reach_both_stdin 2 "" "depq: reach: QUERIES and FILE cannot both be standard input (depq --help for usage)" \
  -- "$d" reach - -
check reach_count 0 "5" "" -- "$d" reach --count queries.txt deps.txt
check reach_missing 2 "" "depq: none.txt: No such file or directory" -- "$d" reach none.txt deps.txt
printf 'libc git\nlibc\n' >lone.txt
check reach_lone 2 "" 'depq: lone.txt: line 2: a query is two values, "a b"; libc stands alone' \
  -- "$d" reach lone.txt deps.txt
check dot_around 0 "$(lines 'digraph {' '  "curl" [style=dashed];' '  "libc" [style=dashed];' \
  '  "zlib" [style=dashed];' '  "libc" -> "curl";' \
  '  "libc" -> "zlib";' '  "zlib" -> "curl";' '  "zlib" [penwidth=3, color=blue];' '}')" "" -- "$d" dot --around zlib deps.txt
check dot_around_depth_0 0 "$(lines 'digraph {' '  "docs";' '  "docs" [penwidth=3, color=blue];' '}')" "" \
  -- "$d" dot --around docs --depth 0 deps.txt
# Following one direction; a bound on the values drawn, the nearest kept.
check dot_around_descendants 0 "$(lines 'digraph {' '  "curl" [style=dashed];' '  "git" [style=dashed];' \
  '  "curl" -> "git";' '  "curl" [penwidth=3, color=blue];' '}')" "" \
  -- "$d" dot --around curl --direction descendants --depth 5 deps.txt
check dot_around_limit 0 "$(lines 'digraph {' '  "curl" [style=dashed];' '  "ssl" [style=dashed];' \
  '  "ssl" -> "curl";' '  "ssl" [penwidth=3, color=blue];' '}')" \
  "depq: dot: --limit 2: more values lie within --depth 1; the nearest 2 are drawn" \
  -- "$d" dot --around ssl --limit 2 deps.txt
# A value whose DOT identifier is not quoted (a backslash last) still stands out.
printf '"a\\\\" b\n' >backslash.txt
check dot_around_html_id 0 "$(lines 'digraph {' '  <a\> [label="a\\", style=dashed];' '  "b" [style=dashed];' \
  '  <a\> -> "b";' '  <a\> [penwidth=3, color=blue];' '}')" "" -- "$d" dot --around 'a\' backslash.txt
check dot_around_bad_direction 2 "" \
  "depq: --direction takes one or more of descendants,ancestors,both, separated by commas, not 'up' (depq --help for usage)" \
  -- "$d" dot --around ssl --direction up deps.txt
check dot_limit_alone 2 "" "depq: --limit goes with --around for dot (depq --help for usage)" \
  -- "$d" dot --limit 3 deps.txt
check dot_around_unknown 1 "" "depq: zzz is not a value of the graph" -- "$d" dot --around zzz deps.txt
check dot_depth_alone 2 "" "depq: --depth goes with --around for dot (depq --help for usage)" \
  -- "$d" dot --depth 2 deps.txt

# Other formats: DOT known by its first words, --from, --label.
printf '/* cmake */ digraph "G" {\n  "0x1" [label="app"];\n  "0x2" [label="lib"];\n  "0x1" -> "0x2" // uses\n}\n' >deps.dot
check from_dot_known 0 "$(lines 0x2 0x1)" "" -- "$d" --deps order deps.dot
check from_dot_label 0 "$(lines lib app)" "" -- "$d" --deps --label order deps.dot
check from_dot_stdin 0 "0x1 0x2" "" -- sh -c "\"$d\" --from=dot reduce <deps.dot"
check from_dot_error 2 "" "depq: cycle.dot: line 1: column 13: '--' in a digraph: edges are written '->'" \
  -- sh -c "printf 'digraph { a -- b }' >cycle.dot; \"$d\" order cycle.dot"
check from_adjacency 0 "$(lines 'a b' 'a c' '"x y" z')" "" \
  -- sh -c "printf 'a b c\n\"x y\" z\n' | \"$d\" --from adjacency reduce"
check from_edges_forced 2 "" "depq: deps.dot: line 1: expected one or two values, found more" \
  -- "$d" --from edges order deps.dot
# JSON: NetworkX's node-link, and depq's own --json graphs, read back; --to converts.
printf '{"directed": true, "nodes": [{"id": "a"}, {"id": 1}], "links": [{"source": "a", "target": 1}]}' >nl.json
check from_json_known 0 "$(lines a 1)" "" -- "$d" order nl.json
check from_json_own 0 "$("$d" reduce deps.txt)" "" -- sh -c "\"$d\" --json reduce deps.txt | \"$d\" reduce"
check to_json 0 '{"directed": true, "multigraph": false, "graph": {}, "nodes": [{"id": "1"}, {"id": "a"}], "edges": [{"source": "a", "target": "1"}]}' "" \
  -- "$d" --to json dot nl.json
check to_dot_from_edges 0 "$("$d" dot crlf.txt)" "" -- "$d" --to dot reduce crlf.txt
check to_edges_from_dot 0 "a 1" "" -- "$d" --to=edges dot nl.json
check from_json_bad 2 "" "depq: bad.json: line 1: column 11: expected '['" \
  -- sh -c "printf '{\"nodes\": ]' >bad.json; \"$d\" order bad.json"
check from_json_undirected 2 "" 'depq: -: line 1: an undirected graph ("directed" is not true): its edges have no direction' \
  -- sh -c "printf '{\"nodes\": []}' | \"$d\" order"
check from_unknown 2 "" "depq: --from takes one of edges,tsort,dot,graphml,json,adjacency, not 'xml' (depq --help for usage)" \
  -- "$d" --from xml order deps.dot
# GraphML: known by its XML, written by --to graphml and read back.
printf '<?xml version="1.0"?>\n<graphml><graph edgedefault="directed">\n<node id="a"/><edge source="a" target="b&amp;c"/>\n</graph></graphml>\n' >g.graphml
check from_graphml_known 0 "a b&c" "" -- "$d" reduce g.graphml
check from_graphml_forced 0 "a b&c" "" -- sh -c "\"$d\" --from graphml reduce - <g.graphml"
check graphml_round_trip 0 "$("$d" reduce deps.txt)" "" -- sh -c "\"$d\" --to graphml reduce deps.txt | \"$d\" reduce"
check from_graphml_bad 2 "" "depq: bad.graphml: line 2: column 1: </graphml> where </graph> belongs" \
  -- sh -c "printf '<graphml><graph edgedefault=\"directed\">\n</graphml>' >bad.graphml; \"$d\" order bad.graphml"
check to_graphml_refused 2 "" \
  "depq: a value that XML cannot hold (a control character, or a byte that is not UTF-8): write this graph --to edges, dot or json" \
  -- sh -c "printf 'a\001 b\n' | \"$d\" --to graphml dot"

# Go's digraph commands, and several values at once (FILE then given: - for
# standard input).
check nodes 0 "$(lines curl docs git libc ssl zlib)" "" -- "$d" nodes deps.txt
check degree 0 "$(lines 'a 1 1' 'b 1 1' 'c 1 2' 'd 1 0' 'x 1 1')" "" -- "$d" degree cycle.txt
check degree_json 0 '[{"value":"a","in":0,"out":1},{"value":"b","in":1,"out":1},{"value":"c","in":1,"out":0}]' "" -- "$d" degree --json crlf.txt
check transpose 0 "$(lines 'b a' 'c b')" "" -- "$d" transpose crlf.txt
check scc 0 "$(lines a b c)" "" -- "$d" scc b cycle.txt
check scc_alone 0 "d" "" -- "$d" scc d cycle.txt
check focus 0 "$(lines 'curl git' 'libc zlib' 'zlib curl')" "" -- "$d" focus zlib deps.txt
check successors_several 0 "$(lines curl ssl zlib)" "" -- "$d" successors libc zlib deps.txt
check predecessors_several 0 "$(lines libc ssl zlib)" "" -- "$d" predecessors curl ssl deps.txt
check descendants_several 0 "$(lines curl git ssl)" "" -- "$d" descendants libc zlib deps.txt
check ancestors_several_depth 0 "$(lines curl libc)" "" -- "$d" ancestors --depth 1 git ssl deps.txt
check successors_several_stdin 0 "$(lines curl ssl zlib)" "" -- sh -c "\"$d\" successors libc zlib - <deps.txt"
check successors_several_no_file 2 "" "depq: zlib: No such file or directory" -- "$d" successors libc zlib
# A missing FILE never waits on a terminal.
check no_file_on_terminal 2 \
  "depq: descendants: no FILE given, and standard input is a terminal (- reads it all the same) (depq --help for usage)" "" \
  -- sh -c "script -qec '\"$d\" descendants deps.txt' /dev/null >tty.txt; s=\$?; tr -d '\\r' <tty.txt; exit \$s"

# --deps: files of lines "package dependency". Orders put dependencies first;
# edges, paths and cycles follow the file.
printf 'app lib\napp util\nlib util\nutil base\nlib base\n' >gomod.txt
printf 'x y\ny z\nz x\n' >gocycle.txt
check deps_order 0 "$(lines base util lib app)" "" -- "$d" --deps order gomod.txt
check deps_layers 0 "$(lines base util lib app)" "" -- "$d" layers --deps gomod.txt
check deps_why 0 "$(lines 'app lib' 'app util' 'lib base' 'lib util' 'util base')" "" -- "$d" --deps why app base gomod.txt
check deps_why_none 1 "" "depq: no path from base to app" -- "$d" --deps why base app gomod.txt
check deps_path 0 "$(lines app lib base)" "" -- "$d" --deps path app base gomod.txt
check deps_descendants 0 "$(lines base util)" "" -- "$d" --deps descendants lib gomod.txt
check deps_cycle 1 "" "$(lines 'cycle: x -> y -> z -> x' 'depq: the graph has a cycle; --condense answers all the same')" \
  -- "$d" --deps order gocycle.txt
check deps_cut 0 "x y" "depq: cut: 1 edge, the fewest that break every cycle" -- "$d" --deps cut gocycle.txt
printf 'app 1\nlib 300\nutil 1000\nbase 2.5\n' >godays.txt
check deps_critical 0 "$(lines base util lib app 'length: 1303.5')" "" -- "$d" --deps critical --durations godays.txt gomod.txt

# Cycle cuts, plans with durations, and what changed between two graphs.
printf 'a b\nb c\nc a\nc b\nz z\nc d\n' >cut.txt
check cut 0 "$(lines 'b c' 'z z')" "depq: cut: 2 edges, the fewest that break every cycle" -- "$d" cut cut.txt
check cut_acyclic 0 "" "depq: cut: 0 edges, the fewest that break every cycle" -- "$d" cut deps.txt
check cut_json 0 '{"values":["b","c","z"],"edges":[["b","c"],["z","z"]],"smallest":true}' "" \
  -- "$d" cut --json cut.txt
printf 'design build\ndesign docs\nbuild ship\ndocs ship\nparty\n' >plan.txt
printf '# days\ndesign 3\nbuild 10\ndocs 4\nship 1\nparty 2.5\n' >days.txt
check critical 0 "$(lines design build ship 'length: 14')" "" -- "$d" critical --durations days.txt plan.txt
check critical_stdin 0 "$(lines design build ship 'length: 14')" "" \
  -- sh -c "\"$d\" critical plan.txt --durations - <days.txt"
check critical_json 0 '{"path":["design","build","ship"],"length":14}' "" \
  -- "$d" critical --json --durations days.txt plan.txt
# Integers print as integers, other numbers in the shortest form that reads back.
printf 'design 1000\nbuild 300\nship 0.1\ndocs 30\n' >longdays.txt
check critical_integers 0 "$(lines design build ship 'length: 1300.1')" "" -- "$d" critical --durations longdays.txt plan.txt
check schedule_integers 0 "$(lines 'build 1000 1300 1000 1300 0' 'design 0 1000 0 1000 0' 'docs 1000 1030 1270 1300 270' \
  'party 0 0 1300.1 1300.1 1300.1' 'ship 1300 1300.1 1300 1300.1 0')" "" -- "$d" schedule --durations longdays.txt plan.txt
check schedule 0 "$(lines 'build 3 13 3 13 0' 'design 0 3 0 3 0' 'docs 3 7 9 13 6' 'party 0 2.5 11.5 14 11.5' \
  'ship 13 14 13 14 0')" "" -- "$d" schedule --durations days.txt plan.txt
printf 'a 1\n' >cycledays.txt
check critical_cycle 1 "" "$cyc" -- "$d" critical --durations cycledays.txt cycle.txt
check critical_no_durations 2 "" "depq: critical needs --durations FILE2 (depq --help for usage)" \
  -- "$d" critical plan.txt
printf 'design 3\nbuild ten\n' >baddays.txt
check critical_bad_duration 2 "" "depq: baddays.txt: line 2: ten is not a duration (a finite number, 0 or more)" \
  -- "$d" critical --durations baddays.txt plan.txt
printf 'design -1\n' >negdays.txt
check critical_negative 2 "" "depq: negdays.txt: line 1: -1 is not a duration (a finite number, 0 or more)" \
  -- "$d" schedule --durations negdays.txt plan.txt
printf 'design 1e-310\nbuild 1e301\n' >widedays.txt
check critical_subnormal_and_large 0 "$(lines design build 'length: 1e+301')" "" \
  -- "$d" critical --durations widedays.txt plan.txt
printf 'design inf\n' >infdays.txt
check critical_infinite 2 "" "depq: infdays.txt: line 1: inf is not a duration (a finite number, 0 or more)" \
  -- "$d" critical --durations infdays.txt plan.txt
printf 'design 1\nbuild 2\n\ndesign 3\n' >twicedays.txt
check critical_twice 2 "" "depq: twicedays.txt: line 4: design has a duration already, on line 1" \
  -- "$d" critical --durations twicedays.txt plan.txt
printf 'design 1e308\nbuild 1e308\n' >hugedays.txt
check schedule_too_long 2 "" "depq: hugedays.txt: the durations sum beyond the largest number (about 1.8e308)" \
  -- "$d" schedule --durations hugedays.txt plan.txt
printf 'design 1\n\nnope 2\n' >unknowndays.txt
check critical_unknown_value 2 "" "depq: unknowndays.txt: line 3: nope is not a value of the graph" \
  -- "$d" critical --durations unknowndays.txt plan.txt
check critical_closed_stdin 2 "" "depq: -: Bad file descriptor" \
  -- sh -c "\"$d\" critical --durations - plan.txt <&-"
check reach_closed_stdin 2 "" "depq: -: Bad file descriptor" -- sh -c "\"$d\" reach - deps.txt <&-"
mkdir ddir
check diff_directory 2 "" "depq: ddir: Is a directory" -- "$d" diff ddir old.txt
printf 'a b\nb c\nx\n' >old.txt
printf 'a b\nb c\nc a\na c\ny\n' >new.txt
# No order line between values of one strongly connected component: the
# cycle line says it.
check diff 1 "$(lines '- value x' '+ value y' '+ edge a c' '+ edge c a' '+ cycle a b c')" "" \
  -- "$d" diff old.txt new.txt
check diff_same 0 "" "" -- "$d" diff deps.txt deps.txt
check diff_count 1 "5" "" -- "$d" diff --count old.txt new.txt
printf 'a b\nb c\nc d\n' >chain.txt
printf 'a b\nb c\nc d\nd b\nx\n' >looped.txt
check diff_order 1 "$(lines '+ value x' '+ edge d b' '+ cycle b c d')" "" -- "$d" diff chain.txt looped.txt
check diff_order_back 1 "$(lines '- value x' '- edge d b' '- cycle b c d')" "" -- "$d" diff looped.txt chain.txt
check diff_order_moved 1 "$(lines '- order a b' '- order b c' '+ order c b')" "" \
  -- sh -c "printf 'c b\nc d\n' | \"$d\" diff --only order,cycles chain.txt -"
check diff_only 1 "$(lines '+ value x')" "" -- "$d" diff --only=values chain.txt looped.txt
check diff_only_same 0 "" "" -- "$d" diff --only order old.txt old.txt
check diff_only_bad 2 "" \
  "depq: --only takes one or more of values,edges,cycles,order, separated by commas, not 'values,,edges' (depq --help for usage)" \
  -- "$d" diff --only values,,edges chain.txt looped.txt
check diff_json 1 '{"values":{"removed":[["x"]],"added":[["y"]]},"edges":{"removed":[],"added":[["a","c"],["c","a"]]},"cycles":{"removed":[],"added":[["a","b","c"]]},"orders":{"removed":[],"added":[]}}' \
  "" -- "$d" diff --json old.txt new.txt
check diff_missing 2 "" "depq: none.txt: No such file or directory" -- "$d" diff old.txt none.txt
check diff_one_file 2 "" "depq: diff takes the files OLD and NEW (depq --help for usage)" -- "$d" diff old.txt
check diff_both_stdin 2 "" "depq: diff: OLD and NEW cannot both be standard input (depq --help for usage)" \
  -- "$d" diff - -

# --json: one document, valid whatever the values hold.
check json_order 0 '["docs","libc","ssl","zlib","curl","git"]' "" -- "$d" order --json deps.txt
check json_layers 0 '[["docs","libc"],["ssl","zlib"],["curl"],["git"]]' "" -- "$d" --json layers deps.txt
check json_why 0 '{"values":["curl","git","zlib"],"edges":[["curl","git"],["zlib","curl"]]}' "" \
  -- "$d" why zlib git --json deps.txt
check json_reduce 0 '{"values":["a","b","c","lone"],"edges":[["a","b"],["b","c"]]}' "" \
  -- "$d" reduce --json nodes.txt
check json_dominators 0 '{"curl":"zlib","git":"curl"}' "" -- "$d" dominators zlib --json deps.txt
check json_reach 0 '[true,false,true,false,true]' "" -- "$d" reach --json queries.txt deps.txt
check json_stats 0 '{"values":6,"nodes":1,"edges":6,"sources":2,"sinks":2,"strongly_connected_components":6,"largest_strongly_connected_component":1,"acyclic":true}' \
  "" -- "$d" stats --json deps.txt
check json_count 0 "6" "" -- "$d" order --json --count deps.txt
check json_cycle 1 "" "$(lines 'cycle: a -> b -> c -> a' 'depq: the graph has a cycle; --condense answers all the same')" \
  -- "$d" order --json cycle.txt
printf '"quote\\" and \\\\" "tab\\there"\n"bad \377 byte" "\\n"\n' >strange.txt
check json_strange_values 0 '["bad \ufffd byte","\n","quote\" and \\","tab\there"]' "" \
  -- "$d" order --json strange.txt
check json_is_valid 0 "4" "" \
  -- sh -c "\"$d\" order --json strange.txt | python3 -c 'import json, sys; print(len(json.load(sys.stdin)))'"
check tsort 0 "$(lines '"#"' a is token x y z)" "" -- "$d" order --tsort tsort.txt
check tsort_same_twice_is_a_value 0 "" "" -- "$d" cycles --tsort tsort.txt
check tsort_odd 2 "" "depq: odd.txt: line 1: an odd number of tokens: the last one has no partner" \
  -- "$d" order --tsort odd.txt

# Usage.
check help 0 "$("$d" --help)" "" -- "$d" --help
check command_help 0 "$("$d" path --help)" "" -- "$d" path --help
check no_command 2 "" "depq: no command (depq --help for usage)" -- "$d"
check unknown_command 2 "" "depq: unknown command 'sort' (depq --help for usage)" -- "$d" sort
check unknown_option 2 "" "depq: unknown option '--fast' for order (depq --help for usage)" \
  -- "$d" order --fast deps.txt
# --opt=value as well as --opt value; a global option takes nothing after it.
check option_equals 0 "$(lines libc ssl zlib)" "" -- "$d" ancestors --depth=2 curl deps.txt
check option_equals_value 0 "$("$d" dot --around curl deps.txt)" "" -- "$d" dot --around=curl deps.txt
check option_equals_global 2 "" "depq: --json takes nothing after it (depq --help for usage)" \
  -- "$d" order --json=yes deps.txt
check missing_value 2 "" "depq: path takes two values and at most one file (depq --help for usage)" \
  -- "$d" path a
check bad_simple 2 "" "depq: --simple needs a number of at least 1, not 'x' (depq --help for usage)" \
  -- "$d" cycles --simple x cycle.txt
check simple_zero 2 "" "depq: --simple needs a number of at least 1, not '0' (depq --help for usage)" \
  -- "$d" cycles --simple 0 cycle.txt
check simple_negative 2 "" "depq: --simple needs a number of at least 1, not '-1' (depq --help for usage)" \
  -- "$d" cycles --simple -1 cycle.txt
check options_first 0 "$(lines '"#"' a is token x y z)" "" -- "$d" --tsort order tsort.txt
check help_word 0 "$("$d" --help)" "" -- "$d" help
check help_short 0 "$("$d" --help)" "" -- "$d" -h
check help_word_command 0 "$("$d" path --help)" "" -- "$d" help path
check help_before_command 0 "$("$d" path --help)" "" -- "$d" --help path
check version 0 "depq (graph_container) 1.0.0" "" -- "$d" --version
check comment_after_values 2 "" \
  "depq: comment.txt: line 1: expected one or two values, found more (a comment takes a line of its own)" \
  -- sh -c "printf 'a b # why\\n' >comment.txt; \"$d\" order comment.txt"
# A value's control bytes never reach the terminal raw.
check message_control_bytes 1 "" 'depq: "x\x1b]0;owned\x07" is not a value of the graph' \
  -- "$d" descendants "$(printf 'x\033]0;owned\007')" deps.txt
printf 'e\033 f\nf e\033\n' >raw.txt
check cycle_control_bytes 1 "" "$(lines 'cycle: "e\x1b" -> f -> "e\x1b"' 'depq: the graph has a cycle; --condense answers all the same')" \
  -- "$d" order raw.txt

# Snapshots: every command answers from one as from the text it came from.
check snapshot_write 0 "" "" -- "$d" snapshot deps.txt -o deps.gix
check snapshot_cycle_write 0 "" "" -- "$d" snapshot -o cycle.gix cycle.txt
check snapshot_no_temporary_left 0 "deps.gix" "" -- sh -c "ls deps.gix*"
# An existing OUT keeps its permissions; a link to it stays a link, its target replaced.
mkdir kept && cp deps.gix kept/real.gix && chmod 600 kept/real.gix && ln -s real.gix kept/link.gix
check snapshot_through_link 0 "$(lines link real.gix 600 "$("$d" order cycle.txt --condense)")" "" \
  -- sh -c "\"$d\" snapshot -o kept/link.gix cycle.txt && test -L kept/link.gix && echo link &&
            readlink kept/link.gix && stat -c %a kept/real.gix && \"$d\" order --condense kept/real.gix"
chmod 444 kept/real.gix
check snapshot_read_only_kept 0 "444" "" -- sh -c "\"$d\" snapshot -o kept/real.gix deps.txt && stat -c %a kept/real.gix"
for args in "order" "reduce" "stats --json" "why libc git" "--reverse order --condense" \
  "cycles --simple 3"; do
  for graph in deps cycle; do
    want=$("$d" $args $graph.txt 2>&1; echo "exit $?")
    check "snapshot_${graph}_${args// /_}" 0 "$want" "" -- sh -c "\"$d\" $args $graph.gix 2>&1; echo \"exit \$?\""
  done
done
check snapshot_stdin 0 "$("$d" order deps.txt)" "" -- sh -c "\"$d\" order <deps.gix"
check snapshot_to_stdout 0 "$("$d" layers deps.txt)" "" -- sh -c "\"$d\" snapshot -o - deps.txt | \"$d\" layers"
check snapshot_of_tsort 0 "$("$d" --tsort order tsort.txt)" "" \
  -- sh -c "\"$d\" --tsort snapshot -o tsort.gix tsort.txt && \"$d\" order tsort.gix"
check snapshot_diff_same 0 "" "" -- "$d" diff deps.gix deps.txt
check snapshot_needs_out 2 "" "depq: snapshot needs -o OUT (depq --help for usage)" -- "$d" snapshot deps.txt
check snapshot_unwritable 2 "" "depq: nodir/deps.gix: No such file or directory" \
  -- "$d" snapshot deps.txt -o nodir/deps.gix
check snapshot_full_disk 2 "" "depq: /dev/full: No space left on device" -- "$d" snapshot deps.txt -o /dev/full
head -c 100 deps.gix >truncated.gix
check snapshot_truncated 2 "" "depq: truncated.gix: snapshot: truncated: the header announces more bytes than the file holds" \
  -- "$d" order truncated.gix
cat deps.gix deps.txt >trailing.gix
check snapshot_trailing 2 "" "depq: trailing.gix: snapshot: the file goes on after the snapshot's end" \
  -- "$d" order trailing.gix

# A snapshot in a file is read where it lies: a question reads the blocks of
# 64 values it needs, and a damaged block is found when one reads it. The
# chain n0000 -> ... -> n0999 has its last out-edge (n0998 -> n0999, the
# bytes e7 03 00 00) at byte 25200 of the file.
seq -f 'n%04g' 0 999 | awk 'NR > 1 { print prev, $0 } { prev = $0 }' >chain.txt
"$d" snapshot -o chain.gix chain.txt
cp chain.gix damaged.gix
printf '\346' | dd of=damaged.gix bs=1 seek=25200 conv=notrunc status=none
check snapshot_in_place_local 0 "n0001" "" -- "$d" successors n0000 damaged.gix
check snapshot_in_place_damaged 2 "" \
  "depq: damaged.gix: snapshot: corrupt: the checksum of the out-edges of block 15 does not match" \
  -- "$d" order damaged.gix
check snapshot_in_place_sound 0 "$("$d" order chain.txt)" "" -- "$d" order chain.gix

# Input that cannot be read.
check malformed 2 "" "depq: malformed.txt: line 2: unterminated quoted value" -- "$d" order malformed.txt
check missing_file 2 "" "depq: missing.txt: No such file or directory" -- "$d" order missing.txt
mkdir adir
check directory 2 "" "depq: adir: Is a directory" -- "$d" order adir
check closed_stdin 2 "" "depq: -: Bad file descriptor" -- sh -c "\"$d\" order <&-"

# Out of memory: an endless line, under a limit on the address space, is a
# message and exit 2, as in coreutils. (A sanitized build cannot start under
# such a limit; there the case is skipped.)
if (ulimit -v 400000 && "$d" --help) >/dev/null 2>&1; then
  check out_of_memory 2 "" "depq: memory exhausted" -- bash -c "ulimit -v 400000; \"$d\" stats /dev/zero"
  check out_of_memory_dot 2 "" "depq: memory exhausted" -- bash -c "ulimit -v 400000; \"$d\" dot /dev/zero"
else
  echo "skip out_of_memory: the tool cannot run under ulimit -v here"
fi

# Output that cannot be written.
check full_disk 2 "" "depq: write error: No space left on device" \
  -- sh -c "\"$d\" order deps.txt >/dev/full"
check closed_stdout 2 "" "depq: write error: Bad file descriptor" \
  -- sh -c "\"$d\" order deps.txt >&-"
awk 'BEGIN { for (i = 0; i < 200000; i++) print "v" i }' >many.txt
check closed_pipe 2 "" "depq: write error: Broken pipe" \
  -- bash -c "trap '' PIPE; \"$d\" order many.txt 2>err2.txt | true; s=\${PIPESTATUS[0]}; cat err2.txt >&2; exit \$s"

finish
