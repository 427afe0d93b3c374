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

#include "SysTypes.h"

constexpr UINT32 NV_BACKUP_SIZE = 0x1A00;               // 6656 bytes
constexpr UINT32 NV_BACKUP_ADDR_A = 0xF840000;          // copy A, erase block 1986
constexpr UINT32 NV_BACKUP_ADDR_B = 0xF860000;          // copy B, erase block 1987
constexpr UINT32 NV_BACKUP_MAGIC = 0xABCDEF;            // backup_flag of a written block
constexpr UINT32 NV_BACKUP_TRAILER_MAGIC = 0x3142564E;  // "NVB1"
constexpr UINT32 NV_BACKUP_HEADER_SIZE = 44;
constexpr int NV_MAX_ITEM = 25;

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

enum : nv_items_enum_t {
  NV_IMEI_TAC = 0,
  NV_IMEI_FAC = 1,
  NV_IMEI_SNR = 2,
  NV_BLUETOOTH = 5,
  NV_SWVERSION = 6,
  NV_HWVERSION = 7,
  NV_PRDINFO = 8,
  NV_SUBLCD_CONTRAST_OFFSET = 9,
  NV_SETBAND = 10,
  NV_AUTO_ATTACH_I = 11,
  NV_PRODUCT_CODE_I = 12,
  NV_PRODUCT_INFO_I = 13,
  NV_SYSPARM_CHECKSUM = 14,
  NV_SYSPARM_DEP_I = 15,
  NV_FACTORY_TEST_CHECK_ITEM = 16,
  NV_FACTORY_TEST_HISTORY = 17,
  NV_FACTORY_TEST_FAIL_CHECK = 18,
  NV_TOUCH_CAL_DONE = 19,
  NV_TOUCH_CAL_AVG_LEFT = 20,
  NV_TOUCH_CAL_AVG_RIGHT = 21,
  NV_TOUCH_CAL_AVG_TOP = 22,
  NV_TOUCH_CAL_AVG_BOTTOM = 23,
  NV_WLAN = 24,
};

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
