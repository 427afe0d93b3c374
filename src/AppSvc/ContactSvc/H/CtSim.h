// The SIM phonebook: the phonebook files of the inserted SIM or USIM card
// (ADN, FDN, SDN, MSISDN and the USIM phonebook sets named by EF PBR) read
// over the contacts service's own SIM device session into one record
// cache, the requests by which the contacts database lists, writes and
// deletes SIM contacts, groups and number types, the mirror of the card in
// the contact tables, and the digests by which a changed card is seen.
//
// Two layers: the card access (files, mapping, reading, searching,
// writing, deleting, the text and number coding, the SIM device's answers)
// and the phonebook (state record and cache, requests, loading, record
// conversion, change detection, edit completion). Every card access is
// asynchronous: a request function hands one request to the SIM device and
// returns TRUE when it was accepted; the answer arrives later through the
// session's callback, which calls the request's callback. One request runs
// at a time; the next one is started from the previous one's completion.
// Everything runs in the task of the contacts service, which is also the
// task of the SIM device's callbacks; nothing takes a lock.
//
// Relies on CtSvc.h, CtDbApi.h and the SIM device's records.
#pragma once

#include "CtDbApi.h"
#include "CtSvc.h"
#include "DevSimRecords.h"
#include "DevSimUtil.h"

// ---- Limits -----------------------------------------------------------------------------------
constexpr int CT_SIM_FILE_RECORD_MAX = 254;  // records of one file
constexpr int CT_SIM_PBR_SET_MAX = 8;        // phonebook sets of a USIM
constexpr int CT_SIM_ADN_RECORD_MAX = CT_SIM_FILE_RECORD_MAX * CT_SIM_PBR_SET_MAX;  // 2032
constexpr int CT_SIM_IAP_FILE_MAX = 6;     // type 2 files of one set
constexpr int CT_SIM_ANR_FILE_MAX = 4;     // ANR, ANRA, ANRB, ANRC
constexpr int CT_SIM_XAS_RECORD_MAX = 10;  // GAS and AAS records kept
constexpr int CT_SIM_GROUP_MAX = 10;       // groups one contact joins
constexpr int CT_SIM_NUMBER_LEN_MAX = 20;  // digits of a record without extension
constexpr int CT_SIM_TEXT_SIZE = 769;      // e-mail and second-name texts
constexpr int CT_SIM_XAS_NAME_SIZE = 256;  // group names and number types

// ---- Files -----------------------------------------------------------------------------------
// The service's own numbering of the phonebook files.
enum CtSimFileID : INT8 {
  CT_SIM_ADN = 0,
  CT_SIM_FDN = 1,
  CT_SIM_SDN = 2,
  CT_SIM_MSISDN = 3,
  CT_SIM_GAS = 4,
  CT_SIM_AAS = 5,
  CT_SIM_PBR = 6,
  CT_SIM_CCP1 = 7,
  CT_SIM_EXT1 = 8,
  CT_SIM_EXT2 = 9,
  CT_SIM_EXT3 = 10,
  CT_SIM_HIDDEN_KEY = 11,
  CT_SIM_GRP = 12,
  CT_SIM_GCF_PBC = 13,
  CT_SIM_GCF_CC = 14,
  CT_SIM_PBC = 15,
  CT_SIM_IAP = 16,
  CT_SIM_EXT5 = 17,
  CT_SIM_FILE_COUNT = 18,
};
// Files with a record cache (simInfo of the state): ADN, FDN, SDN, MSISDN.
constexpr int CT_SIM_INFO_MAX = 4;

