// The notice or error after a report: a file is named, the printer is named as the printer, and a
// printer without a spooler is explained with the way to print into a file instead.
#include "screen/report_outcome.hpp"

#include <string>

#include "common/report.hpp"
#include "kit/kit.hpp"

namespace zav {

void show_report_outcome(std::string_view destination, bool written) {
  const std::string name(destination);
  const bool printer = is_printer_device(destination);
  if (written) {
    if (printer)
      kit::MessageBox(-1, 1, kit::kCentre, kit::kCentre, 0, kReportSpooledMessage);
    else
      kit::MessageBox(-1, 1, kit::kCentre, kit::kCentre, 0, kReportAppendedMessage, {name});
    return;
  }
  if (printer && !print_spooler_available())
    kit::MessageError(kNoSpoolerMessage, kit::kCentre, kit::kCentre);
  else
    kit::MessageError(kReportNotWrittenMessage, kit::kCentre, kit::kCentre, {name});
}

}  // namespace zav
