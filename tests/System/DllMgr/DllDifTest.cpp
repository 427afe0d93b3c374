// Tests of the module information file reader: byte-exact sample files
// written to the RAM file system and parsed into the record (every field,
// the value syntaxes of version, type, validity dates, resources and
// requirements), the failures with their last-error values and messages,
// allocation failures at every step without leaks, and the static
// requirement list for the loader.
//
// Every case boots the platform in the host kernel with the RAM file system
// mounted as "/", the DIF debug case enabled at the middle debug level, and
// reports returning to their caller.
#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "Capture.h"
#include "DllDif.h"
#include "DllDifInternal.h"
#include "FileMgr.h"
#include "FmTestFiles.h"
#include "Harness.h"
#include "MemTestHooks.h"
#include "PlatformTask.h"

namespace {

// The expected messages below spell this path and its file name out as literal text, so a change
// here must be repeated in them.
constexpr const char* kPath = "/DIF00111104.DIF";

// Runs `body` as a task of the host kernel on a freshly mounted RAM volume. Capturing and the
// Return policy are set before the kernel starts, so reports from the setup are captured too and
// hand control back instead of ending the run.
void RunWithFiles(std::function<void()> body) {
  capture::Install();
  capture::SetReportPolicy(capture::ReportPolicy::Return);
  RunInKernel([&] {
    StartTestMainTask();
    TASK_ASSERT(ASSERT_TRUE(FmDispatch(DLL_CREATE, 0, 0, nullptr)));
    int vol = -1;
    TASK_ASSERT(ASSERT_TRUE(FmMountVolume("/", nullptr, FM_FS_RFS, FM_PARTITION_RFS_A, &vol)));
    _SysSetDebugLevel(SYS_DEBUG_LEVEL_MIDDLE);
    // The message checks read the lines printed under this module's debug cases, so the cases are
    // switched on before any body runs.
    gSysDebugConfig.diagnoseInfo[MID_DLLMGR].debugCases = 0xFFFF;
    // Drops whatever the boot and the mount printed, so a body that looks for a line finds its own
    // output and not the setup's.
    capture::Reset();
    // The baseline is taken after the mount. Taken earlier, the blocks that the file manager and
    // the volume keep would count as left behind by the test.
    harness::MarkHeapBaseline();  // the components' own blocks live for the run
    harness::ExpectHeapBlocksLeft("FmRamFileSys.cpp");  // the RAM volume holds its files there
    body();
  });
}

// The sample file of a module: every key once, CR LF line ends.
const std::vector<std::string> kSampleLines = {
    "DLL-Name: Photo Album",
    "DLL-ID: 00111104",
    "DLL-Version: 2.1",
    "DLL-Vendor: Acme Mobile",
    "DLL-URL: http://apps.example.com/album.dll",
    "DLL-Zip-Size: 20480",
    "DLL-Install-Notify: http://apps.example.com/installed",
    "DLL-Description: Browse and share photos",
    "DLL-Info-URL: http://apps.example.com/info",
    "DLL-Data-Size: 4096",
    "DLL-Delete-Confirm: Delete the album?",
    "DLL-Folder: Multimedia",
    "DLL-Referral-URL: http://apps.example.com/ref",
    "DLL-Storefront-URL: http://store.example.com",
    "DLL-Next-URL: http://apps.example.com/next",
    "DLL-Validity: Count, \"5\"",
    "DLL-Type: \"BuiltIn=TRUE, Sticky = TRUE\"",
    "DLL-Resource-1: Small Icon, album_s.rbm,",
    "DLL-Resource-2: Large Icon, album_l.rbm,",
    "DLL-Resource-3: Menu, album_menu,",
    "DLL-Require-1: Static, 00111300, 1.0,",
    "DLL-Require-2: Dynamic, 700, 2.1, store/item7,",
    "DLL-Require-3: Static, 00111301, 3.2, http://x/lib,",
};

// Puts `sep` behind the last line as well, so {"a", "b"} gives "a\r\nb\r\n" and the text ends with
// a line end.
std::string Join(const std::vector<std::string>& lines, const std::string& sep = "\r\n") {
  std::string s;
  for (const auto& l : lines) s += l + sep;
  return s;
}

// The sample with the line starting with `key` replaced (or removed when
// `line` is empty).
std::vector<std::string> With(const std::string& key, const std::string& line) {
  // The new line goes where the old one stood, which keeps the line numbers of the rest. A removed
  // line moves the later ones up by one. A key that the sample lacks leaves it unchanged, without
  // an error.
  std::vector<std::string> out;
  for (const auto& l : kSampleLines) {
    // Searching backwards from position 0 can match at the start of the line and nowhere else,
    // which makes this a prefix test. A key such as "DLL-Require" would therefore match all three
    // requirement lines and replace each of them.
    if (l.rfind(key, 0) == 0) {
      if (!line.empty()) out.push_back(line);
    } else {
      out.push_back(l);
    }
  }
  return out;
}

// The required keys only.
std::vector<std::string> Minimal() {
  return {"DLL-Name: M",   "DLL-ID: 1234", "DLL-Version: 1.0",
          "DLL-Vendor: V", "DLL-URL: u",   "DLL-Zip-Size: 1"};
}

std::vector<std::string> Plus(std::vector<std::string> lines, const std::string& extra) {
  lines.push_back(extra);
  return lines;
}

// The callback accepts every block it is shown, so the walk's result serves as the number of live
// heap blocks. It is meant for comparing a value before with a value after, not as an absolute
// figure.
int LiveBlocks() {
  return MemTestLeakWalk([](const MemLiveBlock*, void*) -> BOOL { return TRUE; }, nullptr);
}

// Writes `text` as the DIF and parses it; a failed parse must leave no heap
// block behind (the file's own data lives on the heap of the RAM file
// system, so blocks are counted once the file is written).
BOOL Parse(const std::string& text, DllDifInfo** ppInfo) {
  // On success the record belongs to the caller, who frees it with DllFreeDifInfo. On failure
  // there is nothing to free, because the pointer has been checked to be null.
  EXPECT_TRUE(fmfiles::WriteFile(kPath, text));
  int before = LiveBlocks();
  BOOL ok = DllParseDIF(kPath, ppInfo);
  if (!ok) {
    EXPECT_EQ(*ppInfo, nullptr);
    EXPECT_EQ(LiveBlocks(), before) << "a failed parse left blocks behind";
  }
  return ok;
}

// Compares whole messages, the closing "\n" included, against every line captured since the last
// capture::Reset. A test that loops over cases must reset in between, or a line of an earlier case
// can satisfy a later check.
bool HasDifLine(const std::string& message) {
  for (const auto& l : capture::DebugLinesOf(MID_DLLMGR))
    if (l.message == message) return true;
  return false;
}

// Used to print the captured lines when a message check fails, so the text that did appear can be
// compared with the expected one.
std::vector<std::string> DifLines() {
  std::vector<std::string> out;
  for (const auto& l : capture::DebugLinesOf(MID_DLLMGR)) out.push_back(l.message);
  return out;
}

// A plain copy of one requirement node. The URL is a std::string so that the defaulted comparison
// compares characters and not addresses.
struct Req {
  UINT did, major, minor;
  std::string url;
  bool operator==(const Req&) const = default;
};

// Copies the chain in its link order, so a comparison also checks the order of the nodes. A null
// head gives an empty vector, and the copies stay valid after the record is freed.
std::vector<Req> List(const DllDifRequire* p) {
  std::vector<Req> out;
  for (; p != nullptr; p = p->pNext)
    out.push_back({p->did, p->majorVersion, p->minorVersion, p->szURL});
  return out;
}

}  // namespace

