// The line-break conversion of the edit widgets (WsEditSymbolPopupCIF.h).
//
// Belongs to the widget-set component; relies on the editor's symbol
// character manager.
#include "WsEditSymbolPopupCIF.h"

#include "CWsEditSymbolCharManager.h"

BOOL WsEditConvertCRtoSymbolChar(MCHAR* pmszData) {
  CWsEditSymbolCharManager::ConvertCRtoSymbolChar(pmszData);
  return TRUE;
}

BOOL WsEditConvertSymbolChartoCR(MCHAR* pmszData) {
  CWsEditSymbolCharManager::ConvertSymbolChartoCR(pmszData);
  return TRUE;
}
