// Tests of the tree widget and its views: creation (refused styles, the
// view), items added and read by path with the edge cases of paths, the
// focused path, moving the focused item, the visible order (collapsed and
// expanded nodes, the last node, wrapping), the depth indent and its
// assertion, the per-depth tree icons, the scroll bar measured from the
// visible nodes, keys (down through the visible order, right expands, left
// collapses, OK checks a subtree), taps that expand and collapse with the
// selection notice, and goldens of an expanded tree.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "CWsListExTree.h"
#include "CWsMain.h"
#include "CWsScrollControl.h"
#include "CWsTreeListExView.h"
#include "WmGrpInterfaceCIF.h"
#include "WsListViewTestSupport.h"
#include "WsTestRig.h"

namespace {

using namespace wstest;
using namespace wslistviewtest;

constexpr int kTreeListY = 40;

// The texts of one item: a label in cell (0, 1); cell (0, 0) shows the tree
// icon.
struct TreeLabel {
  std::vector<MCHAR> text;
  MCHAR* grid[MAX_LISTEX_LINE][MAX_LISTEX_COLUMN] = {};
  explicit TreeLabel(const std::string& s) {
    for (char c : s) text.push_back((MCHAR)(unsigned char)c);
    text.push_back(0);
    grid[0][1] = text.data();
  }
};

std::string TreeTextOf(const MCHAR* p) {
  std::string s;
  for (; p != nullptr && *p != 0; ++p) s += (char)*p;
  return s;
}

// A tree widget in a new main window holding the focus; the spy sees its
// notifications first. Items are one line of 40 pixels: the tree icon in a
// 48-pixel cell (with the check box when there is one), then the label.
struct TreeViewFixture {
  NotifySpy spy;
  HWIN main = -1;
  CWsListExTree* tree = nullptr;
  CWsTreeListExView* view = nullptr;
  explicit TreeViewFixture(int style = 0, bool keyOnly = false, int height = 200) {
    harness::ExpectHeapBlocksLeft();  // the main window's blocks of the window core
    CWsLibSetDefaultlValue();
    Mgr()->SetScreenMode(keyOnly ? SCREEN_TYPE_NORMAL : SCREEN_TYPE_TOUCH);
    main = ListViewNewMain();
    if (main != -1) Mgr()->ChangeFocusUI(main, FOCUSUI_CHANGE_BY_SLIDEDOWN, nullptr);
    WsListenerVector app;
    app.push_back(&spy);
    tree = CWsListExTree::Create(main, style, 5, 0, kTreeListY, 240, height, &app);
    if (tree == nullptr) return;
    tree->SetUseTransparentBgForGC(FALSE);
    int widths[MAX_LISTEX_LINE][MAX_LISTEX_COLUMN] = {{48, 170, 0, 0, 0}};
    tree->SetDefaultItemForm(1, 40, 1, 0, 1, widths);
    // The labels in the engine's own font (the configured list font is no
    // font the engine has loaded on this host), white, yellow when focused.
    HFNT fonts[MAX_LISTEX_LINE][MAX_LISTEX_COLUMN];
    COLOR normal[MAX_LISTEX_LINE][MAX_LISTEX_COLUMN];
    COLOR selected[MAX_LISTEX_LINE][MAX_LISTEX_COLUMN];
    for (int l = 0; l < MAX_LISTEX_LINE; l++)
      for (int c = 0; c < MAX_LISTEX_COLUMN; c++) {
        fonts[l][c] = WmGetDefaultFont();
        normal[l][c] = 0xFFFF;
        selected[l][c] = 0xFFE0;
      }
    tree->SetDefaultColumnForm(fonts, normal, selected);
    view = tree->GetTreeView();
    Mgr()->_SetFocusWindow(tree->GetHandle(), __FILE__, __LINE__);
  }
  ~TreeViewFixture() {
    if (main != -1 && Mgr()->IsWindowValid(main)) WmManagerDestroyWindow(Mgr(), main, TRUE, FALSE);
  }
  template <typename... I>
  BOOL Add(const std::string& label, WsListExTreeDepth depth, I... idx) {
    TreeLabel t(label);
    return tree->AddItem(t.grid, nullptr, nullptr, depth, idx...);
  }
  template <typename... I>
  std::string Label(WsListExTreeDepth depth, I... idx) {
    return TreeTextOf(tree->GetItemText(0, 1, depth, idx...));
  }
  // A, with children A1, A2 (A2 with A2a, A2b), A3; B; C with C1.
  void BuildSample() {
    Add("A", ONE_DEPTH);
    Add("A1", TWO_DEPTH, 0);
    Add("A2", TWO_DEPTH, 0);
    Add("A2a", THREE_DEPTH, 0, 1);
    Add("A2b", THREE_DEPTH, 0, 1);
    Add("A3", TWO_DEPTH, 0);
    Add("B", ONE_DEPTH);
    Add("C", ONE_DEPTH);
    Add("C1", TWO_DEPTH, 2);
  }
  std::string LabelOf(HLISTITEM h) { return TreeTextOf(tree->GetItemText(h, 0, 1)); }
  std::string LabelOf(const CWsListItemPos& p) { return LabelOf(p.m_iItem); }
  // The labels of the visible order from the first node.
  std::vector<std::string> VisibleLabels() {
    std::vector<std::string> out;
    CWsListItemPos p;
    if (!view->GetFirstVisibleItem(p)) return out;
    for (;;) {
      out.push_back(LabelOf(p));
      CWsListItemPos next;
      if (!view->GetNextVisibleItem(p, next)) break;
      p = next;
    }
    return out;
  }
  void Draw() {
    Mgr()->_DrawWindow(tree->GetHandle(), TRUE, __FILE__, __LINE__);
    Mgr()->ShowWindow(tree->GetHandle());
  }
  BOOL PressKey(UINT16 keyCode) {
    return view->KeyPressed(WindowSetState(), ListKeyEvent(tree->GetHandle(), keyCode));
  }
  void FocusUIOn() { ListFocusUIOn(tree->GetHandle()); }
  std::string FocusLabel() {
    HLISTITEM h = -1;
    return tree->GetFocusedItem(&h) ? LabelOf(h) : std::string("-");
  }
  std::vector<NotifyRecord> Sent(UINT16 code) const { return SentOf(spy, code); }
  // A tap through the rig's touch input at x and dy pixels below the top of
  // drawn row k (dy may run past the row).
  void Tap(int k, int x, int dy) {
    const WmRect r = view->GetDrawnInfo(k).m_rcItemRegion;
    const INT16 sx = (INT16)(tree->GetAbsRect().x + x);
    const INT16 sy = (INT16)(tree->GetAbsRect().y + r.y + dy);
    wminput::Gesture g;
    g.Down(sx, sy);
    wminput::TouchEvent ui(EV_TOUCH_UI_ACTIVATED, sx, sy);
    Touch(ui);
    g.Up(sx, sy);
  }
};

// ---- Creation and paths ------------------------------------------------------------------------

TEST(WsTreeListTree, CreateRefusesListOnlyStylesAndMakesItsView) {
  EXPECT_EQ(
      KN_STOP_IDLE, RunWidgetRig([&] {
        harness::ExpectHeapBlocksLeft();
        CWsLibSetDefaultlValue();
        const HWIN main = ListViewNewMain();
        for (int style : {LISTEX_STYLE_SUBMENU, LISTEX_STYLE_CENTER_FOCUS, LISTEX_STYLE_TEXT_NUMBER,
                          LISTEX_STYLE_NUMBER, LISTEX_STYLE_FIXED_ITEM, LISTEX_STYLE_COMBOBOX,
                          LISTEX_STYLE_RESET_STARTPOS, LISTEX_STYLE_MENU}) {
          EXPECT_EQ(nullptr, CWsListExTree::Create(main, style, 5, 0, 40, 240, 200));
        }
        EXPECT_FALSE(WsLines("CWsListExTree::Create: style is not supported.").empty());
        CWsListExTree* tree = CWsListExTree::Create(main, LISTEX_STYLE_CHECK, 5, 0, 40, 240, 200);
        TASK_ASSERT(ASSERT_NE(nullptr, tree));
        EXPECT_NE(nullptr, tree->GetTreeView());
        EXPECT_TRUE(tree->HasStyle(LISTEX_STYLE_TREE_ITEM));
        EXPECT_EQ(WINDOW_LISTEX, tree->GetWindowType());
        EXPECT_EQ(0, tree->GetChildItemCount(INVALID_DEPTH));
        WmManagerDestroyWindow(Mgr(), main, TRUE, FALSE);
      }));
}

TEST(WsTreeListTree, ItemsByPathAndTheirEdgeCases) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([&] {
              TreeViewFixture f;
              TASK_ASSERT(ASSERT_NE(nullptr, f.tree));
              f.BuildSample();
              EXPECT_EQ(9, f.tree->GetAllItemCount());
              EXPECT_EQ("A2b", f.Label(THREE_DEPTH, 0, 1, 1));
              EXPECT_EQ("C1", f.Label(TWO_DEPTH, 2, 0));
              // A parent index past the three top-level items.
              EXPECT_FALSE(f.Add("X", TWO_DEPTH, 3));
              // Fewer indexes than the depth says.
              EXPECT_FALSE(f.Add("X", THREE_DEPTH, 0));
              EXPECT_EQ(nullptr, f.tree->GetItemText(0, 1, TWO_DEPTH, 0, 3));
              EXPECT_EQ(3, f.tree->GetChildItemCount(TWO_DEPTH, 0, 1) + 1);
              EXPECT_EQ(3, f.tree->GetChildItemCount(ONE_DEPTH, 0));
              EXPECT_EQ(-1, f.tree->GetChildItemCount(ONE_DEPTH, 7));
              // Insert before index 1 of A's children.
              TreeLabel t("A1b");
              EXPECT_TRUE(f.tree->InsertItem(t.grid, nullptr, nullptr, TWO_DEPTH, 0, 1));
              EXPECT_EQ("A1b", f.Label(TWO_DEPTH, 0, 1));
              EXPECT_EQ("A2", f.Label(TWO_DEPTH, 0, 2));
              EXPECT_FALSE(f.tree->InsertItem(t.grid, nullptr, nullptr, TWO_DEPTH, 0, 9));
              // Disabled-show state: TRUE for a path that names no item.
              EXPECT_TRUE(f.tree->GetDisableShowState(TWO_DEPTH, 0, 9));
              EXPECT_FALSE(f.tree->GetDisableShowState(ONE_DEPTH, 1));
              EXPECT_TRUE(f.tree->SetDisableShowState(TRUE, ONE_DEPTH, 1));
              EXPECT_TRUE(f.tree->GetDisableShowState(ONE_DEPTH, 1));
              // Texts by path and by handle.
              MCHAR buf[8];
              EXPECT_TRUE(f.tree->GetItemTextNCopy(buf, 8, 0, 1, ONE_DEPTH, 2));
              EXPECT_EQ("C", TreeTextOf(buf));
              EXPECT_FALSE(f.tree->GetItemTextNCopy(buf, 8, 0, 1, ONE_DEPTH, 5));
              TreeLabel renamed("Cee");
              EXPECT_TRUE(f.tree->SetTextItem(renamed.text.data(), 0, 1, ONE_DEPTH, 2));
              EXPECT_EQ("Cee", f.Label(ONE_DEPTH, 2));
              // Application data and tree state by path.
              int data = 5;
              EXPECT_TRUE(f.tree->SetAppInfo(&data, TWO_DEPTH, 2, 0));
              EXPECT_EQ(&data, f.tree->GetAppInfo(TWO_DEPTH, 2, 0));
              EXPECT_EQ(nullptr, f.tree->GetAppInfo(TWO_DEPTH, 2, 1));
              EXPECT_TRUE(f.tree->SetTreeState(TRUE, ONE_DEPTH, 0));
              EXPECT_TRUE(f.tree->GetTreeState(ONE_DEPTH, 0));
              EXPECT_TRUE(f.tree->SetTreeState(TRUE, ONE_DEPTH, 1));  // a leaf stays collapsed
              EXPECT_FALSE(f.tree->GetTreeState(ONE_DEPTH, 1));
              // The line height of one item moves the total by its change.
              const int total = f.tree->GetHeightOfAllItems();
              EXPECT_TRUE(f.tree->SetItemForm(-1, 30, -1, 2, -1, TWO_DEPTH, 0, 0));
              EXPECT_EQ(total - 10, f.tree->GetHeightOfAllItems());
              EXPECT_FALSE(f.tree->SetItemForm(-1, 30, -1, -1, -1, TWO_DEPTH, 0, 9));
              // Depth 0 is the root, which no item operation takes.
              EXPECT_FALSE(f.tree->SetFocusItem(INVALID_DEPTH));
              EXPECT_FALSE(f.tree->DeleteItem(INVALID_DEPTH));
            }));
}

