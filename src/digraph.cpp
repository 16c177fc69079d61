// digraph: answers questions about a dependency graph kept in a text file.
//
//   digraph [OPTIONS] COMMAND [OPTIONS] [ARGS] [FILE]
//
// Reads the edge list of <graph_container/io.h> ("a b": the edge a -> b, a
// comes before b; "a": a value) from FILE, or from standard input when FILE is
// "-" or absent; with --tsort, tsort's format instead. Prints values as the
// edge list writes them, quoted where needed. Each command is one row of
// kCommands, with the function that answers it; usage() is made from the
// table. See usage() for the commands, the options and the exit status.

#if defined(__linux__)
#include <malloc.h>
#endif

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <istream>
#include <new>
#include <stdexcept>
#include <streambuf>
#include <string>
#include <utility>
#include <vector>

#include <graph_container/algorithms.h>
#include <graph_container/dependencies.h>
#include <graph_container/edit.h>
#include <graph_container/index.h>
#include <graph_container/io.h>
#include "tool_io.h"

#if !defined(GRAPH_CONTAINER_VERSION)
#define GRAPH_CONTAINER_VERSION "unknown"
#endif

using namespace graph_container;

namespace {

using Graph = graph<std::string>;
using Index = graph_index<std::string>;

// What went wrong, with the exit status it calls for.
struct Failure {
  int status;
  std::string message;  // printed after "digraph: "; a cycle is printed as it stands
};

const Failure kAnswered{0, ""};

Failure usageError(const std::string& reason) {
  return Failure{2, reason + " (digraph --help for usage)"};
}

// A value as an answer prints it: as the edge list writes it.
std::string text(const std::string& v) {
  return edgeListText(v);
}

// A value as every message shows it: as the edge list writes it, unless it
// holds control bytes or bytes that are not UTF-8; then quoted, with those
// bytes as \xHH, as the library's read errors show them. Nothing a value
// holds reaches the terminal raw.
std::string shown(const std::string& v) {
  return detail::hasUnprintable(v) ? detail::shown(v, std::string::npos) : edgeListText(v);
}

void printLine(std::ostream& out, const std::vector<std::string>& values) {
  for (std::size_t i = 0; i < values.size(); ++i) {
    out << (i == 0 ? "" : " ") << text(values[i]);
  }
  out << '\n';
}

void printLines(std::ostream& out, const std::vector<std::vector<std::string>>& lines) {
  for (const std::vector<std::string>& line : lines) {
    printLine(out, line);
  }
}

void printEach(std::ostream& out, const std::vector<std::string>& values) {
  for (const std::string& v : values) {
    out << text(v) << '\n';
  }
}

// A cycle, on the first line; on the next, the option that answers anyway.
Failure cycleFailure(const std::vector<std::string>& cycle) {
  std::string message = "cycle:";
  for (const std::string& v : cycle) {
    message += ' ' + shown(v) + " ->";
  }
  return Failure{1, message + ' ' + shown(cycle.front()) +
                        "\ndigraph: the graph has a cycle; --condense answers all the same"};
}

// Reads tsort's format: tokens separated by white space, taken in pairs.
void readTsort(std::istream& in, Graph& g) {
  std::string token, first;
  std::size_t line = 1, tokenLine = 1, firstLine = 1, count = 0;
  const auto pair = [&] {
    if (token.empty()) {
      return;
    }
    if (count++ % 2 == 0) {
      first.swap(token);
      firstLine = tokenLine;  // where an unpaired token stands
    } else if (first == token) {
      g.addNode(token);
    } else {
      g.addEdge(first, token);
    }
    token.clear();
  };
  char c;
  while (in.get(c)) {
    if (c == ' ' || (c >= '\t' && c <= '\r')) {
      pair();
      line += c == '\n' ? 1 : 0;
    } else {
      tokenLine = token.empty() ? line : tokenLine;
      token += c;
    }
  }
  pair();
  if (in.bad()) {
    throw graph_io_error(line, "the stream failed while reading");
  }
  if (count % 2 != 0) {
    throw graph_io_error(firstLine, "an odd number of tokens: the last one has no partner");
  }
}

// The components of the condensation in the smallest topological order, or
// its generations, as lines of values.
std::vector<std::vector<std::string>> condensedLines(const Index& ix, bool layers) {
  const condensation_result<std::string> c = condensation(ix);
  std::vector<std::vector<std::string>> lines;
  if (!layers) {
    for (const std::size_t k : topologicalSort(c.dag).order) {
      lines.push_back(c.components[k]);
    }
    return lines;
  }
  for (const std::vector<std::size_t>& level : topologicalGenerations(c.dag).generations) {
    lines.emplace_back();
    for (const std::size_t k : level) {
      lines.back().insert(lines.back().end(), c.components[k].begin(), c.components[k].end());
    }
    std::sort(lines.back().begin(), lines.back().end());
  }
  return lines;
}

// The graph that keeps every path of ix with the fewest edges between its
// strongly connected components: each component as one cycle through its
// values, ascending, and each edge of the condensation's transitive
// reduction from the smallest value of one component to the smallest of the
// other. Without cycles, the transitive reduction itself.
Index condensedReduction(const Index& ix) {
  const condensation_result<std::string> c = condensation(ix);
  Graph g;
  for (const std::vector<std::string>& component : c.components) {
    for (std::size_t k = 0; k < component.size() && component.size() > 1; ++k) {
      g.addEdge(component[k], component[(k + 1) % component.size()]);
    }
    if (component.size() == 1 && ix.hasEdge(ix.find(component[0]), ix.find(component[0]))) {
      g.addEdge(component[0], component[0]);
    }
    g.addNode(component[0]);
  }
  for (const auto& e : transitiveReduction(c.dag).reduced.edges) {
    g.addEdge(c.components[e.first.first][0], c.components[e.first.second][0]);
  }
  return Index(g);
}

// What a command is asked: its values (V, or A and B); whether its option was
// given, and the option's number where it takes one; and the options every
// command takes.
struct Request {
  std::vector<std::string> values;
  bool option = false;
  std::size_t number = 0;
  bool tsort = false;    // read, and for reduce also write, tsort's format
  bool reverse = false;  // every edge read turned around
  bool count = false;    // the number of lines instead of the lines
};

// The graph as read: the questions are asked of `index`; `graph` is filled
// only for the commands that need the graph itself.
struct Input {
  Graph graph;
  Index index;
};

// Each command answers on `out`, which is written only once the answer is
// known, or returns the Failure that stands for no answer.
using Answer = Failure (*)(const Request&, const Input&, std::ostream&);

Failure answerOrder(const Request& request, const Input& in, std::ostream& out) {
  if (request.option) {
    printLines(out, condensedLines(in.index, false));
    return kAnswered;
  }
  const topological_sort_result<std::string> sorted = topologicalSort(in.index);
  if (!sorted.cycle.empty()) {
    return cycleFailure(sorted.cycle);
  }
  printEach(out, sorted.order);
  return kAnswered;
}

Failure answerLayers(const Request& request, const Input& in, std::ostream& out) {
  if (request.option) {
    printLines(out, condensedLines(in.index, true));
    return kAnswered;
  }
  const topological_generations_result<std::string> levels = topologicalGenerations(in.index);
  if (!levels.cycle.empty()) {
    return cycleFailure(levels.cycle);
  }
  printLines(out, levels.generations);
  return kAnswered;
}

Failure answerCycles(const Request& request, const Input& in, std::ostream& out) {
  printLines(out,
             request.option ? simpleCycles(in.index, request.number) : cyclicComponents(in.index));
  return kAnswered;
}

// The values with no edge, one a line ("a a" in tsort's format), then the
// edges, "a b", each ascending.
void printReduction(const Index& reduced, bool tsort, std::ostream& out) {
  for (const Index::vertex v : reduced.allVertices()) {
    if (reduced.outDegree(v) == 0 && reduced.inDegree(v) == 0) {
      const std::string value = text(reduced.value(v));
      out << value << (tsort ? " " + value : "") << '\n';
    }
  }
  for (const Index::vertex u : reduced.allVertices()) {
    const std::string from = text(reduced.value(u));
    for (const Index::vertex w : reduced.successors(u)) {
      out << from << ' ' << text(reduced.value(w)) << '\n';
    }
  }
}

Failure answerReduce(const Request& request, const Input& in, std::ostream& out) {
  if (request.option) {
    printReduction(condensedReduction(in.index), request.tsort, out);
    return kAnswered;
  }
  const transitive_reduction_index_result<std::string> reduced = transitiveReductionIndex(in.index);
  if (!reduced.cycle.empty()) {
    return cycleFailure(reduced.cycle);
  }
  printReduction(reduced.reduced, request.tsort, out);
  return kAnswered;
}

// The values other than V within `depth` edges of V, following the edges
// (forward) or against them, ascending.
std::vector<std::string> within(const Index& ix, const std::string& v, std::size_t depth,
                                bool forward) {
  std::vector<bool> seen(ix.size(), false);
  std::vector<Index::vertex> frontier(1, ix.find(v)), found;
  seen[frontier[0].number()] = true;
  for (std::size_t d = 0; d < depth && !frontier.empty(); ++d) {
    std::vector<Index::vertex> next;
    for (const Index::vertex u : frontier) {
      for (const Index::vertex w : forward ? ix.successors(u) : ix.predecessors(u)) {
        if (!seen[w.number()]) {
          seen[w.number()] = true;
          next.push_back(w);
        }
      }
    }
    found.insert(found.end(), next.begin(), next.end());
    frontier.swap(next);
  }
  std::sort(found.begin(), found.end());
  std::vector<std::string> values;
  for (const Index::vertex w : found) {
    values.push_back(ix.value(w));
  }
  return values;
}

// descendants and ancestors (Forward or not), within --depth N if given.
template <bool Forward>
Failure answerReach(const Request& request, const Input& in, std::ostream& out) {
  const std::string& v = request.values[0];
  printEach(out, request.option ? within(in.index, v, request.number, Forward)
                 : Forward      ? descendants(in.index, v)
                                : ancestors(in.index, v));
  return kAnswered;
}

// successors and predecessors (Forward or not).
template <bool Forward>
Failure answerNeighbours(const Request& request, const Input& in, std::ostream& out) {
  printEach(out, Forward ? successors(in.index, request.values[0])
                         : predecessors(in.index, request.values[0]));
  return kAnswered;
}

Failure answerPath(const Request& request, const Input& in, std::ostream& out) {
  const std::vector<std::string> path =
      shortestPath(in.index, request.values[0], request.values[1]);
  if (path.empty()) {
    return Failure{1,
                   "no path from " + shown(request.values[0]) + " to " + shown(request.values[1])};
  }
  printEach(out, path);
  return kAnswered;
}

Failure answerComponents(const Request&, const Input& in, std::ostream& out) {
  printLines(out, weaklyConnectedComponents(in.index));
  return kAnswered;
}

Failure answerDot(const Request&, const Input& in, std::ostream& out) {
  writeDot(out, in.graph);
  return kAnswered;
}

Failure answerStats(const Request&, const Input& in, std::ostream& out) {
  const Index& ix = in.index;
  std::size_t sources = 0, sinks = 0, nodes = 0, largest = 0;  // largest strong component
  for (const Index::vertex v : ix.allVertices()) {
    sources += ix.inDegree(v) == 0 ? 1 : 0;
    sinks += ix.outDegree(v) == 0 ? 1 : 0;
    nodes += ix.isNode(v) ? 1 : 0;
  }
  const std::vector<std::vector<std::string>> strong = stronglyConnectedComponents(ix);
  for (const std::vector<std::string>& c : strong) {
    largest = std::max(largest, c.size());
  }
  out << "values: " << ix.size() << '\n';
  out << "nodes: " << nodes << '\n';
  out << "edges: " << ix.countEdges() << '\n';
  out << "sources: " << sources << '\n';
  out << "sinks: " << sinks << '\n';
  out << "strongly connected components: " << strong.size() << '\n';
  out << "largest strongly connected component: " << largest << '\n';
  out << "acyclic: " << (isAcyclic(ix) ? "yes" : "no") << '\n';
  return kAnswered;
}

// One command of the tool: everything about it is in its row. A new command
// is a row and its Answer.
struct Command {
  const char* name;
  const char* operands;  // the values it takes, named: "", "V" or "A B"
  const char* option;    // its one option, or nullptr
  const char* number;    // the name of the option's number, or nullptr if it takes none
  std::size_t least;     // the smallest number the option takes
  bool lists;            // prints a list, one item a line, which --count counts
  bool needsGraph;       // answered from the graph itself, not from an index
  const char* summary;   // for digraph --help: what it prints, lines of 54 columns
  const char* details;   // for digraph COMMAND --help, after its usage line
  Answer answer;
};

const Command kCommands[] = {
    {"order", "", "--condense", nullptr, 0, true, false,
     "every value, each after all that come before it: the\n"
     "smallest such order; --condense: the strongly connected\n"
     "components instead, one a line, so cycles still get an order\n",
     "Prints every value, one a line, in the smallest order that puts each after all\n"
     "that come before it; on a cycle, prints it to standard error and exits 1.\n"
     "--condense: each strongly connected component on a line, values ascending,\n"
     "components in the smallest order of their smallest values.\n",
     answerOrder},
    {"layers", "", "--condense", nullptr, 0, true, false,
     "what can run side by side: one generation a line\n",
     "Prints one generation a line: first the values nothing comes before, then\n"
     "those whose predecessors all stand in earlier lines. On a cycle, exits 1.\n"
     "--condense: the generations of the strongly connected components, each line\n"
     "holding the values of its components, ascending.\n",
     answerLayers},
    {"cycles", "", "--simple", "N", 1, true, false,
     "the strongly connected components that hold a cycle, one\n"
     "a line; --simple N: the first N elementary cycles instead\n",
     "Prints each strongly connected component with more than one value or a\n"
     "self-loop, one a line, ascending; nothing when there is no cycle (exit 0).\n"
     "--simple N (N at least 1): the first N elementary cycles in lexicographic\n"
     "order, each from its smallest value, in the order of its edges.\n",
     answerCycles},
    {"reduce", "", "--condense", nullptr, 0, true, false,
     "the transitive reduction, as an edge list; --condense:\n"
     "that of the strongly connected components, cycles kept\n",
     "Prints the transitive reduction as an edge list: the values with no kept edge,\n"
     "then the fewest edges that keep every path, ascending; with --tsort, in\n"
     "tsort's format (a value alone as \"a a\"). On a cycle, exits 1.\n"
     "--condense: each strongly connected component as one cycle through its values,\n"
     "ascending, and the reduction between components, from smallest value to\n"
     "smallest value: the fewest such edges that keep every path.\n",
     answerReduce},
    {"descendants", "V", "--depth", "N", 0, true, false,
     "every value that V comes before; --depth N: within N edges\n",
     "Prints every value other than V that a path leads to from V, one a line;\n"
     "--depth N: only those a path of at most N edges leads to.\n",
     answerReach<true>},
    {"ancestors", "V", "--depth", "N", 0, true, false,
     "every value that comes before V; --depth N: within N edges\n",
     "Prints every value other than V from which a path leads to V, one a line;\n"
     "--depth N: only those from which a path of at most N edges leads to V.\n",
     answerReach<false>},
    {"successors", "V", nullptr, nullptr, 0, true, false,
     "the values V has an edge to: what comes right after it\n",
     "Prints each value that V has an edge to, one a line.\n", answerNeighbours<true>},
    {"predecessors", "V", nullptr, nullptr, 0, true, false,
     "the values with an edge to V: what comes right before it\n",
     "Prints each value that has an edge to V, one a line.\n", answerNeighbours<false>},
    {"path", "A B", nullptr, nullptr, 0, true, false, "a path with the fewest edges from A to B\n",
     "Prints a path with the fewest edges from A to B, one value a line in the order\n"
     "of its edges (of several, the smallest); A alone when A is B; exits 1 when\n"
     "there is none.\n",
     answerPath},
    {"components", "", nullptr, nullptr, 0, true, false,
     "the weakly connected components, one a line\n",
     "Prints the weakly connected components (edge direction ignored), one a line.\n",
     answerComponents},
    {"dot", "", nullptr, nullptr, 0, false, true, "the graph in Graphviz's DOT language\n",
     "Prints the graph in Graphviz's DOT language, for dot -Tsvg.\n", answerDot},
    {"stats", "", nullptr, nullptr, 0, false, false,
     "counts of values, nodes, edges, sources, sinks, components\n",
     "Prints the numbers of values, nodes (values named alone), edges, sources,\n"
     "sinks and strongly connected components, the largest component's size, and\n"
     "whether the graph is acyclic.\n",
     answerStats},
};

std::size_t operandCount(const Command& command) {
  const std::string operands = command.operands;
  return operands.empty()
             ? 0
             : 1 + static_cast<std::size_t>(std::count(operands.begin(), operands.end(), ' '));
}

// "order [--condense]", "cycles [--simple N]", "path A B".
std::string synopsis(const Command& command) {
  std::string line = command.name;
  line += *command.operands != '\0' ? std::string(" ") + command.operands : "";
  if (command.option != nullptr) {
    line += std::string(" [") + command.option +
            (command.number != nullptr ? std::string(" ") + command.number : "") + "]";
  }
  return line;
}

// The text of digraph --help, with a line for each command from the table.
std::string usage() {
  std::string text =
      "usage: digraph [OPTIONS] COMMAND [OPTIONS] [ARGS] [FILE]\n"
      "\n"
      "Answers questions about a directed graph kept as an edge list: a line \"a b\" is\n"
      "the edge a -> b (a comes before b, b depends on a), a line \"a\" names a value,\n"
      "'#' starts a comment line; values with blanks are written in double quotes.\n"
      "FILE is read, or standard input when FILE is - or absent. Options may stand\n"
      "anywhere on the line.\n"
      "\n"
      "Commands:\n";
  for (const Command& command : kCommands) {
    std::string name = "  " + synopsis(command);
    name.resize(std::max<std::size_t>(name.size() + 1, 24), ' ');
    const std::string summary = command.summary;
    for (std::size_t start = 0; start < summary.size();) {
      const std::size_t end = summary.find('\n', start) + 1;
      text += (start == 0 ? name : std::string(24, ' ')) + summary.substr(start, end - start);
      start = end;
    }
  }
  return text +
         "\n"
         "Options for every command:\n"
         "  --tsort               read tsort's format: whitespace-separated tokens taken in\n"
         "                        pairs, across lines (\"a a\" names a value)\n"
         "  --reverse             turn every edge read around: for files of lines\n"
         "                        \"package dependency\"\n"
         "  --count               the number of lines instead of the lines (the commands\n"
         "                        that print lists)\n"
         "  -h, --help            this text; 'digraph COMMAND --help' for one command\n"
         "  --version             the version of digraph\n"
         "  --                    what follows is not an option\n"
         "\n"
         "Values are printed as the edge list writes them, one a line unless said\n"
         "otherwise; several on a line are separated by one space, ascending (but for\n"
         "path and cycles --simple, whose lines follow the edges). In messages, a value\n"
         "with control bytes or bytes that are not UTF-8 is quoted, those bytes as \\xHH.\n"
         "\n"
         "Exit status: 0 answered; 1 no answer because of the graph (a cycle, printed as\n"
         "'cycle: a -> b -> a'; no path; a value not in the graph); 2 bad usage, input\n"
         "that cannot be read, output that cannot be written, or memory exhausted.\n";
}

std::string commandUsage(const Command& command) {
  return "usage: digraph " + synopsis(command) + " [--tsort] [--reverse]" +
         (command.lists ? " [--count]" : "") + " [FILE]\n" + command.details;
}

// Reads the graph as the command needs it: an index straight from the file,
// or through a graph for the tsort format and the commands that need one.
Failure readInput(const std::string& file, const Request& request, bool needsGraph, Input& input) {
  const int fd = tool_io::openInput(file);
  if (fd < 0) {
    return Failure{2, file + ": " + std::strerror(errno)};
  }
  tool_io::fd_input buffer(fd);
  std::istream in(&buffer);
  try {
    if (request.tsort) {
      readTsort(in, input.graph);
    } else if (needsGraph) {
      readEdges(in, input.graph);
    } else {
      input.index = readIndex<std::string>(in);
    }
  } catch (const graph_io_error& e) {
    return Failure{2,
                   file + ": " + (buffer.error() != 0 ? std::strerror(buffer.error()) : e.what())};
  }
  if (request.tsort && !needsGraph) {
    input.index = Index(input.graph);
  }
  if (request.reverse) {
    if (needsGraph) {
      input.graph = reversed(input.graph);
    } else {
      input.index = reversed(input.index);
    }
  }
  return kAnswered;
}

// Counts the lines written to it and keeps nothing: what --count prints.
class line_counter : public std::streambuf {
 public:
  std::size_t lines() const { return lines_; }

