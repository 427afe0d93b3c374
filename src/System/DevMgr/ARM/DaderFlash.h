// Compressed code image reader: the paged code and the call-stack
// information, stored in NAND from flash address 0x380000 as a 16 KB header,
// a table of per-page positions and the code compressed per 4 KB page (the
// demand-paged regions) or per 128 KB super-block (regions copied whole).
//
// The demand pager asks for a page by its number (image offset / 4096); the
// reader finds the page's compressed bytes through the page-position table
// and decodes them with the code-page codec (DaderCodec.h). All addresses
// here are byte offsets inside the code image. The reader only reads; the
// header also carries what an over-the-air update agent uses (free list,
// journal, backup area), described here so the layout is in one place.
//
// On-flash records are little-endian and decoded field by field
// (DaderParse...); the structs below are their in-memory form.
//
// No lock of its own: the demand pager calls with the paging and flash
// mutexes held; the page and super-block buffers are shared, so calls must
// not overlap. Relies on the code-page codec, the raw NAND access, the OS
// layer (sleep, paging mutex) and the system base.
#pragma once

#include "SysBase.h"

// ---- Board constants ------------------------------------------------------------------
constexpr UINT32 FLASH_CODE_START_ADDR = 0x380000;  // flash address of image offset 0
constexpr UINT32 FLASH_CODE_END_ADDR = 0x2F00000;   // the data image begins here
constexpr UINT32 DADER_FLASH_BLOCK_SIZE = 0x20000;
constexpr UINT32 DADER_FLASH_FIRST_BLOCK = FLASH_CODE_START_ADDR / DADER_FLASH_BLOCK_SIZE;  // 28

constexpr UINT32 DADER_FOTA_HEADER_SIZE = 0x4000;
constexpr UINT32 DADER_FOTA_HEADER_CHECKSUM_SIZE = 0x3FFC;
constexpr UINT32 DADER_REGION_MAX = 8;
constexpr UINT32 DADER_SBLK_MAX = 1024;
constexpr UINT32 DADER_FREELIST_MAX = 959;
constexpr UINT32 DADER_MAX_CHANG_FREELIST = 4;
constexpr UINT32 DADER_PAGE_SIZE = 4096;
constexpr UINT32 DADER_SBLK_SIZE = 0x20000;  // 128 KB
constexpr UINT32 DADER_PAGES_PER_SBLK = DADER_SBLK_SIZE / DADER_PAGE_SIZE;
constexpr UINT32 DADER_DP_TABLE_OFFSET = 0x24000;  // page positions, image offset
constexpr UINT8 DADER_REGION_DEMAND_PAGED = 8;     // `comp` of a region with page positions
constexpr UINT32 DADER_SUPPORT_FILE_SIZE_LIMIT = 72 * 1024 * 1024;
constexpr UINT32 DADER_DPNANDPOS_ENTRIES = 18432;                      // one per 4 KB of 72 MB
constexpr UINT32 DADER_DPNANDPOS_BYTES = DADER_DPNANDPOS_ENTRIES * 4;  // 0x12000
// The super-block buffer holds the largest compressed super-block: a
// super-block coded no smaller than its 128 KB is stored instead, so 128 KB
// and one page of headroom for the codec's block header and padding suffice.
constexpr UINT32 DADER_SBLK_BUFFER_SIZE = DADER_SBLK_SIZE + DADER_PAGE_SIZE;
// Largest piece Dader_Flash_Read_Data handles at once.
constexpr UINT32 DADER_READ_PIECE_MAX = DADER_SBLK_SIZE;
// DADER_Read_Nand accepts 1 to 8192 bytes.
constexpr UINT32 DADER_READ_NAND_MAX = 4096 * 2;

// Super-block modes.
constexpr UINT8 DADER_SBLK_MODE_COMPRESSED = 1;
// Stored modes: 0, 3, 10, 15.
inline BOOL DaderSblkModeIsStored(UINT8 mode) {
  return mode == 0 || mode == 3 || mode == 10 || mode == 15;
}

