// Shared set-up of the raw NAND tests (see NandFlashEnv.h).
#include "NandFlashEnv.h"

#include "Bml.h"
#include "Capture.h"

namespace nftest {

std::vector<UINT8> Pattern(size_t n, UINT32 seed) {
  std::vector<UINT8> v(n);
  for (auto& b : v) {
    seed = seed * 1103515245u + 12345u;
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
  hostnand::NandGeometry g;
  ASSERT_TRUE(hostnand::GeometryForDeviceCode(0xDA, &g));
  chip_ = std::make_unique<hostnand::NandChip>(g);
  hostnand::NandSetBoardChip(chip_.get());
  INT32 r = BML_Init();
  ASSERT_TRUE(r == BML_SUCCESS || r == BML_ALREADY_INITIALIZED);
  QUORINPartI table;
  _FlashBuildDefaultPartI(&table);
  ASSERT_EQ(BML_Format(0, &table, BML_INIT_FORMAT), BML_SUCCESS);
  ASSERT_EQ(Flash_Init(FALSE), 0);
  capture::Reset();
}

}  // namespace nftest
