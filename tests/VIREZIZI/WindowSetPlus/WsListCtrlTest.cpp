// Tests of the list model: creation with its hidden scroll bar, the item
// store (clones owned by the list), focus rules on a touch screen, the
// refused focus index at the count and the focus that leaves an emptied
// list, removal order (destroy notification, then the application's
// release), radio and check states, the application hooks, and the
// block-load exchange with an application that answers the requests.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "CWsListCtrl.h"
#include "CWsListCtrlListener.h"
#include "CWsMain.h"
#include "CWsScrollControl.h"
#include "WsListTestSupport.h"
#include "WsTestRig.h"

namespace {

using namespace wstest;
using namespace wslisttest;

// Clones alive (made by the list through Clone and not yet deleted).
int g_liveClones = 0;

// A plain item: a height, the flags, the application pointer.
class TestItem : public FlagItem {
 public:
  // The tag travels as the application pointer, so it can be read back through GetAppInfo. An item
  // built here keeps m_clone false and never enters g_liveClones.
  explicit TestItem(int height, intptr_t tag = 0)
      : m_height(height), m_appInfo(reinterpret_cast<void*>(tag)) {}
  // The one place that sets m_clone and raises the counter. The height and the tag are copied too,
  // so a stored clone still reports the tag its original was built with.
  TestItem(const TestItem& o)
      : FlagItem(o), m_height(o.m_height), m_appInfo(o.m_appInfo), m_clone(true) {
    ++g_liveClones;
  }
  // A default assignment would copy m_clone as well: a plain item could then lower the counter on
  // its end without ever having raised it.
  TestItem& operator=(const TestItem&) = delete;
  // Only clones count down. A test that zeroes g_liveClones while a list still stores clones
  // leaves it below zero once they are deleted, so each test that reads the counter sets it first.
  ~TestItem() override {
    if (m_clone) --g_liveClones;
  }
  // Returns a new heap object that the caller must delete; the tests expect the list to do so when
  // an item leaves its store.
  CWsListItemInterface* Clone() override { return new TestItem(*this); }
  BOOL DrawItem(CWsListCtrl*, HGC, WmRect&, WsListItemState, int) override { return TRUE; }
  int GetItemHeight() override { return m_height; }
  BOOL SetAppInfo(void* p) override {
    m_appInfo = p;
    return TRUE;
  }
  void* GetAppInfo() override { return m_appInfo; }
  BOOL DeleteBitmapCache() override { return TRUE; }
  intptr_t Tag() const { return reinterpret_cast<intptr_t>(m_appInfo); }

 private:
  int m_height;
  void* m_appInfo;
  bool m_clone = false;
};

// The application's release hook: records the index and the item's tag.
class ListCtrlFreeHook : public CWsListExAppCallBackInterface {
 public:
  // pDeleted may be null, for tests that do not count deletions. When given, the counter must
  // outlive the hook, because the destructor writes to it.
  explicit ListCtrlFreeHook(BOOL bAutoDelete, int* pDeleted = nullptr)
      : CWsListExAppCallBackInterface(bAutoDelete), m_pDeleted(pDeleted) {}
  ~ListCtrlFreeHook() override {
    if (m_pDeleted != nullptr) ++*m_pDeleted;
  }
  // Appends "FREE index tag" to the shared g_trace, where the application's DESTROY and request
  // lines also go, so one comparison checks the order between them. The other three info values
  // are expected to be zero.
  BOOL CallBack(int* info, void* pAppInfo) override {
    g_trace.push_back(Line("FREE", info[0], (long)reinterpret_cast<intptr_t>(pAppInfo)));
    EXPECT_EQ(0, info[1]);
    EXPECT_EQ(0, info[2]);
    EXPECT_EQ(0, info[3]);
    return TRUE;
  }

 private:
  int* m_pDeleted;
};

// Exists to count its own deletions. Unlike the release hook it writes through pDeleted without a
// null test, so a counter must be passed.
class ScrollHook : public CWsListScrollFinishCallBackInterface {
 public:
  ScrollHook(BOOL bAutoDelete, int* pDeleted)
      : CWsListScrollFinishCallBackInterface(bAutoDelete), m_pDeleted(pDeleted) {}
  ~ScrollHook() override { ++*m_pDeleted; }
  BOOL CallBack(HWIN) override { return TRUE; }

