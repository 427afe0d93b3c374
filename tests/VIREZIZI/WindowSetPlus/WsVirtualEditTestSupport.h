// Shared pieces of the editor-symbol and on-screen keypad tests: an edit
// field and an edit area that answer their window events, a keypad window
// whose input state a test sets directly (as the pad's mode switch would
// leave it), a main window holding them, and UCS-2 helpers.
#pragma once

#include <functional>
#include <string>

#include "CWsEditArea.h"
#include "CWsEditField.h"
#include "CWsVirtualEditLayoutManager.h"
#include "CWsVirtualEditPad.h"
#include "CWsWinSet.h"
#include "WsTestRig.h"
#include "wmtext/WmIme.h"

namespace vktest {

using namespace wstest;

template <class Editor, INT32 kType>
class VkEditor : public Editor {
 public:
  VkEditor(HWIN parent, INT32 style)
      : Editor(kType, SCREEN_0, parent, style, WmRect{0, 0, 240, 40}) {}
  BOOL Draw(WmState*, const WmEvent&) override { return TRUE; }
  BOOL Notify(WmState*, const WmEvent&) override { return TRUE; }
  BOOL Show(WmState*, const WmEvent&) override { return TRUE; }
  BOOL Resize(WmState*, const WmEvent&) override { return TRUE; }
  BOOL Rotate(WmState*, const WmEvent&) override { return TRUE; }
  BOOL Expose(WmState*, const WmEvent&) override { return TRUE; }
  BOOL Hide(WmState*, const WmEvent&) override { return TRUE; }
};
using VkEditField = VkEditor<CWsEditField, WINDOW_EDITFIELD>;
using VkEditArea = VkEditor<CWsEditArea, WINDOW_EDITAREA>;

// A keypad whose input state the test sets.
class VkPad : public CWsVirtualEditPad {
 public:
  VkPad(HWIN parent, INT32 type, INT32 style, const WmRect& rect)
      : CWsVirtualEditPad(type, SCREEN_0, parent, style, rect) {}
  // The layout and mode the pad's mode switch would leave, with the
  // engine's key type following the layout.
  void Put(WsEditInputType inputType, int subType, WsEditInputMode mode,
           WsEditLetterMode letter = EDIT_LETTERMODE_SMALL, int language = LOC_LANG_ENGLISH) {
    m_inputType = inputType;
    m_layoutSubType = subType;
    m_inputMode = mode;
    m_letterMode = letter;
    m_languageID = language;
    WmImeSetInputKeyType(GetImeState(), inputType == EDIT_INPUTTYPE_QWERTY ? WM_IME_KEYTYPE_QWERTY
                                                                           : WM_IME_KEYTYPE_NORMAL);
  }
  void PutKeypadRect(const WmRect& r) { m_keypadRect = r; }
  void PutInitialized(BOOL b) { m_bInit = b; }
  void PutCategory(UINT32 c) { m_category = c; }
  void PutLetterLock(BOOL b) { m_bLetterModeLock = b; }
  void PutUDBEdit(HWIN h) { m_hWinUDBEdit = h; }
  CWsVirtualEditLayoutManager* Lm() const { return GetLayoutManager(); }
  WsVEKeypadInfo* Info() const { return GetLayoutManager()->GetKeypadInfo(); }

  // A module start as the module manager runs it: the multi-tap lists, the
  // symbol table, the layout and each button's reset.
  void StartModule() {
    CWsVirtualEditLayoutManager* lm = Lm();
    const WsEditInputType t = GetInputType();
    if (t == EDIT_INPUTTYPE_NORMAL)
      lm->UpdateNormalMultipTapSymbols();
    else if (t == EDIT_INPUTTYPE_QWERTY)
      lm->UpdateQwertyMultipTapSymbols();
    if (t == EDIT_INPUTTYPE_QWERTY)
      lm->UpdateQwertySymbolTextEmoticons();
    else if (GetSymbolType() == EDIT_SYMBOLMODE_TEXTEMOTICON)
      lm->UpdateNormalSymbolTextEmoticons();
    else
      lm->UpdateNormalSymbols();
    lm->InitButtonLayoutInfo();
    if (t != EDIT_INPUTTYPE_NORMAL && t != EDIT_INPUTTYPE_QWERTY) lm->UpdateHwrMultipTapSymbols();
    for (int i = 0; i < Info()->nTotalButton; i++) {
      if (t == EDIT_INPUTTYPE_NORMAL)
        lm->InitNormalKeypadButtonInfo(i);
      else if (t == EDIT_INPUTTYPE_QWERTY)
        lm->InitQwertyKeypadButtonInfo(i);
      else
        lm->InitHwrKeypadButtonInfo(i);
    }
  }
};

// A main window with a keypad (and, when asked, an editor linked to it);
// everything goes with the main window.
struct VkRig {
  HWIN main = -1;
  VkPad* pad = nullptr;
  VkEditField* field = nullptr;
  VkEditArea* area = nullptr;

  explicit VkRig(INT32 padType = WINDOW_VIRTUALEDITPAD, INT32 padStyle = 0,
                 WmRect padRect = WmRect{0, 100, 240, 220}) {
    VEZU::CWmWindow* m = new VEZU::CWmWindow(WINDOW_MAIN, SCREEN_0, hDefaultMain, "VkMain");
    if (m == nullptr) return;
    main = m->GetHandle();
    pad = new VkPad(main, padType, padStyle, padRect);
  }
  VkEditField* LinkField(INT32 style = 0) {
    field = new VkEditField(main, style);
    if (field != nullptr) pad->SetEditWindow(field->GetHandle());
    return field;
  }
  VkEditArea* LinkArea(INT32 style = 0) {
    area = new VkEditArea(main, style);
    if (area != nullptr) pad->SetEditWindow(area->GetHandle());
    return area;
  }
  ~VkRig() {
    if (main != -1 && Mgr()->IsWindowValid(main)) WmManagerDestroyWindow(Mgr(), main, TRUE, FALSE);
  }
};

// A widget-rig run for these tests: library defaults, then one rig made and
// destroyed so that the window core's own tables have grown before the heap
// baseline is taken. The body frees everything it makes, except the blocks
// the window core's containers keep after its windows are gone.
inline KnStopReason VkRunRig(std::function<void()> body) {
  return RunWidgetRig([&] {
    CWsLibSetDefaultlValue();
    {
      VkRig warm;
      warm.LinkField();
      warm.LinkArea();
    }
    harness::MarkHeapBaseline();
    harness::ExpectHeapBlocksLeft("MemStlAllocator");
    body();
  });
}

inline std::u16string VkText(const MCHAR* p) {
  std::u16string s;
  for (int i = 0; p != nullptr && p[i] != 0; i++) s.push_back((char16_t)p[i]);
  return s;
}

}  // namespace vktest
