// The start-up of a run and the command handlers, over a Session, a ShellUi and the Screens.
#pragma once
#include <string>
#include <utility>

#include "shell/screens.hpp"
#include "shell/session.hpp"
#include "shell/ui.hpp"

namespace zav {

// Start-up statuses that end the program.
inline constexpr int kStatusNoResources = -1;
inline constexpr int kStatusNoMenu = -2;
inline constexpr int kStatusNoDataFile = -3;
inline constexpr int kStatusDirectoryInUse = -4;  // another program holds the directory's lock

// Message numbers of the start-up.
inline constexpr int message_save_completed = 320;  // an interrupted save was finished

// Error: a working copy could not be read, so nothing was opened from it (argument: its name).
inline constexpr int kMsgWorkingCopyUnreadable = 300;

// The data-file steps of the start-up, from loading the airport table to reading the node file
// (the kit, the desktop and the menu come first). 0, or kStatusNoDataFile after error 1 naming
// the file.
int open_working_files(Session& s, ShellUi& ui);
// The last steps: the simulator's executable (an error and `simulator_unusable` when its tables
// cannot be read) and the "ZAVUTIL.BAK" probe.
void open_simulator_data(Session& s, ShellUi& ui, Screens& screens);
// The error for a failed `open_simulator_tables` result: message 15 naming the file that could
// not be read, or kMessageUnknownBuild when "ZAV.EXE" is no build the program knows.
inline constexpr int kMessageUnknownBuild = 360;
inline constexpr int kMessageMirrorFailed = 361;
std::pair<int, std::string> simulator_failure_message(const SimulatorTables& t, int result);
// Both, for callers that need no exit key in between.
inline int open_data_files(Session& s, ShellUi& ui, Screens& screens) {
  int r = open_working_files(s, ui);
  if (r == 0) open_simulator_data(s, ui, screens);
  return r;
}

// Carries out one MenuCommand. Returns the command value the loop keeps (512 asks for the exit).
int run_command(Session& s, ShellUi& ui, Screens& screens, int command);

// The exit sequence, for the main menu's leave and the kit's exit key alike: the notes of what
// is unsaved and the exit question (No preselected while anything is unsaved). True to leave,
// with leave_directory done; false to stay.
bool exit_sequence(Session& s, ShellUi& ui);
// What leaving tidies: the working copies closed and deleted, the directory's lock given back.
// Returns the names of the files that could not be deleted ("" when none).
std::string leave_directory(Session& s);
// Error: files that leaving could not delete (argument: their names).
inline constexpr int kMsgNotDeleted = 372;

// True when `name` can become a pilot file name in the simulator's directory.
bool valid_pilot_name(const std::string& name);

// Copies up to 65,000 bytes of "routes.bin" into a fresh "routes.bak"; both handles at 0.
bool make_routes_working_copy(Session& s);

}  // namespace zav