// ---- A whole file -------------------------------------------------------------

TEST(DllDifFile, SampleFileFillsEveryField) {
  RunWithFiles([] {
    DllDifInfo* p = nullptr;
    TASK_ASSERT(ASSERT_TRUE(Parse(Join(kSampleLines), &p)));
    EXPECT_STREQ(p->szName, "Photo Album");
    // The ID is read as hexadecimal, so the text "00111104" becomes 0x111104 and the leading zeros
    // have no effect.
    EXPECT_EQ(p->did, 0x111104u);
    EXPECT_EQ(p->majorVersion, 2u);
    EXPECT_EQ(p->minorVersion, 1u);
    EXPECT_STREQ(p->szVendor, "Acme Mobile");
    EXPECT_STREQ(p->szDllURL, "http://apps.example.com/album.dll");
    EXPECT_EQ(p->zipSize, 20480u);
    EXPECT_STREQ(p->szInstallNotifyURL, "http://apps.example.com/installed");
    EXPECT_STREQ(p->szDescription, "Browse and share photos");
    EXPECT_STREQ(p->szInfoURL, "http://apps.example.com/info");
    EXPECT_EQ(p->dataSize, 4096u);
    EXPECT_STREQ(p->szDeleteConfirm, "Delete the album?");
    EXPECT_STREQ(p->szFolder, "Multimedia");
    EXPECT_STREQ(p->szReferralURL, "http://apps.example.com/ref");
    EXPECT_STREQ(p->szStorefrontURL, "http://store.example.com");
    EXPECT_STREQ(p->szNextURL, "http://apps.example.com/next");
    EXPECT_EQ(p->dllDifValidityType, DLL_DIF_VALIDITY_TYPE_COUNT);
    EXPECT_EQ(p->validityValue.runCount, 5u);
    EXPECT_EQ(p->dllType, DLL_TYPE_BUILT_IN_BIT | DLL_TYPE_STICKY_BIT);
    EXPECT_STREQ(p->rsrcSmallIcon, "album_s.rbm");
    // The sample has no "Middle Icon" line, and a resource that is not named leaves its field an
    // empty string.
    EXPECT_STREQ(p->rsrcMiddleIcon, "");
    EXPECT_STREQ(p->rsrcLargeIcon, "album_l.rbm");
    EXPECT_STREQ(p->rsrcMenu, "album_menu");
    EXPECT_EQ(p->iStaticReqCnt, 2u);
    EXPECT_EQ(List(p->pStaticReq),
              (std::vector<Req>{{0x111300, 1, 0, ""}, {0x111301, 3, 2, "http://x/lib"}}));
    EXPECT_EQ(p->iDynamicReqCnt, 1u);
    // The DID of a requirement is hexadecimal like the module's own, so "700" is 0x700 and not
    // 700.
    EXPECT_EQ(List(p->pDynamicReq), (std::vector<Req>{{0x700, 2, 1, "store/item7"}}));
    DllFreeDifInfo(p);
  });
}

TEST(DllDifFile, RequiredKeysAloneGiveTheDefaults) {
  RunWithFiles([] {
    DllDifInfo* p = nullptr;
    TASK_ASSERT(ASSERT_TRUE(Parse(Join(Minimal(), "\n"), &p)));
    EXPECT_EQ(p->did, 0x1234u);
    EXPECT_EQ(p->dataSize, 0u);
    EXPECT_STREQ(p->szDescription, "");
    EXPECT_EQ(p->dllDifValidityType, DLL_DIF_VALIDITY_TYPE_ALWAYS);
    // Weekday 0 is also what a Sunday gives, so this field has no meaning until the validity type
    // says UNTIL.
    EXPECT_EQ(p->validityValue.runUntil.weekday, 0u);
    EXPECT_EQ(p->dllType, 0u);
    EXPECT_EQ(p->iStaticReqCnt + p->iDynamicReqCnt, 0u);
    EXPECT_EQ(p->pStaticReq, nullptr);
    EXPECT_EQ(p->pDynamicReq, nullptr);
    DllFreeDifInfo(p);
  });
}

