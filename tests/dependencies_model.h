// Plain reference versions of the functions of <graph_container/dependencies.h> and
// <graph_container/edit.h>, written from their definitions over the adjacency model of
// algorithm_model.h, and a check that compares them on a graph and on its
// index. Shared by the dependency tests, the algorithm tests and the fuzz
// target.

#ifndef DEPENDENCIES_MODEL_H_
#define DEPENDENCIES_MODEL_H_

#include <algorithm>
#include <cstddef>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <graph_container/dependencies.h>
#include <graph_container/edit.h>
#include "algorithm_model.h"
#include "graph_model.h"
#include "test_support.h"

using namespace graph_container;

namespace dependencies_model {

// The library's functions of the same names as the model's below.
using graph_container::descendants;
using graph_container::longestPath;

using algorithm_model::Adjacency;

// A set iterates in ascending order without duplicates, so the vector can be compared directly
// with a library result in that order.
template <class T>
std::vector<T> sorted(const std::set<T>& s) {
  return std::vector<T>(s.begin(), s.end());
}

// Every w reachable from each vertex by zero or more edges.
template <class T>
std::map<T, std::set<T>> reachability(const Adjacency<T>& m) {
  // Computed once per graph and passed to descendants and reduction, which would otherwise search
  // again for each vertex. Each set contains its own vertex, and both users depend on that.
  std::map<T, std::set<T>> reach;
  for (const T& v : m.vertices()) {
    reach[v] = m.reachable(v);
  }
  return reach;
}

// Every w != v reachable from v by one or more edges.
template <class T>
std::vector<T> descendants(const Adjacency<T>& m, const std::map<T, std::set<T>>& reach,
                           const T& v) {
  // One or more edges means one edge to a successor w, then zero or more from w, so the answer is
  // the union of the successors' sets. For x -> y and y -> x, the set of y is {x, y}; erasing x
  // leaves {y}.
  std::set<T> out;
  for (const T& w : m.successors(v)) {
    // at() throws if a successor has no entry, so reach must have been built from the same model.
    const std::set<T>& r = reach.at(w);
    out.insert(r.begin(), r.end());
  }
  // A cycle or self loop through v brings v back into the union.
  out.erase(v);
  return sorted(out);
}

// Level by level: a vertex stands in the first level after all of its
// predecessors' levels.
template <class T>
std::vector<std::vector<T>> generations(const Adjacency<T>& m) {
  // Requires an acyclic graph. The vertices of a cycle would wait for each other, left would never
  // become empty and the loop would not end; check calls this only after establishing that there
  // is no cycle.
  std::map<T, std::size_t> level;
  std::set<T> left = m.vertices();
  std::vector<std::vector<T>> out;
  while (!left.empty()) {
    std::vector<T> now;
    for (const T& v : left) {
      // Stays true for a vertex without predecessors, which puts it in the first level.
      bool ready = true;
      for (const T& u : m.predecessors(v)) {
        ready = ready && level.count(u) != 0;
      }
      if (ready) {
        now.push_back(v);
      }
    }
    // Levels are recorded only after the whole scan, so a vertex cannot count as placed for others
    // in its own round. For a -> b, b -> c and a -> c the rounds are {a}, {b}, {c}; recording
    // during the scan would let b join a.
    for (const T& v : now) {
      level[v] = out.size();
      left.erase(v);
    }
    out.push_back(now);
  }
  return out;
}

// An edge u -> v is kept when no other successor of u reaches v.
template <class T>
std::set<std::pair<T, T>> reduction(const Adjacency<T>& m, const std::map<T, std::set<T>>& reach) {
  // Meant for acyclic graphs, where each edge can be judged on its own. With a -> b, b -> c and a
  // -> c, the edge a -> c goes because b reaches c, while a -> b stays because c does not reach b.
  // On a cycle two edges could each make the other redundant, and both would be lost.
  std::set<std::pair<T, T>> kept;
  for (const T& u : m.vertices()) {
    for (const T& v : m.successors(u)) {
      bool redundant = false;
      for (const T& w : m.successors(u)) {
        // v itself must be skipped: it reaches itself by zero edges, which would make every edge
        // redundant.
        redundant = redundant || (!(w == v) && reach.at(w).count(v) != 0);
      }
      if (!redundant) {
        kept.insert(std::make_pair(u, v));
      }
    }
  }
  return kept;
}

// The best path from each vertex, memoized, by the definition: most edges,
// then lexicographically smallest.
template <class T>
std::vector<T> longestPath(const Adjacency<T>& m) {
  // Holds finished paths only. References into a std::map stay valid while other entries are
  // added, so from can return them across recursive calls.
  std::map<T, std::vector<T>> best;
  // The explicit return type keeps the result a reference to the stored path and not to a
  // temporary. An entry is stored only after all successors are done, so a cycle would recurse
  // without end; callers must pass an acyclic graph.
  std::function<const std::vector<T>&(const T&)> from = [&](const T& v) -> const std::vector<T>& {
    const auto it = best.find(v);
    if (it != best.end()) {
      return it->second;
    }
    std::vector<T> path(1, v);
    for (const T& w : m.successors(v)) {
      std::vector<T> candidate(1, v);
      const std::vector<T>& rest = from(w);
      candidate.insert(candidate.end(), rest.begin(), rest.end());
      // Comparing whole paths settles ties: with a -> b and a -> c, both of length two, {a, b}
      // wins. Using only the best path of each successor is enough, because the candidates through
      // w share the prefix v.
      if (candidate.size() > path.size() || (candidate.size() == path.size() && candidate < path)) {
        path = candidate;
      }
    }
    return best[v] = path;
  };
  // Stays empty for an empty graph; otherwise the first vertex's path, at least one long, replaces
  // it.
  std::vector<T> result;
  for (const T& v : m.vertices()) {
    const std::vector<T>& p = from(v);
    if (p.size() > result.size() || (p.size() == result.size() && p < result)) {
      result = p;
    }
  }
  return result;
}

// Stores each edge in both directions, then floods from each vertex not yet placed. Vertices are
// visited in ascending order, so the groups come out ordered by their smallest member.
template <class T>
std::vector<std::vector<T>> weakComponents(const Adjacency<T>& m) {
  std::map<T, std::set<T>> undirected;
  for (const T& u : m.vertices()) {
    undirected[u];
    for (const T& w : m.successors(u)) {
      undirected[u].insert(w);
      undirected[w].insert(u);
    }
  }
  std::vector<std::vector<T>> out;
  std::set<T> placed;
  for (const T& v : m.vertices()) {
    if (placed.count(v) != 0) {
      continue;
    }
    std::set<T> group;
    std::vector<T> stack(1, v);
    while (!stack.empty()) {
      // Copied, because pop_back destroys the element and the insertion below may reallocate the
      // stack.
      const T x = stack.back();
      stack.pop_back();
      // A vertex may be pushed several times, but it is expanded only on its first insertion,
      // which makes the loop end.
      if (group.insert(x).second) {
        stack.insert(stack.end(), undirected[x].begin(), undirected[x].end());
      }
    }
    placed.insert(group.begin(), group.end());
    out.push_back(sorted(group));
  }
  return out;
}

// Every elementary cycle, from its smallest vertex, sorted, by trying every
// path (a cycle stays within one strong component, so the paths do too).
// `complete` is false, and the list partial, when there are more than `cap`
// cycles or the paths tried pass a million steps.
template <class T>
std::vector<std::vector<T>> allCycles(const Adjacency<T>& m, std::size_t cap, bool& complete) {
  // Component number of each vertex. A path that leaves its strong component cannot return to the
  // start, so walk never follows such an edge.
  std::map<T, std::size_t> home;
  const std::vector<std::vector<T>> strong = m.components();
  for (std::size_t c = 0; c < strong.size(); ++c) {
    for (const T& v : strong[c]) {
      home[v] = c;
    }
  }
  std::vector<std::vector<T>> out;
  complete = true;
  std::size_t steps = 0;
  std::vector<T> path;
  // Extends path depth first, entering only vertices greater than start. Each cycle is thus found
  // once, from its smallest vertex: a -> b -> c -> a is recorded as {a, b, c} from a, and the walk
  // from b never enters a.
  std::function<void(const T&, const T&)> walk = [&](const T& start, const T& v) {
    for (const T& w : m.successors(v)) {
      // The step count runs across all starts. Once complete is false it stays false, so every
      // open call returns at its next successor and later starts stop at once.
      complete = complete && ++steps < 1000000;
      if (!complete) {
        return;
      }
      // A self loop closes here immediately, giving the cycle {start}.
      if (w == start) {
        out.push_back(path);
        // Exactly cap cycles still count as complete; the one after that stops the search.
        complete = out.size() <= cap;
      } else if (start < w && home[w] == home[start] &&
                 std::find(path.begin(), path.end(), w) == path.end()) {
        path.push_back(w);
        walk(start, w);
        path.pop_back();
      }
    }
  };
  for (const T& s : m.vertices()) {
    path.assign(1, s);
    walk(s, s);
  }
  // check compares prefixes of this list with the library's limited results, so the order matters.
  std::sort(out.begin(), out.end());
  return out;
}

// Judges one cycle alone, for graphs where allCycles gave up and there is no full list to compare
// with.
template <class T>
bool isCycleFromSmallest(const Adjacency<T>& m, const std::vector<T>& c) {
  return algorithm_model::isCycle(m, c) && *std::min_element(c.begin(), c.end()) == c.front();
}

// Compares every function of <graph_container/dependencies.h>, on g and on `ix`, with
// the definitions above; and the editing functions of <graph_container/edit.h> on
// copies of g. Returns an empty string on agreement, else what differed.

template <class T>
std::string check(const graph<T>& g, const graph_index<T>& ix, const Adjacency<T>& m,
                  const std::vector<T>& starts) {
  const std::map<T, std::set<T>> reach = reachability(m);
  // The ancestors of every vertex at once: u is one of v's when u reaches v.
  std::map<T, std::set<T>> up;
  for (const T& u : m.vertices()) {
    for (const T& w : descendants(m, reach, u)) {
      up[w].insert(u);
    }
  }
  for (const T& v : starts) {
    const std::size_t out = m.successors(v).size(), in = m.predecessors(v).size();
    if (outDegree(g, v) != out || outDegree(ix, v) != out || inDegree(g, v) != in ||
        inDegree(ix, v) != in) {
      return "outDegree or inDegree";
    }
    const std::vector<T> down = descendants(m, reach, v);
    // up has entries only for vertices with at least one ancestor, so a missing entry means an
    // empty list. Looking first also avoids creating one.
    const std::vector<T> above = up.count(v) != 0 ? sorted(up[v]) : std::vector<T>();
    if (descendants(g, v) != down || descendants(ix, v) != down) {
      return "descendants";
    }
    if (ancestors(g, v) != above || ancestors(ix, v) != above) {
      return "ancestors";
    }
  }
  bool acyclic = false;
  // Called only for the flag it sets; the order is not used here.
  m.topologicalOrder(acyclic);
  // Taken from the library, not from the model. The results below must report this same cycle, so
  // they are checked for agreement with topologicalSort.
  const std::vector<T> cycle = topologicalSort(ix).cycle;
  if (isAcyclic(g) != acyclic || isAcyclic(ix) != acyclic) {
    return "isAcyclic";
  }
  // On a cyclic graph the levels must be empty and only cycle is filled. The conditional also
  // keeps generations(m) from being called there, where it would not end.
  const topological_generations_result<T> levels = topologicalGenerations(g);
  if (levels.cycle != cycle ||
      levels.generations != (acyclic ? generations(m) : std::vector<std::vector<T>>()) ||
      topologicalGenerations(ix).generations != levels.generations) {
    return "topologicalGenerations";
  }
  const transitive_reduction_result<T> reduced = transitiveReduction(g);
  const std::set<std::pair<T, T>> kept =
      acyclic ? reduction(m, reach) : std::set<std::pair<T, T>>();
  // kept is an ordered set of pairs, so this list must be in ascending order to match. The nodes
  // are compared separately, since an edge list does not show isolated ones.
  const std::vector<std::pair<T, T>> got = graph_model::edgeList(reduced.reduced);
  if (reduced.cycle != cycle || std::vector<std::pair<T, T>>(kept.begin(), kept.end()) != got ||
      reduced.reduced.nodes != (acyclic ? g.nodes : std::set<T>()) ||
      graph_model::edgeList(transitiveReduction(ix).reduced) != got) {
    return "transitiveReduction";
  }
  // Expected to equal an index built from the reduced graph, which has just been verified against
  // the model.
  const transitive_reduction_index_result<T> reducedIndex = transitiveReductionIndex(ix);
  if (reducedIndex.cycle != cycle ||
      !test_support::sameIndex(reducedIndex.reduced,
                               acyclic ? graph_index<T>(reduced.reduced) : graph_index<T>())) {
    return "transitiveReductionIndex";
  }
  const longest_path_result<T> longest = longestPath(g);
  if (longest.cycle != cycle || longest.path != (acyclic ? longestPath(m) : std::vector<T>()) ||
      longestPath(ix).path != longest.path) {
    return "longestPath";
  }
  const condensation_result<T> condensed = condensation(g);
  const std::vector<std::vector<T>> strong = m.components();
  if (condensed.components != strong || condensation(ix).components != strong) {
    return "condensation components";
  }
  // A component is cyclic if it has several vertices or is a single one with a self loop, so
  // looking at c[0] is enough in the second case. None may exist exactly when the graph is
  // acyclic.
  std::vector<std::vector<T>> cyclic;
  for (const std::vector<T>& c : strong) {
    if (c.size() > 1 || m.successors(c[0]).count(c[0]) != 0) {
      cyclic.push_back(c);
    }
  }
  if (cyclicComponents(g) != cyclic || cyclicComponents(ix) != cyclic ||
      cyclic.empty() != acyclic) {
    return "cyclicComponents";
  }
  // Positions in strong serve as the node numbers of the condensed graph.
  std::map<T, std::size_t> home;
  for (std::size_t c = 0; c < strong.size(); ++c) {
    for (const T& v : strong[c]) {
      home[v] = c;
    }
  }
  // The set merges parallel edges: if a and b are in component 0 and c is in component 1, then a
  // -> c and b -> c become the single edge (0, 1).
  std::set<std::pair<std::size_t, std::size_t>> between;
  for (const T& u : m.vertices()) {
    for (const T& w : m.successors(u)) {
      if (home[u] != home[w]) {
        between.insert(std::make_pair(home[u], home[w]));
      }
    }
  }
  // Distinct unsigned numbers, as many as there are components and with the greatest one less than
  // that, can only be 0 to size - 1. The empty case is tested first because rbegin() must not be
  // dereferenced there.
  if (condensed.dag.nodes.size() != strong.size() ||
      (condensed.dag.nodes.empty() ? false : *condensed.dag.nodes.rbegin() != strong.size() - 1) ||
      graph_model::edgeList(condensed.dag) !=
          std::vector<std::pair<std::size_t, std::size_t>>(between.begin(), between.end())) {
    return "condensation dag";
  }
  if (weaklyConnectedComponents(g) != weakComponents(m) ||
      weaklyConnectedComponents(ix) != weakComponents(m)) {
    return "weaklyConnectedComponents";
  }
  bool complete = false;
  const std::vector<std::vector<T>> all = allCycles(m, 2000, complete);
  // A limit of 0 must give no cycles at all.
  for (const std::size_t limit :
       {std::size_t(0), std::size_t(1), std::size_t(7), std::size_t(40)}) {
    const std::vector<std::vector<T>> cycles = simpleCycles(g, limit);
    if (simpleCycles(ix, limit) != cycles || cycles.size() > limit) {
      return "simpleCycles on the index, or too many";
    }
    if (complete) {
      // Keeps the end iterator inside the list: with 3 cycles and a limit of 7, all 3 are
      // expected. With 10, the first 7 in sorted order are.
      const std::size_t want = std::min(limit, all.size());
      if (cycles != std::vector<std::vector<T>>(all.begin(),
                                                all.begin() + static_cast<std::ptrdiff_t>(want))) {
        return "simpleCycles";
      }
    } else {
      // Without the full list, only the form can be checked. Strictly ascending order also rules
      // out duplicates.
      for (std::size_t i = 0; i < cycles.size(); ++i) {
        if (!isCycleFromSmallest(m, cycles[i]) || (i > 0 && !(cycles[i - 1] < cycles[i]))) {
          return "simpleCycles (order or shape)";
        }
      }
    }
  }

  // Editing: reversed, inducedSubgraph and removeNode, by their definitions.
  const graph<T> back = reversed(g);
  // Swapping the ends breaks the order, so the list is sorted again: (a, c), (b, a) turns into (c,
  // a), (a, b).
  std::vector<std::pair<T, T>> turned;
  for (const std::pair<T, T>& e : graph_model::edgeList(g)) {
    turned.push_back(std::make_pair(e.second, e.first));
  }
  std::sort(turned.begin(), turned.end());
  if (back.nodes != g.nodes || graph_model::edgeList(back) != turned) {
    return "reversed";
  }
  std::vector<T> some;
  for (std::size_t i = 0; i < starts.size(); i += 2) {
    some.push_back(starts[i]);
    some.push_back(starts[i]);  // duplicates are allowed
  }
  const std::set<T> chosen(some.begin(), some.end());
  const graph<T> part = inducedSubgraph(g, some);
  // Built from g.nodes, so a chosen value that is not a node of g must not appear in the subgraph.
  std::set<T> partNodes;
  for (const T& n : g.nodes) {
    if (chosen.count(n) != 0) {
      partNodes.insert(n);
    }
  }
  std::vector<std::pair<T, T>> partEdges;
  for (const std::pair<T, T>& e : graph_model::edgeList(g)) {
    if (chosen.count(e.first) != 0 && chosen.count(e.second) != 0) {
      partEdges.push_back(e);
    }
  }
  if (part.nodes != partNodes || graph_model::edgeList(part) != partEdges) {
    return "inducedSubgraph";
  }
  // Each round edits a fresh copy, so removals do not add up and g remains the reference.
  for (std::size_t i = 0; i < starts.size(); i += 3) {
    graph<T> edited = g;
    // The result is the number of edges removed, with a self loop counted once. For a value that
    // is not in g, the expected nodes and edges are unchanged and the count is 0.
    const std::size_t erased = removeNode(edited, starts[i]);
    std::vector<std::pair<T, T>> left;
    for (const std::pair<T, T>& e : graph_model::edgeList(g)) {
      if (e.first != starts[i] && e.second != starts[i]) {
        left.push_back(e);
      }
    }
    std::set<T> nodesLeft = g.nodes;
    nodesLeft.erase(starts[i]);
    if (edited.nodes != nodesLeft || graph_model::edgeList(edited) != left ||
        erased != g.countEdges() - left.size()) {
      return "removeNode";
    }
  }
  return std::string();
}

// algorithm_model::check, then the check above on the same graph.
template <class T>
std::string checkAll(const graph<T>& g, const std::set<T>& nodes,
                     const std::set<std::pair<T, T>>& edges, const std::vector<T>& extraStarts,
                     std::size_t pathBand = 8) {
  std::string why = algorithm_model::check(g, nodes, edges, extraStarts, pathBand);
  if (!why.empty()) {
    return why;
  }
  // Built from the caller's sets and not read back from g, so an error in the container's own
  // storage cannot hide itself. The caller must pass the nodes and edges that g is supposed to
  // have.
  const Adjacency<T> m(nodes, edges);
  std::vector<T> starts(m.vertices().begin(), m.vertices().end());
  starts.insert(starts.end(), extraStarts.begin(), extraStarts.end());
  // The temporary index lives until check returns, which is long enough for the reference it
  // takes.
  return check(g, graph_index<T>(g), m, starts);
}

}  // namespace dependencies_model

#endif  // DEPENDENCIES_MODEL_H_
