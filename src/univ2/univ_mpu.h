// The panel layer of the two LCD panels (main and sub, its twin): what the
// kit's LCD driver says of each panel, the panel controls, the vsync task
// of each panel and the transfer of a composed frame to the glass.
//
// A refresh waits in the panel's vsync task for the panel's vsync (or runs
// at once while the backlight is off), then under the display manager's
// lock for the previous frame's transfer to finish, and only then composes
// into the frame buffer: the buffer is never written while the glass reads
// it. The kit's vsync and transfer-completion handlers only release the
// panel's semaphores.
//
// Relies on the chip kit's LCD driver and task layer, the display layer
// and the display manager's lock.
#pragma once

#include <cstdint>

struct DISPLAY_T;
struct VC_IMAGE_T;

constexpr int UNIV_PANELS = 2;  // 0 main, 1 sub
constexpr int UNIV_VSYNC_TASK_PRIORITY = 22;
constexpr int UNIV_VSYNC_TASK_STACK = 4096;
constexpr int UNIV_CONTROL_ROWS = 5;

typedef void (*UNIV_VSYNC_FN_T)(DISPLAY_T* display);

struct UNIV_LCD_INFO_T {
  uint8_t color32;  // 0 a 16-bit panel, 1 a 32-bit panel
  int32_t width;
  int32_t height;
  uint32_t unused[3];  // 0x20000, 0, 3
  uint32_t refresh;    // 60
  void (*init)();
  void (*start)();
  void (*window)(int x0, int y0, int x1, int y1);
  int (*set_vsync)(UNIV_VSYNC_FN_T function, DISPLAY_T* display);
  int (*control)(const char* name, int value);
  void (*process)();
  int (*powered)();
};

UNIV_LCD_INFO_T* univ_primary_lcd_get_info();
UNIV_LCD_INFO_T* univ_secondary_lcd_get_info();

int main_mpu_set_vsync(UNIV_VSYNC_FN_T function, DISPLAY_T* display);
int sub_mpu_set_vsync(UNIV_VSYNC_FN_T function, DISPLAY_T* display);
int main_mpu_control(const char* name, int value);
int sub_mpu_control(const char* name, int value);

// A row of a panel's control table: the name a control argument gives and
// the function it runs with the value.
struct UNIV_CONTROL_T {
  const char* name;
  int (*function)(int value);
};
extern const UNIV_CONTROL_T main_mpu_controls[UNIV_CONTROL_ROWS];
extern const UNIV_CONTROL_T sub_mpu_controls[UNIV_CONTROL_ROWS];

// The controls' functions: power stores 0 (off), 1 (on) or 2 in the power
// state both panels share and gives 1; the others have no effect on these
// panels and give 0, except the factory contrast, 15.
int main_mpu_powercontrol(int value);
int main_mpu_backlightcontrol(int value);
int main_mpu_contrast(int value);
int main_mpu_factorycontrast(int value);
int main_mpu_brightness(int value);
int sub_mpu_powercontrol(int value);
int sub_mpu_backlightcontrol(int value);
int sub_mpu_contrast(int value);
int sub_mpu_factorycontrast(int value);
int sub_mpu_brightness(int value);

// Sends the frame buffer to the display's panel, or, when LCD updates are
// off or the backlight is 0, releases the panel's transfer semaphore.
void univ_smi_dma_chain_start(VC_IMAGE_T* image, void* data, int size, DISPLAY_T* display);
// The transfer of the panel is over (also when nothing was sent).
void univ_release_transfer(int panel);

void ReleaseMainLCD_CB();
void ReleaseSubLCD_CB();
void VSyncMainLCD_CB();
void VSyncSubLCD_CB();

// The one power-state byte both panels share (0 off, 1 on, 2 the third state).
extern uint8_t univ_mpu_power_state;

// ---- Board functions of this layer ------------------------------------------------------------
void univ_enable_lcd_clock();
void univ_sleep();
void univ_delay(int count);
void univ_init_with_rtos();
void univ_motor_control(int on);
int univ_lcdcontrol(int value);
int univ_powercontrol(int value);
int univ_led_control(int value);
uint32_t univ_getstcfreq();
