// The radio-resource manager's test parameters, the classmark and the
// battery manager's figures (TestParam.h).
#include "calkit/TestParam.h"

#include <cstring>

#include "board/BoardPower.h"

namespace {
struct State {
  RRM_TestParamCb_t cb = nullptr;
  bool on = false;
  UInt8 interval = 0;
  SYSPARM_Classmark_t classmark{true, false, true, false};
  UInt16 points[8] = {3300, 3500, 3600, 3700, 3800, 3900, 4000, 4200};
};
State& S() {
  static auto* s = new State();
  return *s;
}
}  // namespace

void RRMPRIM_SetTestParamInterval(UInt8 seconds) { S().interval = seconds; }

void RRMPRIM_TestParamReq(RRM_TestParamCb_t cb, UInt8 on) {
  S().cb = cb;
  S().on = on != 0;
}

void SYSPARM_GetClassmark(SYSPARM_Classmark_t* out) {
  if (out != nullptr) *out = S().classmark;
}

UInt16 ADCMGR_GetScaledBattAdc() { return static_cast<UInt16>(BoardGetBatteryInfo().adc * 4); }

void BATTMGR_GetAdcCalPoints(UInt16 points[8]) {
  std::memcpy(points, S().points, sizeof S().points);
}

bool CalKitDeliverTestParam(const MS_RxTestParam_t& snapshot) {
  if (!S().on || S().cb == nullptr) return false;
  S().cb(&snapshot);
  return true;
}
UInt8 CalKitTestParamInterval() { return S().interval; }
bool CalKitTestParamReporting() { return S().on; }
void CalKitSetClassmark(const SYSPARM_Classmark_t& cm) { S().classmark = cm; }
void CalKitSetBattAdcCalPoints(const UInt16 points[8]) {
  std::memcpy(S().points, points, sizeof S().points);
}
