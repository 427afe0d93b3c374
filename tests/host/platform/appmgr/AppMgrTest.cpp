// Tests of the application manager stand-in on the widget test rig: each
// application's own root window from its first entry into the application
// list, the main windows recorded under it, bringing an application to the
// front (its root current, the focus back in the window of its main window
// that had it, or the main window itself, and an expose sent),
// the application leaving the table and the list with its last main
// window, the switch by application id, a root window given to an
// application, and the end notifications.
//
// Relies on the widget test rig (event manager, window core, widget set's
// main window) and the application manager stand-in.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "WsMainCIF.h"
#include "WsSimpleCIF.h"
#include "WsTestRig.h"
#include "appmgr/AppMgr.h"

namespace {

struct Seen {
  UINT16 type;
  HWIN hWin;
  UINT16 detail;  // the expose kind, or the notification
};
std::vector<Seen> gSeen;

BOOL Record(WmState*, WmEvent* pEvent) {
  if (pEvent->any.type == EV_EXPOSE)
    gSeen.push_back({EV_EXPOSE, pEvent->expose.hDestWindow, (UINT16)pEvent->expose.eType});
  else if (pEvent->any.type == EV_NOTIFY)
    gSeen.push_back({EV_NOTIFY, pEvent->notify.hDestWindow, pEvent->notify.nType});
  return TRUE;
}
WmEventMapEntry kRecordMap[] = {{0x0000, 0xFFFF, Record}, {0, 0, nullptr}};
int gState[2];

HEventHandler MakeApp(const char* name, int i) {
  return WmCreateEventHandler(name, reinterpret_cast<WmState*>(&gState[i]), kRecordMap,
                              INVALID_HOBJ, EM_EH_CREATE_START);
}

// A main window of the application hEH (made with its handler current).
HWIN MakeMain(HEventHandler hEH) {
  const HEventHandler saved = WmGetCurrentEventHandler();
  WmSetCurrentEventHandler(hEH);
  const HWIN h = WsCreateMain(0, 0, 240, 320, MAIN_STYLE_NORMAL, SCREEN_0, nullptr);
  WmSetCurrentEventHandler(saved);
  return h;
}

bool Logged(AmCall call, AmEventHandler hEH, AmWindow hWin) {
  for (size_t i = 0; i < AmCallCount(); ++i)
    if (AmCallAt(i)->call == call && AmCallAt(i)->hEH == hEH && AmCallAt(i)->hWin == hWin)
      return true;
  return false;
}

TEST(AppMgrRoots, EachApplicationHasItsRootAndComesToTheFrontWithAnExpose) {
  AmReset();
  gSeen.clear();
  EXPECT_EQ(KN_STOP_IDLE, wstest::RunWidgetRig([] {
              // The window manager keeps blocks of its window lists.
              harness::ExpectHeapBlocksLeft();
              VEZU::CWmWindowManager* m = wstest::Mgr();
              const HEventHandler hA = MakeApp("AppA", 0);
              const HEventHandler hB = MakeApp("AppB", 1);
              const HWIN before = m->GetCurrentRootWindow(SCREEN_0);

              // A's first entry gives it a root of its own, current now.
              ASSERT_TRUE(AmAddMainAppToAppList(10, hA, nullptr, 0));
              const HWIN rootA = m->GetCurrentRootWindow(SCREEN_0);
              EXPECT_NE(rootA, before);
              EXPECT_TRUE(m->IsRootWindow(rootA));
              EXPECT_TRUE(Logged(AM_CALL_APP_ROOT, hA, rootA));
              const HWIN mainA = MakeMain(hA);
              ASSERT_NE(mainA, -1);
              EXPECT_EQ(m->GetParentWindowHandle(WINDOWTREE_CREATE_ORDER, mainA), rootA);
              EXPECT_EQ(AmGetMainAppEHFromRoot(rootA), hA);
              EXPECT_EQ(AmGetAppEH(mainA), hA);

              ASSERT_TRUE(AmAddMainAppToAppList(20, hB, nullptr, 0));
              const HWIN rootB = m->GetCurrentRootWindow(SCREEN_0);
              EXPECT_NE(rootB, rootA);
              const HWIN mainB = MakeMain(hB);
              EXPECT_EQ(m->GetParentWindowHandle(WINDOWTREE_CREATE_ORDER, mainB), rootB);
              // Entering again makes its own root current again.
              ASSERT_TRUE(AmAddMainAppToAppList(20, hB, nullptr, 0));
              EXPECT_EQ(m->GetCurrentRootWindow(SCREEN_0), rootB);

              // A to the front: its root, its main focused and exposed.
              gSeen.clear();
              EXPECT_TRUE(AmSetMainAppShowState(hA, 1));
              EXPECT_EQ(m->GetCurrentRootWindow(SCREEN_0), rootA);
              EXPECT_EQ(m->GetFocusWindow(SCREEN_0), mainA);
              wstest::AdvanceMs(20);
              bool exposed = false;
              for (const Seen& s : gSeen)
                exposed |=
                    s.type == EV_EXPOSE && s.hWin == mainA && s.detail == AM_EXPOSE_TYPE_MAIN;
              EXPECT_TRUE(exposed);
              EXPECT_TRUE(Logged(AM_CALL_BRING_TO_FRONT, hA, mainA));
              // Only the show state 1 brings it to the front.
              AmClearCalls();
              EXPECT_TRUE(AmSetMainAppShowState(hB, 0));
              EXPECT_EQ(m->GetCurrentRootWindow(SCREEN_0), rootA);
              EXPECT_FALSE(Logged(AM_CALL_BRING_TO_FRONT, hB, mainB));
              EXPECT_TRUE(AmSetCurrentMainAppFromEH(hB, 1, 1));
              EXPECT_EQ(m->GetCurrentRootWindow(SCREEN_0), rootB);
              EXPECT_EQ(AmGetCurrentMainAppEH(), hB);

              // B's last main window takes its root, and B leaves the list.
              EXPECT_TRUE(m->_DestroyWindow(mainB, FALSE, FALSE, __FILE__, __LINE__));
              wstest::AdvanceMs(20);
              EXPECT_FALSE(m->IsWindowValid(rootB));
              EXPECT_FALSE(AmIsMainAppValidFromAID(20));
              EXPECT_EQ(AmGetCurrentMainAppEH(), AM_EH_NONE);
              EXPECT_TRUE(AmIsMainAppValidFromAID(10));
              EXPECT_TRUE(m->_DestroyWindow(mainA, FALSE, FALSE, __FILE__, __LINE__));
              wstest::AdvanceMs(20);
              EXPECT_FALSE(AmIsMainAppValidFromAID(10));
              WmDeleteEventHandler(hA);
              WmDeleteEventHandler(hB);
            }));
}

// An application coming back to the front has the focus where its screen
// had it (a list, an edit field inside the main window), not on the main
// window: keys go on reaching the screen's own window.
TEST(AppMgrRoots, TheFocusComesBackToTheWindowTheScreenHadFocused) {
  AmReset();
  gSeen.clear();
  EXPECT_EQ(KN_STOP_IDLE, wstest::RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();
              VEZU::CWmWindowManager* m = wstest::Mgr();
              const HEventHandler hA = MakeApp("AppA", 0);
              const HEventHandler hB = MakeApp("AppB", 1);
              ASSERT_TRUE(AmAddMainAppToAppList(10, hA, nullptr, 0));
              const HWIN mainA = MakeMain(hA);
              ASSERT_NE(mainA, -1);
              const HEventHandler saved = WmGetCurrentEventHandler();
              WmSetCurrentEventHandler(hA);
              const HWIN inner = WsCreateSimple(mainA, 0, 40, 200, 60, nullptr);
              WmSetCurrentEventHandler(saved);
              ASSERT_NE(inner, -1);
              ASSERT_TRUE(m->_SetFocusWindow(inner, __FILE__, __LINE__));
              ASSERT_TRUE(AmAddMainAppToAppList(20, hB, nullptr, 0));
              const HWIN mainB = MakeMain(hB);
              ASSERT_NE(mainB, -1);

              // A back to the front after B by either call, and A brought
              // to the front while it is there already.
              struct Round {
                bool bBFirst;
                bool bByShowState;
              };
              for (const Round& r : {Round{true, false}, Round{true, true}, Round{false, false}}) {
                if (r.bBFirst) {
                  ASSERT_TRUE(AmSetCurrentMainAppFromEH(hB, 1, 1));
                  EXPECT_EQ(m->GetFocusWindow(SCREEN_0), mainB);
                }
                ASSERT_TRUE(r.bByShowState ? AmSetMainAppShowState(hA, 1)
                                           : AmSetCurrentMainAppFromEH(hA, 1, 1));
                EXPECT_EQ(m->GetCurrentRootWindow(SCREEN_0),
                          m->GetParentWindowHandle(WINDOWTREE_CREATE_ORDER, mainA));
                EXPECT_EQ(m->GetFocusWindow(SCREEN_0), inner) << r.bBFirst << r.bByShowState;
                EXPECT_EQ(m->GetWindow(mainA)->GetCurrentFocusedWindow(), inner);
              }
              wstest::AdvanceMs(20);
              EXPECT_TRUE(m->_DestroyWindow(mainB, FALSE, FALSE, __FILE__, __LINE__));
              EXPECT_TRUE(m->_DestroyWindow(mainA, FALSE, FALSE, __FILE__, __LINE__));
              wstest::AdvanceMs(20);
              WmDeleteEventHandler(hA);
              WmDeleteEventHandler(hB);
            }));
}

