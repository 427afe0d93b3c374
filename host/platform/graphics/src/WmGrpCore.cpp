// The graphics core: start and end, the table of 200 graphics contexts with
// the base GC of each screen, memory, window and screen GCs, frame-buffer
// GCs over a caller's pixels, their set-up calls,
// the GC and window locks, the overlay list of each screen (the screen
// manager's surface list of the screen), overlay drawing of a GC above
// every overlay, the surfaces of memory GCs, the
// GC in vector mode that the vector layer draws into, and the show calls
// that hand an area to the screen manager.
//
// Relies on the screen manager (ScnMgr.cpp) and its display layer, the
// memory manager (GC records and pixel buffers from the platform heap,
// recorded with the creator's file and line), the OS layer (the two
// recursive locks), the system base (debug print, LCD configuration) and
// the board's panel (the main display's scan rotation).
#include <algorithm>
#include <cstring>

#include "GrpInternal.h"
#include "MemMgr.h"
#include "OsAL.h"
#include "SysConfig.h"
#include "graphics/WmTextObj.h"
#include "panel/Panel.h"

// Hands out graphics contexts as indices into this table and turns drawing and show requests on
// them into pixel buffers and screen-manager surfaces. A memory GC owns a buffer and a surface; a
// window GC owns neither and borrows the surface of another GC, at first the base GC of its
// screen, whose buffer is looked up through the surface's owner at the time of use. Drawing
// resolves its buffer and clip box through GetTarget, and show calls map a GC area to the screen
// before handing it on. Started runs the set-up on the first lookup, and GC deletion clears
// references other records hold to the deleted surface.
WmGC* gpTblGC[WM_GC_COUNT_MAX];

