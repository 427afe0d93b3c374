// Public interface of the contacts service: the contact, group and
// speed-dial records, the shared enumerations and result codes, the
// service component, its change-callback registries and synchronisation
// slots, its settings in "CtSet.ini", the own contact card and own number,
// and the number, text and date helpers.
//
// Records are plain values (no field owns memory); text fields hold UTF-8
// with a terminator (capacity = text bytes + 1). Every function runs in the
// task of its caller; nothing takes a lock.
//
// Relies on the system base and the time manager's date records.
#pragma once

#include "SysBase.h"
#include "TimeMgr.h"

// ---- Limits ------------------------------------------------------------------------------
constexpr int CT_TEXT_LEN_MAX = 150;  // bytes of a name field
constexpr int CT_DISPLAYNAME_LEN_MAX = 50, CT_NICKNAME_LEN_MAX = 50, CT_JOBTITLE_LEN_MAX = 50,
              CT_COMPANY_LEN_MAX = 50;  // characters
constexpr int CT_PHONE_COUNT_MAX = 5, CT_EMAIL_COUNT_MAX = 4, CT_HOMEPAGE_COUNT_MAX = 2,
              CT_POSTAL_COUNT_MAX = 2, CT_GROUP_COUNT_MAX = 10, CT_USER_ID_CNT_MAX = 5;
constexpr int CT_RECORD_CNT_MAX = 2000;  // phone contacts, and ids of a SIM file
constexpr int CT_SPEEDDIAL_SLOT_MAX = 17;
constexpr int CT_GROUP_NAME_LEN_MAX = 20;
constexpr int CT_NUMBER_INFO_COUNT_MAX = 10;
constexpr int CT_NTOUCH_BDAY_CNT_MAX = 30, CT_NTOUCH_TOPN_CNT_MAX = 5;
constexpr int CT_CALLBACK_MAX = 10;      // entries of each change-callback registry
constexpr UINT32 CT_NO_DATE = 18991231;  // packed date of "no date"
constexpr UINT32 CT_LAST_DATE = 20301231;