// A file of one USIM phonebook set as EF PBR names it.
enum CtSimEntryType : INT8 {
  CT_SIM_ENTRY_ADN = 0,
  CT_SIM_ENTRY_IAP = 1,
  CT_SIM_ENTRY_PBC = 2,
  CT_SIM_ENTRY_GRP = 3,
  CT_SIM_ENTRY_UID = 4,
  CT_SIM_ENTRY_ANR = 5,
  CT_SIM_ENTRY_ANRA = 6,
  CT_SIM_ENTRY_ANRB = 7,
  CT_SIM_ENTRY_ANRC = 8,
  CT_SIM_ENTRY_SNE = 9,
  CT_SIM_ENTRY_EMAIL = 10,
  CT_SIM_ENTRY_EXT1 = 11,
  CT_SIM_ENTRY_EXT1_ANR = 12,
  CT_SIM_ENTRY_EXT1_ANRA = 13,
  CT_SIM_ENTRY_EXT1_ANRB = 14,
  CT_SIM_ENTRY_EXT1_ANRC = 15,
  CT_SIM_ENTRY_AAS = 16,
  CT_SIM_ENTRY_GAS = 17,
  CT_SIM_ENTRY_CCP1 = 18,
  CT_SIM_ENTRY_COUNT = 19,
};

// What a record callback reports.
enum CtSimAccessStatus : INT8 {
  CT_CALLBACK_READ_SIM_RECORD = 0,
  CT_CALLBACK_INSERT_SIM_RECORD = 1,
  CT_CALLBACK_DELETE_SIM_RECORD = 2,
  CT_CALLBACK_DELETE_ALL_SIM_RECORD = 3,
  CT_CALLBACK_SEARCH_SIM_RECORD = 4,
  CT_CALLBACK_UPDATE_SIM_RECORD_FAILED = 8,
};

// The description of one file (six 32-bit words).
struct CtSimFileInfo {
  INT32 recordLen;  // bytes per record
  INT32 recordCnt;  // records in the file
  INT32 reserved;   // 0 once a delete-all found no used record left
  UINT8 acRead;     // SimACL
  UINT8 acUpdate;
  UINT8 pad[2];
  BOOL bUsed;    // the file exists, has records and is readable
  BOOL bEnable;  // not invalidated, or invalidated but readable and updatable
};
static_assert(sizeof(CtSimFileInfo) == 24);

// The record callback (CtSimRecordCallback, CtSvc.h): for a read the data
// is the decoded CtSimRecord or a file-specific entry; for a search the
// index carries the searched CtSimEntryType and the data is the SIM
// device's search result (file id, 32-bit count, the record numbers). The
// result is ignored.
typedef INT32 (*CtSimFileInfoCallback)(CtSimFileID fileID, CtSimFileInfo* pInfo, BOOL bResult);

// ---- Records ---------------------------------------------------------------------------------
// The XDN part of a record (180 bytes, hashed by the change detection).
struct _tagXDN {
  INT32 bUsed;           // 0 empty, 1 used
  INT32 index;           // record index in its file
  INT32 bInternational;  // the number is international ('+' not stored)
  INT32 extIndex;        // extension record holding the continuation, -1 none
  INT8 simFileID;        // CtSimFileID
  char szName[121];
  char szPhoneNumber[42];
};
static_assert(sizeof(_tagXDN) == 180);

// An SDN entry of a card whose SDN is the CPHS information numbers file.
struct CtSimInfoNumRecord {
  INT32 indexLevel;
  INT32 serviceFlag;  // 1 premium, 3 premium and network specific, 1 network specific
  INT32 reserved;
  _tagXDN xdnRecord;
};
static_assert(sizeof(CtSimInfoNumRecord) == 192);

// The per-ADN-record USIM data: groups, hidden flag and IAP row (72 bytes).
struct CtSimA8Record {
  INT32 groupCount;
  INT32 bMember[CT_SIM_GROUP_MAX];  // groups 1 to 10
  INT32 bHidden;
  INT32 iapIndex[CT_SIM_IAP_FILE_MAX];  // -1 none
};
static_assert(sizeof(CtSimA8Record) == 72);

