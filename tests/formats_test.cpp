// readDot, readAdjacency, readNodeLink and readGraphML (and the writers of
// the last two): the constructs of each format on small files,
// errors with their line and column that leave the graph as it was, nesting
// deeper than any call stack, labels, undirected graphs, and values that are
// not strings. (tests/dot_read_oracle.py holds readDot to Graphviz's reading
// of random DOT text.)

#include <graph_container/formats.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "test_support.h"
#include "trickle_buffer.h"

namespace {

using graph_container::format_options;
using graph_container::graph_io_error;
using graph_container::readAdjacency;
using graph_container::readDot;

// message is the whole of what() the reader must throw, position included, so a reader that words
// an error differently or counts columns differently fails the case.
struct bad_file {
  std::string text, message;
};

// Each file is an error with its message, whether the stream hands it out
// at once or a few characters at a time, and leaves the graph as it was.
template <std::size_t N, class Read>
void expectErrors(const bad_file (&cases)[N], const graph<std::string>& kept, const Read& read) {
  for (const bad_file& c : cases) {
    for (const bool trickle : {false, true}) {
      // A fresh copy for each pass: if the first read changed the graph, the second would
      // otherwise start from that damage and report it again.
      graph<std::string> g = kept;
      std::istringstream whole(c.text);
      test_support::trickle_buffer pieces(c.text);
      std::istream slow(&pieces);
      try {
        // Both operands are lvalues of std::istream, so the conditional yields a reference to one
        // of the two streams and copies neither.
        read(trickle ? slow : static_cast<std::istream&>(whole), g);
        // Reached only if read returned without throwing. The failure is not fatal, so the
        // comparison with kept still runs and the remaining cases are still tried. An exception of
        // a type the handler below does not take leaves the function and ends the test.
        ADD_FAILURE() << "no error for: " << c.text;
      } catch (const graph_io_error& e) {
        EXPECT_EQ(std::string(e.what()), c.message) << c.text << (trickle ? " (trickled)" : "");
      }
      EXPECT_EQ(g, kept) << c.text;
    }
  }
}

// Reads `text` with `read` into a graph, and again into an index, which must
// be the graph's index: every case below checks both ways of reading.
template <class T = std::string, class Read>
graph<T> readBothWays(const std::string& text, const Read& read) {
  // T appears in no argument, so a caller that wants another value type names it, as
  // readBothWays<int> does. The read callable is handed a graph twice and an index once, which is
  // why the helpers below pass lambdas with an auto& parameter. No error is caught here: a
  // graph_io_error leaves the function and fails the test that called it.
  std::istringstream in(text);
  graph<T> g;
  read(in, g);
  std::istringstream again(text);
  graph_container::graph_index<T> ix;
  read(again, ix);
  // The index read straight from the text is held against one built from the graph, so the two
  // ways of reading must agree on values and edges without a second expected result in each case.
  EXPECT_TRUE(test_support::sameIndex(ix, graph_container::graph_index<T>(g)));
  test_support::trickle_buffer pieces(text);
  std::istream slow(&pieces);
  // A new graph rather than g, since reading into g again would hide an edge that the slow read
  // lost.
  graph<T> h;
  read(slow, h);
  EXPECT_EQ(h, g) << "read a few characters at a time";
  return g;
}

// The lambda takes options by reference, which is sound because readBothWays has made its three
// reads before it returns and keeps nothing of the lambda.
graph<std::string> dot(const std::string& text, format_options options = format_options()) {
  return readBothWays(text, [&](std::istream& in, auto& out) { readDot(in, out, options); });
}

graph<std::string> adjacency(const std::string& text) {
  return readBothWays(text, [](std::istream& in, auto& out) { readAdjacency(in, out); });
}

// Builds the expected graphs. A value that an edge names need not stand among nodes as well: the
// GraphML case that declares node a and the edge a -> b expects only "lone" in the first list.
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
      {"sources that repeat, return and are empty",
       "digraph {\n\"\" -> a;\n\"\" -> b;\nb -> a;\nb -> \"\";\n\"\" -> c;\nc -> c;\n}",
       make({}, {{"", "a"}, {"", "b"}, {"b", "a"}, {"b", ""}, {"", "c"}, {"c", "c"}})},
      {"empty", "digraph {}", make({}, {})},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(dot(c.text), c.want) << c.what;
  }
}

