// Tests of the slider's behaviour: default ranges by style, range and
// level-number checks, the left and right keys with the setting sliders'
// wrap-around and their repeating long press (step + 4, every 50 ms), touch
// presses, drags and releases (a drag that leaves the track puts the
// pressed position back and tells nobody), the transparent look's taps, the
// scale-mark slider's ticks and buttons, the setting models' values, and
// empty or out-of-range positions.
#include <gtest/gtest.h>

#include "CWsMain.h"
#include "CWsSlide.h"
#include "CWsSlideScaleMark.h"
#include "CWsSlideSetting.h"
#include "CWsSlideView.h"
#include "CWsSliderPos.h"
#include "WsTestRig.h"

namespace {

using namespace wstest;

struct SliderRig {
  CWsMain* pMain = nullptr;
  CWsSlideControl* pSlide = nullptr;
  NotifySpy spy;
};

// A 240 x 320 main window with a slider of the style at (0, 100), the
// slider focused, drawn and shown, with a notify spy in front.
bool MakeSlider(SliderRig& r, INT32 style, int w = 240, int h = 60) {
  r.pMain = CWsMain::Create(hDefaultMain, SCREEN_0, MAIN_STYLE_DISPLAY_DIRECTION, 0, 0, 240, 320);
  if (r.pMain == nullptr) return false;
  WsListenerVector v;
  v.push_back(&r.spy);
  r.pSlide = CWsSlide::Create(r.pMain->GetHandle(), style, 0, 100, w, h, &v);
  if (r.pSlide == nullptr) return false;
  Mgr()->_DrawWindow(r.pMain->GetHandle(), TRUE, __FILE__, __LINE__);
  Mgr()->ShowWindow(r.pMain->GetHandle());
  if (!Mgr()->_SetFocusWindow(r.pSlide->GetHandle(), __FILE__, __LINE__)) return false;
  r.pSlide->RedrawSelf();
  // The first arrow key of a run only switches the focus-UI mode on; the
  // slider leaves the up key alone.
  Key(EV_KEY_PRESSED, VK_HP_UP);
  r.spy.records.clear();
  return true;
}

void Destroy(SliderRig& r) {
  if (r.pMain != nullptr) WmManagerDestroyWindow(Mgr(), r.pMain->GetHandle(), TRUE, FALSE);
}

int Touched(const SliderRig& r) {
  int n = 0;
  for (const NotifyRecord& n1 : r.spy.records)
    if (n1.code == SLIDE_NOTIFY_TOUCHED) ++n;
  return n;
}

// A finger on the slider, in the slider's own coordinates.
class Finger {
 public:
  explicit Finger(const SliderRig& r) : a_(r.pSlide->GetAbsRect()) {}
  void Press(int x, int y) {
    g_.Down(X(x), Y(y));
    g_.Press(X(x), Y(y));
  }
  void MoveTo(int x, int y) { g_.MoveTo(X(x), Y(y)); }
  void Up(int x, int y) { g_.Up(X(x), Y(y)); }
  void Tap(int x, int y) {
    Press(x, y);
    Up(x, y);
  }

 private:
  INT16 X(int x) const { return (INT16)(a_.x + x); }
  INT16 Y(int y) const { return (INT16)(a_.y + y); }
  WmRect a_;
  wminput::Gesture g_;
};

// ---- Creation and ranges ------------------------------------------------------------------

struct DefaultRange {
  INT32 style;
  int max;
  int pos;
};

TEST(WsSlider, DefaultRangeByStyle) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              CWsLibSetDefaultlValue();         // the widgets' picture files in NV
              harness::ExpectHeapBlocksLeft();  // the window core's, of destroyed windows
              const DefaultRange cases[] = {
                  {SLIDE_STYLE_SETTING_COLOR, 59, 0},
                  {SLIDE_STYLE_SETTING_COLOR | SLIDE_STYLE_SETTING_ON_POPUP, 60, 0},
                  {SLIDE_STYLE_SETTING_COLOR | SLIDE_STYLE_SETTING_EXTRACT_COLOR, 60, 0},
                  {SLIDE_STYLE_SETTING_COLOR | SLIDE_STYLE_SETTING_INDICATOR, 2, 0},
                  {SLIDE_STYLE_SETTING_COLOR | SLIDE_STYLE_SETTING_INDICATOR_BG, 1, 0},
                  {SLIDE_STYLE_SETTING_BRIGHTNESS, 40, 20},
                  {SLIDE_STYLE_SETTING_OPACITY, 20, 0},
                  {SLIDE_STYLE_SETTING_FONT, 3, 0},
                  {SLIDE_STYLE_SCALE_MARK, 10, 0},
                  {SLIDE_STYLE_NORMAL, 0, 0},
              };
              for (const DefaultRange& c : cases) {
                CWsSlideControl* p = CWsSlide::Create(hDefaultMain, c.style, 0, 0, 240, 40);
                ASSERT_NE(p, nullptr) << c.style;
                int min = -1, max = -1;
                EXPECT_TRUE(p->GetRange(&min, &max));
                EXPECT_EQ(min, 0) << std::hex << c.style;
                EXPECT_EQ(max, c.max) << std::hex << c.style;
                EXPECT_EQ(p->GetPos(), c.pos) << std::hex << c.style;
                EXPECT_EQ(p->GetStep(), 1);
                EXPECT_STREQ(p->GetClassName(), "CWsSlideControl");
                EXPECT_EQ(p->GetWindowType(), WINDOW_SLIDE);
                WmManagerDestroyWindow(Mgr(), p->GetHandle(), TRUE, FALSE);
              }
            }));
}

