// graph_algorithms.h
//
// Traversals and whole-graph algorithms over a `graph<T>` from
// graph_container.h, as free function templates:
//
//   graph<std::string> g;
//   g.addEdge("parse", "check").addEdge("check", "emit").addEdge("parse", "emit");
//   for (const std::string& w : successors(g, "parse")) { ... }   // "check", "emit"
//   breadthFirst(g, "parse");          // {"parse", "check", "emit"}
//   shortestPath(g, "parse", "emit");  // {"parse", "emit"}
//   topologicalSort(g).order;          // {"parse", "check", "emit"}
//
// The vertices of g, V(g), are every value in `g.nodes` and every value that an
// edge names, each once; two values are the same vertex when neither is less
// than the other. Wherever a result could be listed in more than one order, it
// is listed by T's `<`, so every answer is deterministic.
//
// Every function only reads the graph (`const graph<T>&`) and keeps nothing in
// it. Results hold copies of the values, except `successors`, which refers to
// the graph's own. Nothing here recurses: paths of millions of edges are fine
// with the default stack. The requirements on T are the container's, nothing
// more: no hashing, and no value is assumed to be the smallest.
//
// Complexity. E is the number of edges and V the number of vertices. The
// searches from one vertex (`breadthFirst`, `depthFirst`, `hasPath`,
// `shortestPath`) cost O(k log E) comparisons for the k edges they reach, so a
// search that stays in a small part of a large graph never touches the rest.
// When a search has reached a sizeable share of the graph, it switches to a
// compact index of the whole graph (a sorted array of V(g) and arrays of
// vertex numbers), built in one in-order walk of `edges` and O(E log V)
// comparisons; the whole-graph functions always use that index. Exceptions
// thrown by T or by the allocator propagate; the graph is never changed.

#ifndef GRAPH_ALGORITHMS_H_
#define GRAPH_ALGORITHMS_H_

#include <algorithm>
#include <cstddef>
#include <functional>
#include <iterator>
#include <map>
#include <queue>
#include <utility>
#include <vector>

#include "graph_container.h"

namespace graph_detail {

template <class T>
using edge_iterator = typename std::map<par<T>, std::int32_t>::const_iterator;

// All-bits-set: "no vertex".
constexpr std::size_t npos = static_cast<std::size_t>(-1);

// Names T without letting an argument deduce it, so that successors(g, "A")
// works on a graph<std::string>.
template <class T>
struct identity {
  using type = T;
};
template <class T>
using value_arg = typename identity<T>::type;

template <class T>
bool equivalent(const T& a, const T& b) {
  return !(a < b) && !(b < a);
}

// The first entry of `g.edges` whose source is `v`, or `g.edges.end()`.
// O(log E), plus one step back for each successor of `v` that is less than `v`.
template <class T>
edge_iterator<T> firstEdgeFrom(const graph<T>& g, const T& v) {
  par<T> key;
  key.first = v;
  key.second = v;
  edge_iterator<T> it = g.edges.lower_bound(key);
  while (it != g.edges.begin()) {
    const edge_iterator<T> before = std::prev(it);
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

}  // namespace graph_detail

// successor_range<T>
//
// The values w with an edge (v, w) in a graph, ascending, as a forward range of
// `const T&` that refers to the graph's own values. Valid until the graph's
// edges change.
template <class T>
class successor_range {
 public:
  class iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = T;
    using difference_type = std::ptrdiff_t;
    using pointer = const T*;
    using reference = const T&;

    iterator() = default;

    reference operator*() const { return it_->first.second; }
    pointer operator->() const { return &it_->first.second; }

    // One comparison of T: the walk ends where the source changes.
    iterator& operator++() {
      const T& source = it_->first.first;
      ++it_;
      if (it_ != end_ && source < it_->first.first) {
        it_ = end_;
      }
      return *this;
    }
    iterator operator++(int) {
      iterator before = *this;
      ++*this;
      return before;
    }

    friend bool operator==(const iterator& a, const iterator& b) { return a.it_ == b.it_; }
    friend bool operator!=(const iterator& a, const iterator& b) { return a.it_ != b.it_; }

   private:
    friend class successor_range;
    iterator(graph_detail::edge_iterator<T> it, graph_detail::edge_iterator<T> end)
        : it_(it), end_(end) {}

    graph_detail::edge_iterator<T> it_{};
    graph_detail::edge_iterator<T> end_{};
  };
  using const_iterator = iterator;

  successor_range(graph_detail::edge_iterator<T> first, graph_detail::edge_iterator<T> end)
      : first_(first), end_(end) {}

  iterator begin() const { return iterator(first_, end_); }
  iterator end() const { return iterator(end_, end_); }
  bool empty() const { return first_ == end_; }

 private:
  graph_detail::edge_iterator<T> first_;
  graph_detail::edge_iterator<T> end_;
};

// topological_sort_result<T>
//
// What `topologicalSort` finds: an order of every vertex, or a cycle. Exactly
// one of the two is empty, unless the graph has no vertex at all.
template <class T>
struct topological_sort_result {
  std::vector<T> order;  // all of V(g); empty when the graph has a cycle
  std::vector<T> cycle;  // v0..vk with edges v0->v1, ..., vk->v0; empty if acyclic
};

namespace graph_detail {

// A compact copy of a graph's structure: V(g) ascending in `values`, and the
// successors of vertex i, ascending, in targets[offsets[i] .. offsets[i + 1]).
// Vertices are numbered by their rank in `values`, so comparing numbers
// compares values.
template <class T>
struct index {
  std::vector<T> values;
  std::vector<std::size_t> offsets;
  std::vector<std::size_t> targets;