// Lines and columns count from 1. Where a token is wrong, the position is that token's: in
// "digraph { a -> }" the brace stands in column 16. For something left open, it is where the
// string, HTML string or comment began (column 11), not where the text ran out. A graph that is
// not closed is reported one past the last character: "digraph { a -> b" has 16 characters, hence
// column 17.
TEST(ReadDot, ErrorsNameTheLineAndColumnAndChangeNothing) {
  const bad_file cases[] = {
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
      // The first error in the text is the one reported, though the text
      // after it holds another.
      {"digraph { a -> } \"b",
       "line 1: column 16: expected a node or a subgraph after the edge operator"},
      {"digraph { a }\ndigraph { \"b }",
       "line 2: column 1: a second graph starts here: read one graph a file"},
      {"graph { a -- b } <c",
       "line 1: column 1: an undirected graph ('graph', not 'digraph'): its edges have no "
       "direction"},
  };
  // The kept graph has a lone node and an edge, so a reader that cleared either before it failed
  // would be noticed. As expectErrors also trickles the text, the message must not depend on how
  // much of it had arrived when the error was met.
  expectErrors(cases, make({"kept"}, {{"x", "y"}}),
               [](std::istream& in, graph<std::string>& g) { readDot(in, g); });
}

TEST(ReadDot, UndirectedOnRequestAndLabels) {
  format_options both;
  // Without this option a 'graph' header is the error tested above. With it, each -- stands for an
  // edge in both directions, so the chain of two gives four edges.
  both.undirected = true;
  EXPECT_EQ(dot("graph { a -- b -- c }", both),
            make({}, {{"a", "b"}, {"b", "a"}, {"b", "c"}, {"c", "b"}}));
  // Edges are written with IDs but must join labels: 0x1 -> 0x2 becomes all -> "lib 0x2", and 0x3
  // -> x becomes all -> x, because 0x3 is labelled "all" too. The node x has no label and keeps
  // its ID.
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

// A statement of one line, as machine-written DOT has them, is read whole;
// written with a line break between its tokens, it is read token by token.
// Both give the same graph, labels and errors, for every shape a statement
// of one line may take or nearly take.
TEST(ReadDot, StatementsOfOneLineReadAsTheirTokens) {
  // No expected graph is given: the two spellings of a body are compared with each other, so a
  // body may just as well be malformed, and several are. A token that begins with a line break,
  // such as "\n:", puts that break into the one-line spelling too, so that the statement goes on
  // after its line seems to have ended.
  const std::vector<std::vector<std::string>> bodies = {
      {"\"a\"", "->", "\"b\"", "[", "weight", "=", "3", "]", ";"},
      {"\"a\"", "[", "label", "=", "\"A\"", ",", "shape", "=", "box", "]", ";", "b", "->", "a"},
      {"a", "->", "b", ";", "b", "->", "c", ";", "c", "[", "\"label\"", "=", "C", ";", "x", "=",
       "1", "]"},
      {"n1", "->", "n2", "[", "label", "=", "\"e\"", "]", "n2", "[", "label", "=", "\"two\"", "]"},
      {"a", "->", "b", "->", "c", "[", "x", "=", "1", "]", ";"},
      {"a", "->", "b", "[", "x", "=", "1", "]", "[", "y", "=", "2", "]", ";"},
      {"a", ":", "p", "->", "b", ":", "n", ";"},
      {"\"a\"", "+", "\"b\"", "->", "c", ";"},
      {"1", "->", "2.5", ";", "-3", "->", "1", ";"},
      {"a", "->", "{", "b", "c", "}", ";", "{", "d", "->", "e", "}", "->", "a"},
      {"subgraph", "s", "{", "a", "->", "b", ";", "c", "[", "x", "=", "1", "]", "}"},
      {"a", "=", "b", ";", "c", "->", "d"},
      {"a", "->", "b", ";", "b", "--", "c", ";"},
      {"a", "->", "node", ";"},
      {"a", "->", "b", "[", "label", "=", "graph", "]", ";"},
      {"a", "->", "b", "[", "x", "]", ";"},
      {"a", "->", "b", "[", "x", "=", "1", ";"},
      {"\"a\\\"q\"", "->", "\"b\\\nc\"", "[", "label", "=", "<b>x</b>", "]", ";"},
      {"a", "->", "b", "/* note */", "c", "->", "d", ";"},
      {"\"a\"", "->", "\"b\"", "[", "label", "=", "\"e\"", "]", ";"},
      {"a", "->", "b", ";", "->", "c"},
      {"a", "->", "b", "->", "c"},
      // Found by the fuzzer: what goes on with a statement after its line
      // break, and a ';' inside an attribute list, after which no statement
      // starts.
      {"a", "->", "b", "\n:", "p", ";"},
      {"a", "->", "b", "\r\f:", "p", ";"},
      {"\"a\"", "->", "\"b\"", "\n+", "\"c\"", ";"},
      {"a", "[", "x", "=", "1", "]", "\n[", "y", "=", "2", "]"},
      {"c", "[", "l", "=", "\"\"", ";", "g", "[", "]", ";"},
  };
  for (const bool directed : {true, false}) {
    for (const auto& tokens : bodies) {
      // For the tokens a, ->, b, ; the one-line text holds "a -> b ; " and the split text holds
      // each token on its own line. The header and the closing brace get their own lines in both,
      // so the body in oneLine is a line by itself.
      std::string oneLine = directed ? "digraph {\n" : "graph {\n", split = oneLine;
      for (const std::string& t : tokens) {
        const std::string op = directed ? "->" : "--";
        // Only -> follows the header; a token written -- stays as it is. The body with b -- c is
        // therefore an error under digraph and an edge under graph. The conditional yields a
        // temporary string, which the const reference keeps alive until the end of the iteration.
        const std::string& written = t == "->" ? op : t == "--" ? std::string("--") : t;
        oneLine += written + " ";
        split += written + "\n";
      }
      oneLine += "\n}\n";
      split += "}\n";
      for (const bool labels : {false, true}) {
        format_options options;
        options.labels = labels;
        // Lets the bodies under the 'graph' header be read. Without it all of them would stop at
        // the same error about direction, and comparing the two spellings would show nothing.
        options.undirected = true;
        // On success error stays empty, so a spelling that is read while the other is refused
        // shows up as two different errors. The graph is returned in either case, and after a
        // failure it must still be the empty one it began as.
        const auto read = [&](const std::string& text, std::string& error) {
          graph<std::string> g;
          std::istringstream in(text);
          try {
            readDot(in, g, options);
          } catch (const graph_io_error& e) {
            const std::string what = e.what();
            error = what.substr(what.find(": ", what.find("column")) + 2);
          }
          return g;
        };
        std::string wholeError, splitError;
        EXPECT_EQ(read(oneLine, wholeError), read(split, splitError)) << oneLine;
        // Must come after the comparison of the graphs, since it is the two calls to read in there
        // that fill in the errors.
        EXPECT_EQ(wholeError, splitError) << oneLine;
      }
    }
  }
}

// Subgraphs nested far deeper than the call stack could hold.
TEST(ReadDot, NestingHasNoLimitButMemory) {
  // A reader that called itself once for each brace would need 100000 stack frames here, so open
  // subgraphs have to be tracked in memory of the reader's own.
  const std::size_t depth = 100000;
  const std::string text =
      "digraph {" + std::string(depth, '{') + "a -> b" + std::string(depth, '}') + "}";
  EXPECT_EQ(dot(text), make({}, {{"a", "b"}}));
  const std::string html =
      "digraph { <" + std::string(depth, '<') + std::string(depth, '>') + "> }";
  // The text has 100001 opening and as many closing brackets. The outer pair delimits the ID and
  // is dropped, which leaves 100000 + 100000 = 200000 characters in the graph's one node.
  EXPECT_EQ(dot(html).nodes.begin()->size(), 2 * depth);
}

TEST(ReadDot, ValuesThatAreNotStrings) {
  // "01" and 1 are one int: 01 -> 2 is the edge 1 -> 2 again.
  graph<int> g = readBothWays<int>("digraph { 1 -> 2 -> \"3\"; 01 -> 2; 5 }",
                                   [](std::istream& in, auto& out) { readDot(in, out); });
  // The set holds 5 alone: 1, 2 and 3 are named by edges and are not entered as nodes. Quotes make
  // no difference to the conversion, so "3" is the int 3.
  EXPECT_EQ(g.nodes, std::set<int>({5}));
  EXPECT_EQ(g.countEdges(), 2u);
  EXPECT_TRUE(g.hasEdge(1, 2));
  EXPECT_TRUE(g.hasEdge(2, 3));
  // Read into g, which already holds two edges, to show that a value that does not convert leaves
  // an earlier result alone. The syntax is fine, and the message names a line but no column.
  std::istringstream bad("digraph { 1 -> x }");
  try {
    readDot(bad, g);
    ADD_FAILURE() << "x read as an int";
  } catch (const graph_io_error& e) {
    EXPECT_EQ(std::string(e.what()), "line 1: 'x' is not a value of the node type");
  }
  EXPECT_EQ(g.countEdges(), 2u);
  // An index that a bad file is read into stays as it was.
  const graph_container::graph_index<int> before(g);
  // One index serves both texts, so it must survive each failure in turn. In the first text a
  // value does not convert; in the second the edge 1 -> 2 has been read in full before the missing
  // brace is noticed, so edges must not reach the index before the whole text is accepted.
  graph_container::graph_index<int> ix = before;
  for (const char* text : {"digraph { 1 -> x }", "digraph { 1 -> 2 "}) {
    std::istringstream in(text);
    EXPECT_THROW(readDot(in, ix), graph_io_error) << text;
    EXPECT_TRUE(test_support::sameIndex(ix, before)) << text;
  }
}

// The first word of a line is the source and the others are its targets: "a b c" gives a -> b and
// a -> c. A line of one word is a lone node, and an empty line gives nothing.
TEST(ReadAdjacency, GoDigraphLines) {
  EXPECT_EQ(adjacency("a b c\n\nb c\nd\n"), make({"d"}, {{"a", "b"}, {"a", "c"}, {"b", "c"}}));
  EXPECT_EQ(adjacency("\"two words\" `raw\\n` \"\\x41\\101\\u00e9\\U0001F600\\t\"\n"),
            make({}, {{"two words", "`raw\\n`"}, {"two words", "AA\xC3\xA9\xF0\x9F\x98\x80\t"}}));
  const bad_file cases[] = {
      {"a \"b\n", "line 1: column 3: a quoted word is not closed"},
      {"a \"\\q\"", "line 1: column 4: a bad escape in a quoted word"},
      {"a \"\\ud800\"", "line 1: column 4: an escape that is not a Unicode code point"},
  };
  expectErrors(cases, make({"kept"}, {}),
               [](std::istream& in, graph<std::string>& g) { readAdjacency(in, g); });
}

}  // namespace

