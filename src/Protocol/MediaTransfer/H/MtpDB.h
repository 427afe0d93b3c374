// The responder's four SQL tables beside the media service's file
// database: object properties (MtpPropertyDB), stored short names with the
// long names the computer gave (MtpCompressDB), playlist membership kept as
// an ini-like profile (MtpReferenceDB) and the snapshot of media indexes for
// a sync partner (MtpSyncDB); their creation and check at start-up, the row
// counters and limits, the column descriptors parsed from the object
// table's schema text, the map between property codes and columns, the
// rules for text in statements, and the timed clean-ups of stale rows.
//
// MTP task only; nothing here locks. Every text value from outside passes
// the SQL layer's literal conversion before it stands between quotes; a
// converted value longer than 256 bytes refuses the operation.
//
// Relies on the SQL layer, the file manager and the main control's timers.
#pragma once

#include "Mtp.h"
#include "dbkit/Db2Sql.h"

constexpr const char* MTPDB_PROPERTY_TABLE = "MtpPropertyDB";
constexpr const char* MTPDB_COMPRESS_TABLE = "MtpCompressDB";
constexpr const char* MTPDB_REFERENCE_TABLE = "MtpReferenceDB";
constexpr const char* MTPDB_SYNC_TABLE = "MtpSyncDB";
extern const char MTPDB_CREATE_TABLE[];
extern const char MTPDB_INSERT_TABLE[];

// Row limits, checked before each insert.
constexpr int MTPDB_PROPERTY_MAX = 10000;
constexpr int MTPDB_COMPRESS_MAX = 10000;
constexpr int MTPDB_REFERENCE_MAX = 10000;
constexpr int MTPDB_SYNC_MAX = 20000;
// Longest converted text value in a statement, and the size of text read back.
constexpr int MTPDB_VALUE_MAX = 256;
constexpr int MTPDB_STRING_SIZE = 512;
// Room for the literal form of any value the tables take (quotes doubled).
constexpr int MTPDB_CONVERT_SIZE = 2 * 900 + 1;
constexpr int MTPDB_DESCRIPTOR_COUNT = 100;
constexpr int MTPDB_PROPERTY_COLUMNS = 49;
// The text of a tag that a file does not carry (an album without a name).
constexpr const char* MTPDB_UNKNOWN_TAG = "Unknown";

enum EMtpDbTable : int {
  MTPDB_TABLE_PROP = 0,
  MTPDB_TABLE_COMP = 1,
  MTPDB_TABLE_REFR = 2,
  MTPDB_TABLE_SYNC = 3,
};
enum MtpDBPropertyType : int {
  MTPDB_TYPE_INT = 0,
  MTPDB_TYPE_STR = 1,
  MTPDB_TYPE_WSTR = 2,
  MTPDB_TYPE_UNKNOWN = 3,
};
enum MtpCompressDBField : int {
  MTPCOMPDB_INDEX = 0,
  MTPCOMPDB_IS_EXTERNAL = 1,
  MTPCOMPDB_VIRTUAL_FILE = 2,
  MTPCOMPDB_VIRTUAL_PATH = 3,
  MTPCOMPDB_ORIGIN_FILE = 4,
  MTPCOMPDB_IS_EXISTED = 5,
};
enum MtpReferenceDBField : int {
  MTPREFDB_INDEX = 0,
  MTPREFDB_KEYVAL = 1,
  MTPREFDB_REFVAL = 2,
  MTPREFDB_IS_EXTERNAL = 3,
  MTPREFDB_FILENAME = 4,
  MTPREFDB_EXTENSION = 5,
  MTPREFDB_RETVAL = 6,
};
enum MtpSyncDBField : int {
  MTPSYNCDB_FIELD_UID = 0,
  MTPSYNCDB_FIELD_STORAGE = 1,
  MTPSYNCDB_FIELD_STATUS = 2,
};
enum MtpSyncDBUpdate : int {
  MTPSYNCDB_UPDATE_NONE = 0,
  MTPSYNCDB_UPDATE_ADD = 1,
  MTPSYNCDB_UPDATE_DEL = 2,
  MTPSYNCDB_UPDATE_MOD = 3,
  MTPSYNCDB_UPDATE_ALL = 4,
};

