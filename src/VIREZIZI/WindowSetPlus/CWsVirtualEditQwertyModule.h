// CWsVirtualEditQwertyModule: the shared base of the input modules of the
// on-screen QWERTY keypad, and its five modules: letters in multi-tap input
// (CWsVirtualEditQwertyMTapModule), letters in predictive input
// (CWsVirtualEditQwertyAmbigModule), digits and the first symbol page
// (CWsVirtualEditQwertyNumModule), the further symbol pages
// (CWsVirtualEditQwertySymModule) and text-emoticon pages
// (CWsVirtualEditQwertyEmoticonModule, made only on an explicit request for
// its module type).
//
// A module does not run the input method: it turns a tap on a key into a
// key event for the edit window (letters, delete, space, enter, case), a
// text inserted into the editor (symbols), or a pad command (case, mode,
// letters / symbols switch, page turn, done, back). A pressed key shows a
// typing balloon drawn by the layout manager instead of a pressed key; the
// selection and the symbol page live in the layout manager's keypad record,
// so that moving between the number, symbol and emoticon pages (which
// changes the module) keeps the page.
//
// Relies on the keypad window (CWsVirtualEditPad, and the full-screen
// virtual edit for the add-word field's done and back), its layout manager,
// the abstract editor, the window manager and the graphics core.
#pragma once

#include "CWsVirtualEditLayoutManager.h"
#include "CWsVirtualEditModule.h"

class CWsVirtualEditQwertyModule : public CWsVirtualEditModule {
 public:
  BOOL Draw(HGC hGC) override;

  WsVEModuleEventInfo* GetModuleEventInfo() const { return m_pModuleEventInfo; }

  // The steps the touch operations wrap around their key action.
  BOOL CallFirstTouchPressedProc(const WmEvent& event);
  BOOL CallNextTouchPressedProc(BOOL bDraw);
  BOOL CallFirstTouchReleasedProc(const WmEvent& event);
  BOOL CallNextTouchReleasedProc();
  BOOL CallFirstTouchLongPressedProc(const WmEvent& event);
  BOOL CallNextTouchLongPressedProc();

 protected:
  // Frees the event-info record (the manager deletes through the module
  // classes, which end here).
  ~CWsVirtualEditQwertyModule();

  // The five kinds of module; the shared key handling below branches on it.
  enum Kind { kMTap, kAmbig, kNum, kSym, kEmoticon };
  CWsVirtualEditQwertyModule(CWsVirtualEditPad* pVirtualEditPad, Kind kind);
  const char* ClassName() const;
  BOOL IsLetterKind() const { return m_kind == kMTap || m_kind == kAmbig; }

  // ---- The module operations, shared by the five classes ----
  BOOL InitKeys();
  BOOL PressKey(const WmEvent& event);
  BOOL ReleaseKey(WmState* pState, const WmEvent& event);
  BOOL LongPressKey(WmState* pState, const WmEvent& event);

  // ---- Key actions ----
  // What a release does with the key; FALSE ends the release at once with
  // the result in *pResult (a key event that could not be sent, the page
  // indicator, a pad that went away with a done or back notification).
  BOOL ReleaseAction(WmState* pState, const WmEvent& event, WsVEButtonInfo& b, BOOL* pResult);
  // Done and back (WS_VE_CMD_DONE / WS_VE_CMD_BACK); FALSE with *pResult
  // when the release must end at once.
  BOOL DoneOrBack(WsVEButtonInfo& b, const WmEvent& event, BOOL bDone, BOOL* pResult);
  // A key event for the destination edit window through the pad: the key
  // is remembered as the pending multi-tap key unless the selection is to
  // be reset, and deselected. FALSE (with the REQUIRE report) when the
  // destination is no window.
  BOOL SendKey(WmState* pState, WsVEButtonInfo& b, UINT16 type, int keyCode);
  // Text into the editor of the module's edit window, which is redrawn and
  // shown; the editor's stored line feed types a line feed into an edit
  // area that takes one, and nothing elsewhere.
  void InsertText(const MCHAR* pText, int length);
  // The pad switched to another input mode of its QWERTY layout (the
  // pad's letter mode, or the one given); the editor's handwriting backup
  // mode is set first.
  void SwitchMode(WsEditInputMode backup, WsEditInputMode mode, int letterMode = -1);
  // The page turns of the three symbol modules.
  void NumPage(BOOL bForward);
  void SymPage(BOOL bForward);
  void EmoticonPage(BOOL bForward);
  // Back to the number page (page 0): the symbol set normal again.
  void ToNumberPage();
  // The pages the symbol keys run over: the loaded table's, at most three
  // (the symbols) unless the editor offers text emoticons.
  int SymbolPageCount();

