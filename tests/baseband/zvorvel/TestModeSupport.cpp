// Shared set-up of the test-mode tests (TestModeSupport.h).
#include "TestModeSupport.h"

#include <memory>

#include "BoardFlash.h"
#include "Capture.h"
#include "DevLCD.h"
#include "EventMgr.h"
#include "Harness.h"
#include "PlatformTask.h"
#include "TestMode.h"
#include "chipkit/ChipKit.h"
#include "panel/Panel.h"
#include "pshdisplay/OemPsh.h"

namespace tmtest {

void Run(const std::function<void()>& body) {
  static std::unique_ptr<hostnand::NandChip> chip;
  chip = boardflash::MakeFormatted();
  capture::Install();
  capture::SetReportPolicy(capture::ReportPolicy::Return);
  PanelReset();
  OemPshReset();
  RunInKernel([&] {
    StartTestMainTask();
    TASK_ASSERT(ASSERT_TRUE(EmDispatch(DLL_CREATE, 0, 0, nullptr)));
    TASK_ASSERT(ASSERT_TRUE(OemLcdInit()));
    harness::MarkHeapBaseline();
    TestMode_Run();
    TMStartSig();
    TMStartSig_mode_select(0);
    body();
    harness::EndRun();
  });
}

void Tick(int seconds) { OSTASK_Sleep(static_cast<Ticks_t>(seconds) * 1024); }

Lines Window() { return OemPshLines(); }

Lines Open(unsigned int code) {
  TMReceiveCommand(code);
  Tick();
  return Window();
}

Lines Send(unsigned int value) {
  TMReceiveCommand(value);
  Tick();
  OSTASK_Sleep(128);
  return Window();
}

void Keys(const std::string& keys) {
  for (char c : keys) TM_key_touch_dispatch(static_cast<UINT16>(c));
}

}  // namespace tmtest
