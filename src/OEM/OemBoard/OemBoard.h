// Board port: the board services that system code outside the porting
// layer needs, so that the board model's headers stay inside the porting
// layer (as the kernel port does for the kernel):
//
//   - the board directory, where the persistent state of the handset lives
//     ("" while the board is memory-only, as in tests);
//   - the debug UART that the debug print writes to;
//   - power-off, reset and the PMU power-down, which do not return;
//   - the retained words that survive a reset, with the slots the system
//     base, the boot manager and the power-on animation keep there;
//   - the charger, the battery readings and the PMU's event buffer that the
//     power-off record quotes;
//   - the hardware watchdog's kick;
//   - the real-time clock in UTC seconds and its time zone;
//   - the touch-screen driver's calibration and the conversion of its raw
//     readings to screen points.
//
// Each call is one call of the board; the port adds no state of its own.
//
// Relies on the host board (only OemBoard.cpp includes its headers).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// ---- Board directory ---------------------------------------------------------------------
// The open directory, "" when the board is memory-only.
std::string OemBoardDirectory();
// Host path of a file of the board directory ("" when memory-only).
std::string OemBoardPath(const std::string& name);

// ---- Debug UART --------------------------------------------------------------------------
void OemBoardUartWrite(const char* text);

// ---- Power and reset ---------------------------------------------------------------------
// Record `reason` and end the run; they do not return.
[[noreturn]] void OemBoardPowerOff(const char* reason);
[[noreturn]] void OemBoardReset(const char* reason);
[[noreturn]] void OemBoardPmuPowerDown(const char* reason);

// ---- Retained words ----------------------------------------------------------------------
constexpr int OEM_BOARD_RETAINED_DEBUG_LEVEL = 0;  // the system base's debug level word
// Set by exception handling, cleared by normal resets.
constexpr int OEM_BOARD_RETAINED_CRASH_DUMP_REQUEST = 1;
constexpr int OEM_BOARD_RETAINED_RESET_CHECK = 2;      // 0x12345678 before every cold reset
constexpr int OEM_BOARD_RETAINED_COLD_RESET_KIND = 3;  // kind of the last cold reset + 1 (0: none)
// The silent-boot marker: 0xACED0205 after a crash-report reset, cleared by
// the power-on animation at its first frame.
constexpr int OEM_BOARD_RETAINED_SILENT_CHECK = 4;
uint32_t OemBoardGetRetainedWord(int index);
void OemBoardSetRetainedWord(int index, uint32_t value);

// ---- Charger, battery and PMU ------------------------------------------------------------
void OemBoardChargingStop();
bool OemBoardIsChargerPlugged();
bool OemBoardIsUsbChargerPlugged();
struct OemBoardBatteryInfo {
  int voltageMv;
  int adc;
  int barPercent;
  int vfAdc;
  int tempAdc;
  int tempDegrees;
};
OemBoardBatteryInfo OemBoardGetBatteryInfo();
constexpr int OEM_BOARD_PMU_BUFFER_SIZE = 235;
// The PMU driver's event buffer (OEM_BOARD_PMU_BUFFER_SIZE bytes).
std::vector<uint8_t> OemBoardGetPmuBuffer();

// ---- Hardware watchdog -------------------------------------------------------------------
void OemBoardWatchdogKick();

// ---- Real-time clock ---------------------------------------------------------------------
// Current UTC seconds, and the milliseconds within that second.
uint32_t OemBoardRtcGetSeconds();
uint32_t OemBoardRtcGetMilliseconds();
void OemBoardRtcSetSeconds(uint32_t seconds);
// Time zone in quarter hours.
void OemBoardRtcSetTimeZone(int8_t quarterHours);

// ---- Touch-screen driver -----------------------------------------------------------------
// The controller's set-up, once at the end of the start.
void OemBoardTouchScreenInit();
// Calibration from the averaged raw readings at the left, right, top and
// bottom edges; a degenerate set is refused and the old one kept.
void OemBoardTouchSetCalibration(int avgLeft, int avgRight, int avgTop, int avgBottom);
// Back to the driver's built-in calibration.
void OemBoardTouchResetCalibration();
// Calibrated screen coordinates of a raw reading (clamped to the screen).
int OemBoardTouchConvertX(int rawX, int rawY);
int OemBoardTouchConvertY(int rawX, int rawY);
