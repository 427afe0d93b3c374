// Public interface of the contacts database's operations: schema,
// start-up, adding, updating, reading, looking up and deleting contacts,
// the SIM rows and phone lines, speed dial, groups and memberships, query
// utilities, bulk operations and the test-data fill.
//
// Relies on CtSvc.h and CtDbPublic.h.
#pragma once

#include "CtDbPublic.h"
#include "CtSvc.h"

enum CtMemLoadingStatus : INT8 {
  CT_LOAD_MEMORY_INITIALIZE = 0,
  CT_LOAD_MEMORY_SUCCESS = 1,
  CT_LOAD_MEMORY_FAIL = 2,
  CT_LOAD_PHONE_MEMORY_FAIL = 3,
  CT_LOAD_SIM_MEMORY_FAIL = 4,
  CT_LOAD_MEMORY_SYNCHRONIZE = 5,
  CT_LOAD_MEMORY_BACKUP_AND_RESTORE = 6,
};

typedef void (*CtDbNotifyCallback)(void* pUserData, CtDbOpRet result);
typedef BOOL (*CtDbSdNotifyCallback)(int slot);
typedef BOOL (*CtDeleteAllCallback)(BOOL b, CtDbOpRet result);

enum CtAnnivInputType : INT8 {
  CT_ANNIV_INPUT_NAME = 0,
  CT_ANNIV_INPUT_BIRTHDAY,
  CT_ANNIV_INPUT_BOTH
};
enum CtAnnivManipulateContactType : int {
  CT_ANNIV_NONE = -1,
  CT_ANNIV_UPDATE_RECORD = 0,
  CT_ANNIV_DELETE_RECORD = 1,
  CT_ANNIV_DELETE_ALL_RECORD = 2,
};
struct CtAnnivInfo {
  char szName[151];
  TmDate date;
  int annivIndex;
  int contactIndex;
  CtRecordType recordType;
  CtAnnivInputType inputType;
};
typedef BOOL (*CtAnnivCallback)(CtAnnivManipulateContactType type, CtAnnivInfo* pInfo);

enum CtVistoActionType : int {
  CT_VISTO_ACTION_CONTACT_CREATE = 0,
  CT_VISTO_ACTION_CONTACT_UPDATE,
  CT_VISTO_ACTION_CONTACT_DELETE,
};
typedef BOOL (*CtVistoCallback)(CtVistoActionType action, int index);

// Member flags of one contact: has a number, an e-mail, either, a
// homepage, a postal address.
struct CtGrpMemberInfo {
  int hasPhone, hasEmail, hasPhoneOrEmail, hasHomepage, hasPostal;
};

// ---- Schema ---------------------------------------------------------------------------------
extern const char* const gszCtTableName[2];
BOOL CtDbTableCreate();
BOOL CtDbTableDestroy();
BOOL __CtDbCreateTable(CtDbTableID id);
BOOL __CtDbDropTable(CtDbTableID id);

// ---- Service state and notify callback -------------------------------------------------------
BOOL CtDbRegisterNotifyCb(CtDbNotifyCallback callback, void* pUserData);
// The SIM phonebook's report of the end of a SIM request: calls
// the callback registered last, if any, with its user value.
void CtDbReportSimResult(CtDbOpRet result);
BOOL CtRegisterAnnivCallback(CtAnnivCallback callback);
BOOL CtRegisterVistoCallback(CtVistoCallback callback);

// ---- Start-up ---------------------------------------------------------------------------------
BOOL CtDbInit();
BOOL _CtDbInitSim();
BOOL __CtDbTruncateFDNAndDeleteGroups();
BOOL _CtDbAddPreLoadedContactEntries();
int CtSvcReloadSimRoutine();
BOOL CtDbSetRegFileInitGestureUnlockInfo(int iSpeedDialIndex);
constexpr const char* CT_PRELOAD_FILE = "/SystemFS/User/Ct/PreLoadedContacts.ini";
// The operator presets: one phone contact for the operator's information
// service, or one for each of the operator's two service numbers (each with
// its phone line). FALSE when a record cannot be had or a statement fails.
BOOL CtDbCtAddOperatorInfoEntry();
BOOL CtDbCtAddOperatorServiceEntries();
struct CtOperatorServiceEntry {
  const char* szName;    // up to 15 characters
  const char* szNumber;  // up to 9 digits
};
constexpr int CT_OPERATOR_SERVICE_ENTRIES = 2;
extern const CtOperatorServiceEntry gCtOperatorInfoEntry;
extern const CtOperatorServiceEntry gCtOperatorServiceEntries[CT_OPERATOR_SERVICE_ENTRIES];

