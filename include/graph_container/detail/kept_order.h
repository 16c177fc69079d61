// Internal: a topological order of a graph over vertex numbers, kept up to
// date as arcs come and go, by the algorithm of Pearce and Kelly.
//
// An arc u -> w with u already before w costs nothing more; otherwise a
// search forward from w among the vertices placed up to u, and one backward
// from u among those placed down to w, find what must move, and only those
// vertices are reordered, within the places they held. Two cases cost O(1)
// more: a vertex with no arc into it moves to the front, one with no arc out
// of it to the back. Vertex numbers freed by release() are used again.
//
// Exception safety, for callers that keep other containers beside it:
// reserveVertex() and reserveArc() are the only members that allocate before
// a change; what follows them (addVertex, release, insertArc's rows) does not
// throw, but for the reordering's scratch space.

#ifndef GRAPH_CONTAINER_DETAIL_KEPT_ORDER_H_
#define GRAPH_CONTAINER_DETAIL_KEPT_ORDER_H_

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "graph_container/detail/adjacency.h"

namespace graph_container {
inline namespace v1 {
namespace detail {

class kept_order {
 public:
  using place_type = std::int64_t;

  kept_order() = default;

  // Vertices 0..n-1, placed by `order` (a topological order of `rows`, all n
  // vertices once each), with the arcs of `rows`.
  kept_order(const adjacency& rows, const std::vector<std::uint32_t>& order) {
    const std::uint32_t n = static_cast<std::uint32_t>(rows.size());
    out_.resize(n);
    in_.resize(n);
    place_.resize(n);
    mark_.assign(n, 0);
    for (std::uint32_t v = 0; v < n; ++v) {
      out_[v].assign(rows.successors(v).begin(), rows.successors(v).end());
      in_[v].assign(rows.predecessors(v).begin(), rows.predecessors(v).end());
    }
    for (std::uint32_t i = 0; i < n; ++i) {
      place_[order[i]] = i;
    }
    last_ = n;
  }

  // n vertices without arcs, vertex v at place places[v] (distinct places).
  explicit kept_order(const std::vector<place_type>& places)
      : out_(places.size()), in_(places.size()), place_(places), mark_(places.size(), 0) {
    last_ = places.empty() ? 0 : *std::max_element(places.begin(), places.end()) + 1;
    first_ = places.empty() ? -1 : *std::min_element(places.begin(), places.end()) - 1;
  }

  // Numbers ever handed out: every vertex is below it.
  std::uint32_t bound() const { return static_cast<std::uint32_t>(place_.size()); }
  const std::vector<std::uint32_t>& successors(std::uint32_t u) const { return out_[u]; }
  const std::vector<std::uint32_t>& predecessors(std::uint32_t u) const { return in_[u]; }
  bool hasArcs(std::uint32_t u) const { return !out_[u].empty() || !in_[u].empty(); }
  place_type place(std::uint32_t u) const { return place_[u]; }
  bool precedes(std::uint32_t u, std::uint32_t w) const { return place_[u] < place_[w]; }

  // Whether the arc u -> w is held: a look along the shorter of u's
  // out-arcs and w's in-arcs.
  bool hasArc(std::uint32_t u, std::uint32_t w) const {
    return out_[u].size() <= in_[w].size()
               ? std::find(out_[u].begin(), out_[u].end(), w) != out_[u].end()
               : std::find(in_[w].begin(), in_[w].end(), u) != in_[w].end();
  }

  // The number the next addVertex() gives, with room made for it (and for
  // the release() of one vertex) in every row. May throw; changes nothing
  // else.
  std::uint32_t reserveVertex() {
    const std::uint32_t u = free_.empty() ? vertexNumber(place_.size()) : free_.back();
    if (u == place_.size()) {
      roomForOneMore(out_);
      roomForOneMore(in_);
      roomForOneMore(place_);
      roomForOneMore(mark_);
    }
    if (free_.capacity() < place_.size() + 1) {
      free_.reserve(2 * (place_.size() + 1));  // so that release() never allocates
    }
    return u;
  }
  // A new vertex without arcs, placed last: the number reserveVertex() gave.
  // Never throws after reserveVertex().
  std::uint32_t addVertex() {
    if (free_.empty()) {
      out_.emplace_back();
      in_.emplace_back();
      place_.push_back(last_++);
      mark_.push_back(0);
      return static_cast<std::uint32_t>(place_.size() - 1);
    }
    const std::uint32_t u = free_.back();
    free_.pop_back();
    place_[u] = last_++;
    return u;
  }
  // Forgets vertex u, which has no arc, so that its number is used again.
  // Never throws.
  void release(std::uint32_t u) {
    std::vector<std::uint32_t>().swap(out_[u]);
    std::vector<std::uint32_t>().swap(in_[u]);
    free_.push_back(u);  // never more numbers than were made: room was reserved
  }

  // The cycle the arc a -> b would close, as vertex numbers a, b, ..., v (v
  // with an arc to a), through the fewest vertices; empty if b does not
  // reach a. A breadth-first search from b among the vertices placed before
  // a; `forward` receives what it reached, for insertArc.
  std::vector<std::uint32_t> cycleThrough(std::uint32_t a, std::uint32_t b,
                                          std::vector<std::uint32_t>& forward) {
    forward.clear();
    if (a == b) {
      return std::vector<std::uint32_t>(1, a);
    }
    if (!precedes(b, a) || in_[a].empty() || out_[b].empty()) {
      return std::vector<std::uint32_t>();
    }
    // Parents, for the path back: forward[i] was reached from
    // forward[trail[i]].
    std::vector<std::uint32_t> trail(1, 0);
    forward.assign(1, b);
    const std::uint32_t stamp = nextSearch();
    mark_[b] = stamp;
    const place_type limit = place_[a];
    for (std::size_t head = 0; head < forward.size(); ++head) {
      for (const std::uint32_t w : out_[forward[head]]) {
        if (w == a) {
          std::vector<std::uint32_t> cycle(1, a);
          for (std::size_t i = head;; i = trail[i]) {
            cycle.push_back(forward[i]);
            if (i == 0) {
              break;
            }
          }
          std::reverse(cycle.begin() + 1, cycle.end());
          forward.clear();
          return cycle;
        }
        if (mark_[w] != stamp && place_[w] < limit) {
          mark_[w] = stamp;
          forward.push_back(w);
          trail.push_back(static_cast<std::uint32_t>(head));
        }
      }
    }
    return std::vector<std::uint32_t>();
  }

  // Whether the arc a -> b would close a cycle: whether b reaches a. A search
  // forward from b among the vertices placed before a and one backward from
  // a among those placed after b, the one with less left to do taking the
  // next step, until they meet or one has nothing left: on a path both may
  // take, they meet after far fewer steps than one search alone. What they
  // found serves a following addCheckedArc(a, b).
  bool closesCycle(std::uint32_t a, std::uint32_t b) {
    checked_ = false;
    if (a == b) {
      return true;
    }
    if (!precedes(b, a) || in_[a].empty() || out_[b].empty()) {
      return false;
    }
    ahead_ = nextSearch();
    behind_ = nextSearch();
    if (ahead_ > behind_) {  // the stamps ran out in between
      return closesCycle(a, b);
    }
    search& fromB = searches_[0];
    search& toA = searches_[1];
    fromB.start(b, true, place_[a]);
    toA.start(a, false, place_[b]);
    mark_[b] = ahead_;
    mark_[a] = behind_;
    while (!fromB.done() && !toA.done()) {
      const bool met =
          fromB.left() <= toA.left() ? step(fromB, ahead_, behind_) : step(toA, behind_, ahead_);
      if (met) {
        return true;
      }
    }
    checked_ = true;
    return false;
  }

  // Adds the arc a -> b, for which closesCycle(a, b) was false just before,
  // after reserveArc(a, b), and reorders what must move: the searches that
  // check began are carried to their end rather than made again.
  void addCheckedArc(std::uint32_t a, std::uint32_t b) {
    if (!checked_) {
      std::vector<std::uint32_t> forward;
      insertArc(a, b, forward);
      return;
    }
    checked_ = false;
    out_[a].push_back(b);
    in_[b].push_back(a);
    while (step(searches_[0], ahead_, 0)) {
    }
    while (step(searches_[1], behind_, 0)) {
    }
    reorder(searches_[0].queue, searches_[1].queue);
  }

  // Room for the arc u -> w in both rows. May throw; changes nothing else.
  void reserveArc(std::uint32_t u, std::uint32_t w) {
    roomForOneMore(out_[u]);
    roomForOneMore(in_[w]);
  }
  // Adds the arc u -> w, which closes no cycle (cycleThrough(u, w, forward)
  // was empty), after reserveArc(u, w); reorders what must move. `forward`:
  // what that cycleThrough reached.
  void insertArc(std::uint32_t u, std::uint32_t w, std::vector<std::uint32_t>& forward) {
    out_[u].push_back(w);
    in_[w].push_back(u);
    if (place_[w] < place_[u]) {
      if (in_[u].empty()) {
        place_[u] = first_--;  // a vertex nothing leads to may stand first
      } else if (out_[w].empty()) {
        place_[w] = last_++;  // a vertex that leads nowhere may stand last
      } else {
        if (forward.empty()) {
          cycleThrough(u, w, forward);
        }
        const std::uint32_t stamp = nextSearch();
        searches_[1].start(u, false, place_[w]);
        mark_[u] = stamp;
        while (step(searches_[1], stamp, 0)) {
        }
        reorder(forward, searches_[1].queue);
      }
    }
  }

  // Removes the arc u -> w, which is held. Never throws; the order stays
  // valid as it is.
  void removeArc(std::uint32_t u, std::uint32_t w) {
    out_[u].erase(std::find(out_[u].begin(), out_[u].end(), w));
    in_[w].erase(std::find(in_[w].begin(), in_[w].end(), u));
  }
  // Removes every arc from and to u. Never throws.
  void removeArcsOf(std::uint32_t u) {
    for (const std::uint32_t w : out_[u]) {
      if (w != u) {
        in_[w].erase(std::find(in_[w].begin(), in_[w].end(), u));
      }
    }
    for (const std::uint32_t x : in_[u]) {
      if (x != u) {
        out_[x].erase(std::find(out_[x].begin(), out_[x].end(), u));
      }
    }
    out_[u].clear();
    in_[u].clear();
  }

 private:
  // Capacity for one more element, growing geometrically.
  template <class V>
  static void roomForOneMore(V& v) {
    if (v.size() == v.capacity()) {
      v.reserve(2 * v.size() + 1);
    }
  }
  // A stamp for a new search; all marks cleared when the stamps run out.
  std::uint32_t nextSearch() {
    if (++search_ == 0) {
      std::fill(mark_.begin(), mark_.end(), 0);
      search_ = 1;
    }
    return search_;
  }

  // One breadth-first search: forward along out-arcs among the vertices
  // placed before `limit`, or backward along in-arcs among those after it.
  struct search {
    std::vector<std::uint32_t> queue;  // every vertex reached
    std::size_t head = 0;              // the next to take a step from
    bool forward = true;
    place_type limit = 0;
    void start(std::uint32_t v, bool ahead, place_type bound) {
      queue.assign(1, v);
      head = 0;
      forward = ahead;
      limit = bound;
    }
    bool done() const { return head == queue.size(); }
    std::size_t left() const { return queue.size() - head; }
  };
  // Takes s's next step, marking what it reaches with `stamp`. True if it
  // reached a vertex marked `other` (0: none), or, for other == 0, if it
  // took a step.
  bool step(search& s, std::uint32_t stamp, std::uint32_t other) {
    if (s.done()) {
      return false;
    }
    const std::uint32_t x = s.queue[s.head++];
    for (const std::uint32_t w : s.forward ? out_[x] : in_[x]) {
      if (other != 0 && mark_[w] == other) {
        return true;
      }
      if (mark_[w] != stamp && (s.forward ? place_[w] < s.limit : place_[w] > s.limit)) {
        mark_[w] = stamp;
        s.queue.push_back(w);
      }
    }
    return other == 0;
  }

  // Moves the vertices of `forward` (those the new arc's head reaches, placed
  // up to its tail) after those of `backward` (those that reach its tail,
  // placed down to its head), within the places they held.
  void reorder(const std::vector<std::uint32_t>& forward,
               const std::vector<std::uint32_t>& backward) {
    // Each set by place; then the places both held, ascending, are dealt
    // out: the first to `backward`, the rest to `forward`, each in its own
    // order.
    std::vector<std::uint64_t>& f = sorting_[0];
    std::vector<std::uint64_t>& g = sorting_[1];
    byPlace(forward, f);
    byPlace(backward, g);
    std::size_t j = 0, k = 0;
    const auto next = [&]() {
      return j == f.size() || (k < g.size() && place_[vertexOf(g[k])] < place_[vertexOf(f[j])])
                 ? place_[vertexOf(g[k++])]
                 : place_[vertexOf(f[j++])];
    };
    // Every place is read before it is written: each set's are dealt out
    // only once both runs have been read that far.
    std::vector<place_type>& places = dealt_;
    places.clear();
    for (std::size_t i = 0; i < f.size() + g.size(); ++i) {
      places.push_back(next());
    }
    std::size_t i = 0;
    for (const std::uint64_t x : g) {
      place_[vertexOf(x)] = places[i++];
    }
    for (const std::uint64_t x : f) {
      place_[vertexOf(x)] = places[i++];
    }
  }

  static std::uint32_t vertexOf(std::uint64_t key) { return static_cast<std::uint32_t>(key); }
  // `keys`: the vertices of `set` ascending by place, each as its place
  // (from the smallest of the set) in the high 32 bits and itself in the
  // low, so that sorting compares integers and reads no other memory; sorted
  // through place_ where the places span 2^32 or more.
  void byPlace(const std::vector<std::uint32_t>& set, std::vector<std::uint64_t>& keys) const {
    keys.clear();
    if (set.empty()) {
      return;
    }
    place_type low = place_[set[0]], high = low;
    for (const std::uint32_t v : set) {
      low = std::min(low, place_[v]);
      high = std::max(high, place_[v]);
    }
    if (static_cast<std::uint64_t>(high - low) <= 0xFFFFFFFFu) {
      for (const std::uint32_t v : set) {
        keys.push_back(static_cast<std::uint64_t>(place_[v] - low) << 32 | v);
      }
      std::sort(keys.begin(), keys.end());
      return;
    }
    keys.assign(set.begin(), set.end());
    std::sort(keys.begin(), keys.end(), [this](std::uint64_t x, std::uint64_t y) {
      return place_[vertexOf(x)] < place_[vertexOf(y)];
    });
  }

  std::vector<std::vector<std::uint32_t>> out_, in_;
  std::vector<place_type> place_;     // by number: its place in the order
  place_type first_ = -1, last_ = 0;  // the places before the first and after the last
  std::vector<std::uint32_t> free_;   // numbers no longer used
  std::vector<std::uint32_t> mark_;   // by number: the search that last reached it
  std::uint32_t search_ = 0;
  search searches_[2];                     // forward from an arc's head, backward from its tail
  std::uint32_t ahead_ = 0, behind_ = 0;   // their stamps
  bool checked_ = false;                   // closesCycle was false: searches_ serve addCheckedArc
  std::vector<std::uint64_t> sorting_[2];  // reorder's scratch space
  std::vector<place_type> dealt_;
};

}  // namespace detail
}  // namespace v1
}  // namespace graph_container

#endif  // GRAPH_CONTAINER_DETAIL_KEPT_ORDER_H_
