// The words and the JSON of a route's explanation.
#include "tool/route_explain_out.hpp"

#include <cstdio>
#include <iostream>
#include <nlohmann/json.hpp>
#include <vector>

#include "common/cp437.hpp"
#include "network/route_explain.hpp"
#include "network/route_search.hpp"
#include "tool/route_load.hpp"

namespace zavtool {
namespace {

using zav::cp437_to_utf8;

// Explains why a route came out as it did, as text or JSON. run_route_explain has load_route fill
// a search trace, turns that into a RouteExplanation and hands it to print_text or as_json. Both
// take their sentences from reason_text and decision_text, so the two forms say the same. Aid
// names are CP437 and are converted here on output, while the airport codes in LoadedRoute are
// UTF-8 already and must not be converted again. The exit status follows from the reason once the
// explanation is printed.
const char* reason_key(zav::NoRouteReason r) {
  switch (r) {
    case zav::NoRouteReason::no_aid_in_range:
      return "no_aid_in_range";
    case zav::NoRouteReason::depth_limit:
      return "depth_limit";
    case zav::NoRouteReason::stored_no_route:
      return "stored_no_route";
    case zav::NoRouteReason::same_airport:
      return "same_airport";
    case zav::NoRouteReason::no_position:
      return "no_position";
    default:
      // Null stands for "no reason to give"; as_json then writes null for both "reason" and
      // "reason_text".
      return nullptr;
  }
}

const char* decision_key(zav::StepDecision d) {
  switch (d) {
    case zav::StepDecision::least_remaining:
      return "least_remaining";
    case zav::StepDecision::shortcut_skip:
      return "shortcut_skip";
    case zav::StepDecision::shortcut_swap:
      return "shortcut_swap";
    case zav::StepDecision::none_in_reach:
      return "none_in_reach";
    case zav::StepDecision::depth_limit:
      return "depth_limit";
    // Decisions without a case of their own share this word, as they share the default sentence in
    // decision_text.
    default:
      return "not_searched";
  }
}

std::string reason_text(const zav::RouteExplanation& e, const LoadedRoute& r) {
  const std::string& dep = r.departure_code;
  const std::string& dst = r.destination_code;
  switch (e.reason) {
    case zav::NoRouteReason::no_aid_in_range:
      return "No aid within range of " + dep + " leads towards " + dst +
             ": the route is one direct leg.";
    case zav::NoRouteReason::depth_limit: {
      std::string at;
      // The loop runs to the end, so of several steps that met the limit the last one is named.
      for (const auto& s : e.steps)
        if (s.decision == zav::StepDecision::depth_limit) at = cp437_to_utf8(s.at);
      return "The search reached its depth limit of " + std::to_string(zav::kSearchMaxDepth) +
             " levels at " + at + ": the route goes direct from there.";
    }
    case zav::NoRouteReason::stored_no_route:
      return "The route file holds \"no route\" for " + dep + " - " + dst + ".";
    case zav::NoRouteReason::same_airport:
      return "Departure and destination are the same airport.";
    case zav::NoRouteReason::no_position: {
      // Two unplaced airports read "AAA and BBB"; with none listed the sentence falls back to "an
      // airport".
      std::string codes;
      for (const std::string& c : e.unplaced)
        codes += (codes.empty() ? "" : " and ") + cp437_to_utf8(c);
      return "The line of " + (codes.empty() ? std::string("an airport") : codes) +
             " in the airport database has no position.";
    }
    default:
      return {};
  }
}

// A weighed aid below which the search went down to its deepest level.
std::string depth_limit_note(const zav::WeighedAid& w) {
  const std::string limit = "its depth limit of " + std::to_string(zav::kSearchMaxDepth) + " levels";
  // A named place means the limit cut the way kept from this aid, so that way ends in a direct
  // leg. The flag without a place means the limit was met only on ways that were given up, which
  // leaves the kept one whole. The place is tested first, as it is the more telling of the two.
  if (!w.depth_limit_at.empty())
    return ", the search on from it stopped at " + limit + " at " +
           cp437_to_utf8(w.depth_limit_at) + " and went direct from there";
  if (w.depth_limit) return ", the search on from it reached " + limit + " on ways it did not keep";
  return {};
}

// Why a step took what it took, in words.
std::string decision_text(const zav::SearchStepExplained& s, const std::string& dst) {
  const std::string took = cp437_to_utf8(s.took), best = cp437_to_utf8(s.best);
  switch (s.decision) {
    case zav::StepDecision::least_remaining: {
      // The step holds the name it took but not the distance via it, so that is looked up among
      // the weighed aids.
      int via = 0;
      for (const auto& w : s.weighed)
        if (w.name == s.took) via = w.via;
      std::string t =
          "took " + took + ": the least distance to " + dst + " (" + std::to_string(via) + " nm)";
      if (s.stopped_early)
        t += "; the rest were not tried, as that is within 10 % of the direct " +
             std::to_string(s.direct) + " nm";
      return t;
    }
    case zav::StepDecision::shortcut_skip:
      return "took " + took + ", the point after " + best + ", directly: it is in reach from here";
    case zav::StepDecision::shortcut_swap:
      return "took " + took + " instead of " + best + ": the shorter way to the point after " +
             best + ", and in reach of it";
    case zav::StepDecision::none_in_reach:
      return "no aid in reach leads nearer to " + dst + ": direct to " + dst;
    case zav::StepDecision::depth_limit:
      return "the depth limit: direct to " + dst;
    default:
      // An empty `took` means that no further aid follows, so the sentence names the destination
      // as the next point.
      return "put in by the search in place of " + best + ", as the shorter way on to " +
             (took.empty() ? dst : took) + "; not searched from";
  }
}

void print_text(const zav::RouteExplanation& e, const LoadedRoute& r) {
  const zav::RouteListResult& res = r.built.result;
  std::cout << r.departure_code << " - " << r.destination_code << ": ";
  // These three reasons leave no route to list, so the output ends with the reason. The others,
  // such as no_aid_in_range and depth_limit, still come with a route that goes direct somewhere,
  // and carry on to the legs and steps below.
  if (e.reason == zav::NoRouteReason::stored_no_route ||
      e.reason == zav::NoRouteReason::same_airport || e.reason == zav::NoRouteReason::no_position) {
    std::cout << "no route\n" << reason_text(e, r) << "\n";
    return;
  }
  std::cout << (res.source == zav::RouteSource::stored ? "stored" : "computed") << " route, "
            << res.distance << " nm\n";
  if (e.reason != zav::NoRouteReason::none) std::cout << reason_text(e, r) << "\n";
  // From here on std::cout and std::printf take turns. Their output stays in order as long as the
  // C++ streams are synchronised with stdio, which is the default; turning that off would shuffle
  // the lines.
  std::cout << "Legs and reception margins (the two ends' ranges against the length):\n";
  // Only a positive margin counts as reception: a leg with a margin of exactly 0 is marked too.
  // The sign is printed even for positive values, so +12 and -12 are easy to tell apart.
  for (const auto& l : e.legs)
    std::printf("  %-5s -> %-5s %5d nm  ranges %4d + %4d nm  margin %+5d nm%s\n",
                cp437_to_utf8(l.from).c_str(), cp437_to_utf8(l.to).c_str(), l.length, l.from_range,
                l.to_range, l.margin, l.margin > 0 ? "" : "  (out of reception)");
  if (res.source == zav::RouteSource::stored) {
    std::cout << "A stored route: no search was made.\n";
    return;
  }
  std::cout << "The search, point by point:\n";
  for (const auto& s : e.steps) {
    std::printf("  At %s (range %d nm, %d nm direct to %s)%s:\n", cp437_to_utf8(s.at).c_str(),
                s.range, s.direct, r.destination_code.c_str(),
                s.widened ? ", none in the first region, so in the wider one" : "");
    // An aid that was not tried has only its estimate to show. Its `via` and `remaining` are no
    // results of a search, which is why as_json writes null for them.
    for (const auto& w : s.weighed) {
      if (w.tried)
        std::printf("    %-5s %5d nm via it (%d nm on from it)%s%s%s\n",
                    cp437_to_utf8(w.name).c_str(), w.via, w.remaining,
                    depth_limit_note(w).c_str(),
                    w.detour ? ", a detour of more than 10 %: went on" : "",
                    w.shared ? ", its way on passes another candidate: went on" : "");
      else
        std::printf("    %-5s not tried (estimate %d nm)\n", cp437_to_utf8(w.name).c_str(),
                    w.estimate);
    }
    if (s.dropped) std::printf("    and %d more beyond those the search keeps\n", s.dropped);
    std::cout << "    " << decision_text(s, r.destination_code) << "\n";
  }
  // The 98 aids and the two airports together make the 100 points that load_route gives as the
  // size of the route list.
  if (e.aids_left_out)
    std::cout << "The route list holds 98 aids: the last " << e.aids_left_out
              << " of the search's path are left out.\n";
}

// Each key is written in every case, with null or an empty array where there is nothing to tell,
// so a reader of the JSON need not test whether a key exists.
nlohmann::json as_json(const zav::RouteExplanation& e, const LoadedRoute& r) {
  const zav::RouteListResult& res = r.built.result;
  using nlohmann::json;
  json j;
  j["departure"] = {{"index", r.departure}, {"code", r.departure_code}};
  j["destination"] = {{"index", r.destination}, {"code", r.destination_code}};
  j["source"] = res.source == zav::RouteSource::stored     ? "stored"
                : res.source == zav::RouteSource::computed ? "computed"
                                                           : "none";
  // True only when there is no reason at all. A route that goes direct because of no_aid_in_range
  // or depth_limit has "found" false and can still have a distance and legs, as in print_text.
  j["found"] = e.reason == zav::NoRouteReason::none;
  const char* key = reason_key(e.reason);
  // A default-constructed json value is null.
  j["reason"] = key ? json(key) : json();
  j["reason_text"] = key ? json(reason_text(e, r)) : json();
  j["distance"] = res.distance;
  j["legs"] = json::array();
  for (const auto& l : e.legs)
    j["legs"].push_back({{"from", cp437_to_utf8(l.from)},
                         {"to", cp437_to_utf8(l.to)},
                         {"length", l.length},
                         {"from_range", l.from_range},
                         {"to_range", l.to_range},
                         {"margin", l.margin}});
  j["steps"] = json::array();
  for (const auto& s : e.steps) {
    json w = json::array();
    for (const auto& a : s.weighed)
      w.push_back({{"name", cp437_to_utf8(a.name)},
                   {"estimate", a.estimate},
                   {"tried", a.tried},
                   {"via", a.tried ? json(a.via) : json()},
                   {"remaining", a.tried ? json(a.remaining) : json()},
                   {"detour", a.detour},
                   {"shared", a.shared},
                   {"depth_limit", a.depth_limit},
                   {"depth_limit_at",
                    a.depth_limit_at.empty() ? json() : json(cp437_to_utf8(a.depth_limit_at))}});
    j["steps"].push_back({{"at", cp437_to_utf8(s.at)},
                          {"range", s.range},
                          {"depth", s.depth},
                          {"direct", s.direct},
                          {"weighed", w},
                          {"dropped", s.dropped},
                          {"widened", s.widened},
                          {"stopped_early", s.stopped_early},
                          {"decision", decision_key(s.decision)},
                          {"took", s.took.empty() ? json() : json(cp437_to_utf8(s.took))},
                          {"why", decision_text(s, r.destination_code)}});
  }
  j["aids_left_out"] = e.aids_left_out;
  j["warnings"] = r.warnings;
  return j;
}

}  // namespace

int run_route_explain(const std::string& dir, const std::string& departure,
                      const std::string& destination, bool json) {
  // The trace has to go into load_route because the search runs in there. A stored route involves
  // no search, and print_text then stops after the legs.
  zav::SearchTrace trace;
  const LoadedRoute r = load_route("route", dir, departure, destination, &trace);
  const zav::RouteListResult& res = r.built.result;
  // Only a total that is too long is passed to route_failure. An airport without a position would
  // fail there too, but here it is left to the explanation, which names the airport under
  // no_position.
  if (res.too_long()) return route_failure("route", r);  // status 1
  print_route_warnings("route", r);
  const zav::RouteExplanation e =
      zav::explain_route(*r.built.table, res, trace, *r.built.path, *r.built.nodes);
  // The `replace` handler puts U+FFFD in place of bytes that are not valid UTF-8; the default
  // handler would throw and no JSON would come out. The type is spelled nlohmann::json because the
  // parameter `json` hides the short name.
  if (json)
    std::cout << as_json(e, r).dump(2, ' ', false, nlohmann::json::error_handler_t::replace)
              << "\n";
  else
    print_text(e, r);
  // The explanation is printed in every case; the status is the one the other commands give,
  // and a usage error is named on standard error as theirs is.
  switch (e.reason) {
    case zav::NoRouteReason::same_airport:
      // Sends the explanation out first, so that it stands before the error line when both streams
      // go to the same terminal.
      std::cout.flush();
      std::cerr << "zavtool route: departure and destination are the same airport\n";
      return 2;
    case zav::NoRouteReason::no_position:
    case zav::NoRouteReason::stored_no_route:
      return 1;
    // A route that goes direct for want of an aid or because of the depth limit can still be
    // flown, so it counts as success.
    default:
      return 0;
  }
}

}  // namespace zavtool