// ---- Adding, updating, deleting ----------------------------------------------------------------
BOOL CtDbCtAdd(CtRecord* pRecord);
BOOL CtDbCtAddEx(CtRecord* pRecord, CtDbNotifyCallback callback, void* pUserData);
BOOL CtDbCtAddOnlyPhoneSide(CtRecord* pRecord);
BOOL CtDbCtAddByATCOMMAND(CtRecord* pRecord);
BOOL CtDbCtUpdate(int key, CtRecordType type, CtRecord* pRecord);
BOOL CtDbCtUpdateEx(int key, CtRecordType type, CtRecord* pRecord, CtDbNotifyCallback callback,
                    void* pUserData);
BOOL CtDbCtUpdateOnlyPhoneSide(int key, CtRecordType type, CtRecord* pRecord);
BOOL CtDbCtMoveRecordInOtherApp4Sync(CtRecord* pSource, CtRecord* pRecord);
BOOL CtDbCtUpdateUserid(const char* szOldUserid, const char* szNewUserid, int slot);
BOOL CtDbCtGetUseridCnt(const char* szUserid, int slot);
BOOL CtDbCtDelete(int key, CtRecordType type);
BOOL CtDbCtDeleteEx(int key, CtRecordType type, CtDbNotifyCallback callback, void* pUserData);
BOOL CtDbCtDeleteOnlyPhoneSide(int key);
BOOL CtDbCtDeleteAll(CtViewStorage storage);
BOOL CtDbCtDeleteAllEx(CtViewStorage storage, CtDbNotifyCallback callback, void* pUserData);
int CtDbCtDeletePhoneBulk(int size);
BOOL CtRegisterDeleteAllNotifyCallback(CtDbNotifyCallback callback, void* pUserData);
BOOL CtRegisterDeleteAllCallback(CtDeleteAllCallback callback);

// Building blocks shared by the writers.
BOOL __CtSvcDbMakingDisplayName(char* a, char* b, char* out);
BOOL CtDbAddPinyinInitString(CtRecord* pRecord);
BOOL __CtGetJavaUid(CtRecord* pRecord);
BOOL CtGrpGrpSetMemberInfo(CtRecord* pRecord, CtGrpMemberInfo* pInfo);
BOOL __CtDbCtAddGrpMember(CtRecord* pRecord);
BOOL __CtDbCtDeleteGrpMember(CtRecord* pRecord);
BOOL __CtDbCtSetChangedGrpInfo(int oldKey, CtRecord* pRecord);
void _CtDbCtIntialGrpMembersInfo();
void _CtDbCtSetGrpMembers(CtRecord* pRecord);
BOOL _CtDbCtAddGrpMembersInfo();

// ---- Reading and lookups ------------------------------------------------------------------------
int CtDbCtGetNextRecord(CtRecord* pRecord);
BOOL _CtDbCtGetRecord(int key, CtRecordType type, CtRecord* pRecord);
BOOL CtDbGetCtRecordEx(CtDbGetCtRecordType kind, ULONG keyOrText, CtRecordType type, int unused,
                       CtRecord* pRecord);
BOOL CtDbGetFDNRecordByPNum(const char* pszPhoneNumber, CtRecord* pRecord, int mode);
int CtDbCtGetCnt(CtViewStorage storage);
int CtDbCtGetPhoneNumberCnt(CtViewStorage storage);
BOOL CtDbGetPhonebookCnt(CtDeviceType device, char* phonebookCnt);
CtSearchedNumberInfo* CtGetSearchedNumberInfoSet(const char* partialNumber, int* count);

// ---- Copy and move
// ---------------------------------------------------------------------------------
BOOL CtDbCtCopyPhone2Sim(int* keys, int count, CtRecordType source, CtRecordType target);
BOOL CtDbCtCopySim2Phone(int* keys, int count);
BOOL CtDbCtCopyFDN2Phone(int* keys, int count);
BOOL CtDbCtMoveSim2Phone(int* keys, int count);
BOOL CtDbCtMoveFDN2Phone(int* keys, int count);

