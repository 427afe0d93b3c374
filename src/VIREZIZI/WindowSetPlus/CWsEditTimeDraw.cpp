// Painting of the time editor (CWsEditTime.h): the border and title (left,
// top, none or the set-up wizard look), the edit box, the text row with
// the field spans and the cursor highlight, the separated fields with
// their frames, separators and labels, and the sliding title.
//
// Relies on the window core, the graphics core, the resource manager's
// strings, the device manager's LCD state and the configuration tables.
#include <cstdio>
#include <cstring>

#include "CWsEditTime.h"
#include "CWsKeypad.h"
#include "DevLCD.h"
#include "DevPhoneStatus.h"
#include "NvItemIds.h"
#include "NvMgr.h"
#include "RsrcMgr.h"
#include "WmGrpInterfaceCIF.h"
#include "wmtext/WmText.h"

namespace {
VEZU::CWmWindowManager* const pWindowManager = VEZU::CWmWindowManager::GetInstance();

constexpr MCHAR EDITTIME_CUT_MARK = 0x20AD;  // ends a title cut to fit

INT32 TextW(HGC hGC, const MCHAR* text, INT32 count = -1) {
  INT32 w = 0, h = 0;
  if (count < 0) count = WmStrlen(text);
  if (count <= 0 || !WmGetGCTextExtentN(hGC, text, count, &w, &h)) return 0;
  return w;
}

void Append(MCHAR* out, int size, const char* in) {
  int n = WmStrlen(out);
  for (int i = 0; in[i] != '\0' && n < size - 1; ++i) out[n++] = (MCHAR)(unsigned char)in[i];
  out[n] = 0;
}

void AppendM(MCHAR* out, int size, const MCHAR* in) {
  int n = WmStrlen(out);
  for (int i = 0; in[i] != 0 && n < size - 1; ++i) out[n++] = in[i];
  out[n] = 0;
}

// Height of a line of text in the GC's font.
INT32 LineH(HGC hGC) {
  static const MCHAR kSample[] = {'0', 'A', 'g', 0};
  INT32 w = 0, h = 0;
  WmGetGCTextExtentN(hGC, kSample, 3, &w, &h);
  return h;
}

INT32 DigitsOf(INT32 v) {
  INT32 n = 1;
  for (v = v < 0 ? -v : v; v >= 10; v /= 10) ++n;
  return n;
}

// Field name labels under the separated fields (string resources).
INT32 LabelIdOf(INT32 slot) {
  switch (slot) {
    case EDITTIME_VALUE_DATE_DAY:
      return EDITTIME_STR_DAY;
    case EDITTIME_VALUE_DATE_MONTH:
      return EDITTIME_STR_MONTH;
    case EDITTIME_VALUE_DATE_YEAR:
      return EDITTIME_STR_YEAR;
    case EDITTIME_VALUE_TIME_HOUR:
      return EDITTIME_STR_HOUR;
    case EDITTIME_VALUE_TIME_MIN:
      return EDITTIME_STR_MINUTE;
    case EDITTIME_VALUE_TIME_SEC:
      return EDITTIME_STR_SECOND;
    default:
      return -1;
  }
}
}  // namespace

// ---- Texts --------------------------------------------------------------------------------

// The text of one field (not the one being typed): `bSeparated` picks the
// forms of the separated look ("%d" for number rows and the year, "%02d"
// otherwise); the row look pads as the row rules say.
void CWsEditTime::FieldText(INT32 field, MCHAR* out, int size, BOOL bSeparated) const {
  out[0] = 0;
  const INT32 slot = FieldSlot(field);
  const INT32 v = m_nDataValue[slot];
  char text[EDITTIME_MAX_LENGTH] = {};
  char format[16];
  if (!m_bEx && HasStyle(EDITTIME_STYLE_TIME) && slot == EDITTIME_VALUE_TIME_AMPM) {
    const MCHAR* t = RsrcLoadString(v == 0 ? EDITTIME_STR_AM : EDITTIME_STR_PM);
    if (t != nullptr) AppendM(out, size, t);
    return;
  }
  if (bSeparated) {
    snprintf(text, sizeof(text), (m_bEx || slot == EDITTIME_VALUE_DATE_YEAR) ? "%d" : "%02d",
             (int)v);
  } else if (m_bEx) {
    snprintf(format, sizeof(format), "%%%dd", (int)DigitsOf(m_nDataMaxValue[slot]));
    snprintf(text, sizeof(text), format, (int)v);
  } else {
    const BOOL bNoPad = HasStyle(EDITTIME_STYLE_NO_ZERO_PADDING) &&
                        (!IsMainFocus() || HasStyle(EDITTIME_STYLE_NO_CURSOR));
    if (slot == EDITTIME_VALUE_DATE_YEAR) {
      snprintf(text, sizeof(text), "%d", (int)v);
    } else if (slot == EDITTIME_VALUE_TIME_HOUR || slot == EDITTIME_VALUE_TIME_MIN) {
      const INT32 n =
          DigitsOf(m_nDataMaxValue[slot] == -1 ? (slot == EDITTIME_VALUE_TIME_HOUR ? 23 : 59)
                                               : m_nDataMaxValue[slot]);
      if (bNoPad && slot == EDITTIME_VALUE_TIME_HOUR)
        snprintf(format, sizeof(format), "%%d");
      else
        snprintf(format, sizeof(format), "%%0%dd", (int)n);
      snprintf(text, sizeof(text), format, (int)v);
    } else {
      snprintf(text, sizeof(text), bNoPad && (HasStyle(EDITTIME_STYLE_DATES)) ? "%d" : "%02d",
               (int)v);
    }
  }
  Append(out, size, text);
}

