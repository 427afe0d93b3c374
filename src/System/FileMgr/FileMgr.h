// Public interface of the file manager: the one file API of the platform.
//
// Holds the limits of the file manager's fixed tables, the handle format,
// the shared records of the file API (attributes, listing rows, volume and
// quota statistics, open-entry rows), the open modes and attribute bits, the
// error codes stored as the last error ((code << 16) | MID_FILEMGR), and the
// flat functions every service calls. Paths are absolute UTF-8 paths of the
// platform's single name space; each call is routed to the file system of
// the volume that holds the path (see OemFileMgr.h for that seam).
//
// Relies on: SysBase (types, last error, reports, the calendar's
// TmDateTime). The file manager sits below the time manager (whose NV items
// are stored through it), so it reads the clock through the system base.
#pragma once

#include "SysBase.h"
#include "SysCalendar.h"
#include "SysTypes.h"

// ---- Limits (fixed at build time) -------------------------------------------
constexpr int FM_FILE_OPEN_MAX = 128;        // open-file entries; index 0 never handed out
constexpr int FM_DIR_OPEN_MAX = 32;          // open-directory entries; index 0 never handed out
constexpr int FM_VOL_COUNT_MAX = 7;          // volume slots FM_VOL0..FM_VOL6
constexpr int FM_OPEN_ENTRY_QUERY_MAX = 32;  // open-entry query cursors
constexpr int FM_ATTR_CACHE_MAX = 5;         // entries of the path attribute cache
constexpr UINT32 FM_READ_WRITE_BUFFER_MAX = 4194304;  // largest read or write of one call
constexpr int FM_FILENAME_LEN_MAX = 236;              // a name component is shorter than this
constexpr int FM_FILEPATH_LEN_MAX = 256;              // path buffers (255 characters and NUL)
constexpr int FM_PATH_DEPTH_MAX = 10;                 // deepest allowed path
constexpr UINT32 FM_COPY_BUFFER_LEN = 262144;
constexpr int FM_API_PROFILING_LOG_MAX = 1000;         // records of the call profiling ring
constexpr int FM_MOUNT_PATH_BUF = 258;                 // strings of the volume tables
constexpr UINT32 FM_DELETE_BIG_FILE_SIZE = 104857600;  // largest size a seek extends to
constexpr UINT32 _FM_SEEK_FILL_BUFF_SIZE = 32768;      // zero buffer of seek extension

enum FmVolume : int {
  FM_VOL0 = 0,
  FM_VOL1,
  FM_VOL2,
  FM_VOL3,
  FM_VOL4,
  FM_VOL5,
  FM_VOL6,
};

// ---- Handles -------------------------------------------------------------------
typedef HObj HFile;
typedef HObj HDir;
typedef HObj HOpenQuery;

constexpr HObj FM_HOBJ_TYPE_UNMASK = 0x0FFF;
constexpr HObj FM_HOBJ_TYPE_EXTRACT = 0xF000;

enum FmHObjType : UINT16 {
  FM_HOBJ_TYPE_NONE = 0,
  FM_HOBJ_TYPE_FILE = 0x1000,
  FM_HOBJ_TYPE_DIR = 0x2000,
  FM_HOBJ_TYPE_DRM = 0x4000,
  FM_HOBJ_TYPE_NO_DRM_FILE = 0x8000,
};

// ---- File systems and partitions -------------------------------------------------
enum FmFsType : UINT8 {
  FM_FS_KELDA2 = 0,
  FM_FS_KELDA3 = 1,
  FM_FS_KELDA4 = 2,  // FAT volumes through the FAT port
  FM_FS_EFS2 = 3,
  FM_FS_LFS = 4,  // read-only image volumes
  FM_FS_RFS = 5,  // RAM file system
  FM_FS_REMOTE = 6,
  FM_FS_WIN32 = 7,
  FM_FS_TCCFS = 8,
  FM_FS_MTEKFS = 9,
  FM_FS_MAX = 10,
};

