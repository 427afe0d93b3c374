// The bitmap button (CWsTouchButton.h): creation, the bitmap setters, the
// background by style with the nine-piece theme button, the foreground
// bitmap of the current look and the cancelled-touch notification.
//
// Relies on the prime button, the window core, the resource manager's
// window bitmaps and forms, and the NV manager (name of the theme file).
#include "CWsTouchButton.h"

#include "NvItemIds.h"
#include "NvMgr.h"
#include "RsrcForm.h"
#include "WmGrpInterfaceCIF.h"
#include "WsWidgetFactory.h"

namespace {

VEZU::CWmWindowManager* const pWindowManager = VEZU::CWmWindowManager::GetInstance();

// The point is copied, so a caller may pass the address of a local. Bitmaps, by contrast, are kept
// as bare pointers.
WmPoint PointOr00(const WmPoint* pt) { return pt != nullptr ? *pt : WmPoint{0, 0}; }

// Lets a getter's caller pass null for a value it does not want.
template <typename T>
void Out(T* p, const T& v) {
  if (p != nullptr) *p = v;
}

// Where each piece of the theme button goes in a W x H button, from the
// sizes of the corner pieces: the corners unscaled, the edges and the
// centre stretched between them.
struct PieceTarget {
  INT32 x, y, w, h;
};

}  // namespace

// With no bitmap set and the default look off, a new button paints the prime button's look until a
// setter supplies more.
CWsTouchButton::CWsTouchButton(INT32 windowType, WmScreen screen, HWIN hWinParent,
                               const WmRect& rect)
    : CWsPrimeButton(windowType, screen, hWinParent, rect),
      m_ptNormal{0, 0},
      m_ptPressed{0, 0},
      m_ptKeyFocused{0, 0},
      m_pbmNormal(nullptr),
      m_pbmPressed(nullptr),
      m_pbmKeyFocused(nullptr),
      m_ptReservedNormal{0, 0},
      m_ptReservedPressed{0, 0},
      m_pbmReservedNormal(nullptr),
      m_pbmReservedPressed(nullptr),
      m_nAlignFgBitmpV(BUTTON_ALIGN_MIDDLE),
      m_nAlignFgBitmpH(BUTTON_ALIGN_CENTER),
      m_ptDisable{0, 0},
      m_pbmDisable(nullptr),
      m_pbmBgNormal(nullptr),
      m_pbmBgPressed(nullptr),
      m_bDefaultBitmap(FALSE),
      m_rcDefaultBitmapRect(rect) {
  // Set after the base constructor has run, so this name replaces one the base may have given.
  SetClassName("CWsTouchButton");
}

CWsTouchButton::~CWsTouchButton() {}

CWsTouchButton* CWsTouchButton::Create(HWIN hWinParent, int x, int y, int w, int h,
                                       WsListenerVector* pWinListeners) {
  return Create(hWinParent, BUTTON_STYLE_NORMAL, x, y, w, h, pWinListeners);
}

CWsTouchButton* CWsTouchButton::Create(HWIN hWinParent, int style, int x, int y, int w, int h,
                                       WsListenerVector* pWinListeners) {
  if (!WsVerifyParent(hWinParent)) return nullptr;
  const WmRect rect = {x, y, w, h};
  CWsTouchButton* p =
      new CWsTouchButton(WINDOW_BUTTON, CWmLibGetScreen(hWinParent), hWinParent, rect);
  if (p == nullptr) {
    WsSetNoMemoryError();
    return nullptr;
  }
  // The error code is read twice: the style goes only to a widget that was built without error,
  // and the second read catches both a failed construction and an error raised by setting the
  // style. Listeners are attached last, once neither has occurred.
  if (p->GetErrorCode() == E_SUCCESS) p->SetWindowStyle(style);
  if (p->GetErrorCode() != E_SUCCESS || !p->AttachOwnListeners(pWinListeners)) {
    // The caller gets a finished button or null, not one that lacks its style or listeners.
    WsDiscardFailedWidget(p);
    return nullptr;
  }
  return p;
}

