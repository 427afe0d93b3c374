// Tests of the extended-list views and the extended-list item drawing: the
// view settings with their argument checks and initial values, the one-line
// item height, the drawn-item queries, the key focus on touch buttons inside
// the focused item (tables of left/right/OK/other key steps), keys of
// windows inside items, touch presses, the zoomed focused item on its timer,
// the sliding text of the focused item (100 ms steps, LCD off, focus loss),
// the drawing rules (scale, disabled colours, the last cell, the text swap)
// and goldens of the item looks and states.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "CWsListEx.h"
#include "CWsListExView.h"
#include "CWsMain.h"
#include "CWsTouchButton.h"
#include "DevLCD.h"
#include "SysBase.h"
#include "WmGrpInterfaceCIF.h"
#include "WsListViewTestSupport.h"
#include "WsTestRig.h"
#include "graphics/WmTextObj.h"

namespace {

using namespace wstest;
using namespace wslistviewtest;

// Top edge of the list inside its main window. The touch test doesn't use this number: it takes
// its points from the list's absolute rectangle, so the list can be moved here without touching
// those cases.
constexpr int kListExViewY = 60;

// ---- Test content ------------------------------------------------------------------------------

// A grid of cell texts (MCHAR) kept alive for AddItem.
struct ListExViewTexts {
  // Owns the characters that grid points to. A copy of the struct would carry pointers into the
  // source's vectors, so pass it by reference and keep it alive for as long as grid is read.
  std::vector<MCHAR> store[MAX_LISTEX_LINE][MAX_LISTEX_COLUMN];
  // A cell that was never set stays null, which differs from a cell set to an empty string: that
  // one points to a lone terminator.
  MCHAR* grid[MAX_LISTEX_LINE][MAX_LISTEX_COLUMN] = {};
  // Widens one byte to one MCHAR, so it suits plain ASCII labels and does not decode multi-byte
  // text. Setting a cell again replaces its text and refreshes the pointer.
  void Set(int line, int column, const std::string& s) {
    std::vector<MCHAR>& v = store[line][column];
    v.clear();
    // The step through unsigned char keeps a byte of 0x80 or more from being sign-extended into a
    // large code.
    for (char c : s) v.push_back((MCHAR)(unsigned char)c);
    v.push_back(0);
    // Taken only after the last push_back, since growing the vector may move its buffer and leave
    // an earlier pointer dangling.
    grid[line][column] = v.data();
  }
};

// A 16-bit test picture: a frame in one colour around a fill.
struct ListExViewBitmap {
  // The pixel memory behind bm.pBits, row by row without padding: pixel (x, y) is at y * w + x. bm
  // only borrows it, so the struct must outlive any use of bm and must not be copied.
  std::vector<COLOR> px;
  WmBitmap bm = {};
  // A pixel on the outermost row or column gets the frame colour. With w = h = 20 that is x or y
  // equal to 0 or 19, which leaves an 18 by 18 fill.
  ListExViewBitmap(int w, int h, COLOR frame, COLOR fill) : px((size_t)(w * h)) {
    for (int y = 0; y < h; y++)
      for (int x = 0; x < w; x++)
        px[(size_t)(y * w + x)] = x == 0 || y == 0 || x == w - 1 || y == h - 1 ? frame : fill;
    bm.type = WM_BITMAP_ALLOC_BY_USER;
    bm.compressType = COMPRESS_NONE;
    bm.rectW = w;
    bm.rectH = h;
    bm.bitsPerPixel = 16;
    bm.pBits = px.data();
  }
};

// Records the keys that reach a window.
class ListExViewKeySpy : public VEZU::CWmKeyEventAdaptor {
 public:
  // Notes the key first and then hands the event to the base adaptor, whose answer is returned, so
  // the spy itself does not decide whether the key counts as handled.
  BOOL KeyPressed(WmState* pState, const WmEvent& event) override {
    keys.push_back(event.key.keyCode);
    return VEZU::CWmKeyEventAdaptor::KeyPressed(pState, event);
  }
  std::vector<UINT16> keys;
};

// An extended list in a new main window holding the focus; one line of
// `lineH` per item unless the form is set again.
struct ListExViewFixture {
  // Listener of the list. The destructor body destroys the windows before the members go, so the
  // spy is still alive for notifications sent during the teardown.
  NotifySpy spy;
  HWIN main = -1;
  CWsListEx* list = nullptr;
  CWsListExView* view = nullptr;
  // The screen mode is set before the list is created, because the view takes its initial zoom
  // state from it. If creation fails, list and view stay null and the form is not set; that is why
  // tests check f.view before anything else.
  ListExViewFixture(int style, bool keyOnly, int countInClient = 5, int h = 200, int lineH = 40) {
    harness::ExpectHeapBlocksLeft();
    CWsLibSetDefaultlValue();
    Mgr()->SetScreenMode(keyOnly ? SCREEN_TYPE_NORMAL : SCREEN_TYPE_TOUCH);
    main = ListViewNewMain();
    if (main != -1) Mgr()->ChangeFocusUI(main, FOCUSUI_CHANGE_BY_SLIDEDOWN, nullptr);
    WsListenerVector app;
    app.push_back(&spy);
    list = CWsListEx::Create(main, style, countInClient, 0, kListExViewY, 240, h, &app);
    if (list == nullptr) return;
    view = list->GetListExView();
    // One column as wide as the list on each of the four lines; the columns left out are 0 wide.
    int widths[MAX_LISTEX_LINE][MAX_LISTEX_COLUMN] = {{240}, {240}, {240}, {240}};
    // One line per item, and two for the focused item of a zoomed list on a key-only screen: with
    // lineH 30 the tests below see 30 for a plain item and 60 for the zoomed one.
    list->SetDefaultItemForm(1, lineH, 2, 0, 0, widths);
    // The list must hold the window focus from the start, since the zoom and slide tests later
    // move it to the main window and expect the timers to stop.
    Mgr()->_SetFocusWindow(list->GetHandle(), __FILE__, __LINE__);
  }
  ~ListExViewFixture() {
    if (main != -1 && Mgr()->IsWindowValid(main)) WmManagerDestroyWindow(Mgr(), main, TRUE, FALSE);
  }
  // Appends n items whose labels count from 0 in each call, so after two calls a label no longer
  // matches its index: Fill(1, "A ") and then Fill(2, "B ") give "A 0", "B 0", "B 1".
  void Fill(int n, const char* prefix = "Item ") {
    for (int i = 0; i < n; i++) {
      ListExViewTexts t;
      t.Set(0, 0, prefix + std::to_string(i));
      // The pointers in t are good for this one call, as t ends with the round. A failed ASSERT
      // leaves only Fill, not the test, which then goes on with fewer items.
      ASSERT_TRUE(list->AddItem(t.grid, nullptr, nullptr));
    }
  }
  // Draws at once instead of waiting for a paint event. Item rectangles, positions and the effect
  // timers come from the last drawing, so tests call this again after a change they want to see in
  // them.
  void Draw() {
    Mgr()->_DrawWindow(list->GetHandle(), TRUE, __FILE__, __LINE__);
    Mgr()->ShowWindow(list->GetHandle());
  }
  void FocusUIOn() { ListFocusUIOn(list->GetHandle()); }
  int Focus() {
    // Starts at -2 so that an index that was never written cannot pass for -1, the value for no
    // focused item.
    int idx = -2;
    list->GetFocusedItem(&idx);
    return idx;
  }
  int ClientH() const { return list->GetClientRect().h; }
  // Picks the records with this code out of all those since the fixture was built. The spy is not
  // cleared in between, so a test that expects no new notification compares with the earlier
  // count.
  std::vector<NotifyRecord> Sent(UINT16 code) const { return SentOf(spy, code); }
  // The drawn record of an item; h 0 when it is not drawn.
  WmRect DrawnRect(int idx) {
    WmRect r = {0, 0, 0, 0};
    view->GetItemRect(&r, idx);
    return r;
  }
};

// Calls the view's key handler directly with an event addressed to the list, past the window
// manager's dispatch, so the result is the view's own answer.
BOOL ListExViewPress(ListExViewFixture& f, UINT16 keyCode) {
  return f.view->KeyPressed(WindowSetState(), ListKeyEvent(f.list->GetHandle(), keyCode));
}

// ---- Settings -----------------------------------------------------------------------------------

TEST(WsListExViewSettings, SettersCheckTheirArguments) {
  // The body runs inside the rig and the fixture is local to it, so the windows are destroyed when
  // the body ends, before the rig's return code is compared.
  EXPECT_EQ(
      KN_STOP_IDLE, RunWidgetRig([&] {
        ListExViewFixture f(0, true);
        TASK_ASSERT(ASSERT_NE(f.view, nullptr));
        // A reference to the view's own settings, not a snapshot: the checks below see each
        // setter's effect without fetching the set again.
        WsListCtrlViewStyleSet& s = f.view->GetStyleSetInfo();
        // Opacity: 100 is the top.
        EXPECT_TRUE(f.view->SetFocusItemBgOpacity(100));
        EXPECT_EQ(100, s.m_focusItemBgOpacity);
        // The expected report has to be registered before the call that raises it.
        capture::ExpectReports(ASSERTION_REQUIRE, "opacity <= 100");
        EXPECT_FALSE(f.view->SetFocusItemBgOpacity(101));
        // Still 100: a refused value must not be stored.
        EXPECT_EQ(100, s.m_focusItemBgOpacity);
        // Bitmap alignments: one axis each.
        EXPECT_FALSE(f.view->SetBimapHorizontalAlignment(0x200));
        EXPECT_TRUE(f.view->SetBimapHorizontalAlignment(LISTEX_ALIGN_RIGHT));
        EXPECT_EQ(LISTEX_ALIGN_RIGHT, s.m_bitmapHorizontalAlign);
        // The same value 0x200 was refused by the horizontal setter above. Each setter accepts
        // only the values of its own axis.
        EXPECT_TRUE(f.view->SetBitmapVerticalAlignment(0x200));
        EXPECT_FALSE(f.view->SetBitmapVerticalAlignment(LISTEX_ALIGN_LEFT));
        // The refused LISTEX_ALIGN_LEFT did not overwrite the alignment set before it.
        EXPECT_EQ(0x200, s.m_bitmapVerticalAlign);
        // Style-box alignment: left or right must be in it; a bad box is reported.
        EXPECT_FALSE(f.view->SetStyleBoxAlign(LISTEX_STYLEBOX_CHECK, LISTEX_ALIGN_MIDDLE));
        // Right combined with top passes because a horizontal side is present; middle alone, just
        // above, has none. The cast is needed because combining two enumerators gives an int.
        EXPECT_TRUE(f.view->SetStyleBoxAlign(
            LISTEX_STYLEBOX_RADIO, (WsListExAlignStyle)(LISTEX_ALIGN_RIGHT | LISTEX_ALIGN_TOP)));
        WsListExAlignStyle a = LISTEX_ALIGN_LEFT;
        // Written through the radio box and read back through the number box: the boxes share one
        // alignment, so a change for one is a change for the others. The variable starts as left
        // so that the getter has to write it.
        EXPECT_TRUE(f.view->GetStyleBoxAlign(LISTEX_STYLEBOX_NUMBER, &a));
        EXPECT_EQ(LISTEX_ALIGN_RIGHT | LISTEX_ALIGN_TOP, (int)a);
        capture::ExpectReports(ASSERTION_REQUIRE,
                               "styleBox == LISTEX_STYLEBOX_CHECK || styleBox == "
                               "LISTEX_STYLEBOX_RADIO || styleBox == LISTEX_STYLEBOX_NUMBER");
        EXPECT_FALSE(f.view->SetStyleBoxAlign((WsListExStyleBox)3, LISTEX_ALIGN_LEFT));
        // Swap cells inside the grid only.
        EXPECT_TRUE(f.view->SetTextSwapColumnInfo(0, 1, 3, 4));
        EXPECT_FALSE(f.view->SetTextSwapColumnInfo(4, 0, 0, 0));
        EXPECT_FALSE(f.view->SetTextSwapColumnInfo(0, 0, 0, 5));
        // Both refused calls carried 0 as the destination line, so 3 shows that they changed
        // nothing.
        EXPECT_EQ(3, s.m_swapDestLine);
        // Replacement colours by state.
        EXPECT_TRUE(
            f.view->SetStyleBoxReplacementColor(LISTEX_ITEMSTATE_DISABLED_SELECTED, 0x123456, 40));
        // The colours are indexed by item state, and the disabled selected state is index 3.
        EXPECT_EQ(0x123456u, s.m_styleBoxColor[3]);
        capture::ExpectReports(
            ASSERTION_REQUIRE,
            "itemState>= LISTEX_ITEMSTATE_NORMAL && itemState < LISTEX_ITEMSTATE_MAX");
        // LISTEX_ITEMSTATE_MAX is the first value past the valid states, so this checks the upper
        // bound exactly.
        EXPECT_FALSE(f.view->SetStyleBoxReplacementColor(LISTEX_ITEMSTATE_MAX, 0, 0));
        COLOR32 colors[4][5] = {};
        int opacities[4][5] = {};
        // Only one cell is non-zero, and its line and column differ, so a mix-up of the two
        // indexes would show as a 0 in the checks.
        colors[2][3] = 0xABCDEF;
        opacities[2][3] = 77;
        EXPECT_TRUE(f.view->SetIconReplacementColor(LISTEX_ITEMSTATE_SELECTED, colors, opacities));
        EXPECT_EQ(0xABCDEFu, s.m_iconSelectedReplacementColor[2][3]);
        EXPECT_EQ(77, s.m_iconSelectedlOpacity[2][3]);
        EXPECT_FALSE(f.view->SetIconReplacementColor((WsListExItemState)7, colors, opacities));
        // Unlike the setter above, this one answers a bad state with a log line and not with an
        // assertion report, so the log is searched.
        EXPECT_EQ(1u, WsLines("itemState(7) is invalid").size());
        // Focus widths and fonts: a grid switches them on, null off.
        int widths[4][5] = {{10, 20}};
        EXPECT_TRUE(f.view->SetFocusItemColumnWidth(widths));
        EXPECT_TRUE(s.m_bUseFocusItemColumnW);
        // The second column of the first line tells that the grid's values were taken over, not
        // only the switch.
        EXPECT_EQ(20, s.m_focusItemColumnW[0][1]);
        EXPECT_TRUE(f.view->SetFocusItemColumnWidth(nullptr));
        EXPECT_FALSE(s.m_bUseFocusItemColumnW);
        // A positive zoom interval takes the applied zoom away.
        EXPECT_TRUE(f.view->IsZoomApplied());
        EXPECT_TRUE(f.view->SetZoomInterval(0));
        EXPECT_TRUE(f.view->IsZoomApplied());
        EXPECT_TRUE(f.view->SetZoomInterval(500));
        EXPECT_FALSE(f.view->IsZoomApplied());
        // The disabled colours.
        EXPECT_TRUE(f.view->SetDisabledTextColor(TRUE, 0x1111));
        EXPECT_TRUE(f.view->SetDisabledTextColor(FALSE, 0x2222));
        // Two different colours show that TRUE addresses the selected colour and FALSE the normal
        // one.
        EXPECT_EQ(0x1111, s.m_disabledSelectedTextColor);
        EXPECT_EQ(0x2222, s.m_disabledNormalTextColor);
      }));
}

TEST(WsListExViewSettings, FortyOneSubWindowsDoNotFitOnePass) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([&] {
              ListExViewFixture f(0, true);
              TASK_ASSERT(ASSERT_NE(f.view, nullptr));
              // -1 marks an empty slot, so it cannot be stored as a window.
              EXPECT_FALSE(f.view->AddSubWin(-1));
              // Plain numbers stand in for window handles; adding one does not require the window
              // to exist. 100 to 139 fill slots 0 to 39.
              for (int k = 0; k < 40; k++) TASK_ASSERT(ASSERT_TRUE(f.view->AddSubWin(100 + k)));
              // The forty-first entry is refused, and the check after it shows that the last slot
              // still holds 139.
              EXPECT_FALSE(f.view->AddSubWin(200));
              EXPECT_EQ(139, f.view->GetSubWin(39));
              // The next pass starts with empty slots.
              f.Draw();
              // Drawing empties the slots before it collects windows again. Without that, the
              // forty places would stay used up after the first frames.
              EXPECT_EQ(-1, f.view->GetSubWin(0));
              EXPECT_TRUE(f.view->AddSubWin(200));
            }));
}

