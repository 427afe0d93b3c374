// Tests of the wheel list (CWsWheelList, CWsWheelListTap): the page ring
// turned by LEFT and RIGHT in a page (wrap-around, the notification, the
// show states and the focus), the keys an edit field keeps, one-page
// rings, the window of visible folders and tabs, taps on the wheel area,
// folders and tabs, flicks, a vetoed and a destroying notification, the
// page store (types, limits, titles, deletion), the wheel background by
// state, the tab settings, the sliding title, and the drawn looks
// (goldens golden/wheel_*.png).
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "CWsEditField.h"
#include "CWsMain.h"
#include "CWsMenu.h"
#include "CWsSimple.h"
#include "CWsWheelList.h"
#include "CWsWheelListTap.h"
#include "NvMgr.h"
#include "RsrcMgr.h"
#include "SysBase.h"
#include "WmGrpInterfaceCIF.h"
#include "WsTestRig.h"
#include "WsWidgetTestSupport.h"

namespace {

using namespace wstest;

KnStopReason WheelRunRig(BOOL bTouch, std::function<void()> body) {
  return RunWidgetRig([&] {
    harness::ExpectHeapBlocksLeft();
    Mgr()->SetScreenMode(bTouch ? SCREEN_TYPE_TOUCH : SCREEN_TYPE_NORMAL);
    body();
  });
}

std::vector<MCHAR> WheelM(const std::string& s) {
  std::vector<MCHAR> v(s.begin(), s.end());
  v.push_back(0);
  return v;
}

std::string WheelS(const MCHAR* t) {
  std::string s;
  for (int i = 0; t != nullptr && t[i] != 0; ++i) s += (char)t[i];
  return s;
}

// Counts the key presses that reach it and passes them on.
class WheelKeyCounter : public VEZU::CWmKeyEventAdaptor {
 public:
  BOOL KeyPressed(WmState* pState, const WmEvent& event) override {
    ++presses;
    return VEZU::CWmKeyEventAdaptor::KeyPressed(pState, event);
  }
  int presses = 0;
};

// Counts the touch releases that reach it.
class WheelTouchCounter : public VEZU::CWmTouchEventAdaptor {
 public:
  BOOL TouchReleased(WmState*, const WmEvent& event) override {
    ++releases;
    lastDest = event.touch.hDestWindow;
    return TRUE;
  }
  int releases = 0;
  HWIN lastDest = -1;
};

// Answers FALSE to the turn notification (or destroys the wheel list).
class WheelVetoSpy : public VEZU::CWmWindowEventAdaptor {
 public:
  BOOL Notify(WmState* pState, const WmEvent& event) override {
    if (event.notify.nType == WHEELLIST_NOTIFY_ITEM_CHANGED) {
      ++seen;
      if (bDestroy) {
        WmManagerDestroyWindow(Mgr(), event.notify.hDestWindow, TRUE, FALSE);
        return TRUE;
      }
      return FALSE;
    }
    return VEZU::CWmWindowEventAdaptor::Notify(pState, event);
  }
  int seen = 0;
  BOOL bDestroy = FALSE;
};

enum class WheelPage { Simple, Menu };

// A main window holding a wheel list over its client area (from `top`
// down), with pages titled "Page <i>" and a notification spy among the
// application's listeners.
struct WheelRig {
  HWIN hMain = -1;
  CWsWheelList* wheel = nullptr;
  NotifySpy spy;
  WsListenerVector listeners;
  std::vector<HWIN> pages;
  std::vector<MenuItem> items;

  WheelRig(INT32 style, int nPages, WheelPage kind = WheelPage::Simple,
           WheelVetoSpy* veto = nullptr, int top = 0) {
    hMain = wswidgettest::WidgetNewMain();
    if (veto != nullptr) listeners.push_back(veto);
    listeners.push_back(&spy);
    const WmRect c = Mgr()->GetWindow(hMain)->GetClientRect();
    wheel = CWsWheelList::Create(hMain, style, 0, top, c.w, c.h - top, &listeners);
    if (wheel == nullptr) return;
    items = {{0, -1, nullptr, nullptr, 0},
             {MNF_STRING, 1, nullptr, nullptr, 7},
             {MNF_STRING, 3, nullptr, nullptr, 8},
             {MNF_EOM, -1, nullptr, nullptr, 0}};
    for (int i = 0; i < nPages; ++i) Add(kind, "Page " + std::to_string(i));
    // The application focuses the wheel list, which hands the focus on.
    if (nPages > 0) Mgr()->_SetFocusWindow(wheel->GetHandle(), __FILE__, __LINE__);
    spy.records.clear();
  }
  ~WheelRig() {
    if (hMain != -1) WmManagerDestroyWindow(Mgr(), hMain, TRUE, FALSE);
  }
  HWIN NewPage(WheelPage kind) {
    const WmRect c = wheel->GetClientRect();
    if (kind == WheelPage::Menu) {
      CWsMenu* m = CWsMenu::Create(wheel->GetHandle(), items.data(), -1, -1);
      return m != nullptr ? m->GetHandle() : -1;
    }
    CWsSimple* s = CWsSimple::Create(wheel->GetHandle(), 0, 0, c.w, c.h);
    return s != nullptr ? s->GetHandle() : -1;
  }
  BOOL Add(WheelPage kind, const std::string& title) {
    const HWIN h = NewPage(kind);
    std::vector<MCHAR> t = WheelM(title);
    const BOOL ok = wheel->AddItem(t.data(), h);
    if (ok) pages.push_back(h);
    return ok;
  }
  // The window keys go to in page i: a menu's list, else the page.
  HWIN KeyTarget(int i) const {
    CWsMenu* m = dynamic_cast<CWsMenu*>(Mgr()->GetWindow(pages[i]));
    return m != nullptr ? m->GetListHandle() : pages[i];
  }
  std::vector<int> Turns() const {
    std::vector<int> v;
    for (const NotifyRecord& r : spy.records)
      if (r.code == WHEELLIST_NOTIFY_ITEM_CHANGED && r.hDest == wheel->GetHandle())
        v.push_back((int)r.param1);
    return v;
  }
  void DrawMain() {
    Mgr()->_DrawWindow(hMain, TRUE, __FILE__, __LINE__);
    Mgr()->ShowWindow(hMain);
  }
  void Press(UINT16 key) {
    Key(EV_KEY_PRESSED, key);
    Key(EV_KEY_RELEASED, key);
    AdvanceMs(20);
  }
  // Switches the focus look on (the first navigation key does only that).
  void PrimeKeys() {
    if (!Mgr()->IsFocusUIState()) Press(VK_HP_UP);
  }
  WmShowState Shown(int i) const { return Mgr()->GetWindow(pages[i])->GetWindowVisibility(); }
  // A release handed straight to the wheel list at a point of the window
  // (relative to it, as the window manager gives it).
  BOOL Release(int x, int y, BOOL bFlick = FALSE, int startX = -1) {
    wminput::TouchFlags f;
    f.bFlick = bFlick ? 1 : 0;
    WmEvent e = wminput::TouchEvent(EV_TOUCH_RELEASED, (INT16)x, (INT16)y)
                    .From((INT16)(startX < 0 ? x : startX), (INT16)y)
                    .Flags(f)
                    .Record();
    e.touch.hDestWindow = wheel->GetHandle();
    return wheel->TouchReleased(WindowSetState(), e);
  }
};

constexpr UINT32 kErrInvalidArg = 0x30029;

}  // namespace

