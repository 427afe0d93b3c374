// CWsPriorPopup: the priority-popup table, one entry per screen (the main
// window that carries the screen's priority popups and how many are open).
//
// Relies on the graphics core's screen and handle types.
#pragma once

#include "graphics/WmGrpCore.h"

class CWsPriorPopup {
 public:
  // Every screen to {main window -1, count 0}.
  static void InitPriorPopupMgr();
  static void SetPriorPopupMain(WmScreen screen, HWIN hWin);
  // -1 for none or a screen outside 0..9.
  static HWIN GetPriorPopupMain(WmScreen screen);
  static int GetPriorPopupCount(WmScreen screen);

 private:
  struct Entry {
    HWIN hWinMain;
    int count;
  };
  static Entry m_table[SCREEN_MAX];
};
