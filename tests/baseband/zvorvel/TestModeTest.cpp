// The test-mode engine: the main menu drawn on the panel (golden), codes
// built from touched digits and from keys with the back key going to the
// parent menu, the not-exist screen and its key lock, the sound table's
// codes, the idle code, number entry at level 2, hold and release, the
// input locks of a direct screen, the stop with its handlers, the keypad
// port's hook, and the remove-calibration action.
#include <gtest/gtest.h>

#include "Golden.h"
#include "Harness.h"
#include "NvBackup.h"
#include "OemDevKeypad.h"
#include "TestMode.h"
#include "TestModeSupport.h"
#include "board/BoardKeypad.h"
#include "panel/Panel.h"
#include "pshdisplay/OemPsh.h"

namespace {

using tmtest::Keys;
using tmtest::Lines;
using tmtest::Open;
using tmtest::Tick;
using tmtest::Window;

const Lines kMainMenu = {"[1] Debug Screen", "[2] Version Information",
                         "[3] RF Test",      "[4] Base Band",
                         "[5] Audio",        "[6] Common"};
const Lines kMenu21 = {"[1] Read IMEI", "[2] Read SW VER", "[3] Read FTA SW VER",
                       "[4] Read ALL VER"};

TEST(TestModeEngine, StartDrawsNothingUntilACodeArrivesThenTheMainMenu) {
  tmtest::Run([] {
    Tick(3);
    EXPECT_TRUE(Window().empty());
    EXPECT_EQ(Open(0), kMainMenu);
    EXPECT_EQ(TMCommand, TM_IDLE_CODE);
    EXPECT_EQ(window_state, 1);
  });
  EXPECT_TRUE(
      golden::MatchRgb565(GOLDEN_DIR "/testmode_main_menu.png", PanelFrame().data(), 240, 320));
}

TEST(TestModeEngine, TouchedDigitsBuildTheCodeAndBackGoesToTheParent) {
  tmtest::Run([] {
    Open(0);
    TMReceiveCommand(2);
    TMReceiveCommand(1);
    TMReceiveCommand(1);
    Tick();
    EXPECT_EQ(old_TMCommand, 211);
    EXPECT_EQ(Window()[0].rfind("IMEI", 0), 0u);
    ReceiveCommandTouchBack();
    Tick();
    EXPECT_EQ(Window(), kMenu21);
  });
}

TEST(TestModeEngine, KeyedDigitsAndTheBackKey) {
  tmtest::Run([] {
    Open(0);
    Keys("211");
    Tick();
    EXPECT_EQ(old_TMCommand, 211);
    EXPECT_EQ(delete_ch_flag, 1);
    // Reached from the main menu without passing menus 1, 2, 4 or 6: the
    // first back press only clears the main menu's mark.
    Keys("#");
    Tick();
    EXPECT_EQ(old_TMCommand, 211);
    EXPECT_EQ(window_state, 0);
    Keys("#");
    Tick();
    EXPECT_EQ(Window(), kMenu21);
    // Down and up step through the neighbouring codes.
    Keys("1");  // 211 again
    TM_key_touch_dispatch(85);
    EXPECT_EQ(TMCommand, 212);
    TM_key_touch_dispatch(99);
    TM_key_touch_dispatch(84);
    EXPECT_EQ(TMCommand, 210);
  });
}

TEST(TestModeEngine, UnknownCodeDrawsNotExistAndLocksTheMenuKeys) {
  tmtest::Run([] {
    EXPECT_EQ(Open(9), (Lines{"Press Back Key", "or # key", "TMCommand:9"}));
    EXPECT_EQ(key_lock_flag, 1);
    Keys("1");
    TM_key_touch_dispatch(85);
    EXPECT_EQ(TMCommand, TM_IDLE_CODE);
    Keys("#");  // back still acts: the parent of 9 is the main menu
    Tick();
    EXPECT_EQ(Window(), kMainMenu);
    EXPECT_EQ(key_lock_flag, 0);
    // A code whose first digit is 5 is looked up in the sound table only.
    EXPECT_EQ(Open(59)[2], "TMCommand:59");
    const TMCommand_table_type sound[] = {{59, TMMenu, 0}};
    TM_SetSoundTable(sound, 1);
    Keys("#");
    EXPECT_EQ(Open(59), kMainMenu);
    TM_SetSoundTable(nullptr, 0);
  });
}

TEST(TestModeEngine, IdleCodeKeepsTheAccumulatedCode) {
  tmtest::Run([] {
    Open(0);
    Open(2);
    const unsigned saved = TMCommandTouchSave;
    const OemPshCounts before = OemPshGetCounts();
    Open(100);
    EXPECT_EQ(TMCommandTouchSave, saved);
    EXPECT_EQ(TMCommand, TM_IDLE_CODE);
    EXPECT_EQ(OemPshGetCounts().display, before.display);
  });
}

TEST(TestModeEngine, NumberEntryOnKeys) {
  tmtest::Run([] {
    EXPECT_EQ(TM_input_key_non_display(), 0);  // level 2, nothing entered yet
    EXPECT_EQ(TMCommand_level, INPUT_KEY_LEVEL);
    EXPECT_EQ(TM_input_key_Fmradio(), TM_NO_INPUT);
    Keys("*12*3");              // "*" counts only before the first digit
    TM_key_touch_dispatch(82);  // deletes the 3
    Keys("45678901234");        // the eleventh digit is ignored
    TM_key_touch_dispatch(91);
    EXPECT_EQ(tm_key_input_temp, -1245678901);
    EXPECT_EQ(TM_input_key_non_display(), -1245678901);
    EXPECT_EQ(tm_i_1, 1);
    EXPECT_EQ(tm_key_input_temp, TM_NO_INPUT);
    // The display application's cancel value returns to the main menu.
    TMReceiveCommand(TM_NO_INPUT);
    Tick();
    EXPECT_EQ(TMCommand_level, OPCODE_LEVEL);
    EXPECT_EQ(Window(), kMainMenu);
  });
}

// Ten digits can form a number past the int range; the digit that would
// carry it there is ignored, so what arrives is never another number.
TEST(TestModeEngine, NumberEntryNeverLeavesTheIntRange) {
  struct Case {
    const char* keys;
    int expected;
  };
  const Case cases[] = {
      {"2147483647", INT32_MAX},  {"2147483648", 214748364},  {"4294967297", 429496729},
      {"9999999999", 999999999},  {"*2147483648", INT32_MIN}, {"*2147483649", -214748364},
      {"21474836487", INT32_MAX},  // a digit after an ignored one still counts
  };
  tmtest::Run([&] {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.keys);
      TM_input_key_non_display();
      Keys(c.keys);
      TM_key_touch_dispatch(91);
      EXPECT_EQ(TM_input_key_non_display(), c.expected);
    }
    TMCommand_level = OPCODE_LEVEL;
  });
}

