// Tests of the tree list model: handles (the first one, wrapping after 9999,
// skipping handles in use, the full table, no reset on clearing), paths
// resolved from the root and paths back from handles, the sibling and child
// queries, node counts of all levels, deleting subtrees with the focus and
// radio rules, deleting checked subtrees, check states that run down to
// the enabled descendants and up to the parent, the radio mark of the whole
// tree, expand/collapse, and the plain tree view on a bare model.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "CWsMain.h"
#include "CWsTreeListCtrl.h"
#include "CWsTreeListView.h"
#include "WsListTestSupport.h"
#include "WsTestRig.h"

namespace {

using namespace wstest;
using namespace wslisttest;

// A plain tree item: a height and a tag in the application pointer.
class TreeTestItem : public FlagItem {
 public:
  // The tag is an integer kept in the pointer's own bits and read back as a number, so it points
  // at nothing and needs no freeing.
  explicit TreeTestItem(intptr_t tag, int height = 20)
      : m_height(height), m_appInfo(reinterpret_cast<void*>(tag)) {}
  // Clone depends on this copy constructor, which also carries over the state kept in the FlagItem
  // base.
  TreeTestItem(const TreeTestItem&) = default;
  TreeTestItem& operator=(const TreeTestItem&) = delete;
  // The tree keeps the heap copy made here, so callers may pass an item from their stack and reuse
  // it for several insertions.
  CWsListItemInterface* Clone() override { return new TreeTestItem(*this); }
  // Painting nothing and reporting success is enough here, because the view test checks row
  // geometry and not pixels.
  BOOL DrawItem(CWsListCtrl*, HGC, WmRect&, WsListItemState, int) override { return TRUE; }
  // This height sets the row pitch in the plain view: at the default 20, row k starts 20 * k
  // pixels below the client top.
  int GetItemHeight() override { return m_height; }
  BOOL SetAppInfo(void* p) override {
    m_appInfo = p;
    return TRUE;
  }
  void* GetAppInfo() override { return m_appInfo; }
  BOOL DeleteBitmapCache() override { return TRUE; }

 private:
  int m_height;
  void* m_appInfo;
};

// A failed creation becomes -1, the value the fixture's destructor tests before it destroys
// anything.
HWIN TreeCtrlNewMain() {
  CWsMain* m = CWsMain::Create(hDefaultMain, SCREEN_0,
                               MAIN_STYLE_NORMAL | MAIN_STYLE_DISPLAY_DIRECTION, 0, 0, 240, 320);
  return m == nullptr ? -1 : m->GetHandle();
}

// A bare tree model in a new main window. The sample tree (tags):
//   1            (top 0)
//     11, 12, 13 (children of 1)
//       121      (child of 12)
//         1211   (child of 121)
//   2            (top 1)
//   3            (top 2)
//     31         (child of 3)
struct TreeCtrlFixture {
  HWIN main = -1;
  CWsTreeListCtrl* tree = nullptr;
  // The tree style is always added, so a test passes just the check or radio style it needs. A
  // failed creation leaves tree null, which is why the tests assert it before using it.
  explicit TreeCtrlFixture(int style = 0) {
    harness::ExpectHeapBlocksLeft();  // the main window's blocks of the window core
    CWsLibSetDefaultlValue();
    main = TreeCtrlNewMain();
    tree = CWsTreeListCtrl::Create(main, style | LISTEX_STYLE_TREE_ITEM, 0, 20, 240, 200);
  }
  // Cleanup goes through the main window, under which the tree was created; the fixture does not
  // delete tree itself. The validity check covers a window that is already gone.
  ~TreeCtrlFixture() {
    if (main != -1 && Mgr()->IsWindowValid(main)) WmManagerDestroyWindow(Mgr(), main, TRUE, FALSE);
  }
  // Parent 0 stands for the root, giving a top-level item. The result is the new handle, or -1
  // when the tree refuses the item. The local item may die on return because the tree holds a
  // clone.
  HLISTITEM Add(HLISTITEM parent, intptr_t tag) {
    TreeTestItem item(tag);
    return tree->AddItem(parent, &item);
  }
  // Parents must be added before their children, so their handles are kept in locals. On a fresh
  // tree the handles follow the order of the calls: 1 gets 2, 11 gets 3, 12 gets 4, 13 gets 5, 121
  // gets 6, 1211 gets 7, 2 gets 8, 3 gets 9 and 31 gets 10.
  void BuildSample() {
    const HLISTITEM t1 = Add(0, 1);
    Add(t1, 11);
    const HLISTITEM c12 = Add(t1, 12);
    Add(t1, 13);
    const HLISTITEM g121 = Add(c12, 121);
    Add(g121, 1211);
    Add(0, 2);
    const HLISTITEM t3 = Add(0, 3);
    Add(t3, 31);
  }
  // The tag of the item a path names, -1 when the path leaves the tree.
  intptr_t TagAt(std::vector<int> path) {
    const HLISTITEM h = tree->ResolvePath((int)path.size(), path.data());
    // Both non-item results end here: -1 for a path that leaves the tree and 0 for the root, which
    // has a handle but no item to read a tag from.
    return h <= 0 ? -1 : TagOf(tree->GetItemByHandle(h));
  }
  // Unlike TagAt this passes the raw result on, so a bad path yields -1 and an empty one 0. A path
  // names a position and has to be resolved again after an insertion or deletion; a handle stays
  // with its item.
  HLISTITEM At(std::vector<int> path) { return tree->ResolvePath((int)path.size(), path.data()); }
  intptr_t FocusTag() {
    HLISTITEM h = -2;
    if (!tree->GetFocusedItem(&h)) return -1;
    return TagOf(tree->GetItemByHandle(h));
  }
};

// ---- Handles -----------------------------------------------------------------------------------

TEST(WsTreeListCtrl, FirstHandleIsTwoAndClearingKeepsTheLastHandle) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([&] {
              TreeCtrlFixture f;
              // The test stops here on a null tree, since the lines below dereference it.
              TASK_ASSERT(ASSERT_NE(nullptr, f.tree));
              EXPECT_EQ(WINDOW_LISTEX, f.tree->GetWindowType());
              // The counter starts at 1 and is advanced before use, so the first item gets 2.
              EXPECT_EQ(1, f.tree->GetLastCreatedHandle());
              EXPECT_EQ(2, f.Add(0, 1));
              // The parent is the literal handle 2 that the line before has just checked.
              EXPECT_EQ(3, f.Add(2, 11));
              EXPECT_EQ(2, f.tree->GetHandleCount());
              EXPECT_TRUE(f.tree->DeleteAllItem());
              // Clearing empties the nodes and the handle table, yet the last handle given out
              // stays 3, which makes the next one 4 and not 2.
              EXPECT_EQ(0, f.tree->GetHandleCount());
              EXPECT_EQ(0, f.tree->GetAllItemCount());
              EXPECT_EQ(0, f.tree->GetHandleTableSize());
              // The start is not reset: the next handle follows the last one.
              EXPECT_EQ(4, f.Add(0, 1));
            }));
}

