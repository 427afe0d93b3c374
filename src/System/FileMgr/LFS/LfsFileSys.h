// The read-only image file system: serves files out of prebuilt images that
// each sit in one fixed window of the target address space, filled page by
// page on first touch by the demand pager (LfsImageWindow.h), decompressed
// where the image is stored compressed. The file system never decompresses:
// it reads the image as memory, walks its directory records and copies file
// bytes out of the window.
//
// Image format (words 32-bit little-endian, offsets from the image start,
// names NUL-terminated 8-bit strings compared byte for byte):
//   root header, 64 bytes: version, contents version, root name (44 bytes),
//     root position (unused), total size, reserved;
//   directory record at a 4-aligned offset (the root's at 64): parent
//     position, sub-directory count, file count (signed, at most 1000 each),
//     then the 48-byte sub-directory rows {name[44], record offset} and the
//     52-byte file rows {name[44], data offset, size}.
// Every access to the image is bounded by the image's size: a damaged
// record makes a lookup, open or read fail, never read outside the image.
//
// Results are TRUE/FALSE (handles out-parameters, -1 on failure) with the
// file manager's last error. Not locked: the port (OemFmLFS.h) serialises.
//
// Relies on the file manager's public records (FileMgr.h), the image
// windows, the image decompressors (DaderCodec.h) and the system base.
#pragma once

#include "DaderCodec.h"
#include "FileMgr.h"

// ---- Format and limits ---------------------------------------------------------------
constexpr UINT32 LFS_VERSION = 1;
constexpr UINT32 LFS_ROOTHEADER_SIZE = 64;
constexpr UINT32 LFS_CONTENTS_VERSION_OFFSET = 4;
constexpr UINT32 LFS_ROOTNAME_OFFSET = 8;
constexpr UINT32 LFS_ROOTPOSITION_OFFSET = 52;
constexpr UINT32 LFS_TOTALSIZE_OFFSET = 56;
constexpr UINT32 LFS_DIR_ENTRY_PARTIAL_SIZE = 12;
constexpr UINT32 LFS_SUBDIRHEADER_SIZE = 48;
constexpr UINT32 LFS_FILE_HEADER_SIZE = 52;
constexpr int LFS_FILE_NAME_MAX = 44;
constexpr int LFS_ROOTNAME_MAX = 44;
constexpr UINT32 LFS_OFFSET_NAME_IN_FILEHEADER = 0;
constexpr UINT32 LFS_OFFSET_STARTPOS_IN_FILEHEADER = 44;
constexpr UINT32 LFS_OFFSET_SIZE_IN_FILEHEADER = 48;
constexpr UINT32 LFS_OFFSET_POSITION_IN_SUBDIRHEADER = 44;
constexpr INT32 LFS_SUBDIRS_IN_A_DIR_MAX = 1000;
constexpr INT32 LFS_FILES_IN_A_DIR_MAX = 1000;
constexpr int LFS_OPENFILE_MAX = FM_FILE_OPEN_MAX;
constexpr int LFS_OPENDIR_MAX = FM_DIR_OPEN_MAX;
constexpr int LFS_PATHDEPTH_MAX = 10;
constexpr int LFS_PATH_LEN_MAX = 256;  // path buffers: 255 characters and NUL
constexpr int LFS_DIR_CACHE_SIZE = 4;
constexpr int LFS_VOLUME_MAX = 4;
constexpr UINT32 LFS_IN_MEMORY_SIZE_MAX = 0x380000;

// Window bases of the three image volumes and the flash addresses of the
// two compressed images.
constexpr UINT32 LFS_VOL0_BASE_ADDR = 0xF6500000u;
constexpr UINT32 LFS_VOL1_BASE_ADDR = 0xF0300000u;
constexpr UINT32 LFS_VOL2_BASE_ADDR = 0xF2F00000u;
constexpr UINT32 LFS_DATA_COMP_FLASH_ADDR = 0x2F00000u;
constexpr UINT32 LFS_RSRC_COMP_FLASH_ADDR = 0x5900000u;
constexpr UINT32 LFS_COMP_PAGE_SIZE = 0x1000;

enum LfsVolume : int { LFS_VOL_0 = 0, LFS_VOL_1 = 1, LFS_VOL_2 = 2, LFS_VOL_MAX = 3 };
enum LfsElementType : int { LFS_ELEMENT_NONE = 0, LFS_ELEMENT_FILE = 1, LFS_ELEMENT_DIR = 2 };
enum LfsSeekPosition : int { LFS_SEEK_SET = 0, LFS_SEEK_CUR = 1, LFS_SEEK_END = 2 };

// ---- Records (in-memory forms; the image is decoded field by field) ------------------
struct LfsRootHeader {
  UINT32 nLfsVer;
  UINT32 nContentsVer;
  char szRootPathName[LFS_ROOTNAME_MAX];
  UINT32 nRootPosition;
  UINT32 nTotalSize;
  UINT32 nReserved;
  UINT32 nFileBase;  // coincides with the root record's first word; never read
};

struct LfsSubDirInfo {
  char szDirName[LFS_FILE_NAME_MAX + 1];  // room for a 44-byte name without NUL
  UINT32 nPosition;
};

struct LfsFileHeader {
  char szName[LFS_FILE_NAME_MAX + 1];
  UINT32 uStartPoint;
  INT32 nSize;
};