// ---- Keys --------------------------------------------------------------------------------------

// LEFT and RIGHT in a page turn the ring with wrap-around; each turn is
// notified with the new index, shows only the new page and focuses it.
TEST(WsWheelListKeys, LeftAndRightTurnTheRingWithWrapAround) {
  EXPECT_EQ(KN_STOP_IDLE, WheelRunRig(FALSE, [] {
              WheelRig t(WHEELLIST_STYLE_NORMAL, 3, WheelPage::Menu);
              TASK_ASSERT(ASSERT_NE(t.wheel, nullptr));
              EXPECT_EQ(0, t.wheel->GetSelectedItemIndex());
              t.DrawMain();
              Mgr()->_SetFocusWindow(t.wheel->GetHandle(), __FILE__, __LINE__);
              // The wheel list hands its focus on to the current page's list.
              EXPECT_EQ(t.KeyTarget(0), Mgr()->GetTreeInfo(SCREEN_0)->hWinFocus);
              t.PrimeKeys();
              t.spy.records.clear();
              const struct {
                UINT16 key;
                int expect;
              } steps[] = {{VK_HP_RIGHT, 1}, {VK_HP_RIGHT, 2}, {VK_HP_RIGHT, 0},
                           {VK_HP_LEFT, 2},  {VK_HP_LEFT, 1},  {VK_HP_LEFT, 0}};
              std::vector<int> expectTurns;
              for (const auto& s : steps) {
                SCOPED_TRACE(s.expect);
                t.Press(s.key);
                expectTurns.push_back(s.expect);
                EXPECT_EQ(s.expect, t.wheel->GetSelectedItemIndex());
                EXPECT_EQ(t.pages[s.expect], t.wheel->GetSelectedItemHandle());
                for (int i = 0; i < 3; ++i)
                  EXPECT_EQ(i == s.expect ? WINDOW_STATE_SHOW : WINDOW_STATE_HIDE, t.Shown(i));
                EXPECT_EQ(t.KeyTarget(s.expect), Mgr()->GetTreeInfo(SCREEN_0)->hWinFocus);
              }
              EXPECT_EQ(expectTurns, t.Turns());
            }));
}

// With one page LEFT and RIGHT are consumed without a turn and never
// reach the page's own listeners; other keys pass on to them.
TEST(WsWheelListKeys, OnePageConsumesTheArrowsAndPassesOtherKeys) {
  EXPECT_EQ(KN_STOP_IDLE, WheelRunRig(FALSE, [] {
              WheelRig t(WHEELLIST_STYLE_NORMAL, 0);
              TASK_ASSERT(ASSERT_NE(t.wheel, nullptr));
              WheelKeyCounter counter;
              const WmRect c = t.wheel->GetClientRect();
              CWsSimple* page = CWsSimple::Create(t.wheel->GetHandle(), 0, 0, c.w, c.h);
              TASK_ASSERT(ASSERT_NE(page, nullptr));
              CWsSimple* inner = CWsSimple::Create(page->GetHandle(), 0, 0, c.w, c.h);
              TASK_ASSERT(ASSERT_NE(inner, nullptr));
              inner->AddKeyListener(&counter);
              std::vector<MCHAR> title = WheelM("Only");
              ASSERT_TRUE(t.wheel->AddItem(title.data(), page->GetHandle()));
              Mgr()->_SetFocusWindow(inner->GetHandle(), __FILE__, __LINE__);
              t.DrawMain();
              t.PrimeKeys();
              counter.presses = 0;
              t.spy.records.clear();
              t.Press(VK_HP_LEFT);
              t.Press(VK_HP_RIGHT);
              EXPECT_EQ(0, counter.presses);
              EXPECT_TRUE(t.Turns().empty());
              EXPECT_EQ(0, t.wheel->GetSelectedItemIndex());
              t.Press(VK_HP_DOWN);
              EXPECT_EQ(1, counter.presses);
              inner->RemoveListener(&counter, LISTENER_TYPE_KEY);
            }));
}

// In the focus look, a key on the current page itself (not a window in
// it) is only passed on; a key in a window outside any wheel list is
// refused by the listener.
TEST(WsWheelListKeys, FocusedPageItselfAndForeignWindowsDoNotTurn) {
  EXPECT_EQ(KN_STOP_IDLE, WheelRunRig(FALSE, [] {
              WheelRig t(WHEELLIST_STYLE_NORMAL, 2);
              TASK_ASSERT(ASSERT_NE(t.wheel, nullptr));
              Mgr()->_SetFocusWindow(t.pages[0], __FILE__, __LINE__);
              t.DrawMain();
              t.PrimeKeys();
              t.spy.records.clear();
              t.Press(VK_HP_RIGHT);
              EXPECT_EQ(0, t.wheel->GetSelectedItemIndex());
              EXPECT_TRUE(t.Turns().empty());

              CWsSimple* other = CWsSimple::Create(t.hMain, 0, 0, 10, 10);
              TASK_ASSERT(ASSERT_NE(other, nullptr));
              CWsWheelKeyListener listener(t.wheel);
              WmEvent e = wminput::KeyRecord(EV_KEY_PRESSED, VK_HP_RIGHT);
              e.key.hDestWindow = other->GetHandle();
              EXPECT_FALSE(listener.KeyPressed(WindowSetState(), e));
              EXPECT_FALSE(CWsWheelKeyListener(nullptr).KeyPressed(WindowSetState(), e));
            }));
}