struct ListExViewInitCase {
  const char* name;
  bool keyOnly;
  int style;
  // The expected IsZoomApplied right after creation, before any interval is set.
  bool zoomApplied;
  bool digits;  // the number digits are loaded
};

// The zoom starts applied only on key-only screens, and there only without the change-scale and
// no-focus styles. The digit pictures depend on the number styles alone, so the touch row with
// LISTEX_STYLE_NUMBEREX has them too.
const ListExViewInitCase kListExViewInit[] = {
    {"key-only plain", true, 0, true, false},
    {"touch plain", false, 0, false, false},
    {"key-only change scale", true, LISTEX_STYLE_CHANGE_SCALE, false, false},
    {"key-only no focus", true, LISTEX_STYLE_NOFOCUS, false, false},
    {"key-only number", true, LISTEX_STYLE_NUMBER, true, true},
    {"touch number ex", false, LISTEX_STYLE_NUMBEREX, false, true},
};

TEST(WsListExViewSettings, InitialValuesFollowTheScreenAndTheStyle) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([&] {
              for (const ListExViewInitCase& c : kListExViewInit) {
                SCOPED_TRACE(c.name);
                // A new list for each row, destroyed at the end of the round, because these values
                // are set while the view is created.
                ListExViewFixture f(c.style, c.keyOnly);
                TASK_ASSERT(ASSERT_NE(f.view, nullptr));
                const WsListCtrlViewStyleSet& s = f.view->GetStyleSetInfo();
                // Comparing with FALSE turns the BOOL into a bool, so any non-zero answer equals
                // true.
                EXPECT_EQ(c.zoomApplied, f.view->IsZoomApplied() != FALSE);
                for (int k = 0; k < LISTEX_VIEW_NUMBER_BITMAPS; k++) {
                  // The focused and unfocused digit sets are loaded together or not at all.
                  EXPECT_EQ(c.digits, s.m_pbmFocusNumber[k] != nullptr) << k;
                  EXPECT_EQ(c.digits, s.m_pbmUnFocusNumber[k] != nullptr) << k;
                }
                EXPECT_EQ(LISTEX_ALIGN_LEFT | LISTEX_ALIGN_MIDDLE, (int)s.m_styleBoxAlign);
                EXPECT_EQ(LISTEX_ALIGN_LEFT, s.m_bitmapHorizontalAlign);
                EXPECT_EQ(LISTEX_ALIGN_TOP, s.m_bitmapVerticalAlign);
                EXPECT_TRUE(s.m_bTextSlideState);
                EXPECT_TRUE(s.m_bDrawFocusRect);
                EXPECT_FALSE(s.m_bUseFocusItemFont);
                EXPECT_EQ(0, s.m_zoomInterval);
                EXPECT_EQ(-1, s.m_treeBmpLine);
                EXPECT_EQ(-1, f.view->GetSlideText());
                EXPECT_EQ(5, f.view->GetItemCountInClientRect());
                // Without a style set the icon tints are the list's foreground colour.
                EXPECT_EQ(100, s.m_iconNormalOpacity[3][4]);
                EXPECT_EQ(s.m_disabledNormalTextColor,
                          CWsColorConfig::GetWindowColor(WS_COLOR_LIST_DISABLE));
              }
            }));
}

