// Tests of the main window: the style filter and the client rectangle of
// each style (a table over the 240 x 320 shapes), the settings' refusals,
// the hide notifications a main window drawn over another sends, the
// expose a main window posts when its root goes (and does not when a
// sibling remains), the application-manager entries, and the gray-fade
// helpers, and the phone-status hand-over to the indicator bar.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "BootMgr.h"
#include "CWsIndicator.h"
#include "CWsMain.h"
#include "CWsMainSoftkey.h"
#include "CWsMenuBox.h"
#include "CWsPopup.h"
#include "CWsPriorPopup.h"
#include "DevPhoneStatus.h"
#include "EventMgr.h"
#include "WmGrpInterfaceCIF.h"
#include "WsTestRig.h"
#include "appmgr/AppMgr.h"
#include "paged/WmePlayer.h"

namespace {

using namespace wstest;

// Records the notifications (NotifySpy) and every hide and expose the
// window hears.
class MainSpy : public NotifySpy {
 public:
  // One hide or expose, cut down to the values the tests compare. param2 is taken from exposes;
  // for a hide it is stored as 0.
  struct Heard {
    UINT16 type;
    HWIN hSrc;
    UINT16 eType;
    UINT16 param2;
  };
  // The entry is made before the base class handles the event, so it is there whatever the base
  // does, and the base's answer is passed on unchanged. Expose works in the same way.
  BOOL Hide(WmState* s, const WmEvent& e) override {
    heard.push_back(Heard{EV_HIDE, e.hide.hSrcWindow, e.hide.eType, 0});
    return NotifySpy::Hide(s, e);
  }
  BOOL Expose(WmState* s, const WmEvent& e) override {
    heard.push_back(Heard{EV_EXPOSE, e.expose.hSrcWindow, e.expose.eType, e.expose.param2});
    return NotifySpy::Expose(s, e);
  }
  // Matches event type and source alone; kind and param2 are ignored. A source of -1 counts the
  // events that name no source window.
  int Count(UINT16 type, HWIN hSrc) const {
    int n = 0;
    for (const Heard& h : heard)
      if (h.type == type && h.hSrc == hSrc) ++n;
    return n;
  }
  // Grows until a test clears it. Tests clear it, and often the inherited records, after set-up so
  // that later checks see just the step under test.
  std::vector<Heard> heard;
};

// Every main window made through here is 240 x 320 on SCREEN_0, the size the expected rectangles
// are worked out for. Without pListeners the window gets no listener from the test.
CWsMain* MainNewMain(HWIN hRoot, INT32 style, WsListenerVector* pListeners = nullptr) {
  return CWsMain::Create(hRoot, SCREEN_0, style, 0, 0, 240, 320, pListeners);
}

// Uses EXPECT, so a destroy that fails is reported and the rest of the test's clean-up still runs.
void MainDestroyWin(HWIN h) { EXPECT_TRUE(WmManagerDestroyWindow(Mgr(), h, TRUE, FALSE)); }

// Draws at once but does not call ShowWindow. Tests that need the window to be found as the
// topmost visible one call ShowWindow as well.
void DrawWin(HWIN h) { EXPECT_TRUE(Mgr()->_DrawWindow(h, TRUE, __FILE__, __LINE__)); }

// ---- Style filter and client rectangle -------------------------------------------------------

struct StyleCase {
  // Printed with a failure to tell which row of the table went wrong.
  const char* name;
  // The style as a caller would pass it, before filtering.
  INT32 style;
  INT32 filtered;  // without MAIN_STYLE_DISPLAY_DIRECTION
  WmRect client;   // on a 240 x 320 SCREEN_0 main window
};

// Shapes of the 240 x 320 table: indicator 21, title / menu title / small
// title 50, wizard title 52, soft keys 46, over the keypad 42, wizard soft
// keys 50, vertical soft keys 30 wide, tool box 42 high and 0 wide,
// landscape-only column (VERTICAL2) nothing in portrait.
const StyleCase kStyleCases[] = {
    {"plain", MAIN_STYLE_NORMAL, 0, {0, 0, 240, 320}},
    {"title", MAIN_STYLE_TITLE, MAIN_STYLE_TITLE, {0, 50, 240, 270}},
    {"menu title becomes title", MAIN_STYLE_MENU_TITLE, MAIN_STYLE_TITLE, {0, 50, 240, 270}},
    {"simple title becomes title", MAIN_STYLE_SIMPLE_TITLE, MAIN_STYLE_TITLE, {0, 50, 240, 270}},
    {"title with spin drops title",
     MAIN_STYLE_TITLE | MAIN_STYLE_SPIN_TITLE,
     MAIN_STYLE_SPIN_TITLE,
     {0, 50, 240, 270}},
    {"star sharp becomes spin",
     MAIN_STYLE_TITLE | MAIN_STYLE_STAR_SHARP_TITLE,
     MAIN_STYLE_SPIN_TITLE,
     {0, 50, 240, 270}},
    {"small title", MAIN_STYLE_SMALL_TITLE, MAIN_STYLE_SMALL_TITLE, {0, 50, 240, 270}},
    {"indicator title soft keys",
     MAIN_STYLE_INDICATOR | MAIN_STYLE_TITLE | MAIN_STYLE_SOFTKEY,
     MAIN_STYLE_INDICATOR | MAIN_STYLE_TITLE | MAIN_STYLE_SOFTKEY,
     {0, 71, 240, 203}},
    {"wizard excludes every other bit",
     MAIN_STYLE_SETUP_WIZARD | MAIN_STYLE_SOFTKEY | MAIN_STYLE_INDICATOR | MAIN_STYLE_DAM_BG,
     MAIN_STYLE_SETUP_WIZARD,
     {0, 52, 240, 218}},
    {"vertical soft keys",
     MAIN_STYLE_INDICATOR | MAIN_STYLE_SOFTKEY_VERTICAL,
     MAIN_STYLE_INDICATOR | MAIN_STYLE_SOFTKEY_VERTICAL,
     {0, 21, 210, 299}},
    {"vertical soft keys win over bottom ones",
     MAIN_STYLE_SOFTKEY_VERTICAL | MAIN_STYLE_SOFTKEY,
     MAIN_STYLE_SOFTKEY_VERTICAL | MAIN_STYLE_SOFTKEY,
     {0, 0, 210, 320}},
    {"landscape column in portrait",
     MAIN_STYLE_SOFTKEY_VERTICAL2,
     MAIN_STYLE_SOFTKEY_VERTICAL2,
     {0, 0, 240, 320}},
    {"soft keys over the keypad",
     MAIN_STYLE_SOFTKEY_OVERLAY_KEYPAD,
     MAIN_STYLE_SOFTKEY_OVERLAY_KEYPAD,
     {0, 0, 240, 278}},
    {"indicator over the keypad leaves the bar's row",
     MAIN_STYLE_INDICATOR_OVERLAY_KEYPAD,
     MAIN_STYLE_INDICATOR_OVERLAY_KEYPAD,
     {0, 0, 240, 320}},
    {"tool box", MAIN_STYLE_TOOLBOX, MAIN_STYLE_TOOLBOX, {0, 0, 240, 278}},
    {"tool box and soft keys",
     MAIN_STYLE_TOOLBOX | MAIN_STYLE_SOFTKEY,
     MAIN_STYLE_TOOLBOX | MAIN_STYLE_SOFTKEY,
     {0, 0, 240, 232}},
};

// The filter is a static function of the style word alone, so this test needs no rig and no
// window.
TEST(WsMainStyle, FilterOverTheTable) {
  // For example, a title together with a star sharp title comes out as the spin title alone, and
  // the wizard style drops the soft key, indicator and background bits passed with it.
  for (const StyleCase& c : kStyleCases)
    EXPECT_EQ(CWsMain::FilteringMainWindowStyle(c.style), c.filtered) << c.name;
  // Filtering is stable: a filtered word filters to itself.
  for (const StyleCase& c : kStyleCases)
    EXPECT_EQ(CWsMain::FilteringMainWindowStyle(c.filtered), c.filtered) << c.name;
}

TEST(WsMainStyle, CreatedWindowTakesTheFilteredStyleAndItsClientRectangle) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();
              // Each row makes and destroys its own window, so no row runs with the window of
              // another still there.
              for (const StyleCase& c : kStyleCases) {
                // Adds the row's name to each failure inside the loop, since the checks below do
                // not print it themselves.
                SCOPED_TRACE(c.name);
                CWsMain* m = MainNewMain(hDefaultMain, c.style);
                ASSERT_NE(m, nullptr);
                // Without MAIN_STYLE_DISPLAY_DIRECTION the window takes
                // it, wishing the vertical direction.
                EXPECT_EQ(m->GetWindowStyle(), c.filtered | MAIN_STYLE_DISPLAY_DIRECTION);
                EXPECT_EQ(m->GetDisplayDirection(), MAIN_DISPLAY_DIRECTION_VERTICAL);
                // The client area is what the furniture leaves. Indicator, title and soft keys: y
                // is 21 + 50 = 71 and the height 320 - 71 - 46 = 203. Wizard: 320 - 52 - 50 = 218.
                // Tool box with soft keys: 320 - 42 - 46 = 232. Vertical soft keys take width
                // instead: 240 - 30 = 210.
                const WmRect r = m->GetClientRect();
                EXPECT_EQ(r.x, c.client.x);
                EXPECT_EQ(r.y, c.client.y);
                EXPECT_EQ(r.w, c.client.w);
                EXPECT_EQ(r.h, c.client.h);
                EXPECT_EQ(m->GetWindowType(), WINDOW_MAIN);
                EXPECT_STREQ(m->GetClassName(), "CWsMain");
                MainDestroyWin(m->GetHandle());
              }
            }));
}

