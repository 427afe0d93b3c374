// Tests of the LED and UART devices: LED requests reaching the board's LED
// model and the illumination switch in NV; UART client handles made of
// device and packet type with their argument checks, received packets
// handed to their client through the port's buffer, writes accepted
// without transmitting, and the boot-complete line.
#include <string>

#include "DevLED.h"
#include "DevUART.h"
#include "DeviceTestSupport.h"
#include "NvMgr.h"
#include "OemDevUART.h"
#include "board/Board.h"
#include "board/BoardKitDrivers.h"
#include "board/BoardLed.h"

namespace {

using devtest::BootDevicePlatform;

TEST(DevLed, RequestsReachTheBoardsLeds) {
  RunInKernel([] {
    BootDevicePlatform();
    TASK_ASSERT(ASSERT_TRUE(LedDispatch(DLL_CREATE, 0, 0, nullptr)));
    LedBlink(LED_SERVICE, LED_COLOR_GREEN, 500, 1500, 3);
    LedClear(LED_FIRST);
    LedFlash(LED_COLOR_WHITE, 2);
  });
  EXPECT_EQ((std::vector<std::string>{"blink 1 color=0x2 on=500 off=1500 count=3", "clear 0",
                                      "flash color=0x7 level=2"}),
            BoardLedCalls());
  EXPECT_EQ("blink color=0x2 on=500 off=1500 count=3", BoardLedState(LED_SERVICE));
  EXPECT_EQ("clear", BoardLedState(LED_FIRST));
}

TEST(DevLed, EnableAndDisableWriteTheIlluminationItem) {
  std::vector<INT32> values;
  RunInKernel([&] {
    BootDevicePlatform();
    TASK_ASSERT(ASSERT_TRUE(NvDispatch(DLL_CREATE, 0, 0, nullptr)));
    DevLedEnable();
    values.push_back(NvGetInt(NV_SI_ILLUMINATION_LED_ACTIVE));
    DevLedDisable();
    values.push_back(NvGetInt(NV_SI_ILLUMINATION_LED_ACTIVE));
  });
  EXPECT_EQ((std::vector<INT32>{1, 0}), values);
}

// ---- UART ---------------------------------------------------------------------------------

std::vector<std::string>* gReceived;
const char* gLastBuffer = nullptr;
void Receiver(char* pPacket, ULONG len) {
  gReceived->push_back(std::string(pPacket, len));
  gLastBuffer = pPacket;
}

struct OpenCase {
  const char* name;
  int device;
  int packet;
  bool callback;
  HUartClient handle;
  const char* report;  // expression of the report, "" none
};

void PrintTo(const OpenCase& c, std::ostream* os) { *os << c.name; }

class DevUartOpen : public ::testing::TestWithParam<OpenCase> {};

TEST_P(DevUartOpen, HandleIsDeviceAndPacketType) {
  const OpenCase& c = GetParam();
  if (*c.report) capture::ExpectReports(ASSERTION_REQUIRE, c.report);
  HUartClient h = 0;
  std::vector<capture::Report> reports;
  std::vector<std::string> received;
  gReceived = &received;
  RunInKernel([&] {
    BootDevicePlatform();
    TASK_ASSERT(ASSERT_TRUE(UartDispatch(DLL_CREATE, 0, 0, nullptr)));
    h = UartOpen(c.device, c.packet, c.callback ? Receiver : nullptr);
    reports = capture::Reports();
    if (h != UART_INVALID_CLIENT) {
      const BYTE data[] = {'a', 'b', 'c'};
      EXPECT_TRUE(OemUartReadInd(c.packet, data, 3));
    }
  });
  EXPECT_EQ(c.handle, h);
  if (*c.report) {
    ASSERT_EQ(1u, reports.size());
    EXPECT_EQ(c.report, reports[0].expression);
  } else {
    EXPECT_TRUE(reports.empty());
    EXPECT_EQ((std::vector<std::string>{"abc"}), received);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DevUartOpen,
    ::testing::Values(OpenCase{"FirstUartLastPacket", 0, 69, true, 0x00000045, ""},
                      OpenCase{"LastDeviceFirstPacket", 3, 1, true, 0x00030001, ""},
                      OpenCase{"DeviceBeyondTheLast", 4, 1, true, UART_INVALID_CLIENT,
                               "(device > UART_DEVICE_NONE && device < UART_DEVICE_MAX)"},
                      OpenCase{"NoDevice", -1, 1, true, UART_INVALID_CLIENT,
                               "(device > UART_DEVICE_NONE && device < UART_DEVICE_MAX)"},
                      OpenCase{"PacketNone", 0, 0, true, UART_INVALID_CLIENT,
                               "(packet > UART_PACKET_NONE && packet < UART_PACKET_MAX)"},
                      OpenCase{"PacketMax", 0, 70, true, UART_INVALID_CLIENT,
                               "(packet > UART_PACKET_NONE && packet < UART_PACKET_MAX)"},
                      OpenCase{"NoCallback", 0, 4, false, UART_INVALID_CLIENT,
                               "(callback != NULL)"}),
    [](const ::testing::TestParamInfo<OpenCase>& info) { return std::string(info.param.name); });

// A received packet reaches its client as a copy in the port's buffer;
// empty, unclaimed, out-of-range and oversized packets do not.
TEST(DevUart, ReceivedPacketsReachTheirClientThroughTheBuffer) {
  std::vector<std::string> received;
  gReceived = &received;
  std::vector<BOOL> results;
  const std::string big(UART_RX_BUFFER_SIZE, 'z');
  const std::string tooBig(UART_RX_BUFFER_SIZE + 1, 'z');
  const char* caller = nullptr;
  RunInKernel([&] {
    BootDevicePlatform();
    TASK_ASSERT(ASSERT_TRUE(UartDispatch(DLL_CREATE, 0, 0, nullptr)));
    HUartClient h = UartOpen(UART_DEVICE_UART2, 4, Receiver);
    const BYTE one[] = {0x7E};
    caller = reinterpret_cast<const char*>(one);
    results.push_back(OemUartReadInd(4, one, 1));
    results.push_back(OemUartReadInd(4, one, 0));  // nothing to do
    results.push_back(OemUartReadInd(5, one, 1));  // no client
    results.push_back(OemUartReadInd(70, one, 1));
    results.push_back(
        OemUartReadInd(4, reinterpret_cast<const BYTE*>(big.data()), (int)big.size()));
    results.push_back(
        OemUartReadInd(4, reinterpret_cast<const BYTE*>(tooBig.data()), (int)tooBig.size()));
    EXPECT_TRUE(UartClose(h));
    results.push_back(OemUartReadInd(4, one, 1));  // closed
  });
  EXPECT_EQ((std::vector<BOOL>{TRUE, TRUE, FALSE, FALSE, TRUE, FALSE, FALSE}), results);
  ASSERT_EQ(2u, received.size());
  EXPECT_EQ("\x7E", received[0]);
  EXPECT_EQ(big, received[1]);
  EXPECT_NE(caller, gLastBuffer);
}

TEST(DevUart, SettingsAndWritesCheckTheirHandle) {
  capture::ExpectReports(ASSERTION_REQUIRE);
  std::vector<std::string> reports;
  RunInKernel([&] {
    BootDevicePlatform();
    TASK_ASSERT(ASSERT_TRUE(UartDispatch(DLL_CREATE, 0, 0, nullptr)));
    std::vector<std::string> received;
    gReceived = &received;
    HUartClient h = UartOpen(UART_DEVICE_UART1, 4, Receiver);
    UartDeviceInfo info = {};
    EXPECT_TRUE(UartGetDeviceInfo(h, &info));
    EXPECT_TRUE(UartSetDeviceInfo(h, &info));
    EXPECT_FALSE(UartGetDeviceInfo(UART_INVALID_CLIENT, &info));
    EXPECT_FALSE(UartSetDeviceInfo(UART_INVALID_CLIENT, &info));
    EXPECT_TRUE(capture::Reports().empty());
    EXPECT_FALSE(UartGetDeviceInfo(h, nullptr));
    EXPECT_FALSE(UartSetDeviceInfo(0x00040004, &info));
    const BYTE data[] = {1, 2, 3};
    EXPECT_EQ(0, UartWrite(h, data, 3));  // accepted, nothing sent on this board
    EXPECT_EQ(-1, UartWrite(UART_INVALID_CLIENT, data, 3));
    EXPECT_EQ(0, UartWrite(h, nullptr, 3));
    EXPECT_FALSE(UartClose(UART_INVALID_CLIENT));
    EXPECT_FALSE(UartClose(0x00000046));
    for (const capture::Report& r : capture::Reports()) reports.push_back(r.expression);
  });
  EXPECT_EQ((std::vector<std::string>{"(pInfo != NULL)",
                                      "(device > UART_DEVICE_NONE && device < UART_DEVICE_MAX)",
                                      "(pPacket != NULL && len > 0)",
                                      "(packet > UART_PACKET_NONE && packet < UART_PACKET_MAX)"}),
            reports);
}

TEST(DevUart, BootCompleteLineFollowsTheBoardsFlag) {
  std::vector<std::string> lines;
  RunInKernel([&] {
    BootDevicePlatform();
    BoardUartClearCapture();
    OemSendBootComplete();
    BoardSetBootMessageFlags(1);
    OemSendBootComplete();
    lines = BoardUartLines();
  });
  EXPECT_EQ((std::vector<std::string>{"Booting Completed\r"}), lines);
}

}  // namespace
