// The FAT port: the file manager's operations of the file-system kind
// FM_FS_KELDA4, implemented over the FAT library (kelda4_ calls) for the
// main NAND volume (partition 4, core volume L"/a/" on L"/dev/nf0") and the
// memory card (partition 8, L"/e/" on L"/dev/mmc0"). Paths arrive in the
// core's name space as UTF-8 ("/a/..." or "/e/..."), are converted to
// UCS-2, and every core failure is turned into the file manager's last
// error through one table (OemFmKelda4ConvertErrorCodeEx).
//
// The port has no mutex of its own: it adopts the file manager's recursive
// mutex and holds it around every core call. Directory handles handed to
// the file manager are indexes of the port's table of core directory
// pointers (a pointer does not fit the 32-bit handle on this host).
//
// Also declared here: the two physical devices the port registers with the
// core (the NAND block device and the memory-card block device) and the
// conversion tables, which the tests walk.
//
// Relies on: the file manager (FileMgr.h, OemFileMgr.h), the FAT library
// (kelda4_api.h), the OS layer (mutex, tick), SysBase.
#pragma once

#include <cstddef>

#include "FileMgr.h"
#include "OemFileMgr.h"
#include "kelda4_api.h"

// ---- UCS-2 literals ---------------------------------------------------------------------
// K4W("/a/") is a static UCS-2 copy of an ASCII literal (the core's t_char
// is a plain 16-bit integer, so u"" literals do not convert).
template <size_t N>
struct K4Wide {
  t_char s[N];
  constexpr K4Wide(const char (&a)[N]) : s{} {
    for (size_t i = 0; i < N; ++i) s[i] = (t_char)(unsigned char)a[i];
  }
};
template <K4Wide W>
struct K4WideHolder {
  static constexpr K4Wide value = W;
};
#define K4W(lit) (K4WideHolder<K4Wide(lit)>::value.s)

// ---- Tunables -----------------------------------------------------------------------
constexpr int KELDA4_PATH_BUF_CHARS = 258;       // UCS-2 path buffers of the port
constexpr int KELDA4_PORT_DIR_MAX = 128;         // open core directories the port tracks
constexpr int KELDA4_MMC_ROOT_DIR_MAX = 32;      // card-root directory slots
constexpr UINT32 KELDA4_ALLOC_UNIT = 4096;       // allocated sizes are multiples of this
constexpr UINT32 KELDA4_SEEK_FILL_PIECE = 8192;  // zero fill of a seek past the end
constexpr UINT32 KELDA4_SEEK_FILL_MAX = 4u * 1024 * 1024;
constexpr int KELDA4_READDIR_INVALID_MAX = 5;          // the fifth invalid entry ends a listing
constexpr UINT32 KELDA4_PACKED_DATE_MAX = 0x65FFFFFF;  // later packed values read as 2030

// Core open flags of the file manager's modes, and the debug codes.
constexpr UINT32 FM_NO_WRITE_UPDATE = 0x0100;

// ---- Conversion tables (walked by the code and the tests) ---------------------------
// A partition's core volume and device; NULL names for other partitions.
struct Kelda4PartitionName {
  FmPartitionType partition;
  const t_char* volume;
  const t_char* device;
};
extern const Kelda4PartitionName gKelda4Partitions[6];

// File-manager attribute bit <-> core mode bit.
struct Kelda4AttrMap {
  UINT32 fmBit;
  UINT32 coreBit;
};
extern const Kelda4AttrMap gKelda4AttrMap[4];

// Core error number -> last error and what else is done.
enum Kelda4ErrAction : UINT8 {
  KELDA4_ERR_QUIET = 0,   // last error only
  KELDA4_ERR_LOG = 1,     // plus a log line
  KELDA4_ERR_ASSERT = 2,  // plus an assertion report
  KELDA4_ERR_NOMEM = 3,   // heap statistics printed, assertion report
  KELDA4_ERR_KEEP = 4,    // last error left unchanged (logged when `name` is set)
};
struct Kelda4ErrMap {
  INT32 coreErrno;
  UINT32 lastError;
  Kelda4ErrAction action;
  const char* name;  // the core error's name in the logs; NULL when none
};
extern const Kelda4ErrMap gKelda4ErrMap[];
extern const int gKelda4ErrMapCount;

