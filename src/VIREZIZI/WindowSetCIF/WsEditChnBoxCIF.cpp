// The Chinese input front end's selection box (WsEditChnCommonCIF.h):
// where the box lies, its colours, the spellings cut to fit, the spelling
// and candidate rows of every method (one body, with what sets the methods
// apart in the CHN_BOX rows of WsEditChnCommonModes.def); touches on the
// box, through its label window or passed on by the full-screen virtual
// edit; and, for the handwriting input types, the list of the recogniser's
// candidates (or of the phrases predicted after one was chosen) with its
// own key procedures.
//
// The box draws on a graphics context of the edit window's main window
// (or of its popup); a caller that shows the box later keeps the context
// in the editor's settings. Everything runs on the window system's task.
//
// Belongs to the widget set's flat function interface (Chinese input front
// end); relies on the front end's edit window lookup and settings
// (WsEditChnEdit.h), the edit field and edit area key procedures, the
// engine's Chinese input and handwriting results, the graphics core, the
// window bitmaps and the widget configuration.
#include <cstring>

#include "CWsDialog.h"
#include "CWsEditArea.h"
#include "CWsEditField.h"
#include "CWsPopup.h"
#include "RsrcMgr.h"
#include "WmGrpInterfaceCIF.h"
#include "WsConfig.h"
#include "WsDefine.h"
#include "WsEditAreaCIF.h"
#include "WsEditChnCommonCIF.h"
#include "WsEditChnEdit.h"
#include "WsEditFieldCIF.h"
#include "appsnd/AppSnd.h"
#include "graphics/WmGrpCore.h"
#include "wmtext/WmIme.h"
#include "wmtext/WmImeChn.h"

namespace {

VEZU::CWmWindowManager* getManager = nullptr;

struct ChnBoxStaticInit {
  ChnBoxStaticInit() { getManager = VEZU::CWmWindowManager::GetInstance(); }
} __sti___20_WsEditChnBoxCIF_cpp;

// The width of a spelling node's text in hGC's font, its height into *pH.
INT32 ChnNodeExtent(HGC hGC, const tagSpellNodeInfo& n, INT32* pH) {
  int len = 0;
  while (n.mszSpellCode[len] != 0) len++;
  INT32 w = 0;
  WmGetGCTextExtentN(hGC, n.mszSpellCode, len, &w, pH);
  return w;
}

// The virtual keypad's height: the box of an edit linked to it is drawn
// above it.
constexpr int kChnKeypadHeight = 168;

// Loads image `id` of the Chinese bitmap file; null when it is missing.
WmBitmap* ChnBitmap(INT32 id) { return _RsrcLoadWindowBitmap("WsRsrcCHN.rbm", id); }

}  // namespace

// ====================================================================================
// Where the box lies, its colours
// ====================================================================================

int WsGetEditChnCommonSelBoxHeight() {
  return CWsShapeConfig::GetGlobalShape(WS_SHAPE_EDITCOMMON_CHN_SELBOX_SPELL_BOX_HEIGHT) +
         CWsShapeConfig::GetGlobalShape(WS_SHAPE_EDITCOMMON_CHN_SELBOX_CHAR_BOX_HEIGHT);
}

BOOL __WsGetEditChnCommonSelectionBoxColor(BOOL bSelectChar, COLOR* pcrSpellBg, COLOR* pcrSpellFg,
                                           COLOR* pcrPage, COLOR* pcrCharBg, COLOR* pcrCharFg,
                                           COLOR* pcrSelRect, COLOR* pcrSelChar, COLOR* pcrIndex) {
  struct Pick {
    COLOR* out;
    INT32 on;
    INT32 off;
  };
  const Pick picks[] = {
      {pcrSpellBg, WS_COLOR_EDIT_CHN_SELBOX_CS_SPELL_BG, WS_COLOR_EDIT_CHN_SELBOX_SPELL_BG},
      {pcrSpellFg, WS_COLOR_EDIT_CHN_SELBOX_CS_SPELL_FG, WS_COLOR_EDIT_CHN_SELBOX_SPELL_FG},
      {pcrPage, WS_COLOR_EDIT_CHN_SELBOX_CS_PAGE, WS_COLOR_EDIT_CHN_SELBOX_PAGE},
      {pcrCharBg, WS_COLOR_EDIT_CHN_SELBOX_CS_CHAR_BG, WS_COLOR_EDIT_CHN_SELBOX_CHAR_BG},
      {pcrCharFg, WS_COLOR_EDIT_CHN_SELBOX_CS_CHAR_FG, WS_COLOR_EDIT_CHN_SELBOX_CHAR_FG},
      {pcrSelRect, WS_COLOR_EDIT_CHN_SELBOX_CS_SEL_RECT, WS_COLOR_EDIT_CHN_SELBOX_SEL_RECT},
      {pcrSelChar, WS_COLOR_EDIT_CHN_SELBOX_CS_SEL_CHAR, WS_COLOR_EDIT_CHN_SELBOX_SEL_CHAR},
      {pcrIndex, WS_COLOR_EDIT_CHN_SELBOX_CS_INDEX, WS_COLOR_EDIT_CHN_SELBOX_INDEX},
  };
  for (const Pick& pick : picks)
    if (pick.out != nullptr)
      *pick.out = CWsColorConfig::GetWindowColor(bSelectChar ? pick.on : pick.off);
  return TRUE;
}

BOOL WsDrawEditChnCommonSpellBox(HWIN hWinEdit) {
  if (!ChnVerify(hWinEdit)) return FALSE;
  ChnEdit e;
  if (!ChnLookup(hWinEdit, e)) return FALSE;
  CWsEdit* p = e.pEdit;
  if (ChnGet(p, SEAM_bDrawSelectionBox) == 0 || ChnAreaObjectFocused(e)) return FALSE;
  // The handwriting input types draw with the handwriting procedures.
  const SChnModeEventHandler* h =
      ChnIsHwrType(p->GetInputType()) ? ChnHwrDrawHandlerOf(p) : ChnHandlerOf(p);
  if (h == nullptr || h->m_DrawSpellBoxProc == nullptr) return FALSE;
  return h->m_DrawSpellBoxProc(hWinEdit);
}

BOOL __WsGetEditChnVKeypadSelectionBoxRect(HWIN hWinEdit, WmRect* prcDraw) {
  ChnEdit e;
  if (prcDraw == nullptr || !ChnLookup(hWinEdit, e)) return FALSE;
  if (!e.pEdit->IsLinkedToVirtualKeyPad() ||
      !getManager->IsWindowValid(e.pEdit->GetVirtualKeypadWindow()))
    return FALSE;
  const WmRect& a = e.pWin->GetAbsRect();
  *prcDraw = WmRect{a.x, a.y + a.h, a.w, WsGetEditChnCommonSelBoxHeight()};
  return TRUE;
}

namespace {

// The dialog's rectangle less the scroll bar's thumb (of the shape given)
// while its scroll window is shown.
WmRect ChnLessScrollBar(WmRect base, const VEZU::CWmWindow* pDialog, INT32 thumbShape) {
  const CWsDialog* d = dynamic_cast<const CWsDialog*>(pDialog);
  VEZU::CWmWindow* pScroll = d != nullptr ? getManager->GetWindow(d->GetScrollBar()) : nullptr;
  if (pScroll != nullptr && pScroll->GetWindowVisibility() == WINDOW_STATE_SHOW)
    base.w -= CWsShapeConfig::GetGlobalShape(thumbShape);
  return base;
}

// Where the box lies (screen coordinates): across the bottom of the base
// rectangle its container gives, or, on the virtual keypad, directly below
// the edit window (*pbKeypad). bDrawing: as the drawing places it, which
// narrows a dialog's box by the thin thumb on a horizontal screen, there
// takes a labelled edit's dialog for the base, and lifts the box of an edit
// linked to the keypad above the keypad.
BOOL ChnBoxRect(HWIN hWinEdit, BOOL bDrawing, WmRect* prcDraw, BOOL* pbKeypad) {
  ChnEdit e;
  *pbKeypad = FALSE;
  if (prcDraw == nullptr || !ChnLookup(hWinEdit, e)) return FALSE;
  VEZU::CWmWindow* pParent = ChnParentOf(e);
  VEZU::CWmWindow* pGrand = pParent != nullptr ? pParent->GetParentWindow() : nullptr;
  const INT32 parentType = ChnTypeOf(pParent);
  VEZU::CWmWindow* pMain = getManager->GetWindow(ChnMainOf(hWinEdit));
  if (pMain == nullptr) return FALSE;
  const BOOL bKeypad = e.pEdit->IsLinkedToVirtualKeyPad() &&
                       getManager->IsWindowValid(e.pEdit->GetVirtualKeypadWindow());
  const INT32 thumb =
      bDrawing && ChnLandscape() ? WS_SHAPE_SCROLL_THUMB_WIDTH_THIN : WS_SHAPE_SCROLL_THUMB_WIDTH;
  WmRect base = ChnClientAbs(pMain);
  BOOL bKeypadBox = FALSE;
  if (parentType == WINDOW_DIALOG) {
    base = ChnLessScrollBar(base, pParent, thumb);
  } else if (parentType == WINDOW_DIALOGEX) {
    bKeypadBox = e.type == WINDOW_EDITFIELD && bKeypad;
  } else if (parentType == WINDOW_POPUP &&
             (pParent->GetWindowStyle() & POPUP_STYLE_IN_SELBOX) != 0) {
    base = ChnClientAbs(pParent);
  } else if (bDrawing && ChnLandscape() && parentType == WINDOW_LABEL &&
             ChnTypeOf(pGrand) == WINDOW_DIALOG) {
    base = ChnLessScrollBar(ChnClientAbs(pGrand), pGrand, WS_SHAPE_SCROLL_THUMB_WIDTH_THIN);
  } else if (parentType != WINDOW_SIMPLE) {
    bKeypadBox =
        e.type == WINDOW_EDITAREA && (bKeypad || ChnTypeOf(pGrand) == WINDOW_VIRTUALKEYPAD);
  }
  if (bKeypadBox) {
    *pbKeypad = TRUE;
    return __WsGetEditChnVKeypadSelectionBoxRect(hWinEdit, prcDraw);
  }
  const int h = WsGetEditChnCommonSelBoxHeight();
  *prcDraw = WmRect{base.x, base.y + base.h - h, base.w, h};
  if (bDrawing && e.pEdit->IsLinkedToVirtualKeyPad()) prcDraw->y -= kChnKeypadHeight;
  return TRUE;
}

// The context's box painted: the spelling row and the candidate row in
// the colours of p's selection, the context clipped to the box.
void ChnPaintBox(HGC hGC, HWIN hWinEdit, CWsEdit* p, const WmRect& box) {
  COLOR crSpellBg = 0, crCharBg = 0;
  __WsGetEditChnCommonSelectionBoxColor(ChnGet(p, SEAM_bCHNCharSelectMode) != 0, &crSpellBg,
                                        nullptr, nullptr, &crCharBg, nullptr, nullptr, nullptr,
                                        nullptr);
  const int spellH = ChnShape(hWinEdit, WS_SHAPE_EDITCOMMON_CHN_SELBOX_SPELL_BOX_HEIGHT);
  WmSetClipRect(hGC, box.x, box.y, box.w, box.h);
  WmDrawFilledRect(hGC, crSpellBg, box.x, box.y, box.w, spellH);
  WmDrawFilledRect(hGC, crCharBg, box.x, box.y + spellH, box.w, box.h - spellH);
}

// A rectangle of the screen in window w's own coordinates.
void ChnToWindow(WmRect* pRect, const VEZU::CWmWindow* w) {
  const WmRect& a = w->GetAbsRect();
  pRect->x -= a.x;
  pRect->y -= a.y;
}

}  // namespace

