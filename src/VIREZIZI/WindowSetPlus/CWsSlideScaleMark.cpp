// The tick row of the scale-mark slider (CWsSlideScaleMark.h).
//
// Relies on the slider control, its theme pictures, the window manager
// core, the graphics engine and the configuration tables.
#include "CWsSlideScaleMark.h"

#include "CWsSlideControl.h"
#include "WmGrpInterfaceCIF.h"

namespace {
VEZU::CWmWindowManager* const pWindowManager = VEZU::CWmWindowManager::GetInstance();

constexpr INT32 NV_SLIDE_FILE = NV_SI_WINSET_SLIDE_BITMAP_FILE;

// The right and bottom edges are outside: x 0 with width 10 covers 0 to 9. Two areas that share an
// edge thus do not both claim a point, and an area of size 0 contains none.
BOOL InRect(const WmPoint* p, int x, int y, int w, int h) {
  return p->x >= x && p->x < x + w && p->y >= y && p->y < y + h;
}

// The pictures of one drawing, freed together.
// The picture ids of one orientation of the scale mark and the lines that
// say which of them failed to load.
struct PictureSet {
  // The tables below fill these fields by position, so their order must match. The messages follow
  // the order minus, plus, beam, tick, which Load uses for its own array.
  INT32 minus, minusHeld, plus, plusHeld, beam, tick;
  const char* missing[4];  // minus button, plus button, beam, tick
};

// Owns the pictures for one draw. The destructor frees whatever was loaded, also after a partly
// failed Load, since freeing null does nothing. Do not copy an object of this type, as both copies
// would free the same pictures.
struct Pictures {
  WmBitmap* pMinus = nullptr;
  WmBitmap* pPlus = nullptr;
  WmBitmap* pBeam = nullptr;
  WmBitmap* pTick = nullptr;
  ~Pictures() {
    WsSlideFreeBitmap(pMinus);
    WsSlideFreeBitmap(pPlus);
    WsSlideFreeBitmap(pBeam);
    WsSlideFreeBitmap(pTick);
  }
  // Loads the four pictures (the held buttons when held); FALSE after
  // logging the first one missing.
  BOOL Load(const PictureSet& set, BOOL bMinusHeld, BOOL bPlusHeld) {
    // All four are requested before any is checked, so a failure still leaves the others for the
    // destructor to free. Call it once per object, because a second call would overwrite the
    // pointers without freeing the first pictures.
    pMinus = WsSlideLoadBitmap(NV_SLIDE_FILE, bMinusHeld ? set.minusHeld : set.minus);
    pPlus = WsSlideLoadBitmap(NV_SLIDE_FILE, bPlusHeld ? set.plusHeld : set.plus);
    pBeam = WsSlideLoadBitmap(NV_SLIDE_FILE, set.beam);
    pTick = WsSlideLoadBitmap(NV_SLIDE_FILE, set.tick);
    const WmBitmap* loaded[4] = {pMinus, pPlus, pBeam, pTick};
    for (int i = 0; i < 4; ++i) {
      if (loaded[i] == nullptr) {
        SysDebugPrintf(WS_CODE_ERR, "%s", set.missing[i]);
        return FALSE;
      }
    }
    return TRUE;
  }
};

constexpr PictureSet kHorizontalPictures = {IDB_SLIDE_SCALE_MINUS,
                                            IDB_SLIDE_SCALE_MINUS_HELD,
                                            IDB_SLIDE_SCALE_PLUS,
                                            IDB_SLIDE_SCALE_PLUS_HELD,
                                            IDB_SLIDE_SCALE_TICK_BEAM,
                                            IDB_SLIDE_SCALE_TICK,
                                            {"drawScaleMarkProc: Left button bitmap Load fails \n",
                                             "drawScaleMarkProc: Right button bitmap Load fails \n",
                                             "drawScaleMarkProc: Beam bitmap Load fails \n",
                                             "drawScaleMarkProc: Tick bitmap Load fails \n"}};
// In this orientation minus is the bottom button and plus the top one, as the messages say.
constexpr PictureSet kVerticalPictures = {
    IDB_SLIDE_SCALE_VERT_MINUS,
    IDB_SLIDE_SCALE_VERT_MINUS_HELD,
    IDB_SLIDE_SCALE_VERT_PLUS,
    IDB_SLIDE_SCALE_VERT_PLUS_HELD,
    IDB_SLIDE_SCALE_VERT_BEAM,
    IDB_SLIDE_SCALE_VERT_TICK,
    {"drawScaleMarkVertProc: Bottom button bitmap Load fails \n",
     "drawScaleMarkVertProc: Top button bitmap Load fails \n",
     "drawScaleMarkVertProc: Beam bitmap Load fails \n",
     "drawScaleMarkVertProc: Tick bitmap Load fails \n"}};
}  // namespace

