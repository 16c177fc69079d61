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
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <new>
#include <sstream>
#include <string>

#include <graph_container/algorithms.h>
#include <graph_container/io.h>

using namespace graph_container;

namespace {

const char* const kProgram = "build_order";

int fail(const std::string& message) {
  std::cerr << kProgram << ": " << message << '\n';
  return 2;
}

// The system's reason for the last failure, or `otherwise` when it gave none.
std::string reason(const char* otherwise) {
  return errno != 0 ? std::strerror(errno) : otherwise;
}

int run(std::istream& in, const std::string& name, bool dot) {
  graph<std::string> g;
  try {
    errno = 0;
    readEdges(in, g);
  } catch (const graph_io_error& e) {
    return fail(name + ": " + (in.bad() ? reason(e.what()) : e.what()));
  }
  if (&in == &std::cin && std::ferror(stdin)) {  // std::cin reads through stdin
    return fail(name + ": " + reason("cannot be read"));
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
        std::cerr << ' ' << messageText(v) << " ->";
      }
      std::cerr << ' ' << messageText(sorted.cycle.front()) << '\n';
      return 1;
    }
    for (const std::string& v : sorted.order) {
      out += v;
      out += '\n';
    }
  }
  errno = 0;
  if (!std::cout.write(out.data(), static_cast<std::streamsize>(out.size())).flush()) {
    return fail("write error: " + reason("the output failed"));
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
  try {
    if (std::strcmp(file, "-") == 0) {
      return run(std::cin, file, dot);
    }
    errno = 0;
    std::ifstream in(file, std::ios::binary);
    if (!in) {
      return fail(std::string(file) + ": " + reason("cannot be opened"));
    }
    return run(in, file, dot);
  } catch (const std::bad_alloc&) {
    return fail("memory exhausted");
  }
}
