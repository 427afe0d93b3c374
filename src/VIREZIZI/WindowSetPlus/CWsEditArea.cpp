// The multi-line edit area's text and cursor (CWsEditArea.h).
//
// Relies on the window manager core and the text engine.
#include "CWsEditArea.h"

#include <cstring>

#include "wmtext/WmText.h"

CWsEditArea::CWsEditArea(INT32 windowType, WmScreen screen, HWIN hParent, INT32 style,
                         const WmRect& rect)
    : VEZU::CWmWindow(windowType, screen, hParent, "UNKNOWN"), m_text{}, m_length(0), m_cursor(0) {
  VEZU::CWmWindowListener::SetType(LISTENER_TYPE_WINDOW);
  SetClassName("CWsEditArea");
  m_hWin = GetHandle();
  if (GetErrorCode() != E_SUCCESS) return;
  SetWindowRect(rect);
  SetWindowStyle(style);
}

CWsEditArea::~CWsEditArea() {}

BOOL CWsEditArea::AppendText(const MCHAR* text) {
  if (text == nullptr) return FALSE;
  const int n = WmStrlen(text);
  if (n > WS_EDITAREA_TEXT_MAX - m_length) return FALSE;
  memmove(&m_text[m_cursor + n], &m_text[m_cursor], (size_t)(m_length - m_cursor) * sizeof(MCHAR));
  memcpy(&m_text[m_cursor], text, (size_t)n * sizeof(MCHAR));
  m_length += n;
  m_cursor += n;
  m_text[m_length] = 0;
  return TRUE;
}