struct CtSimAnrRecord {
  INT32 bUsed;
  INT32 bInternational;
  INT32 bLinkByRecord;  // 1 linked by record number (type 1), 0 through the IAP
  INT32 recordIndex;    // the record in the ANR file, from 0
  INT32 aasIndex;       // number type, -1 none
  char szNumber[42];
  INT32 extIndex;  // EXT1 record of the continuation, -1 none
};
struct CtSimTextRecord {
  INT32 bUsed;
  INT32 bLinkByRecord;
  INT32 recordIndex;
  char szText[CT_SIM_TEXT_SIZE];
};
struct CtSimIapRecord {
  INT32 bUsed;
  INT32 count;  // IAP-linked files of the set
  INT32 index[CT_SIM_IAP_FILE_MAX];
};

// One contact as exchanged with the card and the contact database. A
// cleared record is all zero except its IAP part, which is all -1.
struct CtSimRecord {
  INT32 index;  // record index in its file, over all phonebook sets
  _tagXDN xdnRecord;
  INT32 bHidden;
  struct {
    INT32 count;
    INT32 bMember[CT_SIM_GROUP_MAX];
  } grpRecord;
  CtSimAnrRecord anrRecord[CT_SIM_ANR_FILE_MAX];
  CtSimTextRecord emailRecord;
  CtSimTextRecord sneRecord;
  INT32 bChangeGroup[CT_SIM_GROUP_MAX];  // per group slot: the membership was changed
  CtSimIapRecord iapRecord;
};
void CtSimClearRecord(CtSimRecord* pRecord);

// A group name (GAS) or number type (AAS) entry (264 bytes).
struct CtSimXasRecord {
  INT32 bUsed;
  INT32 index;  // record number from 0
  char szName[CT_SIM_XAS_NAME_SIZE];
};
static_assert(sizeof(CtSimXasRecord) == 264);

// ---- State -----------------------------------------------------------------------------------
struct CtSimExtInfo {
  INT32 bUsed;
  INT32 recordCount;
  INT32 usedCount;
  INT32* pbRecordArray;  // one in-use flag per extension record
};

// The cache of one of ADN, FDN, SDN, MSISDN.
struct CtSimInfo {
  INT16 recordLength;
  INT16 recordCount;
  INT16 curIndex;
  INT16 usedCount;
  _tagXDN* pSimRecordInfo;                 // recordCount XDN parts
  CtSimInfoNumRecord* pSimInfoNumRecords;  // SDN with CPHS information numbers
  UINT8 acRead;
  UINT8 acUpdate;
  INT32 bEnabled;
  INT32 bInvalidbutRWallowed;
  CtSimExtInfo extInfo;  // EXT1 of ADN, EXT2 of FDN, EXT3 of SDN, EXT5 of MSISDN
};

// Linked files whose empty records the searches find.
enum CtSimPresentFile : int {
  CT_SIM_PRESENT_IAP = 0,
  CT_SIM_PRESENT_GRP,
  CT_SIM_PRESENT_ANR,
  CT_SIM_PRESENT_ANRA,
  CT_SIM_PRESENT_ANRB,
  CT_SIM_PRESENT_ANRC,
  CT_SIM_PRESENT_EMAIL,
  CT_SIM_PRESENT_SNE,
  CT_SIM_PRESENT_COUNT,
};

struct CtUsimSetInfo {
  CtSimA8Record* a8Record[CT_SIM_ADN_RECORD_MAX];
  char* szEmail[CT_SIM_ADN_RECORD_MAX];
  char* szSecondName[CT_SIM_ADN_RECORD_MAX];
  char* szAnr[CT_SIM_ANR_FILE_MAX][CT_SIM_ADN_RECORD_MAX];
  INT32 anrAasIndex[CT_SIM_ANR_FILE_MAX][CT_SIM_ADN_RECORD_MAX];
  INT32 recordPresent[CT_SIM_PRESENT_COUNT][CT_SIM_ADN_RECORD_MAX];
};

// The GAS or AAS part of the USIM description.
struct CtSimXasInfo {
  CtSimFileInfo fileInfo;
  INT32 recordLen;  // longest name
  INT32 recordCnt;
  INT32 usedCount;
  INT32 bPresent;
  CtSimXasRecord entry[CT_SIM_XAS_RECORD_MAX];
};

