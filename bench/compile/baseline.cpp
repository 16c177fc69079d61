// The baseline of bench/compile_run.py: the standard headers the library
// builds on, used the way a small program uses them.
#include <iostream>
#include <map>
#include <set>
#include <string>
#include <vector>

int main() {
  std::map<std::pair<std::string, std::string>, int> edges;
  std::set<std::string> nodes;
  edges[std::make_pair(std::string("a"), std::string("b"))] = 1;
  nodes.insert("a");
  std::vector<std::string> order(nodes.begin(), nodes.end());
  std::cout << edges.size() + order.size() << '\n';
}
