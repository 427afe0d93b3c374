// The chip kit's LCD driver as the display drivers reach it: queries of a
// panel's size and colour mode, the backlight, the registration of a
// vertical-sync handler and the asynchronous transfer of a frame buffer to
// the panel over the SMI bus, with a completion handler.
//
// Panel 0 is the board's main panel (host/hw/panel: 240 x 320, 16-bit);
// panel 1 the sub LCD, a 96 x 96 16-bit frame kept here. Each panel has a
// frame buffer of its own (LCD_DRV_GetDriverInfo, LCD_DRV_GetDriverInfo_S)
// that the display layer composes into; a transfer copies it to the glass
// and, LCD_KIT_TRANSFER_TICKS later, calls the completion handler in
// interrupt context. A registered vsync handler is called in interrupt
// context every LCD_KIT_VSYNC_TICKS, from a background timer.
//
// Relies on the host kernel (timers, injection) and the board's panel.
#pragma once

#include <cstdint>
#include <vector>

constexpr int LCD_ACTION_UPDATE = 11;          // record LCD_UPDATE_T, handler on completion
constexpr int LCD_ACTION_GET_HEIGHT = 15;      // record uint32_t out
constexpr int LCD_ACTION_GET_WIDTH = 17;       // record uint32_t out
constexpr int LCD_ACTION_GET_COLOR_MODE = 25;  // record uint32_t out: 1 16-bit, else 32-bit
constexpr int LCD_ACTION_BACKLIGHT = 28;       // record LCD_BACKLIGHT_T
constexpr int LCD_ACTION_SET_VSYNC = 29;       // record LCD_VSYNC_T, handler on every vsync

constexpr int HAL_LCD_SUCCESS = 0;
constexpr int HAL_LCD_ERROR = -1;

constexpr int LCD_KIT_PANELS = 2;
constexpr int LCD_KIT_SUB_WIDTH = 96;
constexpr int LCD_KIT_SUB_HEIGHT = 96;
constexpr uint32_t LCD_KIT_VSYNC_TICKS = 17;    // about 60 Hz
constexpr uint32_t LCD_KIT_TRANSFER_TICKS = 4;  // a frame over the bus

struct LCD_UPDATE_T {
  uint8_t panel;
  uint8_t mode;  // 1 a 16-bit panel, 5 a 32-bit panel
};
struct LCD_BACKLIGHT_T {
  uint8_t value;
  uint8_t level;
  uint8_t panel;
};
struct LCD_VSYNC_T {
  uint32_t reserved;
  uint8_t panel;
};
struct LCD_DRV_INFO_T {
  uint8_t* frame_buffer;
  uint32_t width, height;
  uint32_t bytes_per_pixel;
};

typedef void (*HAL_LCD_CB_t)(void);

// HAL_LCD_SUCCESS when the action is accepted, else HAL_LCD_ERROR.
int HAL_LCD_Ctrl(int action, void* record, HAL_LCD_CB_t handler);
const LCD_DRV_INFO_T* LCD_DRV_GetDriverInfo();
const LCD_DRV_INFO_T* LCD_DRV_GetDriverInfo_S();
// The driver's video display mode (1 while motion video is shown, 0 the
// default).
void SetLcdVideoDisplayMode(int mode);

// ---- The board's side (tests, the program's window)
// ------------------------------------------------------------ The next call of `action` is refused
// once.
void LcdKitRefuseNext(int action);
// Vsync interrupts of a panel on (the default) or held off.
void LcdKitSetVsync(int panel, bool running);
// Frames transferred to a panel, and its backlight level as last set. These
// and the sub panel's glass may be read from any host thread.
uint32_t LcdKitTransfers(int panel);
int LcdKitBacklight(int panel);
// The video display mode as last set.
int LcdKitVideoDisplayMode();
// The sub panel's glass (LCD_KIT_SUB_WIDTH x LCD_KIT_SUB_HEIGHT RGB565).
std::vector<uint16_t> LcdKitSubFrame();