// The displayed row; while the text is built, x1 and x2 of each field's
// box hold its first and end character index in the row.
void CWsEditTime::BuildOutputString(BOOL) {
  memset(m_mszOutputString, 0, sizeof(m_mszOutputString));
  const INT32 n = GetFieldCount();
  if (!m_bEx && !HasStyle(EDITTIME_STYLE_DATES | EDITTIME_STYLE_TIMES)) {
    NEVER_GET_HERE();
    return;
  }
  for (INT32 f = 0; f < n && f < EDITTIME_VALUE_COUNT; ++f) {
    if (f > 0) {
      const BOOL bAmPm =
          !m_bEx && HasStyle(EDITTIME_STYLE_TIME) && FieldSlot(f) == EDITTIME_VALUE_TIME_AMPM;
      if (bAmPm) {
        Append(m_mszOutputString, EDITTIME_MAX_LENGTH, " ");
      } else if (m_bEx) {
        const MCHAR sep[2] = {m_mszSeparator, 0};
        AppendM(m_mszOutputString, EDITTIME_MAX_LENGTH, sep);
      } else {
        const MCHAR sep[4] = {EDITTIME_SPACE, m_mszSeparator, EDITTIME_SPACE, 0};
        AppendM(m_mszOutputString, EDITTIME_MAX_LENGTH, sep);
      }
    }
    m_fieldPosition[f].x1 = WmStrlen(m_mszOutputString);
    MCHAR text[EDITTIME_MAX_LENGTH];
    if (m_bEditing && f == m_nCurrentField)
      PaddedEditingString(text, EDITTIME_MAX_LENGTH);
    else
      FieldText(f, text, EDITTIME_MAX_LENGTH, FALSE);
    AppendM(m_mszOutputString, EDITTIME_MAX_LENGTH, text);
    m_fieldPosition[f].x2 = WmStrlen(m_mszOutputString);
  }
}

COLOR CWsEditTime::TitleColor(BOOL bFocused) const {
  if (HasStyle(EDITTIME_STYLE_NORMAL))
    return WsGetColor(
        this, bFocused ? WS_COLOR_WINSET_TITLE_TEXT_FOCUSED : WS_COLOR_WINSET_TITLE_TEXT_NOFOCUSED);
  if (HasStyle(EDITTIME_STYLE_SETUP_WIZARD))
    return WsGetColor(this, bFocused ? WS_COLOR_EDITTIME_SETUP_WIZARD_FOCUSED_TITLE_TEXT
                                     : WS_COLOR_EDITTIME_SETUP_WIZARD_UNFOCUSED_TITLE_TEXT);
  if (bFocused) return WsGetColor(this, WS_COLOR_WINSET_TITLE_TEXT_FOCUSED);
  return WsGetColor(
      this, GetEnable() ? WS_COLOR_WINSET_TITLE_TEXT_NOFOCUSED : WS_COLOR_WINSET_TEXT_DISABLED);
}

// ---- Draw ---------------------------------------------------------------------------------

BOOL CWsEditTime::Draw(WmState*, const WmEvent&) {
  const BOOL bFocused = IsFocusedLook();
  HFNT hFont = WsGetFont(this, WS_FONT_EDITTIME);
  if (m_bEx || HasStyle(EDITTIME_STYLE_TITLE_LEFT | EDITTIME_STYLE_POPUP_TITLE_LEFT))
    hFont = WsGetFont(this, WS_FONT_EDITTIME_EX);
  if (HasStyle(EDITTIME_STYLE_SETUP_WIZARD))
    hFont = WsGetFont(this, bFocused ? WS_FONT_EDITTIME_SETUP_WIZARD_FOCUS
                                     : WS_FONT_EDITTIME_SETUP_WIZARD_UNFOCUS);
  SetFont(hFont);
  const HGC hGC = WmCreateClientGC(GetHandle());
  if (hGC == -1) return FALSE;
  WmSetFont(hGC, hFont);
  const WmRect r = GetWindowRect();
  if (m_bDrawKeypadBg) WmDrawFilledRect(hGC, WsGetColor(this, WS_COLOR_VKEYPAD_BG), 0, 0, r.w, r.h);
  const BOOL bSeparated = HasStyle(EDITTIME_STYLE_SEPARATED_FIELD);
  if (bSeparated) LoadBitmap();
  if (HasStyle(EDITTIME_STYLE_WITH_KEYPAD | EDITTIME_STYLE_IP_ADDRESS)) LabelKeypad();
  if (bSeparated) {
    DrawForSeparated(hGC, bFocused);
  } else if (DrawBorder(hGC, bFocused)) {
    const WmRect& b = m_rcInputBox;
    if (HasStyle(EDITTIME_STYLE_SETUP_WIZARD))
      WmSetClipRect(hGC, b.x, b.y, b.w, b.h);
    else
      WmSetClipRect(hGC, b.x + 1, b.y + 1, b.w - 2, b.h - 3);
    MakeOutputStringAndDraw(hGC, bFocused);
    WmSetClipRect(hGC, 0, 0, r.w, r.h);
  }
  WmDeleteGC(hGC);
  m_bDrawKeypadBg = HasStyle(EDITTIME_STYLE_WITH_KEYPAD);
  return TRUE;
}