TEST(WsMainStyle, MasksAndDirectionBitKept) {
  EXPECT_TRUE(CWsMain::IsTitleMainStyle(MAIN_STYLE_SMALL_TITLE));
  // The wizard style counts as a soft key style without the soft key bit, in line with the 50 rows
  // its client area gives up at the bottom.
  EXPECT_TRUE(CWsMain::IsSoftkeyMainStyle(MAIN_STYLE_SETUP_WIZARD));
  EXPECT_TRUE(CWsMain::IsIndicatorMainStyle(MAIN_STYLE_INDICATOR_OVERLAY_KEYPAD));
  // The secondary indicator is not counted as an indicator style, although the one over the keypad
  // is.
  EXPECT_FALSE(CWsMain::IsIndicatorMainStyle(MAIN_STYLE_SEC_INDICATOR));
  // The star sharp bit is no title style by itself; the filter turns it into the spin title.
  EXPECT_FALSE(CWsMain::IsTitleMainStyle(MAIN_STYLE_STAR_SHARP_TITLE));
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();
              CWsMain* m =
                  MainNewMain(hDefaultMain, MAIN_STYLE_DISPLAY_DIRECTION | MAIN_STYLE_TITLE);
              ASSERT_NE(m, nullptr);
              EXPECT_EQ(m->GetWindowStyle(), MAIN_STYLE_DISPLAY_DIRECTION | MAIN_STYLE_TITLE);
              // A caller that passes the direction bit itself gets no wished direction. The
              // vertical wish of the table test comes from the window adding the bit on its own,
              // which is also the case that logs the line checked next.
              EXPECT_EQ(m->GetDisplayDirection(), MAIN_DISPLAY_DIRECTION_NONE);
              EXPECT_TRUE(WsLines("The main style isn't MAIN_STYLE_DISPLAY_DIRECTION").empty());
              MainDestroyWin(m->GetHandle());
            }));
}

TEST(WsMainSettings, RefusalsKeepTheOldValues) {
  EXPECT_EQ(
      KN_STOP_IDLE, RunWidgetRig([] {
        harness::ExpectHeapBlocksLeft();
        CWsMain* m = MainNewMain(hDefaultMain, MAIN_STYLE_DAM_BG);
        ASSERT_NE(m, nullptr);
        // The count does not go below zero: a decrease at 0 answers FALSE and leaves 0. After one
        // increase the same call succeeds and leads back to 0.
        EXPECT_FALSE(m->DecreasePopupReferenceCount());
        EXPECT_EQ(m->GetPopupReferenceCount(), 0);
        m->IncreasePopupReferenceCount();
        EXPECT_TRUE(m->DecreasePopupReferenceCount());
        EXPECT_EQ(m->GetPopupReferenceCount(), 0);
        EXPECT_TRUE(m->SetMainUserVariable(7));
        // Zero is refused as a value, so the 7 stored before it must still be there.
        EXPECT_FALSE(m->SetMainUserVariable(0));
        EXPECT_EQ(m->GetMainUserVariable(), 7u);
        // A number that is no direction is refused; the accepted value after it shows that the
        // setter itself works.
        EXPECT_FALSE(m->SetInitialDisplayDirection(13));
        EXPECT_TRUE(m->SetInitialDisplayDirection(MAIN_DISPLAY_DIRECTION_HOLD));
        EXPECT_EQ(m->GetInitialDisplayDirection(), MAIN_DISPLAY_DIRECTION_HOLD);
        const MCHAR text[] = {'A', 0};
        EXPECT_TRUE(m->SetMainTitleText(text));  // the display engine's picture: kept
        // The call above answers TRUE although no title is set on a window of this style. The
        // answer does not tell the two cases apart, so the logged line is checked.
        EXPECT_EQ(WsLines("return w/o setting title when main style is MAIN_STYLE_DAM_BG").size(),
                  1u);
        // The getter returns success and hands the value out through the pointer. b starts as
        // FALSE, so the TRUE found afterwards must have come from the call.
        BOOL b = FALSE;
        EXPECT_TRUE(m->GetMainExposeEvent(&b));
        EXPECT_TRUE(b);
        EXPECT_TRUE(m->GetMainThemeBgEnable());
        EXPECT_TRUE(m->GetAutoDrawShow());
        // A full popup list refuses more.
        for (int i = 0; i < WS_MAIN_POPUP_MAX; ++i) EXPECT_TRUE(m->RegisterPopupWindow(100 + i));
        // The list stores bare numbers here: 100 and up are accepted without being windows. With
        // WS_MAIN_POPUP_MAX of them in place, one more is refused.
        EXPECT_FALSE(m->RegisterPopupWindow(999));
        // Taking out the first entry moves the others up, so index 0 then holds 101. The same
        // handle cannot be taken out twice.
        EXPECT_TRUE(m->UnregisterPopupWindow(100));
        EXPECT_FALSE(m->UnregisterPopupWindow(100));
        EXPECT_EQ(m->GetRegisteredPopupCount(), WS_MAIN_POPUP_MAX - 1);
        EXPECT_EQ(m->GetRegisteredPopup(0), 101);
        // Without the direction bit (a second toggle takes it off) no
        // direction is taken; the report names the window.
        EXPECT_TRUE(m->DisableDisplayDirection());
        const char* kBit = "GetWindowStyle() & MAIN_STYLE_DISPLAY_DIRECTION";
        // The refusal is reported with this expression. It has to be announced before the call
        // that raises it, and the same text is used afterwards to pick the report out.
        capture::ExpectReports(ASSERTION_REQUIRE, kBit);
        EXPECT_FALSE(m->SetDisplayDirection(MAIN_DISPLAY_DIRECTION_HORIZONTAL));
        const std::vector<capture::Report> r = ReportsWith(ASSERTION_REQUIRE, kBit);
        // The next line reads r[0], so exactly one report must be there before the test goes on.
        TASK_ASSERT(ASSERT_EQ(r.size(), 1u));
        EXPECT_EQ(r[0].message, "handle = " + std::to_string(m->GetHandle()) +
                                    " \t the main window style isn't MAIN_STYLE_DISPLAY_DIRECTION");
        MainDestroyWin(m->GetHandle());
      }));
}

