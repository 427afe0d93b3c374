// Tests of the extended-list item and its formatter: the formatter's
// initial values (with the theme's text colour), its bounds and the
// settings it refuses while a resource form is attached, the cell grid read
// from a form (items 46, 47, ... in line-major order), the item's
// display-all cell, texts set, re-set and destroyed, the copy a list stores
// (own text objects, no application data), the sub-window walk in reading
// order, the collected text of a wrapped item and its buffer check, the
// wrapping of a long text over the following lines, heights, and the
// redraw mark of the flags.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "CWsListCtrlListener.h"
#include "CWsListEx.h"
#include "CWsMain.h"
#include "NvItemIds.h"
#include "NvMgr.h"
#include "RsrcMgr.h"
#include "WsTestRig.h"

namespace {

using namespace wstest;

// Module id of the test forms (no platform module uses it).
constexpr INT32 kListExFormMid = 0x7E1;
// Form 1 carries the rectangle attached to the list window and form 2 the cell records that
// SetItemFormData reads. Both numbers are the ids in kListExFormList, so a change here has to keep
// the two entries there in step.
constexpr INT32 kListExItemWinForm = 1;
constexpr INT32 kListExItemCellForm = 2;

// x 0, y 20, 240 by 200: the same rectangle ListExItemFixture gives its list, so attaching this
// form does not move or resize the window under test.
FORM_DEFINE(kListExForms1, P)
FORM_ITEM(0, 0, 20, 240, 200)
FORM_DEFINE_END
// Line 0 two cells, line 1 three cells: width, font, normal x/y, selected
// x/y, sub-window x/y.
FORM_DEFINE(kListExForms2, P)
FORM_DATA8(0, 100, -1, 1, 2, 3, 4, 5, 6)
FORM_DATA8(1, 110, 7, 11, 12, 13, 14, 15, 16)
FORM_DATA8(2, 120, -1, 21, 22, 23, 24, 25, 26)
FORM_DATA8(3, 130, 8, 31, 32, 33, 34, 35, 36)
FORM_DATA8(4, 140, -1, 41, 42, 43, 44, 45, 46)
FORM_DATA8(5, 150, -1, 51, 52, 53, 54, 55, 56)
FORM_DEFINE_END
const RsrcForm_t kListExFormList[] = {FORM_FIRST,
                                      {kListExItemWinForm, "LISTEX_WIN", kListExForms1_P},
                                      {kListExItemCellForm, "LISTEX_CELLS", kListExForms2_P},
                                      FORM_LAST};

// Widens through unsigned char so that a character above 0x7F does not turn into a sign-extended
// code. The vector owns the buffer: in a call such as SetText(ListExText("beta").data(), 0, 0) it
// lives only until the end of the statement, and the tests read the text back after that, so the
// item has to hold its own copy.
std::vector<MCHAR> ListExText(const char* s) {
  std::vector<MCHAR> t;
  for (; *s != 0; ++s) t.push_back((MCHAR)(unsigned char)*s);
  t.push_back(0);
  return t;
}

// Null is answered before the first dereference, so a missing text shows up as a readable mismatch
// against "<null>" instead of a crash, and stays distinct from an empty text, which gives "". The
// cast keeps the low byte only, which is enough for the ASCII texts used here.
std::string ListExNarrow(const MCHAR* p) {
  std::string s;
  if (p == nullptr) return "<null>";
  for (; *p != 0; ++p) s.push_back((char)*p);
  return s;
}

// Answers -1 when the main window cannot be created. The fixture tests for that value before it
// creates the list and again before it destroys anything.
HWIN ListExItemNewMain() {
  CWsMain* m = CWsMain::Create(hDefaultMain, SCREEN_0,
                               MAIN_STYLE_NORMAL | MAIN_STYLE_DISPLAY_DIRECTION, 0, 0, 240, 320);
  return m == nullptr ? -1 : m->GetHandle();
}

// An extended list in a new main window; destroyed with it.
struct ListExItemFixture {
  // Both members start as "nothing there" so that a constructor that stops half way leaves a state
  // the destructor and the null checks in the tests can handle.
  HWIN main = -1;
  CWsListEx* list = nullptr;
  explicit ListExItemFixture(int style = 0, bool keyOnly = false) {
    harness::ExpectHeapBlocksLeft();
    CWsLibSetDefaultlValue();
    // The screen mode has to be in place before the list is created, because the list's default
    // formatter depends on it: a key-only list fills its own font into the cells, a touch list
    // leaves them at -1. The wrapping test needs the key-only variant when it compares the column
    // fonts with GetFont().
    Mgr()->SetScreenMode(keyOnly ? SCREEN_TYPE_NORMAL : SCREEN_TYPE_TOUCH);
    main = ListExItemNewMain();
    // list stays null when there is no main window or when Create refuses, which is why the tests
    // check it before the first use.
    if (main != -1) list = CWsListEx::Create(main, style, 5, 0, 20, 240, 200);
  }
  ~ListExItemFixture() {
    // Destroying the main window takes the list and other children with it, so list is not deleted
    // here. The validity check keeps a window that is already gone from being destroyed a second
    // time.
    if (main != -1 && Mgr()->IsWindowValid(main)) WmManagerDestroyWindow(Mgr(), main, TRUE, FALSE);
  }
};

// Texts of a grid: cells named "LC" (line, column) where given.
struct ListExGrid {
  // Owns the texts that cells points into. When store grows, the inner vectors are moved and keep
  // their heap buffers, so the pointers handed out earlier stay good. A copied ListExGrid would
  // still point into the store of its source, so a grid must be used in place and must outlive the
  // calls that read cells.
  std::vector<std::vector<MCHAR>> store;
  MCHAR* cells[MAX_LISTEX_LINE][MAX_LISTEX_COLUMN] = {};
  // Returns the grid itself so that calls can be chained. The indexes are not checked and must lie
  // inside the grid; a second Put on the same cell redirects the pointer and leaves the older text
  // unused in store.
  ListExGrid& Put(int l, int c, const char* s) {
    store.push_back(ListExText(s));
    cells[l][c] = store.back().data();
    return *this;
  }
};

// ---- Formatter ----------------------------------------------------------------------------

TEST(WsListExItemFormatter, StartsWithTheInitialValuesAndTheThemeColours) {
  // Each test body runs as a lambda inside RunWidgetRig and captures by reference, and the value
  // the rig returns has to be KN_STOP_IDLE. The expectations inside the body count separately from
  // that outer one.
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([&] {
              CWsLibSetDefaultlValue();
              // Only the first row is written; the language fills the other rows with zero. That
              // gives the two probes further down: (0, 2) answers 30 and (1, 2) answers 0.
              int widths[MAX_LISTEX_LINE][MAX_LISTEX_COLUMN] = {{10, 20, 30, 40, 50}};
              CWsListExItemFormatter f(2, 25, 3, widths);
              EXPECT_EQ(2, f.GetLineCount());
              EXPECT_EQ(3, f.GetZoomLineCount());
              for (int l = 0; l < MAX_LISTEX_LINE; ++l) EXPECT_EQ(25, f.GetLineHeight(l));
              EXPECT_EQ(0, f.GetLineHeight(4));
              EXPECT_EQ(30, f.GetColumnWidth(0, 2));
              EXPECT_EQ(0, f.GetColumnWidth(1, 2));
              EXPECT_EQ(MAX_LISTEX_LINE, f.GetMaxLineCount());
              EXPECT_EQ(0, f.GetSlideLine());
              EXPECT_EQ(0, f.GetSlideColumn());
              EXPECT_EQ(-1, f.GetItemFormData());
              EXPECT_TRUE(f.IsStyleBoxDisplay());
              EXPECT_TRUE(f.IsLeftMargin());
              EXPECT_FALSE(f.IsUserSet());
              EXPECT_FALSE(f.IsSwapColumnText());
              // -1 stands for "nothing set" for both a font and a sub-window handle. For the font
              // it means that the list's own font is to be used.
              EXPECT_EQ(-1, f.GetColumnFont(3, 4));
              EXPECT_EQ(-1, f.GetItemWindow(1, 1));
              // The default alignment is pinned as a plain number, so a change of either the
              // default or the enumerator values shows up here.
              EXPECT_EQ(0x201, (int)f.GetTextAlignStyle(2, 3));
              EXPECT_EQ(nullptr, f.GetItemBgBitmap(LISTEX_ITEMSTATE_SELECTED));
              EXPECT_EQ(CWsColorConfig::GetWindowColor(WS_COLOR_LIST_NOFOCUS_TEXT),
                        f.GetColumnColor(1, 1, FALSE));
              EXPECT_EQ(CWsColorConfig::GetWindowColor(WS_COLOR_LIST_FOCUS_TEXT),
                        f.GetColumnColor(1, 1, TRUE));
              // Theme style 3: the normal text colour is system colour 150.
              const INT32 theme = NvGetInt(NV_SI_MY_THEME_STYLE);
              // The setting is changed before the formatter is built and put back only after its
              // colour has been read. Restoring the saved value keeps the override from reaching
              // whatever runs next in the same process.
              NvSetInt(NV_SI_MY_THEME_STYLE, 3);
              CWsListExItemFormatter themed;
              EXPECT_EQ(CWsLibGetSysColor(150), themed.GetColumnColor(0, 0, FALSE));
              NvSetInt(NV_SI_MY_THEME_STYLE, theme);
              // The copy takes every field.
              f.SetSlideLineColumn(1, 3);
              // The address of widths merely serves as a recognisable pointer value. It is stored
              // and compared, and nothing may draw with it, because there is no bitmap behind it.
              f.SetItemBgBitmap(LISTEX_ITEMSTATE_DISABLED_SELECTED,
                                reinterpret_cast<WmBitmap*>(&widths));
              // One value of each origin is checked on the copy: the slide cell (1, 3) set
              // afterwards, width 40 from the constructor's grid, and the background bitmap, which
              // is copied as a pointer and therefore shared by both formatters.
              CWsListExItemFormatter copy(f);
              EXPECT_EQ(1, copy.GetSlideLine());
              EXPECT_EQ(3, copy.GetSlideColumn());
              EXPECT_EQ(40, copy.GetColumnWidth(0, 3));
              EXPECT_EQ(reinterpret_cast<WmBitmap*>(&widths),
                        copy.GetItemBgBitmap(LISTEX_ITEMSTATE_DISABLED_SELECTED));
            }));
}

