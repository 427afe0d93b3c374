// The WLAN test menu and the WLAN manufacturing commands against the
// host-driver model: the menu with its defaults, starting and stopping the
// tests with the receive result, the settings cycles; the frames of the
// manufacturing parser (the CRC-16/X.25, the check byte, value widths,
// open and closed device, the MAC request, frames that get no answer) and
// the frames the kit's serial-port task collects byte by byte for it.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "FileMgr.h"
#include "FmTestFiles.h"
#include "Harness.h"
#include "NvBackup.h"
#include "OemWlanTestMode.h"
#include "TestMode.h"
#include "TestModeSupport.h"
#include "atkit/SioPort.h"
#include "wlandrv/WlanDriver.h"

namespace {

using tmtest::Lines;
using tmtest::Open;
using Bytes = std::vector<UINT8>;

const UINT8 kNvMac[6] = {0x00, 0x90, 0x4C, 0x01, 0x02, 0x03};

// A RAM volume with the chip's files, the MAC address in NV and the WLAN
// port initialised.
void BootWlan() {
  TASK_ASSERT(ASSERT_TRUE(fmfiles::MountRamRootWithWlanChipFiles()));
  TASK_ASSERT(ASSERT_EQ(1, Flash_Write_NV_Data(kNvMac, 24)));
  wlandrv::Reset();
  TASK_ASSERT(ASSERT_TRUE(OemWlanInit()));
  harness::MarkHeapBaseline();
  harness::ExpectHeapBlocksLeft("FmRamFileSys.cpp");
}

void RunWithWlan(const std::function<void()>& body) {
  tmtest::Run([&] {
    BootWlan();
    body();
  });
}

// ---- Menu --------------------------------------------------------------------------------------
const Lines kMenu = {"Wi-Fi Testmode",    "MAC addr = 00:90:4c:01:02:03",
                     "[1] Continuous Tx", "[2] Carrier Wave Tx",
                     "[3] Packet Tx",     "[4] Rx Per",
                     "[0] Settings",      "[ Ch: 6,   11.0 Mbps ]"};

TEST(TestModeWifi, MenuStartsAndStopsOneTestAtATime) {
  RunWithWlan([] {
    EXPECT_EQ(Open(0)[2], "[3] RF Test");
    EXPECT_EQ(Open(3)[2], "[3] Wifi Test");
    EXPECT_EQ(Open(3), kMenu);
    EXPECT_EQ(old_TMCommand, 33);
    EXPECT_EQ(TMCommandTouchSave, 33u);
    EXPECT_FALSE(wlandrv::IsUp());  // powered only to read the MAC address

    Lines running = kMenu;
    running[2] = "[1] Continuous Tx    [Running]";
    EXPECT_EQ(Open(1), running);  // 331
    EXPECT_EQ(TMCurrState, TM_WIFI_CONTINUOUS_TX);
    EXPECT_TRUE(wlandrv::IsUp());
    // Another test cannot start while one runs.
    EXPECT_EQ(Open(2), running);  // 332
    EXPECT_EQ(Open(1), kMenu);
    EXPECT_EQ(TMCurrState, TM_WIFI_IDLE);
    EXPECT_FALSE(wlandrv::IsUp());

    // A receive run shows its result once it is stopped.
    EXPECT_EQ(Open(4)[5], "[4] Rx Per           [Running]");
    WlCounters c{};
    c.rxmulti = 42;
    wlandrv::SetCounters(c);
    Lines result = kMenu;
    result.insert(result.end(), {"[RxPer Result]", " -> 42 Packets Received"});
    EXPECT_EQ(Open(4), result);
    EXPECT_EQ(Open(4)[5], "[4] Rx Per           [Running]");
    wlandrv::SetCounters(WlCounters{});
    EXPECT_EQ(Open(4).back(), " -> No Packet Received !!!");
    // A refused start leaves the menu idle and the WLAN off.
    wlandrv::Fail("iovar:pkteng");
    EXPECT_EQ(Open(3), kMenu);
    EXPECT_EQ(TMCurrState, TM_WIFI_IDLE);
    EXPECT_FALSE(wlandrv::IsUp());
  });
}

TEST(TestModeWifi, SettingsCycleAndTheMenuRestoresTheDefaults) {
  RunWithWlan([] {
    Open(33);
    const Lines settings = Open(0);  // 330
    ASSERT_EQ(settings.size(), 9u);
    EXPECT_EQ(settings[0], "Wi-Fi Testmode Settings");
    EXPECT_EQ(settings[5], "[5] Num of Frame:   500");
    EXPECT_EQ(settings[6], "[6] Tx Power:          Default(0)");
    EXPECT_EQ(settings[8], "[0] Back to Wi-Fi Test Menu");
    EXPECT_EQ(old_TMCommand, 330);

    // Each item steps to its next value; the code stays under 330.
    const struct {
      unsigned item;
      int presses;
      int line;
      const char* shown;
    } steps[] = {
        {1, 9, 1, "[1] Channel:            1"},
        {2, 1, 2, "[2] Data Rate:         12.0 Mbps"},
        {2, 12, 2, "[2] Data Rate:         12.0 Mbps"},
        {3, 1, 3, "[3] Preamble:          Long"},
        {4, 3, 4, "[4] Packet Length:   0 bytes"},
        {5, 5, 5, "[5] Num of Frame:   Infinite(0)"},
        {6, 1, 6, "[6] Tx Power:          5 dB"},
        {6, 21, 6, "[6] Tx Power:          Default(0)"},
        {7, 5, 7, "[7] Packet Delay:   20 us"},
    };
    for (const auto& s : steps) {
      Lines shown;
      for (int i = 0; i < s.presses; ++i) shown = Open(s.item);
      EXPECT_EQ(shown[s.line], s.shown) << "item " << s.item;
      EXPECT_EQ(old_TMCommand, 330);
    }
    // Back to the menu keeps the settings; entering the menu again does not.
    EXPECT_EQ(Open(0)[7], "[ Ch: 1,   12.0 Mbps ]");  // 3300
    ReceiveCommandTouchBack();                        // 3
    tmtest::Tick();
    EXPECT_EQ(Open(3), kMenu);
  });
}

// ---- Manufacturing frames ---------------------------------------------------------------------
// A request frame: 0x86, 0x02, the command, its value digits.
Bytes Request(const std::string& command, const std::string& digits = "") {
  Bytes b(WLAN_MFG_BUFFER_SIZE, 0);
  b[0] = 0x86;
  b[1] = 0x02;
  b[2] = static_cast<UINT8>(command[0]);
  b[3] = static_cast<UINT8>(command[1]);
  b[4] = static_cast<UINT8>('0' + digits.size() / 10);
  b[5] = static_cast<UINT8>('0' + digits.size() % 10);
  std::memcpy(b.data() + 6, digits.data(), digits.size());
  return b;
}

// The response's value digits; checks the frame's layout, check byte and
// CRC on the way.
std::string Answer(Bytes request) {
  const int length = WlanMFGCommandParser(request.data());
  const Bytes& r = request;
  if (length < 11) return "no answer";
  const int n = (r[4] - '0') * 10 + (r[5] - '0');
  EXPECT_EQ(length, n + 11);
  EXPECT_EQ(r[0], 0x86);
  EXPECT_EQ(r[1], 0x02);
  UINT8 x = 0;
  for (int i = 1; i <= 5 + n; ++i) x ^= r[i];
  EXPECT_EQ(r[6 + n], x < 4 ? 0 : x);
  EXPECT_EQ(r[7 + n], 0x03);
  const UINT16 crc = WlanMFGCrc16(r.data(), 8 + n);
  EXPECT_EQ(r[8 + n], crc >> 8);
  EXPECT_EQ(r[9 + n], crc & 0xFF);
  EXPECT_EQ(r[10 + n], '~');
  return std::string(reinterpret_cast<const char*>(r.data()) + 6, n);
}

TEST(WlanMfg, CrcIsTheX25FrameCheck) {
  const char* check = "123456789";
  EXPECT_EQ(WlanMFGCrc16(reinterpret_cast<const UINT8*>(check), 9), 0x906E);
  EXPECT_EQ(WlanMFGCrc16(nullptr, 0), 0x0000);
}

TEST(WlanMfg, CommandsOnAnOpenDevice) {
  RunWithWlan([] {
    // Closed: the test commands fail, the settings are taken.
    EXPECT_EQ(Answer(Request("TS")), "2");
    EXPECT_EQ(Answer(Request("RS")), "2");
    EXPECT_EQ(Answer(Request("OD")), "1");
    EXPECT_TRUE(bWlanOpen);
    EXPECT_TRUE(wlandrv::IsUp());
    EXPECT_EQ(Answer(Request("OD")), "1");  // already open

    const struct {
      const char* command;
      const char* digits;
      const char* answer;
    } cases[] = {
        {"CH", "07", "1"},  {"CH", "7", "2"},  {"DR", "14", "1"},   {"DR", "09", "2"},
        {"DR", "6", "2"},   {"SP", "0", "1"},  {"SP", "00", "2"},   {"PL", "0512", "1"},
        {"PL", "512", "2"}, {"TG", "30", "1"}, {"BI", "0100", "1"}, {"TE", "", "1"},
        {"ZZ", "", "1"},    {"RA", "", "00"},
    };
    for (const auto& c : cases)
      EXPECT_EQ(Answer(Request(c.command, c.digits)), c.answer) << c.command << c.digits;
    EXPECT_EQ(wlandrv::CallsOf("wlmChannelSet").back(), "7");

    // A continuous transmission with the settings taken, and a receive run
    // whose counters the next commands give with leading zeros.
    wlandrv::ClearTrace();
    EXPECT_EQ(Answer(Request("TS")), "1");
    // The refused rate codes left 11 Mbit/s in force.
    EXPECT_EQ(wlandrv::CallsOf("wlmRateSet").back(), "22");
    EXPECT_EQ(wlandrv::CallsOf("wlmTxPowerSet").back(), "25000");  // 30 dB capped at 25
    EXPECT_EQ(Answer(Request("TP")), "1");
    EXPECT_EQ(Answer(Request("RS")), "1");
    WlCounters c{};
    c.rxmulti = 1234;
    c.rxbadfcs = 7;
    wlandrv::SetCounters(c);
    EXPECT_EQ(Answer(Request("RP")), "1");
    EXPECT_EQ(Answer(Request("RG")), "001234");
    EXPECT_EQ(Answer(Request("RE")), "000007");

    EXPECT_EQ(Answer(Request("CD")), "1");
    EXPECT_FALSE(bWlanOpen);
    EXPECT_FALSE(wlandrv::IsUp());
    EXPECT_EQ(Answer(Request("CD")), "1");
  });
}

TEST(WlanMfg, MacRequestAndFramesWithoutAnswer) {
  RunWithWlan([] {
    Bytes b(WLAN_MFG_BUFFER_SIZE, 0);
    b[0] = 0x86;
    std::memcpy(b.data() + 1, "MACREQ", 6);
    ASSERT_EQ(WlanMFGCommandParser(b.data()), 14);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(b.data()) + 1, 3), "MAC");
    EXPECT_EQ(std::memcmp(b.data() + 4, kNvMac, 6), 0);
    UINT8 x = 0;
    for (int i = 1; i <= 9; ++i) x ^= b[i];
    EXPECT_EQ(b[10], x);
    const UINT16 crc = WlanMFGCrc16(b.data(), 10);
    EXPECT_EQ(b[11], crc >> 8);
    EXPECT_EQ(b[12], crc & 0xFF);
    EXPECT_EQ(b[13], '~');
    EXPECT_FALSE(wlandrv::IsUp());

    // An open device under test keeps its power across the MAC request.
    EXPECT_EQ(Answer(Request("OD")), "1");
    b.assign(WLAN_MFG_BUFFER_SIZE, 0);
    b[0] = 0x86;
    std::memcpy(b.data() + 1, "MACREQ", 6);
    ASSERT_EQ(WlanMFGCommandParser(b.data()), 14);
    EXPECT_EQ(std::memcmp(b.data() + 4, kNvMac, 6), 0);
    EXPECT_TRUE(wlandrv::IsUp());

    Bytes other = Request("OD");
    other[1] = 0x05;
    EXPECT_EQ(WlanMFGCommandParser(other.data()), 0);
    other = Request("OD");
    other[0] = 0x7E;
    EXPECT_EQ(WlanMFGCommandParser(other.data()), 0);
    // A value digit that is not a digit makes the value 0.
    Answer(Request("CH", "1x"));
    EXPECT_EQ(wlandrv::CallsOf("wlmChannelSet").back(), "0");
  });
}