 private:
  int* m_pDeleted;
};

// Lets the shared loader application build this file's item type. The tests expect each loaded
// item to carry its index as tag, so the item at 7 has tag 7.
struct MakeTestItem {
  TestItem operator()(int height, intptr_t tag) const { return TestItem(height, tag); }
};
using ListCtrlLoaderApp = LoaderAppOf<MakeTestItem>;

// Maps a failed creation to -1, the same value ListFixture uses for no window, so its destructor
// can skip the destroy call.
HWIN LcNewMain() {
  CWsMain* m = CWsMain::Create(hDefaultMain, SCREEN_0,
                               MAIN_STYLE_NORMAL | MAIN_STYLE_DISPLAY_DIRECTION, 0, 0, 240, 320);
  return m == nullptr ? -1 : m->GetHandle();
}

// A list in a new main window; destroyed with it at the end.
struct ListFixture {
  HWIN main = -1;
  CWsListCtrl* list = nullptr;
  // The trace is cleared before the windows are made, so it starts with what the creation itself
  // causes. A null pApp makes a list without a listener. The creation can yield null, which is why
  // each test checks list before using it.
  explicit ListFixture(int style, VEZU::CWmListener* pApp = nullptr) {
    // The main window leaves blocks of the window core behind (as in the
    // other widget tests); the items are counted through g_liveClones.
    harness::ExpectHeapBlocksLeft();
    g_trace.clear();
    main = LcNewMain();
    WsListenerVector app;
    if (pApp != nullptr) app.push_back(pApp);
    list = CWsListCtrl::Create(main, style, 0, 20, 240, 200, pApp != nullptr ? &app : nullptr);
  }
  // Ends the list through its main window, and only if that window is still valid. Hooks and the
  // application can still be called meanwhile, so tests declare them before the fixture: locals
  // are destroyed in reverse order.
  ~ListFixture() {
    if (main != -1 && Mgr()->IsWindowValid(main)) WmManagerDestroyWindow(Mgr(), main, TRUE, FALSE);
  }
  // Calls Draw directly with a default state and a zeroed event. With the fixed item style and an
  // application, the first such call sends the load requests; a repeated call sends none.
  void FirstDraw() {
    WmEvent e;
    std::memset(&e, 0, sizeof e);
    list->Draw(WindowSetState(), e);
  }
  // Adds items tagged 0 to n - 1, whatever the list already holds, so tag and index agree only if
  // it was empty. Each item dies at the end of its round, which works because the list stores a
  // clone. A failed add leaves only this function, not the test.
  void Fill(int n, int height = 20) {
    for (int i = 0; i < n; i++) {
      TestItem item(height, i);
      ASSERT_TRUE(list->AddItem(&item));
    }
  }
  // Starts from -2, which is neither an index nor the -1 for no focus, so a getter that wrote
  // nothing would show up in the comparison.
  int Focus() {
    int idx = -2;
    list->GetFocusedItem(&idx);
    return idx;
  }
};

// ---- Creation ----------------------------------------------------------------------------------

TEST(WsListCtrlCreate, ListWindowWithHiddenScrollBarAndEmptyModel) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([&] {
              ListFixture f(0);
              TASK_ASSERT(ASSERT_NE(f.list, nullptr));
              EXPECT_EQ(WINDOW_LISTEX, f.list->GetWindowType());
              EXPECT_STREQ("CWsListEx", f.list->GetClassName());
              EXPECT_TRUE(f.list->IsEmpty());
              EXPECT_EQ(-1, f.Focus());
              EXPECT_EQ(-1, f.list->GetFirstLoadedItem());
              EXPECT_EQ(LISTEX_DEFAULT_BLOCK_ITEMS, f.list->GetLoadBlockSize());
              EXPECT_TRUE(f.list->GetRefresh());
              EXPECT_EQ(nullptr, f.list->GetView());
              CWsScrollControl* bar = f.list->GetScrollControl();
              TASK_ASSERT(ASSERT_NE(bar, nullptr));
              TASK_ASSERT(ASSERT_NE(bar->GetParentWindow(), nullptr));
              EXPECT_EQ(f.list->GetHandle(), bar->GetParentWindow()->GetHandle());
              EXPECT_TRUE(bar->GetReservedByWindowSet());
              EXPECT_TRUE(bar->GetIsChild());
              EXPECT_EQ(WINDOW_STATE_HIDE, bar->GetWindowVisibility());
              EXPECT_TRUE(bar->HasStyle(SCROLL_STYLE_VERTICAL | SCROLL_STYLE_FADEOUT_SCROLL));
              // Touch bar: thin width, 3 pixels from the client's right edge.
              const WmRect& rc = f.list->GetClientRect();
              const WmRect& rb = bar->GetWindowRect();
              EXPECT_EQ(rc.w - rb.w - 3, rb.x);
              EXPECT_EQ(WsGetShape(f.list, WS_SHAPE_SCROLL_THUMB_WIDTH_THIN), rb.w);
              EXPECT_EQ(rc.h, rb.h);
            }));
}

