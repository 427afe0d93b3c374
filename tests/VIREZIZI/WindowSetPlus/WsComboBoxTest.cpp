// Tests of the combo box: the style and rectangle adjustments of Create,
// the line-count clamp, items and the chosen text, texts cut to their
// limits, the progress range, the layout of the arrow and the drop
// direction, opening and closing the list by keys and touches with the
// notifications the application gets, the history look-up, a box destroyed
// by its own listener, long-text sliding, the missing virtual edit, and
// goldens of the looks.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "CWsComboBox.h"
#include "CWsEditField.h"
#include "CWsListEx.h"
#include "CWsMain.h"
#include "CWsVirtualEdit.h"
#include "Capture.h"
#include "WmInput.h"
#include "WsTestRig.h"
#include "panel/Panel.h"

namespace {

using namespace wstest;

KnStopReason ComboRunRig(BOOL bTouch, std::function<void()> body) {
  return RunWidgetRig([&] {
    harness::ExpectHeapBlocksLeft();
    CWsLibSetDefaultlValue();
    Mgr()->SetScreenMode(bTouch ? SCREEN_TYPE_TOUCH : SCREEN_TYPE_NORMAL);
    body();
  });
}

HWIN ComboNewMain() {
  CWsMain* m = CWsMain::Create(hDefaultMain, SCREEN_0,
                               MAIN_STYLE_NORMAL | MAIN_STYLE_DISPLAY_DIRECTION, 0, 0, 240, 320);
  if (m == nullptr) return -1;
  Mgr()->_DrawWindow(m->GetHandle(), TRUE, __FILE__, __LINE__);
  Mgr()->ShowWindow(m->GetHandle());
  return m->GetHandle();
}

std::vector<MCHAR> ComboM(const std::string& s) {
  std::vector<MCHAR> v(s.begin(), s.end());
  v.push_back(0);
  return v;
}

std::string ComboS(const MCHAR* t) {
  std::string s;
  for (int i = 0; t != nullptr && t[i] != 0; ++i) s += (char)t[i];
  return s;
}

// A box over a new main window with a notification spy in front of its
// listeners, optionally filled with items.
struct ComboFixture {
  HWIN hMain = -1;
  CWsComboBox* box = nullptr;
  NotifySpy spy;
  WsListenerVector listeners;
  ComboFixture(int style, int x, int y, int w, int h, const std::vector<std::string>& items = {},
               int lines = 4) {
    hMain = ComboNewMain();
    listeners.push_back(&spy);
    box = CWsComboBox::Create(hMain, style, lines, x, y, w, h, &listeners);
    if (box == nullptr) return;
    for (const std::string& s : items) box->AddTextItem(ComboM(s).data());
    Mgr()->_DrawWindow(hMain, TRUE, __FILE__, __LINE__);
    Mgr()->ShowWindow(hMain);
  }
  ~ComboFixture() {
    if (hMain != -1) WmManagerDestroyWindow(Mgr(), hMain, TRUE, FALSE);
  }
  void Focus() { Mgr()->_SetFocusWindow(box->GetHandle(), __FILE__, __LINE__); }
  void Press(UINT16 key) {
    Key(EV_KEY_PRESSED, key);
    Key(EV_KEY_RELEASED, key);
    AdvanceMs(20);
  }
  // A tap at a point of the box (window coordinates).
  void Tap(int x, int y) {
    const WmRect a = box->GetAbsRect();
    wminput::Gesture g;
    g.Tap((INT16)(a.x + x), (INT16)(a.y + y));
    AdvanceMs(20);
  }
  std::vector<UINT16> Codes() const {
    std::vector<UINT16> v;
    for (const NotifyRecord& r : spy.records)
      if ((r.code >> 8) == COMBOBOX_NOTIFY_BASE) v.push_back(r.code);
    return v;
  }
  const NotifyRecord* Last(UINT16 code) const {
    for (auto it = spy.records.rbegin(); it != spy.records.rend(); ++it)
      if (it->code == code) return &*it;
    return nullptr;
  }
};

constexpr int kListStyle = COMBOBOX_STYLE_DROP_DOWN_LIST | COMBOBOX_STYLE_LIST_FRAME;

}  // namespace

// Create forces the TAB band, the plain height and the style bits every box
// gets.
TEST(WsComboBox, CreateAdjustsStyleAndRectangle) {
  struct Case {
    int style;
    WmRect asked;
    WmRect expected;
    int mustHave;
  };
  const Case cases[] = {
      {COMBOBOX_STYLE_TAB,
       {10, 30, 100, 20},
       {0, 0, 240, 50},
       COMBOBOX_TAB_FORCED_STYLE | COMBOBOX_STYLE_ALWAYS_SEL_ITEM},
      {COMBOBOX_STYLE_TAB | COMBOBOX_STYLE_FREE_SIZE,
       {10, 30, 100, 20},
       {10, 30, 100, 50},
       COMBOBOX_TAB_FORCED_STYLE},
      {kListStyle,
       {0, 20, 200, 10},
       {0, 20, 200, 42},
       COMBOBOX_STYLE_NORMAL | COMBOBOX_STYLE_ALWAYS_SEL_ITEM},
      {kListStyle | COMBOBOX_STYLE_DROP_DOWN_ON_FULL_POPUP,
       {0, 20, 200, 10},
       {0, 20, 200, 41},
       COMBOBOX_STYLE_NORMAL},
      {COMBOBOX_STYLE_SIMPLE_DROP_DOWN_LIST,
       {4, 4, 120, 30},
       {4, 4, 120, 30},
       COMBOBOX_STYLE_ALWAYS_SEL_ITEM},
      {kListStyle | COMBOBOX_STYLE_ALWAYS_SHOW_LIST,
       {0, 0, 200, 42},
       {0, 0, 200, 42},
       COMBOBOX_STYLE_HISTORY},
  };
  EXPECT_EQ(KN_STOP_IDLE, ComboRunRig(TRUE, [&] {
              for (const Case& c : cases) {
                SCOPED_TRACE(c.style);
                ComboFixture f(c.style, c.asked.x, c.asked.y, c.asked.w, c.asked.h);
                ASSERT_NE(nullptr, f.box);
                EXPECT_EQ(WINDOW_COMBOBOX, f.box->GetWindowType());
                const WmRect r = f.box->GetWindowRect();
                EXPECT_EQ(c.expected.x, r.x);
                EXPECT_EQ(c.expected.y, r.y);
                EXPECT_EQ(c.expected.w, r.w);
                EXPECT_EQ(c.expected.h, r.h);
                EXPECT_EQ(c.mustHave, f.box->GetWindowStyle() & c.mustHave);
                EXPECT_NE(-1, f.box->GetDropListHandle());
                EXPECT_FALSE(f.box->HasStyle(COMBOBOX_STYLE_SIMPLE) &&
                             f.box->HasStyle(COMBOBOX_STYLE_NORMAL));
              }
            }));
}

// The requested drop lines are clamped to the line maximum of the kind.
TEST(WsComboBox, DropLinesAreClamped) {
  struct Case {
    int style;
    int asked;
    int expected;
  };
  const Case cases[] = {
      {kListStyle, 10, 4},
      {kListStyle, 3, 3},
      {kListStyle | COMBOBOX_STYLE_DROP_DOWN_ON_FULL_POPUP | COMBOBOX_STYLE_LIST_AUTOSIZE_V, 10, 3},
      {kListStyle | COMBOBOX_STYLE_BODY, 10, 2},
  };
  EXPECT_EQ(KN_STOP_IDLE, ComboRunRig(TRUE, [&] {
              for (const Case& c : cases) {
                SCOPED_TRACE(c.style);
                ComboFixture f(c.style, 0, 10, 200, 42, {}, c.asked);
                ASSERT_NE(nullptr, f.box);
                EXPECT_EQ(c.expected, f.box->GetDefaultMaxLineCount());
              }
            }));
}

