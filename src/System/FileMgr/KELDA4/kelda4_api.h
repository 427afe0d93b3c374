// Public interface of the FAT library (Kelda4): the calls its one client,
// the file manager's FAT port, makes, and every record that crosses the
// boundary, including the library tables the port reads.
//
// Seams between the port's view and the library's own, settled here once:
//  - Last error: the library keeps ONE error number for all callers
//    (dwKELDA4Errno). The port holds its single mutex around every library
//    call and reads the number right after a failing call, so "per calling
//    task" and "global" give the same answer. kelda4_get_errno and
//    kelda4_err_get_errno are the same call.
//  - Device calls: the library calls a driver's functions directly
//    (pfInit, pfOpen, pfClose, pfReadStatus, sector transfers). A driver's
//    pfIoctl must answer the control codes KELDA4_IOCTL_PDEV_INIT (16),
//    _OPEN (32), _CLOSE (64) and _STAT (128) exactly as the direct calls do,
//    because the port and kelda4_ioctl reach the same operations by code.
//  - File tables read by the port: t_open_file_table_entry (dwFileId,
//    dwFlag, dwRwOffset, dwOpenMode) indexed by descriptor, and
//    t_file_table_entry (dwSize) indexed by dwFileId, through
//    kelda4_get_open_file_entry / kelda4_get_file_entry.
//
// Every call returns a signed 32-bit result (0, a count or a descriptor on
// success; -1 on failure with the reason in the last error) unless a
// pointer is named. The library has no lock: callers serialise.
// Relies on SysTypes.h.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include "SysTypes.h"
#include "kelda4_list.h"

// The host C library spells the access modes as macros with the library's
// values, and maps st_atime/st_mtime/st_ctime onto its own timespec fields;
// the library's status record keeps the plain names. Host open-flag macros
// have other values than the library's and cannot be used beside it.
#undef st_atime
#undef st_mtime
#undef st_ctime
#undef O_RDONLY
#undef O_WRONLY
#undef O_RDWR
#undef O_ACCMODE
#undef O_CREAT
#undef O_EXCL
#undef O_NOCTTY
#undef O_TRUNC
#undef O_APPEND
#undef O_NONBLOCK

typedef UINT16 t_char;  // UCS-2 code unit of every library path and name

// ---------------------------------------------------------------------------
// Error numbers
// ---------------------------------------------------------------------------
constexpr INT32 KELDA4_OK = 0;
constexpr INT32 KELDA4_ENOMEDIA = -2;
constexpr INT32 KELDA4_EDAMAGED = -3;
constexpr INT32 KELDA4_ENOMEM = -4;
constexpr INT32 KELDA4_EIO = -5;
constexpr INT32 KELDA4_EINVALID = -6;
constexpr INT32 KELDA4_ENOSUPPORT = -7;
constexpr INT32 KELDA4_EPANIC = -8;
constexpr INT32 KELDA4_ENODEV = -9;
constexpr INT32 KELDA4_EBUSY = -10;
constexpr INT32 KELDA4_EINVALIDPATH = -11;
constexpr INT32 KELDA4_EBADF = -12;
constexpr INT32 KELDA4_EFAULT = -13;
constexpr INT32 KELDA4_EEXIST = -14;
constexpr INT32 KELDA4_ENOENT = -15;
constexpr INT32 KELDA4_EACCESS = -16;
constexpr INT32 KELDA4_EINVAL = -17;
constexpr INT32 KELDA4_ENAMETOOLONG = -18;
constexpr INT32 KELDA4_EISDIR = -19;
constexpr INT32 KELDA4_EISFILE = -20;
constexpr INT32 KELDA4_EEJECT = -21;
constexpr INT32 KELDA4_ENOTDIR = -22;
constexpr INT32 KELDA4_EMFILE = -23;
constexpr INT32 KELDA4_EROFS = -24;
constexpr INT32 KELDA4_ENOTEMPTY = -25;
constexpr INT32 KELDA4_EXDEV = -26;
constexpr INT32 KELDA4_ENOSPC = -27;
constexpr INT32 KELDA4_ELOGDIR = -28;
constexpr INT32 KELDA4_ELOG_CREATE = -29;
constexpr INT32 KELDA4_ELOG_RECOVERY = -30;
constexpr INT32 KELDA4_ELONGNAME = -31;
constexpr INT32 KELDA4_EFAT = -32;
constexpr INT32 KELDA4_EECC = -33;
constexpr INT32 KELDA4_EFTL = -34;
constexpr INT32 KELDA4_EINITIALIZED = -36;
constexpr INT32 KELDA4_EINIT = -37;
constexpr INT32 KELDA4_EINTR = -38;
constexpr INT32 KELDA4_EHDIR_INIT = -257;
constexpr INT32 KELDA4_EHDIR_NODIR = -258;
constexpr INT32 KELDA4_EHDIR_NOFLAG = -259;
constexpr INT32 KELDA4_EHDIR_NOMEM = -260;
constexpr INT32 KELDA4_MMC_ERROR_INVALID_INPUT = -2049;
constexpr INT32 KELDA4_MMC_ERROR_RESOURCE_UNAVAILABLE = -2050;
constexpr INT32 KELDA4_MMC_ERROR_TIMEOUT = -2051;
constexpr INT32 KELDA4_MMC_ERROR_DEVICE = -2052;
constexpr INT32 KELDA4_MMC_ERROR_LOCKED = -2053;
constexpr INT32 KELDA4_MMC_ERROR_INCOMING_CALL_INTERRUPT = -2054;
constexpr INT32 KELDA4_MMC_ERROR_FAIL = -2303;
constexpr INT32 KELDA4_EBSM_FIRST = -4103;  // seven numbers -4103 .. -4097 share one text
constexpr INT32 KELDA4_EBSM_LAST = -4097;
constexpr INT32 KELDA4_EEOC = -0x1000001;
constexpr INT32 KELDA4_ECACHEOP = -0x1000002;
constexpr INT32 KELDA4_EFCACHE = -0x2000000;
constexpr INT32 KELDA4_EFCACHE_STATE = -0x2000001;
constexpr INT32 KELDA4_EPROG = -0xF000000;

