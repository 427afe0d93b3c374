// Tests of the WLAN port against the host-driver model (host/hw/wlandrv):
// power-on with the MAC check, the power states, connects with the chip's
// supplicant (parameters, the join and key orders, time-outs, the failure
// map), scans and their report, frame routing, the debug command line, the
// external supplicant's command line and events, WPS enrolment, the server
// certificate chain and the radio test functions.
#include <openssl/evp.h>
#include <openssl/x509.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "BoardFlash.h"
#include "Capture.h"
#include "FileMgr.h"
#include "FmTestFiles.h"
#include "Harness.h"
#include "NvBackup.h"
#include "OemWlanSecurity.h"
#include "OemWlanTestMode.h"
#include "OemWlanZv.h"
#include "PlatformTask.h"
#include "SecCertMgr.h"
#include "wlandrv/WlanDriver.h"

namespace {

using Strings = std::vector<std::string>;

std::vector<std::string>* gEvents = nullptr;

void RecordEvent(int event, int p1, int p2, void*) {
  gEvents->push_back(std::to_string(event) + ":" + std::to_string(p1) + ":" + std::to_string(p2));
}

const UINT8 kNvMac[6] = {0x00, 0x90, 0x4C, 0x01, 0x02, 0x03};

class Wlan : public ::testing::Test {
 protected:
  std::unique_ptr<hostnand::NandChip> nand_ = boardflash::MakeFormatted();
};

// The platform with the port's log lines captured, a RAM volume with the
// chip's files, the driver model, the port initialised with a recording
// event callback.
void Boot(bool withNvMac = true) {
  StartTestMainTask();
  // The port's log lines are captured, so that tests can read what it logs.
  _SysSetDebugLevel(SYS_DEBUG_LEVEL_MIDDLE);
  gSysDebugConfig.diagnoseInfo[MID_WLANOEM].debugCases = 0xFFFF;
  TASK_ASSERT(ASSERT_TRUE(fmfiles::MountRamRootWithWlanChipFiles()));
  if (withNvMac) TASK_ASSERT(ASSERT_EQ(1, Flash_Write_NV_Data(kNvMac, NV_WLAN)));
  wlandrv::Reset();
  if (gEvents == nullptr) gEvents = new std::vector<std::string>();
  gEvents->clear();
  TASK_ASSERT(ASSERT_TRUE(OemWlanInit()));
  TASK_ASSERT(ASSERT_TRUE(OemWlanRegisterDongleEventHandler(RecordEvent)));
  harness::MarkHeapBaseline();
  harness::ExpectHeapBlocksLeft("FmRamFileSys.cpp");
}

void BootOn() {
  Boot();
  TASK_ASSERT(ASSERT_TRUE(OemWlanPowerOn(OEM_WLAN_BOOT_MODE_NORMAL)));
  wlandrv::ClearTrace();
}

OemWlanConnectInfo Info(UINT8 auth, UINT8 enc, const char* key = "", UINT8 wepLen = 0,
                        UINT8 wepIndex = 1) {
  OemWlanConnectInfo info;
  std::memset(&info, 0, sizeof info);
  std::snprintf(info.ssid, sizeof info.ssid, "HomeNet");
  info.secInfo.authMode = auth;
  info.secInfo.encryptionMode = enc;
  std::snprintf(info.secInfo.shareKey.aes.key, sizeof info.secInfo.shareKey.aes.key, "%s", key);
  std::snprintf(info.secInfo.shareKey.tkip.key, sizeof info.secInfo.shareKey.tkip.key, "%s", key);
  std::snprintf(info.secInfo.shareKey.wep.value, sizeof info.secInfo.shareKey.wep.value, "%s", key);
  info.secInfo.shareKey.wep.keyLength = wepLen;
  info.secInfo.shareKey.wep.keyIndex = wepIndex;
  return info;
}

WlDrvEvent Ev(UINT32 type, UINT32 status = 0, UINT32 reason = 0, UINT16 flags = 0) {
  WlDrvEvent e{};
  e.event_type = type;
  e.status = status;
  e.reason = reason;
  e.flags = flags;
  return e;
}

std::string Connected() { return "1:0:0"; }

// ---- Power --------------------------------------------------------------------------------------

TEST_F(Wlan, PowerOnWritesANewMacWhenNvHasNone) {
  RunInKernel([] {
    Boot(false);
    EXPECT_TRUE(OemWlanPowerOn(OEM_WLAN_BOOT_MODE_NORMAL));
    UINT8 nv[8] = {0};
    EXPECT_EQ(1, Flash_Read_NV_Data(nv, NV_WLAN));
    EXPECT_EQ(0x00, nv[0]);
    EXPECT_EQ(0x90, nv[1]);
    EXPECT_EQ(0x4C, nv[2]);
    char mac[6];
    EXPECT_TRUE(OemWlanGetPhoneMacAddress(mac));
    EXPECT_EQ(0, std::memcmp(mac, nv, 6));
    EXPECT_EQ(OEM_WLAN_POWER_ON, g_OemWlanPowerStatus);
    Strings order;
    for (const std::string& t : wlandrv::Trace())
      if (t.rfind("iovar_set(", 0) == 0 || t.rfind("wlu_set", 0) == 0 || t.rfind("HAL", 0) == 0 ||
          t.rfind("wl_drv_init", 0) == 0 || t.rfind("Tcpip", 0) == 0)
        order.push_back(t.substr(0, t.find(',') == std::string::npos ? t.size() : t.find(',')));
    EXPECT_EQ((Strings{"HAL_WLAN_Device_Init()", "wl_drv_init(/SystemFS/Driver/Wlan_zv_rte.bin",
                       "iovar_set(cur_etheraddr", "wlu_set(2", "iovar_set(event_msgs",
                       "Tcpip_Glue_Init()"}),
              order);
    EXPECT_EQ((Strings{"nmode, 0", "btc_wire, 3", "btc_mode, 1", "mpc, 0", "assoc_retry_max, 10"}),
              wlandrv::CallsOf("iovar_setint"));
    EXPECT_TRUE(OemWlanPowerOn(OEM_WLAN_BOOT_MODE_NORMAL));  // already on
    EXPECT_EQ(1u, wlandrv::CallsOf("wl_drv_init").size());
  });
}

TEST_F(Wlan, PowerOnFailsOnADifferentChipMacOrAMissingFirmware) {
  RunInKernel([] {
    Boot();
    const UINT8 other[6] = {0x02, 0, 0, 0, 0, 1};
    wlandrv::SetMacAddress(other);
    EXPECT_FALSE(OemWlanPowerOn(OEM_WLAN_BOOT_MODE_NORMAL));
    EXPECT_EQ(OEM_WLAN_POWER_OFF, g_OemWlanPowerStatus);
    char mac[6];
    EXPECT_FALSE(OemWlanGetPhoneMacAddress(mac));
    EXPECT_TRUE(wlandrv::CallsOf("wl_drv_deinit").empty());  // not powered down
    wlandrv::Reset();
    FmRemoveFile("/SystemFS/Driver/Wlan_zv_mfg.bin");
    EXPECT_FALSE(OemWlanPowerOn(OEM_WLAN_BOOT_MODE_TEST));
    EXPECT_TRUE(OemWlanPowerOn(OEM_WLAN_BOOT_MODE_NORMAL));
  });
}

TEST_F(Wlan, PowerStatesFollowTheStateMachine) {
  RunInKernel([] {
    Boot();
    EXPECT_FALSE(OemWlanDeepSleepEnter());
    EXPECT_FALSE(OemWlanPowerSaveEnter());
    EXPECT_TRUE(OemWlanPowerOff());  // already off
    TASK_ASSERT(ASSERT_TRUE(OemWlanPowerOn(OEM_WLAN_BOOT_MODE_NORMAL)));
    EXPECT_TRUE(OemWlanPowerSaveEnter());
    EXPECT_EQ(ZVWLAN_PS_PM2, g_ZvWlanInfo.PowerSaveMode);
    wlandrv::Fail("dhd:sleep");
    wlandrv::ClearTrace();
    EXPECT_TRUE(OemWlanDeepSleepEnter());
    EXPECT_EQ(OEM_WLAN_POWER_DEEP_SLEEP, g_OemWlanPowerStatus);
    EXPECT_EQ(3u, wlandrv::CallsOf("dhd_setint").size());  // three attempts
    EXPECT_EQ((Strings{"deepsleep, 1"}), wlandrv::CallsOf("iovar_setint"));
    EXPECT_TRUE(OemWlanPowerSaveExit());                     // allowed in deep sleep
    EXPECT_TRUE(OemWlanPowerOn(OEM_WLAN_BOOT_MODE_NORMAL));  // leaves deep sleep
    EXPECT_EQ(OEM_WLAN_POWER_ON, g_OemWlanPowerStatus);
    EXPECT_TRUE(OemWlanDeepSleepEnter());
    EXPECT_TRUE(OemWlanPowerOff());  // from deep sleep
    EXPECT_EQ(OEM_WLAN_POWER_OFF, g_OemWlanPowerStatus);
    EXPECT_EQ(ZVWLAN_PS_ACTIVE, g_ZvWlanInfo.PowerSaveMode);
  });
}

// The operations log their name on entry and again when they fail.
TEST_F(Wlan, OperationsLogEntryAndFailure) {
  struct Case {
    const char* name;
    BOOL (*call)();
    BOOL result;
  } cases[] = {
      {"OemWlanGetRssi",
       [] {
         long rssi = 0;
         return OemWlanGetRssi(&rssi);
       },
       FALSE},
      {"OemWlanGetPhoneMacAddress",
       [] {
         char mac[6];
         return OemWlanGetPhoneMacAddress(mac);
       },
       FALSE},
      {"OemWlanBgScanStart", [] { return OemWlanBgScanStart(); }, TRUE},
      {"OemWlanBgScanStop", [] { return OemWlanBgScanStop(); }, TRUE},
  };
  RunInKernel([&] {
    Boot();
    for (const Case& c : cases) {
      capture::Reset();
      EXPECT_EQ(c.result, c.call()) << c.name;
      std::string log;
      for (const auto& l : capture::DebugLines()) log += l.line;
      EXPECT_NE(std::string::npos, log.find(std::string(c.name) + ": Enter")) << log;
      EXPECT_EQ(c.result == FALSE, log.find(std::string(c.name) + ": Failed") != std::string::npos)
          << log;
    }
  });
}

// ---- Connect ------------------------------------------------------------------------------------

TEST_F(Wlan, ConnectParametersAreCheckedBeforeTheChipIsTouched) {
  struct Case {
    OemWlanConnectInfo info;
    int result;
  };
  RunInKernel([] {
    BootOn();
    const Case cases[] = {
        {Info(OEM_WLAN_AUTH_WPA2_PSK, OEM_WLAN_ENCRYP_AES, "1234567"), OEM_WLAN_CONNECT_INVALID},
        {Info(OEM_WLAN_AUTH_OPEN, OEM_WLAN_ENCRYP_WEP, "0123456789a", OEM_WLAN_64BITS),
         OEM_WLAN_CONNECT_INVALID},
        {Info(OEM_WLAN_AUTH_OPEN, OEM_WLAN_ENCRYP_WEP, "0123456789", OEM_WLAN_64BITS, 0),
         OEM_WLAN_CONNECT_INVALID},
        {Info(OEM_WLAN_AUTH_OPEN, OEM_WLAN_ENCRYP_WEP, "01234567zz", OEM_WLAN_64BITS),
         OEM_WLAN_CONNECT_INVALID},
        {Info(OEM_WLAN_AUTH_SHARED, OEM_WLAN_ENCRYP_AES, "12345678"), OEM_WLAN_CONNECT_INVALID},
    };
    for (const Case& c : cases) EXPECT_EQ(c.result, OemWlanConnect(&c.info));
    // A passphrase that fills its field without a terminator is too long.
    OemWlanConnectInfo full = Info(OEM_WLAN_AUTH_WPA2_PSK, OEM_WLAN_ENCRYP_AES);
    std::memset(full.secInfo.shareKey.aes.key, 'k', sizeof full.secInfo.shareKey.aes.key);
    EXPECT_EQ(OEM_WLAN_CONNECT_INVALID, OemWlanConnect(&full));
    EXPECT_TRUE(wlandrv::CallsOf("wlu_set").empty());
    // A valid connect reaches the chip without its key in any trace.
    OemWlanConnectInfo ok = Info(OEM_WLAN_AUTH_WPA2_PSK, OEM_WLAN_ENCRYP_AES, "secretpass");
    EXPECT_EQ(OEM_WLAN_CONNECT_STARTED, OemWlanConnect(&ok));
    EXPECT_EQ((Strings{"20, 1", "22, 0", "165, 128", "268, <key>", "26, HomeNet"}),
              wlandrv::CallsOf("wlu_set"));
    for (const std::string& t : wlandrv::Trace()) EXPECT_EQ(std::string::npos, t.find("secret"));
    for (const auto& l : capture::DebugLines()) EXPECT_EQ(std::string::npos, l.line.find("secret"));
    EXPECT_EQ(OEM_WLAN_CONNECT_FAILED, OemWlanConnect(&ok));  // one connect at a time
    EXPECT_FALSE(OemWlanBroadScan());                         // and no scan meanwhile
  });
}

// The connect's copies of the key are wiped when it returns, also when the
// chip refuses the key or a later setting.
TEST_F(Wlan, ConnectWipesItsKeyCopiesOnEveryPath) {
  const UINT8 wepBytes[] = {0x01, 0x23, 0x45, 0x67, 0x89};
  const char pass[] = "secretpass";
  struct Case {
    OemWlanConnectInfo info;
    std::string failing;  // "" none
    const void* secret;
    size_t secretLen;
  } cases[] = {
      {Info(OEM_WLAN_AUTH_WPA2_PSK, OEM_WLAN_ENCRYP_AES, pass), "wlu_set:268", pass, 10},
      {Info(OEM_WLAN_AUTH_WPA_PSK, OEM_WLAN_ENCRYP_TKIP, pass), "wlu_set:26", pass, 10},
      {Info(OEM_WLAN_AUTH_OPEN, OEM_WLAN_ENCRYP_WEP, "0123456789", OEM_WLAN_64BITS), "wlu_set:45",
       wepBytes, sizeof wepBytes},
      {Info(OEM_WLAN_AUTH_SHARED, OEM_WLAN_ENCRYP_WEP, "0123456789", OEM_WLAN_64BITS), "", wepBytes,
       sizeof wepBytes},
  };
  RunInKernel([&] {
    BootOn();
    for (const Case& c : cases) {
      if (!c.failing.empty()) wlandrv::Fail(c.failing);
      int result = OemWlanConnect(&c.info);
      bool holds = wlandrv::KeyRecordHolds(c.secret, c.secretLen);
      EXPECT_EQ(c.failing.empty() ? OEM_WLAN_CONNECT_STARTED : OEM_WLAN_CONNECT_FAILED, result)
          << c.failing;
      EXPECT_FALSE(holds) << c.failing;
      if (!c.failing.empty()) wlandrv::Fail(c.failing, false);
      zvwlan_connect_fail(ZVWLAN_CONN_ABORT_POWEROFF);  // end a connect that started
    }
  });
}

class WlanKeyOrder : public Wlan, public ::testing::WithParamInterface<bool> {};

TEST_P(WlanKeyOrder, WpaConnectSucceedsWhenJoinAndKeyHaveBothCome) {
  bool keyFirst = GetParam();
  RunInKernel([keyFirst] {
    BootOn();
    OemWlanConnectInfo info = Info(OEM_WLAN_AUTH_WPA2_PSK, OEM_WLAN_ENCRYP_AES, "secretpass");
    WlDrvEvent join = Ev(WLC_E_JOIN), keyed = Ev(WLC_E_PSK_SUP, WLC_E_STATUS_KEYED);
    wlandrv::SetConnectAnswer({keyFirst ? keyed : join});
    TASK_ASSERT(ASSERT_EQ(OEM_WLAN_CONNECT_STARTED, OemWlanConnect(&info)));
    wlandrv::Deliver();
    EXPECT_TRUE(gEvents->empty());
    wlandrv::InjectEvent(keyFirst ? join : keyed);
    EXPECT_EQ(Strings{Connected()}, *gEvents);
    EXPECT_TRUE(OemWlanGetConnectionStatus());
    long rssi = 0;
    EXPECT_TRUE(OemWlanGetRssi(&rssi));
    EXPECT_EQ(-55, rssi);
    wlandrv::InjectEvent(Ev(WLC_E_ROAM));
    wlandrv::InjectEvent(Ev(WLC_E_LINK, 0, 0, 0));
    EXPECT_EQ((Strings{Connected(), "7:0:0", "6:0:0"}), *gEvents);
    EXPECT_FALSE(OemWlanGetRssi(&rssi));
  });
}

INSTANTIATE_TEST_SUITE_P(Orders, WlanKeyOrder, ::testing::Values(false, true));

TEST_F(Wlan, ConnectWithoutAnswerTimesOutByItsSecurityMode) {
  RunInKernel([] {
    BootOn();
    OemWlanConnectInfo open = Info(OEM_WLAN_AUTH_OPEN, OEM_WLAN_ENCRYP_NONE);
    TASK_ASSERT(ASSERT_EQ(OEM_WLAN_CONNECT_STARTED, OemWlanConnect(&open)));
    wlandrv::WatchdogTicks(99);
    EXPECT_TRUE(gEvents->empty());
    wlandrv::WatchdogTicks(1);
    EXPECT_EQ(Strings{"2:2:2"}, *gEvents);
    gEvents->clear();
    OemWlanConnectInfo wpa = Info(OEM_WLAN_AUTH_WPA_PSK, OEM_WLAN_ENCRYP_TKIP, "secretpass");
    TASK_ASSERT(ASSERT_EQ(OEM_WLAN_CONNECT_STARTED, OemWlanConnect(&wpa)));
    wlandrv::WatchdogTicks(399);
    EXPECT_TRUE(gEvents->empty());
    wlandrv::WatchdogTicks(1);
    EXPECT_EQ(Strings{"2:2:2"}, *gEvents);
  });
}

TEST_F(Wlan, ChipEventsDuringAConnectFollowTheFailureMap) {
  struct Case {
    WlDrvEvent event;
    const char* outcome;  // "" none
  } cases[] = {
      {Ev(WLC_E_SET_SSID, WLC_E_STATUS_NO_NETWORKS), "2:3:3"},
      {Ev(WLC_E_SET_SSID, WLC_E_STATUS_FAIL), "2:3:3"},
      {Ev(WLC_E_PRUNE, 0, WLC_E_PRUNE_ENCR_MISMATCH), ""},
      {Ev(WLC_E_PRUNE, 0, WLC_E_RSN_MISMATCH), ""},
      {Ev(WLC_E_AUTH, WLC_E_STATUS_FAIL), "2:2:2"},
      {Ev(WLC_E_REASSOC, WLC_E_STATUS_TIMEOUT), "2:3:3"},
      {Ev(WLC_E_PSK_SUP, WLC_E_STATUS_FAIL), "2:2:2"},
      {Ev(WLC_E_DEAUTH_IND), "2:2:2"},
      {Ev(WLC_E_DISASSOC_IND), "2:3:3"},
      {Ev(WLC_E_DISASSOC), "2:2:2"},
  };
  RunInKernel([&] {
    BootOn();
    for (const Case& c : cases) {
      gEvents->clear();
      OemWlanConnectInfo info = Info(OEM_WLAN_AUTH_WPA2_PSK, OEM_WLAN_ENCRYP_AES, "secretpass");
      TASK_ASSERT(ASSERT_EQ(OEM_WLAN_CONNECT_STARTED, OemWlanConnect(&info)));
      wlandrv::InjectEvent(c.event);
      Strings want;
      if (c.outcome[0] != '\0') want.push_back(c.outcome);
      EXPECT_EQ(want, *gEvents) << c.event.event_type << "/" << c.event.status;
      if (c.outcome[0] == '\0') zvwlan_connect_fail(ZVWLAN_CONN_ABORT_POWEROFF);  // end it
    }
    // A handshake failure after the key is ignored.
    gEvents->clear();
    OemWlanConnectInfo info = Info(OEM_WLAN_AUTH_WPA2_PSK, OEM_WLAN_ENCRYP_AES, "secretpass");
    TASK_ASSERT(ASSERT_EQ(OEM_WLAN_CONNECT_STARTED, OemWlanConnect(&info)));
    wlandrv::InjectEvent(Ev(WLC_E_PSK_SUP, WLC_E_STATUS_KEYED));
    wlandrv::InjectEvent(Ev(WLC_E_PSK_SUP, WLC_E_STATUS_FAIL));
    EXPECT_TRUE(gEvents->empty());
    // Power-off ends the connect as disconnected.
    EXPECT_TRUE(OemWlanPowerOff());
    EXPECT_EQ(Strings{"3:0:0"}, *gEvents);
  });
}

// ---- Scan ---------------------------------------------------------------------------------------

std::vector<UINT8> RsnPskAes() {
  return {48,   20,   1, 0, 0x00, 0x0F, 0xAC, 4,    1, 0, 0x00,
          0x0F, 0xAC, 4, 1, 0,    0x00, 0x0F, 0xAC, 2, 0, 0};
}
std::vector<UINT8> WpaTkipPskThenWps() {
  return {221,  22,   0x00, 0x50, 0xF2, 1,    1,    0,    0x00, 0x50, 0xF2, 2,    1,    0,    0x00,
          0x50, 0xF2, 2,    1,    0,    0x00, 0x50, 0xF2, 2,    221,  4,    0x00, 0x50, 0xF2, 4};
}

TEST_F(Wlan, ScanReportConvertsUpTo33VisibleNetworks) {
  RunInKernel([] {
    BootOn();
    std::vector<wlandrv::AccessPoint> aps;
    wlandrv::AccessPoint hidden;
    aps.push_back(hidden);  // no SSID
    for (int i = 0; i < 40; ++i) {
      wlandrv::AccessPoint ap;
      ap.ssid = "ap" + std::to_string(i);
      ap.bssid[5] = static_cast<UINT8>(i);
      ap.channel = 1 + i % 13;
      if (i == 0) {
        ap.capability = 0x11;
        ap.ies = RsnPskAes();
      }
      if (i == 1) {
        ap.capability = 0x12;  // IBSS with privacy
        ap.ies = WpaTkipPskThenWps();
        ap.rates = {0x82, 0x16, 0x6C, 0x07};
      }
      if (i == 2) ap.capability = 0x10;  // WEP, neither ESS nor IBSS
      aps.push_back(ap);
    }
    wlandrv::SetAccessPoints(aps);
    TASK_ASSERT(ASSERT_TRUE(OemWlanBroadScan()));
    EXPECT_FALSE(OemWlanSpecificScan("x"));  // already scanning
    wlandrv::Deliver();
    EXPECT_EQ(Strings{"4:0:0"}, *gEvents);
    static OemWlanScanReport report;
    TASK_ASSERT(ASSERT_TRUE(OemWlanGetScanResult(&report)));
    EXPECT_EQ(33, report.numofStations);
    EXPECT_STREQ("ap0", report.bss[0].szSsid);
    EXPECT_STREQ("ap32", report.bss[32].szSsid);
    const OemWlanBssInfo& rsn = report.bss[0];
    EXPECT_EQ(OEM_WLAN_AUTH_WPA2_PSK, rsn.secInfo.authMode);
    EXPECT_EQ(OEM_WLAN_ENCRYP_AES, rsn.secInfo.encryptionMode);
    EXPECT_EQ(1u, rsn.radioChannel);
    EXPECT_EQ(0xFFFu, rsn.dataRate);
    EXPECT_EQ(-50, rsn.sigStrength);
    const OemWlanBssInfo& wpa = report.bss[1];
    EXPECT_EQ(OEM_WLAN_BSS_INDEPENDENT, wpa.bssType);
    EXPECT_EQ(OEM_WLAN_AUTH_WPA_PSK, wpa.secInfo.authMode);
    EXPECT_EQ(OEM_WLAN_ENCRYP_TKIP, wpa.secInfo.encryptionMode);
    EXPECT_EQ(OEM_WLAN_RATE_1M | OEM_WLAN_RATE_11M | OEM_WLAN_RATE_54M, wpa.dataRate);
    EXPECT_TRUE(wpa.isWPS);
    EXPECT_EQ(2u, 1u << 1 & wpa.radioChannel ? 2u : 0u);
    EXPECT_EQ(OEM_WLAN_BSS_INFRASTRUCTURE, report.bss[2].bssType);
    EXPECT_EQ(OEM_WLAN_ENCRYP_WEP, report.bss[2].secInfo.encryptionMode);
    EXPECT_FALSE(report.bss[2].isWPS);
  });
}

// One scan-result entry as the chip lays it out: the fixed part with the
// lengths the chip claims, then the element bytes.
std::vector<UINT8> RawEntry(const char* ssid, const std::vector<UINT8>& ies, UINT32 ieLength,
                            UINT32 length) {
  WlBssInfo bi{};
  bi.length = length;
  bi.capability = 0x1;
  bi.SSID_len = static_cast<UINT8>(std::strlen(ssid));
  std::memcpy(bi.SSID, ssid, bi.SSID_len);
  bi.chanspec = 6;
  bi.ie_length = ieLength;
  size_t size = sizeof bi + ies.size();
  std::vector<UINT8> out(length > size ? length : size, 0);
  std::memcpy(out.data(), &bi, sizeof bi);
  std::copy(ies.begin(), ies.end(), out.begin() + sizeof bi);
  return out;
}

std::vector<UINT8> RawResults(const std::vector<std::vector<UINT8>>& entries) {
  WlScanResults head{130048, 109, static_cast<UINT32>(entries.size())};
  std::vector<UINT8> out(sizeof head);
  std::memcpy(out.data(), &head, sizeof head);
  for (const auto& e : entries) out.insert(out.end(), e.begin(), e.end());
  return out;
}

TEST_F(Wlan, ScanEntriesWithMalformedLengthsAreDroppedOrReadInPlace) {
  const UINT32 kFixed = sizeof(WlBssInfo);
  const std::vector<UINT8> rsn = RsnPskAes();
  const UINT32 rsnLen = static_cast<UINT32>(rsn.size());
  struct Case {
    const char* name;
    std::vector<std::vector<UINT8>> entries;
    Strings ssids;  // of the report
    bool dropped;   // an entry was refused with a log line
  };
  const Case cases[] = {
      // Element data claimed far past the results buffer.
      {"past the buffer",
       {RawEntry("far", {}, 0x7FFFFFF0u, kFixed), RawEntry("ok", rsn, rsnLen, kFixed + 24)},
       {"ok"},
       true},
      // Element data claimed past its entry: the next entry's bytes.
      {"into the next entry",
       {RawEntry("short", {}, kFixed + 24, kFixed), RawEntry("ok", rsn, rsnLen, kFixed + 24)},
       {"ok"},
       true},
      // An entry length that leaves the next entry unaligned.
      {"unaligned next entry",
       {RawEntry("odd", {0, 1, 'x'}, 3, kFixed + 3), RawEntry("ok", rsn, rsnLen, kFixed + 24)},
       {"odd", "ok"},
       false},
  };
  RunInKernel([&] {
    BootOn();
    static OemWlanScanReport report;
    for (const Case& c : cases) {
      capture::Reset();
      wlandrv::SetRawScanResults(RawResults(c.entries));
      TASK_ASSERT(ASSERT_TRUE(OemWlanGetScanResult(&report)));
      Strings got;
      for (int i = 0; i < report.numofStations; ++i) got.push_back(report.bss[i].szSsid);
      EXPECT_EQ(c.ssids, got) << c.name;
      const OemWlanBssInfo& ok = report.bss[report.numofStations - 1];
      EXPECT_EQ(OEM_WLAN_AUTH_WPA2_PSK, ok.secInfo.authMode) << c.name;
      EXPECT_EQ(OEM_WLAN_ENCRYP_AES, ok.secInfo.encryptionMode) << c.name;
      EXPECT_EQ(rsnLen, ok.ieLength) << c.name;
      bool logged = false;
      for (const auto& l : capture::DebugLines())
        logged = logged || l.line.find("runs past its entry, dropped") != std::string::npos;
      EXPECT_EQ(c.dropped, logged) << c.name;
    }
  });
}

TEST_F(Wlan, StoppedOrTimedOutScansGiveNoLateResult) {
  RunInKernel([] {
    BootOn();
    wlandrv::SetScanCompletes(true);
    TASK_ASSERT(ASSERT_TRUE(OemWlanBroadScan()));
    EXPECT_TRUE(OemWlanScanStop());
    wlandrv::Deliver();  // the late completion
    EXPECT_TRUE(gEvents->empty());
    wlandrv::SetScanCompletes(false);
    TASK_ASSERT(ASSERT_TRUE(OemWlanBroadScan()));
    wlandrv::WatchdogTicks(100);
    EXPECT_EQ(Strings{"5:0:0"}, *gEvents);
    OemWlanConnectInfo open = Info(OEM_WLAN_AUTH_OPEN, OEM_WLAN_ENCRYP_NONE);
    TASK_ASSERT(ASSERT_EQ(OEM_WLAN_CONNECT_STARTED, OemWlanConnect(&open)));
    EXPECT_FALSE(OemWlanBroadScan());  // refused while connecting
  });
}

// ---- Frames -------------------------------------------------------------------------------------

Strings* gFrames = nullptr;
void DataCb(const UINT8*, int len) { gFrames->push_back("data:" + std::to_string(len)); }
void SupCb(const UINT8*, int len) { gFrames->push_back("sup:" + std::to_string(len)); }
void WpsCb(const UINT8*, int len) { gFrames->push_back("wps:" + std::to_string(len)); }

TEST_F(Wlan, EapolFramesGoToTheEnrolleeWhileWpsRuns) {
  RunInKernel([] {
    BootOn();
    Strings frames;
    gFrames = &frames;
    std::vector<UINT8> ip(60, 0), eapol(60, 0);
    ip[12] = 0x08;
    eapol[12] = 0x88;
    eapol[13] = 0x8E;
    wlandrv::InjectFrame(ip);  // no callback: dropped
    EXPECT_TRUE(OemWlanRegisterRxFrameHandler(DataCb));
    EXPECT_FALSE(OemWlanRegisterRxFrameHandler(SupCb));
    EXPECT_TRUE(OemWlanRegisterRxSupFrameHandler(SupCb));
    wlandrv::InjectFrame(ip);
    wlandrv::InjectFrame(eapol);
    EXPECT_TRUE(OemWlanRegisterRxWPSFrameHandler(WpsCb));
    wlandrv::InjectFrame(eapol);
    EXPECT_FALSE(OemWlanUnregisterRxWPSFrameHandler(SupCb));
    EXPECT_TRUE(OemWlanUnregisterRxWPSFrameHandler(WpsCb));
    wlandrv::InjectFrame(eapol);
    EXPECT_EQ((Strings{"data:60", "sup:60", "wps:60", "sup:60"}), frames);
    EXPECT_FALSE(OemWlanTxFrame(ip.data(), 60));  // not connected
    OemWlanSetConnectionStatus(TRUE);
    EXPECT_TRUE(OemWlanTxFrame(ip.data(), 60));
    EXPECT_EQ(1u, wlandrv::SentFrames().size());
  });
}

TEST_F(Wlan, CommandLineEchoesAndHostWake) {
  RunInKernel([] {
    BootOn();
    auto run = [](std::vector<std::string> words) {
      std::vector<char*> argv;
      for (std::string& w : words) argv.push_back(w.data());
      return OemWlanExtCommand(static_cast<int>(argv.size()), argv.data());
    };
    EXPECT_FALSE(run({"wlan", "hostwake", "1", "5000"}));
    // Ports that are no number or out of 1..65535 are refused with the usage
    // line, and host wake-up stays off.
    for (const char* bad : {"http", "0", "65536", "-1", "80x", "", "99999999999999999999"}) {
      capture::Reset();
      EXPECT_FALSE(run({"wlan", "hostwake", "1", "5000", bad})) << bad;
      EXPECT_FALSE(run({"wlan", "hostwake", "1", bad, "80"})) << bad;
      std::string log;
      for (const auto& l : capture::DebugLines()) log += l.line;
      EXPECT_NE(std::string::npos,
                log.find("TCP Port is not specified (hostwake 1 srcport dstport)"))
          << bad;
      EXPECT_FALSE(g_ZvWlanInfo.bHostWakeupEnable) << bad;
      EXPECT_EQ(0, g_ZvWlanInfo.FilterSrcPort) << bad;
    }
    EXPECT_TRUE(run({"wlan", "hostwake", "1", "5000", "65535"}));
    EXPECT_EQ(65535, g_ZvWlanInfo.FilterDstPort);
    EXPECT_TRUE(run({"wlan", "hostwake", "1", "5000", "80"}));
    EXPECT_TRUE(g_ZvWlanInfo.bHostWakeupEnable);
    EXPECT_EQ(5000, g_ZvWlanInfo.FilterSrcPort);
    EXPECT_EQ(80, g_ZvWlanInfo.FilterDstPort);
    EXPECT_TRUE(run({"wlan", "status"}));  // to the wl tool
    EXPECT_EQ("wl status", wlandrv::Trace().back());
    EXPECT_TRUE(run({"wlan", "poweron"}));
    EXPECT_TRUE(run({"wlan", "poweron"}));  // "Already CLI in Mode"
    EXPECT_EQ(1u, wlandrv::CallsOf("wl_drv_init").size());
    EXPECT_TRUE(run({"wlan", "logoff"}));
    EXPECT_TRUE(run({"wlan", "hostwake", "0"}));
    EXPECT_FALSE(g_ZvWlanInfo.bHostWakeupEnable);
    // Host wake-up idle counting sets the bus-sleep flag after 201 ticks.
    g_ZvWlanInfo.bHostWakeupEnable = true;
    wlandrv::WatchdogTicks(202);
    EXPECT_EQ(ZVWLAN_SIGNAL_BUS_SLEEP, KnEventGroupFlags(g_ZvWlanInfo.hOemSignal));
    EXPECT_EQ(0u, g_ZvWlanInfo.DriverIdleCount);
  });
}

// The command line's output is echoed to the debug log: the words after one
// that names a passphrase, key, PSK or password show as "****" there, while
// the chip's tools get them as typed.
TEST_F(Wlan, CommandLineLogsNoSecret) {
  struct Case {
    Strings words;
    const char* chipLine;  // what the tool was handed
    const char* shown;     // a word that stays in the log
  } cases[] = {
      {{"wlan", "set_pmk", "secretpass"}, "wl set_pmk secretpass", "set_pmk"},
      {{"wlan", "wsec_key", "secretkey42"}, "wl wsec_key secretkey42", "wsec_key"},
      {{"wlan", "addwep", "1", "secret1234"}, "wl addwep 1 secret1234", "addwep"},
      {{"wlan", "join", "HomeNet", "key", "1:secretjoin"},
       "wl join HomeNet key 1:secretjoin",
       "HomeNet"},
      {{"wlan", "dhd", "wpa_passphrase", "secretdhd"},
       "dhd dhd wpa_passphrase secretdhd",
       "wpa_passphrase"},
  };
  RunInKernel([&] {
    BootOn();
    for (Case& c : cases) {
      capture::Reset();
      std::vector<char*> argv;
      for (std::string& w : c.words) argv.push_back(w.data());
      EXPECT_TRUE(OemWlanExtCommand(static_cast<int>(argv.size()), argv.data())) << c.chipLine;
      EXPECT_EQ(c.chipLine, wlandrv::Trace().back());
      std::string log;
      for (const auto& l : capture::DebugLines()) log += l.line;
      EXPECT_EQ(std::string::npos, log.find("secret")) << log;
      EXPECT_NE(std::string::npos, log.find("****")) << log;
      EXPECT_NE(std::string::npos, log.find(c.shown)) << log;
      EXPECT_NE(std::string::npos, log.find(std::string("ZvWl ") + c.words[1] + " Success")) << log;
    }
  });
}

// The command line's own power-on: its event mask 0x1ffefffffffffff (lowest
// byte first), and chip events logged by name without touching the port's
// connection state; the port's chip events are logged with their address.
TEST_F(Wlan, CommandLinePowerOnLogsEventsByName) {
  RunInKernel([] {
    Boot();
    std::string w0 = "wlan", w1 = "poweron";
    char* argv[] = {w0.data(), w1.data()};
    EXPECT_TRUE(OemWlanExtCommand(2, argv));
    Strings masks;
    for (const std::string& c : wlandrv::CallsOf("iovar_set"))
      if (c.rfind("event_msgs, ", 0) == 0) masks.push_back(c);
    EXPECT_EQ((Strings{"event_msgs, ffffffffffefff010000000000000000"}), masks);
    capture::Reset();
    g_ZvWlanInfo.bConnected = true;
    wlandrv::InjectEvent(Ev(WLC_E_LINK, 0, 0, 0));
    wlandrv::InjectEvent(Ev(WLC_E_PSK_SUP, WLC_E_STATUS_KEYED, 0, 0));
    std::string log;
    for (const auto& l : capture::DebugLines()) log += l.line;
    EXPECT_NE(std::string::npos, log.find("WLC_E_LINK(16)")) << log;
    EXPECT_NE(std::string::npos, log.find("WLC_E_PSK_SUP(46)")) << log;
    EXPECT_TRUE(g_ZvWlanInfo.bConnected);
    EXPECT_FALSE(g_ZvWlanInfo.bSupPSKKeyed);
    EXPECT_TRUE(gEvents->empty());
    g_ZvWlanInfo.bConnected = false;
    w1 = "poweroff";
    EXPECT_TRUE(OemWlanExtCommand(2, argv));

    EXPECT_TRUE(OemWlanPowerOn(OEM_WLAN_BOOT_MODE_NORMAL));
    capture::Reset();
    WlDrvEvent e = Ev(WLC_E_ROAM, 1, 2, 0);
    const UINT8 addr[6] = {0x00, 0x11, 0x22, 0xaa, 0xbb, 0xcc};
    std::memcpy(e.addr, addr, 6);
    wlandrv::InjectEvent(e);
    log.clear();
    for (const auto& l : capture::DebugLines()) log += l.line;
    EXPECT_NE(std::string::npos,
              log.find("event 19 flags 0x0 status 1 reason 2 addr 00:11:22:aa:bb:cc"))
        << log;
  });
}

// ---- The external supplicant --------------------------------------------------------------------

DevWlanConnectInfo Enterprise(UINT8 auth, UINT8 eapType, const char* user, const char* identity) {
  DevWlanConnectInfo info;
  std::memset(&info, 0, sizeof info);
  std::snprintf(info.ssid, sizeof info.ssid, "Corp");
  info.secInfo.authMode = auth;
  info.secInfo.encryptionMode = OEM_WLAN_ENCRYP_AES;
  DevWlanSecEap& eap = info.secInfo.shareKey.eap;
  eap.eapType = eapType;
  std::snprintf(eap.eapMethod.user, sizeof eap.eapMethod.user, "%s", user);
  std::snprintf(eap.eapMethod.identity, sizeof eap.eapMethod.identity, "%s", identity);
  return info;
}

TEST_F(Wlan, SupplicantCommandLinesByAuthentication) {
  RunInKernel([] {
    BootOn();
    EXPECT_TRUE(OemWlanSuppInit());
    DevWlanConnectInfo anon = Enterprise(OEM_WLAN_AUTH_WPA2, DEVWLAN_EAP_PEAP_MSCHAPV2, "", "");
    anon.secInfo.shareKey.eap.isValidateServerCertificate = TRUE;
    EXPECT_EQ(0, OemWlanSuppConnect(&anon));
    EXPECT_EQ((Strings{"cnClient", "-A", "eth0", "-ssid", "Corp", "-wpa2", "-aes", "-identity",
                       "anonymous", "-peap-mschapv2", "-validate", "custom"}),
              wlandrv::SupplicantArgs());
    EXPECT_TRUE(g_ZvWlanInfo.bExtSuppMode);
    EXPECT_EQ(400u, g_ZvWlanInfo.ConnectTimer);
    DevWlanConnectInfo named = Enterprise(OEM_WLAN_AUTH_WPA, DEVWLAN_EAP_TTLS_PAP, "ann", "");
    std::snprintf(named.secInfo.shareKey.eap.eapMethod.password, 16, "pw");
    EXPECT_EQ(0, OemWlanSuppConnect(&named));
    EXPECT_EQ((Strings{"cnClient", "-A", "eth0", "-ssid", "Corp", "-wpa", "-aes", "-user", "ann",
                       "-password", "pw", "-identity", "ann", "-ttls-pap"}),
              wlandrv::SupplicantArgs());
    DevWlanConnectInfo tls = Enterprise(OEM_WLAN_AUTH_WPA2, DEVWLAN_EAP_TLS, "ann", "");
    EXPECT_EQ(2, OemWlanSuppConnect(&tls));
    DevWlanConnectInfo psk = Enterprise(OEM_WLAN_AUTH_WPA_PSK, 0, "", "");
    psk.secInfo.encryptionMode = OEM_WLAN_ENCRYP_TKIP;
    std::snprintf(psk.secInfo.shareKey.tkip.key, 65, "short");
    EXPECT_EQ(2, OemWlanSuppConnect(&psk));
    std::snprintf(psk.secInfo.shareKey.tkip.key, 65, "longenough");
    psk.bssType = OEM_WLAN_BSS_INDEPENDENT;
    EXPECT_EQ(0, OemWlanSuppConnect(&psk));
    EXPECT_EQ((Strings{"cnClient", "-A", "eth0", "-ssid", "Corp", "-ibss", "-wpa-psk", "longenough",
                       "-tkip"}),
              wlandrv::SupplicantArgs());
    EXPECT_EQ(1, is_adhoc);
  });
}

TEST_F(Wlan, SupplicantEventsAndTheUserDataPause) {
  RunInKernel([] {
    BootOn();
    OemWlanSuppInit();
    DevWlanConnectInfo info = Enterprise(OEM_WLAN_AUTH_WPA2, DEVWLAN_EAP_TTLS_MSCHAPV2, "ann", "");
    TASK_ASSERT(ASSERT_EQ(0, OemWlanSuppConnect(&info)));
    wlandrv::SupplicantDataRequest();
    EXPECT_EQ(Strings{"2:2:2"}, wlandrv::ServiceEvents());
    wlandrv::WatchdogTicks(500);  // the timer waits while the user is asked
    EXPECT_TRUE(gEvents->empty());
    DevWlanSecEap answer = info.secInfo.shareKey.eap;
    std::snprintf(answer.eapMethod.password, 16, "pw");
    EXPECT_TRUE(OemWlanSuppPromptedDataReady(&answer));
    EXPECT_EQ((Strings{"ann, <password>"}), wlandrv::CallsOf("cx_data_ready_handler"));
    EXPECT_EQ(0, wlandrv::SupplicantEvent(2, 0));
    EXPECT_EQ(0, wlandrv::SupplicantEvent(3, 0));
    EXPECT_EQ(0, wlandrv::SupplicantEvent(3, 0));
    EXPECT_EQ(Strings{Connected()}, *gEvents);  // once
    EXPECT_EQ(0, wlandrv::SupplicantEvent(4, 2));
    EXPECT_EQ((Strings{"2:2:2", "2:2:2"}), wlandrv::ServiceEvents());
    EXPECT_EQ(0, is_ExtSupp_Connect);
    EXPECT_EQ(4, wlandrv::SupplicantEvent(5, 0));
    EXPECT_TRUE(OemWlanSuppDisconnect());
    EXPECT_EQ(Strings{"cnClient"}, wlandrv::SupplicantArgs());
  });
}

// The terminated event by reason, after a connection came up: only a fatal
// error tells the service, reasons 1 to 3 take the connection back, and a
// failed server-certificate check leaves nothing but its log line.
TEST_F(Wlan, SupplicantTerminatedEventByReason) {
  struct Case {
    bool certFailed;
    int reason;
    size_t serviceEvents;
    int stillConnected;
  } cases[] = {
      {false, 0, 0, 1}, {false, 1, 0, 0}, {false, 2, 1, 0},
      {false, 3, 0, 0}, {false, 9, 0, 1}, {true, 2, 0, 1},
  };
  RunInKernel([&] {
    BootOn();
    OemWlanSuppInit();
    for (const Case& c : cases) {
      wlandrv::Reset();
      OemWlanSuppInit();
      is_ExtSupp_Connect = 1;
      gIsValidationFail = c.certFailed ? 1 : 0;
      capture::Reset();
      EXPECT_EQ(0, wlandrv::SupplicantEvent(4, c.reason)) << c.reason;
      EXPECT_EQ(c.serviceEvents, wlandrv::ServiceEvents().size()) << c.reason;
      EXPECT_EQ(c.stillConnected, is_ExtSupp_Connect) << c.reason;
      std::string log;
      for (const auto& l : capture::DebugLines()) log += l.line;
      EXPECT_EQ(c.certFailed, log.find("certificate validation failed") != std::string::npos)
          << log;
    }
    gIsValidationFail = 0;
    is_ExtSupp_Connect = 0;
  });
}

TEST_F(Wlan, EapTextsThatFillTheirFieldsAreRefusedBeforeTheSupplicantRuns) {
  // Each text filled to its end with no terminator; without the check the
  // user name would run on into the password.
  auto field = [](DevWlanEapMethod& m, int f) {
    return f == 0 ? m.user : f == 1 ? m.password : m.identity;
  };
  RunInKernel([&] {
    BootOn();
    OemWlanSuppInit();
    for (int f = 0; f < 3; ++f) {  // user, password, identity
      static DevWlanConnectInfo info;
      info = Enterprise(OEM_WLAN_AUTH_WPA2, DEVWLAN_EAP_PEAP_MSCHAPV2, "ann", "");
      DevWlanEapMethod& m = info.secInfo.shareKey.eap.eapMethod;
      std::snprintf(m.password, sizeof m.password, "secretpass");
      std::memset(field(m, f), 'x', DEVWLAN_EAP_TEXT_LEN + 1);
      EXPECT_EQ(2, OemWlanSuppConnect(&info)) << f;
      EXPECT_TRUE(wlandrv::CallsOf("cx_main_args").empty()) << f;
      EXPECT_FALSE(g_ZvWlanInfo.bConnectTimerEnable) << f;
      // The user's answer to a data request is held to the same bounds.
      if (f != 2) {
        EXPECT_FALSE(OemWlanSuppPromptedDataReady(&info.secInfo.shareKey.eap)) << f;
        EXPECT_TRUE(wlandrv::CallsOf("cx_data_ready_handler").empty()) << f;
      }
    }
  });
}

// ---- WPS ----------------------------------------------------------------------------------------

wlandrv::WpsRegistrar Registrar(const char* ssid, UINT8 last, bool pushed) {
  wlandrv::WpsRegistrar r;
  r.ssid = ssid;
  r.bssid[5] = last;
  r.pbcPushed = pushed;
  std::snprintf(r.cred.ssid, sizeof r.cred.ssid, "%s", ssid);
  std::snprintf(r.cred.keyMgmt, sizeof r.cred.keyMgmt, "WPA2-PSK");
  std::snprintf(r.cred.nwKey, sizeof r.cred.nwKey, "networkkey");
  r.cred.encrType = 8;
  return r;
}

DevWlanWPSStartInfo Start(const char* ssid, UINT8 last, const char* pin) {
  DevWlanWPSStartInfo s;
  std::memset(&s, 0, sizeof s);
  std::snprintf(s.szSsid, sizeof s.szSsid, "%s", ssid);
  s.bssid[5] = last;
  std::snprintf(s.wpsPin, sizeof s.wpsPin, "%s", pin);
  return s;
}

TEST_F(Wlan, WpsPushButtonOutcomes) {
  RunInKernel([] {
    BootOn();
    DevWlanConnectInfo out;
    int cause = -1;
    wlandrv::SetWpsRegistrars({Registrar("Home", 1, true), Registrar("Neighbour", 2, true)});
    DevWlanWPSStartInfo start = Start("Home", 1, "");
    EXPECT_EQ(0, OemWlanWpsStart(&start, &out, &cause));
    EXPECT_EQ(OEM_WLAN_WPS_PBC_OVERLAP, cause);
    EXPECT_EQ(1u, wlandrv::CallsOf("wps_findAP").size());  // at once
    wlandrv::SetWpsRegistrars({Registrar("Neighbour", 2, true)});
    EXPECT_EQ(0, OemWlanWpsStart(&start, &out, &cause));
    EXPECT_EQ(OEM_WLAN_WPS_TIMEOUT, cause);
    EXPECT_FALSE(wlandrv::WpsOpen());
    wlandrv::SetWpsRegistrars({Registrar("Home", 1, true)});
    std::memset(&out, 0, sizeof out);
    EXPECT_EQ(1, OemWlanWpsStart(&start, &out, &cause));
    EXPECT_EQ(OEM_WLAN_WPS_NONE, cause);
    EXPECT_STREQ("Home", out.ssid);
    EXPECT_EQ(OEM_WLAN_AUTH_WPA2_PSK, out.secInfo.authMode);
    EXPECT_EQ(OEM_WLAN_ENCRYP_AES, out.secInfo.encryptionMode);
    EXPECT_STREQ("networkkey", out.secInfo.shareKey.aes.key);
    EXPECT_TRUE(OemWlanGetConnectionStatus());
  });
}

// The caller's SSID may fill its field without a terminator; the line that
// names it while the button waits shows the field and nothing after it.
TEST_F(Wlan, WpsWaitingLineShowsTheCallersSsidWithinItsField) {
  RunInKernel([] {
    BootOn();
    wlandrv::SetWpsRegistrars({Registrar("Neighbour", 2, true)});
    DevWlanWPSStartInfo start = Start("", 1, "");
    std::memset(start.szSsid, 'A', sizeof start.szSsid);
    std::memset(start.bssid, 'B', sizeof start.bssid);
    capture::Reset();
    DevWlanConnectInfo out;
    int cause = -1;
    EXPECT_EQ(0, OemWlanWpsStart(&start, &out, &cause));
    EXPECT_EQ(OEM_WLAN_WPS_TIMEOUT, cause);
    const std::string shown = "(ssid : " + std::string(sizeof start.szSsid, 'A') + ") found";
    bool seen = false;
    for (const auto& l : capture::DebugLines())
      seen = seen || l.line.find(shown) != std::string::npos;
    EXPECT_TRUE(seen);
  });
}

void CancelAndLoseLink(int status) {
  if (status == WPS_STATUS_SCANNING) {
    OemWlanLinkLoss();
    OemWlanWpsCancel();
  }
}

TEST_F(Wlan, WpsCancelWinsOverALinkLoss) {
  RunInKernel([] {
    BootOn();
    wlandrv::SetWpsRegistrars({Registrar("Home", 1, false)});
    DevWlanWPSStartInfo start = Start("Home", 1, "");
    wlandrv::OnWpsStatus(CancelAndLoseLink);
    DevWlanConnectInfo out;
    int cause = -1;
    EXPECT_EQ(0, OemWlanWpsStart(&start, &out, &cause));
    wlandrv::OnWpsStatus(nullptr);
    EXPECT_EQ(OEM_WLAN_WPS_CANCELLED, cause);
  });
}

TEST_F(Wlan, WpsPinFindsItsTargetAndTakesAWepCredential) {
  RunInKernel([] {
    BootOn();
    wlandrv::WpsRegistrar target = Registrar("Home", 7, false);
    std::snprintf(target.cred.keyMgmt, sizeof target.cred.keyMgmt, "SHARED");
    std::snprintf(target.cred.nwKey, sizeof target.cred.nwKey, "%s", std::string(26, 'a').c_str());
    target.cred.encrType = 2;
    target.cred.wepIndex = 3;
    wlandrv::SetWpsRegistrars({Registrar("Home", 6, false), target});
    DevWlanWPSStartInfo start = Start("Home", 7, "12345670");
    DevWlanConnectInfo out;
    std::memset(&out, 0x5A, sizeof out);
    int cause = -1;
    EXPECT_EQ(1, OemWlanWpsStart(&start, &out, &cause));
    EXPECT_EQ((Strings{"Home"}), wlandrv::CallsOf("wps_join"));
    EXPECT_EQ((Strings{"pin"}), wlandrv::CallsOf("wps_get_AP_info"));
    EXPECT_EQ(OEM_WLAN_AUTH_SHARED, out.secInfo.authMode);
    EXPECT_EQ(OEM_WLAN_ENCRYP_WEP, out.secInfo.encryptionMode);
    EXPECT_EQ(OEM_WLAN_128BITS, out.secInfo.shareKey.wep.keyLength);
    EXPECT_EQ(3, out.secInfo.shareKey.wep.keyIndex);
    EXPECT_EQ(0, out.bssid[0] | out.bssid[1] | out.bssid[2] | out.bssid[3]);
  });
}

TEST_F(Wlan, WpsCredentialTextsThatFillTheirFieldsAreReadWithinThem) {
  struct Case {
    UINT16 encrType, wepIndex;
    UINT8 encryption;  // of the connect parameters filled
  } cases[] = {
      {0xF8F8, 0xF8F8, 0x5A},  // an unknown type: the record has no zero byte at all
      {8, 0, OEM_WLAN_ENCRYP_AES},
      {2, 1, OEM_WLAN_ENCRYP_WEP},
  };
  RunInKernel([&] {
    BootOn();
    for (const Case& c : cases) {
      wlandrv::WpsRegistrar r = Registrar("Home", 1, true);
      std::memset(r.cred.ssid, 'S', sizeof r.cred.ssid);
      std::memset(r.cred.keyMgmt, 'M', sizeof r.cred.keyMgmt);
      std::memset(r.cred.nwKey, 'K', sizeof r.cred.nwKey);
      r.cred.encrType = c.encrType;
      r.cred.wepIndex = c.wepIndex;
      wlandrv::SetWpsRegistrars({r});
      DevWlanWPSStartInfo start = Start("Home", 1, "");
      static DevWlanConnectInfo out;
      std::memset(&out, 0x5A, sizeof out);
      int cause = -1;
      EXPECT_EQ(1, OemWlanWpsStart(&start, &out, &cause)) << c.encrType;
      EXPECT_EQ(std::string(OEM_WLAN_SSID_LEN, 'S'), out.ssid) << c.encrType;
      EXPECT_EQ(0x5A, out.secInfo.authMode) << c.encrType;  // no known key management
      EXPECT_EQ(c.encryption, out.secInfo.encryptionMode) << c.encrType;
      if (c.encrType == 8) {
        EXPECT_EQ(std::string(OEM_WLAN_PASSPHRASE_LEN, 'K'), out.secInfo.shareKey.aes.key);
      }
      if (c.encrType == 2) {
        EXPECT_EQ(std::string(OEM_WLAN_WEP_KEY_TEXT_LEN, 'K'), out.secInfo.shareKey.wep.value);
      }
    }
  });
}

TEST_F(Wlan, WpsModeHandlerTurnsALinkDropIntoALinkLoss) {
  RunInKernel([] {
    BootOn();
    EXPECT_TRUE(OemWlanWpsOpen(checkWpsStatus));  // the kit's open hook switches the handler
    OemWlanSetConnectionStatus(TRUE);
    WlDrvEvent e{};
    e.event_type = WLC_E_LINK;
    wlandrv::InjectEvent(e);
    EXPECT_EQ(1, gLinkLoss);
    EXPECT_FALSE(OemWlanGetConnectionStatus());
    EXPECT_TRUE(gEvents->empty());  // the normal handler did not see it
    EXPECT_FALSE(checkWpsStatus(nullptr, WPS_STATUS_SCANNING, nullptr));  // the kit stops
    OemWlanWpsClose();
    // Back in normal mode the same event is the normal handler's.
    OemWlanSetConnectionStatus(TRUE);
    wlandrv::InjectEvent(e);
    EXPECT_EQ(Strings{"6:0:0"}, *gEvents);
  });
}

// ---- Certificates -------------------------------------------------------------------------------

std::vector<UINT8> SelfSignedDer(const char* cn) {
  EVP_PKEY* key = EVP_RSA_gen(1024);
  X509* x = X509_new();
  X509_set_version(x, 2);
  ASN1_INTEGER_set(X509_get_serialNumber(x), 1);
  X509_gmtime_adj(X509_getm_notBefore(x), -3600);
  X509_gmtime_adj(X509_getm_notAfter(x), 3600L * 24 * 365 * 30);
  X509_set_pubkey(x, key);
  X509_NAME* name = X509_get_subject_name(x);
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(cn),
                             -1, -1, 0);
  X509_set_issuer_name(x, name);
  X509_sign(x, key, EVP_sha256());
  int len = i2d_X509(x, nullptr);
  std::vector<UINT8> der(static_cast<size_t>(len));
  unsigned char* p = der.data();
  i2d_X509(x, &p);
  X509_free(x);
  EVP_PKEY_free(key);
  return der;
}

