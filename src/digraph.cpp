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

const char* const kUsage =
    "usage: digraph COMMAND [OPTIONS] [ARGS] [FILE]\n"
    "\n"
    "Answers questions about a directed graph kept as an edge list: a line \"a b\" is\n"
    "the edge a -> b (a comes before b, b depends on a), a line \"a\" names a value,\n"
    "'#' starts a comment line; values with blanks are written in double quotes.\n"
    "FILE is read, or standard input when FILE is - or absent.\n"
    "\n"
    "Commands:\n"
    "  order [--condense]    every value, each after all that come before it: the\n"
    "                        smallest such order; --condense: the strongly connected\n"
    "                        components instead, one a line, so cycles still get an order\n"
    "  layers [--condense]   what can run side by side: one generation a line\n"
    "  cycles [--simple N]   the strongly connected components that hold a cycle, one\n"
    "                        a line; --simple N: the first N elementary cycles instead\n"
    "  reduce                the transitive reduction, as an edge list\n"
    "  descendants V         every value that V comes before\n"
    "  ancestors V           every value that comes before V\n"
    "  path A B              a path with the fewest edges from A to B\n"
    "  components            the weakly connected components, one a line\n"
    "  dot                   the graph in Graphviz's DOT language\n"
    "  stats                 counts of values, nodes, edges, sources, sinks, components\n"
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

struct Command {
  const char* name;
  int values;         // V, or A and B
  const char* flag;   // its one option, or nullptr
  const char* usage;  // its one-line usage and what it prints
};

const Command kCommands[] = {
    {"order", 0, "--condense",
     "usage: digraph order [--condense] [--tsort] [FILE]\n"
     "Prints every value, one a line, in the smallest order that puts each after all\n"
     "that come before it; on a cycle, prints it to standard error and exits 1.\n"
     "--condense: each strongly connected component on a line, values ascending,\n"
     "components in the smallest order of their smallest values.\n"},
    {"layers", 0, "--condense",
     "usage: digraph layers [--condense] [--tsort] [FILE]\n"
     "Prints one generation a line: first the values nothing comes before, then\n"
     "those whose predecessors all stand in earlier lines. On a cycle, exits 1.\n"
     "--condense: the generations of the strongly connected components, each line\n"
     "holding the values of its components, ascending.\n"},
    {"cycles", 0, "--simple",
     "usage: digraph cycles [--simple N] [--tsort] [FILE]\n"
     "Prints each strongly connected component with more than one value or a\n"
     "self-loop, one a line; nothing when there is no cycle (exit 0).\n"
     "--simple N: the first N elementary cycles in lexicographic order, each from\n"
     "its smallest value, following the edges.\n"},
    {"reduce", 0, nullptr,
     "usage: digraph reduce [--tsort] [FILE]\n"
     "Prints the transitive reduction as an edge list: the values that stand alone,\n"
     "then the fewest edges that keep every path, ascending. On a cycle, exits 1.\n"},
    {"descendants", 1, nullptr,
     "usage: digraph descendants V [--tsort] [FILE]\n"
     "Prints every value other than V that a path leads to from V, one a line.\n"},
    {"ancestors", 1, nullptr,
     "usage: digraph ancestors V [--tsort] [FILE]\n"
     "Prints every value other than V from which a path leads to V, one a line.\n"},
    {"path", 2, nullptr,
     "usage: digraph path A B [--tsort] [FILE]\n"
     "Prints a path with the fewest edges from A to B, one value a line (of several,\n"
     "the smallest); A alone when A is B; exits 1 when there is none.\n"},
    {"components", 0, nullptr,
     "usage: digraph components [--tsort] [FILE]\n"
     "Prints the weakly connected components (edge direction ignored), one a line.\n"},
    {"dot", 0, nullptr,
     "usage: digraph dot [--tsort] [FILE]\n"
     "Prints the graph in Graphviz's DOT language, for dot -Tsvg.\n"},
    {"stats", 0, nullptr,
     "usage: digraph stats [--tsort] [FILE]\n"
     "Prints the numbers of values, nodes (values named alone), edges, sources,\n"
     "sinks and strongly connected components, the largest component's size, and\n"
     "whether the graph is acyclic.\n"},
};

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

