// The input-method engine's handwriting set-up, ink, recognition timer,
// GSM forms and pen drawing (WmImeHwr.h).
//
// The handwriting part of a state is made in the platform heap on first
// use and freed with the state. The recognition timer is an event timer of
// the event handler that wrote the ink (the editor's), so its callback
// runs in that handler's task.
//
// Relies on the platform heap, the event manager's timers and the
// graphics core.
#include <cstring>

#include "EventMgr.h"
#include "MemMgr.h"
#include "WmHwrState.h"
#include "WmImeState.h"
#include "graphics/WmGrpCore.h"
#include "wmtext/WmIme.h"

namespace {

ImeState* St(void* p) { return static_cast<ImeState*>(p); }

// The recognition timer ran out: the pen stayed up long enough.
void HwrTimerExpired(HTimer hTimer, ULONG param) {
  // The parameter is the engine state that WmImeHwrPenUp handed to WmStartTimer, so the handler
  // finds its data without any global.
  ImeHwrState* h = ImeHwrOf(reinterpret_cast<void*>(param));
  if (h == nullptr) return;
  // Cleared before the callback runs: the callback sees no pending timer, and a timer it starts
  // itself keeps its flag.
  h->bTimerPending = FALSE;
  if (h->callback != nullptr) h->callback(hTimer, (ULONG)h->hWin);
}

// Only cancels the countdown. The timer itself stays in hTimer for the next pen-up, and
// WmImeHwrRelease is what deletes it. Calling this with nothing pending does no harm.
void StopTimer(ImeHwrState* h) {
  if (h->hTimer != -1 && h->bTimerPending) WmCancelTimer(h->hTimer);
  h->bTimerPending = FALSE;
}

}  // namespace

// Gives the handwriting part of a state, making it on the first call, so even a plain getter may
// allocate. The answer is NULL for a NULL state or when the heap is full; in the latter case the
// pointer stays NULL and the next call tries again.
ImeHwrState* ImeHwrOf(void* pState) {
  if (pState == nullptr) return nullptr;
  ImeState* s = St(pState);
  if (s->hwr == nullptr) {
    s->hwr = static_cast<ImeHwrState*>(
        MemCallocTraceEx(HEAP_APP, 1, sizeof(ImeHwrState), __FILE__, __LINE__));
    if (s->hwr == nullptr) return nullptr;
    // The block comes zeroed, so only fields whose starting value is not 0 are set. hTimer must be
    // -1, because the other functions take any other value for a created timer.
    s->hwr->mode = 1;
    s->hwr->hWin = -1;
    s->hwr->hTimer = -1;
  }
  return s->hwr;
}

// Resetting the counts is enough: old points stay in the arrays, but readers are bounded by
// inkCount. With the pen marked up, the next point opens stroke 0.
void ImeHwrClearInk(ImeHwrState* h) {
  h->inkCount = 0;
  h->strokeCount = 0;
  h->bPenDown = FALSE;
}

void WmImeHwrRelease(void* pState) {
  if (pState == nullptr) return;
  // The pointer is read directly, since ImeHwrOf would allocate a block just to free it.
  ImeState* s = St(pState);
  if (s->hwr == nullptr) return;
  // The timer goes first because its parameter is this state, which must not be reached by an
  // expiry after it is destroyed.
  if (s->hwr->hTimer != -1) WmDeleteTimer(s->hwr->hTimer);
  MemFreeTraceMultiHeap(s->hwr, __FILE__, __LINE__);
  // Makes a second release a no-op.
  s->hwr = nullptr;
}

// ---- Set-up -------------------------------------------------------------------------------------

BOOL WmImeHWRModuleInit(void* pState) {
  ImeHwrState* h = ImeHwrOf(pState);
  if (h == nullptr) return FALSE;
  // Stopped along with the ink, or the callback would still fire for strokes that are gone. Area,
  // mode, callback and window keep their values.
  StopTimer(h);
  ImeHwrClearInk(h);
  return TRUE;
}

