// Change notification of the organizer's record families: after an add,
// update or delete the family's ActiveSync hook runs, then, by the
// family's rule, the PC suite's sync callback and the SyncML change log.
// Also the outside engines' hook tables (SyncML change log, ActiveSync)
// and the PC suite's state.
//
// Relies on the phone status (the PC suite's state) and on the change-log
// and ActiveSync functions installed through OrgSvcSetSyncMLOps and
// OrgSvcSetActiveSyncOps.
#include "DevPhoneStatus.h"
#include "OrgStore.h"

static_assert(PHS_NET_APP_BRAMLINK == 20, "the PC suite's application id");

OrgSyncResultCallback gOrgSyncResultCallback = nullptr;

namespace {

OrgSyncMLOps gSml{};
OrgActiveSyncOps gAs{};

bool SmlComplete() {
  return gSml.smlupdateLoadMapTable != nullptr && gSml.smlupdateNotifyAddItem != nullptr &&
         gSml.smlupdateNotifyReplaceItem != nullptr && gSml.smlupdateNotifyDeleteItem != nullptr &&
         gSml.smlupdateNotifyDeleteAllItem != nullptr && gSml.smlupdateSaveMapTable != nullptr;
}

}  // namespace

void OrgSvcSetSyncMLOps(const OrgSyncMLOps* ops) { gSml = ops != nullptr ? *ops : OrgSyncMLOps{}; }

void OrgSvcSetActiveSyncOps(const OrgActiveSyncOps* ops) {
  gAs = ops != nullptr ? *ops : OrgActiveSyncOps{};
}

const OrgActiveSyncOps& OrgActiveSync() { return gAs; }

void OrgSmlSendMessage(int message) {
  if (gSml.smlSendMessage != nullptr) gSml.smlSendMessage(message, 0, 0);
}

BOOL OrgIsPcSuiteSyncMode() {
  return PhsGetNetAppExStatus(PHS_NET_APP_BRAMLINK) == PSV_NET_APP_EX_SYNC_MODE ? TRUE : FALSE;
}

BOOL OrgIsPcSuiteConnected() {
  return PhsGetNetAppStatus(PHS_NET_APP_BRAMLINK) == PSV_NET_APP_CONNECTED ? TRUE : FALSE;
}

void OrgSyncCallback(OrgType kind, int index, const void* record, int op) {
  if (gOrgSyncResultCallback != nullptr) gOrgSyncResultCallback(kind, index, record, op);
}

void OrgLogChange(int mapKind, OrgChangeOp op, int index) {
  if (mapKind == 0 || !SmlComplete() || gSml.smlupdateLoadMapTable() != 0) return;
  // The change log keys items by 16-bit numbers.
  int item = (int)(UINT16)index;
  switch (op) {
    case ORG_CHANGE_ADD:
      gSml.smlupdateNotifyAddItem(mapKind, item, 1, 0);
      break;
    case ORG_CHANGE_UPDATE:
      gSml.smlupdateNotifyReplaceItem(mapKind, item, 1, 0);
      break;
    case ORG_CHANGE_DELETE:
      gSml.smlupdateNotifyDeleteItem(mapKind, item, 1, 0);
      break;
    case ORG_CHANGE_DELETE_ALL:
      gSml.smlupdateNotifyDeleteAllItem(mapKind, 1);
      break;
  }
  gSml.smlupdateSaveMapTable();
}

void OrgStoreNotifySync(const OrgStoreTable* t, OrgChangeOp op, int index, const void* record) {
  if (!REQUIRE(t != nullptr)) return;
  const void* passed = op == ORG_CHANGE_DELETE || op == ORG_CHANGE_DELETE_ALL ? nullptr : record;
  bool sync = OrgIsPcSuiteSyncMode();
  switch (t->notifyRule) {
    case ORG_NOTIFY_CHANGE_LOG:
      if (sync) {
        OrgSyncCallback(t->kind, index, passed, op);
        return;
      }
      OrgLogChange(t->mapKind, op, index);
      if (OrgIsPcSuiteConnected()) OrgSyncCallback(t->kind, index, passed, op);
      return;
    case ORG_NOTIFY_SYNC_OR_CONNECTED:
      if (sync || OrgIsPcSuiteConnected()) OrgSyncCallback(t->kind, index, passed, op);
      return;
    case ORG_NOTIFY_CONNECTED:
      if (!sync && OrgIsPcSuiteConnected()) OrgSyncCallback(t->kind, index, passed, op);
      return;
  }
}

void OrgStoreNotify(const OrgStoreTable* t, OrgChangeOp op, int index, const void* record) {
  if (!REQUIRE(t != nullptr)) return;
  if (t->activeSync != nullptr) t->activeSync(op, index);
  OrgStoreNotifySync(t, op, index, record);
}
