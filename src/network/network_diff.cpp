// Node and route comparison.
#include "network/network_diff.hpp"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>

#include "network/node_file.hpp"
#include "network/node_list.hpp"
#include "network/route_file.hpp"

namespace zav {
namespace {

// Compares two node files or two route files and lists what differs as changes a reader can
// follow. Nodes are paired by name and occurrence, routes by their place in the airport index, and
// the points within a route by a longest common subsequence of names. Each comparison works on
// decoded contents; when these agree although the bytes do not, it falls back to reporting runs of
// bytes, so a difference outside the decoded fields is still looked at. The small text helpers
// keep the wording of old and new values alike.
std::string num(long v) {
  return std::to_string(v);
}

std::string frequency_shown(int f) {
  char b[32];
  // The value is in hundredths: 11005 gives 110.05, where the two-digit field keeps the zero.
  std::snprintf(b, sizeof b, "%d.%02d", f / 100, f % 100);
  return b;
}

std::string node_key(const NodeListRow& r) {
  // The length is bounded at 5 because the name may fill its field without a zero byte. Dropping
  // the trailing blanks makes a padded and an unpadded name the same key.
  std::string n(r.name, strnlen(r.name, 5));
  while (!n.empty() && n.back() == ' ') n.pop_back();
  return n;
}

std::string position_shown(const NodeListRow& r) {
  return "north " + num(r.north) + " east " + num(r.east);
}

std::string aid_shown(const NodeListRow& r) {
  // Range 0 marks a node without an aid, so its frequency and switch are not shown.
  if (r.range == 0) return "no aid";
  return frequency_shown(r.frequency) + " MHz, range " + num(r.range) + " nm, switch " +
         (r.switch_on ? "on" : "off");
}

std::string node_summary(const NodeListRow& r) {
  return position_shown(r) + ", " + aid_shown(r);
}

// Rows by name; a name met again gets "#2", "#3" so each occurrence is compared with its own.
std::map<std::string, NodeListRow> rows_by_name(const std::vector<NodeListRow>& rows,
                                                std::vector<std::string>& order) {
  std::map<std::string, NodeListRow> m;
  std::map<std::string, int> seen;
  for (const NodeListRow& r : rows) {
    std::string key = node_key(r);
    if (const int n = ++seen[key]; n > 1) key += "#" + num(n);
    m.emplace(key, r);
    // The map sorts by key, so the order of the rows is kept apart for the report to follow.
    order.push_back(key);
  }
  return m;
}

std::string pair_name(const AirportTable* airports, int from, int to) {
  const auto code = [airports](int i) {
    // Falls back to the airport's number when there is no table, no such line or no code on it, so
    // each pair still gets a name.
    if (airports)
      if (const auto line = airports->line(i)) {
        const std::string c = airport_list_code(*line);
        if (!c.empty()) return c;
      }
    return "airport " + num(i);
  };
  return code(from) + "-" + code(to);
}

std::string entry_shown(std::uint16_t e) {
  // Two values of the index entry are markers; any other is taken as the offset of a record,
  // whether or not that record can be read.
  if (e == kRouteNone) return "no route";
  if (e == kRouteCompute) return "computed";
  return "stored";
}

struct FlatPoint {
  std::string group, name;
  int course = 0;
};

std::vector<FlatPoint> flat_points(const RouteRecord& r) {
  std::vector<FlatPoint> p;
  // Flattening lets a point that moved to another group show as a changed group instead of as one
  // removed and one added. A group without points leaves no trace here.
  for (const RouteGroup& g : r.groups)
    for (const RouteStoredPoint& s : g.points) p.push_back({g.name, s.name, s.course});
  return p;
}

std::string point_shown(const FlatPoint& p) {
  return p.name + " (" + p.group + ", course " + num(p.course) + " deg)";
}

// Points matched by name in order (longest common subsequence); the rest are added or removed.
void diff_points(const std::vector<FlatPoint>& a, const std::vector<FlatPoint>& b,
                 const std::string& record, std::vector<RecordChange>& out) {
  const std::size_t n = a.size(), m = b.size();
  // l[i][j] is the number of names that can still be matched from a[i] and b[j] onward. The extra
  // row and column of zeros stand for the ends of the lists. Filling from the back lets the walk
  // below go forward and report changes in route order.
  std::vector<std::vector<int>> l(n + 1, std::vector<int>(m + 1, 0));
  for (std::size_t i = n; i-- > 0;)
    for (std::size_t j = m; j-- > 0;)
      l[i][j] = a[i].name == b[j].name ? l[i + 1][j + 1] + 1 : std::max(l[i + 1][j], l[i][j + 1]);
  std::size_t i = 0, j = 0;
  // With a = A B C and b = A C, A matches first; at B against C, skipping B leaves one match
  // (l[2][1] = 1) and skipping C leaves none (l[1][2] = 0), so B is reported as removed and C then
  // matches. A tie goes to the added point. The test i == n comes before the table is read,
  // because row i + 1 does not exist there.
  while (i < n || j < m) {
    if (i < n && j < m && a[i].name == b[j].name) {
      // Matched and added points are numbered by their place in b, removed ones by their place in
      // a.
      const std::string at = "point " + num(long(j + 1)) + " " + b[j].name;
      if (a[i].course != b[j].course)
        out.push_back({ChangeKind::changed, record, at + ": course", num(a[i].course) + " deg",
                       num(b[j].course) + " deg"});
      if (a[i].group != b[j].group)
        out.push_back({ChangeKind::changed, record, at + ": group", a[i].group, b[j].group});
      ++i, ++j;
    } else if (j < m && (i == n || l[i][j + 1] >= l[i + 1][j])) {
      out.push_back(
          {ChangeKind::added, record, "point " + num(long(j + 1)), "", point_shown(b[j])});
      ++j;
    } else {
      out.push_back(
          {ChangeKind::removed, record, "point " + num(long(i + 1)), point_shown(a[i]), ""});
      ++i;
    }
  }
}

}  // namespace

std::vector<RecordChange> diff_node_file(std::span<const std::uint8_t> a,
                                         std::span<const std::uint8_t> b) {
  std::vector<RecordChange> out;
  const std::vector<NodeListRow> ra = node_list_fill(node_table_from_image(a));
  const std::vector<NodeListRow> rb = node_list_fill(node_table_from_image(b));
  std::vector<std::string> order_a, order_b;
  const auto ma = rows_by_name(ra, order_a), mb = rows_by_name(rb, order_b);
  // First the nodes of a, changed or removed, in the order of a; the nodes found in b alone follow
  // in a second pass.
  for (const std::string& key : order_a) {
    const NodeListRow& x = ma.at(key);
    const auto it = mb.find(key);
    const std::string rec = "node " + key;
    if (it == mb.end()) {
      out.push_back({ChangeKind::removed, rec, "", node_summary(x), ""});
      continue;
    }
    const NodeListRow& y = it->second;
    if (x.north != y.north || x.east != y.east)
      out.push_back({ChangeKind::changed, rec, "position", position_shown(x), position_shown(y)});
    // An aid that appears or vanishes is told in one change; going on would list its range,
    // frequency and switch again as separate ones. The position has been compared by now, so
    // nothing is lost by the jump.
    if ((x.range == 0) != (y.range == 0)) {
      out.push_back({ChangeKind::changed, rec, "aid", aid_shown(x), aid_shown(y)});
      continue;
    }
    if (x.range != y.range)
      out.push_back(
          {ChangeKind::changed, rec, "range", num(x.range) + " nm", num(y.range) + " nm"});
    if (x.frequency != y.frequency)
      out.push_back({ChangeKind::changed, rec, "frequency", frequency_shown(x.frequency) + " MHz",
                     frequency_shown(y.frequency) + " MHz"});
    if (x.switch_on != y.switch_on)
      out.push_back({ChangeKind::changed, rec, "switch", x.switch_on ? "on" : "off",
                     y.switch_on ? "on" : "off"});
  }
  for (const std::string& key : order_b)
    if (!ma.count(key))
      out.push_back({ChangeKind::added, "node " + key, "", "", node_summary(mb.at(key))});
  // Rows that merely changed places also end up here, since they are matched by name and leave no
  // change of their own.
  if (out.empty() && !std::equal(a.begin(), a.end(), b.begin(), b.end()))
    diff_byte_runs(a, b, 0, std::max(a.size(), b.size()), 0, "file", "bytes no node accounts for",
                   out);
  return out;
}

std::vector<RecordChange> diff_route_file(std::span<const std::uint8_t> a,
                                          std::span<const std::uint8_t> b,
                                          const AirportTable* airports) {
  std::vector<RecordChange> out;
  // Both files must hold the full index, because the loop below dereferences the entries without a
  // further test.
  const bool index_a = a.size() >= kRouteIndexBytes, index_b = b.size() >= kRouteIndexBytes;
  if (!index_a || !index_b) {
    diff_byte_runs(a, b, 0, std::max(a.size(), b.size()), 0, "file",
                   "bytes (a file too short for the index)", out);
    return out;
  }
  for (int from = 0; from < kRouteAirports; ++from)
    for (int to = 0; to < kRouteAirports; ++to) {
      const std::uint16_t ea = *route_index_entry(a, from, to);
      const std::uint16_t eb = *route_index_entry(b, from, to);
      const std::string rec = "route " + pair_name(airports, from, to);
      const bool stored_a = ea != kRouteNone && ea != kRouteCompute;
      const bool stored_b = eb != kRouteNone && eb != kRouteCompute;
      // Unless both sides have a record there are no points to compare, so the kind of entry is
      // compared instead, for example "computed" against "stored".
      if (!stored_a || !stored_b) {
        if (entry_shown(ea) != entry_shown(eb))
          out.push_back({ChangeKind::changed, rec, "entry", entry_shown(ea), entry_shown(eb)});
        else if (ea != eb)
          out.push_back({ChangeKind::bytes, rec, "index entry", num(ea), num(eb)});
        continue;
      }
      // The two offsets are not compared with each other: a record that moved within the file but
      // kept its contents is no change to the route.
      const auto da = route_record_decode(a, ea), db = route_record_decode(b, eb);
      if (!da || !db) {
        out.push_back({ChangeKind::changed, rec, "record",
                       da ? "stored" : "past the end of the file (offset " + num(ea) + ")",
                       db ? "stored" : "past the end of the file (offset " + num(eb) + ")"});
        continue;
      }
      if (da->start_code != db->start_code || da->end_code != db->end_code)
        out.push_back({ChangeKind::changed, rec, "points run",
                       da->start_code + " to " + da->end_code,
                       db->start_code + " to " + db->end_code});
      // A record cut short on one side is noted, and the points that could be decoded are still
      // compared after it.
      if (da->complete != db->complete)
        out.push_back({ChangeKind::changed, rec, "record", da->complete ? "whole" : "cut short",
                       db->complete ? "whole" : "cut short"});
      diff_points(flat_points(*da), flat_points(*db), rec, out);
    }
  // Reached with no changes when, for instance, records were merely moved and their index offsets
  // with them; the differing bytes are then listed for the whole file.
  if (out.empty() && !std::equal(a.begin(), a.end(), b.begin(), b.end()))
    diff_byte_runs(a, b, 0, std::max(a.size(), b.size()), 0, "file", "bytes no route accounts for",
                   out);
  return out;
}

}  // namespace zav
