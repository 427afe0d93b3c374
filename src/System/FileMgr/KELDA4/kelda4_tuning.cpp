// Tuning values of the FAT library, set at every library start. The static
// tables are sized by the matching *_MAX constants of kelda4_internal.h.
#include "kelda4_internal.h"

// Run-time sizes and limits read by the other layers and assigned together by
// kelda4_init_constants. A value that comes with a mask is a power of two and its mask is one
// less, so masking gives the remainder: with 32 and 31, 70 & 31 is 6. Change such a pair together.
UINT32 kelda4_cache_count;
UINT32 kelda4_bcache_hash_value;
UINT32 kelda4_bcache_hash_mask;
UINT32 kelda4_bcache_read_ahead_count;
UINT32 kelda4_bcache_read_ahead_mask;
UINT32 kelda4_bcache_write_back_count;
UINT32 kelda4_direct_io_sector;
UINT32 kelda4_fs_fat_cache_size;
UINT32 kelda4_fcache_hash_value;
UINT32 kelda4_fcache_hash_mask;
UINT32 kelda4_file_max;
UINT32 kelda4_file_open_max;
UINT32 kelda4_dir_open_max;
UINT32 kelda4_file_hash;
UINT16 kelda4_filesystem_max;
UINT16 kelda4_volume_count;
UINT16 kelda4_pdev_count;
UINT16 kelda4_ldev_count;
UINT16 kelda4_path_cache_count;
UINT16 kelda4_path_cache_hash_value;
UINT16 kelda4_path_cache_hash_mask;
UINT16 kelda4_path_cache_count_to_free;

// kelda4_init calls this before it starts the first layer, since the layers' loops and "unused"
// marks are built from these counts.
void kelda4_init_constants() {
  kelda4_cache_count = 8;
  kelda4_bcache_hash_value = 2;
  kelda4_bcache_hash_mask = 1;
  kelda4_bcache_read_ahead_count = 8;
  kelda4_bcache_read_ahead_mask = 7;
  kelda4_bcache_write_back_count = 8;
  kelda4_direct_io_sector = 10;
  kelda4_fs_fat_cache_size = 8;
  kelda4_fcache_hash_value = 32;
  kelda4_fcache_hash_mask = 31;
  kelda4_file_max = 128;
  kelda4_file_open_max = 128;
  kelda4_dir_open_max = 32;
  kelda4_file_hash = 9;
  kelda4_filesystem_max = 1;
  kelda4_volume_count = 8;
  kelda4_pdev_count = 5;
  kelda4_ldev_count = 8;
  kelda4_path_cache_count = 16;
  kelda4_path_cache_hash_value = 16;
  kelda4_path_cache_hash_mask = 15;
  kelda4_path_cache_count_to_free = 4;
  bIsKELDA4Intialized = 0;
  // An fd of -1 marks a directory slot as free; kelda4_vm_ioctl counts these slots.
  for (UINT32 i = 0; i < KELDA4_DIR_OPEN_MAX; i++) stDIRs[i].fd = -1;
}
