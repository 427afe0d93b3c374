// The conversion between line feeds and the line-break symbol an editor
// stores in their place (U+000A <-> U+20AF), in place over a
// zero-terminated UCS-2 string. A null string is the editor's ASSERT
// "pmszData".
//
// Belongs to the widget-set component; relies on the editor's symbol
// character manager.
#pragma once

#include "WsFunctionFrame.h"

// Every U+000A becomes U+20AF; TRUE.
BOOL WsEditConvertCRtoSymbolChar(MCHAR* pmszData);
// Every U+20AF becomes U+000A; TRUE.
BOOL WsEditConvertSymbolChartoCR(MCHAR* pmszData);
