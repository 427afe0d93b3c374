// The services the contacts database calls beside the system base, the
// file manager, the registry, the NV items, the phone status, the SQL
// layer, the SIM device, the SIM phonebook (CtSim.h), the resource manager
// and the graphics core (which it calls directly): the Bluetooth device,
// the organizer, the SyncML and exchange-synchronisation change logs, the
// call log, the widget player and the media service. The image codec
// (imgcodec/ImgCodec.h) is called directly.
//
// They reach the contacts database through a table of functions that
// their owners register (CtSvcSetNeighbourOps). The flat functions below,
// named as the contacts database calls them, go through the registered
// table; while the table or one of its slots is not registered, each
// answers as the missing service would be seen on the phone: nothing
// accepted (the defaults beside each slot); the anniversary link goes to
// the organizer itself, which is part of the image. Registering NULL
// removes the table.
//
// Relies on CtSvc.h, CtDbApi.h, CtSim.h and the image codec's types.
#pragma once

#include "CtDbApi.h"
#include "CtSim.h"
#include "CtSvc.h"
#include "imgcodec/ImgCodec.h"

// ---- Other neighbours ------------------------------------------------------------------------
constexpr int BLUETOOTH_OPT_PHONEBOOK_INITIALIZED = 22;
// The record that the Bluetooth print profile sends for a contact.
enum BPPCtPhoneType : INT8 {
  BPP_CT_PHONE_INVALID = -1,
  BPP_CT_PHONE_MOBILE = 0,
  BPP_CT_PHONE_MOBILE2 = 1,
  BPP_CT_PHONE_HOME = 2,
  BPP_CT_PHONE_WORK = 3,
  BPP_CT_PHONE_FAX = 4,
  BPP_CT_PHONE_ETC = 5,
  BPP_CT_PHONE_SIM = 6,
};
struct BPPCtAppEventInfo {
  char szEMail[CT_EMAIL_COUNT_MAX][301];
  struct {
    char szNumber[41];
    INT8 phoneType;  // a BPPCtPhoneType
  } phoneInfo[CT_PHONE_COUNT_MAX];
  char szFirstName[151];
  char szLastName[151];
  char szMemo[301];
  char szImage[257];
};
// Fills the print record from a contact; pCtPrintViaBT, or NULL for a
// missing argument.
BPPCtAppEventInfo* CtPrintViaBTInfo(BPPCtAppEventInfo* pCtPrintViaBT, const CtRecord* pRecord);
enum ClogStorageType : int { CLOG_STORAGE_PHONE = 0, CLOG_STORAGE_ADN = 1 };

struct CtSvcNeighbourOps {
  BOOL (*BluetoothSetDeviceConfig)(int device, int option, int value);  // FALSE
  BOOL (*OrgIsAnnivRecordLinkedWithContact)(int contactIndex, int* annivIndex, BOOL* linked);
  int (*smlTaskGetIsSyncTaskInit)();  // 0: not initialised
  int (*smlupdateLoadMapTable)();     // -1
  void (*smlupdateNotifyAddItem)(int db, int item, int mode, int x);
  void (*smlupdateNotifyReplaceItem)(int db, int item, int mode, int x);
  void (*smlupdateNotifyDeleteItem)(int db, int item, int mode, int x);
  void (*smlupdateNotifyDeleteAllItem)(int db, int mode);
  void (*smlupdateSaveMapTable)();
  void (*smlSendMessage)(int msg, int a, int b);
  int (*AS_CtSvc_DeviceAdd)(int key);  // 0: failed
  int (*AS_CtSvc_DeviceUpdate)(int key);
  int (*AS_CtSvc_DeviceDelete)(int key, int x);
  int (*AS_CtSvc_DeviceMarkDeleteAll)();
  int (*AS_CtSvc_Cleanup)();
  void (*ClogDeleteAllCallLogNameByStorage)(int storage);
  BOOL (*SvcUnityPlayerSendEventEx)(const char* eventName, const void* pParams, int x);  // FALSE
  // Media service: the save folder of a kind of file, the file count of a
  // folder, and whether a path is already taken in the media store.
  const char* (*MxCfgSvcGetSavePathByFile)(const char* file, int x);   // NULL: no folder
  int (*MxSvcFsGetContentsCntByPathForFullCheck)(const char* folder);  // 0
  BOOL (*MxSvcFsIsDuplicatedFile)(const char* path);                   // FALSE
};
void CtSvcSetNeighbourOps(const CtSvcNeighbourOps* ops);

BOOL BluetoothSetDeviceConfig(int device, int option, int value);
// The anniversary linked with a contact: the registered slot's answer, or
// else the organizer's own (OrgIsAnnivRecordLinkedWithContact, OrgRecord.h).
BOOL CtOrgIsAnnivRecordLinkedWithContact(int contactIndex, int* annivIndex, BOOL* linked);
int _smlTaskGetIsSyncTaskInit();
int smlupdateLoadMapTable();
void smlupdateNotifyAddItem(int db, int item, int mode, int x);
void smlupdateNotifyReplaceItem(int db, int item, int mode, int x);
void smlupdateNotifyDeleteItem(int db, int item, int mode, int x);
void smlupdateNotifyDeleteAllItem(int db, int mode);
void smlupdateSaveMapTable();
void smlSendMessage(int msg, int a, int b);
int AS_CtSvc_DeviceAdd(int key);
int AS_CtSvc_DeviceUpdate(int key);
int AS_CtSvc_DeviceDelete(int key, int x);
int AS_CtSvc_DeviceMarkDeleteAll();
int AS_CtSvc_Cleanup();
void ClogDeleteAllCallLogNameByStorage(int storage);
void __CtClogDeleteAllCallLogNameByStorage(ClogStorageType storage);
BOOL SvcUnityPlayerSendEventEx(const char* eventName, const void* pParams, int x);
// Releases a bitmap that the image codec made (the graphics core's
// _WmFreeBitmap); NULL is ignored.
void CtSvcFreeBitmap(WmBitmap* pBitmap);
// The save folder, copied into `folder` (256 bytes; empty when there is none).
void MxCfgSvcGetSavePathByFile(const char* file, int x, char* folder);
int MxSvcFsGetContentsCntByPathForFullCheck(const char* folder);
BOOL MxSvcFsIsDuplicatedFile(const char* path);
