// The graphics-context interface of the window system (WmGrpInterfaceCIF.h):
// window, client and memory GCs placed from the window's rectangles,
// clipping and overlay GCs; deleting GCs; showing GCs and screen areas at
// once or through posted show events; main frame buffers; GC attributes
// and diagnostics.
//
// Relies on the window manager core, the graphics core and screen manager,
// the event manager (show events) and the system base.
#include "WmGrpInterfaceCIF.h"

#include <algorithm>
#include <cstring>

#include "SysConfig.h"
#include "WmWinOverlayCIF.h"

using VEZU::CWmWindow;
using VEZU::CWmWindowManager;

// Creates graphics contexts (GCs) for windows, deletes them and brings their surfaces to the
// screen. Creators check the window, work out a screen rectangle, clip it, allocate the context,
// tie it to the window and raise the window's GC count; __WmDeleteGC lowers that count again. Show
// calls take the GC lock and either show at once or, when the screen is in asynchronous mode, post
// a show event instead. This array holds that mode, the count of posted shows and the last show id
// per screen. The window manager calls back into these functions through a hook table, which must
// be installed before it draws.
__WmAsyncShowMode gShowAsyncMode[SCREEN_MAX];

namespace {

CWmWindowManager* Mgr() { return CWmWindowManager::GetInstance(); }

// Sweeps the whole GC table for contexts still tied to hWin, logs each as a leak and deletes it.
// The answer is TRUE only when none was found; one find makes it FALSE, whatever the deletion
// itself answers. The names come in as parameters, so the window object is not looked up for the
// log text.
BOOL CheckGC(HWIN hWin, const char* ehName, const char* typeName, const char* winName) {
  BOOL clean = TRUE;
  for (HGC h = 0; h < WM_GC_COUNT_MAX; ++h) {
    // The validity test must come first, because the table entry is dereferenced right after it.
    if (!WmIsGCValid(h) || gpTblGC[h]->hWin != hWin) continue;
    SysDebugPrintf(
        WM_CODE_LOG,
        "CWmWindowManager::checkGC: GC leak!Window (\"%s\" \"%s\" \"%s\" %d).GC handle[%d] \n",
        ehName, typeName, winName, hWin, h);
    // TRUE lets the deletion take the window's overlay GC too, which __WmDeleteGC otherwise
    // refuses.
    __WmDeleteGC(h, TRUE, __FILE__, __LINE__);
    clean = FALSE;
  }
  return clean;
}

// The entries are matched to the hook structure by position, so their order must follow the
// structure's members. The table has static storage because the manager is handed its address, and
// EnsureWindowHooks compares that address later.
const VEZU::WmWindowGraphicsHooks kWindowHooks = {__WmStopOverlayWindowEx,
                                                  __WmDisableOverlayWindowEx,
                                                  CheckGC,
                                                  __WmCreateWindowGC,
                                                  __WmDeleteGC,
                                                  __WmShowMainFrmbufGC,
                                                  __WmStartOverlayWindow,
                                                  __WmStopOverlayWindow,
                                                  __WmDisableOverlayWindow,
                                                  __WmRefreshOverlayMainWindow,
                                                  _WmIsStandardExisting,
                                                  __WmCreateWindowOverlayGC,
                                                  __WmGrpAllocFrmbuf};

// The window manager's draw, show, overlay and destroy steps reach this
// interface through the hooks: installed at the window system's start, and
// at the latest when a window is first given graphics.
void EnsureWindowHooks() {
  // Comparing the address makes repeated calls cheap and harmless: the table is set again only
  // when another one, or none, is installed.
  if (Mgr()->GetGraphicsHooks() != &kWindowHooks) Mgr()->SetGraphicsHooks(&kWindowHooks);
}

// The window of a handle after the window-instance requirement.
CWmWindow* Checked(HWIN hWin) {
  // Hooks go in before the window is even verified, so every creator that starts with Checked
  // leaves the manager able to call back into this interface.
  EnsureWindowHooks();
  if (!REQUIRE_TEXT(Mgr()->VerifyWindowInstance(hWin), "pgManager->VerifyWindowInstance(hWin)"))
    return nullptr;
  return Mgr()->GetWindow(hWin);
}

// The window a context belongs to, or NULL when its stored handle names no valid window. Callers
// must cope with NULL: a context can outlive its window or never have had one.
CWmWindow* WindowOf(HGC hGC) {
  const HWIN h = __WmGetWindowHandle(hGC);
  return Mgr()->IsWindowValid(h) ? Mgr()->GetWindow(h) : nullptr;
}

// These four accept NULL, so log calls can pass the result of WindowOf directly: the texts become
// empty strings, which %s can print, and the handle becomes -1.
const char* TypeName(const CWmWindow* w) { return w != nullptr ? w->GetWindowTypeName() : ""; }
const char* Name(const CWmWindow* w) { return w != nullptr ? w->GetWindowName() : ""; }
const char* HandlerName(const CWmWindow* w) { return w != nullptr ? w->GetEventHanderName() : ""; }
HWIN Handle(const CWmWindow* w) { return w != nullptr ? w->GetHandle() : -1; }

// Compares the size only, against LCD 0; where the rectangle lies does not matter.
bool IsFullLcd(const WmRect& r) { return r.w == SysGetLcdWidth(0) && r.h == SysGetLcdHeight(0); }

// SCREEN_MAX itself is out of range. This test has to pass before a screen value is used as an
// index into gShowAsyncMode, which has exactly SCREEN_MAX entries.
bool ValidScreen(WmScreen s) { return s >= SCREEN_0 && s < SCREEN_MAX; }

// Tells whether hWin sits directly below a root window in creation order. A parent handle of -1
// means there is no parent, and the answer is then false.
bool ParentIsRoot(HWIN hWin) {
  CWmWindowManager* m = Mgr();
  const HWIN p = m->GetParentWindowHandle(WINDOWTREE_CREATE_ORDER, hWin);
  return p != -1 && m->IsRootWindow(p);
}

// The creators add 1 once the context carries the window's handle, and __WmDeleteGC takes 1 off
// after finding the window through that handle. A new creation path has to do both steps, or the
// count drifts.
void CountGc(CWmWindow* w, INT32 delta) { w->SetGcReferenceCnt(w->GetGcReferenceCnt() + delta); }

// The creators' visibility check: with clipping on, r is clipped and must stay
// visible.
// A root window covers its screen: nothing above it clips it.
bool VisibleOrClipped(HWIN hWin, CWmWindow* w, WmRect* r) {
  // With clipping off, or for a root window, the test stops early and r stays as it was, so the
  // clip computed later spans the whole rectangle. Only the last test may shrink r, which is why
  // callers save a copy beforehand.
  return !w->GetDoClipping() || Mgr()->IsRootWindow(hWin) ||
         Mgr()->IsVisibleClipRect(hWin, r, FALSE);
}

// The visible part of r relative to its unclipped origin r0.
WmRect ClipSub(const WmRect& r0, const WmRect& r) {
  // Turns a clipped screen rectangle into one relative to the context. With r0 at (100,50) sized
  // 200x100 and r cut to (120,50) sized 180x80, the result is (20,0) sized 180x80.
  return WmRect{r.x - r0.x, r.y - r0.y, r.w, r.h};
}

// Creates a window GC or a window sub GC: checks the window and rectangle,
// clips, allocates the context and counts it on the window.
HGC CreateWindowGCCommon(HWIN hWin, bool sub, INT32 rx, INT32 ry, INT32 rw, INT32 rh,
                         const char* file, int line) {
  CWmWindow* w = Checked(hWin);
  if (w == nullptr) return -1;
  const WmRect& wr = w->GetWindowRect();
  // The window's own size is tested here, before any overlay or clip work; a window with zero
  // width or height gets no context.
  if (wr.h < 1 || wr.w < 1) {
    SysDebugPrintf(
        WM_CODE_LOG,
        sub ? "__WmCreateWindowSubGC: height, width <= 0 ,fail to create GC(\"%s\" \"%s\" "
              "%d)\n"
            : "__WmCreateWindowGC: height, width <= 0 ,fail to create GC(\"%s\" \"%s\" "
              "%d)\n",
        TypeName(w), Name(w), hWin);
    return -1;
  }
  // The nearest usable overlay GC, from this window or a parent, takes precedence over the main
  // frame GC as the drawing base. The surface handle and the frame buffer rectangle set below both
  // come from that base.
  const HGC o = __WmGetOverlayGC(hWin);
  const bool haveO = WmIsGCValid(o);
  const HGC base = haveO ? o : w->GetMainFrameGC();
  WmRect baseAbs{0, 0, 0, 0};
  WmGetGCAbsRect(base, &baseAbs);
  // Tells the window's own overlay apart from one inherited from a parent; the two cases place the
  // rectangle differently.
  const bool own = haveO && o == w->GetOverlayGC();
  // Absolute coordinates are used without an overlay, with the window's own overlay, or when the
  // base covers the full LCD. Only for an inherited, smaller overlay is the plain window rectangle
  // taken.
  WmRect r = (!haveO || own || IsFullLcd(baseAbs)) ? w->GetAbsRect() : wr;
  // A sub GC keeps the origin chosen above and adds the requested offset: origin (20,40) with
  // offset (5,10) gives (25,50). Its size is taken as requested.
  if (sub) r = WmRect{r.x + rx, r.y + ry, rw, rh};
  // Keeps the unclipped rectangle. The context is created at this full size, and the clipped r
  // only serves to compute the visible part.
  const WmRect r0 = r;
  if (!VisibleOrClipped(hWin, w, &r)) {
    if (sub)
      SysDebugPrintf(WM_CODE_LOG,
                     "__WmCreateWindowSubGC: this Window is not visible(\"%s\" \"%s\" %d)\n",
                     TypeName(w), Name(w), hWin);
    return -1;
  }
  const HGC h = __WmCreateGC(w->GetDestinationScreen(), r0.x, r0.y, r0.w, r0.h, file, line);
  if (h == -1) {
    SysDebugPrintf(WM_CODE_LOG,
                   sub ? "WmCreateWindowSubGC: fail to create GC(\"%s\" \"%s\" %d)\n"
                       : "WmCreateWindowGC: fail to create GC(\"%s\" \"%s\" %d)\n",
                   TypeName(w), Name(w), hWin);
    return -1;
  }
  // Becomes the size of the base buffer, not of the new context; it stays 0x0 if the query for it
  // fills nothing in.
  WmRect size{0, 0, 0, 0};
  if (haveO) {
    WmGetGCRect(o, &size);
    if (own && !IsFullLcd(size)) {
      // Inside the window's own overlay buffer, which starts at the window.
      WmRect in{sub ? rx : 0, sub ? ry : 0, r0.w, r0.h};
      WmSetGCRect(h, &in);
      WmSetGCAbsRect(h, &in);
    }
  } else {
    WmGetGCRect(w->GetMainFrameGC(), &size);
  }
  // The frame buffer rectangle joins the base's absolute origin with the base's size. For a base
  // at (0,40) sized 240x200 it is (0,40,240,200), even when the new context covers only a small
  // part of it.
  const WmRect fb{baseAbs.x, baseAbs.y, size.w, size.h};
  WmSetGCFrmbufRect(h, &fb);
  // The new context draws on the base's surface; it brings no surface of its own.
  __WmSetSurfaceHandle(h, __WmGetSurfaceHandle(base));
  // The handle has to be stored before the context is used or deleted, because WindowOf finds the
  // window, and with it the GC count, only through this handle.
  __WmSetWindowHandle(h, hWin);
  CountGc(w, +1);
  const WmRect clip = ClipSub(r0, r);
  __WmSetClipSubRect(h, &clip);
  WmGCAttrib a;
  __WmInitWmGCAttrib(&a, hWin);
  WmSetGCAttrib(h, &a);
  SysDebugPrintf(
      WM_CODE_TRACE,
      sub ? "WmCreateWindowSubGC: this Window create windowSubGC[%d].(\"%s\" \"%s\" %d)\n"
          : "WmCreateWindowGC: this Window create windowGC[%d].(\"%s\" \"%s\" %d)\n",
      h, TypeName(w), Name(w), hWin);
  return h;
}

// Client GC and client sub GC.
HGC CreateClientGCCommon(HWIN hWin, bool sub, INT32 rx, INT32 ry, INT32 rw, INT32 rh,
                         const char* file, int line) {
  CWmWindow* w = Checked(hWin);
  if (w == nullptr) return -1;
  const WmRect& wr = w->GetWindowRect();
  if (wr.h < 1 || wr.w < 1) {
    SysDebugPrintf(
        WM_CODE_LOG,
        sub ? "__WmCreateClientSubGC: height, width <= 0 ,fail to create GC(\"%s\" \"%s\" "
              "%d)\n"
            : "__WmCreateClientGC: height, width <= 0 ,fail to create GC(\"%s\" \"%s\" "
              "%d)\n",
        TypeName(w), Name(w), hWin);
    return -1;
  }
  const WmRect& abs = w->GetAbsRect();
  const WmRect& cl = w->GetClientRect();
  // The client rectangle is relative to the window, so it is shifted by the window's absolute
  // origin: a window at (10,20) with a client area at (2,30) starts at screen position (12,50).
  WmRect r{abs.x + cl.x, abs.y + cl.y, cl.w, cl.h};
  // Width and height are capped at the client size, while the offset is added as given. In a
  // client area 100 wide, a request at x 30 with width 200 becomes 100 wide and still starts at
  // 30.
  if (sub) r = WmRect{r.x + rx, r.y + ry, std::min(rw, cl.w), std::min(rh, cl.h)};
  const WmRect r0 = r;
  // The size test covers an empty client area as well as a zero or negative requested size. It
  // runs before the clip test, so the clipper never sees an empty rectangle.
  if (r.w < 1 || r.h < 1 || !VisibleOrClipped(hWin, w, &r)) {
    if (sub)
      SysDebugPrintf(WM_CODE_LOG,
                     "__WmCreateClientSubGC: this Window is not visible(\"%s\" \"%s\" %d)\n",
                     TypeName(w), Name(w), hWin);
    return -1;
  }
  const HGC h = __WmCreateGC(w->GetDestinationScreen(), r0.x, r0.y, r0.w, r0.h, file, line);
  if (h == -1) {
    SysDebugPrintf(WM_CODE_LOG,
                   sub ? "WmCreateClientSubGC: fail to create client subGC(\"%s\" \"%s\" %d)\n"
                       : "WmCreateClientGC: fail to create clientGC(\"%s\" \"%s\" %d)\n",
                   TypeName(w), Name(w), hWin);
    return -1;
  }
  // The surface is the main frame GC's, which for a window with a buffer of its own is also its
  // overlay GC.
  __WmSetSurfaceHandle(h, __WmGetSurfaceHandle(w->GetMainFrameGC()));
  __WmSetWindowHandle(h, hWin);
  CountGc(w, +1);
  const WmRect clip = ClipSub(r0, r);
  __WmSetClipSubRect(h, &clip);
  WmGCAttrib a;
  __WmInitWmGCAttrib(&a, hWin);
  WmSetGCAttrib(h, &a);
  SysDebugPrintf(
      WM_CODE_TRACE,
      sub ? "WmCreateClientSubGC: this Window create windowClientSubGC[%d].(\"%s\" \"%s\" "
            "%d)\n"
          : "WmCreateClientGC: this Window create windowClientGC[%d].(\"%s\" \"%s\" %d)\n",
      h, TypeName(w), Name(w), hWin);
  return h;
}

// A window sub memory GC taller than this many screens is cut to
// kSubMemGCCutHeight pixels.
constexpr INT32 kSubMemGCScreensMax = 10;
// On a screen 320 pixels high the limit is 3200: a request of 3200 is kept as it is, and one of
// 3201 is cut to 10. Width is not limited.
constexpr INT32 kSubMemGCCutHeight = 10;

// The values index kMemTexts, so a kind added or moved here needs the same change in that table.
enum MemKind { MEM_WINDOW, MEM_CLIENT, MEM_WINDOW_SUB, MEM_CLIENT_SUB, MEM_OVERLAY };

// Format strings for one kind of memory GC. The first three take type name, window name and window
// handle; the last takes the new GC handle before those. Any change to a text must keep that
// argument list, since one shared call prints it for all kinds.
struct MemTexts {
  const char* empty;   // NULL: no text
  const char* hidden;  // the rectangle is not visible
  const char* failed;
  const char* created;  // takes the handle first
};
// One row per MemKind, in the enum's order. The client row has no text for an empty window, so
// that refusal is silent. The window sub row has no text for a hidden window, because that kind
// skips the visibility test.
constexpr MemTexts kMemTexts[] = {
    {"__WmCreateWindowMemGC: height, width <= 0 ,fail to create GC(\"%s\" \"%s\" %d)\n",
     "__WmCreateWindowMemGC: this Window is not visible(\"%s\" \"%s\" %d)\n",
     "WmCreateWindowMemGC: fail to Memory GC(\"%s\" \"%s\" %d)\n",
     "WmCreateWindowMemGC: this Window create window MemGC[%d].(\"%s\" \"%s\" %d)\n"},
    {nullptr, "__WmCreateClientMemGC: this Window is not visible(\"%s\" \"%s\" %d)\n",
     "WmCreateClientMemGC: fail to create client Memory GC(\"%s\" \"%s\" %d)\n",
     "WmCreateClientMemGC: this Window create window client MemGC[%d].(\"%s\" \"%s\" %d)\n"},
    {"__WmCreateWindowSubMemGC: height, width <= 0 ,fail to create GC(\"%s\" \"%s\" %d)\n", nullptr,
     "WmCreateWindowSubMemGC: fail to create sub Memory GC(\"%s\" \"%s\" %d)\n",
     "WmCreateWindowSubMemGC: this Window create window SubMemGC[%d].(\"%s\" \"%s\" %d)\n"},
    {"__WmCreateClientSubMemGC: height, width <= 0 ,fail to create GC(\"%s\" \"%s\" %d)\n",
     "WmCreateClientSubMemGC: This Window is not visible(\"%s\" \"%s\" %d)\n",
     "WmCreateClientSubMemGC: fail to create sub memory GC(\"%s\" \"%s\" %d)\n",
     "WmCreateClientSubMemGC: this Window create window client sub MemGC[%d].(\"%s\" \"%s\" "
     "%d)\n"},
    {"WmCreateWindowOverlayGC: height, width <= 0 ,fail to create GC(\"%s\" \"%s\" %d)\n",
     "WmCreateWindowOverlayGC: this Window is not visible(\"%s\" \"%s\" %d)\n",
     "WmCreateWindowOverlayGC: fail to Overlay GC(\"%s\" \"%s\" %d)\n",
     "WmCreateWindowOverlayGC: this Window create window OverlayGC[%d].(\"%s\" \"%s\" %d)\n"},
};

// Common creator of all memory and overlay GCs. The kind selects the rectangle, the visibility
// rule and the log texts; the steps after allocation are nearly the same for all. The offset and
// size arguments count only for the two sub kinds, and the other callers pass zeros.
HGC CreateMemGCCommon(MemKind kind, HWIN hWin, INT32 bpp, INT32 rx, INT32 ry, INT32 rw, INT32 rh,
                      const char* file, int line) {
  const MemTexts& t = kMemTexts[kind];
  CWmWindow* w = Checked(hWin);
  if (w == nullptr) return -1;
  CWmWindowManager* m = Mgr();
  const WmRect& wr = w->GetWindowRect();
  if (wr.h < 1 || wr.w < 1) {
    if (t.empty != nullptr) SysDebugPrintf(WM_CODE_LOG, t.empty, TypeName(w), Name(w), hWin);
    return -1;
  }
  // Only the overlay kind selects the destination screen first, and the selection is not put back
  // on return.
  if (kind == MEM_OVERLAY) WmSelectScreen(w->GetDestinationScreen());
  const WmRect& abs = w->GetAbsRect();
  const WmRect& cl = w->GetClientRect();
  // The whole window is the default and stays in force for the window and overlay kinds, which
  // fall to the default case below.
  WmRect r = abs;
  switch (kind) {
    case MEM_CLIENT:
      r = WmRect{abs.x + cl.x, abs.y + cl.y, cl.w, cl.h};
      break;
    case MEM_WINDOW_SUB: {
      r = WmRect{abs.x + rx, abs.y + ry, rw, rh};
      // A height above ten screens is taken for a bad request: the buffer
      // is cut to a strip of 10 pixels rather than allocated that tall.
      if (r.h >
          kSubMemGCScreensMax * SysGetLcdHeight(w->GetDestinationScreen() == SCREEN_1 ? 1 : 0))
        r.h = kSubMemGCCutHeight;
      break;
    }
    // The offset counts from the client origin, and the size is capped at the client size, as for
    // the client sub GC.
    case MEM_CLIENT_SUB:
      r = WmRect{abs.x + cl.x + rx, abs.y + cl.y + ry, std::min(rw, cl.w), std::min(rh, cl.h)};
      break;
    default:
      break;
  }
  // Saved before the clip test, since the buffer is allocated at full size even when part of the
  // window is covered.
  const WmRect r0 = r;
  bool visible = true;
  // There are three rules. A client sub GC needs only a visible main window, and its rectangle is
  // not clipped. A window sub GC is always allowed. The other kinds need a non-empty rectangle
  // that survives clipping, and for them r may shrink here.
  if (kind == MEM_CLIENT_SUB) {
    const HWIN hMain = m->GetMainWindowHandle(hWin);
    CWmWindow* main = m->GetWindow(hMain);
    visible = main != nullptr && main->GetIsVisible();
  } else if (kind != MEM_WINDOW_SUB) {
    visible = r.w >= 1 && r.h >= 1 && VisibleOrClipped(hWin, w, &r);
  }
  if (!visible) {
    if (t.hidden != nullptr) SysDebugPrintf(WM_CODE_LOG, t.hidden, TypeName(w), Name(w), hWin);
    return -1;
  }
  const HGC h = __WmCreateMemGC(w->GetDestinationScreen(), bpp, r0.x, r0.y, r0.w, r0.h, file, line);
  if (h == -1) {
    SysDebugPrintf(WM_CODE_LOG, t.failed, TypeName(w), Name(w), hWin);
    return -1;
  }
  __WmSetWindowHandle(h, hWin);
  // Every memory GC starts at the user foreground overlay priority, the overlay kind included.
  _WmSetOverlayPriority(h, WM_OVERLAY_FG_USER);
  CountGc(w, +1);
  const bool subForm = kind == MEM_WINDOW_SUB || kind == MEM_CLIENT_SUB;
  // The sub forms never clip r, so their clip is the whole buffer. For the other kinds it is the
  // part that stayed visible, relative to the buffer's origin.
  const WmRect clip = subForm ? WmRect{0, 0, r0.w, r0.h} : ClipSub(r0, r);
  __WmSetClipSubRect(h, &clip);
  WmGCAttrib a;
  __WmInitWmGCAttrib(&a, hWin);
  // The defaults carry the window's depth, but the Internal creators accept another one. The depth
  // has to match the buffer just allocated, so it is overwritten before the attributes are
  // applied.
  a.bitsPerPixel = bpp;
  if (kind == MEM_OVERLAY) a.bgColor = 0;
  WmSetGCAttrib(h, &a);
  // The attributes are in place before the clear, so the order of these two calls matters if
  // either changes.
  WmClearGC(h);
  // Marks the table entry as an overlay GC; the creation call is the same one the plain memory GCs
  // use.
  if (kind == MEM_OVERLAY) gpTblGC[h]->createType = GRP_OVERLAY_GC;
  SysDebugPrintf(WM_CODE_TRACE, t.created, h, TypeName(w), Name(w), hWin);
  return h;
}

// A memory GC that WmShowGC adds for the show only (not a window's main
// frame GC nor the overlay of a window whose overlay the window system places).
bool ShownOnly(HGC hGC, CWmWindow* w) {
  // A context without a window has nobody to manage its overlay, so it counts as shown only for
  // the moment.
  if (w == nullptr) return true;
  if (hGC == w->GetMainFrameGC()) return false;
  const WmOverlayState s = w->GetOverlayState();
  return s != WINDOW_STATE_OVERLAY_FG_ENABLE && s != WINDOW_STATE_OVERLAY_BG_ENABLE;
}

// The part of WmShowGC (and of its rectangle form) after the checks: shows the
// context's surface through the window core.
BOOL ShowThroughCore(HGC hGC, CWmWindow* w, bool rectForm, INT32 x, INT32 y, INT32 wd, INT32 ht) {
  const char* notAdded =
      rectForm ? "WmShowGCRectArea:  cannot show this GC(\"%s\" \"%s\" %d). overlay surface is not "
                 "added to screen\n"
               : "WmShowGC:  cannot show this GC(\"%s\" \"%s\" %d). overlay surface is not added "
                 "to screen\n";
  const bool mem = __WmGetGCMemMode(hGC);
  if (!_WmIsOverlayAdded(hGC)) {
    // A surface that has not been added can still be shown when the GC has its own memory, or, in
    // the area form only, when it draws directly to the screen.
    const bool showable = mem || (rectForm && WmIsGCDirectScreenMode(hGC));
    if (!showable) {
      SysDebugPrintf(WM_CODE_LOG, notAdded, TypeName(w), Name(w), Handle(w));
      return FALSE;
    }
    // For an area show without a window, direct screen mode decides whether to add the surface; in
    // every other case ShownOnly decides.
    const bool add = rectForm && w == nullptr ? !WmIsGCDirectScreenMode(hGC) : ShownOnly(hGC, w);
    if (mem && add) _WmAddOverlay(hGC);
  }
  const BOOL shown = rectForm ? __WmShowGCRectArea(hGC, x, y, wd, ht) : __WmShowGC(hGC);
  if (!shown) {
    SysDebugPrintf(WM_CODE_LOG,
                   rectForm ? "__WmShowGCRectArea:  cannot show this GC(\"%s\" \"%s\" %d)\n"
                            : "WmShowGC:  cannot show this GC(\"%s\" \"%s\" %d)\n",
                   TypeName(w), Name(w), Handle(w));
    return FALSE;
  }
  // Removal does not depend on whether this call did the adding. A memory GC without overlay state
  // is taken off even if its surface was present beforehand, unless it belongs to the window's own
  // display as ShownOnly defines it.
  if (mem && !__WmGetGCOverlayState(hGC) && ShownOnly(hGC, w)) _WmRemoveOverlay(hGC);
  SysDebugPrintf(WM_CODE_TRACE,
                 rectForm ? "WmShowGCRectArea: show area[%d].(\"%s\" \"%s\" %d) \n"
                          : "WmShowGC: show area[%d].(\"%s\" \"%s\" %d) \n",
                 hGC, TypeName(w), Name(w), Handle(w));
  return TRUE;
}

// Holds the core's GC lock for a show call.
class GcLock {
 public:
  // Locks on construction and unlocks when the scope ends, so every early return in the show
  // functions releases the lock.
  explicit GcLock(HGC h) : h_(h) { __WmLockGC(h_); }
  ~GcLock() { __WmUnlockGC(h_); }

