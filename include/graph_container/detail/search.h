// Internal: searches from one vertex, on the edge map of a graph<T> (while
// they stay small) or on a graph_index; what is reachable in vertex numbers.

#ifndef GRAPH_CONTAINER_DETAIL_SEARCH_H_
#define GRAPH_CONTAINER_DETAIL_SEARCH_H_

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "graph_container.h"
#include "graph_container/detail/adjacency.h"
#include "graph_container/detail/edge_map.h"
#include "graph_container/index.h"

namespace graph_container {
inline namespace v1 {
namespace detail {

// The two ways a search from one vertex sees the graph. Both offer:
//   handle                  a vertex
//   cursor, successors(h)   a [first, last) pair over h's successors, ascending
//   step(c)                 takes the edge at c: its target (the local view
//                           counts the step against its budget)
//   discover(h, parent)     marks h as reached from parent; false if it was already
//   parent(h), value(h)
//   exhausted()             true once the search should start again on an index

// Searches on a graph_index: vertex numbers, arrays for the marks.
template <class T>
class indexed_view {
 public:
  using handle = std::uint32_t;
  using cursor = const std::uint32_t*;

  explicit indexed_view(const graph_index<T>& ix)
      : ix_(ix), rows_(rowsOf(ix)), parent_(ix.size(), kNoVertex) {}

  std::pair<cursor, cursor> successors(handle h) const {
    const id_range r = rows_.successors(h);
    return std::make_pair(r.begin(), r.end());
  }
  handle step(cursor c) const { return *c; }
  bool discover(handle h, handle parent) {
    if (parent_[h] != kNoVertex) {
      return false;
    }
    parent_[h] = parent;
    return true;
  }
  handle parent(handle h) const { return parent_[h]; }
  const stored_node<T>& value(handle h) const { return ix_.value(vertex(h)); }
  bool exhausted() const { return false; }

 private:
  const graph_index<T>& ix_;
  const adjacency& rows_;
  std::vector<std::uint32_t> parent_;  // kNoVertex until reached; the start is its own parent
};

// Searches on the map itself: pointers to the graph's values, an ordered map
// for the marks. Gives up once it has stepped over `budget` edges.
template <class T>
class local_view {
  using S = stored_node<T>;

 public:
  using handle = const S*;
  using cursor = row_iterator<S>;

  local_view(const graph<T>& g, std::size_t budget) : g_(g), budget_(budget) {}

  std::pair<cursor, cursor> successors(handle h) const { return rowOf(g_, *h); }
  handle step(cursor c) {
    ++steps_;
    return std::addressof(*c);
  }
  bool discover(handle h, handle parent) {
    return reached_.insert(std::make_pair(h, parent)).second;
  }
  handle parent(handle h) const { return reached_.find(h)->second; }
  const S& value(handle h) const { return *h; }
  bool exhausted() const { return steps_ > budget_; }

 private:
  const graph<T>& g_;
  std::size_t budget_;
  std::size_t steps_ = 0;
  std::map<handle, handle, deref_less<S>> reached_;
};

// Breadth-first search from `start`, successors ascending. Appends each vertex
// to `order` as it is reached, `start` first, and ends early when stop(view, h)
// is true for the vertex h just reached. Returns false if the view was
// exhausted before the search ended.
template <class View, class Stop>
bool breadthFirstOn(View& view, typename View::handle start, const Stop& stop,
                    std::vector<typename View::handle>& order) {
  view.discover(start, start);
  order.assign(1, start);
  if (stop(view, start)) {
    return true;
  }
  for (std::size_t head = 0; head < order.size(); ++head) {
    if (view.exhausted()) {
      return false;
    }
    const typename View::handle from = order[head];
    const std::pair<typename View::cursor, typename View::cursor> range = view.successors(from);
    for (typename View::cursor c = range.first; c != range.second; ++c) {
      const typename View::handle to = view.step(c);
      if (view.discover(to, from)) {
        order.push_back(to);
        if (stop(view, to)) {
          return true;
        }
      }
    }
  }
  return true;
}

// Depth-first preorder from `start`, successors ascending, with an explicit
// stack. Returns false if the view was exhausted before the search ended.
template <class View>
bool depthFirstOn(View& view, typename View::handle start,
                  std::vector<typename View::handle>& order) {
  struct frame {
    typename View::handle vertex;
    std::pair<typename View::cursor, typename View::cursor> rest;
  };
  view.discover(start, start);
  order.assign(1, start);
  std::vector<frame> stack(1, frame{start, view.successors(start)});
  while (!stack.empty()) {
    if (view.exhausted()) {
      return false;
    }
    frame& top = stack.back();
    if (top.rest.first == top.rest.second) {
      stack.pop_back();
      continue;
    }
    const typename View::handle to = view.step(top.rest.first);
    ++top.rest.first;
    if (view.discover(to, top.vertex)) {
      order.push_back(to);
      stack.push_back(frame{to, view.successors(to)});
    }
  }
  return true;
}

// How many edges a search from one vertex may step over on the map before it
// starts again on an index: a small share of the graph, so that the work
// thrown away stays a fraction of the index's own cost, and never less than a
// few hundred, so that searches in small graphs stay on the map (bench:
// algorithms_bench local_*_x1000 and */graph).
template <class T>
std::size_t localBudget(const graph<T>& g) {
  return std::max<std::size_t>(512, g.edges.size() / 32);
}

// The searches, and the results that searchOn combines.
struct never {
  template <class View>
  bool operator()(const View&, typename View::handle) const {
    return false;
  }
};

// Stops the search once it reaches `to`.
template <class S>
struct stop_at {
  const S& to;
  template <class View>
  bool operator()(const View& view, typename View::handle h) const {
    return equivalent(view.value(h), to);
  }
};

template <class Stop>
struct breadth_first {
  Stop stop;
  template <class View>
  bool operator()(View& view, typename View::handle start,
                  std::vector<typename View::handle>& order) const {
    return breadthFirstOn(view, start, stop, order);
  }
};

struct depth_first {
  template <class View>
  bool operator()(View& view, typename View::handle start,
                  std::vector<typename View::handle>& order) const {
    return depthFirstOn(view, start, order);
  }
};

template <class S>
struct values_of {
  template <class View>
  std::vector<S> operator()(const View& view,
                            const std::vector<typename View::handle>& order) const {
    std::vector<S> out;
    out.reserve(order.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
      out.push_back(view.value(order[i]));
    }
    return out;
  }
};

// Whether the search that stop_at ended found `to`.
template <class S>
struct found {
  const S& to;
  template <class View>
  bool operator()(const View& view, const std::vector<typename View::handle>& order) const {
    return equivalent(view.value(order.back()), to);
  }
};

// The path that the breadth-first search's parents give, from its start to
// the last vertex reached if that is `to`; otherwise empty.
template <class S>
struct path_to {
  const S& to;
  template <class View>
  std::vector<S> operator()(const View& view,
                            const std::vector<typename View::handle>& order) const {
    std::vector<S> path;
    typename View::handle h = order.back();
    if (!equivalent(view.value(h), to)) {
      return path;
    }
    for (;; h = view.parent(h)) {
      path.push_back(view.value(h));
      if (view.parent(h) == h) {
        break;
      }
    }
    std::reverse(path.begin(), path.end());
    return path;
  }
};

// Runs search(view, start, order) on an index; finish(view, order) makes the
// result. A start outside V(g) is reached alone.
template <class Result, class T, class Search, class Finish>
Result searchOn(const graph_index<T>& ix, const stored_node<T>& start, const Search& search,
                const Finish& finish) {
  const vertex first = ix.find(start);
  if (first == graph_index<T>::npos) {
    // A start outside V(g) has no edge: the search on an empty map says so.
    const graph<T> none;
    local_view<T> view(none, 0);
    std::vector<const stored_node<T>*> order;
    search(view, std::addressof(start), order);
    return finish(view, order);
  }
  indexed_view<T> view(ix);
  std::vector<std::uint32_t> order;
  search(view, static_cast<std::uint32_t>(first.number()), order);
  return finish(view, order);
}

// Runs search(view, start, order) on the map and, if that grows too large,
// again on an index of the whole graph.
template <class Result, class T, class Search, class Finish>
Result searchOn(const graph<T>& g, const stored_node<T>& start, const Search& search,
                const Finish& finish) {
  {
    local_view<T> view(g, localBudget(g));
    std::vector<const stored_node<T>*> order;
    if (search(view, std::addressof(start), order)) {
      return finish(view, order);
    }
  }
  return searchOn<Result>(index_access::outRowsOnly(g), start, search, finish);
}

// The place of the lowest bit set in bits, which is not 0.
inline unsigned lowestBit(std::uint64_t bits) {
#if defined(__GNUC__)
  return static_cast<unsigned>(__builtin_ctzll(bits));
#else
  unsigned at = 0;
  for (; (bits & 1) == 0; bits >>= 1) {
    ++at;
  }
  return at;
#endif
}

// Every vertex reachable from `start` by one or more edges, following
// successors (Forward) or predecessors, ascending. O(V + the edges reached).
template <bool Forward>
std::vector<std::uint32_t> reachableFrom(const adjacency& ix, std::uint32_t start) {
  // A bit a vertex: little memory to clear for a search that stays local.
  std::vector<std::uint64_t> seen((ix.size() + 63) / 64, 0);
  std::vector<std::uint32_t> found, stack(1, start);
  while (!stack.empty()) {
    const std::uint32_t v = stack.back();
    stack.pop_back();
    for (const std::uint32_t w : Forward ? ix.successors(v) : ix.predecessors(v)) {
      const std::uint64_t bit = std::uint64_t(1) << (w % 64);
      if ((seen[w / 64] & bit) == 0) {
        seen[w / 64] |= bit;
        found.push_back(w);
        stack.push_back(w);
      }
    }
  }
  if (found.size() < seen.size()) {
    std::sort(found.begin(), found.end());
  } else {  // many found: read them off the bits in order, rather than sort them
    std::size_t at = 0;
    for (std::size_t word = 0; word < seen.size(); ++word) {
      for (std::uint64_t bits = seen[word]; bits != 0; bits &= bits - 1) {
        found[at++] = static_cast<std::uint32_t>(64 * word + lowestBit(bits));
      }
    }
  }
  found.erase(std::remove(found.begin(), found.end(), start), found.end());
  return found;
}

}  // namespace detail
}  // namespace v1
}  // namespace graph_container

#endif  // GRAPH_CONTAINER_DETAIL_SEARCH_H_
