// The keypad handset's text emoticon popup (CWsEditEmoticonPopup.h):
// opening over the main window with the editor's text in the band, the
// keys that enter an emoticon or turn the page (the scroll bar follows),
// the keys handed on to the editor window's own key handling, the drawing
// and showing of the text band alone after a key, the title with the
// remaining length, the picture kept of what lay under an edit area's
// text, and closing with OK or Cancel.
//
// Relies on the popup and scroll bar widgets, the text band of the box
// symbol popup, the edit field and edit area, the editors' symbol table,
// the input-method engine, the NV items and the window bitmaps of the
// editor symbol file.
#include "CWsEditEmoticonPopup.h"

#include <cstdio>
#include <cstring>

#include "CWsEditArea.h"
#include "CWsEditField.h"
#include "CWsEditPageSymbolPopup.h"
#include "CWsEditPopupCommon.h"
#include "CWsPopup.h"
#include "CWsScrollControl.h"
#include "CWsScrollFactory.h"
#include "NvMgr.h"
#include "RsrcMgr.h"
#include "WmGrpInterfaceCIF.h"
#include "wmtext/WmIme.h"
#include "wmtext/WmText.h"

CWsEditEmoticonPopup* CWsEditEmoticonPopup::m_pInstance = nullptr;

namespace {

VEZU::CWmWindowManager* const pWindowManager = VEZU::CWmWindowManager::GetInstance();

int EmoLen(const MCHAR* s) {
  int n = 0;
  while (s != nullptr && s[n] != 0) ++n;
  return n;
}

// The band: font 24's height and the margins round it.
int EmoBandHeight(const VEZU::CWmWindow* pWin) {
  return WmGetFontMaxHeight(WsEditPopupFont(BOXSYMBOL_DISGUISE_FONT)) +
         WsGetShape(pWin, WS_SHAPE_EDITFIELD_ON_POPUP_TEXT_TOP_MARGIN) +
         WsGetShape(pWin, WS_SHAPE_EDITFIELD_ON_POPUP_TOP_MARGIN) +
         WsGetShape(pWin, WS_SHAPE_EDITFIELD_ON_POPUP_TEXT_BOTTOM_MARGIN) +
         WsGetShape(pWin, WS_SHAPE_EDITFIELD_ON_POPUP_BOTTOM_MARGIN);
}

void EmoRedraw(HWIN hPopup) {
  if (!pWindowManager->IsWindowValid(hPopup)) return;
  pWindowManager->_DrawWindow(hPopup, TRUE, __FILE__, __LINE__);
  pWindowManager->ShowWindow(hPopup);
}

}  // namespace

CWsEditEmoticonPopup* CWsEditEmoticonPopup::Create(VEZU::CWmWindow* pParentEditWin) {
  if (!REQUIRE_TEXT(pParentEditWin != nullptr, "pParentEditWin != NULL")) return nullptr;
  VEZU::CWmWindow* pMain = WsEditPopupMainWindow(pParentEditWin);
  if (pMain == nullptr) return nullptr;
  // The page below a band as high as the field's base rectangle, with the
  // band as high as it is here.
  const int h = WsGetShape(pMain, WS_SHAPE_EDITAREA_SYMBOL_HEIGHT) + EmoBandHeight(pMain) -
                WsGetShape(pMain, WS_SHAPE_EDITFIELD_BASE_RECT_HEIGHT);
  const WmRect rect =
      WsEditPopupBottomRect(pMain, WsGetShape(pMain, WS_SHAPE_EDITAREA_SYMBOL_WIDTH), h);
  CWsEditEmoticonPopup* p = m_pInstance;
  if (p != nullptr) {
    // One popup at a time: the live one lets its editor go and serves the
    // new one.
    p->ReleaseForReuse();
  } else {
    p = new CWsEditEmoticonPopup();
    if (p == nullptr) {
      WsSetNoMemoryError();
      return nullptr;
    }
    m_pInstance = p;
  }
  if (!p->initialize(EMOTICON_POPUP_STYLE, rect, pParentEditWin)) {
    p->Destroy();
    return nullptr;
  }
  return p;
}