 private:
  HGC h_;
};

}  // namespace

// ---- Creating and deleting -------------------------------------------------------------------
HGC __WmCreateWindowGC(HWIN hWin, const char* file, int line) {
  return CreateWindowGCCommon(hWin, false, 0, 0, 0, 0, file, line);
}
HGC __WmCreateWindowSubGC(HWIN hWin, INT32 x, INT32 y, INT32 w, INT32 h, const char* file,
                          int line) {
  return CreateWindowGCCommon(hWin, true, x, y, w, h, file, line);
}
HGC __WmCreateClientGC(HWIN hWin, const char* file, int line) {
  return CreateClientGCCommon(hWin, false, 0, 0, 0, 0, file, line);
}
HGC __WmCreateClientSubGC(HWIN hWin, INT32 x, INT32 y, INT32 w, INT32 h, const char* file,
                          int line) {
  return CreateClientGCCommon(hWin, true, x, y, w, h, file, line);
}

// The 16 is only reached when the handle has no window, and the creators refuse such a handle
// afterwards, so no buffer is made with it.
static INT32 DepthOf(HWIN hWin) {
  CWmWindow* w = Mgr()->GetWindow(hWin);
  return w != nullptr ? w->GetBitsPerPixel() : 16;
}

HGC __WmCreateWindowMemGC(HWIN hWin, const char* file, int line) {
  return __WmCreateWindowMemGCInternal(hWin, DepthOf(hWin), file, line);
}
HGC __WmCreateClientMemGC(HWIN hWin, const char* file, int line) {
  return __WmCreateClientMemGCInternal(hWin, DepthOf(hWin), file, line);
}
HGC __WmCreateWindowSubMemGC(HWIN hWin, INT32 x, INT32 y, INT32 w, INT32 h, const char* file,
                             int line) {
  return __WmCreateWindowSubMemGCInternal(hWin, DepthOf(hWin), x, y, w, h, file, line);
}
HGC __WmCreateClientSubMemGC(HWIN hWin, INT32 x, INT32 y, INT32 w, INT32 h, const char* file,
                             int line) {
  return __WmCreateClientSubMemGCInternal(hWin, DepthOf(hWin), x, y, w, h, file, line);
}
HGC __WmCreateWindowMemGCInternal(HWIN hWin, INT32 bpp, const char* file, int line) {
  return CreateMemGCCommon(MEM_WINDOW, hWin, bpp, 0, 0, 0, 0, file, line);
}
HGC __WmCreateClientMemGCInternal(HWIN hWin, INT32 bpp, const char* file, int line) {
  return CreateMemGCCommon(MEM_CLIENT, hWin, bpp, 0, 0, 0, 0, file, line);
}
HGC __WmCreateWindowSubMemGCInternal(HWIN hWin, INT32 bpp, INT32 x, INT32 y, INT32 w, INT32 h,
                                     const char* file, int line) {
  return CreateMemGCCommon(MEM_WINDOW_SUB, hWin, bpp, x, y, w, h, file, line);
}
HGC __WmCreateClientSubMemGCInternal(HWIN hWin, INT32 bpp, INT32 x, INT32 y, INT32 w, INT32 h,
                                     const char* file, int line) {
  return CreateMemGCCommon(MEM_CLIENT_SUB, hWin, bpp, x, y, w, h, file, line);
}
HGC __WmCreateWindowOverlayGC(HWIN hWin, const char* file, int line) {
  return CreateMemGCCommon(MEM_OVERLAY, hWin, DepthOf(hWin), 0, 0, 0, 0, file, line);
}

