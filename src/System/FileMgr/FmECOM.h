// The file manager component: its object TFileMgr with the open-file,
// open-directory and attribute-cache tables, the operation tables of the
// file systems and the seven-slot mount table, and its interface table
// EFileMgr registered under CID_FILEMGR.
//
// Relies on: FileMgr.h (records), OemFileMgr.h (FmVFuncs), SysBase (class
// registry), the OS layer (the recursive mutex "FileMgr").
#pragma once

#include "FileMgr.h"
#include "FmAsyncAPI.h"
#include "OemFileMgr.h"

// Head of every table entry.
struct FmObj {
  BOOL bUsed;
  INT32 iVol;  // volume slot of the object
};

// One open file.
struct FmFile {
  FmObj obj;
  INT32 fileDesc;   // file system's descriptor; -1 once dropped; negated when freed
  UINT32 openMode;  // mode bits as opened (append implies write)
  char szPathName[FM_FILEPATH_LEN_MAX];  // resolved path; first byte 0xE5 when freed
  WCHAR wszLowCasePathName[FM_FILEPATH_LEN_MAX];
  UINT32 uNameHash;  // sum of the lower-case code units
  UINT32 uWstrLen;   // number of UCS-2 characters
};

// One open directory.
struct FmDir {
  FmObj obj;
  INT32 dirDesc;
  char szPathName[FM_FILEPATH_LEN_MAX];
};

// Per-handle attribute cache: usable when bUsed and not bDirty.
struct FmAttributeCache {
  BOOL bUsed;
  FmFileAttribute fileAttr;
  BOOL bDirty;
};

struct EFileMgr {
  UINT32 (*AddRef)();
  UINT32 (*Release)();
  BOOL (*Dispatch)(UINT32 action, ULONG param1, ULONG param2, void* pParam3);
  HFile (*CreateFile)(const char*, UINT32);
  HFile (*OpenFile)(const char*, UINT32);
  BOOL (*CloseFile)(HFile);
  BOOL (*ReadFile)(HFile, void*, UINT32, UINT32*);
  BOOL (*WriteFile)(HFile, const void*, UINT32);
  BOOL (*FlushFile)(HFile);
  BOOL (*RemoveFile)(const char*);
  BOOL (*MoveFile)(const char*, const char*);
  BOOL (*SeekFile)(HFile, int, INT32);
  INT32 (*TellFile)(HFile);
  BOOL (*RewindFile)(HFile);
  BOOL (*GetFileAttributes)(const char*, FmFileAttribute*);
  BOOL (*FGetFileAttributes)(HObj, FmEntryType, FmFileAttribute*);
  BOOL (*SetFileAttributes)(const char*, UINT32);
  BOOL (*SetFileTime)(const char*, TmDateTime);
  BOOL (*TruncateFile)(HFile, UINT32);
  BOOL (*CopyFile)(const char*, const char*, BOOL);
  BOOL (*CreateDir)(const char*);
  HDir (*OpenDir)(const char*);
  BOOL (*CloseDir)(HDir);
  BOOL (*RemoveDir)(const char*);
  BOOL (*RemoveDirEx)(const char*);
  BOOL (*ReadDir)(HDir, FmDirEntry*);
  BOOL (*MountVolume)(const char*, const char*, FmFsType, FmPartitionType, int*);
  BOOL (*UnmountVolume)(int, FmPartitionType);
  BOOL (*GetVolumeStat)(int, FmVolumeStat*);
  BOOL (*FormatVolume)(FmFsType, FmPartitionType);
  BOOL (*GetVolumeLabel)(const char*, char*);
  BOOL (*SetVolumeLabel)(const char*, const char*);
  void (*GetFileExtEx)(const char*, char*, int);
  void (*GetFileNameEx)(const char*, char*, int);
  BOOL (*IsOpenedFile)(const char*);
  HOpenQuery (*OpenEntryQuery)();
  BOOL (*ReadOpenedEntry)(HOpenQuery, FmOpenEntry*);
  BOOL (*CloseEntryQuery)(HOpenQuery);
  BOOL (*GetQuotaStat)(const char*, FmEntryType, FmQuotaStat*);
  // Asynchronous operations (FmAsyncAPI.h).
  INT32 (*AsyncRemoveFile)(const char*, FmNotifyCallback);
  INT32 (*AsyncMoveFile)(const char*, const char*, FmNotifyCallback);
  INT32 (*AsyncCopyFile)(const char*, const char*, BOOL, FmNotifyCallback);
  INT32 (*AsyncRemoveDirEx)(const char*, FmNotifyCallback);
  BOOL (*AsyncGetOpInfo)(FmAsyncOpID, FmAsyncOpInfo*);
  BOOL (*AsyncStopOperation)(FmAsyncOpID);
};
static_assert(sizeof(EFileMgr) == 45 * sizeof(void*), "EFileMgr has 45 slots");

struct TFileMgr {
  EFileMgr* pVtblEFileMgr;
  ULONG sb;
  UINT32 refCount;
  HMutex hMutex;  // "FileMgr"
  FmFile fileTable[FM_FILE_OPEN_MAX];
  FmDir dirTable[FM_DIR_OPEN_MAX];
  FmAttributeCache fastFileAttribute[FM_FILE_OPEN_MAX];
  FmVFuncs vFuncTable[FM_FS_MAX];
  char aszMountTable[FM_VOL_COUNT_MAX][FM_MOUNT_PATH_BUF];
  char aszRootPath[FM_VOL_COUNT_MAX][FM_MOUNT_PATH_BUF];
  BOOL bMountVol[FM_VOL_COUNT_MAX];
  FmFsType systemType[FM_VOL_COUNT_MAX];
  FmPartitionType partitionType[FM_VOL_COUNT_MAX];
  BOOL bRestoreNeeded;
};

extern TFileMgr fileMgr;
extern EFileMgr fileMgrVtbl;

// Root record: active while a volume is mounted at "/".
struct __MountInfo {
  UINT8 bActivated;
  INT32 iRootVol;
  FmPartitionType rootPartitiontype;
};
extern __MountInfo gRootIsMounted;

// One record of the call profiling ring.
struct __FmApiProfilingLog {
  FmApiType uFmApiType;
  ULONG uCallerLR;  // return address of the caller, pointer-sized
  UINT32 uTimeStampApiStart;
  UINT32 uTimeStampApiEnd;
  HTask hCurrentTask;
  UINT32 iCurrentEventID;
};
extern __FmApiProfilingLog gFmApiProfilingLog[FM_API_PROFILING_LOG_MAX];
extern int iFmApiProfilingLogCounter;

// Latest arguments and results of the main operations, kept for the crash
// dump; written only while the system's exception flag is clear.
extern HFile ghProfileFmCreateFile, ghProfileFmOpenFile, ghProfileFmCloseFile;
extern HFile ghProfileFmReadFile, ghProfileFmWriteFile, ghProfileFmFlushFile;
extern HFile ghProfileFmSeekFile, ghProfileFmTellFile, ghProfileFmRewindFile;
extern HFile ghProfileFmTruncateFile, ghProfileFmFGetFileAttributes;
extern HDir hProfileFmOpenDir, ghProfileFmCloseDir, ghProfileFmReadDir;
extern void* gpBufferProfileFmReadFile;
extern void* gpBufferProfileFmWriteFile;
extern UINT32 guProfileReadLen, guProfileWriteLen, guProfileClusterSize;
extern int giProfilePosition;
extern INT32 giProfileOffset, giProfileTruncateLen;

UINT32 FmAddRef();
UINT32 FmRelease();
