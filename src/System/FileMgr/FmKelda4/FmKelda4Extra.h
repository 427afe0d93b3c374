// Additions of the FAT port to the FAT core's plain file operations: the
// folder quota manager of the main volume, the per-file 64 KiB write buffer
// of the memory card (AWB) and the concrete-write redo log of the main
// volume. The FAT port (OemFmKelda4*.cpp) calls these functions under its
// one lock; none of them takes a lock itself except the quota statistics
// query, which the file manager calls through the port's GetQuotaStat slot.
//
// The three additions reach the FAT core through one small medium table
// (FmKelda4ExtraMedium) with UTF-8 paths in the core's namespace ("/a/...",
// "/e/..."). The default medium calls the kelda4_ functions; tests install
// a medium of their own. Relies on SysTypes.h, FileMgr.h (FmQuotaStat,
// FmEntryType) and the system configuration's quota table.
#pragma once
#include "FileMgr.h"
#include "SysTypes.h"

// ---- Medium: how the additions reach the FAT core ------------------------------------
// Every function returns a negative core error number (KELDA4_E...) on
// failure. Paths are UTF-8 in the core's namespace. None may call back into
// the quota manager, the write buffer or the log.
typedef void (*FmKelda4ExtraDirFn)(const char* szName, BOOL bDir, UINT32 uSize, void* pUser);
struct FmKelda4ExtraMedium {
  INT32 (*pfOpen)(const char* szPath, UINT32 coreFlags);  // descriptor >= 0
  INT32 (*pfClose)(INT32 fd);
  INT32 (*pfRead)(INT32 fd, void* pBuf, UINT32 len);         // bytes read
  INT32 (*pfWrite)(INT32 fd, const void* pBuf, UINT32 len);  // bytes written
  INT32 (*pfSeek)(INT32 fd, INT32 offset, INT32 whence);     // new position
  INT32 (*pfTruncate)(INT32 fd, UINT32 len);
  INT32 (*pfMkdir)(const char* szPath);
  INT32 (*pfUnlink)(const char* szPath);
  // Status of a path: directory or file, and the file's size.
  INT32 (*pfStat)(const char* szPath, BOOL* pbDir, UINT32* puSize);
  // Calls fn once per entry of a directory ("." and ".." left out).
  INT32 (*pfListDir)(const char* szPath, FmKelda4ExtraDirFn fn, void* pUser);
  // Free and used bytes and cluster size of a volume ("/a", "/e").
  INT32 (*pfVolumeStat)(const char* szVolume, UINT64* pFree, UINT64* pUsed, UINT32* pClusterSize);
};
// The medium over the FAT core (kelda4_ calls).
const FmKelda4ExtraMedium* FmKelda4ExtraCoreMedium();
// Installs a medium; NULL puts the core medium back.
void FmKelda4ExtraSetMedium(const FmKelda4ExtraMedium* pMedium);
const FmKelda4ExtraMedium* FmKelda4ExtraGetMedium();

// ---- Quota manager ---------------------------------------------------------------------
typedef INT32 HQuota;  // folder index; -1 none
constexpr UINT32 FM_KELDA4_QUOTA_MAGIC_CODE = 0xABCDEF12u;
constexpr int QUOTA_ENTRY_MAX = 70;                       // configured folders at most
constexpr int FM_KELDA4_QUOTA_ENTRY_MAX = 71;             // table rows
constexpr UINT32 FM_KELDA4_QUOTA_ALLOCATION_SIZE = 4096;  // unit of every charge
constexpr HQuota FM_KELDA4_QUOTA_DISABLED_HANDLER = -2;   // table handle when disabled
constexpr int FM_KELDA4_QUOTA_NAME_MAX = 256;             // folder name bytes with terminator