// ---- Creation under the priority root and look-ups

TEST(WsMainCreate, MainForPopupCoversTheScreenUnderThePriorityRoot) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();
              // An ordinary main window under the default root, there as the neighbour for the
              // look-ups across the two roots at the end.
              CWsMain* base = MainNewMain(hDefaultMain, MAIN_STYLE_NORMAL);
              ASSERT_NE(base, nullptr);
              // This creator returns a handle, not an object as Create does, so the object is
              // fetched through GetMainWindow.
              const HWIN h = CWsMain::CreateMainForPopup(SCREEN_0);
              ASSERT_NE(h, -1);
              CWsMain* p = CWsMain::GetMainWindow(h);
              ASSERT_NE(p, nullptr);
              EXPECT_TRUE(p->IsPriorPopupMain());
              // The popup style gets the direction bit added as an ordinary one does, but the
              // wished direction is all four instead of vertical.
              EXPECT_EQ(p->GetWindowStyle(), MAIN_STYLE_POPUP | MAIN_STYLE_DISPLAY_DIRECTION);
              EXPECT_EQ(p->GetAuxiliaryWindowType(), WINDOW_INTERNAL_STYLE_PRIOR_MAIN);
              EXPECT_EQ(p->GetDisplayDirection(), MAIN_DISPLAY_DIRECTION_ALL_FOUR_DIRECTION);
              EXPECT_EQ(p->GetWindowRect().w, 240);
              EXPECT_EQ(p->GetWindowRect().h, 320);
              const HWIN hPriorRoot = Mgr()->GetPriorRootWindow(SCREEN_0);
              ASSERT_NE(hPriorRoot, -1);
              // The window hangs below the priority root of the screen, not below hDefaultMain,
              // which is the parent of base.
              EXPECT_EQ(Mgr()->GetParentWindowHandle(WINDOWTREE_CREATE_ORDER, h), hPriorRoot);
              EXPECT_EQ(CWsPriorPopup::GetPriorPopupMain(SCREEN_0), h);
              EXPECT_EQ(WsLines("WsCreatePriorPopup: Create New prior Main Window").size(), 1u);
              // Look-ups: not a main window answers null; the neighbours of
              // the two mains in the creation tree across the two roots.
              EXPECT_EQ(CWsMain::GetMainWindow(hPriorRoot), nullptr);
              EXPECT_EQ(CWsMain::GetMainWindow((HWIN)-1), nullptr);
              // Which of the two roots comes first in the creation tree is left open, so the test
              // asks the tree. The look-ups must then step from the last main of one root to the
              // main of the next, in both directions.
              const bool priorFirst =
                  Mgr()->GetNextWindowHandle(WINDOWTREE_CREATE_ORDER, hPriorRoot) == hDefaultMain;
              if (priorFirst) {
                EXPECT_EQ(CWsMain::GetNextSiblingByMainWindow(p), base);
                EXPECT_EQ(CWsMain::GetPrevSiblingByMainWindow(base), p);
              } else {
                EXPECT_EQ(CWsMain::GetNextSiblingByMainWindow(base), p);
                EXPECT_EQ(CWsMain::GetPrevSiblingByMainWindow(p), base);
              }
              MainDestroyWin(h);
              // The library keeps the handle of the priority main for each screen. It is set back
              // to -1 here because the window it names has just been destroyed.
              CWsPriorPopup::SetPriorPopupMain(SCREEN_0, -1);
              MainDestroyWin(base->GetHandle());
            }));
}

// ---- Hide notifications -------------------------------------------------------------------------

TEST(WsMainHide, SecondMainDrawnTellsTheFirstItIsHidden) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();
              // The listener vectors hold pointers to these spies, so the spies are declared first
              // and live until both main windows are destroyed at the end.
              MainSpy spy1, spy2;
              WsListenerVector l1{&spy1}, l2{&spy2};
              CWsMain* m1 = MainNewMain(hDefaultMain, MAIN_STYLE_NORMAL, &l1);
              ASSERT_NE(m1, nullptr);
              const HWIN h1 = m1->GetHandle();
              // Drawing makes this the last shown main window, and that is the one told about a
              // hide when another main is drawn.
              DrawWin(h1);
              EXPECT_EQ(Mgr()->GetLastShownMainWindow(), h1);
              // Drops what the window's own creation and first drawing left in the spy.
              spy1.records.clear();
              spy1.heard.clear();

              CWsMain* m2 = MainNewMain(hDefaultMain, MAIN_STYLE_NORMAL, &l2);
              ASSERT_NE(m2, nullptr);
              const HWIN h2 = m2->GetHandle();
              // The new main slides over the first.
              ASSERT_FALSE(spy1.records.empty());
              // Creating the second main is enough to send this; it has not been drawn yet. The
              // records are then cleared so the hide below can be put down to the drawing.
              EXPECT_EQ(spy1.records[0].code, MAIN_NOTIFY_SLIDEEFFECT);
              spy1.records.clear();

              DrawWin(h2);
              // MAIN_NOTIFY_HIDE from the second, sent by an ordinary main (1) ...
              int hides = 0;
              // Other notifications may arrive as well, so they are passed over; of the hides
              // there must be exactly one, and it must name the second main as source.
              for (const NotifyRecord& r : spy1.records) {
                if (r.code != MAIN_NOTIFY_HIDE) continue;
                ++hides;
                EXPECT_EQ(r.hSrc, h2);
                EXPECT_EQ(r.param1, (ULONG)MAIN_HIDE_BY_MAIN);
              }
              EXPECT_EQ(hides, 1);
              // ... then EV_HIDE processed at once with the same source and kind.
              bool sawHide = false;
              // The heard list was last cleared before the second main was made, so it may hold
              // more than this event. One entry with the right source and kind is enough.
              for (const MainSpy::Heard& h : spy1.heard)
                if (h.type == EV_HIDE && h.hSrc == h2 && h.eType == MAIN_HIDE_BY_MAIN)
                  sawHide = true;
              EXPECT_TRUE(sawHide);
              // The drawing window itself hears nothing of the kind.
              for (const NotifyRecord& r : spy2.records) EXPECT_NE(r.code, MAIN_NOTIFY_HIDE);
              EXPECT_EQ(Mgr()->GetLastShownMainWindow(), h2);

              // Drawn again while on top and drawn: no new hide.
              spy1.records.clear();
              spy1.heard.clear();
              // The second main is now the last shown one itself, so drawing it again has no other
              // main to hide. Both lists were cleared just before, which makes an absence of
              // entries meaningful.
              DrawWin(h2);
              for (const NotifyRecord& r : spy1.records) EXPECT_NE(r.code, MAIN_NOTIFY_HIDE);
              EXPECT_EQ(spy1.Count(EV_HIDE, h2), 0);

              MainDestroyWin(h2);
              MainDestroyWin(h1);
            }));
}

