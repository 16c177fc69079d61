// A program of someone else's that uses every public header. Prints
// "2 1 0 | x y | x->y | 4" on one line.
#include <iostream>
#include <sstream>
#include <string>

#include <graph_container.h>
#include <graph_container/algorithms.h>
#include <graph_container/dependencies.h>
#include <graph_container/edit.h>
#include <graph_container/index.h>
#include <graph_container/io.h>

using namespace graph_container;

int main() {
  graph<std::string> g;
  g.addNode("x").addEdge("x", "y").addEdge("y", "x");
  graph<std::string> copy(g);
  g.removeEdge("y", "x");
  std::cout << copy.countEdges() << ' ' << g.hasEdge("x", "y") << ' ' << g.hasEdge("y", "x");

  std::cout << " |";
  const graph_index<std::string> ix(g);
  for (const std::string& v : breadthFirst(ix, "x")) {
    std::cout << ' ' << v;
  }

  std::ostringstream text;
  writeEdges(text, g);
  graph<std::string> loaded;
  std::istringstream in(text.str());
  const std::size_t lines = readEdges(in, loaded);
  std::cout << " | " << loaded.edges.begin()->first.first << "->"
            << loaded.edges.begin()->first.second << " | "
            << lines + loaded.nodes.size() + removeNode(loaded, "zz") +
                   descendants(loaded, "x").size()
            << '\n';
}
