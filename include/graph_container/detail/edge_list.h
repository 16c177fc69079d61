// Internal to <graph_container/io.h>: reading an edge list entry by entry,
// and writing one line by line, for a graph or straight into an index.

#ifndef GRAPH_CONTAINER_DETAIL_EDGE_LIST_H_
#define GRAPH_CONTAINER_DETAIL_EDGE_LIST_H_

#if !defined(GRAPH_CONTAINER_IO_H_)
#error "graph_container/detail/edge_list.h is internal: include <graph_container/io.h>"
#endif

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <ios>
#include <istream>
#include <memory>
#include <ostream>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "graph_container.h"
#include "graph_container/detail/adjacency.h"
#include "graph_container/detail/csr_arrays.h"
#include "graph_container/detail/edge_blocks.h"
#include "graph_container/detail/line_reader.h"
#include "graph_container/detail/value_codec.h"
#include "graph_container/detail/value_numbering.h"
#include "graph_container/detail/value_order.h"
#include "graph_container/index.h"
#include "graph_container/io_error.h"

namespace graph_container {
inline namespace v1 {

template <class T>
std::size_t readEdges(std::istream& in, graph<T>& g);

namespace detail {

// Writes `text` to `out`, then empties it.
inline bool flushTo(std::ostream& out, std::string& text) {
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
  text.clear();
  return static_cast<bool>(out);
}

// Holds a stream's exception mask at goodbit for a scope, so that reading to
// the end is not an exception, and puts it back. Putting back a mask that
// names a bit already set would throw at once; the mask is restored all the
// same, and that throw is not wanted here.
class exceptions_off {
 public:
  explicit exceptions_off(std::ios& s) : s_(s), mask_(s.exceptions()) {
    s_.exceptions(std::ios::goodbit);
  }
  ~exceptions_off() {
    try {
      s_.exceptions(mask_);
    } catch (const std::ios_base::failure&) {
    }
  }
  exceptions_off(const exceptions_off&) = delete;
  exceptions_off& operator=(const exceptions_off&) = delete;

 private:
  std::ios& s_;
  std::ios::iostate mask_;
};

// Writes edge-list lines to a stream through a buffer. line() is false, with
// the line dropped, if a value cannot be formatted; finish() writes what is
// left and reports the errors on `out` as writeEdges documents.
template <class S>
class edge_list_writer {
 public:
  explicit edge_list_writer(std::ostream& out) : out_(out) {}

  bool line(const S& first, const S* second) {
    const std::size_t lineStart = buffer_.size();
    if (!codec_.appendField(first, buffer_) ||
        (second != nullptr && !(buffer_ += ' ', codec_.appendField(*second, buffer_)))) {
      buffer_.resize(lineStart);
      valueFailed_ = true;
      return false;
    }
    buffer_ += '\n';
    return buffer_.size() < (1 << 16) || flushTo(out_, buffer_);
  }

  std::ostream& finish() {
    if (flushTo(out_, buffer_) && valueFailed_) {
      out_.setstate(std::ios::failbit);
    }
    return out_;
  }

 private:
  std::ostream& out_;
  value_codec<S> codec_;
  std::string buffer_;
  bool valueFailed_ = false;
};

// Reads an edge list from `in` to its end: onNode(S&) for each line with one
// value, onEdge(par<S>&) for each with two (either may move from its
// argument). Returns the number of lines; throws graph_io_error for input it
// cannot read. Reads whatever in's exception mask, which it leaves as it was.
// Hands `writer` the lines of the edge list of a graph, or of the graph an
// index holds: the nodes, then the edges, ascending; stops at the first line
// it refuses.
template <class T, class Writer>
void forEachLine(const graph<T>& g, Writer& writer) {
  bool ok = true;
  for (auto node = g.nodes.begin(); ok && node != g.nodes.end(); ++node) {
    ok = writer.line(*node, nullptr);
  }
  for (auto edge = g.edges.begin(); ok && edge != g.edges.end(); ++edge) {
    ok = writer.line(edge->first.first, std::addressof(edge->first.second));
  }
}
template <class T, class Writer>
void forEachLine(const graph_index<T>& ix, Writer& writer) {
  const adjacency& rows = rowsOf(ix);
  const std::vector<stored_node<T>>& values = ix.values();
  bool ok = true;
  for (std::uint32_t v = 0; ok && v < rows.size(); ++v) {
    ok = !ix.isNode(vertex(v)) || writer.line(valueRef(values, v), nullptr);
  }
  for (std::uint32_t u = 0; ok && u < rows.size(); ++u) {
    for (auto w = rows.successors(u).begin(); ok && w != rows.successors(u).end(); ++w) {
      ok = writer.line(valueRef(values, u), std::addressof(valueRef(values, *w)));
    }
  }
}

// Reads the lines of `in` to its end and splits each into fields: a byte
// order mark before the first line and a '\r' before each '\n' are dropped,
// blank and comment lines skipped. Calls onFields(lineNumber, fields, count)
// for each line of one or two values; the views are valid during the call.
// Returns the number of lines; throws graph_io_error for a malformed line or
// a stream that fails. Reads whatever in's exception mask, which it leaves as
// it was.
template <class OnFields>
std::size_t readFields(std::istream& in, const OnFields& onFields) {
  exceptions_off quiet(in);
  if (!in) {
    throw graph_io_error(0, "the stream cannot be read: it has already failed");
  }
  text_view fields[2];
  std::string scratch[2], error;
  std::size_t lineNumber = 0;
  line_reader lines(in);
  const char *first, *last;
  for (;;) {
    // The first line may start with a byte order mark.
    const std::size_t plain = lineNumber != 0 ? lines.plainLine(fields) : 0;
    if (plain != 0) {
      onFields(++lineNumber, fields, plain);
      continue;
    }
    if (!lines.next(first, last)) {
      break;
    }
    ++lineNumber;
    if (lineNumber == 1 && last - first >= 3 && std::memcmp(first, "\xEF\xBB\xBF", 3) == 0) {
      first += 3;
    }
    if (first != last && last[-1] == '\r') {
      --last;
    }
    const std::size_t count = splitFields(first, last, fields, scratch, error);
    if (count != 0) {
      onFields(lineNumber, fields, count);
    } else if (!error.empty()) {
      throw graph_io_error(lineNumber, error);
    }
  }
  if (in.bad()) {
    throw graph_io_error(lineNumber + 1, "the stream failed while reading");
  }
  in.clear(std::ios::eofbit);
  return lineNumber;
}

// Reads entries to the end of `in`, calling onNode(value) for a line of one
// value and onEdge(pair) for a line of two; *line, if given, holds the number
// of the line during each call. Returns the number of lines.
template <class S, class OnNode, class OnEdge>
std::size_t readEntries(std::istream& in, const OnNode& onNode, const OnEdge& onEdge,
                        std::size_t* line = nullptr) {
  value_codec<S> codec;
  std::string text;
  S node;
  par<S> key;
  // Where field i of a line with n fields is parsed to: targets[n - 1][i].
  S* const targets[2][2] = {{std::addressof(node), std::addressof(node)},
                            {std::addressof(key.first), std::addressof(key.second)}};
  return readFields(
      in, [&](std::size_t lineNumber, const text_view(&fields)[2], std::size_t count) {
        for (std::size_t i = 0; i < count; ++i) {
          // A failed parse leaves the field as it was.
          switch (codec.parse(fields[i].data, fields[i].size, text, *targets[count - 1][i])) {
            case parse_status::ok:
              break;
            case parse_status::unordered:
              throw graph_io_error(lineNumber, "cannot hold " + shown(fields[i].text()) +
                                                   ": NaN has no place in the order of values");
            case parse_status::bad:
              throw graph_io_error(lineNumber,
                                   "cannot read " + shown(fields[i].text()) + " as a value");
          }
        }
        if (line != nullptr) {
          *line = lineNumber;
        }
        if (count == 1) {
          onNode(node);
        } else {
          onEdge(key);
        }
      });
}

// The numbers of one-value lines, and what they become once the values are
// ranked: readIndex's record of which vertices are nodes.
class node_marks {
 public:
  void mark(std::uint32_t id) {
    if (id >= node_.size()) {
      node_.resize(std::max<std::size_t>(id + 1, 2 * node_.size()), false);
    }
    node_[id] = true;
  }
  std::vector<bool> ranked(const std::vector<std::uint32_t>& rank) const {
    std::vector<bool> isNode(rank.size(), false);
    for (std::uint32_t id = 0; id < node_.size() && id < rank.size(); ++id) {
      isNode[rank[id]] = node_[id];
    }
    return isNode;
  }

 private:
  std::vector<bool> node_;  // by first-appearance number
};

// The index of the values numbered and the edges read; the edges are freed
// once they are rows, before the index makes its in-edge rows.
template <class T, class S>
graph_index<T> indexOf(std::vector<S>&& values, edge_blocks& edges, const node_marks& nodes) {
  csr_arrays<S> arrays;
  arrays.values.swap(values);
  const std::vector<std::uint32_t> rank = sortByValue(arrays.values);
  rowsFromEdges(edges, rank, arrays);
  edges = edge_blocks();
  return index_access::fromArrays<T>(std::move(arrays), nodes.ranked(rank));
}

// readIndex for a T with std::hash: values numbered as they come, edges kept
// as pairs of numbers, then sorted.
template <class T>
graph_index<T> readIndexOf(std::istream& in, std::true_type /*hashable*/) {
  using S = stored_node<T>;
  value_numbering<S> numbering(1 << 12);
  node_marks nodes;
  edge_blocks edges;
  edge_numbering<S> ends(numbering, edges);
  readEntries<S>(
      in, [&](S& v) { nodes.mark(numbering.number(v)); }, [&ends](par<S>& key) { ends.add(key); });
  ends.flush();
  return indexOf<T>(std::move(numbering.values()), edges, nodes);
}

// readIndex for strings: each value looked up by a view of its line.
struct text_path {};
template <class T>
graph_index<T> readIndexOf(std::istream& in, text_path) {
  text_numbering numbering(1 << 12);
  node_marks nodes;
  edge_blocks edges;
  text_edge_numbering ends(numbering, edges);
  readFields(in, [&](std::size_t, const text_view(&fields)[2], std::size_t count) {
    if (count == 1) {
      nodes.mark(numbering.number(fields[0].data, fields[0].size,
                                  text_numbering::tagOf(fields[0].data, fields[0].size)));
    } else {
      ends.add(fields[0].data, fields[0].size, fields[1].data, fields[1].size);
    }
  });
  ends.flush();
  return indexOf<T>(numbering.values(), edges, nodes);
}

// The way readIndex<T> reads.
template <class S>
using read_path =
    typename std::conditional<std::is_same<S, std::string>::value, text_path,
                              std::integral_constant<bool, use_hash_numbering<S>::value>>::type;

// readIndex for any other T: through a graph.
template <class T>
graph_index<T> readIndexOf(std::istream& in, std::false_type /*hashable*/) {
  graph<T> g;
  readEdges(in, g);
  return graph_index<T>(g);
}

}  // namespace detail
}  // namespace v1
}  // namespace graph_container

#endif  // GRAPH_CONTAINER_DETAIL_EDGE_LIST_H_
