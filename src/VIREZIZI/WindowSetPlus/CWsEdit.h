// CWsEdit: the abstract editor that forms the first part of every edit
// field and edit area (the part in front of the window). It owns the
// editor's input-method engine state and its text buffer, keeps the text
// within the limit of the store it is meant for (characters, GSM 7-bit
// units, SIM bytes or local-code bytes), follows the input mode, type,
// letter mode and language chosen by the user or the application, and
// keeps the cursor, block, clipboard, key-accelerator, colour and popup
// bookkeeping shared by both editors. Drawing and key handling belong to
// the edit field and edit area, which call these operations.
//
// Every "ByCompute" operation works on the stored member alone before the
// engine state is initialised (InitializeImeInfo), and on the engine,
// refreshing the member, afterwards.
//
// Sources: CWsEditText.cpp (life cycle, text, limits, remaining length,
// look-up, SEA settings), CWsEditInputMode.cpp (modes, languages, the
// indicator, the input-mode file), CWsEditCursor.cpp (cursor, blocks,
// clipboard, key accelerator, colours), CWsEdit.cpp (user dictionary,
// popups, emoticons, word-completion data, soft keys, sound, keypad link).
//
// Also holds the editor enumerations shared with the keypads, popups and
// flat functions, and the platform's language numbers they use.
//
// Relies on the window manager core, the input-method engine and text
// objects, the registry files, the NV items and the application sound
// service.
#pragma once

#include "WsWidget.h"
#include "graphics/WmTextObj.h"

class CWsEdit;
class CWsEditField;
class CWsEditArea;
class CWsEditSymbolCharManager;
class CWsEditBoxSymbolPopup;
class CWsEditEmoticonPopup;
class CWsEditPageSymbolPopup;
class CWsEditBoxOldSymbolPopup;
class CWsEditAddWordPopup;
class CWsEditMatchWordPopup;
class CWsEditWordCompletionWindow;
class CWsEditOverlayWordCompletionWindow;
class CWsEditNonGSMCharErrPopup;
class CWsIndicator;
class CObjectInfo;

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

// ---- Mode enumerations ----------------------------------------------------------------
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
  EDIT_INPUTMODE_MAX = 14,  // also: none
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
  EDIT_LETTERMODE_SHIFT = 1,  // next letter capital
  EDIT_LETTERMODE_CAPITAL = 2,
};

enum WsEditSmartLetterMode : UINT8 {
  EDIT_SMART_LETTERMODE_NONE = 0,
  EDIT_SMART_LETTERMODE_WORD = 1,
  EDIT_SMART_LETTERMODE_SENTENCE = 2,
  EDIT_SMART_LETTERMODE_END = 3,
};

enum WsEditCharacterMode : UINT8 {
  EDIT_CHARACTER_GSM = 0,
  EDIT_CHARACTER_UNICODE = 1,
  EDIT_CHARACTER_AUTOMATIC = 2,
};

enum WsEditNumericModeType : UINT8 {
  EDIT_NUMERICMODE_NORMAL = 0,
  EDIT_NUMERICMODE_PHONENUM = 1,
  EDIT_NUMERICMODE_SAT = 2,
  EDIT_NUMERICMODE_DTMF = 3,
  EDIT_NUMERICMODE_PHONENUM_EX = 4,
  EDIT_NUMERICMODE_MAX = 5,
};

enum WsEditSymbolModeType : UINT8 {
  EDIT_SYMBOLMODE_NORMAL = 0,
  EDIT_SYMBOLMODE_TEXTEMOTICON = 1,
  EDIT_SYMBOLMODE_WITH_EDITFIELD = 2,
  EDIT_SYMBOLMODE_PASSWORD = 3,
  EDIT_SYMBOLMODE_SPECIAL_CHAR = 4,
  EDIT_SYMBOLMODE_BMPEMOTICON = 5,
  EDIT_SYMBOLMODE_MAX = 6,
};

// The engine's option codes are the same numbers.
enum WsEditInputOption : UINT8 {
  EDIT_INPUTOPTION_NORMAL = 0,
  EDIT_INPUTOPTION_FILENAME = 1,
  EDIT_INPUTOPTION_VOLUMENAME = 2,
  EDIT_INPUTOPTION_EMAILADDRESS = 3,
  EDIT_INPUTOPTION_MAX = 4,
};

// National language tables of the GSM 7-bit alphabet.
enum GsmLockingShiftType : UINT8 {
  GSM_LOCKINGTBL_DEFAULT = 0,
  GSM_LOCKINGTBL_TURKISH = 1,
  GSM_LOCKINGTBL_SPANISH = 2,
  GSM_LOCKINGTBL_PORTUGUESE = 3,
};
enum GsmSingleShiftType : UINT8 {
  GSM_SINGLETBL_DEFAULT = 0,
  GSM_SINGLETBL_TURKISH = 1,
  GSM_SINGLETBL_SPANISH = 2,
  GSM_SINGLETBL_PORTUGUESE = 3,
};

// Where the English of an SEA mode came from.
enum WsSEAEngMode : UINT8 {
  SEA_ENG_NULL = 0,
  SEA_ENG_FROM_S = 1,     // simplified Chinese
  SEA_ENG_FROM_T = 2,     // traditional Chinese
  SEA_ENG_FROM_THAI = 3,  // Thai
  SEA_ENG_MAX = 4,
};

// Bit n allows input mode n.
typedef UINT32 WsEditCategory;
constexpr WsEditCategory EDITFIELD_CATEGORY_ALLANG = 3199;
constexpr WsEditCategory EDITFIELD_CATEGORY_T9_ALPHA_NUMERIC_SYMBOL = 3171;
constexpr WsEditCategory EDITFIELD_CATEGORY_NUMERIC = 32;
constexpr WsEditCategory EDITFIELD_CATEGORY_ALPHA = 1025;
constexpr WsEditCategory EDITFIELD_CATEGORY_ENGLISH = 3075;
constexpr WsEditCategory EDITFIELD_CATEGORY_T9_NUMERIC = 3107;
constexpr WsEditCategory EDITFIELD_CATEGORY_ENGLISH_NUMERIC = 1057;
constexpr WsEditCategory EDITFIELD_CATEGORY_ALPHA_SYMBOL = 1089;
constexpr WsEditCategory EDITFIELD_CATEGORY_NUMERIC_SYMBOL = 96;
constexpr WsEditCategory EDITFIELD_CATEGORY_NUMERIC_SAT = 32;
constexpr WsEditCategory EDITFIELD_CATEGORY_ALPHA_NUMERIC_SYMBOL = 1121;
constexpr WsEditCategory EDITAREA_CATEGORY_ALLANG = 3199;
constexpr WsEditCategory EDITAREA_CATEGORY_T9_ALPHA_NUMERIC_SYMBOL = 3171;
constexpr WsEditCategory EDITAREA_CATEGORY_NUMERIC = 32;
constexpr WsEditCategory EDITAREA_CATEGORY_ALPHA = 1025;
constexpr WsEditCategory EDITAREA_CATEGORY_ENGLISH = 3075;
constexpr WsEditCategory EDITAREA_CATEGORY_T9_NUMERIC = 3107;
constexpr WsEditCategory EDITAREA_CATEGORY_ENGLISH_NUMERIC = 1057;
constexpr WsEditCategory EDITAREA_CATEGORY_ALPHA_SYMBOL = 1089;
constexpr WsEditCategory EDITAREA_CATEGORY_NUMERIC_SYMBOL = 96;
constexpr WsEditCategory EDITAREA_CATEGORY_NUMERIC_SAT = 32;
constexpr WsEditCategory EDITAREA_CATEGORY_ALPHA_NUMERIC_SYMBOL = 1121;
// What a new editor allows: every mode of ALLANG but traditional stroke.
constexpr WsEditCategory EDIT_CATEGORY_DEFAULT = 3183;

