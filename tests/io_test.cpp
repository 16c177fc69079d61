// Edge lists and DOT output of graph_io.h: the exact text written, round
// trips through text for awkward values, what the reader accepts, and the
// errors it reports without changing the graph.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <fstream>
#include <iomanip>
#include <istream>
#include <limits>
#include <locale>
#include <ostream>
#include <set>
#include <sstream>
#include <stdexcept>
#include <streambuf>
#include <string>
#include <utility>
#include <vector>

#include "graph_io.h"
#include "graph_model.h"

namespace {

using Strings = std::vector<std::string>;

using graph_model::edgeList;

template <class T>
void expectSameGraph(const graph<T>& a, const graph<T>& b) {
  EXPECT_EQ(a.nodes, b.nodes);
  EXPECT_EQ(edgeList(a), edgeList(b));
  for (const auto& entry : b.edges) {
    EXPECT_EQ(entry.second, 1);
  }
}

template <class T>
std::string written(const graph<T>& g) {
  std::ostringstream out;
  writeEdges(out, g);
  return out.str();
}

template <class T>
graph<T> readBack(const std::string& text) {
  graph<T> g;
  std::istringstream in(text);
  readEdges(in, g);
  return g;
}

TEST(WriteEdges, NodesThenEdgesAscendingWithQuotesOnlyWhereNeeded) {
  graph<std::string> g;
  g.addNode("b").addNode("a b").addNode("");
  g.addEdge("x", "y\tz").addEdge("b", "#").addEdge("b", "say \"hi\"\\").addEdge("l1\nl2", "cr\r");
  EXPECT_EQ(written(g),
            "\"\"\n"
            "\"a b\"\n"
            "b\n"
            "b \"#\"\n"
            "b \"say \\\"hi\\\"\\\\\"\n"
            "\"l1\\nl2\" \"cr\\r\"\n"
            "x \"y\\tz\"\n");

  graph<int> ints;
  ints.addNode(3).addEdge(-7, 12);
  EXPECT_EQ(written(ints), "3\n-7 12\n");
  EXPECT_EQ(written(graph<int>()), "");
}

TEST(EdgeLists, RoundTripRebuildsAnEqualGraph) {
  const Strings awkward = {"",
                           " ",
                           "plain",
                           "two words",
                           "\ttab",
                           "#comment",
                           "a#b",
                           "\"",
                           "\\",
                           "\\n",
                           "ends with backslash\\",
                           "line\nbreak",
                           "cr\r\nlf",
                           std::string("nul\0byte", 8),
                           std::string(1, '\0'),
                           "caf\xc3\xa9 \xe6\x97\xa5\xe6\x9c\xac",
                           "\xff\xfe",
                           "graph",
                           std::string(300, 'x')};
  graph<std::string> g;
  for (std::size_t i = 0; i < awkward.size(); ++i) {
    if (i % 3 == 0) {
      g.addNode(awkward[i]);
    }
    g.addEdge(awkward[i], awkward[(i * 7 + 3) % awkward.size()]);
    g.addEdge(awkward[i], awkward[i]);
  }
  expectSameGraph(readBack<std::string>(written(g)), g);

  graph<int> ints;
  ints.addNode(-2147483647 - 1).addNode(0).addEdge(2147483647, -1).addEdge(5, 5);
  expectSameGraph(readBack<int>(written(ints)), ints);
}

// A value type whose text holds blanks: it is quoted on the way out, and
// its own operator>> reads the unquoted text back.
struct Point {
  int x = 0, y = 0;
  bool operator<(const Point& o) const { return x < o.x || (x == o.x && y < o.y); }
  bool operator==(const Point& o) const { return x == o.x && y == o.y; }
};
std::ostream& operator<<(std::ostream& out, const Point& p) {
  return out << '(' << p.x << ", " << p.y << ')';
}
std::istream& operator>>(std::istream& in, Point& p) {
  char open = 0, comma = 0, close = 0;
  in >> open >> p.x >> comma >> p.y >> close;
  if (open != '(' || comma != ',' || close != ')') {
    in.setstate(std::ios_base::failbit);
  }
  return in;
}

TEST(EdgeLists, ValuesOfOtherTypesUseTheirStreamOperators) {
  graph<Point> g;
  g.addEdge(Point{1, 2}, Point{-3, 4});
  EXPECT_EQ(written(g), "\"(1, 2)\" \"(-3, 4)\"\n");
  expectSameGraph(readBack<Point>(written(g)), g);
}

// Integers are read and written as the standard stream operators would, in
// the classic locale, with nothing left over: compare with them directly.
template <class T>
void expectIntegerTextAsStreams(const std::vector<std::string>& texts) {
  for (const std::string& text : texts) {
    std::istringstream reference(text);
    reference.imbue(std::locale::classic());
    T want{};
    reference >> want;  // a default stream: white space around the number skipped
    const bool wantOk =
        !reference.fail() && (reference.eof() || (reference >> std::ws, reference.eof()));

    graph<T> g;
    std::istringstream in("\"" + text + "\" 0\n");
    bool ok = true;
    try {
      readEdges(in, g);
    } catch (const graph_io_error&) {
      ok = false;
    }
    ASSERT_EQ(ok, wantOk) << "reading \"" << text << "\"";
    if (ok) {
      EXPECT_EQ(g.edges.begin()->first.first, want) << "reading \"" << text << "\"";
      std::ostringstream plain;
      plain << want;
      EXPECT_EQ(written(g), plain.str() + " 0\n");
    }
  }
}

TEST(EdgeLists, IntegersReadAndWriteAsTheStreamOperators) {
  const std::vector<std::string> texts = {"0",
                                          "-0",
                                          "+7",
                                          "007",
                                          "-12",
                                          "+",
                                          "-",
                                          "",
                                          "1-",
                                          "12x",
                                          "x12",
                                          "1.5",
                                          "1e3",
                                          "0x1f",
                                          "2147483647",
                                          "2147483648",
                                          "-2147483648",
                                          "-2147483649",
                                          "4294967295",
                                          "4294967296",
                                          "-1",
                                          "9223372036854775807",
                                          "9223372036854775808",
                                          "-9223372036854775808",
                                          "-9223372036854775809",
                                          "18446744073709551615",
                                          "18446744073709551616",
                                          "32767",
                                          "32768",
                                          "-32768",
                                          "-32769",
                                          "65535",
                                          "65536",
                                          "99999999999999999999999",
                                          " 7",
                                          "7 ",
                                          "\t-3 ",
                                          "7 8",
                                          "- 7"};
  expectIntegerTextAsStreams<int>(texts);
  expectIntegerTextAsStreams<short>(texts);
  expectIntegerTextAsStreams<long long>(texts);
  expectIntegerTextAsStreams<unsigned>(texts);
  expectIntegerTextAsStreams<unsigned short>(texts);
  expectIntegerTextAsStreams<unsigned long long>(texts);
}

TEST(ReadEdges, AcceptsCommentsBlankLinesTabsCrLfAndQuotesAnywhere) {
  const std::string text =
      "# a comment\r\n"
      "\r\n"
      "   \t \n"
      "  # an indented comment\n"
      "a\tb\r\n"
      "  \"a\"   c  \n"
      "lonely\n"
      "\"quoted node\"\r\n"
      "c #not-a-comment\n"
      "\"\" \"\\t\"";  // no line end at the very end
  graph<std::string> g;
  g.addNode("kept").addEdge("kept", "too");
  std::istringstream in(text);
  EXPECT_EQ(readEdges(in, g), 10u) << "lines read";
  EXPECT_EQ(g.nodes, (std::set<std::string>{"kept", "lonely", "quoted node"}));
  using E = std::pair<std::string, std::string>;
  EXPECT_EQ(edgeList(g),
            (std::vector<E>{
                {"", "\t"}, {"a", "b"}, {"a", "c"}, {"c", "#not-a-comment"}, {"kept", "too"}}));
}

TEST(ReadEdges, AddsInAnyOrderAndKeepsDuplicatesOnce) {
  graph<int> g;
  g.addNode(5).addEdge(9, 1);
  std::istringstream in("9 1\n3 2\n1 1\n3 2\n5\n4\n-1 0\n");
  readEdges(in, g);
  EXPECT_EQ(g.nodes, (std::set<int>{4, 5}));
  EXPECT_EQ(edgeList(g), (std::vector<std::pair<int, int>>{{-1, 0}, {1, 1}, {3, 2}, {9, 1}}));
}

struct BadInput {
  const char* name;
  std::string text;
  std::size_t line;
  const char* reason;
};

// Names a case in test output; without it GoogleTest would print the
// struct's bytes, padding included.
void PrintTo(const BadInput& bad, std::ostream* out) {
  *out << bad.name;
}

class ReadEdgesErrors : public ::testing::TestWithParam<BadInput> {};

// Every error names its line, says what is wrong, and leaves the graph as
// it was, even though earlier lines were fine.
TEST_P(ReadEdgesErrors, NameTheLineAndLeaveTheGraphAlone) {
  const BadInput& bad = GetParam();
  graph<int> g;
  g.addNode(100).addEdge(100, 200);
  const graph<int> before = g;
  std::istringstream in(bad.text);
  try {
    readEdges(in, g);
    FAIL() << "no error for " << bad.name;
  } catch (const graph_io_error& e) {
    const std::runtime_error& base = e;  // callers may catch the standard type
    EXPECT_EQ(e.line(), bad.line);
    EXPECT_EQ(std::string(base.what()).rfind("line " + std::to_string(bad.line) + ": ", 0), 0u)
        << base.what();
    EXPECT_NE(std::string(base.what()).find(bad.reason), std::string::npos) << base.what();
  }
  expectSameGraph(g, before);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReadEdgesErrors,
    ::testing::Values(BadInput{"three_fields", "1 2\n1 2 3\n", 2, "one or two values"},
                      BadInput{"unterminated_quote", "1 2\n\n\"3 4\n", 3, "unterminated"},
                      BadInput{"backslash_at_end", "\"3\\", 1, "unterminated"},
                      BadInput{"unknown_escape", "# c\n\"\\q\"\n", 2, "unknown escape \\q"},
                      BadInput{"text_after_quote", "\"1\"2\n", 1, "after a closing quote"},
                      BadInput{"quote_inside_value", "1 2\"\n", 1, "quote inside"},
                      BadInput{"trailing_letters", "1 2\n3 4\n12x\n", 3, "cannot read \"12x\""},
                      BadInput{"out_of_range", "99999999999 1\n", 1, "cannot read \"99999999999\""},
                      BadInput{"empty_value", "\"\" 1\n", 1, "cannot read \"\""},
                      BadInput{"two_numbers_in_quotes", "\" 7 8\"\n", 1, "cannot read \" 7 8\""},
                      BadInput{"last_line_without_end", "1\n2 x", 2, "cannot read \"x\""}),
    [](const ::testing::TestParamInfo<BadInput>& info) { return std::string(info.param.name); });

// A stream whose buffer fails after a few lines, as a disk or a pipe can.
class FailingBuffer : public std::streambuf {
 public:
  explicit FailingBuffer(std::string text) : text_(std::move(text)) {
    setg(&text_[0], &text_[0], &text_[0] + text_.size());
  }

