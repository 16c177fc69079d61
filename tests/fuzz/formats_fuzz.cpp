// Fuzz target for readDot, readAdjacency, readNodeLink and readGraphML: arbitrary bytes read into a
// graph<std::string> that already holds something, as DOT (directed, then
// undirected with labels), as adjacency lines, as node-link JSON and as GraphML. Each read either
// succeeds, adding to the graph and keeping what it held, or throws graph_io_error and leaves the
// graph exactly as it was.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

#include <graph_container/formats.h>

using namespace graph_container;

namespace {

[[noreturn]] void fail(const char* what) {
  std::fprintf(stderr, "formats_fuzz: %s\n", what);
  std::abort();
}

template <class Read>
void check(const std::string& input, const Read& read) {
  graph<std::string> g;
  g.addNode("kept").addEdge("kept", "too");
  const graph<std::string> before = g;
  std::istringstream in(input);
  try {
    read(in, g);
  } catch (const graph_io_error&) {
    if (!(g == before)) {
      fail("a failed read changed the graph");
    }
    return;
  }
  if (g.nodes.count("kept") == 0 || !g.hasEdge("kept", "too")) {
    fail("a read lost what the graph held");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  check(input, [](std::istream& in, graph<std::string>& g) { readDot(in, g); });
  check(input, [](std::istream& in, graph<std::string>& g) {
    format_options options;
    options.undirected = true;
    options.labels = true;
    readDot(in, g, options);
  });
  check(input, [](std::istream& in, graph<std::string>& g) { readAdjacency(in, g); });
  check(input, [](std::istream& in, graph<std::string>& g) {
    format_options options;
    options.undirected = true;
    readNodeLink(in, g, options);
  });
  check(input, [](std::istream& in, graph<std::string>& g) { readGraphML(in, g); });
  check(input, [](std::istream& in, graph<std::string>& g) {
    format_options options;
    options.undirected = true;
    readGraphML(in, g, options);
  });
  return 0;
}