TEST(WsTreeListTree, FocusedPathAndMovingTheFocusedItem) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([&] {
              TreeViewFixture f;
              TASK_ASSERT(ASSERT_NE(nullptr, f.tree));
              f.BuildSample();
              int index[MAX_LISTEX_DEPTH] = {-1, -1, -1, -1};
              EXPECT_EQ(0, f.tree->GetFocusedItemDetph(index));
              EXPECT_TRUE(f.tree->SetFocusItem(TWO_DEPTH, 0, 1));
              EXPECT_EQ(2, f.tree->GetFocusedItemDetph(index));
              EXPECT_EQ(0, index[0]);
              EXPECT_EQ(1, index[1]);
              // A2 (with A2a, A2b) moves before A1: [A2, A1, A3].
              EXPECT_TRUE(f.tree->MoveFocusItem(LISTEX_MOVE_UP, TWO_DEPTH, 0, 0));
              EXPECT_EQ("A2", f.Label(TWO_DEPTH, 0, 0));
              EXPECT_EQ("A1", f.Label(TWO_DEPTH, 0, 1));
              EXPECT_EQ("A3", f.Label(TWO_DEPTH, 0, 2));
              EXPECT_EQ("A2b", f.Label(THREE_DEPTH, 0, 0, 1));  // the subtree moved along
              EXPECT_EQ("A2", f.FocusLabel());
              // Down after A3 (index 1 without the moved item): [A1, A3, A2].
              EXPECT_TRUE(f.tree->MoveFocusItem(LISTEX_MOVE_DOWN, TWO_DEPTH, 0, 1));
              EXPECT_EQ("A1", f.Label(TWO_DEPTH, 0, 0));
              EXPECT_EQ("A3", f.Label(TWO_DEPTH, 0, 1));
              EXPECT_EQ("A2", f.Label(TWO_DEPTH, 0, 2));
              // To another parent: the first child of B.
              EXPECT_TRUE(f.tree->MoveFocusItem(LISTEX_MOVE_UP, TWO_DEPTH, 1, 0));
              EXPECT_EQ("A2", f.Label(TWO_DEPTH, 1, 0));
              EXPECT_EQ(2, f.tree->GetChildItemCount(ONE_DEPTH, 0));
              EXPECT_EQ(9, f.tree->GetAllItemCount());
              // Not into its own subtree.
              EXPECT_FALSE(f.tree->MoveFocusItem(LISTEX_MOVE_UP, THREE_DEPTH, 1, 0, 0));
              EXPECT_TRUE(f.tree->SetFocusItem(ONE_DEPTH, 1));
              EXPECT_FALSE(f.tree->MoveFocusItem(LISTEX_MOVE_UP, THREE_DEPTH, 1, 0, 0));
            }));
}

