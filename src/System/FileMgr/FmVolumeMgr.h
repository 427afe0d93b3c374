// Volume manager of the file manager: the storage table (which storages
// exist, how each is partitioned, where each partition is mounted), the
// default folder tree of a freshly formatted main volume, the factory file
// list, and the partition services for a second storage area (fdisk of the
// main NAND device, formatting, mounting, restoring a partition's former
// content, tree copy and move, read-only image restore, debug listing).
//
// Sits on the file manager's public API. The main NAND device's logical
// sector count and sector access, and the phone status of the device
// manager, come through FmVolSetServices (installed at start-up by whoever
// owns them); without them FmVolInit and the fdisk refuse and the phone
// status is neither read nor written. Relies on FileMgr.h and the system
// base.
#pragma once

#include "FileMgr.h"

constexpr int FM_VOL_STORAGE_NUM_MAX = 10;
constexpr int FM_VOL_PARTITION_NUM_MAX = 4;
constexpr int FM_VOL_STORAGE_NAME_LEN_MAX = 32;
constexpr int FM_VOL_PATH_LEN = 256;
constexpr UINT32 FM_VOL_SECTOR_COUNT_TO_END = 0;
constexpr BOOL FM_VOL_UMS_SHARED_VOLUME = TRUE;
constexpr BOOL FM_VOL_NON_UMS_VOLUME = FALSE;
constexpr BOOL FM_VOL_FORMAT_NEEDED = TRUE;
constexpr BOOL FM_VOL_FORMAT_NOT_NEEDED = FALSE;
constexpr UINT32 FM_VOL_RESTORE_COPY_NEEDED = 0xCAFE0001u;
constexpr UINT32 FM_VOL_RESTORE_MOVE_NEEDED = 0xCAFE0002u;
constexpr UINT32 FM_VOL_RESTORE_NOT_NEEDED = 0xCAFE0003u;
constexpr UINT32 FM_VOL_PI_SIZE = 16;
constexpr UINT32 FM_VOL_PI_OFFSET = 446;
constexpr int FM_VOL_CHECK_STRING_SIZE = 20;
#define FM_DEVICE_SYSTEM "/dev/nand"
#define FM_VOL_LOG_FORMAT "/Debug/FMFOARMATLOG"
#define FM_VOL_LOG_RESTORE "/Debug/FMRESTORELOG"
#define FM_VOL_LOG_FDISK "/Debug/FMFDISKLOG"
#define FM_VOL_RESTORE_NEED_FILE "/Debug/2ndStorageRestoreNeed"
#define FM_VOL_RESTORE_BACKUP_ROOT "/SystemFS/Restore/"
#define FM_FACTORYFS_LIST_FILE_PATH "/FactoryFSList.dat"

struct FmVolPartParam {
  char szMountPath[FM_VOL_PATH_LEN];
  char szOemVolPath[FM_VOL_PATH_LEN];
  UINT8 fsType;         // FmFsType
  UINT8 partitionType;  // FmPartitionType
  UINT32 uTotalSectorNum;
  BOOL bUMSPartition;
  BOOL bFormatNeed;
  UINT32 bRestoreNeed;
};
struct FmVolPI {
  UINT32 uTotalPartNum;
  char szDeviceName[FM_VOL_STORAGE_NAME_LEN_MAX];
  FmVolPartParam stMBRParam[FM_VOL_PARTITION_NUM_MAX];
};
struct FmVolInfo {
  UINT32 uTotalStorageNum;
  FmVolPI stPartitionInfo[FM_VOL_STORAGE_NUM_MAX];
};
extern FmVolInfo gstStorageInfo;
// Puts the board's storage table back (one storage, one partition).
void _FmVolResetStorageInfo();

