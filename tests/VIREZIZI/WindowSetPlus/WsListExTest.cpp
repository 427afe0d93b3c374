// Tests of the extended list: creation (refused style pairs, the view it
// owns, the item layout taken from a resource form), items built from cell
// grids and the per-item operations with their index checks, moving the
// focused item before or after another one (with its application data),
// the total height kept equal to the sum of the item heights, the defaults
// that reach every present item, the sub-window key focus given up when
// the focus moves, the block-loaded exchange with an application that
// answers with grid items, the application's release of freed items, the
// view settings (refused without an extended-list view) and the left
// margin by style.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "CWsListEx.h"
#include "CWsListExView.h"
#include "CWsMain.h"
#include "CWsTouchButton.h"
#include "NvItemIds.h"
#include "NvMgr.h"
#include "RsrcMgr.h"
#include "WsListTestSupport.h"
#include "WsTestRig.h"

namespace {

using namespace wstest;
using namespace wslisttest;

// A module id different from the 0x7E1 of the item tests, so the two sets of forms do not clash
// when both are linked into one test program. The two form ids below match the entries of
// kListExLayouts.
constexpr INT32 kListExMid = 0x7E2;
constexpr INT32 kListExWinForm = 1;
constexpr INT32 kListExCellForm = 2;

// y 30 and height 180 differ from the 20 and 200 that the fixture uses, so a window with these
// values can only have taken them from the form.
FORM_DEFINE(kListExLayout1, P)
FORM_ITEM(0, 0, 30, 240, 180)
FORM_DEFINE_END
FORM_DEFINE(kListExLayout2, P)
FORM_DATA8(0, 60, -1, 1, 2, 3, 4, 5, 6)
FORM_DATA8(1, 70, -1, 7, 8, 9, 10, 11, 12)
FORM_DATA8(2, 80, -1, 13, 14, 15, 16, 17, 18)
FORM_DEFINE_END
const RsrcForm_t kListExLayouts[] = {FORM_FIRST,
                                     {kListExWinForm, "LISTEX_WIN", kListExLayout1_P},
                                     {kListExCellForm, "LISTEX_CELLS", kListExLayout2_P},
                                     FORM_LAST};

// Takes a std::string so that generated names, such as the index numbers of the block loader, can
// be passed. The caller must keep the vector alive while a cell pointer refers to it.
std::vector<MCHAR> ListExWide(const std::string& s) {
  std::vector<MCHAR> t;
  for (char ch : s) t.push_back((MCHAR)(unsigned char)ch);
  t.push_back(0);
  return t;
}

// "<null>" stands for a missing text, so Names() shows an item without a text in its place instead
// of skipping it.
std::string ListExStr(const MCHAR* p) {
  if (p == nullptr) return "<null>";
  std::string s;
  for (; *p != 0; ++p) s.push_back((char)*p);
  return s;
}

// Answers -1 when the window cannot be created; callers check for it before they use the handle.
HWIN ListExNewMain() {
  CWsMain* m = CWsMain::Create(hDefaultMain, SCREEN_0,
                               MAIN_STYLE_NORMAL | MAIN_STYLE_DISPLAY_DIRECTION, 0, 0, 240, 320);
  return m == nullptr ? -1 : m->GetHandle();
}

// The application's release hook: records the index and the item's data.
class ListExFreeHook : public CWsListExAppCallBackInterface {
 public:
  ListExFreeHook() : CWsListExAppCallBackInterface(FALSE) {}
  BOOL CallBack(int* info, void* pAppInfo) override {
    // info[0] is the index of the item being freed. The tests store small integers as application
    // pointers, so the pointer is turned back into a number: deleting item 1 with data 101 is
    // recorded as "FREE 1 101".
    g_trace.push_back(Line("FREE", info[0], (long)reinterpret_cast<intptr_t>(pAppInfo)));
    return TRUE;
  }
};

// An extended list in a new main window with the spy in front of its
// listeners; one-line items of 20 pixels unless a test changes it.
struct ListExFixture {
  // The spy is registered with the list, so it has to outlive it. It does: the destructor's body
  // destroys the windows before the members go.
  NotifySpy spy;
  HWIN main = -1;
  CWsListEx* list = nullptr;
  explicit ListExFixture(int style = 0, bool keyOnly = false, VEZU::CWmListener* pApp = nullptr) {
    harness::ExpectHeapBlocksLeft();
    // g_trace is shared by all tests and fixtures. Without clearing it here, a test that compares
    // the whole trace would see lines of an earlier list.
    g_trace.clear();
    CWsLibSetDefaultlValue();
    // Has to come before the list is created, because the default column fonts differ between
    // key-only and touch screens.
    Mgr()->SetScreenMode(keyOnly ? SCREEN_TYPE_NORMAL : SCREEN_TYPE_TOUCH);
    main = ListExNewMain();
    if (main == -1) return;
    // The vector ends with this constructor, yet the listeners go on receiving the list's
    // notifications, as the block loader shows. The order counts too: the spy comes first, the
    // application behind it.
    WsListenerVector app;
    app.push_back(&spy);
    if (pApp != nullptr) app.push_back(pApp);
    list = CWsListEx::Create(main, style, 5, 0, 20, 240, 200, &app);
    if (list == nullptr) return;
    // Two columns of 120 fill the list's 240 pixels. The arguments after that are one line, 20
    // pixels high, two lines when zoomed and the slide cell (0, 0); many height checks below count
    // on the 20.
    int widths[MAX_LISTEX_LINE][MAX_LISTEX_COLUMN] = {{120, 120}};
    list->SetDefaultItemForm(1, 20, 2, 0, 0, widths);
  }
  ~ListExFixture() {
    // A test may already have destroyed the main window itself, as the one about freed items does,
    // so the handle is checked first.
    if (main != -1 && Mgr()->IsWindowValid(main)) WmManagerDestroyWindow(Mgr(), main, TRUE, FALSE);
  }
  // An item with `name` in cell (0, 0) and `tag` as application data.
  BOOL Add(const std::string& name, intptr_t tag = 0) {
    // The text lives only until Add returns. That is enough because the stored item keeps a text
    // object of its own.
    std::vector<MCHAR> t = ListExWide(name);
    MCHAR* cells[MAX_LISTEX_LINE][MAX_LISTEX_COLUMN] = {};
    cells[0][0] = t.data();
    if (!list->AddItem(cells, nullptr, nullptr)) return FALSE;
    // The data is set after the item is stored, because the copy a list keeps starts without
    // application data. AddItem appends, so the new item has the index count - 1.
    return list->SetAppInfo(reinterpret_cast<void*>(tag), list->GetAllItemCount() - 1);
  }
  std::string Names() {
    std::string s;
    // Joins the texts of cell (0, 0) in list order, so one string such as "ABC" checks both the
    // content and the order of the items.
    for (int i = 0; i < list->GetAllItemCount(); ++i) s += ListExStr(list->GetItemText(0, 0, i));
    return s;
  }
  int Focus() {
    // Starts at -2, a value different from the -1 used elsewhere for "none", so a call that leaves
    // the index untouched can be told from a real answer.
    int idx = -2;
    list->GetFocusedItem(&idx);
    return idx;
  }
  int SumOfHeights() {
    int sum = 0;
    // Adds the heights up from the items themselves, independently of the total the list keeps, so
    // the two can be compared. Indexes without an item are skipped, as a block-loaded list answers
    // null for what it has not loaded.
    for (int i = 0; i < list->GetAllItemCount(); ++i)
      if (list->GetItem(i) != nullptr) sum += list->GetItem(i)->GetItemHeight();
    return sum;
  }
  std::vector<NotifyRecord> Sent(UINT16 code) const {
    // Answers copies of the records with this code in the order they arrived, so the result stays
    // valid when the spy goes on recording.
    std::vector<NotifyRecord> out;
    for (const NotifyRecord& r : spy.records)
      if (r.code == code) out.push_back(r);
    return out;
  }
};

// ---- Creation ----------------------------------------------------------------------------

TEST(WsListEx, CreateRefusesTheStylePairsAndOwnsAnExtendedView) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([&] {
              ListExFixture f;
              TASK_ASSERT(ASSERT_NE(nullptr, f.list));
              EXPECT_EQ(WINDOW_LISTEX, f.list->GetWindowType());
              EXPECT_STREQ("CWsListEx", f.list->GetClassName());
              TASK_ASSERT(ASSERT_NE(nullptr, f.list->GetListExView()));
              // The cast to the base interface makes both sides the same pointer type. The
              // comparison stays correct even if the view's base part does not lie at the start of
              // the object.
              EXPECT_EQ(static_cast<CWsListViewInterface*>(f.list->GetListExView()),
                        f.list->GetView());
              EXPECT_EQ(-1, f.list->GetFocusedSubWindow());
              // The 5 is the visible item count the fixture passes to Create, which has reached
              // the view.
              EXPECT_EQ(5, f.list->GetListExView()->GetItemCountInClientRect());
              struct Case {
                int style;
                bool refused;
              } cases[] = {
                  {LISTEX_STYLE_ZOOMED_ITEM | LISTEX_STYLE_CHANGE_SCALE, true},
                  {LISTEX_STYLE_ZOOMED_ITEM | LISTEX_STYLE_NOFOCUS, true},
                  {LISTEX_STYLE_ZOOMED_ITEM | LISTEX_STYLE_DISPLAY_TEXT_ALL, true},
                  {LISTEX_STYLE_CENTER_FOCUS | LISTEX_STYLE_NOFOCUS, true},
                  {LISTEX_STYLE_ZOOMED_ITEM, false},
                  {LISTEX_STYLE_DISPLAY_TEXT_ALL | LISTEX_STYLE_CHANGE_SCALE, false},
                  {LISTEX_STYLE_CENTER_FOCUS, false},
                  {LISTEX_STYLE_NOFOCUS | LISTEX_STYLE_CHECK, false},
              };
              // A refusal has to come from a pair of styles: ZOOMED_ITEM, CENTER_FOCUS and NOFOCUS
              // each appear in a refused row and also in an accepted one. The log count is taken
              // before the call, so a refusal must add exactly one line and an accepted style
              // none.
              for (const Case& c : cases) {
                const size_t before = WsLines("CWsListEx::Create: style is not supported.").size();
                CWsListEx* p = CWsListEx::Create(f.main, c.style, 3, 0, 0, 100, 100);
                EXPECT_EQ(c.refused, p == nullptr) << std::hex << c.style;
                EXPECT_EQ(before + (c.refused ? 1 : 0),
                          WsLines("CWsListEx::Create: style is not supported.").size());
                // Accepted lists are destroyed at once so that they do not pile up in the shared
                // main window while the table runs.
                if (p != nullptr) WmManagerDestroyWindow(Mgr(), p->GetHandle(), TRUE, FALSE);
              }
              // The expected report has to be announced before the call that causes it. 4000 is
              // used as a parent handle without a window behind it.
              capture::ExpectReports(ASSERTION_REQUIRE, "__WsVerifyWindow(hWinParent)");
              EXPECT_EQ(nullptr, CWsListEx::Create(4000, 0, 3, 0, 0, 100, 100));
              EXPECT_EQ(nullptr, CWsListEx::CreateForm(-1, 0, 3, 1, 0, 0, 0, 0, 0, 0, 0));
            }));
}

