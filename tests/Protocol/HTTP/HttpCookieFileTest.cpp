// The cookie file on the RAM file system: its bytes as the last close
// writes them, the round trip through a close and an open (the file staying
// on disk until the close replaces it), what is left out (session, expired,
// over the size limit, unreadable back), a sibling left by a cut write,
// cookies dropped in the session, damaged and truncated files as a table,
// and files that cannot be read or written.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FileMgr.h"
#include "FmTestFiles.h"
#include "HttpCookieInternal.h"
#include "HttpCookieTestEnv.h"
#include "MemMgr.h"
#include "MemTestHooks.h"
#include "TimeMgr.h"

using namespace cookietest;

namespace {

using Lines = std::vector<std::string>;
const char* const kFile = "/User/HttpCookie/cookie1.bin";
// A write builds the whole new file under this name first and it then takes the place of the file
// above, so a cut can leave either name, or both, on the volume.
const char* const kSibling = "/User/HttpCookie/cookie1.bin~";

void Set(HttpHCookie h, std::initializer_list<const char*> lines,
         const char* url = "http://www.x.com/") {
  std::string hdr = SetCookieLines(lines);
  HttpSetCookie(h, url, hdr.c_str());
}

// One field as it stands in the file: the text, a NUL, CR and LF. The NUL is added as a counted
// string because appending the literal "\0" would stop at its first byte and add nothing.
std::string Field(const std::string& text) { return text + std::string(1, '\0') + "\r\n"; }

// A cookie record is seven fields in this fixed order, with the numbers as decimal text. The tests
// below expect 2 in `flag` for a secure cookie and 1 for one sent with Version=1. Times are
// absolute seconds, not ages.
std::string Record(const std::string& domain, const std::string& path, const std::string& name,
                   const std::string& value, int flag, ULONG expires, ULONG last) {
  return Field(domain) + Field(path) + Field(name) + Field(value) + Field(std::to_string(flag)) +
         Field(std::to_string(expires)) + Field(std::to_string(last));
}

// For tests that plant a file before any store has been opened, since it is the open that makes
// these folders. The parent has to come first.
void MakeDirs() {
  FmCreateDir("/User");
  FmCreateDir("/User/HttpCookie");
}

// Relies on the marker text that ReadFile returns for a missing file, so a file of zero bytes
// still counts as existing.
bool Exists(const char* path) { return fmfiles::ReadFile(path) != "<absent>"; }

TEST(HttpCookieFile, TheLastCloseWritesPersistentCookiesByteForByte) {
  RunCookie([] {
    HttpHCookie h = OpenCookieStore();
    // Three cookies go in and two may be written: s has no lifetime and is a session cookie. The
    // date given for m is one day after the test clock's start, which is why its record below
    // expects kNow + 86400.
    Set(h,
        {"n=v; secure; max-age=100; path=/", "s=1; path=/",
         "m=w; Version=1; expires=Sat, 02 May 2020 12:00:00 GMT; path=/x"},
        "http://d.com/");
    // A second open and close while `h` is still held: the store keeps one user, so this close
    // must not touch the disk.
    HttpHCookie again = OpenCookieStore();
    HttpExitCookie(again);
    EXPECT_FALSE(Exists(kFile)) << "only the last close writes";
    HttpExitCookie(h);
    std::string want = "2\r\n" + Record("d.com", "/", "n", "v", 2, kNow + 100, kNow) +
                       Record("d.com", "/x", "m", "w", 1, kNow + 86400, kNow);
    EXPECT_EQ(fmfiles::ReadFile(kFile), want);
    // The documented start of a record: 64 00 0D 0A for the domain "d".
    EXPECT_EQ(Field("d"), std::string("d\0\r\n", 4));
  });
}

TEST(HttpCookieFile, CookiesComeBackAtTheNextOpenAndTheFileStaysUntilTheClose) {
  RunCookie([] {
    HttpHCookie h = OpenCookieStore();
    Set(h, {"a=1; max-age=3600; path=/", "deep=2; max-age=3600; path=/a/b",
            "sec=3; secure; Version=1; max-age=7200; domain=.x.com; path=/a"});
    // Moves the clock between setting and sending, so that the time a cookie was set and the time
    // it was last used are no longer the same second.
    Pass(30);
    char* sent = HttpGetCookie(h, "https://www.x.com/a/b/c");
    ASSERT_NE(sent, nullptr);
    MemFree(sent);
    Lines before = Dump(h);
    std::vector<UINT32> used;
    // The dump has no column for the last use, so these times are collected separately, in list
    // order, and compared after the reload.
    for (_HttpCookieList* c = h->Head; c; c = c->next) used.push_back(c->last_accessed);
    HttpExitCookie(h);
    ASSERT_TRUE(Exists(kFile));

    const std::string written = fmfiles::ReadFile(kFile);
    h = OpenCookieStore();
    EXPECT_EQ(fmfiles::ReadFile(kFile), written) << "the file stays while the store is open";
    EXPECT_EQ(Dump(h), before);
    std::vector<UINT32> usedAfter;
    for (_HttpCookieList* c = h->Head; c; c = c->next) usedAfter.push_back(c->last_accessed);
    EXPECT_EQ(usedAfter, used);
    char* text = HttpGetCookie(h, "https://www.x.com/a/b/c");
    // The cookies were set as a, deep, sec but go out with the shorter paths first: "/", "/a",
    // "/a/b". The https URL is needed for sec to be sent at all.
    EXPECT_STREQ(text, "Cookie: a=1; sec=3; deep=2");
    MemFree(text);
    HttpExitCookie(h);
    EXPECT_TRUE(Exists(kFile));
    EXPECT_FALSE(Exists(kSibling)) << "the close's sibling took the file's place";
  });
}

TEST(HttpCookieFile, CookiesDroppedInTheSessionDoNotComeBackFromTheFile) {
  RunCookie([] {
    HttpHCookie h = OpenCookieStore();
    Set(h, {"a=1; max-age=3600; path=/", "b=2; max-age=3600; path=/"});
    HttpExitCookie(h);
    ASSERT_TRUE(Exists(kFile));
    // All removed in the session: the close removes the file it loaded.
    h = OpenCookieStore();
    ASSERT_EQ(h->iCurNumCookies, 2);
    // Emptying the store leaves nothing to write, and the close must then delete the file. If it
    // merely skipped the write, the two old cookies would return at the next open.
    HttpRemoveAllCookieByHandle(h);
    HttpExitCookie(h);
    EXPECT_FALSE(Exists(kFile));
    h = OpenCookieStore();
    EXPECT_EQ(h->iCurNumCookies, 0);
    // Deleted by the server, or left with session cookies only: the same.
    Set(h, {"a=1; max-age=3600; path=/"});
    HttpExitCookie(h);
    h = OpenCookieStore();
    // max-age=0 deletes the loaded cookie a, and s is never written, so the store is not empty at
    // the close but has no persistent cookie left.
    Set(h, {"a=1; max-age=0; path=/", "s=1; path=/"});
    HttpExitCookie(h);
    EXPECT_FALSE(Exists(kFile));
    h = OpenCookieStore();
    EXPECT_EQ(h->iCurNumCookies, 0);
    HttpExitCookie(h);
  });
}

TEST(HttpCookieFile, ASiblingLeftByACutWriteIsTakenOnlyWhenItIsTheWholeNewFile) {
  struct Row {
    const char* what;
    std::string file;     // "" for none
    std::string sibling;  // "" for none
    Lines loaded;
    std::string fileAfter;  // the file once the store is open
  };
  RunCookie([] {
    const ULONG later = kNow + 600;
    const std::string a = Record("www.x.com", "/", "a", "1", 0, later, kNow);
    const std::string b = Record("www.x.com", "/", "b", "2", 2, later, kNow);
    const std::string oldFile = "1\r\n" + a, newFile = "2\r\n" + a + b;
    const std::string aLoaded = "www.x.com|/|a|1|0|now+600";
    const std::string bLoaded = "www.x.com|/|b|2|2|now+600";
    // The sibling counts only when the main file is absent and the sibling is complete; an
    // existing main file wins even over a whole sibling. The 30 bytes of the second row end inside
    // the first record, one byte short of the end of its flag field. The fourth row lacks nothing
    // but the final LF and is still refused.
    const Row rows[] = {
        {"cut before the rename", "", newFile, {aLoaded, bLoaded}, newFile},
        {"cut while writing over a file", oldFile, newFile.substr(0, 30), {aLoaded}, oldFile},
        {"cut before the old file went", oldFile, newFile, {aLoaded}, oldFile},
        {"cut while writing the first file",
         "",
         newFile.substr(0, newFile.size() - 1),
         {},
         "<absent>"},
        {"cut at the first write's start", "", "2\r\n", {}, "<absent>"},
    };
    MakeDirs();
    for (const Row& r : rows) {
      // The close at the end of the previous round may have written its cookies back to this name,
      // which would spoil the rows that start without a file.
      FmRemoveFile(kFile);
      if (!r.file.empty()) {
        ASSERT_TRUE(fmfiles::WriteFile(kFile, r.file)) << r.what;
      }
      if (!r.sibling.empty()) {
        ASSERT_TRUE(fmfiles::WriteFile(kSibling, r.sibling)) << r.what;
      }
      // The open settles the leftovers, so the checks come before the close, which writes the file
      // anew.
      HttpHCookie h = OpenCookieStore();
      EXPECT_EQ(Dump(h), r.loaded) << r.what;
      EXPECT_EQ(fmfiles::ReadFile(kFile), r.fileAfter) << r.what;
      EXPECT_FALSE(Exists(kSibling)) << r.what << ": the sibling is settled at the open";
      HttpExitCookie(h);
    }
  });
}

TEST(HttpCookieFile, AWriteThatFailsLeavesTheFileOfBeforeOrTheWholeNewOne) {
  RunCookie([] {
    const std::string oldFile = "1\r\n" + Record("www.x.com", "/", "a", "1", 0, kNow + 60, kNow);
    const std::string newFile = "2\r\n" + Record("www.x.com", "/", "a", "1", 0, kNow + 60, kNow) +
                                Record("www.x.com", "/", "b", "2", 0, kNow + 60, kNow);
    MakeDirs();
    HttpHCookie h = OpenCookieStore();
    Set(h, {"a=1; max-age=60; path=/", "b=2; max-age=60; path=/"});
    capture::ExpectReports();  // the heap reports its exhaustion
    int failed = 0;
    for (int n = 1; n <= 16; ++n) {
      // Each round starts from the same disk: the old file in place and no sibling. An earlier
      // round may have replaced the one or left the other behind.
      ASSERT_TRUE(fmfiles::WriteFile(kFile, oldFile));
      FmRemoveFile(kSibling);
      SysSetLastError(0);
      // Armed only after the files are planted, so that n counts the allocations of the write
      // alone. Passing 0 below disarms it before the checks read the files.
      MemTestFailAllocation(n);
      // The write takes its store from this global and not from a parameter, so it is set just for
      // the call and cleared again.
      __gpHttpCookieCurrent = h;
      BOOL ok = HttpFSWriteCookie(FALSE);
      __gpHttpCookieCurrent = nullptr;
      MemTestFailAllocation(0);
      if (ok) {
        EXPECT_EQ(fmfiles::ReadFile(kFile), newFile) << n;
        EXPECT_FALSE(Exists(kSibling)) << n;
        continue;
      }
      ++failed;
      EXPECT_EQ(SysGetLastError(), HTTP_COOKIE_ERR_FILE_IO) << n;
      // Either nothing replaced the file, or the sibling is whole and the
      // next open takes it.
      if (Exists(kFile)) {
        EXPECT_EQ(fmfiles::ReadFile(kFile), oldFile) << n;
        EXPECT_FALSE(Exists(kSibling)) << n;
      } else {
        // Here the old file was already gone when the write failed. The sibling is then the only
        // copy and has to be complete, or both versions would be lost.
        EXPECT_EQ(fmfiles::ReadFile(kSibling), newFile) << n;
      }
    }
    // Guards against a loop in which no round failed, which would leave the failure branch
    // untested.
    EXPECT_GT(failed, 0);
    HttpRemoveAllCookieByHandle(h);
    HttpExitCookie(h);
  });
}

TEST(HttpCookieFile, SessionAndExpiredCookiesWriteNoFile) {
  RunCookie([] {
    HttpHCookie h = OpenCookieStore();
    Set(h, {"s=1; path=/", "t=2; max-age=10; path=/"});
    // Puts the clock exactly on the expiry second of t, kNow + 10. A cookie whose time equals the
    // present already counts as expired.
    Pass(10);
    HttpExitCookie(h);
    EXPECT_FALSE(Exists(kFile));
    h = OpenCookieStore();
    HttpExitCookie(h);  // an empty store writes nothing either
    EXPECT_FALSE(Exists(kFile));
  });
}

TEST(HttpCookieFile, TheSizeLimitStopsTheWriteAndTheCountMatches) {
  RunCookie([] {
    HttpHCookie h = OpenCookieStore();
    std::string value(1000, 'v');
    for (int i = 0; i < 80; ++i) {
      // Appended piece by piece: GCC 12 misreads "c" + std::string as overlapping.
      std::string line = "c";
      line += std::to_string(i);
      line += "=" + value + "; max-age=3600; path=/";
      Set(h, {line.c_str()});
    }
    HttpExitCookie(h);
    std::string file = fmfiles::ReadFile(kFile);
    ASSERT_GT(file.size(), 10u);
    int count = std::stoi(file.substr(0, file.find('\r')));
    // A record takes 1,052 bytes and its name; the 63rd would pass the limit.
    int records = 0;
    // Starts behind the count line and steps over seven line ends per record, which gives a count
    // independent of the one in the file. It works because no value here contains CR LF.
    for (size_t at = file.find("\r\n") + 2; at < file.size(); ++records)
      for (int line = 0; line < 7; ++line) at = file.find("\r\n", at) + 2;
    EXPECT_EQ(records, count);
    // Names c0 to c9 make records of 1,054 bytes and the later ones 1,055. 62 records come to
    // 65,400 bytes, 65,404 with the count line; one more would reach 66,459, past 65,536.
    EXPECT_EQ(count, 62);
    EXPECT_LE(file.size(), 65536u);
    h = OpenCookieStore();
    ASSERT_EQ(h->iCurNumCookies, count);
    EXPECT_STREQ(h->Head->szName, "c0");
    // The cookies left out are those at the end of the list, so what was set first survives and
    // keeps its order.
    EXPECT_STREQ(h->Tail->szName, ("c" + std::to_string(count - 1)).c_str());
    HttpExitCookie(h);
  });
}

TEST(HttpCookieFile, ACookieTheFileCouldNotGiveBackIsLeftOutAndTheRestSurvive) {
  RunCookie([] {
    HttpHCookie h = OpenCookieStore();
    std::string big = "big=" + std::string(2000, 'v') + "; max-age=3600; path=/";
    Set(h, {"a=1; max-age=3600; path=/", big.c_str(), "z=1; max-age=3600; path=/"});
    ASSERT_EQ(h->iCurNumCookies, 3);
    HttpExitCookie(h);
    // The store holds the 2,000-byte value in memory, but a load stops at a value of 1,024 or
    // more. Written out, it would cost z as well, so it is skipped and the count line says 2, not
    // 3.
    EXPECT_EQ(fmfiles::ReadFile(kFile).substr(0, 3), "2\r\n");
    h = OpenCookieStore();
    EXPECT_EQ(Dump(h), (Lines{"www.x.com|/|a|1|0|now+3600", "www.x.com|/|z|1|0|now+3600"}));
    HttpExitCookie(h);
  });
}

TEST(HttpCookieFile, DamagedFilesLoadTheRecordsBeforeTheDamage) {
  struct Row {
    const char* what;
    std::string content;
    Lines loaded;
    UINT32 error;  // last error after the open; 0: not checked
  };
  RunCookie([] {
    const ULONG later = kNow + 600;
    const std::string a = Record("www.x.com", "/", "a", "1", 0, later, kNow);
    const std::string b = Record("www.x.com", "/", "b", "2", 2, later, kNow);
    const std::string aLoaded = "www.x.com|/|a|1|0|now+600";
    const std::string bLoaded = "www.x.com|/|b|2|2|now+600";
    // Loading stops at the first bad record and keeps those before it, while a bad count loads
    // nothing. The length rows sit on the limits: 124 + 4 characters make a domain of 128, which
    // is refused, and 123 + 4 make 127, which loads. "Cut inside the last number" leaves eight
    // digits without a line end, which must not pass for a shorter time. An expired record is no
    // damage: it is skipped and the next one still loads.
    const Row rows[] = {
        {"intact", "2\r\n" + a + b, {aLoaded, bLoaded}, 0},
        {"count above the limit", "300\r\n" + a + b, {}, HTTP_COOKIE_ERR_FILE_DAMAGED},
        {"negative count", "-1\r\n" + a, {}, HTTP_COOKIE_ERR_FILE_DAMAGED},
        {"count not a number", "two\r\n" + a + b, {}, HTTP_COOKIE_ERR_FILE_DAMAGED},
        {"domain of 128",
         "2\r\n" + a + Record(std::string(124, 'w') + ".com", "/", "b", "2", 0, later, kNow),
         {aLoaded},
         HTTP_COOKIE_ERR_FILE_DAMAGED},
        {"domain of 127",
         "1\r\n" + Record(std::string(123, 'w') + ".com", "/", "b", "2", 0, later, kNow),
         {std::string(123, 'w') + ".com|/|b|2|0|now+600"},
         0},
        {"path of 256",
         "2\r\n" + a + Record("www.x.com", "/" + std::string(255, 'p'), "b", "2", 0, later, kNow),
         {aLoaded},
         HTTP_COOKIE_ERR_FILE_DAMAGED},
        {"value of 1024",
         "2\r\n" + a + Record("www.x.com", "/", "b", std::string(1024, 'v'), 0, later, kNow),
         {aLoaded},
         HTTP_COOKIE_ERR_FILE_DAMAGED},
        {"records missing", "3\r\n" + a + b, {aLoaded, bLoaded}, HTTP_COOKIE_ERR_FILE_DAMAGED},
        {"cut inside a record",
         "2\r\n" + a + b.substr(0, 20),
         {aLoaded},
         HTTP_COOKIE_ERR_FILE_DAMAGED},
        {"cut inside the last number",
         "2\r\n" + a + b.substr(0, b.size() - 5),
         {aLoaded},
         HTTP_COOKIE_ERR_FILE_DAMAGED},
        {"flags not a number",
         "2\r\n" + a + Field("www.x.com") + Field("/") + Field("b") + Field("2") + Field("x") +
             Field(std::to_string(later)) + Field(std::to_string(kNow)),
         {aLoaded},
         HTTP_COOKIE_ERR_FILE_DAMAGED},
        {"line over the token buffer",
         "2\r\n" + a + std::string(5000, 'x') + "\r\n" + b,
         {aLoaded},
         HTTP_COOKIE_ERR_FILE_DAMAGED},
        {"no line ends", std::string(300, '\x7f'), {}, HTTP_COOKIE_ERR_FILE_DAMAGED},
        {"an expired record",
         "2\r\n" + Record("www.x.com", "/", "old", "0", 0, kNow, kNow) + b,
         {bLoaded},
         0},
    };
    MakeDirs();
    for (const Row& r : rows) {
      ASSERT_TRUE(fmfiles::WriteFile(kFile, r.content)) << r.what;
      // Clears the error of the previous row, which could otherwise satisfy the check below.
      SysSetLastError(0);
      HttpHCookie h = OpenCookieStore();
      EXPECT_EQ(Dump(h), r.loaded) << r.what;
      if (r.error != 0) {
        EXPECT_EQ(SysGetLastError(), r.error) << r.what;
      }
      EXPECT_TRUE(Exists(kFile)) << r.what << ": the file stays while the store is open";
      HttpRemoveAllCookieByHandle(h);
      HttpExitCookie(h);
      EXPECT_FALSE(Exists(kFile)) << r.what << ": the close of the emptied store removes it";
    }
  });
}

TEST(HttpCookieFile, AnEmptyFileIsDeletedAndAnOversizedOneKept) {
  RunCookie([] {
    MakeDirs();
    ASSERT_TRUE(fmfiles::WriteFile(kFile, ""));
    HttpHCookie h = OpenCookieStore();
    EXPECT_EQ(h->iCurNumCookies, 0);
    // An empty file goes at the open already, unlike a damaged one, which stays until the close.
    EXPECT_FALSE(Exists(kFile));
    HttpExitCookie(h);

    std::string huge = "1\r\n" + std::string(65536 + 2 * 4096, 'x');
    ASSERT_TRUE(fmfiles::WriteFile(kFile, huge));
    SysSetLastError(0);
    h = OpenCookieStore();
    // The file is refused for its size before its records are looked at, so the error is the I/O
    // one and not the one for damage.
    EXPECT_EQ(SysGetLastError(), HTTP_COOKIE_ERR_FILE_IO);
    EXPECT_EQ(h->iCurNumCookies, 0);
    EXPECT_EQ(fmfiles::ReadFile(kFile).size(), huge.size()) << "a file not read is not deleted";
    HttpExitCookie(h);
  });
}

TEST(HttpCookieFile, MissingFoldersAreMadeAndFailuresAreReported) {
  RunCookie([] {
    // Confirms that the volume starts without the parent folder, so the folder found below was
    // made by the open.
    EXPECT_EQ(FmOpenDir("/User"), INVALID_HOBJ);
    HttpHCookie h = OpenCookieStore();
    HDir d = FmOpenDir(HTTP_COOKIE_PATH);
    EXPECT_NE(d, INVALID_HOBJ);
    if (d != INVALID_HOBJ) FmCloseDir(d);
    HttpExitCookie(h);

    // The volume runs out of memory at each allocation of a write in turn:
    // the write reports it and keeps the cookies, or the file is whole.
    h = OpenCookieStore();
    Set(h, {"a=1; max-age=60; path=/", "b=2; max-age=60; path=/"});
    const std::string whole = "2\r\n" + Record("www.x.com", "/", "a", "1", 0, kNow + 60, kNow) +
                              Record("www.x.com", "/", "b", "2", 0, kNow + 60, kNow);
    capture::ExpectReports();  // the heap reports its exhaustion
    int failed = 0;
    for (int n = 1; n <= 12; ++n) {
      SysSetLastError(0);
      MemTestFailAllocation(n);
      __gpHttpCookieCurrent = h;
      BOOL ok = HttpFSWriteCookie(FALSE);
      __gpHttpCookieCurrent = nullptr;
      // Has to be read before the disarming call resets it. Zero means the armed failure was used
      // up, which shows that a failed write was caused by it and not by something else.
      bool hit = MemTestPendingFailure() == 0;
      MemTestFailAllocation(0);
      if (ok) {
        EXPECT_EQ(fmfiles::ReadFile(kFile), whole) << n;
      } else {
        EXPECT_TRUE(hit) << n;
        EXPECT_EQ(SysGetLastError(), HTTP_COOKIE_ERR_FILE_IO) << n;
        ++failed;
      }
      // A failed write must not cost the cookies in memory, as a later write still needs them.
      EXPECT_EQ(h->iCurNumCookies, 2) << n;
    }
    EXPECT_GT(failed, 0);
    HttpRemoveAllCookieByHandle(h);
    HttpExitCookie(h);

    // A directory too long for the file's path: the store works in memory.
    const char* longDir = "/User/HttpCookie/ThisFolderNameIsMuchTooLong";
    SysSetLastError(0);
    // The error is reported through the last error only: the open still returns a usable store,
    // and cookies can be set in it.
    HttpHCookie l = HttpInitCookie(longDir, nullptr);
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(SysGetLastError(), HTTP_COOKIE_ERR_PATH_TOO_LONG);
    Set(l, {"a=1; max-age=60; path=/"});
    EXPECT_EQ(l->iCurNumCookies, 1);
    HttpExitCookie(l);
  });
}

}  // namespace
