// Tests of the icon list: the grid layout on touch and keypad handsets,
// the item ring and its limits, check, radio and tool-box styles, key
// navigation with its wrap rules and paging, choosing and checking by keys
// and taps, the notifications, the window manager's notices, dragging with
// the bounce at the ends, flick scrolling, and goldens of its looks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CWsCheckButton.h"
#include "CWsDialogEx.h"
#include "CWsIconList.h"
#include "CWsMain.h"
#include "RsrcMgr.h"
#include "WmInput.h"
#include "WsTension.h"
#include "WsTestRig.h"
#include "WsWidgetTestSupport.h"

namespace {

using namespace wstest;
using wswidgettest::WidgetNewMain;

// Widens each byte to one UTF-16 unit with no decoding, so it is right only for ASCII text. That
// one-to-one mapping is what lets the length tests count on 255 chars becoming exactly 255 units.
std::u16string IconListText(const std::string& s) { return std::u16string(s.begin(), s.end()); }

// A list of `count` text items ("I0", "I1", ...) in a fresh main window.
struct IconListFixture {
  // The body of the destructor runs before the members are destroyed, so `spy` and `set` are still
  // alive while the main window and its list are torn down. Keep the teardown in the body for that
  // reason.
  HWIN main = -1;
  NotifySpy spy;
  WsListenerVector set;
  CWsIconList* list = nullptr;

  // The order matters here. The screen mode is set before the list is created, because properties
  // such as the background opacity already differ by handset type, and the spy is in `set` before
  // Create receives it. If creation fails, `list` stays null and no item is added, which is why
  // tests check `list` first.
  IconListFixture(BOOL touch, INT32 style, int count, int h = 100) {
    Mgr()->SetScreenMode(touch ? SCREEN_TYPE_TOUCH : SCREEN_TYPE_NORMAL);
    main = WidgetNewMain();
    set.push_back(&spy);
    list = CWsIconList::Create(main, style, 0, 40, 240, h, &set);
    if (list == nullptr) return;
    for (int i = 0; i < count; ++i) Add(std::string("I").append(std::to_string(i)));
    Mgr()->_SetFocusWindow(list->GetHandle(), __FILE__, __LINE__);
    // The getters for drawn items and cell rectangles describe the last draw, so tests can query
    // them as soon as the fixture is built. A test that later changes items or the selection draws
    // again before it relies on them.
    Draw();
  }
  // The list is not destroyed on its own but through its parent window. The validity check covers
  // a main window that was never made or is already gone.
  ~IconListFixture() {
    if (Mgr()->IsWindowValid(main)) Mgr()->_DestroyWindow(main, TRUE, 0, __FILE__, __LINE__);
  }
  // The UTF-16 copy dies when this returns, yet the tests read texts back later with GetTextItem.
  // The list therefore must not depend on the caller's buffer after AddItem.
  BOOL Add(const std::string& s) {
    const std::u16string t = IconListText(s);
    return list->AddItem(reinterpret_cast<const MCHAR*>(t.c_str()), nullptr, nullptr, nullptr,
                         nullptr);
  }
  void Draw() {
    Mgr()->_DrawWindow(main, TRUE, __FILE__, __LINE__);
    Mgr()->ShowWindow(main);
  }
  // Returns copies in the order of arrival, so a result kept in a local variable survives a later
  // `spy.records.clear()`.
  std::vector<NotifyRecord> Notes(UINT16 code) const {
    std::vector<NotifyRecord> out;
    for (const NotifyRecord& r : spy.records)
      if (r.code == code) out.push_back(r);
    return out;
  }
  // Calls the list's handler directly, past the window manager. On a touch handset the first key
  // press is therefore not used up by switching the focus-UI mode on, and the return value is the
  // list's own answer.
  BOOL KeyDown(UINT16 code) {
    WmEvent e = wminput::KeyRecord(EV_KEY_PRESSED, code);
    e.key.hDestWindow = list->GetHandle();
    return list->KeyPressed(WindowSetState(), e);
  }
  // The coordinates are relative to the list, unlike those of `wminput::Gesture`, which need the
  // list's absolute position added. The record always carries the pressed type, whichever handler
  // it is passed to; drag and flick tests fill in `startY` and `moveH` themselves.
  WmEvent TouchAt(int x, int y) const {
    WmEvent e = wminput::TouchEvent(EV_TOUCH_PRESSED, (INT16)x, (INT16)y).Record();
    e.touch.hDestWindow = list->GetHandle();
    return e;
  }
  // Tap inside the cell of item i (as last drawn).
  void Tap(int i) {
    WmRect r = {0, 0, 0, 0};
    // The rectangle lookup counts from the first drawn item, not from item 0: with item 3 drawn
    // first, item 7 has drawing index 4. A failed ASSERT here leaves only Tap, so the calling test
    // carries on.
    ASSERT_TRUE(list->GetItemRectWithDrawingIndex(i - list->GetStartDrawnItem(), &r));
    const WmEvent e = TouchAt(r.x + r.w / 2, r.y + r.h / 2);
    list->TouchUIActivated(WindowSetState(), e);
    list->TouchReleased(WindowSetState(), e);
  }
};

TEST(WsIconList, GridLayoutOnTouchAndKeypad) {
  struct Case {
    BOOL touch;
    INT32 style;
    bool bar;
  };
  const Case cases[] = {{TRUE, ICONLIST_STYLE_NORMAL, true},
                        {FALSE, ICONLIST_STYLE_NORMAL, true},
                        {TRUE, ICONLIST_STYLE_TOOLBOX, false},
                        {FALSE, ICONLIST_STYLE_CHECK | ICONLIST_STYLE_NORMAL, true}};
  // The whole body runs as a callback inside the rig, and the test also fails if the rig ends with
  // anything but KN_STOP_IDLE, even when each check in the body passed.
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([&] {
              // The window core keeps a few blocks for each window it made, so blocks that remain
              // at the end are announced up front instead of counting as a leak.
              // DestructionFreesEverythingItMade does the exact accounting for the list.
              harness::ExpectHeapBlocksLeft();
              for (const Case& c : cases) {
                SCOPED_TRACE(c.style * 10 + c.touch);
                IconListFixture f(c.touch, c.style, 10);
                // ASSERT macros return from the lambda, not from the test function. A null list
                // thus skips the remaining cases, while the fixture's destructor still runs and
                // the rig still finishes.
                ASSERT_NE(f.list, nullptr);
                EXPECT_STREQ(f.list->GetClassName(), "CWsIconList");
                EXPECT_EQ(f.list->GetWindowType(), WINDOW_ICONLIST);
                EXPECT_EQ(f.list->GetScrollHandle() != -1, c.bar);
                const WsIconListProperty& p = f.list->GetProperty();
                // The opacity follows the handset type alone: the tool box on a touch handset has
                // the same 30 as the normal list.
                EXPECT_EQ(p.m_opacityBgLevel, c.touch ? 30 : 70);
                EXPECT_EQ(p.m_bDisplayItemOutline,
                          c.style == ICONLIST_STYLE_TOOLBOX ? FALSE : TRUE);
                // 100 high, cells 38 + margin 4: two rows of three per page.
                EXPECT_EQ(p.m_cxIcon, 3);
                // The last row needs no margin below it, so one margin is added to the height
                // before dividing: 104 / 42 gives 2. Only whole rows count towards a page, hence 2
                // * 3 = 6 items just below.
                EXPECT_EQ(p.m_cyIcon, (100 + 4) / 42);
                EXPECT_EQ(f.list->GetCountInClientRect(), 6);
                WmRect r = {0, 0, 0, 0};
                ASSERT_TRUE(f.list->GetItemRectWithDrawingIndex(0, &r));
                EXPECT_EQ(r.x, 4);
                EXPECT_EQ(r.y, 4);
                EXPECT_EQ(r.w, 54);
                EXPECT_EQ(r.h, 38);
                ASSERT_TRUE(f.list->GetItemRectWithDrawingIndex(4, &r));
                // Item 4 is in row 1, column 1, since 4 / 3 = 1 with remainder 1. It is one pitch
                // from the first cell both ways: 54 + 4 = 58 across and 38 + 4 = 42 down.
                EXPECT_EQ(r.x, 4 + 58);
                EXPECT_EQ(r.y, 4 + 42);
                // The third row is partly inside the 100-pixel window.
                EXPECT_EQ(f.list->GetEndDrawnItem(), 8);
                EXPECT_FALSE(f.list->IsEndDrawnItemFullyDrawn());
                if (c.bar) {
                  EXPECT_EQ(Mgr()->GetWindow(f.list->GetScrollHandle())->GetWindowVisibility(),
                            WINDOW_STATE_SHOW);
                }
              }
            }));
}