// ---------------------------------------------------------------------------
// Flags
// ---------------------------------------------------------------------------
constexpr UINT32 O_RDONLY = 0x0000;
constexpr UINT32 O_WRONLY = 0x0001;
constexpr UINT32 O_RDWR = 0x0002;
constexpr UINT32 O_ACCMODE = 0x0003;
constexpr UINT32 O_CREAT = 0x0100;
constexpr UINT32 O_EXCL = 0x0200;
constexpr UINT32 O_NOCTTY = 0x0400;
constexpr UINT32 O_TRUNC = 0x1000;
constexpr UINT32 O_APPEND = 0x2000;
constexpr UINT32 O_NONBLOCK = 0x4000;
constexpr UINT32 O_KELDA4_DIRECTIO = 0x00100000;
constexpr UINT32 O_KELDA4_LOG = 0x00200000;
constexpr UINT32 O_KELDA4_NO_WRITE_UPDATE = 0x00400000;
constexpr UINT32 O_KELDA4_NO_INIT_CLUSTER = 0x00800000;
constexpr UINT32 O_KELDA4_NORMAL_UNLINK = 0x04000000;
constexpr UINT32 KELDA4_RDONLY = 0x04;
constexpr UINT32 KELDA4_OPEN_FLAG_MASK = 0x04F03303;     // kept by kelda4_open
constexpr UINT32 KELDA4_OPEN_EX_FLAG_MASK = 0x00703303;  // kept by kelda4_open_ex

constexpr UINT32 KELDA4_MOUNT_RDONLY = 0x0001;
constexpr UINT32 KELDA4_MOUNT_FORCE = 0x0002;
constexpr UINT32 KELDA4_MOUNT_NOLOCK = 0x0004;
constexpr UINT32 KELDA4_MOUNT_FAT_MIRROR = 0x0008;
constexpr UINT32 KELDA4_MOUNT_LOG_INIT = 0x0010;
constexpr UINT32 KELDA4_MOUNT_NO_LOG = 0x0020;
constexpr UINT32 KELDA4_MOUNT_IOCTL = 0x0040;
constexpr UINT32 KELDA4_MOUNT_MASK = 0x3B;

constexpr UINT32 KELDA4_UMOUNT_FORCE = 0x2;

static_assert(R_OK == 4 && W_OK == 2 && X_OK == 1 && F_OK == 0, "access modes");

