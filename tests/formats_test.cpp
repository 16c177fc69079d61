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

using graph_container::dot_options;
using graph_container::graph_io_error;
using graph_container::readAdjacency;
using graph_container::readDot;

graph<std::string> dot(const std::string& text, dot_options options = dot_options()) {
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
  dot_options both;
  both.undirected = true;
  EXPECT_EQ(dot("graph { a -- b -- c }", both),
            make({}, {{"a", "b"}, {"b", "a"}, {"b", "c"}, {"c", "b"}}));
  dot_options labels;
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
