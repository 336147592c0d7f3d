// The simulator-data screens of the main commands: reading the executable, export and import.
#include <cstring>

#include "common/shown_name.hpp"
#include "kit/kit.hpp"
#include "shell/program_screens.hpp"
#include "simdata/airport_transfer.hpp"

namespace zav {
namespace {

// The "FILENAME" form: the name is offered again and taken back unless the form was cancelled
// (completion 1). A form that cannot be loaded counts as a cancel.
int ask_file_name(std::string& name) {
  kit::Form* form = kit::FormLoad(kit::KitLibrary(), "FILENAME");
  if (!form) return 1;
  char buffer[64] = {};
  std::strncpy(buffer, name.c_str(), sizeof buffer - 1);
  kit::FormPut(form, buffer, sizeof buffer);
  const int code = kit::FormRun(form);
  int result = 1;
  if (code != 1) {
    kit::FormGet(form, buffer, sizeof buffer);
    buffer[sizeof buffer - 1] = 0;
    name = buffer;
    result = 0;
  }
  kit::FormFree(form);
  return result;
}

TransferScreen transfer_screen() {
  TransferScreen t;
  t.ask_file_name = ask_file_name;
  t.show_error = [](int n) { kit::MessageError(n, kit::kCentre, kit::kCentre); };
  t.show_failure = [](int n, const std::string& file, const std::string& reason) {
    kit::MessageError(n, kit::kCentre, kit::kCentre, {file, reason});
  };
  t.show_notice = [](int n) { kit::MessageBox(-1, 1, kit::kCentre, kit::kCentre, 0, n); };
  t.show_error_about = [](int n, const std::string& name) {
    kit::MessageError(n, kit::kCentre, kit::kCentre, {name});
  };
  t.ask_about = [](int n, const std::string& name) {
    return kit::MessageAsk(n, kit::kCentre, kit::kCentre, 0, 4, -1, {name});
  };
  return t;
}

}  // namespace

int ProgramScreens::open_simulator_tables(Session& s) {
  s.simulator.scenery.show_error = [](int n) { kit::MessageError(n, kit::kCentre, kit::kCentre); };
  s.simulator.scenery.show_unreadable = [](const std::string& file) {
    kit::MessageError(scenery_message_unreadable, kit::kCentre, kit::kCentre, {shown_name(file)});
  };
  return s.simulator.open_simulator_tables();
}

int ProgramScreens::import_primary_airports(Session& s) {
  return zav::import_primary_airports(s.simulator, transfer_screen());
}

void ProgramScreens::export_primary_airports(Session& s) {
  zav::export_primary_airports(s.simulator, transfer_screen());
}

}  // namespace zav