TEST(WsTreeListCtrl, HandlesWrapAfter9999SkipUsedOnesAndRunOut) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([&] {
              TreeCtrlFixture f;
              TASK_ASSERT(ASSERT_NE(nullptr, f.tree));
              // Handles 2 .. 9999.
              for (int i = 0; i < 9998; i++) {
                TreeTestItem item(i);
                // This overload without a parent adds at the top level. Iteration 0 yields 2 and
                // iteration 9997 yields 9999. A mismatch ends the test at once, as the later
                // expectations depend on an unbroken run.
                TASK_ASSERT(ASSERT_EQ(2 + i, f.tree->AddItem(&item)));
              }
              // The wrap goes to 1 and not to 0, because 0 names the root. Handle 1 is still free
              // since numbering began at 2.
              EXPECT_EQ(1, f.Add(0, -5));  // after 9999 comes 1
              // This opens one gap in the middle of an otherwise full table, so the next add has
              // exactly one handle to find.
              EXPECT_TRUE(f.tree->DeleteItem(500));
              // The search resumes after the last handle, 1, and steps over the used ones until it
              // meets the gap at 500.
              EXPECT_EQ(500, f.Add(0, -6));  // 2 .. 499 are in use
              EXPECT_EQ(-1, f.Add(0, -7));   // every handle taken
              // 9998 items from the loop, plus one at handle 1, less the deleted one, plus its
              // replacement make 9999. The refused add leaves no node behind.
              EXPECT_EQ(9999, f.tree->GetAllItemCount());
              // The failed search for a free handle does not move the counter either.
              EXPECT_EQ(500, f.tree->GetLastCreatedHandle());
            }));
}

// ---- Paths and queries -------------------------------------------------------------------------

struct TreePathCase {
  std::vector<int> path;
  intptr_t tag;  // -1: the path leaves the tree
};

