// Answers questions of the library for the scripts that ask a peer library
// the same (explain_networkx.py, schedule_networkx.py, feedback_igraph.py).
// Reads lines from standard input:
//   graph        starts a new graph (of int values)
//   n V          the node V
//   e A B        the edge A -> B
//   w V D        the duration D of V (0 for a value without one)
//   q A B        prints "reach A B 0|1", "why A B" with the values and the
//                edges of pathsSubgraph, and "impact A B" with dominatedBy
//   d R          prints "idom R" and the pairs of immediateDominators
//   c            prints "critical L" (L with 17 significant digits)
//   f            prints "cut K exact|heuristic": the size of feedbackEdges
// The whole-graph answers come from the graph itself, the rest from an index
// and a reach_index, so that both forms are checked.

#include <cstdio>
#include <iostream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <graph_container/explain.h>
#include <graph_container/feedback.h>
#include <graph_container/schedule.h>

using namespace graph_container;

int main() {
  graph<int> g;
  std::unique_ptr<graph_index<int>> ix;
  std::unique_ptr<reach_index<int>> reach;
  std::map<int, double> durations;
  std::string line, op;
  while (std::getline(std::cin, line)) {
    std::istringstream in(line);
    int a = 0, b = 0;
    double d = 0;
    in >> op >> a;
    (op == "w" ? in >> d : in >> b);
    if (op == "graph") {
      g = graph<int>();
      durations.clear();
      ix.reset();
      reach.reset();
    } else if (op == "n") {
      g.addNode(a);
    } else if (op == "e") {
      g.addEdge(a, b);
    } else if (op == "w") {
      durations[a] = d;
    } else if (op == "c") {
      const auto length = criticalPath(g, [&durations](int v) {
                            const auto it = durations.find(v);
                            return it == durations.end() ? 0.0 : it->second;
                          }).length;
      char text[64];
      std::snprintf(text, sizeof text, "%.17g", length);
      std::cout << "critical " << text << '\n';
    } else if (op == "f") {
      const feedback_edges_result<int> cut = feedbackEdges(g);
      std::cout << "cut " << cut.edges.size() << (cut.smallest ? " exact\n" : " heuristic\n");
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
