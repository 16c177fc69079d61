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
// that `<` induces. Using a type that lacks one of them fails to compile with
// one error, which names the missing requirement. In C++20 the concept
// `graph_container::graph_node<T>` tells whether T meets them.
//
// A graph owns copies of every value given to it. Copying a graph copies
// everything, `nodes` first and then `edges`; the copy shares nothing with its
// source, and compares equal to it with `==`. A graph is not synchronized: use
// each one from one thread at a time.

#ifndef GRAPH_CONTAINER_H_
#define GRAPH_CONTAINER_H_

#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <type_traits>
#include <utility>

// Every name of the library is in an inline namespace named for the major
// version of its ABI, graph_container::v1: code names graph_container::x as
// ever, while objects built against another major version (with the compiled
// library, say) fail to link rather than link to the wrong layout.
namespace graph_container {
inline namespace v1 {
namespace detail {

// The detection idiom, written for C++11: is_detected<Op, Args...> is true
// exactly when Op<Args...> names a type. Every requirement trait of the
// library is one use of it.
template <class...>
struct make_void {
  using type = void;
};
template <class Void, template <class...> class Op, class... Args>
struct detector : std::false_type {};
template <template <class...> class Op, class... Args>
struct detector<typename make_void<Op<Args...>>::type, Op, Args...> : std::true_type {};
template <template <class...> class Op, class... Args>
using is_detected = detector<void, Op, Args...>;

// Whether `a < b` and `a == b` are well-formed for `const T&` operands and
// yield something usable as bool.
template <class T>
using less_result =
    decltype(static_cast<bool>(std::declval<const T&>() < std::declval<const T&>()));
template <class T>
using equal_result =
    decltype(static_cast<bool>(std::declval<const T&>() == std::declval<const T&>()));
template <class T>
using has_less = is_detected<less_result, T>;
template <class T>
using has_equal = is_detected<equal_result, T>;

// Names T without letting an argument deduce it, so that a function over a
// graph<std::string> can be called with "A".
template <class T>
struct identity {
  using type = T;
};
template <class T>
using value_arg = typename identity<T>::type;

// Orders pointers by the values they point to.
template <class T>
struct deref_less {
  bool operator()(const T* a, const T* b) const { return *a < *b; }
};

// Stands in for a node type that misses a requirement, once that has been
// reported: it has every operation the container uses, so that the rest of
// the container compiles quietly and the one message that names what is
// missing is all a user has to read.
struct unusable_node {
  unusable_node() = default;
  template <class U>
  unusable_node(const U&) {}  // NOLINT: converts from anything on purpose
  template <class U>
  unusable_node& operator=(const U&) {
    return *this;
  }
  bool operator<(const unusable_node&) const { return false; }
  bool operator==(const unusable_node&) const { return true; }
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
  static constexpr bool checked = true;
};

// Whether T meets every requirement on a node type.
template <class T>
struct is_node : std::integral_constant<bool, std::is_default_constructible<T>::value &&
                                                  std::is_copy_constructible<T>::value &&
                                                  std::is_copy_assignable<T>::value &&
                                                  has_less<T>::value && has_equal<T>::value> {};

// What the containers hold: T itself whenever T meets every requirement.
// Kept apart from the checks above, which a compiler may mark as broken.
template <class T>
using stored_node = typename std::conditional<is_node<T>::value, T, unusable_node>::type;

}  // namespace detail
}  // namespace v1
}  // namespace graph_container

// par<T>
//
// An ordered pair of node values, the key of an edge: the edge leads from
// `first` to `second`. Pairs are ordered lexicographically by (first, second),
// so (a, b) and (b, a) are different keys whenever a and b differ.
template <class T>
struct par {
  static_assert(graph_container::detail::node_requirements<T>::checked, "");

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
  static_assert(graph_container::detail::node_requirements<T>::checked, "");

 public:
  using value_type = T;
  using size_type = std::size_t;

 private:
  // T itself. (For a T that misses a requirement, reported once when graph<T>
  // is named, a stand-in that keeps the compiler from reporting it again.)
  using stored_type = graph_container::detail::stored_node<T>;

 public:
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
    par<stored_type> key = makeKey(a, b);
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
  std::set<stored_type> nodes;
  std::map<par<stored_type>, std::int32_t> edges;

 private:
  // Builds the lookup key the way every edge operation does: a
  // default-constructed pair whose fields are then assigned.
  static par<stored_type> makeKey(const T& a, const T& b) {
    par<stored_type> key;
    key.first = a;
    key.second = b;
    return key;
  }
};

// operator==, operator!=
//
// Whether two graphs hold equal `nodes` and equal `edges`: the same number of
// each, and value by value, in order, equal by T's `==` (with the same
// marks). O(N + E) comparisons; throws only what T's `==` throws.
template <class T>
bool operator==(const graph<T>& a, const graph<T>& b) {
  if (a.nodes.size() != b.nodes.size() || a.edges.size() != b.edges.size()) {
    return false;
  }
  auto node = b.nodes.begin();
  for (const auto& v : a.nodes) {
    if (!(v == *node++)) {
      return false;
    }
  }
  auto edge = b.edges.begin();
  for (const auto& e : a.edges) {
    if (!(e.first.first == edge->first.first) || !(e.first.second == edge->first.second) ||
        e.second != edge->second) {
      return false;
    }
    ++edge;
  }
  return true;
}

template <class T>
bool operator!=(const graph<T>& a, const graph<T>& b) {
  return !(a == b);
}

// The library's own namespace names the same two templates, so that code
// written against graph_container:: (or with `using namespace
// graph_container;`) finds them there.
namespace graph_container {
inline namespace v1 {
using ::graph;
using ::par;

#if defined(__cpp_concepts) && __cpp_concepts >= 201907L && __cplusplus >= 202002L
// graph_node<T>
//
// Whether T can be the node type of `par` and `graph`, for constraining code
// of one's own in C++20: default construction, copy construction, copy
// assignment, `<` and `==` on const values.
template <class T>
concept graph_node = detail::is_node<T>::value;
#endif
}  // namespace v1
}  // namespace graph_container

#endif  // GRAPH_CONTAINER_H_
