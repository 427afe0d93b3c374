// Pictures of the main window: a main window asking for a bitmap
// background drawn over the current style set's background of each kind
// (plain colour, gray pattern recoloured by two items, an image placed on
// the screen), a plain main window's own background, and the display
// engine's key colour; goldens in golden/. The strip between the client
// area and the soft keys, read back pixel by pixel.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "CWsMain.h"
#include "CWsWinSet.h"
#include "NvItemIds.h"
#include "NvMgr.h"
#include "StyleSet/CWsStyleSet.h"
#include "WmGrpInterfaceCIF.h"
#include "WsTestRig.h"

namespace {

using namespace wstest;

// A 16-bit bitmap over pixels the caller keeps.
WmBitmap MainDrawBitmap16(std::vector<COLOR>& px, int w, int h) {
  WmBitmap b;
  memset(&b, 0, sizeof(b));
  b.rectW = w;
  b.rectH = h;
  b.bitsPerPixel = 16;
  b.pBits = px.data();
  return b;
}

// Draws and shows a 240 x 320 main window of the style on the default root.
HWIN DrawnMain(INT32 style) {
  CWsMain* m =
      CWsMain::Create(hDefaultMain, SCREEN_0, style | MAIN_STYLE_DISPLAY_DIRECTION, 0, 0, 240, 320);
  if (m == nullptr) return -1;
  const HWIN h = m->GetHandle();
  Mgr()->_DrawWindow(h, TRUE, __FILE__, __LINE__);
  Mgr()->ShowWindow(h);
  return h;
}

// Makes the set current, draws a bitmap-background main window over it
// and compares the panel; then puts the previous set back and frees this one.
void ExpectBackground(CWsStyleSet* pSet, const char* golden, const char* snap) {
  ASSERT_NE(pSet, nullptr);
  ASSERT_TRUE(pSet->GenerateBackgroundImage());
  StyleSetManager* pManager = CWsStyleSet::GetManager();
  CWsStyleSet* pBefore = pManager->pCurrentStyleSet;
  pManager->pCurrentStyleSet = pSet;
  const HWIN h = DrawnMain(MAIN_STYLE_BITMAP);
  ASSERT_NE(h, -1);
  EXPECT_TRUE(PanelMatches(golden));
  SnapPanel(snap);
  EXPECT_TRUE(WmManagerDestroyWindow(Mgr(), h, TRUE, FALSE));
  pManager->pCurrentStyleSet = pBefore;
  delete pSet;
}

TEST(WsMainBackground, PlainColourKind) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();
              CWsStyleSet* s = CWsStyleSet::Create("plain", WS_STYLE_BACKGROUND_NONE, nullptr,
                                                   __FILE__, __LINE__);
              ASSERT_NE(s, nullptr);
              const CWsStyleSetItem bg(0x3060C0, 20, 100, 0, 0, 0);
              ASSERT_TRUE(s->SetItem(WS_STYLE_BACKGROUND, &bg));
              ExpectBackground(s, GOLDEN_DIR "/main_bg_plain.png", "main_bg_plain");
            }));
}

TEST(WsMainBackground, PatternKindRecoloursTheGrayPicture) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();
              // Levels the pattern recolours (red, green and blue fields of
              // equal value): rising to the right, every 8 rows a band at
              // half the level.
              std::vector<COLOR> px(240 * 320);
              for (int y = 0; y < 320; ++y)
                for (int x = 0; x < 240; ++x) {
                  int v = x * 31 / 239;
                  if ((y / 8) % 2 == 1) v /= 2;
                  px[y * 240 + x] = (COLOR)((v << 11) | (v << 5) | v);
                }
              const WmBitmap base = MainDrawBitmap16(px, 240, 320);
              CWsStyleSet* s = CWsStyleSet::Create("pattern", WS_STYLE_BACKGROUND_PATTERN, nullptr,
                                                   __FILE__, __LINE__);
              ASSERT_NE(s, nullptr);
              ASSERT_TRUE(s->SetBackgroundKindAndBaseImage(WS_STYLE_BACKGROUND_PATTERN, &base));
              const CWsStyleSetItem patternBg(0x102040, 0, 100, 0, 0, 0);
              const CWsStyleSetItem patternFg(0xF0C020, 0, 100, 0, 0, 0);
              ASSERT_TRUE(s->SetItem(WS_STYLE_PATTERN_BACKGROUND, &patternBg));
              ASSERT_TRUE(s->SetItem(WS_STYLE_PATTERN_FOREGROUND, &patternFg));
              ExpectBackground(s, GOLDEN_DIR "/main_bg_pattern.png", "main_bg_pattern");
            }));
}

