// NAND header information and the download-flag word: finds the header
// record the factory download tool wrote into one of the last two blocks
// (raw page reads beside the block management layer), prints it, and
// reads, writes, checks, enables and disables the active-low download
// flags kept in the first word of block 1996. See NandFlash.h.
//
// Relies on the low-level driver's raw page read (Pnl.h) under the flash
// library's semaphore 0, and on the raw access of NandFlashBML.cpp.
#include <cstring>

#include "NandFlash.h"
#include "Pnl.h"
#include "Quorin2OAM.h"

namespace {

constexpr UINT32 kDbgErr = SYS_DEBUG_CODE(DEBUG_ERR, MID_FLASH);
constexpr UINT32 kDbgInfo = SYS_DEBUG_CODE(DEBUG_INFO, MID_FLASH);
constexpr UINT32 kSpareCheckBytes = 8;

UINT8 gInfoMain[PNL_PAGE_MAIN];
UINT8 gInfoSpare[PNL_PAGE_SPARE];

// One page (four sectors with their spare) straight from the chip.
BOOL ReadRawPage(UINT32 uPage) {
  return PNL_Read(0, uPage * PNL_SCTS_PER_PG, PNL_SCTS_PER_PG, gInfoMain, gInfoSpare, 0) == 0;
}

BOOL AllZero(const UINT8* p, UINT32 n) {
  for (UINT32 i = 0; i < n; ++i)
    if (p[i] != 0) return FALSE;
  return TRUE;
}

// A valid copy starts with four pages whose first sector and first spare
// bytes read as zeros.
BOOL CopyPrologueValid(UINT32 uFirstPage) {
  for (UINT32 p = 0; p < 4; ++p) {
    if (!ReadRawPage(uFirstPage + p)) return FALSE;
    if (!AllZero(gInfoMain, FLASH_SECTOR_SIZE) || !AllZero(gInfoSpare, kSpareCheckBytes))
      return FALSE;
  }
  return TRUE;
}

// Reads the record page of a copy into *pInfo; TRUE when its header code is right.
BOOL ReadRecord(UINT32 uFirstPage, HeaderInformation* pInfo) {
  if (!ReadRawPage(uFirstPage + NAND_INFO_RECORD_PAGE)) {
    std::memset(pInfo, 0, sizeof(*pInfo));
    return FALSE;
  }
  std::memcpy(pInfo, gInfoMain, sizeof(*pInfo));
  return std::memcmp(pInfo->HeaderCode, NAND_INFO_HEADER_CODE, 4) == 0;
}

BOOL ValidFlag(UINT32 f) { return f == 0x1 || f == 0x2 || f == 0x4 || f == 0x8; }

// A field of the record as a terminated string (fields fill their whole
// size when the text is that long).
template <size_t N>
struct FieldText {
  char s[N + 1];
  explicit FieldText(const UINT8 (&f)[N]) {
    std::memcpy(s, f, N);
    s[N] = 0;
  }
};

// "<prefix>0x01 0x02 ... " for the ten bytes of a sum field (at most 71 characters).
void HexLine(char (&out)[80], const char* prefix, const UINT8 (&b)[10]) {
  static const char kHex[] = "0123456789ABCDEF";
  size_t n = std::strlen(prefix);
  std::memcpy(out, prefix, n);
  for (UINT8 v : b) {
    out[n++] = '0';
    out[n++] = 'x';
    out[n++] = kHex[v >> 4];
    out[n++] = kHex[v & 15];
    out[n++] = ' ';
  }
  out[n] = 0;
}

}  // namespace

BOOL __OemGetNandInfo(HeaderInformation* pInfo) {
  if (!REQUIRE(pInfo != NULL)) return FALSE;
  if (!OAM_AcquireSM(0)) {
    _SysSaveAssertMsg("__OemGetNandInfo : OAM_AcquireSM is faild. \n");
    ASSERT_TEXT(FALSE, "OAM_AcquireSM(0)");
    return FALSE;
  }
  BOOL bFound = FALSE;
  UINT32 uCopy = NAND_INFO_1ST_PAGE;
  BOOL bUsable = CopyPrologueValid(uCopy);
  if (!bUsable) {
    uCopy = NAND_INFO_2ND_PAGE;
    bUsable = CopyPrologueValid(uCopy);
    if (!bUsable) {
      SysDebugPrintf(kDbgErr, "__OemGetNandInfo : no valid NAND Info. block. PageNum(%u)\n", uCopy);
    }
  }
  if (bUsable) {
    bFound = ReadRecord(uCopy, pInfo);
    if (!bFound && uCopy == NAND_INFO_1ST_PAGE) {
      uCopy = NAND_INFO_2ND_PAGE;
      if (CopyPrologueValid(uCopy)) bFound = ReadRecord(uCopy, pInfo);
    }
    if (!bFound) {
      SysDebugPrintf(
          kDbgErr,
          "__OemGetNandInfo : Header Code of 2nd NAND Info. block is wrong. PageNum(%u) 0x%02X "
          "0x%02X 0x%02X 0x%02X\n",
          uCopy + NAND_INFO_RECORD_PAGE, pInfo->HeaderCode[0], pInfo->HeaderCode[1],
          pInfo->HeaderCode[2], pInfo->HeaderCode[3]);
    }
  }
  OAM_ReleaseSM(0);
  return bFound;
}

