// What the user is told after a report was printed: where it went, or why it could not go and
// what to do instead.
#pragma once
#include <string_view>

namespace zav {

inline constexpr int kReportAppendedMessage = 380;    // "... appended to %s."
inline constexpr int kReportSpooledMessage = 381;     // "... sent to the printer."
inline constexpr int kNoSpoolerMessage = 382;         // no spooler: how to print into a file
inline constexpr int kReportNotWrittenMessage = 383;  // "%s could not be written ..."

// A notice when the report was written, an error naming the destination when it was not.
void show_report_outcome(std::string_view destination, bool written);

}  // namespace zav
