// The route editor's cores.
#include "network/route_edit.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "common/le.hpp"
#include "network/units.hpp"

namespace zav {

namespace {

// Yields exactly five characters with no terminating NUL: "AB" becomes "AB" and three spaces, and
// a longer name is cut.
void padded5(std::string_view name, char out[5]) {
  std::memset(out, ' ', 5);
  std::memcpy(out, name.data(), std::min<std::size_t>(name.size(), 5));
}

}  // namespace

EditRoute edit_route_load(std::span<const std::uint8_t> image, int from, int to,
                          std::string_view from_code, std::string_view to_code,
                          const NodeTable& nodes) {
  EditRoute r;
  r.first_code = from_code;
  r.second_code = to_code;
  const auto entry = route_index_entry(image, from, to);
  // Both special entry values give an empty editor with the codes in the order asked for and
  // `complete` still true.
  if (!entry || *entry == kRouteNone || *entry == kRouteCompute) return r;
  const auto rec = route_record_decode(image, *entry);
  if (!rec) {
    r.complete = false;
    return r;
  }
  // The points stay in stored order, so the codes are swapped instead when the record starts at
  // the other airport.
  if (rec->start_code != from_code.substr(0, 3)) std::swap(r.first_code, r.second_code);
  r.complete = rec->complete;
  // Only a group's first point carries its name; edit_route_record relies on this to find where
  // groups begin.
  for (const RouteGroup& g : rec->groups) {
    bool first = true;
    for (const RouteStoredPoint& p : g.points) {
      EditRouteRow row;
      // The editor's group cell holds 6 characters.
      if (first) row.group = g.name.substr(0, kRouteGroupNameMax);
      first = false;
      char key[5];
      padded5(p.name, key);
      row.node = node_find(nodes, key);
      row.name = p.name;
      row.course = p.course;
      r.rows.push_back(std::move(row));
    }
  }
  return r;
}

std::vector<RouteCourseCheck> route_course_check(std::span<const EditRouteRow> rows,
                                                 const NodeTable& nodes,
                                                 const VariationLookup& variation) {
  std::vector<RouteCourseCheck> out;
  // Rows can hold -1 for an unknown name, so every index is checked before it reaches the node
  // array.
  auto valid = [&](int n) { return n >= 0 && n < nodes.count; };
  for (std::size_t k = 1; k < rows.size(); ++k) {
    const int ia = rows[k - 1].node, ib = rows[k].node;
    if (!valid(ia) || !valid(ib)) continue;
    const NodeRecord& a = nodes.nodes[std::size_t(ia)];
    const NodeRecord& b = nodes.nodes[std::size_t(ib)];
    const long double dn = (long double)a.north - b.north;
    const long double de = (long double)a.east - b.east;
    // The added half mile keeps the divisor above zero when both nodes share one position, and the
    // cosine below strictly inside -1 to 1.
    const long double d = std::sqrt(dn * dn + de * de) * (long double)kMilesPerGridUnit + 0.5L;
    long double course =
        acos_degrees(((long double)b.north - a.north) / d * (long double)kMilesPerGridUnit);
    // The arc cosine cannot tell east from west, so a leg running west is mirrored: 60 becomes
    // 300.
    if (b.east < a.east) course = 360 - course;
    long double corr = variation ? variation(bias_position(a.east), bias_position(a.north),
                                             node_has_aid(a) ? &a : nullptr)
                                 : 0.0;
    // Zero counts as no answer from the lookup, so the pole correction also replaces a variation
    // that really is zero.
    if (corr == 0.0L) corr = pole_correction(a.north, a.east);
    course += corr;
    if (course >= 360) course -= 360;
    if (course < 0) course += 360;
    const long double s = rows[k - 1].course;
    RouteCourseCheck c;
    c.row = int(k - 1);
    c.computed = course;
    // Reduces to course > s + 5 or course < s - 5. With 90 stored, 95 passes and 95.5 is off; with
    // 359 stored, 1 is off.
    c.off = course + 355 > s + 360 || course + 365 < s + 360;
    out.push_back(c);
  }
  return out;
}

// Checks skip legs without nodes, so each one is matched by its row number and not by its place in
// the list.
void route_course_apply(std::span<EditRouteRow> rows, std::span<const RouteCourseCheck> checks) {
  for (const RouteCourseCheck& c : checks)
    if (c.off && c.row >= 0 && std::size_t(c.row) < rows.size())
      rows[std::size_t(c.row)].course = trunc_to_int(c.computed);
}

RouteRecord edit_route_record(const EditRoute& route, const NodeTable& nodes) {
  RouteRecord rec;
  rec.start_code = route.first_code.substr(0, 3);
  rec.end_code = route.second_code.substr(0, 3);
  for (std::size_t k = 0; k < route.rows.size(); ++k) {
    const EditRouteRow& row = route.rows[k];
    // The first row opens a group even without a name, so groups.back() below always exists.
    if (k == 0 || !row.group.empty()) rec.groups.push_back(RouteGroup{row.group, {}});
    RouteStoredPoint p;
    if (row.node >= 0 && row.node < nodes.count) {
      const char* n = nodes.nodes[std::size_t(row.node)].name;
      p.name.assign(n, 5);
    } else {
      p.name = row.name;
    }
    // Cuts at the first space, since node names are padded: "AB   " is stored as "AB". Without a
    // space, find gives npos and the limit of 5 applies.
    p.name = p.name.substr(0, std::min<std::size_t>(p.name.find(' '), 5));
    p.course = row.course;
    rec.groups.back().points.push_back(std::move(p));
  }
  return rec;
}

// All work happens on the copy `img`, so any early return leaves the caller's image alone. The
// record is encoded first, before anything is moved.
int edit_route_save(std::vector<std::uint8_t>& image, int from, int to, const EditRoute& route,
                    const NodeTable& nodes) {
  if (from < 0 || to < 0 || from >= kRouteAirports || to >= kRouteAirports) return kRouteSaveBadPair;
  int enc;
  const auto record = route_record_encode(edit_route_record(route, nodes), enc);
  switch (enc) {
    case kRouteEncodeOk: break;
    case kRouteEncodeGroupName: return kRouteSaveGroupName;
    case kRouteEncodeTooManyPoints: return kRouteSaveTooManyPoints;
    case kRouteEncodeNoName: return kRouteSaveNoName;
    default: return kRouteSaveBadCode;
  }

  std::vector<std::uint8_t> img(image.begin(),
                                image.begin() + std::ptrdiff_t(std::min(image.size(), kRouteFileMax)));
  // An image too short to hold the index is replaced by an index with every byte 0xFF and no
  // records.
  if (img.size() < kRouteIndexBytes) img.assign(kRouteIndexBytes, 0xFF);
  // `len` tracks the data's logical end while `img` keeps its size, so `ix` stays valid until the
  // resize below.
  std::size_t len = img.size();
  std::uint8_t* ix = img.data();
  auto entry = [&](std::size_t e) { return get_u16(ix + 2 * e); };
  auto set = [&](std::size_t e, std::size_t v) { put_u16(ix + 2 * e, std::uint16_t(v)); };

  const std::size_t e = route_entry_number(from, to);
  // Setting `old` to `len` means there is nothing to remove: no `next` is found and the length
  // stays as it is.
  std::size_t old = entry(e);
  // An entry that points into the index or past the data names no record that could be removed.
  if (old == kRouteNone || old == kRouteCompute || old < kRouteIndexBytes || old >= len) old = len;

  // The record after the old one: the nearest offset above it that lies in the data.
  std::size_t next = kRouteNone;
  // The index holds no record lengths, so a record's end is taken from the next higher offset in
  // use.
  for (std::size_t k = 0; k < kRouteIndexEntries; ++k) {
    const std::size_t v = entry(k);
    if (v != kRouteNone && v > old && v <= len && v < next) next = v;
  }
  // A route stored again as it was leaves the file as it is, rather than moving its record to
  // the end.
  const std::size_t old_end = next != kRouteNone ? next : len;
  if (old < len && old_end - old == record.size() &&
      std::equal(record.begin(), record.end(), img.begin() + std::ptrdiff_t(old))) {
    image = std::move(img);
    return kRouteSaveOk;
  }
  if (next != kRouteNone) {
    const std::size_t d = next - old;
    for (std::size_t k = 0; k < kRouteIndexEntries; ++k) {
      const std::size_t v = entry(k);
      // With len 2000, old 1500 and next 1600, d is 100: entries at 1500 become 1900, where the
      // new record will go, and 1700 becomes 1600.
      if (v == old) set(k, len - d);
      else if (v != kRouteNone && v >= next) set(k, v - d);
    }
    // The ranges can overlap, hence memmove. The index is untouched because `old` is never below
    // kRouteIndexBytes.
    std::memmove(ix + old, ix + next, len - next);
    len -= d;
  } else {
    // The old record was last, so cutting it off is enough; entries sharing its offset already
    // point where the new one lands.
    len = old;
  }
  // Tested after the removal, so the old record's bytes count as free space.
  if (len + record.size() > kRouteFileMax) return kRouteSaveFileFull;
  set(e, len);
  img.resize(len);
  img.insert(img.end(), record.begin(), record.end());
  image = std::move(img);
  return kRouteSaveOk;
}

}  // namespace zav
