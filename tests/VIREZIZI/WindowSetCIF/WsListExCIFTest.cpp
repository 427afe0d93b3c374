// Tests of the extended-list and tree-list flat functions: every function
// refusing a dead handle, a window that is not a list and a list of the
// wrong kind quietly with its failure value; the create checks with their
// reports and the widget chosen by the tree bit; the event map reaching the
// made list; items addressed by depth (the first index for the extended
// list, the path for the tree list, bad depths refused); the block-loading
// functions; the application hooks wrapped and replaced; and the functions
// that change nothing.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "CWsMenu.h"
#include "CWsSimple.h"
#include "RsrcMgr.h"
#include "WsCifTestSupport.h"
#include "WsListExCIF.h"
#include "WsTestRig.h"
#include "WsWidgetTestSupport.h"

namespace {

using namespace wstest;
using namespace wsciftest;

// Gives a plain string for gtest to compare and print. Each MCHAR is cut to a char, which is
// enough for the ASCII names used here; a wider character would lose its upper bits. A null
// pointer becomes "<null>", so a text lookup that failed shows up as a mismatch instead of being
// dereferenced.
std::string ListExCifStr(const MCHAR* p) {
  if (p == nullptr) return "<null>";
  std::string s;
  for (; *p != 0; ++p) s.push_back((char)*p);
  return s;
}

// One item's cell grid with `name` in cell (0, 0).
struct ListExCifCells {
  // Owns the characters that cells[0][0] points at, so the grid can be used only while this object
  // lives. A copied ListExCifCells would still point into the text of the one it was copied from,
  // so build a new one for each name.
  std::vector<MCHAR> text;
  // The initializer makes all cells null; the constructor then fills in (0, 0) alone.
  MCHAR* cells[MAX_LISTEX_LINE][MAX_LISTEX_COLUMN] = {};
  explicit ListExCifCells(const std::string& name) : text(WsCifWide(name)) {
    cells[0][0] = text.data();
  }
};

// A main window with an extended list (style `listStyle`) and a tree list,
// both with one-line items of 20 pixels, made through the flat functions.
struct ListExCifFixture {
  // For all three handles -1 means "not made". Made() and the destructor depend on that, so keep
  // these initial values.
  HWIN main = -1;
  HWIN list = -1;
  HWIN tree = -1;
  // A constructor can't return a failure, so a step that fails leaves its handle at -1. If the
  // main window isn't made, the early return leaves list and tree at -1 too. A test therefore has
  // to check Made() before it uses any handle.
  explicit ListExCifFixture(int listStyle = 0) {
    // The main window and the lists keep blocks of the library's own.
    harness::ExpectHeapBlocksLeft();
    main = wswidgettest::WidgetNewMain();
    if (main == -1) return;
    // The two lists are stacked without overlap: the extended list covers y 20 to 160 and the tree
    // list 160 to 300. The tree list is made with the tree style alone; listStyle reaches only the
    // extended list.
    list = WsCreateListEx(main, listStyle, 5, 0, 20, 240, 140, nullptr);
    tree = WsCreateListEx(main, LISTEX_STYLE_TREE_ITEM, 5, 0, 160, 240, 140, nullptr);
    // Only the first line has widths, the rest are zero. The two columns of 120 add up to the 240
    // the lists are wide.
    int widths[MAX_LISTEX_LINE][MAX_LISTEX_COLUMN] = {{120, 120}};
    if (list != -1) WsSetListExDefaultItemForm(list, 1, 20, 2, 0, 0, widths);
    if (tree != -1) WsSetListExDefaultItemForm(tree, 1, 20, 2, 0, 0, widths);
  }
  // Runs at the end of the rig's callback, since the fixture is a local there, so Mgr() is used
  // while the rig is still running. The validity check covers a main window that was never made or
  // is already gone.
  ~ListExCifFixture() {
    if (main != -1 && Mgr()->IsWindowValid(main)) WmManagerDestroyWindow(Mgr(), main, TRUE, FALSE);
  }
  bool Made() const { return main != -1 && list != -1 && tree != -1; }
};

// ---- The frame: bad handles and wrong kinds -------------------------------------------------

// Which lists a function serves.
enum ListExCifKind { kListExCifBoth, kListExCifListOnly, kListExCifTreeOnly, kListExCifNever };

// One flat function under test. `kind` doesn't affect the call on a bad handle; it decides which
// of the two good lists also counts as a wrong one and must be refused.
struct ListExCifRow {
  const char* name;
  ListExCifKind kind;
  // Calls the function on the handle; true when it gave its failure value.
  std::function<bool(HWIN)> fails;
};

// A row of the table: the call on `h` and its failure value.
#define LISTEXCIF_ROW(kind, fail, call)                   \
  ListExCifRow {                                          \
    #call, kind, [&](HWIN h) { return (call) == (fail); } \
  }

// A table test: each row wraps one flat call in a lambda that takes the handle, so the same call
// can be tried on several handles. The lambdas capture the locals by reference, so the arguments
// declared before the table are shared by the rows, and one look at them after the loops shows
// whether any refused call wrote through its pointers.
TEST(ListExCifFrame, EveryFunctionRefusesBadHandlesAndWrongKindsQuietly) {
  EXPECT_EQ(
      KN_STOP_IDLE, RunWidgetRig([&] {
        ListExCifFixture f;
        TASK_ASSERT(ASSERT_TRUE(f.Made()));
        ListExCifCells c("x");
        // The 0x55 is a mark: a text copy that wrote to the buffer before refusing the handle,
        // even just a terminator, would change it.
        MCHAR buf[8] = {0x55, 0};
        // 77 is a value that no call here is expected to write, so an out-argument that is touched
        // on failure is noticed. The 7s in rc and the preset align serve the same end.
        int out = 77;
        int out2 = 77;
        WmRect rc = {7, 7, 7, 7};
        HFNT fonts[MAX_LISTEX_LINE][MAX_LISTEX_COLUMN] = {};
        COLOR colors[MAX_LISTEX_LINE][MAX_LISTEX_COLUMN] = {};
        COLOR colors2[MAX_LISTEX_LINE][MAX_LISTEX_COLUMN] = {};
        WmPoint points[MAX_LISTEX_LINE][MAX_LISTEX_COLUMN] = {};
        WsListExAlignStyle aligns[MAX_LISTEX_LINE][MAX_LISTEX_COLUMN] = {};
        int ints[MAX_LISTEX_LINE][MAX_LISTEX_COLUMN] = {};
        COLOR32 tints[MAX_LISTEX_LINE][MAX_LISTEX_COLUMN] = {};
        WsListExAlignStyle align = LISTEX_ALIGN_TOP;
        // Short names keep the table readable. B rows are tried on bad handles only, L rows also
        // on the tree list, T rows also on the extended list, and N rows on both lists. A new
        // function put under the wrong letter either fails here or goes without its wrong-kind
        // check.
        const ListExCifKind B = kListExCifBoth;
        const ListExCifKind L = kListExCifListOnly;
        const ListExCifKind T = kListExCifTreeOnly;
        const ListExCifKind N = kListExCifNever;
        const std::vector<ListExCifRow> rows = {
            LISTEXCIF_ROW(B, FALSE, WsSetListExDefaultItemForm(h, 1, 20, 1, 0, 0, ints)),
            LISTEXCIF_ROW(B, FALSE, WsSetListExDefaultColumnForm(h, fonts, colors, colors2)),
            LISTEXCIF_ROW(B, FALSE, WsSetListExDefaultBitmapPos(h, points, points)),
            LISTEXCIF_ROW(B, FALSE, WsSetListExDefaultSubWindowPos(h, points)),
            LISTEXCIF_ROW(B, FALSE, WsSetListExDefaultTextAlignStyle(h, aligns)),
            LISTEXCIF_ROW(B, FALSE, WsSetListExDefaultColumnWidth(h, 0, ints[0])),
            LISTEXCIF_ROW(B, FALSE, WsSetListExDefaultLineHeight(h, 20)),
            LISTEXCIF_ROW(B, FALSE,
                          WsSetListExDefaultItemBgBitmap(h, LISTEX_ITEMSTATE_NORMAL, nullptr)),
            LISTEXCIF_ROW(B, FALSE, WsSetListExDefaultLeftMarginState(h, TRUE)),
            LISTEXCIF_ROW(
                B, FALSE,
                WsSetListExDefaultIconReplacementColor(h, LISTEX_ITEMSTATE_NORMAL, tints, ints)),
            LISTEXCIF_ROW(B, FALSE, WsSetListExDynamicColumnForm(h, 1, 0, 0, 0, 0)),
            LISTEXCIF_ROW(B, FALSE, WsDeleteListExAllItem(h)),
            LISTEXCIF_ROW(B, FALSE, WsDeleteListExCheckedItem(h)),
            LISTEXCIF_ROW(B, FALSE, WsSetListExAllCheckBoxItemState(h, LISTEX_CHECK_ON)),
            LISTEXCIF_ROW(B, 0, WsGetListExMaxItemCntInClient(h)),
            LISTEXCIF_ROW(B, FALSE, WsSetListExBlankText(h, buf)),
            LISTEXCIF_ROW(B, FALSE, WsSetListExZoomInterval(h, 100)),
            LISTEXCIF_ROW(B, FALSE, WsSetListExBgBitmap(h, nullptr)),
            LISTEXCIF_ROW(B, FALSE, WsSetListExFocusItemBgBitmap(h, nullptr)),
            LISTEXCIF_ROW(B, FALSE, WsSetListExFocusItemBgAnimation(h, nullptr, 0)),
            LISTEXCIF_ROW(B, FALSE, WsSetListExFocusItemBgColor(h, 0x1234)),
            LISTEXCIF_ROW(B, 0, WsGetListExFocusItemBgColor(h)),
            LISTEXCIF_ROW(B, FALSE, WsSetListExFocusItemBgOpacity(h, 50)),
            LISTEXCIF_ROW(B, FALSE, WsSetListExFocusItemMoveState(h, TRUE)),
            LISTEXCIF_ROW(B, FALSE, WsSetListExFocusItemTextColorEnable(h, TRUE)),
            LISTEXCIF_ROW(B, FALSE, WsSetListExFocusItemColumnFont(h, fonts)),
            LISTEXCIF_ROW(B, FALSE, WsSetListExFocusItemColumnWidth(h, fonts)),
            LISTEXCIF_ROW(B, FALSE, WsSetListExFocusRectDrawState(h, TRUE)),
            LISTEXCIF_ROW(B, FALSE, WsSetListExScrollBarDrawState(h, TRUE)),
            LISTEXCIF_ROW(B, FALSE, WsSetListExTextSlideState(h, TRUE)),
            LISTEXCIF_ROW(B, FALSE, WsSetListExLongKeyInterval(h, 100)),
            LISTEXCIF_ROW(B, FALSE, WsSetListExBitmapBorder(h, TRUE)),
            LISTEXCIF_ROW(B, FALSE, WsSetListExItemCountInClientRect(h, 4)),
            LISTEXCIF_ROW(B, FALSE, WsSetListExMaxItemLineCnt(h, 2)),
            LISTEXCIF_ROW(B, FALSE, WsSetListExTextSwapColumnInfo(h, 0, 0, 0, 1)),
            LISTEXCIF_ROW(B, FALSE, WsSetListExTouchExcuteState(h, TRUE)),
            LISTEXCIF_ROW(B, FALSE, WsGetListExTouchExcuteState(h)),
            LISTEXCIF_ROW(B, FALSE, WsGetListExTouchMoveScrollState(h)),
            LISTEXCIF_ROW(B, FALSE, WsSetListExItemDevisionLine(h, TRUE)),
            LISTEXCIF_ROW(B, FALSE, WsSetListExItemDivisionLineColor(h, 0x1234)),
            LISTEXCIF_ROW(B, FALSE, WsSetListExOutLineFont(h, TRUE, 0x1234)),
            LISTEXCIF_ROW(B, FALSE, WsSetListExVibrationState(h, TRUE)),
            LISTEXCIF_ROW(B, FALSE, WsSetListExTensionEffectEnable(h, TRUE)),
            LISTEXCIF_ROW(B, FALSE, WsSetListExItemHeightCenterBitmap(h, 0, 0, TRUE)),
            LISTEXCIF_ROW(B, 0, WsGetListExOneLineItemHeight(h)),
            LISTEXCIF_ROW(B, FALSE, WsReloadListExStyleSetColor(h)),
            LISTEXCIF_ROW(B, FALSE,
                          WsSetListExStyleBoxAlign(h, LISTEX_STYLEBOX_CHECK, LISTEX_ALIGN_CENTER)),
            LISTEXCIF_ROW(B, FALSE, WsGetListExStyleBoxAlign(h, LISTEX_STYLEBOX_CHECK, &align)),
            LISTEXCIF_ROW(
                B, FALSE,
                WsSetListExStyleBoxReplacementColor(h, LISTEX_ITEMSTATE_NORMAL, 0x123456, 50)),
            LISTEXCIF_ROW(B, FALSE, WsSetListExDisabledTextColor(h, TRUE, 0x1234)),
            LISTEXCIF_ROW(B, INVALID_DEPTH, WsGetListExTouchPressedItemIndex(h, 5, 30, &out)),
            LISTEXCIF_ROW(B, INVALID_DEPTH,
                          WsGetListExTouchPressedItemLineAndColumn(h, 5, 30, &out, &out2)),
            // Depth-addressed.
            LISTEXCIF_ROW(B, FALSE, WsSetListExItemForm(h, 1, 20, 1, 0, 0, ONE_DEPTH, 0)),
            LISTEXCIF_ROW(B, FALSE, WsSetListExColumnForm(h, fonts, colors, colors2, ONE_DEPTH, 0)),
            LISTEXCIF_ROW(B, FALSE, WsGetListExColumnForm(h, fonts, colors, colors2, ONE_DEPTH, 0)),
            LISTEXCIF_ROW(B, FALSE, WsSetListExBitmapPos(h, points, points, ONE_DEPTH, 0)),
            LISTEXCIF_ROW(B, FALSE, WsSetListExSubWindowPos(h, points, ONE_DEPTH, 0)),
            LISTEXCIF_ROW(B, FALSE, WsSetListExTextAlignStyle(h, aligns, ONE_DEPTH, 0)),
            LISTEXCIF_ROW(B, FALSE, WsSetListExColumnWidth(h, 0, ints[0], ONE_DEPTH, 0)),
            LISTEXCIF_ROW(B, FALSE, WsSetListExLineHeight(h, 20, ONE_DEPTH, 0)),
            LISTEXCIF_ROW(B, FALSE, WsAddListExItem(h, c.cells, nullptr, nullptr, ONE_DEPTH, 0)),
            LISTEXCIF_ROW(B, FALSE, WsInsertListExItem(h, c.cells, nullptr, nullptr, ONE_DEPTH, 0)),
            LISTEXCIF_ROW(B, FALSE, WsDeleteListExItem(h, ONE_DEPTH, 0)),
            LISTEXCIF_ROW(B, FALSE, WsMoveListExFocusItem(h, LISTEX_MOVE_UP, ONE_DEPTH, 0)),
            LISTEXCIF_ROW(B, FALSE, WsSetListExFocusItem(h, ONE_DEPTH, 0)),
            LISTEXCIF_ROW(B, FALSE, WsSetListExStartItem2Draw(h, ONE_DEPTH, 0)),
            LISTEXCIF_ROW(B, FALSE, WsSetListExCheckBoxItemState(h, LISTEX_CHECK_ON, ONE_DEPTH, 0)),
            LISTEXCIF_ROW(B, LISTEX_CHECK_OFF, WsGetListExCheckBoxItemState(h, ONE_DEPTH, 0)),
            LISTEXCIF_ROW(B, FALSE, WsSetListExRadioBoxItem(h, ONE_DEPTH, 0)),
            LISTEXCIF_ROW(B, FALSE, WsSetListExEnableItem(h, TRUE, ONE_DEPTH, 0)),
            LISTEXCIF_ROW(B, FALSE, WsGetListExItemEnabled(h, ONE_DEPTH, 0)),
            LISTEXCIF_ROW(B, FALSE, WsSetListExDisplayItem(h, TRUE, ONE_DEPTH, 0)),
            LISTEXCIF_ROW(B, FALSE, WsGetListExItemDisplayed(h, ONE_DEPTH, 0)),
            LISTEXCIF_ROW(B, FALSE, WsSetListExDisableShowState(h, TRUE, ONE_DEPTH, 0)),
            LISTEXCIF_ROW(B, FALSE, WsGetListExDisableShowState(h, ONE_DEPTH, 0)),
            LISTEXCIF_ROW(B, FALSE, WsSetListExStyleBoxDisplay(h, TRUE, ONE_DEPTH, 0)),
            LISTEXCIF_ROW(B, FALSE, WsSetListExLeftMarginState(h, TRUE, ONE_DEPTH, 0)),
            LISTEXCIF_ROW(
                B, FALSE,
                WsSetListExItemBgBitmap(h, LISTEX_ITEMSTATE_NORMAL, nullptr, ONE_DEPTH, 0)),
            LISTEXCIF_ROW(B, FALSE, WsSetListExWindow2Item(h, f.main, 0, 0, ONE_DEPTH, 0)),
            LISTEXCIF_ROW(B, -1, WsGetListExSubWindow(h, 0, 0, ONE_DEPTH, 0)),
            LISTEXCIF_ROW(B, FALSE,
                          WsSetListExFontMode(h, 0, 0, LISTEX_FONTMODE_UNDERLINE, ONE_DEPTH, 0)),
            LISTEXCIF_ROW(B, FALSE, WsSetListExTextSwap(h, TRUE, ONE_DEPTH, 0)),
            LISTEXCIF_ROW(B, FALSE, WsSetListExDisplayLine(h, 0, ONE_DEPTH, 0)),
            LISTEXCIF_ROW(B, FALSE, WsSetListExAppInfo(h, &out, ONE_DEPTH, 0)),
            LISTEXCIF_ROW(B, nullptr, WsGetListExAppInfo(h, ONE_DEPTH, 0)),
            LISTEXCIF_ROW(B, FALSE, WsSetListExTextItem(h, buf, 0, 0, ONE_DEPTH, 0)),
            LISTEXCIF_ROW(B, FALSE, WsSetListExBitmapItem(h, nullptr, FALSE, 0, 0, ONE_DEPTH, 0)),
            LISTEXCIF_ROW(B, nullptr, WsGetListExItemText(h, 0, 0, ONE_DEPTH, 0)),
            LISTEXCIF_ROW(B, FALSE, WsGetListExItemTextNCopy(h, buf, 8, 0, 0, ONE_DEPTH, 0)),
            LISTEXCIF_ROW(B, FALSE, WsGetListExItemAllTextNCopy(h, buf, 8, 0, 0, ONE_DEPTH, 0)),
            LISTEXCIF_ROW(B, FALSE, WsGetListExItemRect(h, &rc, ONE_DEPTH, 0)),
            // Extended list only.
            LISTEXCIF_ROW(L, FALSE,
                          WsAddListExItemFixedStyle(h, c.cells, nullptr, nullptr, ONE_DEPTH, 0)),
            LISTEXCIF_ROW(L, FALSE,
                          WsInsertListExItemFixedStyle(h, c.cells, nullptr, nullptr, ONE_DEPTH, 0)),
            LISTEXCIF_ROW(L, FALSE, WsDeleteListExItemFixedStyle(h, 20, ONE_DEPTH, 0)),
            LISTEXCIF_ROW(L, FALSE, WsDeleteListExCheckedItemFixedStyle(h, 20, ONE_DEPTH, 0)),
            LISTEXCIF_ROW(L, FALSE, WsIsListExVaildPosFixedStyle(h, 0)),
            LISTEXCIF_ROW(L, FALSE, WsSetListExAllItemCountAndHeight(h, 10, 200)),
            LISTEXCIF_ROW(L, FALSE, WsSetListExFixedStartIndexAndHeight(h, 0, 0)),
            LISTEXCIF_ROW(L, FALSE, WsSetListExFixedStyleLoadBlockSize(h, 10)),
            LISTEXCIF_ROW(L, FALSE, WsSetListExTopResetPos(h, ONE_DEPTH, 0)),
            LISTEXCIF_ROW(L, FALSE, WsSetListExBottomResetPos(h, ONE_DEPTH, 0)),
            LISTEXCIF_ROW(L, INVALID_DEPTH, WsGetListExSubWindowItem(h, f.main, 0, 0, &out)),
            LISTEXCIF_ROW(L, FALSE, WsGetListExStart2Draw(h, &out)),
            LISTEXCIF_ROW(L, FALSE, WsGetListExStartDrawnItem(h, &out)),
            LISTEXCIF_ROW(L, FALSE, WsGetListExEndDrawnItem(h, &out)),
            LISTEXCIF_ROW(L, FALSE, WsGetListExSelectedRadioBoxItem(h, &out)),
            LISTEXCIF_ROW(L, -1, WsGetListExFocusedSubWindow(h)),
            LISTEXCIF_ROW(L, FALSE, WsSetListExFocusedSubWindow(h, f.main)),
            LISTEXCIF_ROW(L, -1, WsGetListExScrollWindowHandle(h)),
            // Tree list only.
            LISTEXCIF_ROW(T, FALSE, WsGetListExTreeState(h, ONE_DEPTH, 0)),
            LISTEXCIF_ROW(T, FALSE, WsSetListExTreeState(h, TRUE, ONE_DEPTH, 0)),
            LISTEXCIF_ROW(T, 0, WsGetListExChildTreeItemCnt(h, ONE_DEPTH, 0)),
            LISTEXCIF_ROW(T, FALSE,
                          WsSetListExUserTreeBitmap(h, nullptr, nullptr, nullptr, ONE_DEPTH)),
            LISTEXCIF_ROW(T, FALSE, WsSetListExTreeBmpPos(h, 0, 0)),
            // The list control.
            LISTEXCIF_ROW(B, 0, WsGetListExAllItemCount(h)),
            LISTEXCIF_ROW(B, 0, WsGetListExStyle(h)),
            LISTEXCIF_ROW(B, 0, WsGetListExFocusedItem(h, &out)),
            LISTEXCIF_ROW(B, FALSE, WsSetListExAppCallBack(h, nullptr)),
            LISTEXCIF_ROW(B, FALSE, WsSetListExScrollFinishCallBack(h, nullptr)),
            // Never anything but FALSE.
            LISTEXCIF_ROW(N, FALSE, WsIsListExFocusItem(h, nullptr)),
            LISTEXCIF_ROW(N, FALSE, WsSetListExTreeIconExcuteState(h, TRUE)),
        };
        // A dead handle, one out of range and a window that is no list.
        for (HWIN bad : {(HWIN)-1, (HWIN)998, (HWIN)5000, f.main}) {
          // f.main is a live window, so unlike the three numbers it gets past a check for a valid
          // handle and tests the check of the window's type. A failure prints the handle and the
          // text of the call, which the row macro took from its source.
          for (const ListExCifRow& r : rows) EXPECT_TRUE(r.fails(bad)) << bad << " " << r.name;
          // Not a row of kind N, because such a row would also be called on f.list. A list in a
          // main window is reported by this function, and the check further down that nothing was
          // reported would then fail.
          EXPECT_FALSE(WsSetListExSubMenuCallBack(bad, nullptr)) << bad;
        }
        // A list of the other kind.
        for (const ListExCifRow& r : rows) {
          // Here the extended list is the wrong widget: tree functions have to refuse it, and the
          // functions that answer FALSE for any handle are tried on a good list as well.
          if (r.kind == kListExCifTreeOnly || r.kind == kListExCifNever) {
            EXPECT_TRUE(r.fails(f.list)) << r.name;
          }
          // The mirror case. The calls that add, insert and delete block-loaded items run against
          // a real tree list here and must leave it alone.
          if (r.kind == kListExCifListOnly || r.kind == kListExCifNever) {
            EXPECT_TRUE(r.fails(f.tree)) << r.name;
          }
        }
        // No out-argument was written, and nothing was reported.
        EXPECT_EQ(77, out);
        EXPECT_EQ(77, out2);
        EXPECT_EQ(7, rc.x);
        EXPECT_EQ(0x55, buf[0]);
        EXPECT_EQ(LISTEX_ALIGN_TOP, align);
        // Refusing a handle is an expected outcome for these functions, not a failed assertion, so
        // the capture must hold no report after all the calls above.
        EXPECT_TRUE(capture::Reports().empty());
        // Both lists are still empty, so no refused call reached them. For the tree list this
        // covers the add and insert calls for block-loaded items, which were just made on its own
        // handle.
        EXPECT_EQ(0, WsGetListExAllItemCount(f.list));
        EXPECT_EQ(0, WsGetListExAllItemCount(f.tree));
      }));
}

#undef LISTEXCIF_ROW

// ---- Creation ---------------------------------------------------------------------------------

BOOL ListExCifKeyCallback(WmState*, WmEvent*) { return TRUE; }

// Three stages: arguments that break one of the create checks, a style that passes them but is
// refused by the widget, and creations that succeed. The first stage expects a report for each
// case, the other two expect none.
TEST(ListExCif, CreateChecksReportOnceAndTheTreeBitChoosesTheWidget) {
  EXPECT_EQ(
      KN_STOP_IDLE, RunWidgetRig([&] {
        harness::ExpectHeapBlocksLeft();
        const HWIN main = wswidgettest::WidgetNewMain();
        TASK_ASSERT(ASSERT_NE(-1, main));
        // Each case is caught by one check, named by its text. A size of -1 or -5 trips the
        // minimum check, while 0 gets past that and trips the one for a positive size. As -1 would
        // break both but gives a single report, creation must stop at the first check that fails,
        // with the minimum check before the positive one.
        struct Case {
          HWIN parent;
          int style;
          int w;
          int h;
          // Compared in full with the captured text, spaces included, so rewording a condition in
          // the create function means changing it here too.
          const char* expression;
        } cases[] = {
            {4000, 0, 100, 100, "__WsVerifyWindow(hWinParent)"},
            {-1, LISTEX_STYLE_TREE_ITEM, 100, 100, "__WsVerifyWindow(hWinParent)"},
            {main, 0, -1, 100, "!( rectW < WINDOWSET_WIDTH_MIN || rectH < WINDOWSET_HEIGHT_MIN )"},
            {main, 0, 100, -5, "!( rectW < WINDOWSET_WIDTH_MIN || rectH < WINDOWSET_HEIGHT_MIN )"},
            {main, LISTEX_STYLE_FIXED_ITEM | LISTEX_STYLE_TREE_ITEM, 100, 100,
             "!( ( listExStyle & LISTEX_STYLE_FIXED_ITEM ) && ( listExStyle & "
             "LISTEX_STYLE_TREE_ITEM ) )"},
            {main, 0, 0, 100, "rectH > 0 && rectW > 0"},
            {main, LISTEX_STYLE_TREE_ITEM, 100, 0, "rectH > 0 && rectW > 0"},
        };
        // One key entry, then an entry with no callback to end the map. The map also goes to the
        // calls that fail, so these run with listeners requested and not just with a null map.
        WmEventMapEntry map[] = {{EV_KEY_PRESSED, EV_KEY_PRESSED, ListExCifKeyCallback},
                                 {0xFFFF, 0, nullptr}};
        for (const Case& c : cases) {
          // Empties the capture, so that the count of one report below belongs to this case and
          // not to the ones before it.
          capture::Reset();
          capture::ExpectReports(ASSERTION_REQUIRE, c.expression);
          // Taken before the call and compared after it: a refused creation must return -1 and
          // also leave no handle behind.
          const INT32 windows = Mgr()->GetTotalHandleCount();
          EXPECT_EQ(-1, WsCreateListEx(c.parent, c.style, 5, 0, 0, c.w, c.h, map)) << c.expression;
          EXPECT_EQ(windows, Mgr()->GetTotalHandleCount()) << c.expression;
          const std::vector<capture::Report> reports = capture::Reports();
          // Has to stop the test on a wrong count, because the lines after it read reports[0].
          TASK_ASSERT(ASSERT_EQ(1u, reports.size()) << c.expression);
          EXPECT_EQ(c.expression, reports[0].expression);
          EXPECT_EQ("ASSERTION_REQUIRE", reports[0].kindName);
          // The report must come from the flat function's own source file, which shows that the
          // arguments were caught there and not deeper in the widget.
          EXPECT_NE(std::string::npos, reports[0].file.find("WsListExCIF"));
        }
        // Drops the last case's report; otherwise the check for no reports at the end of this test
        // would find it.
        capture::Reset();
        // A style the extended list refuses passes the checks, makes no window
        // and loses none of the listeners made from the map.
        const int blocks = LiveHeapBlocks();
        EXPECT_EQ(-1, WsCreateListEx(main, LISTEX_STYLE_ZOOMED_ITEM | LISTEX_STYLE_NOFOCUS, 5, 0, 0,
                                     100, 100, map));
        EXPECT_EQ(blocks, LiveHeapBlocks());

        // The tree bit chooses the widget; the style is kept.
        const HWIN list = WsCreateListEx(main, LISTEX_STYLE_CHECK, 5, 0, 20, 240, 100, map);
        const HWIN tree = WsCreateListEx(main, LISTEX_STYLE_TREE_ITEM | LISTEX_STYLE_CHECK, 5, 0,
                                         140, 240, 100, nullptr);
        TASK_ASSERT(ASSERT_NE(-1, list));
        TASK_ASSERT(ASSERT_NE(-1, tree));
        // The casts look at the real class of the object behind the handle, since the handle
        // itself doesn't tell which widget was chosen.
        EXPECT_NE(nullptr, dynamic_cast<CWsListEx*>(Mgr()->GetWindow(list)));
        EXPECT_NE(nullptr, dynamic_cast<CWsListExTree*>(Mgr()->GetWindow(tree)));
        // The whole style word is read back, tree bit included, so the bit that picks the widget
        // is not stripped on the way.
        EXPECT_EQ(LISTEX_STYLE_CHECK, WsGetListExStyle(list));
        EXPECT_EQ(LISTEX_STYLE_TREE_ITEM | LISTEX_STYLE_CHECK, WsGetListExStyle(tree));
        // The map's key adaptor is on the made list, in front of nothing else.
        const HWIN plain = WsCreateListEx(main, LISTEX_STYLE_CHECK, 5, 0, 20, 240, 100, nullptr);
        TASK_ASSERT(ASSERT_NE(-1, plain));
        // A list may have key listeners of its own, so the expected number is not written out but
        // taken from a list of the same style made without a map. If that one has n, the list with
        // the map must have n + 1.
        EXPECT_EQ(Mgr()->GetWindow(plain)->GetListenerCount(LISTENER_TYPE_KEY) + 1,
                  Mgr()->GetWindow(list)->GetListenerCount(LISTENER_TYPE_KEY));
        // The map has no touch entry, so the touch count must match that of the plain list: an
        // adaptor is added for the kind of event the map names and not for the others.
        EXPECT_EQ(Mgr()->GetWindow(plain)->GetListenerCount(LISTENER_TYPE_TOUCH),
                  Mgr()->GetWindow(list)->GetListenerCount(LISTENER_TYPE_TOUCH));
        EXPECT_TRUE(capture::Reports().empty());
        // This test has no fixture to clean up after it, so the main window is destroyed by hand,
        // while the rig is still running.
        WmManagerDestroyWindow(Mgr(), main, TRUE, FALSE);
      }));
}

// The id under which the layouts are registered, looked up and released. FORM_INIT, the create
// call and RsrcFormRelease must all use the same one.
constexpr INT32 kListExCifMid = 0x7E3;
constexpr INT32 kListExCifWinForm = 1;
constexpr INT32 kListExCifCellForm = 2;
// The y of 30 and height of 180 are the values the test reads back from the window. The create
// call passes zeros for its own numbers after the first two, so a match shows that the form was
// used.
FORM_DEFINE(kListExCifLayout1, P)
FORM_ITEM(0, 0, 30, 240, 180)
FORM_DEFINE_END
FORM_DEFINE(kListExCifLayout2, P)
FORM_DATA8(0, 60, -1, 1, 2, 3, 4, 5, 6)
FORM_DATA8(1, 70, -1, 7, 8, 9, 10, 11, 12)
FORM_DEFINE_END
const RsrcForm_t kListExCifLayouts[] = {
    FORM_FIRST,
    {kListExCifWinForm, "LISTEXCIF_WIN", kListExCifLayout1_P},
    {kListExCifCellForm, "LISTEXCIF_CELLS", kListExCifLayout2_P},
    FORM_LAST};

// Makes one list of each kind from the same two forms, to show that the form route picks the
// widget by the tree bit just as the plain create function does.
TEST(ListExCif, CreateFormTakesTheFormsForBothWidgets) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([&] {
              harness::ExpectHeapBlocksLeft();
              const HWIN main = wswidgettest::WidgetNewMain();
              TASK_ASSERT(ASSERT_NE(-1, main));
              // The layouts have to be registered before the loop, because the create call names
              // them only by module and form id.
              FORM_INIT(kListExCifMid, kListExCifLayouts, kListExCifLayouts);
              for (int style : {0, (int)LISTEX_STYLE_TREE_ITEM}) {
                const HWIN h =
                    WsCreateListExForm(main, style, 4, 1, 0, 0, 0, kListExCifMid, kListExCifWinForm,
                                       FORM_ITEM_0, kListExCifCellForm, nullptr);
                TASK_ASSERT(ASSERT_NE(-1, h));
                VEZU::CWmWindow* w = Mgr()->GetWindow(h);
                EXPECT_EQ(30, w->GetWindowRect().y);
                EXPECT_EQ(180, w->GetWindowRect().h);
                // Together with the next check this shows that each window is one class and not
                // the other. A tree list fails the cast to CWsListEx, so the two are separate
                // widgets and code that needs either must test for both.
                EXPECT_EQ(style != 0, dynamic_cast<CWsListExTree*>(w) != nullptr);
                EXPECT_EQ(style == 0, dynamic_cast<CWsListEx*>(w) != nullptr);
                EXPECT_EQ(style, WsGetListExStyle(h));
              }
              WmManagerDestroyWindow(Mgr(), main, TRUE, FALSE);
              // Released last, after the windows built from the forms are gone.
              RsrcFormRelease(kListExCifMid);
            }));
}