namespace {

using graph_container::readNodeLink;
using graph_container::writeNodeLink;

graph<std::string> nodeLink(const std::string& text, format_options options = format_options()) {
  return readBothWays(
      text, [&](std::istream& in, auto& out) { graph_container::readNodeLink(in, out, options); });
}

// A numeric ID is read as its text, so 7 in "nodes" and 7 as an edge's end are the one value "7".
// When an edge gives its source twice, the last one is the edge's end, while the first stays in
// the graph as a node.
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
      {"target before source; a source given twice (the first one stands alone)",
       R"({"directed": true, "nodes": [], "edges": [{"target": "t", "source": "s0", "source": "s"}]})",
       make({"s0"}, {{"s", "t"}})},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(nodeLink(c.text), c.want) << c.what;
  }
  // More edges than are looked up at a time, in both shapes, and one that
  // names its source twice while earlier edges wait to be looked up.
  std::string text = R"({"directed": true, "edges": [)";
  graph<std::string> chain;
  for (int i = 0; i < 40; ++i) {
    const std::string a = "n" + std::to_string(i), b = "n" + std::to_string(i + 1);
    text += i == 0 ? "" : ", ";
    // Tested before i % 3, because 21 is divisible by 3 and would otherwise be written as a plain
    // pair. Its edge must come out as n21 -> n22 with "dup" left as a lone node, and the edges
    // still waiting around it must keep their own ends.
    if (i == 21) {
      text += R"({"source": "dup", "target": ")" + b + R"(", "source": ")" + a + "\"}";
      chain.addNode("dup");
    } else if (i % 3 == 0) {
      text += "[\"" + a + "\", \"" + b + "\"]";
    } else {
      text += R"({"target": ")" + b + R"(", "source": ")" + a + "\"}";
    }
    chain.addEdge(a, b);
  }
  EXPECT_EQ(nodeLink(text + "]}"), chain);
  // Sources that repeat across the edges looked up at a time, come back and
  // are empty, the first edge's among them.
  text = R"({"directed": true, "edges": [)";
  graph<std::string> grouped;
  for (int i = 0; i < 40; ++i) {
    // Sources run "" for i from 0 to 19, s2 for 20, s3 for 21 to 27, s4 for 28 to 34, then ""
    // again up to 39. An empty source is thus a real value and cannot double as a sign that none
    // has been seen.
    const std::string a = i < 20 || i >= 35 ? "" : "s" + std::to_string(i / 7);
    // Targets repeat every 13 edges, so some edges are written twice: "" -> t0 comes from i = 0,
    // 13 and 39. The 40 edges written are 28 different ones.
    const std::string b = "t" + std::to_string(i % 13);
    text += (i == 0 ? "" : ", ") +
            (i % 2 == 0 ? R"({"source": ")" + a + R"(", "target": ")" + b
                        : R"({"target": ")" + b + R"(", "source": ")" + a) +
            "\"}";
    // Even edges name the source first and odd ones the target first, yet the graph must not
    // depend on that order.
    grouped.addEdge(a, b);
  }
  EXPECT_EQ(nodeLink(text + "]}"), grouped);
  // A document that does not say "directed" counts as undirected: it is refused by default, and
  // with this option each edge is taken both ways.
  format_options both;
  both.undirected = true;
  EXPECT_EQ(nodeLink(R"({"nodes": [], "edges": [{"source": "a", "target": "b"}]})", both),
            make({}, {{"a", "b"}, {"b", "a"}}));
}

