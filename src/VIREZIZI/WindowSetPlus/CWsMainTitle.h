// CWsMainTitle: the title bar of a main window (a child window across its
// top), and CWsMainTitleFactory, which makes the title of the kind a main
// style asks for. Only what the main window calls is declared here: the
// creation, the title's style test, its text, its rectangle and its
// background colours.
//
// Relies on the widget conventions (WsWidget.h).
#pragma once

#include "WsWidget.h"

class CWsMainTitle : public VEZU::CWmWindow, public VEZU::CWmWindowListener {
 public:
  MEM_DECLARE_OPERATORS()
  // Whether this title is of the kind the title bits of a main style ask
  // for (style & 0x3000F).
  BOOL IsStyle(INT32 mainTitleStyle) const;
  // The title text, at most `max` characters and a terminator.
  BOOL GetTitleText(MCHAR* buffer, int max) const;
  BOOL SetTitleText(const MCHAR* text);
  BOOL SetReservedText(const MCHAR* text);
  // Follows the main window's width after a resize.
  BOOL ResizeTitleRect();
  // Background colours for a main window showing the display engine's
  // picture (bDam) or its own.
  BOOL RefreshBgColor(BOOL bDam);
};

class CWsMainTitleFactory {
 public:
  // The title for the main window hMain and its style; null when no title
  // could be made.
  static CWsMainTitle* Create(HWIN hMain, INT32 mainStyle, const MCHAR* text,
                              WsListenerVector* pKeyListeners);
};
