// The pilot log and results screens of the main commands, on the session's pilot images.
#include <span>

#include "careers/pilot_screens.hpp"
#include "shell/program_screens.hpp"

namespace zav {

void ProgramScreens::browse_flights(Session& s) {
  const std::size_t n = std::min<std::size_t>(std::size_t(std::max<int>(s.pilot_log_count, 0)),
                                              s.pilot_log_image.size());
  zav::browse_flights(s.pilot_name, std::span<const LogEntry>(s.pilot_log_image.data(), n));
}
void ProgramScreens::browse_results(Session& s) {
  zav::browse_results(s.pilot_name, s.pilot_summary);
}
int ProgramScreens::edit_flights(Session& s) {
  return zav::edit_flights(s.pilot_name, s.pilot_log_image, s.pilot_log_count);
}
int ProgramScreens::edit_results(Session& s) {
  return zav::edit_results(s.pilot_name, s.pilot_summary);
}

void bind_pilot_procedures(Session&) {
  bind_result_procedures();
}

}  // namespace zav