TEST(WsMainHide, NoHideToADestroyedWindowNorToItself) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();
              MainSpy spy1;
              WsListenerVector l1{&spy1};
              CWsMain* m1 = MainNewMain(hDefaultMain, MAIN_STYLE_NORMAL, &l1);
              ASSERT_NE(m1, nullptr);
              const HWIN h1 = m1->GetHandle();
              // After this the last shown main is m1, so the hide it is asked to send next would
              // go to itself. The call answers FALSE and no notification is recorded.
              DrawWin(h1);
              // The last shown main is the window itself.
              EXPECT_FALSE(m1->SendHideEvent(h1));
              for (const NotifyRecord& r : spy1.records) EXPECT_NE(r.code, MAIN_NOTIFY_HIDE);

              CWsMain* m2 = MainNewMain(hDefaultMain, MAIN_STYLE_NORMAL);
              ASSERT_NE(m2, nullptr);
              const HWIN h2 = m2->GetHandle();
              // This sets the mark alone; the window still exists and its listener still works, so
              // silence in the spy comes from the mark being looked at.
              m1->SetAlreadyDestroyed(TRUE);
              spy1.records.clear();
              DrawWin(h2);
              for (const NotifyRecord& r : spy1.records) EXPECT_NE(r.code, MAIN_NOTIFY_HIDE);
              // The line shows that the hide was considered and dropped for this reason, not that
              // the drawing never came to it.
              EXPECT_EQ(WsLines("is Already Destroyed. Ignore EV_HIDE event").size(), 1u);
              // The mark is taken off again so that the window goes through its real destruction
              // below as an ordinary one.
              m1->SetAlreadyDestroyed(FALSE);
              MainDestroyWin(h2);
              MainDestroyWin(h1);
            }));
}

// ---- Expose when a root goes --------------------------------------------------------------------

// Exposes posted by a main window's destruction: no source window, kind 1.
int RootGoneExposes(const MainSpy& spy) { return spy.Count(EV_EXPOSE, -1); }

// A main window whose background the display engine shows hears that the
// engine starts when a priority main is drawn over it, and the engine's
// overlay is registered first.
TEST(WsMainDraw, ThePriorityMainOverADamMainRegistersTheOverlayAndStartsIt) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();  // the core's destroy history
              NotifySpy spy;
              WsListenerVector l{&spy};
              CWsMain* dam = MainNewMain(hDefaultMain, MAIN_STYLE_DAM_BG, &l);
              TASK_ASSERT(ASSERT_NE(nullptr, dam));
              DrawWin(dam->GetHandle());
              const int before = StandInWmeOverlayRegistrations();
              const HWIN hPrior = CWsMain::CreateMainForPopup(SCREEN_0);
              TASK_ASSERT(ASSERT_NE(-1, hPrior));
              DrawWin(hPrior);
              int started = 0;
              // The spy may hold other notifications, so both the destination and the code must
              // match, and the start must have been sent exactly once.
              for (const NotifyRecord& r : spy.records)
                if (r.hDest == dam->GetHandle() && r.code == MAIN_NOTIFY_START_DAM) ++started;
              EXPECT_EQ(1, started);
              EXPECT_EQ(before + 1, StandInWmeOverlayRegistrations());
              MainDestroyWin(hPrior);
              MainDestroyWin(dam->GetHandle());
            }));
}

TEST(WsMainDestroy, OnlyMainOfARootPostsOneExposeAndTakesTheRoot) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();
              MainSpy below;
              WsListenerVector lb{&below};
              CWsMain* base = MainNewMain(hDefaultMain, MAIN_STYLE_NORMAL, &lb);
              ASSERT_NE(base, nullptr);
              DrawWin(base->GetHandle());

              // The new root becomes the current one of the screen, over hDefaultMain and its base
              // window.
              const HWIN hRoot = Mgr()->CreateRootWindow(SCREEN_0);
              ASSERT_NE(hRoot, -1);
              EXPECT_EQ(Mgr()->GetCurrentRootWindow(SCREEN_0), hRoot);
              CWsMain* app = MainNewMain(hRoot, MAIN_STYLE_NORMAL);
              ASSERT_NE(app, nullptr);
              DrawWin(app->GetHandle());
              // Lets the events posted during set-up arrive before the list is cleared; otherwise
              // a late one would be counted as a result of the destruction.
              AdvanceMs(20);
              below.heard.clear();

              // app is the one main window under hRoot, so its destruction takes the root along,
              // and the default root becomes current again.
              MainDestroyWin(app->GetHandle());
              EXPECT_FALSE(Mgr()->IsWindowValid(hRoot));
              EXPECT_EQ(Mgr()->GetCurrentRootWindow(SCREEN_0), hDefaultMain);
              // The expose is posted, not processed inside the destroy call, so time has to pass
              // before the spy can hear it.
              AdvanceMs(20);
              EXPECT_EQ(RootGoneExposes(below), 1);
              // Looks at the exposes without a source window alone; others may have been heard too
              // and say nothing about the root.
              for (const MainSpy::Heard& h : below.heard)
                if (h.type == EV_EXPOSE && h.hSrc == -1) {
                  EXPECT_EQ(h.eType, 1);
                  EXPECT_EQ(h.param2, 0);  // an ordinary main went
                }
              EXPECT_EQ(WsLines("send expose event. root window deleted.").size(), 1u);
              MainDestroyWin(base->GetHandle());
            }));
}

TEST(WsMainDestroy, OneOfTwoMainsOfARootSendsNoExpose) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();
              MainSpy below, sibling;
              WsListenerVector lb{&below}, ls{&sibling};
              CWsMain* base = MainNewMain(hDefaultMain, MAIN_STYLE_NORMAL, &lb);
              ASSERT_NE(base, nullptr);
              DrawWin(base->GetHandle());
              const HWIN hRoot = Mgr()->CreateRootWindow(SCREEN_0);
              ASSERT_NE(hRoot, -1);
              CWsMain* first = MainNewMain(hRoot, MAIN_STYLE_NORMAL, &ls);
              ASSERT_NE(first, nullptr);
              DrawWin(first->GetHandle());
              // Two main windows now share hRoot. The first has its own spy, so the test can tell
              // an expose to the sibling from one to the base window below.
              CWsMain* second = MainNewMain(hRoot, MAIN_STYLE_NORMAL);
              ASSERT_NE(second, nullptr);
              DrawWin(second->GetHandle());
              AdvanceMs(20);
              below.heard.clear();
              sibling.heard.clear();

              // The first main still lives under hRoot, so the root stays valid and neither the
              // sibling nor the base gets an expose without a source.
              MainDestroyWin(second->GetHandle());
              EXPECT_TRUE(Mgr()->IsWindowValid(hRoot));
              AdvanceMs(20);
              EXPECT_EQ(RootGoneExposes(below), 0);
              EXPECT_EQ(RootGoneExposes(sibling), 0);
              EXPECT_TRUE(WsLines("send expose event. root window deleted.").empty());
              // The missing expose is a decision that leaves its own line, so the test does not
              // rest on silence alone.
              EXPECT_EQ(WsLines("doesn't send expose event").size(), 1u);

              // The last one of the root now takes the root and exposes the base.
              MainDestroyWin(first->GetHandle());
              EXPECT_FALSE(Mgr()->IsWindowValid(hRoot));
              AdvanceMs(20);
              EXPECT_EQ(RootGoneExposes(below), 1);
              MainDestroyWin(base->GetHandle());
            }));
}

