// The contacts service's seams to its neighbours (see CtSvcPorts.h): the
// SIM phonebook's table and the other neighbours' table, and the flat
// functions that go through them with the answers of a missing service.
//
// Relies on the system base and the graphics core (bitmap release).
#include "CtSvcPorts.h"

#include <cstring>

#include "graphics/WmGrpCore.h"

namespace {

CtSimPhonebookOps gSim;
CtSvcNeighbourOps gNb;

}  // namespace

void CtSimSetPhonebookOps(const CtSimPhonebookOps* ops) {
  if (ops != nullptr)
    gSim = *ops;
  else
    gSim = CtSimPhonebookOps{};
}

void CtSvcSetNeighbourOps(const CtSvcNeighbourOps* ops) {
  if (ops != nullptr)
    gNb = *ops;
  else
    gNb = CtSvcNeighbourOps{};
}

// ---- SIM phonebook ----

CtSimState* CtSimGetStateInfo() { return gSim.GetStateInfo ? gSim.GetStateInfo() : nullptr; }
BOOL CtSimGetRecord(int fileId, int index, CtSimRecord* out) {
  return gSim.GetRecord ? gSim.GetRecord(fileId, index, out) : FALSE;
}
void CtSimFillSimRecord(CtSimRecord* out, const CtRecord* record, int index) {
  if (gSim.FillSimRecord)
    gSim.FillSimRecord(out, record, index);
  else if (out != nullptr)
    std::memset(out, 0, sizeof *out);
}
void CtSimReplaceRecord(CtSimRecord* out, const CtRecord* record, int index) {
  if (gSim.ReplaceRecord)
    gSim.ReplaceRecord(out, record, index);
  else if (out != nullptr)
    std::memset(out, 0, sizeof *out);
}
int CtSimRequest(int command, int index, void* data) {
  return gSim.Request ? gSim.Request(command, index, data) : 0;
}
int CtSimEventHandler(int event, int index) {
  return gSim.EventHandler ? gSim.EventHandler(event, index) : 0;
}
BOOL CtSimLoadData() { return gSim.LoadData ? gSim.LoadData() : FALSE; }
BOOL CtSimClose() { return gSim.Close ? gSim.Close() : TRUE; }
BOOL CtSimIsEnabled(int file) { return gSim.IsEnabled ? gSim.IsEnabled(file) : FALSE; }
BOOL CtSimIsFdnMode() { return gSim.IsFdnMode ? gSim.IsFdnMode() : FALSE; }
BOOL CtSimIsAccessableAlways(int fileId) {
  if (fileId != CT_SIM_ADN && fileId != CT_SIM_FDN) {
    NEVER_GET_HERE();
    return FALSE;
  }
  return gSim.IsAccessableAlways ? gSim.IsAccessableAlways(fileId) : FALSE;
}
int CtSimGetCardType() { return gSim.GetCardType ? gSim.GetCardType() : 0; }
int CtSimGetSimLoadingStatus() {
  return gSim.GetSimLoadingStatus ? gSim.GetSimLoadingStatus() : CT_LOAD_SIM_MEMORY_FAIL;
}
int CtSimGetStatusType(int type) {
  if (!REQUIRE_TEXT(type > CT_SIM_STATUS_NONE && type < CT_SIM_STATUS_MAX,
                    "statusType > CT_SIM_STATUS_NONE && statusType < CT_SIM_STATUS_MAX"))
    return 0;
  return gSim.GetStatusType ? gSim.GetStatusType(type) : 0;
}
int CtSimGetFreeIndex(int fileId) { return gSim.GetFreeIndex ? gSim.GetFreeIndex(fileId) : -1; }
int CtSimGetFirstGrpIdx() { return gSim.GetFirstGrpIdx ? gSim.GetFirstGrpIdx() : -1; }
BOOL CtSimExistCtRecord(int fileId, int index) {
  return gSim.ExistCtRecord ? gSim.ExistCtRecord(fileId, index) : FALSE;
}
BOOL CtSimGetPhoneTypeInfo(int index, char label[256]) {
  if (gSim.GetPhoneTypeInfo) return gSim.GetPhoneTypeInfo(index, label);
  if (label != nullptr) label[0] = '\0';
  return FALSE;
}
void _CtDbRestoreAdnRecords2DB() {
  if (gSim.RestoreAdnRecords2DB) gSim.RestoreAdnRecords2DB();
}
// Placed in the service's function table only.
BOOL CtSimCheckCphsInfoNumSupportted() { return FALSE; }
BOOL CtSimReadRecord() { return FALSE; }

// ---- Other neighbours ----

