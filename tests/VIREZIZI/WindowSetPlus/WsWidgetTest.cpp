// Tests of the widget conventions and of the plain windows: the order in
// which application and widget listeners run, Create's refusal of an
// empty rectangle (a report, no allocation, no window), a widget whose
// initialisation fails leaving nothing behind, the creation event of the
// simple window (not of the container), the refusal of a parent that is
// no window, creation in a layout form and
// re-layout, and a simple window on a main window that shows the display
// engine's picture painting its key colour fully opaque.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "CWsContainer.h"
#include "CWsKeypad.h"
#include "CWsProgress.h"
#include "CWsSimple.h"
#include "CWsSlide.h"
#include "WmGrpInterfaceCIF.h"
#include "WsSystemForms.h"
#include "WsTestRig.h"
#include "WsWidget.h"

namespace {

using namespace wstest;

// Shared by the recorders and by ProbeWidget's own key handler. It lives for the whole test
// program, so a test clears it right before the step it checks; otherwise entries from earlier
// steps or tests would be compared too.
std::vector<std::string> gTrace;

// Notes its name and then returns whatever the adaptor's KeyPressed returns, so recording does not
// change the outcome. The expected trace of B, A and own depends on that result letting the next
// listener run.
class KeyRec : public VEZU::CWmKeyEventAdaptor {
 public:
  explicit KeyRec(std::string n) : name(std::move(n)) {}
  BOOL KeyPressed(WmState* s, const WmEvent& e) override {
    gTrace.push_back(name);
    return VEZU::CWmKeyEventAdaptor::KeyPressed(s, e);
  }
  std::string name;
};

// Records a window event as name and type number, which shows both who was called and for what.
// Creation is answered with TRUE here and does not reach the adaptor; other events take the
// adaptor's answer.
class WindowRec : public VEZU::CWmWindowEventAdaptor {
 public:
  explicit WindowRec(std::string n) : name(std::move(n)) {}
  BOOL ProcessEvent(WmState* s, const WmEvent& e) override {
    gTrace.push_back(name + ":" + std::to_string(e.any.type));
    if (e.any.type == EV_CREATE) return TRUE;
    return VEZU::CWmWindowEventAdaptor::ProcessEvent(s, e);
  }
  std::string name;
};

// A widget with a key listener of its own, built by the conventions;
// bFailInit makes its initialisation fail.
class ProbeWidget : public VEZU::CWmWindow,
                    public VEZU::CWmWindowListener,
                    public VEZU::CWmKeyListener {
 public:
  MEM_DECLARE_OPERATORS()
  static ProbeWidget* Create(HWIN parent, int x, int y, int w, int h, WsListenerVector* pApp,
                             BOOL bFailInit = FALSE) {
    // Checked before new, so a refused size costs neither an object nor a handle.
    if (!WsCheckCreateRect(w, h)) return nullptr;
    ProbeWidget* p = new ProbeWidget(parent, WmRect{x, y, w, h}, bFailInit);
    if (p == nullptr) return nullptr;
    // The order matters: listeners are attached only when the constructor left E_SUCCESS, because
    // || stops at the first true operand. Both kinds of failure take the same way out through
    // WsDiscardFailedWidget, and p must not be used after it. The widget's own listeners go in as
    // pointers to its two listener bases, apart from the application's list, which may be null.
    if (p->GetErrorCode() != E_SUCCESS ||
        !WsAttachListeners(
            p, {static_cast<VEZU::CWmWindowListener*>(p), static_cast<VEZU::CWmKeyListener*>(p)},
            pApp)) {
      WsDiscardFailedWidget(p);
      return nullptr;
    }
    return p;
  }
  // A constructor has no return value, so failure travels through the error code that Create reads
  // afterwards. The screen is derived from the parent handle before the window base is built.
  ProbeWidget(HWIN parent, const WmRect& r, BOOL bFailInit)
      : VEZU::CWmWindow(WINDOW_BUTTON, CWmLibGetScreen(parent), parent, "UNKNOWN") {
    // The widget is a window listener and a key listener at once; the qualified calls give each
    // base its own type.
    VEZU::CWmWindowListener::SetType(LISTENER_TYPE_WINDOW);
    VEZU::CWmKeyListener::SetType(LISTENER_TYPE_KEY);
    SetClassName("ProbeWidget");
    // If the window base already failed, stop here and keep its error code for Create to find.
    if (GetErrorCode() != E_SUCCESS) return;
    SetWindowRect(r);
    // Set last, after the base is built and the rectangle stored, so the simulated failure hits a
    // widget that already has a handle and Create has something real to undo.
    if (bFailInit) SetErrorCode(E_FAILURE);
  }
  // The window handlers only answer TRUE and leave no trace, so "own" from KeyPressed is the one
  // entry this widget can add.
  BOOL Draw(WmState*, const WmEvent&) override { return TRUE; }
  BOOL Notify(WmState*, const WmEvent&) override { return TRUE; }
  BOOL Show(WmState*, const WmEvent&) override { return TRUE; }
  BOOL Resize(WmState*, const WmEvent&) override { return TRUE; }
  BOOL Rotate(WmState*, const WmEvent&) override { return TRUE; }
  BOOL Expose(WmState*, const WmEvent&) override { return TRUE; }
  BOOL Hide(WmState*, const WmEvent&) override { return TRUE; }
  BOOL KeyPressed(WmState*, const WmEvent&) override {
    gTrace.push_back("own");
    return TRUE;
  }
  BOOL KeyReleased(WmState*, const WmEvent&) override { return TRUE; }
  BOOL KeyLongPressed(WmState*, const WmEvent&) override { return TRUE; }
};

// Builds a key press for handing straight to a window's listeners. The memset makes the fields
// that are not set below zero instead of stack leftovers.
WmEvent WgtKeyEvent(HWIN h) {
  WmEvent e;
  memset(&e, 0, sizeof(e));
  e.key.type = EV_KEY_PRESSED;
  e.key.hDestEventHandler = WindowSetHandler();
  e.key.hDestWindow = h;
  e.key.keyCode = VK_HP_OK;
  return e;
}

// Makes a bare 240 x 320 main window from the core class, without the widget library's main window
// class. Callers get the handle, or -1 if allocation gives null. The tests do not destroy this
// window themselves, so it is still there when their bodies end.
HWIN WgtNewMain(INT32 style) {
  VEZU::CWmWindow* w = new VEZU::CWmWindow(WINDOW_MAIN, SCREEN_0, hDefaultMain, "Main");
  if (w == nullptr) return -1;
  w->SetWindowRect(WmRect{0, 0, 240, 320});
  w->AdjustAbsClientRect();
  w->SetWindowStyle(style);
  w->SetAuxiliaryWindowType(WINDOW_INTERNAL_STYLE_MAIN);
  Mgr()->SetShowState(w->GetHandle(), WINDOW_STATE_SHOW);
  return w->GetHandle();
}

TEST(WsListeners, ApplicationListenersABRunAsBAThenTheWidgetsOwn) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();
              KeyRec a("A"), b("B");
              WsListenerVector app;
              // Pushed as A, B but expected to run as B, A: the listener added last is called
              // first, and the widget's own comes after both.
              app.push_back(&a);
              app.push_back(&b);
              const HWIN main = WgtNewMain(0);
              ProbeWidget* w = ProbeWidget::Create(main, 0, 0, 50, 20, &app);
              // A failed ASSERT returns from this lambda only, so the rig still finishes and its
              // result is still compared outside.
              ASSERT_NE(w, nullptr);
              gTrace.clear();
              // Delivers directly to the widget's chain; neither focus nor the event loop takes
              // part. The same order through the loop is checked by the injected key test further
              // down.
              w->CallFirstListener(WindowSetState(), WgtKeyEvent(w->GetHandle()));
              EXPECT_EQ(gTrace, (std::vector<std::string>{"B", "A", "own"}));
              EXPECT_TRUE(WmManagerDestroyWindow(Mgr(), w->GetHandle(), TRUE, FALSE));
            }));
}

