// The panel layer (univ_mpu.h): panel records from the kit's queries, the
// control tables, the vsync tasks and the frame transfers.
//
// Relies on the chip kit's tasks and semaphores, the kernel port (a vsync
// task's waits are its idle loop), the kit's LCD driver, the display
// manager's lock and the media-services host's checks.
#include "univ_mpu.h"

#include <cstring>

#include "OemKernel.h"
#include "chipkit/ChipKit.h"
#include "chipkit/KitTaskCtl.h"
#include "display.h"
#include "dispman.h"
#include "lcdkit/LcdKit.h"
#include "vmcs.h"

// Paces the refreshes of a main and a sub panel. A set_vsync call stores a function and a display
// in the panel's gPanels entry; the LCD driver's vsync callback wakes the panel's task, which runs
// the function under the display manager's lock. Before that the task takes the panel's transfer
// semaphore, and univ_smi_dma_chain_start sees that it is given back, through the driver's
// completion callback or directly when no transfer starts. A path that skips this return stalls
// the panel's next refresh.
uint8_t univ_mpu_power_state = 1;

namespace {

constexpr const char* kFile = "univ2\\core\\univ_mpu.c";

// One panel's names, handles and pending refresh. The handles stay null until the first real
// set_vsync request. Function and display form a single slot, not a queue: a request made before
// the task has taken the last one replaces it.
struct PanelTask {
  const char* transferName;
  const char* vsyncName;
  const char* taskName;
  HAL_LCD_CB_t vsyncHandler;
  Semaphore_t transfer;
  Semaphore_t vsync;
  Task_t task;
  UNIV_VSYNC_FN_T function;
  DISPLAY_T* display;  // waiting for the vsync, or null
};

PanelTask gPanels[UNIV_PANELS] = {
    {"LcdCb_M", "VSyncCb_M", "MAIN_MPU_VSYNC_TASK", VSyncMainLCD_CB, nullptr, nullptr, nullptr,
     nullptr, nullptr},
    {"LcdCb_S", "VSyncCb_S", "SUB_MPU_VSYNC_TASK", VSyncSubLCD_CB, nullptr, nullptr, nullptr,
     nullptr, nullptr},
};

// The argument is the panel index (0 or 1) carried in the pointer's value, not an address to
// follow.
void VsyncTask(void* arg) {
  PanelTask& p = gPanels[reinterpret_cast<uintptr_t>(arg)];
  // The task's waits are its idle loop.
  OemKernelSetIdleWait(true);
  for (;;) {
    // The semaphore starts at 1, so the first pass does not wait for a vsync; if no display is
    // stored yet, that pass does nothing.
    OSSEMAPHORE_ObtainDebug(p.vsync, TICKS_FOREVER, __FILE__, __LINE__);
    Dispman_Lock();
    // Null means that the request was cancelled or already served. The transfer semaphore is then
    // left alone, as no frame would follow to give it back.
    if (p.display != nullptr) {
      // Waits for the previous frame to finish while holding the display manager's lock. This can
      // end because univ_release_transfer does not take that lock; a completion path that needed
      // it would deadlock here.
      OSSEMAPHORE_ObtainDebug(p.transfer, TICKS_FOREVER, __FILE__, __LINE__);
      DISPLAY_T* display = p.display;
      UNIV_VSYNC_FN_T function = p.function;
      // Cleared before the call, so that a function which requests the next refresh through
      // set_vsync does not have its new request wiped on return.
      p.display = nullptr;
      if (function != nullptr) function(display);
    }
    Dispman_Unlock();
  }
}

// The initial count of 1 lets the first transfer start without an earlier one to complete. A
// failed creation is returned as null and left to the caller to check.
Semaphore_t NamedSemaphore(const char* name) {
  Semaphore_t s = OSSEMAPHORE_CreateDebug(1, OSSUSPEND_FIFO, __FILE__, __LINE__);
  if (s != nullptr) OSSEMAPHORE_ChangeName(s, name);
  return s;
}

int SetVsync(int panel, UNIV_VSYNC_FN_T function, DISPLAY_T* display) {
  PanelTask& p = gPanels[panel];
  // Clearing the pending refresh of a panel that never refreshed (its
  // display quits first) has nothing to clear and sets up nothing.
  if (function == nullptr && display == nullptr && p.task == nullptr) return 0;
  // The first request builds everything, semaphores before the task, because the task waits on
  // vsync as soon as it runs.
  if (p.task == nullptr) {
    p.transfer = NamedSemaphore(p.transferName);
    p.vsync = NamedSemaphore(p.vsyncName);
    p.task = OSTASK_CreateWithArg(VsyncTask, reinterpret_cast<void*>((uintptr_t)panel), p.taskName,
                                  UNIV_VSYNC_TASK_PRIORITY, UNIV_VSYNC_TASK_STACK);
    vmcs_assert(p.transfer != nullptr && p.vsync != nullptr && p.task != nullptr, __LINE__, kFile);
    // Without a task nothing would serve the request, so it is refused before being stored.
    if (p.task == nullptr) return -1;
    LCD_VSYNC_T record{0, (uint8_t)panel};
    // The driver learns of the callback only now that the semaphore it releases exists.
    const int accepted = HAL_LCD_Ctrl(LCD_ACTION_SET_VSYNC, &record, p.vsyncHandler);
    vmcs_assert(accepted == HAL_LCD_SUCCESS, __LINE__, kFile);
  }
  // Null for both arguments cancels a pending refresh once the task exists.
  p.function = function;
  p.display = display;
  // A dark panel is not waited for.
  if (display != nullptr && display->backlight == 0)
    OSSEMAPHORE_ReleaseDebug(p.vsync, __FILE__, __LINE__);
  return 0;
}

// Returns whatever the matching row's function returns, so "factorycontrast" gives 15 for any
// value. A null name, an unknown name and a row without a function all end in the assertion and
// -1.
int Control(const UNIV_CONTROL_T* table, const char* name, int value) {
  for (int i = 0; i < UNIV_CONTROL_ROWS; ++i)
    if (name != nullptr && std::strcmp(table[i].name, name) == 0 && table[i].function != nullptr)
      return table[i].function(value);
  vmcs_assert(0, __LINE__, kFile);
  return -1;
}

void Nothing() {}
void NoWindow(int, int, int, int) {}
int Powered() { return 1; }

// The colour flag, width and height given here hold until Query replaces them with the driver's
// answers.
UNIV_LCD_INFO_T main_info{0,       240,     400,      {0x20000, 0, 3},    60,
                          Nothing, Nothing, NoWindow, main_mpu_set_vsync, main_mpu_control,
                          Nothing, Powered};
UNIV_LCD_INFO_T sub_info{0,       96,      96,       {0x20000, 0, 3},   60,
                         Nothing, Nothing, NoWindow, sub_mpu_set_vsync, sub_mpu_control,
                         Nothing, Powered};

UNIV_LCD_INFO_T* Query(UNIV_LCD_INFO_T* info, uint32_t panel) {
  // Each variable carries the panel number in and the answer out, so every query needs its own.
  // After a failed query one may still hold the panel number, which is why nothing is stored
  // unless all three succeed.
  uint32_t mode = panel, height = panel, width = panel;
  const bool ok = HAL_LCD_Ctrl(LCD_ACTION_GET_COLOR_MODE, &mode, nullptr) == HAL_LCD_SUCCESS &&
                  HAL_LCD_Ctrl(LCD_ACTION_GET_HEIGHT, &height, nullptr) == HAL_LCD_SUCCESS &&
                  HAL_LCD_Ctrl(LCD_ACTION_GET_WIDTH, &width, nullptr) == HAL_LCD_SUCCESS;
  vmcs_assert(ok, __LINE__, kFile);
  if (ok) {
    info->color32 = mode != 1 ? 1 : 0;
    info->height = (int32_t)height;
    info->width = (int32_t)width;
  }
  // The record is returned even after a failure, with its previous values.
  return info;
}

// A null display, or any driver number other than 1, counts as the main panel.
int PanelOf(const DISPLAY_T* display) { return display != nullptr && display->driver == 1 ? 1 : 0; }

}  // namespace

