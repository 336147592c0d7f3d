// Routes made by hand for the navigation log tests: straight legs between named points.
#pragma once
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "network/route_leg_table.hpp"

namespace zav::test {

struct LegSpec {
  const char* point;
  const char* group;  // "" continues the group above
  int course;         // of the leg starting here
  int length;         // nm; 0 on the last point
  std::uint16_t frequency = 0;
};

// The points lie along the course of their legs, 7.145579 grid units to the mile, the first at
// North 16384 + 1000, East 16384 + 1000.
inline std::unique_ptr<RouteLegTable> route_of(const std::vector<LegSpec>& legs) {
  auto t = std::make_unique<RouteLegTable>();
  std::memset(t.get(), 0, sizeof *t);
  double n = 16384 + 1000, e = 16384 + 1000;
  for (const LegSpec& l : legs) {
    RouteLeg& r = t->rows[t->count++];
    std::strncpy(r.group, l.group, sizeof r.group - 1);
    std::strncpy(r.point, l.point, sizeof r.point - 1);
    r.course = std::int16_t(l.course);
    r.length = std::int16_t(l.length);
    r.frequency = l.frequency;
    r.north = std::uint16_t(n);
    r.east = std::uint16_t(e);
    const double a = l.course * 3.14159265358979 / 180;
    n += std::cos(a) * l.length * 7.145579;
    e += std::sin(a) * l.length * 7.145579;
    t->total = std::uint16_t(t->total + l.length);
  }
  return t;
}

}  // namespace zav::test