// Property codes of this system's own that address object-table columns.
constexpr UINT32 MTP_OBJ_FULLPATH_FOR_DB = 0xFE01;
constexpr UINT32 MTP_OBJ_BOOL_EXTERNAL_FOR_DB = 0xFE03;
constexpr UINT32 MTP_OBJ_BOOL_EXISTED_FOR_DB = 0xFE04;
enum : UINT32 {
  MTP_OBJ_PROPERTYCODE_STORAGEID = 0xDC01,
  MTP_OBJ_PROPERTYCODE_OBJECTFORMAT = 0xDC02,
  MTP_OBJ_PROPERTYCODE_PROTECTIONSTATUS = 0xDC03,
  MTP_OBJ_PROPERTYCODE_OBJECTSIZE = 0xDC04,
  MTP_OBJ_PROPERTYCODE_ASSOCIATIONTYPE = 0xDC05,
  MTP_OBJ_PROPERTYCODE_OBJECTFILENAME = 0xDC07,
  MTP_OBJ_PROPERTYCODE_DATECREATED = 0xDC08,
  MTP_OBJ_PROPERTYCODE_DATEMODIFIED = 0xDC09,
  MTP_OBJ_PROPERTYCODE_KEYWORDS = 0xDC0A,
  MTP_OBJ_PROPERTYCODE_PARENT = 0xDC0B,
  MTP_OBJ_PROPERTYCODE_PERSISTENTGUID = 0xDC41,
  MTP_OBJ_PROPERTYCODE_NAME = 0xDC44,
  MTP_OBJ_PROPERTYCODE_ARTIST = 0xDC46,
  MTP_OBJ_PROPERTYCODE_DESCRIPTION = 0xDC48,
  MTP_OBJ_PROPERTYCODE_NONCONSUMABLE = 0xDC4F,
  MTP_OBJ_PROPERTYCODE_REPRESENTATIVESAMPLEDATA = 0xDC86,
  MTP_OBJ_PROPERTYCODE_DURATION = 0xDC89,
  MTP_OBJ_PROPERTYCODE_USERRATING = 0xDC8A,
  MTP_OBJ_PROPERTYCODE_TRACK = 0xDC8B,
  MTP_OBJ_PROPERTYCODE_GENRE = 0xDC8C,
  MTP_OBJ_PROPERTYCODE_USECOUNT = 0xDC91,
  MTP_OBJ_PROPERTYCODE_SKIPCOUNT = 0xDC92,
  MTP_OBJ_PROPERTYCODE_LASTACCESSED = 0xDC93,
  MTP_OBJ_PROPERTYCODE_PARENTALRATING = 0xDC94,
  MTP_OBJ_PROPERTYCODE_METAGENRE = 0xDC95,
  MTP_OBJ_PROPERTYCODE_COMPOSER = 0xDC96,
  MTP_OBJ_PROPERTYCODE_SUBTITLE = 0xDC98,
  MTP_OBJ_PROPERTYCODE_ORIGINALRELEASEDATE = 0xDC99,
  MTP_OBJ_PROPERTYCODE_ALBUMNAME = 0xDC9A,
  MTP_OBJ_PROPERTYCODE_ALBUMARTIST = 0xDC9B,
  MTP_OBJ_PROPERTYCODE_MOOD = 0xDC9C,
  MTP_OBJ_PROPERTYCODE_DRMSTATUS = 0xDC9D,
  MTP_OBJ_PROPERTYCODE_SUBDESCRIPTION = 0xDC9E,
  MTP_OBJ_PROPERTYCODE_PURCHASE_ALBTRK = 0xD901,
  MTP_OBJ_PROPERTYCODE_TOTALBITRATE = 0xDE91,
  MTP_OBJ_PROPERTYCODE_BITRATETYPE = 0xDE92,
  MTP_OBJ_PROPERTYCODE_SAMPLERATE = 0xDE93,
  MTP_OBJ_PROPERTYCODE_NUMBEROFCHANNELS = 0xDE94,
  MTP_OBJ_PROPERTYCODE_AUDIOBITDEPTH = 0xDE95,
  MTP_OBJ_PROPERTYCODE_AUDIOWAVECODEC = 0xDE99,
  MTP_OBJ_PROPERTYCODE_AUDIOBITRATE = 0xDE9A,
  MTP_OBJ_PROPERTYCODE_VIDEOBITRATE = 0xDE9C,
  MTP_OBJ_PROPERTYCODE_FRAMESPER1KSECONDS = 0xDE9D,
  MTP_OBJ_PROPERTYCODE_KEYFRAMEDISTANCE = 0xDE9E,
  MTP_OBJ_PROPERTYCODE_BUFFERSIZE = 0xDE9F,
  MTP_OBJ_PROPERTYCODE_ENCODINGQUALITY = 0xDEA0,
};

