// What a program pays to compile the library: one that reads a graph, builds
// an index, and calls eight functions of it. bench/compile_run.py times its
// compilation beside baseline.cpp and each header alone.
#include <iostream>
#include <sstream>
#include <string>

#include <graph_container/algorithms.h>
#include <graph_container/dependencies.h>
#include <graph_container/edit.h>
#include <graph_container/index.h>
#include <graph_container/io.h>

using namespace graph_container;

int main() {
  std::istringstream in("a b\nb c\nc a\nc d\n");
  graph<std::string> g;
  readEdges(in, g);
  const graph_index<std::string> ix(g);
  std::size_t n = ix.size() + topologicalSort(ix).cycle.size() + descendants(ix, "a").size();
  n += transitiveReduction(g).cycle.size() + condensation(ix).components.size();
  n += simpleCycles(ix, 3).size() + reversed(g).countEdges();
  writeEdges(std::cout, g);
  writeDot(std::cout, g);
  std::cout << n << '\n';
}