TEST(WsTreeListCtrl, PathsResolveFromTheRoot) {
  const TreePathCase cases[] = {
      {{0}, 1},           {{1}, 2},     {{2}, 3},         {{3}, -1},
      {{-1}, -1},         {{0, 0}, 11}, {{0, 1}, 12},     {{0, 2}, 13},
      {{0, 3}, -1},       {{1, 0}, -1}, {{0, 1, 0}, 121}, {{0, 1, 0, 0}, 1211},
      {{0, 1, 0, 1}, -1}, {{2, 0}, 31}, {{0, 0, 0}, -1},
  };
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([&] {
              TreeCtrlFixture f;
              TASK_ASSERT(ASSERT_NE(nullptr, f.tree));
              f.BuildSample();
              for (const TreePathCase& c : cases) {
                SCOPED_TRACE(testing::PrintToString(c.path));
                EXPECT_EQ(c.tag, f.TagAt(c.path));
                const HLISTITEM h = f.At(c.path);
                // A path that leaves the tree has no handle to convert back, so the round trip
                // below is for real items.
                if (c.tag < 0) continue;
                // Back from the handle: the same depth and indexes.
                int index[MAX_LISTEX_DEPTH] = {-9, -9, -9, -9};
                EXPECT_EQ((int)c.path.size(), f.tree->GetDepth(h));
                // The return value is the depth, which is also the number of leading slots filled:
                // for item 121 it is 3 with indexes 0, 1, 0. Slots past the depth are not checked,
                // so callers should read only that many.
                EXPECT_EQ((int)c.path.size(), f.tree->GetPathOfItem(h, index));
                for (size_t k = 0; k < c.path.size(); k++) EXPECT_EQ(c.path[k], index[k]);
              }
              // Depth 0 names the root, which is no item.
              EXPECT_EQ(0, f.tree->ResolvePath(0, nullptr));
              // The root is accepted as a parent in adds and queries, but asking for its item
              // gives null.
              EXPECT_EQ(nullptr, f.tree->GetItemByHandle(0));
              EXPECT_EQ(0, f.tree->GetDepth(0));
              EXPECT_EQ(0, f.tree->GetDepth(-1));
              // The sample uses handles 2 to 10, so 777 is unknown. Depth 0 is thus shared by the
              // root, -1 and unknown handles and cannot tell them apart.
              EXPECT_EQ(0, f.tree->GetDepth(777));
            }));
}

TEST(WsTreeListCtrl, SiblingChildAndParentQueries) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([&] {
              TreeCtrlFixture f;
              TASK_ASSERT(ASSERT_NE(nullptr, f.tree));
              // No child is reported as -1, because 0 would mean the root.
              EXPECT_EQ(-1, f.tree->GetFirstChildItemHandle(0));  // empty tree
              EXPECT_EQ(-1, f.tree->GetLastChildItemHandle(0));
              f.BuildSample();
              EXPECT_EQ(9, f.tree->GetAllItemCount());     // every level counts
              EXPECT_EQ(3, f.tree->GetStoredItemCount());  // only the top level is stored
              const HLISTITEM t1 = f.At({0}), c11 = f.At({0, 0}), c12 = f.At({0, 1}),
                              c13 = f.At({0, 2}), t3 = f.At({2});
              EXPECT_EQ(t1, f.tree->GetFirstChildItemHandle(0));
              EXPECT_EQ(t3, f.tree->GetLastChildItemHandle(0));
              EXPECT_EQ(c11, f.tree->GetFirstChildItemHandle(t1));
              EXPECT_EQ(c13, f.tree->GetLastChildItemHandle(t1));
              EXPECT_EQ(-1, f.tree->GetFirstChildItemHandle(c11));
              EXPECT_EQ(c12, f.tree->GetNextItemHandle(c11));
              // Sibling queries stay within one parent: after 13 comes -1, not item 2, although 2
              // would follow it on screen.
              EXPECT_EQ(-1, f.tree->GetNextItemHandle(c13));
              EXPECT_EQ(c11, f.tree->GetPrevItemHandle(c12));
              EXPECT_EQ(-1, f.tree->GetPrevItemHandle(c11));
              EXPECT_EQ(f.At({1}), f.tree->GetNextItemHandle(t1));  // top-level links
              EXPECT_EQ(11, TagOf(f.tree->GetPrevItem(c12)));
              // The queries that return items answer null where those that return handles answer
              // -1.
              EXPECT_EQ(nullptr, f.tree->GetPrevItem(c11));
              EXPECT_EQ(13, TagOf(f.tree->GetNextItem(c12)));
              EXPECT_EQ(t1, f.tree->GetParentItemHandle(c12));
              // A top-level item has the root, 0, as its parent, while the root itself and unknown
              // handles have none and give -1. A loop that climbs to the top can stop at 0.
              EXPECT_EQ(0, f.tree->GetParentItemHandle(t1));
              EXPECT_EQ(-1, f.tree->GetParentItemHandle(0));
              EXPECT_EQ(-1, f.tree->GetParentItemHandle(4242));
              EXPECT_EQ(3, f.tree->GetChildItemCount(0));
              EXPECT_EQ(3, f.tree->GetChildItemCount(t1));
              EXPECT_EQ(1, f.tree->GetIndex(t1, c12));
              // The index counts among the children of the given parent, so a real item under
              // another parent is not found.
              EXPECT_EQ(-1, f.tree->GetIndex(t3, c12));
              EXPECT_EQ(12, TagOf(f.tree->GetItem(t1, 1)));
              // Item 1 has children at indexes 0 to 2, so 3 is the first index past the end.
              EXPECT_EQ(nullptr, f.tree->GetItem(t1, 3));
              EXPECT_EQ(nullptr, f.tree->GetItemNode(-1));
              // A clone is stored, not the caller's object.
              TreeTestItem mine(77);
              const HLISTITEM h = f.tree->AddItem(t3, &mine);
              EXPECT_NE(static_cast<CWsListItemInterface*>(&mine), f.tree->GetItemByHandle(h));
              EXPECT_EQ(77, TagOf(f.tree->GetItemByHandle(h)));
            }));
}

