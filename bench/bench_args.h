// What the benchmark programs share beside their data: their command lines
// ("--name value" pairs) and their medians of process CPU time.

#ifndef GRAPH_CONTAINER_BENCH_BENCH_ARGS_H_
#define GRAPH_CONTAINER_BENCH_BENCH_ARGS_H_

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "bench_data.h"

namespace bench {

// The "--name value" pairs of a command line, each name one of `names`; any
// other, or a name without its value, ends the program with status 2.
class args {
 public:
  args(int argc, char** argv, const std::vector<std::string>& names) {
    for (int i = 1; i < argc; i += 2) {
      const std::string name = argv[i];
      if (std::find(names.begin(), names.end(), name) == names.end() || i + 1 == argc) {
        std::cerr << argv[0] << ": unknown option or missing value: " << name
                  << "\nusage: " << argv[0];
        for (const std::string& n : names) {
          std::cerr << " [" << n << " VALUE]";
        }
        std::cerr << '\n';
        std::exit(2);
      }
      given_[name] = argv[i + 1];
    }
  }
  std::string text(const std::string& name, const std::string& otherwise) const {
    const auto it = given_.find(name);
    return it == given_.end() ? otherwise : it->second;
  }
  std::size_t number(const std::string& name, std::size_t otherwise) const {
    const auto it = given_.find(name);
    return it == given_.end() ? otherwise : std::strtoull(it->second.c_str(), nullptr, 10);
  }

 private:
  std::map<std::string, std::string> given_;
};

// The median of some times.
inline double median(std::vector<double> times) {
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

// The median process CPU time of `reps` runs of f(), in milliseconds, after
// one run to warm up.
template <class F>
double medianMs(int reps, const F& f) {
  f();
  std::vector<double> times;
  for (int r = 0; r < reps; ++r) {
    const double start = cpuMs();
    f();
    times.push_back(cpuMs() - start);
  }
  return median(times);
}

}  // namespace bench

#endif  // GRAPH_CONTAINER_BENCH_BENCH_ARGS_H_