TEST(WsListEx, CreateFormTakesTheRectangleAndTheItemLayoutFromTheForms) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([&] {
              // The list must come from CreateForm here, so the fixture is not used and its steps
              // are done by hand: heap check, defaults, main window, and the destruction at the
              // end.
              harness::ExpectHeapBlocksLeft();
              CWsLibSetDefaultlValue();
              const HWIN main = ListExNewMain();
              TASK_ASSERT(ASSERT_NE(-1, main));
              FORM_INIT(kListExMid, kListExLayouts, kListExLayouts);
              CWsListEx* p = CWsListEx::CreateForm(main, 0, 4, 1, 2, 0, 0, kListExMid,
                                                   kListExWinForm, FORM_ITEM_0, kListExCellForm);
              TASK_ASSERT(ASSERT_NE(nullptr, p));
              // Position and size come from the window form, as CreateForm is given no rectangle.
              EXPECT_EQ(30, p->GetWindowRect().y);
              EXPECT_EQ(180, p->GetWindowRect().h);
              CWsListExItemFormatter& fmt = p->GetDefaultItemFormatter();
              EXPECT_EQ(kListExCellForm, fmt.GetItemFormData());
              EXPECT_EQ(60, fmt.GetColumnWidth(0, 0));
              EXPECT_EQ(70, fmt.GetColumnWidth(1, 0));
              EXPECT_EQ(80, fmt.GetColumnWidth(1, 1));
              EXPECT_EQ(13, fmt.GetBitmapPos(1, 1, FALSE).x);
              // New items copy the layout; widths stay the form's.
              int widths[MAX_LISTEX_LINE][MAX_LISTEX_COLUMN] = {{5, 5}};
              // Answers TRUE although the widths are ignored. The line count 2 and the height 18
              // are taken, and that is what the height check below rests on.
              EXPECT_TRUE(p->SetDefaultItemForm(2, 18, 2, 1, 1, widths));
              EXPECT_EQ(60, fmt.GetColumnWidth(0, 0));
              MCHAR* none[MAX_LISTEX_LINE][MAX_LISTEX_COLUMN] = {};
              // A grid of null texts still makes a full item with the layout of the default
              // formatter.
              EXPECT_TRUE(p->AddItem(none, nullptr, nullptr));
              EXPECT_EQ(80, p->GetListExItem(0)->GetItemFormatter()->GetColumnWidth(1, 1));
              // Two lines of 18 pixels, even though no cell holds anything.
              EXPECT_EQ(36, p->GetHeightOfAllItems());
              // Other column counts from another form index: none there.
              EXPECT_TRUE(p->SetDynamicColumnForm(3, 0, 0, 0, kListExCellForm));
              EXPECT_EQ(3, fmt.GetColCnt(0));
              EXPECT_EQ(0, fmt.GetColCnt(1));
              EXPECT_EQ(80, fmt.GetColumnWidth(0, 2));
              // A layout change reads the forms again.
              EXPECT_TRUE(p->OnReloadLayout());
              // The window goes first and the forms after it, because the list refers to them for
              // as long as it exists.
              WmManagerDestroyWindow(Mgr(), main, TRUE, FALSE);
              RsrcFormRelease(kListExMid);
            }));
}

