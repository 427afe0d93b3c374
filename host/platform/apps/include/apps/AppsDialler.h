// How a stand-in hands the dialler a key, as the idle screen does: the
// keys that open the dialler with them, the start of a module that is not
// running, and the dialler's dispatch entry fed with the key.
//
// Relies on the module manager and the dialler's dispatch actions.
#pragma once

#include "DllMgr.h"
#include "DllModuleIds.h"

namespace apps {

// Starts module `did` for the module `by` when it is not running; FALSE
// (with a debug line) when it cannot be started.
BOOL Reach(DID did, DID by);
// The keys that open the dialler with them: the digits, '*', '#', '+' and
// SEND.
BOOL IsDialKey(UINT16 key);
// Opens the dialler for `by` with `key` pressed in it (0: empty); FALSE
// when the dialler cannot be started.
BOOL OpenDialler(UINT16 key, DID by);

}  // namespace apps