// ---- Enumerations (one byte unless said otherwise) ----------------------------------------
enum CtRecordType : INT8 {
  CT_RECORD_TYPE_NONE = -1,
  CT_RECORD_TYPE_PHONE = 0,
  CT_RECORD_TYPE_ADN = 1,
  CT_RECORD_TYPE_SDN = 2,
  CT_RECORD_TYPE_FDN = 3,
  CT_RECORD_TYPE_MSISDN = 4,
  CT_RECORD_TYPE_END = 5,
};
enum CtDeviceType : INT8 {
  CT_USE_TYPE_NONE = -1,
  CT_USE_TYPE_PHONE = 0,
  CT_USE_TYPE_SIM = 1,
  CT_USE_TYPE_SIM_AND_PHONE = 2,
};
enum CtPhoneIndex : INT8 { CT_PHONE_0 = 0, CT_PHONE_1, CT_PHONE_2, CT_PHONE_3, CT_PHONE_4 };
enum CtPhoneType : INT8 {
  CT_PHONE_INVALID = -1,
  CT_PHONE_MOBILE_PRIVATE = 0,
  CT_PHONE_MOBILE_BUSINESS = 1,
  CT_PHONE_FIXEDLINE_PRIVATE = 2,
  CT_PHONE_FIXEDLINE_BUSINESS = 3,
  CT_PHONE_FAX = 4,
  CT_PHONE_ETC = 5,
  CT_PHONE_VIDEO_CALL = 6,
  CT_PHONE_DTMF = 7,
  CT_PHONE_SIM = 8,
  CT_PHONE_FDN = 9,
};
enum CtEmailType : int { CT_EMAIL_INVALID = -1, CT_EMAIL_PRIVATE = 0, CT_EMAIL_BUSINESS = 1 };
enum CtURLType : int { CT_URL_INVALID = -1, CT_URL_PRIVATE = 0, CT_URL_BUSINESS = 1 };
enum CtPostalType : int { CT_POSTAL_INVALID = -1, CT_POSTAL_PRIVATE = 0, CT_POSTAL_BUSINESS = 1 };
enum CtDefaultIndex : int {
  CT_PHONENUM_0 = 0,
  CT_PHONENUM_1,
  CT_PHONENUM_2,
  CT_PHONENUM_3,
  CT_PHONENUM_4,
  CT_PHONENUM_5,
  CT_PHONENUM_6,
  CT_PHONENUM_7,
  CT_PHONENUM_8,
  CT_EMAIL_0 = 11,
  CT_EMAIL_1,
  CT_EMAIL_2,
  CT_EMAIL_3,
  CT_POSTADDR_0 = 21,
  CT_POSTADDR_1 = 22,
};
enum NvSiModeToneType : INT8 {
  NV_SI_MODE_TONE_TYPE_MX = 0,
  NV_SI_MODE_TONE_TYPE_THEME = 1,
  NV_SI_MODE_TONE_TYPE_EFFECT = 2,
};
enum CtDbOpRet : int {
  CT_DB_OP_NONE = -1,
  CT_DB_OP_SUCCESS = 0,
  CT_DB_OP_CT_ADD_FAIL = 1,
  CT_DB_OP_CT_UPDATE_FAIL = 2,
  CT_DB_OP_CT_DELETE_FAIL = 3,
  CT_DB_OP_CT_DELETE_ALL_FAIL = 4,
  CT_DB_OP_GRP_ADD_FAIL = 5,
  CT_DB_OP_GRP_UPDATE_FAIL = 6,
  CT_DB_OP_GRP_DELETE_FAIL = 7,
  CT_DB_OP_GRP_DELETE_ALL_FAIL = 8,
  CT_DB_OP_GRP_UPDATE_MEMEBER_FAIL = 9,
  CT_DB_OP_GRP_ADD_MEMBER_SUCCESS = 10,
  CT_DB_OP_GRP_ADD_MEMBER_FAIL = 11,
  CT_DB_OP_GRP_DELETE_MEMBER_FAIL = 12,
  CT_DB_OP_GRP_DELETE_MEMBER_ALL_FAIL = 13,
  CT_DB_OP_GRP_USER_CANCEL = 14,
  CT_DB_OP_UNKNOWN = 15,
};
enum CtManipulateType : int {
  CT_MANIPULATE_NONE = -1,
  CT_MANIPULATE_ADD = 0,
  CT_MANIPULATE_UPDATE = 1,
  CT_MANIPULATE_DELETE = 2,
  CT_MANIPULATE_DELETE_ALL_IN_PHONE = 3,
  CT_MANIPULATE_UPDATE_CALLER_ID = 4,
};
enum CtSpeedDialManipulateType : int {
  CT_SPEEDDIAL_MANIPULATE_NONE = -1,
  CT_SPEEDDIAL_MANIPULATE_ADD = 0,
  CT_SPEEDDIAL_MANIPULATE_UPDATE = 1,
  CT_SPEEDDIAL_MANIPULATE_DELETE = 2,
  CT_SPEEDDIAL_MANIPULATE_DELETE_ALL_IN_PHONE = 3,
};
enum CtSyncRecordState : int {
  CT_SYNC_RECORD_ADDED = 0,
  CT_SYNC_RECORD_UPDATED = 1,
  CT_SYNC_RECORD_DELETED = 2,
  CT_SYNC_SIM_RECORD_ADDED = 3,
  CT_SYNC_SIM_RECORD_UPDATED = 4,
  CT_SYNC_SIM_RECORD_DELETED = 5,
};
enum CtSyncState : int {
  CT_SYNC_STARTED = 0,
  CT_SYNC_STOPPED = 1,
  CT_SYNC_BACKUP_AND_RESTORE_STARTED = 2,
  CT_SYNC_BACKUP_AND_RESTORE_STOPED = 3,
};
enum CtDbGrpType : int { CT_GRP_TYPE_ALL = 0, CT_GRP_TYPE_PHONE = 1, CT_GRP_TYPE_SIM = 2 };
enum CtSvcStatus : int { CT_SVC_LOADING = 0, CT_SVC_STARTED = 1 };
enum CtFieldType : int {
  CT_FIELD_FIRST_NAME = 0,
  CT_FIELD_LAST_NAME,
  CT_FIELD_PHONE_MOBILE,
  CT_FIELD_PHONE_HOME,
  CT_FIELD_PHONE_WORK,
  CT_FIELD_PHONE_FAX,
  CT_FIELD_PHONE_ETC,
  CT_FIELD_EMAIL,
  CT_FIELD_HOMEPAGE,
  CT_FIELD_GROUP_NAME,
  CT_FIELD_IMAGE,
  CT_FIELD_RING_TONE,
  CT_FIELD_MSG_TONE,
  CT_FIELD_MEMO,
  CT_FIELD_IMAGE_FOR_FACE_TAGGING,
};
enum CtSearchFieldType : int {
  CT_SEARCH_FULL_NAME = 0,
  CT_SEARCH_FIRST_NAME,
  CT_SEARCH_LAST_NAME,
  CT_SEARCH_ALL_NUMBER,
  CT_SEARCH_PHONE_MOBILE,
  CT_SEARCH_PHONE_HOME,
  CT_SEARCH_PHONE_WORK,
  CT_SEARCH_PHONE_FAX,
  CT_SEARCH_PHONE_ETC,
  CT_SEARCH_EMAIL,
  CT_SEARCH_HOMEPAGE,
  CT_SEARCH_GROUP_NAME,
  CT_SEARCH_IMAGE,
  CT_SEARCH_RING_TONE,
  CT_SEARCH_MSG_TONE,
  CT_SEARCH_MEMO,
};