// ---- Frames on the kit's serial port ----------------------------------------------------------
// A request as the tester sends it: "~", 0x86, 0x02, the command, "00",
// a check byte, 0x03, two CRC bytes (not checked; zeros here) and "~".
Bytes Wire(const std::string& command) {
  return {0x7E,
          0x86,
          0x02,
          static_cast<UINT8>(command[0]),
          static_cast<UINT8>(command[1]),
          '0',
          '0',
          0x00,
          0x03,
          0x00,
          0x00,
          0x7E};
}

// The parser's answer to a command that changes nothing.
Bytes Expected(const std::string& command) {
  Bytes b(WLAN_MFG_BUFFER_SIZE, 0);
  const Bytes w = Wire(command);
  std::copy(w.begin() + 1, w.end(), b.begin());
  b.resize(static_cast<size_t>(WlanMFGCommandParser(b.data())));
  return b;
}

void Feed(const Bytes& bytes, size_t from, size_t to) {
  SIO_PortReceive(bytes.data() + from, to - from);
}
void FeedByteByByte(const Bytes& bytes) {
  for (size_t i = 0; i < bytes.size(); ++i) Feed(bytes, i, i + 1);
}

// What the port sent once `count` bytes have gone out (the parser's waits
// run on the serial-port task first).
Bytes SentWhen(size_t count) {
  for (int tick = 0; tick < 4096 && SIO_PortSent().size() < count; ++tick) OSTASK_Sleep(1);
  return SIO_PortSent();
}