UNIV_LCD_INFO_T* univ_primary_lcd_get_info() { return Query(&main_info, 0); }
UNIV_LCD_INFO_T* univ_secondary_lcd_get_info() { return Query(&sub_info, 1); }

int main_mpu_set_vsync(UNIV_VSYNC_FN_T function, DISPLAY_T* display) {
  return SetVsync(0, function, display);
}
int sub_mpu_set_vsync(UNIV_VSYNC_FN_T function, DISPLAY_T* display) {
  return SetVsync(1, function, display);
}
int main_mpu_control(const char* name, int value) {
  return Control(main_mpu_controls, name, value);
}
int sub_mpu_control(const char* name, int value) { return Control(sub_mpu_controls, name, value); }

// ---- Panel controls ---------------------------------------------------------------------------
// The sub LCD's controls are twins of the main LCD's; the power state is one
// byte for both panels.

int main_mpu_powercontrol(int value) {
  // Only the low byte is kept, so 256 is stored as 0. No driver call is made, and the result is 1
  // whatever the value.
  univ_mpu_power_state = (uint8_t)value;
  return 1;
}
int main_mpu_backlightcontrol(int) { return 0; }
int main_mpu_contrast(int) { return 0; }
int main_mpu_factorycontrast(int) { return 15; }
int main_mpu_brightness(int) { return 0; }
int sub_mpu_powercontrol(int value) { return main_mpu_powercontrol(value); }
int sub_mpu_backlightcontrol(int value) { return main_mpu_backlightcontrol(value); }
int sub_mpu_contrast(int value) { return main_mpu_contrast(value); }
int sub_mpu_factorycontrast(int value) { return main_mpu_factorycontrast(value); }
int sub_mpu_brightness(int value) { return main_mpu_brightness(value); }

