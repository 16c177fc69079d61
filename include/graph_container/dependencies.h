// graph_container/dependencies.h
//
// The questions asked of a dependency graph (packages, build steps, imports)
// after its topological order, as free function templates over a `graph<T>`
// or a `graph_index<T>` snapshot of one:
//
//   graph<std::string> g;  // an edge a -> b: a comes before b
//   g.addEdge("libc", "zlib").addEdge("zlib", "curl").addEdge("libc", "curl");
//   descendants(g, "libc");                 // {"curl", "zlib"}: what depends on it
//   ancestors(g, "curl");                   // {"libc", "zlib"}: what it needs
//   topologicalGenerations(g).generations;  // {{"libc"}, {"zlib"}, {"curl"}}
//   transitiveReduction(g).reduced;         // without libc -> curl
//   simpleCycles(g, 10);                    // none
//
// V(g) is as in graph_algorithms.h: the values of `g.nodes` and every value an
// edge names. Results are exact and deterministic: whatever could come in
// more than one order comes ascending by T's `<`. Every function also takes a
// `const graph_index<T>&` in place of the graph, with the same results. A
// function that needs the whole graph builds a graph_index of it
// (graph_index.h); nothing recurses; the requirements on T are the
// container's. Unlike NetworkX, a cycle is a result, not an exception: the
// functions that need an acyclic graph return it in their `cycle` member.
//
// Functions                      result
//   outDegree(g, v)              the number of edges from v
//   inDegree(g, v)               the number of edges to v
//   descendants(g, v)            every w != v that v reaches, ascending
//   ancestors(g, v)              every w != v that reaches v, ascending
//   isAcyclic(g)                 whether g has no cycle (a self-loop is one)
//   topologicalGenerations(g)    what can run side by side, level by level
//   transitiveReduction(g)       the fewest edges that keep every path
//   transitiveReductionIndex(ix) the same, kept as a graph_index
//   longestPath(g)               a path with the most edges
//   condensation(g)              the strong components and the DAG between them
//   weaklyConnectedComponents(g) components when direction is ignored
//   cyclicComponents(g)          the strong components that hold a cycle
//   simpleCycles(g, limit)       the first `limit` elementary cycles
//
// Editing a graph (removeNode, reversed, inducedSubgraph) is in graph_edit.h.

#ifndef GRAPH_CONTAINER_DEPENDENCIES_H_
#define GRAPH_CONTAINER_DEPENDENCIES_H_

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <utility>
#include <vector>

#include "graph_container/algorithms.h"
#include "graph_container.h"
#include "graph_container/index.h"

