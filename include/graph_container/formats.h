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
//   readDot(in, g, options)       Graphviz's DOT language, the whole of it
//   readAdjacency(in, g)          adjacency lines, as Go's digraph tool reads them
//   readNodeLink(in, g, options)  NetworkX's node-link JSON (and depq's --json graphs)
//   writeNodeLink(out, g)         g as node-link JSON, for NetworkX's node_link_graph
//   readGraphML(in, g, options)   GraphML (NetworkX, Maven, yEd, Gephi ...)
//   writeGraphML(out, g)          g as GraphML, for NetworkX's read_graphml
//
// The readers read `in` to its end and add what it holds to g, or throw
// graph_io_error (<graph_container/io_error.h>), whose message names the line
// and column, and leave g as it was: a bad file never gives part of a graph.
// Each also reads into a graph_index<T> (<graph_container/index.h>), which
// it replaces with the index of the graph read (or leaves as it was): faster
// than reading a graph and indexing it, as no map of edges is made.
// A value's text becomes a T as readEdges reads one (<graph_container/io.h>):
// a std::string is its own text; other types are read with T's `>>`, and a
// text that is not a T is an error. Memory: the names and edges the text
// holds, then the graph, and a block of the text at a time (readAdjacency:
// the whole text).

#ifndef GRAPH_CONTAINER_FORMATS_H_
#define GRAPH_CONTAINER_FORMATS_H_

#include <cstddef>
#include <cstdint>
#include <istream>
#include <iterator>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "graph_container.h"
#include "graph_container/detail/dot_reader.h"
#include "graph_container/detail/go_words.h"
#include "graph_container/detail/json.h"
#include "graph_container/detail/json_reader.h"
#include "graph_container/detail/name_table.h"
#include "graph_container/detail/xml_reader.h"
#include "graph_container/index.h"
#include "graph_container/io_error.h"

