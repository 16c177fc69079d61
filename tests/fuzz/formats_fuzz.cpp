// Fuzz target for readDot, readAdjacency, readNodeLink and readGraphML: arbitrary bytes read into a
// graph<std::string> that already holds something, as DOT (directed, then
// undirected with labels), as adjacency lines, as node-link JSON and as GraphML. Each read either
// succeeds, adding to the graph and keeping what it held, or throws graph_io_error and leaves the
// graph exactly as it was; and a stream that hands the bytes out a few at a time gives the same
// graph or the same error.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

#include <graph_container/formats.h>

#include "trickle_buffer.h"

using namespace graph_container;

namespace {

[[noreturn]] void fail(const char* what) {
  std::fprintf(stderr, "formats_fuzz: %s\n", what);
  std::abort();
}

// Reads `input` into g with `read`; the error message, or "" if it read.
template <class Read>
std::string readInto(std::istream& in, graph<std::string>& g, const Read& read) {
  try {
    read(in, g);
  } catch (const graph_io_error& e) {
    return e.what();
  }
  return "";
}

template <class Read>
void check(const std::string& input, const Read& read) {
  graph<std::string> g;
  g.addNode("kept").addEdge("kept", "too");
  const graph<std::string> before = g;
  std::istringstream in(input);
  const std::string error = readInto(in, g, read);
  if (!error.empty()) {
    if (!(g == before)) {
      fail("a failed read changed the graph");
    }
  } else if (g.nodes.count("kept") == 0 || !g.hasEdge("kept", "too")) {
    fail("a read lost what the graph held");
  }
  // The same answer, graph or error, a few characters at a time.
  graph<std::string> again = before;
  test_support::trickle_buffer pieces(input, 7);
  std::istream slow(&pieces);
  if (readInto(slow, again, read) != error || !(again == g)) {
    fail("a stream read a few characters at a time gave another answer");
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
