// Tests of the tool bar: creation with its pictures, header label and
// timer; the scroll position of the strip over tables of moves (keys
// through the event loop and SelectItem); keys skipping disabled items and
// items without a sub-window, passed on to the sub-window only while the
// bar is active; enabling and deleting (tables of cases for the new current
// item); the activation notifications seen by an application listener; the
// highlight falling back to normal after two seconds of virtual time; the
// soft-key texts (63 kept, 64 refused, bad buttons) written into the main
// window's soft-key bar; the content header; goldens of the strip
// (golden/toolbar_*.png).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "CWsLabel.h"
#include "CWsMain.h"
#include "CWsMainSoftkey.h"
#include "CWsSimple.h"
#include "CWsToolBar.h"
#include "CWsWinSet.h"
#include "DevKeypad.h"
#include "NvItemIds.h"
#include "NvMgr.h"
#include "RsrcMgr.h"
#include "WmGrpInterfaceCIF.h"
#include "WsTestRig.h"

namespace {

using namespace wstest;

// The tests compute from these sizes. The strip takes the top 25 rows of the bar, which leaves 200
// - 25 = 175 rows for the sub-windows when there is no header.
constexpr int kToolBarBarX = 0, kToolBarBarY = 10, kToolBarBarW = 240, kToolBarBarH = 200;

// Wraps the widget rig with the set-up the tool bar tests share. Both calls run before the body,
// so they are in effect before the first window is created.
KnStopReason ToolBarRunRig(std::function<void()> body) {
  return RunWidgetRig([&] {
    harness::ExpectHeapBlocksLeft();
    CWsLibSetDefaultlValue();
    body();
  });
}

// Widens plain characters one by one and adds the terminator that the tool bar functions need. The
// vector owns the text, so data() of a temporary is valid just until the end of the statement that
// uses it.
std::vector<MCHAR> ToolBarW(const std::string& s) {
  std::vector<MCHAR> w(s.begin(), s.end());
  w.push_back(0);
  return w;
}

// The reverse of ToolBarW. It stops at the first zero, so the input must be terminated, and it is
// meant for plain characters because each one is cut to a char.
std::string ToolBarNarrow(const MCHAR* w) {
  std::string s;
  for (; *w != 0; ++w) s.push_back((char)*w);
  return s;
}

// A sample module icon of the bar's picture file (7..15).
WmBitmap* ToolBarIcon(int id) {
  // The path of the picture file comes from a stored setting, and the buffer is one longer than
  // the longest setting. The caller chooses the picture by its number.
  char path[NV_STR_LEN_MAX + 1] = {};
  NvGetString(NV_SI_WINSET_TOOLBAR_BITMAP_FILE, path);
  return _RsrcLoadWindowBitmap(path, id);
}

// Counts the key presses that reach a sub-window's own key listener.
class ToolBarKeySpy : public VEZU::CWmKeyEventAdaptor {
 public:
  // Presses are recorded in order and with repeats, and then reported as handled. Releases are not
  // recorded.
  BOOL KeyPressed(WmState*, const WmEvent& event) override {
    keys.push_back(event.key.keyCode);
    return TRUE;
  }
  std::vector<UINT16> keys;
};

// A main window with soft keys and one bar (the spy in front of its
// listeners); sub-windows are simple children of the bar, each with a
// colour and a key spy of its own.
struct ToolBarRig {
  // Declared first and therefore destroyed last, after the destructor has taken down the windows
  // that notify it.
  NotifySpy spy;
  HWIN main = -1;
  CWsToolBar* bar = nullptr;
  // Handles in the order NewSub made them. The position equals the item index as long as each item
  // gets a sub-window, as AddPlain does. An item added with -1 shifts the later ones.
  std::vector<HWIN> subs;
  // Owned by the rig and deleted in its destructor. Same order as subs.
  std::vector<ToolBarKeySpy*> keySpies;