// An edit field in a page keeps LEFT until its cursor is at the start and
// RIGHT until it is at the end of the text.
TEST(WsWheelListKeys, EditFieldKeepsArrowsUntilTheCursorReachesAnEnd) {
  EXPECT_EQ(KN_STOP_IDLE, WheelRunRig(FALSE, [] {
              WheelRig t(WHEELLIST_STYLE_NORMAL, 0);
              TASK_ASSERT(ASSERT_NE(t.wheel, nullptr));
              const WmRect c = t.wheel->GetClientRect();
              std::vector<CWsEditField*> fields;
              for (int i = 0; i < 2; ++i) {
                CWsSimple* page = CWsSimple::Create(t.wheel->GetHandle(), 0, 0, c.w, c.h);
                TASK_ASSERT(ASSERT_NE(page, nullptr));
                CWsEditField* f = CWsEditField::Create(page->GetHandle(), 0, 0, 0, c.w, 40);
                TASK_ASSERT(ASSERT_NE(f, nullptr));
                fields.push_back(f);
                std::vector<MCHAR> title = WheelM("Field " + std::to_string(i));
                ASSERT_TRUE(t.wheel->AddItem(title.data(), page->GetHandle()));
              }
              std::vector<MCHAR> text = WheelM("ab");
              fields[0]->SetTextByComputeEx(text.data());
              Mgr()->_SetFocusWindow(fields[0]->GetHandle(), __FILE__, __LINE__);
              t.DrawMain();
              t.PrimeKeys();
              t.spy.records.clear();

              fields[0]->SetCursorPosByCompute(1);
              t.Press(VK_HP_LEFT);  // cursor inside: kept
              t.Press(VK_HP_RIGHT);
              EXPECT_EQ(0, t.wheel->GetSelectedItemIndex());
              fields[0]->SetCursorPosByCompute(2);
              Mgr()->_SetFocusWindow(fields[0]->GetHandle(), __FILE__, __LINE__);
              t.Press(VK_HP_RIGHT);  // at the end: turns
              EXPECT_EQ(1, t.wheel->GetSelectedItemIndex());
              EXPECT_EQ(std::vector<int>{1}, t.Turns());
            }));
}

// ---- Visible window of folders and tabs ---------------------------------------------------------

// The folder look keeps a window of five folders that follows the turns
// and jumps to the other end when the ring wraps; tabs keep a window of
// the display tab count.
TEST(WsWheelListWindow, FolderAndTabWindowsFollowTheTurns) {
  EXPECT_EQ(KN_STOP_IDLE, WheelRunRig(FALSE, [] {
              {
                WheelRig t(WHEELLIST_STYLE_FOLDER_ICON, 7, WheelPage::Menu);
                TASK_ASSERT(ASSERT_NE(t.wheel, nullptr));
                EXPECT_EQ(0, t.wheel->GetTopItem());
                EXPECT_EQ(4, t.wheel->GetBottomItem());
                t.DrawMain();
                t.PrimeKeys();
                const struct {
                  int select;  // -1: keep
                  UINT16 key;
                  int expect, top, bottom;
                } steps[] = {{4, VK_HP_RIGHT, 5, 1, 5},
                             {6, VK_HP_RIGHT, 0, 0, 4},
                             {-1, VK_HP_LEFT, 6, 2, 6},
                             {-1, VK_HP_LEFT, 5, 2, 6}};
                for (const auto& s : steps) {
                  SCOPED_TRACE(s.expect);
                  if (s.select >= 0) {
                    ASSERT_TRUE(t.wheel->SetSelectedItemIndex(s.select));
                    t.DrawMain();
                    Mgr()->_SetFocusWindow(t.KeyTarget(s.select), __FILE__, __LINE__);
                  }
                  t.Press(s.key);
                  EXPECT_EQ(s.expect, t.wheel->GetSelectedItemIndex());
                  EXPECT_EQ(s.top, t.wheel->GetTopItem());
                  EXPECT_EQ(s.bottom, t.wheel->GetBottomItem());
                }
              }
              {
                WheelRig t(WHEELLIST_STYLE_TAB, 2);
                TASK_ASSERT(ASSERT_NE(t.wheel, nullptr));
                EXPECT_EQ(0, t.wheel->GetTopItem());
                EXPECT_EQ(1, t.wheel->GetBottomItem());
              }
              {
                WheelRig t(WHEELLIST_STYLE_TAB_TEXT, 6);
                TASK_ASSERT(ASSERT_NE(t.wheel, nullptr));
                EXPECT_TRUE(t.wheel->SetSelectedItemIndex(5));
                EXPECT_EQ(3, t.wheel->GetTopItem());
                EXPECT_EQ(5, t.wheel->GetBottomItem());
                EXPECT_TRUE(t.wheel->SetSelectedItemIndex(1));
                EXPECT_EQ(0, t.wheel->GetTopItem());
                EXPECT_EQ(2, t.wheel->GetBottomItem());
              }
            }));
}

// ---- Touch -------------------------------------------------------------------------------------

// A tap on the left half of the normal look's wheel area turns back, from
// the middle on it turns forward; a tap below the wheel area turns nothing
// but is notified with the unchanged index.
TEST(WsWheelListTouch, TapsOnTheWheelAreaTurnByHalf) {
  EXPECT_EQ(
      KN_STOP_IDLE, WheelRunRig(TRUE, [] {
        WheelRig t(WHEELLIST_STYLE_NORMAL, 3);
        TASK_ASSERT(ASSERT_NE(t.wheel, nullptr));
        t.DrawMain();
        const int W = t.wheel->GetWindowRect().w;
        const int y = t.wheel->GetWheelAreaHeight() / 2;
        wminput::Gesture g;
        const WmRect a = t.wheel->GetAbsRect();
        g.Tap((INT16)(a.x + 10), (INT16)(a.y + y));
        EXPECT_EQ(2, t.wheel->GetSelectedItemIndex());
        g.Tap((INT16)(a.x + W / 2), (INT16)(a.y + y));
        EXPECT_EQ(0, t.wheel->GetSelectedItemIndex());
        g.Tap((INT16)(a.x + W / 2 - 1), (INT16)(a.y + y));
        EXPECT_EQ(2, t.wheel->GetSelectedItemIndex());
        EXPECT_TRUE(t.Release(W - 5, t.wheel->GetWheelAreaHeight() + 20));
        EXPECT_EQ(2, t.wheel->GetSelectedItemIndex());
        EXPECT_EQ((std::vector<int>{2, 0, 2, 2}), t.Turns());
        int touchSounds = 0;
        for (const AppSndRecord& r : Sounds())
          if (r.call == APP_SND_CALL_PLAY_EFFECT_SOUND && r.arg0 == APP_SND_EFFECT_TOUCH_START)
            ++touchSounds;
        EXPECT_EQ(3, touchSounds);
        EXPECT_EQ(WINDOW_STATE_SHOW, t.Shown(2));
      }));
}