namespace grp {

GrpScreen gScreens[WM_GRP_SCREEN_COUNT];

namespace {

bool gStarted = false;
// Set while the set-up runs, so that calls to Gc from within it find the table instead of starting
// a second set-up.
bool gStarting = false;
// A successful start leaves this alone and _WmGrpDestroyGraphics sets it back to SCREEN_0, so a
// screen can be selected before the graphics are up.
WmScreen gSelectedScreen = SCREEN_0;
// The GC switched into vector mode last (the vector layer draws into it), -1 for none.
HGC gVectorGC = -1;

// A recursive lock over an OS mutex; the depth is kept here so that an
// unlock without a lock answers FALSE without troubling the OS layer.
struct GrpLock {
  HMutex h;
  INT32 depth;
};
GrpLock gGcLock = {INVALID_HOBJ, 0};
GrpLock gWinLock = {INVALID_HOBJ, 0};

// Without a running OS no mutex is made and the handle stays invalid; Lock and Unlock then only
// count the depth. A mutex that already exists is kept.
void MakeLock(GrpLock* l, const char* name) {
  l->depth = 0;
  if (l->h == INVALID_HOBJ && __OsIsOsInitilized()) l->h = OsCreateMutexEx(name, MID_CRAYON);
}
void DropLock(GrpLock* l) {
  if (l->h != INVALID_HOBJ) OsDeleteMutex(l->h);
  l->h = INVALID_HOBJ;
  l->depth = 0;
}
BOOL Lock(GrpLock* l) {
  if (l->h != INVALID_HOBJ && !OsAcquireMutex(l->h)) return FALSE;
  // Counted after the mutex is held, so a failed acquire leaves the depth as it was.
  ++l->depth;
  return TRUE;
}
BOOL Unlock(GrpLock* l) {
  if (l->depth <= 0) return FALSE;
  // The count drops while the mutex is still held; after the release another thread may already be
  // changing it.
  --l->depth;
  if (l->h != INVALID_HOBJ) OsReleaseMutex(l->h);
  return TRUE;
}

ScnMgrColorFormat SurfaceFormat(WmGrpColorFormat f) {
  return f == GRP_COLOR_FORMAT_ARGB8888 ? SCN_MGR_COLOR_FORMAT_ARGB8888
                                        : SCN_MGR_COLOR_FORMAT_RGB565;
}

INT32 BytesPerPixel(WmGrpColorFormat f) { return f == GRP_COLOR_FORMAT_ARGB8888 ? 4 : 2; }

// Gives the lowest free index, so the handle of a deleted GC is soon handed out again and an old
// copy of it then names the new GC. Creators pass WM_GRP_SCREEN_COUNT as the start to keep clear
// of the base GCs' slots.
HGC FreeSlot(HGC from) {
  for (HGC h = from; h < WM_GC_COUNT_MAX; ++h)
    if (gpTblGC[h] == nullptr) return h;
  return -1;
}

// Enters the record into the table at once, with defaults of an opaque, one pixel wide, plain-copy
// window GC in RGB565. It has no surface yet; the caller sets the surface or buffer, the
// rectangles and the clips.
WmGC* NewRecord(HGC h, WmScreen screen, const char* file, int line) {
  WmGC* gc = static_cast<WmGC*>(MemAllocTraceEx(HEAP_APP, sizeof(WmGC), file, line));
  if (gc == nullptr) return nullptr;
  // Zero makes the flags FALSE and the pointers null; the -1 values below are needed because 0 is
  // a real handle.
  std::memset(gc, 0, sizeof(WmGC));
  gc->screen = screen;
  gc->hWin = -1;
  gc->hSurface = -1;
  gc->hOverlayBoundSurface = -1;
  gc->createType = GRP_WINDOW_GC;
  gc->colorFormat = GRP_COLOR_FORMAT_RGB565;
  gc->overlayPriority = WM_OVERLAY_FG_USER;
  gc->mergeType = SCN_MGR_MERGE_OVERWRITE;
  gc->allocFile = file;
  gc->allocLine = line;
  gc->attrib.rop = ROP_COPY;
  gc->attrib.lineWidth = 1;
  gc->attrib.dotLine = WmDotLine{1, 1};
  gc->attrib.alphaLevel = 255;
  gc->attrib.fgOpacityLevel = 255;
  gc->attrib.bgOpacityLevel = 255;
  gc->attrib.hVGE = -1;
  gc->attrib.bitsPerPixel = 16;
  gpTblGC[h] = gc;
  return gc;
}

// Frees a GC and cuts what still refers to it. It reads the table directly rather than through Gc,
// so it does not trigger the set-up. Pixels are freed for memory GCs only; those of a GC over a
// caller's buffer remain the caller's.
void FreeRecord(HGC h) {
  WmGC* gc = gpTblGC[h];
  if (gc == nullptr) return;
  if (gc->bMemGC) {
    // Window GCs that drew into these pixels draw nowhere from now on.
    for (WmGC* other : gpTblGC)
      if (other != nullptr && other != gc && !other->bMemGC && other->hSurface == gc->hSurface)
        other->hSurface = -1;
    // A GC lifted above the overlays from these pixels has nowhere to go back to.
    for (WmGC* other : gpTblGC)
      if (other != nullptr && other != gc && other->bOverlayGC &&
          other->hOverlayBoundSurface == gc->hSurface)
        other->hOverlayBoundSurface = -1;
    // The surface goes before the buffers it reads from and before the record, since its merge
    // value may point into the record (see ApplyMerge).
    ScnDestroySurface(gc->hSurface);
    if (gc->pBuffer != nullptr) MemFree(gc->pBuffer);
    if (gc->pPackBuffer != nullptr) MemFree(gc->pPackBuffer);
  }
  // Without this the standard overlay of a screen would name whichever GC takes the slot next.
  for (GrpScreen& s : gScreens)
    if (s.hStandard == h) s.hStandard = -1;
  if (gVectorGC == h) gVectorGC = -1;
  gpTblGC[h] = nullptr;
  MemFree(gc);
}

// A GC with its own buffer and surface in slot h (not added to its screen).
HGC MakeMemGC(HGC h, WmScreen screen, INT32 bpp, INT32 x, INT32 y, INT32 w, INT32 hgt,
              const char* file, int line) {
  const WmGrpColorFormat f = bpp == 32 ? GRP_COLOR_FORMAT_ARGB8888 : GRP_COLOR_FORMAT_RGB565;
  WmGC* gc = NewRecord(h, screen, file, line);
  if (gc == nullptr) return -1;
  // The cast makes the product a size_t: 240 x 320 pixels at 16 bits give 153600 bytes.
  const size_t bytes = (size_t)w * hgt * BytesPerPixel(f);
  gc->pBuffer = MemAllocTraceEx(HEAP_APP, bytes, file, line);
  if (gc->pBuffer == nullptr) {
    // bMemGC is still FALSE here, so FreeRecord leaves out the surface and buffer part and frees
    // just the record.
    FreeRecord(h);
    return -1;
  }
  std::memset(gc->pBuffer, 0, bytes);
  // From here on FreeRecord also releases the buffer, which the surface failure below relies on.
  gc->bMemGC = TRUE;
  gc->createType = GRP_MEM_GC;
  gc->colorFormat = f;
  gc->bufW = w;
  gc->bufH = hgt;
  gc->rect = gc->absRect = WmRect{x, y, w, hgt};
  gc->frmbufRect = WmRect{0, 0, w, hgt};
  gc->clipSubRect = gc->clipRect = WmRect{0, 0, w, hgt};
  gc->srcRect = WmRect{0, 0, w, hgt};
  gc->attrib.bitsPerPixel = bpp == 32 ? 32 : 16;
  // The slot h is passed as the surface's owner; ScnOwner leads back from the surface to this
  // record, which is how window GCs find their pixels.
  gc->hSurface = ScnCreateSurface(ScnScreenOf(screen), SurfaceFormat(f), gc->pBuffer, w, hgt,
                                  gc->rect, gc->overlayPriority, h);
  if (gc->hSurface == -1) {
    FreeRecord(h);
    return -1;
  }
  return h;
}

// Makes the 16-bit GC as large as the screen whose surface the window GCs of that screen share.
// Its slot number equals the screen number, and its surface goes onto the screen's list at once.
bool MakeBase(WmScreen screen) {
  GrpScreen& s = gScreens[screen];
  s.w = SysGetLcdWidth(screen);
  s.h = SysGetLcdHeight(screen);
  s.hStandard = -1;
  const HGC h = (HGC)screen;  // slots 0 and 1
  if (MakeMemGC(h, screen, 16, 0, 0, s.w, s.h, __FILE__, __LINE__) == -1) return false;
  WmGC* gc = gpTblGC[h];
  gc->bBaseGC = TRUE;
  gc->createType = GRP_WINDOW_GC;
  gc->overlayPriority = GRP_BASE_PRIORITY;
  gc->bOverlayState = TRUE;
  // MakeMemGC created the surface with the ordinary user priority, so the base priority has to be
  // passed on here, before the surface is added to the list.
  ScnSetPriority(gc->hSurface, GRP_BASE_PRIORITY);
  s.hBase = h;
  // ValidScreen answers false for this screen until this is set.
  s.init = true;
  return ScnMgrAddSurface(ScnScreenOf(screen), gc->hSurface) == SCN_MGR_SUCCESS;
}

// The overlap of two rectangles, with width and height 0 when they miss or merely touch. For
// {0,0,100,50} and {90,40,30,30} it is {90,40,10,10}; for {0,0,100,50} and {100,0,10,10} it is
// {100,0,0,0}.
WmRect Intersect(const WmRect& a, const WmRect& b) {
  const INT32 x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  const INT32 x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
  if (x1 <= x0 || y1 <= y0) return WmRect{x0, y0, 0, 0};
  return WmRect{x0, y0, x1 - x0, y1 - y0};
}

// The owner of the buffer a GC draws into: itself for a memory GC, the
// owner of its surface otherwise.
WmGC* BufferOwner(const WmGC* gc) {
  if (gc->bMemGC) return const_cast<WmGC*>(gc);
  // Resolved on each call, so a window GC follows its owner to a new buffer after a resize or a
  // rotation; null when the surface has no owner any more.
  return Gc(ScnOwner(gc->hSurface));
}

// The screen area a GC-relative rectangle of gc shows on.
bool ScreenAreaOf(const WmGC* gc, const WmRect& rel, HSurface* pSurface, WmRect* pArea) {
  // Goes from GC coordinates to buffer coordinates and then to the screen. With srcRect at (0,200)
  // and the owner placed at (0,100), buffer row 210 shows on screen row 110. The outputs are
  // untouched when there is no owner.
  WmGC* owner = BufferOwner(gc);
  if (owner == nullptr) return false;
  // Buffer coordinates: a window GC lies at its rectangle, a memory GC at 0.
  WmRect vis = Intersect(
      rel, WmRect{0, 0, gc->bMemGC ? gc->bufW : gc->rect.w, gc->bMemGC ? gc->bufH : gc->rect.h});
  // clipRect is left out on purpose of showing: it limits drawing in GetTarget, while clipSubRect
  // limits both.
  vis = Intersect(vis, gc->clipSubRect);
  const INT32 ox = gc->bMemGC ? 0 : gc->rect.x, oy = gc->bMemGC ? 0 : gc->rect.y;
  WmRect buf{vis.x + ox, vis.y + oy, vis.w, vis.h};
  // Pixels of the buffer outside srcRect are not on the surface, so they have no place on the
  // screen.
  buf = Intersect(buf, owner->srcRect);
  // The owner's surface shows srcRect at its rectangle.
  *pArea = WmRect{buf.x - owner->srcRect.x + owner->rect.x,
                  buf.y - owner->srcRect.y + owner->rect.y, buf.w, buf.h};
  *pSurface = owner->hSurface;
  return pArea->w > 0 && pArea->h > 0;
}

bool ShowArea(HSurface h, WmRect area) {
  WmGC* owner = Gc(ScnOwner(h));
  if (owner == nullptr) return false;
  // An overlay showing part of its buffer displays a packed copy; this brings the copy up to date
  // with what was drawn since.
  SyncSurfaceInput(owner);
  const GrpScreen& s = gScreens[owner->screen];
  area = Intersect(area, WmRect{0, 0, s.w, s.h});
  // An area wholly off the screen needs no display, and counts as shown if the surface is on its
  // screen's list.
  if (area.w <= 0 || area.h <= 0) return ScnMgrIsSurfaceAdded(ScnScreenOf(owner->screen), h);
  return ScnDisplay(h, area);
}

// Copies merge type and dimming from the record to the surface's properties. For a colour key or a
// level the surface gets a pointer into the record, not a copy, so the record must outlive the
// surface. For other types the pointer already set stays.
void ApplyMerge(WmGC* gc) {
  ScnMgrSurfaceProperties* p = ScnProps(gc->hSurface);
  if (p == nullptr) return;
  p->mergeType = (ScnMgrMergeType)gc->mergeType;
  p->dimLevel = gc->dimLevel;
  p->pMergingValue = gc->mergeType == SCN_MGR_MERGE_CHROMAKEY ||
                             gc->mergeType == SCN_MGR_MERGE_CHROMAKEY_ALPHABLEND
                         ? static_cast<const void*>(&gc->mergeKey)
                     : gc->mergeType == SCN_MGR_MERGE_ALPHA_BLEND_VALUE
                         ? static_cast<const void*>(&gc->mergeLevel)
                         : p->pMergingValue;
}

}  // namespace

bool ValidScreen(WmScreen s) {
  return s >= SCREEN_0 && s < WM_GRP_SCREEN_COUNT && gScreens[s].init;
}

// The handle check the other calls go through: null for an index out of range or a free slot. It
// starts the graphics when needed, so the first call with an index in range may run the whole
// set-up.
WmGC* Gc(HGC h) {
  if (h < 0 || h >= WM_GC_COUNT_MAX || !Started()) return nullptr;
  return gpTblGC[h];
}

// Sets everything up once and answers whether it worked. The table is cleared first, then the
// screen manager starts, then the base GCs are made, as their surfaces need it. After a failure
// gStarted stays false and a later call tries again.
bool Started() {
  if (gStarted) return true;
  if (gStarting) return true;  // inside the start itself
  gStarting = true;
  std::memset(gpTblGC, 0, sizeof(gpTblGC));
  for (GrpScreen& s : gScreens) s = GrpScreen{false, 0, 0, -1, -1};
  bool ok = ScnStart();
  // Stops at the first screen that fails, and makes no more screens than either count allows.
  for (INT32 s = 0; ok && s < WM_GRP_SCREEN_COUNT && s < SYS_LCD_COUNT; ++s)
    ok = MakeBase((WmScreen)s);
  MakeLock(&gGcLock, "WmGCLock");
  MakeLock(&gWinLock, "WmWinLock");
  gStarting = false;
  if (!ok) {
    SysDebugPrintf(GRP_CODE, "_WmGrpInitGraphics: the screens cannot be set up\n");
    _WmGrpDestroyGraphics();
    return false;
  }
  gStarted = true;
  return true;
}

// Works out where a GC draws: the buffer, its stride in pixels, the GC's origin (ox, oy) and a
// clip box in buffer coordinates whose cx1 and cy1 lie one past the end. A GC at {10,20,100,50}
// with clipRect {90,0,30,10} gets the box 100..110 by 20..30. False means there is nothing to
// draw.
bool GetTarget(const WmGC* gc, Target* t) {
  if (gc->bExternBuffer) {
    // The caller's pixels: the GC lies at its rectangle of them.
    if (gc->pBuffer == nullptr) return false;
    t->pixels = static_cast<UINT8*>(gc->pBuffer);
    t->format = GRP_COLOR_FORMAT_RGB565;
    t->stride = gc->bufW;
    t->ox = gc->rect.x;
    t->oy = gc->rect.y;
    WmRect c = Intersect(WmRect{0, 0, gc->rect.w, gc->rect.h}, gc->clipSubRect);
    c = Intersect(c, gc->clipRect);
    // The last cut is against the buffer itself, so a GC rectangle reaching past the caller's
    // pixels does not lead to writes outside them.
    const WmRect b =
        Intersect(WmRect{c.x + t->ox, c.y + t->oy, c.w, c.h}, WmRect{0, 0, gc->bufW, gc->bufH});
    t->cx0 = b.x;
    t->cy0 = b.y;
    t->cx1 = b.x + b.w;
    t->cy1 = b.y + b.h;
    return b.w > 0 && b.h > 0;
  }
  WmGC* owner = BufferOwner(gc);
  if (owner == nullptr || owner->pBuffer == nullptr) return false;
  t->pixels = static_cast<UINT8*>(owner->pBuffer);
  t->format = owner->colorFormat;
  t->stride = owner->bufW;
  // A memory GC's rect is its place on the screen, not in its buffer, so its drawing origin is 0.
  t->ox = gc->bMemGC ? 0 : gc->rect.x;
  t->oy = gc->bMemGC ? 0 : gc->rect.y;
  WmRect c{0, 0, gc->bMemGC ? gc->bufW : gc->rect.w, gc->bMemGC ? gc->bufH : gc->rect.h};
  c = Intersect(c, gc->clipSubRect);
  c = Intersect(c, gc->clipRect);
  // The size of the owner's buffer counts here, not that of the screen, since a window GC may be
  // bound to a smaller surface.
  WmRect b =
      Intersect(WmRect{c.x + t->ox, c.y + t->oy, c.w, c.h}, WmRect{0, 0, owner->bufW, owner->bufH});
  t->cx0 = b.x;
  t->cy0 = b.y;
  t->cx1 = b.x + b.w;
  t->cy1 = b.y + b.h;
  return b.w > 0 && b.h > 0;
}

// Gives the surface the pixels of srcRect. A whole buffer is passed as it is; a part is copied
// out, because ScnSetInput takes a width and height but no stride. The copy does not follow later
// drawing, so this has to run again before each show.
void SyncSurfaceInput(WmGC* gc) {
  if (gc == nullptr || !gc->bMemGC) return;
  const WmRect& s = gc->srcRect;
  if (s.x == 0 && s.y == 0 && s.w == gc->bufW && s.h == gc->bufH) {
    ScnSetInput(gc->hSurface, gc->pBuffer, gc->bufW, gc->bufH);
    return;
  }
  const INT32 bpp = BytesPerPixel(gc->colorFormat);
  if (gc->pPackBuffer == nullptr) {
    // Sized for the whole buffer, so that another srcRect inside it fits without a new allocation.
    // When it cannot be had, the surface keeps its former input.
    gc->pPackBuffer = static_cast<COLOR*>(
        MemAllocTraceEx(HEAP_APP, (size_t)gc->bufW * gc->bufH * bpp, gc->allocFile, gc->allocLine));
    if (gc->pPackBuffer == nullptr) return;
  }
  UINT8* dst = reinterpret_cast<UINT8*>(gc->pPackBuffer);
  const UINT8* src = static_cast<const UINT8*>(gc->pBuffer);
  // Rows are packed without gaps. For srcRect {10,5,100,50} in a 240 wide RGB565 buffer, row 0
  // starts at pixel 5 * 240 + 10 = 1210, byte 2420, and the copied rows lie 200 bytes apart.
  for (INT32 r = 0; r < s.h; ++r)
    std::memcpy(dst + (size_t)r * s.w * bpp, src + ((size_t)(s.y + r) * gc->bufW + s.x) * bpp,
                (size_t)s.w * bpp);
  ScnSetInput(gc->hSurface, gc->pPackBuffer, s.w, s.h);
}

}  // namespace grp