// Keeps a plain pointer back to the slider and does not own it; the slider creates this object and
// deletes it. Both orientations start with the same tick count.
CWsSlideScaleMark::CWsSlideScaleMark(CWsSlideControl* pWindow)
    : m_pWindow(pWindow),
      m_pSlideScaleMark(nullptr),
      m_actionTouchState(SLIDE_ACTION_STATE_NONE),
      m_actionTouchMoveState(SLIDE_ACTION_STATE_NONE),
      m_bSelfDraw(FALSE),
      m_nTickCount(SLIDE_SCALE_MARK_HORIZONTAL),
      m_nInnerPos(0),
      m_pbmBackground(nullptr) {}

CWsSlideScaleMark::~CWsSlideScaleMark() {
  if (m_pbmBackground != nullptr) _WmFreeBitmap(m_pbmBackground);
  m_pbmBackground = nullptr;
}

// Spreads the ticks evenly over the range by whole-number division. With 11 ticks over 0..100,
// index 3 gives 3 * 101 / 11 = 27. The last index is handled first because the division would give
// 1010 / 11 = 91, and the maximum could then not be reached.
int CWsSlideScaleMark::PositionOfIndex(int n) const {
  const int min = m_pWindow->GetMinPos(), max = m_pWindow->GetMaxPos();
  if (n >= m_nTickCount - 1) return max;
  return min + n * (max - min + 1) / m_nTickCount;
}

// Finds the tick nearest to a point along the beam, measured from the beam's start. The added half
// gap puts the border between two ticks in the middle of their gap. With start 20, pitch 10 and
// gap 4, point 47 gives 29 / 10 = 2 and point 48 gives 30 / 10 = 3. Points before the first or
// after the last tick give that tick, and a pitch of 0 gives index 0.
int CWsSlideScaleMark::IndexAt(int along, int gap, int startPos, int pitch) const {
  int n = pitch > 0 ? (along + gap / 2 - startPos) / pitch : 0;
  if (along + gap / 2 - startPos < 0) n = 0;
  if (n < 0) n = 0;
  if (n > m_nTickCount - 1) n = m_nTickCount - 1;
  return n;
}

void CWsSlideScaleMark::SelfRedraw() {
  const HWIN h = m_pWindow->GetHandle();
  // The flag tells the draw that the tick row itself asked for it, so the stored background is
  // painted back and not captured again. It is cleared afterwards so that a draw from elsewhere
  // takes a fresh background.
  m_bSelfDraw = TRUE;
  pWindowManager->_DrawWindow(h, FALSE, __FILE__, __LINE__);
  if (pWindowManager->GetWindow(h) != m_pWindow) return;
  m_bSelfDraw = FALSE;
  pWindowManager->ShowWindow(h);
}