TEST(WsSlider, ScaleMarkTakesItsFixedSize) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              CWsLibSetDefaultlValue();         // the widgets' picture files in NV
              harness::ExpectHeapBlocksLeft();  // the window core's, of destroyed windows
              CWsSlideControl* h =
                  CWsSlide::Create(hDefaultMain, SLIDE_STYLE_SCALE_MARK, 0, 0, 10, 10);
              ASSERT_NE(h, nullptr);
              EXPECT_EQ(h->GetWindowRect().w, 220);
              EXPECT_EQ(h->GetWindowRect().h, 40);
              EXPECT_EQ(h->GetBorderType(), 0);
              CWsSlideControl* v = CWsSlide::Create(
                  hDefaultMain, SLIDE_STYLE_SCALE_MARK | SLIDE_STYLE_VERTICAL, 0, 0, 10, 10);
              ASSERT_NE(v, nullptr);
              EXPECT_EQ(v->GetWindowRect().w, 40);
              EXPECT_EQ(v->GetWindowRect().h, 220);
              WmManagerDestroyWindow(Mgr(), h->GetHandle(), TRUE, FALSE);
              WmManagerDestroyWindow(Mgr(), v->GetHandle(), TRUE, FALSE);
            }));
}

TEST(WsSlider, RangeChecksRefuseAndKeepTheRange) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              CWsLibSetDefaultlValue();         // the widgets' picture files in NV
              harness::ExpectHeapBlocksLeft();  // the window core's, of destroyed windows
              capture::ExpectReports(ASSERTION_REQUIRE, "!( posMin < 0 || posMax < 0 )");
              capture::ExpectReports(ASSERTION_REQUIRE, "posMin <= posMax");
              capture::ExpectReports(ASSERTION_REQUIRE, "pPosMin");
              CWsSlideControl* p =
                  CWsSlide::Create(hDefaultMain, SLIDE_STYLE_NORMAL, 0, 0, 240, 40);
              ASSERT_NE(p, nullptr);
              EXPECT_TRUE(p->SetRange(2, 9));
              EXPECT_FALSE(p->SetRange(-1, 5));
              EXPECT_FALSE(p->SetRange(6, 5));
              int min = 0, max = 0;
              EXPECT_TRUE(p->GetRange(&min, &max));
              EXPECT_EQ(min, 2);
              EXPECT_EQ(max, 9);
              EXPECT_FALSE(p->GetRange(nullptr, &max));
              EXPECT_EQ(ReportsWith(ASSERTION_REQUIRE, "posMin <= posMax").size(), 1u);
              WmManagerDestroyWindow(Mgr(), p->GetHandle(), TRUE, FALSE);
            }));
}

TEST(WsSlider, LevelNumberAndTexts) {
  EXPECT_EQ(
      KN_STOP_IDLE, RunWidgetRig([] {
        CWsLibSetDefaultlValue();         // the widgets' picture files in NV
        harness::ExpectHeapBlocksLeft();  // the window core's, of destroyed windows
        CWsSlideControl* b = CWsSlide::Create(hDefaultMain, SLIDE_STYLE_BG_BORDER, 0, 0, 240, 60);
        ASSERT_NE(b, nullptr);
        int n = 0;
        EXPECT_TRUE(b->GetLevelNumber(&n));
        EXPECT_EQ(n, 5);
        EXPECT_FALSE(b->SetLevelNumber(6));
        EXPECT_TRUE(b->SetLevelNumber(5));
        CWsSlideControl* p = CWsSlide::Create(hDefaultMain, SLIDE_STYLE_NORMAL, 0, 0, 240, 60);
        ASSERT_NE(p, nullptr);
        EXPECT_TRUE(p->GetLevelNumber(&n));
        EXPECT_EQ(n, 9);
        for (int v : {5, 6, 8, 9}) EXPECT_TRUE(p->SetLevelNumber(v)) << v;
        for (int v : {0, 4, 7, 10}) EXPECT_FALSE(p->SetLevelNumber(v)) << v;

        MCHAR longText[130];
        for (int i = 0; i < 128; ++i) longText[i] = 'a';
        longText[128] = 0;
        EXPECT_FALSE(p->SetText(longText));
        longText[127] = 0;  // 127 characters fit
        EXPECT_TRUE(p->SetText(longText));
        MCHAR buf[130] = {};
        EXPECT_TRUE(p->GetText(buf));
        EXPECT_EQ(buf[126], 'a');
        EXPECT_EQ(buf[127], 0);
        const MCHAR right[] = {'m', 'a', 'x', 0};
        EXPECT_TRUE(p->SetTextIndex(SLIDE_RIGHT_TEXT_INDEX, right));
        EXPECT_TRUE(p->SetTextIndex(7, right));  // ignored
        EXPECT_TRUE(p->GetTextIndex(SLIDE_RIGHT_TEXT_INDEX, buf));
        EXPECT_EQ(buf[0], 'm');
        EXPECT_EQ(buf[3], 0);
        WmManagerDestroyWindow(Mgr(), b->GetHandle(), TRUE, FALSE);
        WmManagerDestroyWindow(Mgr(), p->GetHandle(), TRUE, FALSE);
      }));
}