using namespace grp;

// ---- Start and end --------------------------------------------------------------------
BOOL _WmGrpInitGraphics() { return Started() ? TRUE : FALSE; }

// Takes everything down in the reverse of its dependence: text and picture objects while the GCs
// exist, then the GCs while the screen manager can still destroy their surfaces, then the screen
// manager. Started also uses it to clear up after a failed start.
BOOL _WmGrpDestroyGraphics() {
  _WmTextDestroyAll();
  EndPictureObjects();
  // Downwards, so the base GCs in the lowest slots go last.
  for (HGC h = WM_GC_COUNT_MAX - 1; h >= 0; --h) FreeRecord(h);
  ScnEnd();
  EndFonts();
  DropLock(&gGcLock);
  DropLock(&gWinLock);
  for (GrpScreen& s : gScreens) s = GrpScreen{false, 0, 0, -1, -1};
  gSelectedScreen = SCREEN_0;
  gVectorGC = -1;
  gStarted = false;
  return TRUE;
}

// ---- Graphics contexts ---------------------------------------------------------------
HGC __WmCreateGC(WmScreen screen, INT32 x, INT32 y, INT32 w, INT32 h, const char* file, int line) {
  if (!Started() || !ValidScreen(screen) || w < 1 || h < 1) return -1;
  const HGC slot = FreeSlot(WM_GRP_SCREEN_COUNT);
  if (slot == -1) {
    SysDebugPrintf(GRP_CODE, "__WmCreateGC: the GC table is full (%s %d)\n", file, line);
    return -1;
  }
  WmGC* gc = NewRecord(slot, screen, file, line);
  if (gc == nullptr) return -1;
  gc->hSurface = gpTblGC[gScreens[screen].hBase]->hSurface;
  gc->rect = gc->absRect = WmRect{x, y, w, h};
  gc->frmbufRect = WmRect{0, 0, gScreens[screen].w, gScreens[screen].h};
  gc->clipSubRect = gc->clipRect = WmRect{0, 0, w, h};
  return slot;
}

// Makes a GC with its own zeroed pixels, in 16 or 32 bits. Its surface is created but is on no
// screen list; an overlay call has to add it before it can appear. Overlay insertion takes the
// 16-bit kind only.
HGC __WmCreateMemGC(WmScreen screen, INT32 bpp, INT32 x, INT32 y, INT32 w, INT32 h,
                    const char* file, int line) {
  if (!Started() || !ValidScreen(screen) || w < 1 || h < 1 || (bpp != 16 && bpp != 32)) return -1;
  const HGC slot = FreeSlot(WM_GRP_SCREEN_COUNT);
  if (slot == -1) {
    SysDebugPrintf(GRP_CODE, "__WmCreateMemGC: the GC table is full (%s %d)\n", file, line);
    return -1;
  }
  return MakeMemGC(slot, screen, bpp, x, y, w, h, file, line);
}

HGC __WmCreateMainFrmbufGC(WmScreen screen, INT32 bpp, const char* file, int line) {
  if (!Started() || !ValidScreen(screen)) return -1;
  const HGC h =
      __WmCreateMemGC(screen, bpp, 0, 0, gScreens[screen].w, gScreens[screen].h, file, line);
  if (h != -1) {
    // The creation type says window, but bMemGC stays set, and it is that flag which decides who
    // owns the pixels.
    gpTblGC[h]->bMainFrmbuf = TRUE;
    gpTblGC[h]->createType = GRP_WINDOW_GC;
  }
  return h;
}

HGC __WmCreateScreenGC(WmScreen screen, const char* file, int line) {
  if (!Started() || !ValidScreen(screen)) return -1;
  return __WmCreateGC(screen, 0, 0, gScreens[screen].w, gScreens[screen].h, file, line);
}

HGC __WmCreateScreenSubGC(WmScreen screen, INT32 x, INT32 y, INT32 w, INT32 h, const char* file,
                          int line) {
  return __WmCreateGC(screen, x, y, w, h, file, line);
}

// The depth is checked and then not used further: the GC shares the base GC's 16-bit pixels for
// both values.
HGC __WmCreateScreenSubGCEx(WmScreen screen, INT32 bpp, INT32 x, INT32 y, INT32 w, INT32 h,
                            const char* file, int line) {
  if (bpp != 16 && bpp != 18) return -1;
  return __WmCreateGC(screen, x, y, w, h, file, line);
}

