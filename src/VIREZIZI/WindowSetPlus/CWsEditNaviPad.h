// CWsEditNaviPad: the navigation pad, a thin tooltip strip (WINDOW_TOOLTIP,
// class name "CWsEditNaviPad") of four arrow buttons (left, up, down,
// right) that the on-screen keypad shows just above itself when the user
// presses its cursor-move key, so that the cursor of the linked editor can
// be moved by touch: a tap moves it one step, a long press one larger
// step. The strip paints into the foreground overlay plane, blocks touches
// outside itself while it is shown and hides itself on such a touch.
//
// The keypad (CWsVirtualEditPad::CreateEditNaviPad) creates it on the
// editor's main window, toggles it, moves it (SetPosition, Reload), hands
// it to another editor (ChangeParentEditInfo) and destroys it.
//
// Relies on the tooltip (overlay plane, touch blocking), the touch button,
// the abstract editor with the edit field and edit area cursor moves, the
// resource manager's window bitmaps, the NV item naming the pad's bitmap
// file and the application sound service.
#pragma once

#include "CWsEdit.h"
#include "CWsToolTip.h"
#include "WsWidget.h"

class CWsEditNaviPad;

enum WsEditNaviButton : UINT8 {
  EDIT_NAVIPAD_BUTTON_LEFT = 0,
  EDIT_NAVIPAD_BUTTON_UP = 1,
  EDIT_NAVIPAD_BUTTON_DOWN = 2,
  EDIT_NAVIPAD_BUTTON_RIGHT = 3,
  EDIT_NAVIPAD_BUTTON_MAX = 4,
};

// The window style of the strip (the keypad always uses the edit-area one).
enum WsEditNaviPadStyle : UINT8 {
  NAVIPAD_STYLE_EDITAREA = 0,
  NAVIPAD_STYLE_EDITFIELD = 1,
};

// One arrow button: its window and its two bitmaps (owned).
typedef struct tagEDITNAVIPADBUTTONINFO {
  HWIN m_hWinButton;      // -1 none
  WmBitmap* m_pbmNormal;  // up
  WmBitmap* m_pbmPress;   // pressed
} WsEditNaviButtonInfo;

// Window bitmaps of the pad's file (NV string item 256).
enum WsEditNaviPadBitmap : INT32 {
  NAVIPAD_BMP_LEFT = 0,
  NAVIPAD_BMP_LEFT_PRESSED = 1,
  NAVIPAD_BMP_RIGHT = 3,
  NAVIPAD_BMP_RIGHT_PRESSED = 4,
  NAVIPAD_BMP_UP = 6,
  NAVIPAD_BMP_UP_PRESSED = 7,
  NAVIPAD_BMP_DOWN = 9,
  NAVIPAD_BMP_DOWN_PRESSED = 10,
  NAVIPAD_BMP_BG = 12,
};

constexpr INT32 NAVIPAD_DEFAULT_HEIGHT = 60;     // height of a strip created without a rectangle
constexpr INT32 NAVIPAD_BG_WIDTH = 240;          // the background is scaled to this width
constexpr INT32 NAVIPAD_SOUND_PRESSED = 72;      // effect sound of a pressed or long-pressed arrow
constexpr INT32 NAVIPAD_MERGE_TYPE = 3;          // surface merge of the strip's overlay context
constexpr INT32 NAVIPAD_MERGE_LEVEL = 70;        // ... and its level
constexpr INT32 NAVIPAD_BUTTON_BG_STYLE = 4;     // BUTTON_BGSTYLE_USER_BITMAP
constexpr int NAVIPAD_EDITFIELD_NO_MOVE = 4;     // EDITFIELD_CURSOR_MOVET_MAX: up and down
constexpr COLOR NAVIPAD_OVERLAY_CLEAR = 0xF83F;  // the overlay's transparent key

// The touch listener hung on all four buttons: forwards to the pad.
class CWsEditNaviPadButtonEventAdaptor : public VEZU::CWmTouchEventAdaptor {
 public:
  MEM_DECLARE_OPERATORS()
  explicit CWsEditNaviPadButtonEventAdaptor(CWsEditNaviPad* p) : m_pEditNaviPad(p) {}
  BOOL TouchPressed(WmState* pState, const WmEvent& event) override;
  BOOL TouchReleased(WmState* pState, const WmEvent& event) override;
  BOOL TouchLongPressed(WmState* pState, const WmEvent& event) override;
  CWsEditNaviPad* m_pEditNaviPad;
};