TEST(WsListExItemFormatter, RefusesCellsOutsideTheGridAndTooManyLines) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([&] {
              CWsListExItemFormatter f;
              const int w[MAX_LISTEX_COLUMN] = {1, 2, 3, 4, 5};
              struct Case {
                int line, column;
                BOOL ok;
              } cases[] = {{0, 0, TRUE},  {3, 4, TRUE},  {-1, 0, FALSE},
                           {4, 0, FALSE}, {0, 5, FALSE}, {2, -1, FALSE}};
              for (const Case& c : cases) {
                EXPECT_EQ(c.ok, f.SetSlideLineColumn(c.line, c.column)) << c.line << c.column;
                if (c.column == 0) {
                  EXPECT_EQ(c.ok, f.SetColumnWidth(c.line, w)) << c.line;
                }
                if (c.column == 0) {
                  EXPECT_EQ(c.ok, f.SetLineHeight(c.line, 7)) << c.line;
                }
              }
              EXPECT_FALSE(f.SetColumnWidth(1, nullptr));
              EXPECT_EQ(4, f.GetColumnWidth(0, 3));
              EXPECT_EQ(0, f.GetColumnWidth(3, 3));
              // The limit may not exceed the four lines of the grid, but it can be lowered after
              // it has been raised. A refused value changes nothing, and the last accepted one, 2,
              // stays.
              EXPECT_FALSE(f.SetMaxItemLineCnt(5));
              EXPECT_TRUE(f.SetMaxItemLineCnt(4));
              EXPECT_TRUE(f.SetMaxItemLineCnt(2));
              EXPECT_EQ(2, f.GetMaxLineCount());
              EXPECT_FALSE(f.SetItemBgBitmap(LISTEX_ITEMSTATE_MAX, nullptr));
              // Line heights: one line, then all four.
              EXPECT_TRUE(f.SetLineHeight(2, 33));
              EXPECT_EQ(33, f.GetLineHeight(2));
              EXPECT_TRUE(f.SetLineHeight(12));
              for (int l = 0; l < MAX_LISTEX_LINE; ++l) EXPECT_EQ(12, f.GetLineHeight(l));
              // The column look marks the look as the application's.
              COLOR normal[MAX_LISTEX_LINE][MAX_LISTEX_COLUMN] = {};
              // One grid out of three is passed. A null grid leaves its part alone, so the font of
              // the same cell is still -1 below, yet a single grid is enough to turn IsUserSet on.
              normal[2][1] = 0x1234;
              EXPECT_TRUE(f.SetColumnForm(nullptr, normal, nullptr));
              EXPECT_TRUE(f.IsUserSet());
              EXPECT_EQ(0x1234, f.GetColumnColor(2, 1, FALSE));
              EXPECT_EQ(-1, f.GetColumnFont(2, 1));
            }));
}