  // ---- Captions ----
  void CaptionKey(WsVEButtonInfo& b);
  // The page indicator of the symbol modules.
  void CaptionPage(WsVEButtonInfo& b);

  // ---- Checks ----
  // The keys a press draws with the typing balloon.
  BOOL DrawsKeyOnPress(const WsVEButtonInfo& b) const;
  BOOL EditorHasTextEmoticons() const;
  // The editor of the module's edit window (null when it is gone).
  CWsEdit* Editor() const;
  // The own input mode of the letter modules.
  WsEditInputMode OwnMode() const {
    return m_kind == kAmbig ? EDIT_INPUTMODE_T9 : EDIT_INPUTMODE_ALPHA;
  }
  // The release and long-press bookkeeping of the current button: a
  // release while the pad still holds the press belongs to the pressed
  // key. FALSE when that key is disabled.
  BOOL TakeCurrentButton();
  // A button's caption refreshed after its selection was reset.
  void RefreshCaption(int index);
  // Shows the rectangle of a button in the GC.
  void ShowButton(HGC hGC, int index);
  // Shows what a press drew: the key itself (a command key) or its
  // typing balloon.
  void ShowPressedArea(HGC hGC, int index);
  // The symbol page indicator of the pad refreshed.
  void RefreshSymbolKeys();

  Kind m_kind;
  WsVEKeypadInfo* m_pKeypadInfo;
  WsVEButtonInfo* m_pButtonInfo;
  WsVEModuleEventInfo* m_pModuleEventInfo;
};

class CWsVirtualEditQwertyMTapModule final : public CWsVirtualEditQwertyModule {
 public:
  explicit CWsVirtualEditQwertyMTapModule(CWsVirtualEditPad* p)
      : CWsVirtualEditQwertyModule(p, kMTap) {}
  BOOL Init() override;
  BOOL TouchPressed(WmState* pState, const WmEvent& event) override;
  BOOL TouchReleased(WmState* pState, const WmEvent& event) override;
  BOOL TouchLongPressed(WmState* pState, const WmEvent& event) override;
};

class CWsVirtualEditQwertyAmbigModule final : public CWsVirtualEditQwertyModule {
 public:
  explicit CWsVirtualEditQwertyAmbigModule(CWsVirtualEditPad* p)
      : CWsVirtualEditQwertyModule(p, kAmbig) {}
  BOOL Init() override;
  BOOL TouchPressed(WmState* pState, const WmEvent& event) override;
  BOOL TouchReleased(WmState* pState, const WmEvent& event) override;
  BOOL TouchLongPressed(WmState* pState, const WmEvent& event) override;
};

class CWsVirtualEditQwertyNumModule final : public CWsVirtualEditQwertyModule {
 public:
  explicit CWsVirtualEditQwertyNumModule(CWsVirtualEditPad* p)
      : CWsVirtualEditQwertyModule(p, kNum) {}
  BOOL Init() override;
  BOOL TouchPressed(WmState* pState, const WmEvent& event) override;
  BOOL TouchReleased(WmState* pState, const WmEvent& event) override;
  BOOL TouchLongPressed(WmState* pState, const WmEvent& event) override;
};

class CWsVirtualEditQwertySymModule final : public CWsVirtualEditQwertyModule {
 public:
  explicit CWsVirtualEditQwertySymModule(CWsVirtualEditPad* p)
      : CWsVirtualEditQwertyModule(p, kSym) {}
  BOOL Init() override;
  BOOL TouchPressed(WmState* pState, const WmEvent& event) override;
  BOOL TouchReleased(WmState* pState, const WmEvent& event) override;
  BOOL TouchLongPressed(WmState* pState, const WmEvent& event) override;
};

class CWsVirtualEditQwertyEmoticonModule final : public CWsVirtualEditQwertyModule {
 public:
  explicit CWsVirtualEditQwertyEmoticonModule(CWsVirtualEditPad* p)
      : CWsVirtualEditQwertyModule(p, kEmoticon) {}
  BOOL Init() override;
  BOOL TouchPressed(WmState* pState, const WmEvent& event) override;
  BOOL TouchReleased(WmState* pState, const WmEvent& event) override;
  BOOL TouchLongPressed(WmState* pState, const WmEvent& event) override;
};