// A list shown in a main window whose soft keys an editor marked to be
// shown asks the main window it lies in to show them (and the mark is
// spent): the list's own handle is never a main window.
TEST(WsListCtrlShow, ShowingTheListShowsItsMainWindowsSoftKeysForEditing) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([&] {
              harness::ExpectHeapBlocksLeft();
              CWsMain* m =
                  CWsMain::Create(hDefaultMain, SCREEN_0, MAIN_STYLE_SOFTKEY, 0, 0, 240, 320);
              TASK_ASSERT(ASSERT_NE(m, nullptr));
              const HWIN main = m->GetHandle();
              CWsListCtrl* list = CWsListCtrl::Create(main, 0, 0, 20, 240, 200);
              TASK_ASSERT(ASSERT_NE(list, nullptr));
              // The mark is set and read back before Show runs, so a FALSE afterwards can only
              // come from showing the list.
              m->SetSoftKeyShowState(TRUE);
              TASK_ASSERT(ASSERT_TRUE(m->GetSoftKeyShowState()));
              WmEvent e;
              std::memset(&e, 0, sizeof e);
              list->Show(WindowSetState(), e);
              EXPECT_FALSE(m->GetSoftKeyShowState());
              // ListFixture always makes a main window without the soft key style, so this test
              // builds its own and must destroy it itself.
              WmManagerDestroyWindow(Mgr(), main, TRUE, FALSE);
            }));
}

TEST(WsListCtrlCreate, BadParentIsRefused) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([&] {
              // The failed parent check is announced as an expected report before the calls.
              // Neither handle names a window, and the callers must get null back.
              capture::ExpectReports(ASSERTION_REQUIRE, "__WsVerifyWindow(hWinParent)");
              EXPECT_EQ(nullptr, CWsListCtrl::Create(4000, 0, 0, 0, 100, 100));
              EXPECT_EQ(nullptr, CWsListCtrl::CreateForm(-1, 0, 0, 0, 0));
            }));
}

// ---- Items -------------------------------------------------------------------------------------

TEST(WsListCtrlItems, ListKeepsClonesAndCountsHeights) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([&] {
              g_liveClones = 0;
              {
                // The inner block ends the fixture, and with it the list, before the counter is
                // compared with zero.
                ListFixture f(0);
                TASK_ASSERT(ASSERT_NE(f.list, nullptr));
                TestItem a(20, 100), b(30, 101), c(40, 102);
                EXPECT_FALSE(f.list->AddItem(nullptr));
                EXPECT_TRUE(f.list->AddItem(&a));
                EXPECT_TRUE(f.list->AddItem(&c));
                // The item with tag 102 was added at index 1 and moves to 2 when tag 101 is put in
                // front of it.
                EXPECT_TRUE(f.list->InsertItem(&b, 1));
                // With three items, index 4 lies past the end position. The refused calls must
                // leave no trace: the count stays 3, the height 90 (20 + 40 + 30) and the live
                // clones 3.
                EXPECT_FALSE(f.list->InsertItem(&b, 4));
                EXPECT_FALSE(f.list->InsertItem(&b, -1));
                EXPECT_EQ(3, f.list->GetAllItemCount());
                EXPECT_EQ(90, f.list->GetHeightOfAllItems());
                EXPECT_EQ(3, g_liveClones);
                // The stored item is a different object, so later changes to the caller's item do
                // not reach the list.
                EXPECT_NE(static_cast<CWsListItemInterface*>(&a), f.list->GetItem(0));
                EXPECT_EQ(100, TagOf(f.list->GetItem(0)));
                EXPECT_EQ(101, TagOf(f.list->GetItem(1)));
                EXPECT_EQ(102, TagOf(f.list->GetItem(2)));
                EXPECT_EQ(nullptr, f.list->GetItem(3));
                EXPECT_EQ(nullptr, f.list->GetItem(-1));
                // On a touch screen no item takes the focus by itself.
                EXPECT_EQ(-1, f.Focus());
                EXPECT_TRUE(f.list->DeleteItem(1));
                // The sum follows the height of the item removed: 90 - 30 = 60.
                EXPECT_EQ(60, f.list->GetHeightOfAllItems());
                EXPECT_EQ(2, g_liveClones);
              }
              EXPECT_EQ(0, g_liveClones);
            }));
}

TEST(WsListCtrlItems, StoreAndCheckedListStayOffThePlatformHeap) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([&] {
              ListCtrlLoaderApp app(0, 10);
              ListFixture f(LISTEX_STYLE_FIXED_ITEM | LISTEX_STYLE_CHECK, &app);
              TASK_ASSERT(ASSERT_NE(f.list, nullptr));
              app.list = f.list;
              // Only the nodes and their clones are platform blocks: two per item.
              const int before = LiveHeapBlocks();
              // 60 items at two blocks each give the 120 below. The number stays under the 90
              // items a list of this style stores, so nothing is evicted to disturb the count.
              f.Fill(60, 10);
              EXPECT_EQ(before + 120, LiveHeapBlocks());
              // Indexes 0, 2, up to 58 make 30 checked entries, yet the block count must not move:
              // the checked list takes its memory elsewhere.
              for (int i = 0; i < 60; i += 2) f.list->SetCheckState(i, LISTEX_CHECK_ON);
              EXPECT_EQ(30u, f.list->GetCheckedList().size());
              EXPECT_EQ(before + 120, LiveHeapBlocks());
            }));
}