// Deletes a context and lowers its window's GC count. A window's current overlay GC goes only when
// bOverlay is set. A context of a root window, or of a window without a main window, is refused.
// One whose window is gone skips these window checks and is simply deleted.
BOOL __WmDeleteGC(HGC hGC, BOOL bOverlay, const char* freeFile, int freeLine) {
  if (!REQUIRE_TEXT(WmVerifyGC(hGC), "WmVerifyGC(hGC)")) return FALSE;
  CWmWindow* w = WindowOf(hGC);
  if (w != nullptr) {
    if (hGC == w->GetOverlayGC() && !bOverlay) {
      SysDebugPrintf(WM_CODE_LOG, "WmDeleteGC: hGC[%d] WINDOW_STATE_OVERLAY_ENABLE\n", hGC);
      return FALSE;
    }
    if (Mgr()->IsRootWindow(w->GetHandle()) || Mgr()->GetMainWindowHandle(w->GetHandle()) == -1) {
      SysDebugPrintf(WM_CODE_LOG, "WmDeleteGC: this Window is INVALID\n");
      return FALSE;
    }
    CountGc(w, -1);
  }
  // The final word is the core's: it can still refuse, which is logged as a base GC that cannot be
  // deleted.
  if (__WmDeleteGCA(hGC, freeFile, freeLine)) {
    SysDebugPrintf(WM_CODE_TRACE, "WmDeleteGC: delete GC [%d].\n", hGC);
    return TRUE;
  }
  SysDebugPrintf(WM_CODE_LOG, "WmDeleteGC: cannot delete BaseGC(\"%s\" \"%s\" %d)\n", TypeName(w),
                 Name(w), Handle(w));
  return FALSE;
}

