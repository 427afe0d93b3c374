// Tests of the dialler's menus and boxes: the left soft key's menu with and
// without digits and its commands, the save command by the contacts'
// status (storage choice, initialising phonebook, sub-menu), the touch
// menu's disabled items and its save sub-menu, the storage choice's keys
// and its full-phonebook rules, the phonebook-full box and the balloon
// popup, and the menus and boxes going with the dialler.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "CDialUtil.h"
#include "CDialUtilUiMenu.h"
#include "CWsMenuBoxItem.h"
#include "DialTestSupport.h"
#include "DialWm.h"
#include "NvMgr.h"
#include "RsrcMgr.h"
#include "WsMenuBoxCIF.h"

namespace {

using namespace dialtest;

// The commands of a menu in the order of its items.
std::vector<int> Commands(HWIN hMenu) {
  // Holds position and command, in that order, because sorting pairs goes by the first member.
  std::vector<std::pair<int, int>> byPos;
  // Tries the command numbers 1 to 31 and skips those without a position. A command above that
  // range would not show up in the result.
  for (int command = 1; command < 32; ++command) {
    const int pos = WsGetMenuBoxPositionByCommand(hMenu, command);
    if (pos >= 0) byPos.push_back({pos, command});
  }
  // The search finds commands by number, the tests want them by place. Command 5 at the top and 4
  // below it come out as 5, 4.
  std::sort(byPos.begin(), byPos.end());
  std::vector<int> out;
  for (const auto& p : byPos) out.push_back(p.second);
  return out;
}

// The menu box asks by position, so the command is looked up first. It must be in the menu;
// whether it is there is a question for Commands.
bool Enabled(HWIN hMenu, int command) {
  return WsIsMenuBoxItemEnabled(hMenu, WsGetMenuBoxPositionByCommand(hMenu, command)) != FALSE;
}

bool Cascaded(HWIN hMenu, int command) {
  // Starts as FALSE, so a query that writes nothing reads as an item without an arrow.
  BOOL b = FALSE;
  WsIsMenuBoxItemCascaded(hMenu, WsGetMenuBoxPositionByCommand(hMenu, command), &b);
  return b != FALSE;
}

// Compares an item's text with a string resource, character by character in the wide type of the
// menu box.
bool TextIs(HWIN hMenu, int command, int stringId) {
  MCHAR text[MENUBOX_MAX_TEXT_LEN] = {};
  WsGetMenuBoxTextItem(hMenu, WsGetMenuBoxPositionByCommand(hMenu, command), text);
  const MCHAR* want = RsrcLoadString(stringId);
  for (int i = 0;; ++i) {
    // Tested before the terminator, so a text that is just the beginning of the other one differs
    // at the shorter one's zero and fails.
    if (text[i] != want[i]) return false;
    if (text[i] == 0) return true;
  }
}

// Gives -1 both when there is no menu object and when its window is gone. The tests can then ask
// for an open menu with a single comparison.
HWIN NormalMenu() {
  CDialUtilUiMenuNormal* m = CDialUtilUiMenuNormal::GetInstance();
  return m != nullptr && dialwm::IsWindowValid(m->GetMenuWnd()) ? m->GetMenuWnd() : -1;
}

// Same rule as for the menu itself. The sub-menu belongs to the same object, so it can be absent
// while the menu is open.
HWIN NormalSubMenu() {
  CDialUtilUiMenuNormal* m = CDialUtilUiMenuNormal::GetInstance();
  return m != nullptr && dialwm::IsWindowValid(m->GetSubMenuWnd()) ? m->GetSubMenuWnd() : -1;
}

HWIN TouchMenu() {
  CDialUtilUiMenuTouch* m = CDialUtilUiMenuTouch::GetInstance();
  return m != nullptr && dialwm::IsWindowValid(m->GetMenuWnd()) ? m->GetMenuWnd() : -1;
}

HWIN TouchSubMenu() {
  CDialUtilUiMenuTouch* m = CDialUtilUiMenuTouch::GetInstance();
  return m != nullptr && dialwm::IsWindowValid(m->GetSubMenuWnd()) ? m->GetSubMenuWnd() : -1;
}

// Hands out the object and not the window, since the tests also read its kind and selected row.
// Null means that no choice is on the screen, even if the object still exists.
CDialUtilUiSelectTypeBox* Choice() {
  CDialUtilUiSelectTypeBox* b = CDialUtilUiSelectTypeBox::GetInstance();
  return b != nullptr && dialwm::IsWindowValid(b->GetPopupWnd()) ? b : nullptr;
}

// The window of the phonebook-full box, or -1 when there is no box or its window is no longer
// valid.
HWIN FullBox() {
  CDialUtilUiOptionCTMemoryFull* b = CDialUtilUiOptionCTMemoryFull::GetInstance();
  return b != nullptr && dialwm::IsWindowValid(b->GetMsgBoxWnd()) ? b->GetMsgBoxWnd() : -1;
}

// Chooses the item of a command as the user does, by the number key of
// its place among the items shown (a menu may leave its disabled items
// out).
void Choose(HWIN hMenu, int command) {
  // The position counts all items of the menu, shown or not, so it cannot be used as the number
  // key directly.
  const int pos = WsGetMenuBoxPositionByCommand(hMenu, command);
  ASSERT_GE(pos, 0) << command;
  BOOL showsDisabled = FALSE;
  WsGetMenuBoxDisabledItemState(hMenu, &showsDisabled);
  // Counts the shown items above the wanted one. In the touch menu with digits the order is 2, 3,
  // 7, 6 and command 3 is disabled. Command 7 at position 2 then has the key 2 if disabled items
  // are left out, and the key 3 if they are shown.
  int shown = 0;
  for (int p = 0; p < pos; ++p)
    if (showsDisabled || WsIsMenuBoxItemEnabled(hMenu, p)) ++shown;
  // There are nine number keys from 1 to 9, so an item further down could not be chosen this way.
  // A failed assertion leaves this function but not the calling test.
  ASSERT_LT(shown, 9) << command;
  Tap((UINT16)('1' + shown));
}

// The left soft key's menu and its save item with the contacts' status.
void OpenChoice(UINT16 status) {
  // Set before the menu opens, so that both the building of the menu and the save command see the
  // wanted status.
  Peers().ctStatus = status;
  Tap(VK_HP_LEFTEASY);
  ASSERT_NE(NormalMenu(), -1);
  // Needs digits in the input, as the menu has no save item without them. Whether a storage choice
  // follows depends on the status, so the callers check that themselves.
  Choose(NormalMenu(), DIAL_CMD_SAVE_CONTACT);
}

// The save requests as "digits kind storage".
std::vector<std::string> Saves() {
  // In the results the last number is the storage: 2 for the phone and 4 for the SIM. The text
  // 0301 0 4 is thus a save of 0301 as kind 0 to the SIM.
  std::vector<std::string> out;
  for (const PeerCall& c : CallsOf(CT_DISPATCH_SAVE_2))
    out.push_back(c.text + " " + std::to_string((long)c.param1) + " " +
                  std::to_string((long)c.param2));
  return out;
}

TEST(DialMenu, WithoutDigitsTheLeftSoftKeyMenuOffersTheContactsAndTheCallLog) {
  EXPECT_EQ(KN_STOP_IDLE, DialRig([] {
              Open();
              ArmArrows();
              Tap(VK_HP_LEFTEASY);
              ASSERT_NE(NormalMenu(), -1);
              // Two items are left without digits, the contact pick above the call log; calling,
              // sending and saving have no number to work on.
              EXPECT_EQ(Commands(NormalMenu()), (std::vector<int>{5, 4}));
              // A second open while it is open is refused.
              AsDialler([] { CDialUtilUiMenuNormal::CreateMenuBox(""); });
              EXPECT_FALSE(Lines("the menu is open").empty());
              Choose(NormalMenu(), DIAL_CMD_CALL_LOG);
              // Choosing a command closes the menu before the test looks for the request.
              EXPECT_EQ(NormalMenu(), -1);
              EXPECT_EQ(CallsOf(CALL_LOG_DISPATCH_OPEN).size(), 1u);
            }));
}

TEST(DialMenu, WithDigitsTheMenuCallsPicksAndSendsTheDigitsItCopied) {
  EXPECT_EQ(KN_STOP_IDLE, DialRig([] {
              Open("0301234567");
              ArmArrows();
              Tap(VK_HP_LEFTEASY);
              ASSERT_NE(NormalMenu(), -1);
              // With digits the call comes first, then the contact pick, the message, the save
              // item and the call log.
              EXPECT_EQ(Commands(NormalMenu()), (std::vector<int>{2, 5, 6, 7, 4}));
              // Without the sub-menu flag the save item reads "save to
              // contacts" and has no arrow.
              EXPECT_TRUE(TextIs(NormalMenu(), DIAL_CMD_SAVE_CONTACT, STR_SAVE_TO_CONTACTS));
              EXPECT_FALSE(Cascaded(NormalMenu(), DIAL_CMD_SAVE_CONTACT));
              Choose(NormalMenu(), DIAL_CMD_VOICE_CALL);
              EXPECT_EQ(NormalMenu(), -1);
              ASSERT_EQ(CallsOf(VOICE_CALL_DISPATCH_CALL).size(), 1u);
              EXPECT_EQ(CallsOf(VOICE_CALL_DISPATCH_CALL)[0].text, "0301234567");
              // Each choice closes the menu, so it is opened anew for the next command and takes
              // the digits again.
              Tap(VK_HP_LEFTEASY);
              Choose(NormalMenu(), DIAL_CMD_MESSAGE);
              ASSERT_EQ(CallsOf(MESSENGER_DISPATCH_COMPOSE).size(), 1u);
              EXPECT_EQ(CallsOf(MESSENGER_DISPATCH_COMPOSE)[0].text, "0301234567");
              Tap(VK_HP_LEFTEASY);
              Choose(NormalMenu(), DIAL_CMD_PICK_CONTACT);
              ASSERT_EQ(CallsOf(CT_DISPATCH_PICK).size(), 1u);
              // The menu's pick sends 0 where the first soft button sends 1.
              EXPECT_EQ(CallsOf(CT_DISPATCH_PICK)[0].param1, 0u);
              EXPECT_EQ(NormalMenu(), -1);
            }));
}

TEST(DialMenu, TheSaveItemFollowsTheContactsStatus) {
  EXPECT_EQ(KN_STOP_IDLE, DialRig([] {
              Open("0301");
              ArmArrows();
              struct Row {
                UINT16 status;
                // Status 0 offers the choice for kind 1 and the kind 0 flag the one for kind 0.
                int kind;  // the storage choice's kind; -1: none opens
              };
              for (const Row& row :
                   {Row{0, 1}, Row{CT_STATUS_KIND0_CHOICE, 0}, Row{CT_STATUS_INITIALISING, -1}}) {
                // Changed between the openings, so the save command has to go by the present
                // status and not by one read earlier.
                Peers().ctStatus = row.status;
                Tap(VK_HP_LEFTEASY);
                ASSERT_NE(NormalMenu(), -1) << row.status;
                Choose(NormalMenu(), DIAL_CMD_SAVE_CONTACT);
                if (row.kind < 0) {
                  // The phonebook initialises: nothing opens, the menu stays.
                  EXPECT_EQ(Choice(), nullptr);
                  EXPECT_NE(NormalMenu(), -1);
                  // Closes the menu that stayed open; the next left soft key then opens a new one.
                  // The dialler itself goes on, since the key goes to the menu.
                  Tap(VK_HP_END);
                  continue;
                }
                EXPECT_EQ(NormalMenu(), -1) << row.status;
                ASSERT_NE(Choice(), nullptr) << row.status;
                EXPECT_EQ(Choice()->GetKind(), row.kind);
                EXPECT_EQ(Choice()->GetSelectedRow(), 0);
                // Clear belongs to the open choice here: it closes the box and must not delete a
                // digit of the number below, which is checked after the loop.
                Tap(VK_HP_CLEAR);
                EXPECT_EQ(Choice(), nullptr);
              }
              EXPECT_TRUE(Saves().empty());
              EXPECT_EQ(Digits(), "0301");
              // With the flag the item has an arrow and opens the sub-menu,
              // its second item chosen when NV item 1263 is set.
              Peers().ctStatus = CT_STATUS_SAVE_SUBMENU;
              // Set before the sub-menu is built, because it decides which item is selected when
              // the sub-menu opens.
              NvWriteInt(1263, 1);
              Tap(VK_HP_LEFTEASY);
              EXPECT_TRUE(Cascaded(NormalMenu(), DIAL_CMD_SAVE_CONTACT));
              Choose(NormalMenu(), DIAL_CMD_SAVE_CONTACT);
              ASSERT_NE(NormalSubMenu(), -1);
              // The sub-menu stands beside its menu, so both windows must be valid at the same
              // time.
              EXPECT_NE(NormalMenu(), -1);
              EXPECT_EQ(Commands(NormalSubMenu()),
                        (std::vector<int>{DIAL_CMD_SAVE_KIND0, DIAL_CMD_SAVE_KIND1}));
              // Indexes count from 0, so 1 is the second item.
              EXPECT_EQ(WsGetSelectedMenuBoxItemIndex(NormalSubMenu()), 1);
              Choose(NormalSubMenu(), DIAL_CMD_SAVE_KIND0);
              // A command from the sub-menu closes the menu above it as well, and the storage
              // choice takes their place.
              EXPECT_EQ(NormalMenu(), -1);
              ASSERT_NE(Choice(), nullptr);
              EXPECT_EQ(Choice()->GetKind(), 0);
              // Put back so that later tests find the first item selected.
              NvWriteInt(1263, 0);
            }));
}

TEST(DialMenu, ANumberTooLongToSaveIsRefusedFromTheMenu) {
  EXPECT_EQ(KN_STOP_IDLE, DialRig([] {
              // Forty-one digits can be typed and the menu still offers to save them; the refusal
              // comes when the command is chosen, with a warning in place of the storage choice.
              Open(std::string(41, '1').c_str());
              ArmArrows();
              Tap(VK_HP_LEFTEASY);
              Choose(NormalMenu(), DIAL_CMD_SAVE_CONTACT);
              EXPECT_EQ(Choice(), nullptr);
              ASSERT_FALSE(Messages().empty());
              EXPECT_EQ(Messages().back(), STR_DIAL_TOO_LONG_TO_SAVE);
            }));
}

TEST(DialMenu, TheTouchMenuDisablesTheVideoCallAndSavesThroughItsSubMenu) {
  EXPECT_EQ(KN_STOP_IDLE, DialRig([] {
              Open();
              ArmArrows();
              Tap(VK_HP_BUTTON2);
              ASSERT_NE(TouchMenu(), -1);
              EXPECT_EQ(Commands(TouchMenu()), (std::vector<int>{2, 3, 7, 6}));
              // The touch menu keeps its items and disables those that need a number, where the
              // left soft key's menu leaves them out.
              EXPECT_FALSE(Enabled(TouchMenu(), DIAL_CMD_VOICE_CALL));
              EXPECT_FALSE(Enabled(TouchMenu(), DIAL_CMD_VIDEO_CALL));
              EXPECT_FALSE(Enabled(TouchMenu(), DIAL_CMD_SAVE_CONTACT));
              EXPECT_TRUE(Enabled(TouchMenu(), DIAL_CMD_MESSAGE));
              Tap(VK_HP_END);
              EXPECT_EQ(TouchMenu(), -1);

              Type("0301");
              Tap(VK_HP_BUTTON2);
              ASSERT_NE(TouchMenu(), -1);
              EXPECT_TRUE(Enabled(TouchMenu(), DIAL_CMD_VOICE_CALL));
              // Stays disabled even with digits, so the missing number is not the reason here.
              EXPECT_FALSE(Enabled(TouchMenu(), DIAL_CMD_VIDEO_CALL));
              EXPECT_TRUE(Enabled(TouchMenu(), DIAL_CMD_SAVE_CONTACT));
              EXPECT_TRUE(Cascaded(TouchMenu(), DIAL_CMD_SAVE_CONTACT));
              Choose(TouchMenu(), DIAL_CMD_SAVE_CONTACT);
              ASSERT_NE(TouchSubMenu(), -1);
              EXPECT_EQ(Commands(TouchSubMenu()),
                        (std::vector<int>{DIAL_CMD_SAVE_PHONE, DIAL_CMD_SAVE_SIM}));
              // The sub-menu names the storage already, so the save goes out at once as kind 0 to
              // storage 4, without the storage choice in between.
              Choose(TouchSubMenu(), DIAL_CMD_SAVE_SIM);
              EXPECT_EQ(TouchMenu(), -1);
              EXPECT_EQ(Saves(), std::vector<std::string>{"0301 0 4"});
            }));
}

TEST(DialMenu, TheStorageChoiceMovesWithTheKeysAndSavesTheRowConfirmed) {
  EXPECT_EQ(KN_STOP_IDLE, DialRig([] {
              Open("0301");
              ArmArrows();
              OpenChoice(0);
              ASSERT_NE(Choice(), nullptr);
              // Keys with the row expected after each. The 5 is no movement key and must neither
              // move the row nor close the box. The list ends on row 1, so the confirmation below
              // saves to the SIM.
              const std::vector<std::pair<UINT16, int>> moves = {
                  {VK_HP_DOWN, 1},   {VK_HP_UP, 0}, {VK_HP_SIDEDOWN, 1},
                  {VK_HP_SIDEUP, 0}, {'5', 0},      {VK_HP_DOWN, 1}};
              for (const auto& m : moves) {
                Tap(m.first);
                ASSERT_NE(Choice(), nullptr) << m.first;
                EXPECT_EQ(Choice()->GetSelectedRow(), m.second) << m.first;
              }
              Tap(VK_HP_OK);
              EXPECT_EQ(Choice(), nullptr);
              // Each closing key closes it, nothing saved.
              for (UINT16 key : {VK_HP_END, VK_HP_RIGHTEASY, VK_HP_CLEAR, VK_HP_BACKSPACE}) {
                OpenChoice(0);
                ASSERT_NE(Choice(), nullptr);
                Tap(key);
                EXPECT_EQ(Choice(), nullptr) << key;
                EXPECT_TRUE(Running()) << key;
              }
              // The phone row by the left soft key, for kind 0.
              OpenChoice(CT_STATUS_KIND0_CHOICE);
              // Confirms the phone row directly, without moving to it or pressing OK.
              Tap(VK_HP_LEFTEASY);
              // The first entry is the OK on row 1 as kind 1, the second the left soft key as kind
              // 0. Nothing between them means that none of the closing keys saved.
              EXPECT_EQ(Saves(), (std::vector<std::string>{"0301 1 4", "0301 0 2"}));
              // A second choice is not made while one is open.
              OpenChoice(0);
              const HWIN popup = Choice()->GetPopupWnd();
              // Differs from the open choice in number and kind, so the kind still being 1
              // afterwards shows that the first box was left as it was.
              AsDialler([] { CDialUtilUiSelectTypeBox::CreateSelectTypeBox("0302", 0); });
              EXPECT_EQ(Choice()->GetPopupWnd(), popup);
              EXPECT_EQ(Choice()->GetKind(), 1);
            }));
}

TEST(DialMenu, AFullPhonebookStopsTheSaveTheStorageChoiceConfirms) {
  EXPECT_EQ(KN_STOP_IDLE, DialRig([] {
              Open("0301");
              ArmArrows();
              // A confirmed row of the storage choice together with a full storage, and which of
              // the two refusals must follow.
              struct Row {
                int kind;
                int row;
                UINT16 full;
                int message;  // the warning shown; 0: none
                bool fullBox;
              };
              // The full flags of the SIM go by kind and give a warning. The phone's flag is
              // checked for both kinds, and each time the phonebook-full box opens in place of a
              // warning.
              const Row rows[] = {
                  {0, 1, CT_STATUS_SIM_FULL_KIND0, STR_DIAL_SIM_FULL_KIND0, false},
                  {1, 1, CT_STATUS_SIM_FULL_KIND1, STR_DIAL_SIM_FULL_KIND1, false},
                  {0, 0, CT_STATUS_PHONE_FULL_KIND0, 0, true},
                  {1, 0, CT_STATUS_PHONE_FULL_KIND0, 0, true},
              };
              for (const Row& r : rows) {
                const size_t shown = Messages().size();
                // The kind 0 flag and the full flag are combined, as the status is a set of bits.
                // Without the kind 0 flag the choice opens as kind 1.
                OpenChoice((r.kind == 0 ? CT_STATUS_KIND0_CHOICE : 0) | r.full);
                ASSERT_NE(Choice(), nullptr);
                EXPECT_EQ(Choice()->GetKind(), r.kind);
                if (r.row == 1) Tap(VK_HP_DOWN);
                Tap(VK_HP_OK);
                EXPECT_EQ(Choice(), nullptr);
                // The count is compared as well, so the two phone rows fail if a warning appears
                // next to the box.
                EXPECT_EQ(Messages().size(), shown + (r.message != 0 ? 1 : 0)) << r.kind << r.row;
                if (r.message != 0 && !Messages().empty()) {
                  EXPECT_EQ(Messages().back(), r.message);
                }
                EXPECT_EQ(FullBox() != -1, r.fullBox) << r.kind << r.row;
                if (FullBox() != -1) {
                  // The box keeps the kind of the save that was stopped.
                  EXPECT_EQ(CDialUtilUiOptionCTMemoryFull::GetInstance()->GetKind(), r.kind);
                  // The right soft key turns the offer down: the box goes and, as checked after
                  // the loop, nothing is saved.
                  Tap(VK_HP_RIGHTEASY);
                  EXPECT_EQ(FullBox(), -1);
                }
                Advance(2100);  // the warning closes by itself
              }
              EXPECT_TRUE(Saves().empty());
              // The other kind's flag does not stop it.
              OpenChoice(CT_STATUS_KIND0_CHOICE | CT_STATUS_SIM_FULL_KIND1);
              Tap(VK_HP_DOWN);
              Tap(VK_HP_OK);
              // A kind 0 save to the SIM with the SIM flag of kind 1 set goes through, so each
              // flag must be tested against the kind in hand.
              EXPECT_EQ(Saves(), std::vector<std::string>{"0301 0 4"});
            }));
}

TEST(DialMenu, ThePhonebookFullBoxReplacesAsKindOneOnTheLeftKey) {
  EXPECT_EQ(KN_STOP_IDLE, DialRig([] {
              Open("0301");
              ArmArrows();
              OpenChoice(CT_STATUS_KIND0_CHOICE | CT_STATUS_PHONE_FULL_KIND0);
              Tap(VK_HP_OK);
              ASSERT_NE(FullBox(), -1);
              EXPECT_EQ(CDialUtilUiOptionCTMemoryFull::GetInstance()->GetKind(), 0);
              // A second box is not made while one is open.
              const HWIN box = FullBox();
              // Asked for with another number and kind 1. The same window and kind 0 afterwards
              // show that the first box was not overwritten.
              AsDialler([] { CDialUtilUiOptionCTMemoryFull::CreateMsgBox("0302", 1); });
              EXPECT_EQ(FullBox(), box);
              EXPECT_EQ(CDialUtilUiOptionCTMemoryFull::GetInstance()->GetKind(), 0);
              // Replacing saves to the phone as kind 1, whatever the kind.
              Tap(VK_HP_LEFTEASY);
              EXPECT_EQ(FullBox(), -1);
              // The box was opened for kind 0, yet the request carries 1. The storage is 2, the
              // phone, and the single entry means the save is sent once.
              EXPECT_EQ(Saves(), std::vector<std::string>{"0301 1 2"});
            }));
}

// A destroy with a menu and both boxes open at once. They are separate single instances, so the
// end of the dialler must release each of them.
TEST(DialMenu, MenusLeftOpenGoWithTheDialler) {
  EXPECT_EQ(KN_STOP_IDLE, DialRig([] {
              Open("0301");
              ArmArrows();
              Tap(VK_HP_BUTTON2);
              ASSERT_NE(TouchMenu(), -1);
              // Made directly on top of the touch menu, which the keys of a user would have closed
              // first.
              AsDialler([] { CDialUtilUiOptionCTMemoryFull::CreateMsgBox("0301", 1); });
              AsDialler([] { CDialUtilUiSelectTypeBox::CreateSelectTypeBox("0301", 1); });
              ASSERT_NE(Choice(), nullptr);
              Dispatch(DIAL_DISPATCH_DESTROY);
              EXPECT_FALSE(Running());
              // The instances themselves must be gone, not just their windows; a leftover one
              // would hold a dead window handle into the next start.
              EXPECT_EQ(CDialUtilUiMenuTouch::GetInstance(), nullptr);
              EXPECT_EQ(CDialUtilUiOptionCTMemoryFull::GetInstance(), nullptr);
              EXPECT_EQ(CDialUtilUiSelectTypeBox::GetInstance(), nullptr);
            }));
}

// The balloon popup: one at a time while it lasts, gone after two seconds,
// at the next key action and with the dialler.
TEST(DialMenu, TheBalloonLastsTwoSecondsOrToTheNextKeyAndGoesWithTheDialler) {
  EXPECT_EQ(KN_STOP_IDLE, DialRig([] {
              Open("0301");
              // Gives the balloon's window or -1, also when the utility object does not exist, so
              // it can be asked at any point of the test.
              auto balloon = [] {
                CDialUtil* u = CDialUtil::GetInstance();
                return u != nullptr && dialwm::IsWindowValid(u->GetBalloonWindow())
                           ? u->GetBalloonWindow()
                           : -1;
              };
              // Shows a balloon as the dialler itself would, at a fixed place; the text is all
              // that differs between the calls.
              auto show = [](int stringId) {
                AsDialler([stringId] {
                  CDialUtil::CreateBalloonPopup(stringId, WmRect{10, 120, 220, 90}, 0, 0);
                });
              };
              show(STR_DIAL_NO_SIM);
              const HWIN first = balloon();
              ASSERT_NE(first, -1);
              // Asked for with another text while the first one lasts. The unchanged handle shows
              // that the new request is dropped and does not replace the old balloon.
              show(STR_DIAL_NOT_CALLABLE);
              EXPECT_EQ(balloon(), first);
              // Just short of the two seconds. The next step brings the total to 2100 ms, so the
              // limit is passed and the balloon must have closed without a key.
              Advance(1900);
              EXPECT_EQ(balloon(), first);
              Advance(200);
              EXPECT_EQ(balloon(), -1);
              show(STR_DIAL_NO_SIM);
              ASSERT_NE(balloon(), -1);
              // The key closes the balloon and is still typed, turning 0301 into 03015; it is not
              // used up by the closing.
              Tap('5');
              EXPECT_EQ(balloon(), -1);
              EXPECT_EQ(Digits(), "03015");
              // Opened once more so that the destroy meets a balloon whose two seconds are still
              // running.
              show(STR_DIAL_NO_SIM);
              ASSERT_NE(balloon(), -1);
              Dispatch(DIAL_DISPATCH_DESTROY);
              EXPECT_FALSE(Running());
              // The utility object goes with the dialler, so nothing of it is left for the
              // balloon's time to run out on.
              EXPECT_EQ(CDialUtil::GetInstance(), nullptr);
            }));
}

}  // namespace
