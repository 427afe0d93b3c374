// Tests of the multi-line edit area: creation and layout, the page model
// (limits, appending across pages, positions in the whole text, deleting
// across pages), objects in the text, notifications of the clear key and
// of a replaced selection, word wrapping with the line-break symbol,
// scrolling with the scroll bar and the library's overscroll that springs
// back,
// cursor keys across lines and pages with a selection kept in its page,
// touches that place the cursor or drag the text, and a golden.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "CWsDialog.h"
#include "CWsEditArea.h"
#include "CWsEditWordCompletionWindow.h"
#include "CWsMain.h"
#include "CWsSimple.h"
#include "RsrcMgr.h"
#include "WsEditAreaTestSupport.h"
#include "WsEditCIF.h"
#include "WsTension.h"
#include "WsTestRig.h"
#include "WsWidgetTestSupport.h"
#include "wmtext/WmIme.h"

namespace {

using namespace wstest;
using namespace eatest;
using wswidgettest::WidgetNewMain;

// An application listener that can veto a cursor move.
class EaVeto : public VEZU::CWmWindowEventAdaptor {
 public:
  bool veto = false;
  BOOL Notify(WmState* pState, const WmEvent& event) override {
    if (veto && event.notify.nType == EDIT_NOTIFY_PRE_CURSOR_MOVE &&
        event.notify.pParam3 != nullptr)
      *static_cast<UINT8*>(event.notify.pParam3) = 1;
    return VEZU::CWmWindowEventAdaptor::Notify(pState, event);
  }
};

// An application listener that answers the clear-key repeat's question.
class EaAcceleratorAnswer : public VEZU::CWmWindowEventAdaptor {
 public:
  UINT8 answer = 0;
  BOOL Notify(WmState* pState, const WmEvent& event) override {
    if (event.notify.nType == EDITAREA_NOTIFY_PREPROCESS_CKEY_ACCELERATOR &&
        event.notify.pParam3 != nullptr)
      *static_cast<UINT8*>(event.notify.pParam3) = answer;
    return VEZU::CWmWindowEventAdaptor::Notify(pState, event);
  }
};

// A main window with an edit area of the style at (0, y, 240, h), drawn
// once (which starts its editing) and focused.
struct EaRig {
  NotifySpy spy;
  EaVeto veto;
  EaAcceleratorAnswer answer;
  HWIN main = -1;
  CWsEditArea* a = nullptr;
  HWIN h = -1;
  explicit EaRig(INT32 style = 0, int y = 40, int height = 120) {
    main = WidgetNewMain();
    WsListenerVector app;
    app.push_back(&veto);
    app.push_back(&answer);
    app.push_back(&spy);
    a = CWsEditArea::Create(main, style, 0, y, 240, height, &app);
    if (a == nullptr) return;
    h = a->GetHandle();
    Mgr()->_SetFocusWindow(h, __FILE__, __LINE__);
    Draw();
  }
  ~EaRig() {
    if (main != -1 && Mgr()->IsWindowValid(main)) WmManagerDestroyWindow(Mgr(), main, TRUE, FALSE);
  }
  void Draw() { Mgr()->_DrawWindow(main, TRUE, __FILE__, __LINE__); }
  void Append(const std::u16string& text) {
    std::vector<MCHAR> t = EaText(text);
    a->AppendText(t.data());
  }
  // Appends the text and draws the window again, so its lines are laid out.
  void Show(const std::u16string& text) {
    Append(text);
    Draw();
  }
  // A finger let go at (x, y); true when the area took the release.
  bool Release(int x, int y);
  size_t Notified(UINT16 code) const {
    size_t n = 0;
    for (const NotifyRecord& r : spy.records)
      if (r.hSrc == h && r.code == code) ++n;
    return n;
  }
  int Cursor() const {
    int pos = -1;
    a->GetCursorPosByPageConcept(&pos);
    return pos;
  }
};

WmEvent EaTouch(CWsEditArea* a, UINT16 type, INT16 x, INT16 y) {
  WmEvent e = wminput::TouchEvent(type, x, y).Record();
  e.touch.hDestWindow = a->GetHandle();
  e.touch.rectX = x;
  e.touch.rectY = y;
  return e;
}

bool EaRig::Release(int x, int y) {
  WmEvent rel = EaTouch(a, EV_TOUCH_RELEASED, (INT16)x, (INT16)y);
  return a->TouchReleased(WindowSetState(), rel) != FALSE;
}

// Runs the body on a fresh rig of the style and place in the widget rig. The
// main windows stay, so their blocks are left on the heap.
KnStopReason RunEaRig(const std::function<void(EaRig&)>& body, INT32 style = 0, int y = 40,
                      int height = 120) {
  return RunWidgetRig([&] {
    harness::ExpectHeapBlocksLeft();
    EaRig r(style, y, height);
    TASK_ASSERT(ASSERT_NE(r.a, nullptr));
    body(r);
  });
}

TEST(WsEditArea, CreateGivesTypeClassAndLayout) {
  EXPECT_EQ(KN_STOP_IDLE, RunEaRig([](EaRig& r) {
              EXPECT_EQ(r.a->GetWindowType(), WINDOW_EDITAREA);
              EXPECT_STREQ(r.a->GetClassName(), "CWsEditArea");
              EXPECT_EQ(r.a->GetPageCount(), 1);
              EXPECT_EQ(r.a->GetCurPage(), 0);
              EXPECT_TRUE(r.a->IsInitialized());
              // The scroll bar takes the window's right edge; the text sits
              // inside the box.
              const WmRect s = r.a->GetScrollRect(), t = r.a->GetDisplayTextRect();
              const WmRect b = r.a->GetTextBoxRect();
              EXPECT_EQ(s.x + s.w, 240);
              EXPECT_EQ(s.h, 120);
              EXPECT_GT(t.x, b.x);
              EXPECT_LE(t.x + t.w, s.x);
              EXPECT_EQ(r.a->GetOneLineHeight(), 25);
              // No scroll bar: the text takes the room.
              CWsEditArea* n =
                  CWsEditArea::Create(r.main, EDITAREA_STYLE_NOSCROLL, 0, 170, 240, 60);
              TASK_ASSERT(ASSERT_NE(n, nullptr));
              EXPECT_EQ(n->GetScrollRect().w, 0);
              EXPECT_FALSE(n->IsScrollDrawn());
              capture::ExpectReports(ASSERTION_REQUIRE, "__WsVerifyWindow(hWinParent)");
              EXPECT_EQ(CWsEditArea::Create(-1, 0, 0, 0, 240, 60), nullptr);
            }));
}

TEST(WsEditArea, PagesHoldTheirOwnLimitsAndPositionsSpanThem) {
  EXPECT_EQ(KN_STOP_IDLE, RunEaRig([](EaRig& r) {
              capture::ExpectReports(ASSERTION_REQUIRE, "length>0");
              EXPECT_FALSE(r.a->SetLimitLengthAndInitText(0));
              // After the start the limit applies to new pages only.
              EXPECT_TRUE(r.a->SetLimitLengthAndInitText(5));
              std::vector<MCHAR> t = EaText(u"hello world");
              EXPECT_TRUE(r.a->AppendText(t.data()));  // cut to the page
              EXPECT_EQ(EaWhole(r.a), u"hello world");
              EXPECT_TRUE(r.a->AppendNewPage(TRUE));
              EXPECT_EQ(r.a->GetPageCount(), 2);
              EXPECT_EQ(r.a->GetCurPageOffset(), 11);
              std::vector<MCHAR> u = EaText(u"abcdefg");
              EXPECT_TRUE(r.a->AppendText(u.data()));
              EXPECT_EQ(EaWhole(r.a), u"hello worldabcde");  // the new page holds 5
              EXPECT_EQ(r.a->GetRemainLength(), 0);
              EXPECT_EQ(r.a->GetTextLength(), 5);
              // Positions of the whole text belong to pages.
              struct Case {
                int pos, page;
              };
              for (Case c : {Case{0, 0}, Case{10, 0}, Case{11, 1}, Case{16, 1}, Case{99, 1}})
                EXPECT_EQ(r.a->GetPageNum(c.pos), c.page) << c.pos;
              EXPECT_EQ(r.a->GetPageOffset(1), 11);
              // Moving the cursor into the first page makes it current.
              EXPECT_TRUE(r.a->SetCursorPosByPageConcept(3));
              EXPECT_EQ(r.a->GetCurPage(), 0);
              EXPECT_EQ(r.Cursor(), 3);
              EXPECT_EQ(r.a->GetRemainLength(), 1024 - 11);
              // A deletion across the page border takes from both.
              EXPECT_TRUE(r.a->DeleteText(13, 9));
              EXPECT_EQ(EaWhole(r.a), u"hello worcde");
              EXPECT_EQ(r.a->GetPageLength(0), 9);
              EXPECT_EQ(r.a->GetPageLength(1), 3);
              EXPECT_EQ(r.Cursor(), 9);  // where the text went
              EXPECT_FALSE(r.a->DeleteText(4, 4));
              // Deleting the current page makes the one at its index current.
              EXPECT_TRUE(r.a->SetCursorPosByPageConcept(3));
              EXPECT_EQ(r.a->GetCurPage(), 0);
              EXPECT_TRUE(r.a->DeletePage(0));
              EXPECT_EQ(r.a->GetPageCount(), 1);
              EXPECT_EQ(EaWhole(r.a), u"cde");
              EXPECT_EQ(r.a->GetCurPage(), 0);
              EXPECT_FALSE(r.a->DeletePage(3));
              // Without any page the text reads back empty.
              EXPECT_TRUE(r.a->DeletePage(0));
              EXPECT_EQ(r.a->GetPageCount(), 0);
              MCHAR buf[4] = {'x', 'x', 'x', 0};
              EXPECT_TRUE(r.a->GetTextAndConvertSymbol(buf, 3));
              EXPECT_EQ(buf[0], 0);
            }));
}

TEST(WsEditArea, TheFirstLimitMakesTheFirstPageAlsoInTheComposerStyle) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();
              const HWIN main = WidgetNewMain();
              TASK_ASSERT(ASSERT_NE(main, -1));
              for (INT32 style : {0, EDITAREA_STYLE_UC}) {
                CWsEditArea* a = CWsEditArea::Create(main, style, 0, 40, 240, 120);
                TASK_ASSERT(ASSERT_NE(a, nullptr));
                EXPECT_TRUE(a->SetLimitLengthAndInitText(160));
                // A second limit before the first drawing: the composer's
                // single page stays, another area's starts again.
                EXPECT_TRUE(a->SetLimitLengthAndInitText(70));
                Mgr()->_DrawWindow(main, TRUE, __FILE__, __LINE__);
                TASK_ASSERT(ASSERT_TRUE(a->IsInitiaized()));
                EXPECT_EQ(a->GetPageCount(), 1);
                EXPECT_EQ(a->GetLimitLengthByCompute(), style == 0 ? 70 : 160) << style;
                WmManagerDestroyWindow(Mgr(), a->GetHandle(), TRUE, FALSE);
              }
              WmManagerDestroyWindow(Mgr(), main, TRUE, FALSE);
            }));
}

