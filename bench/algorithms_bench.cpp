// The algorithms of <graph_container/algorithms.h> beside Boost.Graph on the same edges,
// and beside the floor of this container: one in-order walk of `g.edges`
// reading both values of every entry.
//
// Usage: algorithms_bench --type int|string|long_string --edges N [--reps R] [--only SUBSTRING,...]
//                         [--write-edges DIR]
//
// One process measures one node type at one size. It builds, from a fixed-seed
// edge list, a random graph (about 10 edges per vertex, in random order) and a
// random DAG of the same size, each as a graph<T> and as a Boost.Graph
// adjacency_list<vecS, vecS, directedS> with a std::map from value to vertex
// (the way Boost's documentation names vertices). Both also hold a small
// cluster of 10 vertices that no other vertex reaches, for the local searches.
// Then it runs every case once to warm up, and R rounds of all cases, each
// round starting one case further into the list, so that no case always
// follows the same one. Each run is timed in process CPU time. It prints one
// line per case: name, median milliseconds, and a checksum of the answer; and
// one "first/" line per case with the time of its warm-up run, the first in
// the process: for the first case run, on memory fresh from the system and
// cold caches, as a program that builds one index and exits pays.
// bench/algorithms_run.py runs it for every type and size and makes tables.

#include <time.h>

#include <algorithm>
#include <boost/graph/adjacency_list.hpp>
#include <boost/graph/breadth_first_search.hpp>
#include <boost/graph/depth_first_search.hpp>
#include <boost/graph/strong_components.hpp>
#include <boost/graph/topological_sort.hpp>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <graph_container/algorithms.h>
#include <graph_container/dependencies.h>
#include <graph_container/index.h>
#include "bench_args.h"
#include "bench_data.h"

using namespace graph_container;

