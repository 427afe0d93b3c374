// The radio button (CWsRadioButton.h): creation, groups among the radio
// children of a parent, drawing of the mark, user bitmaps and label, the
// sliding label, and the touch, key and focus events.
//
// Relies on the check button, the window core, the resource manager's
// window bitmaps and forms, the NV manager, the diagnostic checkpoints and
// the application sound service.
#include "CWsRadioButton.h"

#include <cstring>

#include "DiagMgr.h"
#include "NvItemIds.h"
#include "NvMgr.h"
#include "RsrcForm.h"
#include "WmGrpInterfaceCIF.h"
#include "WsWidgetFactory.h"
#include "appsnd/AppSnd.h"

namespace {

VEZU::CWmWindowManager* const pWindowManager = VEZU::CWmWindowManager::GetInstance();

constexpr INT32 kCreationTree = 1;

// A UCS-2 text as UTF-8 for the checkpoint line.
void ToUtf8(const MCHAR* in, char* out, size_t outSize) {
  size_t o = 0;
  for (; *in != 0; ++in) {
    const UINT32 c = *in;
    const size_t need = c < 0x80 ? 1 : c < 0x800 ? 2 : 3;
    if (o + need >= outSize) break;
    if (need == 1) {
      out[o++] = (char)c;
    } else if (need == 2) {
      out[o++] = (char)(0xC0 | (c >> 6));
      out[o++] = (char)(0x80 | (c & 0x3F));
    } else {
      out[o++] = (char)(0xE0 | (c >> 12));
      out[o++] = (char)(0x80 | ((c >> 6) & 0x3F));
      out[o++] = (char)(0x80 | (c & 0x3F));
    }
  }
  out[o] = '\0';
}

BOOL SameText(const MCHAR* a, const MCHAR* b) {
  for (; *a != 0 && *a == *b; ++a, ++b) {
  }
  return *a == *b;
}

}  // namespace

CWsRadioButton::CWsRadioButton(WmScreen screen, HWIN hWinParent, INT32 style, int radioID,
                               const WmRect& rect)
    : CWsCheckButton(WINDOW_RADIO, screen, hWinParent, style, rect),
      m_nRadioID(radioID),
      m_nGroupID(-1),
      m_nSelectID(0),
      m_nMinID(-1),
      m_nMaxID(-1),
      m_rcRadioBoxImg{0, 0, 0, 0},
      m_lastReportedText{} {
  if (GetErrorCode() != E_SUCCESS) return;
  if (!Initialize(radioID) || !Resize()) SetErrorCode(E_FAILURE);
}

CWsRadioButton::~CWsRadioButton() {}

CWsRadioButton* CWsRadioButton::Create(HWIN hWinParent, int style, int radioID, int x, int y, int w,
                                       int h, WsListenerVector* pWinListeners) {
  return CWsWidgetFactory<CWsRadioButton, WINDOW_RADIO>::CreateSized(
      hWinParent, x, y, w, h, style == RADIO_STYLE_STATEONLY, WS_SHAPE_RADIO_STATEONLY_WIDTH,
      WS_SHAPE_RADIO_STATEONLY_HEIGHT, pWinListeners, [&](const WmRect& rect) {
        return new CWsRadioButton(CWmLibGetScreen(hWinParent), hWinParent, style, radioID, rect);
      });
}

CWsRadioButton* CWsRadioButton::CreateInForm(HWIN hWinParent, int style, int radioID, INT32 did,
                                             INT32 form, INT32 item,
                                             WsListenerVector* pWinListeners) {
  return CWsWidgetFactory<CWsRadioButton, WINDOW_RADIO>::CreateInFormVerified(
      hWinParent, did, form, item, [&](const WmRect& rect) {
        return Create(hWinParent, style, radioID, rect.x, rect.y, rect.w, rect.h, pWinListeners);
      });
}

BOOL CWsRadioButton::Initialize(int radioID) {
  SetBorderType(0);
  SetBgColor(WsGetColor(this, WS_COLOR_RADIO_BG));
  SetFgColor(WsGetColor(this, WS_COLOR_RADIO_FG));
  SetFont(WsGetFont(this, WS_FONT_RADIO));
  m_nRadioID = radioID;
  m_nGroupID = -1;
  m_nSelectID = 0;
  m_nMinID = m_nMaxID = -1;
  m_pbmPressed = nullptr;
  m_ptPressed = {0, 0};
  return TRUE;
}

