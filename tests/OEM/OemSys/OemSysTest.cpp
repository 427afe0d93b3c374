// Tests of the system configuration's porting layer: software versions cut
// from the configuration record's version text for every kind, the
// test-mode version, build stamps parsed from byte-exact areas, the version
// files and country folders on the RAM file system, the hardware version,
// the user-agent text and pre-configuration name in NV, the millisecond
// clock, and the same answers through the system configuration once the
// port is installed.
//
// Every case boots the platform in the host kernel with the RAM file system
// mounted as "/" and the NV items created, failure texts (MID_EXCEPTION)
// enabled at the middle debug level, and reports returning to their caller.
#include <cstring>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "Capture.h"
#include "EventMgr.h"
#include "FileMgr.h"
#include "FmTestFiles.h"
#include "Harness.h"
#include "NvItemIds.h"
#include "NvMgr.h"
#include "OemSys.h"
#include "PlatformTask.h"
#include "kernel/Kernel.h"

namespace {

void RunWithPlatform(std::function<void()> body, const KnConfig& cfg = {}) {
  capture::Install();
  capture::SetReportPolicy(capture::ReportPolicy::Return);
  RunInKernel(
      [&] {
        StartTestMainTask();
        TASK_ASSERT(ASSERT_TRUE(EmDispatch(DLL_CREATE, 0, 0, nullptr)));
        TASK_ASSERT(ASSERT_TRUE(NvDispatch(DLL_CREATE, 0, 0, nullptr)));
        TASK_ASSERT(ASSERT_TRUE(FmDispatch(DLL_CREATE, 0, 0, nullptr)));
        int vol = -1;
        TASK_ASSERT(ASSERT_TRUE(FmMountVolume("/", nullptr, FM_FS_RFS, FM_PARTITION_RFS_A, &vol)));
        TASK_ASSERT(ASSERT_TRUE(FmCreateDir("/SystemFS")));
        TASK_ASSERT(ASSERT_TRUE(FmCreateDir("/System")));
        _SysSetDebugLevel(SYS_DEBUG_LEVEL_MIDDLE);
        gSysDebugConfig.diagnoseInfo[MID_EXCEPTION].debugCases = 0xFFFF;
        capture::Reset();
        harness::MarkHeapBaseline();  // the components' own blocks live for the run
        harness::ExpectHeapBlocksLeft("FmRamFileSys.cpp");  // the RAM volume holds its files
        body();
      },
      cfg);
}

std::vector<std::string> FailTexts() {
  std::vector<std::string> out;
  for (const auto& l : capture::DebugLinesOf(MID_EXCEPTION)) out.push_back(l.message);
  return out;
}

void SetVersionText(const char* text) {
  std::memset(gConfigParams.sys.szVersion, 0, sizeof(gConfigParams.sys.szVersion));
  std::memcpy(gConfigParams.sys.szVersion, text, std::strlen(text));
}

std::string SwVersion(int kind) {
  char buf[SYS_SW_VERSION_LENGTH_MAX + 1];
  std::memset(buf, 'x', sizeof(buf));
  OemSysGetSWVersion(buf, static_cast<SysSwVersionType>(kind));
  return buf;
}

// A stamp area: the 34-byte header, then `text`, zero after it.
std::vector<char> Stamp(const std::string& text) {
  std::vector<char> area(OEM_BUILD_INFO_SIZE, 0);
  std::memset(area.data(), 'H', OEM_BUILD_INFO_TEXT_OFFSET);
  std::memcpy(area.data() + OEM_BUILD_INFO_TEXT_OFFSET, text.data(), text.size());
  return area;
}

// A record whose every field is recognisably "unchanged".
SysBuildInfo Sentinel() {
  SysBuildInfo b;
  std::memset(&b, 0, sizeof(b));
  std::strcpy(b.szType, "t0");
  b.buildNum = -5;
  std::strcpy(b.szBuilder, "b0");
  std::strcpy(b.szHostName, "h0");
  std::strcpy(b.szDate, "d0");
  std::strcpy(b.szTime, "c0");
  std::strcpy(b.szView, "v0");
  b.binSize = -6;
  b.checksum = 0xABCDEFul;
  return b;
}

// Writes a file; "/SystemFS" is write-protected outside exception handling,
// as the factory image is on the phone.
bool WriteSystemFile(const char* path, const std::string& content) {
  _SysSetExceptionState(TRUE);
  bool ok = fmfiles::WriteFile(path, content);
  _SysSetExceptionState(FALSE);
  return ok;
}

bool RemoveSystemFile(const char* path) {
  _SysSetExceptionState(TRUE);
  bool ok = FmRemoveFile(path);
  _SysSetExceptionState(FALSE);
  return ok;
}

SysBuildInfo ParseStamp(const std::string& text) {
  std::vector<char> area = Stamp(text);
  SysBuildInfo b = Sentinel();
  __OemSysParseBuildInfo(area.data(), static_cast<int>(area.size()), &b);
  return b;
}

}  // namespace

