// graph_container::compiled: the public function and class templates
// instantiated once for std::string, for programs built with
// GRAPH_CONTAINER_SEPARATE_COMPILATION (see detail/prebuilt.h). The lines at
// the end of each header, which declare those instances there, define them
// here.
#define GRAPH_CONTAINER_EXTERN_TEMPLATE template

#include <graph_container/acyclic.h>
#include <graph_container/algorithms.h>
#include <graph_container/dependencies.h>
#include <graph_container/edit.h>
#include <graph_container/explain.h>
#include <graph_container/feedback.h>
#include <graph_container/index.h>
#include <graph_container/io.h>
#include <graph_container/schedule.h>
#include <graph_container/snapshot.h>
