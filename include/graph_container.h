// graph_container.h
//
// A header-only container for a directed graph over values of a node type T.
//
//   graph<std::string> g;
//   g.addNode("A").addNode("B");
//   g.addEdge("A", "B");
//   g.hasEdge("A", "B");  // true
//   g.hasEdge("B", "A");  // false: edges are directed
//
// A `graph<T>` holds two independent collections:
//
//   * `nodes`, an ordered set of node values;
//   * `edges`, an ordered map from `par<T>`, the ordered pair (from, to), to a
//     mark that is 1 for every edge the container stores.
//
// Edges and nodes are not tied to each other: an edge may name values that were
// never added as nodes, adding an edge adds no node, and removing an edge removes
// no node. There is no operation that removes a node.
//
// No operation reports an error. Adding what is present, removing what is absent
// and asking about what is absent are ordinary calls. Exceptions thrown by T or by
// the allocator propagate to the caller; every operation then leaves the graph
// as it was (strong guarantee), except copy assignment (basic guarantee).
//
// Requirements on T: default construction, copy construction, copy assignment,
// `operator<` (a strict weak order) and `operator==` agreeing with the equivalence
// that `<` induces. Using a type that lacks one of them fails to compile with a
// message naming the missing requirement.
//
// A graph owns copies of every value given to it. Copying a graph copies
// everything, `nodes` first and then `edges`; the copy shares nothing with its
// source. A graph is not synchronized: use each one from one thread at a time.

#ifndef GRAPH_CONTAINER_H_
#define GRAPH_CONTAINER_H_

#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <type_traits>
#include <utility>

namespace graph_detail {

// Whether `a < b` and `a == b` are well-formed for `const T&` operands and
// yield something usable as bool. Written without concepts so that it works
// in every language mode from C++11 on.
template <class T, class = void>
struct has_less : std::false_type {};
template <class T>
struct has_less<T, decltype(void(static_cast<bool>(std::declval<const T&>() <
                                                   std::declval<const T&>())))> : std::true_type {};

template <class T, class = void>
struct has_equal : std::false_type {};
template <class T>
struct has_equal<T, decltype(void(static_cast<bool>(std::declval<const T&>() ==
                                                    std::declval<const T&>())))> : std::true_type {
};

// Instantiated once per node type, so that each unmet requirement is reported
// exactly once, whether `par<T>` or `graph<T>` is named first.
template <class T>
struct node_requirements {
  static_assert(std::is_default_constructible<T>::value,
                "graph_container: node type must be default constructible");
  static_assert(std::is_copy_constructible<T>::value,
                "graph_container: node type must be copy constructible");
  static_assert(std::is_copy_assignable<T>::value,
                "graph_container: node type must be copy assignable");
  static_assert(has_less<T>::value,
                "graph_container: node type must have operator< (const T&, const T&)");
  static_assert(has_equal<T>::value,
                "graph_container: node type must have operator== (const T&, const T&)");
  static constexpr bool value = true;
};

}  // namespace graph_detail

// par<T>
//
// An ordered pair of node values, the key of an edge: the edge leads from
// `first` to `second`. Pairs are ordered lexicographically by (first, second),
// so (a, b) and (b, a) are different keys whenever a and b differ.
template <class T>
struct par {
  static_assert(graph_detail::node_requirements<T>::value, "");

  T first;   // the value the edge starts from
  T second;  // the value the edge leads to

  // Lexicographic order: `first` decides when the `first` values differ,
  // `second` decides when they are equal. Two comparisons of T at most on
  // `first` (`<`, then `==`) and one on `second`.
  bool operator<(const par& other) const {
    if (first < other.first) {
      return true;
    }
    return first == other.first && second < other.second;
  }
};

// graph<T>
//
// A directed graph: a set of node values and a map of directed edges. The data
// members are public so that callers can read them (for instance to list the
// nodes); code that writes to them directly takes over the invariant that every
// mark in `edges` is 1.
template <class T>
class graph {
  static_assert(graph_detail::node_requirements<T>::value, "");

 public:
  using value_type = T;
  using size_type = std::size_t;

  // The special members are the implicit ones. A default-constructed graph is
  // empty. Copy construction copies `nodes`, then `edges`, in O(N + E); if it
  // throws, the source is untouched and nothing leaks. Destruction releases
  // `edges`, then `nodes`. Copy assignment gives the basic guarantee; assigning
  // a fresh copy, `g = graph(other);`, gives the strong one.

  // addNode()
  //
  // Inserts a copy of `v` into `nodes`, unless an equivalent value is already
  // there. Returns `*this`, so calls chain. O(log N) comparisons. Strong
  // exception guarantee.
  graph& addNode(const T& v) {
    nodes.insert(v);
    return *this;
  }

  // addEdge()
  //
  // Stores the edge from `a` to `b` with mark 1, inserting it if absent; a
  // repeated call changes nothing. `nodes` is not touched. Returns `*this`, so
  // calls chain. One O(log E) lookup. Strong exception guarantee.
  graph& addEdge(const T& a, const T& b) {
    par<T> key = makeKey(a, b);
    auto it = edges.lower_bound(key);
    if (it == edges.end() || key < it->first) {
      it = edges.emplace_hint(it, std::move(key), 0);
    }
    it->second = 1;
    return *this;
  }

  // hasEdge()
  //
  // Returns true exactly when `edges` holds the pair (a, b) with mark 1; false
  // for an absent pair. Never inserts and changes nothing, although it is not a
  // const member. O(log E).
  bool hasEdge(const T& a, const T& b) {
    const auto it = edges.find(makeKey(a, b));
    return it != edges.end() && it->second == 1;
  }

  // removeEdge()
  //
  // Erases the edge from `a` to `b` if there is one; an absent pair is a no-op.
  // The reverse edge (b, a) and `nodes` are not touched. O(log E). Strong
  // exception guarantee.
  void removeEdge(const T& a, const T& b) { edges.erase(makeKey(a, b)); }

  // countEdges()
  //
  // Returns the number of entries in `edges`. O(1); never throws.
  size_type countEdges() const noexcept { return edges.size(); }

  // Declaration order matters: it makes copies build `nodes` before `edges`,
  // and destruction release `edges` before `nodes`.
  std::set<T> nodes;
  std::map<par<T>, std::int32_t> edges;

 private:
  // Builds the lookup key the way every edge operation does: a
  // default-constructed pair whose fields are then assigned.
  static par<T> makeKey(const T& a, const T& b) {
    par<T> key;
    key.first = a;
    key.second = b;
    return key;
  }
};

#endif  // GRAPH_CONTAINER_H_
