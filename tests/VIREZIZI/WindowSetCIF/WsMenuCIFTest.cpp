// Tests of the menu's and the menu box's flat functions: the menu box's
// table rows against its functions as documented, every operation with a
// dead handle and with a window of the other kind (failure value, no
// report), the older menu's fixed answers, a menu made and driven by
// handle (checking and unchecking by command and by position, look-ups,
// the event map's callback hearing a choice, a refused parent giving 0),
// and a menu box made and driven by handle (items, configuration bits,
// cascade flag through its out-parameter, the event map's callback, a
// refused parent giving -1 with its print and no adaptor left behind).
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "CWsMain.h"
#include "CWsWinSet.h"
#include "WsCifTestSupport.h"
#include "WsMenuBoxCIF.h"
#include "WsMenuCIF.h"
#include "WsTestRig.h"

namespace {

using namespace wstest;
using namespace wsciftest;

void MenuCifPress(UINT16 key) {
  Key(EV_KEY_PRESSED, key);
  Key(EV_KEY_RELEASED, key);
  AdvanceMs(20);
}

struct MenuCifRow {
  const char* name;
  std::function<long long(HWIN)> call;
  long long answer;
};
#define MENU_CIF_ROW(f, answer) \
  { #f, WsCifZeroCall(f), answer }

// Notifications the event map's callback heard, with their first
// parameter.
struct MenuCifHeard {
  UINT16 code;
  ULONG param1;
};
std::vector<MenuCifHeard> gMenuCifHeard;
BOOL MenuCifOnNotify(WmState*, WmEvent* pEvent) {
  gMenuCifHeard.push_back({pEvent->notify.nType, pEvent->notify.param1});
  return TRUE;
}
WmEventMapEntry gMenuCifMap[] = {{EV_NOTIFY, EV_NOTIFY, MenuCifOnNotify}, {0xFFFF, 0, nullptr}};

// The header record, four string items with commands 100 to 103, the end.
struct MenuCifItems {
  MenuItem items[6] = {
      {0, -1, nullptr, nullptr, 0},           {MNF_STRING, 1, nullptr, nullptr, 100},
      {MNF_STRING, 2, nullptr, nullptr, 101}, {MNF_STRING, 3, nullptr, nullptr, 102},
      {MNF_STRING, 1, nullptr, nullptr, 103}, {MNF_EOM, -1, nullptr, nullptr, 0}};
};

// A menu box's empty item array.
MenuItem gMenuCifBoxHeader[2] = {{0, -1, nullptr, nullptr, 0},
                                 {MENUBOX_MNF_EOM, -1, nullptr, nullptr, 0}};

// The menu box's functions as documented (WsMenuBoxCIF.h), written down
// apart from the rows: name, handle check (QUIET: a handle that is not a
// live menu box gives the value without a report) and the failure value.
const char* const kMenuBoxCifDocumented = R"(
WsAddMenuBoxTextItem               QUIET FALSE
WsAddMenuBoxItem                   QUIET FALSE
WsInsertMenuBoxTextItem            QUIET FALSE
WsInsertMenuBoxItem                QUIET FALSE
WsSetMenuBoxTextItem               QUIET FALSE
WsSetMenuBoxItem                   QUIET FALSE
WsDeleteMenuBoxItem                QUIET FALSE
WsDeleteAllMenuBoxItems            QUIET FALSE
WsSelectMenuBoxItem                QUIET FALSE
WsGetSelectedMenuBoxItemIndex      QUIET 0
WsGetMenuBoxItemCount              QUIET 0
WsGetMenuBoxItem                   QUIET FALSE
WsGetMenuBoxTextItem               QUIET FALSE
WsEnableMenuBoxItem                QUIET FALSE
WsIsMenuBoxItemEnabled             QUIET FALSE
WsSetMenuBoxTitle                  QUIET FALSE
WsGetMenuBoxTitle                  QUIET FALSE
WsSetMenuBoxTitlePosition          QUIET FALSE
WsGetMenuBoxTitlePosition          QUIET -1
WsSetMenuBoxTitleColor             QUIET FALSE
WsSetMenuBoxDefaultItem            QUIET FALSE
WsGetMenuBoxDefaultItemIndex       QUIET 0
WsCascadeMenuBoxItem               QUIET FALSE
WsIsMenuBoxItemCascaded            QUIET FALSE
WsSeparateMenuBoxItem              QUIET FALSE
WsIsMenuBoxItemSeparated           QUIET FALSE
WsGetMenuBoxPositionByCommand      QUIET 0
WsLinkMenuBoxSecondaryMenuBox      QUIET FALSE
WsGetMenuBoxLinkedSecondaryMenuBox QUIET FALSE
WsShowMenuBoxEx                    QUIET FALSE
WsShowMenuBox                      QUIET FALSE
WsHideMenuBox                      QUIET FALSE
WsSetMenuBoxBgImageFlag            QUIET FALSE
WsSetMenuBoxRadio                  QUIET FALSE
WsGetMenuBoxRadio                  QUIET FALSE
WsSetMenuBoxItemRadio              QUIET FALSE
WsGetRadioSetMenuBoxItemIndex      QUIET 0
WsSetMenuBoxDisabledItemState      QUIET FALSE
WsGetMenuBoxDisabledItemState      QUIET FALSE
WsSetMenuBoxRestoreBgImage         QUIET FALSE
WsGetMenuBoxRestoreBgImage         QUIET FALSE
WsSetMenuBoxRestoreSoftKey         QUIET FALSE
WsGetMenuBoxRestoreSoftKey         QUIET FALSE
WsSetMenuBoxNumStatus              QUIET FALSE
WsGetMenuBoxNumStatus              QUIET FALSE
WsSetMenuBoxPos                    QUIET FALSE
WsSetMenuBoxBoundBasedInfo         QUIET FALSE
WsSetMenuBoxBaseDelta              QUIET FALSE
WsSetMenuBoxConfiguration          QUIET -1
WsSetMenuBoxExposeEvent            QUIET FALSE
WsSetMenuBoxAsyncEvent             QUIET FALSE
WsSetMenuBoxButtonBitmap           QUIET FALSE
WsGetMenuboxShowMenuStatus         QUIET FALSE
__WsMenuboxGetGrayEffect           QUIET FALSE
)";

std::vector<WsCifTableRow> MenuBoxCifRows() {
  return {WS_MENUBOX_CIF_LIST(WS_CIF_TEST_CALL) WS_MENUBOX_CIF_OUT_LIST(WS_CIF_TEST_OUT)};
}

}  // namespace