// ---- Software versions ---------------------------------------------------------

TEST(OemSysSwVersion, ShippedRecordGivesOneElevenCharacterTextForEveryKind) {
  RunWithPlatform([] {
    SetVersionText("HST100+XE+JA1\nModem HM-2 V1.0\nPlatform 1.0");
    for (int kind : {0, 1, 2, 3, 10, 11, 16, 20}) {
      SCOPED_TRACE(kind);
      EXPECT_EQ(SwVersion(kind), "HST100XEJA1");
    }
    EXPECT_TRUE(capture::Reports().empty());
  });
}

TEST(OemSysSwVersion, RevisionCharactersKeptPerKind) {
  struct Case {
    int kind;
    const char* version;
  };
  const Case cases[] = {
      {SYS_SW_VERSION_CORVANE, "P1XEABCD"},
      {OEM_SW_VERSION_KIND_11, "P1XEABCD"},
      {SYS_SW_VERSION_HIDDEN, "P1XEABCDEFGHI"},
      {OEM_SW_VERSION_KIND_TESTMODE, "P1XEABCDEFGHI"},
      {OEM_SW_VERSION_KIND_20, "P1XEABCDEFGHI"},
      {SYS_SW_VERSION_OPERATOR, "P1XEABC"},
      {SYS_SW_VERSION_QVX, "P1XEABC"},
      {OEM_SW_VERSION_KIND_10, "P1XEABC"},
      {7, "P1XEABC"},
  };
  RunWithPlatform([&] {
    SetVersionText("P1+XE+ABCDEFGHIJK\n");
    for (const Case& c : cases) {
      SCOPED_TRACE(c.kind);
      EXPECT_EQ(SwVersion(c.kind), c.version);
    }
    // The line feed ends the revision early.
    SetVersionText("P+XE+AB\nCDEFGHIJ");
    EXPECT_EQ(SwVersion(SYS_SW_VERSION_HIDDEN), "PXEAB");
    EXPECT_TRUE(capture::Reports().empty());
  });
}

TEST(OemSysSwVersion, TextWithoutSeparatorInTwentyCharactersIsARequireReport) {
  capture::ExpectReports(ASSERTION_REQUIRE, "i < SYS_SW_VERSION_LENGTH_MAX");
  RunWithPlatform([] {
    SetVersionText("ABCDEFGHIJKLMNOPQRSTUVWXYZ+XE+A01\n");
    EXPECT_EQ(SwVersion(SYS_SW_VERSION_CORVANE), "ABCDEFGHIJKLMNOPQRST");
    auto reports = capture::ReportsOfKind(ASSERTION_REQUIRE);
    TASK_ASSERT(ASSERT_EQ(reports.size(), 1u));
    EXPECT_EQ(reports[0].expression, "i < SYS_SW_VERSION_LENGTH_MAX");

    // The revision would need position 20: the result keeps what was copied.
    capture::Reset();
    SetVersionText("ABCDEFGHIJKLMNOP+XE+A01\n");
    EXPECT_EQ(SwVersion(SYS_SW_VERSION_OPERATOR), "ABCDEFGHIJKLMNOPXE");
    EXPECT_EQ(capture::ReportsOfKind(ASSERTION_REQUIRE).size(), 1u);
  });
}

TEST(OemSysSwVersion, TestModeVersionFitsItsFifteenCharacters) {
  RunWithPlatform([] {
    SetVersionText("HST100+XE+JA1\n");
    OemTestModeSWVersion();
    EXPECT_STREQ(swversion, "HST100XEJA1");
    // Nine revision characters of kind 16 make 17 here; swversion keeps 15.
    SetVersionText("ABCDEFGH+XE+1234567\n");
    EXPECT_EQ(SwVersion(OEM_SW_VERSION_KIND_TESTMODE), "ABCDEFGHXE1234567");
    OemTestModeSWVersion();
    EXPECT_STREQ(swversion, "ABCDEFGHXE12345");
    EXPECT_TRUE(capture::Reports().empty());
  });
}

