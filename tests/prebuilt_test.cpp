// Separate compilation (detail/prebuilt.h): this program is built with
// GRAPH_CONTAINER_SEPARATE_COMPILATION and links graph_container::compiled.
// It calls every public template over std::string once, on the graph and on
// the index, so that it links only if the library holds each instance; the
// ctest case prebuilt_symbols then checks that its object holds none of them
// (an instance missing from a header's list would be compiled here instead).

#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <graph_container/acyclic.h>
#include <graph_container/algorithms.h>
#include <graph_container/dependencies.h>
#include <graph_container/edit.h>
#include <graph_container/explain.h>
#include <graph_container/feedback.h>
#include <graph_container/index.h>
#include <graph_container/io.h>
#include <graph_container/snapshot.h>

#ifndef GRAPH_CONTAINER_SEPARATE_COMPILATION
#error "prebuilt_test is built against graph_container::compiled"
#endif

using namespace graph_container;

namespace {

using strings = std::vector<std::string>;

// a -> b -> c -> a, c -> d -> e, and x alone.
graph<std::string> sample() {
  graph<std::string> g;
  std::istringstream in("a b\nb c\nc a\nc d\nd e\nx\n");
  // A line with one word adds a node without edges, so x is the sixth vertex beside a to e. The
  // text has five edges, and c -> a closes the only cycle.
  readEdges(in, g);
  return g;
}

// The graph and its index give the same answers through the prebuilt
// instances of each template over G.
TEST(Prebuilt, EveryFunctionOnGraphAndIndex) {
  const graph<std::string> g = sample();
  const graph_index<std::string> ix(g);
  // Fatal on a mismatch, since the later comparisons mean little if the index lacks a vertex.
  ASSERT_EQ(ix.size(), 6u);
  EXPECT_TRUE(toGraph(ix) == g);

  EXPECT_EQ(vertices(g), (strings{"a", "b", "c", "d", "e", "x"}));
  EXPECT_EQ(vertices(ix), vertices(g));
  // On the graph the result is a range, copied into a vector to be compared; the index's result
  // compares with a vector directly.
  const successor_range<std::string> next = successors(g, "c");
  EXPECT_EQ(strings(next.begin(), next.end()), (strings{"a", "d"}));
  EXPECT_EQ(successors(ix, "c"), (strings{"a", "d"}));
  EXPECT_EQ(predecessors(g, "a"), strings{"c"});
  EXPECT_EQ(predecessors(ix, "a"), strings{"c"});
  EXPECT_EQ(breadthFirst(g, "d"), (strings{"d", "e"}));
  EXPECT_EQ(breadthFirst(ix, "d"), (strings{"d", "e"}));
  EXPECT_EQ(depthFirst(g, "a"), depthFirst(ix, "a"));
  EXPECT_TRUE(hasPath(g, "a", "e"));
  EXPECT_FALSE(hasPath(ix, "e", "a"));
  EXPECT_EQ(shortestPath(g, "b", "e"), (strings{"b", "c", "d", "e"}));
  EXPECT_EQ(shortestPath(ix, "b", "e"), (strings{"b", "c", "d", "e"}));
  // The cycle lists a, b and c once each: its first vertex is not repeated at the end, or the size
  // would be 4.
  EXPECT_EQ(topologicalSort(g).cycle.size(), 3u);
  EXPECT_EQ(topologicalSort(ix).cycle, topologicalSort(g).cycle);
  EXPECT_EQ(stronglyConnectedComponents(g), stronglyConnectedComponents(ix));

  EXPECT_EQ(outDegree(g, "c"), 2u);
  EXPECT_EQ(outDegree(ix, "c"), 2u);
  EXPECT_EQ(inDegree(g, "a"), 1u);
  EXPECT_EQ(inDegree(ix, "a"), 1u);
  // The start is left out here, whereas breadthFirst from d lists d first.
  EXPECT_EQ(descendants(g, "d"), strings{"e"});
  EXPECT_EQ(descendants(ix, "d"), strings{"e"});
  // a and b reach d only through c, so this needs more than the direct predecessors.
  EXPECT_EQ(ancestors(g, "d"), (strings{"a", "b", "c"}));
  EXPECT_EQ(ancestors(ix, "d"), (strings{"a", "b", "c"}));
  EXPECT_FALSE(isAcyclic(g));
  EXPECT_FALSE(isAcyclic(ix));
  // The sample has a cycle, so these four calls are compared by the cycle they report, not by
  // generations, edges or path.
  EXPECT_EQ(topologicalGenerations(g).cycle, topologicalGenerations(ix).cycle);
  EXPECT_EQ(transitiveReduction(g).cycle, transitiveReduction(ix).cycle);
  EXPECT_EQ(transitiveReductionIndex(g).cycle, transitiveReductionIndex(ix).cycle);
  EXPECT_EQ(longestPath(g).cycle, longestPath(ix).cycle);
  EXPECT_EQ(condensation(g).components, condensation(ix).components);
  // {a, b, c} folds into one component; d, e and x are each their own, which makes 4.
  EXPECT_EQ(condensation(g).components.size(), 4u);
  EXPECT_EQ(weaklyConnectedComponents(g), weaklyConnectedComponents(ix));
  // Single vertices count only with a self-loop, and d, e and x have none.
  EXPECT_EQ(cyclicComponents(g), (std::vector<strings>{{"a", "b", "c"}}));
  EXPECT_EQ(cyclicComponents(ix), cyclicComponents(g));
  EXPECT_EQ(simpleCycles(g, 10), simpleCycles(ix, 10));

  // The four are a -> b, b -> c, c -> a and c -> d; d -> e is left out because e cannot get back
  // to d.
  EXPECT_EQ(pathsSubgraph(g, "b", "d").edges.size(), 4u);  // the cycle lies on a walk
  EXPECT_TRUE(pathsSubgraph(ix, "b", "d") == pathsSubgraph(g, "b", "d"));
  EXPECT_EQ(immediateDominators(g, "a"), immediateDominators(ix, "a"));
  // Each path from a to d or e passes through c. The result leaves out c itself.
  EXPECT_EQ(dominatedBy(g, "a", "c"), (strings{"d", "e"}));
  EXPECT_EQ(dominatedBy(ix, "a", "c"), (strings{"d", "e"}));
  const reach_index<std::string> fromGraph(g), fromIndex(ix);
  EXPECT_TRUE(fromGraph.reaches("b", "e"));
  EXPECT_FALSE(fromIndex.reaches("e", "b"));
  // Taking out one edge of a -> b -> c -> a is enough to leave no cycle.
  EXPECT_EQ(feedbackEdges(g).edges.size(), 1u);
  EXPECT_EQ(feedbackEdges(ix).edges, feedbackEdges(g).edges);
}

TEST(Prebuilt, EditingInputAndOutput) {
  graph<std::string> g = sample();
  EXPECT_TRUE(reversed(g).hasEdge("e", "d"));
  EXPECT_EQ(reversed(graph_index<std::string>(g)).size(), 6u);
  // Only d -> e has both ends in the chosen set; c -> d is dropped.
  EXPECT_EQ(inducedSubgraph(g, strings{"d", "e"}).edges.size(), 1u);
  // Edits g in place, so from here on it has five vertices: a, b, c, d and x. The sizes of 5 below
  // rest on this.
  EXPECT_EQ(removeNode(g, "e"), 1u);

  std::ostringstream edges, fromIndex, dot;
  writeEdges(edges, g);
  writeEdges(fromIndex, graph_index<std::string>(g));
  EXPECT_EQ(edges.str(), fromIndex.str());
  writeDot(dot, g);
  EXPECT_NE(dot.str().find("\"c\" -> \"d\""), std::string::npos);
  // The space would split the value into two words when read back, hence the quotes.
  EXPECT_EQ(edgeListText(std::string("two words")), "\"two words\"");
  std::istringstream in(edges.str());
  // Reading back gives 5 only if the writer also put out x, which no edge names.
  EXPECT_EQ(readIndex<std::string>(in).size(), 5u);

  std::stringstream snapshot;
  saveIndex(snapshot, graph_index<std::string>(g));
  EXPECT_EQ(loadIndex<std::string>(snapshot).size(), 5u);
  const std::string path = ::testing::TempDir() + "prebuilt_test.gix";
  saveIndex(path, graph_index<std::string>(g));
  EXPECT_EQ(loadIndex<std::string>(path).size(), 5u);
  // str() gives the whole buffer even though loadIndex has already read through it. The shared
  // pointer is passed on as the owner of the bytes, because the index reads them in place.
  const std::shared_ptr<const std::string> bytes = std::make_shared<std::string>(snapshot.str());
  EXPECT_EQ(openIndex<std::string>(bytes->data(), bytes->size(), bytes).size(), 5u);
}

TEST(Prebuilt, AcyclicGraph) {
  acyclic_graph<std::string> dag;
  EXPECT_TRUE(dag.addEdge("a", "b"));
  EXPECT_TRUE(dag.addEdge("b", "c"));
  // Refused because a -> b -> c is already there and this edge would close a cycle; the order
  // checked next still holds a, b and c.
  EXPECT_FALSE(dag.addEdge("c", "a"));
  EXPECT_EQ(dag.addNode("d").order(), (strings{"a", "b", "c", "d"}));
  dag.removeEdge("a", "b");
  EXPECT_EQ(dag.removeNode("c"), 1u);
  graph<std::string> g = sample();
  // Without this edge the sample has no cycle, so an acyclic_graph can be built from it and has an
  // order to give.
  g.removeEdge("c", "a");
  EXPECT_EQ(acyclic_graph<std::string>(g).order(), (strings{"a", "b", "c", "d", "e", "x"}));
}

}  // namespace