// Line syntax: any run of CR and LF ends a line, leading blanks are
// skipped, the colon is optional, trailing blanks are cut, a NUL or 0xFF
// ends the text of its line, the first matching line wins and an empty
// value counts as absent.
TEST(DllDifFile, LineSyntax) {
  struct Case {
    const char* what;
    std::string text;
    const char* name;  // nullptr: parse fails with the missing-tag error
  };
  // Holds the other five required keys, so the name line alone decides whether a case parses. It
  // mixes a lone CR, a double LF and a double CR LF, which puts runs of line ends into every case.
  const std::string rest =
      "DLL-ID: 1\rDLL-Version: 1.0\n\nDLL-Vendor: V\r\n\r\nDLL-URL: u\n"
      "DLL-Zip-Size: 1\n";
  // The NUL case passes its length, 21, because a std::string built from the bare literal would
  // stop at the NUL: 10 characters of key and blank, "Cut", the NUL, "hidden" and the LF. In both
  // escape cases the "h" that follows is no octal or hexadecimal digit, so it ends the escape. A
  // text starting with "a" would be swallowed by the \xFF.
  const std::vector<Case> cases = {
      {"CR, LF and runs of both", "DLL-Name: A\r" + rest, "A"},
      {"blanks before the key and around the colon", " \t DLL-Name \t:\t B C \t\n" + rest, "B C"},
      {"no colon", "DLL-Name   NoColon\n" + rest, "NoColon"},
      {"first line wins", "DLL-Name: First\nDLL-Name: Second\n" + rest, "First"},
      {"NUL ends the line's text", std::string("DLL-Name: Cut\0hidden\n", 21) + rest, "Cut"},
      {"0xFF ends the line's text", "DLL-Name: Ff\xFFhidden\n" + rest, "Ff"},
      {"empty first value counts as absent", "DLL-Name:   \nDLL-Name: Late\n" + rest, nullptr},
      {"key is case-sensitive", "dll-name: low\n" + rest, nullptr},
  };
  RunWithFiles([&] {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.what);
      DllDifInfo* p = nullptr;
      BOOL ok = Parse(c.text, &p);
      // In the empty-value case the second line, "Late", is not used as a fallback. The first line
      // with the key settles the search, and its empty value then counts as a missing tag.
      if (c.name == nullptr) {
        EXPECT_FALSE(ok);
        EXPECT_EQ(p, nullptr);
        EXPECT_EQ(SysGetLastError(), DLLERR_DIF_TAG_MISSING);
        continue;
      }
      TASK_ASSERT(ASSERT_TRUE(ok));
      EXPECT_STREQ(p->szName, c.name);
      DllFreeDifInfo(p);
    }
  });
}

TEST(DllDifFile, TextFieldsAreCutToTheirSize) {
  RunWithFiles([] {
    // Both texts are longer than their fields. The parse still succeeds and keeps size minus one
    // characters, which leaves room for the terminator.
    std::string longName(200, 'n');
    std::string longDesc(400, 'd');
    DllDifInfo* p = nullptr;
    std::vector<std::string> lines = With("DLL-Description", "DLL-Description: " + longDesc);
    // Index 0 is the name line of the sample, and replacing the description further down has not
    // moved it.
    lines[0] = "DLL-Name: " + longName;
    TASK_ASSERT(ASSERT_TRUE(Parse(Join(lines), &p)));
    EXPECT_EQ(std::string(p->szName), longName.substr(0, DLL_DIF_NAME_LEN - 1));
    EXPECT_EQ(std::string(p->szDescription), longDesc.substr(0, DLL_DIF_DESCRIPTION_LEN - 1));
    DllFreeDifInfo(p);
  });
}

// ---- Failures of the whole file ------------------------------------------------------

TEST(DllDifFile, EachMissingRequiredKeyStopsTheParse) {
  const char* keys[] = {"DLL-Name", "DLL-Version",  "DLL-Vendor",
                        "DLL-URL",  "DLL-Zip-Size", "DLL-ID"};
  RunWithFiles([&] {
    for (const char* key : keys) {
      SCOPED_TRACE(key);
      capture::Reset();
      // Starts from an address that is not null, so the null check afterwards shows that the
      // parser itself clears the pointer. A caller need not initialise it.
      DllDifInfo* p = reinterpret_cast<DllDifInfo*>(0x1);
      EXPECT_FALSE(Parse(Join(With(key, "")), &p));
      EXPECT_EQ(p, nullptr);
      // The error is written as a number here and by its name in the line syntax test, so a
      // changed value of the constant is noticed.
      EXPECT_EQ(SysGetLastError(), 0x005B000Cu);
      EXPECT_TRUE(
          HasDifLine("__DllProcessFileDIF: Error!(Tag:[" + std::string(key) + "], Value:[])\n"));
    }
  });
}

TEST(DllDifFile, InvalidValuesNameKeyValueLineAndColumn) {
  // The expected column counts from 1 and points at the first character of the value:
  // "DLL-Version: " is 13 characters long, so its value starts in column 14. The size 4294967296
  // is 2 to the power 32, one more than 32 unsigned bits can hold, and must be refused rather than
  // wrap to 0.
  struct Case {
    std::string line;
    std::string message;
  };
  // The replaced line keeps its place, so line numbers follow the sample.
  const std::vector<Case> cases = {
      {"DLL-Version: 123.0",
       "__DllProcessFileDIF: [DLL-Version]'S invalid data.[123.0] - Line(3), Col(14)\n"},
      {"DLL-Zip-Size: 0",
       "__DllProcessFileDIF: [DLL-Zip-Size]'S invalid data.[0] - Line(6), Col(15)\n"},
      {"DLL-Zip-Size: 12k",
       "__DllProcessFileDIF: [DLL-Zip-Size]'S invalid data.[12k] - Line(6), Col(15)\n"},
      {"DLL-Zip-Size: 4294967296",
       "__DllProcessFileDIF: [DLL-Zip-Size]'S invalid data.[4294967296] - Line(6), Col(15)\n"},
      {"DLL-Data-Size: 0",
       "__DllProcessFileDIF: [DLL-Data-Size]'S invalid data.[0] - Line(10), Col(16)\n"},
      {"DLL-Type: Sticky=MAYBE",
       "__DllProcessFileDIF: [DLL-Type]'S invalid data.[Sticky=MAYBE] - Line(17), Col(11)\n"},
      {"DLL-Validity: Forever, \"1\"",
       "__DllProcessFileDIF: [DLL-Validity]'S invalid data.[Forever, \"1\"] - Line(16), "
       "Col(15)\n"},
  };
  RunWithFiles([&] {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.line);
      capture::Reset();
      // The key is cut from the case's own line, so With finds the sample line of the same key and
      // the replacement takes over its line number.
      std::string key = c.line.substr(0, c.line.find(':'));
      DllDifInfo* p = nullptr;
      EXPECT_FALSE(Parse(Join(With(key, c.line)), &p));
      EXPECT_EQ(SysGetLastError(), 0x005C000Cu);
      EXPECT_TRUE(HasDifLine(c.message)) << testing::PrintToString(DifLines());
    }
  });
}

TEST(DllDifFile, DataSizeMayBeAbsentButNotZero) {
  RunWithFiles([] {
    DllDifInfo* p = nullptr;
    TASK_ASSERT(ASSERT_TRUE(Parse(Join(With("DLL-Data-Size", "")), &p)));
    EXPECT_EQ(p->dataSize, 0u);
    DllFreeDifInfo(p);
    // Zero is judged by the number and not by the text: "00" is refused just as "0" is. An absent
    // key also yields 0, so a record with data size 0 tells the reader that the key was not given.
    EXPECT_FALSE(Parse(Join(With("DLL-Data-Size", "DLL-Data-Size: 00")), &p));
    EXPECT_EQ(SysGetLastError(), DLLERR_DIF_INVALID_VALUE);
  });
}

