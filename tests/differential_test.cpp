// Long random sequences of operations on graph<int> and graph<std::string>,
// with copies taken along the way, checked after every step against a plain
// reference model. Seeds are fixed, so a failure reproduces.

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "graph_model.h"

namespace {

using graph_model::Harness;
using graph_model::Op;

constexpr int kSteps = 100000;
constexpr std::size_t kMaxLanes = 4;

// Values come from a small pool so that operations often meet earlier ones.
template <class T>
std::vector<T> valuePool();

template <>
std::vector<int> valuePool<int>() {
  std::vector<int> pool;
  for (int v = -6; v <= 6; ++v) {
    pool.push_back(v);
  }
  return pool;
}

template <>
std::vector<std::string> valuePool<std::string>() {
  return {"",
          "A",
          "B",
          "AB",
          "a",
          std::string("A\0B", 3),
          std::string("A\0C", 3),
          std::string(1, '\0'),
          std::string(64, 'x'),
          std::string(64, 'x') + "y",
          "\xff\xfe"};
}

template <class T>
void runSequence(std::uint32_t seed) {
  std::mt19937 rng(seed);
  const std::vector<T> pool = valuePool<T>();
  std::uniform_int_distribution<std::size_t> pick(0, pool.size() - 1);
  // Mostly additions and removals; copies are rare, so the lanes diverge.
  std::discrete_distribution<int> op({20, 30, 20, 20, 5, 2});
  std::uniform_int_distribution<std::size_t> lane(0, kMaxLanes - 1);

  Harness<T> harness(kMaxLanes);
  for (int step = 0; step < kSteps; ++step) {
    const Op o = static_cast<Op>(op(rng));
    const std::size_t l = lane(rng), target = lane(rng);
    const T& a = pool[pick(rng)];
    const T& b = pool[pick(rng)];
    const std::string why = harness.apply(o, l, target, a, b);
    ASSERT_EQ(why, "") << "seed " << seed << ", step " << step << ", op " << static_cast<int>(o);
    if (step % 100 == 0) {
      ASSERT_EQ(harness.checkAll(), "") << "seed " << seed << ", step " << step;
    }
  }
  ASSERT_EQ(harness.checkAll(), "") << "seed " << seed;
  EXPECT_EQ(harness.laneCount(), kMaxLanes) << "the sequence should have filled every lane";
}

class Differential : public ::testing::TestWithParam<std::uint32_t> {};

TEST_P(Differential, IntGraphMatchesModel) {
  runSequence<int>(GetParam());
}
TEST_P(Differential, StringGraphMatchesModel) {
  runSequence<std::string>(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Seeds, Differential, ::testing::Values(1u, 2u, 3u, 20261215u));

}  // namespace
