// Tests of the system configuration record: compiled-in defaults, the quota
// shared size, display orientation with its metric correction, index checks
// of the array getters, bounded setters and the porting-layer forwards.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "Capture.h"
#include "SysConfig.h"

namespace {

class SysConfigTest : public ::testing::Test {
 protected:
  void SetUp() override {
    capture::Install();
    capture::SetReportPolicy(capture::ReportPolicy::Return);
    _SysResetConfigParams();
    _SysSetConfigPort(nullptr);
    capture::Reset();
  }
};

TEST_F(SysConfigTest, DefaultsDescribeTheHandset) {
  EXPECT_STREQ(SysGetKeyboardType(), "PhoneKeyPad");
  EXPECT_EQ(SysGetNumberOfSoftKeys(), 2u);
  EXPECT_TRUE(SysIsInputTextCapable());
  EXPECT_FALSE(SysIsInputVoiceCapable());
  EXPECT_TRUE(SysIsSndOutputCapable());
  EXPECT_STREQ(SysGetAppDllFileName(), "PhoneShell.dll");
  EXPECT_STREQ(SysGetAppName(), "PhoneShell");
  EXPECT_EQ(SysGetCpuCount(), 1);
  EXPECT_STREQ(SysGetEepromFileName(0), "NimbEEPROM0.bin");
  EXPECT_EQ(SysGetEepromStartAddr(0), 0x380000u);
  EXPECT_EQ(SysGetEepromSize(0), 65536u);
  EXPECT_STREQ(SysGetEepromFileName(1), "NimbEEPROM1.bin");
  EXPECT_EQ(SysGetEepromSize(1), 0u);
  EXPECT_EQ(SysGetFlashBaseAddr(0), 0x6400000u);
  EXPECT_EQ(SysGetFlashEndAddr(0), 0x6500000u);
  EXPECT_EQ(SysGetFlashSectorSizeKB(0), 128u);
  EXPECT_EQ(SysGetFlashSectorCount(0), 8u);
  EXPECT_EQ(SysGetFlashBaseAddr(1), 0u);
  EXPECT_EQ(SysGetFsBaseAddr(0), 0x1E00000u);
  EXPECT_EQ(SysGetFsEndAddr(0), 0x1FFFFFFu);
  EXPECT_EQ(SysGetSimState(), 0u);
  EXPECT_STREQ(SysGetSimPathName(), "");
  EXPECT_EQ(SysGetLcdWidth(0), 240);
  EXPECT_EQ(SysGetLcdHeight(0), 320);
  EXPECT_EQ(SysGetLcdWidth(1), 128);
  EXPECT_EQ(SysGetLcdHeight(1), 128);
  EXPECT_STREQ(SysGetLcdScreenSizeChar(0), "12x11");
  EXPECT_EQ(SysGetLcdBitsPerPixel(0), 16);
  EXPECT_TRUE(SysIsLcdColorCapable(1));
  EXPECT_TRUE(SysIsLcdImageCapaple(0));
  EXPECT_FALSE(SysIsLcdHorizontal(0));
  EXPECT_STREQ(SysGetDebugOutputFileName(), gSysDebugConfig.szDebugOutputFileName);
  // The version text has three lines: product, modem, platform.
  std::string version = SysGetVersion();
  EXPECT_EQ(std::count(version.begin(), version.end(), '\n'), 2);
  EXPECT_STRNE(SysGetModelName(), "");
}

TEST_F(SysConfigTest, DefaultQuotaTableLeavesTheSharedArea) {
  EXPECT_TRUE(SysGetQuotaUsed());
  EXPECT_EQ(SysGetQuotaVersion(), 101u);
  EXPECT_EQ(SysGetQuotaActiveEntryNum(), 68u);
  EXPECT_EQ(SysGetQuotaReserveSum(), 0x7C00000u);
  EXPECT_EQ(SysGetQuotaSharedSize(), 0x7C00000u - 0x1B02000u);
  EXPECT_EQ(SysGetQuotaSharedSize(), 0x60FE000u);
  EXPECT_STREQ(SysGetQuotaEntryName(0), "/User");
  EXPECT_STREQ(SysGetQuotaEntryName(67), "/Debug");
  EXPECT_EQ(SysGetQuotaEntrySize(51), 16777216u);  // "/DB2"
  SysSetQuotaUsed(FALSE);
  EXPECT_FALSE(SysGetQuotaUsed());
}

TEST_F(SysConfigTest, ActiveCountBeyondTheTableIsBoundedByIt) {
  gConfigParams.quota.uActiveEntryNum = 1000;
  EXPECT_EQ(SysGetQuotaSharedSize(), 0x60FE000u);  // the two spare entries reserve 0
}

TEST_F(SysConfigTest, RotatingTheMainDisplaySwapsItsMetrics) {
  _SysSetDebugLevel(SYS_DEBUG_LEVEL_MIDDLE);  // so a correction line would be seen
  gSysDebugConfig.diagnoseInfo[MID_EXCEPTION].debugCases = 0xFF;
  SysSetLcdHorizontal(0, TRUE);
  EXPECT_EQ(SysGetLcdWidth(0), 320);
  EXPECT_EQ(SysGetLcdHeight(0), 240);
  EXPECT_TRUE(_SysIsLcdHorizontal(0));
  SysSetLcdHorizontal(0, TRUE);
  EXPECT_EQ(SysGetLcdWidth(0), 320);
  EXPECT_EQ(SysGetLcdHeight(0), 240);
  SysSetLcdHorizontal(0, FALSE);
  EXPECT_EQ(SysGetLcdWidth(0), 240);
  EXPECT_EQ(SysGetLcdHeight(0), 320);
  // The second display keeps its own metrics whatever the orientation.
  SysSetLcdHorizontal(1, TRUE);
  EXPECT_EQ(SysGetLcdWidth(1), 128);
  EXPECT_TRUE(_SysIsLcdHorizontal(1));
  EXPECT_TRUE(capture::DebugLinesOf(MID_EXCEPTION).empty());
}

TEST_F(SysConfigTest, WrongMetricsAreCorrectedWithTheErrorLine) {
  struct Case {
    BOOL storedHorizontal;
    int width, height;
    BOOL request;
    int wantWidth, wantHeight;
    const char* line;
  } cases[] = {
      // Says landscape, is portrait-wide: corrected by a landscape request.
      {TRUE, 240, 320, TRUE, 320, 240, "error1"},
      // Says portrait, is landscape-wide: corrected by a portrait request.
      {FALSE, 320, 240, FALSE, 240, 320, "error2"},
  };
  // The correction lines are failure texts: visible from debug level 1.
  _SysSetDebugLevel(SYS_DEBUG_LEVEL_MIDDLE);
  gSysDebugConfig.diagnoseInfo[MID_EXCEPTION].debugCases = 0xFF;
  for (const Case& c : cases) {
    _SysResetConfigParams();
    capture::Reset();
    gConfigParams.lcd[0].bHorizontal = c.storedHorizontal;
    gConfigParams.lcd[0].width = c.width;
    gConfigParams.lcd[0].height = c.height;
    SysSetLcdHorizontal(0, c.request);
    EXPECT_EQ(SysGetLcdWidth(0), c.wantWidth);
    EXPECT_EQ(SysGetLcdHeight(0), c.wantHeight);
    auto lines = capture::DebugLinesOf(MID_EXCEPTION);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].message,
              std::string("SysSetLcdHorizontal: when the rotate event is occured, lcd screen "
                          "metrics are ") +
                  c.line + "\n");
  }
}

