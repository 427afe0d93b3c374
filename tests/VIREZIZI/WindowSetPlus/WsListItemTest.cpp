// Tests of what list items are built from: item positions and their order,
// element formats (ids in order, hit testing with inclusive edges and the
// larger id winning, the action-element walk), tree item nodes (clones,
// neighbour links on insert and delete, collapse of descendants), the
// item picture cache that follows one window at a time, and the element
// item: its element rules, clones with their own texts, its looks in the
// three states (goldens of text, bitmap, check and radio elements, hidden
// elements, disabled items, application texts with their fallbacks) and
// its pictures kept in and put back from the cache.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "CWsListCtrl.h"
#include "CWsListItem.h"
#include "CWsListItemFormat.h"
#include "CWsListItemMemGCManager.h"
#include "CWsListItemNode.h"
#include "CWsListItemPos.h"
#include "CWsListView.h"
#include "CWsMain.h"
#include "WmGrpInterfaceCIF.h"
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

intptr_t ItemTagOf(CWsListItemNodeInterface* n) {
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
                for (int i = 0; i < 4; i++) EXPECT_EQ(10 + i, ItemTagOf(root->GetChildItemNode(i)));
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
  EXPECT_EQ(
      KN_STOP_IDLE, RunWidgetRig([&] {
        harness::ExpectHeapBlocksLeft();  // the main windows' blocks of the window core
        CWsMain* m1 = CWsMain::Create(hDefaultMain, SCREEN_0, MAIN_STYLE_NORMAL, 0, 0, 240, 320);
        CWsMain* m2 = CWsMain::Create(hDefaultMain, SCREEN_0, MAIN_STYLE_NORMAL, 0, 0, 240, 320);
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

// ---- Element items -----------------------------------------------------------------------------

std::vector<MCHAR> ListItemText(const char* s) {
  std::vector<MCHAR> t;
  for (; *s != 0; ++s) t.push_back((MCHAR)(unsigned char)*s);
  t.push_back(0);
  return t;
}

std::string ListItemNarrow(const MCHAR* t) {
  std::string s;
  for (; t != nullptr && *t != 0; ++t) s.push_back((char)*t);
  return s;
}

// Element ids of the test format: a title, a sub-title, a picture and a mark.
constexpr int kListItemTitle = 1, kSub = 2, kPicture = 3, kMark = 4;
constexpr int kListItemItemH = 48, kListW = 240;

void FillFormat(CWsListItemFormat& fmt) {
  fmt.AddElement(kListItemTitle, WmRect{36, 4, 150, 22});
  fmt.AddElement(kSub, WmRect{36, 26, 150, 20});
  fmt.AddElement(kPicture, WmRect{8, 14, 20, 20});
  fmt.AddElement(kMark, WmRect{196, 0, 40, kListItemItemH});
}

// A 20 x 20 picture: a red square with a yellow diagonal.
struct ListItemPicture {
  std::vector<COLOR> px = std::vector<COLOR>(400, 0xF800);
  WmBitmap bmp{};
  ListItemPicture() {
    for (int i = 0; i < 20; i++) px[(size_t)i * 20 + (size_t)i] = 0xFFE0;
    bmp.type = WM_BITMAP_ALLOC_BY_USER;
    bmp.compressType = COMPRESS_NONE;
    bmp.rectW = 20;
    bmp.rectH = 20;
    bmp.bitsPerPixel = 16;
    bmp.pBits = px.data();
  }
};

// A list window of the given style in a new main window, and a window GC of
// it to draw items into; the main window goes at the end.
struct ItemCanvas {
  HWIN main = -1;
  CWsListCtrl* list = nullptr;
  HGC gc = -1;
  int w = kListW;  // the client width, the width the views give items
  explicit ItemCanvas(int style, int h = 3 * kListItemItemH) {
    CWsLibSetDefaultlValue();
    CWsMain* m = CWsMain::Create(hDefaultMain, SCREEN_0,
                                 MAIN_STYLE_NORMAL | MAIN_STYLE_DISPLAY_DIRECTION, 0, 0, 240, 320);
    if (m == nullptr) return;
    main = m->GetHandle();
    list = CWsListCtrl::Create(main, style, 0, 40, kListW, h);
    if (list == nullptr) return;
    // The list's own colours (its colour map comes before the scheme's,
    // whose list entries share one colour): white texts on the focus
    // colour, dark grey texts on the list's background, greys for disabled.
    list->SetColorConfig(WS_COLOR_LIST_FOCUS_TEXT, 0xFFFF);
    list->SetColorConfig(WS_COLOR_LIST_NOFOCUS_TEXT, 0x2104);
    list->SetColorConfig(WS_COLOR_LIST_DISABLE, 0x8410);
    list->SetColorConfig(WS_COLOR_LIST_FOCUS_DISABLE, 0xC618);
    list->SetBgColor(0xEF5D);
    gc = WmCreateWindowGC(list->GetHandle());
    w = list->GetClientRect().w;
    // The list's background as its view lays it before the items.
    WmDrawFilledRect(gc, list->GetBgColor(), 0, 0, 240, 320);
  }
  ~ItemCanvas() {
    if (gc != -1) WmDeleteGC(gc);
    if (main != -1 && Mgr()->IsWindowValid(main)) WmManagerDestroyWindow(Mgr(), main, TRUE, FALSE);
  }
  BOOL Draw(CWsListItem& item, int y, WsListItemState state, int width = -1) {
    WmRect rc{0, y, width < 0 ? w : width, 0};
    const BOOL ok = item.DrawItem(list, gc, rc, state, 0);
    EXPECT_EQ(item.GetItemHeight(), rc.h);
    return ok;
  }
  COLOR Px(int x, int y) {
    COLOR32 c = 0;
    EXPECT_TRUE(WmGetPixel(gc, x, y, &c));
    return (COLOR)c;
  }
};

TEST(WsListItem, ElementsNeedAFormatAKnownIdAndContent) {
  EXPECT_EQ(
      KN_STOP_IDLE, RunWidgetRig([&] {
        const int before = LiveHeapBlocks();
        {
          CWsListItemFormat fmt;
          FillFormat(fmt);
          ListItemPicture pic;
          CWsListItem item(kListItemItemH);
          EXPECT_EQ(kListItemItemH, item.GetItemHeight());
          EXPECT_TRUE(item.IsEnabled());
          EXPECT_TRUE(item.IsFocusable());
          EXPECT_TRUE(item.IsDisplayable());
          EXPECT_EQ(LISTEX_CHECK_OFF, item.GetCheckState());
          EXPECT_EQ(nullptr, item.GetAppInfo());
          EXPECT_TRUE(item.IsChanged());
          // Without a format nothing can be added.
          EXPECT_FALSE(item.AddElement(kListItemTitle, ListItemText("Title").data()));
          EXPECT_EQ(-1, item.GetElement(WmPoint{40, 10}));
          EXPECT_TRUE(item.SetItemFormat(&fmt));
          EXPECT_EQ(&fmt, item.GetItemFormat());
          EXPECT_TRUE(item.AddElement(kListItemTitle, ListItemText("Title").data()));
          EXPECT_FALSE(item.AddElement(kListItemTitle, ListItemText("Again").data()));  // id taken
          EXPECT_FALSE(item.AddElement(9, ListItemText("No such").data()));  // not in the format
          EXPECT_FALSE(item.AddElement(kSub, static_cast<const MCHAR*>(nullptr)));
          EXPECT_FALSE(item.AddElement(kSub, (HTEXT)-1, (HTEXT)-1, (HTEXT)-1));
          EXPECT_FALSE(item.AddElement(kPicture, static_cast<WmBitmap*>(nullptr)));
          EXPECT_FALSE(item.AddElement(kPicture, static_cast<CWsListElementInterface*>(nullptr)));
          EXPECT_TRUE(item.AddElement(kPicture, &pic.bmp));
          EXPECT_TRUE(item.AddCheckBox(kMark, LIST_RADIO));
          EXPECT_EQ(ELEMENT_RADIO, item.FindItemElement(kMark)->elementType);
          EXPECT_TRUE(item.HasElement(kListItemTitle));
          EXPECT_FALSE(item.HasElement(kSub));
          MCHAR* text = nullptr;
          EXPECT_TRUE(item.GetElement(kListItemTitle, &text));
          EXPECT_EQ("Title", ListItemNarrow(text));
          EXPECT_FALSE(item.GetElement(kPicture, &text));  // not a text
          WmBitmap *n = nullptr, *sel = &pic.bmp;
          EXPECT_TRUE(item.GetElement(kPicture, &n, &sel));
          EXPECT_EQ(&pic.bmp, n);
          EXPECT_EQ(nullptr, sel);
          EXPECT_FALSE(item.GetElement(kListItemTitle, &n));
          // Set replaces only what is there.
          EXPECT_FALSE(item.SetElement(kSub, ListItemText("Sub").data()));
          EXPECT_TRUE(item.SetElement(kListItemTitle, ListItemText("New title").data()));
          EXPECT_TRUE(item.GetElement(kListItemTitle, &text));
          EXPECT_EQ("New title", ListItemNarrow(text));
          EXPECT_TRUE(item.DeleteElement(kMark));
          EXPECT_FALSE(item.DeleteElement(kMark));
          EXPECT_EQ(kMark, item.GetElement(WmPoint{236, 48}));  // the format's, edges inclusive
          // Flag setters mark a change only when the value changes; the
          // display state never does.
          item.SetRedrawItem(FALSE);
          EXPECT_TRUE(item.EnableItem(TRUE));
          EXPECT_TRUE(item.SetFocusableState(TRUE));
          EXPECT_TRUE(item.SetCheckState(LISTEX_CHECK_OFF));
          EXPECT_TRUE(item.SetDisplayState(FALSE));
          EXPECT_FALSE(item.IsChanged());
          EXPECT_TRUE(item.SetCheckState(LISTEX_CHECK_ON));
          EXPECT_TRUE(item.IsChanged());
          item.SetRedrawItem(FALSE);
          EXPECT_TRUE(item.SetItemBgBitmap(LIST_ITEM_STATE_FOCUSED, &pic.bmp));
          EXPECT_TRUE(item.IsChanged());
          EXPECT_EQ(&pic.bmp, item.GetItemBgBitmap(LIST_ITEM_STATE_FOCUSED));
          EXPECT_FALSE(item.SetItemBgBitmap(LIST_ITEM_STATE_MAX, &pic.bmp));
          int tag = 7;
          EXPECT_TRUE(item.SetAppInfo(&tag));
          EXPECT_EQ(&tag, item.GetAppInfo());

          // A clone owns its own copy of the owned text.
          CWsListItem* clone = static_cast<CWsListItem*>(item.Clone());
          TASK_ASSERT(ASSERT_NE(nullptr, clone));
          {
            CWsListItem* source = static_cast<CWsListItem*>(item.Clone());
            TASK_ASSERT(ASSERT_NE(nullptr, source));
            CWsListItem* copy = static_cast<CWsListItem*>(source->Clone());
            delete source;
            MCHAR* kept = nullptr;
            EXPECT_TRUE(copy->GetElement(kListItemTitle, &kept));
            EXPECT_EQ("New title", ListItemNarrow(kept));
            EXPECT_EQ(&tag, copy->GetAppInfo());
            EXPECT_EQ(&fmt, copy->GetItemFormat());
            EXPECT_EQ(LISTEX_CHECK_ON, copy->GetCheckState());
            EXPECT_FALSE(copy->IsDisplayable());
            EXPECT_TRUE(copy->IsChanged());
            delete copy;
          }
          HTEXT mine = -1, theirs = -1;
          mine = item.FindItemElement(kListItemTitle)->elementData.text.hText[0];
          theirs = clone->FindItemElement(kListItemTitle)->elementData.text.hText[0];
          EXPECT_NE(mine, theirs);
          delete clone;
          // Application texts stay the application's.
          const HTEXT app = WmTextCreate(ListItemText("App").data(), -1, WM_SRC_DYNAMIC);
          EXPECT_TRUE(item.AddElement(kSub, app));
          EXPECT_TRUE(item.DeleteElement(kSub));
          EXPECT_TRUE(WmTextIsValid(app));
          WmTextDestroy(app);
        }
        EXPECT_EQ(before, LiveHeapBlocks());
      }));
}

// Builds an item of the test format with a title, a sub-title, the picture
// and a mark of the given kind.
void MakeItem(CWsListItem& item, CWsListItemFormat& fmt, ListItemPicture& pic, const char* title,
              const char* sub, WsCheckBoxStyle mark) {
  item.SetItemFormat(&fmt);
  item.AddElement(kListItemTitle, ListItemText(title).data());
  item.AddElement(kSub, ListItemText(sub).data());
  item.AddElement(kPicture, &pic.bmp);
  item.AddCheckBox(kMark, mark);
}

TEST(WsListItem, CheckItemInItsThreeStatesGolden) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([&] {
              harness::ExpectHeapBlocksLeft();  // the main window's blocks of the window core
              ItemCanvas c(LISTEX_STYLE_CHECK);
              TASK_ASSERT(ASSERT_NE(-1, c.gc));
              CWsListItemFormat fmt;
              FillFormat(fmt);
              ListItemPicture pic;
              CWsListItem item(kListItemItemH);
              MakeItem(item, fmt, pic, "Wi-Fi", "Connected to Home", LIST_CHECK);
              item.SetCheckState(LISTEX_CHECK_ON);
              EXPECT_TRUE(c.Draw(item, 0, LIST_ITEM_STATE_NORMAL));
              EXPECT_TRUE(c.Draw(item, kListItemItemH, LIST_ITEM_STATE_SELECTED));
              EXPECT_TRUE(c.Draw(item, 2 * kListItemItemH, LIST_ITEM_STATE_FOCUSED));
              EXPECT_TRUE(GcMatches(GOLDEN_DIR "/listitem_check_states.png", c.gc, c.w,
                                    3 * kListItemItemH));
              EXPECT_TRUE(WsLines("missing").empty());
            }));
}

TEST(WsListItem, RadioItemInItsThreeStatesGolden) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([&] {
              harness::ExpectHeapBlocksLeft();
              ItemCanvas c(LISTEX_STYLE_RADIO);
              TASK_ASSERT(ASSERT_NE(-1, c.gc));
              CWsListItemFormat fmt;
              FillFormat(fmt);
              ListItemPicture pic;
              CWsListItem item(kListItemItemH);
              MakeItem(item, fmt, pic, "Ring tone", "Marimba", LIST_RADIO);
              item.SetCheckState(LISTEX_CHECK_ON);
              EXPECT_TRUE(c.Draw(item, 0, LIST_ITEM_STATE_NORMAL));
              EXPECT_TRUE(c.Draw(item, kListItemItemH, LIST_ITEM_STATE_SELECTED));
              EXPECT_TRUE(c.Draw(item, 2 * kListItemItemH, LIST_ITEM_STATE_FOCUSED));
              EXPECT_TRUE(GcMatches(GOLDEN_DIR "/listitem_radio_states.png", c.gc, c.w,
                                    3 * kListItemItemH));
              // A check box is not drawn in a radio list: the item without its
              // radio mark equals one with only a check box.
              CWsListItem plain(kListItemItemH);
              MakeItem(plain, fmt, pic, "Ring tone", "Marimba", LIST_CHECK);
              plain.SetCheckState(LISTEX_CHECK_ON);
              WmDrawFilledRect(c.gc, c.list->GetBgColor(), 0, 0, c.w, kListItemItemH);
              EXPECT_TRUE(c.Draw(plain, 0, LIST_ITEM_STATE_NORMAL));
              EXPECT_EQ(c.Px(5, 5), c.Px(216, 24));
            }));
}