// A GC over a caller's RGB565 pixels, fbW x fbH in size, of which it covers {x, y, w, h}. The
// buffer is neither copied nor freed here, so it must stay in place as long as the GC is used. The
// GC has no surface.
HGC __WmCreateFrmbufSubGC(WmScreen screen, COLOR* pFrmbuf, INT32 fbW, INT32 fbH, INT32 x, INT32 y,
                          INT32 w, INT32 h, const char* file, int line) {
  if (!Started() || !ValidScreen(screen) || pFrmbuf == nullptr || fbW < 1 || fbH < 1 || w < 1 ||
      h < 1)
    return -1;
  const HGC slot = FreeSlot(WM_GRP_SCREEN_COUNT);
  if (slot == -1) {
    SysDebugPrintf(GRP_CODE, "__WmCreateFrmbufSubGC: the GC table is full (%s %d)\n", file, line);
    return -1;
  }
  WmGC* gc = NewRecord(slot, screen, file, line);
  if (gc == nullptr) return -1;
  gc->bExternBuffer = TRUE;
  gc->pBuffer = pFrmbuf;
  gc->bufW = fbW;
  gc->bufH = fbH;
  gc->rect = gc->absRect = WmRect{x, y, w, h};
  gc->frmbufRect = WmRect{0, 0, fbW, fbH};
  gc->clipSubRect = gc->clipRect = WmRect{0, 0, w, h};
  return slot;
}

BOOL __WmDeleteGCA(HGC hGC, const char* /*file*/, int /*line*/) {
  WmGC* gc = Gc(hGC);
  // Base GCs cannot be deleted on their own, since window GCs, present and future, take their
  // surface from them.
  if (gc == nullptr || gc->bBaseGC) return FALSE;
  FreeRecord(hGC);
  return TRUE;
}

BOOL __WmDeleteAllGCs() {
  if (!Started()) return FALSE;
  // Begins behind the slots of the base GCs, so the screens stay usable.
  for (HGC h = WM_GRP_SCREEN_COUNT; h < WM_GC_COUNT_MAX; ++h) FreeRecord(h);
  return TRUE;
}

BOOL WmIsGCValid(HGC hGC) { return Gc(hGC) != nullptr ? TRUE : FALSE; }

BOOL WmVerifyGC(HGC hGC) {
  if (Gc(hGC) != nullptr) return TRUE;
  SysDebugPrintf(GRP_CODE, "WmVerifyGC: hGC[%d] is not a graphics context\n", (int)hGC);
  return FALSE;
}

// The handle is not looked at: one lock serves all GCs, so locking two different GCs from two
// threads makes one wait for the other.
BOOL __WmLockGC(HGC /*hGC*/) { return Started() ? Lock(&gGcLock) : FALSE; }
BOOL __WmUnlockGC(HGC /*hGC*/) { return Unlock(&gGcLock); }

BOOL _WmWinLockWindow() { return Started() ? Lock(&gWinLock) : FALSE; }
BOOL _WmWinUnlockWindow() { return Unlock(&gWinLock); }

// ---- GC set-up ---------------------------------------------------------------------------
#define GC_OR_FALSE(gc, h) \
  WmGC* gc = Gc(h);        \
  if (gc == nullptr) return FALSE

BOOL WmGetGCRect(HGC hGC, WmRect* pRect) {
  GC_OR_FALSE(gc, hGC);
  if (pRect == nullptr) return FALSE;
  *pRect = gc->rect;
  return TRUE;
}

// Moves a GC. A window GC gets a new size as well and both its clips are reset to the whole of it,
// so clips have to be set after this call. absRect is left as it was.
BOOL WmSetGCRect(HGC hGC, const WmRect* pRect) {
  GC_OR_FALSE(gc, hGC);
  if (pRect == nullptr || gc->bBaseGC) return FALSE;
  gc->rect = *pRect;
  if (gc->bMemGC) {
    // A memory GC's rectangle is where its surface lies; its pixels stay.
    gc->rect.w = gc->srcRect.w;
    gc->rect.h = gc->srcRect.h;
    ScnSetRender(gc->hSurface, gc->rect);
  } else {
    gc->clipSubRect = gc->clipRect = WmRect{0, 0, pRect->w, pRect->h};
  }
  return TRUE;
}

BOOL WmGetGCAbsRect(HGC hGC, WmRect* pRect) {
  GC_OR_FALSE(gc, hGC);
  if (pRect == nullptr) return FALSE;
  *pRect = gc->absRect;
  return TRUE;
}

BOOL WmSetGCAbsRect(HGC hGC, const WmRect* pRect) {
  GC_OR_FALSE(gc, hGC);
  if (pRect == nullptr) return FALSE;
  gc->absRect = *pRect;
  return TRUE;
}

BOOL WmSetGCFrmbufRect(HGC hGC, const WmRect* pRect) {
  GC_OR_FALSE(gc, hGC);
  if (pRect == nullptr) return FALSE;
  gc->frmbufRect = *pRect;
  return TRUE;
}

BOOL WmGetGCFrmbufRect(HGC hGC, WmRect* pRect) {
  GC_OR_FALSE(gc, hGC);
  if (pRect == nullptr) return FALSE;
  *pRect = gc->frmbufRect;
  return TRUE;
}

BOOL __WmSetClipSubRect(HGC hGC, const WmRect* pRect) {
  GC_OR_FALSE(gc, hGC);
  if (pRect == nullptr) return FALSE;
  gc->clipSubRect = *pRect;
  return TRUE;
}

// Gives the start of the whole buffer, not the GC's own corner; a window GC gets its owner's
// buffer. The pointer goes stale when that buffer is replaced by a resize or rotation, or when an
// overlay GC is lowered. For a 32-bit memory GC the pixels behind it are four bytes each.
COLOR* WmGetGCFrmbuf(HGC hGC) {
  WmGC* gc = Gc(hGC);
  if (gc == nullptr) return nullptr;
  if (gc->bExternBuffer) return static_cast<COLOR*>(gc->pBuffer);
  WmGC* owner = BufferOwner(gc);
  return owner != nullptr ? static_cast<COLOR*>(owner->pBuffer) : nullptr;
}

HSurface __WmGetSurfaceHandle(HGC hGC) {
  WmGC* gc = Gc(hGC);
  return gc != nullptr ? gc->hSurface : -1;
}

BOOL __WmSetSurfaceHandle(HGC hGC, HSurface hSurface) {
  GC_OR_FALSE(gc, hGC);
  // A memory GC owns its surface and destroys it when deleted, so it may not be bound to another
  // one. A surface without an owner is refused because no pixels could be found through it.
  if (gc->bMemGC || ScnOwner(hSurface) == -1) return FALSE;
  gc->hSurface = hSurface;
  return TRUE;
}

BOOL __WmSetWindowHandle(HGC hGC, HWIN hWin) {
  GC_OR_FALSE(gc, hGC);
  gc->hWin = hWin;
  return TRUE;
}

HWIN __WmGetWindowHandle(HGC hGC) {
  WmGC* gc = Gc(hGC);
  return gc != nullptr ? gc->hWin : -1;
}

BOOL WmSetGCAttrib(HGC hGC, const WmGCAttrib* pAttrib) {
  GC_OR_FALSE(gc, hGC);
  if (pAttrib == nullptr) return FALSE;
  gc->attrib = *pAttrib;
  // Keeps the line width at 1 or more whatever the caller passes.
  if (gc->attrib.lineWidth < 1) gc->attrib.lineWidth = 1;
  return TRUE;
}

BOOL WmGetGCAttrib(HGC hGC, WmGCAttrib* pAttrib) {
  GC_OR_FALSE(gc, hGC);
  if (pAttrib == nullptr) return FALSE;
  *pAttrib = gc->attrib;
  return TRUE;
}

BOOL WmSetBgColor(HGC hGC, COLOR color) {
  GC_OR_FALSE(gc, hGC);
  gc->attrib.bgColor = color;
  // The 16-bit and 32-bit forms are kept in step, the latter with its alpha byte at 255. A caller
  // who uses WmSetGCAttrib instead has to set both.
  gc->attrib.bgColor32 = 0xFF000000u | Expand565(color);
  return TRUE;
}

COLOR WmGetBgColor(HGC hGC) {
  WmGC* gc = Gc(hGC);
  return gc != nullptr ? gc->attrib.bgColor : 0;
}

