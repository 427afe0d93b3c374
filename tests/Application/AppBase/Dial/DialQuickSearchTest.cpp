// Tests of the dialler's quick search: the order its merge relies on, the
// search from the fourth to the fortieth character, the merge of the call
// log and the contacts (a number in both kept once, as the contact; 51
// entries at most), contact results read within their fields, the locked
// lists, a contacts module that is not running, choosing a row by touch
// (not near the list's right edge), the list's focus and keys in landscape,
// a row chosen in the list, the popup made again after the phone lock's
// answer, and the popup's close timer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CDialQuickSearchFrame.h"
#include "CDialSvcQuickSearch.h"
#include "DialTestSupport.h"
#include "DialWm.h"
#include "NvMgr.h"
#include "WsComboBoxCIF.h"
#include "WsLabelCIF.h"
#include "calllog/ClogSearch.h"

namespace {

using namespace dialtest;

// Any test that expects contact rows or contact requests needs this: the rig registers the
// contacts module either way but starts it only with this flag, and the dialler does not ask a
// module that is not running.
RigOptions WithContacts() {
  RigOptions o;
  o.contactsRunning = true;
  return o;
}

// Looked up afresh on every call, so that no test keeps a pointer past a popup that was closed and
// made again. Null while there is no frame.
CDialSvcQuickSearchUiTouch* Ui() {
  CDialQuickSearchFrame* f = CDialQuickSearchFrame::GetInstance();
  return f != nullptr ? f->GetUi() : nullptr;
}

// The UI object alone does not prove an open popup, because it can outlast its window; the window
// handle decides.
bool PopupOpen() { return Ui() != nullptr && dialwm::IsWindowValid(Ui()->GetPopupWnd()); }

// Keeps the low byte of each character, which is enough for the plain names and digits used here.
// The text must end in a zero, since the loop has no other limit.
std::string Narrow(const MCHAR* w) {
  std::string s;
  for (int i = 0; w[i] != 0; ++i) s.push_back((char)w[i]);
  return s;
}

// Reads the text the combo box holds, not the entries behind it, so a test sees what the list
// shows: name, a space, number. A closed popup gives an empty vector, so a comparison fails
// instead of reading a dead window.
std::vector<std::string> Rows() {
  std::vector<std::string> out;
  if (!PopupOpen()) return out;
  const HWIN list = Ui()->GetListWnd();
  for (int i = 0; i < WsGetComboBoxItemCount(list); ++i) {
    // Zeroed and one character longer than the limit passed below, so a row that fills the whole
    // limit still ends in a zero for Narrow.
    MCHAR w[DIAL_QS_ROW_TEXT_MAX + 1] = {};
    WsGetComboBoxTextItem(list, i, w, DIAL_QS_ROW_TEXT_MAX);
    out.push_back(Narrow(w));
  }
  return out;
}

// The title holds the number of matches as text, "5" for five rows. An empty string means the
// popup is closed.
std::string Title() {
  if (!PopupOpen()) return "";
  MCHAR w[32] = {};
  WsGetLabelStrncpy(Ui()->GetTitleWnd(), w, 31);
  return Narrow(w);
}

// The digits of every contacts search request, oldest first.
std::vector<std::string> ContactSearches() {
  std::vector<std::string> out;
  // The request block starts with the digits, so the text the peer copied when the call came in is
  // the search string itself.
  for (const PeerCall& c : CallsOf(CT_DISPATCH_QUICK_SEARCH)) out.push_back(c.text);
  return out;
}

// A result of -1 puts the first number ahead, 1 puts the second ahead and 0 means the same number,
// which is how the merge finds a number present in both lists.
TEST(DialQuickSearch, TheMergeOrderComparesSignedCharactersAndPutsTheLongerFirst) {
  struct Case {
    const char* a;
    const char* b;
    int order;
  };
  // The first differing character decides, so "9" comes after "10" and "+1" before "1". The byte
  // 0x80 counts as -128 and so comes before "1". When one number begins the other the longer goes
  // first, yet an empty string goes ahead of "5", and two empty strings give 1, not 0.
  const Case cases[] = {
      {"", "", 1},       {"", "5", -1},    {"5", "", 1},     {"123", "124", -1},
      {"124", "123", 1}, {"12", "12", 0},  {"12", "123", 1}, {"123", "12", -1},
      {"\x80", "1", -1}, {"1", "\x80", 1}, {"9", "10", 1},   {"+1", "1", -1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CDialSvcQuickSearch::__QuickSearchIsMoreBig(c.a, c.b), c.order)
        << '"' << c.a << "\" against \"" << c.b << '"';
}

TEST(DialQuickSearch, ASearchRunsForFourToFortyCharactersAndOtherwiseClosesThePopup) {
  EXPECT_EQ(KN_STOP_IDLE, DialRig(
                              [] {
                                // The entry already matches "555", so the missing popup after
                                // three characters comes from the length limit and not from a lack
                                // of matches.
                                AddCallLogEntry("5551234", "Ann");
                                Open();
                                Type("555");
                                EXPECT_EQ(ClogSearchCount(), 0);
                                EXPECT_TRUE(ContactSearches().empty());
                                EXPECT_FALSE(PopupOpen());
                                Type("1");
                                EXPECT_EQ(ClogSearchCount(), 1);
                                // The contacts are asked too, although the peer has none to give;
                                // the popup then shows the log's row alone.
                                EXPECT_EQ(ContactSearches(), std::vector<std::string>{"5551"});
                                ASSERT_TRUE(PopupOpen());
                                EXPECT_EQ(Rows(), std::vector<std::string>{"Ann 5551234"});
                                EXPECT_EQ(Title(), "1");
                                // Back to three characters: the popup closes.
                                Tap(VK_HP_CLEAR);
                                EXPECT_EQ(Digits(), "555");
                                EXPECT_FALSE(PopupOpen());
                                // Still one search: the shorter number closes the popup without
                                // asking the call log again.
                                EXPECT_EQ(ClogSearchCount(), 1);
                                // Forty characters search, forty-one do not.
                                const std::string forty = "5551234" + std::string(33, '0');
                                // The number is 7 + 33 = 40 digits long. It shares its first seven
                                // digits with Ann's entry, so both match up to "5551234" and only
                                // this one from the next zero on.
                                AddCallLogEntry(forty.c_str(), "Long");
                                // The first three digits are still in the pad from before, so only
                                // the other 37 are typed.
                                Type(forty.substr(3));
                                EXPECT_EQ(Digits(), forty);
                                ASSERT_TRUE(PopupOpen());
                                EXPECT_EQ(Rows(), std::vector<std::string>{"Long " + forty});
                                const int searches = ClogSearchCount();
                                Type("0");
                                EXPECT_EQ(ClogSearchCount(), searches);
                                EXPECT_FALSE(PopupOpen());
                                // The last contacts request is still the one for forty digits, so
                                // the forty-first key asked neither list.
                                EXPECT_EQ(ContactSearches().back(), forty);
                              },
                              WithContacts()));
}

TEST(DialQuickSearch, TheListsMergeInOrderAndANumberInBothIsKeptOnceAsTheContact) {
  EXPECT_EQ(
      KN_STOP_IDLE,
      DialRig(
          [] {
            // Both lists are given in ascending order of number, and 5550003 is in each of them.
            // Six records therefore make five rows, and the name "Cy" instead of "Cy log" shows
            // which of the two was kept.
            AddCallLogEntry("5550001", "Ann log");
            AddCallLogEntry("5550003", "Cy log");
            AddCallLogEntry("5550005", "Eve log");
            Peers().contacts = {
                {"Bob", "5550002", 7, 8}, {"Cy", "5550003", 9, 10}, {"Dan", "5550004", 11, 12}};
            Open();
            Type("5550");
            ASSERT_TRUE(PopupOpen());
            EXPECT_EQ(Rows(),
                      (std::vector<std::string>{"Ann log 5550001", "Bob 5550002", "Cy 5550003",
                                                "Dan 5550004", "Eve log 5550005"}));
            EXPECT_EQ(Title(), "5");
            struct Values {
              INT32 v1, v2;
            };
            // Entries from the call log carry -1 in both values, while contacts carry the pair the
            // contacts module sent. The third pair, 9 and 10, shows that the number found in both
            // lists kept the contact's values as well as its name.
            const Values want[] = {{-1, -1}, {7, 8}, {9, 10}, {11, 12}, {-1, -1}};
            for (int i = 0; i < 5; ++i) {
              const DialQuickSearchEntry* e = Ui()->GetEntry(i);
              ASSERT_NE(e, nullptr);
              EXPECT_EQ(e->value1, want[i].v1) << i;
              EXPECT_EQ(e->value2, want[i].v2) << i;
            }
            // The popup's list lies over the pad, under
            // the number.
            WmRect popup{}, pad{};
            // Both rectangles are in screen coordinates, so their difference holds whatever
            // windows the popup and the pad belong to.
            dialwm::GetWindowAbsRect(Ui()->GetPopupWnd(), &popup);
            dialwm::GetWindowAbsRect(NativePad()->GetWndDialPad(), &pad);
            EXPECT_EQ(popup.y - pad.y, 27);
          },
          WithContacts()));
}

TEST(DialQuickSearch, SixtyMatchesGiveFiftyOneEntriesStillInOrder) {
  EXPECT_EQ(KN_STOP_IDLE, DialRig(
                              [] {
                                // Forty log entries at the even numbers,
                                // twenty contacts at the first odd ones.
                                for (int i = 0; i < 40; ++i) {
                                  // Two digits with a leading zero keep the order by characters
                                  // the same as the order by value. The log runs from 5550100 to
                                  // 5550178, the contacts from 5550101 to 5550139.
                                  char n[16];
                                  std::snprintf(n, sizeof n, "55501%02d", 2 * i);
                                  AddCallLogEntry(n, "log");
                                }
                                for (int i = 0; i < 20; ++i) {
                                  char n[16];
                                  std::snprintf(n, sizeof n, "55501%02d", 2 * i + 1);
                                  Peers().contacts.push_back({"ct", n, i, i});
                                }
                                Open();
                                Type("5550");
                                ASSERT_TRUE(PopupOpen());
                                // Checked in three places, because the entry count, the rows of
                                // the list and the title could each go wrong without the others.
                                EXPECT_EQ(Ui()->GetTotalListCount(), DIAL_QS_LIST_MAX);
                                EXPECT_EQ(Rows().size(), 51u);
                                EXPECT_EQ(Title(), "51");
                                // 00 to 40 from both lists, then the log's
                                // 42 to 60.
                                for (int i = 0; i < 51; ++i) {
                                  // Up to index 40 the index is the ending itself. From there on
                                  // the log is alone and steps by two: index 41 gives 42 and index
                                  // 50 gives 60. The nine log entries from 62 to 78 no longer fit.
                                  char n[16];
                                  std::snprintf(n, sizeof n, "55501%02d",
                                                i <= 40 ? i : 40 + 2 * (i - 40));
                                  EXPECT_STREQ(Ui()->GetEntry(i)->number, n) << i;
                                }
                              },
                              WithContacts()));
}

TEST(DialQuickSearch, AContactResultWithoutTerminatorsIsReadNoFurtherThanItsFields) {
  EXPECT_EQ(KN_STOP_IDLE, DialRig(
                              [] {
                                // One entry of the contacts module's 244 bytes and not a
                                // single zero: a 151-byte name, an 85-byte number, the
                                // two values.
                                std::string entry(151, 'N');
                                entry += std::string("5550002") + std::string(78, '9');
                                // Neither value contains a zero byte, so a read that ran past the
                                // number would carry on through both of them instead of stopping
                                // early by luck.
                                const INT32 values[2] = {0x01010101, 0x02020202};
                                entry.append(reinterpret_cast<const char*>(values), sizeof values);
                                // The peer works out its count as size / 244, so a wrong length
                                // here would announce a different number of entries and the test
                                // would prove nothing.
                                ASSERT_EQ(entry.size(), 244u);
                                // Raw results take precedence over the contacts list and are sent
                                // byte for byte, which the ordinary path cannot do because it
                                // terminates every string.
                                Peers().rawResults = entry;
                                Open();
                                Type("5550");
                                ASSERT_TRUE(PopupOpen());
                                const DialQuickSearchEntry* e = Ui()->GetEntry(0);
                                ASSERT_NE(e, nullptr);
                                // All 151 bytes of the name arrive and a terminator follows them,
                                // so the dialler's own field is longer than the one in the result.
                                EXPECT_EQ(std::string(e->name), std::string(151, 'N'));
                                // The number starts at byte 151 of the entry. It is cut to one
                                // less than the dialler's field, which leaves room for the
                                // terminator.
                                EXPECT_EQ(std::string(e->number),
                                          entry.substr(151, DIAL_QS_NUMBER_SIZE - 1));
                                EXPECT_EQ(e->value1, values[0]);
                                EXPECT_EQ(e->value2, values[1]);
                              },
                              WithContacts()));
}

TEST(DialQuickSearch, LockedListsAreLeftOut) {
  EXPECT_EQ(KN_STOP_IDLE, DialRig(
                              [] {
                                AddCallLogEntry("5550001", "Ann log");
                                Peers().contacts = {{"Bob", "5550002", 7, 8}};
                                Open();
                                // The locks are changed while the dialler is running and each
                                // change shows at the next search, so they are read per search and
                                // not just once at the start.
                                NvWriteInt(NV_DIAL_CONTACT_LOCK, 1);
                                Type("5550");
                                EXPECT_TRUE(ContactSearches().empty());
                                EXPECT_EQ(Rows(), std::vector<std::string>{"Ann log 5550001"});
                                NvWriteInt(NV_DIAL_CONTACT_LOCK, 0);
                                NvWriteInt(NV_DIAL_CALL_LOG_LOCK, 1);
                                Type("0");
                                // Still the one log search from "5550": with the log locked, the
                                // fifth digit did not reach it.
                                EXPECT_EQ(ClogSearchCount(), 1);
                                // A single request in all, since the search for "5550" ran while
                                // the contacts were locked.
                                EXPECT_EQ(ContactSearches(), std::vector<std::string>{"55500"});
                                EXPECT_EQ(Rows(), std::vector<std::string>{"Bob 5550002"});
                                // Both locked: nothing found, no popup.
                                NvWriteInt(NV_DIAL_CONTACT_LOCK, 1);
                                Type("0");
                                EXPECT_FALSE(PopupOpen());
                                // DialRig writes neither lock itself, so the test leaves both at 0
                                // when it ends.
                                NvWriteInt(NV_DIAL_CONTACT_LOCK, 0);
                                NvWriteInt(NV_DIAL_CALL_LOG_LOCK, 0);
                              },
                              WithContacts()));
}

TEST(DialQuickSearch, WithoutARunningContactsModuleTheCallLogAloneIsSearched) {
  EXPECT_EQ(KN_STOP_IDLE, DialRig([] {
              AddCallLogEntry("5550001", "Ann log");
              // Bob is there to be found: the peer would return him if it were asked, so his
              // absence from the rows shows that the dialler did not ask.
              Peers().contacts = {{"Bob", "5550002", 7, 8}};
              Open();
              Type("5550");
              EXPECT_TRUE(ContactSearches().empty());
              EXPECT_EQ(Rows(), std::vector<std::string>{"Ann log 5550001"});
              // The dialler also writes a debug line for the module it passed over. Lines finds it
              // because the rig switches on every debug case of this module.
              EXPECT_FALSE(Lines("DllIsAccessible(DID_CT) == FALSE").empty());
            }));
}

// Two rows are listed, with the first one selected. The number taken at the end must be Ann's,
// which shows that a touch takes the selected row.
TEST(DialQuickSearch, ATouchOnTheListTakesTheSelectedNumberButNotNearTheRightEdge) {
  EXPECT_EQ(KN_STOP_IDLE, DialRig(
                              [] {
                                AddCallLogEntry("5550001", "Ann");
                                Peers().contacts = {{"Bob", "5550002", 7, 8}};
                                Open();
                                Type("5550");
                                ASSERT_TRUE(PopupOpen());
                                WmRect l{};
                                dialwm::GetWindowAbsRect(Ui()->GetListWnd(), &l);
                                const int y = l.y + l.h / 2;
                                // The list's first column and its last 50
                                // pixels do not choose.
                                for (int x : {0, l.w - 50, l.w - 1}) {
                                  FingerTap(l.x + x, y);
                                  EXPECT_TRUE(PopupOpen()) << x;
                                  EXPECT_EQ(Digits(), "5550") << x;
                                }
                                // The last column that still chooses: in a list 200 pixels wide
                                // that is 149, while 150 to 199 do not. The chosen number replaces
                                // the typed digits and is not added to them.
                                FingerTap(l.x + l.w - 51, y);
                                EXPECT_FALSE(PopupOpen());
                                EXPECT_EQ(Digits(), "5550001");
                              },
                              WithContacts()));
}

// In landscape the down key at the end of the digits gives the list the
// focus; up gives it back to the dialler, clear also closes the popup. A
// row chosen in the list becomes the number, and the phone lock's answer
// shows the last results again.
TEST(DialQuickSearch, TheListTakesTheFocusInLandscapeAndItsChoiceBecomesTheNumber) {
  RigOptions landscape;
  landscape.landscape = true;
  EXPECT_EQ(KN_STOP_IDLE, DialRig(
                              [] {
                                AddCallLogEntry("5550001", "Ann");
                                AddCallLogEntry("5550002", "Bob");
                                Open();
                                ArmArrows();
                                Type("5550");
                                ASSERT_TRUE(PopupOpen());
                                const HWIN main = View()->GetWndHandle();
                                const HWIN list = Ui()->GetListWnd();
                                // Opening the popup does not take the focus, so further digits
                                // still go to the dialler.
                                EXPECT_EQ(dialwm::GetFocusWindow(SCREEN_0), main);
                                Tap(VK_HP_DOWN);
                                EXPECT_EQ(dialwm::GetFocusWindow(SCREEN_0), list);
                                // Up only hands the focus back. The popup stays, so the next down
                                // key can enter the list again.
                                Tap(VK_HP_UP);
                                EXPECT_EQ(dialwm::GetFocusWindow(SCREEN_0), main);
                                EXPECT_TRUE(PopupOpen());
                                Tap(VK_HP_DOWN);
                                ASSERT_EQ(dialwm::GetFocusWindow(SCREEN_0), list);
                                Tap(VK_HP_CLEAR);
                                EXPECT_FALSE(PopupOpen());
                                EXPECT_EQ(dialwm::GetFocusWindow(SCREEN_0), main);
                                // With the focus in the list, clear closes the popup and leaves
                                // the digits alone, unlike clear in the dialler, which deletes
                                // one.
                                EXPECT_EQ(Digits(), "5550");

                                // A further digit makes a new popup, so the handles fetched before
                                // are out of date. From here on the windows are asked for again.
                                Type("0");
                                ASSERT_TRUE(PopupOpen());
                                // Kept for two uses: to work out the number the choice must give,
                                // and to compare with the popup shown after the unlock.
                                const std::vector<std::string> rows = Rows();
                                ASSERT_EQ(rows.size(), 2u);
                                const HWIN popup = Ui()->GetPopupWnd();
                                // The selection is set by hand and the list's notification sent
                                // afterwards, because the dialler reads the current row when the
                                // notification arrives.
                                WsSetComboBoxCurSelItem(Ui()->GetListWnd(), 1);
                                wstest::Mgr()->NotifyWindow(
                                    popup, popup, COMBOBOX_NOTIFY_ITEM_SELECTED, 0, 0, nullptr);
                                Advance(20);
                                EXPECT_FALSE(PopupOpen());
                                // The number follows the last space of the row: "Bob 5550002"
                                // gives "5550002". Searching from the end keeps this right for
                                // names that contain spaces.
                                EXPECT_EQ(Digits(), rows[1].substr(rows[1].rfind(' ') + 1));

                                // An answer with any other result must not bring the popup back,
                                // so this one comes first, while the popup is still closed.
                                Answer(PHONE_LOCK_DISPATCH_UNLOCK, 0, 1);
                                EXPECT_FALSE(PopupOpen());
                                Answer(PHONE_LOCK_DISPATCH_UNLOCK, 0, PHONELOCK_RESULT_UNLOCKED);
                                EXPECT_TRUE(PopupOpen());
                                // Both rows return although the pad now holds the whole chosen
                                // number, which only one entry matches. The popup is therefore
                                // filled from the kept results and not from a new search.
                                EXPECT_EQ(Rows(), rows);
                              },
                              landscape));
}

TEST(DialQuickSearch, ThePopupClosesEightSecondsAfterItsLastDrawAndAContactAnswerClosesIt) {
  EXPECT_EQ(KN_STOP_IDLE, DialRig(
                              [] {
                                AddCallLogEntry("5550001", "Ann");
                                Open();
                                Type("5550");
                                ASSERT_TRUE(PopupOpen());
                                EXPECT_TRUE(Ui()->IsCloseTimerRunning());
                                // At 5000 ms the timer has about three seconds left. The redraw
                                // starts it again, so the popup is still there 7900 ms later,
                                // 12900 ms after it opened, and goes within the next 200 ms, when
                                // 8100 ms have passed since the draw.
                                Advance(5000);
                                // A redraw starts the eight seconds again.
                                dialwm::DrawWindow(Ui()->GetPopupWnd(), TRUE);
                                Advance(7900);
                                EXPECT_TRUE(PopupOpen());
                                Advance(200);
                                EXPECT_FALSE(PopupOpen());
                                // Running out of time closes only the popup; the typed digits
                                // stay.
                                EXPECT_EQ(Digits(), "5550");
                                // Opening the list stops the timer.
                                Type("0");
                                ASSERT_TRUE(PopupOpen());
                                // Fetched after the new popup opened, since the window the timer
                                // closed is gone.
                                const HWIN popup = Ui()->GetPopupWnd();
                                wstest::Mgr()->NotifyWindow(popup, popup, COMBOBOX_NOTIFY_DROPDOWN,
                                                            0, 0, nullptr);
                                Advance(20);
                                EXPECT_FALSE(Ui()->IsCloseTimerRunning());
                                // Longer than the full eight seconds, so a timer that was still
                                // running would have closed the popup by now.
                                Advance(9000);
                                EXPECT_TRUE(PopupOpen());
                                // A contacts answer closes it.
                                Answer(CT_DISPATCH_PICK, 0, CT_RESP_SUCCESS, nullptr);
                                EXPECT_FALSE(PopupOpen());
                              },
                              WithContacts()));
}

}  // namespace