BOOL WsGetEditChnCommonSelectionBoxRect(HWIN hWinEdit, WmRect* prcDraw) {
  BOOL bKeypad = FALSE;
  return ChnBoxRect(hWinEdit, FALSE, prcDraw, &bKeypad);
}

HGC __WsDrawEditChnCommonSelectionBox(HWIN hWinEdit, WmRect* prcDraw) {
  ChnEdit e;
  if (prcDraw == nullptr || !ChnLookup(hWinEdit, e)) return -1;
  CWsEdit* p = e.pEdit;
  BOOL bKeypad = FALSE;
  if (!ChnBoxRect(hWinEdit, TRUE, prcDraw, &bKeypad)) return -1;
  VEZU::CWmWindow* pParent = ChnParentOf(e);
  const BOOL bInPopup = ChnTypeOf(pParent) == WINDOW_POPUP &&
                        (pParent->GetWindowStyle() & POPUP_STYLE_IN_SELBOX) != 0;
  const HWIN hTarget = bInPopup ? pParent->GetHandle() : ChnMainOf(hWinEdit);
  VEZU::CWmWindow* pTarget = getManager->GetWindow(hTarget);
  if (pTarget == nullptr) return -1;
  HGC hGC = (HGC)ChnGet(p, SEAM_hGCSelBox);
  if (ChnGet(p, SEAM_bShowSelBox) == 1 && WmVerifyGC(hGC)) {
    SysDebugPrintf(kChnDebug,
                   "__WsDrawEditChnCommonSelectionBox: GC has already created! But spell box is "
                   "not shown yet.\n");
  } else {
    hGC = WmCreateWindowGC(hTarget);
    if (hGC < 0) {
      SysDebugPrintf(kChnDebug, "__WsDrawEditChnCommonSelectionBox:GC creation failed. \n");
      return -1;
    }
  }
  ChnToWindow(prcDraw, pTarget);
  ChnPaintBox(hGC, hWinEdit, p, *prcDraw);
  return hGC;
}

HGC __WsDrawEditChnVKeypadSelectionBox(HGC hGC, HWIN hWinEdit, WmRect* prcDraw) {
  ChnEdit e;
  if (!ChnLookup(hWinEdit, e)) return -1;
  CWsEdit* p = e.pEdit;
  if (!p->IsLinkedToVirtualKeyPad() || !getManager->IsWindowValid(p->GetVirtualKeypadWindow())) {
    SysDebugPrintf(kChnDebug,
                   "__WsDrawEditChnVKeypadSelectionBox: FALSE == pEditAreaInfo->bOnVirtualKeypad "
                   "|| INVALID_HOBJ == pEditAreaInfo->hWinVirtualKeypad\n");
    return -1;
  }
  if (prcDraw == nullptr) {
    SysDebugPrintf(kChnDebug, "__WsDrawEditChnVKeypadSelectionBox: prcDraw == NULL\n");
    return -1;
  }
  VEZU::CWmWindow* pMain = getManager->GetWindow(ChnMainOf(p->GetVirtualKeypadWindow()));
  if (pMain == nullptr) return -1;
  if (hGC == -1) {
    hGC = WmCreateWindowGC(pMain->GetHandle());
    if (hGC < 0) {
      SysDebugPrintf(kChnDebug,
                     "__WsDrawEditChnVKeypadSelectionBox:[WINDOW_VIRTUALKEYPAD == "
                     "nGrandParentType] GC creation failed. \n");
      return -1;
    }
  }
  __WsGetEditChnVKeypadSelectionBoxRect(hWinEdit, prcDraw);
  ChnToWindow(prcDraw, pMain);
  ChnPaintBox(hGC, hWinEdit, p, *prcDraw);
  return hGC;
}

// ====================================================================================
// Spellings: tone marks, bopomofo letters, the nodes that fit
// ====================================================================================

BOOL __WsConvertToneChar(MCHAR* pmszText, int nTextLen) {
  if (pmszText == nullptr || nTextLen < 1) return TRUE;
  const MCHAR last = pmszText[nTextLen - 1];
  if (last < 27 || last > 31) return TRUE;
  const int tone = last - 27;  // 0..4
  pmszText[nTextLen - 1] = 0;
  const int len = nTextLen - 1;
  static const MCHAR kMarks[5][5] = {
      {0x0101, 0x00E1, 0x01CE, 0x00E0, 0x0227},  // a
      {0x0113, 0x00E9, 0x011B, 0x00E8, 0x0117},  // e
      {0x012B, 0x00ED, 0x01D0, 0x00EC, 'i'},     // i
      {0x014D, 0x00F3, 0x01D2, 0x00F2, 0x022F},  // o
      {0x016B, 0x00FA, 0x01D4, 0x00F9, 0xE000},  // u
  };
  auto find = [&](MCHAR c) {
    for (int i = 0; i < len; i++)
      if (pmszText[i] == c) return i;
    return -1;
  };
  int at = find('a');
  int row = 0;
  if (at < 0) {
    at = find('o');
    row = 3;
  }
  if (at < 0) {
    at = find('e');
    row = 1;
  }
  if (at < 0) {
    // The later of i and u takes the mark.
    int iAt = -1, uAt = -1;
    for (int i = 0; i < len; i++) {
      if (pmszText[i] == 'i') iAt = i;
      if (pmszText[i] == 'u') uAt = i;
    }
    if (iAt > uAt) {
      at = iAt;
      row = 2;
    } else if (uAt >= 0) {
      at = uAt;
      row = 4;
    }
  }
  if (at >= 0) pmszText[at] = kMarks[row][tone];
  return TRUE;
}

BOOL __WsIsEditChnCommonBPMFChar(unsigned char bChar) {
  return (bChar >= 149 && bChar <= 164) || (bChar >= 192 && bChar <= 228);
}

unsigned short __WsEditChnCommonBPMFInternalToUnicode(unsigned char bChar) {
  if (bChar == 162 || bChar == 226) return 0x30FC;
  if (bChar >= 149 && bChar <= 164) return (unsigned short)(0x311A + (bChar - 149));
  if (bChar >= 192 && bChar <= 228) return (unsigned short)(0x3105 + (bChar - 192));
  return bChar;
}

BOOL __ParseWsEditChnCommonSpell(HGC hGC, void* pImeState, MCHAR* pszSpell, int nSpellLen,
                                 int nSelectIndex, WmRect rcSelBox, SpellInfo* pSpellInfo,
                                 BOOL bPinyinMode) {
  (void)pImeState;
  if (pszSpell == nullptr || nSpellLen < 1 || pSpellInfo == nullptr) return FALSE;
  SpellInfo& info = *pSpellInfo;
  // The spellings as nodes, in buffer order.
  static tagSpellNodeInfo nodes[64];
  static int widths[64];
  int total = 0;
  const HWIN hCfg = -1;
  const HFNT hOldFont = WmGetFont(hGC);
  WmSetFont(hGC, ChnFont(hCfg, WS_FONT_EDITCOMMON_SEL_BOX_SPELL));
  for (int i = 0; i <= nSpellLen && total < 64;) {
    tagSpellNodeInfo& n = nodes[total];
    memset(&n, 0, sizeof(n));
    n.nTone = -1;
    int k = 0;
    BOOL bLetter = FALSE;
    BOOL bDigitsOnly = TRUE;
    for (; i < nSpellLen && pszSpell[i] != 0 && pszSpell[i] != info.chDelimiterBar; i++) {
      const MCHAR c = pszSpell[i];
      if (k >= SELBOX_SPELL_CODE_MAX - 2) continue;
      if (c == info.chDelimiter) {
        n.bDelimter = TRUE;
        n.mszSpellCode[k++] = ' ';
        bDigitsOnly = FALSE;
      } else if (c >= '0' && c <= '9' && !bLetter) {
        // Keys not yet read as letters stay digits.
        n.mszSpellCode[k++] = c;
      } else if (c >= info.chToneStart && c <= info.chToneEnd && bLetter) {
        n.nTone = c;
        // Bopomofo tone marks of tones 1 to 5.
        static const MCHAR kBpmfTone[5] = {0x02C9, 0x02CA, 0x02C7, 0x02CB, 0x02D9};
        const int tone = c - info.chToneStart;
        if (bPinyinMode)
          n.mszSpellCode[k++] = c;
        else
          n.mszSpellCode[k++] = tone >= 0 && tone < 5 ? kBpmfTone[tone] : c;
      } else if (bPinyinMode) {
        n.mszSpellCode[k++] = c;
        bLetter = TRUE;
        bDigitsOnly = FALSE;
      } else if (c < 256 && __WsIsEditChnCommonBPMFChar((unsigned char)c)) {
        n.mszSpellCode[k++] = __WsEditChnCommonBPMFInternalToUnicode((unsigned char)c);
        bLetter = TRUE;
        bDigitsOnly = FALSE;
      }
    }
    i++;  // past the bar
    if (k == 0) continue;
    n.mszSpellCode[k] = 0;
    if (bDigitsOnly) {
      // Digits only: the fixed word for a spelling still being typed.
      n.mszSpellCode[0] = bPinyinMode ? 0x7B80 : 0x8A5E;
      n.mszSpellCode[1] = bPinyinMode ? 0x62FC : 0x7D44;
      n.mszSpellCode[2] = 0;
      k = 2;
    } else if (bPinyinMode && n.nTone >= 0) {
      // Each syllable takes its tone mark; a syllable starts at a capital
      // letter or after a delimiter.
      int start = 0;
      MCHAR out[SELBOX_SPELL_CODE_MAX];
      int o = 0;
      for (int j = 0; j <= k; j++) {
        const MCHAR c = j < k ? n.mszSpellCode[j] : 0;
        const BOOL bCapital = c >= 'A' && c <= 'Z' && j > start;
        if (j < k && c != ' ' && !bCapital) continue;
        MCHAR syl[SELBOX_SPELL_CODE_MAX];
        const int sl = j - start;
        memcpy(syl, &n.mszSpellCode[start], (size_t)sl * sizeof(MCHAR));
        syl[sl] = 0;
        __WsConvertToneChar(syl, sl);
        for (int q = 0; syl[q] != 0; q++) out[o++] = syl[q];
        if (c == ' ') out[o++] = ' ';
        start = c == ' ' ? j + 1 : j;
      }
      out[o] = 0;
      memcpy(n.mszSpellCode, out, (size_t)(o + 1) * sizeof(MCHAR));
      k = o;
    }
    for (int j = 0; j < k; j++)
      if (n.mszSpellCode[j] == ' ') n.mszSpellCode[j] = SELBOX_SPELL_CHAR_DELIMITER;
    INT32 w = 0, h = 0;
    WmGetGCTextExtentN(hGC, n.mszSpellCode, k, &w, &h);
    if (!bPinyinMode && n.nTone >= 0)
      w += ChnShape(hCfg, WS_SHAPE_EDITCOMMON_CHN_SELBOX_TONE_WIDTH);
    widths[total] = w;
    total++;
  }
  WmSetFont(hGC, hOldFont);
  const int avail = rcSelBox.w - ChnShape(hCfg, WS_SHAPE_EDITCOMMON_CHN_SELBOX_SPELL_CHAR_START_X) -
                    ChnShape(hCfg, WS_SHAPE_EDITCOMMON_CHN_SELBOX_CHAR_BOX_RIGHT_MARGIN) -
                    ChnShape(hCfg, WS_SHAPE_EDITCOMMON_CHN_SELBOX_PAGE_COUNT_LEFT_MARGIN) -
                    ChnShape(hCfg, WS_SHAPE_EDITCOMMON_CHN_SELBOX_ARROW_RIGHT_MARGIN);
  const int gap = ChnShape(hCfg, WS_SHAPE_EDITCOMMON_CHN_SELBOX_SPELL_GAP);
  // The range moves with the selected spelling.
  int from = info.nIndexStart;
  int step = 1;
  if (nSelectIndex < info.nIndexStart) {
    from = info.nIndexStart - 1;
    step = -1;
  } else if (nSelectIndex > info.nIndexEnd) {
    from = info.nIndexEnd == 0 ? 0 : info.nIndexEnd + 1;
  }
  if (from < 0) from = 0;
  if (from >= total) from = total > 0 ? total - 1 : 0;
  int used = 0;
  int count = 0;
  int first = from, last = from;
  for (int i = from; i >= 0 && i < total && count < SELBOX_SPELL_COUNT_MAX; i += step) {
    if (count > 0 && used + widths[i] > avail) break;
    used += widths[i] + gap;
    if (step > 0)
      last = i;
    else
      first = i;
    count++;
  }
  if (step < 0) last = from;
  info.nCount = count;
  info.nIndexStart = count > 0 ? first : 0;
  info.nIndexEnd = count > 0 ? last : 0;
  for (int i = 0; i < count; i++) info.SpellNode[i] = nodes[first + i];
  return TRUE;
}