BOOL WmDeleteAllGCs() { return __WmDeleteAllGCs() ? TRUE : FALSE; }

// ---- Showing ------------------------------------------------------------------------------------
BOOL WmShowGC(HGC hGC) {
  // The lock is taken before the handle is even checked, so the check and the show both happen
  // under it.
  GcLock lock(hGC);
  if (!WmIsGCValid(hGC)) {
    SysDebugPrintf(WM_CODE_LOG, "WmShowGC :GC handle is invalid!\n");
    return FALSE;
  }
  CWmWindow* w = WindowOf(hGC);
  SysDebugPrintf(WM_CODE_TRACE, "WmShowGC: show GC (\"%s \"%s \"%s\" %d) \n", HandlerName(w),
                 TypeName(w), Name(w), Handle(w));
  // In asynchronous mode nothing is drawn here. The call posts a show event for the whole screen,
  // and its answer tells whether the posting worked. The screen is validated before it indexes the
  // array.
  if (w != nullptr && ValidScreen(w->GetDestinationScreen()) &&
      gShowAsyncMode[w->GetDestinationScreen()].bAsyncMode)
    return WmSendShowEvent(w->GetDestinationScreen());
  return ShowThroughCore(hGC, w, false, 0, 0, 0, 0);
}

BOOL WmShowGCEx(HGC hGC, BOOL force) {
  // Delegating before the lock object exists means WmShowGC takes the lock once, rather than a
  // second time inside this call.
  if (!force) return WmShowGC(hGC);
  GcLock lock(hGC);
  if (!WmIsGCValid(hGC)) {
    SysDebugPrintf(WM_CODE_LOG, "WmShowGCEx :GC handle is invalid!\n");
    return FALSE;
  }
  if (!REQUIRE_TEXT(WmVerifyGC(hGC), "WmVerifyGC(hGC)")) return FALSE;
  CWmWindow* w = WindowOf(hGC);
  // A forced show is turned down for a context of an ordinary window, meaning one that is not a
  // root and has a main window. It continues for contexts with no valid window, and never looks at
  // the asynchronous mode.
  if (w != nullptr && !Mgr()->IsRootWindow(w->GetHandle()) &&
      Mgr()->GetMainWindowHandle(w->GetHandle()) != -1)
    return FALSE;
  return ShowThroughCore(hGC, w, false, 0, 0, 0, 0);
}