void CWsEditEmoticonPopup::ReleaseForReuse() {
  DestroyPopupWindow();
  EndBand(ID_EMOTICON_POPUP);
  if (m_pbmEditBgBitmap != nullptr) _WmFreeBitmap(m_pbmEditBgBitmap);
  m_pbmEditBgBitmap = nullptr;
  StopCursorTimer();
  MemFree(m_hBackupText);
  m_hBackupText = nullptr;
  m_pSymbolScroll = nullptr;
  m_parentEdit = WsEditWindowInfo{};
  m_hTextEdit = -1;
  m_bDspTextObjectOnly = FALSE;
  m_bLongPressForClear = FALSE;
}

CWsEditEmoticonPopup::~CWsEditEmoticonPopup() {
  if (m_pInstance == this) m_pInstance = nullptr;
}

BOOL CWsEditEmoticonPopup::initialize(int style, const WmRect& rcWin,
                                      VEZU::CWmWindow* pParentEditWin) {
  if (!BeginBand(pParentEditWin)) return FALSE;
  CWsEdit* pEdit = m_parentEdit.edit;
  // What the edit area shows under its text, before the popup covers it.
  if (IsArea()) CaptureEditBackground();
  const HWIN hParent = pParentEditWin->GetHandle();
  CWsPopup* pPopup =
      OpenPopupWindow(hParent, style, rcWin,
                      "CWsEditEmoticonPopup::initialize: popup window of list creation failed.");
  if (pPopup == nullptr) return FALSE;
  pPopup->SetButtonText(0, RsrcLoadString(BOXSYMBOL_STR_OK));
  pPopup->SetButtonText(2, RsrcLoadString(BOXSYMBOL_STR_CANCEL));

  // The band across the top, the scroll bar at the right below it, the
  // emoticons left of the bar.
  const WmRect client = pPopup->GetClientRect();
  LayoutBand(client, EmoBandHeight(pPopup));
  const int barW = WsGetShape(pPopup, WS_SHAPE_SCROLL_THUMB_WIDTH);
  const WmRect& b = m_dspTextBorderRect;
  m_dspScrollbarRect = {b.w - barW, b.h, barW, client.h - b.h};
  m_dspSymbolBoxRect = {2, b.h, b.w - barW - 4, client.h - b.h};
  const WmRect& s = m_dspScrollbarRect;
  m_pSymbolScroll =
      CWsScrollFactory::Create(m_hPopupWin, EMOTICON_SCROLL_STYLE, s.x, s.y, s.w, s.h);
  if (m_pSymbolScroll == nullptr) {
    NEVER_GET_HERE();
    return FALSE;
  }
  m_pSymbolScroll->SetRange(0, EMOTICON_PAGE_COUNT - 1, 1, EMOTICON_PAGE_COUNT);
  m_pSymbolScroll->SetPos(0);
  MoveTextIntoBand();

  pEdit->SetSymbolModeType(EDIT_SYMBOLMODE_TEXTEMOTICON);
  pEdit->SetSymbolPopupHandle(m_hPopupWin);
  pEdit->SetPopupInstance(ID_EMOTICON_POPUP, this);
  pEdit->ChangeIndicator();
  SetTitle();
  pWindowManager->_SetFocusWindow(m_hPopupWin, __FILE__, __LINE__);
  pPopup->SetDoClipping(FALSE);
  pPopup->SetReservedByWindowSet(TRUE);
  EmoRedraw(m_hPopupWin);
  return TRUE;
}

void CWsEditEmoticonPopup::Destroy() {
  DestroyPopupWindow();
  EndBand(ID_EMOTICON_POPUP);
  ReleaseResource();
}

