// Modules of a test in place of the image's: a test's peers (or its own
// build of a module) that the module manager starts by DID instead of the
// image's module of that DID, or beside the built-in table. They are
// answered through the module manager's override lookup, which this file
// installs at the first module added; without one the table alone decides.
#pragma once

#include "DllMgr.h"

namespace testsupport {

// FALSE when the table of such modules (32) is full.
BOOL AddPseudoDll(DID did, EcomDispatch dispatch);
// Forgets every module added; the table alone decides again.
void RemovePseudoDlls();

}  // namespace testsupport
