// Tests of the bitmap button: the nine-piece theme button in its normal,
// pressed and disabled looks (golden; the corners unscaled, read against
// the theme's own pieces), the fall-back to the prime button's look when a
// theme in the file system lacks one piece, the placement of automatically
// placed foreground bitmaps, the reserved state, a freed background
// bitmap, and a cancelled touch that releases without selecting.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "CWsMain.h"
#include "CWsTouchButton.h"
#include "FileMgr.h"
#include "NvItemIds.h"
#include "NvMgr.h"
#include "RsrcMgr.h"
#include "WmGrpInterfaceCIF.h"
#include "WsTestRig.h"

namespace {

using namespace wstest;

// This size is also the default of DrawnInto and ColumnsOf, and the tests compute pixel indices
// from it by hand as row * kButtonBitmapW + column. A button of another size needs its width
// passed to both helpers.
constexpr int kButtonBitmapW = 100, kH = 40;

// A full-screen main window of the library, with the widget profile
// (bitmap file names among it) written to NV first.
HWIN ButtonBitmapNewMain() {
  CWsLibSetDefaultlValue();
  CWsMain* m = CWsMain::Create(hDefaultMain, SCREEN_0,
                               MAIN_STYLE_NORMAL | MAIN_STYLE_DISPLAY_DIRECTION, 0, 0, 240, 320);
  // A failed creation becomes -1, the value the tests assert against and ButtonBitmapDestroyMain
  // skips.
  return m == nullptr ? -1 : m->GetHandle();
}

// Needed just by tests that read the panel or send touches. DrawnInto calls the button's drawing
// steps itself and does not need the window to be shown.
void ButtonBitmapDrawAndShow(HWIN h) {
  Mgr()->_DrawWindow(h, TRUE, __FILE__, __LINE__);
  Mgr()->ShowWindow(h);
}

// The tests end by destroying the main window alone and make no separate call for the buttons
// created in it. Both -1 and a handle that is no longer valid are accepted and do nothing.
void ButtonBitmapDestroyMain(HWIN main) {
  if (main != -1 && Mgr()->IsWindowValid(main)) WmManagerDestroyWindow(Mgr(), main, TRUE, FALSE);
}

std::vector<MCHAR> ButtonBitmapText(const char* s) {
  std::vector<MCHAR> t;
  // The cast through unsigned char keeps a byte above 0x7F from being sign-extended when it is
  // widened to MCHAR.
  for (; *s != 0; ++s) t.push_back((MCHAR)(unsigned char)*s);
  t.push_back(0);
  return t;
}

// The button's four drawing steps into a w x h memory GC cleared to black;
// its pixels, row by row.
std::vector<COLOR> DrawnInto(CWsTouchButton* b, int w = kButtonBitmapW, int h = kH) {
  // The 16-bit memory GC lets a look be read back without the panel, so two looks can be compared
  // as whole vectors.
  const HGC g = __WmCreateMemGC(SCREEN_0, 16, 0, 0, w, h, __FILE__, __LINE__);
  EXPECT_NE(g, -1);
  // The ASSERT macros of gtest work only in functions returning void, so the failure is recorded
  // by EXPECT and the function leaves by itself with an empty vector.
  if (g == -1) return {};
  // The black fill gives a known start: a pixel that no step touches reads back as 0x0000, which
  // the tests take as "nothing drawn".
  WmDrawFilledRect(g, 0x0000, 0, 0, w, h);
  // The order matters because each step paints over the ones before it: colour, background,
  // foreground bitmap, then text.
  b->DrawButtonColor(g);
  b->DrawBackground(g);
  b->DrawForeground(g);
  b->DrawTextButton(g);
  std::vector<COLOR> px;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      COLOR32 c = 0;
      WmGetPixel(g, x, y, &c);
      px.push_back((COLOR)c);
    }
  __WmDeleteGCA(g, __FILE__, __LINE__);
  return px;
}

// A bitmap of one colour over pixels the caller keeps.
WmBitmap Solid(std::vector<COLOR>& px, int w, int h, COLOR c) {
  // The bitmap points into px and does not own it, so px has to outlive the bitmap and must not be
  // resized while the bitmap is in use.
  px.assign((size_t)w * h, c);
  WmBitmap b;
  // Zeroing also turns bUseChromakey off, so the solid colour is not taken for a transparent one.
  memset(&b, 0, sizeof(b));
  b.rectW = w;
  b.rectH = h;
  b.bitsPerPixel = 16;
  b.pBits = px.data();
  return b;
}