// Bit 0 keypad, bit 1 qwerty, bit 3 handwriting.
typedef UINT32 WsEditInputTypeCategory;

// ---- Engine codes ---------------------------------------------------------------------
constexpr UINT16 INPUTMODE_NUMBER = 0x0100;
constexpr UINT16 INPUTMODE_SYMBOL = 0x0200;
constexpr UINT16 INPUTMODE_T9 = 0x0300;
constexpr UINT16 INPUTMODE_QWERTY = 0x0400;
constexpr UINT16 INPUTMODE_PINIYN = 0x0500;
constexpr UINT16 INPUTMODE_S_STROKE = 0x0600;
constexpr UINT16 INPUTMODE_T_STROKE = 0x0700;
constexpr UINT16 CAPSMODE_SHIFT = 0x01;
constexpr UINT16 CAPSMODE_CAPITAL = 0x02;
constexpr UINT16 CAPSMODE_WORD = 0x10;
constexpr UINT16 CAPSMODE_SENTENCE = 0x20;
constexpr UINT16 CAPSMODE_LOCK = 0x100;

// ---- Settings of the South-East-Asian and Chinese input ------------------------------
enum WsEditSEAMode : UINT8 {
  SEAM_fEnableSymbolMode = 0,
  SEAM_bFocusSelectionList = 1,
  SEAM_bDrawSelectionBox = 2,
  SEAM_bCHNCharSelectMode = 3,
  SEAM_bDrawSpellIndex = 4,
  SEAM_nChnSelectionBoxX = 5,
  SEAM_nSpellIndexStart = 6,
  SEAM_nSpellIndexEnd = 7,
  SEAM_nDrawSpellIndex = 8,
  SEAM_bScrFirstItem = 9,
  SEAM_nScrFirstItemY = 10,
  SEAM_bScrollChanged = 11,
  SEAM_nBackupScrollMax = 12,
  SEAM_nBackupScrollPos = 13,
  SEAM_nScrollHeightOld = 14,
  SEAM_nScrollHeightNew = 15,
  SEAM_bHeightChanged = 16,
  SEAM_nOldHeight = 17,
  SEAM_nNewHeight = 18,
  SEAM_nPrevKeyCode = 19,
  SEAM_hGCSelBox = 20,
  SEAM_bShowSelBox = 21,
  SEAM_bChangeNumberMode = 22,
  SEAM_backupModeForNumber = 23,  // one byte
  SEAM_bInputSymbolInPY = 24,
  SEAM_bProcessIMESpace = 25,
  SEAM_nChnStrokeWordMax = 26,
  SEAM_hWinChnLabel = 27,
  SEAM_nChnSelBoxCharIndex = 28,
  SEAM_rectChnSelBoxX = 29,
  SEAM_nSEAEngMode = 30,  // one byte
  SEAM_bNoLangChange = 31,
  SEAM_bSkipSaveMode = 32,
  SEAM_WsEdiSEAModeMax = 33,
};

// ---- Cursor, colours, accelerator, popups -----------------------------------------------
enum WsEditState : UINT8 {
  EDIT_STATE_FOCUSED = 0,
  EDIT_STATE_NOFOCUSED = 1,
  EDIT_STATE_DISABLED = 2,
  EDIT_STATE_SELECTED = 3,
  EDIT_STATE_MAX = 4,
};

struct WsEditColorInfo {
  COLOR borderBg;
  COLOR borderLine;
  COLOR titleText;
  COLOR inputBoxBg;
  COLOR inputBoxLine;
  COLOR inputBoxLine_Top;
  COLOR inputBoxLine_Middle;
  COLOR inputBoxLine_Bottom;
  COLOR inputText;
  int borderBgOpacity;  // percent
  int inputBoxBgOpacity;
  int titleTextOpacity;
  int inputTextOpacity;
};

struct WsEditKeyAcceleratorInfo {
  HWIN hWin;
  HTimer hAcceleratorTimer;
  int keyCode;  // -1 none
  int count;    // repeats so far, at most 3
  BOOL bEnable;
  BOOL bStarted;
};

// The application's answer to the accelerator's pre-process notification.
enum WsEditAcceleratorTimerControlType : UINT8 {
  EDIT_CONTROL_ACCELERATORTIMER_OPERATE_AND_RESTART = 0,
  EDIT_CONTROL_ACCELERATORTIMER_OPERATE_AND_STOP = 1,
  EDIT_CONTROL_ACCELERATORTIMER_NOTOPERATE_AND_RESTART = 2,
  EDIT_CONTROL_ACCELERATORTIMER_NOTOPERATE_AND_STOP = 3,
  EDIT_CONTROL_ACCELERATORTIMER_MAX = 4,
};

struct WsEditQwertyTimerInfo {
  int keyCode;  // -1 none
  ULONG old;
  ULONG previous;
  ULONG current;
};

enum WsEditPopupID : UINT8 {
  ID_SYMBOL_POPUP = 0,
  ID_EMOTICON_POPUP = 1,
  ID_PAGE_SYMBOL_POPUP = 2,
  ID_OLD_SYMBOL_POPUP = 3,
  ID_ADDWORD_POPUP = 4,
  ID_MATCHWORD_POPUP = 5,
};

enum WsEditInitGuideTextDisplayType : UINT8 {
  EDIT_INITGUIDETEXT_DISPLAY_FOCUSOUT = 0,
  EDIT_INITGUIDETEXT_DISPLAY_NONINPUTTEXT = 1,
  EDIT_INITGUIDETEXT_DISPLAY_MAX = 2,
};

// Sliding of the title text.
typedef UINT8 WmAction;
constexpr WmAction WM_ACTION_SLIDING_NONE = 0;
constexpr WmAction WM_ACTION_SLIDING_LEFT = 2;
constexpr WmAction WM_ACTION_SLIDING_LEFTRIGHT = 3;
constexpr WmAction WM_ACTION_SLIDING_UP = 4;