TEST(DllDifFile, ReadFailuresSetTheirErrors) {
  RunWithFiles([] {
    DllDifInfo* p = nullptr;
    // Calls the parser directly, because the Parse helper would write the file first and the case
    // needs a path that does not exist.
    EXPECT_FALSE(DllParseDIF("/DIF00000777.DIF", &p));
    EXPECT_EQ(SysGetLastError(), 0x0003000Cu);

    // An empty file opens but has no text to parse, and it gets an error value of its own,
    // different from that of a missing file.
    EXPECT_FALSE(Parse("", &p));
    EXPECT_EQ(SysGetLastError(), 0x000D000Cu);
    EXPECT_TRUE(HasDifLine("__DllGetStrDIF: Invalid File[/DIF00111104.DIF] size(0).\n"));
    // The file is closed again on every path.
    EXPECT_TRUE(FmRemoveFile(kPath));
  });
}

TEST(DllDifFile, ReadTextIsTheWholeFileTerminated) {
  RunWithFiles([] {
    const std::string text = "DLL-Name: X\r\nDLL-ID: 2\r\n";
    EXPECT_TRUE(fmfiles::WriteFile(kPath, text));
    char* pText = nullptr;
    // The returned length leaves out the terminator, while the block has room for it: the text
    // here is 13 + 11 = 24 characters, so 24 is returned and 25 bytes are allocated. Line ends
    // arrive unchanged, and the caller frees the block.
    EXPECT_EQ(__DllGetStrDIF(kPath, &pText), static_cast<int>(text.size()));
    TASK_ASSERT(ASSERT_NE(pText, nullptr));
    EXPECT_EQ(std::string(pText), text);
    EXPECT_EQ(_MemGetAllocSize(pText), text.size() + 1);
    MemFree(pText);
  });
}

// Every allocation of a parse (record, text, each requirement) fails once
// in turn: the parse fails cleanly with DLLERR_NOT_ENOUGH_MEMORY and leaves
// no block behind, until enough allocations succeed.
TEST(DllDifFile, AllocationFailureAtEveryStepLeavesNothing) {
  capture::ExpectReports(ASSERTION_ASSERT, "FALSE");
  RunWithFiles([] {
    // The file is written before any failure is armed. Otherwise an allocation of the file system
    // could use up the failure meant for the parser.
    EXPECT_TRUE(fmfiles::WriteFile(kPath, Join(kSampleLines)));
    int before = LiveBlocks();
    int failures = 0;
    // n is the position of the allocation that fails. The sample needs five, so rounds 1 to 5 fail
    // and round 6 parses with its failure still unused, which ends the loop. The bound of 50
    // merely stops a parser that never succeeds.
    for (int n = 1; n < 50; ++n) {
      SCOPED_TRACE(n);
      MemTestFailAllocation(n);
      DllDifInfo* p = nullptr;
      BOOL ok = DllParseDIF(kPath, &p);
      // A pending count of 0 means the armed failure has been used. It must be read before the
      // next line disarms the hook, which would make it 0 in any case.
      bool injected = MemTestPendingFailure() == 0;
      MemTestFailAllocation(0);
      if (ok) {
        // Success is right only if the failure was never reached. Success after a failed
        // allocation would mean the parser returned a record with a part missing.
        EXPECT_FALSE(injected) << "a failed allocation was reported as success";
        DllFreeDifInfo(p);
        break;
      }
      ++failures;
      EXPECT_EQ(p, nullptr);
      EXPECT_EQ(SysGetLastError(), DLLERR_NOT_ENOUGH_MEMORY);
      EXPECT_EQ(LiveBlocks(), before);
    }
    // Record, text and three requirements, at least.
    EXPECT_GE(failures, 5);
    EXPECT_TRUE(HasDifLine("__DllProcessFileDIF: MemAlloc Fail: [DLL-Require-1], Line(21)\n"));
    EXPECT_TRUE(HasDifLine("__DllGetStrDIF: MemAlloc Error[/DIF00111104.DIF].\n"));
  });
}

TEST(DllDifFile, FreeingNullIsARequireReport) {
  capture::ExpectReports(ASSERTION_REQUIRE, "pDifInfo != NULL");
  RunWithFiles([] {
    // With reports returning to the caller, control continues inside the function after the
    // report, so this also checks that it gets through a null pointer.
    DllFreeDifInfo(nullptr);
    auto reports = capture::ReportsOfKind(ASSERTION_REQUIRE);
    TASK_ASSERT(ASSERT_EQ(reports.size(), 1u));
    EXPECT_EQ(reports[0].expression, "pDifInfo != NULL");
  });
}

// ---- Values -------------------------------------------------------------------------

TEST(DllDifValues, Versions) {
  struct Case {
    const char* text;
    bool ok;
    UINT major, minor;
  };
  // The major number has at most two digits and the minor one, so "12.3" passes while "123.0" and
  // "1.23" fail. The dot is required, but a side left empty counts as 0, so "." is 0.0. Whatever
  // follows a second dot is ignored, as in "2.5.x.y". A trailing blank is refused.
  const Case cases[] = {
      {"1.0", true, 1, 0},   {"12.3", true, 12, 3},   {"123.0", false, 0, 0}, {"1.23", false, 0, 0},
      {"1.0.7", true, 1, 0}, {"2.5.x.y", true, 2, 5}, {".", true, 0, 0},      {"7.", true, 7, 0},
      {".4", true, 0, 4},    {"1", false, 0, 0},      {"1,0", false, 0, 0},   {"a.1", false, 0, 0},
      {"1.0 ", false, 0, 0}, {"", false, 0, 0},
  };
  RunWithFiles([&] {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.text);
      // Starting from 99 makes an expected 0 meaningful: it must have been stored by the call and
      // cannot be left over.
      UINT major = 99, minor = 99;
      EXPECT_EQ(__DllExtractVersionDIF(c.text, &major, &minor), c.ok ? TRUE : FALSE);
      if (c.ok) {
        EXPECT_EQ(major, c.major);
        EXPECT_EQ(minor, c.minor);
      }
    }
    EXPECT_TRUE(HasDifLine("__DllExtractVersionDIF: No Data.\n"));
  });
}

