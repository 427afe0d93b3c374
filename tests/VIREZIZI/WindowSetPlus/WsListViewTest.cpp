// Tests of the general list view: the block-load exchange as the view
// drives it (first draw, a jump near the end, loading beyond the stored
// run), the focus rules of key-only and touch screens, the layout (a list
// that fits starts at its top, at most 30 items a pass, a focused item
// brought in at the bottom, the scroll position of block-loaded and plain
// lists), key navigation with wrapping and the 90 ms key repeat, the key
// sounds, touch drags (9 pixels do nothing, 10 scroll), flicks that travel
// three or four times the gesture, taps, check and radio toggling, and
// goldens of the drawn list.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "BootMgr.h"
#include "CWsFlickAnimation.h"
#include "CWsListView.h"
#include "CWsMain.h"
#include "CWsScrollControl.h"
#include "DevKeypad.h"
#include "NvItemIds.h"
#include "NvMgr.h"
#include "SysBase.h"
#include "WmGrpInterfaceCIF.h"
#include "WsListTestSupport.h"
#include "WsListViewTestSupport.h"
#include "WsTension.h"
#include "WsTestRig.h"
#include "graphics/WmTextObj.h"

namespace {

using namespace wstest;
using namespace wslistviewtest;
using namespace wslisttest;

// How each item (by tag) was drawn last, and how many item draws ran.
std::map<intptr_t, WsListItemState> g_drawnState;
int g_itemDraws = 0;
std::map<intptr_t, int> g_picturesDropped;  // DeleteBitmapCache calls by tag

std::vector<MCHAR> Wide(const char* s) {
  std::vector<MCHAR> out;
  for (; s != nullptr && *s != '\0'; ++s) out.push_back((MCHAR)(unsigned char)*s);
  out.push_back(0);
  return out;
}

// A test item of one or two text lines and a fixed height; in check and
// radio lists a box at the left shows the check state.
class TextItem : public FlagItem {
 public:
  TextItem(int height, intptr_t tag, const char* line1 = nullptr, const char* line2 = nullptr)
      : m_height(height), m_tag(tag) {
    if (line1 != nullptr) m_line1 = line1;
    if (line2 != nullptr) m_line2 = line2;
  }
  TextItem(const TextItem& o) = default;
  TextItem& operator=(const TextItem&) = delete;
  CWsListItemInterface* Clone() override { return new TextItem(*this); }
  BOOL DrawItem(CWsListCtrl* pList, HGC hGC, WmRect& rc, WsListItemState state, int) override {
    g_drawnState[m_tag] = state;
    g_itemDraws++;
    rc.h = m_height;
    const COLOR bg = state == LIST_ITEM_STATE_NORMAL     ? pList->GetBgColor()
                     : state == LIST_ITEM_STATE_SELECTED ? (COLOR)0x2B5F
                                                         : (COLOR)0xFC60;
    WmDrawFilledRect(hGC, bg, rc.x, rc.y, rc.w, rc.h);
    int textX = rc.x + 4;
    if (pList->HasStyle(LISTEX_STYLE_CHECK | LISTEX_STYLE_RADIO)) {
      const int by = rc.y + (m_height - 12) / 2;
      WmSetFgColor(hGC, m_enabled ? (COLOR)0xFFFF : (COLOR)0x8410);
      WmDrawRect(hGC, rc.x + 4, by, 12, 12);
      if (m_check == LISTEX_CHECK_ON) WmDrawFilledRect(hGC, 0x07E0, rc.x + 7, by + 3, 6, 6);
      textX += 18;
    }
    const int lines = m_line2.empty() ? 1 : 2;
    const int lineH = m_height / lines;
    const std::string* texts[2] = {&m_line1, &m_line2};
    for (int i = 0; i < lines; i++) {
      if (texts[i]->empty()) continue;
      std::vector<MCHAR> w = Wide(texts[i]->c_str());
      const HTEXT h = WmTextCreate(w.data(), -1, WM_SRC_DYNAMIC);
      if (h == -1) return FALSE;
      WmTextSetFont(h, pList->GetFont());
      WmTextSetFontFgColor(h, m_enabled ? (i == 0 ? (COLOR)0xFFFF : (COLOR)0xC618) : (COLOR)0x8410);
      WmTextSetAlign(h, WM_ALIGN_LEFT | WM_ALIGN_MIDDLE);
      WmTextDisplay(hGC, textX, rc.y + i * lineH, rc.w - (textX - rc.x) - 4, lineH, h);
      WmTextDestroy(h);
    }
    return TRUE;
  }
  int GetItemHeight() override { return m_height; }
  BOOL SetAppInfo(void*) override { return TRUE; }
  void* GetAppInfo() override { return reinterpret_cast<void*>(m_tag); }
  BOOL DeleteBitmapCache() override {
    g_picturesDropped[m_tag]++;
    return TRUE;
  }