// Handwriting recognition mode of a keypad (the handwriting modules): the
// recogniser an editor runs (CWsEditHwr.cpp).
typedef INT32 WsKeypadHwrRecogMode;
enum : INT32 {
  KEYPAD_HWR_RECOG_CHAR = 0,
  KEYPAD_HWR_RECOG_SENTENCE = 1,
  KEYPAD_HWR_RECOG_CURSIVE = 2,
  KEYPAD_HWR_RECOG_NUM_SYM = 3,
  KEYPAD_HWR_RECOG_NUMBER = 4,
  KEYPAD_HWR_RECOG_ONLY_SYMBOL = 5,
  KEYPAD_HWR_RECOG_SINGLE_NUMBER = 6,
  KEYPAD_HWR_RECOG_SINGLE_SYMBOL = 7,
  KEYPAD_HWR_RECOG_SINGLE_NUMBER_SYMBOL = 8,
  KEYPAD_HWR_RECOG_SIMP_CHN = 9,
  KEYPAD_HWR_RECOG_TRAD_CHN = 10,
  KEYPAD_HWR_RECOG_PINYIN = 11,
  KEYPAD_HWR_RECOG_SINGLE_SIMP_CHN = 12,
  KEYPAD_HWR_RECOG_SINGLE_TRAD_CHN = 13,
  KEYPAD_HWR_RECOG_SINGLE_PINYIN = 14,
  KEYPAD_HWR_RECOG_THAI = 15,
  KEYPAD_HWR_RECOG_SINGLE_THAI = 16,
  KEYPAD_HWR_RECOG_VIETNAMESE = 17,
  KEYPAD_HWR_RECOG_SINGLE_VIETNAMESE = 18,
};
// One continuous handwriting result.
struct WsHwrContResult {
  UINT16 nCand;
  MCHAR cand[10];
};

// Answers of InsertObject.
constexpr int EDITAREA_INSERT_FAIL = 0;
constexpr int EDITAREA_INSERT_SUCCEED = 1;
constexpr int EDITAREA_CUT_AND_INSERT_SUCCEED = 2;

// Notifications sent to the editor's own window.
constexpr UINT16 EDITAREA_NOTIFY_INPUTSTATE_CHANGED = 0x080B;
constexpr UINT16 EDITAREA_NOTIFY_BLOCK_SELECT_ON = 0x080D;
constexpr UINT16 EDITAREA_NOTIFY_BLOCK_SELECT_OFF = 0x080E;
constexpr UINT16 EDITAREA_NOTIFY_PREPROCESS_CKEY_ACCELERATOR = 0x0815;
constexpr UINT16 EDITAREA_NOTIFY_CLEAR_CHAR_BY_ACCELERATOR = 0x0816;
constexpr UINT16 EDITFIELD_NOTIFY_INPUTSTATE_CHANGED = 0x090A;
constexpr UINT16 EDITFIELD_NOTIFY_BLOCK_SELECT_ON = 0x090C;
constexpr UINT16 EDITFIELD_NOTIFY_BLOCK_SELECT_OFF = 0x090D;
constexpr UINT16 EDITFIELD_NOTIFY_PREPROCESS_CKEY_ACCELERATOR = 0x090E;
constexpr UINT16 EDITFIELD_NOTIFY_CLEAR_CHAR_BY_ACCELERATOR = 0x090F;

// The keypad state bits SetVirtualKeyStateInfo writes: VIRTUALEDITSTATEINFO_BIT
// (CWsVirtualEditPad.h).

constexpr int EDIT_EXTENSION_EMOTICON_MAX = 50;  // editor's own text emoticons
constexpr int EDIT_EMOTICON_CHAR_MAX = 6;        // characters of one
constexpr int EDIT_LANGUAGE_CODE_MAX = 5;        // characters of a language code
constexpr int EDIT_IME_HEAP_SIZE = 1600;         // engine state size asked at creation
constexpr UINT32 EDIT_KEYACCELERATOR_START_MS = 400;
constexpr UINT32 EDIT_KEYACCELERATOR_UNIT_MS = 20;
constexpr int EDIT_STRING_ADDWORD_ITEM = 436;  // string of the add-word list item
constexpr int EDIT_STRING_UDB_LEFTSOFTKEY = 438;
constexpr int EDIT_EFFECT_SOUND_FULL = 44;  // text-full warning
// The sound state in which alerts keep quiet during a call.
constexpr UINT32 EDIT_SOUND_STATE_SILENT_ON_CALL = 3;
constexpr int NV_EDIT_INIT_INPUT_MODE = 1112;  // 0 alpha, 1 T9
constexpr char EDIT_INPUTMODE_CONFIG_FILE[] = "/EditInputModeConfig.ini";

// The editor behind a window: the window, its type, the edit area or edit
// field object, and its abstract editor part (both pointers designate the
// same object).
struct WsEditWindowInfo {
  VEZU::CWmWindow* window;
  int type;
  void* pEditObject;
  CWsEdit* edit;
  // The same fields under the names older callers use.
  VEZU::CWmWindow* pWindow;
  INT32 windowType;
  CWsEdit* pEdit;
};

// The application's remaining-length calculator: the number of characters
// that must go (0 when the text fits), the remaining length out.
typedef int (*WsEditRemainLengthCalcFunc)(HWIN hWin, const MCHAR* text, int length, ULONG capacity,
                                          int* remainLength);

// The editor description of the older interface (the Chinese front end's
// and the flat functions'): every editor keeps one, naming its window.
struct tagEDITINFO {
  HWIN hWin;
};
typedef tagEDITINFO WsEditInfo;

// A row of the language table of engine codes.
struct WsEditLanguageInfo {
  int langNum;
  const char* languageCodeString;
};

// The key listener used while the user dictionary is turned on.
class CWsEditUDBKeyEventAdaptor : public VEZU::CWmKeyEventAdaptor {
 public:
  explicit CWsEditUDBKeyEventAdaptor(CWsEdit* pEdit) : m_editInf(pEdit) {}
  BOOL KeyPressed(WmState* pState, const WmEvent& event) override;
  CWsEdit* m_editInf;
};

class CWsEdit {
 public:
  MEM_DECLARE_OPERATORS()
  CWsEdit();
  virtual ~CWsEdit();

  // ---- Operations of the edit field and edit area (they override these;
  // the abstract editor alone refuses them with FALSE) ----
  virtual BOOL DeleteText(int start, int end);
  virtual BOOL CopyObject(BOOL bCut);
  virtual BOOL InsertObject(int index, CObjectInfo* pObject);
  virtual BOOL SetCurTextObject();
  virtual BOOL GetCursorPosByPageConcept(int* pPos);
  virtual BOOL SetEditInitialRect();
  virtual BOOL ABCTimeOut(HWIN hWin);
  virtual BOOL GetCursorPosByTouchEvent(const WmEvent& event, int* pPos, WmObjectType* pType);
  virtual BOOL ChangeInputModeAndIndicator(WsEditInputMode mode);
  virtual BOOL ChangeInputTypeAndIndicator(WsEditInputType type);
  virtual BOOL ChangeLanguageAndIndicator(int langID);
  virtual BOOL SetTitleBitmap(WmPoint* pPtNormal, WmBitmap* pbmNormal, WmPoint* pPtFocused,
                              WmBitmap* pbmFocused);
  virtual BOOL SetTitleTextByCompute(MCHAR* pmszTitle);
  virtual BOOL GetTitleTextByCompute(MCHAR* pmszTitle);
  virtual BOOL SetInitGuideText(MCHAR* pmszText, BOOL bDraw);
  virtual BOOL IsNeededToDisplayInitGuideText();
  virtual BOOL ChangeLetterModeAndIndicator(WsEditLetterMode mode);
  virtual BOOL InsertText(MCHAR* pmszText);
  virtual BOOL SetLetterModeForExternalUse(int mode);
  virtual BOOL SetTextByComputeEx(MCHAR* pmszText);
  virtual BOOL SetLimitLengthAndInitText(int limit);
  virtual BOOL SetEditClientRect();
  virtual BOOL ClearKey(int keyCode, int eventType, BOOL* pbConsumed);
  // Zeroes the four colour records and sets their opacities to 100.
  virtual BOOL InitColorInfo();