CWsTouchButton* CWsTouchButton::CreateInForm(HWIN hWinParent, INT32 did, INT32 form, INT32 item,
                                             WsListenerVector* pWinListeners) {
  // The form supplies just the rectangle. The button starts with BUTTON_STYLE_NORMAL, because the
  // shorter Create is used.
  return CWsWidgetFactory<CWsTouchButton, WINDOW_BUTTON>::CreateInFormVerified(
      hWinParent, did, form, item, [&](const WmRect& rect) {
        return Create(hWinParent, rect.x, rect.y, rect.w, rect.h, pWinListeners);
      });
}

// ---- Bitmaps -------------------------------------------------------------------------------

BOOL CWsTouchButton::IsBitmapPresent(const WmBitmap* pbm) {
  // The test looks at the pointer and at pBits, so a bitmap whose owner has released the pixels
  // and cleared pBits counts as absent. The WmBitmap structure itself must still exist.
  return pbm != nullptr && pbm->pBits != nullptr;
}

// Leaves the key-focused pair as it was and does not redraw; the new bitmaps show at the next
// Draw. A null bitmap removes that look.
BOOL CWsTouchButton::SetBitmap(const WmPoint* ptNormal, WmBitmap* pbmNormal,
                               const WmPoint* ptPressed, WmBitmap* pbmPressed) {
  m_ptNormal = PointOr00(ptNormal);
  m_pbmNormal = pbmNormal;
  m_ptPressed = PointOr00(ptPressed);
  m_pbmPressed = pbmPressed;
  return TRUE;
}

BOOL CWsTouchButton::SetBitmap(const WmPoint* ptNormal, WmBitmap* pbmNormal,
                               const WmPoint* ptPressed, WmBitmap* pbmPressed,
                               const WmPoint* ptKeyFocused, WmBitmap* pbmKeyFocused) {
  // The qualified call bypasses virtual dispatch, so a subclass override of the four-parameter
  // form does not run from here.
  CWsTouchButton::SetBitmap(ptNormal, pbmNormal, ptPressed, pbmPressed);
  m_ptKeyFocused = PointOr00(ptKeyFocused);
  m_pbmKeyFocused = pbmKeyFocused;
  return TRUE;
}

// The reserved pair serves the pressed and the plain look; the disabled and key-focused looks
// ignore it. Setting null bitmaps brings the ordinary pair back, provided GetReservedState() is
// false.
BOOL CWsTouchButton::SetReservedBitmap(const WmPoint* ptNormal, WmBitmap* pbmNormal,
                                       const WmPoint* ptPressed, WmBitmap* pbmPressed) {
  m_ptReservedNormal = PointOr00(ptNormal);
  m_pbmReservedNormal = pbmNormal;
  m_ptReservedPressed = PointOr00(ptPressed);
  m_pbmReservedPressed = pbmPressed;
  return TRUE;
}

// Hands out the stored pointers themselves, so the bitmaps still belong to whoever set them.
BOOL CWsTouchButton::GetBitmap(WmPoint* ptNormal, WmBitmap** ppbmNormal, WmPoint* ptPressed,
                               WmBitmap** ppbmPressed) {
  Out(ptNormal, m_ptNormal);
  Out(ppbmNormal, m_pbmNormal);
  Out(ptPressed, m_ptPressed);
  Out(ppbmPressed, m_pbmPressed);
  return TRUE;
}

BOOL CWsTouchButton::GetBitmap(WmPoint* ptNormal, WmBitmap** ppbmNormal, WmPoint* ptPressed,
                               WmBitmap** ppbmPressed, WmPoint* ptKeyFocused,
                               WmBitmap** ppbmKeyFocused) {
  CWsTouchButton::GetBitmap(ptNormal, ppbmNormal, ptPressed, ppbmPressed);
  Out(ptKeyFocused, m_ptKeyFocused);
  Out(ppbmKeyFocused, m_pbmKeyFocused);
  return TRUE;
}

BOOL CWsTouchButton::GetReservedBitmap(WmPoint* ptNormal, WmBitmap** ppbmNormal, WmPoint* ptPressed,
                                       WmBitmap** ppbmPressed) {
  Out(ptNormal, m_ptReservedNormal);
  Out(ppbmNormal, m_pbmReservedNormal);
  Out(ptPressed, m_ptReservedPressed);
  Out(ppbmPressed, m_pbmReservedPressed);
  return TRUE;
}

