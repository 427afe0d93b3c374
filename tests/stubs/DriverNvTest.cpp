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

// A file cut anywhere (by a power cut while it was written, say) gives the
// fields it holds; the others keep the values in force before the read,
// however long the cut is, and never become zeros.
TEST(DriverNv, CutFileKeepsTheValuesOfTheFieldsItLacks) {
  struct Case {
    Bytes file;
    UINT8 atc, tool, usb;
    UINT16 format;
    UINT8 both, baud;
  };
  const Case cases[] = {
      {Bytes{}, 0, 2, 1, 2, 1, 1},
      {Bytes{1, 0, 0}, 1, 0, 0, 2, 1, 1},
      {Bytes{0, 0, 0, 0, 1}, 0, 0, 0, 1, 1, 1},  // half the format word
      {Bytes(32, 0), 0, 0, 0, 0, 0, 1},
  };
  RunInKernel([&] {
    gluetest::BootWithRamVolumes();
    for (const Case& c : cases) {
      SCOPED_TRACE(c.file.size());
      AtcFlag = 0;
      logging_tool = 2;
      ModemusbMode = 1;
      log_format = 2;
      winAndlogging = 1;
      uart_baud_rate = 1;
      TASK_ASSERT(ASSERT_TRUE(gluetest::WriteBytes(DRIVER_NV_FILE, c.file)));
      DriverNvRead();
      EXPECT_EQ(c.atc, AtcFlag);
      EXPECT_EQ(c.tool, logging_tool);
      EXPECT_EQ(c.usb, ModemusbMode);
      EXPECT_EQ(c.format, log_format);
      EXPECT_EQ(c.both, winAndlogging);
      EXPECT_EQ(c.baud, uart_baud_rate);
    }
  });
}

}  // namespace
