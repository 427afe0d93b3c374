// Recording stand-in of the graphics core (see WmGrpRecorder.h): the calls
// of graphics/WmGrpCore.h that the window core makes, each recorded.
#include "WmGrpRecorder.h"

#include <cstdarg>
#include <cstdio>

#include "graphics/WmGrpCore.h"

namespace wmtest {

std::vector<std::string>& GrpCalls() {
  static std::vector<std::string> calls;
  return calls;
}

std::vector<std::string> GrpCallsOf(const std::string& prefix) {
  std::vector<std::string> out;
  for (const std::string& c : GrpCalls())
    if (c.compare(0, prefix.size(), prefix) == 0) out.push_back(c);
  return out;
}

namespace {
void Record(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
void Record(const char* fmt, ...) {
  char buf[256];
  va_list ap;
  va_start(ap, fmt);
  vsnprintf(buf, sizeof buf, fmt, ap);
  va_end(ap);
  GrpCalls().push_back(buf);
}
}  // namespace

}  // namespace wmtest

BOOL _WmWinLockWindow() {
  wmtest::Record("_WmWinLockWindow");
  return TRUE;
}

BOOL _WmWinUnlockWindow() {
  wmtest::Record("_WmWinUnlockWindow");
  return TRUE;
}

BOOL _WmGrpDestroyGraphics() {
  wmtest::Record("_WmGrpDestroyGraphics");
  return TRUE;
}

BOOL __WmSetWindowBgBitmapToGC(HWIN hWin, WmBitmap* pBitmap, WmRect rect) {
  wmtest::Record("__WmSetWindowBgBitmapToGC %d,%s,%d,%d,%d,%d", hWin, pBitmap ? "bitmap" : "null",
                 rect.x, rect.y, rect.w, rect.h);
  return TRUE;
}
