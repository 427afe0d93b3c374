// Tests of the prime button: the text limit (29 characters kept, 30
// refused with last error 0x30029 and the old text kept), bounded text
// getters, selection on release up to the right and bottom edges, release
// by sliding to the edge, a disabled button that notifies only on the OK
// key, the touch sound of the sound style, the alignment setter, and
// goldens of the normal and pressed looks and of the shortened text of a
// key phone (checked against the text cut by hand, also when only the
// margin overruns).
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "CWsMain.h"
#include "CWsPrimeButton.h"
#include "WmGrpInterfaceCIF.h"
#include "WsTestRig.h"

namespace {

using namespace wstest;

constexpr int kBpX = 20, kBpY = 60, kBpW = 120, kBpH = 36;

// A full-screen main window of the library, drawn and shown.
HWIN BpNewMain() {
  CWsMain* m = CWsMain::Create(hDefaultMain, SCREEN_0,
                               MAIN_STYLE_NORMAL | MAIN_STYLE_DISPLAY_DIRECTION, 0, 0, 240, 320);
  if (m == nullptr) return -1;
  Mgr()->_DrawWindow(m->GetHandle(), TRUE, __FILE__, __LINE__);
  Mgr()->ShowWindow(m->GetHandle());
  return m->GetHandle();
}

std::vector<MCHAR> BpText(const char* s) {
  std::vector<MCHAR> t;
  for (; *s != 0; ++s) t.push_back((MCHAR)(unsigned char)*s);
  t.push_back(0);
  return t;
}

std::vector<MCHAR> Repeat(char c, int n) {
  std::vector<MCHAR> t(n, (MCHAR)c);
  t.push_back(0);
  return t;
}

// A main window with one button at (kBpX, kBpY, kBpW, kBpH) whose notifications
// the spy sees first; drawn and shown.
struct OneButton {
  NotifySpy spy;
  HWIN main = -1;
  CWsPrimeButton* button = nullptr;
  HWIN h = -1;