TEST(WsMainBackground, ImageKindPlacesThePicture) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();
              // A 160 x 120 picture of four coloured quarters.
              std::vector<COLOR> px(160 * 120);
              const COLOR quarters[4] = {0xF800, 0x07E0, 0x001F, 0xFFE0};
              for (int y = 0; y < 120; ++y)
                for (int x = 0; x < 160; ++x)
                  px[y * 160 + x] = quarters[(y >= 60 ? 2 : 0) + (x >= 80 ? 1 : 0)];
              const WmBitmap base = MainDrawBitmap16(px, 160, 120);
              CWsStyleSet* s = CWsStyleSet::Create("image", WS_STYLE_BACKGROUND_IMAGE, nullptr,
                                                   __FILE__, __LINE__);
              ASSERT_NE(s, nullptr);
              ASSERT_TRUE(s->SetBackgroundKindAndBaseImage(WS_STYLE_BACKGROUND_IMAGE, &base));
              ExpectBackground(s, GOLDEN_DIR "/main_bg_image.png", "main_bg_image");
            }));
}

TEST(WsMainBackground, ThemeOffOrNoBitmapStyleKeepsTheWindowColour) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();
              CWsStyleSet* s = CWsStyleSet::Create("plain", WS_STYLE_BACKGROUND_NONE, nullptr,
                                                   __FILE__, __LINE__);
              ASSERT_NE(s, nullptr);
              const CWsStyleSetItem bg(0x3060C0, 0, 100, 0, 0, 0);
              ASSERT_TRUE(s->SetItem(WS_STYLE_BACKGROUND, &bg));
              ASSERT_TRUE(s->GenerateBackgroundImage());
              StyleSetManager* pManager = CWsStyleSet::GetManager();
              CWsStyleSet* pBefore = pManager->pCurrentStyleSet;
              pManager->pCurrentStyleSet = s;
              const HWIN h = DrawnMain(MAIN_STYLE_NORMAL);
              ASSERT_NE(h, -1);
              // The set's colour (0x3060C0) does not reach the screen.
              EXPECT_NE(PanelPixel(120, 160), RGB32toRGB555(0x3060C0));
              EXPECT_NE(PanelPixel(120, 160), RGB32toRGB565(0x3060C0));
              // Nor with the theme background switched off.
              EXPECT_TRUE(WmManagerDestroyWindow(Mgr(), h, TRUE, FALSE));
              CWsMain* m =
                  CWsMain::Create(hDefaultMain, SCREEN_0,
                                  MAIN_STYLE_BITMAP | MAIN_STYLE_DISPLAY_DIRECTION, 0, 0, 240, 320);
              ASSERT_NE(m, nullptr);
              m->SetMainThemeBgEnable(FALSE);
              const HWIN h2 = m->GetHandle();
              Mgr()->_DrawWindow(h2, TRUE, __FILE__, __LINE__);
              Mgr()->ShowWindow(h2);
              EXPECT_NE(PanelPixel(120, 160), RGB32toRGB555(0x3060C0));
              EXPECT_TRUE(WmManagerDestroyWindow(Mgr(), h2, TRUE, FALSE));
              pManager->pCurrentStyleSet = pBefore;
              delete s;
            }));
}

// A main window that wishes the horizontal direction turns the screen:
// it takes the 320 x 240 rectangle with its landscape client area, and
// its frame holds its bitmap background (the current set's picture, made
// for the turned screen) over the whole 320 x 240.
TEST(WsMainRotate, HorizontalMainIs320x240) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();
              CWsMain* m =
                  CWsMain::Create(hDefaultMain, SCREEN_0,
                                  MAIN_STYLE_BITMAP | MAIN_STYLE_DISPLAY_DIRECTION |
                                      MAIN_STYLE_INDICATOR | MAIN_STYLE_TITLE | MAIN_STYLE_SOFTKEY,
                                  0, 0, 240, 320);
              ASSERT_NE(m, nullptr);
              const HWIN h = m->GetHandle();
              ASSERT_TRUE(m->SetDisplayDirection(MAIN_DISPLAY_DIRECTION_HORIZONTAL));
              EXPECT_TRUE(CWsLibIsScreenHorizontal(SCREEN_0));
              EXPECT_EQ(m->GetWindowRect().w, 320);
              EXPECT_EQ(m->GetWindowRect().h, 240);
              EXPECT_EQ(m->GetOrientation(), ORIENTATION_LANDSCAPE);
              const WmRect c = m->GetClientRect();
              EXPECT_EQ(c.x, 0);
              EXPECT_EQ(c.y, 21 + 50);
              EXPECT_EQ(c.w, 320);
              EXPECT_EQ(c.h, 240 - 21 - 50 - 46);

              std::vector<COLOR> px(160 * 120);
              const COLOR quarters[4] = {0xF800, 0x07E0, 0x001F, 0xFFE0};
              for (int y = 0; y < 120; ++y)
                for (int x = 0; x < 160; ++x)
                  px[y * 160 + x] = quarters[(y >= 60 ? 2 : 0) + (x >= 80 ? 1 : 0)];
              const WmBitmap base = MainDrawBitmap16(px, 160, 120);
              CWsStyleSet* s = CWsStyleSet::Create("image", WS_STYLE_BACKGROUND_IMAGE, nullptr,
                                                   __FILE__, __LINE__);
              ASSERT_NE(s, nullptr);
              ASSERT_TRUE(s->SetBackgroundKindAndBaseImage(WS_STYLE_BACKGROUND_IMAGE, &base));
              ASSERT_TRUE(s->GenerateBackgroundImage());
              ASSERT_EQ(s->GetBackgroundImage()->rectW, 320);
              StyleSetManager* pManager = CWsStyleSet::GetManager();
              CWsStyleSet* pBefore = pManager->pCurrentStyleSet;
              pManager->pCurrentStyleSet = s;
              Mgr()->_DrawWindow(h, TRUE, __FILE__, __LINE__);
              Mgr()->ShowWindow(h);
              // The main window's own 320 x 240 frame (the panel of the
              // host is the portrait 240 x 320 one).
              ASSERT_NE(m->GetMainFrameGC(), -1);
              EXPECT_TRUE(
                  GcMatches(GOLDEN_DIR "/main_rotated_320x240.png", m->GetMainFrameGC(), 320, 240));
              ASSERT_TRUE(m->SetDisplayDirection(MAIN_DISPLAY_DIRECTION_VERTICAL));
              EXPECT_FALSE(CWsLibIsScreenHorizontal(SCREEN_0));
              EXPECT_EQ(m->GetWindowRect().w, 240);
              EXPECT_TRUE(WmManagerDestroyWindow(Mgr(), h, TRUE, FALSE));
              pManager->pCurrentStyleSet = pBefore;
              delete s;
            }));
}

