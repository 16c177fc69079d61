// depq: the command table. Everything about a command is in its row:
// its operands, its options and their checks, its help text, and the
// function that answers it (answers.cpp). A new command is a row and an
// answer; --help, the usage text and the parser follow from the table.

#include <string>
#include <vector>

#include "answers.h"
#include "tool.h"

namespace depq {

// Holds the data that drives depq's command line: option descriptions, a table with a row for each
// command, and a table of the options that are not tied to one command. The constants come first
// because the rows of commands() are built from them, and some of them point at another.
// findCommand() searches that same table and returns a pointer into it, from which a caller gets
// the checks, the texts and the function to run. Both tables are built when first asked for and
// stay constant after that, so nothing here changes while a command runs.
const Option kNone{nullptr, Takes::kNothing, nullptr, 0, nullptr, nullptr};
// Shared by order, layers and reduce, whose help says that a cycle otherwise makes them exit 1.
// Components taken as single points never form a cycle, so an order always exists: with edges a b,
// b a and b c, order --condense prints "a b" and then "c".
const Option kCondense{"--condense", Takes::kNothing, nullptr, 0, nullptr, nullptr};
// The 1 is the least N, as the help of cycles says. With edges a b, b a, b c and c a, cycles alone
// prints the one component "a b c"; --simple 2 prints the elementary cycles "a b" and "a b c", and
// --simple 1 stops after the first.
const Option kSimple{"--simple", Takes::kNumber, "N", 1, nullptr, nullptr};
// Used by why and focus, whose answers are graphs. The dashes keep it apart from the command dot,
// which is a row of its own.
const Option kDot{"--dot", Takes::kNothing, nullptr, 0, nullptr, nullptr};
// For descendants and ancestors, where 0 is a valid N: a path of no edges leads only to V itself,
// which the answer leaves out, so nothing is printed. With edges a b and b c, descendants a
// --depth 1 gives b, and --depth 2 gives b and c.
const Option kDepth{"--depth", Takes::kNumber, "N", 0, nullptr, nullptr};
// Stands before the next three options because they take its address to say that they depend on
// it. It has static storage duration, so those pointers stay valid for the whole run.
const Option kAround{"--around", Takes::kValue, "V", 0, nullptr, nullptr};
// Spelled like kDepth but tied to --around, so "--depth" has a meaning only within the row of one
// command; no row lists both. The default of 1 that the help of dot promises is not recorded in
// this entry, so a change of that default has to reach the help text too.
const Option kAroundDepth{"--depth", Takes::kNumber, "N", 0, &kAround, nullptr};
// The last entry lists the accepted words, separated by commas without spaces. With edges a b and
// b c, --around b --depth 1 keeps a, b and c for both, b and c for descendants, and a and b for
// ancestors. The help names both as the default, so leaving the option out means the same as
// giving that word.
const Option kDirection{
    "--direction", Takes::kChoices, "WAY", 0, &kAround, "descendants,ancestors,both"};
// The least N is 1, which still leaves V itself, as no value is nearer to V than V. Like --depth
// and --direction here, it carries &kAround, because "nearest" has no meaning without a value to
// measure from.
const Option kLimit{"--limit", Takes::kNumber, "N", 1, &kAround, nullptr};
// Shared by critical and schedule, so both read the same format of FILE2. With edges a b and a c
// and durations a 2, b 3 and c 1, critical prints a, b and "length: 5". schedule gives c the line
// "c 2 3 4 5 2": it can start at 2 once a is done, but may wait until 4 without moving the finish
// at 5, so its slack is 4 - 2 = 2.
const Option kDurations{"--durations", Takes::kFileToRead, "FILE2", 0, nullptr, nullptr};
// Has a Takes kind of its own, apart from kFileToRead, since OUT is written and need not exist
// beforehand. Only snapshot lists it, and there "-" stands for standard output.
const Option kOutput{"-o", Takes::kFileToWrite, "OUT", 0, nullptr, nullptr};
// For diff, whose help allows several of these words joined by commas, as in --only values,edges.
// The word is "order" here while the key in the JSON answer is "orders", so the two spellings must
// not be mixed up. The exit status follows the kinds shown: two graphs that differ in edges alone
// exit 0 under --only values.
const Option kOnly{"--only", Takes::kChoices, "KINDS", 0, nullptr, "values,edges,cycles,order"};

// Gives the table of commands, built on the first call and the same object on every later one.
// Rows are filled by position: name, operands as shown to the user, kind of operands, options, two
// flags, what is read, short help, full help, the form of the JSON answer, and the function. Two
// neighbouring flags or texts swapped by mistake would still compile, so compare a new row with an
// old one entry by entry. Its function has to be declared in answers.h first.
const std::vector<Command>& commands() {
  // The first flag is false for acyclic, dot, stats and snapshot and true in all other rows; the
  // second is true only for order, layers, critical and schedule. What is read is Reads::kIndex
  // except for successors (kEdgesOut), predecessors (kEdgesIn) and transpose (kTurned), so change
  // that entry and the row's function together. The operand kind is kValues except for reach and
  // diff. Both help texts carry their own line breaks and end with one, while the JSON text has
  // none: an added text must keep to this or the printed help runs together.
  static const std::vector<Command> kCommands = {
      {"order",
       "",
       Operands::kValues,
       {kCondense, kNone},
       true,
       true,
       Reads::kIndex,
       "every value, each after all that come before it: the\n"
       "smallest such order; --condense: the strongly connected\n"
       "components instead, one a line, so cycles still get an order\n",
       "Prints every value, one a line, in the smallest order that puts each after all\n"
       "that come before it; on a cycle, prints it to standard error and exits 1.\n"
       "--condense: each strongly connected component on a line, values ascending,\n"
       "components in the smallest order of their smallest values.\n",
       "a list of values; --condense: a list of lists",
       answerOrder},
      {"layers",
       "",
       Operands::kValues,
       {kCondense, kNone},
       true,
       true,
       Reads::kIndex,
       "what can run side by side: one generation a line\n",
       "Prints one generation a line: first the values nothing comes before, then\n"
       "those whose predecessors all stand in earlier lines. On a cycle, exits 1.\n"
       "--condense: the generations of the strongly connected components, a component\n"
       "of several values written \"{a b c}\" (in JSON, every component an array).\n",
       "a list of lists; --condense: a list of lists of components, each a list",
       answerLayers},
      {"cycles",
       "",
       Operands::kValues,
       {kSimple, kNone},
       true,
       false,
       Reads::kIndex,
       "the strongly connected components that hold a cycle, one\n"
       "a line; --simple N: the first N elementary cycles instead\n",
       "Prints each strongly connected component with more than one value or a\n"
       "self-loop, one a line, ascending; nothing when there is no cycle (exit 0).\n"
       "--simple N (N at least 1): the first N elementary cycles in lexicographic\n"
       "order, each from its smallest value, in the order of its edges.\n",
       "a list of lists",
       answerCycles},
      {"reduce",
       "",
       Operands::kValues,
       {kCondense, kNone},
       true,
       false,
       Reads::kIndex,
       "the transitive reduction, as an edge list; --condense:\n"
       "that of the strongly connected components, cycles kept\n",
       "Prints the transitive reduction as an edge list: the values with no kept edge,\n"
       "then the fewest edges that keep every path, ascending; with --tsort, in\n"
       "tsort's format (a value alone as \"a a\"). On a cycle, exits 1.\n"
       "--condense: each strongly connected component as one cycle through its values,\n"
       "ascending, and the reduction between components, from smallest value to\n"
       "smallest value: the fewest such edges that keep every path.\n",
       "{\"values\": [...], \"edges\": [[a, b], ...]}, every value listed",
       answerReduce},
      {"descendants",
       "V...",
       Operands::kValues,
       {kDepth, kNone},
       true,
       false,
       Reads::kIndex,
       "every value that V comes before; --depth N: within N edges\n",
       "Prints every value other than V that a path leads to from V, one a line,\n"
       "ascending; --depth N: only those a path of at most N edges leads to. Of several\n"
       "values V, those that a path leads to from one of them, other than the Vs\n"
       "(FILE must then be given: - for standard input).\n",
       "a list of values",
       answerDescendants},
      {"ancestors",
       "V...",
       Operands::kValues,
       {kDepth, kNone},
       true,
       false,
       Reads::kIndex,
       "every value that comes before V; --depth N: within N edges\n",
       "Prints every value other than V from which a path leads to V, one a line,\n"
       "ascending; --depth N: only those from which a path of at most N edges leads to\n"
       "V. Of several values V, those from which a path leads to one of them, other than\n"
       "the Vs (FILE must then be given: - for standard input).\n",
       "a list of values",
       answerAncestors},
      {"successors",
       "V...",
       Operands::kValues,
       {kNone, kNone},
       true,
       false,
       Reads::kEdgesOut,
       "the values V has an edge to: what comes right after it\n",
       "Prints each value that V has an edge to, one a line, ascending; of several\n"
       "values V, each value one of them has an edge to (FILE must then be given).\n",
       "a list of values",
       answerSuccessors},
      {"predecessors",
       "V...",
       Operands::kValues,
       {kNone, kNone},
       true,
       false,
       Reads::kEdgesIn,
       "the values with an edge to V: what comes right before it\n",
       "Prints each value that has an edge to V, one a line, ascending; of several\n"
       "values V, each value with an edge to one of them (FILE must then be given).\n",
       "a list of values",
       answerPredecessors},
      {"path",
       "A B",
       Operands::kValues,
       {kNone, kNone},
       true,
       false,
       Reads::kIndex,
       "a path with the fewest edges from A to B\n",
       "Prints a path with the fewest edges from A to B, one value a line in the order\n"
       "of its edges (of several, the smallest); A alone when A is B; exits 1 when\n"
       "there is none.\n",
       "a list of values",
       answerPath},
      {"why",
       "A B",
       Operands::kValues,
       {kDot, kNone},
       true,
       false,
       Reads::kIndex,
       "every value and edge on a path from A to B, as an edge\n"
       "list: why B needs A (with --deps, why A needs B); --dot:\n"
       "as a picture\n",
       "Prints, as an edge list (as reduce does), every edge that lies on some path\n"
       "from A to B, and so every value that A reaches and that reaches B. When A is\n"
       "B: every cycle through A (why A needs A), or A alone when it is on none.\n"
       "Exits 1 when A does not reach B. --dot: the same in Graphviz's DOT language.\n",
       "{\"values\": [...], \"edges\": [[a, b], ...]}, every value listed",
       answerWhy},
      {"dominators",
       "ROOT",
       Operands::kValues,
       {kNone, kNone},
       true,
       false,
       Reads::kIndex,
       "\"v d\" for each value v that ROOT reaches: d is the last\n"
       "value every path from ROOT to v passes through\n",
       "Prints a line \"v d\" for every value v other than ROOT that ROOT reaches,\n"
       "ascending by v: d, v's immediate dominator, is the last value other than v\n"
       "through which every path from ROOT to v passes (ROOT when no other one is).\n",
       "{\"v\": \"d\", ...}",
       answerDominators},
      {"impact",
       "ROOT X",
       Operands::kValues,
       {kNone, kNone},
       true,
       false,
       Reads::kIndex,
       "what ROOT loses if X goes: the values it reaches only\n"
       "through X\n",
       "Prints every value other than X that ROOT reaches, but only through X, one a\n"
       "line: all ROOT reaches when X is ROOT; nothing when ROOT does not reach X.\n",
       "a list of values",
       answerImpact},
      {"reach",
       "QUERIES",
       Operands::kQueries,
       {kNone, kNone},
       true,
       false,
       Reads::kIndex,
       "for each line \"a b\" of the file QUERIES, whether a path\n"
       "leads from a to b: true or false, one a line\n",
       "Reads the file QUERIES (- for standard input, and then FILE must be given):\n"
       "lines \"a b\" in the edge-list syntax. Prints, in their order, true or false a\n"
       "line: whether a path of zero or more edges leads from a to b. A value outside\n"
       "the graph reaches only itself.\n",
       "a list of booleans",
       answerReachQueries},
      {"cut",
       "",
       Operands::kValues,
       {kNone, kNone},
       true,
       false,
       Reads::kIndex,
       "the fewest edges whose removal breaks every cycle, as\n"
       "\"a b\" lines; on standard error, whether they are the fewest\n",
       "Prints edges whose removal leaves the graph acyclic, \"a b\" a line, ascending:\n"
       "every self-loop, and for each strongly connected component the fewest edges\n"
       "that break its cycles (exactly up to 20 values; by Eades, Lin and Smyth's\n"
       "ordering, improved, beyond), each edge needed. On standard error, how many,\n"
       "and whether they are known to be the fewest.\n",
       "{\"values\": [...], \"edges\": [[a, b], ...], \"smallest\": true|false}",
       answerCut},
      {"critical",
       "",
       Operands::kValues,
       {kDurations, kNone},
       true,
       true,
       Reads::kIndex,
       "the critical path of a plan: one value a line, then\n"
       "\"length: N\"; --durations FILE2 gives each step's duration\n",
       "Reads FILE2 (--durations): lines \"value duration\", any finite number 0 or\n"
       "more; a value with no line takes 0, a value on two lines is an error naming\n"
       "both. Prints the path of steps whose durations sum highest, one value a line\n"
       "(of several, the smallest), then \"length: N\". On a cycle, exits 1.\n",
       "{\"path\": [...], \"length\": N}",
       answerCritical},
      {"schedule",
       "",
       Operands::kValues,
       {kDurations, kNone},
       true,
       true,
       Reads::kIndex,
       "each step's earliest start and finish, latest start and\n"
       "finish, and slack: \"v es ef ls lf slack\" a line\n",
       "Reads FILE2 as critical does. Prints, for each value ascending, a line \"v es ef\n"
       "ls lf slack\": its earliest start and finish, its latest start and finish that\n"
       "do not delay the plan, and its slack (ls - es), the plan starting at 0. On a\n"
       "cycle, exits 1.\n",
       "[{\"value\": v, \"earliest_start\": N, \"earliest_finish\": N, \"latest_start\": N, "
       "\"latest_finish\": N, \"slack\": N}, ...]",
       answerSchedule},
      {"diff",
       "OLD NEW",
       Operands::kTwoGraphs,
       {kOnly, kNone},
       true,
       false,
       Reads::kIndex,
       "what changed from the graph OLD to the graph NEW; exit 1\n"
       "when they differ\n",
       "Reads the files OLD and NEW and prints what NEW removes (\"- \") and adds (\"+ \"):\n"
       "\"value v\", \"edge a b\", \"cycle a b c\" (a strongly connected component that\n"
       "holds a cycle) and \"order a b\" (an order constraint: an edge of the\n"
       "reduction between components that reduce --condense prints; none between two\n"
       "values of one component of the other graph, which the cycle lines show),\n"
       "ascending. --only KINDS: only values, edges, cycles or order, or several,\n"
       "separated by commas. Exits 0 when they are the same (in the kinds shown), 1\n"
       "when they differ, 2 on trouble, as diff does.\n",
       "{\"values\": {\"removed\": [[v], ...], \"added\": [...]}, \"edges\": ..., \"cycles\": ..., "
       "\"orders\": ...}, the kinds shown",
       answerDiff},
      {"sources",
       "",
       Operands::kValues,
       {kNone, kNone},
       true,
       false,
       Reads::kIndex,
       "the values with no edge into them: nothing comes before\n",
       "Prints each value that no edge leads to (a root), one a line, ascending.\n",
       "a list of values",
       answerSources},
      {"sinks",
       "",
       Operands::kValues,
       {kNone, kNone},
       true,
       false,
       Reads::kIndex,
       "the values with no edge out of them: nothing comes after\n",
       "Prints each value that no edge leaves (a leaf), one a line, ascending.\n",
       "a list of values",
       answerSinks},
      {"acyclic",
       "",
       Operands::kValues,
       {kNone, kNone},
       false,
       false,
       Reads::kIndex,
       "a check: exit 0 silently without a cycle, 1 with one\n",
       "Prints nothing. Exits 0 when the graph has no cycle; otherwise prints one\n"
       "cycle to standard error, as \"cycle: a -> b -> a\", and exits 1: a check for\n"
       "scripts and CI.\n",
       "nothing: the same exit status and message",
       answerAcyclic},
      {"nodes",
       "",
       Operands::kValues,
       {kNone, kNone},
       true,
       false,
       Reads::kIndex,
       "every value, ascending\n",
       "Prints every value of the graph, one a line, ascending.\n",
       "a list of values",
       answerNodes},
      {"degree",
       "",
       Operands::kValues,
       {kNone, kNone},
       true,
       false,
       Reads::kIndex,
       "\"v in out\" for each value: its edges in and out\n",
       "Prints a line \"v in out\" for every value, ascending: the numbers of edges into\n"
       "and out of v (a self-loop counts in both).\n",
       "[{\"value\": v, \"in\": N, \"out\": N}, ...]",
       answerDegree},
      {"transpose",
       "",
       Operands::kValues,
       {kNone, kNone},
       true,
       false,
       Reads::kTurned,
       "the graph with every edge turned around, as an edge list\n",
       "Prints the graph with every edge turned around, as an edge list (as reduce\n"
       "does).\n",
       "{\"values\": [...], \"edges\": [[a, b], ...]}, every value listed",
       answerTranspose},
      {"scc",
       "V",
       Operands::kValues,
       {kNone, kNone},
       true,
       false,
       Reads::kIndex,
       "the values of V's strongly connected component\n",
       "Prints the values of the strongly connected component that holds V, one a\n"
       "line, ascending: V and every value on a cycle through it.\n",
       "a list of values",
       answerComponentOf},
      {"focus",
       "V",
       Operands::kValues,
       {kDot, kNone},
       true,
       false,
       Reads::kIndex,
       "every edge on a path through V, as an edge list; --dot:\n"
       "as a picture\n",
       "Prints, as an edge list (as reduce does), every edge that lies on some path\n"
       "through V: the edges out of every value V reaches, and into every value that\n"
       "reaches V. --dot: the same in Graphviz's DOT language, V drawn with a wide pen.\n",
       "{\"values\": [...], \"edges\": [[a, b], ...]}, every value listed",
       answerFocus},
      {"components",
       "",
       Operands::kValues,
       {kNone, kNone},
       true,
       false,
       Reads::kIndex,
       "the weakly connected components, one a line\n",
       "Prints the weakly connected components (edge direction ignored), one a line.\n",
       "a list of lists",
       answerComponents},
      {"dot",
       "",
       Operands::kValues,
       {kAround, kAroundDepth, kDirection, kLimit},
       false,
       false,
       Reads::kIndex,
       "the graph in Graphviz's DOT language; --around V: only\n"
       "the values within --depth N edges of V (1), either way\n",
       "Prints the graph in Graphviz's DOT language, for dot -Tsvg; values that are\n"
       "only in edges are drawn dashed. --around V: only the values within N edges of\n"
       "V (--depth N, 1 by default), and the edges among them, V drawn with a wide blue\n"
       "pen; --direction descendants follows the edges, ancestors goes against them,\n"
       "both (the default) goes either way. Both ways, a few steps reach much of a\n"
       "large graph (2 around git on Debian's: about 175,000 lines): --limit N draws\n"
       "the N values nearest V, and says on standard error when it leaves some out.\n",
       "{\"values\": [...], \"edges\": [[a, b], ...]}, every value listed",
       answerDot},
      {"stats",
       "",
       Operands::kValues,
       {kNone, kNone},
       false,
       false,
       Reads::kIndex,
       "counts of values, nodes, edges, sources, sinks, components\n",
       "Prints the numbers of values, nodes (values named alone), edges, sources,\n"
       "sinks and strongly connected components, the largest component's size, and\n"
       "whether the graph is acyclic.\n",
       "{\"values\": N, \"nodes\": N, \"edges\": N, \"sources\": N, \"sinks\": N, "
       "\"strongly_connected_components\": N, \"largest_strongly_connected_component\": N, "
       "\"acyclic\": true|false}",
       answerStats},
      {"snapshot",
       "",
       Operands::kValues,
       {kOutput, kNone},
       false,
       false,
       Reads::kIndex,
       "writes the graph to the file OUT as a snapshot, which\n"
       "every command reads as FILE many times faster than text\n",
       "Writes the graph read to the file OUT (- for standard output) as a binary\n"
       "snapshot (<graph_container/snapshot.h>), which replaces OUT only once it is\n"
       "written whole, keeping OUT's permissions; a symbolic link OUT stays a link,\n"
       "its target replaced. Every command reads a snapshot wherever it reads FILE (OLD,\n"
       "NEW), recognised by its first bytes (--tsort applies to text only). One in a\n"
       "regular file is read where it lies: a question reads only the blocks of 64\n"
       "values it needs, each checked when first read, so that a question about a few\n"
       "values of a graph of 10^8 edges takes milliseconds; a damaged block is an error\n"
       "(exit 2) when a question reads it. From a pipe, a snapshot is read and checked\n"
       "whole. The file must not change while a question reads it.\n",
       "nothing: --json does not change the snapshot",
       answerSnapshot},
  };
  // A reference to the static table, not to a local copy, so pointers to its rows stay good after
  // the return. The vector is const and thus never grows, which would otherwise move the rows.
  return kCommands;
}

// Looks a command up by its name and returns its row, or null when no row has that name, so the
// caller must test the result before using it. The row belongs to the static table: the caller
// does not free it and may keep it as long as the program runs.
const Command* findCommand(const std::string& name) {
  // Goes through the rows in table order and stops at the first match, so a second row with the
  // same name would never be reached. The loop variable has to be a reference: the address
  // returned below would otherwise be that of a copy that is gone after the return.
  for (const Command& c : commands()) {
    // As name is a std::string, this compares characters, not addresses. The whole name must
    // match, case included: "scc" finds its row, while "SCC" and "sc" do not.
    if (name == c.name) {
      return &c;
    }
  }
  // Reached for an unknown name and for an empty one, since no row has an empty name. Nothing is
  // printed here; telling the user is left to the caller.
  return nullptr;
}

// Gives the options that belong to no single command, built once on the first call like the table
// of commands. Each row ties an option to the member of Request that holds its setting, through a
// pointer to member, so that a parser can set request.*member without a case for each option. A
// new option therefore needs a member in Request and a row here, and then the answers or the
// reading code that act on that member.
const std::vector<GlobalOption>& globalOptions() {
  // Every row fills exactly one of its two member places: the first for a plain switch such as
  // --json, the second for --from and --to, which take a word. Only those two have a list of
  // accepted words, and their help repeats it, so change both together. --to accepts fewer words
  // than --from: tsort and adjacency are formats to read, not to write. --tsort and --from tsort
  // set different members, Request::tsort and Request::from, so code that asks for the format must
  // not look at one alone.
  static const std::vector<GlobalOption> kGlobal = {
      {"--from", nullptr, &Request::from, "edges,tsort,dot,graphml,json,adjacency",
       "the format of FILE (OLD, NEW): edges (the default), tsort,\n"
       "dot (Graphviz's), graphml, json (NetworkX's node-link, or\n"
       "depq's own --json graphs), adjacency (Go's digraph: a\n"
       "node, then the nodes it points to); without it, a\n"
       "snapshot, DOT, GraphML (<?xml, <graphml) and JSON are known\n"
       "by their first bytes\n"},
      {"--to", nullptr, &Request::to, "edges,dot,graphml,json",
       "an answer that is a graph (reduce, why, focus, transpose,\n"
       "cut, dot) as an edge list, in DOT, in GraphML, or as\n"
       "NetworkX's node-link JSON; with --from, a converter\n"},
      {"--label", &Request::label, nullptr, nullptr,
       "DOT: a node's label attribute, where it has one, as its\n"
       "value (\\N standing for its ID), not its ID; GraphML: its\n"
       "<data> for the key \"label\", or yEd's NodeLabel (Maven)\n"},
      {"--tsort", &Request::tsort, nullptr, nullptr,
       "read tsort's format: whitespace-separated tokens taken in\n"
       "pairs, across lines (\"a a\" names a value)\n"},
      {"--deps", &Request::deps, nullptr, nullptr,
       "for files of lines \"package dependency\" (go mod graph,\n"
       "npm, cargo): orders put dependencies first, and edges,\n"
       "paths and why PKG DEP follow the file's own direction\n"},
      {"--reverse", &Request::reverse, nullptr, nullptr,
       "turn every edge read around (edges printed are turned too)\n"},
      {"--count", &Request::count, nullptr, nullptr,
       "the number of lines instead of the lines (the commands\n"
       "that print lists)\n"},
      {"--json", &Request::json, nullptr, nullptr, "the answer as one JSON document (see below)\n"},
  };
  // Refers to the static table, so a caller may keep the reference or pointers to rows. The table
  // holds only pointers to members, never a setting: the values live in whichever Request they are
  // applied to.
  return kGlobal;
}

}  // namespace depq