void CWsSlideScaleMark::CaptureBackground() {
  // A redraw by the tick row keeps the first capture, because the frame buffer now contains the
  // old buttons and tick; capturing again would leave their marks behind the new ones. Any other
  // draw captures anew, as what lies behind may have changed.
  if (m_pbmBackground != nullptr && m_bSelfDraw) return;
  const HWIN h = m_pWindow->GetHandle();
  const COLOR* pFrame = CWsLibGetWindowMainBuffer(h);
  // Without a frame buffer the earlier background, if there is one, is kept. The old picture is
  // freed only once a new capture can be tried.
  if (pFrame == nullptr) return;
  if (m_pbmBackground != nullptr) _WmFreeBitmap(m_pbmBackground);
  const WmRect& a = m_pWindow->GetAbsRect();
  m_pbmBackground = WmCaptureBitmapOnFrmbufEx(pFrame, CWsLibGetScreenWidth(h),
                                              CWsLibGetScreenHeight(h), a.x, a.y, a.w, a.h);
}

// ---- Keys ------------------------------------------------------------------------------------

BOOL CWsSlideScaleMark::KeyPressed(WmState* pState, const WmEvent& event) {
  const HWIN h = m_pWindow->GetHandle();
  // The tick row checks the key setting itself, because the slider hands it the key before making
  // its own check. With keys disabled the event still goes on to the next handler.
  if (m_pWindow->GetKeyEnable()) {
    const int before = m_nInnerPos;
    // Moves one tick at a time and stops at both ends without wrapping. At an end the index stays
    // the same, so there is no redraw and no notification.
    if (event.key.keyCode == VK_HP_LEFT && m_nInnerPos > 0)
      --m_nInnerPos;
    else if (event.key.keyCode == VK_HP_RIGHT && m_nInnerPos < m_nTickCount - 1)
      ++m_nInnerPos;
    if (m_nInnerPos != before) {
      SetSliderToIndex(m_nInnerPos);
      SysDebugPrintf(WS_CODE_INFO, "scaleMarkKeyPressedProc: m_nPosCur = %d\n",
                     m_pWindow->GetPos());
      SelfRedraw();
      if (pWindowManager->GetWindow(h) != m_pWindow) return TRUE;
      // A key step is reported with the same notification as a finished touch, carrying the
      // slider's new position.
      pWindowManager->NotifyWindow(h, h, SLIDE_NOTIFY_TOUCHED, (ULONG)m_pWindow->GetPos(), 0,
                                   nullptr);
      if (pWindowManager->GetWindow(h) != m_pWindow) return TRUE;
    }
  }
  return VEZU::CallNextInner(h, pState, event);
}

// ---- Touch -----------------------------------------------------------------------------------

// The index the slider's position stands at.
int CWsSlideScaleMark::IndexOfPosition(int pos) const {
  // The reverse of PositionOfIndex, with the minimum taken off first: over 20..30 with 11 ticks,
  // position 25 gives 5 * 11 / 11 = 5. The maximum is mapped to the last tick directly. Rounding
  // down can make the round trip one tick short, so 45 in 0..100 gives 495 / 101 = 4.
  const int span = m_pWindow->GetMaxPos() - m_pWindow->GetMinPos() + 1;
  int n = span > 0 ? (pos - m_pWindow->GetMinPos()) * m_nTickCount / span : 0;
  if (pos >= m_pWindow->GetMaxPos()) n = m_nTickCount - 1;
  if (n < 0) n = 0;
  if (n > m_nTickCount - 1) n = m_nTickCount - 1;
  return n;
}

void CWsSlideScaleMark::SetSliderToIndex(int n) {
  // With 11 ticks over 0..100, index 5 becomes position 45, and SetPos turns 45 back into 45 * 11
  // / 101 = 4. The index must therefore be written after SetPos, or a key press could seem to move
  // the tick nowhere.
  m_pWindow->SetPos(PositionOfIndex(n));
  // The slider sets the index back from the position by its own rule,
  // which can land one tick lower for ranges other than 0..10.
  m_nInnerPos = n;
}

