// The career and pilot screens of the main commands.
#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstring>
#include <string_view>
#include <vector>

#include "careers/assignment_screens.hpp"
#include "careers/pilot_records.hpp"
#include "kit/kit.hpp"
#include "shell/program_screens.hpp"

namespace zav {

int ProgramScreens::select_assignment(Session&, std::uint16_t& record) {
  return zav::select_assignment(record);
}
int ProgramScreens::view_assignment(Session& s, int record) {
  return zav::view_assignment(s.record_buffer, record, s.airports, current_year());
}
// The editor gets the session's own record_buffer, the same bytes store_record later writes to the
// working copy.
int ProgramScreens::edit_assignment(Session& s) {
  s.career_screen.record = &s.record_buffer;
  s.career_screen.airports = &s.airports;
  return zav::edit_assignment(s.career_screen, s.current_record, current_year());
}
namespace {

#pragma pack(push, 1)
// The data of "pilotname": the typed name, then the list of the pilots found in the directory.
struct PilotNameFormData {
  char name[10];
  kit::ChoiceCell pilots;
};
#pragma pack(pop)
// The form's data is exchanged as one packed block: 10 bytes of name and a 28-byte cell make 38.
static_assert(sizeof(PilotNameFormData) == 38);
static_assert(offsetof(PilotNameFormData, name) == 0 && offsetof(PilotNameFormData, pilots) == 10);

bool same_name(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

}  // namespace

// "pilotname": the name typed, or the pilot chosen in the list when the form is left from the
// list; copied back whatever the completion.
int ProgramScreens::ask_pilot_name(Session& s, std::string& name) {
  kit::Form* form = kit::FormLoad(kit::KitLibrary(), "pilotname");
  // A form of another size would not match the struct's layout, so it is dropped; the 1 returned
  // below counts as abandoned.
  if (form && kit::FormDataSize(form) != int(sizeof(PilotNameFormData))) {
    kit::FormFree(form);
    form = nullptr;
  }
  if (!form) return 1;
  PilotNameFormData data{};
  kit::FormGet(form, data);
  std::strncpy(data.name, name.c_str(), sizeof data.name - 1);
  // strncpy adds no terminator when the name has 9 characters or more; a 12-character name is cut
  // to its first 9.
  data.name[sizeof data.name - 1] = 0;

  kit::ListPush();
  kit::ListHeader header = data.pilots.state.header;
  kit::ListSelect(&header);
  kit::ListFreeAll();
  const std::vector<std::string> pilots = pilot_names(s.dir);
  for (const std::string& pilot : pilots) {
    const kit::ListNode node = kit::ListAppend(pilot);
    // Case is ignored, so "smith" preselects "SMITH"; if several names match, the last one wins.
    if (same_name(pilot, name)) data.pilots.selected = node;
  }
  if (!data.pilots.selected) data.pilots.selected = kit::ListFirst();
  kit::ListSave(&header);
  // The list was built through a local header, so it must go back into the data before FormPut
  // hands that to the form.
  data.pilots.state.header = header;
  kit::ListPop();

  kit::FormPut(form, data);
  const int code = kit::FormRun(form);
  kit::FormGet(form, data);
  data.name[sizeof data.name - 1] = 0;
  name = data.name;
  const kit::Field* list = kit::FormFieldNamed(form, "pilots");
  // Only leaving from the list field lets the selection replace the typed name; from any other
  // field the typed name stands.
  if (list && form->current == list->index && data.pilots.selected) {
    kit::ListPush();
    kit::ListHeader h = data.pilots.state.header;
    kit::ListSelect(&h);
    // A selection no longer found in the list is ignored, which also leaves the typed name.
    if (kit::ListIndexOf(data.pilots.selected) >= 0) name = kit::ListNodeText(data.pilots.selected);
    kit::ListPop();
  }
  kit::FormFree(form);
  return code;
}

void bind_career_procedures(Session& s) {
  zav::bind_career_procedures(s.career_screen);
}

}  // namespace zav
