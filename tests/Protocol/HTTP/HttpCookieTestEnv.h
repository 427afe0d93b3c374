// Test environment of the cookie store: the system base, OS layer, memory
// manager, event manager, NV items, time manager and file manager created,
// the RAM file system mounted at "/", the board's clock set to a fixed UTC
// time with no time zone, and the body run on the platform task "Orvel".
// Assertion reports return to the caller and are captured.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "Capture.h"
#include "Harness.h"
#include "HttpCookie.h"
#include "SysCalendar.h"

namespace cookietest {

// Seconds since 1900 of a date and time.
ULONG At(int y, int mo, int d, int h = 0, int mi = 0, int s = 0);
// The clock at the start of every test: 2020-05-01 12:00:00.
extern const ULONG kNow;

void RunCookie(std::function<void()> body);

// The store's cookies from head to tail, one
// "domain|path|name|value|flag|expires" text each; expires as "now+N",
// "session" or the number.
// Opens the store on the HTTP client's cookie folder (a failure fails the
// test and gives null).
HttpHCookie OpenCookieStore();
std::vector<std::string> Dump(HttpHCookie h);
// Texts of a header block with one Set-Cookie line per text.
std::string SetCookieLines(std::initializer_list<const char*> values);
// Sets the clock `seconds` on.
void Pass(UINT32 seconds);

}  // namespace cookietest