// ---- Build stamp ------------------------------------------------------------------------

TEST(OemSysBuildInfo, StampLinesFillTheirFields) {
  RunWithPlatform([] {
    SysBuildInfo b = ParseStamp("Number: 42\nSize: 1234 bytes\nCheckSum: 1F\n");
    EXPECT_EQ(b.buildNum, 42);
    EXPECT_EQ(b.binSize, 1234);
    EXPECT_EQ(b.checksum, 0x1Fu);
    EXPECT_STREQ(b.szType, "t0");  // absent keywords keep the caller's values

    b = ParseStamp(
        "Type:Release\nBuilder:  jo\t\nHost:\tbox 7\nDate:2026/12/17\nTime:01:02:03\n"
        "View: main\nUnknown: x\n");
    EXPECT_STREQ(b.szType, "Release");
    EXPECT_STREQ(b.szBuilder, "jo\t");  // blanks and tabs inside a value are kept
    EXPECT_STREQ(b.szHostName, "box 7");
    EXPECT_STREQ(b.szDate, "2026/12/17");
    EXPECT_STREQ(b.szTime, "01:02:03");
    EXPECT_STREQ(b.szView, "main");
    EXPECT_EQ(b.buildNum, -5);
    EXPECT_TRUE(capture::Reports().empty());
  });
}

TEST(OemSysBuildInfo, ScanRules) {
  RunWithPlatform([] {
    // The last line needs its line feed.
    SysBuildInfo b = ParseStamp("Number: 42\nSize: 1234 bytes\nCheckSum: 1F");
    EXPECT_EQ(b.binSize, 1234);
    EXPECT_EQ(b.checksum, 0xABCDEFu);
    // Spaces are dropped from keywords.
    b = ParseStamp("Check Sum: 1F\n");
    EXPECT_EQ(b.checksum, 0x1Fu);
    // Byte 26 ends the scan.
    b = ParseStamp("Number: 5\n\x1ASize: 9\n");
    EXPECT_EQ(b.buildNum, 5);
    EXPECT_EQ(b.binSize, -6);
    // Carriage returns belong to the value.
    b = ParseStamp("Type: abc\r\n");
    EXPECT_STREQ(b.szType, "abc\r");
    // A value reaching 29 characters ends there, its next character is
    // dropped and the rest of its line is read as the next keyword.
    b = ParseStamp("View:" + std::string(29, 'v') + "XNumber:7\n");
    EXPECT_EQ(std::string(b.szView), std::string(29, 'v'));
    EXPECT_EQ(b.buildNum, 7);
    // A keyword reaching 29 characters ends there, and so does its pair.
    b = ParseStamp(std::string(29, 'K') + "Number:8\nSize:3\n");
    EXPECT_EQ(b.buildNum, -5);
    EXPECT_EQ(b.binSize, 3);
  });
}

TEST(OemSysBuildInfo, UnstampedAreaLeavesTheRecordUnchanged) {
  RunWithPlatform([] {
    std::vector<char> zero(OEM_BUILD_INFO_SIZE, 0);
    SysBuildInfo b = Sentinel();
    SysBuildInfo before = b;
    __OemSysParseBuildInfo(zero.data(), OEM_BUILD_INFO_SIZE, &b);
    EXPECT_EQ(std::memcmp(&b, &before, sizeof(b)), 0);
    // A stamp that runs to the end of its area ends the scan there.
    std::vector<char> full(OEM_BUILD_INFO_SIZE, 'a');
    b = Sentinel();
    __OemSysParseBuildInfo(full.data(), OEM_BUILD_INFO_SIZE, &b);
    EXPECT_EQ(std::memcmp(&b, &before, sizeof(b)), 0);
  });
}

TEST(OemSysBuildInfo, OverlongTextValueIsReportedAndCut) {
  capture::ExpectReports(ASSERTION_ASSERT, "resultStringLen < uDestSize");
  RunWithPlatform([] {
    SysBuildInfo b = ParseStamp("Date: 2026-12-17T01\nTime: 01:02:03.456\n");
    EXPECT_STREQ(b.szDate, "2026-12-17");
    EXPECT_STREQ(b.szTime, "01:02:03");
    auto reports = capture::ReportsOfKind(ASSERTION_ASSERT);
    EXPECT_EQ(reports.size(), 2u);
  });
}

