// The touch panel of the host board and the chip kit's driver of its
// controller (an AD7889 resistive-panel converter).
//
// The panel: a pen down at a point of the 240 x 320 screen, moving, or up.
// The controller converts the point into raw readings; on this board the
// glass maps screen pixels onto them linearly: rawX = 200 + 15 x,
// rawY = 150 + 11 y. The driver's built-in calibration is that mapping
// (left 200, right 3785, top 150, bottom 3659), so a point converts back to
// itself; a calibration handed in with update_touch_cal_data moves it.
//
// The driver debounces the pen (the script's times are the debounced
// ones) and reports pen-down and pen-up through the two indications the
// handset binds, on its own task "TSPDRV" (kernel priority 30): one
// pen-down per touch, and one pen-up per reported pen-down, whichever of
// the pen lifting or a read that finds it lifted (touch_screen_release)
// comes first. The controller latches a contact until the handset has read
// its position once: a pen lifted before that read (a click whose button
// came up in the same instant) stays down until the read, or at most
// 500 ms when the handset never reads it, so no touch is lost between two
// samples.
//
// Relies on the host kernel (driver task).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

constexpr int BOARD_TOUCH_RAW_LEFT = 200;
constexpr int BOARD_TOUCH_RAW_TOP = 150;
constexpr int BOARD_TOUCH_RAW_STEP_X = 15;
constexpr int BOARD_TOUCH_RAW_STEP_Y = 11;

// ---- The kit driver's calls ----------------------------------------------------------
// The handset's pen-down and pen-up indications (NULL: none); the results
// are not looked at. Starts the driver; from a task.
typedef int (*TspIndication_t)(void);
void TSP_DRV_BindIndications(TspIndication_t penDown, TspIndication_t penUp);
// TRUE (1) while the pen is down.
int touch_screen_is_pressed();
// Reads the raw position: 1 with the readings, 0 when the pen is up or the
// conversion failed (the outputs are left alone).
int touch_screen_read_raw(uint16_t* pRawX, uint16_t* pRawY);
// The handset found the pen lifted: reports the pen-up now if it is owed.
void touch_screen_release();
// Calibrated screen coordinates of a raw reading (clamped to the screen),
// as the screen is turned by the panel's scan rotation (x along the turned
// picture's rows).
int DevTouchConvertX(int rawX, int rawY);
int DevTouchConvertY(int rawX, int rawY);
// Calibration: the averaged raw readings at the left, right, top and bottom
// edges (x 0 and 239, y 0 and 319); a degenerate set (right <= left or
// bottom <= top) is refused and the old one kept.
void update_touch_cal_data(int avgLeft, int avgRight, int avgTop, int avgBottom);
void Reset_touch_cal_data();

// ---- The board's side (input script, tests) ----------------------------------------------
// From a task or interrupt context. Down while down, or up while up, is ignored.
void BoardTouchDown(int x, int y);
void BoardTouchMove(int x, int y);
void BoardTouchUp();
// The next `count` raw reads fail (a noisy conversion).
void BoardTouchFailReads(int count);
// The calibration in use: {left, right, top, bottom}.
std::vector<int> BoardTouchCalibration();
// Every driver report and call, in order: "tsp down", "tsp up", "tsp cal 1 2 3 4",
// "tsp cal reset".
std::vector<std::string> BoardTouchCalls();
// Forgets the pen, the bindings, the calibration and the record (tests).
void BoardTouchReset();
