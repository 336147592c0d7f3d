// The command handlers of the main loop: browsing and editing assignments, loading a pilot,
// taking over a flight, the network commands, and the exit sequence.
#include <algorithm>
#include <cstring>

#include "careers/aircraft_performance.hpp"
#include "careers/units.hpp"
#include "kit/kit.hpp"
#include "shell/saving.hpp"
#include "shell/signal_cleanup.hpp"
#include "shell/startup.hpp"

namespace zav {
namespace {

constexpr int kMsgPilotFileMissing = 280, kMsgPilotFileNotOpened = 281, kMsgPilotFileShort = 282,
              kMsgPilotNameRefused = 283, kMsgPilotNameEmpty = 284, kMsgPlanTakenOver = 285;

// Reads record n (1-96) of "career.bak"; what the working copy lacks reads as zero. A record
// that cannot be read is said so and `out` is left as it was.
bool read_career_record(Session& s, ShellUi& ui, int n, CareerRecord& out) {
  // The read goes into a zeroed local, so a short read leaves zeros at the end and a failed one
  // never touches `out`. Records lie back to back: record 3 starts at 2 x kRecordSize.
  CareerRecord rec{};
  if (!s.career_bak || !s.career_bak->seek(long(n - 1) * kRecordSize) ||
      s.career_bak->read(&rec, sizeof rec) < 0) {
    ui.error(kMsgWorkingCopyUnreadable, "CAREER.BAK");
    return false;
  }
  out = rec;
  return true;
}

// Question 4 before the record buffer is replaced: false when the user keeps the edits.
bool may_replace_record(Session& s, ShellUi& ui) {
  // Without unsaved edits there is nothing to lose, so no question is asked.
  if (!(s.career_flags & record_edited)) return true;
  if (ui.ask(4, std::to_string(s.shown_record)) != 1) return false;
  s.career_flags &= ~record_edited;
  return true;
}

// Shows one record at a time, reading each into the shared record buffer before its screen opens.
// The code the screen returns picks the next record, until it returns 0 or a read fails.
void browse_assignments(Session& s, ShellUi& ui, Screens& screens) {
  if (!may_replace_record(s, ui)) return;
  if (abandoned(screens.select_assignment(s, s.current_record))) return;
  int n = std::clamp<int>(s.current_record, 1, kRecordCount);
  bool shown = false;
  for (;;) {
    if (!read_career_record(s, ui, n, s.record_buffer)) {
      // When the very first read fails nothing has been shown, so shown_record keeps its earlier
      // value.
      if (!shown) return;
      n = s.shown_record;  // stay on the last record shown
      break;
    }
    shown = true;
    s.shown_record = std::uint16_t(n);
    const int code = screens.view_assignment(s, n);
    if (code == 0) break;
    // 20 and 21 step back and forward, 16 and 17 jump to the first and last record. At either end
    // a step leaves n alone, as does any unlisted code, and the same record is read and shown
    // again.
    if (code == 20 && n > 1) --n;
    else if (code == 21 && n < kRecordCount) ++n;
    else if (code == 16) n = 1;
    else if (code == 17) n = kRecordCount;
  }
  s.current_record = s.shown_record = std::uint16_t(n);
}

void edit_an_assignment(Session& s, ShellUi& ui, Screens& screens) {
  if (!may_replace_record(s, ui)) return;
  if (abandoned(screens.select_assignment(s, s.current_record))) return;
  s.current_record = std::uint16_t(std::clamp<int>(s.current_record, 1, kRecordCount));
  // The buffer is only replaced by a record read in full: an edit never starts from zeros.
  CareerRecord rec{};
  if (!read_career_record(s, ui, s.current_record, rec)) return;
  s.shown_record = s.current_record;
  s.record_buffer = rec;
  // `rec` still holds the record as read, so it serves as the undo copy when the edit is
  // abandoned.
  if (!abandoned(screens.edit_assignment(s))) s.career_flags |= record_edited;
  else s.record_buffer = rec;  // also undoes weather edits
}

// Closes both files and drops only the loaded flag. The log image and summary stay in memory, so
// pilot_loaded is what tells whether they may be used.
void close_pilot(Session& s) {
  s.pilot_log.reset();
  s.pilot_car.reset();
  s.pilot_flags &= ~pilot_loaded;
}

void load_pilot(Session& s, ShellUi& ui, Screens& screens) {
  if (s.pilot_flags & pilot_changed) {
    if (ui.ask(9, s.pilot_name) != 1) return;
    s.pilot_flags &= ~pilot_changed;
  }
  if (abandoned(screens.ask_pilot_name(s, s.pilot_name))) return;
  close_pilot(s);
  if (s.pilot_name.empty()) {
    ui.error(kMsgPilotNameEmpty);
    return;
  }
  if (!valid_pilot_name(s.pilot_name)) {
    // The name becomes a file name here: nothing outside the simulator's directory, no hidden
    // names.
    ui.error(kMsgPilotNameRefused, s.pilot_name);
    return;
  }
  // Opens and reads one of the pilot's files in full, or says which file and why not: a pilot
  // is loaded only from files read in full, as a later save would write what was missed over
  // the real log and results.
  auto open_pilot_file = [&](const char* extension, std::optional<DosFile>& file,
                             std::size_t limit) -> std::optional<std::vector<std::uint8_t>> {
    const std::string shown = s.pilot_name + extension;
    file = DosFile::open(s.dir, shown, OpenMode::readwrite);
    if (!file) {
      ui.error(file_exists(s.dir, shown) ? kMsgPilotFileNotOpened : kMsgPilotFileMissing, shown);
      return std::nullopt;
    }
    auto bytes = file->read_up_to(limit);
    if (!bytes) ui.error(kMsgPilotFileShort, shown);
    return bytes;
  };
  const auto log =
      open_pilot_file(".LOG", s.pilot_log, s.pilot_log_image.size() * sizeof(LogEntry));
  if (!log) {
    close_pilot(s);
    return;
  }
  const auto car = open_pilot_file(".CAR", s.pilot_car, sizeof(CareerSummary));
  if (!car) {
    close_pilot(s);
    return;
  }
  std::fill(s.pilot_log_image.begin(), s.pilot_log_image.end(), LogEntry{});
  if (!log->empty()) std::memcpy(s.pilot_log_image.data(), log->data(), log->size());
  s.pilot_log_count = std::int16_t(log->size() / sizeof(LogEntry));
  s.pilot_summary = CareerSummary{};
  if (!car->empty()) std::memcpy(&s.pilot_summary, car->data(), car->size());
  s.pilot_flags |= pilot_loaded;
}

void plan_assignment(Session& s, ShellUi& ui, Screens& screens) {
  std::uint16_t n = std::uint16_t(s.pilot_current_assignment());
  if (abandoned(screens.select_assignment(s, n))) return;
  n = std::uint16_t(std::clamp<int>(n, 1, kRecordCount));
  if (!read_career_record(s, ui, n, s.plan_record)) return;
  const CareerRecord& rec = s.plan_record;
  FlightPlanRequest& req = s.plan_request;
  s.plan_departure = req.departure = rec.departure;
  s.plan_destination = req.destination = rec.destination;
  req.aircraft_type = std::int16_t(rec.aircraft - 1);
  req.payload_lb = kg_to_lb(rec.payload_kg);
  req.distance = 0;
  req.course = 0;
  s.plan_distance_doubtful = false;
  req.route_weather = rec.route_weather;
  // What the next planning commands work on, said at once.
  auto code = [&](int index) {
    const auto line = s.airports.line(index);
    return line ? std::string(line->substr(0, 3)) : std::to_string(index);
  };
  const AircraftPerformance* type = aircraft_performance(req.aircraft_type);
  ui.notice_texts(kMsgPlanTakenOver,
                  {std::to_string(n), code(req.departure), code(req.destination),
                   type ? std::string(type->name, strnlen(type->name, sizeof type->name)) : "-",
                   std::to_string(req.payload_lb)});
}

void take_departure_destination(Session& s, Screens& screens) {
  if (abandoned(screens.ask_departure_destination(s))) return;
  FlightPlanRequest& req = s.plan_request;
  s.plan_departure = req.departure;
  s.plan_destination = req.destination;
  req.distance = 0;
  req.course = 0;
  s.plan_distance_doubtful = false;
  // A pair entered by hand has no assignment to take weather from, so the previous route's weather
  // is cleared. Aircraft and payload stay as they were.
  req.route_weather = WeatherBlock{};
}

void clear_routes(Session& s, ShellUi& ui) {
  if (ui.ask(14) != 1) return;
  // Empties the working copy through the open handle, then closes and reopens it. The changed flag
  // makes exit_sequence list ROUTES.BIN as unsaved.
  if (s.routes_bak) s.routes_bak->truncate(0);
  s.routes_bak.reset();
  s.routes_bak = DosFile::open(s.dir, "routes.bak", OpenMode::readwrite);
  s.network_flags |= routes_changed;
}

}  // namespace

bool valid_pilot_name(const std::string& name) {
  if (name.empty() || name.front() == '.') return false;
  // The explicit length of 4 makes the null character part of the set; without it the view would
  // end before that character.
  if (name.find_first_of(std::string_view("/\\:\0", 4)) != std::string::npos) return false;
  return name.find("..") == std::string::npos;
}

int run_command(Session& s, ShellUi& ui, Screens& screens, int command) {
  const bool two_airports = s.plan_departure != s.plan_destination;
  switch (command) {
    case 10: browse_assignments(s, ui, screens); break;
    case 11: edit_an_assignment(s, ui, screens); break;
    case 12: store_record(s, ui); break;
    case 13: store_record_as(s, ui, screens); break;
    case 14: save_career(s, ui); break;
    case 20: load_pilot(s, ui, screens); break;
    case 21: screens.browse_flights(s); break;
    case 22: screens.browse_results(s); break;
    case 23:
      if (!abandoned(screens.edit_flights(s))) s.pilot_flags |= pilot_changed;
      break;
    case 24:
      if (!abandoned(screens.edit_results(s))) s.pilot_flags |= pilot_changed;
      break;
    case 25: save_pilot(s, ui); break;
    case 30: plan_assignment(s, ui, screens); break;
    case 31: take_departure_destination(s, screens); break;
    case 32:
      if (two_airports) screens.route_list(s);
      break;
    case 33:
      if (two_airports) screens.plan_fuel(s);
      break;
    case 34:
      if (s.navlog_available()) screens.navigation_log(s);
      break;
    case 35: screens.ask_report_destination(s); break;
    case 51: screens.node_browse(s); break;
    case 52:
      if (screens.node_edit(s) == 128) s.network_flags |= nodes_changed;
      break;
    case 53: {
      const int code = screens.route_edit(s);
      if (!abandoned(code)) s.network_flags |= routes_changed;
      if (code == kit::kCompletionChanged) screens.route_stored(s);
      break;
    }
    case 54: save_network(s, ui, screens); break;
    case 55:
      if (ui.ask(13) == 1) {
        s.nodes.count = 0;
        s.network_flags |= nodes_changed;
      }
      break;
    case 56: clear_routes(s, ui); break;
    case 57:
      if (screens.edit_primary_airport(s) == 0) s.network_flags |= primary_changed;
      break;
    case 58:
      if (screens.edit_control_centres(s) == 128) s.network_flags |= primary_changed;
      break;
    case 59:
      // Declining is the user's own choice and needs no message.
      switch (screens.route_index_mirror(s)) {
        case 1:
          s.network_flags |= routes_changed;
          ui.notice(74);
          break;
        case 0: ui.error(75); break;
        case Screens::kFailed: ui.error(kMessageMirrorFailed); break;
        default: break;
      }
      break;
    case 501:
      if (screens.import_primary_airports(s) == 0) s.network_flags |= primary_changed;
      break;
    case 502: screens.export_primary_airports(s); break;
    default: break;
  }
  return command;
}

bool exit_sequence(Session& s, ShellUi& ui) {
  std::vector<int> notes;
  if (s.career_flags) notes.push_back(ui.open_note(5, "CAREER.ZAV", 5));
  if (s.pilot_flags & pilot_changed) notes.push_back(ui.open_note(5, s.pilot_name, 8));
  if (s.network_flags & nodes_changed) notes.push_back(ui.open_note(5, "NODES.BIN", 17));
  if (s.network_flags & routes_changed) notes.push_back(ui.open_note(5, "ROUTES.BIN", 19));
  if (s.network_flags & primary_changed)
    notes.push_back(ui.open_note(18, "Primary Airports", 21));
  // With something unsaved a slip of Enter must not drop it: No is preselected then.
  const int answer = ui.exit_confirm(notes.empty());
  for (auto it = notes.rbegin(); it != notes.rend(); ++it) ui.close_note(*it);
  if (answer != 1 && answer != -2) return false;
  // Said while the screen is still up: after the exit key the kit ends the program at once.
  if (const std::string kept = leave_directory(s); !kept.empty()) ui.error(kMsgNotDeleted, kept);
  return true;
}

std::string leave_directory(Session& s) {
  s.routes_bak.reset();
  s.career_bak.reset();
  std::string kept;
  const auto keep = [&kept](const char* name) { kept += (kept.empty() ? "" : ", ") + std::string(name); };
  // A file that is gone already is no failure; one that is still there after its delete is.
  if (!delete_file(s.dir, "career.bak") && file_exists(s.dir, "career.bak")) keep("CAREER.BAK");
  if (!delete_file(s.dir, "routes.bak") && file_exists(s.dir, "routes.bak")) keep("ROUTES.BAK");
  if (s.lock && !s.lock->remove()) keep("ZAVUTIL.LCK");
  s.lock.reset();
  s.left = true;
  disarm_signal_cleanup();
  return kept;
}

}  // namespace zav