TEST(WsListItem, HiddenElementsDisabledItemsAndApplicationTextsGolden) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([&] {
              harness::ExpectHeapBlocksLeft();
              ItemCanvas c(LISTEX_STYLE_CHECK);
              TASK_ASSERT(ASSERT_NE(-1, c.gc));
              CWsListItemFormat fmt;
              FillFormat(fmt);
              ListItemPicture pic;
              // Row 1: the sub-title and the picture hidden by the format.
              CWsListItem a(kListItemItemH);
              MakeItem(a, fmt, pic, "Bluetooth", "Hidden sub-title", LIST_CHECK);
              fmt.SetShowState(kSub, FALSE);
              fmt.SetShowState(kPicture, FALSE);
              EXPECT_TRUE(c.Draw(a, 0, LIST_ITEM_STATE_NORMAL));
              fmt.SetShowState(kSub, TRUE);
              fmt.SetShowState(kPicture, TRUE);
              // Row 2: a disabled, part-checked item, focused.
              CWsListItem b(kListItemItemH);
              MakeItem(b, fmt, pic, "Roaming", "Not available", LIST_CHECK);
              b.EnableItem(FALSE);
              b.SetCheckState(LISTEX_CHECK_PART_ON);
              EXPECT_TRUE(c.Draw(b, kListItemItemH, LIST_ITEM_STATE_FOCUSED));
              // Row 3: application texts without a focused-state text: the
              // focused item shows the selected text ("Selected").
              const HTEXT hN = WmTextCreate(ListItemText("Normal").data(), -1, WM_SRC_DYNAMIC);
              const HTEXT hS = WmTextCreate(ListItemText("Selected").data(), -1, WM_SRC_DYNAMIC);
              // Application texts draw as the application set them up.
              WmTextSetFontFgColor(hN, 0x07E0);
              WmTextSetFontFgColor(hS, 0xFFE0);
              WmTextSetFont(hS, c.list->GetFont());
              CWsListItem d(kListItemItemH);
              d.SetItemFormat(&fmt);
              EXPECT_TRUE(d.AddElement(kListItemTitle, hN, hS, (HTEXT)-1));
              EXPECT_TRUE(d.AddElement(kSub, hN));  // only a normal text: shown in every state
              EXPECT_TRUE(c.Draw(d, 2 * kListItemItemH, LIST_ITEM_STATE_FOCUSED));
              EXPECT_TRUE(GcMatches(GOLDEN_DIR "/listitem_hidden_disabled.png", c.gc, c.w,
                                    3 * kListItemItemH));
              WmTextDestroy(hN);
              WmTextDestroy(hS);
            }));
}