// Items, the selection and the shown text.
TEST(WsComboBox, ItemsSelectionAndText) {
  EXPECT_EQ(KN_STOP_IDLE, ComboRunRig(TRUE, [] {
              ComboFixture f(kListStyle, 0, 10, 200, 42, {"alpha", "beta", "gamma"});
              ASSERT_NE(nullptr, f.box);
              EXPECT_EQ(3, f.box->GetItemCount());
              EXPECT_TRUE(f.box->SetCurSelItem(-1));  // the last item
              EXPECT_EQ(2, f.box->GetStoredSelection());
              EXPECT_EQ("gamma", ComboS(f.box->PeekText()));
              EXPECT_FALSE(f.box->SetCurSelItem(3));
              EXPECT_EQ(2, f.box->GetStoredSelection());
              EXPECT_EQ("gamma", ComboS(f.box->PeekText()));
              EXPECT_TRUE(f.box->SetCurSelItem(1));
              EXPECT_EQ("beta", ComboS(f.box->PeekText()));
              EXPECT_EQ(1, f.box->GetCurSelItemIndex());
              MCHAR buf[16];
              ASSERT_TRUE(f.box->GetTextItem(0, buf, 15));
              EXPECT_EQ("alpha", ComboS(buf));
              // Exact and prefix look-ups.
              EXPECT_EQ(2, f.box->FindTextItem(0, ComboM("gamma").data()));
              EXPECT_EQ(-1, f.box->FindTextItem(0, ComboM("gam").data()));
              EXPECT_EQ(2, f.box->StrnCmp(0, ComboM("gam").data(), 3));
              capture::ExpectReports(ASSERTION_REQUIRE, "iStartAfter >= 0");
              EXPECT_EQ(-1, f.box->StrnCmp(-1, ComboM("gam").data(), 3));
              // ChangeEditText's index wins over the text.
              EXPECT_TRUE(f.box->ChangeEditText(1, ComboM("other").data()));
              EXPECT_EQ(1, f.box->FindTextItem(0, ComboM("gamma").data()));
              // Insert, replace, null texts.
              EXPECT_TRUE(f.box->InsertTextItem(0, ComboM("zero").data()));
              EXPECT_TRUE(f.box->SetTextItem(-1, ComboM("last").data()));
              ASSERT_TRUE(f.box->GetTextItem(3, buf, 15));
              EXPECT_EQ("last", ComboS(buf));
              EXPECT_TRUE(f.box->SetTextItem(9, ComboM("x").data()));  // past the end: nothing
              EXPECT_FALSE(f.box->AddTextItem(nullptr));
              EXPECT_EQ(1u, WsLines("AddTextItem: mszText is NULL !!").size());
              EXPECT_FALSE(f.box->SetEditText(nullptr));
              EXPECT_EQ(1u, WsLines("SetEditText: mszText is NULL !!").size());
              EXPECT_EQ(4, f.box->GetItemCount());
            }));
}

// The items' columns span the box's own width, a bitmap column of 66
// first with LIST_BITMAP, whatever width the drop-down has.
TEST(WsComboBox, ItemColumnsSpanTheBoxWidth) {
  EXPECT_EQ(KN_STOP_IDLE, ComboRunRig(TRUE, [] {
              struct Case {
                int style;
                int first, second;
              };
              const Case cases[] = {
                  {kListStyle, 200, 0},
                  {kListStyle | COMBOBOX_STYLE_FRAME | COMBOBOX_STYLE_TITLE_LEFT, 200, 0},
                  {kListStyle | COMBOBOX_STYLE_LIST_BITMAP, 66, 200 - 66},
              };
              for (const Case& c : cases) {
                ComboFixture f(c.style, 0, 10, 200, 60, {"alpha", "beta"});
                TASK_ASSERT(ASSERT_NE(nullptr, f.box));
                auto* list = static_cast<CWsListEx*>(Mgr()->GetWindow(f.box->GetDropListHandle()));
                TASK_ASSERT(ASSERT_NE(nullptr, list));
                const CWsListExItemFormatter& form = list->GetDefaultItemFormatter();
                EXPECT_EQ(form.GetColumnWidth(0, 0), c.first) << c.style;
                EXPECT_EQ(form.GetColumnWidth(0, 1), c.second) << c.style;
                // A changed item font keeps the widths.
                f.box->SetTextItemFont(f.box->GetTextItemFont());
                EXPECT_EQ(list->GetDefaultItemFormatter().GetColumnWidth(0, 0), c.first) << c.style;
              }
            }));
}

// Deleting moves the selection as the items go.
TEST(WsComboBox, DeletingMovesTheSelection) {
  EXPECT_EQ(KN_STOP_IDLE, ComboRunRig(TRUE, [] {
              ComboFixture f(kListStyle, 0, 10, 200, 42, {"a", "b", "c"});
              ASSERT_NE(nullptr, f.box);
              ASSERT_TRUE(f.box->SetCurSelItem(2));
              EXPECT_TRUE(f.box->DeleteItem(-1));  // the selected last item
              EXPECT_EQ(1, f.box->GetStoredSelection());
              EXPECT_EQ(2, f.box->GetItemCount());
              EXPECT_TRUE(f.box->DeleteItem(5));  // past the end: nothing
              EXPECT_EQ(2, f.box->GetItemCount());
              EXPECT_TRUE(f.box->DeleteItem(0));
              EXPECT_TRUE(f.box->DeleteItem(0));  // the only item
              EXPECT_EQ(-1, f.box->GetStoredSelection());
              EXPECT_EQ(0, f.box->GetItemCount());
              ASSERT_TRUE(f.box->AddTextItem(ComboM("n").data()));
              EXPECT_TRUE(f.box->DeleteAllItems());
              EXPECT_EQ(0, f.box->GetItemCount());
              EXPECT_EQ(-1, f.box->GetStoredSelection());
            }));
}

// Texts and titles never pass their buffers.
TEST(WsComboBox, TextsAreCutToTheirLimits) {
  EXPECT_EQ(KN_STOP_IDLE, ComboRunRig(TRUE, [] {
              ComboFixture f(kListStyle | COMBOBOX_STYLE_FRAME | COMBOBOX_STYLE_TITLE_LEFT, 0, 10,
                             240, 50);
              ASSERT_NE(nullptr, f.box);
              f.box->SetTextMaxLength(5000);
              const std::string longText(3000, 'x');
              EXPECT_TRUE(f.box->SetEditText(ComboM(longText).data()));
              EXPECT_EQ(MAX_COMBOBOX_ITEM_TEXT, f.box->GetEditTextLength());
              f.box->SetTextMaxLength(10);
              EXPECT_TRUE(f.box->SetEditText(ComboM(longText).data()));
              EXPECT_EQ(10, f.box->GetEditTextLength());
              const std::string title(200, 't');
              EXPECT_TRUE(f.box->SetTitleText(ComboM(title).data()));
              std::vector<MCHAR> out(300, 0);
              EXPECT_TRUE(f.box->GetTitleText(out.data()));
              EXPECT_EQ(std::string(127, 't'), ComboS(out.data()));
              // Items are cut as well.
              EXPECT_TRUE(f.box->AddTextItem(ComboM(std::string(40, 'i')).data()));
              std::vector<MCHAR> item(100, 0);
              EXPECT_TRUE(f.box->GetTextItem(0, item.data(), 99));
              EXPECT_EQ(std::string(10, 'i'), ComboS(item.data()));
            }));
}