  std::size_t size() const { return values.size(); }

  // The number of vertex v, or npos. O(log V).
  std::size_t find(const T& v) const {
    const auto it = std::lower_bound(values.begin(), values.end(), v);
    return it != values.end() && !(v < *it) ? static_cast<std::size_t>(it - values.begin()) : npos;
  }
};

// Asks the processor to start loading *values[i], if there is such an i: the
// values live in the map's nodes, scattered in memory, and the loop that reads
// them in turn would otherwise wait for each one.
template <class T>
void prefetch(const std::vector<const T*>& values, std::size_t i) {
#if defined(__GNUC__)
  if (i < values.size()) {
    __builtin_prefetch(values[i]);
  }
#else
  (void)values;
  (void)i;
#endif
}

// Builds the index in one in-order walk of `g.edges` and `g.nodes`, then
// O(E log V) comparisons to number the targets of the edges.
template <class T>
index<T> buildIndex(const graph<T>& g) {
  index<T> ix;
  std::vector<T>& base = ix.values;

  // Sources come out of the walk ascending and `nodes` is sorted: merge the
  // two into `base`. Row r holds the edges of source sourceId[r].
  std::vector<std::size_t> sourceId, rowEnd;
  std::vector<const T*> targetValue;
  targetValue.reserve(g.edges.size());
  auto node = g.nodes.begin();
  for (const auto& entry : g.edges) {
    const T& source = entry.first.first;
    if (sourceId.empty() || base[sourceId.back()] < source) {
      for (; node != g.nodes.end() && *node < source; ++node) {
        base.push_back(*node);
      }
      if (node != g.nodes.end() && !(source < *node)) {
        ++node;
      }
      sourceId.push_back(base.size());
      base.push_back(source);
      rowEnd.push_back(0);
    }
    targetValue.push_back(&entry.first.second);
    rowEnd.back() = targetValue.size();
  }
  base.insert(base.end(), node, g.nodes.end());

  // Number each target by binary search in `base`. The targets of one source
  // are ascending, so each search starts where the one before ended. Targets
  // that are neither nodes nor sources are set aside with the position where
  // they would go in `base`.
  std::vector<std::size_t>& targets = ix.targets;
  targets.resize(targetValue.size());
  std::vector<const T*> extra;
  std::vector<std::pair<std::size_t, std::size_t>> missing;  // (edge, position in base)
  std::size_t edge = 0;
  for (std::size_t row = 0; row < rowEnd.size(); ++row) {
    auto low = base.begin();
    for (; edge < rowEnd[row]; ++edge) {
      prefetch(targetValue, edge + 8);
      const T& w = *targetValue[edge];
      low = std::lower_bound(low, base.end(), w);
      const std::size_t position = static_cast<std::size_t>(low - base.begin());
      if (low != base.end() && !(w < *low)) {
        targets[edge] = position;
      } else {
        targets[edge] = npos;
        missing.push_back(std::make_pair(edge, position));
        extra.push_back(&w);
      }
    }
  }

  if (!extra.empty()) {
    // Merge the set-aside values into `base`. A base value moves up by the
    // number of set-aside values below it; set-aside value k lands at k plus
    // the number of base values below it.
    const auto less = [](const T* a, const T* b) { return *a < *b; };
    const auto same = [](const T* a, const T* b) { return !(*a < *b) && !(*b < *a); };
    std::sort(extra.begin(), extra.end(), less);
    extra.erase(std::unique(extra.begin(), extra.end(), same), extra.end());
    std::vector<T> merged;
    merged.reserve(base.size() + extra.size());
    std::vector<std::size_t> renumber(base.size());
    std::size_t e = 0;
    for (std::size_t b = 0; b < base.size(); ++b) {
      for (; e < extra.size() && *extra[e] < base[b]; ++e) {
        merged.push_back(*extra[e]);
      }
      renumber[b] = merged.size();
      merged.push_back(std::move(base[b]));
    }
    for (; e < extra.size(); ++e) {
      merged.push_back(*extra[e]);
    }
    base.swap(merged);
    for (std::size_t& id : sourceId) {
      id = renumber[id];
    }
    for (std::size_t& id : targets) {
      if (id != npos) {
        id = renumber[id];
      }
    }
    for (const std::pair<std::size_t, std::size_t>& m : missing) {
      const std::size_t rank = static_cast<std::size_t>(
          std::lower_bound(extra.begin(), extra.end(), targetValue[m.first], less) - extra.begin());
      targets[m.first] = m.second + rank;
    }
  }

  ix.offsets.assign(base.size() + 1, 0);
  std::size_t rowStart = 0;
  for (std::size_t row = 0; row < rowEnd.size(); ++row) {
    ix.offsets[sourceId[row] + 1] = rowEnd[row] - rowStart;
    rowStart = rowEnd[row];
  }
  for (std::size_t i = 0; i < base.size(); ++i) {
    ix.offsets[i + 1] += ix.offsets[i];
  }
  return ix;
}

// The two ways a search from one vertex sees the graph. Both offer:
//   handle                  a vertex
//   cursor, successors(h)   a [first, last) pair over h's successors, ascending
//   target(c)               the vertex a cursor points at
//   discover(h, parent)     marks h as reached from parent; false if it was already
//   parent(h), value(h)
//   exhausted()             true once the search should start again on an index

// Searches on the index: vertex numbers, arrays for the marks.
template <class T>
class indexed_view {
 public:
  using handle = std::size_t;
  using cursor = const std::size_t*;