BOOL OemPrtNandInfo() {
  HeaderInformation h;
  std::memset(&h, 0, sizeof(h));
  if (!__OemGetNandInfo(&h)) return FALSE;
  SysDebugPrintf(kDbgInfo, "NAND header Information========================================= \n");
  SysDebugPrintf(kDbgInfo, "Header Code : 0x%02X 0x%02X 0x%02X 0x%02X \n", h.HeaderCode[0],
                 h.HeaderCode[1], h.HeaderCode[2], h.HeaderCode[3]);
  SysDebugPrintf(kDbgInfo, "Model Name : %s \n", FieldText(h.ModelName).s);
  SysDebugPrintf(kDbgInfo, "Country : %s \n", FieldText(h.Country).s);
  SysDebugPrintf(kDbgInfo, "Country Code : %s \n", FieldText(h.CountryCode).s);
  SysDebugPrintf(kDbgInfo, "Date : %c%c%c%c%c%c%c%c%c%c \n", h.Date[0], h.Date[1], h.Date[2],
                 h.Date[3], h.Date[4], h.Date[5], h.Date[6], h.Date[7], h.Date[8], h.Date[9]);
  SysDebugPrintf(kDbgInfo, "Manager : %s \n", FieldText(h.Manager).s);
  SysDebugPrintf(kDbgInfo, "SW Ver. : %s \n", FieldText(h.SWVer).s);
  char line[80];
  HexLine(line, "Check Sum : ", h.CheckSum);
  SysDebugPrintf(kDbgInfo, "%s\n", line);
  HexLine(line, "CRC Sum : ", h.CRCSum);
  SysDebugPrintf(kDbgInfo, "%s\n", line);
  SysDebugPrintf(kDbgInfo, "Product Number : %s \n", FieldText(h.ProductNumber).s);
  SysDebugPrintf(kDbgInfo, "Memory Name : %s \n", FieldText(h.MemoryName).s);
  SysDebugPrintf(kDbgInfo, "DORN Code : %s \n", FieldText(h.DORN_Code).s);
  SysDebugPrintf(kDbgInfo, "Reserved : %s \n", FieldText(h.Reserved).s);
  SysDebugPrintf(kDbgInfo, "================================================================ \n");
  return TRUE;
}

BOOL OemGetHomeDLFlag(UINT32* pFlag) {
  if (!REQUIRE(pFlag != NULL)) return FALSE;
  UINT8 word[4];
  FlashAcquireMutex();
  INT32 r = Flash_Read_Data(word, HOME_DL_FLAG_ADDR, sizeof(word));
  FlashReleaseMutex();
  if (r != FLASH_OK) return FALSE;
  *pFlag = UINT32(word[0]) | UINT32(word[1]) << 8 | UINT32(word[2]) << 16 | UINT32(word[3]) << 24;
  return TRUE;
}

BOOL OemSetHomeDLFlag(UINT32 uFlag) {
  UINT8 sector[FLASH_SECTOR_SIZE];
  std::memset(sector, 0, sizeof(sector));
  sector[0] = UINT8(uFlag);
  sector[1] = UINT8(uFlag >> 8);
  sector[2] = UINT8(uFlag >> 16);
  sector[3] = UINT8(uFlag >> 24);
  FlashAcquireMutex();
  BOOL ok = Flash_Erase(HOME_DL_FLAG_BLOCK, 1) == FLASH_OK &&
            Flash_Write_Data(sector, HOME_DL_FLAG_ADDR, sizeof(sector)) == FLASH_OK;
  FlashReleaseMutex();
  return ok;
}

BOOL OemCheckHomeDLFlag(UINT32 uFlag) {
  if (!ValidFlag(uFlag)) return FALSE;
  UINT32 w = 0;
  if (!OemGetHomeDLFlag(&w)) return FALSE;
  if ((w & 0xFFFFu) == 0xFFFFu) return FALSE;  // erased: no flag enabled
  return (w & uFlag) == 0 ? TRUE : FALSE;
}

BOOL OemEnableHomeDLFlag(UINT32 uMask) {
  if (uMask != 0xFFFE && uMask != 0xFFFD && uMask != 0xFFFB && uMask != 0xFFF7) return FALSE;
  UINT32 w = 0;
  if (!OemGetHomeDLFlag(&w)) return FALSE;
  if (!OemSetHomeDLFlag(w & uMask)) return FALSE;
  UINT32 back = 0;
  if (!OemGetHomeDLFlag(&back)) return FALSE;
  return (back & ~uMask) == 0 ? TRUE : FALSE;
}

BOOL OemDisableHomeDLFlag(UINT32 uFlag) {
  if (!ValidFlag(uFlag)) return FALSE;
  UINT32 w = 0;
  if (!OemGetHomeDLFlag(&w)) return FALSE;
  if (!OemSetHomeDLFlag(w | uFlag)) return FALSE;
  UINT32 back = 0;
  if (!OemGetHomeDLFlag(&back)) return FALSE;
  return (back & uFlag) != 0 ? TRUE : FALSE;
}