struct SMtpDbStatus {
  BOOL bProp, bComp, bRefr, bSync;
};
struct MtpDbStatInfo {
  INT32 nPropertyDb, nCompressDb, nReferenceDb, nSyncDb;
};
struct MtpDBProperty {
  INT32 type;  // MtpDBPropertyType
  char fieldName[32];
};
extern SMtpDbStatus gMtpDbTable;
extern MtpDbStatInfo gMtpDbStatInfo;
extern MtpDBProperty gMtpDBProperty[MTPDB_DESCRIPTOR_COUNT];
// Prepared-statement slots, -1 when none.
extern hDb2Stmt ginthStmt, gintEmbedStmt, gRefStmt, gRefSelStmt, gRefSelCacheStmt, gRefDelStmt,
    gRefDelMemberStmt, gCompSelStmt;

// ---- Start-up and shared rules ------------------------------------------------------------
BOOL MtpDBInitBootTime();
BOOL MtpDBInitAllFirstTime();
BOOL MtpDBInit();
BOOL MtpReferenceDBInitOneTime();
BOOL MtpReferenceDBInit();
BOOL MtpCompressDBInit();
BOOL MtpSyncDbInit();
void MtpDBInitTable();
BOOL MtpDBDeInitAllFirstTime();
BOOL MtpDBCheckAllTable(int table);
BOOL MtpReferenceDBIsExist();
int __MtpDBConvertProperty2Index(UINT32 property);
int __MtpDBConvertIndex2Property(int index);
void __MtpDBConvertIndex2Field(int index, char* field);
int __MtpDBConvertField2Index(const char* field);
// The literal form of src into dst (MTPDB_CONVERT_SIZE bytes); its length.
int MtpDBConvertString(const char* src, char* dst, int startPos);
void MtpDBConvertToUpperCase(const char* src, char* dst, int nMax);
void __MtpGetFirstFileName(char* out, const char* name);
void __MtpGetFileName(char* out, const char* fullPath);

// ---- Object property table -----------------------------------------------------------------
struct MtpDbMetaDataInfo {
  char szTitle[257], szArtist[257], szGenre[257], szAlbum[257], szComposer[257];
  char szDesc[513];
  INT32 iRating, iDuration, iTrackNum, nPlayedCount;
};
struct MtpDbEmbeddedProperty {
  const char* fullpath;
  const char *pAlbum, *pArtist, *pYear, *pGenre, *pTitle, *pDesc;
  INT32 lDuration, lTrackNum, lBitrate, lSamplerate, lChannel;
};
BOOL MtpDBInsertRecord(UINT32 handle, const char* fileName);
BOOL MtpDBDeleteRecord(UINT32 handle, const char* fileName);
BOOL MtpDBDeleteRecordByFullpath(const char* path);
BOOL MtpDBDeleteRecordByFullpathBulk(const char* path);
BOOL MtpDBDeleteRecordByFullpathBulkEnd();
BOOL MtpDBDeleteRecordByStorage(int sel);
BOOL MtpDBDeleteRecordByNonExisted(int mark);
BOOL MtpDBDeleteRecordByNonExistedInternal(int mark);
BOOL MtpDBInitExistedField();
BOOL MtpDBDeleteTable();
BOOL MtpDBCheckAndDelete();
BOOL MtpDBCheckAndDeleteByHandleName(UINT32 handle, const char* name);
BOOL MtpDBCheckAndDeleteByFullpath(const char* path);
BOOL MtpDBUpdateRecord(UINT32 handle, const char* fileName, UINT32 property, const void* value);
BOOL MtpDBUpdateRecordByFullpath(const char* path, UINT32 property, const void* value);
BOOL MtpDBUpdateValueByProperty(UINT32 changeCode, const char* changeValue, UINT32 whereCode,
                                const char* whereValue);
