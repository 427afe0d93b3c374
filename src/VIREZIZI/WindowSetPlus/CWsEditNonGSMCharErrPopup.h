// CWsEditNonGSMCharErrPopup: the warning that handwriting produced
// characters outside the GSM alphabet, a popup without buttons over the
// editor's main window that shows one message and closes at the first
// touch on it; closing switches the warning off for that editor. One
// warning lives at a time: opening another closes the open one first.
//
// Relies on the popup and label widgets, the abstract editor and the
// string resources.
#pragma once

#include "CWsEdit.h"
#include "WsWidget.h"

class CWsEditNonGSMCharErrPopup;

constexpr INT32 NONGSM_POPUP_STYLE = 0x801;  // free size, no buttons
constexpr INT32 NONGSM_STR_TITLE = 427;
constexpr INT32 NONGSM_STR_MESSAGE = 1408;

// Touch listener of the warning's popup window.
class CWsEditNonGSMErrPopupEventAdaptor : public VEZU::CWmTouchEventAdaptor {
 public:
  MEM_DECLARE_OPERATORS()
  explicit CWsEditNonGSMErrPopupEventAdaptor(CWsEditNonGSMCharErrPopup* p) : m_popupInf(p) {}
  BOOL TouchPressed(WmState* pState, const WmEvent& event) override;

 private:
  CWsEditNonGSMCharErrPopup* m_popupInf;
};

// Touch listener of the warning's message label.
class CWsEditNonGSMErrLabelEventAdaptor : public VEZU::CWmTouchEventAdaptor {
 public:
  MEM_DECLARE_OPERATORS()
  explicit CWsEditNonGSMErrLabelEventAdaptor(CWsEditNonGSMCharErrPopup* p) : m_popupInf(p) {}
  BOOL TouchPressed(WmState* pState, const WmEvent& event) override;

 private:
  CWsEditNonGSMCharErrPopup* m_popupInf;
};

class CWsEditNonGSMCharErrPopup : public VEZU::CWmObject {
 public:
  MEM_DECLARE_OPERATORS()
  // Opens the warning over the editor's main window (an open one is closed
  // first); null when it could not be built.
  static CWsEditNonGSMCharErrPopup* Create(VEZU::CWmWindow* pEditor);
  static CWsEditNonGSMCharErrPopup* GetInstance() { return m_pInstance; }

  CWsEditNonGSMCharErrPopup(int style, const WmRect& rect, VEZU::CWmWindow* pEditor);
  ~CWsEditNonGSMCharErrPopup() override;

  BOOL Initialize(int style, const WmRect& rect, VEZU::CWmWindow* pEditor);
  BOOL TouchPressedForPopup(WmState* pState, const WmEvent& event);
  BOOL TouchPressedForLabel(WmState* pState, const WmEvent& event);
  // Closes the warning and switches it off for its editor.
  void Destroy();
  HWIN GetPopupWindow() const { return m_hPopupWin; }
  HWIN GetLabel() const { return m_hLabel; }

 private:
  BOOL TouchClose(const char* who);

  WsEditWindowInfo m_parentEdit;
  HWIN m_hPopupWin;
  HWIN m_hLabel;
  CWsEditNonGSMErrPopupEventAdaptor* m_pNonGSMErrPopupEventAdaptor;
  CWsEditNonGSMErrLabelEventAdaptor* m_pNonGSMErrLabelEventAdaptor;

  static CWsEditNonGSMCharErrPopup* m_pInstance;
};
