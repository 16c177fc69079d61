// <graph_container/acyclic.h>: hand-checked sequences, random sequences of
// additions and removals against the naive check (hasPath before every
// addEdge) with the order checked after every step, the strong guarantee
// under throwing values, copies that outlive their source, a hash that sends
// every value to one place, and (label slow) a path of a million values built
// from its far end.

#include <gtest/gtest.h>

#include <cstddef>
#include <map>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <graph_container/acyclic.h>
#include <graph_container/algorithms.h>
#include "test_support.h"

using namespace graph_container;

namespace {

using Strings = std::vector<std::string>;

// The order holds V(g) once each, and every edge leads forward in it.
template <class T>
::testing::AssertionResult validOrder(const acyclic_graph<T>& a) {
  const std::vector<T> order = a.order();
  const std::vector<T> all = vertices(a.graph());
  if (std::set<T>(order.begin(), order.end()) != std::set<T>(all.begin(), all.end()) ||
      order.size() != all.size() || a.size() != all.size()) {
    return ::testing::AssertionFailure() << "the order does not hold V(g) once each";
  }
  std::map<T, std::size_t> place;
  for (std::size_t i = 0; i < order.size(); ++i) {
    place[order[i]] = i;
  }
  for (const auto& e : a.graph().edges) {
    if (place[e.first.first] >= place[e.first.second] ||
        !a.precedes(e.first.first, e.first.second)) {
      return ::testing::AssertionFailure() << "an edge leads backward in the order";
    }
  }
  return ::testing::AssertionSuccess();
}

TEST(Acyclic, HandCheckedSequence) {
  acyclic_graph<std::string> deps;
  EXPECT_TRUE(deps.addEdge("libc", "zlib").added);
  EXPECT_TRUE(deps.addEdge("zlib", "curl"));
  EXPECT_TRUE(deps.addEdge("zlib", "curl"));  // again: nothing new
  EXPECT_EQ(deps.countEdges(), 2u);
  EXPECT_TRUE(deps.precedes("libc", "curl"));
  EXPECT_FALSE(deps.precedes("curl", "libc"));
  EXPECT_FALSE(deps.precedes("libc", "nope"));

  const acyclic_graph<std::string>::add_result refused = deps.addEdge("curl", "libc");
  EXPECT_FALSE(refused.added);
  EXPECT_EQ(refused.cycle, (Strings{"curl", "libc", "zlib"}));
  EXPECT_EQ(deps.addEdge("git", "git").cycle, Strings{"git"});
  EXPECT_FALSE(deps.contains("git"));  // a refused edge changes nothing
  EXPECT_EQ(deps.order(), (Strings{"libc", "zlib", "curl"}));

  // git comes first (nothing leads to it), ssl last: no search needed.
  EXPECT_TRUE(deps.addEdge("git", "libc"));
  EXPECT_TRUE(deps.addEdge("curl", "ssl"));
  EXPECT_EQ(deps.order(), (Strings{"git", "libc", "zlib", "curl", "ssl"}));
  // Edges that would close zlib -> curl -> docs -> zlib, and a longer cycle.
  EXPECT_TRUE(deps.addEdge("curl", "docs"));
  EXPECT_EQ(deps.addEdge("docs", "zlib").cycle, (Strings{"docs", "zlib", "curl"}));
  EXPECT_EQ(deps.addEdge("docs", "git").cycle, (Strings{"docs", "git", "libc", "zlib", "curl"}));
  // A reorder: zlib stood before lone's new neighbour x; x -> libc moves x.
  EXPECT_TRUE(deps.addEdge("curl", "x"));
  EXPECT_TRUE(deps.addEdge("x", "ssl"));
  EXPECT_TRUE(deps.addEdge("ssl", "y"));
  EXPECT_TRUE(deps.addEdge("y", "docs"));
  EXPECT_TRUE(validOrder(deps));
  EXPECT_TRUE(validOrder(deps));

  deps.addNode("lone");
  EXPECT_TRUE(deps.contains("lone"));
  EXPECT_EQ(deps.removeNode("zlib"), 2u);  // libc -> zlib -> curl
  EXPECT_FALSE(deps.contains("zlib"));
  EXPECT_TRUE(deps.addEdge("curl", "libc"));  // no cycle without zlib
  deps.removeEdge("x", "ssl");
  deps.removeEdge("curl", "ssl");
  deps.removeEdge("ssl", "y");
  EXPECT_FALSE(deps.contains("ssl"));  // no edge left, and no node
  EXPECT_TRUE(validOrder(deps));
  EXPECT_EQ(deps.graph().nodes, std::set<std::string>{"lone"});
}

TEST(Acyclic, BuiltFromAGraph) {
  graph<int> g;
  g.addEdge(3, 1).addEdge(1, 2).addNode(9);
  const acyclic_graph<int> a(g);
  EXPECT_TRUE(a.cycle().empty());
  EXPECT_EQ(a.order(), (std::vector<int>{3, 1, 2, 9}));
  EXPECT_TRUE(a.graph() == g);
  g.addEdge(2, 3);
  const acyclic_graph<int> refused(g);
  EXPECT_EQ(refused.cycle(), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(refused.size(), 0u);
  EXPECT_TRUE(refused.order().empty());
}

// Random sequences of additions, removals of edges and of values over n
// values, against the naive check; the order and the refused cycles checked
// at every step. Halfway, the graph is copied, and the copy it was given
// back outlives the copy it came from.
template <class T>
void randomSequences(unsigned seed, int rounds, int fewest, int more, int steps) {
  std::mt19937 random(seed);
  for (int round = 0; round < rounds; ++round) {
    const int n = fewest + round % more;
    std::uniform_int_distribution<int> value(0, n - 1), what(0, 19);
    acyclic_graph<T> a;
    graph<T> naive;
    for (int step = 0; step < steps; ++step) {
      const T x = value(random), y = value(random);
      const int op = what(random);
      SCOPED_TRACE(::testing::Message() << "round " << round << " step " << step << " op " << op);
      if (op < 15) {
        const bool closes = hasPath(naive, y, x);
        const typename acyclic_graph<T>::add_result r = a.addEdge(x, y);
        ASSERT_EQ(r.added, !closes);
        if (closes) {
          // a, b, ..., v with an edge back to a: the fewest values.
          ASSERT_EQ(r.cycle.size(), shortestPath(naive, y, x).size());
          ASSERT_TRUE(r.cycle[0] == x);
          for (std::size_t i = 0; i < r.cycle.size(); ++i) {
            const T to = r.cycle[(i + 1) % r.cycle.size()];
            ASSERT_TRUE(i == 0 || naive.hasEdge(r.cycle[i], to));
          }
        } else {
          naive.addEdge(x, y);
        }
      } else if (op < 18) {
        a.removeEdge(x, y);
        naive.removeEdge(x, y);
      } else if (op < 19) {
        a.addNode(x);
        naive.addNode(x);
      } else {
        std::size_t erased = 0;
        for (auto it = naive.edges.begin(); it != naive.edges.end();) {
          const bool touches = it->first.first == x || it->first.second == x;
          erased += touches ? 1 : 0;
          it = touches ? naive.edges.erase(it) : std::next(it);
        }
        naive.nodes.erase(x);
        ASSERT_EQ(a.removeNode(x), erased);
      }
      if (step == steps / 2) {
        const acyclic_graph<T> copy(a);
        a = acyclic_graph<T>();
        a = copy;
      }
      ASSERT_TRUE(a.graph() == naive);
      ASSERT_TRUE(validOrder(a));
    }
  }
}

TEST(Acyclic, RandomSequencesAgainstTheNaiveCheck) {
  randomSequences<int>(8, 60, 3, 15, 150);
}

// Enough values in one bucket that the ordered map takes over numbering
// them, midway through most rounds.
TEST(Acyclic, RandomSequencesWithAHashThatCollides) {
  randomSequences<test_support::colliding>(9, 8, 60, 200, 500);
}

TEST(Acyclic, ThrowingValuesChangeNothing) {
  using Node = test_support::faulty_node;
  acyclic_graph<Node> a;
  for (int i = 0; i < 6; ++i) {
    a.addEdge(Node(i), Node(i + 2));
  }
  a.addNode(Node(20));
  const graph<Node> before = a.graph();
  const std::vector<Node> order = a.order();
  const auto same = [&] {
    ASSERT_TRUE(a.graph() == before);
    ASSERT_TRUE(a.order() == order);
  };
  const auto nothing = [] {};
  // Each call is first made to fail at every step, then succeeds; the state
  // is put back between the kinds of call.
  Node::failEverywhere(
      nothing, [&] { a.addEdge(Node(7), Node(1)); }, same);
  a.removeEdge(Node(7), Node(1));
  Node::failEverywhere(
      nothing, [&] { a.addEdge(Node(30), Node(31)); }, same);
  a.removeEdge(Node(30), Node(31));
  Node::failEverywhere(
      nothing, [&] { a.removeEdge(Node(2), Node(4)); }, same);
  a.addEdge(Node(2), Node(4));
  Node::failEverywhere(
      nothing, [&] { a.removeNode(Node(3)); }, same);
  EXPECT_FALSE(a.contains(Node(3)));
}

TEST(Acyclic, MillionValuePathFromItsFarEnd) {
  const int n = 1000000;
  acyclic_graph<int> a;
  for (int i = n; i-- > 0;) {
    ASSERT_TRUE(a.addEdge(i, i + 1).added);
  }
  EXPECT_FALSE(a.addEdge(n, 0).added);
  EXPECT_EQ(a.addEdge(n, 0).cycle.size(), static_cast<std::size_t>(n) + 1);
  const std::vector<int> order = a.order();
  EXPECT_EQ(order.front(), 0);
  EXPECT_EQ(order.back(), n);
}

}  // namespace