void CWsEditTime::DrawTitle(HGC hGC, INT32 x, INT32 y, INT32 room, BOOL bFocused) {
  if (m_mszTitleText[0] == 0) return;
  INT32 tw = 0, th = 0;
  WmGetGCTextExtentN(hGC, m_mszTitleText, WmStrlen(m_mszTitleText), &tw, &th);
  WmSetFgColor(hGC, TitleColor(bFocused));
  if (tw > room) {
    m_rcSlideRect = WmRect{x, y, room, th};
    if (bFocused) {
      if (m_pSlideTimer == nullptr) {
        char name[48];
        snprintf(name, sizeof(name), "EditTimeSlideTimer_%d", (int)GetHandle());
        m_pSlideTimer = CWsTimerAdaptor::CreateTimer(name, this);
        if (m_pSlideTimer == nullptr) return;  // without a timer the title is not drawn
        m_pSlideTimer->StartTimer(EDITTIME_SLIDE_PERIOD_MS);
      }
      DrawSlideTitle(hGC, FALSE);
      return;
    }
    // Unfocused: cut to fit, the last visible character replaced by the mark.
    MCHAR cut[EDITTIME_TITLE_SIZE];
    int n = WmStrlen(m_mszTitleText);
    WmStrncpy(cut, m_mszTitleText, EDITTIME_TITLE_SIZE - 1);
    while (n > 1) {
      cut[n - 1] = EDITTIME_CUT_MARK;
      cut[n] = 0;
      if (TextW(hGC, cut) <= room) break;
      --n;
    }
    WmDrawText(hGC, x, y, cut);
    return;
  }
  INT32 dx = 0;
  if (HasStyle(EDITTIME_STYLE_TITLE_ALIGN_RIGHT))
    dx = room - tw;
  else if (HasStyle(EDITTIME_STYLE_TITLE_ALIGN_CENTER))
    dx = (room - tw) / 2;
  WmDrawText(hGC, x + dx, y, m_mszTitleText);
}

