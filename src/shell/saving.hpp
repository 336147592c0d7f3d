// The save commands: storing an assignment in the working copy, saving the career file, the
// pilot's files, and the network with the primary-airport data.
#pragma once
#include "shell/screens.hpp"
#include "shell/session.hpp"
#include "shell/ui.hpp"

namespace zav {

void store_record(Session& s, ShellUi& ui);                       // command 12
void store_record_as(Session& s, ShellUi& ui, Screens& screens);  // command 13
void save_career(Session& s, ShellUi& ui);                        // command 14
void save_pilot(Session& s, ShellUi& ui);                         // command 25
void save_network(Session& s, ShellUi& ui, Screens& screens);     // command 54

}  // namespace zav
