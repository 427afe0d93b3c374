// Tests of what list items are built from: item positions and their order,
// element formats (ids in order, hit testing with inclusive edges and the
// larger id winning, the action-element walk), tree item nodes (clones,
// neighbour links on insert and delete, collapse of descendants) and the
// item picture cache that follows one window at a time.
#include <gtest/gtest.h>

#include <cstdint>

#include "CWsListItemFormat.h"
#include "CWsListItemMemGCManager.h"
#include "CWsListItemNode.h"
#include "CWsListItemPos.h"
#include "CWsMain.h"
#include "WsTestRig.h"

namespace {

using namespace wstest;

int g_liveItems = 0;

// An item with a tag; every copy counts while it lives.
class TagItem : public CWsListItemInterface {
 public:
  explicit TagItem(intptr_t tag) : m_tag(tag) { ++g_liveItems; }
  TagItem(const TagItem& o) : CWsListItemInterface(), m_tag(o.m_tag) { ++g_liveItems; }
  TagItem& operator=(const TagItem&) = delete;
  ~TagItem() override { --g_liveItems; }
  CWsListItemInterface* Clone() override { return new TagItem(*this); }
  BOOL DrawItem(CWsListCtrl*, HGC, WmRect&, WsListItemState, int) override { return TRUE; }
  int GetItemHeight() override { return 10; }
  BOOL SetCheckState(WsListExCheckStyle) override { return TRUE; }
  BOOL EnableItem(BOOL) override { return TRUE; }
  BOOL SetDisplayState(BOOL) override { return TRUE; }
  BOOL SetFocusableState(BOOL) override { return TRUE; }
  WsListExCheckStyle GetCheckState() override { return LISTEX_CHECK_OFF; }
  BOOL IsEnabled() override { return TRUE; }
  BOOL IsDisplayable() override { return TRUE; }
  BOOL IsFocusable() override { return TRUE; }
  BOOL SetAppInfo(void*) override { return TRUE; }
  void* GetAppInfo() override { return reinterpret_cast<void*>(m_tag); }
  BOOL DeleteBitmapCache() override { return TRUE; }

 private:
  intptr_t m_tag;
};

intptr_t TagOf(CWsListItemNodeInterface* n) {
  return n == nullptr || n->GetItem() == nullptr
             ? -1
             : reinterpret_cast<intptr_t>(n->GetItem()->GetAppInfo());
}

CWsListItemPos Pos(int item, int group, int param) {
  CWsListItemPos p;
  p.m_iItem = item;
  p.m_iGroup = group;
  p.m_iParam1 = param;
  return p;
}

// ---- Positions ---------------------------------------------------------------------------------

TEST(WsListItemPos, GroupFirstThenItemParameterIgnored) {
  const CWsListItemPos none;
  EXPECT_EQ(-1, none.m_iItem);
  EXPECT_EQ(-1, none.m_iGroup);
  EXPECT_EQ(-1, none.m_iParam1);
  EXPECT_FALSE(none.IsValid());
  EXPECT_TRUE(Pos(0, -1, -1).IsValid());
  EXPECT_TRUE(Pos(-1, 0, -1).IsValid());
  EXPECT_TRUE(Pos(5, 1, 0) > Pos(9, 0, 0));
  EXPECT_TRUE(Pos(3, 1, 0) < Pos(4, 1, 0));
  // The parameter takes no part in the order but in equality.
  EXPECT_FALSE(Pos(3, 1, 0) == Pos(3, 1, 7));
  EXPECT_TRUE(Pos(3, 1, 0) != Pos(3, 1, 7));
  EXPECT_TRUE(Pos(3, 1, 0) >= Pos(3, 1, 7));
  EXPECT_TRUE(Pos(3, 1, 0) <= Pos(3, 1, 7));
  EXPECT_FALSE(Pos(3, 1, 0) < Pos(3, 1, 7));
  CWsListItemPos copy;
  copy = Pos(2, 3, 4);
  EXPECT_TRUE(copy == Pos(2, 3, 4));
}

// ---- Element formats ---------------------------------------------------------------------------

TEST(WsListItemFormat, IdsInOrderAndHitTestWithInclusiveEdges) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([&] {
              CWsListItemFormat fmt;
              EXPECT_EQ(-1, fmt.GetFirstElement());
              EXPECT_TRUE(fmt.AddElement(5, WmRect{0, 0, 100, 20}));
              EXPECT_TRUE(fmt.AddElement(2, WmRect{10, 5, 20, 10}));
              EXPECT_TRUE(fmt.AddElement(9, WmRect{80, 0, 20, 20}));
              EXPECT_FALSE(fmt.AddElement(5, WmRect{0, 0, 1, 1}));
              EXPECT_FALSE(fmt.AddElement(-1, WmRect{0, 0, 1, 1}));
              EXPECT_FALSE(fmt.AddElement(7, static_cast<CWsListElementProperty*>(nullptr)));
              EXPECT_EQ(2, fmt.GetFirstElement());
              EXPECT_EQ(5, fmt.GetNextElement(2));
              EXPECT_EQ(9, fmt.GetNextElement(5));
              EXPECT_EQ(-1, fmt.GetNextElement(9));
              EXPECT_EQ(-1, fmt.GetNextElement(4));
              // Right and bottom edges belong to the element; the larger id wins.
              EXPECT_EQ(5, fmt.GetElement(WmPoint{30, 15}));  // inside 2 and 5
              EXPECT_EQ(9, fmt.GetElement(WmPoint{80, 20}));
              EXPECT_EQ(5, fmt.GetElement(WmPoint{79, 0}));
              EXPECT_EQ(-1, fmt.GetElement(WmPoint{101, 0}));
              // A hidden element is still hit.
              EXPECT_TRUE(fmt.SetShowState(9, FALSE));
              EXPECT_EQ(9, fmt.GetElement(WmPoint{100, 20}));
              WmRect r{0, 0, 0, 0};
              EXPECT_TRUE(fmt.GetArea(2, r));
              EXPECT_EQ(10, r.x);
              EXPECT_TRUE(fmt.SetArea(2, WmRect{1, 2, 3, 4}));
              EXPECT_TRUE(fmt.GetArea(2, r));
              EXPECT_EQ(4, r.h);
              // Element 5 moved away: the corner of 2 is its own.
              EXPECT_TRUE(fmt.SetArea(5, WmRect{40, 0, 30, 20}));
              EXPECT_EQ(2, fmt.GetElement(WmPoint{4, 6}));
              EXPECT_EQ(-1, fmt.GetElement(WmPoint{5, 7}));
              EXPECT_FALSE(fmt.GetArea(3, r));
              EXPECT_FALSE(fmt.SetArea(3, r));
              EXPECT_FALSE(fmt.SetActionElement(3, TRUE));
              EXPECT_FALSE(fmt.GetShowState(3));
              EXPECT_EQ(nullptr, fmt.GetElementProperty(3));
              CWsListElementProperty* own = new CWsListElementProperty(WmRect{0, 30, 5, 5});
              EXPECT_TRUE(fmt.AddElement(12, own));
              EXPECT_EQ(own, fmt.GetElementProperty(12));
              EXPECT_EQ(-1, fmt.GetDefaultActionElement());
            }));
}

