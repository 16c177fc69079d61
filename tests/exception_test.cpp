// Exception safety of graph<T>: every modifier gives the strong guarantee, and
// nothing leaks, when the node type's construction or assignment throws or when
// allocation fails.
//
// Each fallible event (a node default construction, copy construction, copy
// assignment, or any allocation) counts down one shared budget; the event that
// finds it at zero throws. Each operation is run with budgets 0, 1, 2, ... until
// it completes, so that it is made to fail at every point where it can.

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdlib>
#include <functional>
#include <new>
#include <string>
#include <tuple>
#include <vector>

#include <graph_container.h>
#include "test_support.h"

namespace {

// The node type: default construction, copies and moves are its events; its
// comparisons never fail.
using Node = test_support::faulty_node;
constexpr unsigned kNodeEvents = Node::kDefault | Node::kCopy | Node::kMove;

}  // namespace

// Allocation failure: the replaceable global allocation functions take part in
// the same budget.
void* operator new(std::size_t size) {
  if (Node::countDown()) {
    throw std::bad_alloc();
  }
  if (void* p = std::malloc(size == 0 ? 1 : size)) {
    return p;
  }
  throw std::bad_alloc();
}
#include "malloc_delete.h"

namespace {

using G = graph<Node>;

// Everything observable about a graph, read without copying a Node.
struct Snapshot {
  std::vector<int> nodes;
  std::vector<std::tuple<int, int, int>> edges;
  bool operator==(const Snapshot& o) const { return nodes == o.nodes && edges == o.edges; }
};

Snapshot snapshot(const G& g) {
  Snapshot s;
  for (const Node& n : g.nodes) {
    s.nodes.push_back(n.get());
  }
  for (const auto& e : g.edges) {
    s.edges.emplace_back(e.first.first.get(), e.first.second.get(), e.second);
  }
  return s;
}

void PrintTo(const Snapshot& s, std::ostream* os) {
  *os << s.nodes.size() << " nodes, " << s.edges.size() << " edges";
}

// Nodes {1, 2, 3}; edges 1->2, 2->1, 2->3, 3->3.
G fixture() {
  G g;
  g.addNode(Node(1)).addNode(Node(2)).addNode(Node(3));
  g.addEdge(Node(1), Node(2)).addEdge(Node(2), Node(1)).addEdge(Node(2), Node(3));
  g.addEdge(Node(3), Node(3));
  return g;
}

struct OperationCase {
  const char* name;
  std::function<void(G&)> run;
  bool fallible;  // whether it copies, assigns or allocates at all
};

void PrintTo(const OperationCase& c, std::ostream* os) {
  *os << c.name;
}

class StrongGuarantee : public ::testing::TestWithParam<OperationCase> {};

TEST_P(StrongGuarantee, FailureAtAnyPointLeavesTheGraphAsItWas) {
  const OperationCase& op = GetParam();
  Node::failing = kNodeEvents;

  Snapshot expected;
  {
    G g = fixture();
    op.run(g);
    expected = snapshot(g);
  }
  const long liveAtStart = Node::live;  // other() may hold some from now on

  int failures = 0;
  bool completed = false;
  for (long n = 0; n < 1000 && !completed; ++n) {
    {
      G g = fixture();
      const Snapshot before = snapshot(g);
      const long nodesBefore = Node::live;
      Node::budget = n;
      try {
        op.run(g);
        Node::budget = -1;
        completed = true;
        EXPECT_EQ(snapshot(g), expected) << "completed with budget " << n;
      } catch (const Node::fault&) {
        Node::budget = -1;
        ++failures;
      } catch (const std::bad_alloc&) {
        Node::budget = -1;
        ++failures;
      }
      if (!completed) {
        EXPECT_EQ(snapshot(g), before) << "after a failure at event " << n;
        EXPECT_EQ(Node::live, nodesBefore) << "node values leaked at event " << n;
      }
    }
    ASSERT_EQ(Node::live, liveAtStart) << "node values leaked at event " << n;
  }
  EXPECT_TRUE(completed);
  EXPECT_EQ(failures > 0, op.fallible) << failures << " failures injected";
}

const G& other() {
  static const G g = [] {
    G o;
    o.addNode(Node(7)).addEdge(Node(7), Node(8));
    return o;
  }();
  return g;
}

INSTANTIATE_TEST_SUITE_P(
    Operations, StrongGuarantee,
    ::testing::Values(
        OperationCase{"addNode_new", [](G& g) { g.addNode(Node(4)); }, true},
        OperationCase{"addNode_present", [](G& g) { g.addNode(Node(2)); }, false},
        OperationCase{"addEdge_new", [](G& g) { g.addEdge(Node(3), Node(1)); }, true},
        OperationCase{"addEdge_present", [](G& g) { g.addEdge(Node(2), Node(3)); }, true},
        OperationCase{"hasEdge_present", [](G& g) { (void)g.hasEdge(Node(1), Node(2)); }, true},
        OperationCase{"hasEdge_absent", [](G& g) { (void)g.hasEdge(Node(1), Node(3)); }, true},
        OperationCase{"removeEdge_present", [](G& g) { g.removeEdge(Node(2), Node(1)); }, true},
        OperationCase{"removeEdge_absent", [](G& g) { g.removeEdge(Node(1), Node(3)); }, true},
        OperationCase{"assign_from_fresh_copy", [](G& g) { g = G(other()); }, true}),
    [](const ::testing::TestParamInfo<OperationCase>& info) {
      return std::string(info.param.name);
    });

// A copy constructor that fails part-way leaves its source whole and releases
// whatever it had built.
TEST(CopyConstruction, FailureAtAnyPointLeavesTheSourceWhole) {
  Node::failing = kNodeEvents;
  const G source = fixture();
  const Snapshot before = snapshot(source);
  const long liveBefore = Node::live;

  int failures = 0;
  bool completed = false;
  for (long n = 0; n < 1000 && !completed; ++n) {
    Node::budget = n;
    try {
      const G copy(source);
      Node::budget = -1;
      completed = true;
      EXPECT_EQ(snapshot(copy), before);
    } catch (const Node::fault&) {
      ++failures;
    } catch (const std::bad_alloc&) {
      ++failures;
    }
    Node::budget = -1;
    EXPECT_EQ(snapshot(source), before) << "source changed by a failure at event " << n;
    EXPECT_EQ(Node::live, liveBefore) << "node values leaked at event " << n;
  }
  EXPECT_TRUE(completed);
  EXPECT_GT(failures, 0);
}

// Plain copy assignment promises only the basic guarantee: after a failure the
// target is some valid graph and the source is untouched.
TEST(CopyAssignment, FailureLeavesBothGraphsValid) {
  Node::failing = kNodeEvents;
  const G source = fixture();
  const Snapshot sourceBefore = snapshot(source);
  bool completed = false;
  for (long n = 0; n < 1000 && !completed; ++n) {
    {
      G target;
      target.addNode(Node(9)).addEdge(Node(9), Node(9));
      Node::budget = n;
      try {
        target = source;
        completed = true;
      } catch (const Node::fault&) {
      } catch (const std::bad_alloc&) {
      }
      Node::budget = -1;
      EXPECT_EQ(snapshot(source), sourceBefore);
      for (const auto& e : target.edges) {
        EXPECT_EQ(e.second, 1);
      }
      EXPECT_EQ(target.countEdges(), target.edges.size());
      if (completed) {
        EXPECT_EQ(snapshot(target), sourceBefore);
      }
    }
  }
  EXPECT_TRUE(completed);
}

}  // namespace
