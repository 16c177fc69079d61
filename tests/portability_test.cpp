// Built once per language mode from C++11 on: the header must compile cleanly
// and behave the same in each.

#include <cstdio>
#include <string>

#include "graph_container.h"

static int failures = 0;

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
  check(g.nodes.size() == 2, "duplicate node kept once");
  check(g.countEdges() == 3, "three distinct edges");
  check(g.hasEdge("A", "B") && g.hasEdge("B", "A") && g.hasEdge("C", "C"), "stored edges found");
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

  std::printf("C++%ld: %s\n", static_cast<long>(__cplusplus), failures == 0 ? "ok" : "FAILED");
  return failures == 0 ? 0 : 1;
}
