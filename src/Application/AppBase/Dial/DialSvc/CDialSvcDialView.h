// The model of the number being dialled and its font: the typed
// characters, their displayed form and the cursor with the short and long
// key presses (CDialSvcDialView); the list of dial fonts and the choice of
// the font by orientation and length (CDialSvcDialFont, its base); and the
// drawing context of a pad, on an overlay or on a plain client area
// (CDialSvcDialGC). Both pads derive from CDialSvcDialView.
//
// The displayed string is the typed characters through the idle shell's
// formatter, in UCS-2; every edit rebuilds it, and one cursor (the
// position before which the next character goes) serves both strings.
//
// Relies on the framework's objects, the idle shell's formatter, the
// graphics core (pseudo fonts, text extents), the window core, the
// widgets' simple window, the NV items and the phone status.
#pragma once

#include "DialDefs.h"
#include "DialRsrc.h"
#include "appfw/CMApp.h"
#include "graphics/WmGrpCore.h"

constexpr int DIAL_FONT_LIST_MAX = 12;     // fonts the list holds
constexpr int DIAL_FONT_TABLE_ROWS = 11;   // rows read from one table
constexpr int DIAL_PSEUDO_FONT_KIND = 25;  // the pseudo font of the digits

class CDialSvcDialFont : public CMObject {
 public:
  CDialSvcDialFont();
  ~CDialSvcDialFont() override;

  // Copies the rows after the header (up to the row with id -1, at most 11
  // rows, while the list has room), prepares each and selects the start
  // font of the current orientation.
  void SetFontDial(const DialSvcDialFontInfo* pTable);
  // Adds one font the same way; FALSE when the list is full.
  BOOL AddFontDial(const DialSvcDialFontInfo* pInfo);
  // Empties the list (the pseudo fonts are the graphics core's, shared and
  // kept by it).
  void ClearFontDial();
  // Picks the font for the length of the displayed string.
  void SetCurrentFont(const MCHAR* pmszShown);
  const DialSvcDialFontInfo* GetCurrentFontInfo() const { return m_pFontInfoCurrent; }
  // The current font handle; 0 when there is none.
  HFNT GetFontHandlerCurrent() const;
  int GetFontCount() const { return m_nFontInfo; }
  int GetCurrentStyle() const { return m_nStyleCurrent; }

 protected:
  // Makes the row's pseudo font and measures '#' in it.
  void _SetFontSize(DialSvcDialFontInfo* pInfo);
  // The first font of the current orientation (the first font when none
  // is; -1 for an empty list).
  int _GetIndexFontInfoByHandle() const;
  // The font for a displayed string of `length` characters, walking from
  // the font at `start`.
  int _GetIndexFontInfoByLength(int start, int length) const;
  void __SetIniFont();

 private:
  void Select(int index);
  DialSvcDialFontInfo* m_pFontInfoCurrent;
  int m_nFontInfo;
  int m_nStyleCurrent;
  DialSvcDialFontInfo* m_pFontInfoList[DIAL_FONT_LIST_MAX];
};

class CDialSvcDialView : public CDialSvcDialFont {
 public:
  CDialSvcDialView();
  ~CDialSvcDialView() override;

  // Virtual operations in this order.
  // A simple form for (app, form, item) in hWinParent with the event map;
  // nothing when the pad window exists or the parent is no window.
  virtual BOOL CreatePad(int hWinParent, int app, int form, int item, WmEventMapEntry* pEventMap);
  virtual void DestroyPad();
  virtual void ReFresh();
  virtual void ResumeDialPad();
  virtual void StopDialPad();
  // Called after every edit (the pads' own drawing); nothing here.
  virtual void UpdateDialKey(UINT16 type, UINT16 key);
  virtual void DisplayView();
  virtual void MoveDialCursorFist();
  virtual void MoveDialCursorPrev();
  virtual void MoveDialCursorNext();
  virtual void MoveDialCursorLast();
  virtual void MoveDialCursorUp();
  virtual void MoveDialCursorDown();
  virtual void MoveDialCursorPos(int pos);
  // Called after every cursor move; nothing here.
  virtual void MoveDialCursorAcess();

  // A short (EV_KEY_PRESSED) or long (EV_KEY_LONGPRESSED) press; then the
  // font for the new length and UpdateDialKey.
  void InputDialKey(UINT16 type, UINT16 key);
  // Replaces everything (at most 128 characters); the cursor at the end.
  void SetDialString(const char* pszString);
  void ClearDialKeyAll();
  // Deletes the character before the cursor.
  void ClearDialKey();
  // Inserts at a position; FALSE when full or the position is beyond.
  BOOL AddDialKeyByPos(char key, int pos);
  // Replaces the character before the cursor (the first at position 0).
  void ReplaceDialKey(char key);

  // Copies of the strings, bounded by size (count characters); 0 for a
  // null buffer or a size of 0 or less, else 1.
  int GetInputString(char* pszOut, int size) const;
  int GetShowString(MCHAR* pmszOut, int count) const;
  int GetCursorPos() const { return m_nCursorPos; }
  int GetInputLength() const;
  BOOL IsMaxInput() const { return GetInputLength() >= DIAL_INPUT_LEN_MAX; }
  // The displayed character before the cursor; 0 at position 0.
  MCHAR GetLastInputByMChar() const;
  int GetWndDialPad() const { return m_hWinDialPad; }
  void SetWndDialPad(int hWin) { m_hWinDialPad = hWin; }
  int GetWndParent() const { return m_hWinParent; }
  int GetClientWidth() const { return m_nClientW; }
  int GetClientHeight() const { return m_nClientH; }
  const MCHAR* GetShowStringRef() const { return m_mszShow; }

 protected:
  void SetWndParent(int hWin) { m_hWinParent = hWin; }
  void SetClientSize(int w, int h) {
    m_nClientW = w;
    m_nClientH = h;
  }
  // The current font's characters per line (1 without a font).
  int CharsPerLine() const;

 private:
  void __InputDialShortKey(UINT16 key);
  void __InputDialLongKey(UINT16 key);
  BOOL __IsAvailablePlusKey() const;
  void RebuildShow();
  void SetCursor(int pos);

  int m_hWinParent;
  int m_hWinDialPad;
  char m_szInput[DIAL_INPUT_BUF_SIZE];
  MCHAR m_mszShow[DIAL_INPUT_BUF_SIZE];
  int m_nCursorPos;
  int m_nClientW;
  int m_nClientH;
};

// The drawing context of a pad window, made on first use.
class CDialSvcDialGC : public CMObject {
 public:
  CDialSvcDialGC(int hWinParent, BOOL bOverlay);
  ~CDialSvcDialGC() override;
  // The context; -1 when the window is none (reported) or no context can
  // be made.
  HGC GetDialGC();
  BOOL ShowDialGC();
  // The animation player is never made here: nothing to draw.
  BOOL DrawDialGC() { return FALSE; }
  void DeleteDialGC();
  BOOL IsOverlay() const { return m_bOverlay; }

 private:
  int m_hWinParent;
  BOOL m_bOverlay;
  HGC m_hGC;
};