// ---- Conversions ---------------------------------------------------------------------
// The core's open flags for a file-manager mode (creating adds O_CREAT; a
// path under "/a/DB2/", "/a/NV/" or "/a/nvm/" adds the no-write-update flag).
UINT32 __OemFmKelda4ModeChange(const char* szPathName, UINT32 mode, BOOL bCreate);
UINT32 __OemFmKelda4AttrToCore(UINT32 fmAttr);
UINT32 __OemFmKelda4AttrFromCore(UINT32 coreMode);
void __OemFmKelda4PackedToDateTime(UINT32 packed, TmDateTime* pDt);
UINT32 __OemFmKelda4DateTimeToPacked(const TmDateTime* pDt);
UINT64 __OemFmKelda4UniqueId(const t_stat* pStat);
UINT32 __OemFmKelda4AllocatedSize(UINT32 size);
// Core volume / device of a partition (NULL with last error 0x10003 and an
// assertion for a partition without one).
const t_char* __OemFmKelda4GetVolumeName(FmPartitionType partition);
const t_char* __OemFmKelda4GetDeviceName(FmPartitionType partition);
// Storage device name of the volume manager -> core device (NULL for none).
const t_char* __OemFmKelda4GetStorageDeviceName(const char* szDevName);

// Error map: TRUE for 0 (last error 0); otherwise the core's error number
// decides the last error, the answer is FALSE.
BOOL OemFmKelda4ConvertErrorCodeEx(INT32 result, const char* file, int line);
#define OemFmKelda4ConvertErrorCode(r) OemFmKelda4ConvertErrorCodeEx((r), __FILE__, __LINE__)

// FAT type and sectors per cluster for a volume of `sectors` sectors;
// FALSE (last error 0x100003, assertion) for a volume too big to format.
BOOL __OemFmGetFormatType(UINT32 sectors, const t_char** ppFatType, UINT32* pSectorsPerCluster);

// ---- Operations of the FM_FS_KELDA4 table ------------------------------------------------
BOOL OemFmKelda4Init();
BOOL OemFmKelda4Shutdown();
INT32 OemFmKelda4CreateFile(const char* szPathName, UINT32 mode, FmPartitionType partition);
INT32 OemFmKelda4OpenFile(const char* szPathName, UINT32 mode, FmPartitionType partition);
BOOL OemFmKelda4CloseFile(INT32 fd, FmPartitionType partition);
BOOL OemFmKelda4ReadFile(INT32 fd, void* pBuffer, UINT32 bufLen, UINT32* pReadLen,
                         FmPartitionType partition);
BOOL OemFmKelda4WriteFile(INT32 fd, const void* pBuffer, UINT32 bufLen, FmPartitionType partition);
BOOL OemFmKelda4FlushFile(INT32 fd, FmPartitionType partition);
BOOL OemFmKelda4RemoveFile(const char* szPathName, FmPartitionType partition);
BOOL OemFmKelda4MoveFile(const char* szOldPathName, const char* szNewPathName,
                         FmPartitionType partition);
BOOL OemFmKelda4SeekFile(INT32 fd, int whence, INT32 offset, FmPartitionType partition);
INT32 OemFmKelda4TellFile(INT32 fd, FmPartitionType partition);
BOOL OemFmKelda4GetFileAttributes(const char* szPathName, FmFileAttribute* pAttr,
                                  FmPartitionType partition);
BOOL OemFmKelda4FGetFileAttributes(const char* szPathName, INT32 fd, FmFileAttribute* pAttr,
                                   FmPartitionType partition);
BOOL OemFmKelda4SetFileAttributes(const char* szPathName, UINT32 dwFlag, FmPartitionType partition);
BOOL OemFmKelda4SetFileTime(const char* szPathName, TmDateTime dateTime);
BOOL OemFmKelda4TruncateFile(INT32 fd, UINT32 length, FmPartitionType partition);
BOOL OemFmKelda4CreateDir(const char* szPathName, FmPartitionType partition);
INT32 OemFmKelda4OpenDir(const char* szPathName, FmPartitionType partition);
BOOL OemFmKelda4CloseDir(INT32 dd, FmPartitionType partition);
BOOL OemFmKelda4RemoveDir(const char* szPathName, FmPartitionType partition);
BOOL OemFmKelda4ReadDir(INT32 dd, FmDirEntry* pEntry, FmPartitionType partition);
BOOL OemFmKelda4RewindDir(INT32 dd, FmPartitionType partition);
BOOL OemFmKelda4MountVolume(const char* szVolumeRoot, FmPartitionType partition);
BOOL OemFmKelda4UnmountVolume(const char* szVolumeRoot, FmPartitionType partition);
BOOL OemFmKelda4GetVolumeStat(FmPartitionType partition, FmVolumeStat* pVolStat);
BOOL OemFmKelda4FormatVolume(FmPartitionType partition);
BOOL OemFmKelda4GetVolumeLabel(FmPartitionType partition, char* szLabel);
BOOL OemFmKelda4SetVolumeLabel(FmPartitionType partition, const char* szLabel);
INT32 OemFmKelda4IoCtl(const char* szDevName, FmIoctlCommand cmd, void* pBuffer);

