// Internal: the out-edge rows of a graph as the index builders hand them over.

#ifndef GRAPH_CONTAINER_DETAIL_CSR_ARRAYS_H_
#define GRAPH_CONTAINER_DETAIL_CSR_ARRAYS_H_

#include <cstddef>
#include <cstdint>
#include <vector>

namespace graph_container {
inline namespace v1 {
namespace detail {

// The out-edge rows of a graph: V(g) ascending in `values`; the successors of
// vertex i, ascending, in outTargets[outOffsets[i] .. outOffsets[i + 1]).
template <class S>
struct csr_arrays {
  std::vector<S> values;
  std::vector<std::size_t> outOffsets;
  std::vector<std::uint32_t> outTargets;
};

}  // namespace detail
}  // namespace v1
}  // namespace graph_container

#endif  // GRAPH_CONTAINER_DETAIL_CSR_ARRAYS_H_
