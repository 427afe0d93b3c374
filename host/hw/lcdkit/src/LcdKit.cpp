// The LCD driver simulation (LcdKit.h).
#include "lcdkit/LcdKit.h"

#include <cstring>
#include <mutex>

#include "kernel/Kernel.h"
#include "panel/Panel.h"

namespace {

// Each panel's whole state sits in one of these records, indexed by panel number. HAL_LCD_Ctrl
// fills it from the tasks, VsyncTick and TransferDone read the handlers back in interrupt context,
// and the LcdKit calls expose counters and switches to the board's side. Only backlight and
// transfers are accessed under gSubLock.
struct PanelModel {
  LCD_DRV_INFO_T info;
  HAL_LCD_CB_t vsync;
  // Completion handler of the transfer under way, one slot per panel; null when none is pending.
  HAL_LCD_CB_t done;
  KnTimer* timer;
  bool vsyncRunning = true;
  uint32_t transfers;
  int backlight;
};

uint16_t gMainFrame[PANEL_WIDTH * PANEL_HEIGHT];
uint16_t gSubFrame[LCD_KIT_SUB_WIDTH * LCD_KIT_SUB_HEIGHT];
// Kept apart from gSubFrame so that drawing in progress stays invisible until an update copies it
// over.
uint16_t gSubGlass[LCD_KIT_SUB_WIDTH * LCD_KIT_SUB_HEIGHT];
PanelModel gPanels[LCD_KIT_PANELS] = {
    {{reinterpret_cast<uint8_t*>(gMainFrame), PANEL_WIDTH, PANEL_HEIGHT, 2},
     nullptr,
     nullptr,
     nullptr,
     true,
     0,
     1},
    {{reinterpret_cast<uint8_t*>(gSubFrame), LCD_KIT_SUB_WIDTH, LCD_KIT_SUB_HEIGHT, 2},
     nullptr,
     nullptr,
     nullptr,
     true,
     0,
     1},
};
// Action to refuse once; -1 matches none of the LCD_ACTION codes.
int gRefuse = -1;
// Guards the sub panel's glass, transfer count and backlight, which a host
// thread (the program's window) reads while the kernel's tasks draw.
std::mutex gSubLock;

// The timer's id is the panel index. Holding vsync off only skips the handler: the timer keeps
// running, so the phase is unchanged when it is switched on again.
void VsyncTick(unsigned long panel) {
  PanelModel& p = gPanels[panel];
  if (p.vsync != nullptr && p.vsyncRunning) p.vsync();
}

// The slot is emptied before the call, so a handler that starts the next transfer at once does not
// have its new registration wiped.
void TransferDone(void* arg) {
  PanelModel& p = gPanels[reinterpret_cast<uintptr_t>(arg)];
  HAL_LCD_CB_t done = p.done;
  p.done = nullptr;
  if (done != nullptr) done();
}

bool Panel(uint8_t index) { return index < LCD_KIT_PANELS; }

}  // namespace

