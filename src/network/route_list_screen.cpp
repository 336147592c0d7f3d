// The route list screen, its ATC view and the route report's question.
#include "network/route_list_screen.hpp"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "kit/kit.hpp"
#include "network/airport_line.hpp"
#include "screen/browse.hpp"
#include "screen/report_outcome.hpp"
#include "screen/keys.hpp"
#include "network/route_map_screen.hpp"
#include "network/route_file.hpp"
#include "network/route_points.hpp"

namespace zav {

namespace {

// Runs the route list from loading its form to offering the printed report. route_list reads the
// route file, has route_leg_table_build fill the table, plan fields and form, and shows the
// notices, which may refuse the route. The table is then browsed, with a map on request, followed
// by the ATC frequencies if a simulator is given, and the print question. The same table feeds the
// list, the map, the ATC view and the report, so it has to live until the report is done.
constexpr int kWordTo = 10;
constexpr int kWordRouteFrom = 11;
constexpr int kAskPrint = 33;
// Both ends are included: the report's texts are messages 23 to 48, copied under their own
// numbers.
constexpr int kFirstReportText = 23;
constexpr int kLastReportText = 48;
constexpr int kPointsNotInNodeTable = 362;
constexpr int kAirportWithoutPosition = 363;
constexpr int kRouteTooLong = 364;
constexpr int kStartsAway = 368, kEndsAway = 369, kPointsLeftOut = 370;

std::string joined(const std::vector<std::string>& names) {
  std::string s;
  for (const std::string& n : names) s += (s.empty() ? "" : ", ") + n;
  return s;
}

// At most five characters are copied, so the sixth byte stays zero and ends the text.
void set_text(char (&dst)[6], const std::string& s) {
  std::memset(dst, 0, sizeof dst);
  std::memcpy(dst, s.data(), std::min<std::size_t>(s.size(), 5));
}

void blank(kit::Field* table, int row, int col) {
  kit::ListFieldCellStyle(kit::ListFieldCell(table, row, col), kit::kCellBlank);
}

// One step of the table's viewer; the current row follows the first shown one.
void scroll(kit::TableState& s, int action) {
  s.top = browse_top(s.top, s.rows, s.visible, action);
  // browse() compares a clicked row with current, so keeping it equal to top makes a click below
  // the first shown row page down.
  s.current = s.top;
}

// Handles events until Leave, which the second mouse button also gives. A form without a field 0
// returns at once.
void browse(kit::Form* form, const std::function<void()>& open_map) {
  kit::Field* table = kit::FormField(form, 0);
  if (!table) return;
  for (;;) {
    int action = kit::key::Nothing;
    kit::Event ev;
    const int kind = kit::EventGet(ev);
    if (kind == kit::kEventKey) {
      action = ev.code;
    } else if (kind == kit::kEventMouse && ev.button == 1) {
      // The mouse handler gets a copy, so whatever it changes there does not move the real list;
      // scroll() does that below.
      kit::TableState copy = *kit::ListFieldState(table);
      const int row = kit::ListFieldMouse(table, copy, ev);
      const int current = kit::ListFieldState(table)->current;
      // A negative row must not count as lying above the current one. A click on the current row
      // leaves the action at Nothing.
      if (row >= 0 && row < current) action = kit::key::PageUp;
      if (row > current) action = kit::key::PageDown;
    } else if (kind == kit::kEventMouse && ev.button == 2) {
      action = kit::key::Leave;
    }
    if (action == kit::key::Leave) return;
    if (action == view_key) {
      open_map();
      // The help line is written again after the map, and the key is not passed on to scroll().
      kit::KitScreen().HelpLine(form->def.help);
      continue;
    }
    scroll(*kit::ListFieldState(table), action);
    kit::FormRedraw();
  }
}

// Reads up to kRouteFileMax bytes from the start of the file. nullopt makes route_list_build
// compute the route instead of looking it up.
std::optional<std::vector<std::uint8_t>> read_route_file(DosFile* file) {
  if (!file) return std::nullopt;
  const long at = file->tell();  // the shell's own position in the file is kept
  if (!file->seek(0)) return std::nullopt;
  auto image = file->read_up_to(kRouteFileMax);
  // If the old position could not be told, the file is left at its start.
  file->seek(at < 0 ? 0 : at);
  return image;
}

}  // namespace

// Works without a form too: a null form still gets the table and plan filled, and just the title
// and cells are left out.
RouteListResult route_leg_table_build(kit::Form* form, RouteLegTable& table,
                                      std::optional<std::span<const std::uint8_t>> routes,
                                      int departure, int destination, const NodeTable& nodes,
                                      const AirportTable& airports, RoutePlanFields& plan) {
  auto path = std::make_unique<PathTable>();
  RouteListResult res =
      route_list_build(table, routes, departure, destination, nodes, airports, *path);
  if (res.source == RouteSource::none) return res;

  // Filled before the length of the route is judged, so a caller must still ask
  // route_list_notices() before using the plan.
  plan.distance = res.distance;
  plan.course = res.course;
  plan.distance_doubtful = res.distance_doubtful();
  set_text(plan.departure_text, res.departure_text);
  set_text(plan.destination_text, res.destination_text);
  if (!form) return res;
  kit::FormSetTitle(form, route_list_title(form->title, kit::MessageText(kWordRouteFrom),
                                           airport_text_line(airports, departure).value_or(""),
                                           kit::MessageText(kWordTo),
                                           airport_text_line(airports, destination).value_or("")));
  kit::FormPut(form, table);
  kit::Field* t = kit::FormField(form, 0);
  for (int r = 0; r < std::clamp<int>(table.count, 0, kRouteLegRows); ++r) {
    const RouteLeg& leg = table.rows[r];
    if (leg.group[0] == 0) blank(t, r, kLegColGroup);
    if (leg.frequency == 0) blank(t, r, kLegColFrequency);
    // The course goes blank with the length, because a stored row next to an unplaced point can
    // still carry a course though no leg was measured.
    if (leg.length == 0) {
      blank(t, r, kLegColLength);
      blank(t, r, kLegColCourse);
    }
    if (leg.range == 0) blank(t, r, kLegColRange);
  }
  return res;
}

int route_report_ask_print(std::string_view destination, const RouteReportInput& in) {
  const int answer = kit::MessageAsk(kAskPrint, kit::kCentre, kit::kCentre, 0, 0, -1);
  // Only a positive answer goes on to print; others are handed back unchanged.
  if (answer <= 0) return answer;
  RouteReportTexts texts;
  for (int n = kFirstReportText; n <= kLastReportText; ++n) texts.message(n) = kit::MessageText(n);
  const int result = route_report_print(destination, in, texts);
  // The outcome is shown for success and failure alike, before the result is returned.
  show_report_outcome(destination, result == kRouteReportOk);
  return result;
}

// A route that is too long is refused first and gets no other message. The other notices are
// independent, so several may appear in turn, and none of them stops the list.
bool route_list_notices(const RouteListResult& res) {
  if (res.too_long()) {
    kit::MessageError(kRouteTooLong, kit::kCentre, kit::kCentre, {std::to_string(res.total_miles)});
    return false;
  }
  if (!res.missing_points.empty())
    kit::MessageBox(-1, 1, kit::kCentre, kit::kCentre, 0, kPointsNotInNodeTable,
                    {std::string(joined(res.missing_points))});
  if (!res.unplaced_airports.empty())
    kit::MessageBox(-1, 1, kit::kCentre, kit::kCentre, 0, kAirportWithoutPosition,
                    {std::string(joined(res.unplaced_airports))});
  if (res.points_left_out > 0)
    kit::MessageBox(-1, 1, kit::kCentre, kit::kCentre, 0, kPointsLeftOut,
                    {int(res.points_left_out)});
  // The limit itself stays silent: a gap of 5 miles gives no notice, 6 does.
  if (res.departure_gap > kRouteEndNotice)
    kit::MessageBox(-1, 1, kit::kCentre, kit::kCentre, 0, kStartsAway,
                    {std::string(res.first_point), int(res.departure_gap),
                     std::string(res.departure_text.substr(0, 3))});
  if (res.destination_gap > kRouteEndNotice)
    kit::MessageBox(-1, 1, kit::kCentre, kit::kCentre, 0, kEndsAway,
                    {std::string(res.last_point), int(res.destination_gap),
                     std::string(res.destination_text.substr(0, 3))});
  return true;
}

std::optional<RoutePlanFields> route_list(const RouteListContext& ctx, int departure,
                                          int destination) {
  kit::Form* form = kit::FormLoad(kit::KitLibrary(), "routes");
  if (!form) return std::nullopt;
  // The table is put into the form as raw data, so the form must take exactly its 2604 bytes.
  if (kit::FormDataSize(form) != int(sizeof(RouteLegTable))) {  // a library whose form does not fit
    kit::FormFree(form);
    return std::nullopt;
  }
  const auto image = read_route_file(ctx.routes_file);
  std::optional<std::span<const std::uint8_t>> routes;
  // The span only views the image, which therefore stays in scope while the table is built.
  if (image) routes = std::span<const std::uint8_t>(*image);
  auto table = std::make_unique<RouteLegTable>();
  RoutePlanFields plan;
  const RouteListResult res = route_leg_table_build(form, *table, routes, departure, destination,
                                                    ctx.nodes, ctx.airports, plan);
  // The form is still owned here and is freed on the way out. The plan may already be filled, but
  // is dropped.
  if (res.source == RouteSource::none || !route_list_notices(res)) {
    kit::FormFree(form);
    return std::nullopt;
  }
  // Cuts the line's text to its first three characters. The view points into plan, which outlives
  // the map.
  const auto code = [](const char* text) { return std::string_view(text, strnlen(text, 3)); };
  // The map shows the flight from airport to airport, with the legs the table leaves out.
  const FlownRoute flown = flown_route(*table, ctx.airports, departure, destination);
  auto map_table = std::make_unique<RouteLegTable>();
  std::memset(map_table.get(), 0, sizeof *map_table);
  const std::size_t n = flown.rows.size();
  for (std::size_t i = 0; i < n && map_table->count < kRouteLegRows; ++i) {
    // Past the table's rows the destination still ends the map.
    const std::size_t from = map_table->count == kRouteLegRows - 1 ? n - 1 : i;
    map_table->rows[map_table->count++] = flown.rows[from];
  }
  run_browsed_form(form, [&](kit::Form* f) {
    browse(f, [&] {
      show_route_map(*map_table, ctx.nodes, code(plan.departure_text),
                     code(plan.destination_text));
    });
  });

  AtcFrequencyData atc_data{};
  bool atc = false;
  if (ctx.simulator)
    atc = show_atc_frequencies(*ctx.simulator, departure, destination, plan.departure_text,
                               plan.destination_text, atc_route_points(*table), atc_data);
  // Kept as a local because the report input holds a pointer to it; without ATC data that pointer
  // is null.
  const AtcReportData atc_rows = atc ? atc_report_data(atc_data) : AtcReportData{};

  RouteReportInput in;
  in.table = table.get();
  in.departure_text = plan.departure_text;
  in.destination_text = plan.destination_text;
  in.departure = departure;
  in.destination = destination;
  in.atc = atc ? &atc_rows : nullptr;
  in.form_feed = ctx.form_feed;
  // The result is not used: the plan goes on to the caller whether the report was printed,
  // declined or failed.
  route_report_ask_print(ctx.print_destination, in);
  return plan;
}

}  // namespace zav
