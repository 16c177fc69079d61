// graph_index<T> of <graph_container/index.h>: a snapshot that owns its
// values, typed vertex numbers, the two numberings (hash and ordered) giving
// one index, and the strong guarantee when T throws. Random graphs compare it
// with the model in algorithms_test.cpp.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <iterator>
#include <random>
#include <sstream>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include <graph_container/algorithms.h>
#include <graph_container/index.h>
#include <graph_container/io.h>
#include "graph_model.h"
#include "test_support.h"

using namespace graph_container;

namespace {

using Index = graph_index<std::string>;

std::vector<std::string> valuesOf(const Index& ix, Index::vertex_range r) {
  std::vector<std::string> out;
  for (const Index::vertex w : r) {
    out.push_back(ix.value(w));
  }
  return out;
}

TEST(GraphIndex, IsASnapshotThatOwnsItsValues) {
  Index ix;
  EXPECT_TRUE(ix.empty());
  EXPECT_EQ(ix.countEdges(), 0u);
  EXPECT_EQ(ix.find("a"), Index::npos);
  EXPECT_TRUE(ix.allVertices().empty());
  {
    graph<std::string> g;
    g.addNode("lonely").addEdge("b", "a").addEdge("b", "c").addEdge("c", "a");
    ix = Index(g);
    g.addEdge("a", "z").removeEdge("b", "a");  // later changes do not show
  }                                            // nor does the graph's end
  EXPECT_EQ(ix.values(), (std::vector<std::string>{"a", "b", "c", "lonely"}));
  EXPECT_EQ(ix.countEdges(), 3u);
  const Index::vertex a = ix.find("a"), b = ix.find("b"), lonely = ix.find("lonely");
  EXPECT_EQ(a.number(), 0u);
  EXPECT_EQ(valuesOf(ix, ix.predecessors(a)), (std::vector<std::string>{"b", "c"}));
  EXPECT_EQ(valuesOf(ix, ix.successors(b)), (std::vector<std::string>{"a", "c"}));
  EXPECT_EQ(ix.inDegree(a), 2u);
  EXPECT_EQ(ix.outDegree(b), 2u);
  EXPECT_TRUE(ix.hasEdge(b, a));
  EXPECT_FALSE(ix.hasEdge(a, b));
  EXPECT_TRUE(ix.isNode(lonely));
  EXPECT_FALSE(ix.isNode(a));
  EXPECT_FALSE(ix.contains("z"));

  // The graph it holds, nodes and edges, and nothing of the changes.
  graph<std::string> held;
  held.addNode("lonely").addEdge("b", "a").addEdge("b", "c").addEdge("c", "a");
  EXPECT_TRUE(toGraph(ix) == held);
  EXPECT_TRUE(toGraph(Index()) == graph<std::string>());

  const Index copy = ix;
  Index moved = std::move(ix);
  EXPECT_EQ(breadthFirst(copy, "b"), (std::vector<std::string>{"b", "a", "c"}));
  EXPECT_EQ(breadthFirst(moved, "b"), breadthFirst(copy, "b"));
  EXPECT_EQ(breadthFirst(copy, "zz"), (std::vector<std::string>{"zz"}));
}

// Vertices are numbers of a type of their own: they order as the values do,
// the ranges are random-access ranges of them, and a plain integer is not one
// (the compile-fail test checks that ix.successors(0) does not compile).
TEST(GraphIndex, VerticesAreTypedNumbers) {
  static_assert(!std::is_convertible<std::size_t, Index::vertex>::value,
                "a number must not pass for a vertex");
  static_assert(!std::is_convertible<Index::vertex, std::size_t>::value,
                "a vertex gives its number only on request");
  static_assert(std::is_same<std::iterator_traits<Index::vertex_range::iterator>::iterator_category,
                             std::random_access_iterator_tag>::value,
                "rows are random-access ranges");
  EXPECT_EQ(Index::vertex(), Index::npos);

  graph<std::string> g;
  g.addEdge("a", "d").addEdge("a", "b").addEdge("a", "c").addNode("e");
  const Index ix(g);
  std::vector<std::string> all;
  for (const Index::vertex v : ix.allVertices()) {
    all.push_back(ix.value(v));
  }
  EXPECT_EQ(all, ix.values());
  EXPECT_EQ(ix.allVertices().size(), 5u);
  EXPECT_EQ(ix.allVertices()[4], ix.find("e"));

  const Index::vertex_range row = ix.successors(ix.find("a"));
  ASSERT_EQ(row.size(), 3u);
  EXPECT_EQ(row[0], ix.find("b"));
  EXPECT_EQ(row.end() - row.begin(), 3);
  EXPECT_EQ(*(row.begin() + 2), ix.find("d"));
  EXPECT_TRUE(std::is_sorted(row.begin(), row.end()));
  EXPECT_TRUE(std::binary_search(row.begin(), row.end(), ix.find("c")));
  EXPECT_LT(ix.find("b"), ix.find("c"));
  EXPECT_EQ(Index::vertex(2), ix.find("c"));
}

#if GTEST_HAS_DEATH_TEST
// A vertex that is not one of the index's, npos above all (what find gives
// for an absent value), is caught before it reads out of bounds, in release
// builds and in graph_container::compiled too.
TEST(GraphIndexDeathTest, AnInvalidVertexIsCaught) {
  graph<std::string> g;
  g.addEdge("a", "b");
  const Index ix(g);
  const Index::vertex absent = ix.find("zz");
  EXPECT_DEATH(ix.inDegree(absent), "not a vertex of this index");
  EXPECT_DEATH(ix.successors(Index::vertex(2)), "not a vertex of this index");
  EXPECT_DEATH(ix.value(absent), "not a vertex of this index");
  EXPECT_DEATH(ix.hasEdge(ix.find("a"), absent), "not a vertex of this index");
}
#endif

// bool meets every requirement, but std::vector<bool> hands out no
// references: every function that builds an index works all the same.
TEST(GraphIndex, BoolValues) {
  graph<bool> g;
  g.addEdge(false, true).addNode(true);
  const graph_index<bool> ix(g);
  ASSERT_EQ(ix.size(), 2u);
  const bool& last = ix.value(ix.find(true));
  EXPECT_TRUE(last);
  EXPECT_FALSE(ix.value(graph_index<bool>::vertex(0)));
  EXPECT_EQ(topologicalSort(g).order, (std::vector<bool>{false, true}));
  EXPECT_EQ(shortestPath(ix, false, true), (std::vector<bool>{false, true}));
  EXPECT_TRUE(hasPath(g, false, true));
  std::istringstream in("0 1\n1\n");
  const graph_index<bool> read = readIndex<bool>(in);
  EXPECT_TRUE(test_support::sameIndex(read, ix));
  std::ostringstream out;
  writeEdges(out, read);
  EXPECT_EQ(out.str(), "1\n0 1\n");
}

// A node type with `<` and `==` but no std::hash: indexed through the ordered
// path, with the same results as the same graph over int.
struct Unhashed {
  int v = 0;
  bool operator<(const Unhashed& o) const { return v < o.v; }
  bool operator==(const Unhashed& o) const { return v == o.v; }
};

TEST(GraphIndex, NodeTypesWithoutHashGiveTheSameIndex) {
  std::mt19937 rng(7);
  std::uniform_int_distribution<int> pick(-50, 50);
  graph<int> ints;
  graph<Unhashed> plain;
  for (int i = 0; i < 400; ++i) {
    const int a = pick(rng), b = pick(rng);
    ints.addEdge(a, b);
    plain.addEdge(Unhashed{a}, Unhashed{b});
    if (i % 10 == 0) {
      ints.addNode(a + 100);
      plain.addNode(Unhashed{a + 100});
    }
  }
  const graph_index<int> ix(ints);
  const graph_index<Unhashed> px(plain);
  ASSERT_EQ(px.size(), ix.size());
  for (const auto v : ix.allVertices()) {
    EXPECT_EQ(px.value(v).v, ix.value(v));
    EXPECT_EQ(px.isNode(v), ix.isNode(v));
    EXPECT_TRUE(std::equal(px.successors(v).begin(), px.successors(v).end(),
                           ix.successors(v).begin(), ix.successors(v).end()));
    EXPECT_TRUE(std::equal(px.predecessors(v).begin(), px.predecessors(v).end(),
                           ix.predecessors(v).begin(), ix.predecessors(v).end()));
  }
  EXPECT_EQ(stronglyConnectedComponents(px).size(), stronglyConnectedComponents(ix).size());
}

// -0.0 and 0.0 are one vertex. Both numberings keep the value the walk of
// the graph meets first: a node's, else the first among the edges, each
// source before its targets.
TEST(GraphIndex, EquivalentValuesKeepTheFirstMetWhicheverTheNumbering) {
  struct Case {
    std::vector<std::pair<double, double>> edges;
    std::vector<double> nodes;
  };
  const Case cases[] = {
      {{{-0.0, 1.0}, {0.0, 2.0}}, {}},              // one source, two spellings
      {{{-1.0, -0.0}, {0.0, 2.0}}, {}},             // a target before the source
      {{{-1.0, -0.0}, {0.0, 2.0}}, {0.0}},          // the node's
      {{{-1.0, 0.0}, {-2.0, -0.0}}, {}},            // targets only: the first edge's
      {{{3.0, -0.0}, {3.0, 4.0}, {-0.0, 5.0}}, {}}  // a row's target, then the source
  };
  for (const Case& c : cases) {
    graph<double> g;
    for (const auto& e : c.edges) {
      g.addEdge(e.first, e.second);
    }
    for (const double v : c.nodes) {
      g.addNode(v);
    }
    graph_container::detail::csr_arrays<double> ordered;
    graph_container::detail::buildArrays(g, ordered, std::false_type());
    const graph_index<double> ix(g);  // the hash numbering
    ASSERT_EQ(ordered.values.size(), ix.size());
    double walkZero = 1.0;  // the zero the walk meets first
    for (const double v : g.nodes) {
      walkZero = v == 0.0 && walkZero == 1.0 ? v : walkZero;
    }
    for (const auto& e : g.edges) {
      for (const double v : {e.first.first, e.first.second}) {
        walkZero = v == 0.0 && walkZero == 1.0 ? v : walkZero;
      }
    }
    const std::size_t zero = ix.find(0.0).number();
    EXPECT_EQ(std::signbit(ix.values()[zero]), std::signbit(walkZero));
    EXPECT_EQ(std::signbit(ordered.values[zero]), std::signbit(walkZero));
  }
}

// A hash that sends every value to one place: the numbering gives up its
// table for an ordered map, with the same index as a good hash gives.
using Colliding = test_support::colliding;

TEST(GraphIndex, AHashThatCollidesGivesTheSameIndex) {
  std::mt19937 rng(3);
  std::uniform_int_distribution<int> pick(0, 3000);
  graph<int> ints;
  graph<Colliding> same;
  graph<long long> spread;  // multiples of 2^47: equal in every low bit
  for (int i = 0; i < 6000; ++i) {
    const int a = pick(rng), b = pick(rng);
    ints.addEdge(a, b);
    same.addEdge(Colliding{a}, Colliding{b});
    spread.addEdge(static_cast<long long>(a) << 47, static_cast<long long>(b) << 47);
    if (i % 50 == 0) {
      ints.addNode(a);
      same.addNode(Colliding{a});
      spread.addNode(static_cast<long long>(a) << 47);
    }
  }
  const graph_index<int> ix(ints);
  const graph_index<Colliding> cx(same);
  const graph_index<long long> sx(spread);
  ASSERT_EQ(cx.size(), ix.size());
  ASSERT_EQ(sx.size(), ix.size());
  for (const auto v : ix.allVertices()) {
    ASSERT_EQ(cx.value(v).v, ix.value(v));
    ASSERT_EQ(sx.value(v), static_cast<long long>(ix.value(v)) << 47);
    ASSERT_EQ(cx.isNode(v), ix.isNode(v));
    ASSERT_TRUE(std::equal(cx.successors(v).begin(), cx.successors(v).end(),
                           ix.successors(v).begin(), ix.successors(v).end()));
    ASSERT_TRUE(std::equal(sx.predecessors(v).begin(), sx.predecessors(v).end(),
                           ix.predecessors(v).begin(), ix.predecessors(v).end()));
  }
}

TEST(GraphIndex, AValueThatThrowsLeaksNothingAndLeavesTheGraphAlone) {
  using test_support::faulty_node;
  graph<faulty_node> g;
  for (int i = 0; i < 50; ++i) {
    g.addEdge(faulty_node(i), faulty_node((i * 7) % 50)).addNode(faulty_node(100 + i));
  }
  const std::vector<std::pair<faulty_node, faulty_node>> before = graph_model::edgeList(g);
  const long live = faulty_node::live;
  std::size_t size = 0;
  faulty_node::failEverywhere([] {}, [&] { size = graph_index<faulty_node>(g).size(); },
                              [&] {
                                ASSERT_EQ(faulty_node::live, live);
                                ASSERT_EQ(g.nodes.size(), 50u);
                                ASSERT_TRUE(graph_model::edgeList(g) == before);
                              });
  EXPECT_EQ(size, 100u);
}

}  // namespace
