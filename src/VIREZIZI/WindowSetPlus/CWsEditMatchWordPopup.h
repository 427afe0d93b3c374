// CWsEditMatchWordPopup: the popup that lists every word the predictive
// input engine matches for the keys being typed in an editor (edit field
// or edit area): a popup titled "T9" with a "Match Word" label and a list
// of the candidates, the engine's current one focused. OK (or the left
// soft key) puts the focused word in place of the editor's current word,
// CLEAR or the right soft key leave it. One popup lives at a time; opening
// it for another editor re-initialises it.
//
// Applications open it through WsCreateEditFieldMatchWord and
// WsCreateEditAreaMatchWord (declared here).
//
// Relies on the popup, label and list widgets, the abstract editor and its
// input-method engine, the style set and the string resources.
#pragma once

#include "CWsEdit.h"
#include "WsWidget.h"

class CWsEditMatchWordPopup;

constexpr INT32 MATCHWORD_POPUP_STYLE = 0x24;  // normal title, two buttons
constexpr int MATCHWORD_TEXT_MAX = 99;         // characters of one word read from the engine
constexpr INT32 MATCHWORD_STR_OK = 186;
constexpr INT32 MATCHWORD_STR_CANCEL = 153;

// Window listener of the popup window: its drawing adds the list's frame.
class CWsMatchWordPopupEventAdaptor : public VEZU::CWmWindowEventAdaptor {
 public:
  MEM_DECLARE_OPERATORS()
  explicit CWsMatchWordPopupEventAdaptor(CWsEditMatchWordPopup* p) : m_popupInf(p) {}
  BOOL Draw(WmState* pState, const WmEvent& event) override;

 private:
  CWsEditMatchWordPopup* m_popupInf;
};

// Key listener of the word list.
class CWsMatchWordListEventAdaptor : public VEZU::CWmKeyEventAdaptor {
 public:
  MEM_DECLARE_OPERATORS()
  explicit CWsMatchWordListEventAdaptor(CWsEditMatchWordPopup* p) : m_popupInf(p) {}
  BOOL KeyPressed(WmState* pState, const WmEvent& event) override;

 private:
  CWsEditMatchWordPopup* m_popupInf;
};

class CWsEditMatchWordPopup : public VEZU::CWmObject {
 public:
  MEM_DECLARE_OPERATORS()
  // Opens the popup over the editor's main window (or re-initialises the
  // live one for this editor and returns it). Null when a new popup could
  // not be built or the engine has no candidates.
  static CWsEditMatchWordPopup* Create(VEZU::CWmWindow* pEditor);
  // The live popup, or null.
  static CWsEditMatchWordPopup* GetInstance() { return m_pInstance; }

  CWsEditMatchWordPopup(int style, const WmRect& rect, VEZU::CWmWindow* pEditor);
  ~CWsEditMatchWordPopup() override;

  BOOL Initialize(int style, const WmRect& rect, VEZU::CWmWindow* pEditor);
  void Destroy();
  void ReleaseResource();
  HWIN GetMatchWordList() const { return m_hWinMatchwordList; }
  HWIN GetPopupWindow() const { return m_hPopupWin; }

  // Listener handlers (through the adaptors): TRUE = consumed.
  BOOL Draw(WmState* pState, const WmEvent& event);
  BOOL KeyPressedForList(WmState* pState, const WmEvent& event);

 private:
  // Closes the popup: its windows go, the editor gets the focus back and
  // its main window is redrawn. TRUE.
  BOOL Close();
  void DestroyWindows();

  WsEditWindowInfo m_parentEdit;
  HWIN m_hPopupWin;
  HWIN m_hWinMatchwordList;
  HWIN m_hWinLabel;
  CWsMatchWordPopupEventAdaptor* m_pMatchWordPopupEventAdaptor;
  CWsMatchWordListEventAdaptor* m_pMatchWordListEventAdaptor;

  static CWsEditMatchWordPopup* m_pInstance;
};

// Open the match-word popup for an edit field or an edit area; FALSE (a
// REQUIRE report) for a handle that is no such editor, or when nothing
// opened.
BOOL WsCreateEditFieldMatchWord(HWIN hWinEditField);
BOOL WsCreateEditAreaMatchWord(HWIN hWinEditArea);
