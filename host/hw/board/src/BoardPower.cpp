// Power model of the host board: charger, battery readings, PMU buffer and
// power-down, hardware watchdog service count, and a record of power calls
// (see BoardPower.h). Relies on Board.h for the power-off that ends the run.
#include "board/BoardPower.h"

#include <mutex>

namespace {
// Models the board's power state as plain values behind one lock: tests set the plugs, battery and
// PMU bytes, and the program reads them back. Charging needs both a plugged charger and a charge
// that was not stopped. Stopping the charge and powering down also leave a line in the call
// record.
std::mutex gPowerLock;
bool gCharging = true;
bool gChargerPlugged = false;
bool gUsbChargerPlugged = false;
BoardBatteryInfo gBattery;
std::vector<uint8_t> gPmu(BOARD_PMU_BUFFER_SIZE, 0);
uint32_t gKicks = 0;
std::vector<std::string> gCalls;

// Takes the lock itself, and the mutex is not recursive, so a caller must have released it first.
void Record(const std::string& what) {
  std::lock_guard<std::mutex> g(gPowerLock);
  gCalls.push_back(what);
}
}  // namespace

void BoardChargingStop() {
  {
    std::lock_guard<std::mutex> g(gPowerLock);
    gCharging = false;
  }
  Record("charging-stop");
}

bool BoardChargingActive() {
  std::lock_guard<std::mutex> g(gPowerLock);
  return gCharging && (gChargerPlugged || gUsbChargerPlugged);
}

void BoardSetChargerPlugged(bool usb, bool plugged) {
  std::lock_guard<std::mutex> g(gPowerLock);
  (usb ? gUsbChargerPlugged : gChargerPlugged) = plugged;
  // Plugging in either charger undoes an earlier stop; unplugging leaves the flag alone.
  if (plugged) gCharging = true;
}

bool BoardIsChargerPlugged() {
  std::lock_guard<std::mutex> g(gPowerLock);
  return gChargerPlugged;
}

bool BoardIsUsbChargerPlugged() {
  std::lock_guard<std::mutex> g(gPowerLock);
  return gUsbChargerPlugged;
}

BoardBatteryInfo BoardGetBatteryInfo() {
  std::lock_guard<std::mutex> g(gPowerLock);
  return gBattery;
}

void BoardSetBatteryInfo(const BoardBatteryInfo& info) {
  std::lock_guard<std::mutex> g(gPowerLock);
  gBattery = info;
}

std::vector<uint8_t> BoardGetPmuBuffer() {
  std::lock_guard<std::mutex> g(gPowerLock);
  return gPmu;
}

void BoardSetPmuBuffer(const std::vector<uint8_t>& bytes) {
  std::lock_guard<std::mutex> g(gPowerLock);
  // The buffer keeps its fixed size: shorter input is padded with zeros, longer input is cut.
  gPmu.assign(BOARD_PMU_BUFFER_SIZE, 0);
  for (size_t i = 0; i < bytes.size() && i < gPmu.size(); ++i) gPmu[i] = bytes[i];
}

void BoardPmuPowerDown(const char* reason) {
  // Recorded first, because the power-off ends the run.
  Record("pmu-power-down");
  BoardPowerOff(reason);
}

void BoardWatchdogKick() {
  std::lock_guard<std::mutex> g(gPowerLock);
  ++gKicks;
}

uint32_t BoardWatchdogKickCount() {
  std::lock_guard<std::mutex> g(gPowerLock);
  return gKicks;
}

std::vector<std::string> BoardPowerCalls() {
  std::lock_guard<std::mutex> g(gPowerLock);
  return gCalls;
}

void BoardPowerClearCalls() {
  std::lock_guard<std::mutex> g(gPowerLock);
  gCalls.clear();
}