// Every draw aligns the view: rows that all fit are drawn from item 0 at
// the top margin whatever start row was set; when the last row fits from
// the start, the view moves so that the last row's pitch ends exactly at
// the bottom edge, the first row then starting above the top edge.
TEST(WsIconList, DrawAlignsTheViewToTheLastRow) {
  struct Case {
    const char* what;
    int count;
    int startRow;
    int startItem;  // first item drawn
    int startY;     // y of the first row drawn
  };
  // 100-pixel client area, rows of 38 + a 4-pixel margin (pitch 42).
  const Case cases[] = {{"all rows fit", 4, 1, 0, 4},
                        {"last row brought to the bottom", 10, 2, 3, 100 - 3 * 42}};
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([&] {
              harness::ExpectHeapBlocksLeft();
              for (const Case& c : cases) {
                SCOPED_TRACE(c.what);
                IconListFixture f(TRUE, ICONLIST_STYLE_NORMAL, c.count);
                ASSERT_NE(f.list, nullptr);
                ASSERT_EQ(f.list->GetClientRect().h, 100);
                // Setting the start row succeeds even where the row cannot stay at the top. The
                // correction comes with the draw, so the position is only checked after it.
                EXPECT_TRUE(f.list->SetStartPos(c.startRow));
                f.Draw();
                EXPECT_EQ(f.list->GetStartDrawnItem(), c.startItem);
                EXPECT_EQ(f.list->GetStartYPos2Draw(), c.startY);
                EXPECT_EQ(f.list->GetEndDrawnItem(), c.count - 1);
              }
            }));
}