  // ================= State, text and length limits (CWsEditText.cpp) =================
  // Plain accessors.
  BOOL IsInitiaized() const { return m_bInit; }
  BOOL IsInitialized() const { return m_bInit; }
  void SetInitiaized(BOOL bInit) { m_bInit = bInit; }
  int GetRemainLength() const { return m_remainLength; }
  // A negative value is refused (REQUIRE "(remainLength>=0)").
  BOOL SetRemainLength(int remainLength);
  int GetLimitLength() const { return m_limitLength; }
  void SetLimitLength(int limit) { m_limitLength = limit; }
  // The language code (at most 5 characters, terminated).
  BOOL GetLanguage(char* szLang) const;
  BOOL SetLanguage(const char* szLang);
  // The stored language code as a language id (English when the table has
  // no row for it).
  int GetLanguage() const;
  void GetGSMTableSpec(GsmLockingShiftType* pLock, GsmSingleShiftType* pSingle) const;
  void SetGSMTableSpec(GsmLockingShiftType lock, GsmSingleShiftType single);
  BOOL IsResized() const { return m_bResized; }
  void SetResized(BOOL b) { m_bResized = b; }
  ULONG GetUserCapacity() const { return m_capacityForUserRemainLengthCalc; }
  void SetUserCapacity(ULONG capacity) { m_capacityForUserRemainLengthCalc = capacity; }
  void SetUserRemainCalcCallback(WsEditRemainLengthCalcFunc func) {
    m_userRemainLengthCalcFunc = func;
  }
  WsEditRemainLengthCalcFunc GetUserRemainCalcCallback() const {
    return m_userRemainLengthCalcFunc;
  }
  void* GetImeState() const { return m_pImeState; }
  BOOL GetHwrDisPredict() const { return m_bHwrDisPredict; }
  void SetHwrDisPredict(BOOL b) { m_bHwrDisPredict = b; }
  int GetBlockStart() const { return m_blockStart; }
  HTEXT GetHText() const { return m_hText; }
  void SetHText(HTEXT hText) { m_hText = hText; }
  WmRect GetDspTextRect() const { return m_dspTextRect; }
  MCHAR* GetTextBuffer() const { return m_pmszData; }
  int GetCursorPos() const { return m_curPos; }
  void SetCursorPos(int pos) { m_curPos = pos; }
  BOOL IsLongPressed() const { return m_bLongPressed; }
  void SetLongPressed(BOOL b) { m_bLongPressed = b; }
  int GetHwrMoveCount() const { return m_nMoveCount_HWR; }
  void IncreaseHwrMoveCount() { m_nMoveCount_HWR++; }
  void InitHwrMoveCount() { m_nMoveCount_HWR = 0; }
  // The modes a keypad returns to when it leaves handwriting.
  WsEditInputMode GetHwrBackupMode() const { return m_hwrBackupMode; }
  void SetHwrBackupMode(WsEditInputMode mode) { m_hwrBackupMode = mode; }
  WsEditInputMode GetHwrBackupModeNumSym() const { return m_hwrBackUpModeNumSym; }
  void SetHwrBackupModeNumSym(WsEditInputMode mode) { m_hwrBackUpModeNumSym = mode; }

  // ================= Handwriting (CWsEditHwr.cpp) =================
  // Starts handwriting for the editor on its keypad (recogniser, engine
  // timer, canvas); FALSE without a keypad window.
  BOOL HwrInit();
  // The first drawing after HwrInit: the engine's pen on the canvas.
  BOOL HwrDraw();
  // Ink of a touch on a writing area (the engine draws and keeps it).
  BOOL HwrTouchPressed(WmState* pState, const WmEvent& event, BOOL bShow);
  BOOL HwrTouchMoved(WmState* pState, const WmEvent& event);
  // Ends the stroke; imeRecogMode is the engine mode to recognise with
  // (-1 keeps the engine's, 0xFFFF the one of the recognition mode).
  BOOL HwrTouchReleased(WmState* pState, const WmEvent& event, int imeRecogMode);
  BOOL HwrTouchLongPressed(WmState* pState, const WmEvent& event);
  BOOL HwrTerminate();
  // The engine's recognition timer: recognises for the editor of hDestWin
  // (or of the keypad hDestWin stands for).
  static BOOL HwrTimeOut(HTimer hTimer, ULONG hDestWin);
  // Recognises the ink and enters the characters as keys of the editor.
  BOOL HwrRecogNApply();
  // Simplified Chinese continuous recognition's corrections of a character.
  MCHAR HwrRecogNPostProc(unsigned short c);
  // Shows the rectangle spanned by two ink points, 6 pixels wider on
  // every side, clipped at 0.
  BOOL HwrOptimalShowGCRectArea(HGC hGC, int x1, int y1, int x2, int y2);
  // The largest and smallest y of the ink points 0 to count - 3.
  void SetHwrLowerInkYCord();
  void SetHwrUpperInkYCord();
  int GetHwrLowerInkYCord() const { return m_hwrLowerYCord; }
  int GetHwrUpperInkYCord() const { return m_hwrUpperYCord; }
  WsKeypadHwrRecogMode GetHwrRecogMode() const { return m_hwrRecogMode; }
  void SetHwrRecogMode(WsKeypadHwrRecogMode mode) { m_hwrRecogMode = mode; }
  int GetHwrRecogLanguage() const { return m_hwrRecogLangID; }
  void SetHwrRecogLanguage(int langID) { m_hwrRecogLangID = langID; }
  BOOL IsHwrInitialized() const { return m_bHWRInitState; }
  void SetHwrInitialized(BOOL b) { m_bHWRInitState = b; }
  BOOL IsHwrAmbigEnabled() const { return m_bHwrAmbigEnabled; }
  void SetHwrAmbigEnabled(BOOL b) { m_bHwrAmbigEnabled = b; }
  int GetNonGSMCharsCount() const { return m_cntNonGSMChars; }
  void SetNonGSMCharsCount(int count) { m_cntNonGSMChars = count; }
  BOOL IsEnabledNonGSMErrorPopup() const { return m_bEnableNonGsm; }
  BOOL GetbHwrDisPredict() const { return m_bHwrDisPredict; }
  void SetbHwrDisPredict(BOOL b) { m_bHwrDisPredict = b; }
  const MCHAR* GetHwrSingleChar() const { return m_hwrSingleChar; }
  const WsHwrContResult* GetHwrContChar() const { return m_hwrContChar; }
  int GetnHwrCandResults() const { return m_nHwrCandResults; }
  int GetnHwrContCharResults() const { return m_nHwrContCharResults; }
  MCHAR* GetHwrSelectedCandiChar() { return m_hwrSelectedCandiChar; }
  int GetHwrCharCount() const { return m_cntHwrChars; }
  const MCHAR* GetHwrNonGSMChar() const { return m_hwrNonGSMChar; }
  int GetConvertCharKeyCode() const { return m_convertCharKeyCode; }
  const WmRect& GetHwrCanvasRect() const { return m_hwrCanvasRect; }
  BOOL IsHWRNewRegion() const { return m_bHWRNewRegion; }
  HTimer GetHwrBlockTimer() const { return m_hTimerBlock; }
  void SetHwrBlockTimer(HTimer hTimer) { m_hTimerBlock = hTimer; }
  HWIN GetEditHandle() const { return m_hWin; }
  // The language an editor's language change left behind (-1 none yet).
  static int GetPreviousLanguage() { return m_previousLanguage; }

