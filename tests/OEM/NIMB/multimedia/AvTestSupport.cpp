// Set-up of the multimedia adaptation's tests (AvTestSupport.h).
#include "AvTestSupport.h"

#include <gtest/gtest.h>

#include "BoardGlueTestSupport.h"
#include "Capture.h"
#include "Harness.h"
#include "mediaport/MediaPort.h"

namespace avtest {

void Boot() {
  gluetest::BootWithRamVolumes();
  TASK_ASSERT(ASSERT_TRUE(SndDispatch(DLL_CREATE, 0, 0, nullptr)));
  // Both resets come before the player port starts below, so they cannot wipe what its start sets
  // up.
  AvMgrReset();
  MediaPortReset();
  TASK_ASSERT(ASSERT_TRUE(OemAvInitPlayer()));
}

AvPlayerInfo* Player(HAvPlayer h, AvPlayerType type, AvCodecType codec, const char* fileName) {
  return AvMgrNewPlayer(h, type, codec, fileName);
}

std::vector<std::string> TakeIndications() {
  // Copied before the clear, so a second call straight after returns an empty list.
  std::vector<std::string> out = AvMgrIndicationTexts();
  AvMgrClearIndications();
  return out;
}

void OpenLog() {
  gSysDebugConfig.diagnoseInfo[MID_AVMEDIA].debugCases = 0xFFFF;
  _SysSetDebugLevel(SYS_DEBUG_LEVEL_HIGH);
}

// Matches a substring within one captured line, and clears nothing, so a hit may stem from an
// earlier step.
bool Logged(const std::string& text) {
  for (const capture::DebugLine& l : capture::DebugLinesOf(MID_AVMEDIA))
    if (l.message.find(text) != std::string::npos) return true;
  return false;
}

std::string LogText() {
  std::string all;
  // Joined without separators: "ab" and "cd" give "abcd".
  for (const capture::DebugLine& l : capture::DebugLinesOf(MID_AVMEDIA)) all += l.message;
  return all;
}

}  // namespace avtest
