// Answers the questions of <graph_container/explain.h> for explain_networkx.py,
// which asks NetworkX the same. Reads lines from standard input:
//   graph        starts a new graph (of int values)
//   n V          the node V
//   e A B        the edge A -> B
//   q A B        prints "reach A B 0|1", "why A B" with the values and the
//                edges of pathsSubgraph, and "impact A B" with dominatedBy
//   d R          prints "idom R" and the pairs of immediateDominators
// The whole-graph answers come from the graph itself, the rest from an index
// and a reach_index, so that both forms are checked.

#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <graph_container/explain.h>

using namespace graph_container;

int main() {
  graph<int> g;
  std::unique_ptr<graph_index<int>> ix;
  std::unique_ptr<reach_index<int>> reach;
  std::string line, op;
  while (std::getline(std::cin, line)) {
    std::istringstream in(line);
    int a = 0, b = 0;
    in >> op >> a >> b;
    if (op == "graph") {
      g = graph<int>();
      ix.reset();
      reach.reset();
    } else if (op == "n") {
      g.addNode(a);
    } else if (op == "e") {
      g.addEdge(a, b);
    } else {
      if (!ix) {
        ix.reset(new graph_index<int>(g));
        reach.reset(new reach_index<int>(*ix));
      }
      if (op == "q") {
        std::cout << "reach " << a << ' ' << b << ' ' << reach->reaches(a, b) << '\n';
        const graph<int> why = pathsSubgraph(*ix, a, b);
        std::cout << "why " << a << ' ' << b << " :";
        for (const int v : why.nodes) {
          std::cout << ' ' << v;
        }
        std::cout << " :";
        for (const auto& e : why.edges) {
          std::cout << ' ' << e.first.first << '>' << e.first.second;
        }
        std::cout << "\nimpact " << a << ' ' << b << " :";
        for (const int v : dominatedBy(*ix, a, b)) {
          std::cout << ' ' << v;
        }
        std::cout << '\n';
      } else if (op == "d") {
        std::cout << "idom " << a << " :";
        for (const std::pair<int, int>& p : immediateDominators(g, a)) {
          std::cout << ' ' << p.first << '>' << p.second;
        }
        std::cout << '\n';
      }
    }
  }
  return std::cout.good() ? 0 : 1;
}