// ---- Items by depth -------------------------------------------------------------------------

TEST(ListExCif, DepthAddressesTheListByPositionAndTheTreeByPath) {
  // The parts of this test build on each other: later indexes depend on the items added, renamed
  // and inserted earlier, so moving a block changes the numbers expected below it.
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([&] {
              // The check style goes to the extended list, which is also the one the check box
              // calls below are made on.
              ListExCifFixture f(LISTEX_STYLE_CHECK);
              TASK_ASSERT(ASSERT_TRUE(f.Made()));
              // Nothing focused yet: no depth from either list.
              int none[MAX_LISTEX_DEPTH] = {};
              EXPECT_EQ(0, WsGetListExFocusedItem(f.list, none));
              EXPECT_EQ(0, WsGetListExFocusedItem(f.tree, none));
              const char* names[] = {"A", "B", "C", "D", "E"};
              for (int i = 0; i < 5; ++i) {
                // The grid and its text die at the end of each pass. The names read back later
                // must therefore come from copies the lists made, not from these pointers.
                ListExCifCells c(names[i]);
                // The extended list appends whatever index follows the depth.
                EXPECT_TRUE(WsAddListExItem(f.list, c.cells, nullptr, nullptr, ONE_DEPTH, 99));
                // The tree appends as well: all five adds give index 0, yet the fourth item is
                // later found at 3. When adding, the last index of the path doesn't choose the
                // place.
                EXPECT_TRUE(WsAddListExItem(f.tree, c.cells, nullptr, nullptr, ONE_DEPTH, 0));
              }
              // Two children under the fourth top-level node of the tree.
              ListExCifCells d0("D0");
              ListExCifCells d1("D1");
              // The 3 names the parent, node "D", and the 0 is again no position: both children
              // are added with it and D1 still ends up at 3, 1.
              EXPECT_TRUE(WsAddListExItem(f.tree, d0.cells, nullptr, nullptr, TWO_DEPTH, 3, 0));
              EXPECT_TRUE(WsAddListExItem(f.tree, d1.cells, nullptr, nullptr, TWO_DEPTH, 3, 0));
              EXPECT_EQ(5, WsGetListExAllItemCount(f.list));
              // The tree's count takes in all levels: 5 top-level nodes and 2 children make 7.
              EXPECT_EQ(7, WsGetListExAllItemCount(f.tree));
              EXPECT_EQ("D", ListExCifStr(WsGetListExItemText(f.list, 0, 0, ONE_DEPTH, 3)));
              EXPECT_EQ("D", ListExCifStr(WsGetListExItemText(f.tree, 0, 0, ONE_DEPTH, 3)));
              EXPECT_EQ("D1", ListExCifStr(WsGetListExItemText(f.tree, 0, 0, TWO_DEPTH, 3, 1)));
              EXPECT_EQ(2, WsGetListExChildTreeItemCnt(f.tree, ONE_DEPTH, 3));

              // Focus: the list by position, the tree by path; read back as a depth.
              int idx[MAX_LISTEX_DEPTH] = {-5, -5, -5, -5};
              EXPECT_TRUE(WsSetListExFocusItem(f.list, ONE_DEPTH, 3));
              // The return value is the depth, and so tells how many leading entries of idx form
              // the path: one for the extended list, up to two for the tree in this test.
              EXPECT_EQ(ONE_DEPTH, WsGetListExFocusedItem(f.list, idx));
              EXPECT_EQ(3, idx[0]);
              EXPECT_TRUE(WsSetListExFocusItem(f.tree, ONE_DEPTH, 3));
              EXPECT_EQ(ONE_DEPTH, WsGetListExFocusedItem(f.tree, idx));
              EXPECT_EQ(3, idx[0]);
              // Node 3 has not been opened by any call so far; its child can be given the focus
              // all the same.
              EXPECT_TRUE(WsSetListExFocusItem(f.tree, TWO_DEPTH, 3, 0));
              EXPECT_EQ(TWO_DEPTH, WsGetListExFocusedItem(f.tree, idx));
              EXPECT_EQ(3, idx[0]);
              EXPECT_EQ(0, idx[1]);

              // Only the low byte of the depth counts; depths outside 1 to 4 are
              // refused and change nothing.
              EXPECT_TRUE(WsSetListExFocusItem(f.list, 0x100 | ONE_DEPTH, 1));
              // 0x100 | ONE_DEPTH has ONE_DEPTH as its low byte, so the focus moved to item 1 as
              // if the upper bit had not been there.
              EXPECT_EQ(ONE_DEPTH, WsGetListExFocusedItem(f.list, idx));
              EXPECT_EQ(1, idx[0]);
              // Taken by the low byte, 0x100 counts as 0 and -1 as 255, so both fall outside 1 to
              // 4 just like the plain 0 and 5.
              for (int bad : {0, 5, -1, 0x100}) {
                // Index 4 exists in both lists (item "E"), so the depth is the one thing wrong
                // with the call. Had it gone through, the focus would have moved and the checks
                // after the loop would show it. The delete below uses the existing index 0 for the
                // same reason.
                EXPECT_FALSE(WsSetListExFocusItem(f.list, bad, 4)) << bad;
                EXPECT_FALSE(WsSetListExFocusItem(f.tree, bad, 4)) << bad;
                EXPECT_FALSE(WsDeleteListExItem(f.list, bad, 0)) << bad;
              }
              EXPECT_EQ(ONE_DEPTH, WsGetListExFocusedItem(f.list, idx));
              EXPECT_EQ(1, idx[0]);
              EXPECT_EQ(TWO_DEPTH, WsGetListExFocusedItem(f.tree, idx));
              EXPECT_EQ(5, WsGetListExAllItemCount(f.list));

              // Per-item operations reach the addressed item of each widget.
              std::vector<MCHAR> z = WsCifWide("Z");
              // The list's item 2 was "C" and the tree's 3, 1 was "D1". Both read "Z" from here
              // on, which matters for the order of children after the insert below.
              EXPECT_TRUE(WsSetListExTextItem(f.list, z.data(), 0, 0, ONE_DEPTH, 2));
              EXPECT_TRUE(WsSetListExTextItem(f.tree, z.data(), 0, 0, TWO_DEPTH, 3, 1));
              MCHAR buf[8] = {};
              EXPECT_TRUE(WsGetListExItemTextNCopy(f.list, buf, 8, 0, 0, ONE_DEPTH, 2));
              EXPECT_EQ("Z", ListExCifStr(buf));
              EXPECT_EQ("Z", ListExCifStr(WsGetListExItemText(f.tree, 0, 0, TWO_DEPTH, 3, 1)));
              int tag = 0;
              EXPECT_TRUE(WsSetListExAppInfo(f.tree, &tag, TWO_DEPTH, 3, 0));
              // The very same address comes back: the list keeps the caller's pointer and not a
              // copy of what it points at.
              EXPECT_EQ(&tag, WsGetListExAppInfo(f.tree, TWO_DEPTH, 3, 0));
              // Null is also what this function returns for a bad handle, so a caller can't tell
              // "nothing set" from "refused" by the result alone.
              EXPECT_EQ(nullptr, WsGetListExAppInfo(f.tree, TWO_DEPTH, 3, 1));
              EXPECT_TRUE(WsSetListExEnableItem(f.list, FALSE, ONE_DEPTH, 4));
              EXPECT_FALSE(WsGetListExItemEnabled(f.list, ONE_DEPTH, 4));
              // FALSE is the failure value too, so the result for item 4 alone would prove little.
              // TRUE for its neighbour shows that the lookup works and that just the addressed
              // item was disabled.
              EXPECT_TRUE(WsGetListExItemEnabled(f.list, ONE_DEPTH, 3));
              // A window in a cell, found back as a depth and a position.
              CWsSimple* sub = CWsSimple::Create(f.list, 0, 0, 20, 20);
              TASK_ASSERT(ASSERT_NE(nullptr, sub));
              EXPECT_TRUE(WsSetListExWindow2Item(f.list, sub->GetHandle(), 0, 1, ONE_DEPTH, 2));
              EXPECT_EQ(sub->GetHandle(), WsGetListExSubWindow(f.list, 0, 1, ONE_DEPTH, 2));
              EXPECT_EQ(-1, WsGetListExSubWindow(f.list, 0, 1, ONE_DEPTH, 1));
              int at = -1;
              EXPECT_EQ(ONE_DEPTH, WsGetListExSubWindowItem(f.list, sub->GetHandle(), 0, 1, &at));
              EXPECT_EQ(2, at);
              // The search needs the right cell as well as the right window: the same window asked
              // for in column 0 is not found.
              EXPECT_EQ(INVALID_DEPTH,
                        WsGetListExSubWindowItem(f.list, sub->GetHandle(), 0, 0, &at));
              // The extended list takes the index before the state.
              EXPECT_TRUE(WsSetListExCheckBoxItemState(f.list, LISTEX_CHECK_ON, ONE_DEPTH, 2));
              EXPECT_EQ(LISTEX_CHECK_ON, WsGetListExCheckBoxItemState(f.list, ONE_DEPTH, 2));
              // The neighbour stays off, so the state landed on the item addressed. If index and
              // state were passed on in the wrong order, one of these two checks would be expected
              // to fail.
              EXPECT_EQ(LISTEX_CHECK_OFF, WsGetListExCheckBoxItemState(f.list, ONE_DEPTH, 1));

              // The tree's own operations, refused by the extended list.
              EXPECT_TRUE(WsSetListExTreeState(f.tree, TRUE, ONE_DEPTH, 3));
              EXPECT_TRUE(WsGetListExTreeState(f.tree, ONE_DEPTH, 3));
              // Opening node 3 leaves its neighbour closed; as FALSE also stands for a refused
              // call, the TRUE just before is what shows the getter works.
              EXPECT_FALSE(WsGetListExTreeState(f.tree, ONE_DEPTH, 2));
              EXPECT_FALSE(WsSetListExTreeState(f.list, TRUE, ONE_DEPTH, 3));

              // Inserting and deleting by path.
              ListExCifCells x("X");
              // Unlike adding, inserting does use the last index as the position: X takes place 0,
              // "A" moves to 1 and the list now has six items.
              EXPECT_TRUE(WsInsertListExItem(f.list, x.cells, nullptr, nullptr, ONE_DEPTH, 0));
              EXPECT_TRUE(WsInsertListExItem(f.tree, x.cells, nullptr, nullptr, TWO_DEPTH, 3, 0));
              EXPECT_EQ("X", ListExCifStr(WsGetListExItemText(f.list, 0, 0, ONE_DEPTH, 0)));
              EXPECT_EQ("X", ListExCifStr(WsGetListExItemText(f.tree, 0, 0, TWO_DEPTH, 3, 0)));
              // The children of node 3 are now X, D0 and the one renamed Z.
              EXPECT_EQ(3, WsGetListExChildTreeItemCnt(f.tree, ONE_DEPTH, 3));
              EXPECT_TRUE(WsDeleteListExItem(f.tree, ONE_DEPTH, 3));
              // Deleting a node takes its children along. The tree had 5 + 2 + 1 = 8 items; D and
              // its three children go, which leaves 4.
              EXPECT_EQ(4, WsGetListExAllItemCount(f.tree));
              // With six items the last valid index is 5, so 6 is the first one past the end and
              // must be refused without deleting anything.
              EXPECT_FALSE(WsDeleteListExItem(f.list, ONE_DEPTH, 6));
              EXPECT_TRUE(WsDeleteListExItem(f.list, ONE_DEPTH, 0));
              EXPECT_EQ("A", ListExCifStr(WsGetListExItemText(f.list, 0, 0, ONE_DEPTH, 0)));
            }));
}