enum FmPartitionType : UINT8 {
  FM_PARTITION_KELDA2_A = 0,
  FM_PARTITION_KELDA2_B = 1,
  FM_PARTITION_KELDA3_A = 2,
  FM_PARTITION_KELDA3_B = 3,
  FM_PARTITION_KELDA4_A = 4,  // main NAND volume
  FM_PARTITION_KELDA4_B = 5,
  FM_PARTITION_KELDA4_C = 6,
  FM_PARTITION_KELDA4_D = 7,
  FM_PARTITION_REMOVABLE = 8,  // memory card
  FM_PARTITION_MASS_A = 9,
  FM_PARTITION_MASS_B = 10,
  FM_PARTITION_MASS_C = 11,
  FM_PARTITION_MASS_D = 12,
  FM_PARTITION_LFS_A = 13,
  FM_PARTITION_LFS_B = 14,
  FM_PARTITION_LFS_C = 15,
  FM_PARTITION_EFS2_A = 16,
  FM_PARTITION_EFS2_B = 17,
  FM_PARTITION_RFS_A = 18,
  FM_PARTITION_RFS_B = 19,
  FM_PARTITION_RFS_C = 20,
  FM_PARTITION_REMOTE = 21,
  FM_PARTITION_WIN32_A = 22,
  FM_PARTITION_WIN32_B = 23,
  FM_PARTITION_MAX = 24,
};

enum FmEntryType : UINT32 {
  FM_INVALID_TYPE = 0,
  FM_FILE_TYPE = 1,
  FM_DIR_TYPE = 2,
  FM_UNKNOWN_TYPE = 3,
  FM_TYPE_MAX = 0xFF000000u,
};

// ---- Open modes and attributes ------------------------------------------------------
constexpr UINT32 FM_CREATE = 0x0001;
constexpr UINT32 FM_READ = 0x0002;
constexpr UINT32 FM_WRITE = 0x0004;
constexpr UINT32 FM_TRUNCATE = 0x0008;
constexpr UINT32 FM_APPEND = 0x0010;
constexpr UINT32 FM_NOSHARE = 0x0020;
constexpr UINT32 FM_DIRECTIO = 0x0040;
constexpr UINT32 FM_CONCRETE_WRITE = 0x0080;
constexpr UINT32 FM_NOUPDATE_TIME = 0x0100;
constexpr UINT32 FM_WRITABLE_MODE_MASK = 0x1D;  // create, write, truncate, append

constexpr UINT32 FM_ATTRIBUTE_DIR = 0x0200;
constexpr UINT32 FM_ATTRIBUTE_READONLY = 0x0400;
constexpr UINT32 FM_ATTRIBUTE_HIDDEN = 0x0800;
constexpr UINT32 FM_ATTRIBUTE_SYSTEM = 0x1000;

#ifndef SEEK_SET
#define SEEK_SET 0
#define SEEK_CUR 1
#define SEEK_END 2
#endif

// ---- Records -------------------------------------------------------------------------
struct FmFileAttribute {
  UINT32 oldFileSize;       // copy of fileSize made by the file manager
  void* startAddr;          // start of an image file's data; NULL otherwise
  UINT32 attribute;         // FM_ATTRIBUTE_ bits
  INT32 iVol;               // volume slot; -1 after a failed query
  TmDateTime dt;            // creation
  UINT32 oldAllocatedSize;  // copy of allocatedSize
  TmDateTime stModifiedDataTime;
  UINT64 u64EntryUniqID;
  UINT32 uReservedField;
  UINT32 fileSize;
  UINT32 allocatedSize;
};

struct FmDirEntry {
  FmEntryType type;
  UINT32 oldFileSize;
  UINT32 attribute;
  TmDateTime dt;
  char szDummy[FM_FILEPATH_LEN_MAX];  // the name again (at most 235 characters)
  UINT32 oldAllocatedSize;
  TmDateTime stModifiedDataTime;
  UINT64 u64EntryUniqID;
  UINT32 fileSize;
  UINT32 allocatedSize;
  char szName[FM_FILENAME_LEN_MAX];  // UTF-8 name
  UINT32 uReservedField;
};

struct FmVolumeStat {
  UINT32 availableSizeDummy;
  UINT32 allocatedSizeDummy;
  FmFsType fsType;
  UINT64 availableSize;
  UINT64 allocatedSize;
};

