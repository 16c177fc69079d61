// graph_container/explain.h
//
// Why one value of a dependency graph needs another, what hangs on a value,
// and many "does a reach b" questions answered at once, as free function
// templates and a class template in namespace graph_container, over a
// `graph<T>` or a `graph_index<T>` snapshot of one:
//
//   graph<std::string> g;  // an edge a -> b: a comes before b
//   g.addEdge("libc", "zlib").addEdge("zlib", "curl").addEdge("libc", "ssl")
//    .addEdge("ssl", "curl").addEdge("curl", "git");
//   pathsSubgraph(g, "zlib", "git");        // zlib -> curl -> git: why git needs zlib
//   immediateDominators(g, "libc");         // {curl, libc}, {git, curl}, {ssl, libc}, ...
//   dominatedBy(g, "libc", "curl");         // {"git"}: lost to libc if curl goes
//   reach_index<std::string> reach(g);      // then, in O(1) for most pairs:
//   reach.reaches("libc", "git");           // true
//
// V(g) is as in <graph_container/algorithms.h>: the values of `g.nodes` and
// every value an edge names. Results are exact and deterministic: whatever
// could come in more than one order comes ascending by T's `<`. Every
// function takes a `const graph_index<T>&` in place of the graph, with the
// same results; on a graph it builds an index first (one walk of the edges,
// then O(V log V)). Nothing recurses, so graphs a million edges deep are fine
// with the default stack. The functions only read g; exceptions from T or the
// allocator propagate and leave g as it was.
//
// Functions and types               result
//   pathsSubgraph(g, a, b)          every value and edge on some walk from a to b
//   immediateDominators(g, root)    (v, the last value every path root -> v passes)
//   dominatedBy(g, root, x)         the values root reaches only through x
//   reach_index<T>                  answers reaches(a, b) == hasPath(g, a, b),
//                                   and reaches(pairs) many at once

#ifndef GRAPH_CONTAINER_EXPLAIN_H_
#define GRAPH_CONTAINER_EXPLAIN_H_

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "graph_container.h"
#include "graph_container/detail/adjacency.h"
#include "graph_container/detail/dispatch.h"
#include "graph_container/detail/dominators.h"
#include "graph_container/detail/prebuilt.h"
#include "graph_container/detail/reach_labels.h"
#include "graph_container/detail/value_lookup.h"
#include "graph_container/index.h"

