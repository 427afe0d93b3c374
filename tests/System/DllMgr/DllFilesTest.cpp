// Tests of the DLL manager's file utilities: the search for a module's
// files by name in the module directories, the file size, the whole-file
// read, the file copy in 1000-byte pieces, and the consistency check of
// the module directories with each kind of violation it finds.
#include <gtest/gtest.h>

#include "DllTestSupport.h"
#include "FileMgr.h"
#include "FmTestFiles.h"
#include "MemMgr.h"

using namespace dlltest;

namespace {

constexpr DID A = 0x222100, B = 0x222110;
const std::string kBuiltIn = "\"BuiltIn=TRUE\"";

std::string Text(size_t n) {
  std::string s(n, 0);
  for (size_t i = 0; i < n; ++i) s[i] = static_cast<char>('a' + i % 26);
  return s;
}

}  // namespace

TEST(DllFiles, SearchFindsTheFirstDirectoryInTableOrderAndComparesNamesExactly) {
  RunDll([] {
    EXPECT_TRUE(WriteDif("/System/Exe/Orvel/Lib", A, ""));
    EXPECT_TRUE(WriteDif("/User/Exe/Orvel/Lib", A, ""));
    EXPECT_TRUE(fmfiles::WriteFile("/User/Exe/Orvel/App/dif00222110.dif", "x"));
    EXPECT_TRUE(FmCreateDir("/User/Exe/Orvel/App/DLL00222110.DLL"));  // a folder, skipped
    int idx = -1;
    char name[16];
    EXPECT_TRUE(DllFindDifFile(A, gSysDllPathTbl, &idx, name));
    EXPECT_EQ(idx, 2);  // "/User/Exe/Orvel/Lib" before "/System/Exe/Orvel/Lib"
    EXPECT_STREQ(name, "DIF00222100.DIF");
    EXPECT_TRUE(DllFindDifFile(A, gSysOrdDllPathTbl, &idx, name));
    EXPECT_EQ(idx, 1);
    EXPECT_FALSE(DllFindDifFile(B, gSysDllPathTbl, &idx, name));  // lower case differs
    EXPECT_FALSE(DllFindDllFile(B, gSysDllPathTbl, &idx, name));  // a folder
  });
}

TEST(DllFiles, SizeReadAndCopy) {
  capture::ExpectReports(capture::kFatalPrint, "_DllReadDIF: returns FALSE");
  RunDll([] {
    const std::string text = Text(2500);
    EXPECT_TRUE(fmfiles::WriteFile("/User/src.bin", text));
    EXPECT_TRUE(fmfiles::WriteFile("/User/empty.bin", ""));
    EXPECT_EQ(DllGetFileSize("/User/src.bin"), 2500);
    EXPECT_EQ(DllGetFileSize("/User/none.bin"), -1);
    char* pBuf = nullptr;
    UINT32 size = 0;
    EXPECT_TRUE(_DllReadDIF("/User/src.bin", &pBuf, &size));
    EXPECT_EQ(size, 2500u);
    EXPECT_EQ(std::string(pBuf, size), text);
    MemFree(pBuf);
    SysSetLastError(0);
    EXPECT_FALSE(_DllReadDIF("/User/empty.bin", &pBuf));
    EXPECT_EQ(SysGetLastError(), DLLERR_FILE_SIZE_ZERO);
    EXPECT_EQ(pBuf, nullptr);
    EXPECT_FALSE(_DllReadDIF("/User/none.bin", &pBuf));
    EXPECT_EQ(SysGetLastError(), DLLERR_FILE_OPEN);
    // The copy goes in pieces of 1000 bytes to the end of the file, over the
    // destination's old content (opened for writing with truncation).
    EXPECT_TRUE(fmfiles::WriteFile("/User/dst.bin", "old content"));
    EXPECT_TRUE(DllCopyFile("/User/dst.bin", "/User/src.bin"));
    EXPECT_EQ(fmfiles::ReadFile("/User/dst.bin"), text);
    EXPECT_TRUE(fmfiles::WriteFile("/User/src.bin", "short"));
    EXPECT_TRUE(DllCopyFile("/User/dst.bin", "/User/src.bin"));  // truncates
    EXPECT_EQ(fmfiles::ReadFile("/User/dst.bin"), "short");
  });
}

