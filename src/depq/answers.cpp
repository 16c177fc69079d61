// depq: the answers, one function a command (the table in commands.cpp
// names them).

#include "answers.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <graph_container/algorithms.h>
#include <graph_container/dependencies.h>
#include <graph_container/explain.h>
#include <graph_container/feedback.h>
#include <graph_container/io.h>
#include <graph_container/schedule.h>
#include <graph_container/snapshot.h>
#include "../tool_io.h"
#include "output.h"

namespace depq {

using namespace graph_container;

// The components of the condensation in the smallest topological order, or
// its generations, as lines of values.
std::vector<std::vector<std::string>> condensedLines(const Index& ix, bool layers) {
  const condensation_result<std::string> c = condensation(ix);
  std::vector<std::vector<std::string>> lines;
  if (!layers) {
    for (const std::size_t k : topologicalSort(c.dag).order) {
      lines.push_back(c.components[k]);
    }
    return lines;
  }
  for (const std::vector<std::size_t>& level : topologicalGenerations(c.dag).generations) {
    lines.emplace_back();
    for (const std::size_t k : level) {
      lines.back().insert(lines.back().end(), c.components[k].begin(), c.components[k].end());
    }
    std::sort(lines.back().begin(), lines.back().end());
  }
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
  for (const auto& e : transitiveReduction(c.dag).reduced.edges) {
    g.addEdge(c.components[e.first.first][0], c.components[e.first.second][0]);
  }
  return Index(g);
}

Failure answerOrder(const Request& request, const Input& in, Printer& out) {
  if (request.has(kCondense)) {
    out.lines(condensedLines(in.index, false));
    return kAnswered;
  }
  const topological_sort_result<std::string> sorted = topologicalSort(in.index);
  if (!sorted.cycle.empty()) {
    return cycleFailure(sorted.cycle);
  }
  out.values(sorted.order);
  return kAnswered;
}

Failure answerLayers(const Request& request, const Input& in, Printer& out) {
  if (request.has(kCondense)) {
    out.lines(condensedLines(in.index, true));
    return kAnswered;
  }
  const topological_generations_result<std::string> levels = topologicalGenerations(in.index);
  if (!levels.cycle.empty()) {
    return cycleFailure(levels.cycle);
  }
  out.lines(levels.generations);
  return kAnswered;
}

Failure answerCycles(const Request& request, const Input& in, Printer& out) {
  out.lines(request.has(kSimple) ? simpleCycles(in.index, request.number)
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
    return cycleFailure(reduced.cycle);
  }
  out.graph(reduced.reduced, request.tsort);
  return kAnswered;
}

// The vertices within `depth` edges of `start`, following the edges (Forward)
// or against them, or both ways (Backward too); `start` first, then the rest.
std::vector<Index::vertex> within(const Index& ix, Index::vertex start, std::size_t depth,
                                  bool forward, bool backward) {
  std::vector<bool> seen(ix.size(), false);
  std::vector<Index::vertex> found(1, start);
  seen[start.number()] = true;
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

// descendants and ancestors (forward or not), within --depth N if given.
Failure answerReach(const Request& request, const Input& in, Printer& out, bool Forward) {
  const std::string& v = request.values[0];
  if (!request.has(kDepth)) {
    out.values(Forward ? descendants(in.index, v) : ancestors(in.index, v));
    return kAnswered;
  }
  std::vector<Index::vertex> found =
      within(in.index, in.index.find(v), request.number, Forward, !Forward);
  std::sort(found.begin() + 1, found.end());
  std::vector<std::string> values;
  for (std::size_t i = 1; i < found.size(); ++i) {
    values.push_back(in.index.value(found[i]));
  }
  out.values(values);
  return kAnswered;
}

// successors and predecessors (forward or not).
Failure answerNeighbours(const Request& request, const Input& in, Printer& out, bool Forward) {
  out.values(Forward ? successors(in.index, request.values[0])
                     : predecessors(in.index, request.values[0]));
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
// the work of a query that the labels answer (bench: depq reach).
Failure answerReachQueries(const Request& request, const Input& in, Printer& out) {
  const reach_index<std::string> reach(in.index);
  std::unordered_map<std::string, Index::vertex> number(in.index.size());
  for (const Index::vertex v : in.index.allVertices()) {
    number.emplace(in.index.value(v), v);
  }
  std::vector<bool> answers;
  const Failure read =
      readQueries(request.values[0], [&](const std::string& a, const std::string& b) {
        const auto u = number.find(a), v = number.find(b);
        answers.push_back(
            u != number.end() && v != number.end() ? reach.reaches(u->second, v->second) : a == b);
      });
  if (read.status != 0) {
    return read;
  }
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
  const Failure read = readDurations(request.file, in.index, durations.of);
  if (read.status != 0) {
    return read;
  }
  try {
    return answer(durations);
  } catch (const std::overflow_error&) {
    return Failure{2,
                   request.file + ": the durations sum beyond the largest number (about 1.8e308)"};
  }
}

Failure printCritical(const plan_durations& durations, const Input& in, Printer& out) {
  const critical_path_result<std::string, double> critical = criticalPath(in.index, durations);
  if (!critical.cycle.empty()) {
    return cycleFailure(critical.cycle);
  }
  out.pathAndLength(critical.path, critical.length);
  return kAnswered;
}

Failure printSchedule(const plan_durations& durations, const Input& in, Printer& out) {
  const schedule_result<std::string, double> plan = schedule(in.index, durations);
  if (!plan.cycle.empty()) {
    return cycleFailure(plan.cycle);
  }
  std::vector<std::pair<std::string, std::vector<double>>> rows;
  for (const schedule_step<std::string, double>& step : plan.steps) {
    rows.emplace_back(step.value,
                      std::vector<double>{step.earliestStart, step.earliestFinish, step.latestStart,
                                          step.latestFinish, step.slack});
  }
  out.records({"earliest_start", "earliest_finish", "latest_start", "latest_finish", "slack"},
              rows);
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

// What differs between two graphs, in four kinds: values, edges, the cycles
// (strongly connected components that hold one) and the order constraints
// (the edges of the reduction that --condense gives), each removed then
// added, ascending.
Failure answerDiff(const Request&, const Input& in, Printer& out) {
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
  const struct {
    const char* kind;
    Lines before, after;
  } parts[] = {
      {"value", valuesOf(in.index), valuesOf(in.other)},
      {"edge", edgesOf(in.index), edgesOf(in.other)},
      {"cycle", cyclicComponents(in.index), cyclicComponents(in.other)},
      {"order", edgesOf(condensedReduction(in.index)), edgesOf(condensedReduction(in.other))}};
  bool differ = false;
  std::vector<Printer::change> changes;
  for (const auto& part : parts) {
    changes.push_back(Printer::change{part.kind, Lines(), Lines()});
    std::set_difference(part.before.begin(), part.before.end(), part.after.begin(),
                        part.after.end(), std::back_inserter(changes.back().removed));
    std::set_difference(part.after.begin(), part.after.end(), part.before.begin(),
                        part.before.end(), std::back_inserter(changes.back().added));
    differ = differ || !changes.back().removed.empty() || !changes.back().added.empty();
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
// either way (1 by default) and the edges among them.
Failure answerDot(const Request& request, const Input& in, Printer& out) {
  Graph g;
  if (!request.has(kAround)) {
    g = toGraph(in.index);
  } else {
    const std::size_t depth = request.has(kDepth) ? request.number : 1;
    std::vector<std::string> values;
    for (const Index::vertex v :
         within(in.index, in.index.find(request.value), depth, true, true)) {
      values.push_back(in.index.value(v));
      g.addNode(values.back());
    }
    std::sort(values.begin(), values.end());
    for (const std::string& u : values) {
      for (const std::string& w : successors(in.index, u)) {
        if (std::binary_search(values.begin(), values.end(), w)) {
          g.addEdge(u, w);
        }
      }
    }
  }
  out.picture(g);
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
  if (request.output == "-") {
    saveIndex(out.stream(), in.index);  // main checks the write
    return kAnswered;
  }
  tool_io::replacing_file file(request.output);
  if (file.fd() < 0) {
    return Failure{2, request.output + ": " + std::strerror(errno)};
  }
  tool_io::fd_output buffer(file.fd());
  std::ostream o(&buffer);
  if (!saveIndex(o, in.index).flush()) {
    return Failure{2, request.output + ": " + std::strerror(buffer.error())};
  }
  if (!file.commit()) {
    return Failure{2, request.output + ": " + std::strerror(errno)};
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