// MBR partition entry, 16 bytes on the medium (encoded field by field).
struct FmVolMbrPi {
  UINT8 BootFlag;
  UINT8 StartCHSAddr[3];
  UINT8 PartitionType;
  UINT8 EndCHSAddr[3];
  UINT32 StartLBASector;
  UINT32 TotalSectorNum;
};
void FmVolEncodeMbrPi(const FmVolMbrPi* pPi, UINT8 out[FM_VOL_PI_SIZE]);

enum FmVol2ndStorageStatus : UINT32 {
  FM_VOL_2ND_STORAGE_FORMATTED = 0xCAFE0001u,
  FM_VOL_2ND_STORAGE_RESTORED = 0xCAFE0002u,
  FM_VOL_2ND_STORAGE_MAGICCODE = 0xCAFE0003u,
  FM_VOL_2ND_STORAGE_MBRINIT = 0xCAFE0004u,
};
struct FmVol2ndMemStatus {
  char szFm2ndFormated[FM_VOL_CHECK_STRING_SIZE];
  char szFm2ndRestoreded[FM_VOL_CHECK_STRING_SIZE];
  char szFm2ndMagicCode[FM_VOL_CHECK_STRING_SIZE];
};

// Services from outside the file manager.
struct FmVolServices {
  UINT32 (*pfGetTotalLogScts)();  // logical sectors of the main NAND partition
  // Sector access on NAND volume 0, as the flash block device gives it:
  // 1 on success, 0 on failure.
  INT32 (*pfSectorRead)(UINT32 nVol, UINT32 nFirst, UINT32 nCount, UINT8* pBuf);
  INT32 (*pfSectorWrite)(UINT32 nVol, UINT32 nFirst, UINT32 nCount, UINT8* pBuf);
  int (*pfPhsGetStatus)(int item);
  void (*pfPhsSetStatus)(int item, int value);
};
void FmVolSetServices(const FmVolServices* pServices);
// The installed services (empty slots when none were installed); the FAT
// check of the storage control reads the main partition through them.
const FmVolServices* _FmVolGetServices();
// Phone-status items and values the volume manager reads and writes.
constexpr int FM_VOL_PS_MASSSTORAGE_CRASHED = 23;        // set to 1 when a mount fails
constexpr int FM_VOL_PS_MASSSTORAGE_NOT_CONNECTED = 24;  // TRUE while no PC holds mass storage
constexpr int FM_VOL_PS_INTERNALUMSTYPE = 26;            // set to 1 after the mounts

extern BOOL gbFmVolInit;
extern BOOL gbFmVolFDiskDone;
extern FmVolMbrPi gstUmsMbrPi[FM_VOL_PARTITION_NUM_MAX];

void _FmMakeOrvelDir();
// The default folders in creation order (51), for the format action and tests.
extern const char* const gFmDefaultDirs[];
constexpr int FM_DEFAULT_DIR_COUNT = 51;
BOOL __FmMakeCurrentFileList(const char* szRootDirPath, const char* szOutFilePathName,
                             const char* szExceptionPathName);
BOOL FmVolInit();
BOOL __FmVolFDisk();
BOOL __FDiskMainNand();
BOOL __FmVolFormat();
BOOL FmVolRestore();
BOOL __FmVolRestore(const char* szMountPath, const char* szBackupPath, int iStorage, int iPart);
BOOL FmVolMountPartition();
BOOL __FmVolCheck();
BOOL _FmVolCopyTree(const char* szSourcePath, const char* szTargetPath);
BOOL _FmVolMoveTree(const char* szSourcePath, const char* szTargetPath);
BOOL __FmRestore(const char* szFromPath, const char* szToPath);
BOOL __FmVolCreateMountPath(const char* szMountPath);
BOOL __FmVolPrintSubEntry(const char* szPathName);
BOOL _FmVol2ndStorageFormatNeeded();
BOOL __FmSet2ndStorageStatus(FmVol2ndStorageStatus _2ndStatus);
// Backup folder of a mount path: "/SystemFS/Restore/" + path with '/' -> '$'.
void __FmVolBackupPath(const char* szMountPath, char* szOut, int cap);