// ---- Visible order -----------------------------------------------------------------------------

TEST(WsTreeListView, VisibleOrderFollowsExpandedNodes) {
  EXPECT_EQ(
      KN_STOP_IDLE, RunWidgetRig([&] {
        TreeViewFixture f;
        TASK_ASSERT(ASSERT_NE(nullptr, f.tree));
        f.BuildSample();
        // Everything collapsed: the top level only.
        EXPECT_EQ((std::vector<std::string>{"A", "B", "C"}), f.VisibleLabels());
        // A and A2 expanded; C expanded.
        f.tree->SetTreeState(TRUE, ONE_DEPTH, 0);
        f.tree->SetTreeState(TRUE, TWO_DEPTH, 0, 1);
        f.tree->SetTreeState(TRUE, ONE_DEPTH, 2);
        EXPECT_EQ((std::vector<std::string>{"A", "A1", "A2", "A2a", "A2b", "A3", "B", "C", "C1"}),
                  f.VisibleLabels());
        CWsListExTree* t = f.tree;
        CWsTreeListExView* v = f.view;
        CWsListItemPos out;
        // Previous of a node whose previous sibling is expanded: its last child.
        EXPECT_TRUE(v->GetPrevVisibleItem(v->PosOf(t->PathHandle(TWO_DEPTH, 0, 2)), out));
        EXPECT_EQ("A2b", f.LabelOf(out));
        EXPECT_EQ(3, out.m_iParam1);
        // Previous of a first child: its parent.
        EXPECT_TRUE(v->GetPrevVisibleItem(v->PosOf(t->PathHandle(TWO_DEPTH, 0, 0)), out));
        EXPECT_EQ("A", f.LabelOf(out));
        EXPECT_EQ(1, out.m_iParam1);
        // Next of the last grandchild: the parent's next sibling (A3).
        EXPECT_TRUE(v->GetNextVisibleItem(v->PosOf(t->PathHandle(THREE_DEPTH, 0, 1, 1)), out));
        EXPECT_EQ("A3", f.LabelOf(out));
        // Nothing before the first node, nothing after the last.
        const CWsListItemPos first = v->PosOf(t->PathHandle(ONE_DEPTH, 0));
        const CWsListItemPos last = v->PosOf(t->PathHandle(TWO_DEPTH, 2, 0));
        EXPECT_FALSE(v->GetPrevVisibleItem(first, out));
        EXPECT_FALSE(v->GetNextVisibleItem(last, out));
        EXPECT_FALSE(v->GetNextVisibleItem(last, out, FALSE, FALSE));
        // With wrap the first visible node follows, the last one precedes.
        EXPECT_TRUE(v->GetNextVisibleItem(last, out, FALSE, TRUE));
        EXPECT_EQ("A", f.LabelOf(out));
        EXPECT_TRUE(v->GetPrevVisibleItem(first, out, FALSE, TRUE));
        EXPECT_EQ("C1", f.LabelOf(out));
        EXPECT_TRUE(v->GetLastVisibleItem(out));
        EXPECT_EQ("C1", f.LabelOf(out));
        EXPECT_EQ(2, out.m_iParam1);
        // Hidden and unfocusable nodes are skipped by the filtered steps.
        f.tree->SetDisplayItem(FALSE, ONE_DEPTH, 1);
        EXPECT_TRUE(
            v->GetNextVisibleItem(v->PosOf(t->PathHandle(TWO_DEPTH, 0, 2)), out, FALSE, FALSE));
        EXPECT_EQ("C", f.LabelOf(out));
        // A collapsed first node with children is followed by the second one.
        f.tree->SetTreeState(FALSE, ONE_DEPTH, 0);
        EXPECT_TRUE(v->GetNextVisibleItem(first, out));
        EXPECT_EQ("B", f.LabelOf(out));
      }));
}

