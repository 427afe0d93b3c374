// The screen manager: the 90 surface records, each screen's list of added
// surfaces ordered bottom to top (by priority, 0 on top, unless a caller
// places a surface next to another), the merge lists the display layer
// reads, and the calls that hand structural changes and shows to the
// display routing table of the screen's device.
//
// Relies on the display routing table and software layer (DispAL.h), the
// display driver's dimming call (backlight) and the system base (debug
// print, LCD configuration).
#include <cstring>

#include "GrpInternal.h"
#include "SysConfig.h"
#include "disp_software.h"

namespace grp {

namespace {

// A handle is simply an index into gSurf. `info` points at `props` of the same slot, so a slot has
// to stay where it is: copied elsewhere, it would still refer to the old properties.
struct SurfaceSlot {
  bool used;
  bool added;
  HGC owner;
  ScnMgrSurfaceTableInfo info;
  ScnMgrSurfaceProperties props;
};
SurfaceSlot gSurf[SCN_MGR_SURFACE_MAX];

// The list itself runs through hSurfacePrev (towards the bottom) and hSurfaceNext (towards the
// top) in the surface records; this holds only its ends. `init` gates the rest, since zeroed ends
// would read as handle 0 and not as an empty list.
struct ScnScreen {
  bool init;
  HSurface top;     // -1 when empty
  HSurface bottom;  // -1 when empty
  INT32 count;
};
ScnScreen gScn[SCN_MGR_SCREEN_MAX];

bool ValidScn(INT32 s) { return s >= 0 && s < SCN_MGR_SCREEN_MAX && gScn[s].init; }
bool ValidSurface(HSurface h) { return h >= 0 && h < SCN_MGR_SURFACE_MAX && gSurf[h].used; }

// Looked up again at each use, by way of the screen's device; callers handle a null row
// themselves.
const DispALScnFunctions* Row(INT32 scn) {
  return _DispALGetScnFunctions(_DispALGetScnDeviceId(scn));
}

ScnMgrSurfaceTableInfo* AccessSurface(HSurface h) {
  return ValidSurface(h) ? &gSurf[h].info : nullptr;
}
HSurface AccessTop(INT32 scn) { return ValidScn(scn) ? gScn[scn].top : -1; }
INT32 AccessCount(INT32 scn) { return ValidScn(scn) ? gScn[scn].count : 0; }
// The display layer's way into the private tables here, handed over in ScnStart. A bad handle
// gives null, and an unknown screen reads as empty.
const DispALSurfaceAccess kAccess = {AccessSurface, AccessTop, AccessCount};

// The display layer's merge list of a screen, bottom first.
void RebuildMergeList(INT32 scn) {
  DispALRoutingMergeList& l = gSurfaceSwMergeList[scn];
  l.countSurface = 0;
  for (HSurface h = gScn[scn].bottom; h != -1 && l.countSurface < SCN_MGR_SURFACE_MAX;
       h = gSurf[h].info.hSurfaceNext)
    l.hSurfaces[l.countSurface++] = h;
  // The list is complete before the call, so the display layer is told of the new order only once
  // it can read it.
  if (const DispALScnFunctions* row = Row(scn)) row->_dispALReArrangeSurfaceSeq(scn);
}

// Links h in directly above `below` (-1: at the bottom).
void LinkAbove(INT32 scn, HSurface h, HSurface below) {
  ScnScreen& s = gScn[scn];
  ScnMgrSurfaceTableInfo& r = gSurf[h].info;
  r.hSurfacePrev = below;
  // Read before the neighbour below is changed, as its old next link is what h has to take over.
  r.hSurfaceNext = below == -1 ? s.bottom : gSurf[below].info.hSurfaceNext;
  if (below == -1)
    s.bottom = h;
  else
    gSurf[below].info.hSurfaceNext = h;
  if (r.hSurfaceNext == -1)
    s.top = h;
  else
    gSurf[r.hSurfaceNext].info.hSurfacePrev = h;
  ++s.count;
  gSurf[h].added = true;
}

// Takes h out of the links only: the merge list and the display layer are left to the caller, and
// info.screenId keeps its value.
void Unlink(INT32 scn, HSurface h) {
  ScnScreen& s = gScn[scn];
  ScnMgrSurfaceTableInfo& r = gSurf[h].info;
  if (r.hSurfacePrev != -1)
    gSurf[r.hSurfacePrev].info.hSurfaceNext = r.hSurfaceNext;
  else
    s.bottom = r.hSurfaceNext;
  if (r.hSurfaceNext != -1)
    gSurf[r.hSurfaceNext].info.hSurfacePrev = r.hSurfacePrev;
  else
    s.top = r.hSurfacePrev;
  r.hSurfacePrev = r.hSurfaceNext = -1;
  --s.count;
  gSurf[h].added = false;
}

// The base surface is told by its priority value alone, which lies beyond the overlay range.
bool IsBase(HSurface h) { return gSurf[h].props.priority >= GRP_BASE_PRIORITY; }

// Joins h to the screen's list above `below` and gives it a final buffer.
INT32 Join(INT32 scn, HSurface h, HSurface below, bool insert) {
  if (gSurf[h].added) Unlink(gSurf[h].info.screenId, h);
  // Screen and links are set before the display call, which receives nothing but the handle and
  // has to find the rest in the record.
  gSurf[h].info.screenId = scn;
  LinkAbove(scn, h, below);
  const DispALScnFunctions* row = Row(scn);
  ScnMgrError r = SCN_MGR_SUCCESS;
  if (row != nullptr) r = insert ? row->_dispALInsertSurface(h) : row->_dispALAddSurface(h);
  // A refusal by the display layer is rolled back: h ends up in no list, and the merge list is
  // rebuilt without it.
  if (r != SCN_MGR_SUCCESS) {
    Unlink(scn, h);
    RebuildMergeList(scn);
    return SCN_MGR_FAILURE;
  }
  RebuildMergeList(scn);
  return SCN_MGR_SUCCESS;
}

}  // namespace

bool ScnStart() {
  // Registered before any screen is initialised, so the display layer can already reach the
  // records then.
  _DispALSetSurfaceAccess(&kAccess);
  for (INT32 scn = 0; scn < WM_GRP_SCREEN_COUNT && scn < SYS_LCD_COUNT; ++scn) {
    const DispALScnFunctions* row = Row(scn);
    if (row == nullptr || row->_dispALInitScreen(scn) != SCN_MGR_SUCCESS) return false;
    // Marked as started only after the display layer accepted the screen; until then ValidScn
    // turns away every call on it.
    gScn[scn] = ScnScreen{true, -1, -1, 0};
  }
  return true;
}

// Surfaces go first, while their screens still count as started, because ScnMgrRemoveSurface
// refuses a screen that is not. The display screens follow, then the software layer, and the
// records are wiped last.
void ScnEnd() {
  for (HSurface h = 0; h < SCN_MGR_SURFACE_MAX; ++h)
    if (gSurf[h].used) ScnDestroySurface(h);
  for (INT32 scn = 0; scn < SCN_MGR_SCREEN_MAX; ++scn) {
    if (gScn[scn].init)
      if (const DispALScnFunctions* row = Row(scn)) row->_dispALDestroyScreen(scn);
    gScn[scn] = ScnScreen{false, -1, -1, 0};
  }
  _DispALSwReset();
  std::memset(gSurf, 0, sizeof(gSurf));
}

// Takes the lowest free slot, so a freed handle number is given out again. The input pixels stay
// the caller's: the pointer is only stored, and ScnDestroySurface does not free them.
HSurface ScnCreateSurface(INT32 scn, ScnMgrColorFormat format, void* input, INT32 w, INT32 h,
                          const WmRect& render, INT32 priority, HGC owner) {
  for (HSurface s = 0; s < SCN_MGR_SURFACE_MAX; ++s) {
    if (gSurf[s].used) continue;
    SurfaceSlot& slot = gSurf[s];
    std::memset(&slot, 0, sizeof(slot));
    slot.used = true;
    slot.owner = owner;
    slot.props.colorFormat = format;
    slot.props.mergeType = SCN_MGR_MERGE_OVERWRITE;
    slot.props.renderRect = ScnMgrRect{render.x, render.y, render.w, render.h};
    slot.props.inputBuffRect = ScnMgrRect{0, 0, w, h};
    slot.props.priority = priority;
    slot.info.screenId = scn;
    // Shared with the setters below, so a new render rectangle or priority shows through the
    // record at once.
    slot.info.pSurfaceProperties = &slot.props;
    slot.info.pSurfaceInputBuffer = input;
    slot.info.hSurface = s;
    slot.info.hSurfacePrev = slot.info.hSurfaceNext = -1;
    return s;
  }
  SysDebugPrintf(SCN_CODE, "ScnMgrCreateSurface: every surface handle is in use\n");
  return -1;
}

void ScnDestroySurface(HSurface h) {
  if (!ValidSurface(h)) return;
  // Has to come before the wipe, which would lose the screen and the links that the removal needs.
  if (gSurf[h].added) ScnMgrRemoveSurface(gSurf[h].info.screenId, h);
  std::memset(&gSurf[h], 0, sizeof(SurfaceSlot));
  gSurf[h].info.hSurfacePrev = gSurf[h].info.hSurfaceNext = -1;
}

ScnMgrSurfaceProperties* ScnProps(HSurface h) {
  return ValidSurface(h) ? &gSurf[h].props : nullptr;
}
ScnMgrSurfaceTableInfo* ScnRecord(HSurface h) { return ValidSurface(h) ? &gSurf[h].info : nullptr; }
HGC ScnOwner(HSurface h) { return ValidSurface(h) ? gSurf[h].owner : -1; }

void ScnSetInput(HSurface h, void* input, INT32 w, INT32 h2) {
  if (!ValidSurface(h)) return;
  SurfaceSlot& s = gSurf[h];
  // Compared before the rectangle is overwritten. New pixels of the same size need no more than
  // the pointer swapped.
  const bool resized = s.props.inputBuffRect.width != w || s.props.inputBuffRect.height != h2;
  s.info.pSurfaceInputBuffer = input;
  s.props.inputBuffRect = ScnMgrRect{0, 0, w, h2};
  if (resized && s.added)
    if (const DispALScnFunctions* row = Row(s.info.screenId)) row->_dispALModifySurfaceSize(h);
}

void ScnSetRender(HSurface h, const WmRect& r) {
  if (ValidSurface(h)) gSurf[h].props.renderRect = ScnMgrRect{r.x, r.y, r.w, r.h};
}

// Leaves the surface where it is in its list; the new value counts when a later
// ScnMgrInsertSurface compares priorities.
void ScnSetPriority(HSurface h, INT32 priority) {
  if (ValidSurface(h)) gSurf[h].props.priority = priority;
}

void ScnSetScreen(HSurface h, INT32 scn) {
  // An added surface is left alone, as its links belong to the list of the screen it is on.
  if (ValidSurface(h) && !gSurf[h].added) gSurf[h].info.screenId = scn;
}

bool ScnDisplay(HSurface h, const WmRect& area) {
  if (!ValidSurface(h) || !gSurf[h].added) return false;
  const ScnMgrRect& render = gSurf[h].props.renderRect;
  const ScnMgrRect disp{area.x, area.y, area.w, area.h};
  // The same area seen from the surface's own corner: with the render rectangle at (10, 20),
  // screen area (15, 30) becomes source (5, 10), the size unchanged. Nothing is clipped here.
  const ScnMgrRect source{area.x - render.x, area.y - render.y, area.w, area.h};
  const DispALScnFunctions* row = Row(gSurf[h].info.screenId);
  if (row == nullptr) return false;
  return row->_dispALDisplaySurface(h, &source, &disp) == SCN_MGR_SUCCESS;
}

INT32 ScnScreenOf(WmScreen screen) { return __WmGetScnMgrScreenMode(screen); }

}  // namespace grp