TEST(WsIconList, ItemRingAndLimits) {
  EXPECT_EQ(
      KN_STOP_IDLE, RunWidgetRig([&] {
        harness::ExpectHeapBlocksLeft();
        // Some calls below pass positions outside the list on purpose, such as deleting from an
        // empty list. The range assertion they can raise is therefore announced before the first
        // of them.
        capture::ExpectReports(ASSERTION_REQUIRE, "( posItem >= 0 && posItem < m_itemCountAll )");
        IconListFixture f(TRUE, ICONLIST_STYLE_RADIO | ICONLIST_STYLE_NORMAL, 0);
        ASSERT_NE(f.list, nullptr);
        EXPECT_EQ(f.list->GetSelectedRadio(), -1);
        EXPECT_FALSE(f.list->DeleteItem(0));
        // 255 characters fit, 256 do not and create nothing.
        EXPECT_TRUE(f.Add(std::string(255, 'a')));
        EXPECT_FALSE(f.Add(std::string(256, 'b')));
        EXPECT_EQ(f.list->GetItemCount(), 1);
        // Replacing with an over-long text leaves the item unchanged.
        const std::u16string longText = IconListText(std::string(256, 'c'));
        // The refused replacement must not leave a partly copied text behind. Reading index 254,
        // the last of the 255 characters, shows that the old text is still whole.
        EXPECT_FALSE(f.list->SetTextItem(0, reinterpret_cast<const MCHAR*>(longText.c_str())));
        MCHAR buf[ICONLIST_TEXT_LENGTH] = {};
        ASSERT_TRUE(f.list->GetTextItem(0, buf, ICONLIST_TEXT_LENGTH));
        EXPECT_EQ(buf[254], u'a');
        // Insert: at the count appends, above fails, at 0 leads.
        const std::u16string x = IconListText("X"), y = IconListText("Y");
        // Positions from 0 up to and including the count are valid for an insert. With one item, 1
        // appends and gives a, X; with two items, 3 is refused; then 0 pushes both back and gives
        // Y, a, X.
        EXPECT_TRUE(f.list->InsertItem(1, reinterpret_cast<const MCHAR*>(x.c_str()), nullptr,
                                       nullptr, nullptr, nullptr));
        EXPECT_FALSE(f.list->InsertItem(3, reinterpret_cast<const MCHAR*>(x.c_str()), nullptr,
                                        nullptr, nullptr, nullptr));
        EXPECT_TRUE(f.list->InsertItem(0, reinterpret_cast<const MCHAR*>(y.c_str()), nullptr,
                                       nullptr, nullptr, nullptr));
        ASSERT_EQ(f.list->GetItemCount(), 3);
        const char16_t expect[3] = {u'Y', u'a', u'X'};
        for (int i = 0; i < 3; ++i) {
          // Item 1 still holds 255 characters, so a size of 2 also shows that a buffer too small
          // for the text gives a shortened copy and not a failure.
          ASSERT_TRUE(f.list->GetTextItem(i, buf, 2));
          EXPECT_EQ(buf[0], expect[i]) << i;
        }
        // Radio: one on at a time.
        EXPECT_TRUE(f.list->SetRadio(2, TRUE));
        // Turning item 1 on has to turn item 2 off, with no call that clears it. GetSelectedRadio
        // returns a single index and answers -1 while no item is on.
        EXPECT_TRUE(f.list->SetRadio(1, TRUE));
        EXPECT_EQ(f.list->GetSelectedRadio(), 1);
        // Deleting the current last item moves the current index back.
        EXPECT_TRUE(f.list->SelectItemIndex(2));
        // Three items with index 2 current become two items, so the current index must drop to 1
        // or it would point past the end. After the last item is deleted it becomes -1, and
        // selecting index 0 then fails.
        EXPECT_TRUE(f.list->DeleteItem(2));
        EXPECT_EQ(f.list->GetSelectedItemIndex(), 1);
        EXPECT_TRUE(f.list->DeleteItem(0));
        EXPECT_TRUE(f.list->DeleteItem(0));
        EXPECT_EQ(f.list->GetSelectedItemIndex(), -1);
        EXPECT_FALSE(f.list->SelectItemIndex(0));
      }));
}

// A plain tool box has no lasting current item, while a tool box combined with another item style
// does. Both lists live side by side in one rig run, each in a main window of its own.
TEST(WsIconList, ToolBoxAndItemFormRules) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([&] {
              harness::ExpectHeapBlocksLeft();
              IconListFixture tool(TRUE, ICONLIST_STYLE_TOOLBOX, 4);
              ASSERT_NE(tool.list, nullptr);
              // The call reports success although nothing becomes current, so callers cannot take
              // TRUE from SelectItemIndex as proof of a selection on a tool box. GetCurSelected is
              // what tells.
              EXPECT_TRUE(tool.list->SelectItemIndex(2));
              EXPECT_EQ(tool.list->GetCurSelected(), -1);
              EXPECT_FALSE(tool.list->SetItemOutline(TRUE, 2));
              IconListFixture combined(TRUE, ICONLIST_STYLE_TOOLBOX | ICONLIST_STYLE_ITEM_TEXT, 4);
              EXPECT_TRUE(combined.list->SelectItemIndex(2));
              EXPECT_EQ(combined.list->GetCurSelected(), 2);
              // Touch cancel clears a tool box's current item.
              WmEvent e;
              // The record is zeroed by hand because it is built here and not by a `wminput`
              // helper. Without that, the fields not set below would hold indeterminate values.
              memset(&e, 0, sizeof(e));
              e.notify.hDestWindow = combined.list->GetHandle();
              e.notify.nType = WINCORE_NOTIFY_TOUCH_CANCELED;
              combined.list->Notify(WindowSetState(), e);
              EXPECT_EQ(combined.list->GetCurSelected(), -1);
              // Item size and margins: columns follow the cell width.
              EXPECT_TRUE(combined.list->SetItemSize(70, 40));
              // Each column takes its left margin plus the cell width: 240 / 74 = 3, with 18
              // pixels left over. The new size counts at once, with no draw in between.
              EXPECT_EQ(combined.list->GetColumnCount(), 240 / (4 + 70));
            }));
}

// Keypad navigation over 10 items, 3 columns, two rows per page.
TEST(WsIconList, KeypadNavigationWrapsAndPages) {
  struct Step {
    int from;
    UINT16 key;
    int to;
  };
  // The ten items form rows 0-2, 3-5, 6-8 and a last row that holds only item 9. A vertical move
  // aims at the same column, and where that cell is empty it falls back to the last item: from 7
  // down the target would be 10, so it becomes 9.
  const Step steps[] = {
      {1, VK_HP_UP, 9},     // row 0: column 1 of the last row is empty, so the last item
      {0, VK_HP_UP, 9},     // column 0 of the last row
      {4, VK_HP_UP, 1},     // one row up
      {9, VK_HP_DOWN, 0},   // the last row wraps to row 0
      {7, VK_HP_DOWN, 9},   // the row before a shorter last row: the last item
      {4, VK_HP_DOWN, 7},   // one row down
      {0, VK_HP_LEFT, 0},   // nothing left of item 0
      {9, VK_HP_RIGHT, 9},  // nothing right of the last item
      {4, VK_HP_RIGHT, 5},  // one item on
      {3, VK_HP_LEFT, 2},   // one item back across the row start
  };
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([&] {
              harness::ExpectHeapBlocksLeft();
              for (const Step& s : steps) {
                SCOPED_TRACE(std::to_string(s.from) + "/" + std::to_string(s.key));
                IconListFixture f(FALSE, ICONLIST_STYLE_NORMAL, 10);
                ASSERT_NE(f.list, nullptr);
                ASSERT_TRUE(f.list->SelectItemIndex(s.from));
                f.Draw();
                // Cleared after the selection and the draw, so that the count below covers the key
                // press alone.
                f.spy.records.clear();
                // The key counts as handled even where it moves nothing, as with left on item 0
                // and right on item 9.
                EXPECT_TRUE(f.KeyDown(s.key));
                EXPECT_EQ(f.list->GetCurSelected(), s.to);
                const auto notes = f.Notes(ICONLIST_NOTIFY_ITEM_FOCUS_CHANGED);
                if (s.to != s.from) {
                  // Exactly one focus notice belongs to a move, and it carries the index of the
                  // new item. Two notices, or one with the old index, would mislead a listener
                  // that follows the current item.
                  ASSERT_EQ(notes.size(), 1u);
                  EXPECT_EQ(notes[0].param1, (ULONG)s.to);
                }
                // The current item is always drawn.
                EXPECT_LE(f.list->GetStartDrawnItem(), s.to);
                EXPECT_GE(f.list->GetEndDrawnItem(), s.to);
              }
            }));
}

