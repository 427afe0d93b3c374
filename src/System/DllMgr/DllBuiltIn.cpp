// Pseudo DLLs: modules whose code is part of the image, started from the
// built-in dispatch table by DID. The table has its 51 rows in their fixed
// order; a DID that appears twice resolves to its first row.
//
// Each row names its module's dispatch entry. The dialler's and the blog
// client's entries are resident code of this image; every other module is
// demand-paged code that the platform layer of the image supplies. The
// entries are weak references: an image (a test program) that links no code
// for a module has a null entry in its row, and looking that row up is
// reported as the table's fault and finds nothing, as for a broken row.
//
// A test may install a lookup of its own modules (_DllSetPseudoOverride),
// which is asked before the table while it is installed; the image installs
// none.
//
// The rows are those of the module catalogue (DllModuleCatalogue.inc), in
// their order; the second BookmarkViewerDispatch row is never reached.
//
// Relies on the system base (reports) and the module catalogue.
#include "DllMgrInternal.h"
#include "DllModuleIds.h"

// The entries, weak: declared here only, so that their definitions (in the
// modules' own files) stay ordinary ones.
#define DLL_DECLARE_ENTRY_(did, name, entry, kind) \
  [[gnu::weak]] BOOL entry(UINT32 action, ULONG param1, ULONG param2, void* pParam3);
DLL_MODULE_ROWS(DLL_DECLARE_ENTRY_)
#undef DLL_DECLARE_ENTRY_

namespace {

struct Did2Dispatch {
  DID did;
  EcomDispatch pDispatch;
};

// The built-in table, ended by did 0.
#define DLL_TABLE_ROW_(did, name, entry, kind) {did, entry},
const Did2Dispatch mDidDispatchTable[] = {DLL_MODULE_ROWS(DLL_TABLE_ROW_){0, nullptr}};
#undef DLL_TABLE_ROW_
static_assert(sizeof(mDidDispatchTable) / sizeof(mDidDispatchTable[0]) == DLL_BUILT_IN_ROWS + 1,
              "51 rows and the end row");

DllPseudoOverride s_override;

const Did2Dispatch* Find(DID did) {
  for (const Did2Dispatch* p = mDidDispatchTable; p->did != 0; ++p)
    if (p->did == did) return p;
  return nullptr;
}

}  // namespace

BOOL __DllGetLoadedInfoOfPseudoDllInTarget(DID did, DllLoadedInfo* pInfo) {
  if (!REQUIRE(pInfo != NULL)) return FALSE;
  pInfo->valid = FALSE;
  if (!REQUIRE_TEXT(did != INVALID_DID && did != DID_ORVEL_BUILT_IN,
                    "did != INVALID_DID && did != DID_ORVEL_BUILT_IN"))
    return FALSE;
  if (s_override != nullptr) {
    if (EcomDispatch own = s_override(did)) {
      *pInfo = {TRUE, TRUE, {0, 0}, {0, 0}, own};
      return TRUE;
    }
  }
  const Did2Dispatch* row = Find(did);
  if (row == nullptr) return FALSE;
  if (!REQUIRE_TEXT(row->pDispatch != nullptr, "mDidDispatchTable[i].pDispatch != NULL"))
    return FALSE;
  *pInfo = {TRUE, TRUE, {0, 0}, {0, 0}, row->pDispatch};
  return TRUE;
}

BOOL _DllGetBuiltInRow(int index, DID* pDid, EcomDispatch* ppDispatch) {
  if (index < 0 || index >= DLL_BUILT_IN_ROWS) return FALSE;
  if (pDid != nullptr) *pDid = mDidDispatchTable[index].did;
  if (ppDispatch != nullptr) *ppDispatch = mDidDispatchTable[index].pDispatch;
  return TRUE;
}

void _DllSetPseudoOverride(DllPseudoOverride lookup) { s_override = lookup; }
