// Pseudo DLLs: modules whose code is part of the image, started from the
// built-in dispatch table by DID. The table holds a row for each such
// module linked into this image, in the table's fixed order; each
// application adds its row in its place when it is built. A DID that
// appears twice resolves to its first row.
//
// Rows for modules that are linked in but not part of the fixed table (a
// program's own modules, the tests' modules) are added at run time with
// _DllAddPseudoDll and are looked up after the fixed rows.
//
// Relies on: the system base (reports); the phone shell's stand-in.
#include "DllMgrInternal.h"

namespace {

struct Did2Dispatch {
  DID did;
  EcomDispatch pDispatch;
};

// The built-in table, ended by did 0.
const Did2Dispatch mDidDispatchTable[] = {
    {0x111000, PhoneShellDispatch},
    {0, nullptr},
};

Did2Dispatch s_added[DLL_ADDED_PSEUDO_MAX];

const Did2Dispatch* Find(DID did) {
  for (const Did2Dispatch* p = mDidDispatchTable; p->did != 0; ++p)
    if (p->did == did) return p;
  for (const Did2Dispatch& r : s_added)
    if (r.did != 0 && r.did == did) return &r;
  return nullptr;
}

}  // namespace

BOOL __DllGetLoadedInfoOfPseudoDllInTarget(DID did, DllLoadedInfo* pInfo) {
  if (!REQUIRE(pInfo != NULL)) return FALSE;
  pInfo->valid = FALSE;
  if (!REQUIRE_TEXT(did != INVALID_DID && did != DID_ORVEL_BUILT_IN,
                    "did != INVALID_DID && did != DID_ORVEL_BUILT_IN"))
    return FALSE;
  const Did2Dispatch* row = Find(did);
  if (row == nullptr) return FALSE;
  if (!REQUIRE_TEXT(row->pDispatch != nullptr, "mDidDispatchTable[i].pDispatch != NULL"))
    return FALSE;
  *pInfo = {TRUE, TRUE, {0, 0}, {0, 0}, row->pDispatch};
  return TRUE;
}

BOOL _DllAddPseudoDll(DID did, EcomDispatch pDispatch) {
  if (!REQUIRE(did != INVALID_DID && did != DID_ORVEL_BUILT_IN && did != 0 && pDispatch != NULL))
    return FALSE;
  for (Did2Dispatch& r : s_added)
    if (r.did == 0) {
      r = {did, pDispatch};
      return TRUE;
    }
  return FALSE;
}

void _DllRemovePseudoDlls() {
  for (Did2Dispatch& r : s_added) r = {0, nullptr};
}