namespace graph_container {

// topological_generations_result<T>
//
// generations[0] holds every vertex without predecessors, and each next one
// the vertices whose predecessors all stand in earlier ones, each ascending.
// On a cycle, `generations` is empty and `cycle` is the one topologicalSort
// gives.
template <class T>
struct topological_generations_result {
  std::vector<std::vector<T>> generations;
  std::vector<T> cycle;
};

// transitive_reduction_result<T>
//
// `reduced` has the `nodes` of g and the fewest edges that keep every path of
// g (for a graph without cycles there is exactly one such set). On a cycle,
// `reduced` is empty and `cycle` is the one topologicalSort gives.
template <class T>
struct transitive_reduction_result {
  graph<T> reduced;
  std::vector<T> cycle;
};

// transitive_reduction_index_result<T>
//
// The same reduction as a graph_index<T>: `reduced` has the vertices of ix,
// each a node where it is one in ix (without cycles, every vertex with an
// edge keeps one), and only the kept edges. On a cycle, `reduced` is empty
// and `cycle` is the one topologicalSort gives.
template <class T>
struct transitive_reduction_index_result {
  graph_index<T> reduced;
  std::vector<T> cycle;
};

// longest_path_result<T>
//
// `path` is a path with the most edges, of all such the lexicographically
// smallest; one vertex (the smallest) when there are vertices but no edges,
// empty for an empty graph. On a cycle, `path` is empty and `cycle` is the one
// topologicalSort gives.
template <class T>
struct longest_path_result {
  std::vector<T> path;
  std::vector<T> cycle;
};

// condensation_result<T>
//
// `components` is exactly stronglyConnectedComponents(g); `dag` has the nodes
// 0..components.size()-1 and an edge i -> j, i != j, when some edge of g leads
// from a vertex of components[i] to one of components[j].
template <class T>
struct condensation_result {
  std::vector<std::vector<T>> components;
  graph<std::size_t> dag;
};

// outDegree(), inDegree()
//
// The number of edges from / to v; 0 for a value outside V(g); a self-loop
// counts in both. On a graph: outDegree O(log E + the result), inDegree O(E)
// (the map is ordered by source). On an index: O(log V).
template <class T>
std::size_t outDegree(const graph<T>& g, const detail::value_arg<T>& v);
template <class T>
std::size_t outDegree(const graph_index<T>& ix, const detail::value_arg<T>& v);
template <class T>
std::size_t inDegree(const graph<T>& g, const detail::value_arg<T>& v);
template <class T>
std::size_t inDegree(const graph_index<T>& ix, const detail::value_arg<T>& v);

// descendants(), ancestors()
//
// descendants: every w other than v with a path of one or more edges from v
// to w; ancestors: every w other than v with such a path from w to v. Both
// ascending; v itself never, even on a cycle (as in NetworkX); empty for a
// value outside V(g). On a graph, descendants searches from v as breadthFirst
// does (local while it stays small); ancestors builds an index. On an index,
// O(V + the edges reached).
template <class T>
std::vector<T> descendants(const graph<T>& g, const detail::value_arg<T>& v);
template <class T>
std::vector<T> descendants(const graph_index<T>& ix, const detail::value_arg<T>& v);
template <class T>
std::vector<T> ancestors(const graph<T>& g, const detail::value_arg<T>& v);
template <class T>
std::vector<T> ancestors(const graph_index<T>& ix, const detail::value_arg<T>& v);

// isAcyclic()
//
// Whether g has no cycle; a self-loop is a cycle. O(V + E) on an index.
template <class T>
bool isAcyclic(const graph<T>& g);
template <class T>
bool isAcyclic(const graph_index<T>& ix);

// topologicalGenerations()
//
// See topological_generations_result. O(V log V + E) on an index.
template <class T>
topological_generations_result<T> topologicalGenerations(const graph<T>& g);
template <class T>
topological_generations_result<T> topologicalGenerations(const graph_index<T>& ix);

// transitiveReduction()
//
// See transitive_reduction_result. O(V E) in the worst case (each vertex's
// reach is walked once), as for any exact method; the result graph is built
// in order, in O(N + E').
template <class T>
transitive_reduction_result<T> transitiveReduction(const graph<T>& g);
template <class T>
transitive_reduction_result<T> transitiveReduction(const graph_index<T>& ix);

// transitiveReductionIndex()
//
// See transitive_reduction_index_result. The reduction of transitiveReduction
// without building a graph, which on large graphs costs more than finding the
// edges: for printing it, writeEdges(out, result.reduced) (graph_io.h) gives
// the text writeEdges gives for transitiveReduction(ix).reduced.
template <class T>
transitive_reduction_index_result<T> transitiveReductionIndex(const graph_index<T>& ix);

// longestPath()
//
// See longest_path_result. O(V + E) on an index.
template <class T>
longest_path_result<T> longestPath(const graph<T>& g);
template <class T>
longest_path_result<T> longestPath(const graph_index<T>& ix);

// condensation()
//
// See condensation_result. O(V + E log E) on an index.
template <class T>
condensation_result<T> condensation(const graph<T>& g);
template <class T>
condensation_result<T> condensation(const graph_index<T>& ix);

// weaklyConnectedComponents()
//
// The components of g when edge direction is ignored: every vertex in exactly
// one, each ascending, ordered by their smallest value. O(V + E) on an index.
template <class T>
std::vector<std::vector<T>> weaklyConnectedComponents(const graph<T>& g);
template <class T>
std::vector<std::vector<T>> weaklyConnectedComponents(const graph_index<T>& ix);

// cyclicComponents()
//
// The strongly connected components that hold a cycle: those with more than
// one vertex, and single vertices with a self-loop; each ascending, ordered by
// their smallest value; empty exactly when g is acyclic. Only these are
// copied out, so on a large graph with few cycles this costs far less than
// stronglyConnectedComponents. O(V + E) on an index.
template <class T>
std::vector<std::vector<T>> cyclicComponents(const graph<T>& g);
template <class T>
std::vector<std::vector<T>> cyclicComponents(const graph_index<T>& ix);

// simpleCycles()
//
// The elementary cycles of g (no vertex twice), each starting at its smallest
// vertex and following the edges (a self-loop is {v}): the first `limit` of
// them in lexicographic order of those vectors (a prefix first); 0 gives none.
// Johnson's algorithm, successors ascending, stopped after `limit` cycles: it
// costs O((V + E)(k + 1)) for the k cycles it returns, never in proportion to
// all the cycles there are (a graph can have exponentially many).
template <class T>
std::vector<std::vector<T>> simpleCycles(const graph<T>& g, std::size_t limit);
template <class T>
std::vector<std::vector<T>> simpleCycles(const graph_index<T>& ix, std::size_t limit);

// ---------------------------------------------------------------------------
// Implementation, on detail::stored_node<T> as in graph_algorithms.h.

}  // namespace graph_container