 private:
  int m_height;
  intptr_t m_tag;
  std::string m_line1;
  std::string m_line2;
};

// The application's release hook: records the index and the item's tag.
class ListViewFreeHook : public CWsListExAppCallBackInterface {
 public:
  ListViewFreeHook() : CWsListExAppCallBackInterface(FALSE) {}
  BOOL CallBack(int* info, void* pAppInfo) override {
    g_trace.push_back(Line("FREE", info[0], (long)reinterpret_cast<intptr_t>(pAppInfo)));
    return TRUE;
  }
};

struct MakeTextItem {
  TextItem operator()(int height, intptr_t tag) const { return TextItem(height, tag, "Item"); }
};
using ListViewLoaderApp = LoaderAppOf<MakeTextItem>;

constexpr int kListViewListY = 60;

// A list with a general view in a new main window; the list holds the focus.
struct ViewFixture {
  NotifySpy spy;
  HWIN main = -1;
  CWsListCtrl* list = nullptr;
  CWsListView* view = nullptr;
  ViewFixture(int style, bool keyOnly = false, VEZU::CWmListener* pApp = nullptr, int h = 200) {
    // The main window leaves blocks of the window core behind (as in the
    // other widget tests).
    harness::ExpectHeapBlocksLeft();
    CWsLibSetDefaultlValue();
    Mgr()->SetScreenMode(keyOnly ? SCREEN_TYPE_NORMAL : SCREEN_TYPE_TOUCH);
    g_trace.clear();
    g_drawnState.clear();
    g_picturesDropped.clear();
    g_itemDraws = 0;
    main = ListViewNewMain();
    // Each case starts with the focus UI off.
    if (main != -1) Mgr()->ChangeFocusUI(main, FOCUSUI_CHANGE_BY_SLIDEDOWN, nullptr);
    WsListenerVector app;
    app.push_back(&spy);
    if (pApp != nullptr) app.push_back(pApp);
    list = CWsListCtrl::Create(main, style, 0, kListViewListY, 240, h, &app);
    if (list == nullptr) return;
    view = new CWsListView(list);
    list->RegisterView(view);
    Mgr()->_SetFocusWindow(list->GetHandle(), __FILE__, __LINE__);
  }
  ~ViewFixture() {
    if (list != nullptr && Mgr()->IsWindowValid(list->GetHandle())) {
      list->RegisterView(nullptr);
      delete view;
    }
    if (main != -1 && Mgr()->IsWindowValid(main)) WmManagerDestroyWindow(Mgr(), main, TRUE, FALSE);
  }
  void Fill(int n, int height = 20, bool twoLines = false) {
    for (int i = 0; i < n; i++) {
      const std::string a = "Item " + std::to_string(i);
      const std::string b = "Second line " + std::to_string(i);
      TextItem item(height, i, a.c_str(), twoLines ? b.c_str() : nullptr);
      ASSERT_TRUE(list->AddItem(&item));
    }
  }
  void Draw() {
    Mgr()->_DrawWindow(list->GetHandle(), TRUE, __FILE__, __LINE__);
    Mgr()->ShowWindow(list->GetHandle());
  }
  int Focus() {
    int idx = -2;
    list->GetFocusedItem(&idx);
    return idx;
  }
  int ClientH() const { return list->GetClientRect().h; }
  int ClientY() const { return list->GetClientRect().y; }
  // Codes the list sent itself, with their first two parameters.
  std::vector<NotifyRecord> Sent(UINT16 code) const { return SentOf(spy, code); }
  // Turns the focus UI on the way the first navigation key does.
  void FocusUIOn() { ListFocusUIOn(list->GetHandle()); }
};

BOOL PressKey(ViewFixture& f, UINT16 keyCode) {
  return f.view->KeyPressed(WindowSetState(), ListKeyEvent(f.list->GetHandle(), keyCode));
}

// ---- Block loading as the view drives it -----------------------------------------------------

TEST(WsListViewBlock, FirstDrawAsksForTheSizeThenTheBlocksItShows) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([&] {
              ListViewLoaderApp app(100, 20);
              ListViewFreeHook hook;
              ViewFixture f(LISTEX_STYLE_FIXED_ITEM, false, &app);
              TASK_ASSERT(ASSERT_NE(f.list, nullptr));
              app.list = f.list;
              EXPECT_TRUE(f.list->SetAppCallBack(&hook));
              f.Draw();
              // The information first, then add-item (0, 8); the items the client
              // area shows beyond the first block come one block later.
              TASK_ASSERT(ASSERT_GE(g_trace.size(), 2u));
              EXPECT_EQ("INFO", g_trace[0]);
              EXPECT_EQ("ADD 0 8", g_trace[1]);
              const int shown = (f.ClientH() + 19) / 20;
              EXPECT_EQ(0, f.view->GetFirstDrawnItem());
              EXPECT_EQ(shown - 1, f.view->GetLastDrawnItem());
              const std::vector<std::string> more = {"INFO", "ADD 0 8", "ADD 8 8"};
              EXPECT_EQ(more, g_trace);
              // A start near the end: more than one block away, so the stored run is
              // dropped and the request at count - 3 asks for the 3 items left.
              g_trace.clear();
              EXPECT_TRUE(f.view->SetStartItem2Draw(97));
              f.Draw();
              TASK_ASSERT(ASSERT_FALSE(g_trace.empty()));
              EXPECT_NE(std::find(g_trace.begin(), g_trace.end(), "ADD 97 3"), g_trace.end());
              EXPECT_EQ(99, f.view->GetLastDrawnItem());
              EXPECT_TRUE(f.view->IsEndDrawnItemFullyDrawn());
              // The end is shown: the whole last page is loaded in front of item 97.
              EXPECT_EQ(100 - (f.ClientH() + 19) / 20, f.view->GetFirstDrawnItem());
            }));
}

TEST(WsListViewBlock, LoadingPastNinetyStoredItemsEvictsWithDestroyAndFree) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([&] {
              ListViewLoaderApp app(200, 10);
              ListViewFreeHook hook;
              ViewFixture f(LISTEX_STYLE_FIXED_ITEM, false, &app);
              TASK_ASSERT(ASSERT_NE(f.list, nullptr));
              app.list = f.list;
              EXPECT_TRUE(f.list->SetAppCallBack(&hook));
              EXPECT_TRUE(f.list->SetLoadBlockSize(30));
              f.Draw();
              CWsListItemPos p;
              for (int i = 0; i < 90; i++) {
                p.m_iItem = i;
                TASK_ASSERT(ASSERT_EQ(i, TagOf(f.view->GetItem(p))));
              }
              EXPECT_EQ(90, f.list->GetStoredItemCount());
              g_trace.clear();
              // Item 90 is one block beyond the run: the next block comes, and the
              // store sheds its first 30 items, each told to the application.
              p.m_iItem = 90;
              EXPECT_EQ(90, TagOf(f.view->GetItem(p)));
              TASK_ASSERT(ASSERT_GE(g_trace.size(), 3u));
              EXPECT_EQ("ADD 90 30", g_trace[0]);
              EXPECT_EQ("DESTROY 0", g_trace[1]);
              EXPECT_EQ("FREE 0 0", g_trace[2]);
              EXPECT_EQ(90, f.list->GetStoredItemCount());
              EXPECT_EQ(30, f.list->GetFirstLoadedItem());
              EXPECT_EQ(119, f.list->GetLastLoadedItem());
              // Back to item 29: one step in front, with an insert request.
              g_trace.clear();
              p.m_iItem = 29;
              EXPECT_EQ(29, TagOf(f.view->GetItem(p)));
              TASK_ASSERT(ASSERT_FALSE(g_trace.empty()));
              EXPECT_EQ(0u, g_trace[0].rfind("INSERT 29", 0));
            }));
}

TEST(WsListViewBlock, ScrollPositionIsExactAtTheEndAndKeepsTenPixelsElsewhere) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([&] {
              ListViewLoaderApp app(100, 20);
              ViewFixture f(LISTEX_STYLE_FIXED_ITEM | LISTEX_STYLE_NOFOCUS, true, &app);
              TASK_ASSERT(ASSERT_NE(f.list, nullptr));
              app.list = f.list;
              f.Draw();
              CWsScrollControl* bar = f.list->GetScrollControl();
              TASK_ASSERT(ASSERT_NE(bar, nullptr));
              const int maxPos = 2000 - f.ClientH();
              // At the end: exactly total - client.
              EXPECT_TRUE(f.view->SetStartItem2Draw(99));
              f.Draw();
              EXPECT_EQ(maxPos, bar->GetPos());
              // Near the end but not at it: never past total - client - 10.
              const int start = (maxPos - 30) / 20;
              EXPECT_TRUE(f.view->SetStartItem2Draw(start));
              f.Draw();
              EXPECT_TRUE(f.view->GetStartItem2DrawToMoveUp(maxPos - start * 20 - 2));
              f.Draw();
              EXPECT_FALSE(f.view->IsEndDrawnItemFullyDrawn());
              EXPECT_EQ(maxPos - 10, bar->GetPos());
              // Further up the position follows the first item and its offset.
              EXPECT_TRUE(f.view->SetStartItem2Draw(40));
              f.Draw();
              EXPECT_EQ(800, bar->GetPos());
              EXPECT_TRUE(f.view->GetStartItem2DrawToMoveUp(7));
              f.Draw();
              EXPECT_EQ(807, bar->GetPos());
            }));
}