// ---- Block loading ----------------------------------------------------------------------------

TEST(ListExCif, BlockLoadingReachesOnlyABlockLoadedExtendedList) {
  EXPECT_EQ(
      KN_STOP_IDLE, RunWidgetRig([&] {
        // The block-loaded style goes to the extended list alone. The tree list can't have it,
        // since the create checks refuse the fixed and tree styles together.
        ListExCifFixture f(LISTEX_STYLE_FIXED_ITEM);
        TASK_ASSERT(ASSERT_TRUE(f.Made()));
        // Gives a view of the block size and of the items really held, so that the test can
        // compare these with what the flat functions answer.
        CWsListCtrl* ctrl = dynamic_cast<CWsListCtrl*>(Mgr()->GetWindow(f.list));
        TASK_ASSERT(ASSERT_NE(nullptr, ctrl));
        // The block size is kept only within 1 to 30.
        struct Size {
          int n;
          BOOL ok;
        } sizes[] = {{0, FALSE}, {31, FALSE}, {1, TRUE}, {30, TRUE}, {-3, FALSE}};
        // Starts as the size the list was created with. The first two sizes are refused, so they
        // check that this first value survives; the final -3 does the same for the 30 set just
        // before it.
        int kept = ctrl->GetLoadBlockSize();
        for (const Size& s : sizes) {
          EXPECT_EQ(s.ok, WsSetListExFixedStyleLoadBlockSize(f.list, s.n)) << s.n;
          if (s.ok) kept = s.n;
          EXPECT_EQ(kept, ctrl->GetLoadBlockSize()) << s.n;
        }
        // The announced count, not the loaded items, is the list's count.
        EXPECT_TRUE(WsSetListExAllItemCountAndHeight(f.list, 100, 2000));
        EXPECT_EQ(100, WsGetListExAllItemCount(f.list));
        // In this mode two numbers must be kept apart: the announced count, here 100, and the
        // items in memory, still 0. The height of 2000 matches 100 items of 20 pixels.
        EXPECT_EQ(0, ctrl->GetStoredItemCount());
        // A negative count is refused as a whole, and the 100 announced before stays in force.
        EXPECT_FALSE(WsSetListExAllItemCountAndHeight(f.list, -1, 2000));
        EXPECT_EQ(100, WsGetListExAllItemCount(f.list));
        // Items after the block, then a first item before it.
        EXPECT_TRUE(WsSetListExFixedStartIndexAndHeight(f.list, 10, 20));
        ListExCifCells a("A");
        ListExCifCells b("B");
        EXPECT_TRUE(WsAddListExItemFixedStyle(f.list, a.cells, nullptr, nullptr, ONE_DEPTH, 0));
        // The block was set to start at 10, so 9 is the place directly before it and the insert
        // extends the loaded range upwards.
        EXPECT_TRUE(WsInsertListExItemFixedStyle(f.list, b.cells, nullptr, nullptr, ONE_DEPTH, 9));
        EXPECT_EQ(2, ctrl->GetStoredItemCount());
        // A position is valid here when its item is loaded. The first loaded one passes, while 50
        // is refused although it lies well inside the announced 100.
        EXPECT_TRUE(WsIsListExVaildPosFixedStyle(f.list, ctrl->GetFirstLoadedItem()));
        EXPECT_FALSE(WsIsListExVaildPosFixedStyle(f.list, 50));
        EXPECT_TRUE(
            WsDeleteListExItemFixedStyle(f.list, 20, ONE_DEPTH, ctrl->GetFirstLoadedItem()));
        // A delete in this mode lowers both numbers: the stored items go from 2 to 1 and the
        // announced count from 100 to 99.
        EXPECT_EQ(1, ctrl->GetStoredItemCount());
        EXPECT_EQ(99, WsGetListExAllItemCount(f.list));
        // The tree list takes none of it.
        EXPECT_FALSE(WsSetListExAllItemCountAndHeight(f.tree, 100, 2000));
        EXPECT_FALSE(WsSetListExFixedStyleLoadBlockSize(f.tree, 5));
        EXPECT_EQ(0, WsGetListExAllItemCount(f.tree));
      }));
}