BOOL CWsSlideScaleMark::TouchPressed(WmState* pState, const WmEvent& event) {
  const HWIN h = m_pWindow->GetHandle();
  // This must come before GetActionPos, which follows a drag when the flag is set and tests the
  // buttons and beam when it is not.
  m_pWindow->SetTouchMove(FALSE);
  // GetActionPos changes the index as it looks up the point, so the old one is kept to be put back
  // for a button. A press on the beam keeps the new index and the tick jumps to the finger at
  // once, while the slider's own position waits for the release.
  const int savedIndex = m_nInnerPos;
  const WmPoint pt = {event.touch.rectX, event.touch.rectY};
  int pos = -1;
  const WsSlideActionState s = GetActionPos(&pt, &pos);
  m_actionTouchState = m_actionTouchMoveState = s;
  m_pWindow->SetPosPressed(pos);
  // A button acts on release: the tick stays where it is until then.
  if (s == SLIDE_ACTION_STATE_MIN_BTN || s == SLIDE_ACTION_STATE_MAX_BTN) m_nInnerPos = savedIndex;
  if (s != SLIDE_ACTION_STATE_NONE) {
    SelfRedraw();
    if (pWindowManager->GetWindow(h) != m_pWindow) return TRUE;
  }
  return VEZU::CallNextInner(h, pState, event);
}

BOOL CWsSlideScaleMark::TouchMoved(WmState* pState, const WmEvent& event) {
  const HWIN h = m_pWindow->GetHandle();
  // With the flag set, a drag that began on the beam is followed over the whole client area, not
  // just the beam.
  m_pWindow->SetTouchMove(TRUE);
  const int savedIndex = m_nInnerPos;
  const WmPoint pt = {event.touch.rectX, event.touch.rectY};
  int pos = -1;
  m_actionTouchMoveState = GetActionPos(&pt, &pos);
  // The place where the touch began decides what a move does. The slider's position is not changed
  // here and no notification is sent; just the drawn tick and the pressed position follow the
  // finger.
  if (m_actionTouchState == SLIDE_ACTION_STATE_BEAM) {
    if (m_actionTouchMoveState == SLIDE_ACTION_STATE_BEAM) {
      m_pWindow->SetPosPressed(pos);
    } else {
      // Off the control: back to the slider's own tick.
      m_nInnerPos = IndexOfPosition(m_pWindow->GetPos());
      m_pWindow->SetPosPressed(m_pWindow->GetPos());
    }
  } else {
    // The touch began on a button or on nothing, so the index change made by the lookup is undone.
    // Otherwise each move over a button would step the tick again.
    m_nInnerPos = savedIndex;
  }
  SelfRedraw();
  if (pWindowManager->GetWindow(h) != m_pWindow) return TRUE;
  return VEZU::CallNextInner(h, pState, event);
}

BOOL CWsSlideScaleMark::TouchReleased(WmState* pState, const WmEvent& event) {
  const HWIN h = m_pWindow->GetHandle();
  // Clearing the drag flag makes the lookup below test the button and beam areas, which is needed
  // to see whether the finger left the button it pressed.
  m_pWindow->SetTouchMove(FALSE);
  m_actionTouchMoveState = SLIDE_ACTION_STATE_NONE;
  const int savedIndex = m_nInnerPos;
  const WmPoint pt = {event.touch.rectX, event.touch.rectY};
  int pos = -1;
  const WsSlideActionState at = GetActionPos(&pt, &pos);
  // The lookup has already stepped the index if the point is on a button. That result is set aside
  // and the old index restored, so it counts only if the button rule below accepts it.
  const int hitIndex = m_nInnerPos;
  m_nInnerPos = savedIndex;
  const WsSlideActionState began = m_actionTouchState;
  // Cleared before the redraw, so the buttons are drawn without a touch in progress.
  m_actionTouchState = SLIDE_ACTION_STATE_NONE;
  if (began == SLIDE_ACTION_STATE_MIN_BTN || began == SLIDE_ACTION_STATE_MAX_BTN) {
    // A button works only if the finger is lifted on the same one it pressed. Sliding off it, or
    // onto the other button, cancels the step.
    if (at == began) SetSliderToIndex(hitIndex);
  } else if (began == SLIDE_ACTION_STATE_BEAM) {
    // The tick follows the finger while it stays on the control (the
    // pressed position is that tick's).
    SetSliderToIndex(savedIndex);
  }
  if (began != SLIDE_ACTION_STATE_NONE) {
    SelfRedraw();
    if (pWindowManager->GetWindow(h) != m_pWindow) return TRUE;
  }
  // Sent for each release, even when the position did not change or the touch began outside the
  // controls, so a receiver should compare positions if it cares about changes.
  pWindowManager->NotifyWindow(h, h, SLIDE_NOTIFY_TOUCHED, (ULONG)m_pWindow->GetPos(), 0, nullptr);
  if (pWindowManager->GetWindow(h) != m_pWindow) return TRUE;
  return VEZU::CallNextInner(h, pState, event);
}