TEST(WsMainDestroy, NoExposeWhenTheWindowSaysSo) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();
              MainSpy below;
              WsListenerVector lb{&below};
              CWsMain* base = MainNewMain(hDefaultMain, MAIN_STYLE_NORMAL, &lb);
              ASSERT_NE(base, nullptr);
              DrawWin(base->GetHandle());
              const HWIN hRoot = Mgr()->CreateRootWindow(SCREEN_0);
              CWsMain* app = MainNewMain(hRoot, MAIN_STYLE_NORMAL);
              ASSERT_NE(app, nullptr);
              // The flag stops the expose and nothing else: the root still goes with its last main
              // window, as the check after the destroy shows. The default is TRUE.
              app->SetMainExposeEvent(FALSE);
              AdvanceMs(20);
              below.heard.clear();
              MainDestroyWin(app->GetHandle());
              EXPECT_FALSE(Mgr()->IsWindowValid(hRoot));
              AdvanceMs(20);
              EXPECT_EQ(RootGoneExposes(below), 0);
              MainDestroyWin(base->GetHandle());
            }));
}

// ---- Application manager
// -------------------------------------------------------------------------

TEST(WsMainAppManager, MainsAreAnnouncedAndTheLastTakesTheApplication) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();
              // Clears the application manager's state and its list of calls, which is searched
              // for the removal further down.
              AmReset();
              const HWIN hRoot = Mgr()->CreateRootWindow(SCREEN_0);
              ASSERT_NE(hRoot, -1);
              const AmEventHandler hApp = WindowSetHandler();
              // Ties the window set's handler to the root. This comes before the main windows are
              // made, so that both are counted for the application.
              ASSERT_TRUE(AmRegisterApp(hApp, hRoot));
              CWsMain* a = MainNewMain(hRoot, MAIN_STYLE_NORMAL);
              CWsMain* b = MainNewMain(hRoot, MAIN_STYLE_NORMAL);
              ASSERT_NE(a, nullptr);
              ASSERT_NE(b, nullptr);
              EXPECT_EQ(AmGetAppMainCount(hApp), 2);
              EXPECT_EQ(AmGetAppEH(a->GetHandle()), hApp);
              MainDestroyWin(b->GetHandle());
              // The count falls from 2 to 1 with the first destroy. After the second it is -1 and
              // not 0, because the application itself has been removed together with its last main
              // window.
              EXPECT_EQ(AmGetAppMainCount(hApp), 1);
              MainDestroyWin(a->GetHandle());
              EXPECT_EQ(AmGetAppMainCount(hApp), -1);  // the application is gone
              bool removed = false;
              // Other calls are recorded in the same list, so it is walked for a removal that
              // names this very handler.
              for (size_t i = 0; i < AmCallCount(); ++i)
                if (AmCallAt(i)->call == AM_CALL_REMOVE_APP && AmCallAt(i)->hEH == hApp)
                  removed = true;
              EXPECT_TRUE(removed);
              AmReset();
            }));
}

TEST(WsMainAppManager, HiddenByAnotherRootHandsTheScreenToTheTaskList) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();
              AmReset();
              // Lies under the default root while app lies under its own. That difference of roots
              // is what the picture depends on.
              CWsMain* other = MainNewMain(hDefaultMain, MAIN_STYLE_NORMAL);
              ASSERT_NE(other, nullptr);
              const HWIN hRoot = Mgr()->CreateRootWindow(SCREEN_0);
              const AmEventHandler hApp = WindowSetHandler();
              ASSERT_TRUE(AmRegisterApp(hApp, hRoot));
              CWsMain* app = MainNewMain(hRoot, MAIN_STYLE_NORMAL);
              ASSERT_NE(app, nullptr);
              DrawWin(app->GetHandle());

              WmEvent e;
              // The event is built by hand, so it is zeroed first and the fields not set below
              // have a defined value.
              memset(&e, 0, sizeof(e));
              e.hide.type = EV_HIDE;
              e.hide.hDestEventHandler = hApp;
              e.hide.hDestWindow = app->GetHandle();
              e.hide.hSrcWindow = other->GetHandle();
              e.hide.eType = MAIN_HIDE_BY_MAIN;
              // The task list takes no pictures: none is made.
              EXPECT_TRUE(app->CallFirstListener(WindowSetState(), e));
              // The listener answers TRUE either way; the stored bitmap is what tells whether a
              // picture was made.
              EXPECT_EQ(AmGetMainAppTaskBitmap(hApp), nullptr);
              // It takes them and the application shows a screen: the
              // picture of the whole window goes to the application manager.
              AmSetTaskImageCapture(TRUE);
              // Here capture and the displayed state are both on, and the very same event that
              // gave nothing before now leaves a picture.
              AmSetMainAppUIDispState(hApp, TRUE);
              EXPECT_TRUE(app->CallFirstListener(WindowSetState(), e));
              // The manager hands the picture out as an untyped pointer, so the cast has to match
              // what the main window stored: a WmBitmap of 240 x 320 with 16 bits per pixel.
              const WmBitmap* shot = static_cast<const WmBitmap*>(AmGetMainAppTaskBitmap(hApp));
              ASSERT_NE(shot, nullptr);
              EXPECT_EQ(shot->rectW, 240);
              EXPECT_EQ(shot->rectH, 320);
              EXPECT_EQ(shot->bitsPerPixel, 16);
              // Hidden by a window of its own root: no new picture.
              e.hide.hSrcWindow = app->GetHandle();
              EXPECT_TRUE(app->CallFirstListener(WindowSetState(), e));
              // The same pointer as before shows that the picture was not replaced. It must not be
              // used after the next line, which takes the application and its picture away.
              EXPECT_EQ(AmGetMainAppTaskBitmap(hApp), shot);
              MainDestroyWin(app->GetHandle());
              EXPECT_EQ(AmGetAppMainCount(hApp), -1);  // the application went, with its picture
              MainDestroyWin(other->GetHandle());
              AmReset();
            }));
}

// ---- What a main window leaves

// Blocks a window leaves in the window core once created and destroyed
// (its creation and destroy history), measured on a plain main window.
int BlocksLeftByACoreMain() {
  // The result is a difference between two counts, so blocks that were live before do not matter.
  // -1 means that no window could be made, which the caller checks for.
  const int before = LiveHeapBlocks();
  VEZU::CWmWindow* w = new VEZU::CWmWindow(WINDOW_MAIN, SCREEN_0, hDefaultMain, "Plain");
  if (w == nullptr) return -1;
  WmManagerDestroyWindow(Mgr(), w->GetHandle(), TRUE, FALSE);
  return LiveHeapBlocks() - before;
}