TEST(WlanMfg, SerialPortCollectsFramesByteByByte) {
  RunWithWlan([] {
    SIO_Run();  // the test mode's start handed the parser to the task
    const Bytes te = Expected("TE"), ra = Expected("RA");
    TASK_ASSERT(ASSERT_EQ(te.size(), 12u));
    SIO_PortClearSent();

    // Stray bytes before the "~", a 0x86 that no "~" opens, then a frame
    // that arrives one byte a read: answered byte by byte on the port.
    FeedByteByByte({'x', 0x86, 0x02, 'A'});
    FeedByteByByte(Wire("TE"));
    EXPECT_EQ(SentWhen(te.size()), te);
    EXPECT_EQ(SIO_PortWrites(), te.size());

    // A frame split over two reads, the second also carrying the next
    // frame, whose opening "~" is the first one's closing flag.
    SIO_PortClearSent();
    Bytes two = Wire("TE");
    const Bytes next = Wire("RA");
    two.insert(two.end(), next.begin() + 1, next.end());
    Feed(two, 0, 5);
    Feed(two, 5, two.size());
    Bytes both = te;
    both.insert(both.end(), ra.begin(), ra.end());
    EXPECT_EQ(SentWhen(both.size()), both);

    // A frame with no "~" within the buffer's 64 bytes is dropped; the
    // next frame is answered.
    SIO_PortClearSent();
    Bytes longFrame = {0x7E, 0x86, 0x02, 'T', 'E', '0', '0'};
    longFrame.resize(1 + SIO_MFG_FRAME_SIZE + 6, '1');
    longFrame.push_back(0x7E);
    FeedByteByByte(longFrame);
    FeedByteByByte(Wire("RA"));
    EXPECT_EQ(SentWhen(ra.size()), ra);
    // A frame of exactly 64 bytes, its "~" the last, still fits.
    SIO_PortClearSent();
    Bytes full = {0x7E, 0x86, 0x02, 'R', 'A', '0', '0'};
    full.resize(SIO_MFG_FRAME_SIZE, '1');
    full.push_back(0x7E);
    Feed(full, 0, full.size());
    EXPECT_EQ(SentWhen(ra.size()), ra);
  });
}

}  // namespace