// The disabled look has no substitute: without this bitmap a disabled button shows no foreground
// bitmap, even when a normal one is set.
BOOL CWsTouchButton::SetDisableBitmap(const WmPoint* pt, WmBitmap* pbm) {
  m_ptDisable = PointOr00(pt);
  m_pbmDisable = pbm;
  return TRUE;
}

BOOL CWsTouchButton::GetDisableBitmap(WmPoint* pt, WmBitmap** ppbm) {
  Out(pt, m_ptDisable);
  Out(ppbm, m_pbmDisable);
  return TRUE;
}

// Storing these does not switch the style; DrawBackground uses them only under
// BUTTON_BGSTYLE_USER_BITMAP.
BOOL CWsTouchButton::SetBgBitmap(WmBitmap* pbmNormal, WmBitmap* pbmPressed) {
  m_pbmBgNormal = pbmNormal;
  m_pbmBgPressed = pbmPressed;
  return TRUE;
}

BOOL CWsTouchButton::GetBgBitmap(WmBitmap** ppbmNormal, WmBitmap** ppbmPressed) {
  Out(ppbmNormal, m_pbmBgNormal);
  Out(ppbmPressed, m_pbmBgPressed);
  return TRUE;
}

// Takes effect for a bitmap stored at (-1, -1), and just in the normal and disabled looks; pressed
// and key-focused bitmaps placed that way are centred.
BOOL CWsTouchButton::SetFgBitmpAlign(int h, int v) {
  m_nAlignFgBitmpH = h;
  m_nAlignFgBitmpV = v;
  return TRUE;
}

BOOL CWsTouchButton::GetFgBitmpAlign(int* pH, int* pV) {
  // Out deduces T from both arguments, so the INT32 field is cast to match the int pointer.
  Out(pH, (int)m_nAlignFgBitmpH);
  Out(pV, (int)m_nAlignFgBitmpV);
  return TRUE;
}

BOOL CWsTouchButton::SetDefaultEnabled(BOOL b) {
  m_bDefaultBitmap = b;
  return TRUE;
}

// ---- Drawing -------------------------------------------------------------------------------

BOOL CWsTouchButton::Draw(WmState*, const WmEvent& event) {
  // The four steps paint over one another, so their order is the stacking order: colour,
  // background, foreground bitmap, then text on top. A GC of -1 means there is nothing to paint on
  // and nothing to delete.
  const HGC hGC = WmCreateWindowGC(VEZU::DestWindowOf(event));
  if (hGC == -1) return FALSE;
  DrawButtonColor(hGC);
  DrawBackground(hGC);
  DrawForeground(hGC);
  DrawTextButton(hGC);
  WmDeleteGC(hGC);
  return TRUE;
}

void CWsTouchButton::DrawDefaultOrPrimeBackground(HGC hGC) {
  if (m_bDefaultBitmap && DrawScaledButton(hGC)) return;
  CWsPrimeButton::DrawBackground(hGC);
}

// Three cases: the user's bitmap, nothing at all for __BUTTON_BGSTYLE_USER_MAIN_BITMAP, and the
// theme or prime background for the other styles.
BOOL CWsTouchButton::DrawBackground(HGC hGC) {
  if (m_bgStyle == BUTTON_BGSTYLE_USER_BITMAP) {
    // There is no disabled variant here; a disabled button that is not pressed takes the normal
    // background.
    WmBitmap* pbm = m_bPressed ? m_pbmBgPressed : m_pbmBgNormal;
    if (IsBitmapPresent(pbm)) {
      // Drawn unscaled from the top-left corner, so a bitmap smaller than the button leaves the
      // rest as DrawButtonColor painted it.
      WmDrawBitmap(hGC, 0, 0, pbm);
    } else {
      SysDebugPrintf(WS_CODE_INFO,
                     "drawBackground : application setting m_pbmBgNormal has been freed.\n");
      // Differs from DrawDefaultOrPrimeBackground: the prime background appears only when the
      // theme is enabled and fails. With the theme off, this branch paints nothing.
      if (m_bDefaultBitmap && !DrawScaledButton(hGC)) CWsPrimeButton::DrawBackground(hGC);
    }
  } else if (m_bgStyle != __BUTTON_BGSTYLE_USER_MAIN_BITMAP) {
    DrawDefaultOrPrimeBackground(hGC);
  }
  SysDebugPrintf(WS_CODE_INFO, "drawBackground : hWin(%d) BUTTON_BGSTYLE_USER_BITMAP. pressed:%d\n",
                 GetHandle(), m_bPressed);
  return TRUE;
}

