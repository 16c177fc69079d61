// <graph_container/explain.h> on hand-checked graphs, on random graphs of
// every shape against a plain model (search after search, and the definition
// of a dominator: what cannot be reached without it), its guarantee when T
// throws, and (label slow) a path of a million edges. Against NetworkX:
// explain_networkx.py.

#include <gtest/gtest.h>

#include <cstddef>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <graph_container/explain.h>
#include "graph_model.h"
#include "test_support.h"

using namespace graph_container;

namespace {

using Strings = std::vector<std::string>;
using Pairs = std::vector<std::pair<std::string, std::string>>;
using graph_model::edgeList;
using test_support::packageGraph;

TEST(Explain, PackageGraphAnswers) {
  const graph<std::string> g = packageGraph();
  const graph_index<std::string> ix(g);
  // zlib reaches git through curl only; libc reaches curl three ways.
  EXPECT_EQ(edgeList(pathsSubgraph(g, "zlib", "git")), (Pairs{{"curl", "git"}, {"zlib", "curl"}}));
  const graph<std::string> why = pathsSubgraph(ix, "libc", "curl");
  EXPECT_EQ(why.nodes, (std::set<std::string>{"curl", "libc", "ssl", "zlib"}));
  EXPECT_EQ(
      edgeList(why),
      (Pairs{
          {"libc", "curl"}, {"libc", "ssl"}, {"libc", "zlib"}, {"ssl", "curl"}, {"zlib", "curl"}}));

  const Pairs idom{{"curl", "libc"}, {"git", "curl"}, {"ssl", "libc"}, {"zlib", "libc"}};
  EXPECT_EQ(immediateDominators(g, "libc"), idom);
  EXPECT_EQ(immediateDominators(ix, "libc"), idom);
  EXPECT_EQ(immediateDominators(g, "zlib"), (Pairs{{"curl", "zlib"}, {"git", "curl"}}));

  EXPECT_EQ(dominatedBy(g, "libc", "curl"), Strings{"git"});
  EXPECT_EQ(dominatedBy(ix, "libc", "zlib"), Strings{});
  EXPECT_EQ(dominatedBy(g, "libc", "libc"), (Strings{"curl", "git", "ssl", "zlib"}));

  const reach_index<std::string> reach(g);
  EXPECT_EQ(reach.size(), 6u);
  EXPECT_TRUE(reach.reaches("libc", "git"));
  EXPECT_FALSE(reach.reaches("git", "libc"));
  EXPECT_FALSE(reach.reaches("zlib", "ssl"));
  EXPECT_TRUE(reach.reaches(reach.find("docs"), reach.find("docs")));
  // A value outside the graph is found nowhere and reaches only itself.
  const std::vector<std::pair<std::string, std::string>> pairs = {
      {"libc", "git"},  {"git", "libc"}, {"libc2", "libc2"},
      {"libc2", "git"}, {"", ""},        {"", "git"}};
  EXPECT_EQ(reach.reaches(pairs), std::vector<bool>({true, false, true, false, true, false}));
  EXPECT_TRUE(reach.reaches(std::vector<std::pair<std::string, std::string>>()).empty());
  EXPECT_EQ(reach.find("libc2"), reach_index<std::string>::vertex());
  EXPECT_EQ(reach.find(""), reach_index<std::string>::vertex());
  EXPECT_TRUE(reach.reaches("libc2", "libc2"));
  EXPECT_FALSE(reach.reaches("libc2", "libc"));
  EXPECT_FALSE(reach.reaches("libc", "libc2"));
}

// The answers at the edges of each contract, on a graph with a cycle, a
// self-loop, a lone node and a value that only an edge names.
TEST(Explain, EdgesOfTheContracts) {
  graph<int> g;
  g.addEdge(1, 2).addEdge(2, 3).addEdge(3, 1).addEdge(3, 4).addEdge(5, 5).addNode(9);
  for (const graph_index<int>& ix : {graph_index<int>(g), graph_index<int>(graph<int>())}) {
    SCOPED_TRACE(ix.size());
    EXPECT_TRUE(pathsSubgraph(ix, 7, 7).nodes.empty());  // outside V(g)
    EXPECT_TRUE(immediateDominators(ix, 7).empty());
    EXPECT_TRUE(dominatedBy(ix, 7, 1).empty());
  }
  // a == b: the walks from a back to a, its strongly connected component and
  // the edges among its values, a self-loop too; a alone on no cycle.
  EXPECT_EQ(pathsSubgraph(g, 1, 1).nodes, (std::set<int>{1, 2, 3}));
  EXPECT_EQ(edgeList(pathsSubgraph(g, 2, 2)),
            (std::vector<std::pair<int, int>>{{1, 2}, {2, 3}, {3, 1}}));
  EXPECT_EQ(edgeList(pathsSubgraph(g, 5, 5)), (std::vector<std::pair<int, int>>{{5, 5}}));
  EXPECT_EQ(pathsSubgraph(g, 4, 4).nodes, std::set<int>{4});
  EXPECT_TRUE(pathsSubgraph(g, 4, 4).edges.empty());
  EXPECT_EQ(pathsSubgraph(g, 9, 9).nodes, std::set<int>{9});
  EXPECT_TRUE(pathsSubgraph(g, 4, 1).nodes.empty());  // no path
  EXPECT_TRUE(pathsSubgraph(g, 1, 7).nodes.empty());
  // Walks from 2 to 4 may go round the cycle: every edge of it lies on one.
  EXPECT_EQ(edgeList(pathsSubgraph(g, 2, 4)),
            (std::vector<std::pair<int, int>>{{1, 2}, {2, 3}, {3, 1}, {3, 4}}));

  EXPECT_EQ(immediateDominators(g, 2), (std::vector<std::pair<int, int>>{{1, 3}, {3, 2}, {4, 3}}));
  EXPECT_TRUE(immediateDominators(g, 9).empty());
  EXPECT_TRUE(immediateDominators(g, 5).empty());  // only itself, through its loop
  EXPECT_EQ(dominatedBy(g, 1, 3), std::vector<int>{4});
  EXPECT_TRUE(dominatedBy(g, 1, 5).empty());  // unreachable from 1
  EXPECT_TRUE(dominatedBy(g, 1, 7).empty());

  const reach_index<int> reach(g);
  EXPECT_TRUE(reach.reaches(7, 7));  // as hasPath: a value reaches itself
  EXPECT_FALSE(reach.reaches(7, 1));
  EXPECT_FALSE(reach.reaches(1, 7));
  EXPECT_TRUE(reach.reaches(3, 2));  // within the cycle
  EXPECT_TRUE(reach.reaches(9, 9));
  EXPECT_FALSE(reach.reaches(4, 3));
  EXPECT_EQ(reach.find(7), vertex());
  const reach_index<int> none;
  EXPECT_TRUE(none.reaches(1, 1));
  EXPECT_FALSE(none.reaches(1, 2));
}

// Plain answers: a search per question, and dominators from their definition.
class Model {
 public:
  explicit Model(const graph<int>& g) : vertices_(vertices(g)), ix_(g) {}