TEST(DllFiles, CopyRefusesMissingAndEqualNames) {
  capture::ExpectReports(ASSERTION_REQUIRE, "AcStrcmp(szDest, szSrc) != 0");
  capture::ExpectReports(ASSERTION_REQUIRE, "szDest != NULL && szSrc != NULL");
  capture::ExpectReports(capture::kFatalPrint, "DllCopyFile: returns FALSE");
  RunDll([] {
    EXPECT_TRUE(fmfiles::WriteFile("/User/a.bin", "a"));
    EXPECT_FALSE(DllCopyFile("/User/a.bin", "/User/a.bin"));
    EXPECT_FALSE(DllCopyFile(nullptr, "/User/a.bin"));
    SysSetLastError(0);
    EXPECT_FALSE(DllCopyFile("/User/b.bin", "/User/none.bin"));
    EXPECT_EQ(SysGetLastError(), DLLERR_FILE_OPEN);
    EXPECT_EQ(fmfiles::ReadFile("/User/b.bin"), "<absent>");
  });
}

// Each kind of inconsistency of the module directories is found and
// reported; a consistent layout passes.
TEST(DllFiles, DirectoryCheckFindsEveryKindOfInconsistency) {
  capture::ExpectReports(ASSERTION_NEVER_GET_HERE);
  capture::ExpectReports(capture::kFatalPrint, "__DllVerifyDirs");
  RunDll([] {
    struct Case {
      const char* name;
      std::function<void()> lay;
      const char* message;  // start of the line that names the violation, or "" for none
    } cases[] = {
        {"consistent",
         [] {
           EXPECT_TRUE(WriteDif(gszBuiltInPath, A, kBuiltIn));
           EXPECT_TRUE(WriteDif("/User/Exe/Orvel/App", B, ""));
           EXPECT_TRUE(
               fmfiles::WriteFile(ModulePath("/User/Exe/Orvel/App", B, "DLL").c_str(), "m"));
         },
         ""},
        {"the same DIF in two places",
         [] {
           EXPECT_TRUE(WriteDif(gszBuiltInPath, A, kBuiltIn));
           EXPECT_TRUE(WriteDif("/System/Exe/Orvel/Lib", A, kBuiltIn));
         },
         "__DllVerifyDirs: returns FALSE. The same DIF files"},
        {"a module file for a built-in module",
         [] {
           EXPECT_TRUE(WriteDif(gszBuiltInPath, A, kBuiltIn));
           EXPECT_TRUE(
               fmfiles::WriteFile(ModulePath("/User/Exe/Orvel/Lib", A, "DLL").c_str(), "m"));
         },
         "__DllVerifyDirs: returns FALSE. DLL file is found for built-in DLL"},
        {"a built-in DIF without the built-in bit",
         [] { EXPECT_TRUE(WriteDif(gszBuiltInPath, A, "")); },
         "__DllVerifyDirs: DIF is in the built-in DIF directory, but DllType"},
        {"an ordinary DIF without its module file",
         [] { EXPECT_TRUE(WriteDif("/User/Exe/Orvel/App", B, "")); },
         "__DllVerifyDirs: returns FALSE. A DIF is found, but the DLL is not found."},
        {"an ordinary DIF with the built-in bit",
         [] {
           EXPECT_TRUE(WriteDif("/User/Exe/Orvel/App", B, kBuiltIn));
           EXPECT_TRUE(
               fmfiles::WriteFile(ModulePath("/User/Exe/Orvel/App", B, "DLL").c_str(), "m"));
         },
         "__DllVerifyDirs: DIF is not in the built-in DIF directory, but DllType"},
        {"an unreadable DIF", [] { EXPECT_TRUE(WriteDif(gszBuiltInPath, A, "\"Nonsense=TRUE\"")); },
         "__DllVerifyDirs: DllParseDIF failed"},
    };
    for (const Case& c : cases) {
      // Empty module directories, then this case's files.
      for (int i = 0; gSysDllPathTbl[i] != nullptr; ++i)
        for (DID d : {A, B})
          for (const char* ext : {"DLL", "DIF"}) {
            char name[32];
            std::snprintf(name, sizeof name, "/%s%08X.%s", ext, static_cast<unsigned>(d), ext);
            FmRemoveFile((std::string(gSysDllPathTbl[i]) + name).c_str());
          }
      c.lay();
      capture::Reset();
      const bool ok = *c.message == '\0';
      EXPECT_EQ(__DllVerifyDirs(), ok ? TRUE : FALSE) << c.name;
      EXPECT_EQ(capture::ReportsOfKind(ASSERTION_NEVER_GET_HERE).size(), ok ? 0u : 1u) << c.name;
      bool named = ok;
      for (const std::string& t : DebugTexts()) named = named || t.rfind(c.message, 0) == 0;
      EXPECT_TRUE(named) << c.name;
    }
  });
}
