// <graph_container/schedule.h> on a hand-checked plan, its refusals, and
// random DAGs with integer and floating durations against a plain model that
// enumerates every path. Against NetworkX: peers_check.py.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <random>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <graph_container/schedule.h>

using namespace graph_container;

namespace {

using Strings = std::vector<std::string>;

// With design 3, build 10, docs 4 and ship 1, the way through build takes 3 + 10 + 1 = 14 and the
// way through docs 3 + 4 + 1 = 8. The difference, 6, is the slack of docs. No edge touches party,
// so it may start as late as 14 - 2 = 12.
TEST(Schedule, HandCheckedPlan) {
  graph<std::string> plan;
  plan.addEdge("design", "build").addEdge("design", "docs").addEdge("build", "ship");
  plan.addEdge("docs", "ship").addNode("party");
  const std::map<std::string, int> days{
      {"design", 3}, {"build", 10}, {"docs", 4}, {"ship", 1}, {"party", 2}};
  const auto duration = [&](const std::string& step) { return days.at(step); };

  const critical_path_result<std::string, int> critical = criticalPath(plan, duration);
  EXPECT_EQ(critical.path, (Strings{"design", "build", "ship"}));
  EXPECT_EQ(critical.length, 14);
  EXPECT_TRUE(critical.cycle.empty());

  // The index is a temporary that is gone after this statement, so the steps read below must own
  // their strings rather than point into it.
  const schedule_result<std::string, int> s = schedule(graph_index<std::string>(plan), duration);
  EXPECT_EQ(s.length, 14);
  // Fatal on a mismatch, because the loop below reads s.steps[0] to s.steps[4] without a check.
  ASSERT_EQ(s.steps.size(), 5u);
  const struct {
    const char* value;
    // Rows stand in ascending order of value, not in the order of the plan, so build comes before
    // design. For docs: it starts at 3 when design ends and finishes at 7; ship must start at 13,
    // so docs may finish at 13, start at 13 - 4 = 9, and has slack 9 - 3 = 6.
    int es, ef, ls, lf, slack;
  } expected[] = {{"build", 3, 13, 3, 13, 0},
                  {"design", 0, 3, 0, 3, 0},
                  {"docs", 3, 7, 9, 13, 6},
                  {"party", 0, 2, 12, 14, 12},
                  {"ship", 13, 14, 13, 14, 0}};
  for (std::size_t i = 0; i < 5; ++i) {
    const schedule_step<std::string, int>& step = s.steps[i];
    EXPECT_EQ(step.value, expected[i].value);
    EXPECT_EQ(std::vector<int>({step.earliestStart, step.earliestFinish, step.latestStart,
                                step.latestFinish, step.slack}),
              std::vector<int>({expected[i].es, expected[i].ef, expected[i].ls, expected[i].lf,
                                expected[i].slack}))
        << step.value;
  }
}

TEST(Schedule, TiesZeroDurationsAndEmptyPlans) {
  const auto one = [](int) { return 1; };
  const auto zero = [](int) { return 0.0; };
  graph<int> g;
  // The edge 9 -> 7 runs against the order of the values, so visiting vertices by ascending value
  // would give wrong lengths here.
  g.addEdge(5, 9).addEdge(2, 9).addEdge(9, 7).addEdge(7, 8);
  // Two longest paths, 2 9 7 8 and 5 9 7 8: the smaller first.
  EXPECT_EQ(criticalPath(g, one).path, (std::vector<int>{2, 9, 7, 8}));
  // All durations 0: the path is one value, the smallest.
  EXPECT_EQ(criticalPath(g, zero).path, std::vector<int>{2});
  EXPECT_EQ(criticalPath(g, zero).length, 0.0);
  // A zero-length step after the end is no part of the path.
  const auto lastIsFree = [](int v) { return v == 8 ? 0 : 1; };
  // Both 2 9 7 and 2 9 7 8 have length 3; the shorter is a prefix of the other and so compares
  // smaller.
  EXPECT_EQ(criticalPath(g, lastIsFree).path, (std::vector<int>{2, 9, 7}));
  EXPECT_TRUE(criticalPath(graph<int>(), one).path.empty());
  EXPECT_EQ(criticalPath(graph<int>(), one).length, 0);
  EXPECT_TRUE(schedule(graph<int>(), one).steps.empty());
}

// A cycle is an answer in the result, with path and steps left empty, whereas a bad duration is
// thrown as an exception. The cycle lists its values once, from the smallest, with the closing
// edge 3 -> 1 implied.
TEST(Schedule, CyclesAndBadDurationsAreRefused) {
  graph<int> g;
  g.addEdge(1, 2).addEdge(2, 3).addEdge(3, 1);
  const auto one = [](int) { return 1; };
  EXPECT_EQ(criticalPath(g, one).cycle, (std::vector<int>{1, 2, 3}));
  EXPECT_TRUE(criticalPath(g, one).path.empty());
  EXPECT_EQ(schedule(g, one).cycle, (std::vector<int>{1, 2, 3}));
  EXPECT_TRUE(schedule(g, one).steps.empty());

  // Acyclic, so a refusal can come from the durations alone. The bad one belongs to 2, which has a
  // valid step before it.
  graph<int> dag;
  dag.addEdge(1, 2);
  const auto nan = [](int v) { return v == 2 ? std::nan("") : 1.0; };
  const auto negative = [](int v) { return v == 2 ? -1 : 1; };
  EXPECT_THROW(criticalPath(dag, nan), std::invalid_argument);
  EXPECT_THROW(schedule(dag, nan), std::invalid_argument);
  EXPECT_THROW(schedule(dag, negative), std::invalid_argument);
  // An infinite duration would leave NaN slack (infinity minus infinity).
  const auto infinite = [](int v) {
    return v == 2 ? std::numeric_limits<double>::infinity() : 1.0;
  };
  EXPECT_THROW(criticalPath(dag, infinite), std::invalid_argument);
  EXPECT_THROW(schedule(dag, infinite), std::invalid_argument);
}

// A chain 1 -> 2 -> 3 whose length is the sum of its three durations: refused
// exactly when that sum does not fit the duration type.
template <class D>
void expectChainOf(D a, D b, D c, bool fits) {
  graph<int> chain;
  chain.addEdge(1, 2).addEdge(2, 3);
  const auto duration = [&](int v) { return v == 1 ? a : v == 2 ? b : c; };
  if (fits) {
    // Small types such as unsigned char are added as int, so the cast brings the sum back to D.
    // The sum is formed in this branch alone: in the other it could overflow a signed type, which
    // is undefined in the test itself.
    EXPECT_EQ(criticalPath(chain, duration).length, static_cast<D>(a + b + c));
    // Steps are ordered by value, so steps[2] is vertex 3, the end of the chain, whose latest
    // finish is the whole length.
    EXPECT_EQ(schedule(chain, duration).steps[2].latestFinish, static_cast<D>(a + b + c));
  } else {
    EXPECT_THROW(criticalPath(chain, duration), std::overflow_error);
    EXPECT_THROW(schedule(chain, duration), std::overflow_error);
  }
}

TEST(Schedule, LengthsThatDoNotFitTheDurationTypeAreRefused) {
  // Half is rounded down: 2 * half is one less than the largest int, so a last duration of 1 just
  // fits and 2 does not.
  const int half = std::numeric_limits<int>::max() / 2;
  expectChainOf<int>(half + 1, half + 1, half + 1, false);
  expectChainOf<int>(half, half, 1, true);  // exactly the largest int
  expectChainOf<int>(half, half, 2, false);
  // 100 + 100 + 55 is 255, the largest unsigned char. One more would wrap to 0 in that type but
  // not in int, so a check made on the promoted sum has to compare with the limit of D.
  expectChainOf<unsigned char>(100, 100, 55, true);
  expectChainOf<unsigned char>(100, 100, 56, false);
  expectChainOf<unsigned long long>(~0ull - 2, 1, 1, true);
  expectChainOf<unsigned long long>(~0ull - 2, 1, 2, false);
  const double most = std::numeric_limits<double>::max();
  expectChainOf<double>(most / 2, most / 2, 0, true);
  // Two finite durations whose sum is infinity: checking the durations one by one does not find
  // this.
  expectChainOf<double>(most, most, 0, false);
}

// The plain model: every path of a small DAG, enumerated.
template <class D>
struct PathModel {
  std::map<int, std::vector<int>> out;
  std::map<int, D> d;
  std::vector<std::vector<int>> paths;  // every path, from every value

