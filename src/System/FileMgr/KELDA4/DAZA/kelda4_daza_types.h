// Records of the DAZA FAT engine that the library frame embeds: the
// mounted geometry (t_daza_boot_record) held in every volume row, the
// engine's part of a file-table entry, the 32-byte directory entry, the
// FAT update record, and the engine's constants.
//
// The in-memory copies of boot-sector blocks are filled field by field from
// the little-endian sector (never by overlaying a struct on the bytes).
// Relies on SysTypes.h.
#pragma once

#include "SysTypes.h"

typedef UINT16 t_char16;  // the library's UCS-2 unit (t_char)

// Bytes 0..35 of the boot sector.
struct t_boot_sector_common {
  UINT8 sJmpBoot[3];
  UINT8 sOemName[8];
  UINT16 wBytesPerSec;
  UINT8 bSectorsPerClus;
  UINT16 wRsvdSecCnt;
  UINT8 bNumFATs;
  UINT16 wRootEntCnt;
  UINT16 wTotSec16;
  UINT8 bMedia;
  UINT16 wFATSz16;
  UINT16 wSecPerTrack;
  UINT16 wNumHeads;
  UINT32 dwHiddSec;
  UINT32 dwTotSec32;
};

// Bytes 36..63 of a FAT32 boot sector.
struct t_boot_sector_32ext {
  UINT32 dwFATSz32;
  UINT16 wExtFlags;
  UINT16 wFSVer;
  UINT32 dwRootClus;
  UINT16 wFSInfo;
  UINT16 wBkBootSec;
  UINT8 sReserved[12];
};

// The 26-byte volume-information block (offset 36 or 64).
struct t_volume_info {
  UINT8 bDrvNum;
  UINT8 bReserved1;
  UINT8 bBootSig;
  UINT8 dwVolID[4];
  UINT8 sVolLab[11];
  UINT8 sFileSysType[8];
};

enum t_daza_type : UINT8 { enuDAZA12 = 0, enuDAZA16 = 1, enuDAZA32 = 2, enuDAZA_UNKNOWN = 3 };

constexpr UINT32 DAZA_VOLUME_SIG = 0x46415456;
constexpr UINT32 FAT_FILE_SIG = 0x46415446;
constexpr UINT32 DAZA_FREE_COUNT_INVALID = 0xFFFFFFF5;
constexpr UINT32 DAZA_ROOT_ID = 1;
constexpr UINT32 DAZA_FREE = 0;
constexpr UINT32 DAZA12_EOC = 0x0FF8, DAZA16_EOC = 0xFFF8, DAZA32_EOC = 0x0FFFFFF8;
constexpr UINT32 DAZA12_END = 0x0FFF, DAZA16_END = 0xFFFF, DAZA32_END = 0x0FFFFFFF;
constexpr UINT32 DAZA12_BAD = 0x0FF7, DAZA16_BAD = 0xFFF7, DAZA32_BAD = 0x0FFFFFF7;
constexpr UINT32 DAZA32_ENTRY_MASK =
    0x0FFFFFFF;  // FAT32 entries carry 28 bits; the top four are reserved
constexpr UINT32 KELDA4_DAZA_LOG_FILE_SECTOR = 8;
constexpr UINT32 KELDA4_DAZA_NUM_FATS = 2;
constexpr UINT32 KELDA4_DAZA_ROOT_DIR_ENTRIES = 1024;
constexpr UINT32 KELDA4_DAZA_SECTORS_PER_CLUSTER = 4;
constexpr UINT32 FSI_LEAD_SIG = 0x41615252;
constexpr UINT32 FSI_STRUC_SIG = 0x61417272;
constexpr UINT32 FSI_TRAIL_SIG = 0xAA550000;
constexpr UINT32 FSI_OFFSET_FREE_COUNT = 488;
constexpr UINT32 FSI_OFFSET_NXT_FREE = 492;

