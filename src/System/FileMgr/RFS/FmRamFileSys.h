// The RAM file system: a small tree of folders and files kept entirely in
// heap memory, one volume of 1 MiB, lost at power-off.
//
// Every node (file, folder, "." and "..") counts 300 bytes against the
// volume, and every file's data its length. Files and folders live in
// separate lists of their parent, so a folder may hold a file and a
// sub-folder of the same name. The core functions return RfsReturn codes;
// the file manager reaches them through the port (OemFmRFS.h), which holds
// the mutex "RfsMutex" around every call: the core itself has no lock.
//
// Relies on: the memory manager (nodes and data on the application heap),
// the time manager (creation times), SysBase (reports, debug print).
#pragma once

#include "FileMgr.h"

constexpr UINT32 RFS_ENTRY_START_MAGIC = 0xCC33DD44u;
constexpr UINT32 RFS_ENTRY_END_MAGIC = 0xEE55FF66u;
constexpr UINT32 RFS_BOOT_MAGIC = 0xAA11BB22u;
constexpr int RFS_FILE_NAME_MAX = FM_FILENAME_LEN_MAX;
constexpr int RFS_OPENFILE_MAX = FM_FILE_OPEN_MAX;
constexpr int RFS_OPENDIR_MAX = FM_DIR_OPEN_MAX;
constexpr int RFS_PATHDEPTH_MAX = 10;
constexpr int RFS_VOL_MAX = 1;
constexpr UINT32 RFS_ENTRY_SIZE = 300;  // accounted size of one node
constexpr UINT32 RFS_VOLUME_A_SIZE_MAX = 1048576;
constexpr UINT32 RFS_VOLUME_B_SIZE_MAX = 0;
constexpr UINT32 RFS_VOLUME_C_SIZE_MAX = 0;

enum RfsVolume : int { RFS_VOL_0 = 0, RFS_VOL_1 = 1, RFS_VOL_2 = 2 };

enum RfsEntryType : UINT8 { RFS_ENTRY_INVALID = 0, RFS_ENTRY_FILE = 1, RFS_ENTRY_DIR = 2 };

constexpr UINT32 RFS_READONLY = 0x10;
constexpr UINT32 RFS_SYSTEM = 0x20;
constexpr UINT32 RFS_HIDDEN = 0x40;

constexpr UINT32 RFS_CREATE = 0x01;
constexpr UINT32 RFS_READ = 0x02;
constexpr UINT32 RFS_WRITE = 0x04;
constexpr UINT32 RFS_TRUNCATE = 0x08;

enum RfsSeekPosition : int { RFS_SEEK_SET = 0, RFS_SEEK_CUR = 1, RFS_SEEK_END = 2 };

// X(name, code, file-manager last error)
#define RFS_RETURN_LIST(X)              \
  X(RFS_SUCCESS, 0, 0u)                 \
  X(RFS_MOUNTED, 1, 0x000C0003u)        \
  X(RFS_NOTMOUNTED, 2, 0x000E0003u)     \
  X(RFS_MEDIAERR, 3, 0x000F0003u)       \
  X(RFS_FORMATERR, 4, 0x00100003u)      \
  X(RFS_MEMORYERR, 5, 0x00110003u)      \
  X(RFS_ECCERR, 6, 0x00140003u)         \
  X(RFS_FULL, 7, 0x00050003u)           \
  X(RFS_INVALIDFID, 8, 0x00070003u)     \
  X(RFS_NOTOPENED, 9, 0x00080003u)      \
  X(RFS_MAXOPEN, 10, 0x00020003u)       \
  X(RFS_NOTFOUND, 11, 0x00060003u)      \
  X(RFS_POSITIONERR, 12, 0x00120003u)   \
  X(RFS_PERMISSIONERR, 13, 0x00090003u) \
  X(RFS_FILEEXIST, 14, 0x00040003u)     \
  X(RFS_INVALIDPATH, 15, 0x00130003u)   \
  X(RFS_DIRBUSY, 16, 0x00150003u)       \
  X(RFS_ALIGNMENTERR, 17, 0x00160003u)  \
  X(RFS_MAXFILE, 18, 0x00030003u)       \
  X(RFS_MAXDIR, 19, 0x00170003u)        \
  X(RFS_PANIC, 20, 0x00190003u)         \
  X(RFS_EOF, 21, 0x000D0003u)

