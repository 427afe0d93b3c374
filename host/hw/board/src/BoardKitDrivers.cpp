// The chip kit's board driver calls over the host board
// (board/BoardKitDrivers.h). A mutex guards the call record, which tests
// may read from the host thread.
#include "board/BoardKitDrivers.h"

#include <mutex>

#include "board/BoardPower.h"

namespace {

std::mutex gDrvLock;
std::vector<std::string>* gCalls;
uint32_t gBootMessageFlags = 0;

void Record(const char* what) {
  std::lock_guard<std::mutex> lk(gDrvLock);
  if (gCalls == nullptr) gCalls = new std::vector<std::string>();
  gCalls->emplace_back(what);
}

}  // namespace

int BATTMGR_GetBattLevelPercent() { return BoardGetBatteryInfo().barPercent; }

void Batt_VF_Detect_Measure() { Record("batt-vf-measure"); }
void Batt_Batt_ADC_Measure() { Record("batt-adc-measure"); }
void ESD_Check_touch_screen() { Record("tsp-esd-check"); }
void touch_screen_init() { Record("tsp-init"); }

uint32_t BoardBootMessageFlags() {
  std::lock_guard<std::mutex> lk(gDrvLock);
  return gBootMessageFlags;
}

void BoardSetBootMessageFlags(uint32_t flags) {
  std::lock_guard<std::mutex> lk(gDrvLock);
  gBootMessageFlags = flags;
}

std::vector<std::string> BoardKitDriverCalls() {
  std::lock_guard<std::mutex> lk(gDrvLock);
  return gCalls != nullptr ? *gCalls : std::vector<std::string>();
}

void BoardKitDriverClearCalls() {
  std::lock_guard<std::mutex> lk(gDrvLock);
  if (gCalls != nullptr) gCalls->clear();
}
