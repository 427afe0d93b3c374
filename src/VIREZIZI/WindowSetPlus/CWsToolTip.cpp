// The tooltip (CWsToolTip.h): creation, the overlay plane it paints into,
// its touch blocking, the bitmap and the blend.
//
// The overlay GC a step fetches is the window's own overlay GC, which the
// window core keeps for the window while its overlay is on; releasing it
// after a draw therefore leaves it to the window, and the destructor turns
// the overlay off (which frees it).
//
// Relies on the widget conventions, the window core (overlay plane, touch
// areas, coordinates), the graphics core and the resource manager's forms.
#include "CWsToolTip.h"

#include "WmGrpInterfaceCIF.h"
#include "WsWidgetFactory.h"

namespace {
VEZU::CWmWindowManager* const pWindowManager = VEZU::CWmWindowManager::GetInstance();

// The window's overlay GC, -1 when it has none (yet).
HGC OverlayGC(HWIN hWin) {
  if (!pWindowManager->IsWindowValid(hWin)) return -1;
  const HGC hGC = WmGetOverlayWindowGC(hWin);
  return (hGC != -1 && WmVerifyGC(hGC)) ? hGC : -1;
}
}  // namespace

CWsToolTip::CWsToolTip(int windowType, WmScreen screen, int hParentWin, int style,
                       const WmRect& rcWin)
    : VEZU::CWmWindow(windowType, screen, hParentWin, "UNKNOWN") {
  VEZU::CWmWindowListener::SetType(LISTENER_TYPE_WINDOW);
  m_ptBitmapOffset = WmPoint{0, 0};
  m_pbmBackground = nullptr;
  m_bAbsRect = FALSE;
  m_bTouchBlock = FALSE;
  m_nBlend = 100;
  m_bCreateOverlayGC = FALSE;
  m_bChangeBlend = FALSE;
  if (GetErrorCode() != E_SUCCESS) return;
  SetClassName("CWsToolTip");
  SetWindowName("CWsToolTip");
  SetWindowStyle(style);
  SetWindowRect(rcWin);
  if (!Initialize(style, rcWin) || !Resize()) SetErrorCode(E_FAILURE);
}

CWsToolTip::~CWsToolTip() {
  const HWIN hWin = GetHandle();
  // Turning the overlay off takes the plane off the screen and deletes it.
  if (m_bCreateOverlayGC) SetOverlayState(WINDOW_STATE_OVERLAY_DISABLE);
  if (m_bTouchBlock) pWindowManager->RemoveTouchArea(hWin, 0);
}

CWsToolTip* CWsToolTip::Create(int hWinParent, int rectX, int rectY, int rectW, int rectH,
                               WsListenerVector* pWinListeners) {
  if (!REQUIRE_TEXT(rectH > 0 && rectW > 0, "rectH > 0 && rectW > 0")) return nullptr;
  return WsFinishWindowCreate(new CWsToolTip(WINDOW_TOOLTIP, CWmLibGetScreen(hWinParent),
                                             hWinParent, 0, WmRect{rectX, rectY, rectW, rectH}),
                              pWinListeners);
}

CWsToolTip* CWsToolTip::CreateInForm(int hWinParent, int did, int form, int item,
                                     WsListenerVector* pWinListeners) {
  return CWsWidgetFactory<CWsToolTip, WINDOW_TOOLTIP>::CreateInForm(
      hWinParent, did, form, item, "pToolTip != NULL",
      [&](const WmRect& r) { return Create(hWinParent, r.x, r.y, r.w, r.h, pWinListeners); });
}

BOOL CWsToolTip::Initialize(int, const WmRect&) {
  SetPriority(1);
  SetDoClipping(FALSE);
  SetFont(WsGetFont(this, WS_FONT_SIMPLE));
  SetBorderType(0);
  SetBgColor(WsGetColor(this, WS_COLOR_SIMPLE_BG));
  SetFgColor(WsGetColor(this, WS_COLOR_SIMPLE_FG));
  return TRUE;
}

BOOL CWsToolTip::Resize() {
  WsApplyBorder(this);
  SetFont(WsGetFont(this, WS_FONT_SIMPLE));
  AdjustAbsClientRect();
  return TRUE;
}

BOOL CWsToolTip::OnReloadLayout() {
  WmRect rect;
  if (RsrcFormWindowGetRect(GetHandle(), &rect)) SetWindowRect(rect);
  AdjustAbsClientRect();
  return TRUE;
}

