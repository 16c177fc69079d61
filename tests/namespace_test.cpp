// The library declares nothing at global scope but `graph` and `par`: a program
// that has global functions and types of its own under the library's names
// compiles beside every public header (a library declaration of the same
// name and signature at global scope would be a redefinition or make the
// calls ambiguous), calls its own through ordinary lookup, and reaches the
// library's through graph_container::. Prints nothing; exits 0 when every
// call went where it should.

#include <cstddef>
#include <istream>
#include <sstream>
#include <string>
#include <vector>

#include <graph_container.h>
#include <graph_container/algorithms.h>
#include <graph_container/dependencies.h>
#include <graph_container/edit.h>
#include <graph_container/formats.h>
#include <graph_container/index.h>
#include <graph_container/io.h>

// The program's own, with the signatures the library's functions have.
template <class T>
std::vector<T> vertices(const graph<T>&) {
  return std::vector<T>(3);
}
template <class T>
int successors(const graph<T>&, const T&) {
  return 7;
}
template <class T>
graph<T> reversed(const graph<T>& g) {
  return g;
}
template <class T>
std::size_t readEdges(std::istream&, graph<T>&) {
  return 42;
}
template <class T>
int condensation(const graph<T>&) {
  return 9;
}
template <class T>
int readDot(std::istream&, graph<T>&) {
  return 11;
}
// Types and namespaces under the library's names.
struct graph_index {};
struct vertex {};
struct graph_io_error {};
struct format_options {};
struct topological_sort_result {};
struct graph_detail {};
struct detail {};
int graph_node = 0;

int main() {
  graph<int> g;
  g.addEdge(1, 2).addEdge(2, 3);
  std::istringstream in("4 5\n");
  int failures = 0;
  failures += vertices(g).size() == 3 ? 0 : 1;
  failures += successors(g, 1) == 7 ? 0 : 1;
  failures += reversed(g).hasEdge(1, 2) ? 0 : 1;
  failures += readEdges(in, g) == 42 ? 0 : 1;
  failures += condensation(g) == 9 ? 0 : 1;
  std::istringstream dot("digraph { 6 -> 7 }");
  failures += readDot(dot, g) == 11 ? 0 : 1;

  // The library's, by their qualified names; graph and par are the same
  // entities in its namespace.
  graph_container::graph<int>& same = g;
  graph_container::par<int> key;
  key.first = 1;
  key.second = 2;
  failures += same.edges.count(key) == 1 ? 0 : 1;
  failures += graph_container::vertices(g).size() == 3 ? 0 : 1;
  failures += graph_container::reversed(g).hasEdge(2, 1) ? 0 : 1;
  failures += graph_container::readEdges(in, g) == 1 ? 0 : 1;
  failures += graph_container::condensation(g).components.size() == 5 ? 0 : 1;
  graph_container::readDot(dot, g, graph_container::format_options());
  failures += g.hasEdge(6, 7) ? 0 : 1;
  const graph_container::graph_index<int> ix(g);
  failures += ix.find(5) != ix.npos ? 0 : 1;
  return failures + graph_node;
}