// The view, its look and setting model, the tick row and the geometry
// object go with the slider: a slider that made them all leaves exactly
// as many blocks behind as one that made none (the window core's own).
TEST(WsSlider, CompanionObjectsGoWithTheSlider) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              CWsLibSetDefaultlValue();
              harness::ExpectHeapBlocksLeft();  // the window core's, of destroyed windows
              auto leftBehind = [](INT32 style, bool use) {
                const int before = LiveHeapBlocks();
                CWsSlideControl* p = CWsSlide::Create(hDefaultMain, style, 0, 0, 240, 40);
                EXPECT_NE(p, nullptr);
                if (p == nullptr) return -1;
                if (use) {
                  p->GetSlideView()->GetSlideView();
                  p->GetSlideView()->GetSlideSetting();
                  p->GetSlideScaleMark();
                  Mgr()->_DrawWindow(p->GetHandle(), FALSE, __FILE__, __LINE__);
                }
                WmManagerDestroyWindow(Mgr(), p->GetHandle(), TRUE, FALSE);
                return LiveHeapBlocks() - before;
              };
              for (INT32 style : {SLIDE_STYLE_SETTING_COLOR, SLIDE_STYLE_SCALE_MARK,
                                  SLIDE_STYLE_BG_TRANSPARENT, SLIDE_STYLE_TOUCH}) {
                leftBehind(style, true);  // first-use allocations of the platform
                const int bare = leftBehind(style, false);
                EXPECT_EQ(leftBehind(style, true), bare) << std::hex << style;
              }
            }));
}

// ---- Keys ---------------------------------------------------------------------------------

TEST(WsSliderKeys, ColourSettingWrapsAround) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              CWsLibSetDefaultlValue();         // the widgets' picture files in NV
              harness::ExpectHeapBlocksLeft();  // the window core's, of destroyed windows
              const struct {
                INT32 style;
                int max;
              } cases[] = {{SLIDE_STYLE_SETTING_COLOR, 59},
                           {SLIDE_STYLE_SETTING_COLOR | SLIDE_STYLE_SETTING_ON_POPUP, 60}};
              for (const auto& c : cases) {
                SliderRig r;
                ASSERT_TRUE(MakeSlider(r, c.style, 240, 40));
                ASSERT_EQ(r.pSlide->GetPos(), 0);
                Key(EV_KEY_PRESSED, VK_HP_LEFT);
                EXPECT_EQ(r.pSlide->GetPos(), c.max);
                Key(EV_KEY_PRESSED, VK_HP_RIGHT);
                EXPECT_EQ(r.pSlide->GetPos(), 0);
                Key(EV_KEY_PRESSED, VK_HP_RIGHT);
                EXPECT_EQ(r.pSlide->GetPos(), 1);
                // Keys send no notification.
                EXPECT_TRUE(r.spy.records.empty());
                Destroy(r);
              }
            }));
}

TEST(WsSliderKeys, PlainSliderStopsAtTheEnds) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              CWsLibSetDefaultlValue();         // the widgets' picture files in NV
              harness::ExpectHeapBlocksLeft();  // the window core's, of destroyed windows
              SliderRig r;
              ASSERT_TRUE(MakeSlider(r, SLIDE_STYLE_NORMAL));
              ASSERT_TRUE(r.pSlide->SetRange(0, 3));
              Key(EV_KEY_PRESSED, VK_HP_LEFT);
              EXPECT_EQ(r.pSlide->GetPos(), 0);
              for (int i = 0; i < 5; ++i) Key(EV_KEY_PRESSED, VK_HP_RIGHT);
              EXPECT_EQ(r.pSlide->GetPos(), 3);
              r.pSlide->SetKeyEnable(FALSE);
              Key(EV_KEY_PRESSED, VK_HP_LEFT);
              EXPECT_EQ(r.pSlide->GetPos(), 3);
              // A long press does not repeat on a plain slider.
              r.pSlide->SetKeyEnable(TRUE);
              Key(EV_KEY_LONGPRESSED, VK_HP_LEFT);
              EXPECT_FALSE(r.pSlide->IsKeyRepeating());
              Destroy(r);
            }));
}

TEST(WsSliderKeys, RepeatAddsStepPlusFourEvery50Ms) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              CWsLibSetDefaultlValue();         // the widgets' picture files in NV
              harness::ExpectHeapBlocksLeft();  // the window core's, of destroyed windows
              SliderRig r;
              ASSERT_TRUE(MakeSlider(r, SLIDE_STYLE_SETTING_BRIGHTNESS, 240, 40));
              r.pSlide->SetPos(0);
              Key(EV_KEY_PRESSED, VK_HP_RIGHT);
              EXPECT_EQ(r.pSlide->GetPos(), 1);
              Key(EV_KEY_LONGPRESSED, VK_HP_RIGHT);
              EXPECT_TRUE(r.pSlide->IsKeyRepeating());
              // Nothing before 50 ms: the repeat does not flood the queue.
              AdvanceMs(45);
              EXPECT_EQ(r.pSlide->GetPos(), 1);
              // Then step + 4 per repeat until within step + 4 of the end,
              // then the step; at the maximum the setting slider wraps.
              const int expected[] = {6, 11, 16, 21, 26, 31, 36, 37, 38, 39, 40, 0, 5};
              AdvanceMs(5);
              for (int e : expected) {
                EXPECT_EQ(r.pSlide->GetPos(), e);
                AdvanceMs(50);
              }
              Key(EV_KEY_RELEASED, VK_HP_RIGHT);
              EXPECT_FALSE(r.pSlide->IsKeyRepeating());
              const int stopped = r.pSlide->GetPos();
              AdvanceMs(500);
              EXPECT_EQ(r.pSlide->GetPos(), stopped);
              Destroy(r);
            }));
}

