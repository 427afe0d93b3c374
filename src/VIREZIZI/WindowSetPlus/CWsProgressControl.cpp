// The progress bar's state (CWsProgressControl.h): range and position
// rules, texts, colours, and the paint that sets up the GC and hands it to
// the view.
//
// Relies on the window core, the graphics core, the NV manager (colour
// table copy) and the progress view.
#include "CWsProgressControl.h"

#include <cstring>

#include "CWsProgressView.h"
#include "NvMgr.h"
#include "WmGrpInterfaceCIF.h"
#include "wmtext/WmText.h"

namespace {
VEZU::CWmWindowManager* const pWindowManager = VEZU::CWmWindowManager::GetInstance();

// The bar's colours are integer NV items of the widget set's copy of the
// colour table (NV_SI_WINSET_COLOR_ENTRY_...), used as RGB565 values.
COLOR NvColor(int item) { return (COLOR)NvGetInt(item); }
}  // namespace

CWsProgressControl::CWsProgressControl(CWsProgress* pWindow)
    : m_pWindow(pWindow),
      m_pProgressView(nullptr),
      m_nPosMin(0),
      m_nPosMax(0),
      m_nPosCur(0),
      m_nStep(0),
      m_leftColor(0),
      m_centerColor(0),
      m_rightColor(0),
      m_bCenterTextVisible(TRUE) {
  memset(m_mszLeftText, 0, sizeof(m_mszLeftText));
  memset(m_mszCenterText, 0, sizeof(m_mszCenterText));
  memset(m_mszRightText, 0, sizeof(m_mszRightText));
  memset(m_progressUCSColor, 0, sizeof(m_progressUCSColor));
  memset(m_customizeColor, 0, sizeof(m_customizeColor));
  if (pWindowManager->IsTouchScreen())
    SetDefaultColor();
  else
    SetDefaultUCSColor();
}

CWsProgressControl::~CWsProgressControl() {
  delete m_pProgressView;
  m_pProgressView = nullptr;
}

BOOL CWsProgressControl::IsTexted() const {
  return WsProgressIsTexted(m_pWindow->GetWindowStyle());
}

void CWsProgressControl::SetDefaultColor() {
  const HWIN hWin = m_pWindow->GetHandle();
  if (CWsLibGetFocusWindowByMain(hWin) == hWin && m_pWindow->GetEnable()) {
    m_pWindow->SetFgColor(NvColor(NV_SI_WINSET_COLOR_ENTRY_1));
    m_pWindow->SetBgColor(NvColor(NV_SI_WINSET_COLOR_ENTRY_9));
    m_leftColor = m_centerColor = m_rightColor = NvColor(NV_SI_WINSET_COLOR_ENTRY_1);
  } else {
    m_pWindow->SetFgColor(NvColor(NV_SI_WINSET_COLOR_ENTRY_32));
    m_pWindow->SetBgColor(NvColor(NV_SI_WINSET_COLOR_ENTRY_41));
    m_leftColor = m_centerColor = m_rightColor = NvColor(NV_SI_WINSET_COLOR_ENTRY_32);
  }
  m_customizeColor[PROGRESS_COLOR_FG] = m_pWindow->GetFgColor();
  m_customizeColor[PROGRESS_COLOR_BG] = m_pWindow->GetBgColor();
  for (int i = PROGRESS_COLOR_TEXT_LEFT; i <= PROGRESS_COLOR_TEXT_RIGHT; ++i)
    m_customizeColor[i] = m_leftColor;
}

// The key-phone table comes from the window's local style set; windows of
// this system have none, so the table keeps its zero values.
void CWsProgressControl::SetDefaultUCSColor() {}

BOOL CWsProgressControl::SetRange(INT32 posMin, INT32 posMax) {
  if (posMin > posMax) return FALSE;
  m_nPosMin = posMin;
  m_nPosMax = posMax;
  return TRUE;
}

BOOL CWsProgressControl::GetRange(INT32* pMin, INT32* pMax) const {
  if (!REQUIRE_TEXT(pMin != nullptr && pMax != nullptr, "pMin != NULL && pMax != NULL"))
    return FALSE;
  *pMin = m_nPosMin;
  *pMax = m_nPosMax;
  return TRUE;
}