TEST(WsEditArea, ObjectsTakeOnePlaceButNoLength) {
  EXPECT_EQ(KN_STOP_IDLE, RunEaRig([](EaRig& r) {
              r.Append(u"ab");
              EXPECT_TRUE(r.a->InsertObjectAndChangeIndicator(
                  1, CObjectInfo::CreateObject(WM_OBJECT_PAGELINE)));
              EXPECT_TRUE(r.a->InsertObjectAndChangeIndicator(
                  EDITAREA_NO_PAGE, CObjectInfo::CreateObject(WM_OBJECT_IMAGE)));
              EXPECT_EQ(EaWhole(r.a), std::u16string(u"a\uFFFCb\uFFFC"));
              EXPECT_EQ(r.a->GetTextLength(), 2);
              EXPECT_EQ(r.a->GetObjectTypeAt(1), WM_OBJECT_PAGELINE);
              EXPECT_EQ(r.a->GetObjectTypeAt(3), WM_OBJECT_IMAGE);
              EXPECT_EQ(r.a->GetObjectTypeAt(0), WM_OBJECT_TEXT);
              // The clear key takes the image before the cursor; the page
              // line keeps its kind.
              EaStroke(EDITAREA_KEY_CLEAR);
              EXPECT_EQ(EaWhole(r.a), std::u16string(u"a\uFFFCb"));
              EXPECT_EQ(r.a->GetObjectTypeAt(1), WM_OBJECT_PAGELINE);
              EXPECT_TRUE(r.a->DeleteText(1, 2));
              EXPECT_EQ(EaWhole(r.a), u"ab");
              EXPECT_EQ(r.a->GetObjectTypeAt(1), WM_OBJECT_TEXT);
              // A null item inserts nothing.
              EXPECT_EQ(r.a->InsertObject(0, nullptr), EDITAREA_INSERT_FAIL);
              EXPECT_EQ(r.a->InsertObject(9, nullptr), EDITAREA_INSERT_FAIL);
            }));
}

TEST(WsEditArea, InsertionsReportWhatFitsAndPositionsFindTheirPages) {
  EXPECT_EQ(KN_STOP_IDLE, RunEaRig([](EaRig& r) {
              // Pages of 5, 0 and 7 characters; the last two of 7 at most.
              std::vector<MCHAR> five = EaText(u"hello"), seven = EaText(u"abcdefg");
              EXPECT_TRUE(r.a->AppendText(five.data()));
              EXPECT_TRUE(r.a->SetLimitLengthAndInitText(7));
              EXPECT_TRUE(r.a->AppendNewPage(TRUE));
              EXPECT_TRUE(r.a->AppendNewPage(TRUE));
              EXPECT_TRUE(r.a->AppendText(seven.data()));
              struct Case {
                int pos, page;
              };
              // The end of a page that is not the last belongs to the next
              // one; the empty page is passed over.
              for (Case c : {Case{4, 0}, Case{5, 2}, Case{11, 2}, Case{100, 2}})
                EXPECT_EQ(r.a->GetPageNum(c.pos), c.page) << c.pos;
              EXPECT_EQ(r.a->GetPageOffset(2), 5);
              EXPECT_TRUE(r.a->SetCurPage(0));
              EXPECT_TRUE(r.a->SetCurPage(EDITAREA_NO_PAGE));  // the last page
              EXPECT_EQ(r.a->GetCurPage(), 2);
              EXPECT_FALSE(r.a->SetCurPage(3));
              // What an insertion reports: all of it, the part that fitted,
              // or nothing.
              auto insert = [&](int index, const std::u16string& text) {
                std::vector<MCHAR> t = EaText(text);
                CObjectInfo* item = CObjectInfo::CreateText(t.data(), -1);
                const int answer = r.a->InsertObject(index, item);
                delete item;
                return answer;
              };
              EXPECT_EQ(insert(EDITAREA_NO_PAGE, u"x"), EDITAREA_INSERT_FAIL);  // page full
              EXPECT_TRUE(r.a->DeleteText(12, 7));  // either order: "abcdefg" keeps "ab"
              EXPECT_EQ(EaWhole(r.a), u"helloab");
              EXPECT_FALSE(r.a->DeleteText(6, 6));
              EXPECT_EQ(insert(EDITAREA_NO_PAGE, u"12"), EDITAREA_INSERT_SUCCEED);
              EXPECT_EQ(insert(EDITAREA_NO_PAGE, u"3456"), EDITAREA_CUT_AND_INSERT_SUCCEED);
              EXPECT_EQ(EaWhole(r.a), u"helloab12345");
              EXPECT_EQ(insert(-1, u"y"), EDITAREA_INSERT_FAIL);
              EXPECT_EQ(insert(13, u"y"), EDITAREA_INSERT_FAIL);  // past the text
              EXPECT_EQ(insert(0, u"y"), EDITAREA_INSERT_SUCCEED);
              EXPECT_EQ(EaWhole(r.a), u"yhelloab12345");
            }));
}

