// Tests of the notification tab: the order list (most recent first, a
// repeated kind moved to the front), the counts, the argument checks, the
// choice of the next selection on deletion (a table of cases), the strip
// steps of the wheel and arrow keys through the event loop, the touch
// regions and their choices with the notifications and sounds they cause,
// the soft-key texts, a sub-window that outlives its tab, and goldens of
// the icon strip (empty, three kinds, all kinds scrolled).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "CWsMain.h"
#include "CWsSimple.h"
#include "CWsTab.h"
#include "WsTestRig.h"

namespace {

using namespace wstest;

// The tab on the 240 x 320 screen (device coordinates).
constexpr int kNotiTabX = 8, kNotiTabY = 40, kW = 224, kNotiTabH = 220;

KnStopReason NtRunRig(std::function<void()> body) {
  return RunWidgetRig([&] {
    harness::ExpectHeapBlocksLeft();
    CWsLibSetDefaultlValue();
    body();
  });
}

// A main window with one tab whose notifications the spy sees first; one
// simple sub-window per kind in the tab's pop-up, each of its own colour.
struct OneTab {
  NotifySpy spy;
  HWIN main = -1;
  CWsTab* tab = nullptr;
  HWIN h = -1;
  HWIN subs[TAB_MODE_MAX];

  OneTab() {
    for (HWIN& s : subs) s = -1;
    CWsMain* m = CWsMain::Create(hDefaultMain, SCREEN_0,
                                 MAIN_STYLE_NORMAL | MAIN_STYLE_DISPLAY_DIRECTION, 0, 0, 240, 320);
    if (m == nullptr) return;
    main = m->GetHandle();
    WsListenerVector app;
    app.push_back(&spy);
    tab = CWsTab::Create(main, TAB_STYLE_NORMAL, kNotiTabX, kNotiTabY, kW, kNotiTabH, &app);
    if (tab != nullptr) h = tab->GetHandle();
  }
  ~OneTab() {
    if (main != -1 && Mgr()->IsWindowValid(main)) WmManagerDestroyWindow(Mgr(), main, TRUE, FALSE);
  }
  // A sub-window for the mode (made once) added to the tab.
  BOOL Add(WsTabItemMode mode) {
    if (subs[mode] == -1) {
      CWsSimple* s = CWsSimple::Create(tab->GetPopupHandle(), 0, 0, 10, 10);
      if (s == nullptr) return FALSE;
      s->SetBgColor((COLOR)(0x1082 * (mode + 1)));
      subs[mode] = s->GetHandle();
    }
    return CWsTab::AddItem(h, mode, subs[mode]);
  }
  void Draw() {
    Mgr()->_DrawWindow(main, TRUE, __FILE__, __LINE__);
    Mgr()->ShowWindow(main);
  }
  // Focuses a sub-window and leaves the touch mode: the first navigation
  // key of a touch screen only switches the window system to the focus
  // mode (a notification to the focused window), later ones are keys.
  void FocusKeys(HWIN hSub) {
    ASSERT_TRUE(Mgr()->_SetFocusWindow(hSub, __FILE__, __LINE__));
    if (!Mgr()->IsFocusUIState()) Key(EV_KEY_PRESSED, VK_HP_UP);
    ASSERT_TRUE(Mgr()->IsFocusUIState());
  }
  std::vector<int> Order() const {
    std::vector<int> o;
    for (int i = 0; i < TAB_MODE_MAX && CWsTab::GetItemOrder(h, i) != -1; ++i)
      o.push_back(CWsTab::GetItemOrder(h, i));
    return o;
  }
  std::vector<UINT16> Codes() const {
    std::vector<UINT16> c;
    for (const NotifyRecord& r : spy.records)
      if (r.hDest == h) {
        EXPECT_EQ(r.hSrc, h);
        EXPECT_EQ(r.param1, 0u);
        EXPECT_EQ(r.param2, 0u);
        c.push_back(r.code);
      }
    return c;
  }
  // Exactly one sub-window shown: the selected mode's.
  void ExpectOnlySelectedShown() const {
    const int sel = CWsTab::GetSelectItemMode(h);
    for (int k = 0; k < TAB_MODE_MAX; ++k) {
      if (subs[k] == -1 || CWsTab::GetItemHandle(h, (WsTabItemMode)k) == -1) continue;
      VEZU::CWmWindow* w = Mgr()->GetWindow(subs[k]);
      ASSERT_NE(w, nullptr);
      EXPECT_EQ(w->GetWindowVisibility() == WINDOW_STATE_SHOW, k == sel) << "mode " << k;
    }
  }
};

TEST(WsNotiTab, CreateBuildsThePopupOverTheWholeTab) {
  EXPECT_EQ(KN_STOP_IDLE, NtRunRig([] {
              OneTab t;
              ASSERT_NE(t.tab, nullptr);
              EXPECT_EQ(t.tab->GetWindowType(), WINDOW_TAB);
              EXPECT_STREQ(t.tab->GetClassName(), "CWsTab");
              VEZU::CWmWindow* p = Mgr()->GetWindow(t.tab->GetPopupHandle());
              ASSERT_NE(p, nullptr);
              EXPECT_EQ(p->GetWindowType(), WINDOW_POPUP);
              EXPECT_EQ(p->GetWindowStyle(), POPUP_STYLE_NORMAL | POPUP_STYLE_BUTTON_NONE);
              EXPECT_EQ(p->GetParentWindow(), t.tab);
              EXPECT_TRUE(p->GetReservedByWindowSet());
              EXPECT_EQ(p->GetWindowRect().w, kW);
              EXPECT_EQ(p->GetWindowRect().h, kNotiTabH);
              EXPECT_EQ(CWsTab::GetSelectItemMode(t.h), TAB_MODE_INVALID);
              EXPECT_EQ(CWsTab::GetSelectItemHandle(t.h), -1);
              EXPECT_EQ(CWsTab::GetItemCount(t.h), 0);
              // The sub-window rectangle: inside the side borders, under
              // the strip and the pop-up's title gap.
              const WmRect r = t.tab->MeasureSubWindowRect();
              EXPECT_EQ(r.x, 1);
              EXPECT_EQ(r.y, 32 + 10 + 2);
              EXPECT_EQ(r.w, kW - 2);
              EXPECT_EQ(r.h, kNotiTabH - (32 + 1 + 10));
            }));
}

// Without a layout form a reload puts the tab at the pop-up margins with
// the pop-up width, keeps its height and fits the pop-up to it.
TEST(WsNotiTab, LayoutReloadWithoutAForm) {
  EXPECT_EQ(KN_STOP_IDLE, NtRunRig([] {
              OneTab t;
              ASSERT_NE(t.tab, nullptr);
              EXPECT_FALSE(t.tab->OnReloadLayout());
              const WmRect r = t.tab->GetWindowRect();
              EXPECT_EQ(r.x, 4);
              EXPECT_EQ(r.y, 4);
              EXPECT_EQ(r.w, 224);
              EXPECT_EQ(r.h, kNotiTabH);
              const WmRect p = Mgr()->GetWindow(t.tab->GetPopupHandle())->GetWindowRect();
              EXPECT_EQ(p.w, 224);
              EXPECT_EQ(p.h, kNotiTabH);
            }));
}

TEST(WsNotiTab, CreateRefusesABadParentOrSize) {
  EXPECT_EQ(KN_STOP_IDLE, NtRunRig([] {
              capture::ExpectReports(ASSERTION_REQUIRE, "__WsVerifyWindow(hWinParent)");
              capture::ExpectReports(ASSERTION_REQUIRE, "rectH > 0 && rectW > 0");
              EXPECT_EQ(CWsTab::Create(777, TAB_STYLE_NORMAL, 0, 0, 10, 10), nullptr);
              OneTab t;
              ASSERT_NE(t.tab, nullptr);
              EXPECT_EQ(CWsTab::Create(t.main, TAB_STYLE_NORMAL, 0, 0, 0, 10), nullptr);
            }));
}

TEST(WsNotiTab, RepeatedKindMovesToTheFrontAndCountsTwice) {
  EXPECT_EQ(KN_STOP_IDLE, NtRunRig([] {
              OneTab t;
              ASSERT_NE(t.tab, nullptr);
              EXPECT_TRUE(t.Add(TAB_MODE_MESSAGE));
              EXPECT_TRUE(t.Add(TAB_MODE_MISSEDCALL));
              EXPECT_EQ(t.Order(), (std::vector<int>{TAB_MODE_MISSEDCALL, TAB_MODE_MESSAGE}));
              EXPECT_TRUE(t.Add(TAB_MODE_MESSAGE));
              EXPECT_EQ(t.Order(), (std::vector<int>{TAB_MODE_MESSAGE, TAB_MODE_MISSEDCALL}));
              EXPECT_EQ(CWsTab::GetSelectItemMode(t.h), TAB_MODE_MESSAGE);
              EXPECT_EQ(CWsTab::GetSelectItemHandle(t.h), t.subs[TAB_MODE_MESSAGE]);
              EXPECT_EQ(CWsTab::GetItemCount(t.h), 2);
              EXPECT_EQ(t.tab->GetAddedCount(), 3);
              EXPECT_EQ(t.Codes(), (std::vector<UINT16>(3, TAB_NOTIFY_ITEM_ADDED)));
              // Added sub-windows are hidden and placed under the strip.
              VEZU::CWmWindow* s = Mgr()->GetWindow(t.subs[TAB_MODE_MISSEDCALL]);
              EXPECT_EQ(s->GetWindowVisibility(), WINDOW_STATE_HIDE);
              EXPECT_EQ(s->GetWindowRect().y, 44);
              // Selecting a kind brings it to the front and resets the strip.
              EXPECT_TRUE(CWsTab::SelectItem(t.h, TAB_MODE_MISSEDCALL));
              EXPECT_EQ(t.Order(), (std::vector<int>{TAB_MODE_MISSEDCALL, TAB_MODE_MESSAGE}));
              EXPECT_EQ(t.tab->GetFocusPosition(), 0);
            }));
}

TEST(WsNotiTab, ArgumentChecksAndHandlesThatAreNoTab) {
  EXPECT_EQ(KN_STOP_IDLE, NtRunRig([] {
              capture::ExpectReports(ASSERTION_REQUIRE,
                                     "( tabItemMode == TAB_MODE_MISSEDCALL || tabItemMode == "
                                     "TAB_MODE_DRM_EXPIRED || tabItemMode == TAB_MODE_DRM_NEW");
              capture::ExpectReports(ASSERTION_REQUIRE,
                                     "!( tabItemMode < 0 || tabItemMode > TAB_MODE_MAX )");
              capture::ExpectReports(
                  ASSERTION_REQUIRE,
                  "( tabItemMode > TAB_MODE_INVALID && tabItemMode < TAB_MODE_MAX)");
              capture::ExpectReports(ASSERTION_REQUIRE,
                                     "( softKey == TAB_LEFT_SOFT_KEY || softKey == "
                                     "TAB_RIGHT_SOFT_KEY || softKey == TAB_MID_SOFT_KEY )");
              OneTab t;
              ASSERT_NE(t.tab, nullptr);
              EXPECT_FALSE(CWsTab::AddItem(t.h, TAB_MODE_MAX, t.main));
              EXPECT_FALSE(CWsTab::AddItem(t.h, TAB_MODE_INVALID, t.main));
              EXPECT_FALSE(CWsTab::SelectItem(t.h, (WsTabItemMode)14));
              EXPECT_EQ(CWsTab::GetItemHandle(t.h, TAB_MODE_MAX), 0);
              MCHAR buf[POPUP_BUTTON_TEXT_LENGTH] = {};
              EXPECT_FALSE(t.tab->SetSoftKeyText((WsTabSoftKey)3, buf));
              // The main window is no tab.
              EXPECT_FALSE(CWsTab::AddItem(t.main, TAB_MODE_EMAIL, t.main));
              EXPECT_FALSE(CWsTab::DeleteItem(t.main, TAB_MODE_EMAIL));
              EXPECT_FALSE(CWsTab::DeleteAllItem(t.main));
              EXPECT_FALSE(CWsTab::SelectItem(t.main, TAB_MODE_EMAIL));
              EXPECT_EQ(CWsTab::GetSelectItemMode(t.main), TAB_MODE_INVALID);
              EXPECT_EQ(CWsTab::GetSelectItemHandle(t.main), -1);
              EXPECT_EQ(CWsTab::GetItemCount(t.main), 0);
              EXPECT_EQ(CWsTab::GetItemOrder(t.main, 0), 0);
              EXPECT_TRUE(t.Codes().empty());
            }));
}

// SelectItem takes the end value 13; it finds no order place and no
// sub-window (nothing is read beyond the table).
TEST(WsNotiTab, SelectingTheEndValueFindsNothing) {
  EXPECT_EQ(KN_STOP_IDLE, NtRunRig([] {
              OneTab t;
              ASSERT_NE(t.tab, nullptr);
              ASSERT_TRUE(t.Add(TAB_MODE_EMAIL));
              EXPECT_TRUE(CWsTab::SelectItem(t.h, TAB_MODE_MAX));
              EXPECT_EQ(CWsTab::GetSelectItemMode(t.h), TAB_MODE_MAX);
              EXPECT_EQ(CWsTab::GetSelectItemHandle(t.h), -1);
              EXPECT_EQ(t.Order(), (std::vector<int>{TAB_MODE_EMAIL}));
              t.Draw();  // draws without the selected look
            }));
}

struct DeleteCase {
  const char* name;
  std::vector<WsTabItemMode> added;  // in this order (the order list is the reverse)
  int stepsRight;                    // key steps before the deletion
  WsTabItemMode deleted;
  WsTabItemMode selectedAfter;
  UINT16 code;
};

const DeleteCase kDeleteCases[] = {
    {"only item",
     {TAB_MODE_EMAIL},
     0,
     TAB_MODE_EMAIL,
     TAB_MODE_INVALID,
     TAB_NOTIFY_ALL_ITEM_DELETED},
    {"selected first of three takes the next",
     {TAB_MODE_EMAIL, TAB_MODE_MMS, TAB_MODE_IM},
     0,
     TAB_MODE_IM,
     TAB_MODE_MMS,
     TAB_NOTIFY_ONE_ITEM_DELETED},
    {"selected last of three takes the previous",
     {TAB_MODE_EMAIL, TAB_MODE_MMS, TAB_MODE_IM},
     2,
     TAB_MODE_EMAIL,
     TAB_MODE_MMS,
     TAB_NOTIFY_ONE_ITEM_DELETED},
    {"unselected middle one becomes selected, then the next",
     {TAB_MODE_EMAIL, TAB_MODE_MMS, TAB_MODE_IM},
     0,
     TAB_MODE_MMS,
     TAB_MODE_EMAIL,
     TAB_NOTIFY_ONE_ITEM_DELETED},
    {"unselected last one: the previous",
     {TAB_MODE_EMAIL, TAB_MODE_MMS},
     0,
     TAB_MODE_EMAIL,
     TAB_MODE_MMS,
     TAB_NOTIFY_ONE_ITEM_DELETED},
    // A repeated addition leaves the count above the kinds present: the
    // place after the last kind holds none; the previous kind is chosen.
    {"count above the kinds keeps a live selection",
     {TAB_MODE_MESSAGE, TAB_MODE_MISSEDCALL, TAB_MODE_MESSAGE},
     0,
     TAB_MODE_MISSEDCALL,
     TAB_MODE_MESSAGE,
     TAB_NOTIFY_ONE_ITEM_DELETED},
    // Eight kinds, the strip (7 places) scrolled by one: the last one goes
    // and the strip scrolls back.
    {"scrolled strip steps back",
     {TAB_MODE_MISSEDCALL, TAB_MODE_DRM_EXPIRED, TAB_MODE_DRM_NEW, TAB_MODE_DRM_REMINDER,
      TAB_MODE_MESSAGE, TAB_MODE_MISSEDEVENT, TAB_MODE_EMAIL, TAB_MODE_MMS},
     7,
     TAB_MODE_MISSEDCALL,
     TAB_MODE_DRM_EXPIRED,
     TAB_NOTIFY_ONE_ITEM_DELETED},
};

TEST(WsNotiTab, DeletionChoosesTheNextSelection) {
  EXPECT_EQ(KN_STOP_IDLE, NtRunRig([] {
              for (const DeleteCase& c : kDeleteCases) {
                SCOPED_TRACE(c.name);
                OneTab t;
                ASSERT_NE(t.tab, nullptr);
                for (WsTabItemMode m : c.added) ASSERT_TRUE(t.Add(m));
                t.Draw();
                t.FocusKeys(CWsTab::GetSelectItemHandle(t.h));
                for (int i = 0; i < c.stepsRight; ++i) Key(EV_KEY_PRESSED, VK_HP_RIGHT);
                t.spy.records.clear();
                std::vector<int> before = t.Order();
                EXPECT_TRUE(CWsTab::DeleteItem(t.h, c.deleted));
                EXPECT_EQ(CWsTab::GetSelectItemMode(t.h), c.selectedAfter);
                EXPECT_EQ(t.Codes(), (std::vector<UINT16>{c.code}));
                EXPECT_EQ(CWsTab::GetItemHandle(t.h, c.deleted), -1);
                std::erase(before, (int)c.deleted);
                EXPECT_EQ(t.Order(), before);
                if (c.selectedAfter != TAB_MODE_INVALID) {
                  EXPECT_EQ(CWsTab::GetSelectItemHandle(t.h), t.subs[c.selectedAfter]);
                }
                // The strip position names the selected kind.
                if (c.selectedAfter != TAB_MODE_INVALID) {
                  EXPECT_EQ(
                      CWsTab::GetItemOrder(t.h, t.tab->GetMoveCount() + t.tab->GetFocusPosition()),
                      c.selectedAfter);
                }
              }
            }));
}

TEST(WsNotiTab, DeleteRefusesAKindNotPresentAndAnEmptyTab) {
  EXPECT_EQ(KN_STOP_IDLE, NtRunRig([] {
              OneTab t;
              ASSERT_NE(t.tab, nullptr);
              EXPECT_FALSE(CWsTab::DeleteItem(t.h, TAB_MODE_EMAIL));
              ASSERT_TRUE(t.Add(TAB_MODE_MMS));
              EXPECT_FALSE(CWsTab::DeleteItem(t.h, TAB_MODE_EMAIL));
              EXPECT_FALSE(CWsTab::DeleteItem(t.h, TAB_MODE_MAX));
              EXPECT_EQ(CWsTab::GetSelectItemMode(t.h), TAB_MODE_MMS);
              t.spy.records.clear();
              EXPECT_TRUE(CWsTab::DeleteAllItem(t.h));
              EXPECT_EQ(t.Codes(), (std::vector<UINT16>{TAB_NOTIFY_ALL_ITEM_DELETED}));
              EXPECT_TRUE(t.Order().empty());
              EXPECT_EQ(CWsTab::GetItemCount(t.h), 0);
              EXPECT_EQ(CWsTab::GetSelectItemMode(t.h), TAB_MODE_INVALID);
              // The sub-window itself stays the application's.
              EXPECT_TRUE(Mgr()->IsWindowValid(t.subs[TAB_MODE_MMS]));
            }));
}

struct KeyCase {
  UINT16 key;
  int stepsOfThree;  // -1 left, +1 right, 0 none
};

// The wheel and the arrow keys step through the order list, settle (only
// the chosen sub-window shown, and focused); other keys only go on to the
// sub-window.
TEST(WsNotiTab, KeysStepTheSelectionThroughTheEventLoop) {
  const KeyCase cases[] = {{VK_HP_RIGHT, 1},      {VK_HP_WHEEL_CW, 1}, {VK_HP_LEFT, -1},
                           {VK_HP_WHEEL_CCW, -1}, {VK_HP_UP, 0},       {VK_HP_OK, 0}};
  EXPECT_EQ(KN_STOP_IDLE, NtRunRig([&] {
              for (const KeyCase& c : cases) {
                SCOPED_TRACE(c.key);
                OneTab t;
                ASSERT_NE(t.tab, nullptr);
                for (WsTabItemMode m : {TAB_MODE_EMAIL, TAB_MODE_MMS, TAB_MODE_IM})
                  ASSERT_TRUE(t.Add(m));
                t.Draw();
                // Start in the middle: MMS.
                t.FocusKeys(t.subs[TAB_MODE_IM]);
                Key(EV_KEY_PRESSED, VK_HP_RIGHT);
                ASSERT_EQ(CWsTab::GetSelectItemMode(t.h), TAB_MODE_MMS);
                ASSERT_EQ(Mgr()->GetFocusWindow(SCREEN_0), t.subs[TAB_MODE_MMS]);
                t.spy.records.clear();
                Key(EV_KEY_PRESSED, c.key);
                const WsTabItemMode want = c.stepsOfThree > 0   ? TAB_MODE_EMAIL
                                           : c.stepsOfThree < 0 ? TAB_MODE_IM
                                                                : TAB_MODE_MMS;
                EXPECT_EQ(CWsTab::GetSelectItemMode(t.h), want);
                EXPECT_EQ(t.tab->GetFocusPosition(), 1 + c.stepsOfThree);
                EXPECT_EQ(Mgr()->GetFocusWindow(SCREEN_0), t.subs[want]);
                t.ExpectOnlySelectedShown();
                EXPECT_TRUE(t.Codes().empty());
              }
            }));
}

TEST(WsNotiTab, KeysStopAtTheEndsAndScrollTheStrip) {
  EXPECT_EQ(KN_STOP_IDLE, NtRunRig([] {
              OneTab t;
              ASSERT_NE(t.tab, nullptr);
              for (int m = 0; m < TAB_MODE_MAX; ++m) ASSERT_TRUE(t.Add((WsTabItemMode)m));
              t.Draw();
              t.FocusKeys(CWsTab::GetSelectItemHandle(t.h));
              Key(EV_KEY_PRESSED, VK_HP_LEFT);
              EXPECT_EQ(CWsTab::GetSelectItemMode(t.h), TAB_MODE_ACTIVE_SYNC_EMAIL);
              EXPECT_EQ(t.tab->GetFocusPosition(), 0);
              // Seven places (0..6) in portrait, then the strip scrolls.
              for (int i = 0; i < 12; ++i) Key(EV_KEY_PRESSED, VK_HP_RIGHT);
              EXPECT_EQ(t.tab->GetFocusPosition(), 6);
              EXPECT_EQ(t.tab->GetMoveCount(), 6);
              EXPECT_EQ(CWsTab::GetSelectItemMode(t.h), TAB_MODE_MISSEDCALL);
              Key(EV_KEY_PRESSED, VK_HP_RIGHT);
              EXPECT_EQ(CWsTab::GetSelectItemMode(t.h), TAB_MODE_MISSEDCALL);
              for (int i = 0; i < 7; ++i) Key(EV_KEY_PRESSED, VK_HP_LEFT);
              EXPECT_EQ(t.tab->GetFocusPosition(), 0);
              EXPECT_EQ(t.tab->GetMoveCount(), 5);
              t.ExpectOnlySelectedShown();
              // A kind added again comes to the front, selected at the
              // strip's first place.
              for (int i = 0; i < 3; ++i) Key(EV_KEY_PRESSED, VK_HP_RIGHT);
              ASSERT_EQ(t.tab->GetFocusPosition(), 3);
              ASSERT_TRUE(t.Add(TAB_MODE_EMAIL));
              EXPECT_EQ(CWsTab::GetItemOrder(t.h, 0), TAB_MODE_EMAIL);
              EXPECT_EQ(t.tab->GetFocusPosition(), 0);
              EXPECT_EQ(t.tab->GetMoveCount(), 0);
            }));
}

struct RegionCase {
  int x, y;  // tab coordinates
  WsTabTouchRegion region;
};

TEST(WsNotiTab, TouchRegions) {
  // 224 x 220: side borders 1, title gap 10, icons 32 from x 5, close
  // square 40 in the lower right corner.
  const RegionCase cases[] = {
      {0, 20, TAB_REGION_NONE},          {224, 20, TAB_REGION_NONE},
      {1, 20, TAB_REGION_LEFT_ARROW},    {4, 20, TAB_REGION_LEFT_ARROW},
      {5, 20, TAB_REGION_ICON_FIRST},    {36, 41, TAB_REGION_ICON_FIRST},
      {37, 10, (WsTabTouchRegion)5},     {133, 20, (WsTabTouchRegion)8},
      {219, 20, TAB_REGION_RIGHT_ARROW}, {222, 20, TAB_REGION_RIGHT_ARROW},
      {100, 9, TAB_REGION_OUTSIDE},      {100, 42, TAB_REGION_OUTSIDE},
      {182, 178, TAB_REGION_CLOSE},      {222, 218, TAB_REGION_CLOSE},
      {181, 200, TAB_REGION_OUTSIDE},    {200, 219, TAB_REGION_OUTSIDE},
  };
  EXPECT_EQ(KN_STOP_IDLE, NtRunRig([&] {
              OneTab t;
              ASSERT_NE(t.tab, nullptr);
              for (const RegionCase& c : cases)
                EXPECT_EQ(CWsTab::GetTouchRegion(t.h, c.x, c.y), c.region) << c.x << ", " << c.y;
              EXPECT_EQ(CWsTab::GetTouchRegion(t.main, 5, 20), TAB_REGION_NONE);
            }));
}

struct TouchCase {
  const char* name;
  int x, y;                // tab coordinates
  WsTabItemMode selected;  // after the touch
  bool sound;              // the touch sound with vibration
  bool closed;             // TAB_NOTIFY_ALL_ITEM_DESTROYED
};

// Order MISSEDCALL(0) MMS(1) IM(2) MESSAGE(3) EMAIL(4), selection at place 2.
TEST(WsNotiTab, TouchesChooseNotifyAndSound) {
  const TouchCase cases[] = {
      {"first icon", 10, 20, TAB_MODE_MISSEDCALL, true, false},
      {"fourth icon", 5 + 3 * 32, 20, TAB_MODE_MESSAGE, true, false},
      {"fifth icon: nothing", 5 + 4 * 32, 20, TAB_MODE_IM, false, false},
      {"left arrow", 2, 20, TAB_MODE_MMS, true, false},
      {"right arrow", 220, 20, TAB_MODE_MESSAGE, true, false},
      {"above the strip row", 100, 5, TAB_MODE_IM, false, false},
  };
  EXPECT_EQ(KN_STOP_IDLE, NtRunRig([&] {
              for (const TouchCase& c : cases) {
                SCOPED_TRACE(c.name);
                OneTab t;
                ASSERT_NE(t.tab, nullptr);
                for (WsTabItemMode m : {TAB_MODE_EMAIL, TAB_MODE_MESSAGE, TAB_MODE_IM, TAB_MODE_MMS,
                                        TAB_MODE_MISSEDCALL})
                  ASSERT_TRUE(t.Add(m));
                t.Draw();
                t.FocusKeys(t.subs[TAB_MODE_MISSEDCALL]);
                Key(EV_KEY_PRESSED, VK_HP_RIGHT);
                ASSERT_EQ(CWsTab::GetSelectItemMode(t.h), TAB_MODE_MMS);
                Key(EV_KEY_PRESSED, VK_HP_RIGHT);
                ASSERT_EQ(CWsTab::GetSelectItemMode(t.h), TAB_MODE_IM);
                t.spy.records.clear();
                AppSndRecordClear();
                wminput::Gesture g;
                g.Down(kNotiTabX + c.x, kNotiTabY + c.y);
                g.Press(kNotiTabX + c.x, kNotiTabY + c.y);
                g.Up(kNotiTabX + c.x, kNotiTabY + c.y);
                EXPECT_EQ(CWsTab::GetSelectItemMode(t.h), c.selected);
                const std::vector<AppSndRecord> s = Sounds();
                if (c.sound) {
                  ASSERT_EQ(s.size(), 1u);
                  EXPECT_EQ(s[0].call, APP_SND_CALL_PLAY_EFFECT_SOUND);
                  EXPECT_EQ(s[0].arg0, APP_SND_EFFECT_TOUCH_START);
                  EXPECT_TRUE(s[0].bVibration);
                } else {
                  EXPECT_TRUE(s.empty());
                }
                EXPECT_EQ(t.Codes(), c.closed ? std::vector<UINT16>{TAB_NOTIFY_ALL_ITEM_DESTROYED}
                                              : std::vector<UINT16>{});
                if (!c.closed) {
                  EXPECT_EQ(Mgr()->GetFocusWindow(SCREEN_0), t.subs[c.selected]);
                  t.ExpectOnlySelectedShown();
                }
              }
            }));
}

// The close square in the lower right corner, uncovered while the selected
// kind shows no sub-window: the sound and TAB_NOTIFY_ALL_ITEM_DESTROYED,
// nothing else changes (no settling).
TEST(WsNotiTab, CloseAreaNotifiesAllItemsDestroyed) {
  EXPECT_EQ(KN_STOP_IDLE, NtRunRig([] {
              OneTab t;
              ASSERT_NE(t.tab, nullptr);
              ASSERT_TRUE(t.Add(TAB_MODE_EMAIL));
              ASSERT_TRUE(CWsTab::SelectItem(t.h, TAB_MODE_IM));  // no sub-window
              t.Draw();
              ASSERT_EQ(Mgr()->GetWindow(t.subs[TAB_MODE_EMAIL])->GetWindowVisibility(),
                        WINDOW_STATE_HIDE);
              t.spy.records.clear();
              AppSndRecordClear();
              wminput::Gesture g;
              g.Down(kNotiTabX + 200, kNotiTabY + 200);
              g.Press(kNotiTabX + 200, kNotiTabY + 200);
              g.Up(kNotiTabX + 200, kNotiTabY + 200);
              EXPECT_EQ(t.Codes(), (std::vector<UINT16>{TAB_NOTIFY_ALL_ITEM_DESTROYED}));
              const std::vector<AppSndRecord> s = Sounds();
              ASSERT_EQ(s.size(), 1u);
              EXPECT_EQ(s[0].arg0, APP_SND_EFFECT_TOUCH_START);
              EXPECT_TRUE(s[0].bVibration);
              EXPECT_EQ(CWsTab::GetSelectItemMode(t.h), TAB_MODE_IM);
              // The tab stays until its owner closes it.
              EXPECT_TRUE(Mgr()->IsWindowValid(t.h));
            }));
}

// A touch after the selected kind lost its sub-window settles on the first
// kind of the order list.
TEST(WsNotiTab, SettlingFallsBackToTheFirstKind) {
  EXPECT_EQ(KN_STOP_IDLE, NtRunRig([] {
              OneTab t;
              ASSERT_NE(t.tab, nullptr);
              for (WsTabItemMode m : {TAB_MODE_EMAIL, TAB_MODE_MMS}) ASSERT_TRUE(t.Add(m));
              t.Draw();
              ASSERT_TRUE(CWsTab::SelectItem(t.h, TAB_MODE_IM));  // no sub-window
              wminput::Gesture g;
              g.Down(kNotiTabX + 100, kNotiTabY + 5);
              g.Press(kNotiTabX + 100, kNotiTabY + 5);
              g.Up(kNotiTabX + 100, kNotiTabY + 5);
              EXPECT_EQ(CWsTab::GetSelectItemMode(t.h), TAB_MODE_MMS);
              EXPECT_EQ(Mgr()->GetFocusWindow(SCREEN_0), t.subs[TAB_MODE_MMS]);
            }));
}

// The tab's pop-up has no buttons of its own (POPUP_STYLE_BUTTON_NONE): on a
// key handset it still carries the soft-key bar of three keys, which takes
// the texts; on a touch screen there is no bar, so the texts are accepted
// and not kept, and there is nothing to draw.
class WsNotiTabSoftKeys : public ::testing::TestWithParam<BOOL> {};

TEST_P(WsNotiTabSoftKeys, SoftKeyTextsGoToThePopupButtons) {
  const BOOL bTouch = GetParam();
  EXPECT_EQ(KN_STOP_IDLE, NtRunRig([bTouch] {
              Mgr()->SetScreenMode(bTouch ? SCREEN_TYPE_TOUCH : SCREEN_TYPE_NORMAL);
              OneTab t;
              ASSERT_NE(t.tab, nullptr);
              const MCHAR view[] = {'V', 'i', 'e', 'w', 0};
              const MCHAR back[] = {'B', 'a', 'c', 'k', 0};
              EXPECT_TRUE(t.tab->SetSoftKeyText(TAB_LEFT_SOFT_KEY, view));
              EXPECT_TRUE(t.tab->SetSoftKeyText(TAB_RIGHT_SOFT_KEY, back));
              MCHAR buf[POPUP_BUTTON_TEXT_LENGTH] = {};
              EXPECT_TRUE(t.tab->GetSoftKeyText(TAB_LEFT_SOFT_KEY, buf));
              EXPECT_EQ(std::u16string((const char16_t*)buf), bTouch ? u"" : u"View");
              auto* popup = dynamic_cast<CWsPopup*>(Mgr()->GetWindow(t.tab->GetPopupHandle()));
              ASSERT_NE(popup, nullptr);
              EXPECT_TRUE(popup->GetButtonText(POPUP_BUTTON_RIGHT, buf));
              EXPECT_EQ(std::u16string((const char16_t*)buf), bTouch ? u"" : u"Back");
              EXPECT_EQ(popup->GetSoftkeyWinow() != nullptr, !bTouch);
              EXPECT_EQ(t.tab->DrawSoftKey(), !bTouch);
              EXPECT_TRUE(t.tab->SetBackground());
            }));
}

INSTANTIATE_TEST_SUITE_P(ScreenKinds, WsNotiTabSoftKeys, ::testing::Values(FALSE, TRUE),
                         [](const ::testing::TestParamInfo<BOOL>& i) {
                           return std::string(i.param ? "Touch" : "Keys");
                         });

// A sub-window outside the pop-up outlives its tab: the tab's key adaptor
// leaves it with the tab, so keys to it afterwards reach only its own
// listeners.
TEST(WsNotiTab, SubWindowOutlivesItsTab) {
  EXPECT_EQ(KN_STOP_IDLE, NtRunRig([] {
              OneTab t;
              ASSERT_NE(t.tab, nullptr);
              CWsSimple* s = CWsSimple::Create(t.main, 0, 280, 240, 40);
              ASSERT_NE(s, nullptr);
              const HWIN hs = s->GetHandle();
              const int keyListeners = s->GetListenerCount(LISTENER_TYPE_KEY);
              ASSERT_TRUE(CWsTab::AddItem(t.h, TAB_MODE_EMAIL, hs));
              EXPECT_EQ(s->GetListenerCount(LISTENER_TYPE_KEY), keyListeners + 1);
              ASSERT_TRUE(WmManagerDestroyWindow(Mgr(), t.h, TRUE, FALSE));
              ASSERT_TRUE(Mgr()->IsWindowValid(hs));
              EXPECT_EQ(s->GetListenerCount(LISTENER_TYPE_KEY), keyListeners);
              Mgr()->SetShowState(hs, WINDOW_STATE_SHOW);
              t.FocusKeys(hs);
              Key(EV_KEY_PRESSED, VK_HP_RIGHT);
              Key(EV_KEY_RELEASED, VK_HP_RIGHT);
            }));
}

// ---- Goldens ---------------------------------------------------------------------------------

TEST(WsNotiTab, GoldenEmpty) {
  EXPECT_EQ(KN_STOP_IDLE, NtRunRig([] {
              OneTab t;
              ASSERT_NE(t.tab, nullptr);
              t.Draw();
              EXPECT_TRUE(PanelMatches(GOLDEN_DIR "/notitab_empty.png"));
              SnapPanel("notitab_empty");
            }));
}

// Three kinds, the middle one selected: dimmed and bright icons, both
// arrows active, the selected sub-window under the strip, soft-key texts.
TEST(WsNotiTab, GoldenThreeKinds) {
  EXPECT_EQ(KN_STOP_IDLE, NtRunRig([] {
              OneTab t;
              ASSERT_NE(t.tab, nullptr);
              for (WsTabItemMode m : {TAB_MODE_EMAIL, TAB_MODE_MESSAGE, TAB_MODE_MISSEDCALL})
                ASSERT_TRUE(t.Add(m));
              const MCHAR view[] = {'V', 'i', 'e', 'w', 0};
              const MCHAR close[] = {'C', 'l', 'o', 's', 'e', 0};
              EXPECT_TRUE(t.tab->SetSoftKeyText(TAB_LEFT_SOFT_KEY, view));
              EXPECT_TRUE(t.tab->SetSoftKeyText(TAB_RIGHT_SOFT_KEY, close));
              t.Draw();
              t.FocusKeys(CWsTab::GetSelectItemHandle(t.h));
              Key(EV_KEY_PRESSED, VK_HP_RIGHT);
              ASSERT_EQ(CWsTab::GetSelectItemMode(t.h), TAB_MODE_MESSAGE);
              EXPECT_TRUE(PanelMatches(GOLDEN_DIR "/notitab_three.png"));
              SnapPanel("notitab_three");
            }));
}

// All thirteen kinds, stepped to the end: the strip scrolled, the right
// arrow dimmed.
TEST(WsNotiTab, GoldenFullScrolled) {
  EXPECT_EQ(KN_STOP_IDLE, NtRunRig([] {
              OneTab t;
              ASSERT_NE(t.tab, nullptr);
              for (int m = 0; m < TAB_MODE_MAX; ++m) ASSERT_TRUE(t.Add((WsTabItemMode)m));
              t.Draw();
              t.FocusKeys(CWsTab::GetSelectItemHandle(t.h));
              for (int i = 0; i < 12; ++i) Key(EV_KEY_PRESSED, VK_HP_RIGHT);
              EXPECT_TRUE(PanelMatches(GOLDEN_DIR "/notitab_full_scrolled.png"));
              SnapPanel("notitab_full_scrolled");
            }));
}

}  // namespace
