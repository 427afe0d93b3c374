// CWsVirtualEditPad: the on-screen keyboard window of the touch handset
// (WINDOW_VIRTUALEDITPAD; the full-screen virtual edit derives from it with
// WINDOW_VIRTUALEDIT). The pad is bound to one editor window (an edit field
// or an edit area), keeps a copy of that editor's input state (input type,
// mode, letter mode, language, category), owns the child simple window on
// which the keypad is drawn and touched, and hands the keypad's buttons to
// its layout manager and its touches to the input module of the current
// layout. The editor writes state bits into the pad after each key and the
// pad brings its own state and key labels in step. Three popup menus (input
// mode, input language, keypad layout) change the way of typing.
//
// Relies on the abstract editor, the edit field and edit area, the layout
// and module managers, the menu box, the simple window, the resource
// manager (forms, bitmaps, strings) and the input-method engine.
#pragma once

#include <vector>

#include "CWsEdit.h"
#include "WsListeners.h"
#include "WsSystemForms.h"
#include "WsWidget.h"

class CWsEditExitMessageBox;
class CWsMain;
class CWsMenuBox;
class CWsVirtualEditLayoutManager;
class CWsVirtualEditModuleManager;
class CWsVirtualEditPad;

// What the pad is doing.
enum WsVEState : UINT8 {
  VE_STATE_EDIT = 0,           // typing
  VE_STATE_MODECHG = 1,        // mode menu open
  VE_STATE_LANGCHG = 2,        // language menu open
  VE_STATE_ADDWORD = 3,        // add-word editor in front
  VE_STATE_PREDICTIVE = 4,     //
  VE_STATE_WORDCOMPLETE = 5,   //
  VE_STATE_INPUT_TYPECHG = 6,  // layout list dropped down
  VE_STATE_LAYOUTCHG = 7,      // layout menu open
  VE_STATE_MAX = 8,
};

// The older keypad states (the first four of WsVEState).
enum WsVirtualKeyState : UINT8 {
  VIRTUAL_KEY_STATE_EDIT = 0,
  VIRTUAL_KEY_STATE_MODECHG = 1,
  VIRTUAL_KEY_STATE_LANGCHG = 2,
  VIRTUAL_KEY_STATE_ADDWORD = 3,
  VIRTUAL_KEY_STATE_MAX = 4,
};

// Bit numbers of the state bits the editor writes into the pad after a key.
enum VIRTUALEDITSTATEINFO_BIT : UINT8 {
  VE_STATEBIT_PROCESS_VKEYEVENT = 0,
  VE_STATEBIT_BUFFER_CHANGED = 1,
  VE_STATEBIT_COMPOSITION_BEGIN = 2,
  VE_STATEBIT_COMPOSITION_END = 3,
  VE_STATEBIT_MODE_CHANGED = 4,
  VE_STATEBIT_LANG_CHANGED = 5,
  VE_STATEBIT_CURSOR_MOVED = 6,
  VE_STATEBIT_CAPSMODE_CHANGED = 7,
  VE_STATEBIT_NO_MATCH_WORD = 8,
  VE_STATEBIT_MAX = 9,
};

// Symbol page kinds: WsEditSymbolModeType (CWsEdit.h).

// Thai keypad pages.
enum WsEditThaiInputType : UINT8 {
  EDIT_THAI_INPUTTYPE_CONSONANT = 0,
  EDIT_THAI_INPUTTYPE_VOWEL1 = 1,
  EDIT_THAI_INPUTTYPE_VOWEL2 = 2,
};

// A language the language menu may offer and the system string naming it.
struct WsVitrualEditLanguageInfo {
  UINT8 locLanguage;
  int stringID;
};

constexpr int VIRTUALEDIT_METHODSTRING_MAX = 20;  // characters of the mode key's caption
constexpr int VIRTUALEDIT_BUTTON_MAX = 40;        // entries of the keypad's button table

// Style bit: no control strip wanted.
constexpr INT32 VIRTUALEDITPAD_STYLE_NO_CTRLBOX = 0x4;

