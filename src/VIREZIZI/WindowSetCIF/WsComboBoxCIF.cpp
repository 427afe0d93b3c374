// The combo box's flat functions (WsComboBoxCIF.h): the create functions,
// the bodies of the table's rows (WsComboBoxCIFTable.h) and the one row
// written out.
//
// Belongs to the widget set's flat function interface; relies on the
// flat-function frame, the combo box and the resource manager's forms.
#include "WsComboBoxCIF.h"

#include "RsrcForm.h"
#include "WsCifListenerHold.h"

// ---- Creation ----------------------------------------------------------------------------------

HWIN WsCreateComboBox(HWIN hWinParent, int style, int iMaxDropLineCount, int rectX, int rectY,
                      int rectW, int rectH, WmEventMapEntry* pEventMap) {
  WsListenerVector listeners;
  WsWinSetMakeEventMapToEventLisnter(pEventMap, &listeners);
  WsCifListenerHold hold({&listeners});
  CWsComboBox* p = CWsComboBox::Create(hWinParent, style, iMaxDropLineCount, rectX, rectY, rectW,
                                       rectH, &listeners);
  if (p == nullptr || p->GetHandle() == -1) {
    SysDebugPrintf(SYS_DEBUG_CODE(0, MID_EXCEPTION), "WsCreateComboBox: Create is failed!\n");
    return -1;
  }
  return p->GetHandle();
}

HWIN WsCreateComboBoxForm(HWIN hWinParent, int style, int iMaxDropLineCount, int did, int form,
                          int item, WmEventMapEntry* pEventMap) {
  WmRect rect = {0, 0, 0, 0};
  RsrcFormMeasureWindowRect(hWinParent, did, form, item, &rect);
  const HWIN hWin = WsCreateComboBox(hWinParent, style, iMaxDropLineCount, rect.x, rect.y, rect.w,
                                     rect.h, pEventMap);
  if (hWin != -1) RsrcFormWindowSetForm(hWin, did, form, item);
  return hWin;
}

// ---- The rows ---------------------------------------------------------------------------------

namespace {

// The check of every row: the live combo box of the handle, quietly.
CWsComboBox* QUIET(HWIN hWin) { return WsFrameQuietWindow<CWsComboBox>(hWin); }

}  // namespace

WS_COMBOBOX_CIF_LIST(WS_CIF_DEFINE_CALL)
WS_COMBOBOX_CIF_FIXED_LIST(WS_CIF_DEFINE_FIXED)

// ---- Written out
// ---------------------------------------------------------------------------------

BOOL WsGetComboBoxTitleSlidingAction(HWIN hWin, WmAction* pAction) {
  CWsComboBox* p = QUIET(hWin);
  INT32 value = 0;
  if (p == nullptr || pAction == nullptr || !p->GetTitleSlidingAction(&value)) return FALSE;
  *pAction = (WmAction)value;
  return TRUE;
}
