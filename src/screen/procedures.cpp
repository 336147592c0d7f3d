// The UserProcedure table: the names in their collating order, with the kit's own routines.
#include "screen/procedures.hpp"

#include <array>
#include <string_view>
#include <strings.h>

namespace zav {
namespace {

// Keeps one static array that pairs routine names with callbacks and their contexts, and hands it
// out by address. run_program binds into it before passing it to KitStart. Binding and resetting
// change entries in place and never move them, so a pointer from user_procedures stays good. The
// order matters: "_" sorts before digits here, so calc_result precedes calc1_result, the reverse
// of ASCII.
kit::UserProcedure table[] = {
    {"calc_result", {}},       {"calc1_result", {}},
    {"compare_null", kit::CompareProc(&kit::compare_null)},
    {"compare_text", kit::CompareProc(&kit::compare_text)},
    {"default_entry_proc", kit::DescriptionProc(&kit::default_entry_proc)},
    {"del_result", {}},        {"editgx7long", {}},       {"editgx7short", {}},
    {"enter_atcrunway", {}},   {"enter_depweather", {}},  {"enter_destweather", {}},
    {"enter_menu", {}},        {"enter_routeweather", {}}, {"enter_sub", {}},
    {"enter_sub0", {}},        {"enter_sub1", {}},        {"enter_sub2", {}},
    {"enter_sub3", {}},        {"enter_sub4", {}},        {"enter_sub5", {}},
    {"enter_sub6", {}},        {"enter_sub7", {}},        {"enter_sub8", {}},
    {"enter_sub9", {}},        {"enterareagx7", {}},      {"enterareagx7y", {}},
    {"enterlonggx7", {}},      {"enterlonggx7y", {}},     {"entershortgx7", {}},
    {"entershortgx7y", {}},    {"exit_atcrunway", {}},    {"exit_depweather", {}},
    {"exit_destweather", {}},  {"exit_routeweather", {}}, {"exit_sub", {}},
    {"exit_sub0", {}},         {"exit_sub1", {}},         {"exit_sub2", {}},
    {"exit_sub3", {}},         {"exit_sub4", {}},         {"exit_sub5", {}},
    {"exit_sub6", {}},         {"exit_sub7", {}},         {"exit_sub8", {}},
    {"exit_sub9", {}},         {"exitrunwaylist", {}},    {"ins_edroute", {}},
    {"ins_result", {}},        {"listairports", {}},      {"listrunways", {}},
    {"lotus_entry_proc", kit::DescriptionProc(&kit::lotus_entry_proc)},
    {"zzzzz", {}},
};

// Leaves out the closing "zzzzz", so the loops below can neither bind nor clear it.
constexpr int kCount = int(std::size(table)) - 1;

bool kit_routine(const char* name) {
  for (const char* own : {"compare_null", "compare_text", "default_entry_proc", "lotus_entry_proc"})
    if (std::string_view(name) == own) return true;
  return false;
}

}  // namespace

bool bind_user_procedure(std::string_view name, kit::Routine routine, void* context) {
  // The lengths are compared first because strncasecmp alone would accept a prefix: "enter_sub"
  // would also match "enter_sub0". It also keeps the read inside `name`, which need not end in a
  // null. Case is ignored.
  for (int i = 0; i < kCount; ++i) {
    if (name.size() == std::string_view(table[i].name).size() &&
        strncasecmp(table[i].name, name.data(), name.size()) == 0) {
      table[i].routine = routine;
      table[i].context = context;
      return true;
    }
  }
  return false;
}

const kit::UserProcedure* user_procedures() { return table; }

void reset_user_procedures() {
  for (int i = 0; i < kCount; ++i) {
    // The kit's four routines are set only by the table's initialiser, so clearing them here would
    // lose them.
    if (kit_routine(table[i].name)) continue;
    table[i].routine = {};
    table[i].context = nullptr;
  }
}

int user_procedure_count() { return kCount; }

}  // namespace zav