TEST(WsEditArea, AGsmAreaTakesTextAsGsmCanSendIt) {
  EXPECT_EQ(KN_STOP_IDLE, RunEaRig([](EaRig& r) {
              // In Unicode the text goes in as it is.
              std::vector<MCHAR> t = EaText(u"\u0101\u4E2Dx");
              EXPECT_TRUE(r.a->InsertText(t.data()));
              EXPECT_EQ(EaWhole(r.a), u"\u0101\u4E2Dx");
              // In GSM a letter the alphabet lacks becomes its base letter and
              // a character it cannot send '?'; the caller's text is converted.
              r.a->SetCharacterModeByCompute(EDIT_CHARACTER_GSM);
              std::vector<MCHAR> u = EaText(u"\u0101\u4E2D\u00E9");
              EXPECT_TRUE(r.a->InsertText(u.data()));
              EXPECT_EQ(EaWhole(r.a), u"\u0101\u4E2Dxa?\u00E9");
              EXPECT_EQ(u[0], u'a');
              std::vector<MCHAR> v = EaText(u"\u014Dk");
              EXPECT_TRUE(r.a->SetTextByComputeEx(v.data()));
              EXPECT_EQ(EaWhole(r.a), u"ok");
            }));
}

TEST(WsEditArea, AModeTheEngineReportsIsKeptForTheNextEditor) {
  EXPECT_EQ(KN_STOP_IDLE, RunEaRig([](EaRig& r) {
              for (WsEditInputMode mode : {EDIT_INPUTMODE_T9, EDIT_INPUTMODE_ALPHA}) {
                EXPECT_TRUE(r.a->ChangeInputModeAndIndicator(mode));
                EXPECT_EQ(WsGetSavedInputModeForSEA(), (int)mode);
              }
            }));
}

TEST(WsEditArea, ClearKeyAndSelectionNotifyTheApplication) {
  EXPECT_EQ(KN_STOP_IDLE, RunEaRig([](EaRig& r) {
              r.a->ChangeInputModeAndIndicator(EDIT_INPUTMODE_NUMERIC);
              EaStroke(EDITAREA_KEY_CLEAR);
              EXPECT_EQ(r.Notified(EDITAREA_NOTIFY_CLEAR_IN_EMPTY_TEXT), 1u);
              for (char c : std::string("12345")) EaStroke((UINT16)c);
              EXPECT_EQ(EaWhole(r.a), u"12345");
              EXPECT_EQ(r.Notified(EDIT_NOTIFY_CHAR_COMPOSITIONED), 5u);
              // Select the two characters before the cursor, then type.
              EXPECT_TRUE(r.a->SetCursorPosByCompute(3));
              r.a->StartBlock();
              EaStroke(EDITAREA_KEY_LEFT);
              EaStroke(EDITAREA_KEY_LEFT);
              int start = 0, length = 0;
              EXPECT_TRUE(r.a->GetBlockRange(&start, &length));
              EXPECT_EQ(start, 1);
              EXPECT_EQ(length, 2);
              EaStroke('9');
              EXPECT_EQ(EaWhole(r.a), u"1945");
              EXPECT_GE(r.Notified(EDITAREA_NOTIFY_BLOCK_SELECT_OFF), 1u);
              EXPECT_FALSE(r.a->IsBlocked());
              // Without the accelerator a held clear key empties the page.
              r.a->EnableKeyAccelerator(FALSE);
              Key(EV_KEY_PRESSED, EDITAREA_KEY_CLEAR);
              Key(EV_KEY_LONGPRESSED, EDITAREA_KEY_CLEAR);
              Key(EV_KEY_RELEASED, EDITAREA_KEY_CLEAR);
              EXPECT_EQ(EaWhole(r.a), u"");
              EXPECT_EQ(r.a->GetRemainLength(), 1024);
            }));
}

TEST(WsEditArea, TextWrapsAtWordsAndAtTheLineBreakSymbol) {
  EXPECT_EQ(KN_STOP_IDLE, RunEaRig([](EaRig& r) {
              r.Show(u"ab\u20AFcd");
              EXPECT_EQ(r.a->GetTextLineCount(), 2);
              // In symbol mode the symbol reads back as a line feed.
              r.a->SetInputMode(EDIT_INPUTMODE_SYMBOL);
              MCHAR buf[16] = {};
              EXPECT_TRUE(r.a->GetTextAndConvertSymbol(buf, 15));
              EXPECT_EQ(buf[2], 0x000A);
              r.a->SetInputMode(EDIT_INPUTMODE_NUMERIC);
              // Words longer than a line wrap at spaces: no line ends
              // inside a word.
              r.a->ClearText();
              std::u16string words;
              for (int i = 0; i < 12; i++) words += u"word" + std::u16string(1, u'a' + i) + u" ";
              r.Append(words);
              r.Draw();
              const int lines = r.a->GetTextLineCount();
              EXPECT_GE(lines, 3);
              // Every line but the last ends in a space.
              const MCHAR* whole = r.a->GetText();
              for (int i = 0; i + 1 < lines; i++) {
                int start = 0, length = 0;
                ASSERT_TRUE(WmTextLineGetRange(r.a->GetHText(), i, &start, &length));
                EXPECT_EQ(whole[start + length - 1], (MCHAR)' ') << i;
              }
              EXPECT_TRUE(r.a->IsCursorInLastLine());
              EXPECT_FALSE(r.a->IsCursorInFirstLine());
            }));
}

TEST(WsEditArea, ScrollingFollowsTheCursorAndOverscrollSpringsBack) {
  EXPECT_EQ(KN_STOP_IDLE, RunEaRig(
                              [](EaRig& r) {
                                std::u16string lines;
                                for (int i = 0; i < 10; i++)
                                  lines += u"line" + std::u16string(1, u'0' + i) + u"\u20AF";
                                r.Show(lines);
                                // The cursor at the end: the last line is shown.
                                EXPECT_GT(r.a->GetScrollY(), 0);
                                EXPECT_TRUE(r.a->IsDisplayedAtEndPosition());
                                // Scrolling to the top hides the cursor, which stays put.
                                EXPECT_TRUE(r.a->ScrollMove(-50));
                                EXPECT_EQ(r.a->GetScrollY(), 0);
                                EXPECT_TRUE(r.a->IsCursorDisabled());
                                EXPECT_EQ(r.Cursor(), (int)lines.size());
                                // Beyond the end it stops at the end.
                                EXPECT_TRUE(r.a->ScrollMove(100000));
                                EXPECT_TRUE(r.a->IsDisplayedAtEndPosition());
                                // A drag down at the top: the library's tension effect pulls
                                // the text past its start (the text itself stays at its
                                // start); let go, it springs back on its own.
                                r.a->EnableTensionEffect(TRUE);
                                r.a->ScrollMove(0);
                                r.Draw();
                                WmEvent press = EaTouch(r.a, EV_TOUCH_PRESSED, 50, 40);
                                r.a->TouchPressed(WindowSetState(), press);
                                // Pressed, the effect is on; drawn at its start, it may begin.
                                EXPECT_TRUE(CWsLibGetTensionReady());
                                WmEvent m = EaTouch(r.a, EV_TOUCH_MOVE, 50, 60);
                                m.touch.startY = 40;
                                m.touch.prevY = 40;
                                EXPECT_TRUE(r.a->TouchMoved(WindowSetState(), m));
                                EXPECT_TRUE(CWsLibGetTensionEffect());
                                EXPECT_EQ(gTensionEffect.hWinTension, r.h);
                                EXPECT_LT(gTensionEffect.tensionStartYPos, 0);
                                EXPECT_EQ(r.a->GetScrollY(), 0);
                                WmEvent rel = EaTouch(r.a, EV_TOUCH_RELEASED, 50, 60);
                                rel.touch.bMoved = TRUE;
                                r.a->TouchReleased(WindowSetState(), rel);
                                AdvanceMs(2000);
                                EXPECT_FALSE(CWsLibGetTensionEffect());
                                EXPECT_EQ(gTensionEffect.tensionStartYPos, 0);
                                EXPECT_EQ(r.a->GetScrollY(), 0);
                                // A drag up scrolls the text by the finger's movement.
                                r.a->TouchPressed(WindowSetState(), press);
                                m = EaTouch(r.a, EV_TOUCH_MOVE, 50, 30);
                                m.touch.startY = 50;
                                m.touch.prevY = 50;
                                EXPECT_TRUE(r.a->TouchMoved(WindowSetState(), m));
                                EXPECT_EQ(r.a->GetScrollY(), 20);
                                EXPECT_FALSE(CWsLibGetTensionEffect());
                              },
                              0, 40, 80));
}

