// Storage control of the file manager: the storage-control entry that
// mounts and unmounts the memory card and the partitions lent to USB mass
// storage and tells the boot manager or every application with a notify
// event, the backup folder's write-protection switch and the fdisk command;
// the start-up check of the main FAT volume's boot sector; the factory file
// list look-up; and the storage diagnostics (volume statistics, file
// listing, quota entries, files outside every quota entry).
//
// Relies on: FileMgr.h (file API, mount and unmount, error codes), the
// volume manager (storage table, sector access of the main NAND partition),
// the event manager (handler look-up, WmSendEvent), the neighbours' phone
// status, memory-map print and quota diagnostics.
#pragma once

#include "FileMgr.h"

// Card volume and its mount folder.
#define FM_EXT_MEMORY_MOUNT_DIR "/Mount/Mmc"
#define FM_EXT_MEMORY_ROOT "/e"
#define FM_SYSTEMFS_DEVICE "/SystemFS"
#define FM_BOOTMGR_HANDLER_NAME "BootMgr"
constexpr int FM_IOCTL_BOOTMGR_POLL_MS = 100;  // wait for the boot manager's handler
constexpr int FM_IOCTL_UMS_MOUNT_TRIES = 3;    // card mounts after mass storage lets go
constexpr int FM_IOCTL_UMS_RETRY_MS = 300;

// Notify kinds of the storage events.
constexpr UINT16 EM_NOTIFY_INTERNAL_UMS_IN = 0x68;
constexpr UINT16 EM_NOTIFY_INTERNAL_UMS_OUT = 0x69;

// Main FAT volume's boot sector.
constexpr int FAT_OEMNAME_OFFSET = 3;
constexpr int FAT_TOTAL_SECTORS16_OFFSET = 19;
constexpr int FAT_TOTAL_SECTORS32_OFFSET = 32;
constexpr UINT32 FM_FAT_SECTOR_SIZE = 512;
// Image-building settings of this board, printed when the check fails.
constexpr UINT32 INTERNALUMSSIZE = 0;
constexpr UINT32 STLSWAPSIZE = 0;
constexpr UINT32 FFSADDRESS = 0;
constexpr UINT32 FLASH_STL_RSVD_UNIT_NUM = 0;
constexpr UINT32 StlNumOfRsvUnits = 0;
// Sectors of the swap and internal mass-storage areas that the translation
// layer counts beside the FAT partition (none on this board).
extern int iFlashAdditionalStlVolumeScts;

// Factory file list: 256-byte records of NUL-padded absolute paths.
constexpr UINT32 FM_FACTORYFS_RECORD_SIZE = 256;

// Volume slot of the memory card (-1 while none is mounted).
extern int giExternalMemoryVolumeNum;
// The main volume's sector count as the boot sector gives it.
extern UINT32 guMainFatSectorCount;

// Storage-control entry; the result of the command (card and mass-storage
// events: TRUE on success; "/SystemFS": the new switch value; 0 on failure).
INT32 _FmIoCtl(const char* psDeviceName, FmIoctlCommand dwCommand, void* pBuff);
BOOL FmIoCtlGetSDUnmountByUms();
BOOL _FmCheckFAT();
// The same check under the name the FAT port's initialisation calls it by.
inline BOOL FmCheckFAT() { return _FmCheckFAT(); }
BOOL _FmIsFactoryFSFile(const char* szFullPathFileName);
FmFsType __FmIoCtlGetMainFsType(const char* psDeviceName);

// Diagnostics (debug output only).
void _FmPrintVolStat(UINT32 debugCode, int iVol);
void _FmPrintCurrentFileList(const char* szRootPath);
void _FmPrintQuotaInfo(UINT32 debugCode, int quotaEntry);
void _FmPrintAllQuotaInfo(UINT32 debugCode);
void _FmMakeFullQuotaEntry(UINT32 debugCode, int quotaEntry, UINT32 remainSize);
void _FmMakeFullAllQuota(UINT32 debugCode, UINT32 remainSize);
void _FmCleanQuotaEntry(UINT32 debugCode, int quotaEntry);
void _FmCleanQuotaAll(UINT32 debugCode);
void _FmPrtNonQuotaEntry();