// ---- Records ---------------------------------------------------------------------------
struct _PhoneInfo {
  char szNumber[42];
  CtPhoneType phoneType;
  BOOL bMarkedVideoCall;  // not stored in the tables
  int usimPhoneType;      // not stored in the tables
};
typedef _PhoneInfo CtPhoneInfo;

struct _PostalInfo {
  char szAdditionalInfo[152];
  char szStreet[152];
  char szPostalCode[62];
  char szCity[152];
  char szStateProvince[152];
  char szCountry[62];
};
typedef _PostalInfo CtPostalInfo;

struct _tagPhonebookRecord {
  int index;
  int slotindex;
  CtRecordType recordType;
  char szFirstName[151];
  char szLastName[151];
  char szDisplayName[151];
  char szLFDisplayName[151];
  char szNickName[151];
  char szJobTitle[151];
  char szCompany[151];
  CtPhoneInfo phoneInfo[CT_PHONE_COUNT_MAX];
  int defaultPhoneIndex;
  char szEMail[CT_EMAIL_COUNT_MAX][301];
  int emailType[CT_EMAIL_COUNT_MAX];
  char szHomePage[CT_HOMEPAGE_COUNT_MAX][301];
  int homepageType[CT_HOMEPAGE_COUNT_MAX];
  char szMemo[301];
  char szRingTone[257];
  char szMsgTone[257];
  char szVibration[257];
  NvSiModeToneType msgToneType;
  char szImage[257];
  UINT32 saveTime;
  CtDeviceType memoryType;
  TmDate birthInfo;
  CtPostalInfo postalInfo[CT_POSTAL_COUNT_MAX];
  int postalType[CT_POSTAL_COUNT_MAX];
  int check;
  BOOL bJoinGroup[CT_GROUP_COUNT_MAX];
  int defaultGroupIndex;
  int defaultVCallIndex;
  int defaultMmsIndex;
  int defaultEmailIndex;
  int defaultPostcardIndex;
  BOOL bChangeGroup[CT_GROUP_COUNT_MAX];
  char szDTMF[42];
  char szUserID[CT_USER_ID_CNT_MAX][385];
  int communityIndex[CT_USER_ID_CNT_MAX];
  BOOL bReadOnly;
  UINT32 uid;
  char szJavaUid[15];
};
typedef _tagPhonebookRecord CtRecord;
static_assert(sizeof(CtRecord) == 8104, "the record size callers allocate");

