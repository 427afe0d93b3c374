// Tests of the priority popups: the per-screen table (reset, bounds,
// counting), one shared priority main window for the popups of a screen
// raised on each creation and removed with the last popup, the hide event
// to the application in front and the exposes when the popups close (the
// popup's own mode while others remain, the main-expose mode of type 1
// for the last, none when that mode is POPUP_EXPOSE_NONE), the style
// rules of CreatePriorByScreen and its argument checks, and the ordinary
// constructor that leaves the table alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "CWsMain.h"
#include "CWsPriorPopup.h"
#include "CWsWinSet.h"
#include "WsTestRig.h"
#include "panel/Panel.h"

namespace {

using namespace wstest;

KnStopReason PriorRunRig(std::function<void()> body) {
  return RunWidgetRig([&] {
    harness::ExpectHeapBlocksLeft();
    CWsLibSetDefaultlValue();
    body();
  });
}

// Records the hide and expose events an application main window receives.
class PriorExposeSpy : public VEZU::CWmWindowEventAdaptor {
 public:
  BOOL Expose(WmState* pState, const WmEvent& event) override {
    exposes.push_back(event.expose.eType);
    return VEZU::CWmWindowEventAdaptor::Expose(pState, event);
  }
  BOOL Hide(WmState* pState, const WmEvent& event) override {
    hides.push_back(event.hide.hSrcWindow);
    return VEZU::CWmWindowEventAdaptor::Hide(pState, event);
  }
  std::vector<UINT16> exposes;
  std::vector<HWIN> hides;
};

// An application main window on screen 0 with the spy in front.
struct PriorApp {
  PriorExposeSpy spy;
  HWIN main = -1;
  PriorApp() {
    CWsMain* m = CWsMain::Create(hDefaultMain, SCREEN_0,
                                 MAIN_STYLE_SOFTKEY | MAIN_STYLE_DISPLAY_DIRECTION, 0, 0, 240, 320);
    if (m == nullptr) return;
    main = m->GetHandle();
    spy.SetType(LISTENER_TYPE_WINDOW);
    m->AddWindowListener(&spy);
    Mgr()->_DrawWindow(main, TRUE, __FILE__, __LINE__);
    Mgr()->ShowWindow(main);
    AdvanceMs(10);
    spy.exposes.clear();
    spy.hides.clear();
  }
  ~PriorApp() {
    if (main != -1 && Mgr()->IsWindowValid(main)) {
      Mgr()->GetWindow(main)->RemoveListener(&spy, LISTENER_TYPE_WINDOW);
      WmManagerDestroyWindow(Mgr(), main, TRUE, FALSE);
    }
  }
};

CWsPriorPopup* PriorNew(INT32 style = POPUP_STYLE_BUTTON_ONE) {
  return CWsPriorPopup::CreatePriorByScreen(SCREEN_0, style, 8, 80, 224, 120);
}

void PriorClose(CWsPriorPopup* p) {
  WmManagerDestroyWindow(Mgr(), p->GetHandle(), TRUE, FALSE);
  AdvanceMs(10);
}

TEST(WsPriorPopupTable, ResetBoundsAndCounting) {
  EXPECT_EQ(KN_STOP_IDLE, PriorRunRig([] {
              EXPECT_EQ(CWsPriorPopup::InitPriorPopupMgr(), 10);
              for (int s = 0; s < 10; ++s) {
                EXPECT_EQ(CWsPriorPopup::GetPriorPopupMain(s), -1);
                EXPECT_EQ(CWsPriorPopup::GetPriorPopupCount(s), 0);
              }
              CWsPriorPopup::SetPriorPopupMain(3, 42);
              EXPECT_EQ(CWsPriorPopup::GetPriorPopupMain(3), 42);
              EXPECT_EQ(CWsPriorPopup::SetPriorPopupCount(3, 1), 1);
              EXPECT_EQ(CWsPriorPopup::SetPriorPopupCount(3, 1), 2);
              EXPECT_EQ(CWsPriorPopup::SetPriorPopupCount(3, 0), 1);
              // Outside the ten screens nothing is stored and nothing is read.
              for (int s : {-1, 10, 99}) {
                CWsPriorPopup::SetPriorPopupMain(s, 7);
                EXPECT_EQ(CWsPriorPopup::GetPriorPopupMain(s), -1);
                EXPECT_EQ(CWsPriorPopup::SetPriorPopupCount(s, 1), 0);
                EXPECT_EQ(CWsPriorPopup::GetPriorPopupCount(s), 0);
              }
              EXPECT_EQ(CWsPriorPopup::ReleasePriorPopupMgr(), 10);
              EXPECT_EQ(CWsPriorPopup::GetPriorPopupMain(3), -1);
              EXPECT_EQ(CWsPriorPopup::GetPriorPopupCount(3), 0);
            }));
}

TEST(WsPriorPopupLife, TwoPopupsShareOneMainThatGoesWithTheLast) {
  EXPECT_EQ(KN_STOP_IDLE, PriorRunRig([] {
              PriorApp app;
              TASK_ASSERT(ASSERT_NE(app.main, -1));
              CWsPriorPopup* a = PriorNew();
              TASK_ASSERT(ASSERT_NE(a, nullptr));
              const HWIN hMain = CWsPriorPopup::GetPriorPopupMain(SCREEN_0);
              TASK_ASSERT(ASSERT_NE(hMain, -1));
              CWsMain* pMain = CWsMain::GetMainWindow(hMain);
              TASK_ASSERT(ASSERT_NE(pMain, nullptr));
              EXPECT_TRUE(pMain->IsPriorPopupMain());
              EXPECT_EQ(a->GetParentWindow(), pMain);
              EXPECT_STREQ(a->GetClassName(), "CWsPriorPopup");
              EXPECT_EQ(a->GetWindowType(), WINDOW_POPUP);
              EXPECT_TRUE(a->GetPrior());
              EXPECT_EQ(a->GetSendExpose(), POPUP_EXPOSE_ASYNC);
              EXPECT_EQ(a->GetPriorPopupMainExposeEvent(), POPUP_EXPOSE_ASYNC);
              EXPECT_NE(a->GetWindowStyle() & POPUP_STYLE_PRIOR, 0);
              EXPECT_EQ(Mgr()->GetFocusWindow(SCREEN_0), a->GetHandle());
              EXPECT_EQ(CWsPriorPopup::GetPriorPopupCount(SCREEN_0), 1);
              // The application in front was told that it is covered.
              AdvanceMs(10);
              // (the window core may hide it too when the priority main
              // window covers it; the popup's own hide names the popup)
              EXPECT_EQ(std::count(app.spy.hides.begin(), app.spy.hides.end(), a->GetHandle()), 1);
              EXPECT_EQ(WsLines("initialize: send hide event.").size(), 1u);

              CWsPriorPopup* b = PriorNew(POPUP_STYLE_BUTTON_TWO);
              TASK_ASSERT(ASSERT_NE(b, nullptr));
              EXPECT_EQ(CWsPriorPopup::GetPriorPopupMain(SCREEN_0), hMain);
              EXPECT_EQ(b->GetParentWindow(), pMain);
              EXPECT_EQ(CWsPriorPopup::GetPriorPopupCount(SCREEN_0), 2);
              EXPECT_EQ(Mgr()->GetFocusWindow(SCREEN_0), b->GetHandle());
              EXPECT_EQ(pMain->GetDisplayDirection(), MAIN_DISPLAY_DIRECTION_ALL_FOUR_DIRECTION);

              // The first closes: the main stays; the top main window (the
              // priority main itself) is exposed, not the application.
              app.spy.exposes.clear();
              PriorClose(a);
              EXPECT_EQ(CWsPriorPopup::GetPriorPopupCount(SCREEN_0), 1);
              EXPECT_TRUE(Mgr()->IsWindowValid(hMain));
              EXPECT_FALSE(
                  WsLines("__WsPopupDestructor: send expose event. root window deleted.").empty());
              EXPECT_TRUE(app.spy.exposes.empty());

              // The last closes: the shared main goes, the application main
              // window is exposed with type 1.
              app.spy.exposes.clear();
              PriorClose(b);
              EXPECT_EQ(CWsPriorPopup::GetPriorPopupCount(SCREEN_0), 0);
              EXPECT_EQ(CWsPriorPopup::GetPriorPopupMain(SCREEN_0), -1);
              EXPECT_FALSE(Mgr()->IsWindowValid(hMain));
              EXPECT_EQ(app.spy.exposes, std::vector<UINT16>{1});
            }));
}

TEST(WsPriorPopupLife, NoMainExposeModeLeavesTheApplicationUnexposed) {
  EXPECT_EQ(KN_STOP_IDLE, PriorRunRig([] {
              PriorApp app;
              TASK_ASSERT(ASSERT_NE(app.main, -1));
              CWsPriorPopup* a = PriorNew();
              TASK_ASSERT(ASSERT_NE(a, nullptr));
              EXPECT_TRUE(a->SetPriorPopupMainExposeEvent(POPUP_EXPOSE_NONE));
              EXPECT_EQ(WsLines("WsSetPriorPopupMainExposeEvent(hWin :" +
                                std::to_string(a->GetHandle()) + ") : SendExposeMode = 0")
                            .size(),
                        1u);
              app.spy.exposes.clear();
              PriorClose(a);
              EXPECT_EQ(CWsPriorPopup::GetPriorPopupMain(SCREEN_0), -1);
              EXPECT_TRUE(app.spy.exposes.empty());
            }));
}

TEST(WsPriorPopupCreate, TitleStyleRuleAndArgumentChecks) {
  EXPECT_EQ(
      KN_STOP_IDLE, PriorRunRig([] {
        struct Case {
          INT32 style;
          bool titleAdded;
        };
        // The mask here is 0x8060: the set-up wizard style alone still
        // gets the title band; NORMAL and TITLE_ICON keep their own.
        const Case cases[] = {
            {POPUP_STYLE_BUTTON_ONE, true},
            {POPUP_STYLE_BUTTON_ONE | POPUP_STYLE_SETUP_WIZARD, true},
            {POPUP_STYLE_BUTTON_ONE | POPUP_STYLE_NORMAL, false},
            {POPUP_STYLE_BUTTON_ONE | POPUP_STYLE_TITLE_ICON, false},
        };
        for (const Case& c : cases) {
          CWsPriorPopup* p = PriorNew(c.style);
          TASK_ASSERT(ASSERT_NE(p, nullptr));
          EXPECT_EQ((p->GetWindowStyle() & POPUP_STYLE_NORMAL_TITLE) != 0, c.titleAdded)
              << std::hex << c.style;
          EXPECT_NE(p->GetWindowStyle() & POPUP_STYLE_PRIOR, 0);
          PriorClose(p);
        }
        EXPECT_EQ(CWsPriorPopup::GetPriorPopupMain(SCREEN_0), -1);
        capture::ExpectReports(ASSERTION_REQUIRE, "rectW < 0");
        capture::ExpectReports(ASSERTION_REQUIRE, "POPUP_STYLE_BUTTON_FOUR");
        EXPECT_EQ(
            CWsPriorPopup::CreatePriorByScreen(SCREEN_0, POPUP_STYLE_BUTTON_ONE, 0, 0, -1, 10),
            nullptr);
        EXPECT_EQ(CWsPriorPopup::CreatePriorByScreen(SCREEN_0, POPUP_STYLE_NORMAL, 0, 0, 10, 10),
                  nullptr);
        // Refused creations make no main window and count nothing.
        EXPECT_EQ(CWsPriorPopup::GetPriorPopupMain(SCREEN_0), -1);
        EXPECT_EQ(CWsPriorPopup::GetPriorPopupCount(SCREEN_0), 0);
      }));
}

// The refusals report the checks by their own texts, word for word.
TEST(WsPriorPopupCreate, RefusalsReportTheirChecksVerbatim) {
  EXPECT_EQ(KN_STOP_IDLE, PriorRunRig([] {
              capture::ExpectReports(ASSERTION_REQUIRE);
              struct Case {
                std::function<CWsPriorPopup*()> create;
                const char* expression;
              };
              const Case cases[] = {
                  {[] {
                     return CWsPriorPopup::CreatePriorByScreen(SCREEN_0, POPUP_STYLE_BUTTON_ONE, 0,
                                                               0, 10, -1);
                   },
                   "!( rectW < 0 || rectH < 0 )"},
                  {[] {
                     return CWsPriorPopup::CreatePriorInFormByScreen(SCREEN_0, POPUP_STYLE_NORMAL,
                                                                     0, 0, 0);
                   },
                   "pPopup != NULL"},
              };
              for (const Case& c : cases) {
                capture::Reset();
                EXPECT_EQ(c.create(), nullptr) << c.expression;
                std::vector<std::string> seen;
                for (const capture::Report& r : capture::ReportsOfKind(ASSERTION_REQUIRE))
                  seen.push_back(r.expression);
                EXPECT_NE(std::find(seen.begin(), seen.end(), c.expression), seen.end())
                    << c.expression;
              }
              EXPECT_EQ(CWsPriorPopup::GetPriorPopupCount(SCREEN_0), 0);
            }));
}

TEST(WsPriorPopupCreate, TheOrdinaryConstructorLeavesTheTableAlone) {
  EXPECT_EQ(KN_STOP_IDLE, PriorRunRig([] {
              PriorApp app;
              TASK_ASSERT(ASSERT_NE(app.main, -1));
              const WmRect rc = {8, 80, 224, 120};
              CWsPriorPopup* p = new CWsPriorPopup(WINDOW_POPUP, SCREEN_0, app.main,
                                                   POPUP_STYLE_BUTTON_ONE | POPUP_STYLE_NORMAL, rc);
              TASK_ASSERT(ASSERT_NE(p, nullptr));
              EXPECT_EQ(p->GetErrorCode(), VEZU::CWmObject::E_SUCCESS);
              EXPECT_FALSE(p->GetPrior());
              EXPECT_EQ(CWsPriorPopup::GetPriorPopupCount(SCREEN_0), 0);
              EXPECT_EQ(CWsPriorPopup::GetPriorPopupMain(SCREEN_0), -1);
              EXPECT_EQ(WsLines("CWsPriorPopup::CWsPriorPopup : Create Normal Popup.").size(), 1u);
              PriorClose(p);
              EXPECT_TRUE(Mgr()->IsWindowValid(app.main));
              EXPECT_EQ(CWsPriorPopup::GetPriorPopupCount(SCREEN_0), 0);
            }));
}

}  // namespace