BOOL CWsEditTime::DrawBorder(HGC hClientGC, BOOL bFocused) {
  const HGC hGC = WmCreateWindowGC(GetHandle());
  if (hGC == -1) return FALSE;
  const WmRect r = GetWindowRect();
  const INT32 w = r.w, h = r.h;
  const BOOL bPopup = HasStyle(EDITTIME_STYLE_POPUPS);
  const BOOL bWizard = HasStyle(EDITTIME_STYLE_SETUP_WIZARD);
  const BOOL bInputBox = HasStyle(EDITTIME_STYLE_INPUTBOX);
  WmSetFont(hGC, WmGetFont(hClientGC));
  if (!bInputBox) {
    const COLOR base =
        WsGetColor(this, bPopup ? WS_COLOR_POPUP_BG : WS_COLOR_EDITFIELD_FOCUS_BORDER_BG);
    if (HasStyle(EDITTIME_STYLE_NOBORDER) || bPopup) {
      WmDrawFilledRect(hGC, base, 0, 0, w, h);
    } else if (bWizard) {
      const WmBitmap* pbm = bFocused ? m_pbmFocused : m_pbmNormal;
      const WmPoint pt = bFocused ? m_ptFocused : m_ptNormal;
      if (pbm != nullptr) WmDrawBitmap(hGC, pt.x, pt.y, pbm);
    } else if (bFocused) {
      WmDrawFilledRect(hGC, base, 0, 3, w, h - 4);
      auto line = [&](INT32 id, INT32 x0, INT32 y0, INT32 x1, INT32 y1) {
        WmSetFgColor(hGC, WsGetColor(this, id));
        WmDrawLine(hGC, x0, y0, x1, y1);
      };
      line(WS_COLOR_WINSET_FOCUSED_RECT_TOP, 0, 0, w - 1, 0);
      line(WS_COLOR_WINSET_FOCUSED_RECT_LEFT, 0, 0, 0, h - 1);
      line(WS_COLOR_WINSET_FOCUSED_RECT_RIGHT, w - 1, 0, w - 1, h - 1);
      line(WS_COLOR_WINSET_FOCUSED_RECT_BOTTOM, 0, h - 1, w - 1, h - 1);
      line(WS_COLOR_WINSET_FOCUSED_GR_TOP_01, 1, 1, w - 2, 1);
      line(WS_COLOR_WINSET_FOCUSED_GR_TOP_02, 1, 2, w - 2, 2);
      line(WS_COLOR_WINSET_FOCUSED_GR_BOTTOM_01, 1, h - 2, w - 2, h - 2);
    } else {
      WmDrawFilledRect(hGC, base, 0, 0, w, h);
      WmSetFgColor(hGC, WsGetColor(this, WS_COLOR_WINSET_NOFOCUSED_RECT_BOTTOM));
      WmDrawLine(hGC, 0, h - 1, w - 1, h - 1);
    }
  }

  const INT32 LM = WsGetShape(
      this, bWizard ? WS_SHAPE_EDITTIME_SETUP_WIZARD_LEFT_MARGIN : WS_SHAPE_EDITTIME_LEFT_MARGIN);
  const INT32 RM = WsGetShape(
      this, bWizard ? WS_SHAPE_EDITTIME_SETUP_WIZARD_RIGHT_MARGIN : WS_SHAPE_EDITTIME_RIGHT_MARGIN);
  const INT32 boxH = WsGetShape(this, WS_SHAPE_EDITTIME_EDITBOX_HEIGHT);
  const INT32 th = LineH(hGC);
  WmRect box = {0, 0, w, h};
  if (bInputBox) {
    box = WmRect{0, 0, w, h};
  } else if (HasStyle(EDITTIME_STYLE_TITLE_LEFT | EDITTIME_STYLE_POPUP_TITLE_LEFT)) {
    box.x = WsGetShape(this, WS_SHAPE_EDITTIME_LEFT_MARGIN) + m_nLeftTitleWidth;
    box.h = boxH;
    box.y = (h - boxH + 1) / 2;
    box.w = w - WsGetShape(this, WS_SHAPE_EDITTIME_RIGHT_MARGIN) - box.x;
    DrawTitle(hGC, LM, box.y + (boxH - th) / 2, m_nLeftTitleWidth, bFocused);
  } else if (HasStyle(EDITTIME_STYLE_TITLE_TOP | EDITTIME_STYLE_POPUP_TITLE_TOP)) {
    const INT32 ty = WsGetShape(this, bWizard ? WS_SHAPE_EDITTIME_SETUP_WIZARD_TITLE_TOP_MARGIN
                                              : WS_SHAPE_EDITTIME_TITLE_TOP_MARGIN);
    DrawTitle(hGC, LM, ty, w - LM - RM, bFocused);
    if (bWizard) {
      box.x = WsGetShape(this, WS_SHAPE_EDITTIME_SETUP_WIZARD_EDITBOX_LEFT_MARGIN);
      box.h = WsGetShape(this, bFocused ? WS_SHAPE_EDITTIME_SETUP_WIZARD_EDITBOX_HEIGHT_FOCUS
                                        : WS_SHAPE_EDITTIME_SETUP_WIZARD_EDITBOX_HEIGHT_UNFOCUS);
      box.y = h - WsGetShape(this, WS_SHAPE_EDITTIME_SETUP_WIZARD_EDITBOX_BOTTOM_MARGIN) - box.h;
      box.w = w - RM - box.x;
    } else {
      box.x = WsGetShape(this, WS_SHAPE_EDITTIME_EDITBOX_LEFT_MARGIN);
      box.h = boxH;
      box.y = h - WsGetShape(this, WS_SHAPE_EDITTIME_EDITBOX_BOTTOM_MARGIN) - boxH;
      box.w = w - RM - box.x;
    }
  } else {
    INT32 iconPart = 0;
    const WmBitmap* pbm = IsMainFocus() ? m_pbmFocused : m_pbmNormal;
    const WmPoint pt = IsMainFocus() ? m_ptFocused : m_ptNormal;
    if (pbm != nullptr) {
      WmDrawBitmap(hGC, LM + pt.x, pt.y, pbm);
      iconPart = pbm->rectW + LM;
    }
    box.x = RM + iconPart + m_nLeftTitleWidth;
    box.h = boxH;
    box.y = (h - boxH + 1) / 2;
    box.w = w - LM - RM - iconPart + 1;
  }
  m_rcInputBox = box;
  const INT32 TL = WsGetShape(this, WS_SHAPE_EDITTIME_TEXT_LEFT_MARGIN);
  const INT32 TR = WsGetShape(this, WS_SHAPE_EDITTIME_TEXT_RIGHT_MARGIN);
  m_nStartX = box.x + TL + 5;
  m_nStartY = box.y + WsGetShape(this, WS_SHAPE_EDITTIME_TEXT_TOP_MARGIN);
  m_nEndX = box.w + m_nStartX - 2 * (TL + TR);

  if (bWizard)
    WmDrawFilledRect(hGC,
                     WsGetColor(this, bFocused ? WS_COLOR_EDITTIME_SETUP_WIZARD_FOCUSED_BG
                                               : WS_COLOR_EDITTIME_SETUP_WIZARD_UNFOCUSED_BG),
                     box.x, box.y, box.w, box.h);
  else
    DrawEditBox(hGC, bFocused);
  WmDeleteGC(hGC);
  return TRUE;
}