namespace graph_container {
inline namespace v1 {

// How the readers take what a file says beyond nodes and edges.
struct format_options {
  // Each node's value is its `label` attribute where a node statement gives
  // one (\N in it standing for the node's ID), rather than its ID: the names
  // people know for tools whose IDs are pointers or counters (ninja, cmake).
  // Defaults from `node [label=...]` are not applied.
  // In GraphML: the text of the node's <data> for a key whose attr.name
  // is "label" (NetworkX, Gephi), or of yEd's <y:NodeLabel> (Maven).
  bool labels = false;
  // An undirected graph (DOT's `graph`, node-link's "directed": false) is
  // read with each edge both ways, rather than refused.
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
void readDot(std::istream& in, graph<T>& g, const format_options& options = format_options());
template <class T>
void readDot(std::istream& in, graph_index<T>& ix,
             const format_options& options = format_options());

// readAdjacency()
//
// Reads adjacency lines and adds them to g: each line a value followed by the
// values it has an edge to, words separated by white space; a word in double
// quotes is a Go string literal (its escapes decoded); a backquote is an
// ordinary character, as it is to Go's tool. A line of one word adds that value to `nodes`; blank
// lines are skipped. This is what Go's digraph tool reads, and an edge list of plain "a b" lines is
// also such a file. O(bytes + E log E).
template <class T>
void readAdjacency(std::istream& in, graph<T>& g);
template <class T>
void readAdjacency(std::istream& in, graph_index<T>& ix);

// readNodeLink()
//
// Reads NetworkX's node-link JSON (node_link_data, json_graph) and adds it to
// g: "nodes", a list of objects whose "id" is the value (a string, or a
// number as written), and "edges" (or the older "links"), objects with
// "source" and "target"; every other key and attribute is read past. A value
// listed in no edge goes to `nodes`. "directed" false (or absent, as for
// NetworkX) is an undirected graph: refused unless options.undirected. A
// multigraph's parallel edges are one edge. Also reads the graphs the depq
// tool prints with --json: {"values": [...], "edges": [[a, b], ...]}. Strings
// are decoded (escapes, surrogate pairs); text that is not JSON, or not UTF-8,
// is an error. O(bytes + E log E).
template <class T>
void readNodeLink(std::istream& in, graph<T>& g, const format_options& options = format_options());
template <class T>
void readNodeLink(std::istream& in, graph_index<T>& ix,
                  const format_options& options = format_options());

// writeNodeLink()
//
// Writes g as node-link JSON that NetworkX's node_link_graph reads back as the
// same directed graph: {"directed": true, "multigraph": false, "graph": {},
// "nodes": [{"id": v}, ...], "edges": [{"source": a, "target": b}, ...]},
// every value listed, ascending. Integers are JSON numbers; other values are
// JSON strings of their text (as writeEdges formats them; a byte that is not
// part of well-formed UTF-8 becomes U+FFFD). Returns `out`. O(N + E).
template <class T>
std::ostream& writeNodeLink(std::ostream& out, const graph<T>& g);

// readGraphML()
//
// Reads one graph in GraphML (http://graphml.graphdrawing.org) and adds it to
// g: each <node>'s "id" is a value, each <edge>'s "source" and "target" an
// edge; a value listed in no edge goes to `nodes`. Elements are known by
// their local name, with or without GraphML's namespace; <key>, <data> and
// every other element are read past, with all they hold. A graph nested in a
// node or an edge belongs to the graph, as DOT's subgraphs do. A graph whose
// edgedefault is not "directed" (NetworkX takes a missing one as undirected)
// is refused unless options.undirected, which reads each of its edges both
// ways; an edge whose "directed" contradicts its graph is an error, and so
// are a <hyperedge> and a second top-level graph. Parallel edges are one
// edge. With options.labels, a node's value is its label where it has one:
// the text of its <data> for a key whose attr.name is "label", or of yEd's
// <y:NodeLabel> (Maven's dependency:tree writes the names there, its IDs
// are numbers); white space around a NodeLabel's text is dropped. The XML
// is decoded as XML 1.0 reads it (character references, the
// predefined entities, the DOCTYPE's internal entities, CDATA); only UTF-8
// is read, an external entity is never fetched, and entities expand to at
// most 8 times the text read up to them, plus 64 KiB. O(bytes + E log E).
template <class T>
void readGraphML(std::istream& in, graph<T>& g, const format_options& options = format_options());
template <class T>
void readGraphML(std::istream& in, graph_index<T>& ix,
                 const format_options& options = format_options());

// writeGraphML()
//
// Writes g as GraphML that NetworkX's read_graphml reads back as the same
// directed graph (ints with node_type=int): a <graph edgedefault="directed">
// with a <node> for every value, ascending, then an <edge> for each edge.
// Values are their text (as writeEdges formats them), XML-escaped; a value
// that XML 1.0 cannot hold (a byte that is not UTF-8, a control character
// other than tab, line feed and carriage return) sets out's failbit and
// nothing is written. Returns `out`. O(N + E).
template <class T>
std::ostream& writeGraphML(std::ostream& out, const graph<T>& g);

// ---------------------------------------------------------------------------
// Implementation.

namespace detail {

// Every value of g, in `nodes` or in an edge, ascending and once each.
template <class T>
std::set<const stored_node<T>*, deref_less<stored_node<T>>> everyValue(const graph<T>& g) {
  std::set<const stored_node<T>*, deref_less<stored_node<T>>> all;
  for (const stored_node<T>& v : g.nodes) {
    all.insert(std::addressof(v));
  }
  for (const auto& e : g.edges) {
    all.insert(std::addressof(e.first.first));
    all.insert(std::addressof(e.first.second));
  }
  return all;
}

inline std::string readWhole(std::istream& in) {
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) {
    throw graph_io_error(0, "the stream failed while reading");
  }
  return text;
}

inline named_graph readDotNames(std::istream& in, const format_options& options) {
  dot_content dot = parseDot(in, options.undirected, options.labels);
  if (!options.labels) {
    return std::move(static_cast<named_graph&>(dot));
  }
  const std::vector<std::string>& names = dot.table.names();
  std::vector<std::string> values(names.size());
  for (std::size_t i = 0; i < names.size(); ++i) {
    const std::string& id = names[i];
    values[i] = dot.labelled[i] ? std::string() : id;
    for (std::size_t k = 0; dot.labelled[i] && k < dot.labels[i].size(); ++k) {
      const bool n = dot.labels[i].compare(k, 2, "\\N") == 0;
      values[i] += n ? id : std::string(1, dot.labels[i][k]);
      k += n ? 1 : 0;
    }
  }
  relabel(dot.table, values, dot.edges);
  return std::move(static_cast<named_graph&>(dot));
}

inline named_graph readAdjacencyNames(std::istream& in) {
  const std::string text = readWhole(in);
  named_graph out;
  name_table& table = out.table;
  named_edges& edges = out.edges;
  std::size_t line = 0;
  for (std::size_t start = 0; start < text.size();) {
    std::size_t end = text.find('\n', start);
    end = end == std::string::npos ? text.size() : end;
    ++line;
    const std::vector<std::string> words = goWords(text.substr(start, end - start), line);
    start = end + 1;
    for (std::size_t k = 0; k < words.size(); ++k) {
      const std::uint32_t n = table.id(words[k], line);
      if (k > 0) {
        edges.emplace_back(table.id(words[0], line), n);
      }
    }
    if (words.size() == 1) {
      table.alone[table.id(words[0], line)] = true;
    }
  }
  return out;
}

inline named_graph readNodeLinkNames(std::istream& in, const format_options& options) {
  json_reader json(in);
  named_graph out;
  name_table& table = out.table;
  named_edges& edges = out.edges;
  bool directed = false, ownShape = false, edgesSeen = false;
  // A node's ID or an edge's end: a string, or a number as written.
  // An ID's text and line, read but not yet numbered.
  struct read_id {
    std::string text;
    std::size_t line = 0;
  };
  const auto readId = [&](read_id& out) {
    out.line = json.line();
    const char c = json.peek();
    if (c != '"' && c != '-' && !(c >= '0' && c <= '9')) {
      json.fail("an ID is a string or a number");
    }
    if (c == '"') {
      json.string(out.text);
    } else {
      json.number(out.text);
    }
  };
  read_id one;
  std::string attribute;  // a key of a node's or an edge's object
  const auto id = [&]() {
    readId(one);
    return table.id(one.text, one.line);
  };
  // Edges whose ends are read, numbered a batch at a time in the order they
  // were read: the batch's table slots load together, then the names they
  // lead to, where one lookup at a time would wait on memory twice. `first`:
  // the end read first, numbered first.
  struct read_edge {
    read_id ends[2];
    int first = 0;

    // Trades places with `other`, the texts' room included.
    void swap(read_edge& other) {
      for (int k = 0; k < 2; ++k) {
        ends[k].text.swap(other.ends[k].text);
        std::swap(ends[k].line, other.ends[k].line);
      }
      std::swap(first, other.first);
    }
  };
  constexpr std::size_t kBatch = 16;
  std::vector<read_edge> batch(kBatch);
  read_edge current;  // the edge being read
  std::size_t waiting = 0;
  // Writers list a node's edges together: a source that repeats the one
  // before is not looked up again.
  std::string lastSource;
  std::uint32_t lastSourceId = detail::kNoVertex;
  const auto numberBatch = [&] {
    std::uint64_t tags[kBatch][2];
    bool same[kBatch];
    for (std::size_t i = 0; i < waiting; ++i) {
      const std::string& source = batch[i].ends[0].text;
      same[i] = i == 0 ? lastSourceId != detail::kNoVertex && source == lastSource
                       : source == batch[i - 1].ends[0].text;
      for (int k = same[i] ? 1 : 0; k < 2; ++k) {
        tags[i][k] = table.prefetch(batch[i].ends[k].text);
      }
    }
    for (std::size_t i = 0; i < waiting; ++i) {
      for (int k = same[i] ? 1 : 0; k < 2; ++k) {
        table.prefetchName(tags[i][k]);
      }
    }
    for (std::size_t i = 0; i < waiting; ++i) {
      std::uint32_t ids[2];
      const read_edge& e = batch[i];
      for (int k : {e.first, 1 - e.first}) {
        ids[k] = k == 0 && same[i] ? lastSourceId
                                   : table.id(e.ends[k].text.data(), e.ends[k].text.size(),
                                              e.ends[k].line, tags[i][k]);
      }
      lastSourceId = ids[0];
      edges.emplace_back(ids[0], ids[1]);
    }
    if (waiting != 0) {
      lastSource = batch[waiting - 1].ends[0].text;
    }
    waiting = 0;
  };
  json.expect('{');
  for (bool first = true; json.more('}', first); first = false) {
    const std::string key = json.string();
    json.expect(':');
    if (key == "directed") {
      directed = json.word() == "true";
    } else if (key == "nodes" || key == "values") {
      ownShape = ownShape || key == "values";
      json.expect('[');
      for (bool firstNode = true; json.more(']', firstNode); firstNode = false) {
        if (json.peek() != '{') {
          id();
          continue;
        }
        json.expect('{');
        bool named = false;
        for (bool firstKey = true; json.more('}', firstKey); firstKey = false) {
          json.string(attribute);
          json.expect(':');
          if (json_reader::is(attribute, "id")) {
            id();
            named = true;
          } else {
            json.skip();
          }
        }
        if (!named) {
          json.fail("a node without an \"id\"");
        }
      }
    } else if (key == "edges" || key == "links") {
      if (edgesSeen) {
        json.fail("both \"edges\" and \"links\": which are the edges?");
      }
      edgesSeen = true;
      json.expect('[');
      for (bool firstEdge = true; json.more(']', firstEdge); firstEdge = false) {
        read_id(&ends)[2] = current.ends;
        int& first = current.first;
        first = 0;
        if (json.take('[')) {
          readId(ends[0]);
          json.expect(',');
          readId(ends[1]);
          json.expect(']');
        } else {
          json.expect('{');
          bool has[2] = {false, false};
          for (bool firstKey = true; json.more('}', firstKey); firstKey = false) {
            json.string(attribute);
            json.expect(':');
            const int end = json_reader::is(attribute, "source")   ? 0
                            : json_reader::is(attribute, "target") ? 1
                                                                   : -1;
            if (end < 0) {
              json.skip();
              continue;
            }
            if (has[end]) {  // a key given again: the end it replaces is still named
              numberBatch();
              table.id(ends[end].text, ends[end].line);
            }
            first = has[1 - end] ? 1 - end : end;
            readId(ends[end]);
            has[end] = true;
          }
          if (!has[0] || !has[1]) {
            json.fail("an edge without a \"source\" and a \"target\"");
          }
        }
        batch[waiting].swap(current);
        if (++waiting == kBatch) {
          numberBatch();
        }
      }
      numberBatch();
    } else {
      json.skip();
    }
  }
  if (json.peek() != '\0') {
    json.fail("text after the JSON document");
  }
  if (!directed && !ownShape) {
    if (!options.undirected) {
      throw graph_io_error(1,
                           "an undirected graph (\"directed\" is not true): its edges have no "
                           "direction");
    }
    const std::size_t n = edges.size();
    for (std::size_t k = 0; k < n; ++k) {
      edges.emplace_back(edges[k].second, edges[k].first);
    }
  }
  table.aloneWithoutEdges(edges);
  return out;
}

}  // namespace detail

template <class T>
std::ostream& writeNodeLink(std::ostream& out, const graph<T>& g) {
  using S = detail::stored_node<T>;
  detail::value_codec<S> codec;
  std::string text = "{\"directed\": true, \"multigraph\": false, \"graph\": {}, \"nodes\": [",
              value;
  bool ok = true;
  const auto append = [&](const S& v) {
    value.clear();
    ok = ok && codec.format(v, value);
    if (std::is_integral<S>::value && !std::is_same<S, bool>::value) {
      text += value;
    } else {
      detail::appendJsonString(text, value);
    }
  };
  const std::set<const S*, detail::deref_less<S>> all = detail::everyValue(g);
  const char* separator = "";
  for (const S* v : all) {
    text += separator;
    text += "{\"id\": ";
    append(*v);
    text += '}';
    separator = ", ";
  }
  text += "], \"edges\": [";
  separator = "";
  for (const auto& e : g.edges) {
    text += separator;
    text += "{\"source\": ";
    append(e.first.first);
    text += ", \"target\": ";
    append(e.first.second);
    text += '}';
    separator = ", ";
  }
  text += "]}\n";
  if (!ok) {
    out.setstate(std::ios::failbit);
    return out;
  }
  return out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

namespace detail {

inline named_graph readGraphMLNames(std::istream& in, const format_options& options) {
  xml_reader xml(in);
  named_graph out;
  name_table& table = out.table;
  named_edges& edges = out.edges;
  xml_tag tag;
  if (options.labels) {
    xml.keepText();
  }
  std::set<std::string> labelKeys;  // the keys of attr.name "label"
  std::vector<std::string> labels;  // by name number; "" for none
  std::vector<bool> labelled;
  // The node whose label the text before the next tag is (a NodeLabel's or
  // a label <data>'s), and whether to trim it.
  std::uint32_t labelFor = 0;
  bool wantLabel = false, trim = false;
  // The open <node>s: the depth of each, and its name's number.
  std::vector<std::pair<std::size_t, std::uint32_t>> nodes;
  // What each open element is: structure (graphml, graph, node, edge) keeps
  // its place; anything else is read past with all it holds.
  enum element : char { kRoot, kGraph, kNode, kEdge, kOther };
  std::vector<element> open;
  std::vector<bool> graphDirected;  // the edgedefault of each open graph
  bool topDirected = true, graphSeen = false;
  const auto fail = [&](const std::string& reason) { throw graph_io_error(tag.line, reason); };
  const auto required = [&](const char* key) -> const std::string& {
    const std::string* value = tag.attribute(key);
    if (value == nullptr) {
      fail("<" + tag.name + "> without \"" + key + "\"");
    }
    return *value;
  };
  while (xml.next(tag)) {
    if (wantLabel) {
      std::string label = xml.text();
      if (trim) {
        const std::size_t first = label.find_first_not_of(" \t\n");
        label = first == std::string::npos
                    ? std::string()
                    : label.substr(first, label.find_last_not_of(" \t\n") + 1 - first);
      }
      labels.resize(table.size());
      labelled.resize(table.size());
      if (!labelled[labelFor]) {
        labels[labelFor] = label;
        labelled[labelFor] = true;
      }
      wantLabel = false;
    }
    if (tag.end) {
      if (open.back() == kGraph) {
        graphDirected.pop_back();
      }
      if (!nodes.empty() && nodes.back().first == open.size()) {
        nodes.pop_back();
      }
      open.pop_back();
      continue;
    }
    if (options.labels && tag.name == "key") {
      const std::string* name = tag.attribute("attr.name");
      const std::string* id = tag.attribute("id");
      if (name != nullptr && id != nullptr && *name == "label") {
        labelKeys.insert(*id);
      }
    }
    if (options.labels && !nodes.empty()) {
      const std::string* key = tag.attribute("key");
      const bool labelData = tag.name == "data" && open.size() == nodes.back().first &&
                             key != nullptr && labelKeys.count(*key) != 0;
      if (labelData || tag.name == "NodeLabel") {
        wantLabel = true;
        trim = !labelData;
        labelFor = nodes.back().second;
      }
    }
    const element parent = open.empty() ? kOther : open.back();
    if (open.empty()) {
      if (tag.name != "graphml") {
        fail("the root element is <" + tag.name + ">, not <graphml>: this is not GraphML");
      }
      open.push_back(kRoot);
      continue;
    }
    if (parent == kOther) {
      open.push_back(kOther);
      continue;
    }
    if (tag.name == "graph") {
      const std::string* edgedefault = tag.attribute("edgedefault");
      const bool directed = edgedefault != nullptr && *edgedefault == "directed";
      if (parent == kRoot) {
        if (graphSeen) {
          fail("a second graph: read one graph at a time");
        }
        graphSeen = true;
        topDirected = directed;
        if (!directed && !options.undirected) {
          fail(
              "an undirected graph (edgedefault is not \"directed\"): its edges have no direction");
        }
      } else if (parent != kNode && parent != kEdge) {
        fail("<graph> inside <" + std::string(parent == kGraph ? "graph" : "graphml") + ">");
      }
      open.push_back(kGraph);
      graphDirected.push_back(directed);
    } else if (tag.name == "node" && parent == kGraph) {
      open.push_back(kNode);
      nodes.emplace_back(open.size(), table.id(required("id"), tag.line));
    } else if (tag.name == "edge" && parent == kGraph) {
      const std::string& sourceId = required("source");
      const std::string& targetId = required("target");
      const std::uint64_t sourceTag = table.prefetch(sourceId);
      const std::uint64_t targetTag = table.prefetch(targetId);  // both slots load at once
      const std::uint32_t source = table.id(sourceId.data(), sourceId.size(), tag.line, sourceTag);
      const std::uint32_t target = table.id(targetId.data(), targetId.size(), tag.line, targetTag);
      const std::string* directed = tag.attribute("directed");
      const bool edgeDirected =
          directed == nullptr ? graphDirected.back() : *directed == "true" || *directed == "1";
      if (edgeDirected != topDirected) {
        fail(edgeDirected ? "a directed edge in an undirected graph"
                          : "an undirected edge in a directed graph");
      }
      edges.emplace_back(source, target);
      if (!topDirected) {
        edges.emplace_back(target, source);
      }
      open.push_back(kEdge);
    } else if (tag.name == "hyperedge") {
      fail("a <hyperedge>: an edge of a graph has two ends");
    } else {
      open.push_back(kOther);
    }
  }
  if (options.labels) {
    labels.resize(table.size());
    labelled.resize(table.size());
    const std::vector<std::string>& names = table.names();
    for (std::size_t i = 0; i < labels.size(); ++i) {
      labels[i] = labelled[i] ? labels[i] : names[i];
    }
    relabel(table, labels, edges);
  }
  table.aloneWithoutEdges(edges);
  return out;
}

// Appends `text` to an XML attribute's value in double quotes; false if XML
// 1.0 cannot hold it.
inline bool appendXmlAttribute(std::string& out, const std::string& text) {
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t n = utf8Length(text, i);
    const char c = text[i];
    if (n == 0 || (n == 3 && text.compare(i, 2, "\xEF\xBF") == 0 &&
                   (text[i + 2] == '\xBE' || text[i + 2] == '\xBF'))) {
      return false;
    }
    if (n > 1) {
      out.append(text, i, n);
    } else if (c == '&') {
      out += "&amp;";
    } else if (c == '<') {
      out += "&lt;";
    } else if (c == '>') {
      out += "&gt;";
    } else if (c == '"') {
      out += "&quot;";
    } else if (c == '\t' || c == '\n' || c == '\r') {
      out += c == '\t' ? "&#9;" : c == '\n' ? "&#10;" : "&#13;";
    } else if (static_cast<unsigned char>(c) < 0x20) {
      return false;
    } else {
      out += c;
    }
    i += n;
  }
  return true;
}

}  // namespace detail

template <class T>
void readDot(std::istream& in, graph<T>& g, const format_options& options) {
  detail::named_graph named = detail::readDotNames(in, options);
  detail::addNamed(g, named);
}
template <class T>
void readDot(std::istream& in, graph_index<T>& ix, const format_options& options) {
  detail::named_graph named = detail::readDotNames(in, options);
  ix = detail::indexNamed<T>(named);
}

template <class T>
void readAdjacency(std::istream& in, graph<T>& g) {
  detail::named_graph named = detail::readAdjacencyNames(in);
  detail::addNamed(g, named);
}
template <class T>
void readAdjacency(std::istream& in, graph_index<T>& ix) {
  detail::named_graph named = detail::readAdjacencyNames(in);
  ix = detail::indexNamed<T>(named);
}

template <class T>
void readNodeLink(std::istream& in, graph<T>& g, const format_options& options) {
  detail::named_graph named = detail::readNodeLinkNames(in, options);
  detail::addNamed(g, named);
}
template <class T>
void readNodeLink(std::istream& in, graph_index<T>& ix, const format_options& options) {
  detail::named_graph named = detail::readNodeLinkNames(in, options);
  ix = detail::indexNamed<T>(named);
}

template <class T>
void readGraphML(std::istream& in, graph<T>& g, const format_options& options) {
  detail::named_graph named = detail::readGraphMLNames(in, options);
  detail::addNamed(g, named);
}
template <class T>
void readGraphML(std::istream& in, graph_index<T>& ix, const format_options& options) {
  detail::named_graph named = detail::readGraphMLNames(in, options);
  ix = detail::indexNamed<T>(named);
}

template <class T>
std::ostream& writeGraphML(std::ostream& out, const graph<T>& g) {
  using S = detail::stored_node<T>;
  detail::value_codec<S> codec;
  std::string text =
                  "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                  "<graphml xmlns=\"http://graphml.graphdrawing.org/xmlns\" "
                  "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
                  "xsi:schemaLocation=\"http://graphml.graphdrawing.org/xmlns "
                  "http://graphml.graphdrawing.org/xmlns/1.0/graphml.xsd\">\n"
                  "  <graph edgedefault=\"directed\">\n",
              value;
  bool ok = true;
  const auto append = [&](const S& v) {
    value.clear();
    ok = ok && codec.format(v, value) && detail::appendXmlAttribute(text, value);
  };
  const std::set<const S*, detail::deref_less<S>> all = detail::everyValue(g);
  for (const S* v : all) {
    text += "    <node id=\"";
    append(*v);
    text += "\"/>\n";
  }
  for (const auto& e : g.edges) {
    text += "    <edge source=\"";
    append(e.first.first);
    text += "\" target=\"";
    append(e.first.second);
    text += "\"/>\n";
  }
  text += "  </graph>\n</graphml>\n";
  if (!ok) {
    out.setstate(std::ios::failbit);
    return out;
  }
  return out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

}  // namespace v1
}  // namespace graph_container

#endif  // GRAPH_CONTAINER_FORMATS_H_