// The window and every window under it (each leaves its own history).
int WindowsIn(HWIN hWin) {
  // Starts at 1 for the window itself, so a window without children gives 1. Each child adds its
  // whole subtree, and a handle of -1 ends the row of siblings.
  int n = 1;
  for (HWIN c = Mgr()->GetFirstChildHandle(WINDOWTREE_CREATE_ORDER, hWin); c != -1;
       c = Mgr()->GetNextWindowHandle(WINDOWTREE_CREATE_ORDER, c))
    n += WindowsIn(c);
  return n;
}

TEST(WsMainDestroy, LeavesNoMoreThanTheCoresHistory) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();
              // The first run also pays for tables that are set up once, so its result is dropped
              // and the second run gives the steady amount for one window.
              BlocksLeftByACoreMain();  // the history tables' first entries
              const int history = BlocksLeftByACoreMain();
              ASSERT_GE(history, 0);
              // Frame buffer, copied key listeners, furniture attempts.
              VEZU::CWmKeyEventAdaptor keys;
              WsListenerVector l{&keys};
              // Taken after the listener vector is built, so that vector's own block is in both
              // counts and drops out of the difference.
              const int before = LiveHeapBlocks();
              CWsMain* m = MainNewMain(
                  hDefaultMain, MAIN_STYLE_INDICATOR | MAIN_STYLE_TITLE | MAIN_STYLE_SOFTKEY, &l);
              ASSERT_NE(m, nullptr);
              // Shows that the heap counter notices the window at all; without it, an idle counter
              // could let the last check pass.
              EXPECT_GT(LiveHeapBlocks(), before);
              // The child windows have to be counted while they exist; after the destroy there is
              // nothing left to walk.
              const int windows = WindowsIn(m->GetHandle());
              MainDestroyWin(m->GetHandle());
              // Each window may leave what a plain core window leaves and no more. If a core
              // window left 2 blocks and the main had 3 windows below it, 2 * 4 = 8 would be
              // allowed.
              EXPECT_EQ(LiveHeapBlocks() - before, history * windows);
            }));
}

// ---- Gray fade
// ---------------------------------------------------------------------------------------

TEST(WsMainFade, FadeOutHalvesEachPixel) {
  COLOR px[6] = {0xFFFF, 0x0841, 0xF800, 0x07E0, 0x001F, 0x1234};
  // The arguments after the buffer are x, y, width, height and the buffer's row width, so this
  // call covers the pixels 0 and 1.
  CWsMain::FadeOut(px, 0, 0, 2, 1, 2);  // only the first row of a 2-wide buffer
  // Each pixel is shifted right by one and masked with 0x7BCF: 0xFFFF becomes 0x7FFF, then 0x7BCF.
  // The mask removes bits that would slide into the next colour field.
  EXPECT_EQ(px[0], 0x7BCF);
  // 0x0841 shifts to 0x0420, and both of its bits fall outside the mask, so a very dark pixel
  // turns black.
  EXPECT_EQ(px[1], 0x0000);
  EXPECT_EQ(px[2], 0xF800);  // outside the rectangle
  // Starts at row 1 and is 2 rows high, so it covers the pixels 2 to 5, which the first call had
  // left alone.
  CWsMain::FadeOut(px, 0, 1, 2, 2, 2);
  EXPECT_EQ(px[2], 0x7800);
  EXPECT_EQ(px[3], 0x03C0);  // green keeps its upper five bits
  EXPECT_EQ(px[4], 0x000F);
  EXPECT_EQ(px[5], (COLOR)((0x1234 >> 1) & 0x7BCF));
}

TEST(WsMainFade, CheckerFillTouchesOnlyMixedParities) {
  COLOR px[9] = {};
  // A square of 2 x 2 in rows of 3. The pixels (1,0) and (0,1), indexes 1 and 3, have one odd and
  // one even coordinate and are painted; (0,0) and (1,1) are not. Indexes 5 and 7 are mixed too,
  // but lie outside the square.
  CWsMain::CheckPattenFillRect(px, 0xABCD, 0, 0, 2, 2, 3);
  const COLOR want[9] = {0, 0xABCD, 0, 0xABCD, 0, 0, 0, 0, 0};
  for (int i = 0; i < 9; ++i) EXPECT_EQ(px[i], want[i]) << i;
}

TEST(WsMainFade, NoGrayStripOnATouchScreen) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              // The result 0 holds for a touch screen, so this is checked first. The table then
              // shows that no style, with or without soft keys, asks for a strip.
              ASSERT_TRUE(Mgr()->IsTouchScreen());
              for (const StyleCase& c : kStyleCases)
                EXPECT_EQ(CWsMain::PopupGetGrayRectY(c.style), 0) << c.name;
            }));
}

// The indicator field shown over the keypad lies between the signal icon
// and the clock, and follows the bar when the window turns.
TEST(WsMainIndicator, OverlayKeypadFieldFollowsTheTurnedBar) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();  // the core's destroy history
              CWsMain* m = MainNewMain(
                  hDefaultMain, MAIN_STYLE_DISPLAY_DIRECTION | MAIN_STYLE_INDICATOR_OVERLAY_KEYPAD);
              TASK_ASSERT(ASSERT_NE(nullptr, m));
              const HWIN hField = WsGetOverlayKeypadIndicatorHandle(m->GetHandle());
              TASK_ASSERT(ASSERT_TRUE(Mgr()->IsWindowValid(hField)));
              // Fetches the window again on each call, so it compares the rectangle as it is now
              // and not one kept from before the turn. All four values must match.
              const auto fieldIs = [&](WmRect want) {
                const WmRect r = Mgr()->GetWindow(hField)->GetWindowRect();
                return r.x == want.x && r.y == want.y && r.w == want.w && r.h == want.h;
              };
              // Portrait: signal at 3, 30 wide; clock 63 wide.
              EXPECT_TRUE(fieldIs(WmRect{33, 0, 240 - 33 - 63, 21}));
              // In portrait the field began at 3 + 30 = 33 and was 240 - 33 - 63 = 144 wide.
              // Turned, it begins at 1 + 30 = 31 and is 320 - 31 - 64 = 225 wide.
              TASK_ASSERT(ASSERT_TRUE(m->SetDisplayDirection(MAIN_DISPLAY_DIRECTION_HORIZONTAL)));
              TASK_ASSERT(ASSERT_EQ(320, m->GetWindowRect().w));
              // Landscape: signal at 1, clock 64 wide.
              EXPECT_TRUE(fieldIs(WmRect{31, 0, 320 - 31 - 64, 21}));
              MainDestroyWin(m->GetHandle());
            }));
}

// While a shown popup is the topmost one over the window, the popup draws
// its buttons in the soft-key area in place of the bar; a hidden one
// leaves the bar to draw itself.
TEST(WsMainSoftkey, TheTopmostShownPopupDrawsItsButtonsInstead) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();  // the core's destroy history
              // The drawing call answers TRUE whoever draws, so this logged line is how the test
              // tells the popup from the bar.
              const char* kPopupDraws = "_drawMainSoftKey : WsDrawPopupButton is called\n";
              CWsMain* m = MainNewMain(hDefaultMain, MAIN_STYLE_SOFTKEY);
              TASK_ASSERT(ASSERT_NE(nullptr, m));
              EXPECT_TRUE(m->_DrawMainSoftKey(__FILE__, __LINE__));
              EXPECT_TRUE(WsLines(kPopupDraws).empty());
              CWsPopup* popup = CWsPopup::Create(
                  m->GetHandle(), POPUP_STYLE_NORMAL | POPUP_STYLE_BUTTON_ONE, 0, 100, 240, 100);
              TASK_ASSERT(ASSERT_NE(nullptr, popup));
              // The popup is named as topmost by hand here, so the test does not depend on when
              // the window would find it out itself.
              m->SetTopmostPopup(popup->GetHandle());
              EXPECT_TRUE(m->_DrawMainSoftKey(__FILE__, __LINE__));
              EXPECT_EQ(1u, WsLines(kPopupDraws).size());
              // Changes the show state alone; the popup is still the window's topmost one. The
              // count stays at 1 on the next drawing, so being topmost is not enough without being
              // shown.
              Mgr()->SetShowState(popup->GetHandle(), WINDOW_STATE_HIDE);
              EXPECT_TRUE(m->_DrawMainSoftKey(__FILE__, __LINE__));
              EXPECT_EQ(1u, WsLines(kPopupDraws).size());
              // The popup was made as a child of this main window and is not destroyed separately.
              MainDestroyWin(m->GetHandle());
            }));
}

