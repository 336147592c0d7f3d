// The "compare" screen: the comparison's cells as text in a browsed table.
#include "careers/compare_screen.hpp"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

#include "kit/kit.hpp"
#include "screen/browse.hpp"

namespace zav {

// Turns a computed comparison into fixed-width text and shows it as a browsed table. The buffer is
// cleared first, and each level then becomes a row with one cell per aircraft type. The screen
// checks the form's size before computing anything, because the buffer is copied to the form
// whole.
void fill_comparison_form(ComparisonFormData& data, const PlanComparison& c) {
  std::memset(&data, 0, sizeof data);
  data.count = level_places;
  for (int k = 0; k < level_places; ++k) {
    ComparisonFormRow& row = data.rows[k];
    const int level = PlanComparison::level_of(k);
    std::snprintf(row.level, sizeof row.level, "FL%d", level);
    for (int t = 0; t < aircraft_type_count; ++t) {
      const ComparisonCell& cell = c.cells[std::size_t(t)][std::size_t(k)];
      // Skipping leaves the cell zeroed, which reads as empty text.
      if (!cell.flyable) continue;
      // Fuel and time cut to the cell's width, so a wild value never runs into the next.
      char text[40];
      // The pieces take 6 + 1 + 2 + 1 + 2 + 1 = 13 characters, leaving one byte of 14 for the
      // zero. A fuel of 1234567 prints as 234567.
      std::snprintf(text, sizeof text, "%6d %2d:%02d%c", cell.total_fuel % 1000000,
                    cell.minutes / 60 % 100, cell.minutes % 60,
                    c.best_level[std::size_t(t)] == level ? '*' : ' ');
      // The terminator is not copied; it comes from the initial clearing.
      std::memcpy(row.cells[t], text, std::min(std::strlen(text), sizeof row.cells[t] - 1));
    }
  }
}

void show_plan_comparison(const FlightPlanRequest& request) {
  kit::Form* form = kit::FormLoad(kit::KitLibrary(), "compare");
  if (!form) return;
  if (kit::FormDataSize(form) != int(sizeof(ComparisonFormData))) {
    kit::FormFree(form);
    return;
  }
  kit::BusyShow();
  const PlanComparison c = compare_plans(request);
  kit::BusyHide();
  auto data = std::make_unique<ComparisonFormData>();
  fill_comparison_form(*data, c);
  kit::FormSetTitle(form, kit::FormatText(kit::MessageText(comparison_title_message),
                                          {int(request.distance), long(request.payload_lb)}));
  kit::FormPut(form, *data);
  run_browsed_form(form, [](kit::Form* f) { browse_table(f); });
}

}  // namespace zav
