// Tests of the widget set's event handler: the notify table and its
// look-up, the creation of the group "VEZU" beside an existing "WindowSet"
// handler, and the notifications handled (unknown types accepted, the
// expose-popup row winning every type-768 notice, a show notice of the
// wrong event kind refused, a show that is not the last one asked skipped,
// a completed show's main-window look-up, the expose of a key screen sent
// only while its flag asks, a turn with no main window, the sliding
// keypad's state, the charger's battery indicator, the idle
// screen brought to the front and a root window handed to its
// application).
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "CWsMain.h"
#include "CWsRotate.h"
#include "WmGrpInterfaceCIF.h"
#include "WsCifTestSupport.h"
#include "WsEventHandler.h"
#include "WsTestRig.h"
#include "appmgr/AppMgr.h"

namespace {

using namespace wstest;
using namespace wsciftest;

TEST(WsComponentEventHandler, TheNotifyTableIsLookedUpByTypeOnly) {
  const int types[] = {-1, 30, 69, 70, 533, 768, 768, 132, 133, 150, 151, 11, 26, 73, 74, -1};
  for (int i = 0; i < WS_NOTIFY_TABLE_ROWS; ++i) {
    EXPECT_EQ(gWinCoreNotifyTbl[i].nType, types[i]) << i;
    EXPECT_EQ(gWinCoreNotifyTbl[i].fpNotifyCB == nullptr, i == 0 || i == 15) << i;
  }
  EXPECT_STREQ(gWinCoreNotifyTbl[0].szNotiCB, "NULL");
  EXPECT_STREQ(gWinCoreNotifyTbl[6].szNotiCB, "ws_notify_keylock_update");
  // The first row of a type wins; the subtype is not compared.
  EXPECT_EQ(__WsGetTableIndex(gWinCoreNotifyTbl, 768), 5);
  EXPECT_EQ(__WsGetTableIndex(gWinCoreNotifyTbl, 30), 1);
  EXPECT_EQ(__WsGetTableIndex(gWinCoreNotifyTbl, 74), 14);
  // The marks are never found.
  EXPECT_EQ(__WsGetTableIndex(gWinCoreNotifyTbl, -1), -1);
  EXPECT_EQ(__WsGetTableIndex(gWinCoreNotifyTbl, 999), -1);
}

WmEvent WsComponentNotice(UINT16 type, UINT16 nType, UINT16 nSubType) {
  WmEvent e;
  std::memset(&e, 0, sizeof(e));
  e.notify.type = type;
  e.notify.nType = nType;
  e.notify.nSubType = nSubType;
  return e;
}

TEST(WsComponentEventHandler, TheGroupIsMadeOnceBesideAnExistingHandler) {
  bool done = false;
  KnStopReason r = WsCifDefaultsRun([&] {
    ASSERT_EQ(WmGetEHGroupByName("VEZU"), -1);
    const HEventHandler existing = WmGetEventHandlerByName("WindowSet");
    ASSERT_NE(existing, -1);
    EXPECT_TRUE(__VEZUCreateEventHandler());
    const HEHGroup group = WmGetEHGroupByName("VEZU");
    ASSERT_NE(group, -1);
    EXPECT_EQ(WmGetMainEventHandlerObject(group), __VEZUGetInstance());
    EXPECT_STREQ(__VEZUGetInstance()->szName, "WindowSet");
    EXPECT_EQ(__VEZUGetInstance()->eventMap, nullptr);
    // The handler that existed is kept; a second call finds everything.
    EXPECT_EQ(WmGetEventHandlerByName("WindowSet"), existing);
    EXPECT_TRUE(__VEZUCreateEventHandler());
    EXPECT_EQ(WmGetEHGroupByName("VEZU"), group);
    done = true;
  });
  EXPECT_EQ(KN_STOP_IDLE, r);
  EXPECT_TRUE(done);
}

TEST(WsComponentEventHandler, NoticesReachTheirRowAndUnknownOnesAreAccepted) {
  bool done = false;
  KnStopReason r = WsCifDefaultsRun([&] {
    WmState* state = WindowSetState();
    WmEvent unknown = WsComponentNotice(EV_NOTIFY, 999, 0);
    EXPECT_TRUE(VEZUWinsetNotify(state, &unknown));
    // Type 768 with the key-lock subtype still reaches the expose-popup row.
    capture::Reset();
    WmEvent keylock = WsComponentNotice(EV_NOTIFY, 768, 5);
    EXPECT_TRUE(VEZUWinsetNotify(state, &keylock));
    EXPECT_EQ(WsLines("ws_notify_expose_popup -  notify.").size(), 1u);
    EXPECT_TRUE(WsLines("ws_notify_keylock_update").empty());
    // A show notice carried by another event kind is refused.
    WmEvent wrongKind = WsComponentNotice(EV_EXPOSE, EV_SHOW, 0);
    EXPECT_FALSE(VEZUWinsetNotify(state, &wrongKind));
    WmEvent asleep = WsComponentNotice(EV_NOTIFY, 11, 0);
    EXPECT_TRUE(VEZUWinsetNotify(state, &asleep));
    // No main window: a slide is accepted and records nothing.
    CWsRotate::SetQwertySlideUp(FALSE);
    WmEvent slideUp = WsComponentNotice(EV_NOTIFY, 73, 0);
    EXPECT_TRUE(VEZUWinsetNotify(state, &slideUp));
    EXPECT_FALSE(CWsRotate::GetQwertySlideUp());
    // A main window on screen 0 (main windows turn with the display): the
    // keypad state is recorded and the display direction checked again;
    // closing the keypad answers TRUE.
    CWsMain* pMain = CWsMain::Create(hDefaultMain, SCREEN_0, MAIN_STYLE_NORMAL, 0, 0, 240, 320);
    ASSERT_NE(pMain, nullptr);
    Mgr()->_DrawWindow(pMain->GetHandle(), TRUE, __FILE__, __LINE__);
    Mgr()->ShowWindow(pMain->GetHandle());
    ASSERT_EQ(CWsMain::GetTopmostMainWindowByZOrder(SCREEN_0, TRUE), pMain);
    capture::Reset();
    VEZUWinsetNotify(state, &slideUp);
    EXPECT_TRUE(CWsRotate::GetQwertySlideUp());
    EXPECT_EQ(WsLines("ws_notify_slide_up - Main Window Auto Draw/Show ( 1 ).\n").size(), 1u);
    WmEvent slideDown = WsComponentNotice(EV_NOTIFY, 74, 0);
    EXPECT_TRUE(VEZUWinsetNotify(state, &slideDown));
    EXPECT_FALSE(CWsRotate::GetQwertySlideUp());
    EXPECT_EQ(WsLines("ws_notify_slide_down - Main Window Auto Draw/Show ( 1 ).\n").size(), 1u);
    WmManagerDestroyWindow(Mgr(), pMain->GetHandle(), TRUE, FALSE);
    done = true;
  });
  EXPECT_EQ(KN_STOP_IDLE, r);
  EXPECT_TRUE(done);
}

// A key screen: the expose of a closed priority popup goes, once, to the
// topmost main window only while the screen's flag asks for it, and the
// flag is cleared. A turn with no main window changes nothing; a keypad
// slide under a main window that does not turn is recorded and refused.
TEST(WsComponentEventHandler, AKeyScreenExposesOnceAndASlideUnderAFixedMainWindowIsRefused) {
  bool done = false;
  KnStopReason r = WsCifDefaultsRun([&] {
    WmState* state = WindowSetState();
    capture::Reset();
    WmEvent rotate = WsComponentNotice(EV_NOTIFY, 30, 0);
    EXPECT_TRUE(VEZUWinsetNotify(state, &rotate));
    EXPECT_TRUE(WsLines("ws_notify_rotate - Main Window Auto Draw/Show").empty());

    CWsMain* pMain = CWsMain::Create(hDefaultMain, SCREEN_0, MAIN_STYLE_NORMAL, 0, 0, 240, 320);
    ASSERT_NE(pMain, nullptr);
    Mgr()->_DrawWindow(pMain->GetHandle(), TRUE, __FILE__, __LINE__);
    Mgr()->ShowWindow(pMain->GetHandle());
    ASSERT_EQ(CWsMain::GetTopmostMainWindowByZOrder(SCREEN_0, TRUE), pMain);

    Mgr()->SetScreenMode(SCREEN_TYPE_NORMAL);
    WmEvent expose = WsComponentNotice(EV_NOTIFY, 768, 4);
    expose.notify.param1 = SCREEN_0;
    const std::string sent = "ws_notify_expose_popup: -- main expose -->(";
    struct Case {
      BOOL flag;
      size_t sends;
    };
    for (const Case c : {Case{FALSE, 0}, Case{TRUE, 1}}) {
      Mgr()->SetPriorPopupExposeFlag(SCREEN_0, c.flag);
      capture::Reset();
      EXPECT_TRUE(VEZUWinsetNotify(state, &expose));
      EXPECT_EQ(WsLines(sent).size(), c.sends) << c.flag;
      EXPECT_FALSE(Mgr()->GetPriorPopupExposeFlag(SCREEN_0)) << c.flag;
    }

    pMain->SetWindowStyle(pMain->GetWindowStyle() & ~MAIN_STYLE_DISPLAY_DIRECTION);
    CWsRotate::SetQwertySlideUp(FALSE);
    capture::Reset();
    WmEvent slideUp = WsComponentNotice(EV_NOTIFY, 73, 0);
    EXPECT_FALSE(VEZUWinsetNotify(state, &slideUp));
    EXPECT_TRUE(CWsRotate::GetQwertySlideUp());
    EXPECT_EQ(WsLines("ws_notify_slide_up - Main Window Style is not "
                      "MAIN_STYLE_DISPLAY_DIRECTION. So Ignore QWERTY keypad rotation.\n")
                  .size(),
              1u);
    EXPECT_TRUE(WsLines("ws_notify_slide_up - Main Window Auto Draw/Show").empty());
    WmManagerDestroyWindow(Mgr(), pMain->GetHandle(), TRUE, FALSE);
    done = true;
  });
  EXPECT_EQ(KN_STOP_IDLE, r);
  EXPECT_TRUE(done);
}

int gWsComponentAppState[2];
WmEventMapEntry kWsComponentAppMap[] = {{0xFFFF, 0, nullptr}};

bool WsComponentLogged(AmCall call, AmEventHandler hEH, AmWindow hWin) {
  for (size_t i = 0; i < AmCallCount(); ++i)
    if (AmCallAt(i)->call == call && AmCallAt(i)->hEH == hEH && AmCallAt(i)->hWin == hWin &&
        AmCallAt(i)->result)
      return true;
  return false;
}

TEST(WsComponentEventHandler, ChargerIdleAndRootWindowNoticesReachIndicatorAndApplications) {
  bool done = false;
  KnStopReason r = WsCifDefaultsRun([&] {
    WmState* state = WindowSetState();
    // The charger: the battery-charge indicator of screen 0 is refreshed.
    for (UINT16 nType : {(UINT16)69, (UINT16)70}) {
      capture::Reset();
      WmEvent charger = WsComponentNotice(EV_NOTIFY, nType, 0);
      EXPECT_TRUE(VEZUWinsetNotify(state, &charger));
      const std::vector<std::string> lines = WsLines("_WsIndicateMainPhoneStatus is called by");
      ASSERT_EQ(lines.size(), 1u) << nType;
      EXPECT_NE(lines[0].find("WsEventHandler.cpp"), std::string::npos);
    }

    // The idle screen: application 1 becomes the current main application.
    const HEventHandler hIdle =
        WmCreateEventHandler("IdleApp", reinterpret_cast<WmState*>(&gWsComponentAppState[0]),
                             kWsComponentAppMap, INVALID_HOBJ, EM_EH_CREATE_START);
    ASSERT_NE(hIdle, -1);
    WmEvent idle = WsComponentNotice(EV_NOTIFY, 150, 0);
    EXPECT_TRUE(VEZUWinsetNotify(state, &idle));  // no application 1 yet: nothing happens
    EXPECT_EQ(AmGetCurrentMainAppEH(), AM_EH_NONE);
    ASSERT_TRUE(AmAddMainAppToAppList(1, hIdle, nullptr, 0));
    AmClearCalls();
    EXPECT_TRUE(VEZUWinsetNotify(state, &idle));
    EXPECT_EQ(AmGetCurrentMainAppEH(), hIdle);
    EXPECT_TRUE(WsComponentLogged(AM_CALL_SET_CURRENT_MAIN_APP_FROM_EH, hIdle, TRUE));

    // A root window requested for an application: a new root on screen 0,
    // which the application manager then gives that application.
    const HEventHandler hApp =
        WmCreateEventHandler("RootApp", reinterpret_cast<WmState*>(&gWsComponentAppState[1]),
                             kWsComponentAppMap, INVALID_HOBJ, EM_EH_CREATE_START);
    ASSERT_NE(hApp, -1);
    AmClearCalls();
    WmEvent root = WsComponentNotice(EV_NOTIFY, 151, 0);
    root.notify.param1 = (ULONG)hApp;
    EXPECT_TRUE(VEZUWinsetNotify(state, &root));
    HWIN hRoot = -1;
    for (size_t i = 0; i < AmCallCount(); ++i)
      if (AmCallAt(i)->call == AM_CALL_APP_ROOT && AmCallAt(i)->hEH == hApp && AmCallAt(i)->result)
        hRoot = AmCallAt(i)->hWin;
    ASSERT_NE(hRoot, -1);
    EXPECT_TRUE(Mgr()->IsRootWindow(hRoot));
    EXPECT_EQ(AmGetMainAppEHFromRoot(hRoot), hApp);
    Mgr()->DestroyRootWindow(hRoot);
    WmDeleteEventHandler(hApp);
    WmDeleteEventHandler(hIdle);
    done = true;
  });
  EXPECT_EQ(KN_STOP_IDLE, r);
  EXPECT_TRUE(done);
}

TEST(WsComponentEventHandler, OnlyTheLastAsynchronousShowOfAScreenIsCompleted) {
  bool done = false;
  KnStopReason r = WsCifDefaultsRun([&] {
    WmState* state = WindowSetState();
    const UINT32 last = WmGetLastAsyncShowEvent(SCREEN_0);
    WmEvent show = WsComponentNotice(EV_NOTIFY, EV_SHOW, 0);
    show.notify.param1 = SCREEN_0;
    show.notify.param2 = last + 1;
    capture::Reset();
    EXPECT_TRUE(VEZUWinsetNotify(state, &show));
    EXPECT_EQ(WsLines("show event ... skip(").size(), 1u);
    EXPECT_TRUE(WsLines("showed(").empty());
    EXPECT_TRUE(WsLines("_WsGetTopmostMainWindowByZOrder is called by").empty());
    // The completed show looks the main window up through the flat
    // function, whose trace names this handler's file.
    show.notify.param2 = last;
    capture::Reset();
    EXPECT_TRUE(VEZUWinsetNotify(state, &show));
    EXPECT_TRUE(WsLines("show event ... skip(").empty());
    EXPECT_EQ(WsLines(" - showed(0).").size(), 1u);
    const std::vector<std::string> lookUps =
        WsLines("_WsGetTopmostMainWindowByZOrder is called by (file ");
    ASSERT_EQ(lookUps.size(), 1u);
    EXPECT_NE(lookUps[0].find("WsEventHandler.cpp"), std::string::npos) << lookUps[0];
    done = true;
  });
  EXPECT_EQ(KN_STOP_IDLE, r);
  EXPECT_TRUE(done);
}

}  // namespace