using namespace grp;

INT32 __WmGetScnMgrScreenMode(WmScreen screen) {
  // Both limits apply, so a screen the core knows but the LCD configuration lacks gives -1.
  // Otherwise the numbers are the same on both sides.
  if (screen < SCREEN_0 || screen >= WM_GRP_SCREEN_COUNT || screen >= SYS_LCD_COUNT) return -1;
  return (INT32)screen;
}

BOOL ScnMgrIsSurfaceAdded(INT32 scn, HSurface h) {
  return ValidSurface(h) && gSurf[h].added && gSurf[h].info.screenId == scn ? TRUE : FALSE;
}

// Puts h on top of the list whatever its priority; ScnMgrInsertSurface is the call that looks at
// priorities.
INT32 ScnMgrAddSurface(INT32 scn, HSurface h) {
  if (!Started() || !ValidScn(scn) || !ValidSurface(h)) return SCN_MGR_FAILURE;
  // Done before the top is read below: if h were the top itself, it would be linked above itself.
  if (gSurf[h].added) Unlink(gSurf[h].info.screenId, h);
  return Join(scn, h, gScn[scn].top, false);
}

INT32 ScnMgrInsertSurface(INT32 scn, HSurface h, HSurface hRef, INT32 flags) {
  if (!Started() || !ValidScn(scn) || !ValidSurface(h) || h == hRef) return SCN_MGR_FAILURE;
  if (gSurf[h].added) Unlink(gSurf[h].info.screenId, h);
  HSurface below;
  if (hRef == -1) {
    // Above every surface of the same or a lower priority (a larger value).
    const INT32 p = gSurf[h].props.priority;
    // Walks down from the top past smaller values. With 30 under 10, a surface of 20 passes 10,
    // stops at 30 and lands between them; one of 30 lands above the existing 30. If the walk runs
    // off the bottom, h still goes above a base surface there, or else becomes the new bottom.
    below = gScn[scn].top;
    while (below != -1 && gSurf[below].props.priority < p) below = gSurf[below].info.hSurfacePrev;
    if (below == -1)
      below = gScn[scn].bottom != -1 && IsBase(gScn[scn].bottom) ? gScn[scn].bottom : -1;
  } else {
    if (!ValidSurface(hRef) || !gSurf[hRef].added || gSurf[hRef].info.screenId != scn)
      return SCN_MGR_FAILURE;
    // Flags of 0 place h directly above the reference, any other value directly beneath it.
    below = flags == 0 ? hRef : gSurf[hRef].info.hSurfacePrev;
    // Nothing goes under the base surface.
    if (below == -1 && IsBase(hRef)) below = hRef;
  }
  return Join(scn, h, below, true);
}