// Columns of the pixels of colour c (min and max x), -1 when none.
std::pair<int, int> ColumnsOf(const std::vector<COLOR>& px, COLOR c, int w = kButtonBitmapW) {
  int lo = -1, hi = -1;
  for (size_t i = 0; i < px.size(); ++i)
    if (px[i] == c) {
      // The column is the index modulo the row width, so w must be the width the pixels were drawn
      // with: index 205 at width 100 is column 5. Both ends are inclusive; an 8-pixel bitmap at x
      // = 4 gives {4, 11}.
      const int x = (int)(i % w);
      if (lo == -1 || x < lo) lo = x;
      if (x > hi) hi = x;
    }
  return {lo, hi};
}

TEST(WsButtonBitmap, NinePieceLooksGolden) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();
              const HWIN main = ButtonBitmapNewMain();
              ASSERT_NE(main, -1);
              CWsTouchButton* b[3] = {};
              // The buttons are 40 high and start 70 apart, which leaves 30 free rows between
              // them, so no look paints into another.
              const int ys[3] = {40, 110, 180};
              for (int i = 0; i < 3; ++i) {
                b[i] = CWsTouchButton::Create(main, 70, ys[i], kButtonBitmapW, kH);
                ASSERT_NE(b[i], nullptr);
                // This turns the nine-piece theme look on. The next test relies on a button
                // without this call drawing the prime look.
                b[i]->SetDefaultEnabled(TRUE);
                b[i]->SetAlign(BUTTON_ALIGN_CENTER, BUTTON_ALIGN_MIDDLE);
                b[i]->SetColor(__BUTTON_NORMAL_FG_COLOR, 0xFFFF);
                b[i]->SetColor(BUTTON_PRESSED_FG_COLOR, 0x0000);
                b[i]->SetText(ButtonBitmapText(i == 0   ? "Normal"
                                               : i == 1 ? "Pressed"
                                                        : "Disabled")
                                  .data());
              }
              // Pressed is a state of the button, while disabled is set through the window
              // manager. Both have to be in place before the single draw below.
              b[1]->SetPressed(TRUE);
              Mgr()->EnableWindow(b[2]->GetHandle(), FALSE);
              ButtonBitmapDrawAndShow(main);
              EXPECT_TRUE(PanelMatches(GOLDEN_DIR "/button_ninepiece_looks.png"));
              SnapPanel("button_ninepiece_looks");

              // Each corner is its theme piece, unscaled: the top-left piece
              // of each look (ids 25, 16, 7) drawn over black at (0, 0)
              // gives the button's top-left 6 x 6 pixels.
              char file[NV_STR_LEN_MAX] = "";
              NvGetString(NV_SI_WINSET_BUTTON_BITMAP_FILE, file);
              // The piece ids below are only meaningful for this file, so its name is pinned
              // before anything is loaded from it.
              EXPECT_STREQ(file, "WsRsrcButton.rbm");
              const INT32 ids[3] = {25, 16, 7};
              for (int i = 0; i < 3; ++i) {
                WmBitmap* piece = _RsrcLoadWindowBitmap(file, ids[i]);
                ASSERT_NE(piece, nullptr);
                EXPECT_EQ(piece->rectW, 6);
                const HGC g = __WmCreateMemGC(SCREEN_0, 16, 0, 0, 6, 6, __FILE__, __LINE__);
                WmDrawFilledRect(g, 0x0000, 0, 0, 6, 6);
                WmDrawBitmap(g, 0, 0, piece);
                for (int y = 0; y < 6; ++y)
                  for (int x = 0; x < 6; ++x) {
                    COLOR32 c = 0;
                    WmGetPixel(g, x, y, &c);
                    // The main window sits at (0, 0), so the button's position in it is also its
                    // panel position: x = 70 and the row from ys.
                    EXPECT_EQ((COLOR)c, PanelPixel(70 + x, ys[i] + y)) << i << ":" << x << "," << y;
                  }
                __WmDeleteGCA(g, __FILE__, __LINE__);
                RsrcFreeBitmap(piece);
              }
              // The three looks differ in their middle.
              EXPECT_NE(PanelPixel(72, ys[0] + 20), PanelPixel(72, ys[1] + 20));
              // Column 2 at half height (row 20 of 40) lies below the 6 corner rows compared
              // above, so this looks at a different part of the button.
              EXPECT_NE(PanelPixel(72, ys[0] + 20), PanelPixel(72, ys[2] + 20));
              ButtonBitmapDestroyMain(main);
            }));
}