TEST(WsIconList, KeypadWrapDownShowsTopAndPageUpWraps) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([&] {
              harness::ExpectHeapBlocksLeft();
              IconListFixture f(FALSE, ICONLIST_STYLE_NORMAL, 10);
              ASSERT_NE(f.list, nullptr);
              f.list->SelectItemIndex(9);
              f.Draw();
              // Guards the test's premise: unless the view has first moved away from the top, the
              // checks after the wrap would pass without any scrolling.
              EXPECT_GT(f.list->GetStartDrawnItem(), 0);
              f.KeyDown(VK_HP_DOWN);
              EXPECT_EQ(f.list->GetCurSelected(), 0);
              // No draw is requested between the key and this check, so handling the key must
              // itself bring the view back to the top.
              EXPECT_EQ(f.list->GetStartDrawnItem(), 0);
              EXPECT_TRUE(f.list->IsDisplayedAtStartPosition());
              // Page up at the top wraps to the last row, same column.
              f.list->SelectItemIndex(1);
              f.Draw();
              f.KeyDown(VK_HP_SIDEUP);
              // Column 1 of the last row would be item 10, which does not exist, so the wrap ends
              // on item 9, by the same fallback as for a single-row move.
              EXPECT_EQ(f.list->GetCurSelected(), 9);
              EXPECT_TRUE(f.list->IsDisplayedAtEndPosition() || f.list->GetEndDrawnItem() == 9);
            }));
}

// Keypad paging over 30 items, two full rows per page and a partial third.
TEST(WsIconList, KeypadPagesDownAndUp) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([&] {
              harness::ExpectHeapBlocksLeft();
              IconListFixture f(FALSE, ICONLIST_STYLE_NORMAL, 30);
              ASSERT_NE(f.list, nullptr);
              f.list->SelectItemIndex(0);
              f.Draw();
              const struct {
                UINT16 key;
                int to;
              } steps[] = {
                  {VK_HP_SIDEDOWN, 3}, {VK_HP_SIDEDOWN, 9}, {VK_HP_SIDEUP, 6}, {VK_HP_SIDEUP, 0}};
              for (const auto& s : steps) {
                f.spy.records.clear();
                f.KeyDown(s.key);
                EXPECT_EQ(f.list->GetCurSelected(), s.to);
                const auto notes = f.Notes(ICONLIST_NOTIFY_ITEM_FOCUS_CHANGED);
                ASSERT_EQ(notes.size(), 1u);
                EXPECT_EQ(notes[0].param1, (ULONG)s.to);
                EXPECT_LE(f.list->GetStartDrawnItem(), s.to);
                EXPECT_GE(f.list->GetEndDrawnItem(), s.to);
              }
              // Page down on the fully drawn last row wraps to the top.
              f.list->SelectItemIndex(28);
              f.Draw();
              // The wrap is only expected once the last row is completely in view, so this is a
              // precondition of the next key press and not a result under test.
              ASSERT_TRUE(f.list->IsEndDrawnItemFullyDrawn());
              f.KeyDown(VK_HP_SIDEDOWN);
              // Item 28 is in column 1, as 28 = 9 * 3 + 1, and the wrap keeps that column, so it
              // ends on item 1 and not on item 0.
              EXPECT_EQ(f.list->GetCurSelected(), 1);
              EXPECT_EQ(f.list->GetStartDrawnItem(), 0);
            }));
}

// The direction query answers what a move would select, with wrap-around,
// without notifying.
TEST(WsIconList, DirectionQueryWraps) {
  struct Case {
    int from;
    int direction;
    int answer;
  };
  // Sideways the query wraps where the keys stop: left of item 0 it answers 9 and right of item 9
  // it answers 0, while the arrow keys stay put there. Up and down agree with the keys. The value
  // 7 is none of the four directions and gets -1.
  const Case cases[] = {{0, ICONLIST_SELECT_LEFT, 9},  {9, ICONLIST_SELECT_RIGHT, 0},
                        {4, ICONLIST_SELECT_RIGHT, 5}, {1, ICONLIST_SELECT_UP, 9},
                        {4, ICONLIST_SELECT_UP, 1},    {7, ICONLIST_SELECT_DOWN, 9},
                        {9, ICONLIST_SELECT_DOWN, 0},  {4, 7, -1}};
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([&] {
              harness::ExpectHeapBlocksLeft();
              for (const Case& c : cases) {
                SCOPED_TRACE(std::to_string(c.from) + "/" + std::to_string(c.direction));
                IconListFixture f(FALSE, ICONLIST_STYLE_NORMAL, 10);
                ASSERT_NE(f.list, nullptr);
                f.list->SelectItemIndex(c.from);
                f.Draw();
                f.spy.records.clear();
                EXPECT_EQ(f.list->GetItemIndex(c.direction), c.answer);
                EXPECT_TRUE(f.spy.records.empty());
              }
              IconListFixture one(FALSE, ICONLIST_STYLE_NORMAL, 3);
              one.list->SelectItemIndex(1);
              // Three items fill a single row of three columns. With no other row to go to, the
              // query answers -1 rather than the item it started from.
              EXPECT_EQ(one.list->GetItemIndex(ICONLIST_SELECT_UP), -1);
              EXPECT_EQ(one.list->GetItemIndex(ICONLIST_SELECT_DOWN), -1);
            }));
}