// ---- Focus rules -------------------------------------------------------------------------------

struct FocusRuleCase {
  const char* name;
  bool keyOnly;
  int style;
  bool focusUI;
  bool pressed;  // an item shown pressed (touch)
  int focusAfterAdd;
  int focusAfterDraw;
  WsListItemState stateOfItem1;
};

const FocusRuleCase kFocusRules[] = {
    // Key-only screens give the first enabled item the focus as it is added.
    {"KeyOnlyFocusUI", true, 0, true, false, 0, 0, LIST_ITEM_STATE_NORMAL},
    {"KeyOnlyNoFocusStyle", true, LISTEX_STYLE_NOFOCUS, true, false, -1, -1,
     LIST_ITEM_STATE_NORMAL},
    // Touch screens never focus an item on their own; a draw without the
    // focus UI clears the focus.
    {"TouchWithoutFocusUI", false, 0, false, false, -1, -1, LIST_ITEM_STATE_NORMAL},
    {"TouchFocusUIFocusesTheStartItem", false, 0, true, false, -1, 0, LIST_ITEM_STATE_NORMAL},
    {"TouchPressedItemIsSelected", false, 0, false, true, -1, 1, LIST_ITEM_STATE_SELECTED},
};

TEST(WsListViewFocus, RulesOfKeyOnlyAndTouchScreens) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([&] {
              for (const FocusRuleCase& c : kFocusRules) {
                SCOPED_TRACE(c.name);
                [&] {
                  ViewFixture f(c.style, c.keyOnly);
                  TASK_ASSERT(ASSERT_NE(f.list, nullptr));
                  f.Fill(5);
                  EXPECT_EQ(c.focusAfterAdd, f.Focus());
                  EXPECT_EQ(c.keyOnly ? FALSE : TRUE, Mgr()->IsTouchScreen());
                  if (c.focusUI) f.FocusUIOn();
                  f.Draw();
                  if (c.pressed) {
                    WmEvent e;
                    std::memset(&e, 0, sizeof e);
                    e.touch.type = EV_TOUCH_UI_ACTIVATED;
                    e.touch.hDestWindow = f.list->GetHandle();
                    e.touch.rectX = 50;
                    e.touch.rectY = (INT16)(f.ClientY() + 30);  // item 1
                    EXPECT_TRUE(f.view->TouchUIActivated(WindowSetState(), e));
                  }
                  EXPECT_EQ(c.focusAfterDraw, f.Focus());
                  if (c.focusAfterDraw >= 0) {
                    // The focused item's look: selected on key-only screens and while
                    // pressed, focused with the focus UI of a touch screen.
                    const WsListItemState want =
                        c.keyOnly || c.pressed ? LIST_ITEM_STATE_SELECTED : LIST_ITEM_STATE_FOCUSED;
                    EXPECT_EQ(want, g_drawnState[c.focusAfterDraw]);
                  }
                  EXPECT_EQ(c.stateOfItem1, g_drawnState[1]);
                  for (int i = 2; i < 5; i++) EXPECT_EQ(LIST_ITEM_STATE_NORMAL, g_drawnState[i]);
                }();
              }
            }));
}

// ---- Layout ------------------------------------------------------------------------------------

TEST(WsListViewLayout, AListThatFitsStartsAtItsTop) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([&] {
              ViewFixture f(LISTEX_STYLE_NOFOCUS);
              TASK_ASSERT(ASSERT_NE(f.list, nullptr));
              f.Fill(4, 30);
              EXPECT_TRUE(f.view->SetStartItem2Draw(3));
              f.Draw();
              EXPECT_EQ(0, f.view->GetFirstDrawnItem());
              EXPECT_EQ(3, f.view->GetLastDrawnItem());
              EXPECT_EQ(0, f.view->GetStartYPos2Draw());
              EXPECT_TRUE(f.view->IsEndDrawnItemFullyDrawn());
              EXPECT_EQ(0, f.view->GetScrollPos());
              // The records hold each item's rectangle.
              const WmRect& r = f.view->GetDrawnInfo(2).m_rcItemRegion;
              EXPECT_EQ(f.ClientY() + 60, r.y);
              EXPECT_EQ(30, r.h);
              // Edges are inclusive and the first record wins: the row item 2
              // shares with item 1 belongs to item 1.
              EXPECT_EQ(1, f.view->GetTouchPressedItemIndex(r.x, r.y));
              EXPECT_EQ(2, f.view->GetTouchPressedItemIndex(r.x, r.y + 1));
              EXPECT_EQ(2, f.view->GetTouchPressedItemIndex(r.x + r.w, r.y + r.h - 1));
              EXPECT_EQ(-1, f.view->GetTouchPressedItemIndex(5, f.ClientY() + 121));
              EXPECT_EQ(-1, f.view->GetFirstDrawnItem() - 1);
              // SetStartItem2Draw: 0 .. count - 1.
              EXPECT_FALSE(f.view->SetStartItem2Draw(4));
              EXPECT_FALSE(f.view->SetStartItem2Draw(-1));
            }));
}

TEST(WsListViewFocus, FocusAtTheCountIsRefusedAndAnEmptiedListHasNone) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([&] {
              ViewFixture f(0, true);
              TASK_ASSERT(ASSERT_NE(f.list, nullptr));
              f.Fill(3);
              f.FocusUIOn();
              f.Draw();
              CWsListItemPos p;
              p.m_iItem = 3;
              EXPECT_FALSE(f.view->SetFocusedItem(p));
              p.m_iItem = 2;
              EXPECT_TRUE(f.view->SetFocusedItem(p));
              EXPECT_TRUE(f.view->IsFocusedItem(p));
              // Deleting down to nothing leaves no focus, and the empty list draws.
              for (int i = 2; i >= 0; i--) EXPECT_TRUE(f.list->DeleteItem(i));
              EXPECT_EQ(-1, f.Focus());
              f.Draw();
              EXPECT_EQ(-1, f.Focus());
              EXPECT_EQ(0, f.view->GetMaxItemCountInClientRect());
              EXPECT_FALSE(PressKey(f, VK_HP_DOWN));
              EXPECT_FALSE(PressKey(f, VK_HP_UP));
            }));
}

// The division line takes a system colour for theme styles 0, 1 and 4,
// whatever colour the application set; other styles keep the one set.
TEST(WsListViewDraw, DivisionColourFollowsTheThemeStyle) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([&] {
              struct ThemeCase {
                int theme;
                int sysColor;  // -1: the colour set
              };
              const ThemeCase cases[] = {{0, 21}, {1, 15}, {2, -1}, {3, -1}, {4, 163}};
              const INT32 saved = NvGetInt(NV_SI_MY_THEME_STYLE);
              for (const ThemeCase& c : cases) {
                SCOPED_TRACE(c.theme);
                [&] {
                  NvSetInt(NV_SI_MY_THEME_STYLE, c.theme);
                  ViewFixture f(0, true);
                  NvSetInt(NV_SI_MY_THEME_STYLE, saved);
                  TASK_ASSERT(ASSERT_NE(f.list, nullptr));
                  EXPECT_TRUE(f.view->SetItemDivisionLineColor(0x1234));
                  EXPECT_TRUE(f.view->IsShownItemDivisionLine());
                  EXPECT_EQ(c.sysColor < 0 ? (COLOR)0x1234 : CWsLibGetSysColor(c.sysColor),
                            f.view->GetItemDivisionLineColor());
                }();
              }
            }));
}