constexpr UINT32 KELDA4_PINFO_GET_ALL = 0x1;
constexpr UINT32 KELDA4_PINFO_GET_ONE = 0x2;
constexpr UINT32 KELDA4_PINFO_GET_COUNT = 0x4;
constexpr UINT32 KELDA4_PINFO_GET_LDEV = 0x8;
constexpr UINT32 KELDA4_PINFO_LOCK = 0x10;
constexpr INT32 KELDA4_MAX_PARTITION = 20;

enum t_enu_chkdsk : UINT32 {
  enuCHKDSK_REPAIR = 1,
  enuCHKDSK_SHOW = 2,
  enuCHKDSK_REPAIR_INTERACTIVE = 4,
  enuCHKDSK_MASK = 7,
};

enum t_enu_rescue_type : UINT32 {
  enuRESCUE_DAZA_BPB = 0x10,
  enuRESCUE_DAZA_FAT = 0x20,
  enuRESCUE_DAZA_ROOTDIR = 0x40,
  enuRESCUE_DAZA_SUBDIRS = 0x80,
  enuRESCUE_DAZA_DEFAULT = 0x70,
  enuRESCUE_FILESYSTEM = 0x70,
  enuRESCUE_MBR = 0x10000000,
  enuRESCUE_EOR = 0x20000000,
  enuRESCUE_EMBED_ALL = 0x40000000,
  enuRESCUE_ALL = 0x10000070,
};

// Device and library control commands (kelda4_ioctl).
enum t_kelda4_ioctl : UINT32 {
  KELDA4_IOCTL_KELDA4_GET_INFO = 0x1,
  KELDA4_IOCTL_FLUSH_CACHE = 0x2,
  KELDA4_IOCTL_PDEV_INIT = 0x10,
  KELDA4_IOCTL_PDEV_OPEN = 0x20,
  KELDA4_IOCTL_PDEV_CLOSE = 0x40,
  KELDA4_IOCTL_PDEV_STAT = 0x80,
  KELDA4_IOCTL_PDEV_READ_SECTOR = 0x100,
  KELDA4_IOCTL_PDEV_WRITE_SECTOR = 0x200,
  KELDA4_IOCTL_PDEV_ERASE_SECTOR = 0x400,
  KELDA4_IOCTL_PDEV_MASK = 0x7F0,
  KELDA4_IOCTL_SET_RECOVERY_MODE = 0x800,
  KELDA4_IOCTL_GET_LASTERROR = 0x1000,
  KELDA4_IOCTL_LDEV_READ_SECTOR = 0x2000,
  KELDA4_IOCTL_LDEV_WRITE_SECTOR = 0x4000,
  KELDA4_IOCTL_LDEV_ERASE_SECTOR = 0x8000,
  KELDA4_IOCTL_LDEV_STAT = 0x10000,
  KELDA4_IOCTL_LDEV_MASK = 0x1E000,
  KELDA4_IOCTL_FAT_CLEAN_NAND = 0x20000,
  KELDA4_IOCTL_HDIR_RELEASE_FAT = 0x40000,
};

enum t_enu_fsctl : UINT32 {
  KELDA4_FSCTL_FILL_PARENT = 0,
  KELDA4_FSCTL_NONE = 0x10000000,
};

// Physical device flag bits.
enum t_kelda4_pdev_enu : UINT32 {
  KELDA4_PDEV_NO_INFO = 0,
  KELDA4_PDEV_RDONLY = 0x1,
  KELDA4_PDEV_INTERNAL = 0x2,
  KELDA4_PDEV_SEMI_INTERNAL = 0x4,
  KELDA4_PDEV_REMOVABLE = 0x8,
  KELDA4_PDEV_SEMI_REMOVABLE = 0x10,
  KELDA4_PDEV_ERASE = 0x20,
  KELDA4_PDEV_IO_RETRY = 0x40,
  KELDA4_PDEV_STATE_INIT = 0x100,
  KELDA4_PDEV_STATE_OPEN = 0x200,
  KELDA4_PDEV_MEDIA_HDD = 0x1000,
  KELDA4_PDEV_MEDIA_MMC = 0x2000,
  KELDA4_PDEV_MEDIA_SMMC = 0x4000,
  KELDA4_PDEV_MEDIA_SD = 0x8000,
  KELDA4_PDEV_MEDIA_CF = 0x10000,
  KELDA4_PDEV_MEDIA_NAND = 0x20000,
  KELDA4_PDEV_MEDIA_MOVI = 0x40000,
  KELDA4_PDEV_MEDIA_UNKONWN = 0x80000,
  KELDA4_PDEV_DUMMY = 0x0FFFFFFF,
};