// A box without a title style refuses the title.
TEST(WsComboBox, TitleNeedsATitleStyle) {
  EXPECT_EQ(KN_STOP_IDLE, ComboRunRig(TRUE, [] {
              ComboFixture f(kListStyle, 0, 10, 200, 42);
              ASSERT_NE(nullptr, f.box);
              capture::ExpectReports(
                  ASSERTION_REQUIRE,
                  "((GetWindowStyle() & COMBOBOX_STYLE_TITLE_LEFT) || (GetWindowStyle() & "
                  "COMBOBOX_STYLE_TITLE_TOP))");
              EXPECT_FALSE(f.box->SetTitleText(ComboM("t").data()));
            }));
}

// The progress range and steps.
TEST(WsComboBox, ProgressRangeAndSteps) {
  EXPECT_EQ(KN_STOP_IDLE, ComboRunRig(TRUE, [] {
              ComboFixture f(kListStyle | COMBOBOX_STYLE_PROGRESS, 0, 10, 200, 42);
              ASSERT_NE(nullptr, f.box);
              EXPECT_TRUE(f.box->EnableProgress(FALSE));
              EXPECT_TRUE(f.box->IsEnabledProgress());  // the style decides, not the argument
              EXPECT_FALSE(f.box->SetProgressRange(10, 5));
              EXPECT_TRUE(f.box->SetProgressRange(0, 10));
              EXPECT_FALSE(f.box->SetProgressPos(11));
              EXPECT_TRUE(f.box->SetProgressPos(8));
              EXPECT_TRUE(f.box->SetProgressStep(5));
              EXPECT_EQ(8, f.box->StepProgress());
              EXPECT_EQ(10, f.box->GetProgressPos());
              ComboFixture g(kListStyle, 0, 10, 200, 42);
              ASSERT_NE(nullptr, g.box);
              EXPECT_FALSE(g.box->SetProgressRange(0, 10));
              EXPECT_EQ(-1, g.box->GetProgressPos());
              g.box->EnableProgress(TRUE);
              EXPECT_FALSE(g.box->IsEnabledProgress());
            }));
}

// With progress on, the text over the painted bar is drawn in the progress
// colour up to the bar's end (frame x + p), the rest in the text colour.
TEST(WsComboBox, ProgressTextTakesTheProgressColourOverTheBar) {
  EXPECT_EQ(KN_STOP_IDLE, ComboRunRig(TRUE, [] {
              ComboFixture f(kListStyle | COMBOBOX_STYLE_PROGRESS, 0, 10, 200, 42,
                             {"WWWWWWWWWWWWWWWWWWWWWWWWWWWWWW"});
              ASSERT_NE(nullptr, f.box);
              ASSERT_TRUE(f.box->SetCurSelItem(0));
              f.box->EnableProgress(TRUE);
              ASSERT_TRUE(f.box->IsEnabledProgress());
              ASSERT_TRUE(f.box->SetProgressRange(0, 100));
              ASSERT_TRUE(f.box->SetProgressPos(50));
              // White text over a black ground: a glyph pixel of the text
              // colour is grey (red and blue alike), one of the progress
              // colour is blue.
              ASSERT_TRUE(f.box->SetEditTextColor(0xFFFF, 0xFFFF));
              ASSERT_EQ(0x041Fu, WsGetColor(f.box, WS_COLOR_COMBOBOX_PROGRESS_FG));
              const WmRect e = f.box->GetEditFrameRect();
              const WmRect r = f.box->GetEditWinRect();
              const int barEnd = e.x + (e.w - 1) * 50 / 100;
              const HGC hGC = WmCreateWindowGC(f.box->GetHandle());
              ASSERT_NE(-1, hGC);
              WmDrawFilledRect(hGC, 0x0000, e.x, e.y, e.w, e.h);
              ASSERT_TRUE(f.box->DrawText(hGC, FALSE));
              // Glyph pixels (bright enough to tell) of the last six columns
              // of the bar and of the six columns after it.
              int onBar = 0, onBarGrey = 0, after = 0, afterBlue = 0;
              for (int y = r.y; y < r.y + r.h; ++y)
                for (int x = barEnd - 5; x <= barEnd + 6; ++x) {
                  COLOR32 c = 0;
                  WmGetPixel(hGC, x, y, &c);
                  const int red = (int)(c >> 11) & 0x1F, blue = (int)c & 0x1F;
                  if (red < 4 && blue < 4) continue;  // ground or a faint edge
                  const bool grey = red >= blue - 1;
                  if (x <= barEnd) {
                    ++onBar;
                    onBarGrey += grey;
                  } else {
                    ++after;
                    afterBlue += !grey;
                  }
                }
              WmDeleteGC(hGC);
              EXPECT_GT(onBar, 0);
              EXPECT_EQ(0, onBarGrey);
              EXPECT_GT(after, 0);
              EXPECT_EQ(0, afterBlue);
            }));
}

// The arrow of a SIMPLE box is two thirds of its height, made odd.
TEST(WsComboBox, SimpleArrowWidth) {
  EXPECT_EQ(KN_STOP_IDLE, ComboRunRig(TRUE, [] {
              for (int h : {30, 31}) {
                ComboFixture f(COMBOBOX_STYLE_SIMPLE_DROP_DOWN_LIST, 4, 10, 120, h);
                ASSERT_NE(nullptr, f.box);
                EXPECT_EQ(21, f.box->GetArrowRect().w);
                EXPECT_EQ(h - 2, f.box->GetArrowRect().h);
                EXPECT_EQ(120 - 21 - 1, f.box->GetEditWidth());
              }
            }));
}

// The list drops down when it fits below, up when it fits only above, and
// a TAB box in the same main window shortens the band from the top.
TEST(WsComboBox, DropDirection) {
  EXPECT_EQ(KN_STOP_IDLE, ComboRunRig(TRUE, [] {
              // The main window's client area is the whole 240 x 320 screen; the
              // drop frame holds as many lines as there are items (at most 4),
              // 50 pixels each, with 8 pixels of frame.
              const std::vector<std::string> items = {"a", "b", "c", "d"};
              struct Case {
                int y, lines;
                WsComboBoxDropPos pos;
              };
              const Case cases[] = {
                  {80, 2, COMBOBOX_DROP_POS_DOWN},   // fits below
                  {250, 2, COMBOBOX_DROP_POS_UP},    // fits only above
                  {100, 4, COMBOBOX_DROP_POS_DOWN},  // neither: more room below
                  {200, 4, COMBOBOX_DROP_POS_UP},    // neither: more room above
              };
              for (const Case& c : cases) {
                SCOPED_TRACE(c.y);
                ComboFixture f(kListStyle, 0, c.y, 200, 42, items, c.lines);
                ASSERT_NE(nullptr, f.box);
                ASSERT_TRUE(f.box->ShowDrop(TRUE));
                EXPECT_EQ(c.pos, f.box->GetDropPos());
                const WmRect d = f.box->GetDropFrameRect();
                const WmRect e = f.box->GetEditFrameRect();
                EXPECT_EQ(4 * 50 + 8, d.h);
                EXPECT_EQ(c.pos == COMBOBOX_DROP_POS_DOWN ? c.y + e.y + e.h : c.y + e.y - d.h, d.y);
                // The popup sits on the drop frame, the list inside it.
                VEZU::CWmWindow* popup = Mgr()->GetWindow(f.box->GetPopupHandle());
                ASSERT_NE(nullptr, popup);
                EXPECT_EQ(d.y, popup->GetAbsRect().y);
                EXPECT_EQ(d.h, popup->GetAbsRect().h);
              }
              {
                // Three lines fit above y 160 only while no TAB box takes
                // the top 50 pixels; with one, the box drops down.
                ComboFixture f(kListStyle, 0, 160, 200, 42, items, 3);
                ASSERT_NE(nullptr, f.box);
                ASSERT_TRUE(f.box->ShowDrop(TRUE));
                EXPECT_EQ(COMBOBOX_DROP_POS_UP, f.box->GetDropPos());
                ASSERT_TRUE(f.box->ShowDrop(FALSE));
                CWsComboBox* tab = CWsComboBox::Create(f.hMain, COMBOBOX_STYLE_TAB, 2, 0, 0, 0, 0);
                ASSERT_NE(nullptr, tab);
                ASSERT_TRUE(f.box->ShowDrop(TRUE));
                EXPECT_EQ(COMBOBOX_DROP_POS_DOWN, f.box->GetDropPos());
              }
            }));
}