BOOL WmShowGCRectArea(HGC hGC, INT32 x, INT32 y, INT32 wd, INT32 ht) {
  GcLock lock(hGC);
  if (!WmIsGCValid(hGC)) {
    SysDebugPrintf(WM_CODE_LOG, "WmShowGCRectArea :GC handle is invalid!\n");
    return FALSE;
  }
  CWmWindow* w = WindowOf(hGC);
  SysDebugPrintf(WM_CODE_TRACE, "WmShowGC: show GC (\"%s \"%s \"%s\" %d) \n", HandlerName(w),
                 TypeName(w), Name(w), Handle(w));
  if (w != nullptr) {
    // A root window is given no main window here, so a context that belongs to a root is refused
    // by the visibility test just below, as is one whose main window is hidden.
    CWmWindow* main = Mgr()->IsRootWindow(w->GetHandle())
                          ? nullptr
                          : Mgr()->GetWindow(Mgr()->GetMainWindowHandle(w->GetHandle()));
    if (main == nullptr || !main->GetIsVisible()) {
      SysDebugPrintf(WM_CODE_LOG,
                     "WmShowGC: this Window is not a visible window(\"%s\" \"%s\" %d)\n",
                     TypeName(w), Name(w), Handle(w));
      return FALSE;
    }
    if (ValidScreen(w->GetDestinationScreen()) &&
        gShowAsyncMode[w->GetDestinationScreen()].bAsyncMode)
      return WmSendShowEvent(w->GetDestinationScreen());
  }
  // A context without its own memory needs either direct screen mode or a surface that is already
  // on the screen.
  if (!__WmGetGCMemMode(hGC) && !WmIsGCDirectScreenMode(hGC) && !_WmIsOverlayAdded(hGC)) {
    SysDebugPrintf(
        WM_CODE_LOG,
        "WmShowGCRectArea:  cannot show this GC(\"%s\" \"%s\" %d). overlay surface is not "
        "added to screen\n",
        TypeName(w), Name(w), Handle(w));
    return FALSE;
  }
  return ShowThroughCore(hGC, w, true, x, y, wd, ht);
}