void CWsEditTime::DrawEditBox(HGC hGC, BOOL bFocused) {
  const WmRect& b = m_rcInputBox;
  if (HasStyle(EDITTIME_STYLE_INPUTBOX)) {
    // The edit field's input box: its frame pieces around the state's box
    // colour on a landscape screen; on a portrait one the corners only, over
    // a three-line top edge and single lines on the other sides.
    const BOOL bEnabled = GetEnable();
    const WsEditTimeColorInfo& c =
        m_colorInfo[bEnabled ? EDITTIME_STATE_FOCUSED : EDITTIME_STATE_DISABLED];
    pWindowManager->SetWindowTransparentMode(GetHandle(), TRUE);
    if (CWsLibIsScreenHorizontal(GetHandle())) {
      WsDrawEditFrame(hGC, b, bEnabled ? kWsEditFrameLandscape : kWsEditFrameDisabled, c);
      return;
    }
    if (b.w < 2 || b.h < 4) return;
    WmDrawFilledRect(hGC, c.inputBoxBg, b.x, b.y, b.w, b.h);
    const COLOR top[3] = {c.inputBoxLine_Top, c.inputBoxLine_Middle, c.inputBoxLine_Bottom};
    for (int i = 0; i < 3; ++i) {
      WmSetFgColor(hGC, top[i]);
      WmDrawLine(hGC, b.x, b.y + i, b.x + b.w - 1, b.y + i);
    }
    WmSetFgColor(hGC, c.inputBoxLine);
    WmDrawLine(hGC, b.x, b.y, b.x, b.y + b.h - 1);
    WmDrawLine(hGC, b.x + b.w - 1, b.y, b.x + b.w - 1, b.y + b.h - 1);
    WmDrawLine(hGC, b.x, b.y + b.h - 1, b.x + b.w - 1, b.y + b.h - 1);
    char path[NV_STR_LEN_MAX + 1] = {};
    NvGetString(NV_SI_WINSET_EDITPAGE_BITMAP_FILE, path);
    if (path[0] == '\0') return;
    // Top-left, top-right, bottom-left and bottom-right pieces.
    for (int piece : {0, 2, 5, 7}) {
      WmBitmap* pbm = _RsrcLoadWindowBitmap(path, kWsEditFrameDisabled[piece]);
      if (pbm == nullptr) continue;
      const int x = piece == 0 || piece == 5 ? b.x : b.x + b.w - pbm->rectW;
      const int y = piece < 5 ? b.y : b.y + b.h - pbm->rectH;
      WmDrawBitmap(hGC, x, y, pbm);
      RsrcFreeBitmap(pbm);
    }
    return;
  }
  WmDrawFilledRect(hGC,
                   WsGetColor(this, bFocused ? WS_COLOR_WINSET_FOCUSED_INNERRECT_BG
                                             : WS_COLOR_WINSET_NOFOCUSED_INNERRECT_BG),
                   b.x + 1, b.y + 1, b.w - 2, b.h - 2);
  WmSetFgColor(hGC, WsGetColor(this, bFocused ? WS_COLOR_WINSET_FOCUSED_INNERRECT_TOP
                                              : WS_COLOR_WINSET_NOFOCUSED_INNERRECT_TOP));
  WmDrawLine(hGC, b.x, b.y, b.x + b.w - 1, b.y);
  WmDrawLine(hGC, b.x, b.y, b.x, b.y + b.h - 1);
  WmSetFgColor(hGC, WsGetColor(this, bFocused ? WS_COLOR_WINSET_FOCUSED_INNERRECT_BOTTOM
                                              : WS_COLOR_WINSET_NOFOCUSED_INNERRECT_BOTTOM));
  WmDrawLine(hGC, b.x, b.y + b.h - 1, b.x + b.w - 1, b.y + b.h - 1);
  WmDrawLine(hGC, b.x + b.w - 1, b.y, b.x + b.w - 1, b.y + b.h - 1);
}