// The three blocks are the cases in which an arrow key changes nothing: a touch handset outside
// focus-UI mode at the first and last row, a grid of one row, and a list with no current item. In
// each the listener must hear nothing at all, not merely no focus notice.
TEST(WsIconList, TouchKeysStopAtTheEndsAndOneRowIgnoresUpDown) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([&] {
              harness::ExpectHeapBlocksLeft();
              {
                // At a height of 200 both rows of the five items fit completely, so neither key
                // has anything left to scroll.
                IconListFixture f(TRUE, ICONLIST_STYLE_NORMAL, 5, 200);
                ASSERT_NE(f.list, nullptr);
                f.list->SelectItemIndex(1);
                f.spy.records.clear();
                f.KeyDown(VK_HP_UP);
                EXPECT_EQ(f.list->GetCurSelected(), 1);
                f.list->SelectItemIndex(4);
                f.Draw();
                ASSERT_TRUE(f.list->IsEndDrawnItemFullyDrawn());
                f.KeyDown(VK_HP_DOWN);
                EXPECT_EQ(f.list->GetCurSelected(), 4);
                // The records were last cleared before item 4 was selected from code, so this also
                // shows that SelectItemIndex itself sends no notice.
                EXPECT_TRUE(f.spy.records.empty());
              }
              {
                IconListFixture f(FALSE, ICONLIST_STYLE_NORMAL, 3);
                f.list->SelectItemIndex(1);
                f.spy.records.clear();
                f.KeyDown(VK_HP_UP);
                f.KeyDown(VK_HP_DOWN);
                EXPECT_EQ(f.list->GetCurSelected(), 1);
                EXPECT_TRUE(f.spy.records.empty());
              }
              {
                // No current item: keys do nothing.
                IconListFixture f(FALSE, ICONLIST_STYLE_NORMAL, 6);
                // Adding items makes none of them current, so there is no starting point for the
                // move and the key must not pick one.
                f.KeyDown(VK_HP_RIGHT);
                EXPECT_EQ(f.list->GetCurSelected(), -1);
                EXPECT_TRUE(f.spy.records.empty());
              }
            }));
}

TEST(WsIconList, ChoosingKeysOnACheckList) {
  struct Case {
    UINT16 key;
    bool toggles;
    bool selected;
  };
  const Case cases[] = {
      {VK_HP_SPACE, true, false}, {VK_HP_OK, false, true}, {VK_HP_ENTER, true, true}};
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([&] {
              harness::ExpectHeapBlocksLeft();
              for (const Case& c : cases) {
                SCOPED_TRACE(c.key);
                IconListFixture f(FALSE, ICONLIST_STYLE_CHECK | ICONLIST_STYLE_NORMAL, 4);
                ASSERT_NE(f.list, nullptr);
                f.list->SelectItemIndex(2);
                f.spy.records.clear();
                f.KeyDown(c.key);
                BOOL checked = FALSE;
                ASSERT_TRUE(f.list->GetItemChecked(2, &checked));
                EXPECT_EQ(checked == TRUE, c.toggles);
                EXPECT_EQ(f.Notes(ICONLIST_NOTIFY_OPERATE_CHECKBOX).size(), c.toggles ? 1u : 0u);
                const auto sel = f.Notes(ICONLIST_NOTIFY_ITEM_SELECTED);
                EXPECT_EQ(sel.size(), c.selected ? 1u : 0u);
                if (c.selected) {
                  EXPECT_EQ(sel[0].param1, 2u);
                }
              }
            }));
}

TEST(WsIconList, KeysReachTheListThroughTheWindowManager) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([&] {
              harness::ExpectHeapBlocksLeft();
              IconListFixture f(TRUE, ICONLIST_STYLE_NORMAL, 6);
              ASSERT_NE(f.list, nullptr);
              f.list->SelectItemIndex(0);
              f.Draw();
              Mgr()->_SetFocusWindow(f.list->GetHandle(), __FILE__, __LINE__);
              EXPECT_EQ(Mgr()->GetFocusWindow(SCREEN_0), f.list->GetHandle());
              // The first key press of a touch handset only switches the
              // focus-UI mode on; navigation keys move after that.
              WmEvent k = wminput::KeyRecord(EV_KEY_PRESSED, VK_HP_RIGHT);
              // Unlike in the KeyDown helper, the destination is filled in for ChangeFocusUI. The
              // two Key calls below name no window, so they arrive only because the list has the
              // focus.
              k.key.hDestWindow = f.list->GetHandle();
              Mgr()->ChangeFocusUI(f.list->GetHandle(), FOCUSUI_CHANGE_BY_KEYPRESS, &k);
              Key(EV_KEY_PRESSED, VK_HP_RIGHT);
              Key(EV_KEY_RELEASED, VK_HP_RIGHT);
              EXPECT_EQ(f.list->GetCurSelected(), 1);
              // The press and the release together make one move. A second notice here would mean
              // that the release was handled as another key.
              EXPECT_EQ(f.Notes(ICONLIST_NOTIFY_ITEM_FOCUS_CHANGED).size(), 1u);
            }));
}

TEST(WsIconList, TapsChooseCheckAndMissNothing) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([&] {
              harness::ExpectHeapBlocksLeft();
              IconListFixture f(TRUE, ICONLIST_STYLE_CHECK | ICONLIST_STYLE_NORMAL, 5);
              ASSERT_NE(f.list, nullptr);
              // One tap on a check list does what Enter does on a keypad: it toggles the box and
              // chooses the item.
              f.Tap(4);
              BOOL checked = FALSE;
              ASSERT_TRUE(f.list->GetItemChecked(4, &checked));
              EXPECT_TRUE(checked);
              const auto box = f.Notes(ICONLIST_NOTIFY_OPERATE_CHECKBOX);
              ASSERT_EQ(box.size(), 1u);
              EXPECT_EQ(box[0].param1, 4u);
              // For the check box notice, param1 is the item and param2 its new state, here 1 as
              // the tap has just checked it.
              EXPECT_EQ(box[0].param2, 1u);
              const auto sel = f.Notes(ICONLIST_NOTIFY_ITEM_SELECTED);
              ASSERT_EQ(sel.size(), 1u);
              EXPECT_EQ(sel[0].param1, 4u);
              // The release must clear the pressed state, or a later release could be taken for
              // the end of this tap.
              EXPECT_FALSE(f.list->GetTouchPressed());
              // Press and release beside the cells: nothing is chosen.
              f.spy.records.clear();
              // With 54-pixel cells at a pitch of 58, the third column ends at 4 + 2 * 58 + 54 =
              // 174, so x = 230 is to the right of all the cells.
              const WmEvent e = f.TouchAt(230, 90);
              f.list->TouchUIActivated(WindowSetState(), e);
              f.list->TouchReleased(WindowSetState(), e);
              EXPECT_TRUE(f.Notes(ICONLIST_NOTIFY_ITEM_SELECTED).empty());
            }));
}