TEST(WsListExItemFormatter, FormCellsAreReadInLineMajorOrderAndLockWidthsAndPositions) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([&] {
              // The wheel style matters for the font check further down: cells without a font of
              // their own are expected to take the wheel-list font, which GetFont() answers for a
              // list of this style.
              ListExItemFixture fx(LISTEX_STYLE_WHEELLIST);
              TASK_ASSERT(ASSERT_NE(nullptr, fx.list));
              // Registers the two forms under the module id. It has to come before the window form
              // is attached, and RsrcFormRelease at the end undoes it.
              FORM_INIT(kListExFormMid, kListExFormList, kListExFormList);
              // No form on the window yet: nothing can be read.
              CWsListExItemFormatter f;
              // Cells per line. The five cells use records 0 to 4 of the six in the form, so the
              // last record, with width 150, is not read.
              const int cols[MAX_LISTEX_LINE] = {2, 3, 0, 0};
              EXPECT_FALSE(f.SetItemFormData(nullptr, cols, kListExItemCellForm));
              EXPECT_FALSE(f.SetItemFormData(fx.list, nullptr, kListExItemCellForm));
              // The three calls are refused for different reasons, a null list, null column counts
              // and the form id -1. As none was taken, the formatter has no form and the reload is
              // refused as well.
              EXPECT_FALSE(f.SetItemFormData(fx.list, cols, -1));
              EXPECT_FALSE(f.ReloadItemFormData(fx.list));
              // SetItemFormData is given a form id but no module id. The window form attached here
              // is what ties the list to the test module.
              TASK_ASSERT(ASSERT_TRUE(RsrcFormWindowSetForm(fx.list->GetHandle(), kListExFormMid,
                                                            kListExItemWinForm, FORM_ITEM_0)));
              EXPECT_TRUE(f.SetItemFormData(fx.list, cols, kListExItemCellForm));
              EXPECT_EQ(kListExItemCellForm, f.GetItemFormData());
              EXPECT_EQ(2, f.GetColCnt(0));
              EXPECT_EQ(3, f.GetColCnt(1));
              // Line 0 reads items 46, 47; line 1 items 48, 49, 50.
              const int widths[2][3] = {{100, 110, 0}, {120, 130, 140}};
              for (int l = 0; l < 2; ++l)
                for (int c = 0; c < 3; ++c) EXPECT_EQ(widths[l][c], f.GetColumnWidth(l, c));
              EXPECT_EQ(0, f.GetColumnWidth(0, 2));
              EXPECT_EQ(7, f.GetColumnFont(0, 1));
              EXPECT_EQ(8, f.GetColumnFont(1, 1));
              // -1: the list's font (line 0 of a wheel list: the wheel-list font).
              EXPECT_EQ(WsGetFont(fx.list, WS_FONT_LIST_FOR_WHEELLIST), fx.list->GetFont());
              // The -1 of the records is replaced while the form is read, so the getter answers a
              // real font handle here and no longer the "use the list's font" value of an
              // unformatted cell.
              EXPECT_EQ(fx.list->GetFont(), f.GetColumnFont(0, 0));
              EXPECT_EQ(fx.list->GetFont(), f.GetColumnFont(1, 2));
              // Each record holds three x/y pairs after the font. Record 2 gives the normal
              // position 21/22, record 3 the selected position 33/34, chosen by TRUE, and record 4
              // the sub-window position 45/46.
              EXPECT_EQ(21, f.GetBitmapPos(1, 0, FALSE).x);
              EXPECT_EQ(22, f.GetBitmapPos(1, 0, FALSE).y);
              EXPECT_EQ(33, f.GetBitmapPos(1, 1, TRUE).x);
              EXPECT_EQ(34, f.GetBitmapPos(1, 1, TRUE).y);
              EXPECT_EQ(45, f.GetSubWindowPos(1, 2).x);
              EXPECT_EQ(46, f.GetSubWindowPos(1, 2).y);
              // While the form is attached the application's widths,
              // positions and sub-window places are not taken.
              const int w[MAX_LISTEX_COLUMN] = {9, 9, 9, 9, 9};
              EXPECT_FALSE(f.SetColumnWidth(0, w));
              WmPoint pts[MAX_LISTEX_LINE][MAX_LISTEX_COLUMN] = {};
              // Unlike the width and sub-window setters, this one answers TRUE although the form's
              // positions stay in force. Its result therefore does not tell a caller whether the
              // points were taken.
              EXPECT_TRUE(f.SetBitmapPos(pts, pts));
              EXPECT_EQ(21, f.GetBitmapPos(1, 0, FALSE).x);
              EXPECT_FALSE(f.SetSubWindowPos(pts));
              int grid[MAX_LISTEX_LINE][MAX_LISTEX_COLUMN] = {{1, 1, 1, 1, 1}};
              // The call is accepted while the form is attached, but only in part: the line height
              // 30 reaches all lines, while the width grid of ones is dropped and column (0, 0)
              // keeps its 100.
              EXPECT_TRUE(f.SetItemFormat(1, 30, 2, grid));
              EXPECT_EQ(100, f.GetColumnWidth(0, 0));
              EXPECT_EQ(30, f.GetLineHeight(3));
              // The per-item forms take them anyway.
              EXPECT_TRUE(f.ForceColumnWidth(0, w));
              // The forced 9 replaces the form's 100 without detaching the form, so the lock on
              // SetColumnWidth stays and the next reload brings the 100 back.
              EXPECT_EQ(9, f.GetColumnWidth(0, 0));
              // A reload reads the form again.
              EXPECT_TRUE(f.ReloadItemFormData(fx.list));
              EXPECT_EQ(100, f.GetColumnWidth(0, 0));
              RsrcFormRelease(kListExFormMid);
            }));
}