TEST(MenuCifMenuBox, RowsMatchTheDocumentedFunctions) {
  WsCifExpectRowsDocumented(MenuBoxCifRows(), kMenuBoxCifDocumented);
}

// Every menu function refuses a dead handle and a menu box, every menu-box
// function a dead handle and a menu, with its failure value and no report.
TEST(MenuCifFrame, DeadHandlesAndOtherKindsGetTheFailureValue) {
  EXPECT_EQ(KN_STOP_IDLE, WsCifDefaultsRun([] {
              const HWIN hMain = WsCifNewSoftKeyMain();
              TASK_ASSERT(ASSERT_NE(hMain, -1));
              MenuCifItems menuItems;
              const HWIN hMenu = WsCreateMenu(hMain, menuItems.items, -1, -1, nullptr);
              const HWIN hBox = WsCreateMenuBox(hMain, MENUBOX_STYLE_NORMAL, gMenuCifBoxHeader,
                                                MENUBOX_ALIGN_LEFT, nullptr);
              TASK_ASSERT(ASSERT_GT(hMenu, 0));
              TASK_ASSERT(ASSERT_NE(hBox, -1));
              const std::vector<MenuCifRow> menuRows = {
                  MENU_CIF_ROW(WsStartMenu, 0),
                  MENU_CIF_ROW(WsStopMenu, 0),
                  MENU_CIF_ROW(WsReloadMenuStrings, 0),
                  MENU_CIF_ROW(WsRefreshMenu, 0),
                  MENU_CIF_ROW(WsAddMenuItem, 0),
                  MENU_CIF_ROW(WsDeleteMenuItemByCommand, 0),
                  MENU_CIF_ROW(WsDeleteMenuItemByPosition, 0),
                  MENU_CIF_ROW(WsMoveUpMenu, 0),
                  MENU_CIF_ROW(WsSetMenuVibrationState, 0),
                  MENU_CIF_ROW(WsGetMenuItemByPosition, 0),
                  MENU_CIF_ROW(WsGetMenuItemByCommand, 0),
                  MENU_CIF_ROW(WsGetMenuItemCount, -1),
                  MENU_CIF_ROW(WsGetMenuPositionByCommand, -1),
                  MENU_CIF_ROW(WsSetMenuStringByCommand, 0),
                  MENU_CIF_ROW(WsSetMenuStringByPosition, 0),
                  MENU_CIF_ROW(WsSetMenuStringIdByCommand, 0),
                  MENU_CIF_ROW(WsSetMenuStringIdByPosition, 0),
                  MENU_CIF_ROW(WsSetMenuBitmapByCommand, 0),
                  MENU_CIF_ROW(WsSetMenuBitmapByPosition, 0),
                  MENU_CIF_ROW(WsSetMenuSlideColumnByPosition, 0),
                  MENU_CIF_ROW(WsCheckMenuItemByCommand, 0),
                  MENU_CIF_ROW(WsCheckMenuItemByPosition, 0),
                  MENU_CIF_ROW(WsUncheckMenuItemByCommand, 0),
                  MENU_CIF_ROW(WsUncheckMenuItemByPosition, 0),
                  MENU_CIF_ROW(WsSetEnableMenuItemByCommand, 0),
                  MENU_CIF_ROW(WsGetEnableMenuItemByCommand, 0),
                  MENU_CIF_ROW(WsSetEnableMenuItemByPosition, 0),
                  MENU_CIF_ROW(WsGetEnableMenuItemByPosition, 0),
                  MENU_CIF_ROW(WsGetSelectedMenuItemIndex, -1),
                  MENU_CIF_ROW(WsSelectMenuItemByCommand, 0),
                  MENU_CIF_ROW(WsSelectMenuItemByPosition, 0),
                  MENU_CIF_ROW(WsGetCurrentMenu, -1),
                  MENU_CIF_ROW(WsGetMenuListHandle, -1),
              };
              capture::Reset();
              for (const MenuCifRow& r : menuRows)
                for (HWIN h : {(HWIN)-1, (HWIN)998, hBox})
                  EXPECT_EQ(r.call(h), r.answer) << r.name << " " << h;
              for (const WsCifTableRow& r : MenuBoxCifRows())
                for (HWIN h : {(HWIN)-1, (HWIN)998, hMenu})
                  EXPECT_EQ(r.call(h), r.value) << r.name << " " << h;
              EXPECT_TRUE(capture::Reports().empty());
              // The box and the menu are untouched.
              EXPECT_EQ(WsGetMenuItemCount(hMenu), 4);
              EXPECT_EQ(WsGetMenuBoxItemCount(hBox), 0);
              WsCifDestroy(hBox);
              WsCifDestroy(hMain);
            }));
}