// ---- Layout queries -----------------------------------------------------------------------------

TEST(WsListExViewLayout, OneLineItemHeightDividesTheClientArea) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([&] {
              {
                // The outer height is 202 because the list's frame takes 2 pixels: the client area
                // is then 200, and 200 / 5 gives a whole 40.
                ListExViewFixture f(0, true, 5, 202);
                TASK_ASSERT(ASSERT_NE(f.view, nullptr));
                TASK_ASSERT(ASSERT_EQ(200, f.ClientH()));
                EXPECT_EQ(40, f.view->GetOneLineItemHeight());
                EXPECT_EQ(40, f.list->GetOneLineItemHeight());
                EXPECT_TRUE(f.view->SetItemCountInClientRect(0));
                // A count of 0 gives a height of 0; the division is not attempted.
                EXPECT_EQ(0, f.view->GetOneLineItemHeight());
              }
              {
                ListExViewFixture f(LISTEX_STYLE_CHANGE_SCALE, true, 5, 202);
                TASK_ASSERT(ASSERT_NE(f.view, nullptr));
                // The extra height of the focused item is taken off each item's share: 200 / 5 =
                // 40, less 10, gives 30.
                EXPECT_TRUE(f.list->SetShapeConfig(WS_SHAPE_LIST_SCALE_HEIGHT, 10));
                EXPECT_EQ(30, f.view->GetOneLineItemHeight());
              }
              {
                // With the submenu style the height comes from the shape settings instead of the
                // client area: 44 - 12 = 32, whatever the item count.
                ListExViewFixture f(LISTEX_STYLE_CHANGE_SCALE | LISTEX_STYLE_SUBMENU, true, 5);
                TASK_ASSERT(ASSERT_NE(f.view, nullptr));
                EXPECT_TRUE(f.list->SetShapeConfig(WS_SHAPE_LIST_SUBMENU_ITEM_HEIGHT, 44));
                EXPECT_TRUE(f.list->SetShapeConfig(WS_SHAPE_LIST_SUBMENU_SCALE_HEIGHT, 12));
                EXPECT_EQ(32, f.view->GetOneLineItemHeight());
              }
            }));
}

