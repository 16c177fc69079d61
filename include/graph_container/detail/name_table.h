// Internal: the values a file names, as text, numbered in the order they are
// first named, for the readers of other formats; and adding what they read to
// a graph once all of it is known to be good.

#ifndef GRAPH_CONTAINER_DETAIL_NAME_TABLE_H_
#define GRAPH_CONTAINER_DETAIL_NAME_TABLE_H_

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
    const auto found = number.emplace(text, static_cast<std::uint32_t>(names.size()));
    if (found.second) {
      names.push_back(text);
      lineOf.push_back(line);
      alone.push_back(false);
    }
    return found.first->second;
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
// throws graph_io_error and leaves g as it was.
template <class T>
void addNamed(graph<T>& g, const name_table& table, const named_edges& edges) {
  using S = stored_node<T>;
  std::vector<S> values(table.names.size());
  value_codec<S> codec;
  for (std::size_t i = 0; i < table.names.size(); ++i) {
    std::string text = table.names[i];
    if (codec.parse(text, values[i]) != parse_status::ok) {
      throw graph_io_error(table.lineOf[i],
                           "'" + table.names[i] + "' is not a value of the node type");
    }
  }
  graph<T> read;
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (table.alone[i]) {
      read.addNode(values[i]);
    }
  }
  for (const std::pair<std::uint32_t, std::uint32_t>& e : edges) {
    read.addEdge(values[e.first], values[e.second]);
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
