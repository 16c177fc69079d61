// <graph_container/explain.h> beside Boost.Graph and beside plain searches,
// on one graph read from an edge list of vertex numbers ("a b" a line, as
// algorithms_bench --write-edges writes them).
//
// Usage: explain_bench --edges FILE --type int|long_string [--root R] [--queries Q]
//                      [--reps N] [--pairs-out FILE]
//
// Vertex i is the int i or the string "graph/node/v" + i (16+ characters).
// Cases, each run once to warm up and then in N rounds, each round starting
// one case further into the list; medians of process CPU time:
//   walk                 the floor: one walk of the index's out-rows
//   index_build          graph_index<T>(g)
//   reach_build          reach_index<T>(ix)
//   reach_queries        Q random pairs, reaches(a, b) by value
//   reach_batch          the same pairs at once, reaches(pairs)
//   reach_by_number      the same pairs as vertex numbers, reaches(u, v)
//   lookup_floor         the same pairs, each value found (reach.find): the
//                        floor of a question by value
//   hasPath_queries      the first Q/1000 of those pairs, hasPath(ix, a, b)
//   idom/graph_index     immediateDominators(ix, root)
//   idom/boost           lengauer_tarjan_dominator_tree on a prebuilt
//                        adjacency_list<vecS, vecS, bidirectionalS>, turned into
//                        the same (value, dominator) pairs, ascending
// Prints "case median_ms reps" lines, then "memory index BYTES" and "memory
// reach BYTES" (heap in use after building each), and "true_pairs N". With
// --pairs-out, writes the query pairs used by hasPath_queries, for NetworkX.

#include <malloc.h>
#include <time.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iostream>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include <boost/graph/adjacency_list.hpp>
#include <boost/graph/dominator_tree.hpp>
#include <boost/property_map/property_map.hpp>

#include <graph_container/algorithms.h>
#include <graph_container/explain.h>
#include "bench_args.h"
#include "bench_data.h"

using namespace graph_container;