BOOL WmImeHWRSetArea(void* pState, INT32 x, INT32 y, INT32 w, INT32 h) {
  ImeHwrState* p = ImeHwrOf(pState);
  if (p == nullptr) return FALSE;
  p->areaX = x;
  p->areaY = y;
  p->areaW = w;
  p->areaH = h;
  return TRUE;
}

BOOL WmImeHWRGetArea(void* pState, INT32* pX, INT32* pY, INT32* pW, INT32* pH) {
  ImeHwrState* p = ImeHwrOf(pState);
  if (p == nullptr) return FALSE;
  if (pX != nullptr) *pX = p->areaX;
  if (pY != nullptr) *pY = p->areaY;
  if (pW != nullptr) *pW = p->areaW;
  if (pH != nullptr) *pH = p->areaH;
  return TRUE;
}

BOOL WmImeHwrSetWritingArea(void* pState, INT32 left, INT32 top, INT32 right, INT32 bottom,
                            INT32 margin) {
  ImeHwrState* p = ImeHwrOf(pState);
  if (p == nullptr) return FALSE;
  p->writeLeft = left;
  p->writeTop = top;
  p->writeRight = right;
  p->writeBottom = bottom;
  p->writeMargin = margin;
  return TRUE;
}

BOOL wmImeSetHwrRecognizationMode(void* pState, INT32 mode) {
  ImeHwrState* p = ImeHwrOf(pState);
  if (p == nullptr) return FALSE;
  p->mode = mode;
  return TRUE;
}

// Answers 1 until a mode is set, and -1 also when the handwriting part could not be allocated.
INT32 WmImeHwrGetRecognizationMode(void* pState) {
  ImeHwrState* p = ImeHwrOf(pState);
  return p != nullptr ? p->mode : -1;
}

BOOL WmImeSetHWRTimerCallback(void* pState, WmImeHwrTimerCallback callback) {
  ImeHwrState* p = ImeHwrOf(pState);
  if (p == nullptr) return FALSE;
  p->callback = callback;
  return TRUE;
}

BOOL WmImeUpdateHWin(void* pState, INT32 hWin) {
  ImeHwrState* p = ImeHwrOf(pState);
  if (p == nullptr) return FALSE;
  // Read when the timer expires, not when it starts, so a change made during the countdown decides
  // which window the callback gets.
  p->hWin = hWin;
  return TRUE;
}

BOOL WmImeHwrSetEnableCR(void* pState, BOOL bEnable) {
  ImeHwrState* p = ImeHwrOf(pState);
  if (p == nullptr) return FALSE;
  p->bEnableCR = bEnable;
  return TRUE;
}

BOOL WmImeHwrIsEnabledCR(void* pState) {
  ImeHwrState* p = ImeHwrOf(pState);
  return p != nullptr && p->bEnableCR;
}

BOOL WmImeHwrSetBgBitmap(void* pState, const tagWMBITMAP* pBitmap) {
  ImeHwrState* p = ImeHwrOf(pState);
  if (p == nullptr) return FALSE;
  // Only the picture's size is kept: the keypad draws the background
  // itself, the pen only adds ink over it.
  p->bgW = pBitmap != nullptr ? pBitmap->rectW : 0;
  p->bgH = pBitmap != nullptr ? pBitmap->rectH : 0;
  return TRUE;
}

BOOL WmImeHwrGetBgSize(void* pState, INT32* pW, INT32* pH) {
  ImeHwrState* p = ImeHwrOf(pState);
  if (p == nullptr) return FALSE;
  if (pW != nullptr) *pW = p->bgW;
  if (pH != nullptr) *pH = p->bgH;
  return TRUE;
}

// ---- Ink ----------------------------------------------------------------------------------------