// ---- Horizontal ------------------------------------------------------------------------------

WsSlideActionState CWsSlideScaleMarkHorizontal::GetActionPos(const WmPoint* pt, int* piPos) {
  // Says which part of the tick row the point is on and gives the matching position in piPos. It
  // also changes the inner index: one step for a button, the nearest tick for the beam. When
  // nothing is hit, piPos is -1 and the index stays, so callers save the index if they may need it
  // back.
  CWsSlideControl* w = m_pWindow;
  const int W = WsGetShape(w, WS_SHAPE_SLIDE_SCALE_MARK_WIDTH);
  const int bw = WsGetShape(w, WS_SHAPE_SLIDE_SCALE_MARK_BUTTON_WIDTH);
  const int bh = WsGetShape(w, WS_SHAPE_SLIDE_SCALE_MARK_BUTTON_HEIGHT);
  const int x0 = bw + WsGetShape(w, WS_SHAPE_SLIDE_SCALE_MARK_BEAM_LEFT_MARGIN);
  const int y0 = WsGetShape(w, WS_SHAPE_SLIDE_SCALE_MARK_BEAM_TOP_MARGIN);
  const int beamW = WsGetShape(w, WS_SHAPE_SLIDE_SCALE_MARK_BEAM_WIDTH);
  const int gap = WsGetShape(w, WS_SHAPE_SLIDE_SCALE_MARK_TICK_GAP);
  const int start = WsGetShape(w, WS_SHAPE_SLIDE_SCALE_MARK_TICK_START_POS_X);
  const int pitch = WsGetShape(w, WS_SHAPE_SLIDE_SCALE_MARK_TICK_WIDHT) + gap;
  const WmRect& c = w->GetClientRect();
  const char* const kLog = "getScaleMarkActionPos[%d]: Position = %d\n";
  // A beam drag comes first, so passing over a button does not press it. To the left of the ticks
  // the index becomes 0 and to the right the last one; outside the window the drag counts as off
  // the control.
  if (w->GetTouchMove() && m_actionTouchState == SLIDE_ACTION_STATE_BEAM) {
    if (InRect(pt, 0, 0, c.w, c.h)) {
      m_nInnerPos = IndexAt(pt->x - x0, gap, start, pitch);
      *piPos = PositionOfIndex(m_nInnerPos);
      SysDebugPrintf(WS_CODE_INFO, kLog, 1, *piPos);
      return SLIDE_ACTION_STATE_BEAM;
    }
    *piPos = -1;
    SysDebugPrintf(WS_CODE_INFO, kLog, 2, *piPos);
    return SLIDE_ACTION_STATE_NONE;
  }
  if (InRect(pt, 0, 0, bw, bh)) {
    // The step stops at the first tick, and the button still reports itself as hit.
    if (m_nInnerPos > 0) --m_nInnerPos;
    *piPos = PositionOfIndex(m_nInnerPos);
    SysDebugPrintf(WS_CODE_INFO, kLog, 3, *piPos);
    return SLIDE_ACTION_STATE_MIN_BTN;
  }
  // With a width of 300 and buttons 30 wide, this button covers x from 270 to 299.
  if (InRect(pt, W - bw, 0, bw, bh)) {
    if (m_nInnerPos < m_nTickCount - 1) ++m_nInnerPos;
    *piPos = PositionOfIndex(m_nInnerPos);
    SysDebugPrintf(WS_CODE_INFO, kLog, 4, *piPos);
    return SLIDE_ACTION_STATE_MAX_BTN;
  }
  // The area that reacts is as high as the buttons, measured from the beam's top margin.
  if (InRect(pt, x0, y0, beamW, bh)) {
    m_nInnerPos = IndexAt(pt->x - x0, gap, start, pitch);
    *piPos = PositionOfIndex(m_nInnerPos);
    SysDebugPrintf(WS_CODE_INFO, kLog, 5, *piPos);
    return SLIDE_ACTION_STATE_BEAM;
  }
  *piPos = -1;
  SysDebugPrintf(WS_CODE_INFO, kLog, 6, *piPos);
  return SLIDE_ACTION_STATE_NONE;
}

