// The dialler's application controller: it builds the main screen's
// model, view and controller, turns the dispatch requests into screens
// (open with or without a number, feed a key, end, redraw) and handles the
// answers of the applications the dialler asked (calls, contacts, settings,
// phone lock, messaging), showing their messages and ending the dialler
// where an answer says so.
//
// Relies on the application framework, the main screen, the key commands,
// the quick search, the dial actions and checks, the application manager,
// the resource tables and strings, the phone status and the flip device.
#pragma once

#include "DialDefs.h"
#include "appfw/CMApp.h"

class CDialMainModel;
class CDialMainView;
class CDialMainController;

class CDialAppController : public CMAppController {
 public:
  // Registers the layout forms and integer items of the dialler.
  explicit CDialAppController(CMEventHandler* pOwner);
  // Deletes the storage choice and the balloon, then the view, the
  // controller and the model.
  ~CDialAppController() override;

  BOOL OnCommand(unsigned long action, int param1, int param2, void* pParam3) override;
  BOOL InitInstance(int, DialDispatchType type);
  BOOL OnResponse(WmEvent* pEvent);
  void OnHide(WmEvent* pEvent);

  CDialMainModel* GetMainModel() const { return m_pDialMainModel; }
  CDialMainView* GetMainView() const { return m_pDialMainView; }
  CDialMainController* GetMainController() const { return m_pDialMainController; }

 private:
  BOOL OpenDialler(const char* pszNumber);
  BOOL InputKey(UINT16 key, UINT16 type);
  // The dialler valid as main application: its handler made current (and
  // a sub-application above it closed); FALSE (logged) without a handler.
  BOOL BringToFront();
  void DrawAndShow();
  void OnContactResponse(const WmControlEvent& c);
  void OnVoiceCallResponse(const WmControlEvent& c);
  void OnVideoCallResponse(const WmControlEvent& c);
  // String 0x160022 to the sub-shell (flip closed) or message 919.
  void CallTextOrOpenFlip();

  CDialMainModel* m_pDialMainModel;
  CDialMainView* m_pDialMainView;
  CDialMainController* m_pDialMainController;
};