struct _tagGroup {
  int index;
  char szName[61];
  int members;
  CtDeviceType devtype;
  char szRingTone[257];
  char szImage[257];
  char szVibration[257];
};
typedef _tagGroup CtGroupRecord;

struct CtSpeedDialRecord {
  int index;
  int recordIndex;
  CtRecordType deviceType;
  int phonenumIdx;
};

// One hit of the partial number search.
struct CtSearchedNumberInfo {
  char szName[151];
  char szPhoneNumber[83];
  int index;
  int recordType;
};
struct CtSearchedNumbersInfoSet {
  char szPartialNumber[83];
  int searchedNumberCount;
  CtSearchedNumberInfo* pSearchedNumberInfo;
};

// One entry of a checked-index list.
struct CtCheckedIndex {
  INT16 checkedIndex;
  CtRecordType recordType;
  BOOL bUsed;
};

struct CtSortedInfo {
  int index;
  CtDeviceType devType;
};
enum CtListSortBy : int { CT_LIST_SORT_BY_INDEX = 0, CT_LIST_SORTY_BY_DISPLAYNAME = 1 };

struct CtSvcNTouchBdayInfo {
  int iRecordIndex;
  TmDate date;
  char szDisplayName[151];
  char szLFDisplayName[151];
};
struct CtTopNMemberInfo {
  int iRecordIndex;
  CtRecordType recordType;
  char szDisplayName[151];
  char szLFDisplayName[151];
  char szImgPath[769];
};
enum CtContactedType : int {
  CT_CONTACTED_TYPE_NONE = -1,
  CT_CONTACTED_TYPE_ORIGINATED_CALL,
  CT_CONTACTED_TYPE_TERMINATED_CALL,
  CT_CONTACTED_TYPE_MISSED_CALL,
  CT_CONTACTED_TYPE_SEND_SMS,
  CT_CONTACTED_TYPE_RECEIVE_SMS,
  CT_CONTACTED_TYPE_SEND_MMS,
  CT_CONTACTED_TYPE_RECEIVE_MMS,
  CT_CONTACTED_TYPE_SEND_EMAIL,
  CT_CONTACTED_TYPE_RECEIVE_EMAIL,
  CT_CONTACTED_TYPE_MAX,
};
enum CtContactedDataType : int {
  CT_CONTACTED_DATA_TYPE_NONE = -1,
  CT_CONTACTED_DATA_TYPE_PNUM,
  CT_CONTACTED_DATA_TYPE_EMAIL,
  CT_CONTACTED_DATA_TYPE_MAX,
};

struct CtDummyData {
  char szFirstName[15];
  char szLastName[15];
  char szPhNumber[41];
};

enum CtBackupRestoreOpState : int {
  CT_BACKUP_RESTORE_NONE = -1,
  CT_BACKUP_RESTORE_OPENED,
  CT_BACKUP_RESTORE_SUCCESS,
  CT_BACKUP_RESTORE_FAIL,
};

// Callers' bookkeeping around a backup or a restore of vCards; the service
// itself neither reads nor writes these.
struct _VTree;
typedef _VTree VTree;
struct CtBackupOpInfo {
  int curTrs;
  int totalTrs;
  int* thumbArry;
  CtBackupRestoreOpState state;
};
struct CtRestoreOpInfo {
  VTree* pVCard;
  char* pData;
  CtBackupRestoreOpState state;
};

// ---- Settings ------------------------------------------------------------------------------
enum CtSettings : int { CT_STORAGE = 0, CT_VIEW = 1, CT_ORDER = 2 };
enum CtDefaultStorage : int { STORE_PHONE = 0, STORE_SIM = 1, STORE_OPTION = 2 };
enum CtDefaultViewStorage : int { VIEW_ALL = 0, VIEW_PHONE = 1, VIEW_SIM = 2 };
enum CtSpeedDialViewType : int { CT_SPEEDDIAL_VIEW_GRID = 0, CT_SPEEDDIAL_VIEW_LIST = 1 };
typedef int CtSimType;

