// Data-call statistics on their registry file "/Registry/ProtoStat.ini": a
// file of the current layout read at start, one of another version
// rewritten, the reset of each kind of counter in the file and in memory,
// the refusals, and a packet session over the simulated modem whose bytes
// reach the totals once and are kept in the file when the bearer ends and
// when the manager goes.
#include <functional>
#include <string>

#include "DevPhoneStatus.h"
#include "DevUsb.h"
#include "FmTestFiles.h"
#include "ProtoTestEnv.h"
#include "Registry.h"
#include "TimeMgr.h"
#include "simmodem/DataConnApi.h"

using namespace prototest;

namespace {

constexpr const char* kStatFile = "/Registry/ProtoStat.ini";
constexpr const char* kStatKeys[6] = {"LastCallDuration",  "LastSentDataSize",
                                      "LastRcvdDataSize",  "TotalCallDuration",
                                      "TotalSentDataSize", "TotalRcvdDataSize"};

// A statistics file of the given version with the values base+1 to base+6
// in both sections (packet base 0, circuit base 10).
std::string StatFileText(int version) {
  std::string t = "[Version]\nVersion=" + std::to_string(version) + "\n";
  const char* sections[2] = {"OpModePS", "OpModeCS"};
  for (int m = 0; m < 2; ++m) {
    t += std::string("[") + sections[m] + "]\n";
    for (int k = 0; k < 6; ++k)
      t += std::string(kStatKeys[k]) + "=" + std::to_string(m * 10 + k + 1) + "\n";
  }
  return t;
}

std::vector<UINT32> Counters(const ProtoStatInfo& s) {
  return {s.lastCallDuration,  s.lastSentDataSize,  s.lastRcvdDataSize,
          s.totalCallDuration, s.totalSentDataSize, s.totalRcvdDataSize};
}

// The six keys of a section as the file holds them now (-1 for a key that
// is missing).
std::vector<UINT32> FileCounters(const char* section) {
  HReg h = RegLoad(kStatFile, REG_LOAD_READ);
  std::vector<UINT32> out;
  for (const char* key : kStatKeys) {
    INT32 v = -1;
    if (h == INVALID_HOBJ || !RegGetInt(h, section, key, &v)) v = -1;
    out.push_back((UINT32)v);
  }
  if (h != INVALID_HOBJ) RegUnload(h);
  return out;
}

TEST(ProtoStat, CountersOfTheCurrentFileAreReadAtStart) {
  RunProtoWithFiles([] { ASSERT_TRUE(fmfiles::WriteFile(kStatFile, StatFileText(1))); },
                    [] {
                      ProtoStatInfo ps, cs;
                      ASSERT_TRUE(ProtoGetStatInfo(OP_MODE_PS, &ps));
                      ASSERT_TRUE(ProtoGetStatInfo(OP_MODE_CS, &cs));
                      EXPECT_EQ(Counters(ps), (std::vector<UINT32>{1, 2, 3, 4, 5, 6}));
                      EXPECT_EQ(Counters(cs), (std::vector<UINT32>{11, 12, 13, 14, 15, 16}));
                      EXPECT_FALSE(ps.bContinuous);
                    });
}

TEST(ProtoStat, FileOfAnotherVersionIsRewrittenAndCountsFromZero) {
  RunProtoWithFiles([] { ASSERT_TRUE(fmfiles::WriteFile(kStatFile, StatFileText(2))); },
                    [] {
                      ProtoStatInfo ps;
                      ASSERT_TRUE(ProtoGetStatInfo(OP_MODE_PS, &ps));
                      EXPECT_EQ(Counters(ps), std::vector<UINT32>(6, 0));
                      HReg h = RegLoad(kStatFile, REG_LOAD_READ);
                      INT32 version = 0;
                      EXPECT_TRUE(RegGetInt(h, "Version", "Version", &version));
                      EXPECT_EQ(version, 1);
                      RegUnload(h);
                    });
}

TEST(ProtoStat, ResetClearsTheChosenCountersInFileAndMemory) {
  // Which of the six counters each kind clears.
  const struct {
    ProtoStatType type;
    std::vector<bool> cleared;
  } kCases[] = {
      {PROTO_STAT_ALL, {1, 1, 1, 1, 1, 1}},
      {PROTO_STAT_CALL_DURATION, {1, 0, 0, 1, 0, 0}},
      {PROTO_STAT_SENT_SIZE, {0, 1, 0, 0, 1, 0}},
      {PROTO_STAT_RCVD_SIZE, {0, 0, 1, 0, 0, 1}},
      {PROTO_STAT_LAST_CALL_DURATION, {1, 0, 0, 0, 0, 0}},
      {PROTO_STAT_LAST_SENT_SIZE, {0, 1, 0, 0, 0, 0}},
      {PROTO_STAT_LAST_RCVD_SIZE, {0, 0, 1, 0, 0, 0}},
      {PROTO_STAT_TOTAL_CALL_DURATION, {0, 0, 0, 1, 0, 0}},
      {PROTO_STAT_TOTAL_SENT_SIZE, {0, 0, 0, 0, 1, 0}},
      {PROTO_STAT_TOTAL_RCVD_SIZE, {0, 0, 0, 0, 0, 1}},
  };
  RunProtoWithFiles(NoSetup, [&] {
    for (const auto& c : kCases) {
      for (ProtoOpMode mode : {OP_MODE_PS, OP_MODE_CS}) {
        const char* section = mode == OP_MODE_PS ? "OpModePS" : "OpModeCS";
        int base = mode == OP_MODE_PS ? 0 : 10;
        HReg h = pProtoMgr->hRegStatInfo;
        ProtoStatInfo& mem = pProtoMgr->statInfo[mode == OP_MODE_PS ? 0 : 1];
        UINT32* fields[6] = {&mem.lastCallDuration,  &mem.lastSentDataSize,
                             &mem.lastRcvdDataSize,  &mem.totalCallDuration,
                             &mem.totalSentDataSize, &mem.totalRcvdDataSize};
        std::vector<UINT32> expect;
        for (int k = 0; k < 6; ++k) {
          *fields[k] = base + k + 1;
          RegSetInt(h, section, kStatKeys[k], base + k + 1);
          expect.push_back(c.cleared[k] ? 0 : base + k + 1);
        }
        RegFlush(h);
        ASSERT_TRUE(ProtoResetStatInfo(mode, c.type)) << c.type;
        ProtoStatInfo got;
        ASSERT_TRUE(ProtoGetStatInfo(mode, &got));
        EXPECT_EQ(Counters(got), expect) << "type " << c.type << " mode " << mode;
        EXPECT_EQ(FileCounters(section), expect) << "type " << c.type << " mode " << mode;
      }
    }
  });
}

TEST(ProtoStat, RefusalsSetTheirErrors) {
  RunProtoWithFiles(NoSetup, [] {
    ProtoStatInfo s;
    const struct {
      const char* what;
      std::function<BOOL()> call;
      ProtoError error;
    } kCases[] = {
        {"no record", [] { return ProtoGetStatInfo(OP_MODE_PS, nullptr); },
         PROTO_ERROR_INVALID_PARAM},
        {"WLAN keeps none", [&] { return ProtoGetStatInfo(OP_MODE_WLAN, &s); },
         PROTO_ERROR_INVALID_OP_MODE},
        {"reset of WLAN", [] { return ProtoResetStatInfo(OP_MODE_WLAN, PROTO_STAT_ALL); },
         PROTO_ERROR_INVALID_OP_MODE},
        {"unknown kind", [] { return ProtoResetStatInfo(OP_MODE_PS, (ProtoStatType)10); },
         PROTO_ERROR_INVALID_PARAM},
    };
    for (const auto& c : kCases) {
      SysSetLastError(0);
      EXPECT_FALSE(c.call()) << c.what;
      EXPECT_EQ(SysGetLastError(), (UINT32)c.error) << c.what;
    }
  });
}

int DataCallEvents(INT32 event) {
  int n = 0;
  for (const ProtoEvent& e : gCallbackEvents)
    if (e.type == PROTO_DATACALL_SERVICE && e.event == event && e.param == OP_MODE_PS) ++n;
  return n;
}

TEST(ProtoStat, PacketSessionBytesReachTheTotalsOnceAndTheFile) {
  RunBearer(
      [] {
        HProtoAccount web = MakeAccount("Web", "internet");
        HProtocol h = ProtoRegisterClient(PROTO_EVENT_CLASS_BEARER | PROTO_EVENT_CLASS_MODEM,
                                          RecordingCallback, "Stat");
        ASSERT_TRUE(ProtoSetNetworkInfo(h, web));
        ASSERT_TRUE(ProtoStartNetwork(h));
        PassHandling(1000);
        ASSERT_EQ(pProtoMgr->contextInfo[0].protoState, PROTO_STATE_STARTED);
        EXPECT_EQ(DataCallEvents(2), 1);  // the modem client sees the call in service

        // Counted continuously while the bearer runs.
        SimDataAddTraffic(1, 100, 200);
        ProtoStatInfo s;
        ASSERT_TRUE(ProtoGetStatInfo(OP_MODE_PS, &s));
        EXPECT_EQ(s.lastSentDataSize, 100u);
        EXPECT_EQ(s.totalSentDataSize, 100u);
        EXPECT_EQ(s.totalRcvdDataSize, 200u);
        EXPECT_TRUE(s.bContinuous);
        SimDataAddTraffic(1, 50, 60);
        ASSERT_TRUE(ProtoGetStatInfo(OP_MODE_PS, &s));
        EXPECT_EQ(s.lastSentDataSize, 150u);
        EXPECT_EQ(s.totalSentDataSize, 150u);
        EXPECT_EQ(s.totalRcvdDataSize, 260u);

        // Bytes nobody asked for are counted at the stop, the others not again.
        SimDataAddTraffic(1, 10, 10);
        ASSERT_TRUE(ProtoStopNetwork(h));
        PassHandling(1000);
        ASSERT_EQ(pProtoMgr->contextInfo[0].protoState, PROTO_STATE_STOPPED);
        ASSERT_TRUE(ProtoGetStatInfo(OP_MODE_PS, &s));
        EXPECT_EQ(s.lastSentDataSize, 160u);
        EXPECT_EQ(s.lastRcvdDataSize, 270u);
        EXPECT_EQ(s.totalSentDataSize, 160u);
        EXPECT_EQ(s.totalRcvdDataSize, 270u);
        EXPECT_FALSE(s.bContinuous);
        EXPECT_EQ(DataCallEvents(0), 1);  // no data call any more
        std::vector<UINT32> file = FileCounters("OpModePS");
        EXPECT_EQ(file[1], 160u);
        EXPECT_EQ(file[4], 160u);
        EXPECT_EQ(file[5], 270u);

        // A second session adds to the totals; the manager's end writes them.
        ASSERT_TRUE(ProtoSetNetworkInfo(h, web));  // the ended bearer took the account along
        ASSERT_TRUE(ProtoStartNetwork(h));
        PassHandling(1000);
        SimDataAddTraffic(1, 5, 7);
        ASSERT_TRUE(ProtoGetStatInfo(OP_MODE_PS, &s));
        EXPECT_EQ(s.totalSentDataSize, 165u);
        EXPECT_EQ(s.totalRcvdDataSize, 277u);
        SimDataAddTraffic(1, 1, 1);
      },
      NoSetup,
      [] {
        // The manager went down with the call running: its end counted the
        // last bytes and wrote the packet keys.
        std::vector<UINT32> file = FileCounters("OpModePS");
        EXPECT_EQ(file[4], 166u);
        EXPECT_EQ(file[5], 278u);
      });
}

// A circuit call is counted when its stop is asked for: its duration from
// its start, its own byte counters once (the stop confirmation adds them
// no second time), and the circuit keys of the file; looking at the
// counters during the call counts nothing. Circuit starts are
// refused, so the running call is a packet call turned into one.
TEST(ProtoStat, CircuitCallIsSavedOnceWhenItsStopIsAskedFor) {
  RunBearer([] {
    HProtoAccount web = MakeAccount("Web", "internet");
    HProtocol h = ProtoRegisterClient(PROTO_EVENT_CLASS_BEARER, RecordingCallback, "Csd");
    const ULONG kStart = 3800000000u;  // the clock set, as the network sets it
    TmSetTime(kStart);
    ASSERT_TRUE(ProtoSetNetworkInfo(h, web));
    ASSERT_TRUE(ProtoStartNetwork(h));
    PassHandling(1000);
    ProtoContextInfo& ctx = pProtoMgr->contextInfo[0];
    ASSERT_EQ(ctx.protoState, PROTO_STATE_STARTED);
    ctx.netInfo.opMode = OP_MODE_CS;
    ASSERT_TRUE(__ProtoSendData(OP_MODE_CS, PROTO_TYPE_IP, ctx.contextID, nullptr, 300));
    ASSERT_TRUE(__ProtoReceiveDataInd(OP_MODE_CS, PROTO_TYPE_IP, ctx.contextID, nullptr, 500));
    // Looking at the counters during the call shows its bytes so far and
    // counts nothing: the totals take the call once, at its end.
    for (int look = 0; look < 2; ++look) {
      ProtoStatInfo during;
      ASSERT_TRUE(ProtoGetStatInfo(OP_MODE_CS, &during));
      EXPECT_EQ(during.lastSentDataSize, 300u) << look;
      EXPECT_EQ(during.totalSentDataSize, 300u) << look;
      EXPECT_EQ(during.totalRcvdDataSize, 500u) << look;
      EXPECT_EQ(during.totalCallDuration, 0u) << look;
    }
    TmSetTime(kStart + 60);  // a minute later
    ASSERT_TRUE(ProtoStopNetwork(h));
    const ProtoStatInfo& s = pProtoMgr->statInfo[1];
    EXPECT_GE(s.lastCallDuration, 60u);
    EXPECT_LT(s.lastCallDuration, 70u);
    EXPECT_EQ(s.totalCallDuration, s.lastCallDuration);
    PassHandling(1000);  // the modem confirms the stop
    ASSERT_EQ(ctx.protoState, PROTO_STATE_STOPPED);
    EXPECT_EQ(s.lastSentDataSize, 300u);
    EXPECT_EQ(s.totalSentDataSize, 300u);
    EXPECT_EQ(s.totalRcvdDataSize, 500u);
    std::vector<UINT32> file = FileCounters("OpModeCS");
    EXPECT_EQ(file[0], s.lastCallDuration);
    EXPECT_EQ(file[4], 300u);
    EXPECT_EQ(file[5], 500u);
  });
}

// The PC modem's connection opens the USB service of the PC-browsing
// packets and its end closes it; the modem clients hear each state.
TEST(ProtoStat, PcModemServiceOpensAndClosesTheUsbService) {
  RunProto([] {
    HProtocol h = ProtoRegisterClient(PROTO_EVENT_CLASS_MODEM, RecordingCallback, "Pcm");
    ASSERT_NE(h, INVALID_HOBJ);
    gCallbackEvents.clear();
    const struct {
      INT32 state;
      INT32 event;
      BOOL usbOpen;
    } kSteps[] = {
        {PSV_PCB_PLUGGEDIN, PROTO_MODEMSERVICE_PLUGGEDIN, FALSE},
        {PSV_PCB_CONNECTING, PROTO_MODEMSERVICE_CONNECTING, TRUE},
        {PSV_PCB_CONNECTED, PROTO_MODEMSERVICE_CONNECTED, TRUE},
        {PSV_PCB_DISCONNECTING, PROTO_MODEMSERVICE_DISCONNECTING, TRUE},
        {PSV_PCB_DISCONNECTED, PROTO_MODEMSERVICE_DISCONNECTED, FALSE},
        {PSV_PCB_PULLEDOUT, PROTO_MODEMSERVICE_PULLEDOUT, FALSE},
    };
    for (const auto& step : kSteps) {
      ProtoModemServiceInfo info{2, OP_MODE_PS, step.state};
      ASSERT_TRUE(__ProtoReceiveModemServiceInd(&info)) << step.state;
      EXPECT_EQ(PhsGetStatus(PS_PCBROWSING), step.state);
      EXPECT_EQ(UsbSvcCheck(USB_PACKET_PCBROWSING), step.usbOpen) << step.state;
      ASSERT_FALSE(gCallbackEvents.empty());
      EXPECT_EQ(gCallbackEvents.back().type, PROTO_MODEM_SERVICE);
      EXPECT_EQ(gCallbackEvents.back().event, step.event);
      EXPECT_EQ(gCallbackEvents.back().param, 2u * 65536 + OP_MODE_PS);
    }
    ProtoModemServiceInfo idle{2, OP_MODE_PS, PSV_PCB_IDLE};
    EXPECT_FALSE(__ProtoReceiveModemServiceInd(&idle));
    EXPECT_FALSE(__ProtoReceiveModemServiceInd(nullptr));
  });
}

}  // namespace