// out: a 32-bit integer for an integer column, MTPDB_STRING_SIZE bytes of text otherwise.
BOOL MtpDBSelectRecord(UINT32 handle, const char* fileName, UINT32 property, void* out);
BOOL MtpDBSelectRecordByFullpath(const char* path, UINT32 property, char* textOut, INT32* intOut);
BOOL MtpDBSelectValueByProperty(void* out, UINT32 property, const char* path);
BOOL MtpDBSelectRecordByFullpathHead(const char* path, hDb2Stmt* pStmt, Db2Bind** pResults);
BOOL MtpDBSelectRecordByFullpathBody(UINT32 property, char* textOut, INT32* intOut,
                                     const Db2Bind* results);
BOOL MtpDBSelectRecordByFullpathTail(hDb2Stmt stmt);
BOOL MtpDBCopyRecordByFullpath(const char* srcPath, const char* dstPath);
BOOL MtpDBInsertMetadataFromEmbedded(const MtpDbEmbeddedProperty* pTags);
BOOL MtpDBSelectMetadata(const char* path, MtpDbMetaDataInfo* pInfo);
BOOL MtpDBUpdateMetadata(const char* path, const MtpDbMetaDataInfo* pInfo);

// ---- Compressed-name table -----------------------------------------------------------------
constexpr int MTPCOMPDB_ORIGIN_SIZE = 768;
BOOL MtpCompressDBInsertRecord(const char* virtualFilename, const char* virtualFullpath,
                               BOOL bIsExternal, const char* originFilename);
BOOL MtpCompressDBSelectRecord(const char* virtualFilename, const char* virtualFullpath,
                               char* originFilename);
BOOL MtpCompressDBDeleteRecord(const char* virtualFullpath);
BOOL MtpCompressDBCopyRecord(const char* srcVirtualPath, const char* dstVirtualPath);
BOOL MtpCompressDBDeleteByStorage(int sel);
BOOL MtpCompressDBCheckAndDelete(const char* virtualFilename, const char* virtualFullpath);
BOOL MtpCompressDBDeleteTable();

// ---- Sync-status table ---------------------------------------------------------------------
struct MtpSyncDbData {
  UINT32 nUid;
  UINT8 nStorage;
  UINT8 nStatus;
};
BOOL MtpSyncDbUpdateItem(int storage, int update, UINT32 uid);
BOOL MtpSyncDbSaveItems(const MtpSyncDbData* pData, int count);
int MtpSyncDbGetItemCount(int storage, int update);
int MtpSyncDbLoadItems(int storage, int update, int offset, int max, MtpSyncDbData* pData);
BOOL MtpSyncDbFlushItems(int storage, int update);