void CWsEditTime::MakeOutputStringAndDraw(HGC hGC, BOOL bFocused) {
  BuildOutputString(bFocused);
  const BOOL bWizard = HasStyle(EDITTIME_STYLE_SETUP_WIZARD);
  const INT32 TL = WsGetShape(this, bWizard ? WS_SHAPE_EDITTIME_SETUP_WIZARD_TEXT_LEFT_MARGIN
                                            : WS_SHAPE_EDITTIME_TEXT_LEFT_MARGIN);
  const INT32 TR = WsGetShape(this, bWizard ? WS_SHAPE_EDITTIME_SETUP_WIZARD_TEXT_RIGHT_MARGIN
                                            : WS_SHAPE_EDITTIME_TEXT_RIGHT_MARGIN);
  INT32 tw = 0, th = 0;
  WmGetGCTextExtentN(hGC, m_mszOutputString, WmStrlen(m_mszOutputString), &tw, &th);
  const INT32 fh = LineH(hGC);
  INT32 x = m_nStartX;
  if (HasStyle(EDITTIME_STYLE_ALIGN_CENTER))
    x = m_nStartX + (m_nEndX - m_nStartX - tw) / 2;
  else if (HasStyle(EDITTIME_STYLE_ALIGN_RIGHT))
    x = m_nEndX - tw;
  INT32 y = m_nStartY;
  const INT32 room = (m_rcInputBox.h - fh - 2) / 2;
  if (room > 1) y += room;

  // Field spans from the characters.
  const INT32 n = GetFieldCount();
  const INT32 boxH = WsGetShape(this, WS_SHAPE_EDITTIME_EDITBOX_HEIGHT);
  for (INT32 f = 0; f < n && f < EDITTIME_VALUE_COUNT; ++f) {
    const INT32 first = m_fieldPosition[f].x1, end = m_fieldPosition[f].x2;
    m_fieldPosition[f].x1 = x + TextW(hGC, m_mszOutputString, first);
    m_fieldPosition[f].x2 = x + TextW(hGC, m_mszOutputString, end) + TL + TR;
    m_fieldPosition[f].y1 = m_nStartY - 1;
    m_fieldPosition[f].y2 = m_nStartY + boxH;
    if (f == m_nCurrentField && IsMainFocus() && !HasStyle(EDITTIME_STYLE_NO_CURSOR)) {
      const INT32 fw = TextW(hGC, m_mszOutputString + first, end - first);
      if (bWizard)
        WmDrawFilledRect(hGC, WsGetColor(this, WS_COLOR_EDITTIME_SETUP_WIZARD_CURSOR),
                         m_fieldPosition[f].x1 - TL, m_nStartY + 1, fw + TL + TR, th);
      else
        WmDrawFilledRect(hGC, WsGetColor(this, WS_COLOR_EDITTIME_CURSOR),
                         m_fieldPosition[f].x1 - TL, m_nStartY + 2, fw + TL + TR,
                         WsGetShape(this, WS_SHAPE_EDITTIME_INNER_HEIGHT));
    }
  }
  COLOR fg;
  if (bWizard)
    fg = WsGetColor(this, bFocused ? WS_COLOR_EDITTIME_SETUP_WIZARD_FOCUSED_TEXT
                                   : WS_COLOR_EDITTIME_SETUP_WIZARD_UNFOCUSED_TEXT);
  else
    fg = WsGetColor(
        this, bFocused ? WS_COLOR_WINSET_INNER_TEXT_FOCUSED : WS_COLOR_WINSET_INNER_TEXT_NOFOCUSED);
  if (!GetEnable()) fg = WsGetColor(this, WS_COLOR_WINSET_TEXT_DISABLED);
  WmSetFgColor(hGC, fg);
  WmDrawText(hGC, x, y, m_mszOutputString);
}