TEST(WsListEx, KeyOnlyScreensTakeTheListsFontForEveryCell) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([&] {
              {
                // The extra block ends the key-only fixture before the touch fixture is built.
                // Both change the global screen mode and the trace, so they should not live side
                // by side.
                ListExFixture f(0, true);
                TASK_ASSERT(ASSERT_NE(nullptr, f.list));
                CWsListExItemFormatter& fmt = f.list->GetDefaultItemFormatter();
                for (int l = 0; l < MAX_LISTEX_LINE; ++l)
                  for (int c = 0; c < MAX_LISTEX_COLUMN; ++c)
                    EXPECT_EQ(f.list->GetFont(), fmt.GetColumnFont(l, c)) << l << c;
                // Without a local style set the colours stay the configured ones.
                EXPECT_EQ(CWsColorConfig::GetWindowColor(WS_COLOR_LIST_NOFOCUS_TEXT),
                          fmt.GetColumnColor(3, 4, FALSE));
                // The fonts that the list fills in at creation do not count as a look chosen by
                // the application.
                EXPECT_FALSE(fmt.IsUserSet());
              }
              ListExFixture f;
              TASK_ASSERT(ASSERT_NE(nullptr, f.list));
              // Touch screens keep the list's font (-1) and refuse the theme form.
              EXPECT_EQ(-1, f.list->GetDefaultItemFormatter().GetColumnFont(0, 0));
              // The theme form is meant for key-only screens. On a touch screen the call answers
              // FALSE and the -1 checked just above stays in place.
              EXPECT_FALSE(f.list->GetDefaultItemFormatter().InitColumnForm(f.list));
              // A form list that cannot be made is a REQUIRE report.
              capture::ExpectReports(ASSERTION_REQUIRE, "pListEx != NULL");
              // NOFOCUS together with CENTER_FOCUS is one of the refused pairs, so the plain
              // Create inside fails. CreateForm reports that and answers null.
              EXPECT_EQ(nullptr,
                        CWsListEx::CreateForm(
                            f.main, LISTEX_STYLE_NOFOCUS | LISTEX_STYLE_CENTER_FOCUS, 3, 1, 0, 0, 0,
                            kListExMid, kListExWinForm, FORM_ITEM_0, kListExCellForm));
            }));
}

// ---- Items ---------------------------------------------------------------------------------

TEST(WsListEx, ItemsAreAddressedByIndexAndBadIndexesAreRefused) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([&] {
              ListExFixture f;
              TASK_ASSERT(ASSERT_NE(nullptr, f.list));
              // The tags 1 and 3 travel with their items: after "B" is inserted at index 1, the
              // data 3 is found at index 2.
              EXPECT_TRUE(f.Add("A", 1));
              EXPECT_TRUE(f.Add("C", 3));
              std::vector<MCHAR> b = ListExWide("B");
              MCHAR* cells[MAX_LISTEX_LINE][MAX_LISTEX_COLUMN] = {};
              cells[0][0] = b.data();
              int bm = 0;
              WmBitmap* normal[MAX_LISTEX_LINE][MAX_LISTEX_COLUMN] = {};
              normal[0][1] = reinterpret_cast<WmBitmap*>(&bm);
              // Inserting at 1 moves "C" from index 1 to 2. The list then holds three items, so
              // the index 5 in the next call lies beyond its end and is refused without changing
              // anything.
              EXPECT_TRUE(f.list->InsertItem(cells, normal, nullptr, 1));
              EXPECT_FALSE(f.list->InsertItem(cells, nullptr, nullptr, 5));
              EXPECT_EQ("ABC", f.Names());
              EXPECT_EQ(60, f.list->GetHeightOfAllItems());
              EXPECT_EQ(reinterpret_cast<WmBitmap*>(&bm), f.list->GetBitmapItem(0, 1, 1));
              // Texts, bitmaps, data and flags by index.
              EXPECT_TRUE(f.list->SetTextItem(ListExWide("b2").data(), 1, 3, 1));
              // The item shows one line, yet cell (1, 3) accepts and keeps a text: cells are bound
              // by the size of the grid, not by the line count.
              EXPECT_EQ("b2", ListExStr(f.list->GetItemText(1, 3, 1)));
              MCHAR buf[8];
              EXPECT_TRUE(f.list->GetItemTextNCopy(buf, 8, 1, 3, 1));
              EXPECT_EQ("b2", ListExStr(buf));
              // A null bitmap is a valid value that empties the cell.
              EXPECT_TRUE(f.list->SetBitmapItem(nullptr, FALSE, 0, 1, 1));
              EXPECT_EQ(nullptr, f.list->GetBitmapItem(0, 1, 1));
              EXPECT_EQ(reinterpret_cast<void*>(3), f.list->GetAppInfo(2));
              EXPECT_TRUE(f.list->SetDisplayItem(FALSE, 2));
              EXPECT_FALSE(f.list->GetItemDisplayed(2));
              EXPECT_TRUE(f.list->GetItemDisplayed(0));
              EXPECT_TRUE(f.list->SetDisableShowState(TRUE, 0));
              EXPECT_TRUE(f.list->GetDisableShowState(0));
              // Disabling goes both ways: showing an item as disabled also makes GetItemEnabled
              // answer FALSE, so a single call is enough to switch both.
              EXPECT_FALSE(f.list->GetItemEnabled(0));
              EXPECT_TRUE(f.list->SetDisableShowState(FALSE, 0));
              EXPECT_FALSE(f.list->GetDisableShowState(0));
              // Indexes that hold no item.
              for (int bad : {-1, 3, 100}) {
                // This getter alone answers TRUE for an index without an item, while the other
                // calls in the loop answer FALSE, null or -1. A caller cannot tell a disabled item
                // from a missing one by it. The indexes are below the range, the first one past
                // the three items, and far outside.
                EXPECT_TRUE(f.list->GetDisableShowState(bad)) << bad;
                EXPECT_FALSE(f.list->SetTextItem(b.data(), 0, 0, bad));
                EXPECT_EQ(nullptr, f.list->GetItemText(0, 0, bad));
                EXPECT_FALSE(f.list->GetItemTextNCopy(buf, 8, 0, 0, bad));
                EXPECT_FALSE(f.list->SetBitmapItem(nullptr, TRUE, 0, 0, bad));
                EXPECT_EQ(nullptr, f.list->GetBitmapItem(0, 0, bad));
                EXPECT_FALSE(f.list->SetAppInfo(nullptr, bad));
                EXPECT_EQ(nullptr, f.list->GetAppInfo(bad));
                EXPECT_FALSE(f.list->SetDisplayItem(TRUE, bad));
                EXPECT_FALSE(f.list->GetItemDisplayed(bad));
                EXPECT_FALSE(f.list->SetDisableShowState(TRUE, bad));
                EXPECT_EQ(-1, f.list->GetSubWindow(0, 0, bad));
                EXPECT_FALSE(f.list->SetItemForm(1, 1, 1, 0, 0, bad));
                EXPECT_FALSE(f.list->SetLineHeight(10, bad));
                EXPECT_FALSE(f.list->SetColumnForm(nullptr, nullptr, nullptr, bad));
                EXPECT_FALSE(f.list->SetFontMode(0, 0, LISTEX_FONTMODE_UNDERLINE, bad));
                EXPECT_FALSE(f.list->SetTextSwap(TRUE, bad));
              }
              // Only display-all lists collect wrapped text.
              capture::ExpectReports(ASSERTION_REQUIRE,
                                     "GetWindowStyle() & LISTEX_STYLE_DISPLAY_TEXT_ALL");
              // The fixture's list has style 0, so collecting is refused and reported even though
              // item 0 exists and has a text.
              EXPECT_FALSE(f.list->GetItemAllTextNCopy(buf, 8, 0, 0, 0));
              // Deleting everything starts the view at the top.
              EXPECT_TRUE(f.list->DeleteAllItem());
              // The start index must go back to 0 with the items, or the view would begin drawing
              // at an item that no longer exists.
              EXPECT_EQ(0, f.list->GetListExView()->GetStartItem2Draw());
              EXPECT_EQ(0, f.list->GetHeightOfAllItems());
            }));
}

