// FAT formatter of the FAT library: the geometry tables, the scan flags,
// the boot-code filler and the helpers that choose a cluster size and store
// one FAT entry. The entry point kelda4_format_fat (reached by the DAZA
// engine as kelda4_fs_fat_format, declared in DAZA/kelda4_daza.h) writes an
// empty FAT12, FAT16 or FAT32 file system onto a logical device.
// Relies on the library's device tables (kelda4_internal.h) and the format
// request record of the DAZA engine.
#pragma once

#include <array>

#include "DAZA/kelda4_daza.h"

// Scan methods of t_format_param::enuFormatFlag (enuFORMAT_SCAN_SKIP, 0x1,
// is in kelda4_api.h because the volume manager tests it).
constexpr UINT32 enuFORMAT_SCAN_WRITE = 0x2;     // scan by writing the buffer
constexpr UINT32 enuFORMAT_SCAN_READONLY = 0x4;  // scan by reading into the buffer
constexpr UINT32 enuFORMAT_RECOVERY_ON = 0x10;   // device recovery mode during the scan

// One row of a cluster-size table: volumes of at most dwDiskSize sectors get
// bSecPerClusVal sectors per cluster (0: refused).
struct t_cluster_per_disk_size {
  UINT32 dwDiskSize;
  UINT32 bSecPerClusVal;
};
constexpr UINT32 KELDA4_FORMAT_CPD12_ROWS = 5;
constexpr UINT32 KELDA4_FORMAT_CPD16_ROWS = 8;
constexpr UINT32 KELDA4_FORMAT_CPD32_ROWS = 6;
extern const t_cluster_per_disk_size stCPD12[KELDA4_FORMAT_CPD12_ROWS];
extern const t_cluster_per_disk_size stCPD16[KELDA4_FORMAT_CPD16_ROWS];
extern const t_cluster_per_disk_size stCPD32[KELDA4_FORMAT_CPD32_ROWS];

constexpr UINT32 KELDA4_FORMAT_BOOT_CODE_SIZE = 450;
extern const std::array<UINT8, KELDA4_FORMAT_BOOT_CODE_SIZE> kelda4_format_dummy_boot_code;

constexpr const char* KELDA4_BS_OEM_NAME = "MSWIN4.1";
constexpr UINT8 enuFAT_MEDIA_FIXED = 0xF8;
// Largest working buffer of the FAT writer when a DMA memory provider is
// installed, and the smallest it halves down to.
constexpr UINT32 KELDA4_FORMAT_DMA_BUFFER_MAX = 128 * 1024;
constexpr UINT32 KELDA4_FORMAT_DMA_BUFFER_MIN = 4 * 1024;
// Library error recorded when the scan buffer cannot hold one cluster.
constexpr INT32 KELDA4_FORMAT_EPROGRAM = static_cast<INT32>(0xF1000000u);

// Optional provider of DMA-capable memory for the FAT writer. None is
// installed in this system; tests may install one.
typedef void* (*t_dma_memory_get)(UINT32 dwSize);
typedef void (*t_dma_memory_put)(void* p);
extern t_dma_memory_get pfnDMA_MemoryGet;
extern t_dma_memory_put pfnDMA_MemoryPut;

// Writes an empty FAT file system; 0 or a negative library error.
INT32 kelda4_format_fat(t_format_param* pParam);
// Writes the dwNumFats FAT copies of dwFatLength sectors from sector
// dwReserved; the first sector of each copy is pFatSector, the rest zeros.
INT32 _format_fat_write_table(t_format_param* pParam, UINT8* pFatSector, UINT32 dwReserved,
                              UINT32 dwFatLength);
// Sectors per cluster the table gives a volume of dwVolumeSize sectors (0: refused).
UINT32 kelda4_format_get_cluster_size(const t_cluster_per_disk_size* pTable, UINT32 dwRows,
                                      UINT32 dwVolumeSize);
// Stores entry dwCluster, counted from the buffer's first entry, into a FAT
// buffer (dwFatType: enuFAT_FAT_TYPE_12, _16 or _32). FAT32 values keep 28
// bits except entry 1; FAT12 entries keep the neighbour's nibble. The
// buffer must hold the entry's bytes (FAT12: two bytes from n + n/2).
void kelda4_format_mark_fat(UINT8* pSector, UINT32 dwCluster, UINT32 dwValue, UINT32 dwFatType);

// Print hooks of the formatter: they print nothing in this system.
void kelda4_format_print_boot_sector_common(const UINT8* pBoot);
void kelda4_format_print_boot_sector32(const UINT8* pBoot);
void kelda4_format_print_volume_info(const UINT8* pBoot);
