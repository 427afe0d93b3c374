// Shared pieces of the abstract-editor tests: an editor window made of the
// abstract editor in front of a plain window of the edit field's (or edit
// area's) type, with the text operations an edit widget supplies done over
// the engine and a text object, and UCS-2 helpers.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "CWsEdit.h"
#include "CWsWinSet.h"
#include "WsTestRig.h"
#include "graphics/WmTextObj.h"
#include "wmtext/WmIme.h"

namespace edtest {

inline std::u16string EdU(const MCHAR* p) {
  std::u16string s;
  while (p != nullptr && *p != 0) s.push_back((char16_t)*p++);
  return s;
}

inline MCHAR* EdM(std::u16string& s) { return reinterpret_cast<MCHAR*>(s.data()); }

// The editor part first, the window behind it, as in the edit widgets.
class EdEditor : public CWsEdit, public VEZU::CWmWindow {
 public:
  MEM_DECLARE_OPERATORS()
  EdEditor(HWIN parent, INT32 type = WINDOW_EDITFIELD)
      : VEZU::CWmWindow(type, SCREEN_0, parent, "EdEditor") {
    m_hWin = GetHandle();
  }
  // Starts the engine with a limit (and optional text) as the widgets do.
  BOOL Start(int limit, const char16_t* text = nullptr) {
    SetLimitLength(limit);
    if (text != nullptr) {
      std::u16string t(text);
      SetTextByCompute(EdM(t));
    }
    return InitializeImeInfo();
  }
  std::u16string Text() { return EdU(WmImeGetText(GetImeState())); }

  // Text object over the engine's text, as the widgets keep one.
  BOOL SetCurTextObject() override {
    const INT32 cursor = WmImeGetCursorPos(GetImeState());
    if (m_hText != -1 && m_hText != 0) WmTextDestroy(m_hText);
    m_hText = _WmTextCreate(WmImeGetText(GetImeState()), WmImeGetTextLength(GetImeState()),
                            WM_SRC_UNKNOW, __FILE__, __LINE__);
    if (m_hText != -1 && m_hText != 0) {
      const WmRect r = {0, 0, 200, 60};
      WmTextSetRect(m_hText, &r);
      WmTextSetCurIndex(m_hText, cursor);
      WmTextMakeInfo(m_hText);
    }
    m_curPos = cursor;
    return TRUE;
  }
  BOOL DeleteText(int start, int end) override {
    deleted.push_back({start, end});
    if (!WmImeSetCursorPos(GetImeState(), end)) return FALSE;
    return WmImeDeleteText(GetImeState(), end - start);
  }
  BOOL InsertObject(int, CObjectInfo* pObject) override {
    HCOBJ hObj = reinterpret_cast<HCOBJ>(pObject);
    const MCHAR* t = WmCTextObjectGetText(hObj);
    if (t == nullptr) return EDITAREA_INSERT_FAIL;
    const INT32 n = WmCObjectGetLength(hObj);
    const INT32 put = WmImeInsertText(GetImeState(), t, n);
    if (put == 0) return EDITAREA_INSERT_FAIL;
    return put < n ? EDITAREA_CUT_AND_INSERT_SUCCEED : EDITAREA_INSERT_SUCCEED;
  }
  BOOL CopyObject(BOOL bCut) override {
    copyObjectCalls.push_back(bCut);
    return TRUE;
  }
  BOOL ABCTimeOut(HWIN hWin) override {
    abcTimeOuts.push_back(hWin);
    return TRUE;
  }
  // The widgets' mode change, without an indicator.
  BOOL ChangeInputModeAndIndicator(WsEditInputMode mode) override {
    return SetInputModeByCompute(mode);
  }

  // Members the tests read.
  int BlockStart() const { return m_blockStart; }
  BOOL StartedBlock() const { return m_bStartBlock; }
  HTEXT ClipText() const { return m_hClipText; }
  WsSEAEngMode SeaEngMode() const { return m_nSEAEngMode; }
  void PutSeaEngMode(WsSEAEngMode m) { m_nSEAEngMode = m; }
  const char* Language() const { return m_language; }
  void PutDspTextRect(const WmRect& r) { m_dspTextRect = r; }

  std::vector<std::pair<int, int>> deleted;
  std::vector<BOOL> copyObjectCalls;
  std::vector<HWIN> abcTimeOuts;
};

// A plain main window for the editors; everything goes with it. The
// library's NV profile is written once by EdRunRig.
struct EdRig {
  HWIN main = -1;
  EdRig() {
    VEZU::CWmWindow* m = new VEZU::CWmWindow(WINDOW_MAIN, SCREEN_0, hDefaultMain, "EdMain");
    if (m != nullptr) main = m->GetHandle();
  }
  EdEditor* New(INT32 type = WINDOW_EDITFIELD) { return new EdEditor(main, type); }
  ~EdRig() {
    if (main != -1 && wstest::Mgr()->IsWindowValid(main))
      WmManagerDestroyWindow(wstest::Mgr(), main, TRUE, FALSE);
  }
};

// The widget rig with the window system's first-use allocations made
// (an editor of each kind made and destroyed) before the heap baseline.
// The body frees everything it makes, except the blocks the window core's
// containers keep after its windows are gone.
inline KnStopReason EdRunRig(std::function<void()> body) {
  return wstest::RunWidgetRig([&] {
    CWsLibSetDefaultlValue();
    {
      EdRig warm;
      warm.New()->Start(4);
      warm.New(WINDOW_EDITAREA);
    }
    harness::MarkHeapBaseline();
    harness::ExpectHeapBlocksLeft("MemStlAllocator");
    body();
  });
}

}  // namespace edtest
