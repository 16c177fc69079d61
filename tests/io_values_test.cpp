// Values that come back through <graph_container/io.h>'s edge lists whatever their type
// does to a stream, and streams as callers set them up: exception masks,
// streams that never opened, failing values, byte-order marks, the memory a
// long out-of-order input costs.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <fstream>
#include <iomanip>
#include <ios>
#include <istream>
#include <limits>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <graph_container/io.h>
#include "graph_model.h"
#include "io_test_util.h"
#include "test_support.h"

using namespace graph_container;

namespace {

using graph_model::edgeList;
using io_test::expectSameGraph;
using io_test::readBack;
using io_test::written;

// ---------------------------------------------------------------------------
// Values come back: each value is formatted and parsed from the default state
// of a fresh stream, whatever the value before it did to the stream.

// Two words, written with a blank between them and read with the default
// skipping of white space.
struct Name {
  std::string first, last;
  bool operator<(const Name& o) const {
    return first < o.first || (first == o.first && last < o.last);
  }
  bool operator==(const Name& o) const { return first == o.first && last == o.last; }
};
std::ostream& operator<<(std::ostream& out, const Name& n) {
  return out << n.first << ' ' << n.last;
}
std::istream& operator>>(std::istream& in, Name& n) {
  return in >> n.first >> n.last;
}

// An id written right-aligned in a field of 8, and one whose operator<< leaves
// the stream showing plus signs (harmless on a stream of its own).
struct PaddedId {
  int v = 0;
  bool operator<(const PaddedId& o) const { return v < o.v; }
  bool operator==(const PaddedId& o) const { return v == o.v; }
};
std::ostream& operator<<(std::ostream& out, const PaddedId& p) {
  return out << std::setw(8) << p.v << std::showpos;
}
std::istream& operator>>(std::istream& in, PaddedId& p) {
  return in >> p.v;
}

template <class T>
void expectRoundTripThroughStringstream(const graph<T>& g) {
  for (const T& v : g.nodes) {  // the contract: T round-trips through a default stream
    std::stringstream s;
    s << v;
    T back;
    s >> back;
    ASSERT_TRUE(back == v);
  }
  expectSameGraph(readBack<T>(written(g)), g);
}

TEST(EdgeLists, TypesThatRoundTripThroughAStringstreamRoundTrip) {
  graph<Name> names;
  names.addNode(Name{"Ada", "Lovelace"}).addEdge(Name{"Alan", "Turing"}, Name{"Ada", "Lovelace"});
  EXPECT_EQ(written(names), "\"Ada Lovelace\"\n\"Alan Turing\" \"Ada Lovelace\"\n");
  expectRoundTripThroughStringstream(names);

  graph<PaddedId> ids;
  ids.addNode(PaddedId{10}).addNode(PaddedId{11}).addEdge(PaddedId{12}, PaddedId{13});
  // No plus signs, though each value leaves the stream showing them.
  EXPECT_EQ(written(ids), "\"      10\"\n\"      11\"\n\"      12\" \"      13\"\n");
  expectRoundTripThroughStringstream(ids);
}

// A value whose operator<< fails (here: every value over 100).
struct Picky {
  int v = 0;
  bool operator<(const Picky& o) const { return v < o.v; }
  bool operator==(const Picky& o) const { return v == o.v; }
};
std::ostream& operator<<(std::ostream& out, const Picky& p) {
  if (p.v > 100) {
    out.setstate(std::ios_base::failbit);
    return out;
  }
  return out << p.v;
}

TEST(WriteEdges, AFailedValueFailsTheStreamAndChangesNoOtherValue) {
  graph<Picky> g;
  g.addNode(Picky{1}).addNode(Picky{2}).addNode(Picky{500}).addEdge(Picky{3}, Picky{4});
  std::ostringstream out;
  writeEdges(out, g);
  EXPECT_TRUE(out.fail());
  EXPECT_EQ(out.str(), "1\n2\n");  // stops before the line it cannot write

  std::ostringstream dot;
  writeDot(dot, g);
  EXPECT_TRUE(dot.fail());

  // The failure is an exception where the stream's mask asks for one.
  std::ostringstream throwing;
  throwing.exceptions(std::ios_base::failbit);
  EXPECT_THROW(writeEdges(throwing, g), std::ios_base::failure);

  // An index of the graph fails the same way.
  std::ostringstream fromIndex;
  writeEdges(fromIndex, graph_index<Picky>(g));
  EXPECT_TRUE(fromIndex.fail());
  EXPECT_EQ(fromIndex.str(), "1\n2\n");

  // A graph of good values after a failed write: a fresh, good text.
  graph<Picky> good;
  good.addEdge(Picky{7}, Picky{8});
  std::ostringstream again;
  writeEdges(again, good);
  EXPECT_EQ(again.str(), "7 8\n");
}

TEST(EdgeListText, IsOneValueAsWriteEdgesWritesIt) {
  EXPECT_EQ(edgeListText("plain"), "plain");
  EXPECT_EQ(edgeListText(std::string("two words")), "\"two words\"");
  EXPECT_EQ(edgeListText(std::string("#")), "\"#\"");
  EXPECT_EQ(edgeListText(std::string()), "\"\"");
  EXPECT_EQ(edgeListText(-42), "-42");
  EXPECT_EQ(edgeListText(1.0000001), "1.0000001");
  EXPECT_EQ(edgeListText(Name{"Ada", "Lovelace"}), "\"Ada Lovelace\"");
  EXPECT_THROW(edgeListText(Picky{500}), std::ios_base::failure);
}

template <class F>
void expectFloatsComeBack(const std::vector<F>& values) {
  graph<F> g;
  for (std::size_t i = 0; i < values.size(); ++i) {
    g.addNode(values[i]);
    g.addEdge(values[i], values[(i + 1) % values.size()]);
  }
  const graph<F> back = readBack<F>(written(g));
  EXPECT_EQ(back.nodes, g.nodes) << written(g);
  EXPECT_EQ(edgeList(back), edgeList(g));
}

TEST(EdgeLists, FloatingPointValuesComeBackEqual) {
  const double inf = std::numeric_limits<double>::infinity();
  expectFloatsComeBack<double>({1.0000001, 1.0000002, 0.1, 1e300, std::nextafter(1e300, 2e300),
                                -inf, inf, std::numeric_limits<double>::denorm_min(),
                                std::numeric_limits<double>::max(),
                                std::numeric_limits<double>::lowest(), -0.5, 0.0, 123456789.125});
  expectFloatsComeBack<float>({1.0000001f, 1.0000002f, 0.1f, 3e38f,
                               std::numeric_limits<float>::infinity(),
                               std::numeric_limits<float>::denorm_min(), -2.5f});
  expectFloatsComeBack<long double>({1.0000000000000000001L, 1.0000000000000000002L, 0.1L,
                                     std::numeric_limits<long double>::infinity(), -1e4000L});

  graph<double> g;
  g.addEdge(1.0000001, 1.0000002).addNode(0.1);
  EXPECT_EQ(written(g), "0.1\n1.0000001 1.0000002\n");  // as short as reads back equal

  // -0 and 0 are one value to `<`, so one vertex.
  EXPECT_EQ(readBack<double>("-0\n0\n").nodes.size(), 1u);
}

TEST(ReadEdges, NaNIsRefusedNamingTheLine) {
  graph<double> g;
  g.addNode(1.0);
  const graph<double> before = g;
  const std::pair<const char*, std::size_t> cases[] = {{"2 nan\n", 1}, {"2 3\n-nan\n", 2}};
  for (const auto& c : cases) {
    std::istringstream in(c.first);
    EXPECT_EQ(test_support::checkIoError([&] { readEdges(in, g); }, c.second, "NaN has no place"),
              "")
        << c.first;
    expectSameGraph(g, before);
  }
}

// ---------------------------------------------------------------------------
// Streams as callers set them up.

TEST(ReadEdges, ReadsWhateverTheExceptionMaskAndLeavesItAsItWas) {
  const std::ios_base::iostate masks[] = {std::ios_base::failbit | std::ios_base::badbit,
                                          std::ios_base::failbit, std::ios_base::badbit,
                                          std::ios_base::eofbit};
  for (const std::ios_base::iostate mask : masks) {
    std::istringstream in("a b\nc\n");
    in.exceptions(mask);
    graph<std::string> g;
    EXPECT_EQ(readEdges(in, g), 2u);
    EXPECT_EQ(g.countEdges(), 1u);
    EXPECT_EQ(in.exceptions(), mask);
    EXPECT_FALSE(in.fail());
  }
  // Bad input is still a graph_io_error, not the stream's exception.
  std::istringstream bad("a b c\n");
  bad.exceptions(std::ios_base::failbit | std::ios_base::badbit);
  graph<std::string> g;
  EXPECT_THROW(readEdges(bad, g), graph_io_error);
}

TEST(ReadEdges, AStreamThatHasFailedBeforeTheCallIsAnError) {
  std::ifstream missing("/nonexistent/graph_io_test.txt");
  graph<std::string> g;
  EXPECT_EQ(test_support::checkIoError([&] { readEdges(missing, g); }, 0, "cannot be read"), "")
      << "a stream that never opened must not read as an empty file";
}

TEST(ReadEdges, SkipsAByteOrderMarkAtTheStartOnly) {
  EXPECT_EQ(edgeList(readBack<std::string>("\xEF\xBB\xBF"
                                           "a b\n")),
            (std::vector<std::pair<std::string, std::string>>{{"a", "b"}}));
  const graph<std::string> comment = readBack<std::string>("\xEF\xBB\xBF# a comment\nx\n");
  EXPECT_EQ(comment.nodes, std::set<std::string>{"x"});
  EXPECT_EQ(comment.countEdges(), 0u);
  // Anywhere else it is part of a value.
  EXPECT_EQ(readBack<std::string>("x\n\xEF\xBB\xBFy\n").nodes,
            (std::set<std::string>{"x", "\xEF\xBB\xBFy"}));
}

TEST(ReadEdges, ErrorMessagesShowBytesThatAreNotPrintableAsEscapes) {
  struct Case {
    std::string input, shown;
  };
  const Case cases[] = {{"\"\x1b[31m\" 1\n", "\"\\x1b[31m\""},
                        {"\"\xc3\" 1\n", "\"\\xc3\""},
                        {"\"caf\xc3\xa9\x7f\" 1\n", "\"caf\xc3\xa9\\x7f\""},
                        {"\"a\\tb\\r\" 1\n", "\"a\\tb\\r\""}};
  for (const Case& c : cases) {
    graph<int> g;
    std::istringstream in(c.input);
    EXPECT_EQ(test_support::checkIoError([&] { readEdges(in, g); }, 1,
                                         "cannot read " + c.shown + " as a value"),
              "");
  }
}

// Counts the live values of its type, to see what reading keeps in memory.
struct Counted {
  static long live, peak;
  int v = 0;
  Counted() { up(); }
  Counted(const Counted& o) : v(o.v) { up(); }
  Counted& operator=(const Counted&) = default;
  ~Counted() { --live; }
  static void up() { peak = std::max(peak, ++live); }
  bool operator<(const Counted& o) const { return v < o.v; }
  bool operator==(const Counted& o) const { return v == o.v; }
};
long Counted::live = 0;
long Counted::peak = 0;
std::istream& operator>>(std::istream& in, Counted& c) {
  return in >> c.v;
}

TEST(ReadEdges, MemoryGrowsWithTheDistinctEntriesNotWithTheLines) {
  std::string text;
  for (int i = 0; i < 100000; ++i) {
    text += "2 1\n1 0\n";  // two edges, out of order, again and again
  }
  graph<Counted> g;
  Counted::peak = Counted::live;
  std::istringstream in(text);
  readEdges(in, g);
  EXPECT_EQ(g.countEdges(), 2u);
  EXPECT_LT(Counted::peak, 2 * 20000) << "values alive at once while reading 200,000 lines";
}

}  // namespace