// Answers `command` on the snapshot on `out`, which is written only once
// the answer is known; a Failure when there is no answer. (dot, which needs
// the graph itself, is answered where it is read.)
Failure answer(const Command& command, bool flag, std::size_t simple,
               const std::vector<std::string>& args, const Index& ix, std::ostream& out) {
  const std::string name = command.name;
  for (const std::string& v : args) {
    if (!ix.contains(v) && name != "path") {
      return Failure{1, text(v) + " is not a value of the graph"};
    }
  }
  if (name == "order" && !flag) {
    const topological_sort_result<std::string> sorted = topologicalSort(ix);
    if (!sorted.cycle.empty()) {
      return cycleFailure(sorted.cycle);
    }
    printEach(out, sorted.order);
  } else if ((name == "order" || name == "layers") && flag) {
    for (const std::vector<std::string>& line : condensedLines(ix, name == "layers")) {
      printLine(out, line);
    }
  } else if (name == "layers") {
    const topological_generations_result<std::string> levels = topologicalGenerations(ix);
    if (!levels.cycle.empty()) {
      return cycleFailure(levels.cycle);
    }
    for (const std::vector<std::string>& level : levels.generations) {
      printLine(out, level);
    }
  } else if (name == "cycles") {
    for (const std::vector<std::string>& c :
         flag ? simpleCycles(ix, simple) : cyclicComponents(ix)) {
      printLine(out, c);
    }
  } else if (name == "reduce") {
    const transitive_reduction_index_result<std::string> reduced = transitiveReductionIndex(ix);
    if (!reduced.cycle.empty()) {
      return cycleFailure(reduced.cycle);
    }
    writeEdges(out, reduced.reduced);
  } else if (name == "descendants" || name == "ancestors") {
    const std::vector<std::string> found =
        name == "descendants" ? descendants(ix, args[0]) : ancestors(ix, args[0]);
    printEach(out, found);
  } else if (name == "path") {
    const std::vector<std::string> path = shortestPath(ix, args[0], args[1]);
    if (path.empty()) {
      return Failure{1, "no path from " + text(args[0]) + " to " + text(args[1])};
    }
    printEach(out, path);
  } else if (name == "components") {
    for (const std::vector<std::string>& c : weaklyConnectedComponents(ix)) {
      printLine(out, c);
    }
  } else {                                            // stats
    std::size_t sources = 0, sinks = 0, largest = 0;  // largest strong component
    for (const Index::vertex v : ix.allVertices()) {
      sources += ix.inDegree(v) == 0 ? 1 : 0;
      sinks += ix.outDegree(v) == 0 ? 1 : 0;
    }
    const std::vector<std::vector<std::string>> strong = stronglyConnectedComponents(ix);
    for (const std::vector<std::string>& c : strong) {
      largest = std::max(largest, c.size());
    }
    out << "values: " << ix.size() << '\n';
    std::size_t nodes = 0;
    for (const Index::vertex v : ix.allVertices()) {
      nodes += ix.isNode(v) ? 1 : 0;
    }
    out << "nodes: " << nodes << '\n';
    out << "edges: " << ix.countEdges() << '\n';
    out << "sources: " << sources << '\n';
    out << "sinks: " << sinks << '\n';
    out << "strongly connected components: " << strong.size() << '\n';
    out << "largest strongly connected component: " << largest << '\n';
    out << "acyclic: " << (isAcyclic(ix) ? "yes" : "no") << '\n';
  }
  return Failure{0, ""};
}

// Parses the command line and runs the command; its answer goes to `out`,
// which is written only when the run answers.
Failure run(int argc, char** argv, std::ostream& out) {
  if (argc < 2) {
    return usageError("no command");
  }
  const std::string first = argv[1];
  if (first == "--help" || first == "-h") {
    out << kUsage;
    return Failure{0, ""};
  }
  const Command* command = nullptr;
  for (const Command& c : kCommands) {
    command = first == c.name ? &c : command;
  }
  if (command == nullptr) {
    return usageError("unknown command '" + first + "'");
  }
  bool flag = false, tsort = false, options = true;
  std::size_t simple = 0;
  std::vector<std::string> positional;
  for (int i = 2; i < argc; ++i) {
    const std::string arg = argv[i];
    if (options && arg == "--") {
      options = false;
    } else if (options && arg == "--help") {
      out << command->usage;
      return Failure{0, ""};
    } else if (options && arg == "--tsort") {
      tsort = true;
    } else if (options && command->flag != nullptr && arg == command->flag) {
      flag = true;
      if (std::strcmp(command->flag, "--simple") == 0) {
        if (++i == argc) {
          return usageError("--simple needs a number");
        }
        char* end = nullptr;
        errno = 0;
        const unsigned long long n = std::strtoull(argv[i], &end, 10);
        if (argv[i][0] < '0' || argv[i][0] > '9' || *end != '\0' || errno != 0) {
          return usageError("--simple needs a number, not '" + std::string(argv[i]) + "'");
        }
        simple = static_cast<std::size_t>(n);
      }
    } else if (options && arg.size() > 1 && arg[0] == '-') {
      return usageError("unknown option '" + arg + "' for " + command->name);
    } else {
      positional.push_back(arg);
    }
  }
  const std::size_t want = static_cast<std::size_t>(command->values);
  if (positional.size() < want || positional.size() > want + 1) {
    return usageError(std::string(command->name) + " takes " +
                      (want == 0   ? "no value"
                       : want == 1 ? "one value"
                                   : "two values") +
                      " and at most one file");
  }
  const std::string file = positional.size() > want ? positional.back() : "-";
  positional.resize(want);

  const int fd = tool_io::openInput(file);
  if (fd < 0) {
    return Failure{2, file + ": " + std::strerror(errno)};
  }
  tool_io::fd_input buffer(fd);
  std::istream in(&buffer);
  // The questions are asked of a graph_index read straight from the file;
  // tsort's format and the picture go through a graph.
  const bool dot = std::strcmp(command->name, "dot") == 0;
  Graph g;
  Index ix;
  try {
    if (tsort) {
      readTsort(in, g);
    } else if (dot) {
      readEdges(in, g);
    } else {
      ix = readIndex<std::string>(in);
    }
  } catch (const graph_io_error& e) {
    return Failure{2,
                   file + ": " + (buffer.error() != 0 ? std::strerror(buffer.error()) : e.what())};
  }
  if (dot) {
    writeDot(out, g);
    return Failure{0, ""};
  }
  if (tsort) {
    ix = Index(g);
  }
  return answer(*command, flag, simple, positional, ix, out);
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
