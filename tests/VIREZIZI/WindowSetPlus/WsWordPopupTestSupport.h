// What the tests of the editors' word popups share (the overlay word
// completion window, the match-word and add-word popups): ASCII to and
// from editor text, a key stroke, and a T9 edit field on a main window
// with a composed word and its candidates seeded into the input engine.
//
// Relies on the widget test rig (WsTestRig.h), the edit field and the
// input engine's test hooks.
#pragma once

#include <string>
#include <vector>

#include "CWsEditField.h"
#include "WsTestRig.h"
#include "wmtext/WmIme.h"

namespace wswordtest {

// `s` as a zero-terminated editor text.
inline std::vector<MCHAR> WordText(const std::string& s) {
  std::vector<MCHAR> out(s.size() + 1, 0);
  for (size_t i = 0; i < s.size(); ++i) out[i] = (MCHAR)(unsigned char)s[i];
  return out;
}

// Editor text `t` as ASCII, up to its end or its first `n` characters.
inline std::string WordAscii(const MCHAR* t, int n = -1) {
  std::string out;
  for (int i = 0; t != nullptr && t[i] != 0 && (n < 0 || i < n); ++i) out += (char)t[i];
  return out;
}

inline void WordStroke(UINT16 key) {
  wstest::Key(EV_KEY_PRESSED, key);
  wstest::Key(EV_KEY_RELEASED, key);
}

// Focuses edit field `f` on main window `main`, draws the window, limits
// the field to `limit` characters (none when 0) and puts it in T9 mode.
inline void WordFocusT9Field(HWIN main, CWsEditField* f, int limit) {
  wstest::Mgr()->_SetFocusWindow(f->GetHandle(), __FILE__, __LINE__);
  wstest::Mgr()->_DrawWindow(main, TRUE, __FILE__, __LINE__);
  // On a touch handset the first navigation key only switches the focus
  // look on (the window core swallows it); the popups are driven by keys.
  WordStroke(VK_HP_UP);
  if (limit > 0) f->SetLimitLengthAndInitText(limit);
  f->SetInputModeByCompute(EDIT_INPUTMODE_T9);
}

// Field `f` holds `text`, its last `wordLen` characters composed with the
// candidates `words` (the current one `current`, from 1).
inline void WordSeed(CWsEditField* f, const std::string& text, int wordLen,
                     const std::vector<std::string>& words, int current) {
  std::vector<MCHAR> t = WordText(text);
  f->SetTextByCompute(t.data());
  f->ParseInfo();
  std::vector<std::vector<MCHAR>> store;
  std::vector<const WCHAR*> ptrs;
  for (const std::string& s : words) store.push_back(WordText(s));
  for (auto& s : store) ptrs.push_back(s.data());
  WmImeTestSetComposition(f->GetImeState(), wordLen);
  WmImeTestSetCandidates(f->GetImeState(), ptrs.data(), (INT32)ptrs.size(), current);
}

// The input engine's text of field `f` as ASCII.
inline std::string WordEngineText(CWsEditField* f) {
  return WordAscii(WmImeGetText(f->GetImeState()), WmImeGetTextLength(f->GetImeState()));
}

// The main window goes with its editor and popups at the end of a case.
inline void WordCloseMain(HWIN main) {
  if (main != -1 && wstest::Mgr()->IsWindowValid(main))
    wstest::Mgr()->_DestroyWindow(main, 1, 0, __FILE__, __LINE__);
}

// The main window and the T9 edit field of a word-popup case; the test's
// rig makes both (WordFocusT9Field) and may seed the field. The main
// window goes, with the field and its popups, at the end of the case.
struct WordFieldRig {
  HWIN main = -1;
  CWsEditField* f = nullptr;
  HWIN h = -1;
  WordFieldRig() = default;
  ~WordFieldRig() { WordCloseMain(main); }
  WordFieldRig(const WordFieldRig&) = delete;
  WordFieldRig& operator=(const WordFieldRig&) = delete;
  void* Ime() const { return f->GetImeState(); }
  void Seed(const std::string& text, int wordLen, const std::vector<std::string>& words,
            int current = 1) {
    WordSeed(f, text, wordLen, words, current);
  }
  std::string EngineText() const { return WordEngineText(f); }
};

}  // namespace wswordtest