// ---- Component ---------------------------------------------------------------------------
enum CtSvcDispatchType : UINT32 {
  CTSVC_DISPATCH_START = 0x11101000,
  CTSVC_DISPATCH_SIM_LOADING_START = 0x11101001,
  CTSVC_DISPATCH_SIM_RECORD_RESPONSE = 0x11101002,
  CTSVC_DISPATCH_MSISDN_LOADING_START = 0x11101003,
};

// The SIM phonebook's record callback (CtSim.h), named by the table below.
enum CtSimFileID : INT8;
enum CtSimAccessStatus : INT8;
typedef INT32 (*CtSimRecordCallback)(CtSimFileID fileID, CtSimAccessStatus status, INT32 index,
                                     void* pData, BOOL bResult);

// The function table: AddRef, Release, Dispatch, then 32 empty slots, the
// own card, vCard, device type, synchronisation, date and SIM phonebook
// entries, 6 more empty slots in between, and the thumbnail entries.
struct ECtSvc {
  UINT32 (*AddRef)();
  UINT32 (*Release)();
  BOOL (*Dispatch)(UINT32 action, ULONG param1, ULONG param2, void* pParam3);
  void* reserved1[32];
  BOOL (*CtReadMyRecord)(CtRecord* pRecord);
  BOOL (*CtUpdateMyRecord)(const CtRecord* pRecord);
  BOOL (*CtFreeVcard)(char* pVCard);
  BOOL (*CtConvertRecord2VCard)(const CtRecord* pContact, char** pObject, int);
  BOOL (*CtConvertVCard2Record)(const char* pObject, CtRecord* pContact);
  BOOL (*CtGetDeviceType)(CtDeviceType* pType);
  BOOL (*CtSetDeviceType)(CtDeviceType type);
  BOOL (*CtSimCheckCphsInfoNumSupportted)();
  BOOL (*CtStartSync)();
  BOOL (*CtEndSync)();
  BOOL(*CtRegisterSyncCallback)
  (BOOL (*)(CtSyncState, BOOL), BOOL (*)(int, void*, CtSyncRecordState));
  void* reserved2[6];
  UINT32 (*CtDateToDays)(const TmDate* pDate);
  BOOL (*CtDaysToDate)(UINT32 days, TmDate* pDate);
  BOOL (*CtSimClose)();
  BOOL (*CtSimReadRecord)(int fileID, INT32 index, CtSimRecordCallback callback);
  BOOL (*CtSetThumbNailBitmap)();
  void* (*CtGetThumbNailBitmap)();
  BOOL (*CtRemoveThumbNailFile)();
  BOOL (*CtFreeThumbNailBitmap)(void* bmp);
};
struct TCtSvc {
  ECtSvc* pVtblECtSvc;
  UINT32 sb;
  INT32 refCount;
};
extern TCtSvc ctsvc;

BOOL CtSvcDispatch(UINT32 action, ULONG param1, ULONG param2, void* pParam3);
BOOL CtSvcStart();
BOOL CtSvcStop();
BOOL CtSvcStartMSISDN();
BOOL CtSvcLoadMSISDN();
extern UINT32 gCtInitializeTime;
struct WmEventHandler;
// The service's event-handler description (name "CtSvc", state, event map).
WmEventHandler* CtSvcGetInstance();

// ---- Change callbacks and synchronisation slots ----------------------------------------
typedef BOOL (*CtSyncCtInfoWithAppsCallback)(const CtRecord* pRecord, const CtRecord* pOther,
                                             CtManipulateType type);
typedef BOOL (*CtSyncSdInfoWithBuddyCallback)(const CtSpeedDialRecord* pRecord,
                                              const CtSpeedDialRecord* pOther,
                                              CtSpeedDialManipulateType type);
typedef BOOL (*CtSyncStateCallback)(CtSyncState state, BOOL param);
typedef BOOL (*CtSyncResultCallback)(int index, void* pRecord, CtSyncRecordState state);