namespace graph_container {
inline namespace v1 {

// pathsSubgraph()
//
// The part of g that explains why b depends on a: the values that a reaches
// and that reach b, and every edge of g between two of them (each lies on a
// walk from a to b), all of them in `nodes` of the result. When a is b, the
// walks from a back to itself: its strongly connected component and the
// edges among its values (a self-loop too), or a alone, with no edge, when a
// lies on no cycle. An empty graph when a does not reach b or either is
// outside V(g). O(V + E) on an index.
template <class G>
graph<detail::value_of<G>> pathsSubgraph(const G& g, const detail::value_arg_of<G>& a,
                                         const detail::value_arg_of<G>& b);

// immediateDominators()
//
// For every value v other than root that root reaches, the pair (v, d) where
// d, its immediate dominator, is the last value other than v through which
// every path from root to v passes (root itself when no other one is);
// ascending by v. Empty when root is outside V(g). O(E log V) (the Semi-NCA
// form of Lengauer and Tarjan's algorithm).
template <class G>
std::vector<std::pair<detail::value_of<G>, detail::value_of<G>>> immediateDominators(
    const G& g, const detail::value_arg_of<G>& root);

// dominatedBy()
//
// What root loses if x goes: the values v other than x that root reaches, on
// every path through x; ascending. Every other value root reaches when x is
// root; empty when root does not reach x or either is outside V(g). O(V + E).
template <class G>
std::vector<detail::value_of<G>> dominatedBy(const G& g, const detail::value_arg_of<G>& root,
                                             const detail::value_arg_of<G>& x);

// reach_index<T>
//
// Built once from a graph or an index, it answers whether a path of zero or
// more edges leads from a to b, exactly as hasPath(g, a, b) does, for every
// pair of values: true for a value and itself, in V(g) or not; false when
// only one of them is in V(g).
//
//   reach_index<std::string> reach(ix);
//   reach.reaches("zlib", "git");         // by value, each found by hash
//   reach.reaches(ix.find("zlib"), v);    // by the vertex numbers of graph_index(g)
//   reach.reaches(pairs);                 // a std::vector<bool>, an answer a pair
//
// It condenses the strongly connected components and labels each with the
// numbers of a depth-first search, distances, its reach to and from 64 to 256
// support vertices (more in denser graphs) and, where they are sparse, filters
// of 256 bits of what it reaches and what reaches it; those answer most
// questions in O(1), and a search that they prune answers the rest
// (detail/reach_labels.h has the method). Building costs O(V log V + E) after
// the index. Memory: the values, the condensed edges (4 bytes each), 76 to
// 188 bytes a vertex, and a hash
// table of 16 bytes a vertex. It holds nothing of g, is copyable and
// movable, and is safe to read from several threads at once (each thread
// searches with marks of its own: 4 bytes a strongly connected component,
// kept for the thread's life, up to 2^20 components, 4 MiB; beyond, a hash
// set as large as each search, made for it).
template <class T>
class reach_index {
  using stored_type = detail::stored_node<T>;

 public:
  using value_type = T;
  using size_type = std::size_t;
  using vertex = graph_container::vertex;

  // Answers for an empty graph: only a value reaches itself.
  reach_index() = default;
  explicit reach_index(const graph<T>& g);
  explicit reach_index(const graph_index<T>& ix);

  // The number of vertices, V(g).
  size_type size() const noexcept { return values_.size(); }

  // Whether a reaches b; see the class comment. The values are found through
  // a hash table where std::hash<T> exists (O(1) expected), by binary search
  // otherwise (O(log V)); then O(1) when the labels decide.
  bool reaches(const stored_type& a, const stored_type& b) const {
    return answer(lookup_.find(values_, a), lookup_.find(values_, b), a, b);
  }
  // For each pair (a, b), in order, whether a reaches b, as reaches(a, b)
  // answers it; several times faster a pair than a call each where the
  // tables exceed the caches, as a batch of pairs loads what it reads ahead.
  std::vector<bool> reaches(const std::vector<std::pair<stored_type, stored_type>>& pairs) const;
  // The same by vertex number: u and v must be vertices of graph_index(g)
  // (checked in every build: the program aborts with a message, as a failed
  // assertion does).
  bool reaches(vertex u, vertex v) const {
    detail::expects(u.number() < size() && v.number() < size(),
                    "reach_index: not a vertex (npos?)");
    return labels_.reaches(static_cast<std::uint32_t>(u.number()),
                           static_cast<std::uint32_t>(v.number()));
  }

  // The vertex number of x in graph_index(g), or npos (vertex()). As
  // reaches() finds values.
  vertex find(const stored_type& x) const {
    const std::uint32_t v = lookup_.find(values_, x);
    return v == detail::kNoVertex ? vertex() : vertex(v);
  }

 private:
  // Whether a reaches b, u and v their numbers (kNoVertex outside V(g)).
  bool answer(std::uint32_t u, std::uint32_t v, const stored_type& a, const stored_type& b) const {
    if (u == detail::kNoVertex || v == detail::kNoVertex) {
      return !(a < b) && !(b < a);
    }
    return labels_.reaches(u, v);
  }

  std::vector<stored_type> values_;  // V(g), ascending
  detail::reach_labels labels_;
  detail::value_lookup<stored_type> lookup_;
};

// ---------------------------------------------------------------------------
// Implementation, on detail::stored_node<T> as in <graph_container/algorithms.h>.

template <class T>
reach_index<T>::reach_index(const graph<T>& g) : reach_index(graph_index<T>(g)) {}

template <class T>
reach_index<T>::reach_index(const graph_index<T>& ix)
    : values_(ix.values()), labels_(detail::rowsOf(ix)), lookup_(values_) {}

template <class T>
std::vector<bool> reach_index<T>::reaches(
    const std::vector<std::pair<stored_type, stored_type>>& pairs) const {
  constexpr std::size_t kBatch = 16;
  std::vector<bool> out(pairs.size());
  std::uint64_t tag[2 * kBatch];
  std::uint32_t number[2 * kBatch];
  for (std::size_t first = 0; first < pairs.size(); first += kBatch) {
    const std::size_t count = std::min(kBatch, pairs.size() - first);
    const std::pair<stored_type, stored_type>* const batch = &pairs[first];
    for (std::size_t i = 0; i < count; ++i) {
      tag[2 * i] = lookup_.tagOf(batch[i].first);
      tag[2 * i + 1] = lookup_.tagOf(batch[i].second);
      lookup_.prefetchSlot(tag[2 * i]);
      lookup_.prefetchSlot(tag[2 * i + 1]);
    }
    for (std::size_t i = 0; i < 2 * count; ++i) {
      lookup_.prefetchValue(values_, tag[i]);
    }
    for (std::size_t i = 0; i < count; ++i) {
      number[2 * i] = lookup_.find(values_, batch[i].first, tag[2 * i]);
      number[2 * i + 1] = lookup_.find(values_, batch[i].second, tag[2 * i + 1]);
      if (number[2 * i] != detail::kNoVertex && number[2 * i + 1] != detail::kNoVertex) {
        labels_.prefetch(number[2 * i]);
        labels_.prefetch(number[2 * i + 1]);
      }
    }
    for (std::size_t i = 0; i < count; ++i) {
      out[first + i] = answer(number[2 * i], number[2 * i + 1], batch[i].first, batch[i].second);
    }
  }
  return out;
}

template <class G>
graph<detail::value_of<G>> pathsSubgraph(const G& g, const detail::value_arg_of<G>& a,
                                         const detail::value_arg_of<G>& b) {
  using T = detail::value_of<G>;
  const detail::index_for<T> ix(g);
  const std::uint32_t from = detail::numberOf(*ix, a), to = detail::numberOf(*ix, b);
  graph<T> out;
  if (from == detail::kNoVertex || to == detail::kNoVertex) {
    return out;
  }
  std::vector<unsigned char> kept = detail::reachMarks<true>(ix.rows(), from);
  if (!kept[to]) {
    return out;
  }
  const std::vector<unsigned char> back = detail::reachMarks<false>(ix.rows(), to);
  for (std::uint32_t v = 0; v < ix->size(); ++v) {
    kept[v] = kept[v] && back[v];
    if (kept[v]) {
      out.nodes.emplace_hint(out.nodes.end(), detail::index_access::valueCopy(*ix, v));
    }
  }
  for (std::uint32_t u = 0; u < ix->size(); ++u) {
    for (const std::uint32_t w :
         kept[u] ? ix.rows().successors(u) : detail::id_range{nullptr, nullptr}) {
      if (kept[w]) {
        par<detail::stored_node<T>> key;
        key.first = detail::index_access::valueCopy(*ix, u);
        key.second = detail::index_access::valueCopy(*ix, w);
        out.edges.emplace_hint(out.edges.end(), std::move(key), 1);
      }
    }
  }
  return out;
}

template <class G>
std::vector<std::pair<detail::value_of<G>, detail::value_of<G>>> immediateDominators(
    const G& g, const detail::value_arg_of<G>& root) {
  using T = detail::value_of<G>;
  using S = detail::stored_node<T>;
  const detail::index_for<T> ix(g);
  std::vector<std::pair<S, S>> out;
  const std::uint32_t r = detail::numberOf(*ix, root);
  if (r != detail::kNoVertex) {
    const std::vector<std::uint32_t> idom = detail::immediateDominatorsOf(ix.rows(), r);
    for (std::uint32_t v = 0; v < ix->size(); ++v) {
      if (idom[v] != detail::kNoVertex && v != r) {
        out.emplace_back(ix->values()[v], ix->values()[idom[v]]);
      }
    }
  }
  return detail::cast_result<std::vector<std::pair<T, T>>>(std::move(out));
}

template <class G>
std::vector<detail::value_of<G>> dominatedBy(const G& g, const detail::value_arg_of<G>& root,
                                             const detail::value_arg_of<G>& x) {
  using T = detail::value_of<G>;
  using S = detail::stored_node<T>;
  const detail::index_for<T> ix(g);
  const std::uint32_t r = detail::numberOf(*ix, root), v = detail::numberOf(*ix, x);
  std::vector<S> out;
  if (r != detail::kNoVertex && v != detail::kNoVertex) {
    out = detail::valuesAt<S>(*ix, detail::dominatedByOf(ix.rows(), r, v));
  }
  return detail::cast_result<std::vector<T>>(std::move(out));
}

}  // namespace v1
}  // namespace graph_container