  explicit indexed_view(const index<T>& ix) : ix_(ix), parent_(ix.size(), npos) {}

  std::pair<cursor, cursor> successors(handle h) const {
    const std::size_t* t = ix_.targets.data();
    return std::make_pair(t + ix_.offsets[h], t + ix_.offsets[h + 1]);
  }
  handle target(cursor c) const { return *c; }
  bool discover(handle h, handle parent) {
    if (parent_[h] != npos) {
      return false;
    }
    parent_[h] = parent;
    return true;
  }
  handle parent(handle h) const { return parent_[h]; }
  const T& value(handle h) const { return ix_.values[h]; }
  bool exhausted() const { return false; }

 private:
  const index<T>& ix_;
  std::vector<std::size_t> parent_;  // npos until reached; the start is its own parent
};

// Searches on the map itself: pointers to the graph's values, an ordered map
// for the marks. Gives up once it has stepped over `budget` edges.
template <class T>
class local_view {
  struct deref_less {
    bool operator()(const T* a, const T* b) const { return *a < *b; }
  };

 public:
  using handle = const T*;
  using cursor = typename successor_range<T>::iterator;

  local_view(const graph<T>& g, std::size_t budget) : g_(g), budget_(budget) {}

  std::pair<cursor, cursor> successors(handle h) const {
    const successor_range<T> r(firstEdgeFrom(g_, *h), g_.edges.end());
    return std::make_pair(r.begin(), r.end());
  }
  handle target(cursor c) {
    ++steps_;
    return &*c;
  }
  bool discover(handle h, handle parent) {
    return reached_.insert(std::make_pair(h, parent)).second;
  }
  handle parent(handle h) const { return reached_.find(h)->second; }
  const T& value(handle h) const { return *h; }
  bool exhausted() const { return steps_ > budget_; }

