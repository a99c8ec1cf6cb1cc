/*
 * Keeps path prefixes and their handlers in a function-local static vector; a lookup picks the
 * longest matching prefix.
 */
#include "scheme_routes.h"

#include <utility>
#include <vector>

namespace ondeo {
namespace {

struct Route {
  std::string prefix;
  SchemeRouteHandler handler;
};

// Filled at start-up on the main thread and read there only.
std::vector<Route>& routes() {
  static std::vector<Route> table;
  return table;
}

}  // namespace

void add_scheme_route(std::string path_prefix, SchemeRouteHandler handler) {
  routes().push_back({std::move(path_prefix), std::move(handler)});
}

const SchemeRouteHandler* find_scheme_route(std::string_view path) {
  const Route* best = nullptr;
  for (const auto& route : routes()) {
    // The strict > keeps the earliest route among prefixes of equal length.
    if (path.starts_with(route.prefix) && (!best || route.prefix.size() > best->prefix.size()))
      best = &route;
  }
  // The pointer points into the vector, so adding a route may invalidate it.
  return best ? &best->handler : nullptr;
}

}  // namespace ondeo