 protected:
  int_type underflow() override { throw std::runtime_error("device error"); }

 private:
  std::string text_;
};

TEST(ReadEdges, StreamFailureIsAnErrorNamingTheLine) {
  FailingBuffer buffer("1 2\n3 4\n");
  std::istream in(&buffer);
  graph<int> g;
  try {
    readEdges(in, g);
    FAIL() << "a failing stream must not read as a short file";
  } catch (const graph_io_error& e) {
    EXPECT_EQ(e.line(), 3u);
    EXPECT_NE(std::string(e.what()).find("stream failed"), std::string::npos) << e.what();
  }
  EXPECT_EQ(g.countEdges(), 0u);
}

// A node type that throws from its copy and move operations once a shared
// budget runs out, for the strong guarantee of readEdges.
struct Fragile {
  static int budget;  // operations left before one throws; negative: unlimited
  int v = 0;
  Fragile() = default;
  Fragile(const Fragile& o) : v(o.v) { spend(); }
  Fragile(Fragile&& o) : v(o.v) { spend(); }
  Fragile& operator=(const Fragile& o) {
    spend();
    v = o.v;
    return *this;
  }
  Fragile& operator=(Fragile&& o) {
    spend();
    v = o.v;
    return *this;
  }
  bool operator<(const Fragile& o) const { return v < o.v; }
  bool operator==(const Fragile& o) const { return v == o.v; }
  static void spend() {
    if (budget == 0) {
      throw std::runtime_error("out of budget");
    }
    if (budget > 0) {
      --budget;
    }
  }
};
int Fragile::budget = -1;
std::istream& operator>>(std::istream& in, Fragile& f) {
  return in >> f.v;
}

TEST(ReadEdges, StrongGuaranteeWhenTheNodeTypeThrows) {
  const std::string text = "1 2\n2 3\n7\n1 2\n9 9\n4\n3 1\n";
  for (int budget = 0;; ++budget) {
    graph<Fragile> g;
    Fragile::budget = -1;
    g.addNode(Fragile()).addEdge(Fragile(), Fragile());
    const std::vector<std::pair<int, int>> edgesBefore = {{0, 0}};
    std::istringstream in(text);
    Fragile::budget = budget;
    try {
      readEdges(in, g);
    } catch (const std::runtime_error&) {
      Fragile::budget = -1;
      ASSERT_EQ(g.nodes.size(), 1u) << "budget " << budget;
      ASSERT_EQ(g.countEdges(), 1u) << "budget " << budget;
      continue;
    }
    Fragile::budget = -1;
    EXPECT_EQ(g.nodes.size(), 3u);
    EXPECT_EQ(g.countEdges(), 5u);
    EXPECT_GT(budget, 10) << "the reader should copy or move values along the way";
    break;
  }
}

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

