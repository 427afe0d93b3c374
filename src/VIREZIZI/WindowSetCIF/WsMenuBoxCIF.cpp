// The menu box's flat functions (WsMenuBoxCIF.h): the create function and
// the bodies of the table's rows (WsMenuBoxCIFTable.h), each of which finds
// the menu box of a handle quietly and calls one method of it, giving its
// own handle first to the box's operations that take one.
//
// Belongs to the widget-set component; relies on the menu-box widget and
// the flat-function frame.
#include "WsMenuBoxCIF.h"

#include "WsCifListenerHold.h"

namespace {
// Printed with the exception module's code.
constexpr UINT32 MENUBOX_CIF_CODE_ERR = SYS_DEBUG_CODE(0, MID_EXCEPTION);
}  // namespace

// ---- Creation ------------------------------------------------------------------------------

HWIN WsCreateMenuBox(HWIN hWinParent, int menuBoxStyle, MenuItem* items,
                     WsMenuBoxAlign alignMenuBox, WmEventMapEntry* pEventMap) {
  WsCIFMapListeners listeners(pEventMap);
  CWsMenuBox* p =
      CWsMenuBox::Create(hWinParent, menuBoxStyle, items, alignMenuBox, listeners.Get());
  if (p == nullptr || p->GetHandle() == -1) {
    SysDebugPrintf(MENUBOX_CIF_CODE_ERR, "WsCreateMenuBox: Create is failed!\n");
    return -1;
  }
  return p->GetHandle();
}

// ---- The rows ----------------------------------------------------------------------------

namespace {

// The check of every row: the live menu box of the handle, quietly; an
// out-pointer that is null is refused quietly too.
CWsMenuBox* QUIET(HWIN hWin) { return WsFrameQuietWindow<CWsMenuBox>(hWin); }
bool WsCifOutTaken(const void* out, const char*) { return out != nullptr; }

}  // namespace

WS_MENUBOX_CIF_LIST(WS_CIF_DEFINE_CALL)
WS_MENUBOX_CIF_OUT_LIST(WS_CIF_DEFINE_OUT)