TEST(WsSliderKeys, RepeatDownwardsAndStopsWithoutFocus) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              CWsLibSetDefaultlValue();         // the widgets' picture files in NV
              harness::ExpectHeapBlocksLeft();  // the window core's, of destroyed windows
              SliderRig r;
              ASSERT_TRUE(MakeSlider(r, SLIDE_STYLE_SETTING_OPACITY, 240, 40));
              r.pSlide->SetPos(20);
              Key(EV_KEY_LONGPRESSED, VK_HP_LEFT);
              AdvanceMs(50);
              EXPECT_EQ(r.pSlide->GetPos(), 15);
              AdvanceMs(50);
              EXPECT_EQ(r.pSlide->GetPos(), 10);
              AdvanceMs(50);
              EXPECT_EQ(r.pSlide->GetPos(), 5);
              AdvanceMs(50);
              EXPECT_EQ(r.pSlide->GetPos(), 0);  // 5 = min + step + 4: still step + 4
              AdvanceMs(50);
              EXPECT_EQ(r.pSlide->GetPos(), 20);  // wraps at the minimum
              AdvanceMs(50);
              EXPECT_EQ(r.pSlide->GetPos(), 15);
              // Another window takes the focus: the next tick ends the repeat.
              CWsSlideControl* other =
                  CWsSlide::Create(r.pMain->GetHandle(), SLIDE_STYLE_NORMAL, 0, 200, 240, 40);
              ASSERT_NE(other, nullptr);
              Mgr()->_SetFocusWindow(other->GetHandle(), __FILE__, __LINE__);
              AdvanceMs(50);
              EXPECT_FALSE(r.pSlide->IsKeyRepeating());
              EXPECT_EQ(r.pSlide->GetPos(), 15);
              Destroy(r);
            }));
}

// ---- Touch --------------------------------------------------------------------------------

// The touch style of a 240 x 60 slider: end pictures 8 wide, thumb 20 x 20,
// band rows 26..46.
TEST(WsSliderTouch, PressSetsThePositionAndReleaseNotifies) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              CWsLibSetDefaultlValue();         // the widgets' picture files in NV
              harness::ExpectHeapBlocksLeft();  // the window core's, of destroyed windows
              SliderRig r;
              ASSERT_TRUE(MakeSlider(r, SLIDE_STYLE_TOUCH));
              Finger f(r);
              ASSERT_TRUE(r.pSlide->SetRange(0, 10));
              f.Press(120, 36);
              EXPECT_EQ(r.pSlide->GetPos(), 5);
              EXPECT_EQ(r.pSlide->GetPosPressed(), 5);
              // The finger coming down plays the touch sound with vibration.
              const std::vector<AppSndRecord> sounds = Sounds();
              ASSERT_EQ(sounds.size(), 1u);
              EXPECT_EQ(sounds[0].arg0, APP_SND_EFFECT_TOUCH_START);
              EXPECT_TRUE(sounds[0].bVibration);
              f.Up(120, 36);
              ASSERT_EQ(Touched(r), 1);
              EXPECT_EQ(r.spy.records.back().param1, 5u);
              // The ends give the minimum and the maximum.
              f.Press(3, 36);
              EXPECT_EQ(r.pSlide->GetPos(), 0);
              f.Up(3, 36);
              f.Press(236, 36);
              EXPECT_EQ(r.pSlide->GetPos(), 10);
              f.Up(236, 36);
              EXPECT_EQ(Touched(r), 3);
              Destroy(r);
            }));
}

TEST(WsSliderTouch, DragOffTheTrackRestoresThePressedPositionSilently) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              CWsLibSetDefaultlValue();         // the widgets' picture files in NV
              harness::ExpectHeapBlocksLeft();  // the window core's, of destroyed windows
              SliderRig r;
              ASSERT_TRUE(MakeSlider(r, SLIDE_STYLE_TOUCH));
              Finger f(r);
              ASSERT_TRUE(r.pSlide->SetRange(0, 10));
              f.Press(60, 36);
              const int pressed = r.pSlide->GetPos();
              EXPECT_EQ(pressed, 3);
              f.MoveTo(180, 36);
              EXPECT_EQ(r.pSlide->GetPos(), 8);
              EXPECT_TRUE(r.pSlide->GetTouchMove());
              ASSERT_EQ(r.spy.records.size(), 1u);
              EXPECT_EQ(r.spy.records[0].code, SLIDE_NOTIFY_LEVEL_UP);
              // Off the band (row 5 of the slider): the drag ends where it began.
              f.MoveTo(180, 5);
              EXPECT_EQ(r.pSlide->GetPos(), pressed);
              EXPECT_FALSE(r.pSlide->GetTouchMove());
              f.Up(180, 5);
              EXPECT_EQ(r.pSlide->GetPos(), pressed);
              EXPECT_EQ(Touched(r), 0);
              Destroy(r);
            }));
}

