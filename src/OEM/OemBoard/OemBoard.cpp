// The board port (OemBoard.h) over the host board: each call is one board
// call.
//
// Relies on the host board.
#include "OemBoard.h"

#include "board/Board.h"
#include "board/BoardKitDrivers.h"
#include "board/BoardPower.h"
#include "board/BoardRtc.h"
#include "board/BoardTouch.h"

static_assert(OEM_BOARD_RETAINED_DEBUG_LEVEL == BOARD_RETAINED_DEBUG_LEVEL &&
                  OEM_BOARD_RETAINED_CRASH_DUMP_REQUEST == BOARD_RETAINED_CRASH_DUMP_REQUEST &&
                  OEM_BOARD_RETAINED_RESET_CHECK == BOARD_RETAINED_RESET_CHECK &&
                  OEM_BOARD_RETAINED_COLD_RESET_KIND == BOARD_RETAINED_COLD_RESET_KIND &&
                  OEM_BOARD_RETAINED_SILENT_CHECK == BOARD_RETAINED_SILENT_CHECK,
              "the port names the board's retained-word slots");
static_assert(OEM_BOARD_PMU_BUFFER_SIZE == BOARD_PMU_BUFFER_SIZE, "the PMU buffer's size");

std::string OemBoardDirectory() { return BoardDirectory(); }
std::string OemBoardPath(const std::string& name) { return BoardPath(name); }

void OemBoardUartWrite(const char* text) { BoardUartWrite(text); }

void OemBoardPowerOff(const char* reason) { BoardPowerOff(reason); }
void OemBoardReset(const char* reason) { BoardReset(reason); }
void OemBoardPmuPowerDown(const char* reason) { BoardPmuPowerDown(reason); }

uint32_t OemBoardGetRetainedWord(int index) { return BoardGetRetainedWord(index); }
void OemBoardSetRetainedWord(int index, uint32_t value) { BoardSetRetainedWord(index, value); }

void OemBoardChargingStop() { BoardChargingStop(); }
bool OemBoardIsChargerPlugged() { return BoardIsChargerPlugged(); }
bool OemBoardIsUsbChargerPlugged() { return BoardIsUsbChargerPlugged(); }

OemBoardBatteryInfo OemBoardGetBatteryInfo() {
  const BoardBatteryInfo b = BoardGetBatteryInfo();
  return {b.voltageMv, b.adc, b.barPercent, b.vfAdc, b.tempAdc, b.tempDegrees};
}

std::vector<uint8_t> OemBoardGetPmuBuffer() { return BoardGetPmuBuffer(); }

void OemBoardWatchdogKick() { BoardWatchdogKick(); }

uint32_t OemBoardRtcGetSeconds() { return BoardRtcGetSeconds(); }
uint32_t OemBoardRtcGetMilliseconds() { return BoardRtcGetMilliseconds(); }
void OemBoardRtcSetSeconds(uint32_t seconds) { BoardRtcSetSeconds(seconds); }
void OemBoardRtcSetTimeZone(int8_t quarterHours) { BoardRtcSetTimeZone(quarterHours); }

void OemBoardTouchScreenInit() { touch_screen_init(); }
void OemBoardTouchSetCalibration(int avgLeft, int avgRight, int avgTop, int avgBottom) {
  update_touch_cal_data(avgLeft, avgRight, avgTop, avgBottom);
}
void OemBoardTouchResetCalibration() { Reset_touch_cal_data(); }
int OemBoardTouchConvertX(int rawX, int rawY) { return DevTouchConvertX(rawX, rawY); }
int OemBoardTouchConvertY(int rawX, int rawY) { return DevTouchConvertY(rawX, rawY); }