// ---- Application hooks ------------------------------------------------------------------------

std::vector<std::string> g_listExCifHooks;
// Called when an item is freed, and logs its letter, the item's first index and the int behind the
// app info: item 1 with 11 gives "A1:11". It reads through appInfo without a null check, so each
// item of the list it is set on needs app info. The log is a global because a plain function
// pointer can't carry any context.
BOOL ListExCifFreeA(int* itemIndex, void* appInfo) {
  g_listExCifHooks.push_back(std::string("A").append(std::to_string(itemIndex[0])) + ":" +
                             std::to_string(*static_cast<int*>(appInfo)));
  return TRUE;
}
// Does the same as ListExCifFreeA under another letter, so the log shows which of the two hooks
// was in force for a delete.
BOOL ListExCifFreeB(int* itemIndex, void* appInfo) {
  g_listExCifHooks.push_back(std::string("B").append(std::to_string(itemIndex[0])) + ":" +
                             std::to_string(*static_cast<int*>(appInfo)));
  return TRUE;
}
// Logs the handle it was given, so the test can check that the hook learns which list has stopped
// scrolling.
BOOL ListExCifScrolled(HWIN hList) {
  g_listExCifHooks.push_back(std::string("S").append(std::to_string(hList)));
  return TRUE;
}

TEST(ListExCif, HooksAreWrappedAndAReplacedOneIsReleased) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([&] {
              ListExCifFixture f;
              TASK_ASSERT(ASSERT_TRUE(f.Made()));
              // The log outlives a single test run, so entries left from an earlier one would
              // upset the exact comparison below.
              g_listExCifHooks.clear();
              // Static so that it outlives the fixture. The third item is never deleted by the
              // test, so the list still holds &info[2], with hook B set, when f is destroyed, and
              // that happens after ordinary locals declared below f are gone.
              static int info[3] = {10, 11, 12};
              for (int i = 0; i < 3; ++i) {
                ListExCifCells c("I");
                EXPECT_TRUE(WsAddListExItem(f.list, c.cells, nullptr, nullptr, ONE_DEPTH, 0));
                EXPECT_TRUE(WsSetListExAppInfo(f.list, &info[i], ONE_DEPTH, i));
              }
              // The first hook frees item 1; after its replacement (the first
              // adaptor released as the second is made) the second frees item 0.
              EXPECT_TRUE(WsSetListExAppCallBack(f.list, ListExCifFreeA));
              // Frees the middle item through hook A, giving "A1:11". The item with info 10 stays
              // at index 0.
              EXPECT_TRUE(WsDeleteListExItem(f.list, ONE_DEPTH, 1));
              // Counted with the first adaptor already in place. Replacing it makes one adaptor
              // and must release one, so the count stays level; an old adaptor that was kept would
              // raise it.
              const int blocks = LiveHeapBlocks();
              EXPECT_TRUE(WsSetListExAppCallBack(f.list, ListExCifFreeB));
              EXPECT_EQ(blocks, LiveHeapBlocks());
              // Same list, next hook: item 0 still carries 10, so the entry must be "B0:10" and
              // hook A must not be called again.
              EXPECT_TRUE(WsDeleteListExItem(f.list, ONE_DEPTH, 0));
              EXPECT_EQ((std::vector<std::string>{"A1:11", "B0:10"}), g_listExCifHooks);

              // The scroll-end hook is called with the list's handle.
              g_listExCifHooks.clear();
              EXPECT_TRUE(WsSetListExScrollFinishCallBack(f.list, ListExCifScrolled));
              CWsListCtrl* ctrl = dynamic_cast<CWsListCtrl*>(Mgr()->GetWindow(f.list));
              // Must stop the test when no adaptor was installed, as the next line calls through
              // this pointer.
              TASK_ASSERT(ASSERT_NE(nullptr, ctrl->GetScrollFinishCallBack()));
              // Runs the stored adaptor directly instead of scrolling the list, so the test covers
              // the wrapping of the plain function and not when the widget chooses to call it.
              EXPECT_TRUE(ctrl->GetScrollFinishCallBack()->CallBack(f.list));
              EXPECT_EQ((std::vector<std::string>{std::string("S").append(std::to_string(f.list))}),
                        g_listExCifHooks);
              // The tree list takes a scroll-end hook too.
              EXPECT_TRUE(WsSetListExScrollFinishCallBack(f.tree, ListExCifScrolled));
            }));
}

