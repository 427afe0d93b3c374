// Calls of the DAZA FAT engine used by the library frame and by the engine's
// own parts: registration, mount and unmount, volume statistics and
// controls, the format request, the journal start, and FAT-entry access
// with free-cluster search and counting.
// Relies on kelda4_internal.h.
#pragma once

#include "../kelda4_internal.h"

// Registration and volume calls.
INT32 kelda4_fs_daza_init();
INT32 kelda4_fs_daza_read_bpb(t_volume_table_entry* pVol);
INT32 kelda4_fs_daza_read_boot_record(t_volume_table_entry* pVol, UINT32 dwFlag);
INT32 kelda4_fs_daza_read_boot_record_info(t_volume_table_entry* pVol);
INT32 kelda4_fs_daza_umount_f(INT32 dwVolId);
INT32 kelda4_fs_daza_log_ok(INT32 dwVolId);
INT32 kelda4_fs_daza_statfs(INT32 dwVolId, t_statfs* pStat);
INT32 kelda4_fs_daza_fsctl(t_volume_table_entry* pVol, UINT32 dwCommand, void* pBuff);
INT32 kelda4_fs_daza_ioctl(INT32 dwDevId, UINT32 dwCommand, void* pBuff);
INT32 kelda4_fs_daza_format(INT32 dwDevId, const t_char* psFsName, UINT32 dwClusterSize);
INT32 kelda4_fs_daza_format_ex(INT32 dwDevId, t_fmt_param* pParam);
INT32 kelda4_fs_daza_chkdsk(INT32 dwVolId, UINT32 dwFlag);
INT32 kelda4_fs_daza_log_init(t_volume_table_entry* pVol, UINT32 dwFlag);
void kelda4_fs_daza_fill_operations(t_filesystem_operation* pOp);

// Format request handed to the FAT format routine.
enum t_fat_type : UINT16 { enuFAT_FAT_TYPE_12 = 1, enuFAT_FAT_TYPE_16 = 2, enuFAT_FAT_TYPE_32 = 3 };
struct t_format_param {
  UINT8 bCheck;
  UINT8 bRemovable;
  UINT16 wDevId;
  UINT16 wFatType;
  UINT32 dwNumFats;
  UINT32 dwVolumeId;
  char sVolumeName[12];
  UINT32 dwRootDirectoryEntries;
  UINT32 dwSectorsPerCluster;
  UINT32 dwSectorsPerClusterBits;
  UINT32 dwBytesPerSec;
  UINT32 dwBytesPerSecBits;
  UINT32 enuFormatFlag;
  UINT8* pScanningBuffer;
  UINT32 dwBufferSize;
};
INT32 kelda4_fs_fat_format(t_format_param* pParam);

// FAT-entry access.
INT32 kelda4_fs_daza_cache_get_nth(INT32 dwVolId, UINT32 dwCluster, UINT32* pdwValue,
                                   UINT32 dwCopy);
INT32 kelda4_fs_daza_cache_get(INT32 dwVolId, UINT32 dwCluster, UINT32* pdwValue);
INT32 kelda4_fs_daza_cache_set_up_nth(INT32 dwVolId, t_fat_update_log* pLog, UINT32 dwCopy);
INT32 kelda4_fs_daza_cache_set_up(INT32 dwVolId, t_fat_update_log* pLog);
INT32 _kelda4_fs_daza_cache_put(INT32 dwVolId, t_fat_update_log* pLog);
INT32 kelda4_fs_daza_cache_put(INT32 dwVolId, t_fat_update_log* pLog);
INT32 kelda4_fs_daza_cache_update(INT32 dwVolId, t_fat_update_log* pLog, UINT32 dwCopy);
INT32 kelda4_fs_daza_cache_get_free(INT32 dwVolId, UINT32* pdwCluster, UINT32 dwHint,
                                    UINT32 dwAvoid);
INT32 kelda4_fs_daza_get_free_clusters(INT32 dwVolId, t_daza_boot_record* pBR, UINT32* pdwCount);
void kelda4_fs_daza_free_count_down(t_daza_boot_record* pBR, UINT32 dwCount);
void kelda4_fs_daza_free_count_up(t_daza_boot_record* pBR, UINT32 dwCount);
INT32 kelda4_fs_daza_sync_fat(INT32 dwVolId, UINT32 dwStart, UINT32 dwCount);
INT32 kelda4_fs_daza_cache_release(INT32 dwVolId);
// Writes the free count and next-free hint into the FSInfo sector of a
// writable FAT32 volume when they are known and differ from what the
// sector holds; 0 or the device error.
INT32 kelda4_fs_daza_write_fsinfo(INT32 dwVolId);
// Logical sector of the first root-directory sector (FAT32: of the root
// cluster), from the raw boot sector.
UINT32 kelda4_fs_daza_root_sector_of_bpb(const UINT8* pBoot);
