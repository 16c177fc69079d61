// Internal: labels that answer "does u reach v" in vertex numbers, most
// questions in O(1) and the rest by a search the labels prune.
//
// The graph is condensed: each strongly connected component becomes one
// vertex of a DAG. A depth-first search of the DAG numbers it: a component's
// rank is its postorder number backwards, a topological order, so that u
// reaches v only if rank(u) <= rank(v). Each rank then carries:
//   - the largest rank among what it reaches (GRAIL's interval, Yildirim,
//     Chaoji and Zaki): u reaches v only if v's interval lies inside u's,
//     and surely does if v is below u in the search's tree (by preorder);
//   - its longest distances from a source and to a sink, which must
//     increase and decrease along every path;
//   - for 64 to 512 support vertices s, more in denser graphs (those with
//     most edges in and out), whether it reaches s and whether s reaches it
//     (as O'Reach does, Hanauer, Schulz and Trummer): u surely reaches v if u
//     reaches some s that reaches v; surely not if some s reaches u but not
//     v, or v reaches some s that u does not;
//   - a filter of four words each way (BFL's, Su, Zhu, Wei, Yu and Lin):
//     every run of neighbouring ranks hashed to one bit of each word, and
//     a rank's bits those of all it reaches (of all that reach it): u
//     reaches v only if v's bits are among u's (u's among v's). Where ranks
//     reach few others, as in package graphs, it rules out most of the
//     questions the rest leave open; where most of its bits are set, as in
//     dense DAGs, it is dropped.
// A question these leave open is answered by a depth-first search from u that
// only enters vertices the labels cannot rule out, and stops at the first the
// labels prove to reach v. A question reads first, by vertex, 24 bytes that
// hold the rank, the interval and the first word of each filter: on the
// Debian package graph they decide 199 questions in 200 (bench:
// explain_run.py).

#ifndef GRAPH_CONTAINER_DETAIL_REACH_LABELS_H_
#define GRAPH_CONTAINER_DETAIL_REACH_LABELS_H_

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <unordered_set>
#include <utility>
#include <vector>

#include "graph_container/detail/adjacency.h"
#include "graph_container/detail/components.h"
#include "graph_container/detail/inlining.h"

