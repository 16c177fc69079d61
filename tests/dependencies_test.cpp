// <graph_container/dependencies.h> on hand-checked graphs, their
// errors and guarantees, and (label slow) paths and cycles of a million edges.
// The random graphs against the model are in algorithms_test.

#include <gtest/gtest.h>

#include <cstddef>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <graph_container/dependencies.h>
#include "graph_model.h"
#include "test_support.h"

using namespace graph_container;

namespace {

using Strings = std::vector<std::string>;
using graph_model::edgeList;

using test_support::packageGraph;

TEST(Dependencies, PackageGraphAnswers) {
  const graph<std::string> g = packageGraph();
  // The queries below go partly to the graph and partly to this index, so both overloads are held
  // to the same expectations.
  const graph_index<std::string> ix(g);
  EXPECT_EQ(outDegree(g, "libc"), 3u);
  EXPECT_EQ(inDegree(g, "curl"), 3u);
  // A value the graph does not hold has degree 0; asking for it is not an error.
  EXPECT_EQ(inDegree(ix, "nothing"), 0u);
  EXPECT_EQ(descendants(g, "zlib"), (Strings{"curl", "git"}));
  EXPECT_EQ(ancestors(g, "curl"), (Strings{"libc", "ssl", "zlib"}));
  EXPECT_EQ(ancestors(ix, "docs"), Strings{});
  EXPECT_TRUE(isAcyclic(g));
  // A vertex lands one generation after its latest predecessor: curl has a direct edge from libc,
  // yet waits for ssl and zlib and so comes third.
  EXPECT_EQ(topologicalGenerations(g).generations,
            (std::vector<Strings>{{"docs", "libc"}, {"ssl", "zlib"}, {"curl"}, {"git"}}));

  // Only libc -> curl goes, because libc -> ssl -> curl already implies it; the other five edges
  // each carry reachability nothing else does.
  const transitive_reduction_result<std::string> reduced = transitiveReduction(g);
  EXPECT_TRUE(reduced.cycle.empty());
  // `nodes` holds only values added as nodes. The rest exist as edge ends, so docs alone appears
  // here.
  EXPECT_EQ(reduced.reduced.nodes, std::set<std::string>{"docs"});
  EXPECT_EQ(
      edgeList(reduced.reduced),
      (std::vector<std::pair<std::string, std::string>>{
          {"curl", "git"}, {"libc", "ssl"}, {"libc", "zlib"}, {"ssl", "curl"}, {"zlib", "curl"}}));

  // Two longest paths of 3 edges: libc ssl curl git and libc zlib curl git.
  EXPECT_EQ(longestPath(g).path, (Strings{"libc", "ssl", "curl", "git"}));
  // Edge direction is ignored, and components are ordered by their smallest value, curl before
  // docs.
  EXPECT_EQ(weaklyConnectedComponents(g),
            (std::vector<Strings>{{"curl", "git", "libc", "ssl", "zlib"}, {"docs"}}));
  EXPECT_TRUE(simpleCycles(g, 10).empty());
}

TEST(Dependencies, EmptyAndEdgelessGraphs) {
  const graph<int> empty;
  EXPECT_TRUE(longestPath(empty).path.empty());
  EXPECT_TRUE(topologicalGenerations(empty).generations.empty());
  EXPECT_TRUE(condensation(empty).dag.nodes.empty());
  EXPECT_TRUE(isAcyclic(empty));

  graph<int> lonely;
  lonely.addNode(7).addNode(3);
  // With no edges every vertex is a longest path of length zero; the tie goes to the smallest
  // value, not to 7, which was added first.
  EXPECT_EQ(longestPath(lonely).path, std::vector<int>{3});
  EXPECT_EQ(topologicalGenerations(lonely).generations, (std::vector<std::vector<int>>{{3, 7}}));
  EXPECT_EQ(descendants(lonely, 3), std::vector<int>{});
}

TEST(Dependencies, CyclesAreResultsNotExceptions) {
  graph<int> g;
  // Two separate cycles, 1 2 3 and the self-loop on 5, plus a tail to 4 and a lone 9.
  g.addEdge(1, 2).addEdge(2, 3).addEdge(3, 1).addEdge(3, 4).addEdge(5, 5).addNode(9);
  const std::vector<int> cycle = topologicalSort(g).cycle;
  // Stops here if no cycle was reported, since the comparisons below would otherwise pass on empty
  // against empty. Which cycle is found is left open; the functions only have to agree on it.
  ASSERT_FALSE(cycle.empty());
  EXPECT_FALSE(isAcyclic(g));
  EXPECT_EQ(topologicalGenerations(g).cycle, cycle);
  // A cyclic graph yields no partial answer: the cycle is filled and the ordinary result stays
  // empty.
  EXPECT_TRUE(topologicalGenerations(g).generations.empty());
  EXPECT_EQ(transitiveReduction(g).cycle, cycle);
  EXPECT_TRUE(transitiveReduction(g).reduced.nodes.empty());
  EXPECT_EQ(longestPath(g).cycle, cycle);
  EXPECT_TRUE(longestPath(g).path.empty());

  // v itself is never among its descendants or ancestors, even on a cycle.
  EXPECT_EQ(descendants(g, 1), (std::vector<int>{2, 3, 4}));
  EXPECT_EQ(ancestors(g, 1), (std::vector<int>{2, 3}));
  EXPECT_EQ(descendants(g, 5), std::vector<int>{});
  EXPECT_FALSE(isAcyclic(graph<int>().addEdge(8, 8)));  // a self-loop is a cycle

  const condensation_result<int> c = condensation(g);
  EXPECT_EQ(c.components, stronglyConnectedComponents(g));
  EXPECT_EQ(c.components, (std::vector<std::vector<int>>{{1, 2, 3}, {4}, {5}, {9}}));
  // The vertices of `dag` are positions in `components`, and each one is added as a node, so the
  // isolated {5} and {9} are kept.
  EXPECT_EQ(c.dag.nodes, (std::set<std::size_t>{0, 1, 2, 3}));
  // 3 -> 4 becomes 0 -> 1. Edges inside a component, the loop 5 -> 5 included, vanish, which keeps
  // the result acyclic.
  EXPECT_EQ(edgeList(c.dag), (std::vector<std::pair<std::size_t, std::size_t>>{{0, 1}}));
}

TEST(Dependencies, SimpleCyclesInLexicographicOrder) {
  graph<int> g;
  g.addEdge(1, 2).addEdge(2, 1).addEdge(2, 3).addEdge(3, 1).addEdge(1, 3).addEdge(3, 3);
  g.addEdge(4, 5).addEdge(5, 4);
  // Each cycle is listed once, starting from its smallest value and without repeating it at the
  // end; a prefix sorts first, so {1, 2} precedes {1, 2, 3}.
  const std::vector<std::vector<int>> all = {{1, 2}, {1, 2, 3}, {1, 3}, {3}, {4, 5}};
  EXPECT_EQ(simpleCycles(g, 100), all);
  // The limit keeps the first cycles in order, not an arbitrary two.
  EXPECT_EQ(simpleCycles(g, 2), (std::vector<std::vector<int>>{{1, 2}, {1, 2, 3}}));
  EXPECT_TRUE(simpleCycles(g, 0).empty());
  EXPECT_EQ(simpleCycles(graph_index<int>(g), 100), all);

  // A complete graph on 12 vertices has more than 10^8 cycles: asking for the
  // first few costs a few.
  graph<int> complete;
  for (int a = 0; a < 12; ++a) {
    for (int b = 0; b < 12; ++b) {
      if (a != b) {
        complete.addEdge(a, b);
      }
    }
  }
  const std::vector<std::vector<int>> first = simpleCycles(complete, 3);
  EXPECT_EQ(first, (std::vector<std::vector<int>>{{0, 1}, {0, 1, 2}, {0, 1, 2, 3}}));
}

// Long paths and cycles: nothing may recurse.
TEST(Dependencies, MillionEdgePathAndCycle) {
  const int n = 1000000;
  graph<int> path;
  for (int i = 0; i < n; ++i) {
    path.addEdge(i, i + 1);
  }
  // A path of n edges has n + 1 vertices; descendants and ancestors leave out the start, hence
  // `all - 1` below.
  const std::size_t all = static_cast<std::size_t>(n) + 1;
  EXPECT_EQ(descendants(path, 0).size(), all - 1);
  EXPECT_EQ(ancestors(path, n).size(), all - 1);
  EXPECT_EQ(topologicalGenerations(path).generations.size(), all);
  // No edge of a path is implied by others, so the reduction keeps all n.
  EXPECT_EQ(transitiveReduction(path).reduced.countEdges(), static_cast<std::size_t>(n));
  EXPECT_EQ(longestPath(path).path.size(), all);
  // Without a cycle each vertex is its own component and every edge survives.
  EXPECT_EQ(condensation(path).dag.countEdges(), static_cast<std::size_t>(n));
  EXPECT_EQ(weaklyConnectedComponents(path).size(), 1u);

  graph<int> cycle = path;
  // Closing the path puts all n + 1 vertices on one cycle, so the limit of 5 below is never
  // reached and the condensation shrinks to a single component.
  cycle.addEdge(n, 0);
  const std::vector<std::vector<int>> cycles = simpleCycles(cycle, 5);
  // Must stop the test on failure, as the next line reads `cycles[0]`.
  ASSERT_EQ(cycles.size(), 1u);
  EXPECT_EQ(cycles[0].size(), all);
  EXPECT_EQ(longestPath(cycle).cycle.size(), all);
  EXPECT_EQ(condensation(cycle).components.size(), 1u);
}

}  // namespace
