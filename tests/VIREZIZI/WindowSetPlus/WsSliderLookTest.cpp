// Goldens of the slider's looks: one picture of the panel per look (normal,
// touch, progress, transparent, brightness, volume, tone volume, bordered,
// horizontal and vertical scale marks, and the colour, brightness, opacity
// and font setting sliders), each a focused slider in a plain main window.
// Also the touch look's fill at the maximum and with an empty range, the
// shortened end text, the bordered look's fall-back picture when its theme
// lacks the tone-volume thumb, and the scrolling label's timer.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "CWsMain.h"
#include "CWsSlide.h"
#include "CWsSlideScaleMark.h"
#include "CWsSlideView.h"
#include "CWsSlideViewStyle.h"
#include "DevLCD.h"
#include "RsrcMgr.h"
#include "WsTestRig.h"

namespace {

using namespace wstest;

const MCHAR kVolume[] = {'V', 'o', 'l', 'u', 'm', 'e', 0};
const MCHAR kLow[] = {'L', 'o', 'w', 0};
const MCHAR kHigh[] = {'H', 'i', 'g', 'h', 0};
const MCHAR kTrack[] = {'T', 'r', 'a', 'c', 'k', 0};
const MCHAR kRing[] = {'R', 'i', 'n', 'g', 0};
const MCHAR kLongEnd[] = {'V', 'e', 'r', 'y', ' ', 'q', 'u', 'i', 'e', 't', ' ', 'o',
                          'n', ' ', 't', 'h', 'e', ' ', 'l', 'e', 'f', 't', 0};

struct Look {
  const char* name;
  INT32 style;
  int w, h;
  void (*setup)(CWsSlideControl*);  // before the first drawing
  void (*after)(CWsSlideControl*);  // once the setting model exists (then drawn again)
};

void Range(CWsSlideControl* p, int min, int max, int pos) {
  p->SetRange(min, max);
  p->SetPos(pos);
}

// Runs `body` on a slider of `style`, `w` by `h` at (0, 100) of a plain main
// window, made ready by `setup` before the first drawing, then shown and
// focused; the main window is destroyed once `body` has run.
KnStopReason RunFocusedSlider(INT32 style, int w, int h,
                              const std::function<void(CWsSlideControl*)>& setup,
                              const std::function<void(CWsMain*, CWsSlideControl*)>& body) {
  return RunWidgetRig([&] {
    CWsLibSetDefaultlValue();         // the widgets' picture files in NV
    harness::ExpectHeapBlocksLeft();  // the main window's
    CWsMain* m =
        CWsMain::Create(hDefaultMain, SCREEN_0, MAIN_STYLE_DISPLAY_DIRECTION, 0, 0, 240, 320);
    ASSERT_NE(m, nullptr);
    CWsSlideControl* p = CWsSlide::Create(m->GetHandle(), style, 0, 100, w, h);
    ASSERT_NE(p, nullptr);
    setup(p);
    Mgr()->_DrawWindow(m->GetHandle(), TRUE, __FILE__, __LINE__);
    Mgr()->ShowWindow(m->GetHandle());
    ASSERT_TRUE(Mgr()->_SetFocusWindow(p->GetHandle(), __FILE__, __LINE__));
    body(m, p);
    WmManagerDestroyWindow(Mgr(), m->GetHandle(), TRUE, FALSE);
  });
}

const Look kSliderLookLooks[] = {
    {"normal", SLIDE_STYLE_NORMAL, 240, 80,
     [](CWsSlideControl* p) {
       Range(p, 0, 10, 4);
       p->SetText(kVolume);
     },
     nullptr},
    {"touch", SLIDE_STYLE_TOUCH, 240, 60,
     [](CWsSlideControl* p) {
       Range(p, 0, 10, 7);
       p->SetTextIndex(SLIDE_LEFT_TEXT_INDEX, kLow);
       p->SetTextIndex(SLIDE_RIGHT_TEXT_INDEX, kHigh);
     },
     nullptr},
    {"touch_max", SLIDE_STYLE_TOUCH, 240, 60, [](CWsSlideControl* p) { Range(p, 0, 7, 7); },
     nullptr},
    {"touch_empty_range", SLIDE_STYLE_TOUCH, 240, 60, [](CWsSlideControl* p) { Range(p, 3, 3, 3); },
     nullptr},
    {"touch_shortened", SLIDE_STYLE_TOUCH, 240, 60,
     [](CWsSlideControl* p) {
       Range(p, 0, 10, 2);
       p->SetValueVisible(FALSE);
       p->SetTextIndex(SLIDE_LEFT_TEXT_INDEX, kLongEnd);
       p->SetTextIndex(SLIDE_RIGHT_TEXT_INDEX, kLongEnd);
     },
     nullptr},
    {"progress", SLIDE_STYLE_PROGRESS_BAR, 240, 60,
     [](CWsSlideControl* p) {
       Range(p, 0, 100, 40);
       p->SetTextIndex(SLIDE_LEFT_TEXT_INDEX, kTrack);
     },
     nullptr},
    {"transparent", SLIDE_STYLE_BG_TRANSPARENT, 240, 60,
     [](CWsSlideControl* p) { Range(p, 0, 10, 6); }, nullptr},
    {"brightness", SLIDE_STYLE_LCDBRIGHTNESS, 240, 60,
     [](CWsSlideControl* p) { Range(p, 0, 10, 3); }, nullptr},
    {"volume", SLIDE_STYLE_VOLUME, 240, 80,
     [](CWsSlideControl* p) {
       Range(p, 0, 10, 4);
       p->SetText(kRing);
     },
     nullptr},
    {"tone_volume", SLIDE_STYLE_TONE_VOLUME, 240, 60,
     [](CWsSlideControl* p) {
       Range(p, 0, 7, 3);
       p->SetMute(TRUE);
     },
     nullptr},
    {"border", SLIDE_STYLE_BG_BORDER | SLIDE_STYLE_TONE_VOLUME, 240, 60,
     [](CWsSlideControl* p) {
       Range(p, 0, 7, 5);
       p->SetTextIndex(SLIDE_LEFT_TEXT_INDEX, kRing);
     },
     nullptr},
    {"scale_mark", SLIDE_STYLE_SCALE_MARK, 0, 0,
     [](CWsSlideControl* p) {
       p->GetSlideScaleMark();
       p->SetPos(7);
     },
     nullptr},
    {"scale_mark_vertical", SLIDE_STYLE_SCALE_MARK | SLIDE_STYLE_VERTICAL, 0, 0,
     [](CWsSlideControl* p) {
       p->GetSlideScaleMark();
       p->SetPos(3);
     },
     nullptr},
    {"setting_colour", SLIDE_STYLE_SETTING_COLOR, 240, 40,
     [](CWsSlideControl* p) { p->SetPos(30); }, nullptr},
    {"setting_colour_extract", SLIDE_STYLE_SETTING_COLOR | SLIDE_STYLE_SETTING_EXTRACT_COLOR, 240,
     40, [](CWsSlideControl* p) { p->SetPos(0); },
     [](CWsSlideControl* p) { p->SetSettingExtractedRGB(0xC03060); }},
    {"setting_indicator", SLIDE_STYLE_SETTING_COLOR | SLIDE_STYLE_SETTING_INDICATOR, 240, 40,
     [](CWsSlideControl* p) { p->SetPos(1); }, nullptr},
    {"setting_brightness", SLIDE_STYLE_SETTING_BRIGHTNESS, 240, 40,
     [](CWsSlideControl* p) { p->SetPos(28); },
     [](CWsSlideControl* p) { p->SetSettingRGB(0x3060C0); }},
    {"setting_opacity", SLIDE_STYLE_SETTING_OPACITY, 240, 40,
     [](CWsSlideControl* p) { p->SetPos(8); },
     [](CWsSlideControl* p) { p->SetSettingRGB(0xF0C020); }},
    {"setting_font", SLIDE_STYLE_SETTING_FONT, 240, 48, [](CWsSlideControl* p) { p->SetPos(2); },
     nullptr},
};

void PrintTo(const Look& look, std::ostream* os) { *os << look.name; }

class WsSliderLook : public ::testing::TestWithParam<Look> {};

TEST_P(WsSliderLook, MatchesGolden) {
  const Look look = GetParam();
  EXPECT_EQ(KN_STOP_IDLE,
            RunFocusedSlider(look.style, look.w, look.h, look.setup,
                             [look](CWsMain*, CWsSlideControl* p) {
                               p->RedrawSelf();
                               if (look.after != nullptr) {
                                 look.after(p);
                                 p->RedrawSelf();
                               }
                               const std::string name = std::string("slider_") + look.name;
                               EXPECT_TRUE(PanelMatches(GOLDEN_DIR "/" + name + ".png"));
                               SnapPanel(name);
                             }));
}

INSTANTIATE_TEST_SUITE_P(Looks, WsSliderLook, ::testing::ValuesIn(kSliderLookLooks),
                         [](const ::testing::TestParamInfo<Look>& i) {
                           return std::string(i.param.name);
                         });

// A scrolling label moves 2 pixels every 200 ms while the slider is
// focused, and the timer ends at the first tick after the focus left.
TEST(WsSliderLabel, ScrollsWhileFocusedAndStopsAfterwards) {
  const auto setup = [](CWsSlideControl* p) {
    Range(p, 0, 10, 5);
    p->SetTextIndex(SLIDE_LEFT_TEXT_INDEX, kLongEnd);
  };
  EXPECT_EQ(KN_STOP_IDLE,
            RunFocusedSlider(
                SLIDE_STYLE_PROGRESS_BAR, 120, 60, setup, [](CWsMain* m, CWsSlideControl* p) {
                  p->RedrawSelf();
                  CWsSlideViewStyle* look = p->GetSlideView()->GetSlideView();
                  ASSERT_NE(look->GetTimer(), -1);
                  const int x0 = look->GetSlideTextX();
                  AdvanceMs(200);
                  EXPECT_TRUE(look->GetSliding());
                  EXPECT_EQ(look->GetSlideTextX(), x0 - 2);
                  AdvanceMs(400);
                  EXPECT_EQ(look->GetSlideTextX(), x0 - 6);
                  // Frozen while the main LCD is off, the timer still running.
                  LcdSetStatus(LCD_MAIN, FALSE);
                  AdvanceMs(600);
                  EXPECT_EQ(look->GetSlideTextX(), x0 - 6);
                  EXPECT_NE(look->GetTimer(), -1);
                  LcdSetStatus(LCD_MAIN, TRUE);
                  AdvanceMs(200);
                  EXPECT_EQ(look->GetSlideTextX(), x0 - 8);
                  // Once it has left its place completely it comes back in at
                  // the place's right edge.
                  const int place =
                      120 - 2 * CWsShapeConfig::GetGlobalShape(WS_SHAPE_SLIDE_FONT_LEFT_MARGIN);
                  int previous = look->GetSlideTextX(), back = 0;
                  for (int tick = 0; tick < 400 && back == 0; ++tick) {
                    AdvanceMs(200);
                    if (look->GetSlideTextX() > previous)
                      back = look->GetSlideTextX();
                    else
                      EXPECT_EQ(look->GetSlideTextX(), previous - 2);
                    if (back == 0) previous = look->GetSlideTextX();
                  }
                  EXPECT_EQ(back, place);
                  EXPECT_LT(previous, -place);
                  CWsSlideControl* other =
                      CWsSlide::Create(m->GetHandle(), SLIDE_STYLE_NORMAL, 0, 200, 240, 40);
                  ASSERT_NE(other, nullptr);
                  Mgr()->_SetFocusWindow(other->GetHandle(), __FILE__, __LINE__);
                  AdvanceMs(200);
                  EXPECT_EQ(look->GetTimer(), -1);
                }));
}

// A bordered slider shows the tone-volume picture while its theme has
// the tone-volume pictures; a theme without the thumb (piece 20) brings up
// the bordered picture: the level box and bars, the icon and the number.
TEST(WsSliderLook, BorderedFallsBackWithoutTheToneVolumeThumb) {
  const auto setup = [](CWsSlideControl* p) {
    Range(p, 0, 7, 5);
    p->SetTextIndex(SLIDE_LEFT_TEXT_INDEX, kRing);
  };
  EXPECT_EQ(KN_STOP_IDLE,
            RunFocusedSlider(SLIDE_STYLE_BG_BORDER | SLIDE_STYLE_TONE_VOLUME, 240, 60, setup,
                             [](CWsMain*, CWsSlideControl* p) {
                               // The whole theme from the file system: the tone-volume picture.
                               InstallFileSystemTheme("WsRsrcSlide.rbm", -1);
                               p->RedrawSelf();
                               EXPECT_TRUE(PanelMatches(GOLDEN_DIR "/slider_border.png"));
                               EXPECT_TRUE(WsLines("DrawToneVolume:").empty());
                               InstallFileSystemTheme("WsRsrcSlide.rbm", IDB_SLIDE_TONE_THUMB);
                               p->RedrawSelf();
                               EXPECT_EQ(WsLines("DrawToneVolume: Bitmap Pointer is Null\n").size(),
                                         1u);
                               EXPECT_FALSE(p->GetMute());  // only position 0 mutes
                               EXPECT_TRUE(PanelMatches(GOLDEN_DIR "/slider_border_fallback.png"));
                               SnapPanel("slider_border_fallback");
                               RsrcSetBitmapLoc(RSRC_BMP_LFS);
                             }));
}

}  // namespace