namespace graph_container {
inline namespace v1 {
namespace detail {

// Marks of one search, reused by the next one on the same thread: a stamp a
// vertex, cleared by counting the stamp up. At most kMostStamps vertices
// (4 MiB a thread, kept for the thread's life); a graph with more marks
// what each search visits in a hash set of its own, as large as the search.
class search_marks {
 public:
  static constexpr std::size_t kMostStamps = std::size_t(1) << 20;

  static search_marks& ofThisThread() {
    static thread_local search_marks marks;
    return marks;
  }
  void begin(std::size_t n) {
    if (n > kMostStamps) {
      visited_.clear();
      big_ = true;
    } else {
      big_ = false;
      if (stamps_.size() < n) {
        stamps_.resize(n, 0);
      }
      if (++stamp_ == 0) {
        std::fill(stamps_.begin(), stamps_.end(), 0);
        stamp_ = 1;
      }
    }
    stack.clear();
  }
  // Marks v; false if it was marked already.
  bool mark(std::uint32_t v) {
    if (big_) {
      return visited_.insert(v).second;
    }
    if (stamps_[v] == stamp_) {
      return false;
    }
    stamps_[v] = stamp_;
    return true;
  }
  std::vector<std::uint32_t> stack;

 private:
  std::vector<std::uint32_t> stamps_;
  std::uint32_t stamp_ = 0;
  bool big_ = false;
  std::unordered_set<std::uint32_t> visited_;
};

class reach_labels {
 public:
  // At most how many 64-bit words of support bits each way
  // (bench/explain_run.py: on random DAGs, where 10 edges a vertex leave many
  // questions open, 256 supports answered 1.7 times faster than 64, and 512
  // 1.2 times faster than 256; they cost more memory than they save time on
  // sparse graphs; the intervals of more searches, or Kahn's order by highest
  // rank as a further filter, gained nothing measurable there).
  static constexpr std::uint32_t kMostWords = 8;

  reach_labels() = default;

  explicit reach_labels(const adjacency& ix) {
    std::vector<std::uint32_t> component;
    const std::uint32_t c = vertexNumber(strongComponents(ix, component));
    buildDag(ix, component, c);
    label_.resize(c);
    searchIntervals();
    renumberByPostorder();
    secondInterval();
    distances();
    supports();
    pack();
  }

  // Asks the processor to start loading what reaches(u, ...) and
  // reaches(..., u) read first.
  GRAPH_CONTAINER_ALWAYS_INLINE void prefetch(std::uint32_t u) const { prefetchRead(&vertex_[u]); }

  // The number of ranks: of strongly connected components.
  std::uint32_t ranks() const { return static_cast<std::uint32_t>(offsets_.size() - 1); }
  // Whether a path of zero or more edges leads from vertex u to vertex v.
  bool reaches(std::uint32_t u, std::uint32_t v) const {
    const vertex_label x = vertex_[u], y = vertex_[v];
    // One branch, taken by most questions and so well predicted, where a
    // branch a test would stall on each mispredicted one.
    if ((x.rank < y.rank) & (x.last >= y.last) & ((y.reached & ~x.reached) == 0) &
        ((x.reaching & ~y.reaching) == 0)) {
      return ranksReach(x.rank, y.rank);
    }
    return x.rank == y.rank;
  }

 private:
  struct label {
    std::uint32_t pre;        // the first search's preorder
    std::uint32_t post, low;  // low: the smallest post-order number reached
    std::uint32_t fromSource, toSink;
    std::uint32_t rank2, last2;  // the second search's interval
  };
  // What a question reads first, by vertex: its rank; the largest rank it
  // reaches, as the search's interval bounds it; and the first word of the
  // filter of what it reaches and of what reaches it (0 without filters).
  struct vertex_label {
    std::uint32_t rank, last;
    std::uint64_t reached, reaching;
  };

  // For ranks a < b that the vertex labels leave open: the support bits
  // and exact distances, then a search that only enters ranks the labels
  // cannot rule out and stops at the first they prove to reach b.
  bool ranksReach(std::uint32_t a, std::uint32_t b) const {
    if (!mayReach(a, b)) {
      return false;
    }
    if (surelyReaches(a, b)) {
      return true;
    }
    search_marks& marks = search_marks::ofThisThread();
    marks.begin(ranks());
    marks.mark(a);
    marks.stack.push_back(a);
    const std::uint32_t lastOfB = last_[b];
    std::uint32_t open[kChunk];
    while (!marks.stack.empty()) {
      const std::uint32_t x = marks.stack.back();
      marks.stack.pop_back();
      // A row in chunks: first, without branches, the targets that the
      // interval leaves open (a load each, all in flight at once); rows
      // ascend, and nothing past b reaches it.
      for (std::size_t e = offsets_[x], end = offsets_[x + 1]; e < end;) {
        const std::size_t stop = std::min(end, e + kChunk);
        std::size_t n = 0;
        bool found = false;
        for (; e < stop; ++e) {
          const std::uint32_t w = targets_[e];
          found |= w == b;
          open[n] = w;
          n += static_cast<std::size_t>((w < b) & (last_[w] >= lastOfB));
        }
        if (found) {
          return true;
        }
        for (std::size_t i = 0; i < n; ++i) {
          const std::uint32_t w = open[i];
          if (!marks.mark(w) || !mayReach(w, b)) {
            continue;
          }
          if (surelyReaches(w, b)) {
            return true;
          }
          marks.stack.push_back(w);
        }
        if (targets_[stop - 1] > b) {
          break;
        }
      }
    }
    return false;
  }

  static constexpr std::size_t kChunk = 32;
  // The words of the filter each way, a bit of each a run of ranks (on the
  // Debian package graph, 2 and 4 words left about 11% and 7% of the searches
  // that the other labels leave).
  static constexpr std::uint32_t kFilterWords = 4;

  // While building, rank r's bits, words_ + kFilterWords words each way:
  // `up` (bit j of the first words_: r reaches support j; then its filter of
  // what it reaches), then `down` (bit j: support j reaches r; then its
  // filter of what reaches it).
  std::uint64_t* up(std::uint32_t r) {
    return &bits_[std::size_t(r) * 2 * (words_ + kFilterWords)];
  }
  std::uint64_t* down(std::uint32_t r) { return up(r) + words_ + kFilterWords; }
  const std::uint64_t* up(std::uint32_t r) const {
    return &bits_[std::size_t(r) * 2 * (words_ + kFilterWords)];
  }
  const std::uint64_t* down(std::uint32_t r) const { return up(r) + words_ + kFilterWords; }

  // Rank r's labels, as the questions read them: one stride_ of words,
  //   [0] pre | last << 32, [1] fromSource | toSink << 32,
  //   [2] rank2 | last2 << 32, then side_ words of up, then side_ of down,
  // side_ being words_ and, where the filters are kept, kFilterWords.
  const std::uint64_t* at(std::uint32_t r) const { return &data_[std::size_t(r) * stride_]; }

  // For ranks a < b: false if the labels rule out a path from a to b.
  bool mayReach(std::uint32_t a, std::uint32_t b) const {
    const std::uint64_t* x = at(a);
    const std::uint64_t* y = at(b);
    if ((x[0] >> 32) < (y[0] >> 32) ||
        static_cast<std::uint32_t>(x[1]) >= static_cast<std::uint32_t>(y[1]) ||
        (x[1] >> 32) <= (y[1] >> 32) ||
        static_cast<std::uint32_t>(x[2]) >= static_cast<std::uint32_t>(y[2]) ||
        (x[2] >> 32) < (y[2] >> 32)) {
      return false;
    }
    for (std::uint32_t i = 3 + side_; i < 3 + 2 * side_; ++i) {
      if ((x[i] & ~y[i]) != 0 || (y[i - side_] & ~x[i - side_]) != 0) {
        return false;
      }
    }
    return true;
  }
  // For ranks a < b: true if the labels prove a path from a to b: b lies
  // below a in the search's tree (ranks follow its postorder backwards), or
  // a reaches a support that reaches b.
  bool surelyReaches(std::uint32_t a, std::uint32_t b) const {
    const std::uint64_t* x = at(a);
    const std::uint64_t* y = at(b);
    if (static_cast<std::uint32_t>(x[0]) < static_cast<std::uint32_t>(y[0])) {
      return true;
    }
    for (std::uint32_t i = 3; i < 3 + words_; ++i) {
      if ((x[i] & y[i + side_]) != 0) {
        return true;
      }
    }
    return false;
  }

  static unsigned popcount(std::uint64_t bits) {
#if defined(__GNUC__)
    return static_cast<unsigned>(__builtin_popcountll(bits));
#else
    unsigned n = 0;
    for (; bits != 0; bits &= bits - 1) {
      ++n;
    }
    return n;
#endif
  }

  // Whether the filters are worth their room: at most half of their bits
  // set, on average over the ranks and both ways.
  bool keepFilters() const {
    std::size_t set = 0;
    for (std::uint32_t r = 0; r < ranks(); ++r) {
      for (std::uint32_t i = words_; i < words_ + kFilterWords; ++i) {
        set += popcount(up(r)[i]) + popcount(down(r)[i]);
      }
    }
    return set <= std::size_t(ranks()) * kFilterWords * 64;
  }

  // Moves the labels into data_, last_ and vertex_.
  void pack() {
    const std::uint32_t c = ranks();
    side_ = words_ + (keepFilters() ? kFilterWords : 0);
    stride_ = 3 + 2 * side_;
    data_.assign(std::size_t(c) * stride_, 0);
    last_.resize(c);
    for (std::uint32_t r = 0; r < c; ++r) {
      std::uint64_t* x = &data_[std::size_t(r) * stride_];
      const label& l = label_[r];
      last_[r] = c - 1 - l.low;
      x[0] = l.pre | std::uint64_t(last_[r]) << 32;
      x[1] = l.fromSource | std::uint64_t(l.toSink) << 32;
      x[2] = l.rank2 | std::uint64_t(l.last2) << 32;
      std::copy(up(r), up(r) + side_, x + 3);
      std::copy(down(r), down(r) + side_, x + 3 + side_);
    }
    vertex_.resize(rank_.size());
    for (std::size_t v = 0; v < rank_.size(); ++v) {
      const std::uint32_t r = rank_[v];
      vertex_[v] = side_ > words_ ? vertex_label{r, last_[r], up(r)[words_], down(r)[words_]}
                                  : vertex_label{r, last_[r], 0, 0};
    }
    std::vector<label>().swap(label_);
    std::vector<std::uint64_t>().swap(bits_);
    std::vector<std::uint32_t>().swap(rank_);
  }

  // Ranks taken anew from the search's postorder, backwards: still a
  // topological order, and now u reaches v only if rank(u) <= rank(v) and
  // last(u) >= last(v), one pair of numbers for the order and the interval.
  void renumberByPostorder() {
    const std::uint32_t c = ranks();
    std::vector<std::uint32_t> to(c);
    std::vector<label> labels(c);
    for (std::uint32_t r = 0; r < c; ++r) {
      to[r] = c - 1 - label_[r].post;
      labels[to[r]] = label_[r];
    }
    label_.swap(labels);
    for (std::uint32_t& r : rank_) {
      r = to[r];
    }
    std::vector<std::size_t> offsets(c + 1, 0);
    for (std::uint32_t r = 0; r < c; ++r) {
      offsets[to[r] + 1] = offsets_[r + 1] - offsets_[r];
    }
    for (std::uint32_t i = 0; i < c; ++i) {
      offsets[i + 1] += offsets[i];
    }
    std::vector<std::uint32_t> targets(targets_.size());
    for (std::uint32_t r = 0; r < c; ++r) {
      std::size_t out = offsets[to[r]];
      for (std::size_t e = offsets_[r]; e < offsets_[r + 1]; ++e) {
        targets[out++] = to[targets_[e]];
      }
      std::sort(targets.begin() + static_cast<std::ptrdiff_t>(offsets[to[r]]),
                targets.begin() + static_cast<std::ptrdiff_t>(out));
    }
    offsets_.swap(offsets);
    targets_.swap(targets);
  }

  // rank_, and the DAG's rows in ranks, ascending and without repeats; ranks
  // follow Kahn's algorithm with a queue.
  void buildDag(const adjacency& ix, const std::vector<std::uint32_t>& component, std::uint32_t c) {
    // The edges between components, repeats included, in component numbers.
    std::vector<std::size_t> offsets(c + 1, 0);
    for (std::uint32_t u = 0; u < ix.size(); ++u) {
      for (const std::uint32_t w : ix.successors(u)) {
        offsets[component[u] + 1] += component[u] != component[w] ? 1 : 0;
      }
    }
    for (std::uint32_t i = 0; i < c; ++i) {
      offsets[i + 1] += offsets[i];
    }
    std::vector<std::uint32_t> targets(offsets[c]), waiting(c, 0);
    {
      std::vector<std::size_t> next(offsets.begin(), offsets.end() - 1);
      for (std::uint32_t u = 0; u < ix.size(); ++u) {
        for (const std::uint32_t w : ix.successors(u)) {
          if (component[u] != component[w]) {
            targets[next[component[u]]++] = component[w];
            ++waiting[component[w]];
          }
        }
      }
    }
    std::vector<std::uint32_t> order, rankOf(c);
    order.reserve(c);
    for (std::uint32_t i = 0; i < c; ++i) {
      if (waiting[i] == 0) {
        order.push_back(i);
      }
    }
    for (std::size_t head = 0; head < order.size(); ++head) {
      const std::uint32_t i = order[head];
      rankOf[i] = static_cast<std::uint32_t>(head);
      for (std::size_t e = offsets[i]; e < offsets[i + 1]; ++e) {
        if (--waiting[targets[e]] == 0) {
          order.push_back(targets[e]);
        }
      }
    }
    rank_.resize(ix.size());
    for (std::uint32_t v = 0; v < ix.size(); ++v) {
      rank_[v] = rankOf[component[v]];
    }
    offsets_.assign(1, 0);
    offsets_.reserve(c + 1);
    targets_.reserve(targets.size());
    for (std::uint32_t r = 0; r < c; ++r) {
      const std::size_t first = targets_.size();
      for (std::size_t e = offsets[order[r]]; e < offsets[order[r] + 1]; ++e) {
        targets_.push_back(rankOf[targets[e]]);
      }
      std::sort(targets_.begin() + static_cast<std::ptrdiff_t>(first), targets_.end());
      targets_.erase(
          std::unique(targets_.begin() + static_cast<std::ptrdiff_t>(first), targets_.end()),
          targets_.end());
      offsets_.push_back(targets_.size());
    }
    targets_.shrink_to_fit();
  }

  // A depth-first search of the DAG, each row taken from its highest rank
  // down (or from its lowest up), the sources in the same order, and each
  // rank's smallest postorder number reached. Its roots are the sources alone
  // (every rank lies below one), so that each tree holds every rank first
  // found from it: on a chain the whole chain is one tree, and every true
  // question is proved by the interval. Returns the preorder numbers.
  std::vector<std::uint32_t> depthFirst(bool highestFirst, std::vector<std::uint32_t>& post,
                                        std::vector<std::uint32_t>& low) const {
    const std::uint32_t c = ranks();
    std::uint32_t preCount = 0, postCount = 0;
    std::vector<std::uint32_t> pre(c);
    post.assign(c, 0);
    std::vector<unsigned char> seen(c, 0);
    for (const std::uint32_t w : targets_) {
      seen[w] = 2;  // has an edge in: not a root
    }
    // The rank, and how many of its row's targets are still to be taken.
    std::vector<std::pair<std::uint32_t, std::size_t>> path;
    for (std::uint32_t i = 0; i < c; ++i) {
      const std::uint32_t root = highestFirst ? c - 1 - i : i;
      if (seen[root] != 0) {
        continue;
      }
      seen[root] = 1;
      pre[root] = preCount++;
      path.emplace_back(root, offsets_[root + 1] - offsets_[root]);
      while (!path.empty()) {
        const std::uint32_t x = path.back().first;
        std::size_t& left = path.back().second;
        if (left == 0) {
          post[x] = postCount++;
          path.pop_back();
          continue;
        }
        --left;
        const std::uint32_t w =
            targets_[highestFirst ? offsets_[x] + left : offsets_[x + 1] - 1 - left];
        if (seen[w] != 1) {
          seen[w] = 1;
          pre[w] = preCount++;
          path.emplace_back(w, offsets_[w + 1] - offsets_[w]);
        }
      }
    }
    low.assign(c, 0);
    for (std::uint32_t r = c; r-- > 0;) {
      std::uint32_t l = post[r];
      for (std::size_t e = offsets_[r]; e < offsets_[r + 1]; ++e) {
        l = std::min(l, low[targets_[e]]);
      }
      low[r] = l;
    }
    return pre;
  }

  // The first search's numbers, on the ranks of buildDag, rows from their
  // highest rank down, so that its order differs from those ranks' as much as
  // it can.
  void searchIntervals() {
    std::vector<std::uint32_t> post, low;
    const std::vector<std::uint32_t> pre = depthFirst(true, post, low);
    for (std::uint32_t r = 0; r < ranks(); ++r) {
      label_[r].pre = pre[r];
      label_[r].post = post[r];
      label_[r].low = low[r];
    }
  }

  // A second interval, from a search the other way round on the final
  // ranks: a third of the questions the others leave to a search on the
  // Debian package graph.
  void secondInterval() {
    const std::uint32_t c = ranks();
    std::vector<std::uint32_t> post, low;
    depthFirst(false, post, low);
    for (std::uint32_t r = 0; r < c; ++r) {
      label_[r].rank2 = c - 1 - post[r];
      label_[r].last2 = c - 1 - low[r];
    }
  }

  void distances() {
    const std::uint32_t c = ranks();
    for (std::uint32_t r = 0; r < c; ++r) {
      label_[r].fromSource = label_[r].toSink = 0;
    }
    for (std::uint32_t r = 0; r < c; ++r) {
      for (std::size_t e = offsets_[r]; e < offsets_[r + 1]; ++e) {
        label& w = label_[targets_[e]];
        w.fromSource = std::max(w.fromSource, label_[r].fromSource + 1);
      }
    }
    for (std::uint32_t r = c; r-- > 0;) {
      for (std::size_t e = offsets_[r]; e < offsets_[r + 1]; ++e) {
        label_[r].toSink = std::max(label_[r].toSink, label_[targets_[e]].toSink + 1);
      }
    }
  }

  // The support vertices: 64 for each edge a vertex of the DAG has beyond
  // two, at least 64 and at most 8 * 64; the ranks with the largest
  // (in + 1) * (out + 1), ties to the lower rank. Each rank's bit of the
  // filters, by a multiplicative hash. Then one pass each way along the ranks.
  void supports() {
    const std::uint32_t c = ranks();
    const std::size_t perRank = targets_.size() / std::max<std::uint32_t>(c, 1);
    words_ = static_cast<std::uint32_t>(
        std::min<std::size_t>(kMostWords, perRank > 3 ? perRank - 2 : 1));
    bits_.assign(std::size_t(c) * 2 * (words_ + kFilterWords), 0);
    std::vector<std::uint64_t> in(c, 0);
    for (const std::uint32_t w : targets_) {
      ++in[w];
    }
    std::vector<std::pair<std::uint64_t, std::uint32_t>> weight(c);
    for (std::uint32_t r = 0; r < c; ++r) {
      weight[r] = std::make_pair((in[r] + 1) * (offsets_[r + 1] - offsets_[r] + 1), r);
    }
    const std::uint32_t k = c < 64 * words_ ? c : 64 * words_;
    std::partial_sort(weight.begin(), weight.begin() + k, weight.end(),
                      [](const std::pair<std::uint64_t, std::uint32_t>& x,
                         const std::pair<std::uint64_t, std::uint32_t>& y) {
                        return x.first != y.first ? x.first > y.first : x.second < y.second;
                      });
    for (std::uint32_t j = 0; j < k; ++j) {
      up(weight[j].second)[j / 64] = down(weight[j].second)[j / 64] = std::uint64_t(1) << (j % 64);
    }
    // Ranks near each other in the search's order mostly reach the same
    // ranks, so a word hashes runs of neighbouring ranks to one bit, the runs
    // of another length in each word: what a rank reaches then sets fewer
    // bits. On the Debian package graph, runs of about c / 1024 ranks leave
    // 0.51% of random questions open after the first read, where one rank a
    // run left 0.92%, and 857 searches in 10^6 questions where it left 2,040.
    const std::uint32_t run = std::max<std::uint32_t>(1, c / 1024);
    const std::uint32_t runs[kFilterWords] = {run, 2 * run, std::max<std::uint32_t>(1, run / 4),
                                              std::max<std::uint32_t>(1, run / 16)};
    for (std::uint32_t r = 0; r < c; ++r) {
      for (std::uint32_t i = 0; i < kFilterWords; ++i) {
        const std::uint64_t h = r / runs[i] * 0x9E3779B97F4A7C15ull;
        const std::uint64_t bit = std::uint64_t(1) << (h >> (58 - 6 * i) & 63);
        up(r)[words_ + i] |= bit;
        down(r)[words_ + i] |= bit;
      }
    }
    for (std::uint32_t r = 0; r < c; ++r) {
      for (std::size_t e = offsets_[r]; e < offsets_[r + 1]; ++e) {
        for (std::uint32_t i = 0; i < words_ + kFilterWords; ++i) {
          down(targets_[e])[i] |= down(r)[i];
        }
      }
    }
    for (std::uint32_t r = c; r-- > 0;) {
      for (std::size_t e = offsets_[r]; e < offsets_[r + 1]; ++e) {
        for (std::uint32_t i = 0; i < words_ + kFilterWords; ++i) {
          up(r)[i] |= up(targets_[e])[i];
        }
      }
    }
  }

  std::vector<vertex_label> vertex_;    // by vertex
  std::vector<std::size_t> offsets_;    // the DAG's rows, by rank
  std::vector<std::uint32_t> targets_;  // ascending in each row
  // By rank: the largest rank the interval allows, as data_ holds it too,
  // 4 bytes a rank for the search's filter of a row.
  std::vector<std::uint32_t> last_;
  std::uint32_t words_ = 1, side_ = 1, stride_ = 0;
  std::vector<std::uint64_t> data_;  // by rank: its labels, packed
  // While building: a vertex's rank, the labels, and the support bits by
  // rank (up, then down).
  std::vector<std::uint32_t> rank_;
  std::vector<label> label_;
  std::vector<std::uint64_t> bits_;
};

}  // namespace detail
}  // namespace v1
}  // namespace graph_container

#endif  // GRAPH_CONTAINER_DETAIL_REACH_LABELS_H_