TEST(WsTreeListView, LastVisibleNodeDescendsThroughExpandedLastChildren) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([&] {
              TreeViewFixture f;
              TASK_ASSERT(ASSERT_NE(nullptr, f.tree));
              f.Add("A", ONE_DEPTH);
              f.Add("Z", ONE_DEPTH);
              f.Add("Z1", TWO_DEPTH, 1);
              f.Add("Z2", TWO_DEPTH, 1);
              f.Add("Z2a", THREE_DEPTH, 1, 1);
              f.Add("Z2b", THREE_DEPTH, 1, 1);
              CWsListItemPos out;
              EXPECT_TRUE(f.view->GetLastVisibleItem(out));
              EXPECT_EQ("Z", f.LabelOf(out));
              f.tree->SetTreeState(TRUE, ONE_DEPTH, 1);
              f.tree->SetTreeState(TRUE, TWO_DEPTH, 1, 1);
              EXPECT_TRUE(f.view->GetLastVisibleItem(out));
              EXPECT_EQ("Z2b", f.LabelOf(out));
              EXPECT_EQ(3, out.m_iParam1);
              // Expanding Z again collapses its descendants.
              f.tree->SetTreeState(TRUE, ONE_DEPTH, 1);
              EXPECT_TRUE(f.view->GetLastVisibleItem(out));
              EXPECT_EQ("Z2", f.LabelOf(out));
            }));
}

// ---- Settings ----------------------------------------------------------------------------------

TEST(WsTreeListView, DepthMarginsTreeIconsAndTheirRefusals) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([&] {
              TreeViewFixture f;
              TASK_ASSERT(ASSERT_NE(nullptr, f.tree));
              const int expected[] = {12, 24, 36, 48};
              for (int d = 1; d <= 4; d++) EXPECT_EQ(expected[d - 1], f.view->GetDepthMargin(d));
              capture::ExpectReports(ASSERTION_ASSERT, "depth >= ONE_DEPTH && depth <= FOUR_DEPTH");
              EXPECT_EQ(0, f.view->GetDepthMargin(5));
              WmBitmap* c = f.view->GetStyleSetInfo().m_pbmTree[0];
              WmBitmap* e = f.view->GetStyleSetInfo().m_pbmTree[1];
              EXPECT_NE(nullptr, c);  // the common icons 27 and 28
              EXPECT_NE(nullptr, e);
              EXPECT_EQ(0, f.view->GetStyleSetInfo().m_treeBmpLine);
              EXPECT_EQ(0, f.view->GetStyleSetInfo().m_treeBmpColumn);
              EXPECT_TRUE(f.tree->SetUserTreeBitmap(e, c, nullptr, FOUR_DEPTH));
              EXPECT_EQ(e, f.view->GetStyleSetInfo().m_pbmUserTree[3][0]);
              EXPECT_FALSE(f.tree->SetUserTreeBitmap(c, e, nullptr, INVALID_DEPTH));
              EXPECT_FALSE(f.tree->SetTreeBmpPos(4, 0));
              EXPECT_FALSE(f.tree->SetTreeBmpPos(0, 5));
              EXPECT_TRUE(f.tree->SetTreeBmpPos(0, 1));
              EXPECT_TRUE(f.tree->SetLongKeyInterval(120));
              EXPECT_EQ(120, f.view->GetLongKeyInterval());
            }));
}