// ShowDrop to the current state does nothing; a box without items does
// not open (the refill callback still runs) and tells nobody.
TEST(WsComboBox, ShowDropNoOpsAndEmptyBox) {
  static int calls;
  static unsigned long lastData;
  calls = 0;
  EXPECT_EQ(KN_STOP_IDLE, ComboRunRig(TRUE, [] {
              ComboFixture f(kListStyle, 0, 10, 200, 42);
              ASSERT_NE(nullptr, f.box);
              f.box->SetItemResetProc([](int, unsigned long d) {
                ++calls;
                lastData = d;
              });
              EXPECT_TRUE(f.box->ShowDrop(FALSE));
              EXPECT_EQ(0, calls);
              EXPECT_TRUE(f.box->ShowDrop(TRUE));
              EXPECT_EQ(1, calls);
              EXPECT_EQ(0ul, lastData);
              EXPECT_FALSE(f.box->GetDropState());
              EXPECT_TRUE(f.Codes().empty());
              ASSERT_TRUE(f.box->AddTextItem(ComboM("x").data()));
              EXPECT_TRUE(f.box->ShowDrop(TRUE));
              EXPECT_TRUE(f.box->GetDropState());
              EXPECT_TRUE(f.box->ShowDrop(TRUE));
              EXPECT_EQ(std::vector<UINT16>{COMBOBOX_NOTIFY_DROPDOWN}, f.Codes());
              EXPECT_TRUE(f.box->ShowDrop(FALSE));
              EXPECT_FALSE(f.box->GetDropState());
              EXPECT_EQ((std::vector<UINT16>{COMBOBOX_NOTIFY_DROPDOWN, COMBOBOX_NOTIFY_CLOSEUP}),
                        f.Codes());
              // With the drop effect the list wipes in and is open all the same.
              ASSERT_TRUE(f.box->SetDropEffect(TRUE));
              EXPECT_TRUE(f.box->ShowDrop(TRUE));
              AdvanceMs(1000);
              EXPECT_TRUE(f.box->GetDropState());
              EXPECT_EQ(f.box->GetDropListHandle(), Mgr()->GetFocusWindow(SCREEN_0));
              EXPECT_TRUE(f.box->ShowDrop(FALSE));
              EXPECT_FALSE(f.box->GetDropState());
            }));
}

// Keys: ENTER on the box opens the list with the focus on it; ENTER in the
// list chooses the focused item (ITEM_SELECTED before CLOSEUP); the right
// soft key and CLEAR close without a choice.
TEST(WsComboBox, KeysOpenChooseAndCancel) {
  EXPECT_EQ(
      KN_STOP_IDLE, ComboRunRig(TRUE, [] {
        ComboFixture f(kListStyle, 0, 80, 200, 42, {"one", "two", "three"});
        ASSERT_NE(nullptr, f.box);
        ASSERT_TRUE(f.box->SetCurSelItem(0));
        f.Focus();
        f.Press(VK_HP_ENTER);
        ASSERT_TRUE(f.box->GetDropState());
        EXPECT_EQ(f.box->GetDropListHandle(), Mgr()->GetFocusWindow(SCREEN_0));
        CWsListEx* list = dynamic_cast<CWsListEx*>(Mgr()->GetWindow(f.box->GetDropListHandle()));
        ASSERT_NE(nullptr, list);
        ASSERT_TRUE(list->SetFocusedItem(2));
        f.spy.records.clear();
        f.Press(VK_HP_ENTER);
        EXPECT_FALSE(f.box->GetDropState());
        EXPECT_EQ((std::vector<UINT16>{COMBOBOX_NOTIFY_ITEM_SELECTED, COMBOBOX_NOTIFY_CLOSEUP}),
                  f.Codes());
        const NotifyRecord* sel = f.Last(COMBOBOX_NOTIFY_ITEM_SELECTED);
        ASSERT_NE(nullptr, sel);
        EXPECT_EQ(2u, sel->param1);
        EXPECT_EQ(1u, sel->param2);
        EXPECT_EQ("three", ComboS(f.box->PeekText()));
        EXPECT_EQ(f.box->GetHandle(), Mgr()->GetFocusWindow(SCREEN_0));

        for (UINT16 key : {(UINT16)VK_HP_RIGHTEASY, (UINT16)VK_HP_CLEAR}) {
          SCOPED_TRACE(key);
          f.Focus();
          f.Press(VK_HP_ENTER);
          ASSERT_TRUE(f.box->GetDropState());
          ASSERT_TRUE(list->SetFocusedItem(0));
          f.spy.records.clear();
          f.Press(key);
          EXPECT_FALSE(f.box->GetDropState());
          EXPECT_EQ(std::vector<UINT16>{COMBOBOX_NOTIFY_CLOSEUP}, f.Codes());
          EXPECT_EQ("three", ComboS(f.box->PeekText()));  // the old text stays
          EXPECT_EQ(0, f.box->GetStoredSelection());      // the list's focus is stored
          EXPECT_EQ(f.box->GetHandle(), Mgr()->GetFocusWindow(SCREEN_0));
        }
        f.spy.records.clear();
        f.Press(VK_HP_DOWN);
        EXPECT_EQ(std::vector<UINT16>{COMBOBOX_NOTIFY_LIST_SETFOCUS}, f.Codes());
      }));
}

