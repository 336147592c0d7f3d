// The printed route report: the route table with its eight columns, the total distance and, when
// the simulator's tables are known, the ATC frequencies along the route.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/report.hpp"
#include "network/route_leg_table.hpp"
#include "simdata/atc_frequencies.hpp"

namespace zav {

// The frequencies gathered for the ATC section, all as shown (11830 = 118.30 MHz).
struct AtcEnrouteRow {
  std::string centre;  // up to 19 characters
  int frequency = 0;
};
struct AtcRunwayRow {
  std::string name;  // up to 3 characters
  int frequency = 0;
  float heading = 0;  // degrees magnetic
};
struct AtcReportData {
  std::array<int, 5> departure{};    // the departure airport's frequencies 1 to 5
  std::array<int, 4> destination{};  // the destination's frequencies 1, 5, 4 and 3
  std::vector<AtcEnrouteRow> enroute;
  std::vector<AtcRunwayRow> runways;
};

// The route points of the table, for the ATC sectors along it.
std::vector<AtcRoutePoint> atc_route_points(const RouteLegTable& table);
// The ATC view's data as the report prints it.
AtcReportData atc_report_data(const AtcFrequencyData& data);

// The report's words: the texts of messages 23 to 48, by message number.
struct RouteReportTexts {
  std::array<std::string, 26> text;
  const std::string& message(int number) const { return text[std::size_t(number - 23)]; }
  std::string& message(int number) { return text[std::size_t(number - 23)]; }
};

struct RouteReportInput {
  const RouteLegTable* table = nullptr;
  std::string_view departure_text, destination_text;  // 5 characters; the first 3 the codes
  int departure = 0, destination = 0;                 // airport indexes
  const AtcReportData* atc = nullptr;                 // null when the simulator build is unknown
  bool form_feed = true;
};

// Writes the report's text: the route section (ended by a form feed when asked) and, when there
// is ATC data and both airports are among the first 26, the ATC section. The final form feed is
// left to the writer's finish.
void route_report_write(ReportWriter& out, const RouteReportInput& in, const RouteReportTexts& texts);

enum RouteReportResult {
  kRouteReportOk = 0,
  kRouteReportCannotOpen = -1,
  kRouteReportCannotWrite = -2,
};
// Appends the report to `destination` (a file, or the printer for "LPT1"/"PRN").
int route_report_print(std::string_view destination, const RouteReportInput& in,
                       const RouteReportTexts& texts);

}  // namespace zav
