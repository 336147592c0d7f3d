// The program's table of named routines that forms and menus call (UserProcedures). The names
// and their order are fixed; each subsystem binds its routines to the names it owns before the
// kit starts.
#pragma once
#include <string_view>

#include "kit/procedures.hpp"

namespace zav {

// Binds a routine and its context to one of the table's names. False for a name the table does
// not hold.
bool bind_user_procedure(std::string_view name, kit::Routine routine, void* context = nullptr);

// The table, sorted in the kit's collating sequence and ended by "zzzzz"; names without a bound
// routine have none (the kit skips them).
const kit::UserProcedure* user_procedures();

// Takes every binding back, leaving only the kit's own routines (for tests whose contexts end).
void reset_user_procedures();

// Number of names before "zzzzz".
int user_procedure_count();

}  // namespace zav
