// graph_container/io.h
//
// Saving, loading and drawing a `graph<T>` from <graph_container.h> (or the
// graph a graph_index holds), as free functions in namespace graph_container.
//
//   std::ofstream out("deps.txt");
//   writeEdges(out, g);                     // a text edge list
//   std::ifstream in("deps.txt");
//   graph<std::string> h;
//   readEdges(in, h);                       // h == g
//   writeDot(std::cout, g);                 // a Graphviz picture: dot -Tsvg
//
// The edge-list format, one entry a line:
//
//   # a comment: a line whose first non-blank character is '#'
//   a            a value of `nodes`
//   a b          the edge a -> b
//
// Fields are separated by spaces or tabs; blank lines are ignored; a line may
// end in CR LF; a UTF-8 byte-order mark before the first line is skipped. A
// value whose text is empty, starts with a byte-order mark, or holds a blank,
// '#', '"', '\' or a line break is written in double quotes, with the escapes
// \" \\ \n \r \t; the reader accepts that form for any value.
//
// Values. A std::string is its own text. Other values are written with T's
// `operator<<` and read with T's `operator>>`, each value on a stream in the
// classic locale and in the default state of a fresh stream (flags, width,
// precision, fill), white space around a value skipped as a stream skips it;
// standard integers take a faster path that gives the same text.
// Floating-point values are written with as many significant digits as it
// takes to read back equal, and infinities as inf and -inf. So writeEdges,
// then readEdges into an empty graph, rebuilds an equal graph for any T whose
// `>>` reads back what its `<<` writes through a default std::stringstream:
// any string (blanks, quotes, line breaks, NUL bytes, UTF-8 or not), any
// integer or floating-point value but NaN. NaN is not ordered by `<`, so no
// graph can hold it soundly: writeEdges writes it as nan, readEdges rejects it.
//
// `operator<<` and `operator>>` for T are needed only by the functions that
// use them; the rest of the requirements are the container's.
//
// Functions
//   writeEdges(out, g)   the edge list of g; returns out
//   writeEdges(out, ix)  the edge list of the graph a graph_index holds
//   readEdges(in, g)     adds an edge list to g; returns the lines read
//   readIndex<T>(in)     an edge list straight into a graph_index<T>
//   writeDot(out, g)     g in Graphviz's DOT language; returns out
//   readEntries<T>(in, onNode, onEdge)   an edge list entry by entry, no graph
//   edgeListText(v)      one value as the edge list writes it
//   messageText(v)       a value as messages show it, safe on a terminal
//   jsonString(v)        a value as a JSON string, valid whatever it holds
//   dotId(v)             a value as writeDot names it: a DOT identifier
//   graph_io_error       what readEdges throws for input it cannot read

#ifndef GRAPH_CONTAINER_IO_H_
#define GRAPH_CONTAINER_IO_H_

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <ios>
#include <istream>
#include <map>
#include <memory>
#include <ostream>
#include <set>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "graph_container.h"
#include "graph_container/detail/dispatch.h"
#include "graph_container/detail/dot.h"
#include "graph_container/detail/edge_list.h"
#include "graph_container/detail/escapes.h"
#include "graph_container/detail/json.h"
#include "graph_container/detail/prebuilt.h"
#include "graph_container/detail/sorted_inserter.h"
#include "graph_container/detail/value_codec.h"
#include "graph_container/index.h"
#include "graph_container/io_error.h"

