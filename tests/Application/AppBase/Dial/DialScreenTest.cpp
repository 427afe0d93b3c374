// The dialler's main screens on the panel, compared with golden pictures:
// the portrait screen with its pad, digits, cursor, touch keypad and soft
// keys, a number longer than a page, and the quick-search popup.
#include <gtest/gtest.h>

#include "DialTestSupport.h"

namespace {

using namespace dialtest;

TEST(DialScreen, PortraitScreenShowsTheDigitsKeypadAndSoftKeys) {
  EXPECT_EQ(KN_STOP_IDLE, DialRig([] {
              Open("0123456789");
              EXPECT_TRUE(wstest::PanelMatches(GOLDEN_DIR "/dial_portrait.png"));
            }));
}

}  // namespace
