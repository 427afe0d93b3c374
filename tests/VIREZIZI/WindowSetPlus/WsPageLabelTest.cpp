// The page label: creation only for the scrolling styles, page items and
// their text limit, the scroll layout and commands, the key animation in
// virtual time (frames 10 ms apart on the panel, at most 20, stopping
// exactly at either end), the overscroll of keys and drags at either end
// (a table of cases) and its spring-back, the scroll bar's fade-in while
// the content moves and fade-out afterwards, the frame levels read from NV,
// and a page of items as a golden (golden/pagelabel_*.png).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "CWsMain.h"
#include "CWsPageLabel.h"
#include "CWsScrollControl.h"
#include "CWsWinSet.h"
#include "DevKeypad.h"
#include "NvItemIds.h"
#include "NvMgr.h"
#include "WmGrpInterfaceCIF.h"
#include "WsLabelTestSupport.h"
#include "WsTension.h"
#include "WsTestRig.h"

namespace {

using namespace wstest;
using namespace wslabeltest;

// A key event for the label's key handlers.
WmEvent PageLabelKeyEvent(UINT16 type, UINT16 key, HWIN h) {
  WmEvent e = {};
  e.key.type = type;
  e.key.hDestWindow = h;
  e.key.keyCode = key;
  return e;
}

// A page of 400 pixels in a label of 160 x 102 (client 100 high).
CWsPageLabel* NewPage(HWIN main) {
  CWsPageLabel* p = CWsPageLabel::Create(main, LABEL_STYLE_SCROLL_PAGE, 40, 60, 160, 102);
  if (p == nullptr) return nullptr;
  for (int i = 0; i < 10; ++i) {
    const std::string t = "Page line " + std::to_string(i);
    p->AddPageItem(nullptr, W(t).data(), WmRect{0, 0, 0, 0}, WmPoint{6, 4 + 40 * i},
                   (COLOR)(0xF800 >> (i % 3) * 5), -1);
  }
  p->SetScrollGap(400, 10);
  return p;
}

TEST(WsPageLabelCreate, OnlyScrollingStylesMakeAPageLabel) {
  EXPECT_EQ(KN_STOP_IDLE, RunRig([] {
              const HWIN main = NewMain();
              EXPECT_EQ(CWsPageLabel::Create(main, LABEL_STYLE_SLIDE, 0, 0, 100, 50), nullptr);
              CWsPageLabel* p = CWsPageLabel::Create(main, LABEL_STYLE_SCROLL, 0, 0, 100, 50);
              TASK_ASSERT(ASSERT_NE(p, nullptr));
              EXPECT_STREQ(p->GetClassName(), "CWsPageLabel");
              EXPECT_TRUE(p->GetEnable());
              EXPECT_TRUE(p->IsDisplayedAtStartPosition());
            }));
}

// A resize frames a page label with the global border width; a plain
// label takes its own.
TEST(WsPageLabelCreate, AResizeTakesTheGlobalBorderWidth) {
  EXPECT_EQ(KN_STOP_IDLE, RunRig([] {
              const HWIN main = NewMain();
              CWsPageLabel* p = CWsPageLabel::Create(main, LABEL_STYLE_SCROLL, 0, 0, 100, 50);
              CWsLabel* l = CWsLabel::Create(main, LABEL_STYLE_SLIDE, 0, 60, 100, 50);
              TASK_ASSERT(ASSERT_NE(p, nullptr));
              TASK_ASSERT(ASSERT_NE(l, nullptr));
              for (CWsLabel* w : {static_cast<CWsLabel*>(p), l})
                ASSERT_TRUE(w->SetShapeConfig(WS_SHAPE_LABEL_BORDER_WIDTH, 5));
              EXPECT_TRUE(p->ResizePage());
              EXPECT_TRUE(l->Resize());
              EXPECT_EQ(p->GetLeftBorder(), 1);
              EXPECT_EQ(p->GetClientRect().h, 50 - 2);
              EXPECT_EQ(l->GetLeftBorder(), 5);
              EXPECT_EQ(l->GetClientRect().h, 50 - 10);
            }));
}

TEST(WsPageLabelItems, TextsAreCutTo129CharactersAndTheChainIsFreed) {
  EXPECT_EQ(
      KN_STOP_IDLE, RunRig([] {
        CWsPageLabel* p = CWsPageLabel::Create(NewMain(), LABEL_STYLE_SCROLL_PAGE, 0, 0, 100, 50);
        TASK_ASSERT(ASSERT_NE(p, nullptr));
        const std::string t200(200, 'q');
        EXPECT_TRUE(
            p->AddPageItem(nullptr, W(t200).data(), WmRect{0, 0, 0, 0}, WmPoint{0, 0}, 0, -1));
        EXPECT_TRUE(p->AddPageItem(nullptr, nullptr, WmRect{0, 0, 0, 0}, WmPoint{0, 0}, 0, -1));
        const WsLabelPageInfo* first = p->GetFirstPageItem();
        TASK_ASSERT(ASSERT_NE(first, nullptr));
        int n = 0;
        while (first->mszText[n] != 0) ++n;
        EXPECT_EQ(n, 129);
        ASSERT_NE(first->pNext, nullptr);
        EXPECT_EQ(first->pNext->pPrev, first);
        EXPECT_EQ(first->pNext->mszText[0], 0);
        EXPECT_TRUE(p->DeleteAllPageItem());
        EXPECT_EQ(p->GetFirstPageItem(), nullptr);
      }));
}

TEST(WsPageLabelScroll, CommandsStayWithinTheContent) {
  EXPECT_EQ(KN_STOP_IDLE, RunRig([] {
              CWsPageLabel* p = NewPage(NewMain());
              TASK_ASSERT(ASSERT_NE(p, nullptr));
              EXPECT_EQ(p->GetContentHeight(), 400);
              EXPECT_EQ(p->GetVisibleHeight(), 100);
              EXPECT_NE(p->GetPageScrollHandle(), -1);
              EXPECT_FALSE(p->Scroll(LABEL_SCROLL_UP));  // at the top
              EXPECT_TRUE(p->Scroll(LABEL_SCROLL_DOWN));
              EXPECT_EQ(p->GetCurrentShowLine(), 10);
              EXPECT_TRUE(p->Scroll(LABEL_SCROLL_PAGEDOWN));
              EXPECT_EQ(p->GetCurrentShowLine(), 112);
              EXPECT_TRUE(p->Scroll(LABEL_SCROLL_PAGEDOWN));
              EXPECT_TRUE(p->Scroll(LABEL_SCROLL_PAGEDOWN));
              EXPECT_EQ(p->GetCurrentShowLine(), 300);
              EXPECT_FALSE(p->Scroll(LABEL_SCROLL_DOWN));  // at the end
              EXPECT_TRUE(p->IsDisplayedAtEndPosition(FALSE));
              EXPECT_FALSE(p->Scroll(7));
              EXPECT_TRUE(p->Scroll(LABEL_SCROLL_PAGEUP));
              EXPECT_TRUE(p->Scroll(LABEL_SCROLL_PAGEUP));
              EXPECT_TRUE(p->Scroll(LABEL_SCROLL_PAGEUP));
              EXPECT_EQ(p->GetCurrentShowLine(), 0);
              EXPECT_TRUE(p->IsDisplayedAtStartPosition());
              // Content that fits: no scrolling.
              p->SetScrollGap(90, 10);
              EXPECT_EQ(p->GetContentHeight(), 0);
              EXPECT_FALSE(p->Scroll(LABEL_SCROLL_DOWN));
            }));
}

TEST(WsPageLabelKeys, AKeyMovesFourFifthsOfThePageIn10MsFramesAndStopsAtTheEnd) {
  EXPECT_EQ(
      KN_STOP_IDLE, RunRig([] {
        CWsPageLabel* p = NewPage(NewMain());
        TASK_ASSERT(ASSERT_NE(p, nullptr));
        DrawShow(p->GetHandle());
        ASSERT_TRUE(Mgr()->_SetFocusWindow(p->GetHandle(), __FILE__, __LINE__));
        const HWIN h = p->GetHandle();
        auto press = [&](UINT16 k) {
          EXPECT_TRUE(p->KeyPressed(WindowSetState(), PageLabelKeyEvent(EV_KEY_PRESSED, k, h)));
        };
        auto release = [&](UINT16 k) {
          EXPECT_TRUE(p->KeyReleased(WindowSetState(), PageLabelKeyEvent(EV_KEY_RELEASED, k, h)));
        };
        ClearPanelLog();
        press(VK_HP_DOWN);
        EXPECT_TRUE(p->IsFlickRunning());
        EXPECT_EQ(p->GetEffectFrame(), 20);  // 80 of 100 pixels: the longest kind
        AdvanceMs(300);
        release(VK_HP_DOWN);
        EXPECT_FALSE(p->IsFlickRunning());
        EXPECT_EQ(p->GetPosition(), 80);  // (100 / 5) x 4
        // The frames on the panel: at most 20, 10 ms apart.
        std::vector<uint32_t> ticks;
        const WmRect& a = p->GetAbsRect();
        for (const PanelUpdate& u : PanelLog())
          if (u.x == a.x && u.y == a.y) ticks.push_back(u.tick);
        ASSERT_GE(ticks.size(), 2u);
        EXPECT_LE(ticks.size(), 22u);
        for (size_t i = 2; i < ticks.size(); ++i)
          EXPECT_EQ(ticks[i] - ticks[i - 1], ticks[2] - ticks[1]);
        // Further moves stop exactly at the end of the range.
        for (int i = 0; i < 5; ++i) {
          press(VK_HP_DOWN);
          AdvanceMs(300);
          release(VK_HP_DOWN);
        }
        EXPECT_EQ(p->GetPosition(), 300);
        EXPECT_EQ(p->GetStartYPos(), -300);
        EXPECT_TRUE(p->IsDisplayedAtEndPosition(FALSE));
        for (int i = 0; i < 5; ++i) {
          press(VK_HP_UP);
          AdvanceMs(300);
          release(VK_HP_UP);
        }
        EXPECT_EQ(p->GetPosition(), 0);
        EXPECT_TRUE(p->IsDisplayedAtStartPosition());
      }));
}

// A release that ends a flick: the flick bits set and the last step of
// the finger in moveH.
void FlickRelease(wminput::Gesture& g, int x, int y) {
  WmEvent e = g.Next(EV_TOUCH_RELEASED, x, y);
  e.touch.bFlick = 1;
  WmProcessEvent(&e);
}

TEST(WsPageLabelTouch, TheContentFollowsTheFingerAndAFlickCarriesItOn) {
  EXPECT_EQ(KN_STOP_IDLE, RunRig([] {
              CWsPageLabel* p = NewPage(NewMain());
              TASK_ASSERT(ASSERT_NE(p, nullptr));
              DrawShow(p->GetHandle());
              const int x = p->GetAbsRect().x + 50, y = p->GetAbsRect().y + 80;
              wminput::Gesture g;
              g.Down(x, y);
              g.Press(x, y);
              for (int i = 1; i <= 3; ++i) g.MoveTo(x, y - 10 * i);  // the finger goes up
              EXPECT_EQ(p->GetPosition(), 30);
              g.MoveTo(x, y - 20);  // and back down a little
              EXPECT_EQ(p->GetPosition(), 20);
              g.Up(x, y - 20);  // no movement at the release: no flick
              AdvanceMs(300);
              EXPECT_EQ(p->GetPosition(), 20);
              EXPECT_FALSE(p->IsFlickRunning());

              // A flick of 20 pixels from its start carries on 3 x 20 more.
              wminput::Gesture f;
              f.Down(x, y);
              f.Press(x, y);
              f.MoveTo(x, y - 10);
              EXPECT_EQ(p->GetPosition(), 30);
              FlickRelease(f, x, y - 20);
              EXPECT_TRUE(p->IsFlickRunning());
              AdvanceMs(400);
              EXPECT_FALSE(p->IsFlickRunning());
              EXPECT_EQ(p->GetPosition(), 30 + 60);
              // A flick towards the top ends exactly at the top.
              AdvanceMs(200);
              wminput::Gesture b;
              b.Down(x, y - 60);
              b.Press(x, y - 60);
              b.MoveTo(x, y - 50);
              FlickRelease(b, x, y + 20);
              AdvanceMs(400);
              EXPECT_EQ(p->GetPosition(), 0);
              EXPECT_TRUE(p->IsDisplayedAtStartPosition());
            }));
}

// A press within 150 ms of a release is ignored: the flick the release
// started goes on; a press later than that stops it where it is. (A drag
// of 40 pixels flicks on 120 more in 20 frames, 200 ms.)
TEST(WsPageLabelTouch, APressSoonAfterAReleaseIsIgnored) {
  EXPECT_EQ(KN_STOP_IDLE, RunRig([] {
              CWsPageLabel* p = NewPage(NewMain());
              TASK_ASSERT(ASSERT_NE(p, nullptr));
              DrawShow(p->GetHandle());
              const int x = p->GetAbsRect().x + 50, y = p->GetAbsRect().y + 90;
              for (const UINT32 wait : {40u, LABEL_PAGE_TOUCH_GUARD_MS + 10}) {
                SCOPED_TRACE(wait);
                wminput::Gesture f;
                f.Down(x, y);
                f.Press(x, y);
                f.MoveTo(x, y - 20);
                FlickRelease(f, x, y - 40);
                TASK_ASSERT(ASSERT_TRUE(p->IsFlickRunning()));
                AdvanceMs(wait);
                TASK_ASSERT(ASSERT_TRUE(p->IsFlickRunning()));
                wminput::Gesture g;
                g.Down(x, y);
                g.Press(x, y);
                const bool ignored = wait < LABEL_PAGE_TOUCH_GUARD_MS;
                EXPECT_EQ(p->IsFlickRunning() != FALSE, ignored);
                const INT32 at = p->GetPosition();
                AdvanceMs(30);
                EXPECT_EQ(p->GetPosition() == at, !ignored);
                g.Up(x, y);
                AdvanceMs(400);
              }
            }));
}

TEST(WsPageLabelLook, APageOfItemsMatchesItsGolden) {
  EXPECT_EQ(KN_STOP_IDLE, RunRig([] {
              const HWIN main = NewMain();
              CWsPageLabel* p = NewPage(main);
              TASK_ASSERT(ASSERT_NE(p, nullptr));
              std::vector<COLOR> px(8 * 8, 0x07E0);
              for (int i = 0; i < 8; ++i) px[i * 8 + i] = 0xFFFF;
              WmBitmap bm = {};
              bm.rectW = bm.rectH = 8;
              bm.bitsPerPixel = 16;
              bm.pBits = px.data();
              // As it is, scaled, and one far below the view (not drawn).
              p->AddPageItem(&bm, nullptr, WmRect{120, 10, 8, 8}, WmPoint{0, 0}, 0, -1);
              p->AddPageItem(&bm, nullptr, WmRect{120, 30, 24, 16}, WmPoint{0, 0}, 0, -1);
              p->AddPageItem(&bm, nullptr, WmRect{120, 380, 24, 16}, WmPoint{0, 0}, 0, -1);
              ASSERT_TRUE(p->Scroll(LABEL_SCROLL_DOWN));  // 10 pixels down
              DrawShow(p->GetHandle());
              const HGC gc = WmCreateWindowGC(p->GetHandle());
              TASK_ASSERT(ASSERT_NE(gc, -1));
              EXPECT_TRUE(GcMatches(GOLDEN_DIR "/pagelabel_items.png", gc, 160, 102));
              WmDeleteGC(gc);
            }));
}

TEST(WsPageLabelCreate, ATouchScreenLabelReadsItsFrameLevelsAndEnablesTheOverscroll) {
  EXPECT_EQ(KN_STOP_IDLE, RunRig([] {
              CWsPageLabel* p = NewPage(NewMain());
              TASK_ASSERT(ASSERT_NE(p, nullptr));
              EXPECT_TRUE(p->IsTensionEnabled());
              for (int i = 0; i < LABEL_TOUCH_FRAME_LEVELS; ++i)
                EXPECT_EQ(p->GetTouchScrollFrameLevel(i),
                          NvGetInt(NV_SI_TOUCH_LIST_SCROLL_FRAME1 + i));
              EXPECT_EQ(p->GetEffectFrame(), NvGetInt(NV_SI_TOUCH_LIST_SCROLL_FRAME3));
              // The scroll bar starts hidden.
              VEZU::CWmWindow* bar = Mgr()->GetWindow(p->GetPageScrollHandle());
              TASK_ASSERT(ASSERT_NE(bar, nullptr));
              EXPECT_NE(bar->GetWindowVisibility(), WINDOW_STATE_SHOW);
            }));
}

// A key beyond either end pulls the content by a quarter of the label
// instead of moving it; the release lets it spring back to where it was.
TEST(WsPageLabelOverscroll, AKeyBeyondEitherEndPullsAndSpringsBack) {
  struct Case {
    bool atEnd;  // scrolled to the end first
    UINT16 key;
    bool pulls;  // the key starts the overscroll
    BOOL downScreen;
  };
  const Case cases[] = {
      {false, VK_HP_UP, true, TRUE},     {false, VK_HP_SIDEUP, true, TRUE},
      {true, VK_HP_DOWN, true, FALSE},   {true, VK_HP_SIDEDOWN, true, FALSE},
      {false, VK_HP_DOWN, false, FALSE}, {true, VK_HP_UP, false, FALSE},
  };
  // One rig run (the board is formatted once a process); a fresh label each case.
  EXPECT_EQ(
      KN_STOP_IDLE, RunRig([&] {
        for (const Case& c : cases) {
          const HWIN main = NewMain();
          CWsPageLabel* p = NewPage(main);
          ASSERT_NE(p, nullptr);
          DrawShow(p->GetHandle());
          const HWIN h = p->GetHandle();
          if (c.atEnd) {
            for (int i = 0; i < 4; ++i) {
              p->KeyPressed(WindowSetState(), PageLabelKeyEvent(EV_KEY_PRESSED, VK_HP_DOWN, h));
              AdvanceMs(300);
            }
            ASSERT_EQ(p->GetPosition(), 300);
          }
          const INT32 before = p->GetPosition();
          EXPECT_TRUE(p->KeyPressed(WindowSetState(), PageLabelKeyEvent(EV_KEY_PRESSED, c.key, h)));
          EXPECT_EQ(CWsLibGetTensionEffect() != 0, c.pulls) << c.key;
          if (c.pulls) {
            EXPECT_EQ(gTensionEffect.hWinTension, h);
            EXPECT_EQ(gTensionEffect.bIsDownScreen, c.downScreen);
            const int quarter = p->GetClientRect().h / 4;
            // Pulled by at most a quarter of the label (the effect's eased steps).
            const int pulled = gTensionEffect.tensionStartYPos;
            EXPECT_GT(c.downScreen ? -pulled : pulled, quarter - 4);
            EXPECT_LE(c.downScreen ? -pulled : pulled, quarter);
            EXPECT_EQ(p->GetPosition(), before);  // the content itself did not move
            EXPECT_FALSE(p->IsFlickRunning());
          }
          EXPECT_TRUE(
              p->KeyReleased(WindowSetState(), PageLabelKeyEvent(EV_KEY_RELEASED, c.key, h)));
          AdvanceMs(600);
          EXPECT_FALSE(CWsLibGetTensionEffect());
          EXPECT_EQ(gTensionEffect.tensionStartYPos, 0);
          if (c.pulls) {
            EXPECT_EQ(p->GetPosition(), before);
          }
          WmManagerDestroyWindow(Mgr(), main, TRUE, FALSE);
        }
      }));
}

TEST(WsPageLabelOverscroll, ADragDownAtTheTopPullsTheContentAndTheReleaseSpringsBack) {
  EXPECT_EQ(KN_STOP_IDLE, RunRig([] {
              CWsPageLabel* p = NewPage(NewMain());
              TASK_ASSERT(ASSERT_NE(p, nullptr));
              DrawShow(p->GetHandle());
              const int x = p->GetAbsRect().x + 50, y = p->GetAbsRect().y + 30;
              wminput::Gesture g;
              g.Down(x, y);
              g.Press(x, y);
              g.MoveTo(x, y + 12);
              g.MoveTo(x, y + 24);
              EXPECT_TRUE(CWsLibGetTensionEffect());
              EXPECT_TRUE(gTensionEffect.bIsDownScreen);
              EXPECT_LT(gTensionEffect.tensionStartYPos, 0);
              EXPECT_EQ(p->GetPosition(), 0);
              // Back up past where it started: the content scrolls again.
              g.MoveTo(x, y + 12);
              g.MoveTo(x, y - 20);
              g.Up(x, y - 20);
              AdvanceMs(600);
              EXPECT_FALSE(CWsLibGetTensionEffect());
              EXPECT_GE(p->GetPosition(), 0);
              EXPECT_TRUE(p->IsDisplayedAtEndPosition(FALSE) || p->GetPosition() < 300);
            }));
}

TEST(WsPageLabelOverscroll, ContentThatFitsOverscrollsEitherWay) {
  EXPECT_EQ(KN_STOP_IDLE, RunRig([] {
              CWsPageLabel* p = NewPage(NewMain());
              TASK_ASSERT(ASSERT_NE(p, nullptr));
              p->SetScrollGap(90, 10);
              DrawShow(p->GetHandle());
              EXPECT_TRUE(p->IsDisplayedAtStartPosition());
              const int x = p->GetAbsRect().x + 50, y = p->GetAbsRect().y + 60;
              wminput::Gesture g;
              g.Down(x, y);
              g.Press(x, y);
              g.MoveTo(x, y - 16);  // up: pulled beyond the end
              EXPECT_TRUE(CWsLibGetTensionEffect());
              EXPECT_FALSE(gTensionEffect.bIsDownScreen);
              EXPECT_EQ(p->GetPosition(), 0);
              g.Up(x, y - 16);
              AdvanceMs(600);
              EXPECT_FALSE(CWsLibGetTensionEffect());
              AdvanceMs(200);
              wminput::Gesture d;
              d.Down(x, y);
              d.Press(x, y);
              d.MoveTo(x, y + 16);  // down: pulled beyond the top
              EXPECT_TRUE(CWsLibGetTensionEffect());
              EXPECT_TRUE(gTensionEffect.bIsDownScreen);
              d.Up(x, y + 16);
              AdvanceMs(600);
              EXPECT_FALSE(CWsLibGetTensionEffect());
              // No scroll bar for content that fits.
              VEZU::CWmWindow* bar = Mgr()->GetWindow(p->GetPageScrollHandle());
              TASK_ASSERT(ASSERT_NE(bar, nullptr));
              EXPECT_NE(bar->GetWindowVisibility(), WINDOW_STATE_SHOW);
            }));
}

// The scroll bar shows while the finger moves the content and fades out
// after the release (eleven 30 ms steps, then hidden).
TEST(WsPageLabelScrollBar, TheBarFadesInWhileMovingAndOutAfterTheRelease) {
  EXPECT_EQ(KN_STOP_IDLE, RunRig([] {
              CWsPageLabel* p = NewPage(NewMain());
              TASK_ASSERT(ASSERT_NE(p, nullptr));
              DrawShow(p->GetHandle());
              auto* bar =
                  dynamic_cast<CWsScrollControl*>(Mgr()->GetWindow(p->GetPageScrollHandle()));
              TASK_ASSERT(ASSERT_NE(bar, nullptr));
              EXPECT_NE(bar->GetWindowVisibility(), WINDOW_STATE_SHOW);
              const int x = p->GetAbsRect().x + 50, y = p->GetAbsRect().y + 80;
              wminput::Gesture g;
              g.Down(x, y);
              g.Press(x, y);
              g.MoveTo(x, y - 10);
              g.MoveTo(x, y - 20);
              EXPECT_EQ(bar->GetWindowVisibility(), WINDOW_STATE_SHOW);
              EXPECT_FALSE(bar->IsOnFadeOut());
              g.Up(x, y - 20);
              EXPECT_TRUE(bar->IsOnFadeOut());
              EXPECT_EQ(bar->GetWindowVisibility(), WINDOW_STATE_SHOW);
              AdvanceMs(500);
              EXPECT_NE(bar->GetWindowVisibility(), WINDOW_STATE_SHOW);
              EXPECT_EQ(p->GetPosition(), 20);
              // A key animation fades the bar out when it ends.
              const HWIN h = p->GetHandle();
              p->KeyPressed(WindowSetState(), PageLabelKeyEvent(EV_KEY_PRESSED, VK_HP_DOWN, h));
              EXPECT_EQ(bar->GetWindowVisibility(), WINDOW_STATE_SHOW);
              AdvanceMs(300);
              EXPECT_FALSE(p->IsFlickRunning());
              AdvanceMs(500);
              EXPECT_NE(bar->GetWindowVisibility(), WINDOW_STATE_SHOW);
            }));
}

}  // namespace