TEST(WsListEx, MovingTheFocusedItemPutsItBeforeOrAfterTheTarget) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([&] {
              // Each case starts from A B F C D with the focus on F at index 2. UP puts it in
              // front of the target, DOWN behind it. The place is target or target + 1, less one
              // if that lies behind the old place: DOWN 3 gives 4 - 1 = 3, the same result as UP
              // 4, while DOWN 0 gives 1.
              struct Case {
                WsListExKeyState key;
                int target;
                const char* order;
                int focus;
              } cases[] = {
                  {LISTEX_MOVE_UP, 0, "FABCD", 0},   {LISTEX_MOVE_DOWN, 3, "ABCFD", 3},
                  {LISTEX_MOVE_UP, 4, "ABCFD", 3},   {LISTEX_MOVE_DOWN, 4, "ABCDF", 4},
                  {LISTEX_MOVE_DOWN, 0, "AFBCD", 1}, {LISTEX_MOVE_UP, 2, "ABFCD", 2},
              };
              for (const Case& c : cases) {
                // A new list for each case, because a move changes the order the next case would
                // start from.
                ListExFixture f;
                TASK_ASSERT(ASSERT_NE(nullptr, f.list));
                const char* names[] = {"A", "B", "F", "C", "D"};
                // The data runs from 10 to 14, so the item F carries 12, the number looked for
                // after the move.
                for (int i = 0; i < 5; ++i) EXPECT_TRUE(f.Add(names[i], 10 + i));
                ListExFreeHook hook;
                f.list->SetAppCallBack(&hook);
                EXPECT_TRUE(f.list->SetFocusedItem(2));
                EXPECT_TRUE(f.list->MoveFocusItem(c.key, c.target)) << c.order;
                EXPECT_EQ(c.order, f.Names());
                EXPECT_EQ(5, f.list->GetAllItemCount());
                // The move is done by storing the item anew and freeing the old one; count and
                // total height must come out as before, five items of 20 pixels.
                EXPECT_EQ(100, f.list->GetHeightOfAllItems());
                EXPECT_EQ(c.focus, f.Focus()) << c.order;
                // The moved item keeps its data, and freeing the old one
                // releases none.
                EXPECT_EQ(reinterpret_cast<void*>(12), f.list->GetAppInfo(c.focus)) << c.order;
                // Nothing but FREE lines may be in the trace, and none may carry 12: the
                // application must not be told to release data that the moved item still uses. The
                // space in " 12" makes the search match the whole number and not the end of a
                // longer one.
                for (const std::string& line : g_trace) EXPECT_EQ(line.find("FREE"), 0u);
                for (const std::string& line : g_trace)
                  EXPECT_EQ(std::string::npos, line.find(" 12")) << line;
                // The hook is declared after the fixture and therefore destroyed before it.
                // Without this line the fixture's destructor would free the items while the list
                // still holds a pointer to a dead hook.
                f.list->SetAppCallBack(nullptr);
              }
              ListExFixture f;
              TASK_ASSERT(ASSERT_NE(nullptr, f.list));
              f.Add("A");
              f.Add("B");
              // No focus, or a target outside the list.
              EXPECT_FALSE(f.list->MoveFocusItem(LISTEX_MOVE_UP, 0));
              f.list->SetFocusedItem(1);
              // With two items, index 2 is the first one outside. The target is checked even
              // though an item has the focus by now.
              EXPECT_FALSE(f.list->MoveFocusItem(LISTEX_MOVE_UP, 2));
              EXPECT_FALSE(f.list->MoveFocusItem(LISTEX_MOVE_UP, -1));
              // A move behind itself is accepted and leaves the order as it was.
              EXPECT_TRUE(f.list->MoveFocusItem(LISTEX_MOVE_DOWN, 1));
              EXPECT_EQ("AB", f.Names());
            }));
}

TEST(WsListEx, TotalHeightFollowsEveryItemHeightChange) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([&] {
              ListExFixture f;
              TASK_ASSERT(ASSERT_NE(nullptr, f.list));
              // Three one-line items of 20 pixels, 60 in all; the sums in the rest of the test
              // start from here.
              for (const char* n : {"a", "b", "c"}) f.Add(n);
              // -1 keeps the present value, so only the line count of item 0 changes. The total
              // grows by one line, from 60 to 80.
              f.list->SetItemForm(2, -1, -1, -1, -1, 0);  // two lines of 20
              EXPECT_EQ(80, f.list->GetHeightOfAllItems());
              // Only the line height of item 1; the slide cell stays as
              // one of the two values is -1.
              EXPECT_TRUE(f.list->SetItemForm(-1, 30, -1, 2, -1, 1));
              CWsListExItem* item = f.list->GetListExItem(1);
              // Line count 1 and zoomed count 2 come from the fixture's defaults and survived the
              // two -1 arguments.
              EXPECT_EQ(1, item->GetLineCount());
              EXPECT_EQ(30, item->GetItemHeight());
              EXPECT_EQ(2, item->GetZoomLineCount());
              int sl = -1, sc = -1;
              item->GetSlideLineColumn(&sl, &sc);
              EXPECT_EQ(0, sl);
              // Items of 40, 30 and 20 pixels.
              EXPECT_EQ(90, f.list->GetHeightOfAllItems());
              // Both halves of the slide cell are given now, so (1, 4) is taken as a pair. The
              // height arguments are -1, so the total does not move.
              EXPECT_TRUE(f.list->SetItemForm(-1, -1, 3, 1, 4, 1));
              item->GetSlideLineColumn(&sl, &sc);
              EXPECT_EQ(1, sl);
              EXPECT_EQ(4, sc);
              EXPECT_EQ(3, item->GetZoomLineCount());
              // Item 2 grows from 20 to 25. The comparison with the items' own heights catches a
              // total that was not adjusted by the difference.
              EXPECT_TRUE(f.list->SetLineHeight(25, 2));
              EXPECT_EQ(f.SumOfHeights(), f.list->GetHeightOfAllItems());
              EXPECT_TRUE(f.list->SetDefaultLineHeight(11));
              // The new default overrides the 30 and 25 set per item as well. Line counts are
              // kept, so item 0 still has two lines and the total is 44.
              EXPECT_EQ(2 * 11 + 11 + 11, f.list->GetHeightOfAllItems());
              EXPECT_EQ(f.SumOfHeights(), f.list->GetHeightOfAllItems());
              // New items take the new default.
              f.Add("d");
              EXPECT_EQ(11, f.list->GetListExItem(3)->GetItemHeight());
              EXPECT_EQ(f.SumOfHeights(), f.list->GetHeightOfAllItems());
            }));
}

