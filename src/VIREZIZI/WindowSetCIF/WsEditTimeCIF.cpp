// The flat functions of the time editor (WsEditTimeCIF.h): the create
// functions build the editor from the application's event map; every other
// function finds the editor quietly by its handle and calls the editor's
// method of that name.
//
// Belongs to the widget-set component's flat interface; relies on the
// flat-function frame, the time editor and the resource manager's forms.
#include "WsEditTimeCIF.h"

#include "RsrcForm.h"
#include "WsCifListenerHold.h"

namespace {

VEZU::CWmWindowManager* const pWindowManager = VEZU::CWmWindowManager::GetInstance();

// The handle of a made editor, or -1 with the create function's line. An
// editor the window manager does not hold under its handle (its parent was
// no window, so it never joined the window tree) is discarded: its handle
// would name no window.
HWIN EditTimeCifHandleOf(CWsEditTime* p, const char* failLine) {
  if (p != nullptr && pWindowManager->GetWindow(p->GetHandle()) != p) {
    WsDiscardFailedWidget(p);
    p = nullptr;
  }
  const HWIN h = p != nullptr ? p->GetHandle() : -1;
  if (h == -1) SysDebugPrintf(MID_EXCEPTION, "%s", failLine);
  return h;
}

// The time editor of hWin, null when hWin is not a live time editor.
CWsEditTime* EditTimeCifOf(HWIN hWin) { return WsFrameQuietWindow<CWsEditTime>(hWin); }

}  // namespace

// ---- Creation ---------------------------------------------------------------------------------

HWIN WsCreateEditTime(HWIN hWinParent, int editTimeStyle, int rectX, int rectY, int rectW,
                      int rectH, WmEventMapEntry* pEventMap) {
  WsCIFMapListeners listeners(pEventMap);
  return EditTimeCifHandleOf(
      CWsEditTime::Create(hWinParent, editTimeStyle, rectX, rectY, rectW, rectH, listeners.Get()),
      "WsCreateEditTime: Create is failed!\n");
}

HWIN WsCreateEditTimeEx(HWIN hWinParent, int editTimeStyle, int rectX, int rectY, int rectW,
                        int rectH, int fieldNumber, int* pFieldDigitNumber,
                        WmEventMapEntry* pEventMap) {
  (void)pFieldDigitNumber;
  WsCIFMapListeners listeners(pEventMap);
  return EditTimeCifHandleOf(CWsEditTime::CreateEx(hWinParent, editTimeStyle, rectX, rectY, rectW,
                                                   rectH, fieldNumber, listeners.Get()),
                             "WsCreateEditTimeEx: Create is failed!\n");
}

HWIN WsCreateEditTimeForm(HWIN hWinParent, int editTimeStyle, int did, int form, int item,
                          WmEventMapEntry* pEventMap) {
  WmRect rect = {0, 0, 0, 0};
  RsrcFormMeasureWindowRect(hWinParent, did, form, item, &rect);
  const HWIN hWin =
      WsCreateEditTime(hWinParent, editTimeStyle, rect.x, rect.y, rect.w, rect.h, pEventMap);
  if (hWin == INVALID_HOBJ) {
    _SysAssertReport(ASSERTION_ASSERT, "ASSERTION_ASSERT", "hWin!=INVALID_HOBJ", __FILE__,
                     __LINE__);
    return 0;
  }
  RsrcFormWindowSetForm(hWin, did, form, item);
  return hWin;
}

HWIN WsCreateEditTimeExForm(HWIN hWinParent, int editTimeStyle, int did, int form, int item,
                            int fieldNumber, int* pFieldDigitNumber, WmEventMapEntry* pEventMap) {
  // The rectangle is the item's own, not measured under the parent.
  const RsrcFormSeq_t* pItem = RsrcFormGetItem(did, form, item);
  if (pItem == nullptr) return 0;
  const HWIN hWin = WsCreateEditTimeEx(
      hWinParent, editTimeStyle, FORM_GET_VAL(pItem[FORM_PARAM_XPOS]),
      FORM_GET_VAL(pItem[FORM_PARAM_YPOS]), FORM_GET_VAL(pItem[FORM_PARAM_WI]),
      FORM_GET_VAL(pItem[FORM_PARAM_HI]), fieldNumber, pFieldDigitNumber, pEventMap);
  if (hWin == INVALID_HOBJ) return 0;
  RsrcFormWindowSetForm(hWin, did, form, item);
  return hWin;
}

// ---- Values, ranges, title and look -----------------------------------------------------------