// One EXT1 record of a USIM: which number it continues.
struct CtSimExt1Entry {
  INT32 bUsed;
  INT32 recordIndex;  // -1 when free
  INT32 entryType;    // CT_SIM_ENTRY_ADN or an ANR's, -1 when free
  INT32 owner;        // ADN record, -1 when free
  char szDigits[23];
};

struct CtUsimPbrEntry {
  INT8 entryType;  // CtSimEntryType
  UINT8 tag;       // 0xA8, 0xA9, 0xAA
};

struct CtUsimCommonInfo {
  INT32 curIndex;  // record of the running linked-file pass
  INT32 bIapPresent;
  INT32 adnFileCount;  // at most 8
  INT32 pbrEntryCount;
  CtUsimPbrEntry pbrEntry[SIM_PBR_ENTRY_MAX];
  INT32 iapCount;
  INT8 iapOrder[CT_SIM_IAP_FILE_MAX];
  // Position in the IAP record of ANR, ANRA, ANRB, ANRC, SNE and the first
  // EMAIL; -1 when the file is not IAP-linked.
  INT32 iapPosition[CT_SIM_IAP_FILE_MAX];
  INT32 anrCount;
  SimPBookPBRInfo pbrRecord[CT_SIM_PBR_SET_MAX];
  CtSimXasInfo gasInfo;
  CtSimXasInfo aasInfo;
  CtSimFileInfo anrFileInfo[CT_SIM_ANR_FILE_MAX];
  CtSimFileInfo emailFileInfo;
  CtSimFileInfo sneFileInfo;
  CtSimFileInfo grpFileInfo;  // recordLen: groups one contact can join
  INT16 ext1RecordCount;
  INT16 ext1UsedCount;
  CtSimExt1Entry ext1Entry[CT_SIM_FILE_RECORD_MAX];
};
// Position indexes of iapPosition.
enum CtSimIapSlot : int {
  CT_SIM_IAP_SLOT_ANR = 0,  // to ANRC = 3
  CT_SIM_IAP_SLOT_SNE = 4,
  CT_SIM_IAP_SLOT_EMAIL = 5,
};

struct CtSimStateInfo {
  INT32 bReloadPending;
  INT32 bSimResponded;
  INT8 memLoadingStatus;  // CtMemLoadingStatus
  INT32 bFdnMode;
  INT32 bSdnEnabled;
  INT32 bOpCompleted;
  INT8 receivedCommand;
  CtSimInfo simInfo[CT_SIM_INFO_MAX];
  CtUsimSetInfo usimSetInfo;
  CtUsimCommonInfo usimCommonInfo;
  INT32 bUsedPhonebookSet2;
  INT32 phonebookSetCount;
  INT32 bCphsInfoNumbers;
  CtDbNotifyCallback pfnCtDbNotifyCb;
  void* pCtDbNotifyUserData;
  INT32 bDeleteAllSim;
  INT32 bDeletingGroup;
  INT32 bSatRefreshRequest;
  INT32 satRefreshType;
  INT32 usimAdnCount;
  INT32 usimAdnLoaded;
  INT32 set2RecordCount;
  INT32 set3RecordCount;
  INT32 bDeletingAas;
};
extern CtSimStateInfo* pCtSimState;
CtSimStateInfo* CtSimGetStateInfo();