TEST(WsSliderTouch, DraggingLeftNotifiesLevelDown) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              CWsLibSetDefaultlValue();         // the widgets' picture files in NV
              harness::ExpectHeapBlocksLeft();  // the window core's, of destroyed windows
              SliderRig r;
              ASSERT_TRUE(MakeSlider(r, SLIDE_STYLE_TOUCH));
              Finger f(r);
              ASSERT_TRUE(r.pSlide->SetRange(0, 10));
              f.Press(180, 36);
              f.MoveTo(100, 36);
              EXPECT_EQ(r.pSlide->GetChangeState(), 1);
              ASSERT_EQ(r.spy.records.size(), 1u);
              EXPECT_EQ(r.spy.records[0].code, SLIDE_NOTIFY_LEVEL_DOWN);
              f.Up(100, 36);
              EXPECT_EQ(Touched(r), 1);
              EXPECT_EQ(r.pSlide->GetPos(), 4);
              EXPECT_EQ(r.pSlide->GetChangeState(), 0);
              Destroy(r);
            }));
}

TEST(WsSliderTouch, TransparentSliderStepsByOneAtTheEndsAndDoesNotDrag) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              CWsLibSetDefaultlValue();         // the widgets' picture files in NV
              harness::ExpectHeapBlocksLeft();  // the window core's, of destroyed windows
              SliderRig r;
              ASSERT_TRUE(MakeSlider(r, SLIDE_STYLE_BG_TRANSPARENT));
              Finger f(r);
              ASSERT_TRUE(r.pSlide->SetRange(0, 10));
              r.pSlide->SetPos(5);
              // Track 180 x 16 centred: x 30..210, rows 22..38.
              f.Press(205, 30);
              f.MoveTo(100, 30);
              EXPECT_FALSE(r.pSlide->GetTouchMove());
              f.Up(10, 30);
              EXPECT_EQ(r.pSlide->GetPos(), 4);
              f.Press(230, 30);
              f.Up(230, 30);
              EXPECT_EQ(r.pSlide->GetPos(), 5);
              // A tap in the middle changes nothing.
              f.Press(120, 30);
              f.Up(120, 30);
              EXPECT_EQ(r.pSlide->GetPos(), 5);
              Destroy(r);
            }));
}

TEST(WsSliderTouch, DisabledSliderIgnoresTouches) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              CWsLibSetDefaultlValue();         // the widgets' picture files in NV
              harness::ExpectHeapBlocksLeft();  // the window core's, of destroyed windows
              SliderRig r;
              ASSERT_TRUE(MakeSlider(r, SLIDE_STYLE_TOUCH));
              ASSERT_TRUE(r.pSlide->SetRange(0, 10));
              r.pSlide->SetEnable(FALSE);
              WmEvent e = wminput::TouchEvent(EV_TOUCH_PRESSED, 0, 0).Record();
              e.touch.rectX = 120;
              e.touch.rectY = 36;
              EXPECT_FALSE(r.pSlide->TouchPressed(WindowSetState(), e));
              EXPECT_EQ(r.pSlide->GetPos(), 0);
              Destroy(r);
            }));
}

// The brightness and bordered looks redraw only the moving part during a
// drag: the brightness thumb into the slider's context, the tone-volume
// track and number into small sub-contexts.
TEST(WsSliderTouch, DragsRedrawTheMovingPartOnly) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              CWsLibSetDefaultlValue();         // the widgets' picture files in NV
              harness::ExpectHeapBlocksLeft();  // the window core's, of destroyed windows
              {
                // Brightness: bar 150 wide from x 40, rows 36..59, 11 segments of 13.
                SliderRig r;
                ASSERT_TRUE(MakeSlider(r, SLIDE_STYLE_LCDBRIGHTNESS));
                ASSERT_TRUE(r.pSlide->SetRange(0, 10));
                Finger f(r);
                f.Press(84, 48);
                EXPECT_EQ(r.pSlide->GetPos(), 3);
                f.MoveTo(140, 48);
                EXPECT_EQ(r.pSlide->GetPos(), 7);
                EXPECT_EQ(WsLines("drawMoveBrightness: sliderX:").size(), 1u);
                f.Up(140, 48);
                ASSERT_EQ(Touched(r), 1);
                EXPECT_EQ(r.spy.records.back().param1, 7u);
                Destroy(r);
              }
              {
                // Bordered tone volume: track 160 wide from x 60, rows 40..55, 8 segments of 20.
                SliderRig r;
                ASSERT_TRUE(MakeSlider(r, SLIDE_STYLE_BG_BORDER | SLIDE_STYLE_TONE_VOLUME));
                ASSERT_TRUE(r.pSlide->SetRange(0, 7));
                Finger f(r);
                f.Press(105, 48);
                EXPECT_EQ(r.pSlide->GetPos(), 2);
                f.MoveTo(185, 48);
                EXPECT_EQ(r.pSlide->GetPos(), 6);
                EXPECT_EQ(WsLines("drawMoveToneVolume: sliderX:").size(), 1u);
                ASSERT_FALSE(r.spy.records.empty());
                EXPECT_EQ(r.spy.records.front().code, SLIDE_NOTIFY_LEVEL_UP);
                f.Up(185, 48);
                EXPECT_EQ(Touched(r), 1);
                Destroy(r);
              }
            }));
}

