// What a hang-up or terminating signal leaves behind: the same as leaving. The working copies
// and the lock are removed and each change that had not been saved is named on standard error,
// one line each. The signal handler can only write and unlink, so everything it needs is
// prepared here after every command, while the program is in its own hands.
#pragma once

namespace zav {

struct Session;

// Prepares the cleanup for the session as it stands now (its pending changes, its working
// copies and its lock) and hands it to the kit. Called after every command.
void arm_signal_cleanup(const Session& s);
// After the program has left the directory: a signal then has nothing to tidy.
void disarm_signal_cleanup();

}  // namespace zav