TEST(OemSysBuildInfo, ImageStampNamesThisBuild) {
  RunWithPlatform([] {
    SysBuildInfo b = Sentinel();
    OemSysGetBuildInfo(&b);
    EXPECT_STRNE(b.szType, "t0");
    EXPECT_STRNE(b.szBuilder, "b0");
    EXPECT_STRNE(b.szHostName, "h0");
    EXPECT_EQ(std::strlen(b.szDate), 10u);  // YYYY/MM/DD
    EXPECT_EQ(std::strlen(b.szTime), 8u);   // HH:MM:SS
    EXPECT_GE(b.buildNum, 0);
    EXPECT_EQ(b.binSize, -6);  // the size and checksum are not known to the build
    EXPECT_TRUE(capture::Reports().empty());
  });
}

// ---- Version files -----------------------------------------------------------------------

TEST(OemSysVersionFiles, VersionEndsAtNulCarriageReturnOrBlank) {
  struct Case {
    const char* what;
    std::string content;  // "<none>": no file
    int length;
    std::string version;
    bool overflow;
  };
  const std::vector<Case> cases = {
      {"CR LF ends it", "1.02\r\n", 16, "1.02", false},
      {"LF alone is kept", "1.02\n", 16, "1.02\n", false},
      {"blank ends it", "1.0 beta", 16, "1.0", false},
      {"NUL ends it", std::string("2.5\0junk", 8), 16, "2.5", false},
      {"missing file", "<none>", 16, "NO VERSION", false},
      {"empty file", "", 16, "NO VERSION", false},
      {"empty first line", "\r\n1.0", 16, "NO VERSION", false},
      {"no end within the bytes read", "ABC", 4, "ABC", false},
      {"fills the buffer", "ABCDEFGHIJ", 8, "ABCDEFG", true},
      {"fills exactly", "ABC", 3, "AB", true},
      {"NO VERSION cut to a small buffer", "<none>", 5, "NO V", false},
      {"NO VERSION in exactly its size", "<none>", 10, "NO VERSIO", false},
  };
  struct Source {
    const char* path;
    void (*get)(char*, int);
    const char* overflowText;
  };
  const Source sources[] = {
      {OEM_FACTORYFS_VERSION_FILE, OemSysGetFactoryFSVersion,
       "FactoryFS version exceed buf length\n"},
      {OEM_RSRC1_VERSION_FILE, OemSysGetRsrc1Version, "Rsrc1 version exceed buf length\n"},
  };
  RunWithPlatform([&] {
    for (const Source& s : sources) {
      for (const Case& c : cases) {
        SCOPED_TRACE(std::string(s.path) + ": " + c.what);
        RemoveSystemFile(s.path);
        if (c.content != "<none>") {
          EXPECT_TRUE(WriteSystemFile(s.path, c.content));
        }
        capture::Reset();
        char buf[32];
        std::memset(buf, 'z', sizeof(buf));
        s.get(buf, c.length);
        EXPECT_EQ(std::string(buf), c.version);
        EXPECT_EQ(buf[c.length], 'z') << "written past the buffer";
        std::vector<std::string> texts = FailTexts();
        EXPECT_EQ(texts, c.overflow ? std::vector<std::string>{s.overflowText}
                                    : std::vector<std::string>{});
      }
    }
  });
}

TEST(OemSysVersionFiles, SecondResourceImageLeavesTheBuffer) {
  RunWithPlatform([] {
    char buf[8] = "keep";
    OemSysGetRsrc2Version(buf, sizeof(buf));
    EXPECT_STREQ(buf, "keep");
    OemSysGetAllHWVersion(buf);
    EXPECT_STREQ(buf, "keep");
  });
}

