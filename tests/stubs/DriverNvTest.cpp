// Tests of the driver settings file "/DriverNv.txt": the first power-on
// creates it with the defaults, a write after an engineering-menu change
// keeps the reserved bytes and is what the next power-on reads, a write
// after the file was deleted fails without creating it, and a short file
// leaves the fields it does not reach.
#include <vector>

#include "BoardGlueTestSupport.h"
#include "DriverNV.h"
#include "FileMgr.h"
#include "Harness.h"

namespace {

using Bytes = std::vector<unsigned char>;

void ResetVariables() {
  AtcFlag = 0;
  logging_tool = 0;
  ModemusbMode = 0;
  log_format = 1;
  winAndlogging = 0;
  uart_baud_rate = 0;
}

TEST(DriverNv, FirstPowerOnCreatesTheDefaultRecord) {
  Bytes bytes;
  RunInKernel([&] {
    gluetest::BootWithRamVolumes();
    AtcFlag = 7;  // whatever RAM held: the file's defaults replace it
    DriverNvRead();
    bytes = gluetest::FileBytes(DRIVER_NV_FILE);
    EXPECT_EQ(0, AtcFlag);
    EXPECT_EQ(0, ModemusbMode);
    EXPECT_EQ(1, log_format);
  });
  Bytes expected(36, 0);
  expected[4] = 1;
  EXPECT_EQ(expected, bytes);
}

TEST(DriverNv, ChangedSettingsAreWrittenInPlaceAndReadAtTheNextPowerOn) {
  Bytes bytes;
  RunInKernel([&] {
    gluetest::BootWithRamVolumes();
    Bytes stored(36, 0);
    stored[4] = 1;
    stored[13] = 0x5A;  // a reserved byte some other build wrote
    ASSERT_TRUE(gluetest::WriteBytes(DRIVER_NV_FILE, stored));
    DriverNvRead();
    AtcFlag = USB_TRACE_MODE;  // USB logging chosen in the engineering menu
    ModemusbMode = 1;
    log_format = 2;
    uart_baud_rate = 1;
    EXPECT_TRUE(DriverNvWrite());
    bytes = gluetest::FileBytes(DRIVER_NV_FILE);
    ResetVariables();
    DriverNvRead();
    EXPECT_EQ(USB_TRACE_MODE, AtcFlag);
    EXPECT_EQ(1, ModemusbMode);
    EXPECT_EQ(2, log_format);
    EXPECT_EQ(1, uart_baud_rate);
  });
  Bytes expected(36, 0);
  expected[0] = 2;
  expected[2] = 1;
  expected[4] = 2;
  expected[13] = 0x5A;
  expected[32] = 1;
  EXPECT_EQ(expected, bytes);
}

TEST(DriverNv, WriteFailsWithoutCreatingADeletedFile) {
  RunInKernel([] {
    gluetest::BootWithRamVolumes();
    DriverNvRead();
    ASSERT_TRUE(FmRemoveFile(DRIVER_NV_FILE));
    EXPECT_FALSE(DriverNvWrite());
    EXPECT_FALSE(gluetest::Exists(DRIVER_NV_FILE));
  });
}

TEST(DriverNv, ShortFileLeavesTheFieldsItDoesNotReach) {
  RunInKernel([] {
    gluetest::BootWithRamVolumes();
    ResetVariables();
    uart_baud_rate = 1;
    gDriverNvRecord.uart_baud_rate = 1;
    ASSERT_TRUE(gluetest::WriteBytes(DRIVER_NV_FILE, Bytes{1, 2, 0}));
    DriverNvRead();
    EXPECT_EQ(1, AtcFlag);
    EXPECT_EQ(2, logging_tool);
    EXPECT_EQ(1, uart_baud_rate);
  });
}

}  // namespace