  // Without bDraw the caller sets the button up and draws the main window
  // itself (windows of a touch screen clear transparently, so a first look
  // stays under a later one).
  explicit OneButton(const char* text = "OK", bool bDraw = true, int w = kBpW) {
    main = BpNewMain();
    WsListenerVector app;
    app.push_back(&spy);
    button = CWsPrimeButton::Create(main, kBpX, kBpY, w, kBpH, &app);
    if (button == nullptr) return;
    h = button->GetHandle();
    button->SetText(BpText(text).data());
    if (bDraw) Draw();
  }
  void Draw() {
    Mgr()->_DrawWindow(main, TRUE, __FILE__, __LINE__);
    Mgr()->ShowWindow(main);
  }
  // The main window goes with its button (and the button's text objects).
  ~OneButton() {
    if (main != -1 && Mgr()->IsWindowValid(main)) WmManagerDestroyWindow(Mgr(), main, TRUE, FALSE);
  }
  int Selections() const {
    int n = 0;
    for (const NotifyRecord& r : spy.records)
      if (r.hDest == h && r.code == BUTTON_NOTIFY_SELECTED) {
        EXPECT_EQ(r.hSrc, h);
        EXPECT_EQ(r.param1, 0u);
        EXPECT_EQ(r.param2, 0u);
        ++n;
      }
    return n;
  }
};

// The width of the first count characters in the context's font.
int BpTextWidth(HGC ref, const MCHAR* t, int count) {
  INT32 w = 0, h = 0;
  WmGetGCTextExtentN(ref, t, count, &w, &h);
  return w;
}

// The first `keep` characters of the text and the mark, fewer characters
// when the mark would otherwise run past `limit` (the text starts 3 pixels
// in), ended.
std::vector<MCHAR> BpShortened(HGC ref, const std::vector<MCHAR>& text, int keep, int limit) {
  std::vector<MCHAR> expected;
  for (; keep >= 1; --keep) {
    expected.assign(text.begin(), text.begin() + keep);
    expected.push_back(0x20AD);
    if (3 + BpTextWidth(ref, expected.data(), keep + 1) <= limit) break;
  }
  expected.push_back(0);
  return expected;
}

// A key phone's button face drawn opaque through a window context of its
// own; the colours its text was drawn in.
void BpDrawKeyFace(OneButton& b, COLOR* bg, COLOR* fg) {
  b.button->SetUseTransparentBgForGC(FALSE);
  const HGC g = WmCreateWindowGC(b.h);
  ASSERT_NE(g, -1);
  b.button->DrawButtonColor(g);
  b.button->DrawBackground(g);
  EXPECT_TRUE(b.button->DrawTextForNonTouch(g));
  *bg = WmGetBgColor(g);
  *fg = WmGetFgColor(g);
  WmShowGC(g);
  WmDeleteGC(g);
}

// The expected text drawn by hand in the colours, placed as the button
// places the text: the count of the button's pixels, in its first w
// columns, that differ from it.
int BpDifferingPixels(HGC ref, COLOR bg, COLOR fg, const std::vector<MCHAR>& text,
                      const std::vector<MCHAR>& expected, int w) {
  WmSetBgColor(ref, bg);
  WmSetFgColor(ref, fg);
  WmClearGC(ref);
  INT32 tw = 0, th = 0;
  WmGetGCTextExtent(ref, text.data(), &tw, &th);
  WmDrawText(ref, 3, (kBpH - th) / 2 + 1, expected.data());
  int differ = 0;
  for (int y = 0; y < kBpH; ++y)
    for (int x = 0; x < w; ++x) {
      COLOR32 c = 0;
      WmGetPixel(ref, x, y, &c);
      if ((COLOR)c != PanelPixel(kBpX + x, kBpY + y)) ++differ;
    }
  return differ;
}

std::vector<MCHAR> TextOf(const CWsPrimeButton* b) {
  std::vector<MCHAR> buf(64, 0xFFFF);
  EXPECT_TRUE(b->GetText(buf.data(), (int)buf.size()));
  size_t n = 0;
  while (n < buf.size() && buf[n] != 0) ++n;
  buf.resize(n + 1);
  return buf;
}

TEST(WsButtonPrime, TwentyNineCharactersAcceptedThirtyRefusedWithTheOldTextKept) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();
              OneButton b;
              ASSERT_NE(b.button, nullptr);
              const std::vector<MCHAR> t29 = Repeat('a', 29);
              SysSetLastError(0);
              EXPECT_TRUE(b.button->SetText(t29.data()));
              EXPECT_EQ(TextOf(b.button), t29);
              EXPECT_FALSE(b.button->SetText(Repeat('b', 30).data()));
              EXPECT_EQ(SysGetLastError(), 0x30029u);
              EXPECT_EQ(TextOf(b.button), t29);
              EXPECT_EQ(
                  WsLines("Exceed the maximum length of text string. (length limit : 30)").size(),
                  1u);
              EXPECT_EQ(WsLines("length of text string is 30").size(), 1u);
              // A null or empty text empties the button and answers FALSE.
              EXPECT_FALSE(b.button->SetText(BpText("").data()));
              EXPECT_EQ(TextOf(b.button), BpText(""));
              EXPECT_FALSE(b.button->SetReservedText(Repeat('c', 30).data()));
              EXPECT_TRUE(b.button->SetReservedText(BpText("Alt").data()));
              MCHAR r[8];
              EXPECT_TRUE(b.button->GetReservedText(r, 8));
              EXPECT_EQ(std::vector<MCHAR>(r, r + 4), BpText("Alt"));
            }));
}

TEST(WsButtonPrime, TextGettersCopyNoMoreThanTheBufferHolds) {
  EXPECT_EQ(
      KN_STOP_IDLE, RunWidgetRig([] {
        harness::ExpectHeapBlocksLeft();
        OneButton b("Confirm");
        ASSERT_NE(b.button, nullptr);
        MCHAR buf[6];
        for (MCHAR& c : buf) c = 0x7777;
        EXPECT_TRUE(b.button->GetText(buf, 4));
        EXPECT_EQ(std::vector<MCHAR>(buf, buf + 5), (std::vector<MCHAR>{'C', 'o', 'n', 0, 0x7777}));
        EXPECT_FALSE(b.button->GetText(buf, 0));
        EXPECT_FALSE(b.button->GetText(nullptr, 4));
        // No reserved text: FALSE and an empty buffer.
        buf[0] = 'x';
        EXPECT_FALSE(b.button->GetReservedText(buf, 6));
        EXPECT_EQ(buf[0], 0);
      }));
}