TEST(WsIconList, DragScrollsAndBouncesAtTheEnds) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([&] {
              harness::ExpectHeapBlocksLeft();
              IconListFixture f(TRUE, ICONLIST_STYLE_NORMAL, 30);
              ASSERT_NE(f.list, nullptr);
              ASSERT_EQ(f.list->GetStartDrawnItem(), 0);
              // Dragging down at the top starts the bounce instead of moving.
              WmEvent down = f.TouchAt(120, 60);
              // The finger went down at 40 and is now at 60, so `moveH` is 20. `startY`, `y` and
              // `moveH` have to agree, as the handler gets this record without any real gesture
              // before it.
              down.touch.startY = 40;
              down.touch.moveH = 20;
              f.list->TouchMoved(WindowSetState(), down);
              EXPECT_EQ(f.list->GetStartDrawnItem(), 0);
              EXPECT_TRUE(CWsLibGetTensionEffect());
              f.list->TouchReleased(WindowSetState(), down);
              // Gives the bounce time to run out, so that the next drag starts from a view at
              // rest.
              AdvanceMs(500);
              // Dragging up 90 pixels moves two rows out of view.
              WmEvent up = f.TouchAt(120, 10);
              up.touch.startY = 100;
              up.touch.moveH = -90;
              f.list->TouchMoved(WindowSetState(), up);
              EXPECT_EQ(f.list->GetTouchMoveDirection(), TOUCH_MOVE_UP);
              // The first row moves from 4 to 4 - 90 = -86. Rows 0 and 1 then end above the
              // window, at -48 and -6, and row 2 starts at -2, so item 6 is the first one drawn
              // and its y is negative.
              EXPECT_EQ(f.list->GetStartDrawnItem(), 6);
              EXPECT_LT(f.list->GetStartYPos2Draw(), 0);
              // Dragging must not leave the item under the finger current.
              EXPECT_EQ(f.list->GetCurSelected(), -1);
              // A move under 10 pixels near the left edge is ignored.
              const int start = f.list->GetStartDrawnItem();
              const int y0 = f.list->GetStartYPos2Draw();
              WmEvent small = f.TouchAt(5, 15);
              small.touch.moveH = -5;
              f.list->TouchMoved(WindowSetState(), small);
              // Both the first item and its y are compared, since a shift of 5 pixels could leave
              // the first item the same.
              EXPECT_EQ(f.list->GetStartDrawnItem(), start);
              EXPECT_EQ(f.list->GetStartYPos2Draw(), y0);
              f.list->TouchReleased(WindowSetState(), small);
              EXPECT_EQ(f.list->GetTouchMoveDirection(), TOUCH_MOVE_NONE);
              AdvanceMs(500);
            }));
}

TEST(WsIconList, FlickRunsOnItsTimerAndAPressStopsIt) {
  struct Case {
    int dist;
    int total;
  };
  // The flick distance is `startY` minus `y`, and the total grows faster than the distance: 49
  // stays 49, 120 doubles to 240, and 400 gives 3200, eight times as much.
  const Case cases[] = {{49, 49}, {120, 240}, {400, 3200}};
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([&] {
              harness::ExpectHeapBlocksLeft();
              for (const Case& c : cases) {
                SCOPED_TRACE(c.dist);
                IconListFixture f(TRUE, ICONLIST_STYLE_NORMAL, 30);
                ASSERT_NE(f.list, nullptr);
                WmEvent e = f.TouchAt(120, 10);
                e.touch.startY = (INT16)(10 + c.dist);
                e.touch.moveH = -20;
                EXPECT_TRUE(f.list->TouchFlicked(WindowSetState(), e));
                EXPECT_EQ(f.list->GetScrollEffect().totalH, c.total);
                ASSERT_NE(f.list->GetFlickTimer(), nullptr);
                // A press stops the flick and selects nothing.
                f.spy.records.clear();
                const WmEvent press = f.TouchAt(30, 30);
                f.list->TouchUIActivated(WindowSetState(), press);
                EXPECT_EQ(f.list->GetFlickTimer(), nullptr);
                // The press that stops the flick is not kept as a press on a cell. Otherwise the
                // release would choose whichever item happened to be under the finger when the
                // user only wanted to halt the list.
                EXPECT_FALSE(f.list->GetTouchPressed());
                f.list->TouchReleased(WindowSetState(), press);
                EXPECT_TRUE(f.Notes(ICONLIST_NOTIFY_ITEM_SELECTED).empty());
              }
              // Left alone, a flick decelerates and ends on its own.
              IconListFixture f(TRUE, ICONLIST_STYLE_NORMAL, 30);
              WmEvent e = f.TouchAt(120, 10);
              e.touch.startY = 210;
              e.touch.moveH = -30;
              f.list->TouchFlicked(WindowSetState(), e);
              // Nothing touches the list during this time, so the timer has to end the flick and
              // remove itself. The first drawn item then shows that the view really moved.
              AdvanceMs(5000);
              EXPECT_EQ(f.list->GetFlickTimer(), nullptr);
              EXPECT_GT(f.list->GetStartDrawnItem(), 0);
            }));
}

