// CWsEditField: the single-line edit field, as far as the widget foundation
// calls it: its text and cursor, and appending text at the cursor.
//
// Relies on the window manager core.
#pragma once

#include "CWsEdit.h"
#include "WsWidget.h"

constexpr int WS_EDITFIELD_TEXT_MAX = 1024;  // UCS-2 units the editor holds

constexpr INT32 EDITFIELD_STYLE_MMS = 0x4000;          // no "*" in the symbol choosers
constexpr INT32 EDITFIELD_STYLE_RECIPIENT = 0x100000;  // no ";" in the symbol choosers

class CWsEditField : public CWsEdit, public VEZU::CWmWindow, public VEZU::CWmWindowListener {
 public:
  MEM_DECLARE_OPERATORS()
  CWsEditField(INT32 windowType, WmScreen screen, HWIN hParent, INT32 style, const WmRect& rect);
  ~CWsEditField() override;

  // Inserts UCS-2 text at the cursor and moves the cursor behind it; FALSE
  // (nothing changed) for a null text or when it does not fit.
  BOOL AppendText(const MCHAR* text);
  const MCHAR* GetText() const { return m_text; }
  int GetCursorPos() const { return m_cursor; }

 protected:
  MCHAR m_text[WS_EDITFIELD_TEXT_MAX + 1];
  int m_length;
  int m_cursor;
};
