// Internal: the values a file names, as text, numbered in the order they are
// first named, for the readers of other formats; and adding what they read to
// a graph once all of it is known to be good.

#ifndef GRAPH_CONTAINER_DETAIL_NAME_TABLE_H_
#define GRAPH_CONTAINER_DETAIL_NAME_TABLE_H_

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "graph_container.h"
#include "graph_container/detail/value_codec.h"
#include "graph_container/io_error.h"

namespace graph_container {
inline namespace v1 {
namespace detail {

using named_edges = std::vector<std::pair<std::uint32_t, std::uint32_t>>;

struct name_table {
  std::vector<std::string> names;
  std::vector<std::size_t> lineOf;  // where each name first stands
  std::vector<bool> alone;          // a value of `nodes`
  std::unordered_map<std::string, std::uint32_t> number;

  // The number of `text`, named on `line`: a new one if it is new.
  std::uint32_t id(const std::string& text, std::size_t line) {
    const auto found = number.find(text);  // no node made for a name seen before
    if (found != number.end()) {
      return found->second;
    }
    const std::uint32_t n = static_cast<std::uint32_t>(names.size());
    number.emplace(text, n);
    names.push_back(text);
    lineOf.push_back(line);
    alone.push_back(false);
    return n;
  }

  // Marks every name that no edge holds as standing alone.
  void aloneWithoutEdges(const named_edges& edges) {
    std::vector<bool> inEdge(names.size(), false);
    for (const std::pair<std::uint32_t, std::uint32_t>& e : edges) {
      inEdge[e.first] = inEdge[e.second] = true;
    }
    for (std::size_t i = 0; i < names.size(); ++i) {
      alone[i] = alone[i] || !inEdge[i];
    }
  }
};

// Gives each name i of the table the value values[i] instead, in the table
// and in the edges: names whose values are alike become one.
inline void relabel(name_table& table, const std::vector<std::string>& values, named_edges& edges) {
  name_table labelled;
  std::vector<std::uint32_t> to(table.names.size());
  for (std::size_t i = 0; i < table.names.size(); ++i) {
    to[i] = labelled.id(values[i], table.lineOf[i]);
    labelled.alone[to[i]] = labelled.alone[to[i]] || table.alone[i];
  }
  for (std::pair<std::uint32_t, std::uint32_t>& e : edges) {
    e = {to[e.first], to[e.second]};
  }
  table = std::move(labelled);
}

// Adds to g the values the table names, those marked alone to `nodes`, and
// the edges between them, once every name is known to be a T; otherwise
// throws graph_io_error and leaves g as it was. The values are ranked once,
// so the edges are sorted as pairs of integers and go into the maps in
// order, each with a hint: O(V log V) comparisons of values and O(E log E)
// of integers, rather than O(E log E) of values.
template <class T>
void addNamed(graph<T>& g, const name_table& table, const named_edges& edges) {
  using S = stored_node<T>;
  const std::size_t n = table.names.size();
  std::vector<S> values(n);
  value_codec<S> codec;
  for (std::size_t i = 0; i < n; ++i) {
    std::string text = table.names[i];
    if (codec.parse(text, values[i]) != parse_status::ok) {
      throw graph_io_error(table.lineOf[i],
                           "'" + table.names[i] + "' is not a value of the node type");
    }
  }
  // rank[i]: the place of values[i] among the distinct values (texts that
  // read as equivalent values share one); first[r]: a name of rank r.
  std::vector<std::uint32_t> byValue(n), rank(n), first;
  for (std::size_t i = 0; i < n; ++i) {
    byValue[i] = static_cast<std::uint32_t>(i);
  }
  std::sort(byValue.begin(), byValue.end(),
            [&](std::uint32_t a, std::uint32_t b) { return values[a] < values[b]; });
  for (std::size_t k = 0; k < n; ++k) {
    if (k == 0 || values[byValue[k - 1]] < values[byValue[k]]) {
      first.push_back(byValue[k]);
    }
    rank[byValue[k]] = static_cast<std::uint32_t>(first.size() - 1);
  }
  std::vector<std::uint64_t> pairs(edges.size());
  for (std::size_t k = 0; k < edges.size(); ++k) {
    pairs[k] = std::uint64_t(rank[edges[k].first]) << 32 | rank[edges[k].second];
  }
  std::sort(pairs.begin(), pairs.end());
  pairs.erase(std::unique(pairs.begin(), pairs.end()), pairs.end());
  std::vector<bool> alone(first.size(), false);
  for (std::size_t i = 0; i < n; ++i) {
    alone[rank[i]] = alone[rank[i]] || table.alone[i];
  }

  graph<T> read;
  for (std::size_t r = 0; r < first.size(); ++r) {
    if (alone[r]) {
      read.nodes.emplace_hint(read.nodes.end(), values[first[r]]);
    }
  }
  for (const std::uint64_t p : pairs) {
    par<S> key;
    key.first = values[first[p >> 32]];
    key.second = values[first[p & 0xFFFFFFFFu]];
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

}  // namespace detail
}  // namespace v1
}  // namespace graph_container

#endif  // GRAPH_CONTAINER_DETAIL_NAME_TABLE_H_