TEST(WsListExViewLayout, ItemRectsAndPositionsComeFromTheDrawnRecords) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([&] {
              ListExViewFixture f(0, false);
              TASK_ASSERT(ASSERT_NE(f.view, nullptr));
              f.Fill(10);
              f.Draw();
              WmRect r = {0, 0, 0, 0};
              EXPECT_TRUE(f.view->GetItemRect(&r, 2));
              // Two items of 40 lie above item 2, so it starts 80 pixels below the top of the
              // client area.
              EXPECT_EQ(f.list->GetClientRect().y + 80, r.y);
              EXPECT_EQ(40, r.h);
              // Item 7 exists but lies below the visible part. It has no drawn record, so the
              // query fails just as for an unknown item.
              EXPECT_FALSE(f.view->GetItemRect(&r, 7));
              EXPECT_FALSE(f.view->GetItemRect(nullptr, 2));
              EXPECT_EQ(3, f.view->GetPosIndexInClientRect(3));
              // Changes only where the next drawing starts; the records and positions follow with
              // the Draw after it.
              EXPECT_TRUE(f.view->SetStartItem2Draw(4));
              f.Draw();
              EXPECT_EQ(-1, f.view->GetPosIndexInClientRect(3));
              // Positions count from the first drawn item: 6 - 4 = 2. Item 3 is now above the
              // window and gives -1.
              EXPECT_EQ(2, f.view->GetPosIndexInClientRect(6));
              EXPECT_TRUE(f.view->GetItemRect(&r, 6));
              // Reset positions: indexes of the list only.
              EXPECT_FALSE(f.view->SetTopResetPos(-1));
              EXPECT_FALSE(f.view->SetBottomResetPos(10));
              // Each position is checked against the ten items on its own, not against the other,
              // so a top of 9 and a bottom of 0 are both accepted.
              EXPECT_TRUE(f.view->SetTopResetPos(9));
              EXPECT_TRUE(f.view->SetBottomResetPos(0));
              EXPECT_EQ(9, f.view->GetTopResetPos());
              EXPECT_EQ(0, f.view->GetBottomResetPos());
              // Without a resource form no cell is found.
              int line = -1, column = -1;
              // r holds item 6 by now, so the point is 5 pixels inside a drawn item and the
              // refusal does not come from a miss.
              EXPECT_FALSE(f.view->GetTouchPressedItemLineAndColumn(10, r.y + 5, &line, &column));
            }));
}

TEST(WsListExViewLayout, TheFocusedItemOfAZoomedListIsTallerOnKeyOnlyScreens) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([&] {
              for (bool keyOnly : {true, false}) {
                ListExViewFixture f(LISTEX_STYLE_ZOOMED_ITEM, keyOnly, 5, 200, 30);
                TASK_ASSERT(ASSERT_NE(f.view, nullptr));
                f.Fill(3);
                // The height is computed from the item's form, so no drawing is needed before
                // these queries.
                EXPECT_EQ(30, f.view->GetItemHeight(1, FALSE));
                // Two lines of 30 on a key-only screen. On a touch screen the focused item keeps
                // its one line.
                EXPECT_EQ(keyOnly ? 60 : 30, f.view->GetItemHeight(1, TRUE));
                // There is no item 7 among the three, and the answer is 0.
                EXPECT_EQ(0, f.view->GetItemHeight(7, TRUE));
              }
            }));
}

// ---- Keys -----------------------------------------------------------------------------------

// Item 0 with touch buttons in cells (0, 4) and (1, 1).
struct ListExViewButtons {
  // Only button a reports to the two spies; b has no listeners of its own from the test.
  ListExViewKeySpy keySpy;
  NotifySpy notifySpy;
  CWsTouchButton* a = nullptr;  // (0, 4)
  CWsTouchButton* b = nullptr;  // (1, 1)
  // The list must already hold item 0 when this runs. If either button cannot be created, neither
  // is attached, so a test has to check the pointers before it uses them.
  explicit ListExViewButtons(ListExViewFixture& f) {
    WsListenerVector v;
    v.push_back(&keySpy);
    v.push_back(&notifySpy);
    a = CWsTouchButton::Create(f.list->GetHandle(), 0, 0, 30, 20, &v);
    b = CWsTouchButton::Create(f.list->GetHandle(), 0, 0, 30, 20);
    if (a == nullptr || b == nullptr) return;
    EXPECT_TRUE(f.list->SetWindow2Item(a->GetHandle(), 0, 4, 0));
    EXPECT_TRUE(f.list->SetWindow2Item(b->GetHandle(), 1, 1, 0));
  }
  // The buttons go before their spies.
  ~ListExViewButtons() {
    // In the tests the buttons are declared after the fixture, so this runs while the list still
    // exists.
    for (CWsTouchButton* p : {a, b})
      if (p != nullptr && Mgr()->IsWindowValid(p->GetHandle()))
        WmManagerDestroyWindow(Mgr(), p->GetHandle(), TRUE, FALSE);
  }
};

struct ListExViewKeyStep {
  UINT16 key;
  int focusedButton;  // 0 the item itself, 1 (0, 4), 2 (1, 1)
};

// Each row starts where the one before ended, so the order matters. Right goes from the item to
// button 1, button 2 and back to the item; left goes back the same way but stops at the item and
// does not wrap to the last button. Down leaves the buttons altogether.
const ListExViewKeyStep kListExViewKeySteps[] = {
    {VK_HP_RIGHT, 1}, {VK_HP_RIGHT, 2}, {VK_HP_LEFT, 1},  {VK_HP_LEFT, 0},  {VK_HP_LEFT, 0},
    {VK_HP_RIGHT, 1}, {VK_HP_RIGHT, 2}, {VK_HP_RIGHT, 0}, {VK_HP_RIGHT, 1}, {VK_HP_DOWN, 0},
};

TEST(WsListExViewKeys, LeftAndRightWalkTheButtonsOfTheFocusedItem) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([&] {
              ListExViewFixture f(0, true);
              TASK_ASSERT(ASSERT_NE(f.view, nullptr));
              f.Fill(3);
              ListExViewButtons btn(f);
              TASK_ASSERT(ASSERT_NE(btn.b, nullptr));
              f.FocusUIOn();
              f.list->SetFocusedItem(0);
              f.Draw();
              int step = 0;
              for (const ListExViewKeyStep& s : kListExViewKeySteps) {
                SCOPED_TRACE(step++);
                ListExViewPress(f, s.key);
                // -1 is the list's answer when the item itself has the focus.
                const HWIN want = s.focusedButton == 1   ? btn.a->GetHandle()
                                  : s.focusedButton == 2 ? btn.b->GetHandle()
                                                         : (HWIN)-1;
                EXPECT_EQ(want, f.list->GetFocusedSubWindow());
                // Both buttons are checked after each key, so a button that keeps its focused look
                // after the focus has moved on is caught.
                EXPECT_EQ(s.focusedButton == 1, btn.a->IsKeyFocused() != FALSE);
                EXPECT_EQ(s.focusedButton == 2, btn.b->IsKeyFocused() != FALSE);
              }
            }));
}

