// Uses graph<N> where N lacks exactly one requirement, chosen by a macro:
// MISSING_DEFAULT, MISSING_COPY, MISSING_ASSIGN, MISSING_LESS or MISSING_EQUAL.
// With none of them defined, N meets every requirement and this must compile.
// It calls every public function of every header: since the requirement is
// reported once for N, exactly one error in all shows that no function adds
// one of its own.

#include <sstream>

#include "graph_algorithms.h"
#include "graph_container.h"
#include "graph_index.h"
#include "graph_io.h"

struct N {
#ifdef MISSING_DEFAULT
  explicit N(int) {}
#else
  N() = default;
#endif
#ifdef MISSING_COPY
  N(const N&) = delete;
#else
  N(const N&) = default;
#endif
#ifdef MISSING_ASSIGN
  N& operator=(const N&) = delete;
#else
  N& operator=(const N&) = default;
#endif
#ifndef MISSING_LESS
  bool operator<(const N&) const {
    return false;
  }
#endif
#ifndef MISSING_EQUAL
  bool operator==(const N&) const {
    return true;
  }
#endif
};

inline const N& node() {
#ifdef MISSING_DEFAULT
  static const N n(0);
#else
  static const N n;
#endif
  return n;
}

std::ostream& operator<<(std::ostream& out, const N&) {
  return out;
}
std::istream& operator>>(std::istream& in, N&) {
  return in;
}

int main() {
  graph<N> g;
  g.addNode(node()).addEdge(node(), node());
  g.removeEdge(node(), node());
  graph<N> copy(g);
  const graph_index<N> ix(g);
  std::size_t n = ix.size() + ix.edgeCount() + ix.find(node()) + ix.contains(node());
  if (ix.size() != 0) {
    n += ix.successors(0).size() + ix.predecessors(0).size() + ix.outDegree(0) + ix.inDegree(0) +
         ix.hasEdge(0, 0) + (ix.value(0) == node());
  }
  n += vertices(g).size() + vertices(ix).size();
  for (const auto& w : successors(g, node())) {
    n += w == node();
  }
  n += successors(ix, node()).size() + predecessors(g, node()).size() +
       predecessors(ix, node()).size();
  n += breadthFirst(g, node()).size() + breadthFirst(ix, node()).size();
  n += depthFirst(g, node()).size() + depthFirst(ix, node()).size();
  n += hasPath(g, node(), node()) + hasPath(ix, node(), node());
  n += shortestPath(g, node(), node()).size() + shortestPath(ix, node(), node()).size();
  n += topologicalSort(g).order.size() + topologicalSort(ix).cycle.size();
  n += stronglyConnectedComponents(g).size() + stronglyConnectedComponents(ix).size();
  std::ostringstream out;
  writeEdges(out, g);
  writeDot(out, g);
  std::istringstream in("");
  n += readEdges(in, g);
  return copy.hasEdge(node(), node()) ? 0 : static_cast<int>(n + g.countEdges());
}
