// Set-up of the multimedia adaptation's tests (AvTestSupport.h).
#include "AvTestSupport.h"

#include <gtest/gtest.h>
#include <mediaport/MediaPort.h>

#include "BoardGlueTestSupport.h"
#include "Harness.h"

namespace avtest {

void Boot() {
  gluetest::BootWithRamVolumes();
  TASK_ASSERT(ASSERT_TRUE(SndDispatch(DLL_CREATE, 0, 0, nullptr)));
  AvMgrReset();
  MediaPortReset();
  TASK_ASSERT(ASSERT_TRUE(OemAvInitPlayer()));
}

AvPlayerInfo* Player(HAvPlayer h, AvPlayerType type, AvCodecType codec, const char* fileName) {
  return AvMgrNewPlayer(h, type, codec, fileName);
}

std::vector<std::string> TakeIndications() {
  std::vector<std::string> out = AvMgrIndicationTexts();
  AvMgrClearIndications();
  return out;
}

}  // namespace avtest