// Format flag: skip the surface scan.
constexpr UINT32 enuFORMAT_SCAN_SKIP = 0x1;

// ---------------------------------------------------------------------------
// Records
// ---------------------------------------------------------------------------
constexpr int KELDA4_DEVICE_NAME_LEN = 20;  // name fields keep their terminator

struct t_physical_device_info {
  UINT32 dwSectorSize;
  UINT32 dwSectorSizeBits;
  UINT32 dwSectorsPerHead;
  UINT16 wHeadsPerCylinder;
  UINT16 wNumCylinder;
  UINT32 dwSectorCount;
  UINT32 dwStartSector;
  UINT32 dwEndSector;
  UINT32 dwPageSizeInSector;  // sectors per write unit: 1, 2 or 4
  t_char szDeviceName[KELDA4_DEVICE_NAME_LEN];
  UINT32 dwFlag;  // t_kelda4_pdev_enu bits
  UINT32 dwPSN;
};

struct t_pinfo {
  UINT32 dwPN;
  UINT8 bBootDescriptor;
  UINT8 bStartHead;
  UINT8 bEndHead;
  UINT8 bStartSector;
  UINT8 bEndSector;
  UINT8 bPartitionType;
  UINT8 bDummy[2];
  UINT16 wStartCylinder;
  UINT16 wEndCylinder;
  UINT32 dwStartSector;
  UINT32 dwEndSector;
  UINT32 dwNumSectors;
  UINT32 dwPageSizeInSector;
};

// A block device's operation record, filled by its driver and copied at
// registration. Every function receives pUser last. Transfers move 512-byte
// sectors at physical sector numbers and return the count moved (or 0) on
// success, a negative library error number on failure. None may block for
// ever or call back into the library.
struct t_physical_device_op {
  INT32 (*pfInit)(void* pUser);   // one-time start; optional unless registration asks
  INT32 (*pfOpen)(void* pUser);   // open the medium
  INT32 (*pfClose)(void* pUser);  // close the medium
  INT32 (*pfReadStatus)(t_physical_device_info* pInfo, void* pUser);  // describe the device
  INT32 (*pfReadSector)(UINT32 dwSector, UINT8* pBuff, UINT32 dwCount, void* pUser);
  INT32 (*pfWriteSector)(UINT32 dwSector, UINT8* pBuff, UINT32 dwCount, void* pUser);
  INT32(*pfEraseSector)
  (UINT32 dwSector, UINT32 dwCount, void* pUser);  // only with KELDA4_PDEV_ERASE
  // Device controls; must answer KELDA4_IOCTL_PDEV_INIT/OPEN/CLOSE/STAT as
  // the direct calls above do.
  INT32 (*pfIoctl)(UINT32 dwCommand, void* pBuff, void* pUser);
  // Optional; every driver of this system leaves it null, so partitions
  // come from the partition table.
  INT32 (*pfGetPartition)(UINT32 dwPN, void* pRecord, t_pinfo* pInfo, void* pUser);
  void* pUser;
};

struct t_physical_device_ioctl {
  UINT32 dwSectorNo;
  UINT8* pBuff;
  UINT32 dwCount;
};
typedef t_physical_device_ioctl t_logical_device_ioctl;

struct t_logical_device_info {
  UINT32 dwStartSector;
  UINT32 dwEndSector;
  UINT32 dwSectorCount;
  UINT32 dwPageSizeInSector;
};

struct t_stat {
  UINT32 st_mode;
  UINT32 st_ino;
  INT16 st_dev;
  INT16 st_dummy;
  UINT32 st_size;
  UINT32 st_atime;
  UINT32 st_mtime;
  UINT32 st_ctime;
};

struct t_statfs {
  UINT32 f_type;
  UINT32 f_bsize;
  UINT32 f_bsizebits;
  UINT32 f_blocks;
  UINT32 f_bfree;
  UINT32 f_bavail;
  UINT32 f_files;
  UINT32 f_ffree;
  INT32 f_fsid;
  UINT32 f_maxfilesize;
  INT16 f_namelen;
  UINT8 f_dummy[2];
};
static_assert(sizeof(t_statfs) == 44, "statistics record");