BOOL CWsRadioButton::Resize() {
  const INT32 width = GetBorderType() == 1 ? WsGetShape(this, WS_SHAPE_RADIO_BORDER_WIDTH) : 0;
  if (GetBorderType() == 0 || GetBorderType() == 1) {
    SetLeftBorder(width);
    SetRightBorder(width);
    SetTopBorder(width);
    SetBottomBorder(width);
  }
  AdjustAbsClientRect();
  return TRUE;
}

// ---- Groups --------------------------------------------------------------------------------

template <typename Fn>
void CWsRadioButton::ForEachRadioChild(HWIN hWinParent, Fn fn) {
  for (HWIN h = pWindowManager->GetFirstChildHandle(kCreationTree, hWinParent); h != -1;
       h = pWindowManager->GetNextWindowHandle(kCreationTree, h)) {
    VEZU::CWmWindow* w = pWindowManager->GetWindow(h);
    if (w == nullptr || w->GetWindowType() != WINDOW_RADIO) continue;
    if (strcmp(w->GetClassName(), "CWsRadioButton") != 0) break;
    fn(static_cast<CWsRadioButton*>(w));
  }
}

BOOL CWsRadioButton::InOwnRange() const { return m_nRadioID >= m_nMinID && m_nRadioID <= m_nMaxID; }

BOOL CWsRadioButton::SetSelect(BOOL b) {
  if (m_nGroupID != -1 && b) {
    VEZU::CWmWindow* pParent = GetParentWindow();
    if (pParent != nullptr) SetGroupSelection(pParent->GetHandle(), m_nGroupID, FALSE);
  }
  m_bSelect = b;
  return TRUE;
}

BOOL CWsRadioButton::SetGroupSelection(HWIN hWinParent, int groupID, BOOL b) {
  if (!InOwnRange()) return TRUE;
  ForEachRadioChild(hWinParent, [&](CWsRadioButton* r) {
    if (r->m_nGroupID == groupID) r->m_bSelect = b;
  });
  return TRUE;
}

BOOL CWsRadioButton::SetGroup(HWIN hWinParent, int groupID, int minID, int maxID, int selectID) {
  ForEachRadioChild(hWinParent, [&](CWsRadioButton* r) {
    r->m_nGroupID = groupID;
    r->m_nMinID = minID;
    r->m_nMaxID = maxID;
    r->m_nSelectID = selectID;
    r->m_bSelect = r->m_nRadioID == selectID;
  });
  return TRUE;
}

BOOL CWsRadioButton::SetGroupID(int groupID) {
  m_nGroupID = groupID;
  m_nSelectID = 0;
  m_nMinID = 0;
  m_nMaxID = RADIO_GROUP_ID_MAX;
  m_bSelect = m_nRadioID == 0;
  return TRUE;
}

BOOL CWsRadioButton::DrawGroup(HWIN hWinParent, int groupID) {
  if (!InOwnRange()) return TRUE;
  ForEachRadioChild(hWinParent, [&](CWsRadioButton* r) {
    if (r->m_nGroupID == groupID)
      pWindowManager->CallDrawWindowNoChangeZOrder(r->GetHandle(), TRUE, TRUE);
  });
  return TRUE;
}

BOOL CWsRadioButton::ShowGroup(HWIN hWinParent, int groupID) {
  if (!InOwnRange()) return TRUE;
  ForEachRadioChild(hWinParent, [&](CWsRadioButton* r) {
    if (r->m_nGroupID == groupID) pWindowManager->ShowWindow(r->GetHandle());
  });
  return TRUE;
}

BOOL CWsRadioButton::GetSelectID(HWIN hWinParent, int* pID) {
  ForEachRadioChild(hWinParent, [&](CWsRadioButton* r) {
    if (r->m_bSelect && pID != nullptr) *pID = r->m_nRadioID;
  });
  return TRUE;
}

BOOL CWsRadioButton::SetRadioID(int id) {
  m_nRadioID = id;
  return TRUE;
}

BOOL CWsRadioButton::SetSlideState(BOOL b) {
  m_bSlide = b;
  return TRUE;
}

BOOL CWsRadioButton::SetBitmap(const WmPoint* ptNormal, WmBitmap* pbmNormal,
                               const WmPoint* ptPressed, WmBitmap* pbmPressed) {
  return CWsTouchButton::SetBitmap(ptNormal, pbmNormal, ptPressed, pbmPressed);
}

