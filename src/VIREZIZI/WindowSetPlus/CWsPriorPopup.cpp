// The priority-popup table of the ten screens (CWsPriorPopup.h).
//
// Relies on nothing beyond its header.
#include "CWsPriorPopup.h"

CWsPriorPopup::Entry CWsPriorPopup::m_table[SCREEN_MAX] = {
    {-1, 0}, {-1, 0}, {-1, 0}, {-1, 0}, {-1, 0}, {-1, 0}, {-1, 0}, {-1, 0}, {-1, 0}, {-1, 0}};

namespace {
bool ScreenOk(WmScreen s) { return s >= SCREEN_0 && s < SCREEN_MAX; }
}  // namespace

void CWsPriorPopup::InitPriorPopupMgr() {
  for (Entry& e : m_table) e = Entry{-1, 0};
}

void CWsPriorPopup::SetPriorPopupMain(WmScreen screen, HWIN hWin) {
  if (ScreenOk(screen)) m_table[screen].hWinMain = hWin;
}

HWIN CWsPriorPopup::GetPriorPopupMain(WmScreen screen) {
  return ScreenOk(screen) ? m_table[screen].hWinMain : -1;
}

int CWsPriorPopup::GetPriorPopupCount(WmScreen screen) {
  return ScreenOk(screen) ? m_table[screen].count : 0;
}
