// Tests of the check button: a tap toggles it and notifies CHECKED then
// UNCHECKED, lifting the finger anywhere (also after sliding off) toggles
// it, ENTER toggles and OK does not and redraws also when a listener takes
// the notification, a disabled button ignores touches, no highlight and no
// touched mark in an extended dialog whose tension effect runs, the
// creation checks, a golden of the unchecked and checked looks, and a label that
// does not fit sliding 2 pixels every 200 ms while touched (the panel's
// frame log and the pixels of consecutive frames), wrapping once it has
// left the visible width and stopping on release.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "CWsCheckButton.h"
#include "CWsDialogEx.h"
#include "CWsMain.h"
#include "WmGrpInterfaceCIF.h"
#include "WsSelectableTestSupport.h"
#include "WsTestRig.h"

namespace {

using namespace wstest;
using namespace wsselectabletest;

constexpr int kCbX = 10, kCbY = 60, kCbW = 200, kCbH = 36;

std::vector<MCHAR> CbText(const char* s) {
  std::vector<MCHAR> t;
  for (; *s != 0; ++s) t.push_back((MCHAR)(unsigned char)*s);
  t.push_back(0);
  return t;
}

// A main window (with the widget profile in NV) and one check button whose
// notifications the spy sees first.
struct OneCheck {
  NotifySpy spy;
  HWIN main = -1;
  CWsCheckButton* check = nullptr;
  HWIN h = -1;

  explicit OneCheck(const char* label, int w = kCbW, bool bDraw = true) {
    CWsMain* m = NewScreenMain();
    if (m == nullptr) return;
    main = m->GetHandle();
    WsListenerVector app;
    app.push_back(&spy);
    check = CWsCheckButton::Create(main, CHECK_STYLE_NORMAL, kCbX, kCbY, w, kCbH, &app);
    if (check == nullptr) return;
    h = check->GetHandle();
    check->SetText(CbText(label).data());
    if (bDraw) Draw();
  }
  ~OneCheck() {
    if (main != -1 && Mgr()->IsWindowValid(main)) WmManagerDestroyWindow(Mgr(), main, TRUE, FALSE);
  }
  void Draw() { DrawAndShowWindow(main); }
  std::vector<UINT16> Codes() const {
    std::vector<UINT16> c;
    for (const NotifyRecord& r : spy.records)
      if (r.hDest == h && (r.code == CHECK_NOTIFY_CHECKED || r.code == CHECK_NOTIFY_UNCHECKED)) {
        EXPECT_EQ(r.param1, 0u);
        EXPECT_EQ(r.param2, 0u);
        c.push_back(r.code);
      }
    return c;
  }
};

void CheckButtonTap(INT16 x, INT16 y) {
  wminput::Gesture g;
  g.Down(x, y);
  g.Press(x, y);
  g.Up(x, y);
}

TEST(WsCheckButton, TapTogglesAndNotifiesCheckedThenUnchecked) {
  EXPECT_EQ(
      KN_STOP_IDLE, RunWidgetRig([] {
        harness::ExpectHeapBlocksLeft();
        OneCheck c("Wi-Fi");
        ASSERT_NE(c.check, nullptr);
        EXPECT_FALSE(c.check->GetSelect());
        AppSndRecordClear();
        CheckButtonTap(kCbX + 20, kCbY + 10);
        EXPECT_TRUE(c.check->GetSelect());
        CheckButtonTap(kCbX + kCbW - 10, kCbY + 10);  // on the mark
        EXPECT_FALSE(c.check->GetSelect());
        EXPECT_EQ(c.Codes(), (std::vector<UINT16>{CHECK_NOTIFY_CHECKED, CHECK_NOTIFY_UNCHECKED}));
        EXPECT_EQ(CHECK_NOTIFY_CHECKED, 0x0401);
        // Each touch starts with the tap sound and its vibration.
        const std::vector<AppSndRecord> s = Sounds();
        ASSERT_EQ(s.size(), 2u);
        for (const AppSndRecord& r : s) {
          EXPECT_EQ(r.arg0, APP_SND_EFFECT_TOUCH_START);
          EXPECT_TRUE(r.bVibration);
        }
      }));
}

TEST(WsCheckButton, LiftingTheFingerAnywhereTogglesAlsoAfterSlidingOff) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();
              OneCheck c("Bluetooth");
              ASSERT_NE(c.check, nullptr);
              struct Case {
                INT16 x, y;   // where the finger is lifted (screen)
                UINT16 code;  // the notification of the new state
              };
              const Case cases[] = {
                  {kCbX + 5, kCbY + kCbH + 30, CHECK_NOTIFY_CHECKED},   // below
                  {kCbX + kCbW + 5, kCbY + 5, CHECK_NOTIFY_UNCHECKED},  // right of it
                  {kCbX + kCbW, kCbY + kCbH, CHECK_NOTIFY_CHECKED},     // on the corner
                  {kCbX - 1, kCbY + 5, CHECK_NOTIFY_UNCHECKED},         // just left of it
              };
              for (const Case& k : cases) {
                c.spy.records.clear();
                wminput::Gesture g;
                g.Down(kCbX + 20, kCbY + 10);
                g.Press(kCbX + 20, kCbY + 10);
                g.MoveTo(k.x, k.y);
                g.Up(k.x, k.y);
                EXPECT_EQ(c.check->GetSelect() != FALSE, k.code == CHECK_NOTIFY_CHECKED)
                    << k.x << "," << k.y;
                EXPECT_EQ(c.Codes(), std::vector<UINT16>{k.code}) << k.x << "," << k.y;
              }
            }));
}