// Also used by the block size test, where idx holds the size to try.
struct FocusCase {
  int idx;
  bool accepted;
};

TEST(WsListCtrlFocus, IndexAtOrAboveTheCountIsRefused) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([&] {
              ListFixture f(0);
              TASK_ASSERT(ASSERT_NE(f.list, nullptr));
              f.Fill(5);
              const FocusCase cases[] = {{-2, false}, {-1, true}, {0, true},
                                         {4, true},   {5, false}, {6, false}};
              for (const FocusCase& c : cases) {
                SCOPED_TRACE(c.idx);
                // The focus goes back to 2 before each case, so a refused index is seen to leave
                // it unchanged. The value -1 is accepted and clears the focus.
                EXPECT_TRUE(f.list->SetFocusedItem(2));
                EXPECT_EQ(c.accepted, f.list->SetFocusedItem(c.idx) == TRUE);
                EXPECT_EQ(c.accepted ? c.idx : 2, f.Focus());
              }
            }));
}

TEST(WsListCtrlFocus, DeletingTheFocusedItemMovesTheFocus) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([&] {
              ListFixture f(0);
              TASK_ASSERT(ASSERT_NE(f.list, nullptr));
              f.Fill(5);
              // Focused 3 of 5 deleted: the focus goes to item 0.
              f.list->SetFocusedItem(3);
              EXPECT_TRUE(f.list->DeleteItem(3));
              EXPECT_EQ(0, f.Focus());
              // An item before the focus lowers it.
              f.list->SetFocusedItem(2);
              EXPECT_TRUE(f.list->DeleteItem(0));
              EXPECT_EQ(1, f.Focus());
              // Focused item 0 deleted: the next displayable item takes it.
              f.list->GetItem(1)->SetDisplayState(FALSE);  // tags now 1 2 4
              f.list->SetFocusedItem(0);
              EXPECT_TRUE(f.list->DeleteItem(0));  // tags 2 (hidden) 4
              EXPECT_EQ(1, f.Focus());
              EXPECT_EQ(4, TagOf(f.list->GetItem(1)));
              // Two items are left, so index 2 equals the count and is refused.
              EXPECT_FALSE(f.list->DeleteItem(2));
              EXPECT_TRUE(f.list->DeleteItem(1));
              // The last item goes: the empty list has no focus.
              f.list->SetFocusedItem(0);
              EXPECT_TRUE(f.list->DeleteItem(0));
              EXPECT_TRUE(f.list->IsEmpty());
              EXPECT_EQ(-1, f.Focus());
              EXPECT_EQ(-1, f.list->GetFirstLoadedItem());
            }));
}

TEST(WsListCtrlItems, RemovalNotifiesThenReleasesEachItem) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([&] {
              ListCtrlLoaderApp app(0, 20);
              // The hook lives on the stack, so it must be created with auto-delete off; the list
              // would otherwise delete an object that was never allocated.
              ListCtrlFreeHook hook(FALSE);
              ListFixture f(0, &app);
              TASK_ASSERT(ASSERT_NE(f.list, nullptr));
              // The application is built before the list exists and answers its requests through
              // this pointer, so it has to be set before the first call that sends one.
              app.list = f.list;
              EXPECT_TRUE(f.list->SetAppCallBack(&hook));
              f.Fill(3);
              g_trace.clear();
              EXPECT_TRUE(f.list->DeleteItem(1));
              EXPECT_TRUE(f.list->DeleteAllItem());
              // The index is the position at the time of removal, the tag the item itself. After
              // tag 1 goes, tags 0 and 2 stand at 0 and 1; DeleteAllItem works from the back, so
              // tag 2 leaves as index 1 and tag 0 as index 0.
              const std::vector<std::string> want = {"DESTROY 1", "FREE 1 1",  "DESTROY 1",
                                                     "FREE 1 2",  "DESTROY 0", "FREE 0 0"};
              EXPECT_EQ(want, g_trace);
              EXPECT_EQ(0, f.list->GetAllItemCount());
              EXPECT_EQ(0, f.list->GetHeightOfAllItems());
              // The list's end releases what it still stores, last first.
              f.Fill(2);
              g_trace.clear();
              // Destroys the list window alone; the main window is left for the fixture. The list
              // pointer must not be used after this call.
              WmManagerDestroyWindow(Mgr(), f.list->GetHandle(), TRUE, FALSE);
              // Here only the release hook runs. No DESTROY notice is expected when the list
              // itself ends, so an application that frees its data must do so in the hook.
              const std::vector<std::string> atEnd = {"FREE 1 1", "FREE 0 0"};
              EXPECT_EQ(atEnd, g_trace);
            }));
}