// ---- Reference table -----------------------------------------------------------------------
constexpr const char* MTPREFDB_REFERENCER = "Referencer";
BOOL MtpReferenceDBInsertRecord(const char* reference, const char* key, const char* value);
BOOL MtpReferenceDBInsertRecordNoCommit(const char* reference, const char* key, const char* value);
int MtpReferenceDBSelectRecord(const char* reference, const char* key, char* out);
int MtpReferenceDBSelectRecordCache(const char* reference, const char* key, char* out);
BOOL MtpReferenceDBIsDuplicate(const char* reference, const char* key, const char* value);
int MtpReferenceDBSelectTotalRecord(const char* reference, BOOL bList);
BOOL MtpReferenceDBDeleteRefVal(const char* path);
BOOL MtpReferenceDBDeleteRefValNoCommit(const char* path);
BOOL MtpReferenceDBRename(const char* oldPath, const char* newPath);
BOOL MtpReferenceDBDeleteByStorage(int sel);
BOOL MtpReferenceDBDeleteTableByStorage();
BOOL MtpReferenceDBDeleteTable();
BOOL MtpReferenceDBGarbageCollect(int sel);
BOOL MtpReferenceDBGarbageCollectAuto();
void __MtpReferenceDBCacheClear(const char* path);
// The number of keys cached now (tests and logs).
int MtpReferenceDBCacheCount();
enum MtpRefDbSyncError : int { MTPREFDB_SYNC_SUCCESS = 0, MTPREFDB_SYNC_ERROR = 1 };
typedef void (*MtpRefDbSyncCompFn)(int error, int storage);
BOOL MtpReferenceDBSyncRegisterCallback(MtpRefDbSyncCompFn pfComplete, BOOL bUseTask,
                                        BOOL bCheckUSB);
BOOL MtpReferenceDBSync();
void MtpReferenceDBSyncUnRegisterCallback();
BOOL MtpReferenceDBCheckSyncList(const char* path);
// The step drivers: the task form posts the sync message to the MTP task,
// the timer form ("MtpSyncRefDbTimer", 50 ms) runs one step itself.
void MtpReferenceDbSyncTaskCallback();
void MtpReferenceDbSyncTimerCallback(HTimer hTimer, ULONG parameter);

// A list of playlist paths for the sync: the ".pla" files of one storage
// or the playlists the table registers there. It grows 25 entries at a time.
struct MtpReferenceDbSyncData {
  BOOL bFound;
  char sPathName[257];
};
struct MtpReferenceDbSync {
  int nCurrPos, nUsedCount, nAllocCount;
  MtpReferenceDbSyncData* pSyncData;
};
void MtpReferenceDBInitSyncList(MtpReferenceDbSync* list);
BOOL MtpReferenceDBInsertSyncList(const char* path, MtpReferenceDbSync* list);
BOOL MtpReferenceDBGatherSyncList(int sel, MtpReferenceDbSync* list);
// One step of the sync: at most 250 additions, then at most 250 deletions;
// TRUE (finished) only when neither list had anything left to read.
BOOL MtpReferenceDBSyncCore(MtpReferenceDbSync* fileList, MtpReferenceDbSync* dbList);

// ---- Clean-ups -----------------------------------------------------------------------------
struct MtpDbGarbageInfo {
  INT32 bFinish, bClosed, nCurrentNum;
};
extern MtpDbGarbageInfo gMtpDbGarbage, gMtpRefDbGarbage;
void MtpDBGarbageCollectStart(BOOL bEnable);
void MtpDBGarbageCollectStop(BOOL bResume);
void MtpDBGarbageCollectCallback(HTimer hTimer, ULONG parameter);
void MtpReferenceDBGarbageCollectStart(BOOL bEnable);
void MtpReferenceDBGarbageCollectStop(BOOL bResume);
void MtpReferenceDBGarbageCollectCallback(HTimer hTimer, ULONG parameter);
BOOL MtpCompressGarbageCollector(int sel);
void MtpCompressGarbageCollectorCallback(HTimer hTimer, ULONG parameter);

// ---- Small helpers of the table code -------------------------------------------------------
// Copies a value into a bound parameter (at most maxLen bytes of text).
void MtpDbBindInt(Db2Bind* p, INT32 value);
void MtpDbBindText(Db2Bind* p, const char* text, int maxLen);
// A result field as an integer (0 when null) or as text into out (size bytes).
INT32 MtpDbResInt(const Db2Bind& f);
BOOL MtpDbResText(const Db2Bind& f, char* out, int size);
// Db2GetColumn as an integer (0 when null) and as text ("" when null).
INT32 MtpDbColInt(int column);
// Whether the card holds a usable volume (card state 1 to 3).
BOOL MtpCardPresent();
// The media service's card database is loaded.
BOOL MtpFsMxSvcDBGenerated(int storage);