// Capacities and use counts.
struct CtSimStatus {
  INT32 bFdnMode, nameMaxLength, fdnNameMaxLength, maxSimRecordCnt, usedSimRecordCnt,
      maxSimFdnRecordCnt, usedSimFdnRecordCnt, maxAnrFieldCnt, maxAnrCnt, usedAnrCnt, anrMaxLength,
      maxAnrACnt, usedAnrACnt, anrAMaxLength, maxAnrBCnt, usedAnrBCnt, anrBMaxLength, maxAnrCCnt,
      usedAnrCCnt, anrCMaxLength, maxEmailCnt, usedEmailCnt, emailMaxLength, maxSneCnt, usedSneCnt,
      sneMaxLength, maxExtCnt, usedExtCnt, maxFdnExtCnt, usedFdnExtCnt, maxMsisdnExtCnt,
      usedMsisdnExtCnt, maxGasCnt, usedGasCnt, gasMaxLenth, maxGrpCntPerRecord, maxAssCnt,
      usedAssCnt, assMaxLength, usedAnr1Cnt, usedAnrA1Cnt, usedAnrB1Cnt, usedAnrC1Cnt, usedSne1Cnt,
      usedEmail1Cnt, bUsedPhonebookSet2;
};
static_assert(sizeof(CtSimStatus) == 46 * 4);

enum CtSimStatusType : INT8 {
  CT_SIM_STATUS_NONE = -1,
  CT_SIM_STATUS_NAME_MAX_LEN = 0,
  CT_SIM_STATUS_RECORD_LEN = 1,
  CT_SIM_STATUS_MAX_RECORD_CNT = 2,
  CT_SIM_STATUS_USED_RECORD_CNT = 3,
  CT_SIM_STATUS_FDN_NAME_MAX_LEN = 4,
  CT_SIM_STATUS_FDN_RECORD_LEN = 5,
  CT_SIM_STATUS_MAX_FDN_RECORD_CNT = 6,
  CT_SIM_STATUS_USED_FDN_RECORD_CNT = 7,
  CT_SIM_STATUS_ANR_FIELD_CNT = 8,
  CT_SIM_STATUS_USABLE_ANR = 9,  // then ANR length, count, used; ANRA at 13, ANRB 17, ANRC 21
  CT_SIM_STATUS_ANR_MAX_LEN = 10,
  CT_SIM_STATUS_MAX_ANR_CNT = 11,
  CT_SIM_STATUS_USED_ANR_CNT = 12,
  CT_SIM_STATUS_USABLE_ANRA = 13,
  CT_SIM_STATUS_USABLE_ANRB = 17,
  CT_SIM_STATUS_USABLE_ANRC = 21,
  CT_SIM_STATUS_USABLE_EMAIL = 25,
  CT_SIM_STATUS_EMAIL_MAX_LEN = 26,
  CT_SIM_STATUS_MAX_EMAIL_CNT = 27,
  CT_SIM_STATUS_USED_EMAIL_CNT = 28,
  CT_SIM_STATUS_SNE_MAX_LEN = 29,
  CT_SIM_STATUS_MAX_SNE_CNT = 30,
  CT_SIM_STATUS_USED_SNE_CNT = 31,
  CT_SIM_STATUS_USABLE_SNE = 32,
  CT_SIM_STATUS_NUMBER_MAX_LEN = 33,
  CT_SIM_STATUS_MAX_EXT_CNT = 34,
  CT_SIM_STATUS_USED_EXT_CNT = 35,
  CT_SIM_STATUS_GAS_MAX_LEN = 36,
  CT_SIM_STATUS_MAX_GAS_CNT = 37,
  CT_SIM_STATUS_USED_GAS_CNT = 38,
  CT_SIM_STATUS_GRP_MAX_LEN = 39,
  CT_SIM_STATUS_AAS_MAX_LEN = 40,
  CT_SIM_STATUS_MAX_AAS_CNT = 41,
  CT_SIM_STATUS_USED_AAS_CNT = 42,
  CT_SIM_STATUS_SDN_ENABLED = 43,
  CT_SIM_STATUS_MAX = 44,
};

// Loading progress of CtSimGetLoadingStatus.
struct CtSimLoadingProgress {
  INT16 total;
  INT16 done;
  INT8 memLoadingStatus;
};