// Touches: a tap on the arrow opens the list (DROPDOWN, then PRESS_DOWNBUTTON
// with the old state 0); a tap on it while open closes it (PRESS_DOWNBUTTON
// with 1); a tap anywhere else closes it without a choice; a tap on an item
// chooses it.
TEST(WsComboBox, TouchesOpenCloseAndChoose) {
  EXPECT_EQ(
      KN_STOP_IDLE, ComboRunRig(TRUE, [] {
        ComboFixture f(kListStyle, 0, 80, 200, 42, {"one", "two", "three"});
        ASSERT_NE(nullptr, f.box);
        ASSERT_TRUE(f.box->SetCurSelItem(0));
        const WmRect arrow = f.box->GetArrowRect();
        const int ax = arrow.x + arrow.w / 2, ay = arrow.y + arrow.h / 2;
        f.Tap(ax, ay);
        ASSERT_TRUE(f.box->GetDropState());
        EXPECT_EQ((std::vector<UINT16>{COMBOBOX_NOTIFY_DROPDOWN, COMBOBOX_NOTIFY_PRESS_DOWNBUTTON}),
                  f.Codes());
        EXPECT_EQ(0u, f.Last(COMBOBOX_NOTIFY_PRESS_DOWNBUTTON)->param1);
        bool listSound = false;  // the touch sound of the arrow
        for (const AppSndRecord& r : Sounds()) listSound |= r.arg0 == 52;
        EXPECT_TRUE(listSound);

        f.spy.records.clear();
        f.Tap(ax, ay);  // blocked by the list's touch area: comes as ListNotify
        EXPECT_FALSE(f.box->GetDropState());
        EXPECT_EQ((std::vector<UINT16>{COMBOBOX_NOTIFY_CLOSEUP, COMBOBOX_NOTIFY_PRESS_DOWNBUTTON}),
                  f.Codes());
        EXPECT_EQ(1u, f.Last(COMBOBOX_NOTIFY_PRESS_DOWNBUTTON)->param1);

        // Open by the text, then a tap far below closes it.
        f.spy.records.clear();
        const WmRect text = f.box->GetEditWinRect();
        f.Tap(text.x + 5, text.y + 5);
        ASSERT_TRUE(f.box->GetDropState());
        const NotifyRecord* press = f.Last(COMBOBOX_NOTIFY_PRESS_TEXT);
        ASSERT_NE(nullptr, press);
        EXPECT_EQ(0u, press->param1);
        EXPECT_EQ((5ul << 16) | 5ul, press->param2);
        f.spy.records.clear();
        {
          wminput::Gesture g;
          g.Tap(230, 310);
          AdvanceMs(20);
        }
        EXPECT_FALSE(f.box->GetDropState());
        EXPECT_EQ(std::vector<UINT16>{COMBOBOX_NOTIFY_CLOSEUP}, f.Codes());
        EXPECT_EQ("one", ComboS(f.box->PeekText()));

        // A tap on the second item chooses it.
        f.Tap(ax, ay);
        ASSERT_TRUE(f.box->GetDropState());
        CWsListEx* list = dynamic_cast<CWsListEx*>(Mgr()->GetWindow(f.box->GetDropListHandle()));
        ASSERT_NE(nullptr, list);
        WmRect ir = {0, 0, 0, 0};
        ASSERT_TRUE(list->GetItemRect(&ir, 1));
        const WmRect la = list->GetAbsRect();
        f.spy.records.clear();
        {
          wminput::Gesture g;
          g.Tap((INT16)(la.x + ir.x + ir.w / 2), (INT16)(la.y + ir.y + ir.h / 2));
          AdvanceMs(20);
        }
        EXPECT_FALSE(f.box->GetDropState());
        const NotifyRecord* sel = f.Last(COMBOBOX_NOTIFY_ITEM_SELECTED);
        ASSERT_NE(nullptr, sel);
        EXPECT_EQ(1u, sel->param1);
        EXPECT_EQ("two", ComboS(f.box->PeekText()));
      }));
}

// With HISTORY the list opens on the first item that begins with the
// longest matching prefix of the text; an empty text gives item 0.
TEST(WsComboBox, HistoryFocusesTheLongestPrefix) {
  EXPECT_EQ(
      KN_STOP_IDLE, ComboRunRig(TRUE, [] {
        ComboFixture f(kListStyle | COMBOBOX_STYLE_HISTORY, 0, 10, 200, 42, {"xyz", "abc", "abd"});
        ASSERT_NE(nullptr, f.box);
        CWsListEx* list = dynamic_cast<CWsListEx*>(Mgr()->GetWindow(f.box->GetDropListHandle()));
        ASSERT_NE(nullptr, list);
        struct Case {
          const char* text;
          int focused;
        };
        for (const Case& c : {Case{"abx", 1}, Case{"abd", 2}, Case{"", 0}, Case{"q", 0}}) {
          SCOPED_TRACE(c.text);
          ASSERT_TRUE(f.box->SetEditText(ComboM(c.text).data()));
          ASSERT_TRUE(f.box->ShowDrop(TRUE));
          int idx = -1;
          ASSERT_TRUE(list->GetFocusedItem(&idx));
          EXPECT_EQ(c.focused, idx);
          EXPECT_EQ(c.focused, f.box->GetStoredSelection());
          ASSERT_TRUE(f.box->ShowDrop(FALSE));
        }
      }));
}

// An application that destroys the box, or its whole main window, when the
// list opens: the open stops at once, the popup and the list go with the
// box, and no window keeps a listener of the freed box (the objects are
// freed after the dispatch, in the order they went).
TEST(WsComboBox, BoxDestroyedByItsListenerStopsTheOpen) {
  struct Destroyer : VEZU::CWmWindowEventAdaptor {
    HWIN target = -1;  // -1: the box itself
    BOOL Notify(WmState* pState, const WmEvent& event) override {
      if (event.notify.nType == COMBOBOX_NOTIFY_DROPDOWN) {
        Mgr()->_DestroyWindow(target != -1 ? target : event.notify.hDestWindow, 1, 0, __FILE__,
                              __LINE__);
        return TRUE;
      }
      return VEZU::CWmWindowEventAdaptor::Notify(pState, event);
    }
  };
  EXPECT_EQ(KN_STOP_IDLE, ComboRunRig(TRUE, [] {
              for (bool wholeMain : {false, true}) {
                SCOPED_TRACE(wholeMain);
                const HWIN hMain = ComboNewMain();
                Destroyer d;
                if (wholeMain) d.target = hMain;
                WsListenerVector v = {&d};
                CWsComboBox* box = CWsComboBox::Create(hMain, kListStyle, 4, 0, 80, 200, 42, &v);
                ASSERT_NE(nullptr, box);
                const HWIN h = box->GetHandle();
                const HWIN hList = box->GetDropListHandle();
                const HWIN hPopup = box->GetPopupHandle();
                ASSERT_TRUE(box->AddTextItem(ComboM("a").data()));
                Mgr()->_DrawWindow(hMain, TRUE, __FILE__, __LINE__);
                Mgr()->ShowWindow(hMain);
                // The open runs inside an event dispatch, as a touch would.
                const WmRect a = box->GetAbsRect();
                const WmRect arrow = box->GetArrowRect();
                wminput::Gesture g;
                g.Tap((INT16)(a.x + arrow.x + 5), (INT16)(a.y + arrow.y + 5));
                AdvanceMs(20);
                EXPECT_FALSE(Mgr()->IsWindowValid(h));
                EXPECT_FALSE(Mgr()->IsWindowValid(hList));
                EXPECT_FALSE(Mgr()->IsWindowValid(hPopup));
                EXPECT_EQ(0, Mgr()->GetDeferredCount());
                EXPECT_TRUE(Mgr()->CheckTouchArea(SCREEN_0, 230, 310));
                if (!wholeMain) WmManagerDestroyWindow(Mgr(), hMain, TRUE, FALSE);
              }
            }));
}

// A long text slides while the box has the focus and its list is closed,
// one step every 200 ms; an open list stops it.
TEST(WsComboBox, LongTextSlidesWhileFocused) {
  EXPECT_EQ(KN_STOP_IDLE, ComboRunRig(TRUE, [] {
              ComboFixture f(kListStyle | COMBOBOX_STYLE_SLIDE, 0, 80, 200, 42,
                             {"A very long item text that cannot fit the box", "short"});
              ASSERT_NE(nullptr, f.box);
              ASSERT_TRUE(f.box->GetEditTextSliding());
              ASSERT_TRUE(f.box->SetCurSelItem(0));
              f.Focus();
              Mgr()->_DrawWindow(f.box->GetHandle(), TRUE, __FILE__, __LINE__);
              EXPECT_TRUE(f.box->IsTextSlideTimerRunning());
              ClearPanelLog();
              AdvanceMs(1000);
              EXPECT_GE(PanelLog().size(), 3u);  // one update per step
              EXPECT_TRUE(f.box->IsTextSlideTimerRunning());
              ASSERT_TRUE(f.box->ShowDrop(TRUE));
              EXPECT_FALSE(f.box->IsTextSlideTimerRunning());
              ASSERT_TRUE(f.box->ShowDrop(FALSE));
              // A short text does not slide.
              ASSERT_TRUE(f.box->SetCurSelItem(1));
              f.Focus();
              Mgr()->_DrawWindow(f.box->GetHandle(), TRUE, __FILE__, __LINE__);
              EXPECT_FALSE(f.box->IsTextSlideTimerRunning());
            }));
}