TEST(WsCheckButton, EnterTogglesOkDoesNotAndADisabledButtonIgnoresBoth) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();
              OneCheck c("Silent mode");
              ASSERT_NE(c.check, nullptr);
              ASSERT_TRUE(Mgr()->_SetFocusWindow(c.h, __FILE__, __LINE__));
              Key(EV_KEY_PRESSED, VK_HP_OK);
              Key(EV_KEY_RELEASED, VK_HP_OK);
              EXPECT_FALSE(c.check->GetSelect());
              Key(EV_KEY_PRESSED, VK_HP_ENTER);
              Key(EV_KEY_RELEASED, VK_HP_ENTER);
              EXPECT_TRUE(c.check->GetSelect());
              EXPECT_EQ(c.Codes(), (std::vector<UINT16>{CHECK_NOTIFY_CHECKED}));
              // Disabled: the handlers refuse the events.
              ASSERT_TRUE(Mgr()->EnableWindow(c.h, FALSE));
              WmEvent k;
              memset(&k, 0, sizeof(k));
              k.key.hDestWindow = c.h;
              k.key.keyCode = VK_HP_ENTER;
              EXPECT_FALSE(c.check->KeyPressed(WindowSetState(), k));
              WmEvent t = wminput::TouchEvent(EV_TOUCH_RELEASED, 10, 10).Record();
              t.touch.hDestWindow = c.h;
              EXPECT_FALSE(c.check->TouchPressed(WindowSetState(), t));
              EXPECT_FALSE(c.check->TouchReleased(WindowSetState(), t));
              EXPECT_TRUE(c.check->GetSelect());
              EXPECT_EQ(c.Codes().size(), 1u);
            }));
}

// What shows a highlight or a touched mark: the button's background pixel
// at (1, 1) and the pixels of its mark (the label is left out: a touch
// screen's windows clear transparently, so each draw of it blends anew).
std::vector<COLOR> HighlightAndMark(const CWsCheckButton* c) {
  const WmRect a = c->GetAbsRect(), m = c->GetBitmapRegion();
  std::vector<COLOR> px = {PanelPixel(a.x + 1, a.y + 1)};
  for (int y = 0; y < m.h; ++y)
    for (int x = 0; x < m.w; ++x) px.push_back(PanelPixel(a.x + m.x + x, a.y + m.y + y));
  return px;
}

TEST(WsCheckButton, EnterRedrawsTheNewStateAlsoWhenAListenerTakesTheNotification) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();
              CWsMain* m = NewScreenMain();
              ASSERT_NE(m, nullptr);
              TakingListener taker;
              WsListenerVector app;
              app.push_back(&taker);
              CWsCheckButton* c = CWsCheckButton::Create(m->GetHandle(), CHECK_STYLE_NORMAL, kCbX,
                                                         kCbY, kCbW, kCbH, &app);
              ASSERT_NE(c, nullptr);
              c->SetText(CbText("Vibrate").data());
              DrawAndShowWindow(m->GetHandle());
              ASSERT_TRUE(Mgr()->_SetFocusWindow(c->GetHandle(), __FILE__, __LINE__));
              const std::vector<COLOR> unchecked = ScreenPixels();
              Key(EV_KEY_PRESSED, VK_HP_ENTER);
              EXPECT_TRUE(c->GetSelect());
              EXPECT_EQ(taker.taken, 1);
              EXPECT_NE(ScreenPixels(), unchecked);  // the checked mark is shown
              WmManagerDestroyWindow(Mgr(), m->GetHandle(), TRUE, FALSE);
            }));
}