BOOL CWsRadioButton::GetBitmap(WmPoint* ptNormal, WmBitmap** ppbmNormal, WmPoint* ptPressed,
                               WmBitmap** ppbmPressed) {
  return CWsTouchButton::GetBitmap(ptNormal, ppbmNormal, ptPressed, ppbmPressed);
}

// ---- Drawing -------------------------------------------------------------------------------

BOOL CWsRadioButton::DrawSlideStyleText(HGC hGC) {
  m_bSlideTextFlag = TRUE;
  if (m_bIsTouchPressed) {
    if (!EnsureSlideTimer("RadioSlide_%d")) return FALSE;
    DrawSlidingLabel(hGC);
    return TRUE;
  }
  MCHAR label[CHECK_TEXT_LENGTH + 1];
  ShortenedLabel(hGC, m_rcSlideRect.w, label, CHECK_TEXT_LENGTH + 1);
  WmDrawText(hGC, m_rcSlideRect.x, m_rcSlideRect.y, label);
  return TRUE;
}

BOOL CWsRadioButton::Draw(WmState*, const WmEvent& event) {
  const HGC hGC = WmCreateWindowGC(VEZU::DestWindowOf(event));
  if (hGC == -1) return FALSE;
  const INT32 style = GetWindowStyle();
  const INT32 w = GetWindowRect().w, h = GetWindowRect().h;
  const BOOL bEnabled = GetEnable();
  m_textColor = WsGetColor(this, WS_COLOR_RADIO_FG);
  if (style != RADIO_STYLE_SETUP_WIZARD) {
    if (style == RADIO_STYLE_POPUP) SetBgColor(WsGetColor(this, WS_COLOR_POPUP_MESSAGEBOX_INNER));
    WmSetBgColor(hGC, GetBgColor());
    WmClearGC(hGC);
  }
  if ((style == RADIO_STYLE_NORMAL || style == RADIO_STYLE_POPUP) && bEnabled && m_bIsTouchPressed)
    DrawFocusedRect(hGC, 0, 0, w, h);
  INT32 mx = style == RADIO_STYLE_STATEONLY ? WsGetShape(this, WS_SHAPE_RADIO_NOBORDER_LEFT_MARGIN)
             : style == RADIO_STYLE_POPUP   ? w
                                            : WsGetShape(this, WS_SHAPE_RADIO_LEFT_MARGIN);
  const INT32 index = !bEnabled ? (m_bSelect ? CHECK_MARK_DISABLED_ON : CHECK_MARK_DISABLED_OFF)
                      : m_bIsTouchPressed ? (m_bSelect ? CHECK_MARK_TOUCH_ON : CHECK_MARK_TOUCH_OFF)
                                          : (m_bSelect ? CHECK_MARK_ON : CHECK_MARK_OFF);
  char file[NV_STR_LEN_MAX];
  file[0] = '\0';
  NvGetString(NV_SI_WINSET_RADIO_BITMAP_FILE, file);
  WmBitmap* pMark = file[0] != '\0' ? _RsrcLoadWindowBitmap(file, index) : nullptr;
  if (pMark == nullptr) {
    SysDebugPrintf(WS_CODE_ERR, "CWsRadioButton::Draw: bitmap %s %d is missing\n", file, index);
    WmDeleteGC(hGC);
    return FALSE;
  }
  const INT32 markW = pMark->rectW, markH = pMark->rectH;
  if (style == RADIO_STYLE_POPUP) mx -= markW;
  if (mx + markW > w) mx = w - markW;
  if (mx < 0) mx = 0;
  const INT32 my = (h - markH) / 2;
  WmDrawBitmap(hGC, mx, my, pMark);
  RsrcFreeBitmap(pMark);
  m_rcRadioBoxImg = {mx, my, markW, markH};
  m_rcBitmapRect = m_rcRadioBoxImg;

  const INT32 s = WsGetShape(this, WS_SHAPE_RADIO_RADIO_TEXT_SPACE);
  const INT32 v = style == RADIO_STYLE_POPUP ? WsGetShape(this, WS_SHAPE_RADIO_ON_POPUP_TOP_MARGIN)
                                             : WsGetShape(this, WS_SHAPE_RADIO_TOP_MARGIN);
  // Without a user bitmap the label starts after a mark at the left, and at
  // the left edge when the mark stands at the right.
  INT32 labelX = style == RADIO_STYLE_POPUP ? s : s + mx + markW;
  if (IsBitmapPresent(m_pbmNormal)) {
    const BOOL bFocused = CWsLibGetFocusWindowByMain(GetHandle()) == GetHandle();
    const WmBitmap* pUser = bFocused ? m_pbmPressed : m_pbmNormal;
    const WmPoint pt = bFocused ? m_ptPressed : m_ptNormal;
    if (IsBitmapPresent(pUser)) {
      WmBitmap user = *pUser;
      user.bUseChromakey = TRUE;
      const INT32 bx = s + pt.x + mx + markW;
      WmDrawBitmap(hGC, bx, v + pt.y, &user);
      labelX = s + pUser->rectW + bx;
    }
  }
  INT32 labelY = (h - WmGetFontMaxHeight(WmGetFont(hGC))) / 2;
  if (!bEnabled)
    m_textColor =
        WsGetColor(this, style == RADIO_STYLE_STATEONLY ? WS_COLOR_RADIO_SETUP_WIZARD_DISABLE_FG
                                                        : WS_COLOR_RADIO_DISABLE_TEXT);
  else if (!m_bIsTouchPressed)
    m_textColor = WsGetColor(this, WS_COLOR_RADIO_NORMAL_STYLE_NOFOCUS_TEXT);
  else
    m_textColor = style == RADIO_STYLE_STATEONLY
                      ? (COLOR)NvGetInt(NV_SI_WINSET_COLOR_ENTRY_1)
                      : WsGetColor(this, WS_COLOR_RADIO_NORMAL_STYLE_FOCUS_TEXT);
  if (m_mszText[0] != 0) {
    WmSetFgColor(hGC, m_textColor);
    INT32 tw = 0, th = 0;
    WmGetGCTextExtent(hGC, m_mszText, &tw, &th);
    const INT32 avail = w - markW - labelX;
    if (tw > avail) {
      m_bSlide = TRUE;
      WmRect gcRect = {0, 0, 0, 0};
      WmGetGCRect(hGC, &gcRect);
      m_rcSlideRect = {labelX, labelY, avail - 15, gcRect.h};
      DrawSlideStyleText(hGC);
    } else {
      InitSlideTimer();
      m_bSlideTextFlag = FALSE;
      m_bSlide = FALSE;
      WmPoint pos = {labelX, labelY};
      const WmRect& c = GetClientRect();
      SetTextAlign(hGC, &pos, {0, 0, c.w - markW - 20, c.h});
      WmDrawText(hGC, pos.x, pos.y, m_mszText);
    }
  }
  // The focused radio button of a screen reports its label to the
  // diagnostic tool when the label changed.
  if (pWindowManager->GetFocusWindow(GetDestinationScreen()) == GetHandle() &&
      !SameText(m_mszText, m_lastReportedText)) {
    char text[3 * BUTTON_TEXT_LENGTH + 1];
    ToUtf8(m_mszText, text, sizeof(text));
    DiagCheckpointPrintf(MID_WINSET, "%s:%05d,\"%s\",\"%s\",\"%s\",\"%s\",\"%s\",\"%s\"\n",
                         "ListEx", m_nSelectID, text, "", "", "", "", "");
    memcpy(m_lastReportedText, m_mszText, sizeof(m_lastReportedText));
  }
  WmDeleteGC(hGC);
  return TRUE;
}

