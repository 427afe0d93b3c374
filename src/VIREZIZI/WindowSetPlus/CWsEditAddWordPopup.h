// CWsEditAddWordPopup: the popup in which the user types a word that the
// predictive engine does not know. The editors' user-dictionary mode opens
// it on the left soft key, applications through WsCreateEditFieldAddWord
// and WsCreateEditAreaAddWord (declared here). It holds a one-line edit
// field prefilled with the spelling of the keys being typed; accepting it
// puts the word in place of the editor's composition (cut to the editor's
// room) and adds the whole word to the engine's user dictionary. One popup
// lives at a time (the class-wide instance).
//
// Relies on the popup and edit field widgets, the abstract editor and its
// input-method engine, and the string resources.
#pragma once

#include "CWsEdit.h"
#include "WsWidget.h"

class CWsEditAddWordPopup;

constexpr INT32 ADDWORD_STR_TITLE = 436;
constexpr INT32 ADDWORD_STR_OK = 159;
constexpr INT32 ADDWORD_STR_CANCEL = 153;
constexpr int ADDWORD_TEXT_MAX = 64;          // characters of the word
constexpr INT32 ADDWORD_FIELD_CATEGORY = 33;  // letters and symbols

// Key listener of the popup's edit field.
class CWsAddWordEditEventAdaptor : public VEZU::CWmKeyEventAdaptor {
 public:
  MEM_DECLARE_OPERATORS()
  explicit CWsAddWordEditEventAdaptor(CWsEditAddWordPopup* p) : m_popupInf(p) {}
  BOOL KeyPressed(WmState* pState, const WmEvent& event) override;

 private:
  CWsEditAddWordPopup* m_popupInf;
};

class CWsEditAddWordPopup : public VEZU::CWmObject {
 public:
  MEM_DECLARE_OPERATORS()
  // Opens the popup for the editor window (or re-initialises the open one
  // for it); null when it could not be built.
  static CWsEditAddWordPopup* Create(VEZU::CWmWindow* pEditor);
  static CWsEditAddWordPopup* GetInstance() { return m_pInstance; }

  CWsEditAddWordPopup(int style, const WmRect& rect, VEZU::CWmWindow* pEditor);
  ~CWsEditAddWordPopup() override;

  BOOL Initialize(int style, const WmRect& rect, VEZU::CWmWindow* pEditor);
  BOOL KeyPressedForEditField(WmState* pState, const WmEvent& event);
  // Detaches the popup from its editor and releases its resources.
  void Destroy();
  void ReleaseResource();
  HWIN GetAddWordPopupEditField() const { return m_hWinAddwordEditField; }
  HWIN GetPopupWindow() const { return m_hPopupWin; }

 private:
  // Accepts the field's word into the editor and the dictionary.
  void AcceptWord();
  // The popup goes, the editor gets the focus back with its user
  // dictionary off, and its main window is redrawn. TRUE.
  BOOL Close();
  void DestroyWindows();

  WsEditWindowInfo m_parentEdit;
  HWIN m_hPopupWin;
  HWIN m_hWinAddwordEditField;
  CWsAddWordEditEventAdaptor* m_pAddwordEditEventAdaptor;

  static CWsEditAddWordPopup* m_pInstance;
};

// Turn the editor's user dictionary on and open the add-word popup for an
// edit area or an edit field; FALSE (a REQUIRE report) for a handle that
// is no such editor.
BOOL WsCreateEditAreaAddWord(HWIN hWinEditArea);
BOOL WsCreateEditFieldAddWord(HWIN hWinEditField);