TEST(WsIconList, FocusUiNoticeMakesTheFirstDrawnItemCurrent) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([&] {
              harness::ExpectHeapBlocksLeft();
              IconListFixture f(TRUE, ICONLIST_STYLE_NORMAL, 12);
              ASSERT_NE(f.list, nullptr);
              WmEvent k = wminput::KeyRecord(EV_KEY_PRESSED, VK_HP_DOWN);
              k.key.hDestWindow = f.list->GetHandle();
              Mgr()->ChangeFocusUI(f.list->GetHandle(), FOCUSUI_CHANGE_BY_KEYPRESS, &k);
              ASSERT_TRUE(Mgr()->IsFocusUIState());
              WmEvent e;
              memset(&e, 0, sizeof(e));
              e.notify.hDestWindow = f.list->GetHandle();
              e.notify.nType = WINCORE_NOTIFY_FOCUS_MODE_CHANGE;
              // The notice is handed to the list directly, so the result does not depend on what
              // the mode change above has already sent.
              f.list->Notify(WindowSetState(), e);
              EXPECT_EQ(f.list->GetCurSelected(), 0);
              // In focus-UI mode a touch handset wraps like a keypad.
              f.KeyDown(VK_HP_UP);
              // Twelve items fill four rows of three, so column 0 of the last row is item 9. In
              // TouchKeysStopAtTheEndsAndOneRowIgnoresUpDown the same key at the top row does
              // nothing, because the focus-UI mode is off there.
              EXPECT_EQ(f.list->GetCurSelected(), 9);
            }));
}

TEST(WsIconList, RealGesturesTapAndDrag) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([&] {
              harness::ExpectHeapBlocksLeft();
              IconListFixture f(TRUE, ICONLIST_STYLE_NORMAL, 30);
              ASSERT_NE(f.list, nullptr);
              const WmRect a = f.list->GetAbsRect();
              WmRect r = {0, 0, 0, 0};
              ASSERT_TRUE(f.list->GetItemRectWithDrawingIndex(1, &r));
              // The touch controller confirms a held finger with EV_TOUCH_UI_ACTIVATED,
              // the press the list reacts to.
              const INT16 tx = (INT16)(a.x + r.x + r.w / 2), ty = (INT16)(a.y + r.y + r.h / 2);
              wminput::Gesture tap;
              tap.Down(tx, ty);
              Touch(wminput::TouchEvent(EV_TOUCH_UI_ACTIVATED, tx, ty));
              EXPECT_TRUE(f.list->GetTouchPressed());
              tap.Up(tx, ty);
              const auto sel = f.Notes(ICONLIST_NOTIFY_ITEM_SELECTED);
              ASSERT_EQ(sel.size(), 1u);
              EXPECT_EQ(sel[0].param1, 1u);
              // A drag up scrolls the grid with the finger.
              wminput::Gesture g;
              g.Down(120, (INT16)(a.y + 80));
              g.Press(120, (INT16)(a.y + 80));
              g.MoveTo(120, (INT16)(a.y + 20));
              // The finger travels 60 pixels, more than one row pitch of 42, so row 0 leaves the
              // view completely and the first drawn item has to change.
              EXPECT_GT(f.list->GetStartDrawnItem(), 0);
              g.Up(120, (INT16)(a.y + 20));
              // The count still includes the tap above, so 1 means that the end of the drag chose
              // nothing.
              EXPECT_EQ(f.Notes(ICONLIST_NOTIFY_ITEM_SELECTED).size(), 1u);
              // Lets any scrolling that the release set off run out while the list still exists.
              AdvanceMs(2000);
            }));
}

// In a scrolling dialog the icon list keeps the drag until it shows its end.
TEST(WsIconList, KeepsTheDragInAScrollingDialogUntilItsEnd) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([&] {
              harness::ExpectHeapBlocksLeft();
              Mgr()->SetScreenMode(SCREEN_TYPE_TOUCH);
              const HWIN main = WidgetNewMain();
              WsListenerVector none;
              CWsDialogEx* dlg =
                  CWsDialogEx::Create(main, DIALOGEX_STYLE_SCROLL, 0, 40, 240, 100, {});
              ASSERT_NE(dlg, nullptr);
              CWsIconList* list =
                  CWsIconList::Create(dlg->GetHandle(), ICONLIST_STYLE_NORMAL, 0, 0, 240, 90);
              ASSERT_NE(list, nullptr);
              // This is read before the dialog is given the list, so the bounce is already off
              // when Create returns. A list placed directly in a main window does bounce, as the
              // drag test shows.
              EXPECT_FALSE(list->GetEnableTensionEffect());
              for (int i = 0; i < 12; ++i) {
                const std::u16string t = IconListText(std::string("D").append(std::to_string(i)));
                list->AddItem(reinterpret_cast<const MCHAR*>(t.c_str()), nullptr, nullptr, nullptr,
                              nullptr);
              }
              dlg->AddItem(list->GetHandle());
              for (int i = 0; i < 3; ++i) {
                CWsCheckButton* c = CWsCheckButton::Create(dlg->GetHandle(), 0, 0, 0, 240, 40);
                ASSERT_NE(c, nullptr);
                dlg->AddItem(c->GetHandle());
              }
              Mgr()->_DrawWindow(main, TRUE, __FILE__, __LINE__);
              Mgr()->ShowWindow(main);
              const int listTop = list->GetWindowRect().y;
              const WmRect a = list->GetAbsRect();
              // Not at its end: the list scrolls, the dialog stays.
              wminput::Gesture g;
              g.Down(120, (INT16)(a.y + 70));
              g.MoveTo(120, (INT16)(a.y + 40));
              // Twelve items need four rows, more than the 90 pixels of the list, so it has room
              // to scroll and takes the drag itself. A first row above the top margin shows that
              // the list moved, and the unchanged window position shows that the dialog did not.
              EXPECT_LT(list->GetStartYPos2Draw(), list->GetProperty().m_topMargin);
              EXPECT_EQ(list->GetWindowRect().y, listTop);
              g.Up(120, (INT16)(a.y + 40));
              AdvanceMs(1000);
              // A list that shows all of its items hands the drag to the dialog.
              while (list->GetItemCount() > 3) list->DeleteItem(list->GetItemCount() - 1);
              Mgr()->_DrawWindow(main, TRUE, __FILE__, __LINE__);
              ASSERT_TRUE(list->IsDisplayedAtEndPosition());
              wminput::Gesture g2;
              // The rectangle taken before the first drag is still valid, as the dialog has not
              // moved since then.
              g2.Down(120, (INT16)(a.y + 70));
              g2.MoveTo(120, (INT16)(a.y + 40));
              // The list's own window goes up together with the dialog's content, which is how the
              // handed-over drag shows.
              EXPECT_LT(list->GetWindowRect().y, listTop);
              g2.Up(120, (INT16)(a.y + 40));
              AdvanceMs(1000);
              Mgr()->_DestroyWindow(main, TRUE, 0, __FILE__, __LINE__);
            }));
}