  // Depth-first walk that uses `path` as its stack: a copy is recorded on entry, so each prefix
  // counts as a path too, and pop_back restores the caller's path. For 0 -> 1 -> 2 a start at 0
  // records 0, 0 1 and 0 1 2. The path must not be empty, and the graph must have no cycle or the
  // recursion would not end.
  void from(std::vector<int>& path) {
    paths.push_back(path);
    // out[] inserts an empty list for a value without successors. The recursion may do so during
    // this loop, which is fine for std::map, where insertion leaves references to other elements
    // valid.
    for (const int w : out[path.back()]) {
      path.push_back(w);
      from(path);
      path.pop_back();
    }
  }
  D sum(const std::vector<int>& p) {
    D s = D();
    for (const int v : p) {
      s += d[v];
    }
    return s;
  }
};

template <class D, class Make>
void checkRandomPlans(Make make) {
  std::mt19937 random(5);
  for (int round = 0; round < 300; ++round) {
    // From 1 to 9 values. Paths here are ascending, so nine values have at most 2^9 - 1 = 511 of
    // them and full enumeration stays cheap.
    const int n = 1 + round % 9;
    std::bernoulli_distribution edge(0.3);
    PathModel<D> model;
    graph<int> g;
    for (int v = 0; v < n; ++v) {
      g.addNode(v);
      model.d[v] = make(random);
      // Edges go from a smaller to a larger value, which rules out cycles.
      for (int w = v + 1; w < n; ++w) {
        if (edge(random)) {
          g.addEdge(v, w);
          model.out[v].push_back(w);
        }
      }
    }
    for (int v = 0; v < n; ++v) {
      std::vector<int> path(1, v);
      model.from(path);
    }
    D length = D();
    std::vector<int> best;
    for (const std::vector<int>& p : model.paths) {
      const D s = model.sum(p);
      // Ties go to the lexicographically smaller path. The test for an empty best is needed when
      // the durations are 0: no path compares less than an empty vector, so best would otherwise
      // stay empty.
      if (s > length || (s == length && (best.empty() || p < best))) {
        length = s;
        best = p;
      }
    }
    const auto duration = [&model](int v) { return model.d[v]; };
    const critical_path_result<int, D> critical = criticalPath(g, duration);
    ASSERT_EQ(critical.length, length) << "round " << round;
    ASSERT_EQ(critical.path, best) << "round " << round;
    const schedule_result<int, D> s = schedule(g, duration);
    for (const schedule_step<int, D>& step : s.steps) {
      D before = D(), after = D();  // the longest sums ending just before / starting just after
      for (const std::vector<int>& p : model.paths) {
        if (p.back() == step.value) {
          before = std::max(before, model.sum(p) - model.d[step.value]);
        }
        // The path made of the value alone matches both conditions and contributes 0, the right
        // figure for a value with nothing before or after it.
        if (p.front() == step.value) {
          after = std::max(after, model.sum(p) - model.d[step.value]);
        }
      }
      ASSERT_EQ(step.earliestStart, before) << "round " << round << " value " << step.value;
      ASSERT_EQ(step.latestFinish, length - after) << "round " << round << " value " << step.value;
      ASSERT_EQ(step.slack, step.latestStart - step.earliestStart);
    }
  }
}

TEST(Schedule, RandomPlansAgainstEveryPath) {
  // Durations from 0 to 4 make zero steps and equal sums common, which puts the tie rule to work.
  checkRandomPlans<int>([](std::mt19937& r) { return static_cast<int>(r() % 5); });
  // Quarters add exactly, so every order of summing gives the same figures.
  checkRandomPlans<double>([](std::mt19937& r) { return static_cast<double>(r() % 20) / 4; });
}

}  // namespace