#define RFS_RET_ENUMERATOR_(name, code, err) name = code,
enum RfsReturn : int { RFS_RETURN_LIST(RFS_RET_ENUMERATOR_) RFS_ERROR = 22 };
#undef RFS_RET_ENUMERATOR_

struct RfsEntry {
  UINT32 entryStartMagic;
  RfsEntryType entryType;
  UINT8* pFile;  // data block, NULL while the file is empty
  UINT32 attribute;
  UINT32 creationTime;
  UINT32 modifiedTime;
  UINT32 accessedTime;
  UINT32 uSize;  // file: bytes; folder: entries including "." and ".."
  RfsEntry* pSibling;
  RfsEntry* pParent;
  RfsEntry* pDirSon;
  RfsEntry* pFileSon;
  char szName[RFS_FILE_NAME_MAX];
  UINT8 reserved[8];
  UINT32 hash;
  UINT32 entryEndMagic;
};

struct RfsOpenEntry {
  BOOL bUsed;
  UINT32 uCurPosition;  // file: byte position; folder: index of the next listing entry
  UINT32 uOpenMode;
  char szPath[FM_FILEPATH_LEN_MAX];
  RfsEntry* pEntry;
};

struct RfsSystem {
  UINT32 uBootMagic;
  BOOL bUsed;
  RfsEntry* pRoot;
  UINT32 uTotalVolSize;
  UINT32 uUsedVolSize;
  RfsOpenEntry pOpenFileList[RFS_OPENFILE_MAX];
  RfsOpenEntry pOpenDirList[RFS_OPENDIR_MAX];
};

struct RfsVolumeStat {
  UINT32 uTotalVolSize;
  UINT32 uUsedVolSize;
};

struct RfsNameHash {
  char szName[RFS_FILE_NAME_MAX];
  UINT32 hash;
};

extern RfsSystem gRfsSystem[RFS_VOL_MAX];
extern BOOL gbRfsMounted;

UINT32 __RfsMakeHash(const char* szName);

RfsReturn RfsInitialize(int iVol, UINT32 uVolSize);
RfsReturn RfsShutDown(int iVol);
RfsReturn RfsFormatVol(int iVol);
RfsReturn RfsMountVol(int iVol);
RfsReturn RfsUnmountVol(int iVol);
RfsReturn RfsCreateFile(int iVol, INT32* phFile, const char* szPathName, UINT32 mode);
RfsReturn RfsOpenFile(int iVol, INT32* phFile, const char* szPathName, UINT32 mode);
RfsReturn RfsCloseFile(int iVol, INT32 hFile);
RfsReturn RfsReadFile(int iVol, INT32 hFile, void* pBuffer, UINT32 bufLen, UINT32* pReadLen);
RfsReturn RfsWriteFile(int iVol, INT32 hFile, const void* pBuffer, UINT32 bufLen);
RfsReturn RfsSeekFile(int iVol, INT32 hFile, int position, INT32 offset);
RfsReturn RfsTellFile(int iVol, INT32 hFile, INT32* pnOffset);
RfsReturn RfsTruncateFile(int iVol, INT32 hFile, UINT32 uNewLen);
RfsReturn RfsRemoveFile(int iVol, const char* szPathName);
RfsReturn RfsMoveFile(int iVol, const char* szOldPathName, const char* szNewPathName);
RfsReturn RfsReadFileStat(int iVol, const char* szPathName, RfsEntry** ppFileEntry);
RfsReturn RfsWriteFileStat(int iVol, const char* szPathName, UINT32 uAttribute);
RfsReturn RfsCreateDir(int iVol, const char* szPathName);
RfsReturn RfsRemoveDir(int iVol, const char* szPathName);
RfsReturn RfsOpenDir(int iVol, INT32* phDir, const char* szPathName);
RfsReturn RfsCloseDir(int iVol, INT32 hDir);
RfsReturn RfsRewindDir(int iVol, INT32 hDir);
RfsReturn RfsReadDir(int iVol, INT32 hDir, RfsEntry** ppReadEntry);
RfsReturn RfsGetVolumeStat(int iVol, RfsVolumeStat* pVolumeStat);