struct t_volume_ex_info {
  UINT32 bFormatted;
  UINT32 bMounted;
  t_char sVolLab[12];
  t_char sFileSysType[9];
  UINT16 bDummy;
};
static_assert(sizeof(t_volume_ex_info) == 52, "volume information record");

struct t_filesystem_info {
  UINT16 wNumVolumes;
  UINT16 wVolumeMap;
  UINT16 wMaxFiles;
  UINT16 wMaxOpenFiles;
  UINT16 wMaxOpenDirs;
  UINT16 wDummy;
};

struct t_fmt_param {
  const t_char* psFilesystem;
  const t_char* pLabel;
  UINT32 dwSectorsPerCluster;
  UINT32 dwFormatFlag;
  UINT8* pScanningBuffer;
  UINT32 dwBufferSize;
  void* pvAdditionalInfo;
};

constexpr int KELDA4_MAX_NAME = 258;

struct t_dirent {
  t_char d_name[KELDA4_MAX_NAME];  // long name; element 256 is the engine's short-names-only marker
  t_char szShort[16];              // 8.3 name
};

struct t_DIR {
  INT32 fd;  // open-descriptor index, -1 while free
  t_dirent dent;
};

struct t_string {
  t_char str[KELDA4_MAX_NAME];
  UINT32 length;
  UINT32 length_oem;
};

// ---------------------------------------------------------------------------
// Calls
// ---------------------------------------------------------------------------
INT32 kelda4_init();
INT32 kelda4_terminate();
INT32 kelda4_pdev_reg(const t_physical_device_op* pOp, INT32 bInit, INT32 bOpen);
INT32 kelda4_pdev_unreg(const t_char* psDevName, INT32 bClose, INT32 bForce);
INT32 kelda4_pdev_get_geometrics(UINT32 dwSectorCount, UINT16* pwSectorsPerHead, UINT16* pwHeads,
                                 UINT16* pwCylinders);
INT32 kelda4_ioctl(const t_char* psDevName, UINT32 dwCommand, void* pBuff);
const char* kelda4_version(UINT32* pdwVersion, UINT32* pdwFtlVersion);
INT32 kelda4_set_errno(INT32 dwErrno);
INT32 kelda4_get_errno();
INT32 kelda4_err_get_errno();

INT32 kelda4_mount(const t_char* psDevName, const t_char* psVolume, const t_char* psFsName,
                   UINT32 dwFlag, void* pData = nullptr);
INT32 kelda4_umount(const t_char* psVolume);
INT32 kelda4_umount2(const t_char* psVolume, UINT32 dwFlag);
INT32 kelda4_statfs(const t_char* psVolume, t_statfs* pStat);
INT32 kelda4_chkdsk(const t_char* psDevName, const t_char* psFsName, UINT32 dwFlag);
INT32 kelda4_format(const t_char* psDevName, const t_char* psFsName, const t_char* psFatName,
                    UINT32 dwSectorsPerCluster);
INT32 kelda4_format_ex(const t_char* psDevName, const t_char* psFsName, t_fmt_param* pParam);
INT32 kelda4_fsctl(const t_char* psVolume, UINT32 dwCommand, void* pBuff);
INT32 kelda4_get_volume_info(const t_char* psVolume, t_volume_ex_info* pInfo);
INT32 kelda4_get_vol_label(const t_char* psVolume, char* pLabel);
INT32 kelda4_set_vol_label(const t_char* psVolume, const char* pLabel);
INT32 kelda4_file_clean_up(UINT32 dwVolId);
INT32 kelda4_sync(const t_char* psDevName);

INT32 kelda4_get_partition_info(const t_char* psDevName, t_pinfo* pInfo);
INT32 kelda4_fdisk_new(const t_char* psDevName, t_pinfo* pInfo);
INT32 kelda4_fdisk_delete(const t_char* psDevName, INT32 dwPN);
INT32 kelda4_fdisk_pinfo(const t_char* psDevName, t_pinfo* pInfo, UINT32* pdwCount, UINT32 dwFlag);
INT32 kelda4_backup(const t_char* psVolume, const t_char* psRescueFile, UINT32 dwType, UINT8* pBuff,
                    UINT32 dwBuffSize);
INT32 kelda4_restore(const t_char* psDevName, const t_char* psRescueFile, UINT32 dwType,
                     UINT8* pBuff, UINT32 dwBuffSize);

