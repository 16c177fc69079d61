// Internal: the values a file names, as text, numbered in the order they are
// first named, for the readers of other formats; and adding what they read to
// a graph once all of it is known to be good.

#ifndef GRAPH_CONTAINER_DETAIL_NAME_TABLE_H_
#define GRAPH_CONTAINER_DETAIL_NAME_TABLE_H_

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "graph_container.h"
#include "graph_container/detail/csr_arrays.h"
#include "graph_container/detail/edge_blocks.h"
#include "graph_container/detail/inlining.h"
#include "graph_container/detail/text_numbering.h"
#include "graph_container/detail/value_codec.h"
#include "graph_container/detail/value_order.h"
#include "graph_container/index.h"
#include "graph_container/io_error.h"

namespace graph_container {
inline namespace v1 {
namespace detail {

using named_edges = std::vector<number_pair>;

class name_table {
 public:
  std::vector<std::size_t> lineOf;  // where each name first stands
  std::vector<bool> alone;          // a value of `nodes`

  // The number of the name [p, p + n), named on `line`: a new one if it is
  // new (only a new one is copied).
  std::uint32_t id(const char* p, std::size_t n, std::size_t line) {
    return id(p, n, line, text_numbering::tagOf(p, n));
  }
  // The same, with the tag that prefetch(text) returned.
  std::uint32_t id(const char* p, std::size_t n, std::size_t line, std::uint64_t tag) {
    const std::uint32_t k = numbering_.number(p, n, tag);
    if (k == lineOf.size()) {
      lineOf.push_back(line);
      alone.push_back(false);
    }
    return k;
  }
  std::uint32_t id(const std::string& text, std::size_t line) {
    return id(text.data(), text.size(), line);
  }

  // Starts loading the slot that id(text, ...) looks at first, for a caller
  // with other work to do before it asks; returns the tag to ask with.
  std::uint64_t prefetch(const std::string& text) const {
    return prefetch(text.data(), text.size());
  }
  std::uint64_t prefetch(const char* p, std::size_t n) const {
    const std::uint64_t tag = text_numbering::tagOf(p, n);
    numbering_.prefetchSlot(tag);
    return tag;
  }

  // Then starts loading the name that slot leads to, once the slot is in.
  GRAPH_CONTAINER_ALWAYS_INLINE void prefetchName(std::uint64_t tag) const {
    numbering_.prefetchValue(tag);
  }

  std::size_t size() const { return lineOf.size(); }

  // The names by number. The first call ends the naming: id() may not be
  // called after it.
  const std::vector<std::string>& names() {
    if (names_.size() != lineOf.size()) {
      names_ = numbering_.values();
    }
    return names_;
  }

  // The names by number, taken out of the table, which names no more.
  std::vector<std::string> takeNames() {
    names();
    return std::move(names_);
  }

  // Marks every name that no edge holds as standing alone.
  void aloneWithoutEdges(const named_edges& edges) {
    std::vector<bool> inEdge(size(), false);
    for (const number_pair& e : edges) {
      inEdge[e.first] = inEdge[e.second] = true;
    }
    for (std::size_t i = 0; i < size(); ++i) {
      alone[i] = alone[i] || !inEdge[i];
    }
  }

 private:
  text_numbering numbering_{1 << 10};
  std::vector<std::string> names_;
};

// What a reader of another format found: the names and the edges between
// them, by number.
struct named_graph {
  name_table table;
  named_edges edges;
};

// Gives each name i of the table the value values[i] instead, in the table
// and in the edges: names whose values are alike become one.
inline void relabel(name_table& table, const std::vector<std::string>& values, named_edges& edges) {
  name_table labelled;
  std::vector<std::uint32_t> to(table.size());
  for (std::size_t i = 0; i < table.size(); ++i) {
    to[i] = labelled.id(values[i], table.lineOf[i]);
    labelled.alone[to[i]] = labelled.alone[to[i]] || table.alone[i];
  }
  for (number_pair& e : edges) {
    e = {to[e.first], to[e.second]};
  }
  table = std::move(labelled);
}

// The graph a reader found, once every name is known to be a T: the values
// ascending, each once (texts that read as equivalent values are one), with
// whether each stands alone; the edges still as names, and the rank of each
// name.
template <class S>
struct ranked_graph {
  std::vector<S> values;
  std::vector<bool> alone;
  named_edges edges;
  std::vector<std::uint32_t> rank;
};

// named_edges as rowsFromEdges reads edges.
struct edge_vector {
  const named_edges& edges;
  template <class F>
  void forEach(const F& f) const {
    for (const number_pair& e : edges) {
      f(e.first, e.second);
    }
  }
  std::size_t size() const { return edges.size(); }
};

// Puts the edges' ends through `rank`, then sorts them and drops repeats.
inline void rankEdges(named_edges& edges, const std::vector<std::uint32_t>& rank) {
  for (number_pair& e : edges) {
    e = {rank[e.first], rank[e.second]};
  }
  sortPairs(edges);
  edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
}

// Ranks strings: each name is its own value, and names are distinct.
template <class S>
ranked_graph<S> rankNamed(named_graph& named, std::true_type /*strings*/) {
  ranked_graph<S> out;
  out.values = named.table.takeNames();
  out.rank = sortByValue(out.values);
  out.alone.assign(out.rank.size(), false);
  for (std::size_t i = 0; i < out.rank.size(); ++i) {
    out.alone[out.rank[i]] = named.table.alone[i];
  }
  out.edges.swap(named.edges);
  return out;
}

// Ranks any other type: the names are read as values, which may be
// equivalent, and sorted once. Throws graph_io_error for a name that is not
// a value of the type.
template <class S>
ranked_graph<S> rankNamed(named_graph& named, std::false_type /*strings*/) {
  name_table& table = named.table;
  const std::vector<std::string>& names = table.names();
  const std::size_t n = names.size();
  std::vector<S> values(n);
  value_codec<S> codec;
  for (std::size_t i = 0; i < n; ++i) {
    std::string text = names[i];
    if (codec.parse(text, values[i]) != parse_status::ok) {
      throw graph_io_error(table.lineOf[i], "'" + names[i] + "' is not a value of the node type");
    }
  }
  // rank[i]: the place of values[i] among the distinct values.
  ranked_graph<S> out;
  std::vector<std::uint32_t> byValue(n);
  std::vector<std::uint32_t>& rank = out.rank;
  rank.resize(n);
  for (std::size_t i = 0; i < n; ++i) {
    byValue[i] = static_cast<std::uint32_t>(i);
  }
  std::sort(byValue.begin(), byValue.end(),
            [&](std::uint32_t a, std::uint32_t b) { return values[a] < values[b]; });
  for (std::size_t k = 0; k < n; ++k) {
    const std::uint32_t i = byValue[k];
    if (k == 0 || out.values.back() < values[i]) {
      out.values.push_back(values[i]);
      out.alone.push_back(false);
    }
    rank[i] = static_cast<std::uint32_t>(out.values.size() - 1);
    out.alone[rank[i]] = out.alone[rank[i]] || table.alone[i];
  }
  out.edges.swap(named.edges);
  return out;
}

template <class S>
ranked_graph<S> rankNamed(named_graph& named) {
  return rankNamed<S>(named, std::is_same<S, std::string>());
}

// Adds to g the values a reader found, those alone to `nodes`, and the edges
// between them, once every name is known to be a T; otherwise throws
// graph_io_error and leaves g as it was. The values are ranked once, so the
// edges are sorted as pairs of integers and go into the maps in order, each
// with a hint: O(V log V) comparisons of values and O(E) for the edges,
// rather than O(E log E) comparisons of values.
template <class T>
void addNamed(graph<T>& g, named_graph& named) {
  using S = stored_node<T>;
  ranked_graph<S> ranked = rankNamed<S>(named);
  rankEdges(ranked.edges, ranked.rank);
  graph<T> read;
  for (std::size_t r = 0; r < ranked.values.size(); ++r) {
    if (ranked.alone[r]) {
      read.nodes.emplace_hint(read.nodes.end(), ranked.values[r]);
    }
  }
  for (const number_pair& e : ranked.edges) {
    par<S> key;
    key.first = ranked.values[e.first];
    key.second = ranked.values[e.second];
    read.edges.emplace_hint(read.edges.end(), std::move(key), 1);
  }
  if (g.nodes.empty() && g.edges.empty()) {
    g.nodes.swap(read.nodes);
    g.edges.swap(read.edges);
    return;
  }
  for (const S& v : read.nodes) {
    g.addNode(v);
  }
  for (const auto& e : read.edges) {
    g.addEdge(e.first.first, e.first.second);
  }
}

// The index of the graph a reader found, built from its ranks without a
// graph in between, the edges freed once they are rows; throws
// graph_io_error as addNamed does.
template <class T>
graph_index<T> indexNamed(named_graph& named) {
  using S = stored_node<T>;
  ranked_graph<S> ranked = rankNamed<S>(named);
  csr_arrays<S> arrays;
  arrays.values.swap(ranked.values);
  rowsFromEdges(edge_vector{ranked.edges}, ranked.rank, arrays);
  named_edges().swap(ranked.edges);  // its memory serves the in-edge rows
  return index_access::fromArrays<T>(std::move(arrays), std::move(ranked.alone));
}

}  // namespace detail
}  // namespace v1
}  // namespace graph_container

#endif  // GRAPH_CONTAINER_DETAIL_NAME_TABLE_H_