TEST(WsButtonBitmap, AThemeWithoutOnePieceFallsBackToThePrimeLook) {
  EXPECT_EQ(
      KN_STOP_IDLE, RunWidgetRig([] {
        harness::ExpectHeapBlocksLeft();
        const HWIN main = ButtonBitmapNewMain();
        ASSERT_NE(main, -1);
        CWsTouchButton* b = CWsTouchButton::Create(main, 10, 10, kButtonBitmapW, kH);
        ASSERT_NE(b, nullptr);
        b->SetText(ButtonBitmapText("Send").data());
        b->SetColor(__BUTTON_NORMAL_BG_COLOR, 0x3186);
        b->SetColor(__BUTTON_NORMAL_FG_COLOR, 0xFFFF);
        // This is the reference for the fall-back. Text and colours are set before it is taken and
        // not changed afterwards, so a later difference can only come from the look or the state.
        const std::vector<COLOR> prime = DrawnInto(b);  // default look off

        // The whole theme from the file system: the scaled button.
        UINT32 entries = 0;
        InstallFileSystemTheme("WsRsrcButton.rbm", -1, &entries);
        // 27 entries are nine pieces for each of the three looks, which fits the step of nine
        // between the corner ids 25, 16 and 7.
        ASSERT_EQ(entries, 27u);
        b->SetDefaultEnabled(TRUE);
        const std::vector<COLOR> whole = DrawnInto(b);
        EXPECT_NE(whole, prime);
        // Checked while the theme is still complete, since the missing piece below does write such
        // lines.
        EXPECT_TRUE(WsLines("DrawScaledButton").empty());

        // Without the normal centre piece (id 21): the prime look.
        InstallFileSystemTheme("WsRsrcButton.rbm", 21);
        // The style stays the theme's default: the fall-back is decided while drawing and does not
        // change the button's setting.
        EXPECT_TRUE(b->GetBgStyle() == BUTTON_BGSTYLE_VEZU_DEFAULT);
        const HGC g = __WmCreateMemGC(SCREEN_0, 16, 0, 0, kButtonBitmapW, kH, __FILE__, __LINE__);
        ASSERT_NE(g, -1);
        EXPECT_FALSE(b->DrawScaledButton(g));
        __WmDeleteGCA(g, __FILE__, __LINE__);
        EXPECT_EQ(DrawnInto(b), prime);
        // Two lines, one from the direct DrawScaledButton call and one from the draw inside
        // DrawnInto.
        EXPECT_EQ(
            WsLines("CWsTouchButton::DrawScaledButton: bitmap WsRsrcButton.rbm is missing").size(),
            2u);
        // The pressed look still has all its pieces.
        b->SetPressed(TRUE);
        // The pieces are looked up for the current look, so a gap in the normal set leaves the
        // pressed one usable.
        EXPECT_NE(DrawnInto(b), prime);
        RsrcSetBitmapLoc(RSRC_BMP_LFS);
        ButtonBitmapDestroyMain(main);
      }));
}

