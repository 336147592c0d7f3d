// The route between two airports as the route list shows it.
#include "network/route_list.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "network/airport_line.hpp"
#include "network/route_file.hpp"
#include "network/units.hpp"

namespace zav {

namespace {

// Turns a pair of airport indexes into the table of route rows and a summary of that route.
// route_list_build looks the pair up in the route file's index and either stops with source none,
// lets route_compute fill the table, or has route_leg_table_stored decode the record at the
// indexed offset. The stored path fills rows in record order, measures legs from node positions
// and then turns the table round if the record starts at the other airport. The end gaps are
// measured after that, because they take the front row as the departure side.
void set_text(char* dst, std::size_t size, std::string_view s) {
  std::memset(dst, 0, size);
  std::memcpy(dst, s.data(), std::min(s.size(), size - 1));
}

// Whole miles between a row and a position, rounded as the legs are.
int miles_between(const RouteLeg& a, int north, int east) {
  const long double dn = (long double)a.north - north, de = (long double)a.east - east;
  return trunc_to_int(std::sqrt(dn * dn + de * de) * (long double)kMilesPerGridUnit + 0.5L);
}

std::span<const RouteLeg> table_rows(const RouteLegTable& table) {
  // A negative count gives an empty span and one above 100 is cut to the array, so callers can use
  // front() and back() after a test for empty.
  return {table.rows, std::size_t(std::clamp<int>(table.count, 0, kRouteLegRows))};
}

}  // namespace

RouteEndGaps route_end_gaps(const RouteLegTable& table, const AirportTable& airports,
                            int departure, int destination) {
  RouteEndGaps g;
  const std::span<const RouteLeg> rows = table_rows(table);
  if (rows.empty()) return g;
  // A point without a position (not in the node table) cannot be measured.
  auto placed = [](const RouteLeg& r) { return r.north != 0 || r.east != 0; };
  // Each end is measured by itself: an airport or point without a position leaves just that gap
  // unset.
  if (const auto a = airport_line_position(airports, departure); a && placed(rows.front()))
    g.departure = miles_between(rows.front(), a->north, a->east);
  if (const auto a = airport_line_position(airports, destination); a && placed(rows.back()))
    g.destination = miles_between(rows.back(), a->north, a->east);
  return g;
}

StoredLegsResult route_leg_table_stored(RouteLegTable& table, std::span<const std::uint8_t> routes,
                                        std::uint16_t offset, std::string_view departure_code,
                                        const NodeTable& nodes) {
  StoredLegsResult res;
  table.count = 0;
  table.total = 0;
  // Rows past the first of a group keep this empty name, which marks them as continuing the group
  // above.
  for (RouteLeg& r : table.rows) r.group[0] = 0;
  const auto rec = route_record_decode(routes, offset);
  if (!rec) {
    res.complete = false;
    return res;
  }
  res.complete = rec->complete;
  res.points_left_out = rec->points_left_out;
  // Only the first three characters of the departure code are compared, and any difference counts
  // as a reversed record.
  res.reversed = rec->start_code != departure_code.substr(0, 3);

  std::vector<int> group_points;  // points read per group, for the reversal
  std::vector<bool> placed;       // the row has a position from the node table
  int e = 0;
  long total = 0;
  std::int32_t weighted = 0;
  for (const RouteGroup& g : rec->groups) {
    // The name goes on the row the group's next point will fill. The test matters when the table
    // is already full and a further group follows.
    if (e < kRouteLegRows) set_text(table.rows[e].group, sizeof table.rows[e].group, g.name);
    group_points.push_back(int(g.points.size()));
    for (const RouteStoredPoint& p : g.points) {
      RouteLeg& row = table.rows[e];
      // The group name was written before the row is cleared, so it is saved here and put back.
      const std::string group(row.group);
      std::memset(&row, 0, sizeof row);
      set_text(row.group, sizeof row.group, group);
      set_text(row.point, sizeof row.point, p.name);
      row.course = std::int16_t(p.course);
      // The lookup key is five characters padded with blanks and has no NUL, unlike row.point.
      char key[5];
      std::memset(key, ' ', 5);
      std::memcpy(key, p.name.data(), std::min<std::size_t>(p.name.size(), 5));
      const int n = node_find(nodes, key);
      placed.push_back(n >= 0);
      if (n < 0 && std::find(res.missing_points.begin(), res.missing_points.end(), std::string(row.point)) ==
                       res.missing_points.end())
        res.missing_points.emplace_back(row.point);
      if (n >= 0) {
        const NodeRecord& node = nodes.nodes[std::size_t(n)];
        row.north = bias_position(node.north);
        row.east = bias_position(node.east);
        if ((node.radio & 0x3FFF) != 0) {
          row.frequency = std::uint16_t(route_frequency(node.radio));
          row.range = std::uint16_t(grid_to_miles(node.range));
        }
      }
      // A leg belongs to the row it starts from, so its length is written once its end point is
      // read. An unplaced point breaks the chain on both sides; its neighbours are not joined
      // across it.
      if (e > 0 && placed[std::size_t(e)] && placed[std::size_t(e) - 1]) {
        const RouteLeg& prev = table.rows[e - 1];
        const long double dn = (long double)prev.north - row.north;
        const long double de = (long double)prev.east - row.east;
        const int len =
            trunc_to_int(std::sqrt(dn * dn + de * de) * (long double)kMilesPerGridUnit + 0.5L);
        table.rows[e - 1].length = std::int16_t(len);
        total += len;
        // Sums miles times degrees for the mean: 100 miles at 80 and 50 miles at 110 give 13500 /
        // 150 = 90.
        weighted += std::int32_t(len) * table.rows[e - 1].course;
      }
      ++e;  // the decoder stops at 100 points
    }
  }
  table.count = std::int16_t(e);
  // The 16-bit total wraps, so 70000 miles would be kept as 4464. total_miles holds the full sum
  // for too_long().
  table.total = std::uint16_t(total);
  res.distance = std::uint16_t(total);
  res.total_miles = total;
  res.course = total != 0 ? int(weighted / std::int32_t(total)) : 0;

  if (res.reversed && e > 0) {
    // The mean course is turned round and brought below 360: 270 becomes 450, then 90.
    res.course += 180;
    if (res.course >= 360) res.course -= 360;
    std::reverse(table.rows, table.rows + e);
    // Each group's name now stands on its last row: move it to the first.
    int p = 0;
    // Groups are walked backwards to match the reversed rows. With groups of 2 and 3 points, the
    // second now fills rows 0 to 2, so its name moves from row 2 to row 0, and the first group's
    // from row 4 to row 3.
    for (auto it = group_points.rbegin(); it != group_points.rend(); ++it) {
      const int cnt = *it;
      if (cnt <= 0) continue;
      if (cnt > 1) {
        RouteLeg& last = table.rows[p + cnt - 1];
        std::memcpy(table.rows[p].group, last.group, sizeof last.group);
        last.group[0] = 0;
      }
      p += cnt;
    }
    // A leg stored on its old start must move to its new one. If A to B was 40 miles at 90, B is
    // now row 0 and takes 40 and 270 from A in row 1. Going upwards reads each row before it is
    // overwritten.
    for (int i = 1; i < e; ++i) {
      table.rows[i - 1].course = std::int16_t((table.rows[i].course + 180) % 360);
      table.rows[i - 1].length = table.rows[i].length;
    }
    // The last row starts no leg, but still holds the values just copied to the row before it.
    table.rows[e - 1].course = 0;
    table.rows[e - 1].length = 0;
  }
  return res;
}

RouteListResult route_list_build(RouteLegTable& table,
                                 std::optional<std::span<const std::uint8_t>> routes, int departure,
                                 int destination, const NodeTable& nodes,
                                 const AirportTable& airports, PathTable& path,
                                 SearchTrace* trace) {
  RouteListResult res;
  // One negative index sets both to 0, so the next test ends the call with source none and the
  // table untouched.
  if (departure < 0 || destination < 0) departure = destination = 0;
  if (departure == destination) return res;
  std::uint16_t v = kRouteCompute;
  // Pairs outside the index's range, or without a file image or a readable entry, keep
  // kRouteCompute.
  if (departure < kRouteAirports && destination < kRouteAirports && routes)
    v = route_index_entry(*routes, departure, destination).value_or(kRouteCompute);
  if (v == kRouteNone) {
    res.stored_no_route = true;
    return res;
  }

  std::memset(&table, 0, sizeof table);
  res.departure_text = airport_line_prefix(airports, departure, 5);
  res.destination_text = airport_line_prefix(airports, destination, 5);
  if (v == kRouteCompute) {
    res.source = RouteSource::computed;
    res.compute_result = route_compute(table, departure, destination, nodes, airports, path,
                                       res.distance, res.course, trace);
    res.total_miles = res.distance;
    for (int k : {departure, destination})
      if (!airport_line_position(airports, k))
        res.unplaced_airports.push_back(airport_line_prefix(airports, k, 3));
    return res;
  }
  res.source = RouteSource::stored;
  // v can differ from kRouteCompute only if the index was read, so routes holds an image here.
  const auto stored = route_leg_table_stored(table, *routes, v,
                                             airport_line_prefix(airports, departure, 3), nodes);
  res.distance = stored.distance;
  res.course = stored.course;
  res.reversed = stored.reversed;
  res.complete = stored.complete;
  res.total_miles = stored.total_miles;
  res.missing_points = stored.missing_points;
  res.points_left_out = stored.points_left_out;
  const RouteEndGaps gaps = route_end_gaps(table, airports, departure, destination);
  // -1 lies below the notice limit, so an unknown gap raises no message.
  res.departure_gap = gaps.departure.value_or(-1);
  res.destination_gap = gaps.destination.value_or(-1);
  if (table.count > 0) {
    res.first_point.assign(table.rows[0].point, strnlen(table.rows[0].point, 5));
    const RouteLeg& last = table.rows[std::clamp<int>(table.count, 1, kRouteLegRows) - 1];
    res.last_point.assign(last.point, strnlen(last.point, 5));
  }
  return res;
}

std::string route_list_title(std::string_view form_title, std::string_view from_word,
                             std::string_view departure_line, std::string_view to_word,
                             std::string_view destination_line) {
  // The views need not end in a NUL, which %s relies on, hence the copies. An empty line prints as
  // three blanks, and the whole title is cut at 511 characters.
  const std::string a(form_title), b(from_word), c(departure_line), d(to_word), e(destination_line);
  char buf[512];
  std::snprintf(buf, sizeof buf, "%s %s %3.3s %s %3.3s", a.c_str(), b.c_str(), c.c_str(), d.c_str(),
                e.c_str());
  return buf;
}

}  // namespace zav
