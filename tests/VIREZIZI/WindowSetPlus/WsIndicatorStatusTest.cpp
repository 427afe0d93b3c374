// The indicator's status derivations and picture choice: tables of phone
// status -> summary state (battery, packet service, call, sync,
// connectivity), the message-indication record, tables of phone status ->
// picture index for every item kind, the signal level's one-step moves,
// and the input-mode picture index.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CWsIndicator.h"
#include "CWsIndicatorLoadBitmap.h"
#include "CWsWinSet.h"
#include "NvItemIds.h"
#include "NvMgr.h"
#include "RsrcMgr.h"
#include "WsIndicatorStatus.h"
#include "WsIndicatorTestSupport.h"
#include "WsTestRig.h"

namespace {

using namespace wstest;
using namespace wsinditest;

// A phone status to set: an item, a network application's state or
// extended state, or an accessory.
struct Ps {
  // The kind decides which id space `id` belongs to: PS_ items for kItem, PHS_NET_APP_
  // applications for kApp and kAppEx, PS_DEV_ accessories for kDev. The same number can mean
  // different things under two kinds, so the four helpers below build the pair.
  enum Kind { kItem, kApp, kAppEx, kDev } kind;
  int id;
  int value;
};
Ps Item(int id, int v) { return {Ps::kItem, id, v}; }
Ps App(int id, int v) { return {Ps::kApp, id, v}; }
Ps AppEx(int id, int v) { return {Ps::kAppEx, id, v}; }
// An accessory is either in or out, so the bool becomes 1 or 0 and the table rows read as a list
// of plain facts.
Ps Dev(int id, bool in) { return {Ps::kDev, id, in ? 1 : 0}; }

// Works through the list in order and adds to whatever is already set, so for a repeated item the
// later entry wins. It clears nothing: callers that need a known start call ResetPhoneStatus
// first, and the battery test uses the adding on purpose to change one flag while the USB plug
// stays in.
void Apply(const std::vector<Ps>& list) {
  for (const Ps& p : list) {
    switch (p.kind) {
      case Ps::kItem:
        IndiSetPs(p.id, p.value);
        break;
      case Ps::kApp:
        // The value is narrowed to UINT8 here and in the extended case, so states given through
        // App and AppEx must lie in 0 to 255; a larger one would be cut to its low byte.
        PhsSetNetAppStatus(p.id, (UINT8)p.value);
        break;
      case Ps::kAppEx:
        PhsSetNetAppExStatus(p.id, (UINT8)p.value);
        break;
      case Ps::kDev:
        // Accessories are written straight into the devPhs record. An id other than these two
        // changes nothing, so a row with a new accessory needs its own line here.
        if (p.id == PS_DEV_TA) devPhs.psDev.bIsTaInserted = p.value;
        if (p.id == PS_DEV_USB) devPhs.psDev.bIsUsbInserted = p.value;
        break;
    }
  }
}

// A clean store for the items the indicator reads.
void ResetPhoneStatus() {
  // Rows of the tables run one after another in one store, so an item set by a row but absent from
  // this list would leak into the next row. Add new items here when a table starts to use them.
  // PS_BATTLEVEL is not in the list: the battery level survives a reset, and the battery test
  // writes it for every row.
  for (int item : {PS_MODETYPE,
                   PS_ALARM,
                   PS_MSG_FULL,
                   PS_BATTCHARGE,
                   PS_RSSI,
                   PS_ROAMING,
                   PS_IRDA,
                   PS_BLUETOOTH,
                   PS_HEADSET,
                   PS_AVHEADSET,
                   PS_PCBROWSING,
                   PS_PCSYNC,
                   PS_SVCTYPE,
                   PS_CSTYPE,
                   PS_PSTYPE,
                   PS_EXTSTORAGETYPE,
                   PS_HOMEZONE,
                   PS_DMB,
                   PS_IM,
                   PS_RDJ,
                   PS_SECURITY,
                   PS_WLAN,
                   PS_DIVERT,
                   PS_SOSTYPE,
                   PS_BGM,
                   PS_MTPBG,
                   PS_UMS,
                   PS_FMRADIO,
                   PS_SIMMODE,
                   PS_ASEMAIL_SYNC,
                   PS_WLAN_SIGNAL_LEVEL})
    IndiSetPs(item, 0);
  // Application states and accessories are not PS_ items, so the loop above cannot reach them. The
  // message record and CWsIndicatorStatus::m_bBrowser are not named here either; tests that depend
  // on those set them on their own.
  IndiClearAppsAndDevices();
}

// ---- Battery ---------------------------------------------------------------------------------

struct BatteryCase {
  // Compared against band limits, so the useful values are those on either side of a limit, such
  // as 15 and 16.
  int level;
  int charge;  // PS_BATTCHARGE
  bool charger;
  BatteryStatus expected;
};

// The on-battery rows pin the band limits: 15 is still LOW and 16 is step 0, 34 is step 0 and 35
// step 1, 64 is step 3 and 65 step 4, 84 is step 4 and 85 step 5. While charging, the digits in
// the expected name are the steps the animation runs through, so level 60 gives 345 and level 5
// gives 012345. The two rows at level 50 differ in the charger alone and expect the same
// animation, so there the charge flag decides.
const BatteryCase kBattery[] = {
    {15, PSV_BATT_NOT_CHARGING, false, BATTERY_NORMAL_LOW},
    {16, PSV_BATT_NOT_CHARGING, false, BATTERY_NORMAL_0},
    {34, 0, false, BATTERY_NORMAL_0},
    {35, 0, false, BATTERY_NORMAL_1},
    {45, 0, false, BATTERY_NORMAL_2},
    {55, 0, false, BATTERY_NORMAL_3},
    {64, 0, false, BATTERY_NORMAL_3},
    {65, 0, false, BATTERY_NORMAL_4},
    {84, 0, false, BATTERY_NORMAL_4},
    {85, 0, false, BATTERY_NORMAL_5},
    {100, PSV_BATT_CHARGING, true, BATTERY_CHARGING_FULL},
    {85, PSV_BATT_CHARGING, true, BATTERY_CHARGING_ANI_45},
    {60, PSV_BATT_CHARGING, true, BATTERY_CHARGING_ANI_345},
    {50, PSV_BATT_CHARGING, true, BATTERY_CHARGING_ANI_2345},
    {40, PSV_BATT_CHARGING, true, BATTERY_CHARGING_ANI_12345},
    {5, PSV_BATT_CHARGING, true, BATTERY_CHARGING_ANI_012345},
    {30, PSV_BATT_NOT_CHARGING, true, BATTERY_CHARGING_DISABLED_0},
    {100, PSV_BATT_NOT_CHARGING, true, BATTERY_CHARGING_DISABLED_5},
    // Charging flag without a charger counts as on battery.
    {50, PSV_BATT_CHARGING, false, BATTERY_CHARGING_ANI_2345},
};

TEST(WsIndicatorStatus, BatteryStateFollowsLevelChargerAndChargeFlag) {
  // Two things are checked: the expectations inside the body, and that the run itself ends with
  // KN_STOP_IDLE. This body captures nothing because kBattery has static storage; the tests with
  // local tables need [&].
  EXPECT_EQ(KN_STOP_IDLE, IndiRun([] {
              for (const BatteryCase& c : kBattery) {
                ResetPhoneStatus();
                Apply({Item(PS_BATTCHARGE, c.charge), Dev(PS_DEV_TA, c.charger)});
                // Written for every row because the reset leaves the level alone; without it a row
                // would be judged by the level of the row before.
                IndiSetPs(PS_BATTLEVEL, c.level);
                EXPECT_EQ(CWsIndicatorStatus::GetIndiBatteryStatus(), c.expected)
                    << "level " << c.level << " charge " << c.charge << " charger " << c.charger;
              }
              // From here the device state is tested, which tells apart no supply, a supply that
              // does not charge and a supply that charges. The level is still 50 from the last
              // table row.
              ResetPhoneStatus();
              EXPECT_EQ(CWsIndicatorStatus::GetIndiBatteryDeviceStatus(), BATTERY_REMOVED);
              // USB counts as a supply just as the charger does, so the state moves from REMOVED
              // to DISABLED although no TA is inserted.
              Apply({Dev(PS_DEV_USB, true), Item(PS_BATTCHARGE, PSV_BATT_NOT_CHARGING)});
              EXPECT_EQ(CWsIndicatorStatus::GetIndiBatteryDeviceStatus(), BATTERY_DISABLED);
              // No reset before this call: the USB plug from the previous step stays in, and the
              // charge flag alone turns DISABLED into ENABLED.
              Apply({Item(PS_BATTCHARGE, PSV_BATT_CHARGING)});
              EXPECT_EQ(CWsIndicatorStatus::GetIndiBatteryDeviceStatus(), BATTERY_ENABLED);
            }));
}

// ---- Packet service, call, sync, connectivity -------------------------------------------------

struct PsCase {
  const char* name;
  // An empty list stands for the state straight after ResetPhoneStatus.
  std::vector<Ps> status;
  PsStatus expected;
};

TEST(WsIndicatorStatus, PacketServiceStateTable) {
  // The rows fix an order of precedence. A transmitting or receiving MMS gives DATA_TRANSFER even
  // when the browser moves data too. The browser alone gives BROWSER_TRANSFER, but with the
  // circuit side in service the same browser state falls back to SVC_AVAILABLE. A browser in
  // OFFLINE_IDLE is passed over, so a PDP in service still yields PDP_ACTIVATED, and an
  // application that is merely connecting does not count as a transfer.
  const std::vector<PsCase> cases = {
      {"idle, no PDP", {}, WS_PS_SVC_AVAILABLE},
      {"idle, PDP up", {Item(PS_PSTYPE, PSV_CSPS_ONSERVICE)}, WS_PS_PDP_ACTIVATED},
      {"MMS transmits", {App(PHS_NET_APP_MMS, PSV_NET_APP_TX_DATA)}, WS_PS_DATA_TRANSFER},
      {"browser transfers",
       {App(PHS_NET_APP_BROWSER, PSV_NET_APP_TX_RX_DATA)},
       WS_PS_BROWSER_TRANSFER},
      {"browser transfers during a call",
       {App(PHS_NET_APP_BROWSER, PSV_NET_APP_TX_RX_DATA), Item(PS_CSTYPE, PSV_CSPS_ONSERVICE)},
       WS_PS_SVC_AVAILABLE},
      {"browser offline does not count",
       {App(PHS_NET_APP_BROWSER, PSV_NET_APP_OFFLINE_IDLE), Item(PS_PSTYPE, PSV_CSPS_ONSERVICE)},
       WS_PS_PDP_ACTIVATED},
      {"MMS decides before the browser",
       {App(PHS_NET_APP_MMS, PSV_NET_APP_RX_DATA),
        App(PHS_NET_APP_BROWSER, PSV_NET_APP_TX_RX_DATA)},
       WS_PS_DATA_TRANSFER},
      {"an application connecting",
       {App(PHS_NET_APP_JAVA, PSV_NET_APP_CONNECTING)},
       WS_PS_SVC_AVAILABLE},
  };
  EXPECT_EQ(KN_STOP_IDLE, IndiRun([&] {
              for (const PsCase& c : cases) {
                ResetPhoneStatus();
                // A static member that outlives a row and is not touched by ResetPhoneStatus.
                // Clearing it before the status is applied gives every row the same start,
                // whatever a browser row before it did.
                CWsIndicatorStatus::m_bBrowser = FALSE;
                Apply(c.status);
                // The row name is printed on failure, as the enumerator values alone would not
                // tell which row broke.
                EXPECT_EQ(CWsIndicatorStatus::GetIndiPsStatus(), c.expected) << c.name;
              }
            }));
}

struct CsCase {
  const char* name;
  std::vector<Ps> status;
  CsStatus expected;
};

TEST(WsIndicatorStatus, CallStateTable) {
  // Several rows differ in one input to show which one decides. NOSERVICE means VOICE_IMPOSSIBLE,
  // unless the phone is searching or in flight mode. An active call needs a matching service type:
  // voice with none set gives NONE, and video gives VIDEO on 3G but NONE on 2G. A voice call that
  // is ending gives VOICE_IMPOSSIBLE even without a service type. With no call agent active, a
  // circuit in service counts as VOICE, but as NONE while e-mail sends data.
  const std::vector<CsCase> cases = {
      {"nothing", {}, WS_CS_NONE},
      {"no service", {Item(PS_CSTYPE, PSV_CSPS_NOSERVICE)}, WS_CS_VOICE_IMPOSSIBLE},
      {"no service while searching",
       {Item(PS_CSTYPE, PSV_CSPS_NOSERVICE), Item(PS_SVCTYPE, PSV_NETWORK_SEARCH)},
       WS_CS_NONE},
      {"no service in flight mode",
       {Item(PS_CSTYPE, PSV_CSPS_NOSERVICE), Item(PS_MODETYPE, PSV_FLIGHT)},
       WS_CS_NONE},
      {"voice call on 2G",
       {App(PHS_NET_APP_VOICE_CALLAGENT, PSV_NET_APP_ONSERVICE), Item(PS_SVCTYPE, PSV_NETWORK_2G)},
       WS_CS_VOICE},
      {"voice call without service type",
       {App(PHS_NET_APP_VOICE_CALLAGENT, PSV_NET_APP_CONNECTING)},
       WS_CS_NONE},
      {"video call on 3G",
       {App(PHS_NET_APP_VIDEO_CALLAGENT, PSV_NET_APP_ONSERVICE), Item(PS_SVCTYPE, PSV_NETWORK_3G)},
       WS_CS_VIDEO},
      {"video call on 2G",
       {App(PHS_NET_APP_VIDEO_CALLAGENT, PSV_NET_APP_ONSERVICE), Item(PS_SVCTYPE, PSV_NETWORK_2G)},
       WS_CS_NONE},
      {"video call ending on HSDPA",
       {App(PHS_NET_APP_VIDEO_CALLAGENT, PSV_NET_APP_DISCONNECTING),
        Item(PS_SVCTYPE, PSV_NETWORK_HSDPA)},
       WS_CS_VIDEO_IMPOSSIBLE},
      {"voice call ending",
       {App(PHS_NET_APP_VOICE_CALLAGENT, PSV_NET_APP_DISCONNECTING)},
       WS_CS_VOICE_IMPOSSIBLE},
      {"circuit up", {Item(PS_CSTYPE, PSV_CSPS_ONSERVICE)}, WS_CS_VOICE},
      {"circuit up while data moves",
       {Item(PS_CSTYPE, PSV_CSPS_ONSERVICE), App(PHS_NET_APP_EMAIL, PSV_NET_APP_TX_DATA)},
       WS_CS_NONE},
      {"circuit connecting", {Item(PS_CSTYPE, PSV_CSPS_CONNECTING)}, WS_CS_VOICE},
  };
  EXPECT_EQ(KN_STOP_IDLE, IndiRun([&] {
              for (const CsCase& c : cases) {
                ResetPhoneStatus();
                Apply(c.status);
                EXPECT_EQ(CWsIndicatorStatus::GetIndiCsStatus(), c.expected) << c.name;
              }
              // Searching and flight mode both end in WS_CS_NONE, so the result cannot show which
              // path was taken. The log line proves that the flight-mode row was turned down for
              // flight mode. It is read after the loop, when all rows have run.
              EXPECT_FALSE(WsLines("not Drawing No-service icon, since it's flight mode").empty());
            }));
}

TEST(WsIndicatorStatus, SyncConnectivitySecureAndLineTables) {
  struct SyncCase {
    std::vector<Ps> status;
    SyncStatus expected;
  };
  // A connected PC browsing session wins over a PC sync that runs at the same time, as the OBEX
  // row shows. Backup and MTP upload share one result, while the device-management and download
  // values have results of their own. The USB plug shows as USB_INSERTED when nothing else is
  // active.
  const std::vector<SyncCase> sync = {
      {{}, WS_SYNC_DISCONNECTED},
      {{Item(PS_PCBROWSING, PSV_PCB_CONNECTED)}, WS_SYNC_PCBROWSING_ACTIVATED},
      {{Item(PS_PCBROWSING, PSV_PCB_CONNECTED), Item(PS_PCSYNC, PSV_PCSYNC_OBEX)},
       WS_SYNC_PCBROWSING_ACTIVATED},
      {{Item(PS_PCSYNC, PSV_PCSYNC_BACKUP)}, WS_SYNC_PCSYNC_ACTIVATED},
      {{Item(PS_PCSYNC, PSV_PCSYNC_SYNC_DM)}, WS_SYNC_DMSYNC_CONNECTED},
      {{Item(PS_PCSYNC, PSV_PCSYNC_SYNC_DM_POSTPONE)}, WS_SYNC_DMSYNC_POSTPONED},
      {{Item(PS_PCSYNC, PSV_PCSYNC_DOWNLOAD)}, WS_SYNC_REMOTE_SYNC},
      {{Item(PS_MTPBG, PSV_MTP_UPLOAD)}, WS_SYNC_PCSYNC_ACTIVATED},
      {{Dev(PS_DEV_USB, true)}, WS_SYNC_USB_INSERTED},
      {{Item(PS_ASEMAIL_SYNC, PSV_ASEMAIL_SYNC_BUSY)}, WS_SYNC_ACTIVE_EMAIL_BUSY},
  };
  struct ConnCase {
    int bt, irda;
    ConnectivityStatus expected;
  };
  // The second row sets both links: a transmitting Bluetooth hides an activated IrDA. The IrDA
  // rows therefore keep Bluetooth at 0, so that the IrDA value alone decides.
  const ConnCase conn[] = {
      {0, 0, WS_CONN_NONE},
      {PSV_BLUETOOTH_TRANSMITTING, PSV_IRDA_ACTIVATED, WS_CONN_BT_TRANSMITTING},
      {PSV_BLUETOOTH_ACTIVATED, 0, WS_CONN_BT_ACTIVATED},
      {0, PSV_IRDA_ACTIVATED, WS_CONN_IRDA_ACTIVATED},
      {0, PSV_IRDA_CONNECTED, WS_CONN_IRDA_CONNECTED},
      {0, PSV_IRDA_DISCONNECTED, WS_CONN_IRDA_DISCONNECTED},
  };
  EXPECT_EQ(KN_STOP_IDLE, IndiRun([&] {
              for (size_t i = 0; i < sync.size(); ++i) {
                ResetPhoneStatus();
                Apply(sync[i].status);
                // These rows carry no name, so the index is printed; 0 is the empty row.
                EXPECT_EQ(CWsIndicatorStatus::GetIndiSyncStauts(), sync[i].expected) << i;
              }
              for (const ConnCase& c : conn) {
                ResetPhoneStatus();
                Apply({Item(PS_BLUETOOTH, c.bt), Item(PS_IRDA, c.irda)});
                EXPECT_EQ(CWsIndicatorStatus::GetIndiConnectivityStatus(), c.expected);
              }
              // Secure mode has two independent sources, the browser's extended state and the
              // PS_SECURITY item. The reset between the two checks matters: without it the
              // browser's state could make the second check pass by itself.
              ResetPhoneStatus();
              EXPECT_FALSE(CWsIndicatorStatus::GetIndiPsSecureStatus());
              Apply({AppEx(PHS_NET_APP_BROWSER, PSV_NET_APP_EX_SECURE_MODE)});
              EXPECT_TRUE(CWsIndicatorStatus::GetIndiPsSecureStatus());
              ResetPhoneStatus();
              Apply({Item(PS_SECURITY, PSV_ON)});
              EXPECT_TRUE(CWsIndicatorStatus::GetIndiPsSecureStatus());
              // One line and no more: of the three secure queries so far, just the last ran with
              // PS_SECURITY on, so the earlier two must not write this trace.
              EXPECT_EQ(WsLines("PS_SECURITY [PSV_ON]").size(), 1u);
              ResetPhoneStatus();
              EXPECT_EQ(CWsIndicatorStatus::GetIndiALSStatus(), 0);
              Apply({AppEx(PHS_NET_APP_VOICE_CALLAGENT, PSV_NET_APP_EX_ALS_LINE_2)});
              EXPECT_EQ(CWsIndicatorStatus::GetIndiALSStatus(), 6);
            }));
}

// The sync, connectivity and battery-frame traces name the raw values by
// their enumerator names, not their numbers.
TEST(WsIndicatorStatus, TracesNameTheirInputs) {
  EXPECT_EQ(KN_STOP_IDLE, IndiRun([] {
              ResetPhoneStatus();
              // PC browsing is merely plugged in here, not connected, so it does not outrank the
              // sync as in the table above: the trace must end in WS_SYNC_PCSYNC_ACTIVATED.
              // Likewise Bluetooth is off, which leaves the IrDA value to decide.
              Apply({Item(PS_PCSYNC, PSV_PCSYNC_BACKUP), Item(PS_PCBROWSING, PSV_PCB_PLUGGEDIN),
                     Item(PS_BLUETOOTH, PSV_BLUETOOTH_OFF), Item(PS_IRDA, PSV_IRDA_CONNECTED)});
              // The results are dropped on purpose. These two calls and the picture call below are
              // made for the trace lines they write; their values are tested elsewhere.
              CWsIndicatorStatus::GetIndiSyncStauts();
              CWsIndicatorStatus::GetIndiConnectivityStatus();
              // static_cast does no check at run time, so this holds as long as the manager's
              // entry for INDI_FIXED_BATTLEVEL really is a battery item.
              auto* b = static_cast<CWsIndicatorBatteryItemInfo*>(
                  CWsIndicatorManager::GetInstance()->GetItemInfo(INDI_FIXED_BATTLEVEL));
              // The battery trace takes its values from the item's own members, not from the phone
              // status, so they are set directly. Two different values are used so that a trace
              // which mixed up the two members would fail.
              b->m_batteryStatusM = BATTERY_CHARGING_ANI_345;
              b->m_batteryDrawStatusM = BATTERY_CHARGING_ANI_4;
              CWsIndicatorLoadBitmap::GetMainIndicatorBmpIndex(b);
              // Every text must be found exactly once, so a trace that is missing, doubled or
              // printed with numbers fails. The spelling of the function names belongs to the
              // expected text and has to match the log, odd letters included.
              for (const char* line :
                   {"__WsGetIndiSyncStauts : pcSync[PSV_PCSYNC_BACKUP], "
                    "pcBrowsing[PSV_PCB_PLUGGEDIN] >> syncStatus[WS_SYNC_PCSYNC_ACTIVATED]",
                    "__WsGetIndiConnectivityStauts : BT [PSV_BLUETOOTH_OFF], IRDA "
                    "[PSV_IRDA_CONNECTED] >> connStatus[WS_CONN_IRDA_CONNECTED]",
                    "__WsMainIndicatorDrawBattery: batteryStatus = BATTERY_CHARGING_ANI_345",
                    "__WsMainIndicatorDrawBattery: batteryDrawStatus = BATTERY_CHARGING_ANI_4"})
                EXPECT_EQ(WsLines(line).size(), 1u) << line;
            }));
}

// ---- Message record ----------------------------------------------------------------------------

TEST(WsIndicatorStatus, MessageRecordKeepsTimesAndClampsVoiceStatus) {
  EXPECT_EQ(KN_STOP_IDLE, IndiRun([] {
              // Starts all zero. A time of 0 means that no message of that kind has come, which
              // the queries below rely on for the kinds not filled in.
              WsIndiMsgInfo in = {};
              // Each pair is a time and a status. The values are picked to show what the setter
              // alters: the 7 for SMS must be dropped, the -3 for voice must be raised to 0, and
              // the report pair must not arrive in the record at all.
              in.sms = {100, 7};
              in.mms = {100, 0};
              in.voice = {50, -3};
              in.report = {9, 9};
              in.blinkMsgType = PSV_MSG_SMS;
              EXPECT_TRUE(CWsIndicatorStatus::SetIndiMsgStatus(in));
              // The record is read back as a whole to compare it with what went in; `in` itself
              // stays unchanged and is reused for the next steps.
              const WsIndiMsgInfo out = CWsIndicatorStatus::GetIndiMsgStatus();
              EXPECT_EQ(out.sms.time, 100u);
              EXPECT_EQ(out.sms.msgStatus, 0);  // only voice keeps a status
              EXPECT_EQ(out.voice.msgStatus, 0);
              EXPECT_EQ(out.report.time, 0u);  // untouched
              EXPECT_EQ(CWsIndicatorStatus::GetIndiCurrentIncomingMsg(), PSV_MSG_SMS);
              // SMS and MMS at the same time: SMS is visited first and wins.
              EXPECT_EQ(CWsIndicatorStatus::GetIndiLastRecievedMsg(PSV_MSG_SMS | PSV_MSG_MMS),
                        PSV_MSG_SMS);
              // Voice has a time: it is the highest priority, reported plain.
              EXPECT_EQ(CWsIndicatorStatus::GetIndiHighestPriorityMsg(), PSV_MSG_VOICE);
              // Voice is now the newest, 300 against 100 for SMS and MMS, and its status is one of
              // the CPHS kinds. The last-received query then reports that status instead of plain
              // PSV_MSG_VOICE.
              in.voice = {300, PSV_MSG_VOICE_CPHS_2};
              CWsIndicatorStatus::SetIndiMsgStatus(in);
              EXPECT_EQ(CWsIndicatorStatus::GetIndiLastRecievedMsg(0xFFFF), PSV_MSG_VOICE_CPHS_2);
              // The mask limits the search. E-mail has time 0, so with this mask nothing
              // qualifies, although newer kinds are in the record.
              EXPECT_EQ(CWsIndicatorStatus::GetIndiLastRecievedMsg(PSV_MSG_EMAIL), PSV_MSG_NONE);
              in = {};
              // Priority and recency now point to different kinds: e-mail is newer with 6 against
              // 5, so it is the last received, yet MMS has the higher priority. The record was
              // zeroed first, since a leftover voice time of 300 would win both queries.
              in.mms = {5, 0};
              in.email = {6, 0};
              CWsIndicatorStatus::SetIndiMsgStatus(in);
              EXPECT_EQ(CWsIndicatorStatus::GetIndiHighestPriorityMsg(), PSV_MSG_MMS);
              EXPECT_EQ(CWsIndicatorStatus::GetIndiLastRecievedMsg(0xFFFF), PSV_MSG_EMAIL);
              // The record is kept between calls, and ResetPhoneStatus does not clear it; this
              // call does, after which no kind has a time left.
              EXPECT_TRUE(CWsIndicatorStatus::InitIndiMsgStatus());
              EXPECT_EQ(CWsIndicatorStatus::GetIndiHighestPriorityMsg(), PSV_MSG_NONE);
            }));
}

// ---- Picture choice ----------------------------------------------------------------------------

struct PictureCase {
  const char* name;
  WsMainIndiType type;
  std::vector<Ps> status;
  // A picture index, or one of two special values: INDI_BMP_NONE when the item has nothing to show
  // in this state, INDI_BMP_INVALID when the item type has no picture at all, as for the clock.
  INT32 expected;
  // This and the two members below have defaults, so a row that stops after the expected index
  // describes a still item.
  WsMainIndiDisplayType display = INDI_DISPLAY_FIXED;
  // The frame counter as it stands on the item. It may equal the number of frames and then wraps:
  // with 2 frames, SOS waiting shows 119 for frame 1 and 118 again for frame 2.
  int frame = 0;
  int frames = -1;
};

TEST(WsIndicatorPictures, PhoneStatusToPictureTable) {
  // Many rows come in pairs around one condition. Wi-Fi level 2 gives 148 but level 3 gives no
  // picture, so 2 is the last level with one. A card being mounted gives 74, but 75 once PS_UMS is
  // set. Without a SIM the TV level of 90 is ignored and picture 0 results. 2G has a picture while
  // data moves and none when idle, and an animated kind such as PC browsing shows nothing while
  // its item is still.
  const std::vector<PictureCase> cases = {
      {"SOS activated", INDI_PR1_SOS, {Item(PS_SOSTYPE, PSV_SOS_ACTIVATED)}, 120},
      {"SOS prewaiting", INDI_PR1_SOS, {Item(PS_SOSTYPE, PSV_SOS_PREWAITING)}, 118},
      {"SOS waiting, still", INDI_PR1_SOS, {Item(PS_SOSTYPE, PSV_SOS_WAITING)}, INDI_BMP_NONE},
      {"SOS waiting, frame 1",
       INDI_PR1_SOS,
       {Item(PS_SOSTYPE, PSV_SOS_WAITING)},
       119,
       INDI_DISPLAY_ANIMATION,
       1,
       2},
      {"SOS waiting, frame wraps",
       INDI_PR1_SOS,
       {Item(PS_SOSTYPE, PSV_SOS_WAITING)},
       118,
       INDI_DISPLAY_ANIMATION,
       2,
       2},
      {"Wi-Fi available", INDI_PR1_WIFI, {Item(PS_WLAN, PSV_WLAN_AVAILABLE)}, 145},
      {"Wi-Fi connected, level 2",
       INDI_PR1_WIFI,
       {Item(PS_WLAN, PSV_WLAN_CONNETED), Item(PS_WLAN_SIGNAL_LEVEL, 2)},
       148},
      {"Wi-Fi connected, level 3",
       INDI_PR1_WIFI,
       {Item(PS_WLAN, PSV_WLAN_CONNETED), Item(PS_WLAN_SIGNAL_LEVEL, 3)},
       INDI_BMP_NONE},
      {"roaming", INDI_PR1_ROAMING, {Item(PS_ROAMING, 1)}, 76},
      {"home zone", INDI_PR1_HOMEZONE, {Item(PS_HOMEZONE, PSV_HOMEZONE_HOME)}, 134},
      {"PC sync animates",
       INDI_PR2_SYNC,
       {Item(PS_PCSYNC, PSV_PCSYNC_SYNC)},
       36,
       INDI_DISPLAY_ANIMATION,
       2,
       3},
      {"PC browsing still", INDI_PR2_SYNC, {Item(PS_PCBROWSING, PSV_PCB_CONNECTED)}, INDI_BMP_NONE},
      {"DM sync", INDI_PR2_SYNC, {Item(PS_PCSYNC, PSV_PCSYNC_SYNC_DM)}, 38},
      {"USB", INDI_PR2_SYNC, {Dev(PS_DEV_USB, true)}, 33},
      {"active-sync mail fails",
       INDI_PR2_SYNC,
       {Item(PS_ASEMAIL_SYNC, PSV_ASEMAIL_SYNC_FAIL)},
       143},
      {"Bluetooth on", INDI_PR2_CONNECTIVITY, {Item(PS_BLUETOOTH, PSV_BLUETOOTH_ACTIVATED)}, 30},
      {"Bluetooth sends, frame 1",
       INDI_PR2_CONNECTIVITY,
       {Item(PS_BLUETOOTH, PSV_BLUETOOTH_TRANSMITTING)},
       31,
       INDI_DISPLAY_ANIMATION,
       1,
       2},
      {"IrDA", INDI_PR2_CONNECTIVITY, {Item(PS_IRDA, PSV_IRDA_CONNECTED)}, 42},
      {"headset", INDI_PR3_HEADSET, {Item(PS_AVHEADSET, PSV_HEADSET_CONNECTED)}, 32},
      {"IM away", INDI_PR4_IM, {Item(PS_IM, PSV_IM_ONLINE_AWAY)}, 50},
      {"divert video+voice", INDI_PR5_DIVERT, {Item(PS_DIVERT, PSV_DIVERT_VIDEO_VOICE_LINE)}, 60},
      {"message store full", INDI_PR6_MSGFULL, {Item(PS_MSG_FULL, PSV_MSG_ASEMAIL_FULL)}, 140},
      {"unknown store full", INDI_PR6_MSGFULL, {Item(PS_MSG_FULL, 99)}, 67},
      {"nothing full", INDI_PR6_MSGFULL, {}, INDI_BMP_NONE},
      {"memory full", INDI_PR7_MEMFULL, {}, INDI_BMP_NONE},
      {"music paused", INDI_PR9_BGM, {Item(PS_BGM, PSV_BGM_PAUSE)}, 116},
      {"radio off", INDI_PR9_FMRADIO, {Item(PS_FMRADIO, PSV_FMRADIO_OFF)}, 114},
      {"RDJ stop", INDI_PR9_RDJ, {Item(PS_RDJ, PSV_RDJ_STOP)}, 101},
      {"card being mounted", INDI_PR10_MMC, {Item(PS_EXTSTORAGETYPE, PSV_MMC_INSERTING_FAT16)}, 74},
      {"card mounted as mass storage",
       INDI_PR10_MMC,
       {Item(PS_EXTSTORAGETYPE, PSV_MMC_INSERTING_FAT16), Item(PS_UMS, 1)},
       75},
      {"card in", INDI_PR10_MMC, {Item(PS_EXTSTORAGETYPE, PSV_MMC_INSERTED_FAT32)}, 75},
      {"alarm", INDI_PR11_ALARM, {Item(PS_ALARM, 1)}, 105},
      {"line 1",
       INDI_PR13_ALS,
       {AppEx(PHS_NET_APP_VOICE_CALLAGENT, PSV_NET_APP_EX_ALS_LINE_1)},
       23},
      {"broadcast TV without SIM",
       INDI_FIXED_DVB,
       {Item(PS_SIMMODE, PSV_SIM_MODE_NOSIM), Item(PS_DMB, 90)},
       0},
      {"broadcast TV 72", INDI_FIXED_DVB, {Item(PS_DMB, 72)}, 13},
      {"broadcast TV 14", INDI_FIXED_DVB, {Item(PS_DMB, 14)}, 8},
      {"profile meeting", INDI_FIXED_PROFILE, {Item(PS_MODETYPE, PSV_MEETING)}, 16},
      {"profile flight", INDI_FIXED_PROFILE, {Item(PS_MODETYPE, PSV_FLIGHT)}, 20},
      {"secure packet service",
       INDI_FIXED_PS,
       {Item(PS_SECURITY, PSV_ON), Item(PS_SVCTYPE, PSV_NETWORK_3G)},
       98},
      {"3G available", INDI_FIXED_PS, {Item(PS_SVCTYPE, PSV_NETWORK_3G)}, 96},
      {"HSDPA with PDP",
       INDI_FIXED_PS,
       {Item(PS_SVCTYPE, PSV_NETWORK_HSDPA), Item(PS_PSTYPE, PSV_CSPS_ONSERVICE)},
       82},
      {"EDGE transferring",
       INDI_FIXED_PS,
       {Item(PS_SVCTYPE, PSV_NETWORK_2_5G_EDGE), App(PHS_NET_APP_MMS, PSV_NET_APP_TX_DATA)},
       87},
      {"2G idle", INDI_FIXED_PS, {Item(PS_SVCTYPE, PSV_NETWORK_2G)}, INDI_BMP_NONE},
      {"2G transferring",
       INDI_FIXED_PS,
       {Item(PS_SVCTYPE, PSV_NETWORK_2G), App(PHS_NET_APP_MMS, PSV_NET_APP_TX_DATA)},
       92},
      {"WLAN service", INDI_FIXED_PS, {Item(PS_SVCTYPE, PSV_NETWORK_WLAN)}, INDI_BMP_NONE},
      {"call, voice on 3G",
       INDI_PR1_CALL,
       {App(PHS_NET_APP_VOICE_CALLAGENT, PSV_NET_APP_ONSERVICE), Item(PS_SVCTYPE, PSV_NETWORK_3G)},
       21},
      {"call, video on HSDPA",
       INDI_PR1_CALL,
       {App(PHS_NET_APP_VIDEO_CALLAGENT, PSV_NET_APP_CONNECTING),
        Item(PS_SVCTYPE, PSV_NETWORK_HSDPA)},
       25},
      {"call, no service on a touch screen",
       INDI_PR1_CALL,
       {Item(PS_CSTYPE, PSV_CSPS_NOSERVICE)},
       INDI_BMP_NONE},
      {"call, line 2",
       INDI_PR1_CALL,
       {AppEx(PHS_NET_APP_VOICE_CALLAGENT, PSV_NET_APP_EX_ALS_LINE_2)},
       24},
      {"call, circuit connecting", INDI_PR1_CALL, {Item(PS_CSTYPE, PSV_CSPS_CONNECTING)}, 21},
      {"clock has no picture", INDI_FIXED_TIME, {}, INDI_BMP_INVALID},
  };
  EXPECT_EQ(
      KN_STOP_IDLE, IndiRun([&] {
        CWsIndicatorManager* m = CWsIndicatorManager::GetInstance();
        for (const PictureCase& c : cases) {
          // Status first, then the item: the picture call reads both, and neither may keep
          // anything from the row before that could change the result.
          ResetPhoneStatus();
          Apply(c.status);
          CWsIndicatorItemInfo* p = m->GetItemInfo(c.type);
          // A failed ASSERT returns from the lambda, so the remaining rows are skipped; going on
          // would write through a null pointer.
          ASSERT_NE(p, nullptr);
          // The picture call receives nothing but the item, so the type, display form and frame
          // have to be on it. All four members are written for every row because the manager hands
          // out its own item, which still holds the values of an earlier row of the same type.
          p->m_type = c.type;
          p->m_displayType = c.display;
          p->m_iAniCount = c.frame;
          p->m_iAniCountMax = c.frames;
          EXPECT_EQ(CWsIndicatorLoadBitmap::GetMainIndicatorBmpIndex(p), c.expected) << c.name;
          // The items outlast the loop, so an animated row puts its item back to still. The frame
          // counters keep the row's values, which a still item does not use.
          p->m_displayType = INDI_DISPLAY_FIXED;
        }
        // A null item counts as INVALID, not NONE: there is no item, as opposed to an item with
        // nothing to show.
        EXPECT_EQ(CWsIndicatorLoadBitmap::GetMainIndicatorBmpIndex(nullptr), INDI_BMP_INVALID);
      }));
}

TEST(WsIndicatorPictures, BatteryAndMessagePicturesFollowTheItemState) {
  EXPECT_EQ(KN_STOP_IDLE, IndiRun([] {
              CWsIndicatorManager* m = CWsIndicatorManager::GetInstance();
              auto* b =
                  static_cast<CWsIndicatorBatteryItemInfo*>(m->GetItemInfo(INDI_FIXED_BATTLEVEL));
              // The expected numbers follow 106 plus the step: NORMAL_2 gives 108, DISABLED_4
              // gives 110 and FULL gives 111 as step 5. LOW shares picture 106. For an animation
              // the step is the current frame, so ANI_2345 at frame 3 gives 109.
              const struct {
                BatteryStatus s;
                int frame;
                INT32 picture;
              } battery[] = {
                  {BATTERY_NORMAL_LOW, 0, 106},          {BATTERY_NORMAL_2, 0, 108},
                  {BATTERY_CHARGING_ANI_2345, 3, 109},   {BATTERY_CHARGING_FULL, 0, 111},
                  {BATTERY_CHARGING_DISABLED_4, 0, 110},
              };
              for (const auto& c : battery) {
                b->m_batteryStatusM = c.s;
                // The frame matters for the animated status alone. The still rows leave it at 0
                // and must still get the picture of their status, as NORMAL_2 does with 108.
                b->m_batteryDrawStatusM = (BatteryAniDrawStatus)c.frame;
                EXPECT_EQ(CWsIndicatorLoadBitmap::GetMainIndicatorBmpIndex(b), c.picture)
                    << WsBatteryStatusName(c.s);
              }
              // Message items: the last received kind while still, the
              // incoming kind while blinking.
              WsIndiMsgInfo in = {};
              // Push is the newest with 20, so the still item shows push. MMS has no time at all
              // but is named as the incoming kind, so a picture of MMS can come from nothing but
              // blinkMsgType.
              in.sms = {10, 0};
              in.push = {20, 0};
              in.asemail = {5, 0};
              in.blinkMsgType = PSV_MSG_MMS;
              CWsIndicatorStatus::SetIndiMsgStatus(in);
              CWsIndicatorItemInfo* g = m->GetItemInfo(INDI_PR8_GLOBAL_MSG);
              g->m_type = INDI_PR8_GLOBAL_MSG;
              EXPECT_EQ(CWsIndicatorLoadBitmap::GetMainIndicatorBmpIndex(g), 72);  // push
              // Blinking switches the source from the last received kind to the incoming kind,
              // with the record unchanged. The form is set back below so the item does not stay
              // blinking.
              g->m_displayType = INDI_DISPLAY_BLINKING;
              EXPECT_EQ(CWsIndicatorLoadBitmap::GetMainIndicatorBmpIndex(g), 69);  // MMS
              g->m_displayType = INDI_DISPLAY_FIXED;
              CWsIndicatorItemInfo* e = m->GetItemInfo(INDI_PR8_EMAIL_MSG);
              e->m_type = INDI_PR8_EMAIL_MSG;
              // E-mail proper has time 0 here, so the e-mail item gets its picture from the
              // active-sync mail with time 5.
              EXPECT_EQ(CWsIndicatorLoadBitmap::GetMainIndicatorBmpIndex(e), 139);
              CWsIndicatorItemInfo* v = m->GetItemInfo(INDI_PR8_VOICE_MSG);
              v->m_type = INDI_PR8_VOICE_MSG;
              // No voice time is in the record yet, hence no picture; the same item gets one below
              // as soon as the record has a voice message.
              EXPECT_EQ(CWsIndicatorLoadBitmap::GetMainIndicatorBmpIndex(v), INDI_BMP_NONE);
              in.voice = {30, PSV_MSG_VOICE_CPHS_ALL};
              // `in` is a local copy, so a change to it has no effect on the pictures until it is
              // handed over again.
              CWsIndicatorStatus::SetIndiMsgStatus(in);
              EXPECT_EQ(CWsIndicatorLoadBitmap::GetMainIndicatorBmpIndex(v), 104);
            }));
}

// The signal bars move one step per update towards a level two or more
// steps away, and the level is kept only when the picture loaded.
TEST(WsIndicatorPictures, SignalMovesOneStepAtATimeTowardsAFarLevel) {
  EXPECT_EQ(KN_STOP_IDLE, IndiRun([] {
              ResetPhoneStatus();
              // A plain service type, so that the bars follow PS_RSSI. No service, searching and
              // flight mode replace the bars by fixed pictures, as the end of this test shows.
              IndiSetPs(PS_SVCTYPE, PSV_NETWORK_2G);
              CWsIndicatorManager* m = CWsIndicatorManager::GetInstance();
              CWsIndicatorItemInfo* p = m->GetItemInfo(INDI_FIXED_RSSI);
              // One call is one update and so at most one step. The loaded bitmap belongs to the
              // caller and is freed here, or the repeated calls would pile up bitmaps. The level
              // is read after the load because it changes only when the load succeeds.
              auto update = [&]() -> int {
                WmBitmap* pbm = nullptr;
                EXPECT_TRUE(CWsIndicatorLoadBitmap::GetMainIndicatorBmp(p, &pbm));
                if (pbm != nullptr) RsrcFreeBitmap(pbm);
                return CWsIndicatorLoadBitmap::GetShownRssiLevel();
              };
              IndiSetPs(PS_RSSI, 5);
              // The shown level is kept between calls, so this fixes the start for the steps
              // below.
              EXPECT_EQ(update(), 1);
              IndiSetPs(PS_RSSI, 90);  // level 7
              std::vector<int> shown;
              // Seven updates for six steps: from 1 the bars go through 2 to 7, and the seventh
              // call shows that they stay once the level is reached.
              for (int i = 0; i < 7; ++i) shown.push_back(update());
              EXPECT_EQ(shown, (std::vector<int>{2, 3, 4, 5, 6, 7, 7}));
              IndiSetPs(PS_RSSI, 80);  // level 6: one step, at once
              EXPECT_EQ(update(), 6);
              // The index is not the level itself: shown level 6 gives picture 5.
              EXPECT_EQ(CWsIndicatorLoadBitmap::GetMainIndicatorBmpIndex(p), 5);
              // Without a picture file the level stays.
              NvSetString(NV_SI_WINSET_INDICATOR_BITMAP_FILE, "");
              // A much weaker signal asks for a move down, so the 6 found afterwards shows that
              // the failed load held the level back.
              IndiSetPs(PS_RSSI, 20);
              WmBitmap* pbm = nullptr;
              // The RSSI loader is called directly, not through `update`, because `update` expects
              // success. On failure the out pointer must stay null, so there is nothing to free.
              EXPECT_FALSE(CWsIndicatorLoadBitmap::GetMainIndicatorBmpRssi(p, &pbm));
              EXPECT_EQ(pbm, nullptr);
              EXPECT_EQ(CWsIndicatorLoadBitmap::GetShownRssiLevel(), 6);
              EXPECT_EQ(WsLines("getMainIndicatorBmpRssi: fail to load the bitmap").size(), 1u);
              // Special states show fixed pictures.
              IndiSetPs(PS_SVCTYPE, PSV_NETWORK_NOSVC);
              EXPECT_EQ(CWsIndicatorLoadBitmap::GetMainIndicatorBmpIndex(p), 7);
              IndiSetPs(PS_SVCTYPE, PSV_NETWORK_SEARCH);
              EXPECT_EQ(CWsIndicatorLoadBitmap::GetMainIndicatorBmpIndex(p), 0);
              // The service type is still searching, which gave 0 a moment ago. The result 7 shows
              // that flight mode is looked at before the search state.
              IndiSetPs(PS_MODETYPE, PSV_FLIGHT);
              EXPECT_EQ(CWsIndicatorLoadBitmap::GetMainIndicatorBmpIndex(p), 7);
            }));
}

TEST(WsIndicatorPictures, NullItemIsRefusedWithItsLogLine) {
  EXPECT_EQ(KN_STOP_IDLE, IndiRun([] {
              WmBitmap* pbm = nullptr;
              // A null item is refused with FALSE and a single log line, whereas the index query
              // above answers null with INDI_BMP_INVALID.
              EXPECT_FALSE(CWsIndicatorLoadBitmap::GetMainIndicatorBmp(nullptr, &pbm));
              EXPECT_EQ(WsLines("getMainIndicatorBmp: pInfo is NULL.").size(), 1u);
            }));
}

// ---- Input-mode picture ------------------------------------------------------------------------

TEST(WsIndicatorPictures, InputModePictureIndexTable) {
  struct Case {
    INT32 lang, mode, caps, expected;
  };
  // The index depends on all three inputs: mode 0 gives 5 for English and 1 for Chinese, and caps
  // changes it within one language. The last two rows pin the fallback: an unknown language, 99,
  // and a caps value of 3 both end in index 1.
  const Case cases[] = {
      {NV_SI_LANGUAGE_ENGLISH, 5, 0, 34},
      {NV_SI_LANGUAGE_ENGLISH, 6, 0, 35},
      {NV_SI_LANGUAGE_ENGLISH, 7, 0, 0},
      {NV_SI_LANGUAGE_ENGLISH, 8, 0, 1},
      {NV_SI_LANGUAGE_THAI, 10, 2, 3},
      {NV_SI_LANGUAGE_THAI, 11, 1, 20},
      {NV_SI_LANGUAGE_ENGLISH, 0, 0, 5},
      {NV_SI_LANGUAGE_ENGLISH, 1, 2, 19},
      {NV_SI_LANGUAGE_CHINESE_S, 2, 0, 32},
      {NV_SI_LANGUAGE_CHINESE_S, 3, 0, 33},
      {NV_SI_LANGUAGE_CHINESE_S, 0, 0, 1},
      {NV_SI_LANGUAGE_MALAY, 0, 1, 14},
      {NV_SI_LANGUAGE_MALAY, 1, 2, 29},
      {NV_SI_LANGUAGE_INDONESIAN, 1, 0, 24},
      {NV_SI_LANGUAGE_VIETNAMESE, 0, 2, 10},
      {NV_SI_LANGUAGE_THAI, 1, 2, 25},
      {99, 0, 0, 1},
      {NV_SI_LANGUAGE_ENGLISH, 0, 3, 1},
  };
  EXPECT_EQ(KN_STOP_IDLE, IndiRun([&] {
              for (const Case& c : cases)
                EXPECT_EQ(CWsIndicator::GetInputModeBmpIndex(c.lang, c.mode, c.caps), c.expected)
                    << c.lang << "/" << c.mode << "/" << c.caps;
              // A mode the language does not know is a NEVER_GET_HERE.
              capture::ExpectReports(ASSERTION_NEVER_GET_HERE, "NEVER_GET_HERE");
              // The report is announced just before this call, after the table, so it belongs to
              // this one lookup. Even then the function returns, with the same fallback index 1 as
              // for an unknown language.
              EXPECT_EQ(CWsIndicator::GetInputModeBmpIndex(NV_SI_LANGUAGE_ENGLISH, 4, 0), 1);
            }));
}

}  // namespace