// The point of a tap reaches the wheel list relative to its own window:
// a wheel list lower on the screen turns by the half of its wheel area
// that was tapped, and its tab row plays the tab sound.
TEST(WsWheelListTouch, TapsCountFromTheWheelListsOwnOrigin) {
  EXPECT_EQ(KN_STOP_IDLE, WheelRunRig(TRUE, [] {
              {
                WheelRig t(WHEELLIST_STYLE_NORMAL, 3, WheelPage::Simple, nullptr, 60);
                TASK_ASSERT(ASSERT_NE(t.wheel, nullptr));
                t.DrawMain();
                const WmRect a = t.wheel->GetAbsRect();
                ASSERT_GE(a.y, 60);
                const int y = 10;  // nearer its top than the wheel list is to the screen's
                ASSERT_GT(t.wheel->GetWheelAreaHeight(), y);
                wminput::Gesture g;
                g.Tap((INT16)(a.x + 10), (INT16)(a.y + y));
                EXPECT_EQ(2, t.wheel->GetSelectedItemIndex());
                g.Tap((INT16)(a.x + a.w - 10), (INT16)(a.y + y));
                EXPECT_EQ(0, t.wheel->GetSelectedItemIndex());
              }
              WheelRig t(WHEELLIST_STYLE_TAB, 3, WheelPage::Simple, nullptr, 60);
              TASK_ASSERT(ASSERT_NE(t.wheel, nullptr));
              // The title line under the tab row belongs to the wheel area.
              ASSERT_TRUE(t.wheel->SetTitlePosition(WHEELLIST_TITLE_BOTTOM));
              t.DrawMain();
              const WmRect a = t.wheel->GetAbsRect();
              const int tabH = WsGetShape(t.wheel, WS_SHAPE_WHEELLIST_TAB_HEIGHT);
              ASSERT_GT(t.wheel->GetWheelAreaHeight(), tabH + 2);
              auto tabSounds = [] {
                int n = 0;
                for (const AppSndRecord& r : Sounds())
                  if (r.call == APP_SND_CALL_PLAY_EFFECT_SOUND && r.arg0 == 69) ++n;
                return n;
              };
              wminput::Gesture g;
              g.Tap((INT16)(a.x + 5), (INT16)(a.y + tabH + 2));
              EXPECT_EQ(0, tabSounds());
              g.Tap((INT16)(a.x + 5), (INT16)(a.y + 5));
              EXPECT_EQ(1, tabSounds());
            }));
}

// A flick ending in the wheel area turns by its direction (not in the tab
// look); one ending below it reaches the current page as a release.
TEST(WsWheelListTouch, FlicksTurnByDirectionOrReachThePage) {
  EXPECT_EQ(KN_STOP_IDLE, WheelRunRig(TRUE, [] {
              WheelRig t(WHEELLIST_STYLE_NORMAL, 3);
              TASK_ASSERT(ASSERT_NE(t.wheel, nullptr));
              t.DrawMain();
              const int y = 10;
              EXPECT_TRUE(t.Release(40, y, TRUE, 140));  // finger moved left
              EXPECT_EQ(2, t.wheel->GetSelectedItemIndex());
              EXPECT_TRUE(t.Release(140, y, TRUE, 40));
              EXPECT_EQ(0, t.wheel->GetSelectedItemIndex());
              EXPECT_EQ((std::vector<int>{2, 0}), t.Turns());

              WheelTouchCounter counter;
              Mgr()->GetWindow(t.pages[0])->AddTouchListener(&counter);
              EXPECT_TRUE(t.Release(100, t.wheel->GetWheelAreaHeight() + 30, TRUE, 10));
              EXPECT_EQ(1, counter.releases);
              EXPECT_EQ(t.pages[0], counter.lastDest);
              EXPECT_EQ(0, t.wheel->GetSelectedItemIndex());
              Mgr()->GetWindow(t.pages[0])->RemoveListener(&counter, LISTENER_TYPE_TOUCH);
            }));
}

TEST(WsWheelListTouch, FlickInTheTabAreaDoesNothing) {
  EXPECT_EQ(KN_STOP_IDLE, WheelRunRig(TRUE, [] {
              WheelRig t(WHEELLIST_STYLE_TAB, 3);
              TASK_ASSERT(ASSERT_NE(t.wheel, nullptr));
              EXPECT_TRUE(t.Release(40, 10, TRUE, 140));
              EXPECT_EQ(0, t.wheel->GetSelectedItemIndex());
              EXPECT_TRUE(t.Turns().empty());
            }));
}

// Bitmaps the tests give the tab and folder looks: the wheel list file's
// folder pictures.
struct WheelTabBitmaps {
  WmBitmap* focus;
  WmBitmap* other;
  WheelTabBitmaps() {
    char path[NV_STR_LEN_MAX + 1] = {};
    NvGetString(NV_SI_WINSET_WHEELLIST_BITMAP_FILE, path);
    focus = _RsrcLoadWindowBitmap(path, WHEELLIST_BMP_FOLDER_FOCUS);
    other = _RsrcLoadWindowBitmap(path, WHEELLIST_BMP_FOLDER);
  }
  ~WheelTabBitmaps() {
    if (focus != nullptr) RsrcFreeBitmap(focus);
    if (other != nullptr) RsrcFreeBitmap(other);
  }
  void Give(CWsWheelList* w) const {
    for (int i = 0; i < w->GetItemCount(); ++i) w->SetFolderBitmapByIndex(i, focus, other);
  }
};

