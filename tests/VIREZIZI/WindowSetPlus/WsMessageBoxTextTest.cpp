// Tests of the message box's text side: SetText's cut (398 characters and
// U+2026 for a longer text), the window size and place that follow from
// the text, title, icon and buttons (touch handset centred, key handset on
// top of the soft-key bar), the scroll bar of a text longer than the box
// and its removal when the text shrinks, key scrolling (a line, a page,
// no scroll on the release that ends a long press), drag scrolling held
// between the first line and the last full page, the text heights of the
// three icon placements on both handsets, the height estimate, and
// goldens of a titled box with an icon and of a scrolling box on a key
// handset (golden/msgbox_*.png).
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "CWsMain.h"
#include "CWsMessageBox.h"
#include "CWsWinSet.h"
#include "DevKeypad.h"
#include "WsMessageBoxTestSupport.h"
#include "WsTestRig.h"
#include "wmtext/WmText.h"

namespace {

using namespace wstest;
using namespace wsmsgboxtest;

// n words of four letters (5 characters each with its space).
std::vector<MCHAR> MsgTextWords(int words) {
  std::string s;
  for (int i = 0; i < words; ++i) s.append(i == 0 ? "" : " ").append(i % 2 ? "text" : "word");
  return MsgBoxW(s);
}

INT32 MsgTextShape(INT32 id) { return CWsShapeConfig::GetGlobalShape(id); }

INT32 MsgTextFontH() {
  const INT32 h = WmGetFontMaxHeight(MESSAGEBOX_FONT);
  return h > 0 ? h : WmGetFontMaxHeight(WmGetDefaultFont());
}

void MsgTextClose(CWsMessageBox* p) {
  WmManagerDestroyWindow(Mgr(), p->GetHandle(), TRUE, FALSE);
  AdvanceMs(10);
}

TEST(WsMessageBoxText, ALongTextIsCutWithAnEllipsis) {
  EXPECT_EQ(KN_STOP_IDLE, MsgBoxRunRig([] {
              MsgBoxApp app;
              TASK_ASSERT(ASSERT_NE(app.main, -1));
              const auto hi = MsgBoxW("hi");
              CWsMessageBox* p =
                  CWsMessageBox::Create(app.main, MESSAGEBOX_STYLE_OK, 0, 0, nullptr, hi.data());
              TASK_ASSERT(ASSERT_NE(p, nullptr));
              for (int n : {399, 400, 450}) {
                std::vector<MCHAR> t((size_t)n, (MCHAR)'a');
                for (int i = 0; i < n; ++i) t[(size_t)i] = (MCHAR)('a' + i % 26);
                t.push_back(0);
                p->SetText(t.data());
                const MCHAR* got = p->GetText();
                int len = 0;
                while (got[len] != 0) ++len;
                EXPECT_EQ(len, 399) << n;
                for (int i = 0; i < 398; ++i) ASSERT_EQ(got[i], t[(size_t)i]) << n << " at " << i;
                EXPECT_EQ(got[398], n > 399 ? MESSAGEBOX_TEXT_ELLIPSIS : t[398]) << n;
              }
              p->SetText(nullptr);  // nothing changes
              EXPECT_EQ(p->GetText()[0], (MCHAR)'a');
              MsgTextClose(p);
            }));
}

// Window height = text height + title band and borders (+ buttons on a
// touch handset); the text height is at least 3/2 of the font height.
TEST(WsMessageBoxText, TheWindowFollowsTheTextOnATouchHandset) {
  EXPECT_EQ(KN_STOP_IDLE, MsgBoxRunRig([] {
              MsgBoxApp app;
              TASK_ASSERT(ASSERT_NE(app.main, -1));
              const INT32 BT = MsgTextShape(WS_SHAPE_POPUP_BORDER_TOP),
                          BB = MsgTextShape(WS_SHAPE_POPUP_BORDER_BOTTOM);
              const INT32 W = MsgTextShape(WS_SHAPE_POPUP_WIDTH),
                          BH = MsgTextShape(WS_SHAPE_MESSAGEBOX_BUTTON_HEIGHT);
              const INT32 minH = MsgTextFontH() * 3 / 2;
              const auto empty = MsgBoxW(""), one = MsgBoxW("Done"), title = MsgBoxW("Note");
              struct Case {
                const MCHAR* title;
                const MCHAR* text;
                UINT32 style;
                INT32 textH;
              };
              const INT32 noT = MsgTextShape(WS_SHAPE_POPUP_NO_TITLE_HEIGHT),
                          T = MsgTextShape(WS_SHAPE_POPUP_TITLE_HEIGHT);
              const Case cases[] = {
                  {nullptr, empty.data(), MESSAGEBOX_STYLE_OK, 0},
                  {nullptr, empty.data(), MESSAGEBOX_STYLE_NONE, 0},
                  {nullptr, one.data(), MESSAGEBOX_STYLE_OK, minH},
                  {title.data(), one.data(), MESSAGEBOX_STYLE_OKCANCEL, minH},
              };
              for (const Case& c : cases) {
                CWsMessageBox* p = CWsMessageBox::Create(app.main, c.style, 0, 0, c.title, c.text);
                TASK_ASSERT(ASSERT_NE(p, nullptr));
                const INT32 band = c.title != nullptr ? T : noT;
                const INT32 h = c.textH + BT + band + BB + 9 + (c.style != 0 ? BH : 0);
                const WmRect r = p->GetWindowRect();
                EXPECT_EQ(r.h, h) << c.style;
                EXPECT_EQ(r.w, W);
                EXPECT_EQ(r.x, (240 - W) / 2);
                EXPECT_EQ(r.y, (320 - h) / 2);
                EXPECT_EQ(p->GetTextRect().y,
                          band + BT + (c.title != nullptr ? MSGBOX_TEXT_TOP_MARGIN : 0));
                EXPECT_EQ(p->GetTextRect().h, c.textH);
                MsgTextClose(p);
              }
            }));
}

TEST(WsMessageBoxText, OnAKeyHandsetTheBoxStandsOnTheSoftKeys) {
  EXPECT_EQ(KN_STOP_IDLE, MsgBoxRunRig(
                              [] {
                                MsgBoxApp app;
                                TASK_ASSERT(ASSERT_NE(app.main, -1));
                                const auto one = MsgBoxW("Done");
                                CWsMessageBox* p = CWsMessageBox::Create(
                                    app.main, MESSAGEBOX_STYLE_OK, 0, 0, nullptr, one.data());
                                TASK_ASSERT(ASSERT_NE(p, nullptr));
                                const WmRect r = p->GetWindowRect();
                                EXPECT_EQ(r.x, MsgTextShape(WS_SHAPE_POPUP_LEFT_MARGIN));
                                EXPECT_EQ(r.y + r.h,
                                          320 - MsgTextShape(WS_SHAPE_GLOBAL_POPUP_BUTTON_AREA));
                                // No button height on a key handset.
                                EXPECT_EQ(r.h, MsgTextFontH() * 3 / 2 + 21);
                                MsgTextClose(p);
                              },
                              true));
}

// A text longer than the box gets a scroll bar and a narrower text area;
// made short again it loses the bar at the next draw.
TEST(WsMessageBoxText, ALongTextScrollsAndLosesItsBarWhenShortened) {
  EXPECT_EQ(KN_STOP_IDLE, MsgBoxRunRig([] {
              MsgBoxApp app;
              TASK_ASSERT(ASSERT_NE(app.main, -1));
              const auto text = MsgTextWords(75);
              CWsMessageBox* p =
                  CWsMessageBox::Create(app.main, MESSAGEBOX_STYLE_OK, 0, 0, nullptr, text.data());
              TASK_ASSERT(ASSERT_NE(p, nullptr));
              const INT32 A = MsgTextShape(WS_SHAPE_MESSAGEBOX_MAX_HEIGHT) - 12 -
                              MESSAGEBOX_DEFAULT_GAP_H -
                              MsgTextShape(WS_SHAPE_MESSAGEBOX_BUTTON_HEIGHT);
              const INT32 fullW = MsgTextShape(WS_SHAPE_POPUP_WIDTH) -
                                  MsgTextShape(WS_SHAPE_POPUP_BORDER_RIGHT) -
                                  MsgTextShape(WS_SHAPE_MESSAGEBOX_TEXT_X_POS);
              EXPECT_EQ(p->GetTextRect().h, A);
              EXPECT_EQ(p->GetTextRect().w, fullW - MsgTextShape(WS_SHAPE_LIST_SCROLL_WIDTH));
              EXPECT_GT(WmTextLineGetTotalHeight(p->GetTextHandle()), A);
              EXPECT_EQ(p->GetScrollHandle(), -1);
              MsgBoxShow(p);
              const HWIN hScroll = p->GetScrollHandle();
              TASK_ASSERT(ASSERT_NE(hScroll, -1));
              EXPECT_TRUE(p->GetDrawScroll());
              VEZU::CWmWindow* s = Mgr()->GetWindow(hScroll);
              TASK_ASSERT(ASSERT_NE(s, nullptr));
              EXPECT_EQ(s->GetParentWindow(), p);
              EXPECT_EQ(s->GetWindowRect().h, A);
              EXPECT_EQ(s->GetWindowRect().w, MsgTextShape(WS_SHAPE_LIST_SCROLL_WIDTH));
              // Drawn again, the same bar is kept.
              MsgBoxShow(p);
              EXPECT_EQ(p->GetScrollHandle(), hScroll);
              const auto shortText = MsgBoxW("Short now");
              EXPECT_TRUE(p->SetTextAndResize(shortText.data()));
              EXPECT_EQ(p->GetTextRect().h, MsgTextFontH() * 3 / 2);
              MsgBoxShow(p);
              EXPECT_EQ(p->GetScrollHandle(), -1);
              EXPECT_FALSE(Mgr()->IsWindowValid(hScroll));
              MsgTextClose(p);
            }));
}

TEST(WsMessageBoxText, KeysScrollByLineAndPageButNotAfterALongPress) {
  EXPECT_EQ(KN_STOP_IDLE, MsgBoxRunRig(
                              [] {
                                MsgBoxApp app;
                                TASK_ASSERT(ASSERT_NE(app.main, -1));
                                const auto text = MsgTextWords(75);
                                CWsMessageBox* p = CWsMessageBox::Create(
                                    app.main, MESSAGEBOX_STYLE_OK, 0, 0, nullptr, text.data());
                                TASK_ASSERT(ASSERT_NE(p, nullptr));
                                MsgBoxShow(p);
                                TASK_ASSERT(ASSERT_TRUE(p->GetDrawScroll()));
                                const HTEXT h = p->GetTextHandle();
                                const INT32 lh = WmTextLineGetHeight(h);
                                const INT32 page = p->GetTextRect().h;
                                EXPECT_EQ(WmTextGetScrollY(h), 0);
                                EXPECT_EQ(Mgr()->GetFocusWindow(SCREEN_0), p->GetHandle());
                                auto stroke = [](UINT16 key) {
                                  Key(EV_KEY_PRESSED, key);
                                  Key(EV_KEY_RELEASED, key);
                                };
                                stroke(VK_HP_DOWN);
                                EXPECT_EQ(WmTextGetScrollY(h), lh);
                                // A page down, held at the last full page; a page up.
                                const INT32 last = WmTextLineGetTotalHeight(h) - page;
                                const INT32 down = std::min(lh + page, last);
                                stroke(VK_HP_SIDEDOWN);
                                EXPECT_EQ(WmTextGetScrollY(h), down);
                                stroke(VK_HP_SIDEUP);
                                EXPECT_EQ(WmTextGetScrollY(h), std::max(0, down - page));
                                stroke(VK_HP_UP);
                                stroke(VK_HP_DOWN);
                                EXPECT_EQ(WmTextGetScrollY(h), lh);
                                // A long press of UP, then its release: no scroll.
                                Key(EV_KEY_PRESSED, VK_HP_UP);
                                Key(EV_KEY_LONGPRESSED, VK_HP_UP);
                                Key(EV_KEY_RELEASED, VK_HP_UP);
                                EXPECT_EQ(WmTextGetScrollY(h), lh);
                                stroke(VK_HP_UP);
                                EXPECT_EQ(WmTextGetScrollY(h), 0);
                                EXPECT_TRUE(PanelMatches(GOLDEN_DIR "/msgbox_key_scroll.png"));
                                MsgTextClose(p);
                              },
                              true));
}

TEST(WsMessageBoxText, DraggingStopsAtTheFirstLineAndTheLastPage) {
  EXPECT_EQ(KN_STOP_IDLE, MsgBoxRunRig([] {
              MsgBoxApp app;
              TASK_ASSERT(ASSERT_NE(app.main, -1));
              const auto text = MsgTextWords(75);
              CWsMessageBox* p =
                  CWsMessageBox::Create(app.main, MESSAGEBOX_STYLE_OK, 0, 0, nullptr, text.data());
              TASK_ASSERT(ASSERT_NE(p, nullptr));
              MsgBoxShow(p);
              const HTEXT h = p->GetTextHandle();
              const INT32 L = WmTextLineGetTotalHeight(h);
              const INT32 page = p->GetTextRect().h;
              auto drag = [&](INT16 dy) {
                WmEvent e = {};
                e.touch.type = EV_TOUCH_MOVE;
                e.touch.hDestWindow = p->GetHandle();
                e.touch.startY = 100;
                e.touch.rectY = (INT16)(100 + dy);
                EXPECT_TRUE(p->TouchMoved(Mgr()->GetCurrentState(), e));
              };
              drag(-30);  // finger up: the text moves up
              EXPECT_EQ(WmTextGetScrollY(h), 30);
              drag(-5000);
              EXPECT_EQ(WmTextGetScrollY(h), L - page);
              drag(5000);
              EXPECT_EQ(WmTextGetScrollY(h), 0);
              MsgTextClose(p);
            }));
}

TEST(WsMessageBoxText, HeightEstimate) {
  EXPECT_EQ(
      KN_STOP_IDLE, MsgBoxRunRig([] {
        const HFNT f = WmGetDefaultFont();
        const INT32 fh = WmGetFontMaxHeight(f);
        const INT32 iconH = MsgTextShape(WS_SHAPE_MESSAGEBOX_ICON_HEIGHT);
        const INT32 BBm = MsgTextShape(WS_SHAPE_POPUP_BORDER_BOTTOM);
        const INT32 noT = MsgTextShape(WS_SHAPE_MESSAGEBOX_NO_TITLE_HEIGHT);
        const INT32 T = MsgTextShape(WS_SHAPE_MESSAGEBOX_TITLE_HEIGHT);
        const INT32 textH = MsgTextShape(WS_SHAPE_MESSAGEBOX_TEXT_HEIGHT);
        const INT32 marginY = MsgTextShape(WS_SHAPE_MESSAGEBOX_TEXT_MARGIN_Y);
        const auto empty = MsgBoxW(""), title = MsgBoxW("T"), one = MsgBoxW("ok"),
                   two = MsgBoxW("a\nb"), many = MsgBoxW("1\n2\n3\n4\n5");
        EXPECT_EQ(CWsMessageBox::GetHeight(f, nullptr, empty.data(), 0),
                  noT + iconH + 2 * MsgTextShape(WS_SHAPE_MESSAGEBOX_ICON_BOTTOM_MARGIN) + 3 * BBm);
        auto lines = [&](int n) {
          const INT32 h = n * (fh + 2);
          return textH < h && n > 1 ? h + 2 * marginY : h + iconH - 8;
        };
        EXPECT_EQ(CWsMessageBox::GetHeight(f, nullptr, one.data(), 1), noT + 2 * BBm + lines(1));
        EXPECT_EQ(CWsMessageBox::GetHeight(f, title.data(), two.data(), 1), T + 2 * BBm + lines(2));
        EXPECT_EQ(CWsMessageBox::GetHeight(f, nullptr, many.data(), 0), noT + 2 * BBm + lines(5));
        // Words wrap at the label width: a long run of words needs
        // more lines than its line feeds.
        const auto words = MsgTextWords(30);
        EXPECT_GT(CWsMessageBox::GetHeight(f, nullptr, words.data(), 1), noT + 2 * BBm + lines(3));
      }));
}

// The estimate breaks lines at the label width: a run without spaces
// breaks inside it, and words break after their space, so that words too
// long to share a line take one line each.
TEST(WsMessageBoxText, HeightEstimateBreaksAtTheLabelWidth) {
  EXPECT_EQ(KN_STOP_IDLE, MsgBoxRunRig([] {
              const HFNT f = WmGetDefaultFont();
              const INT32 fh = WmGetFontMaxHeight(f);
              const INT32 LW = MsgTextShape(WS_SHAPE_MESSAGEBOX_TEXT_WIDTH);
              const INT32 noT = MsgTextShape(WS_SHAPE_MESSAGEBOX_NO_TITLE_HEIGHT);
              const INT32 BBm = MsgTextShape(WS_SHAPE_POPUP_BORDER_BOTTOM);
              auto width = [f](char ch) {
                const MCHAR c = (MCHAR)ch;
                INT32 w = 0, h = 0;
                WmGetTextExtentN(f, &c, 1, &w, &h);
                return w;
              };
              const INT32 wa = width('a'), ws = width(' ');
              ASSERT_GT(wa, 0);
              ASSERT_GT(ws, 0);
              auto lines = [&](int n) {
                const INT32 h = n * (fh + 2);
                return noT + 2 * BBm +
                       (MsgTextShape(WS_SHAPE_MESSAGEBOX_TEXT_HEIGHT) < h && n > 1
                            ? h + 2 * MsgTextShape(WS_SHAPE_MESSAGEBOX_TEXT_MARGIN_Y)
                            : h + MsgTextShape(WS_SHAPE_MESSAGEBOX_ICON_HEIGHT) - 8);
              };
              // Letters a line holds, and a word length of which one word
              // with its space fits a line but two words do not.
              const int perLine = LW / wa;
              int k = 1;
              while (2 * k * wa + ws <= LW) ++k;
              ASSERT_LE(k * wa + ws, LW);
              const std::string run((size_t)(3 * perLine), 'a');
              std::string words;
              for (int i = 0; i < 4; ++i) words += (i ? " " : "") + std::string((size_t)k, 'a');
              struct Case {
                std::string text;
                int lines;
              };
              const Case cases[] = {
                  {std::string((size_t)perLine, 'a'), 1},
                  {std::string((size_t)perLine + 1, 'a'), 2},
                  {run, 3},
                  {words, 4},
              };
              for (const Case& c : cases) {
                SCOPED_TRACE(c.text);
                const auto t = MsgBoxW(c.text);
                EXPECT_EQ(CWsMessageBox::GetHeight(f, nullptr, t.data(), 1), lines(c.lines));
              }
            }));
}

// The text heights of the three icon placements, on both handsets: a short
// text gets the minimum height on a touch handset (the icon height on a
// key handset when the icon stands at the top right, where the text also
// flows beside it at the bottom right); a long text is held to the height
// it is given, less the icon below a centred icon and less the buttons on
// a touch handset, and its text area loses the scroll width there.
void MsgTextIconPlacements(bool key) {
  EXPECT_EQ(
      KN_STOP_IDLE,
      MsgBoxRunRig(
          [key] {
            MsgBoxApp app;
            TASK_ASSERT(ASSERT_NE(app.main, -1));
            const auto one = MsgBoxW("Done");
            CWsMessageBox* p = CWsMessageBox::Create(
                app.main, MESSAGEBOX_STYLE_OK, MESSAGEBOX_ICON_CONFIRM, 0, nullptr, one.data());
            TASK_ASSERT(ASSERT_NE(p, nullptr));
            const HTEXT h = p->GetTextHandle();
            const INT32 minH = MsgTextFontH() * 3 / 2;
            const INT32 BH = MsgTextShape(WS_SHAPE_MESSAGEBOX_BUTTON_HEIGHT);
            const INT32 SW = MsgTextShape(WS_SHAPE_LIST_SCROLL_WIDTH);
            const int textW = 200, maxH = 120;
            const WmRect icon = {0, 0, 56, 48};
            const auto lng = MsgTextWords(80);
            enum Place { kTopCenter, kTopRight, kBottomRight };
            struct Case {
              Place place;
              const MCHAR* text;
              int height;   // expected result
              WmRect rect;  // the text object's rectangle after it
            };
            const int cut = key ? 0 : BH, narrow = key ? 0 : SW;
            const std::vector<Case> cases = {
                {kTopCenter, one.data(), minH, {0, 48, textW, minH}},
                {kTopCenter, lng.data(), maxH - 48 - cut, {0, 48, textW - narrow, maxH - 48 - cut}},
                {kTopRight, one.data(), key ? 48 : minH, {0, 0, textW, key ? 48 : minH}},
                {kTopRight, lng.data(), maxH - cut, {0, 0, textW - narrow, maxH - cut}},
                {kBottomRight, one.data(), 48, {0, 0, textW, 48}},
                {kBottomRight, lng.data(), maxH, {0, 0, textW, 0}},
            };
            for (const Case& c : cases) {
              SCOPED_TRACE(testing::Message() << "placement " << c.place << " text "
                                              << (c.text == one.data() ? "short" : "long"));
              WmRemoveSubtractedRect(h);
              WmTextInit(h, c.text, WmStrlen(c.text), WM_SRC_DYNAMIC);
              int got = 0;
              if (c.place == kTopCenter)
                got = p->GetTextOptimizeIconAlign_TopCenter(h, textW, maxH, icon);
              else if (c.place == kTopRight)
                got = p->GetTextOptimizeIconAlign_TopRight(h, textW, maxH, icon);
              else
                got = p->GetTextOptimizeIconAlign_BottomRight(h, textW, maxH, icon);
              EXPECT_EQ(got, c.height);
              WmRect r = {};
              WmTextGetRect(h, &r);
              // A text too long for the bottom-right search keeps the
              // rectangle of the last pass tried.
              if (c.rect.h == 0) {
                EXPECT_EQ(r.w, c.rect.w);
                EXPECT_LE(r.h, maxH);
                EXPECT_GT(WmTextLineGetTotalHeight(h), r.h);
                continue;
              }
              EXPECT_EQ(std::vector<int>({r.x, r.y, r.w, r.h}),
                        std::vector<int>({c.rect.x, c.rect.y, c.rect.w, c.rect.h}));
            }
            MsgTextClose(p);
          },
          key));
}

TEST(WsMessageBoxText, IconPlacementsFitTheTextHeightOnATouchHandset) {
  MsgTextIconPlacements(false);
}

TEST(WsMessageBoxText, IconPlacementsFitTheTextHeightOnAKeyHandset) { MsgTextIconPlacements(true); }

TEST(WsMessageBoxText, ATitledBoxWithAnIconMatchesItsGolden) {
  EXPECT_EQ(KN_STOP_IDLE, MsgBoxRunRig([] {
              MsgBoxApp app;
              TASK_ASSERT(ASSERT_NE(app.main, -1));
              const auto title = MsgBoxW("Warning"),
                         text = MsgBoxW("The memory is almost full. Delete some messages?");
              CWsMessageBox* p =
                  CWsMessageBox::Create(app.main, MESSAGEBOX_STYLE_YESNO, MESSAGEBOX_ICON_WARNING,
                                        0, title.data(), text.data());
              TASK_ASSERT(ASSERT_NE(p, nullptr));
              // The icon stands above the text.
              EXPECT_EQ(p->GetTextRect().y, MsgTextShape(WS_SHAPE_POPUP_TITLE_HEIGHT) +
                                                MsgTextShape(WS_SHAPE_POPUP_BORDER_TOP) +
                                                MSGBOX_TEXT_TOP_MARGIN +
                                                MsgTextShape(WS_SHAPE_MESSAGEBOX_ICON_HEIGHT));
              MsgBoxShow(p);
              EXPECT_TRUE(PanelMatches(GOLDEN_DIR "/msgbox_touch_title_icon.png"));
              MsgTextClose(p);
            }));
}

}  // namespace
