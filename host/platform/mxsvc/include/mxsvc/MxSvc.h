// The media service (a demand-paged service on the target) as far as the
// media-transfer responder and the camera device's worker call it: every
// file and folder under the phone's media root "/Media" and the card's root
// "/Mount/Mmc" has an index in the service's file tables, MMSVCDBPHONETABLE
// and MMSVCDBMMCTABLE of the phone database (columns FI_IDX, FI_PATH the
// folder below the root with a trailing "/", FI_NAME, then kind, size, date
// and locks). Phone indexes count from 1, card indexes from 5,000,000. The
// responder's object handles are these indexes.
//
// The tables follow the file system through the update calls (a created,
// deleted, copied, moved or renamed file or folder) and through a scan that
// indexes what is on a volume and drops what is gone. Lists hand out
// MxSvcMtpListInfo records in index order. Calls run in the caller's task.
//
// Relies on the SQL layer and the file manager.
#pragma once

#include <cstdint>

#include "SysTypes.h"

constexpr const char* MXSVC_PHONE_TABLE = "MMSVCDBPHONETABLE";
constexpr const char* MXSVC_CARD_TABLE = "MMSVCDBMMCTABLE";
constexpr UINT32 MXSVC_PHONE_FIRST_INDEX = 1;
constexpr UINT32 MXSVC_CARD_FIRST_INDEX = 5000000;
constexpr int MXSVC_PATH_MAX = 256;

// Kinds of a list and of an entry.
enum MxSvcMtpListType : int {
  MXSVC_MTP_LIST_TYPE_FILE = 0,
  MXSVC_MTP_LIST_TYPE_FOLDER = 1,
  MXSVC_MTP_LIST_TYPE_FILE_FOLDER = 2,
};
enum MxSvcMtpListContentType : int {
  MXSVC_MTP_LIST_CONTENT_FILE = 0,
  MXSVC_MTP_LIST_CONTENT_FOLDER = 1,
};

struct MxSvcMtpListInfo {
  char szPathName[MXSVC_PATH_MAX];  // full path, UTF-8
  int type;                         // MxSvcMtpListContentType
  UINT32 uDbIndex;
  UINT32 uSize;
  UINT32 uCreatedate;  // seconds since 1900
  BOOL bUserLock;
  BOOL bSystemLock;
};

// Creates the two tables when they are missing; TRUE when both exist.
BOOL MxSvcInit();
// Indexes the entries of a storage (0 phone, 1 card) not yet known and drops
// the rows of entries that are gone; marks the card's database loaded.
BOOL MxSvcScanStorage(int storage);
// Forgets the card's database (card removed).
void MxSvcUnloadCard();
BOOL MMSvcMMCMgrIsMMCLoaded();
// The index the next new entry of a storage gets.
UINT32 MxSvcGetNextFileIndex(int storage);

// File-system updates; TRUE when the tables follow.
BOOL MxSvcFsUpdateCreateDir(const char* path);
BOOL MxSvcFsUpdateCreateFile(const char* path);
BOOL MxSvcFsUpdateDeleteFile(const char* path);  // a folder with everything below it too
BOOL MxSvcFsUpdateCopyFile(const char* src, const char* dst);
BOOL MxSvcFsUpdateMoveFile(const char* src, const char* dst);
BOOL MxSvcFsUpdateRenameDir(const char* src, const char* dst);
BOOL MxSvcFsUpdateRenameFile(const char* src, const char* dst);
BOOL MxSvcFsUpdateFileSize(const char* path);
BOOL MxSvcFsSetSystemFile(const char* path, BOOL bSystem);
BOOL MxSvcFsIsContentsFull(const char* dir);
// The folder part of a path (before the last "/"); FALSE for none.
BOOL MxSvcFsGetParentPath(const char* path, char* parent, int size);

// Lists of a folder (bIncSub: with everything below it): the number of
// entries, and up to `count` of them from `start` on in index order.
int MxScMtpGetAllListCnt(int listType, BOOL bIncSub, const char* path);
int MxSvcMtpGetAllList(int listType, BOOL bIncSub, const char* path, int start, int count,
                       MxSvcMtpListInfo* records);
// The index of a path, 0 when it has none.
UINT32 MxSvcGetIndexByPath(const char* path);

// File lists of one folder (a snapshot taken at creation): kind 0 files,
// 1 folders, 2 both, in index order. A handle, -1 on failure.
struct MxSvcFileListItem {
  UINT32 index;
  char name[MXSVC_PATH_MAX];
  UINT32 size;
  UINT32 uCreatedate;
  int type;  // MxSvcMtpListContentType
  BOOL bUserLock;
  BOOL bSystemLock;
};
constexpr int MXSVC_FILE_LIST_MAX = 8;  // lists open at the same time
int MxSvcFileListCreate(const char* folder, int kind);
int MxSvcFileListGetTotalCount(int hList);
BOOL MxSvcFileListGetItem(int hList, int i, MxSvcFileListItem* pItem);
void MxSvcFileListDestroy(int hList);

// Registration of a new file by its writer (the camera's picture saves): a
// transaction is opened on the file's path, the file is registered (indexed
// like a created file; `option` 0 is an ordinary file, the only kind the
// writers give), and the transaction is closed. Registering works with or
// without an open transaction. At most MXSVC_REGISTER_MAX transactions are
// open at a time; opening one on a path that has one, or on a path outside
// the media roots, fails, and so does closing one that is not open.
constexpr int MXSVC_REGISTER_MAX = 4;
BOOL MxSvcStartRegisterTransaction(const char* path);
BOOL MxSvcFsRegisterFile(const char* path, int option);
BOOL MxSvcEndRegisterTransaction(const char* path);
// TRUE while a transaction is open on the path.
BOOL MxSvcIsRegisterTransactionOpen(const char* path);
// Forgets every open transaction (a new power cycle).
void MxSvcResetRegisterTransactions();