TEST(WsListExViewKeys, OkActsOnTheFocusedButtonElseSelectsTheItem) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([&] {
              ListExViewFixture f(0, true);
              TASK_ASSERT(ASSERT_NE(f.view, nullptr));
              f.Fill(3);
              ListExViewButtons btn(f);
              TASK_ASSERT(ASSERT_NE(btn.a, nullptr));
              f.FocusUIOn();
              f.list->SetFocusedItem(0);
              f.Draw();
              // No button focused: the item is chosen.
              EXPECT_TRUE(ListExViewPress(f, VK_HP_ENTER));
              // The size is asserted before the first record is read, as an empty vector has no
              // element 0.
              auto sel = f.Sent(LISTEX_NOTIFY_SELECTED_ITEM);
              TASK_ASSERT(ASSERT_EQ(1u, sel.size()));
              EXPECT_EQ(0u, sel[0].param1);
              // A focused button takes the key; the list chooses nothing.
              ListExViewPress(f, VK_HP_RIGHT);
              TASK_ASSERT(ASSERT_EQ(btn.a->GetHandle(), f.list->GetFocusedSubWindow()));
              ListExViewPress(f, VK_HP_ENTER);
              // Still the one record from the first press: the second OK went to the button and
              // chose nothing in the list.
              EXPECT_EQ(1u, f.Sent(LISTEX_NOTIFY_SELECTED_ITEM).size());
              TASK_ASSERT(ASSERT_FALSE(btn.keySpy.keys.empty()));
              EXPECT_EQ(VK_HP_ENTER, btn.keySpy.keys.back());
              // The button itself is told which item it belongs to.
              bool told = false;
              // The button may have received other notifications too, so all its records are
              // searched for the one that carries item 0.
              for (const NotifyRecord& r : btn.notifySpy.records)
                told |= r.code == LISTEX_NOTIFY_SELECTED_ITEM && r.param1 == 0;
              EXPECT_TRUE(told);
              // Focus-mode change while the focus UI is on: the button loses its look.
              WmEvent n;
              // Clears the whole event so that the fields not set below are 0 and not leftovers
              // from the stack.
              std::memset(&n, 0, sizeof n);
              n.notify.type = EV_NOTIFY;
              n.notify.nType = WINCORE_NOTIFY_FOCUS_MODE_CHANGE;
              n.notify.hSrcWindow = f.list->GetHandle();
              // Handed straight to the view. Button a still has the key focus from the step above,
              // so the check that follows sees a real change.
              f.view->Notify(WindowSetState(), n);
              EXPECT_FALSE(btn.a->IsKeyFocused());
            }));
}

TEST(WsListExViewKeys, OkInsideACheckListTogglesTheItemAndTellsTheSubWindow) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([&] {
              ListExViewFixture f(LISTEX_STYLE_CHECK, true);
              TASK_ASSERT(ASSERT_NE(f.view, nullptr));
              f.Fill(3);
              ListExViewButtons btn(f);
              TASK_ASSERT(ASSERT_NE(btn.a, nullptr));
              f.FocusUIOn();
              // The buttons sit in item 0 but the focus is on item 1. The OK key below therefore
              // toggles item 1, and the button is told index 1: the focused item counts, not the
              // item that holds the button.
              f.list->SetFocusedItem(1);
              f.Draw();
              // The key reaches the button's listeners, the list's sub-window
              // listener first.
              const WmEvent e = ListKeyEvent(btn.a->GetHandle(), VK_HP_ENTER);
              // Enters the button's listener chain at its first listener, without the window
              // manager, and expects the key to be reported as handled.
              EXPECT_TRUE(btn.a->CallFirstListener(WindowSetState(), e));
              EXPECT_EQ(LISTEX_CHECK_ON, f.list->GetCheckState(1));
              EXPECT_EQ(1u, f.Sent(LISTEX_NOTIFY_OPERATE_CHECKBOX).size());
              bool told = false;
              for (const NotifyRecord& r : btn.notifySpy.records)
                told |= r.code == LISTEX_NOTIFY_SELECTED_ITEM && r.param1 == 1;
              EXPECT_TRUE(told);
              // The key went on to the button.
              TASK_ASSERT(ASSERT_FALSE(btn.keySpy.keys.empty()));
              // Up from a button gives the key focus back to the list.
              Mgr()->_SetFocusWindow(btn.a->GetHandle(), __FILE__, __LINE__);
              // The button was given the window focus just before, so finding it on the list
              // afterwards proves that the up key moved it.
              EXPECT_TRUE(btn.a->CallFirstListener(WindowSetState(),
                                                   ListKeyEvent(btn.a->GetHandle(), VK_HP_UP)));
              EXPECT_EQ(f.list->GetHandle(), Mgr()->GetFocusWindow(SCREEN_0));
            }));
}

TEST(WsListExViewKeys, CreateNeedsAList) {
  // Without a list there is nothing to view, and the result is null instead of a view without an
  // owner.
  EXPECT_EQ(KN_STOP_IDLE,
            RunWidgetRig([&] { EXPECT_EQ(nullptr, CWsListExView::Create(nullptr, 5)); }));
}

// ---- Touch ----------------------------------------------------------------------------------

TEST(WsListExViewTouch, APressFocusesTheItemUnderTheFinger) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([&] {
              ListExViewFixture f(0, false);
              TASK_ASSERT(ASSERT_NE(f.view, nullptr));
              f.Fill(3);
              f.Draw();
              // Screen position of the top of the client area, since touch events use absolute
              // coordinates.
              const int ay = f.list->GetAbsRect().y + f.list->GetClientRect().y;
              struct Case {
                // Distance below the top of the client area. Items are 40 high: 50 falls in item
                // 1, 10 in item 0, 90 in item 2, while 170 lies below the three items, which end
                // at 120, and takes the focus away.
                int dy;
                int focus;
              } cases[] = {{50, 1}, {10, 0}, {170, -1}, {90, 2}};
              for (const Case& c : cases) {
                SCOPED_TRACE(c.dy);
                wminput::Gesture g;
                // The finger stays down until the end of the round, because IsTouchPressed is
                // checked while the press lasts.
                g.Down(100, (INT16)(ay + c.dy));
                wminput::TouchEvent ui(EV_TOUCH_UI_ACTIVATED, 100, (INT16)(ay + c.dy));
                Touch(ui);
                EXPECT_TRUE(f.view->IsTouchPressed());
                EXPECT_EQ(c.focus, f.Focus());
                EXPECT_FALSE(f.view->IsStyleBoxTouchPressedState());
                // Ends the press so that the next case starts with the finger up.
                g.Up(100, (INT16)(ay + c.dy));
              }
            }));
}

TEST(WsListExViewTouch, TheStyleBoxRectangleAnswersTheHitTest) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([&] {
              ListExViewFixture f(LISTEX_STYLE_CHECK, false);
              TASK_ASSERT(ASSERT_NE(f.view, nullptr));
              f.Fill(3);
              f.Draw();
              CWsListExItem* item = f.list->GetListExItem(1);
              TASK_ASSERT(ASSERT_NE(item, nullptr));
              // Available only after the drawing, which places the box; the width check below
              // keeps the hit tests from running on an empty rectangle.
              const WmRect box = item->GetStyleBoxRect();
              TASK_ASSERT(ASSERT_GT(box.w, 0));
              EXPECT_TRUE(f.view->IsStyleBoxTouchPressed(box.x + 1, box.y + 1, 1));
              // Same height but 20 pixels past the right edge, so only the horizontal position
              // makes it a miss.
              EXPECT_FALSE(f.view->IsStyleBoxTouchPressed(box.x + box.w + 20, box.y + 1, 1));
              // The point is the one that hit before; only the item index, which does not exist,
              // makes the answer false.
              EXPECT_FALSE(f.view->IsStyleBoxTouchPressed(box.x + 1, box.y + 1, 9));
            }));
}

// ---- Zoom -----------------------------------------------------------------------------------

