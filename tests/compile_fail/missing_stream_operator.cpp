// Uses the I/O functions on graph<K>, where K meets the container's
// requirements but may lack the stream operator a function needs. The macro
// picks the call: WRITE_EDGES, WRITE_DOT or READ_EDGES; with HAS_OPERATORS, K
// has both operators and this must compile.

#include <sstream>

#include <graph_container/io.h>

using namespace graph_container;

struct K {
  int v = 0;
  bool operator<(const K& o) const { return v < o.v; }
  bool operator==(const K& o) const { return v == o.v; }
};

#ifdef HAS_OPERATORS
std::ostream& operator<<(std::ostream& out, const K& k) {
  return out << k.v;
}
std::istream& operator>>(std::istream& in, K& k) {
  return in >> k.v;
}
#endif

int main() {
  graph<K> g;
  g.addEdge(K(), K());
  std::ostringstream out;
  std::istringstream in("1 2\n");
#if defined(WRITE_EDGES) || defined(HAS_OPERATORS)
  writeEdges(out, g);
#endif
#if defined(WRITE_DOT) || defined(HAS_OPERATORS)
  writeDot(out, g);
#endif
#if defined(READ_EDGES) || defined(HAS_OPERATORS)
  readEdges(in, g);
#endif
  return static_cast<int>(out.str().size() % 2);
}
