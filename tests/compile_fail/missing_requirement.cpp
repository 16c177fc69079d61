// Uses graph<N> where N lacks exactly one requirement, chosen by a macro:
// MISSING_DEFAULT, MISSING_COPY, MISSING_ASSIGN, MISSING_LESS or MISSING_EQUAL.
// With none of them defined, N meets every requirement and this must compile.

#include "graph_container.h"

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

int main() {
  graph<N> g;
  g.addNode(node()).addEdge(node(), node());
  g.removeEdge(node(), node());
  graph<N> copy(g);
  return copy.hasEdge(node(), node()) ? 0 : static_cast<int>(g.countEdges());
}
