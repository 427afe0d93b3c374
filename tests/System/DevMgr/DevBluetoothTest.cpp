// Tests of the Bluetooth device against the port model (host/platform/btport):
// client slots and the handle order, event delivery by handler name and by
// callback through "ConnMgr", the internal hand-over, file-name shortening,
// the paired list, the temporary-folder clean-up, the folder layout of on
// and off and of a file-transfer authorisation, discovery and bonding with
// scripted peers, a received object split into vCards, the saved printer
// capabilities, the file-transfer listing, delete and server store steps,
// and the advanced-audio port's remote-command rules and PCM reader.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "BootMgr.h"
#include "ConnMgr.h"
#include "DevBluetooth_BBT.h"
#include "DevPhoneStatus.h"
#include "DeviceTestSupport.h"
#include "MemMgr.h"
#include "NvMgr.h"
#include "OemDevBluetoothAv_BBT.h"
#include "Registry.h"
#include "btport/BtPortModel.h"

namespace {

using devtest::DrainEvents;

// Every Bluetooth event that reached a recording handler or callback.
struct Received {
  // The handler's name, or "cbA" or "cbB" for the two callbacks. The event beside it is a flat
  // copy, so its pParam3 still points at the delivered record, which the test has to free.
  std::string who;
  BluetoothEvent ev;
};
std::vector<Received>* gReceived = nullptr;

// The state pointer is not a real window state: Boot registers each handler with its own name in
// that place, and this casts it back to tell the receivers apart. The copy takes a full
// BluetoothEvent from the address of the window event, so the map must route only Bluetooth events
// here.
BOOL RecordHandler(WmState* pState, WmEvent* pEvent) {
  BluetoothEvent ev;
  std::memcpy(&ev, pEvent, sizeof ev);
  gReceived->push_back({reinterpret_cast<const char*>(pState), ev});
  return TRUE;
}
WmEventMapEntry kBtMap[] = {{BLUETOOTH_EVENT_TYPE, BLUETOOTH_EVENT_TYPE, RecordHandler},
                            {0, 0, nullptr}};

void RecordCallbackA(BluetoothEvent* ev) { gReceived->push_back({"cbA", *ev}); }
void RecordCallbackB(BluetoothEvent* ev) { gReceived->push_back({"cbB", *ev}); }

// The tests of delivery and clean-up depend on these exact names: the device treats
// "BluetoothApp", "KJava" and "BTSVC" differently, and "Other" stands for a client with no special
// role.
const char* const kHandlerNames[] = {"BluetoothApp", "Other", "KJava", "BTSVC"};

// The platform, a RAM volume with the folders the profiles use, the
// registry, phone status, the serial-link manager, the port model and the
// Bluetooth device.
void Boot() {
  // The order matters. The volume must be mounted before folders are made on it, and the port
  // model is installed before the Bluetooth device is created. Every test that needs the device
  // calls this first, inside RunInKernel.
  devtest::BootDevicePlatform();
  devtest::MountRamVolumeWithDebugFolder();
  // Parents come before their children, since each call makes one folder: "/Media" has to exist
  // before "/Media/Other files".
  for (const char* d : {"/User", "/Media", "/Media/Other files", "/Mount", "/Mount/Mmc"})
    TASK_ASSERT(ASSERT_TRUE(FmCreateDir(d)));

  TASK_ASSERT(ASSERT_TRUE(RegDispatch(DLL_CREATE, 0, 0, nullptr)));
  TASK_ASSERT(ASSERT_TRUE(PhsDispatch(DLL_CREATE, 0, 0, nullptr)));
  SysSetModuleStatus(MID_PHONESTATUS, SYS_MODULE_STATUS_INITIALIZED);
  TASK_ASSERT(ASSERT_TRUE(ConnDispatch(DLL_CREATE, 0, 0, nullptr)));
  btport::Install();
  TASK_ASSERT(ASSERT_TRUE(BluetoothDispatch(DLL_CREATE, 0, 0, nullptr)));
  // The vector is created once and then only emptied, so the handlers always find a valid pointer.
  // Emptying it does not free the records its events point to.
  if (gReceived == nullptr) gReceived = new std::vector<Received>();
  gReceived->clear();
  static WmEventHandler desc = {"BtGroup", nullptr, nullptr};
  HEHGroup g = WmCreateEHGroup("BtGroup", &desc);
  TASK_ASSERT(ASSERT_NE(g, INVALID_HOBJ));
  // All four handlers share one event map and one group. The name serves as the state pointer too,
  // which is what RecordHandler reads back.
  for (const char* name : kHandlerNames) {
    HEventHandler h = WmCreateEventHandler(
        name, reinterpret_cast<WmState*>(const_cast<char*>(name)), kBtMap, g, EM_EH_CREATE_START);
    TASK_ASSERT(ASSERT_NE(h, INVALID_HOBJ));
  }
  // Taken last, so that what the set-up itself allocated does not count as left over by the test.
  // From here on, a record that a test receives and does not free would show up.
  harness::MarkHeapBaseline();
  // The files the tests leave on the RAM volume.
  harness::ExpectHeapBlocksLeft("FmRamFileSys.cpp");
}

// Gives "name:handle" for each delivery of one event, in order of arrival. The handle shows which
// client slot the event was addressed to, so one comparison covers the receiver, the slot and the
// order.
std::vector<std::string> Who(int event) {
  std::vector<std::string> out;
  for (const Received& r : *gReceived)
    if (r.ev.event == event) out.push_back(r.who + ":" + std::to_string(r.ev.hBluetooth));
  return out;
}

std::vector<int> Events() {
  std::vector<int> out;
  for (const Received& r : *gReceived) out.push_back(r.ev.event);
  return out;
}

// An opened folder is closed again at once, so that the probe leaves no handle behind that could
// hinder a later removal.
bool DirExists(const char* path) {
  HDir h = FmOpenDir(path);
  if (h == INVALID_HOBJ) return false;
  FmCloseDir(h);
  return true;
}

// Sets address bytes 0, 1, 2 and 5 and leaves 3 and 4 at zero. The first three are separate
// arguments because the audio tests choose a headset's behaviour by them; the last one tells
// devices apart.
BluetoothDeviceInfo Device(const char* name, UINT8 a0, UINT8 a1, UINT8 a2, UINT8 last) {
  BluetoothDeviceInfo d;
  std::memset(&d, 0, sizeof d);
  d.deviceAddr[0] = a0;
  d.deviceAddr[1] = a1;
  d.deviceAddr[2] = a2;
  d.deviceAddr[5] = last;
  std::snprintf(d.szDeviceName, sizeof d.szDeviceName, "%s", name);
  return d;
}

// With internal set, the event takes the detour through "ConnMgr" before clients see it, so a test
// has to drain the queues twice. Otherwise it goes straight to the clients' queues.
void Raise(UINT8 event, UINT32 error = 0, BOOL internal = FALSE) {
  BluetoothEvent ev = BluetoothMakeEvent(event, error);
  BluetoothNotifyEvent(&ev, internal);
}

// Lets the Bluetooth device's normal lines through the print's filter.
void ShowBluetoothLines() {
  // Both settings are needed before a line can be counted: the global level and the case mask of
  // the Bluetooth module. A test that counts log lines without this call would find none.
  _SysSetDebugLevel(SYS_DEBUG_LEVEL_HIGH);
  gSysDebugConfig.diagnoseInfo[MID_BLUETOOTH].debugCases = 0xFFFF;
}

// The messages of the Bluetooth device logged so far that contain `part`.
int LoggedCount(const std::string& part) {
  // Counts lines, not occurrences, and matches a part of the text, so a caller may leave out the
  // varying end of a message. The count runs from the last capture::Reset.
  int n = 0;
  for (const capture::DebugLine& l : capture::DebugLinesOf(MID_BLUETOOTH))
    if (l.message.find(part) != std::string::npos) ++n;
  return n;
}
constexpr const char* kLcdOnLine = "__BluetoothNotifyLCDControl:LCD on and if Phone Sleeps";
constexpr const char* kDimLine = "__BluetoothNotifyLCDControl- Dim is 0 Do nothing.";

// A missing file gives the marker "<missing>", which keeps it apart from an empty file that gives
// "". The loop ends at a zero-length or failed read, so a read error shows as shortened content.
std::string ReadFile(const char* path) {
  HFile h = FmOpenFile(path, FM_READ);
  if (h == INVALID_HOBJ) return "<missing>";
  std::string out;
  char buf[512];
  UINT32 got = 0;
  while (FmReadFile(h, buf, sizeof buf, &got) && got > 0) out.append(buf, got);
  FmCloseFile(h);
  return out;
}

// Frees the records that events of `event` carried to the clients (the
// receiver owns them) and forgets them.
void FreeRecordsOf(int event) {
  for (Received& r : *gReceived) {
    if (r.ev.event != event || r.ev.pParam3 == nullptr) continue;
    MemFree(r.ev.pParam3);
    // The pointer is cleared after the free, so a second call, or a later pass over the same
    // events, skips the record instead of freeing it twice.
    r.ev.pParam3 = nullptr;
  }
}

// ---- Clients ------------------------------------------------------------------------------------

TEST(DevBluetooth, HandlesStartAtOneAndCycleThroughFreeSlots) {
  RunInKernel([] {
    Boot();
    // There are four slots, 0 to 3, and the search starts at 1. It hands out 1, 2 and 3, then
    // wraps to 0, and the fifth request finds nothing free.
    EXPECT_EQ(1, BluetoothRegisterClientByEventHandler("BluetoothApp"));
    EXPECT_EQ(2, BluetoothRegisterClientByCallback(RecordCallbackA));
    EXPECT_EQ(3, BluetoothRegisterClientByEventHandler("Other"));
    EXPECT_EQ(0, BluetoothRegisterClientByEventHandler("KJava"));
    EXPECT_EQ(INVALID_HOBJ, BluetoothRegisterClientByEventHandler("Other"));
    EXPECT_EQ(BLUETOOTHERR_MAX_CLIENT, SysGetLastError());
    EXPECT_TRUE(BluetoothUnregisterClient(2));
    // The search moves on from the slot given last, not from the lowest one. After 0 it passes the
    // occupied 1 and takes the freed 2. After the release of 0 it goes from 2 past the occupied 3
    // and round to 0.
    EXPECT_EQ(2, BluetoothRegisterClientByCallback(RecordCallbackB));
    EXPECT_TRUE(BluetoothUnregisterClient(0));
    EXPECT_EQ(0, BluetoothRegisterClientByEventHandler("Other"));
    // Covers both edges of the range 0 to 3: -1 and -2 lie below it and 4 is the first handle
    // above it.
    for (HBluetooth bad : {-1, 4, -2}) {
      EXPECT_FALSE(BluetoothUnregisterClient(bad));
      EXPECT_EQ(BLUETOOTHERR_INVALID_HANDLE, SysGetLastError());
    }
  });
}

TEST(DevBluetooth, RegistrationErrorsLeaveTheSlotFree) {
  RunInKernel([] {
    Boot();
    EXPECT_EQ(INVALID_HOBJ, BluetoothRegisterClientByEventHandler("NoSuchHandler"));
    EXPECT_EQ(BLUETOOTHERR_INVALID_EHN, SysGetLastError());
    EXPECT_EQ(INVALID_HOBJ, BluetoothRegisterClientByEventHandler(nullptr));
    EXPECT_EQ(BLUETOOTHERR_INVALID_EHN, SysGetLastError());
    EXPECT_EQ(INVALID_HOBJ, BluetoothRegisterClientByCallback(nullptr));
    EXPECT_EQ(BLUETOOTHERR_INVALID_CALLBACK, SysGetLastError());
    // Three registrations have failed by now, and the first good one still gets handle 1. A
    // failure therefore neither occupies a slot nor moves the search forward.
    EXPECT_EQ(1, BluetoothRegisterClientByEventHandler("Other"));
    EXPECT_EQ(BLUETOOTH_ENTITY_STATE_NONE, devBluetooth.entityInfo[2].entityState);
  });
}

// ---- Delivery -----------------------------------------------------------------------------------

TEST(DevBluetooth, DeliveryFollowsTheHandlerNames) {
  RunInKernel([] {
    Boot();
    BluetoothRegisterClientByEventHandler("BluetoothApp");  // 1
    BluetoothRegisterClientByEventHandler("Other");         // 2
    BluetoothRegisterClientByEventHandler("KJava");         // 3
    // All five events are raised before the queues are drained, and Who sorts them out afterwards.
    // The push and file-transfer requests reach only "BluetoothApp", the JSR82 event reaches only
    // "KJava", the enabled event reaches all three, and the discovery response skips "KJava".
    Raise(BLUETOOTH_EVENT_OPP_WRITE_REQUESTED);
    Raise(BLUETOOTH_EVENT_FTP_SRV_WRITE_REQ);
    Raise(BLUETOOTH_EVENT_JSR82_L2CAP_CONNECTED_EVT);
    Raise(BLUETOOTH_EVENT_ENABLED);
    Raise(BLUETOOTH_EVENT_SD_DEVICE_DISCOVERY_RESPONSE);
    DrainEvents();
    using V = std::vector<std::string>;
    EXPECT_EQ(V{"BluetoothApp:1"}, Who(BLUETOOTH_EVENT_OPP_WRITE_REQUESTED));
    EXPECT_EQ(V{"BluetoothApp:1"}, Who(BLUETOOTH_EVENT_FTP_SRV_WRITE_REQ));
    EXPECT_EQ(V{"KJava:3"}, Who(BLUETOOTH_EVENT_JSR82_L2CAP_CONNECTED_EVT));
    EXPECT_EQ((V{"BluetoothApp:1", "Other:2", "KJava:3"}), Who(BLUETOOTH_EVENT_ENABLED));
    EXPECT_EQ((V{"BluetoothApp:1", "Other:2"}), Who(BLUETOOTH_EVENT_SD_DEVICE_DISCOVERY_RESPONSE));
  });
}

TEST(DevBluetooth, CallbackClientsRunOnceEachThroughConnMgr) {
  RunInKernel([] {
    Boot();
    BluetoothRegisterClientByCallback(RecordCallbackA);  // 1
    BluetoothRegisterClientByCallback(RecordCallbackB);  // 2
    Raise(BLUETOOTH_EVENT_AG_CONNECTED);
    // The raising call only queues the work. The callbacks run when the drain lets "ConnMgr"
    // handle it, so a client's callback must not be expected to have finished when the notify call
    // returns.
    EXPECT_TRUE(gReceived->empty());  // never in the raising task's call
    DrainEvents();
    EXPECT_EQ((std::vector<std::string>{"cbA:1", "cbB:2"}), Who(BLUETOOTH_EVENT_AG_CONNECTED));
  });
}

TEST(DevBluetooth, InternalEventsComeBackFromConnMgr) {
  RunInKernel([] {
    Boot();
    BluetoothRegisterClientByEventHandler("Other");
    Raise(BLUETOOTH_EVENT_AUTH_REQUEST, 0, TRUE);
    DrainEvents();  // "ConnMgr" hands it back, the client gets it
    DrainEvents();
    EXPECT_EQ((std::vector<std::string>{"Other:1"}), Who(BLUETOOTH_EVENT_AUTH_REQUEST));
    ConnEvent c;
    std::memset(&c, 0, sizeof c);
    c.device = CONN_DEVICE_BLUETOOTH;
    c.packet = CONN_PACKET_USER;
    c.event = BLUETOOTH_EVENT_SPP_ENABLED;
    // Handling an event from the connection manager returns FALSE for the user packet as well as
    // for another packet number, so a caller cannot read the result as a sign of success.
    EXPECT_FALSE(BluetoothHandleEvent(&c));
    c.packet = 2;
    EXPECT_FALSE(BluetoothHandleEvent(&c));
  });
}

TEST(DevBluetooth, NothingIsDeliveredDuringPowerOff) {
  RunInKernel([] {
    Boot();
    BluetoothRegisterClientByEventHandler("Other");
    ShowBluetoothLines();
    // Set after the client is registered, so the missing delivery comes from the power state and
    // not from an absent client. One event goes the direct way and one the internal way, because
    // both paths have to hold back.
    _BmSetPowerOffState();
    Raise(BLUETOOTH_EVENT_ENABLED);
    Raise(BLUETOOTH_EVENT_AUTH_REQUEST, 0, TRUE);
    DrainEvents();
    DrainEvents();
    EXPECT_TRUE(gReceived->empty());
    // The display wake-up still ran for both events.
    EXPECT_EQ(2, LoggedCount(kLcdOnLine));
  });
}

// Each case gives an event, a power-save state and the dim setting, and then the number of log
// lines expected from the two possible outcomes. The log is the only trace used here, so the two
// message constants must match the device's text.
TEST(DevBluetooth, DisplayWakeUpDependsOnTheEventFamily) {
  struct Case {
    UINT8 event;
    BmPowerSaveState state;
    INT32 dim;
    int lcdOnLines;
    int dimLines;
  } cases[] = {
      // Data flow: the power-save timer only, and only in the normal state.
      {BLUETOOTH_EVENT_OPP_PUSH_RESPONSE, BM_POWER_SAVE_NORMAL, 1, 0, 1},
      {BLUETOOTH_EVENT_FTP_SRV_READ_REQ, BM_POWER_SAVE_NORMAL, 1, 0, 1},
      {BLUETOOTH_EVENT_BPP_PUSH_RESPONSE, BM_POWER_SAVE_NORMAL, 0, 0, 0},
      {BLUETOOTH_EVENT_FTP_CLI_WRITE_REQ, BM_POWER_SAVE_CALL_CONNECT, 1, 0, 0},
      // Audio: nothing at all.
      {BLUETOOTH_EVENT_AV_STARTED, BM_POWER_SAVE_NORMAL, 1, 0, 0},
      {BLUETOOTH_EVENT_AV_RC_COMMAND, BM_POWER_SAVE_NORMAL, 1, 0, 0},
      // Everything else lights the display whatever the state.
      {BLUETOOTH_EVENT_AV_CHANGE_PATH_TO_PHONE, BM_POWER_SAVE_NORMAL, 1, 1, 0},
      {BLUETOOTH_EVENT_OPP_RECV_DONE, BM_POWER_SAVE_CALL_CONNECT, 1, 1, 0},
      {BLUETOOTH_EVENT_AV_CONNECTED, BM_POWER_SAVE_LOW_BATTERY, 0, 1, 0},
  };
  RunInKernel([&] {
    Boot();
    ShowBluetoothLines();
    for (const Case& c : cases) {
      BmSetPowerSaveState(BM_CPU_APP, c.state);
      _NvTestOverrideInt(NV_SI_PHONE_DIM, c.dim);
      // Cleared after the state and the dim setting are changed, so that lines logged by the
      // set-up or by the case before are not counted for this event.
      capture::Reset();
      Raise(c.event);
      DrainEvents();
      EXPECT_EQ(c.lcdOnLines, LoggedCount(kLcdOnLine)) << int{c.event};
      EXPECT_EQ(c.dimLines, LoggedCount(kDimLine)) << int{c.event};
    }
    // The power-save state outlives the loop, and the last case leaves it at low battery. It is
    // put back so that the state change does not reach beyond this test.
    BmSetPowerSaveState(BM_CPU_APP, BM_POWER_SAVE_NORMAL);
  });
}

TEST(DevBluetooth, ClassOfDeviceServiceBits) {
  const std::pair<BluetoothServiceClass, BluetoothServiceClass> bits[] = {
      {BLUETOOTH_COD_SC_LIMITED_DISCOVERABLE_MODE, 0x20},
      {BLUETOOTH_COD_SC_POSITIONING, 0x100},
      {BLUETOOTH_COD_SC_NETWORKING, 0x200},
      {BLUETOOTH_COD_SC_RENDERING, 0x400},
      {BLUETOOTH_COD_SC_CAPTURING, 0x800},
      {BLUETOOTH_COD_SC_OBJECT_TRANSFER, 0x1000},
      {BLUETOOTH_COD_SC_AUDIO, 0x2000},
      {BLUETOOTH_COD_SC_TELEPHONY, 0x4000},
      {BLUETOOTH_COD_SC_INFORMATION, 0x8000},
  };
  // The names are compared with literal values because the bits are not one unbroken run: the
  // first is 0x20, and the others double from 0x100 up to 0x8000.
  for (const auto& [bit, value] : bits) EXPECT_EQ(value, bit);
}

// ---- Names and the paired list ------------------------------------------------------------------

TEST(DevBluetooth, FileNamesAreShortenedWithoutSplittingCharacters) {
  // maxSize counts the terminator. At 9 there is room for 8 characters: "~" and ".jpg" take 5, so
  // 3 remain for the stem, giving "abc~.jpg". FALSE means that no shorter name was made, and the
  // output stays as it was.
  struct Case {
    const char* in;
    int maxSize;
    BOOL result;
    const char* out;
  } cases[] = {
      {"abcdefghij.jpg", 9, TRUE, "abc~.jpg"},
      {"abcdefghij.jpg", 10, FALSE, ""},
      {"abcdefghij.jpg", 40, FALSE, ""},
      // "ab", a three-byte character, "xyzwv": the cut at 3 falls inside it.
      {"ab\xE4\xB8\xADxyzwv.txt", 9, TRUE, "ab~.txt"},
      {"noextensionatall", 8, TRUE, "noext~."},
  };
  for (const Case& c : cases) {
    char out[64] = "";
    EXPECT_EQ(c.result, BluetoothGetFileName(c.in, out, c.maxSize)) << c.in << " " << c.maxSize;
    EXPECT_STREQ(c.out, out) << c.in << " " << c.maxSize;
    if (c.result) {
      // Adds one for the terminator, so the check covers the whole space that the name occupies in
      // the caller's buffer.
      EXPECT_LE(static_cast<int>(std::strlen(out)) + 1, c.maxSize);
    }
  }
  capture::ExpectReports(ASSERTION_REQUIRE, "szInputName != NULL");
  // The empty name trips the device's own precondition check. With this policy the report returns
  // to the caller, so the test can go on to see the FALSE result.
  capture::SetReportPolicy(capture::ReportPolicy::Return);
  char out[8];
  EXPECT_FALSE(BluetoothGetFileName("", out, 8));
}

TEST(DevBluetooth, RemovingAPairedEntryKeepsTheOrder) {
  RunInKernel([] {
    Boot();
    for (int i = 0; i < BLUETOOTH_DEVICE_PAIR_MAX; ++i) {
      // The last address byte is the loop index, so each entry has an address of its own and can
      // be found by it later.
      BluetoothDeviceInfo d = Device(("dev" + std::to_string(i)).c_str(), 0, 1, 2, i);
      EXPECT_TRUE(__BluetoothInsertPairedEntity(&d));
    }
    BluetoothDeviceInfo extra = Device("extra", 0, 1, 2, 99);
    EXPECT_FALSE(__BluetoothInsertPairedEntity(&extra));
    EXPECT_FALSE(__BluetoothRemovePairedEntity(10));
    // Removing the first entry shifts the rest down by one: "dev1" moves to slot 0 and "dev9" to
    // slot 8. The freed slot 9 gets an empty name and an address that starts with 0xFF, so it
    // cannot be taken for one of the devices inserted here, whose addresses start with 0.
    EXPECT_TRUE(__BluetoothRemovePairedEntity(0));
    const BluetoothDeviceList& l = devBluetooth.deviceList;
    EXPECT_EQ(9, l.pairedNum);
    for (int i = 0; i < 9; ++i)
      EXPECT_EQ("dev" + std::to_string(i + 1), l.pairedInfo[i].szDeviceName);
    EXPECT_STREQ("", l.pairedInfo[9].szDeviceName);
    EXPECT_EQ(0xFF, l.pairedInfo[9].deviceAddr[0]);
    INT32 index = -1;
    // Slot 3 now holds "dev4", and the lookup by its address must report the present position, 3,
    // not the position at which it was inserted.
    EXPECT_TRUE(__BluetoothFindPairedEntityByAddr(l.pairedInfo[3].deviceAddr, &index));
    EXPECT_EQ(3, index);
    EXPECT_FALSE(__BluetoothFindPairedEntityByAddr(extra.deviceAddr, &index));
  });
}

// ---- Folders ------------------------------------------------------------------------------------

TEST(DevBluetooth, BtsvcCleansTheTemporaryFoldersOnceAfterBoot) {
  RunInKernel([] {
    Boot();
    TASK_ASSERT(ASSERT_TRUE(BluetoothEnableDevice(1)));
    // The marker file shows whether a clean-up took place: it survives the registration of a
    // callback and is gone after that of "BTSVC". The folder itself must still exist, since the
    // clean-up empties it and does not take it away.
    HFile f = FmCreateFile(BLUETOOTH_OPP_DEFAULT_FILE_DIR "/left.txt", FM_WRITE);
    FmCloseFile(f);
    BluetoothRegisterClientByCallback(RecordCallbackA);  // a callback never cleans
    EXPECT_NE("<missing>", ReadFile(BLUETOOTH_OPP_DEFAULT_FILE_DIR "/left.txt"));
    HBluetooth h = BluetoothRegisterClientByEventHandler("BTSVC");
    EXPECT_EQ("<missing>", ReadFile(BLUETOOTH_OPP_DEFAULT_FILE_DIR "/left.txt"));
    EXPECT_TRUE(DirExists(BLUETOOTH_OPP_DEFAULT_FILE_DIR));
    EXPECT_TRUE(DirExists(BLUETOOTH_PBS_FOLDER "/SIM1/telecom/cch"));
    f = FmCreateFile(BLUETOOTH_OPP_DEFAULT_FILE_DIR "/again.txt", FM_WRITE);
    FmCloseFile(f);
    // Registering "BTSVC" again must not clean a second time, so the new file stays. Were the
    // clean-up tied to each registration, files received in between would be lost.
    BluetoothUnregisterClient(h);
    BluetoothRegisterClientByEventHandler("BTSVC");
    EXPECT_NE("<missing>", ReadFile(BLUETOOTH_OPP_DEFAULT_FILE_DIR "/again.txt"));
  });
}

TEST(DevBluetooth, EnableBuildsTheLayoutAndDisableKeepsFilledFolders) {
  RunInKernel([] {
    Boot();
    // The slots end at 3, yet 4 is accepted, so this call does not make the range check that
    // client handles get elsewhere.
    EXPECT_TRUE(BluetoothEnableDevice(4));  // only -1 is refused
    for (const char* d :
         {BLUETOOTH_SYSTEM_FILE_DIR, BLUETOOTH_FTC_DEFAULT_TEMP_FOLDER,
          BLUETOOTH_FTS_DEFAULT_TEMP_FOLDER, BLUETOOTH_FTP_MMC_FOLDER,
          BLUETOOTH_PBS_FOLDER "/telecom/pb", BLUETOOTH_PBS_FOLDER "/SIM1/telecom/mch"})
      EXPECT_TRUE(DirExists(d)) << d;
    // The trace holds one entry for each call to the port, made of its arguments. A single empty
    // string means exactly one call without arguments.
    EXPECT_EQ(std::vector<std::string>{""}, btport::CallsOf("OemBluetoothEnableDevice"));
    // An existing phonebook tree is left alone.
    HFile f = FmCreateFile(BLUETOOTH_PBS_FOLDER "/telecom/pb.vcf", FM_WRITE);
    FmCloseFile(f);
    EXPECT_TRUE(BluetoothEnableDevice(1));
    EXPECT_NE("<missing>", ReadFile(BLUETOOTH_PBS_FOLDER "/telecom/pb.vcf"));
    // A file in the client's temporary folder keeps that folder from being removed when the device
    // is switched off. The server's temporary folder is empty and does go.
    f = FmCreateFile(BLUETOOTH_FTC_DEFAULT_TEMP_FOLDER "/part", FM_WRITE);
    FmCloseFile(f);
    // The count is planted directly to show that switching off resets it. No entries are filled
    // in, because only the number is looked at.
    devBluetooth.deviceList.pairedNum = 2;
    EXPECT_TRUE(BluetoothDisableDevice(1));
    EXPECT_TRUE(DirExists(BLUETOOTH_FTC_DEFAULT_TEMP_FOLDER));
    EXPECT_FALSE(DirExists(BLUETOOTH_FTS_DEFAULT_TEMP_FOLDER));
    EXPECT_EQ(0, devBluetooth.deviceList.pairedNum);
    EXPECT_FALSE(BluetoothEnableDevice(INVALID_HOBJ));
  });
}

// One combination of card status, setting and service number, with the folder layout it should
// give. The root is split only when both card and nv1387 are 1, and the service number decides
// whether there is a link at all.
struct AuthCase {
  int card;
  int nv1387;
  UINT16 uuid;
  bool split;   // root with "Phone Memory" and "MMC Card"
  bool linked;  // the media folder is reachable at all
};
// GoogleTest finds this function by its name and parameter types and uses it to describe a failing
// case, in place of a dump of the struct's bytes.
void PrintTo(const AuthCase& c, std::ostream* os) {
  *os << "card " << c.card << " nv1387 " << c.nv1387 << " uuid " << c.uuid;
}
class DevBluetoothAuth : public ::testing::TestWithParam<AuthCase> {};

TEST_P(DevBluetoothAuth, FileTransferAuthorisationBuildsTheRemoteRoot) {
  const AuthCase c = GetParam();
  RunInKernel([&] {
    Boot();
    // Card and setting are in place before the device is enabled and the service is authorised,
    // since the layout of the remote root is chosen from them.
    PhsSetStatus(PS_EXTSTORAGETYPE, c.card);
    _NvTestOverrideInt(NV_SI_MX_MMC_SETTING_BLUETOOTH, c.nv1387);
    TASK_ASSERT(ASSERT_TRUE(BluetoothEnableDevice(1)));
    HFile f = FmCreateFile("/Media/photo.jpg", FM_WRITE);
    FmCloseFile(f);
    BluetoothAuthInfo auth;
    std::memset(&auth, 0, sizeof auth);
    auth.bAuthorized = TRUE;
    auth.serviceClassUUID = c.uuid;
    EXPECT_TRUE(BluetoothAuthorizeReply(1, &auth));
    // The same photo is looked for along both possible routes. Only one may work: through the
    // phone folder when the root is split, or directly below the root when it is not. For the last
    // case neither may work.
    bool viaPhone = ReadFile(BLUETOOTH_FTP_PHONE_FOLDER "/photo.jpg") != "<missing>";
    bool viaRoot = ReadFile(BLUETOOTH_FTP_ROOT_FOLDER "/photo.jpg") != "<missing>";
    EXPECT_EQ(c.linked && c.split, viaPhone);
    EXPECT_EQ(c.linked && !c.split, viaRoot);
    // (The card's own temporary folder needs a removable volume, which the
    // RAM volume is not.)
    // Disabling takes the links away again.
    EXPECT_TRUE(BluetoothDisableDevice(1));
    EXPECT_EQ("<missing>", ReadFile(BLUETOOTH_FTP_ROOT_FOLDER "/photo.jpg"));
  });
}

// The first two rows each lack one of the two conditions and must give the plain root. The third
// has both and gives the split one. The fourth differs from the third only in the service number
// and must give no link.
INSTANTIATE_TEST_SUITE_P(Cases, DevBluetoothAuth,
                         ::testing::Values(AuthCase{0, 1, 0x1106, false, true},
                                           AuthCase{1, 0, 0x1106, false, true},
                                           AuthCase{1, 1, 0x1106, true, true},
                                           AuthCase{1, 1, 0x1105, false, false}));

TEST(DevBluetooth, HandleChecksOfTheOperations) {
  RunInKernel([] {
    Boot();
    BluetoothDeviceInfo d = Device("hs", 0, 1, 2, 3);
    // No client is registered in this test. Handle 1 is still accepted further down, so the check
    // covers the range of the handle and not whether its slot is in use.
    EXPECT_FALSE(BluetoothAgConnect(4, &d));
    EXPECT_EQ(BLUETOOTHERR_INVALID_HANDLE, SysGetLastError());
    EXPECT_FALSE(BluetoothAgConnect(1, nullptr));
    EXPECT_EQ(BLUETOOTHERR_INVALID_PARAM, SysGetLastError());
    EXPECT_TRUE(BluetoothAgConnect(1, &d));
    // The port sees -1 as the first argument although the caller passed 1, so the client's handle
    // is not handed through to it.
    EXPECT_EQ(std::vector<std::string>{"-1, rec"}, btport::CallsOf("OemBluetoothAgConnect"));
    // The scripted refusal shows that a failure in the port comes back to the caller as FALSE,
    // although handle and device were both acceptable.
    btport::SetResult("OemBluetoothBondCancel", FALSE);
    EXPECT_FALSE(BluetoothBondCancel(1, &d));
    EXPECT_FALSE(BluetoothPbsAuthReply(1, nullptr));
    EXPECT_TRUE(BluetoothPbsEnable(7));  // invalid-only check
    EXPECT_FALSE(BluetoothPbsEnable(INVALID_HOBJ));
  });
}

// The phonebook-access switches log under the profile's name: the refused
// handle, the port's refusal and its acceptance.
TEST(DevBluetooth, PhonebookAccessSwitchesLogUnderThePbapNames) {
  RunInKernel([] {
    Boot();
    ShowBluetoothLines();
    // Pairs each public call with the port function whose result is scripted and with the name
    // expected in the log. The call and the port say "Pbs" where the log says "Pbap".
    const struct {
      BOOL (*call)(HBluetooth);
      const char* port;
      const char* logName;
    } kCases[] = {{BluetoothPbsEnable, "OemBluetoothPbsEnable", "BluetoothPbapEnable"},
                  {BluetoothPbsDisable, "OemBluetoothPbsDisable", "BluetoothPbapDisable"},
                  {BluetoothPbsDisconnect, "OemBluetoothPbsDisconnect", "BluetoothPbapDisconnect"}};
    // Compares whole messages, line end included, unlike LoggedCount, which accepts a part. This
    // pins the exact wording of each line.
    auto lines = [](const std::string& text) {
      int n = 0;
      for (const capture::DebugLine& l : capture::DebugLines()) n += l.message == text;
      return n;
    };
    for (const auto& c : kCases) {
      const std::string name = c.logName;
      capture::Reset();
      EXPECT_FALSE(c.call(INVALID_HOBJ)) << name;
      EXPECT_EQ(1, lines(name + ": hBluetooth is invalid.\n")) << name;
      btport::SetResult(c.port, FALSE);
      EXPECT_FALSE(c.call(1)) << name;
      EXPECT_EQ(1, lines(name + ": Failed in OEM.\n")) << name;
      // The result stays scripted until it is set again, so the refusal from the step before has
      // to be lifted for the accepted call.
      btport::SetResult(c.port, TRUE);
      EXPECT_TRUE(c.call(1)) << name;
      EXPECT_EQ(1, lines(name + ": OK(hBluetooth:1).\n")) << name;
      // Goes over the lines of all three steps of this case, since the capture was last reset
      // before the first one. None of them may contain the name used in the code.
      for (const capture::DebugLine& l : capture::DebugLines())
        EXPECT_EQ(std::string::npos, l.message.find("BluetoothPbs")) << l.message;
    }
  });
}

// ---- Discovery, bonding -------------------------------------------------------------------------

TEST(DevBluetooth, DiscoveryAndBondingWithScriptedPeers) {
  RunInKernel([] {
    Boot();
    HBluetooth h = BluetoothRegisterClientByEventHandler("Other");
    btport::SetDiscoverablePeers(
        {Device("Headset", 0, 0x13, 0x17, 1), Device("Laptop", 1, 2, 3, 4)});
    EXPECT_TRUE(BluetoothDiscoverDevices(h, BLUETOOTH_SEARCH_TYPE_BASIC));
    BluetoothDeviceList list;
    // The list is read before any queue is drained, so the discovery has already filled it when
    // the call returns. Only the events about it are still waiting.
    EXPECT_TRUE(BluetoothEnumerateDevices(h, &list));
    EXPECT_EQ(2, list.discoveredNum);
    EXPECT_STREQ("Laptop", list.discoveredInfo[1].szDeviceName);
    EXPECT_TRUE(BluetoothBondDevice(h, &list.discoveredInfo[1]));
    // Changed between the two bond calls, so the first is accepted and the second refused although
    // the events of both are drained together later. The outcome is therefore fixed at the time of
    // the call.
    btport::SetBondAccepted(false);
    EXPECT_TRUE(BluetoothBondDevice(h, &list.discoveredInfo[0]));
    DrainEvents();
    EXPECT_EQ(
        (std::vector<int>{BLUETOOTH_EVENT_SD_DEVICE_DISCOVERY_RESPONSE,
                          BLUETOOTH_EVENT_SD_DEVICE_DISCOVERY_RESPONSE,
                          BLUETOOTH_EVENT_SD_DEVICE_DISCOVERY_COMPLETE,
                          BLUETOOTH_EVENT_BA_BOND_RESPONSE, BLUETOOTH_EVENT_BA_BOND_RESPONSE}),
        Events());
    // Positions 0 to 2 are the two found devices and the end of the search, which leaves 3 and 4
    // for the bond answers. The refused one arrives as an ordinary bond response with an error,
    // and only the accepted device counts as paired.
    EXPECT_EQ(BLUETOOTHERR_NONE, gReceived->at(3).ev.error);
    EXPECT_EQ(BLUETOOTHERR_PARING_FAILED, gReceived->at(4).ev.error);
    EXPECT_EQ(1, devBluetooth.deviceList.pairedNum);
    EXPECT_TRUE(BluetoothUnbondDevice(h, &list.discoveredInfo[1]));
    EXPECT_EQ(0, devBluetooth.deviceList.pairedNum);
    // A new discovery starts from an empty list.
    btport::SetDiscoverablePeers({});
    EXPECT_TRUE(BluetoothDiscoverDevices(h, BLUETOOTH_SEARCH_TYPE_BASIC));
    EXPECT_EQ(0, devBluetooth.deviceList.discoveredNum);
  });
}

// ---- Object push --------------------------------------------------------------------------------

std::vector<BluetoothOppDataInfo> RecvDone(std::vector<std::pair<int, int>>* params) {
  std::vector<BluetoothOppDataInfo> out;
  for (const Received& r : *gReceived) {
    if (r.ev.event != BLUETOOTH_EVENT_OPP_RECV_DONE) continue;
    params->push_back({static_cast<int>(r.ev.param1), static_cast<int>(r.ev.param2)});
    out.push_back(*static_cast<BluetoothOppDataInfo*>(r.ev.pParam3));
    MemFree(r.ev.pParam3);
  }
  return out;
}

// Pushes `data` from the scripted phone, accepted by the application.
void ReceivePush(const char* name, const char* mime, const std::string& data) {
  btport::PeerPushes(name, mime, data);
  DrainEvents();  // "ConnMgr": the open request, answered at once
  TASK_ASSERT(ASSERT_EQ(1u, Who(BLUETOOTH_EVENT_OPP_OPENWRITE_REQUESTED).size()));
  FreeRecordsOf(BLUETOOTH_EVENT_OPP_OPENWRITE_REQUESTED);
  BluetoothOppServerOpenDone(1, TRUE);
  // The small piece size makes longer objects arrive in several writes, so the joining of pieces
  // is tested along with the result.
  TASK_ASSERT(ASSERT_TRUE(btport::ContinuePush(64)));
  DrainEvents();
  DrainEvents();
}

TEST(DevBluetooth, ReceivedVCardsAreSplitWithKnownPropertiesOnly) {
  RunInKernel([] {
    Boot();
    TASK_ASSERT(ASSERT_TRUE(BluetoothEnableDevice(1)));
    BluetoothRegisterClientByEventHandler("BluetoothApp");
    // Longer than the output line limit, so the third card has to be folded when it is written
    // out.
    std::string longTel(300, '1');
    std::string data =
        "BEGIN:VCARD\r\nVERSION:2.1\r\nN:One;Ann\r\nEND:VCALENDAR\r\n"
        "PHOTO;ENCODING=BASE64:AAAA\r\n BBBB\r\n\r\n"
        "END:VCARD\r\n"
        "BEGIN:VCARD\r\nN:Two\r\nNOTE;ENCODING=QUOTED-PRINTABLE:line=\r\nnext=\r\n\r\nX-ODD:1\r\n"
        "END:VCARD\r\n"
        "BEGIN:VCARD\r\nTEL:" +
        longTel + "\r\nEND:VCARD\r\n";
    ReceivePush("cards.vcf", "text/x-vcard", data);
    std::vector<std::pair<int, int>> params;
    std::vector<BluetoothOppDataInfo> done = RecvDone(&params);
    TASK_ASSERT(ASSERT_EQ(3u, done.size()));
    // The first number is the count of cards in the object and the second the running number of
    // this card, starting at 1, so a receiver can tell when it has the last one.
    EXPECT_EQ((std::vector<std::pair<int, int>>{{3, 1}, {3, 2}, {3, 3}}), params);
    EXPECT_STREQ("cards.vcf", done[0].szGivenFileName);
    EXPECT_STREQ("text/x-vcard", done[1].szMimeType);
    // The names count from zero: the first card keeps the given name, and the third gets the
    // suffix "_2".
    EXPECT_NE(nullptr, std::strstr(done[2].szGivenFileName, "_2.vcf"));
    EXPECT_EQ("BEGIN:VCARD\r\nVERSION:2.1\r\nN:One;Ann\r\nEND:VCARD\r\n",
              ReadFile(done[0].szPhysicalFileName));
    EXPECT_EQ(
        "BEGIN:VCARD\r\nN:Two\r\nNOTE;ENCODING=QUOTED-PRINTABLE:line=\r\nnext=\r\n \nEND:"
        "VCARD\r\n",
        ReadFile(done[1].szPhysicalFileName));
    // The line is 4 + 300 + 1 = 305 characters with its carriage return. The first 255 are
    // written, then "=" and a line feed, and then the remaining 50.
    std::string tel = "TEL:" + longTel + "\r";
    EXPECT_EQ("BEGIN:VCARD\r\n" + tel.substr(0, 255) + "=\n" + tel.substr(255) + "\nEND:VCARD\r\n",
              ReadFile(done[2].szPhysicalFileName));
    // The object as received is removed once its cards have files of their own.
    EXPECT_EQ("<missing>", ReadFile(BLUETOOTH_OPP_DEFAULT_FILE_DIR "/cards.vcf"));
    for (const auto& d : done) FmRemoveFile(d.szPhysicalFileName);
  });
}

TEST(DevBluetooth, OtherReceivedObjectsRaiseOneDoneOrStay) {
  RunInKernel([] {
    Boot();
    TASK_ASSERT(ASSERT_TRUE(BluetoothEnableDevice(1)));
    BluetoothRegisterClientByEventHandler("BluetoothApp");
    ReceivePush("report.txt", "text/plain", "hello");
    std::vector<std::pair<int, int>> params;
    std::vector<BluetoothOppDataInfo> done = RecvDone(&params);
    TASK_ASSERT(ASSERT_EQ(1u, done.size()));
    EXPECT_EQ((std::vector<std::pair<int, int>>{{1, 1}}), params);
    EXPECT_EQ("hello", ReadFile(done[0].szPhysicalFileName));
    // The earlier open request and the records already freed must go first. ReceivePush expects a
    // single open request, and RecvDone would otherwise free the old record again.
    gReceived->clear();
    // The object does contain a card, but its first line is something else. No finished event is
    // raised and the received file stays where it was written.
    ReceivePush("bad.vcf", "text/x-vcard", "hello\nBEGIN:VCARD\nEND:VCARD\n");
    params.clear();
    EXPECT_TRUE(RecvDone(&params).empty());
    EXPECT_NE("<missing>", ReadFile(BLUETOOTH_OPP_DEFAULT_FILE_DIR "/bad.vcf"));
  });
}

TEST(DevBluetooth, RejectedObjectIsRefusedToThePeer) {
  RunInKernel([] {
    Boot();
    BluetoothRegisterClientByEventHandler("BluetoothApp");
    btport::PeerPushes("x.txt", "text/plain", "x");
    DrainEvents();
    DrainEvents();
    FreeRecordsOf(BLUETOOTH_EVENT_OPP_OPENWRITE_REQUESTED);
    // The application's refusal must reach the peer in two ways: the port is told that access is
    // denied, and the peer can send no data afterwards.
    BluetoothOppServerOpenDone(1, FALSE);
    EXPECT_FALSE(btport::LastOppAccessAllowed());
    EXPECT_FALSE(btport::ContinuePush());
  });
}

// ---- Printing -----------------------------------------------------------------------------------

void AnswerCaps() {
  // The lists are chained through their first member, so png leads to jpeg, and epson to a4. They
  // are static because the capabilities hold only pointers to them, and the event is worked on
  // later, when the queues are drained.
  static bpp_str_list jpeg = {nullptr, "image/jpeg"};
  static bpp_str_list png = {&jpeg, "image/png"};
  static bpp_str_list a4 = {nullptr, "iso_a4_210x297mm"};
  static bpp_str_list epson = {&a4, "na_index_4x6in"};
  BluetoothBppCaps caps;
  std::memset(&caps, 0, sizeof caps);
  caps.max_copies = 9;
  caps.p_img_fmt_list = &png;
  caps.p_media_sizes_list = &epson;
  btport::RaiseInternal(BLUETOOTH_EVENT_BPP_GET_CAPS, 0, 0, &caps, sizeof caps);
  DrainEvents();
  DrainEvents();
}

// The media-size table row by row under its size names, and the image
// mask's bits by the format numbers.
TEST(DevBluetooth, PrintingTablesStandUnderTheirNames) {
  const struct {
    BluetoothBppMSizeType row;
    const char *shortName, *display, *printer;
  } sizes[] = {
      {BPP_MS_L, "", "L", "na_index-3x5_3x5in"},
      {BPP_MS_L2, "", "2L", "na_5x7_5x7in"},
      {BPP_MS_HAGAKI, "", "Hagaki Postcard)", "jpn_hagaki_100x148mm"},
      {BPP_MS_CARD_SIZE, "iso-a8", "Card Size", "iso_a8_52x74mm"},
      {BPP_MS_4_6, "", "4X6", "na_index-4x6_4x6in"},
      {BPP_MS_8_10, "na-8x10", "8X10", "na_govt-letter_8x10in"},
      {BPP_MS_A4, "iso-a4", "A4", "iso_a4_210x297mm"},
      {BPP_MS_LETTER, "na-letter", "Letter", "na_letter_8.5x11in"},
      {BPP_MS_11_17, "tabloid", "11X17", "na_ledger_11x17in"},
  };
  // Ties the table in the test to the device's own row count, so a row added on one side alone is
  // noticed.
  EXPECT_EQ(BPP_MEDIA_SIZE_COUNT, static_cast<int>(sizeof sizes / sizeof sizes[0]));
  for (const auto& r : sizes) {
    EXPECT_STREQ(r.shortName, gBluetoothBppMediaSizes[r.row].shortName) << int(r.row);
    EXPECT_STREQ(r.display, gBluetoothBppMediaSizes[r.row].displayName) << int(r.row);
    EXPECT_STREQ(r.printer, gBluetoothBppMediaSizes[r.row].printerName) << int(r.row);
  }
  // Each mask bit must be 1 shifted by the format number. For JPEG, 0x1000 is 1 << 12, so its
  // format number has to be 12. Checking value, bit and number against each other catches a change
  // to any one of them.
  const struct {
    BluetoothBppSupportedFmt format;
    UINT32 bit, value;
  } formats[] = {
      {BPP_IMAGE_JPEG_FMT, BPP_IMAGE_JPEG, 0x1000},  {BPP_IMAGE_GIF_FMT, BPP_IMAGE_GIF, 0x2000},
      {BPP_IMAGE_BMP_FMT, BPP_IMAGE_BMP, 0x4000},    {BPP_IMAGE_PNG_FMT, BPP_IMAGE_PNG, 0x8000},
      {BPP_IMAGE_TIFF_FMT, BPP_IMAGE_TIFF, 0x10000}, {BPP_IMAGE_WBMP_FMT, BPP_IMAGE_WBMP, 0x20000}};
  for (const auto& f : formats) {
    EXPECT_EQ(f.value, 1u << f.format) << int(f.format);
    EXPECT_EQ(f.value, f.bit) << int(f.format);
  }
}

TEST(DevBluetooth, PrinterCapabilitiesAreRememberedPerPrinter) {
  RunInKernel([] {
    Boot();
    BluetoothRegisterClientByEventHandler("Other");
    BluetoothDeviceInfo printer = Device("Printer", 9, 8, 7, 6);
    EXPECT_TRUE(BluetoothGetPrinterCaps(1, &printer));
    EXPECT_EQ(1u, btport::CallsOf("OemBluetoothGetPrinterCaps").size());
    AnswerCaps();
    TASK_ASSERT(ASSERT_EQ(1u, gReceived->size()));
    const BluetoothEvent& fresh = gReceived->at(0).ev;
    // Both formats from the list, and nothing else, become one mask: 0x1000 for JPEG and 0x8000
    // for PNG give 0x9000.
    EXPECT_EQ(BPP_IMAGE_JPEG | BPP_IMAGE_PNG, fresh.param1);
    // The second parameter tells a fresh answer from a remembered one: 1 when the printer has just
    // replied, and 0 further down when the saved record is used.
    EXPECT_EQ(1u, fresh.param2);
    BluetoothBppCaps* c = static_cast<BluetoothBppCaps*>(fresh.pParam3);
    EXPECT_TRUE(c->arr_spted_media_size[BPP_MS_A4]);
    EXPECT_TRUE(c->arr_spted_media_size[BPP_MS_4_6]);  // the "na_index_4x6in" alias
    EXPECT_FALSE(c->arr_spted_media_size[BPP_MS_L]);
    // The reference named fresh points into the vector and is not used after it is emptied. The
    // record belongs to the receiver and is freed before its address is lost.
    MemFree(c);
    gReceived->clear();
    // The same printer again: the count of port calls stays at 1, and the client still gets its
    // event, now built from what was saved.
    EXPECT_TRUE(BluetoothGetPrinterCaps(1, &printer));
    EXPECT_EQ(1u, btport::CallsOf("OemBluetoothGetPrinterCaps").size());  // not asked again
    DrainEvents();
    TASK_ASSERT(ASSERT_EQ(1u, gReceived->size()));
    EXPECT_EQ(0u, gReceived->at(0).ev.param2);
    c = static_cast<BluetoothBppCaps*>(gReceived->at(0).ev.pParam3);
    EXPECT_EQ(9u, c->max_copies);
    EXPECT_TRUE(c->arr_spted_media_size[6]);
    MemFree(c);
    // Removing the bond also drops the saved capabilities, so the next request has to go to the
    // printer again and the port count rises to 2.
    EXPECT_TRUE(BluetoothUnbondDevice(1, &printer));
    EXPECT_TRUE(BluetoothGetPrinterCaps(1, &printer));
    EXPECT_EQ(2u, btport::CallsOf("OemBluetoothGetPrinterCaps").size());
  });
}

TEST(DevBluetooth, PtsPrinterIsAlwaysAsked) {
  RunInKernel([] {
    Boot();
    BluetoothRegisterClientByEventHandler("Other");
    // The address is the same as in the test before. The name alone marks this printer as one
    // whose capabilities are not taken from memory.
    BluetoothDeviceInfo printer = Device("pts-bpp tester", 9, 8, 7, 6);
    EXPECT_TRUE(BluetoothGetPrinterCaps(1, &printer));
    AnswerCaps();
    MemFree(gReceived->at(0).ev.pParam3);
    gReceived->clear();
    EXPECT_TRUE(BluetoothGetPrinterCaps(1, &printer));
    EXPECT_EQ(2u, btport::CallsOf("OemBluetoothGetPrinterCaps").size());
    DrainEvents();
    // The events left at the end may carry records of their own, and these have to be freed to
    // keep the heap check at its baseline.
    for (const Received& r : *gReceived) MemFree(r.ev.pParam3);
  });
}

// ---- File transfer ------------------------------------------------------------------------------

void SendListing(const std::string& xml) {
  BluetoothFtpFolderListXml chunk;
  for (size_t at = 0, n = 0; at < xml.size(); at += n) {
    // Takes the smaller of what is left and what fits, and the loop then moves on by that amount.
    // The last piece is usually shorter, so its true length goes into sizeXmlData.
    n = xml.size() - at < sizeof chunk.pXmlStream ? xml.size() - at : sizeof chunk.pXmlStream;
    std::memset(&chunk, 0, sizeof chunk);
    std::memcpy(chunk.pXmlStream, xml.data() + at, n);
    chunk.sizeXmlData = static_cast<UINT16>(n);
    // Marks the first piece with 1 and all later ones with 2. It is a mark for the start of a
    // listing, not a running count.
    chunk.countRecevice = static_cast<UINT16>(at == 0 ? 1 : 2);
    btport::RaiseInternal(BLUETOOTH_EVENT_FTP_CLI_GET_FOLDER_LIST, 0, 0, &chunk, sizeof chunk);
  }
  btport::RaiseInternal(BLUETOOTH_EVENT_FTP_CLI_GET_FOLDER_LIST_DONE, 0, 0, nullptr, 0);
  DrainEvents();
  DrainEvents();
}

// Searches from the newest event backwards and returns its listing, which may be null. The pointer
// is the device's own listing and not a copy: it is released once through BluetoothFtpXmlFree,
// never with MemFree.
BluetoothFsInfo* LastListing() {
  for (auto it = gReceived->rbegin(); it != gReceived->rend(); ++it)
    if (it->ev.event == BLUETOOTH_EVENT_FTP_CLI_GET_FOLDER_LIST_DONE ||
        it->ev.event == BLUETOOTH_EVENT_FTP_CLI_DELETE_DONE)
      return static_cast<BluetoothFsInfo*>(it->ev.pParam3);
  return nullptr;
}

TEST(DevBluetooth, FolderListingIsParsedInOrderUpTo500Entries) {
  RunInKernel([] {
    Boot();
    BluetoothRegisterClientByEventHandler("Other");
    std::string xml = "<?xml version=\"1.0\"?><folder-listing version=\"1.0\"><parent-folder/>";
    // 300 folders and 300 files make 600 entries, and the limit of 500 holds for both kinds
    // together. The folders come first and all fit, which leaves room for 200 files.
    for (int i = 0; i < 300; ++i) xml += "<folder name=\"d" + std::to_string(i) + "\"/>";
    xml += "<file name=\"" + std::string(300, 'n') + "\" size=\"77\"/>";
    for (int i = 0; i < 299; ++i) xml += "<file name=\"f" + std::to_string(i) + "\" size=\"5\"/>";
    xml += "</folder-listing>";
    SendListing(xml);
    BluetoothFsInfo* fs = LastListing();
    TASK_ASSERT(ASSERT_NE(nullptr, fs));
    EXPECT_EQ(300, fs->folderCount);
    EXPECT_EQ(200, fs->fileCount);
    EXPECT_STREQ("d299", fs->pFolderList[299].szAttribute);
    EXPECT_EQ(-1, fs->pFolderList[0].nSize);
    // A name of 300 characters is cut to 235. The size that follows it must still be read
    // properly, so the cut may not upset the parsing of the rest of the entry.
    EXPECT_EQ(std::string(235, 'n'), fs->pFileList[0].szAttribute);
    EXPECT_EQ(77, fs->pFileList[0].nSize);
    // The long name takes place 0 and "f0" place 1, so the last of the 200 places, 199, holds
    // "f198".
    EXPECT_STREQ("f198", fs->pFileList[199].szAttribute);
    EXPECT_EQ(199, fs->pFileList[199].index);
    // Deleting a listed file shortens the listing.
    const char* name = "f3";
    gReceived->clear();
    // The length of 3 covers "f3" and its terminator. The name stood at place 4, and after the
    // removal "f4" has moved into that place.
    btport::RaiseInternal(BLUETOOTH_EVENT_FTP_CLI_DELETE_DONE, 0, 0, name, 3);
    DrainEvents();
    DrainEvents();
    // The listing is changed in place and handed out again under the same address. The client must
    // not free it after each event, since the next one refers to it again.
    EXPECT_EQ(fs, LastListing());
    EXPECT_EQ(199, fs->fileCount);
    EXPECT_STREQ("f4", fs->pFileList[4].szAttribute);
    gReceived->clear();
    // A refused deletion brings the error and no listing, and the count stays at 199. The listing
    // held so far remains valid and is still freed at the end.
    btport::RaiseInternal(BLUETOOTH_EVENT_FTP_CLI_DELETE_DONE, BLUETOOTHERR_ACCESS_DENIED, 0, name,
                          3);
    DrainEvents();
    DrainEvents();
    EXPECT_EQ(nullptr, LastListing());
    EXPECT_EQ(BLUETOOTHERR_ACCESS_DENIED, gReceived->at(0).ev.error);
    EXPECT_EQ(199, fs->fileCount);
    EXPECT_TRUE(BluetoothFtpXmlFree(fs));
  });
}

// The remote writes names as XML text: they are read back as they are on
// the remote, so that a fetch asks for the right object.
TEST(DevBluetooth, FolderListingNamesHaveTheirReferencesRead) {
  RunInKernel([] {
    Boot();
    BluetoothRegisterClientByEventHandler("Other");
    // The third row covers two-, three- and four-byte results: decimal 233 becomes C3 A9,
    // hexadecimal 20AC becomes E2 82 AC and 1F600 becomes F0 9F 98 80. In the last row an unknown
    // name, a bare ampersand, zero, a surrogate and an unfinished number all stay as written.
    const struct {
      const char* xml;
      const char* name;
    } cases[] = {
        {"Tom &amp; Jerry.jpg", "Tom & Jerry.jpg"},
        {"&lt;b&gt; &quot;q&quot; &apos;a&apos;", "<b> \"q\" 'a'"},
        {"caf&#233;&#x20AC;&#x1F600;.txt", "caf\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80.txt"},
        {"a &b; c&d &#0; &#xD800; &#12", "a &b; c&d &#0; &#xD800; &#12"},  // no references
    };
    std::string xml = "<folder-listing version=\"1.0\">";
    for (const auto& c : cases) xml += std::string("<file name=\"") + c.xml + "\" size=\"1\"/>";
    xml += "<folder name=\"R&amp;D\"/></folder-listing>";
    SendListing(xml);
    BluetoothFsInfo* fs = LastListing();
    TASK_ASSERT(ASSERT_NE(nullptr, fs));
    // Checked as a hard condition, because the loop below reads four entries from the list.
    TASK_ASSERT(ASSERT_EQ(4, fs->fileCount));
    for (int i = 0; i < 4; ++i) EXPECT_STREQ(cases[i].name, fs->pFileList[i].szAttribute);
    TASK_ASSERT(ASSERT_EQ(1, fs->folderCount));
    EXPECT_STREQ("R&D", fs->pFolderList[0].szAttribute);
    EXPECT_TRUE(BluetoothFtpXmlFree(fs));
    // A character is kept whole at the cut.
    gReceived->clear();
    // 233 letters and one two-byte character make exactly 235 bytes. The second such character no
    // longer fits and is left out as a whole.
    SendListing("<folder-listing><file name=\"" + std::string(233, 'n') +
                "&#233;&#233;\"/></folder-listing>");
    fs = LastListing();
    TASK_ASSERT(ASSERT_NE(nullptr, fs));
    TASK_ASSERT(ASSERT_EQ(1, fs->fileCount));
    EXPECT_EQ(std::string(233, 'n') + "\xC3\xA9", fs->pFileList[0].szAttribute);
    EXPECT_TRUE(BluetoothFtpXmlFree(fs));
  });
}

TEST(DevBluetooth, CancelledBrowseGoesToTheParentFolder) {
  RunInKernel([] {
    Boot();
    BluetoothRegisterClientByEventHandler("Other");
    // Only a known operation can be cancelled: browsing is accepted, while 0 and 12 are refused.
    // The cancel is remembered, and it changes what the completion of the listing does further
    // down.
    EXPECT_TRUE(BluetoothFtpCancel(BLUETOOTH_FTP_CLI_BROWSING));
    EXPECT_FALSE(BluetoothFtpCancel(0));
    EXPECT_FALSE(BluetoothFtpCancel(12));
    // The chunks before the cancel were kept; the completion moves up.
    devBluetooth.pRcvdXmlData = static_cast<UINT8*>(MemAlloc(40));
    std::memcpy(devBluetooth.pRcvdXmlData, "<folder-listing><file name=\"a\"/>", 33);
    // 33 is the text's 32 characters and its terminator. The buffer comes from MemAlloc because
    // the device takes it over as if it had collected the pieces itself.
    devBluetooth.rcvdXmlDataLen = 33;
    btport::RaiseInternal(BLUETOOTH_EVENT_FTP_CLI_GET_FOLDER_LIST_DONE, 0, 0, nullptr, 0);
    DrainEvents();
    DrainEvents();
    // The client hears nothing of the cancelled listing. The device asks the port for a change of
    // folder instead and builds no listing from the text.
    EXPECT_TRUE(gReceived->empty());
    EXPECT_EQ(1u, btport::CallsOf("OemBluetoothFtpChangeFolder").size());
    EXPECT_EQ(nullptr, devBluetooth.pFtpFsInfo);
  });
}

TEST(DevBluetooth, RemoteStoreReportsProgressOnlyOnChangeThenDone) {
  RunInKernel([] {
    Boot();
    BluetoothRegisterClientByEventHandler("BluetoothApp");
    BluetoothFtpFileOpenType open;
    std::memset(&open, 0, sizeof open);
    open.ftpFileMode = BLUETOOTH_FTP_MODE_WRITE;
    std::snprintf(open.szFileName, sizeof open.szFileName, "big.bin");
    std::snprintf(open.szPhysicalFileName, sizeof open.szPhysicalFileName, "/Media/big.bin");
    EXPECT_TRUE(BluetoothFtpServerOpenDone(1, &open, 1));
    for (int i = 0; i < 10; ++i) {
      BluetoothFtpInfo piece;
      std::memset(&piece, 0, sizeof piece);
      piece.totalDataLength = 1000;
      // Nine pieces of one byte give 9 of 1000, which is 0 percent throughout, so progress goes
      // out once and then stays quiet. The last piece completes the 1000 and raises the finished
      // event in place of another progress event.
      piece.rcvdDataLength = i < 9 ? 1 : 991;  // 0 % until the last piece
      piece.bPacketFinal = TRUE;
      piece.bFinal = i == 9;
      btport::RaiseInternal(BLUETOOTH_EVENT_FTP_SRV_WRITE_REQ, 0, 0, &piece, sizeof piece);
    }
    DrainEvents();
    DrainEvents();
    EXPECT_EQ(
        (std::vector<int>{BLUETOOTH_EVENT_FTP_SRV_WRITE_REQ, BLUETOOTH_EVENT_FTP_SRV_RECV_DONE}),
        Events());
    const BluetoothEvent& done = gReceived->back().ev;
    EXPECT_EQ(100u, done.param1);
    EXPECT_STREQ("big.bin",
                 static_cast<const char*>(done.pParam3) + BLUETOOTH_FTP_RESULT_GIVEN_OFFSET);
    MemFree(done.pParam3);
    // Each piece is confirmed to the port, whether or not it raised an event. Progress may be held
    // back from the client, but the answer to the stack may not.
    EXPECT_EQ(10u, btport::CallsOf("OemBluetoothFtpServerWriteDone").size());
  });
}

// Piece lengths the port reports that would run the transfer's byte count
// past its range: the count stops at the largest value, a negative piece
// adds nothing, and the progress is still reported once per change.
TEST(DevBluetooth, PieceLengthsOfAnySizeKeepTheByteCountInRange) {
  struct Case {
    UINT8 event;     // the port's piece event
    UINT8 progress;  // the progress event it raises
    INT64 total;     // the announced length
    // Kept in 64 bits so that one table can hold negative lengths and lengths above the signed
    // 32-bit range. They are narrowed to the record's own type when a piece is built.
    std::vector<INT64> pieces;
    std::vector<ULONG> percents;  // param1 of the progress events raised
  };
  // First row: the first piece reaches 100 percent, and the count then stays at its largest value,
  // so nothing more is raised. Second row: 50 of 100, two negative pieces that add nothing, then
  // 100. Last row: the count stops at 2147483647 against a length of 4294967295, which is 49
  // percent.
  const Case cases[] = {
      // Object push, sending: the sum of the pieces against the length.
      {BLUETOOTH_EVENT_OPP_READ_REQUESTED,
       BLUETOOTH_EVENT_OPP_PUSH_RESPONSE,
       INT32_MAX,
       {INT32_MAX, INT32_MAX, 1},
       {100}},
      {BLUETOOTH_EVENT_BPP_READ_REQUESTED,
       BLUETOOTH_EVENT_BPP_PUSH_RESPONSE,
       100,
       {50, -50, -2000000000, 50},
       {50, 100}},
      // Object push, receiving: the count of the pieces received.
      {BLUETOOTH_EVENT_OPP_WRITE_REQUESTED,
       BLUETOOTH_EVENT_OPP_RECV_RESPONSE,
       INT32_MAX,
       {INT32_MAX, INT32_MAX},
       {INT32_MAX}},
      // File transfer, client sending.
      {BLUETOOTH_EVENT_FTP_CLI_WRITE_REQ,
       BLUETOOTH_EVENT_FTP_CLI_WRITE_REQ,
       0xFFFFFFFFll,
       {0xFFFFFFFFll, 0xFFFFFFFFll},
       {49}},
  };
  RunInKernel([&] {
    Boot();
    BluetoothRegisterClientByEventHandler("BluetoothApp");
    for (const Case& c : cases) {
      SCOPED_TRACE(c.event);
      gReceived->clear();
      // The counts and percentages belong to the device and last from one case to the next.
      // Setting the percentages to -1, a value no transfer reaches, makes sure that the first
      // piece of each case counts as a change.
      devBluetooth.oppClientDataInfoTmp.FileSumSize = 0;
      devBluetooth.oppServerDataInfoTmp.FileSumSize = 0;
      devBluetooth.ftpFileSumSize = 0;
      devBluetooth.oppClientPercent = devBluetooth.oppServerPercent = -1;
      devBluetooth.ftpClientPercent = -1;
      for (INT64 n : c.pieces) {
        // File transfer and object push use different records, with unsigned and signed lengths,
        // so the same piece has to be packed in two ways.
        if (c.event == BLUETOOTH_EVENT_FTP_CLI_WRITE_REQ) {
          BluetoothFtpInfo piece;
          std::memset(&piece, 0, sizeof piece);
          piece.totalDataLength = static_cast<UINT32>(c.total);
          piece.rcvdDataLength = static_cast<UINT32>(n);
          btport::RaiseInternal(c.event, 0, 0, &piece, sizeof piece);
        } else {
          BluetoothOppInfo piece;
          std::memset(&piece, 0, sizeof piece);
          // No file is open behind the transfer, so the test covers the counting alone.
          piece.hFile = INVALID_HOBJ;
          piece.dataLen = static_cast<INT32>(c.total);
          piece.rcvdLen = static_cast<INT32>(n);
          btport::RaiseInternal(c.event, 0, OPP_FILE_WRITE, &piece, sizeof piece);
        }
        DrainEvents();
        DrainEvents();
      }
      std::vector<ULONG> percents;
      for (const Received& r : *gReceived)
        if (r.ev.event == c.progress) percents.push_back(r.ev.param1);
      EXPECT_EQ(c.percents, percents);
      if (c.event == BLUETOOTH_EVENT_FTP_CLI_WRITE_REQ) {
        EXPECT_EQ(INT32_MAX, devBluetooth.ftpFileSumSize);
      }
    }
  });
}

// Records whose name fields a remote's names fill to the last byte: the
// names the application gets end within their fields, and a download name
// that long is refused.
TEST(DevBluetooth, NamesFillingTheirFieldsEndWithinThem) {
  // Looks for the terminator within the field's own size. The usual string functions would run on
  // into the next field if it were missing.
  auto ends = [](const char* field, size_t size) {
    return std::memchr(field, '\0', size) != nullptr;
  };
  RunInKernel([&] {
    Boot();
    BluetoothRegisterClientByEventHandler("BluetoothApp");
    for (UINT8 event :
         {BLUETOOTH_EVENT_OPP_OPENWRITE_REQUESTED, BLUETOOTH_EVENT_BIP_OPENWRITE_REQUESTED}) {
      SCOPED_TRACE(event);
      gReceived->clear();
      BluetoothOppOpenType req;
      // Fills every byte of the record, so no name field contains a terminator when the event is
      // raised. Whatever ends the names afterwards was put there by the device.
      std::memset(&req, 'A', sizeof req);
      btport::RaiseInternal(event, 0, OPP_FILE_OPEN, &req, sizeof req);
      DrainEvents();
      DrainEvents();
      TASK_ASSERT(ASSERT_EQ(1u, Who(event).size()));
      const auto* got = static_cast<const BluetoothOppOpenType*>(gReceived->at(0).ev.pParam3);
      EXPECT_TRUE(ends(got->szPhysicalFileName, sizeof got->szPhysicalFileName));
      EXPECT_TRUE(ends(got->szGivenFileName, sizeof got->szGivenFileName));
      EXPECT_TRUE(ends(got->szMimeType, sizeof got->szMimeType));
      // The stored name has one character less than the field, leaving the last byte for the
      // terminator. The two events keep their names in different records of the device, hence the
      // choice.
      EXPECT_EQ(std::string(BLUETOOTH_FILE_NAME_LEN - 1, 'A'),
                event == BLUETOOTH_EVENT_OPP_OPENWRITE_REQUESTED
                    ? devBluetooth.oppServerDataInfoTmp.szGivenFileName
                    : devBluetooth.oppBisDataInfoTmp.szGivenFileName);
      FreeRecordsOf(event);
    }
    gReceived->clear();
    BluetoothFtsOperType op;
    std::memset(&op, 'A', sizeof op);
    // Has to be set after the fill, which would otherwise leave a meaningless operation in this
    // field.
    op.ftpFileMode = BLUETOOTH_FTP_MODE_CHG_DIR;
    btport::RaiseInternal(BLUETOOTH_EVENT_FTP_SRV_OPER_REQ, 0, 0, &op, sizeof op);
    DrainEvents();
    DrainEvents();
    TASK_ASSERT(ASSERT_EQ(1u, gReceived->size()));
    const auto* copy = static_cast<const BluetoothFtsOperType*>(gReceived->at(0).ev.pParam3);
    EXPECT_TRUE(ends(copy->szFileName, sizeof copy->szFileName));
    EXPECT_TRUE(ends(copy->szPathName, sizeof copy->szPathName));
    EXPECT_EQ(1, copy->ftpAccessMode);
    MemFree(gReceived->at(0).ev.pParam3);
    BluetoothFtpFileOpenType open;
    std::memset(&open, 'A', sizeof open);
    open.ftpFileMode = BLUETOOTH_FTP_MODE_WRITE;
    btport::RaiseInternal(BLUETOOTH_EVENT_FTP_CLI_OPEN_REQ, 0, 0, &open, sizeof open);
    DrainEvents();
    // The name fills its field completely, which is longer than a download's name may be. The
    // request is dropped without an answer to the port.
    EXPECT_TRUE(btport::CallsOf("OemBluetoothFtpClientOpenDone").empty());
  });
}

TEST(DevBluetooth, RemoteFolderChangeIsAllowedAndStillReported) {
  RunInKernel([] {
    Boot();
    BluetoothRegisterClientByEventHandler("Other");
    BluetoothFtsOperType op;
    // The access mode starts at zero here, so the 1 found in the delivered copy was set by the
    // device when it allowed the change.
    std::memset(&op, 0, sizeof op);
    op.ftpFileMode = BLUETOOTH_FTP_MODE_CHG_DIR;
    std::snprintf(op.szPathName, sizeof op.szPathName, "/User/Bluetooth/FTP/Pictures");
    btport::RaiseInternal(BLUETOOTH_EVENT_FTP_SRV_OPER_REQ, 0, 0, &op, sizeof op);
    DrainEvents();
    DrainEvents();
    // The device answers the port itself and does not wait for the client. The event that follows
    // only informs the client, who still has to free its record.
    EXPECT_EQ(1u, btport::CallsOf("OemBluetoothFtpSrvOperations").size());
    TASK_ASSERT(ASSERT_EQ(1u, gReceived->size()));
    const BluetoothFtsOperType* copy =
        static_cast<const BluetoothFtsOperType*>(gReceived->at(0).ev.pParam3);
    EXPECT_EQ(1, copy->ftpAccessMode);
    MemFree(gReceived->at(0).ev.pParam3);
  });
}

TEST(DevBluetooth, DownloadNamesAndTheLocalOpenLimit) {
  RunInKernel([] {
    Boot();
    TASK_ASSERT(ASSERT_TRUE(BluetoothEnableDevice(1)));
    BluetoothRegisterClientByEventHandler("Other");
    BluetoothFtpDataInfo want;
    std::memset(&want, 0, sizeof want);
    std::string given = std::string(186, 'p') + ".jpg";  // 190 bytes
    std::snprintf(want.szGivenFileName, sizeof want.szGivenFileName, "%s", given.c_str());
    want.nFileTotalSize = 2000;
    EXPECT_TRUE(BluetoothFtpGet(1, &want));
    // The port was given the stack's path; the device keeps the real one.
    EXPECT_EQ(1u, btport::CallsOf("OemBluetoothFtpGet").size());
    // The download goes to a fixed temporary name that keeps the extension of the wanted file. The
    // remote's long name does not enter the local path.
    EXPECT_STREQ(BLUETOOTH_FTC_DEFAULT_TEMP_FOLDER "/_ftcTmpFile.jpg",
                 devBluetooth.ftpDataInfo.szPhysicalFileName);
    // The stack asks the device to open a local file for a received one.
    BluetoothFtpFileOpenType open;
    std::memset(&open, 0, sizeof open);
    open.ftpFileMode = BLUETOOTH_FTP_MODE_WRITE;
    // 177 and 176 characters stand on either side of the limit. The longer name gets no answer at
    // the port at all, and the shorter one is opened and answered.
    std::snprintf(open.szFileName, sizeof open.szFileName, "%s", std::string(177, 'n').c_str());
    btport::RaiseInternal(BLUETOOTH_EVENT_FTP_CLI_OPEN_REQ, 0, 0, &open, sizeof open);
    DrainEvents();
    EXPECT_TRUE(btport::CallsOf("OemBluetoothFtpClientOpenDone").empty());  // too long
    std::snprintf(open.szFileName, sizeof open.szFileName, "%s", std::string(176, 'n').c_str());
    btport::RaiseInternal(BLUETOOTH_EVENT_FTP_CLI_OPEN_REQ, 0, 0, &open, sizeof open);
    DrainEvents();
    EXPECT_EQ(1u, btport::CallsOf("OemBluetoothFtpClientOpenDone").size());
    EXPECT_NE(INVALID_HOBJ, devBluetooth.ftp_client_handle);
    // The test closes the file and clears the handle itself, so the completion below starts
    // without an open file. Closing on completion has a test of its own further down.
    FmCloseFile(devBluetooth.ftp_client_handle);
    devBluetooth.ftp_client_handle = INVALID_HOBJ;
    // The end of the download: the result's given name is cut to 186 bytes.
    std::snprintf(devBluetooth.ftpDataInfo.szGivenFileName, BLUETOOTH_FILE_NAME_LEN, "%s",
                  given.c_str());
    // Equals the total given when the fetch was started, so the download counts as complete, and
    // this number comes back as the first parameter of the result.
    devBluetooth.ftpFileSumSize = 2000;
    btport::RaiseInternal(BLUETOOTH_EVENT_FTP_CLI_GET_DONE, 0, 0, nullptr, 0);
    DrainEvents();
    DrainEvents();
    TASK_ASSERT(ASSERT_EQ(1u, Who(BLUETOOTH_EVENT_FTP_CLI_RECV_DONE).size()));
    const BluetoothEvent& done = gReceived->back().ev;
    EXPECT_EQ(2000u, done.param1);
    const char* result = static_cast<const char*>(done.pParam3);
    // The 190-byte name is brought to 186: 181 letters, the "~" and the four characters of the
    // extension.
    EXPECT_EQ(std::string(181, 'p') + "~.jpg",
              std::string(result + BLUETOOTH_FTP_RESULT_GIVEN_OFFSET));
    MemFree(done.pParam3);
    EXPECT_STREQ("", devBluetooth.ftpDataInfo.szGivenFileName);  // the client state is emptied
  });
}

// Whether the file manager holds `path` open.
bool IsOpen(const std::string& path) {
  // Walks through the whole list of open entries even after a match and then closes the query. An
  // invalid query counts as nothing being open and is not closed.
  HOpenQuery q = FmOpenEntryQuery();
  bool found = false;
  FmOpenEntry e;
  while (q != INVALID_HOBJ && FmReadOpenedEntry(q, &e)) found = found || path == e.pathname;
  if (q != INVALID_HOBJ) FmCloseEntryQuery(q);
  return found;
}

void WriteFile(const char* path, size_t size) {
  HFile f = FmCreateFile(path, FM_WRITE);
  TASK_ASSERT(ASSERT_NE(INVALID_HOBJ, f));
  std::string data(size, 'u');
  FmWriteFile(f, data.data(), static_cast<UINT32>(size));
  FmCloseFile(f);
}

// The stack reads a local file through the device: opened for reading,
// served in pieces with progress on each change, then the send is done.
TEST(DevBluetooth, UploadIsReadInPiecesWithProgressThenSent) {
  RunInKernel([] {
    Boot();
    BluetoothRegisterClientByEventHandler("Other");
    WriteFile("/Media/up.bin", 2500);
    // A read request with no open local file is only logged.
    BluetoothFtpInfo piece;
    std::memset(&piece, 0, sizeof piece);
    piece.rcvdDataLength = 1024;
    btport::RaiseInternal(BLUETOOTH_EVENT_FTP_CLI_READ_REQ, 0, 0, &piece, sizeof piece);
    std::snprintf(devBluetooth.ftpDataInfo.szPhysicalFileName, BLUETOOTH_PATH_LEN, "/Media/up.bin");
    std::snprintf(devBluetooth.ftpDataInfo.szGivenFileName, BLUETOOTH_FILE_NAME_LEN, "up.bin");
    BluetoothFtpFileOpenType open;
    std::memset(&open, 0, sizeof open);
    // For reading, the request itself names no file. The device opens the path set in its own
    // transfer record just above, so that record has to be filled first.
    open.ftpFileMode = BLUETOOTH_FTP_MODE_READ;
    btport::RaiseInternal(BLUETOOTH_EVENT_FTP_CLI_OPEN_REQ, 0, 0, &open, sizeof open);
    DrainEvents();
    EXPECT_TRUE(btport::CallsOf("OemBluetoothFtpClientReadDone").empty());
    EXPECT_EQ(1u, btport::CallsOf("OemBluetoothFtpClientOpenDone").size());
    EXPECT_EQ(2500, devBluetooth.ftpFileTotalSize);
    // The pieces add up to 2500 exactly. Rounded down, 1024 is 40 percent, 2048 is 81 and 2500 is
    // 100, so each piece changes the percentage and raises an event.
    for (UINT32 n : {1024u, 1024u, 452u}) {
      piece.rcvdDataLength = n;
      btport::RaiseInternal(BLUETOOTH_EVENT_FTP_CLI_READ_REQ, 0, 0, &piece, sizeof piece);
    }
    DrainEvents();
    DrainEvents();
    EXPECT_EQ(3u, btport::CallsOf("OemBluetoothFtpClientReadDone").size());
    EXPECT_EQ(INVALID_HOBJ, devBluetooth.ftp_client_handle);  // closed after the last piece
    EXPECT_FALSE(IsOpen("/Media/up.bin"));
    std::vector<std::pair<ULONG, ULONG>> progress;
    for (const Received& r : *gReceived) progress.push_back({r.ev.param1, r.ev.param2});
    EXPECT_EQ((std::vector<std::pair<ULONG, ULONG>>{{40, 2500}, {81, 2500}, {100, 2500}}),
              progress);
    gReceived->clear();
    btport::RaiseInternal(BLUETOOTH_EVENT_FTP_CLI_PUT_DONE, 0, 0, nullptr, 0);
    DrainEvents();
    DrainEvents();
    TASK_ASSERT(ASSERT_EQ(1u, Who(BLUETOOTH_EVENT_FTP_CLI_SEND_DONE).size()));
    const BluetoothEvent& done = gReceived->back().ev;
    EXPECT_EQ(2500u, done.param1);
    const char* result = static_cast<const char*>(done.pParam3);
    EXPECT_STREQ("/Media/up.bin", result);
    EXPECT_STREQ("up.bin", result + BLUETOOTH_FTP_RESULT_GIVEN_OFFSET);
    MemFree(done.pParam3);
    // The names are gone from the device's record after the send, so the next upload has to set
    // them again, as the second half of this test does.
    EXPECT_STREQ("", devBluetooth.ftpDataInfo.szPhysicalFileName);
    // A file shorter than the piece asked for: a read failure, reported
    // with the names and no answer to the port.
    WriteFile("/Media/short.bin", 10);
    std::snprintf(devBluetooth.ftpDataInfo.szPhysicalFileName, BLUETOOTH_PATH_LEN,
                  "/Media/short.bin");
    gReceived->clear();
    btport::RaiseInternal(BLUETOOTH_EVENT_FTP_CLI_OPEN_REQ, 0, 0, &open, sizeof open);
    // Twice what the file holds. A short read counts as a failure: the file is closed, the client
    // gets the error with the path, and the port's count of answers stays at 3.
    piece.rcvdDataLength = 20;
    btport::RaiseInternal(BLUETOOTH_EVENT_FTP_CLI_READ_REQ, 0, 0, &piece, sizeof piece);
    DrainEvents();
    DrainEvents();
    TASK_ASSERT(ASSERT_EQ(1u, gReceived->size()));
    EXPECT_EQ(BLUETOOTHERR_DATA_READ, gReceived->back().ev.error);
    EXPECT_STREQ("/Media/short.bin", static_cast<const char*>(gReceived->back().ev.pParam3));
    MemFree(gReceived->back().ev.pParam3);
    EXPECT_EQ(3u, btport::CallsOf("OemBluetoothFtpClientReadDone").size());
    EXPECT_FALSE(IsOpen("/Media/short.bin"));
  });
}

// A remote fetch: the port reports each piece it sent with its running
// sum; progress goes out on each change, the final piece gives the send
// done, and a cancelled piece is only passed on.
TEST(DevBluetooth, RemoteFetchReportsProgressThenSendDone) {
  RunInKernel([] {
    Boot();
    BluetoothRegisterClientByEventHandler("Other");
    BluetoothFtpFileOpenType open;
    std::memset(&open, 0, sizeof open);
    open.ftpFileMode = BLUETOOTH_FTP_MODE_READ;
    std::snprintf(open.szFileName, sizeof open.szFileName, "p.jpg");
    std::snprintf(open.szPhysicalFileName, sizeof open.szPhysicalFileName, "/Media/p.jpg");
    EXPECT_TRUE(BluetoothFtpServerOpenDone(1, &open, 1));
    EXPECT_EQ(TRUE, devBluetooth.FtpSrvInfo.bRead);
    EXPECT_EQ(1, devBluetooth.FtpSrvInfo.hFile);
    // sum is what was sent before this piece and send is its own length, so the progress is taken
    // from both together against the total of 300.
    struct Piece {
      UINT32 sum, send;
      BOOL bFinal;
      UINT32 error;
    } pieces[] = {{0, 100, FALSE, 0},
                  {100, 1, FALSE, 0},  // still 33 %: nothing raised
                  {101, 99, FALSE, 0},
                  {200, 0, FALSE, BLUETOOTHERR_CANCEL},
                  {200, 100, TRUE, 0}};
    for (const Piece& p : pieces) {
      BluetoothFtpInfo piece;
      std::memset(&piece, 0, sizeof piece);
      piece.totalDataLength = 300;
      piece.sumSendDataLength = p.sum;
      piece.sendDataLength = p.send;
      piece.bFinal = p.bFinal;
      btport::RaiseInternal(BLUETOOTH_EVENT_FTP_SRV_READ_REQ, p.error, 0, &piece, sizeof piece);
    }
    DrainEvents();
    DrainEvents();
    std::vector<std::string> seen;
    for (const Received& r : *gReceived)
      seen.push_back(std::to_string(r.ev.event) + ":" + std::to_string(r.ev.param1) + ":" +
                     std::to_string(r.ev.error == BLUETOOTHERR_CANCEL));
    const std::string read = std::to_string(BLUETOOTH_EVENT_FTP_SRV_READ_REQ);
    EXPECT_EQ(
        (std::vector<std::string>{read + ":33:0", read + ":66:0", read + ":0:1",
                                  std::to_string(BLUETOOTH_EVENT_FTP_SRV_SEND_DONE) + ":100:0"}),
        seen);
    // Five pieces but four answers, because the cancelled one is not confirmed to the port. A
    // piece that raises no event, like the second, is still confirmed.
    EXPECT_EQ(4u, btport::CallsOf("OemBluetoothFtpServerReadDone").size());
    // The percentage goes back to 0 after the last piece, so that the next transfer does not start
    // from 100.
    EXPECT_EQ(0, devBluetooth.ftpServerPercent);
  });
}

// The local file the stack opened for a download is closed when the
// download is done, before its result is handed to the application.
TEST(DevBluetooth, DownloadDoneClosesTheLocalFile) {
  RunInKernel([] {
    Boot();
    TASK_ASSERT(ASSERT_TRUE(BluetoothEnableDevice(1)));
    BluetoothRegisterClientByEventHandler("Other");
    std::snprintf(devBluetooth.ftpDataInfo.szGivenFileName, BLUETOOTH_FILE_NAME_LEN, "d.txt");
    BluetoothFtpFileOpenType open;
    std::memset(&open, 0, sizeof open);
    open.ftpFileMode = BLUETOOTH_FTP_MODE_WRITE;
    std::snprintf(open.szFileName, sizeof open.szFileName, "d.txt");
    btport::RaiseInternal(BLUETOOTH_EVENT_FTP_CLI_OPEN_REQ, 0, 0, &open, sizeof open);
    DrainEvents();
    // Copied into a string of its own, because the completion empties the device's record and the
    // name is needed afterwards for both checks.
    const std::string local = devBluetooth.ftpDataInfo.szPhysicalFileName;
    TASK_ASSERT(ASSERT_TRUE(IsOpen(local)));
    btport::RaiseInternal(BLUETOOTH_EVENT_FTP_CLI_GET_DONE, 0, 0, nullptr, 0);
    DrainEvents();
    DrainEvents();
    EXPECT_FALSE(IsOpen(local));
    EXPECT_EQ(INVALID_HOBJ, devBluetooth.ftp_client_handle);
    TASK_ASSERT(ASSERT_EQ(1u, Who(BLUETOOTH_EVENT_FTP_CLI_RECV_DONE).size()));
    EXPECT_EQ(local, static_cast<const char*>(gReceived->back().ev.pParam3));
    MemFree(gReceived->back().ev.pParam3);
  });
}

const char* LocalName(INT32 id) { return id == 593 ? "Telefono" : id == 592 ? "Tarjeta" : nullptr; }
// The two lookups work in opposite directions. This one leads from a real path to a text number,
// which the name service turns into "Imagenes". RealName leads from the shown name back to
// "Pictures". Both answer "no such name" with a value of their own, -1 or null.
INT32 DefaultFolderId(const char* path) {
  return std::strcmp(path, "/Media/Pictures") == 0 ? 700 : -1;
}
const char* RealName(const char* folder, const char* component) {
  return std::strcmp(folder, "/Media") == 0 && std::strcmp(component, "Imagenes") == 0 ? "Pictures"
                                                                                       : nullptr;
}

TEST(DevBluetooth, ServerNamesAreTranslatedBothWays) {
  RunInKernel([] {
    Boot();
    // Static because the device holds on to this table until other services are set. The last line
    // of the test takes it out again, so later tests run without these names.
    static const BluetoothFtsNameServices names = {
        [](INT32 id) -> const char* { return id == 700 ? "Imagenes" : LocalName(id); },
        DefaultFolderId, RealName};
    BluetoothFtsSetNameServices(&names);
    // Card and setting together give the split root, where the first component of a path is "Phone
    // Memory" or the card and the media folders come below it.
    PhsSetStatus(PS_EXTSTORAGETYPE, 1);
    _NvTestOverrideInt(NV_SI_MX_MMC_SETTING_BLUETOOTH, 1);
    char name[64] = "Phone Memory";
    BluetoothFtsMultiLanguage_RealToVirtual(BLUETOOTH_FTP_ROOT_FOLDER, name, sizeof name);
    EXPECT_STREQ("Telefono", name);
    std::snprintf(name, sizeof name, "Pictures");
    BluetoothFtsMultiLanguage_RealToVirtual(BLUETOOTH_FTP_PHONE_FOLDER, name, sizeof name);
    EXPECT_STREQ("Imagenes", name);
    std::snprintf(name, sizeof name, "Pictures");
    // The folder lies outside the shared root, so the name has to stay as it is even though
    // "Pictures" would have a translation.
    BluetoothFtsMultiLanguage_RealToVirtual("/Other", name, sizeof name);  // outside the root
    EXPECT_STREQ("Pictures", name);
    const char* path = "/User/Bluetooth/FTP/Telefono/Imagenes/a.jpg";
    // Takes the address of the pointer and may turn it to a different text, leaving the literal
    // itself untouched. Each component is looked up on its own: "Telefono" and "Imagenes" are
    // replaced, and "a.jpg" has no entry and stays.
    BluetoothFtsMultiLanguage_VirtualToReal(&path);
    EXPECT_STREQ("/User/Bluetooth/FTP/Phone Memory/Pictures/a.jpg", path);
    const char* other = "/Media/x";
    BluetoothFtsMultiLanguage_VirtualToReal(&other);
    EXPECT_STREQ("/Media/x", other);
    // Without the card the root is the media folder itself.
    PhsSetStatus(PS_EXTSTORAGETYPE, 0);
    const char* plain = "/User/Bluetooth/FTP/Imagenes";
    BluetoothFtsMultiLanguage_VirtualToReal(&plain);
    EXPECT_STREQ("/User/Bluetooth/FTP/Pictures", plain);
    BluetoothFtsSetNameServices(nullptr);
  });
}

// A path from the remote client stays under the shared root: "." and ".."
// are resolved before the path reaches the file system, which would open
// "<root>/.." as the phone's top folder.
TEST(DevBluetooth, ServerPathsFromTheRemoteStayUnderTheRoot) {
  RunInKernel([] {
    Boot();
    PhsSetStatus(PS_EXTSTORAGETYPE, 0);
    TASK_ASSERT(ASSERT_TRUE(FmCreateDir("/Media/Pictures")));
    TASK_ASSERT(ASSERT_TRUE(FmCreateSymLink(BLUETOOTH_MEDIA_FOLDER, BLUETOOTH_FTP_ROOT_FOLDER)));
    const struct {
      const char* remote;
      const char* real;
    } cases[] = {
        {"/User/Bluetooth/FTP/..", "/User/Bluetooth/FTP"},
        {"/User/Bluetooth/FTP/../../System", "/User/Bluetooth/FTP/System"},
        {"/User/Bluetooth/FTP/Pictures/..", "/User/Bluetooth/FTP"},
        {"/User/Bluetooth/FTP/./Pictures/../Pictures/./a.jpg",
         "/User/Bluetooth/FTP/Pictures/a.jpg"},
        {"/User/Bluetooth/FTP/Pictures//a.jpg", "/User/Bluetooth/FTP/Pictures/a.jpg"},
        {"/User/Bluetooth/FTP/Pictures/", "/User/Bluetooth/FTP/Pictures"},
        {"/User/Bluetooth/FTP/..x/y..", "/User/Bluetooth/FTP/..x/y.."},
    };
    for (const auto& c : cases) {
      const char* path = c.remote;
      BluetoothFtsMultiLanguage_VirtualToReal(&path);
      EXPECT_STREQ(c.real, path) << c.remote;
    }
    // What the remote lists through the parent of the root is the root.
    const char* up = "/User/Bluetooth/FTP/..";
    // The translated path is now used for a real listing, which shows that the file system agrees
    // with the comparison of texts above.
    BluetoothFtsMultiLanguage_VirtualToReal(&up);
    HDir h = FmOpenDir(up);
    TASK_ASSERT(ASSERT_NE(h, INVALID_HOBJ));
    std::vector<std::string> names;
    FmDirEntry e;
    while (FmReadDir(h, &e))
      if (std::strcmp(e.szName, ".") != 0 && std::strcmp(e.szName, "..") != 0)
        names.push_back(e.szName);
    FmCloseDir(h);
    // Sorted because the order in which a folder returns its entries is not part of what is
    // tested. "Other files" comes from Boot, and "Pictures" was made at the start of this test.
    std::sort(names.begin(), names.end());
    EXPECT_EQ((std::vector<std::string>{"Other files", "Pictures"}), names);
    EXPECT_TRUE(FmRemoveSymLink(BLUETOOTH_FTP_ROOT_FOLDER));
  });
}

TEST(DevBluetooth, ResultNamesAreCutTo186Bytes) {
  char out[BLUETOOTH_FILE_NAME_LEN] = "";
  std::string name190 = std::string(186, 'a') + ".jpg";
  EXPECT_TRUE(__BluetoothFtpCliFileNameCut(name190.c_str(), out, 186));
  EXPECT_EQ(186u, std::strlen(out));
  EXPECT_EQ(std::string(181, 'a') + "~.jpg", std::string(out));
  // A name within the limit gives FALSE, meaning that nothing was cut. The caller then has to use
  // the original name.
  EXPECT_FALSE(__BluetoothFtpCliFileNameCut("short.jpg", out, 186));
}

// ---- Advanced audio -----------------------------------------------------------------------------

// Enables advanced audio and opens a connection to `name` at `oui`.
void OpenHeadset(const char* name, UINT8 a0, UINT8 a1, UINT8 a2) {
  OemBluetoothAvEnable();
  btport::StackAvEvent(BTA_AV_ENABLE_EVT, nullptr);
  tBTA_AV_EVT_DATA reg;
  std::memset(&reg, 0, sizeof reg);
  reg.handle = 5;
  btport::StackAvEvent(BTA_AV_REGISTER_EVT, &reg);
  BluetoothDeviceInfo hs = Device(name, a0, a1, a2, 9);
  TASK_ASSERT(ASSERT_TRUE(OemBluetoothAvConnect(&hs)));
  tBTA_AV_EVT_DATA open;
  std::memset(&open, 0, sizeof open);
  std::memcpy(open.bd_addr, hs.deviceAddr, 6);
  btport::StackAvEvent(BTA_AV_OPEN_EVT, &open);
}

void RemoteKey(int id, int state) {
  tBTA_AV_EVT_DATA d;
  std::memset(&d, 0, sizeof d);
  d.rc_id = static_cast<UINT8>(id);
  d.key_state = static_cast<UINT8>(state);
  btport::StackAvEvent(BTA_AV_REMOTE_CMD_EVT, &d);
}

std::vector<int> RcCommands() {
  std::vector<int> out;
  for (const Received& r : *gReceived)
    if (r.ev.event == BLUETOOTH_EVENT_AV_RC_COMMAND) out.push_back(static_cast<int>(r.ev.param1));
  return out;
}

// Frees the records of connected and disconnected events only, since the other audio events here
// are not treated as owning one. The pointers are not cleared, so call it once for each recording.
void FreeDeviceRecords() {
  for (const Received& r : *gReceived)
    if (r.ev.event == BLUETOOTH_EVENT_AV_CONNECTED || r.ev.event == BLUETOOTH_EVENT_AV_DISCONNECTED)
      MemFree(r.ev.pParam3);
}

// One key press in a given play state with the command the client should get. A pause while idle
// becomes play, and a play while playing becomes pause. The last row has a device name for which
// the command is passed on unchanged.
struct RcCase {
  const char* name;
  bool playing;
  int id;
  int delivered;
};
void PrintTo(const RcCase& c, std::ostream* os) {
  *os << c.name << (c.playing ? " playing " : " idle ") << c.id;
}
class DevBluetoothAvRc : public ::testing::TestWithParam<RcCase> {};

TEST_P(DevBluetoothAvRc, RemoteCommandsAreCorrectedByPlayState) {
  const RcCase c = GetParam();
  RunInKernel([&] {
    Boot();
    BluetoothRegisterClientByEventHandler("Other");
    OpenHeadset(c.name, 1, 2, 3);
    // Set after the connection is open, because the play state is kept in the instance that
    // belongs to it.
    __OemBluetoothAvInstance()->bPlayStarted = c.playing;
    RemoteKey(c.id, AVRC_STATE_PRESS);
    RemoteKey(c.id, AVRC_STATE_RELEASE);  // dropped
    DrainEvents();
    EXPECT_EQ(std::vector<int>{c.delivered}, RcCommands());
    FreeDeviceRecords();
  });
}

INSTANTIATE_TEST_SUITE_P(Cases, DevBluetoothAvRc,
                         ::testing::Values(RcCase{"Headset", false, AVRC_ID_PAUSE, AVRC_ID_PLAY},
                                           RcCase{"Headset", true, AVRC_ID_PLAY, AVRC_ID_PAUSE},
                                           RcCase{"Headset", true, AVRC_ID_PAUSE, AVRC_ID_PAUSE},
                                           RcCase{"PCM-200", false, AVRC_ID_PAUSE, AVRC_ID_PAUSE}));

TEST(DevBluetoothAv, FastForwardHoldsTheSuspendAndReleaseSendsPlay) {
  RunInKernel([] {
    Boot();
    BluetoothRegisterClientByEventHandler("Other");
    OpenHeadset("Headset", 1, 2, 3);
    __OemBluetoothAvInstance()->bPlayStarted = TRUE;
    RemoteKey(AVRC_ID_FAST_FOR, AVRC_STATE_PRESS);
    btport::ClearTrace();
    OemBluetoothAvPause();  // the player pauses within 200 ticks
    // The argument tells a stop from a suspend: 0 here, while the fast-forward key is held, and 1
    // in the second half of the test, where no key is involved.
    EXPECT_EQ(std::vector<std::string>{"0"}, btport::CallsOf("BTA_AvStop"));
    RemoteKey(AVRC_ID_FAST_FOR, AVRC_STATE_RELEASE);
    DrainEvents();
    // The release of fast-forward is delivered as play, so the player that paused for it starts
    // again. For other keys a release is dropped.
    EXPECT_EQ((std::vector<int>{AVRC_ID_FAST_FOR, AVRC_ID_PLAY}), RcCommands());
    // Without a fast-forward the pause suspends.
    __OemBluetoothAvInstance()->bPlayStarted = TRUE;
    btport::ClearTrace();
    OemBluetoothAvPause();
    EXPECT_EQ(std::vector<std::string>{"1"}, btport::CallsOf("BTA_AvStop"));
    FreeDeviceRecords();
  });
}

TEST(DevBluetoothAv, FailedOpenReportsTheErrorAndReleasesTheInstance) {
  RunInKernel([] {
    Boot();
    BluetoothRegisterClientByEventHandler("Other");
    OemBluetoothAvEnable();
    BluetoothDeviceInfo hs = Device("Headset", 1, 2, 3, 9);
    TASK_ASSERT(ASSERT_TRUE(OemBluetoothAvConnect(&hs)));
    tBTA_AV_EVT_DATA open;
    std::memset(&open, 0, sizeof open);
    // Any status but zero would do for a failed open. The client does not see this number, only
    // the device's general internal error.
    open.status = 3;
    std::memcpy(open.bd_addr, hs.deviceAddr, 6);
    ShowBluetoothLines();
    capture::Reset();
    btport::StackAvEvent(BTA_AV_OPEN_EVT, &open);
    EXPECT_EQ(1,
              LoggedCount("OemBluetoothAvRecvEventInd: AV connected(error:" +
                          std::to_string(static_cast<int>(BLUETOOTHERR_INTERNAL)) + " Len:64).\n"));
    // The instance is already gone when the call returns, before the client has handled the event.
    // The client must take the headset's name from the event's record, not from the instance.
    EXPECT_EQ(nullptr, __OemBluetoothAvInstance());
    EXPECT_EQ(3, PhsGetStatus(PS_AVHEADSET));
    DrainEvents();
    TASK_ASSERT(ASSERT_EQ(1u, Who(BLUETOOTH_EVENT_AV_CONNECTED).size()));
    EXPECT_EQ(BLUETOOTHERR_INTERNAL, gReceived->back().ev.error);
    EXPECT_STREQ(
        "Headset",
        static_cast<const BluetoothDeviceInfo*>(gReceived->back().ev.pParam3)->szDeviceName);
    FreeDeviceRecords();
    // Events without an instance are ignored.
    btport::StackAvEvent(BTA_AV_START_EVT, &open);
    DrainEvents();
    EXPECT_EQ(1u, gReceived->size());
  });
}

TEST(DevBluetoothAv, HeadsetStartWhileIdleIsAnsweredByAStop) {
  RunInKernel([] {
    Boot();
    BluetoothRegisterClientByEventHandler("Other");
    OpenHeadset("Moto", 0x00, 0x0C, 0x55);
    btport::ClearTrace();
    tBTA_AV_EVT_DATA start;
    std::memset(&start, 0, sizeof start);
    btport::StackAvEvent(BTA_AV_START_EVT, &start);
    // A start that the phone did not ask for is answered with a stop and raises no event. Once
    // playing is marked as started, the same event is reported to the client, so exactly one
    // report is expected at the end.
    EXPECT_EQ(std::vector<std::string>{"0"}, btport::CallsOf("BTA_AvStop"));  // no voice link
    __OemBluetoothAvInstance()->bPlayStarted = TRUE;
    btport::StackAvEvent(BTA_AV_START_EVT, &start);
    DrainEvents();
    EXPECT_EQ(1u, Who(BLUETOOTH_EVENT_AV_STARTED).size());
    FreeDeviceRecords();
  });
}

TEST(DevBluetoothAv, CommandsOpenTheAudioLinkOnceAndCallsDropThem) {
  RunInKernel([] {
    Boot();
    BluetoothRegisterClientByEventHandler("Other");
    OpenHeadset("Headset", 1, 2, 3);
    PhsSetStatus(PS_AVHEADSET, 3);  // remote control only
    btport::ClearTrace();
    RemoteKey(AVRC_ID_PLAY, AVRC_STATE_PRESS);
    // The second press comes while the first attempt to open is still running, and it must not
    // start another.
    RemoteKey(AVRC_ID_PLAY, AVRC_STATE_PRESS);
    EXPECT_EQ(1u, btport::CallsOf("BTA_AvOpen").size());
    PhsSetStatus(PS_AVHEADSET, 2);
    state_info.ag_call_ind[2] = '1';  // a call
    RemoteKey(AVRC_ID_PLAY, AVRC_STATE_PRESS);
    DrainEvents();
    // Covers all three presses: the two that opened the audio link were not passed on as commands,
    // and the third was dropped because of the call.
    EXPECT_TRUE(RcCommands().empty());
    FreeDeviceRecords();
  });
}

TEST(DevBluetoothAv, SuspendByHeadsetPausesThePlayer) {
  RunInKernel([] {
    Boot();
    BluetoothRegisterClientByEventHandler("Other");
    OpenHeadset("Headset", 1, 2, 3);
    bt_av_info_type* av = __OemBluetoothAvInstance();
    tBTA_AV_EVT_DATA s;
    std::memset(&s, 0, sizeof s);
    av->bPlayStarted = TRUE;
    // The flag says who asked for the suspend. Set, it was this side, and only the play state is
    // cleared. Clear, it was the headset, and the player gets a pause command too, which is the
    // single command expected.
    s.initiator = TRUE;
    btport::StackAvEvent(BTA_AV_SUSPEND_EVT, &s);
    EXPECT_FALSE(av->bPlayStarted);
    av->bPlayStarted = TRUE;
    s.initiator = FALSE;
    btport::StackAvEvent(BTA_AV_SUSPEND_EVT, &s);
    DrainEvents();
    EXPECT_EQ(std::vector<int>{AVRC_ID_PAUSE}, RcCommands());
    FreeDeviceRecords();
  });
}

class DevBluetoothAvPending : public ::testing::TestWithParam<bool> {};

TEST_P(DevBluetoothAvPending, PendingRetriesTheOpenAtTheThirdOrAtOnceForJabra) {
  const bool jabra = GetParam();
  RunInKernel([&] {
    Boot();
    BluetoothRegisterClientByEventHandler("Other");
    // The first three address bytes select the behaviour: 0x00, 0x13, 0x17 retry at every pending
    // event, while the others wait for the third one.
    OpenHeadset("Headset", 0x00, jabra ? 0x13 : 0x99, jabra ? 0x17 : 0x99);
    // The connection itself may already have asked the stack to open, so the trace is emptied to
    // count only the retries.
    btport::ClearTrace();
    std::vector<size_t> opens;
    for (int i = 0; i < 3; ++i) {
      btport::StackAvEvent(BTA_AV_PENDING_EVT, nullptr);
      opens.push_back(btport::CallsOf("BTA_AvOpen").size());
    }
    EXPECT_EQ(jabra ? (std::vector<size_t>{1, 2, 3}) : (std::vector<size_t>{0, 0, 1}), opens);
    DrainEvents();
    FreeDeviceRecords();
  });
}

INSTANTIATE_TEST_SUITE_P(Headsets, DevBluetoothAvPending, ::testing::Values(false, true));

TEST(DevBluetoothAv, PcmReaderGivesSilenceUntilMoreThanTwoBuffersWait) {
  RunInKernel([] {
    Boot();
    BluetoothRegisterClientByEventHandler("Other");
    OpenHeadset("Headset", 1, 2, 3);
    DrainEvents();
    FreeDeviceRecords();
    bt_av_info_type* av = __OemBluetoothAvInstance();
    // Puts a marked buffer straight into the device's ring, as its writer would. The write index
    // wraps at BufferCount, and the buffer comes from MemAlloc because the device frees it.
    auto queue = [&](INT16 mark) {
      INT16* b = static_cast<INT16*>(MemAlloc(av->BufferSize));
      b[0] = mark;
      av->pBufferList[av->BufferWriteIndex] = b;
      av->BufferWriteIndex = (av->BufferWriteIndex + 1) % av->BufferCount;
    };
    auto read = [&] {
      INT16* b = nullptr;
      // The length is the same for silence and for real data, so a caller cannot tell them apart
      // by it. The marks queued are never zero, so a first sample of 0 stands for silence here.
      EXPECT_EQ(16000u, Mp3Bt_pcm_buffer_read(&b));
      INT16 v = b != nullptr ? b[0] : -1;
      Mp3Bt_pcm_buffer_free(&b);
      EXPECT_EQ(nullptr, b);
      return v;
    };
    queue(7);
    EXPECT_EQ(0, read());  // one queued: silence, rebuffering
    queue(8);
    EXPECT_EQ(0, read());  // two: still rebuffering
    queue(9);
    EXPECT_EQ(7, read());  // three: real data again
    // Once the third buffer has ended the wait, the reader goes on with only two left. The wait
    // for more than two applies while it is refilling, not to every read.
    EXPECT_EQ(8, read());
    __OemBluetoothAvPause(FALSE);  // frees what is left
    EXPECT_EQ(0u, av->BufferWriteIndex);
  });
}

}  // namespace