TEST_F(SysConfigTest, IndexOutsideAnArrayIsRequireReportNotARead) {
  capture::ExpectReports(ASSERTION_REQUIRE, "ith >= 0 && ith < SYS_EEPROM_COUNT");
  capture::ExpectReports(ASSERTION_REQUIRE, "ith >= 0 && ith < SYS_FLASH_DATA_COUNT");
  capture::ExpectReports(ASSERTION_REQUIRE, "ith >= 0 && ith < SYS_LCD_COUNT");
  capture::ExpectReports(ASSERTION_REQUIRE, "ith >= 0 && ith < SYS_PHONE_NUMBER_COUNT");
  capture::ExpectReports(ASSERTION_REQUIRE, "ith >= 0 && ith < SYS_QUOTA_ENTRY_MAX");
  EXPECT_EQ(SysGetEepromFileName(2), nullptr);
  EXPECT_EQ(SysGetFlashBaseAddr(-1), 0u);
  EXPECT_EQ(SysGetPhoneNumber(4), nullptr);
  EXPECT_EQ(SysGetLcdWidth(2), 0);
  EXPECT_EQ(SysGetQuotaEntryName(70), nullptr);
  SysSetPhoneNumber(7, "123");
  SysSetLcdHorizontal(5, TRUE);
  EXPECT_EQ(capture::ReportsOfKind(ASSERTION_REQUIRE).size(), 7u);
}

TEST_F(SysConfigTest, DiagnoseIdsAreTakenAsTheirLowTenBits) {
  capture::ExpectReports(ASSERTION_REQUIRE, "iComp < MID_MAX");
  Diagnose d = SysGetDiagnoseInfo(MID_BOOTMGR + 1024);
  EXPECT_STREQ(d.szCompName, "MID_BOOTMGR");
  d.traceCases = 0x55;
  SysSetDiagnoseInfo(MID_BOOTMGR, &d);
  EXPECT_EQ(gSysDebugConfig.diagnoseInfo[MID_BOOTMGR].traceCases, 0x55);
  // Ids 251 to 1023 name no record: reported, nothing read or written.
  Diagnose none = SysGetDiagnoseInfo(1000);
  EXPECT_STREQ(none.szCompName, "");
  SysSetDiagnoseInfo(300, &d);
  EXPECT_EQ(capture::ReportsOfKind(ASSERTION_REQUIRE).size(), 2u);
}