TEST(ReadNodeLink, ErrorsChangeNothing) {
  const bad_file cases[] = {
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
  expectErrors(cases, make({"kept"}, {}),
               [](std::istream& in, graph<std::string>& g) { readNodeLink(in, g); });
}

// Attributes nested far deeper than the call stack could hold are read past.
TEST(ReadNodeLink, NestingHasNoLimitButMemory) {
  // The edges come after the nested attribute, so the reader must also find the bracket that ends
  // it. Stopping early or late would lose a -> b or give an error.
  const std::size_t depth = 100000;
  const std::string text = R"({"directed": true, "graph": )" + std::string(depth, '[') +
                           std::string(depth, ']') + R"(, "edges": [["a", "b"]]})";
  EXPECT_EQ(nodeLink(text), make({}, {{"a", "b"}}));
}

TEST(WriteNodeLink, ReadsBackAsTheSameGraph) {
  graph<std::string> g = make({"lone", ""}, {{"a", "q\"<&\xC3\xA9"}, {"a", "a"}});
  std::ostringstream out;
  writeNodeLink(out, g);
  // "nodes" lists every value in order, those that only edges name too, and the empty string
  // first. In JSON only the quote needs a backslash here; <, & and the two bytes of é are written
  // as they are. The literal is in pieces because a raw string does not interpret \xC3\xA9.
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
  // Values of an int graph are written as JSON numbers, without quotes.
  EXPECT_NE(numeric.str().find(R"({"source": -3, "target": 10})"), std::string::npos)
      << numeric.str();
}

graph<std::string> graphML(const std::string& text, format_options options = format_options()) {
  return readBothWays(
      text, [&](std::istream& in, auto& out) { graph_container::readGraphML(in, out, options); });
}

// Opens <graphml> and leaves it open, so each text built on it must supply the closing tag. Being
// a pointer, it has to be wrapped in std::string before + can join it to a literal.
const char* const kGraphMLHead =
    "<?xml version='1.0' encoding='utf-8'?>\n"
    "<graphml xmlns=\"http://graphml.graphdrawing.org/xmlns\">\n";

// Entities expand inside one another: &art; holds &org;, which gives com.example, and &#x2D;,
// which gives a hyphen, so the source is com.example:core-api. A line break typed inside an
// attribute becomes a space, while one written as &#10; stays a line break. Markup within CDATA is
// text and declares no node.
TEST(ReadGraphML, WhatNetworkXMavenAndYEdWrite) {
  const struct {
    const char* what;
    std::string text;
    graph<std::string> want;
  } cases[] = {
      {"'>' and the other quote inside quoted values",
       std::string(kGraphMLHead) +
           "<graph edgedefault='directed'><edge source='x>\"y' target=\"a'b>c\"/></graph>"
           "</graphml>",
       make({}, {{"x>\"y", "a'b>c"}})},
      {"keys, data and a lone node",
       std::string(kGraphMLHead) +
           R"(<key id="d0" for="edge" attr.name="weight" attr.type="double"/>
  <graph edgedefault="directed" id="G">
    <node id="a"><data key="d0">1</data></node><node id="lone"/>
    <edge source="a" target="b" id="e0"><data key="d0">2.5</data></edge>
    <edge source="a" target="b"/>
  </graph>
</graphml>)",
       make({"lone"}, {{"a", "b"}})},
      {"no namespace, prefixes, comments, CDATA and a processing instruction",
       R"(<!-- Maven --><g:graphml xmlns:g="x"><?pi any?><g:graph edgedefault="directed">
  <g:node id="app"><g:data key="y"><![CDATA[<node id="not-a-node"/>]]></g:data></g:node>
  <g:edge source="app" target="lib"/></g:graph></g:graphml>
)",
       make({}, {{"app", "lib"}})},
      {"references, entities and attribute-value normalization",
       R"(<!DOCTYPE graphml [
  <!ENTITY org "com.example">
  <!ENTITY art "&org;:core&#x2D;api">
  <!ELEMENT graphml ANY>
  <!ATTLIST node id CDATA #REQUIRED>
]>
<graphml><graph edgedefault='directed'>
  <edge source="&art;" target="q&quot;&lt;&amp;&#233;&#x1F600;"/>
  <edge source="two
lines" target="&#10;tab&#9;"/>
</graph></graphml>)",
       make({},
            {{"com.example:core-api", "q\"<&\xC3\xA9\xF0\x9F\x98\x80"}, {"two lines", "\ntab\t"}})},
      {"a nested graph belongs to the graph",
       R"(<graphml><graph edgedefault="directed"><node id="n"><graph edgedefault="directed">
  <node id="n::x"/><edge source="n::x" target="y"/></graph></node></graph></graphml>)",
       make({"n"}, {{"n::x", "y"}})},
      {"an empty document holds no graph", "<graphml/>", make({}, {})},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(graphML(c.text), c.want) << c.what;
  }
  // The <graph> here has no edgedefault, which counts as undirected, so the text is accepted only
  // with this option.
  format_options both;
  both.undirected = true;
  EXPECT_EQ(graphML(R"(<graphml><graph><edge source="a" target="b"/></graph></graphml>)", both),
            make({}, {{"a", "b"}, {"b", "a"}}));
}

