// The NAND backup block: a 6656-byte block of raw NAND that the baseband,
// the factory tools and the platform share: a 44-byte header (magic and
// ten words of item bits, a cleared bit marking a stored item) and 25
// items back to back. Used by the NV storage media (modem items) and by
// the factory tests, touch calibration and the WLAN and Bluetooth ports.
//
// The block is kept as two copies, A at 0xF840000 (erase block 1986) and B
// at 0xF860000 (erase block 1987). Each copy is the 6656-byte image followed,
// at offset 0x1A00 of its erase block, by a 16-byte trailer: "NVB1" magic,
// generation, sum of the image's 32-bit words, inverted generation. A write
// goes to the copy that is not current and only its complete trailer makes
// it current, so a power cut at any point leaves the former copy in force.
// A copy A without a trailer (as the factory tools write it) counts as
// current when no copy has a valid trailer.
//
// Results: 1 success, -1 failure. The raw flash access
// serialises single NAND operations; the block's own mutex keeps two
// callers from mixing their read-modify-writes. Relies on the raw NAND
// access (NandFlash.h) and the OS layer.
#pragma once

#include "NvBackupCatalogue.inc"
#include "SysTypes.h"

constexpr UINT32 NV_BACKUP_SIZE = 0x1A00;               // 6656 bytes
constexpr UINT32 NV_BACKUP_ADDR_A = 0xF840000;          // copy A, erase block 1986
constexpr UINT32 NV_BACKUP_ADDR_B = 0xF860000;          // copy B, erase block 1987
constexpr UINT32 NV_BACKUP_MAGIC = 0xABCDEF;            // backup_flag of a written block
constexpr UINT32 NV_BACKUP_TRAILER_MAGIC = 0x3142564E;  // "NVB1"
constexpr UINT32 NV_BACKUP_HEADER_SIZE = 44;
// One item a row of the catalogue (NvBackupCatalogue.inc).
#define NV_BACKUP_ITEM_COUNT_(item, size, name) +1
constexpr int NV_MAX_ITEM = 0 NV_BACKUP_ITEM_ROWS(NV_BACKUP_ITEM_COUNT_);
#undef NV_BACKUP_ITEM_COUNT_

struct nv_backup_header_t {
  UINT32 backup_flag;
  UINT32 active_flag[10];
};

typedef UINT32 nv_items_enum_t;  // row number of the item table
struct nv_backup_item_info_type {
  nv_items_enum_t item_num;
  UINT16 item_size;
  UINT16 table_index;  // which active_flag word
  UINT16 active_bit;   // which bit of it
};
extern const nv_backup_item_info_type nv_backup_item_info_table[NV_MAX_ITEM];

// The item names, from the catalogue's rows.
#define NV_BACKUP_ITEM_ID_(item, size, name) name = (item),
enum : nv_items_enum_t { NV_BACKUP_ITEM_ROWS(NV_BACKUP_ITEM_ID_) };
#undef NV_BACKUP_ITEM_ID_

// Offset of item k inside the block.
UINT32 NvBackupItemOffset(int item);

int Flash_Read_NV_Data(void* pBuf, int item);
int Flash_Write_NV_Data(const void* pBuf, int item);
int Flash_Remove_NV_Data(int item);
int Get_All_NV_Data(void* pBuf);  // NV_BACKUP_SIZE bytes of the current copy
int GetMagicCodeWriten();
int GetBackupFlagActive(int item);
int Remove_All_NV_Data();  // erases both copies
// 1 when item 14 (the calibration checksum stored at the factory) equals the
// checksum of the kit's live calibration record; -1 when they differ or
// either cannot be read.
int Get_Sysparm_writen();

// For tests and tools: which copy is current ('A', 'B', 0 none) and its generation.
char _NvBackupCurrentCopy(UINT32* pGeneration);
