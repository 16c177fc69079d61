// <graph_container/feedback.h> on hand-checked graphs and on random graphs
// against a plain model that tries every set of edges by size; the heuristic
// for large components is checked on small ones by lowering its threshold.
// Against igraph's exact integer program: peers_check.py.

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <graph_container/dependencies.h>
#include <graph_container/feedback.h>

using namespace graph_container;

namespace {

using Edges = std::vector<std::pair<int, int>>;

graph<int> without(const graph<int>& g, const Edges& cut) {
  graph<int> rest = g;
  for (const auto& e : cut) {
    rest.removeEdge(e.first, e.second);
  }
  return rest;
}

// The cut leaves g acyclic, and each of its edges, put back alone, closes a
// cycle.
void checkCut(const graph<int>& g, const Edges& cut) {
  const graph<int> rest = without(g, cut);
  ASSERT_TRUE(isAcyclic(rest));
  ASSERT_EQ(g.countEdges() - rest.countEdges(), cut.size());  // every edge cut is one of g's
  for (const auto& e : cut) {
    graph<int> back = rest;
    back.addEdge(e.first, e.second);
    ASSERT_FALSE(isAcyclic(back)) << e.first << " -> " << e.second << " is not needed";
  }
}

TEST(Feedback, HandCheckedGraphs) {
  graph<std::string> g;
  g.addEdge("a", "b").addEdge("b", "c").addEdge("c", "a").addEdge("c", "b").addEdge("z", "z");
  g.addEdge("c", "d");
  const feedback_edges_result<std::string> cut = feedbackEdges(g);
  EXPECT_EQ(cut.edges, (std::vector<std::pair<std::string, std::string>>{{"b", "c"}, {"z", "z"}}));
  EXPECT_TRUE(cut.smallest);
  EXPECT_TRUE(feedbackEdges(graph<int>()).edges.empty());
  graph<int> dag;
  dag.addEdge(1, 2).addEdge(2, 3).addEdge(1, 3);
  EXPECT_TRUE(feedbackEdges(graph_index<int>(dag)).edges.empty());
  EXPECT_TRUE(feedbackEdges(dag).smallest);

  // A tournament on 21 values is one component past the exact limit.
  graph<int> big;
  for (int a = 0; a < 21; ++a) {
    for (int b = a + 1; b < 21; ++b) {
      (a + b) % 3 == 0 ? big.addEdge(b, a) : big.addEdge(a, b);
    }
  }
  const feedback_edges_result<int> heuristic = feedbackEdges(big);
  EXPECT_FALSE(heuristic.smallest);
  checkCut(big, heuristic.edges);
}

// The fewest edges whose removal leaves g acyclic, trying every set by size.
std::size_t fewest(const graph<int>& g) {
  Edges all;
  for (const auto& e : g.edges) {
    all.emplace_back(e.first.first, e.first.second);
  }
  for (std::size_t k = 0;; ++k) {
    std::vector<bool> pick(all.size(), false);
    std::fill(pick.end() - static_cast<std::ptrdiff_t>(k), pick.end(), true);
    do {
      Edges cut;
      for (std::size_t i = 0; i < all.size(); ++i) {
        if (pick[i]) {
          cut.push_back(all[i]);
        }
      }
      if (isAcyclic(without(g, cut))) {
        return k;
      }
    } while (std::next_permutation(pick.begin(), pick.end()));
  }
}

TEST(Feedback, RandomGraphsAgainstEverySet) {
  std::mt19937 random(3);
  for (int round = 0; round < 80; ++round) {
    const int n = 2 + round % 6;
    std::bernoulli_distribution edge(0.35);
    graph<int> g;
    for (int a = 0; a < n; ++a) {
      for (int b = 0; b < n; ++b) {
        if (edge(random) && g.countEdges() < 12) {
          g.addEdge(a, b);
        }
      }
    }
    SCOPED_TRACE(round);
    const feedback_edges_result<int> cut = feedbackEdges(g);
    ASSERT_TRUE(cut.smallest);
    checkCut(g, cut.edges);
    ASSERT_EQ(cut.edges.size(), fewest(g));

    // The heuristic, on every component of two values or more.
    bool smallest = true;
    const graph_index<int> ix(g);
    Edges heuristic;
    for (const auto& e : detail::feedbackArcs(detail::rowsOf(ix), smallest, 1)) {
      heuristic.emplace_back(ix.values()[e.first], ix.values()[e.second]);
    }
    checkCut(g, heuristic);
    ASSERT_GE(heuristic.size(), cut.edges.size());
  }
}

}  // namespace
