// CWsEditExitMessageBox: the yes/no question the on-screen virtual edit
// pad asks over the main window when the user leaves it. Yes abandons the
// virtual edit (the pad is notified VEDIT_NOTIFY_CANCELED), no returns to
// it. One question lives at a time: a new Create closes the open one.
//
// Relies on the message box widget, the abstract editor (the editor whose
// pad asked) and the string resources.
#pragma once

#include "CWsEdit.h"
#include "WsWidget.h"

class CWsEditExitMessageBox;

constexpr int EXITMESSAGEBOX_STR_TEXT = 1102;
constexpr UINT16 EXITMESSAGEBOX_VEDIT_NOTIFY_CANCELED = 0x2B02;  // VEDIT_NOTIFY_CANCELED

// Key listener of the question's message box. It is a counted listener of
// the window core, shared by the question and the box's key list: the
// question lets go of its count with Release, and the box's list frees it
// when the box window goes. A box destroyed with its main window before the
// question closes thus never holds a freed listener; once released, the
// listener passes every key on.
class CWsExitMessageBoxEditEventAdaptor : public VEZU::CWmKeyEventAdaptor, public VEZU::CWmObject {
 public:
  MEM_DECLARE_OPERATORS()
  explicit CWsExitMessageBoxEditEventAdaptor(CWsEditExitMessageBox* p);
  BOOL KeyPressed(WmState* pState, const WmEvent& event) override;
  BOOL KeyReleased(WmState* pState, const WmEvent& event) override;
  // The question's count goes and the listener forgets the question.
  void Release();

 private:
  CWsEditExitMessageBox* m_messageboxInf;
};

class CWsEditExitMessageBox : public VEZU::CWmObject {
 public:
  MEM_DECLARE_OPERATORS()
  // Closes an open question (its pad forgets it) and asks a new one for
  // the edit window; null when the box could not be made.
  static CWsEditExitMessageBox* Create(VEZU::CWmWindow* pEditWin);
  static CWsEditExitMessageBox* GetInstance() { return m_pInstance; }

  explicit CWsEditExitMessageBox(VEZU::CWmWindow* pEditWin);
  ~CWsEditExitMessageBox() override;

  BOOL Initialize(VEZU::CWmWindow* pEditWin);
  // Closes the box and its listener; the object stays (its owner frees it).
  void Destroy();
  HWIN GetExitMessageBox() const { return m_hMessageBoxWin; }
  BOOL KeyPressedForExitMessageBox(WmState* pState, const WmEvent& event);
  BOOL KeyReleasedForExitMessageBox(WmState* pState, const WmEvent& event);

 private:
  WsEditWindowInfo m_parentEdit;
  HWIN m_hEditWin;  // the editor, looked up again before its pad is used
  HWIN m_hMessageBoxWin;
  CWsExitMessageBoxEditEventAdaptor* m_pExitMessageBoxEditEventAdaptor;

  static CWsEditExitMessageBox* m_pInstance;
};