BOOL CWsEditTime::DrawForSeparated(HGC hGC, BOOL bFocused) {
  const WmRect r = GetWindowRect();
  const BOOL bIP = HasStyle(EDITTIME_STYLE_IP_ADDRESS);
  const BOOL bKeypad = HasStyle(EDITTIME_STYLE_WITH_KEYPAD);
  const BOOL bPopup = HasStyle(EDITTIME_STYLE_POPUPS);
  const BOOL bLandscape = CWsLibIsScreenHorizontal(GetHandle());
  const INT32 n = GetFieldCount();

  // The wide field: the year of the date rows; -1 none.
  INT32 wide = -1;
  if (HasStyle(EDITTIME_STYLE_DATE | EDITTIME_STYLE_DATE_MDY))
    wide = 2;
  else if (HasStyle(EDITTIME_STYLE_DATE_YDM | EDITTIME_STYLE_DATE_YMD))
    wide = 0;
  const INT32 large =
      WsGetShape(this, bKeypad ? WS_SHAPE_EDITTIME_FIELD_WIDTH_LARGE_PIXEL_WITH_KEYPAD
                               : WS_SHAPE_EDITTIME_FIELD_WIDTH_LARGE_PIXEL);
  INT32 small = WsGetShape(this, bKeypad ? WS_SHAPE_EDITTIME_FIELD_WIDTH_SMALL_PIXEL_WITH_KEYPAD
                                         : WS_SHAPE_EDITTIME_FIELD_WIDTH_SMALL_PIXEL);
  INT32 sepW = WsGetShape(this, WS_SHAPE_EDITTIME_SEPARATOR_FIELD_WIDTH);
  if (m_bEx) {
    if (bIP) small = WsGetShape(this, WS_SHAPE_EDITTIME_IP_FIELD_WIDTH);
    sepW = WsGetShape(this, WS_SHAPE_EDITTIME_SEPARATOR_FIELD_WIDTH_WITH_KEYPAD);
  }
  INT32 widths[EDITTIME_VALUE_COUNT] = {};
  INT32 total = 0;
  for (INT32 f = 0; f < n && f < EDITTIME_VALUE_COUNT; ++f) {
    widths[f] = f == wide ? large : small;
    total += widths[f] + (f > 0 ? sepW : 0);
  }
  INT32 x = total < r.w ? (r.w - total) / 2 : 0;
  const INT32 FH = WsGetShape(this, WS_SHAPE_EDITTIME_FIELD_HEIGHT);
  INT32 fy = 0, fh = r.h;
  if (r.h > FH) {
    fh = FH;
    if (bIP)
      fy = WsGetShape(this, WS_SAHPE_EDITTIME_IP_FILED_TOP_MARGIN);
    else if (bKeypad)
      fy = WsGetShape(this, WS_SHAPE_EDITTIME_FIELD_MARGIN);
    else
      fy = (r.h - FH) / 2;
  }

  // Background.
  const COLOR keypadBg = WsGetColor(this, WS_COLOR_VKEYPAD_BG);
  if (bLandscape && bPopup) {
    pWindowManager->SetWindowTransparentMode(GetHandle(), TRUE);
  } else if (bKeypad || bIP) {
    const INT32 kh = m_hWinKeypad != -1 ? WsGetShape(this, WS_SHAPE_KEYPAD_HEIGHT_4_ROW_EX) : 0;
    WmDrawFilledRect(hGC, keypadBg, 0, 0, r.w, r.h - kh);
  } else {
    WmSetBgColor(hGC, keypadBg);
    WmClearGC(hGC);
  }

  HFNT hFont = WsGetFont(this, WS_FONT_EDITTIME);
  if (bIP)
    hFont = WsGetFont(this, WS_FONT_EDITTIME_IP);
  else if (bKeypad)
    hFont = WsGetFont(this, WS_FONT_EDITTIME_TIMENDATE_WITH_KEYPAD);
  WmSetFont(hGC, hFont);
  const BOOL bKeypadColours = bKeypad || (bLandscape && HasStyle(EDITTIME_STYLE_POPUP_NORMAL));
  for (INT32 f = 0; f < n && f < EDITTIME_VALUE_COUNT; ++f) {
    const BOOL bCur = f == m_nCurrentField && bFocused;
    const INT32 slot = FieldSlot(f);
    const BOOL bAmPm = !m_bEx && HasStyle(EDITTIME_STYLE_TIME) && slot == EDITTIME_VALUE_TIME_AMPM;
    const INT32 w = widths[f];
    if (bIP) {
      const WmBitmap* pbm = bCur ? m_pbmIPFrameFocused : m_pbmIPFrame;
      if (pbm != nullptr) WmDrawBitmap(hGC, x, fy, pbm);
    } else if (bKeypad || bPopup) {
      const WmBitmap* pbm = slot == EDITTIME_VALUE_DATE_YEAR
                                ? (bCur ? m_pbmYearFrameFocused : m_pbmYearFrame)
                                : (bCur ? m_pbmAmPmFocused : m_pbmAmPm);
      if (pbm != nullptr) WmDrawBitmap(hGC, x, fy, pbm);
    } else {
      WmDrawFilledRect(hGC,
                       WsGetColor(this, bCur ? WS_COLOR_WINSET_FOCUSED_INNERRECT_BG
                                             : WS_COLOR_WINSET_NOFOCUSED_INNERRECT_BG),
                       x, fy, w, fh);
      WmSetFgColor(hGC, WsGetColor(this, bCur ? WS_COLOR_WINSET_FOCUSED_INNERRECT_TOP
                                              : WS_COLOR_WINSET_NOFOCUSED_INNERRECT_TOP));
      WmDrawLine(hGC, x, fy, x + w - 1, fy);
      WmDrawLine(hGC, x, fy, x, fy + fh - 1);
      WmSetFgColor(hGC, WsGetColor(this, bCur ? WS_COLOR_WINSET_FOCUSED_INNERRECT_BOTTOM
                                              : WS_COLOR_WINSET_NOFOCUSED_INNERRECT_BOTTOM));
      WmDrawLine(hGC, x, fy + fh - 1, x + w - 1, fy + fh - 1);
      WmDrawLine(hGC, x + w - 1, fy, x + w - 1, fy + fh - 1);
    }
    m_fieldPosition[f] = WmBox{x, fy, x + w, fy + fh};

    MCHAR text[EDITTIME_MAX_LENGTH];
    if (m_bEditing && f == m_nCurrentField)
      PaddedEditingString(text, EDITTIME_MAX_LENGTH);
    else
      FieldText(f, text, EDITTIME_MAX_LENGTH, TRUE);
    INT32 tw = 0, th = 0;
    WmGetGCTextExtentN(hGC, text, WmStrlen(text), &tw, &th);
    COLOR fg;
    INT32 dy = 0;
    if (bIP) {
      fg = WsGetColor(
          this, bCur ? WS_COLOR_EDITTIME_IP_FOCUSED_TEXT : WS_COLOR_EDITTIME_IP_UNFOCUSED_TEXT);
    } else if (bKeypadColours) {
      fg = WsGetColor(this, bCur ? WS_COLOR_EDITTIME_WITH_KEYPAD_FOCUSED_TEXT
                                 : WS_COLOR_EDITTIME_WITH_KEYPAD_UNFOCUSED_TEXT);
    } else if (bPopup) {
      fg = bAmPm ? WsGetColor(this, WS_COLOR_EDITTIME_AMPM_TEXT)
                 : WsGetColor(this, bCur ? WS_COLOR_EDITTIME_WITH_KEYPAD_FOCUSED_TEXT
                                         : WS_COLOR_EDITTIME_WITH_KEYPAD_UNFOCUSED_TEXT);
      dy = 2;
    } else {
      fg = WsGetColor(
          this, bCur ? WS_COLOR_WINSET_INNER_TEXT_FOCUSED : WS_COLOR_WINSET_INNER_TEXT_NOFOCUSED);
    }
    WmSetFgColor(hGC, fg);
    WmDrawText(hGC, x + (w - tw) / 2, fy + (fh - th) / 2 + dy, text);

    if (bKeypadColours) {
      const INT32 id = LabelIdOf(slot);
      const MCHAR* label = id < 0 ? nullptr : RsrcLoadString(id);
      if (label != nullptr) {
        WmSetFont(hGC, WsGetFont(this, WS_FONT_EDITTIME_INDICATOR_WITH_KEYPAD));
        INT32 lw = 0, lh = 0;
        WmGetGCTextExtentN(hGC, label, WmStrlen(label), &lw, &lh);
        const INT32 ih = WsGetShape(this, WS_SHAPE_EDITTIME_INDICATOR_EDITBOX_HEIGHT);
        WmSetFgColor(hGC, WsGetColor(this, WS_COLOR_EDITTIME_INDICATOR_TEXT));
        WmDrawText(hGC, x + (w - lw) / 2, fy + fh + (ih - lh) / 2, label);
        WmSetFont(hGC, hFont);
      }
    }
    x += w;
    if (f < n - 1) {
      const BOOL bNextAmPm =
          !m_bEx && HasStyle(EDITTIME_STYLE_TIME) && FieldSlot(f + 1) == EDITTIME_VALUE_TIME_AMPM;
      if (bIP) {
        if (m_pbmIPDot != nullptr)
          WmDrawBitmap(hGC, x + (sepW - m_pbmIPDot->rectW) / 2, fy + fh - m_pbmIPDot->rectH,
                       m_pbmIPDot);
      } else if (!HasStyle(EDITTIME_STYLE_DATES) && !bNextAmPm) {
        if (m_pbmSetDot != nullptr)
          WmDrawBitmap(hGC, x + (sepW - m_pbmSetDot->rectW) / 2, fy + (fh - m_pbmSetDot->rectH) / 2,
                       m_pbmSetDot);
      }
      x += sepW;
    }
  }
  return TRUE;
}