namespace {

// Heap in use: the arena's blocks and the blocks mapped on their own.
std::size_t heapInUse() {
  const struct mallinfo2 m = mallinfo2();
  return m.uordblks + m.hblkhd;
}

using BoostGraph = boost::adjacency_list<boost::vecS, boost::vecS, boost::bidirectionalS>;
using BoostVertex = boost::graph_traits<BoostGraph>::vertex_descriptor;

template <class T>
int run(const std::vector<std::pair<std::uint32_t, std::uint32_t>>& numbers, std::uint32_t root,
        std::size_t queries, int reps, const std::string& pairsOut) {
  std::uint32_t n = 0;
  graph<T> g;
  for (const auto& e : numbers) {
    g.addEdge(bench::value<T>(e.first), bench::value<T>(e.second));
    n = std::max(n, std::max(e.first, e.second) + 1);
  }
  std::size_t before = heapInUse();
  const graph_index<T> ix(g);
  const std::size_t indexBytes = heapInUse() - before;
  before = heapInUse();
  const reach_index<T> reach(ix);
  const std::size_t reachBytes = heapInUse() - before;

  // Boost's graph, vertex i for ix's vertex i, with the names to give back.
  BoostGraph b(ix.size());
  for (const vertex u : ix.allVertices()) {
    for (const vertex w : ix.successors(u)) {
      boost::add_edge(u.number(), w.number(), b);
    }
  }
  const std::vector<T> names(ix.values().begin(), ix.values().end());
  const T rootValue = bench::value<T>(root);

  std::mt19937_64 rng(42);
  std::uniform_int_distribution<std::size_t> pick(0, ix.size() - 1);
  std::vector<std::pair<T, T>> pairs(queries);
  for (auto& p : pairs) {
    p = std::make_pair(names[pick(rng)], names[pick(rng)]);
  }
  const std::size_t searched = std::max<std::size_t>(queries / 1000, 1);
  if (!pairsOut.empty()) {
    std::ofstream out(pairsOut);
    for (std::size_t i = 0; i < searched; ++i) {
      out << pairs[i].first << ' ' << pairs[i].second << '\n';
    }
  }
  std::vector<std::pair<vertex, vertex>> numbered;
  numbered.reserve(pairs.size());
  for (const auto& p : pairs) {
    numbered.emplace_back(reach.find(p.first), reach.find(p.second));
  }
  std::size_t truePairs = 0;
  for (const auto& p : pairs) {
    truePairs += reach.reaches(p.first, p.second) ? 1 : 0;
  }

  struct Case {
    std::string name;
    std::function<std::size_t()> run;
  };
  const std::vector<Case> cases = {
      {"walk",
       [&] {
         std::size_t sum = 0;
         for (const vertex u : ix.allVertices()) {
           for (const vertex w : ix.successors(u)) {
             sum += u.number() ^ w.number();
           }
         }
         return sum;
       }},
      {"index_build", [&] { return graph_index<T>(g).countEdges(); }},
      {"reach_build", [&] { return reach_index<T>(ix).size(); }},
      {"reach_queries",
       [&] {
         std::size_t yes = 0;
         for (const auto& p : pairs) {
           yes += reach.reaches(p.first, p.second) ? 1 : 0;
         }
         return yes;
       }},
      {"reach_batch",
       [&] {
         const std::vector<bool> answers = reach.reaches(pairs);
         return static_cast<std::size_t>(std::count(answers.begin(), answers.end(), true));
       }},
      {"reach_by_number",
       [&] {
         std::size_t yes = 0;
         for (const auto& p : numbered) {
           yes += reach.reaches(p.first, p.second) ? 1 : 0;
         }
         return yes;
       }},
      {"lookup_floor",
       [&] {
         std::size_t sum = 0;
         for (const auto& p : pairs) {
           sum += reach.find(p.first).number() ^ reach.find(p.second).number();
         }
         return sum;
       }},
      {"hasPath_queries",
       [&] {
         std::size_t yes = 0;
         for (std::size_t i = 0; i < searched; ++i) {
           yes += hasPath(ix, pairs[i].first, pairs[i].second) ? 1 : 0;
         }
         return yes;
       }},
      {"idom/graph_index", [&] { return immediateDominators(ix, rootValue).size(); }},
      {"idom/boost",
       [&] {
         std::vector<BoostVertex> idom(boost::num_vertices(b),
                                       boost::graph_traits<BoostGraph>::null_vertex());
         boost::lengauer_tarjan_dominator_tree(
             b, static_cast<BoostVertex>(ix.find(rootValue).number()),
             boost::make_iterator_property_map(idom.begin(), boost::get(boost::vertex_index, b)));
         std::vector<std::pair<T, T>> out;
         for (std::size_t v = 0; v < idom.size(); ++v) {
           if (idom[v] != boost::graph_traits<BoostGraph>::null_vertex()) {
             out.emplace_back(names[v], names[idom[v]]);
           }
         }
         return out.size();
       }},
  };
  std::vector<std::vector<double>> times(cases.size());
  std::vector<std::size_t> sums(cases.size());
  for (std::size_t i = 0; i < cases.size(); ++i) {
    sums[i] = cases[i].run();  // warm up
  }
  for (int r = 0; r < reps; ++r) {
    for (std::size_t k = 0; k < cases.size(); ++k) {
      const std::size_t i = (k + static_cast<std::size_t>(r)) % cases.size();
      const double start = bench::cpuMs();
      const std::size_t sum = cases[i].run();
      times[i].push_back(bench::cpuMs() - start);
      if (sum != sums[i]) {
        std::cerr << cases[i].name << ": the answer changed\n";
        return 1;
      }
    }
  }
  // Boost 1.74 leaves some vertices whose immediate dominator is the entry at
  // null_vertex (NetworkX and the library agree on them): the count shows it.
  for (std::size_t i = 0; i < cases.size(); ++i) {
    if (cases[i].name == "idom/graph_index") {
      std::cout << "idom_pairs " << sums[i] << '\n';
    } else if (cases[i].name == "idom/boost") {
      std::cout << "idom_pairs_boost " << sums[i] << '\n';
    }
    std::cout << cases[i].name << ' ' << bench::median(times[i]) << ' ' << reps << '\n';
  }
  std::cout << "memory index " << indexBytes << "\nmemory reach " << reachBytes << "\ntrue_pairs "
            << truePairs << "\nvertices " << ix.size() << "\nedges " << ix.countEdges() << '\n';
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const bench::args args(argc, argv,
                         {"--edges", "--type", "--root", "--queries", "--reps", "--pairs-out"});
  const std::string file = args.text("--edges", ""), type = args.text("--type", "int"),
                    pairsOut = args.text("--pairs-out", "");
  const std::uint32_t root = static_cast<std::uint32_t>(args.number("--root", 0));
  const std::size_t queries = args.number("--queries", 1000000);
  const int reps = static_cast<int>(args.number("--reps", 5));
  std::ifstream in(file);
  if (!in) {
    std::cerr << "explain_bench: cannot read " << file << '\n';
    return 2;
  }
  std::vector<std::pair<std::uint32_t, std::uint32_t>> numbers;
  std::uint32_t a, b;
  while (in >> a >> b) {
    numbers.emplace_back(a, b);
  }
  if (type == "long_string") {
    bench::stringPrefix() = "graph/node/";
    return run<std::string>(numbers, root, queries, reps, pairsOut);
  }
  return run<int>(numbers, root, queries, reps, pairsOut);
}