// Maven's dependency:tree names its nodes in yEd's NodeLabel, NetworkX and
// Gephi in a <data> for the key "label"; IDs stand where there is neither.
TEST(ReadGraphML, LabelsOnRequest) {
  const std::string maven =
      R"(<?xml version="1.0" encoding="UTF-8" standalone="no"?><graphml xmlns="http://graphml.graphdrawing.org/xmlns" xmlns:y="http://www.yworks.com/xml/graphml"><key for="node" id="d0" yfiles.type="nodegraphics"/><key for="edge" id="d1" yfiles.type="edgegraphics"/><graph id="dependencies" edgedefault="directed">
<node id="1296"><data key="d0"><y:ShapeNode><y:NodeLabel>com.example:app:jar:1.0</y:NodeLabel></y:ShapeNode></data></node>
<node id="4022"><data key="d0"><y:ShapeNode><y:NodeLabel>
  junit:junit:jar:4.13.2:test<y:LabelModel/></y:NodeLabel></y:ShapeNode></data></node>
<node id="77"/>
<edge source="1296" target="4022"><data key="d1"><y:PolyLineEdge><y:EdgeLabel>test</y:EdgeLabel></y:PolyLineEdge></data></edge>
<edge source="1296" target="77"/>
</graph></graphml>)";
  format_options labels;
  labels.labels = true;
  // The text of the second NodeLabel starts with a line break and two spaces, which are trimmed,
  // and the LabelModel element inside it adds nothing. The EdgeLabel "test" must not be taken for
  // a node's name, and node 77, which has no label, keeps its ID.
  EXPECT_EQ(graphML(maven, labels),
            make({}, {{"com.example:app:jar:1.0", "junit:junit:jar:4.13.2:test"},
                      {"com.example:app:jar:1.0", "77"}}));
  EXPECT_EQ(graphML(maven), make({}, {{"1296", "4022"}, {"1296", "77"}}));

  const std::string networkx = std::string(kGraphMLHead) +
                               R"(<key id="d0" for="node" attr.name="label" attr.type="string"/>
  <key id="d1" for="node" attr.name="color" attr.type="string"/>
  <graph edgedefault="directed">
    <node id="n0"><data key="d1">red</data><data key="d0"> a &amp; b </data></node>
    <node id="n1"><data key="d0"><![CDATA[<c>]]></data></node>
    <node id="n2"><data key="d0">a &amp; b</data></node>
    <edge source="n0" target="n1"/><edge source="n2" target="n1"/>
  </graph>
