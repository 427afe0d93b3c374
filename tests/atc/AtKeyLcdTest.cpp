// Key, touch, display and device-event AT commands: the key map (two AT
// numbers sharing a key, an unmapped number), key hold, the held-key
// check, the touch's operation first or last, the LCD register read, the
// screen packets with their framing and refusals, colour fills, the key
// backlight register, device events and the low-battery report.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "AtTestSupport.h"
#include "Capture.h"
#include "DevPhoneStatus.h"
#include "DevUsb.h"
#include "EventMgr.h"
#include "Harness.h"
#include "SysConfig.h"
#include "at_cmdhndlr_keylcd.h"
#include "calkit/BoardTestKit.h"
#include "drvkit/UsbKit.h"
#include "graphics/WmGrpCore.h"
#include "panel/Panel.h"
#include "rbm/Rbm.h"
#include "wmpaged/WmPaged.h"

namespace {

using attest::Command;
using attest::Lines;

// Presses that reached the keypad device (which filters them here: no
// phone shell runs).
int Presses() {
  int n = 0;
  for (const capture::DebugLine& l : capture::DebugLinesOf(MID_KEYPAD))
    n += l.line.find("OemKeyPressInd: key filtered") != std::string::npos;
  return n;
}

TEST(AtKeys, MappedNumbersPressTheirKeys) {
  attest::Run([] {
    TASK_ASSERT(ASSERT_TRUE(EmDispatch(DLL_CREATE, 0, 0, nullptr)));
    harness::MarkHeapBaseline();
    _SysSetDebugLevel(SYS_DEBUG_LEVEL_MIDDLE);
    gSysDebugConfig.diagnoseInfo[MID_KEYPAD].debugCases = 0xFFFF;
    EXPECT_EQ(Command("AT+KEY=30"), Lines{"OK"});  // the key of AT number 12
    EXPECT_EQ(Presses(), 1);
    EXPECT_EQ(Command("AT+KEY=12"), Lines{"OK"});
    EXPECT_EQ(Presses(), 2);
    EXPECT_EQ(Command("AT+KEY=16"), Lines{"OK"});  // no row: nothing pressed
    EXPECT_EQ(Presses(), 2);
    EXPECT_EQ(Command("AT+KEY=121"), Lines{"ERROR"});  // outside the row's range
    EXPECT_EQ(Command("AT+KEYHOLD=12"), Lines{"OK"});
    EXPECT_EQ(Presses(), 3);
    EXPECT_EQ(Command("AT+KEYHOLD=41"), Lines{"ERROR"});
  });
  int rows30 = 0, rows12 = 0;
  for (const AtKeyMapRow* r = user_MapTable; r->keyCode != 0 || r->atNumber != 0; ++r) {
    rows30 += r->atNumber == 30 && r->keyCode == 81;
    rows12 += r->atNumber == 12 && r->keyCode == 81;
  }
  EXPECT_EQ(rows30, 1);
  EXPECT_EQ(rows12, 1);
}

TEST(AtKeys, HeldKeyCheckTraceAndCheckpoints) {
  // The broker's filter is not registered here: its removal is refused.
  capture::ExpectReports(ASSERTION_REQUIRE);
  attest::Run([] {
    TASK_ASSERT(ASSERT_TRUE(EmDispatch(DLL_CREATE, 0, 0, nullptr)));
    harness::MarkHeapBaseline();
    BoardTestKitReset();
    EXPECT_EQ(Command("AT+KEYSHORT=1,1"), (Lines{"+KEYSHORT:1,RELEASE", "OK"}));
    BoardTestKitSetKeyHeld(true);
    EXPECT_EQ(Command("AT+KEYSHORT=1,1"), (Lines{"+KEYSHORT:1,PRESS", "OK"}));
    RbmReset();
    EXPECT_EQ(Command("AT+KEYTRACE=on"), Lines{"OK"});
    EXPECT_EQ(Command("AT+KEYTRACE=OFF"), Lines{"OK"});
    EXPECT_EQ(Command("AT+KEYTRACE=maybe"), Lines{"+CME ERROR: 602"});
    EXPECT_EQ(RbmCalls(),
              (Lines{"SimpleTestSetCheckpoint KEYPAD 1", "SimpleTestSetCheckpoint KEYPAD 0"}));
  });
}

TEST(AtTouch, OperationFirstOrLastGivesTheSameTexts) {
  attest::Run([] {
    RbmReset();
    for (const char* line :
         {"AT+TOUCH=PRESS,100,200", "AT+TOUCH=100,200,PRESS", "AT+TOUCH=100,200,0"})
      EXPECT_EQ(Command(line), Lines{"OK"}) << line;
    EXPECT_EQ(Command("AT+TOUCH=100,200,7"), Lines{"+CME ERROR: 602"});
    // Rows are tried in order, a before c: "2" in c is the MOVE row's number.
    EXPECT_EQ(Command("AT+TOUCH=press,1,9"), Lines{"+CME ERROR: 602"});
    EXPECT_EQ(Command("AT+TOUCH=press,1,2"), Lines{"OK"});
    EXPECT_EQ(Command("AT+TOUCH=1,2,DBLPRESS"), Lines{"OK"});
    const Lines want = {
        "TouchSimulate 4 TouchOp PRESS 100 200", "TouchSimulate 4 TouchOp PRESS 100 200",
        "TouchSimulate 4 TouchOp PRESS 100 200", "TouchSimulate 4 TouchOp MOVE press 1",
        "TouchSimulate 4 TouchOp DBLPRESS 1 2"};
    EXPECT_EQ(RbmCalls(), want);
    EXPECT_EQ(Command("AT+TSMDON"), Lines{"OK"});
    EXPECT_EQ(bSimpleTestOn, 1);
    EXPECT_EQ(Command("AT+TSMDON?"), Lines{"+CME ERROR: 602"});
  });
}

TEST(AtDisplay, RegisterReadAndInformation) {
  attest::Run([] {
    BoardTestKitSetLcdReg(0xDA, {0x0A, 0x1B, 0, 0xFF, 1, 2, 3, 4, 5, 6});
    EXPECT_EQ(Command("AT+LCDREG=218"), (Lines{"a,1b,0,ff,1,2,3,4,5,6", "OK"}));
    RbmSetLcdSize(240, 320);
    EXPECT_EQ(Command("AT+LCDINFO"), (Lines{"+LCDINFO: 240, 320", "OK"}));
    EXPECT_EQ(Command("AT+LCDINFO?"), Lines{"+CME ERROR: 602"});
    EXPECT_EQ(Command("AT+SUBLCD=RED"), (Lines{"NA", "OK"}));
  });
}

TEST(AtDisplay, PppFramingEscapesFlagsAndEndsWithOne) {
  // RFC 1662's check value: the FCS of a frame and its complement is 0xF0B8.
  EXPECT_EQ(ppp_crc_16_l_table[1], 0x1189);
  EXPECT_EQ(ppp_crc_16_l_table[255], 0x0F78);
  const UINT8 raw[] = {0x7E, 0x01, 0x7D, 0x20};
  UINT8 out[16];
  const int n = EncodePPPFrame(raw, 4, out);
  EXPECT_EQ(out[0], 0x7D);
  EXPECT_EQ(out[1], 0x5E);
  EXPECT_EQ(out[2], 0x01);
  EXPECT_EQ(out[3], 0x7D);
  EXPECT_EQ(out[4], 0x5D);
  EXPECT_EQ(out[5], 0x20);
  EXPECT_EQ(out[n - 1], 0x7E);
  // Unescape and check the FCS over data and FCS.
  std::vector<UINT8> plain;
  for (int i = 0; i < n - 1; ++i) plain.push_back(out[i] == 0x7D ? out[++i] ^ 0x20 : out[i]);
  UINT16 fcs = 0xFFFF;
  for (UINT8 b : plain)
    fcs = static_cast<UINT16>(ppp_crc_16_l_table[(fcs ^ b) & 0xFF] ^ (fcs >> 8));
  EXPECT_EQ(fcs, 0xF0B8);
}

TEST(AtDisplay, ScreenPacketsCarryTheMergedPicture) {
  attest::Run([] {
    TASK_ASSERT(ASSERT_TRUE(_WmGrpInitGraphics()));
    const HGC gc = __WmCreateScreenGC(SCREEN_0, __FILE__, __LINE__);
    for (int y = 0; y < 320; ++y)
      WmDrawFilledRect(gc, static_cast<COLOR>(y * 7 + 0x7E), 0, y, 240, 1);
    TASK_ASSERT(ASSERT_TRUE(__WmShowGC(gc)));
    const int w = SysGetLcdWidth(0), h = SysGetLcdHeight(0);
    const int last = (w * h) >> 11;
    EXPECT_EQ(Command("AT+GETDISPLAY=2,0"), Lines{"+CME ERROR: 602"});
    EXPECT_EQ(Command("AT+GETDISPLAY=0," + std::to_string(last + 1)), Lines{"+CME ERROR: 602"});
    const std::vector<uint8_t> before = DrvKitSerialWritten(SERIAL_HANDLE_USB_AT);
    EXPECT_EQ(Command("AT+GETDISPLAY=0,1"), Lines{"OK"});
    std::vector<uint8_t> framed = DrvKitSerialWritten(SERIAL_HANDLE_USB_AT);
    framed.erase(framed.begin(), framed.begin() + before.size());
    TASK_ASSERT(ASSERT_FALSE(framed.empty()));
    EXPECT_EQ(std::count(framed.begin(), framed.end(), 0x7E), 1);
    EXPECT_EQ(framed.back(), 0x7E);
    std::vector<UINT8> raw;
    for (size_t i = 0; i + 1 < framed.size(); ++i)
      raw.push_back(framed[i] == 0x7D ? framed[++i] ^ 0x20 : framed[i]);
    TASK_ASSERT(ASSERT_EQ(raw.size(), 4108u + 2));
    EXPECT_EQ(raw[0], 0x22);
    EXPECT_EQ(raw[1], 0);
    EXPECT_EQ(raw[2] | raw[3] << 8, 1);
    EXPECT_EQ(raw[5] | raw[6] << 8, 16);
    // Pixel 2048 of the image: row 8, column 128.
    std::vector<COLOR> px(static_cast<size_t>(w) * h);
    TASK_ASSERT(ASSERT_TRUE(WmGetScreenMergedBuffer(SCREEN_0, px.data(), px.size() * 2)));
    EXPECT_EQ(raw[7] | raw[8] << 8, px[2048]);
    EXPECT_EQ(raw[7 + 2 * 2047] | raw[8 + 2 * 2047] << 8, px[4095]);
    EXPECT_TRUE(
        std::all_of(raw.begin() + 4103, raw.begin() + 4108, [](UINT8 b) { return b == 0; }));
    _WmGrpDestroyGraphics();
  });
}

TEST(AtDisplay, ColourFillsAndBacklights) {
  attest::Run([] {
    PanelReset();
    EXPECT_EQ(Command("AT+MAINLCD=red"), Lines{"OK"});
    EXPECT_EQ(PanelPixel(10, 300), 0xF800);
    EXPECT_EQ(PanelGetBacklight(), 8);
    EXPECT_EQ(Command("AT+MAINLCD=GREEN"), Lines{"OK"});
    EXPECT_EQ(PanelPixel(0, 0), 0x07C0);
    EXPECT_EQ(Command("AT+MAINLCD=PURPLE"), Lines{"+CME ERROR: 0"});
    EXPECT_EQ(Command("AT+MAINLCDBL=OFF"), Lines{"OK"});
    EXPECT_EQ(PanelGetState(), PANEL_SLEEP);
    EXPECT_EQ(Command("AT+MAINLCDBL=on"), Lines{"OK"});
    EXPECT_EQ(PanelPixel(239, 319), 0xFFFF);
    EXPECT_EQ(Command("AT+KEYBL=ON"), Lines{"OK"});
    EXPECT_EQ(BoardTestKitPmuRegister(23), 0x55);
    EXPECT_EQ(Command("AT+KYDOFF"), Lines{"OK"});
    EXPECT_EQ(BoardTestKitPmuRegister(23), 0xAA);
    EXPECT_EQ(Command("AT+KEYBL=dim"), Lines{"+CME ERROR: 0"});
  });
}

TEST(AtDevices, EventsAndLowBattery) {
  attest::Run([] {
    TASK_ASSERT(ASSERT_TRUE(EmDispatch(DLL_CREATE, 0, 0, nullptr)));
    TASK_ASSERT(ASSERT_TRUE(PhsDispatch(DLL_CREATE, 0, 0, nullptr)));
    SysSetModuleStatus(MID_PHONESTATUS, SYS_MODULE_STATUS_INITIALIZED);
    harness::MarkHeapBaseline();
    EXPECT_EQ(Command("AT+DEVCHANGE=usb,inserted"), Lines{"OK"});
    EXPECT_TRUE(PhsIsDevInserted(PS_DEV_USB));
    EXPECT_EQ(Command("AT+DEVCHANGE=USB,REMOVED"), Lines{"OK"});
    EXPECT_FALSE(PhsIsDevInserted(PS_DEV_USB));
    EXPECT_EQ(Command("AT+DEVCHANGE=TA,INSERTED"), Lines{"OK"});
    EXPECT_TRUE(PhsIsDevInserted(PS_DEV_TA));
    EXPECT_EQ(Command("AT+DEVCHANGE=FLIP,ROTATED,5"), Lines{"+CME ERROR: 602"});
    EXPECT_EQ(Command("AT+DEVCHANGE=USB,ROTATED"), Lines{"+CME ERROR: 602"});
    EXPECT_EQ(Command("AT+LOWBATTERY=ON"), Lines{"OK"});
    EXPECT_EQ(PhsGetStatus(PS_BATTLEVEL), 15);
    EXPECT_EQ(Command("AT+LOWBATTERY=off"), Lines{"OK"});
    EXPECT_EQ(PhsGetStatus(PS_BATTLEVEL), 80);
    EXPECT_EQ(Command("AT+LOWBATTERY=half"), Lines{"+CME ERROR: 602"});
  });
}

}  // namespace