TEST(WsCreate, WidthZeroReportsAndLeavesNoBlockAndNoWindow) {
  capture::ExpectReports(ASSERTION_REQUIRE, "rectH > 0 && rectW > 0");
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();
              const HWIN main = WgtNewMain(0);
              const int blocks = LiveHeapBlocks();
              // Taken after the main window exists. A window built and thrown away inside Create
              // would move this value even if its memory had been freed again.
              const HWIN last = Mgr()->GetLastCreatedWindowHandle();
              // Three refusals: zero width, zero height and negative width. Each makes one report,
              // which gives the count of 3 at the end.
              EXPECT_EQ(CWsSimple::Create(main, 0, 0, 0, 10), nullptr);
              EXPECT_EQ(CWsContainer::Create(main, 0, 0, 10, 0), nullptr);
              EXPECT_EQ(CWsSimple::Create(main, 0, 0, -3, 10), nullptr);
              EXPECT_EQ(LiveHeapBlocks(), blocks);
              EXPECT_EQ(Mgr()->GetLastCreatedWindowHandle(), last);
              EXPECT_EQ(ReportsWith(ASSERTION_REQUIRE, "rectH > 0 && rectW > 0").size(), 3u);
            }));
}

// Blocks a window leaves in the window core once created and destroyed
// (its creation and destroy history).
int BlocksLeftByAPlainWindow(HWIN parent) {
  // The result is the net growth over one create and destroy, so it counts only what stays behind
  // after the window is gone.
  const int before = LiveHeapBlocks();
  VEZU::CWmWindow* w = new VEZU::CWmWindow(WINDOW_BUTTON, SCREEN_0, parent, "Plain");
  if (w == nullptr) return -1;
  WmManagerDestroyWindow(Mgr(), w->GetHandle(), TRUE, FALSE);
  return LiveHeapBlocks() - before;
}

