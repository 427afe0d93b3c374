// The organizer's whole-store open: the families' tables by kind and
// OrgOpenTable, which forces all seven into existence at once (each family
// otherwise creates its table on first use).
//
// Relies on the record store (OrgStore.cpp) and the families' close
// operations.
#include "OrgRecord.h"
#include "OrgStore.h"

namespace {

constexpr int kFamilyCount = ORG_TYPE_MEMO + 1;
const OrgStoreTable* gFamilyTables[kFamilyCount];
const char* const kFamilyWord[kFamilyCount] = {"Sch",     "Anniv", "Holiday", "Important",
                                               "Private", "Todo",  "Memo"};

bool InRange(OrgType kind) { return (int)kind < kFamilyCount; }

// The close step after a failed open: every family's close operation, a
// failing one reported under its own name.
void CloseAll() {
  static const struct {
    BOOL (*close)();
    const char* word;
  } kCloseOrder[] = {{OrgCloseSchTable, "Sch"},         {OrgCloseImportantTable, "Important"},
                     {OrgClosePrivateTable, "Private"}, {OrgCloseAnnivTable, "Anniv"},
                     {OrgCloseHolidayTable, "Holiday"}, {OrgCloseTodoTable, "Todo"},
                     {OrgCloseMemoTable, "Memo"}};
  for (const auto& c : kCloseOrder)
    if (!c.close())
      SysDebugPrintf(ORG_DBG_FAIL, "OrgClose%sTable: OrgClose%sTable() failed! (LastError %d) \n",
                     c.word, c.word, (int)SysGetLastError());
}

}  // namespace

void OrgStoreSetFamilyTable(OrgType kind, const OrgStoreTable* t) {
  if (!REQUIRE(InRange(kind))) return;
  gFamilyTables[kind] = t;
}

const OrgStoreTable* OrgStoreGetFamilyTable(OrgType kind) {
  return InRange(kind) ? gFamilyTables[kind] : nullptr;
}

void OrgOpenTable() {
  static const OrgType kOpenOrder[] = {ORG_TYPE_SCH,    ORG_TYPE_ANNIV,   ORG_TYPE_TODO,
                                       ORG_TYPE_MEMO,   ORG_TYPE_HOLIDAY, ORG_TYPE_IMPORTANT,
                                       ORG_TYPE_PRIVATE};
  for (OrgType kind : kOpenOrder) {
    const OrgStoreTable* t = gFamilyTables[kind];
    if (t == nullptr || !OrgStoreOpen(t)) {
      SysDebugPrintf(ORG_DBG_FAIL, "OrgOpenTable: OrgOpen%sTable() failed! (LastError %d) \n",
                     kFamilyWord[kind], (int)SysGetLastError());
      CloseAll();
      return;
    }
    SysDebugPrintf(MID_ORGSVC, "OrgOpenTable: OrgOpen%sTable() on success. \n", kFamilyWord[kind]);
  }
}
