// <graph_container/edit.h>: removing a node with its edges, turning every
// edge around, cutting out a subgraph; the strong guarantee of removeNode;
// and (label slow) a path and a cycle of a million edges.

#include <gtest/gtest.h>

#include <cstddef>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <graph_container/edit.h>
#include "graph_model.h"
#include "test_support.h"

using namespace graph_container;

namespace {

using graph_model::edgeList;

using test_support::packageGraph;

TEST(Edit, RemoveNodeErasesItsEdgesOnly) {
  graph<std::string> g = packageGraph();
  g.addEdge("curl", "curl");
  EXPECT_EQ(removeNode(g, "curl"), 5u);  // three in, one out, the self-loop once
  EXPECT_EQ(edgeList(g),
            (std::vector<std::pair<std::string, std::string>>{{"libc", "ssl"}, {"libc", "zlib"}}));
  EXPECT_EQ(removeNode(g, "nowhere"), 0u);
  EXPECT_EQ(removeNode(g, "docs"), 0u);
  EXPECT_EQ(g.nodes, std::set<std::string>{});
}

// Everything that can throw (T's comparisons, the allocator) comes before the
// first erasure.
TEST(Edit, RemoveNodeGivesTheStrongGuarantee) {
  using test_support::faulty_node;
  graph<faulty_node> g;
  for (int i = 0; i < 20; ++i) {
    g.addEdge(faulty_node(i), faulty_node((i * 3) % 20)).addNode(faulty_node(i));
  }
  const std::size_t nodes = g.nodes.size(), edges = g.countEdges();
  faulty_node::failing = faulty_node::kCompare;
  std::size_t removed = 0;
  faulty_node::failEverywhere([] {}, [&] { removed = removeNode(g, faulty_node(6)); },
                              [&] {
                                ASSERT_EQ(g.nodes.size(), nodes);
                                ASSERT_EQ(g.countEdges(), edges);
                              });
  faulty_node::failing = faulty_node::kAll;
  EXPECT_EQ(g.nodes.size(), nodes - 1);
  EXPECT_EQ(g.countEdges(), edges - removed);
  EXPECT_EQ(removed, 2u);  // 2 -> 6 and 6 -> 18
}

TEST(Edit, ReversedAndInducedSubgraph) {
  const graph<std::string> g = packageGraph();
  graph<std::string> r = reversed(g);
  EXPECT_EQ(r.nodes, g.nodes);
  EXPECT_TRUE(r.hasEdge("git", "curl"));
  EXPECT_FALSE(r.hasEdge("curl", "git"));
  EXPECT_EQ(edgeList(reversed(r)), edgeList(g));
  EXPECT_EQ(r.countEdges(), g.countEdges());

  // Ends among the values count whether or not they are nodes.
  const graph<std::string> part = inducedSubgraph(g, {"curl", "docs", "libc", "curl", "zlib"});
  EXPECT_EQ(part.nodes, std::set<std::string>{"docs"});
  EXPECT_EQ(edgeList(part), (std::vector<std::pair<std::string, std::string>>{
                                {"libc", "curl"}, {"libc", "zlib"}, {"zlib", "curl"}}));
  EXPECT_EQ(inducedSubgraph(g, {}).countEdges(), 0u);

  // On an index: the index of the reversed graph.
  const graph_index<std::string> ix(g);
  EXPECT_TRUE(test_support::sameIndex(reversed(ix), graph_index<std::string>(r)));
  EXPECT_TRUE(test_support::sameIndex(reversed(reversed(ix)), ix));
  // From an index given up: the same index, its rows taken rather than copied.
  graph_index<std::string> given = ix;
  const std::string* const firstValue = given.values().data();
  const graph_index<std::string> turned = reversed(std::move(given));
  EXPECT_TRUE(test_support::sameIndex(turned, graph_index<std::string>(r)));
  EXPECT_EQ(turned.values().data(), firstValue);
}

TEST(Edit, MillionEdgePathAndCycle) {
  const int n = 1000000;
  graph<int> cycle;
  for (int i = 0; i < n; ++i) {
    cycle.addEdge(i, i + 1);
  }
  EXPECT_EQ(reversed(cycle).countEdges(), static_cast<std::size_t>(n));
  cycle.addEdge(n, 0);
  EXPECT_EQ(removeNode(cycle, 5), 2u);
  EXPECT_EQ(inducedSubgraph(cycle, {0, 1, 2, n}).countEdges(), 3u);
}

}  // namespace