// ---- Check states ------------------------------------------------------------------------------

TEST(WsListCtrlCheck, RadioListChecksOneItem) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([&] {
              ListFixture f(LISTEX_STYLE_RADIO);
              TASK_ASSERT(ASSERT_NE(f.list, nullptr));
              f.Fill(4);
              EXPECT_TRUE(f.list->SetRadioCheckedItem(2));
              // Checking through SetRadioCheckedItem also moves the focus to the item.
              EXPECT_EQ(2, f.Focus());
              EXPECT_EQ(LISTEX_CHECK_ON, f.list->GetItem(2)->GetCheckState());
              // Checking item 1 clears item 2, which keeps at most one item checked.
              EXPECT_TRUE(f.list->SetCheckState(1, LISTEX_CHECK_ON));
              EXPECT_EQ(LISTEX_CHECK_OFF, f.list->GetItem(2)->GetCheckState());
              EXPECT_EQ(LISTEX_CHECK_ON, f.list->GetCheckState(1));
              EXPECT_EQ(LISTEX_CHECK_OFF, f.list->GetCheckState(2));
              // Item 3 is not the checked one, so switching it off is refused; the same call on
              // the checked item 1 succeeds further down. The partial state and checking all items
              // are refused in a radio list.
              EXPECT_FALSE(f.list->SetCheckState(3, LISTEX_CHECK_OFF));
              EXPECT_FALSE(f.list->SetCheckState(3, LISTEX_CHECK_PART_ON));
              EXPECT_FALSE(f.list->SetAllCheckBoxItemState(LISTEX_CHECK_ON));
              int idx = -2;
              EXPECT_TRUE(f.list->GetRadioCheckedItem(&idx));
              EXPECT_EQ(1, idx);
              EXPECT_TRUE(f.list->SetCheckState(1, LISTEX_CHECK_OFF));
              // Having nothing checked is not a failure: the call still returns TRUE and gives -1
              // as the index.
              EXPECT_TRUE(f.list->GetRadioCheckedItem(&idx));
              EXPECT_EQ(-1, idx);
              // An index past the four items reads as unchecked.
              EXPECT_EQ(LISTEX_CHECK_OFF, f.list->GetCheckState(9));
            }));
}

TEST(WsListCtrlCheck, CheckListDeletesCheckedItems) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([&] {
              ListFixture f(LISTEX_STYLE_CHECK);
              TASK_ASSERT(ASSERT_NE(f.list, nullptr));
              f.Fill(5);
              int idx = 0;
              EXPECT_FALSE(f.list->GetRadioCheckedItem(&idx));
              EXPECT_TRUE(f.list->SetCheckState(1, LISTEX_CHECK_ON));
              EXPECT_TRUE(f.list->SetCheckState(3, LISTEX_CHECK_ON));
              // A partly checked item does not count as checked for DeleteCheckedItem: items 1 and
              // 3 go, and tag 4 survives as index 2.
              EXPECT_TRUE(f.list->SetCheckState(4, LISTEX_CHECK_PART_ON));
              EXPECT_TRUE(f.list->DeleteCheckedItem());
              EXPECT_EQ(3, f.list->GetAllItemCount());
              EXPECT_EQ(0, TagOf(f.list->GetItem(0)));
              EXPECT_EQ(2, TagOf(f.list->GetItem(1)));
              EXPECT_EQ(4, TagOf(f.list->GetItem(2)));
              // A disabled item is passed over when all boxes are set, so item 0 stays off while
              // item 1 turns on.
              f.list->EnableItem(0, FALSE);
              EXPECT_TRUE(f.list->SetAllCheckBoxItemState(LISTEX_CHECK_ON));
              EXPECT_EQ(LISTEX_CHECK_OFF, f.list->GetCheckState(0));
              EXPECT_EQ(LISTEX_CHECK_ON, f.list->GetCheckState(1));
            }));
}

// ---- Hooks -------------------------------------------------------------------------------------

