// Change notification of the organizer's record families: after an add,
// update or delete the family's ActiveSync hook runs, then the PC suite's
// sync callback (in sync mode) or the SyncML change log followed, when the
// PC suite is connected, by the callback.
//
// Relies on the phone status (the PC suite's state) and on the change-log
// functions installed through OrgSvcSetSyncMLOps.
#include "DevPhoneStatus.h"
#include "OrgStore.h"

static_assert(PHS_NET_APP_BRAMLINK == 20, "the PC suite's application id");

OrgSyncResultCallback gOrgSyncResultCallback = nullptr;

namespace {

OrgSyncMLOps gSml{};

bool SmlComplete() {
  return gSml.smlupdateLoadMapTable != nullptr && gSml.smlupdateNotifyAddItem != nullptr &&
         gSml.smlupdateNotifyReplaceItem != nullptr && gSml.smlupdateNotifyDeleteItem != nullptr &&
         gSml.smlupdateNotifyDeleteAllItem != nullptr && gSml.smlupdateSaveMapTable != nullptr;
}

void LogChange(const OrgStoreTable* t, OrgChangeOp op, int index) {
  if (t->mapKind == 0 || !SmlComplete() || gSml.smlupdateLoadMapTable() != 0) return;
  // The change log keys items by 16-bit numbers.
  int item = (int)(UINT16)index;
  switch (op) {
    case ORG_CHANGE_ADD:
      gSml.smlupdateNotifyAddItem(t->mapKind, item, 1, 0);
      break;
    case ORG_CHANGE_UPDATE:
      gSml.smlupdateNotifyReplaceItem(t->mapKind, item, 1, 0);
      break;
    case ORG_CHANGE_DELETE:
      gSml.smlupdateNotifyDeleteItem(t->mapKind, item, 1, 0);
      break;
    case ORG_CHANGE_DELETE_ALL:
      gSml.smlupdateNotifyDeleteAllItem(t->mapKind, 1);
      break;
  }
  gSml.smlupdateSaveMapTable();
}

}  // namespace

void OrgSvcSetSyncMLOps(const OrgSyncMLOps* ops) { gSml = ops != nullptr ? *ops : OrgSyncMLOps{}; }

void OrgStoreNotify(const OrgStoreTable* t, OrgChangeOp op, int index, const void* record) {
  if (!REQUIRE(t != nullptr)) return;
  if (t->activeSync != nullptr) {
    int rc = t->activeSync(op, index);
    SysDebugPrintf(ORG_DBG_DB, "Org%s: ActiveSync hook (%d) %s\n", t->family, (int)op,
                   rc == 1 ? "done" : "failed");
  }
  const void* passed = op == ORG_CHANGE_DELETE || op == ORG_CHANGE_DELETE_ALL ? nullptr : record;
  if (PhsGetNetAppExStatus(PHS_NET_APP_BRAMLINK) == ORG_PCSUITE_EX_SYNC_MODE) {
    if (gOrgSyncResultCallback != nullptr) gOrgSyncResultCallback(t->kind, index, passed, op);
    return;
  }
  LogChange(t, op, index);
  if (PhsGetNetAppStatus(PHS_NET_APP_BRAMLINK) == ORG_PCSUITE_CONNECTED &&
      gOrgSyncResultCallback != nullptr)
    gOrgSyncResultCallback(t->kind, index, passed, op);
}
