// A bitmap touch keypad (CDialSvcTouchKeypad): a table of keys with their
// touch rectangles and bitmaps, drawing of each key's normal, selected or
// disabled picture, hit testing and the current key; and its window
// controller (CDialSvcTouchKeypadController), which turns the keypad
// window's touches into touch commands for a registered callback.
//
// The current key is the one pressed: a release reports it even when the
// finger slid onto another key.
//
// Relies on the framework's window controllers, the widgets' simple
// window, the resource manager's bitmaps, the graphics core, the window
// core, the phone status and the NV items.
#pragma once

#include "CDialSvcDialView.h"
#include "appfw/CMUi.h"

constexpr int DIAL_TOUCH_KEYPAD_KEY_MAX = 20;  // keys of one keypad
constexpr int DIAL_TOUCH_BMP_PATH_SIZE = 256;

// Receives (touch id, touch event type, user value).
typedef void (*DialTouchCommandCallback)(int touchId, int touchType, void* pUserValue);

class CDialSvcTouchKeypad;

class CDialSvcTouchKeypadController : public CMWindowEventController {
 public:
  explicit CDialSvcTouchKeypadController(CDialSvcTouchKeypad* pKeypad);
  ~CDialSvcTouchKeypadController() override = default;

  BOOL OnWinDraw(WmEvent* pEvent);
  BOOL OnWinShow(WmEvent* pEvent);
  BOOL OnWinRotate(WmEvent* pEvent);
  BOOL OnWinHide(WmEvent* pEvent);
  BOOL OnWinTouchPressed(WmEvent* pEvent);
  BOOL OnWinTouchDBPressed(WmEvent* pEvent);
  BOOL OnWinTouchLongPressed(WmEvent* pEvent);
  BOOL OnWinTouchReleased(WmEvent* pEvent);
  BOOL OnWinTouchMove(WmEvent* pEvent);

 private:
  CDialSvcTouchKeypad* m_pKeypad;
};

class CDialSvcTouchKeypad : public CMObject {
 public:
  CDialSvcTouchKeypad();
  ~CDialSvcTouchKeypad() override;

  // A simple form for (app, form, item) in hWinParent, bound to the
  // controller; hidden in landscape. FALSE when it exists or fails.
  BOOL CreateTouchKeypad(int hWinParent, int app, int form, int item);
  // Copies the rows after the header (up to touch id -1 or 20 keys) and
  // keeps the bitmap file's name; FALSE for null arguments or a full list.
  BOOL SetTouchKeypadInfo(const DialSvcTouchKeypadInfo* pKeypadInfo, const char* pszResoucePath);
  void DrawKeypad();
  void ShowKeypad();
  // 1 shows and draws the keypad, 0 hides it; kept as the visible flag.
  void SetKeypadVertical(int bVertical);
  // The first key whose touch rectangle holds the point (left and top
  // inclusive, right and bottom exclusive); -1 (logged) for none.
  int GetTouchIDByCoord(int x, int y) const;
  int GetTouchIDCurrent() const { return m_nTouchIdCurrent; }
  void SetSelectedKeypadByTouchID(int id);
  void SetUnSelectedKeypadByTouchID();
  void SetUnSelectAll(int bRedraw);
  void SetDisableKeypad(int id, int disabledBitmap);
  void SetEnableKeypad(int id, int normalBitmap);
  void RegisterTouchCommandCallback(DialTouchCommandCallback callback, void* pUserValue);
  void OnTouchCommand(int id, int touchType);
  void DestroyTouchKeypad();

  int GetWindow() const { return m_hWinKeypad; }
  BOOL IsVisible() const { return m_bVisible; }
  int GetKeyCount() const { return m_nTouchInfo; }

 private:
  DialSvcTouchKeypadInfo* Find(int id) const;
  // Draws one picture of the bitmap file at the key's place.
  void DrawBitmap(const DialSvcTouchKeypadInfo* pKey, int bitmap);
  COLOR KeypadColor() const;

  int m_hWinKeypad;
  DialSvcTouchKeypadInfo* m_pTouchInfo[DIAL_TOUCH_KEYPAD_KEY_MAX];
  int m_nTouchInfo;
  char m_szBitmapFile[DIAL_TOUCH_BMP_PATH_SIZE];
  CDialSvcDialGC* m_pCDialSvcDialGC;
  CDialSvcTouchKeypadController* m_pController;
  int m_nTouchIdCurrent;
  BOOL m_bVisible;
  DialTouchCommandCallback m_pFuncTouchCommandCallback;
  void* m_pUserValue;
};