TEST(WsButtonBitmap, AutomaticallyPlacedForegroundKeepsItsMargin) {
  EXPECT_EQ(
      KN_STOP_IDLE, RunWidgetRig([] {
        harness::ExpectHeapBlocksLeft();
        const HWIN main = ButtonBitmapNewMain();
        ASSERT_NE(main, -1);
        CWsTouchButton* b = CWsTouchButton::Create(main, 10, 10, kButtonBitmapW, kH);
        ASSERT_NE(b, nullptr);
        std::vector<COLOR> red, blue;
        WmBitmap bmRed = Solid(red, 8, 8, 0xF800), bmBlue = Solid(blue, 8, 8, 0x001F);
        // Negative coordinates ask for placement by alignment; the reserved-state test passes a
        // fixed {4, 4} instead.
        const WmPoint automatic = {-1, -1};
        // Red serves both the normal and the pressed state and blue the disabled one, so the
        // colour found tells which bitmap was chosen.
        b->SetBitmap(&automatic, &bmRed, &automatic, &bmRed);
        b->SetDisableBitmap(&automatic, &bmBlue);
        struct Case {
          int h, v;
          int left, top;  // where the 8 x 8 bitmap lands
        };
        // Only the horizontal sides keep a margin of 3. Right gives 100 - 8 - 3 = 89, so columns
        // 89 to 96; bottom gives 40 - 8 = 32 with no margin; centre and middle give 46 and 16.
        const Case cases[] = {
            {BUTTON_ALIGN_RIGHT, BUTTON_ALIGN_TOP, kButtonBitmapW - 8 - 3, 0},
            {BUTTON_ALIGN_LEFT, BUTTON_ALIGN_BOTTOM, 3, kH - 8},
            {BUTTON_ALIGN_CENTER, BUTTON_ALIGN_MIDDLE, (kButtonBitmapW - 8) / 2, (kH - 8) / 2},
        };
        for (const Case& c : cases) {
          b->SetFgBitmpAlign(c.h, c.v);
          const std::vector<COLOR> px = DrawnInto(b);
          EXPECT_EQ(ColumnsOf(px, 0xF800), std::make_pair(c.left, c.left + 7)) << c.h;
          // The pixel at the expected top-left corner confirms the row, which ColumnsOf does not
          // report. For the left and bottom case that is index 32 * 100 + 3 = 3203.
          EXPECT_EQ(px[(size_t)c.top * kButtonBitmapW + c.left], 0xF800);
        }
        // Pressed: centred and middle whatever the alignment fields say.
        b->SetFgBitmpAlign(BUTTON_ALIGN_RIGHT, BUTTON_ALIGN_TOP);
        b->SetPressed(TRUE);
        // Centred means columns 46 to 53. Had the right alignment been followed, the bitmap would
        // start at 89.
        EXPECT_EQ(ColumnsOf(DrawnInto(b), 0xF800),
                  std::make_pair((kButtonBitmapW - 8) / 2, (kButtonBitmapW - 8) / 2 + 7));
        b->SetPressed(FALSE);
        // Disabled, right alignment: margin 0, the bitmap touches the edge.
        Mgr()->EnableWindow(b->GetHandle(), FALSE);
        const std::vector<COLOR> px = DrawnInto(b);
        EXPECT_EQ(ColumnsOf(px, 0xF800).first, -1);
        // 100 - 8 = 92, so the bitmap covers columns 92 to 99, against 89 to 96 for the enabled
        // button with the same alignment.
        EXPECT_EQ(ColumnsOf(px, 0x001F), std::make_pair(kButtonBitmapW - 8, kButtonBitmapW - 1));
        ButtonBitmapDestroyMain(main);
      }));
}

TEST(WsButtonBitmap, ReservedStateHidesNormalAndPressedButNotKeyFocused) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();
              const HWIN main = ButtonBitmapNewMain();
              ASSERT_NE(main, -1);
              CWsTouchButton* b = CWsTouchButton::Create(main, 10, 10, kButtonBitmapW, kH);
              ASSERT_NE(b, nullptr);
              std::vector<COLOR> r, g, k;
              WmBitmap red = Solid(r, 8, 8, 0xF800), green = Solid(g, 8, 8, 0x07E0),
                       key = Solid(k, 8, 8, 0x001F);
              const WmPoint at = {4, 4};
              // The pairs are for the normal, pressed and key-focused states, each with its own
              // colour, so a wrongly chosen bitmap is not mistaken for the right one.
              b->SetBitmap(&at, &red, &at, &green, &at, &key);
              // No reserved bitmap is set yet, so the two checks that follow find neither the
              // normal nor the pressed bitmap.
              b->SetReservedState(TRUE);
              EXPECT_EQ(ColumnsOf(DrawnInto(b), 0xF800).first, -1);
              b->SetPressed(TRUE);
              EXPECT_EQ(ColumnsOf(DrawnInto(b), 0x07E0).first, -1);
              // Pressed is cleared first so that key focus is the only state left besides the
              // reserved one.
              b->SetPressed(FALSE);
              b->SetButtonKeyFocusState(TRUE);
              EXPECT_EQ(ColumnsOf(DrawnInto(b), 0x001F).first, 4);
              // Reserved bitmaps take precedence once set.
              b->SetButtonKeyFocusState(FALSE);
              std::vector<COLOR> y;
              WmBitmap yellow = Solid(y, 8, 8, 0xFFE0);
              b->SetReservedBitmap(&at, &yellow, nullptr, nullptr);
              // The button is in the same state as in the first check, where no bitmap showed; the
              // reserved bitmap alone makes the difference.
              EXPECT_EQ(ColumnsOf(DrawnInto(b), 0xFFE0).first, 4);
              ButtonBitmapDestroyMain(main);
            }));
}