</graphml>)";
  // The <key> declarations decide which <data> is the label: d0 is named "label", so the colour in
  // d1 is passed over although n0 gives it first. Spaces in <data> are kept, unlike in a
  // NodeLabel, so " a & b " and "a & b" remain two values, each with its edge to <c>.
  EXPECT_EQ(graphML(networkx, labels), make({}, {{" a & b ", "<c>"}, {"a & b", "<c>"}}));
}

// Errors in the XML itself name a line and a column; errors in what the elements mean for a graph,
// such as a missing id or a hyperedge, name the line alone. An entity that refers to itself is
// reported where the document uses it, column 62, and not at its declaration.
TEST(ReadGraphML, ErrorsChangeNothing) {
  const bad_file cases[] = {
      {R"(<graphml><graph edgedefault="undirected"/></graphml>)",
       "line 1: an undirected graph (edgedefault is not \"directed\"): its edges have no "
       "direction"},
      {"<graphml><graph edgedefault=\"directed\">\n<edge source=\"a\" target=\"b\" "
       "directed=\"false\"/></graph></graphml>",
       "line 2: an undirected edge in a directed graph"},
      {R"(<graphml><graph edgedefault="directed"><hyperedge><endpoint node="a"/></hyperedge></graph></graphml>)",
       "line 1: a <hyperedge>: an edge of a graph has two ends"},
      {R"(<graphml><graph edgedefault="directed"/><graph edgedefault="directed"/></graphml>)",
       "line 1: a second graph: read one graph at a time"},
      {R"(<graphml><graph edgedefault="directed"><edge target="b"/></graph></graphml>)",
       "line 1: <edge> without \"source\""},
      {R"(<graphml><graph edgedefault="directed"><node/></graph></graphml>)",
       "line 1: <node> without \"id\""},
      {"<graph edgedefault=\"directed\"/>",
       "line 1: the root element is <graph>, not <graphml>: this is not GraphML"},
      {"<graphml><graph edgedefault=\"directed\">\n</graphml>",
       "line 2: column 1: </graphml> where </graph> belongs"},
      {"<graphml>", "line 1: column 10: <graphml> is not closed"},
      {"a b\n", "line 1: column 1: text before the root element"},
      {"", "line 1: column 1: no root element: this is not XML"},
      {"<graphml/><graphml/>", "line 1: column 11: a second root element"},
      {R"(<graphml a="1" a="2"/>)", "line 1: column 16: the attribute 'a' twice in one tag"},
      {R"(<graphml><node id="a&b"/></graphml>)",
       "line 1: column 21: '&' that starts no reference (write &amp;)"},
      {R"(<graphml><node id="&nope;"/></graphml>)",
       "line 1: column 20: the entity 'nope' is not declared"},
      {"<!DOCTYPE g [<!ENTITY x SYSTEM \"file:///etc/passwd\">]><graphml a=\"&x;\"/>",
       "line 1: column 67: the entity 'x' is external, and is not fetched"},
      {"<!DOCTYPE g [<!ENTITY a \"&b;\"><!ENTITY b \"&a;\">]><graphml a=\"&a;\"/>",
       "line 1: column 62: the entity 'a' refers to itself"},
      {"<graphml a=\"\xff\"/>", "line 1: column 13: a byte that is not UTF-8"},
      {"<graphml a=\"\x01\"/>", "line 1: column 13: a character that XML does not allow"},
      {"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><graphml/>",
       "line 1: column 1: the encoding 'iso-8859-1': only UTF-8 is read"},
      {R"(<graphml a="<"/>)", "line 1: column 13: '<' in an attribute's value"},
  };
  expectErrors(cases, make({"kept"}, {}), [](std::istream& in, graph<std::string>& g) {
    graph_container::readGraphML(in, g);
  });
}