BOOL WmImeAddTouchPoint(void* pState, INT32 x, INT32 y) {
  ImeHwrState* h = ImeHwrOf(pState);
  // Tested before a stroke is opened, so a full ink buffer never leaves a stroke without points.
  if (h == nullptr || h->inkCount >= WM_IME_HWR_INK_MAX) return FALSE;
  if (!h->bPenDown) {
    // The first point after the pen was lifted starts a stroke.
    if (h->strokeCount >= WM_IME_HWR_STROKE_MAX) return FALSE;
    // A stroke is stored as the index of its first point and ends where the next begins. With 5
    // points in the first stroke and 3 in the second, strokeStart holds 0 and 5 and inkCount is 8.
    h->strokeStart[h->strokeCount++] = h->inkCount;
    h->bPenDown = TRUE;
  }
  // Points are kept as 16-bit values, so coordinates must lie within -32768 to 32767.
  h->ink[h->inkCount].x = (INT16)x;
  h->ink[h->inkCount].y = (INT16)y;
  h->inkCount++;
  return TRUE;
}

// Does not open a stroke: bPenDown is set by the first WmImeAddTouchPoint, so a press without a
// point leaves the ink as it was.
INT32 WmImeProcessPressKeyEventWithKeyCode(void* pState, INT32 key) {
  if (key != 0) return 0;
  ImeHwrState* h = ImeHwrOf(pState);
  if (h == nullptr) return 0;
  // Writing goes on: the recognition waits for the next pen-up.
  StopTimer(h);
  return 1;
}

INT32 WmImeHwrPenUp(void* pState) {
  ImeHwrState* h = ImeHwrOf(pState);
  if (h == nullptr) return 0;
  // Taken before the flag is cleared, as it decides the answer. A second pen-up without new points
  // answers 0 but still restarts the countdown, because only an empty stroke list skips the timer.
  const BOOL bOpen = h->bPenDown;
  h->bPenDown = FALSE;
  if (h->strokeCount == 0) return 0;
  // Created once, at the first pen-up with ink, and reused. If creation fails no recognition is
  // triggered, yet the stroke is still ended and reported.
  if (h->hTimer == -1) h->hTimer = WmCreateTimer("WMIME_HWR_RECOG_TIMER");
  if (h->hTimer != -1) {
    // Restarting makes the wait count from the latest pen-up: lifts at 0 ms and 500 ms lead to one
    // callback at about 1300 ms.
    if (h->bTimerPending) WmCancelTimer(h->hTimer);
    h->bTimerPending = WmStartTimer(h->hTimer, WM_IME_HWR_RECOG_TIME_MS, &HwrTimerExpired,
                                    reinterpret_cast<ULONG>(pState));
  }
  return bOpen ? 1 : 0;
}

INT32 WmImeHwrGetInkCount(void* pState) {
  ImeHwrState* h = ImeHwrOf(pState);
  return h != nullptr ? h->inkCount : 0;
}

BOOL WmImeHwrGetInkPoint(void* pState, INT32 index, INT32* pX, INT32* pY) {
  ImeHwrState* h = ImeHwrOf(pState);
  if (h == nullptr || index < 0 || index >= h->inkCount) return FALSE;
  if (pX != nullptr) *pX = h->ink[index].x;
  if (pY != nullptr) *pY = h->ink[index].y;
  return TRUE;
}

INT32 WmImeHwrGetStrokeCount(void* pState) {
  ImeHwrState* h = ImeHwrOf(pState);
  return h != nullptr ? h->strokeCount : 0;
}

INT32 WmImeHwrGetStrokePointCount(void* pState) {
  ImeHwrState* h = ImeHwrOf(pState);
  if (h == nullptr || h->strokeCount == 0) return 0;
  // The last stroke runs to the end of the ink: with strokes starting at 0 and 5 and 8 points in
  // all, the answer is 3.
  return h->inkCount - h->strokeStart[h->strokeCount - 1];
}

// The ink is kept, so a caller can stop the countdown and recognise at once.
BOOL WmImeHwrCancelTimer(void* pState) {
  ImeHwrState* h = ImeHwrOf(pState);
  if (h == nullptr || !h->bTimerPending) return FALSE;
  StopTimer(h);
  return TRUE;
}

BOOL WmImeHwrIsTimerPending(void* pState) {
  ImeHwrState* h = ImeHwrOf(pState);
  return h != nullptr && h->bTimerPending;
}

