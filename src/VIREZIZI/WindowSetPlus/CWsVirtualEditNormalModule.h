// CWsVirtualEditNormalModule: the shared base of the input modules of the
// on-screen 12-key ("normal") keypad, and its six modules: multi-tap
// letters, predictive (T9) letters, digits, symbol and text-emoticon pages,
// pinyin and stroke. A module does not run the input method: it turns a tap
// on a button into a key event for the edit window (whose own key handling
// and engine do multi-tap cycling, prediction and Chinese composition), a
// string inserted into the editor, or a pad command (menus, mode switch).
// It keeps the pressed and selected state of the buttons in the layout
// manager's keypad record and draws the buttons it touched.
//
// The base offers the steps every touch runs through (find the button, ask
// the pad's listeners, pick the destination, feedback, redraw, notify);
// each module adds its key actions and captions between them.
//
// Relies on the keypad window (CWsVirtualEditPad), its layout manager, the
// abstract editor, the window core and the graphics core.
#pragma once

#include "CWsVirtualEditLayoutManager.h"
#include "CWsVirtualEditModule.h"

class CWsVirtualEditNormalModule : public CWsVirtualEditModule {
 public:
  explicit CWsVirtualEditNormalModule(CWsVirtualEditPad* pVirtualEditPad);

  BOOL Draw(HGC hGC) override;

  WsVEModuleEventInfo* GetModuleEventInfo() const { return m_pModuleEventInfo; }

  // The steps the touch operations wrap around their key action.
  BOOL CallFirstTouchPressedProc(const WmEvent& event);
  BOOL CallNextTouchPressedProc(BOOL bDraw);
  BOOL CallFirstTouchReleasedProc(const WmEvent& event);
  BOOL CallNextTouchReleasedProc(HWIN hWinMain);
  BOOL CallFirstTouchLongPressedProc(const WmEvent& event);
  BOOL CallNextTouchLongPressedProc();

 protected:
  // Frees the event-info record (the manager deletes through the module
  // classes, which end here).
  ~CWsVirtualEditNormalModule();

  // ---- Shared key actions ----
  // A key event for the destination edit window through the pad; FALSE
  // (with the REQUIRE report) when the destination is no window.
  BOOL SendKey(WmState* pState, UINT16 type, int keyCode, const char* pClassName);
  // Text into the editor of the module's edit window, which is redrawn.
  BOOL InsertString(const MCHAR* pText);
  // The line feed of a long press on space (or a symbol key), where the
  // destination takes one.
  BOOL InsertLineFeed(WsVEButtonInfo& b);
  // The command keys all modules share; FALSE when the key is none of them.
  BOOL DoCommandKey(WsVEButtonInfo& b);
  // The long-pressed / skip / disabled checks before a release's action:
  // TRUE when the release must type nothing (flags set by the caller).
  BOOL ReleaseBlocked(WsVEButtonInfo& b, const char* pClassName, BOOL* pLongPressed,
                      BOOL* pSkipped);
  // The main window of the pad's edit window (-1 with the REQUIRE report).
  HWIN MainWindowOfEdit();
  // The debug line with a press's handling time since `start` (the clock
  // of TmGetElapsedTime), under the module's short name ("VENormalMtap").
  static void PrintPressTime(const char* pShortName, ULONG start);
  // The multi-tap, pinyin and stroke modules draw on a press only the keys
  // that type or command something (bSharp: '#' too).
  BOOL DrawsKeyOnPress(const WsVEButtonInfo& b, BOOL bSharp) const;
  // A release key event of the multi-tap, pinyin and stroke modules: the
  // key is remembered as pending multi-tap key unless the selection is to
  // be reset.
  BOOL SendReleaseKeyMTap(WmState* pState, WsVEButtonInfo& b, int keyCode, const char* pClass);
  // The input-mode switch of the T9 key and the like.
  void SwitchMode(WsEditInputMode mode);

  // ---- Captions ----
  // Lays the buttons of the layout out (the layout manager's table) and
  // gives the number of buttons to caption.
  int LayOutButtons();
  // The caption of the mode key by the pad's input mode (bFull: the Thai
  // and Korean forms; bT9Korean: the Korean form of the predictive mode).
  void ModeCaption(MCHAR* pDest, BOOL bFull, BOOL bAlphaKorean, BOOL bT9Korean);
  // The captions the letter modules share (multi-tap, T9, pinyin, stroke).
  enum LetterPadKind { kMTap, kAmbig, kPinyin, kStroke };
  void CaptionLetterPad(WsVEButtonInfo& b, LetterPadKind kind);
  // The release and long-press key actions the multi-tap, pinyin and
  // stroke modules share; FALSE when a key event could not be sent.
  BOOL ReleaseLetterPad(WmState* pState, WsVEButtonInfo& b, LetterPadKind kind, const char* pClass);
  BOOL LongPressLetterPad(WmState* pState, WsVEButtonInfo& b, LetterPadKind kind,
                          const char* pClass);
  BOOL IsUrlLayout() const;
  BOOL IsLatinCaptions() const;
  BOOL IsDestEditField() const;

