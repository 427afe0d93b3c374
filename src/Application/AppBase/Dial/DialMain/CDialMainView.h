// The dialler's main screen: an empty model (CDialMainModel), the main
// view that owns the main window, the pad frame and the touch keypad
// (CDialMainView), and the main controller that receives the main
// window's events and hands keys, focus changes and notifications to the
// key commands (CDialMainController).
//
// Relies on the framework's model-view-controller classes, the pad frame,
// the touch keypad, the quick search, the key commands, the widgets' main
// window, the application manager and the resource tables.
#pragma once

#include "DialDefs.h"
#include "appfw/CMUi.h"

class CDialPadView;
class CDialTouchKeypad;
class CDialMainController;

class CDialMainModel : public CMUiMvcModel {
 public:
  CDialMainModel() = default;
  ~CDialMainModel() override = default;
};

class CDialMainView : public CMUiMvcView {
 public:
  CDialMainView();
  // Resets the key mappings of VK_HP_RIGHTEASY and VK_HP_BUTTON3, deletes
  // the pad frame, the touch keypad and the quick search, then the window.
  ~CDialMainView() override;

  void SetMainView(CDialMainModel* pModel, CDialMainController* pController);
  // The main window (once; 1 when it exists). 0 when the application list
  // refuses the dialler or the window cannot be made.
  BOOL CreateMainWindow();
  // The pad frame and the touch keypad (once each) with their windows.
  void CreateDialView();
  void ShowMainView();
  void ShowMainFirst();
  CDialPadView* GetDiaPadView() const { return m_pCDialPadView; }
  CDialTouchKeypad* GetTouchKeypad() const { return m_pCDialTouchKeypad; }
  CDialMainController* GetMainController() const { return m_pController; }
  void OnHide(int) {}
  void Update(int) override {}

 private:
  CDialMainController* m_pController;
  CDialPadView* m_pCDialPadView;
  CDialTouchKeypad* m_pCDialTouchKeypad;
};

class CDialMainController : public CMUiMvcController {
 public:
  CDialMainController();
  // Deletes the key commands' single instance.
  ~CDialMainController() override;

  BOOL OnWinKeyPressed(WmEvent* pEvent);
  BOOL OnWinKeyLongPressed(WmEvent* pEvent);
  BOOL OnWinKeyReleased(WmEvent* pEvent);
  BOOL OnWinShow(WmEvent* pEvent);
  BOOL OnWinDraw(WmEvent* pEvent);
  BOOL OnWinRotate(WmEvent* pEvent);
  BOOL OnWinFocus(WmEvent* pEvent);
  BOOL OnWinHide(WmEvent* pEvent);
  BOOL OnWinNotify(WmEvent* pEvent);
  BOOL OnWinTouchPressed(WmEvent* pEvent);
  BOOL OnWinTouchDBPressed(WmEvent* pEvent);
  BOOL OnWinTouchLongPressed(WmEvent* pEvent);
  BOOL OnWinTouchFlick(WmEvent* pEvent);
  BOOL OnWinTouchReleased(WmEvent* pEvent);
  BOOL OnWinTouchMove(WmEvent* pEvent);

  // The number to show (an empty one for null).
  void OnSetDialString(const char* pszNumber);
  // A key event for the key commands.
  BOOL InvokeKeyEvent(WmEvent* pEvent);
  // VK_HP_RIGHTEASY ends the dialler; the soft buttons count as handled.
  BOOL __OnActionByKeyEvent(WmEvent* pEvent);

 private:
  CDialPadView* PadView() const;
  BOOL KeyCommand(WmEvent* pEvent);
};