// ---- Entering what was recognised ------------------------------------------------------------

BOOL WmImeHwrSetCharEntry(void* pState, BOOL bOn) {
  ImeHwrState* h = ImeHwrOf(pState);
  if (h == nullptr) return FALSE;
  h->bCharEntry = bOn;
  return TRUE;
}

BOOL WmImeHwrIsCharEntry(void* pState) {
  // Looks at the block without creating it, so asking about a key does not allocate handwriting
  // data for a state that never used any.
  ImeHwrState* h = pState != nullptr ? St(pState)->hwr : nullptr;
  return h != nullptr && h->bCharEntry;
}

// WmImeHwrIsCharEntry is asked first and is FALSE for a NULL state, which is what allows the
// buffer test at the end of the condition to dereference pState.
INT32 WmImeHwrEnterChar(void* pState, INT32 key) {
  // The editing keys keep their meaning (clear, left, right, composition end).
  if (!WmImeHwrIsCharEntry(pState) || key <= 0 || key > 0xFFFF || key == 8 || key == 193 ||
      key == 196 || key == 198 || St(pState)->buffer == nullptr)
    return 0;
  WCHAR c = (WCHAR)key;
  if (c == 10 || c == 13) c = 0x20AF;  // the editor's stored line feed
  WmImeResetCursor(pState);
  WmImeInsertText(pState, &c, 1);
  return 1;
}

// ---- GSM forms ----------------------------------------------------------------------------------

INT32 WmImeConvertChar(void* pState, WCHAR c, WCHAR* pOut) {
  // *pOut is written only when the answer is 1; on 0 the caller's value is untouched.
  if (pOut == nullptr) return 0;
  // Both table types stay 0 when there is no state to ask.
  INT32 lockType = 0, singleType = 0;
  if (pState != nullptr) WmImeGetGSMTableSpec(pState, &lockType, &singleType);
  if (WmGSMIsGsmChar(c, lockType, singleType)) return 0;
  WCHAR src[2] = {c, 0};
  WCHAR dst[4] = {};
  // One character goes in and exactly one unit must come out; any other count is treated as having
  // no form.
  if (WmImeChangeUniToGSMCode(dst, 3, src, 1, lockType, singleType) != 1) return 0;
  // '?' is the stand-in for "no form": the character stays as it is.
  if (dst[0] == 0 || dst[0] == c || (dst[0] == '?' && c != '?')) return 0;
  *pOut = dst[0];
  return 1;
}

BOOL WmImeHwrSupportNonGSMChar(INT32 langID, WCHAR c) {
  // Each recogniser writes its own script: Chinese ideographs and
  // punctuation (31, 32), Thai (47), Vietnamese letters (46), Greek (12),
  // Korean (0).
  switch (langID) {
    case 31:
    case 32:
      // For example 0x4E2D and 0x3002 are accepted here, while 0x3042 lies between the two ranges
      // and is not.
      return (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0x3000 && c <= 0x303F);
    case 47:
      return c >= 0x0E00 && c <= 0x0E7F;
    case 46:
      return c >= 0x00C0 && c <= 0x1EFF;
    case 12:
      return c >= 0x0370 && c <= 0x03FF;
    case 0:
      return (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0x1100 && c <= 0x11FF);
    default:
      return FALSE;
  }
}

// ---- The pen ------------------------------------------------------------------------------------