 private:
  const graph<T>& g_;
  std::size_t budget_;
  std::size_t steps_ = 0;
  std::map<handle, handle, deref_less> reached_;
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
      const typename View::handle to = view.target(c);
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
    const typename View::handle to = view.target(top.rest.first);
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
// few hundred, so that searches in small graphs stay on the map.
template <class T>
std::size_t localBudget(const graph<T>& g) {
  return std::max<std::size_t>(512, g.edges.size() / 32);
}

// The searches and the results that searchFrom combines.
struct never {
  template <class View>
  bool operator()(const View&, typename View::handle) const {
    return false;
  }
};

template <class T>
struct reaches {
  const T& to;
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

template <class T>
struct values_of {
  template <class View>
  std::vector<T> operator()(const View& view,
                            const std::vector<typename View::handle>& order) const {
    std::vector<T> out;
    out.reserve(order.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
      out.push_back(view.value(order[i]));
    }
    return out;
  }
};

template <class T>
struct reached {
  const T& to;
  template <class View>
  bool operator()(const View& view, const std::vector<typename View::handle>& order) const {
    return equivalent(view.value(order.back()), to);
  }
};

// The path that the breadth-first search's parents give, from its start to
// the last vertex reached if that is `to`; otherwise empty.
template <class T>
struct path_to {
  const T& to;
  template <class View>
  std::vector<T> operator()(const View& view,
                            const std::vector<typename View::handle>& order) const {
    std::vector<T> path;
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

// Runs search(view, start, order) on the map and, if that grows too large,
// again on an index of the whole graph; finish(view, order) makes the result.
template <class Result, class T, class Search, class Finish>
Result searchFrom(const graph<T>& g, const T& start, const Search& search, const Finish& finish) {
  {
    local_view<T> view(g, localBudget(g));
    std::vector<const T*> order;
    if (search(view, &start, order)) {
      return finish(view, order);
    }
  }
  // The map view gives up only after stepping over edges from `start`, so
  // `start` is a vertex of the index.
  const index<T> ix = buildIndex(g);
  indexed_view<T> view(ix);
  std::vector<std::size_t> order;
  search(view, ix.find(start), order);
  return finish(view, order);
}

// Depth-first search over the whole index for a cycle, roots ascending;
// returns the vertices of the first one found, in edge order, or nothing.
template <class T>
std::vector<std::size_t> findCycle(const index<T>& ix) {
  enum : unsigned char { kNew, kOnPath, kDone };
  std::vector<unsigned char> state(ix.size(), kNew);
  struct frame {
    std::size_t vertex, next;
  };
  std::vector<frame> path;
  for (std::size_t root = 0; root < ix.size(); ++root) {
    if (state[root] != kNew) {
      continue;
    }
    state[root] = kOnPath;
    path.push_back(frame{root, ix.offsets[root]});
    while (!path.empty()) {
      frame& top = path.back();
      if (top.next == ix.offsets[top.vertex + 1]) {
        state[top.vertex] = kDone;
        path.pop_back();
        continue;
      }
      const std::size_t to = ix.targets[top.next++];
      if (state[to] == kOnPath) {
        std::vector<std::size_t> cycle;
        std::size_t i = path.size();
        while (path[i - 1].vertex != to) {
          --i;
        }
        for (; i <= path.size(); ++i) {
          cycle.push_back(path[i - 1].vertex);
        }
        return cycle;
      }
      if (state[to] == kNew) {
        state[to] = kOnPath;
        path.push_back(frame{to, ix.offsets[to]});
      }
    }
  }
  return std::vector<std::size_t>();
}

}  // namespace graph_detail

// vertices()
//
// Returns V(g) ascending: every value of `g.nodes` and every value an edge
// names, each once. One walk of `edges` and O(E log V) comparisons.
template <class T>
std::vector<T> vertices(const graph<T>& g) {
  return graph_detail::buildIndex(g).values;
}

// successors()
//
// Returns the values w with an edge (v, w), ascending, as a forward range of
// `const T&` into the graph; iterating it copies no value. Empty when v has no
// outgoing edge or is not a vertex at all. O(log E) to start, plus one step for
// each successor less than v itself; then O(1) and one comparison a step.
// Valid until g's edges change.
template <class T>
successor_range<T> successors(const graph<T>& g, const graph_detail::value_arg<T>& v) {
  return successor_range<T>(graph_detail::firstEdgeFrom(g, v), g.edges.end());
}

// predecessors()
//
// Returns the values u with an edge (u, v), ascending. The edge map is ordered
// by source, so this walks all of it: O(E).
template <class T>
std::vector<T> predecessors(const graph<T>& g, const graph_detail::value_arg<T>& v) {
  std::vector<T> result;
  for (const auto& entry : g.edges) {
    if (graph_detail::equivalent(entry.first.second, v)) {
      result.push_back(entry.first.first);
    }
  }
  return result;
}

// breadthFirst()
//
// Returns `start`, then every vertex reachable from it in breadth-first order,
// each vertex's successors taken ascending; each vertex once. A start that is
// not a vertex, or has no successor, gives {start}. O(k log E) for the k edges
// reached, and O(E log V) at most.
template <class T>
std::vector<T> breadthFirst(const graph<T>& g, const graph_detail::value_arg<T>& start) {
  using namespace graph_detail;
  return searchFrom<std::vector<T>>(g, start, breadth_first<never>{never()}, values_of<T>());
}

// depthFirst()
//
// Returns the depth-first preorder from `start`: a vertex, then each of its
// successors not yet visited, ascending, each explored fully before the next.
// A start that is not a vertex gives {start}. Costs as breadthFirst.
template <class T>
std::vector<T> depthFirst(const graph<T>& g, const graph_detail::value_arg<T>& start) {
  using namespace graph_detail;
  return searchFrom<std::vector<T>>(g, start, depth_first(), values_of<T>());
}

// hasPath()
//
// Returns whether a path of zero or more edges leads from `from` to `to`; so
// hasPath(g, v, v) is true for every v. Stops as soon as `to` is reached.
// Costs as breadthFirst.
template <class T>
bool hasPath(const graph<T>& g, const graph_detail::value_arg<T>& from,
             const graph_detail::value_arg<T>& to) {
  using namespace graph_detail;
  return searchFrom<bool>(g, from, breadth_first<reaches<T>>{reaches<T>{to}}, reached<T>{to});
}

// shortestPath()
//
// Returns the vertices of a path with the fewest edges from `from` to `to`,
// `from` first and `to` last; of several, the lexicographically smallest
// (compared vertex by vertex from `from`). {from} when the two are the same
// value; empty when no path exists. Stops as soon as `to` is reached. Costs as
// breadthFirst.
template <class T>
std::vector<T> shortestPath(const graph<T>& g, const graph_detail::value_arg<T>& from,
                            const graph_detail::value_arg<T>& to) {
  using namespace graph_detail;
  return searchFrom<std::vector<T>>(g, from, breadth_first<reaches<T>>{reaches<T>{to}},
                                    path_to<T>{to});
}

// topologicalSort()
//
// For an acyclic g, `order` holds all of V(g), each vertex after all of its
// predecessors: the lexicographically smallest such order (of the vertices
// whose predecessors are all placed, the smallest comes next); `cycle` is
// empty. Otherwise `order` is empty and `cycle` holds one cycle v0..vk, no
// vertex twice, with edges v0->v1, ..., vk->v0 (a self-loop gives {v}).
// O(E log V) comparisons, then O(E + V log V).
template <class T>
topological_sort_result<T> topologicalSort(const graph<T>& g) {
  graph_detail::index<T> ix = graph_detail::buildIndex(g);
  std::vector<std::size_t> waiting(ix.size(), 0);  // predecessors not yet placed
  for (const std::size_t t : ix.targets) {
    ++waiting[t];
  }
  std::priority_queue<std::size_t, std::vector<std::size_t>, std::greater<std::size_t>> ready;
  for (std::size_t v = 0; v < ix.size(); ++v) {
    if (waiting[v] == 0) {
      ready.push(v);
    }
  }
  std::vector<std::size_t> order;
  order.reserve(ix.size());
  while (!ready.empty()) {
    const std::size_t v = ready.top();
    ready.pop();
    order.push_back(v);
    for (std::size_t e = ix.offsets[v]; e < ix.offsets[v + 1]; ++e) {
      if (--waiting[ix.targets[e]] == 0) {
        ready.push(ix.targets[e]);
      }
    }
  }
  topological_sort_result<T> result;
  std::vector<T>& out = order.size() == ix.size() ? result.order : result.cycle;
  if (order.size() != ix.size()) {
    order = graph_detail::findCycle(ix);
  }
  out.reserve(order.size());
  for (const std::size_t v : order) {
    out.push_back(std::move(ix.values[v]));  // each vertex appears once
  }
  return result;
}

// stronglyConnectedComponents()
//
// Returns the strongly connected components of g: every vertex in exactly one,
// each component ascending, the components ordered by their smallest value.
// O(E log V) comparisons, then O(E + V).
template <class T>
std::vector<std::vector<T>> stronglyConnectedComponents(const graph<T>& g) {
  using graph_detail::index;
  index<T> ix = graph_detail::buildIndex(g);
  const std::size_t npos = graph_detail::npos, n = ix.size();

  // Tarjan's algorithm with an explicit stack of (vertex, next edge).
  std::vector<std::size_t> number(n, npos), low(n), component(n, npos), open;
  std::vector<std::pair<std::size_t, std::size_t>> path;
  std::size_t counter = 0, components = 0;
  for (std::size_t root = 0; root < n; ++root) {
    if (number[root] != npos) {
      continue;
    }
    number[root] = low[root] = counter++;
    open.push_back(root);
    path.push_back(std::make_pair(root, ix.offsets[root]));
    while (!path.empty()) {
      const std::size_t v = path.back().first;
      std::size_t& next = path.back().second;
      if (next < ix.offsets[v + 1]) {
        const std::size_t w = ix.targets[next++];
        if (number[w] == npos) {
          number[w] = low[w] = counter++;
          open.push_back(w);
          path.push_back(std::make_pair(w, ix.offsets[w]));
        } else if (component[w] == npos) {
          low[v] = std::min(low[v], number[w]);
        }
        continue;
      }
      path.pop_back();
      if (!path.empty()) {
        const std::size_t parent = path.back().first;
        low[parent] = std::min(low[parent], low[v]);
      }
      if (low[v] == number[v]) {
        std::size_t w;
        do {
          w = open.back();
          open.pop_back();
          component[w] = components;
        } while (w != v);
        ++components;
      }
    }
  }

  // Renumber the components by their smallest vertex; ascending vertex order
  // then fills each one ascending.
  std::vector<std::size_t> slot(components, npos);
  std::vector<std::vector<T>> result;
  result.reserve(components);
  for (std::size_t v = 0; v < n; ++v) {
    std::size_t& s = slot[component[v]];
    if (s == npos) {
      s = result.size();
      result.emplace_back();
    }
    result[s].push_back(std::move(ix.values[v]));
  }
  return result;
}

#endif  // GRAPH_ALGORITHMS_H_
