// Tests of the option menu (CWsMenu): reading the item array (terminator,
// explicit count, the 29-item scan), the layouts' columns and numbers,
// adding and deleting items, digit shortcuts that skip option items, the
// wrap move, the soft keys and the clear key, notifications held back
// while another window has the focus, the sub-menu notification of the
// flash setting, touches, the chain of started menus, and the drawn menus
// (goldens).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "CWsMain.h"
#include "CWsMenu.h"
#include "NvMgr.h"
#include "SysBase.h"
#include "WsTestRig.h"

namespace {

using namespace wstest;

KnStopReason MenuRunRig(BOOL bTouch, std::function<void()> body) {
  return RunWidgetRig([&] {
    harness::ExpectHeapBlocksLeft();
    CWsLibSetDefaultlValue();
    Mgr()->SetScreenMode(bTouch ? SCREEN_TYPE_TOUCH : SCREEN_TYPE_NORMAL);
    body();
  });
}

HWIN MenuNewMain() {
  CWsMain* m = CWsMain::Create(hDefaultMain, SCREEN_0,
                               MAIN_STYLE_NORMAL | MAIN_STYLE_DISPLAY_DIRECTION, 0, 0, 240, 320);
  return m != nullptr ? m->GetHandle() : -1;
}

// System strings used as item texts.
constexpr INT32 kStrCancel = 1;
constexpr INT32 kStrBack = 2;
constexpr INT32 kStrOptions = 3;

std::string MenuText(CWsMenu* m, int column, int index) {
  CWsListEx* list = dynamic_cast<CWsListEx*>(Mgr()->GetWindow(m->GetListHandle()));
  if (list == nullptr) return "<no list>";
  MCHAR* t = list->GetItemText(0, column, index);
  std::string s;
  for (int i = 0; t != nullptr && t[i] != 0; ++i) s += (char)t[i];
  return s;
}

std::vector<MCHAR> MenuM(const char* s) {
  std::vector<MCHAR> v;
  for (; *s != 0; ++s) v.push_back((MCHAR)*s);
  v.push_back(0);
  return v;
}

// A menu of plain string items over a new main window, started and
// focused, with a notification spy on its list.
struct MenuFixture {
  HWIN hMain = -1;
  CWsMenu* menu = nullptr;
  NotifySpy spy;
  WsListenerVector listeners;
  MenuFixture(UINT32 header, const std::vector<UINT32>& itemFlags, int cmdID = -1) {
    hMain = MenuNewMain();
    std::vector<MenuItem> items;
    items.push_back(MenuItem{header, -1, nullptr, nullptr, 0});
    for (size_t i = 0; i < itemFlags.size(); ++i)
      items.push_back(MenuItem{itemFlags[i], kStrCancel, nullptr, nullptr, (INT32)(100 + i)});
    items.push_back(MenuItem{MNF_EOM, -1, nullptr, nullptr, 0});
    listeners.push_back(&spy);
    menu = CWsMenu::Create(hMain, items.data(), -1, cmdID, &listeners);
    if (menu == nullptr) return;
    menu->Start(menu->GetSelectedItemIndex());
    Mgr()->_SetFocusWindow(menu->GetListHandle(), __FILE__, __LINE__);
    Mgr()->_DrawWindow(hMain, TRUE, __FILE__, __LINE__);
    Mgr()->ShowWindow(hMain);
    const int first = menu->GetInitialSelectedItem() < 0 ? 0 : menu->GetInitialSelectedItem();
    // The first key turns the focus look on (the list keeps no focus
    // without it); then the first item is focused again.
    if (!Mgr()->IsFocusUIState()) {
      Key(EV_KEY_PRESSED, VK_HP_UP);
      Key(EV_KEY_RELEASED, VK_HP_UP);
      AdvanceMs(20);
    }
    menu->SelectItemByPosition(first);
    spy.records.clear();
  }
  ~MenuFixture() {
    if (hMain != -1) WmManagerDestroyWindow(Mgr(), hMain, TRUE, FALSE);
  }
  void Press(UINT16 key) {
    Key(EV_KEY_PRESSED, key);
    Key(EV_KEY_RELEASED, key);
    AdvanceMs(20);
  }
  std::vector<NotifyRecord> Sent(UINT16 code) const {
    std::vector<NotifyRecord> v;
    for (const NotifyRecord& r : spy.records)
      if (r.code == code) v.push_back(r);
    return v;
  }
};

}  // namespace