namespace {

constexpr COLOR kInkColor = 0x0010;  // dark blue (RGB565)

// One pen shared by all engine states, unlike the ink, which belongs to a state. bDrawing holds
// from WmImeHwrDrawInit to WmImeHwrDrawTerminate; bDown holds while a stroke that began inside the
// canvas is being drawn.
struct HwrPen {
  HGC hGC = -1;
  BOOL bDrawing = FALSE;
  WmRect canvas{};
  INT32 lastX = 0;
  INT32 lastY = 0;
  BOOL bDown = FALSE;
};
HwrPen gPen;

// Verified at every segment, because the window owning the context may have gone since it was
// handed over.
BOOL PenGC() { return gPen.hGC != -1 && WmVerifyGC(gPen.hGC); }

BOOL InCanvas(INT32 x, INT32 y) {
  const WmRect& c = gPen.canvas;
  // Right and bottom edges are outside: a canvas at x 10 with width 100 takes 10 to 109.
  return x >= c.x && x < c.x + c.w && y >= c.y && y < c.y + c.h;
}

// A two-pixel wide segment, clipped to the canvas.
void PenLine(INT32 x0, INT32 y0, INT32 x1, INT32 y1) {
  if (!PenGC()) return;
  const WmRect& c = gPen.canvas;
  WmGCAttrib attrib{};
  // Saved so the foreground colour can be put back at the end; the context belongs to the caller.
  WmGetGCAttrib(gPen.hGC, &attrib);
  WmSetFgColor(gPen.hGC, kInkColor);
  auto clip = [&](INT32 v, INT32 lo, INT32 hi) { return v < lo ? lo : (v > hi ? hi : v); };
  // The upper limit leaves room for the second pixel: with x 10 and width 100, ends stop at 108
  // and the offset line at 109. Each end is clamped on its own, so a segment leaving the canvas is
  // bent to the edge rather than cut there.
  const INT32 ax = clip(x0, c.x, c.x + c.w - 2), ay = clip(y0, c.y, c.y + c.h - 2);
  const INT32 bx = clip(x1, c.x, c.x + c.w - 2), by = clip(y1, c.y, c.y + c.h - 2);
  WmDrawLine(gPen.hGC, ax, ay, bx, by);
  WmDrawLine(gPen.hGC, ax + 1, ay, bx + 1, by);
  WmDrawLine(gPen.hGC, ax, ay + 1, bx, by + 1);
  WmDrawLine(gPen.hGC, ax + 1, ay + 1, bx + 1, by + 1);
  WmSetFgColor(gPen.hGC, attrib.fgColor);
}

}  // namespace

BOOL WmImeHwrSetGC(INT32 hGC) {
  gPen.hGC = hGC;
  return TRUE;
}

INT32 WmImeHwrGetGC() { return gPen.hGC; }

BOOL WmImeHwrDrawInit(INT16 left, INT16 top, INT16 right, INT16 bottom) {
  if (right < left || bottom < top) return FALSE;
  // The canvas is stored as position and size: left 10 and right 110 give width 100. The context
  // is not touched, so it may be set before or after this call.
  gPen.canvas = WmRect{left, top, (INT32)(right - left), (INT32)(bottom - top)};
  gPen.bDrawing = TRUE;
  gPen.bDown = FALSE;
  return TRUE;
}

BOOL WmImeHwrDrawTouchPressed(INT32 x, INT32 y) {
  if (!gPen.bDrawing) return FALSE;
  // A press outside the canvas leaves the pen up, so later moves draw nothing, even when they
  // enter the canvas, until a new press inside.
  gPen.bDown = InCanvas(x, y);
  gPen.lastX = x;
  gPen.lastY = y;
  if (gPen.bDown) PenLine(x, y, x, y);
  return gPen.bDown;
}

BOOL WmImeHwrDrawTouchMoved(INT32 x, INT32 y) {
  if (!gPen.bDrawing || !gPen.bDown) return FALSE;
  PenLine(gPen.lastX, gPen.lastY, x, y);
  // The position is kept unclamped, so the next segment starts from where the pen really was, even
  // outside the canvas.
  gPen.lastX = x;
  gPen.lastY = y;
  return TRUE;
}

BOOL WmImeHwrDrawTouchReleased() {
  const BOOL bWasDown = gPen.bDown;
  gPen.bDown = FALSE;
  return bWasDown;
}

BOOL WmImeHwrDrawTerminate() {
  // Also forgets the graphics context, so WmImeHwrSetGC is needed again before the next drawing
  // shows.
  gPen = HwrPen{};
  return TRUE;
}

BOOL WmImeHwrIsDrawing() { return gPen.bDrawing; }
