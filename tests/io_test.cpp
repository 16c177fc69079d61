// Edge lists and DOT output of <graph_container/io.h>: the exact text written, round
// trips through text for awkward values, what the reader accepts, and the
// errors it reports without changing the graph.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <istream>
#include <locale>
#include <map>
#include <ostream>
#include <random>
#include <set>
#include <sstream>
#include <stdexcept>
#include <streambuf>
#include <string>
#include <utility>
#include <vector>

#include <graph_container/io.h>
#include "graph_model.h"
#include "io_test_util.h"
#include "test_support.h"

using namespace graph_container;

namespace {

using Strings = std::vector<std::string>;

using graph_model::edgeList;
using io_test::expectSameGraph;
using io_test::readBack;
using io_test::written;
using test_support::checkIoError;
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

  // Past the first 8 bytes: what needs quotes there still gets them, and
  // bytes of 0x80 and above alone do not.
  graph<std::string> longer;
  longer.addNode("01234567#9abcdef")
      .addNode("01234567\\9abcdef")
      .addNode("01234567 9abcdef")
      .addNode("\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9");
  EXPECT_EQ(written(longer),
            "\"01234567 9abcdef\"\n"
            "\"01234567#9abcdef\"\n"
            "\"01234567\\\\9abcdef\"\n"
            "\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\n");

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

// Lines that a reader might take for plain "a b" lines and must not read
// otherwise: extra blanks, tabs, CRLF, quotes, and characters at or below
// '"' inside a value.
TEST(ReadEdges, LinesThatOnlyLookPlainReadAsTheirFields) {
  const std::vector<std::pair<std::string, Strings>> cases = {
      {"a b\n", {"a", "b"}},
      {"a  b\n", {"a", "b"}},
      {"a b \n", {"a", "b"}},
      {" a\tb\n", {"a", "b"}},
      {"a b\r\n", {"a", "b"}},
      {"\"a\" \"b\"\n", {"a", "b"}},
      {"a! b!\n", {"a!", "b!"}},
      {"a!b\n", {"a!b"}},
      {"a\x01b\n", {"a\x01b"}},
      {"p\x01q r\x1fs\n", {"p\x01q", "r\x1fs"}},
      {"x #y\n", {"x", "#y"}},
      {"lone \n", {"lone"}},
      {"last-line without-end", {"last-line", "without-end"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.first));
    // Behind a plain line and a lone value, so that it is not the first line.
    const std::string text = "u v\nw\n" + c.first;
    graph<std::string> want;
    want.addEdge("u", "v").addNode("w");
    if (c.second.size() == 1) {
      want.addNode(c.second[0]);
    } else {
      want.addEdge(c.second[0], c.second[1]);
    }
    graph<std::string> g;
    std::istringstream in(text);
    EXPECT_EQ(readEdges(in, g), 3u);
    expectSameGraph(g, want);
    std::istringstream again(text);
    EXPECT_TRUE(
        test_support::sameIndex(readIndex<std::string>(again), graph_index<std::string>(want)));
  }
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
  EXPECT_EQ(checkIoError([&] { readEdges(in, g); }, bad.line, bad.reason), "");
  expectSameGraph(g, before);
  std::istringstream plain(bad.text);  // callers may catch the standard type
  EXPECT_THROW(readEdges(plain, g), std::runtime_error);

  // readIndex reads the same format and reports the same error.
  std::istringstream again(bad.text);
  EXPECT_EQ(checkIoError([&] { readIndex<int>(again); }, bad.line, bad.reason), "");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReadEdgesErrors,
    ::testing::Values(BadInput{"three_fields", "1 2\n1 2 3\n", 2, "one or two values"},
                      BadInput{"comment_after_values", "1 2 # why\n", 1,
                               "found more (a comment takes a line of its own)"},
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

// readIndex builds, without a graph, the index of the graph readEdges builds:
// on random edge lists with node lines, duplicates, out-of-order lines,
// quoted values, comments and CRLF, for hashed types and one without hash.
template <class T>
void expectSameIndex(const std::string& text) {
  graph<T> g;
  std::istringstream in(text);
  readEdges(in, g);
  const graph_index<T> want(g);
  std::istringstream again(text);
  const graph_index<T> got = readIndex<T>(again);
  ASSERT_TRUE(test_support::sameIndex(got, want));
}

TEST(ReadIndex, IsTheIndexOfTheGraphReadEdgesBuilds) {
  std::mt19937 rng(11);
  std::uniform_int_distribution<int> pick(0, 40), kind(0, 9);
  for (int round = 0; round < 30; ++round) {
    std::string text = "# a random edge list\r\n";
    for (int line = 0; line < 300; ++line) {
      const int a = pick(rng) - 10, b = pick(rng) - 10, k = kind(rng);
      text += k == 0   ? std::to_string(a) + "\n"
              : k == 1 ? "\"" + std::to_string(a) + "\"\t" + std::to_string(b) + "\r\n"
                       : std::to_string(a) + " " + std::to_string(b) + "\n";
    }
    expectSameIndex<int>(text);
    expectSameIndex<std::string>(text);
  }
  // Strings of 0 to 24 bytes that share long prefixes and differ in any
  // byte, plain and quoted, some with escapes: compared and hashed a word at
  // a time where they are read, and looked up by views of their lines.
  std::uniform_int_distribution<int> length(0, 24);
  for (int round = 0; round < 10; ++round) {
    std::string text;
    const auto word = [&] {
      std::string w(static_cast<std::size_t>(length(rng)), 'p');
      if (!w.empty()) {
        w[static_cast<std::size_t>(pick(rng)) % w.size()] = static_cast<char>('a' + kind(rng));
      }
      return w.empty() || kind(rng) < 2 ? "\"" + w + (kind(rng) == 0 ? "\\t" : "") + "\"" : w;
    };
    for (int line = 0; line < 300; ++line) {
      text += kind(rng) == 0 ? word() + "\n" : word() + " " + word() + "\n";
    }
    expectSameIndex<std::string>(text);
  }
  // Values that agree for 16 bytes and then end, or go on with NUL bytes
  // (which pad what a sort compares a word at a time), or with other bytes.
  const std::string p16(16, 'p'), nul(1, '\0');
  expectSameIndex<std::string>(p16 + nul + nul + " x\n" + p16 + nul + " x\n" + p16 + " x\n" + p16 +
                               "\x01 x\n" + p16.substr(8) + " x\n" + p16 + nul + "a x\n");
  expectSameIndex<int>("");
  // Most values listed first, in order, then edges that bring in others
  // before, between and after them: the two runs are merged. (Three-digit
  // numbers order alike as integers, as doubles, which have no sort key, and
  // as strings.)
  for (int round = 0; round < 10; ++round) {
    std::string text;
    for (int v = 200; v < 800; v += 2 + round % 3) {
      text += std::to_string(v) + "\n";
    }
    std::uniform_int_distribution<int> any(100, 999);
    for (int line = 0; line < 30 + 10 * round; ++line) {
      text += std::to_string(any(rng)) + " " + std::to_string(any(rng)) + "\n";
    }
    expectSameIndex<int>(text);
    expectSameIndex<double>(text);
    expectSameIndex<std::string>(text);
  }
  // A type without std::hash reads through a graph: the same index.
  graph<Point> points;
  points.addNode(Point{1, 1}).addEdge(Point{2, 0}, Point{-1, 3}).addEdge(Point{-1, 3}, Point{2, 0});
  expectSameIndex<Point>(written(points));
}

// The table that numbers strings as they are read gives each value its
// number by first appearance, and the values back in that order, with tags
// that spread and with one tag for every value (which must make it give up
// the table for its ordered map rather than probe ever longer runs).
TEST(ReadIndex, StringsAreNumberedByFirstAppearanceWhateverTheirHash) {
  using detail::text_numbering;
  for (const bool oneTag : {false, true}) {
    text_numbering numbering(16);
    std::vector<std::string> want;
    std::map<std::string, std::uint32_t> numbers;
    for (int round = 0; round < 2; ++round) {
      for (int i = 0; i < 6000; ++i) {
        const std::string v = i % 7 == 0 ? std::string(1, static_cast<char>('a' + i % 3))
                                         : "value-" + std::to_string(i);
        const std::uint64_t tag = oneTag ? 7 : text_numbering::tagOf(v.data(), v.size());
        const auto known = numbers.emplace(v, static_cast<std::uint32_t>(want.size()));
        if (known.second) {
          want.push_back(v);
        }
        ASSERT_EQ(numbering.number(v.data(), v.size(), tag), known.first->second) << v;
      }
    }
    EXPECT_EQ(numbering.values(), want);
  }
}

// Edges of strings are numbered one by one while the table is small or the
// targets repeat, and a batch at a time, loaded ahead, otherwise: each way,
// and switching from one to the other and back (targets of every kind, then
// a few targets again and again, then all new ones), every value gets its
// number by first appearance and every edge its two numbers, runs of one
// source included.
TEST(ReadIndex, EdgesAreNumberedAlikeOneByOneOrLoadedAhead) {
  std::mt19937 rng(5);
  std::uniform_int_distribution<int> pick(0, 400), run(1, 5);
  std::vector<std::pair<std::string, std::string>> lines;
  for (const std::size_t end : {3000, 12000, 21000}) {
    while (lines.size() < end) {
      const std::string source = "source-" + std::to_string(pick(rng));
      for (int k = run(rng); k > 0; --k) {
        lines.emplace_back(
            source, end == 3000    ? std::to_string(pick(rng)) + std::string(pick(rng) % 20, 'x')
                    : end == 12000 ? "few-" + std::to_string(pick(rng) % 8)
                                   : "new-" + std::to_string(lines.size()));
      }
    }
  }
  // Numbered one by one while cached; loaded ahead; loaded ahead after a
  // while; and loaded ahead as beyond the caches, each value's slot found
  // first.
  const std::pair<std::size_t, std::size_t> sizes[] = {{std::size_t(1) << 30, std::size_t(1) << 30},
                                                       {0, std::size_t(1) << 30},
                                                       {8192, std::size_t(1) << 30},
                                                       {0, 0}};
  for (const auto& size : sizes) {
    const std::size_t cachedBytes = size.first;
    detail::text_numbering numbering(16, cachedBytes, size.second);
    detail::edge_blocks edges;
    detail::text_edge_numbering ends(numbering, edges);
    for (const auto& line : lines) {
      ends.add(line.first.data(), line.first.size(), line.second.data(), line.second.size());
    }
    ends.flush();
    std::vector<std::string> firstSeen;
    std::map<std::string, std::uint32_t> number;
    for (const auto& line : lines) {
      for (const std::string* v : {&line.first, &line.second}) {
        if (number.emplace(*v, static_cast<std::uint32_t>(firstSeen.size())).second) {
          firstSeen.push_back(*v);
        }
      }
    }
    std::vector<std::pair<std::uint32_t, std::uint32_t>> got, want;
    edges.forEach([&got](std::uint32_t from, std::uint32_t to) { got.emplace_back(from, to); });
    for (const auto& line : lines) {
      want.emplace_back(number[line.first], number[line.second]);
    }
    EXPECT_EQ(got, want) << cachedBytes << ' ' << size.second;
    EXPECT_EQ(numbering.values(), firstSeen) << cachedBytes << ' ' << size.second;
  }
}

// writeEdges writes an index as the graph it was made of, byte for byte.
TEST(WriteEdges, AnIndexWritesAsItsGraph) {
  graph<std::string> words;
  words.addNode("").addNode("a b").addNode("lone").addEdge("a b", "\"q\"").addEdge("x", "x");
  words.addEdge("x", "a b").addEdge("#", "");
  graph<int> numbers;
  numbers.addNode(-3).addEdge(2, -3).addEdge(2, 10).addEdge(10, 2);
  for (const graph<std::string>& g : {words, graph<std::string>()}) {
    std::ostringstream out;
    writeEdges(out, graph_index<std::string>(g));
    EXPECT_EQ(out.str(), written(g));
  }
  std::ostringstream out;
  writeEdges(out, graph_index<int>(numbers));
  EXPECT_EQ(out.str(), written(numbers));
  EXPECT_EQ(out.str(), "-3\n2 -3\n2 10\n10 2\n");
}

// Stream buffers hand out text in pieces of every size: all of it at once,
// a few bytes per underflow, or one character at a time without a get area.
// Lines that cross the pieces, a line longer than any block the reader takes
// and a last line without a line end read the same through each.
class ChunkedBuffer : public std::streambuf {
 public:
  ChunkedBuffer(std::string text, std::size_t chunk) : text_(std::move(text)), chunk_(chunk) {}

 protected:
  int_type underflow() override {
    if (chunk_ == 0) {  // no get area: one character at a time through uflow
      return next_ < text_.size() ? traits_type::to_int_type(text_[next_]) : traits_type::eof();
    }
    if (next_ == text_.size()) {
      return traits_type::eof();
    }
    const std::size_t n = std::min(chunk_, text_.size() - next_);
    setg(&text_[next_], &text_[next_], &text_[next_] + n);
    next_ += n;
    return traits_type::to_int_type(*gptr());
  }
  int_type uflow() override {
    if (chunk_ != 0) {
      return std::streambuf::uflow();
    }
    return next_ < text_.size() ? traits_type::to_int_type(text_[next_++]) : traits_type::eof();
  }

 private:
  std::string text_;
  std::size_t chunk_, next_ = 0;
};

TEST(ReadEdges, ReadsTheSameThroughAnyStreamBuffer) {
  const std::string longValue(200000, 'v');
  std::string text = "\xEF\xBB\xBF# comment\r\nb a\n";
  graph<std::string> want;
  want.addEdge("b", "a");
  for (int i = 0; i < 3000; ++i) {
    text += "n" + std::to_string(i) + " \"m " + std::to_string(i % 7) + "\"\r\n";
    want.addEdge("n" + std::to_string(i), "m " + std::to_string(i % 7));
  }
  text += longValue + " b\nlast";
  want.addEdge(longValue, "b").addNode("last");
  for (const std::size_t chunk :
       {std::size_t(0), std::size_t(1), std::size_t(7), std::size_t(4096), std::size_t(1) << 20}) {
    ChunkedBuffer buffer(text, chunk);
    std::istream in(&buffer);
    graph<std::string> g;
    EXPECT_EQ(readEdges(in, g), 3004u) << chunk;
    expectSameGraph(g, want);
    EXPECT_TRUE(in.eof() && !in.fail()) << chunk;
  }
}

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
  EXPECT_EQ(checkIoError([&] { readEdges(in, g); }, 3, "stream failed"), "")
      << "a failing stream must not read as a short file";
  EXPECT_EQ(g.countEdges(), 0u);
}

// Whatever copy or move of a value throws, the graph is as it was.
TEST(ReadEdges, StrongGuaranteeWhenTheNodeTypeThrows) {
  using test_support::faulty_node;
  const std::string text = "1 2\n2 3\n7\n1 2\n9 9\n4\n3 1\n";
  graph<faulty_node> g;
  g.addNode(faulty_node(0)).addEdge(faulty_node(0), faulty_node(0));
  faulty_node::failing = faulty_node::kCopy | faulty_node::kMove;
  const long budget = faulty_node::failEverywhere([] {},
                                                  [&] {
                                                    std::istringstream in(text);
                                                    readEdges(in, g);
                                                  },
                                                  [&] {
                                                    ASSERT_EQ(g.nodes.size(), 1u);
                                                    ASSERT_EQ(g.countEdges(), 1u);
                                                  });
  faulty_node::failing = faulty_node::kAll;
  EXPECT_EQ(g.nodes.size(), 3u);
  EXPECT_EQ(g.countEdges(), 5u);
  EXPECT_GT(budget, 10) << "the reader should copy or move values along the way";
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

// dotId names a value as writeDot does, in each of its forms, so that a
// statement made with it adds to the value's node.
TEST(WriteDot, DotIdIsTheIdentifierWriteDotWrites) {
  const struct {
    std::string value, id;
  } cases[] = {{"plain", "\"plain\""},
               {"say \"hi\"", "\"say \\\"hi\\\"\""},
               {"end\\", "<end\\>"},
               {"<end>\\", "\"<end>\\\\\""},
               {"", "\"\""}};
  for (const auto& c : cases) {
    EXPECT_EQ(dotId(c.value), c.id) << c.value;
    graph<std::string> g;
    g.addEdge(c.value, "z");
    std::ostringstream out;
    writeDot(out, g);
    EXPECT_NE(out.str().find("  " + c.id + " -> \"z\";\n"), std::string::npos) << out.str();
  }
}

// readIndex keeps the edges of the lines read, but drops repeated ones as it
// goes: what it holds grows with the distinct edges, not with the lines.
TEST(ReadIndex, MemoryGrowsWithTheDistinctEdgesNotTheLines) {
  graph_container::detail::edge_blocks edges;
  const std::size_t bound = 2 * 3 + graph_container::detail::edge_blocks::kMostRepeated;
  std::size_t most = 0;
  for (int i = 0; i < 2500000; ++i) {  // through two passes over the repeats
    edges.add(static_cast<std::uint32_t>(i % 3), 7);
    most = std::max(most, edges.size());
  }
  EXPECT_LE(most, bound);
  std::string text;
  for (int i = 0; i < 100000; ++i) {
    text += i % 2 == 0 ? "a b\nb a\n" : "b a\nc\n";
  }
  std::istringstream in(text);
  const graph_index<std::string> ix = readIndex<std::string>(in);
  EXPECT_EQ(ix.countEdges(), 2u);
  EXPECT_EQ(ix.values(), (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_TRUE(ix.isNode(ix.find("c")));
  EXPECT_FALSE(ix.isNode(ix.find("a")));
}

// A value that starts with a byte-order mark is quoted, so that a reader
// that skips the mark at the start of a file cannot take it from the value.
TEST(WriteEdges, AValueStartingWithAByteOrderMarkRoundTrips) {
  for (const std::string bom : {"\xEF\xBB\xBF", "\xEF\xBB\xBFx"}) {
    graph<std::string> g;
    g.addEdge(bom, "z");
    EXPECT_EQ(written(g), "\"" + bom + "\" z\n");
    expectSameGraph(readBack<std::string>(written(g)), g);
    graph<std::string> node;
    node.addNode(bom);
    expectSameGraph(readBack<std::string>(written(node)), node);
  }
}

// A node type without unary operator&, written and read through its stream
// operators: every function takes addresses with std::addressof.
struct NoAddress {
  int v = 0;
  void operator&() const = delete;
  bool operator<(const NoAddress& o) const { return v < o.v; }
  bool operator==(const NoAddress& o) const { return v == o.v; }
};
std::ostream& operator<<(std::ostream& out, const NoAddress& x) {
  return out << x.v;
}
std::istream& operator>>(std::istream& in, NoAddress& x) {
  return in >> x.v;
}

TEST(ReadEdges, NodeTypesWithoutAddressOfRoundTrip) {
  graph<NoAddress> g;
  g.addNode(NoAddress{9}).addEdge(NoAddress{2}, NoAddress{1}).addEdge(NoAddress{1}, NoAddress{3});
  const std::string text = written(g);
  EXPECT_EQ(text, "9\n1 3\n2 1\n");
  EXPECT_EQ(written(readBack<NoAddress>(text)), text);
  std::istringstream in(text);
  std::ostringstream out;
  writeEdges(out, readIndex<NoAddress>(in));
  EXPECT_EQ(out.str(), text);
  std::ostringstream dot;
  writeDot(dot, g);
  EXPECT_NE(dot.str().find("\"2\" -> \"1\""), std::string::npos) << dot.str();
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

namespace {

// Entry by entry, in the order of the lines, with their numbers; the lines
// before a bad one are seen before the error.
TEST(ReadEntries, CallsBackLineByLineWithoutAGraph) {
  std::istringstream in("# deps\nlibc zlib\n\n\"two words\"\nzlib curl\n42 x y\n");
  std::vector<std::string> seen;
  std::size_t line = 0;
  const auto node = [&](const std::string& v) { seen.push_back(std::to_string(line) + ": " + v); };
  const auto edge = [&](const par<std::string>& e) {
    seen.push_back(std::to_string(line) + ": " + e.first + " -> " + e.second);
  };
  EXPECT_EQ(
      test_support::checkIoError([&] { readEntries<std::string>(in, node, edge, &line); }, 6, ""),
      "");
  EXPECT_EQ(seen, (std::vector<std::string>{"2: libc -> zlib", "4: two words", "5: zlib -> curl"}));

  std::istringstream numbers("1 2\n3\n");
  int sum = 0;
  EXPECT_EQ(readEntries<int>(
                numbers, [&](int v) { sum += v; },
                [&](const par<int>& e) { sum += 10 * (e.first + e.second); }),
            2u);
  EXPECT_EQ(sum, 33);
}

TEST(MessageAndJsonText, AreSafeWhateverTheValueHolds) {
  const struct {
    std::string value, message, json;
  } cases[] = {
      {"plain", "plain", "\"plain\""},
      {"two words", "\"two words\"", "\"two words\""},
      {"say \"hi\"\\", "\"say \\\"hi\\\"\\\\\"", "\"say \\\"hi\\\"\\\\\""},
      {"tab\there", "\"tab\\there\"", "\"tab\\there\""},
      {"\x1b[31m", "\"\\x1b[31m\"", "\"\\u001b[31m\""},
      {"caf\xc3\xa9", "caf\xc3\xa9", "\"caf\xc3\xa9\""},
      {"bad\xff", "\"bad\\xff\"", "\"bad\\ufffd\""},
      {"", "\"\"", "\"\""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(messageText(c.value), c.message) << c.value;
    EXPECT_EQ(jsonString(c.value), c.json) << c.value;
  }
}

}  // namespace
