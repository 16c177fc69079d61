// graph_container/schedule.h
//
// The critical path and the schedule of a plan: a graph whose edge a -> b
// says that step a must finish before step b starts, and a duration for each
// step, as free function templates in namespace graph_container over a
// `graph<T>` or a `graph_index<T>`:
//
//   graph<std::string> plan;
//   plan.addEdge("design", "build").addEdge("design", "docs").addEdge("build", "ship");
//   std::map<std::string, int> days{{"design", 3}, {"build", 10}, {"docs", 4}, {"ship", 1}};
//   const auto duration = [&](const std::string& step) { return days.at(step); };
//   criticalPath(plan, duration).path;    // {"design", "build", "ship"}: 14 days
//   schedule(plan, duration).steps[1];    // docs: start 3, finish 7, may start as late as 10
//
// `duration` is any callable taking `const T&` and returning an arithmetic
// type D (int, double, std::chrono's rep, ...); it is called once for each
// value of V(g), in ascending order. A duration must not be negative, NaN or
// infinite: such a plan is refused with std::invalid_argument, naming nothing
// of T. A plan whose length does not fit D (an integer sum that would
// overflow, a floating-point one that would be infinite) is refused with
// std::overflow_error.
// Results are deterministic; a graph with a cycle has no plan, and the
// result holds the cycle topologicalSort gives instead. Nothing recurses.
// Exceptions from T, from `duration` or from the allocator propagate; g is
// never changed.
//
// Functions                       result
//   criticalPath(g, duration)     the path whose durations sum highest, and that sum
//   schedule(g, duration)         each step's earliest and latest start and finish, and slack

#ifndef GRAPH_CONTAINER_SCHEDULE_H_
#define GRAPH_CONTAINER_SCHEDULE_H_

#include <cstddef>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <vector>

#include "graph_container.h"
#include "graph_container/detail/adjacency.h"
#include "graph_container/detail/cycles.h"
#include "graph_container/detail/dispatch.h"
#include "graph_container/detail/order.h"
#include "graph_container/index.h"

