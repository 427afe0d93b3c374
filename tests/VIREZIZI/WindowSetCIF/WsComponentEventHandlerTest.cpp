// Tests of the widget set's event handler: the notify table and its
// look-up, the creation of the group "VEZU" beside an existing "WindowSet"
// handler, and the notifications handled (unknown types accepted, the
// expose-popup row winning every type-768 notice, a show notice of the
// wrong event kind refused, the sliding keypad's state).
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "CWsMain.h"
#include "CWsRotate.h"
#include "WsCifTestSupport.h"
#include "WsEventHandler.h"
#include "WsTestRig.h"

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

}  // namespace