TEST(WsEditArea, CursorKeysCrossLinesAndPagesAndASelectionStaysInItsPage) {
  EXPECT_EQ(KN_STOP_IDLE, RunEaRig([](EaRig& r) {
              r.Show(u"abcdef\u20AFxy\u20AFlmnopq");
              EXPECT_EQ(r.a->GetTextLineCount(), 3);
              r.a->SetCursorPosByCompute(4);  // "abcd|ef"
              EaStroke(EDITAREA_KEY_DOWN);
              EXPECT_EQ(r.Cursor(), 9);  // a short line: its end
              EaStroke(EDITAREA_KEY_DOWN);
              EXPECT_EQ(r.Cursor(), 12);  // column 2 of the last line
              EaStroke(EDITAREA_KEY_DOWN);
              EXPECT_EQ(r.Cursor(), 16);  // the last line: to the end
              EaStroke(EDITAREA_KEY_UP);
              EXPECT_EQ(r.Cursor(), 9);
              Key(EV_KEY_PRESSED, EDITAREA_KEY_UP);
              Key(EV_KEY_LONGPRESSED, EDITAREA_KEY_UP);
              Key(EV_KEY_RELEASED, EDITAREA_KEY_UP);
              EXPECT_EQ(r.Cursor(), 0);
              EXPECT_TRUE(r.a->IsCursorInFirstLine());
              // A vetoed move does not happen.
              r.veto.veto = true;
              EXPECT_FALSE(r.a->MoveCursorTo(EDITAREA_CURSOR_MOVE_RIGHT));
              EXPECT_EQ(r.Cursor(), 0);
              r.veto.veto = false;
              // Only the program's moves ask first; the keys move at once.
              EXPECT_EQ(r.Notified(EDIT_NOTIFY_PRE_CURSOR_MOVE), 1u);
              // A second page: right at the end of the first moves into it.
              EXPECT_TRUE(r.a->AppendNewPage(FALSE));
              r.Append(u"ZZ");
              EXPECT_EQ(r.a->GetCurPage(), 1);
              r.a->SetCursorPosByCompute(15);
              EXPECT_EQ(r.a->GetCurPage(), 0);
              EXPECT_TRUE(r.a->MoveCursorTo(EDITAREA_CURSOR_MOVE_RIGHT));
              EXPECT_EQ(r.Cursor(), 16);
              EXPECT_EQ(r.a->GetCurPage(), 0);  // at the end of page 0
              // Right at the end of a page: the same place, in the next page.
              EXPECT_TRUE(r.a->MoveCursorTo(EDITAREA_CURSOR_MOVE_RIGHT));
              EXPECT_EQ(r.a->GetCurPage(), 1);
              EXPECT_EQ(r.Cursor(), 16);
              EXPECT_TRUE(r.a->MoveCursorTo(EDITAREA_CURSOR_MOVE_RIGHT));
              EXPECT_EQ(r.Cursor(), 17);
              // Left at the start of page 1 goes back to page 0.
              EXPECT_TRUE(r.a->MoveCursorTo(EDITAREA_CURSOR_MOVE_LEFT));
              EXPECT_TRUE(r.a->MoveCursorTo(EDITAREA_CURSOR_MOVE_LEFT));
              EXPECT_EQ(r.a->GetCurPage(), 0);
              EXPECT_EQ(r.Cursor(), 16);
              // A selection started at the start of page 1 stays in it.
              EXPECT_TRUE(r.a->MoveCursorTo(EDITAREA_CURSOR_MOVE_RIGHT));
              EXPECT_EQ(r.a->GetCurPage(), 1);
              r.a->StartBlock();
              EXPECT_TRUE(r.a->MoveCursorTo(EDITAREA_CURSOR_MOVE_LEFT));
              EXPECT_EQ(r.Cursor(), 16);  // no move out of the page
              EXPECT_EQ(r.a->GetCurPage(), 1);
              EXPECT_TRUE(r.a->MoveCursorTo(EDITAREA_CURSOR_MOVE_RIGHT_LONG));
              EXPECT_EQ(r.Cursor(), 18);
              int start = 0, length = 0;
              EXPECT_TRUE(r.a->GetBlockRange(&start, &length));
              EXPECT_EQ(start, 16);
              EXPECT_EQ(length, 2);
              EXPECT_EQ(r.Notified(EDITAREA_NOTIFY_BLOCK_SELECT_ON), 1u);
            }));
}

TEST(WsEditArea, ATouchPlacesTheCursorAndAFirstTouchOnlyFocuses) {
  EXPECT_EQ(KN_STOP_IDLE, RunEaRig([](EaRig& r) {
              r.Show(u"first\u20AFsecond");
              const WmRect tr = r.a->GetDisplayTextRect();
              // The start of the second line.
              const int lh = WmTextLineGetHeight(r.a->GetHText());
              EXPECT_TRUE(r.Release(tr.x, tr.y + lh + 2));
              EXPECT_EQ(r.Cursor(), 6);
              EXPECT_EQ(r.Notified(EDITAREA_NOTIFY_CURSOR_MOVE), 1u);
              // Another window takes the focus; a touch gives it back
              // without moving the cursor.
              CWsEditArea* other = CWsEditArea::Create(r.main, 0, 0, 180, 240, 40);
              TASK_ASSERT(ASSERT_NE(other, nullptr));
              Mgr()->_SetFocusWindow(other->GetHandle(), __FILE__, __LINE__);
              WmEvent ind = EaTouch(r.a, EV_TOUCH_IND, (INT16)tr.x, (INT16)(tr.y + 2));
              EXPECT_TRUE(r.a->TouchIndicated(WindowSetState(), ind));
              EXPECT_TRUE(r.a->IsFocused());
              EXPECT_TRUE(r.Release(tr.x, tr.y + 2));
              EXPECT_EQ(r.Cursor(), 6);
              EXPECT_TRUE(r.Release(tr.x, tr.y + 2));
              EXPECT_EQ(r.Cursor(), 0);
              EXPECT_EQ(r.Notified(EDITAREA_NOTIFY_CURSOR_MOVE), 2u);
              // A touch ends a running selection, and the application hears
              // of it.
              r.a->StartBlock();
              EXPECT_TRUE(r.a->MoveCursorTo(EDITAREA_CURSOR_MOVE_RIGHT));
              int start = 0, length = 0;
              EXPECT_TRUE(r.a->GetBlockRange(&start, &length));
              const size_t offs = r.Notified(EDITAREA_NOTIFY_BLOCK_SELECT_OFF);
              EXPECT_TRUE(r.Release(tr.x, tr.y + lh + 2));
              EXPECT_EQ(r.Cursor(), 6);
              EXPECT_FALSE(r.a->GetBlockRange(&start, &length));
              EXPECT_EQ(r.Notified(EDITAREA_NOTIFY_BLOCK_SELECT_OFF), offs + 1);
            }));
}