BOOL BluetoothSetDeviceConfig(int device, int option, int value) {
  return gNb.BluetoothSetDeviceConfig ? gNb.BluetoothSetDeviceConfig(device, option, value) : FALSE;
}
BOOL OrgIsAnnivRecordLinkedWithContact(int contactIndex, int* annivIndex, BOOL* linked) {
  if (gNb.OrgIsAnnivRecordLinkedWithContact)
    return gNb.OrgIsAnnivRecordLinkedWithContact(contactIndex, annivIndex, linked);
  if (annivIndex != nullptr) *annivIndex = -1;
  if (linked != nullptr) *linked = FALSE;
  return FALSE;
}
int _smlTaskGetIsSyncTaskInit() {
  return gNb.smlTaskGetIsSyncTaskInit ? gNb.smlTaskGetIsSyncTaskInit() : 0;
}
int smlupdateLoadMapTable() { return gNb.smlupdateLoadMapTable ? gNb.smlupdateLoadMapTable() : -1; }
void smlupdateNotifyAddItem(int db, int item, int mode, int x) {
  if (gNb.smlupdateNotifyAddItem) gNb.smlupdateNotifyAddItem(db, item, mode, x);
}
void smlupdateNotifyReplaceItem(int db, int item, int mode, int x) {
  if (gNb.smlupdateNotifyReplaceItem) gNb.smlupdateNotifyReplaceItem(db, item, mode, x);
}
void smlupdateNotifyDeleteItem(int db, int item, int mode, int x) {
  if (gNb.smlupdateNotifyDeleteItem) gNb.smlupdateNotifyDeleteItem(db, item, mode, x);
}
void smlupdateNotifyDeleteAllItem(int db, int mode) {
  if (gNb.smlupdateNotifyDeleteAllItem) gNb.smlupdateNotifyDeleteAllItem(db, mode);
}
void smlupdateSaveMapTable() {
  if (gNb.smlupdateSaveMapTable) gNb.smlupdateSaveMapTable();
}
void smlSendMessage(int msg, int a, int b) {
  if (gNb.smlSendMessage) gNb.smlSendMessage(msg, a, b);
}
int AS_CtSvc_DeviceAdd(int key) { return gNb.AS_CtSvc_DeviceAdd ? gNb.AS_CtSvc_DeviceAdd(key) : 0; }
int AS_CtSvc_DeviceUpdate(int key) {
  return gNb.AS_CtSvc_DeviceUpdate ? gNb.AS_CtSvc_DeviceUpdate(key) : 0;
}
int AS_CtSvc_DeviceDelete(int key, int x) {
  return gNb.AS_CtSvc_DeviceDelete ? gNb.AS_CtSvc_DeviceDelete(key, x) : 0;
}
int AS_CtSvc_DeviceMarkDeleteAll() {
  return gNb.AS_CtSvc_DeviceMarkDeleteAll ? gNb.AS_CtSvc_DeviceMarkDeleteAll() : 0;
}
int AS_CtSvc_Cleanup() { return gNb.AS_CtSvc_Cleanup ? gNb.AS_CtSvc_Cleanup() : 0; }
void ClogDeleteAllCallLogNameByStorage(int storage) {
  if (gNb.ClogDeleteAllCallLogNameByStorage) gNb.ClogDeleteAllCallLogNameByStorage(storage);
}
BOOL SvcUnityPlayerSendEventEx(const char* eventName, const void* pParams, int x) {
  return gNb.SvcUnityPlayerSendEventEx ? gNb.SvcUnityPlayerSendEventEx(eventName, pParams, x)
                                       : FALSE;
}

void CtSvcFreeBitmap(WmBitmap* pBitmap) {
  if (pBitmap != nullptr) _WmFreeBitmap(pBitmap);
}
void MxCfgSvcGetSavePathByFile(const char* file, int x, char* folder) {
  const char* f = gNb.MxCfgSvcGetSavePathByFile ? gNb.MxCfgSvcGetSavePathByFile(file, x) : nullptr;
  size_t n = 0;
  if (f != nullptr)
    for (; n < 255 && f[n] != '\0'; n++) folder[n] = f[n];
  folder[n] = '\0';
}
int MxSvcFsGetContentsCntByPathForFullCheck(const char* folder) {
  return gNb.MxSvcFsGetContentsCntByPathForFullCheck
             ? gNb.MxSvcFsGetContentsCntByPathForFullCheck(folder)
             : 0;
}
BOOL MxSvcFsIsDuplicatedFile(const char* path) {
  return gNb.MxSvcFsIsDuplicatedFile ? gNb.MxSvcFsIsDuplicatedFile(path) : FALSE;
}
