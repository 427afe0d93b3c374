// Shared set-up of the raw NAND tests (see NandFlashEnv.h).
#include "NandFlashEnv.h"

#include "BoardFlash.h"
#include "Capture.h"

namespace nftest {

// Equal seeds give equal bytes, so expected data can be rebuilt.
std::vector<UINT8> Pattern(size_t n, UINT32 seed) {
  std::vector<UINT8> v(n);
  for (auto& b : v) {
    seed = seed * 1103515245u + 12345u;
    // Bits 16 to 23, because this generator's low bits repeat quickly; seed 1 gives 0xC6 first.
    b = UINT8(seed >> 16);
  }
  return v;
}

bool FlashLineSeen(const std::string& needle) {
  for (const auto& l : capture::DebugLinesOf(MID_FLASH))
    if (l.message.find(needle) != std::string::npos) return true;
  return false;
}

void RawNand::SetUp() {
  capture::Install();
  capture::SetReportPolicy(capture::ReportPolicy::Return);
  gSysDebugConfig.diagnoseInfo[MID_FLASH].debugCases = 0xFFFF;
  _SysSetDebugLevel(SYS_DEBUG_LEVEL_HIGH);
  chip_ = boardflash::MakeFormatted();
  // Comes last so that output captured during formatting can't satisfy a test's FlashLineSeen.
  capture::Reset();
}

}  // namespace nftest