// ---- Requests (CtSimRequest codes) -------------------------------------------------------------
enum CtSimCommand : int {
  CT_OPEN_SIM_FILE = 0,
  CT_READ_SDN_RECORD = 1,
  CT_GET_SDN_INFO = 2,
  CT_ADD_SIM_RECORD = 3,
  CT_WRITE_SIM_RECORD = 4,
  CT_REPLACE_SIM_RECORD = 5,
  CT_DELETE_ADN_RECORD = 6,
  CT_DELETE_FDN_RECORD = 7,
  CT_DELETE_ALL_ADN_RECORD = 8,
  CT_GET_FDN_INFO = 10,
  CT_GET_ADN_INFO = 11,
  CT_GET_GAS_INFO = 12,
  CT_GET_AAS_INFO = 13,
  CT_GET_PBR_INFO = 14,
  CT_GET_EXT1_INFO = 15,
  CT_GET_EXT2_INFO = 16,
  CT_GET_EXT3_INFO = 17,
  CT_CLOSE_SIM_FILE = 18,
  CT_READ_ADN_RECORD = 19,
  CT_READ_FDN_RECORD = 20,
  CT_READ_PBR_RECORD = 21,
  CT_READ_GAS_RECORD = 22,
  CT_READ_AAS_RECORD = 23,
  CT_DELETE_GAS_RECORD = 24,
  CT_DELETE_AAS_RECORD = 25,
  CT_WRITE_GAS_RECORD = 26,
  CT_WRITE_AAS_RECORD = 27,
  CT_ADD_GROUP_MEMBER = 28,
  CT_REMOVE_GROUP_MEMBER = 29,
  CT_CLEAR_GROUP_OF_MEMBER = 30,
  CT_DELETE_GROUP = 31,
  CT_DELETE_GAS_ENTRY = 35,
  CT_DELETE_GRP_RECORD = 36,
  CT_RELOAD_ADN_INFO = 38,
  CT_RELOAD_FDN_INFO = 39,
  CT_CHECK_PBC_AND_USIM_RECORD = 40,
  CT_USIM_ADN_PASS_DONE = 41,
  CT_ADD_ADN_RECORDS = 42,
  CT_READ_NEW_AAS_RECORD = 43,
  CT_DELETE_AAS = 44,
  CT_CLEAR_AAS_OF_MEMBER = 45,
  CT_READ_EXT1_RECORD = 46,
  CT_GET_MSISDN_INFO = 47,
  CT_READ_MSISDN_RECORD = 48,
  CT_INSERT_SIM_RECORD = 49,
  CT_DELETE_MSISDN_RECORD = 50,
  CT_GET_EXT5_INFO = 51,
  CT_SEARCH_GAS_RECORD = 52,
  CT_SEARCH_AAS_RECORD = 53,
  CT_PREPARE_EXT1_RECORD = 54,
  CT_SEARCH_ADN_RECORD = 55,
  CT_SEARCH_FDN_RECORD = 56,
  CT_SEARCH_SDN_RECORD = 57,
  CT_SIM_COMMAND_END = 58,
};

// Modes of the contact-database mirror.
enum CtSimOpMode : int {
  CT_SIM_OP_ADD_CTRECORD = 0,
  CT_SIM_OP_UPDATE_CTRECORD = 1,
  CT_SIM_OP_DELETE_CTRECORD = 2,
  CT_SIM_OP_ADD_GRPRECORD = 3,
  CT_SIM_OP_UPDATE_GRPRECORD = 4,
  CT_SIM_OP_DELETE_GRPRECORD = 5,
  CT_SIM_OP_UPDATE_CTRECORD_GRPINFO = 6,
  CT_SIM_OP_DELETE_CTRECORD_GRPINFO = 7,
  CT_SIM_OP_ADD_CTRECORDS = 8,
};
constexpr int CT_SIM_ERR_MODE_NOT_SUPPORT = 8;

// Loading notifications (EV_NOTIFY to the event handler "Contact").
constexpr UINT16 CT_NOTIFY_INITIALIZED = 0x454;
constexpr UINT16 CT_NOTIFY_LOADED_MSISDN = 0x455;