TEST(WsCreate, FailedInitialisationLeavesNoWindowAndNoBlock) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();
              const HWIN main = WgtNewMain(0);
              // The result is dropped on purpose: the first round also pays for tables allocated
              // once. Only the second round gives the steady cost per window that the failed
              // widget is measured against.
              BlocksLeftByAPlainWindow(main);  // the core's first-use tables
              const int history = BlocksLeftByAPlainWindow(main);
              const int blocks = LiveHeapBlocks();
              EXPECT_EQ(ProbeWidget::Create(main, 0, 0, 50, 20, nullptr, TRUE), nullptr);
              // The failing probe got as far as having a handle, so the last created handle is
              // expected to be its own, and it must no longer name a window.
              const HWIN h = Mgr()->GetLastCreatedWindowHandle();
              EXPECT_FALSE(Mgr()->IsWindowValid(h));
              EXPECT_EQ(Mgr()->GetFirstChildHandle(WINDOWTREE_CREATE_ORDER, main), -1);
              // The growth is compared with history and not with zero, because the core keeps its
              // record of a window that was created and destroyed. Anything above that would be a
              // leak of the failed widget.
              EXPECT_EQ(LiveHeapBlocks() - blocks, history);
            }));
}

// A parent handle that names no window (its window destroyed, never
// made, -1) gives null and leaves no block: an object outside the window
// trees could never be destroyed through its handle. So for the plain
// windows and for the widgets whose construction does not need a parent
// window of its own (the slider, the progress bar, the keypad).
TEST(WsCreate, ParentThatIsNoWindowGivesNullAndLeavesNoBlock) {
  // The screen is taken from the parent, which the window core reports;
  // the slider looks its pictures up through its own handle, which it
  // reports too.
  capture::ExpectReports(ASSERTION_REQUIRE, "VerifyWindowInstance(p_hWin)");
  capture::ExpectReports(ASSERTION_REQUIRE, "pWindowManager->VerifyWindowInstance(hWin)");
  EXPECT_EQ(
      KN_STOP_IDLE, RunWidgetRig([] {
        harness::ExpectHeapBlocksLeft();
        using Maker = VEZU::CWmWindow* (*)(HWIN);
        // Lambdas without captures convert to plain function pointers, so five Create functions
        // with different parameters fit one table. The index k printed on failure names the kind,
        // for example 2 for the slider.
        const Maker kMakers[] = {
            [](HWIN p) -> VEZU::CWmWindow* { return CWsContainer::Create(p, 0, 0, 50, 20); },
            [](HWIN p) -> VEZU::CWmWindow* { return CWsSimple::Create(p, 0, 0, 50, 20); },
            [](HWIN p) -> VEZU::CWmWindow* { return CWsSlide::Create(p, 0, 0, 0, 50, 20); },
            [](HWIN p) -> VEZU::CWmWindow* { return CWsProgress::Create(p, 0, 0, 0, 50, 20); },
            [](HWIN p) -> VEZU::CWmWindow* {
              return CWsKeypad::Create(p, KEYPAD_3X4EX, 0, 0, 120, 80, nullptr, p);
            },
        };
        const HWIN main = WgtNewMain(0);
        CWsContainer* gone = CWsContainer::Create(main, 0, 0, 50, 20);
        ASSERT_NE(gone, nullptr);
        // The handle is copied out first, since the object behind gone must not be touched after
        // the destroy.
        const HWIN dead = gone->GetHandle();
        EXPECT_TRUE(WmManagerDestroyWindow(Mgr(), dead, TRUE, FALSE));
        // Each kind made once where it belongs: the first-use tables.
        for (Maker make : kMakers) {
          VEZU::CWmWindow* w = make(main);
          ASSERT_NE(w, nullptr);
          EXPECT_TRUE(WmManagerDestroyWindow(Mgr(), w->GetHandle(), TRUE, FALSE));
        }
        // A handle that was once valid, one that was never given out, and the no-window value.
        for (HWIN parent : {dead, (HWIN)4000, (HWIN)-1}) {
          SCOPED_TRACE(parent);
          for (size_t k = 0; k < std::size(kMakers); ++k) {
            // Counted anew for each pair of parent and kind, so a leak is reported where it
            // happens and cannot be hidden by another pair.
            const int blocks = LiveHeapBlocks();
            EXPECT_EQ(kMakers[k](parent), nullptr) << k;
            EXPECT_EQ(LiveHeapBlocks(), blocks) << k;
          }
        }
        // One line per refusal: 3 parents times 5 kinds is 15. The earlier creations under the
        // valid main window must not add any.
        EXPECT_EQ(WsLines("parent is no window").size(), 3 * std::size(kMakers));
      }));
}