TEST(WsTreeListCtrl, InsertingAtEveryLevelAndRefusedPositions) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([&] {
              TreeCtrlFixture f;
              TASK_ASSERT(ASSERT_NE(nullptr, f.tree));
              f.BuildSample();
              TreeTestItem a(100), b(200), c(300);
              // Top level: before index 0, at the count (appends), past it (refused).
              EXPECT_NE(-1, f.tree->InsertItem(&a, 0));
              EXPECT_EQ(100, f.TagAt({0}));
              EXPECT_EQ(1, f.TagAt({1}));
              // The list is now 100, 1, 2, 3, so index 4 equals the count and appends.
              EXPECT_NE(-1, f.tree->InsertItem(&b, 4));
              EXPECT_EQ(200, f.TagAt({4}));
              // With five top-level items index 5 would still append; 6 is the first refused
              // position.
              EXPECT_EQ(-1, f.tree->InsertItem(&c, 6));
              EXPECT_EQ(-1, f.tree->InsertItem(&c, -1));
              // Children: before index 1 of item 1 (now top 1).
              const HLISTITEM t1 = f.At({1});
              // The same object was refused above and is accepted here; a refusal does not consume
              // the caller's item.
              EXPECT_NE(-1, f.tree->InsertItem(&c, t1, 1));
              EXPECT_EQ(11, f.TagAt({1, 0}));
              EXPECT_EQ(300, f.TagAt({1, 1}));
              EXPECT_EQ(12, f.TagAt({1, 2}));
              // The new node must be linked from both sides: 11 before it and 12 after it.
              EXPECT_EQ(f.At({1, 0}), f.tree->GetPrevItemHandle(f.At({1, 1})));
              EXPECT_EQ(f.At({1, 2}), f.tree->GetNextItemHandle(f.At({1, 1})));
              EXPECT_EQ(-1, f.tree->InsertItem(&c, t1, 9));
              // A parent path that leaves the tree: parent index 5 of 5 top items.
              EXPECT_EQ(-1, f.tree->AddItem(f.tree->GetItemHandle(5), &c));
              // An unknown parent is refused instead of being taken for the root.
              EXPECT_EQ(-1, f.tree->AddItem(4242, &c));
              EXPECT_EQ(-1, f.tree->AddItem(0, nullptr));
              // The nine sample items plus the three accepted insertions make 12, so the refused
              // calls have added nothing.
              EXPECT_EQ(12, f.tree->GetAllItemCount());
            }));
}

// ---- Deleting ----------------------------------------------------------------------------------

struct TreeDeleteFocusCase {
  const char* name;
  std::vector<int> focus;    // path of the focused item
  std::vector<int> deleted;  // path of the deleted item
  intptr_t focusAfter;       // tag, -1 none
  // Nine sample nodes less the deleted subtree: deleting 12 also removes 121 and 1211 and leaves
  // 6, deleting 1 removes six nodes and leaves 3.
  int countAfter;
};

