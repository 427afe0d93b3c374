// CWsVirtualEditPad: the on-screen keyboard window of the touch handset
// (WINDOW_VIRTUALEDITPAD; the full-screen virtual edit derives from it with
// WINDOW_VIRTUALEDIT). This holds the pad's state as its layout manager and
// input modules read it: the linked editor, the copy of the editor's input
// state (input type, mode, letter mode, language, category), the keypad
// rectangle, the pad's own input-method state, its layout and module
// managers, and the texts of the mode, shift and language keys.
//
// Relies on the abstract editor, the layout and module managers and the
// input-method engine.
#pragma once

#include "CWsEdit.h"
#include "WsWidget.h"

class CWsVirtualEditLayoutManager;
class CWsVirtualEditModuleManager;

// What the pad is doing.
enum WsVEState : UINT8 {
  VE_STATE_EDIT = 0,
  VE_STATE_SYMBOL = 1,
  VE_STATE_MENU = 2,
  VE_STATE_ADDWORD = 3,
};

// Symbol page kinds: WsEditSymbolModeType (CWsEdit.h).

// Thai keypad pages.
enum WsEditThaiInputType : UINT8 {
  EDIT_THAI_INPUTTYPE_CONSONANT = 0,
  EDIT_THAI_INPUTTYPE_VOWEL1 = 1,
  EDIT_THAI_INPUTTYPE_VOWEL2 = 2,
};

constexpr int VIRTUALEDIT_METHODSTRING_MAX = 20;  // characters of the mode key's caption

class CWsVirtualEditPad : public VEZU::CWmWindow {
 public:
  MEM_DECLARE_OPERATORS()
  // The window and the pad's initial state; the layout and module managers
  // and the pad's engine state are made here (GetErrorCode is E_FAILURE
  // when one of them could not be made).
  CWsVirtualEditPad(INT32 windowType, WmScreen screen, HWIN hParent, INT32 style,
                    const WmRect& rect);
  ~CWsVirtualEditPad() override;

  // Links the pad to an editor window (an invalid handle unlinks): the
  // previous editor no longer has a keypad, the new one has this pad, and
  // an uninitialised pad takes the editor's language. TRUE.
  BOOL SetEditWindow(HWIN hWinEdit);
  HWIN GetEditWindow() const { return m_hWinEdit; }
  HWIN GetUDBEditWindow() const { return m_hWinUDBEdit; }
  HWIN GetLinkedEditWindow() const { return m_hWinEdit; }
  HWIN GetModeMenuBoxWindow() const { return m_hWinModeMenuBox; }

  // ---- Plain accessors ----
  WsEditInputMode GetInputMode() const { return m_inputMode; }
  WsEditInputType GetInputType() const { return m_inputType; }
  void SetInputType(WsEditInputType type) { m_inputType = type; }
  WsEditLetterMode GetLetterMode() const { return m_letterMode; }
  void SetLetterMode(WsEditLetterMode mode) { m_letterMode = mode; }
  WsEditSymbolModeType GetSymbolType() const { return m_symbolType; }
  void SetSymbolType(WsEditSymbolModeType type) { m_symbolType = type; }
  int GetLayoutSubType() const { return m_layoutSubType; }
  void SetLayoutSubType(int subType) { m_layoutSubType = subType; }
  WsEditCharacterMode GetCharacterMode() const { return m_characterMode; }
  int GetLanguageID() const { return m_languageID; }
  UINT32 GetCategory() const { return m_category; }
  WsEditThaiInputType GetThaiInputType() const { return m_thaiInputType; }
  void SetThaiInputType(WsEditThaiInputType type) { m_thaiInputType = type; }
  int GetThaiSymbolPageNum() const { return m_thaiSymbolPageNum; }
  void SetThaiSymbolPageNum(int page) { m_thaiSymbolPageNum = page; }
  WsVEState GetVEState() const { return m_virtualEditState; }
  void SetVEState(WsVEState state) { m_virtualEditState = state; }
  BOOL IsLetterModeLocked() const { return m_bLetterModeLock; }
  BOOL IsInitialized() const { return m_bInit; }
  BOOL IsEnabledCR() const { return m_bUseCR; }
  void EnableCR(BOOL bUseCR) { m_bUseCR = bUseCR; }
  const WmRect& GetKeypadRect() const { return m_keypadRect; }
  void* GetImeState() const { return m_pVirtualEditIMEState; }
  void* GetImeStateForEditInfo() const;
  CWsVirtualEditLayoutManager* GetLayoutManager() const { return m_pLayoutManager; }
  CWsVirtualEditModuleManager* GetModuleManager() const { return m_pModuleManager; }
  UINT32* GetEditStateBits() { return &m_virtualEditStateBits; }
  WsEditInputType GetLayoutCategory() const { return m_inputType; }
  // The linked editor's abstract part (NULL when no editor is linked).
  CWsEdit* GetEdit() const;

  // Stores the character mode; before the pad's first initialisation that
  // is all. TRUE.
  BOOL SetCharacterModeByCompute(WsEditCharacterMode mode);

  // ---- Texts of the command keys ----
  // The mode key's caption (at most 20 characters and a terminator).
  BOOL GetInputMethodString(MCHAR* pmszMethod);
  // The shift key's caption: "abc", "Abc" or "ABC".
  BOOL GetQwertyShiftButtonString(char* pszShift);
  // The language's engine code, the first two letters upper-cased when
  // asked, at most 5 characters and a terminator.
  BOOL GetInputLanguageString(int languageID, char* pLangChar, BOOL bCapital);
  BOOL GetLocalInputLanguageString(char* pLangChar, BOOL bCapital);
  // TRUE when the first character of the symbol is in the set.
  BOOL IsDisabledSymbolChar(const MCHAR* pDisabledChar, const MCHAR* curChar);

 protected:
  HWIN m_hWinEdit;
  HWIN m_hWinUDBEdit;
  HWIN m_hWinModeMenuBox;
  WmRect m_keypadRect;
  BOOL m_bUseCR;
  BOOL m_bInit;
  BOOL m_bLetterModeLock;
  int m_languageID;
  void* m_pVirtualEditIMEState;
  UINT32 m_virtualEditStateBits;
  WsVEState m_virtualEditState;
  WsEditInputType m_inputType;
  int m_layoutSubType;
  WsEditSymbolModeType m_symbolType;
  WsEditThaiInputType m_thaiInputType;
  int m_thaiSymbolPageNum;
  UINT32 m_inputTypeCategory;
  UINT32 m_category;
  WsEditInputOption m_inputOption;
  WsEditInputMode m_inputMode;
  WsEditLetterMode m_letterMode;
  WsEditCharacterMode m_characterMode;
  CWsVirtualEditLayoutManager* m_pLayoutManager;
  CWsVirtualEditModuleManager* m_pModuleManager;
  WsEditWindowInfo m_editInfo;
};