TEST(WsPlainWindows, SimpleDeliversCreationContainerDoesNot) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();
              const HWIN main = WgtNewMain(0);
              WindowRec app("app");
              WsListenerVector listeners;
              listeners.push_back(&app);
              gTrace.clear();
              CWsSimple* s = CWsSimple::Create(main, 0, 0, 100, 40, &listeners);
              ASSERT_NE(s, nullptr);
              // Compares the whole trace, so a second event during creation would fail as well as
              // a missing one.
              EXPECT_EQ(gTrace, (std::vector<std::string>{"app:" + std::to_string(EV_CREATE)}));
              EXPECT_STREQ(s->GetClassName(), "CWsSimple");
              EXPECT_EQ(s->GetWindowType(), WINDOW_SIMPLE);
              gTrace.clear();
              // A second recorder with another name keeps the container's events apart from those
              // of the simple window, which is still alive.
              WindowRec app2("app2");
              WsListenerVector listeners2;
              listeners2.push_back(&app2);
              CWsContainer* c = CWsContainer::Create(main, 0, 50, 100, 40, &listeners2);
              ASSERT_NE(c, nullptr);
              EXPECT_TRUE(gTrace.empty());
              EXPECT_STREQ(c->GetClassName(), "CWsContainer");
              // Both classes report WINDOW_SIMPLE, so the window type cannot tell them apart; the
              // class name can.
              EXPECT_EQ(c->GetWindowType(), WINDOW_SIMPLE);
              // Colours and border from the configuration.
              EXPECT_EQ(s->GetBgColor(), CWsColorConfig::GetWindowColor(WS_COLOR_SIMPLE_BG));
              EXPECT_EQ(s->GetFgColor(), CWsColorConfig::GetWindowColor(WS_COLOR_SIMPLE_FG));
              EXPECT_EQ(s->GetBorderType(), 0);
              EXPECT_EQ(s->PeekFont(), CWsFontConfig::GetGlobalFont(WS_FONT_SIMPLE));
              // The windows go while the recorders, handed over as raw pointers to locals, are
              // still in scope.
              EXPECT_TRUE(WmManagerDestroyWindow(Mgr(), s->GetHandle(), TRUE, FALSE));
              EXPECT_TRUE(WmManagerDestroyWindow(Mgr(), c->GetHandle(), TRUE, FALSE));
            }));
}