// A touch has a place in the text only strictly inside the input box and
// while the area has the focus; a point between the box's border and the
// text rectangle is pulled into the rectangle.
TEST(WsEditArea, ATouchFindsItsPlaceOnlyInsideTheBoxOfAFocusedArea) {
  EXPECT_EQ(KN_STOP_IDLE, RunEaRig([](EaRig& r) {
              r.Show(u"first\u20AFsecond");
              const WmRect tr = r.a->GetDisplayTextRect();
              const int lh = WmTextLineGetHeight(r.a->GetHText());
              struct Case {
                int x, y;
                bool found;
                int pos;
              } cases[] = {
                  {0, tr.y + 2, false, -1},                    // the box's left border
                  {tr.x + 20, 0, false, -1},                   // its top border
                  {tr.x + 20, 120, false, -1},                 // its bottom border
                  {tr.x - 2, tr.y - 1, true, 0},               // above and left of the text
                  {tr.x - 2, tr.y + lh + 2, true, 6},          // left of the second line
                  {tr.x + tr.w + 2, tr.y + lh + 2, true, 12},  // right of the second line
              };
              for (const Case& c : cases) {
                WmEvent e = EaTouch(r.a, EV_TOUCH_RELEASED, (INT16)c.x, (INT16)c.y);
                int pos = -1;
                WmObjectType type = WM_OBJECT_IMAGE;
                EXPECT_EQ(r.a->GetCursorPosByTouchEvent(e, &pos, &type) != FALSE, c.found)
                    << c.x << "," << c.y;
                EXPECT_EQ(pos, c.pos) << c.x << "," << c.y;
              }
              CWsEditArea* other = CWsEditArea::Create(r.main, 0, 0, 180, 240, 40);
              TASK_ASSERT(ASSERT_NE(other, nullptr));
              Mgr()->_SetFocusWindow(other->GetHandle(), __FILE__, __LINE__);
              WmEvent e = EaTouch(r.a, EV_TOUCH_RELEASED, (INT16)(tr.x + 2), (INT16)(tr.y + 2));
              int pos = -1;
              EXPECT_FALSE(r.a->GetCursorPosByTouchEvent(e, &pos, nullptr));
              EXPECT_EQ(pos, -1);
            }));
}

// The letter case follows a touch: a capital at the start of a sentence,
// small letters within one.
TEST(WsEditArea, ATouchSetsTheLetterCaseOfItsPlace) {
  EXPECT_EQ(KN_STOP_IDLE, RunEaRig([](EaRig& r) {
              r.a->SetSmartLetterModeByCompute(EDIT_SMART_LETTERMODE_SENTENCE);
              r.Show(u"ab\u20AFcd");
              EXPECT_EQ(r.a->GetLetterMode(), EDIT_LETTERMODE_SMALL);
              const WmRect tr = r.a->GetDisplayTextRect();
              EXPECT_TRUE(r.Release(tr.x, tr.y + 2));
              EXPECT_EQ(r.Cursor(), 0);
              EXPECT_EQ(r.a->GetLetterMode(), EDIT_LETTERMODE_SHIFT);
              EXPECT_TRUE(r.Release(tr.x + tr.w - 2, tr.y + 2));
              EXPECT_EQ(r.Cursor(), 2);
              EXPECT_EQ(r.a->GetLetterMode(), EDIT_LETTERMODE_SMALL);
            }));
}

// A symbol entered from pinyin keeps the cursor where the finger lets go;
// the release is taken again once the symbol is in.
TEST(WsEditArea, ATouchWhileASymbolComesFromPinyinLeavesTheCursor) {
  EXPECT_EQ(KN_STOP_IDLE, RunEaRig([](EaRig& r) {
              r.Show(u"first");
              const WmRect tr = r.a->GetDisplayTextRect();
              const int end = r.Cursor();
              INT32 on = 1;
              r.a->SetSEAMode(SEAM_bInputSymbolInPY, &on);
              EXPECT_FALSE(r.Release(tr.x, tr.y + 2));
              EXPECT_EQ(r.Cursor(), end);
              EXPECT_EQ(r.Notified(EDITAREA_NOTIFY_CURSOR_MOVE), 0u);
              INT32 off = 0;
              r.a->SetSEAMode(SEAM_bInputSymbolInPY, &off);
              EXPECT_TRUE(r.Release(tr.x, tr.y + 2));
              EXPECT_EQ(r.Cursor(), 0);
              EXPECT_EQ(r.Notified(EDITAREA_NOTIFY_CURSOR_MOVE), 1u);
            }));
}

// A drag keeps a word-completion strip whose word goes on and closes one
// whose word is over, the area drawn again without it.
TEST(WsEditArea, ADragClosesAWordCompletionStripWhoseWordIsOver) {
  EXPECT_EQ(KN_STOP_IDLE, RunEaRig([](EaRig& r) {
              r.a->SetInputModeByCompute(EDIT_INPUTMODE_T9);
              r.Show(u"hel");
              std::vector<MCHAR> w1 = EaText(u"hello"), w2 = EaText(u"help");
              const WCHAR* words[2] = {w1.data(), w2.data()};
              void* ime = r.a->GetImeState();
              WmImeTestSetComposition(ime, 3);
              WmImeTestSetCandidates(ime, words, 2, 1);
              CWsEditWordCompletionWindow* strip =
                  CWsEditWordCompletionWindow::Create(r.a, ime, '5');
              TASK_ASSERT(ASSERT_NE(strip, nullptr));
              const WmRect tr = r.a->GetDisplayTextRect();
              WmEvent m = EaTouch(r.a, EV_TOUCH_MOVE, (INT16)(tr.x + 20), (INT16)(tr.y + 10));
              EXPECT_TRUE(r.a->TouchMoved(WindowSetState(), m));
              EXPECT_EQ(CWsEditWordCompletionWindow::GetInstance(), strip);
              WmImeTestSetComposition(ime, 1);
              m = EaTouch(r.a, EV_TOUCH_MOVE, (INT16)(tr.x + 20), (INT16)(tr.y + 20));
              EXPECT_TRUE(r.a->TouchMoved(WindowSetState(), m));
              EXPECT_EQ(CWsEditWordCompletionWindow::GetInstance(), nullptr);
            }));
}

// A read-only area of ten lines showing four: down from the first line
// brings the cursor to line 4, each line to the top on the way; with the
// last four lines shown and the cursor below line 3, down does nothing;
// up goes back. Other keys are refused.
TEST(WsEditArea, ReadOnlyKeysScrollByLines) {
  EXPECT_EQ(
      KN_STOP_IDLE, RunWidgetRig([] {
        harness::ExpectHeapBlocksLeft();
        int lh = 0;
        {
          // The line height, for an area that shows four lines.
          EaRig probe(0);
          TASK_ASSERT(ASSERT_NE(probe.a, nullptr));
          lh = WmTextLineGetHeight(probe.a->GetHText());
        }
        TASK_ASSERT(ASSERT_GT(lh, 0));
        EaRig r(EDITAREA_STYLE_READONLY, 40, 4 * lh + 6);
        TASK_ASSERT(ASSERT_NE(r.a, nullptr));
        std::u16string lines;
        for (int i = 0; i < 10; i++) {
          if (i > 0) lines += u"\u20AF";
          lines += u"row" + std::u16string(1, u'0' + i);
        }
        r.Append(lines);
        r.a->SetCursorPosByCompute(0);
        r.Draw();
        TASK_ASSERT(ASSERT_EQ(r.a->GetTextLineCount(), 10));
        TASK_ASSERT(ASSERT_EQ(r.a->GetTextRectHeight() / lh, 4));
        auto line = [&] { return WmTextLineGetIndex(r.a->GetHText(), r.Cursor()); };
        EaStroke(EDITAREA_KEY_DOWN);
        EXPECT_EQ(line(), 4);
        EXPECT_EQ(r.a->GetScrollY(), 4 * lh);
        // Characters and the clear key are refused.
        EaStroke('5');
        EaStroke(EDITAREA_KEY_CLEAR);
        EXPECT_EQ(EaWhole(r.a), lines);
        // The last four lines shown, the cursor on line 7: no further.
        EaStroke(EDITAREA_KEY_DOWN);
        EaStroke(EDITAREA_KEY_DOWN);
        EaStroke(EDITAREA_KEY_DOWN);
        EXPECT_EQ(line(), 7);
        r.a->ScrollMove(6 * lh);
        BOOL consumed = FALSE;
        EXPECT_FALSE(r.a->CursorMoveForReadOnly(EV_KEY_RELEASED, EDITAREA_KEY_DOWN, &consumed));
        EXPECT_TRUE(consumed);
        EXPECT_EQ(line(), 7);
        // Up from the last page walks back to it, then line by line.
        EaStroke(EDITAREA_KEY_UP);
        EXPECT_LT(r.a->GetScrollY(), 6 * lh);
        EXPECT_LT(line(), 7);
        // A long up goes to the start.
        Key(EV_KEY_PRESSED, EDITAREA_KEY_UP);
        Key(EV_KEY_LONGPRESSED, EDITAREA_KEY_UP);
        Key(EV_KEY_RELEASED, EDITAREA_KEY_UP);
        EXPECT_EQ(r.Cursor(), 0);
        EXPECT_EQ(r.a->GetScrollY(), 0);
      }));
}

