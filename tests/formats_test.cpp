// readDot and readAdjacency: the constructs of each format on small files,
// errors with their line and column that leave the graph as it was, nesting
// deeper than any call stack, labels, undirected graphs, and values that are
// not strings. (tests/dot_read_oracle.py holds readDot to Graphviz's reading
// of random DOT text.)

#include <graph_container/formats.h>

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "test_support.h"

namespace {

using graph_container::format_options;
using graph_container::graph_io_error;
using graph_container::readAdjacency;
using graph_container::readDot;

graph<std::string> dot(const std::string& text, format_options options = format_options()) {
  std::istringstream in(text);
  graph<std::string> g;
  readDot(in, g, options);
  return g;
}

graph<std::string> adjacency(const std::string& text) {
  std::istringstream in(text);
  graph<std::string> g;
  readAdjacency(in, g);
  return g;
}

graph<std::string> make(std::initializer_list<std::string> nodes,
                        std::initializer_list<std::pair<std::string, std::string>> edges) {
  graph<std::string> g;
  for (const std::string& v : nodes) {
    g.addNode(v);
  }
  for (const auto& e : edges) {
    g.addEdge(e.first, e.second);
  }
  return g;
}

TEST(ReadDot, EachConstructOfTheLanguage) {
  const struct {
    const char* what;
    std::string text;
    graph<std::string> want;
  } cases[] = {
      {"a chain", "digraph { a -> b -> c }", make({}, {{"a", "b"}, {"b", "c"}})},
      {"node statements stand alone", "strict digraph G { a; b [shape=box] a -> b }",
       make({"a", "b"}, {{"a", "b"}})},
      {"subgraphs as operands", "digraph { {x y} -> subgraph s { z w } }",
       make({"x", "y", "z", "w"}, {{"x", "z"}, {"x", "w"}, {"y", "z"}, {"y", "w"}})},
      {"a named subgraph reopened stands for all it holds",
       "digraph { subgraph s { a } subgraph s { b } -> c }",
       make({"a", "b"}, {{"a", "c"}, {"b", "c"}})},
      {"ID forms", "digraph { \"q\\\"r\" + \"s\" -> <h<b>i</b>> -> -.5 -> 12 -> é }",
       make({}, {{"q\"rs", "h<b>i</b>"}, {"h<b>i</b>", "-.5"}, {"-.5", "12"}, {"12", "é"}})},
      {"a line continued, a backslash kept", "digraph { \"ab\\\ncd\" -> \"x\\\\y\" }",
       make({}, {{"abcd", "x\\\\y"}})},
      {"ports and compass points", "digraph { a:p:n -> b:sw }", make({}, {{"a", "b"}})},
      {"comments and preprocessor lines",
       "/* head */ digraph { // one\n#line 3\na -> b /* two\n */ }", make({}, {{"a", "b"}})},
      {"attributes, defaults and ID = ID read past",
       "DiGraph { node [shape=box]; EDGE [color=red]; graph [rankdir=LR] rankdir = TB a -> b "
       "[label=\"x\", weight=2][style=bold] }",
       make({}, {{"a", "b"}})},
      {"keywords quoted are names", "digraph { \"node\" -> \"graph\" }",
       make({}, {{"node", "graph"}})},
      {"a self-loop, and repeats merged", "strict digraph { a -> a a -> b a -> b }",
       make({}, {{"a", "a"}, {"a", "b"}})},
      {"a node in no edge stands alone", "digraph { a -> {} }", make({"a"}, {})},
      {"empty", "digraph {}", make({}, {})},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(dot(c.text), c.want) << c.what;
  }
}

TEST(ReadDot, ErrorsNameTheLineAndColumnAndChangeNothing) {
  const struct {
    std::string text, message;
  } cases[] = {
      {"digraph { a -> }",
       "line 1: column 16: expected a node or a subgraph after the edge operator"},
      {"digraph {\n a -- b }", "line 2: column 4: '--' in a digraph: edges are written '->'"},
      {"graph { a -- b }",
       "line 1: column 1: an undirected graph ('graph', not 'digraph'): its edges have no "
       "direction"},
      {"digraph { a }\ndigraph { b }",
       "line 2: column 1: a second graph starts here: read one graph a file"},
      {"digraph { \"a }", "line 1: column 11: a quoted string is not closed"},
      {"digraph { <a <b> }", "line 1: column 11: an HTML string <...> is not closed"},
      {"digraph { /* a }", "line 1: column 11: a comment /* is not closed"},
      {"digraph { a -> b", "line 1: column 17: the graph is not closed: expected '}'"},
      {"digraph { a, b }", "line 1: column 12: unexpected ','"},
      {"digraph { a [label] }", "line 1: column 14: expected '=' after the attribute label"},
      {"", "line 1: column 1: no graph: expected 'digraph {'"},
      {"{ a }", "line 1: column 1: expected 'digraph' or 'graph'"},
  };
  for (const auto& c : cases) {
    graph<std::string> g = make({"kept"}, {{"x", "y"}});
    std::istringstream in(c.text);
    try {
      readDot(in, g);
      ADD_FAILURE() << "no error for: " << c.text;
    } catch (const graph_io_error& e) {
      EXPECT_EQ(std::string(e.what()), c.message) << c.text;
    }
    EXPECT_EQ(g, make({"kept"}, {{"x", "y"}})) << c.text;
  }
}

TEST(ReadDot, UndirectedOnRequestAndLabels) {
  format_options both;
  both.undirected = true;
  EXPECT_EQ(dot("graph { a -- b -- c }", both),
            make({}, {{"a", "b"}, {"b", "a"}, {"b", "c"}, {"c", "b"}}));
  format_options labels;
  labels.labels = true;
  // ninja's pointer IDs: a label names the node; \N stands for the ID; nodes
  // whose labels are alike become one value.
  EXPECT_EQ(
      dot("digraph { \"0x1\" [label=\"all\"] \"0x2\" [label=\"lib \\N\"] \"0x3\" [label=\"all\"]\n"
          "\"0x1\" -> \"0x2\" \"0x3\" -> x }",
          labels),
      make({"all", "lib 0x2"}, {{"all", "lib 0x2"}, {"all", "x"}}));
}

// Subgraphs nested far deeper than the call stack could hold.
TEST(ReadDot, NestingHasNoLimitButMemory) {
  const std::size_t depth = 100000;
  const std::string text =
      "digraph {" + std::string(depth, '{') + "a -> b" + std::string(depth, '}') + "}";
  EXPECT_EQ(dot(text), make({}, {{"a", "b"}}));
  const std::string html =
      "digraph { <" + std::string(depth, '<') + std::string(depth, '>') + "> }";
  EXPECT_EQ(dot(html).nodes.begin()->size(), 2 * depth);
}

TEST(ReadDot, ValuesThatAreNotStrings) {
  std::istringstream in("digraph { 1 -> 2 -> \"3\" }");
  graph<int> g;
  readDot(in, g);
  EXPECT_TRUE(g.hasEdge(1, 2));
  EXPECT_TRUE(g.hasEdge(2, 3));
  std::istringstream bad("digraph { 1 -> x }");
  try {
    readDot(bad, g);
    ADD_FAILURE() << "x read as an int";
  } catch (const graph_io_error& e) {
    EXPECT_EQ(std::string(e.what()), "line 1: 'x' is not a value of the node type");
  }
  EXPECT_EQ(g.countEdges(), 2u);
}

TEST(ReadAdjacency, GoDigraphLines) {
  EXPECT_EQ(adjacency("a b c\n\nb c\nd\n"), make({"d"}, {{"a", "b"}, {"a", "c"}, {"b", "c"}}));
  EXPECT_EQ(adjacency("\"two words\" `raw\\n` \"\\x41\\101\\u00e9\\U0001F600\\t\"\n"),
            make({}, {{"two words", "raw\\n"}, {"two words", "AA\xC3\xA9\xF0\x9F\x98\x80\t"}}));
  const struct {
    std::string text, message;
  } cases[] = {
      {"a \"b\n", "line 1: column 3: a quoted word is not closed"},
      {"a\nb `c\n", "line 2: column 3: a word in backquotes is not closed"},
      {"a \"\\q\"", "line 1: column 4: a bad escape in a quoted word"},
      {"a \"\\ud800\"", "line 1: column 4: an escape that is not a Unicode code point"},
  };
  for (const auto& c : cases) {
    graph<std::string> g = make({"kept"}, {});
    std::istringstream in(c.text);
    try {
      readAdjacency(in, g);
      ADD_FAILURE() << "no error for: " << c.text;
    } catch (const graph_io_error& e) {
      EXPECT_EQ(std::string(e.what()), c.message) << c.text;
    }
    EXPECT_EQ(g, make({"kept"}, {})) << c.text;
  }
}

}  // namespace