TEST(WsButtonPrime, ReleaseOnTheRightAndBottomEdgesSelects) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();
              OneButton b;
              ASSERT_NE(b.button, nullptr);
              struct Case {
                int dx, dy;
                int selections;
              };
              // Window coordinates of the release; the press is in the middle.
              const Case cases[] = {{kBpW, kBpH / 2, 1}, {kBpW / 2, kBpH, 1}, {kBpW, kBpH, 1},
                                    {0, 0, 1},           {kBpW + 1, 5, 0},    {5, kBpH + 1, 0},
                                    {-1, 5, 0}};
              for (const Case& c : cases) {
                b.spy.records.clear();
                wminput::Gesture g;
                g.Down(kBpX + kBpW / 2, kBpY + kBpH / 2);
                g.Press(kBpX + kBpW / 2, kBpY + kBpH / 2);
                EXPECT_TRUE(b.button->IsPressed());
                g.Up((INT16)(kBpX + c.dx), (INT16)(kBpY + c.dy));
                EXPECT_FALSE(b.button->IsPressed());
                EXPECT_EQ(b.Selections(), c.selections) << c.dx << "," << c.dy;
              }
              EXPECT_EQ(WsLines("CWsPrimeButton::TouchReleased - send notify succeed").size(), 4u);
              EXPECT_EQ(WsLines("CWsPrimeButton::TouchReleased - send notify failed").size(), 3u);
            }));
}

TEST(WsButtonPrime, MovingToTheLeftEdgeReleasesWithoutSelecting) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();
              OneButton b;
              ASSERT_NE(b.button, nullptr);
              wminput::Gesture g;
              g.Down(kBpX + 30, kBpY + 10);
              g.Press(kBpX + 30, kBpY + 10);
              g.MoveTo(kBpX + 40, kBpY + 12);  // inside: still pressed
              EXPECT_TRUE(b.button->IsPressed());
              g.MoveTo(kBpX + 0, kBpY + 12);  // x = 0 lies outside 1..w-1
              EXPECT_FALSE(b.button->IsPressed());
              EXPECT_EQ(b.Selections(), 0);
              EXPECT_EQ(WsLines("Button will be released").size(), 1u);
              g.MoveTo(kBpX + 40, kBpY + 12);  // back inside: not pressed again
              EXPECT_FALSE(b.button->IsPressed());
              g.Up(kBpX - 3, kBpY + 12);
              EXPECT_EQ(b.Selections(), 0);
              // Moving to x = w releases too.
              wminput::Gesture g2;
              g2.Down(kBpX + 30, kBpY + 10);
              g2.Press(kBpX + 30, kBpY + 10);
              g2.MoveTo(kBpX + kBpW, kBpY + 10);
              EXPECT_FALSE(b.button->IsPressed());
              g2.Up(kBpX + kBpW + 4, kBpY + 10);
              EXPECT_EQ(b.Selections(), 0);
            }));
}

TEST(WsButtonPrime, DisabledButtonNotifiesOnlyOnTheOkKey) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();
              OneButton b;
              ASSERT_NE(b.button, nullptr);
              ASSERT_TRUE(Mgr()->_SetFocusWindow(b.h, __FILE__, __LINE__));
              ASSERT_TRUE(Mgr()->EnableWindow(b.h, FALSE));
              // Straight through the touch handler (the window core holds
              // touches back from some disabled windows by itself).
              WmEvent e = wminput::TouchEvent(EV_TOUCH_RELEASED, 10, 10).Record();
              e.touch.hDestWindow = b.h;
              EXPECT_TRUE(b.button->TouchReleased(WindowSetState(), e));
              EXPECT_EQ(b.Selections(), 0);
              // Other keys press and release the look without notifying.
              WmEvent k;
              memset(&k, 0, sizeof(k));
              k.key.hDestWindow = b.h;
              k.key.keyCode = VK_HP_SIDEUP;
              b.button->KeyPressed(WindowSetState(), k);
              EXPECT_TRUE(b.button->IsPressed());
              b.button->KeyReleased(WindowSetState(), k);
              EXPECT_FALSE(b.button->IsPressed());
              EXPECT_EQ(b.Selections(), 0);
              k.key.keyCode = VK_HP_OK;
              b.button->KeyPressed(WindowSetState(), k);
              EXPECT_EQ(b.Selections(), 0);
              b.button->KeyReleased(WindowSetState(), k);
              EXPECT_EQ(b.Selections(), 1);
              k.key.keyCode = VK_HP_ENTER;
              b.button->KeyPressed(WindowSetState(), k);
              b.button->KeyReleased(WindowSetState(), k);
              EXPECT_EQ(b.Selections(), 2);
            }));
}