// ---- Item content -------------------------------------------------------------------------

TEST(WsListExItem, DisplayAllCellIsTheLastCellWithAText) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([&] {
              ListExGrid g;
              g.Put(0, 0, "first").Put(1, 2, "second");
              CWsListExItemFormatter fmt;
              // The constructor looks for the display-all cell itself and notes it in the item's
              // own formatter. The later line wins over the earlier one, so (1, 2) is the answer
              // here and not (0, 0).
              CWsListExItem item(g.cells, nullptr, nullptr, fmt);
              EXPECT_EQ(1, item.GetItemFormatter()->GetDisplayAllLine());
              EXPECT_EQ(2, item.GetItemFormatter()->GetDisplayAllColumn());
              EXPECT_EQ("first", ListExNarrow(item.GetItemText(0, 0)));
              EXPECT_EQ("second", ListExNarrow(item.GetItemText(1, 2)));
              EXPECT_EQ(nullptr, item.GetItemText(0, 1));
              EXPECT_EQ(-1, item.GetTextHandle(0, 1));
              EXPECT_EQ(nullptr, item.GetItemText(4, 0));
              // The item copied the formatter: later changes of the default
              // do not reach it.
              fmt.SetLineHeight(99);
              // A formatter built without arguments starts with line height 0, so 0 here shows
              // that the 99 stayed with the caller's object.
              EXPECT_EQ(0, item.GetLineHeight(0));
            }));
}