// ---- Card access -----------------------------------------------------------------------------
BOOL CtSimOpen();
BOOL CtSimClose();
UINT8 CtSimGetCardType();  // SimCardType
BOOL CtSimIsEnabled(int fileID);
BOOL CtSimCheckCphsInfoNumSupportted();
INT32 CtSimGetRecCountMax();
UINT16 __CtGetSimFileID(int fileID, INT32 recordNumber);
UINT16 __CtGetSimRecordFileID(int fileID, int entryType, INT32* pRecordIndex,
                              INT32 adnRecordNumber);
BOOL __CtSimGetADNxFileInfo(CtSimFileInfoCallback callback, INT32 set);
BOOL CtSimGetFileInfo(int fileID, CtSimFileInfoCallback callback);
void _CtSimReSetEntryType();
void __CtSimPrintFileID(char* pDump, INT32 fileID);
void __CtSimPrintSimFileID(char* pDump, INT32 simFileID);
void __CtSimPrintEntryType(char* pDump, INT32 entryType);
void __CtSimPrintStatus(char* pDump, INT32 status);

// Text and number coding.
BOOL __CtSimIsGSMChar(WCHAR c);
void __CtSimSwapMChar(WCHAR* pOut, const WCHAR* pIn, INT32 size);
UINT8* __CtSimConvMCHAR2Alpha4SIM(UINT8* szAlpha4SIM, INT32* pLength, INT32 sizeOutput,
                                  const WCHAR* mszIn, INT32 count, INT32* pUsed);
BOOL __CtSimConvPCodeToSimCode(const WCHAR* pmszInText, UINT8* pszOutText, INT32 outBufSize,
                               INT32* pLength, INT32* pUsed);
BOOL __CtSimConv2ValidPhoneNumber(char* szNumber, INT32 size, BOOL* pbInternational);
BOOL __CtSimConv2InternationalSString(char* szNumber);
// Codes the record text `szText` (changed in place to what the card holds)
// into at most alphaLen bytes; the alpha length.
INT32 _CtSimEncodeAlpha(char* szText, INT32 textSize, INT32 alphaLen, UINT8* pAlpha);
// Decodes an alpha identifier of `len` bytes into the record text.
void _CtSimDecodeAlpha(const UINT8* pAlpha, INT32 len, char* szText, INT32 textSize);

// USIM phonebook entries.
BOOL __CtSimLoadUsimEntryData(int entryType, INT32 index, const CtSimRecord* pRecord);
void __CtSetIapInfo2GlobalCtSimRecord(INT32 index);
void _CtDbOpTimeOut(HTimer hTimer, ULONG startIndex);

// The SIM device session's callback.
void CtSimEventCallback(UINT8 status, UINT8 eventType, void* pData, UINT32 dataLen);

// Writing.
BOOL CtSimInsertRecord(int fileID, INT32 index, const CtSimRecord* pRecord,
                       CtSimRecordCallback callback);
BOOL __CtWriteSimRecord(int fileID, INT32 index, const void* pRecord, CtSimRecordCallback callback);

// Reading, searching and deleting.
BOOL CtSimReadRecord(int fileID, INT32 index, CtSimRecordCallback callback);
BOOL CtSimSearchRecord(int fileID, int entryType, INT32 recordNumber, CtSimRecordCallback callback);
INT32 CtSimGetEmptyRecordIndex(int fileID);
BOOL CtSimDeleteRecord(int fileID, INT32 index, CtSimRecordCallback callback);
BOOL __CtResetUsimRecord(int fileID, INT32 index, CtSimRecordCallback callback);
void __CtSimSetExt1(INT32 extIndex, INT32 owner, BOOL bSet);
INT32 _CtGetExt1Index(int entryType, INT32 adnIndex);
BOOL __CtUSimGetExt1Index(int entryType, INT32 adnIndex, INT32* pExt1Index);
INT16 _CtGetExt1UsedCount();

