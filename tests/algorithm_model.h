// Plain reference versions of the algorithms in <graph_container/algorithms.h>, written
// over an adjacency map for clarity rather than speed, and a check that runs
// every algorithm on a graph and compares it with them. Shared by the
// algorithm tests and the fuzz target.

#ifndef ALGORITHM_MODEL_H_
#define ALGORITHM_MODEL_H_

#include <algorithm>
#include <cstddef>
#include <deque>
#include <map>
#include <set>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include <graph_container/algorithms.h>

using namespace graph_container;

namespace algorithm_model {

template <class T>
class Adjacency {
 public:
  Adjacency(const std::set<T>& nodes, const std::set<std::pair<T, T>>& edges) : vertices_(nodes) {
    for (const auto& e : edges) {
      out_[e.first].insert(e.second);
      in_[e.second].push_back(e.first);
      vertices_.insert(e.first);
      vertices_.insert(e.second);
    }
  }

  const std::set<T>& vertices() const { return vertices_; }

  std::set<T> successors(const T& v) const {
    const auto it = out_.find(v);
    return it == out_.end() ? std::set<T>() : it->second;
  }

  std::vector<T> predecessors(const T& v) const {
    const auto it = in_.find(v);
    return it == in_.end() ? std::vector<T>() : it->second;
  }

  std::vector<T> breadthFirst(const T& start) const {
    std::vector<T> order(1, start);
    std::set<T> seen(order.begin(), order.end());
    for (std::size_t i = 0; i < order.size(); ++i) {
      for (const T& w : successors(order[i])) {
        if (seen.insert(w).second) {
          order.push_back(w);
        }
      }
    }
    return order;
  }

  std::vector<T> depthFirst(const T& start) const {
    std::vector<T> order;
    std::set<T> seen;
    visit(start, seen, order);
    return order;
  }

  std::set<T> reachable(const T& from) const {
    const std::vector<T> order = breadthFirst(from);
    return std::set<T>(order.begin(), order.end());
  }

  // Distances to `to` by a backward search, then the smallest step that keeps
  // on a shortest route, from `from` onwards.
  std::vector<T> shortestPath(const T& from, const T& to) const {
    std::map<T, std::size_t> distance;
    distance[to] = 0;
    std::deque<T> queue(1, to);
    while (!queue.empty()) {
      const T v = queue.front();
      queue.pop_front();
      for (const T& u : predecessors(v)) {
        if (distance.emplace(u, distance[v] + 1).second) {
          queue.push_back(u);
        }
      }
    }
    std::vector<T> path;
    if (distance.count(from) == 0) {
      return path;
    }
    path.push_back(from);
    while (distance[path.back()] > 0) {
      for (const T& w : successors(path.back())) {
        const auto d = distance.find(w);
        if (d != distance.end() && d->second + 1 == distance[path.back()]) {
          path.push_back(w);
          break;
        }
      }
    }
    return path;
  }

  // Kahn's algorithm, always taking the smallest ready vertex; empty when
  // some vertex is never ready, that is when there is a cycle.
  std::vector<T> topologicalOrder(bool& acyclic) const {
    std::map<T, std::size_t> waiting;
    for (const T& v : vertices_) {
      waiting[v] = predecessors(v).size();
    }
    std::set<T> ready;
    for (const auto& entry : waiting) {
      if (entry.second == 0) {
        ready.insert(entry.first);
      }
    }
    std::vector<T> order;
    while (!ready.empty()) {
      const T v = *ready.begin();
      ready.erase(ready.begin());
      order.push_back(v);
      for (const T& w : successors(v)) {
        if (--waiting[w] == 0) {
          ready.insert(w);
        }
      }
    }
    acyclic = order.size() == vertices_.size();
    return acyclic ? order : std::vector<T>();
  }

  // Two vertices share a component when each reaches the other.
  std::vector<std::vector<T>> components() const {
    std::map<T, std::set<T>> reach;
    for (const T& v : vertices_) {
      reach[v] = reachable(v);
    }
    std::vector<std::vector<T>> result;
    std::set<T> placed;
    for (const T& v : vertices_) {
      if (placed.count(v) != 0) {
        continue;
      }
      result.emplace_back();
      for (const T& w : reach[v]) {
        if (reach[w].count(v) != 0) {
          result.back().push_back(w);
          placed.insert(w);
        }
      }
    }
    return result;
  }

  bool hasEdge(const T& a, const T& b) const { return successors(a).count(b) != 0; }

 private:
  void visit(const T& v, std::set<T>& seen, std::vector<T>& order) const {
    if (!seen.insert(v).second) {
      return;
    }
    order.push_back(v);
    for (const T& w : successors(v)) {
      visit(w, seen, order);
    }
  }

