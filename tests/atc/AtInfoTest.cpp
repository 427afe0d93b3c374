// Information, battery, band and service AT commands: versions and the
// IMEI, the calibrated items with their placeholders, the header record as
// hex and as labelled text, battery figures, the band by name (an unknown
// one changes nothing), the USB mode's shown number, the WLAN address
// bytes in order, the AT interface switch after its OK, short message
// injection ended by the telephony port's answer, the agent hand-over, the
// crash-dump flags and the restart.
#include <gtest/gtest.h>

#include <cstring>

#include "AtTestSupport.h"
#include "BoardFlash.h"
#include "Capture.h"
#include "FileMgr.h"
#include "FmTestFiles.h"
#include "Harness.h"
#include "ModemNimbAT.h"
#include "NandFlash.h"
#include "NvBackup.h"
#include "NvMgr.h"
#include "OemWlan.h"
#include "OsAL.h"
#include "StartUp.h"
#include "WmEvent.h"
#include "at_cmdhndlr.h"
#include "board/BoardPower.h"
#include "board/BoardSysparm.h"
#include "calkit/BoardTestKit.h"
#include "drvkit/DrvKit.h"
#include "telsvc/TelSvc.h"
#include "wlandrv/WlanDriver.h"

namespace {

using attest::Command;
using attest::Lines;

void Calibrate() {
  SysCalDataDep_t* dep = SYSPARM_GetDepDataPtr();
  dep->checksum = 0x4242;
  Flash_Write_NV_Data(&dep->checksum, NV_SYSPARM_CHECKSUM);
}

void WriteText(int item, const char* text, size_t size) {
  std::vector<UINT8> bytes(size, 0);
  std::memcpy(bytes.data(), text, std::strlen(text));
  Flash_Write_NV_Data(bytes.data(), item);
}

TEST(AtInfo, VersionsAndIdentity) {
  ASSERT_TRUE(BoardSysparmSetImei("123456789012345"));
  attest::Run([] {
    EXPECT_EQ(Command("AT+IMEINUM"), (Lines{"+IMEINUM:12345678901234 /5", "OK"}));
    EXPECT_EQ(Command("AT+IMEINUM=?"), (Lines{"AT+IMEINUM:: Inavlid OPTION", "+CME ERROR: 0"}));
    const Lines sw = Command("AT+SWVER");
    EXPECT_EQ(sw.size(), 2u);
    EXPECT_EQ(sw[0].rfind("+SWVER:", 0), 0u);
    EXPECT_EQ(Command("AT+HIDSWVER?=?"), (Lines{"Error in hidswver elsepart", "+CME ERROR: 0"}));
    // Calibrated items: placeholders until calibration is written.
    EXPECT_EQ(Command("AT+HWVER?"), (Lines{"+HWVER:000000", "ERROR"}));
    EXPECT_EQ(Command("AT+PRODUCTCODE?"), (Lines{"+PRODUCTCODE:XXXXXXXXXXXXXX", "OK"}));
    Calibrate();
    WriteText(NV_HWVERSION, "REV0.4", 16);
    WriteText(NV_PRDINFO, "20091231", 16);
    WriteText(NV_PRODUCT_CODE_I, "GT-X100ZZAXEU", 20);
    EXPECT_EQ(Command("AT+HWVER?"), (Lines{"+HWVER:REV0.4", "OK"}));
    EXPECT_EQ(Command("AT+CALDATE"), (Lines{"+CALDATE:20091231", "OK"}));
    EXPECT_EQ(Command("AT+PRODUCTCODE?"), (Lines{"+PRODUCTCODE:GT-X100ZZAXEU", "OK"}));
  });
}

TEST(AtInfo, HeaderInformation) {
  attest::Run([] { EXPECT_EQ(Command("AT+HEADERINFO?"), Lines{"ERROR"}); });
}

TEST(AtInfo, HeaderInformationAsHexAndText) {
  HeaderInformation h;
  std::memset(&h, 0, sizeof h);
  std::memcpy(h.HeaderCode, NAND_INFO_HEADER_CODE, 4);
  std::memcpy(h.ModelName, "HS-21", 5);
  std::memcpy(h.Date, "20091231", 8);
  attest::Run(
      [] {
        const Lines hex = Command("AT+HEADERINFO?");
        TASK_ASSERT(ASSERT_EQ(hex.size(), 2u));
        EXPECT_EQ(hex[0].size(), 500u);
        EXPECT_EQ(hex[0].substr(0, 18), "7faaaf7e48532d3231");
        EXPECT_EQ(Command("AT+HEADERINFOSHOW?"),
                  (Lines{"HeaderCode:7FAAAF7E\nModelName:HS-21\nCountry:\nCountryCode:\nDate:"
                         "20091231\nCharger:\nSWVer:\nCheckSum:\nCRCSum:\nUniqueNumber:\n"
                         "MemoryName:\nDORN_Code:\nOthers:\n",
                         "OK"}));
      },
      [&](hostnand::NandChip& chip) { boardflash::PlaceHeaderInfo(chip, &h, sizeof h); });
}

TEST(AtInfo, Battery) {
  BoardBatteryInfo b;
  b.voltageMv = 3777;
  b.barPercent = 45;
  BoardSetBatteryInfo(b);
  attest::Run([] {
    EXPECT_EQ(Command("AT+BATGETLEVEL?"), (Lines{"BATGETLEVEL= 2 VOLT= 3777mV", "OK"}));
    EXPECT_EQ(Command("AT+BATGETTABLE"),
              (Lines{"TABLE=4:3910,3:3810,2:3760,1:3700,0:3570,P:3300", "OK"}));
    BoardTestKitReset();
    EXPECT_EQ(Command("AT+BATUPDATE"), Lines{"OK"});
    EXPECT_EQ(BoardTestKitCalls(), Lines{"pmu-stop-charging"});
    EXPECT_EQ(Command("AT+BATUPDATE?"), Lines{"+CME ERROR: 602"});
  });
}

TEST(AtInfo, BandAndUsbMode) {
  attest::Run([] {
    TASK_ASSERT(ASSERT_TRUE(NvDispatch(DLL_CREATE, 0, 0, nullptr)));
    harness::MarkHeapBaseline();
    TapiTraceClear();
    EXPECT_EQ(Command("AT+SETBAND=AUTO_2G"), (Lines{"OK", "OK"}));
    EXPECT_EQ(Command("AT+GETBAND?"), (Lines{"BAND:AUTO_2G", "OK"}));
    EXPECT_EQ(Command("AT+SETBAND=GSM900"), (Lines{"ERROR", "OK"}));
    EXPECT_EQ(NvGetInt(NV_ITEM_BAND), 8);
    EXPECT_EQ(TapiTraceLinesOf("TapiSetNetworkMode").size(), 1u);
    EXPECT_EQ(Command("AT+GETBAND"), Lines{"OK"});
    const struct {
      int stored;
      const char* shown;
    } modes[] = {{0, "+USBMODE:0"}, {1, "+USBMODE:2"}, {2, "+USBMODE:1"}, {3, "+USBMODE:3"}};
    for (const auto& m : modes) {
      NvWriteInt(NV_ITEM_USB_MODE, m.stored);
      EXPECT_EQ(Command("AT+USBMODE"), (Lines{m.shown, "OK"})) << m.stored;
    }
    NvWriteInt(NV_ITEM_USB_MODE, 7);
    EXPECT_EQ(Command("AT+USBMODE?"), (Lines{"AT+USBMODE:: Inavlid OPTION", "ERROR"}));
  });
}

TEST(AtInfo, WlanAddressAndInterface) {
  attest::Run([] {
    EXPECT_EQ(Command("AT+WIFIADDR=0012AB34CD56"), (Lines{"+WIFIADDR:TRUE", "OK"}));
    UINT8 mac[6];
    TASK_ASSERT(ASSERT_EQ(Flash_Read_NV_Data(mac, NV_WLAN), 1));
    const UINT8 want[6] = {0x00, 0x12, 0xAB, 0x34, 0xCD, 0x56};
    EXPECT_EQ(std::memcmp(mac, want, 6), 0);
    EXPECT_EQ(Command("AT+WIFIADDR=0012AB"), (Lines{"+WIFIADDR:FALSE", "+CME ERROR: 602"}));
    EXPECT_EQ(Command("AT+WIFIADDR=0012AB34CDZZ"), (Lines{"+WIFIADDR:FALSE", "+CME ERROR: 602"}));
    EXPECT_EQ(Command("AT+WIFIADDR=?"), (Lines{"+WIFIADDR:NA", "OK"}));
    DrvKitClearCalls();
    // The OK goes out before the interpreter moves.
    Command("AT+CHCMDINT=usb");
    EXPECT_EQ(DrvKitAtcDevice(), 0);  // not before the OK has gone out
    OSTASK_Sleep(200);
    EXPECT_EQ(DrvKitAtcDevice(), 4);
    EXPECT_EQ(Command("AT+CHCMDINT=UART"), Lines{"OK"});
    OSTASK_Sleep(200);
    EXPECT_EQ(DrvKitAtcDevice(), 0);
    EXPECT_EQ(Command("AT+CHCMDINT=BT"), Lines{"ERROR"});
  });
}

// The read form powers the WLAN chip for its address; a new address
// written with the set form is the one the chip takes at its next start.
TEST(AtInfo, WlanAddressReadFromTheChip) {
  attest::Run([] {
    TASK_ASSERT(ASSERT_TRUE(fmfiles::MountRamRootWithWlanChipFiles()));
    harness::ExpectHeapBlocksLeft("FmRamFileSys.cpp");
    wlandrv::Reset();
    TASK_ASSERT(ASSERT_TRUE(OemWlanInit()));
    // Without an address in NV the port makes one of the maker's range.
    const Lines first = Command("AT+WIFIADDR?");
    TASK_ASSERT(ASSERT_EQ(first.size(), 2u));
    EXPECT_EQ(first[0].rfind("+WIFIADDR:00904c", 0), 0u) << first[0];
    EXPECT_EQ(first[1], "OK");
    EXPECT_EQ(Command("AT+WIFIADDR=00904C010203"), (Lines{"+WIFIADDR:TRUE", "OK"}));
    EXPECT_EQ(Command("AT+WIFIADDR?"), (Lines{"+WIFIADDR:00904c010203", "OK"}));
    EXPECT_FALSE(wlandrv::IsUp());
    EXPECT_EQ(Command("AT+WIFIADDR=0012AB34CD56"), (Lines{"+WIFIADDR:TRUE", "OK"}));
    EXPECT_EQ(Command("AT+WIFIADDR?"), (Lines{"+WIFIADDR:0012ab34cd56", "OK"}));
  });
}

TEST(AtInfo, ShortMessageEndsWithTheTelephonyAnswer) {
  attest::Run([] {
    TapiTraceClear();
    EXPECT_EQ(Command("AT+SMS=1,+4912345,hello", 1), Lines{});
    EXPECT_TRUE(ATC_IsCmdPending(1));
    TapiATSmsInfo info;
    TASK_ASSERT(ASSERT_TRUE(TapiTraceLastRecord("TapiATGenerateSmsInd", &info)));
    EXPECT_STREQ(info.szNumber, "+4912345");
    EXPECT_STREQ(info.szData, "hello");
    ModemNimbATSMSRsp(TAPI_AT_PB_SUCCESS);
    EXPECT_EQ(attest::Take(1), Lines{"OK"});
    Command("AT+SMS=1,+4912345,again", 1);
    ModemNimbATSMSRsp(TAPI_AT_PB_ERROR_SIM_BUSY);
    EXPECT_EQ(attest::Take(1), Lines{"ERROR"});
    EXPECT_EQ(Command("AT+SMS=1,+4912345"), Lines{"ERROR"});  // a parameter is missing
  });
}

// The record holds the box as text of up to 10 characters, a number of up
// to 81 and a text of up to 480; what is longer is cut to the field.
TEST(AtInfo, ShortMessageRecordSizes) {
  attest::Run([] {
    const std::string box10 = "INBOX12345", number81(81, '7'), text480(480, 'x');
    Command("AT+SMS=" + box10 + "X," + number81 + "9," + text480 + "yz", 1);
    TapiATSmsInfo info;
    TASK_ASSERT(ASSERT_TRUE(TapiTraceLastRecord("TapiATGenerateSmsInd", &info)));
    EXPECT_EQ(std::string(info.ibox, sizeof info.ibox), box10);
    EXPECT_EQ(info.szNumber, number81);
    EXPECT_EQ(info.szData, text480);
    ModemNimbATSMSRsp(TAPI_AT_PB_SUCCESS);
    EXPECT_EQ(attest::Take(1), Lines{"OK"});
    Command("AT+SMS=SM,0301,hi", 1);
    TASK_ASSERT(ASSERT_TRUE(TapiTraceLastRecord("TapiATGenerateSmsInd", &info)));
    EXPECT_STREQ(info.ibox, "SM");
  });
}

TEST(AtInfo, UploadFlagsAndSleep) {
  attest::Run([] {
    BoardSetRetainedWord(BOARD_RETAINED_CRASH_DUMP_REQUEST, 1);
    EXPECT_EQ(Command("AT+UNSETUPLOAD"), Lines{"OK"});
    EXPECT_EQ(BoardGetRetainedWord(BOARD_RETAINED_CRASH_DUMP_REQUEST), 0u);
    EXPECT_EQ(Command("AT+SETAUTOUPLOAD"), Lines{"OK"});
    EXPECT_EQ(BoardGetRetainedWord(ST_RETAINED_UPLOAD_MODE_NO_BS), 0xEBC2DEE4u);
    EXPECT_EQ(Command("AT+SUPPORTFUS?"), (Lines{"+SUPPORTFUS:TRUE ", "OK"}));
    BoardTestKitReset();
    EXPECT_EQ(Command("AT+SLEEP?"), Lines{"OK"});
    EXPECT_TRUE(BoardTestKitCalls().empty());
  });
}

TEST(AtInfo, ResetAnswersFirst) {
  static std::unique_ptr<hostnand::NandChip> chip = boardflash::MakeFormatted();
  capture::Install();
  RunInKernel(KN_STOP_RESET, [] {
    attest::Boot();
    ATC_PostCmdLine(0, "AT+RESET");
    OSTASK_Sleep(1000);
    ADD_FAILURE() << "still running";
  });
  EXPECT_EQ(ATC_Transcript(0), Lines{"OK"});
  EXPECT_EQ(BoardGetRetainedWord(BOARD_RETAINED_COLD_RESET_KIND), 1u);
}

// The request is handed to the main platform task as one control event for
// the agent and the command stays open: nothing is answered on the channel.
TEST(AtInfo, ReadDataIsHandedToTheAgent) {
  attest::Run([] {
    const HTask saved = ghOrvelTask;
    ghOrvelTask = OsGetCurrentTask();
    EXPECT_EQ(Command("AT+READDATA", 2), Lines{});
    OsMessage msg;
    std::memset(&msg, 0xA5, sizeof msg);
    ASSERT_TRUE(OsReceiveMessage(OS_NO_WAIT, &msg, nullptr));
    WmControlEvent ev;
    std::memcpy(&ev, &msg, sizeof ev);
    EXPECT_EQ(ev.type, 516);
    EXPECT_EQ(ev.id, 0);
    EXPECT_EQ(ev.hDestEventHandler, WmGetEventHandlerByName("Agent"));
    EXPECT_EQ(ev.hDestWindow, HWindow{});
    EXPECT_EQ(ev.action, 0x11113006u);
    EXPECT_EQ(ev.param1, 2u);
    EXPECT_EQ(ev.param2, 0u);
    EXPECT_EQ(ev.pParam3, nullptr);
    for (size_t i = sizeof ev; i < sizeof msg; ++i) EXPECT_EQ(msg.data[i], 0) << i;
    UINT left = 1;
    EXPECT_FALSE(OsReceiveMessage(OS_NO_WAIT, &msg, &left));
    ghOrvelTask = saved;
  });
}

}  // namespace