struct __FmKelda4QuotaEntry {
  BOOL bDirty;               // a charge whose file operation has not finished
  UINT32 uAllocated;         // bytes charged
  UINT32 uReserved;          // bytes reserved
  UINT32 uQuotaEntryStrLen;  // length of the folder name
};
struct _FmKelda4QuotaTable {
  UINT32 uMagicCode;
  UINT32 uSharedSize;  // shared bytes still free
  UINT32 uQuotaSum;    // size of the quota area
  UINT32 uVersion;
  __FmKelda4QuotaEntry quotaEntry[FM_KELDA4_QUOTA_ENTRY_MAX];
};
struct __FmKelda4QuotaEntryStorted {
  UINT32 uQuotaEntryStrLen[FM_KELDA4_QUOTA_ENTRY_MAX];
  UINT32 uQuotaEntryDepth[FM_KELDA4_QUOTA_ENTRY_MAX];
  char szQuotaEntrySortedNameList[FM_KELDA4_QUOTA_ENTRY_MAX][FM_KELDA4_QUOTA_NAME_MAX];
};

void __FmKelda4QuotaInit();
// The folder that governs a core path ("/a/User/Ct/x" or "/User/Ct/x"); -1 none.
HQuota __FmKelda4QuotaGetID(const char* szPathName);
// Charges (difference > 0) or uncharges (< 0) a multiple of 4096 bytes.
BOOL __FmKelda4QuotaSet(HQuota hQuota, INT32 difference, BOOL bDirty);
BOOL __FmKelda4QuotaReset(HQuota hQuota);
void __FmKelda4QuotaClean();
UINT32 _FmKelda4QuotaCalculateAllocated4UnRegisterEntry(const char* szPathName);
BOOL _FmKelda4QuotaIsRegisteredEntry(const char* szPathName);
// The port's GetQuotaStat slot; takes the file manager's lock itself.
BOOL _FmKelda4QuotaGetAvailableSpace(const char* szPathName, FmEntryType entryType,
                                     FmQuotaStat* pQuotaStat);
void __FmKelda4QuotaShutdown();
void __FmKelda4QuotaReCalculate();
void __FmKelda4QuotaRestore();
void _FmKelda4QuotaRemoveQuotaFile();
HQuota _FmGetQuotaHandle();
void __FmKelda4QuotaPrintInfo(UINT32 code, HQuota hQuota);
void __FmKelda4QuotaMakeEntryFull(UINT32 code, HQuota hQuota, UINT32 uRemainSize);
void __FmKelda4QuotaCleanEntry(UINT32 code, HQuota hQuota);
// Charge helpers of the port's write, truncate and move:
// bytes to charge for writing len bytes at position into a file of size bytes;
INT32 __FmKelda4QuotaWriteDifference(UINT32 size, UINT32 position, UINT32 len);
// bytes to charge for truncating a file of size bytes to newLen bytes;
INT32 __FmKelda4QuotaTruncateDifference(UINT32 size, UINT32 newLen);
// moves the charge of `moved` bytes from the folder of szOld to that of
// szNew (dirty on both); FALSE with last error 0x1D0003 when the new folder
// cannot take it (the old charge restored). *phOld / *phNew receive the folders.
BOOL __FmKelda4QuotaMoveCharge(const char* szOld, const char* szNew, UINT32 moved, HQuota* phOld,
                               HQuota* phNew);
// undoes a successful __FmKelda4QuotaMoveCharge after a failed rename.
BOOL __FmKelda4QuotaMoveUndo(HQuota hOld, HQuota hNew, UINT32 moved);
// Read-only views for the port's logs and for tests.
const _FmKelda4QuotaTable* __FmKelda4QuotaGetTable();
const char* __FmKelda4QuotaGetName(HQuota hQuota);

// ---- Card write buffer (AWB) ------------------------------------------------------------
constexpr int FM_KELDA4_AWB_ENTRY_MAX = 128;        // buffered card files at most
constexpr UINT32 FM_KELDA4_AWB_CACHE_SIZE = 65536;  // bytes per buffer
constexpr int FM_KELDA4_AWB_PATH_MAX = 258;

struct FmKelda4AWBEntry {
  BOOL bUsed;
  INT32 hFile;             // core descriptor
  UINT8* bufferAddr;       // heap block of uCacheSize bytes
  UINT32 uDataSize;        // bytes held
  UINT32 uBufferPosition;  // file position just after the buffered bytes
  UINT32 uFilePosition;    // position the caller sees
  UINT32 uCacheSize;
  char szPathName[FM_KELDA4_AWB_PATH_MAX];
};