// ---- Phonebook -------------------------------------------------------------------------------
BOOL CtSimGetStatus(CtSimStatus* pCtSimStatus);
int CtSimGetStatusType(int statusType);
int CtSimGetFreeIndex(int fileID);
BOOL CtSimExistCtRecord(int fileID, int index);
int CtSimGetExtFreeIndex(int fileID);
BOOL CtSimIsAccessableAlways(int fileID);
BOOL CtSimCheckPin2Number();
BOOL CtSimIsRecordLinkByIndex(int entryPosition);
CtSimInfo* CtSimGetSDNInfo();
CtSimInfo* CtSimGetMSISDNInfo(int* pUsedCount);
int CtSimGetSimLoadingStatus();
int CtSimGetLoadingStatus(CtSimLoadingProgress* pProgress);
int CtSimGetFirstGrpIdx();
int CtSimGetFreeAasIdx();
BOOL CtSimisUsedSimPhoneType(int index);
int CtSimGetSimTypeIndex(const char* szName);
BOOL CtSimGetPhoneTypeInfo(int index, char label[256]);
void CtSimSetError(CtDbOpRet code);
void CtSimPrintErrorStat();
BOOL CtSimCallbackNotify(CtDbOpRet opMode);
BOOL CtSimNotifyEvent(const char* handlerName, UINT16 id, ULONG p1, ULONG p2, void* data);
// Closes the session and frees every cache, text and table of the
// phonebook (the service's stop); the state starts over empty.
void CtSimReleaseData();

// Requests and loading.
// The record is a CtSimRecord, or a CtSimXasRecord for the GAS and AAS
// writes (26, 27); NULL for the requests that take none.
BOOL CtSimRequest(int code, int index, void* pRecord);
BOOL CtSimLoadData();
BOOL CtSimChangeFdnMode();
BOOL CtSimIsFdnMode();
BOOL CtSimReloadData(int mode, BOOL bSatRefresh);
BOOL CtSimGetFileInfoOnly(int mode);
void CtSimSetParam1(int type);
BOOL CtSimEventHandler(int command, int index);
void __CtSimSendNotify(int fileID);

// Record conversion.
// FALSE for a missing record or a fault (the record is then cleared).
BOOL CtSimGetRecord(int fileID, int index, CtSimRecord* pSimRecord);
void CtSimFillSimRecord(CtSimRecord* pSimRecord, const CtRecord* pRecord, int index);
void CtSimReplaceRecord(CtSimRecord* pSimRecord, const CtRecord* pRecord, int index);
// The contacts database's own conversions of a SIM record.
void CtConvertSim2Phone(CtRecord* pRecord, const CtSimRecord* pSimRecord);
BOOL CtConvertPhone2Sim(CtSimRecord* pSimRecord, const CtRecord* pRecord);

// Change detection ("CtSet.ini", section "sectionThree").
BOOL _CtSvcSetSHA1();
BOOL _CtSvcIsSameSHA1();
BOOL CtSvcSetSHA1();
BOOL _CtSvcResetSHA1();
BOOL _CtSvcWasSHA1Changed();

// Edit completion and the database mirror.
INT32 __CtSimSyncNotify(int mode, void* data, int arg, CtSimRecord* pRecord);
BOOL CtSimLoadUsimAdnRecord(int fileID, int index, const CtSimRecord* pRecord);
BOOL CtSimUnloadUsimXdnRecord(int fileID, int index);
BOOL _CtDbRestoreAdnRecords2DB();
BOOL CtSimUpdateSimPhoneType(const char* szName, int aasIndex, CtDbNotifyCallback callback,
                             void* pUserData);
BOOL CtSimAddSimPhoneType(const char* szName, CtDbNotifyCallback callback, void* pUserData);
BOOL CtSimDeleteSimPhoneType(int aasIndex, CtDbNotifyCallback callback, void* pUserData);
BOOL CtSimReadNewSimPhoneType(int aasIndex, CtDbNotifyCallback callback, void* pUserData);

// The own number kept in "CtOwnNumber.ini".
BOOL _CtSvcGetOwnNumberInIniFile(_tagXDN* pSimXdnRecord);
BOOL _CtSvcSetOwnNumberInIniFile(const _tagXDN* pSimXdnRecord);