// The array is read up to the terminator; a header with the terminator
// gives an empty menu, no terminator in 30 records gives 29 items, and an
// explicit count takes count - 1 items.
TEST(WsMenu, ItemArrayIsReadUpToTheTerminatorOrTheCount) {
  EXPECT_EQ(KN_STOP_IDLE, MenuRunRig(TRUE, [] {
              const HWIN hMain = MenuNewMain();
              ASSERT_NE(hMain, -1);
              MenuItem full[MENU_COUNT_MAX + 2] = {};
              for (int i = 1; i < MENU_COUNT_MAX + 2; ++i)
                full[i] = MenuItem{MNF_STRING, kStrBack, nullptr, nullptr, i};
              struct Case {
                UINT32 headerFlags;
                int terminatorAt;  // -1 none
                int itemCount;     // as passed
                int expect;
              };
              const Case cases[] = {
                  {MNF_EOM, -1, -1, 0},  // the header ends the array
                  {0, 4, -1, 3},
                  {0, -1, -1, MENU_COUNT_MAX - 1},
                  {0, -1, 6, 5},
              };
              for (const Case& c : cases) {
                SCOPED_TRACE(c.expect);
                MenuItem items[MENU_COUNT_MAX + 2];
                for (int i = 0; i < MENU_COUNT_MAX + 2; ++i) items[i] = full[i];
                items[0].flags = c.headerFlags;
                if (c.terminatorAt >= 0) items[c.terminatorAt].flags = MNF_EOM;
                CWsMenu* m = CWsMenu::Create(hMain, items, c.itemCount, -1);
                ASSERT_NE(nullptr, m);
                EXPECT_EQ(WINDOW_MENU, m->GetWindowType());
                EXPECT_EQ(c.expect, m->GetItemCount());
                CWsListEx* list = dynamic_cast<CWsListEx*>(Mgr()->GetWindow(m->GetListHandle()));
                ASSERT_NE(nullptr, list);
                EXPECT_EQ(c.expect, list->GetAllItemCount());
                EXPECT_EQ(m, list->GetParentWindow());
                if (c.expect > 0) {
                  EXPECT_EQ(0, m->GetSelectedItemIndex());
                  EXPECT_EQ(c.expect, m->GetItemByPosition(c.expect - 1)->itemID);
                  EXPECT_EQ("Back", MenuText(m, 0, c.expect - 1));
                }
                Mgr()->_DestroyWindow(m->GetHandle(), 1, 0, __FILE__, __LINE__);
              }
              capture::ExpectReports(ASSERTION_REQUIRE, "rectH > 0 && rectW > 0");
              EXPECT_EQ(nullptr, CWsMenu::Create(hMain, full, -1, -1, 0, 0, 0, 10));
              WmManagerDestroyWindow(Mgr(), hMain, TRUE, FALSE);
            }));
}