TEST(WsCheckButton, NoHighlightAndNoTouchedMarkWhileTheDialogTensionRuns) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();
              CWsMain* m = NewScreenMain();
              ASSERT_NE(m, nullptr);
              CWsDialogEx* dlg =
                  CWsDialogEx::Create(m->GetHandle(), DIALOGEX_STYLE_NORMAL, 0, 40, 240, 200, {});
              ASSERT_NE(dlg, nullptr);
              CWsCheckButton* c =
                  CWsCheckButton::Create(dlg->GetHandle(), CHECK_STYLE_NORMAL, 10, 10, kCbW, kCbH);
              ASSERT_NE(c, nullptr);
              c->SetText(CbText("Data roaming").data());
              DrawAndShowWindow(m->GetHandle());
              const WmRect mark = c->GetBitmapRegion();
              struct Case {
                INT32 x, y;  // the touch, in the button's coordinates
                const char* where;
              };
              const Case cases[] = {
                  {20, 10, "off the mark"},
                  {mark.x + mark.w / 2, mark.y + mark.h / 2, "on the mark"},
              };
              for (BOOL bTension : {TRUE, FALSE}) {
                for (const Case& k : cases) {
                  // The whole main window, so that no earlier look stays under
                  // the button, then the button in its current state.
                  DrawAndShowWindow(m->GetHandle());
                  dlg->SetTensionRunning(bTension);
                  DrawAndShowWindow(c->GetHandle());
                  const std::vector<COLOR> before = HighlightAndMark(c);
                  WmEvent t =
                      wminput::TouchEvent(EV_TOUCH_PRESSED, (INT16)k.x, (INT16)k.y).Record();
                  t.touch.hDestWindow = c->GetHandle();
                  t.touch.rectX = (INT16)k.x;
                  t.touch.rectY = (INT16)k.y;
                  EXPECT_TRUE(c->TouchPressed(WindowSetState(), t));
                  // Running tension: the button looks untouched; otherwise the
                  // highlight or the touched mark shows.
                  EXPECT_EQ(HighlightAndMark(c) == before, bTension != FALSE)
                      << k.where << " " << bTension;
                  EXPECT_TRUE(c->TouchReleased(WindowSetState(), t));
                }
              }
              dlg->SetTensionRunning(FALSE);
              WmManagerDestroyWindow(Mgr(), m->GetHandle(), TRUE, FALSE);
            }));
}

TEST(WsCheckButton, CreationChecks) {
  EXPECT_EQ(
      KN_STOP_IDLE, RunWidgetRig([] {
        harness::ExpectHeapBlocksLeft();
        OneCheck c("x");
        ASSERT_NE(c.check, nullptr);
        EXPECT_EQ(CWsCheckButton::Create(c.main, CHECK_STYLE_SETUP_WIZARD, 0, 0, 50, 20), nullptr);
        EXPECT_EQ(CWsCheckButton::Create(-1, CHECK_STYLE_NORMAL, 0, 0, 50, 20), nullptr);
        capture::ExpectReports(ASSERTION_REQUIRE, "rectH > 0 && rectW > 0");
        EXPECT_EQ(CWsCheckButton::Create(c.main, CHECK_STYLE_NORMAL, 0, 0, 0, 20), nullptr);
        // The state-only style takes the state-only size of the shapes.
        CWsCheckButton* s = CWsCheckButton::Create(c.main, CHECK_STYLE_STATEONLY, 0, 0, 99, 99);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->GetWindowRect().w, 24);
        EXPECT_EQ(s->GetWindowRect().h, 24);
      }));
}

TEST(WsCheckButton, UncheckedAndCheckedLooksGolden) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();
              OneCheck c("Auto lock", kCbW, false);
              ASSERT_NE(c.check, nullptr);
              CWsCheckButton* on =
                  CWsCheckButton::Create(c.main, CHECK_STYLE_NORMAL, kCbX, kCbY + 50, kCbW, kCbH);
              ASSERT_NE(on, nullptr);
              on->SetText(CbText("Key tones").data());
              on->SetSelect(TRUE);
              c.Draw();
              EXPECT_TRUE(PanelMatches(GOLDEN_DIR "/check_looks.png"));
              SnapPanel("check_looks");
              EXPECT_EQ(on->GetBitmapRegion().x, kCbW - 20 - 4);  // mark at the right, margin 4
              EXPECT_EQ(on->GetBitmapRegion().w, 20);
            }));
}

