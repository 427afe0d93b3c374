// Bluetooth test and PC synchronisation AT commands: the test states reach
// the Bluetooth port only in the set form, the device address is written
// least significant byte first and read back most significant first, a
// zero or malformed address writes nothing, and the PC suite's data opens
// the session over the Bluetooth link or the cable and ends without a
// final result.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "AtTestSupport.h"
#include "Harness.h"
#include "NvBackup.h"
#include "OemBluetooth.h"
#include "OemDevPhoneStatus.h"
#include "at_syncml.h"
#include "drvkit/DrvKit.h"
#include "syncadp/SyncObexAdp.h"

namespace {

using attest::Command;
using attest::Lines;

constexpr Ticks_t kSettle = 21;

// A paged-in port that records the test states and says whether the
// computer's network-access link is up.
std::vector<std::string> gTestStates;
BOOL gNaConnected = FALSE;
OemBluetoothPortOps MakePort() {
  OemBluetoothPortOps ops{};
  ops.OemBluetoothTestmode = [](UINT8 mode, UINT8 chan, UINT8 access, const char* parm) -> BOOL {
    gTestStates.push_back(std::to_string(mode) + "/" + std::to_string(chan) + "/" +
                          std::to_string(access) + "/" + (parm != nullptr ? parm : "null"));
    return TRUE;
  };
  ops.OemBluetoothNaIsConnected = []() -> BOOL { return gNaConnected; };
  return ops;
}
const OemBluetoothPortOps kPort = MakePort();

void WithPort(const std::function<void()>& body) {
  gTestStates.clear();
  gNaConnected = FALSE;
  attest::Run([&] {
    OemBluetoothInstallPort(&kPort);
    body();
    OemBluetoothInstallPort(nullptr);
  });
}

TEST(AtBluetooth, TestStatesOnlyInTheSetForm) {
  WithPort([] {
    EXPECT_EQ(Command("AT+BTSTART?"), Lines{"OK"});
    EXPECT_EQ(Command("AT+BTSTART=?"), Lines{"OK"});
    EXPECT_TRUE(gTestStates.empty());
    EXPECT_EQ(Command("AT+BTSTART", 1), Lines{"OK"});
    EXPECT_EQ(Command("AT+BTSEARCHWITHACK"), Lines{"OK"});
    EXPECT_EQ(Command("AT+BTSTOP"), Lines{"OK"});
    EXPECT_EQ(gTestStates, (std::vector<std::string>{"1/1/1/null", "3/0/1/null", "5/0/1/null"}));
    EXPECT_EQ(Command("AT+BTEDUTM=?"), Lines{"OK"});
    EXPECT_EQ(Command("AT+BTTESTEND"), Lines{"OK"});
  });
}

TEST(AtBluetooth, AddressWrittenAndReadBack) {
  attest::Run([] {
    EXPECT_EQ(Command("AT+BTIDNUM?"), Lines{"ERROR"});  // never written
    EXPECT_EQ(Command("AT+BTID=00,12,AB,34,cd,56"), (Lines{"+BTID:TRUE", "OK"}));
    UINT8 item[8] = {};
    TASK_ASSERT(ASSERT_EQ(Flash_Read_NV_Data(item, NV_BLUETOOTH), 1));
    const UINT8 lsbFirst[8] = {0x56, 0xCD, 0x34, 0xAB, 0x12, 0x00, 0, 0};
    EXPECT_EQ(0, std::memcmp(item, lsbFirst, sizeof item));
    EXPECT_EQ(Command("AT+BTIDNUM?"), (Lines{"+BTIDNUM:00 12 AB 34 CD 56", "OK"}));
    // Bytes 6 and 7 keep what they held.
    item[6] = 0x77, item[7] = 0x88;
    TASK_ASSERT(ASSERT_EQ(Flash_Write_NV_Data(item, NV_BLUETOOTH), 1));
    EXPECT_EQ(Command("AT+BTID=1,2,3,4,5,0x6"), (Lines{"+BTID:TRUE", "OK"}));
    TASK_ASSERT(ASSERT_EQ(Flash_Read_NV_Data(item, NV_BLUETOOTH), 1));
    EXPECT_EQ(item[0], 6);
    EXPECT_EQ(item[5], 1);
    EXPECT_EQ(item[6], 0x77);
    EXPECT_EQ(item[7], 0x88);
  });
}

TEST(AtBluetooth, RefusedAddressesWriteNothing) {
  attest::Run([] {
    EXPECT_EQ(Command("AT+BTID=00,00,00,00,00,00"), (Lines{"+BTID:FALSE", "ERROR"}));
    EXPECT_EQ(Command("AT+BTIDNUM?"), Lines{"ERROR"});  // still never written
    EXPECT_EQ(Command("AT+BTID=00,12,AB,34,CD,56"), (Lines{"+BTID:TRUE", "OK"}));
    for (const char* bad :
         {"AT+BTID=00,00,00,00,00,00", "AT+BTID=ZZ,12,AB,34,CD,56", "AT+BTID=100,12,AB,34,CD,56",
          "AT+BTID=00,12,,34,CD,56", "AT+BTID=-1,12,AB,34,CD,56"}) {
      EXPECT_EQ(Command(bad), (Lines{"+BTID:FALSE", "ERROR"})) << bad;
    }
    EXPECT_EQ(Command("AT+BTIDNUM?"), (Lines{"+BTIDNUM:00 12 AB 34 CD 56", "OK"}));
    EXPECT_EQ(Command("AT+BTID=00,12,AB,34,CD"), Lines{"ERROR"});  // five: refused before
  });
}

TEST(AtSyncMl, DataOverTheCableAndOverBluetooth) {
  WithPort([] {
    SyncAdpClear();
    DrvKitClearCalls();
    BramlinkStatus = BramlinkViaBluetooth = 0;
    // Over the cable: the flag, the data to the service, no final result.
    EXPECT_EQ(Command("AT+SYNCML=\"OPEN,1\""), Lines{});
    EXPECT_TRUE(ATC_IsCmdPending(0));  // it lets the link settle first
    OSTASK_Sleep(kSettle);
    EXPECT_EQ(attest::Take(), Lines{});
    EXPECT_FALSE(ATC_IsCmdPending(0));
    EXPECT_EQ(BramlinkStatus, 1);
    EXPECT_EQ(BramlinkViaBluetooth, 0);
    EXPECT_TRUE(DrvKitCallsWith("atc-dev").empty());
    // Over Bluetooth: the interpreter moves to the Bluetooth device and the
    // synchronisation callback takes its serial events.
    gNaConnected = TRUE;
    EXPECT_EQ(Command("AT+SYNCML=DATA2", 2), Lines{});
    OSTASK_Sleep(kSettle);
    EXPECT_FALSE(ATC_IsCmdPending(2));
    EXPECT_EQ(BramlinkViaBluetooth, 1);
    EXPECT_EQ(DrvKitCallsWith("atc-dev"), std::vector<std::string>{"atc-dev 6"});
    EXPECT_EQ(g_handle, serialHandleforAT);
    EXPECT_EQ(ATC_SerialEventCallBack(serialHandleforAT), &WssyncmlCallback);
    EXPECT_EQ(SyncAdpAtData(), (std::vector<std::string>{"OPEN,1", "DATA2"}));
    // The other forms only answer.
    EXPECT_EQ(Command("AT+SYNCML?"), (Lines{"+SYNCML: 0", "OK"}));
    EXPECT_EQ(Command("AT+SYNCML=?"), Lines{"OK"});
    EXPECT_EQ(SyncAdpAtData().size(), 2u);
  });
}

}  // namespace