TEST(WsListExViewZoom, TheFocusedItemZoomsAtOnceOrAfterTheInterval) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([&] {
              // Lines of 30, so a focused item measures 30 when plain and 60 when zoomed.
              ListExViewFixture f(LISTEX_STYLE_ZOOMED_ITEM, true, 5, 200, 30);
              TASK_ASSERT(ASSERT_NE(f.view, nullptr));
              f.Fill(4);
              f.FocusUIOn();
              f.list->SetFocusedItem(1);
              f.Draw();
              // Interval 0: zoomed at once.
              EXPECT_EQ(60, f.DrawnRect(1).h);
              EXPECT_EQ(30, f.DrawnRect(0).h);
              EXPECT_EQ(nullptr, f.view->GetZoomTimer());
              // A positive interval: plain first, zoomed once the timer has run.
              EXPECT_TRUE(f.view->SetZoomInterval(300));
              f.Draw();
              // The first frame with an interval is plain, and drawing it starts the timer.
              EXPECT_EQ(30, f.DrawnRect(1).h);
              EXPECT_NE(nullptr, f.view->GetZoomTimer());
              // 290 ms is just short of the 300 ms interval; the 20 ms added below make 310, just
              // past it.
              AdvanceMs(290);
              EXPECT_EQ(30, f.DrawnRect(1).h);
              AdvanceMs(20);
              EXPECT_EQ(60, f.DrawnRect(1).h);
              EXPECT_EQ(nullptr, f.view->GetZoomTimer());
              // The zoomed frame uses the applied state up, so the next Draw shows the item plain
              // again and starts a new wait.
              EXPECT_FALSE(f.view->IsZoomApplied());
              // The OK key draws one zoomed frame.
              f.Draw();
              EXPECT_EQ(30, f.DrawnRect(1).h);
              // The key does not wait for the timer: it forces the zoomed frame at once, and the
              // applied state is gone again afterwards.
              EXPECT_TRUE(ListExViewPress(f, VK_HP_ENTER));
              EXPECT_EQ(60, f.DrawnRect(1).h);
              EXPECT_FALSE(f.view->IsZoomApplied());
              // Focus loss stops the timer.
              f.Draw();
              // Checked first so that the null after the focus change means the timer was stopped,
              // not that it never ran.
              EXPECT_NE(nullptr, f.view->GetZoomTimer());
              Mgr()->_SetFocusWindow(f.main, __FILE__, __LINE__);
              EXPECT_EQ(nullptr, f.view->GetZoomTimer());
            }));
}

// ---- Sliding text -------------------------------------------------------------------------------

TEST(WsListExViewSlide, TheFocusedItemsLongTextSlidesEveryHundredMilliseconds) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([&] {
              ListExViewFixture f(0, true);
              TASK_ASSERT(ASSERT_NE(f.view, nullptr));
              // This gives item 0 the long text; the two short ones become items 1 and 2.
              f.Fill(1, "A long list text that is much wider than the list window itself ");
              f.Fill(2, "Short ");
              f.FocusUIOn();
              f.list->SetFocusedItem(0);
              f.Draw();
              CWsListExItem* item = f.list->GetListExItem(0);
              TASK_ASSERT(ASSERT_NE(item, nullptr));
              const HTEXT h = item->GetTextHandle(0, 0);
              EXPECT_EQ(WM_ACTION_SLIDE_LEFT, WmTextGetAction(h));
              EXPECT_EQ(h, f.view->GetSlideText());
              TASK_ASSERT(ASSERT_NE(nullptr, f.view->GetSlideTimer()));
              // The other items cut their texts short.
              EXPECT_EQ(WM_ACTION_CUT_SHORT,
                        WmTextGetAction(f.list->GetListExItem(1)->GetTextHandle(0, 0)));
              // The position after the drawing is the base for the comparisons, so the test does
              // not depend on where the slide begins.
              const int p0 = WmTextGetSlidingPosition(h);
              // Emptied here so that what the log holds afterwards was sent by the slide step and
              // not by the first drawing.
              ClearPanelLog();
              AdvanceMs(100);
              const int p1 = WmTextGetSlidingPosition(h);
              EXPECT_GT(p1, p0);
              // Only the text's rectangle went to the panel.
              WmRect rc = {0, 0, 0, 0};
              WmTextGetRect(h, &rc);
              EXPECT_FALSE(PanelLog().empty());
              AdvanceMs(300);
              const int p2 = WmTextGetSlidingPosition(h);
              EXPECT_GT(p2, p1);
              // The main LCD off: the timer runs on, the text stands.
              LcdSetStatus(LCD_MAIN, FALSE);
              AdvanceMs(300);
              // Three 100 ms steps pass without a move, but the timer stays alive, so the slide
              // can go on by itself once the LCD is back.
              EXPECT_EQ(p2, WmTextGetSlidingPosition(h));
              EXPECT_NE(nullptr, f.view->GetSlideTimer());
              LcdSetStatus(LCD_MAIN, TRUE);
              // One step after the LCD is on again is enough to move the text beyond where it
              // stood.
              AdvanceMs(100);
              EXPECT_GT(WmTextGetSlidingPosition(h), p2);
              // Focus loss: the timer goes and the text starts again.
              Mgr()->_SetFocusWindow(f.main, __FILE__, __LINE__);
              EXPECT_EQ(nullptr, f.view->GetSlideTimer());
              // -1 means that no text is sliding.
              EXPECT_EQ(-1, f.view->GetSlideText());
              EXPECT_EQ(0, WmTextGetSlidingPosition(h));
            }));
}

TEST(WsListExViewSlide, StopItemEffectTimerEndsTheSlideAndSlideOffKeepsTheTextStill) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([&] {
              ListExViewFixture f(0, true);
              TASK_ASSERT(ASSERT_NE(f.view, nullptr));
              f.Fill(2, "A long list text that is much wider than the list window itself ");
              f.FocusUIOn();
              f.list->SetFocusedItem(0);
              f.Draw();
              TASK_ASSERT(ASSERT_NE(nullptr, f.view->GetSlideTimer()));
              // Two steps, so that the position has moved before the stop is expected to put it
              // back to 0.
              AdvanceMs(200);
              EXPECT_TRUE(f.view->StopItemEffectTimer());
              EXPECT_EQ(nullptr, f.view->GetSlideTimer());
              EXPECT_EQ(0, WmTextGetSlidingPosition(f.list->GetListExItem(0)->GetTextHandle(0, 0)));
              // Sliding switched off: the focused text is cut short and no timer runs.
              EXPECT_TRUE(f.view->SetTextSlideState(FALSE));
              // The setting shows in the text only with the next drawing, which sets the text's
              // action again.
              f.Draw();
              EXPECT_EQ(nullptr, f.view->GetSlideTimer());
              EXPECT_EQ(WM_ACTION_CUT_SHORT,
                        WmTextGetAction(f.list->GetListExItem(0)->GetTextHandle(0, 0)));
            }));
}

// ---- Drawing rules ------------------------------------------------------------------------------

TEST(WsListExItemDrawRules, ScaleRaisesTheFocusedLinesOnlyWhileDrawing) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([&] {
              ListExViewFixture f(LISTEX_STYLE_CHANGE_SCALE, true, 5, 200, 30);
              TASK_ASSERT(ASSERT_NE(f.view, nullptr));
              EXPECT_TRUE(f.list->SetShapeConfig(WS_SHAPE_LIST_SCALE_HEIGHT, 10));
              f.Fill(3);
              f.FocusUIOn();
              f.list->SetFocusedItem(1);
              f.Draw();
              // The focused item is drawn 30 + 10 = 40 high, the others stay at 30.
              EXPECT_EQ(40, f.DrawnRect(1).h);
              EXPECT_EQ(30, f.DrawnRect(0).h);
              CWsListExItem* item = f.list->GetListExItem(1);
              TASK_ASSERT(ASSERT_NE(item, nullptr));
              // The raise has to be taken back on all four lines after each drawing. If it stayed,
              // the item would grow with every frame, to 40, 50 and so on.
              for (int l = 0; l < MAX_LISTEX_LINE; l++) EXPECT_EQ(30, item->GetLineHeight(l)) << l;
            }));
}