// A priority popup lies in a plane of its own above every application: the
// application it covers shows through that plane, dimmed (every other
// pixel black). (The priority main window's empty plane used to be put
// over the application and hid it.)
TEST(WsPriorPopupDraw, TheApplicationShowsDimmedBehindIt) {
  EXPECT_EQ(KN_STOP_IDLE, PriorRunRig([] {
              Mgr()->SetScreenMode(SCREEN_TYPE_TOUCH);
              PriorApp app;
              const COLOR colour = 0x3A9F;
              const HGC hGC = WmCreateClientGC(app.main);
              WmDrawFilledRect(hGC, colour, 0, 0, 240, 200);
              WmDeleteGC(hGC);
              Mgr()->ShowWindow(app.main);
              CWsPriorPopup* p = PriorNew();
              TASK_ASSERT(ASSERT_NE(p, nullptr));
              Mgr()->_DrawWindow(p->GetHandle(), TRUE, __FILE__, __LINE__);
              Mgr()->ShowWindow(p->GetHandle());
              AdvanceMs(10);
              // A row of the application above the popup.
              const uint16_t* px = PanelFrameData();
              int black = 0, shown = 0;
              for (int x = 0; x < 240; ++x) {
                black += px[40 * 240 + x] == 0;
                shown += px[40 * 240 + x] == colour;
              }
              EXPECT_EQ(120, black);
              EXPECT_EQ(120, shown);
              PriorClose(p);
            }));
}
