// CWsEditTimeVirtualKeypad: the full-screen digit keypad of a time editor.
// It opens a popup over the client area of the editor's main window holding
// a working copy of the editor (its fields shown apart) and a touch digit
// keypad. Digits typed on the keypad go to the copy as key presses; the
// confirm key copies the copy's values back to the source editor and closes
// the popup; leaving with changed values asks first whether to discard
// them. The object is the key, focus and window listener of its popup and
// goes with it. The source editor relays its focus to the popup while it is
// open.
//
// Relies on the popup (CWsPopup), the touch keypad (CWsKeypad), the time
// editor, the message box, the main window, the screen effects, the
// resource manager's strings and the application sound service.
#pragma once

#include "WsWidget.h"

class CWsEditTimeVirtualKeypad;

// POPUP_STYLE_NORMAL | FREESIZE, and BUTTON_NONE: the popup refuses a style
// without a button kind, and the keypad's own keys do the buttons' work.
constexpr INT32 EDITTIME_VKEYPAD_POPUP_STYLE = 0x8801;
constexpr INT32 EDITTIME_VKEYPAD_TITLE_STYLES = 0x1B00;  // the four title styles of the source
constexpr INT32 EDITTIME_VKEYPAD_KEYPAD_HEIGHT = 147;
constexpr INT32 EDITTIME_VKEYPAD_COPY_HEIGHT = 60;
constexpr INT32 EDITTIME_VKEYPAD_STR_CONFIRM = 72;    // contents of the confirm key
constexpr INT32 EDITTIME_VKEYPAD_STR_DISCARD = 1102;  // the discard question
constexpr int EDITTIME_VKEYPAD_SOFTKEY_COUNT = 4;

// The confirmation box's window listener: the answer goes to the keypad.
class CWsExitPopupNotifyEventAdaptor : public VEZU::CWmWindowEventAdaptor {
 public:
  MEM_DECLARE_OPERATORS()
  explicit CWsExitPopupNotifyEventAdaptor(CWsEditTimeVirtualKeypad* p) : m_pVKeypad(p) {}
  BOOL Notify(WmState* pState, const WmEvent& event) override;
  // A box closed by someone else: the keypad forgets it.
  BOOL Destroy(WmState* pState, const WmEvent& event) override;
  CWsEditTimeVirtualKeypad* m_pVKeypad;
};

class CWsEditTimeVirtualKeypad : public VEZU::CWmKeyEventAdaptor,
                                 public VEZU::CWmFocusEventAdaptor,
                                 public VEZU::CWmWindowEventAdaptor {
 public:
  MEM_DECLARE_OPERATORS()
  // Opens the keypad for a live time editor: the popup's handle, -1 on
  // failure.
  static HWIN CreateEditTimeVirtualKeypad(HWIN hWinEditTime);
  // The time editor inside a keypad popup, -1 when none.
  static HWIN GetEditTimeWindow(HWIN hWinPopup);

  CWsEditTimeVirtualKeypad();
  ~CWsEditTimeVirtualKeypad() override;

  // Hardware keys: left soft key confirms, right soft key leaves. TRUE.
  BOOL KeyPressed(WmState* pState, const WmEvent& event) override;
  BOOL FocusIn(WmState* pState, const WmEvent& event) override;
  BOOL Draw(WmState* pState, const WmEvent& event) override;
  // The keypad's button notifications.
  BOOL Notify(WmState* pState, const WmEvent& event) override;
  BOOL Show(WmState* pState, const WmEvent& event) override;
  // The popup goes: the object lets go of it and is deleted.
  BOOL Destroy(WmState* pState, const WmEvent& event) override;

  HWIN CreateEditTime(HWIN hWinPopup, const WmRect& rc, HWIN hWinSourceEditTime);
  HWIN CreateKeyPad(HWIN hWinPopup, const WmRect& rc);
  BOOL Save();
  BOOL SaveEdittingData();
  BOOL SaveAndExit();
  BOOL ExitWithOutSave();
  BOOL FreeObject();
  BOOL FreeBitmaps();
  BOOL LoadBitmaps();
  void OneTimeInitialize() {}
  int GetFreeObjectSlot() { return 0; }

  // The confirmation box's answer (CWsExitPopupNotifyEventAdaptor).
  void OnExitAnswer(UINT16 code);
  void OnExitBoxGone();

  HWIN GetSourceEditTime() const { return m_hWinSourceEditTime; }
  HWIN GetBaseWindow() const { return m_hWinBaseWindow; }
  HWIN GetWorkingEditTime() const { return m_hWinEditTime; }
  HWIN GetKeypadWindow() const { return m_hWinKeypad; }
  HWIN GetExitMessageBox() const { return m_hWinExitMessageBox; }

 private:
  // Removes the box's listener, destroys the box and deletes the listener.
  void DestroyExitBox();
  // Sends a key press to the working copy; FALSE when it is no key listener.
  BOOL SendKeyToCopy(UINT16 keyCode);

  HWIN m_hWinSourceEditTime;
  HWIN m_hWinBaseWindow;
  HWIN m_hWinEditTime;
  HWIN m_hWinKeypad;
  HWIN m_hWinExitMessageBox;
  WmBitmap* m_pbmSoftKeyNormal[EDITTIME_VKEYPAD_SOFTKEY_COUNT];
  WmBitmap* m_pbmSoftKeyPressed[EDITTIME_VKEYPAD_SOFTKEY_COUNT];
  CWsExitPopupNotifyEventAdaptor* m_pPopupEventAdaptor;
};