namespace {

double cpuMilliseconds() {
  timespec t;
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

using bench::sizeOf;
using bench::value;

struct EdgeList {
  std::uint32_t vertices;  // random part: 0 .. vertices-1; cluster: vertices .. vertices+9
  std::vector<std::pair<std::uint32_t, std::uint32_t>> edges;
};

// `edges` distinct random pairs over `vertices` vertices (edges/10 by
// default), in random order; for a DAG, each pair is oriented by a random
// ranking of the vertices, so that the values' order is not a topological
// order. Then the local cluster.
EdgeList makeEdges(std::size_t edges, bool dag, std::size_t vertices = 0) {
  std::mt19937_64 rng(edges * 2 + (dag ? 1 : 0));
  EdgeList list;
  list.vertices =
      static_cast<std::uint32_t>(std::max<std::size_t>(vertices != 0 ? vertices : edges / 10, 4));
  std::vector<std::uint32_t> rank(list.vertices);
  for (std::uint32_t i = 0; i < list.vertices; ++i) {
    rank[i] = i;
  }
  std::shuffle(rank.begin(), rank.end(), rng);
  std::uniform_int_distribution<std::uint32_t> pick(0, list.vertices - 1);
  std::set<std::pair<std::uint32_t, std::uint32_t>> seen;
  while (list.edges.size() < edges) {
    std::pair<std::uint32_t, std::uint32_t> e(pick(rng), pick(rng));
    if (dag) {
      if (e.first == e.second) {
        continue;
      }
      if (rank[e.second] < rank[e.first]) {
        std::swap(e.first, e.second);
      }
    }
    if (seen.insert(e).second) {
      list.edges.push_back(e);
    }
  }
  for (std::uint32_t i = 0; i < 10; ++i) {
    const std::uint32_t v = list.vertices + i;
    if (i + 1 < 10) {
      list.edges.emplace_back(v, v + 1);
    }
    if (i + 2 < 10) {
      list.edges.emplace_back(v, v + 2);
    }
  }
  return list;
}

template <class T>
graph<T> buildGraph(const std::vector<std::pair<T, T>>& edges) {
  graph<T> g;
  for (const auto& e : edges) {
    g.addEdge(e.first, e.second);
  }
  return g;
}

using BoostGraph = boost::adjacency_list<boost::vecS, boost::vecS, boost::directedS>;
using Vertex = boost::graph_traits<BoostGraph>::vertex_descriptor;

template <class T>
struct Named {
  BoostGraph g;
  std::map<T, Vertex> vertex;
  std::vector<T> name;

  Vertex vertexOf(const T& v) {
    const auto it = vertex.lower_bound(v);
    if (it != vertex.end() && !(v < it->first)) {
      return it->second;
    }
    const Vertex created = boost::add_vertex(g);
    vertex.emplace_hint(it, v, created);
    name.push_back(v);
    return created;
  }
};

template <class T>
Named<T> buildBoost(const std::vector<std::pair<T, T>>& edges) {
  Named<T> b;
  for (const auto& e : edges) {
    const Vertex from = b.vertexOf(e.first);
    boost::add_edge(from, b.vertexOf(e.second), b.g);
  }
  return b;
}

// Each answer is reduced to a number, so that nothing is optimized away and
// the two sides can be seen to do the same amount of work.
template <class T>
std::size_t checksum(const std::vector<T>& values) {
  std::size_t sum = values.size();
  for (const T& v : values) {
    sum += sizeOf(v);
  }
  return sum;
}

// A Boost visitor that appends the value of each vertex as it is discovered.
template <class T, class Base>
struct Recorder : Base {
  std::vector<T>* out;
  const std::vector<T>* name;
  template <class G>
  void discover_vertex(Vertex v, const G&) const {
    out->push_back((*name)[v]);
  }
};

template <class T>
std::vector<T> boostBfs(Named<T>& b, const T& start) {
  std::vector<T> out;
  Recorder<T, boost::default_bfs_visitor> rec;
  rec.out = &out;
  rec.name = &b.name;
  std::vector<boost::default_color_type> color(boost::num_vertices(b.g));
  boost::breadth_first_search(b.g, b.vertex.at(start),
                              boost::visitor(rec).color_map(boost::make_iterator_property_map(
                                  color.begin(), boost::get(boost::vertex_index, b.g))));
  return out;
}

template <class T>
std::vector<T> boostDfs(Named<T>& b, const T& start) {
  std::vector<T> out;
  Recorder<T, boost::default_dfs_visitor> rec;
  rec.out = &out;
  rec.name = &b.name;
  std::vector<boost::default_color_type> color(boost::num_vertices(b.g));
  boost::depth_first_visit(
      b.g, b.vertex.at(start), rec,
      boost::make_iterator_property_map(color.begin(), boost::get(boost::vertex_index, b.g)));
  return out;
}

template <class T>
std::vector<T> boostTopo(Named<T>& b) {
  std::vector<Vertex> reversed;
  boost::topological_sort(b.g, std::back_inserter(reversed));
  std::vector<T> out;
  out.reserve(reversed.size());
  for (auto it = reversed.rbegin(); it != reversed.rend(); ++it) {
    out.push_back(b.name[*it]);
  }
  return out;
}

template <class T>
std::vector<std::vector<T>> boostScc(Named<T>& b) {
  std::vector<int> component(boost::num_vertices(b.g));
  const int count = boost::strong_components(
      b.g,
      boost::make_iterator_property_map(component.begin(), boost::get(boost::vertex_index, b.g)));
  std::vector<std::vector<T>> out(static_cast<std::size_t>(count));
  for (std::size_t v = 0; v < component.size(); ++v) {
    out[static_cast<std::size_t>(component[v])].push_back(b.name[v]);
  }
  return out;
}

template <class T>
std::size_t checksum(const std::vector<std::vector<T>>& groups) {
  std::size_t sum = groups.size();
  for (const auto& g : groups) {
    sum += checksum(g);
  }
  return sum;
}

template <class F>
std::size_t repeat(F f) {
  std::size_t sum = 0;
  for (int i = 0; i < 1000; ++i) {
    sum += f();
  }
  return sum;
}

struct Case {
  std::string name;
  std::function<std::size_t()> run;
};

template <class T>
std::vector<std::pair<T, T>> valuesOf(const EdgeList& list) {
  std::vector<std::pair<T, T>> out;
  out.reserve(list.edges.size());
  for (const auto& e : list.edges) {
    out.emplace_back(value<T>(e.first), value<T>(e.second));
  }
  return out;
}

void writeEdges(const std::string& path, const EdgeList& list) {
  std::ofstream out(path);
  for (const auto& e : list.edges) {
    out << e.first << ' ' << e.second << '\n';
  }
}

template <class T>
int run(std::size_t edges, int reps, const std::string& only, const std::string& writeDir) {
  const EdgeList randomList = makeEdges(edges, false), dagList = makeEdges(edges, true);
  // transitiveReduction costs about V E: a DAG of edges/20 edges over
  // edges/100 vertices (5x10^4 over 10^4 at 10^6), at least 40.
  const EdgeList smallDagList = makeEdges(
      edges / 20, true, std::max<std::size_t>(edges / 100, 40));  // 40: room for the edges
  if (!writeDir.empty()) {
    writeEdges(writeDir + "/random_" + std::to_string(edges) + ".txt", randomList);
    writeEdges(writeDir + "/dag_" + std::to_string(edges) + ".txt", dagList);
    writeEdges(writeDir + "/small_dag_" + std::to_string(edges) + ".txt", smallDagList);
  }
  const graph<T> smallDag = buildGraph(valuesOf<T>(smallDagList));
  const std::vector<std::pair<T, T>> randomEdges = valuesOf<T>(randomList);
  const std::vector<std::pair<T, T>> dagEdges = valuesOf<T>(dagList);
  const graph<T> g = buildGraph(randomEdges), dag = buildGraph(dagEdges);
  Named<T> b = buildBoost(randomEdges), bdag = buildBoost(dagEdges);

  const T start = value<T>(0), local = value<T>(randomList.vertices);
  const std::vector<T> reach = breadthFirst(g, start);
  const T far = reach.back();  // reached last: a path search crosses the graph
  std::vector<T> probes;       // successors of many vertices, for a per-call time
  for (std::uint32_t i = 0; i < 1000; ++i) {
    probes.push_back(value<T>(static_cast<std::uint32_t>(
        (static_cast<std::uint64_t>(i) * 2654435761u) % randomList.vertices)));
  }

  // The floor: no algorithm that reads every edge of the map can be faster.
  const auto walk = [](const graph<T>& of) {
    std::size_t sum = 0;
    for (const auto& entry : of.edges) {
      sum += sizeOf(entry.first.first) + sizeOf(entry.first.second);
    }
    return sum;
  };
  // graph_index: built once for the "/index" cases, and timed as it builds.
  const graph_index<T> ix(g), dagIndex(dag);
  const auto indexSum = [](const graph_index<T>& built) {
    return built.size() + built.countEdges() + built.successors(vertex(0)).size();
  };
  std::vector<Case> cases = {
      {"floor/walk", [&] { return walk(g); }},
      {"index_build/graph", [&] { return indexSum(graph_index<T>(g)); }},
      {"index_build_ordered/graph",
       [&] {
         graph_container::detail::csr_arrays<T> arrays;
         graph_container::detail::buildArrays(g, arrays, std::false_type());
         return arrays.values.size() + arrays.outTargets.size();
       }},
      {"breadthFirst/index", [&] { return checksum(breadthFirst(ix, start)); }},
      {"depthFirst/index", [&] { return checksum(depthFirst(ix, start)); }},
      {"topologicalSort/index", [&] { return checksum(topologicalSort(dagIndex).order); }},
      {"stronglyConnectedComponents/index",
       [&] { return checksum(stronglyConnectedComponents(ix)); }},
      {"descendants/graph", [&] { return checksum(descendants(g, start)); }},
      {"topologicalGenerations/graph",
       [&] { return checksum(topologicalGenerations(dag).generations); }},
      {"condensation/graph", [&] { return checksum(condensation(g).components); }},
      {"weaklyConnectedComponents/graph", [&] { return checksum(weaklyConnectedComponents(g)); }},
      {"transitiveReduction/graph",
       [&] { return transitiveReduction(smallDag).reduced.countEdges(); }},
      {"floor_dag/walk", [&] { return walk(dag); }},
      {"vertices/graph", [&] { return checksum(vertices(g)); }},
      {"successors_x1000/graph",
       [&] {
         std::size_t sum = 0;
         for (const T& v : probes) {
           for (const T& w : successors(g, v)) {
             sum += sizeOf(w);
           }
         }
         return sum;
       }},
      {"predecessors/graph", [&] { return checksum(predecessors(g, far)); }},
      {"breadthFirst/graph", [&] { return checksum(breadthFirst(g, start)); }},
      {"breadthFirst/boost", [&] { return checksum(boostBfs(b, start)); }},
      {"depthFirst/graph", [&] { return checksum(depthFirst(g, start)); }},
      {"depthFirst/boost", [&] { return checksum(boostDfs(b, start)); }},
      {"hasPath/graph", [&] { return static_cast<std::size_t>(hasPath(g, start, far)); }},
      {"shortestPath/graph", [&] { return checksum(shortestPath(g, start, far)); }},
      {"topologicalSort/graph", [&] { return checksum(topologicalSort(dag).order); }},
      {"topologicalSort/boost", [&] { return checksum(boostTopo(bdag)); }},
      {"stronglyConnectedComponents/graph",
       [&] { return checksum(stronglyConnectedComponents(g)); }},
      {"stronglyConnectedComponents/boost", [&] { return checksum(boostScc(b)); }},
      // A search that reaches 10 vertices, 1000 times over: what a program
      // asking many local questions sees.
      {"local_breadthFirst_x1000/graph",
       [&] { return repeat([&] { return checksum(breadthFirst(g, local)); }); }},
      {"local_depthFirst_x1000/graph",
       [&] { return repeat([&] { return checksum(depthFirst(g, local)); }); }},
      {"local_hasPath_x1000/graph",
       [&] { return repeat([&] { return static_cast<std::size_t>(hasPath(g, local, start)); }); }},
      {"local_shortestPath_x1000/graph",
       [&] {
         return repeat(
             [&] { return checksum(shortestPath(g, local, value<T>(randomList.vertices + 9))); });
       }},
      // End to end: from the edge list in memory to the answer.
      {"e2e_breadthFirst/graph",
       [&] { return checksum(breadthFirst(buildGraph(randomEdges), start)); }},
      {"e2e_breadthFirst/boost",
       [&] {
         Named<T> fresh = buildBoost(randomEdges);
         return checksum(boostBfs(fresh, start));
       }},
      {"e2e_depthFirst/graph",
       [&] { return checksum(depthFirst(buildGraph(randomEdges), start)); }},
      {"e2e_depthFirst/boost",
       [&] {
         Named<T> fresh = buildBoost(randomEdges);
         return checksum(boostDfs(fresh, start));
       }},
      {"e2e_topologicalSort/graph",
       [&] { return checksum(topologicalSort(buildGraph(dagEdges)).order); }},
      {"e2e_topologicalSort/boost",
       [&] {
         Named<T> fresh = buildBoost(dagEdges);
         return checksum(boostTopo(fresh));
       }},
      {"e2e_stronglyConnectedComponents/graph",
       [&] { return checksum(stronglyConnectedComponents(buildGraph(randomEdges))); }},
      {"e2e_stronglyConnectedComponents/boost",
       [&] {
         Named<T> fresh = buildBoost(randomEdges);
         return checksum(boostScc(fresh));
       }},
  };
  // --only: comma-separated patterns; a case runs if its name holds one, or,
  // for a pattern that starts with '^', begins with the rest of it.
  const auto wanted = [&only](const Case& c) {
    for (std::size_t start = 0; start <= only.size();) {
      const std::size_t end = std::min(only.find(',', start), only.size());
      const std::string pattern = only.substr(start, end - start);
      if (!pattern.empty() && pattern[0] == '^'
              ? c.name.compare(0, pattern.size() - 1, pattern, 1) == 0
              : c.name.find(pattern) != std::string::npos) {
        return true;
      }
      start = end + 1;
    }
    return false;
  };
  cases.erase(std::remove_if(cases.begin(), cases.end(), [&](const Case& c) { return !wanted(c); }),
              cases.end());

  std::vector<std::vector<double>> times(cases.size());
  std::vector<std::size_t> sums(cases.size());
  std::vector<double> first(cases.size());
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const double begin = cpuMilliseconds();
    sums[i] = cases[i].run();  // warm-up
    first[i] = cpuMilliseconds() - begin;
  }
  for (int round = 0; round < reps; ++round) {
    for (std::size_t k = 0; k < cases.size(); ++k) {
      const std::size_t i = (k + static_cast<std::size_t>(round)) % cases.size();
      const double begin = cpuMilliseconds();
      const std::size_t sum = cases[i].run();
      times[i].push_back(cpuMilliseconds() - begin);
      if (sum != sums[i]) {
        std::fprintf(stderr, "%s answered differently in round %d\n", cases[i].name.c_str(), round);
        return 1;
      }
    }
  }
  for (std::size_t i = 0; i < cases.size(); ++i) {
    std::printf("%s %.4f %zu\n", cases[i].name.c_str(), bench::median(times[i]), sums[i]);
    std::printf("first/%s %.4f %zu\n", cases[i].name.c_str(), first[i], sums[i]);
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const bench::args args(argc, argv, {"--type", "--edges", "--reps", "--only", "--write-edges"});
  const std::string type = args.text("--type", "int"), only = args.text("--only", ""),
                    writeDir = args.text("--write-edges", "");
  const std::size_t edges = args.number("--edges", 10000);
  const int reps = static_cast<int>(args.number("--reps", 5));
  if (reps < 1 || (type != "int" && type != "string" && type != "long_string")) {
    std::fprintf(stderr, "usage: %s --type int|string|long_string --edges N [--reps R]\n", argv[0]);
    return 2;
  }
  if (type == "long_string") {
    bench::stringPrefix() = "graph/node/";  // "graph/node/v123": 16+ characters
  }
  return type == "int" ? run<int>(edges, reps, only, writeDir)
                       : run<std::string>(edges, reps, only, writeDir);
}
