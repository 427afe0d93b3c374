// Main display glue over the board's panel (see disp_software.h): the chip
// kit's LCD driver calls are the panel's, the completion semaphore is a
// chip-kit semaphore.
//
// Relies on the board's panel, the chip kit and the system base.
#include "disp_software.h"

#include "chipkit/ChipKit.h"
#include "panel/Panel.h"

namespace {

constexpr UINT32 DISP_CODE = MID_LCD;  // debug lines of the glue

Semaphore_t gDispSemaphore = nullptr;  // "DISP_S"

}  // namespace

void disp_Main_Init() {
  if (gDispSemaphore != nullptr) return;
  gDispSemaphore = OSSEMAPHORE_CreateDebug(0, OSSUSPEND_FIFO, __FILE__, __LINE__);
  if (gDispSemaphore != nullptr) OSSEMAPHORE_ChangeName(gDispSemaphore, "DISP_S");
}

void disp_CB() {
  if (gDispSemaphore != nullptr) OSSEMAPHORE_ReleaseDebug(gDispSemaphore, __FILE__, __LINE__);
}

UINT32 _disp_GetSemaphoreCount() {
  return gDispSemaphore == nullptr ? 0 : OSSEMAPHORE_GetCount(gDispSemaphore);
}

BOOL disp_Main_Update(const UINT16* pBuf, UINT16 srcWidth, UINT16 srcStartingRow,
                      UINT16 srcStartingColumn, UINT16 numOfRows, UINT16 numOfColumns,
                      UINT16 dstStartingRow, UINT16 dstStartingColumn) {
  if (pBuf == nullptr || srcWidth == 0 || (UINT32)srcStartingColumn + numOfColumns > srcWidth)
    return FALSE;
  const UINT16* src = pBuf + (size_t)srcStartingRow * srcWidth + srcStartingColumn;
  return PanelWriteRect(src, srcWidth, dstStartingColumn, dstStartingRow, numOfColumns, numOfRows)
             ? TRUE
             : FALSE;
}

const UINT16* disp_Main_Get_Buffer() { return PanelFrameData(); }

BOOL disp_Main_Clean(UINT16 startX, UINT16 startY, UINT16 endX, UINT16 endY, UINT16 color) {
  if (endX < startX || endY < startY) return FALSE;
  return PanelFillRect(startX, startY, endX - startX + 1, endY - startY + 1, color) ? TRUE : FALSE;
}

BOOL disp_Main_Clean_All(UINT16 color) {
  return disp_Main_Clean(0, 0, DISP_MAIN_WIDTH - 1, DISP_MAIN_HEIGHT - 1, color);
}

void disp_Main_Sleep() { PanelSetState(PANEL_SLEEP); }

void disp_Main_Off() { PanelSetState(PANEL_OFF); }

void disp_Main_Wakeup() {
  // After an exception the controller may have lost its set-up: the
  // driver's wake-up initialises it again instead of only changing state.
  if (_SysIsExceptionState())
    PanelDriverWakeup();
  else
    PanelSetState(PANEL_ON);
}

void disp_dimming_backlight(int level) { PanelSetBacklight(level); }

void disp_change_freq(int state) {
  SysDebugPrintf(DISP_CODE, "disp_change_freq : %d\n", state);
  PanelSetVsync(true);
  if (state == CHANGE_FREQ_ON) PanelSetAltFrequency(true);
}

void disp_recover_freq(int state) {
  SysDebugPrintf(DISP_CODE, "disp_recover_freq : %d\n", state);
  if (state == RECOVER_FREQ_ON) PanelSetAltFrequency(false);
  PanelSetVsync(false);
}

void disp_Main_DriveStrength(BOOL bOn) { PanelSetDriveStrength(bOn != FALSE); }