BOOL WmShowScreenRectArea(WmScreen screen, INT32 x, INT32 y, INT32 wd, INT32 ht) {
  CWmWindowManager* m = Mgr();
  // The area is shown through the main frame GC of the topmost visible main window on that screen;
  // without such a window there is nothing to show.
  const HWIN hTop = m->GetTopVisibleMainWindow(screen, FALSE);
  CWmWindow* top = m->GetWindow(hTop);
  if (top == nullptr) return FALSE;
  const HGC hGC = top->GetMainFrameGC();
  if (!REQUIRE_TEXT(WmVerifyGC(hGC), "WmVerifyGC( hGC )")) return FALSE;
  GcLock lock(hGC);
  const INT32 scn = __WmGetScnMgrScreenMode(screen);
  const HSurface surf = __WmGetSurfaceHandle(hGC);
  if (!ScnMgrIsSurfaceAdded(scn, surf)) {
    // The surface is added normally when the screen has none, or when the topmost one has equal or
    // higher priority. With a topmost priority of 5, a surface of 3 or 5 is added, while one of 7
    // takes the insert branch.
    const HSurface topSurf = ScnMgrGetTopMostSurface(scn);
    if (topSurf == -1 ||
        ScnMgrGetSurfacePriority(scn, topSurf) >= ScnMgrGetSurfacePriority(scn, surf)) {
      if (ScnMgrAddSurface(scn, surf) != SCN_MGR_SUCCESS) {
        SysDebugPrintf(WM_CODE_LOG, "WmShowScreenRectArea : ScnMgrAddSurface(%d,%d) has failed.\n",
                       scn, surf);
        return FALSE;
      }
    } else if (ScnMgrInsertSurface(scn, surf, -1, 0) != SCN_MGR_SUCCESS) {
      SysDebugPrintf(WM_CODE_LOG,
                     "WmShowScreenRectArea : ScnMgrInsertSurface(%d,%d,%d) has failed.\n", scn,
                     surf, -1);
      return FALSE;
    }
  }
  // Asynchronous mode is looked at only after the surface has been put on the screen, so it is
  // already there when the posted event is handled.
  if (ValidScreen(screen) && gShowAsyncMode[screen].bAsyncMode) return WmSendShowEvent(screen);
  if (!_WmShowScreenRectArea(hGC, x, y, wd, ht)) {
    SysDebugPrintf(WM_CODE_LOG, "WmShowScreenRectArea: cannot show this area(%d %d %d %d)\n", x, y,
                   wd, ht);
    return FALSE;
  }
  if (__WmGetGCMemMode(hGC) && !__WmGetGCOverlayState(hGC) && ShownOnly(hGC, top))
    _WmRemoveOverlay(hGC);
  SysDebugPrintf(WM_CODE_TRACE, "WmShowScreenRectArea: show area.(%d %d %d %d)\n", x, y, wd, ht);
  return TRUE;
}

BOOL __WmShowMainFrmbufGC(HGC hMainFrmGC, INT32 x, INT32 y, INT32 wd, INT32 ht) {
  if (!REQUIRE_TEXT(WmVerifyGC(hMainFrmGC), "WmVerifyGC( hMainFrmGC )")) return FALSE;
  GcLock lock(hMainFrmGC);
  CWmWindow* w = WindowOf(hMainFrmGC);
  // Without a valid window, the screen recorded in the GC's table entry is used. The handle was
  // verified above, so the entry can be read.
  const WmScreen screen = w != nullptr ? w->GetDestinationScreen() : gpTblGC[hMainFrmGC]->screen;
  const INT32 scn = __WmGetScnMgrScreenMode(screen);
  // This only writes a log entry; the show goes on regardless. Windows of the PRIOR_MAIN style are
  // exempt from the message.
  if ((w == nullptr || w->GetAuxiliaryWindowType() != WINDOW_INTERNAL_STYLE_PRIOR_MAIN) &&
      !ScnMgrIsSurfaceAdded(scn, __WmGetSurfaceHandle(hMainFrmGC)))
    SysDebugPrintf(WM_CODE_LOG,
                   "__WmShowMainFrmbufGC : screen, surface(%d,%d) window(%d) is not added. Please "
                   "call WmDrawWindow for main window and call WmShowWindow!!.\n",
                   scn, __WmGetSurfaceHandle(hMainFrmGC), Handle(w));
  if (ValidScreen(screen) && gShowAsyncMode[screen].bAsyncMode) return WmSendShowEvent(screen);
  if (_WmShowScreenRectArea(hMainFrmGC, x, y, wd, ht)) {
    SysDebugPrintf(WM_CODE_TRACE, "__WmShowMainFrmbufGC: show area.(%d %d %d %d)\n", x, y, wd, ht);
    return TRUE;
  }
  SysDebugPrintf(WM_CODE_LOG, "__WmShowMainFrmbufGC: cannot show this area(%d %d %d %d)\n", x, y,
                 wd, ht);
  return FALSE;
}

// ---- Asynchronous show -------------------------------------------------------------------------
BOOL WmSetAsyncShowMode(WmScreen screen, BOOL bSet) {
  if (!ValidScreen(screen)) return FALSE;
  __WmAsyncShowMode& s = gShowAsyncMode[screen];
  // Turning the mode off while shows are still counted posts one more event, so the last drawing
  // is not left unshown. With a count of 2 it becomes 3, and WmIsAsyncShowMode keeps answering
  // TRUE until the count is cleared.
  if (s.bAsyncMode && !bSet && s.cntEvent > 0) WmSendShowEvent(screen);
  s.bAsyncMode = bSet;
  return TRUE;
}

BOOL WmIsAsyncShowMode(WmScreen screen) {
  if (!ValidScreen(screen)) return FALSE;
  // Reports TRUE after the mode has been turned off, too, as long as posted shows are still
  // counted.
  return gShowAsyncMode[screen].bAsyncMode || gShowAsyncMode[screen].cntEvent != 0 ? TRUE : FALSE;
}