// ---- SIM rows and phone lines
// ---------------------------------------------------------------------
BOOL CtDbCtAddSim(CtRecord* pRecord);
BOOL _CtDbCtAddAdnInUsimRecords(int* pSimIndexes, int count);
BOOL CtDbCtUpdateSim(int key, CtRecordType recordType, CtRecord* pRecord);
BOOL CtDbCtDeleteSim(int key, CtRecordType recordType);
BOOL CtDbAddAdnRecords2PhoneLineTable();
BOOL _CtDbAddAdnRecords2PhoneLineTable();
BOOL CtDbAddAdnRecords2OtherApp();
BOOL CtDbCtFillPhoneUsedIdxOnlyPhone(char* pCheck);
BOOL CtDbCtIsRecordEmptyAndQsRemoveDataEx(int key, int recordType);
constexpr int CT_PHONELINE_ROW_SIZE = 76;
constexpr int CT_ROW_IMAGE_SIZE = 10240;

// ---- Media file references
// -------------------------------------------------------------------------
BOOL CtDbChangeFileName(const char* pszOldFileName, const char* pszNewFileName);
BOOL CtDbResetFileName(const char* pszOldFileName);
BOOL CtDbChangeFolderName(const char* pszOldFolderName, const char* pszNewFolderName);
int CtDbGetFileCountInFolder(const char* szFolderName);

// ---- Sorted, name-card and phonebook-export lists
// -------------------------------------------------------- szQuery of the two caller's-statement
// lists is the SQL layer's format text: a statement holding a conversion other than "%%" is
// refused.
int CtDbCtGetSortedNameList(CtViewStorage view, CtListSortBy sortBy, CtSortedInfo* pList);
BOOL CtDbCtGetListDBIndex(const char* szQuery, int* pList);
BOOL CtDbCtGetNameCardList(const char* szQuery, CtCheckedIndex* pList);
int CtGetSameNameCnt(const char* szName, CtSearchFieldType fieldType);
BOOL CtGetSearchedNameInfoSet(const char* szName, CtSearchFieldType fieldType, CtRecord* pRecords);
BOOL CtDbCtGetFullCtList4PBAP(CtViewStorage view, CtListSortBy sortBy);

// ---- Media-linked, birthday and widget queries
// -----------------------------------------------------------
BOOL CtDbGetCtRecordWithImageFile(int key, const char* pszFilePath, CtRecord* pRecord);
BOOL CtDbGetCtRecordWithRingtoneFile(int key, const char* pszFilePath, CtRecord* pRecord);
BOOL CtDbGetCtRecordWithMsgtoneFile(int key, const char* pszFilePath, CtRecord* pRecord);
BOOL CtDbGetCtRecordWithVibrationFile(int key, const char* pszFilePath, CtRecord* pRecord);
BOOL CtDbGetGroupRecordWithImageFile(int key, const char* pszFilePath, CtGroupRecord* pGrpRecord);
BOOL CtDbGetGroupRecordWithRingtoneFile(int key, const char* pszFilePath,
                                        CtGroupRecord* pGrpRecord);
int CtDbGetImageCount(const char* szFileName);
int CtDbGetRingtoneCount(const char* szFileName);
int CtDbGetMsgtoneCount(const char* szFileName);
int CtDbGetVibrationCount(const char* szFileName);
int CtDbGetNTouchBirthdayContacts(CtSvcNTouchBdayInfo* pBDayInfo);
int CtDbGetBirthInfoCount();
int CtDbGetPostalAddrCount(int key);
int CtDbGetNTouchTopNCount(CtTopNMemberInfo* pInfo);
BOOL CtDbSetMostContactedCount(HObj hSrcEventHandler, CtContactedType ctContactedType,
                               CtContactedDataType ctContactedDataType, const char* pUsedInfo);

