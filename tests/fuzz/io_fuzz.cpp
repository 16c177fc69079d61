// Fuzz target for readEdges: arbitrary bytes read into a graph<std::string>
// a graph<int> and a graph<double> that already hold something. Each read either succeeds or
// throws graph_io_error and leaves the graph exactly as it was. What was read
// must survive writeEdges and readEdges again unchanged.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

#include <graph_container/io.h>

using namespace graph_container;

namespace {

template <class T>
bool sameGraph(const graph<T>& a, const graph<T>& b) {
  if (a.nodes != b.nodes || a.edges.size() != b.edges.size()) {
    return false;
  }
  auto it = b.edges.begin();
  for (const auto& entry : a.edges) {
    if (!(entry.first.first == it->first.first) || !(entry.first.second == it->first.second) ||
        entry.second != 1 || it->second != 1) {
      return false;
    }
    ++it;
  }
  return true;
}

[[noreturn]] void fail(const char* what) {
  std::fprintf(stderr, "io_fuzz: %s\n", what);
  std::abort();
}

template <class T>
void check(const std::string& input, const T& a, const T& b) {
  graph<T> g;
  g.addNode(a).addEdge(a, b);
  const graph<T> before = g;
  std::istringstream in(input);
  try {
    readEdges(in, g);
  } catch (const graph_io_error&) {
    if (!sameGraph(g, before)) {
      fail("a failed read changed the graph");
    }
    return;
  }
  std::ostringstream out;
  writeEdges(out, g);
  graph<T> again;
  std::istringstream back(out.str());
  readEdges(back, again);
  if (!sameGraph(g, again)) {
    fail("writeEdges then readEdges did not rebuild the graph");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  check<std::string>(input, "", "a b");
  check<int>(input, -1, 7);
  check<double>(input, -0.5, 1e300);
  return 0;
}