extern CtSyncCtInfoWithAppsCallback gpCtSyncCtInfoWithAppsCallback[CT_CALLBACK_MAX];
extern int gCtSyncCtInfoWithAppsCallbackCnt;
extern CtSyncSdInfoWithBuddyCallback gpCtSyncSdInfoWithBuddyCallback[CT_CALLBACK_MAX];
extern int gCtSyncSdInfoWithBuddyCallbackCnt;
extern CtSyncStateCallback gCtSyncStateCallback;
extern CtSyncResultCallback gCtSyncResultCallback;
extern CtSyncResultCallback gpCtSyncResultCallback;
extern BOOL gbCtSvcWriteChangeLog;
extern BOOL gbCtStartPhoneSync;
extern BOOL gbCtStartSIMSync;

// An eleventh callback is refused with FALSE.
BOOL CtRegisterCtInfoManipulateCallback(CtSyncCtInfoWithAppsCallback callback);
BOOL CtUnregisterCtInfoManipulateCallback(CtSyncCtInfoWithAppsCallback callback);
BOOL CtRegisterCtSdInfoManipulateCallback(CtSyncSdInfoWithBuddyCallback callback);
BOOL CtRegisterSyncCallback(CtSyncStateCallback stateCallback, CtSyncResultCallback resultCallback);
// Stores the service's last error (code << 16 | the module); 0 stores nothing.
void _CtSetLastError(int code = 0);
// The reasons it is given.
constexpr int CT_ERR_CHARSET_NOT_READ = 1;  // a card's text in a character set not read

// ---- Settings of "CtSet.ini" ------------------------------------------------------------
BOOL CtSetDefaultGroupFlag();
int CtGetDefaultGroupFlag();
BOOL CtSetDefaultGroupNameFlag();
int CtGetDefaultGroupNameFlag(int index);
BOOL CtCheckDefaultGroupNameFlag(int index);
BOOL _CtSetDefaultContactFlag();
int _CtGetDefaultContactFlag();
BOOL _CtSetDefaultContactNameFlag();
BOOL CtSetDeviceType(CtDeviceType type);
BOOL CtGetDeviceType(CtDeviceType* pType);
BOOL CtSvcSetCtSetting(CtSettings kind, int value);
BOOL CtSvcGetCtSetting(CtSettings kind, int* pValue);
BOOL CtSvcSetSDViewType(CtSpeedDialViewType type);
BOOL CtSvcGetSDViewType(int* pType);
BOOL CtIsEnableStoreEmailinSIM();
BOOL CtStartSync();
BOOL CtEndSync();
int CtGetUniqueID();

// ---- SIM card identity -----------------------------------------------------------------------
BOOL CtSimIsChanged();
BOOL CtCheckICCID();
BOOL CtUpdateSimType(CtSimType type);
int CtReadSimTypeInfo();
BOOL CtUpdateSimTypeInfo(int info);
BOOL CtIsRecordAccessable(CtRecordType type);

// ---- Own contact card --------------------------------------------------------------------
BOOL CtUpdateMyRecord(const CtRecord* pRecord);
BOOL CtReadMyRecord(CtRecord* pRecord);
BOOL CtMDbAdpRead(CtRecord* pRecord);
BOOL CtMDbAdpUpdate(CtRecord* pRecord);
BOOL CtMDbAdpWrite(CtRecord* pRecord);
BOOL CtMDbAdpDelete();
constexpr const char* CT_MY_VCARD_FILE = "/User/Ct/myaddress.vcf";

// ---- Number, text and date helpers ------------------------------------------------------
int CtSvcGetDigitsCount2Compare();
BOOL CtSvcGetSrchPhNumSubstring(const char* szSrc, char* szDest);
BOOL CtConvert2ValidPhoneNumber(char* szNumber, BOOL bRemovePlus, BOOL* pbFlag);
BOOL CtSvcCheckValidNumber(const char* szNumber);
BOOL CtSvcCheckValidAddress(const char* szAddr);
BOOL CtSvcChar2LowerMchar(WCHAR* pDest, int size, const char* szSrc);
BOOL CtSvcStrToLower(const char* szSrc, char* szDest, int destSize);
// Copies the text with every apostrophe and percent sign doubled; the
// destination holds 2 * strlen(szSrc) + 1 bytes.
BOOL CtSvcConvQueryString(const char* szSrc, char* szDest);
BOOL CtRemoveUnSupportedChar(char* szLawString);
BOOL CtAppIsUTF8(const char* szSrc);
UINT32 CtDateToDays(const TmDate* pDate);
BOOL CtDaysToDate(UINT32 days, TmDate* pDate);
BOOL CtGetDateAfterNDays(const TmDate* pDate, TmDate* pResult, int nDays);
BOOL CtCompareDate(const TmDate* pDate1, const TmDate* pDate2);

