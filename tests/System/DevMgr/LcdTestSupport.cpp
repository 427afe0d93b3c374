// Shared set-up of the LCD device's tests (LcdTestSupport.h).
#include "LcdTestSupport.h"

#include <cstdio>

#include "panel/Panel.h"

namespace lcdtest {

namespace {
std::vector<ShownCommand>* gShows = nullptr;

void Record(const LcdAsyncCmd* cmd) {
  if (gShows == nullptr) return;
  ShownCommand s{cmd->cmdMagic, cmd->hCallerTask, cmd->opType, *cmd->pParam, {}};
  const LcdShowInfo& i = *cmd->pParam;
  for (int row = 0; row < i.height; ++row)
    for (int col = 0; col < i.width; ++col)
      s.pixels.push_back(i.pFrmbuf[(i.frmbufY + row) * i.frmbufW + i.frmbufX + col]);
  gShows->push_back(s);
}
}  // namespace

void BootLcd() {
  PanelReset();
  devtest::BootDevicePlatform();
  // The device's lines are checked by several tests.
  _SysSetDebugLevel(SYS_DEBUG_LEVEL_MIDDLE);
  gSysDebugConfig.diagnoseInfo[MID_LCD].debugCases = 0xFFFF;
  TASK_ASSERT(ASSERT_TRUE(OemLcdInit()));
  harness::MarkHeapBaseline();
}

COLOR* Screen0() { return OemLcdGetFrmbuf(SCREEN_0); }

void RecordShows(std::vector<ShownCommand>* out) {
  gShows = out;
  _LcdSetAsyncShowHandler(out != nullptr ? Record : nullptr);
}

GuardedBuffer::GuardedBuffer(int w_, int h_, COLOR fill)
    : w(w_), h(h_), data_(size_t(w_) * size_t(h_) + 2 * kGuard, kMark) {
  std::fill(data_.begin() + kGuard, data_.end() - kGuard, fill);
}

bool GuardedBuffer::Intact() const {
  for (int i = 0; i < kGuard; ++i)
    if (data_[size_t(i)] != kMark || data_[data_.size() - 1 - size_t(i)] != kMark) return false;
  return true;
}

std::string Hex(COLOR c) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "0x%04X", c);
  return buf;
}

}  // namespace lcdtest
