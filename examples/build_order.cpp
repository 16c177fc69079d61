// build_order: prints an order in which things can be built.
//
//   build_order [--dot] [FILE]
//
// Reads an edge list (<graph_container/io.h>'s format) from FILE, or from standard input
// without one or with "-", where the line "a b" means that a comes before b
// and a line with one value names a value that nothing constrains. Prints
// every value, one a line, in the lexicographically smallest order that puts
// each value after all that must come before it. With --dot, prints the
// graph as a Graphviz picture instead.
//
// Exit status: 0 on success; 1 when the input has a cycle, which is printed
// to standard error as "cycle: a -> b -> c -> a"; 2 for a wrong command line,
// input that cannot be read ("build_order: NAME: line N: reason"), a file
// that cannot be opened or read ("build_order: NAME: reason", the system's
// reason), or output that cannot be written ("build_order: write error:
// reason").

#include <cerrno>
#include <cstring>
#include <iostream>
#include <new>
#include <sstream>
#include <streambuf>
#include <string>

#include <graph_container/algorithms.h>
#include <graph_container/io.h>
#include "tool_io.h"

using namespace graph_container;

namespace {

const char* const kProgram = "build_order";

int fail(const std::string& message) {
  std::cerr << kProgram << ": " << message << '\n';
  return 2;
}

int run(int fd, const std::string& name, bool dot) {
  tool_io::fd_input buffer(fd);
  std::istream in(&buffer);
  graph<std::string> g;
  try {
    readEdges(in, g);
  } catch (const graph_io_error& e) {
    return fail(name + ": " + (buffer.error() != 0 ? std::strerror(buffer.error()) : e.what()));
  }
  std::string out;
  if (dot) {
    std::ostringstream picture;
    writeDot(picture, g);
    out = picture.str();
  } else {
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
      out += v;
      out += '\n';
    }
  }
  if (!tool_io::writeAll(out)) {
    return fail(std::string("write error: ") + std::strerror(errno));
  }
  return 0;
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
      std::cerr << "usage: build_order [--dot] [FILE]\n";
      return 2;
    }
  }
  if (file == nullptr || std::strcmp(file, "-") == 0) {
    file = "-";
  }
  const int fd = tool_io::openInput(file);
  if (fd < 0) {
    return fail(std::string(file) + ": " + std::strerror(errno));
  }
  try {
    return run(fd, file, dot);
  } catch (const std::bad_alloc&) {
    return fail("memory exhausted");
  }
}
