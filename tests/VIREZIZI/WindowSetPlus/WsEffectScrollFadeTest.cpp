// Tests of the scroll bar's fading thumb and of the thumb during an
// overscroll: the fade-out's alphas 115, 103, ..., 7, 0 at 30 ms intervals
// read from the panel and its frame log, the bar hidden afterwards; the
// thumb colour's fields in the right bytes (pure green stays green); a
// fade-out without a fade-in; a bar without the fade style just redrawn;
// the thumb squeezed to 5 pixels at the track's top while the content is
// pulled down and stretched back to its height as it springs back.
#include <gtest/gtest.h>

#include <vector>

#include "CWsMain.h"
#include "CWsScrollControl.h"
#include "CWsScrollEffect.h"
#include "CWsScrollFactory.h"
#include "CWsWinSet.h"
#include "WmGrpInterfaceCIF.h"
#include "WsTension.h"
#include "WsTestRig.h"
#include "panel/Panel.h"

namespace {

using namespace wstest;

constexpr COLOR kBackground = 0x0010;
constexpr int kEffectScrollFadeBarX = 230, kBarW = 10, kBarH = 320;

// A 240 x 320 main window in one colour with a fade-out bar at its right
// edge (range 0..99, 25 of 100 visible: an 80-pixel thumb), not drawn yet.
struct EffectScrollFadeScreen {
  HWIN main = -1;
  CWsScrollControl* bar = nullptr;
  explicit EffectScrollFadeScreen(INT32 style = SCROLL_STYLE_VERTICAL |
                                                SCROLL_STYLE_FADEOUT_SCROLL) {
    CWsMain* m =
        CWsMain::Create(hDefaultMain, SCREEN_0, MAIN_STYLE_DISPLAY_DIRECTION, 0, 0, 240, 320);
    if (m == nullptr) return;
    main = m->GetHandle();
    m->SetUseTransparentBgForGC(FALSE);
    Mgr()->_DrawWindow(main, TRUE, __FILE__, __LINE__);
    Mgr()->ShowWindow(main);
    Paint();
    bar = CWsScrollFactory::Create(main, style, kEffectScrollFadeBarX, 0, kBarW, kBarH);
    if (bar == nullptr) return;
    bar->SetRange(0, 99, 25, 100);
  }
  ~EffectScrollFadeScreen() {
    if (main != -1) WmManagerDestroyWindow(Mgr(), main, TRUE, FALSE);
  }
  // The main window's picture: one colour per row, or all kBackground.
  void Paint(bool stripes = false) {
    const HGC hGC = WmCreateWindowGC(main);
    for (int r = 0; r < 320; ++r)
      WmDrawFilledRect(hGC, stripes ? (COLOR)(0x0840 + r) : kBackground, 0, r, 240, 1);
    WmShowGC(hGC);
    WmDeleteGC(hGC);
  }
  void DrawBar() {
    Mgr()->_DrawWindow(bar->GetHandle(), TRUE, __FILE__, __LINE__);
    Mgr()->ShowWindow(bar->GetHandle());
  }
};

// The thumb at alpha a over kBackground, drawn by the same effect on a
// scratch picture of the bar's size: the centre pixel of the thumb.
COLOR Reference(CWsScrollControl* bar, UINT32 a) {
  const HGC g = __WmCreateMemGC(SCREEN_0, 16, 0, 0, kBarW, kBarH, __FILE__, __LINE__);
  if (g == -1) return 0;
  WmDrawFilledRect(g, kBackground, 0, 0, kBarW, kBarH);
  WmSetGrpType(g, 1);
  bar->GetScrollEffect()->DrawVerticalOVGThumb(a);
  WmSetGrpType(g, 0);
  int y = 0, h = 0;
  bar->GetThumbPos(&y, &h);
  COLOR32 c = 0;
  WmGetPixel(g, kBarW / 2, y + h / 2, &c);
  __WmDeleteGCA(g, __FILE__, __LINE__);
  return (COLOR)c;
}

TEST(WsEffectScrollFade, ElevenStepsOf30MsDownToNothing) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();
              EffectScrollFadeScreen s;
              TASK_ASSERT(ASSERT_NE(s.bar, nullptr));
              s.bar->SetScrollColor(0xFFFF);
              s.bar->SetPos(40);
              EXPECT_TRUE(s.bar->SetFadeInEffect(TRUE));
              s.DrawBar();
              int y = 0, h = 0;
              EXPECT_TRUE(s.bar->GetThumbPos(&y, &h));
              EXPECT_EQ(80, h);
              const int cx = kEffectScrollFadeBarX + kBarW / 2, cy = y + h / 2;
              EXPECT_EQ(Reference(s.bar, 127), PanelPixel(cx, cy));
              EXPECT_NE(kBackground, PanelPixel(cx, cy));
              ClearPanelLog();
              EXPECT_TRUE(s.bar->FadeOutEffect());
              EXPECT_TRUE(s.bar->IsOnFadeOut());
              const WsScrollFadeOutInfo& info = s.bar->GetScrollEffect()->GetFadeOutInfo();
              EXPECT_TRUE(info.bFadeOut);
              EXPECT_FALSE(info.bFadeIn);
              std::vector<int> alphas;
              std::vector<COLOR> pixels;
              for (int k = 0; k < 11; ++k) {
                AdvanceMs(30);
                alphas.push_back(info.bFadeOut ? info.alphaValue : 0);
                pixels.push_back(PanelPixel(cx, cy));
              }
              const std::vector<int> want = {115, 103, 91, 79, 67, 55, 43, 31, 19, 7, 0};
              EXPECT_EQ(want, alphas);
              for (size_t k = 0; k < want.size(); ++k)
                EXPECT_EQ(Reference(s.bar, (UINT32)want[k]), pixels[k]) << "alpha " << want[k];
              EXPECT_EQ(kBackground, pixels.back());
              for (size_t k = 1; k < pixels.size(); ++k) EXPECT_NE(pixels[k - 1], pixels[k]) << k;
              // One panel frame each 30 ms, and nothing after the last.
              const std::vector<PanelUpdate> log = PanelLog();
              TASK_ASSERT(ASSERT_EQ(11u, log.size()));
              for (size_t k = 1; k < log.size(); ++k)
                EXPECT_EQ(30u * 1024 / 1000, log[k].tick - log[k - 1].tick) << k;
              AdvanceMs(300);
              EXPECT_EQ(11u, PanelLog().size());
              EXPECT_FALSE(info.bFadeOut);
              EXPECT_EQ(127, info.alphaValue);
              EXPECT_FALSE(s.bar->IsOnFadeOut());
              EXPECT_EQ(WINDOW_STATE_HIDE, s.bar->GetWindowVisibility());
              EXPECT_EQ(1u, WsLines("OnTimer : Scroll bar fade out effect end").size());
            }));
}