TEST_F(Wlan, CertificateChainIsCollectedAndValidatedOnce) {
  RunInKernel([] {
    BootOn();
    corvane_certificate_init();
    EXPECT_FALSE(corvane_certficate_validate());  // an empty chain
    EXPECT_TRUE(corvane_certificate_validation_failed());
    corvane_certificate_init();
    EXPECT_FALSE(corvane_certificate_validation_failed());
    const UINT8 junk[4] = {1, 2, 3, 4};
    corvane_certificate_append(junk, sizeof junk);  // not a certificate
    corvane_certificate_append(junk, 0);
    EXPECT_EQ(0, corvane_certificate_chain_length());
    std::vector<UINT8> a = SelfSignedDer("a"), b = SelfSignedDer("b"), c = SelfSignedDer("c");
    for (const auto* der : {&a, &b, &c})
      corvane_certificate_append(der->data(), static_cast<int>(der->size()));
    EXPECT_EQ(3, corvane_certificate_chain_length());
    EXPECT_FALSE(corvane_certficate_validate());  // untrusted
    EXPECT_TRUE(corvane_certificate_validation_failed());
    EXPECT_EQ(0, corvane_certificate_chain_length());  // reset after validation
    // The terminated event then only logs.
    EXPECT_EQ(0, cx_event_callback(4, 2));
    EXPECT_TRUE(wlandrv::ServiceEvents().empty());
    CmHostAddTrustedRoot(a.data(), static_cast<UINT32>(a.size()));
    corvane_certificate_append(a.data(), static_cast<int>(a.size()));
    EXPECT_TRUE(corvane_certficate_validate());
    EXPECT_FALSE(corvane_certificate_validation_failed());
  });
}