// Results and last errors.
constexpr INT32 DADER_SUCCESS = 0;
constexpr INT32 DADER_FAIL = -1;
constexpr INT32 DADER_ERR_PAGE_SIZE = -1;      // page size out of range, bad request
constexpr INT32 DADER_ERR_READ = -2;           // flash read failure
constexpr INT32 DADER_ERR_DECOMP_LENGTH = -3;  // decompressed length wrong
constexpr INT32 DADER_ERR_SBLK_MODE = -4;      // invalid super-block mode

// ---- Records ---------------------------------------------------------------------------
struct DADER_VERSION {
  UINT8 major_version;
  UINT8 minor_version;
  UINT8 fix_version;
  UINT8 hidden_version;
};

struct DADER_VAVIV_BASICDATA {  // 128 bytes on flash
  char identifier[4];
  UINT32 header_size;
  DADER_VERSION version;
  UINT32 blocknumber;
  UINT32 data_addr;       // end of the compressed code: offsets at and above are plain data
  UINT32 data_nand_addr;  // where that plain data is stored
  UINT32 data_size;
  UINT32 org_binary_size;
  UINT32 additional_boot_size;
  UINT32 dp_headerpos;
  UINT32 dp_headersize;
  UINT32 support_filesize;
  UINT8 reserved1[16];
  UINT32 fota_gap_size;
  UINT32 comp_end_addr;
  UINT32 extrasblk_number;
  UINT32 sblk_size;
  UINT32 nand_block_size;
  UINT32 nand_page_size;
  UINT32 demand_page_headersize;
  UINT32 align_size;
  UINT8 reserved2[32];
};
constexpr UINT32 DADER_BASICDATA_SIZE = 128;

struct DADER_VAVIV_FBLKDATA {  // 16 bytes: one region of the image
  UINT8 comp;                  // region kind; 8 = demand-paged with page positions
  UINT8 temp;
  UINT16 nand_dpheader_pos;
  UINT32 orgAddr;   // start of the region inside the image
  UINT32 dramAddr;  // address the region runs at
  UINT32 orgSize;   // bytes
};
constexpr UINT32 DADER_FBLKDATA_SIZE = 16;

struct DADER_VAVIV_SBLKDATA {  // 12 bytes: one 128 KB super-block
  UINT8 compmode;
  UINT8 codec_version_1;
  UINT8 codec_version_2;
  UINT8 codec_version_3;
  UINT32 compsize;
  UINT32 nandpos;  // image offset of its data
};
constexpr UINT32 DADER_SBLKDATA_SIZE = 12;

struct DADER_VAVIV_FREEBLKDATA {  // 4 bytes
  UINT16 startBlock;
  UINT16 numOfBlock;
};
constexpr UINT32 DADER_FREEBLKDATA_SIZE = 4;

static_assert(sizeof(DADER_VAVIV_BASICDATA) == DADER_BASICDATA_SIZE);
static_assert(sizeof(DADER_VAVIV_FBLKDATA) == DADER_FBLKDATA_SIZE);
static_assert(sizeof(DADER_VAVIV_SBLKDATA) == DADER_SBLKDATA_SIZE);
static_assert(sizeof(DADER_VAVIV_FREEBLKDATA) == DADER_FREEBLKDATA_SIZE);

// Offsets of the header's parts (the header is kept as the caller's bytes).
constexpr UINT32 DADER_HDR_FBLK_OFFSET = 128;
constexpr UINT32 DADER_HDR_SBLK_OFFSET = 256;
constexpr UINT32 DADER_HDR_FREELIST_OFFSET = 12544;
constexpr UINT32 DADER_HDR_CHECKSUM_OFFSET = 16380;
static_assert(DADER_HDR_SBLK_OFFSET ==
              DADER_HDR_FBLK_OFFSET + DADER_REGION_MAX * DADER_FBLKDATA_SIZE);
static_assert(DADER_HDR_FREELIST_OFFSET ==
              DADER_HDR_SBLK_OFFSET + DADER_SBLK_MAX * DADER_SBLKDATA_SIZE);
static_assert(DADER_HDR_CHECKSUM_OFFSET ==
              DADER_HDR_FREELIST_OFFSET + DADER_FREELIST_MAX * DADER_FREEBLKDATA_SIZE);
static_assert(DADER_HDR_CHECKSUM_OFFSET == DADER_FOTA_HEADER_CHECKSUM_SIZE);