// Clears every entry (port initialisation); frees no block.
void __AWBInit();
// Registers a card file opened in write-buffer mode; FALSE when it is not
// buffered (no free slot, no position).
BOOL __AWBRegister(INT32 hFile, const char* szPathName);
BOOL __AWBIsRegistered(INT32 hFile);
// Buffered write: 0 when the data is buffered or written, else the core's
// negative error number.
INT32 __AWBUpdate(INT32 hFile, const void* pData, UINT32 len);
// Writes the buffered bytes out and ends buffering; 0, or the core's
// negative error number of the failing write (the entry is freed either way).
INT32 __AWBClear(INT32 hFile);
// Caller-visible position and the end of the buffered bytes of a buffered file.
BOOL __AWBGetFilePosition(INT32 hFile, UINT32* puPosition);
BOOL __AWBGetBufferedEnd(INT32 hFile, UINT32* puEnd);
// Card unmount: writes every buffer out, then frees them; 0 or the first error.
INT32 __AWBUnmountAll();
// Sum of the buffered sizes, each rounded up to uAllocSize.
UINT32 OemFmKelda4AWBGetDataSize(UINT32 uAllocSize);
const FmKelda4AWBEntry* __AWBGetEntry(int index);

// ---- Concrete-write log ------------------------------------------------------------------
constexpr UINT32 FM_CONCRETE_WRITE_MAGIC = 0xCAFECAFEu;
constexpr int FM_CONCRETE_WRITE_RECORD_MAX = 128;
constexpr UINT32 FM_CONCRETE_WRITE_RECORD_SIZE = 296;      // encoded record bytes
constexpr UINT32 __KELDA4_CONCRETE_LOG_HEADER_MAX = 2048;  // data starts here
constexpr UINT32 FM_CONCRETE_WRITE_BUFFER_MAX = 131072;    // largest logged write
constexpr UINT32 FM_CONCRETE_WRITE_MIN = 513;              // smallest logged write
constexpr UINT32 FM_CONCRETE_WRITE_LOG_SIZE = 133120;
constexpr int FM_CONCRETE_WRITE_PATH_BYTES = 260;
#define FM_CONCRETE_WRITE_LOG_DIR "/a/quota"
#define FM_CONCRETE_WRITE_LOG_PATH "/a/quota/concretewrite.log"

struct FmConcreteWriteRecord {
  UINT32 uMagic;
  UINT32 bUsed;
  UINT32 uPosition;
  UINT32 uBufSize;
  UINT8 uHash[20];
  char szFilePathName[FM_CONCRETE_WRITE_PATH_BYTES];
};
void __FmConcreteWriteEncode(const FmConcreteWriteRecord* pRec,
                             UINT8 out[FM_CONCRETE_WRITE_RECORD_SIZE]);
void __FmConcreteWriteDecode(const UINT8 in[FM_CONCRETE_WRITE_RECORD_SIZE],
                             FmConcreteWriteRecord* pRec);

// Opens (or creates) the log and redoes an interrupted logged write; once,
// at the port's initialisation.
void __OemFmKelda4InitConcreteWrite();
// Closes the log (port shutdown, tests).
void __OemFmKelda4TermConcreteWrite();
// Descriptor opened with FM_CONCRETE_WRITE: record in use with the path.
BOOL __OemFmKelda4ConcreteWriteOpen(INT32 hFile, const char* szPathName);
void __OemFmKelda4ConcreteWriteClose(INT32 hFile);
// TRUE when a write of len bytes on hFile goes through the log.
BOOL __OemFmKelda4ConcreteWriteIsLogged(INT32 hFile, UINT32 len);
// The port's own write of the file (quota charging included): TRUE/FALSE,
// the reason in the last error.
typedef BOOL (*FmKelda4WriteFn)(INT32 hFile, const void* pData, UINT32 len, void* pUser);
// Logged write: log record and data, then pfWrite, then the record cleared.
// FALSE with last error 0x190003 when the log cannot be written (the file is
// untouched), or pfWrite's result.
BOOL __OemFmKelda4ConcreteWrite(INT32 hFile, const void* pData, UINT32 len, FmKelda4WriteFn pfWrite,
                                void* pUser);
const FmConcreteWriteRecord* __OemFmKelda4ConcreteWriteGetRecord(INT32 hFile);
