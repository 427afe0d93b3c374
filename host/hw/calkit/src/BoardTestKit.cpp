// The kit's board-support calls of the factory AT commands (BoardTestKit.h).
#include "calkit/BoardTestKit.h"

#include <cstdio>
#include <map>
#include <mutex>

#include "board/BoardPower.h"

namespace {
struct State {
  std::vector<std::string> calls;
  bool keyHeld = false;
  std::map<UInt8, std::vector<UInt8>> lcdRegs;
  UInt8 mirror[256] = {};
  UInt8 written[256] = {};
};
std::mutex gLock;
State& S() {
  static auto* s = new State();
  return *s;
}
void Record(const std::string& line) {
  std::lock_guard<std::mutex> lk(gLock);
  S().calls.push_back(line);
}
}  // namespace

int ReleaseKeyCheck() {
  Record("key-check");
  return S().keyHeld ? 1 : 0;
}

void Read_LCD_Reg(UInt8 reg, UInt8* buffer, UInt32 length) {
  Record("lcd-reg " + std::to_string(reg));
  const std::vector<UInt8>& v = S().lcdRegs[reg];
  for (UInt32 i = 0; i < length; ++i) buffer[i] = i < v.size() ? v[i] : 0;
}

UInt8* PMU_GetMirroReg(UInt8 reg) { return &S().mirror[reg]; }

void PMU_Write(UInt8 reg, UInt8 count, const UInt8* data) {
  char line[32];
  std::snprintf(line, sizeof line, "pmu-write %u 0x%02X", reg, count > 0 ? data[0] : 0);
  Record(line);
  for (UInt8 i = 0; i < count; ++i) S().written[static_cast<UInt8>(reg + i)] = data[i];
}

void PMU_StopCharging() {
  Record("pmu-stop-charging");
  BoardChargingStop();
}

int CurrentBattLevel() {
  const int pct = BoardGetBatteryInfo().barPercent;
  return pct >= 80 ? 5 : pct >= 60 ? 4 : pct >= 40 ? 3 : pct >= 20 ? 2 : 1;
}

int GetBatVoltage() { return BoardGetBatteryInfo().voltageMv; }

void ZozeForceSleep_for_AT() { Record("force-sleep"); }

std::vector<std::string> BoardTestKitCalls() {
  std::lock_guard<std::mutex> lk(gLock);
  return S().calls;
}
void BoardTestKitReset() { S() = State(); }
void BoardTestKitSetKeyHeld(bool held) { S().keyHeld = held; }
void BoardTestKitSetLcdReg(UInt8 reg, const std::vector<UInt8>& bytes) { S().lcdRegs[reg] = bytes; }
UInt8 BoardTestKitPmuRegister(UInt8 reg) { return S().written[reg]; }
