// Internal to graph_algorithms.h: searches from one vertex on the edge map or
// on a graph_index, and the whole-graph algorithms on a graph_index.

#ifndef GRAPH_CONTAINER_DETAIL_SEARCH_H_
#define GRAPH_CONTAINER_DETAIL_SEARCH_H_

#if !defined(GRAPH_CONTAINER_ALGORITHMS_H_)
#error "graph_container/detail/search.h is internal: include <graph_container/algorithms.h>"
#endif

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <iterator>
#include <map>
#include <queue>
#include <type_traits>
#include <utility>
#include <vector>

namespace graph_container {
namespace detail {

template <class S>
using edge_iterator = typename std::map<par<S>, std::int32_t>::const_iterator;

template <class S>
bool equivalent(const S& a, const S& b) {
  return !(a < b) && !(b < a);
}

// The first entry of `g.edges` whose source is `v`, or `g.edges.end()`.
// O(log E), plus one step back for each successor of `v` that is less than `v`.
template <class T, class S>
edge_iterator<S> firstEdgeFrom(const graph<T>& g, const S& v) {
  par<S> key;
  key.first = v;
  key.second = v;
  edge_iterator<S> it = g.edges.lower_bound(key);
  while (it != g.edges.begin()) {
    const edge_iterator<S> before = std::prev(it);
    if (before->first.first < v) {
      break;
    }
    it = before;
  }
  if (it == g.edges.end() || v < it->first.first) {
    return g.edges.end();
  }
  return it;
}

// What a result is when T misses a requirement: that was reported once where
// graph<T> was named, and the code below runs on a stand-in type; an empty
// result keeps the compiler from saying more.
template <class R>
R cast_result(R&& r) {
  return std::move(r);
}
template <
    class R, class X,
    class = typename std::enable_if<!std::is_same<R, typename std::decay<X>::type>::value>::type>
R cast_result(X&&) {
  return R();
}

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

  explicit indexed_view(const graph_index<T>& ix) : ix_(ix), parent_(ix.size(), kNoVertex) {}

  std::pair<cursor, cursor> successors(handle h) const {
    const typename graph_index<T>::vertex_range r = ix_.successors(h);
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
  const stored_node<T>& value(handle h) const { return ix_.value(h); }
  bool exhausted() const { return false; }

 private:
  const graph_index<T>& ix_;
  std::vector<std::uint32_t> parent_;  // kNoVertex until reached; the start is its own parent
};

// Searches on the map itself: pointers to the graph's values, an ordered map
// for the marks. Gives up once it has stepped over `budget` edges.
template <class T>
class local_view {
  using S = stored_node<T>;

 public:
  using handle = const S*;
  using cursor = typename successor_range<T>::iterator;

  local_view(const graph<T>& g, std::size_t budget) : g_(g), budget_(budget) {}