BOOL WmSetFgColor(HGC hGC, COLOR color) {
  GC_OR_FALSE(gc, hGC);
  gc->attrib.fgColor = color;
  gc->attrib.fgColor32 = 0xFF000000u | Expand565(color);
  return TRUE;
}

COLOR WmGetFgColor(HGC hGC) {
  WmGC* gc = Gc(hGC);
  return gc != nullptr ? gc->attrib.fgColor : 0;
}

BOOL WmSetFgOpacityLevel(HGC hGC, INT32 level) {
  GC_OR_FALSE(gc, hGC);
  if (level < 0 || level > 100) return FALSE;
  // Callers give percent, the record holds the 0 to 255 scale that NewRecord fills with 255.
  gc->attrib.fgOpacityLevel = PercentTo255(level);
  return TRUE;
}

BOOL WmSetBgOpacityLevel(HGC hGC, INT32 level) {
  GC_OR_FALSE(gc, hGC);
  if (level < 0 || level > 100) return FALSE;
  gc->attrib.bgOpacityLevel = PercentTo255(level);
  return TRUE;
}

BOOL WmSetReplacementColor(HGC hGC, COLOR32 color) {
  GC_OR_FALSE(gc, hGC);
  // Drops the alpha byte: 0x80112233 is stored as 0x00112233.
  gc->attrib.colorReplacement = color & 0x00FFFFFFu;
  return TRUE;
}

BOOL WmSetFont(HGC hGC, HFNT hFont) {
  GC_OR_FALSE(gc, hGC);
  gc->attrib.hFont = hFont;
  return TRUE;
}

HFNT WmGetFont(HGC hGC) {
  WmGC* gc = Gc(hGC);
  return gc != nullptr ? gc->attrib.hFont : 0;
}

// Stores the rectangle as given and tells how it lies in the GC. In a window GC of 100 x 50,
// {0,0,100,50} is accepted, {90,0,30,10} clipped and {100,0,10,10} rejected. A rejected rectangle
// is kept too, so nothing can be drawn until the clip is set anew. clipSubRect has no part in the
// answer.
INT32 WmSetClipRect(HGC hGC, INT32 x, INT32 y, INT32 w, INT32 h) {
  WmGC* gc = Gc(hGC);
  if (gc == nullptr) return -1;
  gc->clipRect = WmRect{x, y, w, h};
  const WmRect whole{0, 0, gc->bMemGC ? gc->bufW : gc->rect.w, gc->bMemGC ? gc->bufH : gc->rect.h};
  const WmRect in = Intersect(gc->clipRect, whole);
  if (in.w <= 0 || in.h <= 0) return CLIP_REJECT;
  return (in.x == x && in.y == y && in.w == w && in.h == h) ? CLIP_ACCEPT : CLIP_CLIPPED;
}

BOOL WmResetClipRect(HGC hGC) {
  GC_OR_FALSE(gc, hGC);
  gc->clipRect =
      WmRect{0, 0, gc->bMemGC ? gc->bufW : gc->rect.w, gc->bMemGC ? gc->bufH : gc->rect.h};
  return TRUE;
}

BOOL WmGetClipRect(HGC hGC, WmRect* pRect) {
  GC_OR_FALSE(gc, hGC);
  if (pRect == nullptr) return FALSE;
  *pRect = gc->clipRect;
  return TRUE;
}

BOOL WmSetGrpType(HGC hGC, INT32 type) {
  GC_OR_FALSE(gc, hGC);
  if (type != 0 && type != 1) return FALSE;
  // A GC that was in vector mode before keeps its type 1, so WmSetCurrentVGE can switch back to it
  // later.
  gc->grpType = type;
  if (type == 1)
    gVectorGC = hGC;
  else if (gVectorGC == hGC)
    gVectorGC = -1;
  return TRUE;
}

BOOL __WmGrpGetVectorTarget(WmGrpVectorTarget* pTarget) {
  if (pTarget == nullptr || gVectorGC == -1) return FALSE;
  WmGC* gc = Gc(gVectorGC);
  if (gc == nullptr || gc->grpType != 1) return FALSE;
  Target t;
  // A GC clipped to nothing still answers TRUE, but with null pixels and an empty clip box, so
  // callers have to test the pixels as well as the result.
  if (!GetTarget(gc, &t)) t = Target{nullptr, GRP_COLOR_FORMAT_INVALID, 0, 0, 0, 0, 0, 0, 0};
  *pTarget = WmGrpVectorTarget{gVectorGC,
                               t.pixels,
                               t.format,
                               t.stride,
                               t.ox,
                               t.oy,
                               gc->bMemGC ? gc->bufW : gc->rect.w,
                               gc->bMemGC ? gc->bufH : gc->rect.h,
                               t.cx0,
                               t.cy0,
                               t.cx1,
                               t.cy1};
  return TRUE;
}

INT32 WmGetGrpType(HGC hGC) {
  WmGC* gc = Gc(hGC);
  return gc != nullptr ? gc->grpType : -1;
}

HGC WmGetCurrentVGE() {
  WmGC* gc = gVectorGC != -1 ? Gc(gVectorGC) : nullptr;
  return gc != nullptr && gc->grpType == 1 ? gVectorGC : -1;
}

BOOL WmSetCurrentVGE(HGC hGC) {
  GC_OR_FALSE(gc, hGC);
  // Only picks among GCs already put into vector mode with WmSetGrpType; it does not switch the
  // mode itself.
  if (gc->grpType != 1) return FALSE;
  gVectorGC = hGC;
  return TRUE;
}

BOOL WmSelectScreen(WmScreen screen) {
  // Tests the range only, not whether the screen has been set up, and does not start the graphics.
  if (screen < SCREEN_0 || screen >= SCREEN_MAX) return FALSE;
  gSelectedScreen = screen;
  return TRUE;
}

WmScreen WmGetSelectedScreen() { return gSelectedScreen; }

BOOL __WmSetWindowBgBitmapToGC(HWIN hWin, WmBitmap* pBitmap, WmRect rect) {
  if (!Started()) return FALSE;
  // A window may have several GCs, so the whole table is searched. The bitmap's pointer is kept,
  // not its contents, so it has to remain valid until it is replaced or cleared with null.
  for (WmGC* gc : gpTblGC)
    if (gc != nullptr && gc->hWin == hWin) {
      gc->attrib.pbmWindowBg = pBitmap;
      gc->attrib.rcBmWindowBg = pBitmap != nullptr ? rect : WmRect{0, 0, 0, 0};
    }
  return TRUE;
}

BOOL __WmSetWindowTransparentModeToGC(HWIN hWin, BOOL bTransparent) {
  if (!Started()) return FALSE;
  for (WmGC* gc : gpTblGC)
    if (gc != nullptr && gc->hWin == hWin) gc->attrib.bUsedTrnsprBgForGC = bTransparent;
  return TRUE;
}

// ---- Overlays ------------------------------------------------------------------------------
BOOL _WmAddOverlay(HGC hGC) {
  GC_OR_FALSE(gc, hGC);
  if (!gc->bMemGC || gc->colorFormat != GRP_COLOR_FORMAT_RGB565) return FALSE;
  const INT32 scn = ScnScreenOf(gc->screen);
  if (ScnMgrIsSurfaceAdded(scn, gc->hSurface)) return TRUE;
  SyncSurfaceInput(gc);
  return ScnMgrInsertSurface(scn, gc->hSurface, -1, 0) == SCN_MGR_SUCCESS ? TRUE : FALSE;
}

BOOL _WmRemoveOverlay(HGC hGC) {
  GC_OR_FALSE(gc, hGC);
  if (!gc->bMemGC || gc->bBaseGC) return FALSE;
  gc->bOverlayState = FALSE;
  return ScnMgrRemoveSurface(ScnScreenOf(gc->screen), gc->hSurface) == SCN_MGR_SUCCESS ? TRUE
                                                                                       : FALSE;
}

// Shared by the two insert calls, which differ just in the flag handed to the screen manager. The
// reference must already be on the list of the screen of the GC being inserted.
static BOOL InsertNextTo(HGC hGC, HGC hRef, INT32 flags) {
  WmGC* gc = Gc(hGC);
  WmGC* ref = Gc(hRef);
  if (gc == nullptr || ref == nullptr || !gc->bMemGC || gc->bBaseGC ||
      gc->colorFormat != GRP_COLOR_FORMAT_RGB565)
    return FALSE;
  const INT32 scn = ScnScreenOf(gc->screen);
  if (!ScnMgrIsSurfaceAdded(scn, ref->hSurface)) return FALSE;
  SyncSurfaceInput(gc);
  if (ScnMgrInsertSurface(scn, gc->hSurface, ref->hSurface, flags) != SCN_MGR_SUCCESS) return FALSE;
  gc->bOverlayState = TRUE;
  return TRUE;
}

