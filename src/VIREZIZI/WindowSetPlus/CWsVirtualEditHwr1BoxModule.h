// The handwriting input modules of the on-screen keypad: the one-box
// module (one large writing area; every continuous-handwriting layout),
// the four-box module (four writing boxes of one character each; every
// plain handwriting layout) and the full-screen module (the whole edit
// window is the writing area). A module decides which touches are ink and
// which are keys: ink goes to the editor's handwriting operations (which
// draw it, feed the engine's recogniser and enter what it recognises);
// the control keys (delete, mode, navigation, layout) act like the
// 12-key command keys.
//
// Sources: CWsVirtualEditHwr1BoxModule.cpp, CWsVirtualEditHwr4BoxModule.cpp,
// CWsVirtualEditHwrFullScreenModule.cpp.
//
// Relies on the module interface, the keypad window and its layout
// manager, the abstract editor's handwriting support and the touch
// driver's dropped move points.
#pragma once

#include "CWsVirtualEditLayoutManager.h"
#include "CWsVirtualEditModule.h"

class CWsVirtualEditHwr1BoxModule : public CWsVirtualEditModule {
 public:
  explicit CWsVirtualEditHwr1BoxModule(CWsVirtualEditPad* pVirtualEditPad)
      : CWsVirtualEditModule(pVirtualEditPad) {}
  // The four-box and full-screen modules derive from this one; each is
  // deleted through its own class, the destructor has nothing to do.
  virtual ~CWsVirtualEditHwr1BoxModule() = default;

  BOOL Init() override;
  BOOL Draw(HGC hGC) override;
  BOOL TouchPressed(WmState* pState, const WmEvent& event) override;
  BOOL TouchReleased(WmState* pState, const WmEvent& event) override;
  BOOL TouchLongPressed(WmState* pState, const WmEvent& event) override;
  BOOL TouchMoved(WmState* pState, const WmEvent& event) override;
  BOOL Terminate() override;
  // Slot 7: the recognition mode of a writing box; slot 8: the catch-up of
  // move points the touch driver dropped (FALSE: the move was replayed).
  virtual BOOL SetRecogMode(int nKeyIndex);
  virtual BOOL ProcessMissedHWREventMain(const WmEvent& event);

 protected:
  // The layout's buttons, their captions and the writing areas; bFourBox
  // gives the four-box rules.
  BOOL InitLayout(BOOL bFourBox, BOOL bWritingAreas);
  BOOL DrawButtons(HGC hGC, const char* pInvalidGC, const char* pInvalidCount);
  // The button under a touch (-1 none).
  int FindKey(const WmEvent& event);
  WsVEKeypadInfo* Keys() const { return m_pLayoutManager->GetKeypadInfo(); }
  WsVEButtonInfo& Button(int index) const { return Keys()->buttonInfo[index]; }
  static BOOL IsValidButton(int index) { return index >= 0 && index < VIRTUALEDIT_KEYPAD_MAX; }
  static BOOL IsWritingKey(int code);
  BOOL IsControlKey(int index) const;
  BOOL IsFullScreen() const;
  void ShowButton(HGC hGC, int index);
  void Notify(UINT16 code);
  // The release's rule for a release on another key than the current one;
  // the key that the release belongs to. pbRedrawPrev: the previous button
  // was deselected.
  int TakeReleaseKey(int key, BOOL* pbRedrawPrev, const char* pWithoutPress);
  // Deselects a key and forgets its pending character.
  void ResetKey(int index);
  // The edit window a release or long press types into (-1, with the
  // texts, when none is focused or it is invalid).
  HWIN Destination(const char* pEditInvalid, const char* pUdbInvalid, const char* pNotFocused);
};

class CWsVirtualEditHwr4BoxModule final : public CWsVirtualEditHwr1BoxModule {
 public:
  explicit CWsVirtualEditHwr4BoxModule(CWsVirtualEditPad* pVirtualEditPad)
      : CWsVirtualEditHwr1BoxModule(pVirtualEditPad) {}

  BOOL Init() override;
  BOOL TouchPressed(WmState* pState, const WmEvent& event) override;
  BOOL TouchReleased(WmState* pState, const WmEvent& event) override;
  BOOL TouchMoved(WmState* pState, const WmEvent& event) override;
  BOOL SetRecogMode(int nKeyIndex) override;
  BOOL ProcessMissedHWREventMain(const WmEvent& event) override;
  // Replays the move points the touch driver dropped.
  BOOL ProcessMissedHWREvent(const WmEvent& event);
  int GetPrevKeyIndex() const { return m_hwrPrevKeyIndex; }

 private:
  // Recognises the ink of the previous box at once and starts a new ink
  // region; FALSE when the editor or the keypad went with the characters.
  BOOL RecognisePreviousBox(CWsEdit* pEdit);
  int m_hwrPrevKeyIndex = -1;  // the box of the last stroke
};

class CWsVirtualEditHwrFullScreenModule final : public CWsVirtualEditHwr1BoxModule {
 public:
  explicit CWsVirtualEditHwrFullScreenModule(CWsVirtualEditPad* pVirtualEditPad)
      : CWsVirtualEditHwr1BoxModule(pVirtualEditPad) {}

  BOOL Init() override;
  BOOL Draw(HGC hGC) override;
  BOOL TouchPressed(WmState* pState, const WmEvent& event) override;
  BOOL TouchReleased(WmState* pState, const WmEvent& event) override;
  BOOL TouchLongPressed(WmState* pState, const WmEvent& event) override;
  BOOL TouchMoved(WmState* pState, const WmEvent& event) override;
  BOOL SetRecogMode(int) override { return TRUE; }
  BOOL ProcessMissedHWREventMain(const WmEvent&) override { return TRUE; }
};