// The focus goes to the previous sibling, failing that to the parent, and is dropped when the
// parent is the root. So deleting the first top-level item leaves no focus even though a next
// sibling exists.
TEST(WsTreeListCtrl, DeletingMovesTheFocusToThePreviousSiblingOrTheParent) {
  const TreeDeleteFocusCase cases[] = {
      {"focused with a previous sibling", {0, 1}, {0, 1}, 11, 6},
      {"focused first child", {0, 0}, {0, 0}, 1, 8},
      {"focused first top-level item", {0}, {0}, -1, 3},
      {"focused second top-level item", {1}, {1}, 1, 8},
      {"focused descendant of the deleted item", {0, 1, 0, 0}, {0, 1}, 11, 6},
      {"focus elsewhere stays", {2, 0}, {0}, 31, 3},
  };
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([&] {
              for (const TreeDeleteFocusCase& c : cases) {
                SCOPED_TRACE(c.name);
                // A fresh tree for each case keeps the paths in the table valid, as the deletion
                // changes the tree.
                TreeCtrlFixture f;
                TASK_ASSERT(ASSERT_NE(nullptr, f.tree));
                f.BuildSample();
                EXPECT_TRUE(f.tree->SetFocusedItem(f.At(c.focus)));
                EXPECT_TRUE(f.tree->DeleteItem(f.At(c.deleted)));
                // With the focus on 1211 and 12 deleted, the new focus is found from the deleted
                // node, not from the focused one: the sibling before 12 is 11.
                EXPECT_EQ(c.focusAfter, f.FocusTag());
                EXPECT_EQ(c.countAfter, f.tree->GetAllItemCount());
                // The handle table has to shrink with the tree for the descendants too; a
                // left-over entry would keep its handle from being given out again.
                EXPECT_EQ(c.countAfter, f.tree->GetHandleTableSize());
              }
            }));
}

TEST(WsTreeListCtrl, DeleteRefusesRootAndUnknownHandlesAndRelinksSiblings) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([&] {
              TreeCtrlFixture f;
              TASK_ASSERT(ASSERT_NE(nullptr, f.tree));
              f.BuildSample();
              // The root cannot be deleted through its handle; emptying the tree is the job of
              // DeleteAllItem.
              EXPECT_FALSE(f.tree->DeleteItem(0));
              EXPECT_FALSE(f.tree->DeleteItem(-1));
              EXPECT_FALSE(f.tree->DeleteItem(4242));
              EXPECT_FALSE(f.tree->SetFocusedItem(4242));
              // The handles are taken before the deletion, because afterwards the path {1} names
              // item 3.
              const HLISTITEM t1 = f.At({0}), t2 = f.At({1}), t3 = f.At({2});
              EXPECT_TRUE(f.tree->DeleteItem(t2));
              EXPECT_EQ(t3, f.tree->GetNextItemHandle(t1));
              EXPECT_EQ(t1, f.tree->GetPrevItemHandle(t3));
              // All children of 1, last first; 1 collapses as it has none left.
              EXPECT_TRUE(f.tree->Expand(t1, TRUE));
              EXPECT_TRUE(f.tree->DeleteAllChildItems(t1));
              EXPECT_EQ(0, f.tree->GetChildItemCount(t1));
              // An item without children must not stay marked as expanded, the same rule that
              // Expand applies to leaves.
              EXPECT_FALSE(f.tree->IsExpanded(t1));
              // Items 1, 3 and 31 remain: 2 went first, then the five nodes below 1.
              EXPECT_EQ(3, f.tree->GetAllItemCount());
              EXPECT_FALSE(f.tree->DeleteAllChildItems(4242));
            }));
}

TEST(WsTreeListCtrl, DeleteCheckedItemKeepsUncheckedSubtrees) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([&] {
              TreeCtrlFixture f(LISTEX_STYLE_CHECK);
              TASK_ASSERT(ASSERT_NE(nullptr, f.tree));
              f.BuildSample();
              // 12 fully checked (with 121 and 1211): 1 becomes partly checked.
              EXPECT_TRUE(f.tree->SetCheckState(f.At({0, 1}), LISTEX_CHECK_ON));
              // One of three children is checked, which makes the parent neither on nor off.
              EXPECT_EQ(LISTEX_CHECK_PART_ON, f.tree->GetCheckState(f.At({0})));
              // 3 with its only child 31 checked.
              EXPECT_TRUE(f.tree->SetCheckState(f.At({2}), LISTEX_CHECK_ON));
              // 2 is unchecked and stays.
              EXPECT_TRUE(f.tree->DeleteCheckedItem());
              // A partly checked item does not count as checked, so 1 survives and keeps its
              // unchecked children.
              EXPECT_EQ(1, f.TagAt({0}));
              EXPECT_EQ(11, f.TagAt({0, 0}));
              // With 12 gone, 13 moves up from index 2 to index 1.
              EXPECT_EQ(13, f.TagAt({0, 1}));
              EXPECT_EQ(-1, f.TagAt({0, 2}));
              EXPECT_EQ(2, f.TagAt({1}));
              EXPECT_EQ(-1, f.TagAt({2}));
              // Nine nodes less 12, 121 and 1211 and less 3 and 31 leave 1, 11, 13 and 2.
              EXPECT_EQ(4, f.tree->GetAllItemCount());
              // The deletion recomputes the parent as well: its remaining children 11 and 13 are
              // both off, so the partial state must not linger.
              EXPECT_EQ(LISTEX_CHECK_OFF, f.tree->GetCheckState(f.At({0})));
            }));
}

// ---- Check states ------------------------------------------------------------------------------

