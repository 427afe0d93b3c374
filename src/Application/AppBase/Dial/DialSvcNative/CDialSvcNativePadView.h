// The native pad: the dialled number drawn by the dialler itself in the
// current dial font over an overlay window, paged through when it is
// longer than the font's lines, each digit in its own colour (black, a
// gradient between two colours or a table of thirteen), with a blinking
// cursor line, and the cursor moved to a touched character.
//
// The drawing context is made on first draw and released when the pad is
// stopped in overlay mode (a rotation); the cursor timer
// "DialTimerCursorAni" blinks every 500 ms while the pad's parent window
// has the focus of screen 0 and the application processor is awake.
//
// Relies on the dialled-number model, the graphics core, the window core,
// the event timers, the boot manager's sleep state and the NV items.
#pragma once

#include "CDialSvcDialView.h"

constexpr UINT32 DIAL_CURSOR_BLINK_MS = 500;
constexpr MCHAR DIAL_ELLIPSIS = 0x2026;

class CDialSvcNativePadView : public CDialSvcDialView {
 public:
  CDialSvcNativePadView();
  ~CDialSvcNativePadView() override;

  BOOL CreatePad(int hWinParent, int app, int form, int item, WmEventMapEntry* pEventMap) override;
  void ResumeDialPad() override;
  void StopDialPad() override;
  void UpdateDialKey(UINT16 type, UINT16 key) override;
  void DisplayView() override;
  void MoveDialCursorAcess() override;

  // Clears, fills the background, draws the digits and the cursor; reports
  // and draws nothing without a context or a font.
  void DrawDialPad();
  void ShowDialPad();
  void SetOverLay(BOOL bOverlay) { m_bOverlay = bOverlay; }
  void SetFontInfo(const DialSvcDialFontInfo* pTable);
  // EV_TOUCH_PRESSED only: the cursor to the touched character.
  void MoveDialCursorTouch(WmEvent* pEvent);

  // The page of shown characters and the blink state, for the tests.
  int GetFirstShowIndex() const { return m_nPreviousFirstShowIndex; }
  int GetLastShowIndex() const { return m_nPreviousLastShowIndex; }
  BOOL IsCursorTimerRunning() const { return m_hTimerCursor != INVALID_HOBJ; }
  BOOL IsCursorShown() const { return m_bCursorShown; }

 private:
  static void CursorTimerCallback(HTimer hTimer, ULONG param);
  void OnCursorTimer();
  void _SetIndexForShowPage();
  void _DrawInputText(HGC hGC);
  void _DrawCursorLine(HGC hGC, BOOL bVisible);
  void __OnTouchPressed(int x, int y);
  // x of the first column in the context.
  int TextLeft(HGC hGC) const;
  COLOR BackgroundColor() const;
  COLOR DigitColor(int n) const;

  CDialSvcDialGC* m_pCDialSvcDialGC;
  BOOL m_bOverlay;
  int m_nPreviousFirstShowIndex;
  int m_nPreviousLastShowIndex;
  HTimer m_hTimerCursor;
  BOOL m_bCursorShown;
};