// Entities that double at each level (the "billion laughs") stop at a bound
// on what they may expand to, and nesting deeper than any call stack is read.
TEST(ReadGraphML, ExpansionAndNestingAreBoundedByTheFile) {
  std::string laughs = "<!DOCTYPE g [<!ENTITY l0 \"ha\">";
  // l0 is the two characters "ha" and each later entity is the one before it twice, so l1 is
  // "haha" and l39 would be 2 * 2^39 = 2^40 characters, from a file of a few kilobytes at most.
  // The read must give up long before it has built that.
  for (int k = 1; k < 40; ++k) {
    const std::string p = "&l" + std::to_string(k - 1) + ";";
    laughs += "<!ENTITY l" + std::to_string(k) + " \"" + p + p + "\">";
  }
  laughs += "]><graphml a=\"&l39;\"/>";
  std::istringstream in(laughs);
  graph<std::string> g;
  EXPECT_THROW(graph_container::readGraphML(in, g), graph_io_error);

  const std::size_t depth = 100000;
  // The nested elements lie in a <data>, whose content is read past, but every end tag still has
  // to match its start tag. The edge after </data> shows that the reader came back out at the
  // right level.
  std::string deep = R"(<graphml><graph edgedefault="directed"><data>)";
  for (std::size_t k = 0; k < depth; ++k) {
    deep += "<x>";
  }
  for (std::size_t k = 0; k < depth; ++k) {
    deep += "</x>";
  }
  deep += R"(</data><edge source="a" target="b"/></graph></graphml>)";
  EXPECT_EQ(graphML(deep), make({}, {{"a", "b"}}));
}