TEST(WsTreeListCtrl, CheckStatesRunDownToEnabledChildrenAndUpToTheParent) {
  EXPECT_EQ(
      KN_STOP_IDLE, RunWidgetRig([&] {
        TreeCtrlFixture f(LISTEX_STYLE_CHECK);
        TASK_ASSERT(ASSERT_NE(nullptr, f.tree));
        f.BuildSample();
        const HLISTITEM t1 = f.At({0}), c11 = f.At({0, 0}), c12 = f.At({0, 1}), c13 = f.At({0, 2});
        // Checking the last of the three children turns the parent from partly on to on, and
        // checking 12 also runs down to 121 and 1211.
        for (HLISTITEM h : {c11, c12, c13}) f.tree->SetCheckState(h, LISTEX_CHECK_ON);
        EXPECT_EQ(LISTEX_CHECK_ON, f.tree->GetCheckState(t1));
        EXPECT_EQ(LISTEX_CHECK_ON, f.tree->GetCheckState(f.At({0, 1, 0, 0})));
        f.tree->SetCheckState(c13, LISTEX_CHECK_OFF);
        EXPECT_EQ(LISTEX_CHECK_PART_ON, f.tree->GetCheckState(t1));
        // Only the direct parent is recomputed.
        f.tree->SetCheckState(f.At({0, 1, 0, 0}), LISTEX_CHECK_OFF);
        EXPECT_EQ(LISTEX_CHECK_OFF, f.tree->GetCheckState(f.At({0, 1, 0})));
        // So 12 still reads as on while the nodes below it are off. An ancestor further up cannot
        // be relied on to match its deeper descendants.
        EXPECT_EQ(LISTEX_CHECK_ON, f.tree->GetCheckState(c12));
        // A disabled child keeps its state and does not count.
        f.tree->SetAllCheckBoxItemState(LISTEX_CHECK_OFF);
        EXPECT_EQ(LISTEX_CHECK_OFF, f.tree->GetCheckState(c12));
        // 13 is disabled while it is off, so a later on state could come only from a call that
        // wrongly reached it.
        EXPECT_TRUE(f.tree->SetEnableItem(c13, FALSE));
        EXPECT_FALSE(f.tree->GetItemEnabled(c13));
        f.tree->SetCheckState(c11, LISTEX_CHECK_ON);
        // The enabled children are 11, on, and 12, off.
        EXPECT_EQ(LISTEX_CHECK_PART_ON, f.tree->GetCheckState(t1));
        f.tree->SetCheckState(c12, LISTEX_CHECK_ON);
        // 11 and 12 are on and the disabled 13 is left out; if it counted, the parent would be
        // partly on.
        EXPECT_EQ(LISTEX_CHECK_ON, f.tree->GetCheckState(t1));
        f.tree->SetCheckState(t1, LISTEX_CHECK_OFF);
        EXPECT_EQ(LISTEX_CHECK_OFF, f.tree->GetCheckState(c11));
        f.tree->SetCheckState(t1, LISTEX_CHECK_ON);
        EXPECT_EQ(LISTEX_CHECK_OFF, f.tree->GetCheckState(c13));  // disabled: kept
        EXPECT_EQ(LISTEX_CHECK_ON, f.tree->GetCheckState(f.At({0, 1, 0, 0})));
        // Unknown handles.
        EXPECT_FALSE(f.tree->SetCheckState(4242, LISTEX_CHECK_ON));
        // An unknown handle reads like an unchecked item, so this result does not prove that the
        // item exists.
        EXPECT_EQ(LISTEX_CHECK_OFF, f.tree->GetCheckState(4242));
        EXPECT_FALSE(f.tree->SetRadioCheckedItem(c11));  // no radio list
      }));
}

TEST(WsTreeListCtrl, SettingAllItemsReachesADisabledTopItemButNotADisabledChild) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([&] {
              TreeCtrlFixture f(LISTEX_STYLE_CHECK);
              TASK_ASSERT(ASSERT_NE(nullptr, f.tree));
              f.BuildSample();
              const HLISTITEM t3 = f.At({2}), c31 = f.At({2, 0}), c13 = f.At({0, 2});
              // Disabling comes before the states are set and while all of them are off, so an
              // item that ends up on was changed by the call under test.
              EXPECT_TRUE(f.tree->SetEnableItem(t3, FALSE));
              EXPECT_TRUE(f.tree->SetEnableItem(c13, FALSE));
              EXPECT_TRUE(f.tree->SetAllCheckBoxItemState(LISTEX_CHECK_ON));
              // Every top-level item takes the state as SetAllCheckBoxItemState(h)
              // gives it to h, and hands it on to its enabled descendants.
              EXPECT_EQ(LISTEX_CHECK_ON, f.tree->GetCheckState(t3));
              // A disabled top-level item does not block the way down; 31 is itself enabled and
              // takes the state.
              EXPECT_EQ(LISTEX_CHECK_ON, f.tree->GetCheckState(c31));
              EXPECT_EQ(LISTEX_CHECK_ON, f.tree->GetCheckState(f.At({0})));
              EXPECT_EQ(LISTEX_CHECK_ON, f.tree->GetCheckState(f.At({0, 1, 0, 0})));
              EXPECT_EQ(LISTEX_CHECK_OFF, f.tree->GetCheckState(c13));  // disabled child: kept
            }));
}