// On a touch screen a touch on an editable box's text opens the full-screen
// virtual edit with the box's text; accepting there brings the edited text
// back, selects the item it names and returns the focus to the box.
TEST(WsComboBox, TouchOpensTheVirtualEditAndAcceptBringsTheTextBack) {
  EXPECT_EQ(KN_STOP_IDLE, ComboRunRig(TRUE, [] {
              ComboFixture f(COMBOBOX_STYLE_DROP_DOWN | COMBOBOX_STYLE_LIST_FRAME, 0, 80, 200, 42,
                             {"a", "b"});
              ASSERT_NE(nullptr, f.box);
              ASSERT_TRUE(f.box->SetCurSelItem(1));
              f.Focus();
              const WmRect text = f.box->GetEditWinRect();
              f.Tap(text.x + 3, text.y + 3);
              EXPECT_TRUE(WsLines("showVirtualEdit: WsCreateVirtualEdit() is failed!").empty());
              CWsVirtualEdit* ve =
                  dynamic_cast<CWsVirtualEdit*>(Mgr()->GetWindow(f.box->GetEditHandle()));
              ASSERT_NE(nullptr, ve);
              EXPECT_FALSE(f.box->GetDropState());
              MCHAR buf[8] = {};
              EXPECT_TRUE(ve->GetEditWindowText(buf, 8));
              EXPECT_EQ("b", ComboS(buf));
              EXPECT_EQ(ve->GetEditWindow(), Mgr()->GetFocusWindow(SCREEN_0));
              // The user types "a" and accepts.
              const MCHAR typed[] = {'a', 0};
              ve->SetEditWindowText(const_cast<MCHAR*>(typed));
              f.Press(1482);
              EXPECT_EQ(-1, f.box->GetEditHandle());
              EXPECT_EQ("a", ComboS(f.box->PeekText()));
              EXPECT_EQ(0, f.box->GetCurSelItemIndex());
              EXPECT_EQ(f.box->GetHandle(), Mgr()->GetFocusWindow(SCREEN_0));
              EXPECT_FALSE(f.box->ShowVirtualEdit(FALSE, TRUE, TRUE));
            }));
}

// A key handset box has no virtual edit; ENTER opens a list box.
TEST(WsComboBox, KeyHandsetOpensByEnter) {
  EXPECT_EQ(KN_STOP_IDLE, ComboRunRig(FALSE, [] {
              ComboFixture f(kListStyle, 0, 10, 200, 42, {"a", "b"});
              ASSERT_NE(nullptr, f.box);
              EXPECT_FALSE(f.box->ShowVirtualEdit(TRUE, TRUE, TRUE));
              f.Focus();
              f.Press(VK_HP_ENTER);
              EXPECT_TRUE(f.box->GetDropState());
              f.Press(VK_HP_RIGHTEASY);
              EXPECT_FALSE(f.box->GetDropState());
            }));
}

// On a key handset the edit field of an editable box draws in the box's
// edit colours: the focused pair while the box, its field or its list has
// the focus, the normal pair otherwise.
TEST(WsComboBox, KeyHandsetFieldDrawsInTheBoxsEditColours) {
  EXPECT_EQ(
      KN_STOP_IDLE, ComboRunRig(FALSE, [] {
        ComboFixture f(COMBOBOX_STYLE_DROP_DOWN | COMBOBOX_STYLE_LIST_FRAME, 0, 80, 200, 42,
                       {"WWWWWW"});
        ASSERT_NE(nullptr, f.box);
        CWsComboBox* other = CWsComboBox::Create(f.hMain, kListStyle, 4, 0, 200, 200, 42);
        ASSERT_NE(nullptr, other);
        ASSERT_TRUE(f.box->SetCurSelItem(0));
        ASSERT_TRUE(f.box->SetEditTextColor(0xF800, 0x001F));  // red, blue
        ASSERT_TRUE(f.box->SetEditBgColor(0xFFFF, 0x07E0));    // white, green
        const HWIN hEdit = f.box->GetEditHandle();
        const WmRect a = Mgr()->GetWindow(hEdit)->GetAbsRect();
        auto count = [&](uint16_t colour) {
          int n = 0;
          for (int y = a.y; y < a.y + a.h; ++y)
            for (int x = a.x; x < a.x + a.w; ++x) n += PanelPixel(x, y) == colour;
          return n;
        };
        struct Case {
          HWIN focus;
          uint16_t text, ground;
        } cases[] = {{f.box->GetHandle(), 0xF800, 0xFFFF}, {other->GetHandle(), 0x001F, 0x07E0}};
        for (const Case& c : cases) {
          SCOPED_TRACE(c.text);
          Mgr()->_SetFocusWindow(c.focus, __FILE__, __LINE__);
          Mgr()->_DrawWindow(hEdit, TRUE, __FILE__, __LINE__);
          Mgr()->ShowWindow(hEdit);
          EXPECT_GT(count(c.text), 10);
          EXPECT_GT(count(c.ground), 100);
        }
      }));
}

// On a key handset an editable HISTORY box's text follows the list's
// cursor: the edit field takes the newly focused item and is drawn again
// on the panel (drawing the box's text frame over it would wipe the text).
TEST(WsComboBox, KeyHandsetFieldFollowsTheListCursor) {
  EXPECT_EQ(KN_STOP_IDLE, ComboRunRig(FALSE, [] {
              ComboFixture f(
                  COMBOBOX_STYLE_DROP_DOWN | COMBOBOX_STYLE_LIST_FRAME | COMBOBOX_STYLE_HISTORY, 0,
                  80, 200, 42, {"red", "green", "blue"});
              ASSERT_NE(nullptr, f.box);
              const HWIN hEdit = f.box->GetEditHandle();
              CWsEditField* edit = CWsEditField::FromHandle(hEdit);
              ASSERT_NE(nullptr, edit);
              f.Focus();
              f.Press(VK_HP_ENTER);
              ASSERT_TRUE(f.box->GetDropState());
              ASSERT_EQ(f.box->GetDropListHandle(), Mgr()->GetFocusWindow(SCREEN_0));
              // The first key only switches the window system into focus-UI
              // state.
              if (!Mgr()->IsFocusUIState()) f.Press(VK_HP_DOWN);
              ASSERT_TRUE(Mgr()->IsFocusUIState());
              ClearPanelLog();
              f.Press(VK_HP_DOWN);
              MCHAR buf[16] = {};
              ASSERT_TRUE(edit->GetTextByCompute(buf, 15));
              EXPECT_EQ("green", ComboS(buf));
              // The panel already shows the field as the field draws itself.
              const WmRect a = Mgr()->GetWindow(hEdit)->GetAbsRect();
              auto fieldPixels = [&] {
                std::vector<uint16_t> v;
                for (int y = a.y; y < a.y + a.h; ++y)
                  for (int x = a.x; x < a.x + a.w; ++x) v.push_back(PanelPixel(x, y));
                return v;
              };
              const std::vector<uint16_t> shown = fieldPixels();
              Mgr()->_DrawWindow(hEdit, TRUE, __FILE__, __LINE__);
              Mgr()->ShowWindow(hEdit);
              EXPECT_TRUE(shown == fieldPixels());
            }));
}