BOOL CWsSlideScaleMarkHorizontal::Draw(WmState* pState, const WmEvent& event) {
  CWsSlideControl* w = m_pWindow;
  const HWIN h = w->GetHandle();
  // This has to run before anything is painted, or the capture would contain this draw's own
  // pictures.
  CaptureBackground();
  const HGC hGC = __WmCreateWindowGC(h, __FILE__, __LINE__);
  if (hGC == -1) {
    SysDebugPrintf(WS_CODE_ERR, "drawScaleMarkProc: GC creation failed!\n");
    return FALSE;
  }
  // Painting the background first wipes the old tick and buttons. A draw from elsewhere skips it,
  // since what is behind is already in place.
  if (m_bSelfDraw && m_pbmBackground != nullptr) WmDrawBitmap(hGC, 0, 0, m_pbmBackground);
  const int W = WsGetShape(w, WS_SHAPE_SLIDE_SCALE_MARK_WIDTH);
  const int bw = WsGetShape(w, WS_SHAPE_SLIDE_SCALE_MARK_BUTTON_WIDTH);
  const int beamX = bw + WsGetShape(w, WS_SHAPE_SLIDE_SCALE_MARK_BEAM_LEFT_MARGIN);
  const int beamY = WsGetShape(w, WS_SHAPE_SLIDE_SCALE_MARK_BEAM_TOP_MARGIN);
  const int pitch = WsGetShape(w, WS_SHAPE_SLIDE_SCALE_MARK_TICK_WIDHT) +
                    WsGetShape(w, WS_SHAPE_SLIDE_SCALE_MARK_TICK_GAP);
  BOOL ok = TRUE;
  {
    // The inner block frees the pictures before the next handler runs. A missing picture means
    // none is drawn, but the context is still deleted below before FALSE is returned.
    Pictures p;
    ok = p.Load(kHorizontalPictures, ButtonHeld(SLIDE_ACTION_STATE_MIN_BTN),
                ButtonHeld(SLIDE_ACTION_STATE_MAX_BTN));
    if (ok) {
      WmDrawBitmap(hGC, 0, 0, p.pMinus);
      WmDrawBitmap(hGC, W - bw, 0, p.pPlus);
      WmDrawBitmap(hGC, beamX, beamY, p.pBeam);
      // The offset uses the same start and pitch as the touch lookup, so a drawn tick and a touch
      // on it agree. With beam at 40, start 20 and pitch 10, index 3 is drawn at x 90.
      WmDrawBitmap(
          hGC,
          beamX + WsGetShape(w, WS_SHAPE_SLIDE_SCALE_MARK_TICK_START_POS_X) + m_nInnerPos * pitch,
          beamY + WsGetShape(w, WS_SHAPE_SLIDE_SCALE_MARK_TICK_START_POS_Y), p.pTick);
    }
  }
  __WmDeleteGC(hGC, FALSE, __FILE__, __LINE__);
  if (!ok) return FALSE;
  // The next handler runs once this row is drawn and its context is deleted; its failure makes the
  // whole draw report FALSE although the row was painted.
  if (!VEZU::CallNextInner(h, pState, event)) {
    SysDebugPrintf(WS_CODE_ERR, "drawScaleMarkProc: something wrong in draw eventhandler\n");
    return FALSE;
  }
  return TRUE;
}

