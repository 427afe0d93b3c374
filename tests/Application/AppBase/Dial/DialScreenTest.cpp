// The dialler's main screens on the panel, compared with golden pictures:
// the portrait screen with its pad, digits, cursor, touch keypad and soft
// keys, a number longer than a page, and the quick-search popup.
#include <gtest/gtest.h>

#include "DialTestSupport.h"
#include "calllog/ClogSearch.h"

namespace {

using namespace dialtest;

TEST(DialScreen, PortraitScreenShowsTheDigitsKeypadAndSoftKeys) {
  EXPECT_EQ(KN_STOP_IDLE, DialRig([] {
              Open("0123456789");
              EXPECT_TRUE(wstest::PanelMatches(GOLDEN_DIR "/dial_portrait.png"));
            }));
}

TEST(DialScreen, ANumberLongerThanThePadShowsItsEnd) {
  EXPECT_EQ(KN_STOP_IDLE, DialRig([] {
              Open();
              Type("0123456789*#0123456789*#0123456789");
              EXPECT_TRUE(wstest::PanelMatches(GOLDEN_DIR "/dial_long_number.png"));
            }));
}

TEST(DialScreen, TheQuickSearchPopupListsTheMatchesUnderTheNumber) {
  RigOptions o;
  o.contactsRunning = true;
  EXPECT_EQ(KN_STOP_IDLE,
            DialRig(
                [] {
                  AddCallLogEntry("5550001", "Ann");
                  Peers().contacts = {{"Bob", "5550002", 1, 2}};
                  Open();
                  Type("5550");
                  EXPECT_TRUE(wstest::PanelMatches(GOLDEN_DIR "/dial_quick_search.png"));
                },
                o));
}

}  // namespace