// ---- Caller pictures, share-picture cache, motion dial ------------------------------------
// Bitmaps are the window system's (released with its _WmFreeBitmap).
struct tagWMBITMAP;
typedef tagWMBITMAP WmBitmap;
constexpr UINT32 CT_CALLER_ID_SIZE_MAX = 3264 * 2448;  // bytes of a caller-picture file
constexpr UINT32 CT_CALLER_ID_GIF_SIZE_MAX = 1310720;  // bytes of a GIF caller picture
constexpr int CT_CALLER_ID_TRIAL_W = 128, CT_CALLER_ID_TRIAL_H = 84;  // trial decode
constexpr int CT_MOTION_DIAL_PICTURE_SIZE = 165;
constexpr int CT_MEDIA_FOLDER_FULL = 999;  // files of a full media folder
constexpr int CT_FILE_PATH_MAX = 256;

struct Ct2PictMsg {
  char szName[151];
  char szAddr[301];
};
struct CtMotionDialInfo {
  char szName[151];
  char szNumber[42];
  WmBitmap* pCtCallerID;  // owned by the caller
  int iCtDbindex;
  int iCtPhoneindex;
  int iStorage;  // 0 phone contact, 1 a record held on the SIM
};

BOOL CtSvcGetAvailbleCallerID(const char* szFileName);
WmBitmap* CtSvcGetThumbNailBitmap(const char* szFileName, int width, int height);
BOOL __CtSvcContactFlashIsSWFExt(const char* szFileName);
BOOL CtIsFileFull(const char* szFileName);
// pszDestFilePathName holds CT_FILE_PATH_MAX bytes.
BOOL CtSvcGetFilePathName4PhoneMemory(const char* pszSrcFilePathName, char* pszDestFilePathName);
BOOL CtSvcSetContact2SharePicture(const Ct2PictMsg* pRecord);
BOOL CtSvcGetCachedContact2SharePicture(Ct2PictMsg* pRecord);
BOOL CtSvcConvert2MotionDial(CtRecord record, int iSelectedPhoneNumberIndex,
                             CtMotionDialInfo* pInfo);
BOOL CtDbGetMotionDilaInfo(CtMotionDialInfo* pMotionDialInfo);
// Quick-search hooks: TRUE while the SIM phonebook is loaded.
BOOL CtSvcDeleteAllAdnRecordInQsData();
BOOL CtSvcAddAdnRecords2QsData();

// ---- Widgets -------------------------------------------------------------------------------
BOOL CtSvcResetNTouchBirthdayWidget();
BOOL CtSvcUpdateTopNWidget(int iUpdateIndex);
BOOL CtSvcUpdateBuddyWidget(int iUpdateIndex);
BOOL CtSvcResetNTouchTopNWidget();
BOOL CtSvcResetNTouchBuddyWidget();

// ---- vCard conversion ----------------------------------------------------------------------
BOOL CtConvertRecord2VCard(const CtRecord* pContact, char** pObject, int);
BOOL CtConvertRecord2VCard4PBAP(const CtRecord* pContact, char** pObject, int);
BOOL CtConvertVCard2Record(const char* pObject, CtRecord* pContact);
BOOL CtFreeVcard(char* pVCard);
BOOL CtConvertAllRecordToBackupVcardPhone(char** pObject);
BOOL CtConvertAllRecordToBackupVcardSIM(char** pObject);
BOOL CtConvertBackupVcardToAllRecord(char** pObject);
BOOL CtIsVcfToDetailValid(const char* szFileName);
BOOL CtMakeVcardFile(const CtRecord* pContact, char* szFilePath);