BOOL WsSetEditTimeValue(HWIN hWin, WsEditTimeValue style, int value) {
  CWsEditTime* p = EditTimeCifOf(hWin);
  return p != nullptr ? p->SetValue(style, value) : FALSE;
}
BOOL WsGetEditTimeValue(HWIN hWin, WsEditTimeValue style, int* pValue) {
  CWsEditTime* p = EditTimeCifOf(hWin);
  return p != nullptr ? p->GetValue(style, pValue) : FALSE;
}
BOOL WsSetEditTimeTitle(HWIN hWin, MCHAR* mszTitle) {
  CWsEditTime* p = EditTimeCifOf(hWin);
  return p != nullptr ? p->SetTitle(mszTitle) : FALSE;
}
BOOL WsGetEditTimeTitle(HWIN hWin, MCHAR* pmszTitle) {
  CWsEditTime* p = EditTimeCifOf(hWin);
  return p != nullptr ? p->GetTitle(pmszTitle) : FALSE;
}
BOOL WsSetEditTimeByPosition(HWIN hWin, int posField, int value) {
  CWsEditTime* p = EditTimeCifOf(hWin);
  return p != nullptr ? p->SetByPosition(posField, value) : FALSE;
}
BOOL WsGetEditTimeByPosition(HWIN hWin, int posField, int* pValue) {
  CWsEditTime* p = EditTimeCifOf(hWin);
  return p != nullptr ? p->GetByPosition(posField, pValue) : FALSE;
}
BOOL WsSetEditTimeRangeByPosition(HWIN hWin, int posField, int minValue, int maxValue) {
  CWsEditTime* p = EditTimeCifOf(hWin);
  return p != nullptr ? p->SetRangeByPosition(posField, minValue, maxValue) : FALSE;
}
BOOL WsSetEditTimeValueRange(HWIN hWin, WsEditTimeValue field, int minValue, int maxValue) {
  CWsEditTime* p = EditTimeCifOf(hWin);
  return p != nullptr ? p->SetValueRange(field, minValue, maxValue) : FALSE;
}
BOOL WsSetEditTimeBitmap(HWIN hWin, WmPoint* pptNormal, WmBitmap* pbmNormal, WmPoint* pptFocused,
                         WmBitmap* pbmFocused) {
  CWsEditTime* p = EditTimeCifOf(hWin);
  return p != nullptr ? p->SetBitmap(pptNormal, pbmNormal, pptFocused, pbmFocused) : FALSE;
}
BOOL WsSetEditTimeLeftTitleWidth(HWIN hWin, int width) {
  CWsEditTime* p = EditTimeCifOf(hWin);
  return p != nullptr ? p->SetLeftTitleWidth(width) : FALSE;
}
BOOL WsGetEditTimeLeftTitleWidth(HWIN hWin, int* pWidth) {
  CWsEditTime* p = EditTimeCifOf(hWin);
  return p != nullptr ? p->GetLeftTitleWidth(pWidth) : FALSE;
}
BOOL WsSetEditTimeYearRange(HWIN hWin, int minYear, int maxYear) {
  CWsEditTime* p = EditTimeCifOf(hWin);
  return p != nullptr ? p->SetYearRange(minYear, maxYear) : FALSE;
}
BOOL WsGetEditTimeYearRange(HWIN hWin, int* pMinYear, int* pMaxYear) {
  CWsEditTime* p = EditTimeCifOf(hWin);
  return p != nullptr ? p->GetYearRange(pMinYear, pMaxYear) : FALSE;
}
BOOL WsSetEditTimeSeparatorChar(HWIN hWin, MCHAR mszSeparator) {
  CWsEditTime* p = EditTimeCifOf(hWin);
  return p != nullptr ? p->SetSeparatorChar(mszSeparator) : FALSE;
}
BOOL WsGetEditTimeSeparatorChar(HWIN hWin, MCHAR* mszSeparator) {
  CWsEditTime* p = EditTimeCifOf(hWin);
  return p != nullptr ? p->getSeparatorChar(mszSeparator) : FALSE;
}
BOOL WsSetEditTimeInputPosition(HWIN hWin, WsEditTimeValue selection, int value,
                                BOOL bZeroPadding) {
  CWsEditTime* p = EditTimeCifOf(hWin);
  return p != nullptr ? p->SetInputPosition(selection, value, bZeroPadding) : FALSE;
}
BOOL WsSetEditTimeCurrentPosition(HWIN hWin, WsEditTimeValue selection) {
  CWsEditTime* p = EditTimeCifOf(hWin);
  return p != nullptr ? p->SetCurrentPosition(selection) : FALSE;
}
BOOL WsEditTimeIsEditingMode(HWIN hWin) {
  CWsEditTime* p = EditTimeCifOf(hWin);
  return p != nullptr ? p->IsEditingMode() : FALSE;
}
BOOL _WsSetFocusRelayTarget(HWIN hWin, HWIN hWinFocusRelayTarget) {
  CWsEditTime* p = EditTimeCifOf(hWin);
  return p != nullptr ? p->SetFocusRelayTarget(hWinFocusRelayTarget) : FALSE;
}