  WsVEKeypadInfo* m_pKeypadInfo;
  WsVEButtonInfo* m_pButtonInfo;
  WsVEModuleEventInfo* m_pModuleEventInfo;
};

class CWsVirtualEditNormalMTapModule final : public CWsVirtualEditNormalModule {
 public:
  explicit CWsVirtualEditNormalMTapModule(CWsVirtualEditPad* p) : CWsVirtualEditNormalModule(p) {}
  BOOL Init() override;
  BOOL TouchPressed(WmState* pState, const WmEvent& event) override;
  BOOL TouchReleased(WmState* pState, const WmEvent& event) override;
  BOOL TouchLongPressed(WmState* pState, const WmEvent& event) override;
  void Caption(WsVEButtonInfo& b, int i);
};

class CWsVirtualEditNormalAmbigModule final : public CWsVirtualEditNormalModule {
 public:
  explicit CWsVirtualEditNormalAmbigModule(CWsVirtualEditPad* p) : CWsVirtualEditNormalModule(p) {}
  BOOL Init() override;
  BOOL TouchPressed(WmState* pState, const WmEvent& event) override;
  BOOL TouchReleased(WmState* pState, const WmEvent& event) override;
  BOOL TouchLongPressed(WmState* pState, const WmEvent& event) override;
  void Caption(WsVEButtonInfo& b, int i);
};

class CWsVirtualEditNormalNumModule final : public CWsVirtualEditNormalModule {
 public:
  explicit CWsVirtualEditNormalNumModule(CWsVirtualEditPad* p) : CWsVirtualEditNormalModule(p) {}
  BOOL Init() override;
  BOOL TouchPressed(WmState* pState, const WmEvent& event) override;
  BOOL TouchReleased(WmState* pState, const WmEvent& event) override;
  BOOL TouchLongPressed(WmState* pState, const WmEvent& event) override;
  void Caption(WsVEButtonInfo& b, int i);
};

class CWsVirtualEditNormalSymModule final : public CWsVirtualEditNormalModule {
 public:
  explicit CWsVirtualEditNormalSymModule(CWsVirtualEditPad* p) : CWsVirtualEditNormalModule(p) {}
  BOOL Init() override;
  BOOL TouchPressed(WmState* pState, const WmEvent& event) override;
  BOOL TouchReleased(WmState* pState, const WmEvent& event) override;
  BOOL TouchLongPressed(WmState* pState, const WmEvent& event) override;
  void Caption(WsVEButtonInfo& b, int i);

 private:
  // Flips between the symbol and the text-emoticon set.
  void FlipSymbolSet();
  void PageDown();
  void PageUp();
};

// Pinyin and stroke share their key handling
// (CWsVirtualEditNormalPinyinModule.cpp); the stroke module serves both the
// simplified and the traditional stroke layout.
class CWsVirtualEditNormalChnModule : public CWsVirtualEditNormalModule {
 public:
  BOOL Init() override;
  BOOL Draw(HGC hGC) override;
  BOOL TouchPressed(WmState* pState, const WmEvent& event) override;
  BOOL TouchReleased(WmState* pState, const WmEvent& event) override;
  BOOL TouchLongPressed(WmState* pState, const WmEvent& event) override;
  void Caption(WsVEButtonInfo& b, int i);

 protected:
  CWsVirtualEditNormalChnModule(CWsVirtualEditPad* p, BOOL bStroke)
      : CWsVirtualEditNormalModule(p), m_bStroke(bStroke) {}
  ~CWsVirtualEditNormalChnModule() = default;
  const char* Name() const {
    return m_bStroke ? "CWsVirtualEditNormalStrokeModule" : "CWsVirtualEditNormalPinyinModule";
  }
  // The module's own input mode.
  WsEditInputMode OwnMode() const {
    return m_bStroke ? EDIT_INPUTMODE_CHINESE_S_Stroke : EDIT_INPUTMODE_CHINESE_Pinyin;
  }
  BOOL m_bStroke;
};

class CWsVirtualEditNormalPinyinModule final : public CWsVirtualEditNormalChnModule {
 public:
  explicit CWsVirtualEditNormalPinyinModule(CWsVirtualEditPad* p)
      : CWsVirtualEditNormalChnModule(p, FALSE) {}
};

class CWsVirtualEditNormalStrokeModule final : public CWsVirtualEditNormalChnModule {
 public:
  explicit CWsVirtualEditNormalStrokeModule(CWsVirtualEditPad* p)
      : CWsVirtualEditNormalChnModule(p, TRUE) {}
};