// ---- Sliding title ------------------------------------------------------------------------

void CWsEditTime::DrawSlideTitle(HGC hGC, BOOL bAdvance) {
  const WmRect& s = m_rcSlideRect;
  WmRect old = {0, 0, 0, 0};
  WmGetClipRect(hGC, &old);
  WmSetClipRect(hGC, s.x, s.y, s.w, s.h);
  if (bAdvance || m_nSlideTextX != 0) {
    if (HasStyle(EDITTIME_STYLE_SETUP_WIZARD) && bAdvance) {
      const HWIN hParent =
          pWindowManager->GetParentWindowHandle(WINDOWTREE_CREATE_ORDER, GetHandle());
      if (hParent != -1) pWindowManager->_DrawWindow(hParent, FALSE, __FILE__, __LINE__);
    } else {
      WmDrawFilledRect(hGC, WsGetColor(this, WS_COLOR_LIST_FOCUS_INNER), s.x, s.y, s.w, s.h);
    }
  }
  WmSetFgColor(hGC, WsGetColor(this, WS_COLOR_WINSET_TITLE_TEXT_FOCUSED));
  WmDrawText(hGC, s.x + m_nSlideTextX, s.y, m_mszTitleText);
  WmSetClipRect(hGC, old.x, old.y, old.w, old.h);
  if (!bAdvance) return;
  m_nSlideTextX -= EDITTIME_SLIDE_STEP;
  if (s.x + m_nSlideTextX + TextW(hGC, m_mszTitleText) <= s.x) m_nSlideTextX = s.w;
}

void CWsEditTime::OnTimer(CWsTimerAdaptor* pAdaptor) {
  if (pAdaptor != m_pSlideTimer || !pWindowManager->IsWindowValid(GetHandle())) return;
  if (!IsMainFocus() || !LcdGetStatus(LCD_MAIN)) return;
  const HGC hGC = WmCreateWindowGC(GetHandle());
  if (hGC == -1) return;
  WmSetFont(hGC, WsGetFont(this, HasStyle(EDITTIME_STYLE_SETUP_WIZARD)
                                     ? WS_FONT_EDITTIME_SETUP_WIZARD_FOCUS
                                     : WS_FONT_EDITTIME));
  DrawSlideTitle(hGC, TRUE);
  const WmRect& s = m_rcSlideRect;
  WmShowGCRectArea(hGC, s.x, s.y, s.w, s.h);
  WmDeleteGC(hGC);
  m_pSlideTimer->StartTimer(EDITTIME_SLIDE_PERIOD_MS);
}