class CWsEditNaviPad : public CWsToolTip {
 public:
  MEM_DECLARE_OPERATORS()
  // A strip on the main window of the editor p_hParentEdit; an all-zero
  // rectangle becomes (0, 0, width of the main window's client area, 60).
  // Reserved by the window set. Null (and no window) when the editor has no
  // main window, or the strip, a button or its listener cannot be made.
  static CWsEditNaviPad* Create(WsEditNaviPadStyle p_style, const WmRect& p_rcWin,
                                HWIN p_hParentEdit);
  // The strip under its main window (use Create).
  CWsEditNaviPad(WmScreen screen, HWIN hWinParent, WsEditNaviPadStyle style, const WmRect& rcWin);
  ~CWsEditNaviPad() override;

  // ---- Listener operations ----
  BOOL Draw(WmState* pState, const WmEvent& event) override;
  BOOL Resize(WmState* pState, const WmEvent& event) override;
  BOOL Show(WmState* pState, const WmEvent& event) override;
  // The touch-blocked notification (a touch outside the strip) hides it.
  BOOL Notify(WmState* pState, const WmEvent& event) override;
  BOOL Rotate(WmState* pState, const WmEvent& event) override;
  BOOL Expose(WmState* pState, const WmEvent& event) override;
  BOOL Hide(WmState* pState, const WmEvent& event) override;

  // The editor, the background and the four buttons; FALSE when a button
  // cannot be made.
  BOOL Initialize(WsEditNaviPadStyle style, const WmRect& rcWin, HWIN hWinParentEdit);
  // The pad moves another editor's cursor from now on. TRUE.
  BOOL ChangeParentEditInfo(HWIN hWinParentEdit);
  // The strip's next rectangle (taken by Reload). TRUE.
  BOOL SetPosition(WmRect rcEditNaviPad);
  // Takes the stored rectangle, lays the buttons out across it and shows
  // the strip; FALSE when the pad has no window.
  BOOL Reload();
  // Hidden; the editor's main window is shown again. TRUE.
  BOOL Hide();
  // Frees the adaptor, the bitmaps, the context and the button windows.
  void ReleaseResource();
  // Loads a button's two bitmaps when not yet loaded (other indices do
  // nothing). TRUE.
  BOOL SetImageforNaviButton(int buttonIndex);

  // The button adaptor's handlers. TRUE, or FALSE for an event that is not
  // on one of the pad's buttons.
  BOOL TouchPressedForNaviButton(WmState* pState, const WmEvent& event);
  BOOL TouchReleasedForNaviButton(WmState* pState, const WmEvent& event);
  BOOL TouchLongPressedForNaviButton(WmState* pState, const WmEvent& event);

  // ---- Read access ----
  HWIN GetButtonWindow(int index) const;
  const WsEditNaviButtonInfo& GetButtonInfo(int index) const { return m_naviButton[index]; }
  HWIN GetParentEditWindow() const { return m_hWinParentEdit; }
  const WsEditWindowInfo& GetParentEditInfo() const { return m_parentEdit; }
  const WmRect& GetBgLabelRect() const { return m_bgLabelRect; }
  const WmRect& GetButtonRect() const { return m_buttonRect; }
  const WmBitmap* GetBgBitmap() const { return m_pBgBmp; }
  HGC GetNaviPadGC() const { return m_hGCNaviPad; }

 private:
  // The button whose window is hWin, EDIT_NAVIPAD_BUTTON_MAX when none.
  int ButtonIndexOf(HWIN hWin) const;
  // The checks every button handler starts with; the button index, or
  // EDIT_NAVIPAD_BUTTON_MAX after a report.
  int CheckButtonEvent(const WmEvent& event);
  // Moves the editor's cursor for one button, short or long; names the
  // handler in the report for an editor of another kind.
  void MoveParentEditCursor(int button, BOOL bLong, const char* szHandler);
  void RedrawAndShow();
  // What the main window's frame held under the strip before the strip and
  // its buttons first drew there: kept while the strip is shown, put back
  // (and freed) when it goes.
  void SaveMainAreaUnderStrip();
  void RestoreMainAreaUnderStrip();

  CWsEditNaviPadButtonEventAdaptor* m_pNaviPadButtonEventAdaptor;
  WsEditWindowInfo m_parentEdit;
  WsEditNaviButtonInfo m_naviButton[EDIT_NAVIPAD_BUTTON_MAX];
  WmBitmap* m_pBgBmp;
  WmRect m_bgLabelRect;
  WmRect m_buttonRect;
  HGC m_hGCNaviPad;
  BOOL m_bIsVisible;
  BOOL m_bIsOutsideFocusRegion;
  // The editor's handle: the editor object is looked up again through it
  // before each move, so a pad that outlives its editor moves nothing.
  HWIN m_hWinParentEdit;
  // The main window's frame under the strip (SaveMainAreaUnderStrip) and
  // where it lies in the main window; null while nothing is kept.
  WmBitmap* m_pbmUnderStrip = nullptr;
  WmRect m_rcUnderStrip = {0, 0, 0, 0};
};
