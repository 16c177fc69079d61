// Internal: separate compilation of the std::string instances.
//
// A whole-graph function over std::string, compiled in a program, costs that
// program seconds of compile time: building the index, the algorithm, the
// values back. With GRAPH_CONTAINER_SEPARATE_COMPILATION defined (CMake:
// link graph_container::compiled, which defines it), each public header ends
// with explicit instantiation declarations of its function and class
// templates for std::string, so a program calls them in the compiled library
// (src/compiled.cpp) rather than instantiating them. Other value types, and
// the templates that take a callable, are instantiated in the program as
// always.
//
// The library's own source defines GRAPH_CONTAINER_EXTERN_TEMPLATE as
// `template`, which turns the same lines into the explicit instantiation
// definitions, so declarations and definitions cannot disagree.

#ifndef GRAPH_CONTAINER_DETAIL_PREBUILT_H_
#define GRAPH_CONTAINER_DETAIL_PREBUILT_H_

#if defined(GRAPH_CONTAINER_SEPARATE_COMPILATION) && !defined(GRAPH_CONTAINER_EXTERN_TEMPLATE)
#define GRAPH_CONTAINER_EXTERN_TEMPLATE extern template
#endif

#endif  // GRAPH_CONTAINER_DETAIL_PREBUILT_H_