BOOL _WmInsertOverlay(HGC hGC, HGC hRef) { return InsertNextTo(hGC, hRef, 0); }
BOOL _WmInsertOverlayEx(HGC hGC, HGC hRef) { return InsertNextTo(hGC, hRef, 1); }

BOOL _WmIsOverlayAdded(HGC hGC) {
  GC_OR_FALSE(gc, hGC);
  return ScnMgrIsSurfaceAdded(ScnScreenOf(gc->screen), gc->hSurface);
}

HGC __WmGetTopMostOverlay(WmScreen screen) {
  if (!Started()) return -1;
  const HSurface top = ScnMgrGetTopMostSurface(ScnScreenOf(screen));
  const HGC h = ScnOwner(top);
  WmGC* gc = Gc(h);
  // With no overlay on the screen the base surface is the top one; it is not an overlay, so the
  // answer is -1.
  return gc != nullptr && !gc->bBaseGC ? h : -1;
}

HGC _WmGetPreviousOverlay(WmScreen screen, HGC hGC) {
  WmGC* gc = Gc(hGC);
  if (gc == nullptr || !ScnMgrIsSurfaceAdded(ScnScreenOf(screen), gc->hSurface)) return -1;
  // The record is read without a null test, relying on the check above that the surface is on the
  // list.
  const ScnMgrSurfaceTableInfo* r = ScnRecord(gc->hSurface);
  const HGC prev = ScnOwner(r->hSurfacePrev);
  WmGC* p = Gc(prev);
  return p != nullptr && !p->bBaseGC ? prev : -1;
}

INT32 _WmGetOverlayPriority(HGC hGC) {
  WmGC* gc = Gc(hGC);
  return gc != nullptr ? gc->overlayPriority : -1;
}

BOOL _WmSetOverlayPriority(HGC hGC, INT32 priority) {
  GC_OR_FALSE(gc, hGC);
  // The accepted range runs from WM_OVERLAY_FG_RESERVED, the lowest number, to
  // WM_OVERLAY_BG_RESERVED, the highest, both included.
  if (gc->bBaseGC || priority < WM_OVERLAY_FG_RESERVED || priority > WM_OVERLAY_BG_RESERVED)
    return FALSE;
  gc->overlayPriority = priority;
  ScnSetPriority(gc->hSurface, priority);
  return TRUE;
}

BOOL _WmSetStandardOverlay(HGC hGC) {
  GC_OR_FALSE(gc, hGC);
  if (!gc->bMemGC || gc->bBaseGC || !ValidScreen(gc->screen)) return FALSE;
  gc->overlayPriority = WM_OVERLAY_STANDARD;
  ScnSetPriority(gc->hSurface, WM_OVERLAY_STANDARD);
  gc->bOverlayState = TRUE;
  // One GC per screen holds this place. The one before it is not touched and keeps the standard
  // priority.
  gScreens[gc->screen].hStandard = hGC;
  return TRUE;
}

HGC __WmGetStandardOverlay(WmScreen screen) {
  if (!Started() || !ValidScreen(screen)) return -1;
  return Gc(gScreens[screen].hStandard) != nullptr ? gScreens[screen].hStandard : -1;
}

// Gives the overlay a new buffer of the new size and carries over the pixels both sizes share.
// From 100 x 80 to 120 x 60, 60 rows of 100 pixels are kept, 20 new columns are zero and the lower
// 20 rows are lost. Clips are reset to the new size.
BOOL _WmResizeOverlay(HGC hGC, const WmRect* pRect) {
  GC_OR_FALSE(gc, hGC);
  if (pRect == nullptr || !gc->bMemGC || gc->bBaseGC || pRect->w < 1 || pRect->h < 1) return FALSE;
  const INT32 bpp = BytesPerPixel(gc->colorFormat);
  // Allocated before the old buffer is given up, so a failure leaves the GC as it was.
  void* nb =
      MemAllocTraceEx(HEAP_APP, (size_t)pRect->w * pRect->h * bpp, gc->allocFile, gc->allocLine);
  if (nb == nullptr) return FALSE;
  std::memset(nb, 0, (size_t)pRect->w * pRect->h * bpp);
  const INT32 cw = std::min(pRect->w, gc->bufW), ch = std::min(pRect->h, gc->bufH);
  for (INT32 r = 0; r < ch; ++r)
    std::memcpy(static_cast<UINT8*>(nb) + (size_t)r * pRect->w * bpp,
                static_cast<UINT8*>(gc->pBuffer) + (size_t)r * gc->bufW * bpp, (size_t)cw * bpp);
  MemFree(gc->pBuffer);
  // The packed copy was sized for the old buffer; SyncSurfaceInput makes a new one when needed.
  if (gc->pPackBuffer != nullptr) MemFree(gc->pPackBuffer);
  gc->pPackBuffer = nullptr;
  gc->pBuffer = nb;
  gc->bufW = pRect->w;
  gc->bufH = pRect->h;
  gc->srcRect = WmRect{0, 0, pRect->w, pRect->h};
  gc->rect = gc->absRect = *pRect;
  gc->frmbufRect = WmRect{0, 0, pRect->w, pRect->h};
  gc->clipSubRect = gc->clipRect = WmRect{0, 0, pRect->w, pRect->h};
  ScnSetRender(gc->hSurface, gc->rect);
  // The surface still points at the freed pixels until this call, so it may not be left out or put
  // behind anything that displays.
  ScnSetInput(gc->hSurface, gc->pBuffer, gc->bufW, gc->bufH);
  return TRUE;
}

// Changes which part of the screen an overlay covers. A screen-size buffer just moves its srcRect,
// without losing pixels: on a 240 x 320 screen {0,200,240,200} is cut to {0,200,240,120}. Other
// buffers are resized to the rectangle.
BOOL _WmRefreshOverlay(HGC hGC, const WmRect* pRect, BOOL bRGB565) {
  GC_OR_FALSE(gc, hGC);
  if (pRect == nullptr || !gc->bMemGC || gc->bBaseGC) return FALSE;
  if (bRGB565 && gc->colorFormat != GRP_COLOR_FORMAT_RGB565) return FALSE;
  const GrpScreen& s = gScreens[gc->screen];
  if (gc->bufW == s.w && gc->bufH == s.h) {
    // A screen-size buffer shows its own pixels at that place.
    const WmRect src = Intersect(*pRect, WmRect{0, 0, gc->bufW, gc->bufH});
    if (src.w <= 0 || src.h <= 0) return FALSE;
    gc->srcRect = src;
    gc->rect = src;
    ScnSetRender(gc->hSurface, src);
    SyncSurfaceInput(gc);
    return TRUE;
  }
  return _WmResizeOverlay(hGC, pRect);
}

// Moves a memory GC's surface without touching its size or pixels, though absRect takes the whole
// rectangle as given. Window GCs go through WmSetGCRect and do change size.
BOOL __WmSetOverlayGCRect(HGC hGC, const WmRect* pRect) {
  GC_OR_FALSE(gc, hGC);
  if (pRect == nullptr) return FALSE;
  if (!gc->bMemGC) return WmSetGCRect(hGC, pRect);
  gc->absRect = *pRect;
  gc->rect.x = pRect->x;
  gc->rect.y = pRect->y;
  ScnSetRender(gc->hSurface, gc->rect);
  return TRUE;
}

BOOL _WmSetOverlayScreen(HGC hGC, WmScreen screen) {
  GC_OR_FALSE(gc, hGC);
  if (!gc->bMemGC || gc->bBaseGC || !ValidScreen(screen)) return FALSE;
  // The surface leaves the old screen's list but is not put on the new one; the caller has to add
  // it there.
  if (ScnMgrIsSurfaceAdded(ScnScreenOf(gc->screen), gc->hSurface))
    ScnMgrRemoveSurface(ScnScreenOf(gc->screen), gc->hSurface);
  gc->screen = screen;
  ScnSetScreen(gc->hSurface, ScnScreenOf(screen));
  return TRUE;
}