// On a key handset an editable box types into its edit field: a key
// released there is an EDIT_CHANGE, ENTER opens the list with the typed
// text looked up, and a choice goes into the field. A list box hides its
// field and draws the text itself.
TEST(WsComboBox, KeyHandsetEditField) {
  EXPECT_EQ(KN_STOP_IDLE, ComboRunRig(FALSE, [] {
              ComboFixture f(COMBOBOX_STYLE_DROP_DOWN | COMBOBOX_STYLE_LIST_FRAME, 0, 80, 200, 42,
                             {"red", "green", "blue"});
              ASSERT_NE(nullptr, f.box);
              const HWIN hEdit = f.box->GetEditHandle();
              ASSERT_NE(-1, hEdit);
              CWsEditField* edit = CWsEditField::FromHandle(hEdit);
              ASSERT_NE(nullptr, edit);
              EXPECT_EQ(WINDOW_STATE_SHOW, Mgr()->GetWindow(hEdit)->GetWindowVisibility());
              const WmRect r = Mgr()->GetWindow(hEdit)->GetWindowRect();
              EXPECT_EQ(f.box->GetEditWinRect().x, r.x);
              EXPECT_EQ(f.box->GetEditWinRect().w, r.w);
              f.Focus();
              EXPECT_EQ(hEdit, Mgr()->GetFocusWindow(SCREEN_0));  // the box hands it on
              f.Press('5');
              EXPECT_EQ(std::vector<UINT16>{COMBOBOX_NOTIFY_EDIT_CHANGE}, f.Codes());
              ASSERT_TRUE(f.box->SetEditText(ComboM("blue").data()));
              MCHAR buf[16] = {};
              ASSERT_TRUE(edit->GetTextByCompute(buf, 15));
              EXPECT_EQ("blue", ComboS(buf));
              f.spy.records.clear();
              f.Press(VK_HP_ENTER);
              ASSERT_TRUE(f.box->GetDropState());
              EXPECT_EQ(2, f.box->GetStoredSelection());  // the field's text found
              CWsListEx* list =
                  dynamic_cast<CWsListEx*>(Mgr()->GetWindow(f.box->GetDropListHandle()));
              ASSERT_NE(nullptr, list);
              ASSERT_TRUE(list->SetFocusedItem(1));
              f.Press(VK_HP_ENTER);
              EXPECT_FALSE(f.box->GetDropState());
              ASSERT_TRUE(edit->GetTextByCompute(buf, 15));
              EXPECT_EQ("green", ComboS(buf));
              EXPECT_EQ("green", ComboS(f.box->PeekText()));
              EXPECT_EQ(hEdit, Mgr()->GetFocusWindow(SCREEN_0));

              ComboFixture g(kListStyle, 0, 140, 200, 42, {"x"});
              ASSERT_NE(nullptr, g.box);
              ASSERT_NE(-1, g.box->GetEditHandle());
              EXPECT_EQ(WINDOW_STATE_HIDE,
                        Mgr()->GetWindow(g.box->GetEditHandle())->GetWindowVisibility());
            }));
}

// The edit field's adaptor checks the window an event is for, and a
// disabled box's edit field refuses touches as it refuses keys.
TEST(WsComboBox, TheEditFieldAdaptorChecksItsWindowAndADisabledBoxRefusesTouches) {
  EXPECT_EQ(
      KN_STOP_IDLE, ComboRunRig(FALSE, [] {
        ComboFixture f(COMBOBOX_STYLE_DROP_DOWN | COMBOBOX_STYLE_LIST_FRAME, 0, 80, 200, 42,
                       {"red", "green"});
        TASK_ASSERT(ASSERT_NE(nullptr, f.box));
        const HWIN hEdit = f.box->GetEditHandle();
        TASK_ASSERT(ASSERT_NE(-1, hEdit));
        capture::SetReportPolicy(capture::ReportPolicy::Return);
        capture::ExpectReports(ASSERTION_REQUIRE,
                               "pEditFieldWin->GetWindowType() == WINDOW_EDITFIELD");
        CWsComboBoxEditFieldEventAdaptor adaptor(f.box);
        auto touch = [](UINT16 type, HWIN hDest) {
          WmEvent e = wminput::TouchEvent(type, 5, 5).Record();
          e.touch.hDestWindow = hDest;
          return e;
        };
        EXPECT_FALSE(
            adaptor.TouchPressed(WindowSetState(), touch(EV_TOUCH_PRESSED, f.box->GetHandle())));
        EXPECT_EQ(1u, capture::ReportsOfKind(ASSERTION_REQUIRE).size());

        f.box->SetEnable(FALSE);
        capture::Reset();
        EXPECT_FALSE(adaptor.TouchPressed(WindowSetState(), touch(EV_TOUCH_PRESSED, hEdit)));
        EXPECT_FALSE(adaptor.TouchReleased(WindowSetState(), touch(EV_TOUCH_RELEASED, hEdit)));
        EXPECT_FALSE(
            adaptor.TouchDoublePressed(WindowSetState(), touch(EV_TOUCH_DB_PRESSED, hEdit)));
        std::vector<std::string> lines;
        for (const capture::DebugLine& l : capture::DebugLines())
          if (l.message.find("editFieldKeyPressed: ComboBox is disabled") == 0)
            lines.push_back(l.message);
        EXPECT_EQ(lines,
                  (std::vector<std::string>{
                      "editFieldKeyPressed: ComboBox is disabled now. It cannot be pressed.!\n",
                      "editFieldKeyPressed: ComboBox is disabled now. It cannot be released.!\n",
                      "editFieldKeyPressed: ComboBox is disabled now. It cannot be pressed.!\n"}));
      }));
}

// Rotating the screen while the list is open closes it silently: no
// notification, the state closed and the list's touch area gone.
TEST(WsComboBox, RotationClosesTheListSilently) {
  EXPECT_EQ(KN_STOP_IDLE, ComboRunRig(TRUE, [] {
              ComboFixture f(kListStyle, 0, 80, 200, 42, {"a", "b"});
              ASSERT_NE(nullptr, f.box);
              ASSERT_TRUE(f.box->ShowDrop(TRUE));
              const HWIN hList = f.box->GetDropListHandle();
              EXPECT_EQ(hList, Mgr()->GetTouchAreaWindow(SCREEN_0));
              EXPECT_FALSE(Mgr()->CheckTouchArea(SCREEN_0, 230, 310));  // outside the list
              f.spy.records.clear();
              ClearPanelLog();
              WmEvent ev = {};
              ev.any.type = EV_ROTATE;
              ev.rotate.hDestWindow = hList;
              VEZU::CWmWindow* list = Mgr()->GetWindow(hList);
              ASSERT_NE(nullptr, list);
              EXPECT_TRUE(list->CallFirstListener(list->GetWmState(), ev));
              EXPECT_FALSE(f.box->GetDropState());
              EXPECT_EQ(COMBOBOX_DROP_POS_INVALID, f.box->GetDropPos());
              EXPECT_TRUE(f.Codes().empty());
              EXPECT_TRUE(PanelLog().empty());                         // nothing redrawn or shown
              EXPECT_TRUE(Mgr()->CheckTouchArea(SCREEN_0, 230, 310));  // no longer blocked
            }));
}