// ====================================================================================
// Arrows and page marks
// ====================================================================================

BOOL __WsDrawEditChnCommonSpellBoxLRArrow(HGC hGC, HWIN hWinEdit, WmRect* pRect) {
  ChnEdit e;
  if (pRect == nullptr || !ChnLookup(hWinEdit, e)) return FALSE;
  CWsEdit* p = e.pEdit;
  if (ChnGet(p, SEAM_bFocusSelectionList) == 0) return TRUE;
  void* pIme = p->GetImeState();
  const BOOL bSelect = ChnGet(p, SEAM_bCHNCharSelectMode) != 0;
  const BOOL bPinyin = p->GetInputMode() == EDIT_INPUTMODE_CHINESE_Pinyin;
  INT32 left = 0, right = 0;
  if (bSelect) {
    if (_WmImeCHNCandidateCanMovePrev(pIme)) left = 24;
    if (_WmImeCHNCandidateCanMoveNext(pIme)) right = 28;
  } else if (WmImeCPGetIsSpellActiveMode(pIme) != 0) {
    left = 22;
    right = 26;
  }
  if (bPinyin) {
    if (left == 0) left = 22;
    if (right == 0) right = 26;
  }
  // The arrows between spellings stand on the spelling row; pinyin's
  // arrows drawn with no spelling active stand on the candidate row.
  const BOOL bSpellRow = bPinyin && !bSelect && WmImeCPGetIsSpellActiveMode(pIme) != 0;
  const INT32 y =
      pRect->y + ChnShape(hWinEdit, bSpellRow ? WS_SHAPE_EDITCOMMON_CHN_SELBOX_ARROW_LR_START_Y
                                              : WS_SHAPE_EDITCOMMON_CHN_SELBOX_ARROW_CS_LR_START_Y);
  for (int side = 0; side < 2; side++) {
    const INT32 id = side == 0 ? left : right;
    if (id == 0) continue;
    WmBitmap* pBmp = ChnBitmap(id);
    if (pBmp == nullptr) return FALSE;  // a missing picture ends the arrows
    const INT32 x =
        side == 0 ? pRect->x + ChnShape(hWinEdit, WS_SHAPE_EDITCOMMON_CHN_SELBOX_ARROW_LEFT_MARGIN)
                  : pRect->x + pRect->w - pBmp->rectW -
                        ChnShape(hWinEdit, WS_SHAPE_EDITCOMMON_CHN_SELBOX_ARROW_RIGHT_MARGIN);
    WmDrawBitmap(hGC, x, y, pBmp);
    RsrcFreeBitmap(pBmp);
  }
  return TRUE;
}

BOOL __WsEditCommonDrawCHNIndexListPage(HGC hGC, HWIN hWinEdit, int nCurrentPage, int nPages,
                                        WmRect* pRect) {
  ChnEdit e;
  if (!ChnLandscape() || pRect == nullptr || !ChnLookup(hWinEdit, e)) return TRUE;
  const BOOL bFocus = ChnGet(e.pEdit, SEAM_bFocusSelectionList) != 0;
  auto centred = [&](INT32 id, INT32 y, BOOL bFromBottom) {
    WmBitmap* pBmp = ChnBitmap(id);
    if (pBmp == nullptr) return FALSE;
    const INT32 x = pRect->x + (pRect->w - pBmp->rectW) / 2;
    WmDrawBitmap(hGC, x, bFromBottom ? y - pBmp->rectH : y, pBmp);
    RsrcFreeBitmap(pBmp);
    return TRUE;
  };
  const INT32 top = ChnShape(hWinEdit, WS_SHAPE_EDITCOMMON_CHN_SELBOX_ARROW_TOP_MARGIN);
  if (!bFocus) return centred(19, pRect->y + top, FALSE);
  if (nPages < 1) return TRUE;
  const INT32 upY =
      pRect->y + top +
      (nCurrentPage > 0 ? ChnShape(hWinEdit, WS_SHAPE_EDITCOMMON_CHN_SELBOX_SPELL_BOX_HEIGHT) : 0);
  if (!centred(nCurrentPage > 0 ? 17 : 16, upY, FALSE)) return FALSE;
  return centred(
      18,
      pRect->y + pRect->h - ChnShape(hWinEdit, WS_SHAPE_EDITCOMMON_CHN_SELBOX_ARROW_BOTTOM_MARGIN),
      TRUE);
}

// ====================================================================================
// The methods' boxes: one body, the differences in the CHN_BOX rows
// ====================================================================================

void ChnNptiPage(HWIN hWinEdit, void* pIme) {
  _WmImeCHNSetSelectPageMax(pIme, ChnShape(hWinEdit, WS_SHAPE_EDITCOMMON_CHN_SELBOX_CHAR_MAX));
}