// A tap inside a drawn tab makes its page current (with the vibration); a
// tap inside a drawn folder likewise (with the touch sound).
TEST(WsWheelListTouch, TapOnATabPicksItsPage) {
  EXPECT_EQ(KN_STOP_IDLE, WheelRunRig(TRUE, [] {
              WheelRig t(WHEELLIST_STYLE_TAB, 5);
              TASK_ASSERT(ASSERT_NE(t.wheel, nullptr));
              WheelTabBitmaps bm;
              TASK_ASSERT(ASSERT_NE(bm.focus, nullptr));
              bm.Give(t.wheel);
              t.DrawMain();
              const WmRect r = t.wheel->GetTouchTabRect(2);
              TASK_ASSERT(ASSERT_GT(r.w, 0));
              EXPECT_TRUE(t.Release(r.x + r.w / 2, r.y + r.h / 2));
              EXPECT_EQ(2, t.wheel->GetSelectedItemIndex());
              EXPECT_TRUE(t.Release(r.x, r.y + r.h / 2));  // on the edge: not inside
              EXPECT_EQ(2, t.wheel->GetSelectedItemIndex());
              EXPECT_EQ((std::vector<int>{2, 2}), t.Turns());
              int vibs = 0;
              for (const AppSndRecord& s : Sounds())
                if (s.call == APP_SND_CALL_PLAY_VIB && s.arg0 == 1) ++vibs;
              EXPECT_EQ(1, vibs);
              // A press on the tab row plays the tab touch sound.
              WmEvent e = wminput::TouchEvent(EV_TOUCH_PRESSED, 5, 5).Record();
              e.touch.hDestWindow = t.wheel->GetHandle();
              EXPECT_TRUE(t.wheel->TouchPressed(WindowSetState(), e));
              EXPECT_EQ(69, Sounds().back().arg0);
            }));
}

TEST(WsWheelListTouch, TapOnAFolderPicksItsPage) {
  EXPECT_EQ(KN_STOP_IDLE, WheelRunRig(TRUE, [] {
              WheelRig t(WHEELLIST_STYLE_FOLDER_ICON, 7);
              TASK_ASSERT(ASSERT_NE(t.wheel, nullptr));
              ASSERT_TRUE(t.wheel->SetSelectedItemIndex(6));  // window 2..6
              t.DrawMain();
              const WmRect r = t.wheel->GetTouchFolderRect(1);
              TASK_ASSERT(ASSERT_GT(r.w, 0));
              EXPECT_TRUE(t.Release(r.x + r.w / 2, r.y + r.h / 2));
              EXPECT_EQ(3, t.wheel->GetSelectedItemIndex());
              EXPECT_EQ(2, t.wheel->GetTopItem());
            }));
}

// ---- Notification answers
// ------------------------------------------------------------------------

// A FALSE answer keeps the old page on the screen although the index
// moved; a listener that destroys the wheel list ends the turn cleanly.
TEST(WsWheelListNotify, VetoKeepsTheScreenAndDestructionEndsTheTurn) {
  EXPECT_EQ(KN_STOP_IDLE, WheelRunRig(TRUE, [] {
              WheelVetoSpy veto;
              WheelRig t(WHEELLIST_STYLE_NORMAL, 3, WheelPage::Simple, &veto);
              TASK_ASSERT(ASSERT_NE(t.wheel, nullptr));
              t.DrawMain();
              EXPECT_TRUE(t.Release(t.wheel->GetWindowRect().w - 5, 10));
              EXPECT_EQ(1, veto.seen);
              EXPECT_EQ(1, t.wheel->GetSelectedItemIndex());
              EXPECT_EQ(WINDOW_STATE_SHOW, t.Shown(0));
              EXPECT_EQ(WINDOW_STATE_HIDE, t.Shown(1));

              veto.bDestroy = TRUE;
              const HWIN hWheel = t.wheel->GetHandle();
              EXPECT_TRUE(t.Release(t.wheel->GetWindowRect().w - 5, 10));
              EXPECT_EQ(2, veto.seen);
              EXPECT_FALSE(Mgr()->IsWindowValid(hWheel));
            }));
}

// ---- Page store
// ------------------------------------------------------------------------------------

// Refused page types set the argument error; the folder and tab styles
// hold 15 pages and every style 50; deletion keeps or wraps the current
// page; an over-long title is stored cut but not shown.
TEST(WsWheelListPages, FolderStyleHoldsFifteenAndRefusesOtherTypes) {
  EXPECT_EQ(KN_STOP_IDLE, WheelRunRig(FALSE, [] {
              WheelRig t(WHEELLIST_STYLE_FOLDER_ICON, 15);
              TASK_ASSERT(ASSERT_NE(t.wheel, nullptr));
              EXPECT_EQ(15, t.wheel->GetItemCount());
              EXPECT_FALSE(t.Add(WheelPage::Simple, "16th"));
              EXPECT_EQ(1u, WsLines("Exceed the maximum number of items. (Max Item: 15)").size());

              CWsEditField* f = CWsEditField::Create(t.wheel->GetHandle(), 0, 0, 0, 50, 30);
              TASK_ASSERT(ASSERT_NE(f, nullptr));
              SysSetLastError(0);
              EXPECT_FALSE(t.wheel->AddItem(nullptr, f->GetHandle()));
              EXPECT_EQ(kErrInvalidArg, SysGetLastError());
              EXPECT_EQ(15, t.wheel->GetItemCount());
            }));
}

TEST(WsWheelListPages, EveryStyleHoldsFifty) {
  EXPECT_EQ(KN_STOP_IDLE, WheelRunRig(FALSE, [] {
              WheelRig t(WHEELLIST_STYLE_NORMAL, 50);
              TASK_ASSERT(ASSERT_NE(t.wheel, nullptr));
              EXPECT_FALSE(t.Add(WheelPage::Simple, "51st"));
              EXPECT_EQ(50, t.wheel->GetItemCount());
            }));
}