TEST(WsEffectScrollFade, ThumbColourKeepsItsFields) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();
              EffectScrollFadeScreen s;
              TASK_ASSERT(ASSERT_NE(s.bar, nullptr));
              // Green with only the top bit of its six set: each field of the
              // paint colour at the top of its own byte keeps it green; one bit
              // further up it would leave green and touch red.
              s.bar->SetScrollColor(0x0400);
              s.bar->SetPos(0);
              s.bar->SetFadeInEffect(TRUE);
              s.DrawBar();
              int y = 0, h = 0;
              s.bar->GetThumbPos(&y, &h);
              const COLOR c = PanelPixel(kEffectScrollFadeBarX + kBarW / 2, y + h / 2);
              EXPECT_EQ(0, c >> 11) << std::hex << c;  // no red
              // Half of 0x20 green over no green; half of the background's blue.
              EXPECT_EQ(0x10, (c >> 5) & 0x3F) << std::hex << c;
              EXPECT_EQ((kBackground & 0x1F) / 2, c & 0x1F) << std::hex << c;
            }));
}

TEST(WsEffectScrollFade, WithoutFadeInOrFadeStyle) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();
              {
                EffectScrollFadeScreen s;
                TASK_ASSERT(ASSERT_NE(s.bar, nullptr));
                s.DrawBar();
                EXPECT_FALSE(s.bar->FadeOutEffect());
                EXPECT_EQ(1u,
                          WsLines("FadeOutEffect: FadeInEffect was not called before!!\n").size());
                EXPECT_FALSE(s.bar->IsOnFadeOut());
              }
              {
                EffectScrollFadeScreen s(SCROLL_STYLE_VERTICAL);
                TASK_ASSERT(ASSERT_NE(s.bar, nullptr));
                s.bar->SetFadeInEffect(TRUE);
                EXPECT_TRUE(s.bar->FadeOutEffect());  // just redrawn
                EXPECT_FALSE(s.bar->IsOnFadeOut());
                // Reading and writing the background is for fade bars only.
                EXPECT_TRUE(s.bar->ReadBackground());
                EXPECT_TRUE(s.bar->DrawBackground());
              }
            }));
}