namespace {

// What a box's spelling row shows, where its candidates come from, how the
// highlight is marked (a filled cell, whose spelling too is filled, or an
// outline, whose spelling is underlined), and the candidates' colour.
enum ChnSpellRow : UINT8 { kChnRowSpellings, kChnRowStrokes };
enum ChnCandFrom : UINT8 {
  kChnFromPhrases,        // the page's phrases, to the right margin
  kChnFromPhrasesCut,     // ... a page of one cut to fit
  kChnFromCharsToMargin,  // the page's single characters, to the right margin
  kChnFromChars,          // ... the whole page
};
enum ChnMark : UINT8 { kChnMarkFill, kChnMarkOutline };
enum ChnText : UINT8 { kChnTextSelChar, kChnTextCharFg };

struct ChnBoxRow {
  ChnKind kind;
  ChnSpellRow row;
  ChnCandFrom from;
  ChnMark mark;
  ChnText text;
  BOOL bKeep;  // kept for a caller that shows it later
};

constexpr ChnBoxRow kChnBoxes[] = {
#define CHN_BOX(kind, spellRow, candidates, highlight, textColour, show) \
  {kind, spellRow, candidates, highlight, textColour, show},
#include "WsEditChnCommonModes.def"
};

constexpr bool ChnBoxesInOrder() {
  for (int i = 0; i < kChnKindCount; i++)
    if (kChnBoxes[i].kind != i) return false;
  return true;
}
static_assert(sizeof(kChnBoxes) / sizeof(kChnBoxes[0]) == kChnKindCount && ChnBoxesInOrder(),
              "one box row per method family, in the order of ChnKind");

// The predictive families' spellings come from the engine's phrase input,
// the plain ones' from its syllables.
BOOL ChnIsPredictiveKind(ChnKind kind) { return kind <= kChnPtiStroke; }
BOOL ChnIsBpmfKind(ChnKind kind) { return kind == kChnPtiBpmf || kind == kChnNptiBpmf; }

// The selection box's colours in p's mode (choosing a candidate or not).
struct ChnBoxColors {
  COLOR crSpellBg = 0;
  COLOR crSpellFg = 0;
  COLOR crPage = 0;
  COLOR crCharBg = 0;
  COLOR crCharFg = 0;
  COLOR crSelRect = 0;
  COLOR crSelChar = 0;
  COLOR crIndex = 0;
};

// A box opened for drawing: the edit, its engine, the box in the context's
// coordinates, the context and the colours.
struct ChnBox {
  ChnEdit e;
  CWsEdit* p = nullptr;
  void* pIme = nullptr;
  WmRect rect{0, 0, 0, 0};
  HGC hGC = -1;
  ChnBoxColors c;
};

// Looks the edit of hWinEdit up and opens its selection box (bNptiPage
// first brings the plain methods' candidate page up to date); FALSE when
// the edit or the context is missing.
BOOL ChnOpenBox(HWIN hWinEdit, ChnBox& b, BOOL bNptiPage) {
  if (!ChnLookup(hWinEdit, b.e)) return FALSE;
  b.p = b.e.pEdit;
  b.pIme = b.p->GetImeState();
  if (bNptiPage) ChnNptiPage(hWinEdit, b.pIme);
  b.hGC = __WsDrawEditChnCommonSelectionBox(hWinEdit, &b.rect);
  if (b.hGC < 0) return FALSE;
  ChnBoxColors& c = b.c;
  __WsGetEditChnCommonSelectionBoxColor(ChnGet(b.p, SEAM_bCHNCharSelectMode) != 0, &c.crSpellBg,
                                        &c.crSpellFg, &c.crPage, &c.crCharBg, &c.crCharFg,
                                        &c.crSelRect, &c.crSelChar, &c.crIndex);
  return TRUE;
}

// The context kept for a caller that shows the box later (bKeep and the
// edit's SEAM_bShowSelBox), or shown and deleted now.
void ChnFinishGC(CWsEdit* p, HGC hGC, BOOL bKeep = TRUE) {
  if (bKeep && ChnGet(p, SEAM_bShowSelBox) == 1) {
    ChnSet(p, SEAM_hGCSelBox, (int)hGC);
    return;
  }
  WmShowGC(hGC);
  WmDeleteGC(hGC);
  if (ChnGet(p, SEAM_hGCSelBox) == (int)hGC) ChnSet(p, SEAM_hGCSelBox, -1);
}

// The page marks of a selection box: the page list, and the left/right
// arrows (with bArrowsOnFocus only while the edit has the focus).
void ChnDrawPageMarks(const ChnBox& b, BOOL bArrowsOnFocus) {
  WmRect box = b.rect;
  __WsEditCommonDrawCHNIndexListPage(b.hGC, b.e.hWin, _WmImeCHNGetCurPage(b.pIme),
                                     _WmImeCHNCandidateCanMoveNext(b.pIme) ? 2 : 1, &box);
  if (!bArrowsOnFocus || getManager->GetFocusWindow(SCREEN_0) == b.e.hWin)
    __WsDrawEditChnCommonSpellBoxLRArrow(b.hGC, b.e.hWin, &box);
}

// The spellings laid out in box from the engine's spelling buffer (the
// predictive methods' phrase input, else the plain methods' syllables),
// starting at the edit's remembered range, which then takes the layout's
// range; the spelling selected into *pSelected. Null when nothing is
// spelled or the layout fails; the layout is kept until the next call.
const SpellInfo* ChnSpellLayout(HGC hGC, CWsEdit* p, void* pIme, const WmRect& box,
                                BOOL bPredictive, BOOL bPinyinText, int* pSelected) {
  char bytes[SELBOX_SPELL_CODE_MAX * 2];
  const int spellLen = bPredictive ? WmImeCPGetSpellBuffer(pIme, bytes, (INT32)sizeof(bytes))
                                   : WmImeGetSpellBuffer(pIme, bytes, (INT32)sizeof(bytes));
  if (spellLen <= 0) return nullptr;
  static MCHAR spell[SELBOX_SPELL_CODE_MAX * 2];
  for (int i = 0; i <= spellLen; i++) spell[i] = (unsigned char)bytes[i];
  static SpellInfo info;
  memset(&info, 0, sizeof(info));
  info.chDelimiter = bPredictive ? ' ' : '|';
  info.chDelimiterBar = bPredictive ? '|' : ' ';
  info.chToneStart = bPredictive && bPinyinText ? 27 : '1';
  info.chToneEnd = bPredictive && bPinyinText ? 31 : '5';
  info.nIndexStart = ChnGet(p, SEAM_nSpellIndexStart);
  info.nIndexEnd = ChnGet(p, SEAM_nSpellIndexEnd);
  *pSelected = bPredictive ? _WmImeCHNGetActiveSpell(pIme) : WmImeGetSpellCode(pIme) - 1;
  if (!__ParseWsEditChnCommonSpell(hGC, pIme, spell, spellLen, *pSelected, box, &info, bPinyinText))
    return nullptr;
  ChnSet(p, SEAM_nSpellIndexStart, info.nIndexStart);
  ChnSet(p, SEAM_nSpellIndexEnd, info.nIndexEnd);
  return &info;
}

// Visits the nodes of a spelling layout where they stand in the row (node
// index, node, x, y, text width and height), in the SPELL font; x advances
// past each node and the gap, and past the delimiter mark (bDotAdvance)
// or a bopomofo tone (bToneAdvance).
template <class Visit>
void ChnForEachSpelling(HGC hGC, HWIN h, const SpellInfo& info, const WmRect& box, BOOL bDotAdvance,
                        BOOL bToneAdvance, Visit visit) {
  INT32 x = box.x + ChnShape(h, WS_SHAPE_EDITCOMMON_CHN_SELBOX_SPELL_CHAR_START_X);
  const INT32 y = box.y + ChnShape(h, WS_SHAPE_EDITCOMMON_CHN_SELBOX_SPELL_CHAR_START_Y);
  WmSetFont(hGC, ChnFont(h, WS_FONT_EDITCOMMON_SEL_BOX_SPELL));
  const MCHAR dot[2] = {SELBOX_SPELL_CHAR_DELIMITER, 0};
  INT32 dotW = 0, dotH = 0;
  WmGetGCTextExtentN(hGC, dot, 1, &dotW, &dotH);
  for (int i = 0; i < info.nCount; i++) {
    const tagSpellNodeInfo& n = info.SpellNode[i];
    INT32 th = 0;
    const INT32 w = ChnNodeExtent(hGC, n, &th);
    visit(i, n, x, y, w, th);
    x +=
        w + ChnShape(h, WS_SHAPE_EDITCOMMON_CHN_SELBOX_SPELL_GAP) +
        (bDotAdvance && n.bDelimter ? dotW : 0) +
        (bToneAdvance && n.nTone >= 0 ? ChnShape(h, WS_SHAPE_EDITCOMMON_CHN_SELBOX_TONE_WIDTH) : 0);
  }
}

// The spelling row: the selected spelling on a filled cell (kChnMarkFill)
// or underlined.
void ChnDrawSpellings(const ChnBox& b, const ChnBoxRow& r) {
  const BOOL bPredictive = ChnIsPredictiveKind(r.kind);
  const BOOL bPinyinText = !ChnIsBpmfKind(r.kind);
  const BOOL bFill = r.mark == kChnMarkFill;
  int selected = 0;
  const SpellInfo* pInfo =
      ChnSpellLayout(b.hGC, b.p, b.pIme, b.rect, bPredictive, bPinyinText, &selected);
  if (pInfo == nullptr) return;
  const COLOR crLine = CWsColorConfig::GetWindowColor(
      ChnGet(b.p, SEAM_bCHNCharSelectMode) != 0 ? WS_COLOR_EDIT_CHN_SELBOX_CS_SPELL_SEL_LINE
                                                : WS_COLOR_EDIT_CHN_SELBOX_SPELL_SEL_LINE);
  const HGC hGC = b.hGC;
  ChnForEachSpelling(hGC, b.e.hWin, *pInfo, b.rect, bPredictive, !bPredictive && !bPinyinText,
                     [&](int i, const tagSpellNodeInfo& n, INT32 x, INT32 y, INT32 w, INT32 th) {
                       const BOOL bActive = i + pInfo->nIndexStart == selected;
                       if (bFill && bActive)
                         WmDrawFilledRect(hGC, b.c.crSelRect, x - 1, y - 1, w + 2, th + 2);
                       WmSetFgColor(hGC, bFill ? b.c.crSelChar : b.c.crSpellFg);
                       WmDrawText(hGC, x, y, n.mszSpellCode);
                       if (!bFill && bActive) {
                         WmSetFgColor(hGC, crLine);
                         WmDrawLine(hGC, x, y + th - 2, x + w, y + th - 2);
                       }
                     });
}

// The glyphs of the stroke keys '1'..'6' (index 0 unused).
constexpr MCHAR kChnStrokeGlyph[7] = {0, 0x4E00, 0x4E28, 0x4E3F, 0x4E36, 0x4E5B, 0xFE56};

// The stroke row: the predictive methods' strokes from the engine (the
// syllable delimiter as a dot), past the row's room the last 6 after the
// room the "more" picture takes; the plain methods' from the key buffer
// 3 pixels higher, past the room the left arrow and the last 7.
void ChnDrawStrokes(const ChnBox& b, BOOL bPredictive) {
  const HWIN h = b.e.hWin;
  const HGC hGC = b.hGC;
  const char* keys = bPredictive ? nullptr : WmImeGetKeyBuffer(b.pIme);
  const int count = bPredictive ? _WmImeCHNGetSpellLen(b.pIme) : (int)strlen(keys);
  if (count <= 0) return;
  const int gap = ChnShape(h, WS_SHAPE_EDITCOMMON_CHN_SELBOX_STROKE_GAP);
  INT32 x = b.rect.x + ChnShape(h, WS_SHAPE_EDITCOMMON_CHN_SELBOX_SPELL_CHAR_START_X);
  const INT32 y = b.rect.y + ChnShape(h, WS_SHAPE_EDITCOMMON_CHN_SELBOX_SPELL_CHAR_START_Y) -
                  (bPredictive ? 0 : 3);
  int first = 0;
  if (count > ChnShape(h, WS_SHAPE_EDITCOMMON_CHN_SELBOX_STROKE_MAX)) {
    WmBitmap* pMore = ChnBitmap(22);
    const INT32 ax = b.rect.x + ChnShape(h, WS_SHAPE_EDITCOMMON_CHN_SELBOX_ARROW_LEFT_MARGIN);
    if (bPredictive && pMore == nullptr) {
      // NV string 211 names the "more" picture; without it no strokes.
      SysDebugPrintf(kChnDebug, "__WsDrawEditChnCommon_PTI_SS_SpellBox: Bitmap Load fails \n");
      return;
    }
    if (pMore != nullptr) {
      if (!bPredictive) WmDrawBitmap(hGC, ax, y, pMore);
      x = bPredictive ? b.rect.x + gap + 10 + pMore->rectW : ax + pMore->rectW + gap;
      RsrcFreeBitmap(pMore);
    }
    first = count - (bPredictive ? 6 : 7);
  }
  WmSetFont(hGC, bPredictive || ChnLandscape() ? ChnFont(h, WS_FONT_EDITCOMMON_SEL_BOX_SPELL)
                                               : ChnFont(h, 19));
  WmSetFgColor(hGC, bPredictive ? b.c.crSelChar : b.c.crSpellFg);
  const int delimiter = bPredictive ? WmImeGetCPSyllableDelimiter(b.pIme) : 0;
  for (int i = first; i < count; i++) {
    const int s = bPredictive ? _WmImeCHNnGetSpellBuf(b.pIme, i) : keys[i];
    MCHAR glyph[2] = {0, 0};
    if (bPredictive && s == delimiter)
      glyph[0] = SELBOX_SPELL_CHAR_DELIMITER;
    else if (s >= '1' && s <= '6')
      glyph[0] = kChnStrokeGlyph[s - '0'];
    else
      continue;
    INT32 w = 0, th = 0;
    WmGetGCTextExtentN(hGC, glyph, 1, &w, &th);
    WmDrawText(hGC, x, s == '6' ? y + 2 : y, glyph);
    x += w + gap;
  }
}

// The layout of a box's candidate row: the first candidate's x, the text
// and index digits' y, the right margin.
struct ChnCandRow {
  INT32 x;
  INT32 y;
  INT32 indexY;
  INT32 right;
};

ChnCandRow ChnCandRowOf(HWIN h, const WmRect& box) {
  return ChnCandRow{
      box.x + ChnShape(h, WS_SHAPE_EDITCOMMON_CHN_SELBOX_CHAR_START_X),
      box.y + ChnShape(h, WS_SHAPE_EDITCOMMON_CHN_SELBOX_CHAR_START_Y) +
          ChnShape(h, WS_SHAPE_EDITCOMMON_CHN_SELBOX_SPELL_BOX_HEIGHT),
      box.y + ChnShape(h, WS_SHAPE_EDITCOMMON_CHN_SELBOX_INDEX_START_Y),
      box.x + box.w - ChnShape(h, WS_SHAPE_EDITCOMMON_CHN_SELBOX_CHAR_BOX_RIGHT_MARGIN)};
}

// Candidate i of the page as the box lists it: the phrase (any length, 0
// for none) or the single character; its length.
int ChnCandidate(void* pIme, BOOL bPhrases, int i, MCHAR* pBuf) {
  if (bPhrases) return _WmImeCHNGetPhraseofPage(pIme, i, pBuf, kChnPhraseMax);
  MCHAR page[kChnPhraseMax];
  const int len = WmImeGetSelectionBuffer(pIme, page, kChnPhraseMax);
  pBuf[0] = i < len ? page[i] : 0;
  pBuf[1] = 0;
  return 1;
}

// The candidates a row lists: the phrases of the page, or its characters
// up to CHAR_MAX.
int ChnCandidateCount(HWIN h, void* pIme, BOOL bPhrases) {
  if (bPhrases) return _WmImeCHNGetnPerPage(pIme);
  MCHAR page[kChnPhraseMax];
  const int len = WmImeGetSelectionBuffer(pIme, page, kChnPhraseMax);
  const int charMax = ChnShape(h, WS_SHAPE_EDITCOMMON_CHN_SELBOX_CHAR_MAX);
  return len > charMax ? charMax : len;
}

// The index digit of candidate i (shown as i + 1) below the candidate at x.
void ChnDrawIndexDigit(HGC hGC, HWIN h, int i, INT32 x, INT32 indexY, COLOR crIndex) {
  const MCHAR digit[2] = {(MCHAR)('1' + i), 0};
  WmSetFont(hGC, ChnFont(h, WS_FONT_EDITCOMMON_SEL_BOX_INDEX));
  WmSetFgColor(hGC, crIndex);
  WmDrawText(hGC, x + ChnShape(h, WS_SHAPE_EDITCOMMON_CHN_SELBOX_INDEX_START_X), indexY, digit);
}

// The candidate row: from the box's left in the CHAR font, each candidate
// measured; the highlight filled behind its text or outlined; index digits
// below. A page of one that is cut to fit shows its longest fitting
// prefix less one character and the ellipsis mark, and fills its
// highlight in the character colour.
void ChnDrawCandidates(const ChnBox& b, const ChnBoxRow& r) {
  CWsEdit* p = b.p;
  const HWIN h = b.e.hWin;
  const HGC hGC = b.hGC;
  const BOOL bPhrases = r.from == kChnFromPhrases || r.from == kChnFromPhrasesCut;
  const int count = ChnCandidateCount(h, b.pIme, bPhrases);
  const BOOL bSingle = r.from == kChnFromPhrasesCut && count == 1;
  const COLOR crFill = bSingle ? b.c.crSelChar : b.c.crSelRect;
  const COLOR crHigh = bSingle ? b.c.crSpellFg : b.c.crSelChar;
  const COLOR crText = r.text == kChnTextSelChar ? b.c.crSelChar : b.c.crCharFg;
  const BOOL bSelect = ChnGet(p, SEAM_bCHNCharSelectMode) != 0;
  const BOOL bIndex = ChnGet(p, SEAM_bDrawSpellIndex) != 0;
  const int highlight = ChnGet(p, SEAM_nChnSelectionBoxX);
  auto [x, y, indexY, right] = ChnCandRowOf(h, b.rect);
  for (int i = 0; i < count; i++) {
    MCHAR phrase[kChnPhraseMax];
    int len = ChnCandidate(b.pIme, bPhrases, i, phrase);
    if (len <= 0) continue;
    if (!bPhrases && phrase[0] == ' ') break;
    WmSetFont(hGC, ChnFont(h, WS_FONT_EDITCOMMON_SEL_BOX_CHAR));
    INT32 w = 0, th = 0;
    WmGetGCTextExtentN(hGC, phrase, len, &w, &th);
    const BOOL bHigh = bSelect && i == highlight;
    BOOL bOutline = r.mark == kChnMarkOutline;
    if (r.from != kChnFromChars && x + w > right) {
      if (!bSingle) break;
      while (len > 1) {
        WmGetGCTextExtentN(hGC, phrase, len, &w, &th);
        if (x + w <= right) break;
        len--;
      }
      len = len > 1 ? len - 1 : len;
      phrase[len++] = 0x20AD;
      phrase[len] = 0;
      WmGetGCTextExtentN(hGC, phrase, len, &w, &th);
      bOutline = TRUE;
    }
    if (bOutline) {
      WmSetFgColor(hGC, crText);
      WmDrawText(hGC, x, y, phrase);
      if (bHigh) {
        WmSetFgColor(hGC, b.c.crSelRect);
        WmDrawRect(hGC, x - 1, y - 1, w + 2, th + 2);
      }
    } else {
      if (bHigh) {
        // A highlighted handwriting candidate turns the row to the phrases
        // that follow it.
        if (ChnIsHwrType(p->GetInputType())) p->SetHwrDisPredict(TRUE);
        WmDrawFilledRect(hGC, crFill, x - 1, y - 1, w + 2, th + 2);
      }
      WmSetFgColor(hGC, bHigh ? crHigh : crText);
      WmDrawText(hGC, x, y, phrase);
    }
    if (bIndex) ChnDrawIndexDigit(hGC, h, i, x, indexY, b.c.crIndex);
    x += w + ChnShape(h, WS_SHAPE_EDITCOMMON_CHN_SELBOX_CHAR_GAP);
  }
}

}  // namespace

