// A program of someone else's that uses graph: prints "2 1 0".
#include <iostream>
#include <string>

#include "graph_container.h"

int main() {
  graph<std::string> g;
  g.addNode("x").addEdge("x", "y").addEdge("y", "x");
  graph<std::string> copy(g);
  g.removeEdge("y", "x");
  std::cout << copy.countEdges() << ' ' << g.hasEdge("x", "y") << ' ' << g.hasEdge("y", "x")
            << '\n';
}
