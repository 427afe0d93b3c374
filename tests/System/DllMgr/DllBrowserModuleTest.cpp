// Tests of the browser engine module's check and start: its three files in
// "/Exe", the digest file compared with the digest the build expects, the
// opt-out marker honoured in debug builds only, and the loader's signature
// check behind it. A refused module is never loaded, at any debug level.
#include <gtest/gtest.h>

#include "DllTestSupport.h"
#include "FileMgr.h"
#include "FmTestFiles.h"

using namespace dlltest;

namespace {

constexpr DID W = DID_BROWSER_ENGINE;
constexpr UINT32 kWindow = NIMB_VIRTUAL_WEBKIT_START_ADDR;
const char* const kDigest = "0123456789abcdef0123456789abcdef";

// The module, its signature and information file in "/Exe", and a digest
// file with `md5sums` (none when empty).
void Ship(const std::string& md5sums, const std::string& key = BuildKey()) {
  FmFileAttribute attr;
  if (!FmGetFileAttributes("/Exe", &attr)) {
    EXPECT_TRUE(FmCreateDir("/Exe"));
  }
  ModuleLayout l;
  Bytes module = BuildModule({}, &l);
  EXPECT_TRUE(WriteBytes(ModulePath("/Exe", W, "DLL"), module));
  EXPECT_TRUE(WriteBytes(ModulePath("/Exe", W, "SIG"), Sign(module, W, key)));
  EXPECT_TRUE(WriteDif("/Exe", W, ""));
  FmRemoveFile("/Exe/MD5SUMS");
  if (!md5sums.empty()) {
    EXPECT_TRUE(fmfiles::WriteFile("/Exe/MD5SUMS", md5sums));
  }
  UseHostEntry(W, 0, kWindow + l.roOffset, 4, kWindow, 0);
}

void Unload() {
  EXPECT_TRUE(__DllExistsLdtEntry(W));
  _OsPushCallerDID(W);
  EXPECT_TRUE(__DllExit(W));
  _OsPopCallerDID();
  EXPECT_EQ(DrainEvents(), 1);
}

int ChecksumReports() {
  int n = 0;
  for (const capture::Report& r : capture::ReportsOfKind(ASSERTION_ASSERT))
    n += r.message.rfind("webkit checksum: Checksum failed", 0) == 0;
  return n;
}

}  // namespace

TEST(DllBrowserModule, MatchingDigestAndSignatureStartTheModule) {
  RunDll([] {
    Ship(std::string(kDigest) + "  DLL00111104.DLL\n");
    EXPECT_TRUE(_DllStartBrowserModuleEx(kDigest, FALSE));
    EXPECT_EQ(Entry().calls, 1);
    const LdtEntry* p = __DllViewLdtEntry(W);
    TASK_ASSERT(ASSERT_NE(p, nullptr));
    EXPECT_TRUE(p->bStandAlone);
    std::vector<std::string> t = DebugTexts();
    EXPECT_NE(std::find(t.begin(), t.end(), "OrvelTask: Webcontrol created.\n"), t.end());
    Unload();
    _DllUnregisterHostEntry(W);
  });
}

TEST(DllBrowserModule, DigestMismatchIsRefusedEvenWhereTheReportReturns) {
  capture::ExpectReports(ASSERTION_ASSERT, "FALSE");
  capture::ExpectReports(capture::kFatalPrint, "_DllStartBrowserModule");
  RunDll([] {
    std::string wrong = kDigest;
    wrong[5] = 'X';
    wrong[30] = 'Y';
    Ship(wrong + "\n");
    EXPECT_FALSE(_DllStartBrowserModuleEx(kDigest, FALSE));
    EXPECT_EQ(ChecksumReports(), 2);  // one per differing character
    EXPECT_EQ(Entry().calls, 0);
    EXPECT_FALSE(__DllExistsLdtEntry(W));
    // A digest file shorter than a digest differs at every missing place.
    capture::Reset();
    Ship(std::string(kDigest, 30));
    EXPECT_FALSE(_DllStartBrowserModuleEx(kDigest, FALSE));
    EXPECT_EQ(ChecksumReports(), 2);
    // A build that expects no digest accepts none.
    capture::Reset();
    Ship(std::string(kDigest) + "\n");
    EXPECT_FALSE(_DllStartBrowserModuleEx("", FALSE));
    EXPECT_EQ(ChecksumReports(), 32);
    EXPECT_FALSE(__DllExistsLdtEntry(W));
    _DllUnregisterHostEntry(W);
  });
}