BOOL CWsTouchButton::DrawScaledButton(HGC hGC) {
  const INT32 W = GetWindowRect().w, H = GetWindowRect().h;
  char file[NV_STR_LEN_MAX];
  // Terminated beforehand, so the name is empty if the read stores nothing.
  file[0] = '\0';
  NvGetString(NV_SI_WINSET_BUTTON_BITMAP_FILE, file);
  // Disabled wins over pressed. The base is added to the piece index: the top-left corner (7) is
  // bitmap 7 when disabled, 16 when pressed and 25 when normal.
  const INT32 base = !IsWindowEnabledNow() ? BUTTON_PIECE_BASE_DISABLED
                     : IsPressed()         ? BUTTON_PIECE_BASE_PRESSED
                                           : BUTTON_PIECE_BASE_NORMAL;
  // Starts as all nulls so that the release loop can tell loaded pieces from the rest when loading
  // stops early. If piece 4 is missing, pieces 0 to 3 are still freed.
  WmBitmap* piece[BUTTON_PIECE_COUNT] = {};
  // No file named: every piece is missing.
  BOOL bAll = file[0] != '\0';
  for (INT32 i = 0; bAll && i < BUTTON_PIECE_COUNT; ++i) {
    piece[i] = _RsrcLoadWindowBitmap(file, base + i);
    if (piece[i] == nullptr) bAll = FALSE;
  }
  // Drawing waits until all nine pieces are loaded, so a fallback background is not painted over
  // half a theme button.
  if (bAll) {
    const WmBitmap& tl = *piece[BUTTON_PIECE_TOP_LEFT];
    const WmBitmap& tr = *piece[BUTTON_PIECE_TOP_RIGHT];
    const WmBitmap& bl = *piece[BUTTON_PIECE_BOTTOM_LEFT];
    const WmBitmap& br = *piece[BUTTON_PIECE_BOTTOM_RIGHT];
    WmDrawBitmap(hGC, 0, 0, &tl);
    WmDrawBitmap(hGC, 0, H - bl.rectH, &bl);
    WmDrawBitmap(hGC, W - tr.rectW, 0, &tr);
    WmDrawBitmap(hGC, W - br.rectW, H - br.rectH, &br);
    // With W = 100, H = 40 and 8 x 8 corners, the top edge runs from x = 8 for 84 pixels, the left
    // edge from y = 8 for 24, and the centre is 84 x 24 at (8, 8). The right and bottom edges take
    // their thickness from the corners, the left and top from their own bitmaps, so the pieces
    // meet cleanly when those sizes agree.
    const struct {
      INT32 piece;
      PieceTarget to;
    } stretched[] = {
        {BUTTON_PIECE_LEFT,
         {0, tl.rectH, piece[BUTTON_PIECE_LEFT]->rectW, H - tl.rectH - bl.rectH}},
        {BUTTON_PIECE_TOP, {tl.rectW, 0, W - tl.rectW - tr.rectW, piece[BUTTON_PIECE_TOP]->rectH}},
        {BUTTON_PIECE_RIGHT, {W - tr.rectW, tr.rectH, tr.rectW, H - tr.rectH - br.rectH}},
        {BUTTON_PIECE_BOTTOM, {bl.rectW, H - bl.rectH, W - bl.rectW - br.rectW, bl.rectH}},
        {BUTTON_PIECE_CENTER,
         {tl.rectW, tl.rectH, W - tl.rectW - tr.rectW, H - tl.rectH - bl.rectH}},
    };
    for (const auto& s : stretched)
      WmDrawScaledBitmap(hGC, s.to.x, s.to.y, s.to.w, s.to.h, piece[s.piece]);
  } else {
    SysDebugPrintf(WS_CODE_ERR, "CWsTouchButton::DrawScaledButton: bitmap %s is missing\n", file);
  }
  // Runs on success and on failure alike. Nothing is cached, so each call loads the pieces afresh
  // and sees a changed file name at once.
  for (WmBitmap* p : piece)
    if (p != nullptr) RsrcFreeBitmap(p);
  return bAll;
}

