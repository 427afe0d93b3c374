// The page label: creation only for the scrolling styles, page items and
// their text limit, the scroll layout and commands, the key animation in
// virtual time (frames 10 ms apart on the panel, at most 20, stopping
// exactly at either end), and a page of items as a golden
// (golden/pagelabel_*.png).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "CWsMain.h"
#include "CWsPageLabel.h"
#include "CWsWinSet.h"
#include "DevKeypad.h"
#include "WmGrpInterfaceCIF.h"
#include "WsLabelTestSupport.h"
#include "WsTestRig.h"

namespace {

using namespace wstest;
using namespace wslabeltest;

// A key event for the label's key handlers.
WmEvent KeyEvent(UINT16 type, UINT16 key, HWIN h) {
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
  EXPECT_EQ(KN_STOP_IDLE, RunRig([] {
              CWsPageLabel* p = NewPage(NewMain());
              TASK_ASSERT(ASSERT_NE(p, nullptr));
              DrawShow(p->GetHandle());
              ASSERT_TRUE(Mgr()->_SetFocusWindow(p->GetHandle(), __FILE__, __LINE__));
              const HWIN h = p->GetHandle();
              auto press = [&](UINT16 k) {
                EXPECT_TRUE(p->KeyPressed(WindowSetState(), KeyEvent(EV_KEY_PRESSED, k, h)));
              };
              auto release = [&](UINT16 k) {
                EXPECT_TRUE(p->KeyReleased(WindowSetState(), KeyEvent(EV_KEY_RELEASED, k, h)));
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

}  // namespace