TEST(WsListCtrlHooks, ReplacedHookIsDeletedOnlyWithAutoDelete) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([&] {
              int freeDeleted = 0, scrollDeleted = 0;
              // Declared outside the inner block so that it outlives the list, and after the
              // counters so that its destructor still finds them.
              ListCtrlFreeHook kept(FALSE, &freeDeleted);
              {
                ListFixture f(0);
                TASK_ASSERT(ASSERT_NE(f.list, nullptr));
                EXPECT_TRUE(f.list->SetAppCallBack(new ListCtrlFreeHook(TRUE, &freeDeleted)));
                EXPECT_TRUE(f.list->SetAppCallBack(&kept));
                // The first hook was handed over with auto-delete and is deleted when replaced.
                // Taking out the kept hook with null afterwards must not raise the counter.
                EXPECT_EQ(1, freeDeleted);
                EXPECT_TRUE(f.list->SetAppCallBack(nullptr));
                EXPECT_EQ(1, freeDeleted);
                EXPECT_TRUE(f.list->SetScrollFinishCallBack(new ScrollHook(TRUE, &scrollDeleted)));
                EXPECT_TRUE(f.list->SetScrollFinishCallBack(new ScrollHook(TRUE, &scrollDeleted)));
                EXPECT_EQ(1, scrollDeleted);
              }
              // The list's end deletes the auto-delete hook it still holds.
              EXPECT_EQ(2, scrollDeleted);
              EXPECT_EQ(1, freeDeleted);
            }));
}

// ---- Block loading -----------------------------------------------------------------------------

TEST(WsListCtrlBlock, FirstDrawAsksForTheSizeAndTheFirstBlock) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([&] {
              ListCtrlLoaderApp app(20, 25);
              ListFixture f(LISTEX_STYLE_FIXED_ITEM, &app);
              TASK_ASSERT(ASSERT_NE(f.list, nullptr));
              app.list = f.list;
              f.FirstDraw();
              // The application is first asked for the totals, then for one block from index 0.
              // The count and the height of 20 * 25 = 500 cover the whole list, although only
              // eight items are loaded.
              const std::vector<std::string> want = {"INFO", "ADD 0 8"};
              EXPECT_EQ(want, g_trace);
              EXPECT_FALSE(f.list->GetRefresh());
              EXPECT_EQ(20, f.list->GetAllItemCount());
              EXPECT_EQ(500, f.list->GetHeightOfAllItems());
              EXPECT_EQ(0, f.list->GetFirstLoadedItem());
              EXPECT_EQ(7, f.list->GetLastLoadedItem());
              EXPECT_EQ(7, TagOf(f.list->GetItem(7)));
              // In a block-loaded list a null item can also mean a valid index that is not loaded:
              // 8 is below the count of 20.
              EXPECT_EQ(nullptr, f.list->GetItem(8));
              EXPECT_TRUE(f.list->IsVaildPosFixedStyle(7));
              EXPECT_FALSE(f.list->IsVaildPosFixedStyle(8));
              // A second draw asks nothing.
              g_trace.clear();
              f.FirstDraw();
              EXPECT_TRUE(g_trace.empty());
              // A request at count - 3 asks for the 3 items left.
              f.list->DeleteAllItemFixedStyle();
              g_trace.clear();
              // A count of 0 asks for a full block, cut at the end of the list: 20 - 17 = 3.
              EXPECT_TRUE(f.list->AddItemFixedStyle(17, 0));
              const std::vector<std::string> tail = {"ADD 17 3"};
              EXPECT_EQ(tail, g_trace);
              EXPECT_EQ(17, f.list->GetFirstLoadedItem());
              EXPECT_EQ(19, f.list->GetLastLoadedItem());
              EXPECT_EQ(19, TagOf(f.list->GetItem(19)));
              // The end is loaded: a further answer is refused.
              TestItem extra(25, 99);
              EXPECT_FALSE(f.list->AddItemFixedStyle(&extra));
              // Index 20 equals the count and is refused, as are a negative index and a negative
              // amount.
              EXPECT_FALSE(f.list->AddItemFixedStyle(20, 0));
              EXPECT_FALSE(f.list->AddItemFixedStyle(-1, 0));
              EXPECT_FALSE(f.list->AddItemFixedStyle(0, -1));
              // In front: the nearest item first.
              g_trace.clear();
              // The four answers arrive as 16, 15, 14, 13, each placed in front of the loaded run,
              // which then reaches from 13 to 19 without a gap.
              EXPECT_TRUE(f.list->InsertItemFixedStyle(16, 4));
              const std::vector<std::string> front = {"INSERT 16 4"};
              EXPECT_EQ(front, g_trace);
              EXPECT_EQ(13, f.list->GetFirstLoadedItem());
              for (int i = 13; i <= 19; i++) EXPECT_EQ(i, TagOf(f.list->GetItem(i)));
            }));
}

TEST(WsListCtrlBlock, BlockSizeOneToThirty) {
  EXPECT_EQ(
      KN_STOP_IDLE, RunWidgetRig([&] {
        ListFixture f(LISTEX_STYLE_FIXED_ITEM);
        TASK_ASSERT(ASSERT_NE(f.list, nullptr));
        const FocusCase cases[] = {{0, false}, {1, true}, {30, true}, {31, false}, {-1, false}};
        for (const FocusCase& c : cases) {
          SCOPED_TRACE(c.idx);
          EXPECT_EQ(c.accepted, f.list->SetLoadBlockSize(c.idx) == TRUE);
        }
        // The refused sizes 31 and -1 came after 30 and did not change it.
        EXPECT_EQ(30, f.list->GetLoadBlockSize());
        // Without the fixed item style even a size within the range is refused.
        ListFixture plain(0);
        TASK_ASSERT(ASSERT_NE(plain.list, nullptr));
        EXPECT_FALSE(plain.list->SetLoadBlockSize(5));
      }));
}