TEST(WsListItem, DrawingNeedsAListAContextAndAFormat) {
  EXPECT_EQ(
      KN_STOP_IDLE, RunWidgetRig([&] {
        harness::ExpectHeapBlocksLeft();
        ItemCanvas c(0);
        TASK_ASSERT(ASSERT_NE(-1, c.gc));
        CWsListItem item(kListItemItemH);
        WmRect rc{0, 0, c.w, 0};
        EXPECT_FALSE(item.DrawItem(c.list, c.gc, rc, LIST_ITEM_STATE_NORMAL, 0));  // no format
        CWsListItemFormat fmt;
        FillFormat(fmt);
        item.SetItemFormat(&fmt);
        EXPECT_FALSE(item.DrawItem(nullptr, c.gc, rc, LIST_ITEM_STATE_NORMAL, 0));
        EXPECT_FALSE(item.DrawItem(c.list, -1, rc, LIST_ITEM_STATE_NORMAL, 0));
        // An item without elements draws its background only.
        EXPECT_TRUE(item.DrawItem(c.list, c.gc, rc, LIST_ITEM_STATE_SELECTED, 0));
        EXPECT_EQ(kListItemItemH, rc.h);
        EXPECT_EQ(WsGetColor(c.list, WS_COLOR_LIST_FOCUS_INNER), c.Px(100, 20));
        EXPECT_EQ(CWsLibGetSysColor(184), c.Px(100, 0));  // the top bevel line
        EXPECT_EQ(CWsColorConfig::GetWindowColor(219), c.Px(100, kListItemItemH - 1));
      }));
}