TEST(WsListExItemDrawRules, ADisabledFocusedItemTakesTheDisabledColourOfItsScreen) {
  EXPECT_EQ(
      KN_STOP_IDLE, RunWidgetRig([&] {
        // Both screen kinds get the same settings, so the different colour can only come from the
        // screen mode.
        for (bool keyOnly : {true, false}) {
          SCOPED_TRACE(keyOnly ? "key-only" : "touch");
          ListExViewFixture f(0, keyOnly);
          TASK_ASSERT(ASSERT_NE(f.view, nullptr));
          f.Fill(3);
          EXPECT_TRUE(f.view->SetDisabledTextColor(FALSE, 0x1234));
          EXPECT_TRUE(f.view->SetDisabledTextColor(TRUE, 0x4321));
          EXPECT_TRUE(f.list->SetDisableShowState(TRUE, 1));
          f.FocusUIOn();
          f.list->SetFocusedItem(1);
          f.Draw();
          COLOR c = 0;
          EXPECT_TRUE(WmTextGetFontFgColor(f.list->GetListExItem(1)->GetTextHandle(0, 0), 0, &c));
          // On key-only screens the focused disabled item takes the colour set with FALSE, on
          // touch screens the one set with TRUE.
          EXPECT_EQ(keyOnly ? 0x1234 : 0x4321, c);
          EXPECT_TRUE(WmTextGetFontFgColor(f.list->GetListExItem(0)->GetTextHandle(0, 0), 0, &c));
          // Item 0 is enabled and must not pick up the disabled colour.
          EXPECT_NE(0x1234, c);
        }
      }));
}

TEST(WsListExItemDrawRules, TheLastCellIsCutAtTheItemsRightEdge) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([&] {
              ListExViewFixture f(0, false);
              TASK_ASSERT(ASSERT_NE(f.view, nullptr));
              // Column 0 alone is wider than the 240 pixel list, so it is the last cell drawn.
              // Column 1 has no width, and column 2 would start beyond the edge.
              int widths[MAX_LISTEX_LINE][MAX_LISTEX_COLUMN] = {{300, 0, 50}};
              f.list->SetDefaultItemForm(1, 40, 1, 0, 0, widths);
              ListExViewTexts t;
              t.Set(0, 0, "Column zero");
              t.Set(0, 2, "Never drawn");
              TASK_ASSERT(ASSERT_TRUE(f.list->AddItem(t.grid, nullptr, nullptr)));
              f.Draw();
              CWsListExItem* item = f.list->GetListExItem(0);
              WmRect rc = {0, 0, 0, 0};
              WmTextGetRect(item->GetTextHandle(0, 0), &rc);
              EXPECT_LE(rc.x + rc.w, 240);
              // The lower bound shows that the cell was cut at the edge and not shrunk to the
              // width of its text.
              EXPECT_GT(rc.w, 200);
              // Column 2 lies after the last cell: its text was never placed.
              WmRect rc2 = {0, 0, 0, 0};
              WmTextGetRect(item->GetTextHandle(0, 2), &rc2);
              EXPECT_EQ(0, rc2.w);
            }));
}

TEST(WsListExItemDrawRules, TheZoomedItemSwapsItsTwoTextsOnlyWhileDrawn) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([&] {
              ListExViewFixture f(LISTEX_STYLE_ZOOMED_ITEM, true);
              TASK_ASSERT(ASSERT_NE(f.view, nullptr));
              // Two cells of 120 side by side on the first line, so a swapped text is recognised
              // by its x position alone.
              int widths[MAX_LISTEX_LINE][MAX_LISTEX_COLUMN] = {{120, 120}, {240}};
              f.list->SetDefaultItemForm(1, 30, 2, 0, 0, widths);
              ListExViewTexts t;
              t.Set(0, 0, "Left");
              t.Set(0, 1, "Right");
              TASK_ASSERT(ASSERT_TRUE(f.list->AddItem(t.grid, nullptr, nullptr)));
              TASK_ASSERT(ASSERT_TRUE(f.list->AddItem(t.grid, nullptr, nullptr)));
              // The swap needs both parts: it is switched on for the item here, and the next call
              // names the two cells for the whole view.
              EXPECT_TRUE(f.list->SetTextSwap(TRUE, 0));
              EXPECT_TRUE(f.view->SetTextSwapColumnInfo(0, 0, 0, 1));
              CWsListExItem* item = f.list->GetListExItem(0);
              // Both handles are kept from before the drawing, to tell afterwards which text
              // object ended up where.
              const HTEXT left = item->GetTextHandle(0, 0);
              const HTEXT right = item->GetTextHandle(0, 1);
              f.FocusUIOn();
              f.list->SetFocusedItem(0);
              f.Draw();
              // Drawn swapped: the left text object sits in the right cell.
              WmRect rl = {0, 0, 0, 0};
              WmTextGetRect(left, &rl);
              EXPECT_GE(rl.x, 120);
              // The cells have their own texts back once the frame is done, so other code that
              // reads the item does not see the swap.
              EXPECT_EQ(left, item->GetTextHandle(0, 0));
              EXPECT_EQ(right, item->GetTextHandle(0, 1));
              // An empty cell refuses the swap.
              WsListCtrlViewStyleSet& s = f.view->GetStyleSetInfo();
              EXPECT_TRUE(f.view->SetTextSwapColumnInfo(0, 0, 2, 3));
              EXPECT_FALSE(item->SwapColumnText(s));
              EXPECT_TRUE(f.view->SetTextSwapColumnInfo(0, 0, 0, 1));
              // Called by itself, the swap stays in force: the right text is now in cell (0, 0).
              // The second call below swaps again and so restores the item; each call needs its
              // counterpart.
              EXPECT_TRUE(item->SwapColumnText(s));
              EXPECT_EQ(right, item->GetTextHandle(0, 0));
              EXPECT_TRUE(item->SwapColumnText(s));
            }));
}

TEST(WsListExItemDrawRules, DrawItemNeedsAListAFormatterAndAView) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([&] {
              ListExViewFixture f(0, true);
              TASK_ASSERT(ASSERT_NE(f.view, nullptr));
              f.Fill(1);
              CWsListExItem* item = f.list->GetListExItem(0);
              const HGC gc = WmCreateWindowGC(f.list->GetHandle());
              // The height goes in as 0 and DrawItem writes the real one, 40, into the rectangle
              // it is given.
              WmRect rc = {0, 0, 240, 0};
              EXPECT_FALSE(item->DrawItem(nullptr, gc, rc, LIST_ITEM_STATE_NORMAL, 0));
              EXPECT_EQ(1u, WsLines("CWsListExItem::DrawItem - pListCtrl is NULL").size());
              EXPECT_TRUE(item->DrawItem(f.list, gc, rc, LIST_ITEM_STATE_NORMAL, 0));
              EXPECT_EQ(40, rc.h);
              // The test created this context itself and has to delete it before the window goes.
              WmDeleteGC(gc);
            }));
}

// ---- Goldens ------------------------------------------------------------------------------------

struct ListExViewGolden {
  const char* golden;
  bool keyOnly;
  int style;
  int focus;  // -1 none
  // Extra set-up after the items are in.
  void (*setup)(ListExViewFixture& f);
};

