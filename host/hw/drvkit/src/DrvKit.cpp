// The trace of the driver kit and the models of DrvKit.h: AT and log
// routing, the sleep manager, the PMU's cable readings over the board's
// charger model, the UART speed and the accelerometer.
//
// A mutex guards the trace because tests may read it from the host thread.
#include "drvkit/DrvKit.h"

#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>
#include <set>
#include <utility>

#include "DrvKitInternal.h"
#include "board/Board.h"
#include "board/BoardPower.h"

namespace {

std::mutex gLock;
std::vector<std::string>& Trace() {
  static auto* trace = new std::vector<std::string>();
  return *trace;
}

struct State {
  uint8_t atcDevice = 0;
  uint8_t logIoDevice = 0;
  std::string defaultAt = "UART";
  std::string defaultLog = "UART";
  uint8_t nextSleepId = 0;
  std::set<uint8_t> sleepDisabled;
  std::map<uint8_t, std::pair<const char*, int>> sleepClients;  // id -> file, line
  int uartBaud = 0;
  bool accelAwake = false;
  int16_t ax = 0, ay = 0, az = 0;
  bool audioDvfs = false;
  bool videoDvfs = false;
  uint8_t nextEmClient = 1;
};
State& S() {
  static auto* s = new State();
  return *s;
}

}  // namespace

std::string DrvKitFormat(const char* format, ...) {
  char line[256];
  va_list ap;
  va_start(ap, format);
  std::vsnprintf(line, sizeof line, format, ap);
  va_end(ap);
  return line;
}

void DrvKitRecord(const std::string& line) {
  std::lock_guard<std::mutex> lk(gLock);
  Trace().push_back(line);
}

std::vector<std::string> DrvKitCalls() {
  std::lock_guard<std::mutex> lk(gLock);
  return Trace();
}

std::vector<std::string> DrvKitCallsWith(const std::string& prefix) {
  std::vector<std::string> out;
  for (const std::string& line : DrvKitCalls())
    if (line.compare(0, prefix.size(), prefix) == 0) out.push_back(line);
  return out;
}

void DrvKitClearCalls() {
  std::lock_guard<std::mutex> lk(gLock);
  Trace().clear();
}

void DrvKitReset() {
  DrvKitClearCalls();
  S() = State();
  UsbKitReset();
  VibeKitReset();
  BootKitReset();
}

void ATC_ConfigSerialDevForATC(uint8_t device) {
  S().atcDevice = device;
  DrvKitRecord(DrvKitFormat("atc-dev %u", device));
}
uint8_t DrvKitAtcDevice() { return S().atcDevice; }

void LOGIO_SelectLogIO(uint8_t device) {
  S().logIoDevice = device;
  DrvKitRecord(DrvKitFormat("logio %u", device));
}
uint8_t DrvKitLogIoDevice() { return S().logIoDevice; }

const char* SYSPARM_GetDefaultATDevice() { return S().defaultAt.c_str(); }
const char* SYSPARM_GetDefaultLogPort() { return S().defaultLog.c_str(); }
void DrvKitSetDefaultPorts(const char* atDevice, const char* logPort) {
  S().defaultAt = atDevice;
  S().defaultLog = logPort;
}

uint8_t SLEEP_AllocId(std::source_location where) {
  uint8_t id = S().nextSleepId++;
  const char* file = where.file_name();
  if (const char* slash = std::strrchr(file, '/')) file = slash + 1;
  S().sleepClients[id] = {file, static_cast<int>(where.line())};
  DrvKitRecord(DrvKitFormat("sleep-alloc %u", id));
  return id;
}
void SLEEP_EnableDeepSleep(uint8_t id) {
  S().sleepDisabled.erase(id);
  DrvKitRecord(DrvKitFormat("sleep-enable %u", id));
}
void SLEEP_DisableDeepSleep(uint8_t id) {
  S().sleepDisabled.insert(id);
  DrvKitRecord(DrvKitFormat("sleep-disable %u", id));
}
bool DrvKitDeepSleepAllowed() { return S().sleepDisabled.empty(); }
uint32_t SLEEP_GetDeepSleepVetoMask() {
  uint32_t mask = 0;
  for (uint8_t id : S().sleepDisabled)
    if (id < 32) mask |= 1u << id;
  return mask;
}
bool SLEEP_GetClientSource(uint8_t id, const char** file, int* line) {
  const auto it = S().sleepClients.find(id);
  if (it == S().sleepClients.end()) return false;
  if (file != nullptr) *file = it->second.first;
  if (line != nullptr) *line = it->second.second;
  return true;
}

bool PMU_IsUsbPlugIn() { return BoardIsUsbChargerPlugged(); }
bool PMU_IsWallPlugIn() { return BoardIsChargerPlugged() && !BoardIsUsbChargerPlugged(); }
bool IsUSBChargerPlugged() { return BoardIsUsbChargerPlugged(); }

void PMU_ClientPowerDown() { BoardPmuPowerDown("PMU_ClientPowerDown"); }

void UART_SetBaudRate(int port, int code) {
  S().uartBaud = code;
  DrvKitRecord(DrvKitFormat("uart-baud %d %d", port, code));
}
int DrvKitUartBaudCode() { return S().uartBaud; }
void SERIAL_Trace(const char* text) { DrvKitRecord(std::string("serial-trace ") + text); }

void SMB380_Wakeup() {
  S().accelAwake = true;
  DrvKitRecord("accel-wake");
}
void SMB380_Sleep() {
  S().accelAwake = false;
  DrvKitRecord("accel-sleep");
}
void SMB380_ReadXYZ(int16_t* x, int16_t* y, int16_t* z) {
  *x = S().ax;
  *y = S().ay;
  *z = S().az;
}
void DrvKitSetAcceleration(int16_t x, int16_t y, int16_t z) {
  S().ax = x;
  S().ay = y;
  S().az = z;
}
bool DrvKitAccelAwake() { return S().accelAwake; }

bool SYSPARM_IsAudioMMDvfsEnabled() { return S().audioDvfs; }
void DrvKitSetAudioMMDvfs(bool enabled) { S().audioDvfs = enabled; }
bool SYSPARM_IsVideoDvfsEnabled() { return S().videoDvfs; }
void DrvKitSetVideoDvfs(bool enabled) { S().videoDvfs = enabled; }
void DEM_EnableDVFS(int enable) { DrvKitRecord(DrvKitFormat("dvfs-enable %d", enable)); }

int HAL_EM_ENERGYMAN_Ctrl_Local(int request, void* data, void*) {
  if (data == nullptr) return -1;
  uint8_t* bytes = static_cast<uint8_t*>(data);
  switch (request) {
    case DEM_REGISTER_CLIENT_ID:
      bytes[0] = S().nextEmClient++;
      DrvKitRecord(DrvKitFormat("em-register %u", bytes[0]));
      return 0;
    case DEM_ENABLE_DVFS_FOR_CLIENT:
      DrvKitRecord(DrvKitFormat("em-dvfs %u %u %u", bytes[1], bytes[0], bytes[2]));
      return 0;
    default:
      return -1;
  }
}