// An application drawing object: counts its draws and fills its rectangle.
class Swatch : public CWsListElementInterface {
 public:
  int draws = 0;
  WsListItemState lastState = LIST_ITEM_STATE_MAX;
  WmRect lastRect{0, 0, 0, 0};
  BOOL DrawElement(CWsListCtrl*, HGC hGC, WmRect& rc, WsListItemState state) override {
    ++draws;
    lastState = state;
    lastRect = rc;
    return WmDrawFilledRect(hGC, 0x07E0, rc.x, rc.y, rc.w, rc.h);
  }
};

TEST(WsListItem, PictureCacheServesUnchangedItemsAndRedrawsChangedOnes) {
  EXPECT_EQ(
      KN_STOP_IDLE, RunWidgetRig([&] {
        harness::ExpectHeapBlocksLeft();
        ItemCanvas c(LISTEX_STYLE_CHECK);
        TASK_ASSERT(ASSERT_NE(-1, c.gc));
        CWsListItemMemGCManager* cache = CWsListItemMemGCManager::GetInstance();
        const HWIN hList = c.list->GetHandle();
        CWsListItemFormat fmt;
        FillFormat(fmt);
        Swatch swatch;
        const int blocksBefore = LiveHeapBlocks();
        {
          CWsListItem item(kListItemItemH);
          item.SetItemFormat(&fmt);
          item.AddElement(kListItemTitle, ListItemText("Cached").data());
          EXPECT_TRUE(item.AddElement(kPicture, &swatch));
          EXPECT_TRUE(c.Draw(item, 0, LIST_ITEM_STATE_NORMAL));
          EXPECT_EQ(1, swatch.draws);
          EXPECT_EQ(8, swatch.lastRect.x);
          EXPECT_EQ(14, swatch.lastRect.y);
          EXPECT_FALSE(item.IsChanged());
          EXPECT_EQ(1, cache->GetCachedCount());
          const HGC pic = cache->GetMemGC(hList, &item);
          TASK_ASSERT(ASSERT_NE(-1, pic));
          // Mark the cached picture: a draw that shows the mark came
          // from the cache.
          auto markCache = [&] {
            const HGC h = cache->GetMemGC(hList, &item);
            TASK_ASSERT(ASSERT_NE(-1, h));
            WmDrawFilledRect(h, 0xF800, 100, 30, 4, 4);
          };
          auto fromCache = [&] { return c.Px(101, 31) == 0xF800; };
          markCache();
          EXPECT_TRUE(c.Draw(item, 0, LIST_ITEM_STATE_NORMAL));
          EXPECT_TRUE(fromCache());
          EXPECT_EQ(1, swatch.draws);
          // At another place the same picture is put back there.
          EXPECT_TRUE(c.Draw(item, kListItemItemH, LIST_ITEM_STATE_NORMAL));
          EXPECT_EQ(0xF800, c.Px(101, kListItemItemH + 31));
          EXPECT_EQ(1, swatch.draws);
          // Another state is drawn anew (and becomes the cached one).
          EXPECT_TRUE(c.Draw(item, 0, LIST_ITEM_STATE_FOCUSED));
          EXPECT_FALSE(fromCache());
          EXPECT_EQ(2, swatch.draws);
          EXPECT_EQ(LIST_ITEM_STATE_FOCUSED, item.GetCachedState());
          // A plain (non-action) element takes the item's state.
          EXPECT_EQ(LIST_ITEM_STATE_FOCUSED, swatch.lastState);
          // Changes that redraw: an element, the format, the size, the
          // flags, an explicit request.
          struct Change {
            const char* what;
            std::function<void()> apply;
          };
          const std::vector<Change> changes = {
              {"element", [&] { item.SetElement(kListItemTitle, ListItemText("Changed").data()); }},
              {"hidden element", [&] { fmt.SetShowState(kPicture, FALSE); }},
              {"shown again", [&] { fmt.SetShowState(kPicture, TRUE); }},
              {"moved element",
               [&] {
                 fmt.SetArea(kListItemTitle, WmRect{40, 4, 140, 22});
               }},
              {"height", [&] { item.SetItemHeight(kListItemItemH - 2); }},
              {"enable", [&] { item.EnableItem(FALSE); }},
              {"request", [&] { item.SetRedrawItem(TRUE); }},
              {"dropped picture", [&] { item.DeleteBitmapCache(); }},
          };
          for (const Change& ch : changes) {
            EXPECT_TRUE(c.Draw(item, 0, LIST_ITEM_STATE_FOCUSED)) << ch.what;
            markCache();
            EXPECT_TRUE(c.Draw(item, 0, LIST_ITEM_STATE_FOCUSED)) << ch.what;
            EXPECT_TRUE(fromCache()) << ch.what << ": unchanged";
            ch.apply();
            const int draws = swatch.draws;
            EXPECT_TRUE(c.Draw(item, 0, LIST_ITEM_STATE_FOCUSED)) << ch.what;
            EXPECT_FALSE(fromCache()) << ch.what << ": changed";
            EXPECT_EQ(draws + (fmt.GetShowState(kPicture) ? 1 : 0), swatch.draws) << ch.what;
          }
          // A wider place is drawn anew.
          markCache();
          EXPECT_TRUE(c.Draw(item, 0, LIST_ITEM_STATE_FOCUSED, c.w - 20));
          EXPECT_FALSE(fromCache());
          // The display state does not change the look.
          markCache();
          item.SetDisplayState(FALSE);
          EXPECT_TRUE(c.Draw(item, 0, LIST_ITEM_STATE_FOCUSED, c.w - 20));
          EXPECT_TRUE(fromCache());
          EXPECT_EQ(1, cache->GetCachedCount());
        }
        // A deleted item takes its picture with it.
        EXPECT_EQ(0, cache->GetCachedCount());
        EXPECT_EQ(blocksBefore, LiveHeapBlocks());  // its texts and pictures gone
      }));
}