#if defined(GRAPH_CONTAINER_EXTERN_TEMPLATE)
// Compiled once, in graph_container::compiled (detail/prebuilt.h).
namespace graph_container {
inline namespace v1 {
GRAPH_CONTAINER_EXTERN_TEMPLATE class reach_index<std::string>;
GRAPH_CONTAINER_EXTERN_TEMPLATE graph<std::string> pathsSubgraph(const graph<std::string>&,
                                                                 const std::string&,
                                                                 const std::string&);
GRAPH_CONTAINER_EXTERN_TEMPLATE graph<std::string> pathsSubgraph(const graph_index<std::string>&,
                                                                 const std::string&,
                                                                 const std::string&);
GRAPH_CONTAINER_EXTERN_TEMPLATE std::vector<std::pair<std::string, std::string>>
immediateDominators(const graph<std::string>&, const std::string&);
GRAPH_CONTAINER_EXTERN_TEMPLATE std::vector<std::pair<std::string, std::string>>
immediateDominators(const graph_index<std::string>&, const std::string&);
GRAPH_CONTAINER_EXTERN_TEMPLATE std::vector<std::string> dominatedBy(const graph<std::string>&,
                                                                     const std::string&,
                                                                     const std::string&);
GRAPH_CONTAINER_EXTERN_TEMPLATE std::vector<std::string> dominatedBy(
    const graph_index<std::string>&, const std::string&, const std::string&);
}  // namespace v1
}  // namespace graph_container
#endif

#endif  // GRAPH_CONTAINER_EXPLAIN_H_