namespace graph_container {
inline namespace v1 {

// critical_path_result<T, D>
//
// `path`: the longest chain of steps, each with an edge to the next, whose
// durations sum highest; of several, the lexicographically smallest (compared
// value by value from the first, a prefix before its extensions), so it ends
// as soon as the sum is reached. `length`: that sum, the plan's length (D()
// for an empty graph). On a cycle, `path` is empty, `length` is D() and
// `cycle` holds it.
template <class T, class D>
struct critical_path_result {
  std::vector<T> path;
  D length = D();
  std::vector<T> cycle;
};

// schedule_step<T, D>
//
// One step of a schedule that starts at time D() and lasts the plan's length:
// the earliest a step can start is when all steps before it can have
// finished; the latest it can finish without delaying the plan is when the
// first step after it must start (the plan's length if none does). slack =
// latestStart - earliestStart: how long it may slip; 0 on a critical path.
template <class T, class D>
struct schedule_step {
  T value;
  D earliestStart, earliestFinish, latestStart, latestFinish, slack;
};

// schedule_result<T, D>
//
// `steps`: every value of V(g), ascending; `length`: the plan's length, as
// criticalPath gives it. On a cycle, `steps` is empty and `cycle` holds it.
template <class T, class D>
struct schedule_result {
  std::vector<schedule_step<T, D>> steps;
  D length = D();
  std::vector<T> cycle;
};

namespace detail {

// The type a duration callable F gives for a T.
template <class T, class F>
using duration_of =
    typename std::decay<decltype(std::declval<const F&>()(std::declval<const T&>()))>::type;

// The durations of the index's vertices, ascending by value; refuses a
// negative, NaN or infinite one.
template <class D, class T, class F>
std::vector<D> durationsOf(const graph_index<T>& ix, const F& duration) {
  static_assert(std::is_arithmetic<D>::value, "graph_container: a duration must be arithmetic");
  std::vector<D> out;
  out.reserve(ix.size());
  for (std::size_t v = 0; v < ix.size(); ++v) {
    const D d = duration(as_value<T>(valueRef(ix.values(), v)));
    if (d != d) {
      throw std::invalid_argument("graph_container: a duration is NaN");
    }
    if (d < D()) {
      throw std::invalid_argument("graph_container: a duration is negative");
    }
    if (std::numeric_limits<D>::has_infinity && d == std::numeric_limits<D>::infinity()) {
      throw std::invalid_argument("graph_container: a duration is infinite");
    }
    out.push_back(d);
  }
  return out;
}

// start + d, where both are 0 or more; throws std::overflow_error where the
// sum does not fit D (or, for floating point, is infinite).
template <class D>
D finishOf(D start, D d) {
  const bool fits = std::is_floating_point<D>::value ? !(start + d > std::numeric_limits<D>::max())
                                                     : !(start > std::numeric_limits<D>::max() - d);
  if (!fits) {
    throw std::overflow_error("graph_container: the plan's length does not fit the duration type");
  }
  return static_cast<D>(start + d);
}

// A plan: its durations, its smallest topological order, and its times.
// Earliest starts and finishes in topological order, each start the largest
// finish before it; then latest finishes in reverse order, each the smallest
// latest start after it. Every figure is one stored sum or another's copy, so
// equal figures are exactly equal, for floating-point durations too; no
// figure exceeds the length, so once each finish fits D, all of them do.
template <class D>
struct plan_times {
  std::vector<D> d;
  std::vector<std::uint32_t> order;
  std::vector<D> earliestStart, earliestFinish, latestFinish;
  D length = D();

  // Fills the plan of ix; false, with `cycle` filled instead, when it has a
  // cycle. Throws what durationsOf and finishOf throw.
  template <class S, class T, class F>
  bool solve(const graph_index<T>& g, const F& duration, std::vector<S>& cycle) {
    d = durationsOf<D>(g, duration);
    const adjacency& ix = rowsOf(g);
    order = smallestTopologicalOrder(ix);
    if (order.size() != ix.size()) {
      cycle = valuesAt<S>(g, findCycle(ix));
      return false;
    }
    earliestStart.assign(ix.size(), D());
    earliestFinish.resize(ix.size());
    latestFinish.resize(ix.size());
    for (const std::uint32_t v : order) {
      earliestFinish[v] = finishOf(earliestStart[v], d[v]);
      length = length < earliestFinish[v] ? earliestFinish[v] : length;
      for (const std::uint32_t w : ix.successors(v)) {
        if (earliestStart[w] < earliestFinish[v]) {
          earliestStart[w] = earliestFinish[v];
        }
      }
    }
    for (std::size_t i = order.size(); i-- > 0;) {
      const std::uint32_t v = order[i];
      D finish = length;
      for (const std::uint32_t w : ix.successors(v)) {
        const D start = static_cast<D>(latestFinish[w] - d[w]);
        finish = start < finish ? start : finish;
      }
      latestFinish[v] = finish;
    }
    return true;
  }
};

// The lexicographically smallest path whose durations sum to the length: a
// path sums to it exactly when it starts at time D(), each step starts as the
// one before it finishes, and the last finishes at the length. `complete[v]`:
// such a chain leads from v to a step that finishes at the length.
template <class D>
std::vector<std::uint32_t> criticalVertices(const adjacency& ix, const plan_times<D>& t) {
  std::vector<unsigned char> complete(ix.size(), 0);
  for (std::size_t i = t.order.size(); i-- > 0;) {
    const std::uint32_t v = t.order[i];
    complete[v] = t.earliestFinish[v] == t.length ? 1 : 0;
    for (const std::uint32_t w : ix.successors(v)) {
      complete[v] |= complete[w] && t.earliestStart[w] == t.earliestFinish[v] ? 1 : 0;
    }
  }
  std::vector<std::uint32_t> path;
  std::uint32_t v = 0;
  while (v < ix.size() && !(complete[v] && t.earliestStart[v] == D())) {
    ++v;
  }
  while (v < ix.size()) {
    path.push_back(v);
    if (t.earliestFinish[v] == t.length) {
      break;  // a prefix comes before its extensions
    }
    std::uint32_t next = kNoVertex;
    for (const std::uint32_t w : ix.successors(v)) {
      if (complete[w] && t.earliestStart[w] == t.earliestFinish[v]) {
        next = w;
        break;
      }
    }
    v = next;
  }
  return path;
}

}  // namespace detail

// criticalPath()
//
// The path of steps whose durations sum highest, and that sum; see
// critical_path_result. O(V log V + E) on an index, after one call of
// `duration` a value. Throws std::invalid_argument for a negative, NaN or
// infinite duration, std::overflow_error when the length does not fit D.
template <class G, class F>
critical_path_result<detail::value_of<G>, detail::duration_of<detail::value_of<G>, F>> criticalPath(
    const G& g, const F& duration);

// schedule()
//
// Every step's earliest and latest start and finish, and its slack, and the
// plan's length; see schedule_result. O(V log V + E) on an index. Throws
// std::invalid_argument for a negative, NaN or infinite duration,
// std::overflow_error when the length does not fit D.
template <class G, class F>
schedule_result<detail::value_of<G>, detail::duration_of<detail::value_of<G>, F>> schedule(
    const G& g, const F& duration);

// ---------------------------------------------------------------------------
// Implementation, on detail::stored_node<T> as in <graph_container/algorithms.h>.

template <class G, class F>
critical_path_result<detail::value_of<G>, detail::duration_of<detail::value_of<G>, F>> criticalPath(
    const G& g, const F& duration) {
  using T = detail::value_of<G>;
  using D = detail::duration_of<T, F>;
  using S = detail::stored_node<T>;
  const detail::index_for<T> ix(g);
  critical_path_result<S, D> result;
  detail::plan_times<D> plan;
  if (plan.solve(*ix, duration, result.cycle)) {
    result.length = plan.length;
    result.path = detail::valuesAt<S>(*ix, detail::criticalVertices(ix.rows(), plan));
  }
  return detail::cast_result<critical_path_result<T, D>>(std::move(result));
}

template <class G, class F>
schedule_result<detail::value_of<G>, detail::duration_of<detail::value_of<G>, F>> schedule(
    const G& g, const F& duration) {
  using T = detail::value_of<G>;
  using D = detail::duration_of<T, F>;
  using S = detail::stored_node<T>;
  const detail::index_for<T> ix(g);
  schedule_result<S, D> result;
  detail::plan_times<D> plan;
  if (plan.solve(*ix, duration, result.cycle)) {
    result.length = plan.length;
    result.steps.reserve(ix->size());
    for (std::uint32_t v = 0; v < ix->size(); ++v) {
      const D latestStart = static_cast<D>(plan.latestFinish[v] - plan.d[v]);
      result.steps.push_back(schedule_step<S, D>{
          ix->values()[v], plan.earliestStart[v], plan.earliestFinish[v], latestStart,
          plan.latestFinish[v], static_cast<D>(latestStart - plan.earliestStart[v])});
    }
  }
  return detail::cast_result<schedule_result<T, D>>(std::move(result));
}

}  // namespace v1
}  // namespace graph_container

#endif  // GRAPH_CONTAINER_SCHEDULE_H_
