// Test environment of the cookie store (see HttpCookieTestEnv.h).
#include "HttpCookieTestEnv.h"

#include <gtest/gtest.h>

#include "EventPlatform.h"
#include "FileMgr.h"
#include "MemMgr.h"
#include "NvMgr.h"
#include "OsAL.h"
#include "TimeMgr.h"
#include "board/BoardRtc.h"

namespace cookietest {

ULONG At(int y, int mo, int d, int h, int mi, int s) {
  TmDateTime dt = {y, mo, d, h, mi, s};
  return TmDateTimeToSeconds(&dt);
}

// Computed during static initialization, before RunCookie creates any manager, so the conversion
// has to work without them. Static initializers in other source files cannot count on this value
// being set.
const ULONG kNow = At(2020, 5, 1, 12, 0, 0);

void RunCookie(std::function<void()> body) {
  capture::Install();
  capture::SetReportPolicy(capture::ReportPolicy::Return);
  BoardRtcReset();
  // The board clock is set before the time manager is created, so every body starts at kNow.
  BoardRtcSetSeconds((uint32_t)kNow);
  RunInKernel([&] {
    evplatform::BootEventPlatform();
    TASK_ASSERT(ASSERT_TRUE(MemDispatch(DLL_CREATE, 0, 0, nullptr)));
    NvDispatch(DLL_CREATE, 0, 0, nullptr);
    TmDispatch(DLL_CREATE, 0, 0, nullptr);
    TASK_ASSERT(ASSERT_TRUE(FmDispatch(DLL_CREATE, 0, 0, nullptr)));
    int vol = -1;
    TASK_ASSERT(ASSERT_TRUE(FmMountVolume("/", nullptr, FM_FS_RFS, FM_PARTITION_RFS_A, &vol)));
    TmSetTimeZoneOffset(0);
    TmSetDayLightSavingOffset(0);
    HTask t = evplatform::SpawnTask("Orvel", 10061, [&] {
      // The baseline is taken after the managers are created, so their own blocks do not count
      // against the body.
      harness::MarkHeapBaseline();
      harness::ExpectHeapBlocksLeft("FmRamFileSys.cpp");  // the RAM volume's files
      body();
    });
    TASK_ASSERT(ASSERT_NE(t, INVALID_HOBJ));
  });
}

HttpHCookie OpenCookieStore() {
  HttpHCookie h = HttpInitCookie(HTTP_COOKIE_PATH, nullptr);
  EXPECT_NE(h, nullptr);
  return h;
}

std::vector<std::string> Dump(HttpHCookie h) {
  std::vector<std::string> out;
  ULONG now = TmGetLocalTime();
  for (_HttpCookieList* c = h->Head; c != nullptr; c = c->next) {
    // An expiry of 0 marks a session cookie. The comparison comes before the subtraction because
    // the times are unsigned: a past expiry would wrap to a huge number, so it is printed as it
    // stands.
    std::string e = c->expires == 0     ? "session"
                    : c->expires >= now ? "now+" + std::to_string(c->expires - now)
                                        : std::to_string(c->expires);
    out.push_back(std::string(c->szDomain) + "|" + c->szPath + "|" + c->szName + "|" + c->szValue +
                  "|" + std::to_string(c->iFlag) + "|" + e);
  }
  return out;
}

std::string SetCookieLines(std::initializer_list<const char*> values) {
  std::string s = "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\n";
  for (const char* v : values) s += std::string("Set-Cookie: ") + v + "\r\n";
  // The empty line ends the header block, even when no values are given.
  return s + "\r\n";
}

void Pass(UINT32 seconds) { TmSetTime(TmGetTime() + seconds); }

}  // namespace cookietest
