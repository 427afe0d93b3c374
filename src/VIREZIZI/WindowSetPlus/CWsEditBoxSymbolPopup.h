// CWsEditBoxSymbolPopup: the keypad handset's symbol popup, which shows
// nine symbols a page on the keys 1 to 9 below the editor's own text.
// This file holds the page navigation the box, old and emoticon popups
// share: the pages lie in a grid of two columns on a 128- or 240-pixel
// wide screen (five pages) and of three columns on other widths.
//
// Relies on the key codes of the window system.
#pragma once

#include "WsWidget.h"

constexpr int BOXSYMBOL_KEYS_PER_PAGE = 9;
constexpr int BOXSYMBOL_SYMBOL_COUNT = 53;
// Pages of the 53 symbols, nine a page.
constexpr int BOXSYMBOL_PAGE_COUNT =
    (BOXSYMBOL_SYMBOL_COUNT + BOXSYMBOL_KEYS_PER_PAGE - 1) / BOXSYMBOL_KEYS_PER_PAGE;
constexpr int BOXSYMBOL_NARROW_PAGE_COUNT = 5;  // pages reachable on a two-column screen

class CWsEditBoxSymbolPopup {
 public:
  // The page a navigation key leads to from nCurrentSymbolPage: right and
  // left step through the pages, down (and the side key 191) and up (192)
  // move a row; any other key keeps the page.
  static int SetCurrentSymbolPage(int lcdWidth, int code, int totalPageNumber,
                                  int nCurrentSymbolPage);
};