TEST(WsWheelListPages, InsertDeleteAndOverlongTitles) {
  EXPECT_EQ(KN_STOP_IDLE, WheelRunRig(FALSE, [] {
              WheelRig t(WHEELLIST_STYLE_NORMAL, 4);
              TASK_ASSERT(ASSERT_NE(t.wheel, nullptr));
              MCHAR title[MAX_WHEELLIST_TEXT_LENGTH];
              // Insert in front: later pages move up with their titles.
              const HWIN hNew = t.NewPage(WheelPage::Simple);
              std::vector<MCHAR> first = WheelM("First");
              ASSERT_TRUE(t.wheel->InsertItem(0, first.data(), hNew));
              ASSERT_TRUE(t.wheel->GetItemTitle(1, title));
              EXPECT_EQ("Page 0", WheelS(title));
              EXPECT_EQ("Page 0", WheelS(WmTextGetString(t.wheel->GetTitleTextHandle(1))));
              EXPECT_EQ(hNew, t.wheel->GetItemHandle(0));
              // Delete the current last page: page 0 becomes current.
              ASSERT_TRUE(t.wheel->SetSelectedItemIndex(4));
              ASSERT_TRUE(t.wheel->DeleteItem(4));
              EXPECT_EQ(0, t.wheel->GetSelectedItemIndex());
              EXPECT_EQ(-1, t.wheel->GetTitleTextHandle(4));
              // Delete a page before the current one: the same page stays current.
              ASSERT_TRUE(t.wheel->SetSelectedItemIndex(2));
              const HWIN hCur = t.wheel->GetSelectedItemHandle();
              ASSERT_TRUE(t.wheel->DeleteItem(0));
              EXPECT_EQ(1, t.wheel->GetSelectedItemIndex());
              EXPECT_EQ(hCur, t.wheel->GetSelectedItemHandle());
              // An over-long title: FALSE, stored cut to 150, shown as before.
              std::vector<MCHAR> longTitle = WheelM(std::string(151, 'x'));
              EXPECT_FALSE(t.wheel->SetItemTitle(1, longTitle.data()));
              ASSERT_TRUE(t.wheel->GetItemTitle(1, title));
              EXPECT_EQ(std::string(150, 'x'), WheelS(title));
              EXPECT_EQ("Page 1", WheelS(WmTextGetString(t.wheel->GetTitleTextHandle(1))));
              // Deleting the only pages empties the list.
              ASSERT_TRUE(t.wheel->DeleteAllItems());
              EXPECT_EQ(-1, t.wheel->GetSelectedItemIndex());
              EXPECT_EQ(0, t.wheel->GetItemCount());
              capture::ExpectReports(ASSERTION_REQUIRE,
                                     "!( posItem < 0 || posItem >= m_itemCount)");
              EXPECT_EQ(-1, t.wheel->GetItemHandle(0));
            }));
}

// ---- Settings
// ---------------------------------------------------------------------------------------

// The wheel background by style, title position, tab count and the
// current tab's place: the bitmap the table names.
TEST(WsWheelListLook, WheelBackgroundFollowsTheTable) {
  EXPECT_EQ(
      KN_STOP_IDLE, WheelRunRig(FALSE, [] {
        WheelRig t(WHEELLIST_STYLE_TAB, 5);
        char path[NV_STR_LEN_MAX + 1] = {};
        NvGetString(NV_SI_WINSET_WHEELLIST_BITMAP_FILE, path);
        const auto same = [&path](WmBitmap* got, int index) {
          WmBitmap* want = _RsrcLoadWindowBitmap(path, index);
          const bool eq = got != nullptr && want != nullptr && got->rectW == want->rectW &&
                          got->rectH == want->rectH &&
                          memcmp(got->pBits, want->pBits, (size_t)got->rectW * got->rectH * 2) == 0;
          if (got != nullptr) RsrcFreeBitmap(got);
          if (want != nullptr) RsrcFreeBitmap(want);
          return eq;
        };
        TASK_ASSERT(ASSERT_NE(t.wheel, nullptr));
        CWsWheelListTap* tap = dynamic_cast<CWsWheelListTap*>(t.wheel);
        TASK_ASSERT(ASSERT_NE(tap, nullptr));
        ASSERT_TRUE(t.wheel->SetTitlePosition(WHEELLIST_TITLE_TOP));
        ASSERT_TRUE(tap->SetDisplayTabCount(4));
        ASSERT_TRUE(t.wheel->SetSelectedItemIndex(2));
        EXPECT_TRUE(same(t.wheel->LoadWheelBg(), 19));
        ASSERT_TRUE(t.wheel->SetTitlePosition(WHEELLIST_TITLE_RIGHT));
        // Title beside: one visible tab is refused on a key handset.
        EXPECT_FALSE(tap->SetDisplayTabCount(1));
        ASSERT_TRUE(t.wheel->SetTitlePosition(WHEELLIST_TITLE_LEFT));
        ASSERT_TRUE(tap->SetDisplayTabCount(1));
        EXPECT_TRUE(same(t.wheel->LoadWheelBg(), 26));
        ASSERT_TRUE(tap->SetDisplayTabCount(3));
        ASSERT_TRUE(t.wheel->SetSelectedItemIndex(4));  // window 2..4
        EXPECT_TRUE(same(t.wheel->LoadWheelBg(), 31));
        capture::ExpectReports(ASSERTION_REQUIRE,
                               "maxTabCount > 0 && maxTabCount < WHEELLIST_SHOW_TAB_COUNT_MAX");
        EXPECT_FALSE(tap->SetDisplayTabCount(5));
      }));
}

TEST(WsWheelListLook, TouchHandsetTakesOneTabWithTheTitleAbove) {
  EXPECT_EQ(KN_STOP_IDLE, WheelRunRig(TRUE, [] {
              WheelRig t(WHEELLIST_STYLE_TAB, 5);
              TASK_ASSERT(ASSERT_NE(t.wheel, nullptr));
              CWsWheelListTap* tap = dynamic_cast<CWsWheelListTap*>(t.wheel);
              ASSERT_TRUE(t.wheel->SetTitlePosition(WHEELLIST_TITLE_TOP));
              EXPECT_TRUE(tap->SetDisplayTabCount(1));  // a touch handset takes it
              // The wheel area grows by the title line above the tabs.
              EXPECT_EQ(WsGetShape(t.wheel, WS_SHAPE_WHEELLIST_TAB_HEIGHT) +
                            WsGetShape(t.wheel, WS_SHAPE_WHEELLIST_TAB_LABEL_HEIGHT),
                        t.wheel->GetWheelAreaHeight());
              EXPECT_EQ(t.wheel->GetWheelAreaHeight(), t.wheel->GetClientRect().y);
            }));
}

// The touch tab row: arrows only while there are more pages than visible
// tabs; a title position other than LEFT is not drawn at all.
TEST(WsWheelListLook, TouchTabRowArrowsAndTitlePosition) {
  struct Case {
    int pages;
    int title;
    bool arrows;
    bool tabs;
  };
  const Case cases[] = {{5, WHEELLIST_TITLE_LEFT, true, true},
                        {3, WHEELLIST_TITLE_LEFT, false, true},
                        {5, WHEELLIST_TITLE_TOP, false, false}};
  EXPECT_EQ(KN_STOP_IDLE, WheelRunRig(TRUE, [&cases] {
              for (const Case& c : cases) {
                SCOPED_TRACE(c.pages * 10 + c.title);
                WheelRig t(WHEELLIST_STYLE_TAB, c.pages);
                TASK_ASSERT(ASSERT_NE(t.wheel, nullptr));
                WheelTabBitmaps bm;
                bm.Give(t.wheel);
                ASSERT_TRUE(t.wheel->SetTitlePosition(c.title));
                t.DrawMain();
                EXPECT_EQ(t.wheel->GetTouchLeftArrowRect().w > 0, c.arrows);
                EXPECT_EQ(t.wheel->GetTouchTabRect(0).w > 0, c.tabs);
                if (c.tabs) EXPECT_GT(t.wheel->GetTouchTabRect(2).w, 0);
              }
            }));
}