  const std::vector<int>& values() const { return vertices_; }

  // What start reaches by zero or more edges, never entering `avoid`.
  std::set<int> reach(int start, bool forward, const int* avoid = nullptr) const {
    std::set<int> seen;
    if (!ix_.contains(start) || (avoid != nullptr && *avoid == start)) {
      return seen;
    }
    std::vector<int> todo(1, start);
    seen.insert(start);
    while (!todo.empty()) {
      const int v = todo.back();
      todo.pop_back();
      const std::vector<int> next = forward ? successors(ix_, v) : predecessors(ix_, v);
      for (const int w : next) {
        if ((avoid == nullptr || w != *avoid) && seen.insert(w).second) {
          todo.push_back(w);
        }
      }
    }
    return seen;
  }

  std::pair<std::set<int>, std::vector<std::pair<int, int>>> paths(int a, int b) const {
    std::set<int> kept;
    std::vector<std::pair<int, int>> edges;
    if (!ix_.contains(a) || !ix_.contains(b)) {
      return {kept, edges};
    }
    const std::set<int> from = reach(a, true), to = reach(b, false);
    for (const int v : from) {
      if (to.count(v) != 0) {
        kept.insert(v);
      }
    }
    for (const int u : kept) {
      for (const int w : successors(ix_, u)) {
        if (kept.count(w) != 0) {
          edges.emplace_back(u, w);
        }
      }
    }
    return {kept, edges};
  }