// ---- Speed dial
// ---------------------------------------------------------------------------------------
BOOL CtDbSdAddRecord(int id, int deviceType, int cid, int phIdx);
BOOL CtDbSdUpdateRecord(int key, int deviceType, int cid, int phIdx);
BOOL CtDbSdUpdate(int key, CtSpeedDialRecord* pUpdateRec);
BOOL CtDbSdDeleteRecord(int id);
BOOL CtDbSdDeleteRecordsByCid(int cid, int deviceType);
BOOL _CtDbSdDeleteRecordAllPhone();
BOOL CtDbSdSync(BOOL bCardChanged);
BOOL CtDbSdLoadTable();
void CtDbSdSetDefaultSpeedDial();
int CtDbSdGetFreeIndex();
BOOL CtDbSdIsEmpty(int id);
BOOL CtDbSdGetRecord(int id, CtSpeedDialRecord* sdRecord);
BOOL CtDbSdGetCtRecord(int id, CtRecord* pCtRecord);
int CtDbSdGetSdCount();
int CtDbSdGetSdIndex(int cid, int deviceType, int phoneNumIdx);
BOOL CtDbSdIsMarked(int cid, int deviceType, int phoneNumIdx);
BOOL CtDbSdIsSame(int id, int deviceType, int cid, int unused);
int CtDbSdGetNextRecord(CtSpeedDialRecord* pRecord);
BOOL CtDbRegisterGestureInfoCallback(CtDbSdNotifyCallback callback);

// ---- Groups
// -----------------------------------------------------------------------------------------
BOOL CtDbGrpDefault();
BOOL CtDbGrpDefaultTranslate();
BOOL CtDbGrpAdd(CtGroupRecord* pGroup);
BOOL CtDbGrpUpdate(int key, CtDeviceType devtype, CtGroupRecord* pGroup);
BOOL CtDbGrpDelete(CtGroupRecord* pGroup);
BOOL CtDbGrpDeleteEx(CtGroupRecord* pGroup, CtDbNotifyCallback callback, void* pUserData);
BOOL CtDbGrpDeleteRecord(int key, CtDeviceType devtype);
BOOL CtDbGrpDeleteAll(CtDbGrpType kind);
BOOL CtDBGrpGetRecord(int key, CtDeviceType devtype, CtGroupRecord* pGroup);
BOOL _CtDbGetGroupRecord(int key, CtDeviceType devtype, CtGroupRecord* pGroup);
int CtDbGroupGetNextRecord(CtGroupRecord* pGroup);
int CtDbGrpGetNextRecord(CtGroupRecord* pGroup);
int CtDbGrpGetGrpCount(CtDeviceType kind);
BOOL CtDbGrpExistSameName(const char* szName, CtDeviceType devtype);
BOOL CtDbGrpAddSim(CtGroupRecord* pGroup);
BOOL CtDbGrpUpdateSim(CtGroupRecord* pGroup);
BOOL CtDbGrpDeleteSim(CtGroupRecord* pGroup);

// ---- Group membership
// ------------------------------------------------------------------------------
constexpr UINT8 CT_MARK_JOIN = 1, CT_MARK_LEAVE = 16, CT_MARK_STAY = 17;
BOOL CtDbGrpChangeCtMemberEx(int key, CtDeviceType devtype, const UINT8* marks,
                             CtDbNotifyCallback callback, void* pUserData);
BOOL CtDbGrpChangeCtMemberEx2(int key, CtDeviceType devtype, const UINT8* marks, int count,
                              CtDbNotifyCallback callback, void* pUserData);
BOOL CtDbGrpCancelChangeCtMemberEx2();
BOOL CtDbGrpRemoveCtMemberEx(int key, CtDeviceType devtype, const UINT8* marks,
                             CtDbNotifyCallback callback, void* pUserData);
BOOL CtDbGrpDeleteCtMember(int cid, int key, CtDeviceType devtype);
BOOL CtDbGrpDeleteCtMemberAll(int key, CtDeviceType devtype);
BOOL CtDbGrpIsCtMember(int cid, int key, CtDeviceType devtype);
BOOL CtDbGrpUpdateCtMemberSim(int key, int cid, const int* bJoinGroup);
BOOL CtDbGrpDeleteCtMemberSim(int cid, const int* bJoinGroup);

// ---- Query utilities
// --------------------------------------------------------------------------------
int CtDbCtGetReadOnlyCount(CtViewStorage view);
int CtDbCtGetCntOfSimilarName(CtViewStorage view, const char* szName);
BOOL CtDbGetRecordCountByPhoneNumber(const char* pszPhoneNumber, int* pCount);
BOOL CtDbIsEmailExistPerPNumber(const char* pszPhoneNumber, int* pEmailCount, int* pRecordCount,
                                char* pszEmail);
