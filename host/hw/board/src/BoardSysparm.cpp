// The kit's calibration records on the host board (board/BoardSysparm.h):
// a RAM copy and a stored copy of each, the stored copies also kept in
// "sysparm_dep.bin" and "sysparm_ind.bin" of the board directory.
#include "board/BoardSysparm.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

#include "board/Board.h"

namespace {

// Holds two calibration records, each as a RAM copy that callers edit through a pointer and a
// stored copy that stands for flash. A save writes the board file first and updates the stored
// copy only when that worked; reads from flash see the stored copy alone. The accessors of the
// records first load the files of the current board directory, so a newly opened directory
// replaces both copies of each record it holds in full. Tests can make one save fail or make block
// writes come out wrong.
std::mutex gLock;
SysCalDataDep_t gDep;
SysCalDataDep_t gDepStored;
std::vector<uint8_t>* gInd;
std::vector<uint8_t>* gIndStored;
bool gFailNextSave = false;
bool gBadDepBlock = false;
char gImei[SYSPARM_IMEI_LEN + 1] = "000000000000000";
std::string* gLoadedDir;

const char* kDepFile = "sysparm_dep.bin";
const char* kIndFile = "sysparm_ind.bin";

void IndLocked() {
  if (gInd == nullptr) gInd = new std::vector<uint8_t>(SYSPARM_IND_SIZE);
  if (gIndStored == nullptr) gIndStored = new std::vector<uint8_t>(SYSPARM_IND_SIZE);
}

// Reads the stored records once per opened board directory; a missing or
// short file leaves the record as it is.
void LoadIfNeededLocked() {
  IndLocked();
  std::string dir = BoardDirectory();
  if (gLoadedDir == nullptr) gLoadedDir = new std::string();
  // The directory is noted before its files are read, so a missing file is not tried again until
  // the directory changes or the model is reset.
  if (dir.empty() || dir == *gLoadedDir) return;
  *gLoadedDir = dir;
  std::ifstream f(dir + "/" + kDepFile, std::ios::binary);
  SysCalDataDep_t rec;
  // Read into a local first, so a short file cannot leave a half-filled record.
  if (f.read(reinterpret_cast<char*>(&rec), sizeof rec)) gDep = gDepStored = rec;
  std::ifstream fi(dir + "/" + kIndFile, std::ios::binary);
  std::vector<uint8_t> ind(SYSPARM_IND_SIZE);
  if (fi.read(reinterpret_cast<char*>(ind.data()), ind.size())) *gInd = *gIndStored = ind;
}

// Writes one stored record into its board file (a memory-only board keeps
// only the stored copy).
bool StoreLocked(const char* file, const void* data, size_t size) {
  // Checked ahead of the directory, so the requested failure also hits a memory-only board; it is
  // used up by one save of either record.
  if (gFailNextSave) {
    gFailNextSave = false;
    return false;
  }
  std::string dir = BoardDirectory();
  if (dir.empty()) return true;
  std::string path = dir + "/" + file;
  // Written beside the real file and renamed over it once flushed and closed, so a failed write
  // leaves the previous record in place.
  std::string tmp = path + ".new";
  {
    std::ofstream f(tmp, std::ios::binary | std::ios::trunc);
    f.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
    if (!f.flush()) return false;
  }
  return std::rename(tmp.c_str(), path.c_str()) == 0;
}

}  // namespace

// Edits through this pointer stay in RAM until SYSPARM_SaveDepDataToFlash.
SysCalDataDep_t* SYSPARM_GetDepDataPtr() {
  std::lock_guard<std::mutex> lock(gLock);
  LoadIfNeededLocked();
  return &gDep;
}

bool SYSPARM_SaveDepDataToFlash() {
  std::lock_guard<std::mutex> lock(gLock);
  LoadIfNeededLocked();
  if (!StoreLocked(kDepFile, &gDep, sizeof gDep)) return false;
  gDepStored = gDep;
  return true;
}

bool SYSPARM_ReadDepDataFromFlash(void* out) {
  if (out == nullptr) return false;
  std::lock_guard<std::mutex> lock(gLock);
  LoadIfNeededLocked();
  std::memcpy(out, &gDepStored, sizeof gDepStored);
  return true;
}

uint8_t* SYSPARM_GetIndDataPtr() {
  std::lock_guard<std::mutex> lock(gLock);
  LoadIfNeededLocked();
  return gInd->data();
}

bool SYSPARM_SaveIndDataToFlash() {
  std::lock_guard<std::mutex> lock(gLock);
  LoadIfNeededLocked();
  if (!StoreLocked(kIndFile, gInd->data(), gInd->size())) return false;
  *gIndStored = *gInd;
  return true;
}

bool FlashSaveImage(uint32_t address, uint32_t count, const void* data) {
  if (address != SYSPARM_DEP_BLOCK_ADDR || count > sizeof(SysCalDataDep_t) || data == nullptr)
    return false;
  std::lock_guard<std::mutex> lock(gLock);
  LoadIfNeededLocked();
  // Starts from the stored record, so a count below the full size replaces only the leading bytes.
  // The RAM copy is not touched.
  SysCalDataDep_t stored = gDepStored;
  std::memcpy(&stored, data, count);
  // A bad block still reports success but keeps a wrong first byte, 0x12 becoming 0xED, which the
  // caller can find only by reading back.
  if (gBadDepBlock && count > 0) reinterpret_cast<uint8_t*>(&stored)[0] ^= 0xFF;
  if (!StoreLocked(kDepFile, &stored, sizeof stored)) return false;
  gDepStored = stored;
  return true;
}

bool FlashLoadImage(uint32_t address, uint32_t count, void* out) {
  if (address != SYSPARM_DEP_BLOCK_ADDR || count > sizeof(SysCalDataDep_t) || out == nullptr)
    return false;
  std::lock_guard<std::mutex> lock(gLock);
  LoadIfNeededLocked();
  std::memcpy(out, &gDepStored, count);
  return true;
}

void BoardSysparmSetBadDepBlock(bool bad) {
  std::lock_guard<std::mutex> lock(gLock);
  gBadDepBlock = bad;
}

void BoardSysparmFailNextSave() {
  std::lock_guard<std::mutex> lock(gLock);
  gFailNextSave = true;
}

// XOR of little-endian 16-bit words: bytes 01 02 03 04 give 0x0201 ^ 0x0403 = 0x0602. An odd
// length gives 0.
uint16_t Checksum16(const void* data, size_t length) {
  if (length % 2 != 0) return 0;
  const uint8_t* p = static_cast<const uint8_t*>(data);
  uint16_t sum = 0;
  for (size_t i = 0; i < length; i += 2) sum ^= static_cast<uint16_t>(p[i] | p[i + 1] << 8);
  return sum;
}

// The buffer must hold SYSPARM_IMEI_LEN + 1 characters, as the closing zero is copied too.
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

// Clears the copies in memory but leaves the board files and the IMEI; forgetting the directory
// makes the next access load the files again.
void BoardSysparmReset() {
  std::lock_guard<std::mutex> lock(gLock);
  std::memset(&gDep, 0, sizeof gDep);
  std::memset(&gDepStored, 0, sizeof gDepStored);
  IndLocked();
  std::fill(gInd->begin(), gInd->end(), 0);
  std::fill(gIndStored->begin(), gIndStored->end(), 0);
  gFailNextSave = false;
  gBadDepBlock = false;
  if (gLoadedDir != nullptr) gLoadedDir->clear();
}