namespace {

using graph_container::readNodeLink;
using graph_container::writeNodeLink;

graph<std::string> nodeLink(const std::string& text, format_options options = format_options()) {
  std::istringstream in(text);
  graph<std::string> g;
  readNodeLink(in, g, options);
  return g;
}

TEST(ReadNodeLink, NetworkXShapesAndDepqsOwn) {
  const struct {
    const char* what;
    std::string text;
    graph<std::string> want;
  } cases[] = {
      {"node_link_data of NetworkX 3",
       R"({"directed": true, "multigraph": false, "graph": {"name": [1, {"x": null}]},
           "nodes": [{"id": "a", "color": "red"}, {"id": 7}, {"id": "lone"}],
           "edges": [{"weight": 2.5e-3, "source": "a", "target": 7}, {"source": 7, "target": "a"}]})",
       make({"lone"}, {{"a", "7"}, {"7", "a"}})},
      {"the older links, a multigraph's parallel edges as one",
       R"({"directed": true, "multigraph": true, "nodes": [{"id": "x"}],
           "links": [{"source": "x", "target": "y", "key": 0}, {"source": "x", "target": "y", "key": 1}]})",
       make({}, {{"x", "y"}})},
      {"escapes and surrogate pairs",
       R"({"directed": true, "nodes": [], "edges": [{"source": "q\"\\\/\n\u00e9", "target": "\ud83d\ude00"}]})",
       make({}, {{"q\"\\/\n\xC3\xA9", "\xF0\x9F\x98\x80"}})},
      {"depq --json", R"({"values":["a","b","z"],"edges":[["a","b"]]})", make({"z"}, {{"a", "b"}})},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(nodeLink(c.text), c.want) << c.what;
  }
  format_options both;
  both.undirected = true;
  EXPECT_EQ(nodeLink(R"({"nodes": [], "edges": [{"source": "a", "target": "b"}]})", both),
            make({}, {{"a", "b"}, {"b", "a"}}));
}

