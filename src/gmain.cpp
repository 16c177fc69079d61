// gmain: a self-check of graph<T>.
//
// Builds a graph over integers and one over strings, checks that the container
// tells the two directions of an edge apart and that a copy is independent of
// its source, and prints the score: 3 when the container behaves, less when it
// does not. Then waits for one character on standard input and exits with 0.

#include <cstdint>
#include <iostream>
#include <string>

#include <graph_container.h>

namespace {

// Asks hasEdge(a, b) and then hasEdge(b, a), in that order, and returns
// whether the two answers agree.
bool sameBothWays(graph<std::string>& g, const std::string& a, const std::string& b) {
  const bool forward = g.hasEdge(a, b);
  const bool backward = g.hasEdge(b, a);
  return forward == backward;
}

}  // namespace

int main() {
  std::int32_t score = 1;

  graph<std::int32_t> integers;
  graph<std::string> letters;

  integers.addNode(1);
  integers.addNode(2);
  integers.addEdge(1, 2);

  letters.addNode("A").addNode("B").addNode("C").addNode("D");
  letters.addNode("E").addNode("F").addNode("G").addNode("H");

  letters.addEdge("A", "B").addEdge("A", "G").addEdge("B", "C");
  letters.addEdge("D", "B").addEdge("D", "E").addEdge("D", "F");
  letters.addEdge("B", "D").addEdge("G", "E").addEdge("E", "C");
  letters.addEdge("D", "G").addEdge("B", "E").addEdge("C", "E");
  letters.addEdge("E", "G").addEdge("E", "H").addEdge("E", "F");
  letters.addEdge("G", "H");

  // Both directions stored, neither stored, one direction only.
  std::int32_t directed = 0;
  if (sameBothWays(letters, "B", "D") && sameBothWays(letters, "A", "C") &&
      !sameBothWays(letters, "A", "B")) {
    directed = 1;
  }
  score += directed;

  graph<std::string> copy(letters);
  letters.removeEdge("C", "E");
  const auto copyCount = static_cast<std::int64_t>(copy.countEdges());
  const auto sourceCount = static_cast<std::int64_t>(letters.countEdges());
  score += static_cast<std::int32_t>(copyCount - sourceCount);

  std::cout << score << std::endl;

  char answer = '\0';
  std::cin >> answer;
  return 0;
}