// The update agent's journal record (2048 bytes on flash; not read here).
struct DADER_VAVIV_JOURNALDATA {
  UINT32 type;
  UINT32 journalNumber;
  UINT32 block1_size;
  UINT32 block2_size;
  UINT32 block1_addr;
  UINT32 block2_addr;
  UINT32 backup1_checksum;
  UINT32 backup2_checksum;
  UINT32 changed_sblkNumber;
  DADER_VAVIV_SBLKDATA changed_sblk;
  UINT32 changedFreelistCount;
  UINT32 changedFreelistNumber[DADER_MAX_CHANG_FREELIST];
  DADER_VAVIV_FREEBLKDATA changedFreelist[DADER_MAX_CHANG_FREELIST];
  UINT32 journalChecksum;
  UINT8 reserved[1960];
};
static_assert(sizeof(DADER_VAVIV_JOURNALDATA) == 2048, "journal record is 2048 bytes");

// Decoding of the header's records from its bytes.
void DaderParseBasicData(const UINT8* pBytes, DADER_VAVIV_BASICDATA* pOut);
void DaderParseFblk(const UINT8* pBytes, DADER_VAVIV_FBLKDATA* pOut);
void DaderParseSblk(const UINT8* pBytes, DADER_VAVIV_SBLKDATA* pOut);
// Region row i (0 to 7) and super-block row i (0 to 1023) of a header buffer.
BOOL DaderGetRegion(const void* pHeader, UINT32 i, DADER_VAVIV_FBLKDATA* pOut);
BOOL DaderGetSblk(const void* pHeader, UINT32 i, DADER_VAVIV_SBLKDATA* pOut);

// ---- Reader ---------------------------------------------------------------------------
extern INT32 g_dader_error;

// Loads the header into the caller's buffer (at least 16 KB) and the page
// positions. 0 or -1.
INT32 Dader_Flash_Init(void* pHeaderBuffer);
// Reads any range, decompressing as needed, in pieces of at most 128 KB.
INT32 Dader_Flash_Read_Data(void* pOut, UINT32 uOffset, UINT32 uLength);
// Reads page uPage (4 KB) of the image into pOut. 0 or -1.
INT32 Dader_Flash_Read_Paging(void* pOut, UINT32 uPage);
// The demand pager's entry: page uPage into the 4 KB at pOut.
INT32 DADER_FOTADeCompressDP(void* pOut, UINT32 uPage);
// Region uRegion (a row of the header) whole into pOut.
INT32 DADER_FOTADeCompressBlock(void* pOut, UINT32 uRegion);
// Measurement of super-block reads; prints the time per block and in all.
INT32 DADER_FOTADeCompressPerfTest();

// Page-table state after Dader_Flash_Init (diagnostics and tests).
struct DaderDPInfo {
  UINT32 dpIndex;    // first page number of the first demand-paged region
  UINT32 dpEntries;  // entries of its table
  UINT32 csIndex;    // first page number of the call-stack region (0xFFFFFFFF: none)
  UINT32 csEntries;
};
void DaderGetDPInfo(DaderDPInfo* pInfo);

// ---- Platform adaptation --------------------------------------------------------------
extern UINT32 DADER_BOOT_SIZE;
extern UINT32 DADER_APP_CODE_START;
extern UINT32 DADER_BACKUP_ADDR;
extern UINT32 DADER_BP_FLASH_START;

// Sets the board's layout values and returns the super-block buffer.
void* Dader_FOTA_Init();
void* OemGetFotaReadPageBuffer();
INT32 DADER_Read_Page(UINT32 uOffset, void* pBuffer, UINT32 uLength);
INT32 DADER_Read_Nand(UINT32 uOffset, void* pBuffer, UINT32 uLength);
INT32 DADER_Write_Page(UINT32 uOffset, const void* pBuffer, UINT32 uLength);
INT32 DADER_Erase_Block(UINT32 uFirstBlock, UINT32 uCount);
void* DADER_Memset(void* pDst, int value, UINT32 uLength);
void* DADER_Memcpy(void* pDst, const void* pSrc, UINT32 uLength);
void DADER_Sleep(UINT32 uMilliSeconds);