// ---- Settings -----------------------------------------------------------------------------

BOOL CWsToolTip::SetToolTipBgBitmap(WmPoint* ptOffset, WmBitmap* pbm) {
  m_ptBitmapOffset = ptOffset != nullptr ? *ptOffset : WmPoint{0, 0};
  m_pbmBackground = pbm;
  return TRUE;
}

BOOL CWsToolTip::SetToolTipAbsRect(BOOL bAbsRect) {
  m_bAbsRect = bAbsRect;
  return TRUE;
}

BOOL CWsToolTip::SetToolTipTouchBlock(BOOL bTouchBlock) {
  m_bTouchBlock = bTouchBlock;
  return TRUE;
}

BOOL CWsToolTip::SetToolTipBlend(int nBlend) {
  m_nBlend = nBlend;
  m_bChangeBlend = TRUE;
  return TRUE;
}

// ---- Drawing steps ------------------------------------------------------------------------

BOOL CWsToolTip::HandleToolTipCoordinate() {
  SetCoordinateKind(m_bAbsRect ? WM_COORDINATE_DEVICE : WM_COORDINATE_LOGICAL);
  AdjustAbsRect();
  return TRUE;
}

BOOL CWsToolTip::HandleToolTipTouchBlock() {
  const HWIN hWin = GetHandle();
  if (m_bTouchBlock) {
    pWindowManager->AddTouchArea(hWin, TOOLTIP_TOUCH_AREA_ID, GetAbsRect());
    pWindowManager->SetCurrentTouchArea(hWin);
  } else {
    pWindowManager->RemoveTouchArea(hWin, 0);
  }
  return TRUE;
}

BOOL CWsToolTip::CreateToolTipOverlayGC() {
  if (m_bCreateOverlayGC) return TRUE;
  // The foreground overlay state makes the window's plane and its overlay GC.
  SetOverlayState(WINDOW_STATE_OVERLAY_FG_ENABLE);
  m_bCreateOverlayGC = TRUE;
  return TRUE;
}

BOOL CWsToolTip::ClearToolTipOverlayGC() {
  const HGC hGC = OverlayGC(GetHandle());
  if (hGC == -1) return TRUE;
  WmSetBgColor(hGC, TOOLTIP_OVERLAY_CLEAR_COLOR);
  WmClearGC(hGC);
  return TRUE;
}

BOOL CWsToolTip::DrawToolTipBgBitmap() {
  const HGC hGC = OverlayGC(GetHandle());
  if (hGC == -1 || m_pbmBackground == nullptr) return TRUE;
  WmDrawBitmap(hGC, m_ptBitmapOffset.x, m_ptBitmapOffset.y, m_pbmBackground);
  return TRUE;
}

BOOL CWsToolTip::ApplyToolTipAlphaBlend() {
  const HGC hGC = OverlayGC(GetHandle());
  if (hGC == -1 || m_nBlend == 100 || !m_bChangeBlend) return TRUE;
  WmSetGCSurfaceMergeType(hGC, TOOLTIP_MERGE_TYPE_BLEND, &m_nBlend);
  m_bChangeBlend = FALSE;
  return TRUE;
}

BOOL CWsToolTip::DeleteToolTipOverlayGC() {
  // The GC is the window's own overlay GC (see the head of this file): it
  // stays with the window until the overlay is turned off.
  return TRUE;
}

BOOL CWsToolTip::DrawToolTipWin() {
  CreateToolTipOverlayGC();
  ClearToolTipOverlayGC();
  DrawToolTipBgBitmap();
  ApplyToolTipAlphaBlend();
  DeleteToolTipOverlayGC();
  return TRUE;
}

// ---- Window events ------------------------------------------------------------------------

BOOL CWsToolTip::Draw(WmState*, const WmEvent&) {
  HandleToolTipCoordinate();
  HandleToolTipTouchBlock();
  DrawToolTipWin();
  return TRUE;
}

BOOL CWsToolTip::Resize(WmState*, const WmEvent&) { return Resize(); }

// The overlay plane covers the screen: the whole screen is shown.
BOOL CWsToolTip::Show(WmState*, const WmEvent&) {
  const HWIN hWin = GetHandle();
  return pWindowManager->ShowWindowRectArea(
      hWin, WmRect{0, 0, CWsLibGetScreenWidth(hWin), CWsLibGetScreenHeight(hWin)});
}
