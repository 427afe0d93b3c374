// The information and calibration-data screens: the IMEI with its check
// digit, the version screen with and without calibration, the item screens
// and their read-only form, the unique number of the NAND header, the
// calibration status, the battery figures, the factory history table, the
// Bluetooth address, the 8-bit battery ADC change done once, and backup and
// restore with their outcome lines.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "BoardFlash.h"
#include "Golden.h"
#include "Harness.h"
#include "NandFlash.h"
#include "NvBackup.h"
#include "OemFactoryNV.h"
#include "TestMode.h"
#include "TestModeSupport.h"
#include "board/BoardGpio.h"
#include "board/BoardPower.h"
#include "board/BoardSysparm.h"
#include "btchip/BtChip.h"
#include "drvkit/DrvKit.h"
#include "panel/Panel.h"
#include "rfcal.h"

namespace {

using tmtest::Lines;
using tmtest::Open;

void WriteText(int item, const char* text) {
  UINT8 bytes[16] = {};
  std::memcpy(bytes, text, std::strlen(text));
  Flash_Write_NV_Data(bytes, item);
}

// Makes calibration count as written: the live record sealed and its
// checksum stored in item 14.
void Calibrate() {
  SysCalDataDep_t* dep = SYSPARM_GetDepDataPtr();
  std::memcpy(dep->cal_flag, "calibrated", 10);
  dep->checksum = Checksum16(dep, offsetof(SysCalDataDep_t, checksum));
  Flash_Write_NV_Data(&dep->checksum, NV_SYSPARM_CHECKSUM);
}

TEST(TestModeInfo, ImeiShowsItsCheckDigitApart) {
  ASSERT_TRUE(BoardSysparmSetImei("350123456789012"));
  tmtest::Run([] {
    EXPECT_EQ(Open(211), (Lines{"IMEI :", "35012345678901/2"}));
    IMEI_read(1);  // the read-only form draws nothing
    EXPECT_EQ(TMCommand, TM_IDLE_CODE);
  });
}

TEST(TestModeInfo, VersionsAndCalibrationDate) {
  tmtest::Run([] {
    const Lines before = Open(214);
    TASK_ASSERT(ASSERT_EQ(before.size(), 5u));
    EXPECT_EQ(before[3], "not active");
    EXPECT_EQ(before[4], "RF CAL DATE :not active");
    WriteText(NV_HWVERSION, "REV0.3-HW-EXTRA");
    WriteText(NV_PRDINFO, "20091231LINE7");
    Calibrate();
    const Lines after = Open(214);
    EXPECT_EQ(after[3], "REV0.3-H");  // the first eight characters
    EXPECT_EQ(after[4], "RF CAL DATE :2009.12.31");
    EXPECT_EQ(Open(222), (Lines{"FTA HW VERSION :", "REV0.1"}));
    EXPECT_EQ(Open(221), (Lines{"HW VERSION :", "REV0.3-HW-EXTRA"}));
    EXPECT_EQ(DisplayHWVersion(1), 1);
    EXPECT_EQ(Open(223), (Lines{"RFCAL Date :", "20091231LINE7"}));
    EXPECT_EQ(Open(35), Lines{"It was calibrated at 20091231LINE7"});
    // Calibration removed: every screen that needs it says so.
    Open(31);
    EXPECT_EQ(Open(221), Lines{"HW VERSION not active"});
    EXPECT_EQ(DisplayCalDate(1), 0);
    EXPECT_EQ(Open(35), Lines{"RF calibration data not active"});
  });
}

TEST(TestModeInfo, UniqueNumberFromTheNandHeader) {
  tmtest::Run([] {
    EXPECT_EQ(Open(TM_CODE_UNIQUE_NUMBER), (Lines{"Unique Number :", "Read Error"}));
  });
}

TEST(TestModeInfo, BatteryFigures) {
  BoardBatteryInfo b;
  b.voltageMv = 3812;
  b.adc = 590;
  b.barPercent = 64;
  b.vfAdc = 300;
  b.tempAdc = 1401;
  b.tempDegrees = 27;
  BoardSetBatteryInfo(b);
  tmtest::Run([] {
    EXPECT_EQ(Open(61), (Lines{"BATT Voltage:      3812 [mV]", "BATT raw adc :     590",
                               "BATT scaled adc:  2360", "BAT BAR:  64%, VF ADC: 300 ",
                               "BAT TEMP ADC:1401,DEG: 27 ", "N: 3300, 3500, 3600, 3700",
                               "N: 3800, 3900, 4000, 4200", "S: 3300, 3600, 3660, 3720",
                               "S: 3770, 3850, 4130, 4200"}));
    EXPECT_EQ(TMCommand, 61);  // redrawn every second
  });
}

TEST(TestModeInfo, FactoryHistoryInThreeColumns) {
  tmtest::Run([] {
    InitFactoryTestNV();
    for (int i = 1; i <= 41; ++i) Factory_Process_Check(static_cast<UINT8>(i), 'P');
    const Lines w = Open(TM_CODE_FACTORY_HISTORY);
    TASK_ASSERT(ASSERT_EQ(w.size(), 22u));
    EXPECT_EQ(w[0], "          TEST History          ");
    EXPECT_EQ(w[1], "ID  Result   ID   Result   ID   Result");
    EXPECT_EQ(w[2], "001     P     021     P     041     P");
    EXPECT_EQ(w[3], "002     P     022     P     000     N");
    EXPECT_EQ(Open(TM_CODE_FACTORY_HISTORY_ALIAS), w);
  });
  EXPECT_TRUE(golden::MatchRgb565(GOLDEN_DIR "/testmode_factory_history.png", PanelFrame().data(),
                                  240, 320));
}

TEST(TestModeInfo, BluetoothAddressMostSignificantFirst) {
  tmtest::Run([] {
    EXPECT_EQ(Open(2311), Lines{"BD addr not active"});
    const UINT8 addr[8] = {0xBC, 0x9A, 0x78, 0x56, 0x34, 0x12};
    Flash_Write_NV_Data(addr, NV_BLUETOOTH);
    EXPECT_EQ(Open(2311), (Lines{"BD Addr Read:", "12:34:56:78:9A:BC"}));
  });
}

TEST(TestModeInfo, BluetoothVersionsAndPatchFile) {
  tmtest::Run([] {
    // Long texts continue on the next lines where the line before stopped.
    BtChipSetIdentity("HW-REV-0123456789ABCDEF", "SW 4.1",
                      "/extfs/User/Bluetooth/PrmConfig/handset_patch_ram_version_two.prm");
    EXPECT_EQ(Open(232),
              (Lines{"[H/W] HW-REV-0123456789", "        ABCDEF", "[S/W] SW 4.1", "        ",
                     "[Patch Config]", "/Bluetooth/PrmConfig/handset_patch_ram_",
                     "- /handset_patch_ram_ve", "  rsion_two.prm"}));
    BtChipSetIdentity("H", "S", "/Flash/bt.prm");  // outside the folder: the whole name
    EXPECT_EQ(Open(232), (Lines{"[H/W] H", "        ", "[S/W] S", "        ", "[Patch Config]",
                                "- /Flash/bt.prm"}));
  });
}

// The screen locks every input once shown, so each case opens it once.
TEST(TestModeInfo, SleepSignalsEmptyWhileNothingVetoes) {
  tmtest::Run([] {
    const uint8_t id = SLEEP_AllocId();
    SLEEP_DisableDeepSleep(id);
    SLEEP_EnableDeepSleep(id);
    EXPECT_EQ(Open(TM_CODE_SLEEP_SIGNALS), Lines{});
  });
}

TEST(TestModeInfo, SleepSignalsNameTheVetoingClients) {
  tmtest::Run([] {
    uint8_t id = SLEEP_AllocId();
    while (id < 2) id = SLEEP_AllocId();
    const int allocLine = __LINE__ - 1;
    SLEEP_DisableDeepSleep(1);  // the kit's own requesters are not listed
    SLEEP_DisableDeepSleep(id);
    BoardRegWrite32(BOARD_GPIO_TESTPOINT0, 0x1);
    BoardRegWrite32(BOARD_GPIO_TESTPOINT1, 0x2);
    BoardRegWrite32(BOARD_GPIO_DATA_OUT, 0x80000000);
    BoardRegWrite32(BOARD_GPIO_DATA_IN, 0x00100000);
    BoardRegWrite32(BOARD_GPIO_PULL_ENABLE, 0xFF);
    BoardRegWrite32(BOARD_GPIO_PULL_UPDOWN, 0x0F);
    EXPECT_EQ(Open(TM_CODE_SLEEP_SIGNALS),
              (Lines{"sleep was disabled by client:",
                     std::to_string(id) + ",TestModeInfoTest.cpp," + std::to_string(allocLine),
                     "==GPIO OUTPUT==", "TP0=0x00000001,TP1=0x00000002",
                     "out=0x80000000,in=0x00100000", "Pen=0x000000ff,Pupd=0x0000000f"}));
  });
}

TEST(TestModeCalData, BatteryAdcBecomesEightBitOnce) {
  tmtest::Run([] {
    SysCalDataDep_t* dep = SYSPARM_GetDepDataPtr();
    dep->batt_ActualLowVoltReading = 0x0B00;
    dep->batt_Actual4p2VoltReading = 0x0D20;
    TASK_ASSERT(ASSERT_TRUE(SYSPARM_SaveDepDataToFlash()));
    EXPECT_EQ(Open(34), Lines{"batt ADC changed to 8bit ADC."});
    EXPECT_EQ(dep->batt_ActualLowVoltReading, 0xB0);
    EXPECT_EQ(dep->batt_Actual4p2VoltReading, 0xD2);
    EXPECT_EQ(dep->checksum, Checksum16(dep, 6214));
    EXPECT_EQ(Open(34), Lines{"no changed battery ADC."});
  });
}

TEST(TestModeCalData, BackupAndRestoreOutcomes) {
  tmtest::Run([] {
    EXPECT_EQ(Open(36), (Lines{"Cal data backup fail.", "RF calibration data is not acitve"}));
    // A screen line holds 39 characters: the 40-character text is cut.
    EXPECT_EQ(Open(37),
              (Lines{"Cal data restore fail.", "RF calibration backup data is not acitv"}));
    Calibrate();
    // The kit's stored record at its NAND address is what is backed up.
    std::vector<UINT8> stored(TM_SYSPARM_DEP_SIZE);
    for (size_t i = 0; i < stored.size(); ++i) stored[i] = static_cast<UINT8>(i * 7);
    TASK_ASSERT(ASSERT_EQ(Flash_Erase(TM_SYSPARM_DEP_FLASH_ADDR / 0x20000, 1), FLASH_OK));
    TASK_ASSERT(ASSERT_EQ(
        Flash_Write_Data(stored.data(), TM_SYSPARM_DEP_FLASH_ADDR, TM_SYSPARM_DEP_SIZE), FLASH_OK));
    EXPECT_EQ(Open(36), Lines{"Cal data backup success."});
    std::vector<UINT8> backup(TM_SYSPARM_DEP_SIZE);
    EXPECT_EQ(Flash_Read_NV_Data(backup.data(), NV_SYSPARM_DEP_I), 1);
    EXPECT_EQ(backup, stored);
    WriteText(NV_HWVERSION, "HW");
    WriteText(NV_PRDINFO, "20100101");
    BoardSysparmFailNextSave();
    EXPECT_EQ(Open(37), (Lines{"Cal data restore fail.", "RF calibration data write fail"}));
    EXPECT_NE(std::memcmp(SYSPARM_GetDepDataPtr(), backup.data(), backup.size()), 0);
    EXPECT_EQ(Open(37), Lines{"Cal data restore success."});
    EXPECT_EQ(std::memcmp(SYSPARM_GetDepDataPtr(), backup.data(), backup.size()), 0);
  });
}

TEST(TestModeCalData, BadBlockCheckRewritesTheBlockFromTheBackup) {
  tmtest::Run([] {
    EXPECT_EQ(Open(38), Lines{"#27 block is not bad block~!!!"});  // no backup yet
    Calibrate();
    std::vector<UINT8> backup(TM_SYSPARM_DEP_SIZE);
    for (size_t i = 0; i < backup.size(); ++i) backup[i] = static_cast<UINT8>(i * 3);
    auto* rec = reinterpret_cast<SysCalDataDep_t*>(backup.data());
    rec->checksum = Checksum16(rec, offsetof(SysCalDataDep_t, checksum));
    TASK_ASSERT(ASSERT_EQ(Flash_Write_NV_Data(backup.data(), NV_SYSPARM_DEP_I), 1));

    // The block's record differs: rewritten, and it holds the backup.
    EXPECT_EQ(Open(38), Lines{"#27 block is not bad block~!"});
    std::vector<UINT8> block(TM_SYSPARM_DEP_SIZE);
    EXPECT_TRUE(SYSPARM_ReadDepDataFromFlash(block.data()));
    EXPECT_EQ(block, backup);
    EXPECT_EQ(Open(38), Lines{"#27 block is not bad block~!!"});  // now the same

    const std::vector<UINT8> zero(TM_SYSPARM_DEP_SIZE);
    TASK_ASSERT(
        ASSERT_TRUE(FlashSaveImage(SYSPARM_DEP_BLOCK_ADDR, TM_SYSPARM_DEP_SIZE, zero.data())));
    BoardSysparmSetBadDepBlock(true);
    EXPECT_EQ(Open(38), Lines{"#27 block is bad block~!"});
  });
}

}  // namespace