BOOL ChnDrawBox(HWIN hWinEdit, ChnKind kind) {
  const ChnBoxRow& r = kChnBoxes[kind];
  const BOOL bPredictive = ChnIsPredictiveKind(kind);
  ChnBox b;
  if (!ChnOpenBox(hWinEdit, b, !bPredictive)) return FALSE;
  if (r.row == kChnRowSpellings)
    ChnDrawSpellings(b, r);
  else
    ChnDrawStrokes(b, bPredictive);
  ChnDrawPageMarks(b, r.row == kChnRowStrokes);
  ChnDrawCandidates(b, r);
  ChnFinishGC(b.p, b.hGC, r.bKeep);
  return TRUE;
}

// ====================================================================================
// Touch on the selection box: the label window's route and the virtual edit's
// ====================================================================================

BOOL __WsEditChnUtil_IsInRect(WmRect* pRect, int pointX, int pointY) {
  if (!ASSERT_TEXT(pRect != nullptr, "pRect")) return FALSE;
  return pRect->x <= pointX && pointX <= pRect->x + pRect->w && pRect->y <= pointY &&
         pointY <= pRect->y + pRect->h;
}

namespace {

// Whether a point lies on the item at (x, y) of text size w x h, items
// `gap` apart.
BOOL ChnOnItem(INT32 x, INT32 y, INT32 w, INT32 h, int gap, int px, int py) {
  WmRect r{x - gap / 2 + 2, y - 1, gap + w - 4, h + 2};
  return __WsEditChnUtil_IsInRect(&r, px, py);
}

// A hit test of a touch on the box: the item under the point (-1: none)
// and where the row's first item begins.
struct ChnHit {
  int index = -1;
  INT32 firstX = 0;
};

// The context the hit tests measure with (the box repainted as a side
// effect, as when drawing); `failure` is the debug line when there is none.
HGC ChnTouchGC(const ChnEdit& e, const char* failure) {
  WmRect box{0, 0, 0, 0};
  const HGC hGC = __WsDrawEditChnCommonSelectionBox(e.hWin, &box);
  if (hGC < 0) SysDebugPrintf(kChnDebug, "%s", failure);
  return hGC;
}

void ChnTouchGCDone(CWsEdit* p, HGC hGC) {
  if (ChnGet(p, SEAM_hGCSelBox) == (int)hGC) return;  // kept for a caller
  WmDeleteGC(hGC);
}

// The spelling row laid out again as drawn (the predictive pinyin layout):
// the node under the point. FALSE when nothing is spelled.
BOOL ChnSpellHit(HGC hGC, const ChnEdit& e, void* pIme, const WmRect& box, int px, int py,
                 ChnHit* pHit) {
  int selected = 0;
  const SpellInfo* pInfo = ChnSpellLayout(hGC, e.pEdit, pIme, box, TRUE, TRUE, &selected);
  if (pInfo == nullptr) return FALSE;
  const int gap = ChnShape(e.hWin, WS_SHAPE_EDITCOMMON_CHN_SELBOX_SPELL_GAP);
  pHit->firstX = box.x + ChnShape(e.hWin, WS_SHAPE_EDITCOMMON_CHN_SELBOX_SPELL_CHAR_START_X);
  ChnForEachSpelling(hGC, e.hWin, *pInfo, box, TRUE, FALSE,
                     [&](int i, const tagSpellNodeInfo&, INT32 x, INT32 y, INT32 w, INT32 th) {
                       if (pHit->index < 0 && ChnOnItem(x, y, w, th, gap, px, py)) pHit->index = i;
                     });
  if (pHit->index >= 0)
    SysDebugPrintf(kChnDebug, "__WsVENavigateSpellListBox: selected index is %d\n", pHit->index);
  return TRUE;
}

// The candidate row laid out again as drawn (the page's phrases): the
// candidate under the point. FALSE without an edit or a context.
BOOL ChnCandidateHit(HWIN hWinEdit, const WmRect& box, int px, int py, ChnEdit& e, ChnHit* pHit) {
  if (!ChnLookup(hWinEdit, e)) return FALSE;
  void* pIme = e.pEdit->GetImeState();
  if (!ASSERT_TEXT(pIme != nullptr, "pImeState")) return FALSE;
  const HGC hGC = ChnTouchGC(e,
                             "__WsVKeyNavigateCandidateCharListBox: "
                             "hGC(__WsDrawEditChnCommonSelectionBox) == INVALID_HOBJ\n");
  if (hGC < 0) return FALSE;
  const HWIN h = e.hWin;
  const int gap = ChnShape(h, WS_SHAPE_EDITCOMMON_CHN_SELBOX_CHAR_GAP);
  const ChnCandRow row = ChnCandRowOf(h, box);
  INT32 x = row.x;
  pHit->firstX = x;
  WmSetFont(hGC, ChnFont(h, WS_FONT_EDITCOMMON_SEL_BOX_CHAR));
  const int per = _WmImeCHNGetnPerPage(pIme);
  for (int i = 0; i < per; i++) {
    MCHAR phrase[kChnPhraseMax];
    const int len = _WmImeCHNGetPhraseofPage(pIme, i, phrase, kChnPhraseMax);
    if (len <= 0) continue;
    INT32 w = 0, th = 0;
    WmGetGCTextExtentN(hGC, phrase, len, &w, &th);
    if (ChnOnItem(x, row.y, w, th, gap, px, py)) {
      pHit->index = i;
      break;
    }
    x += w + gap;
  }
  if (pHit->index >= 0)
    SysDebugPrintf(kChnDebug, "__WsVKeyNavigateCandidateCharListBox: selected index is %d\n",
                   pHit->index);
  ChnTouchGCDone(e.pEdit, hGC);
  return TRUE;
}

// Sends a key event (key, nKeyEventType) straight to the key procedure of
// edit hWinEdit, marked as coming from the virtual keypad while it runs:
// always with bAlwaysKeypad, else when the edit is linked to the keypad.
// who names the sender in the trace.
BOOL ChnSendKey(WmState* pState, HWIN hWinEdit, int key, int nKeyEventType, BOOL bAlwaysKeypad,
                const char* who) {
  ChnEdit e;
  if (!ChnLookup(hWinEdit, e)) return FALSE;
  WmEvent ev;
  memset(&ev, 0, sizeof(ev));
  ev.key.type = (UINT16)nKeyEventType;
  ev.key.hDestEventHandler = getManager->GetEventHandlerByWindowHandle(hWinEdit);
  ev.key.hDestWindow = hWinEdit;
  ev.key.keyCode = (UINT16)key;
  const char* handler = e.pWin->GetEventHanderName();
  const char* type = e.pWin->GetWindowTypeName();
  SysDebugPrintf(kChnDebug, " %s): [%s %s hWin: %d]\n", who, handler != nullptr ? handler : "",
                 type != nullptr ? type : "", (int)hWinEdit);
  const BOOL bKeypad = bAlwaysKeypad || e.pEdit->IsLinkedToVirtualKeyPad();
  if (bKeypad) _WsSetEditVirtualKeypadKeyEventFlag(hWinEdit, TRUE);
  if (e.type == WINDOW_EDITAREA)
    __WsEditAreaKeyProc(hWinEdit, pState, &ev);
  else
    __WsEditFieldKeyProc(hWinEdit, pState, &ev);
  if (bKeypad && getManager->IsWindowValid(hWinEdit))
    _WsSetEditVirtualKeypadKeyEventFlag(hWinEdit, FALSE);
  return TRUE;
}

// Sends one logical key to the edit behind the selection box.
using ChnDoKeyFn = BOOL (*)(WmState*, WmTouchEvent*, HWIN, int, int);

// A touch on the spell row, shared by the label's route and the virtual
// edit's: the ends of the row page the spellings with left/right, a
// spelling makes that spelling the active one. xOffset turns the touch's x
// into the row's coordinates.
BOOL ChnNavigateSpellRow(WmState* pState, WmTouchEvent* pTouchEvent, HWIN hWinEdit,
                         WmRect* prcSelectionBox, int xOffset, ChnDoKeyFn doKey) {
  if (pTouchEvent->type == EV_TOUCH_PRESSED) return TRUE;
  ChnEdit e;
  if (!ChnLookup(hWinEdit, e)) return FALSE;
  CWsEdit* p = e.pEdit;
  void* pIme = p->GetImeState();
  const HGC hGC = ChnTouchGC(
      e, "__WsVENavigateSpellListBox: hGC(__WsDrawEditChnCommonSelectionBox) == INVALID_HOBJ\n");
  if (hGC < 0) return FALSE;
  ChnHit hit;
  const int px = pTouchEvent->rectX + xOffset;
  const int py = pTouchEvent->rectY;
  const BOOL bSpelled = ChnSpellHit(hGC, e, pIme, *prcSelectionBox, px, py, &hit);
  ChnTouchGCDone(p, hGC);
  if (!bSpelled) {
    SysDebugPrintf(kChnDebug, "__WsVENavigateSpellListBox: WmImeGetSpellCode(pImeState) <= 0\n");
    return FALSE;
  }
  if (px < hit.firstX) {
    doKey(pState, pTouchEvent, hWinEdit, VK_HP_LEFT, EV_KEY_RELEASED);
    return TRUE;
  }
  if (px > prcSelectionBox->x + prcSelectionBox->w - (hit.firstX - prcSelectionBox->x)) {
    doKey(pState, pTouchEvent, hWinEdit, VK_HP_RIGHT, EV_KEY_RELEASED);
    return TRUE;
  }
  if (hit.index < 0) return FALSE;
  const int start = ChnGet(p, SEAM_nSpellIndexStart);
  if (hit.index + start != _WmImeCHNGetActiveSpell(pIme)) {
    _WmImeCHNSetActiveSpell(pIme, start);
    if (hit.index == 0) {
      WmImeCHNHandleLogicalKey(pIme, VK_HP_RIGHT);
      WmImeCHNHandleLogicalKey(pIme, VK_HP_LEFT);
    }
    for (int i = 0; i < hit.index; i++) WmImeCHNHandleLogicalKey(pIme, VK_HP_RIGHT);
  }
  getManager->_DrawWindow(hWinEdit, TRUE, __FILE__, __LINE__);
  return TRUE;
}

// A press on a candidate highlights it, and the box is redrawn.
void ChnPressCandidate(CWsEdit* p, HWIN hWinEdit, int hit) {
  if (hit < 0) return;
  ChnSet(p, SEAM_nChnSelectionBoxX, hit);
  WsDrawEditChnCommonSpellBox(hWinEdit);
}

// Focuses the candidate row on candidate hit, entering candidate selection
// first when the row was not in it, and sends OK to take it.
BOOL ChnTakeCandidate(WmState* pState, WmTouchEvent* pTouchEvent, HWIN hWinEdit, CWsEdit* p,
                      int hit, ChnDoKeyFn doKey) {
  ChnSet(p, SEAM_bFocusSelectionList, 1);
  if (ChnGet(p, SEAM_bCHNCharSelectMode) == 0) {
    ChnSet(p, SEAM_nChnSelectionBoxX, hit);
    ChnSet(p, SEAM_bDrawSelectionBox, 1);
    ChnSet(p, SEAM_bCHNCharSelectMode, 1);
    WsDrawEditChnCommonSpellBox(hWinEdit);
  }
  doKey(pState, pTouchEvent, hWinEdit, VK_HP_OK, EV_KEY_RELEASED);
  return TRUE;
}

// A release left of the first candidate pages back, right of the row's
// mirror of it pages forward (TRUE); -1 when it is neither.
int ChnPageByEnds(WmState* pState, WmTouchEvent* pTouchEvent, HWIN hWinEdit, const WmRect& box,
                  int px, const ChnHit& hit, ChnDoKeyFn doKey) {
  int key = 0;
  if (px < hit.firstX)
    key = VK_HP_UP;
  else if (px > box.x + box.w - (hit.firstX - box.x))
    key = VK_HP_DOWN;
  else
    return -1;
  doKey(pState, pTouchEvent, hWinEdit, key, EV_KEY_RELEASED);
  return TRUE;
}

// A touch route's event: a null one is reported as the event and as its
// touch view.
BOOL ChnTouchEventGiven(const WmEvent* pEvent) {
  if (pEvent != nullptr) return TRUE;
  ASSERT_TEXT(FALSE, "pEvent");
  ASSERT_TEXT(FALSE, "pTouchEvent");
  return FALSE;
}

}  // namespace