TEST(WsButtonPrime, OkKeyThroughTheEventLoopSelectsTheFocusedButton) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();
              OneButton b;
              ASSERT_NE(b.button, nullptr);
              ASSERT_TRUE(Mgr()->_SetFocusWindow(b.h, __FILE__, __LINE__));
              Key(EV_KEY_PRESSED, VK_HP_OK);
              EXPECT_TRUE(b.button->IsPressed());
              EXPECT_EQ(b.Selections(), 0);
              Key(EV_KEY_RELEASED, VK_HP_OK);
              EXPECT_FALSE(b.button->IsPressed());
              EXPECT_EQ(b.Selections(), 1);
              EXPECT_EQ(WsLines("__WsButtonKeyReleasedProc : Key is released").size(), 1u);
            }));
}

TEST(WsButtonPrime, SoundStylePlaysTheTouchSoundOnPressButNotOnMoves) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();
              for (INT32 style : {BUTTON_STYLE_NORMAL, BUTTON_STYLE_SOUND_VIB}) {
                OneButton b;
                ASSERT_NE(b.button, nullptr);
                b.button->SetWindowStyle(style);
                AppSndRecordClear();
                wminput::Gesture g;
                g.Down(kBpX + 30, kBpY + 10);
                g.Press(kBpX + 30, kBpY + 10);
                g.MoveTo(kBpX + 31, kBpY + 11);
                g.MoveTo(kBpX + 32, kBpY + 12);
                g.Up(kBpX + 32, kBpY + 12);
                const std::vector<AppSndRecord> s = Sounds();
                if (style == BUTTON_STYLE_NORMAL) {
                  EXPECT_TRUE(s.empty());
                } else {
                  ASSERT_EQ(s.size(), 1u);
                  EXPECT_EQ(s[0].call, APP_SND_CALL_PLAY_EFFECT_SOUND);
                  EXPECT_EQ(s[0].arg0, APP_SND_EFFECT_TOUCH_START);
                  EXPECT_TRUE(s[0].bVibration);
                }
                EXPECT_EQ(b.Selections(), 1);
              }
            }));
}

TEST(WsButtonPrime, SettersCheckTheirRanges) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();
              OneButton b;
              ASSERT_NE(b.button, nullptr);
              int h = -1, v = -1;
              EXPECT_FALSE(b.button->SetAlign(1, 9));
              b.button->GetAlign(&h, &v);
              EXPECT_EQ(h, BUTTON_ALIGN_CENTER);  // stored before the refusal
              EXPECT_EQ(v, BUTTON_ALIGN_MIDDLE);
              EXPECT_FALSE(b.button->SetAlign(3, 4));
              EXPECT_TRUE(b.button->SetAlign(2, 5));
              b.button->GetAlign(&h, &v);
              EXPECT_EQ(h, BUTTON_ALIGN_RIGHT);
              EXPECT_EQ(v, BUTTON_ALIGN_BOTTOM);
              EXPECT_FALSE(b.button->SetBgStyle(8));
              EXPECT_TRUE(b.button->SetBgStyle(7));
              EXPECT_FALSE(b.button->CheckPrimeBgStyle());
              EXPECT_FALSE(b.button->SetFgStyle(4));
              EXPECT_FALSE(b.button->SetTextDirection(2));
              EXPECT_TRUE(b.button->SetTextDirection(-1));
              EXPECT_FALSE(b.button->SetColor(BUTTON_COLOR_TYPE_MAX, 0));
            }));
}

TEST(WsButtonPrime, CreateRefusesAnInvalidParent) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              capture::ExpectReports(ASSERTION_REQUIRE, "__WsVerifyWindow(hWinParent)");
              EXPECT_EQ(CWsPrimeButton::Create(777, 0, 0, 10, 10), nullptr);
            }));
}