TEST(AppMgrEnd, EndNotificationsReachTheApplication) {
  AmReset();
  gSeen.clear();
  EXPECT_EQ(KN_STOP_IDLE, wstest::RunWidgetRig([] {
              const HEventHandler hA = MakeApp("AppA", 0);
              for (int type : {AM_NOTIFY_FLIP_CLOSED, AM_NOTIFY_END_KEY_PRESSED,
                               AM_NOTIFY_END_KEY_LONGPRESSED})
                EXPECT_TRUE(AmSendEndNotify(hA, type));
              wstest::AdvanceMs(20);
              ASSERT_EQ(gSeen.size(), 3u);
              EXPECT_EQ(gSeen[0].detail, AM_NOTIFY_FLIP_CLOSED);
              EXPECT_EQ(gSeen[1].detail, AM_NOTIFY_END_KEY_PRESSED);
              EXPECT_EQ(gSeen[2].detail, AM_NOTIFY_END_KEY_LONGPRESSED);
              EXPECT_EQ(gSeen[0].type, EV_NOTIFY);
              EXPECT_FALSE(AmSendEndNotify(AM_EH_NONE, AM_NOTIFY_END_KEY_PRESSED));
              EXPECT_TRUE(Logged(AM_CALL_SEND_END_NOTIFY, hA, AM_NOTIFY_END_KEY_PRESSED));
              WmDeleteEventHandler(hA);
            }));
}