// The per-key soft-key settings of the main window reach its bar; a window
// without a bar refuses them.
TEST(WsMainSoftkey, PerKeySettingsGoToTheBarAndAreRefusedWithoutOne) {
  EXPECT_EQ(
      KN_STOP_IDLE, RunWidgetRig([] {
        harness::ExpectHeapBlocksLeft();  // the core's destroy history
        const MCHAR kOk[] = {'O', 'k', 0};
        WmPoint at = {0, 0};
        CWsMain* m = MainNewMain(hDefaultMain, MAIN_STYLE_SOFTKEY);
        TASK_ASSERT(ASSERT_NE(nullptr, m));
        // The bar is fetched to compare both ways of access. It is a window of m, so the pointer
        // is not to be used once m is destroyed.
        CWsMainSoftkey* bar = m->GetMainSoftkeyWindow();
        TASK_ASSERT(ASSERT_NE(nullptr, bar));
        EXPECT_TRUE(m->SetMainSoftKeyText(MAIN_LEFT_SOFT_KEY, kOk));
        MCHAR text[8] = {0};
        EXPECT_TRUE(bar->GetMainSoftKeyText(MAIN_LEFT_SOFT_KEY, text, 8));
        // kOk has three characters counting its closing zero, so the comparison covers the end of
        // the text as well.
        EXPECT_EQ(0, memcmp(text, kOk, sizeof(kOk)));
        // The buffer is emptied between the two reads; otherwise the second check could pass on
        // the text the first one left.
        std::memset(text, 0, sizeof(text));
        EXPECT_TRUE(m->GetMainSoftKeyText(MAIN_LEFT_SOFT_KEY, text, 8));
        EXPECT_EQ(0, memcmp(text, kOk, sizeof(kOk)));
        EXPECT_TRUE(m->EnableMainSoftKey(MAIN_LEFT_SOFT_KEY, FALSE));
        EXPECT_FALSE(bar->IsMainSoftKeyEnabled(MAIN_LEFT_SOFT_KEY));
        EXPECT_EQ(m->GetMainSoftKeyButtonWindow(MAIN_LEFT_SOFT_KEY),
                  bar->GetMainSoftKeyButtonWindow(MAIN_LEFT_SOFT_KEY));
        // The two handles compared above would also be equal if both were -1, so this rules that
        // case out.
        EXPECT_NE(-1, m->GetMainSoftKeyButtonWindow(MAIN_LEFT_SOFT_KEY));
        // The test leaves open whether a soft key without pictures is accepted; the window must
        // just give the same answer as its bar.
        EXPECT_EQ(m->SetMainSoftKeyBitmap(MAIN_LEFT_SOFT_KEY, &at, nullptr, &at, nullptr),
                  bar->SetMainSoftKeyBitmap(MAIN_LEFT_SOFT_KEY, &at, nullptr, &at, nullptr));
        MainDestroyWin(m->GetHandle());

        CWsMain* bare = MainNewMain(hDefaultMain, MAIN_STYLE_NORMAL);
        TASK_ASSERT(ASSERT_NE(nullptr, bare));
        // Without a bar the setters and the text getter answer FALSE, and the button look-up,
        // which returns a handle, answers -1.
        EXPECT_FALSE(bare->SetMainSoftKeyText(MAIN_LEFT_SOFT_KEY, kOk));
        EXPECT_FALSE(bare->GetMainSoftKeyText(MAIN_LEFT_SOFT_KEY, text, 8));
        EXPECT_FALSE(bare->EnableMainSoftKey(MAIN_LEFT_SOFT_KEY, TRUE));
        EXPECT_FALSE(bare->SetMainSoftKeyBitmap(MAIN_LEFT_SOFT_KEY, &at, nullptr, &at, nullptr));
        EXPECT_EQ(-1, bare->GetMainSoftKeyButtonWindow(MAIN_LEFT_SOFT_KEY));
        MainDestroyWin(bare->GetHandle());
      }));
}

// A shown popup registered with the main window fades it while its gray
// effect is on, a menu box while it grays the screen behind it.
TEST(WsMainFade, GrayPopupsAndMenuBoxesOverTheWindowFadeIt) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();  // the core's destroy history
              CWsMain* m = MainNewMain(hDefaultMain, MAIN_STYLE_SOFTKEY);
              TASK_ASSERT(ASSERT_NE(nullptr, m));
              EXPECT_FALSE(m->IsMainFadeEffect());
              CWsPopup* popup = CWsPopup::Create(
                  m->GetHandle(), POPUP_STYLE_NORMAL | POPUP_STYLE_BUTTON_NONE, 0, 100, 240, 100);
              TASK_ASSERT(ASSERT_NE(nullptr, popup));
              // The popup is shown to count here without being registered by hand: creating it
              // under m is enough. With its effect off it does not fade the window, with the
              // effect on it does.
              popup->SetEffect(FALSE);
              EXPECT_FALSE(m->IsMainFadeEffect());
              popup->SetEffect(TRUE);
              EXPECT_TRUE(m->IsMainFadeEffect());
              // Destroying the popup ends the fade, which also gives the menu box below a clean
              // start: what is seen then comes from the box alone.
              MainDestroyWin(popup->GetHandle());
              EXPECT_FALSE(m->IsMainFadeEffect());
              // One real entry, followed by the entry flagged MENUBOX_MNF_EOM that closes the
              // list.
              MenuItem items[2] = {{0, -1, nullptr, nullptr, 0},
                                   {MENUBOX_MNF_EOM, -1, nullptr, nullptr, 0}};
              CWsMenuBox* box = CWsMenuBox::Create(m->GetHandle(), MENUBOX_STYLE_NORMAL, items,
                                                   MENUBOX_ALIGN_LEFT);
              TASK_ASSERT(ASSERT_NE(nullptr, box));
              BOOL gray = FALSE;
              TASK_ASSERT(ASSERT_TRUE(box->GetGrayEffect(&gray)));
              // The next check rests on the box graying the screen by default, so that is made
              // certain first. gray starts as FALSE and must have been set by the getter.
              TASK_ASSERT(ASSERT_TRUE(gray));
              EXPECT_TRUE(m->IsMainFadeEffect());
              MainDestroyWin(m->GetHandle());
            }));
}

// ---- Phone status
// ------------------------------------------------------------------------------------