// ---- Scale mark ----------------------------------------------------------------------------

TEST(WsSliderScaleMark, KeysMoveByTicksAndTheLastTickIsTheMaximum) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              CWsLibSetDefaultlValue();         // the widgets' picture files in NV
              harness::ExpectHeapBlocksLeft();  // the window core's, of destroyed windows
              SliderRig r;
              ASSERT_TRUE(MakeSlider(r, SLIDE_STYLE_SCALE_MARK));
              ASSERT_TRUE(r.pSlide->SetRange(0, 100));
              // At index 0 the left key changes nothing and says nothing.
              Key(EV_KEY_PRESSED, VK_HP_LEFT);
              EXPECT_EQ(r.pSlide->GetPos(), 0);
              EXPECT_EQ(Touched(r), 0);
              int last = 0;
              for (int n = 1; n <= 10; ++n) {
                Key(EV_KEY_PRESSED, VK_HP_RIGHT);
                const int want = n == 10 ? 100 : n * 101 / 11;
                EXPECT_EQ(r.pSlide->GetPos(), want) << n;
                EXPECT_EQ(r.pSlide->GetSlideScaleMark()->GetInnerPos(), n);
                last = r.pSlide->GetPos();
              }
              EXPECT_EQ(last, 100);
              EXPECT_EQ(Touched(r), 10);
              EXPECT_EQ(r.spy.records.back().param1, 100u);
              // No further tick.
              Key(EV_KEY_PRESSED, VK_HP_RIGHT);
              EXPECT_EQ(r.pSlide->GetPos(), 100);
              EXPECT_EQ(Touched(r), 10);
              Destroy(r);
            }));
}

TEST(WsSliderScaleMark, ButtonsActOnReleaseAndSlidingOffKeepsThePosition) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              CWsLibSetDefaultlValue();         // the widgets' picture files in NV
              harness::ExpectHeapBlocksLeft();  // the window core's, of destroyed windows
              SliderRig r;
              ASSERT_TRUE(MakeSlider(r, SLIDE_STYLE_SCALE_MARK));
              Finger f(r);
              // Range 0..10: every tick one step. Plus button at x 188..219.
              f.Press(200, 16);
              EXPECT_EQ(r.pSlide->GetPos(), 0);
              f.Up(200, 16);
              EXPECT_EQ(r.pSlide->GetPos(), 1);
              EXPECT_EQ(Touched(r), 1);
              // Press on plus, slide off, release elsewhere: unchanged but told.
              f.Press(200, 16);
              f.MoveTo(100, 38);
              f.Up(100, 38);
              EXPECT_EQ(r.pSlide->GetPos(), 1);
              EXPECT_EQ(Touched(r), 2);
              // Minus button.
              f.Press(10, 16);
              f.Up(10, 16);
              EXPECT_EQ(r.pSlide->GetPos(), 0);
              // The beam: the last tick place (x = 36 + 2 + 10 * 13) is the maximum.
              f.Press(36 + 2 + 130 + 2, 20);
              f.Up(36 + 2 + 130 + 2, 20);
              EXPECT_EQ(r.pSlide->GetPos(), 10);
              EXPECT_EQ(r.pSlide->GetSlideScaleMark()->GetInnerPos(), 10);
              Destroy(r);
            }));
}

TEST(WsSliderScaleMark, VerticalCountsFromTheBottom) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              CWsLibSetDefaultlValue();         // the widgets' picture files in NV
              harness::ExpectHeapBlocksLeft();  // the window core's, of destroyed windows
              SliderRig r;
              ASSERT_TRUE(MakeSlider(r, SLIDE_STYLE_SCALE_MARK | SLIDE_STYLE_VERTICAL));
              Finger f(r);
              // The beam's top tick place (y = 36 + 2) is the maximum.
              f.Press(20, 36 + 2 + 2);
              f.Up(20, 36 + 2 + 2);
              EXPECT_EQ(r.pSlide->GetPos(), 10);
              // The minus button at the bottom.
              f.Press(20, 200);
              f.Up(20, 200);
              EXPECT_EQ(r.pSlide->GetPos(), 9);
              Destroy(r);
            }));
}

// ---- Setting models ---------------------------------------------------------------------------

TEST(WsSliderSetting, ValuesWaitForTheFirstDrawing) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              CWsLibSetDefaultlValue();         // the widgets' picture files in NV
              harness::ExpectHeapBlocksLeft();  // the window core's, of destroyed windows
              CWsSlideControl* p =
                  CWsSlide::Create(hDefaultMain, SLIDE_STYLE_SETTING_COLOR, 0, 0, 240, 40);
              ASSERT_NE(p, nullptr);
              EXPECT_EQ(p->GetSettingRGB(), 0u);
              EXPECT_FALSE(p->SetSettingRGB(0xFF0000));
              EXPECT_EQ(p->GetSettingBrightness(), -1);
              EXPECT_EQ(p->GetSettingOpacity(), -1);
              EXPECT_EQ(p->GetSettingFont(), -1);
              WmManagerDestroyWindow(Mgr(), p->GetHandle(), TRUE, FALSE);
            }));
}