struct FmQuotaStat {
  UINT32 availableSizeDummy;
  UINT32 allocatedSizeDummy;
  UINT32 reservedSizeDummy;
  UINT32 diskSizeDummy;
  UINT64 availableSize;
  UINT64 allocatedSize;
  UINT64 reservedSize;
  UINT64 diskSize;
  UINT32 clusterSize;
};

struct FmOpenEntry {
  char pathname[FM_FILEPATH_LEN_MAX];
  FmEntryType entryType;
};

// Findings of FmVerifyName (bit set).
typedef UINT8 FmNameValidity;
constexpr FmNameValidity FM_NAME_VALID = 0;
constexpr FmNameValidity FM_NAME_INVALID_FILENAME_LENGTH = 0x01;
constexpr FmNameValidity FM_NAME_INVALID_FILEPATH_LENGTH = 0x02;
constexpr FmNameValidity FM_NAME_INVALID_CHAR = 0x04;
constexpr FmNameValidity FM_NAME_INVALID_DEPTH = 0x08;
constexpr FmNameValidity FM_NAME_NO_FILE_NAME = 0x10;
constexpr FmNameValidity FM_NAME_NOT_ABSOLUTE_PATH = 0x20;
constexpr FmNameValidity FM_NAME_NOT_UTF8 = 0x40;
constexpr FmNameValidity FM_NAME_INVALID_RESERVED = 0x80;

enum FmIoctlCommand : UINT32 {
  FM_IOCTL_CMD_STORAGE_OUT = 0,
  FM_IOCTL_CMD_STORAGE_IN = 1,
  FM_IOCTL_CMD_UMS_CONNECTED = 2,
  FM_IOCTL_CMD_UMS_DISCONNECTED = 3,
  FM_IOCTL_CMD_FDISK = 4,
  FM_IOCTL_CMD_GET_STAT = 5,
  FM_IOCTL_CMD_MAX = 0x1FFFFFFF,
};

struct FmIoctlDevStat {
  UINT32 uTotalSector;
  UINT32 uSectorSize;
  UINT32 uAllocationBlockSize;
};

enum Fm2ndStorageStatus : UINT8 {
  FM_2ND_STORAGE_OK = 0,
  FM_2ND_STORAGE_IO_ERROR = 1,
  FM_2ND_STORAGE_INIT_ERROR = 2,
  FM_2ND_STORAGE_MOUNT_ERROR = 3,
  FM_2ND_STORAGE_FORMAT_ERROR = 4,
  FM_2ND_STORAGE_UNMOUNT = 5,
  FM_2ND_STORAGE_MAX = 6,
};

// User dispatch actions of FmDispatch.
enum FmDispatchType : UINT16 {
  FM_DISPATCH_FORMAT = 0x0100,
  FM_DISPATCH_RESTORE = 0x0101,  // declared; the dispatch entry has no case for it
};