// Each layout puts the number and the text in its own columns; a numbered
// header becomes layout 1. The command focused at creation is remembered.
TEST(WsMenu, LayoutsPlaceNumbersAndTexts) {
  struct Case {
    UINT32 header;
    UINT32 expectForm;
    int numberColumn;  // -1 none
    int textColumn;
  };
  const Case cases[] = {
      {0, 0, -1, 0},
      {MNF_NUMBERED, MNF_MENU_FORM_1, 0, 1},
      {MNF_NUMBEREDEX, MNF_MENU_FORM_1, 0, 1},
      {MNF_MENU_FORM_2, MNF_MENU_FORM_2, 1, 2},
      {MNF_MENU_FORM_3, MNF_MENU_FORM_3, 0, 2},
      {MNF_MENU_FORM_5, MNF_MENU_FORM_5, -1, 1},
  };
  EXPECT_EQ(KN_STOP_IDLE, MenuRunRig(FALSE, [&cases] {
              const HWIN hMain = MenuNewMain();
              ASSERT_NE(hMain, -1);
              for (const Case& c : cases) {
                SCOPED_TRACE(c.header);
                MenuItem items[] = {{c.header, -1, nullptr, nullptr, 0},
                                    {MNF_STRING, kStrCancel, nullptr, nullptr, 7},
                                    {MNF_STRING, kStrOptions, nullptr, nullptr, 8},
                                    {MNF_EOM, -1, nullptr, nullptr, 0}};
                CWsMenu* m = CWsMenu::Create(hMain, items, -1, 8);
                ASSERT_NE(nullptr, m);
                EXPECT_EQ(c.expectForm, m->GetMenuFlags() & (MNF_MENU_FORM_1 | MNF_MENU_FORM_2 |
                                                             MNF_MENU_FORM_3 | MNF_MENU_FORM_5));
                EXPECT_EQ(0u, m->GetMenuFlags() & (MNF_NUMBERED | MNF_NUMBEREDEX));
                EXPECT_EQ("Options", MenuText(m, c.textColumn, 1));
                if (c.numberColumn >= 0) {
                  EXPECT_EQ("2", MenuText(m, c.numberColumn, 1));
                }
                EXPECT_EQ(1, m->GetInitialSelectedItem());
                EXPECT_EQ(1, m->GetSelectedItemIndex());
                Mgr()->_DestroyWindow(m->GetHandle(), 1, 0, __FILE__, __LINE__);
              }
              WmManagerDestroyWindow(Mgr(), hMain, TRUE, FALSE);
            }));
}

// Added items are numbered and option items indented; the 31st add fails
// with the range error and changes nothing; deleting renumbers the rest.
TEST(WsMenu, AddAndDeleteItems) {
  EXPECT_EQ(KN_STOP_IDLE, MenuRunRig(TRUE, [] {
              const HWIN hMain = MenuNewMain();
              ASSERT_NE(hMain, -1);
              MenuItem items[] = {{MNF_NUMBERED, -1, nullptr, nullptr, 0},
                                  {MNF_EOM, -1, nullptr, nullptr, 0}};
              CWsMenu* m = CWsMenu::Create(hMain, items, -1, -1);
              ASSERT_NE(nullptr, m);
              EXPECT_EQ(0, m->GetItemCount());
              const auto a = MenuM("Alpha");
              const auto b = MenuM("Beta");
              ASSERT_TRUE(m->AddItem(MNF_STRING, a.data(), nullptr, nullptr, 11));
              ASSERT_TRUE(m->AddItem(MNF_STRING | MNF_OPTION, b.data(), nullptr, nullptr, 12));
              ASSERT_TRUE(m->AddItem(MNF_STRING, nullptr, nullptr, nullptr, 13));
              EXPECT_EQ("Alpha", MenuText(m, 1, 0));
              EXPECT_EQ("  >> Beta", MenuText(m, 1, 1));  // "%c >> %s" with a space
              EXPECT_EQ("", MenuText(m, 1, 2));
              EXPECT_EQ("3", MenuText(m, 0, 2));
              EXPECT_EQ(-1, m->GetItemByPosition(1)->stringID);
              for (int i = 3; i < MENU_COUNT_MAX; ++i)
                ASSERT_TRUE(m->AddItem(MNF_STRING, a.data(), nullptr, nullptr, 20 + i));
              SysSetLastError(0);
              EXPECT_FALSE(m->AddItem(MNF_STRING, a.data(), nullptr, nullptr, 99));
              EXPECT_EQ(0x30029u, SysGetLastError());
              EXPECT_EQ(MENU_COUNT_MAX, m->GetItemCount());
              EXPECT_EQ(-1, m->GetPositionByCommand(99));

              ASSERT_TRUE(m->DeleteItemByCommand(11));
              EXPECT_EQ(MENU_COUNT_MAX - 1, m->GetItemCount());
              EXPECT_EQ(12, m->GetItemByPosition(0)->itemID);
              EXPECT_EQ("1", MenuText(m, 0, 0));
              EXPECT_EQ("2", MenuText(m, 0, 1));
              SysSetLastError(0);
              EXPECT_FALSE(m->DeleteItemByPosition(MENU_COUNT_MAX - 1));
              EXPECT_EQ(0x30029u, SysGetLastError());
              EXPECT_EQ(-1, m->GetPositionByCommand(-3));
              EXPECT_TRUE(m->CheckItemByCommand(13));
              EXPECT_NE(0u, m->GetItemByCommand(13)->flags & MNF_CHECKED);
              EXPECT_TRUE(m->UnCheckItemByCommand(13));
              EXPECT_EQ(0u, m->GetItemByCommand(13)->flags & MNF_CHECKED);
              WmManagerDestroyWindow(Mgr(), hMain, TRUE, FALSE);
            }));
}