// ---- Overlay drawing ----------------------------------------------------------------------
namespace {

// Copies w x h pixels between two RGB565 buffers: dst at (dx, dy) of a
// dstW x dstH buffer from src at (sx, sy) of a srcW x srcH one, the parts
// outside either buffer left out.
void CopyRect565(COLOR* dst, INT32 dstW, INT32 dstH, INT32 dx, INT32 dy, const COLOR* src,
                 INT32 srcW, INT32 srcH, INT32 sx, INT32 sy, INT32 w, INT32 h) {
  for (INT32 r = 0; r < h; ++r) {
    const INT32 ty = dy + r, fy = sy + r;
    // Tested for each pixel, so negative offsets and sizes past either buffer need no adjusting
    // beforehand.
    if (ty < 0 || ty >= dstH || fy < 0 || fy >= srcH) continue;
    for (INT32 c = 0; c < w; ++c) {
      const INT32 tx = dx + c, fx = sx + c;
      if (tx < 0 || tx >= dstW || fx < 0 || fx >= srcW) continue;
      dst[(size_t)ty * dstW + tx] = src[(size_t)fy * srcW + fx];
    }
  }
}

// A window GC gets a buffer and a surface of its own above every overlay.
BOOL LiftWindowGC(HGC hGC, WmGC* gc) {
  WmGC* owner = BufferOwner(gc);
  if (owner == nullptr || owner->pBuffer == nullptr ||
      owner->colorFormat != GRP_COLOR_FORMAT_RGB565 || gc->rect.w < 1 || gc->rect.h < 1)
    return FALSE;
  const INT32 w = gc->rect.w, h = gc->rect.h;
  COLOR* buf = static_cast<COLOR*>(
      MemAllocTraceEx(HEAP_APP, (size_t)w * h * sizeof(COLOR), gc->allocFile, gc->allocLine));
  if (buf == nullptr) return FALSE;
  std::memset(buf, 0, (size_t)w * h * sizeof(COLOR));
  // Starts from what the GC showed before, so that lifting it does not blank its area; parts
  // outside the owner's buffer stay zero.
  CopyRect565(buf, w, h, 0, 0, static_cast<const COLOR*>(owner->pBuffer), owner->bufW, owner->bufH,
              gc->rect.x, gc->rect.y, w, h);
  // Where the GC's rectangle of that buffer lies on the screen.
  const WmRect place{owner->rect.x - owner->srcRect.x + gc->rect.x,
                     owner->rect.y - owner->srcRect.y + gc->rect.y, w, h};
  const INT32 scn = ScnScreenOf(gc->screen);
  const HSurface surf = ScnCreateSurface(scn, SCN_MGR_COLOR_FORMAT_RGB565, buf, w, h, place,
                                         WM_OVERLAY_FG_RESERVED, hGC);
  if (surf == -1) {
    MemFree(buf);
    return FALSE;
  }
  if (ScnMgrInsertSurface(scn, surf, -1, 0) != SCN_MGR_SUCCESS) {
    ScnDestroySurface(surf);
    MemFree(buf);
    return FALSE;
  }
  // The old state is saved after the last step that can fail, so a refused lift leaves the GC
  // unchanged. The old surface has to be noted before hSurface is overwritten below.
  gc->hOverlayBoundSurface = gc->hSurface;
  gc->overlayBoundRect = gc->rect;
  gc->overlayBoundAbsRect = gc->absRect;
  gc->overlaySavedPriority = gc->overlayPriority;
  gc->overlaySavedState = gc->bOverlayState;
  gc->bOverlayOwnBuffer = TRUE;
  gc->bMemGC = TRUE;
  gc->pBuffer = buf;
  gc->bufW = w;
  gc->bufH = h;
  gc->colorFormat = GRP_COLOR_FORMAT_RGB565;
  gc->rect = gc->absRect = place;
  gc->srcRect = WmRect{0, 0, w, h};
  gc->hSurface = surf;
  gc->overlayPriority = WM_OVERLAY_FG_RESERVED;
  gc->bOverlayState = TRUE;
  return TRUE;
}

// The pixels go back to the surface the GC was bound to; its own are freed.
void LowerWindowGC(WmGC* gc) {
  // Finds no GC when the one that owned those pixels was deleted in the meantime; the drawing is
  // then dropped and the GC ends with no surface.
  WmGC* bound = Gc(ScnOwner(gc->hOverlayBoundSurface));
  if (bound != nullptr && bound->pBuffer != nullptr &&
      bound->colorFormat == GRP_COLOR_FORMAT_RGB565)
    CopyRect565(static_cast<COLOR*>(bound->pBuffer), bound->bufW, bound->bufH,
                gc->overlayBoundRect.x, gc->overlayBoundRect.y,
                static_cast<const COLOR*>(gc->pBuffer), gc->bufW, gc->bufH, 0, 0, gc->bufW,
                gc->bufH);
  // Comes after the copy above, which still reads the GC's own pixels.
  ScnDestroySurface(gc->hSurface);
  MemFree(gc->pBuffer);
  gc->pBuffer = nullptr;
  gc->bufW = gc->bufH = 0;
  gc->bMemGC = FALSE;
  gc->bOverlayOwnBuffer = FALSE;
  gc->hSurface = bound != nullptr ? gc->hOverlayBoundSurface : -1;
  gc->rect = gc->overlayBoundRect;
  gc->absRect = gc->overlayBoundAbsRect;
  gc->srcRect = WmRect{0, 0, 0, 0};
  gc->overlayPriority = gc->overlaySavedPriority;
  gc->bOverlayState = gc->overlaySavedState;
  gc->hOverlayBoundSurface = -1;
}

}  // namespace

// Turns overlay drawing on or off for a GC. A window GC is given its own buffer and surface, while
// a memory GC already has them and only changes priority and place in the list. Turning it off
// restores what was saved when it was turned on.
BOOL WmSetOverlayGC(HGC hGC, BOOL bOverlay) {
  GC_OR_FALSE(gc, hGC);
  if (gc->bBaseGC || gc->bExternBuffer) {
    SysDebugPrintf(GRP_CODE, "WmSetOverlayGC: hGC[%d] cannot draw as an overlay\n", (int)hGC);
    return FALSE;
  }
  // Compared as truth values, so any non-zero argument counts as on. Ending here when nothing
  // changes also keeps a second switch-on from overwriting the saved state with the lifted one.
  if ((bOverlay != FALSE) == (gc->bOverlayGC != FALSE)) return TRUE;
  const INT32 scn = ScnScreenOf(gc->screen);
  if (bOverlay) {
    if (!gc->bMemGC) {
      if (!LiftWindowGC(hGC, gc)) {
        SysDebugPrintf(GRP_CODE, "WmSetOverlayGC: hGC[%d] cannot be lifted\n", (int)hGC);
        return FALSE;
      }
    } else {
      if (gc->colorFormat != GRP_COLOR_FORMAT_RGB565) return FALSE;
      gc->overlaySavedPriority = gc->overlayPriority;
      gc->overlaySavedState = gc->bOverlayState;
      // Remembers whether the surface was listed before, so that switching off puts it back only
      // in that case.
      gc->overlaySavedAdded = ScnMgrIsSurfaceAdded(scn, gc->hSurface);
      SyncSurfaceInput(gc);
      ScnSetPriority(gc->hSurface, WM_OVERLAY_FG_RESERVED);
      if (ScnMgrInsertSurface(scn, gc->hSurface, -1, 0) != SCN_MGR_SUCCESS) {
        // The record's own priority has not been changed yet, so putting back the surface's is
        // enough.
        ScnSetPriority(gc->hSurface, gc->overlaySavedPriority);
        return FALSE;
      }
      gc->overlayPriority = WM_OVERLAY_FG_RESERVED;
      gc->bOverlayState = TRUE;
    }
    gc->bOverlayGC = TRUE;
    return TRUE;
  }
  gc->bOverlayGC = FALSE;
  if (gc->bOverlayOwnBuffer) {
    LowerWindowGC(gc);
    return TRUE;
  }
  // Taken off and added again after the priority is restored, instead of leaving it at its overlay
  // position.
  ScnMgrRemoveSurface(scn, gc->hSurface);
  gc->overlayPriority = gc->overlaySavedPriority;
  gc->bOverlayState = gc->overlaySavedState;
  ScnSetPriority(gc->hSurface, gc->overlayPriority);
  if (gc->overlaySavedAdded) ScnMgrInsertSurface(scn, gc->hSurface, -1, 0);
  return TRUE;
}

BOOL WmIsOverlayGC(HGC hGC) {
  WmGC* gc = Gc(hGC);
  return gc != nullptr && gc->bOverlayGC ? TRUE : FALSE;
}

// A window GC answers TRUE as well while it is lifted into an overlay with its own pixels.
INT32 __WmGetGCMemMode(HGC hGC) {
  WmGC* gc = Gc(hGC);
  return gc != nullptr ? gc->bMemGC : FALSE;
}