  std::pair<cursor, cursor> successors(handle h) const {
    const successor_range<T> r(firstEdgeFrom(g_, *h), g_.edges.end());
    return std::make_pair(r.begin(), r.end());
  }
  handle step(cursor c) {
    ++steps_;
    return &*c;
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

// The searches, and the results that searchFrom combines.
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
Result searchIndex(const graph_index<T>& ix, const stored_node<T>& start, const Search& search,
                   const Finish& finish) {
  const std::size_t first = ix.find(start);
  if (first == graph_index<T>::npos) {
    // A start outside V(g) has no edge: the search on an empty map says so.
    const graph<T> none;
    local_view<T> view(none, 0);
    std::vector<const stored_node<T>*> order;
    search(view, &start, order);
    return finish(view, order);
  }
  indexed_view<T> view(ix);
  std::vector<std::uint32_t> order;
  search(view, static_cast<std::uint32_t>(first), order);
  return finish(view, order);
}

// Runs search(view, start, order) on the map and, if that grows too large,
// again on an index of the whole graph.
template <class Result, class T, class Search, class Finish>
Result searchFrom(const graph<T>& g, const stored_node<T>& start, const Search& search,
                  const Finish& finish) {
  {
    local_view<T> view(g, localBudget(g));
    std::vector<const stored_node<T>*> order;
    if (search(view, &start, order)) {
      return finish(view, order);
    }
  }
  return searchIndex<Result>(graph_index<T>(g), start, search, finish);
}

// Depth-first search over the whole index for a cycle, roots ascending;
// returns the vertices of the first one found, in edge order, or nothing.
template <class T>
std::vector<std::uint32_t> findCycle(const graph_index<T>& ix) {
  enum : unsigned char { kNew, kOnPath, kDone };
  std::vector<unsigned char> state(ix.size(), kNew);
  struct frame {
    std::uint32_t vertex;
    const std::uint32_t* next;
  };
  std::vector<frame> path;
  for (std::uint32_t root = 0; root < ix.size(); ++root) {
    if (state[root] != kNew) {
      continue;
    }
    state[root] = kOnPath;
    path.push_back(frame{root, ix.successors(root).begin()});
    while (!path.empty()) {
      frame& top = path.back();
      if (top.next == ix.successors(top.vertex).end()) {
        state[top.vertex] = kDone;
        path.pop_back();
        continue;
      }
      const std::uint32_t to = *top.next++;
      if (state[to] == kOnPath) {
        std::size_t i = path.size();
        while (path[i - 1].vertex != to) {
          --i;
        }
        std::vector<std::uint32_t> cycle;
        for (; i <= path.size(); ++i) {
          cycle.push_back(path[i - 1].vertex);
        }
        return cycle;
      }
      if (state[to] == kNew) {
        state[to] = kOnPath;
        path.push_back(frame{to, ix.successors(to).begin()});
      }
    }
  }
  return std::vector<std::uint32_t>();
}

// Kahn's algorithm with a min-heap of vertex numbers: the lexicographically
// smallest topological order, or fewer than size() vertices on a cycle.
template <class T>
std::vector<std::uint32_t> smallestTopologicalOrder(const graph_index<T>& ix) {
  const std::size_t n = ix.size();
  std::vector<std::size_t> waiting(n);  // predecessors not yet placed
  std::priority_queue<std::uint32_t, std::vector<std::uint32_t>, std::greater<std::uint32_t>> ready;
  for (std::uint32_t v = 0; v < n; ++v) {
    waiting[v] = ix.inDegree(v);
    if (waiting[v] == 0) {
      ready.push(v);
    }
  }
  std::vector<std::uint32_t> order;
  order.reserve(n);
  while (!ready.empty()) {
    const std::uint32_t v = ready.top();
    ready.pop();
    order.push_back(v);
    for (const std::uint32_t w : ix.successors(v)) {
      if (--waiting[w] == 0) {
        ready.push(w);
      }
    }
  }
  return order;
}

// The component of each vertex, by Tarjan's algorithm with an explicit stack,
// components numbered by their smallest vertex. Returns the count. With
// `first`, only the subgraph of the vertices first..size()-1 counts: the
// vertices below it get kNoVertex, and edges to them are ignored.
template <class T>
std::size_t strongComponents(const graph_index<T>& ix, std::vector<std::uint32_t>& component,
                             std::uint32_t first = 0) {
  const std::size_t n = ix.size();
  std::vector<std::uint32_t> number(n, kNoVertex), low(n), open;
  component.assign(n, kNoVertex);
  std::fill(number.begin(), number.begin() + first, 0);  // never visited
  struct frame {
    std::uint32_t vertex;
    const std::uint32_t* next;
  };
  std::vector<frame> path;
  std::uint32_t counter = 0, components = 0;
  for (std::uint32_t root = first; root < n; ++root) {
    if (number[root] != kNoVertex) {
      continue;
    }
    number[root] = low[root] = counter++;
    open.push_back(root);
    path.push_back(frame{root, ix.successors(root).begin()});
    while (!path.empty()) {
      const std::uint32_t v = path.back().vertex;
      const std::uint32_t*& next = path.back().next;
      if (next != ix.successors(v).end()) {
        const std::uint32_t w = *next++;
        if (w < first) {
          continue;
        }
        if (number[w] == kNoVertex) {
          number[w] = low[w] = counter++;
          open.push_back(w);
          path.push_back(frame{w, ix.successors(w).begin()});
        } else if (component[w] == kNoVertex) {
          low[v] = std::min(low[v], number[w]);
        }
        continue;
      }
      path.pop_back();
      if (!path.empty()) {
        const std::uint32_t parent = path.back().vertex;
        low[parent] = std::min(low[parent], low[v]);
      }
      if (low[v] == number[v]) {
        std::uint32_t w;
        do {
          w = open.back();
          open.pop_back();
          component[w] = components;
        } while (w != v);
        ++components;
      }
    }
  }
  // Renumber by smallest vertex: ascending vertex order meets each
  // component first at its smallest.
  std::vector<std::uint32_t> slot(components, kNoVertex);
  std::uint32_t next = 0;
  for (std::uint32_t& c : component) {
    if (c == kNoVertex) {
      continue;
    }
    if (slot[c] == kNoVertex) {
      slot[c] = next++;
    }
    c = slot[c];
  }
  return components;
}

template <class S, class T>
std::vector<S> valuesAt(const graph_index<T>& ix, const std::vector<std::uint32_t>& vertices) {
  std::vector<S> out;
  out.reserve(vertices.size());
  for (const std::uint32_t v : vertices) {
    out.push_back(ix.value(v));
  }
  return out;
}

}  // namespace detail
}  // namespace graph_container

#endif  // GRAPH_CONTAINER_DETAIL_SEARCH_H_