namespace graph_container {
inline namespace v1 {

// writeEdges()
//
// Writes g as an edge list: every value of `nodes`, one a line, then every
// edge as "from to", both ascending. Returns `out`. O(N + E) values formatted.
// Errors show in the state of `out`, as with any stream output: a failing
// stream stops the writing; a T whose `<<` fails (sets failbit or badbit)
// stops it before that value's line and sets failbit on `out` (which throws
// std::ios_base::failure if out's exception mask asks for it).
//
// On a graph_index<T>, the same text for the graph it holds: the values that
// are nodes, then the edges, both ascending. O(V + E) values formatted.
template <class G>
std::ostream& writeEdges(std::ostream& out, const G& g);

// readEdges()
//
// Reads an edge list from `in` to its end and adds its nodes and edges to g,
// keeping what g already holds. Returns the number of lines read. Input in
// ascending order, as writeEdges writes it, is added in O(1) amortized per
// entry; input in any other order is sorted in batches, in O(n log n). Memory
// beyond g's own new entries is bounded: at most max(16384, size of g) waiting
// entries, whatever the number of lines, and one line.
//
// Throws graph_io_error, naming the line, for a line with three or more
// fields, an unterminated quote, an unknown escape, a field that T's
// `operator>>` does not consume whole, a NaN, or a stream that fails while
// reading; and, with line() 0, for a stream that has already failed when
// called. Reads valid input whatever `in`'s exception mask, which it leaves
// as it was; after a successful read, `in` is at its end with failbit clear.
// Strong guarantee: on any exception, from this function, from T or from the
// allocator, g is exactly as it was before the call.
template <class T>
std::size_t readEdges(std::istream& in, graph<T>& g);

// readIndex()
//
// Reads an edge list from `in` to its end, as readEdges does, straight into a
// graph_index<T> (<graph_container/index.h>): the index of the graph
// readEdges would build into an empty graph, without building that graph
// (but for values equivalent and not alike, such as -0.0 and 0.0: the index
// keeps the first the file names). Where std::hash<T> exists, memory while
// reading is the index's own, each distinct value once, plus 8 bytes for each
// of at most 2 * (distinct edges) + 1,056,768 edges waiting: it grows with the
// distinct entries, not with the lines. Otherwise (and for bool) it goes
// through a graph. The same errors as readEdges. T is given:
// readIndex<std::string>(in).
template <class T>
graph_index<T> readIndex(std::istream& in);

// writeDot()
//
// Writes g in the Graphviz DOT language, for `dot -Tsvg` and the like: each
// value of `nodes` as a node, each value that only edges name as a node with a
// dashed outline, then each edge; all ascending, so equal graphs give equal
// bytes. Every value is a DOT identifier that Graphviz reads back as the
// value's text (quoted, or HTML-like <...> for the texts a quoted one cannot
// carry), so keywords, the empty string, quotes, backslashes and line breaks
// stay themselves; the drawn label shows the text as it is, with bytes that
// are not UTF-8 drawn as \xHH. Two kinds of text cannot be named exactly in
// DOT: one with a NUL byte, and one with an angle bracket together with a
// backslash before a quote, a line break or its end, or with a line break
// that stands alone between quotes and backslashes (see docs/io.md). Values are
// formatted as for writeEdges, and its errors show as they do there. Returns
// `out`. O(N + E log E).
template <class T>
std::ostream& writeDot(std::ostream& out, const graph<T>& g);

// readEntries()
//
// Reads an edge list from `in` entry by entry, to its end, without building
// a graph: onNode(v) for each line of one value, onEdge(p) for each line of
// two, p a par<T> (p.first -> p.second), in the order of the lines; *line,
// if given, holds the number of the line during each call. Returns the
// number of lines read. Throws graph_io_error as readEdges does, after the
// calls for the lines before the bad one; exceptions from the callables
// propagate. O(bytes), one value or pair alive at a time.
template <class T, class OnNode, class OnEdge>
std::size_t readEntries(std::istream& in, const OnNode& onNode, const OnEdge& onEdge,
                        std::size_t* line = nullptr);

// messageText()
//
// v as the library's error messages show a value: as edgeListText writes it,
// unless it holds control bytes or bytes that are not UTF-8; then in double
// quotes, with those bytes as \xHH. So no byte of a value reaches a terminal
// raw, and a value that prints plainly in a file prints so in a message.
inline std::string messageText(const std::string& v);

// jsonString()
//
// v as a JSON string: in double quotes, '"' and '\' escaped, control
// characters as \n, \t, \r, \b, \f or \u00XX, and each byte that is
// not part of well-formed UTF-8 as U+FFFD, so that a document made of such
// strings is valid JSON whatever the values hold. O(size).
inline std::string jsonString(const std::string& v);

// dotId()
//
// The DOT identifier writeDot writes for the text v: quoted, or HTML-like
// <...> where Graphviz would not read a quoted one back as v. For statements
// added to a picture, such as `dotId(v) + " [color=blue];"`. O(size).
inline std::string dotId(const std::string& v);

// edgeListText()
//
// The text writeEdges writes for v: its text, in double quotes with the
// escapes where it needs them; for printing values one by one as a file
// would hold them. Throws std::ios_base::failure if T's `<<` fails.
template <class T>
std::string edgeListText(const T& v);
inline std::string edgeListText(const char* v) {
  return edgeListText(std::string(v));
}

// ---------------------------------------------------------------------------
// Implementation.

template <class G>
std::ostream& writeEdges(std::ostream& out, const G& g) {
  using T = detail::value_of<G>;
  static_assert(!detail::is_node<T>::value || detail::has_insert<T>::value,
                "writeEdges: node type must have operator<< (std::ostream&, const T&)");
  detail::edge_list_writer<detail::stored_node<T>> writer(out);
  detail::forEachLine(g, writer);
  return writer.finish();
}

template <class T, class OnNode, class OnEdge>
std::size_t readEntries(std::istream& in, const OnNode& onNode, const OnEdge& onEdge,
                        std::size_t* line) {
  return detail::readEntries<detail::stored_node<T>>(in, onNode, onEdge, line);
}

inline std::string jsonString(const std::string& v) {
  std::string out;
  detail::appendJsonString(out, v);
  return out;
}

inline std::string dotId(const std::string& v) {
  std::string out;
  detail::appendDotId(out, v);
  return out;
}

inline std::string messageText(const std::string& v) {
  return detail::hasUnprintable(v) ? detail::shown(v, std::string::npos) : edgeListText(v);
}

template <class T>
std::string edgeListText(const T& v) {
  static_assert(detail::has_insert<T>::value,
                "edgeListText: the type must have operator<< (std::ostream&, const T&)");
  std::string text;
  if (!detail::appendOneField(v, text)) {
    throw std::ios_base::failure("edgeListText: the value's operator<< failed");
  }
  return text;
}

template <class T>
std::size_t readEdges(std::istream& in, graph<T>& g) {
  static_assert(!detail::is_node<T>::value || detail::has_extract<T>::value,
                "readEdges: node type must have operator>> (std::istream&, T&)");
  using S = detail::stored_node<T>;
  // Entries in ascending order are added as their lines are read, the rest
  // in sorted batches (see sorted_inserter). What was new is remembered, so
  // that an error on a later line can take it out again.
  using node_it = typename std::set<S>::iterator;
  using edge_it = typename std::map<par<S>, std::int32_t>::iterator;
  std::vector<node_it> newNodes;
  std::vector<edge_it> newEdges;
  try {
    detail::sorted_inserter<std::set<S>> nodeAdder(g.nodes, newNodes);
    detail::sorted_inserter<std::map<par<S>, std::int32_t>> edgeAdder(g.edges, newEdges);
    const std::size_t lines = detail::readEntries<S>(
        in, [&nodeAdder](S& node) { nodeAdder.insert(node); },
        [&edgeAdder](par<S>& key) { edgeAdder.insert(key); });
    nodeAdder.finish();
    edgeAdder.finish();
    return lines;
  } catch (...) {
    for (const edge_it& it : newEdges) {
      g.edges.erase(it);
    }
    for (const node_it& it : newNodes) {
      g.nodes.erase(it);
    }
    throw;
  }
}

template <class T>
graph_index<T> readIndex(std::istream& in) {
  static_assert(!detail::is_node<T>::value || detail::has_extract<T>::value,
                "readIndex: node type must have operator>> (std::istream&, T&)");
  using S = detail::stored_node<T>;
  return detail::readIndexOf<T>(in, detail::read_path<S>());
}

template <class T>
std::ostream& writeDot(std::ostream& out, const graph<T>& g) {
  static_assert(!detail::is_node<T>::value || detail::has_insert<T>::value,
                "writeDot: node type must have operator<< (std::ostream&, const T&)");
  using S = detail::stored_node<T>;
  std::set<const S*, detail::deref_less<S>> edgeOnly;
  for (const auto& entry : g.edges) {
    for (const S* v : {std::addressof(entry.first.first), std::addressof(entry.first.second)}) {
      if (g.nodes.find(*v) == g.nodes.end()) {
        edgeOnly.insert(v);
      }
    }
  }
  detail::value_codec<S> codec;
  std::string text = "digraph {\n", name;
  bool ok = true;
  const auto format = [&](const S& v) -> const std::string& {
    name.clear();
    ok = ok && codec.format(v, name);
    return name;
  };
  const auto node = [&](const S& v, bool dashed) {
    const std::string& id = format(v);
    text += "  ";
    detail::appendDotId(text, id);
    const bool label = detail::needsDotLabel(id);
    if (dashed || label) {
      text += " [";
      if (label) {
        detail::appendDotLabel(text, id);
        text += dashed ? ", " : "";
      }
      text += dashed ? "style=dashed" : "";
      text += ']';
    }
    text += ";\n";
  };
  for (const S& v : g.nodes) {
    node(v, false);
  }
  for (const S* v : edgeOnly) {
    node(*v, true);
  }
  for (const auto& entry : g.edges) {
    text += "  ";
    detail::appendDotId(text, format(entry.first.first));
    text += " -> ";
    detail::appendDotId(text, format(entry.first.second));
    text += ";\n";
  }
  text += "}\n";
  if (!ok) {
    out.setstate(std::ios::failbit);
    return out;
  }
  detail::flushTo(out, text);
  return out;
}

}  // namespace v1
}  // namespace graph_container

#if defined(GRAPH_CONTAINER_EXTERN_TEMPLATE)
// Compiled once, in graph_container::compiled (detail/prebuilt.h).
namespace graph_container {
inline namespace v1 {
GRAPH_CONTAINER_EXTERN_TEMPLATE std::ostream& writeEdges(std::ostream&, const graph<std::string>&);
GRAPH_CONTAINER_EXTERN_TEMPLATE std::ostream& writeEdges(std::ostream&,
                                                         const graph_index<std::string>&);
GRAPH_CONTAINER_EXTERN_TEMPLATE std::size_t readEdges(std::istream&, graph<std::string>&);
GRAPH_CONTAINER_EXTERN_TEMPLATE graph_index<std::string> readIndex<std::string>(std::istream&);
GRAPH_CONTAINER_EXTERN_TEMPLATE std::ostream& writeDot(std::ostream&, const graph<std::string>&);
GRAPH_CONTAINER_EXTERN_TEMPLATE std::string edgeListText(const std::string&);
}  // namespace v1
}  // namespace graph_container
#endif

#endif  // GRAPH_CONTAINER_IO_H_