BOOL WmClearAsyncShowCount(WmScreen screen) {
  if (!ValidScreen(screen)) return FALSE;
  // Only the count restarts. The last id is kept, so ids go on rising and a late event can still
  // be told from a newer one.
  gShowAsyncMode[screen].cntEvent = 0;
  return TRUE;
}

UINT32 WmGetLastAsyncShowEvent(WmScreen screen) {
  return ValidScreen(screen) ? gShowAsyncMode[screen].idLast : 0;
}

BOOL __WmSetAsyncShowCount(WmScreen screen) {
  if (!ValidScreen(screen)) return FALSE;
  // The count and the id move together here, but only the count is ever reset.
  ++gShowAsyncMode[screen].cntEvent;
  ++gShowAsyncMode[screen].idLast;
  return TRUE;
}

BOOL __WmHasAsyncShowEvent(WmScreen screen) {
  return ValidScreen(screen) && gShowAsyncMode[screen].cntEvent > 0 ? TRUE : FALSE;
}

// Posts a notify event that asks for the screen to be shown. An event already waiting does not
// stop a new one; it only adds a trace line. The receiver can compare the id in param2 with
// WmGetLastAsyncShowEvent to see whether a newer show has been posted.
BOOL WmSendShowEvent(WmScreen screen) {
  if (!ValidScreen(screen)) return FALSE;
  if (__WmHasAsyncShowEvent(screen))
    SysDebugPrintf(WM_CODE_TRACE, "WmSendShowEvent: show(%d)last id(%d) has event .\n", screen,
                   (int)gShowAsyncMode[screen].idLast);
  // This must run before the event is filled in, because param2 carries the new id: with a last id
  // of 7, the event goes out with 8.
  __WmSetAsyncShowCount(screen);
  WmEvent e;
  // Clears every field first, since only the notify members needed here are set afterwards.
  memset(&e, 0, sizeof(e));
  e.notify.type = EV_NOTIFY;
  e.notify.id = WM_SHOW_EVENT_ID;
  // The event is addressed to the handler registered under this name rather than to a window,
  // hence the -1 for both window handles.
  e.notify.hDestEventHandler = WmGetEventHandlerByName("WindowSet");
  e.notify.hDestWindow = -1;
  e.notify.hSrcWindow = -1;
  e.notify.nType = EV_SHOW;
  e.notify.nSubType = WM_SHOW_EVENT_SUBTYPE;
  e.notify.param1 = (ULONG)screen;
  e.notify.param2 = (ULONG)gShowAsyncMode[screen].idLast;
  // A show event that cannot be posted is a failed show, not a pending one.
  if (!WmSendEvent(&e)) {
    SysDebugPrintf(WM_CODE_LOG, "WmSendShowEvent: show(%d)id(%d) cannot be posted.\n", screen,
                   (int)gShowAsyncMode[screen].idLast);
    return FALSE;
  }
  SysDebugPrintf(WM_CODE_TRACE, "WmSendShowEvent: show(%d)id(%d).\n", screen,
                 (int)gShowAsyncMode[screen].idLast);
  return TRUE;
}

// ---- Main frame buffers
// --------------------------------------------------------------------------
BOOL __WmGrpAllocFrmbuf(HWIN hWin, INT32 bitsPerPixel) {
  CWmWindow* w = Checked(hWin);
  if (w == nullptr) return FALSE;
  const WmRect& a = w->GetAbsRect();
  SysDebugPrintf(WM_CODE_TRACE, "_WmGrpAllocFrmbuf: x-%d, y-%d, w-%d, h-%d, (\"%s\" \"%s\" %d)\n",
                 a.x, a.y, a.w, a.h, TypeName(w), Name(w), hWin);
  const WmInternalStyle style = w->GetAuxiliaryWindowType();
  HGC h;
  if (style == WINDOW_INTERNAL_STYLE_MAIN || style == WINDOW_INTERNAL_STYLE_PRIOR_MAIN ||
      style == WINDOW_INTERNAL_STYLE_POPUP) {
    h = __WmCreateMainFrmbufGC(w->GetDestinationScreen(), bitsPerPixel, __FILE__, __LINE__);
    w->SetMainFrameGC(h);
  } else {
    h = __WmCreateWindowOverlayGC(hWin, __FILE__, __LINE__);
    // The same GC is stored as overlay and as main frame. That equality is the mark
    // __WmGetOverlayGC looks for when it searches for a window with its own buffer.
    w->SetOverlayGC(h);
    w->SetMainFrameGC(h);
    WmRect r;
    if (WmGetGCRect(h, &r)) __WmSetOverlayGCRect(h, &r);
  }
  COLOR* buf = WmGetGCFrmbuf(h);
  w->SetMainGraphicBuffer(buf);
  // Needed for the main frame GC, which was created without a window handle. For the overlay GC it
  // repeats the value its creator has already set.
  __WmSetWindowHandle(h, hWin);
  if (buf == nullptr) {
    SysDebugPrintf(WM_CODE_LOG,
                   "_WmGrpAllocFrmbuf: cannot allocate framebuffer memory(\"%s\" \"%s\" %d)\n",
                   TypeName(w), Name(w), hWin);
    return FALSE;
  }
  return TRUE;
}

BOOL _WmGrpFreeFrmbuf(HWIN hWin) {
  CWmWindow* w = Checked(hWin);
  if (w == nullptr) return FALSE;
  const HGC h = w->GetMainFrameGC();
  // The TRUE is required: for a window with its own buffer the main frame GC is also its overlay
  // GC, and the deletion would be refused without it.
  if (WmIsGCValid(h)) __WmDeleteGC(h, TRUE, __FILE__, __LINE__);
  // The GC's pixels are gone: no part of the window keeps pointing at them.
  if (w->GetOverlayGC() == h) w->SetOverlayGC(-1);
  // The handle was read into h before the deletion, so the overlay comparison above still works,
  // and the window's fields can be reset afterwards.
  w->SetMainFrameGC(-1);
  w->SetMainGraphicBuffer(nullptr);
  SysDebugPrintf(WM_CODE_TRACE, "_WmGrpFreeFrmbuf: _WmDeleteOverlayGC. \n");
  return TRUE;
}

// Hands out the pixels of the main window that hWin belongs to, not those of hWin itself. The
// output is written only on success; an invalid window, a root window or a main window without a
// buffer leaves it untouched.
BOOL _WmGrpGetFrmbuf(HWIN hWin, COLOR** pFrmbuf) {
  CWmWindowManager* m = Mgr();
  if (pFrmbuf == nullptr || !m->IsWindowValid(hWin) || m->IsRootWindow(hWin)) return FALSE;
  CWmWindow* main = m->GetWindow(m->GetMainWindowHandle(hWin));
  if (main == nullptr || main->GetMainGraphicBuffer() == nullptr) return FALSE;
  *pFrmbuf = main->GetMainGraphicBuffer();
  return TRUE;
}

// TRUE only when hWin lies directly below a root window and hGC is its main frame GC; for a child
// window it is FALSE even if the handles match.
BOOL _WmIsGCMainFrmbufGCEx(HGC hGC, HWIN hWin) {
  CWmWindow* w = Mgr()->GetWindow(hWin);
  return w != nullptr && ParentIsRoot(hWin) && hGC == w->GetMainFrameGC() ? TRUE : FALSE;
}

