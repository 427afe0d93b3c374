// The test mode's audio calibration menus: the menu tree, a level of a gain
// table read and overwritten in the live table with its change mark, the
// amplifier input and single-value screens with values truncated to their
// width, the sound-booster screens, the FM settings typed digit by digit
// with the stack's own quality-threshold screen, and the loop-back test
// screen with the stop.
#include <gtest/gtest.h>

#include "TestMode.h"
#include "TestModeSupport.h"
#include "btchip/BtChip.h"
#include "chipkit/ChipKit.h"
#include "haud_gain.h"
#include "haud_loopback.h"
#include "haud_soundeffect.h"

namespace {

// The back key from a parameter screen (level 1) to its item menu, so the
// next code is a code again.
void Back() {
  tmtest::Keys("#");
  tmtest::Tick();
}

using tmtest::Lines;
using tmtest::Open;
using tmtest::Send;
using tmtest::Tick;
using tmtest::Window;

TEST(TestModeSound, MenuTree) {
  tmtest::Run([] {
    EXPECT_EQ(Open(5),
              (Lines{"[1] RCV Config", "[2] EAR Config", "[3] SPK Config", "[4] BTH Config",
                     "[5] Common Config", "[6] FM Radio", "[7] Rebuild", "[8] SB Config"}));
    EXPECT_EQ(Open(2), (Lines{"[1] EAR Load", "[2] EAR Dump", "[3] EAR VOL Total",
                              "[4] EAR Wave/MP3", "[5] EAR ETC"}));
    EXPECT_EQ(Open(5), (Lines{"[1] EAR AMR", "[2] EAR Call", "[3] EAR DTMF", "[4] EAR MIDI",
                              "[5] EAR AAC", "[6] EAR FM Radio"}));
    EXPECT_EQ(Open(6),
              (Lines{"[1] EAR FmRdo AMP8991 Output[ ]", "[2] EAR FmRdo AMP8991 Input[ ]"}));
    EXPECT_EQ(Open(1)[0], "EAR FMR Output, READ");
    Tick();
    EXPECT_EQ(Window()[0], "EAR FMR Output, READ");  // drawn once, kept
    // The back key leads from the parameter screen to its item menu.
    tmtest::Keys("#");
    Tick();
    EXPECT_EQ(Window()[0], "[1] EAR FmRdo AMP8991 Output[ ]");
    EXPECT_EQ(Open(514), (Lines{"[1] RCV Call Slop Gain[ ]", "[2] RCV Call Analog Gain[ ]",
                                "[3] RCV Call AMP8991 Output[ ]"}));
    EXPECT_EQ(Open(554)[4], "[5] Mic Gain Loud Rec[ ]");
    EXPECT_EQ(Open(54).size(), 9u);
  });
}

TEST(TestModeSound, LevelWriteChangesTheLiveTableAndMarksTheItem) {
  tmtest::Run([] {
    const Lines read = Open(52411);
    ASSERT_EQ(read.size(), 8u);
    EXPECT_EQ(read[0], "EAR Wave Slop, READ");
    EXPECT_EQ(TMCommand_level, SUBMENU_SELECTION_LEVEL);
    EXPECT_EQ(Send(9)[0], "EAR Wave Slop, READ");  // not a level
    EXPECT_EQ(Send(2)[0], "EAR Wave Slop, WRITE");
    EXPECT_EQ(TMCommand_level, INPUT_KEY_LEVEL);
    const Lines after = Send(12345);
    EXPECT_EQ(aslopgain_wave[14 + 5], 12345u);
    EXPECT_EQ(after[0], "EAR Wave Slop, READ");
    EXPECT_EQ(after[3], "2.[ 6] 12345(0x3039)");
    EXPECT_EQ(TMCommand_level, SUBMENU_SELECTION_LEVEL);

    Back();
    // A 7-level table: entry row * 7 + level; a byte entry keeps 8 bits.
    Open(5141);
    Send(6);
    Send(0x1FF);
    EXPECT_EQ(vslopgain_call[HAUD_ROW_RECEIVER * 7 + 6], 0x1FFu);
    Back();
    Open(5142);
    Send(0);
    Send(0x1FF);
    EXPECT_EQ(analoggain_call[0], 0xFF);

    Back();
    EXPECT_EQ(Open(5241),
              (Lines{"[1] EAR Wave Slop Gain[*]", "[2] EAR Wave Analog Gain[ ]",
                     "[3] EAR Wave AMP8991 Output[ ]", "[4] EAR Wave AMP8991 Input[ ]"}));
    EXPECT_EQ(Open(514)[1], "[2] RCV Call Analog Gain[*]");  // menus take codes
  });
}

TEST(TestModeSound, InputGainAndSingleValueScreens) {
  tmtest::Run([] {
    amp8991_spk_input_gain[0] = 0x2A;
    EXPECT_EQ(Open(53414), (Lines{"SPK Wave Input Gain, READ", "##", "[0] Input : 42(0x2a)"}));
    Send(1);  // only level 0 exists here
    EXPECT_EQ(TMCommand_level, SUBMENU_SELECTION_LEVEL);
    Send(0);
    Send(300);
    EXPECT_EQ(amp8991_spk_input_gain[0], 300 & 0xFF);

    Back();
    Open(5521);
    Send(0);
    EXPECT_EQ(Send(70000), (Lines{"apvmxgain AAC, READ", "0. 70000(0x11170)"}));
    EXPECT_EQ(apvmxgain_aac, 70000u);
    Back();
    Open(5545);
    Send(0);
    EXPECT_EQ(Send(17)[0], "Mic Gain Loud REC, READ");
    EXPECT_EQ(loud_rec_mic, 17);
  });
}

TEST(TestModeSound, BoosterScreensTakeEveryNumber) {
  tmtest::Run([] {
    const Lines mode = Open(581);
    ASSERT_EQ(mode.size(), 6u);
    EXPECT_EQ(mode[0], "## SB Mode (0 ~ 3) : " + std::to_string(g_sb_Mode));
    EXPECT_EQ(TMCommand_level, INPUT_KEY_LEVEL);
    EXPECT_EQ(Send(3)[0], "## SB Mode (0 ~ 3) : 3");
    EXPECT_EQ(Send(1)[0], "## SB Mode (0 ~ 3) : 1");
    EXPECT_EQ(g_sb_Mode, 1);
    tmtest::Keys("#");
    Tick();
    const Lines cut = Open(2);  // 582
    ASSERT_EQ(cut.size(), 9u);
    EXPECT_EQ(cut[7], "6 : Low CutOff 700");
    Send(5);
    EXPECT_EQ(g_sb_LowCutOffFreq, 5);
  });
}

TEST(TestModeSound, FmValuesAreTypedDigitByDigit) {
  tmtest::Run([] {
    EXPECT_EQ(Open(564), (Lines{"## BCM volume : 0[0x0]", "0(0x0) ~ 256(0x100)"}));
    EXPECT_EQ(TMCommand_level, INPUT_KEY_LEVEL);
    Send(1);
    EXPECT_EQ(BtChipFmVolume(), 1);
    EXPECT_EQ(Send(0), (Lines{"## BCM volume : 10[0xa]", "0(0x0) ~ 256(0x100)", "", "10"}));
    Send(8);  // the third step ends the screen
    EXPECT_EQ(FM_default_volume, 108);
    EXPECT_EQ(BtChipFmVolume(), 108);
    EXPECT_EQ(TMCommand, TM_IDLE_CODE);
    EXPECT_EQ(TMCommand_level, OPCODE_LEVEL);

    // The signed settings take the entry less 128; 0 is an entry too.
    Open(5624);
    Send(0);
    Send(2);
    Send(0);
    EXPECT_EQ(bta_fm_cfg.stop_rssi, 20 - 128);
    EXPECT_EQ(Open(562)[3], "[4] STOP RSSI : -108");

    EXPECT_EQ(Open(566), Lines{"Set BTA_FM_DEEMPHA_75U"});
    EXPECT_EQ(BtChipFmDeemphasis(), BTA_FM_DEEMPHA_75U);
    const Lines fm = Open(56);
    EXPECT_EQ(fm[4], "[5] SET Deemphasis = 50U [X]");
    EXPECT_EQ(fm[5], "[6] SET Deemphasis = 75U [O]");

    // Register poke and peek through the typed address and value.
    nRadioAddress = 4660;
    nRadioValue = 99;
    EXPECT_EQ(Open(5674), Lines{"## call BTC_super_peek(4660, 99)"});
    EXPECT_EQ(Open(5673), (Lines{"## call BTC_super_peek(4660)", "## BTC_peek_value = [99]"}));

    // The quality threshold's item is the stack's own screen.
    bta_fm_cfg.fm_pscan_qual_thresh = 33;
    EXPECT_EQ(Open(5613), (Lines{"## BTA FM Test", "FM Qual Threshold : 33"}));
    EXPECT_EQ(BtChipCalls().back(), "fm-qual-screen");
    EXPECT_EQ(TMCommand, TM_IDLE_CODE);
  });
}

// Each step of a typed FM value appends the entry as a digit; entries of
// any size are taken until the value would leave the range of a long, and
// a step past that keeps the value.
TEST(TestModeSound, FmValueStepsStopAtTheRangeOfALong) {
  tmtest::Run([] {
    Open(5671);
    Lines last;
    for (int step = 0; step < 10; ++step) last = Send(0x7FFFFFFFu);
    EXPECT_EQ(last[3], "2386092940872501817");
    EXPECT_EQ(nRadioAddress, 2386092940872501817u);
    EXPECT_EQ(Send(0x7FFFFFFFu)[3], "2386092940872501817");  // the eleventh would overflow
    EXPECT_EQ(nRadioAddress, 2386092940872501817u);
    EXPECT_EQ(Send(1)[3], "2386092940872501817");
  });
}

TEST(TestModeSound, LoopBackScreenAndTheStop) {
  tmtest::Run([] {
    EXPECT_EQ(Open(TM_CODE_LOOPBACK), (Lines{"LoopBack Test", "[1] Receiver", "[2] Earphone",
                                             "[3] off", "[Confirm] Exit"}));
    Send(1);
    EXPECT_EQ(LoopBackTestStart, 1);
    EXPECT_EQ(Headset_Timer_status, 1);
    Send(3);
    EXPECT_EQ(LoopBackTestStart, 0);
    EXPECT_EQ(Headset_Timer_status, 0);
    Send(2);
    EXPECT_EQ(Headset_Timer_status, 1);
    TMStopSig();
    Tick();
    EXPECT_EQ(LoopBackTestStart, 0);
    EXPECT_EQ(Headset_Timer_status, 0);
  });
}

}  // namespace