// Digit keys count the items without MNF_OPTION: in A, B (option), C the
// key 2 chooses C. A digit past the items is consumed without a notice.
TEST(WsMenu, DigitKeysSkipOptionItems) {
  EXPECT_EQ(KN_STOP_IDLE, MenuRunRig(FALSE, [] {
              MenuFixture f(0, {MNF_STRING, MNF_STRING | MNF_OPTION, MNF_STRING});
              ASSERT_NE(nullptr, f.menu);
              f.Press(VK_HP_2);
              auto sent = f.Sent(MENU_NOTIFY_ITEM_SELECTED);
              ASSERT_EQ(1u, sent.size());
              EXPECT_EQ(102u, sent[0].param1);
              EXPECT_EQ(2u, sent[0].param2);
              EXPECT_EQ(f.menu->GetListHandle(), sent[0].hDest);
              EXPECT_EQ(2, f.menu->GetSelectedItemIndex());
              f.Press(VK_HP_9);
              EXPECT_EQ(1u, f.Sent(MENU_NOTIFY_ITEM_SELECTED).size());
              EXPECT_EQ(2, f.menu->GetSelectedItemIndex());
            }));
}

// Key 0 is the 10th counted item, '*' the 11th and '#' the 12th.
TEST(WsMenu, ZeroStarAndSharpAddressTheTenthToTwelfthItems) {
  EXPECT_EQ(KN_STOP_IDLE, MenuRunRig(FALSE, [] {
              std::vector<UINT32> flags(13, MNF_STRING);
              flags[0] = MNF_STRING | MNF_OPTION;  // not counted
              MenuFixture f(0, flags);
              ASSERT_NE(nullptr, f.menu);
              const struct {
                UINT16 key;
                ULONG pos;
              } cases[] = {{VK_HP_0, 10}, {VK_HP_ASTERISK, 11}, {VK_HP_SHARP, 12}, {VK_HP_1, 1}};
              for (const auto& c : cases) {
                SCOPED_TRACE(c.key);
                f.spy.records.clear();
                f.Press(c.key);
                auto sent = f.Sent(MENU_NOTIFY_ITEM_SELECTED);
                ASSERT_EQ(1u, sent.size());
                EXPECT_EQ(c.pos, sent[0].param2);
                EXPECT_EQ(100u + c.pos, sent[0].param1);
              }
            }));
}