TEST(WsListExItem, SetTextCreatesReinitialisesAndDestroysTheTextObject) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([&] {
              ListExGrid g;
              g.Put(0, 0, "alpha");
              CWsListExItemFormatter fmt;
              WsListExAlignStyle align[MAX_LISTEX_LINE][MAX_LISTEX_COLUMN];
              // The array starts uninitialised, so every cell has to be written before
              // SetTextAlignStyle reads the whole grid.
              for (auto& row : align)
                for (auto& a : row) a = (WsListExAlignStyle)(LISTEX_ALIGN_RIGHT | LISTEX_ALIGN_TOP);
              // Must come before the item is built: the item copies the formatter and passes the
              // alignment on to the text objects when it creates them.
              fmt.SetTextAlignStyle(align);
              CWsListExItem item(g.cells, nullptr, nullptr, fmt);
              const HTEXT h = item.GetTextHandle(0, 0);
              TASK_ASSERT(ASSERT_NE(-1, h));
              EXPECT_EQ(LISTEX_ALIGN_RIGHT | LISTEX_ALIGN_TOP, WmTextGetAlign(h));
              // Clears the redraw mark so that IsChanged below can only be the result of SetText.
              item.SetRedrawItem(FALSE);
              // A text on a filled cell keeps the object.
              EXPECT_TRUE(item.SetText(ListExText("beta").data(), 0, 0));
              // The handle is compared, not just the string: replacing a text re-initialises the
              // existing object, so a handle fetched earlier goes on working.
              EXPECT_EQ(h, item.GetTextHandle(0, 0));
              EXPECT_EQ("beta", ListExNarrow(item.GetItemText(0, 0)));
              EXPECT_TRUE(item.IsChanged());
              // A new cell gets a new object with the cell's alignment.
              EXPECT_TRUE(item.SetText(ListExText("gamma").data(), 2, 3));
              EXPECT_EQ(LISTEX_ALIGN_RIGHT | LISTEX_ALIGN_TOP,
                        WmTextGetAlign(item.GetTextHandle(2, 3)));
              // Null destroys it.
              EXPECT_TRUE(item.SetText(nullptr, 0, 0));
              EXPECT_EQ(nullptr, item.GetItemText(0, 0));
              EXPECT_EQ(-1, item.GetTextHandle(0, 0));
              EXPECT_FALSE(WmTextIsValid(h));
              const size_t before = WsLines("is invalid value").size();
              EXPECT_FALSE(item.SetText(ListExText("x").data(), 4, 0));
              EXPECT_FALSE(item.SetText(ListExText("x").data(), 0, 5));
              EXPECT_EQ(before + 2, WsLines("CWsListExItem::SetText - line(").size());
              // Copies: at most size - 1 characters and a terminator.
              MCHAR buf[4];
              EXPECT_TRUE(item.GetItemTextNCopy(buf, 4, 2, 3));
              EXPECT_EQ("gam", ListExNarrow(buf));
              // An empty cell succeeds and writes an empty string, while a cell outside the grid
              // fails. A cut text, like "gam" above, also answers TRUE, so the result does not
              // report a truncation.
              EXPECT_TRUE(item.GetItemTextNCopy(buf, 4, 1, 1));
              EXPECT_EQ("", ListExNarrow(buf));
              EXPECT_FALSE(item.GetItemTextNCopy(buf, 4, -1, 1));
              // Font modes need a text object.
              EXPECT_TRUE(item.SetFontMode(2, 3, LISTEX_FONTMODE_UNDERLINE));
              EXPECT_EQ(LISTEX_FONTMODE_UNDERLINE, WmTextGetFontMode(item.GetTextHandle(2, 3)));
              EXPECT_FALSE(item.SetFontMode(1, 1, LISTEX_FONTMODE_UNDERLINE));
              EXPECT_EQ(1u, WsLines("CWsListExItem::SetFontMode - m_hText is INVALID_HOBJ").size());
            }));
}