// Mounted geometry of a DAZA volume.
struct t_daza_boot_record {
  t_boot_sector_common stBootSector;
  t_boot_sector_32ext stBootSector32;
  t_volume_info stVolumeInfo;
  UINT8 dummy[2];
  UINT32 dwVolumeSig;
  UINT32 dwSectorSize;
  UINT32 dwSectorSizeBits;
  UINT32 dwSectorSizeMask;
  UINT32 dwHW_SectorCount;
  UINT32 dwHW_SectorCountBits;
  UINT32 dwClusterSize;
  UINT32 dwClusterSizeBits;
  UINT32 dwClusterSizeByte;
  UINT32 dwClusterSizeByteBits;
  UINT32 dwClusterSizeMask;
  UINT32 dwFATSz;
  UINT32 dwNumFATs;
  UINT32 dwRootCluster;
  UINT32 dwReservedSectors;
  UINT32 dwRootEntryCount;
  UINT32 dwRootSectors;
  UINT32 dwDataClusterCount;
  t_daza_type enuFAT_Type;
  UINT32 dwEOC;
  UINT32 dwLastFATSector;
  UINT32 dwFirstDataSector;
  UINT32 dwFirstRootSector;
  UINT32 dwFSI_FreeCount;
  UINT32 dwFSI_NxtFree;
  UINT32 dwNxtFreeClusForDir;
  // Free count and hint as last written to (or read from) the FSInfo
  // sector, so a sync writes the sector only when they changed.
  UINT32 dwFSI_FreeCountOnDisk;
  UINT32 dwFSI_NxtFreeOnDisk;
};

// In-memory 32-byte directory entry (fields at their on-media offsets).
struct t_dir_entry {
  UINT8 sDir_Name[11];
  UINT8 cDir_Attr;
  UINT8 cDir_NTRes;
  UINT8 cDir_CrtTimeTenth;
  UINT16 wDir_CrtTime;
  UINT16 wDir_CrtDate;
  UINT16 wDir_LstAccDate;
  UINT16 wDir_FstClusHi;
  UINT16 wDir_WrtTime;
  UINT16 wDir_WrtDate;
  UINT16 wDir_FstClusLo;
  UINT32 dwDir_FileSize;
};
static_assert(sizeof(t_dir_entry) == 32, "directory entry");

// Where new entries can go in a directory: the end of its used part and
// the longest run of reusable (deleted or orphaned) entries seen by a scan.
struct t_daza_eod_info {
  UINT32 dwEOD_Cluster;
  UINT32 dwEOD_Offset;
  UINT32 dwEC_StartCluster;
  UINT32 dwEC_StartClusterOffset;
  UINT32 dwEC_EndCluster;
  UINT32 dwEC_EndClusterOffset;
  UINT32 dwEC_EntryCount;
};

// The engine's part of a file-table entry: where the object's entries lie
// in its parent, the seek shortcut into its own chain, its scan position
// when it is a directory being read, and its short entry and names.
struct t_daza_file_table_entry {
  UINT32 dwParentFirstCluster;
  UINT32 dwParentClusterStart;
  UINT32 dwParentClusterStartOffset;
  UINT32 dwParentClusterEnd;
  UINT32 dwParentClusterEndOffset;
  UINT32 dwCacheCluster;        // seek shortcut: a cluster of the chain ...
  UINT32 dwCacheOffset;         // ... and the file offset where it starts
  UINT32 dwCurrentOffset;       // scan position in bytes
  UINT32 dwCurrentEntryOffset;  // scan position in entries
  UINT32 dwCluster;             // cluster of the scan or transfer position
  t_dir_entry stDir;
  t_char16 sShortName[16];  // last element: trim marker
  UINT8 sShortNameDos[16];
  UINT32 dwNameType;  // 2: valid 8.3 name in one case per part; 1: needs long entries
  t_daza_eod_info stEODI;
};

// One FAT entry change, positioned once and writable to several copies.
struct t_fat_update_log {
  UINT32 dwClusterNumber;
  UINT32 dwFAT_Value;
  UINT32 dwHW_SectorNumber;
  UINT32 dwHW_SectorOffset;
};
