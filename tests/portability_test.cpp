// Built once per language mode from C++11 on: the headers must compile
// cleanly and behave the same in each.

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include <graph_container.h>
#include <graph_container/algorithms.h>
#include <graph_container/dependencies.h>
#include <graph_container/edit.h>
#include <graph_container/index.h>
#include <graph_container/io.h>
#include <graph_container/snapshot.h>

using namespace graph_container;

#if __cplusplus >= 202002L
struct Unordered {
  bool operator==(const Unordered&) const { return true; }
};
static_assert(graph_node<int> && graph_node<std::string>, "node types the container accepts");
static_assert(!graph_node<Unordered>, "a type without operator< is not a node type");
#endif

static int failures = 0;

// Reports a failed condition and carries on, so one run shows each failing check; main turns the
// count in failures into the exit status.
static void check(bool ok, const char* what) {
  if (!ok) {
    std::printf("FAIL %s\n", what);
    ++failures;
  }
}

int main() {
  graph<std::string> g;
  g.addNode("A").addNode("B").addNode("A");
  g.addEdge("A", "B").addEdge("B", "A").addEdge("A", "B").addEdge("C", "C");
  // C occurs only as an end of an edge, and addEdge does not put its ends into nodes, so the set
  // holds A and B alone.
  check(g.nodes.size() == 2, "duplicate node kept once");
  check(g.countEdges() == 3, "three distinct edges");
  check(g.hasEdge("A", "B") && g.hasEdge("B", "A") && g.hasEdge("C", "C"), "stored edges found");
  // && runs the lookup before the count: a lookup that inserted the missing key, as operator[] on
  // a map does, would make the count 4.
  check(!g.hasEdge("A", "C") && g.countEdges() == 3, "absent edge not found, not inserted");

  graph<std::string> copy(g);
  g.removeEdge("A", "B");
  check(!g.hasEdge("A", "B") && g.hasEdge("B", "A"), "removal is directed");
  check(copy.countEdges() == 3 && g.countEdges() == 2, "copy is independent");

  graph<int> ints;
  ints.addEdge(2, 1).addEdge(1, 2).addEdge(1, 1);
  const graph<int>& view = ints;
  check(view.countEdges() == 3, "countEdges on a const graph");
  check(ints.edges.begin()->first.first == 1 && ints.edges.begin()->first.second == 1,
        "edges ordered by (first, second)");

  graph<std::string> deps;
  deps.addEdge("b", "c").addEdge("a", "b").addEdge("a", "c").addNode("d");
  // a and d both have no incoming edge, so d could stand anywhere; the expected order fixes one of
  // the four valid ones.
  const std::vector<std::string> order = topologicalSort(deps).order;
  check(order == std::vector<std::string>({"a", "b", "c", "d"}), "topological order");
  check(breadthFirst(deps, "a").size() == 3 && depthFirst(deps, "b").size() == 2, "searches");
  check(shortestPath(deps, "a", "c").size() == 2 && hasPath(deps, "a", "c"), "paths");
  check(stronglyConnectedComponents(deps).size() == 4, "components");
  const graph_index<std::string> ix(deps);
  check(ix.size() == 4 && ix.inDegree(ix.find("c")) == 2 && breadthFirst(ix, "a").size() == 3,
        "graph_index");
  // a to c is implied by a to b to c, so the reduction keeps two edges. The generations are {a,
  // d}, {b} and {c}. g lost A to B above, which leaves the loop at C as its one cycle.
  check(transitiveReduction(deps).reduced.countEdges() == 2 && descendants(deps, "a").size() == 2 &&
            topologicalGenerations(ix).generations.size() == 3 &&
            simpleCycles(g, 5) == std::vector<std::vector<std::string>>({{"C"}}),
        "dependency analysis");
  graph<std::string> edited = reversed(deps);
  // Reversed, b has the edges c to b and b to a, and removeNode returns the number it took away,
  // 2.
  check(removeNode(edited, "b") == 2 && inducedSubgraph(deps, {"a", "c"}).countEdges() == 1,
        "editing");

  std::ostringstream text;
  writeEdges(text, ints);
  graph<int> loaded;
  std::istringstream in(text.str());
  readEdges(in, loaded);
  check(loaded.countEdges() == 3 && text.str() == "1 1\n1 2\n2 1\n", "edge list round trip");
  std::stringstream snapshot;
  saveIndex(snapshot, ix);
  const graph_index<std::string> back = loadIndex<std::string>(snapshot);
  // The vertex number of c is looked up again in back rather than reused from ix.
  check(back.values() == ix.values() && back.inDegree(back.find("c")) == 2, "snapshot round trip");
  std::ostringstream dot;
  writeDot(dot, deps);
  check(dot.str().find("\"a\" -> \"b\";") != std::string::npos, "DOT output");

  std::printf("C++%ld: %s\n", static_cast<long>(__cplusplus), failures == 0 ? "ok" : "FAILED");
  return failures == 0 ? 0 : 1;
}