TEST(WsEditArea, GuideTextShowsOnlyWhileEmptyAndLetterModeLocks) {
  EXPECT_EQ(KN_STOP_IDLE, RunEaRig([](EaRig& r) {
              capture::ExpectReports(ASSERTION_REQUIRE, "text");
              EXPECT_FALSE(r.a->SetInitGuideText(nullptr, FALSE));
              std::vector<MCHAR> g = EaText(u"Write a note");
              EXPECT_TRUE(r.a->SetInitGuideText(g.data(), FALSE));
              // Focused with the default display type: not shown.
              EXPECT_FALSE(r.a->IsNeededToDisplayInitGuideText());
              r.a->SetInitGuideTextDisplayType(EDIT_INITGUIDETEXT_DISPLAY_NONINPUTTEXT);
              EXPECT_TRUE(r.a->IsNeededToDisplayInitGuideText());
              r.Append(u"x");
              EXPECT_FALSE(r.a->IsNeededToDisplayInitGuideText());
              // The letter mode as the application sets and reads it.
              struct Case {
                int set, get;
              };
              for (Case c : {Case{EDITAREA_LETTERMODE_SMALL, EDITAREA_LETTERMODE_SMALL},
                             Case{EDITAREA_LETTERMODE_CAPITAL, EDITAREA_LETTERMODE_CAPITAL},
                             Case{EDITAREA_LETTERMODE_NORMAL, EDITAREA_LETTERMODE_NORMAL},
                             Case{7, EDITAREA_LETTERMODE_NORMAL}}) {
                r.a->SetLetterModeForExternalUse(c.set);
                int mode = -1;
                EXPECT_TRUE(r.a->GetLetterModeForExternalUse(&mode));
                EXPECT_EQ(mode, c.get) << c.set;
              }
            }));
}

TEST(WsEditArea, ADialogMakesItsEditAreaRowWithLimitAndMode) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();
              const HWIN main = WidgetNewMain();
              TASK_ASSERT(ASSERT_NE(main, -1));
              WsCreateEditAreaStruct rec = {};
              rec.type = WINDOW_EDITAREA;
              rec.rcWin = {0, 0, 240, 80};
              rec.hWinParent = 1;
              rec.inputMode = EDIT_INPUTMODE_NUMERIC;
              rec.lengthLimit = 30;
              WsDialogItem rows[2] = {};
              rows[0].pCreateStruct = &rec;
              rows[1].pCreateStruct = nullptr;
              DlgDialog dlg{};
              dlg.pItem = rows;
              CWsDialog* d =
                  CWsDialog::Create(main, 0, &dlg, 0, 40, 240, 100,
                                    TDialogCallerEventListener{nullptr, nullptr, nullptr});
              TASK_ASSERT(ASSERT_NE(d, nullptr));
              CWsEditArea* a = CWsEditArea::FromHandle(d->GetFirstItem());
              TASK_ASSERT(ASSERT_NE(a, nullptr));
              EXPECT_EQ(a->GetLimitLengthByCompute(), 30);
              EXPECT_EQ(a->GetInputMode(), EDIT_INPUTMODE_NUMERIC);
              Mgr()->_DestroyWindow(main, TRUE, 0, __FILE__, __LINE__);
            }));
}

// "1234" in the area and the clear key pressed and held, with the
// accelerator on and the application answering `answer`.
void EaHoldClear(EaRig& r, UINT8 answer) {
  r.answer.answer = answer;
  r.a->EnableKeyAccelerator(TRUE);
  r.Append(u"1234");
  Key(EV_KEY_PRESSED, EDITAREA_KEY_CLEAR);
  Key(EV_KEY_LONGPRESSED, EDITAREA_KEY_CLEAR);
}

// A held clear key with the accelerator on, answered `answer`: the text
// left and how often the application heard of a deletion.
void EaHeldClear(UINT8 answer, const char16_t* left, size_t cleared) {
  EXPECT_EQ(KN_STOP_IDLE, RunEaRig([=](EaRig& r) {
              EaHoldClear(r, answer);
              Key(EV_KEY_RELEASED, EDITAREA_KEY_CLEAR);
              EXPECT_EQ(EaWhole(r.a), left);
              EXPECT_EQ(r.Notified(EDITAREA_NOTIFY_PREPROCESS_CKEY_ACCELERATOR), 1u);
              EXPECT_EQ(r.Notified(EDITAREA_NOTIFY_CLEAR_CHAR_BY_ACCELERATOR), cleared);
            }));
}

TEST(WsEditArea, AHeldClearAnsweredOnceDeletesOneCharacter) { EaHeldClear(1, u"123", 1u); }

TEST(WsEditArea, AHeldClearAnsweredNeitherDeletesNothing) { EaHeldClear(3, u"1234", 0u); }

// Answered 0 the held clear key deletes now and repeats, answered 2 it only
// repeats; the release stops the repeat.
TEST(WsEditArea, AHeldClearAnsweredToRepeatStartsTheAccelerator) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();
              const struct {
                UINT8 answer;
                const char16_t* left;
                size_t cleared;
              } rows[] = {{0, u"123", 1u}, {2, u"1234", 0u}};
              for (const auto& row : rows) {
                EaRig r(0);
                TASK_ASSERT(ASSERT_NE(r.a, nullptr));
                EaHoldClear(r, row.answer);
                EXPECT_EQ(EaWhole(r.a), row.left) << (int)row.answer;
                EXPECT_TRUE(r.a->IsKeyAcceleratorStarted()) << (int)row.answer;
                EXPECT_EQ(r.Notified(EDITAREA_NOTIFY_CLEAR_CHAR_BY_ACCELERATOR), row.cleared);
                Key(EV_KEY_RELEASED, EDITAREA_KEY_CLEAR);
                EXPECT_FALSE(r.a->IsKeyAcceleratorStarted()) << (int)row.answer;
                EXPECT_EQ(EaWhole(r.a), row.left) << (int)row.answer;
              }
            }));
}

TEST(WsEditArea, TitleNeedsItsStyleAndFewerThan128Characters) {
  EXPECT_EQ(KN_STOP_IDLE,
            RunEaRig(
                [](EaRig& r) {
                  EXPECT_EQ(r.a->GetTitleRect().h, 28);
                  std::u16string t127(127, u't');
                  std::vector<MCHAR> ok = EaText(t127);
                  EXPECT_TRUE(r.a->SetTitleTextByCompute(ok.data()));
                  MCHAR back[130] = {};
                  EXPECT_TRUE(r.a->GetTitleTextByCompute(back));
                  EXPECT_EQ(std::u16string((const char16_t*)back), t127);
                  std::vector<MCHAR> tooLong = EaText(std::u16string(128, u'x'));
                  EXPECT_FALSE(r.a->SetTitleTextByCompute(tooLong.data()));
                  EXPECT_FALSE(WsLines("Exceed the maximum length").empty());
                  // Without the style there is no title.
                  CWsEditArea* plain = CWsEditArea::Create(r.main, 0, 0, 180, 240, 40);
                  TASK_ASSERT(ASSERT_NE(plain, nullptr));
                  EXPECT_FALSE(plain->SetTitleTextByCompute(ok.data()));
                  EXPECT_FALSE(WsLines("style is invalid").empty());
                  capture::ExpectReports(ASSERTION_REQUIRE,
                                         "(GetWindowStyle() & EDITAREA_STYLE_TITLE_TOP)");
                  EXPECT_FALSE(plain->GetTitleTextByCompute(back));
                },
                EDITAREA_STYLE_TITLE_TOP));
}

