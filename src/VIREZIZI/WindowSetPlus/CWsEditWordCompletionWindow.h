// CWsEditWordCompletionWindow: the word completion strip of the editors'
// handwriting input types. While an editor runs in predictive text mode it
// lays a strip (a label) over the top of the editor window that holds a
// drop-down combo box with the engine's candidate completions (or, right
// after the space key, its next-word predictions) followed by an add-word
// item, and a small label with the number of candidates. Picking a word
// makes the engine take it into the editor's text; the add-word item opens
// the full-screen editor's user-dictionary entry. At most one strip lives at
// a time (GetInstance); it closes itself after ten seconds without use.
//
// Its two listeners, on the combo box and on the count label, are declared
// here too: they forward the combo box's notifications and the label's draw
// event to the strip.
//
// Relies on the abstract editor (its engine state and its candidate
// loaders), the label, combo box and extended list widgets, the shape,
// font and colour tables, text objects, the event manager's timers and the
// NV item that names the on-screen keypad's bitmap file.
#pragma once

#include "CWsEdit.h"
#include "WsWidget.h"

class CWsEditWordCompletionComboBoxEventAdaptor;
class CWsEditWordCompletionIndexLabelEventAdaptor;

// Indices in the on-screen keypad's bitmap file (NV string item 255).
enum WsWordCompBitmapIndex : INT32 {
  WORDCOMP_BMP_BG = 48,
  WORDCOMP_BMP_BG_ADDWORD = 51,
  WORDCOMP_BMP_BG_ADDWORD_FOCUS = 52,
  WORDCOMP_BMP_BG_QWERTY = 53,
  WORDCOMP_BMP_BG_ADDWORD_QWERTY = 56,
  WORDCOMP_BMP_BG_ADDWORD_FOCUS_QWERTY = 57,
};

constexpr INT32 WORDCOMP_LABEL_STYLE = 0x8000;
constexpr INT32 WORDCOMP_COMBOBOX_STYLE = 0x10008621;
constexpr int WORDCOMP_SHOW_WORDS = 3;        // lines of the drop-down list
constexpr ULONG WORDCOMP_TIMEOUT_MS = 10000;  // closes after this long unused
constexpr const char* WORDCOMP_TIMER_NAME = "EDIT_WORD_COMP_WINDOW_TIMER";

class CWsEditWordCompletionWindow : public VEZU::CWmObject {
 public:
  MEM_DECLARE_OPERATORS()
  // Closes the live strip and opens a new one over the editor window
  // pWinEdit for the engine state pImeState after key keyCode (32, space:
  // next-word predictions). Null when nothing can be shown or a part
  // cannot be made (nothing is left behind).
  static CWsEditWordCompletionWindow* Create(VEZU::CWmWindow* pWinEdit, void* pImeState,
                                             int keyCode);
  // Whether a new strip should open after key keyCode.
  static BOOL NeedToCreate(void* pImeState, WsEditInputMode mode, WsEditInputType type,
                           int keyCode);
  static CWsEditWordCompletionWindow* GetInstance() { return m_pInstance; }
  static void TimeOut(HTimer hTimer, ULONG hWin);

  CWsEditWordCompletionWindow(int style, void* pImeState, int keyCode, VEZU::CWmWindow* pWinEdit);
  ~CWsEditWordCompletionWindow() override;

  // Whether the live strip should close after the last key.
  BOOL NeedToDestroy();
  // Refills the live strip after another key. FALSE without a live strip or
  // when the editor cannot fill it (the strip is closed then).
  BOOL Reload(WsEditInputType type);
  // Closes the strip, releases what it holds and frees the object once the
  // current event is over. Nothing unless this is the live strip.
  void Destroy();
  // Draws the strip with its children in place and shows it.
  void Redraw();
  BOOL IsOutOfTextArea(const WmRect& rect) const;
  WmRect GetShowRect() const { return m_rcShow; }
  BOOL IsDrawingBackground() const { return m_bDrawBg; }
  void SetKeyCode(int keyCode);