TEST(WsListItem, SeeThroughListsAreNeverServedFromTheCache) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([&] {
              harness::ExpectHeapBlocksLeft();
              for (int style : {LISTEX_STYLE_TRANSPARENT_BG, LISTEX_STYLE_ALPHABLENDING_BG,
                                LISTEX_STYLE_BITMAP_BG}) {
                ItemCanvas c(style);
                TASK_ASSERT(ASSERT_NE(-1, c.gc));
                CWsListItemFormat fmt;
                FillFormat(fmt);
                Swatch swatch;
                CWsListItem item(kListItemItemH);
                item.SetItemFormat(&fmt);
                item.AddElement(kPicture, &swatch);
                EXPECT_TRUE(c.Draw(item, 0, LIST_ITEM_STATE_SELECTED));
                EXPECT_TRUE(c.Draw(item, 0, LIST_ITEM_STATE_SELECTED));
                EXPECT_EQ(2, swatch.draws) << style;
                EXPECT_EQ(0, CWsListItemMemGCManager::GetInstance()->GetCachedCount());
              }
            }));
}

// The transparent background lays the white check pattern over the item's
// colour.
TEST(WsListItem, TransparentBackgroundIsCheckPatterned) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([&] {
              harness::ExpectHeapBlocksLeft();
              ItemCanvas c(LISTEX_STYLE_TRANSPARENT_BG);
              TASK_ASSERT(ASSERT_NE(-1, c.gc));
              CWsListItemFormat fmt;
              FillFormat(fmt);
              CWsListItem item(kListItemItemH);
              item.SetItemFormat(&fmt);
              EXPECT_TRUE(c.Draw(item, 0, LIST_ITEM_STATE_NORMAL));
              const COLOR bg = c.list->GetBgColor();
              EXPECT_EQ(0xFFFF, c.Px(11, 20));
              EXPECT_EQ(bg, c.Px(10, 20));
              EXPECT_EQ(bg, c.Px(11, 21));
            }));
}

