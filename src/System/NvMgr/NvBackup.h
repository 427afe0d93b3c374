// The NAND backup block: a 6656-byte block of raw NAND that the baseband,
// the factory tools and the platform share: a 44-byte header (magic and
// ten words of item bits, a cleared bit marking a stored item) and 25
// items back to back. Used by the NV storage media (modem items) and by
// the factory tests, touch calibration and the WLAN and Bluetooth ports.
//
// The block stands at 0xF840000 (the first 6656 bytes of erase block 1986)
// in that layout and nothing else: it is where the baseband and the tools
// read and write it. A change of it needs an erase of its block, and for
// that moment no copy would be left, so every write goes to the journal
// first: the new image, then a 16-byte trailer ("NVJ1" magic, zero, sum of
// the image's 32-bit words, inverted zero) at offset 0x1A00, in erase block
// 1987 (0xF860000, the next block of the board's raw area of the backup
// block). Block 1986 is then erased and programmed, and the journal erased.
// A journal found whole at the next access (a power cut came between) is
// programmed into block 1986 again before anything is read; a journal cut
// while it was being written is dropped, block 1986 still holding the old
// image. Boards written by the former layout, which kept two alternating
// copies in blocks 1986 and 1987 with "NVB1" trailers, are taken over at
// the first access: the newer copy goes to 0xF840000 and block 1987 is
// erased.
//
// Results: 1 success, -1 failure. The raw flash access serialises single
// NAND operations; the block's own mutex keeps two callers from mixing
// their read-modify-writes. Relies on the raw NAND access (NandFlash.h) and
// the OS layer.
#pragma once

#include "NvBackupCatalogue.inc"
#include "SysTypes.h"

constexpr UINT32 NV_BACKUP_SIZE = 0x1A00;               // 6656 bytes
constexpr UINT32 NV_BACKUP_ADDR = 0xF840000;            // the block, erase block 1986
constexpr UINT32 NV_BACKUP_JOURNAL_ADDR = 0xF860000;    // its journal, erase block 1987
constexpr UINT32 NV_BACKUP_MAGIC = 0xABCDEF;            // backup_flag of a written block
constexpr UINT32 NV_BACKUP_JOURNAL_MAGIC = 0x314A564E;  // "NVJ1", trailer of a journal
constexpr UINT32 NV_BACKUP_FORMER_MAGIC = 0x3142564E;   // "NVB1", trailer of a former copy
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
int Get_All_NV_Data(void* pBuf);  // the NV_BACKUP_SIZE bytes at 0xF840000
int GetMagicCodeWriten();
int GetBackupFlagActive(int item);
int Remove_All_NV_Data();  // erases the block (and a journal left behind)
// 1 when item 14 (the calibration checksum stored at the factory) equals the
// checksum of the kit's live calibration record; -1 when they differ or
// either cannot be read.
int Get_Sysparm_writen();

// For tests and tools: TRUE when block 1987 holds anything (a journal not
// yet applied, a copy of the former layout not yet taken over).
BOOL _NvBackupJournalPresent();