TEST(WsListEx, DefaultsReachEveryPresentItem) {
  EXPECT_EQ(
      KN_STOP_IDLE, RunWidgetRig([&] {
        ListExFixture f;
        TASK_ASSERT(ASSERT_NE(nullptr, f.list));
        // The items are added before any default is changed, so whatever they show later was
        // passed on to them by the setters and not copied when they were created.
        f.Add("a");
        f.Add("b");
        COLOR normal[MAX_LISTEX_LINE][MAX_LISTEX_COLUMN] = {};
        normal[0][0] = 0x07E0;
        EXPECT_TRUE(f.list->SetDefaultColumnForm(nullptr, normal, nullptr));
        WmPoint pts[MAX_LISTEX_LINE][MAX_LISTEX_COLUMN] = {};
        pts[1][2] = {7, 8};
        EXPECT_TRUE(f.list->SetDefaultBitmapPos(pts, pts));
        EXPECT_TRUE(f.list->SetDefaultSubWindowPos(pts));
        WsListExAlignStyle align[MAX_LISTEX_LINE][MAX_LISTEX_COLUMN];
        // Writes every cell, because the array starts uninitialised and the setter reads all of
        // it.
        for (auto& row : align)
          for (auto& a : row) a = (WsListExAlignStyle)(LISTEX_ALIGN_CENTER | LISTEX_ALIGN_BOTTOM);
        EXPECT_TRUE(f.list->SetDefaultTextAlignStyle(align));
        const int w[MAX_LISTEX_COLUMN] = {50, 60, 70, 80, 90};
        EXPECT_TRUE(f.list->SetDefaultColumnWidth(3, const_cast<int*>(w)));
        EXPECT_FALSE(f.list->SetDefaultColumnWidth(4, const_cast<int*>(w)));
        EXPECT_TRUE(f.list->SetDefaultLeftMarginState(FALSE));
        int bm = 0;
        EXPECT_TRUE(f.list->SetDefaultItemBgBitmap(LISTEX_ITEMSTATE_SELECTED, (WmBitmap*)&bm));
        EXPECT_FALSE(f.list->SetMaxItemLineCnt(5));
        EXPECT_TRUE(f.list->SetMaxItemLineCnt(3));
        // The default formatter and those of both items go through the same checks, so a setter
        // that updates only one side fails here.
        for (CWsListExItemFormatter* fmt :
             {&f.list->GetDefaultItemFormatter(), f.list->GetListExItem(0)->GetItemFormatter(),
              f.list->GetListExItem(1)->GetItemFormatter()}) {
          EXPECT_EQ(0x07E0, fmt->GetColumnColor(0, 0, FALSE));
          EXPECT_TRUE(fmt->IsUserSet());
          // The same points were passed for the normal and the selected position, so asking with
          // TRUE has to find them too.
          EXPECT_EQ(7, fmt->GetBitmapPos(1, 2, TRUE).x);
          EXPECT_EQ(8, fmt->GetSubWindowPos(1, 2).y);
          EXPECT_EQ(LISTEX_ALIGN_CENTER | LISTEX_ALIGN_BOTTOM, fmt->GetTextAlignStyle(3, 3));
          EXPECT_EQ(90, fmt->GetColumnWidth(3, 4));
          EXPECT_FALSE(fmt->IsLeftMargin());
        }
        // The item's text objects take the new alignment.
        EXPECT_EQ(LISTEX_ALIGN_CENTER | LISTEX_ALIGN_BOTTOM,
                  WmTextGetAlign(f.list->GetListExItem(1)->GetTextHandle(0, 0)));
        // Background bitmap and line limit: the default formatter only.
        EXPECT_EQ((WmBitmap*)&bm,
                  f.list->GetDefaultItemFormatter().GetItemBgBitmap(LISTEX_ITEMSTATE_SELECTED));
        // The bitmap reaches items added later, through the copy of the default formatter, but not
        // those already present. The line limit behaves the same way: 3 in the default, still 4 in
        // the item.
        EXPECT_EQ(nullptr, f.list->GetListExItem(0)->GetItemFormatter()->GetItemBgBitmap(
                               LISTEX_ITEMSTATE_SELECTED));
        EXPECT_EQ(3, f.list->GetDefaultItemFormatter().GetMaxLineCount());
        EXPECT_EQ(4, f.list->GetListExItem(0)->GetItemFormatter()->GetMaxLineCount());
        // Per item.
        COLOR sel[MAX_LISTEX_LINE][MAX_LISTEX_COLUMN] = {};
        sel[2][2] = 0x0ABC;
        // Null grids leave fonts and normal colours alone, so only the selected colours of item 1
        // are replaced.
        EXPECT_TRUE(f.list->SetColumnForm(nullptr, nullptr, sel, 1));
        COLOR got[MAX_LISTEX_LINE][MAX_LISTEX_COLUMN] = {};
        EXPECT_TRUE(f.list->GetColumnForm(nullptr, nullptr, got, 1));
        EXPECT_EQ(0x0ABC, got[2][2]);
        // got is deliberately not cleared and still holds item 1's 0x0ABC. The inequality below
        // therefore shows both that the call wrote into the array and that item 0 was not changed
        // along with item 1.
        EXPECT_TRUE(f.list->GetColumnForm(nullptr, nullptr, got, 0));
        EXPECT_NE(0x0ABC, got[2][2]);
        // A null alignment grid is an assertion.
        capture::ExpectReports(ASSERTION_ASSERT, "align");
        // The null grid is both reported and answered with FALSE.
        EXPECT_FALSE(f.list->SetDefaultTextAlignStyle(nullptr));
      }));
}

// ---- Sub-windows ---------------------------------------------------------------------------

TEST(WsListEx, MovingTheFocusTakesTheKeyFocusFromASubWindowButton) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([&] {
              ListExFixture f;
              TASK_ASSERT(ASSERT_NE(nullptr, f.list));
              f.Add("a");
              f.Add("b");
              // The button is created as a child of the list, and the list's destruction takes it
              // along.
              CWsTouchButton* button = CWsTouchButton::Create(f.list->GetHandle(), 0, 0, 20, 20);
              TASK_ASSERT(ASSERT_NE(nullptr, button));
              const HWIN hButton = button->GetHandle();
              // The arguments are window, line, column and item index: the button goes into cell
              // (0, 1) of item 1. Index 7 in the next call holds no item and is refused.
              EXPECT_TRUE(f.list->SetWindow2Item(hButton, 0, 1, 1));
              EXPECT_FALSE(f.list->SetWindow2Item(hButton, 0, 1, 7));
              EXPECT_EQ(hButton, f.list->GetSubWindow(0, 1, 1));
              int idx = -1;
              // Looks up the item by window and cell together, so the same window under the wrong
              // column is not found. The index is answered through the pointer, and a null one is
              // refused.
              EXPECT_TRUE(f.list->GetSubWindowItem(hButton, 0, 1, &idx));
              EXPECT_EQ(1, idx);
              EXPECT_FALSE(f.list->GetSubWindowItem(hButton, 0, 0, &idx));
              EXPECT_FALSE(f.list->GetSubWindowItem(hButton, 0, 1, nullptr));
              // The button holds the key focus; moving the focus takes it.
              EXPECT_TRUE(f.list->SetFocusedItem(1));
              // The state has two halves that are set separately, the button's own key focus and
              // the list's record of which sub-window has it. Moving the focus has to clear both,
              // as the two checks after the move show.
              button->SetButtonKeyFocusState(TRUE);
              EXPECT_TRUE(f.list->SetFocusedSubWindow(hButton));
              EXPECT_EQ(hButton, f.list->GetFocusedSubWindow());
              EXPECT_TRUE(f.list->SetFocusedItem(0));
              EXPECT_FALSE(button->IsKeyFocused());
              EXPECT_EQ(-1, f.list->GetFocusedSubWindow());
              // A recorded window that is no button: the focus moves, the
              // answer is FALSE.
              CWsListEx* other = CWsListEx::Create(f.list->GetHandle(), 0, 1, 0, 0, 10, 10);
              TASK_ASSERT(ASSERT_NE(nullptr, other));
              // A list instead of a button: it can be recorded, but the list cannot take the key
              // focus away from it in the way it does for a button.
              f.list->SetFocusedSubWindow(other->GetHandle());
              EXPECT_FALSE(f.list->SetFocusedItem(1));
              // The move is carried out in spite of the FALSE answer, so that result must not be
              // read as "the focus stayed where it was".
              EXPECT_EQ(1, f.Focus());
              // A recorded window that is gone is forgotten.
              WmManagerDestroyWindow(Mgr(), other->GetHandle(), TRUE, FALSE);
              // The recorded handle refers to a window that was destroyed just before. The list
              // has to notice that, drop the record and go on with the move, which then answers
              // TRUE.
              EXPECT_TRUE(f.list->SetFocusedItem(0));
              EXPECT_EQ(-1, f.list->GetFocusedSubWindow());
            }));
}