TEST(WsEditArea, ChangesMadeThroughTheEngineAreTakenBack) {
  EXPECT_EQ(KN_STOP_IDLE, RunEaRig([](EaRig& r) {
              r.Append(u"ab");
              EXPECT_TRUE(r.a->AppendNewPage(TRUE));
              r.Append(u"cd");
              // A popup edits the current page through the engine, then asks
              // the edit area to take the change.
              void* ime = r.a->GetImeState();
              TASK_ASSERT(ASSERT_NE(ime, nullptr));
              EXPECT_EQ(WmImeGetText(ime), r.a->GetPage(1)->pmszData);
              const WCHAR xy[] = {'x', 'y'};
              EXPECT_EQ(WmImeInsertText(ime, xy, 2), 2);
              EXPECT_TRUE(r.a->ParseStateInfo(0));
              EXPECT_EQ(EaWhole(r.a), u"abcdxy");
              EXPECT_EQ(r.Cursor(), 6);
              EXPECT_EQ(r.a->GetPage(1)->length, 4);
              EXPECT_EQ(r.a->GetRemainLength(), 1024 - 4);
              EXPECT_FALSE(r.a->ParseStateInfo(0));  // nothing new
              // Read without asking: the next operation takes it back too.
              WmImeSetCursorPos(ime, 0);
              EXPECT_EQ(r.Cursor(), 2);
              // The editor's remaining-length computation lands in the page.
              r.a->SetUserCapacity(20);
              r.a->SetUserRemainCalcCallback(&CWsEdit::GetRemainLengthByUnicode);
              r.a->ComputeRemainLength();
              EXPECT_EQ(r.a->GetPage(1)->remainLength, 20 - 2 * 4);
            }));
}

TEST(WsEditArea, LooksMatchTheGolden) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();
              const HWIN main = WidgetNewMain();
              TASK_ASSERT(ASSERT_NE(main, -1));
              CWsEditArea* a =
                  CWsEditArea::Create(main, EDITAREA_STYLE_DRAW_BORDER, 0, 10, 240, 80);
              CWsEditArea* b = CWsEditArea::Create(main, 0, 0, 100, 240, 90);
              CWsEditArea* c = CWsEditArea::Create(main, EDITAREA_STYLE_NOSCROLL, 0, 200, 240, 40);
              CWsEditArea* d = CWsEditArea::Create(main, EDITAREA_STYLE_TITLE_TOP, 0, 242, 240, 78);
              TASK_ASSERT(ASSERT_TRUE(a && b && c && d));
              std::vector<MCHAR> title = EaText(u"Message");
              d->SetTitleTextByCompute(title.data());
              std::vector<MCHAR> td = EaText(u"Under a title");
              d->AppendText(td.data());
              std::vector<MCHAR> guide = EaText(u"Write a note");
              c->SetInitGuideText(guide.data(), FALSE);
              std::vector<MCHAR> ta =
                  EaText(u"A multi-line edit area wraps its words\u20AFand breaks at the symbol.");
              a->AppendText(ta.data());
              std::u16string lines;
              for (int i = 0; i < 8; i++)
                lines += u"Line " + std::u16string(1, u'1' + i) + u"\u20AF";
              std::vector<MCHAR> tb = EaText(lines);
              b->AppendText(tb.data());
              b->SetCursorPosByCompute(2);
              Mgr()->_SetFocusWindow(a->GetHandle(), __FILE__, __LINE__);
              Mgr()->_DrawWindow(main, TRUE, __FILE__, __LINE__);
              Mgr()->ShowWindow(main);
              SnapPanel("editarea_looks");
              EXPECT_TRUE(PanelMatches(GOLDEN_DIR "/editarea_looks.png"));
              WmManagerDestroyWindow(Mgr(), main, TRUE, FALSE);
            }));
}

TEST(WsEditArea, ATextOnlySelectionStopsAtImagesAndPageLines) {
  EXPECT_EQ(KN_STOP_IDLE, RunEaRig([](EaRig& r) {
              std::vector<MCHAR> ab = EaText(u"ab");
              std::vector<MCHAR> cd = EaText(u"cd");
              std::vector<MCHAR> ef = EaText(u"ef");
              r.a->AppendText(ab.data());
              r.a->InsertObjectAndChangeIndicator(EDITAREA_NO_PAGE,
                                                  CObjectInfo::CreateObject(WM_OBJECT_IMAGE));
              r.a->AppendText(cd.data());
              r.a->InsertObjectAndChangeIndicator(EDITAREA_NO_PAGE,
                                                  CObjectInfo::CreateObject(WM_OBJECT_PAGELINE));
              r.a->AppendText(ef.data());
              TASK_ASSERT(ASSERT_EQ(EaWhole(r.a), std::u16string(u"ab\uFFFCcd\uFFFCef")));
              // Selecting from inside "cd": the run of text around the start
              // bounds the cursor when text-only selection is on.
              struct Move {
                BOOL textOnly;
                UINT16 key;
                int expected;
              };
              const Move moves[] = {
                  {TRUE, VK_HP_RIGHT, 5},
                  {TRUE, VK_HP_LEFT, 3},
                  {FALSE, VK_HP_RIGHT, 8},
                  {FALSE, VK_HP_LEFT, 0},
              };
              BOOL consumed = FALSE;
              for (const Move& m : moves) {
                r.a->Unblock();
                TASK_ASSERT(ASSERT_TRUE(r.a->SetCursorPosByCompute(4)));
                EXPECT_TRUE(r.a->EnableBlockTextOnly(m.textOnly));
                EXPECT_EQ(r.a->IsBlockTextOnlyEnabled(), m.textOnly);
                TASK_ASSERT(ASSERT_TRUE(r.a->StartBlock()));
                consumed = FALSE;
                EXPECT_TRUE(r.a->CursorMove(EV_KEY_LONGPRESSED, m.key, &consumed));
                EXPECT_TRUE(consumed);
                EXPECT_EQ(r.Cursor(), m.expected) << m.textOnly << " " << m.key;
              }
              // At the bound the selection goes no further.
              r.a->Unblock();
              r.a->SetCursorPosByCompute(4);
              r.a->EnableBlockTextOnly(TRUE);
              r.a->StartBlock();
              EXPECT_TRUE(r.a->CursorMove(EV_KEY_RELEASED, VK_HP_RIGHT, &consumed));
              EXPECT_FALSE(r.a->CursorMove(EV_KEY_RELEASED, VK_HP_RIGHT, &consumed));
              EXPECT_EQ(r.Cursor(), 5);
            }));
}