BOOL CWsProgressControl::SetPos(INT32 pos) {
  m_nPosCur = pos;
  return TRUE;
}

INT32 CWsProgressControl::SetStep(INT32 step) {
  const INT32 old = m_nStep;
  m_nStep = step;
  return old;
}

INT32 CWsProgressControl::Step() {
  const INT64 next = (INT64)m_nPosCur + m_nStep;
  if (next <= m_nPosMax) m_nPosCur = (INT32)next;
  return m_nStep;
}

MCHAR* CWsProgressControl::TextSlot(WsProgressTextPos pos) {
  switch (pos) {
    case PROGRESS_TEXT_LEFT:
      return m_mszLeftText;
    case PROGRESS_TEXT_CENTER:
      return m_mszCenterText;
    case PROGRESS_TEXT_RIGHT:
      return m_mszRightText;
  }
  return nullptr;
}

BOOL CWsProgressControl::SetText(WsProgressTextPos pos, const MCHAR* text) {
  if (!REQUIRE_TEXT(text != nullptr, "pszText != NULL")) return FALSE;
  const INT32 len = WmStrlen(text);
  if (len >= PROGRESS_TITLE_MAX) {
    SysDebugPrintf(WS_CODE_INFO,
                   "CWsProgressControl::SetText : Exceed the maximum length of text string. "
                   "(length limit : %d) \n",
                   PROGRESS_TITLE_MAX - 1);
    return FALSE;
  }
  MCHAR* slot = TextSlot(pos);
  if (slot == nullptr || !IsTexted()) return TRUE;
  WmStrncpy(slot, text, len);
  return TRUE;
}

BOOL CWsProgressControl::GetText(WsProgressTextPos pos, MCHAR* buffer) const {
  if (!REQUIRE_TEXT(buffer != nullptr, "pszText != NULL")) return FALSE;
  const MCHAR* slot = const_cast<CWsProgressControl*>(this)->TextSlot(pos);
  if (slot == nullptr || !IsTexted()) return TRUE;
  WmStrncpy(buffer, slot, WmStrlen(slot));
  return TRUE;
}

BOOL CWsProgressControl::SetCenterTextVisible(BOOL bVisible) {
  m_bCenterTextVisible = bVisible;
  return TRUE;
}

BOOL CWsProgressControl::SetFGColor(COLOR color) {
  if (pWindowManager->IsTouchScreen())
    m_pWindow->SetFgColor(color);
  else
    m_progressUCSColor[PROGRESS_COLOR_FG].color = color;
  return TRUE;
}

BOOL CWsProgressControl::SetBGColor(COLOR color) {
  if (pWindowManager->IsTouchScreen())
    m_pWindow->SetBgColor(color);
  else
    m_progressUCSColor[PROGRESS_COLOR_BG].color = color;
  return TRUE;
}

BOOL CWsProgressControl::SetLeftTextColor(COLOR color) {
  if (pWindowManager->IsTouchScreen())
    m_customizeColor[PROGRESS_COLOR_TEXT_LEFT] = color;
  else
    m_progressUCSColor[PROGRESS_COLOR_TEXT_LEFT].color = color;
  return TRUE;
}

BOOL CWsProgressControl::SetCenterTextColor(COLOR color) {
  if (pWindowManager->IsTouchScreen())
    m_customizeColor[PROGRESS_COLOR_TEXT_CENTER] = color;
  else
    m_progressUCSColor[PROGRESS_COLOR_TEXT_CENTER].color = color;
  return TRUE;
}

BOOL CWsProgressControl::SetRightTextColor(COLOR color) {
  if (pWindowManager->IsTouchScreen())
    m_customizeColor[PROGRESS_COLOR_TEXT_RIGHT] = color;
  else
    m_progressUCSColor[PROGRESS_COLOR_TEXT_RIGHT].color = color;
  return TRUE;
}