// ---- Vertical --------------------------------------------------------------------------------

WsSlideActionState CWsSlideScaleMarkVertical::GetActionPos(const WmPoint* pt, int* piPos) {
  // Works like the horizontal lookup, with the y axis in place of x and the same side effect on
  // the index. The minus button is at the bottom, so positions grow upwards.
  CWsSlideControl* w = m_pWindow;
  const int H = WsGetShape(w, WS_SHAPE_SLIDE_SCALE_MARK_VERT_HEIGHT);
  const int bw = WsGetShape(w, WS_SHAPE_SLIDE_SCALE_MARK_VERT_BUTTON_WIDTH);
  const int bh = WsGetShape(w, WS_SHAPE_SLIDE_SCALE_MARK_VERT_BUTTON_HEIGHT);
  const int x0 = WsGetShape(w, WS_SHAPE_SLIDE_SCALE_MARK_VERT_BEAM_LEFT_MARGIN);
  const int y0 = bh + WsGetShape(w, WS_SHAPE_SLIDE_SCALE_MARK_VERT_BEAM_TOP_MARGIN);
  // The beam's width is not read from the tables but is what remains after an equal margin on both
  // sides.
  const int beamW = WsGetShape(w, WS_SHAPE_SLIDE_SCALE_MARK_VERT_WIDTH) - 2 * x0;
  const int beamH = WsGetShape(w, WS_SHAPE_SLIDE_SCALE_MARK_VERT_BEAM_HEIGHT);
  const int gap = WsGetShape(w, WS_SHAPE_SLIDE_SCALE_MARK_VERT_TICK_GAP);
  const int start = WsGetShape(w, WS_SHAPE_SLIDE_SCALE_MARK_VERT_TICK_START_POS_Y);
  const int pitch = WsGetShape(w, WS_SHAPE_SLIDE_SCALE_MARK_VERT_TICK_HEIGHT) + gap;
  const WmRect& c = w->GetClientRect();
  const char* const kLog = "getScaleMarkVertActionPos[%d]: Position = %d\n";
  // Counted from the bottom, as drawn.
  auto indexAt = [&](int y) { return m_nTickCount - 1 - IndexAt(y - y0, gap, start, pitch); };
  if (w->GetTouchMove() && m_actionTouchState == SLIDE_ACTION_STATE_BEAM) {
    if (InRect(pt, 0, 0, c.w, c.h)) {
      m_nInnerPos = indexAt(pt->y);
      *piPos = PositionOfIndex(m_nInnerPos);
      SysDebugPrintf(WS_CODE_INFO, kLog, 1, *piPos);
      return SLIDE_ACTION_STATE_BEAM;
    }
    *piPos = -1;
    SysDebugPrintf(WS_CODE_INFO, kLog, 2, *piPos);
    return SLIDE_ACTION_STATE_NONE;
  }
  if (InRect(pt, 0, H - bh, bw, bh)) {
    if (m_nInnerPos > 0) --m_nInnerPos;
    *piPos = PositionOfIndex(m_nInnerPos);
    SysDebugPrintf(WS_CODE_INFO, kLog, 3, *piPos);
    return SLIDE_ACTION_STATE_MIN_BTN;
  }
  if (InRect(pt, 0, 0, bw, bh)) {
    if (m_nInnerPos < m_nTickCount - 1) ++m_nInnerPos;
    *piPos = PositionOfIndex(m_nInnerPos);
    SysDebugPrintf(WS_CODE_INFO, kLog, 4, *piPos);
    return SLIDE_ACTION_STATE_MAX_BTN;
  }
  if (InRect(pt, x0, y0, beamW, beamH)) {
    m_nInnerPos = indexAt(pt->y);
    *piPos = PositionOfIndex(m_nInnerPos);
    SysDebugPrintf(WS_CODE_INFO, kLog, 5, *piPos);
    return SLIDE_ACTION_STATE_BEAM;
  }
  *piPos = -1;
  SysDebugPrintf(WS_CODE_INFO, kLog, 6, *piPos);
  return SLIDE_ACTION_STATE_NONE;
}

