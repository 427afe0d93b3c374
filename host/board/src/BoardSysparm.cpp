// The kit's dependent calibration record on the host board
// (board/BoardSysparm.h): one RAM copy, loaded from and saved to
// "sysparm_dep.bin" of the board directory.
#include "board/BoardSysparm.h"

#include <cstring>
#include <fstream>
#include <mutex>
#include <string>

#include "board/Board.h"

namespace {

std::mutex gLock;
SysCalDataDep_t gDep;
char gImei[SYSPARM_IMEI_LEN + 1] = "000000000000000";
std::string* gLoadedDir;

const char* kDepFile = "sysparm_dep.bin";

// Reads the stored record once per opened board directory; a missing or
// short file leaves the record as it is.
void LoadIfNeededLocked() {
  std::string dir = BoardDirectory();
  if (gLoadedDir == nullptr) gLoadedDir = new std::string();
  if (dir.empty() || dir == *gLoadedDir) return;
  *gLoadedDir = dir;
  std::ifstream f(dir + "/" + kDepFile, std::ios::binary);
  SysCalDataDep_t rec;
  if (f.read(reinterpret_cast<char*>(&rec), sizeof rec)) gDep = rec;
}

}  // namespace

SysCalDataDep_t* SYSPARM_GetDepDataPtr() {
  std::lock_guard<std::mutex> lock(gLock);
  LoadIfNeededLocked();
  return &gDep;
}

bool SYSPARM_SaveDepDataToFlash() {
  std::lock_guard<std::mutex> lock(gLock);
  LoadIfNeededLocked();
  std::string dir = BoardDirectory();
  if (dir.empty()) return true;
  std::string path = dir + "/" + kDepFile;
  std::string tmp = path + ".new";
  {
    std::ofstream f(tmp, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(&gDep), sizeof gDep);
    if (!f.flush()) return false;
  }
  return std::rename(tmp.c_str(), path.c_str()) == 0;
}

uint16_t Checksum16(const void* data, size_t length) {
  if (length % 2 != 0) return 0;
  const uint8_t* p = static_cast<const uint8_t*>(data);
  uint16_t sum = 0;
  for (size_t i = 0; i < length; i += 2) sum ^= static_cast<uint16_t>(p[i] | p[i + 1] << 8);
  return sum;
}

void SYSPARM_GetImeiStr(char* szImei) {
  if (szImei == nullptr) return;
  std::lock_guard<std::mutex> lock(gLock);
  std::memcpy(szImei, gImei, sizeof gImei);
}

bool BoardSysparmSetImei(const char* szImei) {
  if (szImei == nullptr || std::strlen(szImei) != SYSPARM_IMEI_LEN) return false;
  for (size_t i = 0; i < SYSPARM_IMEI_LEN; ++i)
    if (szImei[i] < '0' || szImei[i] > '9') return false;
  std::lock_guard<std::mutex> lock(gLock);
  std::memcpy(gImei, szImei, sizeof gImei);
  return true;
}

void BoardSysparmReset() {
  std::lock_guard<std::mutex> lock(gLock);
  std::memset(&gDep, 0, sizeof gDep);
  if (gLoadedDir != nullptr) gLoadedDir->clear();
}
