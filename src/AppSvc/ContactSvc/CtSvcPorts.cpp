// The contacts service's seams to its neighbours (see CtSvcPorts.h): the
// neighbours' table and the flat functions that go through it with the
// answers of a missing service.
//
// Relies on the system base, the organizer (anniversary links) and the
// graphics core (bitmap release).
#include "CtSvcPorts.h"

#include <cstring>

#include "OrgRecord.h"
#include "graphics/WmGrpCore.h"

namespace {

// Forwards calls to neighbouring services through one file-wide table of function pointers. A
// forwarding function looks up its slot at the moment of the call, so a newly set table takes
// effect from the next call on. When the slot is null, the caller gets a fixed neutral answer or,
// for the void notifications, nothing happens. Two functions reach a neighbour directly: the
// anniversary lookup as its fallback, and the bitmap release.
CtSvcNeighbourOps gNb;

}  // namespace

// The table is copied whole, so the caller's struct need not outlive the call. A slot left null in
// the new table drops the function set there before; nothing is merged. Null restores the default
// table.
void CtSvcSetNeighbourOps(const CtSvcNeighbourOps* ops) {
  if (ops != nullptr)
    gNb = *ops;
  else
    gNb = CtSvcNeighbourOps{};
}

// ---- Other neighbours ----

BOOL BluetoothSetDeviceConfig(int device, int option, int value) {
  return gNb.BluetoothSetDeviceConfig ? gNb.BluetoothSetDeviceConfig(device, option, value) : FALSE;
}
BOOL CtOrgIsAnnivRecordLinkedWithContact(int contactIndex, int* annivIndex, BOOL* linked) {
  if (gNb.OrgIsAnnivRecordLinkedWithContact)
    return gNb.OrgIsAnnivRecordLinkedWithContact(contactIndex, annivIndex, linked);
  // Without a slot the organizer itself is asked, where the other forwarders settle for a
  // constant.
  return OrgIsAnnivRecordLinkedWithContact(contactIndex, annivIndex, linked);
}
int _smlTaskGetIsSyncTaskInit() {
  return gNb.smlTaskGetIsSyncTaskInit ? gNb.smlTaskGetIsSyncTaskInit() : 0;
}
// The answer without a slot is -1 here, unlike the 0 of the other int functions.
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

// Null is accepted and ignored.
void CtSvcFreeBitmap(WmBitmap* pBitmap) {
  if (pBitmap != nullptr) _WmFreeBitmap(pBitmap);
}
// The folder buffer must hold 256 bytes: at most 255 are copied and the terminator follows. A null
// slot or a null result gives an empty string.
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