 protected:
  int_type overflow(int_type c) override {
    lines_ += traits_type::eq_int_type(c, traits_type::to_int_type('\n')) ? 1 : 0;
    return traits_type::not_eof(c);
  }
  std::streamsize xsputn(const char* s, std::streamsize n) override {
    lines_ += static_cast<std::size_t>(std::count(s, s + n, '\n'));
    return n;
  }

 private:
  std::size_t lines_ = 0;
};

const Command* findCommand(const std::string& name) {
  for (const Command& c : kCommands) {
    if (name == c.name) {
      return &c;
    }
  }
  return nullptr;
}

// Whether some command's option takes a number after it.
bool takesNumber(const std::string& option) {
  for (const Command& c : kCommands) {
    if (c.option != nullptr && option == c.option && c.number != nullptr) {
      return true;
    }
  }
  return false;
}

// Parses the command line and runs the command; its answer goes to `out`,
// which is written only when the run answers. Options may stand anywhere
// before "--", global ones and the command's own alike.
Failure run(int argc, char** argv, std::ostream& out) {
  Request request;
  bool help = false, version = false, options = true;
  std::vector<std::string> positional;
  std::vector<std::pair<std::string, std::string>> own;  // the command's options, and numbers
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (options && arg == "--") {
      options = false;
    } else if (!options || arg.size() < 2 || arg[0] != '-') {
      positional.push_back(arg);
    } else if (arg == "--help" || arg == "-h") {
      help = true;
    } else if (arg == "--version") {
      version = true;
    } else if (arg == "--tsort" || arg == "--reverse" || arg == "--count") {
      (arg == "--tsort"     ? request.tsort
       : arg == "--reverse" ? request.reverse
                            : request.count) = true;
    } else if (takesNumber(arg)) {
      if (++i == argc) {
        return usageError(arg + " needs a number");
      }
      own.push_back(std::make_pair(arg, std::string(argv[i])));
    } else {
      own.push_back(std::make_pair(arg, std::string()));
    }
  }
  if (version) {
    out << "digraph (graph_container) " GRAPH_CONTAINER_VERSION "\n";
    return kAnswered;
  }
  if (!positional.empty() && positional[0] == "help") {
    help = true;
    positional.erase(positional.begin());
  }
  if (positional.empty()) {
    if (help) {
      out << usage();
      return kAnswered;
    }
    return usageError("no command");
  }
  const Command* command = findCommand(positional[0]);
  if (command == nullptr) {
    return usageError("unknown command '" + positional[0] + "'");
  }
  if (help) {
    out << commandUsage(*command);
    return kAnswered;
  }
  for (const std::pair<std::string, std::string>& option : own) {
    if (command->option == nullptr || option.first != command->option) {
      return usageError("unknown option '" + option.first + "' for " + command->name);
    }
    request.option = true;
    if (command->number != nullptr) {
      const char* digits = option.second.c_str();
      char* end = nullptr;
      errno = 0;
      const unsigned long long n = std::strtoull(digits, &end, 10);
      if (*digits < '0' || *digits > '9' || *end != '\0' || errno != 0 || n < command->least) {
        return usageError(option.first + " needs a number" +
                          (command->least > 0 ? " of at least " + std::to_string(command->least)
                                              : std::string()) +
                          ", not '" + option.second + "'");
      }
      request.number = static_cast<std::size_t>(n);
    }
  }
  if (request.count && !command->lists) {
    return usageError(std::string("unknown option '--count' for ") + command->name);
  }
  const std::size_t want = operandCount(*command);
  if (positional.size() - 1 < want || positional.size() - 1 > want + 1) {
    return usageError(std::string(command->name) + " takes " +
                      (want == 0   ? "no value"
                       : want == 1 ? "one value"
                                   : "two values") +
                      " and at most one file");
  }
  const std::string file = positional.size() - 1 > want ? positional.back() : "-";
  request.values.assign(positional.begin() + 1,
                        positional.begin() + 1 + static_cast<std::ptrdiff_t>(want));