TEST(WsEditArea, ModesAndLanguageSetBeforeTheFirstDrawingReachTheEngine) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();
              const HWIN main = WidgetNewMain();
              TASK_ASSERT(ASSERT_NE(main, -1));
              CWsEditArea* a = CWsEditArea::Create(main, 0, 0, 40, 240, 120);
              TASK_ASSERT(ASSERT_NE(a, nullptr));
              EXPECT_FALSE(a->IsInitiaized());
              // Before the engine exists the settings are kept; the answer
              // is TRUE and the indicator is left alone.
              EXPECT_TRUE(a->ChangeLanguageAndIndicator(LOC_LANG_MALAY));
              EXPECT_TRUE(a->ChangeLetterModeAndIndicator(EDIT_LETTERMODE_CAPITAL));
              EXPECT_TRUE(a->ChangeInputTypeAndIndicator(EDIT_INPUTTYPE_QWERTY));
              EXPECT_FALSE(a->ChangeInputTypeAndIndicator(EDIT_INPUTTYPE_MAX));
              EXPECT_FALSE(a->ChangeLetterModeAndIndicator((WsEditLetterMode)3));
              int lang = -1;
              EXPECT_TRUE(a->GetLanguageByCompute(&lang));
              EXPECT_EQ(lang, LOC_LANG_MALAY);
              // The first drawing starts the engine with them.
              Mgr()->_SetFocusWindow(a->GetHandle(), __FILE__, __LINE__);
              Mgr()->_DrawWindow(main, TRUE, __FILE__, __LINE__);
              TASK_ASSERT(ASSERT_TRUE(a->IsInitiaized()));
              EXPECT_STREQ(WmImeGetLanguage(a->GetImeState()), "ms");
              EXPECT_EQ(a->GetLetterModeByCompute(), EDIT_LETTERMODE_CAPITAL);
              EXPECT_EQ(WmImeGetInputKeyType(a->GetImeState()),
                        CWsEdit::ConvertImeInputType(EDIT_INPUTTYPE_QWERTY));
              // Simplified Chinese switches to pinyin; the language left
              // behind is kept, Thai excepted.
              EXPECT_TRUE(a->ChangeLanguageAndIndicator(LOC_LANG_CHINESE_S));
              EXPECT_EQ(a->GetInputModeByCompute(), EDIT_INPUTMODE_CHINESE_Pinyin);
              EXPECT_EQ(CWsEdit::GetPreviousLanguage(), LOC_LANG_MALAY);
              EXPECT_TRUE(a->ChangeLanguageAndIndicator(LOC_LANG_THAI));
              EXPECT_EQ(CWsEdit::GetPreviousLanguage(), LOC_LANG_CHINESE_S);
              EXPECT_TRUE(a->ChangeLanguageAndIndicator(LOC_LANG_ENGLISH));
              EXPECT_EQ(a->GetInputModeByCompute(), EDIT_INPUTMODE_ALPHA);
              EXPECT_EQ(CWsEdit::GetPreviousLanguage(), LOC_LANG_CHINESE_S);
              // Traditional Chinese switches to its stroke input.
              EXPECT_TRUE(a->ChangeLanguageAndIndicator(LOC_LANG_CHINESE_T));
              EXPECT_EQ(a->GetInputModeByCompute(), EDIT_INPUTMODE_CHINESE_T_Stroke);
              WmManagerDestroyWindow(Mgr(), main, TRUE, FALSE);
            }));
}

TEST(WsEditArea, AFlexibleAreaGrowsWithItsLinesUpToItsMaximum) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([] {
              harness::ExpectHeapBlocksLeft();
              const HWIN main = WidgetNewMain();
              TASK_ASSERT(ASSERT_NE(main, -1));
              CWsSimple* simple = CWsSimple::Create(main, 0, 20, 240, 260);
              TASK_ASSERT(ASSERT_NE(simple, nullptr));
              NotifySpy spy;
              WsListenerVector app;
              app.push_back(&spy);
              CWsEditArea* a = CWsEditArea::Create(
                  simple->GetHandle(), EDITAREA_STYLE_FLEXIBLE | EDITAREA_STYLE_NOSCROLL, 0, 0, 240,
                  40, &app);
              TASK_ASSERT(ASSERT_NE(a, nullptr));
              const HWIN h = a->GetHandle();
              const auto flexNotes = [&] {
                size_t n = 0;
                for (const NotifyRecord& r : spy.records)
                  n += r.hSrc == h && r.code == EDITAREA_NOTIFY_FLEXIBLE_LINE_CHANGED;
                return n;
              };
              a->SetMaximumFlexibleLineNumber(3);
              EXPECT_EQ(a->GetMaximumFlexibleLineNumber(), 3);
              Mgr()->_SetFocusWindow(h, __FILE__, __LINE__);
              Mgr()->_DrawWindow(main, TRUE, __FILE__, __LINE__);
              TASK_ASSERT(ASSERT_TRUE(a->IsInitiaized()));
              const int initial = a->GetWindowRect().h;
              const int border = initial - a->GetDisplayTextRect().h;
              EXPECT_EQ(initial, 40);
              const size_t firstNotes = flexNotes();  // the first drawing lays it out once
              // Each new line makes the window one line taller, up to three.
              std::vector<MCHAR> line = EaText(u"line\u20AF");
              int lastHeight = initial;
              for (int lines = 2; lines <= 5; ++lines) {
                a->AppendText(line.data());
                Mgr()->_DrawWindow(main, TRUE, __FILE__, __LINE__);
                const int lh = WmTextLineGetHeight(a->GetHText());
                const int shown = lines < 3 ? lines : 3;
                const int want = shown * lh + border > initial ? shown * lh + border : initial;
                EXPECT_EQ(a->GetWindowRect().h, want) << lines;
                EXPECT_EQ(a->CalcFlexibleEditHeight(), want) << lines;
                EXPECT_GE(a->GetWindowRect().h, lastHeight) << lines;
                lastHeight = a->GetWindowRect().h;
                // The total text height changed: one notification each time.
                EXPECT_EQ(flexNotes(), firstNotes + (size_t)(lines - 1)) << lines;
              }
              // A redraw without a change resizes nothing and says nothing.
              Mgr()->_DrawWindow(main, TRUE, __FILE__, __LINE__);
              EXPECT_EQ(flexNotes(), firstNotes + 4u);
              // Emptied, it is back at its first height.
              a->ClearText();
              a->SetTextByComputeEx(EaText(u"").data());
              Mgr()->_DrawWindow(main, TRUE, __FILE__, __LINE__);
              EXPECT_EQ(a->GetTotalLength(), 0);
              EXPECT_EQ(a->GetWindowRect().h, initial);
              // Directly on a main window: the height follows, no note.
              CWsEditArea* b = CWsEditArea::Create(main, EDITAREA_STYLE_FLEXIBLE, 0, 240, 240, 40);
              TASK_ASSERT(ASSERT_NE(b, nullptr));
              b->SetMaximumFlexibleHeight(200);
              Mgr()->_DrawWindow(main, TRUE, __FILE__, __LINE__);
              std::vector<MCHAR> three = EaText(u"a\u20AFb\u20AFc\u20AFd");
              b->AppendText(three.data());
              Mgr()->_DrawWindow(main, TRUE, __FILE__, __LINE__);
              EXPECT_GT(b->GetWindowRect().h, 40);
              WmManagerDestroyWindow(Mgr(), main, TRUE, FALSE);
            }));
}

TEST(WsEditArea, TheTitleBitmapFollowsTheFocus) {
  EXPECT_EQ(
      KN_STOP_IDLE, RunWidgetRig([] {
        harness::ExpectHeapBlocksLeft();
        const HWIN main = WidgetNewMain();
        TASK_ASSERT(ASSERT_NE(main, -1));
        CWsEditArea* a = CWsEditArea::Create(main, EDITAREA_STYLE_TITLE_TOP, 0, 40, 240, 100);
        CWsEditArea* other = CWsEditArea::Create(main, 0, 0, 200, 240, 60);
        TASK_ASSERT(ASSERT_TRUE(a != nullptr && other != nullptr));
        // Two 4 x 4 bitmaps of one colour each.
        std::vector<UINT16> green(16, 0x07E0), blue(16, 0x001F);
        WmBitmap bmNormal = {
            WM_BITMAP_ALLOC_BY_USER, COMPRESS_NONE, 4, 4, 16, FALSE, 0, FALSE, 0, green.data()};
        WmBitmap bmFocused = bmNormal;
        bmFocused.pBits = blue.data();
        capture::ExpectReports(ASSERTION_REQUIRE, "(GetWindowStyle() & EDITAREA_STYLE_TITLE_TOP)");
        EXPECT_FALSE(other->SetTitleBitmap(nullptr, &bmNormal, nullptr, nullptr));
        EXPECT_TRUE(a->SetTitleBitmap(nullptr, &bmNormal, nullptr, &bmFocused));
        const auto corner = [&] {
          Mgr()->_DrawWindow(main, TRUE, __FILE__, __LINE__);
          Mgr()->ShowWindow(main);
          const WmRect abs = a->GetAbsRect();
          const WmRect& t = a->GetTitleRect();
          return PanelPixel(abs.x + t.x + 1, abs.y + t.y + 1);
        };
        Mgr()->_SetFocusWindow(a->GetHandle(), __FILE__, __LINE__);
        EXPECT_EQ(corner(), 0x001F);
        Mgr()->_SetFocusWindow(other->GetHandle(), __FILE__, __LINE__);
        EXPECT_EQ(corner(), 0x07E0);
        WmManagerDestroyWindow(Mgr(), main, TRUE, FALSE);
      }));
}

}  // namespace