// The pixels of the check button's sliding place on the panel, row by row.
std::vector<COLOR> SlidePixels(const CWsCheckButton* c) {
  const WmRect r = c->GetSlideRect();
  std::vector<COLOR> px;
  for (int y = 0; y < r.h; ++y)
    for (int x = 0; x < r.w; ++x) px.push_back(PanelPixel(kCbX + r.x + x, kCbY + r.y + y));
  return px;
}

TEST(WsCheckButton, LabelThatDoesNotFitSlidesTwoPixelsEvery200MsWhileTouched) {
  EXPECT_EQ(
      KN_STOP_IDLE, RunWidgetRig([] {
        harness::ExpectHeapBlocksLeft();
        const char* label = "Download all messages now";
        ASSERT_LT(CbText(label).size(), 30u);
        OneCheck c(label, 160);
        ASSERT_NE(c.check, nullptr);
        EXPECT_FALSE(c.check->IsSlideTimerRunning());  // not touched: shortened
        wminput::Gesture g;
        g.Down(kCbX + 20, kCbY + 10);
        g.Press(kCbX + 20, kCbY + 10);
        ASSERT_TRUE(c.check->IsSlideTimerRunning());
        const WmRect slide = c.check->GetSlideRect();
        EXPECT_EQ(slide.w, 160 - 20 - 4 - 15);  // width - mark - label start - 15
        EXPECT_EQ(c.check->GetSlideTextX(), 0);
        ClearPanelLog();
        std::vector<std::vector<COLOR>> frames = {SlidePixels(c.check)};
        for (int k = 1; k <= 5; ++k) {
          AdvanceMs(200);
          EXPECT_EQ(c.check->GetSlideTextX(), -2 * k);
          frames.push_back(SlidePixels(c.check));
        }
        // One panel update per step, 200 ms (204 ticks of 1/1024 s) apart,
        // each covering the sliding place.
        const std::vector<PanelUpdate> log = PanelLog();
        ASSERT_EQ(log.size(), 5u);
        for (size_t i = 1; i < log.size(); ++i) EXPECT_EQ(log[i].tick - log[i - 1].tick, 204u) << i;
        for (const PanelUpdate& u : log) {
          EXPECT_LE(u.x, kCbX + slide.x);
          EXPECT_GE(u.x + u.w, kCbX + slide.x + slide.w);
        }
        // Each frame is the one before moved 2 pixels left.
        for (size_t k = 1; k < frames.size(); ++k) {
          int differ = 0;
          for (int y = 0; y < slide.h; ++y)
            for (int x = 0; x + 2 < slide.w; ++x)
              if (frames[k][(size_t)y * slide.w + x] != frames[k - 1][(size_t)y * slide.w + x + 2])
                ++differ;
          EXPECT_EQ(differ, 0) << "frame " << k;
          EXPECT_NE(frames[k], frames[k - 1]);
        }
        // Once the label has left the visible width it starts again
        // from its right end.
        INT32 tw = 0, th = 0;
        const HGC m = __WmCreateMemGC(SCREEN_0, 16, 0, 0, 4, 4, __FILE__, __LINE__);
        WmSetFont(m, c.check->GetFont());
        const std::vector<MCHAR> text = CbText(label);
        WmGetGCTextExtent(m, text.data(), &tw, &th);
        __WmDeleteGCA(m, __FILE__, __LINE__);
        INT32 previous = c.check->GetSlideTextX();
        int steps = 0;
        while (c.check->GetSlideTextX() <= 0 && steps < 1000) {
          previous = c.check->GetSlideTextX();
          AdvanceMs(200);
          ++steps;
        }
        EXPECT_EQ(c.check->GetSlideTextX(), slide.w);
        EXPECT_GT(previous, -tw);
        EXPECT_LE(previous - 2, -tw);
        // Lifting the finger stops the slide: no further frames.
        g.Up(kCbX + 20, kCbY + 10);
        EXPECT_FALSE(c.check->IsSlideTimerRunning());
        ClearPanelLog();
        AdvanceMs(1000);
        EXPECT_TRUE(PanelLog().empty());
      }));
}

}  // namespace
