// Tests of the device component frame: its table of the twelve devices
// checked against the class ids, module ids, dispatch names and
// unknown-action rule each device has, and one table of cases over the
// dispatch entry of every device built into this image (create, look-up
// with AddRef, an action no device handles, delete, create again).
#include <string>

#include "DevClk.h"
#include "DevFrame.h"
#include "DevLCD.h"
#include "DevLED.h"
#include "DevPhoneStatus.h"
#include "DevSound.h"
#include "DevUART.h"
#include "DeviceTestSupport.h"

namespace {

struct FrameExpectation {
  const char* name;
  const char* ecomFile;
  ECOMCLSID classId;
  int moduleId;
  const char* dispatchName;
  DevUnknownAction unknownAction;
};

// The devices in class-id order, as the component frame defines them.
const FrameExpectation kExpected[DEV_FRAME_COUNT] = {
    {"Clock", "DevClkECOM", 0x1000010, 17, "ClkDispatch", DEV_UNKNOWN_REPORT},
    {"Flip", "DevFlipECOM", 0x1000014, 21, "FlipDispatch", DEV_UNKNOWN_REPORT},
    {"LED", "DevLedECOM", 0x1000015, 22, "LedDispatch", DEV_UNKNOWN_REPORT},
    {"PhoneStatus", "DevPhoneStatusECOM", 0x1000016, 23, "PhsDispatch", DEV_UNKNOWN_REPORT},
    {"SIM", "DevSimECOM", 0x1000018, 25, "SimDispatch", DEV_UNKNOWN_REFUSE},
    {"Vibrator", "DevVibratorECOM", 0x1000019, 26, "VibDispatch", DEV_UNKNOWN_REPORT},
    {"LCD", "DevLcdECOM", 0x100001e, 30, "LcdDispatch", DEV_UNKNOWN_REPORT},
    {"Keypad", "DevKeypadECOM", 0x100001f, 31, "KeyDispatch", DEV_UNKNOWN_REPORT},
    {"UART", "DevUartECOM", 0x100002a, 32, "UartDispatch", DEV_UNKNOWN_REFUSE},
    {"USB", "DevUsbECOM", 0x100002b, 33, "UsbDispatch", DEV_UNKNOWN_REFUSE},
    {"Bluetooth", "DevBluetoothECOM_BBT", 0x100002c, 34, "BluetoothDispatch", DEV_UNKNOWN_REFUSE},
    {"Sound", "DevSoundECOM", 0x1000042, 78, "SndDispatch", DEV_UNKNOWN_REPORT},
};

TEST(DevFrame, TableHoldsTheTwelveDevicesInClassIdOrder) {
  for (int i = 0; i < DEV_FRAME_COUNT; ++i) {
    const DevFrameRow& row = gDevFrame[i];
    const FrameExpectation& want = kExpected[i];
    SCOPED_TRACE(want.name);
    EXPECT_STREQ(want.name, row.name);
    EXPECT_STREQ(want.ecomFile, row.ecomFile);
    EXPECT_EQ(want.classId, row.classId);
    EXPECT_EQ(want.moduleId, row.moduleId);
    EXPECT_STREQ(want.dispatchName, row.dispatchName);
    EXPECT_EQ(want.unknownAction, row.unknownAction);
    if (i > 0) {
      EXPECT_LT(gDevFrame[i - 1].classId, row.classId);
    }
  }
}

// The devices of this image have their entry in the table; the others none.
TEST(DevFrame, BuiltDevicesNameTheirDispatchEntry) {
  EXPECT_EQ(&ClkDispatch, gDevFrame[DEV_FRAME_CLOCK].dispatch);
  EXPECT_EQ(&LedDispatch, gDevFrame[DEV_FRAME_LED].dispatch);
  EXPECT_EQ(&PhsDispatch, gDevFrame[DEV_FRAME_PHONESTATUS].dispatch);
  EXPECT_EQ(&UartDispatch, gDevFrame[DEV_FRAME_UART].dispatch);
  EXPECT_EQ(&LcdDispatch, gDevFrame[DEV_FRAME_LCD].dispatch);
  EXPECT_EQ(&KeyDispatch, gDevFrame[DEV_FRAME_KEYPAD].dispatch);
  EXPECT_EQ(&FlipDispatch, gDevFrame[DEV_FRAME_FLIP].dispatch);
  EXPECT_EQ(&SimDispatch, gDevFrame[DEV_FRAME_SIM].dispatch);
  EXPECT_EQ(&UsbDispatch, gDevFrame[DEV_FRAME_USB].dispatch);
  EXPECT_EQ(&BluetoothDispatch, gDevFrame[DEV_FRAME_BLUETOOTH].dispatch);
  EXPECT_EQ(&VibDispatch, gDevFrame[DEV_FRAME_VIBRATOR].dispatch);
  EXPECT_EQ(&SndDispatch, gDevFrame[DEV_FRAME_SOUND].dispatch);
}

// ---- One table of cases over the built devices' dispatch entries ----------------------

struct BuiltDevice {
  DevFrameId id;
  int opSlots;  // table slots after AddRef, Release, Dispatch
};

void PrintTo(const BuiltDevice& d, std::ostream* os) { *os << gDevFrame[d.id].name; }

class DevFrameDispatch : public ::testing::TestWithParam<BuiltDevice> {};

const EBase* TableOf(void* object) {
  return static_cast<const EBase*>(static_cast<SysComponentHead*>(object)->pVtbl);
}

TEST_P(DevFrameDispatch, CreateRegistersTheFilledTableUnderTheClassId) {
  const DevFrameRow& row = gDevFrame[GetParam().id];
  RunInKernel([&] {
    devtest::BootDevicePlatform();
    EXPECT_EQ(nullptr, SysGetInterface(row.classId));
    TASK_ASSERT(ASSERT_TRUE(row.dispatch(DLL_CREATE, 0, 0, nullptr)));
    void* object = pDllBaseEcomFactory[row.classId - CID_BASE].pClass;
    TASK_ASSERT(ASSERT_NE(nullptr, object));
    const EBase* table = TableOf(object);
    // Every slot is filled, and the third is the dispatch entry itself.
    const void* const* slots = reinterpret_cast<const void* const*>(table);
    for (int i = 0; i < 3 + GetParam().opSlots; ++i) EXPECT_NE(nullptr, slots[i]) << "slot " << i;
    EXPECT_EQ(row.dispatch, table->Dispatch);
    // The registry filled the static base of the built-in module.
    ULONG sb = 0;
    EXPECT_TRUE(_SysDllLdtGetSB(DID_ORVEL_BUILT_IN, &sb));
    EXPECT_EQ(sb, static_cast<SysComponentHead*>(object)->sb);
    // A look-up answers the table and counts one reference.
    UINT32 before = static_cast<SysComponentHead*>(object)->refCount;
    EXPECT_EQ(static_cast<const void*>(table), SysGetInterface(row.classId));
    EXPECT_EQ(before + 1, static_cast<SysComponentHead*>(object)->refCount);
  });
}

// Release down to 0 frees nothing: the next AddRef answers 1 and the
// device still works.
TEST_P(DevFrameDispatch, ReleaseToZeroFreesNothing) {
  const DevFrameRow& row = gDevFrame[GetParam().id];
  RunInKernel([&] {
    devtest::BootDevicePlatform();
    TASK_ASSERT(ASSERT_TRUE(row.dispatch(DLL_CREATE, 0, 0, nullptr)));
    const EBase* table = TableOf(pDllBaseEcomFactory[row.classId - CID_BASE].pClass);
    EXPECT_EQ(1u, table->AddRef());
    EXPECT_EQ(0u, table->Release());
    EXPECT_EQ(1u, table->AddRef());
    EXPECT_EQ(table, SysGetInterface(row.classId));
  });
}

// DLL_START (and any other action) is refused: with the report naming the
// device's ECOM file, or silently, as the device's row says.
TEST_P(DevFrameDispatch, AnActionNoDeviceHandlesIsRefused) {
  const DevFrameRow& row = gDevFrame[GetParam().id];
  std::vector<capture::Report> reports;
  if (row.unknownAction == DEV_UNKNOWN_REPORT)
    capture::ExpectReports(ASSERTION_NEVER_GET_HERE, "NEVER_GET_HERE");
  RunInKernel([&] {
    devtest::BootDevicePlatform();
    TASK_ASSERT(ASSERT_TRUE(row.dispatch(DLL_CREATE, 0, 0, nullptr)));
    capture::Reset();
    for (UINT32 action : {DLL_START, DLL_STOP, DLL_PRECONFIG})
      EXPECT_FALSE(row.dispatch(action, 0, 0, nullptr)) << action;
    reports = capture::Reports();
    EXPECT_NE(nullptr, SysGetInterface(row.classId));  // nothing else changed
  });
  if (row.unknownAction == DEV_UNKNOWN_REFUSE) {
    EXPECT_TRUE(reports.empty());
  } else {
    ASSERT_EQ(3u, reports.size());
    for (const capture::Report& r : reports) {
      EXPECT_EQ(ASSERTION_NEVER_GET_HERE, r.kind);
      EXPECT_EQ("ASSERTION_NEVER_GET_HERE", r.kindName);
      EXPECT_EQ("NEVER_GET_HERE", r.expression);
      EXPECT_NE(std::string::npos, r.file.find(std::string(row.ecomFile) + ".cpp")) << r.file;
    }
  }
}

// Delete only unregisters; a second create fills the same table again.
TEST_P(DevFrameDispatch, DeleteUnregistersAndCreateAgainRegistersTheSameTable) {
  const DevFrameRow& row = gDevFrame[GetParam().id];
  RunInKernel([&] {
    devtest::BootDevicePlatform();
    TASK_ASSERT(ASSERT_TRUE(row.dispatch(DLL_CREATE, 0, 0, nullptr)));
    void* first = SysGetInterface(row.classId);
    EXPECT_TRUE(row.dispatch(DLL_DELETE, 0, 0, nullptr));
    EXPECT_EQ(nullptr, SysGetInterface(row.classId));
    EXPECT_TRUE(row.dispatch(DLL_CREATE, 0, 0, nullptr));
    EXPECT_TRUE(row.dispatch(DLL_CREATE, 0, 0, nullptr));
    EXPECT_EQ(first, SysGetInterface(row.classId));
  });
}

INSTANTIATE_TEST_SUITE_P(
    Built, DevFrameDispatch,
    ::testing::Values(BuiltDevice{DEV_FRAME_CLOCK, 5}, BuiltDevice{DEV_FRAME_LED, 2},
                      BuiltDevice{DEV_FRAME_PHONESTATUS, 20}, BuiltDevice{DEV_FRAME_LCD, 4},
                      BuiltDevice{DEV_FRAME_KEYPAD, 4}, BuiltDevice{DEV_FRAME_FLIP, 4},
                      BuiltDevice{DEV_FRAME_UART, 5}, BuiltDevice{DEV_FRAME_USB, 3},
                      BuiltDevice{DEV_FRAME_BLUETOOTH, 3}, BuiltDevice{DEV_FRAME_VIBRATOR, 2},
                      BuiltDevice{DEV_FRAME_SOUND, 6}),
    [](const ::testing::TestParamInfo<BuiltDevice>& info) {
      return std::string(gDevFrame[info.param.id].name);
    });

// Every device of this image is covered by the table of cases above, but
// the SIM device, whose reference count follows its context: its component
// is tested with the SIM device (DevSimTest.cpp).
TEST(DevFrame, EveryBuiltDeviceIsInTheDispatchCases) {
  int built = 0;
  for (const DevFrameRow& row : gDevFrame) built += row.dispatch != nullptr;
  EXPECT_EQ(12, built);
}

// A flat function keeps working on the static object after delete.
TEST(DevFrame, FlatFunctionsOfADeletedDeviceKeepWorking) {
  RunInKernel([] {
    devtest::BootDevicePlatform();
    TASK_ASSERT(ASSERT_TRUE(PhsDispatch(DLL_CREATE, 0, 0, nullptr)));
    EXPECT_TRUE(PhsDispatch(DLL_DELETE, 0, 0, nullptr));
    PhsSetStatus(PS_RSSI, 4);
    EXPECT_EQ(4, PhsGetStatus(PS_RSSI));
  });
}

}  // namespace