  // The d != v through which every path from root to v passes.
  std::set<int> strictDominators(int root, int v) const {
    std::set<int> out;
    for (const int d : vertices_) {
      if (d != v && (d == root || reach(root, true, &d).count(v) == 0)) {
        out.insert(d);
      }
    }
    return out;
  }

  // Of v's strict dominators, the one they all dominate: the one with the most.
  std::vector<std::pair<int, int>> idoms(int root) const {
    std::vector<std::pair<int, int>> out;
    for (const int v : reach(root, true)) {
      if (v == root) {
        continue;
      }
      int best = root;
      std::size_t most = 0;
      for (const int d : strictDominators(root, v)) {
        const std::size_t n = d == root ? 0 : strictDominators(root, d).size();
        if (n >= most) {
          best = d;
          most = n;
        }
      }
      out.emplace_back(v, best);
    }
    return out;
  }

  std::vector<int> dominated(int root, int x) const {
    std::vector<int> out;
    const std::set<int> all = reach(root, true);
    if (all.count(x) == 0) {
      return out;
    }
    const std::set<int> without = reach(root, true, &x);
    for (const int v : all) {
      if (v != x && without.count(v) == 0) {
        out.push_back(v);
      }
    }
    return out;
  }

 private:
  std::vector<int> vertices_;
  graph_index<int> ix_;
};

// Random graphs of n values with each possible edge (self-loops included)
// present with probability p, some nodes without edges, and edges naming
// values that are not nodes.
graph<int> randomGraph(std::mt19937& random, int n, double p, bool acyclic) {
  std::bernoulli_distribution edge(p), node(0.3);
  graph<int> g;
  for (int a = 0; a < n; ++a) {
    if (node(random)) {
      g.addNode(a);
    }
    for (int b = acyclic ? a + 1 : 0; b < n; ++b) {
      if (edge(random)) {
        g.addEdge(a, b);
      }
    }
  }
  return g;
}

TEST(Explain, RandomGraphsAgainstTheModel) {
  std::mt19937 random(20261216);
  const struct {
    int n;
    double p;
    bool acyclic;
    int graphs;
  } shapes[] = {{4, 0.3, false, 40},  {8, 0.15, false, 25}, {8, 0.3, true, 20},
                {12, 0.1, false, 15}, {12, 0.25, false, 8}, {16, 0.15, true, 4}};
  for (const auto& shape : shapes) {
    for (int round = 0; round < shape.graphs; ++round) {
      const graph<int> g = randomGraph(random, shape.n, shape.p, shape.acyclic);
      const graph_index<int> ix(g);
      const Model model(g);
      const reach_index<int> reach(ix);
      SCOPED_TRACE(::testing::Message()
                   << "n " << shape.n << " p " << shape.p << " round " << round);
      for (int a = -1; a <= shape.n; ++a) {  // -1 and n are outside V(g)
        const std::set<int> reached = model.reach(a, true);
        if (a >= 0 && a < shape.n) {
          ASSERT_EQ(immediateDominators(ix, a), model.idoms(a)) << "root " << a;
        }
        for (int b = -1; b <= shape.n; ++b) {
          ASSERT_EQ(reach.reaches(a, b), a == b || reached.count(b) != 0) << a << " -> " << b;
          const graph<int> why = pathsSubgraph(ix, a, b);
          const auto expected = model.paths(a, b);
          ASSERT_EQ(why.nodes, expected.first) << a << " -> " << b;
          ASSERT_EQ(edgeList(why), expected.second) << a << " -> " << b;
          ASSERT_EQ(dominatedBy(ix, a, b), model.dominated(a, b)) << a << " through " << b;
        }
      }
      // On the graph itself, the same answers.
      ASSERT_EQ(immediateDominators(g, 0), immediateDominators(ix, 0));
      ASSERT_TRUE(pathsSubgraph(g, 0, shape.n - 1) == pathsSubgraph(ix, 0, shape.n - 1));
    }
  }
}

// Graphs large enough that the labels leave questions open, so that the
// pruned search answers them too: every pair of a sample, against a search.
TEST(Explain, ReachIndexOnLargerGraphs) {
  std::mt19937 random(7);
  const struct {
    int n;
    int edges;
    bool acyclic;
  } shapes[] = {{400, 800, true}, {400, 2000, true}, {400, 600, false}, {2000, 3000, true}};
  for (const auto& shape : shapes) {
    SCOPED_TRACE(::testing::Message() << shape.n << " values, " << shape.edges << " edges");
    std::uniform_int_distribution<int> value(0, shape.n - 1);
    graph<int> g;
    while (static_cast<int>(g.countEdges()) < shape.edges) {
      int a = value(random), b = value(random);
      if (shape.acyclic && a >= b) {
        continue;
      }
      g.addEdge(a, b);
    }
    const Model model(g);
    const reach_index<int> reach(g);
    const reach_index<int> copy = reach;
    // Asked one by one, then all at once: values outside V(g) (-1 and n)
    // among them, in batches that do not come out even.
    std::vector<std::pair<int, int>> pairs;
    std::vector<bool> expected;
    for (int a = -1; a <= shape.n; a += 7) {
      const std::set<int> reached = model.reach(a, true);
      for (int b = -1; b <= shape.n; ++b) {
        ASSERT_EQ(copy.reaches(a, b), a == b || reached.count(b) != 0) << a << " -> " << b;
        pairs.emplace_back(a, b);
        expected.push_back(a == b || reached.count(b) != 0);
      }
    }
    ASSERT_EQ(copy.reaches(pairs), expected);
  }
}

// Distances from a source and to a sink past 2^16, where labels of 16 bits
// would wrap: a long chain, with values that join it, leave it and jump
// along it, every answer as a plain search gives it.
TEST(Explain, ReachIndexPastTheStoredDistances) {
  const int n = 70000;
  graph<int> g;
  for (int i = 0; i < n; ++i) {
    g.addEdge(i, i + 1);
  }
  std::vector<int> probes = {0, 1, 65534, 65535, 65536, 65537, n - 1, n};
  for (int k = 0; k < 40; ++k) {
    const int join = 100000 + k, leave = 200000 + k, jump = 1700 * k;
    g.addEdge(join, 65000 + 100 * k);   // near a source, reaching far down
    g.addEdge(64000 + 150 * k, leave);  // far from a source, near a sink
    g.addEdge(jump, jump + 66000 - 1000 * k);
    probes.insert(probes.end(), {join, leave, jump, 65000 + 100 * k, 64000 + 150 * k + 1});
  }
  const graph_index<int> ix(g);
  const reach_index<int> reach(ix);
  for (const int a : probes) {
    std::vector<bool> reached(ix.size(), false);  // a plain search from a
    std::vector<graph_index<int>::vertex> todo = {ix.find(a)};
    reached[todo[0].number()] = true;
    while (!todo.empty()) {
      const graph_index<int>::vertex u = todo.back();
      todo.pop_back();
      for (const graph_index<int>::vertex w : ix.successors(u)) {
        if (!reached[w.number()]) {
          reached[w.number()] = true;
          todo.push_back(w);
        }
      }
    }
    for (const int b : probes) {
      ASSERT_EQ(reach.reaches(a, b), bool(reached[ix.find(b).number()])) << a << " -> " << b;
    }
  }
}

// Several threads asking one index at once, each with its own search marks,
// get the answers one thread gets.
#if GTEST_HAS_DEATH_TEST
// As for graph_index, in every build.
TEST(ExplainDeathTest, AnInvalidVertexIsCaught) {
  const reach_index<std::string> reach(test_support::packageGraph());
  using vertex = reach_index<std::string>::vertex;
  EXPECT_DEATH(reach.reaches(vertex(), vertex(0)), "reach_index: not a vertex");
  EXPECT_DEATH(reach.reaches(vertex(0), vertex(reach.size())), "reach_index: not a vertex");
}
#endif

TEST(Explain, ReachIndexAnswersSeveralThreadsAtOnce) {
  std::mt19937 random(11);
  const graph<int> g = randomGraph(random, 300, 0.01, true);
  const reach_index<int> reach(g);
  std::vector<char> alone;
  for (int a = 0; a < 300; ++a) {
    for (int b = 0; b < 300; ++b) {
      alone.push_back(reach.reaches(a, b) ? 1 : 0);
    }
  }
  std::vector<std::vector<char>> answers(4);
  std::vector<std::thread> threads;
  for (std::size_t t = 0; t < answers.size(); ++t) {
    threads.emplace_back([&reach, &answers, t] {
      for (int a = 0; a < 300; ++a) {
        for (int b = 0; b < 300; ++b) {
          answers[t].push_back(reach.reaches(a, b) ? 1 : 0);
        }
      }
    });
  }
  for (std::thread& t : threads) {
    t.join();
  }
  for (const std::vector<char>& a : answers) {
    EXPECT_EQ(a, alone);
  }
}

TEST(Explain, ThrowingValuesLeaveTheGraphAsItWas) {
  using Node = test_support::faulty_node;
  graph<Node> g;
  for (int i = 0; i < 6; ++i) {
    g.addEdge(Node(i), Node(i + 1)).addEdge(Node(i), Node((i * 3) % 7));
  }
  const graph<Node> before = g;
  const long live = Node::live;
  const auto unchanged = [&] {
    ASSERT_TRUE(g == before);
    ASSERT_EQ(Node::live, live);
  };
  const auto nothing = [] {};
  Node::failEverywhere(
      nothing, [&] { pathsSubgraph(g, Node(1), Node(5)); }, unchanged);
  Node::failEverywhere(
      nothing, [&] { immediateDominators(g, Node(0)); }, unchanged);
  Node::failEverywhere(
      nothing, [&] { dominatedBy(g, Node(0), Node(1)); }, unchanged);
  Node::failEverywhere(
      nothing, [&] { reach_index<Node>{g}.reaches(Node(0), Node(6)); }, unchanged);
}

TEST(Explain, MillionEdgePath) {
  const int n = 1000000;
  graph<int> path;
  for (int i = 0; i < n; ++i) {
    path.addEdge(i, i + 1);
  }
  const graph_index<int> ix(path);
  const std::vector<std::pair<int, int>> idom = immediateDominators(ix, 0);
  ASSERT_EQ(idom.size(), static_cast<std::size_t>(n));
  EXPECT_EQ(idom.back(), std::make_pair(n, n - 1));
  EXPECT_EQ(dominatedBy(ix, 0, 1).size(), static_cast<std::size_t>(n - 1));
  EXPECT_EQ(pathsSubgraph(ix, 0, n).countEdges(), static_cast<std::size_t>(n));
  const reach_index<int> reach(ix);
  EXPECT_TRUE(reach.reaches(0, n));
  EXPECT_FALSE(reach.reaches(n, 0));
}

}  // namespace
