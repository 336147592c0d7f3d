// The printed flight plan: one 80-column page of a plan, labelled with the numbered message
// texts 49-69, appended to the report destination.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "careers/flight_plan.hpp"

namespace zav {

// The text of numbered message `n`.
using MessageTextFn = std::function<std::string(int n)>;

inline constexpr int flight_plan_question = 68;

// The page of `plan` with lines ended by CR LF, without the closing form feed.
std::string flight_plan_report_text(const FlightPlanResult& plan, std::int32_t payload_lb,
                                    const MessageTextFn& message);

// Asks `ask` (question 68, No preselected) and, on Yes, appends the page to `destination`,
// followed by a form feed when `form_feed` is on. Returns the answer (0 or less) when declined,
// flight_plan_not_written when the destination could not be opened or written (nothing of the
// page is left in it), 1 when the page was delivered.
inline constexpr int flight_plan_not_written = 2;
int print_flight_plan(const FlightPlanResult& plan, std::int32_t payload_lb,
                      std::string_view destination, bool form_feed, const MessageTextFn& message,
                      const std::function<int()>& ask);

}  // namespace zav