int CtDbCtGetFreePhoneIndex(CtDeviceType type);
int CtDbCtGetFreeIndex(CtDeviceType type);
BOOL CtDbCtFillPhoneUsedIdx(char* pCheck);
BOOL CtDbCtUnfillPhoneUsedIdx(char* pCheck);
BOOL CtDbCtFillSimUsedIdx(char* pCheck);
BOOL CtDbCtUnfillSimUsedIdx(char* pCheck);
BOOL CtDbCtFillSimilarNameIdx(char* pCheck, const char* pszName, CtDeviceType type);
BOOL CtDbCtSetUsedIndexPerGroup(int devtype, int groupIndex, char* pCheck);
int CtDbCtCheckAllPhoneRecord(CtCheckedIndex* pCheckedArray, int count, BOOL bUsed);
BOOL CtDbCtCheckAllSimRecord(CtCheckedIndex* pCheckedArray, int count, BOOL bUsed,
                             CtRecordType type);
int CtDbCtGetRecordInPhoneLine(CtViewStorage view, int position, CtRecord* pRecord,
                               char szNumber[42]);
int CtDbGetKeyValueByUniqueID(UINT32 uid);
UINT32 CtDbGetUniqueIDByKeyValue(int key);

// ---- Conversions and record helpers
// -----------------------------------------------------------------
BOOL CtDbInitCtRecord(CtRecord* pRecord);
BOOL CtDbUtilHandleNoName(WCHAR* szSortName);
void CtDbSetDefaultIndexHasOne(CtRecord* pCtRecord);
int CtConvertSimType2PhoneType(const char* szLabel);

// ---- Index characters and pinyin
// ----------------------------------------------------------------------
struct ChineseToPinyinSpell {
  WCHAR code;
  const char* spell;
};
extern const ChineseToPinyinSpell garChineseToPinyinSpellTable[];
extern const int gnChineseToPinyinSpellCount;
BOOL CtIschinese(WCHAR ch);
const char* __GetPinyinSpellByUnicode(WCHAR ch);
int __CmpChineseToPinyinSpell(const ChineseToPinyinSpell* pA, const ChineseToPinyinSpell* pB);
void CtDbUtilConvertChinese2SerialPinyin(const WCHAR* pChar, WCHAR* szDest);
void CtDbUtilConvertPCode2LCodeLowerPinyinSpell(WCHAR* szDest, int destSize, const WCHAR* szSrc);
void CtDbUtilConvertPCode2LowerPinyinSpell(WCHAR* szDest, int destSize, const WCHAR* szSrc);
int CtIsVietnamese(int ch);
void CtDbUtilConvertVietnamese2Alphabet(WCHAR* szDest, const WCHAR* szSrc, int count);
BOOL CtDbGetQuickViewDimList(char* szResult, const char* szBase, CtDeviceType type, int groupIndex);
// The caller's statement lists the first characters of the view's names.
// 8-bit strip: the dimmed entries; UCS-2 strip: the entries with contacts
// and, in pFirstRows, the first row of each (1: digit entry, k + 2: letter k).
BOOL CtDbCtGetQuickViewDimCharacter(const char* szQuery, char* szResult, const char* szBase,
                                    HObj hRsView);
BOOL CtDbCtGetQuickViewDimCharMultiLang(const char* szQuery, WCHAR* szResult, int* pFirstRows,
                                        const WCHAR* szBase, HObj hRsView);

// ---- Duplicates
// ---------------------------------------------------------------------------------------
BOOL CtDbCtCheckDuplicate(CtRecord* pCtRecord);
BOOL CtDbCtCheckDuplicateNumber(CtRecord* pCtRecord, CtRecord* pOutRecord, int mode);
CtRecord* CtDbCtCheckDuplicateAndGetRecord(int key, CtRecordType srcType, CtRecordType dstType);
BOOL CtDbCtCheckCorrectNumber(int key, CtRecordType type);
// The same-contact rule of the copy check.
BOOL __CtDbCtIsSameRecord(CtRecord* pRecord1, CtRecord* pRecord2);

