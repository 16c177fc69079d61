// digraph: answers questions about a dependency graph kept in a text file.
//
//   digraph COMMAND [OPTIONS] [ARGS] [FILE]
//
// Reads graph_io.h's edge list ("a b": the edge a -> b, a comes before b;
// "a": a value) from FILE, or from standard input when FILE is "-" or absent;
// with --tsort, tsort's format instead. Prints values as the edge list writes
// them, quoted where needed. See usage() for the commands and exit status.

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
#include <string>
#include <utility>
#include <vector>

#include <graph_container/algorithms.h>
#include <graph_container/dependencies.h>
#include <graph_container/index.h>
#include <graph_container/io.h>
#include "tool_io.h"

using namespace graph_container;

namespace {

using Graph = graph<std::string>;
using Index = graph_index<std::string>;

// What went wrong, with the exit status it calls for.
struct Failure {
  int status;
  std::string message;  // printed after "digraph: "; a cycle is printed as it stands
};

Failure usageError(const std::string& reason) {
  return Failure{2, reason + " (digraph --help for usage)"};
}

std::string text(const std::string& v) {
  return edgeListText(v);
}

void printLine(std::ostream& out, const std::vector<std::string>& values) {
  for (std::size_t i = 0; i < values.size(); ++i) {
    out << (i == 0 ? "" : " ") << text(values[i]);
  }
  out << '\n';
}

void printEach(std::ostream& out, const std::vector<std::string>& values) {
  for (const std::string& v : values) {
    out << text(v) << '\n';
  }
}

Failure cycleFailure(const std::vector<std::string>& cycle) {
  std::string message = "cycle:";
  for (const std::string& v : cycle) {
    message += ' ' + text(v) + " ->";
  }
  return Failure{1, message + ' ' + text(cycle.front())};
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

// What a command is asked: its values (V, or A and B), whether its option was
// given, and the option's number where it takes one.
struct Request {
  std::vector<std::string> values;
  bool option = false;
  std::size_t number = 0;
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

const Failure kAnswered{0, ""};

Failure answerOrder(const Request& request, const Input& in, std::ostream& out) {
  if (request.option) {
    for (const std::vector<std::string>& line : condensedLines(in.index, false)) {
      printLine(out, line);
    }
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
    for (const std::vector<std::string>& line : condensedLines(in.index, true)) {
      printLine(out, line);
    }
    return kAnswered;
  }
  const topological_generations_result<std::string> levels = topologicalGenerations(in.index);
  if (!levels.cycle.empty()) {
    return cycleFailure(levels.cycle);
  }
  for (const std::vector<std::string>& level : levels.generations) {
    printLine(out, level);
  }
  return kAnswered;
}

Failure answerCycles(const Request& request, const Input& in, std::ostream& out) {
  for (const std::vector<std::string>& c :
       request.option ? simpleCycles(in.index, request.number) : cyclicComponents(in.index)) {
    printLine(out, c);
  }
  return kAnswered;
}

Failure answerReduce(const Request&, const Input& in, std::ostream& out) {
  const transitive_reduction_index_result<std::string> reduced = transitiveReductionIndex(in.index);
  if (!reduced.cycle.empty()) {
    return cycleFailure(reduced.cycle);
  }
  writeEdges(out, reduced.reduced);
  return kAnswered;
}

Failure answerDescendants(const Request& request, const Input& in, std::ostream& out) {
  printEach(out, descendants(in.index, request.values[0]));
  return kAnswered;
}

Failure answerAncestors(const Request& request, const Input& in, std::ostream& out) {
  printEach(out, ancestors(in.index, request.values[0]));
  return kAnswered;
}

Failure answerPath(const Request& request, const Input& in, std::ostream& out) {
  const std::vector<std::string> path =
      shortestPath(in.index, request.values[0], request.values[1]);
  if (path.empty()) {
    return Failure{1, "no path from " + text(request.values[0]) + " to " + text(request.values[1])};
  }
  printEach(out, path);
  return kAnswered;
}

Failure answerComponents(const Request&, const Input& in, std::ostream& out) {
  for (const std::vector<std::string>& c : weaklyConnectedComponents(in.index)) {
    printLine(out, c);
  }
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
  bool needsGraph;       // answered from the graph itself, not from an index
  const char* summary;   // for digraph --help: what it prints, lines of 54 columns
  const char* details;   // for digraph COMMAND --help, after its usage line
  Answer answer;
};

const Command kCommands[] = {
    {"order", "", "--condense", nullptr, false,
     "every value, each after all that come before it: the\n"
     "smallest such order; --condense: the strongly connected\n"
     "components instead, one a line, so cycles still get an order\n",
     "Prints every value, one a line, in the smallest order that puts each after all\n"
     "that come before it; on a cycle, prints it to standard error and exits 1.\n"
     "--condense: each strongly connected component on a line, values ascending,\n"
     "components in the smallest order of their smallest values.\n",
     answerOrder},
    {"layers", "", "--condense", nullptr, false,
     "what can run side by side: one generation a line\n",
     "Prints one generation a line: first the values nothing comes before, then\n"
     "those whose predecessors all stand in earlier lines. On a cycle, exits 1.\n"
     "--condense: the generations of the strongly connected components, each line\n"
     "holding the values of its components, ascending.\n",
     answerLayers},
    {"cycles", "", "--simple", "N", false,
     "the strongly connected components that hold a cycle, one\n"
     "a line; --simple N: the first N elementary cycles instead\n",
     "Prints each strongly connected component with more than one value or a\n"
     "self-loop, one a line; nothing when there is no cycle (exit 0).\n"
     "--simple N: the first N elementary cycles in lexicographic order, each from\n"
     "its smallest value, following the edges.\n",
     answerCycles},
    {"reduce", "", nullptr, nullptr, false, "the transitive reduction, as an edge list\n",
     "Prints the transitive reduction as an edge list: the values that stand alone,\n"
     "then the fewest edges that keep every path, ascending. On a cycle, exits 1.\n",
     answerReduce},
    {"descendants", "V", nullptr, nullptr, false, "every value that V comes before\n",
     "Prints every value other than V that a path leads to from V, one a line.\n",
     answerDescendants},
    {"ancestors", "V", nullptr, nullptr, false, "every value that comes before V\n",
     "Prints every value other than V from which a path leads to V, one a line.\n",
     answerAncestors},
    {"path", "A B", nullptr, nullptr, false, "a path with the fewest edges from A to B\n",
     "Prints a path with the fewest edges from A to B, one value a line (of several,\n"
     "the smallest); A alone when A is B; exits 1 when there is none.\n",
     answerPath},
    {"components", "", nullptr, nullptr, false, "the weakly connected components, one a line\n",
     "Prints the weakly connected components (edge direction ignored), one a line.\n",
     answerComponents},
    {"dot", "", nullptr, nullptr, true, "the graph in Graphviz's DOT language\n",
     "Prints the graph in Graphviz's DOT language, for dot -Tsvg.\n", answerDot},
    {"stats", "", nullptr, nullptr, false,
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
      "usage: digraph COMMAND [OPTIONS] [ARGS] [FILE]\n"
      "\n"
      "Answers questions about a directed graph kept as an edge list: a line \"a b\" is\n"
      "the edge a -> b (a comes before b, b depends on a), a line \"a\" names a value,\n"
      "'#' starts a comment line; values with blanks are written in double quotes.\n"
      "FILE is read, or standard input when FILE is - or absent.\n"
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
         "Options:\n"
         "  --tsort               read tsort's format: whitespace-separated tokens taken in\n"
         "                        pairs, across lines (\"a a\" names a value)\n"
         "  --help                this text; 'digraph COMMAND --help' for one command\n"
         "  --                    what follows is not an option\n"
         "\n"
         "Values are printed as the edge list writes them, one a line unless said\n"
         "otherwise; several on a line are separated by one space, ascending.\n"
         "\n"
         "Exit status: 0 answered; 1 no answer because of the graph (a cycle, printed as\n"
         "'cycle: a -> b -> a'; no path; a value not in the graph); 2 bad usage, input\n"
         "that cannot be read, or output that cannot be written.\n";
}

std::string commandUsage(const Command& command) {
  return "usage: digraph " + synopsis(command) + " [--tsort] [FILE]\n" + command.details;
}

// Reads the graph as the command needs it: an index straight from the file,
// or through a graph for the tsort format and the commands that need one.
Failure readInput(const std::string& file, bool tsort, bool needsGraph, Input& input) {
  const int fd = tool_io::openInput(file);
  if (fd < 0) {
    return Failure{2, file + ": " + std::strerror(errno)};
  }
  tool_io::fd_input buffer(fd);
  std::istream in(&buffer);
  try {
    if (tsort) {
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
  if (tsort && !needsGraph) {
    input.index = Index(input.graph);
  }
  return kAnswered;
}

// Parses the command line and runs the command; its answer goes to `out`,
// which is written only when the run answers.
Failure run(int argc, char** argv, std::ostream& out) {
  if (argc < 2) {
    return usageError("no command");
  }
  const std::string first = argv[1];
  if (first == "--help" || first == "-h") {
    out << usage();
    return kAnswered;
  }
  const Command* command = nullptr;
  for (const Command& c : kCommands) {
    command = first == c.name ? &c : command;
  }
  if (command == nullptr) {
    return usageError("unknown command '" + first + "'");
  }
  bool tsort = false, options = true;
  Request request;
  std::vector<std::string> positional;
  for (int i = 2; i < argc; ++i) {
    const std::string arg = argv[i];
    if (options && arg == "--") {
      options = false;
    } else if (options && arg == "--help") {
      out << commandUsage(*command);
      return kAnswered;
    } else if (options && arg == "--tsort") {
      tsort = true;
    } else if (options && command->option != nullptr && arg == command->option) {
      request.option = true;
      if (command->number != nullptr) {
        if (++i == argc) {
          return usageError(arg + " needs a number");
        }
        char* end = nullptr;
        errno = 0;
        const unsigned long long n = std::strtoull(argv[i], &end, 10);
        if (argv[i][0] < '0' || argv[i][0] > '9' || *end != '\0' || errno != 0) {
          return usageError(arg + " needs a number, not '" + std::string(argv[i]) + "'");
        }
        request.number = static_cast<std::size_t>(n);
      }
    } else if (options && arg.size() > 1 && arg[0] == '-') {
      return usageError("unknown option '" + arg + "' for " + command->name);
    } else {
      positional.push_back(arg);
    }
  }
  const std::size_t want = operandCount(*command);
  if (positional.size() < want || positional.size() > want + 1) {
    return usageError(std::string(command->name) + " takes " +
                      (want == 0   ? "no value"
                       : want == 1 ? "one value"
                                   : "two values") +
                      " and at most one file");
  }
  const std::string file = positional.size() > want ? positional.back() : "-";
  request.values.assign(positional.begin(), positional.begin() + static_cast<std::ptrdiff_t>(want));

  Input input;
  const Failure read = readInput(file, tsort, command->needsGraph, input);
  if (read.status != 0) {
    return read;
  }
  if (std::strcmp(command->name, "path") != 0) {
    for (const std::string& v : request.values) {
      if (!input.index.contains(v)) {
        return Failure{1, text(v) + " is not a value of the graph"};
      }
    }
  }
  return command->answer(request, input, out);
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
  const Failure result = run(argc, argv, out);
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