TEST(WsListViewLayout, AtMostThirtyItemsInOnePass) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([&] {
              ViewFixture f(LISTEX_STYLE_NOFOCUS);
              TASK_ASSERT(ASSERT_NE(f.list, nullptr));
              f.Fill(45, 4);  // 45 x 4 pixels fit the client area
              f.Draw();
              EXPECT_EQ(30, f.view->GetMaxItemCountInClientRect());
              EXPECT_EQ(0, f.view->GetFirstDrawnItem());
              EXPECT_EQ(29, f.view->GetLastDrawnItem());
              EXPECT_EQ(30, g_itemDraws);
              EXPECT_EQ(29, f.view->GetDrawnInfo(29).posItem.m_iItem);
            }));
}

TEST(WsListViewLayout, EmptyListAcceptsStartZeroOnly) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([&] {
              ViewFixture f(0);
              TASK_ASSERT(ASSERT_NE(f.list, nullptr));
              EXPECT_TRUE(f.view->SetStartItem2Draw(0));
              EXPECT_FALSE(f.view->SetStartItem2Draw(1));
              f.Draw();
              EXPECT_TRUE(f.view->IsEndDrawnItemFullyDrawn());
              EXPECT_EQ(0, f.view->GetMaxItemCountInClientRect());
            }));
}

TEST(WsListViewLayout, PicturesOfItemsLeftBehindAreDropped) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([&] {
              ViewFixture f(LISTEX_STYLE_NOFOCUS);
              TASK_ASSERT(ASSERT_NE(f.list, nullptr));
              f.Fill(40);
              f.Draw();
              // Items 0 .. 9 lie in the 16-item cache window: nothing is dropped.
              EXPECT_TRUE(g_picturesDropped.empty());
              // Drawing 20 .. 29 moves the window one item per drawn item past its
              // end; each step drops the item that falls out at the front.
              EXPECT_TRUE(f.view->SetStartItem2Draw(20));
              f.Draw();
              const int last = f.view->GetLastDrawnItem();
              std::map<intptr_t, int> want;
              for (int i = 0; i <= last - 20; i++) want[i] = 1;  // one per drawn item
              EXPECT_EQ(want, g_picturesDropped);
              // Back at the top the window walks back, dropping from its end.
              g_picturesDropped.clear();
              EXPECT_TRUE(f.view->SetStartItem2Draw(0));
              f.Draw();
              EXPECT_FALSE(g_picturesDropped.empty());
              for (const auto& e : g_picturesDropped) EXPECT_GT(e.first, 9);
            }));
}

TEST(WsListViewLayout, PlainListScrollPositionSumsTheHeightsAbove) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([&] {
              ViewFixture f(LISTEX_STYLE_NOFOCUS);
              TASK_ASSERT(ASSERT_NE(f.list, nullptr));
              for (int i = 0; i < 40; i++) {
                TextItem item(10 + (i % 3) * 10, i, "Row");  // 10, 20, 30, ...
                TASK_ASSERT(ASSERT_TRUE(f.list->AddItem(&item)));
              }
              int above = 0;
              for (int i = 0; i < 7; i++) above += 10 + (i % 3) * 10;
              EXPECT_TRUE(f.view->SetStartItem2Draw(7));
              f.Draw();
              EXPECT_EQ(above, f.view->GetScrollPos());
              EXPECT_EQ(above, f.list->GetScrollControl()->GetPos());
              // From the far half the sum runs from the end.
              int above30 = 0;
              for (int i = 0; i < 30; i++) above30 += 10 + (i % 3) * 10;
              EXPECT_TRUE(f.view->SetStartItem2Draw(30));
              f.Draw();
              if (!f.view->IsEndDrawnItemFullyDrawn()) {
                EXPECT_EQ(above30, f.view->GetScrollPos());
              }
            }));
}

// ---- Keys
// ------------------------------------------------------------------------------------------

TEST(WsListViewKeys, DownRevealsThePartlyShownLastItemThenWrapsOnKeyOnlyScreens) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([&] {
              ViewFixture f(0, true);
              TASK_ASSERT(ASSERT_NE(f.list, nullptr));
              const int n = f.ClientH() / 30 + 1;  // the last one is cut
              f.Fill(n, 30);
              f.FocusUIOn();
              f.Draw();
              EXPECT_EQ(0, f.Focus());
              for (int i = 1; i < n; i++) {
                EXPECT_TRUE(PressKey(f, VK_HP_DOWN));
                EXPECT_EQ(i, f.Focus());
              }
              // The last item is focused and shown whole at the bottom.
              EXPECT_EQ(n - 1, f.view->GetLastDrawnItem());
              EXPECT_TRUE(f.view->IsEndDrawnItemFullyDrawn());
              // Down on the last item wraps to the first.
              EXPECT_TRUE(PressKey(f, VK_HP_DOWN));
              EXPECT_EQ(0, f.Focus());
              EXPECT_EQ(0, f.view->GetFirstDrawnItem());
              // Up on the first wraps to the last, laid out as the end item.
              EXPECT_TRUE(PressKey(f, VK_HP_UP));
              EXPECT_EQ(n - 1, f.Focus());
              EXPECT_EQ(n - 1, f.view->GetLastDrawnItem());
              // Each move was announced with the new index and -1.
              const auto moves = f.Sent(LISTEX_NOTIFY_FOCUSED_ITEM);
              TASK_ASSERT(ASSERT_EQ((size_t)(n + 1), moves.size()));
              EXPECT_EQ(0u, moves[n - 1].param1);
              EXPECT_EQ((ULONG)-1, moves[n - 1].param2);
            }));
}

// A touch screen's focus stops at both ends of the list: up on the first
// item that takes the focus keeps it there as down on the last one does,
// and brings into view the items beyond it that take none (a disabled
// first or last row scrolled off), the list's end drawn whole.
struct TouchEndCase {
  const char* name;
  int unfocusable;  // the item that takes no focus, -1 none
  UINT16 towards;   // the key that runs to the end
  UINT16 key;       // the key pressed there
  int focus;        // the focus after it
  int firstDrawn;   // -1: not checked
  int lastDrawn;    // -1: not checked
};

