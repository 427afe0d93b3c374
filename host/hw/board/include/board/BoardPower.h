// Power model of the host board beyond power-off and reset: the charger, the
// battery readings the power-off record quotes, the PMU's event buffer, the
// hardware watchdog's service count, and the retained words that the boot
// manager keeps across a reset (crash-dump request, reset check).
//
// Every call is recorded in memory (BoardPowerCalls) so tests can read the
// order of power actions. State lives in memory; the retained words persist
// through Board.h like every retained word.
//
// Relies on Board.h.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "board/Board.h"

// Retained-word slots used by the boot manager.
constexpr int BOARD_RETAINED_CRASH_DUMP_REQUEST =
    1;  // set by exception handling, cleared by normal resets
constexpr int BOARD_RETAINED_RESET_CHECK = 2;      // 0x12345678 before every cold reset
constexpr int BOARD_RETAINED_COLD_RESET_KIND = 3;  // kind of the last cold reset + 1 (0: none)
// The silent-boot marker: 0xACED0205 after a crash-report reset, cleared by
// the power-on animation at its first frame.
constexpr int BOARD_RETAINED_SILENT_CHECK = 4;

// ---- Charger ----
void BoardChargingStop();
bool BoardChargingActive();
void BoardSetChargerPlugged(bool usb, bool plugged);
bool BoardIsChargerPlugged();
bool BoardIsUsbChargerPlugged();

// ---- Battery readings ----
struct BoardBatteryInfo {
  int voltageMv = 3900;
  int adc = 612;
  int barPercent = 80;
  int vfAdc = 310;
  int tempAdc = 1450;
  int tempDegrees = 25;
};
BoardBatteryInfo BoardGetBatteryInfo();
void BoardSetBatteryInfo(const BoardBatteryInfo& info);

// ---- PMU ----
constexpr int BOARD_PMU_BUFFER_SIZE = 235;
// The PMU driver's event buffer (235 bytes).
std::vector<uint8_t> BoardGetPmuBuffer();
void BoardSetPmuBuffer(const std::vector<uint8_t>& bytes);
// Powers down through the PMU: records the call and ends the run as a power-off.
[[noreturn]] void BoardPmuPowerDown(const char* reason);

// ---- Hardware watchdog ----
void BoardWatchdogKick();
uint32_t BoardWatchdogKickCount();

// ---- Record of power calls: "charging-stop", "pmu-power-down" (kicks are only counted) ----
std::vector<std::string> BoardPowerCalls();
void BoardPowerClearCalls();