// ---- Drawing and the scroll bar ----------------------------------------------------------------

TEST(WsTreeListView, TenVisibleNodesOfFortyMakeAScrollBarOfFourHundred) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([&] {
              TreeViewFixture probe;
              TASK_ASSERT(ASSERT_NE(nullptr, probe.tree));
              const int border = 200 - probe.tree->GetClientRect().h;
              TreeViewFixture f(0, true, 200 + border);
              TASK_ASSERT(ASSERT_NE(nullptr, f.tree));
              TASK_ASSERT(ASSERT_EQ(200, f.tree->GetClientRect().h));
              f.Add("P", ONE_DEPTH);
              for (int i = 0; i < 7; i++)
                f.Add(std::string("P").append(std::to_string(i)), TWO_DEPTH, 0);
              f.Add("Q", ONE_DEPTH);
              f.Add("R", ONE_DEPTH);
              f.Add("R0", TWO_DEPTH, 2);  // hidden below the collapsed R
              f.tree->SetTreeState(TRUE, ONE_DEPTH, 0);
              f.Draw();
              int total = 0;
              int pos = 0;
              EXPECT_TRUE(f.view->GetScrollPosition(f.tree->PathHandle(ONE_DEPTH, 0), total, pos));
              EXPECT_EQ(400, total);
              EXPECT_EQ(0, pos);
              CWsScrollControl* bar = f.tree->GetScrollControl();
              TASK_ASSERT(ASSERT_NE(nullptr, bar));
              int lo = -1;
              int hi = -1;
              EXPECT_TRUE(bar->GetRange(&lo, &hi));
              EXPECT_EQ(0, lo);
              EXPECT_EQ(200, hi);  // total 400 less the view of 200
              EXPECT_EQ(5, f.view->GetMaxItemCountInClientRect());
              EXPECT_EQ(40, f.tree->GetOneLineItemHeight());
              // Collapsed, the three nodes fit and the bar goes.
              f.tree->SetTreeState(FALSE, ONE_DEPTH, 0);
              f.Draw();
              EXPECT_EQ(WINDOW_STATE_HIDE, bar->GetWindowVisibility());
              EXPECT_EQ(3, f.view->GetMaxItemCountInClientRect());
              EXPECT_FALSE(f.view->GetScrollPosition(-1, total, pos));
            }));
}

TEST(WsTreeListView, DrawnNodesAreIndentedByDepth) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([&] {
              TreeViewFixture f;
              TASK_ASSERT(ASSERT_NE(nullptr, f.tree));
              f.BuildSample();
              f.tree->SetTreeState(TRUE, ONE_DEPTH, 0);
              f.tree->SetTreeState(TRUE, TWO_DEPTH, 0, 1);
              f.Draw();
              const WmRect client = f.tree->GetClientRect();
              struct Case {
                std::vector<int> path;
                int margin;
                int y;
              };
              const Case cases[] = {
                  {{0}, 12, 0},         {{0, 0}, 24, 40},     {{0, 1}, 24, 80},
                  {{0, 1, 0}, 36, 120}, {{0, 1, 1}, 36, 160},
              };
              for (const Case& c : cases) {
                HLISTITEM h = f.tree->ResolvePath((int)c.path.size(), c.path.data());
                WmRect r = {0, 0, 0, 0};
                EXPECT_TRUE(f.view->GetItemRect(&r, h));
                EXPECT_EQ(client.x + c.margin, r.x);
                EXPECT_EQ(client.w - c.margin, r.w);
                EXPECT_EQ(client.y + c.y, r.y);
                EXPECT_EQ(40, r.h);
                // The item was told its tree state.
                CWsListExItem* item = f.tree->GetListExItem(h);
                EXPECT_EQ((int)c.path.size(), item->GetDepth());
              }
              EXPECT_TRUE(f.tree->GetListExItem(f.tree->PathHandle(TWO_DEPTH, 0, 1))->HasChild());
              EXPECT_TRUE(f.tree->GetListExItem(f.tree->PathHandle(TWO_DEPTH, 0, 1))->IsExpand());
              // Path of the node under a point.
              int index[MAX_LISTEX_DEPTH] = {-1, -1, -1, -1};
              EXPECT_EQ(3, f.tree->GetTouchPressedItemIndex(100, client.y + 130, index));
              EXPECT_EQ(0, index[0]);
              EXPECT_EQ(1, index[1]);
              EXPECT_EQ(0, index[2]);
              int line = -1;
              int column = -1;
              // Cell (0, 1) starts 48 pixels after the indent of depth 2.
              EXPECT_EQ(2, f.tree->GetTouchPressedItemLineAndColumn(client.x + 24 + 60,
                                                                    client.y + 90, &line, &column));
              EXPECT_EQ(0, line);
              EXPECT_EQ(1, column);
              EXPECT_EQ(0, f.tree->GetTouchPressedItemLineAndColumn(100, client.y + 90, nullptr,
                                                                    &column));
              WmRect r;
              EXPECT_FALSE(f.tree->GetItemRect(&r, TWO_DEPTH, 2, 0));  // C1 is not drawn
              // A hidden node is not drawn: A3 follows A2b directly.
              f.tree->SetDisplayItem(FALSE, THREE_DEPTH, 0, 1, 0);
              f.Draw();
              EXPECT_FALSE(f.tree->GetItemRect(&r, THREE_DEPTH, 0, 1, 0));
              EXPECT_TRUE(f.tree->GetItemRect(&r, THREE_DEPTH, 0, 1, 1));
              EXPECT_EQ(client.y + 120, r.y);
            }));
}