TEST(WsListItemFormat, ActionWalkSkipsHiddenAndPlainElements) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([&] {
              CWsListItemFormat fmt;
              for (int id : {1, 2, 3, 4, 5}) fmt.AddElement(id, WmRect{id * 10, 0, 10, 10});
              fmt.SetActionElement(2, TRUE);
              fmt.SetActionElement(3, TRUE);
              fmt.SetActionElement(5, TRUE);
              fmt.SetShowState(3, FALSE);
              EXPECT_TRUE(fmt.IsActionElement(3));
              EXPECT_EQ(2, fmt.GetFirstActionElement());
              EXPECT_EQ(2, fmt.GetNextActionElement(-1));
              EXPECT_EQ(5, fmt.GetNextActionElement(2));
              EXPECT_EQ(-1, fmt.GetNextActionElement(5));
              EXPECT_EQ(-1, fmt.GetNextActionElement(7));
              EXPECT_EQ(5, fmt.GetPrevActionElement(-1));
              EXPECT_EQ(2, fmt.GetPrevActionElement(5));
              EXPECT_EQ(-1, fmt.GetPrevActionElement(2));
              EXPECT_EQ(-1, fmt.GetPrevActionElement(1));  // the first element
              EXPECT_EQ(-1, fmt.GetPrevActionElement(7));
            }));
}

// ---- Tree nodes --------------------------------------------------------------------------------

