// Start-up in its fixed order, the main command loop and the orderly end.
#include "shell/program.hpp"

#include <cstdio>
#include <cstdlib>

#include "common/dir_lock.hpp"
#include "common/save_set.hpp"
#include "kit/kit.hpp"
#include "screen/procedures.hpp"
#include "shell/availability.hpp"
#include "shell/kit_ui.hpp"
#include "shell/program_screens.hpp"
#include "shell/signal_cleanup.hpp"
#include "shell/startup.hpp"

namespace zav {
namespace {

void paint_desktop() {
  const int previous = kit::ScreenStyleSelect(6);
  kit::ScreenFill(0, 0, 25, 80, 0xB0, 0);
  kit::ScreenStyleSelect(previous);
}

// The bar reopens on the submenu of the last command: (M / 10) x 2, past the end the last.
int menu_position(int command) { return command / 10 * 2; }

}  // namespace

void bind_program_procedures(Session& s) {
  bind_career_procedures(s);
  bind_flight_procedures(s);
  bind_pilot_procedures(s);
  bind_route_procedures(s);
  bind_node_procedures(s);
  bind_routeedit_procedures(s);
  bind_primary_procedures(s);
  bind_centre_procedures(s);
}

int enter_menu(void*, kit::Menu* menu, std::span<const std::int32_t> state) {
  if (!menu || menu->items.empty()) return 0;
  MenuState st;
  auto arg = [&](std::size_t i) { return i < state.size() ? std::uint16_t(state[i]) : std::uint16_t(0); };
  st.career_flags = arg(0);
  st.pilot_flags = arg(1);
  st.two_airports = arg(2);
  st.distance = arg(3);
  st.network_flags = arg(4);
  st.plan_made = arg(5);
  std::vector<std::uint8_t> flags;
  for (const auto& item : menu->items) flags.push_back(item.flags);
  apply_menu_availability(menu->items[0].command, flags, st);
  for (std::size_t i = 0; i < flags.size(); ++i) menu->items[i].flags = flags[i];
  return 0;
}

int run_program(int argc, const char* const* argv, const ProgramOptions& options) {
  Session s(options.dir);
  s.settings = parse_command_line(argc, argv);
  // The directory is ours before anything in it is read or written, and a second program is
  // sent away before it touches the terminal or a file.
  DirectoryLock::Attempt lock = DirectoryLock::acquire(s.dir, "zavutil");
  if (!lock.lock) {
    std::fprintf(stderr, "zavutil: %s\n", DirectoryLock::refusal(s.dir, lock).c_str());
    return kStatusDirectoryInUse;
  }
  s.lock = std::move(lock.lock);
  // A save cut off among its renames is finished before anything is read; one that cannot be
  // finished is left exactly as it is, and the program does not start on a mixed set of files.
  const Recovery recovery = recover_interrupted_saves(s.dir);
  if (!recovery.ok) {
    std::fprintf(stderr, "zavutil: an interrupted save cannot be finished: %s\n",
                 recovery.error.c_str());
    return kStatusNoDataFile;
  }
  s.completed_saves = recovery.completed;
  ProgramScreens program_screens;
  Screens& screens = options.screens ? *options.screens : program_screens;

  bind_user_procedure("enter_menu", kit::MenuProc(&enter_menu), &s);
  bind_program_procedures(s);
  kit::KitOptions kit_options;
  kit_options.backend = options.backend;
  kit_options.folder = options.resources;
  kit_options.procedures = user_procedures();
  if (!kit::KitStart(kit_options)) {
    if (kit::KitTerminalFailed()) return 1;  // the kit has said why on standard error
    std::fputs("Could not open resource files\n\a", stdout);
    std::fflush(stdout);
    return kStatusNoResources;
  }
  paint_desktop();
  kit::TitleBarOpen(2, 3);
  kit::Menu* menu = kit::MenuLoad(kit::KitLibrary(), "main");
  KitShellUi ui;
  if (!menu) {
    ui.error(0, {});
    kit::KitEnd();
    return kStatusNoMenu;
  }
  if (open_working_files(s, ui) != 0) {
    kit::KitEnd();
    return kStatusNoDataFile;
  }
  kit::ExitKeyEnable(2);
  // The exit key leaves at once from any screen and saves nothing, but asks as the main menu's
  // leave does and tidies the same way before the kit ends the program.
  kit::ExitKeyProcedure([&s, &ui] { return exit_sequence(s, ui); });
  open_simulator_data(s, ui, screens);
  arm_signal_cleanup(s);
  // A notice of the program that started this one (scripts/run.sh: the demo directory in use),
  // shown before the first menu so it is not hidden behind the screen.
  if (const char* notice = std::getenv("ZAVUTIL_NOTICE"); notice && *notice) {
    kit::MessageFormat(kit::kMessageSlot, {}, "%s", {kit::Utf8ToCp437(notice)});
    kit::MessageBox(-1, 1, kit::kCentre, kit::kCentre, 0, kit::kMessageSlot);
  }

  for (;;) {
    kit::MenuSetPosition(menu, menu_position(kit::MenuCommand(menu)));
    const int run = kit::MenuRun(menu, {std::int32_t(s.career_flags), std::int32_t(s.pilot_flags),
                                        std::int32_t(s.plan_departure != s.plan_destination),
                                        std::int32_t(s.plan_request.distance),
                                        std::int32_t(s.network_flags),
                                        std::int32_t(s.navlog_available())});
    if (s.left) break;  // the exit key left from inside the menu
    int command = run == 2 ? 512 : kit::MenuCommand(menu);
    command = run_command(s, ui, screens, command);
    if (s.left) break;  // the exit key left from inside the command's screen
    if (command == 512 && exit_sequence(s, ui)) break;
    arm_signal_cleanup(s);
  }
  disarm_signal_cleanup();
  kit::KitEnd();
  return 0;
}

}  // namespace zav
