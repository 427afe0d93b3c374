// Registry files: reading ini text (a table of texts and what they read as),
// writing it back byte for byte, enumeration order, values refused because
// they would not read back, integer values, load modes, the handle table
// bound, flush through a sibling file and the recovery from a flush cut
// short. Each test runs on the RAM file system mounted at "/".
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Capture.h"
#include "FileMgr.h"
#include "FmTestFiles.h"
#include "Harness.h"
#include "MemMgr.h"
#include "OsAL.h"
#include "PlatformTask.h"
#include "Registry.h"

namespace {

using fmfiles::ReadFile;
using fmfiles::WriteFile;

KnStopReason RunReg(std::function<void()> body) {
  capture::Install();
  capture::SetReportPolicy(capture::ReportPolicy::Return);
  return RunInKernel([&]() {
    StartTestMainTask();
    TASK_ASSERT(ASSERT_TRUE(FmDispatch(DLL_CREATE, 0, 0, nullptr)));
    int vol = -1;
    TASK_ASSERT(ASSERT_TRUE(FmMountVolume("/", nullptr, FM_FS_RFS, FM_PARTITION_RFS_A, &vol)));
    TASK_ASSERT(ASSERT_TRUE(RegDispatch(DLL_CREATE, 0, 0, nullptr)));
    harness::MarkHeapBaseline();  // the components' own blocks live for the run
    harness::ExpectHeapBlocksLeft("FmRamFileSys.cpp");  // the RAM volume holds its files there
    body();
  });
}

// Loads the registry file at `path` in `mode`; a failed load ends the run.
HReg Load(const char* path, UINT32 mode) {
  HReg h = RegLoad(path, mode);
  TASK_ASSERT(ASSERT_NE(h, INVALID_HOBJ));
  return h;
}

// Writes `text` to the file at `path` and loads it in `mode`; a failure of
// either ends the run.
HReg LoadText(const char* path, const std::string& text, UINT32 mode) {
  TASK_ASSERT(ASSERT_TRUE(WriteFile(path, text)));
  return Load(path, mode);
}

bool Exists(const char* path) {
  FmFileAttribute a;
  return FmGetFileAttributes(path, &a);
}

// Every section, key and value of a loaded file in enumeration order, as
// "[section]key=value;" text.
std::string Dump(HReg h) {
  std::string out;
  char sec[REG_NAME_LEN_MAX], key[REG_NAME_LEN_MAX], val[REG_VALUE_LEN_MAX];
  for (int s = 0; RegEnumSection(h, s, sec, sizeof(sec)); ++s) {
    out.append("[").append(sec).append("]");
    for (int k = 0; RegEnumKey(h, sec, k, key, sizeof(key)); ++k) {
      EXPECT_TRUE(RegGetString(h, sec, key, val, sizeof(val)));
      out += std::string(key) + "=" + val + ";";
    }
  }
  return out;
}

TEST(Registry, ReadsIniTextTable) {
  struct Case {
    const char* text;
    const char* dump;  // nullptr: the load fails with a syntax error
  } cases[] = {
      {"", ""},
      {"[a]\nx=1\ny=2\n", "[a]x=1;y=2;"},
      {"[a]\r\nx=1\r\n", "[a]x=1;"},                                  // CR LF lines
      {"  [ a ]  \n  x  =  hello world  \n", "[a]x=hello world;"},    // blanks trimmed
      {"; note\n# note\n\n[a]\nx=1", "[a]x=1;"},                      // comments, no last LF
      {"top=0\n[a]\nx=1\n", "[]top=0;[a]x=1;"},                       // unnamed section first
      {"[a]\nx=1\n[b]\ny=2\n[a]\nz=3\nx=4\n", "[a]x=4;z=3;[b]y=2;"},  // merged, last wins
      {"[a]\nx=a=b\n", "[a]x=a=b;"},                                  // first '=' ends the key
      {"[a]\nx=\n", "[a]x=;"},                                        // empty value
      {"[/Exe]\n/Exe=42\n", "[/Exe]/Exe=42;"},                        // paths as names
      {"[a\nx=1\n", nullptr},                                         // unclosed header
      {"[a]x\n", nullptr},                                            // text after header
      {"[a]\njustakey\n", nullptr},                                   // no '='
      {"[a]\n=1\n", nullptr},                                         // empty key
  };
  RunReg([&] {
    for (const Case& c : cases) {
      TASK_ASSERT(ASSERT_TRUE(WriteFile("/t.ini", c.text)));
      HReg h = RegLoad("/t.ini", REG_LOAD_READ);
      if (c.dump == nullptr) {
        EXPECT_EQ(h, INVALID_HOBJ) << c.text;
        EXPECT_EQ(SysGetLastError(), REGERR_SYNTAX) << c.text;
        continue;
      }
      TASK_ASSERT(ASSERT_NE(h, INVALID_HOBJ) << c.text);
      EXPECT_EQ(Dump(h), c.dump) << c.text;
      EXPECT_TRUE(RegUnload(h));
    }
  });
}

TEST(Registry, TextHoldingANulOrAStrayCrIsASyntaxError) {
  using namespace std::string_literals;
  const std::string cases[] = {
      "|=\n[A]\ny=3\n\0\0x=4\n"s,  // key cut to an empty name
      "[a]\nx=1\n[a\0b]\nx=2\n"s,  // a second section "a" in another place
      "[a]\nx=ab\0cd\n"s,          // value cut short
      "[a]\nx=1\n; \0\n"s,         // even inside a comment
      "tx=\r\r\r\n"s,              // CRs left in a value, one lost per flush
      "[a]\nx=a\rb\n"s,            // a CR that the writer would refuse
  };
  RunReg([&] {
    for (const std::string& text : cases) {
      TASK_ASSERT(ASSERT_TRUE(WriteFile("/t.ini", text)));
      EXPECT_EQ(RegLoad("/t.ini", REG_LOAD_READ), INVALID_HOBJ) << text;
      EXPECT_EQ(SysGetLastError(), REGERR_SYNTAX) << text;
    }
  });
}

TEST(Registry, WritesBackByteExactAndReadsItAgain) {
  RunReg([] {
    HReg h = Load("/w.ini", REG_LOAD_WRITE);
    EXPECT_TRUE(RegSetString(h, "net", "host", "example"));
    EXPECT_TRUE(RegSetInt(h, "net", "port", -8080));
    EXPECT_TRUE(RegSetString(h, "", "version", "3"));  // unnamed: first, no header
    EXPECT_TRUE(RegSetString(h, "ui", "theme", "dark mode"));
    EXPECT_TRUE(RegSetString(h, "net", "host", "changed"));
    EXPECT_TRUE(RegFlush(h));
    EXPECT_TRUE(RegUnload(h));
    EXPECT_EQ(ReadFile("/w.ini"),
              "version=3\n[net]\nhost=changed\nport=-8080\n[ui]\ntheme=dark mode\n");
    EXPECT_FALSE(Exists("/w.ini~"));

    h = Load("/w.ini", REG_LOAD_READ);
    EXPECT_EQ(Dump(h), "[]version=3;[net]host=changed;port=-8080;[ui]theme=dark mode;");
    EXPECT_EQ(RegGetSectionCount(h), 3);
    EXPECT_EQ(RegGetKeyCount(h, "net"), 2);
    char buf[8];
    EXPECT_FALSE(RegEnumSection(h, 3, buf, sizeof(buf)));
    EXPECT_EQ(SysGetLastError(), REGERR_NOT_FOUND);
    EXPECT_FALSE(RegEnumKey(h, "net", 2, buf, sizeof(buf)));
    EXPECT_FALSE(RegEnumKey(h, "nosuch", 0, buf, sizeof(buf)));
    RegUnload(h);
  });
}

TEST(Registry, DeletesKeysAndSections) {
  RunReg([] {
    HReg h = LoadText("/d.ini", "[a]\nx=1\ny=2\n[b]\nz=3\n[c]\nw=4\n", REG_LOAD_WRITE);
    EXPECT_TRUE(RegDeleteKey(h, "a", "x"));
    EXPECT_TRUE(RegDeleteSection(h, "b"));
    EXPECT_FALSE(RegDeleteKey(h, "a", "x"));
    EXPECT_EQ(SysGetLastError(), REGERR_NOT_FOUND);
    EXPECT_FALSE(RegDeleteSection(h, "b"));
    EXPECT_EQ(Dump(h), "[a]y=2;[c]w=4;");
    EXPECT_TRUE(RegFlush(h));
    EXPECT_EQ(ReadFile("/d.ini"), "[a]\ny=2\n[c]\nw=4\n");
    RegUnload(h);
  });
}

TEST(Registry, RefusesWhatWouldNotReadBack) {
  struct Case {
    const char* section;
    const char* key;
    const char* value;
  } cases[] = {
      {"a", "", "v"},   {"a", "k=x", "v"},  {"a", "k\n", "v"},   {"a\n", "k", "v"},
      {"a]", "k", "v"}, {"a", "k", "v\nw"}, {"a", "k", "v\r"},   {"a", " k", "v"},
      {"a", "k", " v"}, {"a", "k", "v\t"},  {" a", "k", "v"},    {"a", ";k", "v"},
      {"a", "#k", "v"}, {"a", "[k", "v"},   {"a", nullptr, "v"}, {"a", "k", nullptr},
  };
  RunReg([&] {
    HReg h = Load("/r.ini", REG_LOAD_WRITE);
    for (const Case& c : cases) {
      EXPECT_FALSE(RegSetString(h, c.section, c.key, c.value))
          << c.section << "/" << (c.key ? c.key : "null") << "/" << (c.value ? c.value : "null");
      EXPECT_EQ(SysGetLastError(), REGERR_INVALID_PARAM);
    }
    std::string longValue(REG_VALUE_LEN_MAX, 'v');
    EXPECT_FALSE(RegSetString(h, "a", "k", longValue.c_str()));
    longValue.resize(REG_VALUE_LEN_MAX - 1);
    EXPECT_TRUE(RegSetString(h, "a", "k", longValue.c_str()));
    EXPECT_EQ(RegGetSectionCount(h), 1);
    RegUnload(h);
  });
}

TEST(Registry, IntegerValuesTable) {
  struct Case {
    const char* text;
    bool ok;
    INT32 value;
  } cases[] = {
      {"0", true, 0},
      {"42", true, 42},
      {"-17", true, -17},
      {"+5", true, 5},
      {"0x1F", true, 31},
      {"0xFFFFFFFF", true, -1},
      {"2147483647", true, 2147483647},
      {"-2147483648", true, INT32(-2147483647 - 1)},
      {"2147483648", false, 0},
      {"0x100000000", false, 0},
      {"12a", false, 0},
      {"", false, 0},
      {"-", false, 0},
      {"0x", false, 0},
  };
  RunReg([&] {
    HReg h = Load("/i.ini", REG_LOAD_WRITE);
    for (const Case& c : cases) {
      TASK_ASSERT(ASSERT_TRUE(RegSetString(h, "n", "v", c.text)));
      INT32 v = 12345;
      EXPECT_EQ(RegGetInt(h, "n", "v", &v) == TRUE, c.ok) << c.text;
      if (c.ok)
        EXPECT_EQ(v, c.value) << c.text;
      else
        EXPECT_EQ(SysGetLastError(), REGERR_NOT_A_NUMBER) << c.text;
    }
    INT32 v = 0;
    EXPECT_FALSE(RegGetInt(h, "n", "absent", &v));
    EXPECT_EQ(SysGetLastError(), REGERR_NOT_FOUND);
    RegUnload(h);
  });
}

TEST(Registry, LoadModesAndMissingFiles) {
  capture::ExpectReports(
      ASSERTION_REQUIRE,
      "szPath != NULL && szPath[0] == '/' && std::strlen(szPath) < (size_t)REG_PATH_LEN_MAX");
  RunReg([] {
    EXPECT_EQ(RegLoad("/none.ini", REG_LOAD_READ), INVALID_HOBJ);
    // The value other services compare with: error 2 of the registry.
    EXPECT_EQ(SysGetLastError(), 0x20007u);
    EXPECT_EQ(RegLoad("relative.ini", REG_LOAD_WRITE), INVALID_HOBJ);
    EXPECT_EQ(SysGetLastError(), REGERR_INVALID_PARAM);

    HReg h = LoadText("/ro.ini", "[a]\nx=1\n", REG_LOAD_READ);
    EXPECT_FALSE(RegSetString(h, "a", "x", "2"));
    EXPECT_EQ(SysGetLastError(), REGERR_READ_ONLY);
    EXPECT_FALSE(RegFlush(h));
    EXPECT_EQ(SysGetLastError(), REGERR_READ_ONLY);
    char buf[4];
    EXPECT_TRUE(RegGetString(h, "a", "x", buf, sizeof(buf)));
    EXPECT_STREQ(buf, "1");
    EXPECT_TRUE(RegUnload(h));
    EXPECT_FALSE(RegUnload(h));
    EXPECT_EQ(SysGetLastError(), REGERR_INVALID_HANDLE);
    EXPECT_FALSE(RegGetString(h, "a", "x", buf, sizeof(buf)));

    // A write-mode load of a missing file starts empty; flush creates it.
    h = Load("/new.ini", REG_LOAD_WRITE);
    EXPECT_EQ(RegGetSectionCount(h), 0);
    EXPECT_TRUE(RegFlush(h));
    EXPECT_EQ(ReadFile("/new.ini"), "");
    RegUnload(h);
  });
}

TEST(Registry, SmallBufferIsAnErrorNotATruncation) {
  RunReg([] {
    HReg h = LoadText("/b.ini", "[section]\nkey=value\n", REG_LOAD_READ);
    char buf[6] = "xxxxx";
    EXPECT_FALSE(RegGetString(h, "section", "key", buf, 5));
    EXPECT_EQ(SysGetLastError(), REGERR_BUFFER_TOO_SMALL);
    EXPECT_STREQ(buf, "");
    EXPECT_TRUE(RegGetString(h, "section", "key", buf, 6));
    EXPECT_STREQ(buf, "value");
    EXPECT_FALSE(RegEnumSection(h, 0, buf, 5));
    EXPECT_EQ(SysGetLastError(), REGERR_BUFFER_TOO_SMALL);
    RegUnload(h);
  });
}

TEST(Registry, FullHandleTableReturnsMinusOne) {
  RunReg([] {
    std::vector<HReg> handles;
    for (int i = 0; i < REG_HANDLE_MAX; ++i) {
      std::string path = "/f" + std::to_string(i) + ".ini";
      HReg h = RegLoad(path.c_str(), REG_LOAD_WRITE);
      EXPECT_NE(h, INVALID_HOBJ);
      handles.push_back(h);
    }
    EXPECT_EQ(RegLoad("/one-more.ini", REG_LOAD_WRITE), INVALID_HOBJ);
    EXPECT_EQ(SysGetLastError(), REGERR_HANDLE_MAX);
    EXPECT_TRUE(RegUnload(handles[3]));
    EXPECT_EQ(RegLoad("/one-more.ini", REG_LOAD_WRITE), handles[3]);
    for (HReg h : handles) EXPECT_TRUE(RegUnload(h));
  });
}

// Loads of a loaded file share its handle and its copy; the last unload
// frees it. The version is still read from the file.
TEST(Registry, ALoadedFileIsSharedUntilItsLastUnload) {
  RunReg([] {
    HReg h = LoadText("/s.ini", "[Version]\nVersion=1\n", REG_LOAD_READ);
    HReg w = Load("/s.ini", REG_LOAD_WRITE);
    EXPECT_EQ(h, w);
    EXPECT_TRUE(RegSetInt(w, "Version", "Version", 2)) << "a writer makes the handle writable";
    INT32 v = 0;
    EXPECT_TRUE(RegGetInt(h, "Version", "Version", &v));
    EXPECT_EQ(v, 2) << "one copy, changes not flushed included";
    EXPECT_EQ(RegGetVersion("/s.ini"), 1);
    // More loads of one file than the table has handles.
    for (int i = 0; i < REG_HANDLE_MAX; ++i) EXPECT_EQ(RegLoad("/s.ini", REG_LOAD_READ), h);
    for (int i = 0; i < REG_HANDLE_MAX; ++i) EXPECT_TRUE(RegUnload(h));
    EXPECT_TRUE(RegUnload(w));
    EXPECT_TRUE(RegGetInt(h, "Version", "Version", &v)) << "one load is left";
    EXPECT_TRUE(RegFlush(h));
    EXPECT_TRUE(RegUnload(h));
    EXPECT_FALSE(RegUnload(h));
    EXPECT_EQ(SysGetLastError(), REGERR_INVALID_HANDLE);
    EXPECT_EQ(ReadFile("/s.ini"), "[Version]\nVersion=2\n");
  });
}

TEST(Registry, FullEntryTableIsAnError) {
  RunReg([] {
    HReg h = Load("/big.ini", REG_LOAD_WRITE);
    int stored = 0;
    for (int i = 0; i < REG_ENTRY_MAX + 10; ++i) {
      std::string key = std::string("k").append(std::to_string(i));
      if (!RegSetString(h, "s", key.c_str(), "v")) {
        EXPECT_EQ(SysGetLastError(), REGERR_TABLE_FULL);
        break;
      }
      ++stored;
    }
    EXPECT_EQ(stored, REG_ENTRY_MAX - 1);  // one line is the section itself
    RegUnload(h);
  });
}

// A flush cut short after the sibling was written leaves only the sibling;
// the next load takes it, and its flush puts the file back in place.
TEST(Registry, LoadRecoversFromAFlushCutShort) {
  RunReg([] {
    TASK_ASSERT(ASSERT_TRUE(WriteFile("/c.ini~", "[a]\nx=new\n")));
    HReg h = Load("/c.ini", REG_LOAD_WRITE);
    EXPECT_EQ(Dump(h), "[a]x=new;");
    EXPECT_TRUE(RegFlush(h));
    EXPECT_EQ(ReadFile("/c.ini"), "[a]\nx=new\n");
    EXPECT_FALSE(Exists("/c.ini~"));
    RegUnload(h);

    // With both present the file itself is the complete one.
    TASK_ASSERT(ASSERT_TRUE(WriteFile("/c.ini~", "[a]\nx=half")));
    h = Load("/c.ini", REG_LOAD_READ);
    EXPECT_EQ(Dump(h), "[a]x=new;");
    RegUnload(h);
  });
}

TEST(Registry, FailedFlushKeepsTheHandleAndTheOldFile) {
  RunReg([] {
    HReg h = Load("/Debug/x.ini", REG_LOAD_WRITE);
    EXPECT_TRUE(RegSetString(h, "a", "b", "c"));
    EXPECT_FALSE(RegFlush(h));
    EXPECT_EQ(SysGetLastError(), REGERR_FILE_IO);
    EXPECT_TRUE(FmCreateDir("/Debug"));
    EXPECT_TRUE(RegFlush(h));
    EXPECT_EQ(ReadFile("/Debug/x.ini"), "[a]\nb=c\n");
    EXPECT_TRUE(RegUnload(h));
  });
}

// A file's version is its "Version"/"Version" number, read as a load reads
// the file (the sibling when only it is left); cleaning removes the file
// and its sibling, so a file of an old version can be made again.
TEST(Registry, VersionIsReadFromTheFileAndCleaningRemovesIt) {
  RunReg([] {
    struct Case {
      const char* text;
      INT32 version;
      UINT32 error;
    };
    const Case cases[] = {
        {"[Version]\nVersion=11\n[a]\nb=c\n", 11, 0},
        {"[Version]\nVersion=0x10\n", 16, 0},
        {"[a]\nVersion=3\n", -1, REGERR_NOT_FOUND},
        {"[Version]\nVERSION=1\n", -1, REGERR_NOT_FOUND},
        {"[Version]\nVersion=one\n", -1, REGERR_NOT_A_NUMBER},
        {"[Version\n", -1, REGERR_SYNTAX},
    };
    for (const Case& c : cases) {
      TASK_ASSERT(ASSERT_TRUE(WriteFile("/v.ini", c.text)));
      SysSetLastError(0);
      EXPECT_EQ(RegGetVersion("/v.ini"), c.version) << c.text;
      if (c.version < 0) {
        EXPECT_EQ(SysGetLastError(), c.error) << c.text;
      }
    }
    EXPECT_TRUE(RegClean("/v.ini"));
    EXPECT_FALSE(Exists("/v.ini"));
    EXPECT_EQ(RegGetVersion("/v.ini"), -1);
    EXPECT_EQ(SysGetLastError(), REGERR_FILE_NOT_FOUND);
    EXPECT_TRUE(RegClean("/v.ini"));  // nothing left to remove

    // A flush cut short: only the sibling holds the version; cleaning takes
    // both, so no later load brings the old file back.
    TASK_ASSERT(ASSERT_TRUE(WriteFile("/v.ini~", "[Version]\nVersion=5\n")));
    EXPECT_EQ(RegGetVersion("/v.ini"), 5);
    TASK_ASSERT(ASSERT_TRUE(WriteFile("/v.ini", "[Version]\nVersion=6\n")));
    EXPECT_EQ(RegGetVersion("/v.ini"), 6);
    EXPECT_TRUE(RegClean("/v.ini"));
    EXPECT_FALSE(Exists("/v.ini"));
    EXPECT_FALSE(Exists("/v.ini~"));
    EXPECT_EQ(RegLoad("/v.ini", REG_LOAD_READ), INVALID_HOBJ);
  });
}

TEST(Registry, CallsBeforeCreationFail) {
  capture::Install();
  capture::SetReportPolicy(capture::ReportPolicy::Return);
  RunInKernel([] {
    SysDispatch(DLL_CREATE, 0, 0, nullptr);
    EXPECT_EQ(RegLoad("/x.ini", REG_LOAD_WRITE), INVALID_HOBJ);
    EXPECT_EQ(SysGetLastError(), REGERR_NOT_CREATED);
    EXPECT_FALSE(RegClean("/x.ini"));
    EXPECT_EQ(SysGetLastError(), REGERR_NOT_CREATED);
    EXPECT_EQ(RegGetVersion("/x.ini"), -1);
    EXPECT_EQ(SysGetLastError(), REGERR_NOT_CREATED);
  });
}

}  // namespace
