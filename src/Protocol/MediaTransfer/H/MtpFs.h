// The responder's file-operations layer: thin wrappers over the file manager
// that take a path as UTF-8 or UCS-2 with MTP-style results, the bridge to
// the media service that tells its file database of every file or folder
// created, copied, moved, renamed or deleted through MTP and keeps the MTP
// tables in step, and the listings of the media service's file lists with
// the attribute string that carries directory, lock and hidden flags.
//
// Runs on the MTP task; the media service is called synchronously.
//
// Relies on the file manager, the media service, the phone status and the
// object and compressed-name tables.
#pragma once

#include "Mtp.h"

enum CharMode : int { CHAR_TYPE = 0, WCHAR_TYPE = 1 };
enum MtpFileType : int { MTP_FILE_TYPE = 0, MTP_DIR_TYPE = 1, MTP_ALL_TYPE = 2 };
constexpr int MTPFS_ATTRIBUTE_SIZE = 10;
constexpr int MTPFS_PATH_SIZE = 256;

struct MtpFsMxSvcSyncListData {
  UINT32 nUniqueId;
  char szPath[MTPFS_PATH_SIZE];
  UINT32 size;
  char ModifyDate[20];
  char Attribute[MTPFS_ATTRIBUTE_SIZE];
};
struct MtpFsFolderList {
  INT32 nUniqueId;
  char sFullPath[257];
};
// A content record as the attribute string is made from it.
struct MtpFsContent {
  int kind;  // 1 file, 0 folder, 4 or other special kinds
  BOOL bUserLock;
  BOOL bSystemLock;
};

// A directory entry as the handlers get it.
struct mtpfileInfo {
  UINT16 wFileName[769];
  int sType;
  UINT32 fileSize;
  UINT64 creation;  // seconds since 1900 in the low word
  UINT64 modified;
  int type;  // MtpFileType
};

// File wrappers.
HFile iFopen(const void* name, UINT32 mode, int sType);
UINT32 iFread(HFile h, void* buf, UINT32 size);
UINT32 iFwrite(HFile h, const void* buf, UINT32 size);
BOOL iFclose(HFile h);
UINT32 iFseek(HFile h, INT32 offset, int origin);
BOOL iFdelete(const void* name, int sType);
int iCreateDirectory(const void* name, int sType);
int iDeleteDirectory(const void* name, int sType);
// 0 with the first (next) entry of a directory, 1 at the end or on failure.
int iFindFirst(const void* dir, int sType, mtpfileInfo* pInfo, HDir* pHandle,
               FmDirEntry* pDirEntry);
int iFindNext(HDir handle, mtpfileInfo* pInfo, FmDirEntry* pDirEntry);
HFile iFCreateFile(const void* name, UINT32 mode, int sType);
BOOL iFgetAttributes(const void* name, FmFileAttribute* pAttr, int sType);
BOOL iFCopyFile(const char* src, const char* dst, BOOL bFailIfExists);
INT8 iFmove(const void* oldName, const void* newName, int sType);
void iFGetFileExt(const char* path, char* ext);
void iFGetParentPath(const char* path, char* parent);
BOOL iFCheckExternalStorage(const char* path);
// A path argument as UTF-8 (UCS-2 converted) into out (MTPFS_UTF8_SIZE bytes).
constexpr int MTPFS_UTF8_SIZE = 3 * 769 + 1;
void MtpFsPathOf(const void* name, int sType, char* out);

// Media-service bridge.
BOOL MtpFsMxSvcSyncCreateDir(const char* path);
BOOL MtpFsMxSvcSyncCreateFile(const char* path);
BOOL MtpFsMxSvcSyncDeleteDir(const char* path);
BOOL MtpFsMxSvcSyncDeleteFile(const char* path);
BOOL MtpFsMxSvcSyncCopyFile(const char* src, const char* dst);
BOOL MtpFsMxSvcSyncMoveFile(const char* src, const char* dst);
BOOL MtpFsMxSvcSyncRenameDir(const char* src, const char* dst);
BOOL MtpFsMxSvcSyncRenameFile(const char* src, const char* dst);
BOOL MtpFsMxSvcSyncCheckFullDir(const char* dir);
BOOL MtpFsMxSvcFmUpdateFile(const char* path);
BOOL MtpFsMxSvcSetSystemFile(const char* path);
BOOL MtpFsMxSvcSyncCheckCanAccess(const char* path);

// Listings.
int MtpFsMxSvcSyncGetListCnt(int fileType, BOOL bIncSub, const char* basePath);
int MtpFsMxSvcSyncGetList(int fileType, BOOL bIncSub, const char* basePath, int start, int count,
                          MtpFsMxSvcSyncListData* out);
int MtpFsMxSvcSyncGetAllCnt(int storage, int fileType);
int MtpFsMxSvcSyncGetAllList(int storage, int fileType, int start, int count,
                             MtpFsMxSvcSyncListData* out);
// Playlist files of a storage in a new table (the caller frees it with MemFree).
int MtpFsMxSvcSyncGetPlaylistFile(int storage, MtpFsFolderList** pList);
void MtpFsMxSvcSyncSetDateString(ULONG seconds, char* out);
void MtpFsMxSvcSyncSetAttribute(const MtpFsContent* pContent, char* attribute);
UINT32 MtpFsMxSvcSyncGetAttribute(const char* attribute);
BOOL MtpFsMxSvcSyncGetHiddenAttribute(const char* attribute);
// One entry of a folder list and the list (at most 999 entries).
struct MtpFsMxSvcSyncFileInfo {
  UINT32 nUniqueId;
  char FileName[236];
  UINT32 size;
  char ModifyDate[20];
  char Attribute[MTPFS_ATTRIBUTE_SIZE];
};
constexpr int MTPFS_FILE_LIST_MAX = 999;
struct MtpFsMxSvcSyncFileList {
  int Count;
  MtpFsMxSvcSyncFileInfo* pItems[MTPFS_FILE_LIST_MAX];
};
// The entries of one folder into pFileList (freed with
// MtpFsMxSvcSyncFreeFileList); their number, -1 on failure.
int MtpFsMxSvcSyncGetListInDir(int fileType, const char* dirPath,
                               MtpFsMxSvcSyncFileList* pFileList);
void MtpFsMxSvcSyncFreeFileList(MtpFsMxSvcSyncFileList* pFileList);
// Read-only or system folders of a storage, and such files of its root, in
// a new table (the caller frees it with MemFree).
int MtpFsMxSvcSyncGetReadonlyDir(int storage, MtpFsFolderList** pList);
int MtpFsMxSvcSyncGetReadonlyFile(int storage, MtpFsFolderList** pList);
// The folders of a storage sorted by path, for parent look-ups by binary
// search: the count and a new table; the index of the folder holding a
// path (-1 when none); the table freed.
int MtpFsGetParentHandleHead(int storage, MtpFsFolderList** pTable);
int MtpFsGetParentHandleBody(const char* fullPath, const MtpFsFolderList* table, int count);
void MtpFsGetParentHandleTail(MtpFsFolderList* table);

// A path under "/Mount/Mmc" (case ignored).
BOOL MtpFsIsExternalPath(const char* path);