BOOL _WsEditChnLabelCommonDoKeyProc(WmState* pState, WmTouchEvent* pEvent, HWIN hWinEdit, int key,
                                    int nKeyEventType) {
  (void)pEvent;
  if (!ASSERT_TEXT(pState != nullptr, "pState")) return FALSE;
  if (!getManager->IsWindowValid(hWinEdit)) {
    _SysSaveAssertMsg("_WsEditChnLabelCommonDoKeyProc: hWinEditField is invalid!\n");
    REQUIRE_TEXT(FALSE, "WmIsWindowValid(hWinEdit)");
    return FALSE;
  }
  return ChnSendKey(pState, hWinEdit, key, nKeyEventType, FALSE, "_WsEditChnLabelCommonDoKeyProc");
}

BOOL __WsEditChnLabelNavigateSpellListBox(WmState* pState, WmTouchEvent* pTouchEvent, HWIN hWinEdit,
                                          WmRect* prcSelectionBox) {
  if (!ASSERT_TEXT(pTouchEvent != nullptr, "pTouchEvent")) return FALSE;
  if (!ASSERT_TEXT(prcSelectionBox != nullptr, "prcSelectionBox")) return FALSE;
  return ChnNavigateSpellRow(pState, pTouchEvent, hWinEdit, prcSelectionBox, prcSelectionBox->x,
                             _WsEditChnLabelCommonDoKeyProc);
}

BOOL __WsEditChnLabelNavigateCandidateCharListBox(WmState* pState, WmTouchEvent* pTouchEvent,
                                                  HWIN hWinEdit, WmRect* prcSelectionBox) {
  if (!ASSERT_TEXT(pTouchEvent != nullptr, "pTouchEvent")) return FALSE;
  if (!ASSERT_TEXT(prcSelectionBox != nullptr, "prcSelectionBox")) return FALSE;
  ChnEdit e;
  ChnHit hit;
  const int px = pTouchEvent->rectX + prcSelectionBox->x;
  if (!ChnCandidateHit(hWinEdit, *prcSelectionBox, px, pTouchEvent->rectY, e, &hit)) return FALSE;
  if (pTouchEvent->type == EV_TOUCH_PRESSED) {
    ChnPressCandidate(e.pEdit, hWinEdit, hit.index);
    return TRUE;
  }
  const int paged = ChnPageByEnds(pState, pTouchEvent, hWinEdit, *prcSelectionBox, px, hit,
                                  _WsEditChnLabelCommonDoKeyProc);
  if (paged >= 0) return paged;
  if (hit.index < 0) return FALSE;
  return ChnTakeCandidate(pState, pTouchEvent, hWinEdit, e.pEdit, hit.index,
                          _WsEditChnLabelCommonDoKeyProc);
}

BOOL _WsEditChnLabelNavigateSelectionBox(WmState* pState, WmEvent* pEvent) {
  if (!ChnTouchEventGiven(pEvent)) return FALSE;
  WmTouchEvent* pTouchEvent = &pEvent->touch;
  const HWIN hLabel = pTouchEvent->hDestWindow;
  if (!ChnVerify(hLabel, "__WsVerifyWindow(hWinChnLabel)", "hDestWindow = %d\n")) return FALSE;
  const HWIN hWinEdit = getManager->GetParentWindowHandle(1, hLabel);
  if (!ChnVerify(hWinEdit, "__WsVerifyWindow(hWinEdit)", "hDest = %d\n")) return FALSE;
  WmRect box{0, 0, 0, 0};
  if (!WsGetEditChnCommonSelectionBoxRect(hWinEdit, &box)) {
    SysDebugPrintf(kChnDebug,
                   "_WsEditChnLabelNavigateSelectionBox: WmGetWindowClientRect failed\n");
    return FALSE;
  }
  SysDebugPrintf(kChnDebug,
                 "_WsEditChnLabelNavigateSelectionBox: rcSelectionBox=(%d, %d, %d, %d)\n",
                 (int)box.x, (int)box.y, (int)box.w, (int)box.h);
  ChnEdit e;
  if (!ChnLookup(hWinEdit, e)) return FALSE;
  const int labelY = pTouchEvent->rectY;
  WmTouchEvent touch = *pTouchEvent;
  touch.rectY = (INT16)(labelY + box.y);
  // Handwriting candidates (a recognition other than pinyin) fill the
  // whole box; their list takes the point in the box's coordinates.
  if (ChnHwrUsesList(e.pEdit)) {
    touch.rectX = (INT16)(touch.rectX + box.x);
    return __WsVENavigateHwrCandidateCharListBox(pState, &touch, hWinEdit, &box);
  }
  if (labelY < ChnShape(hWinEdit, WS_SHAPE_EDITCOMMON_CHN_SELBOX_SPELL_BOX_HEIGHT))
    return __WsEditChnLabelNavigateSpellListBox(pState, &touch, hWinEdit, &box);
  return __WsEditChnLabelNavigateCandidateCharListBox(pState, &touch, hWinEdit, &box);
}

BOOL _WsEditChnLabelTouchPressedProc(WmState* pState, WmEvent* pEvent) {
  __AppSndPlayEffectSound(46, nullptr, nullptr, TRUE);
  return _WsEditChnLabelNavigateSelectionBox(pState, pEvent);
}

BOOL _WsEditChnLabelTouchReleasedProc(WmState* pState, WmEvent* pEvent) {
  return _WsEditChnLabelNavigateSelectionBox(pState, pEvent);
}

BOOL __WsVEpadCHNCommonDoKeyProc(WmState* pState, WmTouchEvent* pEvent, HWIN hWinEdit, int key,
                                 int nKeyEventType) {
  (void)pEvent;
  if (!ASSERT_TEXT(pState != nullptr, "pState")) return FALSE;
  if (!ChnVerify(hWinEdit, "__WsVerifyWindow(hWinDestEdit)", "hWinDestEdit = %d\n")) return FALSE;
  return ChnSendKey(pState, hWinEdit, key, nKeyEventType, TRUE, "__WsVEpadCHNCommonDoKeyProc");
}

BOOL __WsVENavigateSpellListBox(WmState* pState, WmTouchEvent* pTouchEvent, HWIN hWinEdit,
                                WmRect* prcSelectionBox) {
  if (!ASSERT_TEXT(pTouchEvent != nullptr, "pTouchEvent")) return FALSE;
  if (!ASSERT_TEXT(prcSelectionBox != nullptr, "prcSelectionBox")) return FALSE;
  return ChnNavigateSpellRow(pState, pTouchEvent, hWinEdit, prcSelectionBox, 0,
                             __WsVEpadCHNCommonDoKeyProc);
}

BOOL __WsVENavigateCandidateCharListBox(WmState* pState, WmTouchEvent* pTouchEvent, HWIN hWinEdit,
                                        WmRect* prcSelectionBox) {
  if (!ASSERT_TEXT(pTouchEvent != nullptr, "pTouchEvent")) return FALSE;
  if (!ASSERT_TEXT(prcSelectionBox != nullptr, "prcSelectionBox")) return FALSE;
  ChnEdit e;
  ChnHit hit;
  const int px = pTouchEvent->rectX;
  if (!ChnCandidateHit(hWinEdit, *prcSelectionBox, px, pTouchEvent->rectY, e, &hit)) return FALSE;
  CWsEdit* p = e.pEdit;
  if (pTouchEvent->type == EV_TOUCH_PRESSED) {
    // The press is remembered: a touch completes only on the candidate it
    // began on, and a drag pages.
    ChnSet(p, SEAM_nChnSelBoxCharIndex, hit.index);
    ChnSet(p, SEAM_rectChnSelBoxX, px);
    ChnPressCandidate(p, hWinEdit, hit.index);
    return TRUE;
  }
  const int paged = ChnPageByEnds(pState, pTouchEvent, hWinEdit, *prcSelectionBox, px, hit,
                                  __WsVEpadCHNCommonDoKeyProc);
  if (paged >= 0) return paged;
  if (hit.index >= 0 && hit.index == ChnGet(p, SEAM_nChnSelBoxCharIndex))
    return ChnTakeCandidate(pState, pTouchEvent, hWinEdit, p, hit.index,
                            __WsVEpadCHNCommonDoKeyProc);
  const int pressX = ChnGet(p, SEAM_rectChnSelBoxX);
  if (px == pressX) return FALSE;
  __WsVEpadCHNCommonDoKeyProc(pState, pTouchEvent, hWinEdit, px > pressX ? VK_HP_DOWN : VK_HP_UP,
                              EV_KEY_RELEASED);
  return TRUE;
}