  BOOL NotifyForComboBox(WmState* pState, const WmEvent& event);
  BOOL DrawForIndexLabel(WmState* pState, const WmEvent& event);

  // ---- Internal steps, public for the editor and the tests ----
  BOOL Initialize(int style, void* pImeState, int keyCode, VEZU::CWmWindow* pWinEdit);
  BOOL CalculatePosition(WsEditInputType type);
  BOOL RefreshDashboardText(int n);
  void CreateTimer();

  // ---- What the tests read ----
  HWIN GetLabel() const { return m_hWinWordCompLabel; }
  HWIN GetComboBox() const { return m_hWinWordCompComboBox; }
  HWIN GetList() const { return m_hWinWordCompList; }
  HWIN GetIndexLabel() const { return m_hWinLabelIndex; }
  HTEXT GetIndexText() const { return m_hTextIndex; }
  HTimer GetTimer() const { return m_hWordCompWinTimer; }
  int GetKeyCode() const { return m_keyCode; }
  int GetTotalWords() const { return m_totWords; }
  const WmRect& GetLabelRect() const { return m_labelRect; }
  const WmRect& GetComboBoxRect() const { return m_comboBoxRect; }
  const WmRect& GetIndexLabelRect() const { return m_indexLabelRect; }
  HWIN GetParentEditHandle() const { return m_hWinParentEdit; }

 private:
  // N: the engine's prediction count after space, else its candidate count.
  int CountWords() const;
  BOOL LoadWords();
  // Destroy; bKeepEditorRoom: a new strip takes this one's place over the
  // same editor, whose text keeps the room made for it.
  void Close(BOOL bKeepEditorRoom);
  // Releases the windows, text, listeners, bitmaps and timer.
  void Release();
  void DeleteTimer();

  static CWsEditWordCompletionWindow* m_pInstance;

  WsEditWindowInfo m_parentEdit;
  HWIN m_hWinParentEdit;
  WmBitmap* m_pbmBg;
  WmBitmap* m_pbmBgAddWord;
  WmBitmap* m_pbmBgAddWordFocus;
  HWIN m_hWinWordCompLabel;
  HWIN m_hWinWordCompComboBox;
  HWIN m_hWinWordCompList;
  HWIN m_hWinLabelIndex;
  HTEXT m_hTextIndex;
  WmRect m_labelRect;
  WmRect m_comboBoxRect;
  WmRect m_indexLabelRect;
  BOOL m_bDrawBg;
  int m_keyCode;
  int m_totWords;
  int m_showWords;
  WmRect m_rcShow;
  HTimer m_hWordCompWinTimer;
  void* m_pImeState;
  CWsEditWordCompletionComboBoxEventAdaptor* m_pEditWordCompletionComboBoxEventAdaptor;
  CWsEditWordCompletionIndexLabelEventAdaptor* m_pEditWordCompletionIndexLabelEventAdaptor;
};

// The strip's listeners. They are shared objects of the window core (auto
// delete, counted by the listener lists that hold them): the strip keeps
// one count and lets go of it with Release, so that a window that outlives
// the strip's clean-up still holds a live listener, which then passes every
// event on.
class CWsEditWordCompletionComboBoxEventAdaptor : public VEZU::CWmWindowEventAdaptor,
                                                  public VEZU::CWmObject {
 public:
  MEM_DECLARE_OPERATORS()
  explicit CWsEditWordCompletionComboBoxEventAdaptor(CWsEditWordCompletionWindow* pOwner);
  void Release();
  BOOL Notify(WmState* pState, const WmEvent& event) override;

 private:
  CWsEditWordCompletionWindow* m_popupInf;
};

class CWsEditWordCompletionIndexLabelEventAdaptor : public VEZU::CWmWindowEventAdaptor,
                                                    public VEZU::CWmObject {
 public:
  MEM_DECLARE_OPERATORS()
  explicit CWsEditWordCompletionIndexLabelEventAdaptor(CWsEditWordCompletionWindow* pOwner);
  void Release();
  BOOL Draw(WmState* pState, const WmEvent& event) override;

 private:
  CWsEditWordCompletionWindow* m_popupInf;
};