TEST(WriteGraphML, ReadsBackAsTheSameGraph) {
  // The values are chosen for what XML would alter: markup characters, a quote, a tab, a line
  // break and the empty string.
  graph<std::string> g = make({"lone", ""}, {{"a", "q\"<&>\xC3\xA9"}, {"a", "a"}, {"x\ny", "\t"}});
  std::ostringstream out;
  graph_container::writeGraphML(out, g);
  EXPECT_NE(out.str().find(R"(<edge source="a" target="q&quot;&lt;&amp;&gt;)"), std::string::npos)
      << out.str();
  // The round trip holds only if the writer does not put the line break of "x\ny" into the
  // attribute as it is, since it would be read back as "x y"; the same goes for the tab.
  EXPECT_EQ(graphML(out.str()), g);

  graph<int> numbers;
  numbers.addEdge(-3, 10);
  std::ostringstream numeric;
  graph_container::writeGraphML(numeric, numbers);
  std::istringstream back(numeric.str());
  graph<int> read;
  graph_container::readGraphML(back, read);
  EXPECT_EQ(read, numbers);

  // XML can hold neither the control character \x01 nor a byte that is not UTF-8, even as a
  // reference. The writer reports this through the stream's state, not an exception, and the empty
  // output shows that it must look at the values before it writes its first byte.
  for (const std::string& bad : {std::string("\x01"), std::string("\xff")}) {
    std::ostringstream refused;
    graph_container::writeGraphML(refused, make({bad}, {}));
    EXPECT_TRUE(refused.fail());
    EXPECT_EQ(refused.str(), "");
  }
}

}  // namespace