void CWsRadioButton::OnTimer(CWsTimerAdaptor* pAdaptor) {
  if (pAdaptor == nullptr || pAdaptor->GetTimerSubscription() != this) {
    SysDebugPrintf(WS_CODE_INFO,
                   "CWsRadioButton::OnTimer:  (pAdaptor subscription) == NULL or Not This "
                   "Object.\n");
    return;
  }
  const HWIN hWin = GetHandle();
  if (!pWindowManager->IsWindowValid(hWin) || !m_bIsTouchPressed) return;
  const HGC hGC = WmCreateWindowGC(hWin);
  if (hGC == -1) return;
  const INT32 style = GetWindowStyle();
  const INT32 w = GetWindowRect().w, h = GetWindowRect().h;
  const COLOR color = style == RADIO_STYLE_STATEONLY ? m_textColor
                      : style == RADIO_STYLE_POPUP
                          ? WsGetColor(this, WS_COLOR_RADIO_POPUP_STYLE_FOCUS_TEXT)
                          : GetFgColor();
  WmSetClipRect(hGC, m_rcSlideRect.x, m_rcSlideRect.y, m_rcSlideRect.w, m_rcSlideRect.h);
  if (style == RADIO_STYLE_POPUP)
    WmDrawFilledRect(hGC, (COLOR)NvGetInt(NV_SI_WINSET_COLOR_ENTRY_51), 0, 0, w, h);
  DrawFocusedRect(hGC, 0, 0, w, h);
  WmResetClipRect(hGC);
  WmSetFgColor(hGC, color);
  DrawSlidingLabel(hGC);
  INT32 tw = 0, th = 0;
  WmGetGCTextExtent(hGC, m_mszText, &tw, &th);
  m_nSlideTextX -= CHECK_SLIDE_STEP;
  if (m_nSlideTextX <= -tw) m_nSlideTextX = m_rcSlideRect.w;
  WmShowGC(hGC);
  WmDeleteGC(hGC);
  pAdaptor->StartTimer(CHECK_SLIDE_PERIOD_MS);
}

