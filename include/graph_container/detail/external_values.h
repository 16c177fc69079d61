// Internal: the values of an index that lie in memory it does not own (a
// snapshot read where it lies, snapshot_view.h), behind the few questions
// graph_index asks of them.

#ifndef GRAPH_CONTAINER_DETAIL_EXTERNAL_VALUES_H_
#define GRAPH_CONTAINER_DETAIL_EXTERNAL_VALUES_H_

#include <cstdint>
#include <vector>

namespace graph_container {
inline namespace v1 {
namespace detail {

// V(g) ascending, and which vertices are nodes. Each member may check the
// part of the memory it reads first, and throw graph_io_error when that is
// damaged. Safe to call from several threads at once.
template <class S>
class external_values {
 public:
  external_values() = default;
  external_values(const external_values&) = delete;
  external_values& operator=(const external_values&) = delete;
  virtual ~external_values() = default;

  // The value of vertex v, as long as this object lives.
  virtual const S& value(std::uint32_t v) const = 0;
  // The value of vertex v, made for the caller, not kept.
  virtual S copy(std::uint32_t v) const = 0;
  virtual bool isNode(std::uint32_t v) const = 0;
  // The vertex of x, or kNoVertex. O(log V).
  virtual std::uint32_t find(const S& x) const = 0;
  // Every value, made once, on the first call.
  virtual const std::vector<S>& all() const = 0;
};

}  // namespace detail
}  // namespace v1
}  // namespace graph_container

#endif  // GRAPH_CONTAINER_DETAIL_EXTERNAL_VALUES_H_
