// Uses graph<N> where N lacks exactly one requirement, chosen by a macro:
// MISSING_DEFAULT, MISSING_COPY, MISSING_ASSIGN, MISSING_LESS or MISSING_EQUAL.
// With none of them defined, N meets every requirement and this must compile.
// It calls every public function of every header: since the requirement is
// reported once for N, exactly one error in all shows that no function adds
// one of its own.

#include <sstream>
#include <vector>

#include <graph_container.h>
#include <graph_container/algorithms.h>
#include <graph_container/dependencies.h>
#include <graph_container/edit.h>
#include <graph_container/index.h>
#include <graph_container/io.h>

using namespace graph_container;

// Its operator< never orders two values and its operator== calls them equal, so a set of N holds
// at most one element. The graphs built in main therefore have at most one node, and the one
// possible edge is a self loop.
struct N {
#ifdef MISSING_DEFAULT
  // Declaring this constructor is what takes the implicit default constructor away. It also leaves
  // node() a way to create an N.
  explicit N(int) {}
#else
  // Has to be spelled out: the copy constructor declared below, even when deleted, suppresses the
  // implicit default constructor.
  N() = default;
#endif
#ifdef MISSING_COPY
  // A declared copy constructor also means there is no implicit move constructor, so moving an N
  // fails here as well.
  N(const N&) = delete;
#else
  N(const N&) = default;
#endif
#ifdef MISSING_ASSIGN
  // Rules out move assignment too, since none is declared implicitly beside it.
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

// Hands out a reference to one static object, so main can name a value without copying, assigning
// or default-constructing an N. An error then comes from the headers and not from this file's own
// calls.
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
// Takes no characters and leaves the stream state alone, so reading an N never fails by itself.
std::istream& operator>>(std::istream& in, N&) {
  return in;
}

int main() {
  graph<N> g;
  g.addNode(node()).addEdge(node(), node());
  g.removeEdge(node(), node());
  graph<N> copy(g);
  const graph_index<N> ix(g);
  // From here on n only gathers results so that each call is used. The sum has no meaning; bools
  // count as 0 or 1.
  std::size_t n = ix.size() + ix.countEdges() + ix.find(node()).number() + ix.contains(node());
  for (const graph_index<N>::vertex v : ix.allVertices()) {
    n += ix.successors(v).size() + ix.predecessors(v).size() + ix.outDegree(v) + ix.inDegree(v) +
         ix.hasEdge(v, v) + ix.isNode(v) + (ix.value(v) == node());
  }
  n += vertices(g).size() + vertices(ix).size();
  for (const N& w : successors(g, node())) {  // a range of const N&, whatever N lacks
    static_cast<void>(w);
    ++n;
  }
  n += successors(ix, node()).size() + predecessors(g, node()).size() +
       predecessors(ix, node()).size();
  n += breadthFirst(g, node()).size() + breadthFirst(ix, node()).size();
  n += depthFirst(g, node()).size() + depthFirst(ix, node()).size();
  n += hasPath(g, node(), node()) + hasPath(ix, node(), node());
  n += shortestPath(g, node(), node()).size() + shortestPath(ix, node(), node()).size();
  // The two calls read different fields of the result type, so both overloads and both fields are
  // compiled. The later pairs with a cycle field do the same.
  n += topologicalSort(g).order.size() + topologicalSort(ix).cycle.size();
  n += stronglyConnectedComponents(g).size() + stronglyConnectedComponents(ix).size();
  n += outDegree(g, node()) + outDegree(ix, node()) + inDegree(g, node()) + inDegree(ix, node());
  n += descendants(g, node()).size() + descendants(ix, node()).size();
  n += ancestors(g, node()).size() + ancestors(ix, node()).size();
  n += isAcyclic(g) + isAcyclic(ix);
  n += topologicalGenerations(g).generations.size() + topologicalGenerations(ix).cycle.size();
  n += transitiveReduction(g).reduced.countEdges() + transitiveReduction(ix).cycle.size();
  n += transitiveReductionIndex(ix).reduced.countEdges() + transitiveReductionIndex(g).cycle.size();
  n += longestPath(g).path.size() + longestPath(ix).cycle.size();
  n += condensation(g).dag.countEdges() + condensation(ix).components.size();
  n += weaklyConnectedComponents(g).size() + weaklyConnectedComponents(ix).size();
  n += cyclicComponents(g).size() + cyclicComponents(ix).size();
  n += simpleCycles(g, 3).size() + simpleCycles(ix, 3).size();
  // Edits the copy, so g is not changed while reversed(g) reads it in the same expression.
  n += removeNode(copy, node()) + reversed(g).countEdges();
  n += inducedSubgraph(g, std::vector<N>()).countEdges();
  std::ostringstream out;
  writeEdges(out, g);
  writeEdges(out, ix);
  writeDot(out, g);
  std::istringstream in("");
  n += readEdges(in, g);
  std::istringstream again("");
  // N must be given explicitly because the stream argument says nothing about the node type.
  n += readIndex<N>(again).size() + edgeListText(node()).size();
  return copy.hasEdge(node(), node()) ? 0 : static_cast<int>(n + g.countEdges());
}