// The button's rectangle on the panel.
std::vector<COLOR> ButtonPixels() {
  std::vector<COLOR> px;
  for (int y = 0; y < kBpH; ++y)
    for (int x = 0; x < kBpW; ++x) px.push_back(PanelPixel(kBpX + x, kBpY + y));
  return px;
}

TEST(WsButtonPrime, NormalAndPressedLooksGolden) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();
              OneButton b("Accept", false);
              ASSERT_NE(b.button, nullptr);
              // On a touch screen the button paints no background of its
              // own; the looks differ by the text colour.
              b.button->SetAlign(BUTTON_ALIGN_CENTER, BUTTON_ALIGN_MIDDLE);
              b.button->SetColor(__BUTTON_NORMAL_FG_COLOR, 0xFFFF);
              b.button->SetColor(BUTTON_PRESSED_FG_COLOR, 0xFFE0);
              b.Draw();
              EXPECT_TRUE(PanelMatches(GOLDEN_DIR "/button_prime_normal.png"));
              SnapPanel("button_prime_normal");
              const std::vector<COLOR> normal = ButtonPixels();
              wminput::Gesture g;
              g.Down(kBpX + 30, kBpY + 10);
              g.Press(kBpX + 30, kBpY + 10);
              EXPECT_TRUE(PanelMatches(GOLDEN_DIR "/button_prime_pressed.png"));
              SnapPanel("button_prime_pressed");
              EXPECT_NE(ButtonPixels(), normal);
              g.Up(kBpX + 30, kBpY + 10);
              EXPECT_FALSE(b.button->IsPressed());
            }));
}

TEST(WsButtonPrime, KeyPhoneTextTooWideEndsInTheMarkAfterNMinusTwoCharacters) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();
              OneButton b("Call history of this week", false);
              ASSERT_NE(b.button, nullptr);
              b.button->SetColor(__BUTTON_NORMAL_BG_COLOR, 0x2104);
              b.button->SetColor(__BUTTON_NORMAL_FG_COLOR, 0xFFFF);
              b.Draw();
              const HFNT font3 = WsGetFont(b.button, WS_FONT_BUTTON_3);
              b.button->SetFont(font3);
              const std::vector<MCHAR> text = BpText("Call history of this week");
              // Measured as the button's context measures: in its font.
              const HGC ref = __WmCreateMemGC(SCREEN_0, 16, 0, 0, kBpW, kBpH, __FILE__, __LINE__);
              ASSERT_NE(ref, -1);
              WmSetFont(ref, font3);
              auto width = [&](const MCHAR* t, int count) { return BpTextWidth(ref, t, count); };
              // n: the first count whose width exceeds the button.
              int n = 1;
              while (n < (int)text.size() - 1 && width(text.data(), n) <= kBpW) ++n;
              ASSERT_GE(n, 3);
              ASSERT_LT(n, (int)text.size() - 1);
              // The first n - 2 characters and the mark, fewer characters
              // when the mark would otherwise run past the right edge (the
              // text starts 3 pixels in).
              std::vector<MCHAR> expected = BpShortened(ref, text, n - 2, kBpW);
              EXPECT_GT(width(expected.data(), (int)expected.size() - 2), 0);

              // A key phone's windows paint their background.
              COLOR bg = 0, fg = 0;
              BpDrawKeyFace(b, &bg, &fg);
              EXPECT_TRUE(PanelMatches(GOLDEN_DIR "/button_prime_shortened.png"));
              SnapPanel("button_prime_shortened");

              // The same place drawn by hand with the expected text.
              EXPECT_EQ(BpDifferingPixels(ref, bg, fg, text, expected, kBpW), 0);
              __WmDeleteGCA(ref, __FILE__, __LINE__);
            }));
}