// ---- Block loading -------------------------------------------------------------------------

// The application of a block-loaded extended list: items named by their
// index, loaded with the grid calls.
class ListExLoader : public VEZU::CWmWindowEventAdaptor {
 public:
  // The loader has to exist before the list, because it is passed to Create as a listener. The
  // list pointer is therefore filled in by the test afterwards, and must be set before the first
  // block is asked for.
  ListExLoader(int total, int height) : m_total(total), m_height(height) {}
  CWsListEx* list = nullptr;
  BOOL Notify(WmState* pState, const WmEvent& event) override {
    const long p1 = (long)event.notify.param1;
    const long p2 = (long)event.notify.param2;
    switch (event.notify.nType) {
      // Reports the number of items and the height of all of them together, 200 * 20 = 4000 in the
      // test, and not the height of one item.
      case LISTEX_NOTIFY_FIXEDITEM_INFO:
        g_trace.push_back("INFO");
        list->SetAllItemCountAndHeight(m_total, m_total * m_height);
        break;
      case LISTEX_NOTIFY_ADD_ITEM:
        g_trace.push_back(Line("ADD", p1, p2));
        // param1 is the first index and param2 the number of items. They are appended in rising
        // order, so "ADD 197 3" loads 197, 198 and 199.
        for (long i = 0; i < p2; i++) Load(p1 + i, FALSE);
        break;
      case LISTEX_NOTIFY_INSERT_ITEM:
        g_trace.push_back(Line("INSERT", p1, p2));
        // Here param1 is the highest index and the loop counts down. Each item is put in front of
        // the one before, so loading 196 and then 195 leaves them in rising order.
        for (long i = 0; i < p2; i++) Load(p1 - i, TRUE);
        break;
      case LISTEX_NOTIFY_DESTROY_SUBWIN:
        // Only the index is recorded. The trace then shows which items the list dropped and in
        // what order.
        g_trace.push_back(Line("DESTROY", p1));
        break;
      default:
        break;
    }
    // Every event is handed on to the adaptor after the loader's own work, including the ones it
    // has no case for.
    return VEZU::CWmWindowEventAdaptor::Notify(pState, event);
  }

 private:
  void Load(long idx, BOOL bInsert) {
    // The text is the item's index, so a test can read from the list which item it holds. The
    // buffer ends with this call, and the item keeps its own copy.
    std::vector<MCHAR> t = ListExWide(std::to_string(idx));
    MCHAR* cells[MAX_LISTEX_LINE][MAX_LISTEX_COLUMN] = {};
    cells[0][0] = t.data();
    if (bInsert)
      list->InsertItemFixedStyle(cells, nullptr, nullptr, 12345);
    else
      list->AddItemFixedStyle(cells, nullptr, nullptr);
  }
  int m_total;
  int m_height;
};

TEST(WsListEx, BlockLoadedListAsksForBlocksAndKeepsAtMostNinetyItems) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([&] {
              // Declared before the fixture and so destroyed after it: the list may still send
              // notifications while its windows are being destroyed.
              ListExLoader app(200, 20);
              ListExFixture f(LISTEX_STYLE_FIXED_ITEM, false, &app);
              TASK_ASSERT(ASSERT_NE(nullptr, f.list));
              app.list = f.list;
              // A block may hold 1 to 30 items. A refused size leaves the default in place, which
              // the next check confirms before 30 and then 8 are taken.
              EXPECT_FALSE(f.list->SetLoadBlockSize(31));
              EXPECT_FALSE(f.list->SetLoadBlockSize(0));
              EXPECT_EQ(LISTEX_DEFAULT_BLOCK_ITEMS, f.list->GetLoadBlockSize());
              EXPECT_TRUE(f.list->SetLoadBlockSize(30));
              EXPECT_TRUE(f.list->SetLoadBlockSize(8));
              EXPECT_TRUE(f.list->SetAllItemCountAndHeight(200, 200 * 20));
              // A block at count - 3 asks for the last three.
              EXPECT_TRUE(f.list->SetFixedStartIndexAndHeight(197));
              // The qualified name picks the base class's variant that asks the application for a
              // block, not the grid variant with which the loader answers. A count of 0 asks for a
              // whole block.
              EXPECT_TRUE(f.list->CWsListCtrl::AddItemFixedStyle(197, 0));
              // The block size is 8, but only 200 - 197 = 3 items are left, so the request is cut
              // to three.
              EXPECT_EQ("ADD 197 3", g_trace.front());
              EXPECT_EQ(197, f.list->GetFirstLoadedItem());
              EXPECT_EQ(199, f.list->GetLastLoadedItem());
              // Items are addressed by their index in the whole list, not by their place among the
              // loaded ones.
              EXPECT_EQ("199", ListExStr(f.list->GetItemText(0, 0, 199)));
              // Loaded items follow the defaults; the others are untouched.
              EXPECT_TRUE(f.list->SetDefaultLeftMarginState(FALSE));
              EXPECT_FALSE(f.list->GetListExItem(198)->GetItemFormatter()->IsLeftMargin());
              // An index that counts as part of the 200 but is not loaded answers null, so callers
              // have to check the pointer even for an index inside the list.
              EXPECT_EQ(nullptr, f.list->GetListExItem(5));
              // The insert variant puts the item in front of the window.
              g_trace.clear();
              // Asks for two items that end at 196. The loaded range then begins at 195 and joins
              // the 197 loaded before without a gap.
              EXPECT_TRUE(f.list->CWsListCtrl::InsertItemFixedStyle(196, 2));
              EXPECT_EQ(195, f.list->GetFirstLoadedItem());
              EXPECT_EQ("195", ListExStr(f.list->GetItemText(0, 0, 195)));
              EXPECT_EQ("196", ListExStr(f.list->GetItemText(0, 0, 196)));
              // Restart at 0 and load 96 items: the first six go.
              f.list->DeleteAllItemFixedStyle();
              // Count, block size and start index are set again after the deletion so that loading
              // starts from a known state at item 0.
              f.list->SetAllItemCountAndHeight(200, 200 * 20);
              f.list->SetLoadBlockSize(30);
              f.list->SetFixedStartIndexAndHeight(0);
              // Three full blocks of 30 reach the 90 items the list keeps at most, without
              // dropping one yet.
              for (int start : {0, 30, 60}) f.list->CWsListCtrl::AddItemFixedStyle(start, 0);
              EXPECT_EQ(90, f.list->GetStoredItemCount());
              g_trace.clear();
              // Six more make 96, which is six too many. They are taken from the far end, indexes
              // 0 to 5, so 6 to 95 remain.
              f.list->CWsListCtrl::AddItemFixedStyle(90, 6);
              std::vector<std::string> destroyed;
              // Picks out only the DESTROY lines, because the request for the block puts an ADD
              // line into the same trace.
              for (const std::string& line : g_trace)
                if (line.rfind("DESTROY", 0) == 0) destroyed.push_back(line);
              EXPECT_EQ((std::vector<std::string>{"DESTROY 0", "DESTROY 1", "DESTROY 2",
                                                  "DESTROY 3", "DESTROY 4", "DESTROY 5"}),
                        destroyed);
              EXPECT_EQ(90, f.list->GetStoredItemCount());
              EXPECT_EQ(6, f.list->GetFirstLoadedItem());
              EXPECT_EQ("95", ListExStr(f.list->GetItemText(0, 0, 95)));
              int idx = -1;
              EXPECT_FALSE(f.list->GetSubWindowItem(-1, 0, 0, &idx));
            }));
}