// ---- Test mode ----------------------------------------------------------------------------------

OemWlanTmConfigInfoType Tm(UINT32 rate, UINT8 power) {
  OemWlanTmConfigInfoType c;
  std::memset(&c, 0, sizeof c);
  c.Channel = 7;
  c.DataRate = rate;
  c.PacketLength = 1000;
  c.NumOfFrame = 50;
  c.TxPower = power;
  c.iInterPacketDelay = 20;
  return c;
}

// The packet-engine request of the last "pkteng" variable, as hex.
std::string LastPktEng() {
  Strings sets = wlandrv::CallsOf("iovar_set");
  for (auto it = sets.rbegin(); it != sets.rend(); ++it)
    if (it->rfind("pkteng, ", 0) == 0) return it->substr(8);
  return "";
}

TEST_F(Wlan, TestModeTransmitsAndCountsReceivedFrames) {
  RunInKernel([] {
    Boot();
    TASK_ASSERT(ASSERT_TRUE(OemWlanTmPowerOn()));
    EXPECT_EQ(1u, wlandrv::CallsOf("wlmApiInit").size());
    Strings inits = wlandrv::CallsOf("wl_drv_init");
    EXPECT_EQ("/SystemFS/Driver/Wlan_zv_mfg.bin, /SystemFS/Driver/Wlan_zv_mfg_nvram.txt", inits[0]);
    wlandrv::ClearTrace();
    OemWlanTmConfigInfoType cw = Tm(54000000, 0);
    EXPECT_TRUE(OemWlanTmSetContinuousTxOn(&cw));
    EXPECT_EQ((Strings{"7"}), wlandrv::CallsOf("wlmChannelSet"));
    EXPECT_EQ((Strings{"108"}), wlandrv::CallsOf("wlmRateSet"));
    EXPECT_TRUE(wlandrv::CallsOf("wlmTxPowerSet").empty());  // 0 keeps the chip's power
    // command 1, delay 20, 0 frames (continuous), length 1000, sequence 0,
    // then the destination and source addresses.
    EXPECT_EQ("010000001400000000000000e803000000001122334455000000000000000000",
              LastPktEng().substr(0, 64));
    OemWlanTmConfigInfoType counted = Tm(7000000, 15);
    EXPECT_TRUE(OemWlanTmSetPacketTxOn(&counted));
    EXPECT_EQ("0", wlandrv::CallsOf("wlmRateSet").back());  // 7 Mbit/s is no chip rate
    EXPECT_EQ("15000", wlandrv::CallsOf("wlmTxPowerSet").back());
    EXPECT_EQ("32000000", LastPktEng().substr(16, 8));  // 50 frames
    wlandrv::Fail("iovar:pkteng");
    wlandrv::SetZvError(-17);
    EXPECT_FALSE(OemWlanTmSetPacketTxOn(&counted));
    char text[64];
    wlmLastError(text, sizeof text);
    EXPECT_STREQ("Not Associated (-17)", text);
    wlandrv::SetZvError(-39);
    wlmLastError(text, sizeof text);
    EXPECT_STREQ("Undefined error", text);
    wlandrv::Fail("iovar:pkteng", false);
    WlCounters c{};
    c.rxmulti = 90;
    c.rxbadfcs = 6;
    c.rxbadplcp = 4;
    wlandrv::SetCounters(c);
    OemWlanTmConfigInfoType r = Tm(0, 0);
    EXPECT_TRUE(OemWlanTmGetRxPerResult(&r));
    EXPECT_EQ(90u, r.iGoodFrame);
    EXPECT_EQ(10u, r.iErrorFrame);
    EXPECT_EQ(100u, r.iTotalFrame);
    EXPECT_TRUE(OemWlanTmGetRxPerResult(&r));
    EXPECT_EQ(0u, r.iGoodFrame);
    EXPECT_EQ(0u, r.iErrorFrame);
    EXPECT_TRUE(OemWlanTmSetCarrierWaveTxOn(&cw));
    EXPECT_TRUE(OemWlanTmSetCarrierWaveTxOff());
    EXPECT_EQ((Strings{"66, 1", "92, 7", "92, 0", "2, 1"}), wlandrv::CallsOf("wlu_set"));
    UINT8 mac[6];
    EXPECT_TRUE(OemWlanTmGetMacAddress(mac));
    EXPECT_EQ(0, std::memcmp(mac, kNvMac, 6));
    EXPECT_TRUE(OemWlanTmPowerOff());
  });
}