// ---- Non-touch strip
// ----------------------------------------------------------------------------------

constexpr int kStripH = 6;

COLOR FramePixel(const CWsMain* m, int x, int y) {
  COLOR32 c = 0;
  EXPECT_TRUE(WmGetPixel(m->GetMainFrameGC(), x, y, &c)) << x << "," << y;
  return (COLOR)c;
}

// First row of the strip in a 240 x 320 main window.
int StripTop() {
  return 320 - CWsShapeConfig::GetGlobalShape(WS_SHAPE_MAIN_SOFTKEY_HEIGHT) - kStripH;
}

TEST(WsMainNonTouchArea, NoStripNoPaint) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();
              CWsMain* m =
                  CWsMain::Create(hDefaultMain, SCREEN_0, MAIN_STYLE_SOFTKEY, 0, 0, 240, 320);
              ASSERT_NE(m, nullptr);
              EXPECT_FALSE(m->ClearNonTouchArea());
              EXPECT_EQ(WsLines("clearNonTouchArea: there is no Non-Touch area.").size(), 1u);
              EXPECT_TRUE(WmManagerDestroyWindow(Mgr(), m->GetHandle(), TRUE, FALSE));
            }));
}

// Without the strip's picture: the fill colour, a line two rows above the
// bottom and a dark last row; the rows around the strip keep their pixels.
TEST(WsMainNonTouchArea, WithoutThePictureFillAndTwoLines) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();
              ASSERT_TRUE(NvSetString(NV_SI_WINSET_MAIN_BITMAP_FILE, "/System/NoSuchFile.rbm"));
              CWsMain* m =
                  CWsMain::Create(hDefaultMain, SCREEN_0, MAIN_STYLE_SOFTKEY, 0, 0, 240, 320);
              ASSERT_NE(m, nullptr);
              ASSERT_NE(m->GetMainFrameGC(), -1);
              ASSERT_TRUE(m->SetShapeConfig(WS_SHAPE_MAIN_SOFTKEY_TOP_SIDE, kStripH));
              const int top = StripTop();
              const COLOR above = FramePixel(m, 10, top - 1);
              const COLOR below = FramePixel(m, 10, top + kStripH);
              EXPECT_TRUE(m->ClearNonTouchArea());
              const COLOR fill = CWsLibGetSysColor(66);
              const COLOR line = CWsLibGetSysColor(33);
              const COLOR last = CWsLibGetSysColor(0);
              for (int x : {0, 1, 120, 239}) {
                for (int row = 0; row < kStripH; ++row) {
                  const COLOR want = row == kStripH - 1 ? last : row == kStripH - 3 ? line : fill;
                  EXPECT_EQ(FramePixel(m, x, top + row), want) << x << "," << row;
                }
                EXPECT_EQ(FramePixel(m, x, top - 1), above) << x;
                EXPECT_EQ(FramePixel(m, x, top + kStripH), below) << x;
              }
              EXPECT_TRUE(WmManagerDestroyWindow(Mgr(), m->GetHandle(), TRUE, FALSE));
            }));
}

}  // namespace
