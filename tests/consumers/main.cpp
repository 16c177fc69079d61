// A program of someone else's that uses every public header. Prints
// "2 1 0 | x y | x->y | 4" on one line.
#include <iostream>
#include <memory>
#include <sstream>
#include <string>

#include <graph_container.h>
#include <graph_container/acyclic.h>
#include <graph_container/algorithms.h>
#include <graph_container/dependencies.h>
#include <graph_container/edit.h>
#include <graph_container/explain.h>
#include <graph_container/feedback.h>
#include <graph_container/formats.h>
#include <graph_container/index.h>
#include <graph_container/io.h>
#include <graph_container/io_error.h>
#include <graph_container/schedule.h>
#include <graph_container/snapshot.h>

using namespace graph_container;

// The printed line covers the container, the index and text I/O; the remaining headers report only
// through the exit status.
int main() {
  graph<std::string> g;
  g.addNode("x").addEdge("x", "y").addEdge("y", "x");
  // Taken while g still has both edges, so the copy counts 2 after the removal below leaves g with
  // x -> y alone.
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
  // Called in its own statement because the sum below also reads loaded, and the operands of +
  // have no fixed order.
  const std::size_t lines = readEdges(in, loaded);
  // Dereferencing begin() needs the edge to have survived the round trip. Removing the absent "zz"
  // adds 0 and changes nothing.
  std::cout << " | " << loaded.edges.begin()->first.first << "->"
            << loaded.edges.begin()->first.second << " | "
            << lines + loaded.nodes.size() + removeNode(loaded, "zz") +
                   descendants(loaded, "x").size()
            << '\n';
  // Each further header, with an answer of 0 on g (x -> y): nothing printed.
  const std::size_t zeros =
      dominatedBy(g, "x", "y").size() + (reach_index<std::string>(g).reaches("x", "y") ? 0 : 1) +
      feedbackEdges(g).edges.size() + acyclic_graph<std::string>(g).cycle().size() +
      static_cast<std::size_t>(criticalPath(g, [](const std::string&) { return 0; }).length);
  std::stringstream snapshot;
  saveIndex(snapshot, ix);
  // A named owner keeps the characters behind data() alive; str() returns a temporary.
  const std::shared_ptr<const std::string> bytes = std::make_shared<std::string>(snapshot.str());
  // Each index should hold one edge, so each term is 1 - 1 = 0.
  const std::size_t snapshotZero =
      loadIndex<std::string>(snapshot).countEdges() - 1 +
      (openIndex<std::string>(bytes->data(), bytes->size(), bytes).countEdges() - 1);
  // Declares x but names y only as an edge end, matching how g was built.
  std::istringstream dot("digraph { x; x -> y }");
  graph<std::string> drawn;
  readDot(dot, drawn);
  return zeros + snapshotZero == 0 && drawn == g ? 0 : 1;
}
