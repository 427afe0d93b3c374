// Recording stand-in of the graphics core (see WmGrpRecorder.h): the calls
// of graphics/WmGrpCore.h that the window core makes, each recorded.
#include "WmGrpRecorder.h"

#include <cstdarg>
#include <cstdio>

#include "WmManager.h"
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
HWIN g_gcWindow[64];
bool g_gcLive[64];
bool g_dragging = false;
bool g_failDeletes = false;
bool g_failAlloc = false;
std::vector<std::string>* g_sink = nullptr;

HGC NewGC(HWIN hWin) {
  for (HGC h = 2; h < 64; ++h)
    if (!g_gcLive[h]) {
      g_gcLive[h] = true;
      g_gcWindow[h] = hWin;
      return h;
    }
  return -1;
}
HGC RecCreateWindowGC(HWIN hWin, const char*, int) {
  const HGC h = NewGC(hWin);
  if (h != -1) Record("createWindowGC %d -> %d", hWin, h);
  return h;
}
BOOL RecDeleteGC(HGC hGC, BOOL bOverlay, const char*, int) {
  Record("deleteGC %d,%d", hGC, bOverlay);
  if (!RecorderGCLive(hGC) || g_failDeletes) return FALSE;
  g_gcLive[hGC] = false;
  return TRUE;
}
BOOL RecShow(HGC hGC, INT32 x, INT32 y, INT32 w, INT32 h) {
  Record("show %d,%d,%d,%d,%d", hGC, x, y, w, h);
  return TRUE;
}
BOOL RecStart(HWIN h) {
  Record("startOverlay %d", h);
  return TRUE;
}
BOOL RecStop(HWIN h) {
  Record("stopOverlay %d", h);
  return TRUE;
}
BOOL RecDisable(HWIN h) {
  Record("disableOverlay %d", h);
  return TRUE;
}
BOOL RecRefresh(HWIN h) {
  Record("refreshOverlayMainWindow %d", h);
  return TRUE;
}
BOOL RecStandard(WmScreen) { return TRUE; }
BOOL RecStopEx(WmInternalStyle, WmOverlayState, HGC, HGC) { return TRUE; }
BOOL RecDisableEx(WmInternalStyle, WmOverlayState, HGC, HGC) { return TRUE; }
BOOL RecCheckGC(HWIN hWin, const char*, const char*, const char*) {
  BOOL clean = TRUE;
  for (HGC h = 2; h < 64; ++h)
    if (g_gcLive[h] && g_gcWindow[h] == hWin) {
      Record("GC leak %d of %d", h, hWin);
      g_gcLive[h] = false;
      clean = FALSE;
    }
  return clean;
}
HGC RecCreateOverlayGC(HWIN hWin, const char*, int) {
  const HGC h = NewGC(hWin);
  Record("createOverlayGC %d -> %d", hWin, h);
  return h;
}
// A frame buffer of the window's own: a GC of the window as its main frame GC.
BOOL RecAllocFrmbuf(HWIN hWin, INT32 bitsPerPixel) {
  const HGC h = g_failAlloc ? -1 : NewGC(hWin);
  Record("allocFrmbuf %d,%d -> %d", hWin, bitsPerPixel, h);
  if (h == -1) return FALSE;
  VEZU::CWmWindowManager::GetInstance()->GetWindow(hWin)->SetMainFrameGC(h);
  return TRUE;
}

const VEZU::WmWindowGraphicsHooks kRecHooks = {
    RecStopEx,   RecDisableEx,       RecCheckGC,    RecCreateWindowGC, RecDeleteGC,
    RecShow,     RecStart,           RecStop,       RecDisable,        RecRefresh,
    RecStandard, RecCreateOverlayGC, RecAllocFrmbuf};
}  // namespace