TEST(WsListExItem, CloneHasOwnTextsTheSameStringsAndNoApplicationData) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([&] {
              ListExGrid g;
              g.Put(0, 0, "one").Put(3, 4, "two");
              WmBitmap* bm[MAX_LISTEX_LINE][MAX_LISTEX_COLUMN] = {};
              int dummy = 0;
              bm[1][1] = reinterpret_cast<WmBitmap*>(&dummy);
              CWsListExItemFormatter fmt(2, 20, 3, nullptr);
              CWsListExItem item(g.cells, bm, nullptr, fmt);
              item.SetAppInfo(&dummy);
              item.SetCheckState(LISTEX_CHECK_ON);
              item.EnableItem(FALSE);
              item.SetTreeItemInformation(TRUE, TRUE, 3);
              item.SetNumber(7);
              item.SetStyleBoxRect(WmRect{1, 2, 3, 4});
              // Clone answers a pointer to the base item, and the cast is valid because the object
              // behind it is an extended item. The caller owns the copy and deletes it below.
              CWsListExItem* copy = static_cast<CWsListExItem*>(item.Clone());
              TASK_ASSERT(ASSERT_NE(nullptr, copy));
              // The application pointer stays with the original. Code that wants data on an item
              // stored in a list therefore has to set it after the item was added.
              EXPECT_EQ(nullptr, copy->GetAppInfo());
              EXPECT_NE(item.GetTextHandle(0, 0), copy->GetTextHandle(0, 0));
              EXPECT_NE(item.GetTextHandle(3, 4), copy->GetTextHandle(3, 4));
              EXPECT_EQ("one", ListExNarrow(copy->GetItemText(0, 0)));
              EXPECT_EQ("two", ListExNarrow(copy->GetItemText(3, 4)));
              // Ownership differs by kind: texts and formatter are duplicated, while the bitmap is
              // the same pointer in both items, so the application has to keep it alive for as
              // long as either item uses it.
              EXPECT_EQ(bm[1][1], copy->GetBitmapItem(FALSE, 1, 1));
              EXPECT_NE(item.GetItemFormatter(), copy->GetItemFormatter());
              // Two lines of 20 pixels make 40, and the three zoomed lines make 60.
              EXPECT_EQ(40, copy->GetItemHeight());
              EXPECT_EQ(60, copy->GetZoomedItemHeight());
              EXPECT_EQ(LISTEX_CHECK_ON, copy->GetCheckState());
              EXPECT_FALSE(copy->IsEnabled());
              EXPECT_TRUE(copy->IsExpand());
              EXPECT_TRUE(copy->HasChild());
              EXPECT_EQ(3, copy->GetDepth());
              EXPECT_EQ(7, copy->GetNumber());
              // The style box rectangle, 4 wide on the original, is not carried over, and the copy
              // is marked changed: it starts as an item that still has to be drawn.
              EXPECT_EQ(0, copy->GetStyleBoxRect().w);
              EXPECT_TRUE(copy->IsChanged());
              // Changing the copy leaves the original.
              copy->SetText(ListExText("uno").data(), 0, 0);
              EXPECT_EQ("one", ListExNarrow(item.GetItemText(0, 0)));
              // Reading "one" once more after the delete checks that the copy released only its
              // own text objects.
              delete copy;
              EXPECT_EQ("one", ListExNarrow(item.GetItemText(0, 0)));
            }));
}

TEST(WsListExItem, SubWindowsAreWalkedInReadingOrder) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([&] {
              ListExItemFixture fx;
              TASK_ASSERT(ASSERT_NE(nullptr, fx.list));
              // Two small lists stand in for sub-windows. As children of the main window they are
              // destroyed by the fixture's destructor, so the test does not clean them up.
              CWsListEx* winA = CWsListEx::Create(fx.main, 0, 1, 0, 0, 10, 10);
              CWsListEx* winB = CWsListEx::Create(fx.main, 0, 1, 0, 0, 10, 10);
              TASK_ASSERT(ASSERT_TRUE(winA != nullptr && winB != nullptr));
              const HWIN a = winA->GetHandle();
              const HWIN b = winB->GetHandle();
              CWsListExItemFormatter fmt;
              CWsListExItem item(nullptr, nullptr, nullptr, fmt);
              VEZU::CWmKeyListener* listener = fx.list->GetSubListKeyListener();
              // The cells are chosen so that the walking order shows: a sits on the earlier line
              // but in the later column. Going by lines gives a, then b; going by columns would
              // give b first.
              EXPECT_TRUE(item.SetWindow2Item(a, listener, 0, 4));
              EXPECT_TRUE(item.SetWindow2Item(b, listener, 1, 1));
              // Putting a window into an item hides it at once.
              EXPECT_EQ(WINDOW_STATE_HIDE, Mgr()->GetWindow(a)->GetWindowVisibility());
              EXPECT_EQ(b, item.GetNextActionSubWindow(a));
              EXPECT_EQ(-1, item.GetNextActionSubWindow(b));
              // -1 means "start from the beginning" for the forward walk, which answers the first
              // window. The backward walk has no such meaning and answers -1 both for -1 and for
              // the first window.
              EXPECT_EQ(a, item.GetNextActionSubWindow(-1));
              EXPECT_EQ(a, item.GetPrevActionSubWindow(b));
              EXPECT_EQ(-1, item.GetPrevActionSubWindow(a));
              EXPECT_EQ(-1, item.GetPrevActionSubWindow(-1));
              EXPECT_EQ(b, item.GetSubWindow(1, 1));
              EXPECT_EQ(-1, item.GetSubWindow(2, 2));
              EXPECT_EQ(-1, item.GetSubWindow(4, 0));
              EXPECT_FALSE(item.SetWindow2Item(a, listener, 0, 5));
              // A listener that cannot be added leaves the cell empty.
              EXPECT_FALSE(item.SetWindow2Item(a, nullptr, 2, 0));
              EXPECT_EQ(-1, item.GetSubWindow(2, 0));
              EXPECT_EQ(1u, WsLines("Failed to AddKeyListener to subWin").size());
            }));
}