// The older menu's functions answer their fixed value for a live menu too
// and change nothing.
TEST(MenuCifFixed, TheOlderMenusFunctionsAnswerTheirFixedValue) {
  EXPECT_EQ(KN_STOP_IDLE, WsCifDefaultsRun([] {
              const HWIN hMain = WsCifNewSoftKeyMain();
              TASK_ASSERT(ASSERT_NE(hMain, -1));
              MenuCifItems menuItems;
              const HWIN hMenu = WsCreateMenu(hMain, menuItems.items, -1, -1, nullptr);
              TASK_ASSERT(ASSERT_GT(hMenu, 0));
              const std::vector<MenuCifRow> rows = {
                  MENU_CIF_ROW(WsCreateSubMenu, 0),
                  MENU_CIF_ROW(WsAddMenuZoomedItem, 0),
                  MENU_CIF_ROW(WsDeleteMenuZoomedItem, 0),
                  MENU_CIF_ROW(WsMoveDownMenu, 0),
                  MENU_CIF_ROW(WsSetMenuTitle, 1),
                  MENU_CIF_ROW(WsSetSubMenuByCommand, 0),
                  MENU_CIF_ROW(WsSetSubMenuByPosition, 0),
                  MENU_CIF_ROW(WsSetSubMenuExeCallBack, 0),
                  MENU_CIF_ROW(WsGetMenuItemRect, 1),
                  MENU_CIF_ROW(WsSetMenuItemSwitch, 0),
                  MENU_CIF_ROW(WsGetMenuItemSwitch, 0),
                  MENU_CIF_ROW(WsAddSubMenuItem, 0),
                  MENU_CIF_ROW(WsInsertSubMenuItem, 0),
                  MENU_CIF_ROW(WsDeleteSubMenuItem, 0),
                  MENU_CIF_ROW(WsDeleteSubMenuItemByCommand, 0),
                  MENU_CIF_ROW(WsDeleteSubMenuAllItem, 0),
                  MENU_CIF_ROW(WsSetSubMenuZoomedItem, 1),
                  MENU_CIF_ROW(WsSelectSubMenuItemByCommand, 0),
                  MENU_CIF_ROW(WsSelectSubMenuItemByPosition, 0),
                  MENU_CIF_ROW(WsGetSubMenuPositionByCommand, 0),
                  MENU_CIF_ROW(WsSetSubMenuCountMax, 0),
                  MENU_CIF_ROW(WsIsCreatedSubMenu, 0),
                  MENU_CIF_ROW(WsDestroySubMenu, 0),
                  MENU_CIF_ROW(WsGetSelectedSubMenuItemIndex, 0),
                  MENU_CIF_ROW(WsGetSubMenuAllItemCount, 0),
                  MENU_CIF_ROW(WsSetSubMenuSlideColumn, 0),
                  MENU_CIF_ROW(WsSetSubMenuStartItem, 0),
                  MENU_CIF_ROW(WsSetSubMenuItemText, 0),
                  MENU_CIF_ROW(WsSetSubMenuItemBitmap, 0),
                  MENU_CIF_ROW(WsSetSubMenuEnableItemByPosition, 0),
                  MENU_CIF_ROW(WsGetSubMenuStartItem, 0),
              };
              capture::Reset();
              for (const MenuCifRow& r : rows)
                for (HWIN h : {(HWIN)-1, hMenu}) EXPECT_EQ(r.call(h), r.answer) << r.name;
              WmRect rc = {1, 2, 3, 4};
              EXPECT_TRUE(WsGetMenuItemRect(hMenu, 0, &rc));
              EXPECT_EQ(rc.x, 1);
              EXPECT_EQ(rc.w, 3);
              auto title = WsCifW("Options");
              EXPECT_TRUE(WsSetMenuTitle(hMenu, title.data()));
              EXPECT_TRUE(WsSetSubMenuZoomedItem(hMenu, title.data(), 0));
              EXPECT_EQ(WsGetMenuItemCount(hMenu), 4);
              EXPECT_TRUE(capture::Reports().empty());
              EXPECT_TRUE(capture::DebugLines().empty());
              WsCifDestroy(hMain);
            }));
}

