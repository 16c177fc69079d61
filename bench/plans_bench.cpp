// criticalPath and feedbackEdges on a prebuilt graph_index<int>, for
// bench/plans_run.py, which times NetworkX and igraph on the same graphs.
//
// Usage: plans_bench --edges FILE [--reps R]
//
// FILE holds "a b" lines of vertex numbers. Vertex v takes 1 + v % 7 time
// units (as plans_run.py gives NetworkX). Each case runs once to warm up, then
// R times; medians of process CPU time. Prints "case median_ms reps", then
// "length L" and "cut K exact|heuristic".

#include <time.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include <graph_container/feedback.h>
#include <graph_container/schedule.h>
#include "bench_data.h"

using namespace graph_container;

namespace {

template <class F>
double median(int reps, const F& f) {
  f();
  std::vector<double> times;
  for (int r = 0; r < reps; ++r) {
    const double start = bench::cpuMs();
    f();
    times.push_back(bench::cpuMs() - start);
  }
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  std::string file;
  int reps = 5;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string flag = argv[i];
    if (flag == "--edges") {
      file = argv[i + 1];
    } else if (flag == "--reps") {
      reps = std::atoi(argv[i + 1]);
    } else {
      std::cerr << "plans_bench: unknown option " << flag << '\n';
      return 2;
    }
  }
  std::ifstream in(file);
  graph<int> g;
  int a, b;
  while (in >> a >> b) {
    g.addEdge(a, b);
  }
  const graph_index<int> ix(g);
  const auto duration = [](int v) { return 1 + v % 7; };
  critical_path_result<int, int> critical;
  feedback_edges_result<int> cut;
  const double criticalMs = median(reps, [&] { critical = criticalPath(ix, duration); });
  const double cutMs = median(reps, [&] { cut = feedbackEdges(ix); });
  std::cout << "criticalPath " << criticalMs << ' ' << reps << "\nfeedbackEdges " << cutMs << ' '
            << reps << "\nlength " << critical.length << "\ncut " << cut.edges.size()
            << (cut.smallest ? " exact\n" : " heuristic\n");
  return 0;
}