  // Starts the engine over the buffer with the stored settings; FALSE when
  // the stored mode is not allowed by the category.
  BOOL InitializeImeInfo();
  // Gives the engine the stored rules of what is typed: the numeric mode
  // type, the input option and the character set (GSM or Unicode).
  void GiveEngineTextRules();

  // Text operations.
  BOOL GetTextByCompute(MCHAR* pmszText, int length);
  BOOL SetTextByCompute(MCHAR* pmszText);
  int GetTextLength();
  BOOL GetTextBlock(MCHAR* pmszText, int start, int length);
  BOOL InsertText(MCHAR* pmszText, int length);
  BOOL AppendText(MCHAR* pmszText, int length);
  BOOL ClearText();
  BOOL ClearCharAtCursorPos();
  BOOL GetImeCursorPos(int* pPos);
  BOOL SetImeCursorPos(int pos);
  BOOL GetCurrentTextRange(int* pStart, int* pEnd);
  // The character itself when it separates words (space . ! ? line feed),
  // else 0.
  static MCHAR IsTabChar(MCHAR ch);

  // Buffer operations.
  BOOL InitBuffer();
  BOOL SetLimitLengthByCompute(int limit);
  BOOL EnableExternBuffer();
  BOOL SetExternBuffer(MCHAR* pmszBuffer, int limit);

  // Limits and the remaining length.
  BOOL ComputeRemainLength();
  // bFullTone FALSE: the engine's "full" error, which belongs to the key
  // that met it, plays no tone (a recount while drawing).
  BOOL ComputeSEACommonRemainLength(BOOL bFullTone = TRUE);
  static int GetRemainLengthByUnicode(HWIN hWin, const MCHAR* pmszData, int length, ULONG capacity,
                                      int* remainLength);
  static int GetRemainLengthByGSMByte(HWIN hWin, const MCHAR* pmszData, int length, ULONG capacity,
                                      int* remainLength);
  static int GetRemainLengthBySimByte(HWIN hWin, const MCHAR* pmszData, int length, ULONG capacity,
                                      int* remainLength);
  static int GetRemainLengthByLCodeByte(HWIN hWin, const MCHAR* pmszData, int length,
                                        ULONG capacity, int* remainLength);
  static int GetLCodeSizeNForSymbol(const MCHAR* mszText, int count);
  static int GetLCodeSizeNForSymbolSEASIA(const MCHAR* mszText, int count, BOOL* pbChinese,
                                          BOOL* pbThai);
  static int DeleteCharacterWithCursorForSEA(MCHAR* pmszText, int cursor, int count);

  // Look-up and settings.
  static BOOL GetEditWindowInfo(HWIN hWin, WsEditWindowInfo& info);
  // The address of the setting's member (null for SEAM_WsEdiSEAModeMax and
  // beyond); one-byte settings read directly, the others through a cast to
  // their type.
  UINT8* GetSEAMode(WsEditSEAMode mode);
  // Stores the value the pointer designates (one byte for
  // SEAM_backupModeForNumber and SEAM_nSEAEngMode, 32 bits for the rest).
  BOOL SetSEAMode(WsEditSEAMode mode, void* pValue);
  CWsIndicator* GetIndicator();
  BOOL SetIndicatorRemainByte(int remain);
  // The focus goes on to hNewFocus: TRUE when that window shows the
  // indicator itself (an editor, a menu box, a message box or a popup) or
  // lies in the word-completion overlay hOverlay (-1 for none), so that the
  // editor left behind leaves the indicator as it is.
  static BOOL FocusKeepsIndicator(HWIN hNewFocus, HWIN hOverlay);
  // The focus went to a window that shows no indicator of its own: the
  // indicator is left without count and input mode, and the editor shows
  // its mode again when it comes back.
  void LeaveIndicator();
  // The editor window is shown: its main window shows the soft keys for
  // editing and, while the editor has the focus, the indicator its count
  // and the input mode Draw left to show.
  void ShowForEdit();
  // A key reaches a text with no room left: only the key that composes goes
  // on composing, in predictive input only "0" (the next candidate). A
  // refused key plays the "full" sound; TRUE when the key is refused.
  BOOL RefuseKeyOfFullText(UINT16 code, BOOL bComposing);

  // ================= Modes and languages (CWsEditInputMode.cpp) =================
  WsEditInputMode GetInputMode() const { return m_inputMode; }
  void SetInputMode(WsEditInputMode mode) { m_inputMode = mode; }
  WsEditLetterMode GetLetterMode() const { return m_letterMode; }
  void SetLetterMode(WsEditLetterMode mode) { m_letterMode = mode; }
  WsEditSmartLetterMode GetSmartLetterMode() const { return m_smartLetterMode; }
  void SetSmartLetterMode(WsEditSmartLetterMode mode) { m_smartLetterMode = mode; }
  WsEditCharacterMode GetCharacterMode() const { return m_characterMode; }
  void SetCharacterMode(WsEditCharacterMode mode) { m_characterMode = mode; }
  WsEditCategory GetCategory() const { return m_category; }
  void SetCategory(WsEditCategory category) { m_category = category; }
  WsEditNumericModeType GetNumericModeType() const { return m_numericModeType; }
  void SetNumericModeType(WsEditNumericModeType type) { m_numericModeType = type; }
  WsEditSymbolModeType GetSymbolModeType() const { return m_symbolModeType; }
  void SetSymbolModeType(WsEditSymbolModeType type) { m_symbolModeType = type; }
  WsEditInputOption GetInputOption() const { return m_inputOption; }
  void SetInputOption(WsEditInputOption option) { m_inputOption = option; }
  WsEditInputType GetInputType() const { return m_inputType; }
  void SetInputType(WsEditInputType type) { m_inputType = type; }
  WsEditInputTypeCategory GetInputTypeCategory() const { return m_inputTypeCategory; }
  void SetInputTypeCategory(WsEditInputTypeCategory c) { m_inputTypeCategory = c; }
  WsEditInputMode GetBackupModeForSymbol() const { return m_backupModeForSymbol; }
  void SetBackupModeForSymbol(WsEditInputMode mode) { m_backupModeForSymbol = mode; }
  void SetSymbolMode(BOOL b) { m_bSymbolMode = b; }
  BOOL IsSymbolMode() const { return m_bSymbolMode; }
  void EnableSymbolMode(BOOL b) { m_fEnableSymbolMode = b; }
  BOOL IsSymbolModeEnabled() const { return m_fEnableSymbolMode; }
  BOOL GetLetterModeLock() const { return m_bLetterModeLock; }
  void SetLetterModeLock(BOOL b) { m_bLetterModeLock = b; }
  BOOL IsIndicatorChanged() const { return m_bIndicatorChanged; }
  void SetIndicatorChanged(BOOL b) { m_bIndicatorChanged = b; }
  BOOL IsNeededToShowIndicator() const { return m_bNeedToShowIndi; }
  void SetNeedToShowIndicator(BOOL b) { m_bNeedToShowIndi = b; }
  BOOL IsIndicatorEnabled() const { return m_bDrawIndicator; }
  void EnableIndicator(BOOL b) { m_bDrawIndicator = b; }

