// CWsEditArea: the multi-line edit area, as far as the widget foundation
// calls it: its text and cursor, and appending text at the cursor.
//
// Relies on the window manager core.
#pragma once

#include "WsWidget.h"

constexpr int WS_EDITAREA_TEXT_MAX = 1024;  // UCS-2 units the editor holds

class CWsEditArea : public VEZU::CWmWindow, public VEZU::CWmWindowListener {
 public:
  MEM_DECLARE_OPERATORS()
  CWsEditArea(INT32 windowType, WmScreen screen, HWIN hParent, INT32 style, const WmRect& rect);
  ~CWsEditArea() override;

  // Inserts UCS-2 text at the cursor and moves the cursor behind it; FALSE
  // (nothing changed) for a null text or when it does not fit.
  BOOL AppendText(const MCHAR* text);
  const MCHAR* GetText() const { return m_text; }
  int GetCursorPos() const { return m_cursor; }

 protected:
  MCHAR m_text[WS_EDITAREA_TEXT_MAX + 1];
  int m_length;
  int m_cursor;
};