TEST(WsListEx, FreedItemsHandTheirDataToTheApplication) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([&] {
              // Declared outside the inner block so that it outlives the list. It is still needed
              // when the main window is destroyed and the last item is freed.
              ListExFreeHook hook;
              {
                ListExFixture f;
                TASK_ASSERT(ASSERT_NE(nullptr, f.list));
                f.list->SetAppCallBack(&hook);
                f.Add("a", 100);
                f.Add("b", 101);
                f.Add("c", 102);
                // The hook gets the index the item had when it was deleted together with its data,
                // hence 1 and 101.
                EXPECT_TRUE(f.list->DeleteItem(1));
                EXPECT_EQ((std::vector<std::string>{"FREE 1 101"}), g_trace);
                f.list->SetFocusedItem(0);
                // The deleted item has the focus this time, which must not keep its data from
                // being released.
                EXPECT_TRUE(f.list->DeleteItem(0));
                EXPECT_EQ("FREE 0 100", g_trace.back());
                g_trace.clear();
                // Destroying the window frees what is left. "c" has moved from index 2 to 0 after
                // the two deletions, so the line reads "FREE 0 102". The fixture's destructor then
                // finds the window gone and does nothing.
                WmManagerDestroyWindow(Mgr(), f.main, TRUE, FALSE);
                EXPECT_EQ((std::vector<std::string>{"FREE 0 102"}), g_trace);
              }
            }));
}

// ---- View settings -------------------------------------------------------------------------

TEST(WsListEx, ViewSettingsGoToTheViewAndFailWithoutOne) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([&] {
              ListExFixture f;
              TASK_ASSERT(ASSERT_NE(nullptr, f.list));
              CWsListExView* v = f.list->GetListExView();
              TASK_ASSERT(ASSERT_NE(nullptr, v));
              // Two items, so 0 and 1 are the valid indexes for the reset positions and the start
              // item further down.
              f.Add("a");
              f.Add("b");
              EXPECT_TRUE(f.list->SetItemDivisionLine(TRUE));
              EXPECT_TRUE(v->IsShownItemDivisionLine());
              {
                // Theme style 2 shows the line colour as set.
                const INT32 theme = NvGetInt(NV_SI_MY_THEME_STYLE);
                // The theme is put back right after Create and before the colour is set. The view
                // must therefore have taken the theme over when it was created, and the other list
                // in this test is not affected.
                NvSetInt(NV_SI_MY_THEME_STYLE, 2);
                CWsListEx* plain = CWsListEx::Create(f.main, 0, 3, 0, 0, 100, 100);
                NvSetInt(NV_SI_MY_THEME_STYLE, theme);
                TASK_ASSERT(ASSERT_NE(nullptr, plain));
                CWsListExView* pv = plain->GetListExView();
                EXPECT_TRUE(plain->SetItemDivisionLineColor(0xF81F));
                // One value is special: for 0xF81F the view answers the list's own side colour
                // instead. Other values, such as 0x1234 below, are kept as given.
                EXPECT_EQ(WsGetColor(plain, WS_COLOR_LIST_NOFOCUS_TOP_SIDE),
                          pv->GetItemDivisionLineColor());
                EXPECT_TRUE(plain->SetItemDivisionLineColor(0x1234));
                EXPECT_EQ(0x1234, pv->GetItemDivisionLineColor());
                WmManagerDestroyWindow(Mgr(), plain->GetHandle(), TRUE, FALSE);
              }
              EXPECT_TRUE(f.list->SetFocusItemBgColor(0x4321));
              EXPECT_EQ(0x4321, f.list->GetFocusItemBgColor());
              EXPECT_TRUE(f.list->SetLongKeyInterval(250));
              EXPECT_EQ(250, v->GetLongKeyInterval());
              EXPECT_TRUE(f.list->SetTouchExcuteState(TRUE));
              EXPECT_TRUE(f.list->GetTouchExcuteState());
              EXPECT_TRUE(f.list->SetItemCountInClientRect(4));
              EXPECT_EQ(4, v->GetItemCountInClientRect());
              EXPECT_TRUE(f.list->SetStyleBoxAlign(LISTEX_STYLEBOX_CHECK, LISTEX_ALIGN_RIGHT));
              // Starts with a value different from the expected one, so a getter that does not
              // write is noticed.
              WsListExAlignStyle a = LISTEX_ALIGN_LEFT;
              EXPECT_TRUE(f.list->GetStyleBoxAlign(LISTEX_STYLEBOX_CHECK, &a));
              EXPECT_EQ(LISTEX_ALIGN_RIGHT, a);
              EXPECT_TRUE(f.list->SetTopResetPos(1));
              EXPECT_EQ(1, v->GetTopResetPos());
              // With two items the index 1 is accepted for the top reset position, while 2 is
              // refused for the bottom one.
              EXPECT_FALSE(f.list->SetBottomResetPos(2));
              EXPECT_TRUE(f.list->SetStartItem2Draw(1));
              int idx = -1;
              EXPECT_TRUE(f.list->GetStart2Draw(&idx));
              EXPECT_EQ(1, idx);
              EXPECT_TRUE(f.list->SetScrollEffectTouchPressed(TRUE));
              EXPECT_TRUE(f.list->SetItemHeightCenterBitmap(0, 0, TRUE));
              // Without an extended-list view every setting is refused.
              CWsListViewInterface* own = f.list->GetView();
              // From here on the list has no view. The view object itself must survive this, since
              // the same pointer is registered again below.
              f.list->RegisterView(nullptr);
              EXPECT_FALSE(f.list->SetItemDivisionLine(TRUE));
              EXPECT_FALSE(f.list->SetFocusItemBgColor(1));
              // Getters that answer a number fall back to 0, and a colour of 0 cannot be told from
              // a real one that was set.
              EXPECT_EQ(0, f.list->GetFocusItemBgColor());
              EXPECT_EQ(0, f.list->GetOneLineItemHeight());
              EXPECT_EQ(0, f.list->GetMaxItemCntInClient());
              EXPECT_FALSE(f.list->GetStart2Draw(&idx));
              EXPECT_FALSE(f.list->GetTouchPressedItemIndex(1, 1, &idx));
              EXPECT_FALSE(f.list->SetZoomInterval(100));
              EXPECT_FALSE(f.list->SetScrollEffectTouchPressed(TRUE));
              EXPECT_FALSE(f.list->SetDefaultIconReplacementColor(LISTEX_ITEMSTATE_NORMAL, nullptr,
                                                                  nullptr));
              // The two that always answer TRUE.
              EXPECT_TRUE(f.list->SetLongKeyInterval(90));
              EXPECT_TRUE(f.list->SetItemHeightCenterBitmap(0, 0, TRUE));
              // Gives the view back before the fixture ends, so the list is destroyed in the state
              // it was created in.
              f.list->RegisterView(own);
              // No local style set in this build: nothing to reload.
              EXPECT_FALSE(f.list->ReloadStyleSetColor());
            }));
}

