// The briefing page: one self-contained HTML document for printing (A4 or Letter) with the
// flight, the route with its frequencies, the ATC frequencies, the navigation log, the fuel plan,
// the route map and the vertical profile. It loads nothing: styles and pictures are inline and
// its Content-Security-Policy forbids every load.
#pragma once
#include <string>
#include <vector>

#include "careers/flight_plan.hpp"
#include "navlog/navigation_log.hpp"
#include "network/route_leg_table.hpp"
#include "network/route_points.hpp"
#include "simdata/atc_frequencies.hpp"
#include "network/route_report.hpp"

namespace zav {

// The policy of the page: nothing is fetched, inline styles apply.
inline constexpr const char* kBriefingContentPolicy =
    "default-src 'none'; style-src 'unsafe-inline'; base-uri 'none'; form-action 'none'";

enum class Paper { a4, letter };

struct BriefingInput {
  std::string departure_line, destination_line;  // the airports' lines of the database (CP437)
  const FlightPlanRequest* request = nullptr;    // airports, type, payload, route weather
  const FlightPlanResult* plan = nullptr;        // the plan the log is made from
  bool limit300 = false;
  const RouteLegTable* route = nullptr;
  const char* route_source = "";   // "stored", "stored, reversed" or "computed"
  std::vector<RoutePoint> points;  // the route from airport to airport with latitude and longitude
  std::string speed_level;         // the route string's speed/level group, empty for none
  const NavigationLog* log = nullptr;
  const AtcReportData* atc = nullptr;  // nullptr when the simulator's tables are not available
  // The centres en route, each once with the sectors crossed; when empty, the ATC list's rows.
  std::vector<AtcCentreCrossed> centres;
  std::string atc_note;                // why not, shown instead of them
  // A scenery file the ATC part's variation lookups could not read: the runway headings are not
  // known, and the section says so by the file's name. Empty when every file was read.
  std::string atc_unreadable;
  std::string map_svg, profile_svg;
  Paper paper = Paper::a4;
};

std::string briefing_page(const BriefingInput& in);

}  // namespace zav
