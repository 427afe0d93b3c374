// The label drawers: the slide timer and its steps in virtual time, read
// from the panel's frame log where the text moves; pass counts; the rules
// for unfocused labels, wheel-list pages and a display that is off; the titled label's turns
// between body and title; and the plain and titled looks as goldens
// (golden/label_*.png).
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "CWsLabel.h"
#include "CWsLabelDrawer.h"
#include "CWsMain.h"
#include "CWsWheelList.h"
#include "CWsWinSet.h"
#include "DevLCD.h"
#include "WmGrpInterfaceCIF.h"
#include "WsLabelTestSupport.h"
#include "WsTestRig.h"

namespace {

using namespace wstest;
using namespace wslabeltest;

const std::string kSlideLong = "A label text that is far too long for its window, so it slides";

std::vector<PanelUpdate> SlideUpdatesOf(const CWsLabel* l) {
  const WmRect& a = l->GetAbsRect();
  std::vector<PanelUpdate> out;
  for (const PanelUpdate& u : PanelLog())
    if (u.x < a.x + a.w && a.x < u.x + u.w && u.y < a.y + a.h && a.y < u.y + u.h) out.push_back(u);
  return out;
}

// Width of a text in the font a text object draws it with.
INT32 TextWidth(HTEXT h, const std::string& text) {
  HFNT f = WmTextGetFont(h);
  if (WmGetFontMaxHeight(f) <= 0) f = WmGetDefaultFont();
  INT32 w = 0, hh = 0;
  WmGetTextExtent(f, W(text).data(), &w, &hh);
  return w;
}

BOOL TimerRunning(const CWsLabel* l) {
  CWsTimerAdaptor* t = l->GetDrawer()->GetSlideTimer();
  return t != nullptr && t->IsTimerActive();
}

// A focused sliding label in a main window of its own, drawn and shown.
struct Sliding {
  HWIN main = -1;
  CWsLabel* l = nullptr;
  explicit Sliding(INT32 style = LABEL_STYLE_SLIDE, const std::string& text = kSlideLong) {
    main = NewMain();
    l = CWsLabel::Create(main, style, 20, 60, 120, 30);
    if (l == nullptr) return;
    l->SetText(W(text).data());
    Mgr()->_SetFocusWindow(l->GetHandle(), __FILE__, __LINE__);
    DrawShow(l->GetHandle());
  }
  // Steps of one pass: the text's width and the gap after it, 4 pixels a step.
  int StepsPerPass() const {
    const INT32 w = TextWidth(l->GetTextHandle(), kSlideLong);
    return (w + WM_TEXT_SLIDE_GAP + WM_TEXT_SLIDE_STEP - 1) / WM_TEXT_SLIDE_STEP;
  }
};

TEST(WsLabelSlide, AFocusedLabelStepsOncePerSlideSpeedWhereItStands) {
  EXPECT_EQ(KN_STOP_IDLE, RunRig([] {
              Sliding s;
              TASK_ASSERT(ASSERT_NE(s.l, nullptr));
              EXPECT_EQ(WmTextGetAction(s.l->GetTextHandle()), WM_ACTION_SLIDE_LEFT);
              EXPECT_EQ(WmTextGetWrap(s.l->GetTextHandle()), WM_WRAP_NONE);
              ASSERT_TRUE(TimerRunning(s.l));
              ClearPanelLog();
              const UINT32 t0 = NowMs();
              AdvanceMs(1000);
              const std::vector<PanelUpdate> u = SlideUpdatesOf(s.l);
              ASSERT_EQ(u.size(), 5u);  // at 200, 400, ... 1000 ms
              std::set<uint64_t> hashes;
              for (size_t i = 0; i < u.size(); ++i) {
                // Each step puts the label's own rectangle on the panel.
                EXPECT_EQ(u[i].x, s.l->GetAbsRect().x);
                EXPECT_EQ(u[i].y, s.l->GetAbsRect().y);
                EXPECT_EQ(u[i].w, s.l->GetAbsRect().w);
                EXPECT_EQ(u[i].h, s.l->GetAbsRect().h);
                hashes.insert(u[i].hash);
                if (i > 0) {
                  EXPECT_EQ(u[i].tick - u[i - 1].tick, u[1].tick - u[0].tick);
                }
              }
              EXPECT_EQ(hashes.size(), 5u);            // the text moved at every step
              EXPECT_EQ(PanelLog().size(), u.size());  // nothing else was shown
              (void)t0;

              // A faster label steps more often.
              s.l->SetSlideSpeed(LABEL_SLIDE_SPEED_HIGH);
              s.l->GetDrawer()->DeleteSlideTimer();
              ASSERT_TRUE(s.l->GetDrawer()->StartSlide());
              ClearPanelLog();
              AdvanceMs(500);
              EXPECT_EQ(SlideUpdatesOf(s.l).size(), 10u);
            }));
}

TEST(WsLabelSlide, APassCountOfOneSlidesOnThroughTheSecondPassAndStopsThere) {
  EXPECT_EQ(KN_STOP_IDLE, RunRig([] {
              Sliding s;
              TASK_ASSERT(ASSERT_NE(s.l, nullptr));
              s.l->SetSlideCount(1);
              const int steps = s.StepsPerPass();
              ASSERT_GT(steps, 5);
              AdvanceMs(200 * steps);  // the step that completes the first pass
              EXPECT_EQ(s.l->GetDrawer()->GetSlideCurCount(), 1);
              EXPECT_TRUE(TimerRunning(s.l));
              // The second pass (a step shorter when the first one ended past
              // the period) runs to its end, then the slide stops.
              int ticks = 0;
              while (s.l->GetDrawer()->GetSlideCurCount() == 1 && ticks <= steps) {
                EXPECT_TRUE(TimerRunning(s.l));
                AdvanceMs(200);
                ++ticks;
              }
              EXPECT_GE(ticks, steps - 1);
              EXPECT_EQ(s.l->GetDrawer()->GetSlideCurCount(), 2);
              EXPECT_FALSE(TimerRunning(s.l));
              ClearPanelLog();
              AdvanceMs(2000);
              EXPECT_TRUE(SlideUpdatesOf(s.l).empty());
              // The count is never reset: showing the label again does not
              // start it.
              DrawShow(s.l->GetHandle());
              EXPECT_FALSE(TimerRunning(s.l));
            }));
}

TEST(WsLabelSlide, WithoutACountTheTextSlidesPassAfterPass) {
  EXPECT_EQ(KN_STOP_IDLE, RunRig([] {
              Sliding s;
              TASK_ASSERT(ASSERT_NE(s.l, nullptr));
              AdvanceMs(200 * (3 * s.StepsPerPass()));
              EXPECT_EQ(s.l->GetDrawer()->GetSlideCurCount(), 3);
              EXPECT_TRUE(TimerRunning(s.l));
            }));
}

TEST(WsLabelSlide, AShortTextSlidesOnlyWhenAsked) {
  EXPECT_EQ(KN_STOP_IDLE, RunRig([] {
              Sliding s(LABEL_STYLE_SLIDE, "Short");
              TASK_ASSERT(ASSERT_NE(s.l, nullptr));
              EXPECT_FALSE(TimerRunning(s.l));
              s.l->SetShortTextSlide(TRUE);
              DrawShow(s.l->GetHandle());
              EXPECT_TRUE(TimerRunning(s.l));
            }));
}

TEST(WsLabelSlide, FocusLeavingStopsTheSlideUnlessTheLabelSlidesUnfocused) {
  EXPECT_EQ(KN_STOP_IDLE, RunRig([] {
              Sliding s(LABEL_STYLE_SLIDE | LABEL_STYLE_AUTOFOCUS);
              TASK_ASSERT(ASSERT_NE(s.l, nullptr));
              ASSERT_TRUE(TimerRunning(s.l));
              CWsLabel* other = CWsLabel::Create(s.main, LABEL_STYLE_SLIDE, 20, 200, 100, 30);
              TASK_ASSERT(ASSERT_NE(other, nullptr));
              ASSERT_TRUE(Mgr()->_SetFocusWindow(other->GetHandle(), __FILE__, __LINE__));
              EXPECT_EQ(s.l->GetDrawer()->GetSlideTimer(), nullptr);  // focus out deletes it
              DrawShow(s.l->GetHandle());  // unfocused: shortened, no slide
              EXPECT_EQ(WmTextGetAction(s.l->GetTextHandle()), WM_ACTION_CUT_SHORT);
              EXPECT_FALSE(TimerRunning(s.l));
              // A timer left running ends at its first tick, drawing nothing.
              ASSERT_TRUE(s.l->GetDrawer()->StartSlide());
              ClearPanelLog();
              AdvanceMs(200);
              EXPECT_FALSE(TimerRunning(s.l));
              EXPECT_TRUE(SlideUpdatesOf(s.l).empty());

              // SetSlide(TRUE): the unfocused label slides on.
              ASSERT_TRUE(s.l->SetSlide(TRUE));
              DrawShow(s.l->GetHandle());
              EXPECT_EQ(WmTextGetAction(s.l->GetTextHandle()), WM_ACTION_SLIDE_LEFT);
              ASSERT_TRUE(TimerRunning(s.l));
              ClearPanelLog();
              AdvanceMs(600);
              EXPECT_EQ(SlideUpdatesOf(s.l).size(), 3u);
              EXPECT_TRUE(TimerRunning(s.l));
            }));
}

TEST(WsLabelSlide, AWheelListPageSlidesOnlyWhileItIsTheSelectedPage) {
  EXPECT_EQ(
      KN_STOP_IDLE, RunRig([] {
        const HWIN main = NewMain();
        const WmRect c = Mgr()->GetWindow(main)->GetClientRect();
        CWsWheelList* wheel = CWsWheelList::Create(main, WHEELLIST_STYLE_NORMAL, 0, 0, c.w, c.h);
        TASK_ASSERT(ASSERT_NE(wheel, nullptr));
        CWsLabel* page = CWsLabel::Create(wheel->GetHandle(), LABEL_STYLE_SLIDE, 20, 60, 120, 30);
        CWsLabel* other = CWsLabel::Create(wheel->GetHandle(), LABEL_STYLE_SLIDE, 20, 60, 120, 30);
        TASK_ASSERT(ASSERT_NE(page, nullptr));
        TASK_ASSERT(ASSERT_NE(other, nullptr));
        ASSERT_TRUE(wheel->AddItem(W("One").data(), page->GetHandle()));
        ASSERT_TRUE(wheel->AddItem(W("Two").data(), other->GetHandle()));
        ASSERT_TRUE(wheel->SetSelectedItemIndex(0));
        page->SetText(W(kSlideLong).data());
        Mgr()->_SetFocusWindow(page->GetHandle(), __FILE__, __LINE__);
        DrawShow(wheel->GetHandle());
        ASSERT_TRUE(TimerRunning(page));
        ClearPanelLog();
        AdvanceMs(400);
        EXPECT_EQ(SlideUpdatesOf(page).size(), 2u);  // the selected page slides
        EXPECT_TRUE(TimerRunning(page));
        // Another page selected while the label keeps the focus: the next
        // tick ends the slide without drawing.
        ASSERT_TRUE(wheel->SetSelectedItemIndex(1));
        ClearPanelLog();
        AdvanceMs(400);
        EXPECT_TRUE(SlideUpdatesOf(page).empty());
        EXPECT_FALSE(TimerRunning(page));
      }));
}

TEST(WsLabelSlide, ADisplayThatIsOffKeepsTheTimerButDrawsNothing) {
  EXPECT_EQ(KN_STOP_IDLE, RunRig([] {
              Sliding s;
              TASK_ASSERT(ASSERT_NE(s.l, nullptr));
              LcdSetStatus(LCD_MAIN, FALSE);
              ClearPanelLog();
              AdvanceMs(1000);
              EXPECT_TRUE(SlideUpdatesOf(s.l).empty());
              EXPECT_TRUE(TimerRunning(s.l));
              EXPECT_EQ(WmTextGetSlidingPosition(s.l->GetTextHandle()), 0);
              LcdSetStatus(LCD_MAIN, TRUE);
              AdvanceMs(200);
              EXPECT_EQ(SlideUpdatesOf(s.l).size(), 1u);
              EXPECT_EQ(WmTextGetSlidingPosition(s.l->GetTextHandle()), WM_TEXT_SLIDE_STEP);
            }));
}

TEST(WsLabelSlide, AHiddenLabelSkipsItsStepsAndSaysSo) {
  EXPECT_EQ(KN_STOP_IDLE, RunRig([] {
              Sliding s;
              TASK_ASSERT(ASSERT_NE(s.l, nullptr));
              Mgr()->SetShowState(s.l->GetHandle(), WINDOW_STATE_HIDE);
              ClearPanelLog();
              AdvanceMs(400);
              EXPECT_TRUE(SlideUpdatesOf(s.l).empty());
              EXPECT_EQ(WsLines("This Popup is a invisible window").size(), 2u);
              EXPECT_TRUE(TimerRunning(s.l));
            }));
}

TEST(WsLabelSlide, ATitledLabelLetsBodyAndTitleSlideInTurn) {
  EXPECT_EQ(KN_STOP_IDLE, RunRig([] {
              const HWIN main = NewMain();
              CWsLabel* l = CWsLabel::Create(main, LABEL_STYLE_ONELINE | LABEL_STYLE_AUTOFOCUS, 20,
                                             60, 120, 0);
              TASK_ASSERT(ASSERT_NE(l, nullptr));
              l->SetTitle(W("A title that is too long to be shown whole").data());
              l->SetText(W(kSlideLong).data());
              ASSERT_TRUE(Mgr()->_SetFocusWindow(l->GetHandle(), __FILE__, __LINE__));
              DrawShow(l->GetHandle());
              auto* d = static_cast<CWsTitledLabelDrawer*>(l->GetDrawer());
              const HTEXT body = l->GetTextHandle(), title = l->GetTitleTextHandle();
              // The body slides first, the title waits shortened.
              EXPECT_TRUE(d->GetSlideText());
              EXPECT_TRUE(d->GetSlideTitle());
              EXPECT_EQ(WmTextGetAction(body), WM_ACTION_SLIDE_LEFT);
              EXPECT_EQ(WmTextGetAction(title), WM_ACTION_CUT_SHORT);
              ASSERT_TRUE(TimerRunning(l));
              // One body pass, then the turn goes to the title.
              const INT32 w = TextWidth(body, kSlideLong);
              const int bodySteps = (w + WM_TEXT_SLIDE_GAP + 3) / 4;
              int ticks = 0;
              while (d->GetSlideCurCount() == 0 && ticks < 400) {
                AdvanceMs(200);
                ++ticks;
              }
              EXPECT_EQ(ticks, bodySteps);  // the title stands still meanwhile
              EXPECT_EQ(d->GetLastSlide(), 1);
              EXPECT_EQ(WmTextGetAction(body), WM_ACTION_CUT_SHORT);
              EXPECT_EQ(WmTextGetAction(title), WM_ACTION_SLIDE_LEFT);
              AdvanceMs(200);  // the title's turn starts at its start
              EXPECT_EQ(WmTextGetSlidingPosition(title), 0);
              AdvanceMs(200);
              EXPECT_EQ(WmTextGetSlidingPosition(title), WM_TEXT_SLIDE_STEP);
              EXPECT_EQ(WmTextGetSlidingPosition(body), 0);
              // After the title's pass the body has its turn again.
              ticks = 0;
              while (WmTextGetAction(body) != WM_ACTION_SLIDE_LEFT && ticks < 400) {
                AdvanceMs(200);
                ++ticks;
              }
              EXPECT_LT(ticks, 400);
              EXPECT_EQ(d->GetLastSlide(), 2);
              EXPECT_EQ(WmTextGetAction(title), WM_ACTION_CUT_SHORT);
            }));
}

// ---- Looks -----------------------------------------------------------------------------------

struct LookCase {
  const char* golden;
  INT32 style;
  bool focus;
  int h;
  bool custom;  // grey focused background, yellow focused text
};

// 16 x 16 picture: a blue square with a white cross.
std::vector<COLOR> LabelSlidePicture() {
  std::vector<COLOR> px(16 * 16, 0x001F);
  for (int i = 0; i < 16; ++i) px[i * 16 + i] = px[i * 16 + 15 - i] = 0xFFFF;
  return px;
}

const LookCase kLabelSlideLooks[] = {
    {"label_plain", 0, false, 40, false},
    {"label_focused_frame", LABEL_STYLE_FOCUSED, false, 40, false},
    {"label_focused_custom", LABEL_STYLE_FOCUSED, false, 40, true},
    {"label_bitmap_left", LABEL_STYLE_BITMAP | LABEL_STYLE_BITMAP_LEFT_ALIGN, false, 40, false},
    {"label_transparent_bg", LABEL_STYLE_TRANSPARENT_BG, false, 40, false},
    {"label_wrapped", 0, false, 80, false},
    {"label_titled_focused", LABEL_STYLE_ONELINE | LABEL_STYLE_AUTOFOCUS, true, 0, true},
    {"label_titled_unfocused", LABEL_STYLE_ONELINE_ALIGN | LABEL_STYLE_AUTOFOCUS, false, 0, false},
    {"label_wizard_oneline", LABEL_STYLE_SETUP_WIZARD_ONELINE | LABEL_STYLE_FOCUSED, false, 56,
     true},
};

TEST(WsLabelLook, EveryLookMatchesItsGolden) {
  EXPECT_EQ(KN_STOP_IDLE, RunRig([] {
              std::vector<COLOR> px = LabelSlidePicture();
              WmBitmap bm = {};
              bm.rectW = 16;
              bm.rectH = 16;
              bm.bitsPerPixel = 16;
              bm.pBits = px.data();
              for (const LookCase& c : kLabelSlideLooks) {
                SCOPED_TRACE(c.golden);
                const HWIN main = NewMain();
                CWsLabel* l = CWsLabel::Create(main, c.style, 20, 60, 160, c.h);
                TASK_ASSERT(ASSERT_NE(l, nullptr));
                l->SetTitle(W("Title").data());
                l->SetText(W(std::string(c.h >= 80 ? "Wrapped over lines: " : "") +
                             "Label text that is long")
                               .data());
                if (c.h >= 80) l->SetAutoWrap(TRUE);
                if (c.style & LABEL_STYLE_BITMAP) l->SetBitmap(nullptr, &bm);
                if (c.style & (LABEL_STYLE_ONELINE | LABEL_STYLE_ONELINE_ALIGN))
                  l->SetBgColorStyle(0x2A7F, 0x4208);
                if (c.custom) l->SetColorFocusedStyle(0x8410, 100, 0xFFE0);
                if (c.focus) Mgr()->_SetFocusWindow(l->GetHandle(), __FILE__, __LINE__);
                DrawShow(l->GetHandle());
                const HGC gc = WmCreateWindowGC(l->GetHandle());
                TASK_ASSERT(ASSERT_NE(gc, -1));
                EXPECT_TRUE(GcMatches(std::string(GOLDEN_DIR "/") + c.golden + ".png", gc,
                                      l->GetWindowRect().w, l->GetWindowRect().h));
                WmDeleteGC(gc);
                l->GetDrawer()->DeleteSlideTimer();
                EXPECT_TRUE(WmManagerDestroyWindow(Mgr(), main, TRUE, FALSE));
              }
            }));
}

}  // namespace