// ---- Functions that change nothing ------------------------------------------------------------

TEST(ListExCif, TheInertFunctionsAnswerFalseAndOnlyAListOutsideAMenuIsReported) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([&] {
              ListExCifFixture f;
              TASK_ASSERT(ASSERT_TRUE(f.Made()));
              // The null out-argument is deliberate: the function answers FALSE for a good list
              // too, so there is no result to receive.
              EXPECT_FALSE(WsIsListExFocusItem(f.list, nullptr));
              EXPECT_FALSE(WsSetListExTreeIconExcuteState(f.list, TRUE));
              EXPECT_FALSE(WsSetListExTreeIconExcuteState(f.tree, TRUE));
              // The list of a menu: FALSE, nothing reported.
              std::vector<MenuItem> items = {{0, -1, nullptr, nullptr, 0},
                                             {0, 1, nullptr, nullptr, 100},
                                             {MNF_EOM, -1, nullptr, nullptr, 0}};
              CWsMenu* menu = CWsMenu::Create(f.main, items.data(), -1, -1);
              TASK_ASSERT(ASSERT_NE(nullptr, menu));
              // The list inside a menu satisfies the check on its container, so nothing is
              // reported, and the answer is FALSE all the same.
              EXPECT_FALSE(WsSetListExSubMenuCallBack(menu->GetListHandle(), nullptr));
              EXPECT_TRUE(capture::Reports().empty());
              // A list in a main window: FALSE, and the container is reported.
              capture::ExpectReports(ASSERTION_REQUIRE, "pListWin->GetWindowType() == WINDOW_MENU");
              // f.list sits in a main window. Here FALSE comes with a report, so the return value
              // alone doesn't tell this case from the menu's.
              EXPECT_FALSE(WsSetListExSubMenuCallBack(f.list, nullptr));
              const std::vector<capture::Report> reports = capture::Reports();
              TASK_ASSERT(ASSERT_EQ(1u, reports.size()));
              // Pins the whole message, with its two leading spaces and the line end. The type it
              // names is that of the window holding the list, not of the list.
              EXPECT_EQ("  type = " + std::to_string(WINDOW_MAIN) + "\n", reports[0].message);
              // The tree list is no extended list: refused without a report.
              EXPECT_FALSE(WsSetListExSubMenuCallBack(f.tree, nullptr));
              // The capture was not reset, so the one report is still the one from f.list. A
              // second one would mean that the tree list got as far as the container check.
              EXPECT_EQ(1u, capture::Reports().size());
            }));
}

}  // namespace
