// CWsEditArea: the multi-line edit area, as far as the widget foundation
// calls it: its text and cursor, and appending text at the cursor.
//
// Relies on the window manager core.
#pragma once

#include "CWsEdit.h"
#include "WsWidget.h"

constexpr int WS_EDITAREA_TEXT_MAX = 1024;  // UCS-2 units the editor holds

constexpr INT32 EDITAREA_STYLE_CRSKIP = 0x00000200;  // no line-break symbol in the symbol choosers

class CWsEditArea : public CWsEdit, public VEZU::CWmWindow, public VEZU::CWmWindowListener {
 public:
  MEM_DECLARE_OPERATORS()
  CWsEditArea(INT32 windowType, WmScreen screen, HWIN hParent, INT32 style, const WmRect& rect);
  ~CWsEditArea() override;

  // Inserts UCS-2 text at the cursor and moves the cursor behind it; FALSE
  // (nothing changed) for a null text or when it does not fit.
  BOOL AppendText(const MCHAR* text);
  const MCHAR* GetText() const { return m_text; }
  int GetCursorPos() const { return m_cursor; }
  // Whether the cursor is on the first or the last line of the text (lines
  // end at line feeds); a list lets up and down keys stay with the area
  // while the cursor can still move that way.
  BOOL IsCursorInFirstLine() const {
    for (int i = 0; i < m_cursor && i < m_length; i++)
      if (m_text[i] == 0x000A) return FALSE;
    return TRUE;
  }
  BOOL IsCursorInLastLine() const {
    for (int i = m_cursor; i < m_length; i++)
      if (m_text[i] == 0x000A) return FALSE;
    return TRUE;
  }

 protected:
  MCHAR m_text[WS_EDITAREA_TEXT_MAX + 1];
  int m_length;
  int m_cursor;
};
