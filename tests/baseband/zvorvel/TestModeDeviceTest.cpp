// The test mode's device, Bluetooth and logging controls: the vibration
// screen with the motor hold and the stop, the backlight and key-LED
// screens over the lighting control, the panel screen, the Bluetooth RF
// test mode with its busy answers, the transmit carrier, the Bluetooth
// address write, the DIAG configuration with the USB class mode restored
// after USB logging, the USB switches of the direct codes and silent
// redial.
#include <gtest/gtest.h>

#include <cstring>

#include "DriverNV.h"
#include "ModemNimb.h"
#include "NvBackup.h"
#include "NvItemIds.h"
#include "NvMgr.h"
#include "OemDevVibrator.h"
#include "TestMode.h"
#include "TestModeSupport.h"
#include "Zoze_driver_usb.h"
#include "board/BoardKeypad.h"
#include "btchip/BtChip.h"
#include "chipkit/ChipKit.h"
#include "drvkit/BootKit.h"
#include "drvkit/DrvKit.h"
#include "panel/Panel.h"

namespace {

using tmtest::Lines;
using tmtest::Open;
using tmtest::Send;
using tmtest::Tick;
using tmtest::Window;

TEST(TestModeDevice, VibrationTestHoldsTheMotorUntilOffOrTheStop) {
  tmtest::Run([] {
    EXPECT_EQ(Open(TM_CODE_VIBRATION),
              (Lines{"=Vibration Test=", "[1] motor ON", "[2] motor always ON", "[3] motor OFF"}));
    EXPECT_EQ(TMCommand_level, SUBMENU_SELECTION_LEVEL);
    Send(2);
    EXPECT_EQ(testmode_motor_status, 1);
    EXPECT_EQ(gVibOffPeriod, 0u);
    EXPECT_TRUE(_OemVibHoldsModem());
    // Other callers cannot take the motor while the test holds it...
    OemVibStart(50, 10, 10, 1);
    EXPECT_EQ(gVibLevel, 100);
    // ...but the test's own change of pattern takes effect.
    Send(1);
    EXPECT_EQ(gVibOnPeriod, 2000u);
    EXPECT_EQ(gVibOffPeriod, 1000u);
    Send(3);
    EXPECT_EQ(testmode_motor_status, 0);
    EXPECT_FALSE(_OemVibHoldsModem());
    // Left running, the stop switches it off.
    Send(1);
    EXPECT_TRUE(_OemVibHoldsModem());
    TMStopSig();
    Tick();
    EXPECT_EQ(testmode_motor_status, 0);
    EXPECT_FALSE(_OemVibHoldsModem());
  });
}

TEST(TestModeDevice, BacklightKeyLedAndPanelScreens) {
  tmtest::Run([] {
    const struct {
      int type;
      const char* line;
    } panels[] = {{1, "Giantplus Panel"}, {0, "SMD Panel"}, {2, "SMD Panel"}};
    for (const auto& p : panels) {
      DrvKitSetPanelType(p.type);
      EXPECT_EQ(Open(422), Lines{p.line});
      EXPECT_EQ(TMCommand, TM_IDLE_CODE);
    }
    EXPECT_EQ(Open(42), (Lines{"=LCD Test=", "[1] Backlight Test", "[2] LCD Pannel"}));
    EXPECT_EQ(Send(1), (Lines{"=Backlight Test=", "[1] Backlight ON", "[2] Backlight OFF"}));
    Send(1);
    EXPECT_EQ(PanelGetBacklight(), 10);
    Send(2);
    EXPECT_EQ(PanelGetBacklight(), 0);
    EXPECT_EQ(DrvKitCallsWith("light"), (std::vector<std::string>{"light 0 0 1", "light 1 0 0"}));

    // The back button leads through the menus 42 and 4 to the key LEDs.
    ReceiveCommandTouchBack();
    ReceiveCommandTouchBack();
    Tick();
    EXPECT_EQ(Window()[0], "[1] Vibration Test ");
    EXPECT_EQ(Send(4), (Lines{"=keyLed Test=", "[1] keyLed ON", "[2] keyLed OFF"}));
    Send(1);
    EXPECT_TRUE(BoardKeypadBacklightOn());
    Send(2);
    EXPECT_FALSE(BoardKeypadBacklightOn());
  });
}

TEST(TestModeDevice, BluetoothRfTestModeOnOffAndBusy) {
  tmtest::Run([] {
    const UINT8 addr[8] = {0xBC, 0x9A, 0x78, 0x56, 0x34, 0x12, 0, 0};
    Flash_Write_NV_Data(addr, NV_BLUETOOTH);
    const Lines on = {"BT RF Test Mode is [ON].", "After Back, Exe Command", "",
                      "Device Address is", "12:34:56:78:9A:BC"};
    const Lines busy = {"", "******************", "BT is BUSY, now.", "Please, Retry Again!",
                        "******************"};
    const Lines notOn = {"", "******************", "BUSY or not EDUTM", "Please, Retry Again!",
                         "******************"};
    EXPECT_EQ(Open(321), on);
    EXPECT_TRUE(BTC_IsRfTestMode());
    EXPECT_EQ(BtChipCalls().back(), "rf-test on 12:34:56:78:9A:BC");
    EXPECT_EQ(Open(321), busy);
    EXPECT_EQ(Open(322), (Lines{"BT RF Test mode is [OFF].", "After Back, Exe Command"}));
    EXPECT_FALSE(BTC_IsRfTestMode());
    EXPECT_EQ(Open(322), notOn);
    // A chip that refuses is busy, not on.
    BtChipRefuseNext();
    EXPECT_EQ(Open(321), busy);
    EXPECT_FALSE(BTC_IsRfTestMode());
  });
}

TEST(TestModeDevice, PowerOffVariantEndsOnlyWithTheStop) {
  tmtest::Run([] {
    const Lines shown = Open(TM_CODE_BT_RF_POWER_OFF);
    ASSERT_EQ(shown.size(), 8u);
    EXPECT_EQ(shown[1], "");
    EXPECT_EQ(shown[7], "Power off to exit");
    EXPECT_TRUE(BTC_IsRfTestMode());
    TMReceiveCommand(322);  // the screen is locked for everything
    Tick();
    EXPECT_TRUE(BTC_IsRfTestMode());
    TMStopSig();
    Tick(2);
    EXPECT_FALSE(BTC_IsRfTestMode());
    EXPECT_EQ(TMStartStopSig, STOP);
  });
}

TEST(TestModeDevice, TransmitCarrierScreen) {
  tmtest::Run([] {
    EXPECT_EQ(Open(325), (Lines{" ", "Current Freq.", "[ 0 ]", " "}));
    EXPECT_EQ(TMCommand_level, INPUT_KEY_LEVEL);
    EXPECT_EQ(BtChipCarrierOffset(), -1);
    EXPECT_EQ(Send(300), (Lines{" ", "SET Freq.", "[ 2700 ]", " "}));
    EXPECT_EQ(BtChipCarrierOffset(), 300 & 0xFF);  // the chip takes the low 8 bits
    EXPECT_EQ(TMCommand, TM_IDLE_CODE);
    EXPECT_EQ(TMCommand_level, OPCODE_LEVEL);
    EXPECT_EQ(Open(325)[2], "[ 2700 ]");
    Open(0);
    EXPECT_EQ(Open(327), (Lines{" ", "BTH re-write PMU_REG_LOPMODCTRL"}));
    EXPECT_EQ(tm_bt_clk_req_pmu_ctrl, 1);
  });
}

// The offset is any number typed; the frequency shown is 2,400 plus it,
// also where that sum leaves the range of an int.
TEST(TestModeDevice, TransmitCarrierOfAnyTypedOffset) {
  const struct {
    unsigned int typed;
    const char* shown;
  } cases[] = {
      {0x7FFFFFFFu, "[ 2147486047 ]"},
      {0x80000000u, "[ -2147481248 ]"},
      {static_cast<unsigned int>(-2400), "[ 0 ]"},
  };
  tmtest::Run([&] {
    for (const auto& c : cases) {
      SCOPED_TRACE(c.shown);
      Open(325);
      EXPECT_EQ(Send(c.typed)[2], c.shown);
      EXPECT_EQ(BtChipCarrierOffset(), static_cast<int>(c.typed & 0xFF));
      EXPECT_EQ(Open(325)[2], c.shown);
      Open(0);
    }
  });
}

TEST(TestModeDevice, BluetoothAddressWrite) {
  tmtest::Run([] {
    EXPECT_EQ(Open(2312),
              (Lines{"BD Addr Write:", "Input part1(1 ~ 16777214)", "Part1: 0x000000"}));
    EXPECT_EQ(Send(1193046),
              (Lines{"BD Addr Write:", "Input part1(1 ~ 16777214)", "Part1: 0x123456",
                     "BD Addr Write:", "Input part2(0 ~ 16777215)", "Part2: 0x000000"}));
    EXPECT_EQ(Send(7903932), (Lines{"BD addr writing: OK", "12:34:56:78:9A:BC"}));
    UINT8 stored[8] = {};
    ASSERT_EQ(Flash_Read_NV_Data(stored, NV_BLUETOOTH), 1);
    const UINT8 expected[8] = {0xBC, 0x9A, 0x78, 0x56, 0x34, 0x12, 0, 0};
    EXPECT_EQ(std::memcmp(stored, expected, 8), 0);
    EXPECT_EQ(TMCommand, TM_IDLE_CODE);

    // A second part that does not fit in three bytes writes nothing.
    Open(2312);
    Send(1);
    const Lines bad = Send(16777216);
    ASSERT_EQ(bad.size(), 7u);
    EXPECT_EQ(bad[5], "This value is Wrong");
    ASSERT_EQ(Flash_Read_NV_Data(stored, NV_BLUETOOTH), 1);
    EXPECT_EQ(std::memcmp(stored, expected, 8), 0);
  });
}

TEST(TestModeDevice, DiagConfigurationAndUsbLogging) {
  tmtest::Run([] {
    AtcFlag = ATC_MODE;
    uart_baud_rate = 0;
    logging_tool = 0;
    winAndlogging = 0;
    const Lines diag = Open(64);
    ASSERT_EQ(diag.size(), 10u);
    EXPECT_EQ(diag[0], "[1] UART BUAD RATE -- 115K [*]");
    EXPECT_EQ(diag[1], "[2] UART BUAD RATE -- 921K [  ]");
    EXPECT_EQ(diag[3], "[4] MA \t\t   [  ]");
    EXPECT_EQ(diag[6], "[7] " TM_PC_TOOL_NAME "+MTT - OFF    [*]");
    EXPECT_EQ(diag[9], "[0] AT Command MODE - ON [*]");

    EXPECT_EQ(Open(642), Lines{"Baudrate change -- 921K"});
    EXPECT_EQ(uart_baud_rate, 1);
    EXPECT_EQ(DrvKitUartBaudCode(), 10);
    EXPECT_EQ(Open(645), Lines{"MTT"});
    EXPECT_EQ(log_format, 2);

    // USB logging and back to the UART: the class mode in force before
    // USB logging returns, even after USB logging was chosen twice.
    userDefinedusbModel = MTP_MEDIAPLAYER;
    EXPECT_EQ(Open(649), Lines{"LOGGING MODE USB START"});
    Open(649);
    EXPECT_EQ(AtcFlag, USB_TRACE_MODE);
    EXPECT_EQ(ModemusbMode, 1);
    EXPECT_EQ(DrvKitLogIoDevice(), 4);
    EXPECT_EQ(Open(64)[8], "[9] LOGGING MODE - USB     [*]");
    EXPECT_EQ(Open(648), Lines{"LOGGING MODE UART START"});
    EXPECT_EQ(AtcFlag, UART_TRACE_MODE);
    EXPECT_EQ(ModemusbMode, 0);
    EXPECT_EQ(userDefinedusbModel, MTP_MEDIAPLAYER);
    EXPECT_EQ(DrvKitLogIoDevice(), 0);
    EXPECT_EQ(Open(640), Lines{"AT COMMAND START"});
    EXPECT_EQ(AtcFlag, ATC_MODE);
    EXPECT_EQ(Open(64)[9], "[0] AT Command MODE - ON [*]");
  });
}

TEST(TestModeDevice, UsbSwitchesOfTheDirectCodes) {
  tmtest::Run([] {
    EXPECT_EQ(Open(TM_CODE_MTT_USB_2), Lines{"MTT configured"});
    EXPECT_EQ(AtcFlag, USB_TRACE_MODE);
    EXPECT_EQ(logging_tool, 2);
    EXPECT_EQ(winAndlogging, 1);
    EXPECT_EQ(userDefinedusbModel, ZOZE_USB_DRIVER);
    EXPECT_EQ(DrvKitUartBaudCode(), 6);
    EXPECT_EQ(Open(TM_CODE_NORMAL_USB_2), Lines{"Normal AT CMD Mode configured"});
    EXPECT_EQ(AtcFlag, ATC_MODE);
    EXPECT_EQ(logging_tool, 0);
    EXPECT_EQ(log_format, 1);
    EXPECT_EQ(ModemusbMode, 0);
    EXPECT_EQ(userDefinedusbModel, MODEM_SYNCHRONIZER);
  });
}

TEST(TestModeDevice, SilentRedialSwitch) {
  tmtest::Run([] {
    EXPECT_EQ(Open(651), Lines{"Silent Redial Mode Enable"});
    EXPECT_EQ(silent_redial_state, 1);
    EXPECT_EQ(NvGetInt(NV_SI_SILENT_REDIAL_MODE), 1);
    EXPECT_EQ(Open(65), (Lines{"[1] Silent Redial Enable [*]", "[2] Silent Redial Disable [ ]"}));
    EXPECT_EQ(Open(652), Lines{"Silent Redial Mode Disable"});
    EXPECT_EQ(NvGetInt(NV_SI_SILENT_REDIAL_MODE), 0);
    EXPECT_EQ(Open(65), (Lines{"[1] Silent Redial Enable [ ]", "[2] Silent Redial Disable [*]"}));
  });
}

}  // namespace