TEST(DllBrowserModule, OptOutMarkerCountsOnlyInDebugBuilds) {
  capture::ExpectReports(ASSERTION_ASSERT, "FALSE");
  capture::ExpectReports(capture::kFatalPrint, "_DllStartBrowserModule");
  RunDll([] {
    Ship("ffffffffffffffffffffffffffffffff\n");
    EXPECT_TRUE(fmfiles::WriteFile("/Exe/NOMD5SUMS", ""));
    EXPECT_FALSE(_DllStartBrowserModuleEx(kDigest, FALSE));  // a release build checks
    EXPECT_EQ(Entry().calls, 0);
    EXPECT_TRUE(_DllStartBrowserModuleEx(kDigest, TRUE));  // a debug build skips the digest
    EXPECT_EQ(Entry().calls, 1);
    Unload();
    _DllUnregisterHostEntry(W);
  });
}

// Skipping or matching the digest never skips the signature.
TEST(DllBrowserModule, SignatureIsCheckedWhateverTheDigestSays) {
  capture::ExpectReports(capture::kFatalPrint, "__DllVerifyModuleSignature");
  RunDll([] {
    Ship(std::string(kDigest) + "\n", TestOnlyKey());
    EXPECT_FALSE(_DllStartBrowserModuleEx(kDigest, FALSE));
    EXPECT_EQ(SysGetLastError(), DLLERR_SIGNATURE);
    EXPECT_TRUE(fmfiles::WriteFile("/Exe/NOMD5SUMS", ""));
    EXPECT_FALSE(_DllStartBrowserModuleEx(kDigest, TRUE));
    EXPECT_EQ(Entry().calls, 0);
    EXPECT_FALSE(__DllExistsLdtEntry(W));
    _DllUnregisterHostEntry(W);
  });
}

TEST(DllBrowserModule, MissingFilesAreReportedAndNothingLoads) {
  capture::ExpectReports(ASSERTION_ASSERT, "FALSE");
  RunDll([] {
    struct Case {
      const char* remove;
      const char* message;
    } cases[] = {
        {"/Exe/DLL00111104.DLL",
         "BOOT ERROR!! Please check FFS is flashed with Webkit DLL (/Exe/DLL00111104.DLL)\n"},
        {"/Exe/DIF00111104.DIF",
         "BOOT ERROR!! Please check FFS is flashed with Webkit DIF (/Exe/DIF00111104.DIF)\n"},
        {"/Exe/MD5SUMS",
         "BOOT ERROR!! Checksum of Webkit binary not found reflash FFS: (/Exe/MD5SUMS)\n"},
    };
    for (const Case& c : cases) {
      Ship(std::string(kDigest) + "\n");
      EXPECT_TRUE(FmRemoveFile(c.remove)) << c.remove;
      capture::Reset();
      EXPECT_FALSE(_DllStartBrowserModuleEx(kDigest, TRUE)) << c.remove;
      auto r = capture::ReportsOfKind(ASSERTION_ASSERT);
      TASK_ASSERT(ASSERT_EQ(r.size(), 1u));
      EXPECT_EQ(r[0].message, c.message);
      EXPECT_EQ(Entry().calls, 0);
      _DllUnregisterHostEntry(W);
    }
    EXPECT_FALSE(__DllExistsLdtEntry(W));
  });
}
