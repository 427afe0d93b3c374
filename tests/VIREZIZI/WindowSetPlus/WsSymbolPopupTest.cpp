// Tests of the keypad handset's symbol popups: the page navigation they
// share on the two-column (240-pixel) and three-column (other) screens.
#include <gtest/gtest.h>

#include <vector>

#include "CWsEditBoxSymbolPopup.h"

namespace {

struct SymPopMove {
  int width;
  int code;
  int from;
  int to;
};

TEST(SymPop, PageNavigationFollowsTheGridOfTheScreen) {
  const int n = BOXSYMBOL_PAGE_COUNT;
  EXPECT_EQ(6, n);
  const SymPopMove moves[] = {
      // Two columns, pages 0 to 4.
      {240, VK_HP_RIGHT, 4, 0},
      {240, VK_HP_LEFT, 0, 4},
      {240, VK_HP_DOWN, 0, 2},
      {240, VK_HP_DOWN, 3, 1},
      {240, VK_HP_DOWN, 4, 0},
      {240, VK_HP_WHEEL_CW, 2, 4},
      {240, VK_HP_UP, 0, 4},
      {240, VK_HP_UP, 1, 3},
      {240, VK_HP_WHEEL_CCW, 4, 2},
      {128, VK_HP_RIGHT, 3, 4},
      {240, '5', 3, 3},
      // Three columns, all six pages.
      {320, VK_HP_RIGHT, 5, 0},
      {320, VK_HP_LEFT, 0, 5},
      {320, VK_HP_DOWN, 1, 4},
      {320, VK_HP_DOWN, 2, 0},
      {320, VK_HP_DOWN, 5, 3},
      {320, VK_HP_UP, 0, 2},
      {320, VK_HP_UP, 4, 1},
      {320, VK_HP_WHEEL_CCW, 2, 4},
      {320, VK_HP_CLEAR, 4, 4},
  };
  for (const SymPopMove& m : moves)
    EXPECT_EQ(m.to, CWsEditBoxSymbolPopup::SetCurrentSymbolPage(m.width, m.code, n, m.from))
        << "width " << m.width << " key " << m.code << " from " << m.from;
}

TEST(SymPop, TheNarrowScreenNeverShowsTheSixthPage) {
  for (int code :
       {VK_HP_RIGHT, VK_HP_LEFT, VK_HP_DOWN, VK_HP_UP, VK_HP_WHEEL_CW, VK_HP_WHEEL_CCW}) {
    std::vector<bool> seen(BOXSYMBOL_PAGE_COUNT, false);
    int page = 0;
    for (int i = 0; i < 10; ++i) {
      page = CWsEditBoxSymbolPopup::SetCurrentSymbolPage(240, code, BOXSYMBOL_PAGE_COUNT, page);
      ASSERT_GE(page, 0);
      ASSERT_LT(page, BOXSYMBOL_PAGE_COUNT);
      seen[page] = true;
    }
    EXPECT_FALSE(seen[5]) << "key " << code;
  }
  // Right five times from page 0 comes back to page 0.
  int page = 0;
  for (int i = 0; i < 5; ++i)
    page =
        CWsEditBoxSymbolPopup::SetCurrentSymbolPage(240, VK_HP_RIGHT, BOXSYMBOL_PAGE_COUNT, page);
  EXPECT_EQ(0, page);
}

}  // namespace