// Items kept by a list with a general view: every drawn item leaves its
// picture in the cache; when the window goes, the window system takes the
// pictures' contexts with it and the items, deleted after, leave them be.
TEST(WsListItem, PicturesOfAListGoWithItsWindow) {
  EXPECT_EQ(
      KN_STOP_IDLE, RunWidgetRig([&] {
        harness::ExpectHeapBlocksLeft();
        ItemCanvas c(0, 200);
        TASK_ASSERT(ASSERT_NE(-1, c.gc));
        CWsListView* view = new CWsListView(c.list);
        c.list->RegisterView(view);
        CWsListItemFormat fmt;
        FillFormat(fmt);
        for (int i = 0; i < 3; i++) {
          CWsListItem item(kListItemItemH);
          item.SetItemFormat(&fmt);
          item.AddElement(kListItemTitle, ListItemText("Row").data());
          TASK_ASSERT(ASSERT_TRUE(c.list->AddItem(&item)));
        }
        EXPECT_EQ(0, CWsListItemMemGCManager::GetInstance()->GetCachedCount());
        Mgr()->_DrawWindow(c.list->GetHandle(), TRUE, __FILE__, __LINE__);
        EXPECT_EQ(3, CWsListItemMemGCManager::GetInstance()->GetCachedCount());
        EXPECT_EQ(c.list->GetHandle(), CWsListItemMemGCManager::GetInstance()->GetOwnerWindow());
        // A second pass puts the same pictures back.
        CWsListItem* first = static_cast<CWsListItem*>(c.list->GetItem(0));
        const HGC picture =
            CWsListItemMemGCManager::GetInstance()->GetMemGC(c.list->GetHandle(), first);
        Mgr()->_DrawWindow(c.list->GetHandle(), TRUE, __FILE__, __LINE__);
        EXPECT_EQ(picture,
                  CWsListItemMemGCManager::GetInstance()->GetMemGC(c.list->GetHandle(), first));
        c.list->RegisterView(nullptr);
        delete view;
        WmDeleteGC(c.gc);
        c.gc = -1;
        WmManagerDestroyWindow(Mgr(), c.main, TRUE, FALSE);
        c.main = -1;
        EXPECT_EQ(0, CWsListItemMemGCManager::GetInstance()->GetCachedCount());
      }));
}