INT32 __WmGetGCOverlayState(HGC hGC) {
  WmGC* gc = Gc(hGC);
  return gc != nullptr ? gc->bOverlayState : FALSE;
}

BOOL _WmSetGCOverlayState(HGC hGC, BOOL bOn) {
  GC_OR_FALSE(gc, hGC);
  gc->bOverlayState = bOn;
  return TRUE;
}

BOOL WmIsGCDirectScreenMode(HGC hGC) {
  WmGC* gc = Gc(hGC);
  return gc != nullptr && gc->createType == GRP_DIRECT_GC ? TRUE : FALSE;
}

// ---- Surfaces of GCs ---------------------------------------------------------------------------
BOOL WmSetGCSurfaceMergeType(HGC hGC, INT32 mergeType, const void* pValue) {
  GC_OR_FALSE(gc, hGC);
  if (!gc->bMemGC || mergeType < SCN_MGR_MERGE_NONE ||
      mergeType > SCN_MGR_MERGE_CHROMAKEY_ALPHABLEND)
    return FALSE;
  if (mergeType != SCN_MGR_MERGE_NONE && mergeType != SCN_MGR_MERGE_OVERWRITE && pValue == nullptr)
    return FALSE;
  gc->mergeType = mergeType;
  ScnMgrSurfaceProperties* p = ScnProps(gc->hSurface);
  if (mergeType == SCN_MGR_MERGE_CHROMAKEY || mergeType == SCN_MGR_MERGE_CHROMAKEY_ALPHABLEND)
    gc->mergeKey = *static_cast<const UINT16*>(pValue);
  else if (mergeType == SCN_MGR_MERGE_ALPHA_BLEND_VALUE)
    gc->mergeLevel = *static_cast<const UINT8*>(pValue);
  else if (p != nullptr)
    p->pMergingValue = mergeType == SCN_MGR_MERGE_ALPHA_BLEND_MATRIX ? pValue : nullptr;
  // Must follow the assignments above, because it points the surface at the key or level stored in
  // the record.
  ApplyMerge(gc);
  if (const DispALScnFunctions* row = _DispALGetScnFunctions(ScnScreenOf(gc->screen)))
    row->_dispALSetSurfaceMergeAndDim(gc->hSurface);
  return TRUE;
}

BOOL WmSetGCSurfaceDimmingLevel(HGC hGC, INT32 level) {
  GC_OR_FALSE(gc, hGC);
  if (!gc->bMemGC) return FALSE;
  gc->dimLevel = level;
  ApplyMerge(gc);
  return TRUE;
}

BOOL WmSetGCSurfaceColorBlend(HGC hGC, BOOL bBlend, COLOR32 color, INT32 level) {
  GC_OR_FALSE(gc, hGC);
  if (!gc->bMemGC) return FALSE;
  if (const DispALScnFunctions* row = _DispALGetScnFunctions(ScnScreenOf(gc->screen)))
    row->_dispALSetSurfaceColorBlend(gc->hSurface, bBlend, color, level);
  return TRUE;
}

INT32 WmGetGCSurfaceColorFormat(HGC hGC) {
  WmGC* gc = Gc(hGC);
  if (gc == nullptr) return GRP_COLOR_FORMAT_INVALID;
  WmGC* owner = BufferOwner(gc);
  return owner != nullptr ? owner->colorFormat : GRP_COLOR_FORMAT_INVALID;
}

// Fills hGC with its background colour except where the overlay covers it, in four strips that do
// not overlap. For a GC of 100 x 80 and an overlay at {20,10,50,40} they are 100 x 10 above, 100 x
// 30 below, 20 x 40 left and 30 x 40 right.
BOOL WmDrawGCSurfaceFilledBorderRect(HGC hGC, HGC hGCOverlay) {
  WmGC* gc = Gc(hGC);
  WmGC* ov = Gc(hGCOverlay);
  if (gc == nullptr || ov == nullptr) return FALSE;
  // The overlay's place, relative to hGC.
  const WmRect o{ov->absRect.x - gc->absRect.x, ov->absRect.y - gc->absRect.y, ov->absRect.w,
                 ov->absRect.h};
  const INT32 w = gc->bMemGC ? gc->bufW : gc->rect.w, h = gc->bMemGC ? gc->bufH : gc->rect.h;
  const COLOR c = gc->attrib.bgColor;
  const WmRect in = Intersect(o, WmRect{0, 0, w, h});
  // An overlay that does not meet the GC hides nothing, so the whole GC is filled.
  if (in.w <= 0 || in.h <= 0) return WmDrawFilledRect(hGC, c, 0, 0, w, h);
  WmDrawFilledRect(hGC, c, 0, 0, w, in.y);                               // above
  WmDrawFilledRect(hGC, c, 0, in.y + in.h, w, h - (in.y + in.h));        // below
  WmDrawFilledRect(hGC, c, 0, in.y, in.x, in.h);                         // left
  WmDrawFilledRect(hGC, c, in.x + in.w, in.y, w - (in.x + in.w), in.h);  // right
  return TRUE;
}

// ---- Show -------------------------------------------------------------------------------------
BOOL __WmShowGC(HGC hGC) {
  GC_OR_FALSE(gc, hGC);
  return __WmShowGCRectArea(hGC, 0, 0, gc->bMemGC ? gc->bufW : gc->rect.w,
                            gc->bMemGC ? gc->bufH : gc->rect.h);
}

BOOL __WmShowGCRectArea(HGC hGC, INT32 x, INT32 y, INT32 w, INT32 h) {
  GC_OR_FALSE(gc, hGC);
  HSurface s;
  WmRect area;
  if (!ScreenAreaOf(gc, WmRect{x, y, w, h}, &s, &area)) {
    // Nothing of it lies on the screen: shown when its surface is there.
    WmGC* owner = BufferOwner(gc);
    return owner != nullptr && ScnMgrIsSurfaceAdded(ScnScreenOf(owner->screen), owner->hSurface);
  }
  return ShowArea(s, area) ? TRUE : FALSE;
}

// Here x and y are screen coordinates, not relative to the GC; the handle serves only to find the
// surface to show.
BOOL _WmShowScreenRectArea(HGC hGC, INT32 x, INT32 y, INT32 w, INT32 h) {
  GC_OR_FALSE(gc, hGC);
  WmGC* owner = BufferOwner(gc);
  if (owner == nullptr) return FALSE;
  return ShowArea(owner->hSurface, WmRect{x, y, w, h}) ? TRUE : FALSE;
}

// ---- Screen rotation ---------------------------------------------------------------------------
BOOL ScnMgrRotateScreen(INT32 scnScreen, INT32 rotation) {
  if (!Started() || scnScreen < 0 || scnScreen >= WM_GRP_SCREEN_COUNT ||
      !ValidScreen((WmScreen)scnScreen))
    return FALSE;
  // The panel turns by degrees: the LCD types 0..3 are quarter turns.
  if (rotation < 0 || rotation > 3) return FALSE;
  static constexpr int kDegreesOf[4] = {0, 90, 180, 270};
  const int degree = kDegreesOf[rotation];
  const DispALScnFunctions* row = _DispALGetScnFunctions(_DispALGetScnDeviceId(scnScreen));
  if (row == nullptr || row->_dispALRotateScreen(scnScreen) != SCN_MGR_SUCCESS) return FALSE;
  GrpScreen& s = gScreens[scnScreen];
  // Read after the display layer has turned the screen, as the size may have changed with it.
  s.w = SysGetLcdWidth(scnScreen);
  s.h = SysGetLcdHeight(scnScreen);
  WmGC* base = gpTblGC[s.hBase];
  // Two bytes per pixel, as MakeBase creates base GCs with 16 bits.
  void* nb = MemAllocTraceEx(HEAP_APP, (size_t)s.w * s.h * 2, __FILE__, __LINE__);
  if (nb == nullptr) return FALSE;
  std::memset(nb, 0, (size_t)s.w * s.h * 2);
  MemFree(base->pBuffer);
  base->pBuffer = nb;
  base->bufW = s.w;
  base->bufH = s.h;
  base->rect = base->absRect = base->srcRect = WmRect{0, 0, s.w, s.h};
  base->frmbufRect = base->clipSubRect = base->clipRect = WmRect{0, 0, s.w, s.h};
  ScnSetRender(base->hSurface, base->rect);
  // Needed after the old buffer has been freed, since the surface refers to it until then.
  ScnSetInput(base->hSurface, base->pBuffer, s.w, s.h);
  // The main display's controller turns what it is given onto the glass.
  if (_DispALGetScnDeviceId(scnScreen) == 0) PanelSetRotation(degree);
  return TRUE;
}