// ---- Keys --------------------------------------------------------------------------------------

TEST(WsTreeListView, KeysWalkTheVisibleOrderAndExpandOrCollapse) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([&] {
              TreeViewFixture f(0, true);
              TASK_ASSERT(ASSERT_NE(nullptr, f.tree));
              f.BuildSample();
              f.FocusUIOn();
              f.Draw();
              EXPECT_EQ("A", f.FocusLabel());
              EXPECT_TRUE(f.PressKey(VK_HP_RIGHT));
              EXPECT_TRUE(f.tree->GetTreeState(ONE_DEPTH, 0));
              EXPECT_TRUE(f.PressKey(VK_HP_DOWN));
              EXPECT_EQ("A1", f.FocusLabel());
              EXPECT_TRUE(f.PressKey(VK_HP_DOWN));
              EXPECT_EQ("A2", f.FocusLabel());
              EXPECT_TRUE(f.PressKey(VK_HP_RIGHT));
              EXPECT_TRUE(f.PressKey(VK_HP_DOWN));
              EXPECT_EQ("A2a", f.FocusLabel());
              for (int i = 0; i < 3; i++) EXPECT_TRUE(f.PressKey(VK_HP_DOWN));
              EXPECT_EQ("B", f.FocusLabel());
              EXPECT_TRUE(f.PressKey(VK_HP_DOWN));
              EXPECT_EQ("C", f.FocusLabel());
              // The last node wraps to the first.
              EXPECT_TRUE(f.PressKey(VK_HP_DOWN));
              EXPECT_EQ("A", f.FocusLabel());
              EXPECT_TRUE(f.PressKey(VK_HP_UP));
              EXPECT_EQ("C", f.FocusLabel());
              EXPECT_TRUE(f.PressKey(VK_HP_UP));
              EXPECT_EQ("B", f.FocusLabel());
              EXPECT_TRUE(f.PressKey(VK_HP_UP));
              EXPECT_EQ("A3", f.FocusLabel());
              // The page that wrapped to C ends there and shows A2a .. C.
              EXPECT_EQ(f.tree->PathHandle(ONE_DEPTH, 2), f.view->GetLastDrawnItem());
              EXPECT_EQ(f.tree->PathHandle(THREE_DEPTH, 0, 1, 0), f.view->GetFirstDrawnItem());
              // Left collapses the focused node; a leaf stays as it is.
              EXPECT_TRUE(f.PressKey(VK_HP_LEFT));
              EXPECT_TRUE(f.tree->SetFocusItem(ONE_DEPTH, 0));
              EXPECT_TRUE(f.PressKey(VK_HP_LEFT));
              EXPECT_FALSE(f.tree->GetTreeState(ONE_DEPTH, 0));
              EXPECT_TRUE(f.PressKey(VK_HP_DOWN));
              EXPECT_EQ("B", f.FocusLabel());
              // OK on a plain tree: the selection notice with the focused handle.
              f.spy.records.clear();
              EXPECT_TRUE(f.PressKey(VK_HP_ENTER));
              const auto sel = f.Sent(LISTEX_NOTIFY_SELECTED_ITEM);
              TASK_ASSERT(ASSERT_EQ(1u, sel.size()));
              EXPECT_EQ((ULONG)f.tree->PathHandle(ONE_DEPTH, 1), sel[0].param1);
              EXPECT_EQ((ULONG)-1, sel[0].param2);
              // Without a focused node left and right do nothing.
              f.tree->SetFocusedItem(-1);
              EXPECT_FALSE(f.PressKey(VK_HP_RIGHT));
            }));
}

TEST(WsTreeListView, OkOnAParentOfACheckTreeChecksItsEnabledChildren) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([&] {
              TreeViewFixture f(LISTEX_STYLE_CHECK, true);
              TASK_ASSERT(ASSERT_NE(nullptr, f.tree));
              f.Add("P", ONE_DEPTH);
              for (const char* s : {"P0", "P1", "P2"}) f.Add(s, TWO_DEPTH, 0);
              f.FocusUIOn();
              f.Draw();
              EXPECT_EQ("P", f.FocusLabel());
              EXPECT_TRUE(f.PressKey(VK_HP_ENTER));
              for (int i = 0; i < 3; i++)
                EXPECT_EQ(LISTEX_CHECK_ON, f.tree->GetCheckState(TWO_DEPTH, 0, i));
              EXPECT_EQ(LISTEX_CHECK_ON, f.tree->GetCheckState(ONE_DEPTH, 0));
              const auto box = f.Sent(LISTEX_NOTIFY_OPERATE_CHECKBOX);
              TASK_ASSERT(ASSERT_EQ(1u, box.size()));
              EXPECT_EQ((ULONG)f.tree->PathHandle(ONE_DEPTH, 0), box[0].param1);
              EXPECT_EQ((ULONG)LISTEX_CHECK_ON, box[0].param2);
              // One child unchecked: the parent is partly checked; OK checks all again.
              f.tree->SetCheckState(LISTEX_CHECK_OFF, TWO_DEPTH, 0, 1);
              EXPECT_EQ(LISTEX_CHECK_PART_ON, f.tree->GetCheckState(ONE_DEPTH, 0));
              EXPECT_TRUE(f.PressKey(VK_HP_ENTER));
              EXPECT_EQ(LISTEX_CHECK_ON, f.tree->GetCheckState(TWO_DEPTH, 0, 1));
              EXPECT_TRUE(f.PressKey(VK_HP_ENTER));
              EXPECT_EQ(LISTEX_CHECK_OFF, f.tree->GetCheckState(TWO_DEPTH, 0, 2));
              // A disabled focused node: OK succeeds and changes nothing.
              f.tree->SetEnableItem(FALSE, ONE_DEPTH, 0);
              EXPECT_TRUE(f.PressKey(VK_HP_ENTER));
              EXPECT_EQ(LISTEX_CHECK_OFF, f.tree->GetCheckState(ONE_DEPTH, 0));
            }));
}