// By application id: an application in the list comes to the front with
// its expose; an id not in the list is refused. A root window handed to an
// application replaces the one it had, or registers a new application; no
// handler or no window is refused.
TEST(AppMgrRoots, ByApplicationIdAndByGivenRootWindow) {
  AmReset();
  gSeen.clear();
  EXPECT_EQ(KN_STOP_IDLE, wstest::RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();
              VEZU::CWmWindowManager* m = wstest::Mgr();
              const HEventHandler hA = MakeApp("AppA", 0);
              const HEventHandler hB = MakeApp("AppB", 1);
              ASSERT_TRUE(AmAddMainAppToAppList(1, hA, nullptr, 0));
              const HWIN mainA = MakeMain(hA);
              ASSERT_NE(mainA, -1);
              EXPECT_FALSE(AmSetCurrentMainAppFromAID(7, FALSE, TRUE));
              gSeen.clear();
              EXPECT_TRUE(AmSetCurrentMainAppFromAID(1, FALSE, TRUE));
              EXPECT_EQ(AmGetCurrentMainAppEH(), hA);
              EXPECT_EQ(m->GetFocusWindow(SCREEN_0), mainA);
              wstest::AdvanceMs(20);
              bool exposed = false;
              for (const Seen& s : gSeen) exposed |= s.type == EV_EXPOSE && s.hWin == mainA;
              EXPECT_TRUE(exposed);

              CAppMgr* mgr = CAppMgr::Instance();
              EXPECT_EQ(mgr, CAppMgr::Instance());
              const HWIN rootB = m->CreateRootWindow(SCREEN_0);
              EXPECT_FALSE(mgr->SetMainAppRootWindow(AM_EH_NONE, rootB));
              EXPECT_FALSE(mgr->SetMainAppRootWindow(hB, 998));
              EXPECT_TRUE(mgr->SetMainAppRootWindow(hB, rootB));  // a new application
              EXPECT_EQ(AmGetMainAppEHFromRoot(rootB), hB);
              const HWIN rootA = m->CreateRootWindow(SCREEN_0);
              EXPECT_TRUE(mgr->SetMainAppRootWindow(hA, rootA));  // replaces A's root
              EXPECT_EQ(AmGetMainAppEHFromRoot(rootA), hA);
              EXPECT_TRUE(Logged(AM_CALL_APP_ROOT, hB, rootB));
              EXPECT_TRUE(m->_DestroyWindow(mainA, FALSE, FALSE, __FILE__, __LINE__));
              wstest::AdvanceMs(20);
              m->DestroyRootWindow(rootB);
              if (m->IsWindowValid(rootA)) m->DestroyRootWindow(rootA);
              WmDeleteEventHandler(hA);
              WmDeleteEventHandler(hB);
            }));
}

}  // namespace