INT32 ScnMgrRemoveSurface(INT32 scn, HSurface h) {
  if (!ValidScn(scn) || !ValidSurface(h) || !gSurf[h].added || gSurf[h].info.screenId != scn)
    return SCN_MGR_FAILURE;
  // Unlinked first, so that the rebuilt merge list no longer names h; the screen id stays in the
  // record for the display call.
  Unlink(scn, h);
  if (const DispALScnFunctions* row = Row(scn)) row->_dispALRemoveSurface(h);
  RebuildMergeList(scn);
  return SCN_MGR_SUCCESS;
}

HSurface ScnMgrGetTopMostSurface(INT32 scn) { return ValidScn(scn) ? gScn[scn].top : -1; }

INT32 ScnMgrGetSurfacePriority(INT32 /*scn*/, HSurface h) {
  return ValidSurface(h) ? gSurf[h].props.priority : -1;
}

HSurface ScnMgrGetStandardFGSurface(INT32 scn) {
  if (scn < 0 || scn >= WM_GRP_SCREEN_COUNT) return -1;
  // Goes through the core's screen table, so it finds the standard overlay's surface whether or
  // not that is added at the moment.
  WmGC* gc = Gc(gScreens[scn].hStandard);
  return gc != nullptr ? gc->hSurface : -1;
}