// ---- Sliding title
// ------------------------------------------------------------------------------------

// A title wider than its place slides one step every 200 ms while the list
// is visible; a title that fits has no timer; a key turn resets the slide.
TEST(WsWheelListTitle, LongTitlesSlideShortOnesStay) {
  EXPECT_EQ(KN_STOP_IDLE, WheelRunRig(TRUE, [] {
              WheelRig t(WHEELLIST_STYLE_NORMAL, 0);
              TASK_ASSERT(ASSERT_NE(t.wheel, nullptr));
              ASSERT_TRUE(t.Add(WheelPage::Simple, "Short"));
              ASSERT_TRUE(t.Add(WheelPage::Simple,
                                "A title much too long for the wheel area of this list"));
              t.DrawMain();
              EXPECT_EQ(nullptr, t.wheel->GetSlideTimer());
              ASSERT_TRUE(t.wheel->SetSelectedItemIndex(1));
              t.DrawMain();
              TASK_ASSERT(ASSERT_NE(nullptr, t.wheel->GetSlideTimer()));
              const HTEXT h = t.wheel->GetTitleTextHandle(1);
              const INT32 p0 = WmTextGetSlidingPosition(h);
              AdvanceMs(450);
              EXPECT_NE(WmTextGetSlidingPosition(h), p0);
              EXPECT_NE(nullptr, t.wheel->GetSlideTimer());
              // Hidden: the next step ends the timer.
              Mgr()->_HideWindow(t.hMain, __FILE__, __LINE__);
              AdvanceMs(450);
              EXPECT_EQ(nullptr, t.wheel->GetSlideTimer());
            }));
}

// ---- Looks (goldens)
// ------------------------------------------------------------------------------------

// The drawn wheel areas: the normal look with its arrows and centred
// title (touch), the folder look with its window of five, the touch tab
// row with arrows and title, the text tabs and the layered tabs (key
// handset).
TEST(WsWheelListLook, GoldenNormalTouch) {
  EXPECT_EQ(KN_STOP_IDLE, WheelRunRig(TRUE, [] {
              WheelRig t(WHEELLIST_STYLE_NORMAL, 3);
              TASK_ASSERT(ASSERT_NE(t.wheel, nullptr));
              ASSERT_TRUE(t.wheel->SetSelectedItemIndex(1));
              t.DrawMain();
              EXPECT_TRUE(PanelMatches(GOLDEN_DIR "/wheel_normal_touch.png"));
            }));
}

TEST(WsWheelListLook, GoldenFolder) {
  EXPECT_EQ(
      KN_STOP_IDLE, WheelRunRig(FALSE, [] {
        WheelRig t(WHEELLIST_STYLE_FOLDER_ICON, 7);
        TASK_ASSERT(ASSERT_NE(t.wheel, nullptr));
        ASSERT_TRUE(t.wheel->SetArrowStyle(WHEELLIST_ARROW_POS_LEFT, WHEELLIST_ARROW_STYLE_PAGE));
        ASSERT_TRUE(t.wheel->SetSelectedItemIndex(5));  // window 1..5
        t.DrawMain();
        EXPECT_TRUE(PanelMatches(GOLDEN_DIR "/wheel_folder.png"));
      }));
}

TEST(WsWheelListLook, GoldenTabTouch) {
  EXPECT_EQ(KN_STOP_IDLE, WheelRunRig(TRUE, [] {
              WheelRig t(WHEELLIST_STYLE_TAB, 5);
              TASK_ASSERT(ASSERT_NE(t.wheel, nullptr));
              WheelTabBitmaps bm;
              bm.Give(t.wheel);
              ASSERT_TRUE(t.wheel->SetSelectedItemIndex(1));
              t.DrawMain();
              EXPECT_TRUE(PanelMatches(GOLDEN_DIR "/wheel_tab_touch.png"));
            }));
}

TEST(WsWheelListLook, GoldenTabText) {
  EXPECT_EQ(
      KN_STOP_IDLE, WheelRunRig(FALSE, [] {
        WheelRig t(WHEELLIST_STYLE_TAB_TEXT, 3);
        TASK_ASSERT(ASSERT_NE(t.wheel, nullptr));
        WheelTabBitmaps bm;
        bm.Give(t.wheel);
        ASSERT_TRUE(t.wheel->SetWheelAreaHeight(60));
        CWsWheelListTap* tap = dynamic_cast<CWsWheelListTap*>(t.wheel);
        ASSERT_TRUE(tap->SetTabAlign(WHEELLIST_TAB_ALIGN_CENTER | WHEELLIST_TAB_ALIGN_MIDDLE));
        for (int i = 0; i < 3; ++i) ASSERT_TRUE(tap->SetTitleTextRect(i, WmRect{0, 22, 28, 14}));
        ASSERT_TRUE(t.wheel->SetSelectedItemIndex(2));
        t.DrawMain();
        EXPECT_EQ(t.wheel->GetTouchTabRect(0).x, (240 - 28 * 3) / 2);
        EXPECT_TRUE(PanelMatches(GOLDEN_DIR "/wheel_tab_text.png"));
      }));
}

TEST(WsWheelListLook, GoldenTabLayered) {
  EXPECT_EQ(KN_STOP_IDLE, WheelRunRig(FALSE, [] {
              WheelRig t(WHEELLIST_STYLE_TAB_LAYERED, 3);
              TASK_ASSERT(ASSERT_NE(t.wheel, nullptr));
              ASSERT_TRUE(t.wheel->SetSelectedItemIndex(1));
              t.DrawMain();
              EXPECT_EQ(WsGetShape(t.wheel, WS_SHAPE_WHEELLIST_TAB_LAYERED_TEXT_LEFTMARGIN) +
                            WsGetShape(t.wheel, WS_SHAPE_WHEELLIST_TAB_LAYERED_TEXT_INTERVAL),
                        t.wheel->GetTitleTextRect().x);
              EXPECT_TRUE(PanelMatches(GOLDEN_DIR "/wheel_tab_layered.png"));
            }));
}