int HAL_LCD_Ctrl(int action, void* record, HAL_LCD_CB_t handler) {
  if (action == gRefuse) {
    gRefuse = -1;
    return HAL_LCD_ERROR;
  }
  switch (action) {
    case LCD_ACTION_GET_COLOR_MODE:
    case LCD_ACTION_GET_HEIGHT:
    case LCD_ACTION_GET_WIDTH: {
      // The query answers for the panel named in the record's first byte.
      uint32_t* out = static_cast<uint32_t*>(record);
      if (out == nullptr) return HAL_LCD_ERROR;
      // The record is both input and output: 1 with LCD_ACTION_GET_WIDTH comes back as 96, so the
      // panel must be set anew before every query.
      const uint8_t panel = (uint8_t)*out;
      if (!Panel(panel)) return HAL_LCD_ERROR;
      const LCD_DRV_INFO_T& i = gPanels[panel].info;
      *out = action == LCD_ACTION_GET_COLOR_MODE ? 1u
             : action == LCD_ACTION_GET_HEIGHT   ? i.height
                                                 : i.width;
      return HAL_LCD_SUCCESS;
    }
    case LCD_ACTION_BACKLIGHT: {
      const LCD_BACKLIGHT_T* b = static_cast<const LCD_BACKLIGHT_T*>(record);
      if (b == nullptr || !Panel(b->panel)) return HAL_LCD_ERROR;
      {
        std::lock_guard<std::mutex> g(gSubLock);
        gPanels[b->panel].backlight = b->level;
      }
      if (b->panel == 0) PanelSetBacklight(b->level);
      return HAL_LCD_SUCCESS;
    }
    case LCD_ACTION_SET_VSYNC: {
      const LCD_VSYNC_T* v = static_cast<const LCD_VSYNC_T*>(record);
      if (v == nullptr || !Panel(v->panel) || handler == nullptr) return HAL_LCD_ERROR;
      PanelModel& p = gPanels[v->panel];
      p.vsync = handler;
      // A later registration only replaces the handler; the running timer and its phase stay.
      if (p.timer == nullptr) {
        p.timer = KnCreateTimer(v->panel == 0 ? "LcdVsyncM" : "LcdVsyncS", VsyncTick, v->panel,
                                LCD_KIT_VSYNC_TICKS, LCD_KIT_VSYNC_TICKS, true);
        // As a background timer it does not keep an otherwise idle run from ending.
        if (p.timer != nullptr) KnSetTimerBackground(p.timer, true);
      }
      return p.timer != nullptr ? HAL_LCD_SUCCESS : HAL_LCD_ERROR;
    }
    case LCD_ACTION_UPDATE: {
      const LCD_UPDATE_T* u = static_cast<const LCD_UPDATE_T*>(record);
      if (u == nullptr || !Panel(u->panel) || (u->mode != 1 && u->mode != 5)) return HAL_LCD_ERROR;
      PanelModel& p = gPanels[u->panel];
      if (u->panel == 0) PanelWriteRect(gMainFrame, PANEL_WIDTH, 0, 0, PANEL_WIDTH, PANEL_HEIGHT);
      {
        std::lock_guard<std::mutex> g(gSubLock);
        if (u->panel != 0) std::memcpy(gSubGlass, gSubFrame, sizeof gSubGlass);
        // Counted when the transfer starts, not when its handler runs.
        ++p.transfers;
      }
      // Stored before the injection, which is a switch point. A transfer begun at tick 100
      // completes at 104; a null handler is accepted and simply not called.
      p.done = handler;
      KnInject(KnGetTicks() + LCD_KIT_TRANSFER_TICKS, TransferDone,
               reinterpret_cast<void*>((uintptr_t)u->panel));
      return HAL_LCD_SUCCESS;
    }
    default:
      return HAL_LCD_ERROR;
  }
}

const LCD_DRV_INFO_T* LCD_DRV_GetDriverInfo() { return &gPanels[0].info; }
const LCD_DRV_INFO_T* LCD_DRV_GetDriverInfo_S() { return &gPanels[1].info; }

void LcdKitRefuseNext(int action) { gRefuse = action; }
void LcdKitSetVsync(int panel, bool running) {
  if (panel >= 0 && panel < LCD_KIT_PANELS) gPanels[panel].vsyncRunning = running;
}
uint32_t LcdKitTransfers(int panel) {
  std::lock_guard<std::mutex> g(gSubLock);
  return panel >= 0 && panel < LCD_KIT_PANELS ? gPanels[panel].transfers : 0;
}
namespace {
int gVideoDisplayMode = 0;
}  // namespace

void SetLcdVideoDisplayMode(int mode) { gVideoDisplayMode = mode; }
int LcdKitVideoDisplayMode() { return gVideoDisplayMode; }

int LcdKitBacklight(int panel) {
  std::lock_guard<std::mutex> g(gSubLock);
  return panel >= 0 && panel < LCD_KIT_PANELS ? gPanels[panel].backlight : 0;
}
std::vector<uint16_t> LcdKitSubFrame() {
  std::lock_guard<std::mutex> g(gSubLock);
  // Copied under the lock, so the caller gets one whole frame, never a mix of two transfers.
  return std::vector<uint16_t>(gSubGlass, gSubGlass + LCD_KIT_SUB_WIDTH * LCD_KIT_SUB_HEIGHT);
}