BOOL CWsSlideScaleMarkVertical::Draw(WmState* pState, const WmEvent& event) {
  CWsSlideControl* w = m_pWindow;
  const HWIN h = w->GetHandle();
  // Taken before painting for the same reason as in the horizontal draw.
  CaptureBackground();
  const HGC hGC = __WmCreateWindowGC(h, __FILE__, __LINE__);
  if (hGC == -1) {
    SysDebugPrintf(WS_CODE_ERR, "drawScaleMarkProc: GC creation failed!\n");
    return FALSE;
  }
  if (m_bSelfDraw && m_pbmBackground != nullptr) WmDrawBitmap(hGC, 0, 0, m_pbmBackground);
  const int H = WsGetShape(w, WS_SHAPE_SLIDE_SCALE_MARK_VERT_HEIGHT);
  const int bh = WsGetShape(w, WS_SHAPE_SLIDE_SCALE_MARK_VERT_BUTTON_HEIGHT);
  const int beamX = WsGetShape(w, WS_SHAPE_SLIDE_SCALE_MARK_VERT_BEAM_LEFT_MARGIN);
  const int beamY = bh + WsGetShape(w, WS_SHAPE_SLIDE_SCALE_MARK_VERT_BEAM_TOP_MARGIN);
  const int pitch = WsGetShape(w, WS_SHAPE_SLIDE_SCALE_MARK_VERT_TICK_HEIGHT) +
                    WsGetShape(w, WS_SHAPE_SLIDE_SCALE_MARK_VERT_TICK_GAP);
  BOOL ok = TRUE;
  {
    Pictures p;
    ok = p.Load(kVerticalPictures, ButtonHeld(SLIDE_ACTION_STATE_MIN_BTN),
                ButtonHeld(SLIDE_ACTION_STATE_MAX_BTN));
    if (ok) {
      // Plus goes to the top and minus to the bottom, matching the areas tested by the lookup
      // above.
      WmDrawBitmap(hGC, 0, 0, p.pPlus);
      WmDrawBitmap(hGC, 0, H - bh, p.pMinus);
      WmDrawBitmap(hGC, beamX, beamY, p.pBeam);
      // The index is turned round here as well, so index 0 is drawn lowest. With 11 ticks and
      // pitch 10, index 3 sits (10 - 3) * 10 = 70 below the first tick's place. If this rule
      // changes, the lookup must change with it, or touches would select a different tick from the
      // one shown.
      WmDrawBitmap(hGC, beamX + WsGetShape(w, WS_SHAPE_SLIDE_SCALE_MARK_VERT_TICK_START_POS_X),
                   beamY + WsGetShape(w, WS_SHAPE_SLIDE_SCALE_MARK_VERT_TICK_START_POS_Y) +
                       (m_nTickCount - 1 - m_nInnerPos) * pitch,
                   p.pTick);
    }
  }
  __WmDeleteGC(hGC, FALSE, __FILE__, __LINE__);
  if (!ok) return FALSE;
  if (!VEZU::CallNextInner(h, pState, event)) {
    SysDebugPrintf(WS_CODE_ERR, "drawScaleMarkVertProc: something wrong in draw eventhandler\n");
    return FALSE;
  }
  return TRUE;
}
