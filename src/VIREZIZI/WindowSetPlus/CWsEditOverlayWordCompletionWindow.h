// CWsEditOverlayWordCompletionWindow: the overlay word completion window
// of the editors, a small tooltip-type window (WINDOW_TOOLTIP) that opens
// next to the text cursor while the user types in predictive mode. It lists
// the engine's candidate words (two rows of a list with up and down arrows
// on a horizontal screen, a spin box on a vertical one) followed by an
// add-word row, lets the user pick one by keys or touch, and hides itself
// after five seconds without use. The add-word row turns the overlay into a
// small form with an edit field whose word goes into the engine's user
// dictionary.
//
// The edit field and the edit area create it from their key handling
// (Create) and reload it on the next key (Reload); it never deletes itself.
// The candidate list's touch handling is its list adaptor
// (CWsEditOWCEventAdaptor.h); the spin's, the add-word buttons' and the
// add-word field's are CWsEditOWCSpinEventAdaptor.h,
// CWsEditAddWordButtonEventAdaptor.h and CWsEditAddWordEditFieldEventAdaptor.h.
//
// Relies on the tooltip (overlay plane, touch blocking), the list, spin,
// label, touch-button and soft-key widgets, the abstract editor and its
// input-method engine, the event manager's timers and the NV items that
// name the widget bitmap file and the theme.
#pragma once

#include "CWsEdit.h"
#include "CWsMainSoftkey.h"
#include "CWsToolTip.h"
#include "WsListeners.h"
#include "WsWidget.h"

class CWsEditOWCListEventAdaptor;
class CWsVirtualEditPad;
class CWsEditOWCSpinEventAdaptor;
class CWsEditOWCComboBoxEventAdaptor;
class CWsEditOWCComboBoxListEventAdaptor;
class CWsEditAddWordButtonEventAdaptor;
class CWsEditAddWordEditFieldEventAdaptor;
class CWsEditOWCKeyHookAdaptor;

// Geometry of the overlay (window coordinates).
constexpr int OWC_WIDTH_HORIZONTAL = 166;
constexpr int OWC_HEIGHT_HORIZONTAL = 82;
constexpr int OWC_WIDTH_VERTICAL = 176;
constexpr int OWC_HEIGHT_VERTICAL = 45;
constexpr int OWC_SHOW_WORDS = 2;            // rows of the candidate list
constexpr int OWC_INDEX_COLUMN_WIDTH = 30;   // the "(n/m)" column of a row
constexpr ULONG OWC_HIDE_TIMEOUT_MS = 5000;  // without a key or touch the overlay hides
constexpr int OWC_TOUCH_AREA_KIND = 2;       // touch block of the overlay
constexpr int OWC_ADDWORD_TEXT_MAX = 64;     // characters of the add-word field
constexpr INT32 OWC_LIST_STYLE = 512;
constexpr INT32 OWC_SPIN_STYLE = 2049;
constexpr INT32 OWC_COMBO_STYLE = 0x8621;
constexpr INT32 OWC_TITLE_LABEL_STYLE = 0x48000;
constexpr INT32 OWC_ADDWORD_FIELD_STYLE = 0x1220;

// Indices in the widget bitmap file named by NV string item 238.
enum WsOWCBitmapIndex : INT32 {
  OWC_BMP_BG = 29,
  OWC_BMP_ARROW_UP = 30,
  OWC_BMP_ARROW_DOWN = 31,
  OWC_BMP_ARROW_UP_PRESSED = 32,
  OWC_BMP_ARROW_DOWN_PRESSED = 33,
  OWC_BMP_BG_ADDWORD = 34,
  OWC_BMP_BG_ADDWORD_FOCUS = 35,
  OWC_BMP_ARROW_UP_PRESSED_YOUTH = 36,
  OWC_BMP_ARROW_DOWN_PRESSED_YOUTH = 37,
  OWC_BMP_BG_ADDWORD_FOCUS_YOUTH = 38,
  OWC_BMP_ADDWORD_BUTTON = 43,
  OWC_BMP_ADDWORD_BUTTON_PRESSED = 44,
  OWC_BMP_ADDWORD_BUTTON_PRESSED_YOUTH = 45,
  OWC_BMP_ADDWORD_WINDOW_BG_H = 46,
  OWC_BMP_ADDWORD_TITLE_BG_H = 47,
  OWC_BMP_ADDWORD_WINDOW_BG_V = 50,
  OWC_BMP_ADDWORD_TITLE_BG_V = 51,
};