  BOOL SetInputModeByCompute(WsEditInputMode mode);
  WsEditInputMode GetInputModeByCompute();
  static UINT16 ConvertImeInputMode(WsEditInputMode mode);
  WsEditInputMode ConvertEditInputMode(int imeMode);
  static int ConvertImeInputType(WsEditInputType type);
  static WsEditInputType ConvertEditInputType(int imeType);
  static int ConvertImeNumericModeType(WsEditNumericModeType type);
  static WsEditNumericModeType ConvertEditNumericModeType(int imeType);
  BOOL SetInputTypeByCompute(WsEditInputType type);
  WsEditInputType GetInputTypeByCompute();
  BOOL SetNumericModeTypeByCompute(WsEditNumericModeType type);
  BOOL SetCategoryByCompute(WsEditCategory category, BOOL bEnable);
  BOOL SetInputTypeCategoryByCompute(WsEditInputTypeCategory category, BOOL bEnable);
  BOOL SetLetterModeByCompute(WsEditLetterMode mode);
  WsEditLetterMode GetLetterModeByCompute();
  BOOL SetSmartLetterModeByCompute(WsEditSmartLetterMode mode);
  BOOL SetSmartLetterModeByCompute();
  BOOL SetLetterModeLockByCompute(BOOL bLock);
  BOOL SetCharacterModeByCompute(WsEditCharacterMode mode);
  WsEditCharacterMode GetCharacterModeByCompute();
  BOOL SetGSMTableSpecByCompute(GsmLockingShiftType lock, GsmSingleShiftType single);
  BOOL GetGSMTableSpecByCompute(GsmLockingShiftType* pLock, GsmSingleShiftType* pSingle);
  BOOL IsNumericPlusCharInputEnabled();
  BOOL IsMatchWordEnabled();

  static BOOL GetDefaultLanguage(char* szLang);
  static BOOL ConvertLanguageID2LanguageString(char* szLang, int langID);
  static BOOL ConvertLanguageID2LanguageString(char* szLang, int langID, BOOL bUpper);
  static BOOL ConvertLanguageString2LanguageID(const char* szLang, int* pLangID);
  BOOL SetLanguageByCompute(int langID);
  BOOL GetLanguageByCompute(int* pLangID);

  BOOL LoadIndicatorBitmap();
  BOOL ChangeIndicator();
  BOOL ClearIndicatorBitmap();
  BOOL EnableSoftKey(BOOL bEnable);

  static WsEditInputMode ReadInputModeConfig(int windowType);
  static BOOL WriteInputModeConfig(WsEditInputMode mode, int windowType);

  BOOL ChangeInputModeByRightSoftKey();

  // ================= Cursor, blocks, clipboard, accelerator (CWsEditCursor.cpp) =========
  HTimer GetCursorTimer() const { return m_hCursorTimer; }
  void SetCursorTimer(HTimer h) { m_hCursorTimer = h; }
  BOOL IsCursorDisabled() const { return m_bDisabledCursor; }
  void DisableCursor(BOOL b) { m_bDisabledCursor = b; }
  BOOL SetNoFocusDrawCursor(BOOL b) {
    m_bNoFocusDrawCursor = b;
    return TRUE;
  }
  BOOL IsNoFocusDrawCursor() const { return m_bNoFocusDrawCursor; }
  void SetCursorChanaged(BOOL b) { m_bCursorChange = b; }
  BOOL IsCursorChanged() const { return m_bCursorChange; }
  BOOL IsBlocked() const { return m_bBlock; }

  static BOOL DrawCursor(HGC hGC, WmRect textRect, HTEXT hText, WmRect* pCursorRect, BOOL bDraw);
  static BOOL DrawKoreanCursor(HGC hGC, WmRect textRect, HTEXT hText, int compositionLength,
                               WmRect* pCursorRect, BOOL bDraw);
  static BOOL CallbackABCTimeOut(HWIN hWinEdit);
  static ULONG GetTickTime(ULONG tick);
  static BOOL IsTickTimerIsOn(ULONG tick, ULONG ticks);
  BOOL ApplyCurrentLinePositionChange();
  BOOL SetTitleTextSlidingAction(WmAction action);
  WmAction GetTitleTextSlidingAction() const { return m_titleSlidingAction; }
  BOOL SetInitGuideTextDisplayType(WsEditInitGuideTextDisplayType type);
  WsEditInitGuideTextDisplayType GetInitGuideTextDisplayType() const {
    return m_initGuideTextDisplayType;
  }

  BOOL StartBlock();
  BOOL Unblock();
  BOOL GetBlockRange(int* pStart, int* pLength);
  BOOL HasCursorMovedFromBlockStartPos();
  BOOL FixBlockingOnAndOffWhenCursorMoved();
  BOOL ApplyBlockRangeChange();
  BOOL TextSetBlock(HTEXT hText, BOOL bBlock);
  BOOL TextIsBlock(HTEXT hText);
  BOOL Copy();
  BOOL Cut();
  BOOL Paste();
  BOOL Remove();
  BOOL GetClippedText(HTEXT* phText);
  BOOL SetClippedText(HTEXT hText);
  BOOL IsCliped();
  BOOL DeleteClipedText();

  BOOL InitKeyAcceleratorInfo();
  BOOL SetKeyAcceleratorInfo(int keyCode);
  BOOL ResetKeyAcceleratorInfo();
  BOOL IsKeyAcceleratorStarted() const {
    return m_keyAcceleratorInfo.bEnable && m_keyAcceleratorInfo.bStarted;
  }
  BOOL EnableKeyAccelerator(BOOL b) {
    m_keyAcceleratorInfo.bEnable = b;
    return TRUE;
  }
  BOOL IsKeyAcceleratorEnabled() const { return m_keyAcceleratorInfo.bEnable; }
  const WsEditKeyAcceleratorInfo& GetKeyAcceleratorInfo() const { return m_keyAcceleratorInfo; }
  static void KeyAcceleratorTimeOut(HTimer hTimer, ULONG param);

  BOOL SetColorInfo(const WsEditColorInfo* pColorInfo);
  BOOL GetColorInfo(WsEditColorInfo* pColorInfo) const;
  BOOL IsColorSetByUser() const { return m_bSetColorByUser; }