TEST(WsButtonBitmap, FreedUserBackgroundDrawsNothingUnlessTheDefaultLookIsOn) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();
              const HWIN main = ButtonBitmapNewMain();
              ASSERT_NE(main, -1);
              CWsTouchButton* b = CWsTouchButton::Create(main, 10, 10, kButtonBitmapW, kH);
              ASSERT_NE(b, nullptr);
              ASSERT_TRUE(b->SetBgStyle(BUTTON_BGSTYLE_USER_BITMAP));
              std::vector<COLOR> px;
              WmBitmap normal = Solid(px, kButtonBitmapW, kH, 0x07E0);
              // The copy keeps the size and depth and loses only the pixels. The button thus gets
              // a valid bitmap pointer whose pBits is null, which is not the same as having no
              // bitmap set.
              WmBitmap freed = normal;
              freed.pBits = nullptr;
              b->SetBgBitmap(&normal, &freed);
              std::vector<COLOR> drawn = DrawnInto(b);
              EXPECT_EQ(drawn[0], 0x07E0);
              b->SetPressed(TRUE);
              drawn = DrawnInto(b);
              EXPECT_EQ(drawn[0], 0x0000);  // nothing drawn, the black stays
              EXPECT_EQ(drawn[(kH / 2) * kButtonBitmapW + 2], 0x0000);
              // Read before the next draw, so the count covers just the normal and the pressed
              // draw above.
              EXPECT_EQ(WsLines("application setting m_pbmBgNormal has been freed").size(), 1u);
              // The button is still pressed and still holds the bitmap without pixels; only the
              // default look changes, and the same pixel (20 * 100 + 2 = 2002) is read again.
              b->SetDefaultEnabled(TRUE);
              drawn = DrawnInto(b);
              EXPECT_NE(drawn[(kH / 2) * kButtonBitmapW + 2],
                        0x0000);  // the theme's pressed button
              ButtonBitmapDestroyMain(main);
            }));
}

TEST(WsButtonBitmap, CancelledTouchReleasesWithoutSelecting) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();
              const HWIN main = ButtonBitmapNewMain();
              ASSERT_NE(main, -1);
              NotifySpy spy;
              WsListenerVector app;
              // The spy and this vector are declared before the button and outlive it, because the
              // main window is destroyed at the end of the body.
              app.push_back(&spy);
              CWsTouchButton* b = CWsTouchButton::Create(main, 10, 10, kButtonBitmapW, kH, &app);
              ASSERT_NE(b, nullptr);
              ButtonBitmapDrawAndShow(main);
              wminput::Gesture g;
              // The point (30, 20) is inside the button, which covers x from 10 to 109 and y from
              // 10 to 49. The gesture has no release, so only the cancel below can end the press.
              g.Down(30, 20);
              g.Press(30, 20);
              // Without this check the test could pass on a button that was never pressed at all.
              EXPECT_TRUE(b->IsPressed());
              Mgr()->NotifyWindow(b->GetHandle(), b->GetHandle(), WINCORE_NOTIFY_TOUCH_CANCELED, 0,
                                  0, nullptr);
              EXPECT_FALSE(b->IsPressed());
              // Other notifications are allowed; the loop rules out just the selection, anywhere
              // in the recorded sequence.
              for (const NotifyRecord& r : spy.records) EXPECT_NE(r.code, BUTTON_NOTIFY_SELECTED);
              ButtonBitmapDestroyMain(main);
            }));
}

}  // namespace
