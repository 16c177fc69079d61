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
#include "bench_args.h"
#include "bench_data.h"

using namespace graph_container;

namespace {}  // namespace

int main(int argc, char** argv) {
  const bench::args args(argc, argv, {"--edges", "--reps"});
  const std::string file = args.text("--edges", "");
  const int reps = static_cast<int>(args.number("--reps", 5));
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
  const double criticalMs = bench::medianMs(reps, [&] { critical = criticalPath(ix, duration); });
  const double cutMs = bench::medianMs(reps, [&] { cut = feedbackEdges(ix); });
  std::cout << "criticalPath " << criticalMs << ' ' << reps << "\nfeedbackEdges " << cutMs << ' '
            << reps << "\nlength " << critical.length << "\ncut " << cut.edges.size()
            << (cut.smallest ? " exact\n" : " heuristic\n");
  return 0;
}