// One list keeps at most 30 pictures (one draw pass), whatever its view
// drops; the items beyond are drawn, not kept.
TEST(WsListItem, OneListKeepsAtMostThirtyPictures) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([&] {
              harness::ExpectHeapBlocksLeft();
              ItemCanvas c(0);
              TASK_ASSERT(ASSERT_NE(-1, c.gc));
              CWsListItemFormat fmt;
              fmt.AddElement(kListItemTitle, WmRect{0, 0, 20, 4});
              std::vector<std::unique_ptr<CWsListItem>> items;
              for (int i = 0; i < 35; i++) {
                items.emplace_back(new CWsListItem(4));
                items.back()->SetItemFormat(&fmt);
                EXPECT_TRUE(c.Draw(*items.back(), 4 * i, LIST_ITEM_STATE_NORMAL));
              }
              EXPECT_EQ(30, CWsListItemMemGCManager::GetInstance()->GetCachedCount());
              EXPECT_FALSE(items[29]->IsChanged());
              EXPECT_TRUE(items[30]->IsChanged());
              // A dropped picture makes room for another.
              items[0]->DeleteBitmapCache();
              EXPECT_TRUE(c.Draw(*items[34], 4 * 34, LIST_ITEM_STATE_NORMAL));
              EXPECT_FALSE(items[34]->IsChanged());
              EXPECT_EQ(30, CWsListItemMemGCManager::GetInstance()->GetCachedCount());
              items.clear();
              EXPECT_EQ(0, CWsListItemMemGCManager::GetInstance()->GetCachedCount());
            }));
}

}  // namespace
