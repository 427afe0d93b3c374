// The raw-flash side of the start-up: the factory-format marker and the
// download marker that decide the factory file-system path, the erase of
// the marker block, the start-up progress bar drawn from its header and
// image in flash, the display seam the start-up draws through and the flag
// that keeps the power-on animation off the database-update screen.
//
// Relies on the raw NAND access (Flash_Read_Data, Flash_Erase), the OS layer
// (sleep), the system base (exception state), the boot manager (boot
// mode), the power-on animation's flag and the main display's width.
#include <cstring>

#include "MemMgr.h"
#include "NandFlash.h"
#include "OsAL.h"
#include "StInternal.h"
#include "StartupAni.h"
#include "disp_software.h"

namespace {

const StDisplaySeam* gpDisplay = nullptr;

BOOL MarkerSays(UINT32 addr, const char* text) {
  char buf[ST_MARKER_READ_LEN];
  std::memset(buf, 0, sizeof(buf));
  if (Flash_Read_Data(buf, addr, sizeof(buf)) != FLASH_OK) return FALSE;
  return std::memcmp(buf, text, std::strlen(text)) == 0;
}

UINT32 HeaderWord(const UINT8* h, UINT32 offset) {
  return (UINT32)h[offset] | (UINT32)h[offset + 1] << 8 | (UINT32)h[offset + 2] << 16 |
         (UINT32)h[offset + 3] << 24;
}

}  // namespace

// ---- Display seam ----------------------------------------------------------------------------
void _StSetDisplaySeam(const StDisplaySeam* seam) { gpDisplay = seam; }

BOOL _StLcdDrawText(int x, int y, const char* text, UINT16 colour) {
  if (gpDisplay == nullptr || gpDisplay->lcdDrawText == nullptr) return FALSE;
  return gpDisplay->lcdDrawText(x, y, text, colour);
}

void _StSetDbUpdateScreen(BOOL bShown) { gbDbUpdateScreen = bShown; }

BOOL _StHasMainDisplay() { return gpDisplay != nullptr && gpDisplay->mainUpdate != nullptr; }

void _StMainUpdate(const UINT16* src, int srcWidth, int w, int h, int row, int column) {
  if (_StHasMainDisplay()) gpDisplay->mainUpdate(src, srcWidth, w, h, row, column);
}

void _StLcdInit() {
  if (gpDisplay != nullptr && gpDisplay->lcdInit != nullptr) gpDisplay->lcdInit();
}

void _StFillMainScreen(UINT16 colour) {
  if (!_StHasMainDisplay()) return;
  static UINT16 row[DISP_MAIN_WIDTH];
  for (UINT16& px : row) px = colour;
  for (int y = 0; y < DISP_MAIN_HEIGHT; y++)
    _StMainUpdate(row, DISP_MAIN_WIDTH, DISP_MAIN_WIDTH, 1, y, 0);
}

// ---- Markers ---------------------------------------------------------------------------------
BOOL OemBmIsFileSystemFormatNecessaryForTmc() {
  return MarkerSays(ST_FORMAT_MARKER_ADDR, ST_FORMAT_MARKER_TEXT);
}

BOOL OemBmIsFileSystemFormatNecessary() {
  if (MarkerSays(ST_FORMAT_MARKER_ADDR, ST_FORMAT_MARKER_TEXT)) {
    SysDebugPrintf(ST_CODE, "OemBmIsFileSystemFormatNecessary: File System Format is necessary.\n");
    return TRUE;
  }
  if (!MarkerSays(ST_DOWNLOAD_MARKER_ADDR, ST_DOWNLOAD_MARKER_TEXT)) {
    SysDebugPrintf(ST_CODE,
                   "OemBmIsFileSystemFormatNecessary: File System Format is NOT necessary.\n");
    return FALSE;
  }
  // The factory download was interrupted: only a new download recovers the
  // phone, so it stops here with the instruction on the screen.
  _BmBootLog(ST_CODE, "OemBmIsFileSystemFormatNecessary: DownLoad FactoryFs.bin again\n");
  _SysSetExceptionState(FALSE);
  _StLcdInit();
  _StFillMainScreen(ST_EMERGENCY_SCREEN_COLOUR);
  if (!_StLcdDrawText(5, 5, "DownLoad FactoryFs.bin again", 0))
    SysDebugPrintf(ST_CODE, "FmDispatch: LcdDrawText failed !!!\n");
  _SysSetExceptionState(TRUE);
  for (;;) OsSleep(1000);
}

void OemBmEraseFileSystemFormatCheckArea() {
  Flash_Erase(ST_FORMAT_MARKER_BLOCK, 1);
  SysDebugPrintf(ST_CODE,
                 "OemBmEraseFactoryFsCheckArea: The area for checking File System Format is "
                 "erased.\n");
}

// ---- Progress bar ------------------------------------------------------------------------------
BOOL __OemBmShowProgressBar(UINT32 percent) {
  if (OemBmGetBootMode()) return TRUE;
  // Without a main display there is nothing to draw on.
  if (!_StHasMainDisplay()) return TRUE;
  UINT8 header[ST_PROGRESS_HEADER_SIZE];
  if (Flash_Read_Data(header, ST_PROGRESS_HEADER_ADDR, sizeof(header)) != FLASH_OK) return TRUE;
  if (HeaderWord(header, 2160) != 1) return TRUE;
  const UINT32 tileWidth = HeaderWord(header, 2096);
  const UINT32 tileHeight = HeaderWord(header, 2104);
  const UINT32 row = HeaderWord(header, 2112);
  const UINT32 left = HeaderWord(header, 2120);
  const UINT32 fullWidth = HeaderWord(header, 2136);
  const UINT32 imageOffset = HeaderWord(header, 2144);
  const UINT32 imageLength = HeaderWord(header, 2152);
  const UINT32 drawn = (UINT32)((UINT64)fullWidth * percent / 100);
  // A header whose tile would need more pixels than the image holds, or an
  // image larger than the bar buffer, is not drawn (never read past either);
  // nor is a bar wider than the main display, whose tiles could never all be
  // seen and whose column count could run the tile loop round the 32 bits.
  if (tileWidth == 0 || tileHeight == 0 || imageLength > ST_PROGRESS_IMAGE_MAX ||
      (UINT64)tileWidth * tileHeight * 2 > imageLength || fullWidth > (UINT32)DISP_MAIN_WIDTH)
    return TRUE;
  UINT16* image = static_cast<UINT16*>(MemAlloc(imageLength + 1));
  if (image == nullptr) return TRUE;
  if (Flash_Read_Data(image, ST_PROGRESS_IMAGE_BASE + imageOffset, imageLength) == FLASH_OK) {
    for (UINT32 p = 0; p < drawn; p += tileWidth) {
      UINT32 w = drawn - p < tileWidth ? drawn - p : tileWidth;
      _StMainUpdate(image, (int)tileWidth, (int)w, (int)tileHeight, (int)row, (int)(left + p));
    }
  }
  MemFree(image);
  return TRUE;
}