TEST(DllDifValues, FieldScanner) {
  struct Case {
    const char* src;
    int max;
    char sep;
    int pos;
    const char* field;
  };
  // The result is the index of the separator in the source, or -1 if it is missing or the field
  // does not fit. In the second row index 16 is made up of 4 leading blanks, 10 characters and 2
  // trailing blanks, and the blanks are cut from the copy. The maximum includes the terminator, so
  // with 16 a field of 15 characters fits and one of 16 does not.
  const Case cases[] = {
      {"Static, 1", 16, ',', 6, "Static"},
      {"  \t Small Icon \t, x", 16, ',', 16, "Small Icon"},
      {",rest", 16, ',', 0, ""},
      {"abc", 16, ',', -1, ""},
      {"123456789012345,", 16, ',', 15, "123456789012345"},
      {"1234567890123456,", 16, ',', -1, ""},
      {"08:49", 12, ':', 2, "08"},
  };
  RunWithFiles([&] {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.src);
      // The buffer starts as "x", so the row with an empty field proves that an empty string was
      // written.
      char dst[128] = "x";
      EXPECT_EQ(__DllGetFindCharPosDIF(c.src, dst, c.max, c.sep), c.pos);
      if (c.pos >= 0) {
        EXPECT_STREQ(dst, c.field);
      }
    }
  });
}

TEST(DllDifValues, IdIsHexadecimal) {
  RunWithFiles([] {
    DllDifInfo* p = nullptr;
    TASK_ASSERT(ASSERT_TRUE(Parse(Join(With("DLL-ID", "DLL-ID: 111104")), &p)));
    EXPECT_EQ(p->did, 0x111104u);
    DllFreeDifInfo(p);
    // Upper and lower case digits mix freely, and the value uses the top bit of 32, so the ID has
    // to be handled as unsigned all the way.
    TASK_ASSERT(ASSERT_TRUE(Parse(Join(With("DLL-ID", "DLL-ID: FFfe0001")), &p)));
    EXPECT_EQ(p->did, 0xFFFE0001u);
    DllFreeDifInfo(p);
  });
}

TEST(DllDifValues, Types) {
  struct Case {
    const char* value;
    bool ok;
    UINT type;
    const char* message;  // one line the failure prints, or nullptr
  };
  // The rows show BuiltIn as 0x1, Library and ECOM together as 0x6 and Sticky as 0x8. An attribute
  // set to FALSE adds no bit. Names are case-sensitive, quotes are ignored, and a comma at the end
  // is allowed. One attribute may be 19 characters long, inner blanks included, and 20 are
  // refused. The column in that message is 11 for the start of the value plus 10 for "ECOM=TRUE,",
  // which makes 21.
  const Case cases[] = {
      {"\"BuiltIn=TRUE, Sticky = TRUE\"", true, 0x9, nullptr},
      {"BuiltIn=\"TRUE\", Sticky = \"TRUE\"", true, 0x9, nullptr},
      {"ECOM=FALSE", true, 0x0, nullptr},
      {"Library=TRUE,ECOM=TRUE,", true, 0x6, nullptr},
      {"BuiltIn=TRUE,Sticky=FALSE,Library=TRUE,ECOM=TRUE", true, 0x7, nullptr},
      {"Foo=TRUE", false, 0, "__DllGetTypeAttrInfoDIF: Invalid AttrName [Foo].\n"},
      {"BuiltIn=YES", false, 0, "__DllGetTypeAttrInfoDIF: Invalid Attributee.[BuiltIn=YES]\n"},
      {"Sticky", false, 0, "__DllGetTypeAttrInfoDIF: Not found, Invalid Attr.[Sticky]\n"},
      {"builtin=TRUE", false, 0, "__DllGetTypeAttrInfoDIF: Invalid AttrName [builtin].\n"},
      {"BuiltInX=TRUE", false, 0, "__DllGetTypeAttrInfoDIF: Invalid Attributee.[BuiltInX=TRUE]\n"},
      {"Sticky   =     TRUE", true, 0x8, nullptr},  // 19 characters
      {"ECOM=TRUE, Sticky    =     TRUE", false, 0,
       "__DllGetTypeAttrDIF: Invalid Attribute DLL-Type.[ECOM=TRUE, Sticky    =     TRUE](Ln:17, "
       "Col:21)\n"},
  };
  RunWithFiles([&] {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.value);
      // Cleared for each row, so a message printed by an earlier row cannot make this one pass.
      capture::Reset();
      DllDifInfo* p = nullptr;
      BOOL ok = Parse(Join(With("DLL-Type", std::string("DLL-Type: ") + c.value)), &p);
      EXPECT_EQ(ok, c.ok ? TRUE : FALSE);
      if (ok) {
        EXPECT_EQ(p->dllType, c.type);
        DllFreeDifInfo(p);
      } else {
        EXPECT_EQ(SysGetLastError(), DLLERR_DIF_INVALID_VALUE);
        if (c.message) {
          EXPECT_TRUE(HasDifLine(c.message)) << testing::PrintToString(DifLines());
        }
      }
    }
  });
}