// ---- Error codes ------------------------------------------------------------------------
// X(name, code, text): one table that the constants, the error texts and the
// tests all walk.
#define FM_ERROR_LIST(X)                                                    \
  X(FMERR_INVALID_PARAM, 1, "INVALID PARAMETER ERROR")                      \
  X(FMERR_FILE_MAX_OPEN, 2, "FILE MAX OPEN ERROR")                          \
  X(FMERR_FILE_MAX_EXIST, 3, "FILE MAX EXIST ERROR")                        \
  X(FMERR_ENT_EXIST, 4, "ENTRY EXIST ERROR")                                \
  X(FMERR_VOL_FULL, 5, "VOLUME FULL ERROR")                                 \
  X(FMERR_ENT_NOT_FOUND, 6, "ENTRY NOT FOUND ERROR")                        \
  X(FMERR_INVALID_HANDLE, 7, "INVALID HANDLER FILE ERROR")                  \
  X(FMERR_FILE_NOT_OPENED, 8, "FILE NOT OPENED ERROR")                      \
  X(FMERR_PERMISSION, 9, "PERMISSION ERROR")                                \
  X(FMERR_FILE_OPENED, 10, "FILE OPENED ERROR")                             \
  X(FMERR_INVALID_SIGNATURE, 11, "INVALID SIGNATURE ERROR")                 \
  X(FMERR_ALREADY_MOUNTED, 12, "ALREADY MOUNTED ERROR")                     \
  X(FMERR_EOF, 13, "EOF(END OF FILE) ERROR")                                \
  X(FMERR_VOL_NOT_MOUNTED, 14, "VOLUME NOT MOUNTED ERROR")                  \
  X(FMERR_DEVICE_ERR, 15, "DEVICE ERROR")                                   \
  X(FMERR_FORMAT_ERR, 16, "FORMAT ERROR")                                   \
  X(FMERR_MEMORY_ERR, 17, "MEMORY ERROR")                                   \
  X(FMERR_LSEEK_POSITION, 18, "LSEEK POSITION ERROR")                       \
  X(FMERR_INVALID_PATH, 19, "INVALID PATH ERROR")                           \
  X(FMERR_ECC_ERR, 20, "ECC ERROR")                                         \
  X(FMERR_DIR_BUSY, 21, "DIRECTORY BUSY(NOT EMPTY) ERROR")                  \
  X(FMERR_ALIGNMENT, 22, "ALIGNMENT ERROR")                                 \
  X(FMERR_MAX_DIR, 23, "MAX DIR ERROR")                                     \
  X(FMERR_DIR_NOT_EMPTY, 24, "DIRECTYORY NOT EMPTY ERROR")                  \
  X(FMERR_PANIC, 25, "PANIC ERROR")                                         \
  X(FMERR_WIN32_UNKNOWN, 26, "WIN32 UNKNOWN MFC")                           \
  X(FMERR_NOT_SUPPORTED, 27, "NON SUPPORTED SERVICE ERROR")                 \
  X(FMERR_TOO_LONG_PATH, 28, "TOO LONG PATH NAME ERROR")                    \
  X(FMERR_QUOTA_MAX_EXCEEDED, 29, "QUOTA MAX EXCEEDED ERROR")               \
  X(FMERR_MEDIA_EJECTED, 30, "MEDIA EJECTED")                               \
  X(FMERR_LOG_RELATED, 31, "LOG RELATED")                                   \
  X(FMERR_INCOMING_CALL_EXIST, 32, "INCOMING CALL EXIST")                   \
  X(FMERR_ASYNC_OP_NOT_EXIST, 33, "FMERR_ASYNC_OP_NOT_EXIST")               \
  X(FMERR_ASYNC_OP_FINISHED_ALREADY, 34, "FMERR_ASYNC_OP_FINISHED_ALREADY") \
  X(FMERR_ASYNC_OP_USER_CANCELED, 35, "FMERR_ASYNC_OP_USER_CANCELED")       \
  X(FMERR_ASYNC_OP_MAX_EXCEEDED, 36, "FMERR_ASYNC_OP_MAX_EXCEEDED")         \
  X(FMERR_ASYNC_OP_INVALID_CONTEXT, 37, "FMERR_ASYNC_OP_INVALID_CONTEXT")   \
  X(FMERR_OPEN_QUERY_MAX, 38, "OPEN_QUERY_MAX")                             \
  X(FMERR_INVALID_HOPENQUERY, 39, "INVALID_HOPENQUERY")

#define FM_ERR_ENUMERATOR_(name, code, text) name = (SET_ERROR(code) | MID_FILEMGR),
enum FmErrorCode : UINT32 { FM_ERROR_LIST(FM_ERR_ENUMERATOR_) };
#undef FM_ERR_ENUMERATOR_
static_assert(FMERR_ECC_ERR == 0x00140003u && FMERR_INVALID_HOPENQUERY == 0x00270003u);

// Text of a last-error value; "UnDefined VALUE in LAST ERROR" for any other.
const char* __FmGetErrorString(UINT32 lastError);