TEST(WsListExItem, AllTextIsCollectedFromTheFollowingLinesAndChecksTheBuffer) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([&] {
              ListExGrid g;
              g.Put(0, 2, "abc").Put(1, 0, "def").Put(1, 2, "zzz").Put(3, 0, "gh");
              CWsListExItemFormatter fmt;
              CWsListExItem item(g.cells, nullptr, nullptr, fmt);
              MCHAR buf[16];
              EXPECT_TRUE(item.GetItemAllTextNCopy(buf, 16, 0, 2));
              EXPECT_EQ("abcdefgh", ListExNarrow(buf));
              // Nine places are the exact fit for eight characters and the terminator.
              EXPECT_TRUE(item.GetItemAllTextNCopy(buf, 9, 0, 2));
              EXPECT_EQ("abcdefgh", ListExNarrow(buf));
              // Eight characters need nine places.
              capture::ExpectReports(ASSERTION_REQUIRE, "WmStrlen( mszText ) < textSize");
              MCHAR small[9];
              // The array has nine places but the call is told eight, so the last one works as a
              // guard: the pattern 0x55 must still be there afterwards. In contrast to
              // GetItemTextNCopy, a buffer that is too small makes the call fail instead of
              // cutting the text.
              for (MCHAR& m : small) m = 0x55;
              EXPECT_FALSE(item.GetItemAllTextNCopy(small, 8, 0, 2));
              EXPECT_EQ(0x55, small[8]);  // nothing written past the buffer
              EXPECT_EQ(1u, WsLines("Text buffer size is too small ( textSize = 8 )").size());
              EXPECT_FALSE(item.GetItemAllTextNCopy(nullptr, 8, 0, 2));
            }));
}

TEST(WsListExItem, HeightsFlagsAndTheRedrawMark) {
  EXPECT_EQ(
      KN_STOP_IDLE, RunWidgetRig([&] {
        CWsListExItemFormatter fmt(2, 20, 3, nullptr);
        CWsListExItem item(nullptr, nullptr, nullptr, fmt);
        EXPECT_EQ(40, item.GetItemHeight());
        EXPECT_EQ(60, item.GetZoomedItemHeight());
        EXPECT_TRUE(item.SetLineHeight(1, 5));
        EXPECT_EQ(25, item.GetItemHeight());
        EXPECT_FALSE(item.SetLineHeight(4, 5));
        // Flags that change the look mark the item changed.
        struct Step {
          const char* what;
          std::function<void()> run;
          bool marks;
        } steps[] = {
            {"check", [&] { item.SetCheckState(LISTEX_CHECK_ON); }, true},
            {"same check", [&] { item.SetCheckState(LISTEX_CHECK_ON); }, false},
            {"disable", [&] { item.EnableItem(FALSE); }, true},
            {"same enable", [&] { item.EnableItem(FALSE); }, false},
            {"unfocusable", [&] { item.SetFocusableState(FALSE); }, true},
            {"hide", [&] { item.SetDisplayState(FALSE); }, false},
            {"app data", [&] { item.SetAppInfo(&item); }, false},
            {"tree", [&] { item.SetTreeItemInformation(TRUE, FALSE, 2); }, false},
            {"bitmap", [&] { item.SetBitmapItem(nullptr, TRUE, 0, 0); }, true},
            {"background", [&] { item.SetItemBgBitmap(LISTEX_ITEMSTATE_NORMAL, nullptr); }, true},
            {"cache", [&] { item.DeleteBitmapCache(); }, true},
        };
        // The steps share one item and build on each other: "same check" leaves no mark only
        // because "check" ran just before it, and likewise for "same enable". The mark is cleared
        // in front of each step, so no earlier change can show through.
        for (Step& s : steps) {
          item.SetRedrawItem(FALSE);
          s.run();
          EXPECT_EQ(s.marks, item.IsChanged() != FALSE) << s.what;
        }
        // These values are left over from the "hide", "unfocusable" and "app data" steps, which
        // shows that a setter without a redraw mark still stores its value.
        EXPECT_FALSE(item.IsDisplayable());
        EXPECT_FALSE(item.IsFocusable());
        EXPECT_EQ(&item, item.GetAppInfo());
        // Zoom display line 0..4; the slide cell must be inside the grid.
        EXPECT_TRUE(item.SetZoomDisplayLine(4));
        EXPECT_FALSE(item.SetZoomDisplayLine(5));
        // The refused 5 did not disturb the 4 stored before it.
        EXPECT_EQ(4, item.GetItemFormatter()->GetDisplayLine());
        int l = -1, c = -1;
        EXPECT_TRUE(item.GetSlideLineColumn(&l, &c));
        EXPECT_EQ(0, l);
        EXPECT_FALSE(item.SetSlideLineColumn(4, 0));
        EXPECT_TRUE(item.SetTextSwap(TRUE));
        EXPECT_TRUE(item.GetItemFormatter()->IsSwapColumnText());
        // The per-item widths and positions ignore an attached form.
        const int w[MAX_LISTEX_COLUMN] = {3, 4, 5, 6, 7};
        EXPECT_TRUE(item.SetColumnWidth(2, w));
        EXPECT_EQ(7, item.GetItemFormatter()->GetColumnWidth(2, 4));
        EXPECT_FALSE(item.SetColumnWidth(4, w));
      }));
}

// ---- Display-all wrapping -----------------------------------------------------------------