TEST(WsListViewKeys, TouchScreenFocusStopsAtBothEnds) {
  constexpr int kItems = 12;  // 30 pixels each: more than one page
  const TouchEndCase cases[] = {
      {"UpOnTheFirstItemStays", -1, VK_HP_UP, VK_HP_UP, 0, 0, -1},
      {"DownOnTheLastItemStays", -1, VK_HP_DOWN, VK_HP_DOWN, kItems - 1, -1, kItems - 1},
      {"UpShowsTheUnfocusableFirstItem", 0, VK_HP_UP, VK_HP_UP, 1, 0, -1},
      {"DownShowsTheUnfocusableLastItem", kItems - 1, VK_HP_DOWN, VK_HP_DOWN, kItems - 2, -1,
       kItems - 1},
  };
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([&] {
              for (const TouchEndCase& c : cases) {
                SCOPED_TRACE(c.name);
                [&] {
                  ViewFixture f(0, false);
                  TASK_ASSERT(ASSERT_NE(f.list, nullptr));
                  f.Fill(kItems, 30);
                  if (c.unfocusable >= 0)
                    TASK_ASSERT(ASSERT_TRUE(f.list->SetItemFocusableState(c.unfocusable, FALSE)));
                  f.FocusUIOn();
                  f.Draw();
                  // To the far end and back, so that the end the case looks at
                  // has scrolled out of view.
                  const UINT16 away = c.towards == VK_HP_UP ? VK_HP_DOWN : VK_HP_UP;
                  for (int i = 0; i < kItems; i++) PressKey(f, away);
                  for (int i = 0; i < kItems; i++) PressKey(f, c.towards);
                  EXPECT_EQ(c.focus, f.Focus());
                  EXPECT_TRUE(PressKey(f, c.key));
                  EXPECT_EQ(c.focus, f.Focus());
                  if (c.firstDrawn >= 0) {
                    EXPECT_EQ(c.firstDrawn, f.view->GetFirstDrawnItem());
                    EXPECT_EQ(0, f.view->GetStartYPos2Draw());
                  }
                  if (c.lastDrawn >= 0) {
                    EXPECT_EQ(c.lastDrawn, f.view->GetLastDrawnItem());
                    EXPECT_TRUE(f.view->IsEndDrawnItemFullyDrawn());
                  }
                }();
              }
            }));
}

TEST(WsListViewKeys, TheKeyRepeatsEveryNinetyMillisecondsWhileHeld) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([&] {
              ViewFixture f(0, true);
              TASK_ASSERT(ASSERT_NE(f.list, nullptr));
              f.Fill(20);
              f.FocusUIOn();
              f.Draw();
              EXPECT_EQ(90, f.view->GetLongKeyInterval());
              SysSetModuleStatus(MID_PSH, SYS_MODULE_STATUS_INITIALIZED);
              OemKeyPressInd(0x102);
              TASK_ASSERT(ASSERT_TRUE(_KeyIsOn()));
              WmEvent e = ListKeyEvent(0, VK_HP_DOWN);
              e.key.type = EV_KEY_LONGPRESSED;
              e.key.hDestWindow = f.list->GetHandle();
              EXPECT_TRUE(f.view->KeyLongPressed(WindowSetState(), e));
              EXPECT_NE(nullptr, f.view->GetLongKeyTimer());
              EXPECT_EQ(0, f.Focus());
              AdvanceMs(89);
              EXPECT_EQ(0, f.Focus());
              AdvanceMs(1);
              EXPECT_EQ(1, f.Focus());
              AdvanceMs(180);
              EXPECT_EQ(3, f.Focus());
              // Let go: the release ends the repeat at once.
              OemKeyReleaseInd(0x102);
              AdvanceMs(90);
              EXPECT_EQ(3, f.Focus());
              EXPECT_EQ(nullptr, f.view->GetLongKeyTimer());
              AdvanceMs(500);
              EXPECT_EQ(3, f.Focus());
              // Only up and down repeat.
              WmEvent left = ListKeyEvent(0, VK_HP_LEFT);
              left.key.type = EV_KEY_LONGPRESSED;
              EXPECT_TRUE(f.view->KeyLongPressed(WindowSetState(), left));
              EXPECT_EQ(nullptr, f.view->GetLongKeyTimer());
            }));
}

// Twenty items, the focus shown and drawn, and a key held down at the
// keypad: the long press of `key` that starts the list's repeat.
WmEvent ListHeldKey(ViewFixture& f, UINT16 key) {
  f.Fill(20);
  f.FocusUIOn();
  f.Draw();
  SysSetModuleStatus(MID_PSH, SYS_MODULE_STATUS_INITIALIZED);
  OemKeyPressInd(0x102);
  WmEvent e = ListKeyEvent(0, key);
  e.key.type = EV_KEY_LONGPRESSED;
  return e;
}

TEST(WsListViewKeys, RepeatStopsWhenTheListLosesTheFocus) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([&] {
              ViewFixture f(0, true);
              TASK_ASSERT(ASSERT_NE(f.list, nullptr));
              WmEvent e = ListHeldKey(f, VK_HP_UP);
              EXPECT_TRUE(f.view->KeyLongPressed(WindowSetState(), e));
              WmEvent out;
              std::memset(&out, 0, sizeof out);
              out.focus.type = EV_FOCUS;
              out.focus.bFocus = FALSE;
              EXPECT_TRUE(f.view->FocusOut(WindowSetState(), out));
              EXPECT_EQ(nullptr, f.view->GetLongKeyTimer());
              OemKeyReleaseInd(0x102);
            }));
}

// A resize or a rotation of the list ends a running key repeat as focus
// loss does.
TEST(WsListViewKeys, RepeatStopsWhenTheListIsResizedOrRotated) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([&] {
              struct StopCase {
                const char* name;
                BOOL (CWsListView::*event)(WmState*, const WmEvent&);
              };
              const StopCase cases[] = {{"Resize", &CWsListView::Resize},
                                        {"Rotate", &CWsListView::Rotate}};
              for (const StopCase& c : cases) {
                SCOPED_TRACE(c.name);
                [&] {
                  ViewFixture f(0, true);
                  TASK_ASSERT(ASSERT_NE(f.list, nullptr));
                  WmEvent e = ListHeldKey(f, VK_HP_DOWN);
                  e.key.hDestWindow = f.list->GetHandle();
                  EXPECT_TRUE(f.view->KeyLongPressed(WindowSetState(), e));
                  TASK_ASSERT(ASSERT_NE(nullptr, f.view->GetLongKeyTimer()));
                  WmEvent ev;
                  std::memset(&ev, 0, sizeof ev);
                  EXPECT_TRUE((f.view->*c.event)(WindowSetState(), ev));
                  EXPECT_EQ(nullptr, f.view->GetLongKeyTimer());
                  const int focus = f.Focus();
                  AdvanceMs(270);
                  EXPECT_EQ(focus, f.Focus());
                  OemKeyReleaseInd(0x102);
                }();
              }
            }));
}