// The keypad's layout forms of the system module (WS_FORM_VIRTUALEDIT,
// WS_FORM_VIRTUALEDITPAD) are in WsSystemForms.h.

// ---- Listener adaptors: each forwards to its pad -------------------------------------------
class CWsVirtualEditPadEventAdaptorForMainSimple : public VEZU::CWmWindowEventAdaptor,
                                                   public VEZU::CWmTouchEventAdaptor {
 public:
  MEM_DECLARE_OPERATORS()
  explicit CWsVirtualEditPadEventAdaptorForMainSimple(CWsVirtualEditPad* p) : m_virtualEditInf(p) {}
  BOOL Draw(WmState* pState, const WmEvent& event) override;
  BOOL TouchPressed(WmState* pState, const WmEvent& event) override;
  BOOL TouchReleased(WmState* pState, const WmEvent& event) override;
  BOOL TouchMoved(WmState* pState, const WmEvent& event) override;
  BOOL TouchLongPressed(WmState* pState, const WmEvent& event) override;
  BOOL TouchDoublePressed(WmState* pState, const WmEvent& event) override;
  CWsVirtualEditPad* m_virtualEditInf;
};

class CWsVirtualEditPadEventAdaptorForExternalEdit : public VEZU::CWmWindowEventAdaptor,
                                                     public VEZU::CWmFocusEventAdaptor {
 public:
  MEM_DECLARE_OPERATORS()
  explicit CWsVirtualEditPadEventAdaptorForExternalEdit(CWsVirtualEditPad* p)
      : m_virtualEditInf(p) {}
  BOOL Notify(WmState* pState, const WmEvent& event) override;
  BOOL Destroy(WmState* pState, const WmEvent& event) override;
  BOOL FocusIn(WmState* pState, const WmEvent& event) override;
  BOOL FocusOut(WmState* pState, const WmEvent& event) override;
  CWsVirtualEditPad* m_virtualEditInf;
};

class CWsVirtualEditPadEventAdaptorForModeMenuBox : public VEZU::CWmWindowEventAdaptor {
 public:
  MEM_DECLARE_OPERATORS()
  explicit CWsVirtualEditPadEventAdaptorForModeMenuBox(CWsVirtualEditPad* p)
      : m_virtualEditInf(p) {}
  BOOL Notify(WmState* pState, const WmEvent& event) override;
  CWsVirtualEditPad* m_virtualEditInf;
};

class CWsVirtualEditPadEventAdaptorForLangMenuBox : public VEZU::CWmWindowEventAdaptor {
 public:
  MEM_DECLARE_OPERATORS()
  explicit CWsVirtualEditPadEventAdaptorForLangMenuBox(CWsVirtualEditPad* p)
      : m_virtualEditInf(p) {}
  BOOL Notify(WmState* pState, const WmEvent& event) override;
  CWsVirtualEditPad* m_virtualEditInf;
};

class CWsVirtualEditPadEventAdaptorForLayoutMenuBox : public VEZU::CWmWindowEventAdaptor {
 public:
  MEM_DECLARE_OPERATORS()
  explicit CWsVirtualEditPadEventAdaptorForLayoutMenuBox(CWsVirtualEditPad* p)
      : m_virtualEditInf(p) {}
  BOOL Notify(WmState* pState, const WmEvent& event) override;
  CWsVirtualEditPad* m_virtualEditInf;
};