  // Leaves bar null when either window cannot be created, so tests check bar first. The default
  // main style includes soft keys because the bar writes its button texts there.
  explicit ToolBarRig(int style = TOOLBAR_STYLE_NORMAL, INT32 mainStyle = MAIN_STYLE_SOFTKEY) {
    CWsMain* m = CWsMain::Create(hDefaultMain, SCREEN_0, mainStyle | MAIN_STYLE_DISPLAY_DIRECTION,
                                 0, 0, 240, 320);
    if (m == nullptr) return;
    main = m->GetHandle();
    WsListenerVector app;
    // The spy is handed over at creation, so it can also see notifications from the very start.
    // The vector itself lives no longer than the constructor.
    app.push_back(&spy);
    bar = CWsToolBar::Create(main, style, kToolBarBarX, kToolBarBarY, kToolBarBarW, kToolBarBarH,
                             &app);
  }
  // The windows go first, because the key spies are registered as listeners on the sub-windows and
  // must outlive them. The validity check skips a main window that a test has already destroyed.
  ~ToolBarRig() {
    if (main != -1 && Mgr()->IsWindowValid(main)) WmManagerDestroyWindow(Mgr(), main, TRUE, FALSE);
    for (ToolBarKeySpy* k : keySpies) delete k;
  }
  // Needs a valid bar, which becomes the parent. The size of 10 by 10 is a placeholder: giving the
  // window to an item resizes it to the area under the strip. Returns -1 on failure, the same
  // value the bar uses for no sub-window.
  HWIN NewSub(COLOR colour) {
    CWsSimple* s = CWsSimple::Create(bar->GetHandle(), 0, 0, 10, 10);
    if (s == nullptr) return -1;
    s->SetBgColor(colour);
    auto* k = new ToolBarKeySpy;
    k->SetType(LISTENER_TYPE_KEY);
    s->AddKeyListener(k);
    keySpies.push_back(k);
    subs.push_back(s->GetHandle());
    return s->GetHandle();
  }
  // n items with identifiers 0.., each enabled with a sub-window, no icons.
  void AddPlain(int n) {
    // The factor gives each item its own colour, from 0x0841 * 3 = 0x18C3 for item 0 upwards. A
    // failed assertion leaves this method only, so most callers wrap the call in TASK_ASSERT.
    for (int i = 0; i < n; ++i)
      ASSERT_TRUE(bar->AddItem((WsToolBarItemID)i, TRUE, NewSub((COLOR)(0x0841 * (i + 3))), nullptr,
                               nullptr, nullptr));
  }
  // Brings the rig to the point where arrow keys reach the current item's sub-window. The bar must
  // have a selected item with a sub-window.
  void FocusKeys() {
    const HWIN h = bar->GetSelectedItemWindowHandle();
    ASSERT_TRUE(Mgr()->_SetFocusWindow(h, __FILE__, __LINE__));
    // The press switches the manager to its focus state and is sent only when that state is off.
    // Up is used because it does not change the current item, unlike left and right.
    if (!Mgr()->IsFocusUIState()) Key(EV_KEY_PRESSED, VK_HP_UP);
    ASSERT_TRUE(Mgr()->IsFocusUIState());
  }
  void Draw() {
    Mgr()->_DrawWindow(main, TRUE, __FILE__, __LINE__);
    Mgr()->ShowWindow(main);
  }
  // The spy may see notifications for other windows too, so those not addressed to the bar are
  // dropped. The order of arrival is kept.
  std::vector<NotifyRecord> BarNotes() const {
    std::vector<NotifyRecord> out;
    for (const NotifyRecord& r : spy.records)
      if (r.hDest == bar->GetHandle()) out.push_back(r);
    return out;
  }
  // A handle that the manager does not know counts as not shown, so callers need no check of their
  // own.
  bool Shown(HWIN h) const {
    VEZU::CWmWindow* w = Mgr()->GetWindow(h);
    return w != nullptr && w->GetWindowVisibility() == WINDOW_STATE_SHOW;
  }
};

TEST(WsToolBarCreate, ABarStartsInactiveWithItsPicturesAndTimer) {
  EXPECT_EQ(KN_STOP_IDLE, ToolBarRunRig([] {
              ToolBarRig t;
              TASK_ASSERT(ASSERT_NE(t.bar, nullptr));
              CWsToolBar* b = t.bar;
              EXPECT_EQ(b->GetWindowType(), WINDOW_TOOLBAR);
              EXPECT_STREQ(b->GetClassName(), "CWsToolBar");
              EXPECT_EQ(b->GetBgColor(), TOOLBAR_BG_COLOR);
              EXPECT_FALSE(b->IsActive());
              EXPECT_EQ(b->GetItemCount(), 0);
              // Index 0 does not mean that there is an item. On an empty bar the item count, the
              // invalid identifier or the handle -1 tell the truth.
              EXPECT_EQ(b->GetCurrentItemIndex(), 0);
              // Differs from the current index until the first active drawing, which is how a
              // change of the current item can be told.
              EXPECT_EQ(b->GetLastCurrentItemIndex(), -1);
              EXPECT_EQ(b->GetShowBaseItemIndex(), 0);
              EXPECT_EQ(b->GetSelectedItemID(), TOOLBAR_ITEM_INVALID);
              EXPECT_EQ(b->GetSelectedItemWindowHandle(), -1);
              EXPECT_EQ(b->GetContentHeaderHandle(), -1);
              // The timer exists from the start but runs only once the bar is activated.
              ASSERT_NE(b->GetTimer(), nullptr);
              EXPECT_FALSE(b->GetTimer()->IsTimerActive());
              // The first character is set to something other than zero, so the check below proves
              // that the getter wrote an empty text and did not leave the buffer alone.
              MCHAR out[TOOLBAR_TEXT_MAX] = {1};
              EXPECT_TRUE(b->GetSoftKeyText(TOOLBAR_BUTTON_POS_MID, out));
              EXPECT_EQ(out[0], 0);
              // Sub-windows go under the strip, as wide as the bar.
              const WmRect r = b->GetSubWindowRect();
              EXPECT_EQ(r.x, 0);
              EXPECT_EQ(r.y, 25);
              EXPECT_EQ(r.w, kToolBarBarW);
              EXPECT_EQ(r.h, kToolBarBarH - 25);
              EXPECT_EQ(b->FromHandle(b->GetHandle()), b);
              // The main window is a valid window but not a tool bar, so the lookup gives null.
              EXPECT_EQ(CWsToolBar::FromHandle(t.main), nullptr);
            }));
}

TEST(WsToolBarCreate, TheHeaderStyleMakesAHiddenSlidingLabelUnderTheStrip) {
  EXPECT_EQ(KN_STOP_IDLE, ToolBarRunRig([] {
              ToolBarRig t(TOOLBAR_STYLE_NORMAL | TOOLBAR_STYLE_CONTENT_HEADER);
              TASK_ASSERT(ASSERT_NE(t.bar, nullptr));
              const HWIN h = t.bar->GetContentHeaderHandle();
              TASK_ASSERT(ASSERT_NE(h, -1));
              VEZU::CWmWindow* w = Mgr()->GetWindow(h);
              TASK_ASSERT(ASSERT_NE(w, nullptr));
              EXPECT_EQ(w->GetWindowType(), WINDOW_LABEL);
              EXPECT_EQ(w->GetParentWindow(), t.bar);
              EXPECT_TRUE(w->GetReservedByWindowSet());
              // The header exists from creation but stays hidden until the bar is activated.
              EXPECT_NE(w->GetWindowVisibility(), WINDOW_STATE_SHOW);
              EXPECT_EQ(w->GetWindowRect().y, 25);
              EXPECT_EQ(w->GetWindowRect().w, kToolBarBarW);
              EXPECT_EQ(w->GetWindowRect().h, 20);  // the header picture's height
              // The sub-windows start under the header.
              EXPECT_EQ(t.bar->GetSubWindowRect().y, 45);
            }));
}

TEST(WsToolBarItems, AnEleventhItemIsRefusedAndDeleteAllCleansEverySlot) {
  EXPECT_EQ(KN_STOP_IDLE, ToolBarRunRig([] {
              ToolBarRig t;
              TASK_ASSERT(ASSERT_NE(t.bar, nullptr));
              // The identifiers repeat on purpose: slot 7 gets identifier 0 again. The bar limits
              // the number of slots and does not refuse an identifier that is already in use.
              for (int i = 0; i < TOOLBAR_ITEM_MAX; ++i)
                ASSERT_TRUE(t.bar->AddItem((WsToolBarItemID)(i % 7), TRUE, -1, ToolBarIcon(7),
                                           nullptr, nullptr));
              EXPECT_FALSE(t.bar->AddItem(TOOLBAR_ITEM_IM, TRUE, -1, nullptr, nullptr, nullptr));
              EXPECT_EQ(t.bar->GetItemCount(), TOOLBAR_ITEM_MAX);
              EXPECT_EQ(t.bar->GetEnableItemCount(), TOOLBAR_ITEM_MAX);
              EXPECT_TRUE(t.bar->DeleteAllItem());
              EXPECT_EQ(t.bar->GetItemCount(), 0);
              // Reads the slots directly, because the item functions no longer find anything once
              // the count is 0. No slot may keep an identifier or a pointer to an icon.
              for (int i = 0; i < TOOLBAR_ITEM_MAX; ++i) {
                const WsToolBarItem* s = t.bar->GetItemSlot(i);
                EXPECT_EQ(s->itemID, TOOLBAR_ITEM_INVALID);
                for (WmBitmap* p : s->pbmIcons) EXPECT_EQ(p, nullptr);
              }
              EXPECT_EQ(t.bar->GetSelectedItemID(), TOOLBAR_ITEM_INVALID);
              // Unknown identifiers change nothing.
              BOOL b = 7;
              // The variable starts at 7, which is neither TRUE nor FALSE, so a 7 afterwards
              // proves that the output is left untouched for an unknown identifier.
              EXPECT_FALSE(t.bar->IsEnableItem(TOOLBAR_ITEM_IM, &b));
              EXPECT_EQ(b, 7);
              EXPECT_FALSE(t.bar->SelectItem(TOOLBAR_ITEM_IM));
              EXPECT_FALSE(t.bar->EnableItem(TOOLBAR_ITEM_IM, FALSE));
              EXPECT_FALSE(t.bar->DeleteItem(TOOLBAR_ITEM_IM));
              EXPECT_EQ(t.bar->GetItemWindowHandle(TOOLBAR_ITEM_IM), -1);
            }));
}

TEST(WsToolBarItems, IconsAreReplacedAndFreedAndTheSameIconIsKept) {
  EXPECT_EQ(
      KN_STOP_IDLE, ToolBarRunRig([] {
        ToolBarRig t;
        TASK_ASSERT(ASSERT_NE(t.bar, nullptr));
        // An icon may be null for a single state, here the selected one, while the other states
        // have theirs.
        ASSERT_TRUE(t.bar->AddItem(TOOLBAR_ITEM_MESSAGES, TRUE, -1, ToolBarIcon(7), nullptr,
                                   ToolBarIcon(9)));
        const WsToolBarItem* s = t.bar->GetItemSlot(0);
        EXPECT_NE(s->pbmIcons[TOOLBAR_NORMAL], nullptr);
        EXPECT_EQ(s->pbmIcons[TOOLBAR_SELECTED], nullptr);
        WmBitmap* same = s->pbmIcons[TOOLBAR_NORMAL];
        // The pointer already in the slot is set once more. If the bar freed the old icon without
        // comparing first, it would free the very icon it was just given.
        EXPECT_TRUE(t.bar->SetItemIconBitmap(TOOLBAR_ITEM_MESSAGES, TOOLBAR_NORMAL, same));
        EXPECT_EQ(s->pbmIcons[TOOLBAR_NORMAL], same);
        EXPECT_TRUE(
            t.bar->SetItemIconBitmap(TOOLBAR_ITEM_MESSAGES, TOOLBAR_NORMAL, ToolBarIcon(10)));
        // The check does not compare with the old pointer, since the new bitmap may well be placed
        // at the address that was just freed.
        EXPECT_NE(s->pbmIcons[TOOLBAR_NORMAL], nullptr);
        capture::ExpectReports(ASSERTION_REQUIRE,
                               "state >= TOOLBAR_NORMAL && state <= TOOLBAR_HIGHLIGHT");
        // The state count lies outside the range in the condition above, so the call is reported
        // and refused.
        EXPECT_FALSE(t.bar->SetItemIconBitmap(TOOLBAR_ITEM_MESSAGES, TOOLBAR_STATE_COUNT, nullptr));
      }));
}

// The strip's first shown item as the current item goes right, then left.
TEST(WsToolBarScroll, KeysScrollByWholeItemsToKeepTheCurrentOneShown) {
  EXPECT_EQ(KN_STOP_IDLE, ToolBarRunRig([] {
              ToolBarRig t;
              TASK_ASSERT(ASSERT_NE(t.bar, nullptr));
              TASK_ASSERT(t.AddPlain(8));
              // An inactive bar swallows the keys, so activation has to come before the first key
              // press.
              t.bar->Activate(TRUE);
              t.Draw();
              TASK_ASSERT(t.FocusKeys());
              struct Step {
                UINT16 key;
                // Five items fit. Going right, the base moves only when the current item would
                // leave the right end: 5 needs base 1 and 7 needs base 3. Going left, the base
                // stays at 3 until the current item passes it, then follows it down to 0.
                int current, base;
              };
              const Step steps[] = {
                  {VK_HP_RIGHT, 1, 0}, {VK_HP_RIGHT, 2, 0}, {VK_HP_RIGHT, 3, 0},
                  {VK_HP_RIGHT, 4, 0}, {VK_HP_RIGHT, 5, 1}, {VK_HP_RIGHT, 6, 2},
                  {VK_HP_RIGHT, 7, 3}, {VK_HP_RIGHT, 7, 3},  // the last: nothing to the right
                  {VK_HP_LEFT, 6, 3},  {VK_HP_LEFT, 5, 3},  {VK_HP_LEFT, 4, 3},
                  {VK_HP_LEFT, 3, 3},  {VK_HP_LEFT, 2, 2},  {VK_HP_LEFT, 1, 1},
                  {VK_HP_LEFT, 0, 0},  {VK_HP_LEFT, 0, 0},
              };
              for (const Step& s : steps) {
                Key(EV_KEY_PRESSED, s.key);
                EXPECT_EQ(t.bar->GetCurrentItemIndex(), s.current) << "to " << s.current;
                EXPECT_EQ(t.bar->GetShowBaseItemIndex(), s.base) << "to " << s.current;
                // Only the current item's sub-window is shown, and it has the focus.
                for (size_t k = 0; k < t.subs.size(); ++k)
                  EXPECT_EQ(t.Shown(t.subs[k]), (int)k == s.current) << k;
                // The focus moves with the current item. That is what lets the next key press of
                // the table reach the bar again.
                EXPECT_EQ(Mgr()->GetFocusWindow(SCREEN_0), t.subs[s.current]);
              }
            }));
}

TEST(WsToolBarScroll, SelectItemScrollsForwardToTheRightEndAndBackToTheFirstPlace) {
  EXPECT_EQ(KN_STOP_IDLE, ToolBarRunRig([] {
              ToolBarRig t;
              TASK_ASSERT(ASSERT_NE(t.bar, nullptr));
              TASK_ASSERT(t.AddPlain(8));
              EXPECT_TRUE(t.bar->SelectItem((WsToolBarItemID)6));
              // Going forward, the target takes the last of the five places: 2, 3, 4, 5, 6.
              EXPECT_EQ(t.bar->GetShowBaseItemIndex(), 2);
              // All three start at -1, a value that none of the checked results may have, so they
              // must have been written.
              int base = -1, last = -1, shown = -1;
              t.bar->GetShowItemInfo(&base, &last, &shown);
              EXPECT_EQ(last, 6);
              EXPECT_EQ(shown, 5);
              EXPECT_TRUE(t.bar->SelectItem((WsToolBarItemID)1));
              // Item 1 lies before the base 2, so it becomes the first one shown.
              EXPECT_EQ(t.bar->GetShowBaseItemIndex(), 1);
              // A disabled item cannot be selected; a disabled item in the
              // run is not counted.
              EXPECT_TRUE(t.bar->EnableItem((WsToolBarItemID)3, FALSE));
              EXPECT_FALSE(t.bar->SelectItem((WsToolBarItemID)3));
              // From base 1 the enabled items up to 7 are 1, 2, 4, 5, 6 and 7, one too many, so
              // the base moves by one. Counting the disabled item 3 would have pushed it to 3.
              EXPECT_TRUE(t.bar->SelectItem((WsToolBarItemID)7));
              EXPECT_EQ(t.bar->GetShowBaseItemIndex(), 2);  // 2, 4, 5, 6, 7 shown
            }));
}

TEST(WsToolBarKeys, KeysSkipDisabledItemsAndItemsWithoutASubWindow) {
  EXPECT_EQ(KN_STOP_IDLE, ToolBarRunRig([] {
              ToolBarRig t;
              TASK_ASSERT(ASSERT_NE(t.bar, nullptr));
              CWsToolBar* b = t.bar;
              ASSERT_TRUE(b->AddItem((WsToolBarItemID)0, TRUE, t.NewSub(0x1111), nullptr, nullptr,
                                     nullptr));
              ASSERT_TRUE(b->AddItem((WsToolBarItemID)1, FALSE, t.NewSub(0x2222), nullptr, nullptr,
                                     nullptr));
              // No NewSub call here, so the sub-window and the key spy of item 3 sit at position 2
              // of the rig's lists.
              ASSERT_TRUE(b->AddItem((WsToolBarItemID)2, TRUE, -1, nullptr, nullptr, nullptr));
              ASSERT_TRUE(b->AddItem((WsToolBarItemID)3, TRUE, t.NewSub(0x3333), nullptr, nullptr,
                                     nullptr));
              b->Activate(TRUE);
              t.Draw();
              TASK_ASSERT(t.FocusKeys());
              // True although the two direct neighbours cannot take the focus: the search goes on
              // until item 3.
              EXPECT_TRUE(b->CanMoveFocus(TOOLBAR_MOVE_RIGHT));
              EXPECT_FALSE(b->CanMoveFocus(TOOLBAR_MOVE_LEFT));
              Key(EV_KEY_PRESSED, VK_HP_RIGHT);
              // One key press passes over both the disabled item 1 and item 2, which has no
              // sub-window.
              EXPECT_EQ(b->GetCurrentItemIndex(), 3);
              EXPECT_FALSE(b->CanMoveFocus(TOOLBAR_MOVE_RIGHT));
              Key(EV_KEY_PRESSED, VK_HP_LEFT);
              EXPECT_EQ(b->GetCurrentItemIndex(), 0);
              // The item without a sub-window can still be selected.
              EXPECT_TRUE(b->SelectItem((WsToolBarItemID)2));
              // Only the arrow keys pass over such an item. Selecting it works, and the answer -1
              // is then the normal one for the current item.
              EXPECT_EQ(b->GetSelectedItemWindowHandle(), -1);
              EXPECT_EQ(b->GetSelectedItemID(), (WsToolBarItemID)2);
              // Each press also reached the sub-window's own listener.
              const std::vector<UINT16> want = {VK_HP_RIGHT};
              // The press is recorded by the sub-window that had the focus when the key came. So
              // right shows up at item 0, which was left by it, and left at item 3.
              EXPECT_EQ(t.keySpies[0]->keys, want);
              const std::vector<UINT16> want3 = {VK_HP_LEFT};
              EXPECT_EQ(t.keySpies[2]->keys, want3);
            }));
}

// A window inside a sub-window that gets the focus on its own carries the
// bar's key listener once, however often it is hooked: one item per key.
TEST(WsToolBarKeys, AFocusWindowInsideASubWindowMovesOneItemPerKey) {
  EXPECT_EQ(KN_STOP_IDLE, ToolBarRunRig([] {
              ToolBarRig t;
              TASK_ASSERT(ASSERT_NE(t.bar, nullptr));
              TASK_ASSERT(t.AddPlain(3));
              // Every sub-window is placed under the strip.
              for (HWIN h : t.subs) {
                // The sub-windows were created as 10 by 10, so matching the area under the strip
                // shows that adding them to the bar resized them.
                const WmRect r = Mgr()->GetWindow(h)->GetWindowRect();
                const WmRect want = t.bar->GetSubWindowRect();
                EXPECT_EQ(r.y, want.y);
                EXPECT_EQ(r.h, want.h);
                EXPECT_EQ(r.w, want.w);
              }
              CWsSimple* inner = CWsSimple::Create(t.subs[0], 0, 0, 20, 20);
              TASK_ASSERT(ASSERT_NE(inner, nullptr));
              // The same window is hooked twice, and the sub-window is set again after that. With
              // the listener added more than once, the single key press below would run through
              // the bar several times and end past item 1.
              EXPECT_TRUE(t.bar->SetItemFocusWindow((WsToolBarItemID)0, inner->GetHandle()));
              EXPECT_TRUE(t.bar->SetItemFocusWindow((WsToolBarItemID)0, inner->GetHandle()));
              EXPECT_TRUE(t.bar->SetItemSubWindow((WsToolBarItemID)0, t.subs[0]));
              EXPECT_FALSE(t.bar->SetItemFocusWindow(TOOLBAR_ITEM_IM, inner->GetHandle()));
              t.bar->Activate(TRUE);
              t.Draw();
              // The focus goes to the inner window and not to the sub-window, so the key has to
              // find its way to the bar from one level deeper.
              ASSERT_TRUE(Mgr()->_SetFocusWindow(inner->GetHandle(), __FILE__, __LINE__));
              if (!Mgr()->IsFocusUIState()) Key(EV_KEY_PRESSED, VK_HP_UP);
              // Set a second time because the press above may have been handled in between, and
              // the right key has to start from the inner window.
              ASSERT_TRUE(Mgr()->_SetFocusWindow(inner->GetHandle(), __FILE__, __LINE__));
              Key(EV_KEY_PRESSED, VK_HP_RIGHT);
              EXPECT_EQ(t.bar->GetCurrentItemIndex(), 1);
              EXPECT_EQ(Mgr()->GetFocusWindow(SCREEN_0), t.subs[1]);
            }));
}

TEST(WsToolBarKeys, AnInactiveBarConsumesEveryKeyOfItsSubWindows) {
  EXPECT_EQ(KN_STOP_IDLE, ToolBarRunRig([] {
              ToolBarRig t;
              TASK_ASSERT(ASSERT_NE(t.bar, nullptr));
              TASK_ASSERT(t.AddPlain(3));
              t.bar->Activate(TRUE);
              t.Draw();
              TASK_ASSERT(t.FocusKeys());
              // Drops what was recorded so far, so the empty list below speaks for the inactive
              // time alone.
              t.keySpies[0]->keys.clear();
              t.bar->Activate(FALSE);
              // Down and OK are included because an inactive bar holds back every key tried here,
              // not just the two that move between items.
              for (UINT16 k : {VK_HP_RIGHT, VK_HP_LEFT, VK_HP_DOWN, VK_HP_OK})
                Key(EV_KEY_PRESSED, k);
              EXPECT_EQ(t.bar->GetCurrentItemIndex(), 0);
              EXPECT_TRUE(t.keySpies[0]->keys.empty());
              for (HWIN s : t.subs) EXPECT_FALSE(t.Shown(s));
            }));
}

TEST(WsToolBarKeys, AKeyOutsideAnyBarIsLoggedAndRefused) {
  EXPECT_EQ(KN_STOP_IDLE, ToolBarRunRig([] {
              ToolBarRig t;
              TASK_ASSERT(ASSERT_NE(t.bar, nullptr));
              WmEvent e = {};
              e.key.type = EV_KEY_PRESSED;
              e.key.hDestWindow = t.main;
              // The event names the main window as its destination, which has no bar above it. The
              // call goes through the bar object, yet no bar is found: the handler works from the
              // destination window and not from the object it is called on.
              e.key.keyCode = VK_HP_RIGHT;
              EXPECT_FALSE(t.bar->KeyPressed(WindowSetState(), e));
              EXPECT_EQ(WsLines("No ToolBar window found!").size(), 1u);
              e.key.type = EV_KEY_RELEASED;
              // A release is answered with TRUE for the same destination, where the press was
              // refused.
              EXPECT_TRUE(t.bar->KeyReleased(WindowSetState(), e));
            }));
}

// Disabling: which item becomes current (items 0..4, all with sub-windows).
TEST(WsToolBarEnable, DisablingTheCurrentItemMovesRightThenLeft) {
  struct Case {
    std::vector<int> disabledBefore;
    int current;
    int disable;
    // With items 3 and 4 off, disabling 2 finds nothing to the right and goes back to 1. With 2 as
    // the last enabled item there is nowhere to go, so it stays current although it is now
    // disabled.
    int wantCurrent;
  };
  const Case cases[] = {
      {{}, 2, 2, 3},            // right first
      {{3, 4}, 2, 2, 1},        // nothing to the right: left
      {{0, 1, 3, 4}, 2, 2, 2},  // the only enabled item stays current
      {{}, 2, 4, 2},            // another item: the current one stays
  };
  // One rig run (the board is formatted once a process); a fresh bar each case.
  EXPECT_EQ(KN_STOP_IDLE, ToolBarRunRig([&] {
              for (const Case& c : cases) {
                // Declared inside the loop, so the destructor takes down the windows of this case
                // before the next one begins.
                ToolBarRig t;
                ASSERT_NE(t.bar, nullptr);
                t.AddPlain(5);
                // Done before the selection, so the current item is chosen with the others already
                // off. The table does not list the current item here, as a disabled item cannot be
                // selected.
                for (int d : c.disabledBefore) t.bar->EnableItem((WsToolBarItemID)d, FALSE);
                ASSERT_TRUE(t.bar->SelectItem((WsToolBarItemID)c.current));
                t.bar->Activate(TRUE);
                // Answers TRUE in the third case too, where no other item can take over.
                EXPECT_TRUE(t.bar->EnableItem((WsToolBarItemID)c.disable, FALSE));
                EXPECT_EQ(t.bar->GetCurrentItemIndex(), c.wantCurrent) << c.disable;
                // The sub-window of the resulting current item is shown in all cases, since the
                // bar is active by now.
                EXPECT_TRUE(t.Shown(t.subs[c.wantCurrent]));
              }
            }));
}

// Deleting: the first enabled item at or after the old current index, else
// the lowest enabled one among 0..count-2, else 0.
TEST(WsToolBarDelete, TheNewCurrentItemFollowsTheDeletionRule) {
  struct Case {
    std::vector<int> disabled;
    int current;
    int del;
    // The index after the deletion. The later items move down by one slot but keep their
    // identifiers, so index and identifier drift apart. After deleting 2, index 2 holds item 3.
    int wantCurrent;
    WsToolBarItemID wantId;
  };
  const Case cases[] = {
      {{}, 2, 2, 2, (WsToolBarItemID)3},   // the next one moves into place
      {{3}, 2, 2, 3, (WsToolBarItemID)4},  // a disabled next one is passed
      {{}, 4, 4, 0, (WsToolBarItemID)0},   // the last one: the lowest enabled
      {{0}, 4, 4, 1, (WsToolBarItemID)1},
      {{0, 1, 2}, 4, 4, 0, (WsToolBarItemID)0},  // only 3 is enabled, past count - 2
      {{}, 3, 1, 3, (WsToolBarItemID)4},  // an earlier item: the index stays, the item after it
  };
  // One rig run (the board is formatted once a process); a fresh bar each case.
  EXPECT_EQ(KN_STOP_IDLE, ToolBarRunRig([&] {
              for (const Case& c : cases) {
                ToolBarRig t;
                ASSERT_NE(t.bar, nullptr);
                t.AddPlain(5);
                // The selection comes before the disabling, so that the items are switched off
                // around a current item that is already set.
                ASSERT_TRUE(t.bar->SelectItem((WsToolBarItemID)c.current));
                for (int d : c.disabled) t.bar->EnableItem((WsToolBarItemID)d, FALSE);
                EXPECT_TRUE(t.bar->DeleteItem((WsToolBarItemID)c.del));
                EXPECT_EQ(t.bar->GetItemCount(), 4);
                // In the fifth case the count is 4 after the deletion, so only indices 0 to 2 are
                // searched. All of them are disabled, and index 0 is taken although item 3 is
                // enabled.
                EXPECT_EQ(t.bar->GetCurrentItemIndex(), c.wantCurrent) << c.del;
                EXPECT_EQ(t.bar->GetSelectedItemID(), c.wantId) << c.del;
                // Five items have become four, so the last used slot must be empty again.
                EXPECT_EQ(t.bar->GetItemSlot(4)->itemID, TOOLBAR_ITEM_INVALID);
              }
            }));
}

TEST(WsToolBarActivate, EveryActivationIsNotifiedWithTheCurrentItem) {
  EXPECT_EQ(KN_STOP_IDLE, ToolBarRunRig([] {
              ToolBarRig t;
              TASK_ASSERT(ASSERT_NE(t.bar, nullptr));
              TASK_ASSERT(t.AddPlain(4));
              // The selection happens while the bar is inactive and adds no notification: the
              // three counted below all come from Activate.
              ASSERT_TRUE(t.bar->SelectItem((WsToolBarItemID)2));
              EXPECT_TRUE(t.bar->Activate(TRUE));
              EXPECT_TRUE(t.bar->IsActive());
              EXPECT_TRUE(t.bar->GetTimer()->IsTimerActive());
              EXPECT_TRUE(t.Shown(t.bar->GetHandle()));
              EXPECT_TRUE(t.Shown(t.subs[2]));
              EXPECT_EQ(Mgr()->GetFocusWindow(SCREEN_0), t.subs[2]);
              // Activating an active bar again is not ignored. It sends a second notification, so
              // a listener must be ready for repeats.
              EXPECT_TRUE(t.bar->Activate(TRUE));
              EXPECT_TRUE(t.bar->Activate(FALSE));
              EXPECT_FALSE(t.bar->GetTimer()->IsTimerActive());
              EXPECT_FALSE(t.Shown(t.subs[2]));
              const std::vector<NotifyRecord> n = t.BarNotes();
              ASSERT_EQ(n.size(), 3u);
              const UINT16 codes[] = {TOOLBAR_NOTIFY_ACTIVE, TOOLBAR_NOTIFY_ACTIVE,
                                      TOOLBAR_NOTIFY_INACTIVE};
              for (size_t i = 0; i < n.size(); ++i) {
                EXPECT_EQ(n[i].code, codes[i]);
                EXPECT_EQ(n[i].hSrc, t.bar->GetHandle());
                // Both parameters describe the current item. AddPlain gives each item an
                // identifier equal to its index, so both are 2 here.
                EXPECT_EQ(n[i].param1, 2u);
                EXPECT_EQ(n[i].param2, 2u);
              }
              // Fixes the numeric values of the two codes, so that a renumbering of the constants
              // is noticed.
              EXPECT_EQ(TOOLBAR_NOTIFY_ACTIVE, 0x2601);
              EXPECT_EQ(TOOLBAR_NOTIFY_INACTIVE, 0x2602);
            }));
}

TEST(WsToolBarHighlight, TheCurrentItemFallsBackToNormalAfterTwoSeconds) {
  EXPECT_EQ(KN_STOP_IDLE, ToolBarRunRig([] {
              ToolBarRig t;
              TASK_ASSERT(ASSERT_NE(t.bar, nullptr));
              TASK_ASSERT(t.AddPlain(3));
              t.bar->Activate(TRUE);
              EXPECT_TRUE(t.bar->SetItemState((WsToolBarItemID)0, TOOLBAR_HIGHLIGHT));
              // Item 1 is not the current one. It is there to show that time passing does not
              // touch the highlight of the other items.
              EXPECT_TRUE(t.bar->SetItemState((WsToolBarItemID)1, TOOLBAR_HIGHLIGHT));
              // Just short of the limit. Together with the next step, 1990 + 520 = 2510 ms have
              // passed, which is beyond it.
              AdvanceMs(1990);
              EXPECT_EQ(t.bar->GetItemSlot(0)->state, TOOLBAR_HIGHLIGHT);
              AdvanceMs(520);  // the first expiry after 2000 ms
              EXPECT_EQ(t.bar->GetItemSlot(0)->state, TOOLBAR_NORMAL);
              // The other item kept its highlight until it has been current
              // for more than two seconds.
              EXPECT_EQ(t.bar->GetItemSlot(1)->state, TOOLBAR_HIGHLIGHT);
              ASSERT_TRUE(t.bar->SelectItem((WsToolBarItemID)1));
              // Item 1 has been highlighted for 2510 + 1500 = 4010 ms by now but current for just
              // 1500, so the highlight is still there. The count starts with the selection.
              // Another 1000 ms bring it to 2500.
              AdvanceMs(1500);
              EXPECT_EQ(t.bar->GetItemSlot(1)->state, TOOLBAR_HIGHLIGHT);
              AdvanceMs(1000);
              EXPECT_EQ(t.bar->GetItemSlot(1)->state, TOOLBAR_NORMAL);
              // An inactive bar's timer does not run.
              t.bar->Activate(FALSE);
              EXPECT_TRUE(t.bar->SetItemState((WsToolBarItemID)1, TOOLBAR_HIGHLIGHT));
              // Well past the two seconds that would have ended the highlight on an active bar.
              AdvanceMs(3000);
              EXPECT_EQ(t.bar->GetItemSlot(1)->state, TOOLBAR_HIGHLIGHT);
            }));
}

TEST(WsToolBarSoftKeys, LongTextsKeepTheirFirst63CharactersAndBadButtonsAreRefused) {
  EXPECT_EQ(
      KN_STOP_IDLE, ToolBarRunRig([] {
        ToolBarRig t;
        TASK_ASSERT(ASSERT_NE(t.bar, nullptr));
        MCHAR out[TOOLBAR_TEXT_MAX] = {};
        const struct {
          std::string text;
          std::string kept;
        } cases[] = {
            {std::string(63, 'a'), std::string(63, 'a')},
            {std::string(64, 'b'), std::string(63, 'b')},
            {std::string(200, 'c'), std::string(63, 'c')},
            {"Open", "Open"},
        };
        for (const auto& c : cases) {
          SCOPED_TRACE(c.text.size());
          EXPECT_TRUE(t.bar->SetSoftKeyText(TOOLBAR_BUTTON_POS_LEFT, ToolBarW(c.text).data()));
          EXPECT_TRUE(t.bar->GetSoftKeyText(TOOLBAR_BUTTON_POS_LEFT, out));
          EXPECT_EQ(ToolBarNarrow(out), c.kept);
        }
        capture::ExpectReports(
            ASSERTION_REQUIRE,
            "button >= TOOLBAR_BUTTON_POS_LEFT && button <= TOOLBAR_BUTTON_POS_RIGHT");
        // Both this value and the 7 below lie outside the three buttons named in the condition.
        EXPECT_FALSE(t.bar->SetSoftKeyText(TOOLBAR_BUTTON_POS_COUNT, ToolBarW("x").data()));
        EXPECT_FALSE(t.bar->GetSoftKeyText((WsToolBarButton)7, out));
      }));
}

TEST(WsToolBarSoftKeys, AnActiveDrawWritesTheTextsIntoTheMainSoftKeys) {
  EXPECT_EQ(KN_STOP_IDLE, ToolBarRunRig([] {
              ToolBarRig t;
              TASK_ASSERT(ASSERT_NE(t.bar, nullptr));
              TASK_ASSERT(t.AddPlain(2));
              // The bar is inactive, so these calls just store the texts in the bar.
              t.bar->SetSoftKeyText(TOOLBAR_BUTTON_POS_LEFT, ToolBarW("Open").data());
              t.bar->SetSoftKeyText(TOOLBAR_BUTTON_POS_MID, ToolBarW("OK").data());
              t.bar->SetSoftKeyText(TOOLBAR_BUTTON_POS_RIGHT, ToolBarW("Back").data());
              CWsMainSoftkey* sk = CWsMain::GetMainWindow(t.main)->GetMainSoftkeyWindow();
              TASK_ASSERT(ASSERT_NE(sk, nullptr));
              MCHAR out[64] = {};
              t.Draw();  // inactive: not written
              sk->GetMainSoftKeyText(MAIN_LEFT_SOFT_KEY, out, 64);
              // The drawing above did not touch the main window's soft keys, which therefore keep
              // what they had before.
              EXPECT_NE(ToolBarNarrow(out), "Open");
              t.bar->Activate(TRUE);
              // The bar is active now, so this time the stored texts go to the main window. All
              // three buttons are compared below.
              t.Draw();
              sk->GetMainSoftKeyText(MAIN_LEFT_SOFT_KEY, out, 64);
              EXPECT_EQ(ToolBarNarrow(out), "Open");
              sk->GetMainSoftKeyText(MAIN_MID_SOFT_KEY, out, 64);
              EXPECT_EQ(ToolBarNarrow(out), "OK");
              sk->GetMainSoftKeyText(MAIN_RIGHT_SOFT_KEY, out, 64);
              EXPECT_EQ(ToolBarNarrow(out), "Back");
              EXPECT_TRUE(t.bar->ShowSoftKey());
            }));
}

TEST(WsToolBarSoftKeys, WithoutSoftKeysTheSoftKeyOperationsAnswerFalse) {
  EXPECT_EQ(KN_STOP_IDLE, ToolBarRunRig([] {
              // The main window is created without MAIN_STYLE_SOFTKEY, so there is no soft-key bar
              // to write to. The bar itself is still created and answers each call with FALSE.
              ToolBarRig t(TOOLBAR_STYLE_NORMAL, MAIN_STYLE_NORMAL);
              TASK_ASSERT(ASSERT_NE(t.bar, nullptr));
              EXPECT_FALSE(t.bar->SetSoftKey());
              EXPECT_FALSE(t.bar->DrawSoftKey());
              EXPECT_FALSE(t.bar->ShowSoftKey());
            }));
}

TEST(WsToolBarHeader, TheFirstActiveDrawShowsTheCurrentItemsHeaderText) {
  EXPECT_EQ(
      KN_STOP_IDLE, ToolBarRunRig([] {
        ToolBarRig t(TOOLBAR_STYLE_NORMAL | TOOLBAR_STYLE_CONTENT_HEADER);
        TASK_ASSERT(ASSERT_NE(t.bar, nullptr));
        TASK_ASSERT(t.AddPlain(2));
        const std::string long70(70, 'h');
        // Item 1 is not the current one, so its text is stored with the item and does not go to
        // the label. It is cut to 63 characters, the same limit as for the soft-key texts.
        EXPECT_TRUE(t.bar->SetContentsHeaderText((WsToolBarItemID)1, ToolBarW(long70).data()));
        MCHAR out[TOOLBAR_TEXT_MAX] = {};
        EXPECT_TRUE(t.bar->GetContentsHeaderText((WsToolBarItemID)1, out));
        EXPECT_EQ(ToolBarNarrow(out), std::string(63, 'h'));
        EXPECT_TRUE(t.bar->SetContentsHeaderText((WsToolBarItemID)0, ToolBarW("Inbox").data()));
        auto* label = dynamic_cast<CWsLabel*>(Mgr()->GetWindow(t.bar->GetContentHeaderHandle()));
        TASK_ASSERT(ASSERT_NE(label, nullptr));
        t.bar->Activate(TRUE);
        // Activation alone makes the header visible, before any drawing.
        EXPECT_TRUE(t.Shown(label->GetHandle()));
        t.Draw();
        MCHAR text[128] = {};
        label->GetText(text);
        EXPECT_EQ(ToolBarNarrow(text), "Inbox");
        // Was -1 after creation. The drawing records the item whose text it has put into the
        // header.
        EXPECT_EQ(t.bar->GetLastCurrentItemIndex(), 0);
        // The current item's text goes to the label at once.
        EXPECT_TRUE(t.bar->SetContentsHeaderText((WsToolBarItemID)0, ToolBarW("Sent").data()));
        label->GetText(text);
        // No drawing took place in between, so the setter itself passed the text on to the label.
        EXPECT_EQ(ToolBarNarrow(text), "Sent");
        EXPECT_TRUE(t.bar->SetContentsHeaderSliding(FALSE));
        t.bar->Activate(FALSE);
        EXPECT_FALSE(t.Shown(label->GetHandle()));
      }));
}

// The strip drawn: a closed inactive strip, and an active one scrolled
// with both arrows, the selected tab, an item drawn as its number and a
// highlighted icon.
TEST(WsToolBarLook, TheStripMatchesItsGoldens) {
  EXPECT_EQ(KN_STOP_IDLE, ToolBarRunRig([] {
              ToolBarRig t(TOOLBAR_STYLE_NORMAL | TOOLBAR_STYLE_CONTENT_HEADER);
              TASK_ASSERT(ASSERT_NE(t.bar, nullptr));
              CWsToolBar* b = t.bar;
              // Each number is the first of three pictures for normal, selected and highlighted,
              // so the three groups together cover 7 to 15.
              const int icons[] = {7, 10, 13};
              for (int i = 0; i < 7; ++i) {
                const int base = icons[i % 3];
                // Item 3 gets no icons at all, which makes the strip draw its number instead. The
                // other items take the three groups in turn.
                WmBitmap* n = i == 3 ? nullptr : ToolBarIcon(base);
                WmBitmap* s = i == 3 ? nullptr : ToolBarIcon(base + 1);
                WmBitmap* h = i == 3 ? nullptr : ToolBarIcon(base + 2);
                ASSERT_TRUE(b->AddItem((WsToolBarItemID)i, TRUE,
                                       t.NewSub((COLOR)(0x18E3 * (i + 1))), n, s, h));
              }
              // Set for item 3, which is the current one when the second picture is taken, so the
              // header shows this text there.
              b->SetContentsHeaderText((WsToolBarItemID)3, ToolBarW("Shortcuts").data());
              t.Draw();
              HGC gc = WmCreateWindowGC(b->GetHandle());
              TASK_ASSERT(ASSERT_NE(gc, -1));
              // 60 rows take in the strip of 25, the header's 20 and the first 15 rows below them.
              EXPECT_TRUE(GcMatches(GOLDEN_DIR "/toolbar_inactive.png", gc, kToolBarBarW, 60));
              WmDeleteGC(gc);
              ASSERT_TRUE(b->SelectItem((WsToolBarItemID)3));
              b->SetItemState((WsToolBarItemID)5, TOOLBAR_HIGHLIGHT);
              b->Activate(TRUE);
              t.Draw();
              // A detour that scrolls the strip. Item 5 needs base 1, and going back to item 3
              // leaves the base there, since 3 is still among the shown items 1 to 5. Item 0 is
              // then hidden on the left and item 6 on the right, so both arrows are drawn.
              ASSERT_TRUE(b->SelectItem((WsToolBarItemID)5));
              t.Draw();
              ASSERT_TRUE(b->SelectItem((WsToolBarItemID)3));
              // Set once more because item 5 has been the current one in the meantime, so the
              // picture does not depend on what that did to its state.
              b->SetItemState((WsToolBarItemID)5, TOOLBAR_HIGHLIGHT);
              t.Draw();
              // Checked before the comparison, so a wrong scroll position shows up as a number and
              // not just as a differing picture.
              EXPECT_EQ(b->GetShowBaseItemIndex(), 1);
              gc = WmCreateWindowGC(b->GetHandle());
              TASK_ASSERT(ASSERT_NE(gc, -1));
              EXPECT_TRUE(GcMatches(GOLDEN_DIR "/toolbar_active.png", gc, kToolBarBarW, 60));
              WmDeleteGC(gc);
            }));
}

}  // namespace
