// What the graph generators share: drawing edges as distinct 64-bit keys
// (source << 32 | target), and writing them to standard output, one "a b"
// line each.

#ifndef GRAPH_CONTAINER_BENCH_EDGE_LINES_H_
#define GRAPH_CONTAINER_BENCH_EDGE_LINES_H_

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <random>
#include <vector>

// What a draw gives for "draw again".
constexpr std::uint64_t kDrawAgain = ~std::uint64_t(0);

// `count` distinct keys in random order: draw() gives a key (or kDrawAgain),
// `spare` more than count are drawn at a time, then sorted, made distinct
// and topped up.
template <class Draw>
std::vector<std::uint64_t> distinctKeys(std::uint64_t count, std::uint64_t spare,
                                        std::mt19937_64& rng, const Draw& draw) {
  std::vector<std::uint64_t> keys;
  keys.reserve(count + spare);
  while (keys.size() < count) {
    while (keys.size() < count + spare) {
      const std::uint64_t key = draw();
      if (key != kDrawAgain) {
        keys.push_back(key);
      }
    }
    std::sort(keys.begin(), keys.end());
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
  }
  std::shuffle(keys.begin(), keys.end(), rng);
  keys.resize(count);
  return keys;
}

// Writes each key's two ends as `name(number, buffer)` spells them (at most
// 63 characters, written into buffer, their count returned); returns the
// exit status, 1 with a message naming `program` when a write fails.
template <class Name>
int writeEdgeLines(const std::vector<std::uint64_t>& keys, const Name& name, const char* program) {
  std::vector<char> out;
  out.reserve(1 << 20);
  const auto put = [&](std::uint64_t v) {
    char text[64];
    const int n = name(v, text);
    out.insert(out.end(), text, text + n);
  };
  for (const std::uint64_t key : keys) {
    put(key >> 32);
    out.push_back(' ');
    put(key & 0xFFFFFFFFu);
    out.push_back('\n');
    if (out.size() > (1 << 20) - 160) {
      if (std::fwrite(out.data(), 1, out.size(), stdout) != out.size()) {
        std::perror(program);
        return 1;
      }
      out.clear();
    }
  }
  if (std::fwrite(out.data(), 1, out.size(), stdout) != out.size() || std::fflush(stdout) != 0) {
    std::perror(program);
    return 1;
  }
  return 0;
}

#endif  // GRAPH_CONTAINER_BENCH_EDGE_LINES_H_
