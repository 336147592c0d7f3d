// The career and pilot screens of the main commands.
#include <cstring>

#include "careers/assignment_screens.hpp"
#include "kit/kit.hpp"
#include "shell/program_screens.hpp"

namespace zav {

// The choice goes straight into the caller's variable, so a caller that must keep its old number
// on a cancel saves it first, as store_record_as does.
int ProgramScreens::select_assignment(Session&, std::uint16_t& record) {
  return zav::select_assignment(record);
}
int ProgramScreens::view_assignment(Session& s, int record) {
  return zav::view_assignment(s.record_buffer, record, s.airports, current_year());
}
int ProgramScreens::edit_assignment(Session& s) {
  s.career_screen.record = &s.record_buffer;
  s.career_screen.airports = &s.airports;
  return zav::edit_assignment(s.career_screen, s.current_record, current_year());
}
// "pilotname": a 10-byte name, copied back whatever the completion.
int ProgramScreens::ask_pilot_name(Session&, std::string& name) {
  kit::Form* form = kit::FormLoad(kit::KitLibrary(), "pilotname");
  // A form that cannot be loaded reads as a cancel, since abandoned() accepts 1, and the name
  // stays as it was.
  if (!form) return 1;
  char buffer[10] = {};
  // At most nine characters are copied, so the zeroed tenth byte still ends a longer name.
  std::strncpy(buffer, name.c_str(), sizeof buffer - 1);
  kit::FormPut(form, buffer, sizeof buffer);
  const int code = kit::FormRun(form);
  kit::FormGet(form, buffer, sizeof buffer);
  // The form may fill all ten bytes, so the end is set again before the text is read as a string.
  buffer[sizeof buffer - 1] = 0;
  name = buffer;
  kit::FormFree(form);
  return code;
}

void bind_career_procedures(Session& s) {
  zav::bind_career_procedures(s.career_screen);
}

}  // namespace zav