class CWsEditOverlayWordCompletionWindow : public CWsToolTip,
                                           public CWsTouchListener,
                                           public CWsKeyListener {
 public:
  MEM_DECLARE_OPERATORS()
  // Opens the overlay for the editor window hWinEdit after the key keyCode
  // (32, space: next-word prediction). Null when the editor is no editor,
  // or the window, its parts or its listeners cannot be made (a made window
  // is destroyed). The window may be created hidden when there is nothing
  // to show (NeedToShow).
  static CWsEditOverlayWordCompletionWindow* Create(int style, HWIN hWinEdit, int keyCode);
  // The overlay a handle names, or null.
  static CWsEditOverlayWordCompletionWindow* FromHandle(HWIN hWin);

  CWsEditOverlayWordCompletionWindow(WmScreen screen, HWIN hWinParent, int style,
                                     const WmRect& rcWin);
  ~CWsEditOverlayWordCompletionWindow() override;

  // ---- Window listener ----
  BOOL Draw(WmState* pState, const WmEvent& event) override;
  BOOL Resize(WmState* pState, const WmEvent& event) override;
  BOOL Show(WmState* pState, const WmEvent& event) override;
  BOOL Rotate(WmState* pState, const WmEvent& event) override;
  BOOL Hide(WmState* pState, const WmEvent& event) override;
  BOOL Destroy(WmState* pState, const WmEvent& event) override;
  // The add-word field's loss of the focus, posted by AddWordFieldLeft,
  // ends the form (EndAddWord) unless the form ended another way or the
  // focus came back into the field meanwhile; other notices go on.
  BOOL Notify(WmState* pState, const WmEvent& event) override;
  // ---- Touch listener (only press and release act) ----
  BOOL TouchPressed(WmState* pState, const WmEvent& event) override;
  BOOL TouchReleased(WmState* pState, const WmEvent& event) override;
  // ---- Key listener (hooked into the main window on a horizontal screen) ----
  BOOL KeyPressed(WmState* pState, const WmEvent& event) override;
  BOOL KeyReleased(WmState* pState, const WmEvent& event) override;

  // ---- Operations ----
  BOOL Initialize(int style, HWIN hWinEdit, int keyCode);
  // The next key or touch of the editor: moves the overlay beside the
  // cursor, reloads the candidates and shows or hides it. 1.
  int Reload(int keyCode);
  // Hides the overlay, its list or spin, its key hook, touch block and
  // timer. TRUE.
  BOOL Hide();
  // Releases the children, bitmaps and adaptors (the window itself stays
  // with its owner).
  void Destroy();
  BOOL NeedToShow(void* pImeState);
  BOOL CalculatePosition();
  BOOL CreateList();
  BOOL CreateSpin();
  BOOL CreateCombo();
  BOOL CreateAddWord();
  int CalculateAddWordPosition();
  void CreateAddWordButtons();
  BOOL CreateAddWordSoftkeys();
  BOOL ReleaseAddWordSoftkeys();
  BOOL DestroyAddWord();
  // Ends the add-word form: the keypad that drove the field edits the
  // editor again (FALSE, and nothing else done, when it is gone), the
  // field's word is stored when asked, the form closes, the overlay hides
  // and the editor takes the focus and is redrawn. TRUE.
  BOOL EndAddWord(BOOL bStore);
  // The add-word field hWinField lost the focus to hWinTaking: the form
  // ends once that focus change is over (ending it inside would start a
  // focus change within the one in progress), through a notice posted to
  // the overlay. With an on-screen keypad it stays open while the keypad's
  // mode menu takes the focus or the keypad is in front of the form
  // (VE_STATE_ADDWORD).
  void AddWordFieldLeft(HWIN hWinField, HWIN hWinTaking);
  // Puts the add-word field's text into the editor (cut to its room) and
  // the whole word into the engine's user dictionary.
  void AddWordtoUDB();
  void CreateTimer();
  void CancelTimer();
  static void TimeOut(HTimer hTimer, ULONG hWin);
  void HookEditKeyListener();
  void RemoveHook();
  HWIN GetParentEdit() const { return m_hWinParentEdit; }
  HWIN GetAddWordEditField() const { return m_hWinAddWordEditField; }
  HWIN GetEditorParent() const;
  BOOL IsParentEditOnPopup() const;

  // ---- What the adaptors and tests read ----
  HWIN GetMainWindow() const { return m_hWinMain; }
  HWIN GetList() const { return m_hWinWordCompList; }
  HWIN GetSpin() const { return m_hWinWordCompSpin; }
  HWIN GetLoadList() const { return m_hWinLoadList; }
  HWIN GetTitleLabel() const { return m_hWinTitleLabel; }
  HWIN GetAddWordOKButton() const { return m_hWinAddWordOKButton; }
  HWIN GetAddWordBackButton() const { return m_hWinAddWordBackButton; }
  int GetKeyCode() const { return m_keyCode; }
  int GetTotalWords() const { return m_totWords; }
  void* GetImeStatePtr() const { return m_pImeState; }
  BOOL IsShowing() const { return m_bIsVisible; }
  BOOL IsHooked() const { return m_bHasHooked; }
  BOOL IsOutsideFocusRegion() const { return m_bIsOutsideFocusRegion; }
  void SetOutsideFocusRegion(BOOL b) { m_bIsOutsideFocusRegion = b; }
  BOOL IsUpPressed() const { return m_IsUpPressed; }
  BOOL IsDownPressed() const { return m_IsDownPressed; }
  BOOL GetBackUpCR() const { return m_bBackUpCR; }
  HTimer GetTimer() const { return m_hWordCompWinTimer; }
  WmBitmap* GetAddWordFocusBitmap() const { return m_pbmBgAddWordFocus; }
  WmBitmap* GetAddWordBitmap() const { return m_pbmBgAddWord; }
  const WmRect& GetLabelRect() const { return m_labelRect; }
  // Chooses candidate `index` (the add-word row opens the form) as the keys
  // and the list adaptor do; FALSE when the editor is of another type.
  BOOL CommitItem(int index);
  // The on-screen keypad that drove the add-word field edits the editor
  // again, with its line-break setting back. FALSE when the keypad is gone.
  BOOL GiveKeypadBack();

 private:
  BOOL LoadCandidates();
  void ShowParentOrMain();
  void RemoveOverlayTouchArea();
  void FreeListBitmaps();
  void FreeAddWordBitmaps();
  BOOL KeyMoveRow(UINT16 key);
  static CWsVirtualEditPad* KeypadOf(HWIN hWinEdit);
  void LendKeypadToAddWord();
  BOOL ReparseEditor();

 protected:
  WsEditWindowInfo m_parentEdit;
  WmBitmap* m_pbmArrowUp;
  WmBitmap* m_pbmArrowDown;
  WmBitmap* m_pbmArrowUpPressed;
  WmBitmap* m_pbmArrowDownPressed;
  WmBitmap* m_pbmBg;
  WmBitmap* m_pbmBgAddWord;
  WmBitmap* m_pbmBgAddWordFocus;
  HWIN m_hWinParentEdit;
  HWIN m_hWinMain;
  HWIN m_hWinWordCompList;
  HWIN m_hWinWordCompComboBox;
  HWIN m_hWinWordCompSpin;
  HWIN m_hWinLoadList;
  HWIN m_hWinTitleLabel;
  HWIN m_hWinAddWordEditField;
  HWIN m_hWinAddWordOKButton;
  HWIN m_hWinAddWordBackButton;
  WmBitmap* m_pbmAddWordNormalButton;
  WmBitmap* m_pbmAddWordPressedButton;
  WmBitmap* m_pbmAddWordTitleBg;
  WmBitmap* m_pbmAddWordWindowBg;
  WmBitmap* m_pbmSKBack;
  WmBitmap* m_pbmSKBackPressed;
  WmRect m_labelRect;
  WmRect m_cursorRect;
  WmRect m_comboRect;
  WmRect m_rcShow;
  WmRect m_upArrowLabelRect;
  WmRect m_downArrowLabelRect;
  WmRect m_listRect;
  WmRect m_SpinRect;
  WmRect m_AddWordEditRect;
  WmRect m_AddWordTitleRect;
  WmRect m_AddWordOKButtonRect;
  WmRect m_AddWordBackButtonRect;
  BOOL m_bIsVisible;
  BOOL m_bHasHooked;
  BOOL m_bIsOutsideFocusRegion;
  BOOL m_bBackUpCR;
  int m_keyCode;
  int m_totWords;
  int m_showWords;
  int m_itemHeight;
  BOOL m_IsUpPressed;
  BOOL m_IsDownPressed;
  HTimer m_hWordCompWinTimer;
  void* m_pImeState;
  WsNSoftKeyEnable m_enabledSoftkey;
  BOOL m_bChangedSoftkey;
  CWsEditOWCListEventAdaptor* m_pEditOWCListEventAdaptor;
  CWsEditOWCSpinEventAdaptor* m_pEditOWCSpinEventAdaptor;
  CWsEditOWCComboBoxEventAdaptor* m_pEditOWCComboBoxEventAdaptor;
  CWsEditOWCComboBoxListEventAdaptor* m_pEditOWCComboBoxListEventAdaptor;
  CWsEditAddWordButtonEventAdaptor* m_pEditOWCAddWordButtonEventAdaptor;
  CWsEditAddWordEditFieldEventAdaptor* m_pEditOWCAddWordEditFieldEventAdaptor;
  CWsEditOWCKeyHookAdaptor* m_pKeyHook;  // the key listener hooked into the main window
};
