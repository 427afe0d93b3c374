// The label: creation and its style adjustments, the setters and their
// refusals, wrapping, scrolling a SCROLL label by keys (with the key
// repeat in virtual time), by touch and through its own scroll bar, the
// touch sound, and the drawers: the slide timer and its passes in virtual
// time (frame log of the panel where the text moves), the titled label's
// turns between title and body, and the looks as goldens
// (golden/label_*.png).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "CWsLabel.h"
#include "CWsLabelDrawer.h"
#include "CWsMain.h"
#include "CWsScrollControl.h"
#include "CWsWinSet.h"
#include "DevKeypad.h"
#include "DevLCD.h"
#include "WmGrpInterfaceCIF.h"
#include "WsLabelTestSupport.h"
#include "WsTestRig.h"

namespace {

using namespace wstest;
using namespace wslabeltest;

// Key press and release, as the keypad delivers them.
void KeyTap(UINT16 key) {
  Key(EV_KEY_PRESSED, key);
  Key(EV_KEY_RELEASED, key);
}

const std::string kLong =
    "A label holds a text that is far too long for one line of its window and so it slides";
const std::string kParagraph =
    "The first line of a long text. The second line follows it. A third line comes next. "
    "Then a fourth line and a fifth one. The sixth line ends it all, with a seventh.";

CWsLabel* NewLabel(HWIN main, INT32 style, int x, int y, int w, int h, const std::string& text) {
  CWsLabel* l = CWsLabel::Create(main, style, x, y, w, h);
  if (l != nullptr && !text.empty()) l->SetText(W(text).data());
  return l;
}

// Panel updates that touch the label's screen rectangle.
std::vector<PanelUpdate> UpdatesOf(const CWsLabel* l) {
  const WmRect& a = l->GetAbsRect();
  std::vector<PanelUpdate> out;
  for (const PanelUpdate& u : PanelLog())
    if (u.x < a.x + a.w && a.x < u.x + u.w && u.y < a.y + a.h && a.y < u.y + u.h) out.push_back(u);
  return out;
}

// ---- Creation --------------------------------------------------------------------------------

TEST(WsLabelCreate, StylesAreAdjustedAndTitledLabelsTakeTheTitleHeight) {
  EXPECT_EQ(KN_STOP_IDLE, RunRig([] {
              const HWIN main = NewMain();
              TASK_ASSERT(ASSERT_NE(main, -1));
              struct Case {
                INT32 style;
                INT32 stored;
                int h;        // height after creation
                bool titled;  // titled drawer
                bool enabled;
              } cases[] = {
                  {0, 0, 40, false, false},
                  {LABEL_STYLE_SLIDE, LABEL_STYLE_SLIDE, 40, false, true},
                  {LABEL_STYLE_SCROLL, LABEL_STYLE_SCROLL, 40, false, true},
                  {LABEL_STYLE_ONELINE, LABEL_STYLE_ONELINE, 56, true, true},
                  {LABEL_STYLE_SETUP_WIZARD_ONELINE | LABEL_STYLE_ONELINE,
                   LABEL_STYLE_SETUP_WIZARD_ONELINE | LABEL_STYLE_ONELINE_ALIGN, 40, true, true},
                  {LABEL_STYLE_SETUP_WIZARD_OVERLAY,
                   LABEL_STYLE_SETUP_WIZARD_OVERLAY | LABEL_STYLE_WITH_AREA | LABEL_STYLE_SLIDE, 40,
                   false, true},
                  // A TITLE_LEFT label without the one-line bits is drawn plain.
                  {LABEL_STYLE_TITLE_LEFT | LABEL_STYLE_FOCUSED,
                   LABEL_STYLE_TITLE_LEFT | LABEL_STYLE_FOCUSED, 56, false, true},
              };
              for (const Case& c : cases) {
                SCOPED_TRACE(c.style);
                CWsLabel* l = CWsLabel::Create(main, c.style, 10, 10, 200, 40);
                TASK_ASSERT(ASSERT_NE(l, nullptr));
                EXPECT_EQ(l->GetWindowStyle(), c.stored);
                EXPECT_EQ(l->GetWindowRect().h, c.h);
                EXPECT_EQ(dynamic_cast<CWsTitledLabelDrawer*>(l->GetDrawer()) != nullptr, c.titled);
                EXPECT_EQ(l->GetEnable() != FALSE, c.enabled);
                EXPECT_STREQ(l->GetClassName(), "CWsLabel");
                EXPECT_EQ(l->GetWindowType(), WINDOW_LABEL);
                EXPECT_EQ(l->GetScrollHandle(), -1);
                EXPECT_TRUE(WmManagerDestroyWindow(Mgr(), l->GetHandle(), TRUE, FALSE));
              }
            }));
}

// A titled label is made with the global title height, whatever the
// parent's own shape values say; a layout reload takes the label's own.
TEST(WsLabelCreate, TheTitleHeightIsTheGlobalOneAtCreationAndTheLabelsOwnOnReload) {
  EXPECT_EQ(
      KN_STOP_IDLE, RunRig([] {
        const HWIN main = NewMain();
        TASK_ASSERT(ASSERT_NE(main, -1));
        ASSERT_TRUE(CWmLibGetWindow(main)->SetShapeConfig(WS_SHAPE_LABEL_TITLESTYLE_HIGHT, 70));
        CWsLabel* l = CWsLabel::Create(main, LABEL_STYLE_ONELINE, 10, 10, 200, 40);
        TASK_ASSERT(ASSERT_NE(l, nullptr));
        EXPECT_EQ(l->GetWindowRect().h, 56);
        ASSERT_TRUE(l->SetShapeConfig(WS_SHAPE_LABEL_TITLESTYLE_HIGHT, 64));
        EXPECT_TRUE(l->OnReloadLayout());
        EXPECT_EQ(l->GetWindowRect().h, 64);
      }));
}

TEST(WsLabelCreate, DefaultsAndAnInvalidParent) {
  EXPECT_EQ(KN_STOP_IDLE, RunRig([] {
              const HWIN main = NewMain();
              CWsLabel* l = CWsLabel::Create(main, 0, 0, 0, 100, 30);
              TASK_ASSERT(ASSERT_NE(l, nullptr));
              const WsLabelProperty* p = l->GetProperty();
              EXPECT_EQ(p->m_nBorderFlag, LABEL_BORDER_ALL);
              EXPECT_EQ(p->m_nAlignH, LABEL_ALIGN_CENTER);
              EXPECT_EQ(p->m_nAlignV, LABEL_ALIGN_MIDDLE);
              EXPECT_EQ(p->m_nSlideSpeed, LABEL_SLIDE_SPEED_VERY_LOW);
              EXPECT_EQ(p->m_outlineColor, 0xFFFF);
              EXPECT_EQ(p->m_nSlideDirection, 1);
              EXPECT_EQ(p->m_hTitleText, -1);  // not titled
              EXPECT_NE(p->m_hText, -1);
              EXPECT_EQ(WmTextGetWrap(p->m_hText), WM_WRAP_WORDWRAP);
              UINT8 gl, gt, gr, gb;
              l->GetBorderGap(&gl, &gt, &gr, &gb);
              EXPECT_EQ(gl, 4);
              EXPECT_EQ(gt, 0);
              EXPECT_EQ(gr, 4);
              EXPECT_EQ(gb, 0);
              capture::ExpectReports(ASSERTION_REQUIRE, "__WsVerifyWindow(hWinParent)");
              EXPECT_EQ(CWsLabel::Create(9999, 0, 0, 0, 10, 10), nullptr);
            }));
}

// ---- Setters -----------------------------------------------------------------------------------

TEST(WsLabelText, EmptyTextEmptiesTheLabelAndLongTitlesAreRefused) {
  EXPECT_EQ(KN_STOP_IDLE, RunRig([] {
              CWsLabel* l = NewLabel(NewMain(), LABEL_STYLE_ONELINE, 0, 0, 200, 24, "");
              TASK_ASSERT(ASSERT_NE(l, nullptr));
              MCHAR out[200] = {};
              EXPECT_TRUE(l->SetText(W("Hello").data()));
              EXPECT_TRUE(l->GetText(out));
              EXPECT_EQ(Narrow(out), "Hello");
              EXPECT_EQ(l->GetTextLength(), 5);
              EXPECT_FALSE(l->SetText(W("").data()));
              EXPECT_EQ(l->GetTextLength(), 0);
              EXPECT_FALSE(l->SetText(nullptr));
              EXPECT_TRUE(l->GetText(out));
              EXPECT_EQ(Narrow(out), "");

              const std::string t127(127, 'a'), t128(128, 'b');
              EXPECT_TRUE(l->SetTitle(W(t127).data()));
              EXPECT_FALSE(l->SetTitle(W(t128).data()));
              EXPECT_TRUE(l->GetTitle(out));
              EXPECT_EQ(Narrow(out), t127);  // the refused title changed nothing
              EXPECT_EQ(WmTextGetLength(l->GetTitleTextHandle()), 127);
            }));
}

TEST(WsLabelSetters, RefusalsChangeNothing) {
  EXPECT_EQ(KN_STOP_IDLE, RunRig([] {
              const HWIN main = NewMain();
              CWsLabel* plain = NewLabel(main, 0, 0, 0, 200, 30, "x");
              CWsLabel* titled = NewLabel(main, LABEL_STYLE_ONELINE, 0, 40, 200, 24, "x");
              TASK_ASSERT(ASSERT_TRUE(plain != nullptr && titled != nullptr));
              struct Align {
                int h, v;
                bool ok;
                INT32 flags;
              } aligns[] = {
                  {1, 16, true, WM_ALIGN_LEFT | WM_ALIGN_TOP},
                  {2, 32, true, WM_ALIGN_CENTER | WM_ALIGN_MIDDLE},
                  {3, 48, true, WM_ALIGN_RIGHT | WM_ALIGN_BOTTOM},
                  {3, 20, true, WM_ALIGN_RIGHT | WM_ALIGN_TOP},
                  {0, 32, false, 0},
                  {4, 32, false, 0},
                  {2, 15, false, 0},
                  {2, 49, false, 0},
              };
              for (const Align& a : aligns) {
                SCOPED_TRACE(a.h * 100 + a.v);
                ASSERT_TRUE(plain->SetAlign(LABEL_ALIGN_CENTER, LABEL_ALIGN_MIDDLE));
                EXPECT_EQ(plain->SetAlign(a.h, a.v) != FALSE, a.ok);
                int h = 0, v = 0;
                plain->GetAlign(&h, &v);
                EXPECT_EQ(h, a.ok ? a.h : 2);
                EXPECT_EQ(v, a.ok ? a.v : 32);
                EXPECT_EQ(WmTextGetAlign(plain->GetTextHandle()),
                          a.ok ? a.flags : WM_ALIGN_CENTER | WM_ALIGN_MIDDLE);
              }
              for (int s = -1; s <= 4; ++s)
                EXPECT_EQ(plain->SetSlideStyle(s) != FALSE, s >= 0 && s <= 3);
              EXPECT_EQ(plain->GetSlideStyle(), LABEL_SLIDE_STYLE_MAIN_TITLE);
              EXPECT_FALSE(plain->SetSlide(TRUE));  // not a SLIDE label
              EXPECT_FALSE(plain->GetSlide());
              EXPECT_FALSE(plain->SetBgColorStyle(0x1234, 0x4321));
              EXPECT_FALSE(plain->SetBgColorStyleChangeable(1, 2, 3, 4));
              EXPECT_TRUE(titled->SetBgColorStyleChangeable(0x1234, 0x4321, 60, 70));
              EXPECT_EQ(titled->GetProperty()->m_focusedBgColorOneLineStyle, 0x1234);
              EXPECT_EQ(titled->GetProperty()->m_nUnfocusedInnerOpacityLevel, 70);

              // The titled inner box is 24 high: a bitmap must be lower.
              COLOR px[24 * 4] = {};
              WmBitmap bm = {};
              bm.rectW = 4;
              bm.bitsPerPixel = 16;
              bm.pBits = px;
              bm.rectH = 24;
              EXPECT_FALSE(titled->SetBitmapToTitleInnerRect(&bm));
              EXPECT_EQ(titled->GetBitmapFromTitleInnerRect(), nullptr);
              bm.rectH = 23;
              EXPECT_TRUE(titled->SetBitmapToTitleInnerRect(&bm));
              EXPECT_TRUE(titled->SetBitmapToTitleInnerRect(nullptr));
            }));
}

TEST(WsLabelWrap, AutoAndWordWrapChooseTheTextWrap) {
  EXPECT_EQ(KN_STOP_IDLE, RunRig([] {
              CWsLabel* l = NewLabel(NewMain(), 0, 0, 0, 120, 100, kParagraph);
              TASK_ASSERT(ASSERT_NE(l, nullptr));
              const HTEXT h = l->GetTextHandle();
              l->SetAutoWrap(TRUE);
              EXPECT_EQ(WmTextGetWrap(h), WM_WRAP_WORDWRAP);
              l->SetWordWrap(FALSE);
              EXPECT_EQ(WmTextGetWrap(h), WM_WRAP_WRAP);
              EXPECT_TRUE(l->GetAutoWrap());
              l->SetAutoWrap(FALSE);
              EXPECT_EQ(WmTextGetWrap(h), WM_WRAP_NONE);
              l->SetWordWrap(TRUE);  // no auto wrap: still none
              EXPECT_EQ(WmTextGetWrap(h), WM_WRAP_NONE);
              // The measured height follows the wrap.
              const HFNT f = WsGetFont(l, WS_FONT_LABEL);
              const INT32 line = WmTextLineGetHeight(h);
              ASSERT_GT(line, 0);
              EXPECT_EQ(l->GetTextHeight(f, WM_WRAP_NONE, W(kParagraph).data(), 120), line);
              EXPECT_GT(l->GetTextHeight(f, WM_WRAP_WORDWRAP, W(kParagraph).data(), 120), 4 * line);
              EXPECT_EQ(l->GetTextHeight(f, WM_WRAP_WORDWRAP, W("").data(), 120), line);
            }));
}

// ---- Scrolling ---------------------------------------------------------------------------------

struct ScrollFixture {
  HWIN main = -1;
  CWsLabel* l = nullptr;
  INT32 line = 0;
  ScrollFixture() {
    main = NewMain();
    l = NewLabel(main, LABEL_STYLE_SCROLL, 20, 40, 160, 80, kParagraph);
    if (l == nullptr) return;
    DrawShow(l->GetHandle());
    line = WmTextLineGetHeight(l->GetTextHandle());
  }
  INT32 Row() const { return WmTextGetScrollY(l->GetTextHandle()); }
  INT32 Max() const {
    WmRect r;
    WmTextGetRect(l->GetTextHandle(), &r);
    return WmTextLineGetTotalHeight(l->GetTextHandle()) - r.h;
  }
};

TEST(WsLabelScroll, KeysScrollByLineAndPageAndStopAtTheEnds) {
  EXPECT_EQ(KN_STOP_IDLE, RunRig([] {
              ScrollFixture f;
              TASK_ASSERT(ASSERT_NE(f.l, nullptr));
              ASSERT_TRUE(Mgr()->_SetFocusWindow(f.l->GetHandle(), __FILE__, __LINE__));
              ASSERT_GT(f.Max(), 2 * f.line);
              EXPECT_TRUE(f.l->Scroll(5));  // any other command: TRUE, nothing moves
              EXPECT_EQ(f.Row(), 0);
              ClearPanelLog();
              KeyTap(VK_HP_UP);  // at the top: nothing redrawn
              EXPECT_TRUE(UpdatesOf(f.l).empty());
              KeyTap(VK_HP_DOWN);
              EXPECT_EQ(f.Row(), f.line);
              EXPECT_FALSE(UpdatesOf(f.l).empty());  // redrawn and shown
              KeyTap(VK_HP_WHEEL_CW);
              EXPECT_EQ(f.Row(), 2 * f.line);
              KeyTap(VK_HP_WHEEL_CCW);
              EXPECT_EQ(f.Row(), f.line);
              KeyTap(VK_HP_SIDEDOWN);  // a page is the client height
              EXPECT_EQ(f.Row(), std::min(f.Max(), f.line + f.l->GetClientRect().h));
              KeyTap(VK_HP_SIDEDOWN);
              EXPECT_EQ(f.Row(), f.Max());
              ClearPanelLog();
              KeyTap(VK_HP_DOWN);
              EXPECT_EQ(f.Row(), f.Max());
              EXPECT_TRUE(UpdatesOf(f.l).empty());
              KeyTap(VK_HP_SIDEUP);
              KeyTap(VK_HP_SIDEUP);
              EXPECT_EQ(f.Row(), 0);
              EXPECT_EQ(WsLines("basicScroll:SCROLL_PAGEUP").size(), 2u);
            }));
}

TEST(WsLabelScroll, ALongKeyPressRepeatsEvery90MsWhileTheLabelHasTheFocus) {
  EXPECT_EQ(KN_STOP_IDLE, RunRig([] {
              ScrollFixture f;
              TASK_ASSERT(ASSERT_NE(f.l, nullptr));
              ASSERT_TRUE(Mgr()->_SetFocusWindow(f.l->GetHandle(), __FILE__, __LINE__));
              // Without a scroll bar a long press does nothing.
              Key(EV_KEY_PRESSED, VK_HP_DOWN);
              Key(EV_KEY_LONGPRESSED, VK_HP_DOWN);
              EXPECT_FALSE(f.l->IsLongKeyRepeating());
              Key(EV_KEY_RELEASED, VK_HP_DOWN);
              ASSERT_EQ(f.Row(), f.line);
              ASSERT_TRUE(f.l->DefaultScrollBar(TRUE));
              Key(EV_KEY_PRESSED, VK_HP_DOWN);
              Key(EV_KEY_LONGPRESSED, VK_HP_DOWN);
              EXPECT_TRUE(f.l->IsLongKeyRepeating());
              AdvanceMs(25);
              EXPECT_EQ(f.Row(), f.line);
              AdvanceMs(5);  // first repeat after 30 ms
              EXPECT_EQ(f.Row(), 2 * f.line);
              AdvanceMs(80);
              EXPECT_EQ(f.Row(), 2 * f.line);
              AdvanceMs(10);  // then every 90 ms
              EXPECT_EQ(f.Row(), 3 * f.line);
              Key(EV_KEY_RELEASED, VK_HP_DOWN);  // the release scrolls once more and stops
              EXPECT_FALSE(f.l->IsLongKeyRepeating());
              EXPECT_EQ(f.Row(), 4 * f.line);
              AdvanceMs(500);
              EXPECT_EQ(f.Row(), 4 * f.line);

              // Losing the focus stops the repeat at its next expiry.
              Key(EV_KEY_PRESSED, VK_HP_UP);
              Key(EV_KEY_LONGPRESSED, VK_HP_UP);
              CWsLabel* other = NewLabel(f.main, LABEL_STYLE_SLIDE, 0, 200, 100, 20, "x");
              TASK_ASSERT(ASSERT_NE(other, nullptr));
              ASSERT_TRUE(Mgr()->_SetFocusWindow(other->GetHandle(), __FILE__, __LINE__));
              AdvanceMs(30);
              EXPECT_FALSE(f.l->IsLongKeyRepeating());
              EXPECT_EQ(f.Row(), 4 * f.line);
            }));
}

TEST(WsLabelScroll, DraggingMovesTheTextByEachStepOfTheFinger) {
  EXPECT_EQ(KN_STOP_IDLE, RunRig([] {
              ScrollFixture f;
              TASK_ASSERT(ASSERT_NE(f.l, nullptr));
              const int x = f.l->GetAbsRect().x + 40, y = f.l->GetAbsRect().y + 10;
              wminput::Gesture g;
              g.Down(x, y);
              g.Press(x, y);
              // Five moves of 3 pixels: the text follows 15 pixels, not the
              // running sum of the distances from the press (45).
              for (int i = 1; i <= 5; ++i) g.MoveTo(x, y + 3 * i);
              EXPECT_EQ(f.Row(), 15);
              for (int i = 4; i >= 0; --i) g.MoveTo(x, y + 3 * i);
              EXPECT_EQ(f.Row(), 0);
              g.MoveTo(x, y - 6);  // above the top: held at row 0
              EXPECT_EQ(f.Row(), 0);
              g.MoveTo(x, y + 60);
              g.MoveTo(x, y + 400 > 300 ? 300 : y + 400);
              EXPECT_EQ(f.Row(), f.Max());  // held at the end
              g.Up(x, 300);
            }));
}

TEST(WsLabelScroll, TheOwnScrollBarFollowsTheTextAndDrivesIt) {
  EXPECT_EQ(KN_STOP_IDLE, RunRig([] {
              ScrollFixture f;
              TASK_ASSERT(ASSERT_NE(f.l, nullptr));
              EXPECT_FALSE(f.l->DefaultScrollBar(FALSE));
              EXPECT_EQ(f.l->GetScrollHandle(), -1);
              ASSERT_TRUE(f.l->DefaultScrollBar(TRUE));
              const HWIN hBar = f.l->GetScrollHandle();
              auto* bar = static_cast<CWsScrollControl*>(CWmLibGetWindow(hBar));
              TASK_ASSERT(ASSERT_NE(bar, nullptr));
              EXPECT_EQ(bar->GetParentWindow(), static_cast<VEZU::CWmWindow*>(f.l));
              const WmRect br = bar->GetWindowRect();
              EXPECT_EQ(br.x, 160 - 4);
              EXPECT_EQ(br.w, 4);
              EXPECT_EQ(br.h, 80);
              EXPECT_TRUE(f.l->GetProperty()->m_bDrawScroll);
              WmRect box;
              WmTextGetRect(f.l->GetTextHandle(), &box);
              int mn = -1, mx = -1;
              bar->GetRange(&mn, &mx);
              EXPECT_EQ(mn, 0) << box.h << " " << WmTextLineGetTotalHeight(f.l->GetTextHandle());
              EXPECT_EQ(mx, WmTextLineGetTotalHeight(f.l->GetTextHandle()) - box.h);

              // A drag step of the bar sets the first displayed row.
              Mgr()->NotifyWindow(hBar, hBar, SCROLL_NOTIFY_TOUCHMOVE, 17, 0, nullptr);
              EXPECT_EQ(f.Row(), 17);
              Mgr()->NotifyWindow(hBar, hBar, SCROLL_NOTIFY_PAGEDOWN, 0, 0, nullptr);
              EXPECT_EQ(f.Row(), std::min(f.Max(), 17 + f.l->GetClientRect().h));
              EXPECT_EQ(bar->GetPos(), f.Row());
              // Keys keep the bar in step.
              ASSERT_TRUE(Mgr()->_SetFocusWindow(f.l->GetHandle(), __FILE__, __LINE__));
              KeyTap(VK_HP_SIDEUP);
              KeyTap(VK_HP_SIDEUP);
              EXPECT_EQ(f.Row(), 0);
              EXPECT_EQ(bar->GetPos(), 0);

              // Asked again with the text still taller: the bar stays.
              EXPECT_TRUE(f.l->DefaultScrollBar(TRUE));
              EXPECT_EQ(f.l->GetScrollHandle(), hBar);
              // A short text: the bar goes and the box is whole again.
              f.l->SetText(W("Short").data());
              EXPECT_FALSE(f.l->DefaultScrollBar(TRUE));
              EXPECT_EQ(f.l->GetScrollHandle(), -1);
              EXPECT_FALSE(Mgr()->IsWindowValid(hBar));
              EXPECT_FALSE(f.l->GetProperty()->m_bDrawScroll);
            }));
}

// The bar is made with the label's own thumb width; asked again, the box
// is narrowed by the global width and the bar keeps its own at the right
// edge.
TEST(WsLabelScroll, TheOwnScrollBarIsMadeWithTheLabelsWidthAndRenarrowedByTheGlobalOne) {
  EXPECT_EQ(KN_STOP_IDLE, RunRig([] {
              ScrollFixture f;
              TASK_ASSERT(ASSERT_NE(f.l, nullptr));
              ASSERT_TRUE(f.l->SetShapeConfig(WS_SHAPE_SCROLL_THUMB_WIDTH_THIN, 8));
              WmRect box0;
              ASSERT_TRUE(f.l->GetTextPosition(&box0));
              ASSERT_TRUE(f.l->DefaultScrollBar(TRUE));
              auto* bar = static_cast<CWsScrollControl*>(CWmLibGetWindow(f.l->GetScrollHandle()));
              TASK_ASSERT(ASSERT_NE(bar, nullptr));
              WmRect box;
              WmTextGetRect(f.l->GetTextHandle(), &box);
              EXPECT_EQ(box.w, box0.w - 8);
              EXPECT_EQ(bar->GetWindowRect().x, 160 - 8);
              EXPECT_EQ(bar->GetWindowRect().w, 8);
              ASSERT_TRUE(f.l->DefaultScrollBar(TRUE));
              WmTextGetRect(f.l->GetTextHandle(), &box);
              EXPECT_EQ(box.w, box0.w - 4);
              EXPECT_EQ(bar->GetWindowRect().x, 160 - 8);
              EXPECT_EQ(bar->GetWindowRect().w, 8);
              EXPECT_EQ(bar->GetWindowRect().h, 80);
            }));
}

// ---- Touch sound --------------------------------------------------------------------------------

TEST(WsLabelTouch, DisabledLabelsPlayTheTouchSoundOnlyWhenAsked) {
  EXPECT_EQ(KN_STOP_IDLE, RunRig([] {
              const HWIN main = NewMain();
              CWsLabel* enabled = NewLabel(main, LABEL_STYLE_SLIDE, 0, 40, 100, 30, "a");
              CWsLabel* disabled = NewLabel(main, 0, 0, 100, 100, 30, "b");
              TASK_ASSERT(ASSERT_TRUE(enabled != nullptr && disabled != nullptr));
              DrawShow(main);
              auto touchCount = [] {
                int n = 0;
                for (const AppSndRecord& r : Sounds())
                  if (r.arg0 == APP_SND_EFFECT_TOUCH_START) ++n;
                return n;
              };
              wminput::Gesture g;
              g.Tap(20, 40 + 10 + enabled->GetAbsRect().y - 40);
              const int afterEnabled = touchCount();
              EXPECT_EQ(afterEnabled, 1);
              WmEvent e = g.Next(EV_TOUCH_IND, 5, 5);
              EXPECT_TRUE(disabled->TouchIndicated(nullptr, e));
              EXPECT_EQ(touchCount(), afterEnabled);
              disabled->SetTouchSound(TRUE);
              EXPECT_TRUE(disabled->TouchIndicated(nullptr, e));
              EXPECT_EQ(touchCount(), afterEnabled + 1);
            }));
}

}  // namespace