TEST(WsListItemTree, ChildrenStayLinkedAndDieWithTheirParent) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([&] {
              g_liveItems = 0;
              {
                TagItem source(0);
                CWsTreeItemNode* root = new CWsTreeItemNode(1, &source);
                TASK_ASSERT(ASSERT_NE(root, nullptr));
                EXPECT_EQ(0, root->GetParentHandle());
                EXPECT_EQ(1, root->GetHandle());
                EXPECT_NE(static_cast<CWsListItemInterface*>(&source), root->GetItem());
                CWsTreeItemNode* kids[4];
                for (int i = 0; i < 4; i++) {
                  TagItem item(10 + i);
                  kids[i] = new CWsTreeItemNode(1, 10 + i, &item);
                }
                EXPECT_FALSE(root->AttachChildItem(nullptr));
                EXPECT_TRUE(root->AttachChildItem(kids[0]));
                EXPECT_TRUE(root->AttachChildItem(kids[2]));
                EXPECT_TRUE(root->InsertChildItem(kids[1], 1));
                EXPECT_FALSE(root->InsertChildItem(kids[3], 4));
                EXPECT_TRUE(root->InsertChildItem(kids[3], 3));
                EXPECT_EQ(4, root->GetChildItemCount());
                for (int i = 0; i < 4; i++) EXPECT_EQ(10 + i, TagOf(root->GetChildItemNode(i)));
                EXPECT_EQ(nullptr, root->GetChildItemNode(4));
                EXPECT_EQ(kids[1], kids[0]->GetNextItem());
                EXPECT_EQ(kids[0], kids[1]->GetPrevItem());
                EXPECT_EQ(kids[2], kids[1]->GetNextItem());
                EXPECT_EQ(kids[3], kids[2]->GetNextItem());
                EXPECT_EQ(nullptr, kids[0]->GetPrevItem());
                // Deleting a middle child links its neighbours both ways.
                EXPECT_TRUE(root->DeleteChildItemNode(1));
                EXPECT_FALSE(root->DeleteChildItemNode(3));
                EXPECT_EQ(kids[2], kids[0]->GetNextItem());
                EXPECT_EQ(kids[0], kids[2]->GetPrevItem());
                // Collapse reaches every descendant.
                TagItem g(99);
                CWsTreeItemNode* grand = new CWsTreeItemNode(12, 99, &g);
                kids[2]->AttachChildItem(grand);
                kids[2]->Expand(TRUE, FALSE);
                grand->Expand(TRUE, FALSE);
                EXPECT_TRUE(root->Expand(TRUE, FALSE));
                EXPECT_TRUE(root->IsExpanded());
                EXPECT_FALSE(kids[2]->IsExpanded());
                EXPECT_FALSE(grand->IsExpanded());
                delete root;
              }
              EXPECT_EQ(0, g_liveItems);
            }));
}

// ---- Picture cache -----------------------------------------------------------------------------

TEST(WsListItemMemGC, PicturesOfOneWindowAtATime) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([&] {
              harness::ExpectHeapBlocksLeft();  // the main windows' blocks of the window core
              CWsMain* m1 = CWsMain::Create(hDefaultMain, SCREEN_0, MAIN_STYLE_NORMAL, 0, 0,
                                            240, 320);
              CWsMain* m2 = CWsMain::Create(hDefaultMain, SCREEN_0, MAIN_STYLE_NORMAL, 0, 0,
                                            240, 320);
              TASK_ASSERT(ASSERT_NE(m1, nullptr));
              TASK_ASSERT(ASSERT_NE(m2, nullptr));
              CWsListItemMemGCManager* cache = CWsListItemMemGCManager::GetInstance();
              EXPECT_EQ(cache, CWsListItemMemGCManager::GetInstance());
              TagItem a(1), b(2);
              const HWIN h1 = m1->GetHandle(), h2 = m2->GetHandle();
              EXPECT_EQ(-1, cache->CreateMemGC(-1, &a, WmRect{0, 0, 10, 10}));
              const HGC ga = cache->CreateMemGC(h1, &a, WmRect{0, 0, 100, 20});
              const HGC gb = cache->CreateMemGC(h1, &b, WmRect{0, 20, 100, 20});
              EXPECT_NE(-1, ga);
              EXPECT_NE(-1, gb);
              EXPECT_EQ(h1, cache->GetOwnerWindow());
              EXPECT_EQ(ga, cache->GetMemGC(h1, &a));
              EXPECT_EQ(2, cache->GetCachedCount());
              // A new picture of the same item replaces the old one.
              const HGC ga2 = cache->CreateMemGC(h1, &a, WmRect{0, 0, 100, 30});
              EXPECT_NE(-1, ga2);
              EXPECT_EQ(ga2, cache->GetMemGC(h1, &a));
              EXPECT_EQ(2, cache->GetCachedCount());
              cache->DeleteMemGC(&b);
              cache->DeleteMemGC(nullptr);
              EXPECT_EQ(-1, cache->GetMemGC(h1, &b));
              EXPECT_EQ(1, cache->GetCachedCount());
              // Another window discards every picture of the first.
              EXPECT_EQ(-1, cache->GetMemGC(h2, &a));
              EXPECT_EQ(h2, cache->GetOwnerWindow());
              EXPECT_EQ(0, cache->GetCachedCount());
              EXPECT_NE(-1, cache->CreateMemGC(h2, &b, WmRect{0, 0, 50, 10}));
              cache->ClearMemGC(h1);
              EXPECT_EQ(1, cache->GetCachedCount());
              cache->ClearMemGC(h2);
              EXPECT_EQ(0, cache->GetCachedCount());
              EXPECT_EQ(-1, cache->GetOwnerWindow());
              WmManagerDestroyWindow(Mgr(), h1, TRUE, FALSE);
              WmManagerDestroyWindow(Mgr(), h2, TRUE, FALSE);
            }));
}

}  // namespace
