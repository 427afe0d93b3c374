// The services the contacts database calls beside the system base, the
// file manager, the registry, the NV items, the phone status, the SQL
// layer, the SIM device, the resource manager and the graphics core (which
// it calls directly): the SIM phonebook (its record, cache and requests),
// the Bluetooth device, the organizer, the SyncML and
// exchange-synchronisation change logs, the call log, the widget player
// and the media service. The image codec (imgcodec/ImgCodec.h) is called
// directly.
//
// They reach the contacts database through two tables of functions that
// their owners register (CtSimSetPhonebookOps, CtSvcSetNeighbourOps). The
// flat functions below, named as the contacts database calls them, go
// through the registered table; while a table or one of its slots is not
// registered, each answers as the missing service would be seen on the
// phone: nothing loaded, nothing accepted, nothing linked (the defaults
// beside each slot). Registering NULL removes a table.
//
// Relies on CtSvc.h, CtDbApi.h and the image codec's types.
#pragma once

#include "CtDbApi.h"
#include "CtSvc.h"
#include "imgcodec/ImgCodec.h"

// ---- SIM phonebook (subsystem 16) ------------------------------------------------------------
enum CtSimFile : int {
  CT_SIM_ADN = 0,
  CT_SIM_FDN = 1,
  CT_SIM_SDN = 2,
  CT_SIM_MSISDN = 3,
  CT_SIM_FILE_MAX = 4
};
enum CtSimStatusType : int {
  CT_SIM_STATUS_NONE = 0,
  CT_SIM_STATUS_MAX_RECORD_CNT = 2,
  CT_SIM_STATUS_USED_RECORD_CNT = 3,
  CT_SIM_STATUS_MAX_FDN_RECORD_CNT = 6,
  CT_SIM_STATUS_USABLE_EMAIL = 25,
  CT_SIM_STATUS_MAX = 26,
};

// The cache entry of one card record (180 bytes).
struct _tagXDN {
  int bInUse;
  int index;
  int bInternational;
  int extIndex;
  char szName[121];
  char szPhoneNumber[42];
  char reserved[180 - 16 - 121 - 42];
};
static_assert(sizeof(_tagXDN) == 180);

struct CtSimFileInfo {
  INT16 recordCount;
  _tagXDN* pSimRecordInfo;  // recordCount entries, NULL before the first load
};
// Group data of one ADN position: the first word is positive when the
// contact has groups on the card.
struct CtSimGroupData {
  int count;
  int groups[CT_GROUP_COUNT_MAX];
};
struct CtSimState {
  int bValid;  // non-zero while the SIM phonebook is ready
  CtMemLoadingStatus loadingStatus;
  CtSimFileInfo simInfo[CT_SIM_FILE_MAX];
  CtSimGroupData* pGroupData;  // per ADN position, simInfo[CT_SIM_ADN].recordCount entries
  int groupNameCount;          // group-name records of the card
  int* pGroupNameInUse;        // per record: 1 when used
  int usedSimFdnRecordCnt;
};

struct CtSimAnr {
  int bPresent;
  int typeIndex;
  char szNumber[42];
  int bInternational;
};
struct CtSimRecord {
  int index;
  int bInUse;
  int bInternational;
  int extIndex;
  INT8 fileKind;  // 0 ADN, 1 FDN, 2 SDN, 3 MSISDN
  char szName[121];
  char szNumber[42];
  int bJoinGroup[CT_GROUP_COUNT_MAX];
  CtSimAnr anr[4];
  int bEmail;
  char szEmail[769];
  int bSecondName;
  char szSecondName[769];
  int bChangeGroup[CT_GROUP_COUNT_MAX];
};

// Conversion between the SIM phonebook's record and the contact record.
void CtConvertSim2Phone(CtRecord* pRecord, const CtSimRecord* pSimRecord);
BOOL CtConvertPhone2Sim(CtSimRecord* pSimRecord, const CtRecord* pRecord);

// The group-name record of a SIM group write (request 26).
struct CtSimGroupNameRecord {
  int bInUse;
  int group;
  char szName[256];
};

struct CtSimPhonebookOps {
  CtSimState* (*GetStateInfo)();                                          // NULL
  BOOL (*GetRecord)(int fileId, int index, CtSimRecord* out);             // FALSE
  void (*FillSimRecord)(CtSimRecord* out, const CtRecord* r, int index);  // cleared record
  void (*ReplaceRecord)(CtSimRecord* out, const CtRecord* r, int index);  // cleared record
  int (*Request)(int command, int index, void* data);                     // 0: not accepted
  int (*EventHandler)(int event, int index);                              // 0
  BOOL (*LoadData)();                                                     // FALSE
  BOOL (*Close)();                                                        // TRUE
  BOOL (*IsEnabled)(int file);                                            // FALSE
  BOOL (*IsFdnMode)();                                                    // FALSE
  BOOL (*IsAccessableAlways)(int fileId);                                 // FALSE
  int (*GetCardType)();                                                   // 0
  int (*GetSimLoadingStatus)();                                           // CT_LOAD_SIM_MEMORY_FAIL
  int (*GetStatusType)(int type);                                         // 0
  int (*GetFreeIndex)(int fileId);                                        // -1
  int (*GetFirstGrpIdx)();                                                // -1
  BOOL (*ExistCtRecord)(int fileId, int index);                           // FALSE
  BOOL (*GetPhoneTypeInfo)(int index, char label[256]);                   // FALSE, empty label
  void (*RestoreAdnRecords2DB)();                                         // nothing
};
void CtSimSetPhonebookOps(const CtSimPhonebookOps* ops);

CtSimState* CtSimGetStateInfo();
BOOL CtSimGetRecord(int fileId, int index, CtSimRecord* out);
void CtSimFillSimRecord(CtSimRecord* out, const CtRecord* record, int index);
void CtSimReplaceRecord(CtSimRecord* out, const CtRecord* record, int index);
int CtSimRequest(int command, int index, void* data);
int CtSimEventHandler(int event, int index);
BOOL CtSimLoadData();
BOOL CtSimClose();
BOOL CtSimIsEnabled(int file);
BOOL CtSimIsFdnMode();
BOOL CtSimIsAccessableAlways(int fileId);
int CtSimGetCardType();
int CtSimGetSimLoadingStatus();
int CtSimGetStatusType(int type);
int CtSimGetFreeIndex(int fileId);
int CtSimGetFirstGrpIdx();
BOOL CtSimExistCtRecord(int fileId, int index);
BOOL CtSimGetPhoneTypeInfo(int index, char label[256]);
void _CtDbRestoreAdnRecords2DB();
BOOL CtSimCheckCphsInfoNumSupportted();
BOOL CtSimReadRecord();
// The SIM phonebook's change digests in "CtSet.ini" (section "sectionThree").
void _CtSvcResetSHA1();
BOOL _CtSvcWasSHA1Changed();
// The own number kept in "CtOwnNumber.ini".
BOOL _CtSvcGetOwnNumberInIniFile(_tagXDN* pSimXdnRecord);
BOOL _CtSvcSetOwnNumberInIniFile(_tagXDN* pSimXdnRecord);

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
BOOL OrgIsAnnivRecordLinkedWithContact(int contactIndex, int* annivIndex, BOOL* linked);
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