// ---- Call profiling types -------------------------------------------------------------------
enum FmApiType : UINT32 {
  API_FM_NONE = 0,
  API_FM_CREATE_FILE = 1,
  API_FM_OPEN_FILE = 2,
  API_FM_CLOSE_FILE = 3,
  API_FM_READ_FILE = 4,
  API_FM_WRITE_FILE = 5,
  API_FM_FLUSH_FILE = 6,
  API_FM_REMOVE_FILE = 7,
  API_FM_MOVE_FILE = 8,
  API_FM_SEEK_FILE = 9,
  API_FM_TELL_FILE = 10,
  API_FM_TRUNCATE_FILE = 11,
  API_FM_REWIND_FILE = 12,
  API_FM_GET_FILE_ATTRIBUTES = 13,
  API_FM_FGET_FILE_ATTRIBUTES = 14,
  API_FM_SET_FILE_ATTRIBUTES = 15,
  API_FM_SET_FILE_TIME = 16,
  API_FM_COPY_FILE = 17,
  API_FM_GET_FILEEXTEX = 18,
  API_FM_GET_FILENAMEEX = 19,
  API_FM_ISOPENED_FILE = 20,
  API_FM_GET_EXTMEMORY_CLUSTERSIZE = 21,
  API_FM_VERIFY_NAME = 22,
  API_FM_CREATE_DIR = 23,
  API_FM_OPEN_DIR = 24,
  API_FM_CLOSE_DIR = 25,
  API_FM_REMOVE_DIR = 26,
  API_FM_REMOVE_DIREX = 27,
  API_FM_READ_DIR = 28,
  API_FM_GET_VOLUME_STAT = 29,
  API_FM_FORMAT_VOLUME = 30,
  API_FM_GET_VOLUME_LABEL = 31,
  API_FM_SET_VOLUME_LABEL = 32,
  API_FM_GET_QUOTA_STAT = 33,
  API_FM_MOUNT_VOLUME = 34,
  API_FM_QUOTA_MOUNT = 35,
  API_FM_UNMOUNT_VOLUME = 36,
  API_FM_ASYNC_REMOVE_FILE = 0x1000,
  API_FM_ASYNC_MOVE_FILE = 0x1001,
  API_FM_ASYNC_COPY_FILE = 0x1002,
  API_FM_ASYNC_REMOVE_DIREX = 0x1003,
  API_FM_ASYNC_GET_OPINFO = 0x1004,
  API_FM_ASYNC_STOP_OPERATION = 0x1005,
  API_FM_MAX = 0xFFFFFFFFu,
};

// ---- Flat functions ----------------------------------------------------------------------------
BOOL FmDispatch(UINT32 action, ULONG param1, ULONG param2, void* pParam3);

HFile FmCreateFile(const char* szPathName, UINT32 mode);
HFile FmOpenFile(const char* szPathName, UINT32 mode);
BOOL FmCloseFile(HFile hFile);
BOOL FmReadFile(HFile hFile, void* pBufferIn, UINT32 bufLen, UINT32* pReadLen);
BOOL FmWriteFile(HFile hFile, const void* pBufferOut, UINT32 bufLen);
BOOL FmFlushFile(HFile hFile);
BOOL FmSeekFile(HFile hFile, int position, INT32 offset);
INT32 FmTellFile(HFile hFile);
BOOL FmRewindFile(HFile hFile);
BOOL FmTruncateFile(HFile hFile, UINT32 length);
BOOL FmIsOpenedFile(const char* szFileName);
BOOL FmRemoveFile(const char* szPathName);
BOOL FmMoveFile(const char* szOldPathName, const char* szNewPathName);
BOOL FmCopyFile(const char* szOrigFileName, const char* szNewFileName, BOOL bFailIfExists);

// Kinds of the asynchronous file operations; the copy worker is told which
// operation it serves.
enum FmAsyncOpType : UINT8 {
  FM_ASYNC_OP_NONE = 0,
  FM_ASYNC_OP_REMOVE_FILE = 1,
  FM_ASYNC_OP_MOVE_FILE = 2,
  FM_ASYNC_OP_COPY_FILE = 3,
  FM_ASYNC_OP_REMOVE_DIREX = 4,
  FM_ASYNC_OP_DRM_EXPORT_FILE = 5,
  FM_ASYNC_OP_DRM_IMPORT_FILE = 6,
  FM_ASYNC_OP_IOCTL_IND = 7,
  FM_ASYNC_OP_DRM_TRANSFER_FILE = 8,
  FM_ASYNC_OP_TYPE_MAX = 9,
};
BOOL __FmCopyFileInternal(const char* szOrigFileName, const char* szNewFileName, BOOL bFailIfExists,
                          FmAsyncOpType opType);