// A text whose every prefix fits the button but whose margin does not
// (n runs past the length) is cut to all but its last character and the
// mark, never drawn whole across the right edge.
TEST(WsButtonPrime, KeyPhoneTextOverrunningOnlyByItsMarginIsShortenedToo) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();
              const std::vector<MCHAR> text = BpText("Call history");
              const int length = (int)text.size() - 1;
              HFNT font3 = 0;
              {
                OneButton probe("x", false);
                ASSERT_NE(probe.button, nullptr);
                font3 = WsGetFont(probe.button, WS_FONT_BUTTON_3);
              }
              const HGC ref = __WmCreateMemGC(SCREEN_0, 16, 0, 0, kBpW, kBpH, __FILE__, __LINE__);
              ASSERT_NE(ref, -1);
              WmSetFont(ref, font3);
              auto width = [&](const MCHAR* t, int count) { return BpTextWidth(ref, t, count); };
              const int tw = width(text.data(), length);
              // One pixel wider than the text: the whole text fits, the text
              // and its 3-pixel margin do not.
              const int bw = tw + 1;
              ASSERT_LT(bw, kBpW);
              std::vector<MCHAR> expected = BpShortened(ref, text, length - 1, bw);

              OneButton b("Call history", false, bw);
              ASSERT_NE(b.button, nullptr);
              b.button->SetColor(__BUTTON_NORMAL_BG_COLOR, 0x2104);
              b.button->SetColor(__BUTTON_NORMAL_FG_COLOR, 0xFFFF);
              b.Draw();
              b.button->SetFont(font3);
              COLOR bg = 0, fg = 0;
              BpDrawKeyFace(b, &bg, &fg);

              EXPECT_EQ(BpDifferingPixels(ref, bg, fg, text, expected, bw), 0);
              __WmDeleteGCA(ref, __FILE__, __LINE__);
            }));
}

TEST(WsButtonPrime, OutlineFrameIsTwoPixelsWideAllRound) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();
              OneButton b("Frame", false);
              ASSERT_NE(b.button, nullptr);
              b.button->SetButtonOutline(0x07E0);
              b.Draw();
              for (int i = 0; i < kBpW; ++i) {
                EXPECT_EQ(PanelPixel(kBpX + i, kBpY), 0x07E0);
                EXPECT_EQ(PanelPixel(kBpX + i, kBpY + 1), 0x07E0);
                EXPECT_EQ(PanelPixel(kBpX + i, kBpY + kBpH - 1), 0x07E0);
              }
              for (int j = 0; j < kBpH; ++j) {
                EXPECT_EQ(PanelPixel(kBpX + 1, kBpY + j), 0x07E0);
                EXPECT_EQ(PanelPixel(kBpX + kBpW - 2, kBpY + j), 0x07E0);
              }
              EXPECT_NE(PanelPixel(kBpX + 2, kBpY + 2), 0x07E0);
            }));
}

TEST(WsButtonPrime, OptimizedFontKeepsTheStartFontForOneLineOrNoRoom) {
  EXPECT_EQ(
      KN_STOP_IDLE, RunWidgetRig([] {
        harness::ExpectHeapBlocksLeft();
        OneButton b("Go");
        ASSERT_NE(b.button, nullptr);
        const HFNT start = WsGetFont(b.button, WS_FONT_BUTTON);
        const WmRect wide = {0, 0, 200, 40}, none = {0, 0, 0, 40};
        EXPECT_EQ(b.button->GetOptimizedFont(&wide), start);
        EXPECT_EQ(b.button->GetOptimizedFont(&none), start);
        b.button->SetWindowStyle(BUTTON_STYLE_POPUP);
        EXPECT_EQ(b.button->GetOptimizedFont(&wide), WsGetFont(b.button, WS_FONT_POPUP_SOFTKEY));
        // Several lines in a popup soft key: the second popup font.
        b.button->SetText(BpText("Save all the changed settings").data());
        const WmRect narrow = {0, 0, 40, 60};
        EXPECT_EQ(b.button->GetOptimizedFont(&narrow),
                  WsGetFont(b.button, WS_FONT_POPUP_SOFTKEY_02));
        // Measuring: the outline adds a pixel on every side.
        INT32 w = 0, h = 0, wo = 0, ho = 0;
        const std::vector<MCHAR> t = BpText("Go");
        EXPECT_TRUE(
            b.button->GetOptimizedFontWidthHeight(FALSE, WS_FONT_BUTTON, 0, t.data(), &w, &h));
        EXPECT_TRUE(
            b.button->GetOptimizedFontWidthHeight(TRUE, WS_FONT_BUTTON, 0, t.data(), &wo, &ho));
        EXPECT_GT(w, 0);
        EXPECT_EQ(wo, w + 2);
        EXPECT_EQ(ho, h + 2);
      }));
}

}  // namespace