// Control compares the rows in order until one matches, so each of the UNIV_CONTROL_ROWS entries
// needs a name: strcmp cannot take a null one.
const UNIV_CONTROL_T main_mpu_controls[UNIV_CONTROL_ROWS] = {
    {"power", main_mpu_powercontrol},    {"backlight", main_mpu_backlightcontrol},
    {"contrast", main_mpu_contrast},     {"factorycontrast", main_mpu_factorycontrast},
    {"brightness", main_mpu_brightness},
};
const UNIV_CONTROL_T sub_mpu_controls[UNIV_CONTROL_ROWS] = {
    {"power", sub_mpu_powercontrol},    {"backlight", sub_mpu_backlightcontrol},
    {"contrast", sub_mpu_contrast},     {"factorycontrast", sub_mpu_factorycontrast},
    {"brightness", sub_mpu_brightness},
};

// Does nothing for an index out of range or for a panel whose semaphore has not been created yet.
void univ_release_transfer(int panel) {
  if (panel >= 0 && panel < UNIV_PANELS && gPanels[panel].transfer != nullptr)
    OSSEMAPHORE_ReleaseDebug(gPanels[panel].transfer, __FILE__, __LINE__);
}

void ReleaseMainLCD_CB() { univ_release_transfer(0); }
void ReleaseSubLCD_CB() { univ_release_transfer(1); }
void VSyncMainLCD_CB() {
  if (gPanels[0].vsync != nullptr) OSSEMAPHORE_ReleaseDebug(gPanels[0].vsync, __FILE__, __LINE__);
}
void VSyncSubLCD_CB() {
  if (gPanels[1].vsync != nullptr) OSSEMAPHORE_ReleaseDebug(gPanels[1].vsync, __FILE__, __LINE__);
}

void univ_smi_dma_chain_start(VC_IMAGE_T*, void*, int, DISPLAY_T* display) {
  const int panel = PanelOf(display);
  // With updates off or the panel dark no transfer starts and no completion callback will come, so
  // the semaphore is given back here.
  if (display->lcd_update_off || display->backlight == 0) {
    univ_release_transfer(panel);
    return;
  }
  LCD_UPDATE_T record{(uint8_t)panel, (uint8_t)(display->type == VC_IMAGE_RGBA32 ? 5 : 1)};
  if (HAL_LCD_Ctrl(LCD_ACTION_UPDATE, &record, panel == 0 ? ReleaseMainLCD_CB : ReleaseSubLCD_CB) !=
      HAL_LCD_SUCCESS) {
    vmcs_assert(0, __LINE__, kFile);
    // Nothing will complete a refused transfer: the next refresh must not wait for it.
    univ_release_transfer(panel);
  }
}

void univ_enable_lcd_clock() {}
// Blocks the calling task for one tick and so lets lower-priority tasks run, whereas univ_delay
// returns at once.
void univ_sleep() { OSTASK_Sleep(1); }
void univ_delay(int) {}
void univ_init_with_rtos() {}
void univ_motor_control(int) {}
int univ_lcdcontrol(int) { return 1; }
int univ_powercontrol(int) { return 1; }
int univ_led_control(int) { return 1; }
uint32_t univ_getstcfreq() { return 1000; }