TEST(OemSysVersionFiles, CountryFolderNames) {
  RunWithPlatform([] {
    char buf[16];
    std::memset(buf, 'x', sizeof(buf));
    OemSysGetFFSVersion(buf, 8);
    EXPECT_EQ(std::string(buf, 8), std::string(8, '\0'));  // missing folder: cleared
    EXPECT_EQ(buf[8], 'x');

    TASK_ASSERT(ASSERT_TRUE(FmCreateDir(OEM_FFS_COUNTRY_FOLDER)));
    OemSysGetFFSVersion(buf, 8);
    EXPECT_STREQ(buf, "");  // only "." and ".."

    TASK_ASSERT(ASSERT_TRUE(FmCreateDir("/SystemFS/Country/EUR_OPEN")));
    OemSysGetFFSVersion(buf, 16);
    EXPECT_STREQ(buf, "EUR_OPEN");
    std::memset(buf, 'x', sizeof(buf));
    OemSysGetFFSVersion(buf, 5);
    EXPECT_EQ(std::string(buf, 5), std::string("EUR_\0", 5));
    EXPECT_EQ(buf[5], 'x');

    TASK_ASSERT(ASSERT_TRUE(FmCreateDir(OEM_RC1_COUNTRY_FOLDER)));
    TASK_ASSERT(ASSERT_TRUE(fmfiles::WriteFile("/System/Country/SEA", "")));
    OemSysGetRC1Version(buf, 16);
    EXPECT_STREQ(buf, "SEA");
    // Every folder handle is closed again.
    EXPECT_TRUE(FmRemoveFile("/System/Country/SEA"));
    EXPECT_TRUE(FmRemoveDir(OEM_RC1_COUNTRY_FOLDER));
  });
}

// ---- Hardware version ------------------------------------------------------------------

TEST(OemSysHwVersion, CopiedOrCutWithItsMessage) {
  struct Case {
    int length;
    const char* version;
    const char* message;
  };
  const Case cases[] = {
      {16, "REV0.1", nullptr},
      {7, "REV0.1", nullptr},
      {6, "REV0.", "Hardware version length is bigger than 5. Please check this !!! \n"},
      {4, "REV", "Hardware version length is bigger than 3. Please check this !!! \n"},
      {1, "", "Hardware version length is bigger than 0. Please check this !!! \n"},
  };
  RunWithPlatform([&] {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.length);
      capture::Reset();
      char buf[20];
      std::memset(buf, 'z', sizeof(buf));
      OemSysGetHWVersion(buf, c.length);
      EXPECT_STREQ(buf, c.version);
      EXPECT_EQ(buf[c.length], 'z');
      EXPECT_EQ(FailTexts(),
                c.message ? std::vector<std::string>{c.message} : std::vector<std::string>{});
    }
  });
}

// ---- NV items ---------------------------------------------------------------------------

TEST(OemSysNv, UserAgentTextIsTheNvString) {
  RunWithPlatform([] {
    EXPECT_TRUE(OemSysSetUAString("Handset/1.0 Browser/2.1"));
    char buf[512] = "";
    NvGetString(NV_SI_UAGENT, buf);
    EXPECT_STREQ(buf, "Handset/1.0 Browser/2.1");
    EXPECT_TRUE(NvSetString(NV_SI_UAGENT, "Other/3"));
    OemSysGetUAString(buf);
    EXPECT_STREQ(buf, "Other/3");
  });
}

namespace {
int gConvertedValue = -1;
int ConvertPreconfig(int value, char* name) {
  gConvertedValue = value;
  if (value != 3) return 0;
  std::strcpy(name, "Germany");
  return 1;
}
}  // namespace

TEST(OemSysNv, PreconfigurationName) {
  RunWithPlatform([] {
    char name[64] = "";
    // No administration service: the conversion fails.
    EXPECT_EQ(OemSysGetPreconfigCountryName(name), -1);
    EXPECT_EQ(FailTexts(), std::vector<std::string>{
                               "OemSysGetPreconfig : getting Current Pre-Configuration fail\n"});

    _OemSysSetPreconfigNameConverter(ConvertPreconfig);
    EXPECT_TRUE(NvSetInt(NV_SI_ADM_PRE_CONFIGURATION_MENU, 3));
    EXPECT_EQ(OemSysGetPreconfigCountryName(name), 7);
    EXPECT_STREQ(name, "Germany");
    EXPECT_EQ(gConvertedValue, 3);

    capture::Reset();
    EXPECT_TRUE(NvSetInt(NV_SI_ADM_PRE_CONFIGURATION_MENU, 4));
    EXPECT_EQ(OemSysGetPreconfigCountryName(name), -1);
    EXPECT_EQ(gConvertedValue, 4);
    EXPECT_EQ(FailTexts().size(), 1u);
    _OemSysSetPreconfigNameConverter(nullptr);
  });
}

// ---- Clock and configuration file -----------------------------------------------------------