#include "graph_container/detail/dependencies.h"

namespace graph_container {

namespace detail {

template <class S, class T>
std::vector<std::vector<S>> groupsAt(const graph_index<T>& ix,
                                     const std::vector<std::vector<std::uint32_t>>& groups) {
  std::vector<std::vector<S>> out;
  out.reserve(groups.size());
  for (const std::vector<std::uint32_t>& group : groups) {
    out.push_back(valuesAt<S>(ix, group));
  }
  return out;
}

// Vertex i of the index in components[component[i]], components ascending;
// a vertex whose component is kNoVertex in none.
template <class S, class T>
std::vector<std::vector<S>> grouped(const graph_index<T>& ix,
                                    const std::vector<std::uint32_t>& component,
                                    std::size_t count) {
  std::vector<std::vector<S>> out(count);
  for (std::uint32_t v = 0; v < ix.size(); ++v) {
    if (component[v] != kNoVertex) {
      out[component[v]].push_back(ix.value(v));
    }
  }
  return out;
}

// The vertices of an acyclic index in topological order, or, with `cycle`
// filled, nothing.
template <class S, class T>
std::vector<std::uint32_t> orderOrCycle(const graph_index<T>& ix, std::vector<S>& cycle) {
  std::vector<std::uint32_t> order = flatten(generationsOf(ix));
  if (order.size() != ix.size()) {
    cycle = valuesAt<S>(ix, findCycle(ix));
    order.clear();
  }
  return order;
}

}  // namespace detail

template <class T>
std::size_t outDegree(const graph<T>& g, const detail::value_arg<T>& v) {
  const successor_range<T> r = successors(g, v);
  return static_cast<std::size_t>(std::distance(r.begin(), r.end()));
}
template <class T>
std::size_t outDegree(const graph_index<T>& ix, const detail::value_arg<T>& v) {
  const std::size_t i = ix.find(v);
  return i == graph_index<T>::npos ? 0 : ix.outDegree(i);
}

template <class T>
std::size_t inDegree(const graph<T>& g, const detail::value_arg<T>& v) {
  const detail::stored_node<T>& target = v;
  std::size_t count = 0;
  for (const auto& entry : g.edges) {
    count += detail::equivalent(entry.first.second, target) ? 1 : 0;
  }
  return count;
}
template <class T>
std::size_t inDegree(const graph_index<T>& ix, const detail::value_arg<T>& v) {
  const std::size_t i = ix.find(v);
  return i == graph_index<T>::npos ? 0 : ix.inDegree(i);
}

template <class T>
std::vector<T> descendants(const graph<T>& g, const detail::value_arg<T>& v) {
  using namespace detail;
  using S = stored_node<T>;
  const S& start = v;
  std::vector<S> reached =
      searchFrom<std::vector<S>>(g, start, breadth_first<never>{never()}, values_of<S>());
  reached.erase(reached.begin());  // the start, reached first and only then
  std::sort(reached.begin(), reached.end());
  return cast_result<std::vector<T>>(std::move(reached));
}
template <class T>
std::vector<T> descendants(const graph_index<T>& ix, const detail::value_arg<T>& v) {
  using namespace detail;
  const std::size_t i = ix.find(v);
  std::vector<stored_node<T>> out;
  if (i != graph_index<T>::npos) {
    out = valuesAt<stored_node<T>>(ix, reachableFrom<true>(ix, static_cast<std::uint32_t>(i)));
  }
  return cast_result<std::vector<T>>(std::move(out));
}

template <class T>
std::vector<T> ancestors(const graph<T>& g, const detail::value_arg<T>& v) {
  return ancestors(graph_index<T>(g), v);
}
template <class T>
std::vector<T> ancestors(const graph_index<T>& ix, const detail::value_arg<T>& v) {
  using namespace detail;
  const std::size_t i = ix.find(v);
  std::vector<stored_node<T>> out;
  if (i != graph_index<T>::npos) {
    out = valuesAt<stored_node<T>>(ix, reachableFrom<false>(ix, static_cast<std::uint32_t>(i)));
  }
  return cast_result<std::vector<T>>(std::move(out));
}

template <class T>
bool isAcyclic(const graph<T>& g) {
  return isAcyclic(graph_index<T>(g));
}
template <class T>
bool isAcyclic(const graph_index<T>& ix) {
  return detail::smallestTopologicalOrder(ix).size() == ix.size();
}

template <class T>
topological_generations_result<T> topologicalGenerations(const graph<T>& g) {
  return topologicalGenerations(graph_index<T>(g));
}
template <class T>
topological_generations_result<T> topologicalGenerations(const graph_index<T>& ix) {
  using namespace detail;
  using S = stored_node<T>;
  topological_generations_result<S> result;
  const std::vector<std::vector<std::uint32_t>> levels = generationsOf(ix);
  if (flatten(levels).size() == ix.size()) {
    result.generations = groupsAt<S>(ix, levels);
  } else {
    result.cycle = valuesAt<S>(ix, findCycle(ix));
  }
  return cast_result<topological_generations_result<T>>(std::move(result));
}

template <class T>
transitive_reduction_result<T> transitiveReduction(const graph<T>& g) {
  return transitiveReduction(graph_index<T>(g));
}
template <class T>
transitive_reduction_result<T> transitiveReduction(const graph_index<T>& ix) {
  using namespace detail;
  using S = stored_node<T>;
  transitive_reduction_result<S> result;
  const std::vector<std::uint32_t> order = orderOrCycle(ix, result.cycle);
  if (result.cycle.empty()) {
    for (std::uint32_t v = 0; v < ix.size(); ++v) {
      if (ix.isNode(v)) {
        result.reduced.nodes.emplace_hint(result.reduced.nodes.end(), ix.value(v));
      }
    }
    for (const auto& e : reductionEdges(ix, order)) {  // ascending: each goes in last
      par<S> key;
      key.first = ix.value(e.first);
      key.second = ix.value(e.second);
      result.reduced.edges.emplace_hint(result.reduced.edges.end(), std::move(key), 1);
    }
  }
  return cast_result<transitive_reduction_result<T>>(std::move(result));
}

template <class T>
transitive_reduction_index_result<T> transitiveReductionIndex(const graph_index<T>& ix) {
  using namespace detail;
  using S = stored_node<T>;
  transitive_reduction_index_result<T> result;
  std::vector<S> cycle;
  const std::vector<std::uint32_t> order = orderOrCycle(ix, cycle);
  if (!cycle.empty()) {
    result.cycle = cast_result<std::vector<T>>(std::move(cycle));
    return result;
  }
  csr_arrays<S> arrays;
  arrays.values = ix.values();
  arrays.outOffsets.assign(ix.size() + 1, 0);
  for (const auto& e : reductionEdges(ix, order)) {  // ascending: row by row
    ++arrays.outOffsets[e.first + 1];
    arrays.outTargets.push_back(e.second);
  }
  std::vector<bool> isNode(ix.size());
  for (std::size_t v = 0; v < ix.size(); ++v) {
    arrays.outOffsets[v + 1] += arrays.outOffsets[v];
    isNode[v] = ix.isNode(v);
  }
  result.reduced = graph_index<T>(std::move(arrays), std::move(isNode));
  return result;
}

template <class T>
std::vector<std::vector<T>> cyclicComponents(const graph<T>& g) {
  return cyclicComponents(graph_index<T>(g));
}
template <class T>
std::vector<std::vector<T>> cyclicComponents(const graph_index<T>& ix) {
  using namespace detail;
  std::vector<std::uint32_t> component;
  const std::size_t count = strongComponents(ix, component);
  std::vector<std::uint32_t> size(count, 0);
  std::vector<bool> cyclic(count, false);
  for (std::uint32_t v = 0; v < ix.size(); ++v) {
    cyclic[component[v]] = cyclic[component[v]] || ++size[component[v]] > 1 || ix.hasEdge(v, v);
  }
  // The cyclic components keep their order (by smallest vertex); the rest go.
  std::vector<std::uint32_t> kept(count, kNoVertex);
  std::uint32_t keptCount = 0;
  for (std::size_t c = 0; c < count; ++c) {
    kept[c] = cyclic[c] ? keptCount++ : kNoVertex;
  }
  for (std::uint32_t& c : component) {
    c = kept[c];
  }
  return cast_result<std::vector<std::vector<T>>>(
      grouped<stored_node<T>>(ix, component, keptCount));
}

template <class T>
longest_path_result<T> longestPath(const graph<T>& g) {
  return longestPath(graph_index<T>(g));
}
template <class T>
longest_path_result<T> longestPath(const graph_index<T>& ix) {
  using namespace detail;
  using S = stored_node<T>;
  longest_path_result<S> result;
  const std::vector<std::uint32_t> order = orderOrCycle(ix, result.cycle);
  if (result.cycle.empty()) {
    result.path = valuesAt<S>(ix, longestPathIn(ix, order));
  }
  return cast_result<longest_path_result<T>>(std::move(result));
}

template <class T>
condensation_result<T> condensation(const graph<T>& g) {
  return condensation(graph_index<T>(g));
}
template <class T>
condensation_result<T> condensation(const graph_index<T>& ix) {
  using namespace detail;
  using S = stored_node<T>;
  std::vector<std::uint32_t> component;
  const std::size_t count = strongComponents(ix, component);
  std::vector<std::pair<std::size_t, std::size_t>> between;
  for (std::uint32_t u = 0; u < ix.size(); ++u) {
    for (const std::uint32_t w : ix.successors(u)) {
      if (component[u] != component[w]) {
        between.push_back(std::make_pair(component[u], component[w]));
      }
    }
  }
  std::sort(between.begin(), between.end());
  between.erase(std::unique(between.begin(), between.end()), between.end());
  condensation_result<T> result;
  for (std::size_t c = 0; c < count; ++c) {
    result.dag.nodes.emplace_hint(result.dag.nodes.end(), c);
  }
  for (const std::pair<std::size_t, std::size_t>& e : between) {
    par<std::size_t> key;
    key.first = e.first;
    key.second = e.second;
    result.dag.edges.emplace_hint(result.dag.edges.end(), key, 1);
  }
  result.components = cast_result<std::vector<std::vector<T>>>(grouped<S>(ix, component, count));
  return result;
}

template <class T>
std::vector<std::vector<T>> weaklyConnectedComponents(const graph<T>& g) {
  return weaklyConnectedComponents(graph_index<T>(g));
}
template <class T>
std::vector<std::vector<T>> weaklyConnectedComponents(const graph_index<T>& ix) {
  using namespace detail;
  std::vector<std::uint32_t> component;
  const std::size_t count = weakComponents(ix, component);
  return cast_result<std::vector<std::vector<T>>>(grouped<stored_node<T>>(ix, component, count));
}

template <class T>
std::vector<std::vector<T>> simpleCycles(const graph<T>& g, std::size_t limit) {
  return simpleCycles(graph_index<T>(g), limit);
}
template <class T>
std::vector<std::vector<T>> simpleCycles(const graph_index<T>& ix, std::size_t limit) {
  using namespace detail;
  return cast_result<std::vector<std::vector<T>>>(
      groupsAt<stored_node<T>>(ix, elementaryCycles(ix, limit)));
}

}  // namespace graph_container

#endif  // GRAPH_CONTAINER_DEPENDENCIES_H_