TEST(WsListEx, LeftMarginDependsOnTheStyleBox) {
  EXPECT_EQ(
      KN_STOP_IDLE, RunWidgetRig([&] {
        ListExFixture f;
        TASK_ASSERT(ASSERT_NE(nullptr, f.list));
        const int boxMargin = WsGetShape(f.list, WS_SHAPE_LIST_STYLEBOX_LEFT_MARGIN);
        // The expected margins are computed from the shape values of the fixture's list, so the
        // table survives a change of those values. Check and radio boxes share one box width, and
        // the two number styles share another.
        struct Case {
          int style;
          int expected;
        } cases[] = {
            {0, 2 * WsGetShape(f.list, WS_SHAPE_LIST_LEFT_MARGIN)},
            {LISTEX_STYLE_CHECK, 2 * boxMargin + WsGetShape(f.list, WS_SHAPE_RESERVED_0425)},
            {LISTEX_STYLE_RADIO, 2 * boxMargin + WsGetShape(f.list, WS_SHAPE_RESERVED_0425)},
            {LISTEX_STYLE_NUMBER, 2 * boxMargin + WsGetShape(f.list, WS_SHAPE_RESERVED_0426)},
            {LISTEX_STYLE_NUMBEREX, 2 * boxMargin + WsGetShape(f.list, WS_SHAPE_RESERVED_0426)},
        };
        for (const Case& c : cases) {
          CWsListEx* p = CWsListEx::Create(f.main, c.style, 3, 0, 0, 100, 100);
          TASK_ASSERT(ASSERT_NE(nullptr, p));
          EXPECT_EQ(c.expected, p->GetLeftMargin()) << c.style;
          // Each list is destroyed before the next style is tried, which leaves the main window
          // with the fixture's list only.
          WmManagerDestroyWindow(Mgr(), p->GetHandle(), TRUE, FALSE);
        }
        // The table above uses the same shape values on both sides and cannot notice when they
        // change. This line pins the result to 8 + 22 = 30.
        EXPECT_EQ(2 * 4 + 22, 2 * boxMargin + WsGetShape(f.list, WS_SHAPE_RESERVED_0425));
      }));
}

// ---- Picture -------------------------------------------------------------------------------

TEST(WsListEx, WrappedTextAndMovedItemGolden) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([&] {
              harness::ExpectHeapBlocksLeft();
              CWsLibSetDefaultlValue();
              // Selected before the windows are created, since the list's fonts, and with them the
              // picture, depend on the screen mode.
              Mgr()->SetScreenMode(SCREEN_TYPE_NORMAL);
              const HWIN main = ListExNewMain();
              TASK_ASSERT(ASSERT_NE(-1, main));
              // The main window is drawn, shown and given the focus before the list exists, so the
              // list is later drawn on top of a finished background.
              Mgr()->_DrawWindow(main, TRUE, __FILE__, __LINE__);
              Mgr()->ShowWindow(main);
              Mgr()->ChangeFocusUI(main, FOCUSUI_CHANGE_BY_SLIDEDOWN, nullptr);
              CWsListEx* list =
                  CWsListEx::Create(main, LISTEX_STYLE_DISPLAY_TEXT_ALL, 6, 0, 40, 240, 240);
              TASK_ASSERT(ASSERT_NE(nullptr, list));
              // All four lines get the full width here, so every line the long note may wrap onto
              // has a column to be drawn in.
              int widths[MAX_LISTEX_LINE][MAX_LISTEX_COLUMN] = {{240}, {240}, {240}, {240}};
              list->SetDefaultItemForm(1, 28, 1, 0, 0, widths);
              // White texts, yellow on the focused item.
              COLOR normal[MAX_LISTEX_LINE][MAX_LISTEX_COLUMN];
              COLOR selected[MAX_LISTEX_LINE][MAX_LISTEX_COLUMN];
              for (int l = 0; l < MAX_LISTEX_LINE; ++l)
                for (int c = 0; c < MAX_LISTEX_COLUMN; ++c) {
                  normal[l][c] = 0xFFFF;
                  selected[l][c] = 0xFFE0;
                }
              // Must come before the items are added here, as new items copy the colours from the
              // default formatter.
              list->SetDefaultColumnForm(nullptr, normal, selected);
              const char* names[] = {
                  "Inbox",
                  "A long note that does not fit on one line of the list and wraps over the "
                  "following lines of its item",
                  "Drafts", "Outbox", "Sent"};
              for (const char* n : names) {
                // One buffer per turn of the loop; the item has copied the text before the buffer
                // goes.
                std::vector<MCHAR> t = ListExWide(n);
                MCHAR* cells[MAX_LISTEX_LINE][MAX_LISTEX_COLUMN] = {};
                cells[0][0] = t.data();
                TASK_ASSERT(ASSERT_TRUE(list->AddItem(cells, nullptr, nullptr)));
              }
              // Asks only for more than one line. The exact number of lines depends on the font
              // and is covered by the picture.
              EXPECT_LT(1, list->GetListExItem(1)->GetLineCount());
              // "Sent" moves up in front of "Drafts" and keeps the focus.
              list->SetFocusedItem(4);
              // The focused item goes from index 4 to 2 and pushes "Drafts" and "Outbox" down by
              // one. The wrapped note at index 1 stays in front of it.
              EXPECT_TRUE(list->MoveFocusItem(LISTEX_MOVE_UP, 2));
              EXPECT_EQ("Sent", ListExStr(list->GetItemText(0, 0, 2)));
              Mgr()->_SetFocusWindow(list->GetHandle(), __FILE__, __LINE__);
              // The key record only tells ChangeFocusUI that the focus look was caused by a key.
              // It must not move the focus in the list, and the check that follows asks for index
              // 2 again.
              WmEvent e = wminput::KeyRecord(EV_KEY_PRESSED, VK_HP_DOWN);
              e.key.hDestWindow = list->GetHandle();
              Mgr()->ChangeFocusUI(list->GetHandle(), FOCUSUI_CHANGE_BY_KEYPRESS, &e);
              EXPECT_EQ(2, [&] {
                int idx = -1;
                list->GetFocusedItem(&idx);
                return idx;
              }());
              // The list is drawn last, after its items, colours and focus are final, and then
              // shown, so the comparison sees the finished state.
              Mgr()->_DrawWindow(list->GetHandle(), TRUE, __FILE__, __LINE__);
              Mgr()->ShowWindow(list->GetHandle());
              EXPECT_TRUE(PanelMatches(GOLDEN_DIR "/listex_wrapped.png"));
              // Done by hand because this test has no fixture. The list goes with the main window,
              // which the heap check announced at the top relies on.
              WmManagerDestroyWindow(Mgr(), main, TRUE, FALSE);
            }));
}

}  // namespace