class CWsVirtualEditPad : public VEZU::CWmWindow,
                          public CWsKeyListener,
                          public CWsFocusListener,
                          public CWsWindowListener {
 public:
  MEM_DECLARE_OPERATORS()
  // ---- Creation ----
  // A keypad window on the parent with the style and rectangle: the pad's
  // own key, focus and window listeners, then the caller's; null (and no
  // window) on any failure.
  static CWsVirtualEditPad* Create(HWIN hWinParent, int style, int rectX, int rectY, int rectW,
                                   int rectH, WsListenerVector* pWinListeners = nullptr);
  // The same in a layout form; module 0 form 21 places the pad by its style
  // (item 2 for style 1, item 1 otherwise) whatever item is given.
  static CWsVirtualEditPad* CreateInForm(HWIN hWinParent, int virtualEditPadStyle, int did,
                                         int form, int item,
                                         WsListenerVector* pWinListeners = nullptr);

  // The window and the pad's initial state, its simple window, engine state
  // and layout and module managers (GetErrorCode is E_FAILURE when the
  // window or the simple window could not be made).
  CWsVirtualEditPad(INT32 windowType, WmScreen screen, HWIN hParent, INT32 style,
                    const WmRect& rect);
  ~CWsVirtualEditPad() override;

  // ---- Window-core operations (slot order) ----
  BOOL OnReloadLayout() override;
  virtual BOOL RefreshMainSoftKey() { return TRUE; }
  // Layout 0 normal, 1 handwriting, 2 continuous handwriting; others
  // nothing. TRUE.
  virtual BOOL ChangeLayout(int layoutID);
  virtual BOOL ResizeForEdit(BOOL) { return TRUE; }
  // Hands the focus on: to the open menu, the add-word field or the editor.
  BOOL FocusIn(WmState* pState, const WmEvent& event) override;
  BOOL Resize(WmState* pState, const WmEvent& event) override;
  // The pad lets go of its editor while both are still windows.
  BOOL Destroy(WmState* pState, const WmEvent& event) override;
  // Copy the input state of the linked edit area or edit field.
  virtual BOOL EditAreaInit();
  virtual BOOL EditFieldInit();
  // Apply the editor's state bits; FALSE when no bit is set or a step fails.
  virtual BOOL EditAreaParseStateBits();
  virtual BOOL EditFieldParseStateBits();

  // The keypad rectangle from the window's size (below the control strip
  // in portrait unless the style is exactly 1). TRUE.
  BOOL Resize();

  // ---- Editor link ----
  // Links the pad to an editor window: the previous editor loses the pad
  // and its adaptor, the new one gets them; an initialised pad re-syncs
  // (EditRefresh), another takes the editor's language. FALSE when the
  // adaptor cannot be taken off the previous editor.
  BOOL SetEditWindow(HWIN hWinEdit);
  HWIN GetEditWindow() const { return m_hWinEdit; }
  HWIN GetUDBEditWindow() const { return m_hWinUDBEdit; }
  HWIN GetMainSimpleWindow() const { return m_hWinMainSimple; }
  HWIN GetModeMenuBoxWindow() const { return m_hWinModeMenuBox; }
  HWIN GetLangMenuBoxWindow() const { return m_hWinLangMenuBox; }
  HWIN GetLayoutMenuBoxWindow() const { return m_hWinLayoutMenuBox; }
  // The linked editor, or the parent editor of an overlay word-completion
  // window whose add-word field the linked editor is.
  HWIN GetLinkedEditWindow() const;

  // ---- Input state (the pad and the editor kept in step) ----
  // The central switch; shiftMode 0xFFFF keeps the letter mode.
  BOOL SetInputModeAndAlphabetMode(WsEditInputType inputType, int inputMode, int shiftMode);
  BOOL SetInputModeByCompute(WsEditInputMode mode);
  BOOL SetInputAlphabetMode(WsEditLetterMode letterMode);
  WsEditLetterMode GetInputAlphabetMode() const { return m_letterMode; }
  BOOL SetInputTypeByCompute(WsEditInputType inputType);
  BOOL SetLanguage(int language);
  // Stores the character mode; after the first initialisation the editor
  // takes it too.
  BOOL SetCharacterModeByCompute(WsEditCharacterMode mode);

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
  WsEditNumericModeType GetNumericModeType() const { return m_numericModeType; }
  int GetLanguageID() const { return m_languageID; }
  UINT32 GetCategory() const { return m_category; }
  UINT32 GetInputTypeCategory() const { return m_inputTypeCategory; }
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
  BOOL IsExitMessageBoxEnabled() const { return m_bEnableExitMessageBox; }
  void EnableExitMessageBox(BOOL b) { m_bEnableExitMessageBox = b; }
  void SetExitMEssageBoxToNull() { m_pExitMessageBox = nullptr; }
  // The exit question the pad asked while it is still open (null once it
  // was answered or replaced).
  CWsEditExitMessageBox* GetExitMessageBox();
  BOOL IsKeyEventSentToEditField() const { return m_bSendKeyToEditField; }
  BOOL IsFirstDrawingBackground() const { return m_bFirstDrawVKeypadBG; }
  void SetFirstDrawingBackground(BOOL b) { m_bFirstDrawVKeypadBG = b; }
  BOOL IsTouchPressed() const { return m_bPressed; }
  BOOL IsExceptionalReleaseRegion() const { return m_bExceptionalReleaseRegion; }
  const WmRect& GetKeypadRect() const { return m_keypadRect; }
  void* GetImeState() const { return m_pVirtualEditIMEState; }
  void* GetImeStateForEditInfo() const;
  CWsVirtualEditLayoutManager* GetLayoutManager() const { return m_pLayoutManager; }
  CWsVirtualEditModuleManager* GetModuleManager() const { return m_pModuleManager; }
  UINT32* GetEditStateBits() { return &m_virtualEditStateBits; }
  WsEditInputType GetLayoutCategory() const { return m_inputType; }
  const MCHAR* GetCompareText() const { return m_mszCompare; }
  // The linked editor's abstract part (NULL when no editor is linked).
  CWsEdit* GetEdit() const;

  // How many of the normal and handwriting layouts the editor allows.
  int GetInputTypeCount() const;
  // How many of alphabet, predictive, numeric and symbol the editor allows.
  int GetCategoryCount() const;
  // FALSE for a password field or a category without letters.
  BOOL IsLanguageSoftKeyEnabled();

  // ---- Texts of the command keys ----
  // The mode key's caption (at most 20 characters and a terminator).
  BOOL GetInputMethodString(MCHAR* pmszMethod);
  // The shift key's caption: "abc", "Abc" or "ABC".
  BOOL GetQwertyShiftButtonString(char* pszShift);
  // The language's engine code, the first two letters upper-cased when
  // asked, at most 5 characters and a terminator.
  BOOL GetInputLanguageString(int languageID, char* pLangChar, BOOL bCapital);
  BOOL GetLocalInputLanguageString(char* pLangChar, BOOL bCapital);
  // The language key's caption of the South-East-Asian keypads.
  BOOL GetLocalInputLanguageStringForSEAsia(MCHAR* pmszLang, BOOL bCapital);
  // TRUE when the first character of the symbol is in the set.
  BOOL IsDisabledSymbolChar(const MCHAR* pDisabledChar, const MCHAR* curChar);
  // Key feedback for the modules. TRUE.
  BOOL SetNormalSoundEffect(int keyIndex);
  BOOL SetQwertySoundEffect(int keyIndex);
  BOOL SetPasswordSoundEffect(int keyIndex);
  BOOL SetVibEffect(int keyIndex);

  // The language id when the language table offers it, else LOC_LANG_MAX;
  // 0 for an id outside 0 to 48.
  static int GetLanguageID(int index);
  static const WsVitrualEditLanguageInfo m_languageInfo[];

  // ---- Editor state synchronisation ----
  // First initialisation from the linked editor (the first draw runs it).
  BOOL EditInit();
  // Re-synchronisation when an initialised pad is linked to another editor.
  BOOL EditRefresh();
  // The full-screen virtual edit's check of its input type.
  BOOL CheckInputType(WsEditInputType inputType);

  // ---- Event handling ----
  // The main simple window.
  BOOL DrawForMainSimple(WmState* pState, const WmEvent& event);
  BOOL TouchPressedForMainSimple(WmState* pState, const WmEvent& event);
  BOOL TouchLongPressedForMainSimple(WmState* pState, const WmEvent& event);
  BOOL TouchReleasedForMainSimple(WmState* pState, const WmEvent& event);
  BOOL TouchMovedForMainSimple(WmState* pState, const WmEvent& event);
  BOOL TouchDoublePressedForMainSimple(WmState* pState, const WmEvent& event);
  // The linked editor.
  BOOL NotifyForEdit(WmState* pState, const WmEvent& event);
  // The linked editor is being destroyed: the pad forgets it.
  BOOL DestroyForEdit(WmState* pState, const WmEvent& event);
  BOOL FocusInForEdit(WmState* pState, const WmEvent& event);
  BOOL FocusOutForEdit(WmState* pState, const WmEvent& event);
  // The menus.
  BOOL NotifyForModeMenuBox(WmState* pState, const WmEvent& event);
  BOOL NotifyForLangMenuBox(WmState* pState, const WmEvent& event);
  BOOL NotifyForLayoutMenuBox(WmState* pState, const WmEvent& event);

  // Delivers a key event of a module to an editor as a keypad key. FALSE.
  BOOL SendEventToEditWindow(HWIN hWinDestEdit, WmState* pState, const WmEvent& event);
  BOOL CreateModeMenuBox();
  // The input languages of the predictive text that the language table
  // offers, in the settings' order; -1 when an item cannot be added.
  BOOL CreateLangMenuBox();
  BOOL CreateLayoutMenuBox();
  // Asks whether the linked editor's changes may go (the exit question).
  // FALSE without a linked editor.
  BOOL CreateExitMsgBox();
  // Re-parses the edit-area state bits and rebuilds the handwriting labels.
  BOOL RefreshHwrArea();
  // The cursor-move key: brings up the navigation pad above the keypad, or
  // toggles it once it exists. FALSE without a linked editor or when the
  // strip cannot be made (CWsEditNaviPad.cpp).
  BOOL CreateEditNaviPad();
  HWIN GetEditNaviPadWindow() const { return m_hWinEditNaviPad; }

 protected:
  // The end of Create for the pad and the full-screen edit, with the rules of
  // WsFinishCreate; their listeners go on in the order key, focus, window.
  template <class Pad>
  static Pad* FinishCreate(Pad* p, WsListenerVector* pWinListeners) {
    if (p == nullptr) {
      WsSetNoMemoryError();
      return nullptr;
    }
    if (p->GetErrorCode() != VEZU::CWmObject::E_SUCCESS ||
        !WsAttachListeners(
            p,
            {static_cast<VEZU::CWmKeyListener*>(p), static_cast<VEZU::CWmFocusListener*>(p),
             static_cast<VEZU::CWmWindowListener*>(p)},
            pWinListeners)) {
      WsDiscardFailedWidget(p);
      return nullptr;
    }
    return p;
  }

  BOOL Initialize(INT32 style, const WmRect& rect);
  // The window the state wants focused (a menu, the add-word field or the
  // editor), when it is valid.
  void FocusStateWindow();
  // The editor, when the focus is on the pad or nowhere.
  void FocusEditorIfUnheld();
  // Unregisters the pad from a linked editor that is still a window, hands
  // the engine's cursor back and takes the pad's adaptor off it.
  void ReleaseEditor();
  // No borders: the client area is the whole window.
  void DropBorders();
  // Takes the pad's adaptor, when there is one, off the editor's window and
  // focus listeners.
  void DetachEditAdaptor(VEZU::CWmWindow* pEditWin);
  // The add-word field when it is a valid window, else the linked editor.
  HWIN TargetEditWindow() const;
  // VE_STATE_ADDWORD when an add-word field is open or the editor is an
  // overlay add-word field, else VE_STATE_EDIT.
  WsVEState RestingState() const;
  // Focus back to the add-word field or the editor, the menu hidden and
  // forgotten, the main window redrawn and shown.
  void CloseMenu(HWIN* phWinMenu);
  // An open menu of the kind is destroyed and forgotten.
  void DropMenu(HWIN* phWinMenu);
  // A new menu box on the main window with the kind's adaptor, the pad in
  // the main window's user variable; null when it cannot be made.
  CWsMenuBox* NewMenuBox(CWsMain* pMain, HWIN* phWinMenu, VEZU::CWmWindowEventAdaptor* pAdaptor);
  // A menu without items goes (state VE_STATE_EDIT); else the state shows
  // it is open and it takes the focus and is shown. TRUE.
  BOOL OpenMenu(HWIN* phWinMenu, BOOL bEmpty, WsVEState openState);
  BOOL IsInsideKeypad(int x, int y) const;
  BOOL DrawKeypadBG(HGC hGC);
  // Label refreshes of the state-bit parse.
  void RefreshButtonLabel(int index);
  // The keypad's labels rebuilt for the layout, the given key's selection
  // and pending character kept; the full-screen edit (bVe) also refreshes
  // its soft keys.
  void RebuildLabels(int buttonIndex, BOOL bArea, BOOL bVe);
  // The parse of the editor's state bits: the edit area's or the edit
  // field's variant, the pad's or the full-screen edit's (bVe).
  BOOL ParseStateBits(BOOL bArea, BOOL bVe);
  // A key drawn and shown at once.
  void ShowButtonNow(int index);
  // The navigation pad released from the window set and destroyed; moved
  // to another editor (CWsEditNaviPad.cpp).
  void DestroyEditNaviPad();
  void MoveEditNaviPadTo(HWIN hWinEdit);

  HWIN m_hWinEdit;
  HWIN m_hWinUDBEdit;
  HWIN m_hWinMainSimple;
  HWIN m_hWinComboBox;
  HWIN m_hWinControlButton;
  HWIN m_hWinLangMenuBox;
  HWIN m_hWinModeMenuBox;
  HWIN m_hWinLayoutMenuBox;
  HWIN m_hWinEditNaviPad;
  WmRect m_keypadRect;
  BOOL m_bUseCR;
  BOOL m_bInit;
  BOOL m_bLetterModeLock;
  BOOL m_bPressed;
  BOOL m_bLongPressed;
  BOOL m_bSkipTouchReleased;
  BOOL m_bExceptionalReleaseRegion;
  BOOL m_bSendKeyToEditField;
  BOOL m_bFirstDrawVKeypadBG;
  int m_languageID;
  int m_pshSetLanguageID;
  void* m_pVirtualEditIMEState;
  UINT32 m_virtualEditStateBits;
  WsVEState m_virtualEditState;
  WsEditInputType m_inputType;
  WsEditInputType m_backUpInputType;
  int m_layoutSubType;
  WsEditSymbolModeType m_symbolType;
  BOOL m_bTextEmoticIcon;
  WsEditThaiInputType m_thaiInputType;
  int m_thaiSymbolPageNum;
  UINT32 m_inputTypeCategory;
  UINT32 m_category;
  WsEditInputOption m_inputOption;
  WsEditInputMode m_inputMode;
  WsEditLetterMode m_letterMode;
  WsEditCharacterMode m_characterMode;
  WsEditSmartLetterMode m_smartLetterMode;
  WsEditNumericModeType m_numericModeType;
  BOOL m_bUseCtrlBox;
  BOOL m_bHasCtrlRect;
  WmRect m_controlRect;
  WmRect m_comboboxRect;
  WmRect m_rcControlButton;
  WmRect m_editWinRect;
  int m_comboboxItemCount;
  int m_comboboxSelectedItemIndex;
  int m_menuboxSelectedItemIndex;
  CWsVirtualEditLayoutManager* m_pLayoutManager;
  CWsVirtualEditModuleManager* m_pModuleManager;
  CWsEditExitMessageBox* m_pExitMessageBox;
  BOOL m_bEnableExitMessageBox;
  BOOL m_bFirstTouchEvent;
  MCHAR* m_mszCompare;
  CWsVirtualEditPadEventAdaptorForMainSimple* m_pAdaptorForMainSimple;
  CWsVirtualEditPadEventAdaptorForExternalEdit* m_pAdaptorForExternalEdit;
  CWsVirtualEditPadEventAdaptorForLangMenuBox* m_pAdaptorForLangMenuBox;
  CWsVirtualEditPadEventAdaptorForModeMenuBox* m_pAdaptorForModeMenuBox;
  CWsVirtualEditPadEventAdaptorForLayoutMenuBox* m_pAdaptorForLayoutMenuBox;
  WsEditWindowInfo m_editInfo;
  // The one-character buffer the pad's own engine state edits.
  WCHAR m_imeBuffer[2];
};
