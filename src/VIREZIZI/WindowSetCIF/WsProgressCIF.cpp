// The progress bar's flat functions (WsProgressCIF.h): the quiet frame
// over CWsProgress.
//
// Belongs to the widget-set component; relies on the flat-function frame
// and the progress bar widget.
#include "WsProgressCIF.h"

#include "WsControlCIFCommon.h"

HWIN WsCreateProgress(HWIN hWinParent, int progressStyle, int rectX, int rectY, int rectW,
                      int rectH, WmEventMapEntry* pProgressEventMap) {
  WsCIFMapListeners listeners(pProgressEventMap);
  CWsProgress* p =
      CWsProgress::Create(hWinParent, progressStyle, rectX, rectY, rectW, rectH, listeners.Get());
  return WsControlCifHandleOrFail(p, "WsCreateProgress: Create is failed!\n");
}

HWIN WsCreateProgressForm(HWIN hWinParent, int progressStyle, int did, int form, int item,
                          WmEventMapEntry* pProgressEventMap) {
  return WsControlCifCreateForm(hWinParent, did, form, item, [&](const WmRect& r) {
    return WsCreateProgress(hWinParent, progressStyle, r.x, r.y, r.w, r.h, pProgressEventMap);
  });
}

int WsSetProgressStep(HWIN hWin, int step) {
  CWsProgress* p = WsFrameQuietWindow<CWsProgress>(hWin);
  return p != nullptr ? p->SetStep(step) : -1;
}
int WsStepProgress(HWIN hWin) {
  CWsProgress* p = WsFrameQuietWindow<CWsProgress>(hWin);
  return p != nullptr ? p->Step() : -1;
}
BOOL WsSetProgressRange(HWIN hWin, int posMin, int posMax) {
  CWsProgress* p = WsFrameQuietWindow<CWsProgress>(hWin);
  return p != nullptr ? p->SetRange(posMin, posMax) : FALSE;
}
BOOL WsGetProgressRange(HWIN hWin, int* pPosMin, int* pPosMax) {
  CWsProgress* p = WsFrameQuietWindow<CWsProgress>(hWin);
  return p != nullptr ? p->GetRange(pPosMin, pPosMax) : FALSE;
}
BOOL WsSetProgressPos(HWIN hWin, int posCur) {
  CWsProgress* p = WsFrameQuietWindow<CWsProgress>(hWin);
  return p != nullptr ? p->SetPos(posCur) : FALSE;
}
int WsGetProgressPos(HWIN hWin) {
  CWsProgress* p = WsFrameQuietWindow<CWsProgress>(hWin);
  return p != nullptr ? p->GetPos() : -1;
}
BOOL WsSetProgressText(HWIN hWin, WsProgressTextPos textPos, MCHAR* mszText) {
  CWsProgress* p = WsFrameQuietWindow<CWsProgress>(hWin);
  return p != nullptr ? p->SetText(textPos, mszText) : FALSE;
}

BOOL WsSetProgressFGColor(HWIN hWin, COLOR color) {
  CWsProgress* p = WsFrameQuietWindow<CWsProgress>(hWin);
  return p != nullptr ? p->SetFGColor(color) : FALSE;
}
BOOL WsSetProgressBGColor(HWIN hWin, COLOR color) {
  CWsProgress* p = WsFrameQuietWindow<CWsProgress>(hWin);
  return p != nullptr ? p->SetBGColor(color) : FALSE;
}
BOOL WsSetProgressFGColorEx(HWIN hWin, COLOR color, int opacity) {
  CWsProgress* p = WsFrameQuietWindow<CWsProgress>(hWin);
  return p != nullptr ? p->SetFGColorEx(color, opacity) : FALSE;
}
BOOL WsSetProgressBGColorEx(HWIN hWin, COLOR color, int opacity) {
  CWsProgress* p = WsFrameQuietWindow<CWsProgress>(hWin);
  return p != nullptr ? p->SetBGColorEx(color, opacity) : FALSE;
}
BOOL WsSetProgressBorderColorEx(HWIN hWin, COLOR color, int opacity) {
  CWsProgress* p = WsFrameQuietWindow<CWsProgress>(hWin);
  return p != nullptr ? p->SetBorderColorEx(color, opacity) : FALSE;
}
BOOL WsSetProgressLeftTextColor(HWIN hWin, COLOR color) {
  CWsProgress* p = WsFrameQuietWindow<CWsProgress>(hWin);
  return p != nullptr ? p->SetLeftTextColor(color) : FALSE;
}
BOOL WsSetProgressCenterTextColor(HWIN hWin, COLOR color) {
  CWsProgress* p = WsFrameQuietWindow<CWsProgress>(hWin);
  return p != nullptr ? p->SetCenterTextColor(color) : FALSE;
}
BOOL WsSetProgressCenterTextOutlineColor(HWIN hWin, COLOR color) {
  CWsProgress* p = WsFrameQuietWindow<CWsProgress>(hWin);
  return p != nullptr ? p->SetCenterTextOutlineColor(color) : FALSE;
}
BOOL WsSetProgressRightTextColor(HWIN hWin, COLOR color) {
  CWsProgress* p = WsFrameQuietWindow<CWsProgress>(hWin);
  return p != nullptr ? p->SetRightTextColor(color) : FALSE;
}
BOOL WsSetProgressTextColor(HWIN hWin, WsProgressTextPos textPos, COLOR color, int opacity) {
  CWsProgress* p = WsFrameQuietWindow<CWsProgress>(hWin);
  return p != nullptr ? p->SetTextColor(textPos, color, opacity) : FALSE;
}