TEST(WsListCtrlBlock, NinetyFirstStoredItemEvictsTheFirst) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([&] {
              ListCtrlLoaderApp app(90, 10);
              ListCtrlFreeHook hook(FALSE);
              ListFixture f(LISTEX_STYLE_FIXED_ITEM, &app);
              TASK_ASSERT(ASSERT_NE(f.list, nullptr));
              app.list = f.list;
              EXPECT_TRUE(f.list->SetAppCallBack(&hook));
              // Set before the first draw, so that draw already loads 30 items. The two requests
              // after it continue the run at 30 and 60 and fill the store with indexes 0 to 89.
              EXPECT_TRUE(f.list->SetLoadBlockSize(30));
              f.FirstDraw();
              EXPECT_TRUE(f.list->AddItemFixedStyle(30, 0));
              EXPECT_TRUE(f.list->AddItemFixedStyle(60, 0));
              EXPECT_EQ(90, f.list->GetStoredItemCount());
              EXPECT_EQ(0, f.list->GetOverFlowCnt());
              g_trace.clear();
              TestItem item(10, 90);
              EXPECT_TRUE(f.list->AddItem(&item));
              // Eviction sends the same notice and release as a removal, but the item still
              // counts: the totals rise to 91 items and 910 pixels while the store stays at 90.
              const std::vector<std::string> want = {"DESTROY 0", "FREE 0 0"};
              EXPECT_EQ(want, g_trace);
              EXPECT_EQ(91, f.list->GetAllItemCount());
              EXPECT_EQ(910, f.list->GetHeightOfAllItems());
              EXPECT_EQ(90, f.list->GetStoredItemCount());
              EXPECT_EQ(1, f.list->GetFirstLoadedItem());
              EXPECT_EQ(90, f.list->GetLastLoadedItem());
              EXPECT_EQ(90, TagOf(f.list->GetItem(90)));
              EXPECT_EQ(nullptr, f.list->GetItem(0));
              // Inserting inside the loaded run evicts the last stored item.
              g_trace.clear();
              TestItem mid(10, 500);
              EXPECT_TRUE(f.list->InsertItem(&mid, 50));
              // The insertion shifts the item with tag 90 from index 90 to 91. It is now the last
              // of 91 stored items, so it is the one released, under its new index.
              const std::vector<std::string> fromEnd = {"DESTROY 91", "FREE 91 90"};
              EXPECT_EQ(fromEnd, g_trace);
              EXPECT_EQ(500, TagOf(f.list->GetItem(50)));
              EXPECT_EQ(90, f.list->GetStoredItemCount());
            }));
}

TEST(WsListCtrlBlock, AddingBeyondTheLoadedRunOnlyCounts) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([&] {
              ListCtrlLoaderApp app(40, 10);
              ListFixture f(LISTEX_STYLE_FIXED_ITEM, &app);
              TASK_ASSERT(ASSERT_NE(f.list, nullptr));
              app.list = f.list;
              f.FirstDraw();
              // Zeroed after the draw, so the eight clones already loaded are left out and only a
              // clone made by the next add would show.
              g_liveClones = 0;
              TestItem item(15, 77);
              // The new item gets index 40, but the loaded run ends at 7. Storing it would leave a
              // gap, so only the totals grow: 40 * 10 + 15 = 415.
              EXPECT_TRUE(f.list->AddItem(&item));
              EXPECT_EQ(0, g_liveClones);
              EXPECT_EQ(41, f.list->GetAllItemCount());
              EXPECT_EQ(415, f.list->GetHeightOfAllItems());
              EXPECT_EQ(8, f.list->GetStoredItemCount());
              // Item 0 is loaded and still cannot be deleted this way: the plain delete calls are
              // refused for this style, which has its own variants.
              EXPECT_FALSE(f.list->DeleteItem(0));
              EXPECT_FALSE(f.list->DeleteCheckedItem());
            }));
}

