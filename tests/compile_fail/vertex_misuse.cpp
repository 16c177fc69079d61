// A vertex number of a graph_index is not a value and not a plain integer:
// with INTEGER_AS_VERTEX an int is passed where a vertex is taken, with
// VERTEX_AS_INTEGER a vertex is used as a number without number(). Each must
// fail with one error that names the vertex type; with VALID_USE, the same
// code with the conversions spelled out compiles.

#include <cstddef>

#include <graph_container/index.h>

using namespace graph_container;

int main() {
  graph<int> g;
  g.addEdge(5, 6);
  const graph_index<int> ix(g);
#if defined(INTEGER_AS_VERTEX)
  return static_cast<int>(ix.successors(0).size());
#elif defined(VERTEX_AS_INTEGER)
  const std::size_t n = ix.find(5);
  return static_cast<int>(n);
#else
  const std::size_t n = ix.find(5).number();
  return static_cast<int>(ix.successors(graph_index<int>::vertex(0)).size() + n);
#endif
}