TEST(WsEffectScrollFade, ThumbFollowsTheOverscroll) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();
              EffectScrollFadeScreen s;
              TASK_ASSERT(ASSERT_NE(s.bar, nullptr));
              s.Paint(true);
              s.bar->SetPos(0);
              s.bar->SetFadeInEffect(TRUE);
              s.DrawBar();
              CWsLibTensionInit();
              EXPECT_TRUE(CWsLibSetTensionScrollBar(s.bar->GetHandle()));
              EXPECT_EQ(80, gTensionEffect.scrollBarH);
              TASK_ASSERT(ASSERT_TRUE(CWsLibTensionReadBackground(s.main, 0, 0, 240, 320)));
              // Pulled down 79: the thumb is squeezed by 40, 29 and 10 and stays
              // 5 high at the track's top.
              CWsLibTensionCheckEffect(0, -79, 0, 99);
              EXPECT_TRUE(CWsLibTensionStartEffect(s.main));
              EXPECT_EQ(-79, gTensionEffect.tensionStartYPos);
              int y = -1, h = -1;
              EXPECT_TRUE(s.bar->GetThumbPos(&y, &h));
              EXPECT_EQ(0, y);
              EXPECT_EQ(5, h);
              // Springing back (-39, -19, -9, -4, ...) the thumb grows by the
              // same steps (40, 20, 10, 5, ...) up to its height, no more.
              TASK_ASSERT(ASSERT_TRUE(CWsLibTensionReleaseEffect(s.main)));
              const int positions[] = {-39, -19, -9, -4, -2};
              const int heights[] = {45, 65, 75, 80, 80};
              for (int k = 0; k < 5; ++k) {
                AdvanceMs(30);
                EXPECT_EQ(positions[k], gTensionEffect.tensionStartYPos);
                s.bar->GetThumbPos(&y, &h);
                EXPECT_EQ(0, y);
                EXPECT_EQ(heights[k], h);
              }
              AdvanceMs(30 * 2);
              EXPECT_EQ(0, gTensionEffect.tensionStartYPos);
              EXPECT_FALSE(CWsLibGetTensionEffect());
              s.bar->GetThumbPos(&y, &h);
              EXPECT_EQ(80, h);
              // The bar was shown again and fades out.
              EXPECT_TRUE(s.bar->IsOnFadeOut());
              AdvanceMs(30 * 12);
              EXPECT_FALSE(s.bar->IsOnFadeOut());
              EXPECT_TRUE(CWsLibTensionAllocatedMemoryFree());
            }));
}

TEST(WsEffectScrollFade, PulledUpThumbPinsToTheBottom) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();
              EffectScrollFadeScreen s;
              TASK_ASSERT(ASSERT_NE(s.bar, nullptr));
              s.bar->SetPos(99);
              s.bar->SetFadeInEffect(TRUE);
              s.DrawBar();
              int y = -1, h = -1;
              s.bar->GetThumbPos(&y, &h);
              EXPECT_EQ(320 - 80, y);
              CWsLibTensionInit();
              CWsLibSetTensionScrollBar(s.bar->GetHandle());
              TASK_ASSERT(ASSERT_TRUE(CWsLibTensionReadBackground(s.main, 0, 0, 240, 320)));
              // Pulled up 79: squeezed from the top by 40, 29 and 10.
              CWsLibTensionCheckEffect(99, 79, 0, 99);
              EXPECT_TRUE(CWsLibTensionStartEffect(s.main));
              EXPECT_EQ(79, gTensionEffect.tensionStartYPos);
              s.bar->GetThumbPos(&y, &h);
              EXPECT_EQ(5, h);
              EXPECT_EQ(320 - 5, y);
              EXPECT_TRUE(CWsLibTensionDeleteTimer());
              EXPECT_TRUE(CWsLibTensionAllocatedMemoryFree());
            }));
}

}  // namespace
