// The route file "routes.bin".
#include "network/route_file.hpp"

#include <algorithm>
#include <cstring>

#include "common/le.hpp"
#include "common/safe_save.hpp"

namespace zav {

int RouteRecord::point_count() const {
  int n = 0;
  for (const auto& g : groups) n += int(g.points.size());
  return n;
}

std::optional<std::uint16_t> route_index_entry(std::span<const std::uint8_t> image, int from, int to) {
  // Both numbers are checked because the entry number alone would not show the error: from 0, to
  // 26 gives entry 26, which belongs to the pair (1, 0).
  if (from < 0 || to < 0 || from >= kRouteAirports || to >= kRouteAirports) return std::nullopt;
  std::uint16_t v;
  if (!read_u16(image, 2 * route_entry_number(from, to), v)) return std::nullopt;
  return v;
}

void route_index_set(std::span<std::uint8_t> image, int from, int to, std::uint16_t value) {
  // The pair must already be in range here; only the image's length is checked, and an entry
  // beyond its end is silently not written. From 1, to 2 is entry 28, at byte 56.
  const std::size_t off = 2 * route_entry_number(from, to);
  if (off + 2 <= image.size()) put_u16(image.data() + off, value);
}

std::optional<RouteRecord> route_record_decode(std::span<const std::uint8_t> image, std::size_t offset) {
  RouteRecordHeader h;
  if (!read_record(image, offset, h)) return std::nullopt;
  RouteRecord rec;
  rec.start_code.assign(h.start_code, 3);
  rec.end_code.assign(h.end_code, 3);
  // Groups have no fixed size, so p must pass over every name, count and point exactly for the
  // next group to be found.
  std::size_t p = offset + sizeof h;
  const int groups = std::max<int>(h.group_count, 0);
  int points = 0;
  for (int g = 0; g < groups; ++g) {
    RouteGroup group;
    while (p < image.size() && image[p] != 0) group.name.push_back(char(image[p++]));
    if (p >= image.size()) {  // name or point count cut off
      rec.complete = false;
      if (!group.name.empty()) rec.groups.push_back(std::move(group));
      return rec;
    }
    ++p;  // the NUL
    if (p >= image.size()) {
      rec.complete = false;
      rec.groups.push_back(std::move(group));
      return rec;
    }
    // The count is a signed byte: 200 reads as -56 and becomes 0, so the next group's name is
    // expected right after it.
    const int count = std::max<int>(std::int8_t(image[p++]), 0);
    for (int k = 0; k < count; ++k) {
      RouteFilePoint pt;
      if (!read_record(image, p, pt)) {
        rec.complete = false;
        rec.groups.push_back(std::move(group));
        return rec;
      }
      // The limit runs over all groups together. Skipped points still move p on, which keeps later
      // groups aligned and lets points_left_out count them all.
      if (points == kRouteMaxPoints) {  // counted, not taken
        rec.complete = false;
        ++rec.points_left_out;
        p += sizeof pt;
        continue;
      }
      p += sizeof pt;
      RouteStoredPoint sp;
      // A name of five characters fills the field and has no NUL, so the length is bounded by the
      // field.
      sp.name.assign(pt.name, strnlen(pt.name, sizeof pt.name));
      sp.course = 2 * pt.course_half;
      group.points.push_back(std::move(sp));
      ++points;
    }
    // Past the limit a group keeps only the points it had before it.
    if (rec.points_left_out == 0 || !group.points.empty()) rec.groups.push_back(std::move(group));
  }
  return rec;
}

std::vector<std::uint8_t> route_record_encode(const RouteRecord& record, int& result) {
  result = kRouteEncodeOk;
  if (record.start_code.size() != 3 || record.end_code.size() != 3) {
    result = kRouteEncodeBadCode;
    return {};
  }
  // This also keeps each group's point count within the signed byte that the decoder reads.
  if (record.point_count() > kRouteMaxPoints) {
    result = kRouteEncodeTooManyPoints;
    return {};
  }
  std::vector<std::uint8_t> out;
  out.insert(out.end(), record.start_code.begin(), record.start_code.end());
  out.insert(out.end(), record.end_code.begin(), record.end_code.end());
  // At most 100 points, so at most 100 non-empty groups; an empty group still costs a byte.
  if (record.groups.size() > 127) {
    result = kRouteEncodeTooManyPoints;
    return {};
  }
  out.push_back(std::uint8_t(record.groups.size()));
  for (const RouteGroup& g : record.groups) {
    const std::string_view name = g.name.empty() ? std::string_view("DIRECT") : std::string_view(g.name);
    if (name.size() > kRouteGroupNameMax) {
      result = kRouteEncodeGroupName;
      return {};
    }
    out.insert(out.end(), name.begin(), name.end());
    out.push_back(0);
    out.push_back(std::uint8_t(g.points.size()));
    for (const RouteStoredPoint& p : g.points) {
      // The name ends at its first blank or after five characters: "AB CD" is stored as "AB", and
      // a name starting with a blank counts as missing.
      std::string_view n = std::string_view(p.name).substr(0, std::min<std::size_t>(p.name.find(' '), 5));
      if (n.empty()) {
        result = kRouteEncodeNoName;
        return {};
      }
      // Zeroed first, so a shorter name is padded with NUL bytes.
      RouteFilePoint pt{};
      std::memcpy(pt.name, n.data(), n.size());
      // Halving lets courses up to 511 fit a byte but loses the odd degree: 275 is stored as 137
      // and decodes as 274.
      pt.course_half = std::uint8_t(p.course >> 1);
      const auto* b = reinterpret_cast<const std::uint8_t*>(&pt);
      out.insert(out.end(), b, b + sizeof pt);
    }
  }
  return out;
}

std::vector<std::uint8_t> route_file_empty() { return std::vector<std::uint8_t>(kRouteIndexBytes, 0xFF); }

int route_file_add(std::vector<std::uint8_t>& image, int from, int to, const RouteRecord& record,
                   bool both_directions) {
  if (from < 0 || to < 0 || from >= kRouteAirports || to >= kRouteAirports) return -5;
  // Records must start behind a whole index. A short image is extended with "no route" entries,
  // and stays extended even if encoding then fails.
  if (image.size() < kRouteIndexBytes) image.resize(kRouteIndexBytes, 0xFF);
  int result;
  const auto bytes = route_record_encode(record, result);
  if (result != kRouteEncodeOk) return result;
  // The limit keeps every offset within 16 bits and below 0xFFFF, and the index before the records
  // keeps it above 0, so an offset cannot be mistaken for either special entry value.
  if (image.size() + bytes.size() > kRouteFileMax) return -5;
  // Taken before the insert, while the image's end is still where the record will start.
  const auto offset = std::uint16_t(image.size());
  image.insert(image.end(), bytes.begin(), bytes.end());
  route_index_set(image, from, to, offset);
  // Both directions share one record, whose start and end codes tell which way its points run.
  if (both_directions) route_index_set(image, to, from, offset);
  return 0;
}

bool route_file_write(std::span<const std::uint8_t> image, const std::filesystem::path& dir,
                      std::string_view name) {
  return bool(safe_save(dir, name, image));
}

int route_index_mirror(std::span<std::uint8_t> image) {
  if (image.size() < kRouteIndexBytes) return -1;
  std::uint8_t* ix = image.data();
  int filled = 0;
  for (int r = 0; r < kRouteAirports; ++r)
    for (int i = 0; i < kRouteAirports; ++i) {
      const std::uint16_t ri = get_u16(ix + 2 * route_entry_number(r, i));
      const std::size_t ir = 2 * route_entry_number(i, r);
      // Only empty entries are filled, so two directions stored separately both stay. An entry of
      // 0 is copied too. With only (0, 1) set, entry 1 is copied to entry 26; when the walk
      // reaches (1, 0), its opposite is already set and nothing is counted twice.
      if (ri != kRouteNone && get_u16(ix + ir) == kRouteNone) {
        put_u16(ix + ir, ri);
        ++filled;
      }
    }
  return filled;
}

}  // namespace zav
