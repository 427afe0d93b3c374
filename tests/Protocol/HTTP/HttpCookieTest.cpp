// The cookie store in memory: HTTP dates, "Set-Cookie" lines as a table of
// lines and the cookies they leave, deletion by max-age and past dates,
// replacement and the limits, the "Cookie:" line of request URLs as a table,
// the script texts, the directory map of open stores, and the domains a
// public suffix or an address host allows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HttpCookieInternal.h"
#include "HttpCookieTestEnv.h"
#include "MemMgr.h"
#include "SecPublicSuffix.h"
#include "TimeMgr.h"

using namespace cookietest;

namespace {

using Lines = std::vector<std::string>;

// Returns the text as a string and frees the buffer, which the cookie getters hand over to their
// caller. Null becomes "<null>", so an expected value can state that no line was made, which
// differs from an empty text.
std::string Take(char* text) {
  if (text == nullptr) return "<null>";
  std::string s = text;
  MemFree(text);
  return s;
}

// An unreadable date gives 0, the same value that marks a session cookie in the store. That is why
// a Set-Cookie line with a bad expires date still leaves a cookie, one without an expiry.
TEST(HttpCookieDate, DatesReadAsLocalSecondsOrInvalid) {
  struct Row {
    const char* text;
    ULONG want;
  };
  RunCookie([] {
    const Row rows[] = {
        {"Wed, 09 Jun 2021 10:18:14 GMT", At(2021, 6, 9, 10, 18, 14)},
        {"Wednesday, 09-Jun-2021 10:18:14 GMT", At(2021, 6, 9, 10, 18, 14)},
        {"Wed, 09-jun-2021 10:18:14 gmt; path=/", At(2021, 6, 9, 10, 18, 14)},
        {"Wed, 09 Jun 21 10:18:14 GMT", At(2021, 6, 9, 10, 18, 14)},  // 2-digit year below 31
        {"Wednesday, 09 June 2021 10:18:14 GMT", At(2021, 6, 9, 10, 18, 14)},
        {"Wed, 09 Xyz 2021 10:18:14 GMT", At(2021, 12, 9, 10, 18, 14)},  // unknown month: December
        {"Sun, 06 Nov 2094 08:49:37 GMT", 4133980800u},                  // after 2030: fixed
        {"Wed, 09 Jun 94 10:18:14 GMT", 0},                              // 2-digit year 31..99
        {"Wed, 09 Jun 2021 10:18:14", 0},                                // no GMT
        {"Wed, 09 Jun 2021 10:18:14 UTC GMT", 0},                        // zone not GMT
        {"Wednesdays, 09 Jun 2021 10:18:14 GMT", 0},                     // first word of 10
        {"Wed, 31 Feb 2021 10:18:14 GMT", 0},                            // no such day
        {"Wed, 09 Jun 2021 25:18:14 GMT", 0},                            // no such hour
        {"GMT", 0},
        {"", 0},
    };
    // These rows hold only while both offsets are 0, as RunCookie sets them, so the offsets are
    // changed after the loop.
    for (const Row& r : rows) EXPECT_EQ(HttpCookieParseDate(r.text), r.want) << r.text;
    // The zone and daylight-saving offsets are added.
    TmSetTimeZoneOffset(60);
    // The two offsets add up: 60 and 60 minutes move 10:18:14 GMT to 12:18:14 local time.
    TmSetDayLightSavingOffset(60);
    EXPECT_EQ(HttpCookieParseDate("Wed, 09 Jun 2021 10:18:14 GMT"), At(2021, 6, 9, 12, 18, 14));
  });
}

TEST(HttpCookieStore, SetCookieLinesLeaveTheseCookies) {
  struct Row {
    const char* url;
    std::string header;
    // 1 is stored and 3 is ignored, the same values as the named constants in other rows; 0 means
    // that the header held no cookie to process. With several cookies it speaks for the last one
    // only, so the cookie list has to be checked too.
    int result;
    // The expected Dump of the whole store in list order. An extra, missing or reordered cookie
    // fails the row, and an empty list means that nothing may be stored.
    Lines cookies;
  };
  RunCookie([] {
    // The test clock stands at 12:00, so this Date is 3600 seconds behind. The store adds the
    // difference to an expires date: 86400 seconds to the next noon become 90000.
    const std::string serverBehind =
        "Date: Fri, 01 May 2020 11:00:00 GMT\r\n";  // one hour behind the phone
    // Without a path attribute the cookie gets the URL's path up to its last slash, with the query
    // cut off first: "/a/b?next=/c/d" gives "/a", and a URL without any directory gives "/". The
    // port stays in a domain taken from the URL. A Domain attribute has to match the host at a
    // label boundary, so "x.com" is refused for "wwwx.com" although the text ends with it.
    // "discard" wins over max-age and leaves a session cookie.
    const Row rows[] = {
        {"http://www.x.com/dir/page.html",
         SetCookieLines({"a=1"}),
         HTTP_COOKIE_RESULT_STORED,
         {"www.x.com|/dir|a|1|0|session"}},
        {"http://www.x.com/index.html", SetCookieLines({"a=1"}), 1, {"www.x.com|/|a|1|0|session"}},
        {"http://www.x.com", SetCookieLines({"a=1"}), 1, {"www.x.com|/|a|1|0|session"}},
        {"http://www.x.com/a/b?next=/c/d",
         SetCookieLines({"a=1"}),
         1,
         {"www.x.com|/a|a|1|0|session"}},
        {"http://www.x.com:8080/a/b",
         SetCookieLines({"a=1"}),
         1,
         {"www.x.com:8080|/a|a|1|0|session"}},
        {"http://www.x.com/",
         SetCookieLines({"  a = \"hello world\" ; path=/p"}),
         1,
         {"www.x.com|/p|a|hello world|0|session"}},
        {"http://www.x.com/",
         SetCookieLines({"a='v'; Path='/q'"}),
         1,
         {"www.x.com|/q|a|v|0|session"}},
        {"http://www.x.com/", SetCookieLines({"a=; path=/"}), 1, {"www.x.com|/|a||0|session"}},
        {"http://www.x.com/", SetCookieLines({"flag"}), HTTP_COOKIE_RESULT_IGNORED, {}},
        {"http://www.x.com/", SetCookieLines({"flag; path=/"}), HTTP_COOKIE_RESULT_IGNORED, {}},
        {"http://www.x.com/", SetCookieLines({"=v"}), HTTP_COOKIE_RESULT_IGNORED, {}},
        // Domains: one dot not leading, and the host inside it.
        {"http://www.x.com/", SetCookieLines({"a=1; domain=.com"}), 3, {}},
        {"http://localhost/", SetCookieLines({"a=1"}), 3, {}},
        {"http://www.x.com/", SetCookieLines({"a=1; domain=y.com"}), 3, {}},
        {"http://www.x.com/",
         SetCookieLines({"a=1; Domain=.x.com; path=/"}),
         1,
         {".x.com|/|a|1|0|session"}},
        {"http://www.x.com/",
         SetCookieLines({"a=1; domain=x.com; path=/"}),
         1,
         {"x.com|/|a|1|0|session"}},
        {"http://wwwx.com/", SetCookieLines({"a=1; domain=x.com"}), 3, {}},
        // Flags: "secure" counts after a semicolon and one blank.
        {"http://www.x.com/",
         SetCookieLines({"a=1; Version=1; secure; path=/"}),
         1,
         {"www.x.com|/|a|1|3|session"}},
        {"http://www.x.com/",
         SetCookieLines({"a=1;secure;path=/"}),
         1,
         {"www.x.com|/|a|1|0|session"}},
        // Expiry.
        {"http://www.x.com/",
         SetCookieLines({"a=1; max-age=100; path=/"}),
         1,
         {"www.x.com|/|a|1|0|now+100"}},
        {"http://www.x.com/",
         SetCookieLines({"a=1; Max-Age=100; discard; path=/"}),
         1,
         {"www.x.com|/|a|1|0|session"}},
        {"http://www.x.com/",
         SetCookieLines({"a=1; expires=Sat, 02 May 2020 12:00:00 GMT; path=/"}),
         1,
         {"www.x.com|/|a|1|0|now+86400"}},
        {"http://www.x.com/",
         SetCookieLines({"a=1; expires=Sat, 02 May 2020 12:00:00 GMT+01:00; path=/"}),
         1,
         {"www.x.com|/|a|1|0|now+86400"}},
        {"http://www.x.com/",
         serverBehind + SetCookieLines({"a=1; expires=Sat, 02 May 2020 12:00:00 GMT; path=/"}),
         1,
         {"www.x.com|/|a|1|0|now+90000"}},  // the server's clock is corrected for
        {"http://www.x.com/",
         "Date: garbage\r\n" +
             SetCookieLines({"a=1; expires=Sat, 02 May 2020 12:00:00 GMT; path=/"}),
         1,
         {"www.x.com|/|a|1|0|now+86400"}},  // an unreadable Date corrects nothing
        {"http://www.x.com/",
         SetCookieLines({"a=1; expires=Wed, 09 Jun 94 10:18:14 GMT"}),
         1,
         {"www.x.com|/|a|1|0|session"}},
        // Several cookies: commas of dates do not split, every line counts.
        {"http://www.x.com/",
         SetCookieLines({"a=1; expires=Sat, 02 May 2020 12:00:00 GMT; path=/, b=2; path=/"}),
         1,
         {"www.x.com|/|a|1|0|now+86400", "www.x.com|/|b|2|0|session"}},
        {"http://www.x.com/",
         SetCookieLines({"a=1; expires=Sat, 02 May 2020 12:00:00 GMT, b=2; expires=Sun, 03 May "
                         "2020 12:00:00 GMT, c=3"}),
         1,
         {"www.x.com|/|a|1|0|now+86400", "www.x.com|/|b|2|0|now+172800",
          "www.x.com|/|c|3|0|session"}},
        {"http://www.x.com/",
         SetCookieLines({"a=1; path=/", "b=2; path=/"}),
         1,
         {"www.x.com|/|a|1|0|session", "www.x.com|/|b|2|0|session"}},
        {"http://www.x.com/",
         "HTTP/1.1 200 OK\r\nset-cookie:a=1\r\n\r\n",
         1,
         {"www.x.com|/|a|1|0|session"}},
        {"http://www.x.com/",
         SetCookieLines({"a=1; path=/", "flag"}),
         3,
         {"www.x.com|/|a|1|0|session"}},  // the last cookie's result
        {"http://www.x.com/", "HTTP/1.1 200 OK\r\nSet-Cookie2: a=1\r\n\r\n", 0, {}},
    };
    // Each row opens and closes the store itself, so its result does not depend on the cookies or
    // limits reached by the rows before it.
    for (const Row& r : rows) {
      HttpHCookie h = OpenCookieStore();
      EXPECT_EQ(HttpSetCookie(h, r.url, r.header.c_str()), r.result) << r.header;
      EXPECT_EQ(Dump(h), r.cookies) << r.header;
      HttpRemoveAllCookieByHandle(h);  // nothing reaches the next row through the file
      HttpExitCookie(h);
    }
  });
}

TEST(HttpCookieStore, NothingIsStoredWithoutStoreUrlHeaderOrWhenDisabled) {
  RunCookie([] {
    HttpHCookie h = OpenCookieStore();
    std::string hdr = SetCookieLines({"a=1"});
    // Each of these calls lacks just one thing: the store, the URL, the header, or a Set-Cookie
    // line in the header. All give 0, which is neither stored nor ignored.
    EXPECT_EQ(HttpSetCookie(nullptr, "http://www.x.com/", hdr.c_str()), 0);
    EXPECT_EQ(HttpSetCookie(h, nullptr, hdr.c_str()), 0);
    EXPECT_EQ(HttpSetCookie(h, "http://www.x.com/", nullptr), 0);
    EXPECT_EQ(HttpSetCookie(h, "http://www.x.com/", "HTTP/1.1 200 OK\r\n\r\n"), 0);
    EXPECT_FALSE(HttpGetCookieEnable(nullptr));
    EXPECT_TRUE(HttpGetCookieEnable(h));
    EXPECT_TRUE(HttpSetCookieEnable(h, FALSE));
    EXPECT_FALSE(HttpGetCookieEnable(h));
    EXPECT_EQ(HttpSetCookie(h, "http://www.x.com/", hdr.c_str()), 0);
    // The count is read from the store itself, since a result of 0 alone would not show that the
    // disabled store was left untouched.
    EXPECT_EQ(h->iCurNumCookies, 0);
    HttpSetCookieEnable(h, TRUE);
    // The same call succeeds once the store is enabled, which shows that the flag alone caused the
    // 0 before.
    EXPECT_EQ(HttpSetCookie(h, "http://www.x.com/", hdr.c_str()), 1);
    // Disabling also stops sending. The store still holds a=1 here, yet the request gets no line.
    HttpSetCookieEnable(h, FALSE);
    EXPECT_EQ(Take(HttpGetCookie(h, "http://www.x.com/")), "<null>");
    EXPECT_EQ(Take(HttpGetCookie(nullptr, "http://www.x.com/")), "<null>");
    EXPECT_FALSE(HttpRemoveAllCookieByHandle(nullptr));
    EXPECT_FALSE(HttpSetJavaScriptCookie(nullptr, "http://www.x.com/", "a=1"));
    HttpExitCookie(nullptr);
    HttpExitCookie(h);
  });
}

// A cookie is deleted by a line with the same name, domain and path. The value plays no part: the
// deleters carry "x" while the stored cookie has "1".
TEST(HttpCookieStore, MaxAgeZeroAndPastDatesDeleteTheStoredCookie) {
  RunCookie([] {
    HttpHCookie h = OpenCookieStore();
    const char* url = "http://www.x.com/";
    // Three ways to ask for deletion: a max-age of zero, a max-age that is no number and counts as
    // zero, and a date one day before the test clock.
    const char* deleters[] = {"a=x; max-age=0; path=/", "a=x; max-age=soon; path=/",
                              "a=x; expires=Thu, 30 Apr 2020 12:00:00 GMT; path=/"};
    for (const char* d : deleters) {
      // Only the first cookie matches a deleter. The second differs in path alone and the third in
      // name alone, so a comparison that dropped either part would remove one too many.
      std::string set = SetCookieLines({"a=1; path=/", "a=1; path=/other", "b=1; path=/"});
      HttpSetCookie(h, url, set.c_str());
      ASSERT_EQ(h->iCurNumCookies, 3);
      std::string del = SetCookieLines({d});
      EXPECT_EQ(HttpSetCookie(h, url, del.c_str()), HTTP_COOKIE_RESULT_DELETED) << d;
      EXPECT_EQ(Dump(h), (Lines{"www.x.com|/other|a|1|0|session", "www.x.com|/|b|1|0|session"}))
          << d;
      // Empties the store so that the next deleter again starts from exactly three cookies.
      HttpRemoveAllCookieByHandle(h);
    }
    HttpExitCookie(h);
  });
}

// A max-age is added to the current time and does not go through the date parser, which gives one
// fixed value for dates after 2030. The clock starts at 3797323200 seconds, so 473040000 more make
// 4270363200, which still fits in 32 bits. The larger number does not fit, and its expiry stops at
// 0xFFFFFFFF instead of wrapping round to a time in the past.
TEST(HttpCookieStore, AMaxAgeCountsFromNowEvenPast2030) {
  RunCookie([] {
    HttpHCookie h = OpenCookieStore();
    // Fifteen years from 2020 (past 2030), and a number past the clock's end.
    std::string set =
        SetCookieLines({"a=1; path=/; max-age=473040000", "b=1; path=/a; max-age=99999999999"});
    HttpSetCookie(h, "http://www.x.com/", set.c_str());
    EXPECT_EQ(Dump(h), (Lines{"www.x.com|/|a|1|0|now+473040000",
                              "www.x.com|/a|b|1|0|now+" + std::to_string(0xFFFFFFFFu - kNow)}));
    HttpExitCookie(h);
  });
}

TEST(HttpCookieStore, SameCookieIsReplacedInPlaceAndExpiredOnesGo) {
  RunCookie([] {
    HttpHCookie h = OpenCookieStore();
    const char* url = "http://www.x.com/";
    std::string set = SetCookieLines({"a=1; path=/", "b=1; path=/; max-age=10", "c=1; path=/"});
    HttpSetCookie(h, url, set.c_str());
    Pass(5);
    // Name and domain are compared without regard to case, so this line replaces a=1. The new
    // spelling, value and expiry are taken over, but the cookie keeps its place at the head. b was
    // given 10 seconds and has 5 left by now.
    std::string again = SetCookieLines({"A=2; Path=/; domain=WWW.X.COM; max-age=60"});
    HttpSetCookie(h, url, again.c_str());
    EXPECT_EQ(Dump(h), (Lines{"WWW.X.COM|/|A|2|0|now+60", "www.x.com|/|b|1|0|now+5",
                              "www.x.com|/|c|1|0|session"}));
    // Ten seconds have passed in all, so b's expiry equals the current time, and that already
    // counts as expired. Building the request line also removes it from the list, which is why the
    // count falls to 2.
    Pass(5);
    EXPECT_EQ(Take(HttpGetCookie(h, url)), "Cookie: A=2; c=1");
    EXPECT_EQ(h->iCurNumCookies, 2);
    HttpExitCookie(h);
  });
}

TEST(HttpCookieStore, ValueLimitIsInclusive) {
  RunCookie([] {
    HttpHCookie h = OpenCookieStore();
    // The limit applies to the value alone: 4096 characters are taken and 4097 are ignored,
    // whatever the name, path and domain add.
    std::string ok = SetCookieLines({("a=" + std::string(4096, 'v') + "; path=/").c_str()});
    std::string big = SetCookieLines({("b=" + std::string(4097, 'v') + "; path=/").c_str()});
    EXPECT_EQ(HttpSetCookie(h, "http://www.x.com/", ok.c_str()), HTTP_COOKIE_RESULT_STORED);
    EXPECT_EQ(HttpSetCookie(h, "http://www.x.com/", big.c_str()), HTTP_COOKIE_RESULT_IGNORED);
    ASSERT_EQ(h->iCurNumCookies, 1);
    EXPECT_STREQ(h->Head->szName, "a");
    EXPECT_EQ(h->Head->length, 1 + 4096 + 1 + 9 + 13);
    HttpExitCookie(h);
  });
}

TEST(HttpCookieStore, AFullStoreDropsItsHeadThenItsLeastRecentlyUsed) {
  RunCookie([] {
    HttpHCookie h = OpenCookieStore();
    const char* url = "http://www.x.com/";
    // Fills the store to its default limit of 256. Every cookie has its own name, as a repeated
    // one would replace an earlier cookie and leave the count short.
    for (int i = 0; i < 256; ++i) {
      std::string cookie = "c";  // appended: see HttpCookieFileTest.cpp
      cookie += std::to_string(i);
      cookie += "=1; path=/";
      std::string set = SetCookieLines({cookie.c_str()});
      HttpSetCookie(h, url, set.c_str());
    }
    ASSERT_EQ(h->iCurNumCookies, 256);
    std::string one = SetCookieLines({"new=1; path=/"});
    // The store is already full when this response arrives, so the head c0 is dropped and the new
    // cookie goes to the tail. The count stays at 256.
    HttpSetCookie(h, url, one.c_str());
    EXPECT_EQ(h->iCurNumCookies, 256);
    EXPECT_STREQ(h->Head->szName, "c1");
    EXPECT_STREQ(h->Tail->szName, "new");
    HttpExitCookie(h);

    // Within one response the store fills again: the cookie least recently
    // stored or sent gives its place, wherever it stands.
    _HttpCookieConfig cfg = {3, 65536, 4096};
    // A directory of its own gives a new store, which takes the limit of 3 cookies from cfg. An
    // open of a directory already in use would return the shared store.
    h = HttpInitCookie("/User/Small", &cfg);
    std::string a = SetCookieLines({"a=1; path=/a"}), b = SetCookieLines({"b=1; path=/b"});
    HttpSetCookie(h, url, a.c_str());
    Pass(10);
    HttpSetCookie(h, url, b.c_str());
    Pass(10);
    EXPECT_EQ(Take(HttpGetCookie(h, "http://www.x.com/a/x")), "Cookie: a=1");  // a used now
    Pass(10);
    // The store holds two of three cookies when the response starts, so nothing is dropped
    // beforehand. c is added at 30 seconds and fills it. For d the times of last use are a 20, b
    // 10 and c 30, so b goes and d takes the second place in the list. Without the read of a at 20
    // seconds, a would have stood at 0 and gone instead.
    std::string set = SetCookieLines({"c=1; path=/c, d=1; path=/d"});
    HttpSetCookie(h, url, set.c_str());  // c fills the store, d replaces b
    EXPECT_EQ(Dump(h), (Lines{"www.x.com|/a|a|1|0|session", "www.x.com|/d|d|1|0|session",
                              "www.x.com|/c|c|1|0|session"}));
    HttpExitCookie(h);
  });
}

TEST(HttpCookieStore, RequestsGetTheCookiesThatMatchShallowPathsFirst) {
  struct Row {
    const char* url;
    const char* want;
  };
  RunCookie([] {
    HttpHCookie h = OpenCookieStore();
    // The list order differs from the sending order on purpose. Cookies are sent by the number of
    // slashes in their path, and equal counts keep the list order: "/" and "/a" both have one, so
    // mid goes before sec and dom, while deep with two goes last.
    std::string set = SetCookieLines({"deep=2; path=/a/b", "top=0; path=/", "mid=1; path=/a",
                                      "sec=s; secure; path=/", "dom=d; domain=.x.com; path=/",
                                      "other=o; path=/b"});
    HttpSetCookie(h, "http://www.x.com/a/b/c", set.c_str());
    std::string port = SetCookieLines({"p=8; path=/a"});
    // Stored under "shop.x.com:8080". The row that asks the same host without a port still gets
    // p=8, as ports are not compared when cookies are sent.
    HttpSetCookie(h, "http://shop.x.com:8080/a/page", port.c_str());
    const Row rows[] = {
        {"http://www.x.com/a/b/c.html", "Cookie: top=0; mid=1; dom=d; deep=2"},
        {"https://www.x.com/a/b/c.html", "Cookie: top=0; mid=1; sec=s; dom=d; deep=2"},
        {"HTTP://WWW.X.COM/A/B/C.HTML", "Cookie: top=0; mid=1; dom=d; deep=2"},
        {"http://www.x.com:80/a/x", "Cookie: top=0; mid=1; dom=d"},
        {"http://www.x.com/b/page", "Cookie: top=0; dom=d; other=o"},
        {"http://www.x.com/c/a/b/page", "Cookie: top=0; dom=d"},  // a path is a prefix
        {"http://x.com/", "<null>"},
        {"http://shop.x.com/a/b", "Cookie: dom=d; p=8"},
        {"http://evilwww.x.com.example/a/b/c", "<null>"},
        {"http://y.com/", "<null>"},
    };
    for (const Row& r : rows) EXPECT_EQ(Take(HttpGetCookie(h, r.url)), r.want) << r.url;
    HttpExitCookie(h);
  });
}

// The public suffix list decides which Domain attributes are refused: a
// cookie for "co.uk" or "github.io" (its private section) would reach every
// registrant below. A host named by its address keeps its cookies to
// itself, and a secure cookie goes only over https.
TEST(HttpCookieStore, PublicSuffixesAndAddressesStandForThemselves) {
  struct Row {
    const char* url;
    const char* value;
    int result;
    Lines cookies;
  };
  RunCookie([] {
    // The rows below depend on the suffix list. This check tells a list that failed to load apart
    // from a wrong decision about a domain.
    EXPECT_TRUE(SecPublicSuffixListLoaded());
    const Row rows[] = {
        {"http://shop.co.uk/", "a=1; domain=co.uk; path=/", 3, {}},
        {"http://shop.co.uk/", "a=1; domain=.co.uk; path=/", 3, {}},
        {"http://shop.co.uk/", "a=1; domain=shop.co.uk; path=/", 1, {"shop.co.uk|/|a|1|0|session"}},
        {"http://me.github.io/", "a=1; domain=github.io; path=/", 3, {}},
        {"http://www.me.github.io/",
         "a=1; domain=me.github.io; path=/",
         1,
         {"me.github.io|/|a|1|0|session"}},
        // The suffix itself may set a cookie for itself alone.
        {"http://github.io/", "a=1; domain=github.io; path=/", 1, {"github.io|/|a|1|0|session"}},
        // An address host: the Domain attribute is not taken, the cookie
        // stays with the address.
        {"http://10.0.0.1/", "a=1; domain=0.0.1; path=/", 1, {"10.0.0.1|/|a|1|0|session"}},
        {"http://10.0.0.1:8080/", "a=1; domain=.0.1; path=/", 1, {"10.0.0.1:8080|/|a|1|0|session"}},
    };
    for (const Row& r : rows) {
      HttpHCookie h = OpenCookieStore();
      std::string header = SetCookieLines({r.value});
      EXPECT_EQ(HttpSetCookie(h, r.url, header.c_str()), r.result) << r.url << " " << r.value;
      EXPECT_EQ(Dump(h), r.cookies) << r.url << " " << r.value;
      HttpRemoveAllCookieByHandle(h);
      HttpExitCookie(h);
    }

    // One store now holds cookies of several hosts at once, so each request below also shows that
    // the cookies of the others stay out.
    HttpHCookie h = OpenCookieStore();
    std::string set = SetCookieLines({"shop=1; domain=shop.co.uk; path=/"});
    HttpSetCookie(h, "http://shop.co.uk/", set.c_str());
    set = SetCookieLines({"io=1; path=/"});
    HttpSetCookie(h, "http://github.io/", set.c_str());
    set = SetCookieLines({"ip=1; path=/"});
    HttpSetCookie(h, "http://10.0.0.1/", set.c_str());
    set = SetCookieLines({"sec=1; secure; path=/"});
    HttpSetCookie(h, "https://www.x.com/", set.c_str());
    // A cookie for a public suffix that a store holds (from a file written
    // before) reaches no host below it either.
    ASSERT_TRUE(__HttpCookieAdd(h, ".co.uk", "/", "old", "1", 0, 0, kNow));
    struct Send {
      const char* url;
      const char* want;
    };
    const Send sends[] = {
        {"http://www.shop.co.uk/", "Cookie: shop=1"},
        {"http://other.co.uk/", "<null>"},
        {"http://co.uk/", "Cookie: old=1"},
        {"http://me.github.io/", "<null>"},
        {"http://github.io/", "Cookie: io=1"},
        {"http://10.0.0.1:8080/", "Cookie: ip=1"},
        {"http://110.0.0.1/", "<null>"},
        {"https://www.x.com/", "Cookie: sec=1"},
        // The scheme is the request's own, not an "https://" anywhere.
        {"http://www.x.com/?next=https://www.x.com/", "<null>"},
        {"http://www.x.com/https://", "<null>"},
    };
    for (const Send& r : sends) EXPECT_EQ(Take(HttpGetCookie(h, r.url)), r.want) << r.url;
    HttpRemoveAllCookieByHandle(h);
    HttpExitCookie(h);
  });
}

TEST(HttpCookieStore, SendingACookieMarksItUsed) {
  RunCookie([] {
    HttpHCookie h = OpenCookieStore();
    std::string set = SetCookieLines({"a=1; path=/a", "b=1; path=/b"});
    HttpSetCookie(h, "http://www.x.com/", set.c_str());
    Pass(100);
    // Only the path of a matches this URL. The line itself is not checked, but it still goes
    // through Take so that it is freed.
    Take(HttpGetCookie(h, "http://www.x.com/a/x"));
    // The time of last use moves for the cookie that was sent and stays for the other. A full
    // store chooses the cookie to give up by this field.
    EXPECT_EQ(h->Head->last_accessed, kNow + 100);
    EXPECT_EQ(h->Tail->last_accessed, kNow);
    HttpExitCookie(h);
  });
}

TEST(HttpCookieScript, ScriptsReadAndSetCookieTexts) {
  RunCookie([] {
    HttpHCookie h = OpenCookieStore();
    EXPECT_TRUE(HttpSetJavaScriptCookie(h, "http://www.x.com/app/", "s=1; path=/"));
    EXPECT_TRUE(HttpSetJavaScriptCookie(h, "http://www.x.com/app/", "t=2"));
    // The return value says only that the text was processed. Nothing is stored for it, as the
    // count of 2 further down shows.
    EXPECT_TRUE(HttpSetJavaScriptCookie(h, "http://www.x.com/app/", "broken"));  // processed
    // Scripts get the pairs without the "Cookie: " in front that a request line has. t was set
    // without a path and got "/app" from its URL, which this page matches.
    EXPECT_EQ(Take(HttpGetJavaScriptCookie(h, "http://www.x.com/app/x")), "s=1; t=2");
    EXPECT_EQ(Take(HttpGetJavaScriptCookie(h, "http://www.y.com/")), "<null>");
    // A null URL raises a REQUIRE assertion. RunCookie lets reports return to the caller, so the
    // call goes on and its null result can be checked as well.
    capture::ExpectReports(ASSERTION_REQUIRE, "szCurrentUrl");
    EXPECT_EQ(Take(HttpGetJavaScriptCookie(h, nullptr)), "<null>");
    EXPECT_EQ(capture::ReportsOfKind(ASSERTION_REQUIRE).size(), 1u);
    // Succeeds without removing anything; callers that need the cookies gone have to use
    // HttpRemoveAllCookieByHandle.
    EXPECT_TRUE(HttpRemoveCookie(h, "http://www.x.com/"));
    EXPECT_EQ(h->iCurNumCookies, 2) << "removing by host removes nothing";
    EXPECT_TRUE(HttpRemoveAllCookieByHandle(h));
    EXPECT_EQ(h->iCurNumCookies, 0);
    EXPECT_EQ(h->Head, nullptr);
    EXPECT_EQ(h->Tail, nullptr);
    HttpExitCookie(h);
  });
}

TEST(HttpCookieStore, OpensOfOneDirectoryShareTheStore) {
  RunCookie([] {
    // Without a directory there is no store to share, so the result is null.
    EXPECT_EQ(HttpInitCookie(nullptr, nullptr), nullptr);
    HttpHCookie a = OpenCookieStore();
    HttpHCookie b = OpenCookieStore();
    HttpHCookie other = HttpInitCookie("/User/Other", nullptr);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, other);
    EXPECT_EQ(a->tHttpCookieConfig.iMaxTotalCookies, 256);
    EXPECT_EQ(a->tHttpCookieConfig.iMaxTotalSizeCookies, 65536);
    EXPECT_EQ(a->tHttpCookieConfig.iMaxSizePerCookie, 4096);
    std::string set = SetCookieLines({"a=1"});
    HttpSetCookie(a, "http://www.x.com/", set.c_str());
    // Opens are counted per directory. a and b are the same pointer, so this ends one of two opens
    // and b stays usable; each open needs its own HttpExitCookie.
    HttpExitCookie(a);
    EXPECT_EQ(b->iCurNumCookies, 1) << "the store stays while one open is left";
    HttpExitCookie(b);
    HttpExitCookie(other);
    // Another open makes a new store.
    HttpHCookie c = OpenCookieStore();
    // The cookie a=1 had no expiry, so it ended with the last open and does not come back in a new
    // store on the same directory.
    EXPECT_EQ(c->iCurNumCookies, 0);
    HttpExitCookie(c);
  });
}

}  // namespace