TEST(WsPlainWindows, FormBoundWindowTakesTheFormsRectangleAgainOnReload) {
  EXPECT_EQ(
      KN_STOP_IDLE, RunWidgetRig([] {
        harness::ExpectHeapBlocksLeft();
        const HWIN main = WgtNewMain(0);
        WmRect expected;
        // Measured with the same form and ids that CreateInForm gets below. The fixed 240 and 203
        // pin the measurement itself, which otherwise could be wrong in both places and still
        // agree.
        ASSERT_TRUE(RsrcFormMeasureWindowRect(main, WS_SYSTEM_FORM_MID, WS_SYSFORM_MAIN_WINDOW,
                                              WS_SYSFORM_MAIN_CLIENT, &expected));
        EXPECT_EQ(expected.w, 240);
        EXPECT_EQ(expected.h, 203);
        CWsSimple* s = CWsSimple::CreateInForm(main, WS_SYSTEM_FORM_MID, WS_SYSFORM_MAIN_WINDOW,
                                               WS_SYSFORM_MAIN_CLIENT);
        ASSERT_NE(s, nullptr);
        CWsSimple* plain = CWsSimple::Create(main, 3, 4, 50, 60);
        ASSERT_NE(plain, nullptr);
        const WmRect r = s->GetWindowRect();
        EXPECT_EQ(r.y, expected.y);
        EXPECT_EQ(r.h, expected.h);
        // Spoils the rectangle first; without this the height would match even if the reload did
        // nothing.
        s->SetWindowRect(WmRect{0, 0, 1, 1});
        EXPECT_TRUE(s->OnReloadLayout());
        EXPECT_EQ(s->GetWindowRect().h, expected.h);
        // The counterpart without a form: reload still succeeds, but the rectangle given to Create
        // stays.
        EXPECT_TRUE(plain->OnReloadLayout());
        EXPECT_EQ(plain->GetWindowRect().x, 3);
        EXPECT_EQ(plain->GetWindowRect().h, 60);
      }));
}

TEST(WsPlainWindows, SimpleOnABackgroundMainPaintsTheKeyColourOpaque) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();
              const HWIN main = WgtNewMain(MAIN_STYLE_DAM_BG);
              // What lies behind: the main window painted navy.
              const HGC gMain = WmCreateWindowGC(main);
              ASSERT_NE(gMain, -1);
              // The backdrop differs from the key colour, so a pixel tells which of the two
              // windows painted it.
              WmDrawFilledRect(gMain, 0x0010, 0, 0, 240, 320);
              WmShowGC(gMain);
              WmDeleteGC(gMain);
              CWsSimple* s = CWsSimple::Create(main, 20, 40, 200, 100);
              ASSERT_NE(s, nullptr);
              Mgr()->SetShowState(s->GetHandle(), WINDOW_STATE_SHOW);
              EXPECT_EQ(s->GetBgColor(), 0xF83F);
              EXPECT_EQ(s->GetBgOpacityLevel(TRUE), 100);
              // The draw event is sent by hand to the window's listeners, and the GC is shown
              // afterwards, before the panel's pixels are read.
              WmEvent e;
              memset(&e, 0, sizeof(e));
              e.draw.type = EV_DRAW;
              e.draw.hDestWindow = s->GetHandle();
              EXPECT_TRUE(s->CallFirstListener(WindowSetState(), e));
              const HGC g = WmCreateWindowGC(s->GetHandle());
              ASSERT_NE(g, -1);
              WmShowGC(g);
              WmDeleteGC(g);
              // The window spans x 20 to 219 (20 + 200 - 1) and y 40 to 139 (40 + 100 - 1). Its
              // first and last pixels carry the key colour, while x 19, one step outside, keeps
              // the backdrop.
              EXPECT_EQ(PanelPixel(20, 40), 0xF83F);
              EXPECT_EQ(PanelPixel(219, 139), 0xF83F);
              EXPECT_EQ(PanelPixel(19, 40), 0x0010);
              EXPECT_TRUE(PanelMatches(GOLDEN_DIR "/simple_on_dam_main.png"));
              SnapPanel("simple_on_dam_main");
            }));
}