TEST(WsSliderSetting, SetRgbFindsTheHue) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              CWsLibSetDefaultlValue();         // the widgets' picture files in NV
              harness::ExpectHeapBlocksLeft();  // the window core's, of destroyed windows
              SliderRig r;
              ASSERT_TRUE(MakeSlider(r, SLIDE_STYLE_SETTING_COLOR, 240, 40));
              EXPECT_TRUE(r.pSlide->SetSettingRGB(0xFF0000));
              EXPECT_EQ(r.pSlide->GetPos(), 59);
              EXPECT_EQ(r.pSlide->GetSettingRGB(), 0xFF0000u);
              EXPECT_TRUE(r.pSlide->SetSettingRGB(0x00FF00));
              EXPECT_EQ(r.pSlide->GetPos(), 20);
              // Entry 0 (the grey) is not searched.
              EXPECT_FALSE(r.pSlide->SetSettingRGB(0x808080));
              EXPECT_EQ(r.pSlide->GetPos(), 20);
              Key(EV_KEY_PRESSED, VK_HP_RIGHT);
              EXPECT_EQ(r.pSlide->GetSettingRGB(), 0x00FF1Du);
              Destroy(r);
            }));
}

TEST(WsSliderSetting, IndicatorVariants) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              CWsLibSetDefaultlValue();         // the widgets' picture files in NV
              harness::ExpectHeapBlocksLeft();  // the window core's, of destroyed windows
              SliderRig r;
              ASSERT_TRUE(MakeSlider(r, SLIDE_STYLE_SETTING_COLOR | SLIDE_STYLE_SETTING_INDICATOR,
                                     240, 40));
              const COLOR32 colours[] = {0xFFFFFF, 0x828282, 0x000000};
              for (int p = 0; p < 3; ++p) {
                r.pSlide->SetPos(p);
                EXPECT_EQ(r.pSlide->GetSettingRGB(), colours[p]) << p;
                r.pSlide->SetPos(0);
                EXPECT_TRUE(r.pSlide->SetSettingRGB(colours[p]));
                EXPECT_EQ(r.pSlide->GetPos(), p);
              }
              Destroy(r);
            }));
}

TEST(WsSliderSetting, ExtractedColourTakesPositionZero) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              CWsLibSetDefaultlValue();         // the widgets' picture files in NV
              harness::ExpectHeapBlocksLeft();  // the window core's, of destroyed windows
              SliderRig r;
              ASSERT_TRUE(MakeSlider(
                  r, SLIDE_STYLE_SETTING_COLOR | SLIDE_STYLE_SETTING_EXTRACT_COLOR, 240, 40));
              EXPECT_EQ(r.pSlide->GetSettingRGB(), 0x00FFFFu);
              EXPECT_TRUE(r.pSlide->SetSettingExtractedRGB(0x123456));
              EXPECT_EQ(r.pSlide->GetSettingRGB(), 0x123456u);
              r.pSlide->SetPos(60);
              EXPECT_EQ(r.pSlide->GetSettingRGB(), 0xFF0000u);
              Destroy(r);
            }));
}

TEST(WsSliderSetting, OpacityRunsFrom100To0InStepsOf5) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              CWsLibSetDefaultlValue();         // the widgets' picture files in NV
              harness::ExpectHeapBlocksLeft();  // the window core's, of destroyed windows
              SliderRig r;
              ASSERT_TRUE(MakeSlider(r, SLIDE_STYLE_SETTING_OPACITY, 240, 40));
              EXPECT_EQ(r.pSlide->GetSettingOpacity(), 100);
              for (int p = 1; p <= 20; ++p) {
                Key(EV_KEY_PRESSED, VK_HP_RIGHT);
                ASSERT_EQ(r.pSlide->GetPos(), p);
                EXPECT_EQ(r.pSlide->GetSettingOpacity(), 100 - 5 * p) << p;
              }
              EXPECT_EQ(r.pSlide->GetSettingOpacity(), 0);
              Destroy(r);
            }));
}

TEST(WsSliderSetting, BrightnessAroundTheSelectedColour) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              CWsLibSetDefaultlValue();         // the widgets' picture files in NV
              harness::ExpectHeapBlocksLeft();  // the window core's, of destroyed windows
              SliderRig r;
              ASSERT_TRUE(MakeSlider(r, SLIDE_STYLE_SETTING_BRIGHTNESS, 240, 40));
              EXPECT_FALSE(r.pSlide->SetSettingRGB(0x3060C0));  // no hue search here
              EXPECT_EQ(r.pSlide->GetPos(), 20);
              EXPECT_EQ(r.pSlide->GetSettingBrightness(), 0);
              EXPECT_EQ(r.pSlide->GetSettingRGBWithBrightness(), 0x3060C0u);
              r.pSlide->SetPos(0);
              EXPECT_EQ(r.pSlide->GetSettingBrightness(), -100);
              r.pSlide->SetPos(40);
              EXPECT_EQ(r.pSlide->GetSettingBrightness(), 100);
              Destroy(r);
            }));
}

