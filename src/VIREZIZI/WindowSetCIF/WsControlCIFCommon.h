// Pieces the create and read-back functions of the simple controls, labels,
// tool bars and keypads share: the listeners made from the event map
// (WsCifListenerHold.h, freed when no window keeps them), the end of a create
// function (the new window's handle, or the failure line and -1), the
// creation in a layout form's item, and alignments read back into the flat
// interface's enum types.
//
// Belongs to the widget-set component; relies on the window core, the
// resource manager's forms and the system debug output.
#pragma once

#include "RsrcForm.h"
#include "WsCifListenerHold.h"
#include "WsFunctionFrame.h"

// Debug lines of a failed creation go out under MID_EXCEPTION.
constexpr UINT32 WS_CIF_CODE_EXCEPTION = SYS_DEBUG_CODE(DEBUG_ERR, MID_EXCEPTION);

// The handle of the window a static Create made; when it made none (no
// object, or an object without a handle) the line `failText` (null: no
// line) and -1.
inline HWIN WsControlCifHandleOrFail(const VEZU::CWmWindow* p, const char* failText) {
  const HWIN hWin = p != nullptr ? p->GetHandle() : -1;
  if (hWin == -1 && failText != nullptr) SysDebugPrintf(WS_CIF_CODE_EXCEPTION, "%s", failText);
  return hWin;
}

// The CreateForm frame: the item's rectangle measured under the parent,
// `create(rect)` (a flat create function) called with it, and, when that
// made a window, the form bound to it. The handle, or -1.
template <class CreateAt>
HWIN WsControlCifCreateForm(HWIN hWinParent, int did, int form, int item, CreateAt create) {
  WmRect rect = {0, 0, 0, 0};
  RsrcFormMeasureWindowRect(hWinParent, did, form, item, &rect);
  const HWIN hWin = create(rect);
  if (hWin != -1) RsrcFormWindowSetForm(hWin, did, form, item);
  return hWin;
}

// A widget's GetAlign(int*, int*) into the flat interface's enum pointers
// (each may be null).
template <class Widget, class Align>
BOOL WsControlCifGetAlign(const Widget* p, Align* pAlignH, Align* pAlignV) {
  int h = 0;
  int v = 0;
  if (!p->GetAlign(&h, &v)) return FALSE;
  if (pAlignH != nullptr) *pAlignH = (Align)h;
  if (pAlignV != nullptr) *pAlignV = (Align)v;
  return TRUE;
}