TEST(DllDifValues, Requirements) {
  struct Case {
    const char* what;
    std::vector<std::string> lines;
    bool ok;
    std::vector<Req> statics, dynamics;
  };
  // Kind, DID and version must each be closed by a comma. The URL may be missing, and without its
  // own comma it is dropped silently instead of failing the parse. Keys are read as "-1", "-2" and
  // so on until a number is missing, so a gap hides every later line without an error.
  const std::vector<Case> cases = {
      {"one of each, URL behind a comma",
       {"DLL-Require-1: Static, 00111300, 1.0,", "DLL-Require-2: Dynamic, 700, 2.1, store/item7,"},
       true,
       {{0x111300, 1, 0, ""}},
       {{0x700, 2, 1, "store/item7"}}},
      {"URL without its comma stays empty",
       {"DLL-Require-1: Static, 00111300, 1.0,", "DLL-Require-2: Dynamic, 700, 2.1, store/item7"},
       true,
       {{0x111300, 1, 0, ""}},
       {{0x700, 2, 1, ""}}},
      {"no comma behind the version", {"DLL-Require-1: Static, 00111300, 1.0"}, false, {}, {}},
      {"third key after a missing second is not read",
       {"DLL-Require-1: Dynamic, 10, 1.0,", "DLL-Require-3: Static, 30, 1.0,"},
       true,
       {},
       {{0x10, 1, 0, ""}}},
      {"unknown kind", {"DLL-Require-1: Optional, 10, 1.0,"}, false, {}, {}},
      {"DID not hexadecimal", {"DLL-Require-1: Static, 12G4, 1.0,"}, false, {}, {}},
      {"bad version", {"DLL-Require-1: Static, 10, 1.23,"}, false, {}, {}},
      {"order kept within each list",
       {"DLL-Require-1: Static, 3, 1.0,", "DLL-Require-2: Static, 1, 1.0,",
        "DLL-Require-3: Dynamic, 2, 1.0,", "DLL-Require-4: Static, 2, 1.0,"},
       true,
       {{3, 1, 0, ""}, {1, 1, 0, ""}, {2, 1, 0, ""}},
       {{2, 1, 0, ""}}},
  };
  RunWithFiles([&] {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.what);
      std::vector<std::string> lines = Minimal();
      lines.insert(lines.end(), c.lines.begin(), c.lines.end());
      DllDifInfo* p = nullptr;
      BOOL ok = Parse(Join(lines), &p);
      EXPECT_EQ(ok, c.ok ? TRUE : FALSE);
      if (!ok) {
        EXPECT_EQ(SysGetLastError(), DLLERR_DIF_INVALID_VALUE);
        continue;
      }
      EXPECT_EQ(List(p->pStaticReq), c.statics);
      // The count and the chain are kept separately in the record, so both are checked. Code that
      // sizes an array by the count relies on them agreeing.
      EXPECT_EQ(p->iStaticReqCnt, c.statics.size());
      EXPECT_EQ(List(p->pDynamicReq), c.dynamics);
      EXPECT_EQ(p->iDynamicReqCnt, c.dynamics.size());
      DllFreeDifInfo(p);
    }
  });
}

TEST(DllDifValues, RequirementFailureMessages) {
  RunWithFiles([] {
    DllDifInfo* p = nullptr;
    // The reported column moves on with the fields. The value starts in column 16, "Static," takes
    // 7 characters and " 00111300," takes 10, so the version field starts in column 33, its
    // leading blank included.
    EXPECT_FALSE(Parse(Join(Plus(Minimal(), "DLL-Require-1: Static, 00111300, 1.0")), &p));
    EXPECT_TRUE(HasDifLine(
        "__DllProcessFileDIF: [DLL-Require-1]'S invalid data.[Static, 00111300, 1.0] - Line(7), "
        "Col(33)\n"))
        << testing::PrintToString(DifLines());
    EXPECT_TRUE(
        HasDifLine("__DllGetRequireAttrDIF: Not found coma(,) position.[ 1.0](Ln:7, Col:33)\n"))
        << testing::PrintToString(DifLines());
    capture::Reset();
    // The first requirement is valid and already in its list when the second fails. The parse as a
    // whole fails, and Parse checks that the first node has been freed too.
    EXPECT_FALSE(Parse(Join(Plus(Plus(Minimal(), "DLL-Require-1: Static, 1, 1.0,"),
                                 "DLL-Require-2: Static, 1, 1.23,")),
                       &p));
    // The series is named by its first key whatever the line's number.
    EXPECT_TRUE(HasDifLine(
        "__DllProcessFileDIF: [DLL-Require-1]'S invalid data.[Static, 1, 1.23,] - Line(8), "
        "Col(26)\n"))
        << testing::PrintToString(DifLines());
    EXPECT_TRUE(HasDifLine("__DllGetRequireAttrDIF: Invalid Version Format.[1.23](Ln:8, Col:26)\n"))
        << testing::PrintToString(DifLines());
  });
}

TEST(DllDifValues, Resources) {
  RunWithFiles([] {
    DllDifInfo* p = nullptr;
    std::vector<std::string> lines = Minimal();
    lines.push_back("DLL-Resource-1: Middle Icon, mid_a.rbm,");
    // Text behind the comma that closes the resource name is ignored, so "extra" neither reaches
    // the record nor fails the line.
    lines.push_back("DLL-Resource-2: Menu, menu1, extra");
    lines.push_back("DLL-Resource-3: Middle Icon, mid_b.rbm,");
    TASK_ASSERT(ASSERT_TRUE(Parse(Join(lines), &p)));
    EXPECT_STREQ(p->rsrcMiddleIcon, "mid_b.rbm");  // a later line overwrites
    EXPECT_STREQ(p->rsrcMenu, "menu1");
    DllFreeDifInfo(p);

    capture::Reset();
    lines = Minimal();
    lines.push_back("DLL-Resource-1: Large Icon, l.rbm,");
    lines.push_back("DLL-Resource-2: Small Icon, icon.rbm");
    // One bad line fails the whole parse, although the large icon on the line before was read
    // correctly. The message names the first key of the series, so the line number is what leads
    // to the faulty line. Column 28 is 17 for the value plus 11 for "Small Icon,".
    EXPECT_FALSE(Parse(Join(lines), &p));
    EXPECT_EQ(SysGetLastError(), DLLERR_DIF_INVALID_VALUE);
    EXPECT_TRUE(HasDifLine(
        "__DllProcessFileDIF: [DLL-Resource-1]'S invalid data.[Small Icon, icon.rbm] - Line(8), "
        "Col(28)\n"))
        << testing::PrintToString(DifLines());
    EXPECT_TRUE(HasDifLine("__DllGetResourceAttrDIF: Not found coma(,) position.(Ln:8, Col:28)\n"))
        << testing::PrintToString(DifLines());

    capture::Reset();
    // With an unknown resource type the column stays at 17, the start of the value, because the
    // type is the first field.
    EXPECT_FALSE(Parse(Join(Plus(Minimal(), "DLL-Resource-1: Tiny Icon, t.rbm,")), &p));
    EXPECT_TRUE(
        HasDifLine("__DllGetResourceAttrDIF: Not support type value.[Tiny Icon](Ln:7, Col:17)\n"))
        << testing::PrintToString(DifLines());
  });
}