// ---- Bulk operations
// ------------------------------------------------------------------------------------
typedef HObj HDB;
enum CtDbOpState : INT8 {
  CT_DB_OP_OPENED = 0,
  CT_DB_OP_FINISHED = 1,
  CT_DB_OP_PROCESSING = 2,
  CT_DB_OP_CANCELED = 3,
  CT_DB_OP_STOPPED = 4,
  CT_DB_OP_FAIL = 5,
  CT_DB_OP_CLOSED = 6,
};
struct CtDbOpStatus {
  CtDbOpState state;
  UINT32 simTrs, phoneTrs, curTrs, totalTrs;
};
enum CtDbBlkOpReq : UINT16 {
  DB_BO_CT_DELETE_ALL = 0,
  DB_BO_CT_DELETE_PHONE = 1,
  DB_BO_CT_DELETE_SIM = 2,
  DB_BO_CT_DELETE_FDN = 3,
  DB_BO_GRP_DELETE_ALL = 4,
  DB_BO_COPY_ALL_TO_SIM = 5,
  DB_BO_COPY_ALL_TO_PHONE = 6,
  DB_BO_CT_DELETE_THUMB_SIM = 0x8000,
  DB_BO_CT_DELETE_THUMB_PHONE = 0x8001,
  DB_BO_CT_DELETE_THUMB_FDN = 0x8002,
  DB_BO_COPY_SOME_TO_SIM = 0x8004,
  DB_BO_COPY_SOME_TO_PHONE = 0x8008,
  DB_BO_CT_DELETE_SOME_All = 0x8010,
  DB_BO_COPY_FDN_SOME_TO_SIM = 0x8020,
  DB_BO_COPY_FDN_SOME_TO_PHONE = 0x8040,
  DB_BO_MOVE_SOME_TO_SIM = 0x8080,
  DB_BO_MOVE_SOME_TO_PHONE = 0x8100,
  DB_BO_MOVE_FDN_SOME_TO_SIM = 0x8400,
  DB_BO_MOVE_FDN_SOME_TO_PHONE = 0x8800,
};
typedef void (*CtDbBlkOpNotifyCallback)(HDB hDb, void* pUserData, CtDbOpStatus* pStatus);
constexpr int CT_BULKOP_MAX = 3;
constexpr ULONG CT_BULKOP_STEP_MS = 50;
void CtDbBulkOpInit();
HDB CtDbBulkOpOpen(CtDbBlkOpReq request, CtDbBlkOpNotifyCallback pfnNotify, void* pUserData);
BOOL CtDbBulkOpSetThumb(HDB hDb, const int* pKeys, int count);
BOOL CtDbBulkOpSetThumbPhone(HDB hDb, const int* pKeys, int count);
BOOL CtDbBulkOpSetThumbSIM(HDB hDb, const int* pKeys, int count);
int CtDbBulkOpExec(HDB hDb);
BOOL CtDbBulkOpStop(HDB hDb);
BOOL CtDbBulkOpResume(HDB hDb);
BOOL CtDbBulkOpClose(HDB hDb);
CtDbOpStatus* CtDbBulkOpGetInfo(HDB hDb);
BOOL CtDbBulkOpHandleClear();
BOOL CtDbCtMove2Sim(const int* pKeys, int count, CtRecordType srcType, HDB hDb);

// ---- Test-data fill -----------------------------------------------------------------------------
// Sample contacts for the applications' test menus (CtDummyData is in
// CtSvc.h). The phone memory holds at most CT_RECORD_CNT_MAX contacts;
// every fill stops there.
constexpr const char* CT_AUTO_FULL_FILE = "/SystemFS/User/Ct/AutoFullContacts.ini";
// One row image of "contact" (the layout of the kit's row image).
struct _dbapi_contact {
  UINT8 image[CT_ROW_IMAGE_SIZE];
};
// Copies page index / 10 (truncated toward zero) of the sample table into
// pTable[0..9]; a page outside 0 to 199 leaves it unchanged. Always TRUE.
BOOL CtDbGetDummyData(CtDummyData* pTable, int index);
BOOL CtDummyRecordStruct(int i, CtRecord* pRecord);
BOOL __CtDummyRecordStruct(int i, CtRecord* pRecord);
BOOL CtDummyRecordStruct4FullDummy(int start, CtRecord* pRecords, int count);
BOOL __CtDummyRecordStruct4DBAPI(CtRecord* pRecords, _dbapi_contact* pRows, int count);
BOOL CtDbCtAddDummy(CtRecord* pRecord);
BOOL __CtDbCtAddPhoneDummy(CtRecord* pRecord);
BOOL CtDbCtAddFullDummy();
BOOL CtDbCtAddAutoFullContact(int count);