  std::set<T> vertices_;
  std::map<T, std::set<T>> out_;
  std::map<T, std::vector<T>> in_;  // ascending: the edges arrive ordered by source
};

// Whether `cycle` is a cycle of the graph: no vertex twice, an edge from each
// to the next and from the last to the first.
template <class T>
bool isCycle(const Adjacency<T>& m, const std::vector<T>& cycle) {
  if (cycle.empty() || std::set<T>(cycle.begin(), cycle.end()).size() != cycle.size()) {
    return false;
  }
  for (std::size_t i = 0; i < cycle.size(); ++i) {
    if (!m.hasEdge(cycle[i], cycle[(i + 1) % cycle.size()])) {
      return false;
    }
  }
  return true;
}

// Builds a graph_index of g both ways (through the hash table where T has
// std::hash, and by binary search) and checks that the two agree, that the
// index holds the model's graph, and that every algorithm gives on it what
// the model gives.
template <class T>
std::string checkIndex(const graph<T>& g, const Adjacency<T>& m, const std::vector<T>& starts,
                       std::size_t pathBand, const topological_sort_result<T>& sorted) {
  const graph_index<T> ix(g);
  graph_container::detail::csr_arrays<T> ordered;
  graph_container::detail::buildArrays(g, ordered, std::false_type());
  std::vector<std::uint32_t> targets;
  for (const auto v : ix.allVertices()) {
    for (const auto w : ix.successors(v)) {
      targets.push_back(static_cast<std::uint32_t>(w.number()));
    }
  }
  if (ordered.values != ix.values() || ordered.outTargets != targets) {
    return "graph_index: the hash and ordered numberings differ";
  }
  const std::vector<T> all(m.vertices().begin(), m.vertices().end());
  if (ix.values() != all || vertices(ix) != all) {
    return "graph_index values";
  }
  std::size_t edgeCount = 0;
  for (const auto i : ix.allVertices()) {
    const T& v = ix.value(i);
    if (ix.find(v) != i || !ix.contains(v)) {
      return "graph_index find";
    }
    const std::set<T> out = m.successors(v);
    std::vector<T> got;
    for (const auto w : ix.successors(i)) {
      got.push_back(ix.value(w));
      if (!ix.hasEdge(i, w)) {
        return "graph_index hasEdge";
      }
    }
    std::vector<T> gotIn;
    for (const auto u : ix.predecessors(i)) {
      gotIn.push_back(ix.value(u));
    }
    if (got != std::vector<T>(out.begin(), out.end()) || ix.outDegree(i) != out.size() ||
        gotIn != m.predecessors(v) || ix.inDegree(i) != gotIn.size()) {
      return "graph_index rows";
    }
    edgeCount += out.size();
  }
  if (ix.countEdges() != edgeCount) {
    return "graph_index countEdges";
  }
  for (const T& v : starts) {
    if (ix.contains(v) != (m.vertices().count(v) != 0)) {
      return "graph_index contains";
    }
    const std::set<T> want = m.successors(v);
    if (successors(ix, v) != std::vector<T>(want.begin(), want.end()) ||
        predecessors(ix, v) != m.predecessors(v)) {
      return "successors or predecessors on the index";
    }
    if (breadthFirst(ix, v) != m.breadthFirst(v) || depthFirst(ix, v) != m.depthFirst(v)) {
      return "breadthFirst or depthFirst on the index";
    }
  }
  for (std::size_t i = 0; i < starts.size(); ++i) {
    for (std::size_t j = i; j < starts.size() && j <= i + pathBand; ++j) {
      const std::vector<T> want = m.shortestPath(starts[i], starts[j]);
      if (hasPath(ix, starts[i], starts[j]) != !want.empty() ||
          shortestPath(ix, starts[i], starts[j]) != want) {
        return "hasPath or shortestPath on the index";
      }
    }
  }
  const topological_sort_result<T> onIndex = topologicalSort(ix);
  if (onIndex.order != sorted.order || onIndex.cycle != sorted.cycle) {
    return "topologicalSort on the index";
  }
  if (stronglyConnectedComponents(ix) != m.components()) {
    return "stronglyConnectedComponents on the index";
  }
  return std::string();
}

// Runs every algorithm on g and compares it with the model of the same graph.
// The searches start from every vertex and from each of `extraStarts`; paths
// are asked for between each start and the `pathBand` starts after it, both ways.
// Returns an empty string on agreement, else what differed first.
template <class T>
std::string check(const graph<T>& g, const std::set<T>& nodes,
                  const std::set<std::pair<T, T>>& edges, const std::vector<T>& extraStarts,
                  std::size_t pathBand = 8) {
  const Adjacency<T> m(nodes, edges);
  const std::vector<T> all(m.vertices().begin(), m.vertices().end());
  if (vertices(g) != all) {
    return "vertices";
  }
  std::vector<T> starts = all;
  starts.insert(starts.end(), extraStarts.begin(), extraStarts.end());
  for (const T& v : starts) {
    const successor_range<T> range = successors(g, v);
    const std::set<T> want = m.successors(v);
    if (std::vector<T>(range.begin(), range.end()) != std::vector<T>(want.begin(), want.end())) {
      return "successors";
    }
    if (predecessors(g, v) != m.predecessors(v)) {
      return "predecessors";
    }
    if (breadthFirst(g, v) != m.breadthFirst(v)) {
      return "breadthFirst";
    }
    if (depthFirst(g, v) != m.depthFirst(v)) {
      return "depthFirst";
    }
  }
  for (std::size_t i = 0; i < starts.size(); ++i) {
    for (std::size_t j = i; j < starts.size() && j <= i + pathBand; ++j) {
      for (int turn = 0; turn < 2; ++turn) {
        const T& from = turn == 0 ? starts[i] : starts[j];
        const T& to = turn == 0 ? starts[j] : starts[i];
        const std::vector<T> want = m.shortestPath(from, to);
        if (hasPath(g, from, to) != !want.empty()) {
          return "hasPath";
        }
        if (shortestPath(g, from, to) != want) {
          return "shortestPath";
        }
      }
    }
  }
  bool acyclic = false;
  const std::vector<T> order = m.topologicalOrder(acyclic);
  const topological_sort_result<T> sorted = topologicalSort(g);
  if (sorted.order != order) {
    return "topologicalSort order";
  }
  if (acyclic ? !sorted.cycle.empty() : !isCycle(m, sorted.cycle)) {
    return "topologicalSort cycle";
  }
  if (stronglyConnectedComponents(g) != m.components()) {
    return "stronglyConnectedComponents";
  }
  return checkIndex(g, m, starts, pathBand, sorted);
}

}  // namespace algorithm_model

#endif  // ALGORITHM_MODEL_H_