// A menu made and driven by handle: look-ups by command and position,
// check marks set and cleared wherever the item stands, a choice heard by
// the event map's callback; a parent that is no window gives 0.
TEST(MenuCifMenu, CreatedCheckedUncheckedAndChosenByHandle) {
  EXPECT_EQ(KN_STOP_IDLE, WsCifDefaultsRun([] {
              const HWIN hMain = WsCifNewSoftKeyMain();
              TASK_ASSERT(ASSERT_NE(hMain, -1));
              MenuCifItems menuItems;
              gMenuCifHeard.clear();
              const HWIN hMenu = WsCreateMenu(hMain, menuItems.items, -1, -1, gMenuCifMap);
              TASK_ASSERT(ASSERT_GT(hMenu, 0));
              auto* m = dynamic_cast<CWsMenu*>(Mgr()->GetWindow(hMenu));
              TASK_ASSERT(ASSERT_NE(m, nullptr));
              EXPECT_EQ(WsGetMenuItemCount(hMenu), 4);
              EXPECT_EQ(WsGetMenuPositionByCommand(hMenu, 102), 2);
              EXPECT_EQ(WsGetMenuPositionByCommand(hMenu, 555), -1);
              EXPECT_EQ(WsGetMenuItemByCommand(hMenu, 102), WsGetMenuItemByPosition(hMenu, 2));
              TASK_ASSERT(ASSERT_NE(WsGetMenuItemByCommand(hMenu, 102), nullptr));
              EXPECT_EQ(WsGetMenuItemByCommand(hMenu, 102)->itemID, 102);
              EXPECT_EQ(WsGetMenuItemByCommand(hMenu, 555), nullptr);
              EXPECT_EQ(WsGetMenuListHandle(hMenu), m->GetListHandle());

              // Check marks: by command and by position, on every item.
              auto checked = [&](int pos) {
                return (WsGetMenuItemByPosition(hMenu, pos)->flags & MNF_CHECKED) != 0;
              };
              for (int pos = 0; pos < 4; ++pos) EXPECT_TRUE(WsCheckMenuItemByPosition(hMenu, pos));
              EXPECT_TRUE(WsUncheckMenuItemByCommand(hMenu, 103));
              EXPECT_TRUE(WsUncheckMenuItemByPosition(hMenu, 2));
              EXPECT_EQ((std::vector<bool>{checked(0), checked(1), checked(2), checked(3)}),
                        (std::vector<bool>{true, true, false, false}));
              EXPECT_TRUE(WsUncheckMenuItemByCommand(hMenu, 100));
              EXPECT_TRUE(WsCheckMenuItemByCommand(hMenu, 102));
              EXPECT_EQ((std::vector<bool>{checked(0), checked(1), checked(2), checked(3)}),
                        (std::vector<bool>{false, true, true, false}));
              // No such item: FALSE with the operation's print of the
              // position, nothing changed.
              capture::Reset();
              EXPECT_FALSE(WsUncheckMenuItemByCommand(hMenu, 555));
              EXPECT_FALSE(WsUncheckMenuItemByPosition(hMenu, 4));
              EXPECT_FALSE(WsCheckMenuItemByCommand(hMenu, 555));
              EXPECT_FALSE(WsCheckMenuItemByPosition(hMenu, -1));
              EXPECT_EQ(WsLines("CWsMenu::UncheckItemByCommand: iPos(-1)\n").size(), 1u);
              EXPECT_EQ(WsLines("CWsMenu::UncheckItemByCommand: iPos(4)\n").size(), 1u);
              EXPECT_EQ(WsLines("CWsMenu::CheckItemByPosition: iPos(-1)\n").size(), 2u);
              EXPECT_EQ((std::vector<bool>{checked(0), checked(1), checked(2), checked(3)}),
                        (std::vector<bool>{false, true, true, false}));

              // Started, it is the current menu; a choice reaches the map.
              EXPECT_TRUE(WsStartMenu(hMenu, 0));
              EXPECT_EQ(WsGetCurrentMenu(hMenu), hMenu);
              Mgr()->_SetFocusWindow(WsGetMenuListHandle(hMenu), __FILE__, __LINE__);
              Mgr()->_DrawWindow(hMain, TRUE, __FILE__, __LINE__);
              Mgr()->ShowWindow(hMain);
              if (!Mgr()->IsFocusUIState()) MenuCifPress(VK_HP_UP);
              EXPECT_TRUE(WsSelectMenuItemByCommand(hMenu, 101));
              EXPECT_EQ(WsGetSelectedMenuItemIndex(hMenu), 1);
              gMenuCifHeard.clear();
              MenuCifPress(VK_HP_ENTER);
              std::vector<ULONG> chosen;
              for (const MenuCifHeard& n : gMenuCifHeard)
                if (n.code == MENU_NOTIFY_ITEM_SELECTED) chosen.push_back(n.param1);
              EXPECT_EQ(chosen, (std::vector<ULONG>{101}));
              EXPECT_TRUE(WsStopMenu(hMenu));

              // A parent that is no window.
              capture::ExpectReports(ASSERTION_REQUIRE);
              const int before = LiveHeapBlocks();
              EXPECT_EQ(WsCreateMenu(998, menuItems.items, -1, -1, gMenuCifMap), 0);
              EXPECT_EQ(LiveHeapBlocks(), before) << "adaptors left behind";
              WsCifDestroy(hMain);
            }));
}