INT32 kelda4_open(const t_char* psPath, UINT32 dwFlags, ...);
INT32 kelda4_open_ex(t_DIR* pParent, const t_char* psPath, UINT32 dwFlags, ...);
INT32 kelda4_creat(const t_char* psPath, UINT32 dwMode);
INT32 kelda4_creat_ex(t_DIR* pParent, const t_char* psPath, UINT32 dwMode);
INT32 kelda4_mkdir(const t_char* psPath, UINT32 dwMode);
INT32 kelda4_mkdir_ex(t_DIR* pParent, const t_char* psPath, UINT32 dwMode);
INT32 kelda4_rmdir(const t_char* psPath);
INT32 kelda4_rmdir_ex(t_DIR* pParent, const t_char* psPath);
INT32 kelda4_unlink(const t_char* psPath);
INT32 kelda4_unlink_ex(t_DIR* pParent, const t_char* psPath);
INT32 kelda4_rename(const t_char* psOld, const t_char* psNew);
INT32 kelda4_rename_ex(t_DIR* pOldParent, const t_char* psOld, t_DIR* pNewParent,
                       const t_char* psNew);
INT32 kelda4_truncate(const t_char* psPath, UINT32 dwSize);
INT32 kelda4_truncate_ex(t_DIR* pParent, const t_char* psPath, UINT32 dwSize);
INT32 kelda4_stat(const t_char* psPath, t_stat* pStat);
INT32 kelda4_stat_ex(t_DIR* pParent, const t_char* psPath, t_stat* pStat);
INT32 kelda4_stat_set(const t_char* psPath, t_stat* pStat);
INT32 kelda4_stat_set_ex(t_DIR* pParent, const t_char* psPath, t_stat* pStat);
INT32 kelda4_access(const t_char* psPath, INT32 dwMode);
INT32 kelda4_access_ex(t_DIR* pParent, const t_char* psPath, INT32 dwMode);
INT32 kelda4_symlink(const t_char* psTarget, const t_char* psLink);
INT32 kelda4_lstat(const t_char* psPath, t_stat* pStat);

INT32 kelda4_read(INT32 fd, void* pBuff, UINT32 dwCount);
INT32 kelda4_write(INT32 fd, const void* pBuff, UINT32 dwCount);
INT32 kelda4_close(INT32 fd);
INT32 kelda4_lseek(INT32 fd, INT32 dwOffset, INT32 dwWhence);
INT32 kelda4_ftell(INT32 fd);
INT32 kelda4_feof(INT32 fd);
INT32 kelda4_fstat(INT32 fd, t_stat* pStat);
INT32 kelda4_fstat_set(INT32 fd, t_stat* pStat);
INT32 kelda4_ftruncate(INT32 fd, UINT32 dwSize);
INT32 kelda4_fsync(INT32 fd);
INT32 kelda4_closeall();

t_DIR* kelda4_opendir(const t_char* psPath);
t_DIR* kelda4_opendir_ex(t_DIR* pParent, const t_char* psPath);
INT32 kelda4_closedir(t_DIR* pDir);
t_dirent* kelda4_readdir(t_DIR* pDir);
t_dirent* kelda4_readdir_stat(t_DIR* pDir, t_stat* pStat);
t_dirent* kelda4_readdir_unlink(t_DIR* pDir, UINT32 dwAttrMask, INT32* pdwResult);
INT32 kelda4_rewinddir(t_DIR* pDir);
INT32 kelda4_cleandir(t_DIR* pDir);

// Error text of a number ("Undefined KELDA4 Error" for an unknown one).
const char* Kelda4GetErrString(INT32 dwErrno);
// Records an error number as the last error and logs it; returns 0.
INT32 kelda4_err_set_errnoEx(INT32 dwErrno, const char* pFile, INT32 dwLine);

// Helpers the port uses.
UINT32 kelda4_mbstowcs(t_char* pwOut, const char* pText, INT32 n);
t_char* kelda4_wcscpy(t_char* pDst, const t_char* pSrc);
INT32 kelda4_is_power2(UINT32 v);
UINT32 kelda4_log2(UINT32 v);

// Library tables the port reads (see the seams above).
struct t_open_file_table_entry;
struct t_file_table_entry;
const t_open_file_table_entry* kelda4_get_open_file_entry(INT32 fd);
const t_file_table_entry* kelda4_get_file_entry(UINT32 dwFileId);
