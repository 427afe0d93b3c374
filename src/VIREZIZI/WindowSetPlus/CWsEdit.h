// CWsEdit: the abstract editor that forms the first part of every edit
// field and edit area (the part in front of the window): the input state
// an editor keeps (input mode and type, letter and character mode,
// category, input option, language), the link to its input-method engine
// and to an on-screen keypad, its text emoticons, and the look-up of the
// editor behind a window handle. This holds what the symbol tables and the
// on-screen keypads read of an editor; the engine start, the text and
// cursor operations belong to the editor's other sources.
//
// Also holds the editor enumerations shared with the keypads and the
// platform's language numbers they use.
//
// Relies on the window manager core and the input-method engine.
#pragma once

#include "WsWidget.h"

class CWsEdit;
class CWsEditField;
class CWsEditArea;
class CWsEditSymbolCharManager;

// Languages of the platform (LocLanguage numbers below LOC_LANG_MAX).
enum LocLanguage : int {
  LOC_KOREAN = 0,
  LOC_LANG_KOREAN = 0,
  LOC_LANG_ENGLISH = 1,
  LOC_LANG_GERMAN = 2,
  LOC_LANG_FRENCH = 3,
  LOC_LANG_GREEK = 12,
  LOC_LANG_CHINESE_S = 31,
  LOC_LANG_CHINESE_T = 32,
  LOC_LANG_MALAY = 44,
  LOC_LANG_INDONESIAN = 45,
  LOC_LANG_VIETNAMESE = 46,
  LOC_LANG_THAI = 47,
  LOC_LANG_PHILIPPINES = 48,
  LOC_LANG_MAX = 49,
  LOC_MAX = 49,
};

enum WsEditInputMode : UINT8 {
  EDIT_INPUTMODE_ALPHA = 0,
  EDIT_INPUTMODE_T9 = 1,
  EDIT_INPUTMODE_CHINESE_Pinyin = 2,
  EDIT_INPUTMODE_CHINESE_S_Stroke = 3,
  EDIT_INPUTMODE_CHINESE_T_Stroke = 4,
  EDIT_INPUTMODE_NUMERIC = 5,
  EDIT_INPUTMODE_SYMBOL = 6,
  EDIT_INPUTMODE_FN = 7,
  EDIT_INPUTMODE_FN_LOCK = 8,
  EDIT_INPUTMODE_QWERTY = 9,
  EDIT_INPUTMODE_ALPHA_SEA = 10,
  EDIT_INPUTMODE_T9_SEA = 11,
  EDIT_INPUTMODE_NUMERIC_SEA = 12,
  EDIT_INPUTMODE_SYMBOL_SEA = 13,
  EDIT_INPUTMODE_MAX = 14,
};

enum WsEditInputType : UINT8 {
  EDIT_INPUTTYPE_NORMAL = 0,
  EDIT_INPUTTYPE_QWERTY = 1,
  EDIT_INPUTTYPE_HARD_QWERTY = 2,
  EDIT_INPUTTYPE_HWR = 3,
  EDIT_INPUTTYPE_HWR_CONTINUOUS = 4,
  EDIT_INPUTTYPE_HWR_FULLSCREEN = 5,
  EDIT_INPUTTYPE_HWR_INDEPENDENT = 6,
  EDIT_INPUTTYPE_MAX = 7,
};

enum WsEditLetterMode : UINT8 {
  EDIT_LETTERMODE_SMALL = 0,
  EDIT_LETTERMODE_SHIFT = 1,
  EDIT_LETTERMODE_CAPITAL = 2,
};

enum WsEditCharacterMode : UINT8 {
  EDIT_CHARACTER_GSM = 0,
  EDIT_CHARACTER_UNICODE = 1,
  EDIT_CHARACTER_AUTOMATIC = 2,
};

enum WsEditInputOption : UINT8 {
  EDIT_INPUTOPTION_NORMAL = 0,
  EDIT_INPUTOPTION_FILENAME = 1,
  EDIT_INPUTOPTION_VOLUMENAME = 2,
  EDIT_INPUTOPTION_EMAILADDRESS = 3,
};

// Fields of the South-East-Asian front end kept by the editor.
enum WsEditSEAMode : UINT8 {
  SEAM_nSEAEngMode = 0,  // non-zero: an English mode of the SEA front end
  SEAM_MAX = 1,
};

// Character category bits (m_category).
constexpr UINT32 EDIT_CATEGORY_ALPHABET = 0x01;
constexpr UINT32 EDIT_CATEGORY_T9 = 0x02;
constexpr UINT32 EDIT_CATEGORY_PINYIN = 0x04;

constexpr UINT16 EDITFIELD_NOTIFY_INPUTSTATE_CHANGED = 0x090A;
constexpr UINT16 EDITAREA_NOTIFY_INPUTSTATE_CHANGED = 0x080B;