  Input input;
  const Failure read = readInput(file, request, command->needsGraph, input);
  if (read.status != 0) {
    return read;
  }
  for (const std::string& v : request.values) {
    if (!input.index.contains(v)) {
      return Failure{1, shown(v) + " is not a value of the graph"};
    }
  }
  if (!request.count) {
    return command->answer(request, input, out);
  }
  line_counter counter;
  std::ostream counted(&counter);
  const Failure answered = command->answer(request, input, counted);
  if (answered.status == 0) {
    out << counter.lines() << '\n';
  }
  return answered;
}

}  // namespace

int main(int argc, char** argv) {
#if defined(M_MMAP_THRESHOLD) && defined(M_TRIM_THRESHOLD)
  // One run, then exit: memory freed while the graph is read (arrays that
  // grew) is kept for what comes next rather than handed back to the system
  // and faulted in again (bench: digraph_run.py, about 8%).
  mallopt(M_MMAP_THRESHOLD, 1 << 30);
  mallopt(M_TRIM_THRESHOLD, 1 << 30);
#endif
  tool_io::fd_output buffer(STDOUT_FILENO);
  std::ostream out(&buffer);
  Failure result = kAnswered;
  try {
    result = run(argc, argv, out);
  } catch (const std::bad_alloc&) {  // the buffered answer is dropped
    result = Failure{2, "memory exhausted"};
  } catch (const std::length_error&) {  // more than a container can hold
    result = Failure{2, "memory exhausted"};
  }
  if (result.status != 0) {
    const bool cycle = result.message.compare(0, 6, "cycle:") == 0;
    std::cerr << (cycle ? "" : "digraph: ") << result.message << '\n';
    return result.status;
  }
  if (!out.flush()) {
    std::cerr << "digraph: write error: " << std::strerror(buffer.error()) << '\n';
    return 2;
  }
  return 0;
}