// The prime button's foreground goes first, so the bitmap lies over it.
BOOL CWsTouchButton::DrawForeground(HGC hGC) {
  CWsPrimeButton::DrawForeground(hGC);
  return DrawFgBitmap(hGC);
}

// Picks one look in the order disabled, pressed, key-focused, normal, then the bitmap and position
// stored for it. A look without a usable bitmap does not borrow from the next one.
BOOL CWsTouchButton::DrawFgBitmap(HGC hGC) {
  const WmBitmap* pbm = nullptr;
  WmPoint pt = {0, 0};
  INT32 margin = 3, alignH = BUTTON_ALIGN_CENTER, alignV = BUTTON_ALIGN_MIDDLE;
  if (!IsWindowEnabledNow()) {
    if (IsBitmapPresent(m_pbmDisable)) {
      pbm = m_pbmDisable;
      pt = m_ptDisable;
    }
    margin = 0;
    alignH = m_nAlignFgBitmpH;
    alignV = m_nAlignFgBitmpV;
  } else if (IsPressed()) {
    // The reserved bitmap comes first. In the reserved state the ordinary one is held back even
    // when no reserved bitmap exists.
    if (IsBitmapPresent(m_pbmReservedPressed)) {
      pbm = m_pbmReservedPressed;
      pt = m_ptReservedPressed;
    } else if (IsBitmapPresent(m_pbmPressed) && !GetReservedState()) {
      pbm = m_pbmPressed;
      pt = m_ptPressed;
    }
  } else if (IsKeyFocused()) {
    if (IsBitmapPresent(m_pbmKeyFocused)) {
      pbm = m_pbmKeyFocused;
      pt = m_ptKeyFocused;
    }
  } else {
    if (IsBitmapPresent(m_pbmReservedNormal)) {
      pbm = m_pbmReservedNormal;
      pt = m_ptReservedNormal;
    } else if (IsBitmapPresent(m_pbmNormal) && !GetReservedState()) {
      pbm = m_pbmNormal;
      pt = m_ptNormal;
    }
    alignH = m_nAlignFgBitmpH;
    alignV = m_nAlignFgBitmpV;
  }
  // Having no bitmap is a normal case, not an error.
  if (pbm == nullptr) return TRUE;
  // Both coordinates must be -1 to ask for alignment; (-1, 5) is taken literally.
  if (pt.x == -1 && pt.y == -1) {
    const INT32 w = GetWindowRect().w, h = GetWindowRect().h;
    // For a 100-pixel button and a 20-pixel bitmap in the normal look, left gives 3, right 77 and
    // centre 40. The disabled look has no margin, so right gives 80 there. The margin does not
    // apply vertically.
    pt.x = alignH == BUTTON_ALIGN_LEFT    ? margin
           : alignH == BUTTON_ALIGN_RIGHT ? w - pbm->rectW - margin
                                          : (w - pbm->rectW) / 2;
    pt.y = alignV == BUTTON_ALIGN_TOP      ? 0
           : alignV == BUTTON_ALIGN_BOTTOM ? h - pbm->rectH
                                           : (h - pbm->rectH) / 2;
  }
  WmDrawBitmap(hGC, pt.x, pt.y, pbm);
  return TRUE;
}

// ---- Events --------------------------------------------------------------------------------

BOOL CWsTouchButton::TouchUIActivated(WmState*, const WmEvent&) { return TRUE; }

BOOL CWsTouchButton::Notify(WmState*, const WmEvent& event) {
  if (event.notify.nType == WINCORE_NOTIFY_TOUCH_CANCELED) {
    m_bTouched = TRUE;
    // Cleared before Redraw, since DrawBackground chooses its bitmap by this flag and would
    // otherwise paint the pressed one again.
    m_bPressed = FALSE;
    Redraw();
  }
  return TRUE;
}