void CWsEditEmoticonPopup::CaptureEditBackground() {
  if (m_pbmEditBgBitmap != nullptr) _WmFreeBitmap(m_pbmEditBgBitmap);
  m_pbmEditBgBitmap = nullptr;
  VEZU::CWmWindow* pEditWin = m_parentEdit.window;
  if (pEditWin == nullptr) return;
  const HWIN hEdit = pEditWin->GetHandle();
  VEZU::CWmWindow* pMain = pWindowManager->GetWindow(pWindowManager->GetMainWindowHandle(hEdit));
  COLOR* pFrmbuf = nullptr;
  if (pMain == nullptr || !_WmGrpGetFrmbuf(hEdit, &pFrmbuf) || pFrmbuf == nullptr) return;
  // The main window's frame buffer starts at the main window's corner.
  const WmRect text = m_parentEdit.edit->GetDspTextRect();
  const WmRect& abs = pEditWin->GetAbsRect();
  const WmRect& mainAbs = pMain->GetAbsRect();
  m_pbmEditBgBitmap = WmCaptureBitmapOnFrmbufEx(
      pFrmbuf, WmGetMainFrameBufferWidth(hEdit), WmGetMainFrameBufferHeight(hEdit),
      abs.x - mainAbs.x + text.x, abs.y - mainAbs.y + text.y, text.w, text.h);
}

BOOL CWsEditEmoticonPopup::DrawTextBgBitmap(HGC hGC, WmRect rect) {
  const WmBitmap* pbm = m_pbmEditBgBitmap;
  if (pbm == nullptr || pbm->pBits == nullptr || pbm->bitsPerPixel != 16) return FALSE;
  return WmDrawBitmap(hGC, rect.x, rect.y, pbm);
}

void CWsEditEmoticonPopup::ReleaseResource() {
  if (m_pbmEditBgBitmap != nullptr) _WmFreeBitmap(m_pbmEditBgBitmap);
  m_pbmEditBgBitmap = nullptr;
  ReleaseBand();
  // The scroll bar went with the popup window.
  m_pSymbolScroll = nullptr;
  if (m_pInstance == this) m_pInstance = nullptr;
  delete this;
}

BOOL CWsEditEmoticonPopup::OKSymbolPopup() {
  m_pSymbolScroll = nullptr;
  FinishClose(TRUE, ID_EMOTICON_POPUP, EDITAREA_NOTIFY_SYMBOLBOX_CLOSED,
              EDITFIELD_NOTIFY_SYMBOLBOX_CLOSED);
  ReleaseResource();
  return TRUE;
}

BOOL CWsEditEmoticonPopup::CancelSymbolPopup() {
  m_pSymbolScroll = nullptr;
  RestoreText();
  FinishClose(FALSE, ID_EMOTICON_POPUP, EDITAREA_NOTIFY_SYMBOLBOX_CANCELED,
              EDITFIELD_NOTIFY_SYMBOLBOX_CANCELED);
  ReleaseResource();
  return TRUE;
}

const MCHAR* CWsEditEmoticonPopup::EmoticonOfKey(int code) const {
  if (code < '1' || code > '9') return nullptr;
  const int index = m_nCurrentSymbolPage * EMOTICON_PER_PAGE + (code - '1');
  if (index < 0 || index >= SYMBOL_TEXTEMOTICON_MAX) return nullptr;
  return CWsEditSymbolCharManager::m_defaultTextEmoticon[index];
}

void CWsEditEmoticonPopup::EnterDigitKey(void* ime, int code) {
  const MCHAR* emoticon = EmoticonOfKey(code);
  const int n = EmoLen(emoticon);
  const int room = WmImeGetMaxLength(ime) - WmImeGetTextLength(ime);
  if (n > 0 && room >= n) {
    WmImeInsertText(ime, emoticon, n);
  } else {
    // The text is full: what fits of the emoticon goes in.
    CWsEdit::PlayEffectSound();
    if (n > 0 && room >= 1 && room <= 5) WmImeInsertText(ime, emoticon, room);
  }
}