TEST(ReadNodeLink, ErrorsChangeNothing) {
  const struct {
    std::string text, message;
  } cases[] = {
      {R"({"nodes": []})",
       "line 1: an undirected graph (\"directed\" is not true): its edges have no direction"},
      {"{\"directed\": true,\n \"nodes\": [{\"name\": 1}]}",
       "line 2: column 23: a node without an \"id\""},
      {R"({"directed": true, "edges": [{"source": "a"}]})",
       "line 1: column 45: an edge without a \"source\" and a \"target\""},
      {R"({"directed": true, "nodes": [{"id": [1]}]})",
       "line 1: column 37: an ID is a string or a number"},
      {R"({"directed": true, "nodes": [{"id": "\ud800"}]})",
       "line 1: column 44: an unpaired surrogate in a string"},
      {"{\"directed\": true, \"nodes\": [{\"id\": \"\xff\"}]}",
       "line 1: column 38: a byte that is not UTF-8 in a string"},
      {R"({"directed": true, "edges": [], "links": []})",
       "line 1: column 41: both \"edges\" and \"links\": which are the edges?"},
      {R"({"directed": true} x)", "line 1: column 20: text after the JSON document"},
      {R"({"directed": true, "nodes": [{"id": 01}]})", "line 1: column 38: a bad number"},
      {R"({"directed": true, "graph": {"a": [)", "line 1: column 36: expected a value"},
  };
  for (const auto& c : cases) {
    graph<std::string> g = make({"kept"}, {});
    std::istringstream in(c.text);
    try {
      readNodeLink(in, g);
      ADD_FAILURE() << "no error for: " << c.text;
    } catch (const graph_io_error& e) {
      EXPECT_EQ(std::string(e.what()), c.message) << c.text;
    }
    EXPECT_EQ(g, make({"kept"}, {})) << c.text;
  }
}

// Attributes nested far deeper than the call stack could hold are read past.
TEST(ReadNodeLink, NestingHasNoLimitButMemory) {
  const std::size_t depth = 100000;
  const std::string text = R"({"directed": true, "graph": )" + std::string(depth, '[') +
                           std::string(depth, ']') + R"(, "edges": [["a", "b"]]})";
  EXPECT_EQ(nodeLink(text), make({}, {{"a", "b"}}));
}

TEST(WriteNodeLink, ReadsBackAsTheSameGraph) {
  graph<std::string> g = make({"lone", ""}, {{"a", "q\"<&\xC3\xA9"}, {"a", "a"}});
  std::ostringstream out;
  writeNodeLink(out, g);
  EXPECT_EQ(
      out.str(),
      R"({"directed": true, "multigraph": false, "graph": {}, "nodes": [{"id": ""}, {"id": "a"}, )"
      R"({"id": "lone"}, {"id": "q\"<&)"
      "\xC3\xA9"
      R"("}], "edges": [{"source": "a", "target": "a"}, {"source": "a", "target": "q\"<&)"
      "\xC3\xA9"
      "\"}]}\n");
  EXPECT_EQ(nodeLink(out.str()), g);
  graph<int> numbers;
  numbers.addEdge(-3, 10);
  std::ostringstream numeric;
  writeNodeLink(numeric, numbers);
  EXPECT_NE(numeric.str().find(R"({"source": -3, "target": 10})"), std::string::npos)
      << numeric.str();
}

}  // namespace