// Receiving for a packet-error rate tunes the channel unless the factory
// command already started the receiver on one, then starts the packet
// engine's receiver for the fixed destination; the stops send commands 8
// (receive) and 2 (transmit) to the same engine.
TEST_F(Wlan, TestModeReceiverStartsOnItsChannelAndBothEnginesStop) {
  RunInKernel([] {
    Boot();
    TASK_ASSERT(ASSERT_TRUE(OemWlanTmPowerOn()));
    wlandrv::ClearTrace();
    OemWlanTmConfigInfoType cfg = Tm(0, 0);
    EXPECT_TRUE(OemWlanTmSetRxPerOn(&cfg));
    EXPECT_EQ((Strings{"7"}), wlandrv::CallsOf("wlmChannelSet"));
    // command 4, no delay, frames or length, sequence 0, then the addresses.
    EXPECT_EQ("0400000000000000000000000000000000001122334455000000000000",
              LastPktEng().substr(0, 58));
    EXPECT_TRUE(OemWlanTmSetRxPerOff());
    EXPECT_EQ("08000000", LastPktEng().substr(0, 8));
    EXPECT_TRUE(OemWlanTmSetPacketTxOff());
    EXPECT_EQ("02000000", LastPktEng().substr(0, 8));
    EXPECT_TRUE(OemWlanTmSetContinuousTxOff());
    EXPECT_EQ("02000000", LastPktEng().substr(0, 8));

    wlandrv::ClearTrace();
    WlanMfgRxStartFlag = 1;
    EXPECT_TRUE(OemWlanTmSetRxPerOn(&cfg));
    WlanMfgRxStartFlag = 0;
    EXPECT_TRUE(wlandrv::CallsOf("wlmChannelSet").empty());
    EXPECT_EQ("04000000", LastPktEng().substr(0, 8));
    EXPECT_TRUE(OemWlanTmPowerOff());
  });
}

}  // namespace