namespace {
BOOL SetUcs(WsProgressColorStruct* table, int i, COLOR color, INT32 opacity) {
  if (pWindowManager->IsTouchScreen()) return FALSE;
  table[i].color = color;
  table[i].opacity = opacity;
  return TRUE;
}
}  // namespace

BOOL CWsProgressControl::SetFGColorEx(COLOR color, INT32 opacity) {
  return SetUcs(m_progressUCSColor, PROGRESS_COLOR_FG, color, opacity);
}
BOOL CWsProgressControl::SetBGColorEx(COLOR color, INT32 opacity) {
  return SetUcs(m_progressUCSColor, PROGRESS_COLOR_BG, color, opacity);
}
BOOL CWsProgressControl::SetBorderColorEx(COLOR color, INT32 opacity) {
  return SetUcs(m_progressUCSColor, PROGRESS_COLOR_BORDER, color, opacity);
}
BOOL CWsProgressControl::SetCenterTextOutlineColor(COLOR color) {
  if (pWindowManager->IsTouchScreen()) return FALSE;
  m_progressUCSColor[PROGRESS_COLOR_TEXT_CENTER_OUTLINE].color = color;
  return TRUE;
}

BOOL CWsProgressControl::SetTextColor(WsProgressTextPos pos, COLOR color, INT32 opacity) {
  if (pWindowManager->IsTouchScreen()) return FALSE;
  if (!IsTexted()) return TRUE;
  switch (pos) {
    case PROGRESS_TEXT_LEFT:
      return SetUcs(m_progressUCSColor, PROGRESS_COLOR_TEXT_LEFT, color, opacity);
    case PROGRESS_TEXT_RIGHT:
      return SetUcs(m_progressUCSColor, PROGRESS_COLOR_TEXT_RIGHT, color, opacity);
    case PROGRESS_TEXT_CENTER:
      return SetUcs(m_progressUCSColor, PROGRESS_COLOR_TEXT_CENTER, color, opacity);
  }
  return TRUE;
}

void CWsProgressControl::SetColor() {
  m_leftColor = m_customizeColor[PROGRESS_COLOR_TEXT_LEFT];
  m_centerColor = m_customizeColor[PROGRESS_COLOR_TEXT_CENTER];
  m_rightColor = m_customizeColor[PROGRESS_COLOR_TEXT_RIGHT];
}

void CWsProgressControl::SetUCSColor(HGC hGC) {
  WmSetBgColor(hGC, m_progressUCSColor[PROGRESS_COLOR_BG].color);
  WmSetBgOpacityLevel(hGC, m_progressUCSColor[PROGRESS_COLOR_BG].opacity);
  WmSetFgColor(hGC, m_progressUCSColor[PROGRESS_COLOR_FG].color);
  m_pWindow->SetFgColor(m_progressUCSColor[PROGRESS_COLOR_FG].color);
  WmSetFgOpacityLevel(hGC, m_progressUCSColor[PROGRESS_COLOR_FG].opacity);
  m_leftColor = m_progressUCSColor[PROGRESS_COLOR_TEXT_LEFT].color;
  m_centerColor = m_progressUCSColor[PROGRESS_COLOR_TEXT_CENTER].color;
  m_rightColor = m_progressUCSColor[PROGRESS_COLOR_TEXT_RIGHT].color;
}

BOOL CWsProgressControl::Draw(WmState*, const WmEvent&) {
  const HGC hGC = WmCreateWindowGC(m_pWindow->GetHandle());
  if (hGC == -1) {
    SysDebugPrintf(WS_CODE_ERR, "Draw: Cannot Create GC\n");
    return FALSE;
  }
  if (pWindowManager->IsTouchScreen()) {
    SetColor();
  } else {
    SetUCSColor(hGC);
    WmClearGC(hGC);
  }
  if (m_pProgressView == nullptr) {
    m_pProgressView = new CWsProgressViewTouch(this, m_pWindow);
    if (m_pProgressView == nullptr) WsSetNoMemoryError();
  }
  const BOOL ok = m_pProgressView != nullptr ? m_pProgressView->DrawProc(hGC) : FALSE;
  WmDeleteGC(hGC);
  return ok;
}