BOOL CWsEditEmoticonPopup::ProcessKeyEvent(int code, BOOL bLongPress) {
  return ProcessBandKey(code, bLongPress,
                        "CWsEditEmoticonPopup::processKeyEvent: Window Type is not Editor!\n");
}

namespace {

BOOL EmoIsPageKey(UINT16 code) {
  return code == VK_HP_WHEEL_CW || code == VK_HP_WHEEL_CCW || code == VK_HP_UP ||
         code == VK_HP_DOWN;
}

}  // namespace

BOOL CWsEditEmoticonPopup::KeyPressed(WmState*, const WmEvent& event) {
  const UINT16 code = event.key.keyCode;
  const HWIN hPopup = m_hPopupWin;
  if (code == VK_HP_CLEAR || EmoIsPageKey(code)) EmoRedraw(hPopup);
  if (!IsStillOpen(hPopup)) return TRUE;
  PassToEditor(event,
               "CWsEditEmoticonPopup::keyPressed : call first resize event handler fails.\n");
  if (!IsStillOpen(hPopup)) return TRUE;
  if (code != EMOTICON_KEY_FULL_REDRAW && code != VK_HP_END && event.key.type != EV_KEY_PRESSED)
    m_bDspTextObjectOnly = TRUE;
  return TRUE;
}

BOOL CWsEditEmoticonPopup::KeyReleased(WmState*, const WmEvent& event) {
  const UINT16 code = event.key.keyCode;
  switch (code) {
    case VK_HP_CLEAR: {
      int start = 0, end = 0;
      CurrentRun(&start, &end);
      if (end > start) break;
      if (m_bLongPressForClear) {
        m_bLongPressForClear = FALSE;
        return TRUE;
      }
      return CancelSymbolPopup();
    }
    case VK_HP_WHEEL_CW:
    case VK_HP_DOWN:
    case VK_HP_WHEEL_CCW:
    case VK_HP_UP: {
      const BOOL bNext = code == VK_HP_WHEEL_CW || code == VK_HP_DOWN;
      m_nCurrentSymbolPage =
          (m_nCurrentSymbolPage + (bNext ? 1 : EMOTICON_PAGE_COUNT - 1)) % EMOTICON_PAGE_COUNT;
      if (m_pSymbolScroll != nullptr) m_pSymbolScroll->SetPos(m_nCurrentSymbolPage);
      EmoRedraw(m_hPopupWin);
      return TRUE;
    }
    case VK_HP_LEFTEASY:
    case VK_HP_OK:
      return OKSymbolPopup();
    case VK_HP_RIGHTEASY:
      return CancelSymbolPopup();
    default:
      break;
  }
  const HWIN hPopup = m_hPopupWin;
  const BOOL bChanged = EnterOrPassKey(
      event, "CWsEditEmoticonPopup::keyReleased : call first resize event handler fails.\n");
  if (!IsStillOpen(hPopup)) return TRUE;
  if (code != EMOTICON_KEY_FULL_REDRAW && code != VK_HP_END) m_bDspTextObjectOnly = TRUE;
  if (bChanged) {
    SetTitle();
    EmoRedraw(m_hPopupWin);
  }
  return TRUE;
}