TEST(WsListCtrlBlock, CheckedIndexesFollowDeletions) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([&] {
              ListCtrlLoaderApp app(20, 10);
              ListFixture f(LISTEX_STYLE_FIXED_ITEM | LISTEX_STYLE_CHECK, &app);
              TASK_ASSERT(ASSERT_NE(f.list, nullptr));
              app.list = f.list;
              f.FirstDraw();
              EXPECT_TRUE(f.list->SetCheckState(15, LISTEX_CHECK_ON));  // not loaded
              EXPECT_TRUE(f.list->SetCheckState(3, LISTEX_CHECK_ON));
              EXPECT_TRUE(f.list->SetCheckState(9, LISTEX_CHECK_PART_ON));
              // The list is sorted whatever the order of the calls, and it holds partly checked
              // items and items that are not loaded.
              EXPECT_EQ((std::list<int>{3, 9, 15}), f.list->GetCheckedList());
              EXPECT_EQ(LISTEX_CHECK_ON, f.list->GetItem(3)->GetCheckState());
              EXPECT_EQ(LISTEX_CHECK_ON, f.list->GetCheckState(15));
              // The arguments are the item's height, then its index. Index 3 leaves the checked
              // list and the higher entries drop by one, 9 to 8 and 15 to 14; the height falls
              // from 200 to 190.
              EXPECT_TRUE(f.list->DeleteItemFixedStyle(10, 3));
              EXPECT_EQ((std::list<int>{8, 14}), f.list->GetCheckedList());
              EXPECT_EQ(19, f.list->GetAllItemCount());
              EXPECT_EQ(190, f.list->GetHeightOfAllItems());
              // Removes both remaining entries, including the partly checked one, so the count
              // goes from 19 to 17.
              EXPECT_TRUE(f.list->DeleteCheckedItemFixedStyle(10));
              EXPECT_TRUE(f.list->GetCheckedList().empty());
              EXPECT_EQ(17, f.list->GetAllItemCount());
              // Marks all 17 items, including those not loaded, since the checked list works on
              // indexes.
              EXPECT_TRUE(f.list->SetAllCheckBoxItemState(LISTEX_CHECK_ON));
              EXPECT_EQ(17u, f.list->GetCheckedList().size());
              EXPECT_TRUE(f.list->DeleteAllItemFixedStyle());
              EXPECT_EQ(-1, f.list->GetFirstLoadedItem());
              // Only the loaded run is emptied; the items still belong to the list.
              EXPECT_EQ(17, f.list->GetAllItemCount());
            }));
}

TEST(WsListCtrlBlock, InsertRequestNearTheTopAsksDownToTheFirstItem) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([&] {
              ListCtrlLoaderApp app(30, 10);
              ListFixture f(LISTEX_STYLE_FIXED_ITEM, &app);
              TASK_ASSERT(ASSERT_NE(f.list, nullptr));
              app.list = f.list;
              // Sets the totals by hand instead of through a first draw, so the trace holds no
              // INFO line and the request below starts from an empty run.
              EXPECT_TRUE(f.list->SetAllItemCountAndHeight(30, 300));
              // A full block back from index 2 would pass the top, so only the three items 2, 1
              // and 0 are asked for.
              EXPECT_TRUE(f.list->InsertItemFixedStyle(2, 0));
              const std::vector<std::string> want = {"INSERT 2 3"};
              EXPECT_EQ(want, g_trace);
              EXPECT_EQ(0, f.list->GetFirstLoadedItem());
              EXPECT_EQ(2, f.list->GetLastLoadedItem());
              for (int i = 0; i <= 2; i++) EXPECT_EQ(i, TagOf(f.list->GetItem(i)));
              // The top is loaded: a further answer in front is refused.
              TestItem extra(10, 99);
              EXPECT_FALSE(f.list->InsertItemFixedStyle(&extra));
            }));
}

TEST(WsListCtrlBlock, FocusRepairWrapsToTheFirstBlock) {
  EXPECT_EQ(KN_STOP_IDLE, RunWidgetRig([&] {
              ListCtrlLoaderApp app(10, 10);
              ListFixture f(LISTEX_STYLE_FIXED_ITEM, &app);
              TASK_ASSERT(ASSERT_NE(f.list, nullptr));
              app.list = f.list;
              f.FirstDraw();  // items 0 .. 7 loaded
              // Index 9 is below the count of 10, so it is accepted although only 0 to 7 are
              // loaded.
              EXPECT_TRUE(f.list->SetFocusedItem(9));
              g_trace.clear();
              // Item 9 is not loaded: the search passes the end and starts again at 0.
              EXPECT_TRUE(f.list->FixFocusedItem());
              // The loaded run is dropped from the back, index 7 down to 0, before the new block
              // is requested. No FREE lines appear because no release hook is set.
              const std::vector<std::string> want = {
                  "DESTROY 7", "DESTROY 6", "DESTROY 5", "DESTROY 4", "DESTROY 3",
                  "DESTROY 2", "DESTROY 1", "DESTROY 0", "MOVE 9",    "ADD 0 8"};
              EXPECT_EQ(want, g_trace);
              EXPECT_EQ(0, f.Focus());
              EXPECT_EQ(0, f.list->GetFirstLoadedItem());
              EXPECT_EQ(7, f.list->GetLastLoadedItem());
            }));
}

}  // namespace