// A list frees what it made: items with their text objects, the check
// bitmaps, the flick timer and model. (The window core keeps a few blocks
// per window it made; an empty list of the same style measures them.)
TEST(WsIconList, DestructionFreesEverythingItMade) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([&] {
              harness::ExpectHeapBlocksLeft();
              Mgr()->SetScreenMode(SCREEN_TYPE_TOUCH);
              const HWIN main = WidgetNewMain();
              ASSERT_NE(main, -1);
              // Makes and destroys one list and returns by how many live blocks the heap grew.
              // `full` adds all that the list has to free itself: items, a draw and a flick that
              // is still running when the window is destroyed.
              auto cycle = [&](bool full) {
                const int before = LiveHeapBlocks();
                CWsIconList* list = CWsIconList::Create(
                    main, ICONLIST_STYLE_CHECK | ICONLIST_STYLE_NORMAL, 0, 40, 240, 100);
                // An ASSERT cannot be used in this lambda, because it returns a value and the
                // macro leaves with a bare return. Hence the plain check with -1.
                if (list == nullptr) return -1;
                Mgr()->_SetFocusWindow(list->GetHandle(), __FILE__, __LINE__);
                if (full) {
                  for (int i = 0; i < 20; ++i) {
                    const std::u16string t =
                        IconListText(std::string("L").append(std::to_string(i)));
                    list->AddItem(reinterpret_cast<const MCHAR*>(t.c_str()), nullptr, nullptr,
                                  nullptr, nullptr);
                  }
                  Mgr()->_DrawWindow(main, TRUE, __FILE__, __LINE__);
                  WmEvent e = wminput::TouchEvent(EV_TOUCH_PRESSED, 120, 10).Record();
                  e.touch.hDestWindow = list->GetHandle();
                  e.touch.startY = 200;
                  e.touch.moveH = -30;
                  list->TouchFlicked(WindowSetState(), e);
                  // Confirms that a timer exists at the moment of destruction. Without one, the
                  // full cycle would not test that the list frees it.
                  EXPECT_NE(list->GetFlickTimer(), nullptr);
                }
                Mgr()->_DestroyWindow(list->GetHandle(), TRUE, 0, __FILE__, __LINE__);
                AdvanceMs(100);
                return LiveHeapBlocks() - before;
              };
              cycle(false);  // the window core's one-time blocks
              const int bare = cycle(false);
              // Equality is the point: the items, texts and timer of a full list must add nothing
              // to what an empty list of the same style leaves behind. The first cycle's result is
              // dropped so that one-time allocations do not raise the base value.
              EXPECT_EQ(cycle(true), bare);
              Mgr()->_DestroyWindow(main, TRUE, 0, __FILE__, __LINE__);
            }));
}

TEST(WsIconList, Goldens) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([&] {
              harness::ExpectHeapBlocksLeft();
              // Touch: a check grid with pictures, one cell pressed.
              {
                IconListFixture f(TRUE, ICONLIST_STYLE_CHECK | ICONLIST_STYLE_NORMAL, 0, 150);
                ASSERT_NE(f.list, nullptr);
                WmBitmap* normal = _RsrcLoadWindowBitmap("WsRsrcMessageBox.rbm", 5);
                WmBitmap* selected = _RsrcLoadWindowBitmap("WsRsrcMessageBox.rbm", 6);
                ASSERT_NE(normal, nullptr);
                ASSERT_NE(selected, nullptr);
                f.list->SetItemSize(72, 52);
                for (int i = 0; i < 7; ++i) {
                  const std::u16string t = IconListText("Item" + std::to_string(i));
                  // Item 3 gets no pictures, so the golden also covers a cell with text alone
                  // among cells with pictures.
                  f.list->AddItem(reinterpret_cast<const MCHAR*>(t.c_str()), nullptr,
                                  i == 3 ? nullptr : normal, nullptr, i == 3 ? nullptr : selected);
                }
                f.list->CheckItem(1, TRUE);
                f.list->SetEnableItem(5, FALSE);
                f.Draw();
                WmRect r = {0, 0, 0, 0};
                f.list->GetItemRectWithDrawingIndex(4, &r);
                // No release follows, so the cell is still in its pressed look when the panel is
                // compared.
                f.list->TouchUIActivated(WindowSetState(), f.TouchAt(r.x + 10, r.y + 10));
                EXPECT_TRUE(PanelMatches(GOLDEN_DIR "/iconlist_touch_check.png"));
                SnapPanel("iconlist_touch_check");
                // The bitmaps belong to the test and the items refer to them, so the items go
                // first. The list itself lives until the end of the block and would otherwise hold
                // items whose pictures are already freed.
                f.list->DeleteAllItems();
                RsrcFreeBitmap(normal);
                RsrcFreeBitmap(selected);
              }
              // Keypad: a text grid with the current item and item text bands.
              {
                IconListFixture f(FALSE, ICONLIST_STYLE_NUMBER | ICONLIST_STYLE_NORMAL, 11, 130);
                ASSERT_NE(f.list, nullptr);
                f.list->SetNumberState(0, TRUE);
                // Item 4 has its number state set and also becomes the current item, while item 0
                // has only the number state. The golden thus shows that state with and without the
                // highlight.
                f.list->SetNumberState(4, TRUE);
                f.list->SelectItemIndex(4);
                f.Draw();
                EXPECT_TRUE(PanelMatches(GOLDEN_DIR "/iconlist_keypad_number.png"));
                SnapPanel("iconlist_keypad_number");
              }
              // Touch: an empty list.
              {
                IconListFixture f(TRUE, ICONLIST_STYLE_NORMAL, 0, 120);
                ASSERT_NE(f.list, nullptr);
                // With no items the index of the last drawn one is -1, and no draw is asked for
                // here because the fixture has already made one.
                EXPECT_EQ(f.list->GetEndDrawnItem(), -1);
                EXPECT_TRUE(PanelMatches(GOLDEN_DIR "/iconlist_touch_empty.png"));
              }
            }));
}

}  // namespace
