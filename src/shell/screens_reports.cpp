// Where the printed reports go: the printer's spooler or a file, chosen on the screen for the
// rest of the run (the command line only gives the first choice).
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "common/report.hpp"
#include "kit/kit.hpp"
#include "shell/program_screens.hpp"

namespace zav {
namespace {

constexpr int kMsgReportsToPrinter = 288, kMsgReportsToFile = 289, kMsgNoDestination = 290,
              kMsgDestinationIsFolder = 291, kMsgNoSuchFolder = 292, kMsgNoSpooler = 293;

#pragma pack(push, 1)
struct ReportToFormData {
  char destination[61];
};
#pragma pack(pop)
static_assert(sizeof(ReportToFormData) == 61);
static_assert(offsetof(ReportToFormData, destination) == 0);

std::string trimmed(std::string text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// Why reports cannot go to `destination`, as a message number; 0 when they can.
int refusal(const std::string& destination) {
  if (destination.empty()) return kMsgNoDestination;
  if (is_printer_device(destination)) return print_spooler_available() ? 0 : kMsgNoSpooler;
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path path(destination);
  if (fs::is_directory(path, ec)) return kMsgDestinationIsFolder;
  const fs::path folder = path.parent_path();
  if (!folder.empty() && !fs::is_directory(folder, ec)) return kMsgNoSuchFolder;
  return 0;
}

}  // namespace

// "reportto": the destination typed is asked again, with the reason, until it can be used or
// the user cancels; the run's destination changes only on a usable one.
int ProgramScreens::ask_report_destination(Session& s) {
  kit::Form* form = kit::FormLoad(kit::KitLibrary(), "reportto");
  if (form && kit::FormDataSize(form) != int(sizeof(ReportToFormData))) {
    kit::FormFree(form);
    form = nullptr;
  }
  if (!form) return kit::kCompletionAbandoned;
  const std::string before = s.settings.print_destination;
  ReportToFormData data{};
  std::strncpy(data.destination, before.c_str(), sizeof data.destination - 1);
  kit::FormPut(form, data);
  int code;
  std::string chosen;
  for (;;) {
    code = kit::FormRun(form);
    if (code == kit::kCompletionAbandoned || code == -2) break;
    kit::FormGet(form, data);
    data.destination[sizeof data.destination - 1] = 0;
    chosen = trimmed(data.destination);
    // A destination longer than the field is kept while the field shows its beginning.
    if (chosen == trimmed(before.substr(0, sizeof data.destination - 1))) chosen = before;
    const int why = refusal(chosen);
    if (why == 0) break;
    kit::MessageError(why, kit::kCentre, kit::kCentre, {chosen});
  }
  kit::FormFree(form);
  if (code == kit::kCompletionAbandoned || code == -2) return kit::kCompletionAbandoned;
  s.settings.print_destination = chosen;
  if (is_printer_device(chosen))
    kit::MessageBox(-1, 1, kit::kCentre, kit::kCentre, 0, kMsgReportsToPrinter);
  else
    kit::MessageBox(-1, 1, kit::kCentre, kit::kCentre, 0, kMsgReportsToFile, {chosen});
  return 0;
}

}  // namespace zav