TEST(WsListExItem, LongDisplayAllTextWrapsOverThreeLines) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([&] {
              ListExItemFixture fx(LISTEX_STYLE_DISPLAY_TEXT_ALL, true);
              TASK_ASSERT(ASSERT_NE(nullptr, fx.list));
              int widths[MAX_LISTEX_LINE][MAX_LISTEX_COLUMN] = {{240}};
              fx.list->SetDefaultItemForm(1, 30, 1, 0, 0, widths);
              const HFNT font = fx.list->GetFont();
              // The width the text is drawn with (the default font stands
              // in for one the engine does not know).
              INT32 w = 0, h = 0;
              const MCHAR probe[] = {'a', 0};
              // The extent call fails for a font the engine does not know, and the default font is
              // used for measuring instead. The expectations must use the same font as the
              // drawing, or the line breaks computed here would not match.
              const HFNT measure = WmGetTextExtent(font, probe, &w, &h) ? font : WmGetDefaultFont();
              const int scrollW = WsGetShape(fx.list, WS_SHAPE_SCROLL_THUMB_WIDTH_THIN);
              // Room for one line of text: the client width less the thin scroll bar and the left
              // margin.
              const int room = fx.list->GetClientRect().w - scrollW -
                               WsGetShape(fx.list, WS_SHAPE_LIST_LEFT_MARGIN);
              // A text two and a half times as wide as one line's room.
              std::vector<MCHAR> text;
              // Grows the text one letter at a time and measures the whole of it again. The test w
              // * 2 >= room * 5 is "two and a half lines" without fractions: with a room of 200 it
              // stops at width 500. The upper bound leaves one place for the terminator.
              for (int i = 0; i < MAX_LISTEX_TEXT - 1; ++i) {
                text.push_back((MCHAR)('a' + i % 26));
                WmGetTextExtentN(measure, text.data(), (INT32)text.size(), &w, &h);
                if (w * 2 >= room * 5) break;
              }
              // Makes sure that the loop ended because the text was wide enough and not because it
              // reached the length limit; otherwise three lines could not be expected.
              TASK_ASSERT(ASSERT_GE(w * 2, room * 5));
              text.push_back(0);
              MCHAR* cells[MAX_LISTEX_LINE][MAX_LISTEX_COLUMN] = {};
              cells[0][0] = text.data();
              TASK_ASSERT(ASSERT_TRUE(fx.list->AddItem(cells, nullptr, nullptr)));
              CWsListExItem* item = fx.list->GetListExItem(0);
              TASK_ASSERT(ASSERT_NE(nullptr, item));
              EXPECT_EQ(3, item->GetLineCount());
              // Three pieces on lines of 30 pixels. The list's total has to follow the height the
              // item has after wrapping, not the one line of the default.
              EXPECT_EQ(90, item->GetItemHeight());
              EXPECT_EQ(90, fx.list->GetHeightOfAllItems());
              for (int l = 0; l < 3; ++l) {
                const MCHAR* piece = item->GetItemText(l, 0);
                TASK_ASSERT(ASSERT_NE(nullptr, piece));
                WmGetTextExtent(measure, piece, &w, &h);
                // Only the first two pieces are held to the room. The last line takes whatever is
                // left.
                if (l < 2) {
                  EXPECT_LE(w, room) << l;
                }
                EXPECT_EQ(font, item->GetItemFormatter()->GetColumnFont(l, 0)) << l;
              }
              EXPECT_EQ(nullptr, item->GetItemText(3, 0));
              EXPECT_EQ(fx.list->GetClientRect().w - scrollW,
                        item->GetItemFormatter()->GetColumnWidth(1, 0));
              int sl = -1, sc = -1;
              EXPECT_TRUE(item->GetSlideLineColumn(&sl, &sc));
              EXPECT_EQ(2, sl);
              EXPECT_EQ(0, sc);
              // The pieces put together give the text back.
              std::vector<MCHAR> all(MAX_LISTEX_TEXT + 1);
              EXPECT_TRUE(fx.list->GetItemAllTextNCopy(all.data(), (int)all.size(), 0, 0, 0));
              EXPECT_EQ(ListExNarrow(text.data()), ListExNarrow(all.data()));
              // With at most two lines the second one takes all the rest.
              fx.list->SetMaxItemLineCnt(2);
              // The limit was set on the list after the first item was stored and works on items
              // added from now on, so the same cells give two lines here.
              TASK_ASSERT(ASSERT_TRUE(fx.list->AddItem(cells, nullptr, nullptr)));
              CWsListExItem* two = fx.list->GetListExItem(1);
              EXPECT_EQ(2, two->GetLineCount());
              // The second line now holds more than its room, but nothing is dropped: both pieces
              // together must still equal the full text.
              EXPECT_TRUE(fx.list->GetItemAllTextNCopy(all.data(), (int)all.size(), 0, 0, 1));
              EXPECT_EQ(ListExNarrow(text.data()), ListExNarrow(all.data()));
              // A short text stays in its cell.
              MCHAR* shortCells[MAX_LISTEX_LINE][MAX_LISTEX_COLUMN] = {};
              std::vector<MCHAR> s = ListExText("short");
              shortCells[0][0] = s.data();
              TASK_ASSERT(ASSERT_TRUE(fx.list->AddItem(shortCells, nullptr, nullptr)));
              EXPECT_EQ(1, fx.list->GetListExItem(2)->GetLineCount());
            }));
}

}  // namespace