struct TickCase {
  KnTick start;
  ULONG ms;
};
void PrintTo(const TickCase& c, std::ostream* os) { *os << c.start << " ticks"; }
class OemSysTick : public testing::TestWithParam<TickCase> {};

TEST_P(OemSysTick, MillisecondsOfTheKernelClock) {
  KnConfig cfg;
  cfg.startTick = GetParam().start;
  ULONG got = 99;
  // Start-up in virtual time consumes no ticks.
  RunWithPlatform([&] { got = OemSysGetTick(); }, cfg);
  EXPECT_EQ(got, GetParam().ms);
}

INSTANTIATE_TEST_SUITE_P(Counts, OemSysTick,
                         testing::Values(TickCase{0, 0}, TickCase{1, 0}, TickCase{2, 1},
                                         TickCase{1024, 1000},
                                         TickCase{0xFFFFFFFFu, 4194303999ul}));

TEST(OemSysConfigFile, ReadAndWriteDoNothing) {
  RunWithPlatform([] {
    SysConfigParams before = gConfigParams;
    OemSysReadConfigParams("/Debug/NimbConfig.txt");
    EXPECT_TRUE(OemSysWriteConfigParams("/Debug/NimbConfig.txt"));
    EXPECT_EQ(std::memcmp(&before, &gConfigParams, sizeof(before)), 0);
    FmFileAttribute a;
    EXPECT_FALSE(FmGetFileAttributes("/Debug/NimbConfig.txt", &a));
  });
}

// ---- Through the system configuration ------------------------------------------------------

TEST(OemSysPort, SystemConfigurationAnswersFromThisLayer) {
  capture::ExpectReports(ASSERTION_CHECK,
                         "FmGetFileAttributes(\"/System/Font/fontout8.bin\", &fileAttr)");
  RunWithPlatform([] {
    SetVersionText("HST100+XE+JA1\nModem\n");
    EXPECT_TRUE(WriteSystemFile(OEM_FACTORYFS_VERSION_FILE, "F1.5\r\n"));
    EXPECT_TRUE(fmfiles::WriteFile(OEM_RSRC1_VERSION_FILE, "R2 x"));
    EXPECT_TRUE(NvSetString(NV_SI_UAGENT, "UA/1"));
    char buf[512];

    _SysSetConfigPort(nullptr);
    SysGetHWVersion(buf, 16);
    EXPECT_STREQ(buf, "");  // no port: unknown

    OemSysInstallConfigPort();
    SysGetCorvaneSWVersion(buf);
    EXPECT_STREQ(buf, "HST100XEJA1");
    SysGetHWVersion(buf, 16);
    EXPECT_STREQ(buf, "REV0.1");
    SysGetFactoryFSVersion(buf, 16);
    EXPECT_STREQ(buf, "F1.5");
    SysGetRsrc1Version(buf, 16);
    EXPECT_STREQ(buf, "R2");
    SysGetRsrc2Version(buf, 16);
    EXPECT_STREQ(buf, "");
    SysGetUAString(buf);
    EXPECT_STREQ(buf, "UA/1");
    SysSetUAString(const_cast<char*>("UA/2"));
    NvGetString(NV_SI_UAGENT, buf);
    EXPECT_STREQ(buf, "UA/2");
    SysBuildInfo info;
    SysGetBuildInfo(&info);
    EXPECT_EQ(std::strlen(info.szDate), 10u);

    // The font image's memory address: missing, then the RAM volume's data.
    capture::Reset();
    EXPECT_EQ(SysGetFontAddress(), 0ul);
    auto checks = capture::ReportsOfKind(ASSERTION_CHECK);
    TASK_ASSERT(ASSERT_EQ(checks.size(), 1u));
    EXPECT_EQ(checks[0].expression,
              "FmGetFileAttributes(\"/System/Font/fontout8.bin\", &fileAttr)");
    TASK_ASSERT(ASSERT_TRUE(FmCreateDir("/System/Font")));
    EXPECT_TRUE(fmfiles::WriteFile("/System/Font/fontout8.bin", "font"));
    FmFileAttribute attr;
    TASK_ASSERT(ASSERT_TRUE(FmGetFileAttributes("/System/Font/fontout8.bin", &attr)));
    TASK_ASSERT(ASSERT_NE(attr.startAddr, nullptr));
    capture::Reset();
    EXPECT_EQ(SysGetFontAddress(), reinterpret_cast<ULONG>(attr.startAddr));
    EXPECT_TRUE(capture::Reports().empty());
  });
}