// A directory made ready for use. The row addresses are target addresses
// inside the image (base + offset).
struct LfsDirEntry {
  INT32 nParentPosition;
  INT32 nNumSubDir;
  INT32 nNumFile;
  UINT32 pSubDirGroup;
  UINT32 pFileGroup;
  UINT32 nPosition;
  UINT32 nSize;
};

struct LfsBootRecord {
  UINT32 LfsVersion;
  UINT32 ContentsVersion;
  UINT32 nBaseAddr;  // target address of the image's first byte
  UINT32 nTotalSize;
  UINT32 nDirEntryPartialSize;
  UINT32 nRootOffset;
  LfsDirEntry rootDir;
  char szRootName[LFS_ROOTNAME_MAX];
};

struct LfsOpenFileInfo {
  BOOL bUsed;
  INT32 nCurPosition;
  UINT32 nStartOffset;
  INT32 nFileSize;
};

struct LfsOpenDirInfo {
  BOOL bUsed;
  LfsDirEntry dirEntry;
  LfsElementType curElemOrder;
  UINT32 pCurDirPos;
  INT32 curDirNo;
  UINT32 pCurFilePos;
  INT32 curFileNo;
};

struct LfsSystem {
  LfsBootRecord bootRecord;
  LfsOpenFileInfo openFileList[LFS_OPENFILE_MAX];
  LfsOpenDirInfo openDirList[LFS_OPENDIR_MAX];
  LfsDirEntry curDir;
  char szCurDirNameInAbs[LFS_PATH_LEN_MAX];
  BOOL bPartitionActive;
  UINT32 uImageLimit;  // bytes of the image that may be read from the base
};

struct LfsFileInfo {
  INT32 size;
  INT32 attr;         // 1 file, 2 directory
  UINT32 pBaseAddr;   // target address of a file's data; 0 for a directory
  const void* pHost;  // the same bytes as host memory (pages present); NULL for a directory
};

struct __LfsDirOffsetCache {
  char szName[LFS_PATHDEPTH_MAX][LFS_FILE_NAME_MAX];
  UINT32 offset;
  INT32 depth;
  INT32 victimValue;
  UINT32 hashValue;
  LfsElementType elementType;
  BOOL bUsed;
};

struct LfsDirCache {
  INT32 currentPos;
  __LfsDirOffsetCache dirCache[LFS_DIR_CACHE_SIZE];
};

// ---- Module state ------------------------------------------------------------------------
extern LfsSystem gLfsSystem[LFS_VOLUME_MAX];
extern LfsSystem* pFs;
extern LfsVolume gLfsCurrentVolume;
extern BOOL gbLfsMounted[LFS_VOL_MAX];
extern BOOL pbIsActiveVolume[LFS_VOL_MAX];
extern BOOL gbDaderDataCompInit;
extern LfsDirCache gLfsCache;
// Uncompressed lengths of the two compressed images, kept by the demand
// pager (defined there) and set here when the decompressors are opened.
extern DaderDDC_header gLfsCompInfo;
extern DaderMRD_header gLfsRCSCompInfo;

// ---- Core ----------------------------------------------------------------------------------
BOOL LfsInitialize();
BOOL LfsShutDown();
BOOL LfsMountVol(FmPartitionType partition);
BOOL LfsUnmountVol(FmPartitionType partition);
BOOL LfsOpenFile(INT32* phFile, const char* szPathName);
BOOL LfsCloseFile(INT32 hFile);
BOOL LfsReadFile(INT32 hFile, void* pBuffer, UINT32 bufLen, UINT32* pReadLen);
BOOL LfsSeekFile(INT32 hFile, LfsSeekPosition position, INT32 offset);
BOOL LfsTellFile(INT32 hFile, INT32* pnOffset);
BOOL LfsOpenDir(INT32* phDir, const char* szPathName);
BOOL LfsReadDir(INT32 hDir, FmDirEntry* pEntry);
BOOL LfsCloseDir(INT32 hDir);
BOOL LfsReadFileStat(const char* szPathName, LfsFileInfo* pFileStat);
BOOL LfsGetVolumeStat(int iVol, FmVolumeStat* pVolStat);
BOOL LfsGetCurDir(char* szPathName);
BOOL LfsChangeDir(const char* szPathName);
BOOL LfsChangeBaseAddress(FmPartitionType partition, UINT32 newAddress);
UINT32 _LfsGetContentsVersion(FmPartitionType partition);

// Volume of an image partition (0 to 2), -1 for any other partition.
int __LfsVolumeOfPartition(FmPartitionType partition);
// Makes the partition's volume current (the port's selection); FALSE, with
// the last error, for a partition that is not an image partition.
BOOL __LfsSetCurrentVolumeByPartition(FmPartitionType partition);
// Makes volume v current.
void __LfsSetCurrentVolume(LfsVolume v);
// TRUE when [uAddr, uAddr + uLen) lies inside the current image.
BOOL __LfsInImage(UINT32 uAddr, UINT32 uLen);
// Copies uLen bytes of the current image at target address uAddr into pDst
// through the CPU (the pager fills absent pages); FALSE when the range is
// not inside the image or a page cannot be read.
BOOL __LfsImageRead(UINT32 uAddr, void* pDst, UINT32 uLen);
// Host bytes of the current image at target address uAddr, uLen of them,
// with their pages present now (see LfsWindowMap); NULL when the range is
// not inside the image, cannot be read, or cannot be held present at once.
// *pbReadable (may be NULL) is TRUE when every byte could be read.
const UINT8* __LfsImageBytes(UINT32 uAddr, UINT32 uLen, BOOL* pbReadable = nullptr);
