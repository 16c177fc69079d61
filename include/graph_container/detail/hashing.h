// Internal: whether values of a type are found through std::hash.

#ifndef GRAPH_CONTAINER_DETAIL_HASHING_H_
#define GRAPH_CONTAINER_DETAIL_HASHING_H_

#include <functional>
#include <type_traits>
#include <utility>

#include "graph_container.h"

namespace graph_container {
inline namespace v1 {
namespace detail {

template <class T>
using hash_result = decltype(std::hash<T>()(std::declval<const T&>()));
template <class T>
using has_hash = is_detected<hash_result, T>;

// Whether hash tables number the values of type S: where std::hash exists,
// but not for bool, whose std::vector holds no values to refer to (two values
// need no table). Tests set it off to check the two paths against each other.
template <class S>
struct use_hash_numbering
    : std::integral_constant<bool, has_hash<S>::value && !std::is_same<S, bool>::value> {};

}  // namespace detail
}  // namespace v1
}  // namespace graph_container

#endif  // GRAPH_CONTAINER_DETAIL_HASHING_H_