BOOL _WsVENavigateSelectionBox(WmState* pState, WmEvent* pEvent, HWIN hWinEdit) {
  if (!ChnTouchEventGiven(pEvent)) return FALSE;
  if (!ChnVerify(hWinEdit)) return FALSE;
  ChnEdit e;
  if (!ChnLookup(hWinEdit, e)) return FALSE;
  WmRect box{0, 0, 0, 0};
  if (!WsGetEditChnCommonSelectionBoxRect(hWinEdit, &box)) {
    SysDebugPrintf(kChnDebug,
                   "_WsVKeyNavigateSelectionBox: WsGetEditChnCommonSelectionBoxRect failed\n");
    return FALSE;
  }
  // The box relative to the edit window, in whose coordinates the touch is.
  box.y -= e.pWin->GetAbsRect().y;
  SysDebugPrintf(kChnDebug, "_WsVKeyNavigateSelectionBox: rcSelectionBox=(%d, %d, %d, %d)\n",
                 (int)box.x, (int)box.y, (int)box.w, (int)box.h);
  WmTouchEvent* pTouch = &pEvent->touch;
  // Handwriting candidates fill the whole box; a point above or below it
  // is not for them and is ignored.
  if (ChnHwrUsesList(e.pEdit)) {
    if (pTouch->rectY < box.y || pTouch->rectY > box.y + box.h) return TRUE;
    return __WsVENavigateHwrCandidateCharListBox(pState, pTouch, hWinEdit, &box);
  }
  if (pTouch->rectY < box.y + ChnShape(hWinEdit, WS_SHAPE_EDITCOMMON_CHN_SELBOX_SPELL_BOX_HEIGHT))
    return __WsVENavigateSpellListBox(pState, pTouch, hWinEdit, &box);
  return __WsVENavigateCandidateCharListBox(pState, pTouch, hWinEdit, &box);
}

// ====================================================================================
// Handwriting: the recogniser's candidates and the predicted phrases
// ====================================================================================

namespace {

constexpr int kHwrItemTextMax = 64;
constexpr int kHwrItemMax = 64;
constexpr int kHwrSelectedMax = 10;  // characters of m_hwrSelectedCandiChar

BOOL ChnHwrIsPinyinRecog(WsKeypadHwrRecogMode mode) {
  return mode == KEYPAD_HWR_RECOG_PINYIN || mode == KEYPAD_HWR_RECOG_SINGLE_PINYIN;
}

BOOL ChnHwrIsVietnamese(WsKeypadHwrRecogMode mode) {
  return mode == KEYPAD_HWR_RECOG_VIETNAMESE || mode == KEYPAD_HWR_RECOG_SINGLE_VIETNAMESE;
}

BOOL ChnHwrIsThai(WsKeypadHwrRecogMode mode) {
  return mode == KEYPAD_HWR_RECOG_THAI || mode == KEYPAD_HWR_RECOG_SINGLE_THAI;
}

BOOL ChnHwrIsSimpChn(WsKeypadHwrRecogMode mode) {
  return mode == KEYPAD_HWR_RECOG_SIMP_CHN || mode == KEYPAD_HWR_RECOG_SINGLE_SIMP_CHN;
}

// The key procedures of the recogniser the editor runs.
const SChnModeEventHandler* ChnHwrKeyHandlerOf(CWsEdit* p) {
  const WsKeypadHwrRecogMode recog = p->GetHwrRecogMode();
  if (ChnHwrIsSimpChn(recog)) return &gHwrChnMethodTable.m_Hwr_S_Stroke;
  if (ChnHwrIsThai(recog)) return &gHwrChnMethodTable.m_Hwr_Thai;
  if (ChnHwrIsVietnamese(recog)) return &gHwrChnMethodTable.m_Hwr_Vietnamese;
  return &gHwrChnMethodTable.m_Hwr_Eng;
}

}  // namespace

BOOL ChnHwrUsesList(CWsEdit* p) {
  return ChnIsHwrType(p->GetInputType()) && !ChnHwrIsPinyinRecog(p->GetHwrRecogMode());
}

const SChnModeEventHandler* ChnHwrDrawHandlerOf(CWsEdit* p) {
  const WsKeypadHwrRecogMode recog = p->GetHwrRecogMode();
  switch (p->GetInputMode()) {
    case EDIT_INPUTMODE_CHINESE_Pinyin:
      return ChnHwrIsPinyinRecog(recog) ? &gHwrChnMethodTable.m_Hwr_PY_BPMF
                                        : &gHwrChnMethodTable.m_Hwr_S_Stroke;
    case EDIT_INPUTMODE_CHINESE_S_Stroke:
      return &gHwrChnMethodTable.m_Hwr_S_Stroke;
    case EDIT_INPUTMODE_CHINESE_T_Stroke:
      return &gHwrChnMethodTable.m_Hwr_T_Stroke;
    case EDIT_INPUTMODE_ALPHA:
    case EDIT_INPUTMODE_NUMERIC:
    case EDIT_INPUTMODE_SYMBOL:
      if (ChnHwrIsThai(recog)) return &gHwrChnMethodTable.m_Hwr_Thai;
      if (ChnHwrIsVietnamese(recog)) return &gHwrChnMethodTable.m_Hwr_Vietnamese;
      return &gHwrChnMethodTable.m_Hwr_Eng;
    default:
      return nullptr;
  }
}

namespace {

// The text of candidate i of the recognition: one character (single
// character input) or the i-th candidate of every written character
// (continuous input). Its length; 0 when there is none.
int ChnHwrCandidateText(CWsEdit* p, int i, MCHAR* pBuf, int size) {
  pBuf[0] = 0;
  if (i < 0 || i >= p->GetnHwrCandResults() || size < 2) return 0;
  int len = 0;
  if (p->GetInputType() == EDIT_INPUTTYPE_HWR) {
    if (i < 10 && p->GetHwrSingleChar()[i] != 0) pBuf[len++] = p->GetHwrSingleChar()[i];
  } else {
    const WsHwrContResult* cont = p->GetHwrContChar();
    const int chars = p->GetnHwrContCharResults();
    for (int k = 0; k < chars && k < 11 && len < size - 1; k++)
      if (i < 10 && i < cont[k].nCand && cont[k].cand[i] != 0) pBuf[len++] = cont[k].cand[i];
  }
  pBuf[len] = 0;
  return len;
}

// Item i of the list's source: predicted phrase i (bPredict) or
// recognition candidate i; its length (0 or less: none).
int ChnHwrSourceText(CWsEdit* p, void* pIme, BOOL bPredict, int i, MCHAR* pBuf) {
  return bPredict ? WmImeHwrChnGetPhrase(pIme, i, pBuf, kHwrItemTextMax - 1)
                  : ChnHwrCandidateText(p, i, pBuf, kHwrItemTextMax);
}

// How many entries the list's source has: twice CHAR_MAX phrases, or the
// recognition's candidates.
int ChnHwrSourceCount(const ChnEdit& e, BOOL bPredict) {
  return bPredict ? 2 * ChnShape(e.hWin, WS_SHAPE_EDITCOMMON_CHN_SELBOX_CHAR_MAX)
                  : e.pEdit->GetnHwrCandResults();
}

// One item of the handwriting list as laid out: its text, where it is, its
// text size and the width of the hit cell.
struct ChnHwrItem {
  MCHAR text[kHwrItemTextMax];
  int len;
  INT32 x;
  INT32 y;
  INT32 w;
  INT32 h;
  INT32 cellW;
  BOOL bCut;  // a single phrase cut to fit, ending in the ellipsis mark
};

// Lays the handwriting list out in box as drawn: the predicted phrases
// while the editor shows them, else the recognition's candidates in cells
// of HWR_CAND_CELL_WIDTH. bPredict answers which. The item count.
int ChnHwrLayout(HGC hGC, const ChnEdit& e, void* pIme, const WmRect& box, ChnHwrItem* items,
                 BOOL bPhrasesAllowed, BOOL* pbPredict) {
  CWsEdit* p = e.pEdit;
  const HWIN h = e.hWin;
  const INT32 startX = box.x + ChnShape(h, WS_SHAPE_EDITCOMMON_CHN_SELBOX_SPELL_CHAR_START_X);
  INT32 x = startX;
  INT32 y = box.y + ChnShape(h, WS_SHAPE_EDITCOMMON_CHN_SELBOX_SPELL_CHAR_START_Y);
  const INT32 rowH = ChnShape(h, WS_SHAPE_EDITCOMMON_CHN_SELBOX_CHAR_BOX_HEIGHT);
  const int gap = ChnShape(h, WS_SHAPE_EDITCOMMON_CHN_SELBOX_CHAR_GAP);
  const INT32 right =
      box.x + box.w - ChnShape(h, WS_SHAPE_EDITCOMMON_CHN_SELBOX_CHAR_BOX_RIGHT_MARGIN);
  WmSetFont(hGC, ChnFont(h, WS_FONT_EDITCOMMON_SEL_BOX_CHAR));
  const BOOL bPredict = bPhrasesAllowed && p->GetbHwrDisPredict();
  if (pbPredict != nullptr) *pbPredict = bPredict;
  int n = 0;
  const int count = ChnHwrSourceCount(e, bPredict);
  for (int i = 0; i < count && n < kHwrItemMax; i++) {
    ChnHwrItem& it = items[n];
    it.len = ChnHwrSourceText(p, pIme, bPredict, i, it.text);
    if (it.len <= 0) continue;
    WmGetGCTextExtentN(hGC, it.text, it.len, &it.w, &it.h);
    it.bCut = FALSE;
    n++;
  }
  if (bPredict && n == 1 && x + items[0].w >= right) {
    // A single phrase too wide: its longest fitting prefix less one
    // character, and the ellipsis mark.
    ChnHwrItem& it = items[0];
    while (it.len > 1) {
      WmGetGCTextExtentN(hGC, it.text, it.len, &it.w, &it.h);
      if (x + it.w < right) break;
      it.len--;
    }
    if (it.len > 1) it.len--;
    it.text[it.len++] = 0x20AD;
    it.text[it.len] = 0;
    it.bCut = TRUE;
    WmGetGCTextExtentN(hGC, it.text, it.len, &it.w, &it.h);
  }
  // Phrases wrap when they would pass the box's right less 30 (a row of
  // several); candidates when their cell would pass the margin.
  for (int i = 0; i < n; i++) {
    ChnHwrItem& it = items[i];
    it.cellW = bPredict ? it.w : HWR_CAND_CELL_WIDTH;
    const BOOL bWrap =
        bPredict ? n > 1 && x + it.w > box.x + box.w - 30 : x + HWR_CAND_CELL_WIDTH > right;
    if (x != startX && bWrap) {
      x = startX;
      y += rowH;
    }
    it.x = x;
    it.y = y;
    x += it.cellW + gap;
  }
  return n;
}

// The text of item `index` of the list as shown now (for entering the
// highlighted one); its length.
int ChnHwrItemText(const ChnEdit& e, void* pIme, int index, MCHAR* pBuf, int size) {
  pBuf[0] = 0;
  if (index < 0) return 0;
  const BOOL bPredict = e.pEdit->GetbHwrDisPredict() && pIme != nullptr;
  const int count = ChnHwrSourceCount(e, bPredict);
  int seen = 0;
  for (int i = 0; i < count; i++) {
    MCHAR tmp[kHwrItemTextMax];
    const int len = ChnHwrSourceText(e.pEdit, pIme, bPredict, i, tmp);
    if (len <= 0) continue;
    if (seen++ == index) {
      const int n = len < size - 1 ? len : size - 1;
      memcpy(pBuf, tmp, sizeof(MCHAR) * n);
      pBuf[n] = 0;
      return n;
    }
  }
  return 0;
}

// Items the list shows now.
int ChnHwrItemCount(const ChnEdit& e, void* pIme) {
  MCHAR tmp[kHwrItemTextMax];
  int n = 0;
  while (n < kHwrItemMax && ChnHwrItemText(e, pIme, n, tmp, kHwrItemTextMax) > 0) n++;
  return n;
}

// Copies text into the editor's chosen candidate (cleared first; at most
// its 10 characters).
void ChnHwrSetSelected(CWsEdit* p, const MCHAR* text, int len) {
  MCHAR* sel = p->GetHwrSelectedCandiChar();
  memset(sel, 0, sizeof(MCHAR) * (kHwrSelectedMax + 1));
  const int n = len < kHwrSelectedMax ? len : kHwrSelectedMax;
  if (n > 0) memcpy(sel, text, sizeof(MCHAR) * n);
}

}  // namespace