// A menu box made and driven by handle: items in and out, the
// configuration bits set and cleared with the former bits as the answer,
// the cascade flag through its out-parameter, a choice heard by the event
// map's callback; a parent that is no window gives -1 after the widget's
// report and the print, with no adaptor left behind.
TEST(MenuCifMenuBox, CreatedFilledConfiguredAndChosenByHandle) {
  EXPECT_EQ(
      KN_STOP_IDLE, WsCifDefaultsRun([] {
        const HWIN hMain = WsCifNewSoftKeyMain();
        TASK_ASSERT(ASSERT_NE(hMain, -1));
        const HWIN h = WsCreateMenuBox(hMain, MENUBOX_STYLE_NORMAL, gMenuCifBoxHeader,
                                       MENUBOX_ALIGN_LEFT, gMenuCifMap);
        TASK_ASSERT(ASSERT_NE(h, -1));
        auto* b = dynamic_cast<CWsMenuBox*>(Mgr()->GetWindow(h));
        TASK_ASSERT(ASSERT_NE(b, nullptr));
        for (int i = 0; i < 3; ++i)
          EXPECT_TRUE(WsAddMenuBoxTextItem(h, WsCifW("Item " + std::to_string(i)).data(), 200 + i));
        EXPECT_TRUE(WsInsertMenuBoxTextItem(h, 0, WsCifW("First").data(), 199));
        EXPECT_EQ(WsGetMenuBoxItemCount(h), 4);
        MCHAR text[MENUBOX_MAX_TEXT_LEN] = {};
        EXPECT_TRUE(WsGetMenuBoxTextItem(h, 0, text));
        EXPECT_EQ(WsCifA(text), "First");
        EXPECT_EQ(WsGetMenuBoxPositionByCommand(h, 201), 2);
        EXPECT_TRUE(WsDeleteMenuBoxItem(h, 0));
        EXPECT_EQ(WsGetMenuBoxItemCount(h), 3);

        // Configuration bits: the answer is the configuration before.
        const int start = b->GetConfiguration();
        EXPECT_EQ(WsSetMenuBoxConfiguration(h, MENUBOX_CONFIG_HIDE_SECONDARY_MENU_ICON, TRUE),
                  start);
        EXPECT_EQ(b->GetConfiguration(), start | 0x20);
        EXPECT_EQ(WsSetMenuBoxConfiguration(h, MENUBOX_CONFIG_HIDE_SECONDARY_MENU_ICON, FALSE),
                  start | 0x20);
        EXPECT_EQ(b->GetConfiguration(), start & ~0x20);

        // The cascade and separator flags come through the out-parameter.
        BOOL flag = TRUE;
        EXPECT_TRUE(WsIsMenuBoxItemCascaded(h, 1, &flag));
        EXPECT_FALSE(flag);
        EXPECT_TRUE(WsCascadeMenuBoxItem(h, 1, TRUE));
        EXPECT_TRUE(WsIsMenuBoxItemCascaded(h, 1, &flag));
        EXPECT_TRUE(flag);
        EXPECT_FALSE(WsIsMenuBoxItemCascaded(h, 1, nullptr));
        EXPECT_TRUE(WsSeparateMenuBoxItem(h, 2, TRUE));
        EXPECT_TRUE(WsIsMenuBoxItemSeparated(h, 2, &flag));
        EXPECT_TRUE(flag);
        EXPECT_TRUE(WsSetMenuBoxTitlePosition(h, MENUBOX_TITLE_POSTION_BOTTOM));
        EXPECT_EQ(WsGetMenuBoxTitlePosition(h), MENUBOX_TITLE_POSTION_BOTTOM);
        EXPECT_TRUE(WsSetMenuBoxRadio(h, TRUE));
        flag = FALSE;
        EXPECT_TRUE(WsGetMenuBoxRadio(h, &flag));
        EXPECT_TRUE(flag);
        EXPECT_TRUE(WsSetMenuBoxItemRadio(h, 2));
        EXPECT_EQ(WsGetRadioSetMenuBoxItemIndex(h), 2);
        EXPECT_TRUE(WsGetMenuBoxRestoreSoftKey(h, nullptr));

        // Shown, focused on the first item, OK chooses it.
        gMenuCifHeard.clear();
        EXPECT_TRUE(WsSelectMenuBoxItem(h, 0));
        EXPECT_EQ(WsGetSelectedMenuBoxItemIndex(h), 0);
        EXPECT_FALSE(WsGetMenuboxShowMenuStatus(h));
        EXPECT_TRUE(WsShowMenuBox(h));
        EXPECT_TRUE(WsGetMenuboxShowMenuStatus(h));
        if (!Mgr()->IsFocusUIState()) Key(EV_KEY_PRESSED, VK_HP_UP);
        EXPECT_EQ(WsGetSelectedMenuBoxItemIndex(h), 0);
        MenuCifPress(VK_HP_OK);
        std::vector<ULONG> chosen;
        for (const MenuCifHeard& n : gMenuCifHeard)
          if (n.code == MENUBOX_NOTIFY_ITEM_SELECTED) chosen.push_back(n.param1);
        EXPECT_EQ(chosen, (std::vector<ULONG>{200}));
        if (Mgr()->IsWindowValid(h)) {
          EXPECT_TRUE(WsHideMenuBox(h));
        }
        AdvanceMs(10);

        // A parent that is no window.
        capture::ExpectReports(ASSERTION_REQUIRE, "__WsVerifyWindow(hWinParent)");
        capture::Reset();
        const int before = LiveHeapBlocks();
        EXPECT_EQ(WsCreateMenuBox(998, MENUBOX_STYLE_NORMAL, gMenuCifBoxHeader, MENUBOX_ALIGN_LEFT,
                                  gMenuCifMap),
                  -1);
        EXPECT_EQ(LiveHeapBlocks(), before) << "adaptors left behind";
        EXPECT_EQ(capture::Reports().size(), 1u);
        EXPECT_EQ(WsLines("WsCreateMenuBox: Create is failed!\n").size(), 1u);
        WsCifDestroy(hMain);
      }));
}