// A wheel list without pages draws nothing and answers FALSE.
TEST(WsWheelListLook, EmptyListDrawsNothing) {
  EXPECT_EQ(KN_STOP_IDLE, WheelRunRig(TRUE, [] {
              WheelRig t(WHEELLIST_STYLE_NORMAL, 0);
              TASK_ASSERT(ASSERT_NE(t.wheel, nullptr));
              WmEvent e = {};
              EXPECT_FALSE(t.wheel->Draw(WindowSetState(), e));
              EXPECT_EQ(1u, WsLines("No items are in WheelList").size());
            }));
}

// On a key handset only the wheel list that owns the focused page slides
// its title: the timer runs while a page has the focus and ends at the
// next step once the focus is elsewhere.
TEST(WsWheelListTitle, KeyHandsetSlidesOnlyWithTheFocusInAPage) {
  EXPECT_EQ(KN_STOP_IDLE, WheelRunRig(FALSE, [] {
              WheelRig t(WHEELLIST_STYLE_NORMAL, 0);
              TASK_ASSERT(ASSERT_NE(t.wheel, nullptr));
              ASSERT_TRUE(t.Add(WheelPage::Simple,
                                "A title much too long for the wheel area of this list"));
              Mgr()->_SetFocusWindow(t.wheel->GetHandle(), __FILE__, __LINE__);
              EXPECT_EQ(t.pages[0], CWsLibGetFocusWindowByMain(t.hMain));
              t.DrawMain();
              EXPECT_TRUE(Mgr()->IsVisibleWindow(t.hMain));
              EXPECT_TRUE(t.wheel->NeedTextSlideTimer());
              EXPECT_TRUE(WmTextIsActionOn(t.wheel->GetTitleTextHandle(0)));
              EXPECT_NE(nullptr, t.wheel->GetSlideTimer());
              CWsSimple* other = CWsSimple::Create(t.hMain, 0, 0, 10, 10);
              TASK_ASSERT(ASSERT_NE(other, nullptr));
              Mgr()->_SetFocusWindow(other->GetHandle(), __FILE__, __LINE__);
              AdvanceMs(250);
              EXPECT_EQ(nullptr, t.wheel->GetSlideTimer());
            }));
}

// The normal look centres an icon and its title as one block when they
// fit, and puts the title right of the icon.
TEST(WsWheelListLook, IconAndTitleAreCentredAsOneBlock) {
  EXPECT_EQ(KN_STOP_IDLE, WheelRunRig(TRUE, [] {
              WheelRig t(WHEELLIST_STYLE_NORMAL, 2);
              TASK_ASSERT(ASSERT_NE(t.wheel, nullptr));
              WheelTabBitmaps bm;
              TASK_ASSERT(ASSERT_NE(bm.focus, nullptr));
              ASSERT_TRUE(t.wheel->SetItemIcon(0, bm.focus));
              t.DrawMain();
              INT32 tw = 0, th = 0;
              std::vector<MCHAR> title = WheelM("Page 0");
              // The title is measured in the font the text object draws with.
              HFNT font = WsGetFont(t.wheel, WS_FONT_WHEELLIST);
              if (WmGetFontMaxHeight(font) <= 0) font = WmGetDefaultFont();
              ASSERT_TRUE(WmGetTextExtent(font, title.data(), &tw, &th));
              EXPECT_GT(tw, 0);
              const int mo = WsGetShape(t.wheel, WS_SHAPE_SPIN_WHEELARROW_OUTER_MARGIN);
              const int mb = WsGetShape(t.wheel, WS_SHAPE_SPIN_LEFTRIGHT_BITMAP_MARGIN);
              const int leftX = WsGetShape(t.wheel, WS_SHAPE_SPIN_LEFTRIGHT_INNER_MARGIN);
              const int arrowW = 18;  // the spin file's wheel arrows
              const int x = mo + leftX + arrowW;
              const int w = (t.wheel->GetWindowRect().w - arrowW) - x - mo;
              const int iw = bm.focus->rectW;
              const int iconX = x + (w - mb - tw - iw) / 2;
              EXPECT_EQ(iconX + iw + mb, t.wheel->GetTitleTextRect().x);
              EXPECT_EQ(x + w - 2 * mb - iconX - iw, t.wheel->GetTitleTextRect().w);
              EXPECT_EQ(WM_ALIGN_LEFT | WM_ALIGN_MIDDLE,
                        WmTextGetAlign(t.wheel->GetTitleTextHandle(0)));
              // Without an icon the title takes the whole box, centred.
              ASSERT_TRUE(t.wheel->SetSelectedItemIndex(1));
              t.DrawMain();
              EXPECT_EQ(x, t.wheel->GetTitleTextRect().x);
              EXPECT_EQ(WM_ALIGN_CENTER | WM_ALIGN_MIDDLE,
                        WmTextGetAlign(t.wheel->GetTitleTextHandle(1)));
              // Icons belong to the normal, layered and user-setting looks only.
              WheelRig tabs(WHEELLIST_STYLE_TAB, 1);
              EXPECT_FALSE(tabs.wheel->SetItemIcon(0, bm.focus));
            }));
}

// The user-setting look needs its strip height before it draws; the
// draw of the wheel area is refused until then.
TEST(WsWheelListLook, UserSettingLookNeedsItsHeight) {
  EXPECT_EQ(KN_STOP_IDLE, WheelRunRig(TRUE, [] {
              WheelRig t(WHEELLIST_STYLE_USER_SETTING, 1);
              TASK_ASSERT(ASSERT_NE(t.wheel, nullptr));
              EXPECT_EQ(0, t.wheel->GetWheelAreaHeight());
              capture::ExpectReports(ASSERTION_REQUIRE, "m_nWheelAreaHeight > 0");
              t.DrawMain();
              ASSERT_TRUE(t.wheel->SetWheelAreaHeight(50));
              EXPECT_EQ(50, t.wheel->GetClientRect().y);
              capture::ExpectReports(ASSERTION_REQUIRE, "rcWheelBox.w > 0 && rcWheelBox.h > 0");
              t.DrawMain();  // no title box yet
              CWsWheelListTap* none = dynamic_cast<CWsWheelListTap*>(t.wheel);
              EXPECT_EQ(nullptr, none);
            }));
}
