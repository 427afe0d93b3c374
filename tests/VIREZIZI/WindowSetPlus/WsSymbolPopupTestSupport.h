// What the tests of the editors' symbol popups share (the box, old and
// page symbol popups and the text emoticon popup): the input engine's
// text of an editor, a key stroke, the effect sounds played, an edit
// field on a main window with the spy of its notifications, and an edit
// area holding two runs of text around a picture.
//
// Relies on the widget test rig (WsTestRig.h), the edit field, the edit
// area and the input engine.
#pragma once

#include <string>
#include <vector>

#include "CWsEditArea.h"
#include "CWsEditField.h"
#include "WsTestRig.h"
#include "wmtext/WmIme.h"

namespace wssymtest {

// `s` as a zero-terminated editor text.
inline std::vector<MCHAR> SymText(const std::u16string& s) {
  std::vector<MCHAR> out(s.begin(), s.end());
  out.push_back(0);
  return out;
}

// The input engine's text of editor `e`.
inline std::u16string SymEngineText(CWsEdit* e) {
  std::u16string s;
  const MCHAR* t = WmImeGetText(e->GetImeState());
  for (int i = 0; t != nullptr && i < WmImeGetTextLength(e->GetImeState()); ++i)
    s.push_back((char16_t)t[i]);
  return s;
}

inline void SymStroke(UINT16 key) {
  wstest::Key(EV_KEY_PRESSED, key);
  wstest::Key(EV_KEY_RELEASED, key);
}

// How many times the effect sound `effect` was played.
inline size_t SymSounds(INT32 effect) {
  size_t n = 0;
  for (const AppSndRecord& r : wstest::Sounds())
    if (r.call == APP_SND_CALL_PLAY_EFFECT_SOUND && r.arg0 == effect) ++n;
  return n;
}

// The main window and edit field of a symbol-popup case, with the spy of
// the field's notifications. The test's rig makes the main window, then
// the field (MakeField), sets it up and focuses it (FocusWithText). The
// main window goes, with the field and its popups, at the end of the case.
struct SymFieldRig {
  HWIN main = -1;
  CWsEditField* f = nullptr;
  HWIN h = -1;
  wstest::NotifySpy spy;
  SymFieldRig() = default;
  ~SymFieldRig() {
    if (main != -1 && wstest::Mgr()->IsWindowValid(main))
      wstest::Mgr()->_DestroyWindow(main, 1, 0, __FILE__, __LINE__);
  }
  SymFieldRig(const SymFieldRig&) = delete;
  SymFieldRig& operator=(const SymFieldRig&) = delete;
  // A 200 x 44 field on `main`, listened to by the spy; false when none.
  bool MakeField() {
    WsListenerVector app;
    app.push_back(&spy);
    f = CWsEditField::Create(main, EDITFIELD_STYLE_NORMAL, 0, 10, 200, 44, &app);
    if (f == nullptr) return false;
    h = f->GetHandle();
    return true;
  }
  // Focuses the field, draws the main window and sets `text` (if any).
  void FocusWithText(const std::u16string& text) {
    wstest::Mgr()->_SetFocusWindow(h, __FILE__, __LINE__);
    wstest::Mgr()->_DrawWindow(main, TRUE, __FILE__, __LINE__);
    // On a touch handset the first navigation key only switches the focus
    // look on (the window core swallows it).
    SymStroke(VK_HP_UP);
    if (!text.empty()) {
      std::vector<MCHAR> t = SymText(text);
      f->SetTextByComputeEx(t.data());
    }
  }
  size_t Notified(UINT16 code) const {
    size_t n = 0;
    for (const wstest::NotifyRecord& r : spy.records)
      if (r.code == code) ++n;
    return n;
  }
};

// A main window with a focused, drawn edit area (no scroll bar) holding
// two runs of text, each with a line feed, around a picture (kAreaText),
// the cursor at the end of the second run; the spy hears the area's
// notifications. The main window goes, with the area and its popups, at
// the end of the case.
struct SymAreaRig {
  static constexpr const char16_t* kAreaText = u"ab\ncd\uFFFCef\ngh";
  static constexpr int kPicturePos = 5;
  HWIN main = -1;
  CWsEditArea* a = nullptr;
  HWIN h = -1;
  wstest::NotifySpy spy;
  explicit SymAreaRig(HWIN mainWindow) : main(mainWindow) {
    WsListenerVector app;
    app.push_back(&spy);
    a = CWsEditArea::Create(main, EDITAREA_STYLE_NOSCROLL, 0, 30, 200, 90, &app);
    if (a == nullptr) return;
    h = a->GetHandle();
    std::vector<MCHAR> first = SymText(u"ab\ncd");
    a->AppendText(first.data());
    CObjectInfo* picture = CObjectInfo::CreateObject(WM_OBJECT_IMAGE);
    a->InsertObject(EDITAREA_NO_PAGE, picture);
    delete picture;
    std::vector<MCHAR> second = SymText(u"ef\ngh");
    a->AppendText(second.data());
    a->SetCursorPosByCompute(a->GetTotalLength());
    wstest::Mgr()->_SetFocusWindow(h, __FILE__, __LINE__);
    wstest::Mgr()->_DrawWindow(main, TRUE, __FILE__, __LINE__);
  }
  ~SymAreaRig() {
    if (main != -1 && wstest::Mgr()->IsWindowValid(main))
      wstest::Mgr()->_DestroyWindow(main, 1, 0, __FILE__, __LINE__);
  }
  SymAreaRig(const SymAreaRig&) = delete;
  SymAreaRig& operator=(const SymAreaRig&) = delete;
  // What the area's text object holds (the band shows it while a popup is
  // open).
  std::u16string TextObject() const {
    const MCHAR* t = WmTextGetString(a->GetHText());
    std::u16string s;
    for (int i = 0; t != nullptr && t[i] != 0; ++i) s.push_back((char16_t)t[i]);
    return s;
  }
  // The notifications of `code` the area sent, with their second
  // parameters in order.
  std::vector<ULONG> Sent(UINT16 code) const {
    std::vector<ULONG> out;
    for (const wstest::NotifyRecord& r : spy.records)
      if (r.code == code) out.push_back(r.param2);
    return out;
  }
};

}  // namespace wssymtest
