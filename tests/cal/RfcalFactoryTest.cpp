// The maker's calibration-console rows: the Bluetooth address written and
// read back in the order given, the clock set from twelve character codes
// (and refused with a stray one), band requests by character code, the
// calibration record sealed and saved (and a failed save), the stored
// checksum making the unit count as calibrated, the factory records with
// the console's own step ids, the acknowledge mode, the temperature, and
// the header information read from the NAND.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "BoardFlash.h"
#include "Capture.h"
#include "Harness.h"
#include "NvBackup.h"
#include "OemFactoryNV.h"
#include "PlatformTask.h"
#include "board/BoardRtc.h"
#include "board/BoardSysparm.h"
#include "rfcal_factory.h"

namespace {

void RunConsole(const std::function<void()>& body,
                const std::function<void(hostnand::NandChip&)>& prepare = nullptr) {
  static std::unique_ptr<hostnand::NandChip> chip;
  chip = boardflash::MakeFormatted();
  if (prepare) prepare(*chip);
  capture::Install();
  capture::SetReportPolicy(capture::ReportPolicy::Return);
  RunInKernel([&] {
    StartTestMainTask();
    RfcalFactoryInit();
    body();
  });
}

// Runs one console line and gives what the console printed.
std::string Line(const char* text) {
  CalConsoleClear();
  CALCON_ProcessLine(text);
  return CalConsoleOutput();
}

TEST(RfcalConsole, BluetoothAddressReadsBackInTheOrderGiven) {
  RunConsole([] {
    EXPECT_EQ(Line("BLUETOOTH 1 2 3 4 5 6"), "Set Bluetooth Address Ack\n\r");
    EXPECT_EQ(Line("BLUETOOTH?"), "BT_DEVICE_ADDR 0x1 0x2 0x3 0x4 0x5 0x6 \n\r");
    UINT8 item[8];
    TASK_ASSERT(ASSERT_EQ(Flash_Read_NV_Data(item, NV_BLUETOOTH), 1));
    const UINT8 want[8] = {6, 5, 4, 3, 2, 1, 0, 0};
    EXPECT_EQ(std::memcmp(item, want, 8), 0);
    EXPECT_EQ(std::memcmp(SYSPARM_GetDepDataPtr()->bt_device_addr, want, 6), 0);
    EXPECT_EQ(Line("BTID 0x10 0x20 0x30 0x40 0x50 0x60"), "");
    EXPECT_EQ(Line("BTID?"), "BTID 10 20 30 40 50 60 ");
    EXPECT_EQ(Line("BLUETOOTH 1 2 3"), CAL_MSG_PARAMETER);
  });
}

TEST(RfcalConsole, ClockFromCharacterCodes) {
  RunConsole([] {
    is_CorvaneAck = 0;
    EXPECT_EQ(Line("RTC 48 57 49 50 51 49 50 51 53 57 53 57"), "RTC:CAL ACK\n\r");
    EXPECT_EQ(is_CorvaneAck, 1);
    BoardRtcTime t;
    BoardRtcGetTime(&t);
    EXPECT_EQ(t.year, 2009);
    EXPECT_EQ(t.month, 12);
    EXPECT_EQ(t.day, 31);
    EXPECT_EQ(t.hour, 23);
    EXPECT_EQ(t.minute, 59);
    EXPECT_EQ(t.second, 59);
    EXPECT_EQ(Line("RTC?"), "RTC091231235959RTC?:CAL ACK\n\r");
    // A character code outside "0" to "9" sets nothing.
    EXPECT_EQ(Line("rtc 48 57 49 50 51 49 50 51 53 57 53 58"), CAL_MSG_NUMBER_FORMAT);
    BoardRtcGetTime(&t);
    EXPECT_EQ(t.year, 2009);
  });
}

TEST(RfcalConsole, BandRequestsByCharacterCode) {
  RunConsole([] {
    UINT32 band = 0;
    EXPECT_EQ(Line("BANDSELECT 1"), "0x1\n");
    EXPECT_EQ(Flash_Read_NV_Data(&band, NV_SETBAND), -1);
    const struct {
      int code;
      UINT32 stored;
      const char* line;
    } cases[] = {{49, 9, "BAND:GSM850 CAL ACK\n\r"},
                 {50, 10, "BAND:GSM900 CAL ACK\n\r"},
                 {51, 10, "BAND:EGSM CAL ACK\n\r"},
                 {54, 4, "BAND:AUTO CAL ACK\n\r"},
                 {56, 7, "BAND:GSM850_1900 CAL ACK\n\r"}};
    for (const auto& c : cases) {
      EXPECT_EQ(Line(("BANDSELECT " + std::to_string(c.code)).c_str()), c.line);
      TASK_ASSERT(ASSERT_EQ(Flash_Read_NV_Data(&band, NV_SETBAND), 1));
      EXPECT_EQ(band, c.stored) << c.code;
    }
    EXPECT_EQ(Line("AUTO_ATTACH"), "AUTO_ATTACH:ON CAL ACK\n\r");
    UINT16 attach = 0;
    EXPECT_EQ(Flash_Read_NV_Data(&attach, NV_AUTO_ATTACH_I), 1);
    EXPECT_EQ(attach, 1);
  });
}

// The argument may be any 32-bit number the station types; one outside the
// eight character codes, down to the bottom of the range, stores nothing
// and gets the diagnostic line.
TEST(RfcalConsole, BandRequestOutsideTheCodesStoresNothing) {
  RunConsole([] {
    const struct {
      const char* line;
      const char* answer;
    } cases[] = {{"BANDSELECT -2147483648", "0x80000000\n"},
                 {"BANDSELECT 0x80000000", "0x80000000\n"},
                 {"BANDSELECT -2147483600", "0x80000030\n"},
                 {"BANDSELECT 48", "0x30\n"},
                 {"BANDSELECT 57", "0x39\n"},
                 {"BANDSELECT 2147483647", "0x7FFFFFFF\n"}};
    for (const auto& c : cases) {
      EXPECT_EQ(Line(c.line), c.answer);
      UINT32 band = 0;
      EXPECT_EQ(Flash_Read_NV_Data(&band, NV_SETBAND), -1) << c.line;
    }
  });
}

TEST(RfcalConsole, SealedRecordAndStoredChecksumMakeTheUnitCalibrated) {
  RunConsole([] {
    is_CorvaneAck = 0;
    SysCalDataDep_t* dep = SYSPARM_GetDepDataPtr();
    dep->sysgain[0] = 77;
    EXPECT_EQ(IsCalibrated(), 255);
    BoardSysparmFailNextSave();
    const std::string failed = Line("FLASH 1");
    EXPECT_NE(failed.find("FLASH 1 FAIL\n\r"), std::string::npos);
    char want[64];
    const std::string saved = Line("FLASH 1");
    std::snprintf(want, sizeof want, "checksum=%x\n\rFLASH 1 ACK\n\r", dep->checksum);
    EXPECT_EQ(saved, want);
    EXPECT_EQ(std::memcmp(dep->cal_flag, "calibrated", 10), 0);
    EXPECT_EQ(dep->cal_signature[0], 3);
    EXPECT_EQ(dep->checksum, Checksum16(dep, 6214));
    EXPECT_EQ(Line("CHECKSUM_WRITE 1"), "CHECKSUM_WRITE 1:CAL ACK\n\r");
    EXPECT_EQ(IsCalibrated(), 1);
    EXPECT_EQ(Get_Sysparm_writen(), 1);
    // Without the acknowledge mode FLASH 21 writes no backup.
    UINT8 probe;
    EXPECT_EQ(Line("FLASH 21"), "FLASH 21 ACK\n\r");
    EXPECT_EQ(Flash_Read_NV_Data(&probe, NV_SYSPARM_DEP_I), -1);
    EXPECT_EQ(Line("CVCAL 1"), "CVCAL:CAL ACK\n\r");
    EXPECT_EQ(Line("FLASH 21"), "FLASH 21:CAL ACK\n\r");
    std::vector<UINT8> backup(sizeof(SysCalDataDep_t));
    TASK_ASSERT(ASSERT_EQ(Flash_Read_NV_Data(backup.data(), NV_SYSPARM_DEP_I), 1));
    EXPECT_EQ(std::memcmp(backup.data(), dep, backup.size()), 0);
    EXPECT_EQ(Line("FLASH 1"), "FLASH 1:CAL ACK\n\r");
    EXPECT_EQ(Line("FLASH 4"), CAL_MSG_NUMBER_FORMAT);
  });
}

TEST(RfcalConsole, FactoryRecordsWithTheConsolesStepIds) {
  RunConsole([] {
    InitFactoryTestNV();
    EXPECT_EQ(Line("SETTESTNV 5 80"), "SETTESTNV:SETTESTNV ACK\n\r");
    EXPECT_EQ(Line("SETTESTNV 124 70"), "SETTESTNV:SETTESTNV ACK\n\r");
    EXPECT_EQ(Factory_Process_Check_Read(5), 'P');  // 124 with "F" resets nothing
    EXPECT_EQ(Line("SETTESTNV 124 80"), "SETTESTNV:SETTESTNV ACK\n\r");
    EXPECT_EQ(Factory_Process_Check_Read(5), 'N');
    EXPECT_EQ(Line("SETTESTNV 200 80"), "SETTESTNV:SETTESTNV ACK\n\r");  // recorded nowhere
    EXPECT_EQ(Line("GETFULLHISTNV"),
              "GETFULLHISTNV:0x050x500x7c0x460x7c0x50\n\rGETFULLHISTNV:GETFULLHISTNV ACK\n\r");
    EXPECT_EQ(Line("GETTESTNV 3"), "GETTESTNV:0x4e\n\rGETTESTNV:GETTESTNV ACK\n\r");
    EXPECT_EQ(Line("SETFDATA 2 52"), "SETDATA:SETFDATA FAIL\n\r");  // '4' is not allowed
    EXPECT_EQ(Line("SETFDATA 2 51"), "SETDATA:SETFDATA ACK\n\r");
    EXPECT_EQ(Line("GETFULLFDATA"),
              "GETFULLFDATA:0x4e0x330x4e0x4e\n\rGETFULLFDATA:GETFULLFDATA ACK\n\r");
    EXPECT_EQ(Line("GETFDATA 9"), "GETFDATA:GETFDATA FAIL\n\rGETFDATA:GETFDATA ACK\n\r");
    EXPECT_EQ(Line("SETFULLFDATA 0x141 66 67 68"), "SETFULLFDATA:SETFULLFDATA ACK\n\r");
    EXPECT_EQ(Line("GETFDATA 1"), "GETFDATA:0x41\n\rGETFDATA:GETFDATA ACK\n\r");
    EXPECT_EQ(Line("SETALLDATADELETE"), "This is test command.\n\rDelete All Data~!!\n\r");
    EXPECT_EQ(Line("GETFULLHISTNV"), "GETFULLHISTNV:\n\rGETFULLHISTNV:GETFULLHISTNV ACK\n\r");
  });
}

TEST(RfcalConsole, RecordsAndIdentityItems) {
  RunConsole([] {
    is_CorvaneAck = 1;
    EXPECT_EQ(Line("HW_VER 0x41 66 67 68 0 0 0 0 0 0 0 0 0 0 0 0x1FF"), "HW_VER:CAL ACK\n\r");
    EXPECT_EQ(Line("HW_VER?"), "HWVER 41 42 43 44 0 0 0 0 0 0 0 0 0 0 0 FF ");
    EXPECT_EQ(Line("CALDATE 48 57 49 50 51 49 48 48"), "CALDATE:CAL ACK\n\r");
    EXPECT_EQ(Line("CALDATE?"), "CALDATE 30 39 31 32 33 31 30 30 0 0 0 0 0 0 0 0 ");
    char date[16];
    TASK_ASSERT(ASSERT_EQ(1, Flash_Read_NV_Data(date, NV_PRDINFO)));
    EXPECT_STREQ("09123100", date);
    EXPECT_EQ(Line("SUBLCD_CONTRAST_OFFSET -5"), "Sub-LCD_Contrast_Offset : -5\n\r");
    EXPECT_EQ(Line("SUBLCD_CONTRAST_OFFSET?"), "SUBLCD_CONTRAST_OFFSET -5\n\r");
    EXPECT_EQ(Line("IMEI?"), CAL_MSG_PARAMETER);  // the IMEI items were never written
    const UINT8 tac[6] = {0x35, 0x12}, fac[2] = {0x07, 0x08}, snr[6] = {1, 2, 3, 4, 5, 6};
    Flash_Write_NV_Data(tac, NV_IMEI_TAC);
    Flash_Write_NV_Data(fac, NV_IMEI_FAC);
    Flash_Write_NV_Data(snr, NV_IMEI_SNR);
    EXPECT_EQ(Line("IMEI?"), "IMEI 35 12 00 00 00 00 07 08 01 02 03 04 05 06 ");
    EXPECT_EQ(Line("HWVER?"), "HWVER 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 ");
    SYSPARM_GetDepDataPtr()->batt_Actual4p2VoltReading = 3012;
    EXPECT_EQ(Line("BATTVOL_REPAIR? 1"), "BATTVOL_HIGH_REPAIR 3012\n\r");
    EXPECT_EQ(Line("BATTVOL_REPAIR? 2"), "");
    SYSPARM_GetDepDataPtr()->freq_daczero = -12;
    EXPECT_EQ(Line("FREQ_ZERO_REPAIR?"), "FREQ_DAC_ZERO -12 \n\r");
    CalKitSetBandIndex(2);
    SYSPARM_GetDepDataPtr()->txolc_convert_8psk[2 * 224 + 112 + 3 * 16 + 15] = 999;
    std::string row = Line("TXOLC_READ_REPAIR 3 5");  // bias 5 counts as 1
    EXPECT_EQ(row, "0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 999 \n\r");
    EXPECT_EQ(Line("NOSUCH 1"), CAL_MSG_UNKNOWN);
  });
}

// The rows that answer with fixed lines or only in the acknowledge mode:
// the software version written (acknowledged as the hardware version is),
// read back with or without the acknowledgement, the two fixed answers, the
// full step list and the history erased.
TEST(RfcalConsole, VersionsFixedAnswersAndTheFullStepList) {
  RunConsole([] {
    InitFactoryTestNV();
    EXPECT_EQ(Line("CVCAL 1"), "CVCAL:CAL ACK\n\r");
    EXPECT_EQ(Line("SWVER 0x41 66 67 0 0 0 0 0 0 0 0 0 0 0 0 0"), "HW_VER:CAL ACK\n\r");
    UINT8 sw[16];
    TASK_ASSERT(ASSERT_EQ(1, Flash_Read_NV_Data(sw, NV_SWVERSION)));
    EXPECT_EQ(std::string(reinterpret_cast<char*>(sw), 3), "ABC");
    const std::string withAck = Line("SWVER?");
    const std::string ack = " SWVER:CAL ACK\n\r";
    TASK_ASSERT(ASSERT_GE(withAck.size(), ack.size()));
    EXPECT_EQ(withAck.substr(withAck.size() - ack.size()), ack);
    const std::string version = withAck.substr(0, withAck.size() - ack.size());
    EXPECT_LE(version.size(), 16u);
    EXPECT_EQ(Line("CVCAL 0"), "CVCAL:CAL ACK\n\r");
    EXPECT_EQ(Line("SWVER?"), version);  // no acknowledgement without the mode
    EXPECT_EQ(Line("SWVER 0x41 66 67 0 0 0 0 0 0 0 0 0 0 0 0 0"), "");
    EXPECT_EQ(Line("KEYBACKLIGHT"), "KeyBackLight:On CAL ACK\n\r");
    EXPECT_EQ(Line("KEYLOCK"), "KeyLock:OFF CAL ACK\n\r");
    EXPECT_EQ(Line("SETTESTNV 2 70"), "SETTESTNV:SETTESTNV ACK\n\r");
    std::string steps = "GETFULLTESTNV:";
    for (int id = 1; id <= 40; ++id) {
      char entry[16];
      std::snprintf(entry, sizeof entry, "0x%02x0x%02x", id, id == 2 ? 'F' : 'N');
      steps += entry;
    }
    EXPECT_EQ(Line("GETFULLTESTNV"), steps + "\n\rGETTESTNV:GETTESTNV ACK\n\r");
    EXPECT_EQ(Line("LOGERASE"), "LOGERASE:LOGERASE ACK\n\r");
    EXPECT_EQ(Line("GETFULLHISTNV"), "GETFULLHISTNV:\n\rGETFULLHISTNV:GETFULLHISTNV ACK\n\r");
  });
}

TEST(RfcalConsole, TemperatureAveragesFourConversions) {
  RunConsole([] {
    is_CorvaneAck = 0;
    CalKitSetTempReading(0, 600);  // (600 - 500) x 10 / 4 = 250 tenths
    const UINT32 before = KnGetTicks();
    EXPECT_EQ(Line("TEMPERATURE?"), "Temperature Reading = 25\n\r");
    EXPECT_EQ(KnGetTicks() - before, 600u);
    EXPECT_EQ(CalKitAdcConversions(), "0 0 0 0 ");
  });
}

TEST(RfcalConsole, HeaderInformationMissing) {
  RunConsole([] { EXPECT_EQ(Line("HEADERINFO?"), "ReadHeadInfo:\nread fail"); });
}

TEST(RfcalConsole, HeaderInformationFromTheNand) {
  HeaderInformation h;
  std::memset(&h, 0, sizeof h);
  std::memcpy(h.HeaderCode, NAND_INFO_HEADER_CODE, 4);
  std::memcpy(h.ModelName, "MODEL-20-CHARACTERS!", 20);
  std::memcpy(h.Manager, "TA-1", 4);
  std::memcpy(h.ProductNumber, "UNIQ", 4);
  h.Reserved[39] = 'z';
  RunConsole(
      [] {
        EXPECT_EQ(Line("HEADERINFOSHOW?"),
                  "ReadHeadInfo:\n\rHeaderCode:7FAAAF7E\n\rModelName:MODEL-20-CHARACTERS!"
                  "\n\rCountry:\n\rCountryCode:\n\rDate:\n\rCharger:TA-1\n\rSWVer:\n\rCheckSum:"
                  "\n\rCRCSum:\n\rUniqueNumber:UNIQ\n\rMemoryName:\n\rDORN_Code:\n\rOthers:z\n\r");
        const std::string hex = Line("HEADERINFO?");
        EXPECT_EQ(hex.size(), std::string("ReadHeadInfo:\n\r").size() + 500);
        EXPECT_EQ(hex.substr(15, 12), "7faaaf7e4d4f");
      },
      [&](hostnand::NandChip& chip) { boardflash::PlaceHeaderInfo(chip, &h, sizeof h); });
}

}  // namespace