// On a key handset up from the first item goes to the last and down from
// the last to the first when the target has neither MNF_STRING nor
// MNF_MENU.
TEST(WsMenu, KeyHandsetWrapsAround) {
  EXPECT_EQ(KN_STOP_IDLE, MenuRunRig(FALSE, [] {
              MenuFixture f(0, {0, 0, 0});
              ASSERT_NE(nullptr, f.menu);
              EXPECT_EQ(0, f.menu->GetSelectedItemIndex());
              f.Press(VK_HP_UP);
              EXPECT_EQ(2, f.menu->GetSelectedItemIndex());
              f.Press(VK_HP_DOWN);
              EXPECT_EQ(0, f.menu->GetSelectedItemIndex());
              f.Press(VK_HP_DOWN);
              EXPECT_EQ(1, f.menu->GetSelectedItemIndex());
              EXPECT_TRUE(f.spy.records.empty());
            }));
}

// The soft keys, enter, OK and clear on a started menu.
TEST(WsMenu, SoftKeysEnterOkAndClear) {
  EXPECT_EQ(KN_STOP_IDLE, MenuRunRig(FALSE, [] {
              MenuFixture f(0, {MNF_STRING, 0});
              ASSERT_NE(nullptr, f.menu);
              struct Case {
                UINT16 key;
                int focus;
                UINT16 code;  // 0: nothing sent
                ULONG p1, p2;
              };
              const Case cases[] = {
                  {VK_HP_LEFTEASY, 0, MENU_NOFIFY_LEFTEASY_SELECTED, 100, 0},
                  {VK_HP_ENTER, 0, MENU_NOTIFY_ITEM_SELECTED, 100, 0},
                  {VK_HP_ENTER, 1, 0, 0, 0},  // no MNF_STRING
                  {VK_HP_OK, 0, 0, 0, 0},
                  {VK_HP_RIGHTEASY, 0, MENU_NOFIFY_RIGHTEASY_SELECTED, 0xFFFFFFFFu, 0},
                  {VK_HP_CLEAR, 0, MENU_NOFIFY_CLEAR_SELECTED, 0xFFFFFFFFu, 0},
              };
              for (const Case& c : cases) {
                SCOPED_TRACE(c.key);
                f.menu->SelectItemByPosition(c.focus);
                f.spy.records.clear();
                f.Press(c.key);
                std::vector<NotifyRecord> menuNotes;
                for (const NotifyRecord& r : f.spy.records)
                  if (r.code >= MENU_NOTIFY_CLOSE && r.code <= MENU_NOTIFY_SUBMENU_CLOSE)
                    menuNotes.push_back(r);
                if (c.code == 0) {
                  EXPECT_TRUE(menuNotes.empty());
                  continue;
                }
                ASSERT_EQ(1u, menuNotes.size());
                EXPECT_EQ(c.code, menuNotes[0].code);
                EXPECT_EQ(c.p1, menuNotes[0].param1);
                EXPECT_EQ(c.p2, menuNotes[0].param2);
              }
            }));
}

// Nothing is sent while another window than the current menu's list holds
// the focus.
TEST(WsMenu, NoNoticeWhileAnotherWindowHasTheFocus) {
  EXPECT_EQ(KN_STOP_IDLE, MenuRunRig(FALSE, [] {
              MenuFixture f(0, {MNF_STRING});
              ASSERT_NE(nullptr, f.menu);
              ASSERT_TRUE(Mgr()->_SetFocusWindow(f.menu->GetHandle(), __FILE__, __LINE__));
              Mgr()->_SetFocusWindow(f.hMain, __FILE__, __LINE__);
              f.spy.records.clear();
              EXPECT_TRUE(f.menu->KeyPressNotify(VK_HP_ENTER, 0));
              EXPECT_TRUE(f.Sent(MENU_NOTIFY_ITEM_SELECTED).empty());
              Mgr()->_SetFocusWindow(f.menu->GetListHandle(), __FILE__, __LINE__);
              EXPECT_TRUE(f.menu->KeyPressNotify(VK_HP_ENTER, 0));
              EXPECT_EQ(1u, f.Sent(MENU_NOTIFY_ITEM_SELECTED).size());
            }));
}

