// The algorithms of <graph_container/algorithms.h>: hand-checked answers on small graphs,
// many random graphs compared with the plain models of algorithm_model.h and
// dependencies_model.h (every function of <graph_container/algorithms.h>,
// <graph_container/index.h>, <graph_container/dependencies.h> and <graph_container/edit.h>), very
// long paths and cycles, and the promise that searches stay local.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <ostream>
#include <random>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <graph_container/algorithms.h>
#include <graph_container/dependencies.h>
#include <graph_container/edit.h>
#include "dependencies_model.h"
#include "graph_model.h"

using namespace graph_container;

namespace {

using Strings = std::vector<std::string>;

// a -> b -> d, a -> c -> d, d -> e; f is only a node; b <-> c would make a
// cycle, so there is none here.
graph<std::string> diamond() {
  graph<std::string> g;
  g.addNode("f").addNode("a");
  g.addEdge("a", "c").addEdge("a", "b").addEdge("c", "d").addEdge("b", "d").addEdge("d", "e");
  return g;
}

TEST(Algorithms, DiamondAnswers) {
  const graph<std::string> g = diamond();
  EXPECT_EQ(vertices(g), (Strings{"a", "b", "c", "d", "e", "f"}));
  const successor_range<std::string> out = successors(g, "a");
  EXPECT_EQ(Strings(out.begin(), out.end()), (Strings{"b", "c"}));
  EXPECT_EQ(predecessors(g, "d"), (Strings{"b", "c"}));
  EXPECT_EQ(breadthFirst(g, "a"), (Strings{"a", "b", "c", "d", "e"}));
  EXPECT_EQ(depthFirst(g, "a"), (Strings{"a", "b", "d", "e", "c"}));
  EXPECT_TRUE(hasPath(g, "a", "e"));
  EXPECT_FALSE(hasPath(g, "e", "a"));
  // Two shortest paths a-b-d and a-c-d: the smaller one, vertex by vertex.
  EXPECT_EQ(shortestPath(g, "a", "d"), (Strings{"a", "b", "d"}));
  EXPECT_EQ(shortestPath(g, "e", "a"), Strings{});
  const topological_sort_result<std::string> sorted = topologicalSort(g);
  EXPECT_EQ(sorted.order, (Strings{"a", "b", "c", "d", "e", "f"}));
  EXPECT_TRUE(sorted.cycle.empty());
  EXPECT_EQ(stronglyConnectedComponents(g),
            (std::vector<Strings>{{"a"}, {"b"}, {"c"}, {"d"}, {"e"}, {"f"}}));
}

TEST(Algorithms, ValuesOutsideTheGraph) {
  const graph<std::string> g = diamond();
  EXPECT_TRUE(successors(g, "zz").empty());
  EXPECT_TRUE(successors(g, "f").empty());  // a node without edges
  EXPECT_EQ(predecessors(g, "zz"), Strings{});
  EXPECT_EQ(breadthFirst(g, "zz"), Strings{"zz"});
  EXPECT_EQ(depthFirst(g, "zz"), Strings{"zz"});
  EXPECT_TRUE(hasPath(g, "zz", "zz"));  // zero edges
  EXPECT_FALSE(hasPath(g, "zz", "a"));
  EXPECT_EQ(shortestPath(g, "zz", "zz"), Strings{"zz"});
  EXPECT_EQ(shortestPath(g, "a", "zz"), Strings{});

  const graph<std::string> empty;
  EXPECT_EQ(vertices(empty), Strings{});
  EXPECT_TRUE(topologicalSort(empty).order.empty());
  EXPECT_TRUE(topologicalSort(empty).cycle.empty());
  EXPECT_TRUE(stronglyConnectedComponents(empty).empty());
}

TEST(Algorithms, Cycles) {
  graph<int> loop;
  loop.addEdge(-1, 0).addEdge(0, 0);
  EXPECT_TRUE(topologicalSort(loop).order.empty());
  EXPECT_EQ(topologicalSort(loop).cycle, std::vector<int>{0});
  EXPECT_EQ(stronglyConnectedComponents(loop), (std::vector<std::vector<int>>{{-1}, {0}}));
  EXPECT_EQ(breadthFirst(loop, 0), std::vector<int>{0});

  graph<int> ring;  // 3 -> -2 -> 7 -> 3, and 7 -> 9
  ring.addEdge(3, -2).addEdge(-2, 7).addEdge(7, 3).addEdge(7, 9);
  const topological_sort_result<int> sorted = topologicalSort(ring);
  EXPECT_TRUE(sorted.order.empty());
  EXPECT_EQ(sorted.cycle.size(), 3u);
  EXPECT_EQ(std::set<int>(sorted.cycle.begin(), sorted.cycle.end()), (std::set<int>{-2, 3, 7}));
  EXPECT_EQ(stronglyConnectedComponents(ring), (std::vector<std::vector<int>>{{-2, 3, 7}, {9}}));
  EXPECT_EQ(shortestPath(ring, 3, 9), (std::vector<int>{3, -2, 7, 9}));
}

// A node type that meets the requirements but has no unary operator&: the
// library takes addresses with std::addressof.
struct NoAddress {
  int v = 0;
  void operator&() const = delete;
  bool operator<(const NoAddress& o) const { return v < o.v; }
  bool operator==(const NoAddress& o) const { return v == o.v; }
};

TEST(Algorithms, NodeTypesWithoutAddressOfWork) {
  graph<NoAddress> g;
  graph<int> ints;
  for (const auto& e : {std::make_pair(1, 2), std::make_pair(2, 3), std::make_pair(1, 3),
                        std::make_pair(3, 4), std::make_pair(5, 5)}) {
    g.addEdge(NoAddress{e.first}, NoAddress{e.second});
    ints.addEdge(e.first, e.second);
  }
  const auto numbers = [](const std::vector<NoAddress>& values) {
    std::vector<int> out;
    for (const NoAddress& x : values) {
      out.push_back(x.v);
    }
    return out;
  };
  const graph_index<NoAddress> ix(g);
  EXPECT_EQ(numbers(breadthFirst(g, NoAddress{1})), breadthFirst(ints, 1));
  EXPECT_EQ(numbers(depthFirst(ix, NoAddress{1})), depthFirst(ints, 1));
  EXPECT_EQ(numbers(shortestPath(g, NoAddress{1}, NoAddress{4})), shortestPath(ints, 1, 4));
  EXPECT_EQ(numbers(topologicalSort(g).cycle), topologicalSort(ints).cycle);
  EXPECT_EQ(numbers(descendants(g, NoAddress{2})), descendants(ints, 2));
  EXPECT_EQ(numbers(ancestors(ix, NoAddress{4})), ancestors(ints, 4));
  EXPECT_EQ(stronglyConnectedComponents(g).size(), stronglyConnectedComponents(ints).size());
  EXPECT_EQ(simpleCycles(g, 5).size(), 1u);
  EXPECT_EQ(removeNode(g, NoAddress{5}), 1u);
  EXPECT_EQ(transitiveReduction(g).reduced.countEdges(), 3u);
  EXPECT_EQ(reversed(g).countEdges(), 4u);
  EXPECT_EQ(inducedSubgraph(g, {NoAddress{1}, NoAddress{3}}).countEdges(), 1u);
  std::size_t seen = 0;
  for (const NoAddress& w : successors(g, NoAddress{1})) {
    seen += static_cast<std::size_t>(w.v);
  }
  EXPECT_EQ(seen, 5u);
}

// A node type that counts its comparisons and copies.
struct Counted {
  static long comparisons;
  static long copies;
  int v = 0;
  Counted() = default;
  explicit Counted(int x) : v(x) {}
  Counted(const Counted& o) : v(o.v) { ++copies; }
  Counted& operator=(const Counted& o) {
    v = o.v;
    ++copies;
    return *this;
  }
  bool operator<(const Counted& o) const {
    ++comparisons;
    return v < o.v;
  }
  bool operator==(const Counted& o) const {
    ++comparisons;
    return v == o.v;
  }
};
long Counted::comparisons = 0;
long Counted::copies = 0;

TEST(Algorithms, SuccessorRangeIsAForwardRangeOverTheGraphsValues) {
  graph<Counted> g;
  for (int w : {5, -3, 9, 2}) {
    g.addEdge(Counted(2), Counted(w));
  }
  g.addEdge(Counted(1), Counted(0)).addEdge(Counted(3), Counted(0));
  const successor_range<Counted> range = successors(g, Counted(2));
  Counted::copies = 0;
  std::vector<int> seen;
  for (const Counted& w : range) {
    seen.push_back(w.v);
  }
  EXPECT_EQ(seen, (std::vector<int>{-3, 2, 5, 9}));
  EXPECT_EQ(Counted::copies, 0) << "iterating copies no value";

  // Multi-pass, post-increment, and references into the graph itself.
  auto it = range.begin();
  const Counted* first = &*it;
  EXPECT_EQ((it++)->v, -3);
  EXPECT_EQ(it->v, 2);
  EXPECT_EQ(&*range.begin(), first);
  EXPECT_EQ(first, &g.edges.find(par<Counted>{Counted(2), Counted(-3)})->first.second);
}

// A search that reaches a handful of vertices compares values a number of
// times that depends on what it reaches, not on the size of the graph.
TEST(Algorithms, LocalSearchesDoNotTouchTheRestOfTheGraph) {
  graph<Counted> g;
  for (int i = 0; i < 100000; ++i) {  // a big part nobody searches
    g.addEdge(Counted(1000 + i % 5000), Counted(1000 + (i * 7919) % 5000));
  }
  for (int i = 0; i < 9; ++i) {  // a small chain 0 -> 1 -> ... -> 9
    g.addEdge(Counted(i), Counted(i + 1));
  }
  const long limit = 10 * 40 * 20;  // ten vertices, a few lookups each, log2 E ~ 17
  for (int what = 0; what < 4; ++what) {
    Counted::comparisons = 0;
    switch (what) {
      case 0:
        EXPECT_EQ(breadthFirst(g, Counted(0)).size(), 10u);
        break;
      case 1:
        EXPECT_EQ(depthFirst(g, Counted(0)).size(), 10u);
        break;
      case 2:
        EXPECT_FALSE(hasPath(g, Counted(0), Counted(1000)));
        break;
      case 3:
        EXPECT_EQ(shortestPath(g, Counted(0), Counted(9)).size(), 10u);
        break;
    }
    EXPECT_LT(Counted::comparisons, limit) << "search " << what;
  }
}

// Long paths and cycles: nothing may recurse.
TEST(Algorithms, MillionEdgePathAndCycle) {
  const int n = 1000000;
  graph<int> path;
  for (int i = 0; i < n; ++i) {
    path.addEdge(i, i + 1);
  }
  EXPECT_EQ(depthFirst(path, 0).size(), static_cast<std::size_t>(n) + 1);
  EXPECT_EQ(breadthFirst(path, 0).back(), n);
  EXPECT_EQ(topologicalSort(path).order.size(), static_cast<std::size_t>(n) + 1);
  EXPECT_EQ(stronglyConnectedComponents(path).size(), static_cast<std::size_t>(n) + 1);

  graph<int> cycle = path;
  cycle.addEdge(n, 0);
  EXPECT_EQ(depthFirst(cycle, n).size(), static_cast<std::size_t>(n) + 1);
  EXPECT_EQ(breadthFirst(cycle, 5).back(), 4);
  EXPECT_EQ(topologicalSort(cycle).cycle.size(), static_cast<std::size_t>(n) + 1);
  const std::vector<std::vector<int>> components = stronglyConnectedComponents(cycle);
  ASSERT_EQ(components.size(), 1u);
  EXPECT_EQ(components[0].size(), static_cast<std::size_t>(n) + 1);
  EXPECT_EQ(shortestPath(cycle, 1, 0).size(), static_cast<std::size_t>(n) + 1);

  const graph_index<int> pathIndex(path), cycleIndex(cycle);
  EXPECT_EQ(depthFirst(pathIndex, 0).size(), static_cast<std::size_t>(n) + 1);
  EXPECT_EQ(topologicalSort(pathIndex).order.size(), static_cast<std::size_t>(n) + 1);
  EXPECT_EQ(stronglyConnectedComponents(pathIndex).size(), static_cast<std::size_t>(n) + 1);
  EXPECT_EQ(topologicalSort(cycleIndex).cycle.size(), static_cast<std::size_t>(n) + 1);
  EXPECT_EQ(shortestPath(cycleIndex, 1, 0).size(), static_cast<std::size_t>(n) + 1);
  EXPECT_EQ(depthFirst(cycleIndex, n).size(), static_cast<std::size_t>(n) + 1);
}

// Random graphs against the model.

template <class T>
T valueFor(int i);
template <>
int valueFor<int>(int i) {
  return i - 4;  // negative values are ordinary
}
template <>
std::string valueFor<std::string>(int i) {
  switch (i % 4) {
    case 0:
      return i == 0 ? std::string() : std::string(1, static_cast<char>('a' + i % 26));
    case 1:
      return "v" + std::to_string(i);
    case 2:
      return std::string(40, 'x') + std::to_string(i);  // not in the small-string buffer
    default:
      return std::to_string(i) + std::string("\0z", 2);
  }
}

struct Shape {
  const char* name;
  int values;    // values drawn from 0 .. values-1
  int nodes;     // addNode calls
  int edges;     // addEdge calls
  bool acyclic;  // edges only from a smaller draw to a larger one
  int graphs;    // how many graphs of this shape
  std::size_t pathBand;
  int firstSeed;  // graph i is drawn from seed firstSeed + i
};

const Shape kShapes[] = {
    {"tiny", 5, 2, 6, false, 400, 8, 0},
    {"small", 12, 4, 30, false, 200, 8, 0},
    // The everyday run checks the first half, the slow preset the rest.
    {"small_dag", 12, 4, 30, true, 100, 8, 0},
    {"small_dag_more", 12, 4, 30, true, 100, 8, 100},
    {"sparse", 60, 20, 70, false, 60, 4, 0},
    {"dense", 20, 5, 300, false, 30, 4, 0},
    // Big enough that searches reaching most of it move to the index.
    {"large", 200, 20, 1500, false, 1, 1, 0},
    {"large_dag", 200, 20, 1500, true, 1, 1, 0},
};

template <class T>
void compareWithModel(const Shape& shape, std::uint32_t seed) {
  std::mt19937 rng(seed);
  std::uniform_int_distribution<int> pick(0, shape.values - 1);
  graph<T> g;
  std::set<T> nodes;
  std::set<std::pair<T, T>> edges;
  for (int i = 0; i < shape.nodes; ++i) {
    const T v = valueFor<T>(pick(rng));
    g.addNode(v);
    nodes.insert(v);
  }
  for (int i = 0; i < shape.edges; ++i) {
    int a = pick(rng), b = pick(rng);
    if (shape.acyclic) {
      if (a == b) {
        continue;
      }
      if (valueFor<T>(b) < valueFor<T>(a)) {
        std::swap(a, b);
      }
    }
    g.addEdge(valueFor<T>(a), valueFor<T>(b));
    edges.insert(std::make_pair(valueFor<T>(a), valueFor<T>(b)));
  }
  const std::vector<T> outside = {valueFor<T>(shape.values), valueFor<T>(shape.values + 1)};
  const std::string why = dependencies_model::checkAll(g, nodes, edges, outside, shape.pathBand);
  ASSERT_EQ(why, "") << shape.name << " graph, seed " << seed << ", " << edges.size() << " edges";
}

// Names a shape in test output; without it GoogleTest would print the
// struct's bytes, padding included.
void PrintTo(const Shape& shape, std::ostream* out) {
  *out << shape.name;
}

class RandomGraphs : public ::testing::TestWithParam<Shape> {};

TEST_P(RandomGraphs, IntMatchesModel) {
  for (int i = 0; i < GetParam().graphs; ++i) {
    compareWithModel<int>(GetParam(), static_cast<std::uint32_t>(GetParam().firstSeed + i));
  }
}

TEST_P(RandomGraphs, StringMatchesModel) {
  for (int i = 0; i < GetParam().graphs; ++i) {
    compareWithModel<std::string>(GetParam(),
                                  static_cast<std::uint32_t>(GetParam().firstSeed + i + 1000));
  }
}

INSTANTIATE_TEST_SUITE_P(Shapes, RandomGraphs, ::testing::ValuesIn(kShapes),
                         [](const ::testing::TestParamInfo<Shape>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