// TRUE unless moving the folder szDirPath to szDestDirPath would make some
// path below it longer than 255 characters (FMERR_TOO_LONG_PATH then).
BOOL __FmVerifySubDirPathMaxLength(const char* szDirPath, const char* szDestDirPath);

BOOL FmGetFileAttributes(const char* szPathName, FmFileAttribute* pFileAttr);
BOOL FmFGetFileAttributes(HObj hObj, FmEntryType type, FmFileAttribute* pFileAttr);
BOOL FmSetFileAttributes(const char* szPathName, UINT32 dwFlag);
BOOL FmSetFileTime(const char* szPathName, TmDateTime dateTime);

BOOL FmCreateDir(const char* szDirName);
HDir FmOpenDir(const char* szDirName);
BOOL FmReadDir(HDir hDir, FmDirEntry* pEntry);
BOOL FmCloseDir(HDir hDir);
BOOL FmRemoveDir(const char* szDirName);
BOOL FmRemoveDirEx(const char* szDirName);

HOpenQuery FmOpenEntryQuery();
BOOL FmReadOpenedEntry(HOpenQuery hOpenQuery, FmOpenEntry* pOpenEntryPath);
BOOL FmCloseEntryQuery(HOpenQuery hOpenQuery);

BOOL FmMountVolume(const char* szDirName, const char* szVolumeRoot, FmFsType fsType,
                   FmPartitionType partitionType, int* pVol);
BOOL FmUnmountVolume(int iVol, FmPartitionType partitionType);
BOOL FmGetVolumeStat(int iVol, FmVolumeStat* pVolStat);
BOOL FmGetQuotaStat(const char* szPathName, FmEntryType entryType, FmQuotaStat* pQuotaStat);
BOOL FmFormatVolume(FmFsType fsType, FmPartitionType partitionType);
BOOL FmGetVolumeLabel(const char* szPathName, char* szVolumeLabel);
BOOL FmSetVolumeLabel(const char* szPathName, const char* szNewVolumeLabel);
UINT32 FmGetExtMemoryClusterSize();

FmNameValidity FmVerifyName(const char* szPathName, FmEntryType entryType);
void FmGetFileExtEx(const char* szPathName, char* pszExt, int nBufLen);
void FmGetFileNameEx(const char* szPathName, char* pszName, int nBufLen);
#define FmGetFileExt(szPathName, szExt) FmGetFileExtEx((szPathName), (szExt), (int)sizeof(szExt))
#define FmGetFileName(szPathName, szName) \
  FmGetFileNameEx((szPathName), (szName), (int)sizeof(szName))

// ---- Symbolic links
// -------------------------------------------------------------------------------
struct FmSymLinkPath {
  char szPathName[FM_FILEPATH_LEN_MAX];
};
BOOL FmInitSymLink();
BOOL FmCreateSymLink(const char* szPathName, const char* szSymbolName);
BOOL FmRemoveSymLink(const char* szSymbolName);
BOOL _FmGetSymLink(const char* szSymbolName, char* szPathName);
BOOL FmGetSymLinkPath(const char* szSymbolName, FmSymLinkPath* symLinkPath);
void FmPrtSymLink();

// ---- Diagnostics and reset ----------------------------------------------------------------------
BOOL __FmIsMounted();
void _FmDisableMutex(BOOL bOn);
BOOL _FmCloseAllFileNeverUseThis();
void _FmPrintFileInfo(UINT32 debugCode, HObj hFile);
void _FmPrintDirInfo(UINT32 debugCode, HObj hDir);
void _FmPrintAllFileInfo(UINT32 debugCode);
void _FmPrintAllDirInfo(UINT32 debugCode);