TEST(WsPlainWindows, SimpleOnAPlainMainTakesTheSimpleBackground) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();
              const HWIN main = WgtNewMain(0);
              CWsSimple* s = CWsSimple::Create(main, 20, 40, 200, 100);
              ASSERT_NE(s, nullptr);
              EXPECT_EQ(s->GetBgColor(), CWsColorConfig::GetWindowColor(WS_COLOR_SIMPLE_BG));
              // Guards the test above: if the configured background equalled the key colour, that
              // test could not tell the two cases apart.
              EXPECT_NE(s->GetBgColor(), 0xF83F);
            }));
}

}  // namespace

namespace {

// The rig's injectors go through the event loop like the devices' events.
TEST(WsRig, InjectedKeyReachesTheFocusedWidgetsListenersInOrder) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();
              KeyRec a("A"), b("B");
              WsListenerVector app;
              app.push_back(&a);
              app.push_back(&b);
              const HWIN main = WgtNewMain(0);
              ProbeWidget* w = ProbeWidget::Create(main, 0, 0, 50, 20, &app);
              ASSERT_NE(w, nullptr);
              // The injected key names no window, so the focus decides who gets it. Without focus
              // on the widget the trace would say nothing about listener order.
              ASSERT_TRUE(Mgr()->_SetFocusWindow(w->GetHandle(), __FILE__, __LINE__));
              gTrace.clear();
              Key(EV_KEY_PRESSED, VK_HP_OK);
              EXPECT_EQ(gTrace, (std::vector<std::string>{"B", "A", "own"}));
              gTrace.clear();
              // The library's own entry point is a second route to the focused widget and must
              // give the same trace, hence the clear in between.
              EXPECT_TRUE(CWsLibProcessKeyEvent(EV_KEY_PRESSED, VK_HP_OK, 0));
              EXPECT_EQ(gTrace, (std::vector<std::string>{"B", "A", "own"}));
              EXPECT_TRUE(WmManagerDestroyWindow(Mgr(), w->GetHandle(), TRUE, FALSE));
            }));
}

TEST(WsRig, NotifySpySeesAWidgetsNotificationBeforeTheCallReturns) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();
              NotifySpy spy;
              WsListenerVector app;
              app.push_back(&spy);
              const HWIN main = WgtNewMain(0);
              CWsSimple* s = CWsSimple::Create(main, 0, 0, 50, 20, &app);
              ASSERT_NE(s, nullptr);
              // The code combines the widget kind's base with a number, here 1, giving 0x1F01.
              // GET_WINSET_NOTIFY_BASE below must recover the base from it.
              const UINT16 code = WsNotifyCode(SIMPLE_NOTIFY_BASE, 1);
              EXPECT_EQ(code, 0x1F01);
              // Source and destination are the same window. 7 and 8 differ so that swapped
              // parameters would show. The record is read on the next line without running the
              // event loop, so a notification that was only queued would fail.
              Mgr()->NotifyWindow(s->GetHandle(), s->GetHandle(), code, 7, 8, nullptr);
              ASSERT_EQ(spy.records.size(), 1u);
              EXPECT_EQ(spy.records[0].code, code);
              EXPECT_EQ(spy.records[0].hSrc, s->GetHandle());
              EXPECT_EQ(spy.records[0].param1, 7u);
              EXPECT_EQ(spy.records[0].param2, 8u);
              EXPECT_EQ(GET_WINSET_NOTIFY_BASE(code), SIMPLE_NOTIFY_BASE);
              EXPECT_TRUE(WmManagerDestroyWindow(Mgr(), s->GetHandle(), TRUE, FALSE));
            }));
}

}  // namespace
