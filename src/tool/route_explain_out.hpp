// zavtool route --explain: the route's legs with their reception margins and the search's
// decisions, or why there is no route, as text or JSON.
#pragma once
#include <string>

namespace zavtool {
int run_route_explain(const std::string& dir, const std::string& departure,
                      const std::string& destination, bool json);
}  // namespace zavtool