// The brightness and opacity strips are centred by the strip size of the
// shape table, which a window may override.
TEST(WsSliderSetting, StripsAreCentredByTheWindowsStripSize) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              CWsLibSetDefaultlValue();         // the widgets' picture files in NV
              harness::ExpectHeapBlocksLeft();  // the window core's, of destroyed windows
              struct Case {
                INT32 style;
                int lastBeforeMiddle;  // positions left of the strip looked for
              };
              for (const Case c : {Case{SLIDE_STYLE_SETTING_BRIGHTNESS, 20},
                                   Case{SLIDE_STYLE_SETTING_OPACITY, 10}}) {
                SliderRig r;
                ASSERT_TRUE(MakeSlider(r, c.style, 240, 40));
                r.pSlide->SetPos(0);  // the marker far left of the middle strip
                r.pSlide->SetSettingRGB(0x3060C0);
                r.pSlide->RedrawSelf();
                CWsSlideSetting* s = r.pSlide->GetSlideView()->GetSlideSetting();
                int left = 0;  // the middle strip's offset in the strip
                for (int i = 0; i < c.lastBeforeMiddle; ++i)
                  left += c.style == SLIDE_STYLE_SETTING_BRIGHTNESS ? s->BrightnessEntry(i).width
                                                                    : s->OpacityEntry(i).width;
                // The middle strip's colour in the window's 198 x 8 strip,
                // then in a 158 x 20 one: 20 further right, 6 higher.
                const int x = (240 - 198) / 2 + left + 1, y = 100 + (40 - 8) / 2 + 2;
                const COLOR middle = PanelPixel(x, y);
                ASSERT_TRUE(r.pSlide->SetShapeConfig(WS_SHAOE_SLIDE_SETTING_COLOR_BG_WIDTH, 158));
                ASSERT_TRUE(r.pSlide->SetShapeConfig(WS_SHAOE_SLIDE_SETTING_COLOR_BG_HEIGHT, 20));
                r.pSlide->RedrawSelf();
                EXPECT_EQ(PanelPixel(x + 20, y - 6), middle) << std::hex << c.style;
                EXPECT_NE(PanelPixel(x, y), middle) << std::hex << c.style;
                Destroy(r);
              }
            }));
}

TEST(WsSliderSetting, GettersOfAnotherKindAreRefused) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              CWsLibSetDefaultlValue();         // the widgets' picture files in NV
              harness::ExpectHeapBlocksLeft();  // the window core's, of destroyed windows
              capture::ExpectReports(ASSERTION_REQUIRE,
                                     "(m_pWindow->GetWindowStyle() & SLIDE_STYLE_SETTING_OPACITY)");
              capture::ExpectReports(ASSERTION_REQUIRE,
                                     "(m_pWindow->GetWindowStyle() & SLIDE_STYLE_SETTING_FONT)");
              SliderRig r;
              ASSERT_TRUE(MakeSlider(r, SLIDE_STYLE_SETTING_COLOR, 240, 40));
              EXPECT_EQ(r.pSlide->GetSettingOpacity(), -1);
              EXPECT_EQ(r.pSlide->GetSettingFont(), -1);
              EXPECT_EQ(r.pSlide->GetPos(), 0);
              Destroy(r);
            }));
}

// ---- Empty and outside ranges ------------------------------------------------------------------

TEST(WsSliderRange, EmptyRangePutsTheThumbAtTheOrigin) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              CWsLibSetDefaultlValue();         // the widgets' picture files in NV
              harness::ExpectHeapBlocksLeft();  // the window core's, of destroyed windows
              for (INT32 style : {SLIDE_STYLE_TOUCH, SLIDE_STYLE_PROGRESS_BAR, SLIDE_STYLE_NORMAL,
                                  SLIDE_STYLE_BG_TRANSPARENT, SLIDE_STYLE_LCDBRIGHTNESS,
                                  SLIDE_STYLE_BG_BORDER | SLIDE_STYLE_TONE_VOLUME}) {
                SliderRig r;
                ASSERT_TRUE(MakeSlider(r, style));
                Finger f(r);
                ASSERT_TRUE(r.pSlide->SetRange(5, 5));
                r.pSlide->SetPos(5);
                const int m = r.pSlide->GetSliderPos()->GetSlideMinusWidth();
                EXPECT_EQ(r.pSlide->GetMoveX(), m) << std::hex << style;
                // Drawing and touching an empty range divides by nothing.
                Mgr()->_DrawWindow(r.pSlide->GetHandle(), FALSE, __FILE__, __LINE__);
                f.Press(120, 36);
                f.Up(120, 36);
                EXPECT_EQ(r.pSlide->GetPos(), 5) << std::hex << style;
                Destroy(r);
              }
            }));
}

TEST(WsSliderRange, PositionOutsideTheRangeStaysOnTheTrack) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              CWsLibSetDefaultlValue();         // the widgets' picture files in NV
              harness::ExpectHeapBlocksLeft();  // the window core's, of destroyed windows
              SliderRig r;
              ASSERT_TRUE(MakeSlider(r, SLIDE_STYLE_PROGRESS_BAR));
              ASSERT_TRUE(r.pSlide->SetRange(0, 10));
              r.pSlide->SetPos(10);
              const int atMax = r.pSlide->GetMoveX();
              r.pSlide->SetPos(25);
              EXPECT_EQ(r.pSlide->GetPos(), 25);  // stored as given
              EXPECT_EQ(r.pSlide->GetMoveX(), atMax);
              r.pSlide->SetPos(-3);
              EXPECT_EQ(r.pSlide->GetMoveX(), r.pSlide->GetSliderPos()->GetSlideMinusWidth());
              Destroy(r);
            }));
}

}  // namespace