TEST(WsListViewKeys, KeySoundClassesFollowTheEnabledItems) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([&] {
              ViewFixture f(LISTEX_STYLE_CONFIRM_SOUND, true);
              TASK_ASSERT(ASSERT_NE(f.list, nullptr));
              f.Fill(5);
              EXPECT_TRUE(f.list->EnableItem(2, FALSE));
              WmEvent e;
              std::memset(&e, 0, sizeof e);
              e.focus.type = EV_FOCUS;
              e.focus.bFocus = TRUE;
              EXPECT_TRUE(f.view->FocusIn(WindowSetState(), e));
              // Number keys 0 .. 11: class 5 on an enabled item, 7 otherwise.
              const int want[12] = {5, 5, 7, 5, 5, 7, 7, 7, 7, 7, 7, 7};
              for (int t = 0; t < 12; t++) {
                SCOPED_TRACE(t);
                EXPECT_EQ(want[t], AppSndGetKeySoundClass(t));
              }
              // Focus gone: the general class 24 is set back to 0.
              AppSndRecordClear();
              e.focus.bFocus = FALSE;
              EXPECT_TRUE(f.view->FocusOut(WindowSetState(), e));
              const std::vector<AppSndRecord> s = Sounds();
              TASK_ASSERT(ASSERT_EQ(1u, s.size()));
              EXPECT_EQ(APP_SND_CALL_SET_KEY_SOUND_CLASS, s[0].call);
              EXPECT_EQ(24, s[0].arg0);
              EXPECT_EQ(0, s[0].arg1);
            }));
}

TEST(WsListViewKeys, EnterTogglesCheckItemsAndSkipsDisabledOnes) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([&] {
              ViewFixture f(LISTEX_STYLE_CHECK, true);
              TASK_ASSERT(ASSERT_NE(f.list, nullptr));
              f.Fill(4);
              f.FocusUIOn();
              f.Draw();
              EXPECT_TRUE(PressKey(f, VK_HP_ENTER));
              EXPECT_EQ(LISTEX_CHECK_ON, f.list->GetCheckState(0));
              auto boxes = f.Sent(LISTEX_NOTIFY_OPERATE_CHECKBOX);
              TASK_ASSERT(ASSERT_EQ(1u, boxes.size()));
              EXPECT_EQ(0u, boxes[0].param1);
              EXPECT_EQ((ULONG)LISTEX_CHECK_ON, boxes[0].param2);
              EXPECT_EQ(1u, f.Sent(LISTEX_NOTIFY_SELECTED_ITEM).size());
              EXPECT_TRUE(PressKey(f, VK_HP_ENTER));
              EXPECT_EQ(LISTEX_CHECK_OFF, f.list->GetCheckState(0));
              // A disabled item toggles nothing and sends no box notification.
              EXPECT_TRUE(f.list->EnableItem(1, FALSE));
              EXPECT_TRUE(f.list->SetFocusedItem(1));
              EXPECT_TRUE(PressKey(f, VK_HP_ENTER));
              EXPECT_EQ(LISTEX_CHECK_OFF, f.list->GetCheckState(1));
              EXPECT_EQ(2u, f.Sent(LISTEX_NOTIFY_OPERATE_CHECKBOX).size());
            }));
}

TEST(WsListViewKeys, RadioListShowsItsCheckedItemAtFirstDraw) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([&] {
              ViewFixture f(LISTEX_STYLE_RADIO, true);
              TASK_ASSERT(ASSERT_NE(f.list, nullptr));
              f.Fill(30);
              EXPECT_TRUE(f.list->SetRadioCheckedItem(20));
              f.FocusUIOn();
              f.Draw();
              EXPECT_EQ(20, f.view->GetLastDrawnItem());
              EXPECT_EQ(20, f.Focus());
              EXPECT_TRUE(PressKey(f, VK_HP_UP));
              EXPECT_TRUE(PressKey(f, VK_HP_ENTER));
              int radio = -1;
              EXPECT_TRUE(f.list->GetRadioCheckedItem(&radio));
              EXPECT_EQ(19, radio);
              const auto r = f.Sent(LISTEX_NOTIFY_OPERATE_RADIOBOX);
              TASK_ASSERT(ASSERT_EQ(1u, r.size()));
              EXPECT_EQ(19u, r[0].param1);
              EXPECT_EQ((ULONG)-1, r[0].param2);
            }));
}

TEST(WsListViewKeys, SideKeysFocusThePageEdgeThenTurnThePage) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([&] {
              ViewFixture f(0, true);
              TASK_ASSERT(ASSERT_NE(f.list, nullptr));
              f.Fill(40);
              f.FocusUIOn();
              f.Draw();
              const int last = f.view->GetLastDrawnItem();
              // Items a page shows, the first of them possibly cut at the top.
              const int perPage = (f.ClientH() + 19) / 20;
              // Side down: first the last drawn item, made whole.
              EXPECT_TRUE(PressKey(f, VK_HP_SIDEDOWN));
              EXPECT_TRUE(f.Focus() == last || f.Focus() == last - 1);
              const int edge = f.Focus();
              EXPECT_EQ(edge, f.view->GetLastDrawnItem());
              EXPECT_TRUE(f.view->IsEndDrawnItemFullyDrawn());
              // Again: the next page starts after it and ends with the new focus.
              EXPECT_TRUE(PressKey(f, VK_HP_SIDEDOWN));
              EXPECT_EQ(edge + perPage, f.Focus());
              EXPECT_EQ(edge + 1, f.view->GetFirstDrawnItem());
              EXPECT_EQ(f.Focus(), f.view->GetLastDrawnItem());
              // Side up: the first drawn item, then the page above.
              EXPECT_TRUE(PressKey(f, VK_HP_SIDEUP));
              EXPECT_EQ(edge + 1, f.Focus());
              // The page above ends with the former first item and starts whole.
              EXPECT_TRUE(PressKey(f, VK_HP_SIDEUP));
              EXPECT_EQ(edge + 2 - perPage, f.Focus());
              EXPECT_EQ(f.Focus(), f.view->GetFirstDrawnItem());
              EXPECT_EQ(0, f.view->GetStartYPos2Draw());
              EXPECT_EQ(edge + 1, f.view->GetLastDrawnItem());
            }));
}

TEST(WsListViewKeys, CentredFocusKeepsTheFocusedItemInTheMiddle) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([&] {
              ViewFixture f(LISTEX_STYLE_CENTER_FOCUS, true);
              TASK_ASSERT(ASSERT_NE(f.list, nullptr));
              f.Fill(40);
              f.FocusUIOn();
              f.Draw();
              for (int i = 0; i < 15; i++) EXPECT_TRUE(PressKey(f, VK_HP_DOWN));
              EXPECT_EQ(15, f.Focus());
              // (client - 20) / 2 pixels of earlier items above the focused one.
              const int above = (f.ClientH() - 20) / 2;
              int idx = -1;
              for (int k = 0; k < f.view->GetMaxItemCountInClientRect(); k++)
                if (f.view->GetDrawnInfo(k).posItem.m_iItem == 15) idx = k;
              TASK_ASSERT(ASSERT_GE(idx, 0));
              EXPECT_EQ(f.ClientY() + above, f.view->GetDrawnInfo(idx).m_rcItemRegion.y);
            }));
}

