// depq: the answers, one function a command (the table in commands.cpp
// names them).

#include "answers.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <graph_container/algorithms.h>
#include <graph_container/dependencies.h>
#include <graph_container/edit.h>
#include <graph_container/explain.h>
#include <graph_container/feedback.h>
#include <graph_container/io.h>
#include <graph_container/schedule.h>
#include <graph_container/snapshot.h>
#include "../tool_io.h"
#include "output.h"

namespace depq {

using namespace graph_container;

// The components of the condensation in the smallest topological order, one
// a line.
std::vector<std::vector<std::string>> condensedOrder(const Index& ix) {
  const condensation_result<std::string> c = condensation(ix);
  std::vector<std::vector<std::string>> lines;
  for (const std::size_t k : topologicalSort(c.dag).order) {
    lines.push_back(c.components[k]);
  }
  return lines;
}

// The generations of the condensation: each a list of components, ordered by
// their smallest values.
std::vector<std::vector<std::vector<std::string>>> condensedLayers(const Index& ix) {
  const condensation_result<std::string> c = condensation(ix);
  std::vector<std::vector<std::vector<std::string>>> layers;
  for (const std::vector<std::size_t>& level : topologicalGenerations(c.dag).generations) {
    layers.emplace_back();
    for (const std::size_t k : level) {
      layers.back().push_back(c.components[k]);
    }
    std::sort(layers.back().begin(), layers.back().end());
  }
  return layers;
}

// The edges of the transitive reduction between the components of c, each
// from the smallest value of one to the smallest of the other, ascending.
std::vector<std::vector<std::string>> reductionBetween(const condensation_result<std::string>& c) {
  std::vector<std::vector<std::string>> lines;
  for (const auto& e : transitiveReduction(c.dag).reduced.edges) {
    lines.push_back({c.components[e.first.first][0], c.components[e.first.second][0]});
  }
  std::sort(lines.begin(), lines.end());
  return lines;
}

// The graph that keeps every path of ix with the fewest edges between its
// strongly connected components: each component as one cycle through its
// values, ascending, and each edge of the condensation's transitive
// reduction from the smallest value of one component to the smallest of the
// other. Without cycles, the transitive reduction itself.
Index condensedReduction(const Index& ix) {
  const condensation_result<std::string> c = condensation(ix);
  Graph g;
  for (const std::vector<std::string>& component : c.components) {
    for (std::size_t k = 0; k < component.size() && component.size() > 1; ++k) {
      g.addEdge(component[k], component[(k + 1) % component.size()]);
    }
    if (component.size() == 1 && ix.hasEdge(ix.find(component[0]), ix.find(component[0]))) {
      g.addEdge(component[0], component[0]);
    }
    g.addNode(component[0]);
  }
  for (const std::vector<std::string>& e : reductionBetween(c)) {
    g.addEdge(e[0], e[1]);
  }
  return Index(g);
}

Failure answerOrder(const Request& request, const Input& in, Printer& out) {
  if (request.has(kCondense)) {
    out.lines(condensedOrder(in.index));
    return kAnswered;
  }
  const topological_sort_result<std::string> sorted = topologicalSort(in.index);
  if (!sorted.cycle.empty()) {
    return cycleFailure(in, sorted.cycle);
  }
  out.values(sorted.order);
  return kAnswered;
}

Failure answerLayers(const Request& request, const Input& in, Printer& out) {
  if (request.has(kCondense)) {
    out.groups(condensedLayers(in.index));
    return kAnswered;
  }
  const topological_generations_result<std::string> levels = topologicalGenerations(in.index);
  if (!levels.cycle.empty()) {
    return cycleFailure(in, levels.cycle);
  }
  out.lines(levels.generations);
  return kAnswered;
}

Failure answerCycles(const Request& request, const Input& in, Printer& out) {
  out.lines(request.has(kSimple) ? simpleCycles(in.index, request.number(kSimple, 0))
                                 : cyclicComponents(in.index));
  return kAnswered;
}

Failure answerReduce(const Request& request, const Input& in, Printer& out) {
  if (request.has(kCondense)) {
    out.graph(condensedReduction(in.index), request.tsort);
    return kAnswered;
  }
  const transitive_reduction_index_result<std::string> reduced = transitiveReductionIndex(in.index);
  if (!reduced.cycle.empty()) {
    return cycleFailure(in, reduced.cycle);
  }
  out.graph(reduced.reduced, request.tsort);
  return kAnswered;
}

// The vertices within `depth` edges of the `starts`, following the edges
// (forward), against them (backward), or both: the starts first, then the
// rest. At most `limit` vertices.
std::vector<Index::vertex> within(const Index& ix, const std::vector<Index::vertex>& starts,
                                  std::size_t depth, bool forward, bool backward,
                                  std::size_t limit = SIZE_MAX) {
  std::vector<bool> seen(ix.size(), false);
  std::vector<Index::vertex> found;
  for (const Index::vertex s : starts) {
    if (!seen[s.number()]) {
      seen[s.number()] = true;
      found.push_back(s);
    }
  }
  std::size_t first = 0;  // where the last frontier begins in `found`
  for (std::size_t d = 0; d < depth && first < found.size(); ++d) {
    const std::size_t last = found.size();
    for (std::size_t i = first; i < last; ++i) {
      for (int way = 0; way < 2; ++way) {
        if (!(way == 0 ? forward : backward)) {
          continue;
        }
        for (const Index::vertex w :
             way == 0 ? ix.successors(found[i]) : ix.predecessors(found[i])) {
          if (!seen[w.number()]) {
            if (found.size() == limit) {
              return found;
            }
            seen[w.number()] = true;
            found.push_back(w);
          }
        }
      }
    }
    first = last;
  }
  return found;
}

std::vector<Index::vertex> verticesOf(const Index& ix, const std::vector<std::string>& values) {
  std::vector<Index::vertex> vertices;
  for (const std::string& v : values) {
    vertices.push_back(ix.find(v));
  }
  return vertices;
}

// descendants and ancestors (forward or not) of one or more values, within
// --depth N if given: what they reach, the starts themselves left out.
Failure answerReach(const Request& request, const Input& in, Printer& out, bool Forward) {
  const std::vector<Index::vertex> starts = verticesOf(in.index, request.values);
  std::vector<bool> chosen(in.index.size(), false);
  for (const Index::vertex v :
       within(in.index, starts, request.number(kDepth, SIZE_MAX), Forward, !Forward)) {
    chosen[v.number()] = true;
  }
  for (const Index::vertex s : starts) {
    chosen[s.number()] = false;
  }
  out.values(in.index, chosen);
  return kAnswered;
}

// successors and predecessors (forward or not) of one or more values: those
// one edge away from some V, V's themselves among them only so.
Failure answerNeighbours(const Request& request, const Input& in, Printer& out, bool Forward) {
  if (request.values.size() == 1) {
    out.values(Forward ? successors(in.index, request.values[0])
                       : predecessors(in.index, request.values[0]));
    return kAnswered;
  }
  std::vector<Index::vertex> found;
  for (const Index::vertex v : verticesOf(in.index, request.values)) {
    for (const Index::vertex w : Forward ? in.index.successors(v) : in.index.predecessors(v)) {
      found.push_back(w);
    }
  }
  std::sort(found.begin(), found.end());
  found.erase(std::unique(found.begin(), found.end()), found.end());
  std::vector<std::string> values;
  for (const Index::vertex v : found) {
    values.push_back(in.index.value(v));
  }
  out.values(values);
  return kAnswered;
}

Failure noPath(const Request& request) {
  return Failure{1, "no path from " + shown(request.values[0]) + " to " + shown(request.values[1])};
}

Failure answerPath(const Request& request, const Input& in, Printer& out) {
  const std::vector<std::string> path =
      shortestPath(in.index, request.values[0], request.values[1]);
  if (path.empty()) {
    return noPath(request);
  }
  out.values(path);
  return kAnswered;
}

Failure answerWhy(const Request& request, const Input& in, Printer& out) {
  const Graph why = pathsSubgraph(in.index, request.values[0], request.values[1]);
  if (why.nodes.empty()) {
    return noPath(request);
  }
  if (request.has(kDot)) {
    out.picture(why);
  } else {
    out.graph(Index(why), request.tsort);
  }
  return kAnswered;
}

Failure answerDominators(const Request& request, const Input& in, Printer& out) {
  out.pairs(immediateDominators(in.index, request.values[0]));
  return kAnswered;
}

Failure answerImpact(const Request& request, const Input& in, Printer& out) {
  out.values(dominatedBy(in.index, request.values[0], request.values[1]));
  return kAnswered;
}

// The values are found through a hash table, not by binary search: most of
// the work of a query that the labels answer; and asked a few thousand at a
// time, whose lookups load ahead (bench: depq reach).
Failure answerReachQueries(const Request& request, const Input& in, Printer& out) {
  const reach_index<std::string> reach(in.index);
  std::vector<bool> answers;
  std::vector<std::pair<std::string, std::string>> waiting;
  const auto ask = [&] {
    const std::vector<bool> got = reach.reaches(waiting);  // outside values reach themselves
    answers.insert(answers.end(), got.begin(), got.end());
    waiting.clear();
  };
  const Failure read =
      readQueries(request.values[0], [&](const std::string& a, const std::string& b) {
        waiting.emplace_back(a, b);
        if (waiting.size() == 4096) {
          ask();
        }
      });
  if (read.status != 0) {
    return read;
  }
  ask();
  out.booleans(answers);
  return kAnswered;
}

// The durations read from --durations FILE2, by vertex number, as the
// duration callable of criticalPath and schedule.
struct plan_durations {
  const Index& ix;
  std::vector<double> of;
  double operator()(const std::string& v) const { return of[ix.find(v).number()]; }
};

// Reads --durations FILE2 and returns answer(durations); a plan whose length
// is beyond the largest double is refused.
template <class Answer>
Failure withDurations(const Request& request, const Input& in, const Answer& answer) {
  plan_durations durations{in.index, {}};
  const std::string& file = request.argument(kDurations);
  const Failure read = readDurations(file, in.index, durations.of);
  if (read.status != 0) {
    return read;
  }
  try {
    return answer(durations);
  } catch (const std::overflow_error&) {
    return Failure{2, file + ": the durations sum beyond the largest number (about 1.8e308)"};
  }
}

Failure printCritical(const plan_durations& durations, const Input& in, Printer& out) {
  const critical_path_result<std::string, double> critical = criticalPath(in.index, durations);
  if (!critical.cycle.empty()) {
    return cycleFailure(in, critical.cycle);
  }
  out.pathAndLength(critical.path, critical.length);
  return kAnswered;
}

Failure printSchedule(const plan_durations& durations, const Input& in, Printer& out) {
  const schedule_result<std::string, double> plan = schedule(in.index, durations);
  if (!plan.cycle.empty()) {
    return cycleFailure(in, plan.cycle);
  }
  std::vector<std::string> values;
  std::vector<std::vector<double>> columns(5);
  for (const schedule_step<std::string, double>& step : plan.steps) {
    values.push_back(step.value);
    const double numbers[] = {step.earliestStart, step.earliestFinish, step.latestStart,
                              step.latestFinish, step.slack};
    for (std::size_t k = 0; k < 5; ++k) {
      columns[k].push_back(numbers[k]);
    }
  }
  out.records({"earliest_start", "earliest_finish", "latest_start", "latest_finish", "slack"},
              values, columns);
  return kAnswered;
}

Failure answerCritical(const Request& request, const Input& in, Printer& out) {
  return withDurations(request, in,
                       [&](const plan_durations& d) { return printCritical(d, in, out); });
}

Failure answerSchedule(const Request& request, const Input& in, Printer& out) {
  return withDurations(request, in,
                       [&](const plan_durations& d) { return printSchedule(d, in, out); });
}

Failure answerCut(const Request&, const Input& in, Printer& out) {
  const feedback_edges_result<std::string> cut = feedbackEdges(in.index);
  Graph g;
  for (const std::pair<std::string, std::string>& e : cut.edges) {
    g.addEdge(e.first, e.second);
  }
  out.graph(Index(g), false, "smallest", cut.smallest);
  out.note("cut: " + std::to_string(cut.edges.size()) +
           (cut.edges.size() == 1 ? " edge, " : " edges, ") +
           (cut.smallest ? "the fewest that break every cycle"
                         : "not known to be the fewest (a strongly connected component of more "
                           "than 20 values)"));
  return kAnswered;
}

// The order constraints of a graph: the edges of the reduction between its
// strongly connected components that --condense gives.
std::vector<std::vector<std::string>> orderLines(const Index& ix) {
  return reductionBetween(condensation(ix));
}

// Drops the lines whose two values lie in one strongly connected component
// of ix: in the other graph, such an order constraint became (or was) a
// cycle, which the cycle lines show.
void dropInsideComponents(const Index& ix, std::vector<std::vector<std::string>>& lines) {
  std::vector<std::size_t> component(ix.size());
  std::size_t k = 0;
  for (const std::vector<std::string>& c : stronglyConnectedComponents(ix)) {
    for (const std::string& v : c) {
      component[ix.find(v).number()] = k;
    }
    ++k;
  }
  lines.erase(std::remove_if(lines.begin(), lines.end(),
                             [&](const std::vector<std::string>& l) {
                               const Index::vertex a = ix.find(l[0]), b = ix.find(l[1]);
                               return a != Index::npos && b != Index::npos &&
                                      component[a.number()] == component[b.number()];
                             }),
              lines.end());
}

// What differs between two graphs, in four kinds: values, edges, the cycles
// (strongly connected components that hold one) and the order constraints,
// each removed then added, ascending; --only some of the kinds.
Failure answerDiff(const Request& request, const Input& in, Printer& out) {
  using Lines = std::vector<std::vector<std::string>>;
  const auto edgesOf = [](const Index& ix) {
    Lines lines;
    for (const Index::vertex u : ix.allVertices()) {
      for (const Index::vertex w : ix.successors(u)) {
        lines.push_back({ix.value(u), ix.value(w)});
      }
    }
    return lines;
  };
  const auto valuesOf = [](const Index& ix) {
    Lines lines;
    for (const std::string& v : ix.values()) {
      lines.push_back({v});
    }
    return lines;
  };
  struct part {
    const char* kind;
    const char* choice;  // its name for --only
    Lines (*of)(const Index&);
  };
  const part parts[] = {{"value", "values", +valuesOf},
                        {"edge", "edges", +edgesOf},
                        {"cycle", "cycles", [](const Index& ix) { return cyclicComponents(ix); }},
                        {"order", "order", orderLines}};
  bool differ = false;
  std::vector<Printer::change> changes;
  for (const part& p : parts) {
    if (!request.chose(kOnly, p.choice)) {
      continue;
    }
    const Lines before = p.of(in.index), after = p.of(in.other);
    changes.push_back(Printer::change{p.kind, Lines(), Lines()});
    Printer::change& c = changes.back();
    std::set_difference(before.begin(), before.end(), after.begin(), after.end(),
                        std::back_inserter(c.removed));
    std::set_difference(after.begin(), after.end(), before.begin(), before.end(),
                        std::back_inserter(c.added));
    if (p.of == orderLines) {
      dropInsideComponents(in.other, c.removed);
      dropInsideComponents(in.index, c.added);
    }
    differ = differ || !c.removed.empty() || !c.added.empty();
  }
  out.changes(changes);
  return differ ? kDiffer : kAnswered;
}

// The values with no edge in (sources) or none out (sinks), ascending.
Failure answerEnds(const Input& in, Printer& out, bool sources) {
  std::vector<std::string> ends;
  for (const Index::vertex v : in.index.allVertices()) {
    if ((sources ? in.index.inDegree(v) : in.index.outDegree(v)) == 0) {
      ends.push_back(in.index.value(v));
    }
  }
  out.values(ends);
  return kAnswered;
}

Failure answerSources(const Request&, const Input& in, Printer& out) {
  return answerEnds(in, out, true);
}

Failure answerSinks(const Request&, const Input& in, Printer& out) {
  return answerEnds(in, out, false);
}

// Silence and exit 0 without a cycle; the cycle on standard error and exit 1
// with one: a check for scripts and CI.
Failure answerAcyclic(const Request&, const Input& in, Printer&) {
  const topological_sort_result<std::string> sorted = topologicalSort(in.index);
  return sorted.cycle.empty() ? kAnswered : Failure{1, cycleLine(sorted.cycle)};
}

Failure answerComponents(const Request&, const Input& in, Printer& out) {
  out.lines(weaklyConnectedComponents(in.index));
  return kAnswered;
}

// The whole graph, or with --around V the values within --depth N edges of V
// (1 by default), following --direction, at most --limit of them, and the
// edges among them; V drawn to stand out.
Failure answerDot(const Request& request, const Input& in, Printer& out) {
  if (!request.has(kAround)) {
    out.picture(toGraph(in.index));
    return kAnswered;
  }
  const std::string& around = request.argument(kAround);
  const std::size_t limit = request.number(kLimit, SIZE_MAX);
  const Index::vertex v = in.index.find(around);
  std::vector<Index::vertex> found =
      within(in.index, {v}, request.number(kAroundDepth, 1),
             request.chose(kDirection, "descendants") || request.chose(kDirection, "both"),
             request.chose(kDirection, "ancestors") || request.chose(kDirection, "both"),
             limit == SIZE_MAX ? limit : limit + 1);
  const bool cut = found.size() > limit;
  if (cut) {  // the nearest kept
    found.resize(limit);
    out.note("dot: --limit " + std::to_string(limit) + ": more values lie within --depth " +
             std::to_string(request.number(kAroundDepth, 1)) + "; the nearest " +
             std::to_string(limit) + " are drawn");
  }
  std::sort(found.begin(), found.end());
  Graph g;  // values that are only in edges stay so, as in the whole picture
  bool drawn = in.index.isNode(v);
  for (const Index::vertex u : found) {
    if (in.index.isNode(u)) {
      g.addNode(in.index.value(u));
    }
    for (const Index::vertex w : in.index.successors(u)) {
      if (std::binary_search(found.begin(), found.end(), w)) {
        g.addEdge(in.index.value(u), in.index.value(w));
        drawn = drawn || u == v || w == v;
      }
    }
  }
  if (!drawn) {
    g.addNode(around);
  }
  out.picture(g, &around);
  return kAnswered;
}

Failure answerNodes(const Request&, const Input& in, Printer& out) {
  out.values(in.index.values());
  return kAnswered;
}

Failure answerDegree(const Request&, const Input& in, Printer& out) {
  std::vector<std::vector<double>> columns(2);
  for (const Index::vertex v : in.index.allVertices()) {
    columns[0].push_back(static_cast<double>(in.index.inDegree(v)));
    columns[1].push_back(static_cast<double>(in.index.outDegree(v)));
  }
  out.records({"in", "out"}, in.index.values(), columns);
  return kAnswered;
}

// in.index is the graph read, turned around (Reads::kTurned).
Failure answerTranspose(const Request& request, const Input& in, Printer& out) {
  out.graph(in.index, request.tsort);
  return kAnswered;
}

Failure answerComponentOf(const Request& request, const Input& in, Printer& out) {
  for (std::vector<std::string>& c : stronglyConnectedComponents(in.index)) {
    if (std::binary_search(c.begin(), c.end(), request.values[0])) {
      out.values(c);
      break;
    }
  }
  return kAnswered;
}

// Every edge on a path through V: the edges out of what V reaches, and into
// what reaches V.
Failure answerFocus(const Request& request, const Input& in, Printer& out) {
  const Index& ix = in.index;
  const std::vector<Index::vertex> v{ix.find(request.values[0])};
  Graph g;
  g.addNode(request.values[0]);
  for (const Index::vertex u : within(ix, v, SIZE_MAX, true, false)) {
    for (const Index::vertex w : ix.successors(u)) {
      g.addEdge(ix.value(u), ix.value(w));
    }
  }
  for (const Index::vertex w : within(ix, v, SIZE_MAX, false, true)) {
    for (const Index::vertex u : ix.predecessors(w)) {
      g.addEdge(ix.value(u), ix.value(w));
    }
  }
  if (request.has(kDot)) {
    out.picture(g, &request.values[0]);
  } else {
    out.graph(Index(g), request.tsort);
  }
  return kAnswered;
}

Failure answerStats(const Request&, const Input& in, Printer& out) {
  const Index& ix = in.index;
  std::size_t sources = 0, sinks = 0, nodes = 0, largest = 0;  // largest strong component
  for (const Index::vertex v : ix.allVertices()) {
    sources += ix.inDegree(v) == 0 ? 1 : 0;
    sinks += ix.outDegree(v) == 0 ? 1 : 0;
    nodes += ix.isNode(v) ? 1 : 0;
  }
  const std::vector<std::vector<std::string>> strong = stronglyConnectedComponents(ix);
  for (const std::vector<std::string>& c : strong) {
    largest = std::max(largest, c.size());
  }
  out.counts({{"values", ix.size()},
              {"nodes", nodes},
              {"edges", ix.countEdges()},
              {"sources", sources},
              {"sinks", sinks},
              {"strongly connected components", strong.size()},
              {"largest strongly connected component", largest}},
             "acyclic", isAcyclic(ix));
  return kAnswered;
}

Failure answerSnapshot(const Request& request, const Input& in, Printer& out) {
  if (request.argument(kOutput) == "-") {
    saveIndex(out.stream(), in.index);  // main checks the write
    return kAnswered;
  }
  tool_io::replacing_file file(request.argument(kOutput));
  if (file.fd() < 0) {
    return Failure{2, request.argument(kOutput) + ": " + std::strerror(errno)};
  }
  tool_io::fd_output buffer(file.fd());
  std::ostream o(&buffer);
  if (!saveIndex(o, in.index).flush()) {
    return Failure{2, request.argument(kOutput) + ": " + std::strerror(buffer.error())};
  }
  if (!file.commit()) {
    return Failure{2, request.argument(kOutput) + ": " + std::strerror(errno)};
  }
  return kAnswered;
}

Failure answerDescendants(const Request& request, const Input& in, Printer& out) {
  return answerReach(request, in, out, true);
}
Failure answerAncestors(const Request& request, const Input& in, Printer& out) {
  return answerReach(request, in, out, false);
}
Failure answerSuccessors(const Request& request, const Input& in, Printer& out) {
  return answerNeighbours(request, in, out, true);
}
Failure answerPredecessors(const Request& request, const Input& in, Printer& out) {
  return answerNeighbours(request, in, out, false);
}

}  // namespace depq