// ---- Touch -------------------------------------------------------------------------------------

TEST(WsTreeListView, TapExpandsThenCollapsesAndReportsTheHandle) {
  EXPECT_EQ(
      KN_STOP_IDLE, RunWidgetRig([&] {
        TreeViewFixture f;
        TASK_ASSERT(ASSERT_NE(nullptr, f.tree));
        f.BuildSample();
        f.Draw();
        f.Tap(0, 120, 20);
        EXPECT_TRUE(f.tree->GetTreeState(ONE_DEPTH, 0));
        const auto sel = f.Sent(LISTEX_NOTIFY_SELECTED_ITEM);
        TASK_ASSERT(ASSERT_EQ(1u, sel.size()));
        EXPECT_EQ((ULONG)f.tree->PathHandle(ONE_DEPTH, 0), sel[0].param1);
        EXPECT_EQ((ULONG)-1, sel[0].param2);
        EXPECT_TRUE(f.tree->GetTouchExcuteState());
        EXPECT_EQ((std::vector<std::string>{"A", "A1", "A2", "A3", "B", "C"}), f.VisibleLabels());
        // The second row now holds A1.
        EXPECT_EQ(f.tree->PathHandle(TWO_DEPTH, 0, 0), f.view->GetDrawnInfo(1).posItem.m_iItem);
        f.Tap(0, 120, 20);
        EXPECT_FALSE(f.tree->GetTreeState(ONE_DEPTH, 0));
        EXPECT_EQ(2u, f.Sent(LISTEX_NOTIFY_SELECTED_ITEM).size());
        // Below the last node: no node, no notice.
        f.Tap(0, 120, 150);
        EXPECT_EQ(2u, f.Sent(LISTEX_NOTIFY_SELECTED_ITEM).size());
        EXPECT_FALSE(f.tree->GetTouchExcuteState());
      }));
}

TEST(WsTreeListView, TapOnALeafOfARadioTreeChecksOnlyIt) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([&] {
              TreeViewFixture f(LISTEX_STYLE_RADIO);
              TASK_ASSERT(ASSERT_NE(nullptr, f.tree));
              f.BuildSample();
              f.tree->SetRadioCheckedItem(TWO_DEPTH, 2, 0);
              f.Draw();
              f.Tap(1, 120, 20);
              EXPECT_EQ(LISTEX_CHECK_ON, f.tree->GetCheckState(ONE_DEPTH, 1));
              EXPECT_EQ(LISTEX_CHECK_OFF, f.tree->GetCheckState(TWO_DEPTH, 2, 0));
              const auto radio = f.Sent(LISTEX_NOTIFY_OPERATE_RADIOBOX);
              TASK_ASSERT(ASSERT_EQ(1u, radio.size()));
              EXPECT_EQ((ULONG)f.tree->PathHandle(ONE_DEPTH, 1), radio[0].param1);
            }));
}

// ---- Deleting and clearing with the view -------------------------------------------------------

TEST(WsTreeListView, DeletingTheFirstDrawnNodeStartsThePageEarlier) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([&] {
              TreeViewFixture f;
              TASK_ASSERT(ASSERT_NE(nullptr, f.tree));
              f.BuildSample();
              f.tree->SetTreeState(TRUE, ONE_DEPTH, 0);
              f.tree->SetTreeState(TRUE, TWO_DEPTH, 0, 1);
              EXPECT_TRUE(f.tree->SetStartItem2Draw(TWO_DEPTH, 0, 1));
              f.Draw();
              EXPECT_EQ(f.tree->PathHandle(TWO_DEPTH, 0, 1), f.view->GetFirstDrawnItem());
              EXPECT_TRUE(f.tree->DeleteItem(TWO_DEPTH, 0, 1));
              EXPECT_EQ(f.tree->PathHandle(TWO_DEPTH, 0, 0), f.view->GetStartItem2Draw());
              EXPECT_EQ(6, f.tree->GetAllItemCount());
              EXPECT_TRUE(f.tree->DeleteAllItem());
              EXPECT_EQ(-1, f.view->GetStartItem2Draw());
              EXPECT_EQ(0, f.view->GetStartItem2DrawPos().m_iParam1);
              f.Draw();  // the empty tree
              EXPECT_EQ(0, f.view->GetMaxItemCountInClientRect());
            }));
}

// ---- Goldens -----------------------------------------------------------------------------------

struct TreeGoldenCase {
  const char* golden;
  bool keyOnly;
  int style;
  bool focusDeep;  // focus A2a with the focus UI on
};

const TreeGoldenCase kTreeGoldens[] = {
    {"treelist_expanded", false, 0, false},
    {"treelist_focused", true, 0, true},
    {"treelist_check", true, LISTEX_STYLE_CHECK, true},
};