  // ================= Popups, word completion, keypad link (CWsEdit.cpp) =================
  HWIN GetSymbolPopupHandle() const { return m_hWinSymbolPopup; }
  void SetSymbolPopupHandle(HWIN h) { m_hWinSymbolPopup = h; }
  HWIN GetAddwordPopupHandle() const { return m_hWinAddwordPopup; }
  void SetAddwordPopupHandle(HWIN h) { m_hWinAddwordPopup = h; }
  HWIN GetMatchwordPopupHandle() const { return m_hWinMatchwordPopup; }
  void SetMatchwordPopupHandle(HWIN h) { m_hWinMatchwordPopup = h; }
  CWsEditPageSymbolPopup* GetPageSymbolPopup() const { return m_pPageSymbolPopup; }
  CWsEditNonGSMCharErrPopup* GetNonGSMErrPopup() const { return m_pNonGSMErrPopup; }
  CWsEditSymbolCharManager* GetSymbolCharManager() const { return m_pSymbolCharManager; }
  CWsEditWordCompletionWindow* GetWordCompletionWindow() const {
    return m_pEditWordCompletionWindow;
  }
  HWIN GetOverlayWordCompletionWindow() const { return m_hWinWordComp; }
  void SetOverlayWordCompletionWindow(HWIN h) { m_hWinWordComp = h; }
  BOOL GetOnOverlayAddWord() const { return m_bOnAddWord; }
  // Always sets TRUE, whatever is passed.
  void SetOnOverlayAddWord(BOOL) { m_bOnAddWord = TRUE; }
  BOOL IsEnabledTextEmoticon() const { return m_bTextEmoticIcon; }
  void EnableTextEmoticon(BOOL b) { m_bTextEmoticIcon = b; }
  BOOL IsSymbolIndexEnabled() const { return m_bEnableSymbolIndex; }
  void EnableSymbolIndex(BOOL b) { m_bEnableSymbolIndex = b; }
  BOOL IsUdbEnabled() const { return m_bEnableUdb; }
  void EnableUdb(BOOL b) { m_bEnableUdb = b; }
  BOOL IsUdbTurnedOn() const { return m_bSetUdbFlag; }
  void SetUdbTurnOn(BOOL b) { m_bSetUdbFlag = b; }
  const MCHAR* GetLeftSoftKeyText() const { return m_mszLeftSoftText; }
  HWIN GetVirtualKeypadWindow() const { return m_hWinVirtualKeypad; }
  void SetVirtualKeypadKeyEventFlag(BOOL b) { m_bVKeypadKeyEvent = b; }
  BOOL IsVirtualKeypadKeyEvent() const { return m_bVKeypadKeyEvent; }
  void EnableSkipShow(BOOL b) { m_bSkipShow = b; }
  void SetHWRNewRegion(BOOL b) { m_bHWRNewRegion = b; }
  BOOL IsExtensionEmoticonEnabled() const { return m_bUseExtensionEmoticon; }
  int GetCountExtensionEmoticon() const { return m_nExtensionEmoticon; }
  BOOL IsNonGSMErrorPopupEnabled() const { return m_bEnableNonGsm; }
  void EnableNonGSMErrorPopup(BOOL b) { m_bEnableNonGsm = b; }

  BOOL TurnOnUdb(BOOL bOn);
  BOOL UdbStateKeyPressed(WmState* pState, const WmEvent& event);
  BOOL IsUdbUpdateEnabled() const { return m_bEnableUdb && m_bSetUdbFlag; }
  BOOL ProcessUDBEnabled(BOOL bEnable);

  BOOL SetPopupInstance(WsEditPopupID id, void* pPopup);
  BOOL DeletePopupInstance(WsEditPopupID id);
  void* GetPopupInstance(WsEditPopupID id) const;
  HWIN GetRefinedSymbolPopupHandle();
  CWsEditEmoticonPopup* CreateEmoticonPopup();
  BOOL CreateBmpEmoticonPopup() { return TRUE; }
  BOOL EnableBmpEmoticonIndex(BOOL) { return TRUE; }
  BOOL IsSymbolInvalid(const MCHAR* pmszSymbols, MCHAR* pmszFound);

  BOOL SetExtensionEmoticon(const MCHAR (*pTexts)[EDIT_EMOTICON_CHAR_MAX], int count);
  int GetExtensionTextEmoticonInfo(MCHAR (*pTexts)[EDIT_EMOTICON_CHAR_MAX]) const;

  BOOL LoadWordCompData(HWIN hWinControl, WmBitmap* pbmNormal, WmBitmap* pbmFocused);
  BOOL LoadWordCompNextPredictionData(HWIN hWinControl, WmBitmap* pbmNormal, WmBitmap* pbmFocused);
  BOOL AppendAddWordButtonToWordCompList(HWIN hWinControl, WmBitmap* pbmNormal,
                                         WmBitmap* pbmFocused);
  HWIN GetAddWordWindow();
  BOOL IsLinkedToVirtualKeyPad() const;

  static HWIN GetSoftkeyWindow(HWIN hWinEdit);
  BOOL IsSoftKeyBack();
  static BOOL PlayEffectSound();

  // Accepts -1 or a valid window; stores the handle and the link flag.
  BOOL SetVirtualKeypadWindow(HWIN hWinVirtualKeypad, BOOL bOnVirtualKeypad);
  BOOL SetVirtualKeyStateInfo();
  BOOL GetCompositionCharInAlphaMode(MCHAR* pmszChar);
  // The editor's description of the older interface (its window filled in).
  WsEditInfo* GetEditInfo() {
    m_editInfo.hWin = m_hWin;
    return &m_editInfo;
  }

 protected:
  // The editor's window type (WINDOW_EDITFIELD or WINDOW_EDITAREA; 0 when
  // the window is gone).
  INT32 GetEditWindowType() const;
  // The notification code of the editor's kind.
  UINT16 EditNotifyCode(UINT16 areaCode, UINT16 fieldCode) const;
  BOOL SendEditNotify(UINT16 areaCode, UINT16 fieldCode, ULONG param1 = 0, void* pParam3 = nullptr);
  // The editor's window has the focus of its screen.
  BOOL HasScreenFocus() const;
  // The slide-out keyboard's pre-step of a key, for a focused editor (or
  // one in symbol mode): the FN key steps through once, locked and off, the
  // mail key is taken, and the caps-lock and symbol keys enter symbol mode
  // where the mode and the preconfiguration allow it and no text is
  // selected (`bSelection`); `bObjectFocused`: an embedded object holds the
  // focus. The result stands as a pressed key's result.
  BOOL QwertyPreStep(UINT16 type, UINT16 code, BOOL bFocused, BOOL bSelection, BOOL bObjectFocused);
  // The slide-out keyboard's letters in Thai (outside its English mode)
  // and the preconfigured language key, as the engine takes them.
  UINT16 QwertyLanguageKeyCode(UINT16 type, UINT16 code) const;
  // The slide-out keyboard's language key: the language to go back to is
  // kept among those the key switches between, and unless changes are
  // `bBarred` the editor goes between Thai and its Latin letters. The
  // language press flag stays set for the caller to clear once it has
  // redrawn.
  void QwertyLanguageSwitch(BOOL bBarred);
  // The slide-out keyboard's caps-lock key as a mode key: in Thai the
  // letters go to their Latin form (with a capital next), in a Latin form
  // entered from another language capitals lead back to that language's
  // own input. FALSE: the key is an ordinary one here. The word-completion
  // overlay is reloaded with `code` where the mode changes from predictive.
  BOOL QwertyCapsLockSwitch(UINT16 code);
  // The gap-filling helpers of the word-completion loaders.
  BOOL LoadWordCompItems(HWIN hWinControl, WmBitmap* pbmNormal, WmBitmap* pbmFocused,
                         BOOL bPrediction);