// Draws the handwriting list; bPhrases: the predicted phrases may be
// shown (not for Thai).
BOOL ChnHwrDrawBox(HWIN hWinEdit, BOOL bPhrases) {
  if (!ChnVerify(hWinEdit)) return FALSE;
  ChnBox b;
  if (!ChnOpenBox(hWinEdit, b, FALSE)) return FALSE;
  CWsEdit* p = b.p;
  const HGC hGC = b.hGC;
  const ChnBoxColors& c = b.c;
  if (bPhrases && b.pIme != nullptr) ChnDrawPageMarks(b, FALSE);
  static ChnHwrItem items[kHwrItemMax];
  BOOL bPredict = FALSE;
  const int n =
      ChnHwrLayout(hGC, b.e, b.pIme, b.rect, items, bPhrases && b.pIme != nullptr, &bPredict);
  const BOOL bSelect = ChnGet(p, SEAM_bCHNCharSelectMode) != 0;
  const int highlight = ChnGet(p, SEAM_nChnSelectionBoxX);
  BOOL bTurnPredict = FALSE;
  for (int i = 0; i < n; i++) {
    const ChnHwrItem& it = items[i];
    const BOOL bHigh = bSelect && i == highlight;
    WmSetFgColor(hGC, c.crSelChar);
    if (bPredict && n == 1) {
      if (!it.bCut) {
        if (bHigh) {
          WmDrawFilledRect(hGC, c.crSelChar, it.x - 1, it.y - 1, it.w + 2, it.h + 2);
          WmSetFgColor(hGC, c.crSpellFg);
        }
        WmDrawText(hGC, it.x, it.y, it.text);
      } else {
        WmDrawText(hGC, it.x, it.y, it.text);
        if (bHigh) {
          WmSetFgColor(hGC, c.crSelRect);
          WmDrawRect(hGC, it.x - 1, it.y - 1, it.w + 2, it.h + 2);
        }
      }
      continue;
    }
    if (bHigh) {
      WmDrawFilledRect(hGC, c.crSelRect, it.x - 1, it.y - 1, it.cellW + 2, it.h + 2);
      if (!bPredict) bTurnPredict = TRUE;
    }
    WmSetFgColor(hGC, c.crSelChar);
    WmDrawText(hGC, it.x, it.y, it.text);
  }
  // A recognition candidate chosen: the row goes on with the phrases that
  // follow it.
  if (bTurnPredict && bPhrases) p->SetbHwrDisPredict(TRUE);
  ChnFinishGC(p, hGC);
  return TRUE;
}

// The release procedure shared by the handwriting methods.
BOOL ChnHwrRelease(WmEvent* pEvent) {
  ChnKey k;
  if (!ChnKeyStart(pEvent, k)) return FALSE;
  const ChnEdit& e = k.e;
  CWsEdit* p = k.p;
  void* pIme = k.pIme;
  const UINT16 key = k.key;
  if (p->IsLongPressed() || key == kChnNoKey) {
    p->SetLongPressed(FALSE);
    return FALSE;
  }
  // Every handled release keeps the box or opens it.
  ChnSet(p, SEAM_bDrawSelectionBox, 1);
  const BOOL bFocus = k.bFocus, bSelect = k.bSelect;
  switch (key) {
    case VK_HP_CLEAR:
      return !bFocus || ChnClearInBox(p, pIme, TRUE);
    case VK_HP_LEFT:
    case VK_HP_RIGHT:
      if (bFocus && bSelect) {
        if (key == VK_HP_LEFT)
          ChnHighlightLeft(p);
        else
          ChnHighlightRight(p, ChnHwrItemCount(e, pIme) - 1);
        return FALSE;
      }
      if (bFocus && WmImeCPGetIsSpellActiveMode(pIme) != 0) {
        WmImeCHNHandleLogicalKey(pIme, key);
        return FALSE;
      }
      return key == VK_HP_LEFT || ChnSpaceAtEnd(e, pIme);
    case VK_HP_UP:
    case VK_HP_DOWN: {
      if (!bFocus) return key == VK_HP_UP || ChnDownFromText(e, -1);
      const BOOL bMove = key == VK_HP_UP ? _WmImeCHNGetCurPage(pIme) > 0
                                         : _WmImeCHNCandidateCanMoveNext(pIme) != 0;
      if (bMove) {
        ChnSet(p, SEAM_nChnSelectionBoxX, -1);
        WmImeCHNHandleLogicalKey(pIme, key);
      }
      return FALSE;
    }
    case VK_HP_RIGHTEASY:
      ChnResetSelection(p, TRUE, -1);
      ChnSpellRange0(p);
      ChnClearAllSpelling(pIme);
      return FALSE;
    case VK_HP_OK:
      if (bFocus && bSelect) {
        MCHAR text[kHwrItemTextMax];
        const int len =
            ChnHwrItemText(e, pIme, ChnGet(p, SEAM_nChnSelectionBoxX), text, kHwrItemTextMax);
        if (ChnNoRoom(e, len)) return FALSE;
        // The editor's handwriting processing enters the chosen candidate.
        if (len > 0) ChnHwrSetSelected(p, text, len);
        ChnAfterCommit(p, -1);
        return TRUE;
      }
      if (bFocus) {
        ChnSelectOn(p, -1);
        return FALSE;
      }
      ChnResetSelection(p, TRUE, -1);
      return FALSE;
    default:
      return TRUE;
  }
}

// The long-press procedure shared by the handwriting methods.
BOOL ChnHwrLongPress(WmEvent* pEvent) {
  ChnKey k;
  if (!ChnKeyStart(pEvent, k)) return FALSE;
  const BOOL bSpelled = _WmImeCHNGetSpellLen(k.pIme) > 0;
  if (k.key == VK_HP_CLEAR) {
    if (bSpelled)
      ChnLongClear(k.p, k.pIme);
    else
      ChnSet(k.p, SEAM_bCHNCharSelectMode, 0);
    return TRUE;
  }
  if ((k.key == VK_HP_LEFT || k.key == VK_HP_RIGHT) && bSpelled) {
    WmImeCPSetActiveSpell(k.pIme, k.key);
    return FALSE;
  }
  return TRUE;
}

BOOL _WsEditHwrChnCommonKeyProc(WmState* pState, WmEvent* pEvent) {
  ChnDispatch d;
  if (!ChnDispatchStart(pEvent, d)) return FALSE;
  if (ChnAreaObjectFocused(d.e)) return TRUE;
  CWsEdit* p = d.p;
  const HWIN hWinEdit = d.e.hWin;
  const WsKeypadHwrRecogMode recog = p->GetHwrRecogMode();
  if (d.type == EV_KEY_RELEASED && p->GetUserRemainCalcCallback() != nullptr)
    ChnSet(p, SEAM_nPrevKeyCode, d.key);
  const BOOL bBoxBefore = ChnGet(p, SEAM_bDrawSelectionBox) != 0;
  const BOOL bUpDown = d.key == VK_HP_UP || d.key == VK_HP_DOWN;
  const BOOL bLeftRight = d.key == VK_HP_LEFT || d.key == VK_HP_RIGHT;
  if (d.type == EV_KEY_RELEASED && !ChnHwrIsVietnamese(recog)) {
    if (!bBoxBefore && bUpDown) return TRUE;
    if (d.e.type == WINDOW_EDITAREA && bLeftRight && p->IsBlocked() &&
        ChnGet(p, SEAM_bFocusSelectionList) == 0)
      return TRUE;
  }
  ChnRunProcedure(ChnHwrKeyHandlerOf(p), pState, pEvent);
  if (!getManager->IsWindowValid(hWinEdit)) return TRUE;
  ChnSpaceFollowsBox(d.e, bBoxBefore, FALSE);
  // Predicted phrases only follow the simplified Chinese recognition: any
  // other recogniser gets no room for them.
  if (ChnIsHwrType(p->GetInputType()) && p->GetbHwrDisPredict() && !ChnHwrIsSimpChn(recog) &&
      ChnGet(p, SEAM_bDrawSelectionBox) != 0)
    WsDeleteEditChnCommonIMESpace(hWinEdit, FALSE);
  if ((d.type == EV_KEY_RELEASED || d.type == EV_KEY_LONGPRESSED) &&
      _WsEnabledEditChnCommonDrawing(hWinEdit, TRUE)) {
    const HWIN hMain = ChnMainOf(hWinEdit);
    if (!ChnLandscape() && d.e.type == WINDOW_EDITAREA && p->IsLinkedToVirtualKeyPad() &&
        getManager->IsWindowValid(p->GetVirtualKeypadWindow()))
      getManager->_DrawWindow(hWinEdit, TRUE, __FILE__, __LINE__);
    else if (getManager->IsWindowValid(hMain))
      getManager->_DrawWindow(hMain, TRUE, __FILE__, __LINE__);
    if (getManager->IsWindowValid(hMain)) getManager->ShowWindow(hMain);
  }
  return TRUE;
}

BOOL __WsVENavigateHwrCandidateCharListBox(WmState* pState, WmTouchEvent* pTouchEvent,
                                           HWIN hWinEdit, WmRect* prcSelectionBox) {
  if (!ASSERT_TEXT(pTouchEvent != nullptr, "pTouchEvent")) return FALSE;
  if (!ASSERT_TEXT(prcSelectionBox != nullptr, "prcSelectionBox")) return FALSE;
  ChnEdit e;
  if (!ChnLookup(hWinEdit, e)) return FALSE;
  CWsEdit* p = e.pEdit;
  void* pIme = p->GetImeState();
  if (!ASSERT_TEXT(pIme != nullptr, "pImeState")) return FALSE;
  const HGC hGC = ChnTouchGC(e,
                             "__WsVENavigateHwrCandidateCharListBox: "
                             "hGC(__WsDrawEditChnCommonSelectionBox) == INVALID_HOBJ\n");
  if (hGC < 0) return FALSE;
  static ChnHwrItem items[kHwrItemMax];
  const int n = ChnHwrLayout(hGC, e, pIme, *prcSelectionBox, items, TRUE, nullptr);
  ChnTouchGCDone(p, hGC);
  const int px = pTouchEvent->rectX;
  const int py = pTouchEvent->rectY;
  const int gap = ChnShape(hWinEdit, WS_SHAPE_EDITCOMMON_CHN_SELBOX_CHAR_GAP);
  int hit = -1;
  for (int i = 0; i < n && hit < 0; i++)
    if (ChnOnItem(items[i].x, items[i].y, items[i].cellW, items[i].h, gap, px, py)) hit = i;
  if (hit >= 0)
    SysDebugPrintf(kChnDebug, "__WsVENavigateHwrCandidateCharListBox: selected index is %d\n", hit);
  // The touched item's whole text (a phrase cut to fit included).
  MCHAR text[kHwrItemTextMax];
  const int len = ChnHwrItemText(e, pIme, hit, text, kHwrItemTextMax);
  ChnHwrSetSelected(p, text, len);
  if (pTouchEvent->type == EV_TOUCH_PRESSED) {
    ChnSet(p, SEAM_nChnSelBoxCharIndex, hit);
    ChnSet(p, SEAM_rectChnSelBoxX, px);
    ChnPressCandidate(p, hWinEdit, hit);
    return TRUE;
  }
  if (hit < 0 || hit != ChnGet(p, SEAM_nChnSelBoxCharIndex)) return FALSE;
  return ChnTakeCandidate(pState, pTouchEvent, hWinEdit, p, hit, __WsVEpadCHNCommonDoKeyProc);
}