// A centred list drawn without a focused item (and without the screen's
// key focus) focuses the item that spans row (client y + client height) / 2:
// here the first item ends exactly on that row.
TEST(WsListViewFocus, CentredListFocusesTheItemSpanningTheMiddleRow) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([&] {
              ViewFixture f(LISTEX_STYLE_CENTER_FOCUS, true);
              TASK_ASSERT(ASSERT_NE(f.list, nullptr));
              TASK_ASSERT(ASSERT_GT(f.ClientY(), 0));  // the border moves the client area
              const int middle = (f.ClientY() + f.ClientH()) / 2;
              TextItem first(middle - f.ClientY(), 0, "First");
              TASK_ASSERT(ASSERT_TRUE(f.list->AddItem(&first)));
              for (int i = 1; i < 20; i++) {
                TextItem item(20, i, "Item");
                TASK_ASSERT(ASSERT_TRUE(f.list->AddItem(&item)));
              }
              f.FocusUIOn();
              Mgr()->_SetFocusWindow(f.main, __FILE__, __LINE__);
              TASK_ASSERT(ASSERT_TRUE(f.list->SetFocusedItem(-1)));
              f.Draw();
              EXPECT_EQ(0, f.Focus());
            }));
}

TEST(WsListViewBlock, WrappingFromTheLastItemReloadsTheFirstBlock) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([&] {
              ListViewLoaderApp app(50, 20);
              ViewFixture f(LISTEX_STYLE_FIXED_ITEM, true, &app);
              TASK_ASSERT(ASSERT_NE(f.list, nullptr));
              app.list = f.list;
              f.FocusUIOn();
              f.Draw();
              EXPECT_TRUE(f.list->SetFocusedItem(49));
              f.Draw();
              EXPECT_EQ(49, f.view->GetLastDrawnItem());
              g_trace.clear();
              EXPECT_TRUE(PressKey(f, VK_HP_DOWN));
              EXPECT_EQ(0, f.Focus());
              EXPECT_EQ(0, f.view->GetFirstDrawnItem());
              TASK_ASSERT(ASSERT_GE(g_trace.size(), 2u));
              const auto move = std::find(g_trace.begin(), g_trace.end(), "MOVE 49");
              EXPECT_NE(move, g_trace.end());
              EXPECT_NE(std::find(move, g_trace.end(), "ADD 0 8"), g_trace.end());
              EXPECT_EQ(0, f.list->GetFirstLoadedItem());
            }));
}

TEST(WsListViewBlock, RotationAsksForTheSizeAgainAndReloadsFromTheStart) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([&] {
              ListViewLoaderApp app(60, 20);
              ViewFixture f(LISTEX_STYLE_FIXED_ITEM, false, &app);
              TASK_ASSERT(ASSERT_NE(f.list, nullptr));
              app.list = f.list;
              f.Draw();
              EXPECT_TRUE(f.view->SetStartItem2Draw(30));
              f.Draw();
              g_trace.clear();
              WmEvent e;
              std::memset(&e, 0, sizeof e);
              EXPECT_TRUE(f.view->Rotate(WindowSetState(), e));
              TASK_ASSERT(ASSERT_GE(g_trace.size(), 2u));
              // The loaded items go, the size is asked again, and a block is
              // loaded from the start item.
              const auto info = std::find(g_trace.begin(), g_trace.end(), "INFO");
              TASK_ASSERT(ASSERT_NE(info, g_trace.end()));
              EXPECT_NE(std::find(g_trace.begin(), info, "DESTROY 30"), info);
              EXPECT_EQ("ADD 30 8", g_trace.back());
              EXPECT_EQ(-1, f.Focus());
              EXPECT_EQ(MOVE_NONE, f.view->GetTouchMoveDirection());
            }));
}

// ---- Touch -------------------------------------------------------------------------------------

TEST(WsListViewTouch, NinePixelsDoNothingTenScroll) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([&] {
              ViewFixture f(0);
              TASK_ASSERT(ASSERT_NE(f.list, nullptr));
              f.Fill(40);
              f.Draw();
              const int x = 100;
              const int y0 = kListViewListY + 150;
              wminput::Gesture g;
              g.Down(x, y0);
              g.MoveTo(x, y0 - 9);
              EXPECT_EQ(0, f.view->GetFirstDrawnItem());
              EXPECT_EQ(0, f.view->GetStartYPos2Draw());
              EXPECT_FALSE(f.view->GetTouchMoveScrollState());
              g.MoveTo(x, y0 - 10);
              EXPECT_TRUE(f.view->GetTouchMoveScrollState());
              EXPECT_EQ(0, f.view->GetFirstDrawnItem());
              EXPECT_EQ(-10, f.view->GetStartYPos2Draw());
              EXPECT_EQ(10, f.view->GetScrollPos());
              // A further 25 pixels: item 1 starts 15 pixels above the top.
              g.MoveTo(x, y0 - 35);
              EXPECT_EQ(1, f.view->GetFirstDrawnItem());
              EXPECT_EQ(-15, f.view->GetStartYPos2Draw());
              g.Up(x, y0 - 35);
              EXPECT_EQ(MOVE_NONE, f.view->GetTouchMoveDirection());
              EXPECT_FALSE(f.view->GetTouchExecuteState());
            }));
}

TEST(WsListViewTouch, DraggingPastTheTopStretchesAndSpringsBack) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([&] {
              ViewFixture f(0);
              TASK_ASSERT(ASSERT_NE(f.list, nullptr));
              f.Fill(40);
              f.Draw();
              AppSndRecordClear();
              const int x = 100;
              const int y0 = kListViewListY + 60;
              wminput::Gesture g;
              g.Down(x, y0);
              g.MoveTo(x, y0 + 15);
              // The list is at its top: the content does not move, the overscroll runs.
              EXPECT_EQ(0, f.view->GetFirstDrawnItem());
              EXPECT_EQ(0, f.view->GetStartYPos2Draw());
              EXPECT_TRUE(CWsLibGetTensionEffect());
              g.Up(x, y0 + 15);
              bool releaseVib = false;
              for (const AppSndRecord& r : Sounds())
                releaseVib |= r.call == APP_SND_CALL_PLAY_VIB && r.arg0 == 10;
              EXPECT_TRUE(releaseVib);
              AdvanceMs(2000);
              EXPECT_FALSE(CWsLibGetTensionEffect());
              EXPECT_EQ(0, f.view->GetFirstDrawnItem());
            }));
}

struct FlickCase {
  const char* name;
  int d;       // gesture distance
  int factor;  // 3 below half the client height, else 4
};

TEST(WsListViewTouch, AFlickTravelsThreeOrFourTimesTheGesture) {
  const FlickCase cases[] = {{"Short", 40, 3}, {"HalfTheClient", 0, 4}, {"Long", 150, 4}};
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([&] {
              for (const FlickCase& c : cases) {
                SCOPED_TRACE(c.name);
                [&] {
                  ViewFixture f(0);
                  TASK_ASSERT(ASSERT_NE(f.list, nullptr));
                  f.Fill(200);
                  f.Draw();
                  const int d = c.d != 0 ? c.d : f.ClientH() / 2;
                  WmEvent e;
                  std::memset(&e, 0, sizeof e);
                  e.touch.type = EV_TOUCH_RELEASED;
                  e.touch.hDestWindow = f.list->GetHandle();
                  e.touch.startY = 180;
                  e.touch.rectY = (INT16)(180 - d);
                  e.touch.moveH = -5;
                  EXPECT_TRUE(f.view->OperateFlick(WindowSetState(), e));
                  EXPECT_TRUE(f.view->IsEffectRunning());
                  EXPECT_NE(nullptr, f.view->GetFlickTimer());
                  AdvanceMs(6000);
                  EXPECT_FALSE(f.view->IsEffectRunning());
                  EXPECT_EQ(nullptr, f.view->GetFlickTimer());
                  EXPECT_EQ(c.factor * d, f.view->GetScrollPos());
                }();
              }
            }));
}