// Touched digits build the code as keys do: the one that would carry it
// past the int range is ignored, so a long string of digits can neither
// turn negative nor wrap round to the code of a real screen or action
// (4294967327 would have been 31, the removal of the calibration data).
TEST(TestModeEngine, TouchedDigitsNeverCarryTheCodePastTheIntRange) {
  struct Case {
    unsigned int received;  // a whole code first (0: none)
    const char* digits;
    int expected;
  };
  const Case cases[] = {
      {0, "4294967327", 429496732},  {0, "2147483647", INT32_MAX},  {0, "2147483648", 214748364},
      {0, "21474836487", INT32_MAX}, {0x80000000u, "1", INT32_MIN},
  };
  tmtest::Run([&] {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.digits);
      TMStartSig();
      if (c.received != 0) TMReceiveCommand(c.received);
      for (const char* d = c.digits; *d != 0; ++d)
        TMReceiveCommand(static_cast<unsigned>(*d - '0'));
      EXPECT_EQ(TMCommand, c.expected);
      EXPECT_EQ(old_TMCommand, c.expected);
    }
    const UINT16 stored = 0x1234;
    TASK_ASSERT(ASSERT_EQ(1, Flash_Write_NV_Data(&stored, NV_SYSPARM_CHECKSUM)));
    TMStartSig();
    for (const char* d = "4294967327"; *d != 0; ++d)
      TMReceiveCommand(static_cast<unsigned>(*d - '0'));
    Tick();
    EXPECT_EQ(Window(), (Lines{"Press Back Key", "or # key", "TMCommand:429496732"}));
    UINT16 now = 0;
    TASK_ASSERT(ASSERT_EQ(1, Flash_Read_NV_Data(&now, NV_SYSPARM_CHECKSUM)));
    EXPECT_EQ(now, stored);
  });
}

// A received code or selection may be any int; a digit or an up or down
// key that would carry it past the end of that range leaves it as it is,
// while one that stays in range still acts.
TEST(TestModeEngine, KeysNeverCarryACodeOrSelectionPastTheIntRange) {
  struct Case {
    TMCommand_level_type level;
    unsigned int received;
    UINT16 key;
    int expected;
  };
  const Case cases[] = {
      {OPCODE_LEVEL, 999999999u, '5', 999999999},
      {OPCODE_LEVEL, 0x7FFFFFFFu, 85, 0x7FFFFFFF},  // down
      {OPCODE_LEVEL, 0x80000000u, 84, INT32_MIN},   // up
      {OPCODE_LEVEL, 0x80000000u, '1', INT32_MIN},
      {OPCODE_LEVEL, 0x7FFFFFFFu, 84, 0x7FFFFFFE},
      {OPCODE_LEVEL, 21u, '1', 211},
      {SUBMENU_SELECTION_LEVEL, 0x7FFFFFFFu, 100, 0x7FFFFFFF},  // down
      {SUBMENU_SELECTION_LEVEL, 0x80000000u, 99, INT32_MIN},    // up
      {SUBMENU_SELECTION_LEVEL, 7u, 99, 6},
  };
  tmtest::Run([&] {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << c.received << " then key " << c.key);
      TMCommand_level = c.level;
      key_lock_flag = 0;
      TMReceiveCommand(c.received);
      TM_key_touch_dispatch(c.key);
      if (c.level == OPCODE_LEVEL) {
        EXPECT_EQ(TMCommand, c.expected);
        EXPECT_EQ(old_TMCommand, c.expected);
      } else {
        EXPECT_EQ(submenu_selection, c.expected);
      }
      TMCommand = TM_IDLE_CODE;
      old_TMCommand = 0;
      submenu_selection = TM_NO_SELECTION;
      old_submenu_selection = 0;
    }
    TMCommand_level = OPCODE_LEVEL;
  });
}

