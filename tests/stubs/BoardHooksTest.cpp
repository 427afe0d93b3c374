// Tests of the kit-side board hooks: the AT and log channel per
// communication mode (with the factory override and the logging ids), the
// deep-sleep vote of several requesters, the real-time clock's repair of a
// clock that lost power, the debug UART speed, the GPIO register sequences
// and the power-off hooks.
#include <string>
#include <vector>

#include "BootMgr.h"
#include "DriverNV.h"
#include "Harness.h"
#include "board/Board.h"
#include "board/BoardGpio.h"
#include "board/BoardRtc.h"
#include "chipkit/ChipKit.h"
#include "drvkit/DrvKit.h"
#include "orvel_hooks.h"

namespace {

struct CommModeCase {
  UINT8 mode;
  UINT8 factory;
  UINT8 atDevice;
  UINT8 logDevice;
  bool logIdsOn;  // after starting from "on"
};

// Modes 0 to 2 switch the logging ids; any other mode leaves them, and
// factory mode always serves AT commands on the second UART.
TEST(BoardHooks, CommModeRoutesAtAndLogAndLeavesIdsForUnknownModes) {
  const CommModeCase cases[] = {
      {0, 0, 0, 9, false}, {1, 0, 8, 0, true},  {2, 0, 4, 4, true},
      {7, 0, 0, 9, true},  {0, 1, 8, 9, false}, {2, 1, 8, 4, true},
  };
  RunInKernel([&] {
    for (const CommModeCase& c : cases) {
      SCOPED_TRACE(testing::Message() << "mode " << int(c.mode) << " factory " << int(c.factory));
      Log_EnableRange(0, 511, true);
      is_Factory_Mode = c.factory;
      Set_CommMode(c.mode);
      EXPECT_EQ(c.atDevice, DrvKitAtcDevice());
      EXPECT_EQ(c.logDevice, DrvKitLogIoDevice());
      EXPECT_EQ(c.logIdsOn, KitLogEnabled(0));
      EXPECT_EQ(c.logIdsOn, KitLogEnabled(511));
    }
    // Mode 7 after mode 0 keeps the ids off.
    is_Factory_Mode = 0;
    Set_CommMode(0);
    Set_CommMode(7);
    EXPECT_FALSE(KitLogEnabled(269));
  });
}

// The modem sleeps only once every requester has withdrawn its hold; the
// start-up requester also drives BootStatus.
TEST(BoardHooks, DeepSleepWaitsForTheLastRequester) {
  RunInKernel([] {
    sleep_orvel_id = SLEEP_AllocId();
    gBmAllowModemSleep = 0;
    DrvKitClearCalls();

    QlOemAllowModemSleep(FALSE, SLEEP_REQ_APP);
    QlOemAllowModemSleep(FALSE, SLEEP_REQ_PSM);
    QlOemAllowModemSleep(FALSE, SLEEP_REQ_PSM);  // a second hold of the same bit
    EXPECT_EQ(SLEEP_REQ_APP | SLEEP_REQ_PSM, gBmAllowModemSleep);
    QlOemAllowModemSleep(TRUE, SLEEP_REQ_PSM);
    EXPECT_FALSE(DrvKitDeepSleepAllowed());  // requester 2 still holds
    QlOemAllowModemSleep(TRUE, SLEEP_REQ_APP);
    EXPECT_TRUE(DrvKitDeepSleepAllowed());
    EXPECT_EQ(0u, gBmAllowModemSleep);
    QlOemAllowModemSleep(TRUE, SLEEP_REQ_APP);  // nothing held: no call

    EXPECT_EQ((std::vector<std::string>{"sleep-disable 0", "sleep-disable 0", "sleep-disable 0",
                                        "sleep-enable 0"}),
              DrvKitCallsWith("sleep-"));

    QlOemAllowModemSleep(FALSE, SLEEP_REQ_BOOT);
    EXPECT_EQ(1, BootStatus);
    EXPECT_FALSE(DrvKitDeepSleepAllowed());
    QlOemAllowModemSleep(TRUE, SLEEP_REQ_BOOT);
    EXPECT_EQ(0, BootStatus);
    EXPECT_TRUE(DrvKitDeepSleepAllowed());
  });
}

TEST(BoardHooks, ClockBefore1980IsResetTo1980AndLaterDatesStay) {
  struct {
    BoardRtcTime set, want;
  } cases[] = {
      {{1979, 12, 31, 23, 59, 30}, {1980, 1, 1, 0, 0, 0}},
      {{1980, 1, 1, 0, 0, 0}, {1980, 1, 1, 0, 0, 0}},
      {{2009, 6, 15, 10, 20, 30}, {2009, 6, 15, 10, 20, 30}},
  };
  RunInKernel([&] {
    for (const auto& c : cases) {
      BoardRtcSetTime(c.set);
      CORVANE_RTC_INIT();
      BoardRtcTime now{};
      BoardRtcGetTime(&now);
      EXPECT_EQ(BoardRtcTimeToSeconds(c.want), BoardRtcTimeToSeconds(now)) << c.set.year;
    }
  });
}

TEST(BoardHooks, UartSpeedFollowsTheDriverSetting) {
  RunInKernel([] {
    const struct {
      UINT8 setting;
      std::vector<std::string> calls;
    } cases[] = {{0, {"uart-baud 0 6"}}, {1, {"uart-baud 0 10"}}, {2, {}}};
    for (const auto& c : cases) {
      DrvKitClearCalls();
      uart_baud_rate = c.setting;
      CORVANE_UART_INIT();
      EXPECT_EQ(c.calls, DrvKitCallsWith("uart-baud")) << int(c.setting);
    }
  });
}

// The low-power set-up writes its twelve registers in their order; the
// start-up set-up leaves the GPIO outputs driven as the board wants them.
TEST(BoardHooks, GpioSetUpsWriteTheBoardValues) {
  std::vector<std::string> writes;
  RunInKernel([&] {
    SetToGpioLowPower();
    for (const std::string& line : BoardRegTrace())
      if (line.find(" write ") != std::string::npos)
        writes.push_back(line.substr(line.find("write")));

    BoardGpioReset();
    BoardRegWrite32(GPOR0_REG, 0xFFFFFFFFu);
    BoardRegWrite32(GPIPEN0_REG, 0xFFFFFFFFu);
    BoardRegWrite32(GPIPEN1_REG, 0xFFFFFFFFu);
    BoardRegWrite32(GPIPUD1_REG, 0xFFFFFFFFu);
    MS_GPIOStartupInit();
    UINT32 low = 0;
    for (int line : {19, 23, 14, 16, 17, 22, 26, 28, 31, 27, 29, 30}) low |= 1u << line;
    EXPECT_EQ(0xFFFFFFFFu & ~low, BoardRegRead32(GPOR0_REG));  // line 20 stays high
    EXPECT_EQ(~((1u << 22) | (1u << 26) | (1u << 28) | (1u << 31)), BoardRegRead32(GPIPEN0_REG));
    EXPECT_EQ(~(1u << 2), BoardRegRead32(GPIPEN1_REG));
    EXPECT_EQ(~(1u << 2), BoardRegRead32(GPIPUD1_REG));
    EXPECT_EQ(1u << 4, BoardRegRead32(IOCR0_REG));
    EXPECT_EQ(1u << 11, BoardRegRead32(IOTR2_REG));
  });
  EXPECT_EQ(
      (std::vector<std::string>{"write 0x088ce110 0xa0006000", "write 0x088ce114 0x9522a618",
                                "write 0x088ce118 0x22000a80", "write 0x088ce11c 0x00002200",
                                "write 0x088ce000 0x01100000", "write 0x088ce004 0x00000000",
                                "write 0x088ce040 0x333d7f80", "write 0x088ce044 0x01a6a000",
                                "write 0x088ce050 0x8fc0cf4f", "write 0x088ce054 0xfedfdfff",
                                "write 0x088ce064 0xfedfdfff", "write 0x088ce060 0x00004f4f"}),
      writes);
}

TEST(BoardHooks, ShutDownPowersTheBoardOff) {
  RunInKernel(KN_STOP_POWER_OFF, [] { BOemShutDown(); });
  EXPECT_EQ("PMU_ClientPowerDown", BoardLastPowerReason());
}

TEST(BoardHooks, PowerOffAndModemHooksLeaveTheirLines) {
  RunInKernel([] {
    BOemPowerOff();
    EXPECT_EQ((std::vector<std::string>{"serial-trace BOemPowerOff\r\n"}),
              DrvKitCallsWith("serial-trace"));
    SYS_ModemUp();
    SYS_ModemDown();
    std::vector<std::string> modemLines;
    for (const KitLogLine& l : KitLogLines())
      if (l.logId == 269) modemLines.push_back(l.text);
    EXPECT_EQ((std::vector<std::string>{"SYS_ModemUp:Modem UP", "SYS_ModemDown:Modem Down"}),
              modemLines);
  });
}

}  // namespace
