// CWsEditEmoticonPopup: the keypad handset's text emoticon popup. Like the
// box symbol popup it shows the editor's own text object in a band at its
// top; below it the keys 1 to 9 offer the nine emoticons of a page (":-)"
// and its kin, four pages of the symbol table's 36), with a scroll bar at
// the right that shows the page. OK keeps the text, Cancel restores it.
// Over an edit area it keeps the picture that lay under the area's text
// rectangle when it opened, for whoever wants to draw it back.
//
// Relies on the popup and scroll bar widgets, the text band of the box
// symbol popup (CWsEditBoxSymbolPopup.h), the editors' symbol table, the
// input-method engine, the window bitmaps of the editor symbol file and
// the graphics core's frame-buffer captures.
#pragma once

#include "CWsEditBoxSymbolPopup.h"

class CWsScrollControl;

constexpr INT32 EMOTICON_POPUP_STYLE = 0x24;  // normal with title | two buttons
constexpr int EMOTICON_PAGE_COUNT = 4;
constexpr int EMOTICON_PER_PAGE = 9;
constexpr int EMOTICON_INDEX_BITMAPS = 18;  // key-number pictures 0 to 17
constexpr INT32 EMOTICON_SCROLL_STYLE = 2;
// Keys after which the next drawing covers the whole popup, not only the
// text band.
constexpr UINT16 EMOTICON_KEY_FULL_REDRAW = 1105;

class CWsEditEmoticonPopup : public CWsEditTextBandPopup {
 public:
  // The live popup initialised again for the editor (it first gives the
  // editor it served back its text object and input mode, as Destroy
  // does), or a new one; null when it could not be opened. The popup is
  // as high as WS_SHAPE_EDITAREA_SYMBOL_HEIGHT with its text band for
  // WS_SHAPE_EDITFIELD_BASE_RECT_HEIGHT.
  static CWsEditEmoticonPopup* Create(VEZU::CWmWindow* pParentEditWin);
  static CWsEditEmoticonPopup* GetInstance() { return m_pInstance; }

  BOOL initialize(int style, const WmRect& rcWin, VEZU::CWmWindow* pParentEditWin);
  void Destroy();
  void ReleaseResource();
  BOOL OKSymbolPopup();
  BOOL CancelSymbolPopup();
  // The emoticon entry of a key: clear, "#" (space), 1 to 9, left, right.
  BOOL ProcessKeyEvent(int code, BOOL bLongPress) override;
  // The emoticon text on a key ('1' to '9') of the current page; null.
  const MCHAR* EmoticonOfKey(int code) const;
  CWsScrollControl* GetScroll() const { return m_pSymbolScroll; }
  // The picture under an edit area's text rectangle as it was when the
  // popup opened (null for an edit field, or when it could not be taken).
  const WmBitmap* GetEditBgBitmap() const { return m_pbmEditBgBitmap; }
  // Draws that picture at the rectangle's position of the GC when there is
  // one with 16-bit pixels; FALSE when nothing is drawn.
  BOOL DrawTextBgBitmap(HGC hGC, WmRect rect);

  // Keys: the pages, OK and Cancel are the popup's; the emoticon keys,
  // "#", clear and the cursor keys enter through ProcessKeyEvent; every
  // other key goes on to the editor window's own key handling. After a key
  // the popup draws and shows only its text band and title.
  BOOL KeyPressed(WmState* pState, const WmEvent& event) override;
  BOOL KeyReleased(WmState* pState, const WmEvent& event) override;
  BOOL KeyLongPressed(WmState* pState, const WmEvent& event) override;
  BOOL FocusIn(WmState* pState, const WmEvent& event) override;
  BOOL FocusOut(WmState* pState, const WmEvent& event) override;
  BOOL Draw(WmState* pState, const WmEvent& event) override;
  BOOL Show(WmState* pState, const WmEvent& event) override;
  // The next drawing and showing cover only the text band and the title.
  BOOL IsTextBandOnlyDue() const { return m_bDspTextObjectOnly; }

 private:
  ~CWsEditEmoticonPopup() override;
  void SetTitle();
  // The key's emoticon of the page; a full text takes what fits of it.
  void EnterDigitKey(void* ime, int code) override;
  BOOL DrawEmoticons(HGC hGC);

  // Takes the picture of GetEditBgBitmap from the main window's frame
  // buffer (edit areas only).
  void CaptureEditBackground();
  // What the popup holds for the editor it serves, given back (its popup
  // window, the editor's text object and input mode, the picture, the
  // copy), so that it can be initialised for another one.
  void ReleaseForReuse();
  BOOL IsStillOpen(HWIN hPopup) const override {
    return m_pInstance == this && m_hPopupWin == hPopup;
  }
  const char* CursorNoGcText() const override {
    return "CWsEditEmoticonPopup::cursorTimeout: can't create GC\n";
  }

  CWsScrollControl* m_pSymbolScroll = nullptr;
  WmBitmap* m_pbmEditBgBitmap = nullptr;  // owned
  static CWsEditEmoticonPopup* m_pInstance;
};
