// Fuzz target: reads its input as a sequence of operations on graph<std::string>
// and checks every step against the reference model.
//
// Input format, repeated until the input ends:
//   op byte   b: operation b % 6 (see graph_model::Op), lane b / 6 % 4, and for
//                a copy, target lane b / 24
//   value a:  a length byte n, then n bytes (fewer if the input ends first)
//   value b:  the same
// Values are arbitrary bytes: empty, up to 255 bytes, with embedded NULs.
// At the end, every algorithm of <graph_container/algorithms.h> runs on every lane and is
// compared with the plain models of algorithm_model.h and dependencies_model.h.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "dependencies_model.h"
#include "graph_model.h"

namespace {

class Reader {
 public:
  Reader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  bool done() const { return pos_ >= size_; }
  std::uint8_t byte() { return done() ? 0 : data_[pos_++]; }
  std::string value() {
    std::size_t n = byte();
    if (n > size_ - pos_) {
      n = size_ - pos_;
    }
    std::string s(reinterpret_cast<const char*>(data_ + pos_), n);
    pos_ += n;
    return s;
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t pos_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  graph_model::Harness<std::string> harness(4);
  Reader in(data, size);
  for (int step = 0; !in.done(); ++step) {
    const std::uint8_t b = in.byte();
    const auto op = static_cast<graph_model::Op>(b % graph_model::kOpCount);
    const std::string x = in.value();
    const std::string y = in.value();
    const std::string why = harness.apply(op, b / 6 % 4, b / 24, x, y);
    if (!why.empty()) {
      std::fprintf(stderr, "model mismatch at step %d (op byte %u): %s\n", step, b, why.c_str());
      std::abort();
    }
  }
  std::string why = harness.checkAll();
  for (std::size_t lane = 0; why.empty() && lane < harness.laneCount(); ++lane) {
    const graph_model::Model<std::string>& m = harness.modelOf(lane);
    why = dependencies_model::checkAll(harness.graphOf(lane), m.nodes, m.edges,
                                       {std::string(), std::string("\xff")});
  }
  if (!why.empty()) {
    std::fprintf(stderr, "model mismatch at the end: %s\n", why.c_str());
    std::abort();
  }
  return 0;
}
