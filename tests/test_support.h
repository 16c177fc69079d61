// What several test files share: a node type that fails on request, a small
// package graph, equality of two indexes, and the check that a call throws
// graph_io_error at a line.

#ifndef GRAPH_CONTAINER_TESTS_TEST_SUPPORT_H_
#define GRAPH_CONTAINER_TESTS_TEST_SUPPORT_H_

#include <algorithm>
#include <cstddef>
#include <functional>
#include <istream>
#include <stdexcept>
#include <string>

#include <graph_container.h>
#include <graph_container/index.h>
#include <graph_container/io.h>

namespace test_support {

// faulty_node
//
// A node type for exception-safety tests. Each operation named in `failing`
// is an event that counts down one shared budget; the event that finds it at
// zero throws faulty_node::fault. A negative budget never runs out. `live`
// counts the instances that exist, to show that nothing leaks. countDown() is
// the budget itself, for other fallible events (an allocator) to share.
class faulty_node {
 public:
  struct fault : std::runtime_error {
    fault() : std::runtime_error("injected fault") {}
  };
  enum : unsigned { kDefault = 1, kCopy = 2, kMove = 4, kCompare = 8, kAll = 15 };

  static long budget;
  static unsigned failing;
  static long live;

  // Whether this event is the one that fails.
  static bool countDown() { return budget >= 0 && budget-- == 0; }
  // Runs `f` with budgets 0, 1, 2, ... (each time after `reset`) until it
  // returns without a fault; check() runs after each fault. Returns the budget
  // that sufficed.
  template <class Reset, class F, class Check>
  static long failEverywhere(const Reset& reset, const F& f, const Check& check) {
    for (long b = 0;; ++b) {
      reset();
      budget = b;
      try {
        f();
        budget = -1;
        return b;
      } catch (const fault&) {
        budget = -1;
        check();
      }
    }
  }

  faulty_node() {
    event(kDefault);
    ++live;
  }
  explicit faulty_node(int v) : v_(v) { ++live; }
  faulty_node(const faulty_node& o) : v_(o.v_) {
    event(kCopy);
    ++live;
  }
  faulty_node(faulty_node&& o) : v_(o.v_) {
    event(kMove);
    ++live;
  }
  faulty_node& operator=(const faulty_node& o) {
    event(kCopy);
    v_ = o.v_;
    return *this;
  }
  faulty_node& operator=(faulty_node&& o) {
    event(kMove);
    v_ = o.v_;
    return *this;
  }
  ~faulty_node() { --live; }

  int get() const { return v_; }
  friend bool operator<(const faulty_node& a, const faulty_node& b) {
    event(kCompare);
    return a.v_ < b.v_;
  }
  friend bool operator==(const faulty_node& a, const faulty_node& b) {
    event(kCompare);
    return a.v_ == b.v_;
  }
  friend std::istream& operator>>(std::istream& in, faulty_node& n) { return in >> n.v_; }

 private:
  static void event(unsigned op) {
    if ((failing & op) != 0 && countDown()) {
      throw fault();
    }
  }
  int v_ = 0;
};
inline long faulty_node::budget = -1;
inline unsigned faulty_node::failing = faulty_node::kAll;
inline long faulty_node::live = 0;

// A small package graph (an edge a -> b: a comes before b): libc before
// zlib and ssl, both before curl, libc before curl too, curl before git; docs
// alone.
inline graph<std::string> packageGraph() {
  graph<std::string> g;
  g.addNode("docs");
  g.addEdge("libc", "zlib").addEdge("zlib", "curl").addEdge("libc", "curl");
  g.addEdge("libc", "ssl").addEdge("ssl", "curl").addEdge("curl", "git");
  return g;
}

// Whether two indexes hold the same values, nodes and edges.
template <class T>
bool sameIndex(const graph_container::graph_index<T>& a, const graph_container::graph_index<T>& b) {
  if (a.values() != b.values() || a.countEdges() != b.countEdges()) {
    return false;
  }
  for (const auto v : a.allVertices()) {
    if (a.isNode(v) != b.isNode(v) ||
        !std::equal(a.successors(v).begin(), a.successors(v).end(), b.successors(v).begin(),
                    b.successors(v).end()) ||
        !std::equal(a.predecessors(v).begin(), a.predecessors(v).end(), b.predecessors(v).begin(),
                    b.predecessors(v).end())) {
      return false;
    }
  }
  return true;
}

// Checks that f() throws graph_io_error for line `line` (0: the stream as a
// whole), with what() "line N: ..." holding `reason`. Returns what differed,
// or nothing.
template <class F>
std::string checkIoError(const F& f, std::size_t line, const std::string& reason) {
  try {
    f();
  } catch (const graph_container::graph_io_error& e) {
    const std::string what = e.what();
    const std::string prefix = line == 0 ? "" : "line " + std::to_string(line) + ": ";
    if (e.line() == line && what.compare(0, prefix.size(), prefix) == 0 &&
        what.find(reason) != std::string::npos) {
      return std::string();
    }
    return "threw for line " + std::to_string(e.line()) + ": \"" + what + "\"; expected line " +
           std::to_string(line) + " and \"" + reason + "\"";
  }
  return "threw nothing";
}

// An int whose std::hash sends every value to one place, for the fallbacks of
// the hash tables that number values.
struct colliding {
  int v = 0;
  colliding() = default;
  colliding(int x) : v(x) {}  // NOLINT: made from ints where tests name values
  bool operator<(const colliding& o) const { return v < o.v; }
  bool operator==(const colliding& o) const { return v == o.v; }
};

}  // namespace test_support

namespace std {
template <>
struct hash<test_support::colliding> {
  std::size_t operator()(const test_support::colliding&) const { return 0; }
};
}  // namespace std

#endif  // GRAPH_CONTAINER_TESTS_TEST_SUPPORT_H_
