// Behaviour of graph<T> and par<T> through their public contract.

#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <graph_container.h>
#include "graph_model.h"

namespace {

// Distinct node values for the typed tests: value<T>(i) < value<T>(j) when i < j.
template <class T>
T value(int i);
// The primary template has no body, so a node type added to the typed tests without its own
// specialization fails to build instead of running on a default value.
template <>
int value<int>(int i) {
  return i;
}
// One-letter strings: 0 gives "A", 1 gives "B", 2 gives "C", so string order follows i as the
// tests on ordering require.
template <>
std::string value<std::string>(int i) {
  return std::string(1, static_cast<char>('A' + i));
}

// Longer than any small-string buffer, so the values live on the heap.
struct LongString {
  std::string s;
  // Compares the text, not the buffer address, so two separately allocated copies count as the
  // same node.
  bool operator<(const LongString& o) const { return s < o.s; }
  bool operator==(const LongString& o) const { return s == o.s; }
};
// The values are 41 characters long and differ only in the last one, so a comparison has to read
// past the 40 shared characters to tell a from b.
template <>
LongString value<LongString>(int i) {
  return LongString{std::string(40, 'x') + static_cast<char>('A' + i)};
}

using graph_model::edgeList;

// GoogleTest builds a new fixture object for each test, so g starts empty and edges from one test
// don't reach another. The tests rely on a < b < c. Their bodies sit in a class template derived
// from this one, hence the this-> on each member.
template <class T>
class GraphTest : public ::testing::Test {
 protected:
  const T a = value<T>(0);
  const T b = value<T>(1);
  const T c = value<T>(2);
  graph<T> g;
};

using NodeTypes = ::testing::Types<int, std::string, LongString>;
// The empty last argument fills the macro's variadic parameter, which strict compilers warn about
// when it is left out.
TYPED_TEST_SUITE(GraphTest, NodeTypes, );

TYPED_TEST(GraphTest, NewGraphIsEmpty) {
  EXPECT_EQ(this->g.countEdges(), 0u);
  EXPECT_TRUE(this->g.nodes.empty());
  EXPECT_FALSE(this->g.hasEdge(this->a, this->b));
  EXPECT_FALSE(this->g.hasEdge(this->a, this->a));
}

TYPED_TEST(GraphTest, EdgesAreDirected) {
  this->g.addEdge(this->a, this->b);
  EXPECT_TRUE(this->g.hasEdge(this->a, this->b));
  EXPECT_FALSE(this->g.hasEdge(this->b, this->a));
  EXPECT_EQ(this->g.countEdges(), 1u);
}

TYPED_TEST(GraphTest, ReverseEdgeIsSeparateAndDuplicateIsNot) {
  this->g.addEdge(this->a, this->b).addEdge(this->b, this->a);
  EXPECT_EQ(this->g.countEdges(), 2u);
  // Repeats an edge already stored: the count has to stay at 2, one for each direction.
  this->g.addEdge(this->a, this->b);
  EXPECT_EQ(this->g.countEdges(), 2u);
  EXPECT_TRUE(this->g.hasEdge(this->a, this->b));
  EXPECT_TRUE(this->g.hasEdge(this->b, this->a));
}

TYPED_TEST(GraphTest, SelfLoopIsAnOrdinaryEdge) {
  this->g.addEdge(this->a, this->a);
  EXPECT_TRUE(this->g.hasEdge(this->a, this->a));
  EXPECT_FALSE(this->g.hasEdge(this->b, this->b));
  EXPECT_EQ(this->g.countEdges(), 1u);
  this->g.removeEdge(this->a, this->a);
  EXPECT_FALSE(this->g.hasEdge(this->a, this->a));
  EXPECT_EQ(this->g.countEdges(), 0u);
}

TYPED_TEST(GraphTest, EdgesAndNodesAreIndependent) {
  this->g.addEdge(this->a, this->b);
  EXPECT_TRUE(this->g.nodes.empty()) << "addEdge must not add nodes";
  EXPECT_TRUE(this->g.hasEdge(this->a, this->b));

  this->g.addNode(this->a).addNode(this->b);
  this->g.removeEdge(this->a, this->b);
  EXPECT_EQ(this->g.nodes.size(), 2u) << "removeEdge must not remove nodes";
  EXPECT_EQ(this->g.countEdges(), 0u);
}

// Each value is added twice, b first. The expected set is sorted by <, so the order of insertion
// doesn't matter to the comparison.
TYPED_TEST(GraphTest, AddNodeKeepsEachValueOnce) {
  this->g.addNode(this->b).addNode(this->a).addNode(this->b).addNode(this->a);
  EXPECT_EQ(this->g.nodes, (std::set<TypeParam>{this->a, this->b}));
  EXPECT_EQ(this->g.countEdges(), 0u);
}

// Compares addresses, since a modifier that returned a copy would still compile in a chain but
// lose the later changes.
TYPED_TEST(GraphTest, ModifiersReturnTheSameGraph) {
  EXPECT_EQ(&this->g.addNode(this->a), &this->g);
  EXPECT_EQ(&this->g.addEdge(this->a, this->b), &this->g);
}

TYPED_TEST(GraphTest, RemoveEdgeErasesOnlyThatDirection) {
  this->g.addEdge(this->a, this->b).addEdge(this->b, this->a).addEdge(this->a, this->c);

  this->g.removeEdge(this->a, this->b);
  EXPECT_FALSE(this->g.hasEdge(this->a, this->b));
  EXPECT_TRUE(this->g.hasEdge(this->b, this->a));
  EXPECT_TRUE(this->g.hasEdge(this->a, this->c));
  EXPECT_EQ(this->g.countEdges(), 2u);

  // Absent pairs: already removed, never added, and a reverse never added.
  this->g.removeEdge(this->a, this->b);
  this->g.removeEdge(this->c, this->c);
  this->g.removeEdge(this->c, this->a);
  // Comparing the whole list shows that the three removals above neither erased nor inserted an
  // entry; a -> c comes first because the map orders by source value.
  EXPECT_EQ(edgeList(this->g),
            (std::vector<std::pair<TypeParam, TypeParam>>{{this->a, this->c}, {this->b, this->a}}));
}

// Guards against a lookup that creates the entry it looks for, as operator[] on a std::map does.
// The loop asks again so that an entry left by one round could affect the next.
TYPED_TEST(GraphTest, QueriesNeverInsert) {
  for (int i = 0; i < 3; ++i) {
    EXPECT_FALSE(this->g.hasEdge(this->a, this->b));
    EXPECT_FALSE(this->g.hasEdge(this->c, this->a));
  }
  EXPECT_EQ(this->g.countEdges(), 0u);
  EXPECT_TRUE(this->g.edges.empty());
}

TYPED_TEST(GraphTest, CopyIsIndependentBothWays) {
  this->g.addNode(this->a).addEdge(this->a, this->b).addEdge(this->b, this->c);
  // edgeList copies the values into a vector, so this record stays as it was when g changes below.
  const auto before = edgeList(this->g);

  graph<TypeParam> copy(this->g);
  EXPECT_EQ(edgeList(copy), before);
  EXPECT_EQ(copy.nodes, this->g.nodes);

  // The source changes first and the copy must keep a -> b and b -> c; the second half then
  // changes the copy and checks the source.
  this->g.removeEdge(this->a, this->b);
  this->g.addEdge(this->c, this->a).addNode(this->c);
  EXPECT_EQ(edgeList(copy), before);
  EXPECT_EQ(copy.nodes, std::set<TypeParam>{this->a});
  EXPECT_TRUE(copy.hasEdge(this->a, this->b));

  const auto source = edgeList(this->g);
  copy.removeEdge(this->b, this->c);
  copy.addEdge(this->b, this->b).addNode(this->b);
  EXPECT_EQ(edgeList(this->g), source);
  EXPECT_EQ(this->g.nodes, (std::set<TypeParam>{this->a, this->c}));
  // Both counts are 2 but the edges differ: the source holds b -> c and c -> a, the copy a -> b
  // and b -> b.
  EXPECT_EQ(this->g.countEdges(), 2u);
  EXPECT_EQ(copy.countEdges(), 2u);
}

// == compares nodes and edges, value by value; a copy is equal, and any
// difference in either makes the graphs unequal.
TYPED_TEST(GraphTest, EqualityComparesNodesAndEdges) {
  const TypeParam a = this->a, b = this->b, c = this->c;
  this->g.addNode(a).addEdge(a, b).addEdge(b, c);
  const graph<TypeParam> copy(this->g);
  EXPECT_TRUE(copy == this->g);
  EXPECT_FALSE(copy != this->g);
  EXPECT_TRUE(graph<TypeParam>() == graph<TypeParam>());

  // Each entry makes one kind of difference from the same starting graph, with node a and edges a
  // -> b and b -> c. The lambdas capture the local a, b and c by reference, so they must not
  // outlive this test.
  const std::vector<std::function<void(graph<TypeParam>&)>> changes = {
      [&](graph<TypeParam>& h) { h.addNode(c); },        // another node
      [&](graph<TypeParam>& h) { h.addEdge(c, a); },     // another edge
      [&](graph<TypeParam>& h) { h.removeEdge(a, b); },  // one edge fewer
      [&](graph<TypeParam>& h) { h.nodes.clear(); },     // same edges, other nodes
      [&](graph<TypeParam>& h) {                         // same sizes, other edge
        // Swapping b -> c for c -> b keeps two edges, so a comparison of sizes alone would wrongly
        // find the graphs equal.
        h.removeEdge(b, c);
        h.addEdge(c, b);
      },
      [&](graph<TypeParam>& h) { h.edges.begin()->second = 0; }};  // another mark
  for (std::size_t i = 0; i < changes.size(); ++i) {
    // A fresh copy for each change keeps the differences from adding up, so a failure points to
    // the change whose index is printed.
    graph<TypeParam> changed(this->g);
    changes[i](changed);
    EXPECT_FALSE(changed == this->g) << "change " << i;
    EXPECT_TRUE(changed != this->g) << "change " << i;
    // Also asks with the operands swapped, since a one-sided comparison could miss what only the
    // other graph holds.
    EXPECT_FALSE(this->g == changed) << "change " << i;
  }
}

TYPED_TEST(GraphTest, EdgesIterateInLexicographicOrder) {
  this->g.addEdge(this->c, this->a)
      .addEdge(this->a, this->c)
      .addEdge(this->b, this->b)
      .addEdge(this->a, this->b)
      .addEdge(this->c, this->c);
  const TypeParam a = this->a, b = this->b, c = this->c;
  EXPECT_EQ(edgeList(this->g),
            (std::vector<std::pair<TypeParam, TypeParam>>{{a, b}, {a, c}, {b, b}, {c, a}, {c, c}}));
}

// An entry whose mark is not 1 does not count as an edge for hasEdge, though it
// is still an entry; addEdge sets the mark back to 1 without adding an entry.
TEST(GraphMark, OnlyMarkOneCountsAsAnEdge) {
  graph<int> g;
  g.addEdge(1, 2);
  // The addEdge at the end of each round restores the mark to 1, so the next round starts from a
  // valid edge. countEdges stays at 1 throughout because it counts entries whatever their mark.
  for (const std::int32_t mark : {0, 2, -1}) {
    g.edges.begin()->second = mark;
    EXPECT_FALSE(g.hasEdge(1, 2)) << "mark " << mark;
    EXPECT_EQ(g.countEdges(), 1u);
    g.addEdge(1, 2);
    EXPECT_TRUE(g.hasEdge(1, 2)) << "mark " << mark;
    EXPECT_EQ(g.countEdges(), 1u);
    EXPECT_EQ(g.edges.begin()->second, 1);
  }
}

TEST(GraphMark, EveryStoredEdgeIsMarkedOne) {
  graph<int> g;
  // Adds 3 -> 1 twice, so a mark used as a running count would show up here as 2.
  g.addEdge(3, 1).addEdge(1, 3).addEdge(3, 1).addEdge(2, 2);
  for (const auto& entry : g.edges) {
    EXPECT_EQ(entry.second, 1);
  }
}

struct PairOrderCase {
  int a1, a2, b1, b2;
  bool less;  // expected par{a1, a2} < par{b1, b2}
};

// GoogleTest finds this overload by argument-dependent lookup and prints a case as (1,9)<(2,0)
// instead of as raw bytes.
void PrintTo(const PairOrderCase& t, std::ostream* os) {
  *os << "(" << t.a1 << "," << t.a2 << ")" << (t.less ? "<" : "!<") << "(" << t.b1 << "," << t.b2
      << ")";
}

class PairOrder : public ::testing::TestWithParam<PairOrderCase> {};

TEST_P(PairOrder, IsLexicographic) {
  const PairOrderCase& t = GetParam();
  par<int> p;
  p.first = t.a1;
  p.second = t.a2;
  par<int> q;
  q.first = t.b1;
  q.second = t.b2;
  EXPECT_EQ(p < q, t.less);
}

INSTANTIATE_TEST_SUITE_P(Cases, PairOrder,
                         ::testing::Values(
                             // Different first values decide alone, whatever the second.
                             PairOrderCase{1, 9, 2, 0, true}, PairOrderCase{2, 0, 1, 9, false},
                             PairOrderCase{1, 0, 2, 0, true}, PairOrderCase{2, 5, 1, 5, false},
                             // Equal first values: the second decides.
                             PairOrderCase{1, 1, 1, 2, true}, PairOrderCase{1, 2, 1, 1, false},
                             // Equal pairs: neither is less (the same key).
                             PairOrderCase{1, 1, 1, 1, false},
                             // A pair and its reverse are different keys.
                             PairOrderCase{1, 2, 2, 1, true}, PairOrderCase{2, 1, 1, 2, false}));

// First "A" < "B" decides although "Z" > "A" in second place; once both first values are "A", the
// second values decide and the answer turns round.
TEST(PairOrderStrings, FirstDecidesBeforeSecond) {
  par<std::string> p;
  p.first = "A";
  p.second = "Z";
  par<std::string> q;
  q.first = "B";
  q.second = "A";
  EXPECT_TRUE(p < q);
  EXPECT_FALSE(q < p);
  q.first = "A";
  EXPECT_TRUE(q < p);
  EXPECT_FALSE(p < q);
}

// A node type with exactly the required operations and nothing else: no move,
// no ordering beyond <, no !=, no hashing, no streaming.
class Minimal {
 public:
  Minimal() = default;
  // Declaring the copy operations suppresses the implicit move operations, so rvalues of this type
  // are copied.
  Minimal(const Minimal&) = default;
  Minimal& operator=(const Minimal&) = default;
  // A named factory instead of a constructor from int, so no int converts to Minimal unnoticed.
  static Minimal of(int v) {
    Minimal m;
    m.v_ = v;
    return m;
  }
  friend bool operator<(const Minimal& x, const Minimal& y) { return x.v_ < y.v_; }
  friend bool operator==(const Minimal& x, const Minimal& y) { return x.v_ == y.v_; }

 private:
  int v_ = 0;
};

// Much of the test is that it compiles: member functions of a class template are instantiated only
// when used, so an operation has to be called here to show that it needs nothing beyond what
// Minimal offers.
TEST(GraphNodeType, MinimalTypeSupportsEveryOperation) {
  graph<Minimal> g;
  const Minimal x = Minimal::of(1), y = Minimal::of(2);
  g.addNode(x).addNode(y).addNode(x);
  g.addEdge(x, y).addEdge(y, x).addEdge(x, y);
  EXPECT_EQ(g.nodes.size(), 2u);
  EXPECT_EQ(g.countEdges(), 2u);
  EXPECT_TRUE(g.hasEdge(x, y));

  graph<Minimal> copy(g);
  // Removing x -> y after the copy leaves one edge in g, while the copy keeps both.
  g.removeEdge(x, y);
  EXPECT_FALSE(g.hasEdge(x, y));
  EXPECT_TRUE(g.hasEdge(y, x));
  EXPECT_TRUE(copy.hasEdge(x, y));
  EXPECT_EQ(copy.countEdges(), 2u);
}

}  // namespace