// With the flash setting every focus change through SelectItemByPosition
// announces the newly focused item's sub-menu.
TEST(WsMenu, FlashSettingAnnouncesSubMenus) {
  EXPECT_EQ(KN_STOP_IDLE, MenuRunRig(FALSE, [] {
              MenuFixture f(0, {MNF_STRING, MNF_STRING, MNF_STRING});
              ASSERT_NE(nullptr, f.menu);
              const int saved = NvGetInt(NV_SI_FLASH_MENU_POPUP);
              NvSetInt(NV_SI_FLASH_MENU_POPUP, 0);
              EXPECT_TRUE(f.menu->SelectItemByPosition(1));
              EXPECT_TRUE(f.Sent(MENU_NOTIFY_SUBMENU_CREATE).empty());
              NvSetInt(NV_SI_FLASH_MENU_POPUP, 1);
              EXPECT_TRUE(f.menu->SelectItemByPosition(2));
              EXPECT_TRUE(f.menu->SelectItemByPosition(2));  // no change, no notice
              auto sent = f.Sent(MENU_NOTIFY_SUBMENU_CREATE);
              ASSERT_EQ(1u, sent.size());
              EXPECT_EQ(102u, sent[0].param1);
              EXPECT_EQ(2u, sent[0].param2);
              EXPECT_FALSE(f.menu->SelectItemByPosition(3));
              NvSetInt(NV_SI_FLASH_MENU_POPUP, saved);
            }));
}

// A touch released on an item chooses it.
TEST(WsMenu, TouchChoosesTheItem) {
  EXPECT_EQ(KN_STOP_IDLE, MenuRunRig(TRUE, [] {
              MenuFixture f(0, {MNF_STRING, MNF_STRING, MNF_STRING});
              ASSERT_NE(nullptr, f.menu);
              CWsListEx* list = dynamic_cast<CWsListEx*>(Mgr()->GetWindow(f.menu->GetListHandle()));
              ASSERT_NE(nullptr, list);
              WmRect r = {0, 0, 0, 0};
              ASSERT_TRUE(list->GetItemRect(&r, 1));
              const WmRect abs = list->GetAbsRect();
              const INT16 x = (INT16)(abs.x + r.x + r.w / 2), y = (INT16)(abs.y + r.y + r.h / 2);
              {
                wminput::Gesture g;
                g.Down(x, y);
                wminput::TouchEvent ui(EV_TOUCH_UI_ACTIVATED, x, y);
                Touch(ui);
                g.Up(x, y);
              }
              AdvanceMs(50);
              auto sent = f.Sent(MENU_NOTIFY_ITEM_SELECTED);
              ASSERT_EQ(1u, sent.size());
              EXPECT_EQ(101u, sent[0].param1);
              EXPECT_EQ(1u, sent[0].param2);
            }));
}