TEST(DllDifValues, ValidityUntilDates) {
  // The defaults let the refused rows give just their text and `false`, since their date fields
  // are never compared.
  struct Case {
    const char* quoted;
    bool ok;
    UINT weekday = 0;
    INT32 year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  };
  // Three layouts are accepted: "Sun, 06 Nov 1994", "Sun Nov 6 ... 1994" and "Sunday, 06-Nov-94".
  // Weekdays count from 0 for Sunday, months from 1 and years from 1900, so 2005 is stored as 105.
  // An unknown weekday name does not fail the date but is stored as DIF_WEEKDAY_UNKNOWN. The zone
  // is not checked, as the row ending in "X" shows, but a blank must follow the last field.
  const Case cases[] = {
      {"Sun, 06 Nov 1994 08:49:30 GMT", true, 0, 94, 11, 6, 8, 49, 30},
      {"sat, 31 dec 2005 23:59:59 GMT", true, 6, 105, 12, 31, 23, 59, 59},
      {"Sun Nov 6 08:49:30 1994 ", true, 0, 94, 11, 6, 8, 49, 30},
      {"Wed Jan  2 00:00:00 2030 ", true, 3, 130, 1, 2, 0, 0, 0},
      {"Sunday, 06-Nov-94 08:49:30 GMT", true, 0, 94, 11, 6, 8, 49, 30},
      {"Friday, 07-Jan-05 01:02:03 GMT", true, 5, 105, 1, 7, 1, 2, 3},
      {"Friday, 07-Jan-2005 01:02:03 X", true, 5, 105, 1, 7, 1, 2, 3},
      {"Xyz, 06 Nov 1994 08:49:30 GMT", true, DIF_WEEKDAY_UNKNOWN, 94, 11, 6, 8, 49, 30},
      {"Sun, 06 Nov 1994 08:49:30", false},  // no separator behind the seconds
      {"Sun Nov 6 08:49:30 1994", false},    // no blank behind the year
      {"Sun, 32 Nov 1994 08:49:30 GMT", false},
      {"Sun, 06 Nov 1994 24:00:00 GMT", false},
      {"Sun, 06 Nov 1994 08:60:00 GMT", false},
      {"Sun, 06 Nov 1994 08:49:60 GMT", false},
      {"Sun, 06 Now 1994 08:49:30 GMT", false},
      {"Sun, 0x Nov 1994 08:49:30 GMT", false},
  };
  RunWithFiles([&] {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.quoted);
      DllDifInfo* p = nullptr;
      BOOL ok = Parse(
          Join(Plus(Minimal(), std::string("DLL-Validity: Until, \"") + c.quoted + "\"")), &p);
      EXPECT_EQ(ok, c.ok ? TRUE : FALSE);
      // A refused date leaves p null, so there is nothing to compare or to free.
      if (!ok) continue;
      EXPECT_EQ(p->dllDifValidityType, DLL_DIF_VALIDITY_TYPE_UNTIL);
      // This refers into the record and must not be used after DllFreeDifInfo below.
      const DifUntilData& u = p->validityValue.runUntil;
      EXPECT_EQ(u.weekday, c.weekday);
      EXPECT_EQ(u.dateTime.year, c.year);
      EXPECT_EQ(u.dateTime.month, c.month);
      EXPECT_EQ(u.dateTime.day, c.day);
      EXPECT_EQ(u.dateTime.hour, c.hour);
      EXPECT_EQ(u.dateTime.minute, c.minute);
      EXPECT_EQ(u.dateTime.second, c.second);
      DllFreeDifInfo(p);
    }
  });
}

TEST(DllDifValues, RfcDateYears) {
  struct Case {
    const char* date;
    INT32 year;
  };
  // In the layout with dashes, years 0 to 49 are taken as 20xx and 50 to 99 as 19xx, so 49 gives
  // 149 and 50 gives 50. Any other year has 1900 subtracted, so 100 becomes -1800. The layout with
  // blanks and a comma has no such rule for short years: its 94 becomes 94 - 1900 = -1806.
  const Case cases[] = {
      {"Sunday, 06-Nov-49 08:49:30 GMT", 149},    {"Sunday, 06-Nov-50 08:49:30 GMT", 50},
      {"Sunday, 06-Nov-99 08:49:30 GMT", 99},     {"Sunday, 06-Nov-100 08:49:30 GMT", -1800},
      {"Sun, 06 Nov 94 08:49:30 GMT", 94 - 1900}, {"Sun Nov 6 08:49:30 2031 ", 131},
  };
  RunWithFiles([&] {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.date);
      // Left uninitialised, so its fields may be read only after the call below has returned TRUE.
      DifUntilData u;
      TASK_ASSERT(ASSERT_TRUE(__DllParseDateDIF(c.date, &u)));
      EXPECT_EQ(u.dateTime.year, c.year);
    }
    DifUntilData u;
    // A full weekday name selects the layout with dashes, so the blanks between day, month and
    // year make it fail, and the message shows an example of the expected form.
    EXPECT_FALSE(__DllParseDateDIF("Sunday, 06 Nov 1994", &u));
    EXPECT_TRUE(HasDifLine(
        "__DllParseDateDIF: RFC850-Ex)Sunday, 06-Nov-94 08:49:30\n[Sunday, 06 Nov 1994]\n"))
        << testing::PrintToString(DifLines());
  });
}