// ---- Events --------------------------------------------------------------------------------

void CWsRadioButton::RedrawParent() {
  VEZU::CWmWindow* pParent = GetParentWindow();
  if (pParent == nullptr) return;
  const HWIN hParent = pParent->GetHandle();
  pWindowManager->_DrawWindow(hParent, TRUE, __FILE__, __LINE__);
  if (pWindowManager->IsWindowValid(hParent)) pWindowManager->ShowWindow(hParent);
}

BOOL CWsRadioButton::SelectSelfAndNotify() {
  if (!m_bSelect) SetSelect(TRUE);
  const HWIN hWin = GetHandle();
  return pWindowManager->NotifyWindow(hWin, hWin, RADIO_NOTIFY_SELECTED, (ULONG)m_nRadioID, 0,
                                      nullptr);
}

BOOL CWsRadioButton::TouchIndicated(WmState* pState, const WmEvent& event) {
  CWsCheckButton::TouchIndicated(pState, event);
  return TRUE;
}

BOOL CWsRadioButton::TouchPressed(WmState* pState, const WmEvent& event) {
  CWsCheckButton::TouchPressed(pState, event);
  return TRUE;
}

BOOL CWsRadioButton::TouchReleased(WmState*, const WmEvent&) {
  InitSlideTimer();
  const HWIN hWin = GetHandle();
  pWindowManager->_SetFocusWindow(hWin, __FILE__, __LINE__);
  if (!m_bSelect) SetSelect(TRUE);
  m_bIsTouchPressed = m_bIsBitmapTouchPressed = FALSE;
  RedrawParent();
  if (pWindowManager->IsWindowValid(hWin) && m_bSelect)
    pWindowManager->NotifyWindow(hWin, hWin, RADIO_NOTIFY_SELECTED, (ULONG)m_nRadioID, 0, nullptr);
  return TRUE;
}

BOOL CWsRadioButton::TouchDoublePressed(WmState*, const WmEvent&) {
  const HWIN hWin = GetHandle();
  if (!m_bSelect) SetSelect(TRUE);
  __AppSndPlayEffectSound(APP_SND_EFFECT_TOUCH_DOUBLE_CLICK, nullptr, nullptr, TRUE);
  SelectSelfAndNotify();
  // A listener may have closed the button's window on the notification.
  if (pWindowManager->IsWindowValid(hWin)) RedrawParent();
  return TRUE;
}

BOOL CWsRadioButton::KeyPressed(WmState*, const WmEvent& event) {
  if (!GetEnable()) return FALSE;
  const UINT16 key = event.key.keyCode;
  if (key != VK_HP_OK && key != VK_HP_ENTER) return TRUE;
  const HWIN hWin = GetHandle();
  SelectSelfAndNotify();
  if (pWindowManager->IsWindowValid(hWin)) RedrawParent();
  return TRUE;
}

BOOL CWsRadioButton::FocusIn(WmState*, const WmEvent& event) {
  if (!event.focus.bFocus) {
    InitSlideTimer();
    m_nSlideTextX = 0;
  }
  return TRUE;
}

BOOL CWsRadioButton::Resize(WmState*, const WmEvent&) { return Resize(); }
BOOL CWsRadioButton::TouchUIActivated(WmState*, const WmEvent&) { return TRUE; }