TEST(WsMainPhoneStatus, NoTopmostMainIsRefused) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              // States the premise: no main window was made, so the call below has no window to
              // hand the status to.
              ASSERT_EQ(CWsMain::GetTopmostVisibleMainWindowByZOrder(SCREEN_0), nullptr);
              EXPECT_FALSE(CWsMain::IndicateMainPhoneStatus(SCREEN_0, PS_TIME));
              EXPECT_EQ(
                  WsLines("indicateMainPhoneStatus : Top most main window is invalid.").size(), 1u);
            }));
}

// The status is handed over on the main window's own handler, and the
// caller's handler is current again afterwards, whatever the answer.
TEST(WsMainPhoneStatus, TypesAndScreensAndTheCallersHandlerComesBack) {
  EXPECT_EQ(
      KN_STOP_IDLE, RunWidgetRig([] {
        harness::ExpectHeapBlocksLeft();
        // Serves as the state of the second event handler. It is static so that its address stays
        // good after this body returns.
        static int otherState;
        // The second handler borrows the event map of the window set's handler, so its windows are
        // served in the same way while it remains a separate owner.
        const HEventHandler other =
            WmCreateEventHandler("Other", reinterpret_cast<WmState*>(&otherState),
                                 WmGetEventHandlerInfo(WindowSetHandler())->eventHandler.eventMap,
                                 INVALID_HOBJ, EM_EH_CREATE_START);
        ASSERT_NE(other, 0);
        // The main window is owned by the handler that is current while it is made. The switch
        // back right after the creation makes the caller and the owner two different handlers,
        // without which a missing restore would not show.
        WmSetCurrentEventHandler(other);
        CWsMain* m = MainNewMain(hDefaultMain, MAIN_STYLE_INDICATOR | MAIN_STYLE_SOFTKEY);
        WmSetCurrentEventHandler(WindowSetHandler());
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(Mgr()->GetEventHandlerByWindowHandle(m->GetHandle()), other);
        DrawWin(m->GetHandle());
        // Being drawn is followed by being shown, as the status goes to the topmost visible main
        // window; the check after this line makes sure it is m.
        Mgr()->ShowWindow(m->GetHandle());
        ASSERT_EQ(CWsMain::GetTopmostVisibleMainWindowByZOrder(SCREEN_0), m);

        struct Case {
          WmScreen screen;
          int type;
          BOOL want;
        };
        // The accepted types run from 0 to 70: 71 is the first one refused at the top and -1 at
        // the bottom. SCREEN_1 is accepted as well, although the main window was made on SCREEN_0.
        const Case cases[] = {
            {SCREEN_0, PS_TIME, TRUE}, {SCREEN_0, 0, TRUE},   {SCREEN_0, 70, TRUE},
            {SCREEN_0, 71, FALSE},  // past the bar's types
            {SCREEN_0, 200, FALSE},    {SCREEN_0, -1, FALSE}, {SCREEN_1, PS_TIME, TRUE},
        };
        for (const Case& c : cases) {
          EXPECT_EQ(CWsMain::IndicateMainPhoneStatus(c.screen, (PhoneStatusType)c.type), c.want)
              << c.screen << " " << c.type;
          // Checked for the refused rows too, since a way out that skips the restore would leave
          // the caller running under another handler.
          EXPECT_EQ(WmGetCurrentEventHandler(), WindowSetHandler()) << c.type;
        }
        // A screen outside 0..9 on a one-processor handset.
        capture::ExpectReports(ASSERTION_REQUIRE,
                               "( screen > SCREEN_INVALID && screen < SCREEN_MAX )");
        // SCREEN_MAX is the first value past the allowed range. It fails with a report, and the
        // caller's handler must be current after this refusal as well.
        EXPECT_FALSE(CWsMain::IndicateMainPhoneStatus((WmScreen)SCREEN_MAX, PS_TIME));
        EXPECT_EQ(WmGetCurrentEventHandler(), WindowSetHandler());
        EXPECT_EQ(
            ReportsWith(ASSERTION_REQUIRE, "( screen > SCREEN_INVALID && screen < SCREEN_MAX )")
                .size(),
            1u);
        MainDestroyWin(m->GetHandle());
      }));
}

TEST(WsMainPhoneStatus, NothingWhilePoweringOff) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();
              CWsMain* m = MainNewMain(hDefaultMain, MAIN_STYLE_INDICATOR);
              ASSERT_NE(m, nullptr);
              DrawWin(m->GetHandle());
              Mgr()->ShowWindow(m->GetHandle());
              // The same call succeeds before the power-off state is set, so the state is the one
              // thing that can explain the refusal after it.
              EXPECT_TRUE(CWsMain::IndicateMainPhoneStatus(SCREEN_0, PS_TIME));
              _BmSetPowerOffState();
              EXPECT_FALSE(CWsMain::IndicateMainPhoneStatus(SCREEN_0, PS_TIME));
              EXPECT_EQ(
                  WsLines("indicateMainPhoneStatus : _BmIsPowerOffState == TRUE : return.").size(),
                  1u);
              EXPECT_EQ(WmGetCurrentEventHandler(), WindowSetHandler());
              MainDestroyWin(m->GetHandle());
            }));
}

// ---- Default fade
// -------------------------------------------------------------------------------------

// The gray fade over an 8 x 6 composed buffer: the rectangle's mixed-parity
// pixels take the colour the parameter points at (no ungrayed strip on a
// touch screen), cut at the buffer's edges; without a colour nothing.
TEST(WsMainFade, DefaultFadeChecksTheRectangleInsideTheBuffer) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();
              CWsMain* m = MainNewMain(hDefaultMain, MAIN_STYLE_TITLE | MAIN_STYLE_SOFTKEY);
              ASSERT_NE(m, nullptr);
              // The buffer is far smaller than the main window, so the cutting at its edges can be
              // checked on all 48 pixels.
              constexpr int W = 8, H = 6;
              COLOR px[W * H] = {};
              COLOR gray = 0x8410;
              // Asks for 100 columns from x = 1 in a buffer 8 wide, so columns 1 to 7 of rows 1 to
              // 3 are left after the cut. Without it the rows would run on into the next ones.
              CWsMain::DefaultFadeEffect(SCREEN_0, px, 1, 1, 100, 3, W, H, m->GetHandle(), &gray);
              for (int y = 0; y < H; ++y)
                for (int x = 0; x < W; ++x) {
                  // x needs no upper bound here because the loop ends at the buffer's edge, which
                  // is where the fade has to stop too.
                  const bool inside = x >= 1 && y >= 1 && y < 4;
                  // The lowest bit of x ^ y is set when one coordinate is odd and the other even.
                  // So (2,1) turns gray and (1,1) keeps its 0.
                  const COLOR want = inside && ((x ^ y) & 1) != 0 ? gray : 0;
                  EXPECT_EQ(px[y * W + x], want) << x << "," << y;
                }
              COLOR untouched[W * H] = {};
              CWsMain::DefaultFadeEffect(SCREEN_0, untouched, 0, 0, W, H, W, H, m->GetHandle(),
                                         nullptr);
              // A rectangle from -20 with a size of 10 ends at -10, wholly left of and above the
              // buffer, so after the cut nothing remains to paint.
              CWsMain::DefaultFadeEffect(SCREEN_0, untouched, -20, -20, 10, 10, W, H,
                                         m->GetHandle(), &gray);
              // Both calls worked on the same buffer, so this one loop checks the missing colour
              // and the rectangle outside together.
              for (COLOR c : untouched) EXPECT_EQ(c, 0);
              MainDestroyWin(m->GetHandle());
            }));
}

}  // namespace
