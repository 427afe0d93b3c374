// Platform adaptation of the compressed code image reader on this board:
// the image layout values, the super-block buffer, and flash access at image
// offsets (flash address = offset + 0x380000) through the raw NAND access.
//
// Reads are refused before any flash access unless the whole range lies
// inside the code image (below 0x2B80000, where the data image begins), so a
// damaged position can never make the reader fetch the images behind it.
// Writes and erases are for the update agent only.
//
// The super-block buffer is host memory mapped at start-up, not a global.
// Relies on the raw NAND access (NandFlash.h), the standard-library layer's
// bounded memory functions, the system base's assertions and the host kernel's table memory.
#include <cstring>

#include "AcString.h"
#include "DaderFlash.h"
#include "NandFlash.h"
#include "OemKernel.h"

UINT32 DADER_BOOT_SIZE = 0;
UINT32 DADER_APP_CODE_START = 0x20000;
UINT32 DADER_BACKUP_ADDR = 0x40000;
UINT32 DADER_BP_FLASH_START = 0x6400000;

namespace {

constexpr UINT32 kDbgErr = SYS_DEBUG_CODE(DEBUG_ERR, MID_FLASH);

// The FOTA super-block buffer, mapped at its first use: a start that never
// updates the firmware maps none.
UINT8* FotaReadPageBuffer() {
  static UINT8* const buffer = static_cast<UINT8*>(
      OemKernelMapZeroedTable(DADER_SBLK_BUFFER_SIZE, 8, "FOTA super-block buffer"));
  return buffer;
}

// The whole range [uOffset, uOffset + uLength) inside the code image.
BOOL OffsetValid(const char* szWho, UINT32 addr, UINT32 size) {
  if (!(addr < FLASH_CODE_END_ADDR - FLASH_CODE_START_ADDR)) {
    _SysSaveAssertMsg("%s: invalid nand address(0x%08x)\n", szWho, addr);
    REQUIRE(addr < FLASH_CODE_END_ADDR - FLASH_CODE_START_ADDR);
    return FALSE;
  }
  // A range that starts inside but runs past the end would read the data
  // image behind the code image.
  if (!(size <= FLASH_CODE_END_ADDR - FLASH_CODE_START_ADDR - addr)) {
    _SysSaveAssertMsg("%s: invalid nand address(0x%08x)\n", szWho, addr);
    REQUIRE(size <= FLASH_CODE_END_ADDR - FLASH_CODE_START_ADDR - addr);
    return FALSE;
  }
  return TRUE;
}

INT32 ReadAt(UINT32 uOffset, void* pBuffer, UINT32 uLength) {
  INT32 r = Flash_Read_Data(pBuffer, uOffset + FLASH_CODE_START_ADDR, uLength);
  if (r != FLASH_OK) {
    SysDebugPrintf(kDbgErr, "DADER_Read_Page : flash read at 0x%08x (%u bytes) failed (%d)\n",
                   uOffset + FLASH_CODE_START_ADDR, uLength, r);
    return -1;
  }
  return 0;
}

}  // namespace

void* OemGetFotaReadPageBuffer() { return FotaReadPageBuffer(); }

void* Dader_FOTA_Init() {
  DADER_BOOT_SIZE = 0;
  DADER_APP_CODE_START = 0x20000;
  DADER_BACKUP_ADDR = 0x40000;
  DADER_BP_FLASH_START = 0x6400000;
  return OemGetFotaReadPageBuffer();
}

INT32 DADER_Read_Page(UINT32 uOffset, void* pBuffer, UINT32 uLength) {
  if (!REQUIRE(pBuffer != NULL)) return -1;
  if (!OffsetValid("DADER_Read_Page", uOffset, uLength)) return -1;
  return ReadAt(uOffset, pBuffer, uLength);
}

INT32 DADER_Read_Nand(UINT32 uOffset, void* pBuffer, UINT32 uLength) {
  if (!REQUIRE(pBuffer != NULL)) return -1;
  if (!OffsetValid("DADER_Read_Nand", uOffset, 0)) return -1;
  UINT32 size = uLength;
  if (!(size > 0 && size <= 4096 * 2)) {
    _SysSaveAssertMsg("DADER_Read_Nand : invalid demand paging source size(%d)\n", (int)size);
    REQUIRE_TEXT(size > 0 && size <= 4096 * 2, "size >0 && size <= 4096*2");
    return -1;
  }
  if (!OffsetValid("DADER_Read_Nand", uOffset, uLength)) return -1;
  return ReadAt(uOffset, pBuffer, uLength);
}

INT32 DADER_Write_Page(UINT32 uOffset, const void* pBuffer, UINT32 uLength) {
  if (!REQUIRE(pBuffer != NULL)) return -1;
  if (uOffset > 0xFFFFFFFFu - FLASH_CODE_START_ADDR) return -1;
  return Flash_Write_Data(pBuffer, uOffset + FLASH_CODE_START_ADDR, uLength) == FLASH_OK ? 0 : -1;
}

INT32 DADER_Erase_Block(UINT32 uFirstBlock, UINT32 uCount) {
  if (uFirstBlock > 0xFFFFFFFFu - DADER_FLASH_FIRST_BLOCK) return -1;
  return Flash_Erase(uFirstBlock + DADER_FLASH_FIRST_BLOCK, uCount) == FLASH_OK ? 0 : -1;
}

void* DADER_Memset(void* pDst, int value, UINT32 uLength) { return AcMemset(pDst, value, uLength); }

void* DADER_Memcpy(void* pDst, const void* pSrc, UINT32 uLength) {
  return AcMemcpy(pDst, pSrc, uLength);
}

void DADER_Sleep(UINT32 uMilliSeconds) { (void)uMilliSeconds; }