// Title icons: three slots filled in order and placed from the left
// margin, the text area starting after the last one; an insertion into a
// full row replaces the last icon; deletion closes the gap.
TEST(WsComboBox, TitleIcons) {
  EXPECT_EQ(KN_STOP_IDLE, ComboRunRig(TRUE, [] {
              ComboFixture f(kListStyle | COMBOBOX_STYLE_FRAME | COMBOBOX_STYLE_TITLE_TOP |
                                 COMBOBOX_TITLE_BITMAP_LEFT_ALIGN,
                             0, 60, 240, 96);
              ASSERT_NE(nullptr, f.box);
              COLOR px[10 * 10] = {};
              WmBitmap icons[4] = {};
              for (WmBitmap& b : icons) {
                b.rectW = 10;
                b.rectH = 10;
                b.bitsPerPixel = 16;
                b.pBits = px;
              }
              WmPoint p0 = {0, 0};
              for (int i = 0; i < 3; ++i)
                EXPECT_TRUE(f.box->AddTitleBitmap(&p0, &icons[i], &p0, &icons[i]));
              EXPECT_FALSE(f.box->AddTitleBitmap(&p0, &icons[3], &p0, &icons[3]));
              EXPECT_EQ(3, f.box->GetTitleBitmapCount());
              const WmRect t = f.box->GetTitleRect();
              for (int i = 0; i < 3; ++i) {
                WmPoint pf = {}, pn = {};
                WmBitmap *bf = nullptr, *bn = nullptr;
                ASSERT_TRUE(f.box->GetTitleBitmap(i, &pf, &bf, &pn, &bn));
                EXPECT_EQ(&icons[i], bf);
                EXPECT_EQ(t.x + 6 + i * 14, pf.x);
                EXPECT_EQ(t.y + (t.h - 10) / 2, pf.y);
              }
              // The text starts after the last icon and the gap.
              EXPECT_EQ(t.x + 6 + 2 * 14 + 10 + 4 - 1, f.box->GetTitleTextRect().x);
              EXPECT_TRUE(f.box->InsertTitleBitmap(2, &p0, &icons[3], &p0, &icons[3]));
              WmBitmap* b = nullptr;
              ASSERT_TRUE(f.box->GetTitleBitmap(2, nullptr, &b, nullptr, nullptr));
              EXPECT_EQ(&icons[3], b);
              EXPECT_EQ(2, f.box->DeleteTitleBitmap(0));
              ASSERT_TRUE(f.box->GetTitleBitmap(0, nullptr, &b, nullptr, nullptr));
              EXPECT_EQ(&icons[1], b);
              capture::ExpectReports(ASSERTION_REQUIRE,
                                     "( iIndex >= 0 && iIndex < MAX_COMBOBOX_TITLE_ICON)");
              EXPECT_FALSE(f.box->DeleteTitleBitmap(3));
              EXPECT_TRUE(f.box->DeleteAllTitleBitmap());
              EXPECT_EQ(0, f.box->GetTitleBitmapCount());
            }));
}

// A text cut for a width ends in "..." and fits; a short one is kept.
TEST(WsComboBox, ConvertTextEllipsis) {
  EXPECT_EQ(KN_STOP_IDLE, ComboRunRig(TRUE, [] {
              const HFNT font = WmGetDefaultFont();
              MCHAR out[64] = {};
              const auto longText = ComboM("abcdefghijklmnopqrstuvwxyz");
              CWsComboBox::ConvertText(out, longText.data(), font, 60);
              const std::string s = ComboS(out);
              ASSERT_GE(s.size(), 3u);
              EXPECT_EQ("...", s.substr(s.size() - 3));
              EXPECT_EQ(0u,
                        std::string("abcdefghijklmnopqrstuvwxyz").find(s.substr(0, s.size() - 3)));
              INT32 w = 0, h = 0;
              WmGetTextExtent(font, out, &w, &h);
              EXPECT_LE(w, 60);
              CWsComboBox::ConvertText(out, ComboM("ab").data(), font, 60);
              EXPECT_EQ("ab", ComboS(out));
            }));
}

// A disabled box refuses keys and touches.
TEST(WsComboBox, DisabledBoxRefusesInput) {
  EXPECT_EQ(KN_STOP_IDLE, ComboRunRig(TRUE, [] {
              ComboFixture f(COMBOBOX_STYLE_DROP_DOWN | COMBOBOX_STYLE_LIST_FRAME, 0, 80, 200, 42,
                             {"a", "b"});
              ASSERT_NE(nullptr, f.box);
              EXPECT_TRUE(f.box->IsEditTextEnabled());
              f.box->EnableEditText(FALSE);
              EXPECT_FALSE(f.box->IsEditTextEnabled());
              EXPECT_TRUE(f.box->HasStyle(COMBOBOX_STYLE_DROP_DOWN_LIST));
              EXPECT_FALSE(f.box->GetEnable());
              f.Focus();
              f.Press(VK_HP_ENTER);
              const WmRect arrow = f.box->GetArrowRect();
              f.Tap(arrow.x + 3, arrow.y + 3);
              EXPECT_FALSE(f.box->GetDropState());
              EXPECT_TRUE(f.Codes().empty());
              f.box->EnableEditText(TRUE);
              EXPECT_TRUE(f.box->GetEnable());
              EXPECT_TRUE(f.box->HasStyle(COMBOBOX_STYLE_DROP_DOWN));
            }));
}

// The looks: a plain box, a framed box with a title on the left, a TAB
// band, a SIMPLE box and an open drop-down.
TEST(WsComboBox, GoldenLooks) {
  EXPECT_EQ(KN_STOP_IDLE, ComboRunRig(TRUE, [] {
              const HWIN hMain = ComboNewMain();
              const std::vector<std::string> items = {"Ringtone", "Vibrate", "Silent"};
              auto fill = [&](CWsComboBox* b) {
                for (const std::string& s : items) b->AddTextItem(ComboM(s).data());
                b->SetCurSelItem(0);
              };
              CWsComboBox* tab = CWsComboBox::Create(hMain, COMBOBOX_STYLE_TAB, 3, 0, 0, 0, 0);
              ASSERT_NE(nullptr, tab);
              tab->SetTitleText(ComboM("Profile").data());
              fill(tab);
              CWsComboBox* plain = CWsComboBox::Create(hMain, kListStyle, 3, 4, 56, 232, 42);
              ASSERT_NE(nullptr, plain);
              fill(plain);
              plain->SetCurSelItem(1);
              CWsComboBox* framed = CWsComboBox::Create(
                  hMain, kListStyle | COMBOBOX_STYLE_FRAME | COMBOBOX_STYLE_TITLE_TOP, 3, 0, 102,
                  240, 96);
              ASSERT_NE(nullptr, framed);
              framed->SetTitleText(ComboM("Mode").data());
              fill(framed);
              CWsComboBox* simple = CWsComboBox::Create(hMain, COMBOBOX_STYLE_SIMPLE_DROP_DOWN_LIST,
                                                        3, 8, 210, 140, 24);
              ASSERT_NE(nullptr, simple);
              fill(simple);
              simple->SetCurSelItem(2);
              Mgr()->_DrawWindow(hMain, TRUE, __FILE__, __LINE__);
              Mgr()->ShowWindow(hMain);
              AdvanceMs(100);
              SnapPanel("combo_looks");
              EXPECT_TRUE(PanelMatches(GOLDEN_DIR "/combo_looks.png"));
              ASSERT_TRUE(plain->ShowDrop(TRUE));
              AdvanceMs(100);
              SnapPanel("combo_open");
              EXPECT_TRUE(PanelMatches(GOLDEN_DIR "/combo_open.png"));
              ASSERT_TRUE(plain->ShowDrop(FALSE));
              WmManagerDestroyWindow(Mgr(), hMain, TRUE, FALSE);
            }));
}
