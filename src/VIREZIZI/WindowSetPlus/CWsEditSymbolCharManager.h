// CWsEditSymbolCharManager: the editors' line-break symbol and symbol
// table. The editors never hold a line feed: a line break is the symbol
// U+20AF, converted from and to line feeds where text enters or leaves an
// editor. The manager also owns the table of single symbols and text
// emoticons that the symbol popups offer, and marks the symbols an
// editor's style, input option or character mode forbids.
//
// Relies on the abstract editor (CWsEdit) and the UCS-2 string functions.
#pragma once

#include "CWsEdit.h"
#include "WsWidget.h"

constexpr MCHAR EDIT_LINEBREAK_SYMBOL = 0x20AF;  // a line break inside the editors
constexpr int SYMBOL_NUMBER_MAX = 53;            // single symbols of the table
constexpr int SYMBOL_TEXTEMOTICON_MAX = 36;      // default text emoticons
constexpr int SYMBOL_CHARINFO_MAX = 104;         // records of the shared table
constexpr int SYMBOL_STRING_MAX = 6;             // characters of a record, terminator included

typedef struct tagEDITSYMBOLSTRINGINFO {
  int index;
  MCHAR symbolString[SYMBOL_STRING_MAX];
  BOOL bSymbol;  // TRUE: a single symbol; FALSE: a text emoticon
} WsEditSymbolStringInfo;

class CWsEditSymbolCharManager : public VEZU::CWmObject {
 public:
  // Replaces every line feed of the terminated text by U+20AF in place;
  // TRUE. NULL is the ASSERT report "pmszData" (TRUE all the same: there is
  // nothing to convert).
  static BOOL ConvertCRtoSymbolChar(MCHAR* pmszData);
  // Replaces every U+20AF by a line feed in place; TRUE (NULL as above).
  static BOOL ConvertSymbolChartoCR(MCHAR* pmszData);

  // Rebuilds the shared table for the editor behind the window and marks
  // its forbidden symbols in the caller's flags (one int per record,
  // cleared by the caller). TRUE.
  BOOL InitSymbolCharInfo(HWIN hWinEdit, int* pDisabledFlags);
  // Marks the symbols the editor forbids (flag 1). TRUE.
  BOOL DisableSymbols(HWIN hWinEdit, int* pDisabledFlags);
  // Every one of the first 53 records of the table whose first character
  // is in the terminated string gets flag 1.
  static void DisableSymbolsByEditMode(const MCHAR* pDisabledChar, int* pDisabledFlags);
  static BOOL IsFileNameSymbolDisabledSymbolChar(MCHAR ch);

  // The shared table (104 records).
  static const WsEditSymbolStringInfo* GetSymbolCharInfo() { return m_SymbolCharInfo; }

  static const MCHAR m_defaultSymbol[SYMBOL_NUMBER_MAX + 1];
  static const MCHAR m_defaultTextEmoticon[SYMBOL_TEXTEMOTICON_MAX][SYMBOL_STRING_MAX];
  static const MCHAR m_disabledCRSymbol[2];
  static const MCHAR m_disabledMMSSymbol[2];
  static const MCHAR m_disabledRecipientSymbol[2];
  static const MCHAR m_disabledFileNameSymbol[10];
  static const MCHAR m_disabledGsmSymbol[7];
  static const MCHAR m_disabledVolumeName[18];

 private:
  static WsEditSymbolStringInfo m_SymbolCharInfo[SYMBOL_CHARINFO_MAX];
};
