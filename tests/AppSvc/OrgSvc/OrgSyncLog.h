// The outside engines the organizer tells of its changes, as recorders for
// the tests: the SyncML change log (map table usable), the ActiveSync
// hooks (all succeeding) and the sync-result callback, each call logged
// as one line ("add 1 0", "save", "as add 0", "cb 0 0 rec 1", "sml 142").
#pragma once

#include <string>
#include <vector>

namespace synclog {

// Installs the three recorders and clears the log.
void Install();
// Installs the SyncML and ActiveSync recorders without the callback.
void InstallEnginesOnly();
const std::vector<std::string>& Log();
void Clear();

}  // namespace synclog