// Fills the FM_FS_KELDA4 table; OemFmKelda4Register hands the filler to the
// file manager's mount table (call before the file manager is created).
void OemFmKelda4FillVFuncs(FmVFuncs* pTable);
BOOL OemFmKelda4Register();

// ---- Further functions --------------------------------------------------------------------
UINT32 OemFmKelda4GetExtMemoryClusterSize();
UINT32 OemFmKelda4GetVolumeClusterSize(const char* szPathName);
// From the volume manager's storage table: a partition's recorded sector
// count (0 recorded: the device's count less one sector and less the
// partitions before it on its storage), and its mass-storage flag. A
// partition the table does not hold reads as 0 sectors, not mass storage.
UINT32 __OemKelda4GetTotalSectorCount(FmPartitionType partition);
BOOL __OemKelda4IsUMSPartition(FmPartitionType partition);
const char* __OemFmKelda4GetFileNameByFid(INT32 fd, FmPartitionType partition);
BOOL __OemFmKelda4GetNameByDirHandle(INT32 dd, char* szName);
BOOL __OemFmKelda4GetParentDirName(const char* szPath, char* szParent);
void OemFmKelda4AcquireMutexNeverUseThis();
// The port's lock "OemKELDA4Mutex" (HOBJ_NOT_CREATED until the port runs):
// taking it notes the start of a call. The mass-storage block device also
// takes it around changes of its export table.
extern HMutex ghOemKelda4Mutex;
void __OemFmKelda4Lock();
void __OemFmKelda4Unlock();
// Tick of the start of the last port call.
extern UINT32 guOemFmKelda4LastCallTick;

// Reports a phone-status item (the memory card's state) through the volume
// manager's services (PhsSetStatus of the device manager); nothing before
// they are installed. The core's mount and the card format report through it.
void OemFmKelda4ReportPhoneStatus(UINT32 item, UINT32 value);
constexpr int KELDA4_PS_EXTSTORAGETYPE = 21;
constexpr int KELDA4_PSV_MMC_INSERTED_FAT16 = 2;
constexpr int KELDA4_PSV_MMC_INSERTED_FAT32 = 3;
// Notify types the card format sends to the boot manager's handler.
constexpr UINT16 KELDA4_NOTIFY_MMC_FORMATTED = 46;
constexpr UINT16 KELDA4_NOTIFY_MMC_FORMAT_FAILED = 47;

// ---- Physical devices ---------------------------------------------------------------------
// NAND block device L"/dev/nf0" (sector translation layer volume 0,
// partition 8). -6 for a null record.
INT32 kelda4_pdev_nand_quorin_get_op(t_physical_device_op* pOp);
INT32 kelda4_pdev_nand_quorin_stl_format();
UINT32 _Kelda4GetTotalLogScts();

// Memory-card block device L"/dev/mmc0". -6 for a null record.
INT32 kelda4_pdev_mmc_rp_get_op(t_physical_device_op* pOp);
// The card's information as recorded at its last initialisation (the
// copy kept for formatting).
const t_physical_device_info* _Kelda4MmcFormatInfo();
// Counters of the card device (tests and diagnostics).
struct Kelda4MmcCounters {
  UINT32 uLastUnreadableSector;
  UINT32 uReadErrorCount;
  UINT32 uWriteErrorCount;
  UINT32 uLastUnreadableSectorCopy;
  UINT32 uReadErrorCountCopy;
  UINT32 uWriteErrorCountCopy;
  int iHistoryUsed;  // slots 1..19 filled
};
Kelda4MmcCounters _Kelda4MmcGetCounters();
constexpr int KELDA4_MMC_HISTORY_SLOTS = 20;