TEST(WsTreeListCtrl, EmptyTreeAnswersFalse) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([&] {
              TreeCtrlFixture f(LISTEX_STYLE_CHECK);
              TASK_ASSERT(ASSERT_NE(nullptr, f.tree));
              HLISTITEM h = 5;
              EXPECT_FALSE(f.tree->GetFocusedItem(&h));
              // The output is overwritten with -1 even on failure, so the 5 set above does not
              // survive.
              EXPECT_EQ(-1, h);
              EXPECT_FALSE(f.tree->SetAllCheckBoxItemState(LISTEX_CHECK_ON));
              // 2 is the handle the first item would get, but nothing has been added yet.
              EXPECT_FALSE(f.tree->GetItemEnabled(2));
              EXPECT_FALSE(f.tree->SetEnableItem(2, TRUE));
              EXPECT_EQ(LISTEX_CHECK_OFF, f.tree->GetCheckState(2));
              // No focus is reported as -1, and yet -1 must not be taken for the focused item.
              EXPECT_FALSE(f.tree->IsFocusedItem(-1));
            }));
}

TEST(WsTreeListCtrl, RadioMarkIsOneItemOfTheWholeTree) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([&] {
              TreeCtrlFixture f(LISTEX_STYLE_RADIO);
              TASK_ASSERT(ASSERT_NE(nullptr, f.tree));
              f.BuildSample();
              const HLISTITEM deep = f.At({0, 1, 0, 0}), top = f.At({1});
              EXPECT_TRUE(f.tree->SetRadioCheckedItem(deep));
              EXPECT_EQ(LISTEX_CHECK_ON, f.tree->GetCheckState(deep));
              // On a radio tree the general check call moves the single mark instead of adding a
              // second one.
              EXPECT_TRUE(f.tree->SetCheckState(top, LISTEX_CHECK_ON));
              HLISTITEM radio = -2;
              EXPECT_TRUE(f.tree->GetRadioCheckedItem(&radio));
              EXPECT_EQ(top, radio);
              int on = 0;
              for (std::vector<int> p : std::vector<std::vector<int>>{
                       {0}, {0, 0}, {0, 1}, {0, 2}, {0, 1, 0}, {0, 1, 0, 0}, {1}, {2}, {2, 0}})
                on += f.tree->GetCheckState(f.At(p)) == LISTEX_CHECK_ON;
              // All nine nodes are counted, so a mark left on 1211 or passed up to its ancestors
              // as on would give more than 1.
              EXPECT_EQ(1, on);
              // Deleting the radio-checked item clears the mark.
              EXPECT_TRUE(f.tree->DeleteItem(top));
              // The call succeeds even when no item is marked, unlike GetFocusedItem, which
              // returns FALSE without a focus. Callers have to test the handle for -1.
              EXPECT_TRUE(f.tree->GetRadioCheckedItem(&radio));
              EXPECT_EQ(-1, radio);
              // Setting all items at once is refused here, since it would break the rule of a
              // single mark.
              EXPECT_FALSE(f.tree->SetAllCheckBoxItemState(LISTEX_CHECK_ON));
            }));
}

// ---- Expand ------------------------------------------------------------------------------------

TEST(WsTreeListCtrl, ExpandKeepsLeavesCollapsedAndCollapsesDescendants) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([&] {
              TreeCtrlFixture f;
              TASK_ASSERT(ASSERT_NE(nullptr, f.tree));
              f.BuildSample();
              const HLISTITEM t1 = f.At({0}), c12 = f.At({0, 1}), leaf = f.At({1});
              // The call succeeds on an existing leaf but leaves its state alone, so success does
              // not mean that the item is now expanded.
              EXPECT_TRUE(f.tree->Expand(leaf, TRUE));
              EXPECT_FALSE(f.tree->IsExpanded(leaf));
              EXPECT_TRUE(f.tree->Expand(t1, TRUE));
              // Inner items have to be expanded after their ancestors, because expanding 1
              // collapses everything below it.
              EXPECT_TRUE(f.tree->Expand(c12, TRUE));
              EXPECT_TRUE(f.tree->IsExpanded(c12));
              EXPECT_TRUE(f.tree->Expand(t1, TRUE));  // again: the descendants collapse
              EXPECT_TRUE(f.tree->IsExpanded(t1));
              EXPECT_FALSE(f.tree->IsExpanded(c12));
              EXPECT_FALSE(f.tree->Expand(4242, TRUE));
              // The root is not reported as expanded, although its children are in view without
              // any expanding.
              EXPECT_FALSE(f.tree->IsExpanded(0));
            }));
}