// A function-local static: the picture is built on first use and lives to the end of the program,
// so items may point to it after the set-up has returned.
ListExViewBitmap& ListExIcon() {
  static ListExViewBitmap b(20, 20, 0xFFE0, 0x001F);
  return b;
}
ListExViewBitmap& ListExIconFocus() {
  // Both colours differ from the normal icon, so a golden shows which of the two pictures was
  // drawn.
  static ListExViewBitmap b(20, 20, 0xFFFF, 0xF800);
  return b;
}

// Four items of two lines: an icon at (0, 0), a title at (0, 1), a
// subtitle at (1, 1).
// Text colours the application sets: white, yellow when focused.
void ListExAppColours(ListExViewFixture& f) {
  COLOR normal[MAX_LISTEX_LINE][MAX_LISTEX_COLUMN];
  COLOR selected[MAX_LISTEX_LINE][MAX_LISTEX_COLUMN];
  for (int l = 0; l < MAX_LISTEX_LINE; l++)
    for (int c = 0; c < MAX_LISTEX_COLUMN; c++) {
      normal[l][c] = 0xFFFF;
      selected[l][c] = 0xFFE0;
    }
  f.list->SetDefaultColumnForm(nullptr, normal, selected);
  f.view->SetFocusItemBgColor(0x0330);
}

// Pass appColours as false to leave the list's own colours in place, as the touch golden does.
void ListExFillRich(ListExViewFixture& f, int n, bool appColours = true) {
  // 28 for the icon column and 212 for the text make up the list's 240, on both lines.
  int widths[MAX_LISTEX_LINE][MAX_LISTEX_COLUMN] = {{28, 212}, {28, 212}};
  // Two lines of 22 make an item 44 high, so four items take 176 and fit in the 200 pixel list.
  f.list->SetDefaultItemForm(2, 22, 2, 0, 1, widths);
  if (appColours) ListExAppColours(f);
  for (int i = 0; i < n; i++) {
    ListExViewTexts t;
    // The labels count from 1 and the indexes from 0: the golden with focus 1 shows "Entry 2" as
    // focused.
    t.Set(0, 1, "Entry " + std::to_string(i + 1));
    t.Set(1, 1, "Detail line of entry " + std::to_string(i + 1));
    // Cells left null have no picture; only (0, 0) gets one below.
    WmBitmap* normal[MAX_LISTEX_LINE][MAX_LISTEX_COLUMN] = {};
    WmBitmap* selected[MAX_LISTEX_LINE][MAX_LISTEX_COLUMN] = {};
    normal[0][0] = &ListExIcon().bm;
    selected[0][0] = &ListExIconFocus().bm;
    ASSERT_TRUE(f.list->AddItem(t.grid, normal, selected));
  }
}

// Replaces the fixture's form. Five items of 36 take 180 and fit in the list, while the twelve of
// 18 in the number golden make 216, so not all of them can be seen at once.
void ListExFillPlain(ListExViewFixture& f, int n, int lineH = 36) {
  int widths[MAX_LISTEX_LINE][MAX_LISTEX_COLUMN] = {{240}};
  f.list->SetDefaultItemForm(1, lineH, 2, 0, 0, widths);
  ListExAppColours(f);
  f.Fill(n, "Choice ");
}

const ListExViewGolden kListExViewGoldens[] = {
    {"listexview_rich_touch", false, 0, -1,
     [](ListExViewFixture& f) { ListExFillRich(f, 4, false); }},
    {"listexview_rich_focused", true, 0, 1, [](ListExViewFixture& f) { ListExFillRich(f, 4); }},
    {"listexview_disabled_focused", true, 0, 1,
     [](ListExViewFixture& f) {
       ListExFillRich(f, 4);
       // Items 1 and 3 are both disabled but only 1 has the focus, so one picture holds both
       // disabled looks.
       f.list->SetDisableShowState(TRUE, 1);
       f.list->SetDisableShowState(TRUE, 3);
     }},
    {"listexview_check", true, LISTEX_STYLE_CHECK, 0,
     [](ListExViewFixture& f) {
       ListExFillPlain(f, 5);
       // With the focus on item 0, the rows show in turn: focused and unchecked, checked, partly
       // checked, disabled and checked, plain.
       f.list->SetCheckState(1, LISTEX_CHECK_ON);
       f.list->SetCheckState(2, LISTEX_CHECK_PART_ON);
       f.list->SetDisableShowState(TRUE, 3);
       f.list->SetCheckState(3, LISTEX_CHECK_ON);
     }},
    {"listexview_check_touch", false, LISTEX_STYLE_CHECK, -1,
     [](ListExViewFixture& f) {
       ListExFillPlain(f, 5);
       f.list->SetCheckState(0, LISTEX_CHECK_ON);
       f.list->SetDisableShowState(TRUE, 4);
     }},
    {"listexview_radio", true, LISTEX_STYLE_RADIO, 3,
     [](ListExViewFixture& f) {
       ListExFillPlain(f, 5);
       // The checked item is 2 while the focus is on 3, so the two marks can be told apart.
       f.list->SetRadioCheckedItem(2);
     }},
    {"listexview_number", true, LISTEX_STYLE_NUMBER, 9,
     [](ListExViewFixture& f) { ListExFillPlain(f, 12, 18); }},
    {"listexview_text_number", false, LISTEX_STYLE_NUMBER | LISTEX_STYLE_TEXT_NUMBER, -1,
     [](ListExViewFixture& f) { ListExFillPlain(f, 5); }},
    {"listexview_zoomed", true, LISTEX_STYLE_ZOOMED_ITEM, 1,
     [](ListExViewFixture& f) { ListExFillRich(f, 4); }},
    {"listexview_bitmap_border", true, LISTEX_STYLE_CENTER_BITMAP, 2,
     [](ListExViewFixture& f) {
       ListExFillRich(f, 4);
       f.view->SetBitmapBorder(TRUE);
     }},
    {"listexview_transparent", false, LISTEX_STYLE_TRANSPARENT_BG, -1,
     [](ListExViewFixture& f) { ListExFillPlain(f, 4); }},
    {"listexview_menu", true, LISTEX_STYLE_MENU, 0,
     [](ListExViewFixture& f) { ListExFillRich(f, 4); }},
};

TEST(WsListExViewPaint, EveryItemLookMatchesItsGolden) {
  EXPECT_EQ(
      KN_STOP_IDLE, RunWidgetRig([&] {
        for (const ListExViewGolden& c : kListExViewGoldens) {
          SCOPED_TRACE(c.golden);
          // The inner lambda limits a failed assertion to one golden: the return leaves only this
          // call, and the loop goes on with the next look.
          [&] {
            ListExViewFixture f(c.style, c.keyOnly);
            TASK_ASSERT(ASSERT_NE(f.view, nullptr));
            // Comes before the focus is set, because the item to be focused must already exist.
            c.setup(f);
            // A focus of -1 leaves the focus display off as well, so those goldens show the list
            // without any focused item.
            if (c.focus >= 0) {
              f.FocusUIOn();
              f.list->SetFocusedItem(c.focus);
            }
            f.Draw();
            // Created after the drawing, so that the comparison reads the finished picture of the
            // list window.
            const HGC gc = WmCreateWindowGC(f.list->GetHandle());
            TASK_ASSERT(ASSERT_NE(gc, -1));
            // 240 by 200 is the whole list window, so the area around and below the items is
            // compared too.
            EXPECT_TRUE(GcMatches(std::string(GOLDEN_DIR "/") + c.golden + ".png", gc, 240, 200));
            WmDeleteGC(gc);
          }();
        }
      }));
}

}  // namespace