constexpr int EDIT_EXTENSION_EMOTICON_MAX = 50;  // editor's own text emoticons
constexpr int EDIT_EMOTICON_CHAR_MAX = 6;        // characters of one, terminator included

// The editor behind a window: the window, its type, the edit field or edit
// area object and its abstract editor part.
struct WsEditWindowInfo {
  VEZU::CWmWindow* pWindow;
  INT32 windowType;
  CWsEditField* pEditField;
  CWsEditArea* pEditArea;
  CWsEdit* pEdit;
};

class CWsEdit {
 public:
  CWsEdit();
  virtual ~CWsEdit();

  // FALSE unless the handle is a live edit field or edit area; else fills
  // the record and returns TRUE.
  static BOOL GetEditWindowInfo(HWIN hWin, WsEditWindowInfo& info);

  // The engine's code of a language ("en", ...), at most 5 characters and
  // a terminator; FALSE (buffer untouched) when the language has no code.
  static BOOL ConvertLanguageID2LanguageString(char* szLang, int langID);

  HWIN GetEditHandle() const { return m_hWin; }

  WsEditInputMode GetInputMode() const { return m_inputMode; }
  void SetInputMode(WsEditInputMode mode) { m_inputMode = mode; }
  WsEditInputType GetInputType() const { return m_inputType; }
  void SetInputType(WsEditInputType type) { m_inputType = type; }
  WsEditLetterMode GetLetterMode() const { return m_letterMode; }
  void SetLetterMode(WsEditLetterMode mode) { m_letterMode = mode; }
  WsEditCharacterMode GetCharacterMode() const { return m_characterMode; }
  void SetCharacterMode(WsEditCharacterMode mode) { m_characterMode = mode; }
  UINT32 GetCategory() const { return m_category; }
  void SetCategory(UINT32 category) { m_category = category; }
  WsEditInputOption GetInputOption() const { return m_inputOption; }
  void SetInputOption(WsEditInputOption option) { m_inputOption = option; }
  int GetLanguage() const { return m_language; }

  // The engine state (NULL until the engine is started).
  void* GetImeState() const { return m_pImeState; }
  BOOL IsInitialized() const { return m_bInit; }

  // A byte of the South-East-Asian front end's fields.
  UINT8* GetSEAMode(WsEditSEAMode field);

  // Inserts text at the cursor; FALSE before the engine is started.
  virtual BOOL InsertText(const MCHAR* pText);

  // The on-screen keypad that drives the editor (-1 none).
  void SetVirtualKeypadWindow(HWIN hWinVirtualKeypad, BOOL bOnVirtualKeypad);
  HWIN GetVirtualKeypadWindow() const { return m_hWinVirtualKeypad; }
  BOOL IsLinkedToVirtualKeyPad() const;
  // With a keypad linked: copies the engine's change bits into the pad's
  // edit-state word and notifies the editor window of the change
  // (EDITFIELD_NOTIFY_INPUTSTATE_CHANGED or EDITAREA_NOTIFY_INPUTSTATE_CHANGED).
  // Without: the REQUIRE report "m_bOnVirtualKeypad", FALSE.
  BOOL SetVirtualKeyStateInfo();

  // Text emoticons offered by the symbol pages.
  BOOL IsEnabledTextEmoticon() const { return m_bEnableTextEmoticon; }
  void EnableTextEmoticon(BOOL bEnable) { m_bEnableTextEmoticon = bEnable; }
  // The editor's own text emoticons (at most 50, 6 characters each), used
  // instead of the default ones: marks them in use and copies `count` of
  // them (a count outside 0..50 is refused with FALSE).
  BOOL SetExtensionEmoticon(const MCHAR (*pTexts)[EDIT_EMOTICON_CHAR_MAX], int count);
  BOOL IsExtensionEmoticonEnabled() const { return m_bUseExtensionEmoticon; }
  int GetCountExtensionEmoticon() const { return m_nExtensionEmoticon; }
  // Clears 50 slots of the caller's array, copies the editor's texts and
  // returns their count.
  int GetExtensionTextEmoticonInfo(MCHAR (*pTexts)[EDIT_EMOTICON_CHAR_MAX]) const;

 protected:
  HWIN m_hWin;
  WsEditInputMode m_inputMode;
  WsEditLetterMode m_letterMode;
  WsEditCharacterMode m_characterMode;
  UINT32 m_category;
  WsEditInputOption m_inputOption;
  WsEditInputType m_inputType;
  BOOL m_bInit;
  int m_language;
  void* m_pImeState;
  CWsEditSymbolCharManager* m_pSymbolCharManager;
  BOOL m_bOnVirtualKeypad;
  HWIN m_hWinVirtualKeypad;
  UINT8 m_nSEAEngMode;
  BOOL m_bEnableTextEmoticon;
  BOOL m_bUseExtensionEmoticon;
  int m_nExtensionEmoticon;
  MCHAR m_extensionEmoticon[EDIT_EXTENSION_EMOTICON_MAX][EDIT_EMOTICON_CHAR_MAX];
};
