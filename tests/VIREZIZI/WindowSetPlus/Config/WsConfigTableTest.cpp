// Tests of the widget configuration tables: the telling rows of the shape,
// sub-display, colour and font tables, the look-ups by the main screen's
// mode, by a window's screen rectangle and by a given mode, the colour
// table rebuilt from a new system colour table, and the sub-display row
// chosen by the sub screen's size.
#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "CWsWinSet.h"
#include "SysConfig.h"
#include "WmTestEnv.h"
#include "WsConfig.h"

namespace {

// The configuration record of display `screen`, loaded (the first read of
// the configuration fills the record with its defaults).
SysConfigLcd& Lcd(int screen) {
  (void)SysGetLcdWidth(screen);
  // A reference into the global record, so writing through it changes what the look-ups see.
  // Loading comes first because a size written before the first read would be replaced by the
  // defaults.
  return gConfigParams.lcd[screen];
}

// Sets display `screen` to w x h (landscape when w > h).
void SetLcd(int screen, UINT32 w, UINT32 h) {
  Lcd(screen).width = w;
  Lcd(screen).height = h;
  // The flag has to change together with the size. A square display counts as not horizontal: 96 x
  // 96 gives FALSE.
  Lcd(screen).bHorizontal = w > h ? TRUE : FALSE;
}

// The portrait column is checked against WS_SCREEN_MODE_0, the landscape column against
// WS_SCREEN_MODE_1.
struct ShapeRow {
  INT32 id;
  INT32 portrait, landscape;
};
// The main window's shapes of both rows, as the configuration fixes them.
constexpr ShapeRow kMainShapes[] = {
    {WS_SHAPE_WINDOW_BORDER_WIDTH, 0, 0},
    {WS_SHAPE_MAIN_TITLE_HEIGHT, 50, 50},
    {WS_SHAPE_MAIN_SMALL_TITLE_HEIGHT, 50, 50},
    {WS_SHAPE_MAIN_MENU_TITLE_HEIGHT, 50, 50},
    {WS_SHAPE_MAIN_SOFTKEY_HEIGHT, 46, 46},
    {WS_SHAPE_MAIN_SOFTKEY_OVERLAY_KEYPAD_HEIGHT, 42, 42},
    {WS_SHAPE_MAIN_SOFTKEY_TOP_SIDE, 0, 0},
    {WS_SHAPE_MAIN_INDICATOR_HEIGHT, 21, 21},
    {WS_SHAPE_MAIN_SEC_INDICATOR_HEIGHT, 18, 24},
    {WS_SHAPE_SUB_INDICATOR_HEIGHT, 15, 15},
    {WS_SHAPE_MAIN_IDLE_TIME_HIEGHT, 45, 43},
    {WS_SHAPE_MAIN_TOOLBOX_WIDTH_4CLIENT, 0, 0},
    {WS_SHAPE_MAIN_TOOLBOX_HEIGHT_4CLIENT, 42, 0},
    {WS_SHAPE_MAIN_SETUP_WIZARD_TITLE_HEIGHT, 52, 52},
    {WS_SHAPE_MAIN_SETUP_WIZARD_SOFTKEY_HEIGHT, 50, 50},
    {WS_SHAPE_MAIN_SOFTKEY_VERTICAL_WIDTH, 30, 30},
    {WS_SHAPE_MAIN_SOFTKEY_VERTICAL2_WIDTH, 0, 0},
    {MAIN_INDICATOR_RSSI_POS, 3, 1},
    {MAIN_INDICATOR_RSSI_WIDTH, 30, 30},
    {MAIN_SEC_INDI_TIME_WIDTH, 63, 64},
    // Soft-key bar and indicator bar defaults of their widgets.
    {WS_SHAPE_MAIN_SOFTKEY_LEFT_WIDTH, 60, 88},
    {WS_SHAPE_MAIN_SOFTKEY_RIGHT_MOST_WIDTH, 60, 56},
    {WS_SHAPE_MAIN_ONE_SOFTKEY_WIDTH, 180, 264},
    {WS_SHAPE_MAIN_SOFTKEY_VERTICAL2_TOP_YPOS, 36, 0},
    {MAIN_INDICATOR_BATTERY_POS, 138, 220},
    {MAIN_INDICATOR_TIME_POS, 177, 256},
    {MAIN_SEC_INDI_TIME_POS, 89, 105},
    {WS_SHAPE_TOOLBAR_MODULE_COUNT_ONE_LINE, 5, 7},
};

// The ids serve as column numbers in the tables, so their numbers are part of the data: an id
// inserted ahead of WS_SHAPE_MAIN_TITLE_HEIGHT would turn 451 into 452 and shift every later id of
// that list against its values.
TEST(WsConfigTables, IdsKeepTheirNumbers) {
  EXPECT_EQ(0, WS_SHAPE_WINDOW_BORDER_WIDTH);
  EXPECT_EQ(451, WS_SHAPE_MAIN_TITLE_HEIGHT);
  EXPECT_EQ(472, WS_SHAPE_MAIN_INDICATOR_HEIGHT);
  EXPECT_EQ(491, WS_SHAPE_MAIN_TOOLBOX_HEIGHT_4CLIENT);
  EXPECT_EQ(955, MAIN_INDICATOR_RSSI_POS);
  EXPECT_EQ(999, MAIN_SEC_INDI_TIME_WIDTH);
  EXPECT_EQ(1032, WS_SHAPE_SCROLLPAN_FOCUS_BG_Y_POS);
  // The END ids are one past the last real id, here 1032. They bound the loops below and are the
  // first ids the look-ups refuse.
  EXPECT_EQ(1033, WS_SHAPE_GLOBAL_END);
  EXPECT_EQ(21, WS_SHAPE_MAINLITE_SOFTKEY_HEIGHT);
  EXPECT_EQ(33, WS_SHAPE_MAINLITE_END);
  EXPECT_EQ(233, WS_COLOR_MAIN_DAM_BG);
  EXPECT_EQ(683, WS_COLOR_COMBOBOX_EDIT_DISABLED_BG);
  EXPECT_EQ(684, WS_COLOR_WINDOW_END);
  EXPECT_EQ(73, WS_FONT_MAIN);
  EXPECT_EQ(152, WS_FONT_SCROLLPAN);
  EXPECT_EQ(153, WS_FONT_GLOBAL_END);
}

TEST(WsConfigTables, MainShapesOfBothRows) {
  // The mode is passed outright in these look-ups, so no display size has to be set first.
  RunInKernel([] {
    for (const ShapeRow& r : kMainShapes) {
      EXPECT_EQ(r.portrait, CWsShapeConfig::GetGlobalShapeByScreenMode(r.id, WS_SCREEN_MODE_0))
          << "id " << r.id;
      EXPECT_EQ(r.landscape, CWsShapeConfig::GetGlobalShapeByScreenMode(r.id, WS_SCREEN_MODE_1))
          << "id " << r.id;
    }
    // Rows of other screen modes are not filled.
    EXPECT_EQ(0, CWsShapeConfig::GetGlobalShapeByScreenMode(WS_SHAPE_MAIN_TITLE_HEIGHT,
                                                            WS_SCREEN_MODE_2));
    // Unlike the out-of-range test, this one expects no assertion reports: modes 2 and 13 lie
    // inside the table, and their 0 is what the unfilled row holds, not a refusal.
    EXPECT_EQ(0, CWsShapeConfig::GetGlobalShapeByScreenMode(WS_SHAPE_MAIN_INDICATOR_HEIGHT,
                                                            WS_SCREEN_MODE_13));
    EXPECT_EQ(0, CWsFontConfig::GetGlobalFontByScreenMode(WS_FONT_MAIN, WS_SCREEN_MODE_2));
  });
}

TEST(WsConfigTables, FontsOfBothRows) {
  RunInKernel([] {
    EXPECT_EQ(16, CWsFontConfig::GetGlobalFontByScreenMode(WS_FONT_MAIN, WS_SCREEN_MODE_0));
    EXPECT_EQ(16, CWsFontConfig::GetGlobalFontByScreenMode(WS_FONT_MAIN, WS_SCREEN_MODE_1));
    EXPECT_EQ(16, CWsFontConfig::GetGlobalFontByScreenMode(WS_FONT_SIMPLE, WS_SCREEN_MODE_0));
    EXPECT_EQ(16, CWsFontConfig::GetGlobalFontByScreenMode(WS_FONT_SIMPLE, WS_SCREEN_MODE_1));
    // A value other than 16, which shows that the look-up really depends on the id.
    EXPECT_EQ(23, CWsFontConfig::GetGlobalFontByScreenMode(WS_FONT_WINSET_TITLE, WS_SCREEN_MODE_0));
  });
}

TEST(WsConfigTables, SubDisplayRowFiveIsTheLandscapeRow) {
  // All 33 values of the row in id order, so an id is also the position in this list: id 21,
  // WS_SHAPE_MAINLITE_SOFTKEY_HEIGHT, reads 40. The -1 entries are ordinary table values, not
  // errors.
  const std::vector<INT32> want = {0,  1,  -1, -1, 148, 166, 190, 214, 26, 22,  84,
                                   22, 36, -1, -1, 18,  24,  24,  26,  32, 15,  40,
                                   0,  0,  0,  80, 80,  80,  80,  2,   2,  310, 30};
  RunInKernel([&] {
    std::vector<INT32> got;
    for (INT32 id = 0; id < WS_SHAPE_MAINLITE_END; ++id)
      got.push_back(CWsSubShapeConfig::GetGlobalMainLiteShapeBySubScreenMode(id, 5));
    // Comparing whole vectors checks the length too, so the list above must grow or shrink with
    // WS_SHAPE_MAINLITE_END.
    EXPECT_EQ(want, got);
    // Row 5 must begin 5 * 33 = 165 entries after row 0, which fixes the width of a row at exactly
    // the number of ids. The next check then ties the values looked up to the raw entries of that
    // row.
    EXPECT_EQ(&gMainLiteShapeConfig[5][0] - &gMainLiteShapeConfig[0][0], 5 * WS_SHAPE_MAINLITE_END);
    EXPECT_EQ(got, std::vector<INT32>(&gMainLiteShapeConfig[5][0],
                                      &gMainLiteShapeConfig[5][0] + WS_SHAPE_MAINLITE_END));
  });
}

// The shape and font look-ups follow the main display's size.
TEST(WsConfigTables, MainDisplayLookupFollowsTheDisplaySize) {
  EXPECT_EQ(KN_STOP_IDLE, wmtest::RunOnOrvel([] {
              // A copy, not a reference, since SetLcd writes to the global record. Without putting
              // it back at the end, later tests would run with this test's display size.
              const SysConfigLcd saved = Lcd(0);
              SetLcd(0, 240, 320);
              EXPECT_EQ(21, CWsShapeConfig::GetGlobalShape(WS_SHAPE_MAIN_INDICATOR_HEIGHT));
              // This id tells the rows apart, 18 in portrait and 24 in landscape; the indicator
              // height is 21 in both and shows only that the look-up works.
              EXPECT_EQ(18, CWsShapeConfig::GetGlobalShape(WS_SHAPE_MAIN_SEC_INDICATOR_HEIGHT));
              EXPECT_EQ(23, CWsFontConfig::GetGlobalFont(WS_FONT_WINSET_TITLE));
              SetLcd(0, 320, 240);
              EXPECT_EQ(21, CWsShapeConfig::GetGlobalShape(WS_SHAPE_MAIN_INDICATOR_HEIGHT));
              EXPECT_EQ(24, CWsShapeConfig::GetGlobalShape(WS_SHAPE_MAIN_SEC_INDICATOR_HEIGHT));
              EXPECT_EQ(0, CWsShapeConfig::GetGlobalShape(WS_SHAPE_MAIN_TOOLBOX_HEIGHT_4CLIENT));
              // The checks above are EXPECTs, which carry on after a failure, so the record is
              // restored either way.
              gConfigParams.lcd[0] = saved;
            }));
}

// A landscape window on a portrait display reads the 320 x 240 row, a
// portrait window the 240 x 320 row.
TEST(WsConfigTables, WindowLookupReadsTheRowOfItsScreenRectangle) {
  EXPECT_EQ(
      KN_STOP_IDLE, wmtest::RunOnOrvel([] {
        const SysConfigLcd saved = Lcd(0);
        // The display stays portrait for the whole test, so a landscape value can only come from
        // the window asked about.
        SetLcd(0, 240, 320);
        const HWIN root = wmtest::Mgr()->CreateRootWindow(SCREEN_0);
        TASK_ASSERT(ASSERT_NE(-1, root));
        const HWIN portrait = wmtest::NewWindow(root, "Portrait");
        const HWIN landscape = wmtest::NewWindow(root, "Landscape");
        TASK_ASSERT(ASSERT_NE(-1, portrait));
        TASK_ASSERT(ASSERT_NE(-1, landscape));
        wmtest::Win(portrait)->SetOrientation(ORIENTATION_PORTRAIT);
        wmtest::Win(landscape)->SetOrientation(ORIENTATION_LANDSCAPE);
        // One id on one display gives two answers: 42 for the portrait window, 0 for the landscape
        // one.
        EXPECT_EQ(42, CWsShapeConfig::GetGlobalShapeByWindow(WS_SHAPE_MAIN_TOOLBOX_HEIGHT_4CLIENT,
                                                             portrait));
        EXPECT_EQ(0, CWsShapeConfig::GetGlobalShapeByWindow(WS_SHAPE_MAIN_TOOLBOX_HEIGHT_4CLIENT,
                                                            landscape));
        EXPECT_EQ(18, CWsShapeConfig::GetGlobalShapeByWindow(WS_SHAPE_MAIN_SEC_INDICATOR_HEIGHT,
                                                             portrait));
        EXPECT_EQ(24, CWsShapeConfig::GetGlobalShapeByWindow(WS_SHAPE_MAIN_SEC_INDICATOR_HEIGHT,
                                                             landscape));
        EXPECT_EQ(3, CWsShapeConfig::GetGlobalShapeByWindow(MAIN_INDICATOR_RSSI_POS, portrait));
        EXPECT_EQ(1, CWsShapeConfig::GetGlobalShapeByWindow(MAIN_INDICATOR_RSSI_POS, landscape));
        // Both rows hold 16 for this font, so this shows that the font look-up accepts a window,
        // not which row it read.
        EXPECT_EQ(16, CWsFontConfig::GetGlobalFontByWindow(WS_FONT_MAIN, landscape));
        // The main display's own look-up stays on the portrait row.
        EXPECT_EQ(42, CWsShapeConfig::GetGlobalShape(WS_SHAPE_MAIN_TOOLBOX_HEIGHT_4CLIENT));
        gConfigParams.lcd[0] = saved;
      }));
}

// A size of the sub display and the row of gMainLiteShapeConfig it must select.
struct SubCase {
  UINT32 w, h;
  INT32 mode;
};
// GoogleTest finds this by argument-dependent look-up, so it must stay in the namespace of
// SubCase. It names a parameter as "96x64" where the bytes of the struct would be printed
// otherwise.
void PrintTo(const SubCase& c, std::ostream* os) { *os << c.w << "x" << c.h; }

// Adds nothing of its own; it exists to give the tests GetParam.
class SubDisplay : public ::testing::TestWithParam<SubCase> {};

// The sub-display look-up reads the row of the sub screen's size, e.g.
// row 3 for a 96 x 64 display.
TEST_P(SubDisplay, ReadsTheRowOfTheSubScreen) {
  const SubCase c = GetParam();
  EXPECT_EQ(
      KN_STOP_IDLE, wmtest::RunOnOrvel([c] {
        // Record 1 is the sub display, record 0 the main one.
        const SysConfigLcd saved = Lcd(1);
        SetLcd(1, c.w, c.h);
        // Every id is compared with the table itself, so the test need not repeat the values of
        // five rows.
        for (INT32 id = 0; id < WS_SHAPE_MAINLITE_END; ++id)
          EXPECT_EQ(gMainLiteShapeConfig[c.mode][id], CWsSubShapeConfig::GetGlobalMainLiteShape(id))
              << "id " << id;
        gConfigParams.lcd[1] = saved;
      }));
}
// Five sizes for rows 0 to 4; row 5 is read by its mode in the test further up. The set mixes a
// tall display, square ones and wide ones such as 128 x 32.
INSTANTIATE_TEST_SUITE_P(Sizes, SubDisplay,
                         ::testing::Values(SubCase{128, 128, 0}, SubCase{96, 96, 1},
                                           SubCase{128, 32, 2}, SubCase{96, 64, 3},
                                           SubCase{240, 320, 4}));

// The test over all sizes compares the table with itself and would not notice a changed value, so
// this one fixes a number. Row 5 holds 40 for the same id, which makes a look-up of the wrong row
// visible.
TEST(WsConfigTables, SubDisplaySoftKeyHeightOf96x64IsRowThree) {
  EXPECT_EQ(KN_STOP_IDLE, wmtest::RunOnOrvel([] {
              const SysConfigLcd saved = Lcd(1);
              SetLcd(1, 96, 64);
              const INT32 v =
                  CWsSubShapeConfig::GetGlobalMainLiteShape(WS_SHAPE_MAINLITE_SOFTKEY_HEIGHT);
              EXPECT_EQ(14, v);  // the authored 96 x 64 value
              EXPECT_EQ(gMainLiteShapeConfig[3][WS_SHAPE_MAINLITE_SOFTKEY_HEIGHT], v);
              EXPECT_NE(gMainLiteShapeConfig[5][WS_SHAPE_MAINLITE_SOFTKEY_HEIGHT], v);
              gConfigParams.lcd[1] = saved;
            }));
}

// An id or mode outside a table is refused and reads as 0; nothing outside
// the table is read.
TEST(WsConfigTables, OutOfRangeIdsAndModesReadZero) {
  // Must come before the look-ups, as each refusal reports an assertion.
  capture::ExpectReports(ASSERTION_REQUIRE);
  RunInKernel([] {
    // Ids run up to 1032, so 1033 is the first one refused; the line below tries the other side,
    // -1. Since 0 is also a genuine value in these tables, the answer alone does not tell a
    // refusal from an entry.
    EXPECT_EQ(0, CWsShapeConfig::GetGlobalShapeByScreenMode(WS_SHAPE_GLOBAL_END, 0));
    EXPECT_EQ(0, CWsShapeConfig::GetGlobalShapeByScreenMode(-1, 0));
    EXPECT_EQ(0, CWsShapeConfig::GetGlobalShapeByScreenMode(WS_SHAPE_MAIN_INDICATOR_HEIGHT,
                                                            WS_CONFIG_MAIN_SCREEN_MODES));
    EXPECT_EQ(0, CWsFontConfig::GetGlobalFontByScreenMode(WS_FONT_GLOBAL_END, 0));
    EXPECT_EQ(0, CWsFontConfig::GetGlobalFontByScreenMode(WS_FONT_MAIN, -1));
    EXPECT_EQ(0,
              CWsSubShapeConfig::GetGlobalMainLiteShapeBySubScreenMode(WS_SHAPE_MAINLITE_END, 0));
    EXPECT_EQ(
        0, CWsSubShapeConfig::GetGlobalMainLiteShapeBySubScreenMode(0, WS_CONFIG_SUB_SCREEN_MODES));
    EXPECT_EQ(0, CWsColorConfig::GetWindowColor(WS_COLOR_WINDOW_END));
    // A good look-up after all the refusals still reads its entry, so a refusal does no lasting
    // harm.
    EXPECT_EQ(21, CWsShapeConfig::GetGlobalShapeByScreenMode(WS_SHAPE_MAIN_INDICATOR_HEIGHT, 0));
  });
}

// ---- Colours --------------------------------------------------------------------------

// A system colour table whose entry i is a colour no other entry has.
WsColorTable DistinctTable(UINT16 salt) {
  // 37 is odd, so i * 37 does not repeat within 16 bits for up to 65536 entries. The salt shifts
  // the whole table: with salt 5, entry 0 is 5 and entry 28 is 28 * 37 + 5 = 1041.
  WsColorTable t{};
  for (int i = 0; i < RSRC_COLOR_TABLE_SIZE; ++i)
    t.color[i] = static_cast<COLOR>((i * 37 + salt) & 0xFFFF);
  return t;
}

// The meaning of value depends on bEntry: {WS_COLOR_MAIN_BG, true, 28} expects whatever entry 28
// of the system table holds, while {WS_COLOR_MAIN_DAM_BG, false, 0xF83F} expects that very colour
// under any table.
struct ColorRow {
  INT32 id;
  bool bEntry;   // from the system table
  UINT16 value;  // entry, or the fixed colour
};
constexpr ColorRow kColorRows[] = {
    {WS_COLOR_WINDOW_FG, true, 2},
    {WS_COLOR_WINDOW_BG, true, 1},
    {WS_COLOR_WINDOW_FOCUS, false, 0x8410},
    {WS_COLOR_WINDOW_NORMAL_BORDER1, false, 0x0000},
    {WS_COLOR_WINDOW_NORMAL_BORDER2, false, 0xFFFF},
    {WS_COLOR_WINDOW_NORMAL_BORDER3, false, 0xC618},
    {WS_COLOR_WINDOW_NORMAL_BORDER4, false, 0x8410},
    {WS_COLOR_WINDOW_SHADING, false, 0x0000},
    {WS_COLOR_MAIN_FG, true, 1},
    {WS_COLOR_MAIN_BG, true, 28},
    {WS_COLOR_MAIN_DAM_BG, false, 0xF83F},
    {WS_COLOR_MAIN_NORMAL_BG, false, 0x8410},
    {WS_COLOR_MAIN_TITLE_BG, false, 0x8410},
    {WS_COLOR_MAIN_INDICATOR_BG, true, 36},
    {WS_COLOR_MAIN_SETUP_WIZARD_SOFTKEY_FG, false, 0xACAF},
    {WS_COLOR_MAIN_SETUP_WIZARD_SOFTKEY_BG, false, 0x0000},
    {WS_COLOR_MAIN_SETUP_WIZARD_TITLE_FG, false, 0xACAF},
    {WS_COLOR_MAIN_SETUP_WIZARD_TITLE_BG, false, 0x0000},
    {WS_COLOR_SIMPLE_FG, true, 29},
    {WS_COLOR_SIMPLE_BG, true, 28},
};

TEST(WsConfigColors, TellingRowsFromTheSystemTableOrFixed) {
  RunInKernel([] {
    const WsColorTable t = DistinctTable(5);
    ASSERT_TRUE(CWsColorConfig::InitGlobalColorConfig(&t));
    for (const ColorRow& r : kColorRows) {
      // With salt 5, WS_COLOR_MAIN_BG must therefore read 1041. As no two entries are alike, a
      // colour taken from a wrong entry cannot pass by chance.
      const COLOR want = r.bEntry ? t.color[r.value] : r.value;
      EXPECT_EQ(want, CWsColorConfig::GetWindowColor(r.id)) << "id " << r.id;
      // The global table and the look-up must agree, as code may read either.
      EXPECT_EQ(want, gCurColorConfig.windowColor[r.id]) << "id " << r.id;
    }
    // Most colours follow the scheme: count those that change with the table.
    const WsColorTable u = DistinctTable(11);
    // The colours are copied out first because the next call overwrites them. Each entry of u is 6
    // above the same entry of t, so a colour that stays the same did not come straight from the
    // table.
    std::vector<COLOR> before(WS_COLOR_WINDOW_END);
    for (INT32 id = 0; id < WS_COLOR_WINDOW_END; ++id)
      before[id] = CWsColorConfig::GetWindowColor(id);
    ASSERT_TRUE(CWsColorConfig::InitGlobalColorConfigSetting_Touch(&u));
    int changed = 0;
    for (INT32 id = 0; id < WS_COLOR_WINDOW_END; ++id)
      changed += before[id] != CWsColorConfig::GetWindowColor(id) ? 1 : 0;
    // (Frames, boxes and disabled looks keep fixed colours.)
    EXPECT_GT(changed, WS_COLOR_WINDOW_END * 2 / 3);
    // With 684 ids the count has to lie between 457 and 683: more than two thirds follow the
    // table, and at least one colour does not.
    EXPECT_LT(changed, WS_COLOR_WINDOW_END);
  });
}

// After a scheme change the main background is entry 28 of the new table.
TEST(WsConfigColors, SchemeChangeRebuildsTheTable) {
  RunInKernel([] {
    WsColorTable blue{}, black{};
    // Every entry gets one filler colour and only entry 28 is then made different, so a background
    // built from any other entry would read the filler.
    for (int i = 0; i < RSRC_COLOR_TABLE_SIZE; ++i) {
      blue.color[i] = 0x001F;
      black.color[i] = 0x0000;
    }
    blue.color[28] = 0x18E3;
    black.color[28] = 0x39E7;
    ASSERT_TRUE(CWsColorConfig::InitGlobalColorConfig(&blue));
    EXPECT_EQ(0x18E3, CWsColorConfig::GetWindowColor(WS_COLOR_MAIN_BG));
    EXPECT_EQ(0x18E3, CWsColorConfig::GetWindowColor(WS_COLOR_SIMPLE_BG));
    EXPECT_EQ(0xF83F, CWsColorConfig::GetWindowColor(WS_COLOR_MAIN_DAM_BG));
    // Called through the instance this time; the static look-ups below must see the new colours,
    // so both ways of calling fill the same table.
    ASSERT_TRUE(CWsColorConfig::GetInstance()->InitGlobalColorConfig(&black));
    EXPECT_EQ(0x39E7, CWsColorConfig::GetWindowColor(WS_COLOR_MAIN_BG));
    EXPECT_EQ(0x39E7, CWsColorConfig::GetWindowColor(WS_COLOR_SIMPLE_BG));
    // The fixed colour reads the same under both tables.
    EXPECT_EQ(0xF83F, CWsColorConfig::GetWindowColor(WS_COLOR_MAIN_DAM_BG));
  });
}

// A missing table is refused and leaves the colours as they were.
TEST(WsConfigColors, NullTableIsRefused) {
  capture::ExpectReports(ASSERTION_REQUIRE, "colorTable != NULL");
  RunInKernel([] {
    const WsColorTable t = DistinctTable(3);
    // A known table goes in first, so that "unchanged" can be checked: with salt 3, entry 28 is
    // 1039, and the main background must still read that after the refusal.
    ASSERT_TRUE(CWsColorConfig::InitGlobalColorConfig(&t));
    EXPECT_FALSE(CWsColorConfig::InitGlobalColorConfig(nullptr));
    EXPECT_EQ(t.color[28], CWsColorConfig::GetWindowColor(WS_COLOR_MAIN_BG));
  });
}

}  // namespace