TEST(WsListViewTouch, AReleaseWithTheFlickMarkStartsTheFlick) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([&] {
              ViewFixture f(0);
              TASK_ASSERT(ASSERT_NE(f.list, nullptr));
              f.Fill(100);
              f.Draw();
              const INT16 x = 100;
              const INT16 y0 = (INT16)(f.list->GetAbsRect().y + 150);
              wminput::Gesture g;
              g.Down(x, y0);
              g.MoveTo(x, (INT16)(y0 - 50));  // the drag scrolls 50 pixels
              EXPECT_EQ(50, f.view->GetScrollPos());
              wminput::TouchFlags flags;
              flags.bMoved = 1;
              flags.bFlick = 1;
              wminput::TouchEvent up(EV_TOUCH_RELEASED, x, (INT16)(y0 - 50));
              up.From(x, y0).Prev(x, (INT16)(y0 - 50)).Move(0, -50).Flags(flags);
              Touch(up);
              EXPECT_TRUE(f.view->IsEffectRunning());
              AdvanceMs(6000);
              // 50 pixels over less than half the client height: 150 more.
              EXPECT_EQ(50 + 3 * 50, f.view->GetScrollPos());
              EXPECT_FALSE(f.view->IsEffectRunning());
            }));
}

TEST(WsListViewTouch, AFlickThatReachesTheEndBouncesAndStops) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([&] {
              ViewFixture f(0);
              TASK_ASSERT(ASSERT_NE(f.list, nullptr));
              f.Fill(20);
              f.Draw();
              WmEvent e;
              std::memset(&e, 0, sizeof e);
              e.touch.type = EV_TOUCH_RELEASED;
              e.touch.hDestWindow = f.list->GetHandle();
              e.touch.startY = 180;
              e.touch.rectY = 30;  // 150 pixels: 600 to travel, 400 - client are left
              e.touch.moveH = -5;
              EXPECT_TRUE(f.view->OperateFlick(WindowSetState(), e));
              AdvanceMs(6000);
              EXPECT_FALSE(f.view->IsEffectRunning());
              EXPECT_EQ(nullptr, f.view->GetFlickTimer());
              EXPECT_FALSE(CWsLibGetTensionEffect());
              // At the end: the last item whole at the bottom.
              EXPECT_EQ(19, f.view->GetLastDrawnItem());
              EXPECT_TRUE(f.view->IsEndDrawnItemFullyDrawn());
              EXPECT_EQ(400 - f.ClientH(), f.view->GetScrollPos());
            }));
}

TEST(WsListViewTouch, TapSelectsTheItemAndAnEmptyAreaSendsNothing) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([&] {
              ViewFixture f(0);
              TASK_ASSERT(ASSERT_NE(f.list, nullptr));
              f.Fill(3, 30);
              f.Draw();
              AppSndRecordClear();
              // Item 1 lies 30 .. 59 below the client top.
              const int ay = f.list->GetAbsRect().y + f.ClientY();
              wminput::Gesture g;
              g.Down(100, (INT16)(ay + 40));
              wminput::TouchEvent ui(EV_TOUCH_UI_ACTIVATED, 100, (INT16)(ay + 40));
              Touch(ui);
              EXPECT_TRUE(f.view->IsTouchPressed());
              g.Up(100, (INT16)(ay + 40));
              EXPECT_FALSE(f.view->IsTouchPressed());
              EXPECT_TRUE(f.view->GetTouchExecuteState());
              const auto sel = f.Sent(LISTEX_NOTIFY_SELECTED_ITEM);
              TASK_ASSERT(ASSERT_EQ(1u, sel.size()));
              EXPECT_EQ(1u, sel[0].param1);
              EXPECT_EQ((ULONG)-1, sel[0].param2);
              bool tapSound = false;
              for (const AppSndRecord& r : Sounds())
                tapSound |= r.call == APP_SND_CALL_PLAY_EFFECT_SOUND && r.arg0 == 46;
              EXPECT_TRUE(tapSound);
              // Below the three items: nothing is chosen.
              wminput::Gesture g2;
              g2.Down(100, (INT16)(ay + 150));
              wminput::TouchEvent ui2(EV_TOUCH_UI_ACTIVATED, 100, (INT16)(ay + 150));
              Touch(ui2);
              g2.Up(100, (INT16)(ay + 150));
              EXPECT_FALSE(f.view->GetTouchExecuteState());
              EXPECT_EQ(1u, f.Sent(LISTEX_NOTIFY_SELECTED_ITEM).size());
            }));
}

// ---- Goldens -----------------------------------------------------------------------------------

struct GoldenCase {
  const char* golden;
  bool keyOnly;
  int style;
  int items;
  bool twoLines;
  int focus;  // -1: none
  int check;  // item to check, -1 none
};

const GoldenCase kGoldens[] = {
    {"listview_normal", false, 0, 5, true, -1, -1},
    {"listview_focused", true, 0, 5, true, 2, -1},
    {"listview_check", true, LISTEX_STYLE_CHECK, 5, false, 1, 3},
    {"listview_radio", true, LISTEX_STYLE_RADIO, 5, false, 4, 4},
    {"listview_empty", false, 0, 0, false, -1, -1},
    {"listview_scrollbar", true, 0, 30, false, 12, -1},
};

TEST(WsListViewPaint, EveryLookMatchesItsGolden) {
  EXPECT_EQ(
      KN_STOP_IDLE, RunWidgetRig([&] {
        for (const GoldenCase& c : kGoldens) {
          SCOPED_TRACE(c.golden);
          [&] {
            ViewFixture f(c.style, c.keyOnly);
            TASK_ASSERT(ASSERT_NE(f.list, nullptr));
            f.Fill(c.items, 36, c.twoLines);
            if (c.check >= 0) {
              if (c.style & LISTEX_STYLE_RADIO)
                f.list->SetRadioCheckedItem(c.check);
              else
                f.list->SetCheckState(c.check, LISTEX_CHECK_ON);
            }
            if (c.focus >= 0) {
              f.FocusUIOn();
              f.list->SetFocusedItem(c.focus);
            }
            f.Draw();
            const HGC gc = WmCreateWindowGC(f.list->GetHandle());
            TASK_ASSERT(ASSERT_NE(gc, -1));
            EXPECT_TRUE(GcMatches(std::string(GOLDEN_DIR "/") + c.golden + ".png", gc, 240, 200));
            WmDeleteGC(gc);
          }();
        }
      }));
}

}  // namespace