BOOL CWsEditEmoticonPopup::KeyLongPressed(WmState*, const WmEvent& event) {
  const UINT16 code = event.key.keyCode;
  CWsEdit* pEdit = m_parentEdit.edit;
  const HWIN hPopup = m_hPopupWin;
  if (code == VK_HP_CLEAR) {
    ClearRun();
    m_bLongPressForClear = TRUE;
  } else if (code == '#') {
    return OKSymbolPopup();
  } else if (code == VK_HP_LEFT || code == VK_HP_RIGHT) {
    int start = 0, end = 0;
    CurrentRun(&start, &end);
    // An edit area's empty run leaves the cursor where it is.
    if (pEdit != nullptr && pEdit->IsInitialized() && (!IsArea() || end > start)) {
      const int index = code == VK_HP_LEFT ? start : end;
      WmImeSetCursorPos(pEdit->GetImeState(), index);
      ParseParent();
      if (WmTextIsValid(m_hTextEdit)) {
        const int shown = TextObjectCursor();
        if (shown >= 0 && shown <= WmTextGetLength(m_hTextEdit)) {
          WmTextSetCurIndex(m_hTextEdit, shown);
          WmSetFirstDisplayLineFromIndex(m_hTextEdit, shown);
        }
      }
    }
  } else {
    PassToEditor(event,
                 "CWsEditEmoticonPopup::keyLongPressed : call first resize event handler "
                 "fails.\n");
    if (!IsStillOpen(hPopup)) return TRUE;
  }
  SetTitle();
  EmoRedraw(m_hPopupWin);
  return TRUE;
}

BOOL CWsEditEmoticonPopup::FocusIn(WmState*, const WmEvent& event) {
  const HWIN hWin = event.focus.hDestWindow;
  if (!pWindowManager->IsWindowValid(hWin)) {
    _SysSaveAssertMsg("CWsEditEmoticonPopup::focusIn : hWin = %d\n", (int)hWin);
    REQUIRE_TEXT(FALSE, "getManager->IsWindowValid(hWin)");
    return FALSE;
  }
  return TRUE;
}

BOOL CWsEditEmoticonPopup::FocusOut(WmState*, const WmEvent&) {
  StopCursorTimer();
  return TRUE;
}

void CWsEditEmoticonPopup::SetTitle() {
  auto* pPopup = static_cast<CWsPopup*>(pWindowManager->GetWindow(m_hPopupWin));
  if (pPopup == nullptr) return;
  char title[32] = "Emoticon";
  if (m_bEnableSymbolIndex && IsParentValid()) {
    m_parentEdit.edit->ComputeRemainLength();
    std::snprintf(title, sizeof(title), "Emoticon(%d)", m_parentEdit.edit->GetRemainLength());
  }
  MCHAR wide[32] = {};
  WmConvert2PCode(wide, (INT32)sizeof(wide), title);
  pPopup->SetTitle(wide);
}

BOOL CWsEditEmoticonPopup::DrawEmoticons(HGC hGC) {
  char file[NV_STR_LEN_MAX + 1] = {};
  NvGetString(NV_SI_WINSET_EDITSYMBOL_BITMAP_FILE, file);
  WmBitmap* index[EMOTICON_INDEX_BITMAPS] = {};
  BOOL bMissing = FALSE;
  for (int i = 0; i < EMOTICON_INDEX_BITMAPS; ++i) {
    index[i] = _RsrcLoadWindowBitmap(file, i);
    if (index[i] == nullptr) bMissing = TRUE;
  }
  const VEZU::CWmWindow* pPopup = pWindowManager->GetWindow(m_hPopupWin);
  if (!bMissing && pPopup != nullptr) {
    const WmRect& box = m_dspSymbolBoxRect;
    const int cellW = box.w / 3;
    const int cellH = box.h / 3;
    const int indexL = WsGetShape(pPopup, WS_SHAPE_EDITCOMMON_EMOTICON_INDEX_LEFT_MARGIN);
    const int indexT = WsGetShape(pPopup, WS_SHAPE_EDITCOMMON_EMOTICON_INDEX_TOP_MARGIN);
    const int textL = WsGetShape(pPopup, WS_SHAPE_EDITCOMMON_EMOTICON_TEXT_LEFT_MARGIN);
    const int textT = WsGetShape(pPopup, WS_SHAPE_EDITCOMMON_EMOTICON_TEXT_TOP_MARGIN);
    WmSetFont(hGC, WsEditPopupFont(BOXSYMBOL_GRID_FONT));
    WmSetFgColor(hGC, WsGetColor(pPopup, WS_COLOR_EDIT_SYMBOL_FG));
    for (int k = 0; k < EMOTICON_PER_PAGE; ++k) {
      const int cx = box.x + (k % 3) * cellW;
      const int cy = box.y + (k / 3) * cellH;
      WmBitmap* pbm = index[k];
      WmDrawBitmap(hGC, cx + 5 - indexL, cy + 5 - indexT, pbm);
      const MCHAR* emoticon = EmoticonOfKey('1' + k);
      if (emoticon != nullptr)
        WmDrawText(hGC, cx + pbm->rectW + 10 - textL, cy + 7 - textT, emoticon);
    }
  } else {
    SysDebugPrintf(WS_CODE_INFO, "CWsEditEmoticonPopup::draw: Bitmap Pointer is Null\n");
  }
  for (WmBitmap* pbm : index)
    if (pbm != nullptr) RsrcFreeBitmap(pbm);
  return !bMissing;
}

