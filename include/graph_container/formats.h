// graph_container/formats.h
//
// Reading the graphs that other tools write into a `graph<T>` from
// <graph_container.h>, as free functions in namespace graph_container:
//
//   std::ifstream in("targets.dot");        // cmake --graphviz, ninja -t graph ...
//   graph<std::string> g;
//   readDot(in, g);                          // g gains its nodes and edges
//
// Functions
//   readDot(in, g, options)   Graphviz's DOT language, the whole of it
//   readAdjacency(in, g)      adjacency lines, as Go's digraph tool reads them
//
// Both read `in` to its end and add what it holds to g, or throw
// graph_io_error (<graph_container/io_error.h>), whose message names the line
// and column, and leave g as it was: a bad file never gives part of a graph.
// A value's text becomes a T as readEdges reads one (<graph_container/io.h>):
// a std::string is its own text; other types are read with T's `>>`, and a
// text that is not a T is an error. Memory: the text, and the names and edges
// it holds, then the graph.

#ifndef GRAPH_CONTAINER_FORMATS_H_
#define GRAPH_CONTAINER_FORMATS_H_

#include <cstddef>
#include <cstdint>
#include <istream>
#include <iterator>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "graph_container.h"
#include "graph_container/detail/dot_reader.h"
#include "graph_container/detail/go_words.h"
#include "graph_container/detail/value_codec.h"
#include "graph_container/io_error.h"

namespace graph_container {
inline namespace v1 {

// How readDot takes what a file says beyond nodes and edges.
struct dot_options {
  // Each node's value is its `label` attribute where a node statement gives
  // one (\N in it standing for the node's ID), rather than its ID: the names
  // people know for tools whose IDs are pointers or counters (ninja, cmake).
  // Defaults from `node [label=...]` are not applied.
  bool labels = false;
  // An undirected graph (`graph`, edges `--`) is read with each edge both
  // ways, rather than refused.
  bool undirected = false;
};

// readDot()
//
// Reads one graph in Graphviz's DOT language (https://graphviz.org/doc/info/
// lang.html) and adds it to g: each node of a node statement to `nodes`, each
// edge to `edges` (an edge with a subgraph at an end is one edge for each of
// its nodes: {a b} -> {c d} is four). Every ID form, comment, attribute and
// statement of the language is read (attributes are read past), ports are
// dropped (a:p:n is the node a), and nesting has no limit but memory. Errors:
// text that is not DOT; an undirected graph unless options.undirected; a
// second graph after the first (Graphviz's tools read such a file graph by
// graph: split it first); a stream that fails. O(bytes + E log E).
template <class T>
void readDot(std::istream& in, graph<T>& g, const dot_options& options = dot_options());

// readAdjacency()
//
// Reads adjacency lines and adds them to g: each line a value followed by the
// values it has an edge to, words separated by white space; a word in double
// quotes is a Go string literal (its escapes decoded), one in backquotes a
// raw string. A line of one word adds that value to `nodes`; blank lines are
// skipped. This is what Go's digraph tool reads, and an edge list of plain
// "a b" lines is also such a file. O(bytes + E log E).
template <class T>
void readAdjacency(std::istream& in, graph<T>& g);

// ---------------------------------------------------------------------------
// Implementation.

namespace detail {

inline std::string readWhole(std::istream& in) {
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) {
    throw graph_io_error(0, "the stream failed while reading");
  }
  return text;
}

// Adds to g the values named by `names`, those marked in `alone` to nodes,
// and the edges between them, once every name is known to be a T.
template <class T>
void addNamed(graph<T>& g, std::vector<std::string>& names, const std::vector<std::size_t>& lineOf,
              const std::vector<bool>& alone,
              const std::vector<std::pair<std::uint32_t, std::uint32_t>>& edges) {
  using S = stored_node<T>;
  std::vector<S> values(names.size());
  value_codec<S> codec;
  for (std::size_t i = 0; i < names.size(); ++i) {
    const std::string text = names[i];
    if (codec.parse(names[i], values[i]) != parse_status::ok) {
      throw graph_io_error(lineOf[i], "'" + text + "' is not a value of the node type");
    }
  }
  graph<T> read;
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (alone[i]) {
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

template <class T>
void readDot(std::istream& in, graph<T>& g, const dot_options& options) {
  const std::string text = detail::readWhole(in);
  detail::dot_content dot = detail::parseDot(text, options.undirected, options.labels);
  if (options.labels) {
    // Nodes whose labels are alike become one value: renumber by label.
    std::vector<std::string> values;
    std::vector<std::size_t> lineOf;
    std::vector<bool> alone;
    std::vector<std::uint32_t> to(dot.names.size());
    std::unordered_map<std::string, std::uint32_t> number;
    for (std::size_t i = 0; i < dot.names.size(); ++i) {
      std::string value = dot.names[i];
      if (dot.labelled[i]) {
        value.clear();
        const std::string& label = dot.labels[i];
        for (std::size_t k = 0; k < label.size(); ++k) {
          if (label[k] == '\\' && k + 1 < label.size() && label[k + 1] == 'N') {
            value += dot.names[i];
            ++k;
          } else {
            value += label[k];
          }
        }
      }
      const auto found = number.emplace(value, static_cast<std::uint32_t>(values.size()));
      if (found.second) {
        values.push_back(value);
        lineOf.push_back(dot.lineOf[i]);
        alone.push_back(false);
      }
      to[i] = found.first->second;
      alone[to[i]] = alone[to[i]] || dot.declared[i];
    }
    for (std::pair<std::uint32_t, std::uint32_t>& e : dot.edges) {
      e = {to[e.first], to[e.second]};
    }
    detail::addNamed(g, values, lineOf, alone, dot.edges);
    return;
  }
  detail::addNamed(g, dot.names, dot.lineOf, dot.declared, dot.edges);
}

template <class T>
void readAdjacency(std::istream& in, graph<T>& g) {
  const std::string text = detail::readWhole(in);
  std::vector<std::string> names;
  std::vector<std::size_t> lineOf;
  std::vector<bool> alone;
  std::vector<std::pair<std::uint32_t, std::uint32_t>> edges;
  std::unordered_map<std::string, std::uint32_t> number;
  std::size_t lineNumber = 0;
  for (std::size_t start = 0; start < text.size();) {
    std::size_t end = text.find('\n', start);
    end = end == std::string::npos ? text.size() : end;
    ++lineNumber;
    const std::vector<std::string> words =
        detail::goWords(text.substr(start, end - start), lineNumber);
    start = end + 1;
    std::vector<std::uint32_t> ids;
    for (const std::string& w : words) {
      const auto found = number.emplace(w, static_cast<std::uint32_t>(names.size()));
      if (found.second) {
        names.push_back(w);
        lineOf.push_back(lineNumber);
        alone.push_back(false);
      }
      ids.push_back(found.first->second);
    }
    if (ids.size() == 1) {
      alone[ids[0]] = true;
    }
    for (std::size_t k = 1; k < ids.size(); ++k) {
      edges.emplace_back(ids[0], ids[k]);
    }
  }
  detail::addNamed(g, names, lineOf, alone, edges);
}

}  // namespace v1
}  // namespace graph_container

#endif  // GRAPH_CONTAINER_FORMATS_H_