INT32 _ScnMgrGetCurrentSurfaceList(INT32 scn, HSurface* pList, INT32 max) {
  if (!ValidScn(scn) || pList == nullptr || max <= 0) return 0;
  INT32 n = 0;
  // Top first, the reverse of the merge list; when max is too small, the lowest surfaces are the
  // ones left out.
  for (HSurface h = gScn[scn].top; h != -1 && n < max; h = gSurf[h].info.hSurfacePrev)
    pList[n++] = h;
  return n;
}

BOOL ScnMgrGetMergedCurrentBufferWithScreenList(INT32 scn, INT32 count, const HSurface* pList,
                                                COLOR* pBuffer) {
  if (!Started() || !ValidScn(scn) || pBuffer == nullptr || count < 0) return FALSE;
  // Brings each listed surface's input up to date with its GC before the merge reads it. Handles
  // that are not valid are skipped here, yet the list is passed on unchanged.
  for (INT32 i = 0; i < count; ++i)
    if (ValidSurface(pList[i])) SyncSurfaceInput(Gc(gSurf[pList[i]].owner));
  const DispALScnFunctions* row = Row(scn);
  if (row == nullptr) return FALSE;
  return row->_DispALGetMergedCurrentBufferFromSurfaceList(scn, count, pList, pBuffer) ==
                 SCN_MGR_SUCCESS
             ? TRUE
             : FALSE;
}

BOOL _ScnMgrGetSurfaceInfo(HSurface h, void* pInfo) {
  if (!ValidSurface(h) || pInfo == nullptr) return FALSE;
  _DispALSwSettleFinalBuffers();  // the record holds the final buffer
  // pInfo needs room for a whole ScnMgrSurfaceTableInfo. The properties pointer in the copy still
  // leads to the live slot, so later changes show through it.
  std::memcpy(pInfo, &gSurf[h].info, sizeof(ScnMgrSurfaceTableInfo));
  return TRUE;
}

BOOL _ScnMgrGetScreenInfo(INT32 scn, void* pInfo) {
  if (!ValidScn(scn) || pInfo == nullptr) return FALSE;
  return _DispALSwGetScreenInfo(scn, static_cast<DispALSwScreenInfo*>(pInfo));
}

BOOL WmSetScreenBacklight(INT32 level) {
  if (level < 0 || level > 100) return FALSE;
  // Percent to steps of 0 to 10, rounded down: 57 gives 5, and anything under 10 gives 0.
  disp_dimming_backlight(level / 10);
  return TRUE;
}
