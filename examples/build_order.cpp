// build_order: prints an order in which things can be built.
//
//   build_order [--dot] [FILE]
//
// Reads an edge list (graph_io.h's format) from FILE, or from standard input
// without one, where the line "a b" means that a comes before b and a line
// with one value names a value that nothing constrains. Prints every value,
// one a line, in the lexicographically smallest order that puts each value
// after all that must come before it. With --dot, prints the graph as a
// Graphviz picture instead.
//
// Exit status: 0 on success; 1 when the input has a cycle, which is printed
// to standard error as "cycle: a -> b -> c -> a"; 2 for input that cannot be
// read ("NAME: line N: reason"), a file that cannot be opened ("NAME: reason")
// or a wrong command line.

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>

#include "graph_algorithms.h"
#include "graph_io.h"

namespace {

int usage() {
  std::cerr << "usage: build_order [--dot] [FILE]\n";
  return 2;
}

int run(std::istream& in, const std::string& name, bool dot) {
  graph<std::string> g;
  try {
    readEdges(in, g);
  } catch (const graph_io_error& e) {
    std::cerr << name << ": " << e.what() << '\n';
    return 2;
  }
  if (dot) {
    writeDot(std::cout, g);
    return std::cout.flush() ? 0 : 2;
  }
  const topological_sort_result<std::string> sorted = topologicalSort(g);
  if (!sorted.cycle.empty()) {
    std::cerr << "cycle:";
    for (const std::string& v : sorted.cycle) {
      std::cerr << ' ' << v << " ->";
    }
    std::cerr << ' ' << sorted.cycle.front() << '\n';
    return 1;
  }
  for (const std::string& v : sorted.order) {
    std::cout << v << '\n';
  }
  return std::cout.flush() ? 0 : 2;
}

}  // namespace

int main(int argc, char** argv) {
  bool dot = false;
  const char* file = nullptr;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--dot") == 0) {
      dot = true;
    } else if (file == nullptr && (argv[i][0] != '-' || argv[i][1] == '\0')) {
      file = argv[i];
    } else {
      return usage();
    }
  }
  if (file == nullptr || std::strcmp(file, "-") == 0) {
    return run(std::cin, "<stdin>", dot);
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    std::cerr << file << ": " << std::strerror(errno) << '\n';
    return 2;
  }
  return run(in, file, dot);
}
