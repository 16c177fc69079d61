// graph_container/feedback.h
//
// The fewest edges that break every cycle of a graph, as a free function
// template in namespace graph_container over a `graph<T>` or a
// `graph_index<T>`:
//
//   graph<std::string> g;
//   g.addEdge("a", "b").addEdge("b", "c").addEdge("c", "a").addEdge("c", "b");
//   feedback_edges_result<std::string> cut = feedbackEdges(g);
//   cut.edges;     // {{"b", "c"}}: one edge breaks both cycles
//   cut.smallest;  // true: no smaller set exists
//
// Every self-loop is in the answer; every other edge in it joins two values
// of one strongly connected component, and each component is broken on its
// own: exactly, with the fewest edges, when it has at most 20 values (an
// exhaustive search over the orders of its values, O(2^n n), well under a
// second); beyond, by Eades, Lin and Smyth's ordering of the component or of
// its reverse, whichever leaves fewer edges going back, then cut down to the
// edges needed: put back alone, each edge returned closes a cycle. That last
// step keeps a topological order of what is kept by Pearce and Kelly's
// algorithm, near linear on sparse graphs. Nothing recurses; g is never
// changed; exceptions from T or the allocator propagate.
//
// Functions                 result
//   feedbackEdges(g)        the edges to remove, ascending, and whether they are the fewest

#ifndef GRAPH_CONTAINER_FEEDBACK_H_
#define GRAPH_CONTAINER_FEEDBACK_H_

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "graph_container.h"
#include "graph_container/detail/dispatch.h"
#include "graph_container/detail/feedback.h"
#include "graph_container/detail/prebuilt.h"
#include "graph_container/index.h"

namespace graph_container {
inline namespace v1 {

// feedback_edges_result<T>
//
// `edges`: edges of g whose removal leaves it acyclic, ascending, none
// removable from the set; empty exactly when g is acyclic. `smallest`: true
// when no smaller set exists (every strongly connected component had at most
// 20 values); false when it is the heuristic's.
template <class T>
struct feedback_edges_result {
  std::vector<std::pair<T, T>> edges;
  bool smallest = true;
};

// feedbackEdges()
//
// See the header comment. O(V log V + E) on an index, plus O(2^n n) for each
// component of n <= 20 values and O(k (n + m)) for the k edges cut in each
// larger one of n values and m edges.
template <class G>
feedback_edges_result<detail::value_of<G>> feedbackEdges(const G& g) {
  using T = detail::value_of<G>;
  using S = detail::stored_node<T>;
  const detail::index_for<T> ix(g);
  feedback_edges_result<S> result;
  for (const detail::vertex_pair& e : detail::feedbackArcs(ix.rows(), result.smallest)) {
    result.edges.emplace_back(ix->values()[e.first], ix->values()[e.second]);
  }
  return detail::cast_result<feedback_edges_result<T>>(std::move(result));
}

}  // namespace v1
}  // namespace graph_container

#if defined(GRAPH_CONTAINER_EXTERN_TEMPLATE)
// Compiled once, in graph_container::compiled (detail/prebuilt.h).
namespace graph_container {
inline namespace v1 {
GRAPH_CONTAINER_EXTERN_TEMPLATE feedback_edges_result<std::string> feedbackEdges(
    const graph<std::string>&);
GRAPH_CONTAINER_EXTERN_TEMPLATE feedback_edges_result<std::string> feedbackEdges(
    const graph_index<std::string>&);
}  // namespace v1
}  // namespace graph_container
#endif

#endif  // GRAPH_CONTAINER_FEEDBACK_H_