TEST(DllDifValues, ValidityCountPeriodAndQuotes) {
  struct Case {
    const char* value;
    bool ok;
    DllDifValidityType type;
    UINT number;
    const char* message;
  };
  // Up to 8 blanks may stand between the comma and the opening quote, and with 9 the quote is not
  // found. Type names are case-sensitive and an empty number is refused. Columns again follow the
  // field: the value starts in column 15, "Count," takes it to 21, and the blank and the quote to
  // 23, where the number begins.
  const Case cases[] = {
      {"Count, \"12\"", true, DLL_DIF_VALIDITY_TYPE_COUNT, 12, nullptr},
      {"Period,\"30\"", true, DLL_DIF_VALIDITY_TYPE_PERIOD, 30, nullptr},
      {"Count,        \"3\"", true, DLL_DIF_VALIDITY_TYPE_COUNT, 3, nullptr},
      {"Count,         \"3\"", false, DLL_DIF_VALIDITY_TYPE_ALWAYS, 0,
       "__DllGetValidityAttrDIF: Not found (\") position. (Ln:7, Col:21)\n"},
      {"Count, \"3", false, DLL_DIF_VALIDITY_TYPE_ALWAYS, 0,
       "__DllGetValidityAttrDIF: Not found (\") position. (Ln:7, Col:21)\n"},
      {"Count \"3\"", false, DLL_DIF_VALIDITY_TYPE_ALWAYS, 0,
       "__DllGetValidityAttrDIF: Not found Coma(,) position.(Ln:7, Col:15)\n"},
      {"count, \"3\"", false, DLL_DIF_VALIDITY_TYPE_ALWAYS, 0,
       "__DllGetValidityAttrDIF: Not Match Validity Type.[count](Ln:7, Col:15)\n"},
      {"Count, \"3x\"", false, DLL_DIF_VALIDITY_TYPE_ALWAYS, 0,
       "__DllGetValidityAttrDIF: Invalid Count data.[3x](Ln:7, Col:23)\n"},
      {"Period, \"\"", false, DLL_DIF_VALIDITY_TYPE_ALWAYS, 0,
       "__DllGetValidityAttrDIF: Invalid Period data.[](Ln:7, Col:24)\n"},
      {"Until, \"Sun, 06 Nov 1994\"", false, DLL_DIF_VALIDITY_TYPE_ALWAYS, 0,
       "__DllGetValidityAttrDIF: Invalid Until Data.[Sun, 06 Nov 1994](Ln:7, Col:23)\n"},
      // The quoted value holds at most 34 characters.
      {"Count, \"0000000000000000000000000000000001\"", true, DLL_DIF_VALIDITY_TYPE_COUNT, 1,
       nullptr},
      {"Count, \"0000000000000000000000000000000001x\"", false, DLL_DIF_VALIDITY_TYPE_ALWAYS, 0,
       "__DllGetValidityAttrDIF: Not found (\") position. (Ln:7, Col:21)\n"},
  };
  RunWithFiles([&] {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.value);
      capture::Reset();
      DllDifInfo* p = nullptr;
      BOOL ok = Parse(Join(Plus(Minimal(), std::string("DLL-Validity: ") + c.value)), &p);
      EXPECT_EQ(ok, c.ok ? TRUE : FALSE);
      if (!ok) {
        EXPECT_EQ(SysGetLastError(), DLLERR_DIF_INVALID_VALUE);
        if (c.message) {
          EXPECT_TRUE(HasDifLine(c.message)) << testing::PrintToString(DifLines());
        }
        continue;
      }
      EXPECT_EQ(p->dllDifValidityType, c.type);
      // runCount is read for the Period rows as well, so the check relies on both kinds of number
      // being found in the same place of validityValue.
      EXPECT_EQ(p->validityValue.runCount, c.number);
      DllFreeDifInfo(p);
    }
  });
}

// ---- Static requirements for the loader ------------------------------------------------

TEST(DllAutoDids, StaticRequirementsInFileOrder) {
  RunWithFiles([] {
    EXPECT_TRUE(fmfiles::WriteFile(kPath, Join(kSampleLines)));
    int before = LiveBlocks();
    // The list must be passed in empty, with both counts 0 and the pointer null, or the call is
    // refused.
    DidEList list{0, nullptr, 0};
    TASK_ASSERT(ASSERT_TRUE(__DllGetAutoDids(kPath, &list)));
    // The dynamic requirement 0x700 of the sample is left out, so two of its three requirements
    // are listed.
    EXPECT_EQ(list.listSize, 2);
    EXPECT_EQ(list.validEntries, 2);
    TASK_ASSERT(ASSERT_NE(list.pList, nullptr));
    EXPECT_EQ(list.pList[0], 0x111300);
    EXPECT_EQ(list.pList[1], 0x111301);
    // The record parsed on the way is freed before the call returns. The array passes to the
    // caller, who releases it with MemFree.
    EXPECT_EQ(LiveBlocks(), before + 1);  // only the list's array
    MemFree(list.pList);
  });
}

TEST(DllAutoDids, NoStaticRequirementGivesAnEmptyList) {
  RunWithFiles([] {
    EXPECT_TRUE(
        fmfiles::WriteFile(kPath, Join(Plus(Minimal(), "DLL-Require-1: Dynamic, 5, 1.0,"))));
    DidEList list{0, nullptr, 0};
    // Having no static requirement is a success and not an error. No array is allocated, so a
    // caller has to go by the count before it touches pList.
    EXPECT_TRUE(__DllGetAutoDids(kPath, &list));
    EXPECT_EQ(list.listSize, 0);
    EXPECT_EQ(list.validEntries, 0);
    EXPECT_EQ(list.pList, nullptr);
  });
}

TEST(DllAutoDids, Failures) {
  capture::ExpectReports(ASSERTION_ASSERT, "FALSE");
  capture::ExpectReports(
      ASSERTION_REQUIRE,
      "pAutoDids->listSize == 0 && pAutoDids->pList == NULL && pAutoDids->validEntries == 0");
  RunWithFiles([] {
    int before = LiveBlocks();
    DidEList list{0, nullptr, 0};
    EXPECT_FALSE(__DllGetAutoDids("/DIF0000ABCD.DIF", &list));
    // This differs from the value DllParseDIF itself sets for a missing file, 0x0003000C. The
    // caller of the list function sees the list function's own error.
    EXPECT_EQ(SysGetLastError(), 0x0051000Cu);
    EXPECT_TRUE(HasDifLine("__DllGetAutoDids: DllParseDIF failed\n"));

    EXPECT_TRUE(fmfiles::WriteFile(kPath, Join(kSampleLines)));
    // Counted again because the sample file just written occupies heap blocks of the RAM volume,
    // which the first count does not include.
    before = LiveBlocks();
    // The record, the text and three requirements parse; the list's array
    // is the sixth allocation.
    MemTestFailAllocation(6);
    EXPECT_FALSE(__DllGetAutoDids(kPath, &list));
    MemTestFailAllocation(0);
    EXPECT_EQ(SysGetLastError(), DLLERR_NOT_ENOUGH_MEMORY);
    // After a failure the list is as empty as before the call, so it can be passed in again, as
    // this test does after the first failure.
    EXPECT_EQ(list.pList, nullptr);
    EXPECT_EQ(list.listSize, 0);
    EXPECT_EQ(LiveBlocks(), before);

    // A list that is not empty is refused.
    DID one = 7;
    // The array of this list is a local variable, so a call that freed or replaced it would do
    // harm. The refused list has to come back with its pointer unchanged.
    DidEList used{1, &one, 1};
    capture::Reset();
    EXPECT_FALSE(__DllGetAutoDids(kPath, &used));
    EXPECT_EQ(capture::ReportsOfKind(ASSERTION_REQUIRE).size(), 1u);
    EXPECT_EQ(used.pList, &one);
  });
}