TEST_F(SysConfigTest, SettersCopyBoundedAndTerminated) {
  std::string longName(300, 'x');
  SysSetAppDllFileName(longName.c_str());
  EXPECT_EQ(std::strlen(SysGetAppDllFileName()), SYS_PATH_MAX - 1u);
  SysSetAppName("Organizer");
  EXPECT_STREQ(SysGetAppName(), "Organizer");
  SysSetPhoneNumber(2, "0123456789012345678901234567890123456789");
  EXPECT_EQ(std::strlen(SysGetPhoneNumber(2)), SYS_NAME_MAX - 1u);
  EXPECT_STREQ(SysGetPhoneNumber(1), _SysGetDefaultConfigParams().phs.szPhoneNumber[1]);
}

TEST_F(SysConfigTest, FontAddressComesFromTheImageVolume) {
  capture::ExpectReports(ASSERTION_CHECK,
                         "FmGetFileAttributes(\"/System/Font/fontout8.bin\", &fileAttr)");
  capture::ExpectReports(ASSERTION_CHECK, "fileAttr.startAddr != NULL");
  // No file manager answer: the file is missing, reported, address 0.
  EXPECT_EQ(SysGetFontAddress(), 0u);
  auto checks = capture::ReportsOfKind(ASSERTION_CHECK);
  ASSERT_EQ(checks.size(), 1u);
  EXPECT_EQ(checks[0].expression, "FmGetFileAttributes(\"/System/Font/fontout8.bin\", &fileAttr)");

  static SysConfigPort port{};
  port.getFileStartAddr = [](const char* path, ULONG* pAddr) -> BOOL {
    if (std::strcmp(path, "/System/Font/fontout8.bin") != 0) return FALSE;
    *pAddr = 0;
    return TRUE;
  };
  _SysSetConfigPort(&port);
  capture::Reset();
  EXPECT_EQ(SysGetFontAddress(), 0u);
  checks = capture::ReportsOfKind(ASSERTION_CHECK);
  ASSERT_EQ(checks.size(), 1u);
  EXPECT_EQ(checks[0].expression, "fileAttr.startAddr != NULL");

  port.getFileStartAddr = [](const char*, ULONG* pAddr) -> BOOL {
    *pAddr = 0xEFB00000;
    return TRUE;
  };
  capture::Reset();
  EXPECT_EQ(SysGetFontAddress(), 0xEFB00000u);
  EXPECT_TRUE(capture::Reports().empty());
}

TEST_F(SysConfigTest, VersionsAreForwardedToThePortingLayer) {
  char buf[64] = "stale";
  SysGetOperatorSWVersion(buf);
  EXPECT_STREQ(buf, "");  // no porting layer: unknown, never the old text

  static SysConfigPort port{};
  port.getSWVersion = [](char* s, SysSwVersionType kind) {
    std::snprintf(s, SYS_SW_VERSION_LENGTH_MAX + 1, "V-%d", (int)kind);
  };
  port.getHWVersion = [](char* s, int length) { std::snprintf(s, length, "REV0.3"); };
  _SysSetConfigPort(&port);
  SysGetCorvaneSWVersion(buf);
  EXPECT_STREQ(buf, "V-0");
  SysGetOperatorSWVersion(buf);
  EXPECT_STREQ(buf, "V-1");
  SysGetHiddenSWVersion(buf);
  EXPECT_STREQ(buf, "V-2");
  SysGetHWVersion(buf, 4);
  EXPECT_STREQ(buf, "REV");
}

TEST_F(SysConfigTest, SystemBaseTableAnswersOrientationAndUserAgent) {
  SysDispatch(DLL_CREATE, 0, 0, nullptr);
  ASSERT_NE(gESysBase.IsLcdHorizontal, nullptr);
  ASSERT_NE(gESysBase.GetUAString, nullptr);
  SysSetLcdHorizontal(0, TRUE);
  EXPECT_TRUE(gESysBase.IsLcdHorizontal(0));
  static SysConfigPort port{};
  port.getUAString = [](char* s) { std::strcpy(s, "Handset/1.0"); };
  _SysSetConfigPort(&port);
  char ua[64];
  gESysBase.GetUAString(ua);
  EXPECT_STREQ(ua, "Handset/1.0");
}

}  // namespace