// Start makes a menu the root and the current menu of its chain. The
// clear key on a menu that is no root sends nothing (it moves up the chain
// instead); Stop hides the menu and leaves the other chain alone.
TEST(WsMenu, RootMenusAndTheClearKey) {
  EXPECT_EQ(KN_STOP_IDLE, MenuRunRig(FALSE, [] {
              MenuFixture f(0, {MNF_STRING, MNF_STRING});
              ASSERT_NE(nullptr, f.menu);
              EXPECT_TRUE(f.menu->IsRootMenu());
              EXPECT_EQ(f.menu->GetHandle(), f.menu->GetCurrent());
              MenuItem items[] = {{0, -1, nullptr, nullptr, 0},
                                  {MNF_STRING, kStrBack, nullptr, nullptr, 55},
                                  {MNF_EOM, -1, nullptr, nullptr, 0}};
              NotifySpy subSpy;
              WsListenerVector subListeners = {&subSpy};
              CWsMenu* sub = CWsMenu::Create(f.hMain, items, -1, -1, &subListeners);
              ASSERT_NE(nullptr, sub);
              EXPECT_FALSE(sub->IsRootMenu());
              // Focusing the menu hands the focus to its list.
              Mgr()->_SetFocusWindow(sub->GetHandle(), __FILE__, __LINE__);
              EXPECT_EQ(sub->GetListHandle(), Mgr()->GetFocusWindow(SCREEN_0));
              EXPECT_EQ(sub->GetHandle(), sub->GetCurrent());
              f.Press(VK_HP_CLEAR);
              for (const NotifyRecord& r : subSpy.records)
                EXPECT_NE(MENU_NOFIFY_CLEAR_SELECTED, r.code);
              ASSERT_TRUE(sub->Start(0));
              EXPECT_TRUE(sub->IsRootMenu());
              EXPECT_EQ(sub->GetHandle(), sub->GetCurrent());
              f.Press(VK_HP_CLEAR);
              int clears = 0;
              for (const NotifyRecord& r : subSpy.records)
                clears += r.code == MENU_NOFIFY_CLEAR_SELECTED;
              EXPECT_EQ(1, clears);
              EXPECT_TRUE(sub->Stop());
              EXPECT_EQ(WINDOW_STATE_HIDE,
                        Mgr()->GetWindow(sub->GetHandle())->GetWindowVisibility());
              EXPECT_EQ(f.menu->GetHandle(), f.menu->GetCurrent());
              EXPECT_TRUE(f.spy.records.empty());
              Mgr()->_DestroyWindow(sub->GetHandle(), 1, 0, __FILE__, __LINE__);
            }));
}

// The drawn menus: a numbered touch menu and a key-handset menu with an
// option item.
// The menu is a child of its parent window: a colour set on the parent
// with its children reaches the menu.
TEST(WsMenu, ItIsAChildOfItsParentWindow) {
  EXPECT_EQ(KN_STOP_IDLE, MenuRunRig(TRUE, [] {
              MenuFixture f(0, {MNF_STRING, MNF_STRING});
              ASSERT_NE(nullptr, f.menu);
              EXPECT_TRUE(f.menu->GetIsChild());
              ASSERT_TRUE(Mgr()->SetWindowBgColor(f.hMain, 0x1234));
              EXPECT_EQ(0x1234, f.menu->GetBgColor());
            }));
}

TEST(WsMenu, GoldenLooks) {
  struct Case {
    BOOL bTouch;
    UINT32 header;
    const char* golden;
  };
  const Case cases[] = {
      {TRUE, MNF_NUMBERED, GOLDEN_DIR "/menu_touch.png"},
      {FALSE, 0, GOLDEN_DIR "/menu_keys.png"},
  };
  EXPECT_EQ(KN_STOP_IDLE, MenuRunRig(TRUE, [&cases] {
              for (const Case& c : cases) {
                SCOPED_TRACE(c.golden);
                Mgr()->SetScreenMode(c.bTouch ? SCREEN_TYPE_TOUCH : SCREEN_TYPE_NORMAL);
                MenuFixture f(c.header, {MNF_STRING, MNF_STRING | MNF_OPTION, MNF_STRING});
                ASSERT_NE(nullptr, f.menu);
                const auto opt = MenuM("Option line");
                ASSERT_TRUE(f.menu->SetStringByPosition(2, opt.data()));
                f.menu->SelectItemByPosition(1);
                f.menu->Refresh(TRUE);
                AdvanceMs(1000);
                SnapPanel(c.bTouch ? "menu_touch" : "menu_keys");
                EXPECT_TRUE(PanelMatches(c.golden));
              }
            }));
}