// The blend reaches only a window directly below a root. For other windows nothing is changed, and
// the answer is TRUE all the same.
BOOL WmSetMainWindowColorBlend(HWIN hWin, BOOL bBlend, COLOR32 color, INT32 level) {
  CWmWindow* w = Mgr()->GetWindow(hWin);
  if (w != nullptr && ParentIsRoot(hWin))
    WmSetGCSurfaceColorBlend(w->GetMainFrameGC(), bBlend, color, level);
  return TRUE;
}

static INT32 MainFrameSize(HWIN hWin, bool width) {
  // Size of the main window's frame buffer for any window below it. The answer is 0 for an invalid
  // or root window, or when the rectangle cannot be read.
  CWmWindowManager* m = Mgr();
  if (!m->IsWindowValid(hWin) || m->IsRootWindow(hWin)) return 0;
  CWmWindow* main = m->GetWindow(m->GetMainWindowHandle(hWin));
  WmRect r;
  if (main == nullptr || !WmGetGCFrmbufRect(main->GetMainFrameGC(), &r)) return 0;
  return width ? r.w : r.h;
}

INT32 WmGetMainFrameBufferWidth(HWIN hWin) { return MainFrameSize(hWin, true); }
INT32 WmGetMainFrameBufferHeight(HWIN hWin) { return MainFrameSize(hWin, false); }

// ---- Overlay GCs of a window
// -----------------------------------------------------------------------
HGC __WmGetOverlayGC(HWIN hWin) {
  CWmWindowManager* m = Mgr();
  if (Checked(hWin) == nullptr) return -1;
  for (HWIN h = hWin; m->IsWindowValid(h);
       h = m->GetParentWindowHandle(WINDOWTREE_CREATE_ORDER, h)) {
    CWmWindow* w = m->GetWindow(h);
    if (w->GetAuxiliaryWindowType() != WINDOW_INTERNAL_STYLE_NORMAL) break;
    if (WmIsGCValid(w->GetOverlayGC()) && w->GetOverlayGC() == w->GetMainFrameGC())
      return w->GetOverlayGC();
  }
  return -1;
}

HGC __WmGetOverlayWindowGC(HWIN hWin, const char* file, int line) {
  // The overlay GC exists already: the caller's place is not recorded.
  (void)file;
  (void)line;
  // Looks at this window alone, without climbing to its parents, and can return an overlay GC that
  // is not the main frame GC.
  CWmWindow* w = Checked(hWin);
  return w != nullptr ? w->GetOverlayGC() : -1;
}

BOOL _WmGetOverlayWindowFrmbuf(HWIN hWin, const char* file, int line) {
  if (Checked(hWin) == nullptr) return FALSE;
  SysDebugPrintf(WM_CODE_TRACE, "_WmGetOverlayWindowFrmbuf : (\"%s\" \"%s\" %d)\n", "", file, line);
  return TRUE;
}

// ---- Attributes and diagnostics -----------------------------------------------------------------
BOOL __WmInitWmGCAttrib(WmGCAttrib* pGcAttrib, HWIN hWin) {
  CWmWindow* w = Mgr()->GetWindow(hWin);
  // On failure the structure is left untouched, so the caller must have passed a window that
  // exists if it goes on to use the attributes.
  if (pGcAttrib == nullptr || w == nullptr) return FALSE;
  WmGCAttrib& a = *pGcAttrib;
  // Members not assigned below, such as the background bitmap when the window has none, stay zero.
  memset(&a, 0, sizeof(a));
  a.rop = ROP_COPY;
  a.bAntialiasing = FALSE;
  a.lineWidth = 1;
  a.lineType = LINE_SOLID;
  a.dotLine = WmDotLine{1, 1};
  a.dashLine = 0;
  a.bgColor = w->GetBgColor();
  a.fgColor = w->GetFgColor();
  a.hFont = w->PeekFont();
  a.lineShape = LINE_SHAPE_ROUND;
  a.bUsedTrnsprBgForGC = w->GetUseTransparentBgForGC();
  if (w->GetBmWindowBg() != nullptr) {
    a.pbmWindowBg = w->GetBmWindowBg();
    // The bitmap may belong to another window. Its origin is then that window's, so a child draws
    // the part of the picture lying behind it. With the owner at (0,40) and a 240x320 bitmap, the
    // rectangle is (0,40,240,320). If the owner is gone, this window's own position is used.
    CWmWindow* owner = Mgr()->GetWindow(w->GetWinOfBmWindowBg());
    const WmRect& oa = owner != nullptr ? owner->GetAbsRect() : w->GetAbsRect();
    a.rcBmWindowBg = WmRect{oa.x, oa.y, a.pbmWindowBg->rectW, a.pbmWindowBg->rectH};
  }
  a.bitsPerPixel = w->GetBitsPerPixel();
  a.bAlphablending = w->GetUseAlphablending();
  a.alphaLevel = 255;
  a.fgOpacityLevel = w->GetFgOpacityLevel(FALSE);
  a.bgOpacityLevel = w->GetBgOpacityLevel(FALSE);
  a.colorReplacement = w->GetReplacementColor();
  a.hVGE = -1;
  return TRUE;
}

BOOL WmSetAlphaPaletteInfo(INT32 id, INT32 color, INT32 level) {
  SysDebugPrintf(WM_CODE_TRACE, "WmSetAlphaPaletteInfo : id[%d] color[%d] level[%d]\n", id, color,
                 level);
  return TRUE;
}

BOOL WmSetAlphaPaletteMode(BOOL bMode) {
  SysDebugPrintf(WM_CODE_TRACE, "WmSetAlphaPaletteMode : %d\n", bMode);
  return TRUE;
}

void _WmPrintGCInfo(UINT32 code, HGC hGC) {
  // The range test protects the table lookup below. A handle in range with no live GC is still
  // printed, with -1 for window and surface and 0 for the memory flag.
  if (hGC < 0 || hGC >= WM_GC_COUNT_MAX) {
    SysDebugPrintf(code, "_WmPrintGCInfo: Out of handle range %d\n", hGC);
    return;
  }
  const WmGC* gc = WmIsGCValid(hGC) ? gpTblGC[hGC] : nullptr;
  SysDebugPrintf(code, "_WmPrintGCInfo: hGC [%d], hWin [%d] hSurf [%d] bMemGC [%d] \n", hGC,
                 gc != nullptr ? gc->hWin : -1, gc != nullptr ? gc->hSurface : -1,
                 gc != nullptr ? gc->bMemGC : 0);
}

void _WmPrintAllGCInfo(UINT32 code) {
  // Walks every slot of the table, so the cost does not depend on how many contexts are alive;
  // empty slots print nothing.
  for (HGC h = 0; h < WM_GC_COUNT_MAX; ++h)
    if (WmIsGCValid(h)) _WmPrintGCInfo(code, h);
}

// Lets the window system install the hook table at its start, before any window has been given
// graphics. Calling it again changes nothing while the table is in place.
BOOL __WmInstallGraphicsHooks() {
  EnsureWindowHooks();
  return TRUE;
}
