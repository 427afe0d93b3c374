// Page navigation of the keypad handset's symbol popups
// (CWsEditBoxSymbolPopup.h).
//
// Relies on the key codes of the window system.
#include "CWsEditBoxSymbolPopup.h"

int CWsEditBoxSymbolPopup::SetCurrentSymbolPage(int lcdWidth, int code, int totalPageNumber,
                                                int nCurrentSymbolPage) {
  const int p = nCurrentSymbolPage;
  if (lcdWidth == 128 || lcdWidth == 240) {
    // Two columns of pages 0 to 4; the sixth page is never reached.
    switch (code) {
      case VK_HP_RIGHT:
        return p >= 4 ? 0 : p + 1;
      case VK_HP_LEFT:
        return p <= 0 ? 4 : p - 1;
      case VK_HP_DOWN:
      case VK_HP_WHEEL_CW:
        return p == 3 ? 1 : p >= 4 ? 0 : p + 2;
      case VK_HP_UP:
      case VK_HP_WHEEL_CCW:
        return p == 0 ? 4 : p == 1 ? 3 : p - 2;
      default:
        return p;
    }
  }
  const int last = totalPageNumber > 0 ? totalPageNumber - 1 : 0;
  switch (code) {
    case VK_HP_RIGHT:
      return p >= last ? 0 : p + 1;
    case VK_HP_LEFT:
      return p <= 0 ? last : p - 1;
    case VK_HP_DOWN:
    case VK_HP_WHEEL_CW:
      return p <= 1 ? p + 3 : p == 2 ? 0 : p - 2;
    case VK_HP_UP:
    case VK_HP_WHEEL_CCW:
      return p == 0 ? 2 : p > 2 ? p - 3 : p + 2;
    default:
      return p;
  }
}