// ---- The plain tree view -----------------------------------------------------------------------

TEST(WsTreeListCtrl, PlainViewDrawsVisibleNodesAcrossTheFullWidth) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([&] {
              TreeCtrlFixture f;
              TASK_ASSERT(ASSERT_NE(nullptr, f.tree));
              EXPECT_EQ(nullptr, CWsTreeListView::Create(nullptr));
              CWsTreeListView* view = CWsTreeListView::Create(f.tree);
              TASK_ASSERT(ASSERT_NE(nullptr, view));
              EXPECT_EQ(-1, view->GetStartItem2Draw());
              // The plain view starts with no item, -1, but already with depth 1, the depth of a
              // top-level item.
              EXPECT_EQ(1, view->GetStartItem2DrawPos().m_iParam1);
              // The tree must know the view before it is drawn, as the row data read below comes
              // from this view.
              f.tree->RegisterView(view);
              f.BuildSample();
              f.tree->Expand(f.At({0}), TRUE);
              f.tree->Expand(f.At({0, 1}), TRUE);
              // Drawing is what records the rows, so the checks on drawn rows have to come after
              // it.
              Mgr()->_DrawWindow(f.tree->GetHandle(), TRUE, __FILE__, __LINE__);
              const WmRect client = f.tree->GetClientRect();
              // 1, 11, 12, 121, 13, 2, 3 at 20 pixels each.
              const std::vector<intptr_t> order = {1, 11, 12, 121, 13, 2, 3};
              // Seven rows of 20 pixels take 140 of the client height. 121 is shown but not
              // expanded, so 1211 takes no row.
              EXPECT_EQ((int)order.size(), view->GetMaxItemCountInClientRect());
              for (size_t k = 0; k < order.size(); k++) {
                const LISTIEM_DRAWN_INFO& d = view->GetDrawnInfo((int)k);
                EXPECT_EQ(order[k], TagOf(f.tree->GetItemByHandle(d.posItem.m_iItem)));
                // For tree positions m_iParam1 carries the depth: 1 for item 1, 3 for item 121.
                EXPECT_EQ(f.tree->GetDepth(d.posItem.m_iItem), d.posItem.m_iParam1);
                EXPECT_EQ(client.x, d.m_rcItemRegion.x);
                EXPECT_EQ(client.w, d.m_rcItemRegion.w);
                EXPECT_EQ(client.y + 20 * (int)k, d.m_rcItemRegion.y);
              }
              HLISTITEM h = -1;
              // 65 pixels down falls in the row from 60 to 79, the fourth one, which holds 121.
              EXPECT_TRUE(view->GetTouchPressedItemHandle(10, client.y + 65, &h));
              EXPECT_EQ(f.At({0, 1, 0}), h);
              // The rows end at 140, so 190 is inside the window but below the last node.
              EXPECT_FALSE(view->GetTouchPressedItemHandle(10, client.y + 190, &h));
              EXPECT_FALSE(view->IsStyleBoxTouchPressed(10, client.y + 65, h));
              int total = 0;
              int pos = 0;
              EXPECT_TRUE(view->GetScrollPosition(f.At({0, 2}), total, pos));
              // The total is the height of the visible nodes, 7 * 20, and the position is the top
              // of 13: four rows above it make 80.
              EXPECT_EQ(140, total);
              EXPECT_EQ(80, pos);
              // Collapsing the parent of the first node to draw starts the page at it.
              EXPECT_TRUE(view->SetStartItem2Draw(view->PosOf(f.At({0, 1, 0}))));
              // This hides 121, on which the page was set to start, so the view has to find a
              // visible start or it would draw from a node that is out of view.
              f.tree->Expand(f.At({0}), FALSE);
              // The row data still describes the expanded tree until the window is drawn again.
              Mgr()->_DrawWindow(f.tree->GetHandle(), TRUE, __FILE__, __LINE__);
              EXPECT_EQ(f.At({0}), view->GetFirstDrawnItem());
              EXPECT_EQ(3, view->GetMaxItemCountInClientRect());
              // The view is unregistered before it is deleted, because the tree outlives it until
              // the fixture goes and would otherwise hold a dangling pointer.
              f.tree->RegisterView(nullptr);
              delete view;
            }));
}

}  // namespace