bool RecorderGCLive(HGC h) { return h >= 2 && h < 64 && g_gcLive[h]; }
HWIN RecorderGCWindow(HGC h) { return RecorderGCLive(h) ? g_gcWindow[h] : -1; }
bool RecorderDragging() { return g_dragging; }
void RecorderSetDragging(bool b) { g_dragging = b; }
void RecorderSetSink(std::vector<std::string>* sink) { g_sink = sink; }
void RecorderFailDeletes(bool b) { g_failDeletes = b; }
void RecorderFailFrmbufAlloc(bool b) { g_failAlloc = b; }
const VEZU::WmWindowGraphicsHooks* RecordingGraphicsHooks() { return &kRecHooks; }

void Record(const char* fmt, ...) {
  char buf[256];
  va_list ap;
  va_start(ap, fmt);
  vsnprintf(buf, sizeof buf, fmt, ap);
  va_end(ap);
  GrpCalls().push_back(buf);
  if (g_sink != nullptr) g_sink->push_back(std::string("grp ") + buf);
}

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

// Drawing a window's background, checking GCs, overlay priorities and the
// overlay list, the drag cursor, TV-out, rotation and rectangles: recorded, answered as a graphics
// core whose GCs come from the recording graphics hooks (WmGrpRecorder.h).
BOOL WmSetBgColor(HGC hGC, COLOR color) {
  wmtest::Record("WmSetBgColor %d,0x%04X", hGC, color);
  return TRUE;
}
BOOL WmClearGC(HGC hGC) {
  wmtest::Record("WmClearGC %d", hGC);
  return TRUE;
}
BOOL WmVerifyGC(HGC hGC) { return wmtest::RecorderGCLive(hGC) ? TRUE : FALSE; }
BOOL WmIsGCValid(HGC hGC) { return wmtest::RecorderGCLive(hGC) ? TRUE : FALSE; }
HWIN __WmGetWindowHandle(HGC hGC) { return wmtest::RecorderGCWindow(hGC); }
BOOL WmDragDropIsDragging() { return wmtest::RecorderDragging() ? TRUE : FALSE; }
BOOL WmDragDropSetCursorPos(INT32 x, INT32 y) {
  wmtest::Record("WmDragDropSetCursorPos %d,%d", x, y);
  return TRUE;
}
BOOL WmDragDropEnd() {
  wmtest::Record("WmDragDropEnd");
  wmtest::RecorderSetDragging(false);
  return TRUE;
}
BOOL __WmSetWindowTransparentModeToGC(HWIN hWin, BOOL bTransparent) {
  wmtest::Record("__WmSetWindowTransparentModeToGC %d,%d", hWin, bTransparent);
  return TRUE;
}
INT32 __WmGetScnMgrScreenMode(WmScreen screen) { return screen <= SCREEN_1 ? screen : -1; }
BOOL ScnMgrRotateScreen(INT32 scnScreen, INT32 rotation) {
  wmtest::Record("ScnMgrRotateScreen %d,%d", scnScreen, rotation);
  return TRUE;
}
BOOL __WmSetTVOutDisplayStyle(HWIN hWin, INT32 style) {
  wmtest::Record("__WmSetTVOutDisplayStyle %d,%d", hWin, style);
  return TRUE;
}
BOOL __WmSetTVOutDisplayExpansion(HWIN hWin, INT32 expansion) {
  wmtest::Record("__WmSetTVOutDisplayExpansion %d,%d", hWin, expansion);
  return TRUE;
}
BOOL _WmSetOverlayPriority(HGC hGC, INT32 priority) {
  wmtest::Record("_WmSetOverlayPriority %d,%d", hGC, priority);
  return wmtest::RecorderGCLive(hGC) ? TRUE : FALSE;
}
BOOL _WmRemoveOverlay(HGC hGC) {
  wmtest::Record("_WmRemoveOverlay %d", hGC);
  return wmtest::RecorderGCLive(hGC) ? TRUE : FALSE;
}
BOOL WmCheckIntersectBox(const WmRect* pA, const WmRect* pB) {
  if (pA == nullptr || pB == nullptr) return FALSE;
  return pA->x < pB->x + pB->w && pB->x < pA->x + pA->w && pA->y < pB->y + pB->h &&
         pB->y < pA->y + pA->h;
}