  // A graph of good values after a failed write: a fresh, good text.
  graph<Picky> good;
  good.addEdge(Picky{7}, Picky{8});
  std::ostringstream again;
  writeEdges(again, good);
  EXPECT_EQ(again.str(), "7 8\n");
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
  for (const char* text : {"2 nan\n", "2 3\n-nan\n"}) {
    std::istringstream in(text);
    try {
      readEdges(in, g);
      ADD_FAILURE() << "no error for " << text;
    } catch (const graph_io_error& e) {
      EXPECT_NE(std::string(e.what()).find("NaN"), std::string::npos) << e.what();
    }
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
  try {
    readEdges(missing, g);
    FAIL() << "a stream that never opened must not read as an empty file";
  } catch (const graph_io_error& e) {
    EXPECT_EQ(e.line(), 0u);
    EXPECT_NE(std::string(e.what()).find("cannot be read"), std::string::npos) << e.what();
  }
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
    try {
      readEdges(in, g);
      ADD_FAILURE() << "no error";
    } catch (const graph_io_error& e) {
      EXPECT_EQ(std::string(e.what()), "line 1: cannot read " + c.shown + " as a value");
    }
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

TEST(WriteDot, QuotesEveryNameAndDashesValuesThatAreNotNodes) {
  graph<std::string> g;
  g.addNode("node").addNode("b");
  g.addEdge("b", "say \"x\"").addEdge("node", "b");
  std::ostringstream out;
  writeDot(out, g);
  EXPECT_EQ(out.str(),
            "digraph {\n"
            "  \"b\";\n"
            "  \"node\";\n"
            "  \"say \\\"x\\\"\" [style=dashed];\n"
            "  \"b\" -> \"say \\\"x\\\"\";\n"
            "  \"node\" -> \"b\";\n"
            "}\n");

  graph<int> ints;
  ints.addEdge(2, -1);
  std::ostringstream dot;
  writeDot(dot, ints);
  EXPECT_EQ(dot.str(),
            "digraph {\n"
            "  \"-1\" [style=dashed];\n"
            "  \"2\" [style=dashed];\n"
            "  \"2\" -> \"-1\";\n"
            "}\n");
}

// Backslashes that a quoted DOT string cannot hold as they are: before a
// quote, before a line break, or last. Without angle brackets the value goes
// into an HTML-like identifier; with them, the backslash is doubled, so that
// the file stays valid DOT.
TEST(WriteDot, LoneBackslashesNeverBreakTheSyntax) {
  graph<std::string> g;
  g.addNode("end\\").addNode("<end>\\").addNode("a\\b");
  std::ostringstream out;
  writeDot(out, g);
  EXPECT_EQ(out.str(),
            "digraph {\n"
            "  \"<end>\\\\\" [label=\"<end>\\\\\"];\n"
            "  \"a\\b\" [label=\"a\\\\b\"];\n"
            "  <end\\> [label=\"end\\\\\"];\n"
            "}\n");
}

TEST(WriteDot, EqualGraphsGiveEqualBytes) {
  graph<std::string> a, b;
  a.addEdge("x", "y").addEdge("y", "x").addNode("z");
  b.addNode("z").addEdge("y", "x").addEdge("x", "y").addEdge("x", "y");
  std::ostringstream da, db;
  writeDot(da, a);
  writeDot(db, b);
  EXPECT_EQ(da.str(), db.str());
}

}  // namespace
