// The window system's component start over the platform the widget set
// needs (the widget test rig with the library not yet started: volumes,
// NV, resource manager, event manager): creating it starts the window
// system, shows the idle root on the panel and creates the widget-set
// component, whose library start makes its own root current on screen 0;
// deleting it deletes the widget-set component. Goldens in golden/
// (HANDSET_UPDATE_GOLDEN=1 rewrites). Relies on the widget test rig, the
// capture and the golden comparison.
#include <string>
#include <vector>

#include "DiagMgr.h"
#include "Golden.h"
#include "SysBase.h"
#include "WmWinCore.h"
#include "WmWinSystem.h"
#include "WsTestRig.h"
#include "panel/Panel.h"

namespace {

using namespace wstest;
typedef std::vector<std::string> Lines;

bool Golden(const char* name, const uint16_t* px, int w, int h) {
  return golden::MatchRgb565(std::string(GOLDEN_DIR) + "/" + name, px, w, h);
}

KnStopReason RunBeforeTheLibrary(std::function<void()> body) {
  RigOptions options;
  options.startLibrary = false;
  return RunWidgetRig(
      [&] {
        // The window system and the widget set keep what they start.
        harness::ExpectHeapBlocksLeft();
        body();
      },
      options);
}

TEST(WmWinSystem, StartingTheWindowSystemShowsTheIdleRootAndCreatesTheWidgetSet) {
  bool done = false;
  KnStopReason r = RunBeforeTheLibrary([&] {
    gSysDebugConfig.diagnoseInfo[MID_WINCORE].debugCases = 0xFFFF;  // the boot log's lines
    EXPECT_EQ(SysGetInterface(CID_GWESWINSET), nullptr);
    PanelReset();
    ASSERT_TRUE(WmDispatch(DLL_CREATE, 0, 0, nullptr));
    const HWIN idle = wstest::Mgr()->GetIdleRoot();
    ASSERT_NE(idle, -1);
    EXPECT_EQ(wstest::Mgr()->GetWindow(idle)->GetEventHandler(), _WmGetWinCoreEventHandler());
    EXPECT_EQ(wstest::Mgr()->GetWindow(idle)->GetBgColor(), WM_IDLE_ROOT_BG_COLOR);
    EXPECT_EQ(WmGetEventBroker(EBP_WM_KEY), &_WmWinCoreProc);
    // The widget library's start made its own root the current one of
    // screen 0 and drew nothing: the panel still shows the idle root.
    const HWIN current = wstest::Mgr()->GetCurrentRootWindow(SCREEN_0);
    EXPECT_NE(current, -1);
    EXPECT_NE(current, idle);
    EXPECT_TRUE(Golden("idle_root.png", PanelFrameData(), 240, 320));
    // The widget-set component is registered under its class id.
    EXPECT_NE(SysGetInterfaceEx(CID_GWESWINSET), nullptr);
    // The boot log names the window system's parts in their start order.
    Lines boot;
    for (const capture::DebugLine& l : capture::DebugLinesOf(MID_WINCORE))
      if (l.message.rfind("WmDispatch: ", 0) == 0) boot.push_back(l.message);
    EXPECT_EQ(boot, (Lines{
                        "WmDispatch: window manager core initialized.\n",
                        "WmDispatch: graphics core and screen manager started.\n",
                        "WmDispatch: graphics-context and overlay interface attached.\n",
                        "WmDispatch: window procedures installed (watchdog 0, expose 12, key and "
                        "touch 13).\n",
                        "WmDispatch: window printers handed to the diagnostics.\n",
                        "WmDispatch: idle root " + std::to_string(idle) + " shown on screen 0.\n",
                    }));
    // The widget library's start ran after them.
    Lines order;
    for (const capture::DebugLine& l : capture::DebugLines())
      if (l.message.rfind("WmDispatch: idle root", 0) == 0 ||
          l.message.rfind("CWsLibStartWinSet: forms", 0) == 0 ||
          l.message.rfind("CWsLibStartWinSet: root window", 0) == 0)
        order.push_back(l.message.substr(0, l.message.find(':', 2) + 1));
    EXPECT_EQ(order, (Lines{"WmDispatch:", "CWsLibStartWinSet:", "CWsLibStartWinSet:"}));
    EXPECT_EQ(WsLines("CWsLibStartWinSet: root window").size(), 1u);
    EXPECT_EQ(_DiagGetRsrcPrinter(DIAG_RSRC_WINDOW) != nullptr, true);
    // Deleting the window system's component deletes the widget set's.
    EXPECT_TRUE(WmDispatch(DLL_DELETE, 0, 0, nullptr));
    EXPECT_EQ(SysGetInterfaceEx(CID_GWESWINSET), nullptr);
    EXPECT_TRUE(capture::Reports().empty());
    done = true;
  });
  EXPECT_EQ(KN_STOP_IDLE, r);
  EXPECT_TRUE(done);
}

}  // namespace
