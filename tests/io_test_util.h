// Helpers shared by the <graph_container/io.h> tests: the text writeEdges writes, the
// graph readEdges reads, and graph equality with every mark 1.

#ifndef IO_TEST_UTIL_H_
#define IO_TEST_UTIL_H_

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include <graph_container/io.h>
#include "graph_model.h"

using namespace graph_container;

namespace io_test {

using graph_model::edgeList;

template <class T>
void expectSameGraph(const graph<T>& a, const graph<T>& b) {
  EXPECT_EQ(a.nodes, b.nodes);
  EXPECT_EQ(edgeList(a), edgeList(b));
  for (const auto& entry : b.edges) {
    EXPECT_EQ(entry.second, 1);
  }
}

template <class T>
std::string written(const graph<T>& g) {
  std::ostringstream out;
  writeEdges(out, g);
  return out.str();
}

template <class T>
graph<T> readBack(const std::string& text) {
  graph<T> g;
  std::istringstream in(text);
  readEdges(in, g);
  return g;
}

}  // namespace io_test

#endif  // IO_TEST_UTIL_H_