TEST(TestModeEngine, HoldAndReleaseRedrawTheScreen) {
  tmtest::Run([] {
    Open(2);
    const int draws = OemPshGetCounts().clearAll;
    TM_key_touch_dispatch(141);  // no hold before: nothing
    Tick();
    EXPECT_EQ(OemPshGetCounts().clearAll, draws);
    TM_key_touch_dispatch(80);
    Keys("3");  // ignored while held
    Tick();
    EXPECT_EQ(OemPshGetCounts().clearAll, draws);
    TM_key_touch_dispatch(141);
    Tick();
    EXPECT_EQ(OemPshGetCounts().clearAll, draws + 1);
    EXPECT_EQ(old_TMCommand, 2);
  });
}

TEST(TestModeEngine, LockedDirectScreenIgnoresEverythingUntilARestart) {
  tmtest::Run([] {
    Open(TM_CODE_IMEI);
    const Lines shown = Window();
    EXPECT_EQ(shown[0], "IMEI not active");
    Keys("#1");
    TM_key_touch_dispatch(92);
    TM_key_touch_dispatch(80);
    ReceiveCommandTouchBack();
    TMReceiveCommand(0);
    Tick();
    EXPECT_EQ(old_TMCommand, TM_CODE_IMEI);
    EXPECT_EQ(Window(), shown);
    TMStopSig();
    TMStartSig();
    TMStartSig_mode_select(0);
    EXPECT_EQ(Open(0), kMainMenu);
  });
}

TEST(TestModeEngine, DirectScreensLockKeysButNotTheDisplayApplication) {
  tmtest::Run([] {
    Open(TM_CODE_UNIQUE_NUMBER);
    Keys("#");
    TM_key_touch_dispatch(85);
    TMReceiveCommand(3);
    Tick();
    EXPECT_EQ(old_TMCommand, TM_CODE_UNIQUE_NUMBER);
    // The RF menu's direct code: digits go on, back, up and down do not.
    TMStopSig();
    TMStartSig();
    TMStartSig_mode_select(0);
    Open(TM_CODE_RF_MENU);
    EXPECT_EQ(Window()[0], "[1] Remove Cal data");
    TM_key_touch_dispatch(85);
    Keys("#");
    EXPECT_EQ(TMCommand, TM_IDLE_CODE);
    Keys("2");
    Tick();
    EXPECT_EQ(old_TMCommand, TM_CODE_RF_MENU * 10 + 2);
    EXPECT_EQ(Window()[0], "[1] BT Test On");
  });
}

int gStops = 0;
TEST(TestModeEngine, StopEndsTheTickAndRunsTheStopHandlers) {
  tmtest::Run([] {
    gStops = 0;
    EXPECT_TRUE(TM_AddStopHandler([] { ++gStops; }));
    Open(61);  // the battery screen redraws every second
    const int draws = OemPshGetCounts().clearAll;
    Tick(2);
    EXPECT_EQ(OemPshGetCounts().clearAll, draws + 2);
    TMStopSig();
    EXPECT_EQ(TMStartStopSig, STOP);
    EXPECT_EQ(gStops, 1);
    EXPECT_TRUE(Window().empty());
    const int after = OemPshGetCounts().clearAll;
    TMReceiveCommand(61);
    Tick(2);
    EXPECT_EQ(OemPshGetCounts().clearAll, after);
    EXPECT_EQ(TMCommandTouchSave, 61u);  // values still count, the tick does not
  });
}

TEST(TestModeEngine, KeypadPortHandsKeysToTheTestModeWhileItRuns) {
  tmtest::Run([] {
    Open(2);
    TM_InstallKeyHook();
    // Key position 40 is the down key (85): menu 2's neighbour, code 3.
    OemKeyEventPost(40, KEY_ACTION_PRESS);
    EXPECT_EQ(TMCommand, 3);
    TMStopSig();
    OemKeyEventPost(40, KEY_ACTION_PRESS);  // the hook is closed once stopped
    EXPECT_EQ(TMCommand, TM_IDLE_CODE);
  });
}

TEST(TestModeActions, RemoveCalibrationData) {
  tmtest::Run([] {
    const UINT16 cs = 0x1234;
    Flash_Write_NV_Data(&cs, NV_SYSPARM_CHECKSUM);
    EXPECT_EQ(Open(31), Lines{"RF calibration data remove success."});
    UINT16 back = 0xFFFF;
    EXPECT_EQ(Flash_Read_NV_Data(&back, NV_SYSPARM_CHECKSUM), 1);
    EXPECT_EQ(back, 0);
  });
}

}  // namespace