  WsEditRemainLengthCalcFunc m_userRemainLengthCalcFunc;
  HWIN m_hWin;
  WsEditInputMode m_inputMode;
  WsEditLetterMode m_letterMode;
  WsEditSmartLetterMode m_smartLetterMode;
  WsEditCharacterMode m_characterMode;
  WsEditCategory m_category;
  WsEditNumericModeType m_numericModeType;
  WsEditSymbolModeType m_symbolModeType;
  WsEditInputOption m_inputOption;
  WsEditInputMode m_backupModeForSymbol;
  WsEditLetterMode m_lastLetterMode;
  WsEditQwertyTimerInfo m_editQwertyTimer;
  WsEditInputType m_inputType;
  WsEditInputTypeCategory m_inputTypeCategory;
  GsmLockingShiftType m_lockType;
  GsmSingleShiftType m_singleType;
  BOOL m_bSetColorByUser;
  WsEditColorInfo m_colorInfo[EDIT_STATE_MAX];
  WsEditKeyAcceleratorInfo m_keyAcceleratorInfo;
  BOOL m_bInit;
  BOOL m_bResized;
  BOOL m_fEnableSymbolMode;
  BOOL m_bSymbolMode;
  BOOL m_bExternBuffer;
  BOOL m_bLetterModeLock;
  char m_language[10];
  int m_limitLength;
  int m_remainLength;
  int m_initCursorPos;
  MCHAR* m_pmszData;
  MCHAR* m_pmszInitData;
  ULONG m_capacityForUserRemainLengthCalc;
  void* m_pImeState;
  HTEXT m_hText;
  WmRect m_dspTextRect;
  WmRect m_dspTitleRect;
  BOOL m_bIndicatorChanged;
  BOOL m_bDrawIndicator;
  BOOL m_bNeedToShowIndi;
  BOOL m_bSetUdbFlag;
  BOOL m_bEnableUdb;
  CWsEditUDBKeyEventAdaptor* m_pUDBKeyEventAdaptor;
  MCHAR m_mszLeftSoftText[128];
  BOOL m_bLongPressed;
  HWIN m_hWinSymbolPopup;
  HWIN m_hWinMatchwordPopup;
  HWIN m_hWinAddwordPopup;
  CWsEditBoxSymbolPopup* m_pSymbolPopup;
  CWsEditEmoticonPopup* m_pEmoticonPopup;
  CWsEditPageSymbolPopup* m_pPageSymbolPopup;
  CWsEditBoxOldSymbolPopup* m_pOldSymbolPopup;
  CWsEditAddWordPopup* m_pAddWordPopup;
  CWsEditMatchWordPopup* m_pMatchWordPopup;
  CWsEditWordCompletionWindow* m_pEditWordCompletionWindow;
  HWIN m_hWinWordComp;
  BOOL m_bOnAddWord;
  HTEXT m_hTitleText;
  HTimer m_hTitleSlideTimer;
  WmBitmap* m_pbmNormal;
  WmBitmap* m_pbmFocused;
  WmPoint m_ptNormal;
  WmPoint m_ptFocused;
  WmAction m_titleSlidingAction;
  HTEXT m_hInitGuideText;
  MCHAR m_mszInitGuideText[128];
  WsEditInitGuideTextDisplayType m_initGuideTextDisplayType;
  BOOL m_bBlock;
  BOOL m_bStartBlock;
  int m_blockStart;
  HTEXT m_hClipText;
  CWsEditSymbolCharManager* m_pSymbolCharManager;
  BOOL m_bEnableSymbolIndex;
  MCHAR m_TextEmoticonEx[EDIT_EXTENSION_EMOTICON_MAX][EDIT_EMOTICON_CHAR_MAX];
  BOOL m_bUseExtensionEmoticon;
  int m_nExtensionEmoticon;
  BOOL m_bNoFocusDrawCursor;
  int m_curPos;
  BOOL m_bShowCursor;
  BOOL m_bShowKoreanCursor;
  BOOL m_bCursorChange;
  HTimer m_hCursorTimer;
  HTimer m_hKoreanCursorTimer;
  BOOL m_bDisabledCursor;
  BOOL m_bOnVirtualKeypad;
  HWIN m_hWinVirtualKeypad;
  BOOL m_bVKeypadKeyEvent;
  BOOL m_bDrawBorder;
  BOOL m_bTextEmoticIcon;
  HTimer m_hScrollEffectTimer;
  int m_nScrollEffectCount;
  BOOL m_bSkipShow;
  BOOL m_bHWRInitState;
  WsKeypadHwrRecogMode m_hwrRecogMode;
  int m_hwrRecogLangID;
  WsEditInputMode m_hwrBackupMode;
  WsEditInputMode m_hwrBackUpModeNumSym;
  int m_cntHwrChars;
  BOOL m_bHwrAmbigEnabled;
  WmRect m_hwrCanvasRect;
  BOOL m_bHWRNewRegion;
  int m_nMoveCount_HWR;
  CWsEditNonGSMCharErrPopup* m_pNonGSMErrPopup;
  BOOL m_bEnableNonGsm;
  int m_cntNonGSMChars;
  int m_convertCharKeyCode;
  MCHAR m_hwrNonGSMChar[21];
  MCHAR m_hwrSingleChar[11];
  WsHwrContResult m_hwrContChar[11];
  int m_nHwrCandResults;
  int m_nHwrContCharResults;
  BOOL m_bHwrDisPredict;
  MCHAR m_hwrSelectedCandiChar[11];
  HTimer m_hTimerBlock;
  int m_hwrblockStart;
  int m_hwrblockEnd;
  int m_hwrblockCount;
  int m_hwrLowerYCord;
  int m_hwrUpperYCord;
  // The SEA settings (WsEditSEAMode order).
  BOOL m_bFocusSelectionList;
  BOOL m_bDrawSelectionBox;
  BOOL m_bCHNCharSelectMode;
  BOOL m_bDrawSpellIndex;
  int m_nChnSelectionBoxX;
  int m_nSpellIndexStart;
  int m_nSpellIndexEnd;
  int m_nDrawSpellIndex;
  BOOL m_bScrFirstItem;
  int m_nScrFirstItemY;
  BOOL m_bScrollChanged;
  int m_nBackupScrollMax;
  int m_nBackupScrollPos;
  int m_nScrollHeightOld;
  int m_nScrollHeightNew;
  BOOL m_bHeightChanged;
  int m_nOldHeight;
  int m_nNewHeight;
  int m_nPrevKeyCode;
  HGC m_hGCSelBox;
  BOOL m_bShowSelBox;
  BOOL m_bChangeNumberMode;
  WsEditInputMode m_backupModeForNumber;
  BOOL m_bInputSymbolInPY;
  BOOL m_bProcessIMESpace;
  int m_nChnStrokeWordMax;
  HWIN m_hWinChnLabel;
  int m_nChnSelBoxCharIndex;
  int m_rectChnSelBoxX;
  WsSEAEngMode m_nSEAEngMode;
  BOOL m_bNoLangChange;
  BOOL m_bSkipSaveMode;
  BOOL m_IsHQLanguagePress;
  WsEditInfo m_editInfo = {-1};

  static int m_previousLanguage;

 public:
  // The language table of engine codes (ends at the row LOC_LANG_MAX).
  static const WsEditLanguageInfo m_languageInfo[];
};