BOOL CWsEditEmoticonPopup::Draw(WmState* pState, const WmEvent& event) {
  auto* pPopup = static_cast<CWsPopup*>(pWindowManager->GetWindow(m_hPopupWin));
  if (pPopup == nullptr || !IsParentValid()) return FALSE;
  const BOOL bBandOnly = m_bDspTextObjectOnly;
  const HGC hGC = WmCreateClientGC(m_hPopupWin);
  if (hGC == -1) {
    SysDebugPrintf(WS_CODE_INFO, "CWsEditEmoticonPopup::draw: can't create GC\n");
    SysSetLastError(BOXSYMBOL_NO_GC_ERROR);
    return FALSE;
  }
  SetTitle();
  BOOL result = TRUE;
  if (!bBandOnly) {
    // The popup's own frame, title and buttons first; the band over them.
    result = pPopup->CallNextListener(pState, event);
    const WmRect& b = m_dspTextBorderRect;
    WmDrawFilledRect(hGC, WsGetColor(pPopup, WS_COLOR_EDITFIELD_FOCUS_BORDER_BG), b.x, b.y, b.w,
                     b.h);
  }
  m_bShowCursor = FALSE;
  DrawTextBand(hGC);
  if (bBandOnly)
    pPopup->DrawTitle();
  else
    DrawEmoticons(hGC);
  WmDeleteGC(hGC);
  if (!bBandOnly && m_pSymbolScroll != nullptr)
    pWindowManager->_DrawWindow(m_pSymbolScroll->GetHandle(), TRUE, __FILE__, __LINE__);
  if (WsEditPopupHasFocus(m_hPopupWin) && CursorMayShow())
    StartCursorTimer("TEXTEMOTICONBOX_CURSOR_TIMER");
  else
    StopCursorTimer();
  return result;
}

BOOL CWsEditEmoticonPopup::Show(WmState* pState, const WmEvent& event) {
  if (!m_bDspTextObjectOnly) return CWsEditKeypadPopupBase::Show(pState, event);
  // After a drawing of the text band alone only the band's text box and the
  // title reach the display.
  m_bDspTextObjectOnly = FALSE;
  const VEZU::CWmWindow* pPopup = pWindowManager->GetWindow(m_hPopupWin);
  if (pPopup == nullptr) return FALSE;
  if (!ShowTextBox("CWsEditEmoticonPopup::show: can't create client GC\n")) return FALSE;
  const HGC hWinGC = WmCreateWindowGC(m_hPopupWin);
  if (hWinGC == -1) {
    SysDebugPrintf(WS_CODE_INFO, "CWsEditEmoticonPopup::show: can't create GC for popup\n");
    SysSetLastError(BOXSYMBOL_NO_GC_ERROR);
    return FALSE;
  }
  WmShowGCRectArea(hWinGC, 0, 0, pPopup->GetWindowRect().w,
                   WsGetShape(pPopup, WS_SHAPE_POPUP_TITLE_HEIGHT));
  WmDeleteGC(hWinGC);
  return TRUE;
}
