// A plain reference model of graph<T>, and a harness that drives several graphs
// and their models side by side and reports the first disagreement. Shared by
// the randomized differential test and the fuzz target.

#ifndef GRAPH_MODEL_H_
#define GRAPH_MODEL_H_

#include <cstddef>
#include <deque>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <graph_container.h>

namespace graph_model {

enum class Op { kAddNode, kAddEdge, kHasEdge, kRemoveEdge, kCountEdges, kCopy };
constexpr int kOpCount = 6;

// The edges of g, in the map's order, as plain pairs.
template <class T>
std::vector<std::pair<T, T>> edgeList(const graph<T>& g) {
  std::vector<std::pair<T, T>> out;
  for (const auto& entry : g.edges) {
    out.emplace_back(entry.first.first, entry.first.second);
  }
  return out;
}

template <class T>
struct Model {
  std::set<T> nodes;
  std::set<std::pair<T, T>> edges;
};

// Lanes are independent graphs. Lane 0 exists from the start; kCopy makes a
// copy of one lane into another, by copy construction while there is room for
// a new lane and by copy assignment after that. Each lane is checked against
// its own model, so a copy that shares anything with its source shows up as
// soon as either side changes.
template <class T>
class Harness {
 public:
  explicit Harness(std::size_t maxLanes) : maxLanes_(maxLanes) { lanes_.emplace_back(); }

  std::size_t laneCount() const { return lanes_.size(); }
  const graph<T>& graphOf(std::size_t lane) const { return lanes_[lane].g; }
  const Model<T>& modelOf(std::size_t lane) const { return lanes_[lane].m; }

  // Applies `op` to lane `lane % laneCount()` (for kCopy, the source; the
  // target is `target`) and checks that lane. Returns an empty string on
  // agreement, else a description of the first mismatch.
  std::string apply(Op op, std::size_t lane, std::size_t target, const T& a, const T& b) {
    Lane& l = lanes_[lane % lanes_.size()];
    switch (op) {
      case Op::kAddNode:
        l.g.addNode(a);
        l.m.nodes.insert(a);
        break;
      case Op::kAddEdge:
        l.g.addEdge(a, b);
        l.m.edges.insert(std::make_pair(a, b));
        break;
      case Op::kHasEdge: {
        const bool got = l.g.hasEdge(a, b);
        const bool want = l.m.edges.count(std::make_pair(a, b)) == 1;
        if (got != want) {
          return "hasEdge answered " + std::to_string(got);
        }
        break;
      }
      case Op::kRemoveEdge:
        l.g.removeEdge(a, b);
        l.m.edges.erase(std::make_pair(a, b));
        break;
      case Op::kCountEdges:
        if (l.g.countEdges() != l.m.edges.size()) {
          return "countEdges answered " + std::to_string(l.g.countEdges());
        }
        break;
      case Op::kCopy:
        if (lanes_.size() < maxLanes_) {
          lanes_.push_back(Lane{l.g, l.m});  // graph copy constructor
          return check(lanes_.back());
        }
        Lane& t = lanes_[target % lanes_.size()];
        t.g = l.g;  // graph copy assignment
        t.m = l.m;
        return check(t);
    }
    return check(l);
  }

  // Checks every lane against its model.
  std::string checkAll() const {
    for (const Lane& l : lanes_) {
      const std::string why = check(l);
      if (!why.empty()) {
        return why;
      }
    }
    return std::string();
  }

 private:
  struct Lane {
    graph<T> g;
    Model<T> m;
  };

  static std::string check(const Lane& l) {
    if (l.g.nodes != l.m.nodes) {
      return "nodes differ from the model";
    }
    if (l.g.countEdges() != l.m.edges.size()) {
      std::ostringstream out;
      out << "countEdges " << l.g.countEdges() << ", model " << l.m.edges.size();
      return out.str();
    }
    auto want = l.m.edges.begin();
    for (const auto& entry : l.g.edges) {
      if (!(entry.first.first == want->first) || !(entry.first.second == want->second)) {
        return "edges differ from the model, or are out of order";
      }
      if (entry.second != 1) {
        return "an edge is not marked 1";
      }
      ++want;
    }
    return std::string();
  }

  std::size_t maxLanes_;
  std::deque<Lane> lanes_;  // a deque: growing it never copies existing lanes
};

}  // namespace graph_model

#endif  // GRAPH_MODEL_H_