TEST(WsTreeListPaint, ExpandedTreeMatchesItsGolden) {
  EXPECT_EQ(
      KN_STOP_IDLE, RunWidgetRig([&] {
        for (const TreeGoldenCase& c : kTreeGoldens) {
          SCOPED_TRACE(c.golden);
          [&] {
            TreeViewFixture f(c.style, c.keyOnly);
            TASK_ASSERT(ASSERT_NE(nullptr, f.tree));
            f.BuildSample();
            f.tree->SetTreeState(TRUE, ONE_DEPTH, 0);
            f.tree->SetTreeState(TRUE, TWO_DEPTH, 0, 1);
            if (c.style & LISTEX_STYLE_CHECK)
              f.tree->SetCheckState(LISTEX_CHECK_ON, THREE_DEPTH, 0, 1, 0);
            if (c.focusDeep) {
              f.FocusUIOn();
              f.tree->SetFocusItem(THREE_DEPTH, 0, 1, 0);
            }
            f.Draw();
            const HGC gc = WmCreateWindowGC(f.tree->GetHandle());
            TASK_ASSERT(ASSERT_NE(gc, -1));
            EXPECT_TRUE(GcMatches(std::string(GOLDEN_DIR "/") + c.golden + ".png", gc, 240, 200));
            WmDeleteGC(gc);
          }();
        }
      }));
}

// ---- Sliding text ------------------------------------------------------------------------------

TEST(WsTreeListView, FocusedLongLabelSlidesUntilTheFocusLeaves) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([&] {
              TreeViewFixture f(0, true);
              TASK_ASSERT(ASSERT_NE(nullptr, f.tree));
              f.Add("A label far too long for its cell, so that it has to slide along", ONE_DEPTH);
              f.Add("B", ONE_DEPTH);
              f.FocusUIOn();
              f.Draw();
              EXPECT_EQ(0, f.FocusLabel().rfind("A label", 0));
              TASK_ASSERT(ASSERT_NE(nullptr, f.view->GetSlideTimer()));
              const HTEXT slide = f.view->GetSlideText();
              EXPECT_EQ(
                  f.tree->GetListExItem(f.tree->PathHandle(ONE_DEPTH, 0))->GetTextHandle(0, 1),
                  slide);
              AdvanceMs(350);
              EXPECT_NE(nullptr, f.view->GetSlideTimer());  // restarted every 100 ms
              // The focus on the short label: no slide.
              EXPECT_TRUE(f.PressKey(VK_HP_DOWN));
              EXPECT_EQ("B", f.FocusLabel());
              EXPECT_EQ(nullptr, f.view->GetSlideTimer());
              EXPECT_TRUE(f.PressKey(VK_HP_UP));
              EXPECT_NE(nullptr, f.view->GetSlideTimer());
              // Focus lost: the timer goes and the text is back at its start.
              WmEvent e;
              std::memset(&e, 0, sizeof e);
              e.focus.bFocus = FALSE;
              EXPECT_TRUE(f.view->FocusOut(WindowSetState(), e));
              EXPECT_EQ(nullptr, f.view->GetSlideTimer());
              EXPECT_EQ(-1, f.view->GetSlideText());
            }));
}

TEST(WsTreeListTree, DefaultsReachLaterNodesOrTheWholeTree) {
  EXPECT_EQ(
      KN_STOP_IDLE, RunWidgetRig([&] {
        TreeViewFixture f;
        TASK_ASSERT(ASSERT_NE(nullptr, f.tree));
        f.BuildSample();
        // The line height runs over every node, depth first.
        EXPECT_TRUE(f.tree->SetDefaultLineHeight(30));
        for (HLISTITEM h :
             {f.tree->PathHandle(ONE_DEPTH, 0), f.tree->PathHandle(THREE_DEPTH, 0, 1, 1)})
          EXPECT_EQ(30, f.tree->GetListExItem(h)->GetItemHeight());
        // A subtree form.
        EXPECT_TRUE(f.tree->SetDefaultLineHeight(f.tree->PathHandle(TWO_DEPTH, 0, 1), 50));
        EXPECT_EQ(50,
                  f.tree->GetListExItem(f.tree->PathHandle(THREE_DEPTH, 0, 1, 0))->GetItemHeight());
        EXPECT_EQ(30, f.tree->GetListExItem(f.tree->PathHandle(TWO_DEPTH, 0, 0))->GetItemHeight());
        EXPECT_FALSE(f.tree->SetDefaultLineHeight(-1, 50));
        int widths[MAX_LISTEX_COLUMN] = {10, 20, 30, 0, 0};
        EXPECT_FALSE(f.tree->SetDefaultColumnWidth(4, widths));
        EXPECT_TRUE(f.tree->SetDefaultColumnWidth(0, widths));
        EXPECT_EQ(20, f.tree->GetListExItem(f.tree->PathHandle(ONE_DEPTH, 2))
                          ->GetItemFormatter()
                          ->GetColumnWidth(0, 1));
        // Only nodes added later take the left-margin default.
        EXPECT_TRUE(f.tree->SetDefaultLeftMarginState(FALSE));
        EXPECT_TRUE(f.tree->GetListExItem(f.tree->PathHandle(ONE_DEPTH, 0))
                        ->GetItemFormatter()
                        ->IsLeftMargin());
        f.Add("D", ONE_DEPTH);
        EXPECT_FALSE(f.tree->GetListExItem(f.tree->PathHandle(ONE_DEPTH, 3))
                         ->GetItemFormatter()
                         ->IsLeftMargin());
        capture::ExpectReports(ASSERTION_ASSERT, "align");
        EXPECT_FALSE(f.tree->SetDefaultTextAlignStyle(nullptr));
        EXPECT_FALSE(f.tree->SetMaxItemLineCnt(5));
      }));
}

}  // namespace
